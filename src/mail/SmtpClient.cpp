/*
 * Sends one message over SMTP: it opens the connection, greets the server, encrypts and logs in
 * where offered, hands over sender, recipient and data, and says goodbye. Most commands pass
 * through one helper that sends a line, reads the whole reply and turns an unexpected code into a
 * refusal. The extension list from the last EHLO steers encryption and login. Flags for a refusal,
 * a broken connection and a withheld login carry over to the later steps, where they shape the
 * closing commands and the failure text.
 */
#include "SmtpClient.h"

#include "../language/TextCase.h"
#include "MailCoding.h"
#include "MailMessage.h"

#include <algorithm>

namespace tessaly {
namespace {

// More lines than any server's capabilities or refusal need.
constexpr size_t kMostReplyLines = 1000;

// Step phrases for Failed, telling at which point the connection broke down.
constexpr std::string_view kGreeting = "when Tessaly greeted it";
constexpr std::string_view kGivingSender = "when Tessaly gave the sender";
constexpr std::string_view kGivingRecipient = "when Tessaly gave the recipient";
constexpr std::string_view kSending = "when Tessaly sent the message";

// Compares characters directly, since std::isdigit is undefined for negative char values, which
// bytes above 127 can be.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

// Only the first line carries the code: 550 with the lines "No" and "Try later" becomes "550 No",
// a line break, "Try later".
std::string SmtpReply::Text() const {
    std::string text = std::to_string(code);
    for (size_t i = 0; i < lines.size(); ++i) {
        text += i == 0 ? " " : "\r\n";
        text += lines[i];
    }
    return text;
}

MailIo ReadSmtpReply(CMailReader& reader, SmtpReply& reply) {
    reply = {};
    for (;;) {
        std::string line;
        if (const MailIo io = reader.ReadLine(line); io != MailIo::Done) {
            return io;
        }
        // "250-SIZE" is a line with more to follow, while "250 OK" and a bare "250" are final.
        // "2500 OK" is rejected because its fourth character is neither a blank nor a hyphen.
        const bool coded = line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) &&
                           IsDigit(line[2]) &&
                           (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        if (!coded || reply.lines.size() == kMostReplyLines) {
            return reader.Garble();
        }
        // The three digits were checked above, so stoi cannot throw. Each line overwrites the
        // code, so the final line's code counts.
        reply.code = std::stoi(line.substr(0, 3));
        // A bare code adds an empty string, so a reply read to Done has at least one line. Hello
        // relies on that.
        reply.lines.push_back(line.size() > 4 ? line.substr(4) : std::string());
        if (line.size() == 3 || line[3] == ' ') {
            return MailIo::Done;
        }
    }
}

CSmtpClient::CSmtpClient(MailConnection& connection, SmtpOptions options)
    : connection_(connection), reader_(connection), options_(std::move(options)) {}

MailIo CSmtpClient::Command(std::string_view line, SmtpReply& reply) {
    if (const MailIo io = connection_.Send(std::string(line) + "\r\n"); io != MailIo::Done) {
        return io;
    }
    return ReadSmtpReply(reader_, reply);
}

// After this, Quit sends nothing more.
MailOutcome CSmtpClient::Failed(MailIo io, std::string_view step) {
    broken_ = true;
    return IoFailure({connection_, reader_, options_.waitSeconds, step}, io);
}

// `step` names the moment for an I/O failure, `what` the thing refused for a refusal.
MailOutcome CSmtpClient::Step(std::string_view line, std::string_view step, std::string_view what,
                              int expected) {
    SmtpReply reply;
    if (const MailIo io = Command(line, reply); io != MailIo::Done) {
        return Failed(io, step);
    }
    // Only the first digit has to match: with 250 expected, 251 passes (both give 2) and 550 is a
    // refusal.
    if (reply.code / 100 != expected / 100) {
        refused_ = true;
        return Refusal(what, reply.Text(), options_.login.password);
    }
    return MailOutcome::Success();
}

MailOutcome CSmtpClient::Connect() {
    SmtpReply greeting;
    if (const MailIo io = ReadSmtpReply(reader_, greeting); io != MailIo::Done) {
        return Failed(io, kConnecting);
    }
    // The greeting must be exactly 220; another 2xx code counts as a refusal here, unlike in Step.
    if (greeting.code != 220) {
        refused_ = true;
        return Refusal("the connection", greeting.Text(), options_.login.password);
    }
    if (MailOutcome hello = Hello(); !hello.Done()) {
        return hello;
    }
    if (MailOutcome tls = StartTls(); !tls.Done()) {
        return tls;
    }
    return Login();
}

MailOutcome CSmtpClient::Hello() {
    // Hello runs again after STARTTLS, so the earlier list has to go first.
    extensions_.clear();
    SmtpReply reply;
    if (const MailIo io = Command("EHLO " + options_.helloName, reply); io != MailIo::Done) {
        return Failed(io, kGreeting);
    }
    if (reply.code / 100 == 2) {
        // The first line is the server's own greeting and no extension. Whole lines are put in
        // upper case, so the login mechanisms can be compared as they are.
        std::transform(reply.lines.begin() + 1, reply.lines.end(), std::back_inserter(extensions_),
                       [](const std::string& line) { return UpperCopy(line); });
        return MailOutcome::Success();
    }
    // A server without extensions knows only HELO.
    return Step("HELO " + options_.helloName, kGreeting, "the greeting of this computer", 250);
}

MailOutcome CSmtpClient::StartTls() {
    if (connection_.Encrypted() ||
        std::ranges::find(extensions_, "STARTTLS") == extensions_.end()) {
        return MailOutcome::Success();
    }
    if (MailOutcome started = Step("STARTTLS", kEncrypting, "to encrypt the connection", 220);
        !started.Done()) {
        return started;
    }
    // Bytes that arrived behind the STARTTLS reply were sent in the clear; kept, they would be
    // read as replies given under encryption.
    if (reader_.HasUnread()) {
        return Failed(reader_.Garble(), kEncrypting);
    }
    if (const MailIo io = connection_.StartTls(); io != MailIo::Done) {
        return Failed(io, kEncrypting);
    }
    // What the server offered in the clear no longer counts.
    return Hello();
}

// Success does not mean that a login took place: it is also the result when AUTH is not offered,
// no user id is set, the connection is clear or no mechanism fits.
MailOutcome CSmtpClient::Login() {
    const auto auth = std::ranges::find_if(extensions_, [](const std::string& line) {
        return line.starts_with("AUTH ") || line.starts_with("AUTH=");
    });
    if (auth == extensions_.end() || options_.login.userId.empty()) {
        return MailOutcome::Success();
    }
    // A clear connection is accepted only within this computer. Otherwise the mail is tried
    // without a login, and SendMail uses the flag to explain a failure.
    if (!connection_.Encrypted() && !connection_.Loopback()) {
        loginWithheld_ = true;
        return MailOutcome::Success();
    }
    // Blanks at both ends let whole words be searched: "AUTH PLAIN LOGIN" becomes " PLAIN LOGIN ",
    // where " PLAIN " is found but a longer name containing it would not be.
    const std::string mechanisms = " " + auth->substr(5) + " ";
    const MailLogin& login = options_.login;
    const std::string what = "the login of user " + Quoted(login.userId);
    if (mechanisms.find(" PLAIN ") != std::string::npos) {
        // PLAIN takes one string: an empty authorization identity, the user id and the password,
        // separated by zero bytes. The first zero is built with a count because the literal "\0"
        // would convert to an empty string.
        return Step("AUTH PLAIN " +
                        Base64Encode(std::string(1, '\0') + login.userId + '\0' + login.password),
                    kLoggingIn, what, 235);
    }
    if (mechanisms.find(" LOGIN ") == std::string::npos) {
        return MailOutcome::Success(); // no mechanism of ours; the server may take mail anyway
    }
    // The server answers the command and then the user id with a 3xx prompt; the password goes out
    // only after both.
    for (const std::string& line : {std::string("AUTH LOGIN"), Base64Encode(login.userId)}) {
        if (MailOutcome step = Step(line, kLoggingIn, what, 334); !step.Done()) {
            return step;
        }
    }
    return Step(Base64Encode(login.password), kLoggingIn, what, 235);
}

// Each step runs only if the one before succeeded, so the outcome holds the first refusal.
MailOutcome CSmtpClient::SendMail(const EmailFields& message, std::string_view date) {
    const std::string_view from = FirstLine(message.from);
    const std::string_view to = FirstLine(message.to);
    MailOutcome outcome = Step("MAIL FROM:<" + std::string(from) + ">", kGivingSender,
                               "the sender " + Quoted(from), 250);
    if (outcome.Done()) {
        outcome = Step("RCPT TO:<" + std::string(to) + ">", kGivingRecipient,
                       "the recipient " + Quoted(to), 250);
    }
    if (outcome.Done()) {
        outcome = Step("DATA", kSending, "the message", 354);
    }
    if (outcome.Done()) {
        SmtpReply reply;
        // Sent directly and not through Command, which would add another line break to the data.
        MailIo io = connection_.Send(ComposeMessageData(message, date));
        if (io == MailIo::Done) {
            io = ReadSmtpReply(reader_, reply);
        }
        if (io != MailIo::Done) {
            return Failed(io, kSending);
        }
        if (reply.code / 100 != 2) {
            refused_ = true;
            outcome = Refusal("the message", reply.Text(), options_.login.password);
        }
    }
    // A server that wants a login may refuse the mail for lack of one, so the text says why none
    // was made.
    if (!outcome.Done() && loginWithheld_) {
        outcome.message += "\r\n\r\nTessaly did not log in, since the connection to the mail "
                           "server is not encrypted.";
    }
    return outcome;
}

void CSmtpClient::Quit() {
    if (broken_) {
        return;
    }
    SmtpReply reply;
    // RSET drops a mail transaction left half done. Its reply code does not matter, but if the
    // exchange itself fails, QUIT is not tried.
    if (refused_ && Command("RSET", reply) != MailIo::Done) {
        return;
    }
    Command("QUIT", reply);
}

namespace {

MailOutcome Dialogue(MailConnector& connector, const MailEndpoint& endpoint,
                     const SmtpOptions& options, const EmailFields& message,
                     std::string_view date) {
    std::string failure;
    const std::unique_ptr<MailConnection> connection = connector.Open(endpoint, failure);
    if (!connection) {
        return MailOutcome::Failure(failure);
    }
    CSmtpClient client(*connection, options);
    MailOutcome outcome = client.Connect();
    if (outcome.Done()) {
        outcome = client.SendMail(message, date);
    }
    // Runs after a failed Connect too, and cannot change the outcome.
    client.Quit();
    return outcome;
}

} // namespace

MailOutcome SendEmail(MailConnector& connector, const MailEndpoint& endpoint,
                      const SmtpOptions& options, const EmailFields& message,
                      std::string_view date) {
    MailOutcome outcome = Dialogue(connector, endpoint, options, message, date);
    // Added last, after any note on the withheld login; outcomes of another kind pass through
    // unchanged.
    if (outcome.kind == MailOutcome::Kind::Failed) {
        outcome.message += "\r\n\r\nThe message was not sent.";
    }
    return outcome;
}

} // namespace tessaly
