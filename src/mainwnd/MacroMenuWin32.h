// The popup of a Menu macro: its title drawn as a blue banner, then one item per entry.
#pragma once

#include "../store/MacroRecord.h"
#include "../system/HandlesWin32.h"
#include "../ui/PopupMenuWin32.h"

#include <windows.h>

#include <optional>
#include <string>

namespace tessaly {

class CMacroMenuPopup final : public MenuItemPainter {
  public:
    // The title's font and frame pen live as long as the main window.
    CMacroMenuPopup();

    // Shows `menu` centred on the screen from `owner`, which gives the front back afterwards;
    // the index of the chosen entry, nothing when the menu was closed without a choice.
    std::optional<size_t> Show(CPopupMenuOwner& owner, const CMacroMenu& menu);

    // The title item; false for any other item.
    bool Measure(MEASUREITEMSTRUCT& item) const override;
    bool Draw(const DRAWITEMSTRUCT& item) const override;

    // The title the owner-drawn item shows.
    void SetTitle(std::string title) { title_ = std::move(title); }

  private:
    SIZE TitleExtent(HDC dc) const;

    UniqueFont titleFont_;
    UniquePen framePen_;
    std::string title_;
};

} // namespace tessaly
