/*
 * Works out a button caption's text and position and the picture column for its middle, from plain
 * values alone.
 */
#include "SkinLayout.h"

namespace tessaly {

CaptionText ParseCaption(std::string_view caption) {
    CaptionText text;
    // "R&&D &Go" gives "R&D Go" with index 4 underlined.
    for (size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] != '&') {
            text.shown += caption[at];
            continue;
        }
        if (at + 1 < caption.size() && caption[at + 1] == '&') {
            text.shown += '&';
            ++at;
            continue;
        }
        if (!text.underlined && at + 1 < caption.size()) {
            text.underlined = text.shown.size();
        }
    }
    return text;
}

CaptionOrigin PlaceCaption(int width, int height, int textWidth, int textHeight, bool pressed) {
    const int shift = pressed ? 1 : 0;
    // Each half is rounded down separately: width 75 and text 20 give 37 - 10 = 27.
    return {width / 2 + shift - textWidth / 2, height / 2 + shift - textHeight / 2};
}

std::optional<int> StripColumn(int leftImageWidth) {
    if (leftImageWidth <= 0) {
        return std::nullopt;
    }
    return leftImageWidth >= 2 ? leftImageWidth - 2 : 0;
}

} // namespace tessaly
