#include "ProgressDlgWin32.h"

#include "../resources/resource.h"

#include <commctrl.h>

#include <string>

namespace tessaly {

CProgressDlg::CProgressDlg() : CSkinDialog(IDD_PROGRESS) {}

bool CProgressDlg::Create(HWND owner, int x, int y) {
    if (Handle() != nullptr) {
        return true;
    }
    const HWND foreground = ::GetForegroundWindow();
    if (!CSkinDialog::Create(owner)) {
        return false;
    }
    ::SendDlgItemMessageW(Handle(), IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
    // Placed and shown in one step: shown first, it would flash in the corner before moving.
    ::SetWindowPos(Handle(), HWND_TOPMOST, x, y, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Showing a window can still raise the program on some systems; the macro's target must keep
    // the keyboard.
    if (foreground != nullptr && ::GetForegroundWindow() != foreground) {
        ::SetForegroundWindow(foreground);
    }
    return true;
}

// No control gets the focus: giving one would activate the window even while it is hidden.
BOOL CProgressDlg::OnInitDialog() {
    return FALSE;
}

void CProgressDlg::SetRepeatText(std::string_view text) {
    ::SetDlgItemTextA(Handle(), IDC_PROGRESS_REPEAT, std::string(text).c_str());
}

void CProgressDlg::SetBar(int position) {
    ::SendDlgItemMessageW(Handle(), IDC_PROGRESS_BAR, PBM_SETPOS, position, 0);
}

void CProgressDlg::SetMousePosition(int x, int y) {
    const std::string text = "x=" + std::to_string(x) + " y=" + std::to_string(y);
    ::SetDlgItemTextA(Handle(), IDC_PROGRESS_MOUSE, text.c_str());
}

void CProgressDlg::Close() {
    if (Handle() != nullptr) {
        End(IDCANCEL);
    }
}

} // namespace tessaly
