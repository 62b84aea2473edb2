#include "NewHotKeyDlgWin32.h"

#include "../resources/resource.h"
#include "HotKeyCheckWin32.h"

namespace tessaly {

CNewHotKeyDlg::CNewHotKeyDlg(const MacroCollection& macros, bool secureHidden,
                             const KeyVocabulary& vocabulary)
    : CSkinDialog(IDD_NEW_HOTKEY), macros_(macros), secureHidden_(secureHidden),
      vocabulary_(vocabulary) {}

BOOL CNewHotKeyDlg::OnInitDialog() {
    SuggestFreeHotKey(Handle(), Item(IDC_HOTKEY), hotKeyText, macros_, secureHidden_, vocabulary_);
    return TRUE;
}

// The new macro works with any program, as a copy or an import starts out.
bool CNewHotKeyDlg::OnCommand(int id, int code) {
    if (id != IDOK) {
        return CSkinDialog::OnCommand(id, code);
    }
    if (CheckHotKeyFree(Handle(), Item(IDC_HOTKEY), hotKeyText, true, true, macros_, secureHidden_,
                        vocabulary_)) {
        End(IDOK);
    }
    return true;
}

} // namespace tessaly
