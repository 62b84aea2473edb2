// File names inside the program are UTF-8. A path made from them through char8_t makes the
// standard library use the wide file functions on Windows; one made from char would be read in
// the ANSI code page, which lacks most of the characters a file name may hold.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessaly {

// An empty path, which no file has, for a name that is not UTF-8 where the system needs it to be.
std::filesystem::path PathFromUtf8(std::string_view name);

std::string Utf8FromPath(const std::filesystem::path& path);

} // namespace tessaly
