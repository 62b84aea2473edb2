// Where a skinned button's caption and face go: pure arithmetic over measured sizes, so the
// painter only measures and draws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// A caption as drawn: "&&" shows one "&", the first single "&" underlines the character after
// it, any other single "&" is dropped.
struct CaptionText {
    std::string shown;
    std::optional<size_t> underlined; // index into `shown`

    bool operator==(const CaptionText&) const = default;
};
CaptionText ParseCaption(std::string_view caption);

struct CaptionOrigin {
    int x = 0;
    int y = 0;

    bool operator==(const CaptionOrigin&) const = default;
};
// The caption centred on a face of `width` by `height`; a pressed button shows it one pixel right
// and down.
CaptionOrigin PlaceCaption(int width, int height, int textWidth, int textHeight, bool pressed);

// The column of the left image that fills a button's middle: the second from its right edge; the
// only one of a one-pixel image; none of an empty image.
std::optional<int> StripColumn(int leftImageWidth);

} // namespace tessaly
