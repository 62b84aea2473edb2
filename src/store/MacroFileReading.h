// What the readers of every macro file version share: line reading, the pieces of a record
// that several versions have in common, and the layout each version gives a record.
#pragma once

#include "MacroFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly {

// Reads a file's bytes line by line. A line ends at a line feed and loses all trailing spaces,
// tabs, carriage returns and line feeds. Past the end of the data every line is empty.
class LineReader {
  public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    std::string_view Line();
    std::string Text() { return std::string(Line()); }
    // The next line as a decimal number: leading blanks, an optional sign, digits up to the
    // first non-digit; no digits give 0, and values beyond 32 bits are clamped.
    int32_t Number();
    void Skip() { Line(); }

    // Nothing is left to read; entries that a count still promises would all be empty.
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // The last line read ran into the end of the data instead of a line feed.
    bool LastLineHitEnd() const { return hitEnd_; }

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
    bool hitEnd_ = false;
};

// Calls `readEntry` `count` times, or fewer when the data ends first: a damaged count must not
// make entries out of nothing, so memory stays proportional to the file.
template <class ReadEntry>
void ForEachEntry(LineReader& reader, int32_t count, ReadEntry readEntry) {
    for (int32_t i = 0; i < count && !reader.AtEnd(); ++i) {
        readEntry();
    }
}

// A record while it is being read: the row, and line 5 of a version 1.0 record, which only
// its Program macros use.
struct RecordDraft {
    MacroRow row;
    std::string programText;
};

using ReadStep = void (*)(LineReader&, RecordDraft&);

// How one version lays out a record after its trigger line.
struct RecordLayout {
    ReadStep readHead;     // the row's texts, image and trigger settings
    ReadStep readContent;  // the content the type text chooses
    bool imageMarksSecure; // from version 1.4 on, an image of 2 or 3 is a secure macro
};

// The layouts of the versions before the current one.
RecordLayout OlderLayout(FileVersion version);

// Pieces shared by the older and the current layouts.
// The row's lines after the trigger as versions 1.4 on store them: schedule, image, description,
// type text and date.
void ReadHeadFrom14(LineReader& reader, RecordDraft& draft);
// The same followed by the trigger kind: the head of version 1.5 and of the current version.
void ReadCurrentHead(LineReader& reader, RecordDraft& draft);
// Program entries of three lines each (program, parameters, window state).
void ReadProgramEntries(LineReader& reader, CProgramList& programs);
// The four activation texts, the activation delay and the four reserved numbers, as versions 1.4
// on store them.
void ReadActivationAndReserved(LineReader& reader, CMacroEvents& content);
// A keystroke macro's settings and events as the current version and version 1.5 store them.
void ReadCurrentKeystrokeContent(LineReader& reader, CMacroEvents& content);
// An event whose command text was stored as a number: the number is no text, so the event gets
// an empty one (text commands keep their text outside paramH).
MacroEvent EventFromNumbers(EventMsg msg);

} // namespace tessaly
