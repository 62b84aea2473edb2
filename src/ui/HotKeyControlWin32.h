// Moving a hot key between a hot key control and the vocabulary's HotKey.
#pragma once

#include "../language/KeyVocabulary.h"

#include <windows.h>

namespace tessaly {

// The key a hot key control holds, with the control's modifier bits as ModifierFlags; and the
// other way round. A key of 0 is an empty control.
HotKey ReadHotKeyControl(HWND control);
void WriteHotKeyControl(HWND control, const HotKey& key);

} // namespace tessaly
