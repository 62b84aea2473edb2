// Hot keys as the window system registers them.
#pragma once

#include "../language/KeyVocabulary.h"

namespace tessaly {

// The window system's modifier bits (Alt 1, Ctrl 2, Shift 4) for the key vocabulary's
// ModifierFlags (Shift 1, Ctrl 2, Alt 4).
constexpr unsigned PlatformHotKeyModifiers(unsigned modifierFlags) {
    return ((modifierFlags & kModAlt) ? 1u : 0u) | ((modifierFlags & kModCtrl) ? 2u : 0u) |
           ((modifierFlags & kModShift) ? 4u : 0u);
}

} // namespace tessaly
