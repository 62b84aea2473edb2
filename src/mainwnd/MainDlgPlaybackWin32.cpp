// The main window's side of playing macros: the hot-key dispatch, Run, Export, the Menu macros'
// popup, and what the playback engine asks of the window.
#include "../hooks/HookApi.h"
#include "../playback/ExportedExecutable.h"
#include "../resources/resource.h"
#include "../store/MacroFile.h"
#include "../system/ActivateOrLaunchWin32.h"
#include "../system/ExportWin32.h"
#include "../system/InstanceWin32.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramLaunchWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../ui/EnterDataDlgWin32.h"
#include "../ui/FileDialogsWin32.h"
#include "../ui/PauseWindowDlgWin32.h"
#include "MainDlgWin32.h"
#include "MainWindowText.h"

#include <commctrl.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace tessaly {
namespace {

// Restart and shutdown need the shutdown right switched on in the program's own token.
void EnableShutdownRight() {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                            &opened)) {
        // Without the token the right stays off and the caller goes on regardless; Windows then
        // decides whether the session may be ended.
        return;
    }
    const UniqueHandle token(opened);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // The number that identifies a privilege can differ between systems, so it is looked up by
    // name on the local machine.
    if (::LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
        ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
    }
}

// Remembers the foreground window while a dialog of the playback is up, and gives the
// foreground back to it, so the macro goes on typing where it typed before.
class ForegroundKeeper {
  public:
    ForegroundKeeper() : window_(::GetForegroundWindow()) {}
    ForegroundKeeper(const ForegroundKeeper&) = delete;
    ForegroundKeeper& operator=(const ForegroundKeeper&) = delete;
    ~ForegroundKeeper() {
        if (window_ != nullptr) {
            ::SetForegroundWindow(window_);
        }
    }

  private:
    HWND window_;
};

} // namespace

// Programs and menus are handled here directly, while an events macro is only posted: it starts
// when the queue reaches MSG_START_MACRO, after this call has returned. An index beyond the
// collection is ignored.
void CMainDlg::RunAsItsHotKeyWould(size_t index) {
    if (index >= collection_.Size()) {
        return;
    }
    const MacroRow& row = collection_.Row(index);
    switch (ContentKindOfTypeText(row.typeText)) {
    case ContentKind::Programs:
        if (row.record.programs) {
            LaunchProgramList(Handle(), *row.record.programs);
        }
        // Opening programs involves no playback whose end could close a program started just for
        // this macro, so the close is requested here.
        if (engine_.RunOnce()) {
            CloseMainWindow();
        }
        return;
    case ContentKind::Menu:
        ShowMenuMacro(index);
        return;
    case ContentKind::Events:
        ::PostMessageW(Handle(), MSG_START_MACRO, index, 0);
        return;
    }
}

// The chosen entry runs as its own hot key would, through the window's queue once the menu is
// gone; while a playback calls the menu, the triggers stay off until it ends. A program started
// only to play this menu ends when nothing is chosen.
void CMainDlg::ShowMenuMacro(size_t index) {
    LeaveHotKeyMode();
    const std::optional<size_t> chosen = AskMenuChoice(index);
    if (chosen) {
        ::PostMessageW(Handle(), WM_HOTKEY, *chosen, 0);
    }
    if (engine_.IsPlaying()) {
        return;
    }
    // In a run-once program with a choice made, the window stays open, because the posted
    // WM_HOTKEY still has to be handled. Hot keys come back on only when no playback is running
    // and this is not a run-once program.
    if (engine_.RunOnce()) {
        if (!chosen) {
            CloseMainWindow();
        }
        return;
    }
    EnterHotKeyMode();
}

// Turns a menu choice into a row of the collection. Nothing is returned when the macro has no
// menu, when the menu is closed, or when the search finds no macro for the entry.
std::optional<size_t> CMainDlg::AskMenuChoice(size_t index) {
    const CMacroRecord& record = collection_.Row(index).record;
    if (!record.menu) {
        return std::nullopt;
    }
    const std::optional<size_t> chosen = menuPopup_.Show(Handle(), *record.menu);
    if (!chosen) {
        return std::nullopt;
    }
    // The popup's index counts menu entries, not macros, so the entry's trigger and description
    // are used to find the macro: entry 0 may well be row 7.
    const MenuEntry& entry = record.menu->entries[*chosen];
    return collection_.FindByTriggerAndDescription(entry.trigger, entry.description, !secureView_);
}

void CMainDlg::RunSelected() {
    const std::optional<size_t> row = SelectedRow();
    if (!row) {
        ErrorBox(Handle(), "Please select a macro to run");
        return;
    }
    // The window is hidden before the macro runs, so that it is not in front to receive what the
    // macro types. The row was read beforehand and remains the one to run.
    ActivateHotKeysAndHide();
    RunAsItsHotKeyWould(*row);
}

void CMainDlg::ExportSelected() {
    const std::optional<size_t> row = SelectedRow();
    if (!row) {
        ErrorBox(Handle(), "Please select a macro to export to an EXE");
        return;
    }
    const std::optional<std::string> target = AskExportFileName(Handle());
    if (!target) {
        return;
    }
    // Created after the file dialog, so the wait cursor shows only while the executable is
    // written.
    const WaitCursor waiting;
    ExportMacroExecutable(ProgramPath(), start_.programFolder, *target,
                          ExportedMacroData(collection_.Row(*row)));
}

// Beeps as well as answering, so callers should ask only when they are about to act on the answer.
bool CMainDlg::RefusedWhilePlaying() const {
    if (!engine_.IsPlaying()) {
        return false;
    }
    ::MessageBeep(MB_ICONWARNING);
    return true;
}

// Returns true for the messages it handles and false for others, so the caller can tell which ones
// still need handling.
bool CMainDlg::OnPlaybackMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_START_MACRO:
        engine_.StartMacro(wParam);
        return true;
    case MSG_PLAYBACK_STOPPED:
        engine_.OnPlaybackStopped(static_cast<uint32_t>(wParam), static_cast<size_t>(lParam));
        return true;
    case MSG_PROGRESS:
        // Progress messages can still be in the queue after the progress window has closed, so its
        // handle is tested first; the message counts as handled either way.
        if (progress_.Handle() != nullptr) {
            progress_.SetBar(static_cast<int>(wParam));
        }
        return true;
    case MSG_MOUSE_POSITION:
        if (progress_.Handle() != nullptr) {
            progress_.SetMousePosition(static_cast<int>(wParam), static_cast<int>(lParam));
        }
        return true;
    default:
        return false;
    }
}

std::string CMainDlg::ForegroundTitle() {
    // Longer titles are cut to 511 characters plus the ending zero. Windows can have no foreground
    // window for a moment, and the title is then empty.
    char title[512] = {};
    const HWND window = ::GetForegroundWindow();
    if (window != nullptr) {
        ::GetWindowTextA(window, title, sizeof title);
    }
    return title;
}

int64_t CMainDlg::ClockSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::tm CMainDlg::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // This is the Microsoft form of localtime_s, with the destination first; the C standard's form
    // has the arguments the other way round.
    localtime_s(&local, &now);
    return local;
}

std::optional<std::string> CMainDlg::ReadIncludeFile(const std::string& fileName) {
    return ReadWholeFile(fileName);
}

// Negative times are raised to 0. Cast to DWORD, -1 would become 4294967295, which Sleep takes as
// INFINITE, and the program would never wake.
void CMainDlg::Wait(int milliseconds) {
    ::Sleep(static_cast<DWORD>(std::max(milliseconds, 0)));
}

int CMainDlg::ActivateOrLaunch(const std::string& title, const std::string& program,
                               const std::string& parameters, const std::string& folder) {
    // The namespace is needed because the member of the same name hides the free function.
    return tessaly::ActivateOrLaunch(Handle(), title, program, parameters, folder).result;
}

void CMainDlg::ShowMessage(const std::string& text, const std::string& caption, bool error) {
    ::MessageBoxA(Handle(), text.c_str(), caption.c_str(),
                  MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

bool CMainDlg::InstallPlaybackHook(const CMacroEvents& macro, std::optional<size_t> position) {
    // The pointer is null when the hook library does not provide the function; the user is told,
    // and false reports that no hook was installed.
    if (hooks_.installPlaybackHook == nullptr) {
        ProgramMessageBox(Handle(), NotAvailableText("Playback", "qjn.dll"), MB_OK | MB_ICONERROR);
        return false;
    }
    // Rebuilds the events in the plain layout the hook library takes. The text pointers lead into
    // macro and are not copies, so macro must stay unchanged during the call below; events without
    // a text pass null.
    std::vector<HookEvent> events;
    events.reserve(macro.events.size());
    for (const MacroEvent& event : macro.events) {
        const EventMsg& msg = event.msg;
        // An event's text is a whole string of its own, so it ends in a zero.
        events.push_back({msg.message, msg.paramL, msg.paramH, msg.time, msg.hwnd,
                          event.HasPayload() ? event.Payload().data() : nullptr});
    }
    const HookMacro played{events.data(), static_cast<uint32_t>(events.size()),
                           static_cast<uint32_t>(macro.speed)};
    // Position 0 is a real place in the macro, so the absence of a position needs a value of its
    // own, -1.
    const int start = position ? static_cast<int>(*position) : -1;
    return hooks_.installPlaybackHook(Handle(), &played, 0, start, progress_.Handle()) != 0;
}

void CMainDlg::UnhookPlaybackHook() {
    if (hooks_.unhookPlaybackHook) {
        hooks_.unhookPlaybackHook();
    }
}

// Posted rather than sent, so the caller finishes its own work before the engine handles the stop
// through OnPlaybackMessage.
void CMainDlg::PostPlaybackStopped() {
    ::PostMessageW(Handle(), MSG_PLAYBACK_STOPPED, 0, 0);
}

// Posting lets a menu or playback call that asks for the close return before the window handles
// it.
void CMainDlg::CloseMainWindow() {
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

// A macro called from a playing macro: a Program macro opens its programs, a Menu macro shows
// its menu.
void CMainDlg::DispatchMacro(size_t index) {
    // The index is not checked here, so it must be a valid row. Programs are tried before a menu,
    // and a record with neither does nothing.
    const MacroRow& row = collection_.Row(index);
    if (row.record.programs) {
        LaunchProgramList(Handle(), *row.record.programs);
    } else if (row.record.menu) {
        ShowMenuMacro(index);
    }
}

void CMainDlg::CreateProgressWindow() {
    progress_.Create(Handle(), settings_.progressX, settings_.progressY);
}

void CMainDlg::UpdateProgress(const ProgressUpdate& update) {
    progress_.SetRepeatText(update.repeatText);
    // The bar is touched only when a reset is asked for; its other movements arrive as
    // MSG_PROGRESS.
    if (update.barToZero) {
        progress_.SetBar(0);
    }
}

void CMainDlg::CloseProgressWindow() {
    progress_.Close();
}

bool CMainDlg::ShowPause(int x, int y, const std::string& message) {
    // Must be created before the dialog is shown, to record the window that is in front now. Its
    // destructor runs on leaving the method, once the dialog has closed.
    const ForegroundKeeper foreground;
    CPauseWindowDlg pause;
    pause.message = message;
    pause.x = x;
    pause.y = y;
    return pause.DoModal(Handle()) == IDOK;
}

std::optional<std::string> CMainDlg::AskEnterData(const std::string& label) {
    const ForegroundKeeper foreground;
    CEnterDataDlg enter;
    enter.prompt = label;
    // Cancelling gives nothing, whereas OK with an empty field gives an empty string, so the
    // caller can tell the two apart.
    if (enter.DoModal(Handle()) != IDOK) {
        return std::nullopt;
    }
    return enter.data;
}

void CMainDlg::WriteRunOnce(const std::string& arguments) {
    if (!SetRunAfterRestart(arguments)) {
        ErrorBox(Handle(), "Tessaly could not set the macro to run after the restart.");
    }
}

void CMainDlg::EndSession(RebootMode mode) {
    // Must come before ExitWindowsEx, which refuses a restart or shutdown without this right.
    // Logging off does not need it.
    EnableShutdownRight();
    const UINT how = mode == RebootMode::Logoff    ? EWX_LOGOFF
                     : mode == RebootMode::Restart ? EWX_REBOOT
                                                   : EWX_SHUTDOWN | EWX_POWEROFF;
    ::ExitWindowsEx(how, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED);
}

// Mail is not part of this version yet: the user learns that nothing was sent, and the
// playback ends here as after Reboot.
void CMainDlg::SendEmail(const EmailFields& /*message*/) {
    ErrorBox(Handle(), "This version of Tessaly cannot send e-mail; the message was not sent.");
}

void CMainDlg::CheckEmail() {
    ErrorBox(Handle(), "This version of Tessaly cannot check e-mail.");
}

} // namespace tessaly
