// Each version's small file loads to the records it describes; the values a version does not
// store take their defaults.
#include "../support/macro_rows.h"

#include "store/MacroFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly {
namespace {

using test::Event;
using test::ExpectSameRow;
using test::FixturePath;
using test::KeystrokeRow;
using test::MenuRow;
using test::ProgramRow;
using test::TextEvent;

// The row is taken by value so a caller can move a finished one in and get it back dated. The date
// replaces the fixed one that the row builders fill in; the image needs naming only where a macro
// is not plainly enabled.
MacroRow Dated(MacroRow row, std::string date, int image = kImageEnabled) {
    row.date = std::move(date);
    row.image = image;
    return row;
}

// The row order has to follow the file, because the test compares row by row by index.
std::vector<MacroRow> Version10() {
    MacroRow keys = KeystrokeRow("Ctrl + Alt + H", "Type hi",
                                 {Event(256, 72, 9217, 1000), Event(257, 72, 9217, 1080),
                                  Event(256, 73, 5889, 1200), Event(257, 73, 5889, 1290),
                                  Event(256, 0, 0, 1300)}); // kept: no filtering before 1.5
    // KeystrokeRow takes only the events and the program title, so what else the file stores is
    // set here. What stays unset, such as the speed, keeps its default and is compared as well.
    keys.record.events->activateTitle = "Untitled - Notepad";
    keys.record.events->activateProgram = "notepad.exe";
    keys.record.events->reserved = {1, 2, 3, 4};
    std::vector<MacroRow> rows;
    // The edits to the events come before this move; keys must not be used after it.
    rows.push_back(Dated(std::move(keys), "January 05, 1999"));
    // The program keeps the "1" that version 1.0 put before it.
    rows.push_back(
        Dated(ProgramRow("Ctrl + Alt + N", "Start Notepad", {{"1C:\\Windows\\notepad.exe", "", 0}}),
              "January 06, 1999", kImageDisabled));
    return rows;
}

std::vector<MacroRow> Version11() {
    MacroRow keys = KeystrokeRow("Ctrl + Shift + A", "Press A twice",
                                 {Event(256, 65, 7681, 500), Event(257, 65, 7681, 560)});
    // The file stores a repeat count of 2 here, while the speed is left at its default because no
    // value for it is expected from this version.
    keys.record.events->repeatCount = 2;
    keys.record.events->activateTitle = "Calculator";
    keys.record.events->activateProgram = "calc.exe";
    std::vector<MacroRow> rows;
    rows.push_back(Dated(std::move(keys), "February 10, 2000"));
    // One line per program: no parameters, window state 0.
    rows.push_back(Dated(ProgramRow("Ctrl + Shift + P", "Tools",
                                    {{"notepad.exe readme.txt", "", 0}, {"calc.exe", "", 0}}),
                         "February 11, 2000"));
    // Any type text but "Macro" was a Program macro; it is shown as one now.
    rows.push_back(Dated(ProgramRow("Ctrl + Shift + L", "Old launcher", {{"mspaint.exe", "", 0}}),
                         "February 12, 2000"));
    return rows;
}

// Here a program entry has three separate parts. The first one loads as notepad.exe with
// readme.txt and state 3, where the 1.1 case keeps the whole line notepad.exe readme.txt as the
// program.
std::vector<MacroRow> Version12() {
    MacroRow keys = KeystrokeRow("Ctrl + Shift + B", "Press B",
                                 {Event(256, 66, 12289, 100), Event(257, 66, 12289, 150)});
    keys.record.events->repeatCount = 5;
    keys.record.events->activateTitle = "Document - WordPad";
    keys.record.events->activateProgram = "wordpad.exe";
    std::vector<MacroRow> rows;
    // The Program macro comes first in this file, so it is pushed before the keystroke macro
    // although that one was built earlier.
    rows.push_back(Dated(ProgramRow("Ctrl + Shift + P", "Editors",
                                    {{"notepad.exe", "readme.txt", 3}, {"calc.exe", "", 2}}),
                         "March 01, 2000", kImageDisabled));
    rows.push_back(Dated(std::move(keys), "March 02, 2000"));
    return rows;
}

std::vector<MacroRow> Version13() {
    MacroRow keys = KeystrokeRow("Alt + F2", "Press C slowly",
                                 {Event(256, 67, 11777, 0), Event(257, 67, 11777, 40)});
    // This is the earliest case that expects a speed other than the default.
    keys.record.events->speed = 7;
    keys.record.events->repeatCount = 4;
    keys.record.events->activateTitle = "Untitled - Paint";
    keys.record.events->activateProgram = "mspaint.exe";
    std::vector<MacroRow> rows;
    // An image of 3 before secure macros existed: disabled, and not secure.
    rows.push_back(Dated(std::move(keys), "April 03, 2001", kImageDisabled));
    // A web address is expected in the program field just as a file name would be.
    rows.push_back(Dated(ProgramRow("Alt + F3", "Browse", {{"http://www.example.com/", "", 1}}),
                         "April 04, 2001"));
    return rows;
}

// The keystroke macro carries an include, a comment, a key event, a mouse event and a pause, so
// events with and without text are loaded side by side.
std::vector<MacroRow> Version14() {
    MacroEvent include = TextEvent(kCmdInclude, "C:\\Macros\\signature.txt");
    // The comment's value line was a number in this version: it carries no text.
    MacroEvent comment = TextEvent(kCmdComment, "");
    // The key-down with key 0 at time 300 is expected here, since this version still loads it. The
    // last argument is the program title, which is a different field from the activateTitle set
    // below.
    MacroRow keys = KeystrokeRow("Ctrl + F9", "Signature",
                                 {include, comment, Event(256, 0, 0, 300), Event(512, 0, 240, 310),
                                  TextEvent(kCmdPause, "(10)(20)(Ready?)")},
                                 "Notepad");
    // The schedule id and the secure mark belong to the record itself, not to its events.
    keys.record.scheduleId = 12345;
    keys.record.secure = 1;
    // This reference points into keys, so it is used only before keys is moved into the list.
    CMacroEvents& content = *keys.record.events;
    content.speed = 6;
    content.repeatCount = 3;
    content.activateTitle = "Untitled - Notepad";
    content.activateProgram = "notepad.exe";
    content.activateParameters = "letter.txt";
    content.activateFolder = "C:\\Letters";
    content.activateDelay = 5;
    std::vector<MacroRow> rows;
    // The secure image goes together with the secure mark set on the record above; the test
    // compares both.
    rows.push_back(Dated(std::move(keys), "May 20, 2002", kImageSecure));
    rows.push_back(Dated(ProgramRow("Ctrl + F10", "Office", {{"winword.exe", "report.doc", 1}}),
                         "May 21, 2002"));
    return rows;
}

std::vector<MacroRow> Version15() {
    // Of the seven events, the key-down, Delay and 1041 without a value are dropped; the mouse
    // move at x 0 stays.
    MacroRow keys =
        KeystrokeRow("sig", "Alpha signature",
                     {Event(512, 0, 300, 20), Event(kCmdMouseClick, 0, 2, 50),
                      MacroEvent(EventMsg{kCmdSound, 0, 0, 60, 0}, "Beep"), Event(257, 83, 0, 70)});
    // With the alpha trigger kind the trigger is the plain text "sig", not a key combination.
    keys.record.scheduleId = 42;
    keys.record.triggerKind = kTriggerAlpha;
    CMacroEvents& content = *keys.record.events;
    content.speed = 3;
    // The count of 2 is expected beside a duration of 1:30:15: the reader fills both, whichever of
    // them the repeat type uses.
    content.repeatType = kRepeatForTime;
    content.repeatCount = 2;
    content.repeatHours = 1;
    content.repeatMinutes = 30;
    content.repeatSeconds = 15;
    content.activateTitle = "Inbox - Mail";
    content.activateProgram = "mail.exe";
    content.activateParameters = "/compose";
    content.activateFolder = "C:\\Mail";
    content.activateDelay = 4;
    content.showProgress = 1;
    std::vector<MacroRow> rows;
    rows.push_back(Dated(std::move(keys), "June 15, 2003", kImageDisabled));
    rows.push_back(
        Dated(ProgramRow("Ctrl + F11", "Mail tools", {{"mail.exe", "", 2}}), "June 16, 2003"));
    return rows;
}

std::vector<MacroRow> Version16() {
    // The mail's four parts travel as one text, each in parentheses. Its last part contains line
    // breaks, which must come through loading without ending the value early.
    MacroRow mail = KeystrokeRow(
        "Ctrl + Alt + M", "Send status mail",
        {TextEvent(kCmdEmail,
                   "(boss@example.com)(me@example.com)(Status)(All done.\r\nSee you\r\nMe)"),
         Event(kCmdGetEmail, 0), Event(kCmdDelay, 250)});
    // KeystrokeRow leaves the text empty, so the expected text is written out. It is compared as
    // stored, with plain \n line ends, and it has no line for the mail event.
    mail.record.text = "<GetEmail>\n<Delay (250)>\n";

    // These values test the number ranges. The second paramH is negative, and the time 3000000000
    // is above 2147483647, the largest signed 32-bit number, so it loads correctly only as an
    // unsigned one.
    MacroRow close = KeystrokeRow(
        "Untitled - Notepad", "Close Notepad",
        {Event(260, 115, 1107230721, 1000), Event(261, 115, -1072496639, 3000000000u)}, "Notepad");
    // A negative id shows that the sign is kept.
    close.record.scheduleId = -7;
    close.record.secure = 1;
    // For a window trigger the trigger text is a window title, here the same one that
    // activateTitle holds.
    close.record.triggerKind = kTriggerWindow;
    CMacroEvents& content = *close.record.events;
    content.speed = 11;
    // No count is set beside this repeat type, so the default count is expected.
    content.repeatType = kRepeatForever;
    content.activateTitle = "Untitled - Notepad";
    content.activateDelay = 2;
    content.showProgress = 1;

    std::vector<MacroRow> rows;
    rows.push_back(Dated(std::move(mail), "July 04, 2004"));
    // One image value stands for secure and disabled together, so neither state is lost in the
    // comparison.
    rows.push_back(Dated(std::move(close), "July 05, 2004", kImageSecureDisabled));
    // Each menu entry names its target by trigger and description, and here they repeat those of
    // the two keystroke rows above.
    rows.push_back(Dated(MenuRow("Ctrl + Alt + U", "Utilities",
                                 {"Utilities menu",
                                  {{"Status mail", "Ctrl + Alt + M", "Send status mail"},
                                   {"Close it", "Untitled - Notepad", "Close Notepad"}}}),
                         "July 06, 2004", kImageDisabled));
    rows.push_back(Dated(
        ProgramRow("Ctrl + Alt + P", "Browse the web", {{"http://www.example.com/", "-new", 3}}),
        "July 07, 2004"));
    return rows;
}

// The expected rows are held as a function, so they are built afresh when a case runs and the
// table itself holds no rows.
struct VersionCase {
    const char* file;
    FileVersion version;
    std::function<std::vector<MacroRow>()> expected;
};

// Both tests below walk this table. A further version needs its fixture file, a function that
// builds its rows and an entry here.
const VersionCase kVersionCases[] = {
    {"v1_0.tsy", FileVersion::V1_0, Version10}, {"v1_1.tsy", FileVersion::V1_1, Version11},
    {"v1_2.tsy", FileVersion::V1_2, Version12}, {"v1_3.tsy", FileVersion::V1_3, Version13},
    {"v1_4.tsy", FileVersion::V1_4, Version14}, {"v1_5.tsy", FileVersion::V1_5, Version15},
    {"v1_6.tsy", FileVersion::V1_6, Version16},
};

TEST(MacroFileVersions, EachVersionLoadsItsRecords) {
    for (const VersionCase& c : kVersionCases) {
        // The cases share the same checks, so the file name in the trace tells which one failed.
        SCOPED_TRACE(c.file);
        MacroCollection rows;
        const LoadResult result = LoadMacroFile(FixturePath(c.file), rows);
        EXPECT_EQ(result.status, LoadStatus::Loaded);
        EXPECT_EQ(result.version, c.version);
        const std::vector<MacroRow> expected = c.expected();
        EXPECT_EQ(result.added, expected.size());
        // The sizes must agree before rows are read by index. A mismatch ends the whole test, so
        // later versions are then not checked.
        ASSERT_EQ(rows.Size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            ExpectSameRow(rows.Row(i), expected[i]);
        }
    }
}

// Older versions kept key events without a key; the current reader drops them, so a converted
// file loses them on its next load and nothing else.
MacroRow WithoutKeylessKeyEvents(MacroRow row) {
    // Program and Menu rows have no events and pass through unchanged.
    if (row.record.events) {
        // Both conditions are needed. Event(256, 0, 0, 300) is removed, but the mouse move
        // Event(512, 0, 240, 310) also has paramL 0 and must stay.
        std::erase_if(row.record.events->events, [](const MacroEvent& event) {
            return (event.msg.message == kKeyDown || event.msg.message == kKeyUp) &&
                   event.msg.paramL == 0;
        });
    }
    return row;
}

// Each older file is loaded, written to text and loaded again. The fixture files themselves are
// not touched, because the saved form stays in memory.
TEST(MacroFileVersions, SavingAnOlderFileWritesTheCurrentVersion) {
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.file);
        MacroCollection rows;
        LoadMacroFile(FixturePath(c.file), rows);
        const std::string saved = SerializeMacroFile(rows);
        EXPECT_TRUE(saved.starts_with("Vandrisko 5.0, Data Stream Version 1.6\r\n"));
        MacroCollection reloaded;
        EXPECT_EQ(LoadMacroText(saved, reloaded).version, FileVersion::V1_6);
        ASSERT_EQ(reloaded.Size(), rows.Size());
        for (size_t i = 0; i < rows.Size(); ++i) {
            // The first load is the expected side, less its keyless events: the first 1.0 macro
            // goes from five events to four, while macros without such events must come back
            // equal.
            ExpectSameRow(reloaded.Row(i), WithoutKeylessKeyEvents(rows.Row(i)));
        }
    }
}

} // namespace
} // namespace tessaly
