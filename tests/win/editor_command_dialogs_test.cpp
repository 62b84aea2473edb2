// The editor's command dialogs (Call a DLL, Pick a Macro, Reboot, Copy/Rename/Delete a File,
// Email) from their real templates: hidden copies for what they show and enable, modal ones
// answered from inside their loops for what they refuse and hand back.
#include "../support/dialog_controls.h"
#include "../support/list_view_texts.h"
#include "../support/modal_script.h"
#include "editor/CallDllDlgWin32.h"
#include "editor/EmailEventDlgWin32.h"
#include "editor/FileOpDlgWin32.h"
#include "editor/PickMacroDlgWin32.h"
#include "editor/RebootDlgWin32.h"
#include "resources/resource.h"
#include "ui/ListViewWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tessaly {
namespace {

using test::CellText;
using test::Checked;
using test::Click;
using test::Enabled;
using test::HeaderText;
using test::ItemText;
using test::MessageBoxText;
using test::ModalScript;
using test::Press;
using test::TextWidth;

// OK as the mouse presses it: the button takes the focus first, so a refusal that moves the
// focus to a field is seen doing so.
void PressOk(HWND dialog) {
    ::SetFocus(::GetDlgItem(dialog, IDOK));
    Press(dialog, IDOK);
}

// A message box as the user sees it: its text and which icon it carries.
struct Box {
    std::string text;
    std::string icon;
    bool operator==(const Box&) const = default;
};

void PrintTo(const Box& box, std::ostream* out) {
    *out << "[" << box.icon << "] " << box.text;
}

BOOL CALLBACK FindIcon(HWND child, LPARAM out) {
    const auto icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
    if ((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && icon != nullptr) {
        *reinterpret_cast<HICON*>(out) = icon;
        return FALSE;
    }
    return TRUE;
}

Box ReadBox(HWND box) {
    HICON icon = nullptr;
    ::EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&icon));
    std::string kind = "none";
    if (icon == ::LoadIconA(nullptr, IDI_ERROR)) {
        kind = "error";
    } else if (icon == ::LoadIconA(nullptr, IDI_INFORMATION)) {
        kind = "information";
    } else if (icon != nullptr) {
        kind = "other";
    }
    return {MessageBoxText(box), kind};
}

Box Error(std::string text) {
    return {std::move(text), "error"};
}

// Records a box and closes it.
auto Answer(std::vector<Box>& boxes) {
    return [&boxes](HWND box) {
        boxes.push_back(ReadBox(box));
        Press(box, IDOK);
    };
}

class CommandDialogs : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&controls);
    }
};

// ---- Call a DLL -----------------------------------------------------------------------------

// A library without the ".dll" extension and a function of blanks are refused, each with the
// focus put back in its field; then the name is handed back as typed and the function trimmed.
TEST_F(CommandDialogs, CallADllRefusesUntilALibraryAndAFunctionAreNamed) {
    std::vector<Box> boxes;
    std::vector<std::string> startTexts;
    bool fileFocused = false;
    bool functionFocused = false;
    ModalScript script;
    script
        .Then(
            "Call a DLL",
            [&](HWND dialog) {
                startTexts = {ItemText(dialog, IDC_FILE_NAME), ItemText(dialog, IDC_DLL_FUNCTION)};
                ::SetDlgItemTextA(dialog, IDC_FILE_NAME, R"(C:\Tools\tools.exe)");
                ::SetDlgItemTextA(dialog, IDC_DLL_FUNCTION, "Run");
                PressOk(dialog);
            })
        .Then("Tessaly", Answer(boxes))
        .Then("Call a DLL",
              [&](HWND dialog) {
                  fileFocused = ::GetFocus() == ::GetDlgItem(dialog, IDC_FILE_NAME);
                  ::SetDlgItemTextA(dialog, IDC_FILE_NAME, R"(C:\Tools\TOOLS.Dll)");
                  ::SetDlgItemTextA(dialog, IDC_DLL_FUNCTION, "   ");
                  PressOk(dialog);
              })
        .Then("Tessaly", Answer(boxes))
        .Then("Call a DLL", [&](HWND dialog) {
            functionFocused = ::GetFocus() == ::GetDlgItem(dialog, IDC_DLL_FUNCTION);
            ::SetDlgItemTextA(dialog, IDC_DLL_FUNCTION, "  RunTool ");
            PressOk(dialog);
        });

    CCallDllDlg dialog;
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(startTexts, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(boxes,
              (std::vector<Box>{
                  Error(R"('C:\Tools\tools.exe' is not a DLL.  Please enter a DLL filename.)"),
                  Error("Please provide a function name")}));
    EXPECT_TRUE(fileFocused);
    EXPECT_TRUE(functionFocused);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.dllFile, R"(C:\Tools\TOOLS.Dll)");
    EXPECT_EQ(dialog.functionName, "RunTool");
}

// ---- Pick a Macro ---------------------------------------------------------------------------

const std::vector<PickMacroRow> kMacros = {
    {"Ctrl + F5", "Morning mail"},
    {"Ctrl + Alt + Shift + F12", "Type the weekly report header"},
    {"say \"hi\"", "Greeting"},
};

// One line per macro, in order, with nothing chosen; each column shows its header and its
// longest text whole, and a click chooses the whole line.
TEST_F(CommandDialogs, PickAMacroListsTheMacros) {
    CPickMacroDlg dialog;
    dialog.rows = kMacros;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND list = dialog.Item(IDC_PICK_LIST);
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_FULLROWSELECT);
    EXPECT_EQ(::GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    ASSERT_EQ(ListView_GetItemCount(list), static_cast<int>(kMacros.size()));
    EXPECT_EQ(SelectedLine(list), std::nullopt);
    const std::string headers[] = {"Trigger", "Description"};
    for (int column = 0; column < 2; ++column) {
        SCOPED_TRACE(headers[column]);
        EXPECT_EQ(HeaderText(list, column), headers[column]);
        int widest = TextWidth(list, headers[column]);
        for (int line = 0; line < static_cast<int>(kMacros.size()); ++line) {
            const PickMacroRow& row = kMacros[static_cast<size_t>(line)];
            const std::string& text = column == 0 ? row.trigger : row.description;
            EXPECT_EQ(CellText(list, line, column), text);
            widest = std::max(widest, TextWidth(list, text));
        }
        EXPECT_GT(ListView_GetColumnWidth(list, column), widest);
    }
    dialog.End(IDCANCEL);
}

// OK with no line chosen leaves the dialog waiting; then OK, or a double-click on a line, hands
// back that line's texts.
TEST_F(CommandDialogs, PickAMacroHandsBackTheChosenLine) {
    const struct {
        size_t line;
        bool doubleClick;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ModalScript script;
        script.Then("Pick a Macro", [](HWND dialog) { PressOk(dialog); })
            .Then("Pick a Macro", [&](HWND dialog) {
                const HWND list = ::GetDlgItem(dialog, IDC_PICK_LIST);
                SelectLine(list, c.line);
                if (!c.doubleClick) {
                    PressOk(dialog);
                    return;
                }
                RECT cell{};
                ListView_GetItemRect(list, static_cast<int>(c.line), &cell, LVIR_LABEL);
                ::SendMessageW(
                    list, WM_LBUTTONDBLCLK, MK_LBUTTON,
                    MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
                // Had the double-click not closed the dialog, this would, and say so.
                Press(dialog, IDCANCEL);
            });
        CPickMacroDlg dialog;
        dialog.rows = kMacros;
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.trigger, kMacros[c.line].trigger);
        EXPECT_EQ(dialog.description, kMacros[c.line].description);
    }
}

// ---- Reboot ---------------------------------------------------------------------------------

constexpr char kMacroFile[] = R"(C:\My Macros\Daily.tsy)";
constexpr char kChosenCommand[] = R"(-r"Ctrl + F5" "C:\My Macros\Daily.tsy")";

// Chooses a line in the "Pick a Macro" the Reboot dialog opens.
auto PickLine(size_t line) {
    return [line](HWND pick) {
        SelectLine(::GetDlgItem(pick, IDC_PICK_LIST), line);
        Press(pick, IDOK);
    };
}

// OK waits for an action, and "&Choose a Macro" for the box; clearing the box drops the chosen
// macro again.
TEST_F(CommandDialogs, RebootEnablesWhatTheChoicesAllow) {
    CRebootDlg dialog;
    dialog.rows = kMacros;
    dialog.macroFileName = kMacroFile;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND window = dialog.Handle();
    for (const int action : {IDC_LOGOFF, IDC_SHUTDOWN, IDC_RESTART}) {
        EXPECT_FALSE(Checked(window, action)) << action;
    }
    EXPECT_FALSE(Checked(window, IDC_RUN_AFTER_RESTART));
    EXPECT_FALSE(Enabled(window, IDOK));
    EXPECT_FALSE(Enabled(window, IDC_CHOOSE_MACRO));
    EXPECT_EQ(ItemText(window, IDC_RESTART_COMMAND), "");
    // Enter gives OK even while the button is disabled.
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(::IsWindow(window));

    Click(window, IDC_SHUTDOWN);
    EXPECT_TRUE(Enabled(window, IDOK));
    EXPECT_FALSE(Enabled(window, IDC_CHOOSE_MACRO));
    Click(window, IDC_RUN_AFTER_RESTART);
    EXPECT_TRUE(Enabled(window, IDC_CHOOSE_MACRO));
    ::SetDlgItemTextA(window, IDC_RESTART_COMMAND, kChosenCommand);
    Click(window, IDC_RUN_AFTER_RESTART);
    EXPECT_FALSE(Enabled(window, IDC_CHOOSE_MACRO));
    EXPECT_EQ(ItemText(window, IDC_RESTART_COMMAND), "");
    dialog.End(IDCANCEL);
}

// With the box ticked OK asks for the macro; the macro chosen in "Pick a Macro" becomes the
// command that runs it from the collection's file. A macro whose trigger holds a quotation mark
// cannot be passed so: it is refused and the earlier choice stays.
TEST_F(CommandDialogs, RebootRunsTheChosenMacroAfterTheRestart) {
    std::vector<Box> boxes;
    std::vector<std::string> commands;
    ModalScript script;
    script
        .Then("Reboot",
              [&](HWND dialog) {
                  Click(dialog, IDC_RESTART);
                  Click(dialog, IDC_RUN_AFTER_RESTART);
                  PressOk(dialog);
              })
        .Then("Tessaly", Answer(boxes))
        .Then("Reboot", [&](HWND dialog) { Press(dialog, IDC_CHOOSE_MACRO); })
        .Then("Pick a Macro", PickLine(0))
        .Then("Reboot",
              [&](HWND dialog) {
                  commands.push_back(ItemText(dialog, IDC_RESTART_COMMAND));
                  Press(dialog, IDC_CHOOSE_MACRO);
              })
        .Then("Pick a Macro", PickLine(2))
        .Then("Tessaly", Answer(boxes))
        .Then("Reboot", [&](HWND dialog) {
            commands.push_back(ItemText(dialog, IDC_RESTART_COMMAND));
            PressOk(dialog);
        });

    CRebootDlg dialog;
    dialog.rows = kMacros;
    dialog.macroFileName = kMacroFile;
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(boxes, (std::vector<Box>{
                         Error("You have elected to run a macro when the computer restarts.  "
                               "Please choose that macro."),
                         Error("The trigger of this macro holds a quotation mark, which cannot "
                               "be passed to the program after a restart.  Please choose another "
                               "macro.")}));
    EXPECT_EQ(commands, (std::vector<std::string>{kChosenCommand, kChosenCommand}));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.action, IDC_RESTART);
    EXPECT_EQ(dialog.restartCommand, kChosenCommand);
}

// Without the box the action alone is handed back, even after a macro was chosen and the box
// cleared.
TEST_F(CommandDialogs, RebootWithoutAMacroHandsBackTheActionAlone) {
    ModalScript script;
    script
        .Then("Reboot",
              [&](HWND dialog) {
                  Click(dialog, IDC_LOGOFF);
                  Click(dialog, IDC_RUN_AFTER_RESTART);
                  Press(dialog, IDC_CHOOSE_MACRO);
              })
        .Then("Pick a Macro", PickLine(1))
        .Then("Reboot", [&](HWND dialog) {
            Click(dialog, IDC_RUN_AFTER_RESTART);
            PressOk(dialog);
        });
    CRebootDlg dialog;
    dialog.rows = kMacros;
    dialog.macroFileName = kMacroFile;
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.action, IDC_LOGOFF);
    EXPECT_EQ(dialog.restartCommand, "");
}

// A collection never saved, or saved under a name the macro's text cannot hold, has no file the
// restarted program could read: no macro is offered and the command stays as it was.
TEST_F(CommandDialogs, RebootOffersNoMacroWithoutAFileToRunItFrom) {
    const struct {
        const char* fileName; // UTF-8
        const char* message;
    } cases[] = {
        {"", "Please save your macros to a file first: the macro to run after the restart is read "
             "from that file."},
        {"C:\\\xE5\xAE\x8F\\m.tsy",
         "The name of your macro file holds letters that a macro cannot hold, which cannot be "
         "passed to the program after a restart.  Please save your macros under another name "
         "first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<Box> boxes;
        std::string command;
        ModalScript script;
        script
            .Then("Reboot",
                  [&](HWND dialog) {
                      Click(dialog, IDC_SHUTDOWN);
                      Click(dialog, IDC_RUN_AFTER_RESTART);
                      Press(dialog, IDC_CHOOSE_MACRO);
                  })
            .Then("Tessaly", Answer(boxes))
            .Then("Reboot", [&](HWND dialog) {
                command = ItemText(dialog, IDC_RESTART_COMMAND);
                Press(dialog, IDCANCEL);
            });
        CRebootDlg dialog;
        dialog.rows = kMacros;
        dialog.macroFileName = c.fileName;
        script.Run([&] { dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(boxes, std::vector<Box>{Error(c.message)});
        EXPECT_EQ(command, "");
    }
}

// ---- Copy, Rename, or Delete a File ---------------------------------------------------------

constexpr char kFileOpCaption[] = "Copy, Rename, or Delete a File";
constexpr int kFileControls[] = {IDC_SOURCE_LABEL, IDC_SOURCE, IDC_BROWSE,
                                 IDC_TARGET_LABEL, IDC_TARGET, IDC_BROWSE_TARGET};

// Nothing can be named before an action is chosen; each action then asks for the files it
// needs. Renaming types the new name, so only copying browses for a target, and the target's
// label keeps its copying text.
TEST_F(CommandDialogs, FileOperationAsksForTheFilesOfTheChosenAction) {
    const struct {
        int action;
        const char* sourceLabel;
        bool enabled[std::size(kFileControls)];
    } cases[] = {
        {IDC_FILE_DELETE,
         "What file would you like to delete?",
         {true, true, true, false, false, false}},
        {IDC_FILE_COPY, "What file would you like to copy?", {true, true, true, true, true, true}},
        {IDC_FILE_RENAME,
         "What file would you like to rename?",
         {true, true, true, true, true, false}},
    };
    CFileOpDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND window = dialog.Handle();
    for (const int action : {IDC_FILE_COPY, IDC_FILE_RENAME, IDC_FILE_DELETE}) {
        EXPECT_FALSE(Checked(window, action)) << action;
    }
    for (const int control : kFileControls) {
        EXPECT_FALSE(Enabled(window, control)) << control;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceLabel);
        Click(window, c.action);
        EXPECT_EQ(ItemText(window, IDC_SOURCE_LABEL), c.sourceLabel);
        EXPECT_EQ(ItemText(window, IDC_TARGET_LABEL), "Where are you copying it to?");
        for (size_t i = 0; i < std::size(kFileControls); ++i) {
            EXPECT_EQ(Enabled(window, kFileControls[i]), c.enabled[i]) << kFileControls[i];
        }
    }
    dialog.End(IDCANCEL);
}

struct TypedFiles {
    int action;
    const char* source;
    const char* target;
};

// Chooses the action and types the files into the fields it enables.
void TypeFiles(HWND dialog, const TypedFiles& typed) {
    if (typed.action != 0) {
        Click(dialog, typed.action);
    }
    ::SetDlgItemTextA(dialog, IDC_SOURCE, typed.source);
    ::SetDlgItemTextA(dialog, IDC_TARGET, typed.target);
}

// A missing file is refused and its field gets the focus.
TEST_F(CommandDialogs, FileOperationRefusesAMissingFile) {
    const struct {
        TypedFiles typed;
        const char* message;
        int focus;
    } cases[] = {
        {{IDC_FILE_COPY, "", R"(C:\b.txt)"}, "Please provide a file to copy", IDC_SOURCE},
        {{IDC_FILE_COPY, R"(C:\a.txt)", ""}, "Please provide a filename to copy to", IDC_TARGET},
        {{IDC_FILE_RENAME, "", ""}, "Please provide a file to rename", IDC_SOURCE},
        {{IDC_FILE_RENAME, R"(C:\a.txt)", ""}, "Please provide the new filename", IDC_TARGET},
        {{IDC_FILE_DELETE, "", ""}, "Please provide a file to delete", IDC_SOURCE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<Box> boxes;
        bool focused = false;
        ModalScript script;
        script
            .Then(kFileOpCaption,
                  [&](HWND dialog) {
                      TypeFiles(dialog, c.typed);
                      PressOk(dialog);
                  })
            .Then("Tessaly", Answer(boxes))
            .Then(kFileOpCaption, [&](HWND dialog) {
                focused = ::GetFocus() == ::GetDlgItem(dialog, c.focus);
                Press(dialog, IDCANCEL);
            });
        CFileOpDlg dialog;
        script.Run([&] { dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(boxes, std::vector<Box>{Error(c.message)});
        EXPECT_TRUE(focused);
    }
}

// Deleting drops a target typed for another action; with no action OK closes on nothing.
TEST_F(CommandDialogs, FileOperationHandsBackTheActionAndItsFiles) {
    const struct {
        std::vector<TypedFiles> typed; // in turn, as the user changes their mind
        int action;
        const char* source;
        const char* target;
    } cases[] = {
        {{{IDC_FILE_COPY, R"(C:\a.txt)", R"(D:\b.txt)"}},
         IDC_FILE_COPY,
         R"(C:\a.txt)",
         R"(D:\b.txt)"},
        {{{IDC_FILE_RENAME, R"(C:\a.txt)", "b.txt"}}, IDC_FILE_RENAME, R"(C:\a.txt)", "b.txt"},
        {{{IDC_FILE_COPY, R"(C:\a.txt)", R"(D:\b.txt)"},
          {IDC_FILE_DELETE, R"(C:\c.txt)", R"(D:\b.txt)"}},
         IDC_FILE_DELETE,
         R"(C:\c.txt)",
         ""},
        {{}, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ModalScript script;
        script.Then(kFileOpCaption, [&](HWND dialog) {
            for (const TypedFiles& typed : c.typed) {
                TypeFiles(dialog, typed);
            }
            PressOk(dialog);
        });
        CFileOpDlg dialog;
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.action, c.action);
        EXPECT_EQ(dialog.source, c.source);
        EXPECT_EQ(dialog.target, c.target);
    }
}

// ---- Email ----------------------------------------------------------------------------------

constexpr int kSendingOnly[] = {IDC_EMAIL_FROM_LABEL, IDC_EMAIL_FROM, IDC_EMAIL_SUBJECT_LABEL,
                                IDC_EMAIL_SUBJECT, IDC_EMAIL_BODY};

// Sending is chosen at first; starting the mail program needs the address alone, so the other
// fields are disabled for it.
TEST_F(CommandDialogs, EmailEnablesTheFieldsOfTheChosenWay) {
    CEmailEventDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND window = dialog.Handle();
    const auto expectMode = [window](int mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Checked(window, IDC_EMAIL_SEND), mode == IDC_EMAIL_SEND);
        EXPECT_EQ(Checked(window, IDC_EMAIL_START_PROGRAM), mode == IDC_EMAIL_START_PROGRAM);
        EXPECT_TRUE(Enabled(window, IDC_EMAIL_TO_LABEL));
        EXPECT_TRUE(Enabled(window, IDC_EMAIL_TO));
        for (const int control : kSendingOnly) {
            EXPECT_EQ(Enabled(window, control), mode == IDC_EMAIL_SEND) << control;
        }
    };
    expectMode(IDC_EMAIL_SEND);
    for (const int mode : {IDC_EMAIL_START_PROGRAM, IDC_EMAIL_SEND}) {
        Click(window, mode);
        expectMode(mode);
    }
    EXPECT_TRUE(::GetWindowLongPtrW(dialog.Item(IDC_EMAIL_BODY), GWL_STYLE) & ES_WANTRETURN);
    dialog.End(IDCANCEL);
}

struct TypedEmail {
    int mode;
    const char* to;
    const char* from;
    const char* subject;
    const char* body;
};

void TypeEmail(HWND dialog, const TypedEmail& typed) {
    Click(dialog, typed.mode);
    ::SetDlgItemTextA(dialog, IDC_EMAIL_TO, typed.to);
    ::SetDlgItemTextA(dialog, IDC_EMAIL_FROM, typed.from);
    ::SetDlgItemTextA(dialog, IDC_EMAIL_SUBJECT, typed.subject);
    ::SetDlgItemTextA(dialog, IDC_EMAIL_BODY, typed.body);
}

// The first empty text the way needs is refused, blanks counting as empty, with its field
// focused.
TEST_F(CommandDialogs, EmailRefusesAnEmptyText) {
    const struct {
        TypedEmail typed;
        const char* message;
        int focus;
    } cases[] = {
        {{IDC_EMAIL_SEND, "  ", "", "", ""},
         "Please provide an email address to send this email to.",
         IDC_EMAIL_TO},
        {{IDC_EMAIL_SEND, "a@b.com", "\t", "Hi", "Text"},
         "Please provide a return to (From) email address.",
         IDC_EMAIL_FROM},
        {{IDC_EMAIL_SEND, "a@b.com", "me@c.org", "", "Text"},
         "Please provide a subject.",
         IDC_EMAIL_SUBJECT},
        {{IDC_EMAIL_SEND, "a@b.com", "me@c.org", "Hi", "\r\n \r\n"},
         "You did not type your email yet.",
         IDC_EMAIL_BODY},
        {{IDC_EMAIL_START_PROGRAM, " ", "me@c.org", "Hi", "Text"},
         "Please provide an email address to send this email to.",
         IDC_EMAIL_TO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<Box> boxes;
        bool focused = false;
        ModalScript script;
        script
            .Then("Email",
                  [&](HWND dialog) {
                      TypeEmail(dialog, c.typed);
                      PressOk(dialog);
                  })
            .Then("Tessaly", Answer(boxes))
            .Then("Email", [&](HWND dialog) {
                focused = ::GetFocus() == ::GetDlgItem(dialog, c.focus);
                Press(dialog, IDCANCEL);
            });
        CEmailEventDlg dialog;
        dialog.emailServer = "mail.example.com";
        script.Run([&] { dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(boxes, std::vector<Box>{Error(c.message)});
        EXPECT_TRUE(focused);
    }
}

// The addresses come back without the blanks around them, subject and body as typed; without a
// mail server the user is told first that nothing will be sent yet.
TEST_F(CommandDialogs, EmailHandsBackTheMessage) {
    const Box serverNote{"Please note that you have not specified an email server yet.  Click on "
                         "File..Preferences..Program to do this.  Your emails will not be sent "
                         "until you do this.",
                         "information"};
    const struct {
        const char* server;
        TypedEmail typed;
        TypedEmail handedBack;
    } cases[] = {
        {"mail.example.com",
         {IDC_EMAIL_SEND, " a@b.com ", "me@c.org\t", " Hi ", "Line 1\r\nLine 2\r\n"},
         {IDC_EMAIL_SEND, "a@b.com", "me@c.org", " Hi ", "Line 1\r\nLine 2\r\n"}},
        {"",
         {IDC_EMAIL_START_PROGRAM, "a@b.com ", "", "", ""},
         {IDC_EMAIL_START_PROGRAM, "a@b.com", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const bool noted = c.server[0] == '\0';
        std::vector<Box> boxes;
        ModalScript script;
        script.Then("Email", [&](HWND dialog) {
            TypeEmail(dialog, c.typed);
            PressOk(dialog);
        });
        if (noted) {
            script.Then("Tessaly", Answer(boxes));
        }
        CEmailEventDlg dialog;
        dialog.emailServer = c.server;
        INT_PTR result = 0;
        script.Run([&] { result = dialog.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(boxes, noted ? std::vector<Box>{serverNote} : std::vector<Box>{});
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.mode, c.handedBack.mode);
        EXPECT_EQ(dialog.to, c.handedBack.to);
        EXPECT_EQ(dialog.from, c.handedBack.from);
        EXPECT_EQ(dialog.subject, c.handedBack.subject);
        EXPECT_EQ(dialog.body, c.handedBack.body);
    }
}

} // namespace
} // namespace tessaly
