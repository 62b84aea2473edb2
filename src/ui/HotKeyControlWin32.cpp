#include "HotKeyControlWin32.h"

#include <commctrl.h>

namespace tessaly {

namespace {

// The hot key control has modifier bits of its own; they are mapped one by one rather than
// trusted to equal the vocabulary's.
unsigned ModifierFlagsOfControl(unsigned controlBits) {
    return ((controlBits & HOTKEYF_SHIFT) ? kModShift : 0u) |
           ((controlBits & HOTKEYF_CONTROL) ? kModCtrl : 0u) |
           ((controlBits & HOTKEYF_ALT) ? kModAlt : 0u);
}

unsigned ControlBitsOfFlags(unsigned modifierFlags) {
    return ((modifierFlags & kModShift) ? HOTKEYF_SHIFT : 0u) |
           ((modifierFlags & kModCtrl) ? HOTKEYF_CONTROL : 0u) |
           ((modifierFlags & kModAlt) ? HOTKEYF_ALT : 0u);
}

} // namespace

HotKey ReadHotKeyControl(HWND control) {
    const auto value = static_cast<WORD>(::SendMessageW(control, HKM_GETHOTKEY, 0, 0));
    return HotKey{ModifierFlagsOfControl(HIBYTE(value)), LOBYTE(value)};
}

void WriteHotKeyControl(HWND control, const HotKey& key) {
    const auto bits = static_cast<BYTE>(ControlBitsOfFlags(key.flags));
    ::SendMessageW(control, HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(key.virtualKey), bits), 0);
}

} // namespace tessaly
