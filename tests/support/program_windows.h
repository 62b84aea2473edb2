// The windows of the programs that an end-to-end test started, found from outside their process:
// their dialogs, message boxes and popup menus by process and caption, the main window by its
// title, and whether their thread still answers.
#pragma once

#include "bounded_waits.h"
#include "dialog_controls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tessaly::e2e {

// The text of a message box: Windows' own number for it, not one of the program's.
constexpr int kMessageBoxText = 0xFFFF;

constexpr char kMainWindowSuffix[] = " - Tessaly";
constexpr char kDialogClass[] = "#32770";

inline std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

struct DialogSearch {
    DWORD processId;
    std::vector<HWND> found;
    const char* className = kDialogClass;
};

// Named, not a lambda: the 32-bit build needs the callback's stdcall convention.
inline BOOL CALLBACK CollectDialogOf(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<DialogSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && ClassOf(window) == search.className) {
        search.found.push_back(window);
    }
    return TRUE;
}

inline std::vector<HWND> DialogsOf(DWORD processId) {
    DialogSearch search{processId, {}};
    ::EnumWindows(CollectDialogOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The popup menu the process shows, if any.
inline HWND PopupMenuOf(DWORD processId) {
    DialogSearch search{processId, {}, "#32768"};
    ::EnumWindows(CollectDialogOf, reinterpret_cast<LPARAM>(&search));
    const auto shown = std::ranges::find_if(
        search.found, [](HWND window) { return ::IsWindowVisible(window) != FALSE; });
    return shown == search.found.end() ? nullptr : *shown;
}

inline HWND DialogTitled(DWORD processId, const std::string& title) {
    for (const HWND window : DialogsOf(processId)) {
        if (test::WindowText(window) == title) {
            return window;
        }
    }
    return nullptr;
}

// The main window's title is "<file stem> - Tessaly"; message boxes are dialogs too.
inline HWND MainWindowOf(DWORD processId) {
    for (const HWND window : DialogsOf(processId)) {
        if (test::WindowText(window).ends_with(kMainWindowSuffix)) {
            return window;
        }
    }
    return nullptr;
}

// A top-level window of that title, whichever process shows it.
inline HWND WindowTitled(const std::string& title) {
    return ::FindWindowA(nullptr, title.c_str());
}

// The program's dialog captioned `caption` (a wizard carries its page's caption), shown and
// taking input.
inline HWND WaitForDialog(DWORD processId, const char* caption) {
    HWND dialog = nullptr;
    const bool shown = test::WaitUntil([&] {
        dialog = DialogTitled(processId, caption);
        return dialog != nullptr && ::IsWindowVisible(dialog) && ::IsWindowEnabled(dialog);
    });
    EXPECT_TRUE(shown) << "the program does not show \"" << caption << "\"";
    return shown ? dialog : nullptr;
}

// Whether the window's thread still handles messages: a round trip through its queue.
inline bool Answers(HWND window) {
    DWORD_PTR ignored = 0;
    return ::IsWindow(window) &&
           ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
}

} // namespace tessaly::e2e
