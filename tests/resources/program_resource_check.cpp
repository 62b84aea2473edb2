// Loads the program's resources back from this module and exits 0 only when every one is there
// and usable: the dialogs are created (so their controls' classes exist), the menus hold their
// commands, and every icon, bitmap, cursor and string loads.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "resource_check_support.h"
#include "resources/resource.h"

namespace tessaly {
namespace {

using resource_check::Check;
using resource_check::Module;
using resource_check::QuietDialogProc;

bool HasCommand(HMENU menu, UINT command) {
    return ::GetMenuState(menu, command, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

void CheckDialogs() {
    // The editor's text box and the Colors page's sample are rich edits, whose class their
    // library registers.
    const HMODULE richEdit = ::LoadLibraryA("riched20.dll");
    Check(richEdit != nullptr, "rich edit library", IDD_EDIT_MACRO);
    const HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          Module(), nullptr);
    for (int id : {IDD_ABOUTBOX,
                   IDD_MAIN,
                   IDD_SHOW_ONCE,
                   IDD_SAMPLE_MACROS,
                   IDD_NEW_HOTKEY,
                   IDD_PASSWORD,
                   IDD_SCHEDULE,
                   IDD_SCHEDULE_TRIGGER,
                   IDD_PROGRESS,
                   IDD_PAUSE_WINDOW,
                   IDD_ENTER_DATA,
                   IDD_REPEAT,
                   IDD_INPUT,
                   IDD_CREATE_MACRO_PAGE,
                   IDD_TRIGGER_PAGE,
                   IDD_HOTKEY_PAGE,
                   IDD_ALPHA_MACRO_PAGE,
                   IDD_WAIT_WINDOW_PAGE,
                   IDD_CMDLIST_PAGE,
                   IDD_PROGRAM_ENTRY,
                   IDD_ACTIVATE_PAGE,
                   IDD_CREATE_MENU_PAGE,
                   IDD_MACRO_PAGE,
                   IDD_DESC_PAGE,
                   IDD_EDIT_MACRO,
                   IDD_TIME_DELAY,
                   IDD_SOUND,
                   IDD_DATETIME,
                   IDD_ACTIVATE_WINDOW,
                   IDD_INCLUDE,
                   IDD_PAUSE,
                   IDD_CALL_DLL,
                   IDD_PICK_MACRO,
                   IDD_REBOOT,
                   IDD_FILE_OP,
                   IDD_EMAIL_EVENT,
                   IDD_MOUSE_CLICK,
                   IDD_PREFS_MACRO_TYPE,
                   IDD_PREFS_RECORDING,
                   IDD_PREFS_PROGRAM,
                   IDD_PREFS_COLORS,
                   IDD_CHANGE_SKIN,
                   IDD_CHECK_EMAIL}) {
        // The wizard's and the Preferences' pages are child windows: they need a parent to be
        // created in.
        HWND dialog =
            ::CreateDialogParamA(Module(), MAKEINTRESOURCEA(id), parent, QuietDialogProc, 0);
        Check(dialog != nullptr, "dialog", id);
        if (dialog) {
            ::DestroyWindow(dialog);
        }
    }
    ::DestroyWindow(parent);
    if (richEdit != nullptr) {
        ::FreeLibrary(richEdit);
    }
}

// The main window: created hidden, with its menu, its banner picture, the report-style list
// that always shows its selection, the seven buttons and the status line.
void CheckMainWindow() {
    HWND main =
        ::CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_MAIN), nullptr, QuietDialogProc, 0);
    if (!main) {
        return;
    }
    Check(!::IsWindowVisible(main), "main window hidden at creation", IDD_MAIN);
    Check(::GetMenu(main) != nullptr, "main window menu", IDR_MENU_MAIN);
    HWND banner = ::GetDlgItem(main, IDC_BANNER);
    Check(banner && ::SendMessageA(banner, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0, "banner picture",
          IDC_BANNER);
    HWND list = ::GetDlgItem(main, IDC_MACRO_LIST);
    char className[64] = {};
    if (list) {
        ::GetClassNameA(list, className, 64);
    }
    const LONG_PTR style = list ? ::GetWindowLongPtrA(list, GWL_STYLE) : 0;
    Check(std::strcmp(className, WC_LISTVIEWA) == 0 && (style & LVS_TYPEMASK) == LVS_REPORT &&
              (style & LVS_SHOWSELALWAYS),
          "report list", IDC_MACRO_LIST);
    for (int id : {IDC_ADD, IDC_EDIT, IDC_DELETE, IDC_DISABLE, IDC_RUN, IDC_SCHEDULE,
                   IDC_ACTIVATE_HIDE, IDC_STATUS}) {
        Check(::GetDlgItem(main, id) != nullptr, "main window control", id);
    }
    ::DestroyWindow(main);
}

void CheckMenus() {
    const struct {
        int menu;
        std::initializer_list<UINT> commands;
    } menus[] = {
        {IDR_MENU_MAIN,
         {ID_FILE_NEW,        ID_FILE_OPEN,    ID_FILE_SAVE,        ID_FILE_SAVEAS,
          ID_FILE_PRINT,      ID_FILE_IMPORT,  ID_FILE_PREFERENCES, ID_FILE_EXIT,
          ID_MACRO_ADD,       ID_MACRO_EDIT,   ID_MACRO_DELETE,     IDC_RUN,
          ID_MACRO_SHORTCUT,  ID_MACRO_COPY,   ID_MACRO_EXPORT,     ID_OPTIONS_AUTOSTART,
          ID_OPTIONS_SECURE,  ID_OPTIONS_SKIN, ID_HELP_CONTENTS,    ID_HELP_HOWTOUSE,
          ID_HELP_LIVEUPDATE, ID_HELP_WEBSITE, ID_HELP_ABOUT}},
        {IDR_MENU_ROW,
         {IDC_RUN, ID_MACRO_SHORTCUT, ID_MACRO_ADD, ID_MACRO_EDIT, ID_MACRO_DELETE, IDC_DISABLE,
          IDC_ACTIVATE_HIDE, ID_MACRO_COPY, ID_MACRO_EXPORT, ID_HELP_HOWTOUSE, ID_HELP_LIVEUPDATE,
          ID_HELP_WEBSITE, ID_FILE_EXIT}},
        {IDR_MENU_TRAY,
         {ID_TRAY_RESTORE, ID_TRAY_QUICKRECORD, ID_TRAY_ENABLEALL, ID_HELP_HOWTOUSE,
          ID_HELP_WEBSITE, ID_FILE_EXIT}},
        {IDR_MENU_MACRO, {ID_MENU_TITLE}},
    };
    for (const auto& entry : menus) {
        HMENU menu = ::LoadMenuA(Module(), MAKEINTRESOURCEA(entry.menu));
        Check(menu != nullptr, "menu", entry.menu);
        if (!menu) {
            continue;
        }
        for (UINT command : entry.commands) {
            Check(HasCommand(menu, command), "menu command", static_cast<int>(command));
        }
        ::DestroyMenu(menu);
    }
    Check(::LoadAcceleratorsA(Module(), MAKEINTRESOURCEA(IDR_MENU_MAIN)) != nullptr, "accelerators",
          IDR_MENU_MAIN);
}

void CheckImages() {
    for (int id : {IDI_TESSALY, IDI_MACRO_ENABLED, IDI_MACRO_DISABLED, IDI_SECURE_ENABLED,
                   IDI_SECURE_DISABLED, IDI_TRAY_ALL_DISABLED}) {
        for (int size : {16, 32}) {
            HANDLE icon = ::LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0);
            Check(icon != nullptr, "icon", id);
            if (icon) {
                ::DestroyIcon(static_cast<HICON>(icon));
            }
        }
    }
    for (int id : {IDB_KEYBOARD, IDB_ABOUT, IDB_BANNER, IDB_TRAY_AREA, IDB_ADD, IDB_EDIT,
                   IDB_DELETE, IDB_DISABLE, IDB_ENABLE, IDB_SCHEDULE, IDB_RUN, IDB_ACTIVATE_HIDE,
                   IDB_ADD_BLINK, IDB_EDIT_INACTIVE, IDB_DELETE_INACTIVE, IDB_DISABLE_INACTIVE,
                   IDB_RUN_INACTIVE, IDB_SCHEDULE_INACTIVE}) {
        HBITMAP bitmap = ::LoadBitmapA(Module(), MAKEINTRESOURCEA(id));
        Check(bitmap != nullptr, "bitmap", id);
        if (bitmap) {
            ::DeleteObject(bitmap);
        }
    }
    Check(::LoadCursorA(Module(), MAKEINTRESOURCEA(IDC_CURSOR_HAND)) != nullptr, "cursor",
          IDC_CURSOR_HAND);
}

void CheckStringsAndVersion() {
    char text[64] = {};
    ::LoadStringA(Module(), IDS_ABOUTBOX, text, sizeof text);
    Check(std::strcmp(text, "&About Tessaly") == 0, "string", IDS_ABOUTBOX);
    Check(::FindResourceA(Module(), MAKEINTRESOURCEA(VS_VERSION_INFO), RT_VERSION) != nullptr,
          "version", VS_VERSION_INFO);
    Check(::FindResourceA(Module(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST) != nullptr,
          "manifest", 1);
}

} // namespace
} // namespace tessaly

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_HOTKEY_CLASS | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
    tessaly::CheckDialogs();
    tessaly::CheckMainWindow();
    tessaly::CheckMenus();
    tessaly::CheckImages();
    tessaly::CheckStringsAndVersion();
    tessaly::resource_check::CheckCommonControls6();
    return tessaly::resource_check::Report("resource");
}
