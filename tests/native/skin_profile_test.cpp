// "skins.ini" read as the profile functions read it: names without regard to capitals, blanks
// and quotes dropped, values cut by their buffers, and images that stay in the program's folder.
#include "skins/SkinProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

TEST(ProfileText, ReadsValuesAsTheProfileFunctionsDo) {
    const ProfileText profile("top=ignored\r\n"
                              "[Skins]\r\n"
                              "; a comment\r\n"
                              "  Skin0 =  red  \r\n"
                              "quoted=\" spaced \"\r\n"
                              "half=\"open\r\n"
                              "mixed='x\"\r\n"
                              "bare line\r\n"
                              "skin0=second\r\n"
                              "[ Blue ]\n"
                              "TextColor=1\n"
                              "[skins]\n"
                              "Skin0=third\n");
    const struct {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"Skins", "Skin0", "red"},       {"SKINS", "SKIN0", "red"},
        {"Skins", "quoted", " spaced "}, {"Skins", "half", "\"open"},
        {"Skins", "mixed", "'x\""},      {"Skins", "bare line", ""},
        {"blue", "textcolor", "1"},      {"Skins", "top", "dflt"},
        {"Nowhere", "Skin0", "dflt"},    {"Skins", "; a comment", "dflt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(profile.Value(c.section, c.key, 512, "dflt"), c.expected)
            << c.section << "/" << c.key;
    }
}

TEST(ProfileText, BuffersCutValuesAndKeyLists) {
    const std::string longName(600, 'n');
    const ProfileText profile("[S]\nk=" + longName + "\nalpha=1\nbeta=2\ngamma=3\n");
    EXPECT_EQ(profile.Value("S", "k", 512), std::string(511, 'n'));
    EXPECT_EQ(profile.Value("S", "missing", 3, "fallback"), "fa");
    EXPECT_EQ(profile.Value("S", "k", 0), "");
    // "k", "alpha", "beta" and "gamma" need 2 + 6 + 5 + 6 places and one for the end.
    EXPECT_EQ(profile.KeyNames("S", 20), (std::vector<std::string>{"k", "alpha", "beta", "gamma"}));
    EXPECT_EQ(profile.KeyNames("S", 16), (std::vector<std::string>{"k", "alpha", "beta", "g"}));
    EXPECT_EQ(profile.KeyNames("S", 14), (std::vector<std::string>{"k", "alpha", "beta"}));
    EXPECT_TRUE(profile.KeyNames("T", 1024).empty());
}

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
    slate.selTextColor = 0xFFFFFFFF;
    slate.dashColor = 0x7FFFFFFF;
    EXPECT_EQ(ReadSkin(profile, "Slate"), slate);

    // A skin without a section: no images, the default colours (blue text, red pressed, black
    // disabled).
    EXPECT_EQ(ReadSkin(ProfileText(""), "red"), SkinDescription{});
    EXPECT_EQ(SkinDescription{}.textColor, 16711680u);
}

TEST(ReadSkin, APreviewNameIsCutByItsSmallerBuffer) {
    const std::string name(300, 'p');
    const ProfileText profile("[red]\nPreview=" + name + "\nbtnleft=" + name + "\n");
    const SkinDescription skin = ReadSkin(profile, "red");
    EXPECT_EQ(skin.previewImage, std::string(259, 'p'));
    EXPECT_EQ(skin.leftImage, name);
}

TEST(ListSkins, ListsTheValuesInFileOrderAndTheFirstSkin) {
    const ProfileText profile(kSkins);
    EXPECT_EQ(ListSkins(profile), (std::vector<std::string>{"Slate", "red", "Slate"}));
    EXPECT_EQ(FirstSkinName(profile), "Slate");
    EXPECT_TRUE(ListSkins(ProfileText("")).empty());
    EXPECT_EQ(FirstSkinName(ProfileText("")), "");
}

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
