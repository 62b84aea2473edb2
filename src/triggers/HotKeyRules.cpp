/*
 * Decides whether a hot key is free and finds one to offer. Keys are compared as trigger texts,
 * the form in which the macro list is searched for a holder. The suggestion runs the same check on
 * each candidate, so both follow one rule.
 */
#include "HotKeyRules.h"

#include <array>

namespace tessaly {

namespace {

// The order is the order of preference: 3 modifier sets with 36 keys each give 108 candidates.
constexpr std::array<unsigned, 3> kSuggestedModifiers = {kModCtrl, kModCtrl | kModAlt,
                                                         kModCtrl | kModShift};
// Letters and digits are their own virtual keys.
constexpr std::string_view kSuggestedKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

} // namespace

std::string HotKeyText(const HotKey& key, const KeyVocabulary& vocabulary) {
    return key.virtualKey == 0 ? std::string()
                               : vocabulary.FormatKeyName(key.virtualKey, key.flags);
}

HotKeyVerdict CheckHotKey(const HotKey& key, bool anyProgram, const HotKeyScope& scope) {
    HotKeyVerdict verdict{HotKeyText(key, scope.vocabulary), {}, {}};
    // Without a key there is no text to look up, so the refusal comes before the search.
    if (key.virtualKey == 0) {
        verdict.refusal = kNoHotKeyRefusal;
        return verdict;
    }
    verdict.holder = scope.macros.HotKeyHolder(verdict.text, scope.secureHidden, anyProgram);
    if (verdict.holder) {
        verdict.refusal = kHotKeyTakenRefusal;
    }
    return verdict;
}

std::optional<HotKey> SuggestFreeHotKey(const HotKeyScope& scope) {
    for (const unsigned modifiers : kSuggestedModifiers) {
        for (const char character : kSuggestedKeys) {
            const HotKey key{modifiers, static_cast<unsigned>(character)};
            // If Ctrl + A is taken and Ctrl + B is free, the search stops at Ctrl + B.
            if (CheckHotKey(key, true, scope).Free()) {
                return key;
            }
        }
    }
    return std::nullopt;
}

} // namespace tessaly
