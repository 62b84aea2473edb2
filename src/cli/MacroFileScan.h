// A line-by-line walk over a macro file's records that finds what the loader would silently
// read as something else: the damage check of `check`.
#pragma once

#include "store/MacroFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct Finding {
    size_t line = 0;   // in the file, from 1
    size_t column = 0; // from 1; 0 when the finding is about a whole line
    size_t record = 0; // from 1; 0 outside macro files
    std::string message;
};

// A text as the program holds it, with the file line on which each of its lines is stored.
struct MappedText {
    size_t record = 0;
    std::string text;
    std::vector<size_t> lineStarts; // offset in `text` of each line
    std::vector<size_t> fileLines;  // file line of each line

    // Where the byte at `offset` of the text stands in the file.
    void Locate(size_t offset, size_t& line, size_t& column) const;
};

// The text of a macro text file, lines counted at line feeds.
MappedText MapTextFile(std::string_view bytes);

struct MacroFileScan {
    std::vector<Finding> damage;
    std::vector<MappedText> texts; // the macro text of each keystroke record that has one
};

// Walks the records of a file whose header names `version`, following that version's layout as
// the loader does (a line feed ends a line, trailing white space is dropped, blank text lines
// are dropped from the macro text).
MacroFileScan ScanMacroFile(std::string_view bytes, FileVersion version);

// The header line of a file: its first line without trailing white space.
std::string_view FirstLine(std::string_view bytes);

} // namespace tessaly
