// Popup menus that the program shows while none of its windows is in front (from the tray, or by
// a Menu macro's hot key). They belong to a hidden window of their own: showing one activates no
// window of the program (activating the main window would disarm the triggers), and once the menu
// is gone the front goes back to the window that had it, where a chosen macro is to play.
#pragma once

#include "../system/HandlesWin32.h"

#include <windows.h>

namespace tessaly {

// Measures and draws a menu's owner-drawn items.
class MenuItemPainter {
  public:
    virtual ~MenuItemPainter() = default;
    // False for an item the painter does not draw.
    virtual bool Measure(MEASUREITEMSTRUCT& item) const = 0;
    virtual bool Draw(const DRAWITEMSTRUCT& item) const = 0;
};

class CPopupMenuOwner {
  public:
    CPopupMenuOwner() = default;
    CPopupMenuOwner(const CPopupMenuOwner&) = delete;
    CPopupMenuOwner& operator=(const CPopupMenuOwner&) = delete;

    // Shows `popup` at `where` (TrackPopupMenu's alignment and button flags in `flags`) until an
    // item is chosen or the menu is dismissed, and gives the front back. The chosen item's number;
    // 0 when none was chosen. `painter` draws the owner-drawn items, if any.
    UINT Track(HMENU popup, POINT where, UINT flags, const MenuItemPainter* painter = nullptr);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Made at the first menu: most starts show none.
    UniqueWindow window_;
    const MenuItemPainter* painter_ = nullptr;
};

} // namespace tessaly
