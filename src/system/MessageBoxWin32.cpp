/*
 * Shows the program's message boxes in two families: ANSI texts go straight to MessageBoxA, while
 * UTF-8 texts are widened for MessageBoxW so that file names outside the ANSI code page survive.
 * Both error boxes build their text with ErrorText.
 */
#include "MessageBoxWin32.h"

#include "ProductText.h"
#include "WideTextWin32.h"

#include <string>

namespace tessaly {
namespace {

constexpr UINT kErrorStyle = MB_OK | MB_ICONERROR;

std::string ErrorText(std::string_view message, std::string_view detail) {
    std::string text(message);
    if (!detail.empty()) {
        text += " (" + std::string(detail) + ")";
    }
    return text;
}

int WideMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT style) {
    return ::MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
}

} // namespace

void ErrorBox(HWND owner, std::string_view message, std::string_view detail) {
    ::MessageBoxA(owner, ErrorText(message, detail).c_str(), "Error", kErrorStyle);
}

int ProgramMessageBox(HWND owner, std::string_view text, UINT style) {
    // The view may lack a terminating zero, so it is copied into a string first.
    return ::MessageBoxA(owner, std::string(text).c_str(), std::string(kProgramName).c_str(),
                         style);
}

void FileErrorBox(HWND owner, std::string_view message, std::string_view detail) {
    WideMessageBox(owner, ErrorText(message, detail), "Error", kErrorStyle);
}

int FileMessageBox(HWND owner, std::string_view text, UINT style) {
    return WideMessageBox(owner, text, kProgramName, style);
}

std::string SystemErrorText(DWORD code) {
    char text[512] = {};
    // Inserts are ignored because a system text may hold placeholders such as %1 and no arguments
    // are passed for them.
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, code, 0, text, sizeof text, nullptr);
    // "Access is denied." with its line end is 19 characters and is cut to 17. A failed lookup has
    // length 0, skips the loop and gives an empty string.
    while (length > 0 &&
           (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) {
        --length;
    }
    return std::string(text, length);
}

} // namespace tessaly
