#include "CreateMenuPageWin32.h"

#include "../resources/resource.h"
#include "../system/ProductText.h"
#include "../ui/DialogWin32.h"
#include "../ui/InputDlgWin32.h"
#include "../ui/ListViewWin32.h"

#include <commctrl.h>

#include <string_view>

namespace tessaly {
namespace {

// Positions in the macro list's rows, from which Add copies the trigger and the description.
constexpr int kTriggerColumn = 0;
constexpr int kDescriptionColumn = 2;

// Appends a line with one cell and fits the column to it.
void AppendLine(HWND list, const std::string& text) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    // An index equal to the present count puts the new line last, matching push_back on the
    // entries.
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<char*>(text.c_str());
    ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    ColumnFitter(list).Fit(0, text);
}

} // namespace

CCreateMenuPage::CCreateMenuPage(WizardContext& context)
    : CSkinPropertyPage(IDD_CREATE_MENU_PAGE), context_(context), macros_(context.Macros()) {}

HWND CCreateMenuPage::Menu() const {
    return Item(IDC_MENU_ENTRIES);
}

BOOL CCreateMenuPage::OnInitDialog() {
    boldFont_ = MakeBold(Item(IDC_MENU_INSTRUCTION));
    macros_.Attach(Item(IDC_MENU_MACROS), false);
    ListView_SetExtendedListViewStyle(Menu(), LVS_EX_FULLROWSELECT);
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
        // The test gets a menu made from the current title and entries, so it works before the
        // macro is finished.
        context_.TestMenu(CMacroMenu{title, entries});
        return true;
    default:
        return false;
    }
}

bool CCreateMenuPage::OnNotify(const NMHDR& header, LRESULT& /*result*/) {
    return macros_.OnNotify(header);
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
    // The setting is read again on each refill and passed on before the rows are shown, so they
    // follow its present value.
    macros_.SetSecureHidden(context_.SecureHidden());
    macros_.ShowRows();
    FillMenu();
    UpdateButtons();
}

// The menu's one column is headed by its title; a menu never titled is named after the program.
void CCreateMenuPage::FillMenu() {
    const HWND list = Menu();
    ListView_DeleteAllItems(list);
    if (title.empty()) {
        title = kProgramName;
    }
    // Refilling would otherwise add a second column each time. On the first fill there is no
    // column yet and the deletion has no effect.
    ListView_DeleteColumn(list, 0);
    const std::string_view header[] = {title};
    AddColumns(list, header);
    for (const MenuEntry& entry : entries) {
        AppendLine(list, entry.caption);
    }
}

void CCreateMenuPage::ShowTitle() {
    LVCOLUMNA header{};
    header.mask = LVCF_TEXT;
    // Only the header text is replaced, so the lines stay as they are, unlike in FillMenu.
    header.pszText = title.data();
    ::SendMessageA(Menu(), LVM_SETCOLUMNA, 0, reinterpret_cast<LPARAM>(&header));
    ColumnFitter(Menu()).Fit(0, title);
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
    const std::optional<size_t> row = macros_.Selected();
    // With no macro selected the button does nothing, without a message.
    if (!row) {
        return;
    }
    CInputDlg dialog;
    dialog.caption = "Macro Name";
    dialog.prompt = "What would you like to call this macro?";
    // The description is offered as the caption, but the entry stores both, so renaming it in the
    // menu leaves the description as it was.
    dialog.initialText = macros_.CellText(*row, kDescriptionColumn);
    if (dialog.DoModal(Handle()) != IDOK) {
        return;
    }
    // Line and entry are added together because Remove uses the line's number as the entry's
    // index. Duplicates are not checked, so one macro may appear twice under different captions.
    AppendLine(Menu(), dialog.result);
    entries.push_back({dialog.result, macros_.CellText(*row, kTriggerColumn),
                       macros_.CellText(*row, kDescriptionColumn)});
    UpdateButtons();
}

void CCreateMenuPage::Remove() {
    const std::optional<size_t> line = SelectedLine(Menu());
    // Covers both no selection and a line with no entry behind it, which would make the erase
    // below invalid.
    if (!line || *line >= entries.size()) {
        // The system's own caption, as for any box that names no program.
        ::MessageBoxA(Handle(), "Please select a macro in your menu to delete.", nullptr, MB_OK);
        return;
    }
    ListView_DeleteItem(Menu(), static_cast<int>(*line));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*line));
    UpdateButtons();
}

void CCreateMenuPage::Clear() {
    ListView_DeleteAllItems(Menu());
    entries.clear();
    // Clearing also drops the user's title and returns to the program's name.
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
    // An empty title would last only until the next FillMenu, which replaces it with the program's
    // name.
    title = dialog.result;
    ShowTitle();
}

} // namespace tessaly
