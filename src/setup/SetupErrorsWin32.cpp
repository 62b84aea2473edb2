/*
 * Turns Windows error codes and COM results into one-line UTF-8 texts for messages.
 */
#include "setup/SetupErrorsWin32.h"

#include "system/WideTextWin32.h"

#include <cstdio>

namespace tessaly::setup {

std::string WindowsErrorText(DWORD code) {
    wchar_t text[512] = {};
    // No arguments are passed, so placeholders such as %1 must be left alone.
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, code, 0, text, 512, nullptr);
    // "Access is denied.\r\n" shrinks from 19 characters to 17.
    while (length > 0 &&
           (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ')) {
        --length;
    }
    // Also covers a failed lookup, which returns 0.
    if (length == 0) {
        char figures[32] = {};
        std::snprintf(figures, sizeof figures, "Error %lu", static_cast<unsigned long>(code));
        return figures;
    }
    return Utf8FromWide(std::wstring_view(text, length));
}

std::string ResultText(HRESULT result) {
    return WindowsErrorText(static_cast<DWORD>(result));
}

} // namespace tessaly::setup
