// "Password", "New Hot Key" and "Schedule a Macro" shown modally from their real templates and
// answered from inside their loops, message boxes included.
#include "../support/dialog_controls.h"
#include "../support/macro_rows.h"
#include "../support/modal_script.h"
#include "resources/resource.h"
#include "system/KeyNamesWin32.h"
#include "wizard/NewHotKeyDlgWin32.h"
#include "wizard/PasswordDlgWin32.h"
#include "wizard/ScheduleDlgWin32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace tessaly {
namespace {

using test::ItemText;
using test::KeystrokeRow;
using test::MessageBoxText;
using test::ModalScript;
using test::Press;
using test::ProgramRow;

// Each wrong try shows the refusal and leaves the dialog open on an empty, focused field; the
// right password then closes it with OK, and without one Cancel gives up.
TEST(PasswordDialog, ClosesWithOkOnlyForTheRightPassword) {
    const struct {
        const char* setting;
        std::vector<const char*> wrongTries;
        const char* rightPassword; // null: none is right, the user cancels
    } cases[] = {
        {"secret", {"Secret", "secret ", ""}, "secret"},
        {"", {"", "anything"}, nullptr}, // without a password set no password is right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("setting \"") + c.setting + "\"");
        LONG_PTR editStyle = 0;
        std::vector<std::string> refusals;
        std::vector<std::string> leftInEdit;
        int focusedAfterRefusal = 0;
        ModalScript script;
        script.Then("Password", [&](HWND dialog) {
            editStyle = ::GetWindowLongPtrA(::GetDlgItem(dialog, IDC_PASSWORD), GWL_STYLE);
        });
        for (const char* typed : c.wrongTries) {
            script
                .Then("Password",
                      [&, typed](HWND dialog) {
                          ::SetDlgItemTextA(dialog, IDC_PASSWORD, typed);
                          Press(dialog, IDOK);
                      })
                .Then("Tessaly",
                      [&](HWND box) {
                          refusals.push_back(MessageBoxText(box));
                          Press(box, IDOK);
                      })
                .Then("Password", [&](HWND dialog) {
                    leftInEdit.push_back(ItemText(dialog, IDC_PASSWORD));
                    focusedAfterRefusal +=
                        ::GetFocus() == ::GetDlgItem(dialog, IDC_PASSWORD) ? 1 : 0;
                });
        }
        script.Then("Password", [&](HWND dialog) {
            if (c.rightPassword == nullptr) {
                Press(dialog, IDCANCEL);
                return;
            }
            ::SetDlgItemTextA(dialog, IDC_PASSWORD, c.rightPassword);
            Press(dialog, IDOK);
        });

        INT_PTR result = 0;
        script.Run([&] { result = CPasswordDlg(c.setting).DoModal(nullptr); });
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(editStyle & ES_PASSWORD);
        EXPECT_EQ(result, c.rightPassword ? IDOK : IDCANCEL);
        EXPECT_EQ(refusals, std::vector<std::string>(c.wrongTries.size(), "Invalid password"));
        EXPECT_EQ(leftInEdit, std::vector<std::string>(c.wrongTries.size(), ""));
        EXPECT_EQ(focusedAfterRefusal, static_cast<int>(c.wrongTries.size()));
    }
}

class NewHotKeyDialog : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_HOTKEY_CLASS};
        ::InitCommonControlsEx(&controls);
    }

    static WORD Held(HWND dialog) {
        return static_cast<WORD>(::SendDlgItemMessageW(dialog, IDC_HOTKEY, HKM_GETHOTKEY, 0, 0));
    }
    static void Put(HWND dialog, WORD hotKey) {
        ::SendDlgItemMessageW(dialog, IDC_HOTKEY, HKM_SETHOTKEY, hotKey, 0);
    }

    Win32KeyNames names_;
    KeyVocabulary keys_{names_};
};

// Opens on a free key, refuses a missing key and the keys of macros that take them, and gives
// the key it closed on.
TEST_F(NewHotKeyDialog, OpensOnAFreeKeyAndClosesOnlyOnOne) {
    MacroCollection rows;
    rows.Append(ProgramRow("Ctrl + A", "program"));
    rows.Append(KeystrokeRow("Ctrl + B", "any program"));
    rows.Append(KeystrokeRow("Ctrl + C", "notepad only", {}, "Notepad"));
    const struct {
        WORD key;
        const char* refusal;
    } refused[] = {
        {MAKEWORD('A', HOTKEYF_CONTROL), "Hot key is already used.  Select another."},
        {MAKEWORD('B', HOTKEYF_CONTROL), "Hot key is already used.  Select another."},
        {0, "Please select a hot key"},
    };

    WORD offered = 0;
    std::vector<std::string> shown;
    ModalScript script;
    script.Then("New Hot Key", [&](HWND dialog) { offered = Held(dialog); });
    for (const auto& r : refused) {
        script
            .Then("New Hot Key",
                  [&](HWND dialog) {
                      Put(dialog, r.key);
                      Press(dialog, IDOK);
                  })
            .Then("Error", [&](HWND box) {
                shown.push_back(MessageBoxText(box));
                Press(box, IDOK);
            });
    }
    script.Then("New Hot Key", [&](HWND dialog) {
        Put(dialog, MAKEWORD('B', HOTKEYF_CONTROL | HOTKEYF_ALT));
        Press(dialog, IDOK);
    });

    CNewHotKeyDlg dialog(rows, false, keys_);
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    // A macro for a specific program does not keep its key from the new macro.
    EXPECT_EQ(offered, MAKEWORD('C', HOTKEYF_CONTROL));
    ASSERT_EQ(shown.size(), std::size(refused));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], refused[i].refusal);
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.hotKeyText, "Ctrl + Alt + B");
}

TEST(ScheduleDialog, EachButtonClosesWithItsOwnResult) {
    const struct {
        int button;
        const char* text;
        INT_PTR result;
    } cases[] = {
        {IDC_SCHEDULE_NEW, "&Schedule this Macro", IDC_SCHEDULE_NEW},
        {IDC_SCHEDULE_EDIT, "&Edit the Schedule for this Macro", IDC_SCHEDULE_EDIT},
        {IDC_SCHEDULE_DELETE, "&Delete the Schedule for this Macro", IDC_SCHEDULE_DELETE},
        {IDCANCEL, "&Close", IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text;
        ModalScript script;
        script.Then("Schedule a Macro", [&](HWND dialog) {
            text = ItemText(dialog, c.button);
            // OK is no choice: it must leave the dialog open.
            Press(dialog, IDOK);
            Press(dialog, c.button);
        });
        INT_PTR result = 0;
        script.Run([&] { result = CScheduleDlg().DoModal(nullptr); });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(result, c.result);
    }
}

} // namespace
} // namespace tessaly
