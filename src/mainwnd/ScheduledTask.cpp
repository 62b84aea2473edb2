/*
 * Turns a schedule id into a task name and a trigger into task XML, and reads both back. TaskXml
 * puts the definition together from TriggerXml and Element; TriggerOfTaskXml goes the other way
 * with plain text searches through FindElement and ElementText, without an XML parser. Its steps
 * therefore depend on positions in the text, and a definition it can't follow gives nothing rather
 * than a guess.
 */
#include "ScheduledTask.h"

#include <charconv>
#include <cstdio>
#include <set>

namespace tessaly {
namespace {

constexpr std::string_view kTaskNamePrefix = "Macro ";

// Going byte by byte is fine for UTF-8, because the bytes of its longer sequences are never equal
// to one of these five ASCII characters.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string Element(std::string_view name, std::string_view text) {
    return "<" + std::string(name) + ">" + Escaped(text) + "</" + std::string(name) + ">";
}

std::string TriggerXml(const ScheduledTask& task) {
    const ScheduleTrigger& trigger = task.trigger;
    const std::string start = Element("StartBoundary", StartBoundary(trigger));
    switch (trigger.kind) {
    case RunKind::Once:
        return "<TimeTrigger>" + start + "<Enabled>true</Enabled></TimeTrigger>";
    case RunKind::Daily:
        return "<CalendarTrigger>" + start +
               "<Enabled>true</Enabled><ScheduleByDay><DaysInterval>1</DaysInterval>"
               "</ScheduleByDay></CalendarTrigger>";
    case RunKind::Weekly:
        // The remainder wraps a weekday of 7 to the name at index 0. A negative weekday must not
        // come in: -1 stays -1 and the cast makes it a huge index.
        return "<CalendarTrigger>" + start +
               "<Enabled>true</Enabled><ScheduleByWeek><DaysOfWeek><" +
               kWeekdayNames[static_cast<size_t>(trigger.weekday % 7)] +
               " /></DaysOfWeek><WeeksInterval>1</WeeksInterval></ScheduleByWeek>"
               "</CalendarTrigger>";
    case RunKind::AtLogOn:
        break;
    }
    return "<LogonTrigger><Enabled>true</Enabled>" + Element("UserId", task.user) +
           "</LogonTrigger>";
}

// The element `name` in `xml` from `from` on: where its start tag begins and where the text
// after the tag begins; nothing when it is not there. Attributes and a self-closing tag are
// allowed; a tag that only starts with the name is not it.
struct Found {
    size_t tag = std::string_view::npos;
    size_t content = std::string_view::npos;
};
// When searching for Command, a tag named CommandLine fails at the L that follows the name, and
// the search goes on one character further. Both positions returned count from the start of `xml`,
// not from `from`.
Found FindElement(std::string_view xml, std::string_view name, size_t from = 0) {
    const std::string open = "<" + std::string(name);
    for (size_t at = xml.find(open, from); at != std::string_view::npos;
         at = xml.find(open, at + 1)) {
        const size_t after = at + open.size();
        if (after < xml.size() &&
            std::string_view(" \t\r\n/>").find(xml[after]) != std::string_view::npos) {
            const size_t close = xml.find('>', after);
            if (close == std::string_view::npos) {
                return {};
            }
            return {at, close + 1};
        }
    }
    return {};
}

// The text of the first element `name` in `xml` from `from` on (no markup inside).
std::optional<std::string_view> ElementText(std::string_view xml, std::string_view name,
                                            size_t from = 0) {
    // The text is a view into `xml` and lives no longer than it does. Entities are left as they
    // are written, and an element without text gives an empty view, not nothing.
    const Found found = FindElement(xml, name, from);
    if (found.tag == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t end = xml.find('<', found.content);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return xml.substr(found.content, end - found.content);
}

} // namespace

std::string TaskName(long id) {
    return std::string(kTaskNamePrefix) + std::to_string(id);
}

std::optional<long> TaskIdFromName(std::string_view name) {
    if (!name.starts_with(kTaskNamePrefix)) {
        return std::nullopt;
    }
    name.remove_prefix(kTaskNamePrefix.size());
    // With "Macro 12" the number is 12 and the end is reached; "Macro 12a" stops at the a, and
    // "Macro 012" fails on its zero. from_chars reads a minus sign, which the test for a positive
    // id then turns away. An empty rest is already an error there, so name.front() is not reached
    // for it.
    long id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // Only the names this program writes: no sign, no leading zero, nothing after the number.
    if (error != std::errc() || end != name.data() + name.size() || id <= 0 || id > 0x7fffffffL ||
        name.front() == '0') {
        return std::nullopt;
    }
    return id;
}

long UnusedTaskId(const std::vector<std::string>& names, const std::function<bool(long)>& taken) {
    std::set<long> used;
    for (const std::string& name : names) {
        if (const std::optional<long> id = TaskIdFromName(name)) {
            used.insert(*id);
        }
    }
    // Schedule ids are stored as 32-bit numbers, whatever the width of long.
    constexpr long kHighest = 0x7fffffffL;
    // Tasks 3 and 7 give 8, no tasks give 1, and once the highest id is in use the search begins
    // again at 1. The comparison comes before the addition, so a 32-bit long can't overflow.
    long id = used.empty() ? 1 : *used.rbegin() < kHighest ? *used.rbegin() + 1 : 1;
    // The set is asked first, so `taken` is called just for ids that no listed name holds. It has
    // to answer false for at least one of those, or the search goes round without end.
    while (used.contains(id) || taken(id)) {
        id = id < kHighest ? id + 1 : 1;
    }
    return id;
}

std::string StartBoundary(const ScheduleTrigger& trigger) {
    // Four digits of year and two for each other field make 19 characters; snprintf would cut
    // anything longer to fit the buffer.
    char text[32] = {};
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", trigger.year, trigger.month,
                  trigger.day, trigger.hour, trigger.minute);
    return text;
}

bool ReadStartBoundary(std::string_view text, ScheduleTrigger& trigger) {
    const size_t separator = text.find('T');
    // The six characters are the T and the five of the time: with the T at index 10, the text
    // needs at least 16.
    if (separator == std::string_view::npos || text.size() < separator + 6) {
        return false;
    }
    const std::string_view rest = text.substr(separator + 6);
    // After the minutes may come nothing, a colon for seconds, a zone or a fraction. Another
    // character, such as a third digit in "09:300", makes the text invalid.
    if (!rest.empty() && std::string_view(":Z+-.").find(rest.front()) == std::string_view::npos) {
        return false;
    }
    // Reading into a copy keeps the caller's trigger whole when the date is good but the time is
    // not.
    ScheduleTrigger read = trigger;
    if (!ReadDateText(text.substr(0, separator), read) ||
        !ReadTimeText(text.substr(separator + 1, 5), read)) {
        return false;
    }
    trigger = read;
    return true;
}

// The declaration names UTF-16 while the string built here is UTF-8, so it has to be converted to
// wide text before an XML reader gets it. The limit PT0S means no limit, so a long macro is not
// stopped halfway.
std::string TaskXml(const ScheduledTask& task) {
    return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
           "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"
           "<RegistrationInfo>" +
           Element("Description", task.description) + "</RegistrationInfo><Triggers>" +
           TriggerXml(task) +
           "</Triggers><Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"
           "<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>"
           "<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>"
           "<StartWhenAvailable>true</StartWhenAvailable><Enabled>true</Enabled>"
           "<ExecutionTimeLimit>PT0S</ExecutionTimeLimit></Settings><Actions><Exec>" +
           Element("Command", task.program) + Element("Arguments", task.arguments) +
           "</Exec></Actions></Task>\n";
}

std::optional<ScheduleTrigger> TriggerOfTaskXml(std::string_view xml) {
    const Found triggers = FindElement(xml, "Triggers");
    if (triggers.tag == std::string_view::npos) {
        return std::nullopt;
    }
    // The first trigger is the element that follows <Triggers>.
    const size_t first = xml.find('<', triggers.content);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    ScheduleTrigger trigger;
    const std::string_view rest = xml.substr(first);
    // The offset counts in the whole of `xml`, not in `rest`, which is why the calls below pass
    // `first`.
    const auto startAt = [&](size_t from) {
        const std::optional<std::string_view> start = ElementText(xml, "StartBoundary", from);
        return start && ReadStartBoundary(*start, trigger);
    };
    // Position 0 in `rest` means that the first trigger itself is of this kind. A higher position
    // would belong to a later element, so it does not count.
    if (FindElement(rest, "LogonTrigger").tag == 0) {
        trigger.kind = RunKind::AtLogOn;
        return trigger;
    }
    if (FindElement(rest, "TimeTrigger").tag == 0) {
        trigger.kind = RunKind::Once;
        return startAt(first) ? std::optional(trigger) : std::nullopt;
    }
    if (FindElement(rest, "CalendarTrigger").tag != 0 || !startAt(first)) {
        return std::nullopt;
    }
    // Cutting out this one trigger keeps the days of a later trigger from being taken for its own.
    // Without an end tag the length is still larger than what remains, and substr takes everything
    // to the end.
    const size_t end = xml.find("</CalendarTrigger", first);
    const std::string_view calendar = xml.substr(first, end - first);
    if (FindElement(calendar, "ScheduleByDay").tag != std::string_view::npos) {
        trigger.kind = RunKind::Daily;
        return trigger;
    }
    const Found week = FindElement(calendar, "DaysOfWeek");
    if (week.tag == std::string_view::npos) {
        return std::nullopt;
    }
    // A task the user changed to several weekdays shows its first.
    for (size_t day = 0; day < kWeekdayNames.size(); ++day) {
        // The days are tried in the order of kWeekdayNames, so the lowest index wins wherever its
        // tag stands in the text.
        if (FindElement(calendar, kWeekdayNames[day], week.content).tag != std::string_view::npos) {
            trigger.kind = RunKind::Weekly;
            trigger.weekday = static_cast<int>(day);
            return trigger;
        }
    }
    return std::nullopt;
}

} // namespace tessaly
