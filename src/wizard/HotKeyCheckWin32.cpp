#include "HotKeyCheckWin32.h"

#include "../system/MessageBoxWin32.h"

#include <commctrl.h>

#include <array>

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

// The order keys are offered in: each modifier set with the letters, then the digits.
constexpr std::array<unsigned, 3> kSuggestedModifiers = {kModCtrl, kModCtrl | kModAlt,
                                                         kModCtrl | kModShift};
constexpr std::string_view kSuggestedKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

} // namespace

HotKey ReadHotKeyControl(HWND control) {
    const auto value = static_cast<WORD>(::SendMessageW(control, HKM_GETHOTKEY, 0, 0));
    return HotKey{ModifierFlagsOfControl(HIBYTE(value)), LOBYTE(value)};
}

void WriteHotKeyControl(HWND control, const HotKey& key) {
    const auto bits = static_cast<BYTE>(ControlBitsOfFlags(key.flags));
    ::SendMessageW(control, HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(key.virtualKey), bits), 0);
}

bool CheckHotKeyFree(HWND dialog, HWND hotKeyControl, std::string& outText, bool report,
                     bool anyProgram, const MacroCollection& macros, bool secureHidden,
                     const KeyVocabulary& vocabulary) {
    const HotKey key = ReadHotKeyControl(hotKeyControl);
    if (key.virtualKey == 0) {
        if (report) {
            ErrorBox(dialog, "Please select a hot key");
        }
        return false;
    }
    outText = vocabulary.FormatKeyName(key.virtualKey, key.flags);
    if (macros.IsHotKeyAvailable(outText, secureHidden, anyProgram)) {
        return true;
    }
    if (report) {
        ErrorBox(dialog, "Hot key is already used.  Select another.");
    }
    return false;
}

void SuggestFreeHotKey(HWND dialog, HWND hotKeyControl, std::string& outText,
                       const MacroCollection& macros, bool secureHidden,
                       const KeyVocabulary& vocabulary) {
    for (const unsigned modifiers : kSuggestedModifiers) {
        for (const char key : kSuggestedKeys) {
            WriteHotKeyControl(hotKeyControl, HotKey{modifiers, static_cast<unsigned>(key)});
            if (CheckHotKeyFree(dialog, hotKeyControl, outText, false, true, macros, secureHidden,
                                vocabulary)) {
                return;
            }
        }
    }
    WriteHotKeyControl(hotKeyControl, HotKey{});
    outText.clear();
}

} // namespace tessaly
