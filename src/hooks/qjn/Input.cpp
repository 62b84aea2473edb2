/*
 * Builds the keyboard and mouse records of playback and hands them to Windows. KeyEventInput
 * chooses between a typed character and a real key, MouseInput scales a screen position to the
 * virtual desk, and ClickInputs lists button changes without a move. The builders send nothing and
 * leave the marker unset; SendMarked stamps it on each record just before sending.
 */
#include "Input.h"

#include "language/EventRecord.h"

namespace tessaly::qjn {

namespace {

// Several of these share a scan code with a keypad key, as the left arrow does with keypad 4, and
// only the extended flag tells them apart. Enter is missing because both Enter keys have the same
// virtual key, so the keypad one depends on the hint.
bool IsExtendedOnlyKey(UINT virtualKey) {
    switch (virtualKey) {
    case VK_CANCEL: // Break
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_SNAPSHOT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_RCONTROL:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

constexpr int32_t kExtendedBit = 1 << 24;

// The normalised absolute coordinate: 0 is the first pixel, 65535 the last.
LONG Normalise(int position, int origin, int extent) {
    // An extent of 1 would divide by zero below.
    if (extent <= 1) {
        return 0;
    }
    const long long offset = static_cast<long long>(position) - origin;
    // Adding half the divisor rounds to the nearest step. With origin -1920 and extent 3840,
    // position 0 has offset 1920 and gives 32776.
    return static_cast<LONG>((offset * 65535 + (extent - 1) / 2) / (extent - 1));
}

DWORD ButtonFlags(uint32_t message) {
    switch (message) {
    case WM_LBUTTONDOWN:
        return MOUSEEVENTF_LEFTDOWN;
    case WM_LBUTTONUP:
        return MOUSEEVENTF_LEFTUP;
    case WM_RBUTTONDOWN:
        return MOUSEEVENTF_RIGHTDOWN;
    case WM_RBUTTONUP:
        return MOUSEEVENTF_RIGHTUP;
    case WM_MBUTTONDOWN:
        return MOUSEEVENTF_MIDDLEDOWN;
    case WM_MBUTTONUP:
        return MOUSEEVENTF_MIDDLEUP;
    default:
        return 0;
    }
}

INPUT ButtonInput(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

} // namespace

VirtualDesk VirtualDesk::Current() {
    return {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
            ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

WORD ScanCodeOf(UINT virtualKey) {
    return static_cast<WORD>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
}

INPUT KeyInput(UINT virtualKey, WORD scanCode, bool release, int32_t extendedHint) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.wScan = scanCode;
    if ((extendedHint & kExtendedBit) != 0 || IsExtendedOnlyKey(virtualKey)) {
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    if (release) {
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
    }
    return input;
}

int32_t ExtendedHint(int32_t paramL, int32_t paramH) {
    // A paramL of 0x4B25 has a scan code, so paramH counts; 0x0025 has none and gives 0.
    return (paramL & 0xFF00) != 0 ? paramH : 0;
}

static_assert(kPacketKey == VK_PACKET);

INPUT CharacterInput(wchar_t character, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    // For Unicode input the character travels in the scan code field, and the virtual key must
    // stay 0, as the initialiser leaves it.
    input.ki.wScan = static_cast<WORD>(character);
    input.ki.dwFlags = KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0);
    return input;
}

INPUT KeyEventInput(int32_t paramL, int32_t paramH, WORD scanCode, bool release) {
    if (paramL == kPacketKey) {
        return CharacterInput(static_cast<wchar_t>(paramH), release);
    }
    // The mask drops the scan code that a recorded event keeps above the low byte.
    return KeyInput(paramL & 0xFF, scanCode, release, ExtendedHint(paramL, paramH));
}

INPUT MouseInput(const VirtualDesk& desk, int x, int y, uint32_t message) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalise(x, desk.left, desk.width);
    input.mi.dy = Normalise(y, desk.top, desk.height);
    // Without the virtual desk flag Windows would stretch the coordinates over the primary monitor
    // alone.
    input.mi.dwFlags =
        MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | ButtonFlags(message);
    return input;
}

std::vector<INPUT> ClickInputs(int clickCode) {
    const INPUT leftDown = ButtonInput(MOUSEEVENTF_LEFTDOWN);
    const INPUT leftUp = ButtonInput(MOUSEEVENTF_LEFTUP);
    switch (clickCode) {
    case 1:
        return {leftDown, leftUp, leftDown, leftUp};
    case 2:
        return {leftDown, leftUp};
    case 3:
        return {ButtonInput(MOUSEEVENTF_RIGHTDOWN), ButtonInput(MOUSEEVENTF_RIGHTUP)};
    default:
        return {};
    }
}

void SendMarked(std::vector<INPUT> inputs) {
    for (INPUT& input : inputs) {
        if (input.type == INPUT_KEYBOARD) {
            input.ki.dwExtraInfo = kTessalyInputMarker;
        } else {
            input.mi.dwExtraInfo = kTessalyInputMarker;
        }
    }
    // One call for the whole list keeps other input from slipping in between a press and its
    // release.
    if (!inputs.empty()) {
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
}

} // namespace tessaly::qjn
