// Mail that macros send and read, played in the program as a user plays them, against the real
// mail servers that the test command started on this computer.
#include "mail_test_support.h"

#include "../../support/bounded_waits.h"
#include "../../support/dialog_controls.h"
#include "../../support/macro_rows.h"
#include "../../support/program_processes.h"
#include "../../support/program_windows.h"
#include "../../support/registry_values.h"
#include "../../support/user_input.h"
#include "language/MacroText.h"
#include "system/HandlesWin32.h"
#include "system/KeyNamesWin32.h"

#include <gtest/gtest.h>

#include <regex>

namespace tessaly {
namespace {

using namespace e2e;

// The message file that an SMTP sink wrote for the message with `subject`; empty when none comes.
std::string WaitForDump(const char* folderVariable, const std::string& subject) {
    std::string found;
    test::WaitUntil([&] {
        return !(found = mail_test::DumpHolding(folderVariable, "Subject:" + subject)).empty();
    });
    return found;
}

// Cells of a list view in another process, row by row.
std::vector<std::vector<std::wstring>> ListRows(HWND list, int columns) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(list, &processId);
    // The list view fills the buffer named in the message by its address, and that address is
    // valid only in its own process. The item and the text therefore lie in memory allocated over
    // there, and the handle needs the rights to allocate, write and read it.
    const UniqueHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    constexpr size_t kTextLength = 512;
    // One block holds the item structure and, right behind it, room for 512 characters.
    constexpr size_t kSize = sizeof(LVITEMW) + kTextLength * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        ::VirtualAllocEx(process.get(), nullptr, kSize, MEM_COMMIT, PAGE_READWRITE));
    std::vector<std::vector<std::wstring>> rows;
    // Also reached when the process could not be opened. The caller then sees no rows and its
    // comparison fails.
    if (remote == nullptr) {
        return rows;
    }
    const auto count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::wstring>& cells = rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            // An address in the other process, not to be read through here. The structure is
            // copied over as it is, so both programs must have pointers of the same size.
            item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
            item.cchTextMax = kTextLength;
            ::WriteProcessMemory(process.get(), remote, &item, sizeof item, nullptr);
            ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(remote));
            std::wstring text(kTextLength, L'\0');
            ::ReadProcessMemory(process.get(), remote + sizeof(LVITEMW), text.data(),
                                kTextLength * sizeof(wchar_t), nullptr);
            // Cuts the buffer at the terminating zero, so that cells compare equal to plain
            // literals.
            text.resize(text.find(L'\0'));
            cells.push_back(text);
        }
    }
    ::VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
    return rows;
}

// A box of `processId` whose text holds `words`; null when none comes within `limit`.
HWND BoxSaying(DWORD processId, const std::string& words,
               std::chrono::seconds limit = test::kPatience) {
    HWND found = nullptr;
    // The list of dialogs is fetched anew in each round, since the box may open at any time and
    // other dialogs may be open besides it.
    test::WaitUntil(
        [&] {
            for (HWND dialog : DialogsOf(processId)) {
                if (test::MessageBoxText(dialog).find(words) != std::string::npos) {
                    found = dialog;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

// Gives each test its settings and a macro to play. UseMailServer comes before Play, because Play
// starts the program and the settings must be in place by then.
class Mail : public Program {
  protected:
    void UseMailServer(const std::string& server, const std::string& user = "alice",
                       const std::string& password = "secret") {
        // A stored speed marks the settings as not a first run, which would write the defaults
        // over the mail settings.
        WriteValue(kSettingsKey, "Playback Speed", NumberValue(5));
        WriteValue(kSettingsKey, "EmailServer", TextValue(server));
        WriteValue(kSettingsKey, "EmailUserId", TextValue(user));
        // The plain form of older versions is still read.
        WriteValue(kSettingsKey, "EmailPwd", TextValue(password));
    }

    // A macro file whose one macro, under Ctrl + F5, is `text`; played by run mode.
    const StartedProgram& Play(const std::string& text) {
        const Win32KeyNames names;
        const KeyVocabulary keys(names);
        const StandardMessageClassifier classifier;
        EventList events;
        // Compiled in the test with the real key names, so the file holds events just as the
        // program would store them.
        CompileMacroText(LanguageServices{keys, classifier}, text, events);
        std::vector<MacroRow> rows;
        rows.push_back(test::KeystrokeRow("Ctrl + F5", "mail", std::move(events)));
        const std::string file = test::WriteMacroFile(folder_ + "mail.tsy", std::move(rows));
        // The option names the macro by its key, so it must match the key of the row above. The
        // quotes keep the spaces in "Ctrl + F5" within one argument.
        return Start("-r\"Ctrl + F5\" " + Quoted(file));
    }
};

TEST_F(Mail, AMacroSendsItsMessageToTheMailServer) {
    UseMailServer("127.0.0.1:" + mail_test::Variable("TESSALY_SMTP_PORT"));
    // The lines that begin with dots are the point of this body: sent as it stands, the line with
    // a single dot would end the message and cut off the rest.
    const StartedProgram& run =
        Play("<Email:(bob@example.com)(alice@example.com)(Quarterly figures)"
             "(Dear Bob,\r\n.\r\n..and a line with dots\r\nAlice)>");
    EXPECT_TRUE(run.EndsWith(0));
    const std::string dumped = WaitForDump("TESSALY_SMTP_DUMP", "Quarterly figures");
    ASSERT_FALSE(dumped.empty()) << "no message reached the server";
    // The two X- lines show the addresses from the SMTP commands. The From and To lines checked
    // further down come from the message itself, and both must be right.
    EXPECT_NE(dumped.find("X-Mail-Args: <alice@example.com>\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("X-Rcpt-Args: <bob@example.com>\n"), std::string::npos) << dumped;
    // The date as mail programs read it, with the offset from UTC.
    EXPECT_TRUE(std::regex_search(
        dumped,
        std::regex(
            R"(\nDate: [A-Z][a-z]{2}, \d{1,2} [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d [+-]\d{4}\n)")))
        << dumped;
    EXPECT_NE(dumped.find("From: alice@example.com\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("To: bob@example.com\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("Subject:Quarterly figures\n"), std::string::npos) << dumped;
    // Each leading dot is doubled for sending and the server takes one away again, so "." travels
    // as ".." and "..and" as "...and". The stored text has plain LF line ends.
    EXPECT_NE(dumped.find("\nDear Bob,\n.\n..and a line with dots\nAlice\n"), std::string::npos)
        << dumped;
}

TEST_F(Mail, ARefusedRecipientIsReportedAndNothingCountsAsSent) {
    UseMailServer("127.0.0.1:" + mail_test::Variable("TESSALY_SMTP_REJECT_PORT"));
    const StartedProgram& run =
        Play("<Email:(nobody@example.com)(alice@example.com)(Refused)(Hello)>");
    const HWND box = BoxSaying(run.Id(), "refused the recipient \"nobody@example.com\"");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(test::MessageBoxText(box).find("The message was not sent."), std::string::npos);
    Press(box, IDOK);
    EXPECT_TRUE(run.EndsWith(0));
}

TEST_F(Mail, GetEmailListsTheMailboxAsMailProgramsShowIt) {
    mail_test::ReplaceMailbox(
        "alice", {"From: Alice Example <alice@example.com>\r\n"
                  "Subject: =?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=\r\n"
                  "Date: Mon, 14 Dec 2026 10:00:00 +0100\r\n\r\nHello\r\n",
                  "FROM: bob@example.com\r\nSUBJECT: Upper case names\r\n"
                  "Date: Tue, 15 Dec 2026 11:00:00 +0100\r\n\r\nFrom: not a header\r\n",
                  "From: =?ISO-8859-1?Q?Andr=E9?= <andre@example.com>\r\n"
                  "Subject: A folded\r\n subject line\r\n"
                  "Date: Wed, 16 Dec 2026 12:00:00 +0100\r\n\r\nBye\r\n"});
    UseMailServer("localhost:" + mail_test::Variable("TESSALY_POP3_PORT"));
    const StartedProgram& run = Play("<GetEmail>");
    HWND window = nullptr;
    ASSERT_TRUE(
        test::WaitUntil([&] { return (window = DialogTitled(run.Id(), "You have mail")); }));
    std::vector<std::vector<std::wstring>> rows = ListRows(::GetDlgItem(window, IDC_MAIL_LIST), 3);
    std::ranges::sort(rows, {}, [](const std::vector<std::wstring>& row) { return row[2]; });
    const std::vector<std::vector<std::wstring>> expected{
        {L"Alice Example <alice@example.com>", L"Grüße aus Köln",
         L"Mon, 14 Dec 2026 10:00:00 +0100"},
        {L"bob@example.com", L"Upper case names", L"Tue, 15 Dec 2026 11:00:00 +0100"},
        {L"André <andre@example.com>", L"A folded subject line",
         L"Wed, 16 Dec 2026 12:00:00 +0100"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(ItemText(window, IDC_MAIL_STATUS), "You have 3 messages");
    // Read, not taken: the messages stay on the server.
    EXPECT_EQ(mail_test::MailboxSize("alice"), 3u);
    Press(window, IDOK);
    EXPECT_TRUE(run.EndsWith(0));
    mail_test::ReplaceMailbox("alice", {});
}

TEST_F(Mail, AWrongPasswordPointsToThePreferences) {
    UseMailServer("localhost:" + mail_test::Variable("TESSALY_POP3_PORT"), "alice", "wrong");
    const StartedProgram& run = Play("<GetEmail>");
    const HWND box = BoxSaying(run.Id(), "Tessaly failed to retrieve your email.");
    ASSERT_NE(box, nullptr);
    Press(box, IDOK);
    // The window stays for another try.
    const HWND window = WaitForDialog(run.Id(), "Checking Email...");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(test::Enabled(window, IDC_CHECK_AGAIN));
    Press(window, IDOK);
    EXPECT_TRUE(run.EndsWith(0));
}

TEST_F(Mail, ASilentServerIsReportedWithinTheBoundAndTheProgramAnswersMeanwhile) {
    const mail_test::SilentServer silent;
    UseMailServer(silent.Address());
    const StartedProgram& run = Play("<Email:(bob@example.com)(alice@example.com)(Silence)(Hi)>");
    const HWND mainWindow = run.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(test::WaitUntil([&] { return silent.Connected(); }))
        << "the program did not connect to the server";
    EXPECT_TRUE(Answers(mainWindow)) << "the program does not answer while the server is silent";
    const HWND box =
        BoxSaying(run.Id(), "did not answer within 30 seconds", std::chrono::seconds(60));
    ASSERT_NE(box, nullptr);
    Press(box, IDOK);
    EXPECT_TRUE(run.EndsWith(0));
}

TEST_F(Mail, WhileACheckWaitsItCannotBeStartedTwiceAndCloseEndsIt) {
    const mail_test::SilentServer silent;
    UseMailServer(silent.Address());
    const StartedProgram& run = Play("<GetEmail>");
    const HWND window = WaitForDialog(run.Id(), "Checking Email...");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(test::WaitUntil([&] { return !test::Enabled(window, IDC_CHECK_AGAIN); }));
    EXPECT_TRUE(Answers(window));
    Press(window, IDOK);
    // Well before the server's silence would have been reported.
    EXPECT_TRUE(run.EndsWith(0));
}

TEST_F(Mail, TheStopKeyEndsAMessageThatWaitsForASilentServer) {
    const mail_test::SilentServer silent;
    UseMailServer(silent.Address());
    const StartedProgram& run = Play("<Email:(bob@example.com)(alice@example.com)(Stopped)(Hi)>");
    ASSERT_NE(run.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(test::WaitUntil([&] { return silent.Connected(); }))
        << "the program did not connect to the server";
    // The stop key is the Pause key unless the settings name another.
    PressKey(VK_PAUSE);
    // Well before the server's silence would have been reported.
    EXPECT_TRUE(run.EndsWith(0));
}

} // namespace
} // namespace tessaly
