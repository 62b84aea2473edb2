#include "TypeAMacroPageWin32.h"

namespace tessaly {

namespace {

// A sequence stays well within the recent key reports the Alpha-Macro matcher keeps.
constexpr WPARAM kLongestKeySequence = 15;

} // namespace

CTypeAMacroPage::CTypeAMacroPage(WizardContext& context)
    : CTriggerValuePage(IDD_ALPHA_MACRO_PAGE, context) {}

BOOL CTypeAMacroPage::OnInitDialog() {
    const HWND edit = Item(IDC_KEY_SEQUENCE);
    ::SendMessageW(edit, EM_LIMITTEXT, kLongestKeySequence, 0);
    ::SetWindowTextA(edit, keySequence.c_str());
    return TRUE;
}

// Another macro may use the same sequence: the matcher starts the first that fits.
LRESULT CTypeAMacroPage::OnWizardNext() {
    return NextWithText(IDC_KEY_SEQUENCE, keySequence,
                        "Your key sequence must contain something other than only spaces.");
}

} // namespace tessaly
