#include "MainDlgWin32.h"

#include "../resources/resource.h"
#include "../system/HandOff.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramLaunchWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../system/ShellOpenWin32.h"
#include "../triggers/HotKeys.h"
#include "../triggers/TriggerPlan.h"
#include "../ui/ShowOnceWin32.h"
#include "../wizard/SampleMacrosDlgWin32.h"
#include "AboutDlgWin32.h"
#include "MainWindowText.h"
#include "ShellIntegrationWin32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <ctime>

namespace tessaly {
namespace {

// The main window's timers beside the trigger arming's (2) and the playback's wait (6).
enum TimerId : UINT_PTR {
    kHandOffTimer = 1,
    kBlinkTimer = 3,
    kRunModeTimer = 4,
    kSampleOfferTimer = 5,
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
      vocabulary_(keyNames_), document_(start_.programFolder) {}

CMainDlg::~CMainDlg() = default;

BOOL CMainDlg::OnInitDialog() {
    AddAboutToSystemMenu();
    hooks_.Load(start_.programFolder);
    SetIcons();
    list_.Attach(Item(IDC_MACRO_LIST), true);
    settingsBackend_.OpenOrCreateKey();
    ::CheckMenuItem(::GetMenu(Handle()), ID_OPTIONS_AUTOSTART,
                    MF_BYCOMMAND | (IsAutoStartSet() ? MF_CHECKED : MF_UNCHECKED));
    ReadSettings();
    files_.Load(start_.request.fileName ? FullPathOf(*start_.request.fileName)
                                        : settings_.lastFileName);
    arming_.RegisterAlwaysOnKeys(settings_.macroStopHotKey, settings_.enableDisableHotKey);
    DisableCommandsStillToCome(::GetMenu(Handle()));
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
        HandOffFile(document_.FileName());
        ::PostQuitMessage(0);
        return TRUE;
    }
    const bool claimed = start_.instance->Claim();
    tray_.Add(Handle(), IDI_TRAY_SHOWN);
    if (!claimed) {
        tray_.Remove();
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
        return TRUE;
    }
    // Only the running instance makes the file type its own: a player started from a temporary
    // folder must never become what opens the user's macro files.
    RegisterMacroFileType(ProgramPath());
    if (!start_.request.startHidden) {
        ::ShowWindow(Handle(), SW_SHOWNORMAL);
    }
    ::SetTimer(Handle(), kHandOffTimer, 100, nullptr);
    ::SetTimer(Handle(), kBlinkTimer, 1000, nullptr);
    LoadButtonPictures();
    hooks_.InstallKeyboardHook(Handle());
    ShowOnceMessage(Handle(), IntroMessageText(), std::string(kProgramName), "IntroMsg",
                    ApplicationProfilePath());
    if (document_.FileName() == kSampleFileName) {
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

void CMainDlg::DisableCommandsStillToCome(HMENU menu) const {
    for (const int command : kMenuCommandsStillToCome) {
        ::EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
    }
}

void CMainDlg::ShowMacros(size_t first) {
    list_.ShowRows(first);
    UpdateButtons();
    ::SetWindowTextA(Handle(), document_.Title().c_str());
    ::SetDlgItemTextA(Handle(), IDC_STATUS, document_.StatusText().c_str());
}

// The row buttons follow the selection, whatever has the focus: a button that acts on a row
// is greyed only when no row is selected.
void CMainDlg::UpdateButtons() {
    const std::optional<size_t> selected = list_.Selected();
    for (const RowCommand& command : kRowButtons) {
        ::EnableWindow(Item(command.button), selected ? TRUE : FALSE);
    }
    for (const ButtonPicture& picture : kButtonPictures) {
        ShowPicture(picture.button, selected ? picture.active : picture.inactive);
    }
    if (selected) {
        ShowPicture(IDC_DISABLE, IsEnabledImage(document_.Macros().Row(*selected).image)
                                     ? IDB_DISABLE
                                     : IDB_ENABLE);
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

void CMainDlg::OpenMacroFile(const std::string& fileName) {
    files_.Open(fileName);
}

void CMainDlg::EnterHotKeyMode() {
    if (arming_.Armed()) {
        return;
    }
    arming_.Arm(PlanTriggers(document_.Macros(), settings_.activationHotKey));
}

void CMainDlg::LeaveHotKeyMode() {
    arming_.Disarm();
}

bool CMainDlg::RefusedWhilePlaying() const {
    if (!engine_.IsPlaying()) {
        return false;
    }
    ::MessageBeep(MB_ICONWARNING);
    return true;
}

void CMainDlg::EnableDisableAll() {
    document_.Macros().ToggleEnableAll();
    ::InvalidateRect(list_.Handle(), nullptr, TRUE);
    if (arming_.Armed()) {
        tray_.Change(document_.AnyEnabled() ? IDI_TRAY_ARMED : IDI_TRAY_ALL_DISABLED);
    }
    LeaveHotKeyMode();
    EnterHotKeyMode();
}

void CMainDlg::ActivateHotKeysAndHide() {
    ::ShowWindow(Handle(), SW_HIDE);
    ::EnumThreadWindows(::GetCurrentThreadId(), HideOwnedPopup, reinterpret_cast<LPARAM>(Handle()));
    if (!document_.AnyEnabled()) {
        EnableDisableAll();
    }
    tray_.Change(IDI_TRAY_ARMED);
    EnterHotKeyMode();
}

void CMainDlg::Restore() {
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(Handle());
    tray_.Change(IDI_TRAY_SHOWN);
}

// The tray menu: Restore only while hidden, and the enable-all item named for what it will do.
// It comes from the menu owner, so showing it leaves the main window hidden and armed.
void CMainDlg::ShowTrayMenu() {
    const UniqueMenu menu(
        ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_TRAY)));
    const HMENU popup = menu ? ::GetSubMenu(menu.get(), 0) : nullptr;
    if (popup == nullptr) {
        return;
    }
    if (!arming_.Armed()) {
        ::EnableMenuItem(popup, ID_TRAY_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    }
    if (!document_.AnyEnabled()) {
        ::ModifyMenuA(popup, ID_TRAY_ENABLEALL, MF_BYCOMMAND | MF_STRING, ID_TRAY_ENABLEALL,
                      "&Enable all macros");
    }
    DisableCommandsStillToCome(popup);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (const UINT chosen = popupOwner_.Track(popup, cursor, TPM_LEFTBUTTON)) {
        ::PostMessageW(Handle(), WM_COMMAND, chosen, 0);
    }
}

void CMainDlg::OnTrayNotify(UINT mouseMessage) {
    // A recording uses the whole desktop; clicks on the icon must not disturb it.
    if (recording_.Running()) {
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
        if (recording_.Running()) {
            recording_.Stop(CRecordingSession::End::StopKey);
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

void CMainDlg::RunAsItsHotKeyWould(size_t index) {
    if (index >= document_.Macros().Size()) {
        return;
    }
    const MacroRow& row = document_.Macros().Row(index);
    switch (ContentKindOfTypeText(row.typeText)) {
    case ContentKind::Programs:
        if (row.record.programs) {
            LaunchProgramList(Handle(), *row.record.programs);
        }
        if (engine_.RunOnce()) {
            CloseMainWindow();
        }
        return;
    case ContentKind::Menu:
        ShowMenuMacro(index);
        return;
    case ContentKind::Events:
        ::PostMessageW(Handle(), MSG_START_MACRO, index, 0);
        return;
    }
}

// The chosen entry runs as its own hot key would, through the window's queue once the menu is
// gone and the front is back with the window that had it; while a playback calls the menu, the
// triggers stay off until it ends. A program started only to play this menu ends when nothing is
// chosen.
void CMainDlg::ShowMenuMacro(size_t index) {
    LeaveHotKeyMode();
    std::optional<size_t> chosen;
    if (const CMacroMenu* menu = document_.Macros().Row(index).record.menu.get()) {
        if (const std::optional<size_t> entry = menuPopup_.Show(popupOwner_, *menu)) {
            const MenuEntry& picked = menu->entries[*entry];
            chosen = document_.Macros().FindByTriggerAndDescription(
                picked.trigger, picked.description, secureView_.Hidden());
        }
    }
    if (chosen) {
        ::PostMessageW(Handle(), WM_HOTKEY, *chosen, 0);
    }
    if (engine_.IsPlaying()) {
        return;
    }
    if (engine_.RunOnce()) {
        if (!chosen) {
            CloseMainWindow();
        }
        return;
    }
    EnterHotKeyMode();
}

void CMainDlg::RunSelected() {
    const std::optional<size_t> row = macros_.SelectedMacro("Please select a macro to run");
    if (!row) {
        return;
    }
    ActivateHotKeysAndHide();
    RunAsItsHotKeyWould(*row);
}

void CMainDlg::ShowRowMenu() {
    UpdateButtons();
    const UniqueMenu menu(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_ROW)));
    const HMENU popup = menu ? ::GetSubMenu(menu.get(), 0) : nullptr;
    if (popup == nullptr) {
        return;
    }
    ::DeleteMenu(popup, ID_MACRO_EXPORT, MF_BYCOMMAND);
    DisableCommandsStillToCome(popup);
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

void CMainDlg::CloseMainWindow() {
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

// A macro called from a playing macro: a Program macro opens its programs, a Menu macro shows
// its menu.
void CMainDlg::DispatchMacro(size_t index) {
    const MacroRow& row = document_.Macros().Row(index);
    if (row.record.programs) {
        LaunchProgramList(Handle(), *row.record.programs);
    } else if (row.record.menu) {
        ShowMenuMacro(index);
    }
}

void CMainDlg::TestMenu(const CMacroMenu& menu) {
    menuPopup_.Show(popupOwner_, menu);
}

bool CMainDlg::StartRecording(RecordingTarget& target, EventList& events, bool keyboard,
                              bool mouse) {
    return recording_.Start(target, events, keyboard, mouse);
}

std::string CMainDlg::ProfilePath() const {
    return ApplicationProfilePath();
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

// No updater ships with this version: the user is told so, not sent to reinstall.
void CMainDlg::LiveUpdate() {
    ProgramMessageBox(Handle(), LiveUpdateNotAvailableText(), MB_OK | MB_ICONINFORMATION);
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

// Plays the macro the command line names and ends when it has played; a trigger no macro has,
// an empty one included, ends the program with the error.
void CMainDlg::OnRunModeTimer() {
    const std::string& trigger = *start_.request.runTrigger;
    const std::optional<size_t> row =
        trigger.empty() ? std::nullopt : document_.Macros().FindByTrigger(trigger);
    if (!row) {
        ErrorBox(Handle(), "Unable to locate the hotkey", trigger);
        CloseMainWindow();
        return;
    }
    engine_.SetRunOnce();
    RunAsItsHotKeyWould(*row);
}

void CMainDlg::OnSampleOfferTimer() {
    if (document_.Macros().Size() <= 1) {
        return;
    }
    CSampleMacrosDlg offer;
    if (offer.DoModal(Handle()) == IDOK) {
        list_.Select(0);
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
        files_.New();
        return true;
    case ID_FILE_OPEN:
        files_.OpenFromDialog();
        return true;
    case ID_FILE_SAVE:
        files_.Save();
        return true;
    case ID_FILE_SAVEAS:
        files_.SaveAs();
        return true;
    case ID_FILE_IMPORT:
        files_.Import();
        return true;
    case ID_FILE_PRINT:
        files_.Print();
        return true;
    case ID_OPTIONS_SECURE:
        secureView_.Toggle(Handle());
        return true;
    case ID_MACRO_COPY:
        macros_.Copy();
        return true;
    case IDC_SCHEDULE:
        macros_.Schedule();
        return true;
    case ID_MACRO_SHORTCUT:
        macros_.CreateDesktopShortcut();
        return true;
    case IDC_DELETE:
    case ID_MACRO_DELETE:
        macros_.Delete();
        return true;
    case IDC_DISABLE:
        macros_.EnableDisable();
        return true;
    case IDC_ADD:
    case ID_MACRO_ADD:
        macros_.Add();
        return true;
    case IDC_EDIT:
    case ID_MACRO_EDIT:
        macros_.Edit();
        return true;
    case ID_TRAY_QUICKRECORD:
        Restore();
        macros_.Add();
        return true;
    case IDC_RUN:
        RunSelected();
        return true;
    case ID_MACRO_EXPORT:
        macros_.Export();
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
    case CTriggerArming::kWindowTriggerTimer:
        if (const std::optional<size_t> row = arming_.OnWindowTick(document_.Macros())) {
            ::PostMessageW(Handle(), MSG_START_MACRO, *row, 0);
        }
        return true;
    case kRunModeTimer:
        ::KillTimer(Handle(), kRunModeTimer);
        OnRunModeTimer();
        return true;
    case kSampleOfferTimer:
        ::KillTimer(Handle(), kSampleOfferTimer);
        OnSampleOfferTimer();
        return true;
    case CPlaybackHost::kWaitTimer:
        ::KillTimer(Handle(), CPlaybackHost::kWaitTimer);
        engine_.WaitOver();
        return true;
    default:
        return false;
    }
}

bool CMainDlg::OnNotify(const NMHDR& header, LRESULT& /*result*/) {
    if (list_.OnNotify(header)) {
        return true;
    }
    if (header.idFrom != IDC_MACRO_LIST) {
        return false;
    }
    switch (header.code) {
    case LVN_ITEMCHANGED:
        if ((reinterpret_cast<const NMLISTVIEW&>(header).uChanged & LVIF_STATE) != 0) {
            UpdateButtons();
        }
        return false;
    case NM_SETFOCUS:
    case NM_CLICK:
        UpdateButtons();
        return false;
    case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) {
            macros_.Delete();
        } else {
            UpdateButtons();
        }
        return false;
    case NM_RCLICK:
        ShowRowMenu();
        return true;
    case NM_DBLCLK:
        macros_.Edit();
        return true;
    case LVN_COLUMNCLICK:
        macros_.SortByColumn(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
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
        // The input was taken away from the hooks (Ctrl+Alt+Del): a recording ends with a
        // message; a playback ends as the stop key ends it, rather than start its next
        // repetition into a desktop the user cannot see.
        if (recording_.Running()) {
            recording_.Stop(CRecordingSession::End::Interrupted);
        } else {
            engine_.StopKey();
        }
        return true;
    case WM_HOTKEY:
        OnHotKey(static_cast<int>(wParam));
        return true;
    case MSG_KEY_REPORT:
        if (const std::optional<size_t> row = arming_.OnKeyReport(wParam, lParam)) {
            ::PostMessageW(Handle(), WM_HOTKEY, *row, 0);
        }
        return true;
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
    case MSG_START_MACRO:
        engine_.StartMacro(wParam);
        return true;
    case MSG_PLAYBACK_STOPPED:
        engine_.OnPlaybackStopped(static_cast<uint32_t>(wParam), static_cast<size_t>(lParam));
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
        return playbackHost_.OnProgressMessage(message, wParam, lParam);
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
    if (document_.Untitled() && !document_.Macros().Empty()) {
        ProgramMessageBox(Handle(), "Please supply a filename to save your macros to.");
        files_.SaveAs();
    } else {
        files_.SaveMacroFile();
    }
    KeepWindowRectangle();
    settings_.lastFileName = document_.FileName();
    WriteAllSettings(settingsBackend_, protector_, start_.programFolder, settings_);
}

void CMainDlg::Clean() {
    // The hook library would go on appending to the wizard's list after the window is gone.
    recording_.Abandon();
    ::KillTimer(Handle(), kHandOffTimer);
    tray_.Remove();
    LeaveHotKeyMode();
    document_.Macros().Clear();
    list_.ShowRows();
    arming_.UnregisterAlwaysOnKeys();
}

} // namespace tessaly
