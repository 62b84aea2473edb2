// The program's icon in the taskbar's notification area while the main window is hidden.
#pragma once

#include "../system/HandlesWin32.h"
#include "../ui/PopupMenuWin32.h"

#include <windows.h>

#include <string>

namespace tessaly {

// The shell reports clicks on the icon to the main window with this message: wparam the icon's
// identifier, lparam the mouse message.
inline constexpr UINT MSG_TRAY_NOTIFY = WM_USER + 1;
inline constexpr UINT kTrayIconId = 128;

class CTrayIcon {
  public:
    CTrayIcon();
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // The icon with picture `iconId` (145 shown, 144 armed, 210 all disabled); its tip is the
    // owner's title at the moment.
    bool Add(HWND owner, int iconId);
    void Change(int iconId);
    void Remove();
    // A message beside the icon (the shell cuts it at 255 characters); false without the icon.
    bool ShowMessage(const std::string& text);
    // The last message the shell took; empty for none.
    const std::string& Message() const { return message_; }
    // The icon's menu at the mouse, from `owner`, which leaves the program's windows as they are:
    // Restore only while `armed`, the enable-all item named for what it will do. The chosen
    // command; 0 for none.
    UINT ShowMenu(CPopupMenuOwner& owner, bool armed, bool anyEnabled) const;
    bool Present() const { return owner_ != nullptr; }
    int Picture() const { return picture_; }

  private:
    bool Notify(DWORD action, int iconId);
    HICON IconOf(int iconId) const;

    HWND owner_ = nullptr;
    int picture_ = 0;
    std::string message_;
    UniqueIcon shown_;
    UniqueIcon armed_;
    UniqueIcon allDisabled_;
};

} // namespace tessaly
