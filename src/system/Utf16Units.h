// The length of UTF-8 text as the wide Windows functions count it, in UTF-16 units: their buffers
// (a registry text, a tray tip) hold a number of those, not of bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace tessaly {

// A character beyond the basic plane counts two; a byte that begins no character counts one, as
// the system's conversion makes one replacement character of it.
std::size_t Utf16Length(std::string_view utf8);

// The longest beginning of the text that takes at most `units` UTF-16 units, cut between two
// characters.
std::string_view Utf16Prefix(std::string_view utf8, std::size_t units);

} // namespace tessaly
