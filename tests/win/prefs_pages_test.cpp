// The Preferences pages "Macro Type", "Program" and "Colors", each shown from its real template in
// a tabbed sheet and driven from inside the sheet's loop: what they show from the values, what
// Read gives back after the controls change, and when they mark the sheet changed.
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "language/EventRecord.h"
#include "prefs/ColorPageWin32.h"
#include "prefs/MacroTypePageWin32.h"
#include "prefs/ProgramPageWin32.h"
#include "resources/resource.h"
#include "system/KeyNamesWin32.h"

#include <colordlg.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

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
using test::ModalScript;
using test::PressSheet;

constexpr char kSheet[] = "Preferences";

// Counts the pages' requests to mark the sheet changed, which the sheet sees before its own
// handler.
class ChangeCounter final : public DialogFilter {
  public:
    ChangeCounter() { SetDialogFilter(this); }
    ~ChangeCounter() override { SetDialogFilter(nullptr); }
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;

    bool Filter(HWND, UINT message, WPARAM, LPARAM, INT_PTR&) override {
        if (message == PSM_CHANGED) {
            ++changes;
        }
        return false;
    }

    int changes = 0;
};

class PrefsPages : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_HOTKEY_CLASS | ICC_TAB_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    // Shows the pages, the first one current, and answers the sheet and its boxes with
    // `script`, whose last step must close the sheet.
    static INT_PTR Show(std::initializer_list<CPropertyPage*> pages, ModalScript& script) {
        CSkinPropertySheet sheet(L"Preferences", false);
        for (CPropertyPage* page : pages) {
            sheet.AddPage(*page);
        }
        INT_PTR result = -1;
        script.Run([&] { result = sheet.DoModal(nullptr); });
        EXPECT_TRUE(script.Finished()) << "steps done: " << script.StepsDone();
        return result;
    }

    PreferencesPages values_;
    ChangeCounter counter_;
    Win32KeyNames names_;
    const KeyVocabulary keys_{names_};
    const StandardMessageClassifier classifier_;
    const LanguageServices services_{keys_, classifier_};
};

constexpr int kTypeButtons[] = {IDC_TYPE_PROGRAM, IDC_TYPE_RECORD, IDC_TYPE_ACTIVATE,
                                IDC_TYPE_MENU};

// The page opens on the default type, the four buttons bold; a click makes its type the
// default and marks the sheet changed; Read takes the checked button.
TEST_F(PrefsPages, MacroTypePageChoosesTheDefaultType) {
    values_.defaultMacroType = IDC_TYPE_ACTIVATE;
    CMacroTypePage page(values_);
    ModalScript script;
    script.Then(kSheet, [&](HWND sheet) {
        const HWND shown = CurrentPage(sheet);
        for (const int button : kTypeButtons) {
            EXPECT_EQ(Checked(shown, button), button == IDC_TYPE_ACTIVATE) << button;
            EXPECT_EQ(FontWeight(::GetDlgItem(shown, button)), FW_BOLD) << button;
        }
        EXPECT_EQ(counter_.changes, 0);
        Click(shown, IDC_TYPE_MENU);
        EXPECT_EQ(values_.defaultMacroType, IDC_TYPE_MENU);
        EXPECT_EQ(counter_.changes, 1);
        // Checked without a click, as a keyboard move through the group can leave it.
        ::CheckRadioButton(shown, IDC_TYPE_PROGRAM, IDC_TYPE_MENU, IDC_TYPE_RECORD);
        page.Read();
        EXPECT_EQ(values_.defaultMacroType, IDC_TYPE_RECORD);
        PressSheet(sheet, PSBTN_OK);
    });
    EXPECT_EQ(Show({&page}, script), IDOK);
    values_.defaultMacroType = IDC_TYPE_PROGRAM;
    page.Read();
    EXPECT_EQ(values_.defaultMacroType, IDC_TYPE_PROGRAM) << "read after the sheet closed";
}

WORD HeldKey(HWND page, int id) {
    return static_cast<WORD>(::SendDlgItemMessageW(page, id, HKM_GETHOTKEY, 0, 0));
}

// The page opens with the password in both new-password edits, hidden, the old-password edit
// empty and disabled, the mail account and the three hot keys from their texts, and the
// password-changed flag clear: an untouched page keeps every value.
TEST_F(PrefsPages, ProgramPageShowsTheValuesAndAnUntouchedPageKeepsThem) {
    values_.program.newPassword = values_.program.retypedPassword = "s3cret";
    values_.program.oldPassword = "left over";
    values_.program.passwordChanged = true;
    values_.program.emailServer = "mail.example.com";
    values_.program.emailUserId = "me";
    values_.program.emailPwd = "mailpass";
    CProgramPage page(values_, keys_);
    page.hotKeyTexts = {"Ctrl + F9", "", "Alt + Shift + F11"};
    ModalScript script;
    script.Then(kSheet, [&](HWND sheet) {
        const HWND shown = CurrentPage(sheet);
        for (const int id : {IDC_NEW_PASSWORD, IDC_RETYPE_PASSWORD}) {
            EXPECT_EQ(ItemText(shown, id), "s3cret") << id;
        }
        for (const int id :
             {IDC_NEW_PASSWORD, IDC_RETYPE_PASSWORD, IDC_OLD_PASSWORD, IDC_EMAIL_PASSWORD}) {
            EXPECT_NE(::SendDlgItemMessageW(shown, id, EM_GETPASSWORDCHAR, 0, 0), 0) << id;
        }
        EXPECT_EQ(::SendDlgItemMessageW(shown, IDC_EMAIL_SERVER, EM_GETPASSWORDCHAR, 0, 0), 0);
        EXPECT_EQ(ItemText(shown, IDC_OLD_PASSWORD), "");
        EXPECT_FALSE(Enabled(shown, IDC_OLD_PASSWORD));
        EXPECT_FALSE(Enabled(shown, IDC_OLD_PASSWORD_LABEL));
        EXPECT_FALSE(values_.program.passwordChanged);
        EXPECT_EQ(counter_.changes, 0);
        EXPECT_EQ(ItemText(shown, IDC_EMAIL_SERVER), "mail.example.com");
        EXPECT_EQ(ItemText(shown, IDC_EMAIL_USER), "me");
        EXPECT_EQ(ItemText(shown, IDC_EMAIL_PASSWORD), "mailpass");
        EXPECT_EQ(HeldKey(shown, IDC_ACTIVATION_HOTKEY), MAKEWORD(VK_F9, HOTKEYF_CONTROL));
        EXPECT_EQ(HeldKey(shown, IDC_ENABLE_DISABLE_HOTKEY), 0);
        EXPECT_EQ(HeldKey(shown, IDC_STOP_HOTKEY), MAKEWORD(VK_F11, HOTKEYF_ALT | HOTKEYF_SHIFT));
        EXPECT_EQ(FontWeight(::GetDlgItem(shown, IDC_DEFAULT_STOP_NOTE)), FW_BOLD);
        EXPECT_EQ(ItemText(shown, IDC_DEFAULT_STOP_NOTE), "The default is <Pause>.");
        page.Read();
        PressSheet(sheet, PSBTN_OK);
    });
    EXPECT_EQ(Show({&page}, script), IDOK);
    const ProgramPageValues& program = values_.program;
    EXPECT_EQ(program.newPassword, "s3cret");
    EXPECT_EQ(program.retypedPassword, "s3cret");
    EXPECT_EQ(program.oldPassword, "");
    EXPECT_FALSE(program.passwordChanged);
    EXPECT_EQ(program.emailPwd, "mailpass");
    ASSERT_TRUE(program.hotKeys.has_value());
    EXPECT_EQ(program.hotKeys->activation, (HotKey{kModCtrl, VK_F9}));
    EXPECT_EQ(program.hotKeys->enableDisable, (HotKey{}));
    EXPECT_EQ(program.hotKeys->stop, (HotKey{kModAlt | kModShift, VK_F11}));
}

// Typing in either new-password edit sets the flag, empties and enables the old-password edit
// and its label, and marks the sheet changed; Read gives back the edits and the keys now held;
// applying clears the flag, so a later OK does not ask for the old password again.
TEST_F(PrefsPages, ProgramPageAsksForTheOldPasswordOnceTheNewOneChanges) {
    values_.program.newPassword = values_.program.retypedPassword = "old";
    for (const int typedIn : {IDC_NEW_PASSWORD, IDC_RETYPE_PASSWORD}) {
        SCOPED_TRACE(typedIn);
        counter_.changes = 0;
        CProgramPage page(values_, keys_);
        ModalScript script;
        script.Then(kSheet, [&](HWND sheet) {
            const HWND shown = CurrentPage(sheet);
            ::SetDlgItemTextA(shown, IDC_OLD_PASSWORD, "typed before");
            ::SetDlgItemTextA(shown, typedIn, "new");
            EXPECT_TRUE(values_.program.passwordChanged);
            EXPECT_GE(counter_.changes, 1);
            EXPECT_EQ(ItemText(shown, IDC_OLD_PASSWORD), "");
            EXPECT_TRUE(Enabled(shown, IDC_OLD_PASSWORD));
            EXPECT_TRUE(Enabled(shown, IDC_OLD_PASSWORD_LABEL));
            ::SetDlgItemTextA(shown, IDC_OLD_PASSWORD, "old");
            ::SetDlgItemTextA(shown, IDC_EMAIL_SERVER, "smtp.example.org");
            ::SendDlgItemMessageW(shown, IDC_STOP_HOTKEY, HKM_SETHOTKEY, MAKEWORD(VK_PAUSE, 0), 0);
            ::SendDlgItemMessageW(shown, IDC_ENABLE_DISABLE_HOTKEY, HKM_SETHOTKEY,
                                  MAKEWORD('D', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
            page.Read();
            const ProgramPageValues& program = values_.program;
            EXPECT_EQ(program.oldPassword, "old");
            EXPECT_EQ(typedIn == IDC_NEW_PASSWORD ? program.newPassword : program.retypedPassword,
                      "new");
            EXPECT_EQ(program.emailServer, "smtp.example.org");
            ASSERT_TRUE(program.hotKeys.has_value());
            EXPECT_EQ(program.hotKeys->stop, (HotKey{0, VK_PAUSE}));
            EXPECT_EQ(program.hotKeys->enableDisable, (HotKey{kModCtrl | kModAlt, 'D'}));
            EXPECT_EQ(program.hotKeys->activation, (HotKey{}));
            PressSheet(sheet, PSBTN_OK);
        });
        EXPECT_EQ(Show({&page}, script), IDOK);
        EXPECT_FALSE(values_.program.passwordChanged) << "after OK";
    }
}

// A Program page whose tab was never opened has no window: Read leaves its keys unknown, so
// the settings keep theirs.
TEST_F(PrefsPages, ProgramPageNeverShownLeavesTheHotKeysUnread) {
    CMacroTypePage first(values_);
    CProgramPage program(values_, keys_);
    program.hotKeyTexts = {"Ctrl + F9", "Ctrl + F10", "Pause"};
    values_.program.emailServer = "kept";
    ModalScript script;
    script.Then(kSheet, [&](HWND sheet) {
        program.Read();
        EXPECT_FALSE(values_.program.hotKeys.has_value());
        EXPECT_EQ(values_.program.emailServer, "kept");
        PressSheet(sheet, PSBTN_OK);
    });
    EXPECT_EQ(Show({&first, &program}, script), IDOK);
}

constexpr char kSample[] =
    "<Comment: This macro types 'hello world'><Shift Down>h<Shift Up>ello world<Sound:Beep>";

struct Look {
    COLORREF colour;
    bool bold;
    friend bool operator==(const Look&, const Look&) = default;
};

// The colour and boldness of the sample's character at `position`.
Look LookAt(HWND page, LONG position) {
    const HWND box = ::GetDlgItem(page, IDC_COLOR_SAMPLE);
    CHARRANGE range{position, position + 1};
    ::SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    ::SendMessageW(box, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return {format.crTextColor, (format.dwEffects & CFE_BOLD) != 0};
}

// The box has no message that reads its background: setting one answers the one before, which
// is then put back.
COLORREF Background(HWND page) {
    const HWND box = ::GetDlgItem(page, IDC_COLOR_SAMPLE);
    const auto shown = static_cast<COLORREF>(::SendMessageW(box, EM_SETBKGNDCOLOR, 0, 0));
    ::SendMessageW(box, EM_SETBKGNDCOLOR, 0, shown);
    return shown;
}

// Where each kind of text starts in the sample.
const LONG kCommentAt = 0;
const LONG kSpecialAt = static_cast<LONG>(std::string(kSample).find("<Shift Down>"));
const LONG kTextAt = static_cast<LONG>(std::string(kSample).find("h<Shift Up>"));
const LONG kEventAt = static_cast<LONG>(std::string(kSample).find("<Sound:Beep>"));

void ExpectSample(HWND page, const ColorsPageValues& colours) {
    EXPECT_EQ(ItemText(page, IDC_COLOR_SAMPLE), kSample);
    EXPECT_EQ(LookAt(page, kCommentAt),
              (Look{static_cast<COLORREF>(colours.commentColor), colours.commentBold != 0}));
    EXPECT_EQ(LookAt(page, kSpecialAt),
              (Look{static_cast<COLORREF>(colours.specialKeyColor), colours.specialBold != 0}));
    EXPECT_EQ(LookAt(page, kTextAt),
              (Look{static_cast<COLORREF>(colours.textColor), colours.textBold != 0}));
    EXPECT_EQ(LookAt(page, kEventAt),
              (Look{static_cast<COLORREF>(colours.eventColor), colours.eventBold != 0}));
    EXPECT_EQ(Background(page), static_cast<COLORREF>(colours.backColor));
}

// The nine values in one comparable row.
std::vector<std::int32_t> Fields(const ColorsPageValues& c) {
    return {c.commentColor, c.specialKeyColor, c.eventColor, c.textColor, c.backColor,
            c.commentBold,  c.specialBold,     c.eventBold,  c.textBold};
}

constexpr ColorsPageValues kOwnColours{0x112233, 0x445566, 0x778899, 0x0A0B0C, 0xEEDDCC,
                                       1,        0,        1,        0};

// The sample opens coloured with the page's colours and bold flags; a bold box sets its flag,
// colours the sample again and marks the sheet changed; "&Reset" brings back dark green
// comments, blue special keys, purple events and black text on white, none bold.
TEST_F(PrefsPages, ColorPageColoursTheSampleAndResets) {
    values_.colors = kOwnColours;
    CColorPage page(values_, services_);
    ModalScript script;
    script.Then(kSheet, [&](HWND sheet) {
        const HWND shown = CurrentPage(sheet);
        {
            SCOPED_TRACE("opened");
            ExpectSample(shown, kOwnColours);
            EXPECT_FALSE(Checked(shown, IDC_BOLD_SPECIAL));
            EXPECT_TRUE(Checked(shown, IDC_BOLD_EVENTS));
            EXPECT_TRUE(Checked(shown, IDC_BOLD_COMMENTS));
            EXPECT_FALSE(Checked(shown, IDC_BOLD_TEXT));
        }
        EXPECT_EQ(counter_.changes, 0);
        Click(shown, IDC_BOLD_TEXT);
        Click(shown, IDC_BOLD_EVENTS);
        ColorsPageValues expected = kOwnColours;
        expected.textBold = 1;
        expected.eventBold = 0;
        EXPECT_EQ(Fields(values_.colors), Fields(expected));
        EXPECT_EQ(counter_.changes, 2);
        {
            SCOPED_TRACE("bold boxes clicked");
            ExpectSample(shown, expected);
        }
        Click(shown, IDC_COLOR_RESET);
        EXPECT_EQ(counter_.changes, 3);
        const ColorsPageValues reset{0x286000, 0xFF0000, 0x800080, 0, 0xFFFFFF, 0, 0, 0, 0};
        for (const int box :
             {IDC_BOLD_SPECIAL, IDC_BOLD_EVENTS, IDC_BOLD_COMMENTS, IDC_BOLD_TEXT}) {
            EXPECT_FALSE(Checked(shown, box)) << box;
        }
        {
            SCOPED_TRACE("reset");
            ExpectSample(shown, reset);
        }
        page.Read();
        EXPECT_EQ(Fields(values_.colors), Fields(reset));
        PressSheet(sheet, PSBTN_OK);
    });
    EXPECT_EQ(Show({&page}, script), IDOK);
}

// Each colour button opens the colour dialog; the colour chosen there replaces its own colour
// only, colours the sample again and marks the sheet changed; a cancelled dialog changes
// nothing.
TEST_F(PrefsPages, ColorPageTakesTheColourChosenForEachButton) {
    const struct {
        int button;
        std::int32_t ColorsPageValues::*colour;
    } buttons[] = {
        {IDC_COLOR_COMMENTS, &ColorsPageValues::commentColor},
        {IDC_COLOR_SPECIAL, &ColorsPageValues::specialKeyColor},
        {IDC_COLOR_EVENTS, &ColorsPageValues::eventColor},
        {IDC_COLOR_TEXT, &ColorsPageValues::textColor},
        {IDC_COLOR_BACKGROUND, &ColorsPageValues::backColor},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.button);
        values_.colors = kOwnColours;
        counter_.changes = 0;
        CColorPage page(values_, services_);
        ColorsPageValues expected = kOwnColours;
        expected.*button.colour = 0x00C08040; // red 0x40, green 0x80, blue 0xC0
        ModalScript script;
        script.Then(kSheet, [&](HWND sheet) { test::Press(CurrentPage(sheet), button.button); })
            .Then("Color",
                  [](HWND dialog) {
                      ::SetDlgItemInt(dialog, COLOR_RED, 0x40, FALSE);
                      ::SetDlgItemInt(dialog, COLOR_GREEN, 0x80, FALSE);
                      ::SetDlgItemInt(dialog, COLOR_BLUE, 0xC0, FALSE);
                      test::Press(dialog, IDOK);
                  })
            .Then(kSheet,
                  [&](HWND sheet) {
                      EXPECT_EQ(values_.colors.*button.colour, expected.*button.colour);
                      EXPECT_EQ(counter_.changes, 1);
                      ExpectSample(CurrentPage(sheet), expected);
                      test::Press(CurrentPage(sheet), button.button);
                  })
            .Then("Color", [](HWND dialog) { test::Press(dialog, IDCANCEL); })
            .Then(kSheet, [&](HWND sheet) {
                EXPECT_EQ(values_.colors.*button.colour, expected.*button.colour);
                EXPECT_EQ(counter_.changes, 1);
                PressSheet(sheet, PSBTN_OK);
            });
        EXPECT_EQ(Show({&page}, script), IDOK);
    }
}

} // namespace
} // namespace tessaly
