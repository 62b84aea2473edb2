#include "ShortPathWin32.h"

#include "WideTextWin32.h"

#include <windows.h>

#include <vector>

namespace tessaly {

std::string ShortPathOfAnsi(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    // The wide function, since the ANSI one is limited to MAX_PATH.
    const std::wstring wide = WideFromAnsi(path);
    const DWORD needed = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (needed == 0) {
        return {};
    }
    std::vector<wchar_t> buffer(needed);
    const DWORD length = ::GetShortPathNameW(wide.c_str(), buffer.data(), needed);
    if (length == 0 || length >= needed) {
        return {};
    }
    const std::wstring_view shortForm(buffer.data(), length);
    // A short form the code page cannot spell would name another file.
    std::string ansi = AnsiFromWide(shortForm);
    return WideFromAnsi(ansi) == shortForm ? ansi : std::string();
}

} // namespace tessaly
