#include "CreateMenuPageWin32.h"

#include "../resources/resource.h"
#include "../system/ProductText.h"
#include "../ui/DialogWin32.h"
#include "InputDlgWin32.h"

#include <commctrl.h>

#include <array>

namespace tessaly {
namespace {

constexpr int kMacroColumns = 5;
constexpr std::array<const char*, kMacroColumns> kMacroHeaders = {"Trigger", "Trigger Type",
                                                                  "Description", "Type", "Date"};
constexpr int kTriggerColumn = 0;
constexpr int kDescriptionColumn = 2;

// The width a text needs in a list: its width in the list's font and one "M" to spare.
int NeededWidth(HWND list, const std::string& text) {
    const auto width = [list](const char* shown) {
        return static_cast<int>(
            ::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(shown)));
    };
    return width(text.c_str()) + width("M");
}

// Columns only ever grow, so a short text never hides a longer one shown before.
void WidenColumn(HWND list, int column, const std::string& text) {
    const int needed = NeededWidth(list, text);
    if (ListView_GetColumnWidth(list, column) < needed) {
        ListView_SetColumnWidth(list, column, needed);
    }
}

void InsertColumn(HWND list, int column, const std::string& header) {
    LVCOLUMNA description{};
    description.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    description.pszText = const_cast<char*>(header.c_str());
    description.cx = NeededWidth(list, header);
    description.iSubItem = column;
    ::SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&description));
}

void SetCell(HWND list, int line, int column, const std::string& text) {
    LVITEMA cell{};
    cell.iSubItem = column;
    cell.pszText = const_cast<char*>(text.c_str());
    ::SendMessageA(list, LVM_SETITEMTEXTA, line, reinterpret_cast<LPARAM>(&cell));
}

// Appends a line whose first cell is `text`; returns its index.
int AppendLine(HWND list, const std::string& text) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<char*>(text.c_str());
    return static_cast<int>(
        ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

std::string CellText(HWND list, int line, int column) {
    char text[1024] = {};
    LVITEMA cell{};
    cell.iSubItem = column;
    cell.pszText = text;
    cell.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, line, reinterpret_cast<LPARAM>(&cell));
    return text;
}

int SelectedLine(HWND list) {
    return ListView_GetNextItem(list, -1, LVNI_SELECTED);
}

} // namespace

CCreateMenuPage::CCreateMenuPage(WizardContext& context)
    : CSkinPropertyPage(IDD_CREATE_MENU_PAGE), context_(context) {}

HWND CCreateMenuPage::Macros() const {
    return Item(IDC_MENU_MACROS);
}

HWND CCreateMenuPage::Menu() const {
    return Item(IDC_MENU_ENTRIES);
}

BOOL CCreateMenuPage::OnInitDialog() {
    boldFont_ = MakeBold(Item(IDC_MENU_INSTRUCTION));
    ListView_SetExtendedListViewStyle(Macros(), LVS_EX_FULLROWSELECT);
    ListView_SetExtendedListViewStyle(Menu(), LVS_EX_FULLROWSELECT);
    for (int column = 0; column < kMacroColumns; ++column) {
        InsertColumn(Macros(), column, kMacroHeaders[static_cast<size_t>(column)]);
    }
    Refill();
    return TRUE;
}

bool CCreateMenuPage::OnSetActive() {
    Refill();
    return true;
}

bool CCreateMenuPage::OnCommand(int id, int /*code*/) {
    switch (id) {
    case IDC_MENU_ADD:
        Add();
        return true;
    case IDC_MENU_REMOVE:
        Remove();
        return true;
    case IDC_MENU_CLEAR:
        Clear();
        return true;
    case IDC_MENU_TITLE:
        AskTitle();
        return true;
    case IDC_MENU_TEST:
        context_.TestMenu(CMacroMenu{title, entries});
        return true;
    default:
        return false;
    }
}

// The sheet never goes on with an empty menu, even when Next is pressed while disabled.
LRESULT CCreateMenuPage::OnWizardNext() {
    return entries.empty() ? -1 : IDD_DESC_PAGE;
}

LRESULT CCreateMenuPage::OnWizardBack() {
    return context_.GoBackToTriggerValuePage();
}

void CCreateMenuPage::Refill() {
    if (Handle() == nullptr) {
        return;
    }
    FillMacros();
    FillMenu();
    UpdateButtons();
}

// Every row of the macro list with its five column texts, as the main list shows them.
void CCreateMenuPage::FillMacros() {
    const HWND list = Macros();
    ListView_DeleteAllItems(list);
    const bool hideSecure = context_.SecureHidden();
    for (const MacroRow& row : context_.Macros().Rows()) {
        const bool blankTrigger = hideSecure && (row.image & kImageSecure) != 0;
        for (int column = 0; column < kMacroColumns; ++column) {
            const std::string text = column == kTriggerColumn && blankTrigger
                                         ? ""
                                         : std::string(ColumnText(row, column));
            if (column == 0) {
                AppendLine(list, text);
            } else {
                SetCell(list, ListView_GetItemCount(list) - 1, column, text);
            }
            WidenColumn(list, column, text);
        }
    }
}

// The menu's one column is headed by its title; a menu never titled is named after the program.
void CCreateMenuPage::FillMenu() {
    const HWND list = Menu();
    ListView_DeleteAllItems(list);
    if (title.empty()) {
        title = kProgramName;
    }
    ListView_DeleteColumn(list, 0);
    InsertColumn(list, 0, title);
    for (const MenuEntry& entry : entries) {
        AppendMenuLine(entry.caption);
    }
}

void CCreateMenuPage::ShowTitle() {
    LVCOLUMNA header{};
    header.mask = LVCF_TEXT;
    header.pszText = title.data();
    ::SendMessageA(Menu(), LVM_SETCOLUMNA, 0, reinterpret_cast<LPARAM>(&header));
    WidenColumn(Menu(), 0, title);
}

void CCreateMenuPage::AppendMenuLine(const std::string& caption) {
    AppendLine(Menu(), caption);
    WidenColumn(Menu(), 0, caption);
}

void CCreateMenuPage::UpdateButtons() {
    const BOOL hasEntries = !entries.empty();
    for (const int button : {IDC_MENU_REMOVE, IDC_MENU_CLEAR, IDC_MENU_TEST}) {
        ::EnableWindow(Item(button), hasEntries);
    }
    PropSheet_SetWizButtons(Sheet(), hasEntries ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
}

// The entry names its macro by trigger and description, as the list shows them.
void CCreateMenuPage::Add() {
    const WaitCursor wait;
    const int row = SelectedLine(Macros());
    if (row < 0) {
        return;
    }
    CInputDlg dialog;
    dialog.caption = "Macro Name";
    dialog.prompt = "What would you like to call this macro?";
    dialog.initialText = CellText(Macros(), row, kDescriptionColumn);
    if (dialog.DoModal(Handle()) != IDOK) {
        return;
    }
    AppendMenuLine(dialog.result);
    entries.push_back({dialog.result, CellText(Macros(), row, kTriggerColumn),
                       CellText(Macros(), row, kDescriptionColumn)});
    UpdateButtons();
}

void CCreateMenuPage::Remove() {
    const int line = SelectedLine(Menu());
    if (line < 0 || static_cast<size_t>(line) >= entries.size()) {
        // The system's own caption, as for any box that names no program.
        ::MessageBoxA(Handle(), "Please select a macro in your menu to delete.", nullptr, MB_OK);
        return;
    }
    ListView_DeleteItem(Menu(), line);
    entries.erase(entries.begin() + line);
    UpdateButtons();
}

void CCreateMenuPage::Clear() {
    ListView_DeleteAllItems(Menu());
    entries.clear();
    title = kProgramName;
    ShowTitle();
    UpdateButtons();
}

void CCreateMenuPage::AskTitle() {
    CInputDlg dialog;
    dialog.caption = "Menu Title";
    dialog.prompt = "What would you like the title on your menu to be?";
    dialog.initialText = title;
    if (dialog.DoModal(Handle()) != IDOK) {
        return;
    }
    title = dialog.result;
    ShowTitle();
}

} // namespace tessaly
