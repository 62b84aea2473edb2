// The Macro Wizard's type, trigger, trigger value and description pages, each shown in a real
// wizard sheet from its template over a stand-in wizard, and driven from inside the sheet's loop.
// A wizard's title bar carries the current page's caption, so each step names the page it
// expects to be on.
#include "../support/dialog_controls.h"
#include "../support/macro_rows.h"
#include "../support/modal_script.h"
#include "resources/resource.h"
#include "system/KeyNamesWin32.h"
#include "wizard/CreateMacroPageWin32.h"
#include "wizard/DescPageWin32.h"
#include "wizard/HotKeyCheckWin32.h"
#include "wizard/HotKeyPageWin32.h"
#include "wizard/TriggerPageWin32.h"
#include "wizard/TypeAMacroPageWin32.h"
#include "wizard/Wait4WindowPageWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tessaly {
namespace {

using test::Checked;
using test::Click;
using test::CurrentPage;
using test::Enabled;
using test::FontWeight;
using test::ItemText;
using test::KeystrokeRow;
using test::MessageBoxText;
using test::ModalScript;
using test::PressSheet;
using test::ProgramRow;

class FakeWizard final : public WizardContext {
  public:
    int Mode() const override { return mode; }
    const std::string& TypeText() const override { return typeText; }
    void SetTypeText(std::string text) override { typeText = std::move(text); }
    // Each move to the content page answers the next queued page, the description page when
    // none is queued, so a test can chain the pages it shows.
    LRESULT GoToContentPage() override {
        ++contentMoves;
        if (contentPages.empty()) {
            return IDD_DESC_PAGE;
        }
        const LRESULT page = contentPages.front();
        contentPages.pop_front();
        return page;
    }
    LRESULT GoBackToTriggerValuePage() override {
        ADD_FAILURE() << "these pages never go back to a trigger value page";
        return -1;
    }
    bool HasActivation() const override { return false; }
    const MacroCollection& Macros() const override { return macros; }
    bool SecureHidden() const override { return false; }
    const KeyVocabulary& Vocabulary() const override { return vocabulary_; }
    void TestMenu(const CMacroMenu&) override { ADD_FAILURE() << "these pages show no menu"; }
    std::string MacroFileName() const override { return {}; }

    int mode = kWizardCreating;
    std::string typeText = "Macro";
    std::deque<LRESULT> contentPages;
    int contentMoves = 0;
    MacroCollection macros;

  private:
    Win32KeyNames names_;
    KeyVocabulary vocabulary_{names_};
};

class WizardPages : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_HOTKEY_CLASS};
        ::InitCommonControlsEx(&controls);
    }

    // Shows the pages, the first one current, and answers the sheet and its boxes with `script`,
    // whose last step must close the sheet.
    static INT_PTR Show(std::initializer_list<CPropertyPage*> pages, ModalScript& script) {
        CSkinPropertySheet sheet(L"Macro Wizard", true);
        for (CPropertyPage* page : pages) {
            sheet.AddPage(*page);
        }
        INT_PTR result = -1;
        script.Run([&] { result = sheet.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished()) << "steps done: " << script.StepsDone();
        return result;
    }

    FakeWizard wizard_;
};

// The wizard buttons a user can press, as PSWIZB_ bits.
DWORD WizardButtons(HWND sheet) {
    constexpr struct {
        int id;
        DWORD bit;
    } kButtons[] = {{0x3023, PSWIZB_BACK}, {0x3024, PSWIZB_NEXT}, {0x3025, PSWIZB_FINISH}};
    DWORD shown = 0;
    for (const auto& button : kButtons) {
        const HWND control = ::GetDlgItem(sheet, button.id);
        if (control && ::IsWindowVisible(control) && ::IsWindowEnabled(control)) {
            shown |= button.bit;
        }
    }
    return shown;
}

WORD HeldKey(HWND page) {
    return static_cast<WORD>(::SendDlgItemMessageW(page, IDC_HOTKEY, HKM_GETHOTKEY, 0, 0));
}

void HoldKey(HWND page, WORD key) {
    ::SendDlgItemMessageW(page, IDC_HOTKEY, HKM_SETHOTKEY, key, 0);
}

// Answers a program box or error box and keeps its text.
std::function<void(HWND)> Answer(std::string& shown) {
    return [&shown](HWND box) {
        shown = MessageBoxText(box);
        test::Press(box, IDOK);
    };
}

constexpr int kTypeButtons[] = {IDC_TYPE_PROGRAM, IDC_TYPE_RECORD, IDC_TYPE_ACTIVATE,
                                IDC_TYPE_MENU};

// The type page opens on the preferred type (a setting that names none of the four falls back
// to "launch a list of programs"), in bold, with Next only; each type gives its type text and
// leads to the trigger choice page, and Back there returns to the type page.
TEST_F(WizardPages, TypePageSetsTheTypeTextAndGoesToTheTriggerChoice) {
    const struct {
        int setting;
        int checked;
    } starts[] = {{IDC_TYPE_ACTIVATE, IDC_TYPE_ACTIVATE}, {-1, IDC_TYPE_PROGRAM}};
    const struct {
        int button;
        const char* typeText;
    } types[] = {{IDC_TYPE_MENU, "Menu"},
                 {IDC_TYPE_PROGRAM, "Program"},
                 {IDC_TYPE_RECORD, "Macro"},
                 {IDC_TYPE_ACTIVATE, "Macro"}};
    for (const auto& start : starts) {
        SCOPED_TRACE("Default Macro Type " + std::to_string(start.setting));
        CCreateMacroPage typePage(wizard_);
        CTriggerPage triggerPage(wizard_);
        typePage.choice = 0;
        typePage.defaultMacroType = start.setting;
        wizard_.typeText = "unchanged";
        ModalScript script;
        script.Then("Create Macro", [&](HWND sheet) {
            const HWND page = CurrentPage(sheet);
            for (const int button : kTypeButtons) {
                EXPECT_EQ(Checked(page, button), button == start.checked) << button;
                EXPECT_EQ(FontWeight(::GetDlgItem(page, button)), FW_BOLD) << button;
            }
            EXPECT_EQ(typePage.choice, start.checked);
            EXPECT_EQ(WizardButtons(sheet), static_cast<DWORD>(PSWIZB_NEXT));
        });
        for (const auto& type : types) {
            script
                .Then("Create Macro",
                      [&](HWND sheet) {
                          Click(CurrentPage(sheet), type.button);
                          EXPECT_EQ(typePage.choice, type.button);
                          PressSheet(sheet, PSBTN_NEXT);
                      })
                .Then("Choose a Trigger", [&](HWND sheet) {
                    EXPECT_EQ(wizard_.typeText, type.typeText);
                    PressSheet(sheet, PSBTN_BACK);
                });
        }
        script.Then("Create Macro", [](HWND sheet) { PressSheet(sheet, PSBTN_CANCEL); });
        EXPECT_EQ(Show({&typePage, &triggerPage}, script), IDCANCEL);
    }
}

// The trigger choice page opens on the hot key with its short example, Back and Next; a click
// picks a way and its example; Next goes to that way's value page, whose Back (while creating)
// returns here with the choice still checked. A trigger kind in the choice is checked as its
// button.
TEST_F(WizardPages, TriggerChoiceLeadsToTheValuePageOfItsChoice) {
    CTriggerPage triggerPage(wizard_);
    CHotKeyPage hotKeyPage(wizard_);
    CTypeAMacroPage alphaPage(wizard_);
    CWait4WindowPage windowPage(wizard_);
    triggerPage.choice = IDC_TRIGGER_WINDOW;
    const struct {
        int button;
        const char* valuePage;
        const char* example;
    } ways[] = {
        {IDC_TRIGGER_ALPHA, "Alpha-Macro",
         "For example, in your word processor if you type 'jd' you can have a macro that will "
         "replace 'jd' with 'John Doe'.  This is handy when you find yourself typing the same "
         "phrase, sentence, or paragraph in a document again and again."},
        {IDC_TRIGGER_WINDOW, "Wait for a Window",
         "For example, you can have macro set up to run when a window such as 'Notepad' "
         "displays.  This is handy when you find yourself doing the same thing over and over "
         "again when you start a certain program or window."},
        {IDC_TRIGGER_HOTKEY, "Select a hot key",
         "For example, 'Ctrl + N' can type your name or launch your favorite program(s)."},
    };
    ModalScript script;
    script.Then("Choose a Trigger", [&](HWND sheet) {
        const HWND page = CurrentPage(sheet);
        EXPECT_EQ(triggerPage.choice, IDC_TRIGGER_HOTKEY);
        EXPECT_TRUE(Checked(page, IDC_TRIGGER_HOTKEY));
        EXPECT_FALSE(Checked(page, IDC_TRIGGER_WINDOW));
        EXPECT_EQ(ItemText(page, IDC_TRIGGER_DESCRIPTION),
                  "For example, 'Ctrl + N' can type your name.");
        EXPECT_EQ(WizardButtons(sheet), static_cast<DWORD>(PSWIZB_BACK | PSWIZB_NEXT));
    });
    for (const auto& way : ways) {
        script
            .Then("Choose a Trigger",
                  [&](HWND sheet) {
                      const HWND page = CurrentPage(sheet);
                      Click(page, way.button);
                      EXPECT_EQ(triggerPage.choice, way.button);
                      EXPECT_EQ(ItemText(page, IDC_TRIGGER_DESCRIPTION), way.example);
                      PressSheet(sheet, PSBTN_NEXT);
                  })
            .Then(way.valuePage,
                  [](HWND sheet) {
                      EXPECT_EQ(WizardButtons(sheet),
                                static_cast<DWORD>(PSWIZB_BACK | PSWIZB_NEXT));
                      PressSheet(sheet, PSBTN_BACK);
                  })
            .Then("Choose a Trigger",
                  [&](HWND sheet) { EXPECT_TRUE(Checked(CurrentPage(sheet), way.button)); });
    }
    script
        .Then("Choose a Trigger",
              [&](HWND sheet) {
                  triggerPage.choice = kTriggerAlpha;
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Alpha-Macro", [](HWND sheet) { PressSheet(sheet, PSBTN_BACK); })
        .Then("Choose a Trigger", [&](HWND sheet) {
            const HWND page = CurrentPage(sheet);
            EXPECT_TRUE(Checked(page, IDC_TRIGGER_ALPHA));
            EXPECT_FALSE(Checked(page, IDC_TRIGGER_HOTKEY));
            PressSheet(sheet, PSBTN_CANCEL);
        });
    EXPECT_EQ(Show({&triggerPage, &hotKeyPage, &alphaPage, &windowPage}, script), IDCANCEL);
}

// A new macro's hot key page offers the first free key for any program; Next refuses an empty
// control, a taken key and a specific program without a title, each with its message, and goes
// on to the content page only with a key the chosen kind of macro may have.
TEST_F(WizardPages, NewHotKeyIsCheckedBeforeTheContentPage) {
    for (const char key : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678")) {
        wizard_.macros.Append(ProgramRow(std::string("Ctrl + ") + key, "taken"));
    }
    wizard_.macros.Append(KeystrokeRow("Ctrl + Alt + K", "any program keystrokes"));
    CHotKeyPage hotKeyPage(wizard_);
    CDescPage descPage(wizard_);
    hotKeyPage.programTitle = "left from an edit";
    const struct {
        const char* name;
        WORD key;
        int programButton; // clicked before the title is typed
        const char* title;
        const char* caption; // of the refusal; null when the page goes on
        const char* message;
    } tries[] = {
        {"no key", 0, IDC_ANY_PROGRAM, "", "Error", "Please select a hot key"},
        {"a Program macro's key", MAKEWORD('A', HOTKEYF_CONTROL), IDC_SPECIFIC_PROGRAM, "Notepad",
         "Error", "Hot key is already used.  Select another."},
        {"specific program without a title", MAKEWORD('Q', HOTKEYF_ALT), IDC_SPECIFIC_PROGRAM, "",
         "Tessaly", "Please specify the title of the program you want this macro to work with."},
        {"any program meets an any-program keystroke macro",
         MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT), IDC_ANY_PROGRAM, "", "Error",
         "Hot key is already used.  Select another."},
        {"a specific program shares it", MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT),
         IDC_SPECIFIC_PROGRAM, "Notepad", nullptr, nullptr},
    };
    std::string shown;
    ModalScript script;
    script.Then("Select a hot key", [&](HWND sheet) {
        const HWND page = CurrentPage(sheet);
        EXPECT_EQ(HeldKey(page), MAKEWORD('9', HOTKEYF_CONTROL));
        EXPECT_TRUE(Checked(page, IDC_ANY_PROGRAM));
        EXPECT_FALSE(Checked(page, IDC_SPECIFIC_PROGRAM));
        EXPECT_EQ(ItemText(page, IDC_WINDOW_TITLE), "");
        EXPECT_EQ(hotKeyPage.programTitle, "");
        EXPECT_EQ(hotKeyPage.anyProgram, 1);
        for (const int id : {IDC_WINDOW_TITLE, IDC_WINDOW_TITLE_LABEL}) {
            EXPECT_FALSE(Enabled(page, id)) << id;
        }
        for (const int id : {IDC_ANY_PROGRAM, IDC_SPECIFIC_PROGRAM}) {
            EXPECT_TRUE(Enabled(page, id)) << id;
        }
        EXPECT_EQ(WizardButtons(sheet), static_cast<DWORD>(PSWIZB_BACK | PSWIZB_NEXT));
    });
    for (const auto& attempt : tries) {
        script.Then("Select a hot key", [&](HWND sheet) {
            SCOPED_TRACE(attempt.name);
            const HWND page = CurrentPage(sheet);
            HoldKey(page, attempt.key);
            Click(page, attempt.programButton);
            const bool specific = attempt.programButton == IDC_SPECIFIC_PROGRAM;
            EXPECT_EQ(hotKeyPage.anyProgram, specific ? 0 : 1);
            for (const int id : {IDC_WINDOW_TITLE, IDC_WINDOW_TITLE_LABEL}) {
                EXPECT_EQ(Enabled(page, id), specific) << id;
            }
            ::SetDlgItemTextA(page, IDC_WINDOW_TITLE, attempt.title);
            shown.clear();
            PressSheet(sheet, PSBTN_NEXT);
        });
        if (attempt.caption == nullptr) {
            continue;
        }
        script.Then(attempt.caption, Answer(shown)).Then("Select a hot key", [&](HWND sheet) {
            SCOPED_TRACE(attempt.name);
            EXPECT_EQ(shown, attempt.message);
            if (std::string(attempt.caption) == "Tessaly") {
                EXPECT_EQ(::GetFocus(), ::GetDlgItem(CurrentPage(sheet), IDC_WINDOW_TITLE));
            }
            EXPECT_EQ(wizard_.contentMoves, 0);
        });
    }
    script.Then("Enter a description", [&](HWND sheet) {
        EXPECT_EQ(shown, "");
        EXPECT_EQ(wizard_.contentMoves, 1);
        PressSheet(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(Show({&hotKeyPage, &descPage}, script), IDCANCEL);
    EXPECT_EQ(hotKeyPage.hotKeyText, "Ctrl + Alt + K");
    EXPECT_EQ(hotKeyPage.programTitle, "Notepad");
    EXPECT_EQ(hotKeyPage.anyProgram, 0);
}

// A changed macro opens on its own key and program title with Next only. It keeps its key
// although another macro holds it as long as neither the key nor the title changes; a changed
// title runs the whole check.
TEST_F(WizardPages, ChangedMacroKeepsItsOwnKey) {
    wizard_.mode = kWizardEditing;
    wizard_.macros.Append(KeystrokeRow("Ctrl + Shift + F5", "the macro itself", {}, "Notepad"));
    wizard_.macros.Append(ProgramRow("Ctrl + Shift + F5", "another macro with the key"));
    CHotKeyPage hotKeyPage(wizard_);
    CDescPage descPage(wizard_);
    hotKeyPage.hotKeyText = "Ctrl + Shift + F5";
    hotKeyPage.startingHotKeyText = "Ctrl + Shift + F5";
    hotKeyPage.programTitle = "Notepad";
    std::string shown;
    ModalScript script;
    script
        .Then("Select a hot key",
              [&](HWND sheet) {
                  const HWND page = CurrentPage(sheet);
                  EXPECT_EQ(HeldKey(page), MAKEWORD(VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT));
                  EXPECT_TRUE(Checked(page, IDC_SPECIFIC_PROGRAM));
                  EXPECT_TRUE(Enabled(page, IDC_WINDOW_TITLE));
                  EXPECT_EQ(ItemText(page, IDC_WINDOW_TITLE), "Notepad");
                  EXPECT_EQ(hotKeyPage.startingProgramTitle, "Notepad");
                  EXPECT_EQ(hotKeyPage.anyProgram, 0);
                  EXPECT_EQ(WizardButtons(sheet), static_cast<DWORD>(PSWIZB_NEXT));
                  ::SetDlgItemTextA(page, IDC_WINDOW_TITLE, "Notepad2");
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Error", Answer(shown))
        .Then("Select a hot key",
              [&](HWND sheet) {
                  EXPECT_EQ(shown, "Hot key is already used.  Select another.");
                  ::SetDlgItemTextA(CurrentPage(sheet), IDC_WINDOW_TITLE, "Notepad");
                  shown.clear();
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Enter a description", [&](HWND sheet) {
            EXPECT_EQ(shown, "");
            EXPECT_EQ(wizard_.contentMoves, 1);
            PressSheet(sheet, PSBTN_CANCEL);
        });
    EXPECT_EQ(Show({&hotKeyPage, &descPage}, script), IDCANCEL);
    EXPECT_EQ(hotKeyPage.hotKeyText, "Ctrl + Shift + F5");
}

// A Program macro works with any program: the choice and the title are out of reach, and the
// suggested key goes through.
TEST_F(WizardPages, ProgramMacroHotKeyWorksWithAnyProgram) {
    wizard_.typeText = "Program";
    wizard_.macros.Append(KeystrokeRow("Ctrl + A", "any program keystrokes"));
    CHotKeyPage hotKeyPage(wizard_);
    CDescPage descPage(wizard_);
    ModalScript script;
    script
        .Then("Select a hot key",
              [&](HWND sheet) {
                  const HWND page = CurrentPage(sheet);
                  EXPECT_EQ(HeldKey(page), MAKEWORD('B', HOTKEYF_CONTROL));
                  for (const int id : {IDC_ANY_PROGRAM, IDC_SPECIFIC_PROGRAM, IDC_WINDOW_TITLE,
                                       IDC_WINDOW_TITLE_LABEL}) {
                      EXPECT_FALSE(Enabled(page, id)) << id;
                  }
                  EXPECT_TRUE(Checked(page, IDC_ANY_PROGRAM));
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Enter a description", [](HWND sheet) { PressSheet(sheet, PSBTN_CANCEL); });
    EXPECT_EQ(Show({&hotKeyPage, &descPage}, script), IDCANCEL);
    EXPECT_EQ(hotKeyPage.hotKeyText, "Ctrl + B");
    EXPECT_EQ(hotKeyPage.anyProgram, 1);
}

// Both text pages open on their stored text, refuse text of spaces only and keep an accepted
// text as typed, leading spaces included.
TEST_F(WizardPages, TextTriggerPagesRefuseOnlySpaces) {
    CTypeAMacroPage alphaPage(wizard_);
    CWait4WindowPage windowPage(wizard_);
    CDescPage descPage(wizard_);
    alphaPage.keySequence = "jd";
    windowPage.windowTitle = "Notepad";
    // The Alpha-Macro page's content move leads to the window title page, whose own leads on.
    wizard_.contentPages = {IDD_WAIT_WINDOW_PAGE};
    const struct {
        const char* page;
        int edit;
        const char* startText;
        const char* message;
        const char* accepted;
    } pages[] = {
        {"Alpha-Macro", IDC_KEY_SEQUENCE, "jd",
         "Your key sequence must contain something other than only spaces.", " jd"},
        {"Wait for a Window", IDC_WINDOW_TITLE, "Notepad",
         "Your Window Title must contain something other than only spaces.", "  Note "},
    };
    std::string shown;
    ModalScript script;
    for (const auto& page : pages) {
        script
            .Then(page.page,
                  [&](HWND sheet) {
                      SCOPED_TRACE(page.page);
                      const HWND current = CurrentPage(sheet);
                      EXPECT_EQ(ItemText(current, page.edit), page.startText);
                      ::SetDlgItemTextA(current, page.edit, "   ");
                      PressSheet(sheet, PSBTN_NEXT);
                  })
            .Then("Tessaly", Answer(shown))
            .Then(page.page, [&](HWND sheet) {
                SCOPED_TRACE(page.page);
                const HWND current = CurrentPage(sheet);
                EXPECT_EQ(shown, page.message);
                EXPECT_EQ(::GetFocus(), ::GetDlgItem(current, page.edit));
                ::SetDlgItemTextA(current, page.edit, page.accepted);
                PressSheet(sheet, PSBTN_NEXT);
            });
    }
    script.Then("Enter a description", [&](HWND sheet) {
        EXPECT_EQ(wizard_.contentMoves, 2);
        PressSheet(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(Show({&alphaPage, &windowPage, &descPage}, script), IDCANCEL);
    EXPECT_EQ(alphaPage.keySequence, " jd");
    EXPECT_EQ(windowPage.windowTitle, "  Note ");
}

// While a macro is changed a value page offers Next only and Back keeps it current. The
// Alpha-Macro page takes at most 15 characters.
TEST_F(WizardPages, ChangedMacroCannotLeaveItsValuePageBackwards) {
    wizard_.mode = kWizardEditing;
    CTypeAMacroPage alphaPage(wizard_);
    CTriggerPage triggerPage(wizard_);
    ModalScript script;
    script
        .Then("Alpha-Macro",
              [](HWND sheet) {
                  EXPECT_EQ(WizardButtons(sheet), static_cast<DWORD>(PSWIZB_NEXT));
                  const HWND edit = ::GetDlgItem(CurrentPage(sheet), IDC_KEY_SEQUENCE);
                  ::SetWindowTextA(edit, "");
                  for (const char c : std::string_view("abcdefghijklmnop")) {
                      ::SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
                  }
                  EXPECT_EQ(ItemText(CurrentPage(sheet), IDC_KEY_SEQUENCE), "abcdefghijklmno");
                  PressSheet(sheet, PSBTN_BACK);
              })
        .Then("Alpha-Macro", [&](HWND sheet) {
            EXPECT_EQ(CurrentPage(sheet), alphaPage.Handle());
            PressSheet(sheet, PSBTN_CANCEL);
        });
    EXPECT_EQ(Show({&alphaPage, &triggerPage}, script), IDCANCEL);
}

// The description page opens on the stored text and secure flag with Back and Finish; Back
// answers the page that made the macro's content; Finish takes what the controls hold.
TEST_F(WizardPages, DescriptionPageGoesBackToTheContentAndFinishes) {
    CDescPage descPage(wizard_);
    descPage.description = "Types my address";
    descPage.secure = 1;
    const struct {
        const char* typeText;
        LRESULT back;
    } backs[] = {{"Program", IDD_CMDLIST_PAGE},
                 {"Menu", IDD_CREATE_MENU_PAGE},
                 {"Macro", IDD_MACRO_PAGE},
                 {"Notepad Macro", IDD_MACRO_PAGE}};
    ModalScript script;
    script.Then("Enter a description", [&](HWND sheet) {
        const HWND page = CurrentPage(sheet);
        EXPECT_EQ(ItemText(page, IDC_DESCRIPTION), "Types my address");
        EXPECT_TRUE(Checked(page, IDC_SECURE));
        EXPECT_EQ(WizardButtons(sheet), static_cast<DWORD>(PSWIZB_BACK | PSWIZB_FINISH));
        // Asked as the sheet asks, since the content pages are not part of this sheet.
        for (const auto& back : backs) {
            SCOPED_TRACE(back.typeText);
            wizard_.typeText = back.typeText;
            NMHDR header{sheet, 0, static_cast<UINT>(PSN_WIZBACK)};
            ::SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
            EXPECT_EQ(::GetWindowLongPtrW(page, DWLP_MSGRESULT), back.back);
        }
        ::SetDlgItemTextA(page, IDC_DESCRIPTION, "Types my new address");
        Click(page, IDC_SECURE);
        PressSheet(sheet, PSBTN_FINISH);
    });
    EXPECT_EQ(Show({&descPage}, script), IDOK);
    EXPECT_EQ(descPage.description, "Types my new address");
    EXPECT_EQ(descPage.secure, 0);
}

} // namespace
} // namespace tessaly
