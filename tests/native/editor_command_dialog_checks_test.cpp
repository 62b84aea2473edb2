// What the OK buttons of Call a DLL, Reboot, Copy/Rename/Delete a File and Email refuse, and what
// they hand back, as tables of what the user typed.
#include "editor/CommandDialogChecks.h"
#include "resources/resource.h"
#include "system/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace tessaly {
namespace {

// The refusal's message and focus, or "" and 0 when the check let the values through.
template <typename Values> Refusal RefusalOf(const Checked<Values>& checked) {
    // Asking for a pointer gives null when the variant holds the values, where std::get would
    // throw. The empty refusal returned then equals the {} that the tables use for an accepted
    // row.
    const auto* refusal = std::get_if<Refusal>(&checked);
    return refusal ? *refusal : Refusal{};
}

// Only a dot after the last separator counts: in C:\old.dll\readme the dot belongs to the folder,
// so there is no extension. The dot is part of the result, which makes "lib." give "." and not an
// empty text. Upper and lower case are handed back as typed, so a caller that compares extensions
// has to ignore case itself.
TEST(CommandDialogChecks, FileExtensionIsTheFilePartFromItsLastDot) {
    const struct {
        std::string_view path;
        std::string_view extension;
    } cases[] = {
        {"user32.dll", ".dll"},
        {R"(C:\Windows\System32\USER32.DLL)", ".DLL"},
        {"C:/libs/a.b.Dll", ".Dll"},
        {"C:lib.dll", ".dll"},
        {R"(C:\old.dll\readme)", ""},
        {"lib.dll.bak", ".bak"},
        {"lib.", "."},
        {R"(C:\libs\.dll)", ".dll"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExtension(c.path), c.extension);
    }
}

// The extension decides whether the file is taken as a DLL, in any mix of upper and lower case.
// The function name loses the white space around it but keeps its case, since names exported from
// a DLL are case-sensitive. A name of blanks only is refused like an empty one.
TEST(CommandDialogChecks, CallADll) {
    const struct {
        std::string_view file;
        std::string_view function;
        Refusal refusal;
        DllCall handedBack;
    } cases[] = {
        {R"(C:\Libs\Tools.dll)", "Run", {}, {R"(C:\Libs\Tools.dll)", "Run"}},
        {"TOOLS.DLL", "  \tMixedCase  ", {}, {"TOOLS.DLL", "MixedCase"}},
        {"tools.Dll", "Run", {}, {"tools.Dll", "Run"}},
        {"tools.exe",
         "Run",
         {"'tools.exe' is not a DLL.  Please enter a DLL filename.", IDC_FILE_NAME},
         {}},
        {R"(C:\a.dll\tools)",
         "Run",
         {R"('C:\a.dll\tools' is not a DLL.  Please enter a DLL filename.)", IDC_FILE_NAME},
         {}},
        {"", "Run", {"'' is not a DLL.  Please enter a DLL filename.", IDC_FILE_NAME}, {}},
        // The library is looked at first.
        {"tools", "", {"'tools' is not a DLL.  Please enter a DLL filename.", IDC_FILE_NAME}, {}},
        {"tools.dll", "   ", {"Please provide a function name", IDC_DLL_FUNCTION}, {}},
        {"tools.dll", "", {"Please provide a function name", IDC_DLL_FUNCTION}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + std::string(c.function));
        const Checked<DllCall> checked = CheckDllCall(c.file, c.function);
        EXPECT_EQ(RefusalOf(checked), c.refusal);
        // Only an accepted row holds values; std::get would throw on a refusal.
        if (c.refusal.message.empty()) {
            EXPECT_EQ(std::get<DllCall>(checked), c.handedBack);
        }
    }
}

// Each command is checked twice: against its exact text, and by parsing it the way a started
// program would. The second check is the one that matters to the user, so a change to the quoting
// has to keep both directions in step.
TEST(CommandDialogChecks, RestartCommandRunsTheChosenMacroFromItsFile) {
    const struct {
        std::string_view trigger;
        std::string_view file;
        std::string_view command;
    } cases[] = {
        {"Ctrl + Alt + F5", R"(C:\My Macros\Daily.tsy)",
         R"(-r"Ctrl + Alt + F5" "C:\My Macros\Daily.tsy")"},
        {"Shift + F1", "m.tsy", R"(-r"Shift + F1" "m.tsy")"},
        // A trailing backslash would otherwise escape the closing quotation mark.
        {R"(Ctrl + \)", R"(C:\m.tsy)", R"(-r"Ctrl + \\" "C:\m.tsy")"},
        {R"(a\b\\)", R"(C:\m.tsy)", R"(-r"a\b\\\\" "C:\m.tsy")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        const Checked<std::string> checked = RestartCommand(c.trigger, c.file);
        // This has to stop the test, because std::get on the next line throws when the check
        // refused.
        ASSERT_EQ(RefusalOf(checked), Refusal{});
        const std::string& command = std::get<std::string>(checked);
        EXPECT_EQ(command, c.command);
        // The program started with these arguments plays that macro of that file.
        const StartRequest start = ParseStartRequest(
            SplitCommandLine(R"("C:\Program Files\Tessaly\tessaly.exe" )" + command));
        EXPECT_EQ(start.runTrigger, std::string(c.trigger));
        EXPECT_EQ(start.fileName, std::string(c.file));
    }
}

// A refusal names what stands in the way and ends with the remedy that fits: another macro when
// the trigger is at fault, another file name when the file is. Nothing is escaped or dropped to
// make such a command fit. The focus goes to the button that chooses the macro even when the file
// is the cause.
TEST(CommandDialogChecks, RestartCommandRefusesWhatCannotRun) {
    const std::string chooseAnother =
        ", which cannot be passed to the program after a restart.  Please choose another macro.";
    const std::string renameFile = ", which cannot be passed to the program after a restart.  "
                                   "Please save your macros under another name first.";
    // An unsaved collection has no file name, so a restarted program would have nothing to read
    // the macro from.
    const std::string unsaved = "Please save your macros to a file first: the macro to run after "
                                "the restart is read from that file.";
    const struct {
        std::string_view trigger;
        std::string_view file;
        std::string message;
    } cases[] = {
        {"Ctrl + F5", "", unsaved},
        {"say \"hi\"", R"(C:\m.tsy)",
         "The trigger of this macro holds a quotation mark" + chooseAnother},
        {":-)", R"(C:\m.tsy)", "The trigger of this macro holds a closing bracket" + chooseAnother},
        {"<<go", R"(C:\m.tsy)", "The trigger of this macro holds an angle bracket" + chooseAnother},
        {"", R"(C:\m.tsy)",
         "This macro has no trigger, so it cannot be run after a restart.  Please choose another "
         "macro."},
        {"Ctrl + F5", R"(C:\Macros (old)\m.tsy)",
         "The name of your macro file holds a closing bracket" + renameFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " / " + std::string(c.file));
        EXPECT_EQ(RefusalOf(RestartCommand(c.trigger, c.file)),
                  (Refusal{c.message, IDC_CHOOSE_MACRO}));
    }
}

// The file is looked at before a macro is picked from it.
TEST(CommandDialogChecks, RestartFile) {
    // No value means that the file may be used. The refusals below are those of the finished
    // command, given before the user has spent time on picking a macro.
    EXPECT_EQ(CheckRestartFile(R"(C:\My Macros\Daily.tsy)", true), std::nullopt);
    EXPECT_EQ(CheckRestartFile("", true),
              (Refusal{"Please save your macros to a file first: the macro to run after the "
                       "restart is read from that file.",
                       IDC_CHOOSE_MACRO}));
    // With false as the second argument, the refusal speaks of letters that a macro cannot hold,
    // although the name is not empty.
    EXPECT_EQ(CheckRestartFile(R"(C:\Macros\?????.tsy)", false),
              (Refusal{"The name of your macro file holds letters that a macro cannot hold, which "
                       "cannot be passed to the program after a restart.  Please save your macros "
                       "under another name first.",
                       IDC_CHOOSE_MACRO}));
}

// Only the first line is refused: a macro is wanted and no command has been made for it. Without
// that wish an empty command is fine, because a plain reboot needs none.
TEST(CommandDialogChecks, RebootNeedsTheMacroItWasToldToRun) {
    const Refusal noMacro{"You have elected to run a macro when the computer restarts.  Please "
                          "choose that macro.",
                          IDC_CHOOSE_MACRO};
    EXPECT_EQ(CheckReboot(true, ""), noMacro);
    EXPECT_EQ(CheckReboot(true, R"(-r"F5" "m.tsy")"), std::nullopt);
    EXPECT_EQ(CheckReboot(false, ""), std::nullopt);
}

// The source is looked at before the target, so a rename with both fields empty asks for the
// source. Each action has its own wording, and the focus goes to the field that is empty. An
// action of 0, with nothing chosen, passes with empty fields and comes back as it was.
TEST(CommandDialogChecks, FileOperations) {
    const struct {
        FileOperation typed;
        Refusal refusal;
        FileOperation handedBack;
    } cases[] = {
        {{IDC_FILE_COPY, "a.txt", "b.txt"}, {}, {IDC_FILE_COPY, "a.txt", "b.txt"}},
        {{IDC_FILE_COPY, "", "b.txt"}, {"Please provide a file to copy", IDC_SOURCE}, {}},
        {{IDC_FILE_COPY, "a.txt", ""}, {"Please provide a filename to copy to", IDC_TARGET}, {}},
        {{IDC_FILE_RENAME, "a.txt", "b.txt"}, {}, {IDC_FILE_RENAME, "a.txt", "b.txt"}},
        {{IDC_FILE_RENAME, "", ""}, {"Please provide a file to rename", IDC_SOURCE}, {}},
        {{IDC_FILE_RENAME, "a.txt", ""}, {"Please provide the new filename", IDC_TARGET}, {}},
        // Deleting names one file: a target left in the field is dropped.
        {{IDC_FILE_DELETE, "a.txt", "b.txt"}, {}, {IDC_FILE_DELETE, "a.txt", ""}},
        {{IDC_FILE_DELETE, "", "b.txt"}, {"Please provide a file to delete", IDC_SOURCE}, {}},
        {{0, "", ""}, {}, {0, "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed.action) + " " + c.typed.source + " -> " +
                     c.typed.target);
        const Checked<FileOperation> checked = CheckFileOperation(c.typed);
        EXPECT_EQ(RefusalOf(checked), c.refusal);
        // The rows that are refused leave the last column empty, so there is nothing to compare
        // for them.
        if (c.refusal.message.empty()) {
            EXPECT_EQ(std::get<FileOperation>(checked), c.handedBack);
        }
    }
}

// The fields are looked at from top to bottom: address, sender, subject, text. The two addresses
// lose the white space around them, while the subject and the text keep theirs, as " Hi " in the
// first row shows. White space alone still counts as nothing typed in each of the four fields.
TEST(CommandDialogChecks, EmailEvents) {
    constexpr int kSend = IDC_EMAIL_SEND;
    constexpr int kProgram = IDC_EMAIL_START_PROGRAM;
    // Both ways of sending need an address, so they share this refusal.
    const Refusal noTo{"Please provide an email address to send this email to.", IDC_EMAIL_TO};
    const struct {
        EmailEvent typed;
        Refusal refusal;
        EmailEvent handedBack;
    } cases[] = {
        {{kSend, " a@b.com ", "\tme@c.org", " Hi ", "Line 1\r\nLine 2\r\n"},
         {},
         {kSend, "a@b.com", "me@c.org", " Hi ", "Line 1\r\nLine 2\r\n"}},
        {{kSend, "   ", "me@c.org", "Hi", "Text"}, noTo, {}},
        {{kSend, "a@b.com", "", "", ""},
         {"Please provide a return to (From) email address.", IDC_EMAIL_FROM},
         {}},
        {{kSend, "a@b.com", "me@c.org", " ", "Text"},
         {"Please provide a subject.", IDC_EMAIL_SUBJECT},
         {}},
        {{kSend, "a@b.com", "me@c.org", "Hi", "\r\n\r\n  "},
         {"You did not type your email yet.", IDC_EMAIL_BODY},
         {}},
        // The mail program is given the address only; the other texts may be anything.
        {{kProgram, " a@b.com", "", "", ""}, {}, {kProgram, "a@b.com", "", "", ""}},
        {{kProgram, "a@b.com", " x ", "s", "b"}, {}, {kProgram, "a@b.com", "x", "s", "b"}},
        {{kProgram, " \t ", "me@c.org", "Hi", "Text"}, noTo, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed.mode) + " [" + c.typed.to + "] [" + c.typed.from +
                     "] [" + c.typed.subject + "] [" + c.typed.body + "]");
        const Checked<EmailEvent> checked = CheckEmailEvent(c.typed);
        EXPECT_EQ(RefusalOf(checked), c.refusal);
        if (c.refusal.message.empty()) {
            EXPECT_EQ(std::get<EmailEvent>(checked), c.handedBack);
        }
    }
}

// This is a yes or no answer and not a refusal, and it carries no message or focus. A server name
// of blanks counts as missing, like an empty one.
TEST(CommandDialogChecks, EmailServerNote) {
    EXPECT_TRUE(LacksEmailServer(""));
    EXPECT_TRUE(LacksEmailServer("  "));
    EXPECT_FALSE(LacksEmailServer("mail.example.com"));
}

} // namespace
} // namespace tessaly
