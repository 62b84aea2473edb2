/*
 * Collects what a macro step needs to activate a window, launch a program, or both. Clicks on the
 * mode and browse buttons go to the shared activate controls. OK gathers the control texts into
 * one set of values, lets CheckActivateWindow trim and complete it, and moves it to the public
 * members only when nothing is refused, so those members are meaningful once the dialog has ended
 * with IDOK.
 */
#include "ActivateWindowDlgWin32.h"

#include "../resources/resource.h"
#include "../ui/ActivateControlsWin32.h"
#include "DialogChecks.h"
#include "RefusalWin32.h"

#include <commctrl.h>

#include <utility>

namespace tessaly {
namespace {

constexpr int kDelayMax = 32767;
constexpr int kModes[] = {IDC_MODE_ACTIVATE, IDC_MODE_LAUNCH_ACTIVATE, IDC_MODE_LAUNCH};

} // namespace

CActivateWindowDlg::CActivateWindowDlg() : CSkinDialog(IDD_ACTIVATE_WINDOW) {}

BOOL CActivateWindowDlg::OnInitDialog() {
    // Nothing is read from the public members here, so the dialog opens in activate mode with a
    // delay of "0" whatever they hold.
    ApplyActivateMode(Handle(), IDC_MODE_ACTIVATE);
    ::SendMessageA(Item(IDC_DELAY_SPIN), UDM_SETRANGE32, 0, kDelayMax);
    ::SetDlgItemTextA(Handle(), IDC_DELAY, "0");
    return TRUE;
}

bool CActivateWindowDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_MODE_ACTIVATE:
    case IDC_MODE_LAUNCH_ACTIVATE:
    case IDC_MODE_LAUNCH:
        // Other notifications from the mode buttons are consumed without changing the mode.
        if (code == BN_CLICKED) {
            ApplyActivateMode(Handle(), id);
        }
        return true;
    case IDC_BROWSE:
        BrowseActivateProgram(Handle());
        return true;
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

int CActivateWindowDlg::CheckedMode() const {
    return CheckedButton(Handle(), kModes, IDC_MODE_ACTIVATE);
}

void CActivateWindowDlg::Accept() {
    ActivateWindowValues values{CheckedMode(),
                                ControlText(Item(IDC_ACTIVATE_TITLE)),
                                ControlText(Item(IDC_PROGRAM)),
                                ControlText(Item(IDC_PARAMETERS)),
                                ControlText(Item(IDC_FOLDER)),
                                ControlText(Item(IDC_DELAY))};
    // The check edits the values in place, so the trimmed texts and a filled-in folder or delay
    // are what is stored below. A refusal returns before any member has changed.
    if (const auto refusal = CheckActivateWindow(values)) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Error);
        return;
    }
    mode = values.mode;
    windowTitle = std::move(values.windowTitle);
    program = std::move(values.program);
    parameters = std::move(values.parameters);
    folder = std::move(values.folder);
    delay = std::move(values.delay);
    End(IDOK);
}

} // namespace tessaly
