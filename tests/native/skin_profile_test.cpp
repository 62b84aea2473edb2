// "skins.ini": the skins it lists, their images that stay in the program's folder and their
// colours with their defaults.
#include "skins/SkinProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// The sections stand in a different order from the list, so a skin has to be found by name. Slate
// collects the awkward values: two images outside the folder, a number between blanks, a negative
// one and one too large for 32 bits.
constexpr char kSkins[] = "[Skins]\n"
                          "Skin0=Slate\n"
                          "Skin1=red\n"
                          "Other=Slate\n"
                          "[red]\n"
                          "btnleft=skins\\red_left.png\n"
                          "btnright=skins\\red_right.png\n"
                          "Preview=skins\\red_preview.png\n"
                          "TextColor=128\n"
                          "[Slate]\n"
                          "btnleft=..\\outside.png\n"
                          "btnright=C:\\Windows\\right.png\n"
                          "Preview=skins\\slate_preview.png\n"
                          "DisabledTextColor=8421504\n"
                          "TextColor= 16777215 \n"
                          "SelTextColor=-1\n"
                          "DashColor=99999999999\n";

TEST(ReadSkin, TakesTheSkinsFilesAndColoursWithTheirDefaults) {
    const ProfileText profile(kSkins);
    // The expected skins start from the defaults, so comparing whole descriptions also checks that
    // keys absent from the section keep their default values.
    SkinDescription red;
    red.leftImage = "skins\\red_left.png";
    red.rightImage = "skins\\red_right.png";
    red.previewImage = "skins\\red_preview.png";
    red.textColor = 128;
    EXPECT_EQ(ReadSkin(profile, "red"), red);
    EXPECT_EQ(ReadSkin(profile, ""), red) << "an empty name is the fallback skin";
    EXPECT_EQ(ReadSkin(profile, "RED"), red);

    // Images outside the program's folder are none; colours as the C library reads numbers.
    SkinDescription slate;
    slate.previewImage = "skins\\slate_preview.png";
    slate.disabledTextColor = 8421504;
    slate.textColor = 16777215;
    // -1 wraps to all bits set once it is stored unsigned, whereas 99999999999 on the next line
    // stops at the largest signed 32-bit value.
    slate.selTextColor = 0xFFFFFFFF;
    slate.dashColor = 0x7FFFFFFF;
    EXPECT_EQ(ReadSkin(profile, "Slate"), slate);

    // A skin without a section: no images, the default colours (blue text, red pressed, black
    // disabled).
    EXPECT_EQ(ReadSkin(ProfileText(""), "red"), SkinDescription{});
    // 16711680 is 0xFF0000, which is blue when red is kept in the lowest byte.
    EXPECT_EQ(SkinDescription{}.textColor, 16711680u);
}

// Both keys hold the same 300 characters. The preview is cut to 259, which with a terminating null
// makes 260, while the left image comes back whole.
TEST(ReadSkin, APreviewNameIsCutByItsSmallerBuffer) {
    const std::string name(300, 'p');
    const ProfileText profile("[red]\nPreview=" + name + "\nbtnleft=" + name + "\n");
    const SkinDescription skin = ReadSkin(profile, "red");
    EXPECT_EQ(skin.previewImage, std::string(259, 'p'));
    EXPECT_EQ(skin.leftImage, name);
}

// Every value in the section counts, whatever its key, so "Other=Slate" lists Slate a second time;
// duplicates are kept.
TEST(ListSkins, ListsTheValuesInFileOrderAndTheFirstSkin) {
    const ProfileText profile(kSkins);
    EXPECT_EQ(ListSkins(profile), (std::vector<std::string>{"Slate", "red", "Slate"}));
    EXPECT_EQ(FirstSkinName(profile), "Slate");
    EXPECT_TRUE(ListSkins(ProfileText("")).empty());
    EXPECT_EQ(FirstSkinName(ProfileText("")), "");
}

// The value is judged as written and not resolved: "skins/../x" would end inside the folder but is
// still refused, unlike in ConfinedPath. Dots within a longer name, as in "a..b", are harmless.
TEST(IsConfinedImagePath, RefusesWhatLeavesTheProgramFolder) {
    const struct {
        const char* value;
        bool confined;
    } cases[] = {
        {"skins\\red.png", true},    {"red.png", true},
        {"a..b\\c.png", true},       {"..\\red.png", false},
        {"skins\\..\\..\\x", false}, {"skins/../x", false},
        {"...\\x", false},           {"skins\\ .. \\x", false},
        {"\\Windows\\x.png", false}, {"/etc/x.png", false},
        {"C:\\x.png", false},        {"C:x.png", false},
        {"red.png:stream", false},   {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsConfinedImagePath(c.value), c.confined) << c.value;
    }
}

} // namespace
} // namespace tessaly
