// The Task Scheduler's task of a scheduled macro: its name in the program's task folder, and the
// task definition (the Task Scheduler's XML) that runs the macro when its trigger comes.
#pragma once

#include "../wizard/ScheduleTrigger.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The folder of the program's tasks, and the name of the task of schedule id `id` in it.
inline constexpr wchar_t kTaskFolder[] = L"\\Tessaly";
std::string TaskName(long id);
// The schedule id that a task name of ours holds; nothing for any other name.
std::optional<long> TaskIdFromName(std::string_view name);
// An id that none of the tasks named `names` has: one above the highest in use, so that a macro
// still holding the id of a task removed behind its back does not come to own a new task; the
// lowest free id once the highest possible id is taken. An id for which `taken` says a task
// exists is skipped too, for a Task Scheduler that cannot list a folder's tasks.
long UnusedTaskId(const std::vector<std::string>& names, const std::function<bool(long)>& taken);

// A trigger's start as the Task Scheduler keeps it, local time: "2026-12-24T09:30:00".
std::string StartBoundary(const ScheduleTrigger& trigger);
// The date and time of a start boundary read into `trigger`; seconds, a fraction or a zone after
// the minutes are ignored. False, with `trigger` unchanged, for any other text.
bool ReadStartBoundary(std::string_view text, ScheduleTrigger& trigger);

// Everything a macro's task holds. Texts are UTF-8.
struct ScheduledTask {
    std::string program;
    std::string arguments;
    std::string description;
    ScheduleTrigger trigger;
    // The account whose log-on starts an at-log-on task: the user who scheduled it, so that the
    // task needs no administrator.
    std::string user;
};

// The task definition: the macro runs with the user's rights while the user is logged on, one
// copy at a time, on batteries too, and late when the computer was off at the time.
std::string TaskXml(const ScheduledTask& task);
// The first trigger of a task definition, when it is of a kind this program makes; nothing
// otherwise (the user may have changed the task in the Task Scheduler).
std::optional<ScheduleTrigger> TriggerOfTaskXml(std::string_view xml);

} // namespace tessaly
