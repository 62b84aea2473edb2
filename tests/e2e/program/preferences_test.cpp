// The "Preferences" sheet as a user works it: what OK stores is in use at once (the hot keys, the
// progress window's place, the wizard's defaults, the editor's colours), is kept in the registry
// with its passwords protected, and is there again after a restart.
#include "../../support/dialog_controls.h"
#include "../../support/hot_key_probe.h"
#include "../../support/playback_target.h"
#include "../../support/program_processes.h"
#include "../../support/program_windows.h"
#include "../../support/registry_values.h"
#include "../../support/user_input.h"
#include "resources/resource.h"

#include <colordlg.h>
#include <richedit.h>

#include <algorithm>
#include <string_view>

namespace tessaly::e2e {
namespace {

constexpr int kRecordingPage = 1;
constexpr int kProgramPage = 2;
constexpr int kColorsPage = 3;

// Whether `secret` is in `bytes` as the program's text or as wide text.
bool Holds(const std::vector<BYTE>& bytes, std::string_view secret) {
    std::vector<BYTE> wide;
    for (const char c : secret) {
        wide.push_back(static_cast<BYTE>(c));
        wide.push_back(0);
    }
    const auto found = [&](const std::vector<BYTE>& needle) {
        return !std::ranges::search(bytes, needle).empty();
    };
    return found(std::vector<BYTE>(secret.begin(), secret.end())) || found(wide);
}

class Preferences : public Playback {
  protected:
    // The sheet opened from the File menu.
    HWND OpenPreferences(const StartedProgram& program, HWND window) {
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(ID_FILE_PREFERENCES, 0), 0);
        sheet_ = WaitForDialog(program.Id(), "Preferences");
        return sheet_;
    }

    HWND ShowPage(int page) const {
        ::SendMessageA(sheet_, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
        return CurrentPage(sheet_);
    }

    // The program's message box or show-once note in front: its text, after which it is
    // answered with OK.
    static std::string AnswerMessage(const StartedProgram& program, int textControl) {
        const HWND box = WaitForDialog(program.Id(), "Tessaly");
        if (box == nullptr) {
            return {};
        }
        const std::string text = ItemText(box, textControl);
        Press(box, IDOK);
        WaitUntil([&] { return !::IsWindow(box); });
        return text;
    }

    bool SheetClosed(const StartedProgram& program) const {
        return WaitUntil([&] { return DialogTitled(program.Id(), "Preferences") == nullptr; });
    }

    HWND sheet_ = nullptr;
};

TEST_F(Preferences, ChangedKeysAndTheProgressPlaceWorkAtOnceAndOutliveARestart) {
    // A stored speed marks the settings as not a first run, which would write the defaults.
    WriteValue(kSettingsKey, "Playback Speed", NumberValue(5));
    WriteValue(kSettingsKey, "Macro Stop Hot Key", TextValue("Ctrl + F11"));
    StartTarget();
    MacroRow forever = TypingRow("Ctrl + F10", "z<Delay (100)>");
    forever.record.events->repeatType = kRepeatForever;
    forever.record.events->showProgress = 1;
    const std::string file = WriteMacros("forever.tsy", std::move(forever));
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F11); }))
        << "the stop key is not registered";
    ASSERT_NE(OpenPreferences(program, window), nullptr);

    // The progress window's place: a click anywhere on the screen, then the preview moved.
    HWND page = ShowPage(kRecordingPage);
    Press(page, IDC_CHANGE_POSITION);
    EXPECT_TRUE(AnswerMessage(program, kMessageBoxText).starts_with("Click the location"));
    // The click is taken by a window over the whole screen, wherever it lands.
    ASSERT_TRUE(WaitUntil([] {
        const HWND catcher = ::FindWindowA("TessalyPositionCatcher", nullptr);
        return catcher != nullptr && ::IsWindowVisible(catcher);
    }));
    ClickAt({600, 400});
    EXPECT_TRUE(AnswerMessage(program, kMessageBoxText).starts_with("Move the progress window"));
    const HWND preview = WaitForDialog(program.Id(), "Macro Progress");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(std::pair(TopLeftOf(preview).x, TopLeftOf(preview).y), std::pair(600L, 400L));
    ::SetWindowPos(preview, nullptr, 620, 430, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Press(page, IDC_CHANGE_POSITION);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(preview); }));
    EXPECT_EQ(ItemText(page, IDC_PROGRESS_POSITION), "x=620, y=430");

    // The program's keys, the mail account and a secure password.
    page = ShowPage(kProgramPage);
    ::SendDlgItemMessageA(page, IDC_ACTIVATION_HOTKEY, HKM_SETHOTKEY,
                          MAKEWORD(VK_F8, HOTKEYF_CONTROL), 0);
    ::SendDlgItemMessageA(page, IDC_STOP_HOTKEY, HKM_SETHOTKEY, MAKEWORD(VK_F7, HOTKEYF_CONTROL),
                          0);
    ::SetDlgItemTextA(page, IDC_EMAIL_SERVER, "mail.example.com");
    ::SetDlgItemTextA(page, IDC_EMAIL_USER, "alice");
    ::SetDlgItemTextA(page, IDC_EMAIL_PASSWORD, "letter box");
    ::SetDlgItemTextA(page, IDC_NEW_PASSWORD, "open sesame");
    ::SetDlgItemTextA(page, IDC_RETYPE_PASSWORD, "open sesame");
    PressSheet(sheet_, PSBTN_OK);
    ASSERT_TRUE(SheetClosed(program));

    // Stored at once, the passwords never in the clear.
    const std::optional<RegistryValues> stored = ReadKey(kSettingsKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(TextOf(*stored, "Macro Stop Hot Key"), "Ctrl + F7");
    EXPECT_EQ(TextOf(*stored, "EmailServer"), "mail.example.com");
    EXPECT_EQ(NumberOf(*stored, "ProgressX"), 620u);
    EXPECT_EQ(NumberOf(*stored, "ProgressY"), 430u);
    for (const auto& [name, value] : *stored) {
        EXPECT_FALSE(Holds(value.data, "open sesame")) << name;
        EXPECT_FALSE(Holds(value.data, "letter box")) << name;
    }

    // The new stop key is the program's at once, the old one is let go.
    EXPECT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F7); }))
        << "the new stop key is not armed";
    EXPECT_FALSE(ProgramHoldsHotKey(VK_F11)) << "the old stop key is still held";
    Press(window, IDC_ACTIVATE_HIDE);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F10); })) << "the macro is not armed";
    PressWithControl(VK_F10);
    const HWND progress = WaitForDialog(program.Id(), "Macro Progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(std::pair(TopLeftOf(progress).x, TopLeftOf(progress).y), std::pair(620L, 430L));
    ASSERT_TRUE(WaitUntil([&] { return e2e::TypedInto(log_).size() >= 3; }))
        << "the macro does not repeat; the target got \"" << e2e::TypedInto(log_) << "\"";
    PressWithControl(VK_F11);
    const size_t afterOldKey = e2e::TypedInto(log_).size();
    EXPECT_TRUE(WaitUntil([&] { return e2e::TypedInto(log_).size() >= afterOldKey + 3; }))
        << "the old stop key stopped the macro";
    PressWithControl(VK_F7);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F10); }))
        << "the macro's hot key is not armed again after the stop";
    // Keys that must not come cannot be waited for: the target is watched for a while instead.
    const std::string stopped = e2e::TypedInto(log_);
    test::PumpFor(kQuietWatch);
    EXPECT_EQ(e2e::TypedInto(log_), stopped) << "the new stop key did not stop the macro";
    // The new activation key brings the window back.
    ASSERT_TRUE(ProgramHoldsHotKey(VK_F8)) << "the activation key is not armed";
    PressWithControl(VK_F8);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(window); }));
    EXPECT_TRUE(ExitsOnExitCommand(program, window));

    // A restart shows what was stored.
    const StartedProgram& again = Start(Quoted(file));
    ASSERT_TRUE(again.Settled());
    const HWND second = again.WaitForMainWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(OpenPreferences(again, second), nullptr);
    page = ShowPage(kRecordingPage);
    EXPECT_EQ(ItemText(page, IDC_PROGRESS_POSITION), "x=620, y=430");
    page = ShowPage(kProgramPage);
    EXPECT_EQ(::SendDlgItemMessageA(page, IDC_STOP_HOTKEY, HKM_GETHOTKEY, 0, 0),
              MAKEWORD(VK_F7, HOTKEYF_CONTROL));
    EXPECT_EQ(ItemText(page, IDC_EMAIL_USER), "alice");
    PressSheet(sheet_, PSBTN_CANCEL);
    ASSERT_TRUE(SheetClosed(again));
    EXPECT_TRUE(ExitsOnExitCommand(again, second));
}

TEST_F(Preferences, TheWizardStartsOnTheNewDefaultsAndTheEditorShowsTheNewColours) {
    WriteValue(kSettingsKey, "Playback Speed", NumberValue(5));
    WriteValue(kSettingsKey, "Default Macro Type", NumberValue(IDC_TYPE_PROGRAM));
    WriteValue(kSettingsKey, "ShowProgress", NumberValue(0));
    WriteValue(kSettingsKey, "EmailServer", TextValue(""));
    const std::string file = WriteMacros("empty.tsy", std::vector<MacroRow>{});
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(OpenPreferences(program, window), nullptr);

    Click(CurrentPage(sheet_), IDC_TYPE_RECORD);
    HWND page = ShowPage(kRecordingPage);
    Click(page, IDC_SHOW_PROGRESS);
    Click(page, IDC_REPEAT_FOREVER);
    page = ShowPage(kProgramPage);
    ::SendDlgItemMessageA(page, IDC_STOP_HOTKEY, HKM_SETHOTKEY, MAKEWORD(VK_F7, HOTKEYF_CONTROL),
                          0);
    page = ShowPage(kColorsPage);
    Press(page, IDC_COLOR_BACKGROUND);
    const HWND colours = WaitForDialog(program.Id(), "Color");
    ASSERT_NE(colours, nullptr);
    ::SetDlgItemInt(colours, COLOR_RED, 255, FALSE);
    ::SetDlgItemInt(colours, COLOR_GREEN, 250, FALSE);
    ::SetDlgItemInt(colours, COLOR_BLUE, 200, FALSE);
    Press(colours, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(colours); }));
    PressSheet(sheet_, PSBTN_OK);

    // The two notes of OK, in their order; the stop key named is the one being stored.
    EXPECT_TRUE(AnswerMessage(program, IDC_PROMPT).starts_with("Please note that you did not"));
    EXPECT_EQ(AnswerMessage(program, IDC_PROMPT),
              "You have selected to have your macros run forever.  When you are ready to stop "
              "your macro hit the <Ctrl + F7> key on your keyboard.");
    ASSERT_TRUE(SheetClosed(program));

    // A new macro starts as a recording, with the progress shown and repeating forever.
    Press(window, IDC_ADD);
    HWND wizard = WaitForDialog(program.Id(), "Create Macro");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(::SendDlgItemMessageA(CurrentPage(wizard), IDC_TYPE_RECORD, BM_GETCHECK, 0, 0),
              BST_CHECKED);
    PressSheet(wizard, PSBTN_NEXT);
    ASSERT_NE(wizard = WaitForDialog(program.Id(), "Choose a Trigger"), nullptr);
    PressSheet(wizard, PSBTN_NEXT);
    ASSERT_NE(wizard = WaitForDialog(program.Id(), "Select a hot key"), nullptr);
    PressSheet(wizard, PSBTN_NEXT);
    ASSERT_NE(wizard = WaitForDialog(program.Id(), "Record a macro"), nullptr);
    page = CurrentPage(wizard);
    EXPECT_EQ(::SendDlgItemMessageA(page, IDC_SHOW_PROGRESS, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(ItemText(page, IDC_STOP_KEY_LABEL), "Ctrl + F7");
    Press(page, IDC_RECORD_CREATE_EDIT);

    // The editor's background is the colour chosen; asking for it sets it, so it is put back.
    const HWND editor = WaitForDialog(program.Id(), "Edit Macro");
    ASSERT_NE(editor, nullptr);
    const HWND box = ::GetDlgItem(editor, IDC_MACRO_TEXT);
    const auto back = static_cast<COLORREF>(::SendMessageA(box, EM_SETBKGNDCOLOR, 0, 0));
    ::SendMessageA(box, EM_SETBKGNDCOLOR, 0, back);
    EXPECT_EQ(back, RGB(255, 250, 200));
    Press(editor, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(editor); }));
    PressSheet(wizard, PSBTN_CANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(wizard); }));
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
}

} // namespace
} // namespace tessaly::e2e
