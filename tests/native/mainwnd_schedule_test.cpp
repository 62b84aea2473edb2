// Scheduling a macro whichever scheduler keeps the entries: the bookkeeping of Schedule, Edit and
// Delete against a scheduler that records what it is asked; the Task Scheduler's task names, ids
// and definitions; and the trigger dialog's texts.
#include "mainwnd/ScheduleBackend.h"
#include "mainwnd/ScheduledTask.h"
#include "wizard/ScheduleTrigger.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Answers Exists with `exists` and Create with `created`, and writes down each call.
class RecordingBackend : public ScheduleBackend {
  public:
    bool exists = true;
    // The id that Create hands out. The bookkeeping takes 0 to mean that no entry was made.
    long created = 9;
    std::vector<std::string> calls;

    long Create(const ScheduleEntry& entry) override {
        // Program and arguments are joined without a blank because the arguments bring their own
        // leading one.
        calls.push_back("create " + entry.program + entry.arguments + " (" + entry.description +
                        ")");
        return created;
    }
    bool Update(long id, const ScheduleEntry& entry, bool interactive) override {
        // Adds a blank before the arguments, which start with one already; that is why the
        // expected update texts hold two in a row. The interactive flag shows as " asking", so a
        // silent update can be told from one that may question the user.
        calls.push_back("update " + std::to_string(id) + " " + entry.arguments +
                        (interactive ? " asking" : ""));
        return true;
    }
    void Delete(long id) override { calls.push_back("delete " + std::to_string(id)); }
    bool Exists(long id) override {
        calls.push_back("exists " + std::to_string(id));
        return exists;
    }
};

// The blank at the front of the arguments belongs to the value: program and arguments are put
// together as they are.
const ScheduleEntry kEntry{"tessaly.exe", R"( -r"F5" "m.tsy")", "Nightly"};
const std::string kCreate = R"(create tessaly.exe -r"F5" "m.tsy" (Nightly))";

// ScheduleMacro returns the id the macro must remember from now on, with 0 for not scheduled. An
// id of 0 leads straight to Create, with neither a look-up nor a question. An id whose entry has
// vanished is treated the same way after the look-up. Replace deletes the old entry before it
// makes the new one, and therefore returns the new id 9, while Edit keeps id 4.
TEST(ScheduleBookkeeping, ScheduleMakesReplacesEditsOrDeletesTheEntry) {
    const struct {
        const char* name;
        long id;
        bool exists;
        long created;
        // Set to Close in the cases where the chooser is not expected to show, since the value is
        // not read there.
        ScheduleChoice choice;
        std::vector<std::string> calls;
        long idAfter;
    } cases[] = {
        {"not scheduled", 0, true, 9, ScheduleChoice::Close, {kCreate}, 9},
        {"nothing made", 0, true, 0, ScheduleChoice::Close, {kCreate}, 0},
        {"entry vanished", 4, false, 9, ScheduleChoice::Close, {"exists 4", kCreate}, 9},
        {"replace", 4, true, 9, ScheduleChoice::Replace, {"exists 4", "delete 4", kCreate}, 9},
        {"edit",
         4,
         true,
         9,
         ScheduleChoice::Edit,
         {"exists 4", R"(update 4  -r"F5" "m.tsy" asking)"},
         4},
        {"delete", 4, true, 9, ScheduleChoice::Delete, {"exists 4", "delete 4"}, 0},
        {"close", 4, true, 9, ScheduleChoice::Close, {"exists 4"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBackend backend;
        backend.exists = c.exists;
        backend.created = c.created;
        int asked = 0;
        // Stands in for the dialog. Counting the calls is what proves that the user is not asked
        // about an entry that does not exist.
        const long idAfter = ScheduleMacro(backend, c.id, kEntry, [&] {
            ++asked;
            return c.choice;
        });
        EXPECT_EQ(idAfter, c.idAfter);
        EXPECT_EQ(backend.calls, c.calls);
        // The chooser shows only for an entry that is there.
        EXPECT_EQ(asked, c.id != 0 && c.exists ? 1 : 0);
    }
}

// What happens to an entry when its macro is edited or deleted without the user opening the
// schedule. Both functions look the entry up before touching it, and neither asks anything: the
// update text lacks " asking". If the entry has vanished, an edit does not make a new one but
// returns 0, so the macro forgets the stale id.
TEST(ScheduleBookkeeping, EditedAndDeletedMacrosTakeTheirEntriesAlong) {
    const struct {
        long id;
        bool exists;
        std::vector<std::string> editCalls;
        long idAfterEdit;
        std::vector<std::string> deleteCalls;
    } cases[] = {
        {0, true, {}, 0, {}},
        {4, true, {"exists 4", R"(update 4  -r"F5" "m.tsy")"}, 4, {"exists 4", "delete 4"}},
        {4, false, {"exists 4"}, 0, {"exists 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.exists ? " there" : " vanished"));
        RecordingBackend edited;
        edited.exists = c.exists;
        EXPECT_EQ(FollowEditedMacro(edited, c.id, kEntry), c.idAfterEdit);
        EXPECT_EQ(edited.calls, c.editCalls);
        // A second recorder, so that the calls of the deletion are not mixed with those of the
        // edit.
        RecordingBackend deleted;
        deleted.exists = c.exists;
        DeleteMacroSchedule(deleted, c.id);
        EXPECT_EQ(deleted.calls, c.deleteCalls);
    }
}

// FirstAvailableBackend goes through the makers in order and takes the first one that returns an
// object; a null pointer means that this scheduler is not available. Makers behind the chosen one
// are not called at all, which matters because making a backend may already start something up.
TEST(ScheduleBookkeeping, TheFirstSchedulerThatAnswersKeepsTheEntries) {
    std::vector<std::string> tried;
    const auto maker = [&](std::string name, bool available) -> ScheduleBackendMaker {
        // The name is captured by value because it is a parameter that is gone once the maker has
        // been returned. The return type is spelled out because the two return statements have
        // different types, which a lambda cannot reconcile by itself.
        return [&tried, name, available]() -> std::unique_ptr<ScheduleBackend> {
            tried.push_back(name);
            if (!available) {
                return nullptr;
            }
            auto backend = std::make_unique<RecordingBackend>();
            // Signs the backend with its name as the first recorded call, which is how it is
            // recognised below.
            backend->calls.push_back(name);
            return backend;
        };
    };
    const auto chosen = [](const std::unique_ptr<ScheduleBackend>& backend) {
        // The downcast holds because the makers in this test build nothing but RecordingBackend.
        // The name is returned as a string of its own, so it outlives the temporary backend.
        return backend ? static_cast<RecordingBackend&>(*backend).calls.front() : "none";
    };

    EXPECT_EQ(chosen(FirstAvailableBackend({maker("sibling", true), maker("tasks", true)})),
              "sibling");
    EXPECT_EQ(tried, (std::vector<std::string>{"sibling"}));
    // Without this the next expectation would still see the "sibling" of the first round.
    tried.clear();
    EXPECT_EQ(chosen(FirstAvailableBackend({maker("sibling", false), maker("tasks", true)})),
              "tasks");
    EXPECT_EQ(tried, (std::vector<std::string>{"sibling", "tasks"}));
    EXPECT_EQ(chosen(FirstAvailableBackend({maker("sibling", false), maker("tasks", false)})),
              "none");
}

// Reading accepts exactly the names that TaskName can produce for an id from 1 to 2147483647.
// "Macro 07" is refused because id 7 is written "Macro 7"; taking it would make two tasks answer
// to one id. The user's own tasks, such as "Macro 7 copy", must not be mistaken for entries of a
// macro, and the number above the limit must be refused rather than wrap round.
TEST(ScheduledTask, NamesCarryTheScheduleId) {
    EXPECT_EQ(TaskName(7), "Macro 7");
    const struct {
        const char* name;
        std::optional<long> id;
    } cases[] = {
        {"Macro 7", 7},   {"Macro 2147483647", 2147483647L},
        {"Macro 0", {}},  {"Macro -3", {}},
        {"Macro 07", {}}, {"Macro 7 copy", {}},
        {"Macro ", {}},   {"macro 7", {}},
        {"Backup 7", {}}, {"Macro 2147483648", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskIdFromName(c.name), c.id);
    }
}

// The usual answer is one more than the highest id among the names, moved up past ids that turn
// out to exist: "Macro 2" gives 3, and if 3 is there, 4. Names that are not in the task form do
// not count. When the highest id is already 2147483647 there is nothing above it, and the search
// falls back to the lowest free number, which is 2 where 1 and 3 are listed.
TEST(ScheduledTask, ANewIdIsNotInUseAndNotBelowTheHighest) {
    const struct {
        std::vector<std::string> names;
        std::set<long> existing; // tasks that are there whether listed or not
        long id;
    } cases[] = {
        {{}, {}, 1},
        {{"Backup", "Macro x"}, {}, 1},
        {{"Macro 1", "Macro 2"}, {1, 2}, 3},
        // A gap may be the id of a task removed behind its macro's back: it is not reused.
        {{"Macro 5", "Macro 2"}, {5, 2}, 6},
        {{"Macro 2147483647", "Macro 1", "Macro 3"}, {}, 2},
        // A Task Scheduler that lists nothing: the tasks that are there are stepped over.
        {{}, {1, 2, 4}, 3},
        {{"Macro 2"}, {3}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The second argument asks for one id at a time, so a task missing from the listing is
        // still found.
        EXPECT_EQ(UnusedTaskId(c.names, [&](long id) { return c.existing.contains(id); }), c.id);
    }
}

// Writing pads each part to its fixed width. Reading goes to the minute: seconds, fractions and a
// zone suffix may follow but do not change the result, so "+01:00" does not shift the hour. The
// date must exist in the calendar, the separator must be a T, and the minutes need both digits.
TEST(ScheduledTask, StartBoundaryIsLocalTimeToTheMinute) {
    const ScheduleTrigger trigger{.year = 2027, .month = 3, .day = 9, .hour = 7, .minute = 5};
    EXPECT_EQ(StartBoundary(trigger), "2027-03-09T07:05:00");

    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {"2027-03-09T07:05:00", true},       {"2027-03-09T07:05", true},
        {"2027-03-09T07:05:00.000", true},   {"2027-03-09T07:05:00Z", true},
        {"2027-03-09T07:05:00+01:00", true}, {"2027-03-09 07:05:00", false},
        {"2027-03-09T07:0", false},          {"2027-02-30T07:05:00", false},
        {"2027-03-09T25:05:00", false},      {"2027-03-09T07:05x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The hour 23 differs from the default and from the 7 being read, so a refused text that
        // had already stored some part would be noticed.
        ScheduleTrigger read{.hour = 23};
        EXPECT_EQ(ReadStartBoundary(c.text, read), c.read);
        EXPECT_EQ(read, c.read ? trigger : ScheduleTrigger{.hour = 23});
    }
}

// The arguments and the description contain all five characters that XML reserves, so a definition
// that forgets to escape one of them does not match. The last value is the user whose name appears
// in the log-on trigger.
ScheduledTask TaskWith(const ScheduleTrigger& trigger) {
    return {R"(C:\Program Files\Tessaly\tessaly.exe)", R"( -r"Ctrl + F5" "C:\M&M\a<b>.tsy")",
            "Mail & 'news'", trigger, "alice"};
}

// Builds a definition for each kind of trigger, looks for the exact markup, and reads the trigger
// back from it. Weekdays count from 0 for Sunday to 6 for Saturday. The pieces searched for are
// written without blanks or line breaks between the elements, so a change of layout in TaskXml
// shows up here.
TEST(ScheduledTask, DefinitionRunsTheMacroAndGivesBackItsTrigger) {
    const ScheduleTrigger at{.year = 2027, .month = 1, .day = 31, .hour = 18, .minute = 30};
    const struct {
        RunKind kind;
        // Kinds without a weekday use 1, because the whole trigger is compared after reading and 1
        // is what the reader must give back for them.
        int weekday;
        const char* triggerXml;
    } cases[] = {
        {RunKind::Once, 1, "<TimeTrigger><StartBoundary>2027-01-31T18:30:00</StartBoundary>"},
        {RunKind::Daily, 1,
         "<CalendarTrigger><StartBoundary>2027-01-31T18:30:00</StartBoundary><Enabled>true"
         "</Enabled><ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>"},
        {RunKind::Weekly, 0, "<ScheduleByWeek><DaysOfWeek><Sunday /></DaysOfWeek>"},
        {RunKind::Weekly, 6, "<ScheduleByWeek><DaysOfWeek><Saturday /></DaysOfWeek>"},
        {RunKind::AtLogOn, 1, "<LogonTrigger><Enabled>true</Enabled><UserId>alice</UserId>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.triggerXml);
        ScheduleTrigger trigger = at;
        trigger.kind = c.kind;
        trigger.weekday = c.weekday;
        const std::string xml = TaskXml(TaskWith(trigger));
        EXPECT_NE(xml.find(c.triggerXml), std::string::npos) << xml;
        EXPECT_NE(xml.find(R"(<Command>C:\Program Files\Tessaly\tessaly.exe</Command>)"
                           R"(<Arguments> -r&quot;Ctrl + F5&quot; &quot;C:\M&amp;M\a&lt;b&gt;)"
                           R"(.tsy&quot;</Arguments>)"),
                  std::string::npos);
        EXPECT_NE(xml.find("<Description>Mail &amp; &apos;news&apos;</Description>"),
                  std::string::npos);
        // A log-on trigger has no time of its own: what comes back is its kind.
        const std::optional<ScheduleTrigger> back = TriggerOfTaskXml(xml);
        // Must be fatal: the lines below dereference the result.
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind, c.kind);
        if (c.kind != RunKind::AtLogOn) {
            EXPECT_EQ(*back, trigger);
        }
    }
}

// The Task Scheduler gives a task's definition back in its own layout, and the user may change
// the task there.
TEST(ScheduledTask, TriggerIsReadFromTheSchedulersOwnLayout) {
    // Wraps a trigger in a complete definition with line breaks and indentation. The description
    // contains the word "Triggers" ahead of the real element, so a reader that looks for the bare
    // word would start in the wrong place.
    const auto task = [](const std::string& triggers) {
        return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Task version=\"1.2\" "
               "xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n  "
               "<RegistrationInfo><Description>Triggers and more</Description>"
               "</RegistrationInfo>\r\n  <Triggers>\r\n    " +
               triggers + "\r\n  </Triggers>\r\n</Task>";
    };
    // The first of December 2026 is a Tuesday, so the 3 for Wednesday has to come from the
    // DaysOfWeek element and not from the date. Where several days are ticked the first counts:
    // Friday is ignored.
    const ScheduleTrigger weekly{.kind = RunKind::Weekly,
                                 .year = 2026,
                                 .month = 12,
                                 .day = 1,
                                 .hour = 8,
                                 .minute = 0,
                                 .weekday = 3};
    const struct {
        std::string xml;
        // Empty when the first trigger is of a kind the dialog cannot show. The reader does not
        // move on to a later trigger it would understand, as the boot trigger followed by a time
        // trigger demonstrates. A time trigger without a start, a monthly calendar and a task
        // without triggers are empty as well.
        std::optional<ScheduleTrigger> trigger;
    } cases[] = {
        {task("<CalendarTrigger id=\"t1\">\r\n      <StartBoundary>2026-12-01T08:00:00+01:00"
              "</StartBoundary>\r\n      <ScheduleByWeek>\r\n        <WeeksInterval>1"
              "</WeeksInterval>\r\n        <DaysOfWeek>\r\n          <Wednesday />\r\n"
              "          <Friday />\r\n        </DaysOfWeek>\r\n      </ScheduleByWeek>\r\n"
              "    </CalendarTrigger>"),
         weekly},
        // The first trigger counts.
        {task("<TimeTrigger><StartBoundary>2026-12-01T08:00:00</StartBoundary></TimeTrigger>"
              "<LogonTrigger />"),
         ScheduleTrigger{.kind = RunKind::Once, .year = 2026, .month = 12, .day = 1, .hour = 8}},
        {task("<LogonTrigger/>"), ScheduleTrigger{.kind = RunKind::AtLogOn}},
        {task("<BootTrigger><Enabled>true</Enabled></BootTrigger><TimeTrigger><StartBoundary>"
              "2026-12-01T08:00:00</StartBoundary></TimeTrigger>"),
         std::nullopt},
        {task("<CalendarTrigger><StartBoundary>2026-12-01T08:00:00</StartBoundary>"
              "<ScheduleByMonth><Months><January /></Months></ScheduleByMonth>"
              "</CalendarTrigger>"),
         std::nullopt},
        {task("<TimeTrigger><Enabled>true</Enabled></TimeTrigger>"), std::nullopt},
        {task(""), std::nullopt},
        {"<Task><Actions /></Task>", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(TriggerOfTaskXml(c.xml), c.trigger);
    }
}

// A text is taken as a whole or not at all. Dates need four, two and two digits and must exist, so
// 29 February passes in 2028 and fails in 2027, and even a trailing blank is refused. Times may
// drop the leading zero of the hour but not of the minute: "7:05" is read and shown again as
// "07:05", while "12:5" is refused.
TEST(ScheduleTrigger, DialogTextsAreCheckedDatesAndTimes) {
    const struct {
        const char* date;
        bool valid;
    } dates[] = {{"2027-01-31", true},  {"2028-02-29", true},   {"2027-02-29", false},
                 {"2027-04-31", false}, {"2027-13-01", false},  {"2027-1-31", false},
                 {"27-01-31", false},   {"2027-01-31 ", false}, {"", false}};
    for (const auto& c : dates) {
        SCOPED_TRACE(c.date);
        ScheduleTrigger trigger;
        EXPECT_EQ(ReadDateText(c.date, trigger), c.valid);
        // A refused date must leave the trigger at its default, 2000-01-01.
        EXPECT_EQ(DateText(trigger), c.valid ? c.date : "2000-01-01");
    }
    const struct {
        const char* time;
        const char* read; // as the dialog shows it again; empty for a refused text
    } times[] = {{"18:30", "18:30"}, {"7:05", "07:05"}, {"00:00", "00:00"}, {"23:59", "23:59"},
                 {"24:00", ""},      {"12:60", ""},     {"12:5", ""},       {"123:00", ""},
                 {"12.30", ""},      {"", ""}};
    for (const auto& c : times) {
        SCOPED_TRACE(c.time);
        // A start value that no case reads, so an untouched trigger is recognised by 11:11.
        ScheduleTrigger trigger{.hour = 11, .minute = 11};
        EXPECT_EQ(ReadTimeText(c.time, trigger), *c.read != '\0');
        EXPECT_EQ(TimeText(trigger), *c.read != '\0' ? c.read : "11:11");
    }
}

// FieldsOf tells which inputs a kind needs. DefaultTrigger proposes a daily run at the next full
// hour, which lies strictly after the present one: at exactly 23:00 it is midnight of the
// following day. Crossing midnight carries through day, month and year and moves the weekday
// along, from 6 back to 0.
TEST(ScheduleTrigger, EachKindUsesItsFieldsAndTheDefaultIsTheNextFullHour) {
    EXPECT_TRUE(FieldsOf(RunKind::Once).date && FieldsOf(RunKind::Once).time);
    EXPECT_FALSE(FieldsOf(RunKind::Once).weekday);
    EXPECT_TRUE(FieldsOf(RunKind::Daily).time);
    EXPECT_FALSE(FieldsOf(RunKind::Daily).date || FieldsOf(RunKind::Daily).weekday);
    EXPECT_TRUE(FieldsOf(RunKind::Weekly).time && FieldsOf(RunKind::Weekly).weekday);
    EXPECT_FALSE(FieldsOf(RunKind::Weekly).date);
    const TriggerFields logOn = FieldsOf(RunKind::AtLogOn);
    EXPECT_FALSE(logOn.date || logOn.time || logOn.weekday);

    const struct {
        // Year, month, day, hour, minute, weekday. The trigger beside it has the same order after
        // its kind.
        ClockTime now;
        ScheduleTrigger trigger;
    } cases[] = {
        {{2026, 12, 16, 11, 20, 3}, {RunKind::Daily, 2026, 12, 16, 12, 0, 3}},
        {{2026, 4, 30, 23, 5, 4}, {RunKind::Daily, 2026, 5, 1, 0, 0, 5}},
        {{2028, 2, 28, 23, 59, 1}, {RunKind::Daily, 2028, 2, 29, 0, 0, 2}},
        {{2026, 12, 31, 23, 0, 4}, {RunKind::Daily, 2027, 1, 1, 0, 0, 5}},
        {{2027, 1, 2, 23, 0, 6}, {RunKind::Daily, 2027, 1, 3, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(StartBoundary(c.trigger));
        EXPECT_EQ(DefaultTrigger(c.now), c.trigger);
    }
}

} // namespace
} // namespace tessaly
