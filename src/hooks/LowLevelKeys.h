// Keys as the low-level keyboard hook sees them, for both libraries.
#pragma once

#include <windows.h>

namespace tessaly {

// The low-level hook names the left and right modifier keys apart; recording and key reports
// use the one key the macro language and the typed-sequence matcher know.
inline UINT PlainModifier(UINT virtualKey) {
    switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return virtualKey;
    }
}

} // namespace tessaly
