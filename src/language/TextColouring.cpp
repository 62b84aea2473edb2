/*
 * Splits a macro text into consecutive coloured spans. ColourSpans jumps from one "<" to the next
 * and asks TagLengthAt whether a tag begins there; a recognised tag gets the category that
 * CategoryOf picks from its token. The stretches between tags go through addText, so the spans
 * touch and leave no gap.
 */
#include "TextColouring.h"

namespace tessaly {

TextCategory CategoryOf(const Token& token) {
    switch (token.message) {
    case kCmdDelay:
    case kCmdSound:
    case kCmdDatetime:
    case kCmdInclude:
    case kCmdPause:
    case kCmdCallDll:
    case kCmdCallMacro:
    case kCmdEnterData:
    case kCmdReboot:
    case kCmdEmail:
    case kCmdFileIo:
        return TextCategory::Event;
    case kCmdComment:
        return TextCategory::Comment;
    default:
        return TextCategory::SpecialKey;
    }
}

void ColourSpans(const LanguageServices& services, std::string_view text,
                 std::vector<ColouredSpan>& spans) {
    spans.clear();
    const auto addText = [&](size_t begin, size_t end) {
        if (end == begin) {
            return;
        }
        if (!spans.empty() && spans.back().category == TextCategory::Text) {
            spans.back().length += end - begin;
            return;
        }
        spans.push_back({begin, end - begin, TextCategory::Text});
    };
    Token token;
    size_t textBegin = 0;
    // Only a "<" can begin a tag: the text between them is passed over whole.
    for (size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos)) {
        const size_t length = TagLengthAt(services, text, pos, token);
        if (length == 0) {
            // This "<" stays in the current text run, as textBegin does not move; without the
            // step, find would return the same position forever.
            ++pos;
            continue;
        }
        addText(textBegin, pos);
        spans.push_back({pos, length, CategoryOf(token)});
        pos += length;
        textBegin = pos;
    }
    addText(textBegin, text.size());
}

} // namespace tessaly
