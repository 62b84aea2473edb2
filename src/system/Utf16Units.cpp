#include "Utf16Units.h"

namespace tessaly {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The bytes of the character that begins at `at`, and its UTF-16 units.
struct Character {
    std::size_t bytes;
    std::size_t units;
};

// The bytes a lead byte announces; a byte that begins no character stands alone.
std::size_t AnnouncedBytes(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead <= 0xEF ? 3 : 1;
    }
    return lead >= 0xC0 ? 2 : 1;
}

Character CharacterAt(std::string_view utf8, std::size_t at) {
    const std::size_t announced = AnnouncedBytes(static_cast<unsigned char>(utf8[at]));
    std::size_t end = at + 1;
    while (end < utf8.size() && end - at < announced &&
           IsContinuation(static_cast<unsigned char>(utf8[end]))) {
        ++end;
    }
    // Only a whole four-byte character lies beyond the basic plane and needs a surrogate pair.
    return {end - at, announced == 4 && end - at == 4 ? 2u : 1u};
}

} // namespace

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const Character character = CharacterAt(utf8, at);
        units += character.units;
        at += character.bytes;
    }
    return units;
}

std::string_view Utf16Prefix(std::string_view utf8, std::size_t units) {
    std::size_t at = 0;
    std::size_t used = 0;
    while (at < utf8.size()) {
        const Character character = CharacterAt(utf8, at);
        if (used + character.units > units) {
            break;
        }
        used += character.units;
        at += character.bytes;
    }
    return utf8.substr(0, at);
}

} // namespace tessaly
