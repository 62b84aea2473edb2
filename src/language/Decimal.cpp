/*
 * Reads a signed decimal number from the start of a text, counting in 64 bits and clamping to 32.
 */
#include "Decimal.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace tessaly {

int32_t ReadDecimal(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Grows no further once past the 32-bit range, so any length of digits is safe.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        magnitude = std::min(magnitude * 10 + (text[pos] - '0'), kLimit);
    }
    // The limit is one above the largest positive value so that the lowest negative stays
    // reachable: "99999999999" gives 2147483647, with a minus sign -2147483648.
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

} // namespace tessaly
