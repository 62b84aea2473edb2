// The record layouts of the file versions before the current one. They are only read: the next
// save writes the collection in the current version.
#include "MacroFileReading.h"

#include <array>
#include <utility>

namespace tessaly {

namespace {

CMacroEvents& NewEvents(CMacroRecord& record) {
    record.events = std::make_unique<CMacroEvents>();
    return *record.events;
}

CProgramList& NewPrograms(CMacroRecord& record) {
    record.programs = std::make_unique<CProgramList>();
    return *record.programs;
}

// Before version 1.4 only the type text "Macro" is a keystroke macro; any other is a Program.
bool IsKeystrokeBefore14(const RecordDraft& draft) {
    return draft.row.typeText == kTypeMacro;
}

// From version 1.4 on only "Program" is a Program macro; any other type text is a keystroke one.
bool IsProgramFrom14(const RecordDraft& draft) {
    return draft.row.typeText == kTypeProgram;
}

// Events of four number lines each: message, paramL, paramH, time.
void ReadNumericEvents(LineReader& reader, EventList& events) {
    ForEachEntry(reader, reader.Number(), [&] {
        EventMsg msg;
        msg.message = static_cast<uint32_t>(reader.Number());
        msg.paramL = reader.Number();
        msg.paramH = reader.Number();
        msg.time = static_cast<uint32_t>(reader.Number());
        events.push_back(EventFromNumbers(msg));
    });
}

// Version 1.4 stored text only for the commands it knew, Sound to Pause.
void ReadEvents14(LineReader& reader, EventList& events) {
    ForEachEntry(reader, reader.Number(), [&] {
        EventMsg msg;
        msg.message = static_cast<uint32_t>(reader.Number());
        msg.paramL = reader.Number();
        const bool hasText = msg.message >= kCmdSound && msg.message <= kCmdPause;
        std::string text;
        if (hasText) {
            text = reader.Text();
        } else {
            msg.paramH = reader.Number();
        }
        msg.time = static_cast<uint32_t>(reader.Number());
        events.push_back(hasText ? MacroEvent(msg, text) : EventFromNumbers(msg));
    });
}

// The activation lines that versions 1.0 to 1.3 share, then the events.
void ReadActivationAndEvents(LineReader& reader, CMacroEvents& content) {
    content.activateTitle = reader.Text();
    content.activateProgram = reader.Text();
    for (int& value : content.reserved) {
        value = reader.Number();
    }
    ReadNumericEvents(reader, content.events);
}

// ---- Version 1.0 ----------------------------------------------------------------------------

void ReadHead10(LineReader& reader, RecordDraft& draft) {
    MacroRow& row = draft.row;
    row.image = reader.Number();
    row.description = reader.Text();
    row.typeText = reader.Text();
    draft.programText = reader.Text();
    row.date = reader.Text();
}

void ReadContent10(LineReader& reader, RecordDraft& draft) {
    if (!IsKeystrokeBefore14(draft)) {
        // Version 1.0 kept a leading "1" before the program it stored.
        NewPrograms(draft.row.record).entries.push_back({"1" + draft.programText, {}, 0});
        return;
    }
    CMacroEvents& content = NewEvents(draft.row.record);
    reader.Skip();
    ReadActivationAndEvents(reader, content);
}

// ---- Versions 1.1, 1.2 and 1.3 --------------------------------------------------------------

void ReadHead11(LineReader& reader, RecordDraft& draft) {
    MacroRow& row = draft.row;
    row.image = reader.Number();
    row.description = reader.Text();
    row.typeText = reader.Text();
    row.date = reader.Text();
}

void ReadKeystroke11(LineReader& reader, CMacroEvents& content) {
    reader.Skip();
    content.repeatCount = reader.Number();
    ReadActivationAndEvents(reader, content);
}

void ReadContent11(LineReader& reader, RecordDraft& draft) {
    if (IsKeystrokeBefore14(draft)) {
        ReadKeystroke11(reader, NewEvents(draft.row.record));
        return;
    }
    CProgramList& programs = NewPrograms(draft.row.record);
    ForEachEntry(reader, reader.Number(), [&] {
        programs.entries.push_back({reader.Text(), {}, 0});
    });
}

void ReadContent12(LineReader& reader, RecordDraft& draft) {
    if (IsKeystrokeBefore14(draft)) {
        ReadKeystroke11(reader, NewEvents(draft.row.record));
        return;
    }
    ReadProgramEntries(reader, NewPrograms(draft.row.record));
}

void ReadContent13(LineReader& reader, RecordDraft& draft) {
    if (!IsKeystrokeBefore14(draft)) {
        ReadProgramEntries(reader, NewPrograms(draft.row.record));
        return;
    }
    CMacroEvents& content = NewEvents(draft.row.record);
    content.speed = reader.Number();
    content.repeatCount = reader.Number();
    ReadActivationAndEvents(reader, content);
}

// ---- Versions 1.4 and 1.5 -------------------------------------------------------------------

void ReadContent14(LineReader& reader, RecordDraft& draft) {
    if (IsProgramFrom14(draft)) {
        ReadProgramEntries(reader, NewPrograms(draft.row.record));
        return;
    }
    CMacroEvents& content = NewEvents(draft.row.record);
    content.programTitle = reader.Text();
    content.speed = reader.Number();
    content.repeatCount = reader.Number();
    ReadActivationAndReserved(reader, content);
    ReadEvents14(reader, content.events);
}

// The current keystroke layout without the macro text.
void ReadContent15(LineReader& reader, RecordDraft& draft) {
    if (IsProgramFrom14(draft)) {
        ReadProgramEntries(reader, NewPrograms(draft.row.record));
        return;
    }
    ReadCurrentKeystrokeContent(reader, NewEvents(draft.row.record));
}

// Indexed by FileVersion, from V1_0 to V1_5.
constexpr std::array<RecordLayout, 6> kOlderLayouts = {{
    {ReadHead10, ReadContent10, false},
    {ReadHead11, ReadContent11, false},
    {ReadHead11, ReadContent12, false},
    {ReadHead11, ReadContent13, false},
    {ReadHeadFrom14, ReadContent14, true},
    {ReadCurrentHead, ReadContent15, true},
}};

} // namespace

RecordLayout OlderLayout(FileVersion version) {
    return kOlderLayouts.at(static_cast<size_t>(version));
}

} // namespace tessaly
