// The Email command's SMTP dialogue against scripted servers: the order of the dialogue, replies
// however the network splits them, refusals and broken connections reported with the step, the
// data sent only after 354, and TLS and the login.
#include "../support/scripted_mail_connection.h"
#include "mail/SmtpClient.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The fields are recipient, sender, subject and body. The body mixes \n, \r\n and a lone \r, and
// has two lines that begin with a dot, so one message exercises both line ends and dot-stuffing.
const EmailFields kMessage{"bob@example.com", "alice@example.com", "Report",
                           "Line one\n.\r\n..two\rend"};
constexpr std::string_view kDate = "Sat, 14 Dec 2002 10:03:00 +0100";

// Each line end of the body becomes \r\n and a leading dot is doubled: "." becomes ".." and
// "..two" becomes "...two". Without this the "." line would end the message early. The lone dot at
// the end is the real terminator.
const std::string kData = "Date: Sat, 14 Dec 2002 10:03:00 +0100\r\nFrom: alice@example.com\r\n"
                          "To: bob@example.com\r\nSubject:Report\r\n\r\n"
                          "Line one\r\n..\r\n...two\r\nend\r\n\r\n.\r\n";

// Connects to its scripted server, which outlives the connection for the test to look at.
class ScriptedConnector final : public MailConnector {
  public:
    // Ignores the endpoint. The connection it returns refers to the peer member, so the connector
    // has to outlive it. When the server is unreachable it returns null and puts the reason in
    // failure, which the sender passes on to the user.
    std::unique_ptr<MailConnection> Open(const MailEndpoint&, std::string& failure) override {
        if (!reachable) {
            failure = "The server refused.";
            return nullptr;
        }
        return std::make_unique<Connection>(peer);
    }

    ScriptedConnection peer;
    bool reachable = true;

  private:
    class Connection final : public MailConnection {
      public:
        explicit Connection(ScriptedConnection& peer) : peer_(peer) {}
        MailIo Send(std::string_view bytes) override { return peer_.Send(bytes); }
        MailIo Receive(std::string& into) override { return peer_.Receive(into); }
        MailIo StartTls() override { return peer_.StartTls(); }
        bool Encrypted() const override { return peer_.Encrypted(); }
        bool Loopback() const override { return peer_.Loopback(); }
        std::string FailureText() const override { return peer_.FailureText(); }

      private:
        ScriptedConnection& peer_;
    };
};

// A login is given in every test, so whether AUTH is sent depends on the server's offer and on the
// connection. The 30 is the number of seconds named in the message about a silent server.
SmtpOptions Options() {
    return SmtpOptions{"DESKTOP", {"alice", "secret"}, 30};
}

// The endpoint does not start with TLS, so encryption can come about in these tests through
// STARTTLS alone.
MailOutcome Send(ScriptedConnector& connector) {
    return SendEmail(connector, MailEndpoint{"mail.example.com", 25, false}, Options(), kMessage,
                     kDate);
}

void Script(ScriptedConnector& server, std::initializer_list<std::string_view> chunks) {
    for (const std::string_view chunk : chunks) {
        server.peer.Arrive(chunk);
    }
}

TEST(SmtpDialogue, SendsTheMessageInOrderReadingRepliesHoweverTheyAreSplit) {
    ScriptedConnector server;
    // The greeting is cut inside a word and between \r and \n. A reply goes on while its code is
    // followed by "-" and ends at the line with a blank, so "250-SIZE 1000" must not be taken for
    // the end of the EHLO answer.
    Script(server, {"220 mail.exa", "mple.com ESMTP\r", "\n",
                    "250-mail.example.com\r\n250-SIZE 1000\r\n", "250 HELP\r\n", "250 2.1.0 Ok\r\n",
                    "250 2.1.5 Ok\r\n", "354 End data with <CR><LF>.<CR><LF>\r\n",
                    "250 2.0.0 Ok: queued\r\n", "221 2.0.0 Bye\r\n"});
    const MailOutcome outcome = Send(server);
    EXPECT_TRUE(outcome.Done()) << outcome.message;
    // This server offers no AUTH, so the dialogue goes straight from EHLO to MAIL FROM although
    // the options hold a login.
    EXPECT_EQ(server.peer.sent, "EHLO DESKTOP\r\nMAIL FROM:<alice@example.com>\r\n"
                                "RCPT TO:<bob@example.com>\r\nDATA\r\n" +
                                    kData + "QUIT\r\n");
}

TEST(SmtpDialogue, AServerWithoutExtensionsIsGreetedWithHelo) {
    ScriptedConnector server;
    // The 502 answers EHLO and the next reply answers HELO. The client has to fall back instead of
    // ending the dialogue at the first refusal.
    Script(server, {"220 old\r\n", "502 unknown\r\n", "250 old\r\n", "250 ok\r\n", "250 ok\r\n",
                    "354 go\r\n", "250 ok\r\n", "221 bye\r\n"});
    EXPECT_TRUE(Send(server).Done());
    EXPECT_TRUE(server.peer.sent.starts_with("EHLO DESKTOP\r\nHELO DESKTOP\r\nMAIL FROM:"))
        << server.peer.sent;
}

TEST(SmtpDialogue, ARefusalEndsTheDialogueWithTheServersWordsAndNoData) {
    struct Case {
        std::vector<std::string_view> replies; // after the greeting and EHLO
        // Leaves out the closing "The message was not sent.", which each refusal shares and the
        // loop adds.
        std::string_view told;
        std::string_view lastSent;
    };
    // The cases refuse the sender, the recipient, DATA and the finished message in turn. Of an
    // answer with several lines, the code is shown once: "550-5.1.1 No such user" and "550 5.1.1
    // Try again" become "550 5.1.1 No such user" and "5.1.1 Try again". A temporary 450 ends the
    // dialogue just as a 550 does.
    const std::vector<Case> cases{
        {{"553 5.7.1 <alice@example.com>: Sender address rejected\r\n"},
         "The mail server refused the sender \"alice@example.com\".\r\n\r\nIts answer: 553 5.7.1 "
         "<alice@example.com>: Sender address rejected",
         "MAIL FROM:<alice@example.com>\r\nRSET\r\nQUIT\r\n"},
        {{"250 ok\r\n", "550-5.1.1 No such user\r\n550 5.1.1 Try again\r\n"},
         "The mail server refused the recipient \"bob@example.com\".\r\n\r\nIts answer: 550 "
         "5.1.1 No such user\r\n5.1.1 Try again",
         "RCPT TO:<bob@example.com>\r\nRSET\r\nQUIT\r\n"},
        {{"250 ok\r\n", "250 ok\r\n", "554 no data today\r\n"},
         "The mail server refused the message.\r\n\r\nIts answer: 554 no data today",
         "DATA\r\nRSET\r\nQUIT\r\n"},
        {{"250 ok\r\n", "250 ok\r\n", "354 go\r\n", "552 too big\r\n"},
         "The mail server refused the message.\r\n\r\nIts answer: 552 too big",
         ".\r\nRSET\r\nQUIT\r\n"},
        {{"250 ok\r\n", "450 4.2.0 try later\r\n"},
         "The mail server refused the recipient \"bob@example.com\".\r\n\r\nIts answer: 450 "
         "4.2.0 try later",
         "RCPT TO:<bob@example.com>\r\nRSET\r\nQUIT\r\n"},
    };
    for (const Case& c : cases) {
        ScriptedConnector server;
        Script(server, {"220 hi\r\n", "250 hi\r\n"});
        for (const std::string_view reply : c.replies) {
            server.peer.Arrive(reply);
        }
        // After a refusal the client sends RSET and then QUIT, so the script needs an answer for
        // both.
        server.peer.Arrive("250 reset\r\n");
        server.peer.Arrive("221 bye\r\n");
        const MailOutcome outcome = Send(server);
        EXPECT_EQ(outcome.kind, MailOutcome::Kind::Failed);
        EXPECT_EQ(outcome.message, std::string(c.told) + "\r\n\r\nThe message was not sent.");
        EXPECT_TRUE(server.peer.sent.ends_with(c.lastSent)) << server.peer.sent;
        // Refused before 354: not one line of the message reached the server.
        if (c.lastSent != ".\r\nRSET\r\nQUIT\r\n") {
            // "Subject:" occurs in the message data and in none of the commands, so its absence
            // shows that no data was sent. The case refused after 354 is left out, since there the
            // data had already gone.
            EXPECT_EQ(server.peer.sent.find("Subject:"), std::string::npos);
        }
    }
}

TEST(SmtpDialogue, ABrokenOrSilentServerIsReportedWithTheStep) {
    struct Case {
        std::vector<ScriptedConnection::Chunk> after; // after the greeting and EHLO
        std::string_view told;
    };
    using Chunk = ScriptedConnection::Chunk;
    // An empty script stands for silence. The "25" cut off by a close must not pass as a reply.
    // The last case is a line of digits ten bytes over the reader's limit and without an end; it
    // is given up as nonsense instead of being collected further.
    const std::vector<Case> cases{
        {{}, "The mail server did not answer within 30 seconds when Tessaly gave the sender."},
        {{{MailIo::Done, "250 ok\r\n"}, {MailIo::Done, "25"}, {MailIo::Closed, ""}},
         "The mail server closed the connection when Tessaly gave the recipient."},
        {{{MailIo::Failed, ""}},
         "The connection to the mail server failed when Tessaly gave the sender:\r\n\r\nThe "
         "connection broke."},
        {{{MailIo::Done, "hello there\r\n"}},
         "The mail server answered nonsense when Tessaly gave the sender."},
        {{{MailIo::Done, std::string(CMailReader::kLongestLine + 10, '2')}},
         "The mail server answered nonsense when Tessaly gave the sender."},
    };
    for (const Case& c : cases) {
        ScriptedConnector server;
        Script(server, {"220 hi\r\n", "250 hi\r\n"});
        for (const Chunk& chunk : c.after) {
            // The chunks go into the script with their own results, so a case can let the
            // connection close or fail as well as deliver bytes.
            server.peer.script.push_back(chunk);
        }
        const MailOutcome outcome = Send(server);
        EXPECT_EQ(outcome.message, std::string(c.told) + "\r\n\r\nThe message was not sent.");
        // Nothing more is said to a server whose connection failed.
        EXPECT_EQ(server.peer.sent.find("QUIT"), std::string::npos);
    }
}

TEST(SmtpDialogue, AStopEndsTheDialogueWithoutAMessage) {
    ScriptedConnector server;
    Script(server, {"220 hi\r\n"});
    // The stop comes while the client waits for the answer to EHLO.
    server.peer.Then(MailIo::Cancelled);
    const MailOutcome outcome = Send(server);
    EXPECT_EQ(outcome.kind, MailOutcome::Kind::Cancelled);
    // A stop is the user's own doing, so even the usual "The message was not sent." is left out.
    EXPECT_EQ(outcome.message, "");
}

TEST(SmtpDialogue, StartsTlsWhenOfferedAndLogsInOverIt) {
    ScriptedConnector server;
    // Before TLS the server offers LOGIN alone, afterwards PLAIN as well. The client must send
    // EHLO again and choose from the second list, since nothing said in the clear may decide the
    // login.
    Script(server, {"220 hi\r\n", "250-hi\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n",
                    "220 go ahead\r\n", "250-hi\r\n250 AUTH PLAIN LOGIN\r\n", "235 ok\r\n",
                    "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 ok\r\n", "221 bye\r\n"});
    EXPECT_TRUE(Send(server).Done());
    // PLAIN sends a zero byte, the user id, another zero byte and the password as one Base64 text,
    // together with the command.
    EXPECT_TRUE(server.peer.sent.starts_with("EHLO DESKTOP\r\nSTARTTLS\r\n<TLS>EHLO DESKTOP\r\n"
                                             "AUTH PLAIN AGFsaWNlAHNlY3JldA==\r\nMAIL FROM:"))
        << server.peer.sent;
}

TEST(SmtpDialogue, LogsInWithLoginWhenPlainIsNotOffered) {
    ScriptedConnector server;
    // The older form "AUTH=LOGIN" with an equals sign counts as an offer too. LOGIN takes the user
    // id and the password in two steps, each in Base64 after a 334.
    Script(server, {"220 hi\r\n", "250-hi\r\n250 AUTH=LOGIN\r\n", "334 VXNlcm5hbWU6\r\n",
                    "334 UGFzc3dvcmQ6\r\n", "535 5.7.8 secret is not it\r\n", "250 reset\r\n",
                    "221 bye\r\n"});
    // Marks the server as running on this computer, which permits a login without encryption. The
    // next test has the same clear connection without this mark, and no login is sent.
    server.peer.loopback = true;
    const MailOutcome outcome = Send(server);
    // The server repeats the password in its refusal. It is replaced by "****" before the answer
    // is shown to the user.
    EXPECT_EQ(outcome.message, "The mail server refused the login of user \"alice\".\r\n\r\n"
                               "Its answer: 535 5.7.8 **** is not it\r\n\r\n"
                               "The message was not sent.");
    EXPECT_TRUE(server.peer.sent.starts_with(
        "EHLO DESKTOP\r\nAUTH LOGIN\r\nYWxpY2U=\r\nc2VjcmV0\r\nRSET\r\nQUIT\r\n"));
}

TEST(SmtpDialogue, ThePasswordNeverCrossesAClearConnectionToAnotherComputer) {
    ScriptedConnector server;
    // PLAIN and LOGIN are offered, but the connection is neither encrypted nor local. The client
    // goes on without a login, and the 530 then refuses MAIL FROM.
    Script(server, {"220 hi\r\n", "250-hi\r\n250 AUTH PLAIN LOGIN\r\n",
                    "530 5.7.0 Authentication required\r\n", "250 reset\r\n", "221 bye\r\n"});
    const MailOutcome outcome = Send(server);
    EXPECT_EQ(server.peer.sent,
              "EHLO DESKTOP\r\nMAIL FROM:<alice@example.com>\r\nRSET\r\nQUIT\r\n");
    // The message has to give the reason for the missing login, since the server's "Authentication
    // required" alone would puzzle a user who did enter a password.
    EXPECT_NE(outcome.message.find("did not log in, since the connection to the mail server is "
                                   "not encrypted"),
              std::string::npos);
}

TEST(SmtpDialogue, TextSentInTheClearBeforeTlsStartsIsRefused) {
    // A reply smuggled behind the 220 would pass as a reply over TLS.
    ScriptedConnector server;
    // The last chunk brings the 220 and a further line in a single arrival, so bytes are still
    // waiting when the handshake would begin.
    Script(server,
           {"220 hi\r\n", "250-hi\r\n250 STARTTLS\r\n", "220 go ahead\r\n250 AUTH PLAIN\r\n"});
    const MailOutcome outcome = Send(server);
    EXPECT_EQ(outcome.kind, MailOutcome::Kind::Failed);
    EXPECT_EQ(server.peer.sent.find("<TLS>"), std::string::npos);
}

TEST(SmtpDialogue, AFailedHandshakeSendsNothingMore) {
    ScriptedConnector server;
    Script(server, {"220 hi\r\n", "250-hi\r\n250 STARTTLS\r\n", "220 go\r\n"});
    server.peer.tlsResult = MailIo::Failed;
    const MailOutcome outcome = Send(server);
    EXPECT_EQ(outcome.message,
              "The connection to the mail server failed when Tessaly started the "
              "encryption:\r\n\r\nThe connection broke.\r\n\r\nThe message was not sent.");
    // The mark is written as the handshake is tried, so it is there even though that failed. No
    // RSET or QUIT may follow it.
    EXPECT_TRUE(server.peer.sent.ends_with("STARTTLS\r\n<TLS>"));
}

TEST(SmtpDialogue, AServerThatCannotBeReachedIsReportedAsTheConnectorSaysIt) {
    ScriptedConnector server;
    server.reachable = false;
    // The connector's text is used as it stands, without naming a step, because no dialogue had
    // begun.
    EXPECT_EQ(Send(server).message, "The server refused.\r\n\r\nThe message was not sent.");
}

} // namespace
} // namespace tessaly
