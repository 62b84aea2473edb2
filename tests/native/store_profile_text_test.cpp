// Profile files read as the profile functions read them: names without regard to capitals, blanks
// and quotes dropped, values and key lists cut by their buffers.
#include "store/ProfileText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

TEST(ProfileText, ReadsValuesAsTheProfileFunctionsDo) {
    // The text mixes both kinds of line end and repeats a key and a section. Of the three values
    // for Skin0 the first one, red, is read.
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
    // Quotes are dropped only as a matching pair, so "open and 'x" keep theirs, and blanks inside
    // a pair survive. A line without an equals sign is a key with an empty value, whereas a
    // comment line or a key before the first section gives the default.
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
    // One of the 512 places is for the terminating zero, which leaves 511 characters.
    EXPECT_EQ(profile.Value("S", "k", 512), std::string(511, 'n'));
    // The default is cut in the same way: three places hold "fa" and the zero.
    EXPECT_EQ(profile.Value("S", "missing", 3, "fallback"), "fa");
    // With no places at all the result is empty.
    EXPECT_EQ(profile.Value("S", "k", 0), "");
    // "k", "alpha", "beta" and "gamma" need 2 + 6 + 5 + 6 places and one for the end.
    EXPECT_EQ(profile.KeyNames("S", 20), (std::vector<std::string>{"k", "alpha", "beta", "gamma"}));
    // The first three names take 13 places and the end takes one, so 16 leaves two: "g" and its
    // zero. With 14 nothing is left for a fourth name.
    EXPECT_EQ(profile.KeyNames("S", 16), (std::vector<std::string>{"k", "alpha", "beta", "g"}));
    EXPECT_EQ(profile.KeyNames("S", 14), (std::vector<std::string>{"k", "alpha", "beta"}));
    EXPECT_TRUE(profile.KeyNames("T", 1024).empty());
}

} // namespace
} // namespace tessaly
