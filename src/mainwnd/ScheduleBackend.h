// Where the macros' schedules are kept: the sibling scheduler when it is installed, otherwise the
// Windows Task Scheduler. Both are driven through ScheduleBackend, so the main window's schedule
// bookkeeping (Schedule, and the entries that follow an edited or deleted macro) is one piece of
// code whichever of them keeps the entries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessaly {

// What a schedule entry runs: this program in run mode on one macro of the saved file.
struct ScheduleEntry {
    std::string program;     // UTF-8
    std::string arguments;   // the run-mode tail, UTF-8
    std::string description; // the macro's, in the ANSI code page
};

class ScheduleBackend {
  public:
    virtual ~ScheduleBackend() = default;

    // The new entry's id; 0 when none was made, also when the user gave up choosing its time.
    virtual long Create(const ScheduleEntry& entry) = 0;
    // The entry runs `entry` from now on; `interactive` lets the user change when it runs. False
    // when the entry was not changed.
    virtual bool Update(long id, const ScheduleEntry& entry, bool interactive) = 0;
    virtual void Delete(long id) = 0;
    virtual bool Exists(long id) = 0;
};

using ScheduleBackendMaker = std::function<std::unique_ptr<ScheduleBackend>()>;

// The first backend that can be reached, trying the makers in order; a later one is not tried
// once an earlier one answered. Nothing when none can.
std::unique_ptr<ScheduleBackend>
FirstAvailableBackend(const std::vector<ScheduleBackendMaker>& makers);

// What the user chose for a macro that is already scheduled.
enum class ScheduleChoice { Replace, Edit, Delete, Close };

// Schedule on the macro whose entry is `scheduleId` (0 when not scheduled): an entry that vanished
// counts as none; without one a new one is made, otherwise `choose` says what happens to it. The
// macro's scheduleId afterwards.
long ScheduleMacro(ScheduleBackend& backend, long scheduleId, const ScheduleEntry& entry,
                   const std::function<ScheduleChoice()>& choose);
// An edited macro's entry follows its new description and arguments. The macro's scheduleId
// afterwards: 0 when the entry vanished.
long FollowEditedMacro(ScheduleBackend& backend, long scheduleId, const ScheduleEntry& entry);
// A deleted macro takes its entry with it.
void DeleteMacroSchedule(ScheduleBackend& backend, long scheduleId);

} // namespace tessaly
