/*
 * Lists the date and time formats, each beside what it gives for the moment the list is filled,
 * and hands back the chosen format's name. Rows are added in the order of DateTimeFormats(), so a
 * row number is also an index into that table. Accept depends on this, and sorting the list would
 * break it. OK and a double-click on a row both end in Accept.
 */
#include "DateTimeDlgWin32.h"

#include "../language/DateTime.h"
#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"
#include "../ui/ListViewWin32.h"

#include <commctrl.h>

#include <string_view>

namespace tessaly {
namespace {

constexpr int kFormatColumn = 0;
constexpr int kExampleColumn = 1;

void AddRow(HWND list, int row, const std::string& label, const std::string& example) {
    // LVITEMA takes a pointer to writable characters, which a const string cannot give, so the
    // text is copied first.
    std::string text = label;
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = text.data();
    ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // The row must exist before its second column can take a text. The assignment may move the
    // string's buffer, so pszText is set again afterwards.
    text = example;
    item.iSubItem = kExampleColumn;
    item.pszText = text.data();
    ::SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
}

} // namespace

CDateTimeDlg::CDateTimeDlg() : CSkinDialog(IDD_DATETIME) {}

HWND CDateTimeDlg::List() const {
    return Item(IDC_DATETIME_LIST);
}

BOOL CDateTimeDlg::OnInitDialog() {
    ListView_SetExtendedListViewStyle(List(), LVS_EX_FULLROWSELECT);
    constexpr std::string_view kHeaders[] = {"Format", "Example"};
    AddColumns(List(), kHeaders);
    // Both columns start as wide as "Format"; the rows widen them.
    ListView_SetColumnWidth(List(), kExampleColumn, ListView_GetColumnWidth(List(), kFormatColumn));
    Fill();
    return TRUE;
}

void CDateTimeDlg::Fill() {
    // One moment serves every row, so the examples agree with each other even if the clock moves
    // on during filling.
    const std::tm now = LocalNow();
    ColumnFitter fitter(List());
    int row = 0;
    for (const DateTimeFormat& entry : DateTimeFormats()) {
        const std::string label(entry.name);
        const std::string example = FormatDateTime(entry.name, now);
        AddRow(List(), row++, label, example);
        fitter.Fit(kFormatColumn, label);
        fitter.Fit(kExampleColumn, example);
    }
}

bool CDateTimeDlg::OnCommand(int id, int code) {
    if (id == IDOK) {
        Accept();
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

bool CDateTimeDlg::OnNotify(const NMHDR& header, LRESULT& /*result*/) {
    if (header.idFrom != IDC_DATETIME_LIST || header.code != NM_DBLCLK) {
        return false;
    }
    // The row double-clicked is the one chosen, whatever was selected before.
    const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
    // The index is -1 when the double-click hit no row; it is then consumed and the dialog stays
    // open.
    if (row >= 0) {
        SelectLine(List(), static_cast<size_t>(row));
        Accept();
    }
    return true;
}

void CDateTimeDlg::Accept() {
    const auto line = SelectedLine(List());
    // The bound is tested before the row is used as an index into the table.
    if (!line || *line >= DateTimeFormats().size()) {
        ErrorBox(Handle(), "Please select a format.");
        return;
    }
    format = std::string(DateTimeFormats()[*line].name);
    End(IDOK);
}

} // namespace tessaly
