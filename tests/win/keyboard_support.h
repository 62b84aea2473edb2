// Keys as the keyboard types them, for the Windows tests that drive a program through its input.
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

} // namespace tessaly::test
