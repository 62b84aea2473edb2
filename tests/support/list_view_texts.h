// What a list view of the test's own process shows: the text of a cell and of a column's header,
// and how wide a text is drawn in it, so a test can tell a column is wide enough to read.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace tessaly::test {

inline std::string CellText(HWND list, int line, int column) {
    char text[512] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(line),
                   reinterpret_cast<LPARAM>(&item));
    return text;
}

inline std::string HeaderText(HWND list, int column) {
    char text[256] = {};
    LVCOLUMNA header{};
    header.mask = LVCF_TEXT;
    header.pszText = text;
    header.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&header));
    return text;
}

inline int TextWidth(HWND list, const std::string& text) {
    return static_cast<int>(
        ::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

} // namespace tessaly::test
