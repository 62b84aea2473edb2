/*
 * Splits the payload text of each command into named fields, for playback and for the tag builder
 * alike. Most readers call NextField repeatedly on one view, which moves on past each field it
 * returns, so the order of the calls is the order of the fields in the payload. The readers report
 * no errors: a payload of another form leaves fields at their defaults, and the caller decides
 * what that means.
 */
#include "CommandFields.h"

#include "Decimal.h"
#include "Fields.h"

namespace tessaly {

ActivateFields ReadActivateFields(std::string_view payload) {
    ActivateFields fields;
    if (payload.empty()) {
        return fields;
    }
    const char mode = payload.front();
    std::string_view rest = payload.substr(1);
    // The letter decides which fields follow, so it is checked before any is read. An unknown
    // letter leaves mode at 0.
    if (mode == 'A') {
        fields.mode = mode;
        fields.title = NextField(rest);
        return fields;
    }
    if (mode != 'X' && mode != 'L') {
        return fields;
    }
    fields.mode = mode;
    // X and L differ only in this leading title; read for L, it would take the program and shift
    // every later field by one.
    if (mode == 'X') {
        fields.title = NextField(rest);
    }
    fields.program = NextField(rest);
    fields.parameters = NextField(rest);
    fields.folder = NextField(rest);
    fields.delaySeconds = ReadDecimal(NextField(rest));
    return fields;
}

SoundFields ReadSoundFields(std::string_view payload) {
    SoundFields fields;
    if (payload == "Beep") {
        fields.beep = true;
        return fields;
    }
    // "W(a.wav)" gives waitForEnd and the file a.wav; "(a.wav)" gives the same file without
    // waiting. The W is cut off so that the field starts at its bracket.
    fields.waitForEnd = !payload.empty() && payload.front() == 'W';
    std::string_view rest = fields.waitForEnd ? payload.substr(1) : payload;
    fields.file = NextField(rest);
    return fields;
}

PauseFields ReadPauseFields(std::string_view payload) {
    PauseFields fields;
    fields.x = ReadDecimal(NextField(payload));
    fields.y = ReadDecimal(NextField(payload));
    fields.message = NextField(payload);
    return fields;
}

CallDllFields ReadCallDllFields(std::string_view payload) {
    CallDllFields fields;
    fields.library = NextField(payload);
    fields.function = NextField(payload);
    return fields;
}

CallMacroFields ReadCallMacroFields(std::string_view payload) {
    CallMacroFields fields;
    const size_t open = payload.find('(');
    if (open == std::string_view::npos) {
        return fields;
    }
    const size_t close = payload.find(')', open + 1);
    // Without a closing bracket the trigger is all the text after the opening one, and the
    // description stays empty.
    fields.trigger = payload.substr(
        open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    if (close == std::string_view::npos) {
        return fields;
    }
    const size_t next = payload.find('(', close + 1);
    // The length below leaves out the bracket and the last character, so at least two characters
    // must remain or the subtraction would wrap around.
    if (next == std::string_view::npos || payload.size() - next < 2) {
        return fields;
    }
    // "(ab)(note (1))" has 14 characters and its second bracket at 4, so 8 characters from 5 are
    // taken: "note (1)".
    fields.description = payload.substr(next + 1, payload.size() - next - 2);
    return fields;
}

std::string ReadEnterDataLabel(std::string_view payload) {
    return std::string(NextField(payload));
}

// The comparison is exact, so "restart" gives nothing. These words must stay the same as those of
// RebootModeWord, or a Reboot tag would not read back.
std::optional<RebootMode> RebootModeOf(std::string_view mode) {
    if (mode == "Logoff") {
        return RebootMode::Logoff;
    }
    if (mode == "Restart") {
        return RebootMode::Restart;
    }
    if (mode == "Shutdown") {
        return RebootMode::Shutdown;
    }
    return std::nullopt;
}

std::string_view RebootModeWord(RebootMode mode) {
    switch (mode) {
    case RebootMode::Logoff:
        return "Logoff";
    case RebootMode::Restart:
        return "Restart";
    case RebootMode::Shutdown:
        return "Shutdown";
    }
    return {};
}

RebootFields ReadRebootFields(std::string_view payload) {
    RebootFields fields;
    // Kept as text, even when unknown; RebootModeOf decides whether it names a mode.
    fields.mode = NextField(payload);
    fields.arguments = NextField(payload);
    return fields;
}

EmailFields ReadEmailFields(std::string_view payload) {
    EmailFields fields;
    fields.to = NextField(payload);
    fields.from = NextField(payload);
    fields.subject = NextField(payload);
    fields.body = NextField(payload);
    return fields;
}

FileIoFields ReadFileIoFields(std::string_view payload) {
    FileIoFields fields;
    fields.operation = NextField(payload);
    fields.source = NextField(payload);
    fields.target = NextField(payload);
    return fields;
}

} // namespace tessaly
