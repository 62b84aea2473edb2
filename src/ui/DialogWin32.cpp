#include "DialogWin32.h"

namespace tessaly {

std::string ControlText(HWND control) {
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(control)), '\0');
    if (!text.empty()) {
        ::GetWindowTextA(control, text.data(), static_cast<int>(text.size() + 1));
    }
    return text;
}

UniqueFont MakeBold(HWND control) {
    LOGFONTA font{};
    const auto shown = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    if (!shown || ::GetObjectA(shown, sizeof font, &font) != sizeof font) {
        return nullptr;
    }
    font.lfWeight = FW_BOLD;
    UniqueFont bold(::CreateFontIndirectA(&font));
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(bold.get()), TRUE);
    return bold;
}

CDialog::~CDialog() {
    if (hwnd_ && !modal_) {
        ::DestroyWindow(hwnd_);
    }
}

INT_PTR CDialog::DoModal(HWND owner, HINSTANCE instance) {
    modal_ = true;
    const HINSTANCE module = instance ? instance : ::GetModuleHandleW(nullptr);
    return ::DialogBoxParamW(module, MAKEINTRESOURCEW(templateId_), owner, DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

bool CDialog::Create(HWND owner, HINSTANCE instance) {
    modal_ = false;
    const HINSTANCE module = instance ? instance : ::GetModuleHandleW(nullptr);
    return ::CreateDialogParamW(module, MAKEINTRESOURCEW(templateId_), owner, DialogProc,
                                reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::End(INT_PTR result) {
    if (modal_) {
        ::EndDialog(hwnd_, result);
    } else {
        ::DestroyWindow(hwnd_);
    }
}

bool CDialog::OnCommand(int id, int /*code*/) {
    if (id == IDOK || id == IDCANCEL) {
        End(id);
        return true;
    }
    return false;
}

// The object rides in the window's user data from WM_INITDIALOG on; messages before it (such as
// WM_SETFONT) go to the system's default handling.
INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        dialog->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    }
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!dialog) {
        return FALSE;
    }
    const INT_PTR result = dialog->HandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        dialog->hwnd_ = nullptr;
    }
    return result;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A handled message answers TRUE unless its handler says otherwise: FALSE would let the
    // system's default handling run after it (a title-bar close would still close).
    INT_PTR result = TRUE;
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_NOTIFY: {
        LRESULT notifyResult = 0;
        if (!OnNotify(*reinterpret_cast<const NMHDR*>(lParam), notifyResult)) {
            return FALSE;
        }
        ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, notifyResult);
        return TRUE;
    }
    case WM_TIMER:
        return OnTimer(wParam) ? TRUE : FALSE;
    default:
        return OnMessage(message, wParam, lParam, result) ? result : FALSE;
    }
}

} // namespace tessaly
