/*
 * Peels bracketed fields off a view one call at a time without copying, so "(3)(ab)" yields "3",
 * then "ab", and leaves nothing.
 */
#include "Fields.h"

namespace tessaly {

std::string_view NextField(std::string_view& rest) {
    if (rest.empty() || rest.front() != '(') {
        rest.remove_prefix(rest.size() < 2 ? rest.size() : 2);
        return {};
    }
    const size_t close = rest.find(')', 1);
    if (close == std::string_view::npos) {
        const std::string_view field = rest.substr(1);
        rest = {};
        return field;
    }
    const std::string_view field = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
    return field;
}

} // namespace tessaly
