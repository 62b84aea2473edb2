// When a scheduled macro runs, as the Task Scheduler keeps it and the trigger dialog shows it:
// once at a date and time, daily at a time, weekly on a weekday at a time, or when the user logs
// on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

enum class RunKind { Once, Daily, Weekly, AtLogOn };

// A local date and time as the clock gives it; weekday 0 is Sunday.
struct ClockTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int weekday = 6;
};

struct ScheduleTrigger {
    RunKind kind = RunKind::Daily;
    // Once: when it runs. Daily and weekly: the first day and the time of day. At log-on: unused.
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    // Weekly only: 0 is Sunday, 6 Saturday.
    int weekday = 1;

    bool operator==(const ScheduleTrigger&) const = default;
};

inline constexpr std::array<const char*, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Which of the dialog's fields a kind of trigger uses.
struct TriggerFields {
    bool date = false;
    bool time = false;
    bool weekday = false;
};
TriggerFields FieldsOf(RunKind kind);

// What the dialog offers for a macro scheduled for the first time: daily, from today, at the next
// full hour.
ScheduleTrigger DefaultTrigger(const ClockTime& now);

// The dialog's texts: the date as "2026-12-24" and the time as "09:30" (24-hour clock).
std::string DateText(const ScheduleTrigger& trigger);
std::string TimeText(const ScheduleTrigger& trigger);
// The date and time the user typed, stored into `trigger`; false (and `trigger` unchanged) for a
// text that is not a real date or time of day. The time also takes one digit for the hour.
bool ReadDateText(std::string_view text, ScheduleTrigger& trigger);
bool ReadTimeText(std::string_view text, ScheduleTrigger& trigger);

} // namespace tessaly
