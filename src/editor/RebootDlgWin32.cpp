#include "RebootDlgWin32.h"

#include "../resources/resource.h"
#include "../system/WideTextWin32.h"
#include "CommandDialogChecks.h"
#include "RefusalWin32.h"

#include <utility>
#include <variant>

namespace tessaly {
namespace {

constexpr int kActions[] = {IDC_LOGOFF, IDC_SHUTDOWN, IDC_RESTART};

} // namespace

CRebootDlg::CRebootDlg() : CSkinDialog(IDD_REBOOT) {}

// Nothing is chosen yet, so there is nothing to confirm and no macro to choose.
BOOL CRebootDlg::OnInitDialog() {
    ::EnableWindow(Item(IDOK), FALSE);
    ApplyRunAfterRestart();
    return TRUE;
}

bool CRebootDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_LOGOFF:
    case IDC_SHUTDOWN:
    case IDC_RESTART:
        if (code == BN_CLICKED) {
            ::EnableWindow(Item(IDOK), TRUE);
        }
        return true;
    case IDC_RUN_AFTER_RESTART:
        if (code == BN_CLICKED) {
            ApplyRunAfterRestart();
        }
        return true;
    case IDC_CHOOSE_MACRO:
        ChooseMacro();
        return true;
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

int CRebootDlg::CheckedAction() const {
    return CheckedButton(Handle(), kActions, 0);
}

// A macro can be chosen only while the box asks for one; clearing the box drops the choice.
void CRebootDlg::ApplyRunAfterRestart() {
    const bool wanted = ::IsDlgButtonChecked(Handle(), IDC_RUN_AFTER_RESTART) == BST_CHECKED;
    ::EnableWindow(Item(IDC_CHOOSE_MACRO), wanted);
    if (!wanted) {
        ::SetDlgItemTextA(Handle(), IDC_RESTART_COMMAND, "");
    }
}

// The command names the file in macro text; a name the code page cannot hold would name another
// file, or none.
void CRebootDlg::ChooseMacro() {
    const std::string file = AnsiFromUtf8(macroFileName);
    if (const auto refusal = CheckRestartFile(file, Utf8FromAnsi(file) == macroFileName)) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Program);
        return;
    }
    CPickMacroDlg pick;
    pick.rows = rows;
    if (pick.DoModal(Handle()) != IDOK) {
        return;
    }
    const Checked<std::string> command = RestartCommand(pick.trigger, file);
    if (const auto* refusal = std::get_if<Refusal>(&command)) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Program);
        return;
    }
    ::SetDlgItemTextA(Handle(), IDC_RESTART_COMMAND, std::get<std::string>(command).c_str());
}

void CRebootDlg::Accept() {
    // Enter reaches here even while OK is disabled.
    const int chosen = CheckedAction();
    if (chosen == 0) {
        return;
    }
    const bool runMacro = ::IsDlgButtonChecked(Handle(), IDC_RUN_AFTER_RESTART) == BST_CHECKED;
    std::string command = ControlText(Item(IDC_RESTART_COMMAND));
    if (const auto refusal = CheckReboot(runMacro, command)) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Program);
        return;
    }
    action = chosen;
    restartCommand = std::move(command);
    End(IDOK);
}

} // namespace tessaly
