#include "NewHotKeyDlgWin32.h"

#include "../resources/resource.h"
#include "HotKeyCheckWin32.h"

namespace tessaly {

CNewHotKeyDlg::CNewHotKeyDlg(const MacroCollection& macros, bool secureHidden,
                             const KeyVocabulary& vocabulary)
    : CSkinDialog(IDD_NEW_HOTKEY), scope_{macros, secureHidden, vocabulary} {}

BOOL CNewHotKeyDlg::OnInitDialog() {
    hotKeyText = OfferFreeHotKey(Item(IDC_HOTKEY), scope_);
    return TRUE;
}

// The new macro works with any program, as a copy or an import starts out.
bool CNewHotKeyDlg::OnCommand(int id, int code) {
    if (id != IDOK) {
        return CSkinDialog::OnCommand(id, code);
    }
    const HotKeyVerdict verdict = CheckHotKey(ReadHotKeyControl(Item(IDC_HOTKEY)), true, scope_);
    if (AcceptHotKey(Handle(), verdict)) {
        hotKeyText = verdict.text;
        End(IDOK);
    }
    return true;
}

} // namespace tessaly
