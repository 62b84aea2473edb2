#include "../support/macro_rows.h"

#include "language/Decimal.h"
#include "store/MacroFile.h"
#include "store/MacroFileReading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::Event;
using test::ExpectSameRow;
using test::FixturePath;
using test::KeystrokeRow;
using test::MenuRow;
using test::ProgramRow;
using test::ReadBytes;
using test::TextEvent;

// Holds its own line end, so records can be appended straight after it. HeaderOf returns the same
// text without the line end.
constexpr std::string_view kCurrentHeader = "Vandrisko 5.0, Data Stream Version 1.6\r\n";

// Lines joined with the line ends the program writes.
std::string CrLfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        // The last line gets its line end too, so the results of several calls can be joined with
        // + and stay one record after another. An empty string in the list becomes a blank line,
        // which still counts as a field.
        text.append(line).append("\r\n");
    }
    return text;
}

MacroCollection Load(std::string_view bytes) {
    MacroCollection rows;
    const LoadResult result = LoadMacroText(bytes, rows);
    // A non-fatal check, because the fatal ASSERT macros of GoogleTest cannot be used in a
    // function that returns a value. After a failure the caller still gets the rows read so far,
    // so tests check Size() with ASSERT before they index.
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    return rows;
}

MacroCollection RoundTrip(const MacroCollection& rows) {
    return Load(SerializeMacroFile(rows));
}

// Compares the bytes with a literal instead of reading them back. A round trip alone would not
// notice a change made to writer and reader alike, and such a change would make existing files
// unreadable.
TEST(MacroFileWriter, WritesTheCurrentLayout) {
    MacroCollection rows;
    MacroRow keystroke = KeystrokeRow(
        "Ctrl + Alt + K", "Keys",
        {Event(kKeyDown, 65, 30, 100), TextEvent(kCmdEmail, "(a)(b)(S)(Hi\r\nBye)"),
         Event(kCmdGetEmail, 0), TextEvent(kCmdComment, "note"), Event(kCmdMouseClick, 0, 3)},
        "Notepad");
    // Three lines with an empty one between them. The writer counts and writes the empty line,
    // which is why the expected text ends in "3", "a", "", "b"; it is the reader that leaves blank
    // lines out.
    keystroke.record.text = "a\n\nb";
    keystroke.record.scheduleId = -5;
    keystroke.record.triggerKind = kTriggerWindow;
    keystroke.image = kImageSecureDisabled;
    // The numbers set below all differ within their group, so two swapped fields would show up in
    // the expected text. They are filled in through this reference before the row is moved into
    // the collection.
    CMacroEvents& content = *keystroke.record.events;
    content.speed = 9;
    content.repeatType = kRepeatForTime;
    content.repeatCount = 2;
    content.repeatHours = 1;
    content.repeatMinutes = 2;
    content.repeatSeconds = 3;
    content.activateTitle = "Title";
    content.activateProgram = "prog.exe";
    content.activateParameters = "-p";
    content.activateFolder = "C:\\";
    content.activateDelay = 7;
    content.reserved = {11, 12, 13, 14};
    content.showProgress = 1;
    rows.Append(std::move(keystroke));
    rows.Append(ProgramRow("Ctrl + P", "Progs", {{"a.exe", "x", 2}}));
    rows.Append(MenuRow("Ctrl + M", "Menu", {"Title", {{"Cap", "Ctrl + P", "Progs"}}}));

    // A record starts with trigger, schedule id, image, description, type, date and trigger kind.
    // A macro goes on with its program, speed, repeat and activation settings, then the event
    // count "5" and four lines for each event. A program list has a count and three lines per
    // entry. In a menu the count comes before the title, and each entry is written as description,
    // caption, trigger: {"Cap", "Ctrl + P", "Progs"} becomes "Progs", "Cap", "Ctrl + P".
    const std::string expected =
        std::string(kCurrentHeader) +
        CrLfLines({"Ctrl + Alt + K", "-5", "3", "Keys", "Notepad Macro", "April 03, 2002", "3",
                   "Notepad", "9", "1207", "2", "1", "2", "3", "Title", "prog.exe", "-p", "C:\\",
                   "7", "11", "12", "13", "14", "1", "5",
                   // events: message, paramL, value, time
                   "256", "65", "30", "100", "1049", "0", "(a)(b)(S)(Hi[Enter]Bye)", "0", "1051",
                   "0", "(null)", "0", "1043", "0", "note", "0", "1053", "0", "3", "0",
                   // the text: its line count, then its lines
                   "3", "a", "", "b"}) +
        CrLfLines({"Ctrl + P", "0", "0", "Progs", "Program", "April 03, 2002", "1", "1", "a.exe",
                   "x", "2"}) +
        CrLfLines({"Ctrl + M", "0", "0", "Menu", "Menu", "April 03, 2002", "1", "1", "Title",
                   "Progs", "Cap", "Ctrl + P"});
    EXPECT_EQ(SerializeMacroFile(rows), expected);
}

// No record count follows the header, so a file that ends right after it is a valid, empty
// collection and not an error.
TEST(MacroFileWriter, AnEmptyCollectionIsTheHeaderAlone) {
    EXPECT_EQ(SerializeMacroFile(MacroCollection()), kCurrentHeader);
    const MacroCollection reloaded = Load(kCurrentHeader);
    EXPECT_TRUE(reloaded.Empty());
}

// A collection with every kind of content and every event encoding, in the form loading gives.
MacroCollection EveryKindOfContent() {
    // The values lie at the edges of what must survive: a negative key parameter, a delay of
    // 70000, which does not fit in 16 bits, and a time of 3000000000, which is above the signed
    // 32-bit limit of 2147483647. Events with a first parameter of 0 are limited to kinds the
    // reader keeps, since others would vanish and break the comparison.
    EventList events = {Event(kKeyDown, 65, 0x1E0001, 4000),
                        Event(kKeyUp, 65, -1071775743, 4100),
                        Event(kSysKeyDown, 18, kAltDownParamH, 0),
                        Event(kSysKeyUp, 18, 0, 0),
                        Event(kKeyDown, kPacketKey, 0x20AC, 0), // "€" typed as itself
                        Event(kKeyUp, kPacketKey, 0x20AC, 0),
                        Event(kMouseMove, 0, 300, 3000000000u), // x 0: the left edge of the screen
                        Event(kLeftButtonDown, 10, 20, 1),
                        Event(kRightButtonUp, 640, 480, 2),
                        Event(kCmdDelay, 70000),
                        Event(1041, 3, 9),
                        Event(1042, 4, 8),
                        Event(1044, 5, 7),
                        Event(kCmdGetEmail, 0),
                        Event(kCmdMouseClick, 0, 1),
                        Event(1052, 1, 6)};
    // The kind's number is part of each text, so an event that came back with its neighbour's text
    // would be noticed.
    for (const uint32_t kind :
         {kCmdSound, kCmdDatetime, kCmdActivate, kCmdInclude, kCmdPause, kCmdComment, kCmdCallDll,
          kCmdCallMacro, kCmdEnterData, kCmdReboot, kCmdFileIo}) {
        events.push_back(TextEvent(kind, "(text of " + std::to_string(kind) + ")", 2));
    }
    // The breaks are carriage return plus line feed because that is the form the reader restores.
    // A bare line feed here would come back changed.
    events.push_back(TextEvent(kCmdEmail, "(to)(from)(subject)(line 1\r\nline 2\r\n)"));
    events.push_back(TextEvent(kCmdComment, ""));

    MacroCollection rows;
    MacroRow keystroke = KeystrokeRow("Ctrl + Alt + K", "  every event", std::move(events));
    // Already in the form the reader produces: no blank lines, no trailing blanks, and a line
    // break at the end. Any other text would differ after loading, as WhatTheFormatDropsByDesign
    // shows.
    keystroke.record.text = "<Alt Down>a<Alt Up>\n  indented\n";
    keystroke.record.scheduleId = std::numeric_limits<int32_t>::min();
    CMacroEvents& content = *keystroke.record.events;
    content.speed = 11;
    content.repeatType = kRepeatForTime;
    content.repeatCount = 3;
    content.repeatHours = 2;
    content.repeatMinutes = 59;
    content.repeatSeconds = 58;
    content.activateTitle = "Untitled - Notepad";
    content.activateProgram = "notepad.exe";
    content.activateParameters = "a b.txt";
    content.activateFolder = "C:\\Docs";
    content.activateDelay = 32767;
    // A negative number, zero and the largest 32-bit value show that these fields are carried
    // through unchanged.
    content.reserved = {-1, 0, 1, 2147483647};
    content.showProgress = 1;
    rows.Append(std::move(keystroke));

    MacroRow secure = KeystrokeRow("Untitled - Paint", "", {Event(kKeyDown, 66)}, "Paint");
    secure.record.triggerKind = kTriggerWindow;
    // The file has no line for this flag; the reader derives it from the image line. Flag and
    // image have to agree here, or the reloaded row would differ from this one.
    secure.record.secure = 1;
    secure.image = kImageSecureDisabled;
    rows.Append(std::move(secure));

    MacroRow alpha = KeystrokeRow("sig", "alpha", {});
    alpha.record.triggerKind = kTriggerAlpha;
    alpha.image = kImageDisabled;
    rows.Append(std::move(alpha));

    // A trigger kind without a known meaning is kept as a number. The second entry is all empty
    // and must still come back, because the count, not the content, decides how many entries there
    // are.
    MacroRow unknownKind = ProgramRow("Ctrl + P", "kind 9", {{"a.exe", "", 1}, {"", "", 0}});
    unknownKind.record.triggerKind = 9;
    rows.Append(std::move(unknownKind));
    rows.Append(ProgramRow("Ctrl + Q", "no programs", {}));
    rows.Append(
        MenuRow("Ctrl + M", "menu",
                {"Pick one", {{"First", "Ctrl + Alt + K", "  every event"}, {"", "", ""}}}));
    // An empty title and no entries still take up their lines, so an empty menu must load as a
    // menu and not as a row without content.
    rows.Append(MenuRow("Ctrl + N", "empty menu", {}));
    return rows;
}

TEST(MacroFile, SaveAndLoadKeepEveryKindOfContent) {
    const MacroCollection original = EveryKindOfContent();
    const MacroCollection reloaded = RoundTrip(original);
    ASSERT_EQ(reloaded.Size(), original.Size());
    for (size_t i = 0; i < original.Size(); ++i) {
        // Compares row by row first, so that a failure points to a row. The comparison of the
        // bytes afterwards also covers what ExpectSameRow might not look at.
        ExpectSameRow(reloaded.Row(i), original.Row(i));
    }
    // A collection that went through the file once is written the same way again.
    EXPECT_EQ(SerializeMacroFile(reloaded), SerializeMacroFile(original));
}

TEST(MacroFile, WhatTheFormatDropsByDesign) {
    const struct {
        std::string_view written;
        std::string_view read;
    } texts[] = {
        {"one\n\n\ntwo\n", "one\ntwo\n"},           // blank lines go
        {"no final break", "no final break\n"},     // a final line break is added
        {"  lead\ntrail  \t\n", "  lead\ntrail\n"}, // leading blanks stay, trailing ones go
        {"\n\n", ""},
        {"", ""},
    };
    // For "one\n\n\ntwo\n" the two empty lines in the middle are skipped on reading and each
    // remaining line gets one line feed, which gives "one\ntwo\n". The same rule turns "\n\n" into
    // an empty text.
    for (const auto& c : texts) {
        SCOPED_TRACE(c.written);
        MacroCollection rows;
        MacroRow row = KeystrokeRow("Ctrl + A ", "  described  ");
        row.record.text = c.written;
        rows.Append(std::move(row));
        rows.Append(ProgramRow("Ctrl + B", "next")); // stays in step after the text
        const MacroCollection reloaded = RoundTrip(rows);
        ASSERT_EQ(reloaded.Size(), 2u);
        EXPECT_EQ(reloaded.Row(0).record.text, c.read);
        // Trigger and description follow the rule for all lines: blanks at the end are cut, blanks
        // at the start are kept.
        EXPECT_EQ(reloaded.Row(0).record.trigger, "Ctrl + A");
        EXPECT_EQ(reloaded.Row(0).description, "  described");
        EXPECT_EQ(reloaded.Row(1).description, "next");
    }
}

// An event's text has exactly one line in the file, so the breaks of an email body are stored as
// [Enter] and turned back on reading. Both kinds of break become the same mark, so a body with
// "\n" returns with "\r\n".
TEST(MacroFile, EmailBodyLineBreaksTravelAsEnterMarks) {
    const struct {
        std::string_view body;
        std::string_view line;
        std::string_view read;
    } cases[] = {
        {"(a)(b)(s)(one\r\ntwo\r\nthree)", "(a)(b)(s)(one[Enter]two[Enter]three)",
         "(a)(b)(s)(one\r\ntwo\r\nthree)"},
        // a bare line feed is a line break of the body too; it must not split the file's line
        {"(a)(b)(s)(one\ntwo)", "(a)(b)(s)(one[Enter]two)", "(a)(b)(s)(one\r\ntwo)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MacroCollection rows;
        rows.Append(KeystrokeRow("Ctrl + E", "mail", {TextEvent(kCmdEmail, c.body)}));
        rows.Append(ProgramRow("Ctrl + B", "next"));
        const std::string bytes = SerializeMacroFile(rows);
        // Searching with a line end on both sides proves that the whole body stands on one line of
        // its own, not just that the text occurs somewhere.
        EXPECT_NE(bytes.find("\r\n" + std::string(c.line) + "\r\n"), std::string::npos);
        const MacroCollection reloaded = Load(bytes);
        ASSERT_EQ(reloaded.Size(), 2u);
        EXPECT_EQ(reloaded.Row(0).record.events->events, EventList{TextEvent(kCmdEmail, c.read)});
        EXPECT_EQ(reloaded.Row(1).description, "next");
    }
}

// Outside email bodies there is no mark for a break; it becomes a space and is not restored. If it
// were written as it is, every later field would be read one line too late.
TEST(MacroFile, ALineFeedInsideAOneLineFieldCannotShiftTheFile) {
    MacroCollection rows;
    rows.Append(KeystrokeRow("Ctrl + A", "two\nlines", {TextEvent(kCmdComment, "x\ny")}));
    rows.Append(ProgramRow("Ctrl + B", "next"));
    const MacroCollection reloaded = RoundTrip(rows);
    ASSERT_EQ(reloaded.Size(), 2u);
    EXPECT_EQ(reloaded.Row(0).description, "two lines");
    EXPECT_EQ(reloaded.Row(0).record.events->events, EventList{TextEvent(kCmdComment, "x y")});
    ExpectSameRow(reloaded.Row(1), rows.Row(1));
}

// For most kinds a first parameter of 0 means there is nothing to play back, and the reader drops
// the event. For mouse messages 0 is a real coordinate, and text events, mouse clicks and
// kCmdGetEmail carry their meaning elsewhere. The neighbours 521 and 522 mark where the exception
// for mouse messages ends.
TEST(MacroFileReader, EventsWithoutAValueAreDroppedButMouseEventsStay) {
    const struct {
        MacroEvent event;
        bool kept;
    } cases[] = {
        {Event(kMouseMove, 0, 100), true}, // x 0 is the left edge of the screen
        {Event(kLeftButtonDown, 0, 100), true},
        {Event(521, 0, 100), true},
        {Event(kKeyDown, 0), false},
        {Event(kSysKeyUp, 0), false},
        {Event(kCmdDelay, 0), false},
        {Event(1041, 0), false},
        {Event(1042, 0), false},
        {Event(1044, 0), false},
        {Event(1052, 0), false},
        {Event(1054, 0), false},
        {Event(522, 0), false},
        {Event(kCmdMouseClick, 0, 2), true},
        {Event(kCmdGetEmail, 0), true},
        {TextEvent(kCmdSound, "Beep"), true},
        {Event(kKeyDown, 65), true},
        {Event(kCmdDelay, 1), true},
    };
    // All cases go into one macro, so a dropped event must still use up its four lines. Otherwise
    // the events after it would be read out of step.
    EventList written;
    EventList expected;
    for (const auto& c : cases) {
        written.push_back(c.event);
        if (c.kept) {
            expected.push_back(c.event);
        }
    }
    MacroCollection rows;
    rows.Append(KeystrokeRow("Ctrl + A", "", std::move(written)));
    const MacroCollection reloaded = RoundTrip(rows);
    ASSERT_EQ(reloaded.Size(), 1u);
    EXPECT_EQ(reloaded.Row(0).record.events->events, expected);
}

TEST(MacroFileReader, LinesEndAtLineFeedsAndLoseTrailingWhiteSpace) {
    // The second line ends in tab, blank and two carriage returns before its line feed; all of
    // them are cut, while the tab at its start stays. The lone line feed after it is an empty line
    // of its own.
    const std::string_view bytes = "first  \r\n\tsecond\t \r\r\n\nlast";
    LineReader reader(bytes);
    EXPECT_EQ(reader.Line(), "first");
    EXPECT_FALSE(reader.LastLineHitEnd());
    EXPECT_EQ(reader.Line(), "\tsecond");
    EXPECT_EQ(reader.Line(), "");
    // An empty line is not the end of the data: "last" is still to come.
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.Line(), "last");
    // "last" has no line feed, so reading it ran into the end. This is how a caller can tell a
    // cut-off line from a complete one.
    EXPECT_TRUE(reader.LastLineHitEnd());
    EXPECT_TRUE(reader.AtEnd());
    // Reading past the end gives empty lines and zeros without failing, so a record that breaks
    // off can be completed with empty values.
    EXPECT_EQ(reader.Line(), "");
    EXPECT_EQ(reader.Number(), 0);
    EXPECT_TRUE(reader.LastLineHitEnd());
}

// Leading white space and one sign are accepted, and reading stops at the first character that is
// not a digit: "12abc" gives 12, and "- 5" gives 0 because a blank follows the sign. Too large a
// number stops at the limit and does not wrap, so 2147483648 reads as 2147483647.
TEST(MacroFileReader, NumbersReadAsDecimalAndClampTo32Bits) {
    const struct {
        std::string_view line;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  \t-7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", std::numeric_limits<int32_t>::min()},
        {"99999999999999999999999999999999", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ReadDecimal(c.line), c.value);
    }
}

TEST(MacroFileReader, ReadsLineFeedOnlyFilesWithTrailingBlanks) {
    // Every line, the header included, is trimmed before use, and numbers may have blanks in
    // front. " 7 " is therefore schedule id 7, and "-now\t" is the parameter "-now".
    const std::string bytes =
        "Vandrisko 5.0, Data Stream Version 1.6 \n"
        "Ctrl + Q\t\n 7 \n0\nQuit  \nProgram\nMay 01, 2024\n 1\n 1\nexit.exe \n-now\t\n3\n";
    MacroCollection rows;
    const LoadResult result = LoadMacroText(bytes, rows);
    EXPECT_EQ(result.version, FileVersion::V1_6);
    ASSERT_EQ(rows.Size(), 1u);
    MacroRow expected = ProgramRow("Ctrl + Q", "Quit", {{"exit.exe", "-now", 3}});
    expected.record.scheduleId = 7;
    expected.date = "May 01, 2024";
    ExpectSameRow(rows.Row(0), expected);
}

TEST(MacroFileReader, HeadersNameTheirVersions) {
    for (const FileVersion version :
         {FileVersion::V1_0, FileVersion::V1_1, FileVersion::V1_2, FileVersion::V1_3,
          FileVersion::V1_4, FileVersion::V1_5, FileVersion::V1_6}) {
        EXPECT_EQ(VersionOfHeader(HeaderOf(version)), version);
    }
    EXPECT_EQ(HeaderOf(FileVersion::V1_6), "Vandrisko 5.0, Data Stream Version 1.6");
    EXPECT_EQ(VersionOfHeader("Vandrisko 5.0, Data Stream Version 1.6\r\n"), FileVersion::V1_6);
    // Letter case and leading blanks count, while a line end after the header does not. Text that
    // matches no version gives nullopt, so there is no fallback to some default version.
    EXPECT_EQ(VersionOfHeader("vandrisko 5.0, data stream version 1.6"), std::nullopt);
    EXPECT_EQ(VersionOfHeader(" Vandrisko 5.0, Data Stream Version 1.6"), std::nullopt);
    EXPECT_EQ(VersionOfHeader(""), std::nullopt);
}

// The header is checked before rows are added, so what the collection already holds stays
// untouched. Empty data and a lone line end count as an unknown header, not as an empty
// collection.
TEST(MacroFileReader, UnknownHeaderAddsNothing) {
    MacroCollection rows;
    rows.Append(ProgramRow("Ctrl + A", "already there"));
    for (const std::string& bytes :
         {ReadBytes(FixturePath("unknown_header.tsy")), std::string(), std::string("\r\n")}) {
        const LoadResult result = LoadMacroText(bytes, rows);
        EXPECT_EQ(result.status, LoadStatus::UnknownHeader);
        EXPECT_EQ(result.added, 0u);
    }
    const LoadResult fromFile = LoadMacroFile(FixturePath("unknown_header.tsy"), rows);
    EXPECT_EQ(fromFile.status, LoadStatus::UnknownHeader);
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(rows.Row(0).description, "already there");
    EXPECT_EQ(IncompatibleFileMessage(),
              "Tessaly detected that your macros are not compatible with this version.  You will "
              "need to re-record your macros.");
}

// A missing file has a status of its own, apart from UnknownHeader, so a caller can tell "no file"
// from "incompatible file".
TEST(MacroFileReader, AFileThatCannotBeOpenedLoadsNothing) {
    MacroCollection rows;
    for (const std::string& path : {FixturePath("no such file.tsy"), FixturePath("")}) {
        SCOPED_TRACE(path);
        const LoadResult result = LoadMacroFile(path, rows);
        EXPECT_EQ(result.status, LoadStatus::CannotOpen);
        EXPECT_EQ(result.added, 0u);
    }
    EXPECT_TRUE(rows.Empty());
}

// A file that breaks off still reports Loaded, and the incomplete record is included in added. The
// status alone does not tell a caller that data was missing.
TEST(MacroFileReader, TruncatedFileCompletesTheLastRecordWithEmptyValues) {
    MacroCollection rows;
    const LoadResult result = LoadMacroFile(FixturePath("truncated.tsy"), rows);
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    EXPECT_EQ(result.added, 2u);
    ASSERT_EQ(rows.Size(), 2u);
    MacroRow first =
        ProgramRow("Ctrl + Alt + P", "Browse the web", {{"http://www.example.com/", "", 1}});
    first.date = "July 07, 2004";
    ExpectSameRow(rows.Row(0), first);
    // The data ends inside the second event: it is completed with zeros, and the events the
    // count still promises are not made up.
    MacroRow cut =
        KeystrokeRow("Ctrl + Alt + T", "Cut short", {Event(kKeyDown, 84), Event(kKeyUp, 84)});
    cut.date = "July 08, 2004";
    ExpectSameRow(rows.Row(1), cut);
}

// The counts come from the file and may promise far more than follows. Reading has to stop at the
// end of the data; neither memory nor loop length may depend on the count alone.
TEST(MacroFileReader, HugeCountsInAShortFileMakeOnlyWhatIsThere) {
    MacroCollection rows;
    const LoadResult result = LoadMacroFile(FixturePath("huge_count.tsy"), rows);
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    ASSERT_EQ(rows.Size(), 1u);
    ASSERT_NE(rows.Row(0).record.events, nullptr);
    EXPECT_EQ(rows.Row(0).record.events->events,
              (EventList{Event(kKeyDown, 90), Event(kKeyUp, 90)}));
    EXPECT_EQ(rows.Row(0).record.text, "");
}

TEST(MacroFileReader, HugeCountsOfEveryEntryKind) {
    const std::string_view huge = "2000000000";
    const std::string common = std::string(kCurrentHeader);
    const struct {
        std::string name;
        std::string bytes;
        MacroRow expected;
    } cases[] = {
        {"programs",
         common + CrLfLines({"Ctrl + P", "0", "0", "p", "Program", "d", "1", huge, "a.exe", "-x",
                             "2", "b.exe"}),
         ProgramRow("Ctrl + P", "p", {{"a.exe", "-x", 2}, {"b.exe", "", 0}})},
        {"menu entries",
         common + CrLfLines({"Ctrl + M", "0", "0", "m", "Menu", "d", "1", huge, "Title", "desc",
                             "cap", "Ctrl + P"}),
         MenuRow("Ctrl + M", "m", {"Title", {{"cap", "Ctrl + P", "desc"}}})},
        {"text lines",
         common + CrLfLines({"Ctrl + K", "0", "0", "k", "Macro", "d",  "1",     "", "0",   "1205",
                             "1",        "0", "0", "0", "",      "",   "",      "", "0",   "0",
                             "0",        "0", "0", "0", "0",     huge, "typed", "", "text"}),
         KeystrokeRow("Ctrl + K", "k")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MacroCollection rows;
        LoadMacroText(c.bytes, rows);
        ASSERT_EQ(rows.Size(), 1u);
        MacroRow expected = c.expected;
        expected.date = "d";
        // Only the macro case has events, and only there is a text expected. Its blank line is
        // skipped as usual: "typed", "", "text" becomes "typed\ntext\n".
        if (expected.record.events) {
            expected.record.text = "typed\ntext\n";
        }
        ExpectSameRow(rows.Row(0), expected);
    }
}

// A negative count acts like 0. The menu's title is still read when its count is 0, and the last
// record shows that none of the three before it took a line too many or too few.
TEST(MacroFileReader, CountsOfZeroOrLessReadNoEntries) {
    const std::string bytes =
        std::string(kCurrentHeader) +
        CrLfLines({"Ctrl + P", "0", "0", "p", "Program", "d", "1", "-3"}) +
        CrLfLines({"Ctrl + M", "0", "0", "m", "Menu", "d", "1", "0", "Title"}) +
        CrLfLines({"Ctrl + K", "0", "0", "k", "Macro", "d", "1",  "",  "0",
                   "1205",     "1", "0", "0", "0",     "",  "",   "",  "",
                   "0",        "0", "0", "0", "0",     "0", "-1", "-1"}) +
        CrLfLines({"Ctrl + Q", "0", "0", "q", "Program", "d", "1", "0"});
    const MacroCollection rows = Load(bytes);
    ASSERT_EQ(rows.Size(), 4u);
    EXPECT_TRUE(rows.Row(0).record.programs->entries.empty());
    EXPECT_EQ(*rows.Row(1).record.menu, (CMacroMenu{"Title", {}}));
    EXPECT_TRUE(rows.Row(2).record.events->events.empty());
    EXPECT_EQ(rows.Row(3).record.trigger, "Ctrl + Q");
}

TEST(MacroFileReader, ImagesAndTriggerKindsAsRead) {
    const struct {
        std::string_view imageLine;
        int image;
        int secure;
    } cases[] = {{"0", 0, 0}, {"1", 1, 0}, {"2", 2, 1}, {"3", 3, 1}, {"7", 3, 1}, {"4", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageLine);
        const MacroCollection rows =
            Load(std::string(kCurrentHeader) +
                 CrLfLines({"Ctrl + P", "0", c.imageLine, "p", "Program", "d", "5", "0"}));
        ASSERT_EQ(rows.Size(), 1u);
        EXPECT_EQ(rows.Row(0).image, c.image);
        EXPECT_EQ(rows.Row(0).record.secure, c.secure);
        EXPECT_EQ(rows.Row(0).record.triggerKind, 5);
        // The unknown kind 5 is kept in the record but has no name to show, so the column stays
        // empty.
        EXPECT_EQ(rows.Row(0).TriggerTypeColumn(), "");
    }
}

// Records what Import asked and answers from a script: a new hot key, or nothing to cancel.
class ScriptedChooser : public ImportHotKeyChooser {
  public:
    explicit ScriptedChooser(std::vector<std::optional<std::string>> answers)
        : answers_(std::move(answers)) {}

    std::optional<std::string> ChooseNewHotKey(const std::string& trigger,
                                               const std::string& description) override {
        asked.push_back(HotKeyNotAvailableMessage(trigger, description));
        // Running out of answers marks the test as failed but lets the import go on, since nullopt
        // means cancel. The failure names the trigger that was asked about unexpectedly.
        if (answers_.empty()) {
            ADD_FAILURE() << "asked more often than expected: " << trigger;
            return std::nullopt;
        }
        std::optional<std::string> answer = answers_.front();
        // Answers are used up in order, one per question, so the script must list them in the
        // order in which the conflicts appear in the file.
        answers_.erase(answers_.begin());
        return answer;
    }

    std::vector<std::string> asked;

  private:
    std::vector<std::optional<std::string>> answers_;
};

std::vector<std::string> Triggers(const MacroCollection& rows) {
    std::vector<std::string> triggers;
    for (const MacroRow& row : rows.Rows()) {
        triggers.push_back(row.record.trigger);
    }
    return triggers;
}

TEST(MacroFileImport, TakenHotKeysAskForANewOneAndCancelSkipsOnlyThatMacro) {
    MacroCollection rows;
    rows.Append(ProgramRow("ctrl + alt + m", "Existing program"));
    rows.Append(KeystrokeRow("Ctrl + Alt + P", "Existing keys"));
    // The first conflict is cancelled, the second gets a new key. "ctrl + alt + m" blocks "Ctrl +
    // Alt + M" from the file, so hot keys are compared without regard to letter case.
    ScriptedChooser chooser({std::nullopt, std::string("Ctrl + Alt + 9")});

    const LoadResult result = LoadMacroFile(FixturePath("v1_6.tsy"), rows, &chooser);

    EXPECT_EQ(result.status, LoadStatus::Loaded);
    // The fixture holds four macros, as WithoutAChooserNothingIsChecked shows; one was cancelled,
    // so three are added behind the two rows already there.
    EXPECT_EQ(result.added, 3u);
    EXPECT_EQ(chooser.asked,
              (std::vector<std::string>{
                  "The hot key 'Ctrl + Alt + M' is not available.  You need to choose another "
                  "hot key. (Send status mail)",
                  "The hot key 'Ctrl + Alt + P' is not available.  You need to choose another "
                  "hot key. (Browse the web)"}));
    // The cancelled macro is left out; the ones after it are read in step.
    EXPECT_EQ(Triggers(rows),
              (std::vector<std::string>{"ctrl + alt + m", "Ctrl + Alt + P", "Untitled - Notepad",
                                        "Ctrl + Alt + U", "Ctrl + Alt + 9"}));
    EXPECT_EQ(rows.Row(2).record.events->events.size(), 2u);
    EXPECT_EQ(rows.Row(3).record.menu->entries.size(), 2u);
    EXPECT_EQ(rows.Row(4).description, "Browse the web");
    EXPECT_EQ(rows.Row(4).record.programs->entries,
              (std::vector<ProgramEntry>{{"http://www.example.com/", "-new", 3}}));
}

// Each imported macro joins the collection before the next one is checked. The first "Ctrl + X"
// finds the key free, the menu then conflicts with it and gets "Ctrl + Y", and the third gets
// "Ctrl + Z": two questions for three macros.
TEST(MacroFileImport, MacrosImportedEarlierCountAsTaken) {
    MacroCollection source;
    source.Append(ProgramRow("Ctrl + X", "first"));
    source.Append(MenuRow("Ctrl + X", "menu with the same key")); // its trigger is checked too
    source.Append(KeystrokeRow("Ctrl + X", "second"));
    const std::string bytes = SerializeMacroFile(source);

    MacroCollection rows;
    ScriptedChooser chooser({std::string("Ctrl + Y"), std::string("Ctrl + Z")});
    const LoadResult result = LoadMacroText(bytes, rows, &chooser);

    EXPECT_EQ(result.added, 3u);
    EXPECT_EQ(chooser.asked.size(), 2u);
    EXPECT_EQ(Triggers(rows), (std::vector<std::string>{"Ctrl + X", "Ctrl + Y", "Ctrl + Z"}));
    EXPECT_NE(rows.Row(1).record.menu, nullptr);
}

// The chooser is what turns the check on. Without one all four macros are added, and the
// collection may then hold the same trigger twice.
TEST(MacroFileImport, WithoutAChooserNothingIsChecked) {
    MacroCollection rows;
    rows.Append(ProgramRow("Ctrl + Alt + M", "Existing program"));
    const LoadResult result = LoadMacroFile(FixturePath("v1_6.tsy"), rows);
    EXPECT_EQ(result.added, 4u);
    EXPECT_EQ(rows.Row(1).record.trigger, "Ctrl + Alt + M");
}

// The name must match exactly, including case and trailing blanks, and must have no folder. Every
// other name, the empty one included, is returned as it is.
TEST(MacroFileName, OnlyTheSampleNameGoesToTheProgramFolder) {
    const struct {
        std::string_view name;
        std::string_view resolved;
    } cases[] = {
        {"Sample Macros.tsy", "C:\\Tessaly\\Sample Macros.tsy"},
        {"sample macros.tsy", "sample macros.tsy"},
        {"C:\\Other\\Sample Macros.tsy", "C:\\Other\\Sample Macros.tsy"},
        {"Sample Macros.tsy ", "Sample Macros.tsy "},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveMacroFileName(c.name, "C:\\Tessaly\\"), c.resolved);
    }
}

// A folder of its own for each test that writes files.
class MacroFileSave : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and a random number keep test runs at the same time out of each other's
        // folders. Anything left under that name is removed first, so a test starts with an empty
        // folder.
        folder_ = fs::temp_directory_path() / ("tessaly_store_" + std::string(info->name()) + "_" +
                                               std::to_string(std::random_device()()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(std::string_view name) const { return (folder_ / name).string(); }

    static void WriteBytes(const std::string& path, std::string_view bytes) {
        // Binary mode keeps Windows from turning "\n" into "\r\n". The stream is a temporary, so
        // the file is closed when this statement ends and does not stand open while a save
        // replaces it.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static MacroCollection SmallCollection() {
        MacroCollection rows;
        rows.Append(ProgramRow("Ctrl + P", "new content"));
        return rows;
    }

    fs::path folder_;
};

TEST_F(MacroFileSave, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
    const std::string path = PathOf("macros.tsy");
    WriteBytes(path, "old content");
    const MacroCollection rows = SmallCollection();

    // Saving writes to TemporarySaveName(path) first and then puts that file in the place of the
    // old one, so the temporary name must be gone after a success.
    const SaveResult result = SaveMacroFile(path, rows);

    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ReadBytes(path), SerializeMacroFile(rows));
    EXPECT_FALSE(fs::exists(TemporarySaveName(path)));
    MacroCollection reloaded;
    EXPECT_EQ(LoadMacroFile(path, reloaded).added, 1u);
}

// File names are UTF-8 inside the program: a name the ANSI code page lacks is the name on disk,
// and a second save replaces that file as the first created it.
TEST_F(MacroFileSave, AUtf8NameIsTheNameOnDisk) {
    const std::string name = test::Utf8(u8"日本 é.tsy");
    // Built from u8string(), not with PathOf: string() gives the platform's narrow encoding, which
    // on Windows need not be UTF-8.
    const std::string path = test::Utf8(folder_.u8string()) + "/" + name;
    const MacroCollection rows = SmallCollection();

    for (int save = 0; save < 2; ++save) {
        const SaveResult result = SaveMacroFile(path, rows);
        ASSERT_TRUE(result.ok) << result.error;
    }

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        names.push_back(test::Utf8(entry.path().filename().u8string()));
    }
    // The folder must hold exactly this one name after both saves. A wrongly encoded twin or a
    // leftover temporary file would make the list longer.
    EXPECT_EQ(names, std::vector{name});
    EXPECT_EQ(ReadWholeFile(path), SerializeMacroFile(rows));
    MacroCollection reloaded;
    EXPECT_EQ(LoadMacroFile(path, reloaded).added, 1u);
}

// Saving does not create missing folders. The error text contains the full path, so a message to
// the user can say which file was meant.
TEST_F(MacroFileSave, IntoAMissingFolderFailsCleanly) {
    const std::string path = PathOf("no such folder/macros.tsy");
    const SaveResult result = SaveMacroFile(path, SmallCollection());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(PathOf("no such folder")));
}

TEST_F(MacroFileSave, AFailedSaveLeavesTheOldBytes) {
    const std::string path = PathOf("macros.tsy");
    WriteBytes(path, "old content");
    // The temporary file cannot be created where a folder stands in its way.
    fs::create_directory(TemporarySaveName(path));

    // The old file is touched only after the new bytes are complete in the temporary file. Since
    // that file cannot be created here, "old content" has to stay as it was.
    const SaveResult result = SaveMacroFile(path, SmallCollection());

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(path), "old content");
    EXPECT_TRUE(fs::is_directory(TemporarySaveName(path))); // not ours to remove
}

TEST_F(MacroFileSave, AFailedReplaceRemovesTheTemporaryFile) {
    // A folder with content cannot be replaced by a file.
    const std::string path = PathOf("macros.tsy");
    fs::create_directories(fs::path(path) / "inside");

    // Here the temporary file can be written, and only the replacing step fails. That is the other
    // way a save can break off, and in this one the temporary file is the save's own and has to be
    // removed.
    const SaveResult result = WriteFileAtomically(path, "bytes");

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(TemporarySaveName(path)));
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
}

} // namespace
} // namespace tessaly
