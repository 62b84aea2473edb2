#include "../support/macro_rows.h"

#include "store/MacroCollection.h"

#include <gtest/gtest.h>

#include <ctime>

namespace tessaly {
namespace {

using test::AvailabilityRows;
using test::Event;
using test::KeystrokeRow;
using test::MenuRow;
using test::ProgramRow;
using test::TextEvent;

// Only the exact words "Program" and "Menu" choose their own content. Everything else in the
// table, including "program" in lower case and an empty text, falls back to events.
TEST(MacroRecord, TypeTextChoosesTheContent) {
    const struct {
        std::string_view typeText;
        ContentKind kind;
    } cases[] = {
        {"Program", ContentKind::Programs}, {"Menu", ContentKind::Menu},
        {"Macro", ContentKind::Events},     {"Notepad Macro", ContentKind::Events},
        {"program", ContentKind::Events},   {"", ContentKind::Events},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeText);
        EXPECT_EQ(ContentKindOfTypeText(c.typeText), c.kind);
        CMacroRecord record;
        // The record starts out with events, so the Program and Menu rows also prove that the
        // previous content is dropped.
        record.events = std::make_unique<CMacroEvents>();
        record.MakeContentFor(c.typeText);
        // Taken together, the three checks demand that exactly one content pointer is set.
        EXPECT_EQ(record.programs != nullptr, c.kind == ContentKind::Programs);
        EXPECT_EQ(record.menu != nullptr, c.kind == ContentKind::Menu);
        EXPECT_EQ(record.events != nullptr, c.kind == ContentKind::Events);
    }
}

// A keystroke macro bound to a window puts that window's title before the word "Macro". Such a
// text is neither "Program" nor "Menu", so it leads back to events when it is read.
TEST(MacroRecord, TypeTextOfEachContent) {
    EXPECT_EQ(ProgramRow("a", "").typeText, "Program");
    EXPECT_EQ(MenuRow("a", "").typeText, "Menu");
    EXPECT_EQ(KeystrokeRow("a", "").typeText, "Macro");
    EXPECT_EQ(KeystrokeRow("a", "", {}, "Untitled - Notepad").typeText, "Untitled - Notepad Macro");
}

TEST(MacroRecord, TriggerTypeTexts) {
    EXPECT_EQ(TriggerTypeText(kTriggerHotKey), "Hot Key");
    EXPECT_EQ(TriggerTypeText(kTriggerAlpha), "Alpha-Macro");
    EXPECT_EQ(TriggerTypeText(kTriggerWindow), "Wait for a window");
    // Kinds 0 and 4 match none of the three triggers and give an empty text instead of an error.
    EXPECT_EQ(TriggerTypeText(0), "");
    EXPECT_EQ(TriggerTypeText(4), "");
}

TEST(MacroRecord, CopiesAreDeepAndCompareByContent) {
    MacroRow row = KeystrokeRow("Ctrl + A", "", {TextEvent(kCmdComment, "note"), Event(256, 65)});
    row.record.text = "a";
    const CMacroRecord original = row.record;
    CMacroRecord copy = row.record;
    EXPECT_EQ(copy, original);
    // Equal content at different addresses: the copy owns its own events.
    EXPECT_NE(copy.events.get(), original.events.get());

    // If the two records shared their events, this change would show up in the original as well.
    copy.events->events[0].SetPayload("changed");
    EXPECT_EQ(original.events->events[0].Payload(), "note");
    EXPECT_NE(copy, original);

    CMacroRecord assigned;
    // The target already holds programs, so the assignment has to clear them as well as copy the
    // events. Otherwise the record would end up with two kinds of content.
    assigned.programs = std::make_unique<CProgramList>();
    assigned = original;
    EXPECT_EQ(assigned, original);
    EXPECT_EQ(assigned.programs, nullptr);

    // The comparison also has to cope with content that is present on one side only.
    CMacroRecord withoutContent = original;
    withoutContent.events.reset();
    EXPECT_NE(withoutContent, original);
}

// What blocks a key depends on both sides. A Program macro blocks it for every candidate, a
// keystroke macro for any program blocks only candidates that are also for any program, and Menu
// macros or macros for specific programs block nobody. Hiding secure macros takes them out of the
// search, which is how "Ctrl + E" becomes free.
TEST(MacroCollection, HotKeyAvailability) {
    const MacroCollection rows = AvailabilityRows();
    const struct {
        std::string_view hotKey;
        bool secureHidden;
        bool available;
        // The default lets most rows leave this out; only the last four set it to false.
        bool anyProgram = true; // the candidate's own state
    } cases[] = {
        {"Ctrl + A", false, false}, // a Program macro's key is never free
        {"CTRL + a", false, false}, // column 0 is compared ignoring case
        {"Ctrl + B", false, false}, // a keystroke macro for any program
        {"Ctrl + C", false, true},  // macros for specific programs share their key
        {"Ctrl + D", false, true},  // Menu macros do not block
        {"Ctrl + E", false, false}, // a secure macro whose trigger is shown
        {"Ctrl + E", true, true},   // a secure macro shown blank is not found
        {"Ctrl + A", true, false},  // hiding secure macros hides nothing else
        {"Ctrl + F", false, true},
        {"", false, true},
        // A candidate for a specific program only yields to Program macros.
        {"Ctrl + A", false, false, false},
        {"Ctrl + B", false, true, false},
        {"Ctrl + C", false, true, false},
        {"Ctrl + D", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hotKey) + (c.secureHidden ? " (secure hidden)" : "") +
                     (c.anyProgram ? "" : " (specific program)"));
        EXPECT_EQ(rows.IsHotKeyAvailable(c.hotKey, c.secureHidden, c.anyProgram), c.available);
    }
    // Without rows nothing can block a key. The call also relies on the defaults of the other two
    // parameters.
    EXPECT_TRUE(MacroCollection().IsHotKeyAvailable("Ctrl + A"));
}

// Column 0 is searched without regard to case and gives every match, while the trigger is compared
// exactly and gives the first one. "Ctrl + C" stands in rows 2 and 3, so the trigger alone finds 2
// and the description is needed to reach 3. Passing true hides the secure macro in row 5. The
// expected numbers depend on the order of the prepared rows.
TEST(MacroCollection, Finds) {
    const MacroCollection rows = AvailabilityRows();
    EXPECT_EQ(rows.FindByColumn0("ctrl + c"), (std::vector<size_t>{2, 3}));
    EXPECT_EQ(rows.FindByColumn0("Ctrl + E", true), std::vector<size_t>{});
    EXPECT_EQ(rows.FindByTrigger("Ctrl + C"), 2u);
    EXPECT_EQ(rows.FindByTrigger("ctrl + c"), std::nullopt);
    EXPECT_EQ(rows.FindByTriggerAndDescription("Ctrl + C", "calculator only"), 3u);
    EXPECT_EQ(rows.FindByTriggerAndDescription("Ctrl + C", "Calculator only"), std::nullopt);
    EXPECT_EQ(rows.FindByTriggerAndDescription("Ctrl + B", "notepad only"), std::nullopt);
    EXPECT_EQ(rows.FindByTriggerAndDescription("Ctrl + E", "secure"), 5u);
    EXPECT_EQ(rows.FindByTriggerAndDescription("Ctrl + E", "secure", true), std::nullopt);
}

// The source gets a distinct value in each field that a copy has to reset, so a field carried over
// by mistake would fail a check below.
TEST(MacroCollection, CopyOfASecureMacroIsANewEnabledHotKeyMacro) {
    MacroCollection rows;
    MacroRow source = KeystrokeRow(
        "sig", "signature", {TextEvent(kCmdPause, "(1)(2)(Go)"), Event(256, 65), Event(257, 65)});
    source.record.secure = 1;
    source.record.scheduleId = 77;
    source.record.triggerKind = kTriggerAlpha;
    source.record.text = "<Pause:(1)(2)(Go)>a\n";
    source.record.events->speed = 4;
    source.record.events->repeatType = kRepeatForever;
    source.image = kImageSecureDisabled;
    rows.Append(std::move(source));

    const size_t index = rows.CopyMacro(0, "Ctrl + Alt + S", "May 01, 2024");

    // The copy is appended and its index returned. ASSERT keeps the test from reading row 1 if it
    // isn't there.
    ASSERT_EQ(index, 1u);
    // Both references are taken after the copy was made, because adding a row may move the
    // existing ones.
    const MacroRow& original = rows.Row(0);
    const MacroRow& copy = rows.Row(1);
    EXPECT_EQ(copy.record.trigger, "Ctrl + Alt + S");
    EXPECT_EQ(copy.record.triggerKind, kTriggerHotKey);
    EXPECT_EQ(copy.TriggerTypeColumn(), "Hot Key");
    EXPECT_EQ(copy.record.secure, 0);
    EXPECT_EQ(copy.record.scheduleId, 0);
    // The text is emptied although the events it was made from are copied.
    EXPECT_EQ(copy.record.text, "");
    // The source was secure and disabled; the copy is neither, whatever state it came from.
    EXPECT_EQ(copy.image, kImageEnabled);
    EXPECT_EQ(copy.description, "signature");
    EXPECT_EQ(copy.typeText, "Macro");
    EXPECT_EQ(copy.date, "May 01, 2024");
    ASSERT_NE(copy.record.events, nullptr);
    EXPECT_EQ(*copy.record.events, *original.record.events);
    EXPECT_NE(copy.record.events.get(), original.record.events.get());
    // The source keeps everything it had.
    EXPECT_EQ(original.record.secure, 1);
    EXPECT_EQ(original.image, kImageSecureDisabled);
    EXPECT_EQ(original.record.trigger, "sig");
}

TEST(MacroCollection, CopyOfProgramAndMenuMacrosIsDeep) {
    MacroCollection rows;
    rows.Append(ProgramRow("Ctrl + P", "tools", {{"a.exe", "-x", 2}, {"b.exe", "", 3}}));
    rows.Append(MenuRow("Ctrl + M", "menu", {"Title", {{"Caption", "Ctrl + P", "tools"}}}));

    rows.CopyMacro(0, "Ctrl + 1", "d");
    rows.CopyMacro(1, "Ctrl + 2", "d");
    // The sources are changed after copying, rows 0 and 1 being the sources and 2 and 3 their
    // copies. Shared content would make "changed.exe" appear in row 2.
    rows.Row(0).record.programs->entries[0].program = "changed.exe";
    rows.Row(1).record.menu->entries[0].caption = "changed";

    ASSERT_NE(rows.Row(2).record.programs, nullptr);
    EXPECT_EQ(rows.Row(2).record.programs->entries,
              (std::vector<ProgramEntry>{{"a.exe", "-x", 2}, {"b.exe", "", 3}}));
    EXPECT_EQ(rows.Row(2).typeText, "Program");
    ASSERT_NE(rows.Row(3).record.menu, nullptr);
    // The menu entry still points to "Ctrl + P" and "tools": copying a menu doesn't redirect its
    // entries to the copies of the macros they name.
    EXPECT_EQ(*rows.Row(3).record.menu, (CMacroMenu{"Title", {{"Caption", "Ctrl + P", "tools"}}}));
    EXPECT_EQ(rows.Row(3).typeText, "Menu");
}

// An image number holds two facts: the lowest bit means disabled, and adding 2 means secure. A
// single enabled row is enough to turn the call into a disable, so {2, 3} becomes {3, 3}; only
// when all rows are disabled does it enable them. The secure part never changes.
TEST(MacroCollection, EnableAllToggles) {
    const struct {
        std::vector<int> before;
        std::vector<int> after;
    } cases[] = {
        {{0, 1, 2, 3}, {1, 1, 3, 3}}, // some enabled: disable every one
        {{2, 3}, {3, 3}},
        {{1, 3}, {0, 2}}, // all disabled: enable all, secure ones stay secure
        {{1, 1}, {0, 0}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        MacroCollection rows;
        for (const int image : c.before) {
            MacroRow row = KeystrokeRow("k", "");
            row.image = image;
            rows.Append(std::move(row));
        }
        rows.ToggleEnableAll();
        std::vector<int> images;
        for (const MacroRow& row : rows.Rows()) {
            images.push_back(row.image);
        }
        EXPECT_EQ(images, c.after);
    }
}

// Starting from secure and disabled, enabling clears one bit and leaves the secure one alone.
TEST(MacroCollection, SetEnabledRewritesOnlyTheDisabledBit) {
    MacroCollection rows;
    MacroRow row = KeystrokeRow("k", "");
    row.image = kImageSecureDisabled;
    rows.Append(std::move(row));
    rows.SetEnabled(0, true);
    EXPECT_EQ(rows.Row(0).image, kImageSecure);
    rows.SetEnabled(0, false);
    EXPECT_EQ(rows.Row(0).image, kImageSecureDisabled);
    // Disabling twice must change nothing, which would fail if the call flipped the bit instead of
    // setting it.
    rows.SetEnabled(0, false);
    EXPECT_EQ(rows.Row(0).image, kImageSecureDisabled);
}

// Each row in the sorting tests has its own description, so this list shows where every row went,
// including those that tie on the sorted column.
std::vector<std::string> Descriptions(const MacroCollection& rows) {
    std::vector<std::string> texts;
    for (const MacroRow& row : rows.Rows()) {
        texts.push_back(row.description);
    }
    return texts;
}

// The sorts run one after another on the same collection, so each starts from the order the
// previous one left. That order decides ties, which is why moving these steps around can change
// the expected lists.
TEST(MacroCollection, SortIsAscendingByteWiseAndStable) {
    MacroCollection rows;
    const struct {
        const char* trigger;
        int kind;
        const char* description;
        const char* date;
    } rowData[] = {
        {"b", kTriggerWindow, "first", "May 02, 2002"},
        {"B", kTriggerHotKey, "second", "April 03, 2002"},
        {"a", kTriggerAlpha, "third", "May 02, 2002"},
        {"b", kTriggerHotKey, "Zebra", "June 01, 2002"},
    };
    for (const auto& d : rowData) {
        MacroRow row = KeystrokeRow(d.trigger, d.description);
        row.record.triggerKind = d.kind;
        row.date = d.date;
        rows.Append(std::move(row));
    }
    rows.SortByColumn(0); // upper case sorts before lower case; equal triggers keep their order
    EXPECT_EQ(Descriptions(rows), (std::vector<std::string>{"second", "third", "first", "Zebra"}));
    rows.SortByColumn(1); // "Alpha-Macro" < "Hot Key" < "Wait for a window"
    // "second" and "Zebra" are both hot keys and keep the order they had after the sort by
    // trigger.
    EXPECT_EQ(Descriptions(rows), (std::vector<std::string>{"third", "second", "Zebra", "first"}));
    rows.SortByColumn(2);
    EXPECT_EQ(Descriptions(rows), (std::vector<std::string>{"Zebra", "first", "second", "third"}));
    rows.SortByColumn(4); // the date column sorts by its text, not by the date
    // "June" comes before "May" as text, and the two rows with the same date stay in the order
    // left by the description sort.
    EXPECT_EQ(Descriptions(rows), (std::vector<std::string>{"second", "Zebra", "first", "third"}));
}

TEST(MacroCollection, SortingChangesTheSavedOrder) {
    MacroCollection rows;
    rows.Append(KeystrokeRow("Ctrl + 1", "zulu"));
    rows.Append(ProgramRow("Ctrl + 2", "alpha"));
    rows.SortByColumn(2);
    const std::string bytes = SerializeMacroFile(rows);
    // A missing "alpha" would fail here too, since find then returns the largest possible value.
    EXPECT_LT(bytes.find("alpha"), bytes.find("zulu"));

    MacroCollection reloaded;
    LoadMacroText(bytes, reloaded);
    // Loading keeps the order of the file, so the sorted order replaces the one in which the
    // macros were added.
    EXPECT_EQ(Descriptions(reloaded), (std::vector<std::string>{"alpha", "zulu"}));
}

TEST(DateColumn, EnglishMonthTwoDigitDayFullYear) {
    const struct {
        int year, month, day;
        std::string_view text;
    } cases[] = {
        {2002, 4, 3, "April 03, 2002"},
        {1999, 12, 31, "December 31, 1999"},
        {2024, 1, 9, "January 09, 2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::tm date{};
        // std::tm counts years from 1900 and months from 0, so April 2002 is stored as 102 and 3.
        date.tm_year = c.year - 1900;
        date.tm_mon = c.month - 1;
        date.tm_mday = c.day;
        EXPECT_EQ(DateColumnText(date), c.text);
    }
}

// Builds the expected text from a given time, independently of TodayDateText.
std::string UtcDateText(std::time_t when) {
    std::tm utc{};
#ifdef _WIN32
    // The two functions take their arguments in opposite order: the result comes first here and
    // last in the other branch. Both write to the caller's own structure and not to a shared one.
    gmtime_s(&utc, &when);
#else
    gmtime_r(&when, &utc);
#endif
    return DateColumnText(utc);
}

// The clock may pass midnight UTC between the calls. Reading it before and after gives two
// acceptable dates, so the test doesn't fail on a change of day.
TEST(DateColumn, TodayIsTheUtcDateOfTheSystemClock) {
    const std::string before = UtcDateText(std::time(nullptr));
    const std::string today = TodayDateText();
    const std::string after = UtcDateText(std::time(nullptr));
    EXPECT_TRUE(today == before || today == after) << today;
}

} // namespace
} // namespace tessaly
