// The one rule for whether the key in a hot key control may be used, and the order in which free
// keys are offered to the user.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../store/MacroCollection.h"

#include <windows.h>

#include <string>

namespace tessaly {

// The key a hot key control holds, with the control's modifier bits as ModifierFlags; and the
// other way round. A key of 0 is an empty control.
HotKey ReadHotKeyControl(HWND control);
void WriteHotKeyControl(HWND control, const HotKey& key);

// Whether the key in `hotKeyControl` may be given to a macro that works with any program
// (`anyProgram`) or with a specific one. Stores the key's text in `outText` when the control
// holds a key; a control without a key is never free. With `report` set the refusal is shown in
// an error box owned by `dialog`. Secure macros shown blank (`secureHidden`) are not looked at.
bool CheckHotKeyFree(HWND dialog, HWND hotKeyControl, std::string& outText, bool report,
                     bool anyProgram, const MacroCollection& macros, bool secureHidden,
                     const KeyVocabulary& vocabulary);

// Puts the first free key of Ctrl, Ctrl+Alt, Ctrl+Shift with "A" to "Z" then "0" to "9" into the
// control and its text into `outText`; clears both when all of them are taken.
void SuggestFreeHotKey(HWND dialog, HWND hotKeyControl, std::string& outText,
                       const MacroCollection& macros, bool secureHidden,
                       const KeyVocabulary& vocabulary);

} // namespace tessaly
