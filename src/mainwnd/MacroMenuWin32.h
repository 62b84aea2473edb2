// The popup of a Menu macro: its title drawn as a blue banner, then one item per entry.
#pragma once

#include "../store/MacroRecord.h"
#include "../system/HandlesWin32.h"

#include <windows.h>

#include <optional>
#include <string>

namespace tessaly {

class CMacroMenuPopup {
  public:
    // The title's font and frame pen live as long as the main window.
    CMacroMenuPopup();

    // Shows `menu` centred on the screen, owned by `owner`; the index of the chosen entry, nothing
    // when the menu was closed without a choice.
    std::optional<size_t> Show(HWND owner, const CMacroMenu& menu);

    // The owner's WM_MEASUREITEM and WM_DRAWITEM for the title item; false for any other item.
    bool Measure(HWND owner, MEASUREITEMSTRUCT& item) const;
    bool Draw(const DRAWITEMSTRUCT& item) const;

    // The title the owner-drawn item shows.
    void SetTitle(std::string title) { title_ = std::move(title); }

  private:
    SIZE TitleExtent(HDC dc) const;

    UniqueFont titleFont_;
    UniquePen framePen_;
    std::string title_;
};

} // namespace tessaly
