// The main window's side of the Macro Wizard and of recording.
#include "../playback/Recording.h"
#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../ui/ShowOnceWin32.h"
#include "MainDlgWin32.h"
#include "MainWindowText.h"

#include <utility>

namespace tessaly {

namespace {

// The hidden windows must be gone before the hook starts, or the clicks that hide them would be
// recorded.
constexpr DWORD kHideWait = 100;

// Handed to the hook as a plain function, with the list travelling as an untyped pointer. It must
// therefore be an EventList, as StartRecording passes it. The fields are copied, so the list does
// not refer to the hook's event after the call.
void AppendRecorded(void* list, const HookEvent* event) {
    static_cast<EventList*>(list)->emplace_back(
        EventMsg{event->message, event->paramL, event->paramH, event->time, event->hwnd});
}

void ClearRecorded(void* list) {
    static_cast<EventList*>(list)->clear();
}

} // namespace

// Nothing is changed unless the wizard returns a row: a cancelled wizard leaves the collection and
// the file as they were, and only the status is refreshed.
void CMainDlg::AddMacro() {
    if (RefusedWhilePlaying()) {
        return;
    }
    std::optional<MacroRow> row = wizard_.AddMacro(Handle(), TodayDateText());
    if (row) {
        LeaveHotKeyMode();
        // The row is moved into the collection, so from here on it is reached by the returned
        // index and no longer through the local.
        const size_t index = collection_.Append(std::move(*row));
        ShowRows(index);
        SaveMacroFile();
    }
    UpdateStatus();
}

// The wizard works on a copy of the selected row. The collection gets that copy back only when the
// wizard reports success, so cancelling needs no undo.
void CMainDlg::EditMacro() {
    const std::optional<size_t> selected = SelectedRow();
    if (!selected) {
        ErrorBox(Handle(), "Please select a macro to edit.");
        return;
    }
    // A secure row needs the password once more unless the secure view is already on. A refused
    // password ends the edit before the wizard can show the row.
    if (IsSecureRow(*selected) && !secureView_ && !AskSecurePassword()) {
        return;
    }
    if (RefusedWhilePlaying()) {
        return;
    }
    MacroRow edited = collection_.Row(*selected);
    if (wizard_.EditMacro(Handle(), edited, TodayDateText())) {
        LeaveHotKeyMode();
        // This has to come before the move below: it reads the trigger and description from the
        // copy and may reset the copy's schedule id, which must then reach the collection and the
        // saved file.
        UpdateScheduleEntry(edited.record, edited.description);
        collection_.Replace(*selected, std::move(edited));
        ShowRows(*selected);
        UpdateButtons();
        SaveMacroFile();
    }
    UpdateStatus();
}

void CMainDlg::UpdateScheduleEntry(CMacroRecord& record, const std::string& description) {
    if (!scheduler_ || record.scheduleId == 0) {
        return;
    }
    // The system entry can be gone while the macro still holds its id. Setting the id to 0, which
    // means no schedule here, stops later edits from looking for it.
    if (!scheduler_->EntryExists(record.scheduleId)) {
        record.scheduleId = 0;
        return;
    }
    scheduler_->UpdateEntry(ProgramPath(), RunCommandTail(record.trigger, CurrentFileFullName()),
                            record.scheduleId, description, false);
}

void CMainDlg::TestMenu(const CMacroMenu& menu) {
    menuPopup_.Show(Handle(), menu);
}

std::string CMainDlg::ProfilePath() const {
    return ApplicationProfilePath();
}

void CMainDlg::ShowForRecording(HWND window, int show) {
    ::ShowWindow(window, show);
    ::ShowWindow(Handle(), show);
}

// Both the target and the list are kept by address until EndRecording, so they must outlive the
// recording. False means that nothing was started and the windows are showing again.
bool CMainDlg::StartRecording(RecordingTarget& target, EventList& events, bool keyboard,
                              bool mouse) {
    if (hooks_.installRecordHook == nullptr || hooks_.unhookRecordHook == nullptr) {
        return false;
    }
    const HWND window = target.RecordingWindow();
    ShowForRecording(window, SW_HIDE);
    tray_.Change(IDI_TRAY_ARMED, WindowTitle());
    busy_ = true;
    ::Sleep(kHideWait);
    events.clear();
    const HookEventSink sink{&events, &AppendRecorded, &ClearRecorded};
    // A result of 0 means the hook was not installed. The busy flag, the tray icon and the windows
    // are then put back, and the recording pointers are never set.
    if (hooks_.installRecordHook(Handle(), &sink, keyboard ? 1 : 0, mouse ? 1 : 0) == 0) {
        busy_ = false;
        tray_.Change(IDI_TRAY_SHOWN, WindowTitle());
        ShowForRecording(window, SW_SHOW);
        ::SetForegroundWindow(window);
        return false;
    }
    recording_ = &target;
    recordedEvents_ = &events;
    return true;
}

// Call this only while a recording runs, because both pointers are followed unchecked. The hook is
// removed first, before the recorded list is trimmed.
void CMainDlg::EndRecording(RecordingEnd how) {
    hooks_.unhookRecordHook();
    // The members are cleared before the message box below, which handles messages while it is up.
    // A cancel arriving then finds no recording and cannot end the same one twice.
    RecordingTarget& target = *std::exchange(recording_, nullptr);
    EventList& events = *std::exchange(recordedEvents_, nullptr);
    if (how == RecordingEnd::StopKey) {
        // The key press that stopped the recording was itself recorded, so it is taken off using
        // the stop hot key from the settings.
        DropStopKey(events, vocabulary_.ParseHotKeyText(settings_.macroStopHotKey));
    } else {
        ::MessageBoxA(Handle(),
                      "Your macro recording was interrupted by either a <Ctrl>+<Esc>, "
                      "<Ctrl>+<Alt>+<Del>, or <Alt>+<Esc>.  Due to a limitation of Windows "
                      "Vandrisko is not able to record these keystrokes.  You recording will be "
                      "stopped.",
                      "Vandrisko", MB_OK);
    }
    busy_ = false;
    const HWND window = target.RecordingWindow();
    ShowForRecording(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
    tray_.Change(IDI_TRAY_SHOWN, WindowTitle());
    // The target is told last, when its window is back in front and the recording state is already
    // cleared.
    target.RecordingEnded();
}

// A cancelled playback must not start its next repetition into a desktop the user cannot see,
// so it ends as the stop key ends it.
void CMainDlg::OnCancelJournal() {
    // The same notice serves recording and playback. A set pointer means a recording was cut
    // short; otherwise it concerns the playback engine.
    if (recording_) {
        EndRecording(RecordingEnd::Interrupted);
        return;
    }
    engine_.StopKey();
}

} // namespace tessaly
