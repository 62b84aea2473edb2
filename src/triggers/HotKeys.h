// Hot keys as the window system registers them.
#pragma once

#include "../language/KeyVocabulary.h"

#include <optional>
#include <string_view>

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

// A key as the window system registers it: its modifier bits and its virtual key.
struct PlatformHotKey {
    unsigned modifiers = 0;
    unsigned virtualKey = 0;

    friend bool operator==(const PlatformHotKey&, const PlatformHotKey&) = default;
};

// The key a hot-key text names, as the system registers it; nothing for a text that names none.
std::optional<PlatformHotKey> PlatformHotKeyOf(std::string_view text,
                                               const KeyVocabulary& vocabulary);

// The name of the registered window message that asks the main window of the running program
// whether it holds a hot key, for programs that must not register the key to find out (even for
// a moment, that could take it from the program): wParam the system's modifier bits, lParam the
// virtual key; the answer is 1 when the program holds exactly that key now, otherwise 0.
inline constexpr char kHoldsHotKeyMessageName[] = "Tessaly Holds Hot Key";

} // namespace tessaly
