#include "MainWindowText.h"

#include "../system/Utf16Units.h"

namespace tessaly {

std::string MainWindowTitle(std::string_view fileName) {
    // The colon counts as a separator too, so "C:List.tsy" loses its drive. The folder goes first,
    // so a dot in a folder's name is not taken for the extension's.
    const size_t folderEnd = fileName.find_last_of("\\/:");
    std::string_view stem =
        folderEnd == std::string_view::npos ? fileName : fileName.substr(folderEnd + 1);
    // Only the last extension is dropped: "a.b.tsy" gives "a.b", and a name without a dot stays
    // whole.
    const size_t dot = stem.rfind('.');
    if (dot != std::string_view::npos) {
        stem = stem.substr(0, dot);
    }
    return std::string(stem) + " - " + std::string(kProgramName);
}

std::string MacroCountText(std::size_t count) {
    return "You have " + std::to_string(count) + " macros";
}

std::string IntroMessageText() {
    const std::string name(kProgramName);
    return name +
           " is perfect for all of the reptitive tasks you find yourself doing everyday, such as "
           "playing games, word processing, data and text editing, etc.\n\nJust click the <Add> "
           "button to begin.\n\nWe hope you enjoy " +
           name + ".  Please visit our web site at " + std::string(kMakerWebSite);
}

std::string LiveUpdateNotAvailableText() {
    return "Updates are not available in this version of " + std::string(kProgramName) + ".";
}

std::string HotKeysGivenUpText(std::span<const std::string> keys) {
    std::string named = keys.front();
    for (size_t index = 1; index < keys.size(); ++index) {
        named += (index + 1 == keys.size() ? " and " : ", ") + keys[index];
    }
    const bool one = keys.size() == 1;
    return std::string("Could not arm the hot key") + (one ? " " : "s ") + named +
           (one ? ": another program holds it." : ": another program holds them.");
}

std::string TrayTipText(std::string_view title) {
    constexpr size_t kLongestTip = 127;
    return std::string(Utf16Prefix(title, kLongestTip));
}

} // namespace tessaly
