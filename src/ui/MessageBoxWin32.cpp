/*
 * Shows modal ANSI message boxes over an owner window, copying each view into a string first
 * because MessageBoxA needs terminated text, which a string_view does not promise.
 */
#include "MessageBoxWin32.h"

#include "../mainwnd/MainWindowText.h"

#include <string>

namespace tessaly {

void ErrorBox(HWND owner, std::string_view message, std::string_view detail) {
    std::string text(message);
    if (!detail.empty()) {
        text += " (" + std::string(detail) + ")";
    }
    ::MessageBoxA(owner, text.c_str(), "Error", MB_OK | MB_ICONERROR);
}

int ProgramMessageBox(HWND owner, std::string_view text, UINT style) {
    return ::MessageBoxA(owner, std::string(text).c_str(), std::string(kProgramName).c_str(),
                         style);
}

} // namespace tessaly
