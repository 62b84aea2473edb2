/*
 * Functions over strings, events and spans that keep no state between calls. EditorColoursOf turns
 * the settings into the styles that ColouredRtf writes out with a whole text. ToControlPositions
 * and ChangedSpans serve a text already in the box, finding where its spans lie there and which of
 * them to colour again. ColouredRtf needs byte positions, so it must get the spans before
 * ToControlPositions overwrites them in place. FinishEditing stands apart and settles the events
 * and text of the edited macro.
 */
#include "EditorText.h"

namespace tessaly {

EditedMacro FinishEditing(const LanguageServices& services, const EventList& opening,
                          std::string_view shown, bool hadText, std::string_view text) {
    EditedMacro result;
    // The texts are compared, not the editing steps, so a change that was typed and then undone
    // still keeps the original events. Without a text of its own, the macro gets an empty
    // macroText here and stays a plain recording.
    if (text == shown) {
        result.events = opening;
        if (hadText) {
            result.macroText.assign(text);
        }
        return result;
    }
    CompileMacroText(services, text, result.events);
    result.macroText.assign(text);
    return result;
}

EditorColours EditorColoursOf(const Settings& settings) {
    // The mask keeps the three colour bytes and drops the top one: a stored -1 becomes 0xFFFFFF.
    // Any nonzero bold value counts as bold.
    const auto style = [](std::int32_t colour, std::int32_t bold) {
        return CategoryStyle{static_cast<std::uint32_t>(colour) & 0xFFFFFF, bold != 0};
    };
    EditorColours colours;
    colours.styles[static_cast<size_t>(TextCategory::Text)] =
        style(settings.textColor, settings.textBold);
    colours.styles[static_cast<size_t>(TextCategory::Event)] =
        style(settings.eventColor, settings.eventBold);
    colours.styles[static_cast<size_t>(TextCategory::Comment)] =
        style(settings.commentColor, settings.commentBold);
    colours.styles[static_cast<size_t>(TextCategory::SpecialKey)] =
        style(settings.specialKeyColor, settings.specialBold);
    colours.back = static_cast<std::uint32_t>(settings.backColor) & 0xFFFFFF;
    return colours;
}

void ToControlPositions(std::string_view text, const LeadBytes& leadBytes,
                        std::vector<ColouredSpan>& spans) {
    // Both counters move forward together and are not reset between spans, so spans out of order
    // would get wrong positions.
    size_t byte = 0;
    size_t position = 0;
    // The spans follow one another, so one walk over the text moves them all.
    const auto advanceTo = [&](size_t target) {
        while (byte < target) {
            const auto c = static_cast<unsigned char>(text[byte]);
            // In "a", CR, LF, "b" the break counts once, so a span at byte 3 of length 1 moves to
            // position 2, still of length 1. A CR or lead byte at the very end has no partner and
            // counts alone.
            const bool pair = (c == '\r' && byte + 1 < text.size() && text[byte + 1] == '\n') ||
                              (leadBytes[c] && byte + 1 < text.size());
            byte += pair ? 2 : 1;
            ++position;
        }
    };
    for (ColouredSpan& span : spans) {
        advanceTo(span.begin);
        const size_t begin = position;
        // Reads span.begin while it is still a byte position, so it must come before the
        // assignment below.
        advanceTo(span.begin + span.length);
        span.begin = begin;
        span.length = position - begin;
    }
}

SpanRange ChangedSpans(const std::vector<ColouredSpan>& before, size_t beforeLength,
                       const std::vector<ColouredSpan>& now, size_t nowLength) {
    size_t first = 0;
    while (first < before.size() && first < now.size() && before[first] == now[first]) {
        ++first;
    }
    size_t fromEnd = 0;
    // Subtracting first from both sizes keeps the matching end from overlapping the matching
    // beginning, so no span is counted twice.
    while (fromEnd < before.size() - first && fromEnd < now.size() - first) {
        const ColouredSpan& old = before[before.size() - 1 - fromEnd];
        const ColouredSpan& fresh = now[now.size() - 1 - fromEnd];
        // Spans are compared by their distance from the end of the text, since an edit shifts all
        // that follows it. A span at 8 of 10 and one at 10 of 12 are both 2 from the end and
        // match.
        if (old.length != fresh.length || old.category != fresh.category ||
            beforeLength - old.begin != nowLength - fresh.begin) {
            break;
        }
        ++fromEnd;
    }
    return {first, now.size() - fromEnd};
}

namespace {

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
void AppendColour(std::string& rtf, std::uint32_t colour) {
    rtf += "\\red" + std::to_string(colour & 0xFF) + "\\green" +
           std::to_string((colour >> 8) & 0xFF) + "\\blue" + std::to_string((colour >> 16) & 0xFF) +
           ";";
}

void AppendEscaped(std::string& rtf, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        // These three characters are rich text syntax and need a backslash to be read as text.
        case '\\':
        case '{':
        case '}':
            rtf += '\\';
            rtf += static_cast<char>(c);
            continue;
        case '\r':
            // Skips the LF of a CR LF pair, which would otherwise give a second paragraph.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            rtf += "\\par\n";
            continue;
        case '\n':
            rtf += "\\par\n";
            continue;
        case '\t':
            // The space ends the control word and is not part of the text.
            rtf += "\\tab ";
            continue;
        default:
            break;
        }
        // Other control bytes and those from 0x80 up are written as two hex digits, 0xE9 as e9,
        // and read in the code page named in the header.
        if (c < 0x20 || c >= 0x80) {
            rtf += "\\'";
            rtf += kHex[c >> 4];
            rtf += kHex[c & 0xF];
        } else {
            rtf += static_cast<char>(c);
        }
    }
}

} // namespace

std::string ColouredRtf(std::string_view text, const std::vector<ColouredSpan>& spans,
                        const EditorColours& colours, unsigned codePage) {
    std::string rtf;
    rtf.reserve(text.size() + text.size() / 2 + spans.size() * 10 + 200);
    rtf += "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "{\\colortbl;";
    for (const CategoryStyle& style : colours.styles) {
        AppendColour(rtf, style.colour);
    }
    rtf += "}\n";
    for (const ColouredSpan& span : spans) {
        // Bold is switched off explicitly, or it would carry over from the span before.
        const CategoryStyle& style = colours.Of(span.category);
        // Colour n of the table is category n - 1; the first entry is the automatic colour.
        rtf += "\\cf" + std::to_string(static_cast<int>(span.category) + 1) +
               (style.bold ? "\\b " : "\\b0 ");
        AppendEscaped(rtf, text.substr(span.begin, span.length));
    }
    // The box ends with a paragraph mark of its own, which the last one read becomes: a text
    // that ends with a line break needs one more.
    if (text.ends_with('\n') || text.ends_with('\r')) {
        rtf += "\\par\n";
    }
    rtf += "}";
    return rtf;
}

} // namespace tessaly
