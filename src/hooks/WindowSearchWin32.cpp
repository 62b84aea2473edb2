#include "WindowSearchWin32.h"

namespace tessaly {

namespace {

struct WindowSearch {
    std::string_view part;
    HWND found = nullptr;
};

// A hidden window would take the search without anything showing, and a window of the
// development environment names the files it edits in its title, so neither is the target.
BOOL CALLBACK MatchTitlePart(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    if (!::IsWindowVisible(window)) {
        return TRUE;
    }
    char title[512] = {};
    ::GetWindowTextA(window, title, sizeof title);
    const std::string_view text(title);
    if (text.find(search->part) == std::string_view::npos ||
        text.find("Microsoft Developer Studio") != std::string_view::npos) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

} // namespace

HWND FindWindowByTitlePart(std::string_view part) {
    if (part.empty()) {
        return nullptr;
    }
    WindowSearch search{part};
    ::EnumWindows(&MatchTitlePart, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ActivateWindowByTitlePart(std::string_view part) {
    HWND window = FindWindowByTitlePart(part);
    if (window == nullptr) {
        return nullptr;
    }
    // A minimised window brought to the front stays a button on the task bar.
    if (::IsIconic(window)) {
        ::ShowWindow(window, SW_RESTORE);
    }
    ::SetForegroundWindow(window);
    return window;
}

} // namespace tessaly
