// The running program end to end: a macro recorded through the Macro Wizard and changed in its
// editor plays back by its hot key, a typed key sequence replaces itself with its macro, and a
// window coming to the front starts its macro.
#include "../../support/bounded_waits.h"
#include "../../support/dialog_controls.h"
#include "../../support/hot_key_probe.h"
#include "../../support/notification_area.h"
#include "../../support/playback_target.h"
#include "../../support/program_processes.h"
#include "../../support/program_windows.h"
#include "../../support/user_input.h"
#include "mainwnd/TrayIconWin32.h"
#include "resources/resource.h"
#include "store/MacroFile.h"

namespace tessaly::e2e {
namespace {

// Inside the target's window (100, 100, 400 x 300), on its edit field.
constexpr POINT kClickPoint{250, 250};

void SendKeys(std::initializer_list<WORD> keys) {
    for (const WORD key : keys) {
        PressKey(key);
    }
}

// The window with the keyboard focus in the thread of `window`, which may be another process's.
HWND FocusIn(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) {
        return nullptr;
    }
    return info.hwndFocus;
}

size_t Count(const std::vector<TargetMessage>& messages, const std::string& name) {
    return static_cast<size_t>(std::ranges::count_if(
        messages, [&](const TargetMessage& message) { return message.name == name; }));
}

class Triggers : public Playback {};

TEST_F(Triggers, AMacroRecordedAndEditedThroughTheWizardPlaysBackByItsHotKey) {
    StartTarget();
    const HWND target = WindowTitled(kTargetTitle);
    const std::string file = WriteMacros("recorded.tsy", std::vector<MacroRow>{});
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    Press(window, IDC_ADD);

    HWND sheet = WaitForDialog(program.Id(), "Create Macro");
    ASSERT_NE(sheet, nullptr);
    Click(CurrentPage(sheet), IDC_TYPE_RECORD);
    PressSheet(sheet, PSBTN_NEXT);
    ASSERT_NE(sheet = WaitForDialog(program.Id(), "Choose a Trigger"), nullptr);
    PressSheet(sheet, PSBTN_NEXT);
    ASSERT_NE(sheet = WaitForDialog(program.Id(), "Select a hot key"), nullptr);
    ::SendDlgItemMessageA(CurrentPage(sheet), IDC_HOTKEY, HKM_SETHOTKEY,
                          MAKEWORD(VK_F9, HOTKEYF_CONTROL), 0);
    PressSheet(sheet, PSBTN_NEXT);

    // The recording: the program's windows go away, the user types and clicks into the target
    // and presses the stop key.
    ASSERT_NE(sheet = WaitForDialog(program.Id(), "Record a macro"), nullptr);
    Click(CurrentPage(sheet), IDC_RECORD);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(sheet); }));
    ASSERT_TRUE(BringToFront(target));
    SendKeys({'H', 'I'});
    ClickAt(kClickPoint);
    ASSERT_TRUE(Typed("hi"));
    SendKeys({VK_PAUSE});

    // The recording opens in the editor as macro text: the user types in front of it.
    ASSERT_NE(sheet = WaitForDialog(program.Id(), "Record a macro"), nullptr);
    Press(CurrentPage(sheet), IDC_RECORD_CREATE_EDIT);
    HWND editor = nullptr;
    ASSERT_NE(editor = WaitForDialog(program.Id(), "Edit Macro"), nullptr);
    const HWND box = ::GetDlgItem(editor, IDC_MACRO_TEXT);
    const std::string recorded = ControlText(box);
    EXPECT_NE(recorded.find("<Left Button Down (250, 250)>"), std::string::npos) << recorded;
    // The text box takes the keys: the editor, in front, keeps the focus in it from its opening. A
    // click would do the same, but a click repeated while the editor comes to the front lands
    // after the keys.
    ASSERT_TRUE(BringToFront(editor));
    ASSERT_TRUE(WaitUntil([&] { return FocusIn(editor) == box; }));
    // The caret goes to the start by message: under Wine a Ctrl held by input sent from another
    // program is at times not seen with the key after it, and Home alone goes to the start of the
    // wrapped line the caret is on.
    ::SendMessageA(box, EM_SETSEL, 0, 0);
    ASSERT_EQ(::SendMessageA(box, EM_GETSEL, 0, 0), 0);
    SendKeys({'O', 'K'});
    ASSERT_TRUE(WaitUntil([&] { return ControlText(box) == "ok" + recorded; })) << ControlText(box);
    // A double click on "Insert Delay", the seventh command, asks for the delay; its tag goes
    // where the caret is.
    const HWND commands = ::GetDlgItem(editor, IDC_COMMAND_LIST);
    RECT list{};
    ::GetWindowRect(commands, &list);
    const auto itemHeight = static_cast<LONG>(::SendMessageA(commands, LB_GETITEMHEIGHT, 0, 0));
    const POINT delayItem{list.left + 20, list.top + 2 + itemHeight * 6 + itemHeight / 2};
    ClickAt(delayItem);
    ClickAt(delayItem);
    HWND delay = nullptr;
    ASSERT_NE(delay = WaitForDialog(program.Id(), "Time Delay"), nullptr);
    Press(delay, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return ControlText(box) == "ok<Delay (1000)>" + recorded; }))
        << ControlText(box);

    // "Append Recording": the editor, the wizard and the main window go away while the user
    // types into the target, and the recording ends up at the end of the text.
    ::PostMessageA(editor, WM_COMMAND, MAKEWPARAM(ID_APPEND_RECORDING, 0), 0);
    HWND question = nullptr;
    ASSERT_NE(question = WaitForDialog(program.Id(), "Start Recording"), nullptr);
    Press(question, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(editor) && !::IsWindowVisible(sheet); }));
    // The recording starts a moment after the windows are gone, before the program's thread is
    // back in its message loop. Only there is a posted message handled (a sent one is answered
    // in the thread's own waits too): the selection posted to the command list shows it is back.
    ::PostMessageA(commands, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageA(commands, LB_GETCURSEL, 0, 0) == LB_ERR; }))
        << "the program is not back from starting the recording";
    ASSERT_TRUE(BringToFront(target));
    SendKeys({'Z'});
    ASSERT_TRUE(Typed("hiz"));
    SendKeys({VK_PAUSE});
    // The new recording follows the text: the key, and a mouse move if the pointer moved.
    const std::string before = "ok<Delay (1000)>" + recorded;
    std::string edited;
    ASSERT_TRUE(WaitUntil([&] {
        edited = ControlText(box);
        return ::IsWindowVisible(editor) && edited.size() > before.size() &&
               edited.starts_with(before) && edited.ends_with("z");
    })) << edited;
    Press(editor, IDOK);

    ASSERT_NE(sheet = WaitForDialog(program.Id(), "Record a macro"), nullptr);
    PressSheet(sheet, PSBTN_NEXT);
    ASSERT_NE(sheet = WaitForDialog(program.Id(), "Enter a description"), nullptr);
    ::SetDlgItemTextA(CurrentPage(sheet), IDC_DESCRIPTION, "Says hi");
    PressSheet(sheet, PSBTN_FINISH);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(sheet); })) << [&] {
        std::string open;
        for (const HWND dialog : DialogsOf(program.Id())) {
            open += " \"" + WindowText(dialog) + "\"";
        }
        return "the wizard stays open beside" + open;
    }();

    // The named file is saved at once with the new macro.
    MacroCollection saved;
    ASSERT_TRUE(WaitUntil([&] {
        saved.Clear();
        return LoadMacroFile(file, saved).status == LoadStatus::Loaded && saved.Size() == 1;
    }));
    EXPECT_EQ(saved.Row(0).record.trigger, "Ctrl + F9");
    EXPECT_EQ(saved.Row(0).description, "Says hi");
    // The file keeps the text line by line, each line read back with its line feed.
    EXPECT_EQ(saved.Row(0).record.text, edited + "\n");

    // Armed, its hot key plays the same keys and the same click into the target.
    Press(window, IDC_ACTIVATE_HIDE);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F9); }))
        << "the new hot key is not armed";
    ASSERT_TRUE(BringToFront(target));
    PressWithControl(VK_F9);
    EXPECT_TRUE(Typed("hizokhiz"));
    ASSERT_TRUE(WaitUntil([&] { return Count(MessagesIn(log_), "WM_LBUTTONUP") == 2; }));
    std::vector<POINT> clicks;
    for (const TargetMessage& message : MessagesIn(log_)) {
        if (message.name == "WM_LBUTTONDOWN") {
            clicks.push_back({message.x, message.y});
        }
    }
    ASSERT_EQ(clicks.size(), 2u) << FileBytes(log_);
    EXPECT_EQ(std::pair(clicks[1].x, clicks[1].y), std::pair(kClickPoint.x, kClickPoint.y));
}

TEST_F(Triggers, ATypedSequenceIsErasedAndReplacedByItsMacro) {
    StartTarget();
    const HWND target = WindowTitled(kTargetTitle);
    MacroRow row = TypingRow("zq", "Hello");
    row.record.triggerKind = kTriggerAlpha;
    row.record.events->activateTitle.clear();
    std::vector<MacroRow> rows;
    rows.push_back(std::move(row));
    // Its armed hot key tells when the triggers are watched.
    rows.push_back(TypingRow("Ctrl + F11", "unused"));
    const StartedProgram& program =
        Start("/m " + Quoted(WriteMacros("alpha.tsy", std::move(rows))));
    ASSERT_NE(StartArmed(program, VK_F11), nullptr);
    ASSERT_TRUE(BringToFront(target));
    // Typing goes into the target's field once it has the focus.
    ClickAt(kClickPoint);
    SendKeys({'A', 'Z', 'Q'});
    EXPECT_TRUE(Typed("azq\b\bHello"));
    const HWND edit = ::GetWindow(target, GW_CHILD);
    EXPECT_TRUE(WaitUntil([&] { return ControlText(edit) == "aHello"; })) << ControlText(edit);
}

TEST_F(Triggers, AWindowComingToTheFrontStartsItsMacro) {
    MacroRow row = TypingRow("Second Target", "w");
    row.record.triggerKind = kTriggerWindow;
    row.record.events->activateTitle.clear();
    const StartedProgram& program =
        Start("/m " + Quoted(WriteMacros("window.tsy", std::move(row))));
    ASSERT_TRUE(program.Settled());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    const std::string otherLog = folder_ + "second.log";
    ASSERT_NE(StartOtherTarget("The Second Target Window", otherLog), nullptr);
    EXPECT_TRUE(Typed("w", otherLog));
}

// The tray's menu, opened with a right click on the icon and dismissed, leaves the program hidden
// and its triggers armed; its Disable all macros disarms the macros until Enable all macros.
TEST_F(Triggers, TheTrayMenuLeavesTheTriggersArmed) {
    StartTarget();
    const HWND target = WindowTitled(kTargetTitle);
    const StartedProgram& program =
        Start(Quoted(WriteMacros("tray menu.tsy", TypingRow("Ctrl + F5", "armed"))));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ClickIntoFront(window, CentreOf(window)));
    Press(window, IDC_ACTIVATE_HIDE);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F5); })) << "Activate Hot Keys & Hide";
    const std::optional<POINT> icon = TrayIconPoint();
    ASSERT_TRUE(icon.has_value()) << "no notification area";

    ClickAt(*icon, true);
    ASSERT_TRUE(WaitUntil([&] { return PopupMenuOf(program.Id()) != nullptr; }))
        << "no menu on a right click";
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return PopupMenuOf(program.Id()) == nullptr; }));
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(ProgramHoldsHotKey(VK_F5)) << "the menu disarmed the triggers";
    ASSERT_TRUE(ClickIntoFront(target, kClickPoint))
        << "a click into the target does not bring it to the front after the tray menu";
    PressWithControl(VK_F5);
    EXPECT_TRUE(Typed("armed"));
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F5); }));

    // "&Disable all macros", then "&Enable all macros", chosen by their underlined letters from
    // the menu the shell asks for with the icon's message.
    for (const WORD letter : {'D', 'E'}) {
        ::PostMessageA(window, MSG_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONDOWN);
        HWND menu = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (menu = PopupMenuOf(program.Id())) != nullptr; }));
        ::PostMessageA(menu, WM_CHAR, static_cast<WPARAM>(letter + ('a' - 'A')), 0);
        ASSERT_TRUE(WaitUntil([&] { return PopupMenuOf(program.Id()) == nullptr; }));
        EXPECT_TRUE(WaitUntil([&] { return ProgramHoldsHotKey(VK_F5) == (letter == 'E'); }))
            << "after " << static_cast<char>(letter);
        EXPECT_FALSE(::IsWindowVisible(window));
    }
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
}

} // namespace
} // namespace tessaly::e2e
