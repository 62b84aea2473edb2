// Decimal numbers as macro text and macro files write them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tessaly {

// Reads a number the way the C library's atol does (leading blanks, an optional sign, digits up
// to the first non-digit; no digits give 0), but clamped to the 32-bit range instead of
// overflowing, so a damaged file or a hostile tag cannot cause undefined behaviour.
int32_t ReadDecimal(std::string_view text);

} // namespace tessaly
