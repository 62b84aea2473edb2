// Whether a hot key may start a macro, and which free key to offer when a macro needs one.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../store/MacroCollection.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

inline constexpr std::string_view kNoHotKeyRefusal = "Please select a hot key";
inline constexpr std::string_view kHotKeyTakenRefusal = "Hot key is already used.  Select another.";

// What a key is checked against: the macro list; whether secure macros are shown blank, which
// keeps their keys out of sight; and the vocabulary that writes a key as its trigger text. The
// collection and the vocabulary must outlive it.
struct HotKeyScope {
    const MacroCollection& macros;
    bool secureHidden = false;
    const KeyVocabulary& vocabulary;
};

// The answer for one key.
struct HotKeyVerdict {
    // The key as a trigger text ("Ctrl + Alt + F5"); empty for no key.
    std::string text;
    // What the user is told; empty when the key may be used.
    std::string_view refusal;
    // The row that holds a taken key.
    std::optional<std::size_t> holder;

    bool Free() const { return refusal.empty(); }
};

// The trigger text of a key; empty for no key (a virtual key of 0).
std::string HotKeyText(const HotKey& key, const KeyVocabulary& vocabulary);

// Whether `key` may be given to a macro that works with any program (`anyProgram`) or with a
// specific one. No key is never free.
HotKeyVerdict CheckHotKey(const HotKey& key, bool anyProgram, const HotKeyScope& scope);

// The first key free for a macro that works with any program, in the order keys are offered:
// Ctrl, then Ctrl + Alt, then Ctrl + Shift, each with "A" to "Z" then "0" to "9". Nothing when
// all of them are taken.
std::optional<HotKey> SuggestFreeHotKey(const HotKeyScope& scope);

} // namespace tessaly
