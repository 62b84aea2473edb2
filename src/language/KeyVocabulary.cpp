/*
 * Translates between keys, their names, hot-key texts and the bytes of macro text. The
 * KeyVocabulary constructor asks the platform's KeyNames for everything once and fills lookup
 * tables; the later calls read only those tables, so the KeyNames object is not needed after
 * construction. Free functions beside the class search fixed tables for tag names, unshifted keys
 * and message names, and need no platform answer.
 */
#include "KeyVocabulary.h"

#include "TextCase.h"
#include "Windows1252.h"

#include <algorithm>

namespace tessaly {

namespace {

struct MessageNameEntry {
    uint32_t message;
    std::string_view name;
};

constexpr MessageNameEntry kMessageNames[] = {
    {32, "Set Cursor"},          {33, "Mouse Activate"},    {46, "VKey To Item"},
    {47, "Char To Item"},        {50, "Set Hot Key"},       {51, "Get Hot Key"},
    {256, "Key Down"},           {257, "Key Up"},           {258, "Char"},
    {259, "Dead Char"},          {260, "Sys Key Down"},     {261, "Sys Key Up"},
    {262, "Sys Char"},           {263, "Sys Dead Char"},    {512, "Mouse Move"},
    {513, "Left Button Down"},   {514, "Left Button Up"},   {515, "Left Button Double Click"},
    {516, "Right Button Down"},  {517, "Right Button Up"},  {518, "Right Button Double Click"},
    {519, "Middle Button Down"}, {520, "Middle Button Up"}, {521, "Middle Button Double Click"},
    {528, "Parent Notify"},      {786, "Hot Key"},
};

} // namespace

char16_t KeyNames::CharacterOfByte(unsigned char byte) const {
    return Windows1252Character(byte);
}

// Enter is listed under the text "\r\n", not under a word. A negative key marks a release: "Shift
// Up" gives -16 where "Shift Down" gives 16, so callers must check the sign before using the value
// as a virtual key.
const std::array<NamedKey, 40>& NamedKeyTable() {
    static constexpr std::array<NamedKey, 40> table{{
        {"Num Lock", 144},  {"Apps", 93},      {"Alt Down", 18},  {"Backspace", 8},
        {"Break", 3},       {"Caps Lock", 20}, {"Ctrl Down", 17}, {"Delete", 46},
        {"Down", 40},       {"End", 35},       {"\r\n", 13},      {"F1", 112},
        {"F10", 121},       {"F11", 122},      {"F12", 123},      {"F2", 113},
        {"F3", 114},        {"F4", 115},       {"F5", 116},       {"F6", 117},
        {"F7", 118},        {"F8", 119},       {"F9", 120},       {"Home", 36},
        {"Insert", 45},     {"Left", 37},      {"Page Down", 34}, {"Page Up", 33},
        {"Pause", 19},      {"PrtSc", 44},     {"Right", 39},     {"Scroll Lock", 145},
        {"Shift Down", 16}, {" ", 32},         {"Tab", 9},        {"Up", 38},
        {"Esc", 27},        {"Shift Up", -16}, {"Ctrl Up", -17},  {"Alt Up", -18},
    }};
    return table;
}

std::optional<int> FindNamedKey(std::string_view inner) {
    for (const NamedKey& entry : NamedKeyTable()) {
        if (entry.name == inner) {
            return entry.key;
        }
    }
    return std::nullopt;
}

// Letters are not listed, so 'A' gives an empty view just as 'a' does. The views refer to string
// literals and stay valid.
std::string_view UnshiftedKeyOf(char c) {
    switch (c) {
    case '!':
        return "1";
    case '"':
        return "'";
    case '#':
        return "3";
    case '$':
        return "4";
    case '%':
        return "5";
    case '&':
        return "7";
    case '(':
        return "9";
    case ')':
        return "0";
    case '*':
        return "8";
    case '+':
        return "=";
    case ':':
        return ";";
    case '<':
        return ",";
    case '>':
        return ".";
    case '?':
        return "/";
    case '@':
        return "2";
    case '^':
        return "6";
    case '_':
        return "-";
    case '{':
        return "[";
    case '|':
        return "\\";
    case '}':
        return "]";
    case '~':
        return "`";
    default:
        return {};
    }
}

std::string_view MessageName(uint32_t message) {
    for (const MessageNameEntry& entry : kMessageNames) {
        if (entry.message == message) {
            return entry.name;
        }
    }
    return {};
}

KeyVocabulary::KeyVocabulary(const KeyNames& names) {
    for (unsigned vk = 0; vk < nameOfVirtualKey_.size(); ++vk) {
        // The name is reached through the scan code, so two virtual keys that map to one scan code
        // get the same name here.
        nameOfVirtualKey_[vk] = names.ScanCodeName(names.VirtualKeyToScanCode(vk));
    }
    // Ascending scan codes, so the first code carrying a name keeps it.
    // A key without a name is no match for an empty text: a character with no key compiles to
    // key 0, not to whichever nameless scan code comes first.
    for (unsigned scanCode = 1; scanCode <= kLastScanCode; ++scanCode) {
        const std::string name = names.ScanCodeName(scanCode);
        if (!name.empty()) {
            // try_emplace leaves an existing entry alone, which is what makes the lowest scan code
            // win. Names are stored in lower case because KeyNameToVirtualKey lowers its argument
            // before the lookup.
            virtualKeyOfLowerName_.try_emplace(LowerCopy(name),
                                               names.ScanCodeToVirtualKey(scanCode));
        }
    }
    for (unsigned c = 0; c < hotKeyOfCharacter_.size(); ++c) {
        const char character = static_cast<char>(c);
        // ParseUncached looks names up in virtualKeyOfLowerName_, so this loop has to come after
        // the one that fills that map; run earlier, it would cache key 0 for ordinary characters.
        hotKeyOfCharacter_[c] = ParseUncached(std::string_view(&character, 1));
        characterOfByte_[c] = names.CharacterOfByte(static_cast<unsigned char>(c));
        if (characterOfByte_[c] != 0) {
            // If two bytes stand for the same character, the lower byte is kept for the way back.
            // Bytes that are no character (0) are left out, so character 0 has no byte.
            byteOfCharacter_.try_emplace(characterOfByte_[c], character);
        }
    }
}

std::optional<char> KeyVocabulary::ByteOfCharacter(char16_t character) const {
    const auto found = byteOfCharacter_.find(character);
    if (found == byteOfCharacter_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string KeyVocabulary::FormatKeyName(unsigned virtualKey, unsigned flags) const {
    std::string text;
    if (flags & kModCtrl) {
        text += "Ctrl + ";
    }
    if (flags & kModAlt) {
        text += "Alt + ";
    }
    if (flags & kModShift) {
        text += "Shift + ";
    }
    // A key above 255 adds no name, which leaves just the modifier prefixes, or an empty text when
    // no flag is set.
    if (virtualKey < nameOfVirtualKey_.size()) {
        text += nameOfVirtualKey_[virtualKey];
    }
    return text;
}

unsigned KeyVocabulary::KeyNameToVirtualKey(std::string_view name) const {
    const auto found = virtualKeyOfLowerName_.find(LowerCopy(name));
    return found == virtualKeyOfLowerName_.end() ? 0 : found->second;
}

// Finds the last separating "+" and skips it and the space after it. In "Ctrl + F5" the "+" is at
// 5, so the name starts at 7: "F5". In "Ctrl + Num +" the search starts at "Num +" (7), walks back
// to 5 and gives "Num +". A lone "+" or "Num +" ends at position 0 and is returned whole.
std::string_view KeyVocabulary::HotKeyKeyName(std::string_view text) {
    if (text.find('+') == std::string_view::npos) {
        return text;
    }
    // Walk back from "Num +" (whose own "+" belongs to the key name) or from the end to the
    // "+" that closes the last modifier prefix.
    size_t pos = std::min(text.find("Num +"), text.size());
    while (pos > 0 && (pos == text.size() || text[pos] != '+')) {
        --pos;
    }
    if (pos == 0) {
        return text;
    }
    // "Ctrl + +": the "+" found is the key itself.
    if (pos >= 2 && text[pos - 2] == '+') {
        return text.substr(pos);
    }
    // The limit matters for a text that ends in its "+": "Ctrl +" has length 6 and pos + 2 is 7,
    // which substr would answer with an exception. The result is then an empty name.
    return text.substr(std::min(pos + 2, text.size()));
}

HotKey KeyVocabulary::ParseHotKeyText(std::string_view text) const {
    if (text.size() == 1) {
        // The cast keeps the index in 0 to 255 where char is signed; bytes from 0x80 up would
        // otherwise index out of range.
        return hotKeyOfCharacter_[static_cast<unsigned char>(text[0])];
    }
    return ParseUncached(text);
}

HotKey KeyVocabulary::ParseUncached(std::string_view text) const {
    HotKey hotKey;
    // Each prefix is searched for anywhere in the text, so the modifiers may come in any order.
    // The spaces around "+" are required and the case must match, unlike in the key name.
    if (text.find("Ctrl + ") != std::string_view::npos) {
        hotKey.flags |= kModCtrl;
    }
    if (text.find("Alt + ") != std::string_view::npos) {
        hotKey.flags |= kModAlt;
    }
    if (text.find("Shift + ") != std::string_view::npos) {
        hotKey.flags |= kModShift;
    }
    const std::string_view keyName = HotKeyKeyName(text);
    hotKey.virtualKey = KeyNameToVirtualKey(keyName);
    // Pause shares its scan code with Num Lock, so the name lookup alone would give Num Lock.
    if (EqualsIgnoringCase(keyName, "Pause")) {
        hotKey.virtualKey = 19;
    }
    return hotKey;
}

} // namespace tessaly
