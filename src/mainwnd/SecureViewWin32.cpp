/*
 * Keeps secure macros behind one flag, which Toggle flips and MayChange consults. A refusal in
 * Toggle returns before the flip, so the flag, the menu's check and the list change together or
 * not at all. MayChange leaves the flag alone, so a password given there counts for that one
 * answer.
 */
#include "SecureViewWin32.h"

#include "../resources/resource.h"
#include "../wizard/PasswordDlgWin32.h"

namespace tessaly {

void CSecureView::Toggle(HWND owner) {
    if (!shown_) {
        if (settings_.securePassword.empty()) {
            if (::MessageBoxA(owner,
                              "You have not specified a password yet.  To create a password for "
                              "your secure macros click the File menu, click Preferences, then "
                              "click the Program Tab.\n\nWould you like to edit the secure macro "
                              "anyway?",
                              "Question", MB_YESNO | MB_ICONQUESTION) != IDYES) {
                return;
            }
        } else if (!AskPassword(owner)) {
            return;
        }
    }
    shown_ = !shown_;
    ::CheckMenuItem(::GetMenu(owner), ID_OPTIONS_SECURE,
                    MF_BYCOMMAND | (shown_ ? MF_CHECKED : MF_UNCHECKED));
    list_.SetSecureHidden(!shown_);
}

bool CSecureView::MayChange(HWND owner, const MacroRow& row) const {
    // The order matters: the password dialog opens just for a secure row while secure macros are
    // hidden.
    return (row.image & kImageSecure) == 0 || shown_ || AskPassword(owner);
}

bool CSecureView::AskPassword(HWND owner) const {
    CPasswordDlg password(settings_.securePassword);
    return password.DoModal(owner) == IDOK;
}

} // namespace tessaly
