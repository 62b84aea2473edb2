/*
 * Converts names between UTF-8 bytes and filesystem paths by way of char8_t, turning a
 * system_error from the conversion into an empty result that callers can test for.
 */
#include "Utf8Path.h"

#include <system_error>

namespace tessaly {

std::filesystem::path PathFromUtf8(std::string_view name) {
    try {
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    } catch (const std::system_error&) {
        return {};
    }
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    try {
        const std::u8string name = path.u8string();
        return std::string(name.begin(), name.end());
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace tessaly
