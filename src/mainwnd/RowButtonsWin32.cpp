/*
 * Loads the button bitmaps once, keeps them by resource id and puts the one that fits the current
 * state on each button. Load has to run before a picture can appear; after that Update follows the
 * selection and Blink the clock. GreyMenuItems reads the state that Update left on the buttons
 * themselves, so a menu has to be greyed after the latest Update.
 */
#include "RowButtonsWin32.h"

#include "../resources/resource.h"
#include "../store/MacroCollection.h"

#include <array>
#include <ctime>

namespace tessaly {

namespace {

// The buttons that act on the selected row, their pictures active and inactive, and the row
// menu's item for each.
struct RowButton {
    int button;
    int menuItem;
    int active;
    int inactive;
};
constexpr std::array kRowButtons = {
    RowButton{IDC_EDIT, ID_MACRO_EDIT, IDB_EDIT, IDB_EDIT_INACTIVE},
    RowButton{IDC_DELETE, ID_MACRO_DELETE, IDB_DELETE, IDB_DELETE_INACTIVE},
    RowButton{IDC_DISABLE, IDC_DISABLE, IDB_DISABLE, IDB_DISABLE_INACTIVE},
    RowButton{IDC_RUN, IDC_RUN, IDB_RUN, IDB_RUN_INACTIVE},
    RowButton{IDC_SCHEDULE, IDC_SCHEDULE, IDB_SCHEDULE, IDB_SCHEDULE_INACTIVE},
};
// A picture that a button is to show must stand in this list too: ShowPicture leaves the button as
// it was for an id that was not loaded.
constexpr std::array kPictureIds = {
    IDB_ADD,
    IDB_ADD_BLINK,
    IDB_EDIT,
    IDB_EDIT_INACTIVE,
    IDB_DELETE,
    IDB_DELETE_INACTIVE,
    IDB_DISABLE,
    IDB_ENABLE,
    IDB_DISABLE_INACTIVE,
    IDB_RUN,
    IDB_RUN_INACTIVE,
    IDB_SCHEDULE,
    IDB_SCHEDULE_INACTIVE,
    IDB_ACTIVATE_HIDE,
};

} // namespace

void CRowButtons::Load() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    for (const int id : kPictureIds) {
        // The map owns the bitmaps, since a button does not take over the one it is given; they
        // have to live as long as the buttons show them.
        pictures_[id].reset(static_cast<HBITMAP>(
            ::LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
    }
    ShowPicture(IDC_ACTIVATE_HIDE, IDB_ACTIVATE_HIDE);
    ShowPicture(IDC_ADD, IDB_ADD);
    Update(std::nullopt);
}

void CRowButtons::Update(std::optional<int> selectedImage) {
    for (const RowButton& row : kRowButtons) {
        ::EnableWindow(window_.Item(row.button), selectedImage ? TRUE : FALSE);
        ShowPicture(row.button, selectedImage ? row.active : row.inactive);
    }
    // The loop has just put the Disable picture on this button, so this step has to follow it: a
    // row that is already disabled gets the Enable picture instead.
    if (selectedImage) {
        ShowPicture(IDC_DISABLE, IsEnabledImage(*selectedImage) ? IDB_DISABLE : IDB_ENABLE);
    }
}

void CRowButtons::Blink() {
    ShowPicture(IDC_ADD, std::time(nullptr) % 2 == 0 ? IDB_ADD : IDB_ADD_BLINK);
}

void CRowButtons::GreyMenuItems(HMENU menu) const {
    for (const RowButton& row : kRowButtons) {
        // Items are greyed here but not enabled again, so the menu has to come in with its items
        // enabled.
        if (!::IsWindowEnabled(window_.Item(row.button))) {
            ::EnableMenuItem(menu, row.menuItem, MF_BYCOMMAND | MF_GRAYED);
        }
    }
}

// Until the pictures are loaded (a start that only hands its file over, or plays one macro) the
// buttons show none.
void CRowButtons::ShowPicture(int button, int pictureId) {
    const auto found = pictures_.find(pictureId);
    if (found == pictures_.end()) {
        return;
    }
    ::SendMessageW(window_.Item(button), BM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(found->second.get()));
}

} // namespace tessaly
