/*
 * Prompts for one line of text. The caller fills the strings, the dialog copies them into its
 * controls when it opens, and OK hands the field's text back through `result`.
 */
#include "InputDlgWin32.h"

#include "../resources/resource.h"

#include <string>
#include <utility>

namespace tessaly {

CInputDlg::CInputDlg() : CSkinDialog(IDD_INPUT) {}

HWND CInputDlg::Field() const {
    return Item(IDC_INPUT);
}

BOOL CInputDlg::OnInitDialog() {
    ::SetWindowTextA(Handle(), caption.c_str());
    ::SetDlgItemTextA(Handle(), IDC_INPUT_PROMPT, prompt.c_str());
    ::SetWindowTextA(Field(), initialText.c_str());
    UpdateOk();
    // The given text is selected whole, so typing replaces it.
    ::SetFocus(Field());
    ::SendMessageW(Field(), EM_SETSEL, 0, -1);
    ::SendMessageW(Field(), EM_SCROLLCARET, 0, 0);
    // FALSE keeps the focus set above; TRUE would let the system move it to the default control.
    return FALSE;
}

bool CInputDlg::OnCommand(int id, int code) {
    if (id == IDC_INPUT) {
        if (code == EN_CHANGE) {
            UpdateOk();
        }
        return true;
    }
    if (id != IDOK) {
        return CSkinDialog::OnCommand(id, code);
    }
    // Enter reaches here even while OK is disabled.
    std::string typed = ControlText(Field());
    if (typed.empty()) {
        return true;
    }
    // Written only here, so leaving any other way keeps `result` as it was.
    result = std::move(typed);
    End(IDOK);
    return true;
}

void CInputDlg::UpdateOk() {
    ::EnableWindow(Item(IDOK), ::GetWindowTextLengthA(Field()) > 0);
}

} // namespace tessaly
