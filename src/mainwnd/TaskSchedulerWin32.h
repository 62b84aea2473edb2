// The Windows Task Scheduler as the keeper of the macros' schedules, for when the sibling
// scheduler is not installed: each scheduled macro is a task of the current user in the program's
// task folder, named after its schedule id, that runs the macro in run mode.
#pragma once

#include <windows.h>

#include <taskschd.h>

#include "../system/ComWin32.h"
#include "ScheduleBackend.h"
#include "ScheduledTask.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tessaly {

class CTaskScheduler final : public ScheduleBackend {
  public:
    // Asks the user when a macro runs, starting from `shown`; nothing when the user gave up.
    using TriggerChooser = std::function<std::optional<ScheduleTrigger>(const ScheduleTrigger&)>;

    // The Task Scheduler of this computer, or nothing when it cannot be reached (COM must be
    // initialised on the thread). `folder` is where the tasks are kept.
    static std::unique_ptr<CTaskScheduler> Connect(TriggerChooser choose,
                                                   const std::wstring& folder = kTaskFolder);

    CTaskScheduler(ComPointer<ITaskService> service, TriggerChooser choose, std::wstring folder);

    // Asks for the trigger first.
    long Create(const ScheduleEntry& entry) override;
    // Changes the task's description and action and keeps the rest of it as it is, its trigger
    // too, unless `interactive`, which asks for a new trigger and writes the task anew.
    bool Update(long id, const ScheduleEntry& entry, bool interactive) override;
    void Delete(long id) override;
    bool Exists(long id) override;

  private:
    // The task folder, made when `make` and it is missing.
    ComPointer<ITaskFolder> Folder(bool make);
    bool Register(ITaskFolder& folder, long id, const ScheduleEntry& entry,
                  const ScheduleTrigger& trigger);
    bool Follow(ITaskFolder& folder, long id, IRegisteredTask& task, const ScheduleEntry& entry);

    ComPointer<ITaskService> service_;
    TriggerChooser choose_;
    std::wstring folder_;
};

} // namespace tessaly
