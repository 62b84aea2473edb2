// The Macro Wizard's page flows, driven through the real sheet: each step waits for the page
// whose caption the wizard shows, acts on its controls and presses the sheet's buttons.
#include "../support/dialog_controls.h"
#include "../support/macro_rows.h"
#include "../support/modal_script.h"
#include "resources/resource.h"
#include "system/KeyNamesWin32.h"
#include "ui/DialogWin32.h"
#include "wizard/MacroWizardWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tessaly {
namespace {

using test::Click;
using test::CurrentPage;
using test::KeystrokeRow;
using test::ModalScript;
using test::PressSheet;

// The sheet's own buttons.
constexpr int kBackButton = 0x3023;
// These are window ids for looking the buttons up on the sheet. PressSheet takes the PSBTN_ values
// instead, which are a different numbering.
constexpr int kNextButton = 0x3024;
constexpr int kFinishButton = 0x3025;

// A script step finds its page by this caption, so the texts must equal what the wizard shows;
// renaming a page there needs the same change here.
constexpr char kTypePage[] = "Create Macro";
constexpr char kTriggerPage[] = "Choose a Trigger";
constexpr char kHotKeyPage[] = "Select a hot key";
constexpr char kActivatePage[] = "Activate a program";
constexpr char kProgramsPage[] = "List programs to launch";
constexpr char kRecordPage[] = "Record a macro";
constexpr char kDescPage[] = "Enter a description";

// Stands in for the main window: a recording "captures" two key events at once and ends when
// the test says so.
class FakeHost final : public WizardHost {
  public:
    // Fills the event list at once but only remembers the target, so the wizard stays in its
    // recording state until a test calls RecordingEnded on it. Returning true tells the wizard
    // that the recording has started.
    bool StartRecording(RecordingTarget& target, EventList& events, bool, bool) override {
        events = {MacroEvent(EventMsg{kKeyDown, 'Q', 0, 0, 0}),
                  MacroEvent(EventMsg{kKeyUp, 'Q', 0, 0, 0})};
        recording = &target;
        return true;
    }
    std::string StopHotKeyText() const override { return "Pause"; }
    std::string ProfilePath() const override { return {}; }
    bool SecureHidden() const override { return true; }
    void TestMenu(const CMacroMenu&) override {}
    std::string MacroFileName() const override { return {}; }

    // Not owned. Null until the first recording starts, and not reset when one ends, so it goes on
    // pointing at the last target.
    RecordingTarget* recording = nullptr;
};

// A wizard sheet keeps the buttons it does not offer as hidden or disabled windows, so finding the
// window is not enough.
bool ButtonEnabled(HWND sheet, int button) {
    const HWND control = ::GetDlgItem(sheet, button);
    return control != nullptr && ::IsWindowVisible(control) && ::IsWindowEnabled(control);
}

// Which of Back, Next and Finish the sheet offers, as "BNF" letters.
std::string WizardButtons(HWND sheet) {
    // The letters come in a fixed order, so the tests can compare whole strings: "N" on the first
    // page, "BN" in the middle, "BF" at the end.
    std::string offered;
    offered += ButtonEnabled(sheet, kBackButton) ? "B" : "";
    offered += ButtonEnabled(sheet, kNextButton) ? "N" : "";
    offered += ButtonEnabled(sheet, kFinishButton) ? "F" : "";
    return offered;
}

void SetText(HWND sheet, int control, const char* text) {
    ::SetDlgItemTextA(CurrentPage(sheet), control, text);
}

class MacroWizard : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        // Lets a test press Next on the type page without choosing anything and still come to the
        // recording page.
        settings.defaultMacroType = IDC_TYPE_RECORD;
    }

    // Records on the recording page, checking the buttons before and after.
    void RecordOnPage(ModalScript& script, const char* buttonsBefore) {
        script
            .Then(kRecordPage,
                  [this, buttonsBefore](HWND sheet) {
                      EXPECT_EQ(WizardButtons(sheet), buttonsBefore);
                      Click(CurrentPage(sheet), IDC_RECORD);
                  })
            .Then(kRecordPage,
                  [this](HWND) {
                      ASSERT_NE(host.recording, nullptr);
                      host.recording->RecordingEnded();
                  })
            // The sheet takes new wizard buttons through its queue.
            .Then(kRecordPage, [](HWND sheet) {
                EXPECT_EQ(WizardButtons(sheet), "BN");
                EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(CurrentPage(sheet), IDC_RECORD_CLEAR)));
                PressSheet(sheet, PSBTN_NEXT);
            });
    }

    void Describe(ModalScript& script, const char* description) {
        script.Then(kDescPage, [description](HWND sheet) {
            // The last page offers Finish in place of Next.
            EXPECT_EQ(WizardButtons(sheet), "BF");
            SetText(sheet, IDC_DESCRIPTION, description);
            PressSheet(sheet, PSBTN_FINISH);
        });
    }

    FakeHost host;
    MacroCollection macros;
    Settings settings;
    Win32KeyNames keyNames;
    KeyVocabulary vocabulary{keyNames};
    // Declared last so that everything it is built from exists before it and outlives it. It is
    // built before SetUp and the test bodies change the settings, so the tests depend on it seeing
    // those later changes.
    CMacroWizard wizard{host, macros, settings, vocabulary};
};

TEST_F(MacroWizard, RecordedMacroGoesThroughTheTriggerAndBackFromTheRecordingPage) {
    ModalScript script;
    script
        .Then(kTypePage,
              [](HWND sheet) {
                  EXPECT_EQ(WizardButtons(sheet), "N");
                  Click(CurrentPage(sheet), IDC_TYPE_RECORD);
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then(kTriggerPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then(kHotKeyPage,
              [](HWND sheet) {
                  EXPECT_EQ(WizardButtons(sheet), "BN");
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then(kRecordPage, [](HWND sheet) {
            EXPECT_EQ(WizardButtons(sheet), "B");
            PressSheet(sheet, PSBTN_BACK);
        });
    script.Then(kHotKeyPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    RecordOnPage(script, "B");
    Describe(script, "Types Q");

    std::optional<MacroRow> added;
    script.Run([&] { added = wizard.AddMacro(nullptr, "December 15, 2026"); });

    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->record.triggerKind, kTriggerHotKey);
    EXPECT_EQ(added->record.trigger, "Ctrl + A");
    EXPECT_EQ(added->typeText, "Macro");
    EXPECT_EQ(added->description, "Types Q");
    EXPECT_EQ(added->date, "December 15, 2026");
    EXPECT_EQ(added->image, kImageEnabled);
    ASSERT_TRUE(added->record.events);
    EXPECT_EQ(added->record.events->events.size(), 2u);
    EXPECT_EQ(added->record.events->speed, settings.playbackSpeed);
}

TEST_F(MacroWizard, ActivatingMacroPassesTheActivatePageBothWays) {
    ModalScript script;
    const auto answerNo = [](HWND box) { test::Press(box, IDNO); };
    script
        .Then(kTypePage,
              [](HWND sheet) {
                  Click(CurrentPage(sheet), IDC_TYPE_ACTIVATE);
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then(kTriggerPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then(kHotKeyPage,
              [](HWND sheet) {
                  Click(CurrentPage(sheet), IDC_SPECIFIC_PROGRAM);
                  SetText(sheet, IDC_WINDOW_TITLE, "Notepad");
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then(kActivatePage,
              [](HWND sheet) {
                  EXPECT_EQ(WizardButtons(sheet), "BN");
                  SetText(sheet, IDC_ACTIVATE_TITLE, "Untitled - Notepad");
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then("Tessaly", answerNo)
        .Then(kRecordPage,
              [](HWND sheet) {
                  // Activating something is content enough to go on without a recording.
                  EXPECT_EQ(WizardButtons(sheet), "BN");
                  PressSheet(sheet, PSBTN_BACK);
              })
        .Then(kActivatePage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then("Tessaly", answerNo);
    RecordOnPage(script, "BN");
    Describe(script, "Notepad macro");

    std::optional<MacroRow> added;
    script.Run([&] { added = wizard.AddMacro(nullptr, "December 15, 2026"); });

    ASSERT_TRUE(added.has_value());
    ASSERT_TRUE(added->record.events);
    EXPECT_EQ(added->record.events->activateTitle, "Untitled - Notepad");
    EXPECT_EQ(added->record.events->programTitle, "Notepad");
    EXPECT_EQ(added->typeText, "Notepad Macro");
}

TEST_F(MacroWizard, CancelAddsNothingAndForgetsTheRecording) {
    ModalScript script;
    script.Then(kTypePage, [](HWND sheet) {
        Click(CurrentPage(sheet), IDC_TYPE_RECORD);
        PressSheet(sheet, PSBTN_NEXT);
    });
    script.Then(kTriggerPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    script.Then(kHotKeyPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    script.Then(kRecordPage, [](HWND sheet) { Click(CurrentPage(sheet), IDC_RECORD); });
    script.Then(kRecordPage, [this](HWND sheet) {
        host.recording->RecordingEnded();
        PressSheet(sheet, PSBTN_CANCEL);
    });
    std::optional<MacroRow> added;
    script.Run([&] { added = wizard.AddMacro(nullptr, "December 15, 2026"); });
    EXPECT_FALSE(added.has_value());

    // The next run starts on an empty recording: the recording page offers Back only.
    ModalScript again;
    again.Then(kTypePage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    again.Then(kTriggerPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    again.Then(kHotKeyPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    again.Then(kRecordPage, [](HWND sheet) {
        EXPECT_EQ(WizardButtons(sheet), "B");
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(CurrentPage(sheet), IDC_RECORD_CLEAR)));
        PressSheet(sheet, PSBTN_CANCEL);
    });
    again.Run([&] { added = wizard.AddMacro(nullptr, "December 15, 2026"); });
    EXPECT_FALSE(added.has_value());
}

// Editing opens on the trigger value page without Back, and shows the activate page only for a
// macro that activates something.
TEST_F(MacroWizard, EditingSkipsOrShowsTheActivatePageAndNeverGoesBackFromTheTrigger) {
    struct Case {
        const char* name;
        std::string activateTitle;
        const char* pageAfterTrigger;
    };
    for (const Case& c : {Case{"no activation", "", kRecordPage},
                          Case{"activates a window", "Calculator", kActivatePage}}) {
        SCOPED_TRACE(c.name);
        MacroRow row = KeystrokeRow("Ctrl + Q", "Old", {MacroEvent(EventMsg{kKeyDown, 'Q'})});
        row.record.events->activateTitle = c.activateTitle;
        // Neither of the pictures usual for a new macro nor a secure one, so the check after the
        // edit shows that a disabled macro stays disabled.
        row.image = kImageDisabled;

        ModalScript script;
        script.Then(kHotKeyPage, [](HWND sheet) {
            EXPECT_EQ(WizardButtons(sheet), "N");
            PressSheet(sheet, PSBTN_NEXT);
        });
        // The script follows the case: an empty title leads straight from the hot key to the
        // recording page, while "Calculator" adds the activate page and its box in between.
        if (!c.activateTitle.empty()) {
            script.Then(kActivatePage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
            script.Then("Tessaly", [](HWND box) { test::Press(box, IDNO); });
        }
        script.Then(kRecordPage, [](HWND sheet) {
            // The edited macro already has an event, so Next is offered without recording again.
            EXPECT_EQ(WizardButtons(sheet), "BN");
            PressSheet(sheet, PSBTN_NEXT);
        });
        Describe(script, "New");
        bool finished = false;
        // The row is changed in place, and true means that the wizard was finished. The fields no
        // step touched, such as the trigger and the single event, must come out as they went in.
        script.Run([&] { finished = wizard.EditMacro(nullptr, row, "December 15, 2026"); });

        ASSERT_TRUE(finished);
        EXPECT_EQ(row.record.trigger, "Ctrl + Q");
        EXPECT_EQ(row.description, "New");
        EXPECT_EQ(row.image, kImageDisabled);
        EXPECT_EQ(row.date, "December 15, 2026");
        ASSERT_TRUE(row.record.events);
        EXPECT_EQ(row.record.events->events.size(), 1u);
        EXPECT_EQ(row.record.events->activateTitle, c.activateTitle);
    }
}

TEST_F(MacroWizard, ClearingTheProgramTitleMakesAPlainMacroAgain) {
    MacroRow row =
        KeystrokeRow("Ctrl + Q", "Notepad only", {MacroEvent(EventMsg{kKeyDown, 'Q'})}, "Notepad");
    ASSERT_EQ(row.typeText, "Notepad Macro");
    ModalScript script;
    script.Then(kHotKeyPage, [](HWND sheet) {
        EXPECT_EQ(ControlText(::GetDlgItem(CurrentPage(sheet), IDC_WINDOW_TITLE)), "Notepad");
        Click(CurrentPage(sheet), IDC_ANY_PROGRAM);
        PressSheet(sheet, PSBTN_NEXT);
    });
    script.Then(kRecordPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    Describe(script, "Any program");
    script.Run([&] { EXPECT_TRUE(wizard.EditMacro(nullptr, row, "December 15, 2026")); });

    EXPECT_EQ(row.typeText, "Macro");
    ASSERT_TRUE(row.record.events);
    EXPECT_EQ(row.record.events->programTitle, "");
}

TEST_F(MacroWizard, SecureFlagOfAnEditedMacroDoesNotCarryIntoTheNextAdd) {
    MacroRow row = KeystrokeRow("Ctrl + Q", "Secret", {MacroEvent(EventMsg{kKeyDown, 'Q'})});
    row.image = kImageSecure;
    ModalScript edit;
    edit.Then(kHotKeyPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    edit.Then(kRecordPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    edit.Then(kDescPage, [](HWND sheet) {
        EXPECT_EQ(::IsDlgButtonChecked(CurrentPage(sheet), IDC_SECURE), BST_CHECKED);
        PressSheet(sheet, PSBTN_FINISH);
    });
    edit.Run([&] { EXPECT_TRUE(wizard.EditMacro(nullptr, row, "December 15, 2026")); });
    EXPECT_EQ(row.image, kImageSecure);
    EXPECT_EQ(row.record.secure, 1);

    ModalScript add;
    add.Then(kTypePage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    add.Then(kTriggerPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    add.Then(kHotKeyPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    RecordOnPage(add, "B");
    add.Then(kDescPage, [](HWND sheet) {
        EXPECT_EQ(::IsDlgButtonChecked(CurrentPage(sheet), IDC_SECURE), BST_UNCHECKED);
        SetText(sheet, IDC_DESCRIPTION, "Plain");
        PressSheet(sheet, PSBTN_FINISH);
    });
    std::optional<MacroRow> added;
    add.Run([&] { added = wizard.AddMacro(nullptr, "December 15, 2026"); });
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->image, kImageEnabled);
    EXPECT_EQ(added->record.secure, 0);
}

TEST_F(MacroWizard, ProgramMacroListsItsProgramsInOrder) {
    ModalScript script;
    script
        .Then(kTypePage,
              [](HWND sheet) {
                  Click(CurrentPage(sheet), IDC_TYPE_PROGRAM);
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then(kTriggerPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then(kHotKeyPage,
              [](HWND sheet) {
                  EXPECT_FALSE(
                      ::IsWindowEnabled(::GetDlgItem(CurrentPage(sheet), IDC_SPECIFIC_PROGRAM)));
                  PressSheet(sheet, PSBTN_NEXT);
              })
        .Then(kProgramsPage,
              [](HWND sheet) {
                  EXPECT_EQ(WizardButtons(sheet), "B");
                  test::Press(CurrentPage(sheet), IDC_ADD);
              })
        .Then("Select a program to run",
              [](HWND dialog) {
                  ::SetDlgItemTextA(dialog, IDC_ENTRY_PROGRAM, "C:\\Tools\\first.exe");
                  ::SetDlgItemTextA(dialog, IDC_ENTRY_PARAMETERS, "/x");
                  test::Press(dialog, IDOK);
              })
        .Then(kProgramsPage, [](HWND sheet) {
            EXPECT_EQ(WizardButtons(sheet), "BN");
            PressSheet(sheet, PSBTN_NEXT);
        });
    Describe(script, "Opens a tool");
    std::optional<MacroRow> added;
    script.Run([&] { added = wizard.AddMacro(nullptr, "December 15, 2026"); });

    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->typeText, "Program");
    ASSERT_TRUE(added->record.programs);
    EXPECT_EQ(added->record.programs->entries,
              (std::vector<ProgramEntry>{{"C:\\Tools\\first.exe", "/x", 1}}));
    EXPECT_FALSE(added->record.events);
}

// The recording page starts from the user's playback settings, reads the speed back from its
// controls, and Clear takes the recording away again.
TEST_F(MacroWizard, RecordingPageShowsAndReadsThePlaybackSettings) {
    settings.playbackSpeed = 0;
    settings.repeatType = kRepeatForTime;
    settings.repeatHours = 1;
    settings.repeatMinutes = 2;
    settings.repeatSeconds = 3;
    const auto speedControlsEnabled = [](HWND page) {
        return std::string(::IsWindowEnabled(::GetDlgItem(page, IDC_SPEED)) ? "slider " : "") +
               (::IsWindowEnabled(::GetDlgItem(page, IDC_SPEED_SLOW)) ? "slow " : "") +
               (::IsWindowEnabled(::GetDlgItem(page, IDC_SPEED_FAST)) ? "fast" : "");
    };
    ModalScript script;
    script.Then(kTypePage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then(kTriggerPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then(kHotKeyPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); })
        .Then(kRecordPage, [&](HWND sheet) {
            const HWND page = CurrentPage(sheet);
            EXPECT_EQ(ControlText(::GetDlgItem(page, IDC_STOP_KEY_LABEL)), "Pause");
            EXPECT_EQ(ControlText(::GetDlgItem(page, IDC_REPEAT_SUMMARY)), "for  1:02:03");
            EXPECT_EQ(::IsDlgButtonChecked(page, IDC_RECORDED_SPEED), BST_CHECKED);
            EXPECT_EQ(speedControlsEnabled(page), "");
            EXPECT_EQ(::SendDlgItemMessageW(page, IDC_SPEED, TBM_GETPOS, 0, 0), 6);
            // The macro may be typed by hand in the editor from the start.
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_RECORD_CREATE_EDIT)));
            Click(CurrentPage(sheet), IDC_RECORDED_SPEED);
            EXPECT_EQ(speedControlsEnabled(page), "slider slow fast");
            ::SendDlgItemMessageW(page, IDC_SPEED, TBM_SETPOS, TRUE, 9);
            Click(CurrentPage(sheet), IDC_RECORD);
        });
    script
        .Then(kRecordPage,
              [this](HWND sheet) {
                  // Not while the recording runs; back at its end.
                  const HWND edit = ::GetDlgItem(CurrentPage(sheet), IDC_RECORD_CREATE_EDIT);
                  EXPECT_FALSE(::IsWindowEnabled(edit));
                  host.recording->RecordingEnded();
                  EXPECT_TRUE(::IsWindowEnabled(edit));
              })
        .Then(kRecordPage,
              [](HWND sheet) {
                  Click(CurrentPage(sheet), IDC_RECORD_CLEAR);
                  EXPECT_FALSE(
                      ::IsWindowEnabled(::GetDlgItem(CurrentPage(sheet), IDC_RECORD_CLEAR)));
              })
        .Then(kRecordPage,
              [](HWND sheet) {
                  // Nothing recorded any more: a new macro cannot go on.
                  EXPECT_EQ(WizardButtons(sheet), "B");
                  Click(CurrentPage(sheet), IDC_RECORD);
              })
        .Then(kRecordPage, [this](HWND) { host.recording->RecordingEnded(); })
        .Then(kRecordPage, [](HWND sheet) { PressSheet(sheet, PSBTN_NEXT); });
    Describe(script, "Timed");
    std::optional<MacroRow> added;
    script.Run([&] { added = wizard.AddMacro(nullptr, "December 15, 2026"); });

    ASSERT_TRUE(added.has_value());
    ASSERT_TRUE(added->record.events);
    const CMacroEvents& content = *added->record.events;
    EXPECT_EQ(content.speed, 9);
    EXPECT_EQ(content.repeatType, kRepeatForTime);
    EXPECT_EQ(std::tuple(content.repeatHours, content.repeatMinutes, content.repeatSeconds),
              std::tuple(1, 2, 3));
    EXPECT_EQ(content.events.size(), 2u);
}

} // namespace
} // namespace tessaly
