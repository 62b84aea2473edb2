// Global hot keys of the main window, registered from their texts.
#pragma once

#include "../language/KeyVocabulary.h"

#include <windows.h>

#include <string_view>

namespace tessaly {

// Registers the hot key a text names under `id`. False when the text names no key or the
// combination is taken; callers ignore a refusal, as the user may have given the key away.
bool RegisterHotKeyText(HWND window, int id, std::string_view text,
                        const KeyVocabulary& vocabulary);

} // namespace tessaly
