/*
 * Shows the caller's position and message for a pause, and on OK writes the edited values back to
 * the same fields.
 */
#include "PauseDlgWin32.h"

#include "../resources/resource.h"
#include "DialogChecks.h"
#include "RefusalWin32.h"

namespace tessaly {

CPauseDlg::CPauseDlg() : CSkinDialog(IDD_PAUSE) {}

BOOL CPauseDlg::OnInitDialog() {
    ::SetDlgItemInt(Handle(), IDC_PAUSE_X, static_cast<UINT>(x), FALSE);
    ::SetDlgItemInt(Handle(), IDC_PAUSE_Y, static_cast<UINT>(y), FALSE);
    ::SetDlgItemTextA(Handle(), IDC_PAUSE_MESSAGE, message.c_str());
    return TRUE;
}

bool CPauseDlg::OnCommand(int id, int code) {
    if (id == IDOK) {
        Accept();
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

void CPauseDlg::Accept() {
    // Both coordinates are checked before a field is stored, so a refusal changes neither. The
    // message goes through no check and may be empty.
    const PauseAnswer answer =
        CheckPause(ControlText(Item(IDC_PAUSE_X)), ControlText(Item(IDC_PAUSE_Y)));
    if (answer.refusal) {
        ShowRefusal(Handle(), *answer.refusal, RefusalBox::Range);
        return;
    }
    x = answer.x;
    y = answer.y;
    message = ControlText(Item(IDC_PAUSE_MESSAGE));
    End(IDOK);
}

} // namespace tessaly
