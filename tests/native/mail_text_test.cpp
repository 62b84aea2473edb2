// The texts of mail: the server setting, the message's date and data, header fields as mail
// programs write them, and their encodings.
#include "mail/MailCoding.h"
#include "mail/MailHeaders.h"
#include "mail/MailMessage.h"
#include "mail/MailServer.h"
#include "mail/SocketErrors.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(MailServerSetting, NamesAHostAndMaybeAPort) {
    struct Case {
        std::string_view setting;
        // Empty for a setting that must be refused.
        std::optional<MailEndpoint> endpoint;
    };
    const auto at = [](std::string host, int port, bool tls = false) {
        return std::optional<MailEndpoint>(MailEndpoint{std::move(host), port, tls});
    };
    // Port 465 means TLS from the start, while 587 does not. An IPv6 address needs brackets to
    // carry a port; the bare "::1" is all host and takes the default 25. Blanks around the setting
    // are dropped, but blanks inside it, an empty port, port 0, ports over 65535 and trailing
    // letters are refused.
    const std::vector<Case> cases{
        {"mail.example.com", at("mail.example.com", 25)},
        {" mail.example.com ", at("mail.example.com", 25)},
        {"127.0.0.1:2525", at("127.0.0.1", 2525)},
        {"smtp.example.com:465", at("smtp.example.com", 465, true)},
        {"[::1]:587", at("::1", 587)},
        {"::1", at("::1", 25)},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:70000", std::nullopt},
        {"host:25x", std::nullopt},
        {"two words", std::nullopt},
        {"[::1", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MailEndpoint> read = ParseMailServer(c.setting, kSmtpPort);
        // Has to be an ASSERT: it stops the test on a mismatch, so the expected endpoint is known
        // to hold a value when it is read below.
        ASSERT_EQ(read.has_value(), c.endpoint.has_value()) << c.setting;
        if (read) {
            EXPECT_EQ(read->host, c.endpoint->host) << c.setting;
            EXPECT_EQ(read->port, c.endpoint->port) << c.setting;
            EXPECT_EQ(read->tlsFromStart, c.endpoint->tlsFromStart) << c.setting;
        }
    }
    // The default port comes from the caller, and 995 is the POP3 port that starts with TLS.
    EXPECT_TRUE(ParseMailServer("pop.example.com:995", kPop3Port)->tlsFromStart);
    EXPECT_EQ(ParseMailServer("pop.example.com", kPop3Port)->port, 110);
}

TEST(MailMessageData, DateIsTheFormMailProgramsRead) {
    std::tm local{};
    // The year counts from 1900 and the month from 0, so 102 and 11 mean December 2002; weekday 6
    // is Saturday.
    local.tm_year = 102;
    local.tm_mon = 11;
    local.tm_mday = 14;
    local.tm_wday = 6;
    local.tm_hour = 10;
    local.tm_min = 3;
    EXPECT_EQ(MailDate(local, 60), "Sat, 14 Dec 2002 10:03:00 +0100");
    // The offset is in minutes east of UTC: -330 is five and a half hours behind, written -0530.
    // The clock time itself is not shifted by it.
    EXPECT_EQ(MailDate(local, -330), "Sat, 14 Dec 2002 10:03:00 -0530");
    EXPECT_EQ(MailDate(local, 0), "Sat, 14 Dec 2002 10:03:00 +0000");
}

TEST(MailMessageData, OneLineFieldsAndABodyThatCannotEndTheDataEarly) {
    // Each field is cut at its first line break, so "bob@x\r\nBcc: eve@x" leaves "bob@x" and
    // cannot add a header. The body has the lines ".", "", ".", "" and "last."; the two single
    // dots are doubled, while the dot at the end of "last." is left alone.
    const EmailFields message{"bob@x\r\nBcc: eve@x", "alice@x\nX: y", "Hi\rthere",
                              ".\n\n.\r\n\rlast."};
    EXPECT_EQ(ComposeMessageData(message, "D"),
              "Date: D\r\nFrom: alice@x\r\nTo: bob@x\r\nSubject:Hi\r\n\r\n"
              "..\r\n\r\n..\r\n\r\nlast.\r\n\r\n.\r\n");
    // With an empty subject and body, the field name and the blank line after the headers are
    // still written, and the end of the data keeps its form.
    EXPECT_EQ(ComposeMessageData(EmailFields{"b", "a", "", ""}, "D"),
              "Date: D\r\nFrom: a\r\nTo: b\r\nSubject:\r\n\r\n\r\n\r\n.\r\n");
}

TEST(MailHeaderFields, AreReadAsMailProgramsWriteThem) {
    struct Case {
        std::string_view message;
        MailHeader header;
    };
    // Blanks before a value are dropped and those after it kept. In Q encoding "_" is a blank and
    // "=E9" is one byte. Blanks between two encoded words vanish, so the one in "café crème" comes
    // from the "_". The byte E9 alone is not valid UTF-8 and is read as Windows-1252, while C3 A9
    // is valid and stays UTF-8; both give "é".
    const std::vector<Case> cases{
        {"From: a@b\r\nSubject:   Hi  \r\nDate: today\r\n\r\nbody", {"a@b", "Hi  ", "today"}},
        {"FROM: a@b\nSUBJECT: x\ndate: d\n", {"a@b", "x", "d"}},
        // The header ends at the empty line.
        {"From: a@b\r\n\r\nSubject: body\r\nDate: body\r\n", {"a@b", "", ""}},
        // Folded lines are joined; a later field replaces an earlier one.
        {"Subject: one\r\n two\r\n\tthree\r\nSubject: last\r\n", {"", "last", ""}},
        {"Subject: a very\r\n long one\r\nFrom: x\r\n", {"x", "a very long one", ""}},
        {"Received: from x\r\n by y\r\nFrom: z\r\n", {"z", "", ""}},
        // Encoded words: B and Q, adjacent words joined, other text kept.
        {"Subject: =?UTF-8?B?w6l0w6k=?=\r\n", {"", "été", ""}},
        {"From: =?ISO-8859-1?Q?Andr=E9_Dupont?= <a@x>\r\n", {"André Dupont <a@x>", "", ""}},
        {"Subject: =?utf-8?q?caf=C3=A9?= =?utf-8?q?_cr=C3=A8me?=\r\n", {"", "café crème", ""}},
        {"Subject: Re: =?windows-1252?Q?=80uro?= now\r\n", {"", "Re: €uro now", ""}},
        {"Subject: =?UTF-8?B?w6l0?=\r\n =?UTF-8?B?w6k=?=\r\n", {"", "été", ""}},
        // Not decodable: left as it came.
        {"Subject: =?KOI8-R?B?8NLJ?=\r\n", {"", "=?KOI8-R?B?8NLJ?=", ""}},
        {"Subject: =?UTF-8?B?***?=\r\n", {"", "=?UTF-8?B?***?=", ""}},
        {"Subject: =?UTF-8?Q?broken=Z?=\r\n", {"", "=?UTF-8?Q?broken=Z?=", ""}},
        {"Subject: =?UTF-8?B?\r\n", {"", "=?UTF-8?B?", ""}},
        // Raw bytes that are not UTF-8 are read as Windows-1252.
        {"Subject: caf\xE9\r\n", {"", "café", ""}},
        {"Subject: caf\xC3\xA9\r\n", {"", "café", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadMailHeader(c.message), c.header) << c.message;
    }
}

TEST(MailCoding, Base64BothWays) {
    // Lengths 0 to 3 cover each form of padding: "a" needs two equals signs, "ab" one and "abc"
    // none. The last text is given its length of 13 because it begins with a zero byte, where a
    // plain C string would end.
    for (const std::string_view bytes :
         {std::string_view(""), std::string_view("a"), std::string_view("ab"),
          std::string_view("abc"), std::string_view("\0alice\0secret", 13)}) {
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), std::string(bytes));
    }
    EXPECT_EQ(Base64Encode(std::string_view("\0alice\0secret", 13)), "AGCosOOtRXHhM2JgsP==");
    // Line breaks inside the text are skipped: "YWJj" gives "abc" and "ZA==" gives "d".
    EXPECT_EQ(Base64Decode("YWJj\r\nZA=="), "abcd");
    // A single character carries six bits, too few for a byte. The next two fail because data
    // follows the padding and because "$" is outside the alphabet.
    EXPECT_EQ(Base64Decode("Y"), std::nullopt);
    EXPECT_EQ(Base64Decode("YW=J"), std::nullopt);
    EXPECT_EQ(Base64Decode("Y$=="), std::nullopt);
}

TEST(SocketErrors, NameTheErrorAndItsNumber) {
    EXPECT_EQ(SocketErrorText(10022), "The socket has not been bound with bind.  (10022)");
    // A number without a text of its own gets the general one, with the number still added so that
    // the error can be looked up.
    EXPECT_EQ(SocketErrorText(10061), "Unknown Socket error occured. (10061)");
}

} // namespace
} // namespace tessaly
