// Which parts of a macro text the editor colours, and how: the tags exactly as the compiler reads
// them, so that what shows as a tag is what plays as one.
#pragma once

#include "MacroText.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace tessaly {

// The editor's colour categories; each has a colour and a bold setting.
enum class TextCategory {
    Text,       // typed as keystrokes, and any "<" that begins no tag
    Event,      // commands the program carries out: Delay, Sound, Datetime, Include, Pause, ...
    Comment,    // Comment tags
    SpecialKey, // every other tag: named keys, mouse tags, Activate, GetEmail, MouseClick
};

// The category of a recognised tag's token.
TextCategory CategoryOf(const Token& token);

struct ColouredSpan {
    size_t begin = 0;
    size_t length = 0;
    TextCategory category = TextCategory::Text;

    friend bool operator==(const ColouredSpan&, const ColouredSpan&) = default;
};

// Puts in `spans` (emptied first) the spans of `text`, in order, covering it whole: one span per
// tag, and one per run of text between tags. Positions are those of `text`. The editor colours
// again and again into one list, which keeps its memory.
void ColourSpans(const LanguageServices& services, std::string_view text,
                 std::vector<ColouredSpan>& spans);

} // namespace tessaly
