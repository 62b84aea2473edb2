// Macro rows, events and macro files as the tests build and compare them, with readable failure
// messages for them.
#pragma once

#include "file_bytes.h"
#include "store/MacroFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace tessaly {

// Readable failure messages for records and events.
inline void PrintTo(const MacroEvent& event, std::ostream* os) {
    *os << "{" << event.msg.message << ", " << event.msg.paramL << ", " << event.msg.paramH << ", "
        << event.msg.time;
    if (event.HasPayload()) {
        *os << ", \"" << event.Payload() << "\"";
    }
    *os << "}";
}

inline void PrintTo(const CMacroRecord& record, std::ostream* os) {
    *os << "trigger \"" << record.trigger << "\" kind " << record.triggerKind << " secure "
        << record.secure << " schedule " << record.scheduleId << " text \"" << record.text << "\"";
    if (record.events) {
        const CMacroEvents& c = *record.events;
        *os << " events[title \"" << c.programTitle << "\" speed " << c.speed << " repeat "
            << c.repeatType << "/" << c.repeatCount << "/" << c.repeatHours << ":"
            << c.repeatMinutes << ":" << c.repeatSeconds << " activate \"" << c.activateTitle
            << "\" \"" << c.activateProgram << "\" \"" << c.activateParameters << "\" \""
            << c.activateFolder << "\" " << c.activateDelay << " reserved " << c.reserved[0] << ","
            << c.reserved[1] << "," << c.reserved[2] << "," << c.reserved[3] << " progress "
            << c.showProgress << ":";
        for (const MacroEvent& event : c.events) {
            *os << " ";
            PrintTo(event, os);
        }
        *os << "]";
    }
    if (record.programs) {
        *os << " programs[";
        for (const ProgramEntry& entry : record.programs->entries) {
            *os << " {\"" << entry.program << "\", \"" << entry.parameters << "\", " << entry.show
                << "}";
        }
        *os << "]";
    }
    if (record.menu) {
        *os << " menu[\"" << record.menu->title << "\":";
        for (const MenuEntry& entry : record.menu->entries) {
            *os << " {\"" << entry.caption << "\", \"" << entry.trigger << "\", \""
                << entry.description << "\"}";
        }
        *os << "]";
    }
}

} // namespace tessaly

namespace tessaly::test {

inline MacroEvent Event(uint32_t message, int32_t paramL, int32_t paramH = 0, uint32_t time = 0) {
    return MacroEvent(EventMsg{message, paramL, paramH, time, 0});
}

inline MacroEvent TextEvent(uint32_t message, std::string_view text, int32_t paramL = 0) {
    return MacroEvent(EventMsg{message, paramL, 0, 0, 0}, text);
}

inline MacroRow KeystrokeRow(std::string trigger, std::string description, EventList events = {},
                             std::string programTitle = {}) {
    MacroRow row;
    row.record.trigger = std::move(trigger);
    row.record.events = std::make_unique<CMacroEvents>();
    row.record.events->events = std::move(events);
    row.record.events->programTitle = std::move(programTitle);
    row.description = std::move(description);
    row.typeText = TypeTextOf(row.record);
    row.date = "April 03, 2002";
    return row;
}

inline MacroRow ProgramRow(std::string trigger, std::string description,
                           std::vector<ProgramEntry> entries = {{"notepad.exe", "", 1}}) {
    MacroRow row;
    row.record.trigger = std::move(trigger);
    row.record.programs = std::make_unique<CProgramList>();
    row.record.programs->entries = std::move(entries);
    row.description = std::move(description);
    row.typeText = TypeTextOf(row.record);
    row.date = "April 03, 2002";
    return row;
}

inline MacroRow MenuRow(std::string trigger, std::string description, CMacroMenu menu = {}) {
    MacroRow row;
    row.record.trigger = std::move(trigger);
    row.record.menu = std::make_unique<CMacroMenu>(std::move(menu));
    row.description = std::move(description);
    row.typeText = TypeTextOf(row.record);
    row.date = "April 03, 2002";
    return row;
}

// Rows of every kind that the hot-key rule tells apart: 0 a Program macro, 1 a keystroke macro for
// any program, 2 and 3 keystroke macros for two specific programs, 4 a Menu macro, 5 a secure
// keystroke macro for any program.
inline MacroCollection AvailabilityRows() {
    MacroCollection rows;
    rows.Append(ProgramRow("Ctrl + A", "program"));
    rows.Append(KeystrokeRow("Ctrl + B", "any program"));
    rows.Append(KeystrokeRow("Ctrl + C", "notepad only", {}, "Notepad"));
    rows.Append(KeystrokeRow("Ctrl + C", "calculator only", {}, "Calculator"));
    rows.Append(MenuRow("Ctrl + D", "menu"));
    MacroRow secure = KeystrokeRow("Ctrl + E", "secure");
    secure.record.secure = 1;
    secure.image = kImageSecure;
    rows.Append(std::move(secure));
    return rows;
}

// Writes `rows` as a macro file of the current version at `path`; the path.
inline std::string WriteMacroFile(const std::string& path, std::vector<MacroRow> rows) {
    MacroCollection macros;
    for (MacroRow& row : rows) {
        macros.Append(std::move(row));
    }
    EXPECT_TRUE(SaveMacroFile(path, macros).ok) << path;
    return path;
}

// A UTF-8 literal as the program keeps file names: in a std::string.
inline std::string Utf8(std::u8string_view text) {
    return {text.begin(), text.end()};
}

// `start` followed by `count` times `piece`: long texts of characters beyond ASCII.
inline std::string Repeated(std::string_view start, std::u8string_view piece, int count) {
    std::string text(start);
    for (int i = 0; i < count; ++i) {
        text += Utf8(piece);
    }
    return text;
}

inline std::string FixturePath(std::string_view name) {
    return std::string(TESSALY_FIXTURES) + "/macrofiles/" + std::string(name);
}

// The bytes of a file that must be there.
inline std::string ReadBytes(const std::string& path) {
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    return FileBytes(path);
}

// Every field of two rows, so a failure names the row that differs.
inline void ExpectSameRow(const MacroRow& actual, const MacroRow& expected) {
    SCOPED_TRACE("row " + expected.record.trigger);
    EXPECT_EQ(actual.record, expected.record);
    EXPECT_EQ(actual.description, expected.description);
    EXPECT_EQ(actual.typeText, expected.typeText);
    EXPECT_EQ(actual.date, expected.date);
    EXPECT_EQ(actual.image, expected.image);
}

} // namespace tessaly::test
