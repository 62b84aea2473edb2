#include "MessageBoxWin32.h"

#include "ProductText.h"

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

std::string SystemErrorText(DWORD code) {
    char text[512] = {};
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 &&
           (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) {
        --length;
    }
    return std::string(text, length);
}

} // namespace tessaly
