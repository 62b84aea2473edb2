/*
 * Writes a suggested key into the hot key control, and turns a verdict on a key into a yes or no,
 * with an error box for no.
 */
#include "HotKeyCheckWin32.h"

#include "../system/MessageBoxWin32.h"

namespace tessaly {

std::string OfferFreeHotKey(HWND control, const HotKeyScope& scope) {
    const HotKey key = SuggestFreeHotKey(scope).value_or(HotKey{});
    WriteHotKeyControl(control, key);
    return HotKeyText(key, scope.vocabulary);
}

bool AcceptHotKey(HWND dialog, const HotKeyVerdict& verdict) {
    if (!verdict.Free()) {
        ErrorBox(dialog, verdict.refusal);
    }
    return verdict.Free();
}

} // namespace tessaly
