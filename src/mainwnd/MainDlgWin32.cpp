#include "MainDlgWin32.h"

#include "../resources/resource.h"
#include "../skins/ChangeSkinDlgWin32.h"
#include "../system/HandOff.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../system/ShellOpenWin32.h"
#include "../system/WideTextWin32.h"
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

namespace tessaly {
namespace {

// The main window's timers beside the trigger arming's (2 and 7) and the playback's wait (6).
enum TimerId : UINT_PTR {
    kHandOffTimer = 1,
    kBlinkTimer = 3,
    kRunModeTimer = 4,
    kSampleOfferTimer = 5,
};

BOOL CALLBACK HideOwnedPopup(HWND window, LPARAM owner) {
    if (::GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner)) {
        ::ShowWindow(window, SW_HIDE);
    }
    return TRUE;
}

} // namespace

CMainDlg::CMainDlg(MainWindowStart start)
    : CSkinDialog(IDD_MAIN), start_(std::move(start)), settingsBackend_(start_.settingsKeyPath),
      vocabulary_(keyNames_), document_(start_.programFolder) {
    SetDialogFilter(&skin_);
    RouteCommands();
}

CMainDlg::~CMainDlg() {
    SetDialogFilter(nullptr);
}

BOOL CMainDlg::OnInitDialog() {
    AddAboutToSystemMenu();
    SetIcons();
    list_.Attach(Item(IDC_MACRO_LIST), true);
    settingsBackend_.OpenOrCreateKey();
    ::CheckMenuItem(::GetMenu(Handle()), ID_OPTIONS_AUTOSTART,
                    MF_BYCOMMAND | (IsAutoStartSet() ? MF_CHECKED : MF_UNCHECKED));
    ReadSettings();
    files_.Load(start_.request.fileName ? FullPathOf(*start_.request.fileName)
                                        : settings_.lastFileName);
    arming_.HoldAlwaysOnKeys(settings_.macroStopHotKey, settings_.enableDisableHotKey);
    ::DeleteMenu(::GetMenu(Handle()), ID_MACRO_EXPORT, MF_BYCOMMAND);
    ::DrawMenuBar(Handle());

    // Run mode plays one macro and ends: it takes no part in the single-instance scheme and is
    // never shown.
    if (RunMode()) {
        hooks_.Load(start_.programFolder);
        ::SetTimer(Handle(), kRunModeTimer, 250, nullptr);
        return TRUE;
    }
    // A later start hands its file over to the running instance and ends.
    if (RunningInstance::OpenExisting()) {
        HandOffFile(document_.FileName());
        ::PostQuitMessage(0);
        return TRUE;
    }
    if (!start_.instance->Claim()) {
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
        return TRUE;
    }
    if (!start_.request.startHidden) {
        ::ShowWindow(Handle(), SW_SHOWNORMAL);
    }
    // What the window does not show comes once it shows: the tray icon is a call into the
    // shell's process, the hook libraries come from disk, the file type from the registry.
    tray_.Add(Handle(), IDI_TRAY_SHOWN);
    hooks_.Load(start_.programFolder);
    // Only the running instance makes the file type its own: a player started from a temporary
    // folder must never become what opens the user's macro files.
    RegisterMacroFileType(ProgramPath());
    ::SetTimer(Handle(), kHandOffTimer, 100, nullptr);
    ::SetTimer(Handle(), kBlinkTimer, 1000, nullptr);
    buttons_.Load();
    UpdateButtons();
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
    // The first skin of "skins.ini" drew the window so far; from here on the user's, read from
    // its pictures only when it is another.
    if (!skin_.Shows(settings_.skinName)) {
        skin_.ApplySkin(settings_.skinName);
    }
}

// The skin chosen is stored at once, so the next start shows it whatever way this one ends.
void CMainDlg::ChangeSkin() {
    CChangeSkinDlg dialog(skin_, settings_.skinName.empty() ? std::string(kFallbackSkinName)
                                                            : settings_.skinName);
    if (dialog.DoModal(Handle()) != IDOK || dialog.Chosen().empty()) {
        return;
    }
    const WaitCursor wait;
    skin_.ApplySkin(dialog.Chosen());
    settings_.skinName = dialog.Chosen();
    KeepWindowRectangle();
    WriteAllSettings(settingsBackend_, protector_, start_.programFolder, settings_);
}

void CMainDlg::ShowMacros(size_t first) {
    list_.ShowRows(first);
    UpdateButtons();
    // The title holds the file's name, which the ANSI code page may lack.
    ::SetWindowTextW(Handle(), WideFromUtf8(document_.Title()).c_str());
    ::SetDlgItemTextA(Handle(), IDC_STATUS, document_.StatusText().c_str());
}

// The row buttons follow the selection, whatever has the focus: a button that acts on a row
// is greyed only when no row is selected.
void CMainDlg::UpdateButtons() {
    const std::optional<size_t> selected = list_.Selected();
    buttons_.Update(selected ? std::optional(document_.Macros().Row(*selected).image)
                             : std::nullopt);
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

void CMainDlg::OnTrayNotify(UINT mouseMessage) {
    // A recording uses the whole desktop; clicks on the icon must not disturb it.
    if (recording_.Running()) {
        return;
    }
    if (mouseMessage == WM_LBUTTONDOWN) {
        Restore();
    } else if (mouseMessage == WM_RBUTTONDOWN) {
        if (const UINT chosen =
                tray_.ShowMenu(popupOwner_, arming_.Armed(), document_.AnyEnabled())) {
            ::PostMessageW(Handle(), WM_COMMAND, chosen, 0);
        }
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
            dispatch_.Run(static_cast<size_t>(id));
        }
        break;
    }
}

// The tray icon is there whether the window shows or not; run mode has none, so there the keys
// go unnamed.
void CMainDlg::TellKeysGivenUp(const std::vector<std::string>& keys) {
    if (!keys.empty()) {
        tray_.ShowMessage(HotKeysGivenUpText(keys));
    }
}

void CMainDlg::RunSelected() {
    const std::optional<size_t> row = macros_.SelectedMacro("Please select a macro to run");
    if (!row) {
        return;
    }
    ActivateHotKeysAndHide();
    dispatch_.Run(*row);
}

void CMainDlg::ShowRowMenu() {
    UpdateButtons();
    const UniqueMenu menu(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_ROW)));
    const HMENU popup = menu ? ::GetSubMenu(menu.get(), 0) : nullptr;
    if (popup == nullptr) {
        return;
    }
    ::DeleteMenu(popup, ID_MACRO_EXPORT, MF_BYCOMMAND);
    buttons_.GreyMenuItems(popup);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(popup, TPM_LEFTBUTTON | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, Handle(),
                     nullptr);
}

void CMainDlg::CloseMainWindow() {
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

void CMainDlg::DispatchMacro(size_t index) {
    dispatch_.Dispatch(index);
}

void CMainDlg::TestMenu(const CMacroMenu& menu) {
    dispatch_.TestMenu(menu);
}

bool CMainDlg::StartRecording(RecordingTarget& target, EventList& events, bool keyboard,
                              bool mouse) {
    return recording_.Start(target, events, keyboard, mouse);
}

std::string CMainDlg::MacroFileName() const {
    return document_.Untitled() ? std::string() : document_.FileName();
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
    dispatch_.Run(*row);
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

// One route per command of the menus, the buttons and the tray.
void CMainDlg::RouteCommands() {
    const auto help = [this](int context) { ShowHelpTopic(Handle(), start_.helpFolder, context); };
    commands_ = {
        {ID_FILE_NEW, [this] { files_.New(); }},
        {ID_FILE_OPEN, [this] { files_.OpenFromDialog(); }},
        {ID_FILE_SAVE, [this] { files_.Save(); }},
        {ID_FILE_SAVEAS, [this] { files_.SaveAs(); }},
        {ID_FILE_IMPORT, [this] { files_.Import(); }},
        {ID_FILE_PRINT, [this] { files_.Print(); }},
        {ID_FILE_EXIT, [this] { CloseMainWindow(); }},
        {ID_FILE_PREFERENCES, [this] { CPreferencesSheet(*this, services_).Show(Handle()); }},
        {IDC_ADD, [this] { macros_.Add(); }},
        {ID_MACRO_ADD, [this] { macros_.Add(); }},
        {IDC_EDIT, [this] { macros_.Edit(); }},
        {ID_MACRO_EDIT, [this] { macros_.Edit(); }},
        {IDC_DELETE, [this] { macros_.Delete(); }},
        {ID_MACRO_DELETE, [this] { macros_.Delete(); }},
        {IDC_DISABLE, [this] { macros_.EnableDisable(); }},
        {IDC_RUN, [this] { RunSelected(); }},
        {IDC_SCHEDULE, [this] { macros_.Schedule(); }},
        {ID_MACRO_COPY, [this] { macros_.Copy(); }},
        {ID_MACRO_SHORTCUT, [this] { macros_.CreateDesktopShortcut(); }},
        {ID_MACRO_EXPORT, [this] { macros_.Export(); }},
        {IDC_ACTIVATE_HIDE, [this] { ActivateHotKeysAndHide(); }},
        {ID_OPTIONS_AUTOSTART, [this] { ToggleAutoStart(); }},
        {ID_OPTIONS_SECURE, [this] { secureView_.Toggle(Handle()); }},
        {ID_OPTIONS_SKIN, [this] { ChangeSkin(); }},
        {ID_TRAY_RESTORE, [this] { Restore(); }},
        {ID_TRAY_ENABLEALL, [this] { EnableDisableAll(); }},
        {ID_TRAY_QUICKRECORD,
         [this] {
             Restore();
             macros_.Add();
         }},
        {ID_HELP_CONTENTS, [help] { help(kHelpContents); }},
        {ID_HELP_HOWTOUSE, [help] { help(kHelpHowToUse); }},
        {ID_HELP, [help] { help(kHelpHowToUse); }},
        {ID_HELP_WEBSITE, [this] { OpenWebSite(Handle()); }},
        {ID_HELP_LIVEUPDATE, [this] { LiveUpdate(); }},
        {ID_HELP_ABOUT, [this] { ShowAbout(); }},
        // Enter and Escape in the list must not end the program's only window.
        {IDOK, [] {}},
        {IDCANCEL, [] {}},
    };
}

bool CMainDlg::OnCommand(int id, int /*code*/) {
    const auto route = commands_.find(id);
    if (route == commands_.end()) {
        return false;
    }
    route->second();
    return true;
}

bool CMainDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case kHandOffTimer:
        OnHandOffTimer();
        return true;
    case kBlinkTimer:
        buttons_.Blink();
        return true;
    case CTriggerArming::kWindowTriggerTimer:
        if (const std::optional<size_t> row = arming_.OnWindowTick(document_.Macros())) {
            ::PostMessageW(Handle(), MSG_START_MACRO, *row, 0);
        }
        return true;
    case CTriggerArming::kHotKeyRetryTimer:
        TellKeysGivenUp(arming_.OnRetryTick());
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
    // A registered message has no constant to be a case of. A dialog gives its answer to a sent
    // message through DWLP_MSGRESULT; the procedure's own TRUE only says it is handled.
    if (holdsHotKeyMessage_ != 0 && message == holdsHotKeyMessage_) {
        const PlatformHotKey asked{static_cast<unsigned>(wParam), static_cast<unsigned>(lParam)};
        ::SetWindowLongPtrW(Handle(), DWLP_MSGRESULT, arming_.Holds(asked) ? 1 : 0);
        return true;
    }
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
        const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
        std::wstring name(length, L'\0');
        if (length > 0 && ::DragQueryFileW(drop, 0, name.data(), length + 1) > 0) {
            OpenMacroFile(Utf8FromWide(name));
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
    engine_.EndNow();
    // Saved while the window is still there to own a question or an error about the save; then
    // the window goes, and the rest of the end happens out of sight.
    SaveForTheEnd();
    ::ShowWindow(Handle(), SW_HIDE);
    hooks_.UnhookKeyboardHook();
    Clean();
    ::DestroyWindow(Handle());
    ::PostQuitMessage(0);
}

// Accepted preferences are stored at once, so that a crash after OK loses nothing, and the keys
// they name work at once.
void CMainDlg::ApplyPreferences(Settings after, HWND shownOver) {
    KeepWindowRectangle();
    after.windowLeft = settings_.windowLeft;
    after.windowTop = settings_.windowTop;
    after.windowRight = settings_.windowRight;
    after.windowBottom = settings_.windowBottom;
    after.lastFileName = settings_.lastFileName;
    settings_ = std::move(after);
    WriteAllSettings(settingsBackend_, protector_, start_.programFolder, settings_);
    arming_.HoldAlwaysOnKeys(settings_.macroStopHotKey, settings_.enableDisableHotKey);
    // The activation key is held only in hot-key mode; it is tried now, while the user can still
    // choose another.
    if (!arming_.KeyAvailable(settings_.activationHotKey)) {
        ProgramMessageBox(shownOver,
                          "The hot key " + settings_.activationHotKey +
                              " is used by another program, so it will not work until that "
                              "program lets it go.  You can choose another one in "
                              "File..Preferences..Program.",
                          MB_OK | MB_ICONEXCLAMATION);
    }
}

HotKeyScope CMainDlg::HotKeys() const {
    return {document_.Macros(), SecureHidden(), vocabulary_};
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
    arming_.ReleaseAlwaysOnKeys();
}

} // namespace tessaly
