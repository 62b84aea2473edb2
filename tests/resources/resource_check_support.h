// What the programs' resource checks share: each loads its own module's resources back and
// tallies what is missing or broken.
#pragma once

#include <windows.h>

#include <cstdio>

namespace tessaly::resource_check {

inline int& Failures() {
    static int failures = 0;
    return failures;
}

inline void Check(bool ok, const char* what, int id) {
    if (ok) {
        return;
    }
    std::printf("missing or broken: %s %d\n", what, id);
    ++Failures();
}

// Dialogs are created to see their controls, never shown or answered.
inline INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

inline HINSTANCE Module() {
    return ::GetModuleHandleA(nullptr);
}

// The check's exit status, with a line saying how it went: 0 when nothing failed.
// The manifest took effect only when the process's activation context sends comctl32.dll to
// the version 6 assembly.
inline void CheckCommonControls6() {
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof data;
    Check(::FindActCtxSectionStringA(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                     "comctl32.dll", &data) != FALSE,
          "common controls 6 from the manifest", 1);
}

inline int Report(const char* what) {
    if (Failures() != 0) {
        std::printf("%d %s checks failed\n", Failures(), what);
        return 1;
    }
    std::printf("all %ss load\n", what);
    return 0;
}

} // namespace tessaly::resource_check
