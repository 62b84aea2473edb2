// The mail dialogues through the network to the real servers: a message sent over STARTTLS with a
// login, a mailbox read over STLS and over TLS from the first byte, and refusals in the servers'
// own words.
#include "mail_test_support.h"

#include "mail/NetworkConnectionWin32.h"
#include "mail/Pop3Client.h"
#include "mail/SmtpClient.h"

#include <chrono>

namespace tessaly {
namespace {

// Runs whole mail dialogues against the servers on localhost and judges them by their outcome and
// by what the servers stored. Local builds the endpoint from the environment variable that holds
// the port, Send runs one SMTP dialogue over it, and DumpHolding then looks for the message among
// the files the server wrote. The POP3 test fills bob's mailbox first and empties it at the end,
// because the mailbox is shared with other tests.
MailEndpoint Local(const char* portVariable, bool tlsFromStart = false) {
    return MailEndpoint{"localhost", mail_test::ServerPort(portVariable), tlsFromStart};
}

// Each call has its own connector with a bound of 10 seconds and no stop event. The date is fixed,
// so the message does not depend on the clock.
MailOutcome Send(const MailEndpoint& endpoint, const MailLogin& login, const EmailFields& message) {
    CNetworkConnector connector(std::chrono::seconds(10), nullptr);
    return SendEmail(connector, endpoint, SmtpOptions{"TESTPC", login, 10}, message,
                     "Wed, 16 Dec 2026 10:00:00 +0100");
}

TEST(MailDialogues, SendOverStartTlsWithALogin) {
    const MailOutcome outcome = Send(Local("TESSALY_SMTP_TLS_PORT"), {"alice", "secret"},
                                     {"bob@example.com", "alice@example.com", "Over TLS", "Hi"});
    ASSERT_TRUE(outcome.Done()) << outcome.message;
    EXPECT_NE(mail_test::DumpHolding("TESSALY_SMTP_TLS_DUMP", "Subject:Over TLS"), "");
}

TEST(MailDialogues, AWrongLoginIsRefusedInTheServersWords) {
    const MailOutcome outcome = Send(Local("TESSALY_SMTP_TLS_PORT"), {"alice", "wrong"},
                                     {"bob@example.com", "alice@example.com", "Refused", "Hi"});
    EXPECT_EQ(outcome.kind, MailOutcome::Kind::Failed);
    // Compared up to the reply code 535, since the words after it are the server's own.
    EXPECT_TRUE(outcome.message.starts_with(
        "The mail server refused the login of user \"alice\".\r\n\r\nIts answer: 535"))
        << outcome.message;
    // The password must not appear in a text that is shown to the user.
    EXPECT_EQ(outcome.message.find("wrong"), std::string::npos);
}

// The login is a correct one, so the certificate is what stops the dialogue.
TEST(MailDialogues, ACertificateNotTrustedStopsTheDialogueBeforeTheLogin) {
    const MailOutcome outcome = Send(Local("TESSALY_UNTRUSTED_TLS_PORT", true), {"alice", "secret"},
                                     {"bob@example.com", "alice@example.com", "Untrusted", "Hi"});
    EXPECT_EQ(outcome.kind, MailOutcome::Kind::Failed);
    EXPECT_NE(outcome.message.find("certificate"), std::string::npos) << outcome.message;
}

TEST(MailDialogues, ReadTheMailboxOverStlsAndOverTlsFromTheFirstByte) {
    mail_test::ReplaceMailbox("bob",
                              {"From: carol@example.com\r\nSubject: =?UTF-8?Q?Caf=C3=A9?=\r\n"
                               "Date: Wed, 16 Dec 2026 09:00:00 +0100\r\n\r\nBody\r\n"});
    // Both rounds expect the same message, so checking the mailbox must leave it on the server.
    for (const MailEndpoint& endpoint :
         {Local("TESSALY_POP3_PORT"), Local("TESSALY_POP3S_PORT", true)}) {
        CNetworkConnector connector(std::chrono::seconds(10), nullptr);
        // Tells a callback that was not called from one that reported 0 messages.
        long count = -1;
        std::vector<MailHeader> headers;
        const MailboxCheck check = CheckMailbox(
            connector, endpoint, {"bob", "secret"}, 10, [&](long n) { count = n; },
            [&](const MailHeader& header) { headers.push_back(header); });
        EXPECT_TRUE(check.outcome.Done()) << check.outcome.message;
        EXPECT_TRUE(check.loggedIn);
        EXPECT_EQ(count, 1);
        // The encoded subject has to arrive decoded: =C3=A9 are the two UTF-8 bytes of é.
        EXPECT_EQ(headers, (std::vector<MailHeader>{
                               {"carol@example.com", "Café", "Wed, 16 Dec 2026 09:00:00 +0100"}}));
    }
    // Other tests find bob's mailbox empty.
    mail_test::ReplaceMailbox("bob", {});
}

} // namespace
} // namespace tessaly
