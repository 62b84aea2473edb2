// The network connections of the mail dialogues against the real servers: plain and TLS, the
// certificate check, and every way a wait ends.
#include "mail_test_support.h"

#include "mail/NetworkConnectionWin32.h"
#include "mail/SocketErrors.h"
#include "system/HandlesWin32.h"

#include <ws2tcpip.h>

#include <chrono>
#include <future>
#include <vector>

namespace tessaly::mail_test {
namespace {

using namespace std::chrono_literals;
using testing::AnyOfArray;
using testing::HasSubstr;
using testing::StartsWith;

// Long enough never to end a wait for a server that answers.
constexpr std::chrono::milliseconds kPatientBound = 30s;

// A loopback port that nobody listens on: taken from the system, then given back.
int ClosedPort() {
    // The destructor closes the listener after the return value is taken, so the caller gets a
    // number on which connecting is refused.
    const SilentServer server;
    return server.Port();
}

// Gives null when the connection fails. The check here records the failure but does not end the
// test, so callers assert the pointer before they use it.
std::unique_ptr<MailConnection> OpenOrFail(MailConnector& connector, const MailEndpoint& endpoint) {
    std::string failure;
    std::unique_ptr<MailConnection> connection = connector.Open(endpoint, failure);
    EXPECT_TRUE(connection) << endpoint.host << ":" << endpoint.port << ": " << failure;
    return connection;
}

// An SMTP greeting may run over several lines and is read up to the end of the whole reply, while
// a POP3 greeting is one line. When the wait ends otherwise, the failure is recorded and whatever
// had arrived is returned.
std::string Greeting(MailConnection& connection, bool smtp) {
    MailIo io = MailIo::Done;
    std::string greeting =
        smtp ? ReceiveUntil(connection, HasSmtpReply, io) : ReceiveUntil(connection, HasLine, io);
    EXPECT_EQ(io, MailIo::Done) << MailIoName(io) << ": " << connection.FailureText();
    return greeting;
}

TEST(MailConnectionPlain, ReadsTheGreetingSendsAndSeesTheServerClose) {
    CNetworkConnector connector(kPatientBound, nullptr);
    // The name has to be resolved first and the address does not, yet both must count as loopback.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        const auto connection =
            OpenOrFail(connector, {host, ServerPort("TESSALY_SMTP_PORT"), false});
        ASSERT_TRUE(connection);
        EXPECT_TRUE(connection->Loopback());
        EXPECT_FALSE(connection->Encrypted());
        EXPECT_THAT(Greeting(*connection, true), StartsWith("220 "));
        EXPECT_THAT(Exchange(*connection, "QUIT", HasSmtpReply), StartsWith("221 "));
        std::string after;
        // The server hangs up after its answer to QUIT. That is reported as Closed, not as Failed,
        // and adds nothing to the text.
        EXPECT_EQ(connection->Receive(after), MailIo::Closed);
        EXPECT_EQ(after, "");
    }
}

// The computer's own address on its network, where it has one: the address it would send from
// to the outside (a UDP socket connects without sending anything).
std::string OutsideAddress() {
    // Has to live until the probe socket is closed, since the socket calls need Winsock started.
    const CWinsockSession winsock;
    const SOCKET probe = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(9);
    ::inet_pton(AF_INET, "203.0.113.1", &address.sin_addr);
    int size = sizeof(address);
    std::string text;
    if (::connect(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
        (ntohl(address.sin_addr.s_addr) >> 24) != 127 && address.sin_addr.s_addr != 0) {
        std::array<char, INET_ADDRSTRLEN> buffer{};
        text = ::inet_ntop(AF_INET, &address.sin_addr, buffer.data(), buffer.size());
    }
    ::closesocket(probe);
    // Empty when there is no route to the outside or the address found is loopback or zero.
    return text;
}

// The traffic does not leave the computer here, but the address is not a loopback one, and that
// decides what Loopback() answers.
TEST(MailConnectionPlain, AnAddressOnTheNetworkIsNotLoopback) {
    const std::string outside = OutsideAddress();
    if (outside.empty()) {
        GTEST_SKIP() << "this computer has no IPv4 address besides loopback";
    }
    // Listening on loopback alone would refuse a connection to the outside address.
    const SilentServer server(INADDR_ANY);
    ASSERT_NE(server.Port(), 0);
    CNetworkConnector connector(kPatientBound, nullptr);
    const auto connection = OpenOrFail(connector, {outside, server.Port(), false});
    ASSERT_TRUE(connection);
    EXPECT_FALSE(connection->Loopback()) << outside;
}

TEST(MailConnectionPlain, AServerThatCannotBeReachedFailsWithTheSocketError) {
    CNetworkConnector connector(kPatientBound, nullptr);
    std::string failure;
    // Nothing listens on the port, so the system refuses at once and the patient bound is not used
    // up.
    EXPECT_FALSE(connector.Open({"127.0.0.1", ClosedPort(), false}, failure));
    EXPECT_EQ(failure, SocketErrorText(WSAECONNREFUSED));

    // Otherwise the text of the first failure could pass for that of the second.
    failure.clear();
    // The top-level name "invalid" is reserved and has no hosts. Which lookup error comes back
    // depends on the resolver and on whether the computer is online, so three are accepted.
    EXPECT_FALSE(connector.Open({"no-such-mail-server.invalid", 25, false}, failure));
    const std::vector<std::string> lookupFailures{SocketErrorText(WSAHOST_NOT_FOUND),
                                                  SocketErrorText(WSATRY_AGAIN),
                                                  SocketErrorText(WSANO_DATA)};
    EXPECT_THAT(failure, AnyOfArray(lookupFailures));
}

TEST(MailConnectionWaits, ASilentServerEndsTheWaitAtTheBound) {
    const SilentServer server;
    // Short, because this test waits the bound out in full. It also brings out the singular "1
    // second" in the message.
    CNetworkConnector connector(1s, nullptr);
    const auto connection = OpenOrFail(connector, {"127.0.0.1", server.Port(), false});
    ASSERT_TRUE(connection);
    std::string received;
    EXPECT_EQ(connection->Receive(received), MailIo::TimedOut);
    EXPECT_EQ(received, "");
    EXPECT_EQ(connection->FailureText(),
              "The mail server \"127.0.0.1\" did not answer within 1 second.");
}

TEST(MailConnectionWaits, TheStopEventEndsAWaitForTheServer) {
    const SilentServer server;
    const UniqueHandle stop(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(stop);
    CNetworkConnector connector(kPatientBound, stop.get());
    const auto connection = OpenOrFail(connector, {"127.0.0.1", server.Port(), false});
    ASSERT_TRUE(connection);
    std::string received;
    std::future<MailIo> receiving =
        std::async(std::launch::async, [&] { return connection->Receive(received); });
    // The stop comes in the middle of the wait: a moment after it began, it still runs.
    ASSERT_EQ(receiving.wait_for(200ms), std::future_status::timeout) << "the wait ended by itself";
    ::SetEvent(stop.get());
    EXPECT_EQ(receiving.get(), MailIo::Cancelled);
    // Once stopped, the next wait ends at once too.
    EXPECT_EQ(connection->Receive(received), MailIo::Cancelled);
    EXPECT_EQ(received, "");
}

TEST(MailConnectionTls, SmtpStartTlsThenLogsInAndSendsALargeMessage) {
    CNetworkConnector connector(kPatientBound, nullptr);
    const auto connection =
        OpenOrFail(connector, {"localhost", ServerPort("TESSALY_SMTP_TLS_PORT"), false});
    ASSERT_TRUE(connection);
    EXPECT_THAT(Greeting(*connection, true), StartsWith("220 "));
    EXPECT_THAT(Exchange(*connection, "EHLO tessaly", HasSmtpReply), StartsWith("250"));
    EXPECT_THAT(Exchange(*connection, "STARTTLS", HasSmtpReply), StartsWith("220 "));
    ASSERT_EQ(connection->StartTls(), MailIo::Done) << connection->FailureText();
    EXPECT_TRUE(connection->Encrypted());

    const std::string capabilities = Exchange(*connection, "EHLO tessaly", HasSmtpReply);
    EXPECT_THAT(capabilities, HasSubstr("250-AUTH LOGIN PLAIN\r\n"));
    // "\0alice\0secret"
    EXPECT_THAT(Exchange(*connection, "AUTH PLAIN AGFsaWNlAHNlY3JldA==", HasSmtpReply),
                StartsWith("235 "));
    EXPECT_THAT(Exchange(*connection, "MAIL FROM:<macro@example.com>", HasSmtpReply),
                StartsWith("250 "));
    EXPECT_THAT(Exchange(*connection, "RCPT TO:<alice@example.com>", HasSmtpReply),
                StartsWith("250 "));
    EXPECT_THAT(Exchange(*connection, "DATA", HasSmtpReply), StartsWith("354 "));

    // Many TLS records' worth, sent in one piece.
    std::string body = "Subject: Report\r\n\r\n";
    for (int line = 0; body.size() < 150 * 1024; ++line) {
        body += "Line " + std::to_string(line) + " of the report, with some words to fill it.\r\n";
    }
    EXPECT_THAT(Exchange(*connection, body + ".", HasSmtpReply), StartsWith("250 "));
    EXPECT_THAT(Exchange(*connection, "QUIT", HasSmtpReply), StartsWith("221 "));

    // Other tests send through this server too: the message is the one from macro@example.com.
    std::vector<std::string> dumps;
    for (const auto& entry :
         std::filesystem::directory_iterator(ServerPath("TESSALY_SMTP_TLS_DUMP"))) {
        if (std::string dump = test::FileBytes(entry.path());
            dump.find("macro@example.com") != std::string::npos) {
            dumps.push_back(std::move(dump));
        }
    }
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps.front(),
              "AUTH: alice\nMAIL FROM: macro@example.com\nRCPT TO: alice@example.com\n\n" + body);
}

// The same protocol reaches TLS in two ways: by the STLS command on a plain connection, or with
// the handshake before the greeting.
TEST(MailConnectionTls, Pop3StlsAndPop3sGreetOverTls) {
    CNetworkConnector connector(kPatientBound, nullptr);
    {
        SCOPED_TRACE("STLS");
        const auto connection =
            OpenOrFail(connector, {"localhost", ServerPort("TESSALY_POP3_PORT"), false});
        ASSERT_TRUE(connection);
        EXPECT_THAT(Greeting(*connection, false), StartsWith("+OK"));
        EXPECT_FALSE(connection->Encrypted());
        EXPECT_THAT(Exchange(*connection, "STLS", HasLine), StartsWith("+OK"));
        ASSERT_EQ(connection->StartTls(), MailIo::Done) << connection->FailureText();
        EXPECT_TRUE(connection->Encrypted());
        EXPECT_THAT(Exchange(*connection, "USER bob", HasLine), StartsWith("+OK"));
        EXPECT_THAT(Exchange(*connection, "PASS secret", HasLine), StartsWith("+OK"));
        // STAT answers with the number of messages and their total size. This relies on bob's
        // mailbox being empty, so a test that fills it must empty it again.
        EXPECT_EQ(Exchange(*connection, "STAT", HasLine), "+OK 0 0\r\n");
        EXPECT_THAT(Exchange(*connection, "QUIT", HasLine), StartsWith("+OK"));
    }
    {
        SCOPED_TRACE("TLS from the start");
        const auto connection =
            OpenOrFail(connector, {"localhost", ServerPort("TESSALY_POP3S_PORT"), true});
        ASSERT_TRUE(connection);
        // Opening with TLS from the start includes the handshake, so the connection is encrypted
        // before the greeting is read.
        EXPECT_TRUE(connection->Encrypted());
        EXPECT_THAT(Greeting(*connection, false), StartsWith("+OK"));
        EXPECT_THAT(Exchange(*connection, "QUIT", HasLine), StartsWith("+OK"));
    }
}

// Many records, arriving as the network splits them: what SChannel leaves over from one
// decryption is the start of the next.
TEST(MailConnectionTls, ALargeMessageArrivesWhole) {
    std::string message = "From: report@example.com\r\nSubject: Large\r\n\r\n";
    // 200 KB are 204800 bytes, at least thirteen records. Each line begins with its number, so the
    // server has no leading dot to double and the text can be compared as it is.
    for (int line = 0; message.size() < 200 * 1024; ++line) {
        message += std::to_string(line) + ": the quick brown fox jumps over the lazy dog\r\n";
    }
    // Replaces what was in the mailbox, so this is message 1 for RETR and DELE below.
    ReplaceMailbox("alice", {message});

    CNetworkConnector connector(kPatientBound, nullptr);
    const auto connection =
        OpenOrFail(connector, {"localhost", ServerPort("TESSALY_POP3S_PORT"), true});
    ASSERT_TRUE(connection);
    EXPECT_THAT(Greeting(*connection, false), StartsWith("+OK"));
    EXPECT_THAT(Exchange(*connection, "USER alice", HasLine), StartsWith("+OK"));
    EXPECT_THAT(Exchange(*connection, "PASS secret", HasLine), StartsWith("+OK"));
    // The answer runs to a line with a single dot, not to the first line end.
    const std::string retrieved = Exchange(*connection, "RETR 1", HasPop3Listing);
    ASSERT_THAT(retrieved.substr(0, 50), StartsWith("+OK"));
    // Compared whole, without printing 200 KB when they differ.
    const std::string listing = retrieved.substr(retrieved.find("\r\n") + 2);
    // The three extra bytes are the final dot and its CR LF.
    EXPECT_EQ(listing.size(), message.size() + 3);
    EXPECT_TRUE(listing == message + ".\r\n") << "the message arrived changed";
    // The mailbox is left empty for the next test.
    EXPECT_THAT(Exchange(*connection, "DELE 1", HasLine), StartsWith("+OK"));
    // POP3 removes messages marked by DELE only when the session ends with QUIT.
    EXPECT_THAT(Exchange(*connection, "QUIT", HasLine), StartsWith("+OK"));
}

// Covers both parts of the check: a certificate from a trusted issuer but for another name, and
// one for the right name from an issuer that is not trusted. Each must fail with its own reason.
TEST(MailConnectionTls, TheServersCertificateMustBeTrustedAndNameTheServer) {
    struct Case {
        const char* host;
        const char* port;
        const char* problem;
    };
    const Case cases[] = {
        // The test certificate names only "localhost".
        {"127.0.0.1", "TESSALY_POP3S_PORT", "it was issued for another name"},
        {"localhost", "TESSALY_UNTRUSTED_TLS_PORT",
         "it was not issued by an authority this computer trusts"},
    };
    CNetworkConnector connector(kPatientBound, nullptr);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.port);
        std::string failure;
        // With TLS from the start the check is part of opening, so no connection is handed out.
        EXPECT_FALSE(connector.Open({test.host, ServerPort(test.port), true}, failure));
        EXPECT_EQ(failure, std::string("The mail server's certificate is not trusted for \"") +
                               test.host + "\": " + test.problem + ".");
    }

    // The same check after STARTTLS.
    const auto connection =
        OpenOrFail(connector, {"127.0.0.1", ServerPort("TESSALY_SMTP_TLS_PORT"), false});
    ASSERT_TRUE(connection);
    EXPECT_THAT(Greeting(*connection, true), StartsWith("220 "));
    EXPECT_THAT(Exchange(*connection, "STARTTLS", HasSmtpReply), StartsWith("220 "));
    // The server has already agreed with 220, so the failure comes from the certificate. The
    // connection must not count as encrypted afterwards.
    EXPECT_EQ(connection->StartTls(), MailIo::Failed);
    EXPECT_FALSE(connection->Encrypted());
    EXPECT_THAT(connection->FailureText(), HasSubstr("it was issued for another name"));
}

} // namespace
} // namespace tessaly::mail_test
