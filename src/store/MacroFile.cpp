/*
 * Loads and saves macro files, a text format with one field per line, no field names, and a first
 * line that tells the version. Loading picks a layout by that line, then takes record after record
 * through its head and content readers, FinishRecord and Append. Saving writes the newest version
 * only, builds the whole text in memory and swaps it in through a temporary file. Because a field
 * is known by its position alone, the readers and writers of the current version must keep the
 * same fields in the same order.
 */
#include "MacroFile.h"

#include "MacroFileReading.h"
#include "Utf8Path.h"

#include "../language/Decimal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

namespace tessaly {

namespace {

// HeaderOf and VersionOfHeader cast between a position here and a FileVersion, so the order must
// be that of the enumeration.
constexpr std::array<std::string_view, 7> kHeaders = {
    "Vandrisko 1.0, Data Stream Version 1.0", "Vandrisko 1.1, Data Stream Version 1.1",
    "Vandrisko 1.1, Data Stream Version 1.2", "Vandrisko 2.0, Data Stream Version 1.3",
    "Vandrisko 3.0, Data Stream Version 1.4", "Vandrisko 4.0, Data Stream Version 1.5",
    "Vandrisko 5.0, Data Stream Version 1.6",
};

constexpr std::string_view kTrailingWhiteSpace = " \t\r\n";

// The e-mail text keeps its line breaks on one line of the file under this mark.
constexpr std::string_view kEnterMark = "[Enter]";
constexpr std::string_view kCrLf = "\r\n";
// What the get e-mail command's value line holds; the reader skips it.
constexpr std::string_view kNullText = "(null)";

std::string_view TrimTrailingWhiteSpace(std::string_view text) {
    // Leading blanks stay, as they may belong to a field; only the end of the line is cut, which
    // also removes the carriage return before a line feed.
    const size_t last = text.find_last_not_of(kTrailingWhiteSpace);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // The search goes on behind each match and never looks into text already put in. `from` must
    // not be empty, or the position would not advance.
    size_t pos = 0;
    for (size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, pos)) {
        result.append(text.substr(pos, found - pos)).append(to);
        pos = found + from.size();
    }
    return result.append(text.substr(pos));
}

// The value line of an e-mail command: every line break of the body, written as a carriage
// return and line feed or as a bare line feed, becomes the mark.
std::string EmailLine(std::string_view body) {
    // The pairs go first: replacing bare line feeds first would turn "a\r\nb" into "a\r[Enter]b"
    // and leave a stray carriage return.
    return ReplaceAll(ReplaceAll(body, kCrLf, kEnterMark), "\n", kEnterMark);
}

// ---- Reading the current version --------------------------------------------------------

bool IsCheckedKind(uint32_t message) {
    // The kinds left out, and so kept even with paramL 0, are 1036 to 1040, 1043, 1045 to 1051,
    // and 1053.
    return message == 1041 || message == 1042 || message == 1044 || message == 1052 ||
           message < 1036 || message > 1053;
}

// Events whose value paramL carries nothing are dropped on loading, except mouse events: a
// mouse event at the left edge of the screen has x 0 and is as real as any other.
bool KeptOnLoading(const EventMsg& event) {
    if (event.paramL != 0 || !IsCheckedKind(event.message)) {
        return true;
    }
    return StandardMessageClassifier().IsMouseMsg(event);
}

// The message, read first, tells what the third line of an event is: a text, a filler to skip, or
// the number paramH. The line must be consumed in each case, or the time and everything after it
// would be read one line off.
MacroEvent ReadCurrentEvent(LineReader& reader) {
    EventMsg msg;
    msg.message = static_cast<uint32_t>(reader.Number());
    msg.paramL = reader.Number();
    std::string text;
    const bool hasText = HasPayloadText(msg.message);
    if (hasText) {
        text = reader.Text();
        if (msg.message == kCmdEmail) {
            text = ReplaceAll(text, kEnterMark, kCrLf);
        }
    } else if (msg.message == kCmdGetEmail) {
        reader.Skip();
    } else {
        msg.paramH = reader.Number();
    }
    msg.time = static_cast<uint32_t>(reader.Number());
    return hasText ? MacroEvent(msg, text) : MacroEvent(msg);
}

// The macro text comes back line by line; blank lines add nothing.
std::string ReadMacroText(LineReader& reader) {
    std::string text;
    // The count is the writer's number of line feeds plus one. "a\nb" is saved as 2 lines and
    // comes back as "a\nb\n"; that is saved as 3 lines, the last one blank, and from then on comes
    // back unchanged.
    ForEachEntry(reader, reader.Number(), [&] {
        const std::string_view line = reader.Line();
        if (!line.empty()) {
            text.append(line).push_back('\n');
        }
    });
    return text;
}

void ReadMenu(LineReader& reader, CMacroMenu& menu) {
    // The count stands before the title in the file but is needed only after it, so it is read
    // first and kept.
    const int32_t count = reader.Number();
    menu.title = reader.Text();
    ForEachEntry(reader, count, [&] {
        MenuEntry entry;
        entry.description = reader.Text();
        entry.caption = reader.Text();
        entry.trigger = reader.Text();
        menu.entries.push_back(std::move(entry));
    });
}

void ReadCurrentContent(LineReader& reader, RecordDraft& draft) {
    CMacroRecord& record = draft.row.record;
    // This has to come first: the type text, read with the head, settles which content object the
    // record gets, and the branches below go by the object they find. The last one needs `events`
    // to be there.
    record.MakeContentFor(draft.row.typeText);
    if (record.programs) {
        ReadProgramEntries(reader, *record.programs);
    } else if (record.menu) {
        ReadMenu(reader, *record.menu);
    } else {
        ReadCurrentKeystrokeContent(reader, *record.events);
        record.text = ReadMacroText(reader);
    }
}

RecordLayout LayoutOf(FileVersion version) {
    if (version == FileVersion::V1_6) {
        return {ReadCurrentHead, ReadCurrentContent, true};
    }
    return OlderLayout(version);
}

// Settles what the layouts leave open once a record is read.
void FinishRecord(MacroRow& row, bool imageMarksSecure) {
    // Only the two image bits mean anything; before secure macros existed, bit 1 marks nothing.
    row.image &= imageMarksSecure ? (kImageDisabled | kImageSecure) : kImageDisabled;
    // The flag has no line of its own in the file and follows from the image. An image of 7 is cut
    // to 3 in the current version, disabled and secure; where bit 1 marks nothing it is cut to 1,
    // and the flag is 0.
    row.record.secure = (row.image & kImageSecure) != 0 ? 1 : 0;
    // Older versions chose the content by other type-text rules; a type text that the current
    // rule reads as another content is replaced, so the next save reads back what was loaded.
    const std::string shown = TypeTextOf(row.record);
    // The kinds are compared, not the words, so a type text that merely reads differently is kept
    // as loaded.
    if (ContentKindOfTypeText(row.typeText) != ContentKindOfTypeText(shown)) {
        row.typeText = shown;
    }
}

// ---- Writing ------------------------------------------------------------------------------

class FileWriter {
  public:
    // A one-line field. A line feed inside it would put every later field of the file out of
    // step, so it is written as a space.
    void Line(std::string_view text) {
        for (const char c : text) {
            out_.push_back(c == '\n' ? ' ' : c);
        }
        out_.append(kCrLf);
    }
    void Number(int64_t value) { Line(std::to_string(value)); }
    // Signed 32-bit fields: the way "%ld" writes them on the platform.
    void Number32(uint32_t value) { Number(static_cast<int32_t>(value)); }

    // The macro text: its line count, then the text with its line feeds as line ends.
    void MacroText(std::string_view text) {
        // The line end added after the text closes one more line than there are line feeds, hence
        // the 1. An empty text is written as count 1 and a blank line, and reads back as empty.
        Number(1 + static_cast<int64_t>(std::ranges::count(text, '\n')));
        out_.append(ReplaceAll(text, "\n", kCrLf)).append(kCrLf);
    }

    // Moves the text out, so it is the last call on a writer.
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

void WriteEvent(FileWriter& out, const MacroEvent& event) {
    const EventMsg& msg = event.msg;
    out.Number32(msg.message);
    out.Number(msg.paramL);
    // Tested before the other text kinds, because Line would turn the body's line feeds into
    // spaces and the line breaks would be lost.
    if (msg.message == kCmdEmail) {
        out.Line(EmailLine(event.Payload()));
    } else if (HasPayloadText(msg.message)) {
        out.Line(event.Payload());
    } else if (msg.message == kCmdGetEmail) {
        // Holds the place of the value line, which ReadCurrentEvent skips for this kind.
        out.Line(kNullText);
    } else {
        out.Number(msg.paramH);
    }
    out.Number32(msg.time);
}

// Field for field the order of ReadCurrentKeystrokeContent, followed by the macro text that
// ReadMacroText takes up; a change to one side needs the same change on the other.
void WriteKeystrokeContent(FileWriter& out, const CMacroEvents& content, std::string_view text) {
    out.Line(content.programTitle);
    out.Number(content.speed);
    out.Number(content.repeatType);
    out.Number(content.repeatCount);
    out.Number(content.repeatHours);
    out.Number(content.repeatMinutes);
    out.Number(content.repeatSeconds);
    out.Line(content.activateTitle);
    out.Line(content.activateProgram);
    out.Line(content.activateParameters);
    out.Line(content.activateFolder);
    out.Number(content.activateDelay);
    for (const int value : content.reserved) {
        out.Number(value);
    }
    out.Number(content.showProgress);
    // The count has to equal the number of events written after it, since the reader has no other
    // sign of where they stop and the macro text begins.
    out.Number(static_cast<int64_t>(content.events.size()));
    for (const MacroEvent& event : content.events) {
        WriteEvent(out, event);
    }
    out.MacroText(text);
}

void WritePrograms(FileWriter& out, const CProgramList& programs) {
    out.Number(static_cast<int64_t>(programs.entries.size()));
    for (const ProgramEntry& entry : programs.entries) {
        out.Line(entry.program);
        out.Line(entry.parameters);
        out.Number(entry.show);
    }
}

void WriteMenu(FileWriter& out, const CMacroMenu& menu) {
    out.Number(static_cast<int64_t>(menu.entries.size()));
    out.Line(menu.title);
    for (const MenuEntry& entry : menu.entries) {
        out.Line(entry.description);
        out.Line(entry.caption);
        out.Line(entry.trigger);
    }
}

// The type text decides the layout, as it does for the reader; a row that lacks the content its
// type text names is written with an empty one, so the file stays readable.
void WriteRow(FileWriter& out, const MacroRow& row) {
    const CMacroRecord& record = row.record;
    out.Line(record.trigger);
    out.Number(record.scheduleId);
    out.Number(row.image);
    out.Line(row.description);
    out.Line(row.typeText);
    out.Line(row.date);
    out.Number(record.triggerKind);
    switch (ContentKindOfTypeText(row.typeText)) {
    case ContentKind::Programs:
        WritePrograms(out, record.programs ? *record.programs : CProgramList{});
        return;
    case ContentKind::Menu:
        WriteMenu(out, record.menu ? *record.menu : CMacroMenu{});
        return;
    case ContentKind::Events:
        WriteKeystrokeContent(out, record.events ? *record.events : CMacroEvents{}, record.text);
        return;
    }
}

SaveResult SaveFailure(const std::string& path, std::string_view what, std::string_view detail) {
    std::string error = "The macro file \"" + path + "\" could not be saved: " + std::string(what);
    if (!detail.empty()) {
        error.append(" (").append(detail).append(")");
    }
    return {false, std::move(error)};
}

std::string ErrnoText(int error) {
    // Zero means that no cause was recorded; the empty text makes SaveFailure leave out the
    // brackets.
    return error != 0 ? std::generic_category().message(error) : std::string();
}

} // namespace

// ---- Line reading ---------------------------------------------------------------------------

std::string_view LineReader::Line() {
    if (AtEnd()) {
        hitEnd_ = true;
        return {};
    }
    const size_t lineFeed = bytes_.find('\n', pos_);
    // The flag means that no line feed closed the line, so it is also set when text was returned.
    // "ab\ncd" gives "ab" with the flag clear, then "cd" with it set. The view returned points
    // into the reader's bytes and must not outlive them.
    hitEnd_ = lineFeed == std::string_view::npos;
    const size_t end = hitEnd_ ? bytes_.size() : lineFeed;
    const std::string_view line = bytes_.substr(pos_, end - pos_);
    pos_ = hitEnd_ ? end : end + 1;
    return TrimTrailingWhiteSpace(line);
}

int32_t LineReader::Number() {
    return ReadDecimal(Line());
}

void ReadHeadFrom14(LineReader& reader, RecordDraft& draft) {
    MacroRow& row = draft.row;
    // The trigger line before these fields is already taken: LoadMacroText reads it itself to find
    // out whether another record follows.
    row.record.scheduleId = reader.Number();
    row.image = reader.Number();
    row.description = reader.Text();
    row.typeText = reader.Text();
    row.date = reader.Text();
}

void ReadCurrentHead(LineReader& reader, RecordDraft& draft) {
    ReadHeadFrom14(reader, draft);
    draft.row.record.triggerKind = reader.Number();
}

void ReadProgramEntries(LineReader& reader, CProgramList& programs) {
    ForEachEntry(reader, reader.Number(), [&] {
        ProgramEntry entry;
        entry.program = reader.Text();
        entry.parameters = reader.Text();
        entry.show = reader.Number();
        programs.entries.push_back(std::move(entry));
    });
}

void ReadActivationAndReserved(LineReader& reader, CMacroEvents& content) {
    content.activateTitle = reader.Text();
    content.activateProgram = reader.Text();
    content.activateParameters = reader.Text();
    content.activateFolder = reader.Text();
    content.activateDelay = reader.Number();
    for (int& value : content.reserved) {
        value = reader.Number();
    }
}

void ReadCurrentKeystrokeContent(LineReader& reader, CMacroEvents& content) {
    content.programTitle = reader.Text();
    content.speed = reader.Number();
    content.repeatType = reader.Number();
    content.repeatCount = reader.Number();
    content.repeatHours = reader.Number();
    content.repeatMinutes = reader.Number();
    content.repeatSeconds = reader.Number();
    ReadActivationAndReserved(reader, content);
    content.showProgress = reader.Number();
    ForEachEntry(reader, reader.Number(), [&] {
        // The event is read to its end before the decision to drop it, so the next one starts on
        // its own line. Dropped events still count towards the number in the file.
        MacroEvent event = ReadCurrentEvent(reader);
        if (KeptOnLoading(event.msg)) {
            content.events.push_back(std::move(event));
        }
    });
}

MacroEvent EventFromNumbers(EventMsg msg) {
    if (!HasPayloadText(msg.message)) {
        return MacroEvent(msg);
    }
    // The number is cleared because an event of a text kind has a text in that place when it is
    // written; with only numbers to build from, its payload is empty.
    msg.paramH = 0;
    return MacroEvent(msg, {});
}

// ---- Public interface -----------------------------------------------------------------------

std::string_view HeaderOf(FileVersion version) {
    // The checked access throws for a value outside the table.
    return kHeaders.at(static_cast<size_t>(version));
}

std::optional<FileVersion> VersionOfHeader(std::string_view headerLine) {
    // Trailing blanks and the line end are forgiven; otherwise the line must match a header
    // exactly, case included.
    const std::string_view header = TrimTrailingWhiteSpace(headerLine);
    for (size_t i = 0; i < kHeaders.size(); ++i) {
        if (kHeaders[i] == header) {
            return static_cast<FileVersion>(i);
        }
    }
    return std::nullopt;
}

std::string ResolveMacroFileName(std::string_view name, std::string_view programFolder) {
    // Only this exact name is placed in the program's folder, and the two are joined as they
    // stand, so `programFolder` must end in a separator. Other names are returned unchanged.
    if (name == kSampleFileName) {
        return std::string(programFolder) + std::string(name);
    }
    return std::string(name);
}

std::string IncompatibleFileMessage() {
    return "Tessaly detected that your macros are not compatible with this version.  You will "
           "need to re-record your macros.";
}

std::string HotKeyNotAvailableMessage(std::string_view trigger, std::string_view description) {
    return "The hot key '" + std::string(trigger) +
           "' is not available.  You need to choose another hot key. (" + std::string(description) +
           ")";
}

LoadResult LoadMacroText(std::string_view bytes, MacroCollection& into,
                         ImportHotKeyChooser* chooser) {
    LineReader reader(bytes);
    const std::optional<FileVersion> version = VersionOfHeader(reader.Line());
    if (!version) {
        // Returns before anything is appended, so `into` stays as it was.
        return {LoadStatus::UnknownHeader, std::nullopt, 0};
    }
    const RecordLayout layout = LayoutOf(*version);
    LoadResult result{LoadStatus::Loaded, version, 0};
    for (;;) {
        std::string trigger = reader.Text();
        // The end is told by the missing line feed, not by an empty trigger: a blank trigger line
        // that is closed still starts a record, while leftover text without a line feed does not.
        if (reader.LastLineHitEnd()) {
            break;
        }
        RecordDraft draft;
        draft.row.record.trigger = std::move(trigger);
        layout.readHead(reader, draft);
        bool keep = true;
        // The record's content comes later in the file, so whether it works with any program is
        // not known yet, and the defaults ask the stricter question. Rows added earlier in this
        // load are in `into` too, so two records of one file can clash. Without a chooser nothing
        // is asked and rows with the same trigger are added side by side.
        if (chooser != nullptr && !into.IsHotKeyAvailable(draft.row.record.trigger)) {
            std::optional<std::string> chosen =
                chooser->ChooseNewHotKey(draft.row.record.trigger, draft.row.description);
            keep = chosen.has_value();
            if (keep) {
                draft.row.record.trigger = std::move(*chosen);
            }
        }
        // A skipped macro is still read to its end, so the next one starts on its own line.
        layout.readContent(reader, draft);
        if (keep) {
            // Comes after the content is read, because the type text is checked against the
            // content the record really holds.
            FinishRecord(draft.row, layout.imageMarksSecure);
            into.Append(std::move(draft.row));
            ++result.added;
        }
    }
    return result;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const std::filesystem::path file = PathFromUtf8(path);
    std::error_code error;
    // A directory is turned away first, since on some systems opening one as a stream succeeds and
    // only reading it fails.
    if (std::filesystem::is_directory(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt, so it reaches LoadMacroText and is
    // reported as an unknown header.
    return bytes;
}

LoadResult LoadMacroFile(const std::string& path, MacroCollection& into,
                         ImportHotKeyChooser* chooser) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return {};
    }
    return LoadMacroText(*bytes, into, chooser);
}

std::string SerializeMacroFile(const MacroCollection& collection) {
    FileWriter out;
    // A collection loaded from an older version is therefore saved in the newest one.
    out.Line(HeaderOf(FileVersion::V1_6));
    for (const MacroRow& row : collection.Rows()) {
        WriteRow(out, row);
    }
    return out.Take();
}

SaveResult SaveMacroFile(const std::string& path, const MacroCollection& collection) {
    return WriteFileAtomically(path, SerializeMacroFile(collection));
}

std::string TemporarySaveName(const std::string& path) {
    // Next to the target, so the rename stays within one folder and need not copy data between
    // volumes.
    return path + ".saving";
}

SaveResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target = PathFromUtf8(path);
    const fs::path temporary = PathFromUtf8(TemporarySaveName(path));
    // Cleared so that an error left by an earlier call is not reported as the cause of this one.
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        return SaveFailure(path, "the file cannot be created", ErrnoText(errno));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes the buffered bytes out before the state is read; otherwise a full disk might show
    // only on closing, which is why the stream is checked again after that.
    out.flush();
    const bool written = out.good();
    out.close();
    std::error_code ignored;
    if (!written || out.fail()) {
        // Taken before the temporary file is removed, as that call may overwrite errno.
        const int writeError = errno;
        fs::remove(temporary, ignored);
        return SaveFailure(path, "the data could not be written", ErrnoText(writeError));
    }
    std::error_code renameError;
    // The first step that touches the target: a failure up to here leaves the old file whole, and
    // the rename puts the finished one in its place.
    fs::rename(temporary, target, renameError);
    if (renameError) {
        fs::remove(temporary, ignored);
        return SaveFailure(path, "the old file could not be replaced", renameError.message());
    }
    return {true, {}};
}

} // namespace tessaly
