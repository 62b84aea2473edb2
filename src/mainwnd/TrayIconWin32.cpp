#include "TrayIconWin32.h"

#include "../resources/resource.h"
#include "../system/WideTextWin32.h"
#include "MainWindowText.h"

#include <shellapi.h>

#include <cstring>
#include <iterator>

namespace tessaly {
namespace {

UniqueIcon LoadSmallIcon(int iconId) {
    return UniqueIcon(static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                     ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0)));
}

} // namespace

CTrayIcon::CTrayIcon()
    : shown_(LoadSmallIcon(IDI_TRAY_SHOWN)), armed_(LoadSmallIcon(IDI_TRAY_ARMED)),
      allDisabled_(LoadSmallIcon(IDI_TRAY_ALL_DISABLED)) {}

CTrayIcon::~CTrayIcon() {
    Remove();
}

HICON CTrayIcon::IconOf(int iconId) const {
    switch (iconId) {
    case IDI_TRAY_ARMED:
        return armed_.get();
    case IDI_TRAY_ALL_DISABLED:
        return allDisabled_.get();
    // An id other than the two above falls back to the plain picture.
    default:
        return shown_.get();
    }
}

// The tip is the window's title, read wide: it holds the file's name.
bool CTrayIcon::Notify(DWORD action, int iconId) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = MSG_TRAY_NOTIFY;
    data.hIcon = IconOf(iconId);
    wchar_t title[512] = {};
    ::GetWindowTextW(owner_, title, std::size(title));
    const std::wstring cut = WideFromUtf8(TrayTipText(Utf8FromWide(title)));
    // The copy has no bound of its own: the text from TrayTipText must fit szTip's 128 characters
    // together with its zero.
    std::memcpy(data.szTip, cut.c_str(), (cut.size() + 1) * sizeof(wchar_t));
    return ::Shell_NotifyIconW(action, &data) != FALSE;
}

bool CTrayIcon::ShowMessage(const std::string& text) {
    if (!Present()) {
        return false;
    }
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kTrayIconId;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_WARNING;
    const std::wstring wide = WideFromUtf8(text).substr(0, std::size(data.szInfo) - 1);
    std::memcpy(data.szInfo, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    std::memcpy(data.szInfoTitle, L"Tessaly", sizeof L"Tessaly");
    if (::Shell_NotifyIconW(NIM_MODIFY, &data) == FALSE) {
        return false;
    }
    message_ = text;
    return true;
}

bool CTrayIcon::Add(HWND owner, int iconId) {
    // Set before Notify, which reads the owner for both handle and title, and cleared again on
    // failure so that Present() stays truthful.
    owner_ = owner;
    picture_ = iconId;
    if (!Notify(NIM_ADD, iconId)) {
        owner_ = nullptr;
        return false;
    }
    return true;
}

void CTrayIcon::Change(int iconId) {
    if (!Present()) {
        return;
    }
    picture_ = iconId;
    // Modifying sends the whole data again, so the tip also picks up the owner's present title.
    Notify(NIM_MODIFY, iconId);
}

void CTrayIcon::Remove() {
    if (!Present()) {
        return;
    }
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kTrayIconId;
    ::Shell_NotifyIconW(NIM_DELETE, &data);
    // With the owner cleared, a second Remove, such as the destructor's, does nothing.
    owner_ = nullptr;
}

UINT CTrayIcon::ShowMenu(CPopupMenuOwner& owner, bool armed, bool anyEnabled) const {
    const UniqueMenu menu(
        ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_TRAY)));
    // The popup belongs to the loaded menu, which must therefore live until Track returns.
    const HMENU popup = menu ? ::GetSubMenu(menu.get(), 0) : nullptr;
    if (popup == nullptr) {
        return 0;
    }
    if (!armed) {
        ::EnableMenuItem(popup, ID_TRAY_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    }
    if (!anyEnabled) {
        ::ModifyMenuA(popup, ID_TRAY_ENABLEALL, MF_BYCOMMAND | MF_STRING, ID_TRAY_ENABLEALL,
                      "&Enable all macros");
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return owner.Track(popup, cursor, TPM_LEFTBUTTON);
}

} // namespace tessaly
