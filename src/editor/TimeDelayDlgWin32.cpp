/*
 * Asks for a delay and its unit, and on OK returns both the number as typed and the delay in
 * milliseconds.
 */
#include "TimeDelayDlgWin32.h"

#include "../resources/resource.h"
#include "DialogChecks.h"
#include "RefusalWin32.h"

#include <commctrl.h>

#include <utility>

namespace tessaly {
namespace {

// Limits typing to 9999999, well above the 32767 where the spin control stops. Text set by the
// program is not cut by this limit.
constexpr int kDigits = 7;
constexpr int kSpinMin = 1;
constexpr int kSpinMax = 32767;

} // namespace

CTimeDelayDlg::CTimeDelayDlg() : CSkinDialog(IDD_TIME_DELAY) {}

BOOL CTimeDelayDlg::OnInitDialog() {
    ::CheckRadioButton(Handle(), IDC_IN_SECONDS, IDC_IN_MILLISECONDS, IDC_IN_SECONDS);
    ::SendDlgItemMessageA(Handle(), IDC_DELAY_VALUE, EM_SETLIMITTEXT, kDigits, 0);
    ::SendDlgItemMessageA(Handle(), IDC_DELAY_SPIN, UDM_SETRANGE32, kSpinMin, kSpinMax);
    ::SetDlgItemTextA(Handle(), IDC_DELAY_VALUE, value.c_str());
    return TRUE;
}

bool CTimeDelayDlg::OnCommand(int id, int code) {
    if (id == IDOK) {
        Accept();
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

void CTimeDelayDlg::Accept() {
    std::string typed = ControlText(Item(IDC_DELAY_VALUE));
    const DelayUnit unit = ::IsDlgButtonChecked(Handle(), IDC_IN_MILLISECONDS) == BST_CHECKED
                               ? DelayUnit::Milliseconds
                               : DelayUnit::Seconds;
    const TimeDelayAnswer answer = CheckTimeDelay(typed, unit);
    if (answer.refusal) {
        ShowRefusal(Handle(), *answer.refusal, RefusalBox::Error);
        return;
    }
    // The number keeps its own unit: "2" in seconds leaves "2" here and 2000 in milliseconds. The
    // unit is not stored, and the dialog opens on seconds.
    value = std::move(typed);
    milliseconds = answer.milliseconds;
    End(IDOK);
}

} // namespace tessaly
