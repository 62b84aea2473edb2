// The running program end to end: a macro recorded through the Macro Wizard plays back by its hot
// key, a typed key sequence replaces itself with its macro, and a window coming to the front
// starts its macro.
#include "program_support.h"
#include "resources/resource.h"

#include <commctrl.h>

namespace tessaly::e2e {
namespace {

// Inside the target's window (100, 100, 400 x 300), on its edit field.
constexpr POINT kClickPoint{250, 250};

void SendKeys(std::initializer_list<WORD> keys) {
    for (const WORD key : keys) {
        INPUT events[2] = {};
        for (INPUT& event : events) {
            event.type = INPUT_KEYBOARD;
            event.ki.wVk = key;
            event.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        }
        events[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, events, sizeof(INPUT));
    }
}

void ClickAt(POINT point) {
    ::SetCursorPos(point.x, point.y);
    INPUT events[2] = {};
    events[0].type = events[1].type = INPUT_MOUSE;
    events[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    events[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, events, sizeof(INPUT));
}

// The text of a control of another process: asked by message, since GetWindowText does not ask
// other processes' controls.
std::string ControlTextOf(HWND control) {
    char text[512] = {};
    ::SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

HWND PageOf(HWND sheet) {
    return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

size_t Count(const std::vector<TargetMessage>& messages, const std::string& name) {
    return static_cast<size_t>(std::ranges::count_if(
        messages, [&](const TargetMessage& message) { return message.name == name; }));
}

class Triggers : public Playback {
  protected:
    // The wizard's sheet showing `caption` (a wizard carries its page's caption), visible.
    HWND WaitForPage(DWORD processId, const char* caption) {
        HWND sheet = nullptr;
        const bool shown = WaitUntil([&] {
            sheet = DialogTitled(processId, caption);
            return sheet != nullptr && ::IsWindowVisible(sheet) && ::IsWindowEnabled(sheet);
        });
        EXPECT_TRUE(shown) << "the wizard does not show \"" << caption << "\"";
        return shown ? sheet : nullptr;
    }

    void PressSheet(HWND sheet, WPARAM button) {
        ::PostMessageA(sheet, PSM_PRESSBUTTON, button, 0);
    }
};

TEST_F(Triggers, AMacroRecordedThroughTheWizardPlaysBackByItsHotKey) {
    StartTarget();
    const HWND target = WindowTitled(kTargetTitle);
    const std::string file = WriteMacros("recorded.tsy", std::vector<MacroRow>{});
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED), 0);

    HWND sheet = WaitForPage(program.Id(), "Create Macro");
    ASSERT_NE(sheet, nullptr);
    ::SendDlgItemMessageA(PageOf(sheet), IDC_TYPE_RECORD, BM_CLICK, 0, 0);
    PressSheet(sheet, PSBTN_NEXT);
    ASSERT_NE(sheet = WaitForPage(program.Id(), "Choose a Trigger"), nullptr);
    PressSheet(sheet, PSBTN_NEXT);
    ASSERT_NE(sheet = WaitForPage(program.Id(), "Select a hot key"), nullptr);
    ::SendDlgItemMessageA(PageOf(sheet), IDC_HOTKEY, HKM_SETHOTKEY,
                          MAKEWORD(VK_F9, HOTKEYF_CONTROL), 0);
    PressSheet(sheet, PSBTN_NEXT);

    // The recording: the program's windows go away, the user types and clicks into the target
    // and presses the stop key.
    ASSERT_NE(sheet = WaitForPage(program.Id(), "Record a macro"), nullptr);
    ::SendDlgItemMessageA(PageOf(sheet), IDC_RECORD, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(sheet); }));
    ASSERT_TRUE(BringToFront(target));
    SendKeys({'H', 'I'});
    ClickAt(kClickPoint);
    ASSERT_TRUE(Typed("hi"));
    SendKeys({VK_PAUSE});

    ASSERT_NE(sheet = WaitForPage(program.Id(), "Record a macro"), nullptr);
    PressSheet(sheet, PSBTN_NEXT);
    ASSERT_NE(sheet = WaitForPage(program.Id(), "Enter a description"), nullptr);
    ::SetDlgItemTextA(PageOf(sheet), IDC_DESCRIPTION, "Says hi");
    PressSheet(sheet, PSBTN_FINISH);

    // The named file is saved at once with the new macro.
    MacroCollection saved;
    ASSERT_TRUE(WaitUntil([&] {
        saved.Clear();
        return LoadMacroFile(file, saved).status == LoadStatus::Loaded && saved.Size() == 1;
    }));
    EXPECT_EQ(saved.Row(0).record.trigger, "Ctrl + F9");
    EXPECT_EQ(saved.Row(0).description, "Says hi");

    // Armed, its hot key plays the same keys and the same click into the target.
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_ACTIVATE_HIDE, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([] { return HotKeyTaken(VK_F9); })) << "the new hot key is not armed";
    ASSERT_TRUE(BringToFront(target));
    PressHotKey(VK_F9);
    EXPECT_TRUE(Typed("hihi"));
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
    EXPECT_TRUE(WaitUntil([&] { return ControlTextOf(edit) == "aHello"; })) << ControlTextOf(edit);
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

} // namespace
} // namespace tessaly::e2e
