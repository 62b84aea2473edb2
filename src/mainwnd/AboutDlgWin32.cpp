#include "AboutDlgWin32.h"

#include "../system/ShellOpenWin32.h"

namespace tessaly {

bool CAboutDlg::OnCommand(int id, int code) {
    if (id == IDC_ABOUT_PICTURE && code == STN_CLICKED) {
        OpenWebSite(Handle());
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

// Over the picture the hand shows that it is a link.
bool CAboutDlg::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, INT_PTR& /*result*/) {
    if (message != WM_SETCURSOR || reinterpret_cast<HWND>(wParam) != Item(IDC_ABOUT_PICTURE)) {
        return false;
    }
    const HCURSOR hand =
        ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_CURSOR_HAND));
    ::SetCursor(hand);
    ::SetWindowLongPtrW(Handle(), DWLP_MSGRESULT, TRUE);
    return true;
}

} // namespace tessaly
