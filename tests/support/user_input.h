// Keys and clicks as the keyboard and the mouse give them, for the Windows tests that drive a
// program through its input.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace tessaly::test {

// One key going down or up, with the scan code a keyboard gives it.
inline INPUT KeyInput(WORD key, bool release, ULONG_PTR extraInfo = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    input.ki.dwExtraInfo = extraInfo;
    return input;
}

inline void SendInputs(std::initializer_list<INPUT> inputs) {
    ::SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.begin()),
                sizeof(INPUT));
}

// One key pressed and released.
inline void PressKey(WORD key) {
    SendInputs({KeyInput(key, false), KeyInput(key, true)});
}

// A key pressed and released while Ctrl is held down: how the tests press a hot key.
inline void PressWithControl(WORD key) {
    SendInputs({KeyInput(VK_CONTROL, false), KeyInput(key, false), KeyInput(key, true),
                KeyInput(VK_CONTROL, true)});
}

// A click of the left or right mouse button at a point of the screen. Each button carries the
// point itself: under Wine another program's late pointer event can move the cursor back to where
// it was between two inputs, and a button sent after a separate move would land there (on the
// target, say, instead of the tray icon).
inline void ClickAt(POINT point, bool right = false) {
    INPUT inputs[2]{};
    const DWORD buttons[] = {
        static_cast<DWORD>(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
        static_cast<DWORD>(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)};
    for (int index = 0; index < 2; ++index) {
        inputs[index].type = INPUT_MOUSE;
        inputs[index].mi.dx = ::MulDiv(point.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        inputs[index].mi.dy = ::MulDiv(point.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        inputs[index].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons[index];
    }
    ::SendInput(2, inputs, sizeof(INPUT));
}

} // namespace tessaly::test
