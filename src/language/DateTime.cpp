/*
 * Writes a point in time in one of a fixed set of named formats. A name is looked up in the table
 * to get a strftime pattern, and the pattern is then filled from the time the caller passes in, so
 * formatting never reads the clock itself. An unknown name gives empty text. Month names, day
 * names and AM/PM follow the C locale in force.
 */
#include "DateTime.h"

#include "TextCase.h"

#include <algorithm>

namespace tessaly {

const std::array<DateTimeFormat, 55>& DateTimeFormats() {
    // Entries 35, 37, 42, 43, 48 and 49 do not follow their names; stored macros type exactly
    // these patterns, so they stay.
    static constexpr std::array<DateTimeFormat, 55> formats{{
        {"MM/DD/YY", "%m/%d/%y"},
        {"MM-DD-YY", "%m-%d-%y"},
        {"MM.DD.YY", "%m.%d.%y"},
        {"MM/DD/YYYY", "%m/%d/%Y"},
        {"MM-DD-YYYY", "%m-%d-%Y"},
        {"MM.DD.YYYY", "%m.%d.%Y"},
        {"DD/MM/YY", "%d/%m/%y"},
        {"DD-MM-YY", "%d-%m-%y"},
        {"DD.MM.YY", "%d.%m.%y"},
        {"DD/MM/YYYY", "%d/%m/%Y"},
        {"DD-MM-YYYY", "%d-%m-%Y"},
        {"DD.MM.YYYY", "%d.%m.%Y"},
        {"YY/MM/DD", "%y/%m/%d"},
        {"YY-MM-DD", "%y-%m-%d"},
        {"YY.MM.DD", "%y.%m.%d"},
        {"YYYY/MM/DD", "%Y/%m/%d"},
        {"YYYY-MM-DD", "%Y-%m-%d"},
        {"YYYY.MM.DD", "%Y.%m.%d"},
        {"MMM YYYY", "%b %Y"},
        {"DD MMM YY", "%d %b %y"},
        {"DD MMM YYYY", "%d %b %Y"},
        {"DD Mmmmm YY", "%d %B %y"},
        {"DD Mmmmm YYYY", "%d %B %Y"},
        {"Mmm DD YY", "%b %d %y"},
        {"Mmm DD, YY", "%b %d, %y"},
        {"Mmm DD YYYY", "%b %d %Y"},
        {"Mmm DD, YYYY", "%b %d, %Y"},
        {"Mmmmm DD YY", "%B %d %y"},
        {"Mmmmm DD, YY", "%B %d, %y"},
        {"Mmmmm DD YYYY", "%B %d %Y"},
        {"Mmmmm DD, YYYY", "%B %d, %Y"},
        {"MMDDYY", "%m%d%y"},
        {"MMDDYYYY", "%m%d%Y"},
        {"DDMMYY", "%d%m%y"},
        {"DDMMYYYY", "%m%d%Y"},
        {"YYMMDD", "%y%m%d"},
        {"YYYYMMDD", "%y%m%d"},
        {"hh:mm", "%H:%M"},
        {"hh.mm", "%H.%M"},
        {"hh,mm", "%H,%M"},
        {"hh:mm:ss", "%H:%M:%S"},
        {"hh.mm.ss", "%H.%M:%S"},
        {"hh,mm,ss", "%H,%M:%S"},
        {"hh:mm AM", "%I:%M %p"},
        {"hh.mm AM", "%I.%M %p"},
        {"hh,mm AM", "%I,%M %p"},
        {"hh:mm:ss AM", "%I:%M:%S %p"},
        {"hh.mm.ss AM", "%I.%M:%S %p"},
        {"hh,mm,ss AM", "%I,%M:%S %p"},
        {"hhmm", "%H%M"},
        {"hhmmss", "%H%M%S"},
        {"Mmmmm", "%B"},
        {"DDst", "%d"},
        {"WDAY", "%A"},
        {"day", "%a"},
    }};
    return formats;
}

// The first match wins, so a new name that differs from an earlier one only in case could not be
// reached: "Mmm YYYY" already finds "MMM YYYY".
std::string_view DateTimePattern(std::string_view name) {
    for (const DateTimeFormat& format : DateTimeFormats()) {
        if (EqualsIgnoringCase(format.name, name)) {
            return format.pattern;
        }
    }
    return {};
}

std::string FormatDateTime(std::string_view formatName, const std::tm& when) {
    // Copied because strftime needs a terminated string, which a view does not promise.
    const std::string pattern(DateTimePattern(formatName));
    char buffer[128];
    // The result is 0 when the text does not fit the buffer, and the length then makes an empty
    // string.
    const size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &when);
    std::string text(buffer, length);
    if (formatName == "DDst") {
        // The suffix goes by the last digit alone, so the 11th is written "11st".
        const char last = text.empty() ? '\0' : text.back();
        // "%d" writes two digits, so day 4 becomes "04th" and day 22 "22nd".
        text += last == '1' ? "st" : last == '2' ? "nd" : last == '3' ? "rd" : "th";
    }
    return text;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // Both variants fill the caller's own struct instead of a shared static one, but take their
    // arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

} // namespace tessaly
