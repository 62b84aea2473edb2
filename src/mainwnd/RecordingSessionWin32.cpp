/*
 * Runs one macro recording from hiding the windows to handing control back to the target. Start
 * hides the windows, waits, empties the list and installs the hook, whose callbacks then fill the
 * list. Stop removes the hook, tidies the list, brings the windows back and tells the target,
 * while Abandon only removes the hook and forgets the recording. The target and the list are held
 * by address in between, so both must outlive it.
 */
#include "RecordingSessionWin32.h"

#include "../playback/Recording.h"
#include "../resources/resource.h"

#include <utility>

namespace tessaly {

namespace {

// The hidden windows must be gone before the hook starts, or the clicks that hide them would be
// recorded.
constexpr DWORD kHideWait = 100;

// The untyped pointer must be the EventList that Start put in the sink. Each event's fields are
// copied into a new entry, in the order the calls arrive.
void AppendRecorded(void* list, const HookEvent* event) {
    static_cast<EventList*>(list)->emplace_back(
        EventMsg{event->message, event->paramL, event->paramH, event->time, event->hwnd});
}

void ClearRecorded(void* list) {
    static_cast<EventList*>(list)->clear();
}

} // namespace

CRecordingSession::CRecordingSession(const CDialogWindow& mainWindow, CHookLibraries& hooks,
                                     CTrayIcon& tray, const Settings& settings,
                                     const KeyVocabulary& vocabulary)
    : mainWindow_(mainWindow), hooks_(hooks), tray_(tray), settings_(settings),
      vocabulary_(vocabulary) {}

// The target and every window that owns it, up to the main window: a window left showing would
// take the recorded clicks.
void CRecordingSession::ShowWindows(HWND target, int show) const {
    for (HWND window = target; window != nullptr; window = ::GetWindow(window, GW_OWNER)) {
        ::ShowWindow(window, show);
    }
    ::ShowWindow(mainWindow_.Handle(), show);
}

// False means that no recording runs: either the hooks are not available and nothing was touched,
// or the installation failed and the changes were undone.
bool CRecordingSession::Start(RecordingTarget& target, EventList& events, bool keyboard,
                              bool mouse) {
    if (!hooks_.CanRecord()) {
        return false;
    }
    const HWND window = target.RecordingWindow();
    ShowWindows(window, SW_HIDE);
    tray_.Change(IDI_TRAY_ARMED);
    // Set before the wait and the hook, so the failure path below has to clear it again.
    target_ = &target;
    ::Sleep(kHideWait);
    events.clear();
    const HookEventSink sink{&events, &AppendRecorded, &ClearRecorded};
    if (!hooks_.InstallRecordHook(mainWindow_.Handle(), sink, keyboard, mouse)) {
        target_ = nullptr;
        tray_.Change(IDI_TRAY_SHOWN);
        ShowWindows(window, SW_SHOW);
        ::SetForegroundWindow(window);
        return false;
    }
    // Set only after the hook is in place. Stop follows both pointers unchecked, so it may be
    // called only after Start has returned true.
    events_ = &events;
    return true;
}

void CRecordingSession::Stop(End how) {
    hooks_.UnhookRecordHook();
    // Both members are emptied before the message box and before the target is called, so code
    // running during either no longer finds this recording in them.
    RecordingTarget& target = *std::exchange(target_, nullptr);
    EventList& events = *std::exchange(events_, nullptr);
    if (how == End::StopKey) {
        // The stop key's own press reached the hook as well and must not be played back as part of
        // the macro.
        DropStopKey(events, vocabulary_.ParseHotKeyText(settings_.macroStopHotKey));
    } else {
        ::MessageBoxA(mainWindow_.Handle(),
                      "Your macro recording was interrupted by either a <Ctrl>+<Esc>, "
                      "<Ctrl>+<Alt>+<Del>, or <Alt>+<Esc>.  Due to a limitation of Windows "
                      "Vandrisko is not able to record these keystrokes.  You recording will be "
                      "stopped.",
                      "Vandrisko", MB_OK);
    }
    const HWND window = target.RecordingWindow();
    ShowWindows(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
    tray_.Change(IDI_TRAY_SHOWN);
    target.RecordingEnded();
}

// Ends a recording without showing the windows, changing the tray icon or telling the target, and
// leaves the recorded events in the list. Does nothing when no recording runs.
void CRecordingSession::Abandon() {
    if (Running()) {
        hooks_.UnhookRecordHook();
        target_ = nullptr;
        events_ = nullptr;
    }
}

} // namespace tessaly
