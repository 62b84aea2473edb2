#include "MainDlgWin32.h"

#include "../resources/resource.h"
#include "../store/MacroFile.h"
#include "../system/HandOff.h"
#include "../system/HotKeyRegistrationWin32.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../system/ShellOpenWin32.h"
#include "../ui/FileDialogsWin32.h"
#include "../ui/ShowOnceWin32.h"
#include "../wizard/NewHotKeyDlgWin32.h"
#include "../wizard/PasswordDlgWin32.h"
#include "../wizard/SampleMacrosDlgWin32.h"
#include "../wizard/ScheduleDlgWin32.h"
#include "AboutDlgWin32.h"
#include "MainWindowText.h"
#include "PrintLayout.h"
#include "PrintMacroListWin32.h"
#include "ShellIntegrationWin32.h"
#include "TrayIconWin32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <vector>

namespace tessaly {
namespace {

enum TimerId : UINT_PTR {
    kHandOffTimer = 1,
    kWindowTriggerTimer = 2,
    kBlinkTimer = 3,
    kRunModeTimer = 4,
    kSampleOfferTimer = 5,
};

// Hot-key identifiers besides the rows' own (0 and up).
enum HotKeyId : int {
    kActivationHotKeyId = -1,
    kStopHotKeyId = -2,
    kEnableDisableHotKeyId = -3,
};

// The commands whose operations arrive with preferences and skins; until then their items stay
// disabled.
constexpr std::array kMenuCommandsStillToCome = {ID_FILE_PREFERENCES, ID_OPTIONS_SKIN};
// The buttons that act on the selected row, and the row menu's item for each.
struct RowCommand {
    int button;
    int menuItem;
};
constexpr std::array kRowButtons = {
    RowCommand{IDC_EDIT, ID_MACRO_EDIT},    RowCommand{IDC_DELETE, ID_MACRO_DELETE},
    RowCommand{IDC_DISABLE, IDC_DISABLE},   RowCommand{IDC_RUN, IDC_RUN},
    RowCommand{IDC_SCHEDULE, IDC_SCHEDULE},
};
// The pictures of the row buttons, active and inactive.
struct ButtonPicture {
    int button;
    int active;
    int inactive;
};
constexpr std::array kButtonPictures = {
    ButtonPicture{IDC_EDIT, IDB_EDIT, IDB_EDIT_INACTIVE},
    ButtonPicture{IDC_DELETE, IDB_DELETE, IDB_DELETE_INACTIVE},
    ButtonPicture{IDC_DISABLE, IDB_DISABLE, IDB_DISABLE_INACTIVE},
    ButtonPicture{IDC_RUN, IDB_RUN, IDB_RUN_INACTIVE},
    ButtonPicture{IDC_SCHEDULE, IDB_SCHEDULE, IDB_SCHEDULE_INACTIVE},
};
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
// The list images, in the order of RowImage.
constexpr std::array kRowIcons = {IDI_MACRO_ENABLED, IDI_MACRO_DISABLED, IDI_SECURE_ENABLED,
                                  IDI_SECURE_DISABLED};

// The command line names files relative to the folder it was given in; the running instance
// that may receive the name works elsewhere.
std::string FullPathOf(const std::string& name) {
    char full[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : name;
}

BOOL CALLBACK HideOwnedPopup(HWND window, LPARAM owner) {
    if (::GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner)) {
        ::ShowWindow(window, SW_HIDE);
    }
    return TRUE;
}

} // namespace

CMainDlg::CMainDlg(MainWindowStart start)
    : CSkinDialog(IDD_MAIN), start_(std::move(start)), settingsBackend_(start_.settingsKeyPath),
      vocabulary_(keyNames_) {}

CMainDlg::~CMainDlg() = default;

BOOL CMainDlg::OnInitDialog() {
    AddAboutToSystemMenu();
    updater_.Load(start_.programFolder);
    hooks_.Load(start_.programFolder);
    SetIcons();
    RegisterMacroFileType(ProgramPath());
    SetUpMacroList();
    settingsBackend_.OpenOrCreateKey();
    ::CheckMenuItem(::GetMenu(Handle()), ID_OPTIONS_AUTOSTART,
                    MF_BYCOMMAND | (IsAutoStartSet() ? MF_CHECKED : MF_UNCHECKED));
    ReadSettings();
    currentFileName_ =
        start_.request.fileName ? FullPathOf(*start_.request.fileName) : settings_.lastFileName;
    LoadMacroFile();
    RegisterAlwaysOnHotKeys();
    DisableCommandsStillToCome();
    ::DeleteMenu(::GetMenu(Handle()), ID_MACRO_EXPORT, MF_BYCOMMAND);
    ::DrawMenuBar(Handle());

    // Run mode plays one macro and ends: it takes no part in the single-instance scheme and is
    // never shown.
    if (RunMode()) {
        ::SetTimer(Handle(), kRunModeTimer, 250, nullptr);
        return TRUE;
    }
    // A later start hands its file over to the running instance and ends.
    if (RunningInstance::OpenExisting()) {
        HandOffFile(currentFileName_);
        ::PostQuitMessage(0);
        return TRUE;
    }
    const bool claimed = start_.instance->Claim();
    tray_.Add(Handle(), IDI_TRAY_SHOWN, WindowTitle());
    if (!claimed) {
        tray_.Remove();
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
        return TRUE;
    }
    ListView_SetExtendedListViewStyle(Item(IDC_MACRO_LIST), LVS_EX_FULLROWSELECT);
    if (!start_.request.startHidden) {
        ::ShowWindow(Handle(), SW_SHOWNORMAL);
    }
    scheduler_ = CScheduler::Create();
    ::SetTimer(Handle(), kHandOffTimer, 100, nullptr);
    ::SetTimer(Handle(), kBlinkTimer, 1000, nullptr);
    LoadButtonPictures();
    hooks_.InstallKeyboardHook(Handle());
    ShowOnceMessage(Handle(), IntroMessageText(), std::string(kProgramName), "IntroMsg",
                    ApplicationProfilePath());
    if (currentFileName_ == kSampleFileName) {
        ::SetTimer(Handle(), kSampleOfferTimer, 250, nullptr);
    }
    return TRUE;
}

void CMainDlg::AddAboutToSystemMenu() {
    const HMENU systemMenu = ::GetSystemMenu(Handle(), FALSE);
    char text[64] = {};
    if (systemMenu == nullptr ||
        ::LoadStringA(::GetModuleHandleA(nullptr), IDS_ABOUTBOX, text, sizeof text) == 0) {
        return;
    }
    ::AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, text);
}

void CMainDlg::SetIcons() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    largeIcon_.reset(static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_TESSALY),
                                                     IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                                     ::GetSystemMetrics(SM_CYICON), 0)));
    smallIcon_.reset(static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_TESSALY),
                                                     IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0)));
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_.get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

void CMainDlg::SetUpMacroList() {
    const HWND list = Item(IDC_MACRO_LIST);
    const int widthOfM = static_cast<int>(
        ::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("M")));
    for (size_t column = 0; column < kMacroColumnHeaders.size(); ++column) {
        LVCOLUMNA header{};
        header.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        header.fmt = LVCFMT_LEFT;
        header.pszText = const_cast<char*>(kMacroColumnHeaders[column].data());
        header.cx = static_cast<int>(::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0,
                                                    reinterpret_cast<LPARAM>(header.pszText))) +
                    widthOfM;
        header.iSubItem = static_cast<int>(column);
        ::SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&header));
    }
    // The list owns its image list and destroys it with itself.
    const HIMAGELIST images =
        ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, static_cast<int>(kRowIcons.size()), 0);
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    for (const int iconId : kRowIcons) {
        const UniqueIcon icon(static_cast<HICON>(
            ::LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, 16, 16, 0)));
        ::ImageList_AddIcon(images, icon.get());
    }
    ListView_SetImageList(list, images, LVSIL_SMALL);
}

// The settings keep the window's screen rectangle: the first start stores where the window
// opened, every normal end where it was left.
void CMainDlg::KeepWindowRectangle() {
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    settings_.windowLeft = window.left;
    settings_.windowTop = window.top;
    settings_.windowRight = window.right;
    settings_.windowBottom = window.bottom;
}

void CMainDlg::ReadSettings() {
    KeepWindowRectangle();
    if (ReadAllSettings(settingsBackend_, protector_, start_.programFolder, settings_)) {
        ::MoveWindow(Handle(), settings_.windowLeft, settings_.windowTop,
                     settings_.windowRight - settings_.windowLeft,
                     settings_.windowBottom - settings_.windowTop, TRUE);
    }
}

void CMainDlg::RegisterAlwaysOnHotKeys() {
    RegisterHotKeyText(Handle(), kStopHotKeyId, settings_.macroStopHotKey, vocabulary_);
    RegisterHotKeyText(Handle(), kEnableDisableHotKeyId, settings_.enableDisableHotKey,
                       vocabulary_);
}

void CMainDlg::DisableCommandsStillToCome() {
    const HMENU menu = ::GetMenu(Handle());
    for (const int command : kMenuCommandsStillToCome) {
        ::EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
    }
}

// The list holds no texts of its own: it asks for each cell as it draws it, so a file of any
// size shows at once.
void CMainDlg::ShowRows(size_t first) {
    const HWND list = Item(IDC_MACRO_LIST);
    ListView_SetItemCountEx(list, static_cast<int>(collection_.Size()), LVSICF_NOSCROLL);
    WidenColumns(first);
    ::InvalidateRect(list, nullptr, TRUE);
}

std::string CMainDlg::CellText(size_t index, int column) const {
    const MacroRow& row = collection_.Row(index);
    // A secure macro's trigger is shown only in secure view.
    if (column == 0 && (row.image & kImageSecure) != 0 && !secureView_) {
        return {};
    }
    return std::string(ColumnText(row, column));
}

// A cell's text and a row's image, asked by the list while it draws; the list window may ask in
// either character set.
void CMainDlg::AnswerCellQuery(const NMHDR& header) {
    const bool wide = header.code == LVN_GETDISPINFOW;
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
    if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= collection_.Size()) {
        return;
    }
    const auto index = static_cast<size_t>(item.iItem);
    if ((item.mask & LVIF_IMAGE) != 0) {
        item.iImage = collection_.Row(index).image;
    }
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) {
        return;
    }
    const std::string text = CellText(index, item.iSubItem);
    if (wide) {
        const int written =
            ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, item.pszText, item.cchTextMax);
        item.pszText[written > 0 ? written - 1 : 0] = L'\0';
        return;
    }
    auto* narrow = reinterpret_cast<char*>(item.pszText);
    const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    text.copy(narrow, length);
    narrow[length] = '\0';
}

void CMainDlg::WidenColumns(size_t first) {
    const HWND list = Item(IDC_MACRO_LIST);
    // One device context with the list's font for every text: asking the list for each width
    // would take a context per text.
    const HDC dc = ::GetDC(list);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    const auto widthOf = [dc](std::string_view text) {
        SIZE size{};
        ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    std::array<int, kMacroColumnCount> widest{};
    for (size_t index = first; index < collection_.Size(); ++index) {
        const auto texts = PrintedRowTexts(collection_.Row(index));
        for (size_t column = 0; column < texts.size(); ++column) {
            widest[column] = std::max(widest[column], widthOf(texts[column]));
        }
    }
    const int margin = widthOf("M");
    ::SelectObject(dc, previous);
    ::ReleaseDC(list, dc);
    for (size_t column = 0; column < widest.size(); ++column) {
        const int wanted = widest[column] + margin;
        if (ListView_GetColumnWidth(list, static_cast<int>(column)) < wanted) {
            ListView_SetColumnWidth(list, static_cast<int>(column), wanted);
        }
    }
}

void CMainDlg::FillRows() {
    ShowRows(0);
}

std::optional<size_t> CMainDlg::SelectedRow() const {
    const int selected = ListView_GetNextItem(Item(IDC_MACRO_LIST), -1, LVNI_SELECTED);
    if (selected < 0 || static_cast<size_t>(selected) >= collection_.Size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(selected);
}

// The row buttons work on the selected row while the list has the focus.
void CMainDlg::UpdateButtons() {
    const std::optional<size_t> selected = SelectedRow();
    const bool active = selected && ::GetFocus() == Item(IDC_MACRO_LIST);
    for (const RowCommand& command : kRowButtons) {
        ::EnableWindow(Item(command.button), active ? TRUE : FALSE);
    }
    for (const ButtonPicture& picture : kButtonPictures) {
        ShowPicture(picture.button, active ? picture.active : picture.inactive);
    }
    if (selected) {
        ShowPicture(IDC_DISABLE,
                    IsEnabledImage(collection_.Row(*selected).image) ? IDB_DISABLE : IDB_ENABLE);
    }
}

void CMainDlg::LoadButtonPictures() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    for (const int id : kPictureIds) {
        pictures_[id].reset(static_cast<HBITMAP>(
            ::LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
    }
    ShowPicture(IDC_ACTIVATE_HIDE, IDB_ACTIVATE_HIDE);
    ShowPicture(IDC_ADD, IDB_ADD);
    UpdateButtons();
}

void CMainDlg::ShowPicture(int button, int pictureId) {
    const auto found = pictures_.find(pictureId);
    if (found == pictures_.end()) {
        return;
    }
    ::SendMessageW(Item(button), BM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(found->second.get()));
}

// The Add button blinks with the clock's seconds, inviting a first macro.
void CMainDlg::OnBlinkTimer() {
    ShowPicture(IDC_ADD, std::time(nullptr) % 2 == 0 ? IDB_ADD : IDB_ADD_BLINK);
}

void CMainDlg::DeleteMacro() {
    const std::optional<size_t> row = SelectedRow();
    if (!row) {
        ErrorBox(Handle(), "Please select a macro to delete");
        return;
    }
    if (IsSecureRow(*row) && !secureView_) {
        ToggleSecureView();
        if (!secureView_) {
            return;
        }
    }
    if (::MessageBoxA(Handle(), "Are you sure you want to delete this macro?", "Question",
                      MB_YESNO | MB_ICONQUESTION) == IDYES &&
        !RefusedWhilePlaying()) {
        LeaveHotKeyMode();
        const long scheduleId = collection_.Row(*row).record.scheduleId;
        if (scheduler_ && scheduleId != 0 && scheduler_->EntryExists(scheduleId)) {
            scheduler_->DeleteEntry(scheduleId);
        }
        collection_.Delete(*row);
        ListView_DeleteItem(Item(IDC_MACRO_LIST), static_cast<int>(*row));
        UpdateButtons();
    }
    UpdateStatus();
}

void CMainDlg::EnableDisableSelected() {
    const std::optional<size_t> row = SelectedRow();
    if (!row) {
        ErrorBox(Handle(), "Please select a macro to enable/disable.");
        return;
    }
    collection_.SetEnabled(*row, !IsEnabledImage(collection_.Row(*row).image));
    ListView_RedrawItems(Item(IDC_MACRO_LIST), static_cast<int>(*row), static_cast<int>(*row));
    UpdateButtons();
}

void CMainDlg::CreateDesktopShortcut() {
    const WaitCursor waiting;
    const std::optional<size_t> row = SelectedRow();
    if (!row) {
        ErrorBox(Handle(), "Please select a macro to create a shortcut for.");
        return;
    }
    if (!HasFileName("Before you create a Desktop Shortcut, you must first save your macro.  "
                     "Would you like to save it now?")) {
        return;
    }
    const MacroRow& macro = collection_.Row(*row);
    CreateMacroShortcut(Handle(), {macro.description, macro.TriggerText(), CurrentFileFullName()});
}

// Commands that hand the file's name to other programs need a saved file: an "Untitled" one is
// saved first when the user agrees.
bool CMainDlg::HasFileName(const char* question) {
    if (currentFileName_ != kUntitled) {
        return true;
    }
    if (ProgramMessageBox(Handle(), question, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    SaveAs();
    return currentFileName_ != kUntitled;
}

std::string CMainDlg::CurrentFileFullName() const {
    return FullPathOf(ResolveMacroFileName(currentFileName_, start_.programFolder));
}

bool CMainDlg::IsSecureRow(size_t index) const {
    return (collection_.Row(index).image & kImageSecure) != 0;
}

// Shows secure macros, and lets them be used without the password, once the user has proved
// to know it.
void CMainDlg::ToggleSecureView() {
    if (!secureView_) {
        if (settings_.securePassword.empty()) {
            if (::MessageBoxA(Handle(),
                              "You have not specified a password yet.  To create a password for "
                              "your secure macros click the File menu, click Preferences, then "
                              "click the Program Tab.\n\nWould you like to edit the secure macro "
                              "anyway?",
                              "Question", MB_YESNO | MB_ICONQUESTION) != IDYES) {
                return;
            }
        } else if (!AskSecurePassword()) {
            return;
        }
    }
    secureView_ = !secureView_;
    ::CheckMenuItem(::GetMenu(Handle()), ID_OPTIONS_SECURE,
                    MF_BYCOMMAND | (secureView_ ? MF_CHECKED : MF_UNCHECKED));
    ::InvalidateRect(Item(IDC_MACRO_LIST), nullptr, TRUE);
}

bool CMainDlg::AskSecurePassword() {
    CPasswordDlg password(settings_.securePassword);
    return password.DoModal(Handle()) == IDOK;
}

void CMainDlg::CopyMacro() {
    const std::optional<size_t> row = SelectedRow();
    if (!row) {
        ErrorBox(Handle(), "Please select a macro to copy.");
        return;
    }
    CNewHotKeyDlg newHotKey(collection_, !secureView_, vocabulary_);
    if (newHotKey.DoModal(Handle()) != IDOK) {
        return;
    }
    LeaveHotKeyMode();
    const size_t copy = collection_.CopyMacro(*row, newHotKey.hotKeyText, TodayDateText());
    ShowRows(copy);
    UpdateStatus();
}

namespace {

// Import asks for a new hot key for every imported macro whose key is taken.
class DialogHotKeyChooser final : public ImportHotKeyChooser {
  public:
    DialogHotKeyChooser(HWND owner, const MacroCollection& macros, bool secureHidden,
                        const KeyVocabulary& vocabulary)
        : owner_(owner), macros_(macros), secureHidden_(secureHidden), vocabulary_(vocabulary) {}

    std::optional<std::string> ChooseNewHotKey(const std::string& trigger,
                                               const std::string& description) override {
        ProgramMessageBox(owner_, HotKeyNotAvailableMessage(trigger, description),
                          MB_OK | MB_ICONERROR);
        CNewHotKeyDlg newHotKey(macros_, secureHidden_, vocabulary_);
        if (newHotKey.DoModal(owner_) != IDOK) {
            return std::nullopt;
        }
        return newHotKey.hotKeyText;
    }

  private:
    HWND owner_;
    const MacroCollection& macros_;
    bool secureHidden_;
    const KeyVocabulary& vocabulary_;
};

} // namespace

// The imported macros join the current file's and are saved with it the next time it is saved.
void CMainDlg::ImportFromDialog() {
    const std::optional<std::string> name = AskMacroFileName(Handle(), MacroFileDialog::Import);
    if (!name) {
        return;
    }
    LeaveHotKeyMode();
    const size_t first = collection_.Size();
    DialogHotKeyChooser chooser(Handle(), collection_, !secureView_, vocabulary_);
    if (tessaly::LoadMacroFile(*name, collection_, &chooser).status == LoadStatus::UnknownHeader) {
        ErrorBox(Handle(), IncompatibleFileMessage());
    }
    ShowRows(first);
    UpdateStatus();
}

void CMainDlg::ScheduleMacro() {
    if (!scheduler_) {
        if (ProgramMessageBox(Handle(),
                              "In order to schedule a macro, you will need Pellowin from Ondrevo.  "
                              "Pellowin is a FREE program from Ondrevo.  You can download it from "
                              "our web site.  Would you like to go to the Ondrevo web site now?",
                              MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
            OpenWebSite(Handle());
        }
        return;
    }
    const std::optional<size_t> row = SelectedRow();
    if (!row) {
        ProgramMessageBox(Handle(), "Please select a macro to schedule");
        return;
    }
    if (!HasFileName("Before you schedule a macro, you must first save your macro.  Would you "
                     "like to save it now?")) {
        return;
    }
    if (IsSecureRow(*row) && !secureView_ && !AskSecurePassword()) {
        return;
    }
    MacroRow& macro = collection_.Row(*row);
    const std::string program = ProgramPath();
    const std::string arguments = RunCommandTail(macro.TriggerText(), CurrentFileFullName());
    auto& scheduleId = macro.record.scheduleId;
    if (scheduleId != 0 && !scheduler_->EntryExists(scheduleId)) {
        scheduleId = 0;
    }
    if (scheduleId == 0) {
        scheduleId = scheduler_->CreateEntry(program, arguments, macro.description);
        return;
    }
    CScheduleDlg choice;
    switch (choice.DoModal(Handle())) {
    case IDC_SCHEDULE_NEW:
        scheduler_->DeleteEntry(scheduleId);
        scheduleId = scheduler_->CreateEntry(program, arguments, macro.description);
        break;
    case IDC_SCHEDULE_EDIT:
        scheduler_->UpdateEntry(program, arguments, scheduleId, macro.description, true);
        break;
    case IDC_SCHEDULE_DELETE:
        scheduler_->DeleteEntry(scheduleId);
        scheduleId = 0;
        break;
    default:
        break;
    }
}

void CMainDlg::OpenFromDialog() {
    if (const std::optional<std::string> name = AskMacroFileName(Handle(), MacroFileDialog::Open)) {
        OpenMacroFile(*name);
    }
}

void CMainDlg::Save() {
    if (currentFileName_ == kUntitled) {
        SaveAs();
        return;
    }
    SaveMacroFile();
}

// The new order is the collection's order from now on, and the file is saved in it.
void CMainDlg::SortByColumn(int column) {
    if (RefusedWhilePlaying()) {
        return;
    }
    LeaveHotKeyMode();
    collection_.SortByColumn(column);
    FillRows();
    UpdateButtons();
}

void CMainDlg::ShowRowMenu() {
    UpdateButtons();
    const UniqueMenu menu(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_ROW)));
    const HMENU popup = menu ? ::GetSubMenu(menu.get(), 0) : nullptr;
    if (popup == nullptr) {
        return;
    }
    ::DeleteMenu(popup, ID_MACRO_EXPORT, MF_BYCOMMAND);
    for (const int command : kMenuCommandsStillToCome) {
        ::EnableMenuItem(popup, command, MF_BYCOMMAND | MF_GRAYED);
    }
    for (const RowCommand& command : kRowButtons) {
        if (!::IsWindowEnabled(Item(command.button))) {
            ::EnableMenuItem(popup, command.menuItem, MF_BYCOMMAND | MF_GRAYED);
        }
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(popup, TPM_LEFTBUTTON | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, Handle(),
                     nullptr);
}

bool CMainDlg::OnNotify(const NMHDR& header, LRESULT& /*result*/) {
    if (header.idFrom != IDC_MACRO_LIST) {
        return false;
    }
    switch (header.code) {
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW:
        AnswerCellQuery(header);
        return true;
    case NM_SETFOCUS:
    case NM_CLICK:
        UpdateButtons();
        return false;
    case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) {
            DeleteMacro();
        } else {
            UpdateButtons();
        }
        return false;
    case NM_RCLICK:
        ShowRowMenu();
        return true;
    case NM_DBLCLK:
        EditMacro();
        return true;
    case LVN_COLUMNCLICK:
        SortByColumn(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        return true;
    default:
        return false;
    }
}

void CMainDlg::ClearRows() {
    ListView_DeleteAllItems(Item(IDC_MACRO_LIST));
    collection_.Clear();
}

void CMainDlg::LoadMacroFile() {
    const size_t first = collection_.Size();
    const LoadResult result = tessaly::LoadMacroFile(
        ResolveMacroFileName(currentFileName_, start_.programFolder), collection_);
    if (result.status == LoadStatus::UnknownHeader) {
        ErrorBox(Handle(), IncompatibleFileMessage());
    }
    // Whatever could not be read is not this collection's file: a later save must not write
    // over it.
    if (result.status != LoadStatus::Loaded) {
        currentFileName_ = std::string(kUntitled);
    }
    ShowRows(first);
    UpdateTitle();
    UpdateStatus();
}

void CMainDlg::New() {
    if (RefusedWhilePlaying()) {
        return;
    }
    LeaveHotKeyMode();
    ClearRows();
    currentFileName_ = std::string(kUntitled);
    UpdateTitle();
    EnterHotKeyMode();
    UpdateStatus();
}

void CMainDlg::OpenMacroFile(const std::string& fileName) {
    if (!IsMacroFileName(fileName) || RefusedWhilePlaying()) {
        return;
    }
    New();
    currentFileName_ = fileName;
    LeaveHotKeyMode();
    LoadMacroFile();
}

void CMainDlg::UpdateTitle() {
    ::SetWindowTextA(Handle(), MainWindowTitle(currentFileName_).c_str());
}

void CMainDlg::UpdateStatus() {
    ::SetDlgItemTextA(Handle(), IDC_STATUS, MacroCountText(collection_.Size()).c_str());
}

// The status line keeps its height at the bottom; the list fills the space between the buttons
// and the status line.
void CMainDlg::Layout(int width, int height) {
    const HWND status = Item(IDC_STATUS);
    const HWND list = Item(IDC_MACRO_LIST);
    const HWND button = Item(IDC_ADD);
    if (status == nullptr || list == nullptr || button == nullptr) {
        return;
    }
    RECT statusRect{};
    ::GetWindowRect(status, &statusRect);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&statusRect), 2);
    RECT buttonRect{};
    ::GetWindowRect(button, &buttonRect);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&buttonRect), 2);
    const int statusHeight = statusRect.bottom - statusRect.top;
    const int statusTop = height - statusHeight;
    ::MoveWindow(status, statusRect.left, statusTop, width - statusRect.left, statusHeight, TRUE);
    const int listTop = buttonRect.bottom;
    ::MoveWindow(list, 0, listTop, width, std::max(0, statusTop - 1 - listTop), TRUE);
}

bool CMainDlg::SaveMacroFile() {
    if (RunMode() || currentFileName_ == kUntitled) {
        return true;
    }
    // The file must never hold what a playback adds to a macro for its time.
    engine_.EndNow();
    const SaveResult result = tessaly::SaveMacroFile(
        ResolveMacroFileName(currentFileName_, start_.programFolder), collection_);
    if (!result.ok) {
        ErrorBox(Handle(), result.error);
    }
    return result.ok;
}

bool CMainDlg::SaveAs() {
    const std::optional<std::string> name = AskMacroFileName(Handle(), MacroFileDialog::SaveAs);
    if (!name) {
        return false;
    }
    currentFileName_ = *name;
    const bool saved = SaveMacroFile();
    UpdateTitle();
    return saved;
}

void CMainDlg::WriteSettings() {
    KeepWindowRectangle();
    settings_.lastFileName = currentFileName_;
    WriteAllSettings(settingsBackend_, protector_, start_.programFolder, settings_);
}

void CMainDlg::EnterHotKeyMode() {
    if (hotKeyMode_) {
        return;
    }
    LeaveHotKeyMode();
    hotKeyMode_ = true;
    // The row index is the hot key's identifier, renewed every time the mode is entered. The
    // rows do not change in hot-key mode, so the typed sequences are prepared once here.
    std::vector<AlphaMacroMatcher::Sequence> sequences;
    for (size_t index = 0; index < collection_.Size(); ++index) {
        const MacroRow& row = collection_.Row(index);
        if (!IsEnabledImage(row.image)) {
            continue;
        }
        if (row.record.triggerKind == kTriggerHotKey) {
            RegisterHotKeyText(Handle(), static_cast<int>(index), row.TriggerText(), vocabulary_);
        } else if (row.record.triggerKind == kTriggerAlpha) {
            sequences.push_back({index, row.TriggerText()});
        }
    }
    RegisterHotKeyText(Handle(), kActivationHotKeyId, settings_.activationHotKey, vocabulary_);
    ::SetTimer(Handle(), kWindowTriggerTimer, 250, nullptr);
    alphaMatcher_.SetSequences(sequences);
    // Typed key sequences need every key; without one, the keys are none of our business.
    if (!sequences.empty() && hooks_.enableKeyboardHook) {
        hooks_.enableKeyboardHook(1);
    }
}

void CMainDlg::LeaveHotKeyMode() {
    if (!hotKeyMode_) {
        return;
    }
    if (hooks_.enableKeyboardHook) {
        hooks_.enableKeyboardHook(0);
    }
    for (size_t index = 0; index < collection_.Size(); ++index) {
        ::UnregisterHotKey(Handle(), static_cast<int>(index));
    }
    ::UnregisterHotKey(Handle(), kActivationHotKeyId);
    ::KillTimer(Handle(), kWindowTriggerTimer);
    hotKeyMode_ = false;
}

void CMainDlg::EnableDisableAll() {
    collection_.ToggleEnableAll();
    ::InvalidateRect(Item(IDC_MACRO_LIST), nullptr, TRUE);
    if (hotKeyMode_) {
        tray_.Change(AnyMacroEnabled() ? IDI_TRAY_ARMED : IDI_TRAY_ALL_DISABLED, WindowTitle());
    }
    LeaveHotKeyMode();
    EnterHotKeyMode();
}

bool CMainDlg::AnyMacroEnabled() const {
    return std::ranges::any_of(collection_.Rows(),
                               [](const MacroRow& row) { return IsEnabledImage(row.image); });
}

void CMainDlg::ActivateHotKeysAndHide() {
    ::ShowWindow(Handle(), SW_HIDE);
    ::EnumThreadWindows(::GetCurrentThreadId(), HideOwnedPopup, reinterpret_cast<LPARAM>(Handle()));
    if (!AnyMacroEnabled()) {
        EnableDisableAll();
    }
    tray_.Change(IDI_TRAY_ARMED, WindowTitle());
    EnterHotKeyMode();
}

void CMainDlg::Restore() {
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(Handle());
    tray_.Change(IDI_TRAY_SHOWN, WindowTitle());
}

std::string CMainDlg::WindowTitle() const {
    char title[512] = {};
    ::GetWindowTextA(Handle(), title, sizeof title);
    return title;
}

// The tray menu: Restore only while hidden, and the enable-all item named for what it will do.
void CMainDlg::ShowTrayMenu() {
    const UniqueMenu menu(
        ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_TRAY)));
    const HMENU popup = menu ? ::GetSubMenu(menu.get(), 0) : nullptr;
    if (popup == nullptr) {
        return;
    }
    if (!hotKeyMode_) {
        ::EnableMenuItem(popup, ID_TRAY_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    }
    if (!AnyMacroEnabled()) {
        ::ModifyMenuA(popup, ID_TRAY_ENABLEALL, MF_BYCOMMAND | MF_STRING, ID_TRAY_ENABLEALL,
                      "&Enable all macros");
    }
    for (const int command : kMenuCommandsStillToCome) {
        ::EnableMenuItem(popup, command, MF_BYCOMMAND | MF_GRAYED);
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    ::SetForegroundWindow(Handle());
    ::TrackPopupMenu(popup, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, Handle(), nullptr);
    ::PostMessageW(Handle(), WM_NULL, 0, 0);
}

void CMainDlg::OnTrayNotify(UINT mouseMessage) {
    // A recording uses the whole desktop; clicks on the icon must not disturb it.
    if (busy_) {
        return;
    }
    if (mouseMessage == WM_LBUTTONDOWN) {
        Restore();
    } else if (mouseMessage == WM_RBUTTONDOWN) {
        ShowTrayMenu();
    }
}

void CMainDlg::OnHotKey(int id) {
    switch (id) {
    case kActivationHotKeyId:
        Restore();
        break;
    case kEnableDisableHotKeyId:
        EnableDisableAll();
        break;
    case kStopHotKeyId:
        if (recording_) {
            EndRecording(RecordingEnd::StopKey);
        } else {
            engine_.StopKey();
        }
        break;
    default:
        if (id >= 0) {
            RunAsItsHotKeyWould(static_cast<size_t>(id));
        }
        break;
    }
}

// A typed sequence fires on the release that completes it: what the user typed is erased, one
// Backspace per character of the sequence, unreported, and the macro starts as its hot key would.
void CMainDlg::OnKeyReport(WPARAM key, LPARAM flags) {
    if (!hotKeyMode_) {
        return;
    }
    const bool release = (static_cast<DWORD>(flags) & 0x80000000u) != 0;
    const std::optional<AlphaMacroMatcher::Sequence> match =
        alphaMatcher_.KeyReport(static_cast<unsigned>(key), release);
    if (!match || !release) {
        return;
    }
    if (hooks_.enableKeyboardHook) {
        hooks_.enableKeyboardHook(0);
    }
    if (hooks_.postVKey) {
        for (size_t typed = 0; typed < match->trigger.size(); ++typed) {
            hooks_.postVKey(VK_BACK, 0);
            hooks_.postVKey(VK_BACK, 1);
        }
    }
    if (hooks_.enableKeyboardHook) {
        hooks_.enableKeyboardHook(1);
    }
    ::PostMessageW(Handle(), WM_HOTKEY, match->row, 0);
    alphaMatcher_.ClearRing();
}

void CMainDlg::OnWindowTriggerTimer() {
    const HWND front = ::GetForegroundWindow();
    const std::optional<size_t> row =
        windowWatch_.Tick(collection_, reinterpret_cast<uintptr_t>(front), [front] {
            char title[261] = {};
            if (front != nullptr) {
                ::GetWindowTextA(front, title, sizeof title);
            }
            return std::string(title);
        });
    if (row) {
        ::PostMessageW(Handle(), MSG_START_MACRO, *row, 0);
    }
}

// Auto start must never show a mark the registry does not hold.
void CMainDlg::ToggleAutoStart() {
    const HMENU menu = ::GetMenu(Handle());
    const bool wasChecked =
        (::GetMenuState(menu, ID_OPTIONS_AUTOSTART, MF_BYCOMMAND) & MF_CHECKED) != 0;
    if (!SetAutoStart(!wasChecked)) {
        ErrorBox(Handle(), "Tessaly could not change its automatic start in the registry.");
        return;
    }
    ::CheckMenuItem(menu, ID_OPTIONS_AUTOSTART,
                    MF_BYCOMMAND | (wasChecked ? MF_UNCHECKED : MF_CHECKED));
}

void CMainDlg::LiveUpdate() {
    if (!updater_.quillup) {
        ProgramMessageBox(Handle(), NotAvailableText("Live Update", "quillup.dll"),
                          MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string product(kProgramName);
    const std::string host(kUpdateHost);
    if (updater_.quillup(product.c_str(), "1.0", host.c_str(), settings_.skinName.c_str()) != 0) {
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
    }
}

void CMainDlg::ShowAbout() {
    CAboutDlg about;
    about.DoModal(Handle());
}

void CMainDlg::OnHandOffTimer() {
    // A file handed over during a playback waits for its end.
    if (engine_.IsPlaying()) {
        return;
    }
    const std::optional<std::string> fileName = start_.instance->TakeHandOff();
    if (!fileName) {
        return;
    }
    OpenMacroFile(*fileName);
    Restore();
}

// Plays the macro the command line names and ends when it has played; a trigger no macro has
// ends the program with the error.
void CMainDlg::OnRunModeTimer() {
    const std::string& trigger = *start_.request.runTrigger;
    if (trigger.empty()) {
        return;
    }
    const std::optional<size_t> row = collection_.FindByTrigger(trigger);
    if (!row) {
        ErrorBox(Handle(), "Unable to locate the hotkey", trigger);
        CloseMainWindow();
        return;
    }
    engine_.SetRunOnce();
    RunAsItsHotKeyWould(*row);
}

void CMainDlg::OnSampleOfferTimer() {
    if (collection_.Size() <= 1) {
        return;
    }
    CSampleMacrosDlg offer;
    if (offer.DoModal(Handle()) == IDOK) {
        ListView_SetItemState(Item(IDC_MACRO_LIST), 0, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        RunSelected();
    }
}

bool CMainDlg::OnCommand(int id, int /*code*/) {
    switch (id) {
    case ID_FILE_EXIT:
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
        return true;
    case ID_HELP_ABOUT:
        ShowAbout();
        return true;
    case ID_HELP_CONTENTS:
        ShowHelpTopic(Handle(), start_.helpFolder, kHelpContents);
        return true;
    case ID_HELP_HOWTOUSE:
    case ID_HELP:
        ShowHelpTopic(Handle(), start_.helpFolder, kHelpHowToUse);
        return true;
    case ID_HELP_WEBSITE:
        OpenWebSite(Handle());
        return true;
    case ID_OPTIONS_AUTOSTART:
        ToggleAutoStart();
        return true;
    case ID_HELP_LIVEUPDATE:
        LiveUpdate();
        return true;
    case IDC_ACTIVATE_HIDE:
        ActivateHotKeysAndHide();
        return true;
    case ID_TRAY_RESTORE:
        Restore();
        return true;
    case ID_TRAY_ENABLEALL:
        EnableDisableAll();
        return true;
    case ID_FILE_NEW:
        New();
        return true;
    case ID_FILE_OPEN:
        OpenFromDialog();
        return true;
    case ID_FILE_SAVE:
        Save();
        return true;
    case ID_FILE_SAVEAS:
        SaveAs();
        return true;
    case ID_OPTIONS_SECURE:
        ToggleSecureView();
        return true;
    case ID_MACRO_COPY:
        CopyMacro();
        return true;
    case ID_FILE_IMPORT:
        ImportFromDialog();
        return true;
    case IDC_SCHEDULE:
        ScheduleMacro();
        return true;
    case ID_MACRO_SHORTCUT:
        CreateDesktopShortcut();
        return true;
    case ID_FILE_PRINT:
        PrintMacroList(Handle(), currentFileName_, collection_);
        return true;
    case IDC_DELETE:
    case ID_MACRO_DELETE:
        DeleteMacro();
        return true;
    case IDC_DISABLE:
        EnableDisableSelected();
        return true;
    case IDC_ADD:
    case ID_MACRO_ADD:
        AddMacro();
        return true;
    case IDC_EDIT:
    case ID_MACRO_EDIT:
        EditMacro();
        return true;
    case ID_TRAY_QUICKRECORD:
        Restore();
        AddMacro();
        return true;
    case IDC_RUN:
        RunSelected();
        return true;
    case ID_MACRO_EXPORT:
        ExportSelected();
        return true;
    // Enter and Escape in the list must not end the program's only window.
    case IDOK:
    case IDCANCEL:
        return true;
    default:
        return false;
    }
}

bool CMainDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case kHandOffTimer:
        OnHandOffTimer();
        return true;
    case kBlinkTimer:
        OnBlinkTimer();
        return true;
    case kWindowTriggerTimer:
        OnWindowTriggerTimer();
        return true;
    case kRunModeTimer:
        ::KillTimer(Handle(), kRunModeTimer);
        OnRunModeTimer();
        return true;
    case kSampleOfferTimer:
        ::KillTimer(Handle(), kSampleOfferTimer);
        OnSampleOfferTimer();
        return true;
    default:
        return false;
    }
}

bool CMainDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& /*result*/) {
    switch (message) {
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
            ShowAbout();
            return true;
        }
        // The title-bar close and minimise do not end the program: they hide it, armed.
        if ((wParam & 0xFFF0) == SC_CLOSE || (wParam & 0xFFF0) == SC_MINIMIZE) {
            ActivateHotKeysAndHide();
            return true;
        }
        return false;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            LeaveHotKeyMode();
        }
        return false;
    case WM_SIZE:
        Layout(LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_CANCELJOURNAL:
        OnCancelJournal();
        return true;
    case WM_HOTKEY:
        OnHotKey(static_cast<int>(wParam));
        return true;
    case MSG_KEY_REPORT:
        OnKeyReport(wParam, lParam);
        return true;
    case WM_MEASUREITEM:
        return menuPopup_.Measure(Handle(), *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
        return menuPopup_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        char name[MAX_PATH] = {};
        if (::DragQueryFileA(drop, 0, name, sizeof name) > 0) {
            OpenMacroFile(name);
        }
        ::DragFinish(drop);
        return true;
    }
    case MSG_TRAY_NOTIFY:
        if (wParam == kTrayIconId) {
            OnTrayNotify(static_cast<UINT>(lParam));
        }
        return true;
    case WM_CLOSE:
        OnCloseRequest();
        return true;
    // Saving here, while Windows waits for the answer, keeps everything if the session ends;
    // the program disarms and frees its macros only once the end is certain, so a cancelled
    // end leaves it working as before.
    case WM_QUERYENDSESSION:
        SaveForTheEnd();
        ::SetWindowLongPtrW(Handle(), DWLP_MSGRESULT, TRUE);
        return true;
    case WM_ENDSESSION:
        if (wParam != FALSE) {
            closing_ = true;
            Clean();
        }
        return true;
    default:
        return OnPlaybackMessage(message, wParam, lParam);
    }
}

void CMainDlg::OnCloseRequest() {
    if (closing_) {
        return;
    }
    closing_ = true;
    ::ShowWindow(Handle(), SW_HIDE);
    engine_.EndNow();
    hooks_.UnhookKeyboardHook();
    scheduler_.reset();
    SaveForTheEnd();
    Clean();
    ::DestroyWindow(Handle());
    ::PostQuitMessage(0);
}

void CMainDlg::SaveForTheEnd() {
    if (RunMode()) {
        return;
    }
    LeaveHotKeyMode();
    if (currentFileName_ == kUntitled && !collection_.Empty()) {
        ProgramMessageBox(Handle(), "Please supply a filename to save your macros to.");
        SaveAs();
    } else {
        SaveMacroFile();
    }
    WriteSettings();
}

void CMainDlg::Clean() {
    // The hook library would go on appending to the wizard's list after the window is gone.
    if (recording_) {
        hooks_.unhookRecordHook();
        recording_ = nullptr;
        recordedEvents_ = nullptr;
    }
    ::KillTimer(Handle(), kHandOffTimer);
    tray_.Remove();
    LeaveHotKeyMode();
    ClearRows();
    ::UnregisterHotKey(Handle(), kStopHotKeyId);
    ::UnregisterHotKey(Handle(), kEnableDisableHotKeyId);
}

} // namespace tessaly
