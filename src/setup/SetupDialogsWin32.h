// setup.exe's windows: the installer ("Setup"), its licence page and About box, and the
// uninstaller. What they do is decided by the install and uninstall plans; the windows ask the
// user, carry the plans out and report.
#pragma once

#include "../ui/DialogWin32.h"
#include "InstallFilesWin32.h"
#include "InstallIni.h"
#include "UninstallPlan.h"

#include <string>

namespace tessaly {

// "About Setup".
class CSetupAboutDlg : public CDialog {
  public:
    CSetupAboutDlg();
};

// "License": the agreement, accepted or declined.
class CLicenseDlg : public CDialog {
  public:
    explicit CLicenseDlg(std::string text);

  protected:
    BOOL OnInitDialog() override;

  private:
    std::string text_;
};

// "Setup": the installer window.
class CSetupDlg : public CDialog, private setup::InstallFilesObserver {
  public:
    // `setupFolder` ends in a separator; `unattended` is the "/quillup" start.
    CSetupDlg(std::string setupFolder, InstallIni ini, bool unattended);

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    void Browse();
    void Install();
    // True to go on: no listed program runs, or the user closed them.
    bool CheckAppsToShutdown();
    void Copying(const CopyStep& copy) override;
    void Copied(const CopyStep& copy) override;
    setup::CopyFailureAnswer CopyFailed(const CopyStep& copy,
                                        const setup::FileOutcome& outcome) override;

    std::string setupFolder_;
    InstallIni ini_;
    bool unattended_;
    UniqueFont boldTitle_;
    UniqueFont boldNote_;
};

// The uninstaller window; all the work happens once it shows.
class CUninstallDlg : public CDialog {
  public:
    explicit CUninstallDlg(std::string uninstallIniPath);

  protected:
    BOOL OnInitDialog() override;
    bool OnTimer(UINT_PTR id) override;

  private:
    void Uninstall();
    void Status(const std::string& text, int position);

    std::string iniPath_;
};

} // namespace tessaly
