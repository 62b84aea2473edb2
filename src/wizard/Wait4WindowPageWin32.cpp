/*
 * Shows `windowTitle` in the page's edit when the dialog is created and, on Next, reads it back
 * through the base class, which refuses blank text.
 */
#include "Wait4WindowPageWin32.h"

namespace tessaly {

CWait4WindowPage::CWait4WindowPage(WizardContext& context)
    : CTriggerValuePage(IDD_WAIT_WINDOW_PAGE, context) {}

BOOL CWait4WindowPage::OnInitDialog() {
    ::SetDlgItemTextA(Handle(), IDC_WINDOW_TITLE, windowTitle.c_str());
    return TRUE;
}

LRESULT CWait4WindowPage::OnWizardNext() {
    return NextWithText(IDC_WINDOW_TITLE, windowTitle,
                        "Your Window Title must contain something other than only spaces.");
}

} // namespace tessaly
