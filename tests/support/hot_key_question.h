// Whether a running Tessaly holds a hot key, asked of its main windows with the program's own
// question: nothing is registered, so asking can never take the key from a program that is
// arming it.
#pragma once

#include "triggers/HotKeys.h"

#include <windows.h>

#include <cstring>
#include <string_view>

namespace tessaly::test {

// A main window is a dialog titled "<file stem> - Tessaly".
inline bool IsProgramMainWindow(HWND window) {
    char className[16] = {};
    char title[512] = {};
    ::GetClassNameA(window, className, sizeof className);
    ::GetWindowTextA(window, title, sizeof title);
    return std::strcmp(className, "#32770") == 0 && std::string_view(title).ends_with(" - Tessaly");
}

struct HotKeyQuestion {
    UINT message;
    UINT modifiers;
    UINT key;
    bool held = false;
};

// Named, not a lambda: the 32-bit build needs the callback's stdcall convention.
inline BOOL CALLBACK AskMainWindow(HWND window, LPARAM data) {
    auto& question = *reinterpret_cast<HotKeyQuestion*>(data);
    DWORD_PTR answer = 0;
    if (IsProgramMainWindow(window) &&
        ::SendMessageTimeoutA(window, question.message, question.modifiers, question.key,
                              SMTO_ABORTIFHUNG, 5000, &answer) != 0 &&
        answer == 1) {
        question.held = true;
    }
    return !question.held;
}

// Whether a running Tessaly holds `modifiers` (MOD_CONTROL...) + `key` now.
inline bool ProgramHoldsHotKey(UINT key, UINT modifiers = MOD_CONTROL) {
    HotKeyQuestion question{::RegisterWindowMessageA(kHoldsHotKeyMessageName), modifiers, key};
    ::EnumWindows(AskMainWindow, reinterpret_cast<LPARAM>(&question));
    return question.held;
}

} // namespace tessaly::test
