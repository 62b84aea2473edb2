// What the Windows tests read from windows, dialogs and their controls (texts, states, places),
// and the clicks and presses they give them. The texts are asked for by message where a control
// may belong to another process, so the same helpers serve the in-process tests and the
// end-to-end ones.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace tessaly::test {

// A window's title. Another process's window is not asked: its title is read as the window
// system keeps it, so a busy program cannot hold the test up.
inline std::string WindowText(HWND window) {
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// A window's title as the wide functions read it: the ANSI form would show "?" for the characters
// the code page lacks.
inline std::wstring WideWindowText(HWND window) {
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

// The text of a control, asked by message: GetWindowText does not ask other processes' controls.
inline std::string ControlText(HWND control) {
    char text[512] = {};
    ::SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

inline std::wstring WideControlText(HWND control) {
    wchar_t text[512] = {};
    ::SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

// The text of a control of a dialog or message box.
inline std::string ItemText(HWND window, int id) {
    return ControlText(::GetDlgItem(window, id));
}

inline BOOL CALLBACK AppendStaticText(HWND child, LPARAM out) {
    char className[32] = {};
    ::GetClassNameA(child, className, sizeof className);
    char content[512] = {};
    if (std::string(className) == "Static" &&
        ::GetWindowTextA(child, content, sizeof content) > 0) {
        *reinterpret_cast<std::string*>(out) += content;
    }
    return TRUE;
}

// The static texts of a message box, which is the message (the icon's static has none).
inline std::string MessageBoxText(HWND box) {
    std::string text;
    ::EnumChildWindows(box, AppendStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

// What a control shows: whether it takes input, whether it is checked, its font's weight.
inline bool Enabled(HWND window, int id) {
    return ::IsWindowEnabled(::GetDlgItem(window, id)) != FALSE;
}

inline bool Checked(HWND window, int id) {
    return ::IsDlgButtonChecked(window, id) == BST_CHECKED;
}

inline LONG FontWeight(HWND control) {
    LOGFONTA font = {};
    const auto shown = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    ::GetObjectA(shown, sizeof font, &font);
    return font.lfWeight;
}

// Where a window is on the screen.
inline RECT ScreenRect(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

inline POINT TopLeftOf(HWND window) {
    const RECT bounds = ScreenRect(window);
    return {bounds.left, bounds.top};
}

inline POINT CentreOf(HWND window) {
    const RECT bounds = ScreenRect(window);
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// A click on a button as the user gives it: the button takes the focus, a check box or radio
// button changes its state, and the dialog has handled the click when the call returns.
inline void Click(HWND window, int id) {
    ::SendDlgItemMessageW(window, id, BM_CLICK, 0, 0);
}

// Presses a button after the current step returns: a box the press opens runs its own loop
// then, not inside the caller (a modal script's timer, say).
inline void Press(HWND window, int id) {
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
}

// The page a property sheet or wizard shows.
inline HWND CurrentPage(HWND sheet) {
    return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// One of the sheet's own buttons (PSBTN_NEXT...), pressed after the current step returns, so a box
// the press opens runs its loop outside the caller.
inline void PressSheet(HWND sheet, WPARAM button) {
    ::PostMessageW(sheet, PSM_PRESSBUTTON, button, 0);
}

} // namespace tessaly::test
