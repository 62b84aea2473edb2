// "Repeat" and "Input your data" from their real templates: hidden copies for what they show,
// modal ones answered from inside their loops for what they refuse and hand back.
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "resources/resource.h"
#include "ui/InputDlgWin32.h"
#include "wizard/RepeatDlgWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {
namespace {

using test::Enabled;
using test::ItemText;
using test::MessageBoxText;
using test::ModalScript;
using test::Press;
using test::WindowText;

// The label of a time field is the control after its spin button.
HWND LabelAfter(HWND dialog, int spin) {
    // GW_HWNDNEXT walks the dialog's children in z-order, which starts out as their order in the
    // template. The label therefore has to come directly after its spin button there; a control
    // placed between the two would be taken for the label.
    return ::GetWindow(::GetDlgItem(dialog, spin), GW_HWNDNEXT);
}

// Gives each test a settings file of its own, so that a note switched off in one test cannot stay
// switched off in the next.
class RepeatDialog : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The spin buttons belong to the up-down class of the common controls. A dialog whose
        // template names a class that isn't registered cannot be created, so this has to run
        // before the first test.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS};
        ::InitCommonControlsEx(&controls);
    }
    void SetUp() override {
        // The process id keeps test processes that run at the same time off each other's file.
        profile_ = (std::filesystem::temp_directory_path() /
                    ("tessaly-repeat-" + std::to_string(::GetCurrentProcessId()) + ".ini"))
                       .string();
        // A run that broke off may have left a file under the same process id. Removing a file
        // that isn't there is no error.
        std::filesystem::remove(profile_);
    }
    void TearDown() override { std::filesystem::remove(profile_); }

    // One row for each time field: its edit control, its spin button, the label expected after
    // that button and the upper end of the spin range.
    static constexpr struct {
        int edit;
        int spin;
        const char* label;
        int maximum;
    } kTimeFields[] = {
        {IDC_REPEAT_HOURS, IDC_HOURS_SPIN, "Hour(s)", 30000},
        {IDC_REPEAT_MINUTES, IDC_MINUTES_SPIN, "Minute(s)", 59},
        {IDC_REPEAT_SECONDS, IDC_SECONDS_SPIN, "Second(s)", 59},
    };

    // Checks which radio button is on and which fields can be edited.
    static void ExpectType(HWND dialog, int type) {
        // The type is compared with the ids of the radio buttons, while callers pass the kRepeat
        // constants, so the two sets must have the same values. Comparing truth values on both
        // sides checks that the chosen button is on and the other two are off.
        for (const int button : {IDC_REPEAT_TIMES, IDC_REPEAT_FOREVER, IDC_REPEAT_TIME}) {
            EXPECT_EQ(::IsDlgButtonChecked(dialog, button) == BST_CHECKED, button == type)
                << "radio " << button;
        }
        // For a forever repeat this comparison and the ones in the loop below all expect disabled
        // controls, since neither a count nor a time applies.
        EXPECT_EQ(Enabled(dialog, IDC_REPEAT_COUNT), type == IDC_REPEAT_TIMES);
        for (const auto& field : kTimeFields) {
            SCOPED_TRACE(field.label);
            EXPECT_EQ(Enabled(dialog, field.edit), type == IDC_REPEAT_TIME);
            EXPECT_EQ(Enabled(dialog, field.spin), type == IDC_REPEAT_TIME);
            EXPECT_EQ(::IsWindowEnabled(LabelAfter(dialog, field.spin)) != FALSE,
                      type == IDC_REPEAT_TIME);
        }
    }

    std::string profile_;
};

// The given settings are shown with the fields of their type editable; a type a damaged file
// gave opens as a count.
TEST_F(RepeatDialog, OpensOnTheGivenSettings) {
    // 4711 matches none of the three types, so it stands for the damaged value and has to show up
    // as kRepeatCount.
    const struct {
        int given;
        int shown;
    } cases[] = {
        {kRepeatCount, kRepeatCount},
        {kRepeatForever, kRepeatForever},
        {kRepeatForTime, kRepeatForTime},
        {4711, kRepeatCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CRepeatDlg dialog("F12", profile_);
        dialog.repeatType = c.given;
        dialog.repeatCount = 12;
        dialog.repeatHours = 2;
        dialog.repeatMinutes = 34;
        dialog.repeatSeconds = 56;
        ASSERT_TRUE(dialog.Create(nullptr));
        const HWND window = dialog.Handle();
        ExpectType(window, c.shown);
        EXPECT_EQ(ItemText(window, IDC_REPEAT_COUNT), "12");
        EXPECT_EQ(ItemText(window, IDC_REPEAT_HOURS), "2");
        EXPECT_EQ(ItemText(window, IDC_REPEAT_MINUTES), "34");
        EXPECT_EQ(ItemText(window, IDC_REPEAT_SECONDS), "56");
        for (const int edit :
             {IDC_REPEAT_COUNT, IDC_REPEAT_HOURS, IDC_REPEAT_MINUTES, IDC_REPEAT_SECONDS}) {
            // The style is checked rather than the typing, because ES_NUMBER only filters
            // keystrokes and SetDlgItemText would get past it.
            EXPECT_TRUE(::GetWindowLongPtrA(::GetDlgItem(window, edit), GWL_STYLE) & ES_NUMBER)
                << "digits only in " << edit;
        }
        for (const auto& field : kTimeFields) {
            SCOPED_TRACE(field.label);
            // Starting at -1 makes a message that fills in nothing fail both checks below, as the
            // range expected runs from 0 to 59 or 30000.
            int low = -1;
            int high = -1;
            ::SendDlgItemMessageW(window, field.spin, UDM_GETRANGE32,
                                  reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, field.maximum);
            EXPECT_EQ(WindowText(LabelAfter(window, field.spin)), field.label);
        }
        dialog.End(IDCANCEL);
    }
}

TEST_F(RepeatDialog, ChoosingATypeSwitchesTheEditableFields) {
    CRepeatDlg dialog("F12", profile_);
    ASSERT_TRUE(dialog.Create(nullptr));
    // Each step changes the type, and time comes up twice: first on the freshly opened dialog,
    // then after a count. WM_COMMAND goes to the dialog and not to the button, so the dialog
    // itself has to move the radio mark as well as switch the fields.
    for (const int type : {kRepeatForTime, kRepeatForever, kRepeatCount, kRepeatForTime}) {
        SCOPED_TRACE(type);
        ::SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(type, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dialog.Item(type)));
        ExpectType(dialog.Handle(), type);
    }
    dialog.End(IDCANCEL);
}

// A length of time of nothing is refused and the dialog stays; once a time is typed OK hands
// back all five settings.
TEST_F(RepeatDialog, RefusesNoTimeThenHandsBackTheSettings) {
    std::vector<std::string> refusals;
    ModalScript script;
    // The steps follow the windows in the order they come up: the dialog, the refusal, then the
    // same dialog again. The third step can only be reached if the refused OK left the dialog
    // open.
    script
        .Then("Repeat",
              [&](HWND dialog) {
                  ::SetDlgItemTextA(dialog, IDC_REPEAT_HOURS, "0");
                  ::SetDlgItemTextA(dialog, IDC_REPEAT_MINUTES, "");
                  ::SetDlgItemTextA(dialog, IDC_REPEAT_SECONDS, "0");
                  Press(dialog, IDC_REPEAT_TIME);
                  Press(dialog, IDOK);
              })
        .Then("Tessaly",
              [&](HWND box) {
                  // The text has to be read first, since OK closes the box.
                  refusals.push_back(MessageBoxText(box));
                  Press(box, IDOK);
              })
        .Then("Repeat", [&](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_REPEAT_SECONDS, "9");
            ::SetDlgItemTextA(dialog, IDC_REPEAT_COUNT, "7");
            // The fields now hold 0 hours, empty minutes and 9 seconds, and the time button is
            // still on from the first step. One field above zero is enough to be accepted.
            Press(dialog, IDOK);
        });

    CRepeatDlg dialog("F12", profile_);
    // The count of 3 and the 5 hours differ from what the script enters, so the 7 and the 0
    // expected below can only come from the fields.
    dialog.repeatCount = 3;
    dialog.repeatHours = 5;
    INT_PTR result = 0;
    // DoModal does not return until the dialog closes, so the script has to act from inside its
    // message loop.
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    // Comparing the whole list also checks that there was exactly one refusal.
    EXPECT_EQ(refusals, std::vector<std::string>{
                            "You have selected to repeat your macro for a certain length of "
                            "time.  But you did not specify how much time."});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.repeatType, kRepeatForTime);
    // The count is handed back too, although the chosen type is a time and its field is disabled.
    EXPECT_EQ(dialog.repeatCount, 7);
    EXPECT_EQ(dialog.repeatHours, 0);
    // The minutes field was left empty, which reads as 0.
    EXPECT_EQ(dialog.repeatMinutes, 0);
    EXPECT_EQ(dialog.repeatSeconds, 9);
}

// Cancel keeps what the caller gave, even after the fields were changed.
TEST_F(RepeatDialog, CancelHandsBackNothing) {
    ModalScript script;
    script.Then("Repeat", [&](HWND dialog) {
        Press(dialog, IDC_REPEAT_FOREVER);
        ::SetDlgItemTextA(dialog, IDC_REPEAT_COUNT, "99");
        Press(dialog, IDCANCEL);
    });
    CRepeatDlg dialog("F12", profile_);
    dialog.repeatCount = 3;
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, IDCANCEL);
    // The type was not set above, so this also fixes kRepeatCount as the value a new dialog starts
    // with.
    EXPECT_EQ(dialog.repeatType, kRepeatCount);
    EXPECT_EQ(dialog.repeatCount, 3);
}

// Repeating forever names the stop key in a note the user can switch off; once switched off the
// dialog closes without it.
TEST_F(RepeatDialog, ForeverNotesTheStopKeyUntilSwitchedOff) {
    std::string note;
    ModalScript first;
    first
        .Then("Repeat",
              [&](HWND dialog) {
                  Press(dialog, IDC_REPEAT_FOREVER);
                  Press(dialog, IDOK);
              })
        .Then("Tessaly", [&](HWND box) {
            // The note shares its caption with the refusal box but is a dialog with a check box,
            // so its text is read from a control by id.
            note = ItemText(box, IDC_PROMPT);
            ::CheckDlgButton(box, IDC_DONT_SHOW, BST_CHECKED);
            Press(box, IDOK);
        });
    CRepeatDlg dialog("Ctrl + Shift + F12", profile_);
    INT_PTR result = 0;
    first.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(first.Finished());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.repeatType, kRepeatForever);
    EXPECT_EQ(note, "You have selected to have your macro run forever.  When you are ready to "
                    "stop your macro hit the <Ctrl + Shift + F12> key on your keyboard.");
    // The default of -1 tells a missing entry from a stored 0, so this passes only if the choice
    // was really written to the file.
    EXPECT_EQ(::GetPrivateProfileIntA("Settings", "StopForever", -1, profile_.c_str()), 0);

    ModalScript again;
    // The dialog still holds kRepeatForever from the first run, so OK alone asks for a forever
    // repeat again. The script has no step for the note, as none should come.
    again.Then("Repeat", [&](HWND dialog) { Press(dialog, IDOK); });
    // Cleared so that the IDOK of the first run cannot pass for that of the second.
    result = 0;
    again.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(again.Finished());
    EXPECT_EQ(result, IDOK);
}

// OK is there exactly while the field holds something, spaces included; a given text opens
// selected whole.
TEST(InputDialog, OkFollowsTheField) {
    const struct {
        const char* initial;
        bool okAtStart;
    } cases[] = {{"Tessaly", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        CInputDlg dialog;
        dialog.caption = "Menu Title";
        dialog.prompt = "What would you like the title on your menu to be?";
        dialog.initialText = c.initial;
        ASSERT_TRUE(dialog.Create(nullptr));
        const HWND window = dialog.Handle();
        EXPECT_EQ(WindowText(window), "Menu Title");
        EXPECT_EQ(ItemText(window, IDC_INPUT_PROMPT),
                  "What would you like the title on your menu to be?");
        EXPECT_EQ(ItemText(window, IDC_INPUT), c.initial);
        EXPECT_EQ(Enabled(window, IDOK), c.okAtStart);
        // The start is set to 1 because 0 is expected: a message that writes nothing would fail.
        // For "Tessaly" the selection runs from 0 to 7, for the empty text from 0 to 0.
        DWORD start = 1;
        DWORD end = 0;
        ::SendDlgItemMessageW(window, IDC_INPUT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                              reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, std::string(c.initial).size());
        // Goes through enabled, disabled and enabled again, so OK has to follow changes in both
        // directions whatever the initial text was. The first pair spells out its type for the
        // other two.
        for (const auto& [typed, ok] : {std::pair{"  ", true}, {"", false}, {"x", true}}) {
            ::SetDlgItemTextA(window, IDC_INPUT, typed);
            EXPECT_EQ(Enabled(window, IDOK), ok) << "field \"" << typed << "\"";
        }
        dialog.End(IDCANCEL);
    }
}

// Enter with an empty field does not close it; a text of spaces is handed back as it is.
TEST(InputDialog, HandsBackTheTypedTextNeverAnEmptyOne) {
    ModalScript script;
    // Both steps wait for the same caption. The second one finds its dialog only because the first
    // OK, pressed on an empty field, did not close it.
    script
        .Then("Macro Name",
              [&](HWND dialog) {
                  ::SetDlgItemTextA(dialog, IDC_INPUT, "");
                  Press(dialog, IDOK);
              })
        .Then("Macro Name", [&](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_INPUT, "   ");
            Press(dialog, IDOK);
        });
    CInputDlg dialog;
    dialog.caption = "Macro Name";
    dialog.prompt = "What would you like to call this macro?";
    // Differs from the spaces typed later, so the result can't be the initial text handed back.
    dialog.initialText = "Open the mail";
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.result, "   ");
}

TEST(InputDialog, CancelHandsBackNothing) {
    ModalScript script;
    script.Then("Macro Name", [&](HWND dialog) {
        ::SetDlgItemTextA(dialog, IDC_INPUT, "typed");
        Press(dialog, IDCANCEL);
    });
    CInputDlg dialog;
    dialog.caption = "Macro Name";
    dialog.initialText = "given";
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, IDCANCEL);
    // Neither the text typed nor the initial one gets into the result, so a caller sees an empty
    // string after Cancel.
    EXPECT_EQ(dialog.result, "");
}

} // namespace
} // namespace tessaly
