/*
 * Registers a hot key from its text: the text is parsed first, and a virtual key of 0 ends the
 * call before Windows is asked.
 */
#include "HotKeyRegistrationWin32.h"

#include "../triggers/HotKeys.h"

namespace tessaly {

bool RegisterHotKeyText(HWND window, int id, std::string_view text,
                        const KeyVocabulary& vocabulary) {
    const HotKey hotKey = vocabulary.ParseHotKeyText(text);
    if (hotKey.virtualKey == 0) {
        return false;
    }
    return ::RegisterHotKey(window, id, PlatformHotKeyModifiers(hotKey.flags), hotKey.virtualKey) !=
           FALSE;
}

} // namespace tessaly
