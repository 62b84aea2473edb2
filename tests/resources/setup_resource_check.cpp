// Loads setup's resources back from this module and exits 0 only when every one is there and
// usable: each dialog is created with its controls, captions and button texts, and the icon, the
// bitmap, the string and the manifest load.
#include "resource_check_support.h"
#include "setup/SetupResource.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

using tessaly::resource_check::Check;
using tessaly::resource_check::Module;
using tessaly::resource_check::QuietDialogProc;

std::string TextOf(HWND window) {
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

struct ControlText {
    int id;
    const char* text; // null: any text
};

void CheckDialog(int id, const char* caption, std::initializer_list<ControlText> controls) {
    HWND dialog = ::CreateDialogParamA(Module(), MAKEINTRESOURCEA(id), nullptr, QuietDialogProc, 0);
    if (!dialog) {
        std::printf("dialog %d not created, error %lu\n", id, ::GetLastError());
    }
    Check(dialog != nullptr, "dialog", id);
    if (!dialog) {
        return;
    }
    Check(TextOf(dialog) == caption, "dialog caption", id);
    for (const ControlText& control : controls) {
        HWND item = ::GetDlgItem(dialog, control.id);
        Check(item != nullptr, "control", control.id);
        if (item && control.text) {
            Check(TextOf(item) == control.text, "control text", control.id);
        }
    }
    ::DestroyWindow(dialog);
}

void CheckDialogs() {
    CheckDialog(IDD_SETUP, "Setup",
                {{IDC_PROGRAM_TITLE, nullptr},
                 {IDC_TARGET_DIR, nullptr},
                 {IDC_BROWSE, "&Browse"},
                 {IDC_GROUPS, nullptr},
                 {IDC_COPY_FROM, nullptr},
                 {IDC_COPY_TO, nullptr},
                 {IDC_SETUP_PROGRESS, nullptr},
                 {IDC_NOTE, "Note: It is strongly recommended that you exit all Windows programs "
                            "before clicking the Install button."},
                 {IDOK, "&Install"},
                 {IDCANCEL, "Cancel"},
                 {IDC_ABOUT, "&About"}});
    CheckDialog(IDD_SETUP_ABOUT, "About Setup", {{IDOK, "OK"}});
    CheckDialog(IDD_LICENSE, "License",
                {{IDC_LICENSE_TEXT, nullptr}, {IDOK, "&Accept"}, {IDCANCEL, "&No Thanks"}});
    CheckDialog(IDD_UNINSTALL, "Uninstaller",
                {{IDC_UNINSTALL_TEXT, ""},
                 {IDC_UNINSTALL_STATUS, ""},
                 {IDC_SETUP_PROGRESS, nullptr},
                 {IDOK, "OK"}});

    // The licence text is read, not edited, and runs over many lines.
    HWND license =
        ::CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_LICENSE), nullptr, QuietDialogProc, 0);
    if (license) {
        const LONG_PTR style =
            ::GetWindowLongPtrA(::GetDlgItem(license, IDC_LICENSE_TEXT), GWL_STYLE);
        Check((style & ES_MULTILINE) && (style & ES_READONLY), "read-only multi-line text",
              IDC_LICENSE_TEXT);
        ::DestroyWindow(license);
    }
    // The installer's progress bar and its default button.
    HWND setup =
        ::CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_SETUP), nullptr, QuietDialogProc, 0);
    if (setup) {
        char className[64] = {};
        ::GetClassNameA(::GetDlgItem(setup, IDC_SETUP_PROGRESS), className, sizeof className);
        Check(std::strcmp(className, PROGRESS_CLASSA) == 0, "progress bar", IDC_SETUP_PROGRESS);
        const LONG_PTR style = ::GetWindowLongPtrA(::GetDlgItem(setup, IDOK), GWL_STYLE);
        Check((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON, "default Install button", IDOK);
        ::DestroyWindow(setup);
    }
}

void CheckPicturesAndText() {
    for (int size : {16, 32}) {
        HANDLE icon =
            ::LoadImageA(Module(), MAKEINTRESOURCEA(IDI_SETUP), IMAGE_ICON, size, size, 0);
        Check(icon != nullptr, "icon", IDI_SETUP);
        if (icon) {
            ::DestroyIcon(static_cast<HICON>(icon));
        }
    }
    HBITMAP bitmap = ::LoadBitmapA(Module(), MAKEINTRESOURCEA(IDB_INSTALL));
    Check(bitmap != nullptr, "bitmap", IDB_INSTALL);
    if (bitmap) {
        ::DeleteObject(bitmap);
    }
    char text[64] = {};
    ::LoadStringA(Module(), IDS_ABOUT_SETUP, text, sizeof text);
    Check(std::strcmp(text, "&About Setup...") == 0, "string", IDS_ABOUT_SETUP);
}

// The manifest asks for administrator rights and took effect for Common Controls 6.
void CheckManifest() {
    HRSRC found = ::FindResourceA(Module(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    Check(found != nullptr, "manifest", 1);
    if (found) {
        const char* data =
            static_cast<const char*>(::LockResource(::LoadResource(Module(), found)));
        const std::string manifest(data, ::SizeofResource(Module(), found));
        Check(manifest.find("level=\"requireAdministrator\"") != std::string::npos,
              "administrator rights in the manifest", 1);
    }
    tessaly::resource_check::CheckCommonControls6();
}

} // namespace

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    CheckDialogs();
    CheckPicturesAndText();
    CheckManifest();
    return tessaly::resource_check::Report("setup resource");
}
