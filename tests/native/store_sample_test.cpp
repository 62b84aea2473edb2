// The sample collection that ships beside the program.
#include "../support/macro_rows.h"

#include "language/MacroText.h"
#include "store/MacroFile.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The folder is passed with its trailing slash, and the sample's name is resolved against it.
std::string SamplePath() {
    return ResolveMacroFileName(kSampleFileName, std::string(TESSALY_SAMPLES) + "/");
}

TEST(SampleMacros, LoadsKeystrokeProgramAndMenuMacros) {
    MacroCollection rows;
    const LoadResult result = LoadMacroFile(SamplePath(), rows);
    // Loading has to succeed and give five rows before the rows below are read by number.
    ASSERT_EQ(result.status, LoadStatus::Loaded);
    EXPECT_EQ(result.version, FileVersion::V1_6);
    ASSERT_EQ(rows.Size(), 5u);

    std::vector<std::string> types;
    for (const MacroRow& row : rows.Rows()) {
        types.push_back(row.typeText);
        EXPECT_EQ(row.TriggerTypeColumn(), "Hot Key");
        EXPECT_EQ(row.image, kImageEnabled);
        // Every hot key is taken once: no two samples block each other.
        EXPECT_EQ(rows.FindByColumn0(row.record.trigger).size(), 1u) << row.record.trigger;
    }
    // The order matters as well: the checks below take row 3 as the Program macro and row 4 as the
    // Menu macro.
    EXPECT_EQ(types, (std::vector<std::string>{"Macro", "Macro", "Macro", "Program", "Menu"}));
    EXPECT_EQ(rows.Row(3).record.programs->entries,
              (std::vector<ProgramEntry>{{"notepad.exe", "", 1}}));

    const CMacroMenu& menu = *rows.Row(4).record.menu;
    ASSERT_FALSE(menu.entries.empty());
    for (const MenuEntry& entry : menu.entries) {
        SCOPED_TRACE(entry.caption);
        // A menu entry holds no row number, so its trigger and description must still lead to a
        // row. Renaming a sample without its menu entry fails here.
        const std::optional<size_t> target =
            rows.FindByTriggerAndDescription(entry.trigger, entry.description);
        ASSERT_TRUE(target.has_value());
        // The target must be a keystroke macro; a Program or Menu row has no events.
        EXPECT_NE(rows.Row(*target).record.events, nullptr);
    }
}

// Loading and saving must give back the same bytes, so a hand edit that changes spacing, line ends
// or field order in the sample shows up here.
TEST(SampleMacros, IsWrittenInTheProgramsOwnForm) {
    const std::string bytes = test::ReadBytes(SamplePath());
    MacroCollection rows;
    LoadMacroText(bytes, rows);
    EXPECT_EQ(SerializeMacroFile(rows), bytes);
}

// The file stores both the text and the events of a macro; this catches a change to one without
// the other.
TEST(SampleMacros, EventsAreWhatTheirTextCompilesTo) {
    MacroCollection rows;
    LoadMacroFile(SamplePath(), rows);
    const KeyVocabulary keys(UsKeyNames());
    const StandardMessageClassifier classifier;
    const LanguageServices services{keys, classifier};
    for (const MacroRow& row : rows.Rows()) {
        if (!row.record.events) {
            continue;
        }
        SCOPED_TRACE(row.description);
        std::string text = row.record.text;
        // The check also guards pop_back, which must not be called on an empty string.
        ASSERT_TRUE(text.ends_with('\n'));
        text.pop_back(); // the line end the file adds to the last line types nothing wanted
        EventList compiled;
        CompileMacroText(services, text, compiled);
        EXPECT_EQ(row.record.events->events, compiled);
    }
}

} // namespace
} // namespace tessaly
