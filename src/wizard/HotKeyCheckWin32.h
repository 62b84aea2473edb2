// The hot key control's side of the hot-key rule: the key it holds, the key offered in it, and a
// refusal shown to the user.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../triggers/HotKeyRules.h"
#include "../ui/HotKeyControlWin32.h"

#include <windows.h>

#include <string>

namespace tessaly {

// Puts the first free key into the control, or empties the control when every key is taken.
// Returns the key's text, empty for none.
std::string OfferFreeHotKey(HWND control, const HotKeyScope& scope);

// Whether the verdict lets the key be used; when not, its refusal is shown in an error box owned
// by `dialog`.
bool AcceptHotKey(HWND dialog, const HotKeyVerdict& verdict);

} // namespace tessaly
