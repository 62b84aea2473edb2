/*
 * Compares the typed password with the one given at construction and ends with OK only on an exact
 * match; otherwise the dialog stays open for another try.
 */
#include "PasswordDlgWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"

#include <utility>

namespace tessaly {

CPasswordDlg::CPasswordDlg(std::string securePassword)
    : CSkinDialog(IDD_PASSWORD), securePassword_(std::move(securePassword)) {}

bool CPasswordDlg::OnCommand(int id, int code) {
    if (id != IDOK) {
        return CSkinDialog::OnCommand(id, code);
    }
    const std::string typed = ControlText(Item(IDC_PASSWORD));
    // The empty test matters when the stored password is empty too: without it, OK on an empty
    // field would match.
    if (typed.empty() || typed != securePassword_) {
        RefuseTypedPassword();
        return true;
    }
    End(IDOK);
    return true;
}

// The user tries again from an empty field.
void CPasswordDlg::RefuseTypedPassword() {
    ProgramMessageBox(Handle(), "Invalid password", MB_OK | MB_ICONERROR);
    const HWND edit = Item(IDC_PASSWORD);
    ::SetWindowTextA(edit, "");
    ::SendMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
}

} // namespace tessaly
