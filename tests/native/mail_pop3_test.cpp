// The mailbox check's POP3 dialogue against scripted servers: the commands in the standard's
// form, headers read from TOP or RETR whatever the network does to the lines, refused logins,
// and a broken listing that keeps what it found.
#include "../support/scripted_mail_connection.h"
#include "mail/Pop3Client.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The count starts at -1 so that a test can tell a count that was never reported from a mailbox
// reported as empty, which gives 0.
struct Listing {
    long count = -1;
    std::vector<MailHeader> headers;
};

// Runs one whole session: login, listing if the login succeeded, then Quit in either case. The
// outcome returned is that of the login or the listing. Quit does not change it, so a failure
// reaches the test as it happened.
MailOutcome LoginAndList(ScriptedConnection& server, Listing& listing,
                         const MailLogin& login = {"alice", "secret"}) {
    CPop3Client client(server, 30);
    MailOutcome outcome = client.Login(login);
    if (outcome.Done()) {
        // The callbacks store the count and each header as they are reported. What arrived before
        // a failure therefore stays in the listing, which the broken listing test relies on.
        outcome = client.ListMessages(
            [&](long count) { listing.count = count; },
            [&](const MailHeader& header) { listing.headers.push_back(header); });
    }
    client.Quit();
    return outcome;
}

// Each chunk is a separate arrival, so the places where a test cuts its strings decide how the
// client sees the replies split or run together.
void Script(ScriptedConnection& server, std::initializer_list<std::string_view> chunks) {
    for (const std::string_view chunk : chunks) {
        server.Arrive(chunk);
    }
}

// Holds three replies: to the connection itself, to USER and to PASS. A server that is asked CAPA
// first needs its answer between the first and the second.
constexpr std::string_view kLoggedIn = "+OK ready\r\n+OK user\r\n+OK logged in\r\n";

TEST(Pop3Dialogue, ListsTheHeadersByTopSplitAnywhere) {
    ScriptedConnection server;
    // The answer to CAPA names TOP, so the client uses it. USER and PASS are answered in one
    // chunk, and the end of message 1 is cut inside the blank line and the closing dot, so lines
    // must be put together across arrivals.
    Script(server,
           {"+OK ready\r\n", "+OK\r\nTOP\r\nUIDL\r\n.\r\n", "+OK\r\n+OK\r\n", "+OK 2 9000\r\n",
            // Message 1: an encoded subject, capitals in the names, a folded From.
            "+OK\r\nReturn-Path: <x@y>\r\nFROM: \"Carol\"\r\n <carol@example.com>\r\n"
            "subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\nDate:  Sat, 14 Dec 2002 10:03:00 +0100",
            "\r\n", "\r\n.", "\r\n",
            // Message 2: without a Date, so not listed.
            "+OK\r\nFrom: a@b\r\nSubject: no date\r\n\r\n.\r\n", "+OK bye\r\n"});
    Listing listing;
    EXPECT_TRUE(LoginAndList(server, listing).Done());
    // The 0 in "TOP 1 0" asks for the headers and no lines of the body.
    EXPECT_EQ(server.sent, "CAPA\r\nUSER alice\r\nPASS secret\r\nSTAT\r\nTOP 1 0\r\nTOP 2 0\r\n"
                           "QUIT\r\n");
    // The count is the one STAT gave, so it stays 2 although one message is left out of the
    // headers.
    EXPECT_EQ(listing.count, 2);
    ASSERT_EQ(listing.headers.size(), 1u);
    // The folded From is joined with a single blank, the encoded subject is decoded to UTF-8, and
    // the two blanks before the date are dropped.
    EXPECT_EQ(listing.headers[0], (MailHeader{"\"Carol\" <carol@example.com>", "Grüße",
                                              "Sat, 14 Dec 2002 10:03:00 +0100"}));
}

TEST(Pop3Dialogue, WithoutTopReadsWholeMessagesAndOnlyTheirHeaders) {
    ScriptedConnection server;
    // The first 11 bytes are "+OK ready\r\n". Cutting there puts the refusal of CAPA after the
    // greeting and before the answer to USER.
    server.Arrive(kLoggedIn.substr(0, 11));
    server.Arrive("-ERR unknown command\r\n");
    server.Arrive(kLoggedIn.substr(11));
    Script(server,
           {"+OK 2 500\r\n",
            // The body's "From:" is no header; its dot-stuffed "." line does not end the message.
            "+OK 120 octets\r\nFrom: a@b\r\nSubject: One\r\nDate: Mon, 1 Jan 2024\r\n\r\n"
            "From: someone else\r\n..\r\n...more\r\n.\r\n",
            "+OK\r\nfrom: c@d\r\nDate: Tue, 2 Jan 2024\r\n\r\nSubject: in the body\r\n.\r\n",
            "+OK bye\r\n"});
    Listing listing;
    EXPECT_TRUE(LoginAndList(server, listing).Done());
    EXPECT_EQ(server.sent, "CAPA\r\nUSER alice\r\nPASS secret\r\nSTAT\r\nRETR 1\r\nRETR 2\r\n"
                           "QUIT\r\n");
    // Message 2 has a From and a Date, but its "Subject:" comes after the blank line and so
    // belongs to the body. Without a subject it is not listed.
    ASSERT_EQ(listing.headers.size(), 1u);
    EXPECT_EQ(listing.headers[0], (MailHeader{"a@b", "One", "Mon, 1 Jan 2024"}));
}

TEST(Pop3Dialogue, CountsThatAreNoCountsMeanAnEmptyMailbox) {
    // Covers a true zero, a refusal, a missing number, a word, a negative number and one too large
    // for a long. Each ends as a successful listing of nothing.
    for (const std::string_view stat : {"+OK 0 0\r\n", "-ERR no\r\n", "+OK\r\n", "+OK x 1\r\n",
                                        "+OK -3 1\r\n", "+OK 99999999999999999999999 1\r\n"}) {
        ScriptedConnection server;
        Script(server, {"+OK ready\r\n", "-ERR\r\n", "+OK\r\n+OK\r\n", stat, "+OK bye\r\n"});
        Listing listing;
        EXPECT_TRUE(LoginAndList(server, listing).Done());
        EXPECT_EQ(listing.count, 0) << stat;
        EXPECT_TRUE(server.sent.ends_with("STAT\r\nQUIT\r\n"));
    }
}

TEST(Pop3Dialogue, ARefusedLoginFailsWithoutWordsOfItsOwn) {
    // The first script refuses USER, the second accepts USER and refuses PASS. The -ERR before
    // them answers CAPA and must not count as a refused login.
    for (const std::string_view replies :
         {"+OK hi\r\n-ERR\r\n-ERR who\r\n", "+OK hi\r\n-ERR\r\n+OK\r\n-ERR [AUTH] wrong\r\n"}) {
        ScriptedConnection server;
        server.Arrive(replies);
        Listing listing;
        const MailOutcome outcome = LoginAndList(server, listing);
        EXPECT_EQ(outcome.kind, MailOutcome::Kind::Failed);
        // The kind alone tells of the refusal. The empty message leaves the wording to the caller,
        // and even the server's own "[AUTH] wrong" is not passed on.
        EXPECT_EQ(outcome.message, "");
        EXPECT_EQ(listing.count, -1);
        EXPECT_EQ(server.sent.find("STAT"), std::string::npos);
    }
}

TEST(Pop3Dialogue, ALineBreakInTheLoginIsNeverSent) {
    // Commands end at a line break, so this user id would otherwise send "DELE 1" as a command of
    // its own. A bare \n in the password is refused as well.
    for (const MailLogin& login :
         {MailLogin{"alice\r\nDELE 1", "secret"}, MailLogin{"alice", "secret\nDELE 1"}}) {
        ScriptedConnection server;
        server.Arrive(kLoggedIn);
        Listing listing;
        const MailOutcome outcome = LoginAndList(server, listing, login);
        EXPECT_EQ(outcome.message,
                  "The mail user id or password holds a line break, which no mail server takes.");
        // Not even CAPA went out, although the script would have accepted the login, so the check
        // comes before the first command.
        EXPECT_EQ(server.sent, "");
    }
}

TEST(Pop3Dialogue, StartsTlsWhenOfferedAndAsksAgainWhatTheServerOffers) {
    ScriptedConnection server;
    // The first CAPA answer offers STLS and the second, read after the handshake, offers TOP. What
    // was said in the clear is asked for again.
    Script(server, {"+OK hi\r\n", "+OK\r\nSTLS\r\n.\r\n", "+OK begin\r\n", "+OK\r\nTOP\r\n.\r\n",
                    "+OK\r\n+OK\r\n", "+OK 0 0\r\n", "+OK bye\r\n"});
    Listing listing;
    EXPECT_TRUE(LoginAndList(server, listing).Done());
    // The "<TLS>" mark shows where the handshake took place; the user id and password must come
    // after it.
    EXPECT_EQ(server.sent, "CAPA\r\nSTLS\r\n<TLS>CAPA\r\nUSER alice\r\nPASS secret\r\nSTAT\r\n"
                           "QUIT\r\n");
}

TEST(Pop3Dialogue, ABrokenListingKeepsTheMessagesFoundSoFar) {
    ScriptedConnection server;
    // STAT promises three messages, but the script runs out inside the headers of message 2, which
    // the client reports as a server that did not answer in time.
    Script(server, {"+OK hi\r\n", "-ERR\r\n", "+OK\r\n+OK\r\n", "+OK 3 100\r\n",
                    "+OK\r\nFrom: a\r\nSubject: b\r\nDate: c\r\n\r\n.\r\n", "+OK\r\nFrom: x\r\n"});
    Listing listing;
    const MailOutcome outcome = LoginAndList(server, listing);
    EXPECT_EQ(outcome.message,
              "The mail server did not answer within 30 seconds when Tessaly read message 2.");
    EXPECT_EQ(listing.headers.size(), 1u);
    // LoginAndList calls Quit here too, so it is the client that holds back the command once the
    // connection has failed.
    EXPECT_FALSE(server.sent.ends_with("QUIT\r\n"));
}

} // namespace
} // namespace tessaly
