// A skinned button's caption: what is shown and underlined, and where it goes on the face.
#include "skins/SkinLayout.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(ParseCaption, ShowsDoubledAmpersandsAndUnderlinesTheFirstMarkedCharacter) {
    const struct {
        const char* caption;
        CaptionText expected;
    } cases[] = {
        {"&Run", {"Run", 0}},
        {"Run", {"Run", std::nullopt}},
        {"Activate Hot Keys && &Hide", {"Activate Hot Keys & Hide", 20}},
        {"Save && Close", {"Save & Close", std::nullopt}},
        {"&a&b", {"ab", 0}},
        {"Trailing&", {"Trailing", std::nullopt}},
        {"&&&x", {"&x", 1}},
        {"", {"", std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCaption(c.caption), c.expected) << c.caption;
    }
}

TEST(PlaceCaption, CentresTheTextAndShiftsItOnePixelWhilePressed) {
    EXPECT_EQ(PlaceCaption(100, 24, 40, 13, false), (CaptionOrigin{30, 6}));
    EXPECT_EQ(PlaceCaption(100, 24, 40, 13, true), (CaptionOrigin{31, 7}));
    // Halves are whole numbers each: 75 / 2 - 31 / 2 = 37 - 15.
    EXPECT_EQ(PlaceCaption(75, 21, 31, 14, false), (CaptionOrigin{22, 3}));
    // A caption wider than its button starts left of it.
    EXPECT_EQ(PlaceCaption(20, 10, 60, 10, false), (CaptionOrigin{-20, 0}));
}

TEST(StripColumn, IsTheSecondColumnFromTheRightOrNoneForAnEmptyImage) {
    EXPECT_EQ(StripColumn(64), 62);
    EXPECT_EQ(StripColumn(2), 0);
    EXPECT_EQ(StripColumn(1), 0);
    EXPECT_EQ(StripColumn(0), std::nullopt);
}

} // namespace
} // namespace tessaly
