// tessaly_bench_dialog.exe: the least a dialog program does to show its window, the baseline of
// the start-up benchmark: a dialog template in memory, CreateDialogIndirect, ShowWindow and a
// message loop until the dialog is closed.
#include "MinimalDialog.h"

#include <windows.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

void AppendText(std::vector<WORD>& words, std::string_view text) {
    words.insert(words.end(), text.begin(), text.end());
    words.push_back(0);
}

// A template without controls: the header, no menu, the standard dialog class, the title and
// the font DS_SETFONT asks for, as a resource compiler would lay them out. A vector's storage is
// aligned as the template must be.
std::vector<WORD> DialogTemplate() {
    DLGTEMPLATE header{};
    header.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    header.cx = 200;
    header.cy = 100;
    std::vector<WORD> words(sizeof header / sizeof(WORD));
    std::memcpy(words.data(), &header, sizeof header);
    words.push_back(0);
    words.push_back(0);
    AppendText(words, kMinimalDialogTitle);
    words.push_back(8);
    AppendText(words, "MS Shell Dlg");
    return words;
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
        ::DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace
} // namespace tessaly

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    const std::vector<WORD> dialogTemplate = tessaly::DialogTemplate();
    HWND dialog = ::CreateDialogIndirectA(
        instance, reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), nullptr,
        &tessaly::DialogProcedure);
    if (dialog == nullptr) {
        return 1;
    }
    ::ShowWindow(dialog, show);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageA(dialog, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}
