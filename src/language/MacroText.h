// Macro text and event lists: the compiler (text to events) and the renderer (events to text).
#pragma once

#include "EventRecord.h"
#include "KeyVocabulary.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tessaly {

// What the compiler and the renderer need from the platform.
struct LanguageServices {
    const KeyVocabulary& keys;
    const MessageClassifier& classifier;
};

// ---- Compiling -------------------------------------------------------------------------------

// One token of macro text.
struct Token {
    uint32_t message = 0;
    int32_t key = 0;      // virtual key (negative for the "Up" names), Delay number or mouse x
    int32_t argument = 0; // mouse y, MouseClick code, the character of kPacketKey
    uint8_t flags = 0;    // bit 0: press Shift around this key
    std::string payload;  // command text after the first ':' (text commands only)
    bool hasPayload = false;

    // Back to an empty token, keeping the payload's memory: the compiler reads one per character.
    void Clear() {
        message = 0;
        key = 0;
        argument = 0;
        flags = 0;
        payload.clear();
        hasPayload = false;
    }

    friend bool operator==(const Token&, const Token&) = default;
};

inline constexpr uint8_t kTokenShift = 1;

// The first command word ("Delay", "Pause", "Mouse Move", ...) that begins a tag's inner text,
// or empty when none does. The first such word decides the tag even when its conditions fail.
std::string_view CommandWordOf(std::string_view inner);

// Recognises the inside of a tag; false when the tag is to be typed literally.
bool MatchTag(const LanguageServices& services, std::string_view inner, Token& token);

// The length of the tag that begins at `pos`, with its token: from the "<" to the first ">", when
// no other "<" comes first and `MatchTag` recognises the inside. 0 when no tag begins there (a "<"
// that begins none is typed literally).
size_t TagLengthAt(const LanguageServices& services, std::string_view text, size_t pos,
                   Token& token);

// Reads one token at `pos` and advances it; returns whether text remains after it.
bool NextToken(const LanguageServices& services, std::string_view text, size_t& pos, Token& token);

// Empties `events` and appends the events of `text`.
void CompileMacroText(const LanguageServices& services, std::string_view text, EventList& events);

// ---- Rendering -------------------------------------------------------------------------------

// The modifier states of one rendering pass: whether a "Down" tag is open for each.
struct ModifierStates {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// The text of one key press.
std::string KeyToken(const KeyVocabulary& keys, unsigned virtualKey, bool shift);

// The text of one keyboard event; updates the states.
std::string RenderKeyEvent(const KeyVocabulary& keys, const EventMsg& event,
                           ModifierStates& states);

// Renders every event with fresh modifier states, handing each event's text to `sink`.
using RenderSink = std::function<void(std::string_view)>;
void RenderEvents(const LanguageServices& services, const EventList& events,
                  const RenderSink& sink);
// Convenience: the whole text.
std::string RenderEvents(const LanguageServices& services, const EventList& events);

} // namespace tessaly
