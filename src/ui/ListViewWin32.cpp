/*
 * Wraps the list view messages for columns and selection. A ColumnFitter only gathers widths while
 * it lives and applies them in its destructor, so the list window must outlive it and its columns
 * must exist by then.
 */
#include "ListViewWin32.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace tessaly {

namespace {

int StringWidth(HWND list, const std::string& text) {
    return static_cast<int>(
        ::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

} // namespace

void AddColumns(HWND list, std::span<const std::string_view> headers) {
    const auto header = ::SendMessageW(list, LVM_GETHEADER, 0, 0);
    // The header's item count is the first free index, so a second call appends after the columns
    // of the first.
    int column =
        static_cast<int>(::SendMessageW(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0));
    const int margin = StringWidth(list, "M");
    for (const std::string_view text : headers) {
        // A copy, because the messages need a terminated string and a string_view does not promise
        // one.
        std::string shown(text);
        LVCOLUMNA description{};
        description.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        description.fmt = LVCFMT_LEFT;
        description.pszText = shown.data();
        description.cx = StringWidth(list, shown) + margin;
        description.iSubItem = column;
        ::SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&description));
        ++column;
    }
}

// A fresh device context holds the system font, so the list's own is selected before measuring.
// `dc_` must stay declared before `previousFont_`, whose initializer uses it.
ColumnFitter::ColumnFitter(HWND list)
    : list_(list), dc_(::GetDC(list)),
      previousFont_(
          ::SelectObject(dc_, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)))),
      margin_(0) {
    SIZE m{};
    ::GetTextExtentPoint32A(dc_, "M", 1, &m);
    margin_ = m.cx;
}

ColumnFitter::~ColumnFitter() {
    ::SelectObject(dc_, previousFont_);
    ::ReleaseDC(list_, dc_);
    for (size_t column = 0; column < wanted_.size(); ++column) {
        const int index = static_cast<int>(column);
        // A width of 0 marks a column nobody measured, which is left alone. With 120 wanted, a
        // column of 90 grows to 120 and one of 150 stays.
        if (wanted_[column] > 0 && ListView_GetColumnWidth(list_, index) < wanted_[column]) {
            ListView_SetColumnWidth(list_, index, wanted_[column]);
        }
    }
}

void ColumnFitter::Fit(int column, std::string_view text, int extra) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    Want(column, size.cx + extra);
}

void ColumnFitter::Fit(int column, std::wstring_view text) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
    Want(column, size.cx);
}

// Keeps the widest request per column. With a margin of 9, texts of 40 and then 25 leave 49; a
// first request for column 2 also makes entries 0 and 1, both 0.
void ColumnFitter::Want(int column, int width) {
    const auto index = static_cast<size_t>(column);
    if (wanted_.size() <= index) {
        wanted_.resize(index + 1, 0);
    }
    wanted_[index] = std::max(wanted_[index], width + margin_);
}

std::optional<size_t> SelectedLine(HWND list) {
    const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (selected < 0) {
        return std::nullopt;
    }
    return static_cast<size_t>(selected);
}

void SelectLine(HWND list, size_t line) {
    // Index -1 addresses every line, so an earlier selection goes even in a list that allows
    // several.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list, static_cast<int>(line), LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
}

} // namespace tessaly
