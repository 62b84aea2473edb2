// The key vocabulary shared by macro text, hot-key texts and the Alpha-Macro matcher.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessaly {

// Modifier bits written together with a key.
enum ModifierFlags : unsigned {
    kModShift = 1,
    kModCtrl = 2,
    kModAlt = 4,
};

// One entry of the named-key table: the text inside the angle brackets and its key. The three
// "Up" names carry the negated key so the compiler can tell a release from a press.
struct NamedKey {
    std::string_view name;
    int key;
};

// The named-key table in search order; the first exact (case-sensitive) match wins.
const std::array<NamedKey, 40>& NamedKeyTable();
// The key of a named-key tag's inner text, or nothing.
std::optional<int> FindNamedKey(std::string_view inner);

// The text of the key that types `c` without Shift on the US layout ("," for '<'); empty for
// characters typed without Shift.
std::string_view UnshiftedKeyOf(char c);

// The display name of a window message for mouse tags; empty for unlisted numbers.
std::string_view MessageName(uint32_t message);

// The platform's key names and scan-code mapping: GetKeyNameText and MapVirtualKey on Windows,
// a US-English table elsewhere.
class KeyNames {
  public:
    virtual ~KeyNames() = default;
    virtual unsigned VirtualKeyToScanCode(unsigned virtualKey) const = 0;
    virtual unsigned ScanCodeToVirtualKey(unsigned scanCode) const = 0;
    // The name of a key whose scan code stands in bits 16-23 of a key-message parameter with no
    // other bit set (so never the extended twin); empty when the platform has none.
    virtual std::string ScanCodeName(unsigned scanCode) const = 0;
    // The character a byte of macro text stands for in the platform's code page; 0 when the byte
    // is no character by itself. Windows-1252 unless the platform says otherwise.
    virtual char16_t CharacterOfByte(unsigned char byte) const;
};

// Result of ParseHotKeyText.
struct HotKey {
    unsigned flags = 0; // ModifierFlags
    unsigned virtualKey = 0;

    friend bool operator==(const HotKey&, const HotKey&) = default;
};

// The key vocabulary over a name service, with every platform answer cached: the compiler asks
// for key names per character, and the platform answer does not change while the program runs.
class KeyVocabulary {
  public:
    explicit KeyVocabulary(const KeyNames& names);

    // "Ctrl + ", "Alt + ", "Shift + " as the flags ask, then the key's display name.
    std::string FormatKeyName(unsigned virtualKey, unsigned flags = 0) const;
    // The virtual key of the first scan code 1..145 whose name equals `name` ignoring case; 0
    // when none does.
    unsigned KeyNameToVirtualKey(std::string_view name) const;
    // A hot-key text such as "Ctrl + Alt + F5" to its flags and key.
    HotKey ParseHotKeyText(std::string_view text) const;
    // The part of a hot-key text that names the key (after the modifier prefixes).
    static std::string_view HotKeyKeyName(std::string_view text);

    // A byte of macro text as a character, and back (nothing for a character that macro text
    // cannot hold).
    char16_t CharacterOfByte(unsigned char byte) const { return characterOfByte_[byte]; }
    std::optional<char> ByteOfCharacter(char16_t character) const;

  private:
    static constexpr unsigned kLastScanCode = 145;
    HotKey ParseUncached(std::string_view text) const;

    std::array<std::string, 256> nameOfVirtualKey_;
    // Lower-cased scan-code name to the virtual key of the first scan code carrying it.
    std::unordered_map<std::string, unsigned> virtualKeyOfLowerName_;
    // ParseHotKeyText of every one-character text: the compiler asks it per character.
    std::array<HotKey, 256> hotKeyOfCharacter_{};
    std::array<char16_t, 256> characterOfByte_{};
    std::unordered_map<char16_t, char> byteOfCharacter_;
};

// A US-English keyboard's names and mapping as Windows gives them, for platforms without one.
const KeyNames& UsKeyNames();

} // namespace tessaly
