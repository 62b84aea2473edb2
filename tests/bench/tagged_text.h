// A long macro text as the editor meets it: 10,000 tags (about 200 KB) of recorded keys and
// mouse, typed words and comments, as a long recording edited by hand reads.
#pragma once

#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace tessaly::bench {

inline constexpr std::size_t kTaggedTextTags = 10'000;

inline std::string MakeTaggedText() {
    static constexpr std::array kTagged = {
        "<Shift Down>h<Shift Up>ello, ", "<Left Button Down (100, 200)>",
        "<Left Button Up (100, 200)>",   "<Delay (250)>",
        "<Comment:the second form>",     "<Tab>",
        "<Ctrl Down>s<Ctrl Up>",         "<Mouse Move (420, 318)>",
        "<Activate:Untitled - Notepad>", "<Pause:(100)(200)(Check the form)>",
    };
    std::mt19937 random(7);
    std::string text;
    std::size_t tags = 0;
    while (tags < kTaggedTextTags) {
        const std::string_view piece = kTagged[random() % kTagged.size()];
        text += piece;
        text += random() % 4 == 0 ? "\r\n" : "text ";
        for (const char c : piece) {
            tags += c == '<';
        }
    }
    return text;
}

} // namespace tessaly::bench
