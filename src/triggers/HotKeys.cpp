#include "HotKeys.h"

namespace tessaly {

std::optional<PlatformHotKey> PlatformHotKeyOf(std::string_view text,
                                               const KeyVocabulary& vocabulary) {
    const HotKey key = vocabulary.ParseHotKeyText(text);
    if (key.virtualKey == 0) {
        return std::nullopt;
    }
    return PlatformHotKey{PlatformHotKeyModifiers(key.flags), key.virtualKey};
}

} // namespace tessaly
