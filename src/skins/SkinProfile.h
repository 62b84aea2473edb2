// "skins.ini": the skins the program offers and what each is made of. The file is a profile
// file; it is read here by the profile functions' own rules, including the fixed buffers the
// values are read into, so the program and its tests read it alike.
#pragma once

#include "../store/ProfileText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// One skin: its image files (relative to the program's folder, empty for none) and its colours
// (the platform's colour values: red in the low byte).
struct SkinDescription {
    std::string leftImage;
    std::string rightImage;
    std::string previewImage;
    std::uint32_t disabledTextColor = 0;
    std::uint32_t textColor = 0xFF0000;
    std::uint32_t selTextColor = 0x0000FF;
    std::uint32_t dashColor = 0x0000FF;

    bool operator==(const SkinDescription&) const = default;
};

// The skin used when the setting names none.
inline constexpr char kFallbackSkinName[] = "red";

// The skin `name` describes; an empty name is the fallback skin. An image value that would lead
// out of the program's folder counts as no image.
SkinDescription ReadSkin(const ProfileText& profile, std::string_view name);

// The skin names under "Skins", in the file's order.
std::vector<std::string> ListSkins(const ProfileText& profile);

// "Skin0" of "Skins": the skin of the first window, before the user's setting applies.
std::string FirstSkinName(const ProfileText& profile);

// Whether an image value stays inside the program's folder: relative, without a drive, a stream
// or a step of dots only (".." and its spellings).
bool IsConfinedImagePath(std::string_view value);

} // namespace tessaly
