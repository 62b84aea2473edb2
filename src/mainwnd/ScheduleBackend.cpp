/*
 * Keeps a macro's stored schedule id in step with the entry it names when the macro is scheduled,
 * edited or deleted. The functions check a nonzero id with Exists before they touch the entry, as
 * it may have been removed elsewhere. ScheduleMacro and FollowEditedMacro return the id that the
 * caller has to store in place of the old one.
 */
#include "ScheduleBackend.h"

namespace tessaly {
std::unique_ptr<ScheduleBackend>
FirstAvailableBackend(const std::vector<ScheduleBackendMaker>& makers) {
    for (const ScheduleBackendMaker& make : makers) {
        if (std::unique_ptr<ScheduleBackend> backend = make()) {
            return backend;
        }
    }
    return nullptr;
}

long ScheduleMacro(ScheduleBackend& backend, long scheduleId, const ScheduleEntry& entry,
                   const std::function<ScheduleChoice()>& choose) {
    if (scheduleId != 0 && !backend.Exists(scheduleId)) {
        scheduleId = 0;
    }
    if (scheduleId == 0) {
        return backend.Create(entry);
    }
    switch (choose()) {
    case ScheduleChoice::Replace:
        // The old entry goes first, so a Create that returns 0 leaves the macro unscheduled.
        backend.Delete(scheduleId);
        return backend.Create(entry);
    case ScheduleChoice::Edit:
        backend.Update(scheduleId, entry, true);
        return scheduleId;
    case ScheduleChoice::Delete:
        backend.Delete(scheduleId);
        return 0;
    case ScheduleChoice::Close:
        break;
    }
    return scheduleId;
}

long FollowEditedMacro(ScheduleBackend& backend, long scheduleId, const ScheduleEntry& entry) {
    if (scheduleId == 0) {
        return 0;
    }
    if (!backend.Exists(scheduleId)) {
        return 0;
    }
    backend.Update(scheduleId, entry, false);
    return scheduleId;
}

void DeleteMacroSchedule(ScheduleBackend& backend, long scheduleId) {
    if (scheduleId != 0 && backend.Exists(scheduleId)) {
        backend.Delete(scheduleId);
    }
}

} // namespace tessaly
