// The date and time formats of the Datetime command.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace tessaly {

struct DateTimeFormat {
    std::string_view name;
    std::string_view pattern; // strftime notation
};

// The formats in the order the Date/Time dialog lists them.
const std::array<DateTimeFormat, 55>& DateTimeFormats();

// The pattern of a format name (compared ignoring case); empty for an unknown name.
std::string_view DateTimePattern(std::string_view name);

// The text a Datetime command types at local time `when` ("DDst" gets its ordinal suffix).
std::string FormatDateTime(std::string_view formatName, const std::tm& when);

// The current local time.
std::tm LocalNow();

} // namespace tessaly
