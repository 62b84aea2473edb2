/*
 * Holds the date and time rules of a macro's schedule: which fields a kind of run uses, the
 * trigger first offered, and the conversion of dates and times to text and back. The readers take
 * the text apart from the front with TakeNumber and TakeChar, and write to the trigger only when
 * everything is valid. A failed read therefore leaves it unchanged.
 */
#include "ScheduleTrigger.h"

#include <charconv>
#include <cstdio>

namespace tessaly {
namespace {

bool LeapYear(int year) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; callers check or wrap it first.
int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// A number of exactly `digits` digits (or 1 to `digits` when `atMost`) at the front of `text`,
// which is advanced past it.
std::optional<int> TakeNumber(std::string_view& text, size_t digits, bool atMost = false) {
    size_t length = 0;
    // Stops at `digits` even if more follow: "123" with 2 gives 12 and leaves "3", which the
    // caller's next check refuses.
    while (length < text.size() && length < digits && text[length] >= '0' && text[length] <= '9') {
        ++length;
    }
    if (length == 0 || (!atMost && length != digits)) {
        return std::nullopt;
    }
    int number = 0;
    std::from_chars(text.data(), text.data() + length, number);
    text.remove_prefix(length);
    return number;
}

bool TakeChar(std::string_view& text, char expected) {
    if (text.empty() || text.front() != expected) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

} // namespace

TriggerFields FieldsOf(RunKind kind) {
    switch (kind) {
    case RunKind::Once:
        return {.date = true, .time = true, .weekday = false};
    case RunKind::Daily:
        return {.date = false, .time = true, .weekday = false};
    case RunKind::Weekly:
        return {.date = false, .time = true, .weekday = true};
    case RunKind::AtLogOn:
        break;
    }
    return {};
}

// The minutes are dropped: 14:05 and 14:59 both give 15:00.
ScheduleTrigger DefaultTrigger(const ClockTime& now) {
    ScheduleTrigger trigger{.kind = RunKind::Daily,
                            .year = now.year,
                            .month = now.month,
                            .day = now.day,
                            .hour = now.hour + 1,
                            .minute = 0,
                            .weekday = now.weekday};
    if (trigger.hour < 24) {
        return trigger;
    }
    // The next full hour is tomorrow's first.
    trigger.hour = 0;
    trigger.weekday = (now.weekday + 1) % 7;
    // The carry runs from day to month to year: 23:10 on 31 December 2024 becomes 00:00 on 1
    // January 2025.
    if (++trigger.day > DaysInMonth(trigger.year, trigger.month)) {
        trigger.day = 1;
        if (++trigger.month > 12) {
            trigger.month = 1;
            ++trigger.year;
        }
    }
    return trigger;
}

std::string DateText(const ScheduleTrigger& trigger) {
    char text[16] = {};
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", trigger.year, trigger.month, trigger.day);
    return text;
}

std::string TimeText(const ScheduleTrigger& trigger) {
    char text[8] = {};
    std::snprintf(text, sizeof text, "%02d:%02d", trigger.hour, trigger.minute);
    return text;
}

bool ReadDateText(std::string_view text, ScheduleTrigger& trigger) {
    const std::optional<int> year = TakeNumber(text, 4);
    if (!year || !TakeChar(text, '-')) {
        return false;
    }
    const std::optional<int> month = TakeNumber(text, 2);
    if (!month || !TakeChar(text, '-')) {
        return false;
    }
    const std::optional<int> day = TakeNumber(text, 2);
    // Text left over is an error, so "2024-02-093" fails. The month is tested before DaysInMonth
    // uses it, and 2023-02-29 is refused. The weekday is not adjusted to the new date.
    if (!day || !text.empty() || *year < 1601 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month)) {
        return false;
    }
    trigger.year = *year;
    trigger.month = *month;
    trigger.day = *day;
    return true;
}

bool ReadTimeText(std::string_view text, ScheduleTrigger& trigger) {
    // The hour may have one digit but the minute needs two: "9:05" is read, "9:5" and "24:00" are
    // refused.
    const std::optional<int> hour = TakeNumber(text, 2, true);
    if (!hour || !TakeChar(text, ':')) {
        return false;
    }
    const std::optional<int> minute = TakeNumber(text, 2);
    if (!minute || !text.empty() || *hour > 23 || *minute > 59) {
        return false;
    }
    trigger.hour = *hour;
    trigger.minute = *minute;
    return true;
}

} // namespace tessaly
