#include "PopupMenuWin32.h"

namespace tessaly {

namespace {

constexpr wchar_t kClassName[] = L"TessalyMenuOwner";

bool RegisterOwnerClass(WNDPROC procedure) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    return ::RegisterClassW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

UINT CPopupMenuOwner::Track(HMENU popup, POINT where, UINT flags, const MenuItemPainter* painter) {
    if (!window_) {
        static const bool registered = RegisterOwnerClass(WindowProc);
        if (!registered) {
            return 0;
        }
        // A tool window: no taskbar button, even for the moment it is in front.
        window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
        if (!window_) {
            return 0;
        }
        ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    const HWND front = ::GetForegroundWindow();
    painter_ = painter;
    // A popup whose owner is not in front would not close when the user clicks elsewhere.
    ::SetForegroundWindow(window_.get());
    const auto chosen = static_cast<UINT>(::TrackPopupMenu(
        popup, flags | TPM_RETURNCMD | TPM_NONOTIFY, where.x, where.y, 0, window_.get(), nullptr));
    ::PostMessageW(window_.get(), WM_NULL, 0, 0);
    painter_ = nullptr;
    // Only while the owner still has the front: a window that took it meanwhile (clicked to
    // dismiss the menu, or brought forward by a macro whose hot key came while the menu closed)
    // keeps it.
    if (front != nullptr && front != window_.get() && ::GetForegroundWindow() == window_.get()) {
        ::SetForegroundWindow(front);
    }
    return chosen;
}

LRESULT CALLBACK CPopupMenuOwner::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    const auto* owner =
        reinterpret_cast<const CPopupMenuOwner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // The owner is null during window creation, since its address is stored only after
    // CreateWindowExW returns; those messages get the default handling.
    const MenuItemPainter* painter = owner != nullptr ? owner->painter_ : nullptr;
    if (painter != nullptr && message == WM_MEASUREITEM &&
        painter->Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) {
        return TRUE;
    }
    if (painter != nullptr && message == WM_DRAWITEM &&
        painter->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
        return TRUE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace tessaly
