/*
 * Carries out what a running macro asks of the system: reading the foreground window, waiting,
 * launching programs, ending the session, showing dialogs and handling mail. Playback starts by
 * turning the macro's events into the hook library's form, and the hook's progress messages come
 * back through the main window to the progress window. Waits and the stop notice also go through
 * the main window, as a timer and a posted message. Mail runs as separate work or in a modal
 * mailbox, and both can be stopped from outside while their call is still in progress.
 */
#include "PlaybackHostWin32.h"

#include "../mail/CheckEmailDlgWin32.h"
#include "../mail/MailMessage.h"
#include "../mail/MailServer.h"
#include "../mail/NetworkConnectionWin32.h"
#include "../mail/SmtpClient.h"
#include "../store/MacroFile.h"
#include "../system/ActivateOrLaunchWin32.h"
#include "../system/InstanceWin32.h"
#include "../system/IntegrityLevelWin32.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProductText.h"
#include "../system/WideTextWin32.h"
#include "../ui/EnterDataDlgWin32.h"
#include "../ui/PauseWindowDlgWin32.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <vector>

namespace tessaly {

namespace {

// Restart and shutdown need the shutdown right switched on in the program's own token.
void EnableShutdownRight() {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                            &opened)) {
        // Failure is not reported: EndSession goes on to ask Windows for the shutdown, which then
        // decides by the rights the program has.
        return;
    }
    const UniqueHandle token(opened);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // The privilege's identifier is looked up by name because its value is local to the running
    // system. Nothing is adjusted when the lookup fails.
    if (::LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
        ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
    }
}

// Remembers the foreground window while a dialog of the playback is up, and gives the
// foreground back to it, so the macro goes on typing where it typed before.
class ForegroundKeeper {
  public:
    // The window is noted at construction, so an object of this class must be created before the
    // dialog that takes the foreground.
    ForegroundKeeper() : window_(::GetForegroundWindow()) {}
    ForegroundKeeper(const ForegroundKeeper&) = delete;
    ForegroundKeeper& operator=(const ForegroundKeeper&) = delete;
    ~ForegroundKeeper() {
        // Windows may report no foreground window, for instance while activation is changing;
        // there is then nothing to give back.
        if (window_ != nullptr) {
            ::SetForegroundWindow(window_);
        }
    }

  private:
    HWND window_;
};

} // namespace

CPlaybackHost::CPlaybackHost(const CDialogWindow& window, CHookLibraries& hooks, CTrayIcon& tray,
                             const Settings& settings)
    : window_(window), hooks_(hooks), tray_(tray), settings_(settings) {}

bool CPlaybackHost::OnProgressMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_PROGRESS:
        // Progress messages can arrive while no progress window exists. They still count as
        // handled, so the caller does not pass them on.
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

std::string CPlaybackHost::ForegroundTitle() {
    // Zero-filled, so a missing window or a failed read gives an empty title. A title over 511
    // bytes is cut to fit with its ending zero.
    char title[512] = {};
    const HWND window = ::GetForegroundWindow();
    if (window != nullptr) {
        ::GetWindowTextA(window, title, sizeof title);
    }
    return title;
}

ForegroundRights CPlaybackHost::ForegroundWindowRights() {
    const HWND window = ::GetForegroundWindow();
    // Without a foreground window the result keeps its default values, and no process is looked
    // up.
    if (window == nullptr) {
        return {};
    }
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    return {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)), Utf8FromWide(title),
            IntegrityLevelOfProcess(processId)};
}

uint32_t CPlaybackHost::OwnIntegrityLevel() {
    // A running program's rights do not change.
    if (!ownIntegrityLevel_) {
        // Looked up on the first call and kept for the later ones.
        ownIntegrityLevel_ = IntegrityLevelOfThisProgram();
    }
    return *ownIntegrityLevel_;
}

int64_t CPlaybackHost::ClockSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::tm CPlaybackHost::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The Microsoft form of this function takes the destination first and the time second.
    localtime_s(&local, &now);
    return local;
}

// The name is the macro's text, in the ANSI code page; the store opens UTF-8 names.
std::optional<std::string> CPlaybackHost::ReadIncludeFile(const std::string& fileName) {
    return ReadWholeFile(Utf8FromAnsi(fileName));
}

// A timer, not a sleep: the window, the tray and the stop key stay responsive meanwhile.
void CPlaybackHost::StartWait(int milliseconds) {
    ::SetTimer(Window(), kWaitTimer, static_cast<UINT>(std::max(milliseconds, 1)), nullptr);
}

int CPlaybackHost::ActivateOrLaunch(const std::string& title, const std::string& program,
                                    const std::string& parameters, const std::string& folder) {
    // The qualified name picks the free function; unqualified, the call would find this member
    // instead.
    return tessaly::ActivateOrLaunch(Window(), title, program, parameters, folder).result;
}

void CPlaybackHost::WriteRunOnce(const std::string& arguments) {
    if (!SetRunAfterRestart(arguments)) {
        ErrorBox(Window(), "Tessaly could not set the macro to run after the restart.");
    }
}

void CPlaybackHost::EndSession(RebootMode mode) {
    EnableShutdownRight();
    // Any mode other than Logoff and Restart shuts down and switches the power off.
    const UINT how = mode == RebootMode::Logoff    ? EWX_LOGOFF
                     : mode == RebootMode::Restart ? EWX_REBOOT
                                                   : EWX_SHUTDOWN | EWX_POWEROFF;
    ::ExitWindowsEx(how, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED);
}

// Returns false when the hook library cannot play, after telling the user, or when the library
// refuses the macro. The events are passed as a flat array whose text pointers refer to the
// macro's own payloads, not to copies.
bool CPlaybackHost::InstallPlaybackHook(const CMacroEvents& macro, std::optional<size_t> position) {
    if (!hooks_.CanPlay()) {
        ProgramMessageBox(Window(), NotAvailableText("Playback", "qjn.dll"), MB_OK | MB_ICONERROR);
        return false;
    }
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
    // No position is passed as -1, so that position 0 can still mean the first event.
    const int start = position ? static_cast<int>(*position) : -1;
    // The progress window's handle is read at this moment; a progress window created after this
    // call is not known to it.
    return hooks_.InstallPlaybackHook(Window(), played, start, progress_.Handle());
}

void CPlaybackHost::UnhookPlaybackHook() {
    hooks_.UnhookPlaybackHook();
}

// Posted rather than sent: the call returns at once, and the main window handles the stop later
// from its message queue, not inside the caller.
void CPlaybackHost::PostPlaybackStopped() {
    ::PostMessageW(Window(), MSG_PLAYBACK_STOPPED, 0, 0);
}

void CPlaybackHost::ShowMessage(const std::string& text, const std::string& caption, bool error) {
    ::MessageBoxA(Window(), text.c_str(), caption.c_str(),
                  MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

void CPlaybackHost::ShowTrayMessage(const std::string& text) {
    tray_.ShowMessage(text);
}

bool CPlaybackHost::ShowPause(int x, int y, const std::string& message) {
    // Declared before the dialog so that it is destroyed after it; the foreground goes back once
    // the dialog is finished. AskEnterData relies on the same order.
    const ForegroundKeeper foreground;
    CPauseWindowDlg pause;
    pause.message = message;
    pause.x = x;
    pause.y = y;
    return pause.DoModal(Window()) == IDOK;
}

std::optional<std::string> CPlaybackHost::AskEnterData(const std::string& label) {
    const ForegroundKeeper foreground;
    CEnterDataDlg enter;
    enter.prompt = label;
    if (enter.DoModal(Window()) != IDOK) {
        // Cancelling gives no value at all, which the caller can tell apart from an empty text.
        return std::nullopt;
    }
    return enter.data;
}

void CPlaybackHost::CreateProgressWindow() {
    progress_.Create(Window(), settings_.progressX, settings_.progressY);
}

void CPlaybackHost::UpdateProgress(const ProgressUpdate& update) {
    progress_.SetRepeatText(update.repeatText);
    // Without this flag the bar stays where the last progress message put it; only the repeat text
    // changes.
    if (update.barToZero) {
        progress_.SetBar(0);
    }
}

void CPlaybackHost::CloseProgressWindow() {
    progress_.Close();
}

namespace {

// The name this computer gives itself in the mail server's greeting.
std::string ComputerName() {
    std::array<char, MAX_COMPUTERNAME_LENGTH + 1> name{};
    // On entry the size counts the ending zero, and on success it holds the length without it, so
    // the string gets exactly the name.
    DWORD size = static_cast<DWORD>(name.size());
    return ::GetComputerNameA(name.data(), &size) ? std::string(name.data(), size) : "localhost";
}

// The local time's offset from UTC in minutes, daylight saving included.
int UtcOffsetMinutes() {
    // Windows gives the bias as the minutes to add to local time to reach UTC, hence the changed
    // sign at the end. With a bias of -60 and a daylight bias of -60, the sum is -120 and the
    // result 120, two hours ahead. A zone without daylight saving uses the plain bias.
    TIME_ZONE_INFORMATION zone{};
    const DWORD state = ::GetTimeZoneInformation(&zone);
    LONG bias = zone.Bias;
    if (state == TIME_ZONE_ID_DAYLIGHT) {
        bias += zone.DaylightBias;
    } else if (state == TIME_ZONE_ID_STANDARD) {
        bias += zone.StandardBias;
    }
    return -static_cast<int>(bias);
}

} // namespace

// The server setting is checked before any work starts, so an unusable one gives a message and no
// connection. Otherwise the mail is sent as separate work, and this call waits for it.
void CPlaybackHost::SendEmail(const EmailFields& message) {
    const std::optional<MailEndpoint> endpoint = ParseMailServer(settings_.emailServer, kSmtpPort);
    if (!endpoint) {
        ErrorBox(Window(), "No mail server is set, or its name is not a server's name. Set it in "
                           "File..Preferences..Program.\r\n\r\nThe message was not sent.");
        return;
    }
    const SmtpOptions options{
        ComputerName(), {settings_.emailUserId, settings_.emailPwd}, kMailWaitSeconds};
    const std::string date = MailDate(LocalTime(), UtcOffsetMinutes());
    MailOutcome outcome;
    // The work uses this function's locals by reference, among them the outcome it writes. The
    // function must therefore not return while the work runs, and the outcome is read only after
    // the wait.
    mailWork_.Start([&](HANDLE cancel) {
        CNetworkConnector connector(std::chrono::seconds(kMailWaitSeconds), cancel);
        outcome = tessaly::SendEmail(connector, *endpoint, options, message, date);
    });
    mailWork_.WaitResponsive();
    // Only a failure is shown; any other outcome ends quietly.
    if (outcome.kind == MailOutcome::Kind::Failed) {
        ErrorBox(Window(), outcome.message);
    }
}

void CPlaybackHost::CheckEmail() {
    CCheckEmailDlg mailbox(settings_);
    // The pointer is set only while the modal call runs, so that StopMail can reach the dialog,
    // and is cleared before the local object goes away.
    mailbox_ = &mailbox;
    mailbox.DoModal(Window());
    mailbox_ = nullptr;
}

// Stops either kind of mail: the sending work is cancelled, and an open mailbox gets the command
// its Cancel button would send. The handle is tested as well because the pointer is set before the
// window exists. Posting leaves the closing to the dialog's own message loop.
void CPlaybackHost::StopMail() {
    mailWork_.Cancel();
    if (mailbox_ != nullptr && mailbox_->Handle() != nullptr) {
        ::PostMessageA(mailbox_->Handle(), WM_COMMAND, IDCANCEL, 0);
    }
}

} // namespace tessaly
