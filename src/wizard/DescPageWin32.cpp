/*
 * Shows the description and the secure flag, and takes them back from the controls only when the
 * user finishes the wizard.
 */
#include "DescPageWin32.h"

#include "../resources/resource.h"
#include "../ui/DialogWin32.h"

namespace tessaly {

CDescPage::CDescPage(WizardContext& context)
    : CSkinPropertyPage(IDD_DESC_PAGE), context_(context) {}

BOOL CDescPage::OnInitDialog() {
    ::SetDlgItemTextA(Handle(), IDC_DESCRIPTION, description.c_str());
    ::CheckDlgButton(Handle(), IDC_SECURE, secure ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

bool CDescPage::OnSetActive() {
    PropSheet_SetWizButtons(Sheet(), PSWIZB_BACK | PSWIZB_FINISH);
    return true;
}

// Back goes to the page that made the macro's content.
LRESULT CDescPage::OnWizardBack() {
    // The type text alone decides the page, so it must be set before this page is left by Back.
    return ContentPageOf(context_.TypeText());
}

bool CDescPage::OnWizardFinish() {
    description = ControlText(Item(IDC_DESCRIPTION));
    secure = ::IsDlgButtonChecked(Handle(), IDC_SECURE) == BST_CHECKED ? 1 : 0;
    return true;
}

} // namespace tessaly
