/*
 * Finds typed sequences by comparing rendered text instead of key codes. SetSequences renders each
 * trigger once; KeyReport puts each key event in a ring, renders the ring from oldest to newest
 * and looks for a sequence at its end. Both sides use the same renderer, so they can be compared
 * directly.
 */
#include "AlphaMatcher.h"

namespace tessaly {

AlphaMacroMatcher::AlphaMacroMatcher(const LanguageServices& services) : services_(services) {}

void AlphaMacroMatcher::SetSequences(const std::vector<Sequence>& sequences) {
    prepared_.clear();
    EventList events;
    for (const Sequence& sequence : sequences) {
        CompileMacroText(services_, sequence.trigger, events);
        Prepared prepared{sequence, {}};
        // Modifier states start fresh for each sequence, so a Shift left down in one cannot change
        // the next.
        ModifierStates states;
        for (const MacroEvent& event : events) {
            if (services_.classifier.IsKeyboardMsg(event.msg.message)) {
                prepared.rendered += RenderKeyEvent(services_.keys, event.msg, states);
            }
        }
        prepared_.push_back(std::move(prepared));
    }
}

std::optional<AlphaMacroMatcher::Sequence> AlphaMacroMatcher::KeyReport(unsigned virtualKey,
                                                                        bool release) {
    // The oldest slot is overwritten. Presses and releases each take one, so 16 full keystrokes
    // fill all 32.
    EventMsg& entry = ring_[oldest_];
    entry = EventMsg{};
    entry.message = release ? kKeyUp : kKeyDown;
    entry.paramL = static_cast<int32_t>(virtualKey);
    oldest_ = (oldest_ + 1) % kRingSize;

    const std::string typed = RenderedRing();
    // List order decides when several sequences match. A match leaves the ring filled; ClearRing
    // empties it.
    for (const Prepared& prepared : prepared_) {
        // A sequence that types nothing visible would otherwise fire on every key.
        if (!prepared.rendered.empty() && typed.ends_with(prepared.rendered)) {
            return prepared.sequence;
        }
    }
    return std::nullopt;
}

void AlphaMacroMatcher::ClearRing() {
    ring_.fill(EventMsg{});
    oldest_ = 0;
}

std::string AlphaMacroMatcher::RenderedRing() const {
    std::string text;
    ModifierStates states;
    for (size_t i = 0; i < kRingSize; ++i) {
        const EventMsg& entry = ring_[(oldest_ + i) % kRingSize];
        // Entries never filled since the last clear type nothing.
        if (entry.message != 0) {
            text += RenderKeyEvent(services_.keys, entry, states);
        }
    }
    return text;
}

} // namespace tessaly
