// The Task Scheduler keeping the macros' schedules: tasks made, changed and removed through
// CTaskScheduler and read back through the Task Scheduler's own interfaces; and the trigger
// dialog from its real template.
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "mainwnd/TaskSchedulerWin32.h"
#include "resources/resource.h"
#include "system/WideTextWin32.h"
#include "wizard/ScheduleTriggerDlgWin32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

using test::ItemText;
using test::MessageBoxText;
using test::ModalScript;
using test::Press;

// A folder of its own, so the test never touches the program's tasks.
constexpr wchar_t kTestFolder[] = L"\\Tessaly Test";

// A task as the Task Scheduler gives it back.
struct ReadTask {
    std::string path;
    std::string arguments;
    std::string description;
    TASK_TRIGGER_TYPE2 triggerType = TASK_TRIGGER_EVENT;
    std::string start;
    std::string xml;
};

class TaskScheduler : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_ITaskService, service_.PutVoid())));
        OwnedVariant local;
        ASSERT_TRUE(SUCCEEDED(
            service_->Connect(local.Value(), local.Value(), local.Value(), local.Value())));
        RemoveTestFolder();
        scheduler_ = CTaskScheduler::Connect(
            [this](const ScheduleTrigger& shown) {
                shown_.push_back(shown);
                return answer_;
            },
            kTestFolder);
        ASSERT_TRUE(scheduler_);
    }
    void TearDown() override {
        scheduler_.reset();
        if (service_) {
            RemoveTestFolder();
        }
        service_.Reset();
        ::CoUninitialize();
    }

    ComPointer<ITaskFolder> Folder(const std::wstring& path) {
        ComPointer<ITaskFolder> folder;
        const OwnedBstr name(path);
        if (FAILED(service_->GetFolder(name.Get(), folder.Put()))) {
            folder.Reset();
        }
        return folder;
    }

    // Removes the tasks the test made and the folder. Wine's Task Scheduler cannot list a
    // folder's tasks, so they are removed by the names they were given.
    void RemoveTestFolder() {
        ComPointer<ITaskFolder> folder = Folder(kTestFolder);
        if (!folder) {
            return;
        }
        for (const long id : made_) {
            const OwnedBstr name(WideFromUtf8(TaskName(id)));
            folder->DeleteTask(name.Get(), 0);
        }
        ComPointer<ITaskFolder> root = Folder(L"\\");
        const OwnedBstr name(std::wstring(kTestFolder).substr(1));
        EXPECT_TRUE(SUCCEEDED(root->DeleteFolder(name.Get(), 0)));
    }

    long Make(const ScheduleEntry& entry) {
        const long id = scheduler_->Create(entry);
        made_.push_back(id);
        return id;
    }

    // Whether this Task Scheduler keeps a task's actions and triggers; Wine 8's keeps neither
    // (it stores and gives back a task without them).
    bool KeepsActions(long id) {
        const std::optional<ReadTask> read = Read(id);
        return read && !read->path.empty();
    }

    // Task `id` of the test folder as the Task Scheduler reads it; nothing when it is not there.
    std::optional<ReadTask> Read(long id) {
        ComPointer<ITaskFolder> folder = Folder(kTestFolder);
        ComPointer<IRegisteredTask> task;
        ComPointer<ITaskDefinition> definition;
        const OwnedBstr name(WideFromUtf8(TaskName(id)));
        if (!folder || FAILED(folder->GetTask(name.Get(), task.Put())) ||
            FAILED(task->get_Definition(definition.Put()))) {
            return std::nullopt;
        }
        ReadTask read;
        ComPointer<IRegistrationInfo> info;
        OwnedBstr description;
        EXPECT_TRUE(SUCCEEDED(definition->get_RegistrationInfo(info.Put())) &&
                    SUCCEEDED(info->get_Description(description.Put())));
        read.description = Utf8FromWide(description.Text());
        OwnedBstr xml;
        EXPECT_TRUE(SUCCEEDED(task->get_Xml(xml.Put())));
        read.xml = Utf8FromWide(xml.Text());
        ComPointer<IActionCollection> actions;
        ComPointer<IAction> action;
        ComPointer<IExecAction> exec;
        OwnedBstr path;
        OwnedBstr arguments;
        if (SUCCEEDED(definition->get_Actions(actions.Put())) &&
            SUCCEEDED(actions->get_Item(1, action.Put())) &&
            SUCCEEDED(action->QueryInterface(IID_IExecAction, exec.PutVoid())) &&
            SUCCEEDED(exec->get_Path(path.Put())) &&
            SUCCEEDED(exec->get_Arguments(arguments.Put()))) {
            read.path = Utf8FromWide(path.Text());
            read.arguments = Utf8FromWide(arguments.Text());
        }
        ComPointer<ITriggerCollection> triggers;
        ComPointer<ITrigger> trigger;
        OwnedBstr start;
        if (SUCCEEDED(definition->get_Triggers(triggers.Put())) &&
            SUCCEEDED(triggers->get_Item(1, trigger.Put())) &&
            SUCCEEDED(trigger->get_Type(&read.triggerType)) &&
            SUCCEEDED(trigger->get_StartBoundary(start.Put()))) {
            read.start = Utf8FromWide(start.Text());
        }
        return read;
    }

    ComPointer<ITaskService> service_;
    std::unique_ptr<CTaskScheduler> scheduler_;
    std::optional<ScheduleTrigger> answer_;
    std::vector<ScheduleTrigger> shown_;
    std::vector<long> made_;
};

const ScheduleEntry kNightly{R"(C:\Program Files\Tessaly\tessaly.exe)",
                             R"( -r"Ctrl + F5" "C:\Macros\M&M.tsy")", "Nightly backup"};

const ScheduleTrigger kDaily{
    .kind = RunKind::Daily, .year = 2027, .month = 1, .day = 31, .hour = 18, .minute = 30};

// What any Task Scheduler keeps, Wine's included: the task under its id, with the macro's
// description; an edited macro's new description; a second macro's task of its own; and removal.
TEST_F(TaskScheduler, MakesChangesAndRemovesTheMacrosTask) {
    answer_ = kDaily;
    const long id = Make(kNightly);
    ASSERT_EQ(id, 1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, RunKind::Daily);
    EXPECT_TRUE(scheduler_->Exists(id));
    std::optional<ReadTask> read = Read(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->description, kNightly.description);

    // An edited macro: new text and arguments, and nobody is asked.
    const ScheduleEntry renamed{kNightly.program, R"( -r"Ctrl + F6" "C:\Macros\M&M.tsy")",
                                "Backup every night"};
    answer_.reset();
    EXPECT_TRUE(scheduler_->Update(id, renamed, false));
    EXPECT_EQ(shown_.size(), 1u);
    read = Read(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->description, renamed.description);

    // "Edit the Schedule": giving up changes nothing; a trigger chosen writes the task anew.
    EXPECT_FALSE(scheduler_->Update(id, kNightly, true));
    EXPECT_EQ(Read(id)->description, renamed.description);
    answer_ = kDaily;
    EXPECT_TRUE(scheduler_->Update(id, kNightly, true));
    EXPECT_EQ(Read(id)->description, kNightly.description);
    EXPECT_EQ(shown_.size(), 3u);

    // A second macro gets an id of its own; a task that is gone is not there to update.
    EXPECT_EQ(Make(kNightly), 2);
    scheduler_->Delete(id);
    EXPECT_FALSE(scheduler_->Exists(id));
    EXPECT_FALSE(Read(id));
    EXPECT_FALSE(scheduler_->Update(id, renamed, false));
    EXPECT_TRUE(scheduler_->Exists(2));
}

// The action and the trigger of each kind, where the Task Scheduler keeps them (not Wine 8's).
TEST_F(TaskScheduler, TaskRunsTheMacroWhenItsTriggerComes) {
    answer_ = kDaily;
    if (!KeepsActions(Make(kNightly))) {
        GTEST_SKIP() << "this Task Scheduler keeps no actions or triggers of a task";
    }
    ScheduleTrigger weekly = kDaily;
    weekly.kind = RunKind::Weekly;
    weekly.weekday = 3;
    ScheduleTrigger once = kDaily;
    once.kind = RunKind::Once;
    const struct {
        ScheduleTrigger trigger;
        TASK_TRIGGER_TYPE2 type;
        const char* inXml;
    } cases[] = {
        {once, TASK_TRIGGER_TIME, "<TimeTrigger"},
        {kDaily, TASK_TRIGGER_DAILY, "<DaysInterval>1</DaysInterval>"},
        {weekly, TASK_TRIGGER_WEEKLY, "<Wednesday"},
        {ScheduleTrigger{.kind = RunKind::AtLogOn}, TASK_TRIGGER_LOGON, "<LogonTrigger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inXml);
        answer_ = c.trigger;
        const long id = Make(kNightly);
        std::optional<ReadTask> read = Read(id);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->path, kNightly.program);
        EXPECT_EQ(read->arguments, kNightly.arguments);
        EXPECT_EQ(read->triggerType, c.type);
        EXPECT_NE(read->xml.find(c.inXml), std::string::npos) << read->xml;
        if (c.trigger.kind != RunKind::AtLogOn) {
            EXPECT_EQ(read->start, "2027-01-31T18:30:00");
        }
        // An edited macro keeps its trigger; "Edit the Schedule" starts from it.
        const ScheduleEntry renamed{kNightly.program, " -r\"F6\" \"x.tsy\"", "Renamed"};
        EXPECT_TRUE(scheduler_->Update(id, renamed, false));
        read = Read(id);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->arguments, renamed.arguments);
        EXPECT_EQ(read->triggerType, c.type);
        answer_.reset();
        EXPECT_FALSE(scheduler_->Update(id, renamed, true));
        ASSERT_FALSE(shown_.empty());
        EXPECT_EQ(shown_.back().kind, c.trigger.kind);
        if (c.trigger.kind != RunKind::AtLogOn) {
            EXPECT_EQ(shown_.back(), c.trigger);
        }
    }
}

TEST_F(TaskScheduler, NothingIsMadeWhenTheUserGivesUp) {
    answer_.reset();
    EXPECT_EQ(Make(kNightly), 0);
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_FALSE(Read(1));
}

// The dialog opens on the trigger it is given, with only that kind's fields to edit, refuses a
// date or time that is none, and closes on the trigger the user set.
TEST(ScheduleTriggerDialog, ShowsTheTriggerAndClosesOnTheOneSet) {
    const ScheduleTrigger weekly{.kind = RunKind::Weekly,
                                 .year = 2026,
                                 .month = 12,
                                 .day = 16,
                                 .hour = 9,
                                 .minute = 5,
                                 .weekday = 3};
    struct Shown {
        std::string date, time, weekday;
        bool dateEnabled, timeEnabled, weekdayEnabled, weeklyChecked;
    } shown{};
    const auto look = [](HWND dialog) {
        char weekday[32] = {};
        ::GetDlgItemTextA(dialog, IDC_TRIGGER_WEEKDAY, weekday, sizeof weekday);
        return Shown{ItemText(dialog, IDC_TRIGGER_DATE),
                     ItemText(dialog, IDC_TRIGGER_TIME),
                     weekday,
                     test::Enabled(dialog, IDC_TRIGGER_DATE),
                     test::Enabled(dialog, IDC_TRIGGER_TIME),
                     test::Enabled(dialog, IDC_TRIGGER_WEEKDAY),
                     test::Checked(dialog, IDC_TRIGGER_WEEKLY)};
    };
    Shown afterOnce{};
    Shown afterLogOn{};
    std::vector<std::string> refusals;
    const auto refuse = [&](HWND box) {
        refusals.push_back(MessageBoxText(box));
        Press(box, IDOK);
    };
    ModalScript script;
    script.Then("When to Run the Macro", [&](HWND dialog) { shown = look(dialog); })
        .Then("When to Run the Macro",
              [&](HWND dialog) {
                  ::CheckRadioButton(dialog, IDC_TRIGGER_ONCE, IDC_TRIGGER_LOGON,
                                     IDC_TRIGGER_LOGON);
                  Press(dialog, IDC_TRIGGER_LOGON);
              })
        .Then("When to Run the Macro",
              [&](HWND dialog) {
                  afterLogOn = look(dialog);
                  ::CheckRadioButton(dialog, IDC_TRIGGER_ONCE, IDC_TRIGGER_LOGON, IDC_TRIGGER_ONCE);
                  Press(dialog, IDC_TRIGGER_ONCE);
              })
        .Then("When to Run the Macro",
              [&](HWND dialog) {
                  afterOnce = look(dialog);
                  ::SetDlgItemTextA(dialog, IDC_TRIGGER_DATE, "2027-02-29");
                  Press(dialog, IDOK);
              })
        .Then("Error", refuse)
        .Then("When to Run the Macro",
              [&](HWND dialog) {
                  ::SetDlgItemTextA(dialog, IDC_TRIGGER_DATE, "2027-02-28");
                  ::SetDlgItemTextA(dialog, IDC_TRIGGER_TIME, "24:00");
                  Press(dialog, IDOK);
              })
        .Then("Error", refuse)
        .Then("When to Run the Macro", [&](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_TRIGGER_TIME, "6:45");
            Press(dialog, IDOK);
        });
    CScheduleTriggerDlg dialog(weekly);
    INT_PTR result = 0;
    script.Run([&] { result = dialog.DoModal(nullptr); });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(shown.date, "2026-12-16");
    EXPECT_EQ(shown.time, "09:05");
    EXPECT_EQ(shown.weekday, "Wednesday");
    EXPECT_TRUE(shown.weeklyChecked);
    EXPECT_FALSE(shown.dateEnabled);
    EXPECT_TRUE(shown.timeEnabled && shown.weekdayEnabled);
    EXPECT_FALSE(afterLogOn.dateEnabled || afterLogOn.timeEnabled || afterLogOn.weekdayEnabled);
    EXPECT_TRUE(afterOnce.dateEnabled && afterOnce.timeEnabled);
    EXPECT_FALSE(afterOnce.weekdayEnabled);
    EXPECT_EQ(refusals, (std::vector<std::string>{
                            "Please type the date as year-month-day, for example 2027-01-31.",
                            "Please type the time as hours:minutes, for example 18:30."}));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.trigger, (ScheduleTrigger{.kind = RunKind::Once,
                                               .year = 2027,
                                               .month = 2,
                                               .day = 28,
                                               .hour = 6,
                                               .minute = 45,
                                               .weekday = 3}));
}

} // namespace
} // namespace tessaly
