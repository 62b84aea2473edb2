// Any bytes as "skins.ini": every value fits its buffer, every image named stays in the program's
// folder, and every caption read from it lays out inside what it shows.
#include "skins/SkinLayout.h"
#include "skins/SkinProfile.h"
#include "store/ProfileText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tessaly;

// Aborting, not returning, is what makes the fuzzer count the input as a failure and keep it.
void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void CheckImage(const std::string& image, size_t bufferSize) {
    // The strict comparison leaves a byte for the ending zero: a buffer of 512 takes at most 511
    // characters.
    Require(image.size() < bufferSize, "an image name longer than its buffer");
    // An empty name means no image, so it has no path to confine.
    Require(image.empty() || IsConfinedImagePath(image), "an image outside the program folder");
}

void CheckSkin(const ProfileText& profile, std::string_view name) {
    const SkinDescription skin = ReadSkin(profile, name);
    CheckImage(skin.leftImage, 512);
    CheckImage(skin.rightImage, 512);
    CheckImage(skin.previewImage, 260);
    const CaptionText caption = ParseCaption(name);
    Require(caption.shown.size() <= name.size(), "a caption longer than its text");
    // The underline is an index into the shown text, so an index equal to its length is already
    // past the last letter.
    Require(!caption.underlined || *caption.underlined < caption.shown.size(),
            "an underline outside the caption");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ProfileText profile(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t listed = 0;
    for (const std::string& key : profile.KeyNames("Skins", 1024)) {
        // Each name is counted with one ending zero; the strict bound after the loop leaves room
        // for one more.
        listed += key.size() + 1;
    }
    Require(listed < 1024, "more key names than their buffer holds");
    for (const std::string& name : ListSkins(profile)) {
        Require(name.size() < 1024, "a skin name longer than its buffer");
        CheckSkin(profile, name);
    }
    CheckSkin(profile, FirstSkinName(profile));
    // The empty name is read whatever the input lists, so a skin without a name is covered too.
    CheckSkin(profile, "");
    return 0;
}
