// The skins shipped with the program: skins.ini read as the program reads it, every skin it lists
// complete, its pictures loadable and its text colours legible on its texture.
#include "skins/SkinImageWin32.h"
#include "skins/SkinProfile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The shipped skins.ini, and the folder its picture names start from: in the source tree that is
// the resource folder, which holds skins\ just as the program's folder does.
std::string IniPath() {
    return WindowsPath(TESSALY_SKINS_INI);
}
std::string PictureFolder() {
    return WindowsPath(TESSALY_SKINS_BASE) + "\\";
}

const ProfileText& Shipped() {
    static const ProfileText profile = [] {
        std::ifstream file(IniPath(), std::ios::binary);
        return ProfileText(std::string(std::istreambuf_iterator<char>(file), {}));
    }();
    return profile;
}

std::string Value(const std::string& skin, const char* key) {
    return Shipped().Value(skin, key, 512);
}

// A picture of a skin, or none when it cannot be read.
SkinImage LoadPicture(const std::string& relative) {
    if (relative.empty()) {
        return nullptr;
    }
    SkinImage picture = LoadSkinImage(PictureFolder() + relative);
    if (!picture || !picture->GetWidth() || !picture->GetHeight()) {
        return nullptr;
    }
    return picture;
}

// A colour value as the program reads it: the whole value a decimal number of at most 24 bits.
std::optional<COLORREF> ParseColour(const std::string& text) {
    if (text.empty() || text.size() > 8 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const unsigned long value = std::stoul(text);
    if (value > 0xFFFFFF) {
        return std::nullopt;
    }
    return static_cast<COLORREF>(value);
}

double Luminance(BYTE red, BYTE green, BYTE blue) {
    const auto channel = [](BYTE value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(red) + 0.7152 * channel(green) + 0.0722 * channel(blue);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The lowest contrast of a colour against the texture's rows from top to bottom (fractions of
// its height).
double LowestContrast(Gdiplus::Bitmap& texture, COLORREF colour, double top, double bottom) {
    const double text = Luminance(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    const UINT height = texture.GetHeight();
    double lowest = 1e9;
    for (UINT y = static_cast<UINT>(top * height); y < static_cast<UINT>(bottom * height); ++y) {
        for (UINT x = 0; x < texture.GetWidth(); ++x) {
            Gdiplus::Color pixel;
            texture.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &pixel);
            lowest = std::min(lowest,
                              Contrast(text, Luminance(pixel.GetR(), pixel.GetG(), pixel.GetB())));
        }
    }
    return lowest;
}

// The first window takes Skin0 before the settings are read, and a fresh install's empty setting
// means "red": the same skin, or the main window changes its look as it starts.
TEST(ShippedSkins, FirstSkinIsRed) {
    ASSERT_FALSE(ListSkins(Shipped()).empty()) << IniPath();
    EXPECT_EQ(FirstSkinName(Shipped()), kFallbackSkinName);
}

TEST(ShippedSkins, EverySkinIsCompleteAndItsPicturesLoad) {
    const GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Started());
    for (const std::string& skin : ListSkins(Shipped())) {
        SCOPED_TRACE(skin);
        EXPECT_FALSE(Shipped().KeyNames(skin, 1024).empty());
        const SkinDescription read = ReadSkin(Shipped(), skin);
        for (const std::string& picture : {read.leftImage, read.rightImage, read.previewImage}) {
            EXPECT_TRUE(LoadPicture(picture)) << "\"" << picture << "\"";
        }
        for (const char* key : {"DisabledTextColor", "TextColor", "SelTextColor", "DashColor"}) {
            EXPECT_TRUE(ParseColour(Value(skin, key))) << key << "=" << Value(skin, key);
        }
    }
}

// Labels lie anywhere on the stretched texture; a button's caption lies across the middle of
// the texture squeezed to the button's height.
TEST(ShippedSkins, TextColoursAreLegibleOnTheTexture) {
    const GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Started());
    const struct {
        const char* key;
        double top;
        double bottom;
        double lowest;
    } rules[] = {
        {"TextColor", 0.0, 1.0, 4.5},
        {"SelTextColor", 0.25, 0.75, 3.0},
        {"DisabledTextColor", 0.25, 0.75, 2.0},
    };
    for (const std::string& skin : ListSkins(Shipped())) {
        SCOPED_TRACE(skin);
        const auto texture = LoadPicture(ReadSkin(Shipped(), skin).leftImage);
        ASSERT_TRUE(texture);
        for (const auto& rule : rules) {
            const auto colour = ParseColour(Value(skin, rule.key));
            ASSERT_TRUE(colour) << rule.key;
            EXPECT_GE(LowestContrast(*texture, *colour, rule.top, rule.bottom), rule.lowest)
                << rule.key;
        }
    }
}

} // namespace
} // namespace tessaly
