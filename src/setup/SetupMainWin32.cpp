// setup.exe's entry point, for now only a frame to see the installer window in: it enters the COM
// apartment and shows the window from its template; Cancel closes it. The installer's and the
// uninstaller's windows take its place.
#include "setup/ComWin32.h"
#include "setup/SetupResource.h"

#include <windows.h>

#include <commctrl.h>

namespace {

INT_PTR CALLBACK FrameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const tessaly::setup::ComApartment apartment;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETUP), nullptr, FrameDialogProc, 0);
    return 0;
}
