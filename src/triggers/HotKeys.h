// Hot keys as the window system registers them.
#pragma once

#include "../language/KeyVocabulary.h"

namespace tessaly {

// The program's own hot keys beside the macros' (whose identifiers are their row indexes, 0 and
// up): show the main window, stop a playback or recording, enable or disable all macros; and
// one that only asks the system whether a key is free, never kept.
enum HotKeyId : int {
    kActivationHotKeyId = -1,
    kStopHotKeyId = -2,
    kEnableDisableHotKeyId = -3,
    kProbeHotKeyId = -4,
};

// The window system's modifier bits (Alt 1, Ctrl 2, Shift 4) for the key vocabulary's
// ModifierFlags (Shift 1, Ctrl 2, Alt 4).
constexpr unsigned PlatformHotKeyModifiers(unsigned modifierFlags) {
    return ((modifierFlags & kModAlt) ? 1u : 0u) | ((modifierFlags & kModCtrl) ? 2u : 0u) |
           ((modifierFlags & kModShift) ? 4u : 0u);
}

} // namespace tessaly
