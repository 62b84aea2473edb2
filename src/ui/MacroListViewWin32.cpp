/*
 * Shows the macros in a list view that stores no cell texts: the list is told how many rows there
 * are and asks for each cell through a notification, which is answered from `macros_`. Attach
 * comes first, since the other methods use the list it records. After rows are added, ShowRows
 * updates the count and widths. The window that receives the list's notifications has to pass them
 * to OnNotify, or the cells stay blank.
 */
#include "MacroListViewWin32.h"

#include "../resources/resource.h"
#include "../system/HandlesWin32.h"
#include "ListViewWin32.h"

#include <algorithm>
#include <array>

namespace tessaly {

namespace {

constexpr int kPictureSize = 16;
// What the list leaves beside a row's picture.
constexpr int kPictureMargin = 6;

// The row pictures, in the order of RowImage.
constexpr std::array kRowIcons = {IDI_MACRO_ENABLED, IDI_MACRO_DISABLED, IDI_SECURE_ENABLED,
                                  IDI_SECURE_DISABLED};

// The list owns its image list and destroys it with itself.
void AddRowPictures(HWND list) {
    const HIMAGELIST images = ::ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR32 | ILC_MASK,
                                                 static_cast<int>(kRowIcons.size()), 0);
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // The pictures get indices 0 to 3 in array order, and OnNotify returns a row's `image` as such
    // an index. The image list copies each icon, so the handle can close at the end of every turn.
    for (const int iconId : kRowIcons) {
        const UniqueIcon icon(static_cast<HICON>(::LoadImageW(
            instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, kPictureSize, kPictureSize, 0)));
        ::ImageList_AddIcon(images, icon.get());
    }
    ListView_SetImageList(list, images, LVSIL_SMALL);
}

} // namespace

void CMacroListView::Attach(HWND list, bool pictures) {
    list_ = list;
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
    AddColumns(list_, kMacroColumnHeaders);
    if (pictures) {
        AddRowPictures(list_);
        pictureWidth_ = kPictureSize + kPictureMargin;
    }
}

// Columns fit the full trigger texts, so that showing secure macros never cuts one; the first
// column also holds the row's picture, when the list shows them.
void CMacroListView::ShowRows(size_t first) {
    ListView_SetItemCountEx(list_, static_cast<int>(macros_.Size()), LVSICF_NOSCROLL);
    {
        // The inner scope ends the fitter, and so widens the columns, before the repaint. Only
        // rows from `first` on are measured: with 10 rows and `first` 8, rows 8 and 9. Earlier
        // rows keep their room because columns never shrink.
        ColumnFitter fitter(list_);
        for (size_t row = first; row < macros_.Size(); ++row) {
            for (int column = 0; column < static_cast<int>(kMacroColumnHeaders.size()); ++column) {
                fitter.Fit(column, ColumnText(macros_.Row(row), column),
                           column == 0 ? pictureWidth_ : 0);
            }
        }
    }
    ::InvalidateRect(list_, nullptr, TRUE);
}

// Changes the list alone. Later lines move up by one, so `macros_` must lose the same row for line
// numbers to keep matching.
void CMacroListView::RemoveRow(size_t row) {
    ListView_DeleteItem(list_, static_cast<int>(row));
}

void CMacroListView::SetSecureHidden(bool hidden) {
    secureHidden_ = hidden;
    ::InvalidateRect(list_, nullptr, TRUE);
}

std::string CMacroListView::CellText(size_t row, int column) const {
    const MacroRow& macro = macros_.Row(row);
    // Only the first column of a secure macro is blanked; its picture and other columns still
    // show.
    if (column == 0 && secureHidden_ && (macro.image & kImageSecure) != 0) {
        return {};
    }
    return std::string(ColumnText(macro, column));
}

std::optional<size_t> CMacroListView::Selected() const {
    const std::optional<size_t> line = SelectedLine(list_);
    // A line past the end of `macros_` counts as no selection, so callers can index with the
    // result.
    if (!line || *line >= macros_.Size()) {
        return std::nullopt;
    }
    return line;
}

void CMacroListView::Select(size_t row) {
    SelectLine(list_, row);
}

bool CMacroListView::OnNotify(const NMHDR& header) const {
    if (header.hwndFrom != list_ ||
        (header.code != LVN_GETDISPINFOA && header.code != LVN_GETDISPINFOW)) {
        return false;
    }
    // The ANSI and wide structures differ only in the type of the text pointer, so one cast serves
    // both. The const is dropped because the answer is written into the notification itself.
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
    if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= macros_.Size()) {
        return true;
    }
    const auto row = static_cast<size_t>(item.iItem);
    if ((item.mask & LVIF_IMAGE) != 0) {
        item.iImage = macros_.Row(row).image;
    }
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) {
        return true;
    }
    const std::string text = CellText(row, item.iSubItem);
    if (header.code == LVN_GETDISPINFOW) {
        const int written =
            ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, item.pszText, item.cchTextMax);
        // The count includes the terminator: "abc" gives 4, so index 3 is terminated. On failure
        // it is 0 and the cell is empty.
        item.pszText[written > 0 ? written - 1 : 0] = L'\0';
        return true;
    }
    auto* narrow = reinterpret_cast<char*>(item.pszText);
    // One place is kept for the terminator, which copy() does not add: a buffer of 260 takes at
    // most 259 characters.
    const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    text.copy(narrow, length);
    narrow[length] = '\0';
    return true;
}

} // namespace tessaly
