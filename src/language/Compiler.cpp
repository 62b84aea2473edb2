/*
 * Turns macro text into the list of events that playback sends. The text is read left to right,
 * one token at a time: a bracketed tag that names a key or a well-formed command is one token, and
 * anything else is taken character by character. Each token then becomes either key down and up
 * events or a single command event. Whether Alt is held is carried from token to token, because it
 * changes the kind of message the following keys get. No text is rejected: a "<" that starts no
 * valid tag is typed as itself.
 */
#include "MacroText.h"

#include "Decimal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace tessaly {

namespace {

struct CommandWord {
    std::string_view word;
    uint32_t message;
};

// Searched in this order; the first word that begins the tag decides it.
constexpr std::array<CommandWord, 20> kCommandWords{{
    {"Delay", kCmdDelay},
    {"Pause", kCmdPause},
    {"Mouse Move", kMouseMove},
    {"Left Button Down", kLeftButtonDown},
    {"Left Button Up", kLeftButtonUp},
    {"Right Button Down", kRightButtonDown},
    {"Right Button Up", kRightButtonUp},
    {"Sound", kCmdSound},
    {"Include", kCmdInclude},
    {"Datetime", kCmdDatetime},
    {"Activate", kCmdActivate},
    {"Comment", kCmdComment},
    {"CallDLL", kCmdCallDll},
    {"CallMacro", kCmdCallMacro},
    {"EnterData", kCmdEnterData},
    {"Reboot", kCmdReboot},
    {"Email", kCmdEmail},
    {"FileIO", kCmdFileIo},
    {"GetEmail", kCmdGetEmail},
    {"MouseClick", kCmdMouseClick},
}};

// Compares the beginning only, with case, so whatever follows the word is left to ReadCommand. No
// word in the table begins another; if one were added that did, the longer would have to come
// first.
const CommandWord* FindCommandWord(std::string_view inner) {
    for (const CommandWord& entry : kCommandWords) {
        if (inner.starts_with(entry.word)) {
            return &entry;
        }
    }
    return nullptr;
}

// "(x, y)" of a mouse tag: x follows the first "(", y starts two characters after the first
// ","; a ")" must follow the comma and neither number may be negative.
bool ReadMouseCoordinates(std::string_view inner, Token& token) {
    const size_t open = inner.find('(');
    const size_t comma = inner.find(',');
    if (open == std::string_view::npos || comma == std::string_view::npos ||
        inner.find(')', comma + 1) == std::string_view::npos) {
        return false;
    }
    // The check above found a ")" after the comma, so comma + 2 is at most the size of the text
    // and substr cannot throw. "Mouse Move (120, 45)" gives key 120 and argument 45, as
    // ReadDecimal stops at the first non-digit.
    token.key = ReadDecimal(inner.substr(open + 1));
    token.argument = ReadDecimal(inner.substr(comma + 2));
    return token.key >= 0 && token.argument >= 0;
}

bool ReadDelay(std::string_view inner, Token& token) {
    const size_t open = inner.find('(');
    if (open == std::string_view::npos || inner.find(')') == std::string_view::npos) {
        return false;
    }
    // "Delay (500)" gives 500, and empty brackets give 0, which is accepted. A negative number
    // makes the tag invalid, so it is typed out as text.
    token.key = ReadDecimal(inner.substr(open + 1));
    return token.key >= 0;
}

// The character `offset` places after the first ":", or 0 past the end of the tag.
char CharacterAfterColon(std::string_view inner, size_t colon, size_t offset) {
    return colon + offset < inner.size() ? inner[colon + offset] : '\0';
}

// Sets the message before checking the fields, so after a false return the token is partly filled
// and must not be used.
bool ReadCommand(const CommandWord& command, std::string_view inner, Token& token) {
    token.message = command.message;
    switch (command.message) {
    case kCmdDelay:
        return ReadDelay(inner, token);
    case kMouseMove:
    case kLeftButtonDown:
    case kLeftButtonUp:
    case kRightButtonDown:
    case kRightButtonUp:
        return ReadMouseCoordinates(inner, token);
    case kCmdGetEmail:
        return true;
    default:
        break;
    }
    const size_t colon = inner.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    // The character must follow the colon directly; a blank between them makes a Pause or Sound
    // tag invalid.
    const char first = CharacterAfterColon(inner, colon, 1);
    if (command.message == kCmdPause && first != '(') {
        return false;
    }
    if (command.message == kCmdSound && first != '(' && first != 'B' && first != 'W') {
        return false;
    }
    if (command.message == kCmdMouseClick) {
        // The code is the second character after the colon, behind the bracket: "MouseClick:(2)"
        // gives 2. It travels as a number, without payload.
        token.argument = CharacterAfterColon(inner, colon, 2) - '0';
        return true;
    }
    // Only the first colon separates, so "Include:C:\a.txt" keeps "C:\a.txt" whole. An empty field
    // still sets hasPayload.
    token.payload.assign(inner.substr(colon + 1));
    token.hasPayload = true;
    return true;
}

// The "<" typed as itself: Shift and the comma key.
void LessThanToken(const LanguageServices& services, Token& token) {
    const HotKey hotKey = services.keys.ParseHotKeyText("Shift + ,");
    token.message = kKeyDown;
    token.key = static_cast<int32_t>(hotKey.virtualKey);
    token.flags = static_cast<uint8_t>(hotKey.flags);
}

void CharacterToken(const LanguageServices& services, char c, Token& token) {
    token.message = kKeyDown;
    switch (c) {
    // A "\r\n" line end becomes key 13 and then key 0, so Enter is pressed once, not twice.
    case '\n':
        token.key = 0;
        return;
    case '\r':
        token.key = 13;
        return;
    case ' ':
        token.key = 32;
        return;
    default:
        break;
    }
    HotKey hotKey = services.keys.ParseHotKeyText(std::string_view(&c, 1));
    std::string_view typed(&c, 1);
    // A character that is no key by itself is looked up again as the key that gives it together
    // with Shift. That lookup may yield an empty view, hence the empty check before typed[0] is
    // read.
    if (hotKey.virtualKey == 0) {
        typed = UnshiftedKeyOf(c);
        hotKey = services.keys.ParseHotKeyText(typed);
        hotKey.flags |= kModShift;
    }
    if (!typed.empty() && typed[0] >= 'A' && typed[0] <= 'Z') {
        hotKey.flags |= kModShift;
    }
    token.key = static_cast<int32_t>(hotKey.virtualKey);
    token.flags = static_cast<uint8_t>(hotKey.flags);
    // A character that no key of the layout types ("é" on a US keyboard, "€", a letter behind a
    // dead key) is typed as itself. Control characters stay keys.
    const char16_t character = services.keys.CharacterOfByte(static_cast<unsigned char>(c));
    // Comes after the key and flags are set because it replaces them. The character travels in
    // argument, from where AppendKeyToken puts it into the events.
    if (hotKey.virtualKey == 0 && character >= 0x20 && character != 0x7F) {
        token.key = kPacketKey;
        token.argument = character;
        token.flags = 0;
    }
}

// Windows reports Alt itself, and keys pressed while it is held, as system key messages, so both
// cases choose the kSys variants.
void AppendKey(EventList& events, int32_t key, bool down, bool altHeld) {
    const bool system = key == 18 || altHeld;
    EventMsg msg;
    msg.message = down ? (system ? kSysKeyDown : kKeyDown) : (system ? kSysKeyUp : kKeyUp);
    msg.paramL = key;
    msg.paramH = (down && key == 18) ? kAltDownParamH : 0;
    events.emplace_back(msg);
}

// Modifiers 16, 17 and 18 (Shift, Ctrl, Alt) are only pressed here, and their negative values
// release them, so a modifier can span several tokens. Tokens 18, 65, -18 give system messages for
// Alt down, 65 down, 65 up and Alt up.
void AppendKeyToken(const Token& token, bool& altHeld, EventList& events) {
    switch (token.key) {
    case kPacketKey:
        for (const bool down : {true, false}) {
            AppendKey(events, kPacketKey, down, altHeld);
            // Replaces the value AppendKey stored; both the down and the up event carry the
            // character.
            events.back().msg.paramH = token.argument;
        }
        return;
    case 16:
    case 17:
        AppendKey(events, token.key, true, altHeld);
        return;
    case 18:
        altHeld = true;
        AppendKey(events, 18, true, altHeld);
        return;
    case -18:
        AppendKey(events, 18, false, altHeld);
        altHeld = false;
        return;
    case -17:
    case -16:
        AppendKey(events, -token.key, false, altHeld);
        return;
    default:
        break;
    }
    // Shift wraps just this one key: 65 with the flag gives 16 down, 65 down, 65 up, 16 up. Other
    // flag bits are not acted on.
    const bool shift = (token.flags & kTokenShift) != 0;
    if (shift) {
        AppendKey(events, 16, true, altHeld);
    }
    AppendKey(events, token.key, true, altHeld);
    AppendKey(events, token.key, false, altHeld);
    if (shift) {
        AppendKey(events, 16, false, altHeld);
    }
}

void AppendToken(const LanguageServices& services, const Token& token, bool& altHeld,
                 EventList& events) {
    if (services.classifier.IsKeyboardMsg(token.message)) {
        AppendKeyToken(token, altHeld, events);
        return;
    }
    EventMsg msg;
    msg.message = token.message;
    msg.paramL = token.key;
    msg.paramH = token.argument;
    // Tests the flag rather than the text, so a command with an empty field still gets a payload
    // event.
    if (token.hasPayload) {
        events.emplace_back(msg, token.payload);
    } else {
        events.emplace_back(msg);
    }
}

} // namespace

// The view points into the constant table and stays valid. A result only says how the tag begins;
// MatchTag decides whether its fields are well formed.
std::string_view CommandWordOf(std::string_view inner) {
    const CommandWord* command = FindCommandWord(inner);
    return command ? command->word : std::string_view();
}

// Key names are tried before commands, so a key name would win over a command word.
bool MatchTag(const LanguageServices& /*services*/, std::string_view inner, Token& token) {
    token.Clear();
    if (const std::optional<int> key = FindNamedKey(inner)) {
        token.message = kKeyDown;
        token.key = *key;
        return true;
    }
    const CommandWord* command = FindCommandWord(inner);
    return command && ReadCommand(*command, inner, token);
}

size_t TagLengthAt(const LanguageServices& services, std::string_view text, size_t pos,
                   Token& token) {
    token.Clear();
    if (pos >= text.size() || text[pos] != '<') {
        return 0;
    }
    // Stops at a second "<" as well, so in "<x<Delay (5)>" the first bracket is plain text and the
    // Delay tag is still found.
    size_t end = pos + 1;
    while (end < text.size() && text[end] != '>' && text[end] != '<') {
        ++end;
    }
    const bool closed = end < text.size() && text[end] == '>' && end > pos + 1;
    if (closed && MatchTag(services, text.substr(pos + 1, end - pos - 1), token)) {
        // Counts both brackets: "<Delay (5)>" gives 11. Since 0 means no tag, "<>" is excluded
        // above.
        return end + 1 - pos;
    }
    token.Clear();
    return 0;
}

// Returns whether text remains after this token, not whether one was read: the last token comes
// with false. Each call on remaining text moves pos forward by at least one.
bool NextToken(const LanguageServices& services, std::string_view text, size_t& pos, Token& token) {
    token.Clear();
    if (pos >= text.size()) {
        return false;
    }
    if (text[pos] != '<') {
        CharacterToken(services, text[pos], token);
        ++pos;
        return pos < text.size();
    }
    if (const size_t length = TagLengthAt(services, text, pos, token)) {
        pos += length;
        return pos < text.size();
    }
    // Only the bracket is consumed, so the rest of a failed tag is read again as ordinary
    // characters.
    LessThanToken(services, token);
    ++pos;
    return pos < text.size();
}

void CompileMacroText(const LanguageServices& services, std::string_view text, EventList& events) {
    events.clear();
    bool altHeld = false;
    Token token;
    size_t pos = 0;
    // Loops on pos, not on NextToken's result, which would drop the last token.
    while (pos < text.size()) {
        NextToken(services, text, pos, token);
        AppendToken(services, token, altHeld, events);
    }
}

} // namespace tessaly
