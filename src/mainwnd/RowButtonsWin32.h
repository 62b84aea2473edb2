// The main window's picture buttons: Add blinking, Activate Hot Keys && Hide, and the buttons
// that act on the selected row, active while a row is selected and greyed otherwise.
#pragma once

#include "../system/HandlesWin32.h"
#include "../ui/DialogWin32.h"

#include <map>
#include <optional>

namespace tessaly {

class CRowButtons {
  public:
    explicit CRowButtons(const CDialogWindow& window) : window_(window) {}

    // Loads the pictures and shows them, for no selected row.
    void Load();
    // Follows the selected row's picture (RowImage), or no selection.
    void Update(std::optional<int> selectedImage);
    // The Add button blinks with the clock's seconds, inviting a first macro.
    void Blink();
    // Greys the row menu's items whose buttons are greyed.
    void GreyMenuItems(HMENU menu) const;

  private:
    void ShowPicture(int button, int pictureId);

    const CDialogWindow& window_;
    std::map<int, UniqueBitmap> pictures_;
};

} // namespace tessaly
