// What the macro editor decides without a window: the macro an OK gives, where the coloured spans
// of a text fall in the edit box, which spans changed since the last colouring, and the coloured
// text as the edit box reads it in one pass.
#pragma once

#include "../language/MacroText.h"
#include "../language/TextColouring.h"
#include "../system/Settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The macro as OK leaves it.
struct EditedMacro {
    EventList events;
    std::string macroText;
};

// `shown` is the text the editor showed when it opened, `hadText` whether the macro came with a
// text of its own, `text` the text at OK. An unchanged text keeps the events as they were, with
// their recorded timing and mouse moves; a changed one is compiled. The macro keeps a text when
// it came with one or when it was changed.
EditedMacro FinishEditing(const LanguageServices& services, const EventList& opening,
                          std::string_view shown, bool hadText, std::string_view text);

// How one category is shown.
struct CategoryStyle {
    std::uint32_t colour = 0; // 0x00BBGGRR
    bool bold = false;
};

// The editor's colours, by `TextCategory`, and the background.
struct EditorColours {
    std::array<CategoryStyle, 4> styles{};
    std::uint32_t back = 0xFFFFFF;

    const CategoryStyle& Of(TextCategory category) const {
        return styles[static_cast<size_t>(category)];
    }
};

EditorColours EditorColoursOf(const Settings& settings);

// Which bytes of the code page begin a character of two (the edit box counts such a pair as one
// position).
using LeadBytes = std::array<bool, 256>;

// Moves `spans` (byte positions of `text`, which covers them whole and in order) to the edit
// box's positions, which count a line break (CR LF) and a character of two bytes as one.
void ToControlPositions(std::string_view text, const LeadBytes& leadBytes,
                        std::vector<ColouredSpan>& spans);

// The spans of `now` that need their colour set again, given that the box showed `before`:
// everything but the spans both share at the beginning and, counted from the end, at the end.
// `beforeLength` and `nowLength` are the lengths of the texts they cover.
struct SpanRange {
    size_t first = 0;
    size_t end = 0; // one past the last
    bool Empty() const { return first == end; }
};
SpanRange ChangedSpans(const std::vector<ColouredSpan>& before, size_t beforeLength,
                       const std::vector<ColouredSpan>& now, size_t nowLength);

// The whole text coloured, as rich text the edit box reads in one pass: the colour table of the
// four categories, bold where their setting says, the characters of code page `codePage` (a
// line break is a paragraph). `spans` are byte positions of `text`.
std::string ColouredRtf(std::string_view text, const std::vector<ColouredSpan>& spans,
                        const EditorColours& colours, unsigned codePage);

} // namespace tessaly
