// What a playback gets from the program around it: the environment (windows, time, files,
// programs, the system), the hook library, the playback's own windows, and the mail. The main
// window routes the playback's messages and its wait timer here.
#pragma once

#include "../mail/CheckEmailDlgWin32.h"
#include "../mail/MailWorkWin32.h"
#include "../playback/PlaybackEngine.h"
#include "../system/HookLibrariesWin32.h"
#include "../system/Settings.h"
#include "../ui/DialogWin32.h"
#include "../ui/ProgressDlgWin32.h"
#include "TrayIconWin32.h"

#include <optional>

namespace tessaly {

class CPlaybackHost final : public PlaybackEnvironment,
                            public PlaybackHookControl,
                            public PlaybackDialogs,
                            public MailService {
  public:
    // The main window's timer that ends a playback's wait.
    static constexpr UINT_PTR kWaitTimer = 6;

    CPlaybackHost(const CDialogWindow& window, CHookLibraries& hooks, CTrayIcon& tray,
                  const Settings& settings);

    // The hook library's progress messages; false for any other message.
    bool OnProgressMessage(UINT message, WPARAM wParam, LPARAM lParam);

    std::string ForegroundTitle() override;
    ForegroundRights ForegroundWindowRights() override;
    uint32_t OwnIntegrityLevel() override;
    int64_t ClockSeconds() override;
    std::tm LocalTime() override;
    std::optional<std::string> ReadIncludeFile(const std::string& fileName) override;
    void StartWait(int milliseconds) override;
    int ActivateOrLaunch(const std::string& title, const std::string& program,
                         const std::string& parameters, const std::string& folder) override;
    void WriteRunOnce(const std::string& arguments) override;
    void EndSession(RebootMode mode) override;

    bool InstallPlaybackHook(const CMacroEvents& macro, std::optional<size_t> position) override;
    void UnhookPlaybackHook() override;
    void PostPlaybackStopped() override;

    void ShowMessage(const std::string& text, const std::string& caption, bool error) override;
    void ShowTrayMessage(const std::string& text) override;
    bool ShowPause(int x, int y, const std::string& message) override;
    std::optional<std::string> AskEnterData(const std::string& label) override;
    void CreateProgressWindow() override;
    void UpdateProgress(const ProgressUpdate& update) override;
    void CloseProgressWindow() override;

    void SendEmail(const EmailFields& message) override;
    void CheckEmail() override;
    void StopMail() override;

  private:
    HWND Window() const { return window_.Handle(); }

    const CDialogWindow& window_;
    CHookLibraries& hooks_;
    CTrayIcon& tray_;
    const Settings& settings_;
    std::optional<uint32_t> ownIntegrityLevel_;
    CProgressDlg progress_;
    // The Email command's dialogue; the mailbox window while it is open.
    CMailWork mailWork_;
    CCheckEmailDlg* mailbox_ = nullptr;
};

} // namespace tessaly
