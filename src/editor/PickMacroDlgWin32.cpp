/*
 * Lists the caller's rows and hands back the texts of the one chosen. The rows must be set before
 * the dialog opens, and a double click and OK both end in Accept.
 */
#include "PickMacroDlgWin32.h"

#include "../resources/resource.h"
#include "../ui/ListViewWin32.h"

#include <commctrl.h>

#include <string_view>

namespace tessaly {
namespace {

void AddRow(HWND list, int line, const PickMacroRow& row) {
    // LVITEMA takes a pointer to non-const text, so a copy is passed instead of the row's own
    // string.
    std::string trigger = row.trigger;
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = line;
    item.pszText = trigger.data();
    ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    std::string description = row.description;
    // Inserting fills only column 0; the description is set afterwards as subitem 1 of the line
    // that now exists.
    item.iSubItem = 1;
    item.pszText = description.data();
    ::SendMessageA(list, LVM_SETITEMTEXTA, line, reinterpret_cast<LPARAM>(&item));
}

} // namespace

CPickMacroDlg::CPickMacroDlg() : CSkinDialog(IDD_PICK_MACRO) {}

HWND CPickMacroDlg::List() const {
    return Item(IDC_PICK_LIST);
}

BOOL CPickMacroDlg::OnInitDialog() {
    const HWND list = List();
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    constexpr std::string_view kHeaders[] = {"Trigger", "Description"};
    AddColumns(list, kHeaders);
    ColumnFitter fitter(list);
    int line = 0;
    for (const PickMacroRow& row : rows) {
        AddRow(list, line++, row);
        fitter.Fit(0, row.trigger);
        fitter.Fit(1, row.description);
    }
    return TRUE;
}

bool CPickMacroDlg::OnCommand(int id, int code) {
    if (id == IDOK) {
        Accept();
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

bool CPickMacroDlg::OnNotify(const NMHDR& header, LRESULT& /*result*/) {
    if (header.idFrom != IDC_PICK_LIST || header.code != NM_DBLCLK) {
        return false;
    }
    Accept();
    return true;
}

// Without a chosen line there is nothing to hand back, and the dialog waits for one.
void CPickMacroDlg::Accept() {
    const auto line = SelectedLine(List());
    // The line number serves as the index into rows, which holds only while the list keeps the
    // order in which OnInitDialog added them. Sorting the list would hand back another macro.
    if (!line || *line >= rows.size()) {
        return;
    }
    trigger = rows[*line].trigger;
    description = rows[*line].description;
    End(IDOK);
}

} // namespace tessaly
