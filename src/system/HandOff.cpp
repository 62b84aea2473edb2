#include "HandOff.h"

#include <algorithm>
#include <cctype>

namespace tessaly {

bool IsMacroFileName(std::string_view fileName) {
    constexpr std::string_view kExtension = ".tsy";
    // The extension belongs to the last part of the path, never to a folder's name.
    const auto folderEnd = fileName.find_last_of("\\/");
    const auto name =
        folderEnd == std::string_view::npos ? fileName : fileName.substr(folderEnd + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const auto extension = name.substr(dot);
    return std::ranges::equal(extension, kExtension, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

} // namespace tessaly
