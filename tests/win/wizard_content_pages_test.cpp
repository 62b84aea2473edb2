// The wizard's program list, activate and menu pages from their real templates, each shown alone
// in a wizard sheet over a stand-in for the wizard, and "Select a program to run". The pages'
// answers to Next and Back are recorded instead of followed, so one showing can try several.
#include "../support/dialog_controls.h"
#include "../support/list_view_texts.h"
#include "../support/macro_rows.h"
#include "../support/modal_script.h"
#include "resources/resource.h"
#include "system/KeyNamesWin32.h"
#include "ui/SkinPropertySheetWin32.h"
#include "wizard/ActivatePageWin32.h"
#include "wizard/CmdListPageWin32.h"
#include "wizard/CreateMenuPageWin32.h"
#include "wizard/ProgramEntryDlgWin32.h"
#include "wizard/WizardContext.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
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
using test::KeystrokeRow;
using test::MenuRow;
using test::MessageBoxText;
using test::ModalScript;
using test::Press;
using test::PressSheet;
using test::ProgramRow;
using test::TextWidth;

// Back on every content page goes to the trigger value page the wizard names.
constexpr LRESULT kTriggerValuePage = IDD_HOTKEY_PAGE;

// The page under test is built over this object and reads the wizard's state through it. The
// public fields are the test's side: a test sets mode, type text, macros and `secureHidden` before
// the page is shown, and reads `testedMenus` afterwards. The two navigation methods return fixed
// values and open no page.
class FakeWizard : public WizardContext {
  public:
    int Mode() const override { return mode; }
    const std::string& TypeText() const override { return typeText; }
    void SetTypeText(std::string text) override { typeText = std::move(text); }
    LRESULT GoToContentPage() override { return 0; }
    LRESULT GoBackToTriggerValuePage() override { return kTriggerValuePage; }
    bool HasActivation() const override { return false; }
    // Returns the collection itself, so a macro a test appends while the page is open is there
    // when the page next asks.
    const MacroCollection& Macros() const override { return macros; }
    bool SecureHidden() const override { return secureHidden; }
    const KeyVocabulary& Vocabulary() const override { return vocabulary_; }
    // Keeps a copy of the menu as it was at the moment of the call, so later changes on the page
    // cannot alter what the test compares.
    void TestMenu(const CMacroMenu& menu) override { testedMenus.push_back(menu); }
    std::string MacroFileName() const override { return {}; }

    int mode = kWizardCreating;
    std::string typeText = "Program";
    MacroCollection macros;
    bool secureHidden = false;
    std::vector<CMacroMenu> testedMenus;

  private:
    Win32KeyNames names_;
    // Built from `names_`, which therefore has to stay declared above it: members are constructed
    // in the order of their declaration.
    KeyVocabulary vocabulary_{names_};
};

// A page whose answers to Next and Back are kept; the sheet is always told to stay.
template <typename Page> class Answering : public Page {
  public:
    using Page::Page;
    // One answer for each press of Next, in order. Here -1 means the page itself refused, and a
    // page id is where the wizard would have gone.
    std::vector<LRESULT> nextAnswers;
    std::vector<LRESULT> backAnswers;

  protected:
    // Runs the page's real handler, with its checks and message boxes, and keeps the result. The
    // sheet gets -1 in either case, which leaves the page in front, so a script can go on with the
    // same window after a successful Next.
    LRESULT OnWizardNext() override {
        nextAnswers.push_back(Page::OnWizardNext());
        return -1;
    }
    LRESULT OnWizardBack() override {
        backAnswers.push_back(Page::OnWizardBack());
        return -1;
    }
};

// The sheet's own buttons.
constexpr int kBackButton = 0x3023;
constexpr int kNextButton = 0x3024;
// A wizard sheet carries the caption of its current page.
constexpr char kProgramListSheet[] = "List programs to launch";
// Doubles as a window title: the test of a working activation asks the page to find the sheet by
// this caption.
constexpr char kActivateSheet[] = "Activate a program";
constexpr char kMenuSheet[] = "Create a menu";

// Checks whether Back and Next can be pressed. The sheet may still have a change of its buttons
// waiting in its queue, so the check belongs in a later script step than the action that caused
// the change.
void ExpectWizardButtons(HWND sheet, bool back, bool next) {
    EXPECT_EQ(Enabled(sheet, kBackButton), back);
    EXPECT_EQ(Enabled(sheet, kNextButton), next);
}

// What the sheet tells a page as it comes to the front.
void Activate(HWND page) {
    // The notification is sent, so the page has finished refreshing itself when the call returns
    // and can be checked on the next line.
    NMHDR header{::GetParent(page), 0, static_cast<UINT>(PSN_SETACTIVE)};
    ::SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

// Closes a message box with one of its buttons once its text is checked.
std::function<void(HWND)> Answer(std::string text, int button) {
    // The text is moved into the returned function because that function runs long after the
    // caller's string is gone. A wrong text is reported with EXPECT, so the button is still
    // pressed and the box does not stay open.
    return [text = std::move(text), button](HWND box) {
        EXPECT_EQ(MessageBoxText(box), text);
        Press(box, button);
    };
}

// Runs one page in a sheet of its own from opening to closing. The cancel step is added here,
// after the caller's steps, so a script has to end with the sheet in front and no box or dialog
// open over it. The page outlives the sheet, and the test can read its recorded answers
// afterwards.
void ShowSheet(CPropertyPage& page, const char* caption, ModalScript& script) {
    CSkinPropertySheet sheet(L"Macro Wizard", true);
    sheet.AddPage(page);
    script.Then(caption, [](HWND sheet) { PressSheet(sheet, PSBTN_CANCEL); });
    script.Run([&] { EXPECT_EQ(sheet.DoModal(nullptr), IDCANCEL); });
    // A sheet that closed before its steps were used up would otherwise look like a pass, as the
    // expectations inside the steps never ran.
    EXPECT_TRUE(script.Finished()) << "stopped after step " << script.StepsDone();
}

// GoogleTest makes a new fixture object for each test, so changes to `wizard_` do not reach the
// next one.
class ContentPages : public ::testing::Test {
  protected:
    // Registers the list view and up-down classes once, before any page is created. A dialog
    // template naming a window class that is not registered cannot be opened.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
        ::InitCommonControlsEx(&controls);
    }

    FakeWizard wizard_;
};

// ---- List programs to launch -------------------------------------------------------------

std::vector<std::string> Lines(HWND page) {
    // Reads the list box line by line, top to bottom, so the result can be compared with the order
    // of the page's entries. LB_GETTEXT is told no buffer size, so the 512 characters have to
    // exceed the longest line a test enters.
    const HWND list = ::GetDlgItem(page, IDC_PROGRAM_LIST);
    std::vector<std::string> lines;
    const auto count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line) {
        char text[512] = {};
        ::SendMessageA(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text));
        lines.emplace_back(text);
    }
    return lines;
}

// Sets the selection as a program does, which sends the page no selection notice. A line of -1
// removes the selection.
void SelectLine(HWND page, int line) {
    ::SendDlgItemMessageA(page, IDC_PROGRAM_LIST, LB_SETCURSEL, line, 0);
}

// Gives -1 when no line is selected, the value LB_GETCURSEL reports as LB_ERR.
int SelectedLine(HWND page) {
    return static_cast<int>(::SendDlgItemMessageA(page, IDC_PROGRAM_LIST, LB_GETCURSEL, 0, 0));
}

// Reduces entries to their program names, for checks where only the order matters.
std::vector<std::string> Programs(const std::vector<ProgramEntry>& entries) {
    std::vector<std::string> programs;
    for (const ProgramEntry& entry : entries) {
        programs.push_back(entry.program);
    }
    return programs;
}

// Fills "Select a program to run" and confirms it.
std::function<void(HWND)> EnterProgram(std::string program, std::string parameters, int show) {
    // Copies its arguments, since the dialog opens after the call that built this step has
    // returned. `show` is the position in the drop-down list, counted from 0; the program list
    // page stores one more than that, so position 2 ends up as 3 in the entry.
    return [=](HWND dialog) {
        ::SetDlgItemTextA(dialog, IDC_ENTRY_PROGRAM, program.c_str());
        ::SetDlgItemTextA(dialog, IDC_ENTRY_PARAMETERS, parameters.c_str());
        ::SendDlgItemMessageA(dialog, IDC_ENTRY_SHOW, CB_SETCURSEL, show, 0);
        Press(dialog, IDOK);
    };
}

// Adding, editing, moving and deleting keep the entry list in line order, and Next is offered
// exactly while there is a program to launch.
TEST_F(ContentPages, ProgramListFollowsEveryChange) {
    // The default mode is a new macro, so the entry given below has to be gone by the time the
    // page first shows.
    Answering<CCmdListPage> page(wizard_);
    // Entries of an earlier run are not part of a new macro.
    page.entries = {{"left-over.exe", "", 1}};
    HWND sheet = nullptr;
    ModalScript script;
    script
        .Then(kProgramListSheet,
              [&](HWND window) {
                  // Kept for the later steps, which press the sheet's buttons or check them
                  // without using their own window argument.
                  sheet = window;
                  EXPECT_TRUE(Lines(page.Handle()).empty());
                  EXPECT_TRUE(page.entries.empty());
                  ExpectWizardButtons(sheet, true, false);
                  Press(page.Handle(), IDC_ADD);
              })
        .Then("Select a program to run",
              [](HWND dialog) {
                  EXPECT_EQ(ItemText(dialog, IDC_ENTRY_PROGRAM), "");
                  EXPECT_EQ(ItemText(dialog, IDC_ENTRY_SHOW), "Show Normal");
                  // The spaces around the name test the trimming: the entry is later expected as
                  // "first.exe", while "-a" and show position 2 arrive as "-a" and 3.
                  EnterProgram("  first.exe  ", "-a", 2)(dialog);
              })
        .Then(kProgramListSheet,
              [&](HWND) {
                  ExpectWizardButtons(sheet, true, true);
                  Press(page.Handle(), IDC_ADD);
              })
        .Then("Select a program to run", EnterProgram("second.exe", "", 1))
        .Then(kProgramListSheet,
              [&](HWND) {
                  // The entries and the list box are checked separately because the page keeps the
                  // two side by side: a change that reached just one of them would launch
                  // something other than what the user sees.
                  EXPECT_EQ(page.entries, (std::vector<ProgramEntry>{{"first.exe", "-a", 3},
                                                                     {"second.exe", "", 2}}));
                  EXPECT_EQ(Lines(page.Handle()),
                            (std::vector<std::string>{"first.exe", "second.exe"}));
                  // The first line cannot go up nor the last one down.
                  SelectLine(page.Handle(), 0);
                  // Moving opens no dialog, so the click can be sent and its effect read on the
                  // next line. Buttons that open one go through Press, and the script continues in
                  // a later step.
                  Click(page.Handle(), IDC_MOVE_UP);
                  SelectLine(page.Handle(), 1);
                  Click(page.Handle(), IDC_MOVE_DOWN);
                  EXPECT_EQ(Programs(page.entries),
                            (std::vector<std::string>{"first.exe", "second.exe"}));
                  Click(page.Handle(), IDC_MOVE_UP);
                  EXPECT_EQ(Programs(page.entries),
                            (std::vector<std::string>{"second.exe", "first.exe"}));
                  EXPECT_EQ(SelectedLine(page.Handle()), 0);
                  Click(page.Handle(), IDC_MOVE_DOWN);
                  EXPECT_EQ(Programs(page.entries),
                            (std::vector<std::string>{"first.exe", "second.exe"}));
                  EXPECT_EQ(SelectedLine(page.Handle()), 1);
                  // A double click edits the line.
                  ::PostMessageW(page.Handle(), WM_COMMAND,
                                 MAKEWPARAM(IDC_PROGRAM_LIST, LBN_DBLCLK),
                                 reinterpret_cast<LPARAM>(page.Item(IDC_PROGRAM_LIST)));
              })
        .Then("Select a program to run",
              [](HWND dialog) {
                  // The dialog opens on the stored entry: its show value 2 selects position 1,
                  // "Show Minimized".
                  EXPECT_EQ(ItemText(dialog, IDC_ENTRY_PROGRAM), "second.exe");
                  EXPECT_EQ(ItemText(dialog, IDC_ENTRY_SHOW), "Show Minimized");
                  EnterProgram("third.exe", "-c", 0)(dialog);
              })
        .Then(kProgramListSheet,
              [&](HWND) {
                  // Editing replaces the entry in its place. The second line changes, the first
                  // stays, and position 0 is stored as 1.
                  EXPECT_EQ(page.entries, (std::vector<ProgramEntry>{{"first.exe", "-a", 3},
                                                                     {"third.exe", "-c", 1}}));
                  EXPECT_EQ(Lines(page.Handle()),
                            (std::vector<std::string>{"first.exe", "third.exe"}));
                  // The answer is recorded and the sheet stays, so the next step waits for the
                  // same caption again.
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then(kProgramListSheet, [&](HWND) { PressSheet(sheet, PSBTN_BACK); })
        .Then(kProgramListSheet,
              [&](HWND) {
                  // With no line selected, Delete has to answer with an error instead of a
                  // question.
                  SelectLine(page.Handle(), -1);
                  Press(page.Handle(), IDC_DELETE);
              })
        .Then("Error", Answer("Please select a program to delete", IDOK))
        .Then(kProgramListSheet,
              [&](HWND) {
                  SelectLine(page.Handle(), 0);
                  Press(page.Handle(), IDC_DELETE);
              })
        .Then("Question", Answer("Are you sure you want to delete 'first.exe'?", IDNO))
        .Then(kProgramListSheet,
              [&](HWND) {
                  // Answering No leaves both entries and the selection alone: the second press of
                  // Delete, with no line chosen again, asks about first.exe once more.
                  EXPECT_EQ(page.entries.size(), 2u);
                  Press(page.Handle(), IDC_DELETE);
              })
        .Then("Question", Answer("Are you sure you want to delete 'first.exe'?", IDYES))
        .Then(kProgramListSheet,
              [&](HWND) {
                  EXPECT_EQ(Programs(page.entries), std::vector<std::string>{"third.exe"});
                  ExpectWizardButtons(sheet, true, true);
                  // Selects the remaining line itself, so the step does not depend on what is
                  // selected after a deletion. Deleting it empties the list, and the last step
                  // expects Next to be disabled again.
                  SelectLine(page.Handle(), 0);
                  Press(page.Handle(), IDC_DELETE);
              })
        .Then("Question", Answer("Are you sure you want to delete 'third.exe'?", IDYES))
        .Then(kProgramListSheet, [&](HWND) {
            EXPECT_TRUE(page.entries.empty());
            EXPECT_TRUE(Lines(page.Handle()).empty());
            ExpectWizardButtons(sheet, true, false);
        });
    ShowSheet(page, kProgramListSheet, script);
    // One press of each button gives one recorded answer. Next was pressed while the list held two
    // programs, so it leads on to the description page.
    EXPECT_EQ(page.nextAnswers, std::vector<LRESULT>{IDD_DESC_PAGE});
    EXPECT_EQ(page.backAnswers, std::vector<LRESULT>{kTriggerValuePage});
}

// An edited macro's page opens on the programs it came with, Next offered at once.
TEST_F(ContentPages, ProgramListOfAnEditedMacroShowsItsEntries) {
    // The mode decides what happens to entries already on the page: for a new macro they are
    // dropped, as the test above shows, and here they must survive.
    wizard_.mode = kWizardEditing;
    Answering<CCmdListPage> page(wizard_);
    const std::vector<ProgramEntry> given = {{"a.exe", "1", 1}, {"b.bat", "", 3}};
    // The page works on its own copy, and `given` stays as the value to compare with after the
    // page was activated twice.
    page.entries = given;
    ModalScript script;
    script.Then(kProgramListSheet, [&](HWND sheet) {
        EXPECT_EQ(Lines(page.Handle()), (std::vector<std::string>{"a.exe", "b.bat"}));
        ExpectWizardButtons(sheet, true, true);
        // Coming back to the page shows the list once, not twice.
        Activate(page.Handle());
        EXPECT_EQ(Lines(page.Handle()), (std::vector<std::string>{"a.exe", "b.bat"}));
        EXPECT_EQ(page.entries, given);
    });
    ShowSheet(page, kProgramListSheet, script);
}

// ---- Select a program to run -------------------------------------------------------------

std::string Lower(std::string text) {
    for (char& c : text) {
        // `tolower` is defined only for unsigned char values and EOF, so a character above 127
        // must not reach it as a negative number.
        c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The path of the running test program: a full path to a file that certainly exists, whatever the
// machine.
std::string OwnPath() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

// Picks `file` in an open-file dialog of either style.
std::function<void(HWND)> ChooseFile(std::string file) {
    // The two control ids belong to different styles of the dialog, so the name is put in both.
    // Setting the text of an id the dialog does not have fails and changes nothing.
    return [file = std::move(file)](HWND files) {
        ::SetDlgItemTextA(files, 1148, file.c_str());
        ::SetDlgItemTextA(files, 1152, file.c_str());
        Press(files, IDOK);
    };
}

// Leaving the Program field turns a bare name into the file the system would start.
TEST_F(ContentPages, ProgramFieldIsLookedUpOnTheSearchPath) {
    char system[MAX_PATH] = {};
    ::GetSystemDirectoryA(system, sizeof system);
    // The expected path is put together from the system directory of this machine. Both sides are
    // lowered before comparing, since the directory may be spelled with other capitals.
    const std::string notepad = Lower(std::string(system) + "\\notepad.exe");
    // Covers a bare name without and with its extension, a full path that stays as it is, a name
    // found nowhere that stays as typed, and an empty field that stays empty.
    const struct {
        std::string typed;
        std::string shown; // compared without regard to case
    } cases[] = {
        {"notepad", notepad},
        {"notepad.exe", notepad},
        {OwnPath(), Lower(OwnPath())},
        {"no-such-program-anywhere", "no-such-program-anywhere"},
        {"", ""},
    };
    CProgramEntryDlg dialog;
    // Created without a modal loop, so the test can drive it directly and needs no script. The
    // same dialog serves all the cases, each of which writes its own text first.
    ASSERT_TRUE(dialog.Create(nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ::SetDlgItemTextA(dialog.Handle(), IDC_ENTRY_PROGRAM, c.typed.c_str());
        ::SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDC_ENTRY_PROGRAM, EN_KILLFOCUS),
                       reinterpret_cast<LPARAM>(dialog.Item(IDC_ENTRY_PROGRAM)));
        // The focus notice above was sent, not posted, so the lookup is done and the field already
        // holds its result.
        EXPECT_EQ(Lower(ItemText(dialog.Handle(), IDC_ENTRY_PROGRAM)), c.shown);
    }
    dialog.End(IDCANCEL);
}

// OK refuses a program of spaces and hands back a trimmed one, found or not.
TEST_F(ContentPages, ProgramEntryNeedsAProgram) {
    CProgramEntryDlg dialog;
    dialog.program = "given.exe";
    dialog.parameters = "/p";
    // Here the value is the position in the drop-down list itself, 2 for "Show Maximized", not the
    // number one higher that the program list page keeps.
    dialog.showIndex = 2;
    ModalScript script;
    script
        .Then("Select a program to run",
              [](HWND window) {
                  EXPECT_EQ(ItemText(window, IDC_ENTRY_PROGRAM), "given.exe");
                  EXPECT_EQ(ItemText(window, IDC_ENTRY_PARAMETERS), "/p");
                  EXPECT_EQ(ItemText(window, IDC_ENTRY_SHOW), "Show Maximized");
                  Press(window, IDC_BROWSE);
              })
        .Then("Browse", ChooseFile(OwnPath()))
        .Then("Select a program to run",
              [](HWND window) {
                  // The chosen file replaced given.exe with its full path. The field is then
                  // overwritten with spaces, so that OK has something to refuse while the dialog
                  // stays open.
                  EXPECT_EQ(ItemText(window, IDC_ENTRY_PROGRAM), OwnPath());
                  ::SetDlgItemTextA(window, IDC_ENTRY_PROGRAM, "   ");
                  Press(window, IDOK);
              })
        .Then("Error",
              Answer("Please enter a program in the command line field (or click browse).", IDOK))
        .Then("Select a program to run", EnterProgram("  not-found-anywhere  ", " two words ", 1));
    script.Run([&] { EXPECT_EQ(dialog.DoModal(nullptr), IDOK); });
    EXPECT_TRUE(script.Finished());
    // The program loses its outer spaces, but the parameters keep theirs. A name that cannot be
    // found comes back as typed and does not stop OK.
    EXPECT_EQ(dialog.program, "not-found-anywhere");
    EXPECT_EQ(dialog.parameters, " two words ");
    EXPECT_EQ(dialog.showIndex, 1);
}

// ---- Activate a program ------------------------------------------------------------------

constexpr int kLaunchGroup[] = {IDC_PROGRAM_LABEL,    IDC_PROGRAM,     IDC_BROWSE,
                                IDC_PARAMETERS_LABEL, IDC_PARAMETERS,  IDC_FOLDER_LABEL,
                                IDC_FOLDER,           IDC_DELAY_LABEL, IDC_DELAY,
                                IDC_DELAY_SPIN};

// The checked mode and the controls it leaves editable.
void ExpectMode(HWND page, int mode) {
    // Names the mode in each failure below, as this helper runs several times within one test.
    SCOPED_TRACE(mode);
    for (const int radio : {IDC_MODE_ACTIVATE, IDC_MODE_LAUNCH_ACTIVATE, IDC_MODE_LAUNCH}) {
        EXPECT_EQ(Checked(page, radio), radio == mode) << "radio " << radio;
    }
    // The title belongs to the two modes that activate a window and the launch group to the two
    // that launch a program, so the combined mode leaves both sets editable.
    EXPECT_EQ(Enabled(page, IDC_ACTIVATE_TITLE), mode != IDC_MODE_LAUNCH);
    EXPECT_EQ(Enabled(page, IDC_ACTIVATE_TITLE_LABEL), mode != IDC_MODE_LAUNCH);
    for (const int control : kLaunchGroup) {
        EXPECT_EQ(Enabled(page, control), mode != IDC_MODE_ACTIVATE) << "control " << control;
    }
}

// The texts of the page's fields in the order title, program, parameters, folder, delay. The delay
// is text too, so a test can type a number the page has to refuse.
struct ActivateFields {
    const char* title;
    const char* program;
    const char* parameters;
    const char* folder;
    const char* delay;
};

// Chooses the mode, then writes the five fields, including those the mode has disabled. A disabled
// control still accepts text from SetDlgItemText, and that is how a test plants values the page is
// expected to drop on Next.
void Fill(HWND page, int mode, const ActivateFields& fields) {
    Click(page, mode);
    ::SetDlgItemTextA(page, IDC_ACTIVATE_TITLE, fields.title);
    ::SetDlgItemTextA(page, IDC_PROGRAM, fields.program);
    ::SetDlgItemTextA(page, IDC_PARAMETERS, fields.parameters);
    ::SetDlgItemTextA(page, IDC_FOLDER, fields.folder);
    ::SetDlgItemTextA(page, IDC_DELAY, fields.delay);
}

// Reads the controls, not the page's members, so it shows what the user would see, even while a
// message box is open over the page.
void ExpectFields(HWND page, const ActivateFields& fields) {
    EXPECT_EQ(ItemText(page, IDC_ACTIVATE_TITLE), fields.title);
    EXPECT_EQ(ItemText(page, IDC_PROGRAM), fields.program);
    EXPECT_EQ(ItemText(page, IDC_PARAMETERS), fields.parameters);
    EXPECT_EQ(ItemText(page, IDC_FOLDER), fields.folder);
    EXPECT_EQ(ItemText(page, IDC_DELAY), fields.delay);
}

// Must name a file that does not exist; otherwise the trial launch would succeed and the step
// waiting for "could not load" would never get its box.
constexpr char kMissingProgram[] = "Z:\\no\\such\\folder\\tool.exe";
// Must match no open window, for the same reason: the trial activation has to fail.
constexpr char kMissingWindow[] = "No window is titled like this 4711";

// A new macro's page starts on "Activate a window"; each mode switches its controls; Next
// refuses what the mode lacks and a delay out of range, and offers to try the settings.
TEST_F(ContentPages, ActivatePageChecksWhatItsModeNeeds) {
    Answering<CActivatePage> page(wizard_);
    HWND sheet = nullptr;
    // Holds `sheet` by reference, as the window is not known until the first step has run.
    const auto pressNext = [&](HWND) { PressSheet(sheet, PSBTN_NEXT); };
    ModalScript script;
    script
        .Then(kActivateSheet,
              [&](HWND window) {
                  sheet = window;
                  const HWND self = page.Handle();
                  ExpectWizardButtons(sheet, true, true);
                  ExpectMode(self, IDC_MODE_ACTIVATE);
                  ExpectFields(self, {"", "", "", "", "0"});
                  // Both start at -1, a value outside the expected range, so a message that goes
                  // unanswered cannot pass for a lower limit of 0.
                  int low = -1;
                  int high = -1;
                  ::SendDlgItemMessageW(self, IDC_DELAY_SPIN, UDM_GETRANGE32,
                                        reinterpret_cast<WPARAM>(&low),
                                        reinterpret_cast<LPARAM>(&high));
                  EXPECT_EQ(low, 0);
                  // The spin control's upper limit is the same 32767 that the refusal of a typed
                  // delay names below.
                  EXPECT_EQ(high, 32767);
                  // The order ends on the activate mode. With the title still empty, the press of
                  // Next that follows must then be refused.
                  for (const int mode :
                       {IDC_MODE_LAUNCH, IDC_MODE_LAUNCH_ACTIVATE, IDC_MODE_ACTIVATE}) {
                      Click(self, mode);
                      ExpectMode(self, mode);
                  }
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Error", Answer("Please enter the Window Title of the window to activate.", IDOK))
        .Then(
            kActivateSheet,
            [&](HWND) {
                // 32768 is one above the limit. Title and program are both given, so the delay is
                // the one thing left to refuse.
                Fill(page.Handle(), IDC_MODE_LAUNCH_ACTIVATE, {"Title", "x.exe", "", "", "32768"});
                PressSheet(sheet, PSBTN_NEXT);
            })
        .Then("Tessaly", Answer("Please enter an integer between 0 and 32767.", IDOK))
        .Then(kActivateSheet,
              [&](HWND) {
                  // With the delay back in range, the missing title is what stops the combined
                  // mode, although a program is given.
                  Fill(page.Handle(), IDC_MODE_LAUNCH_ACTIVATE, {"", "x.exe", "", "", "5"});
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Error", Answer("Please enter the Window Title of the window to activate.", IDOK))
        .Then(kActivateSheet,
              [&](HWND) {
                  // Launching alone forgets the title it does not use.
                  Fill(page.Handle(), IDC_MODE_LAUNCH, {"Unused", "", "", "", "5"});
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Error", Answer("Please enter the Program Filename to launch.", IDOK))
        .Then(kActivateSheet,
              [&](HWND) {
                  // A complete launch setting at last. Pressing Next drops the unused title and
                  // fills the empty folder from the program's path, up to and including its last
                  // backslash.
                  Fill(page.Handle(), IDC_MODE_LAUNCH, {"Unused", kMissingProgram, "-q", "", "7"});
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Tessaly",
              [&](HWND box) {
                  // The values are shown completed before the question.
                  ExpectFields(page.Handle(),
                               {"", kMissingProgram, "-q", "Z:\\no\\such\\folder\\", "7"});
                  // This step has checks of its own to make while the box is open, so it calls the
                  // function Answer builds at once, handing it the same box.
                  Answer(std::string("Would you like to launch ") + kMissingProgram + " now?",
                         IDYES)(box);
              })
        .Then("Tessaly", Answer(std::string("Tessaly could not load ") + kMissingProgram +
                                    ".  Would you like to go ahead and create the macro?",
                                IDNO))
        .Then(kActivateSheet, pressNext)
        .Then("Tessaly",
              Answer(std::string("Would you like to launch ") + kMissingProgram + " now?", IDNO))
        .Then(kActivateSheet,
              [&](HWND) {
                  // Five refusals and one success: empty title, delay 32768, missing title,
                  // missing program, and No after the failed launch. The sixth press declined the
                  // trial, which lets the wizard go on without testing anything.
                  EXPECT_EQ(page.nextAnswers,
                            (std::vector<LRESULT>{-1, -1, -1, -1, -1, IDD_MACRO_PAGE}));
                  // The page's members now hold what the controls showed during the question, with
                  // the delay as a number.
                  EXPECT_EQ(page.mode, IDC_MODE_LAUNCH);
                  EXPECT_EQ(page.windowTitle, "");
                  EXPECT_EQ(page.program, kMissingProgram);
                  EXPECT_EQ(page.parameters, "-q");
                  EXPECT_EQ(page.folder, "Z:\\no\\such\\folder\\");
                  EXPECT_EQ(page.delay, 7);
                  // Activating a window drops the launch settings, delay included.
                  Fill(page.Handle(), IDC_MODE_ACTIVATE,
                       {kMissingWindow, kMissingProgram, "-q", "Z:\\", "9"});
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Tessaly",
              [&](HWND box) {
                  // Seen while the question is still open, so the unused launch fields were
                  // cleared before the user was asked. The delay goes back to 0, not to an empty
                  // text.
                  ExpectFields(page.Handle(), {kMissingWindow, "", "", "", "0"});
                  Answer(std::string("Would you like to activate the window named ") +
                             kMissingWindow + " now?",
                         IDYES)(box);
              })
        .Then("Tessaly",
              Answer(std::string("Tessaly could not locate the window named ") + kMissingWindow +
                         ".  Would you like to go ahead and create the macro?",
                     IDYES))
        .Then(kActivateSheet,
              [&](HWND) {
                  // Answering Yes to go ahead accepts a window that was not found; the same answer
                  // refused with No in the launch case gave -1.
                  EXPECT_EQ(page.nextAnswers.back(), IDD_MACRO_PAGE);
                  EXPECT_EQ(page.program, "");
                  EXPECT_EQ(page.delay, 0);
                  // The folder is given this time and differs from the program's own, so the later
                  // check for "D:\\work\\" shows that Next fills in just an empty folder.
                  Fill(page.Handle(), IDC_MODE_LAUNCH_ACTIVATE,
                       {"Some window", "C:\\tools\\run.exe", "", "D:\\work\\", "3"});
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Tessaly",
              Answer("Would you like to launch and activate C:\\tools\\run.exe now?", IDNO))
        .Then(kActivateSheet,
              [&](HWND) {
                  // The combined mode keeps both halves: title, folder and delay all come through.
                  EXPECT_EQ(page.nextAnswers.back(), IDD_MACRO_PAGE);
                  EXPECT_EQ(page.windowTitle, "Some window");
                  EXPECT_EQ(page.folder, "D:\\work\\");
                  EXPECT_EQ(page.delay, 3);
                  PressSheet(sheet, PSBTN_BACK);
              })
        .Then(kActivateSheet,
              [&](HWND) { EXPECT_EQ(page.backAnswers, std::vector<LRESULT>{kTriggerValuePage}); });
    ShowSheet(page, kActivateSheet, script);
}

// Trying the settings for real: a window that exists is activated, a program that starts is
// waited for, and both let the wizard go on at once.
TEST_F(ContentPages, ActivatePageTestLaunchThatWorksGoesOn) {
    Answering<CActivatePage> page(wizard_);
    HWND sheet = nullptr;
    ModalScript script;
    script
        .Then(kActivateSheet,
              [&](HWND window) {
                  // Stored first, since both presses of Next in this test go to the sheet through
                  // it.
                  sheet = window;
                  // The wizard's own window is one that exists.
                  Fill(page.Handle(), IDC_MODE_ACTIVATE, {kActivateSheet, "", "", "", "0"});
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Tessaly", Answer(std::string("Would you like to activate the window named ") +
                                    kActivateSheet + " now?",
                                IDYES))
        .Then(kActivateSheet,
              [&](HWND) {
                  // The command shell starts and ends at once. A launch that works opens no
                  // further box, so the step after the question finds the sheet in front again.
                  Fill(page.Handle(), IDC_MODE_LAUNCH, {"", "cmd.exe", "/c exit", "", "0"});
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Tessaly", Answer("Would you like to launch cmd.exe now?", IDYES))
        .Then(kActivateSheet, [&](HWND) {
            // Both trials answered with the next page; a failed one would have opened a box the
            // script has no step for.
            EXPECT_EQ(page.nextAnswers, (std::vector<LRESULT>{IDD_MACRO_PAGE, IDD_MACRO_PAGE}));
        });
    ShowSheet(page, kActivateSheet, script);
}

// An edited macro shows its settings, the mode follows the texts the page holds each time it
// comes to the front, and a program chosen with Browse brings its folder along.
TEST_F(ContentPages, ActivatePageModeFollowsItsTexts) {
    // Editing, so the values set below are the macro's own and the page has to show them instead
    // of starting empty.
    wizard_.mode = kWizardEditing;
    Answering<CActivatePage> page(wizard_);
    page.windowTitle = "Editor";
    page.program = "C:\\edit\\ed.exe";
    page.parameters = "-n";
    page.folder = "C:\\edit\\";
    page.delay = 12;
    ModalScript script;
    script.Then(kActivateSheet, [&](HWND) {
        const HWND self = page.Handle();
        ExpectFields(self, {"Editor", "C:\\edit\\ed.exe", "-n", "C:\\edit\\", "12"});
        // No mode was set: a title and a program together select the combined mode.
        ExpectMode(self, IDC_MODE_LAUNCH_ACTIVATE);
        // The four combinations of title and program. With neither, the page falls back to
        // activating a window, as for a new macro.
        const struct {
            const char* title;
            const char* program;
            int mode;
        } cases[] = {
            {"Editor", "", IDC_MODE_ACTIVATE},
            {"", "ed.exe", IDC_MODE_LAUNCH},
            {"Editor", "ed.exe", IDC_MODE_LAUNCH_ACTIVATE},
            {"", "", IDC_MODE_ACTIVATE},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.title) + "|" + c.program);
            // Changes the members behind the page and leaves the controls alone. Bringing the page
            // to the front again has to load them and choose the mode from them.
            page.windowTitle = c.title;
            page.program = c.program;
            Activate(self);
            ExpectMode(self, c.mode);
        }
        // The last case left the activate mode, in which Browse is disabled, so a launching mode
        // has to come first. The folder set next is a wrong one, to prove that Browse overwrites
        // it.
        Click(self, IDC_MODE_LAUNCH);
        ::SetDlgItemTextA(self, IDC_FOLDER, "C:\\elsewhere\\");
        Press(self, IDC_BROWSE);
    });
    const std::string own = OwnPath();
    script.Then("Browse", ChooseFile(own)).Then(kActivateSheet, [&](HWND) {
        EXPECT_EQ(ItemText(page.Handle(), IDC_PROGRAM), own);
        // Keeps the last backslash: in "C:\\a\\b.exe" it is at position 4, so the first 5
        // characters remain, "C:\\a\\".
        EXPECT_EQ(ItemText(page.Handle(), IDC_FOLDER), own.substr(0, own.rfind('\\') + 1));
    });
    ShowSheet(page, kActivateSheet, script);
}

// ---- Create a menu -----------------------------------------------------------------------

std::vector<std::vector<std::string>> Rows(HWND list, int columns) {
    std::vector<std::vector<std::string>> rows;
    for (int line = 0; line < ListView_GetItemCount(list); ++line) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            row.push_back(CellText(list, line, column));
        }
    }
    return rows;
}

void SelectRow(HWND list, int line) {
    // An item index of -1 addresses all rows at once, so the old selection is cleared first. With
    // a negative `line` nothing is selected afterwards, which is how the tests reach the cases
    // with no macro chosen.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    if (line >= 0) {
        ListView_SetItemState(list, line, LVIS_SELECTED, LVIS_SELECTED);
    }
}

// Remove, Clear, Test and the sheet's Next depend on the menu having entries, while Back stays
// available throughout.
void ExpectMenuButtons(HWND sheet, HWND page, bool hasEntries) {
    for (const int button : {IDC_MENU_REMOVE, IDC_MENU_CLEAR, IDC_MENU_TEST}) {
        EXPECT_EQ(Enabled(page, button), hasEntries) << "button " << button;
    }
    ExpectWizardButtons(sheet, true, hasEntries);
}

constexpr char kLongDescription[] = "A description far longer than the header above it";

// Three macros that differ in what the list has to show: a plain hot key, a secure macro, and one
// started by typed letters whose description is wider than its column heading.
MacroCollection MenuSources() {
    MacroCollection macros;
    macros.Append(ProgramRow("Ctrl + A", "Open mail"));
    MacroRow secure = KeystrokeRow("Ctrl + S", "Secret");
    // Marks the macro as secure, so that its trigger is left out of the list when the wizard hides
    // secure macros and shown when it does not.
    secure.record.secure = 1;
    secure.image = kImageSecure;
    macros.Append(std::move(secure));
    MacroRow alpha = MenuRow("qq", kLongDescription);
    alpha.record.triggerKind = kTriggerAlpha;
    macros.Append(std::move(alpha));
    return macros;
}

// A new menu: the macro list copied with its columns, entries added under a chosen name and
// removed, the title asked for, the menu tried, and Clear starting over.
TEST_F(ContentPages, MenuPageBuildsAMenuFromTheMacroList) {
    wizard_.macros = MenuSources();
    wizard_.secureHidden = true;
    Answering<CCreateMenuPage> page(wizard_);
    HWND sheet = nullptr;
    const auto macros = [&] { return page.Item(IDC_MENU_MACROS); };
    const auto menu = [&] { return page.Item(IDC_MENU_ENTRIES); };
    ModalScript script;
    script
        .Then(
            kMenuSheet,
            [&](HWND window) {
                sheet = window;
                const char* headers[] = {"Trigger", "Trigger Type", "Description", "Type", "Date"};
                for (int column = 0; column < 5; ++column) {
                    EXPECT_EQ(HeaderText(macros(), column), headers[column]);
                }
                EXPECT_EQ(Rows(macros(), 5),
                          (std::vector<std::vector<std::string>>{
                              {"Ctrl + A", "Hot Key", "Open mail", "Program", "April 03, 2002"},
                              {"", "Hot Key", "Secret", "Macro", "April 03, 2002"},
                              {"qq", "Alpha-Macro", kLongDescription, "Menu", "April 03, 2002"}}));
                EXPECT_GE(ListView_GetColumnWidth(macros(), 2),
                          TextWidth(macros(), kLongDescription) + TextWidth(macros(), "M"));
                EXPECT_GE(ListView_GetColumnWidth(macros(), 1),
                          TextWidth(macros(), "Trigger Type") + TextWidth(macros(), "M"));
                EXPECT_TRUE(ListView_GetExtendedListViewStyle(macros()) & LVS_EX_FULLROWSELECT);
                EXPECT_TRUE(ListView_GetExtendedListViewStyle(menu()) & LVS_EX_FULLROWSELECT);
                // A menu never titled is named after the program.
                EXPECT_EQ(page.title, "Tessaly");
                EXPECT_EQ(HeaderText(menu(), 0), "Tessaly");
                ExpectMenuButtons(sheet, page.Handle(), false);
                // Without a chosen macro Add does nothing.
                SelectRow(macros(), -1);
                Click(page.Handle(), IDC_MENU_ADD);
                EXPECT_TRUE(page.entries.empty());
                SelectRow(macros(), 0);
                Press(page.Handle(), IDC_MENU_ADD);
            })
        .Then("Macro Name",
              [](HWND dialog) {
                  EXPECT_EQ(ItemText(dialog, IDC_INPUT_PROMPT),
                            "What would you like to call this macro?");
                  EXPECT_EQ(ItemText(dialog, IDC_INPUT), "Open mail");
                  ::SetDlgItemTextA(dialog, IDC_INPUT, "Mail");
                  Press(dialog, IDOK);
              })
        .Then(kMenuSheet,
              [&](HWND) {
                  ExpectMenuButtons(sheet, page.Handle(), true);
                  SelectRow(macros(), 1);
                  Press(page.Handle(), IDC_MENU_ADD);
              })
        .Then("Macro Name", [](HWND dialog) { Press(dialog, IDOK); })
        .Then(kMenuSheet,
              [&](HWND) {
                  // A hidden secure macro's trigger is named as the list shows it.
                  EXPECT_EQ(page.entries, (std::vector<MenuEntry>{{"Mail", "Ctrl + A", "Open mail"},
                                                                  {"Secret", "", "Secret"}}));
                  EXPECT_EQ(Rows(menu(), 1),
                            (std::vector<std::vector<std::string>>{{"Mail"}, {"Secret"}}));
                  SelectRow(menu(), -1);
                  Press(page.Handle(), IDC_MENU_REMOVE);
              })
        .Then("Error", Answer("Please select a macro in your menu to delete.", IDOK))
        .Then(kMenuSheet,
              [&](HWND) {
                  SelectRow(menu(), 0);
                  Click(page.Handle(), IDC_MENU_REMOVE);
                  EXPECT_EQ(page.entries, (std::vector<MenuEntry>{{"Secret", "", "Secret"}}));
                  EXPECT_EQ(Rows(menu(), 1), std::vector<std::vector<std::string>>{{"Secret"}});
                  Press(page.Handle(), IDC_MENU_TITLE);
              })
        .Then("Menu Title",
              [](HWND dialog) {
                  EXPECT_EQ(ItemText(dialog, IDC_INPUT_PROMPT),
                            "What would you like the title on your menu to be?");
                  EXPECT_EQ(ItemText(dialog, IDC_INPUT), "Tessaly");
                  ::SetDlgItemTextA(dialog, IDC_INPUT, "Work");
                  Press(dialog, IDOK);
              })
        .Then(
            kMenuSheet,
            [&](HWND) {
                EXPECT_EQ(page.title, "Work");
                EXPECT_EQ(HeaderText(menu(), 0), "Work");
                Click(page.Handle(), IDC_MENU_TEST);
                ASSERT_EQ(wizard_.testedMenus.size(), 1u);
                EXPECT_EQ(wizard_.testedMenus[0], (CMacroMenu{"Work", {{"Secret", "", "Secret"}}}));
                PressSheet(sheet, PSBTN_NEXT);
            })
        .Then(kMenuSheet, [&](HWND) { PressSheet(sheet, PSBTN_BACK); })
        .Then(kMenuSheet,
              [&](HWND) {
                  EXPECT_EQ(page.nextAnswers, std::vector<LRESULT>{IDD_DESC_PAGE});
                  EXPECT_EQ(page.backAnswers, std::vector<LRESULT>{kTriggerValuePage});
                  Click(page.Handle(), IDC_MENU_CLEAR);
                  EXPECT_TRUE(page.entries.empty());
                  EXPECT_EQ(ListView_GetItemCount(menu()), 0);
                  EXPECT_EQ(page.title, "Tessaly");
                  EXPECT_EQ(HeaderText(menu(), 0), "Tessaly");
              })
        // The sheet takes the wizard buttons from its queue.
        .Then(kMenuSheet, [&](HWND) { ExpectMenuButtons(sheet, page.Handle(), false); });
    ShowSheet(page, kMenuSheet, script);
}

// An edited menu opens on its entries and title; the wizard's refill shows a changed macro list
// and keeps the menu.
TEST_F(ContentPages, MenuPageOfAnEditedMacroShowsItsMenu) {
    wizard_.mode = kWizardEditing;
    wizard_.typeText = "Menu";
    wizard_.macros = MenuSources();
    Answering<CCreateMenuPage> page(wizard_);
    page.entries = {{"Mail", "Ctrl + A", "Open mail"}, {"Secret", "Ctrl + S", "Secret"}};
    page.title = "Tools";
    // No window yet: nothing to show and nothing changes.
    page.Refill();
    EXPECT_EQ(page.title, "Tools");
    ModalScript script;
    script.Then(kMenuSheet, [&](HWND sheet) {
        const HWND macros = page.Item(IDC_MENU_MACROS);
        const HWND menu = page.Item(IDC_MENU_ENTRIES);
        EXPECT_EQ(CellText(macros, 1, 0), "Ctrl + S");
        EXPECT_EQ(HeaderText(menu, 0), "Tools");
        EXPECT_EQ(Rows(menu, 1), (std::vector<std::vector<std::string>>{{"Mail"}, {"Secret"}}));
        EXPECT_GE(ListView_GetColumnWidth(menu, 0),
                  TextWidth(menu, "Secret") + TextWidth(menu, "M"));
        ExpectMenuButtons(sheet, page.Handle(), true);
        wizard_.macros.Append(ProgramRow("F9", "Added meanwhile"));
        page.Refill();
        EXPECT_EQ(ListView_GetItemCount(macros), 4);
        EXPECT_EQ(CellText(macros, 3, 2), "Added meanwhile");
        EXPECT_EQ(Rows(menu, 1), (std::vector<std::vector<std::string>>{{"Mail"}, {"Secret"}}));
        EXPECT_EQ(page.entries.size(), 2u);
    });
    ShowSheet(page, kMenuSheet, script);
}

} // namespace
} // namespace tessaly
