#include "SkinProfile.h"

#include <algorithm>
#include <cstdint>

namespace tessaly {
namespace {

// The buffers the values are read into: 512 characters, the preview's file name 260, and the
// lists of the "Skins" section 1024.
constexpr size_t kValueBuffer = 512;
constexpr size_t kPreviewBuffer = 260;
constexpr size_t kListBuffer = 1024;

constexpr char kSkinsSection[] = "Skins";

// A decimal number as the C library's conversion reads one: blanks, a sign, the digits up to the
// first other character; beyond the range of a 32-bit number it stays at the nearest end.
std::uint32_t DecimalColour(std::string_view text) {
    text = TrimmedProfileBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{INT32_MAX} + 1);
    }
    value = negative ? -value : std::min<std::int64_t>(value, INT32_MAX);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

std::string ImageValue(const ProfileText& profile, std::string_view skin, std::string_view key,
                       size_t bufferSize) {
    std::string value = profile.Value(skin, key, bufferSize);
    return IsConfinedImagePath(value) ? value : std::string();
}

std::uint32_t ColourValue(const ProfileText& profile, std::string_view skin, std::string_view key,
                          std::string_view fallback) {
    return DecimalColour(profile.Value(skin, key, kValueBuffer, fallback));
}

} // namespace

SkinDescription ReadSkin(const ProfileText& profile, std::string_view name) {
    const std::string_view skin = name.empty() ? std::string_view(kFallbackSkinName) : name;
    SkinDescription description;
    description.leftImage = ImageValue(profile, skin, "btnleft", kValueBuffer);
    description.rightImage = ImageValue(profile, skin, "btnright", kValueBuffer);
    description.previewImage = ImageValue(profile, skin, "Preview", kPreviewBuffer);
    description.disabledTextColor = ColourValue(profile, skin, "DisabledTextColor", "0");
    description.textColor = ColourValue(profile, skin, "TextColor", "16711680");
    description.selTextColor = ColourValue(profile, skin, "SelTextColor", "255");
    description.dashColor = ColourValue(profile, skin, "DashColor", "255");
    return description;
}

std::vector<std::string> ListSkins(const ProfileText& profile) {
    std::vector<std::string> skins;
    for (const std::string& key : profile.KeyNames(kSkinsSection, kListBuffer)) {
        skins.push_back(profile.Value(kSkinsSection, key, kListBuffer));
    }
    return skins;
}

std::string FirstSkinName(const ProfileText& profile) {
    return profile.Value(kSkinsSection, "Skin0", kValueBuffer);
}

bool IsConfinedImagePath(std::string_view value) {
    if (value.empty() || value.front() == '\\' || value.front() == '/' ||
        value.find(':') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= value.size()) {
        const size_t end = std::min(value.find_first_of("\\/", start), value.size());
        // Windows drops trailing dots from a step, so "..." climbs as ".." does.
        const std::string_view step = TrimmedProfileBlanks(value.substr(start, end - start));
        if (step.size() >= 2 && step.find_first_not_of('.') == std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace tessaly
