/*
 * Keeps schedules as tasks in one Task Scheduler folder, each found by the name TaskName makes
 * from its id. Connect hands out an object whose service is already connected, and the public
 * calls fetch the folder anew each time, so no folder or task is held between them. Create and the
 * interactive Update ask for a trigger and write the whole task as XML through Register, while the
 * quiet Update goes through Follow, which edits the stored definition. Failed service calls
 * surface as 0, false or an empty pointer, except in Delete, which reports nothing.
 */
#include "TaskSchedulerWin32.h"

#include "../system/WideTextWin32.h"

#include <string>
#include <utility>
#include <vector>

namespace tessaly {
namespace {

// Local time with the seconds dropped: 14:05:59 counts as 14:05. The day of the week runs from 0
// for Sunday.
ClockTime Now() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wDayOfWeek};
}

std::string CurrentUser() {
    wchar_t name[256] = {};
    // The size is in characters, not bytes. If the query fails, the user name is empty.
    DWORD size = 256;
    return ::GetUserNameW(name, &size) ? Utf8FromWide(name) : std::string();
}

std::vector<std::string> TaskNames(ITaskFolder& folder) {
    std::vector<std::string> names;
    ComPointer<IRegisteredTaskCollection> tasks;
    LONG count = 0;
    // Hidden tasks are listed too, since their names are just as taken as those of visible ones.
    if (FAILED(folder.GetTasks(TASK_ENUM_HIDDEN, tasks.Put())) ||
        FAILED(tasks->get_Count(&count))) {
        return names;
    }
    // The collection counts from 1, so with a count of 3 the items are 1, 2 and 3. An item that
    // cannot be read is skipped and the others are kept.
    for (LONG i = 1; i <= count; ++i) {
        OwnedVariant index(static_cast<int>(i));
        ComPointer<IRegisteredTask> task;
        OwnedBstr name;
        if (SUCCEEDED(tasks->get_Item(index.Value(), task.Put())) &&
            SUCCEEDED(task->get_Name(name.Put()))) {
            names.push_back(Utf8FromWide(name.Text()));
        }
    }
    return names;
}

// The task's first action when it runs a program, which then runs the macro; otherwise a new one.
// The user's own further actions stay.
ComPointer<IExecAction> RunAction(IActionCollection& actions) {
    ComPointer<IAction> action;
    ComPointer<IExecAction> run;
    // Item 1 is the first action. An empty collection fails here, and an action of another kind
    // fails the query for IExecAction; both lead to a new action below.
    if (SUCCEEDED(actions.get_Item(1, action.Put())) &&
        SUCCEEDED(action->QueryInterface(IID_IExecAction, run.PutVoid()))) {
        return run;
    }
    if (FAILED(actions.Create(TASK_ACTION_EXEC, action.Put())) ||
        FAILED(action->QueryInterface(IID_IExecAction, run.PutVoid()))) {
        // An action that was made but offers no IExecAction must not look like success: callers
        // test only whether the pointer is empty.
        run.Reset();
    }
    return run;
}

ComPointer<IRegisteredTask> Task(ITaskFolder& folder, long id) {
    ComPointer<IRegisteredTask> task;
    const OwnedBstr name(WideFromUtf8(TaskName(id)));
    // Any failure, not just a missing task, reads as "no such task" to the callers.
    if (FAILED(folder.GetTask(name.Get(), task.Put()))) {
        task.Reset();
    }
    return task;
}

std::optional<ScheduleTrigger> TriggerOf(IRegisteredTask& task) {
    OwnedBstr xml;
    if (FAILED(task.get_Xml(xml.Put()))) {
        return std::nullopt;
    }
    return TriggerOfTaskXml(Utf8FromWide(xml.Text()));
}

} // namespace

std::unique_ptr<CTaskScheduler> CTaskScheduler::Connect(TriggerChooser choose,
                                                        const std::wstring& folder) {
    ComPointer<ITaskService> service;
    if (FAILED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_ITaskService, service.PutVoid()))) {
        return nullptr;
    }
    // Empty variants select the local computer and the current user's own logon. The service must
    // be connected before folders can be asked for, so an object is made only after this succeeds.
    OwnedVariant local;
    if (FAILED(service->Connect(local.Value(), local.Value(), local.Value(), local.Value()))) {
        return nullptr;
    }
    return std::make_unique<CTaskScheduler>(std::move(service), std::move(choose), folder);
}

CTaskScheduler::CTaskScheduler(ComPointer<ITaskService> service, TriggerChooser choose,
                               std::wstring folder)
    : service_(std::move(service)), choose_(std::move(choose)), folder_(std::move(folder)) {}

ComPointer<ITaskFolder> CTaskScheduler::Folder(bool make) {
    ComPointer<ITaskFolder> folder;
    const OwnedBstr path(folder_);
    // When `make` is false the search ends here, found or not. Update, Delete and Exists rely on
    // this to leave no new folder behind.
    if (SUCCEEDED(service_->GetFolder(path.Get(), folder.Put())) || !make) {
        return folder;
    }
    ComPointer<ITaskFolder> root;
    // The new folder is created from the root, so the same path serves for the lookup and for the
    // creation.
    const OwnedBstr rootPath(L"\\");
    OwnedVariant noSecurity;
    if (FAILED(service_->GetFolder(rootPath.Get(), root.Put())) ||
        FAILED(root->CreateFolder(path.Get(), noSecurity.Value(), folder.Put()))) {
        folder.Reset();
    }
    return folder;
}

bool CTaskScheduler::Register(ITaskFolder& folder, long id, const ScheduleEntry& entry,
                              const ScheduleTrigger& trigger) {
    // The description arrives in the ANSI code page while program and arguments are UTF-8 already.
    // It is converted so that the XML is built from one encoding.
    const ScheduledTask task{entry.program, entry.arguments, Utf8FromAnsi(entry.description),
                             trigger, CurrentUser()};
    const OwnedBstr name(WideFromUtf8(TaskName(id)));
    const OwnedBstr xml(WideFromUtf8(TaskXml(task)));
    OwnedVariant noUser;
    OwnedVariant noPassword;
    OwnedVariant noSecurity;
    ComPointer<IRegisteredTask> registered;
    // Create-or-update replaces a task of the same name, which lets Create and Update share this
    // method. With the interactive token the task runs in the user's logged-on session, so no
    // password is stored.
    return SUCCEEDED(folder.RegisterTask(
        name.Get(), xml.Get(), TASK_CREATE_OR_UPDATE, noUser.Value(), noPassword.Value(),
        TASK_LOGON_INTERACTIVE_TOKEN, noSecurity.Value(), registered.Put()));
}

long CTaskScheduler::Create(const ScheduleEntry& entry) {
    // The question comes before the folder is touched, so a user who gives up leaves no empty
    // folder. Giving up, a missing folder and a failed write all return 0.
    const std::optional<ScheduleTrigger> trigger = choose_(DefaultTrigger(Now()));
    ComPointer<ITaskFolder> folder = trigger ? Folder(true) : ComPointer<ITaskFolder>();
    if (!folder) {
        return 0;
    }
    ITaskFolder& tasks = *folder.Get();
    // The id search gets the listed names and also a direct lookup by id, because the list lacks
    // the tasks that could not be read.
    const long id = UnusedTaskId(TaskNames(tasks),
                                 [&](long taken) { return static_cast<bool>(Task(tasks, taken)); });
    return Register(*folder.Get(), id, entry, *trigger) ? id : 0;
}

bool CTaskScheduler::Update(long id, const ScheduleEntry& entry, bool interactive) {
    ComPointer<ITaskFolder> folder = Folder(false);
    ComPointer<IRegisteredTask> task =
        folder ? Task(*folder.Get(), id) : ComPointer<IRegisteredTask>();
    if (!task) {
        return false;
    }
    if (!interactive) {
        return Follow(*folder.Get(), id, *task.Get(), entry);
    }
    // A trigger this program does not make (the user may have changed the task in the Task
    // Scheduler) is shown as the default one.
    const std::optional<ScheduleTrigger> trigger =
        choose_(TriggerOf(*task.Get()).value_or(DefaultTrigger(Now())));
    // No trigger means the user gave up: the stored task stays unchanged and the result is false.
    return trigger && Register(*folder.Get(), id, entry, *trigger);
}

bool CTaskScheduler::Follow(ITaskFolder& folder, long id, IRegisteredTask& task,
                            const ScheduleEntry& entry) {
    ComPointer<ITaskDefinition> definition;
    ComPointer<IRegistrationInfo> info;
    ComPointer<IActionCollection> actions;
    const OwnedBstr description(WideFromAnsi(entry.description));
    // The order matters, as each call uses the pointer filled by the one before. The edits touch
    // only the fetched definition, so every early return leaves the stored task as it was.
    if (FAILED(task.get_Definition(definition.Put())) ||
        FAILED(definition->get_RegistrationInfo(info.Put())) ||
        FAILED(info->put_Description(description.Get())) ||
        FAILED(definition->get_Actions(actions.Put()))) {
        return false;
    }
    const ComPointer<IExecAction> run = RunAction(*actions.Get());
    const OwnedBstr program(WideFromUtf8(entry.program));
    const OwnedBstr arguments(WideFromUtf8(entry.arguments));
    if (!run || FAILED(run->put_Path(program.Get())) ||
        FAILED(run->put_Arguments(arguments.Get()))) {
        return false;
    }
    const OwnedBstr name(WideFromUtf8(TaskName(id)));
    OwnedVariant noUser;
    OwnedVariant noPassword;
    OwnedVariant noSecurity;
    ComPointer<IRegisteredTask> registered;
    // Only this call makes the edits take effect. Registering the fetched definition under the
    // same name carries over its triggers and settings.
    return SUCCEEDED(folder.RegisterTaskDefinition(
        name.Get(), definition.Get(), TASK_CREATE_OR_UPDATE, noUser.Value(), noPassword.Value(),
        TASK_LOGON_INTERACTIVE_TOKEN, noSecurity.Value(), registered.Put()));
}

void CTaskScheduler::Delete(long id) {
    if (ComPointer<ITaskFolder> folder = Folder(false)) {
        // Without a folder there is nothing to delete, and none is made for it.
        const OwnedBstr name(WideFromUtf8(TaskName(id)));
        folder->DeleteTask(name.Get(), 0);
    }
}

bool CTaskScheduler::Exists(long id) {
    ComPointer<ITaskFolder> folder = Folder(false);
    return folder && Task(*folder.Get(), id);
}

} // namespace tessaly
