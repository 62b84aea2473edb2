/*
 * Runs a POP3 session over a connection that is already open: login, message count, then one
 * header per message, handed to the caller through callbacks as it is read. A login must succeed
 * before listing does anything, since both listing and the closing QUIT look at a shared logged-in
 * flag. The capability list gathered during login later decides how headers are fetched. An I/O
 * failure marks the session broken, which keeps QUIT from being sent on that connection.
 */
#include "Pop3Client.h"

#include "../language/TextCase.h"

#include <algorithm>
#include <charconv>

namespace tessaly {
namespace {

// More capability lines than any server has.
constexpr size_t kMostCapabilities = 1000;

// Step phrases for Failed, which passes them on to IoFailure to tell at which point the connection
// failed.
constexpr std::string_view kAskingCapabilities = "when Tessaly asked for its capabilities";
constexpr std::string_view kCounting = "when Tessaly asked for the number of messages";

// A CR or LF inside a user id or password would end the USER or PASS line early, and the server
// would read the rest as another command.
bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The count of "+OK count size"; 0 for any other answer.
long MessageCount(std::string_view status) {
    // "+OK 3 512" loses its first four characters, "3" is parsed and the blank after it is
    // accepted, giving 3. "+OK 3x", a negative count and a number too large for long all give 0.
    if (!status.starts_with("+OK ")) {
        return 0;
    }
    status.remove_prefix(4);
    long count = 0;
    const auto [end, error] = std::from_chars(status.data(), status.data() + status.size(), count);
    if (error != std::errc() || count < 0 ||
        (end != status.data() + status.size() && *end != ' ')) {
        return 0;
    }
    return count;
}

} // namespace

// The client keeps only a reference, so the connection must outlive it.
CPop3Client::CPop3Client(MailConnection& connection, int waitSeconds)
    : connection_(connection), reader_(connection), waitSeconds_(waitSeconds) {}

// Setting broken_ here is what later makes Quit return without sending anything.
MailOutcome CPop3Client::Failed(MailIo io, std::string_view step) {
    broken_ = true;
    return IoFailure({connection_, reader_, waitSeconds_, step}, io);
}

// `positive` means something only when the result is Done, so callers test the result first.
MailIo CPop3Client::Command(std::string_view line, std::string& status, bool& positive) {
    if (const MailIo io = connection_.Send(std::string(line) + "\r\n"); io != MailIo::Done) {
        return io;
    }
    const MailIo io = reader_.ReadLine(status);
    positive = status.starts_with("+OK");
    return io;
}

MailIo CPop3Client::ReadCapabilities() {
    // Cleared first because StartTls reads the list again: what was offered before encryption must
    // not count afterwards.
    capabilities_.clear();
    std::string status;
    bool positive = false;
    if (const MailIo io = Command("CAPA", status, positive); io != MailIo::Done || !positive) {
        return io; // a server without CAPA has none of the extensions
    }
    for (;;) {
        std::string line;
        bool end = false;
        if (const MailIo io = reader_.ReadDataLine(line, end); io != MailIo::Done || end) {
            return io;
        }
        // The 1000th capability is still stored; one more line ends the reading instead of letting
        // the list grow with whatever the server sends.
        if (capabilities_.size() == kMostCapabilities) {
            return reader_.Garble();
        }
        // Only the keyword is kept, so "SASL PLAIN" is stored as "SASL". Without a blank, find
        // gives npos and substr takes the whole line.
        capabilities_.push_back(UpperCopy(line.substr(0, line.find(' '))));
    }
}

// Success also covers the cases where nothing was done: the connection was encrypted from the
// start, or STLS was not offered.
MailOutcome CPop3Client::StartTls() {
    if (connection_.Encrypted() ||
        std::ranges::find(capabilities_, "STLS") == capabilities_.end()) {
        return MailOutcome::Success();
    }
    std::string status;
    bool positive = false;
    if (const MailIo io = Command("STLS", status, positive); io != MailIo::Done) {
        return Failed(io, kEncrypting);
    }
    if (!positive) {
        return Refusal("to encrypt the connection", status, password_);
    }
    // Anything already received after the +OK came in the clear. Left in the reader, it would
    // later pass for an answer given under encryption.
    if (reader_.HasUnread()) {
        return Failed(reader_.Garble(), kEncrypting);
    }
    if (const MailIo io = connection_.StartTls(); io != MailIo::Done) {
        return Failed(io, kEncrypting);
    }
    if (const MailIo io = ReadCapabilities(); io != MailIo::Done) {
        return Failed(io, kAskingCapabilities);
    }
    return MailOutcome::Success();
}

MailOutcome CPop3Client::Login(const MailLogin& login) {
    // Set before anything is read, since every refusal text from here on is built with it.
    password_ = login.password;
    if (HoldsLineBreak(login.userId) || HoldsLineBreak(login.password)) {
        return MailOutcome::Failure(
            "The mail user id or password holds a line break, which no mail server takes.");
    }
    std::string greeting;
    if (const MailIo io = reader_.ReadLine(greeting); io != MailIo::Done) {
        return Failed(io, kConnecting);
    }
    if (!greeting.starts_with("+OK")) {
        return Refusal("the connection", greeting, password_);
    }
    if (const MailIo io = ReadCapabilities(); io != MailIo::Done) {
        return Failed(io, kAskingCapabilities);
    }
    if (MailOutcome tls = StartTls(); !tls.Done()) {
        return tls;
    }
    std::string status;
    bool positive = false;
    // PASS goes out only after USER got its +OK; a refusal of either one ends the login with an
    // empty message.
    for (const std::string& line : {"USER " + login.userId, "PASS " + login.password}) {
        if (const MailIo io = Command(line, status, positive); io != MailIo::Done) {
            return Failed(io, kLoggingIn);
        }
        if (!positive) {
            return MailOutcome::Failure({});
        }
    }
    loggedIn_ = true;
    return MailOutcome::Success();
}

// Done with `header` still empty means the message is skipped, either because the server refused
// the command or because a field was missing. Only an I/O failure stops the listing.
MailIo CPop3Client::ReadHeader(long number, std::optional<MailHeader>& header) {
    const bool top = std::ranges::find(capabilities_, "TOP") != capabilities_.end();
    // Message 7 gives "TOP 7 0", the header with no body lines, or "RETR 7".
    const std::string command =
        (top ? "TOP " : "RETR ") + std::to_string(number) + (top ? " 0" : "");
    std::string status;
    bool positive = false;
    if (const MailIo io = Command(command, status, positive); io != MailIo::Done || !positive) {
        return io; // a message gone since STAT is left out
    }
    CHeaderScan scan;
    bool inHeader = true;
    for (;;) {
        std::string line;
        bool end = false;
        if (const MailIo io = reader_.ReadDataLine(line, end); io != MailIo::Done) {
            return io;
        }
        if (end) {
            break;
        }
        // Once Add returns false, the scan gets no more lines, but the loop reads on to the end
        // mark. Stopping earlier would leave body lines to be taken for the status of the next
        // command.
        inHeader = inHeader && scan.Add(line);
    }
    if (MailHeader read = scan.Header(); read.Complete()) {
        header = std::move(read);
    }
    return MailIo::Done;
}

// Without a login this succeeds and calls neither callback. When reading fails midway, the
// messages already reported stay reported.
MailOutcome CPop3Client::ListMessages(const std::function<void(long)>& onCount,
                                      const std::function<void(const MailHeader&)>& onMessage) {
    if (!loggedIn_) {
        return MailOutcome::Success();
    }
    std::string status;
    bool positive = false;
    if (const MailIo io = Command("STAT", status, positive); io != MailIo::Done) {
        return Failed(io, kCounting);
    }
    const long count = MessageCount(status);
    // Called even when the count is 0, which is also the result of a refused STAT.
    onCount(count);
    for (long number = 1; number <= count; ++number) {
        std::optional<MailHeader> header;
        if (const MailIo io = ReadHeader(number, header); io != MailIo::Done) {
            return Failed(io, "when Tessaly read message " + std::to_string(number));
        }
        if (header) {
            onMessage(*header);
        }
    }
    return MailOutcome::Success();
}

// Sends nothing after a failed login, and nothing on a second call, because the flag is cleared.
// The result of QUIT is ignored: the outcome is settled by then.
void CPop3Client::Quit() {
    if (!loggedIn_ || broken_) {
        return;
    }
    std::string status;
    bool positive = false;
    Command("QUIT", status, positive);
    loggedIn_ = false;
}

MailboxCheck CheckMailbox(MailConnector& connector, const MailEndpoint& endpoint,
                          const MailLogin& login, int waitSeconds,
                          const std::function<void(long)>& onCount,
                          const std::function<void(const MailHeader&)>& onMessage) {
    std::string failure;
    const std::unique_ptr<MailConnection> connection = connector.Open(endpoint, failure);
    if (!connection) {
        return {MailOutcome::Failure(failure), false};
    }
    // Declared after the connection it refers to, so it is destroyed first.
    CPop3Client client(*connection, waitSeconds);
    MailboxCheck check{client.Login(login), false};
    if (check.outcome.Done()) {
        // Set before listing, so that a failure while listing is still reported as coming after a
        // successful login.
        check.loggedIn = true;
        check.outcome = client.ListMessages(onCount, onMessage);
    }
    client.Quit();
    return check;
}

} // namespace tessaly
