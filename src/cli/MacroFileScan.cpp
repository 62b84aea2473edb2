#include "MacroFileScan.h"

#include "language/EventRecord.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace tessaly {

namespace {

struct Line {
    std::string_view text; // without its line end and trailing white space
    size_t number;
};

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimTrailing(std::string_view text) {
    while (!text.empty() && IsTrailingSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The lines as the loader reads them: a line feed ends a line; a last line without one still
// counts.
std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.push_back({TrimTrailing(bytes.substr(start, end - start)), lines.size() + 1});
        start = end + 1;
    }
    return lines;
}

// A number as the loader's decimal conversion reads it, and whether the line held nothing else.
struct ParsedNumber {
    int64_t value = 0;
    bool wellFormed = false;
};

ParsedNumber ParseNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t firstDigit = i;
    int64_t value = 0;
    constexpr int64_t kBeyondAnyField = int64_t{1} << 40; // stop growing; still out of range
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kBeyondAnyField);
    return {negative ? -value : value, i > firstDigit && i == text.size()};
}

// A 32-bit field holds anything from the least signed to the greatest unsigned value (the
// tick counts are unsigned, the rest signed).
bool FitsField(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<uint32_t>::max();
}

// Reads the fields of one record, reporting what the loader would misread.
class RecordScanner {
  public:
    RecordScanner(const std::vector<Line>& lines, size_t& next, size_t record, MacroFileScan& scan)
        : lines_(lines), next_(next), record_(record), scan_(scan) {}

    bool Text(std::string_view field, std::string_view* into = nullptr) {
        const Line* line = Take(field);
        if (line && into)
            *into = line->text;
        return line != nullptr;
    }

    bool Number(std::string_view field, int64_t* into = nullptr) {
        const auto read = TakeNumber(field);
        if (read && into)
            *into = read->number.value;
        return read.has_value();
    }

    // A number the program only ever writes within [low, high].
    bool Choice(std::string_view field, int64_t low, int64_t high) {
        const auto read = TakeNumber(field);
        if (!read)
            return false;
        const int64_t value = read->number.value;
        if (read->number.wellFormed && (value < low || value > high))
            Damage(*read->line, std::string(field) + " " + std::to_string(value) +
                                    " is not one of " + std::to_string(low) + " to " +
                                    std::to_string(high));
        return true;
    }

    // A count of items of `linesPerItem` lines each, which begin after `linesBefore` more lines;
    // the program writes no count below `least`. Gives the number of items the loader reads
    // (none for a count below 1); false when they run past the end of the file.
    bool Count(std::string_view field, size_t linesPerItem, size_t linesBefore, int64_t least,
               int64_t& items) {
        const auto read = TakeNumber(field);
        if (!read)
            return false;
        items = read->number.value;
        const std::string named = std::string(field) + " " + std::to_string(items);
        if (read->number.wellFormed && items < least)
            Damage(*read->line, named + " is less than " + std::to_string(least));
        items = std::max<int64_t>(items, 0);
        const auto needed = static_cast<uint64_t>(items) * linesPerItem + linesBefore;
        const size_t left = lines_.size() - next_;
        if (needed > left) {
            Damage(*read->line, named + " needs " + std::to_string(needed) +
                                    " lines but the file has " + std::to_string(left) + " left");
            return false;
        }
        return true;
    }

    bool Event(FileVersion version, size_t index) {
        const std::string name = "event " + std::to_string(index) + " ";
        int64_t message = 0;
        if (!Number(name + "message", &message) || !Number(name + "paramL"))
            return false;
        switch (ThirdLineOf(version, message)) {
        case ThirdLine::Text:
            if (!Text(name + "payload"))
                return false;
            break;
        case ThirdLine::Number:
            if (!Number(name + "paramH"))
                return false;
            break;
        }
        return Number(name + "time");
    }

    bool Events(FileVersion version) {
        int64_t count = 0;
        if (!Count("event count", 4, 0, 0, count))
            return false;
        for (int64_t i = 0; i < count; ++i) {
            if (!Event(version, static_cast<size_t>(i) + 1))
                return false;
        }
        return true;
    }

    bool Reserved() {
        return Number("reserved1") && Number("reserved2") && Number("reserved3") &&
               Number("reserved4");
    }

    bool Programs(size_t linesPerEntry) {
        int64_t count = 0;
        if (!Count("program count", linesPerEntry, 0, 0, count))
            return false;
        for (int64_t i = 0; i < count; ++i) {
            if (!Text("program"))
                return false;
            if (linesPerEntry == 3 && !(Text("parameters") && Choice("show", 0, 3)))
                return false;
        }
        return true;
    }

    bool Menu() {
        int64_t count = 0;
        if (!Count("menu entry count", 3, 1, 0, count) || !Text("menu title"))
            return false;
        for (int64_t i = 0; i < count; ++i) {
            if (!(Text("description") && Text("caption") && Text("trigger")))
                return false;
        }
        return true;
    }

    // The macro text: its line count, then its lines; blank lines do not reach the text.
    bool MacroText() {
        int64_t count = 0;
        if (!Count("text line count", 1, 0, 1, count))
            return false;
        MappedText mapped;
        mapped.record = record_;
        for (int64_t i = 0; i < count; ++i) {
            const Line& line = lines_[next_++];
            if (line.text.empty())
                continue;
            mapped.lineStarts.push_back(mapped.text.size());
            mapped.fileLines.push_back(line.number);
            mapped.text.append(line.text);
            mapped.text += '\n';
        }
        if (!mapped.text.empty())
            scan_.texts.push_back(std::move(mapped));
        return true;
    }

  private:
    enum class ThirdLine { Number, Text };

    // Older files stored every value as a number; 1.4 stored the texts of the first commands;
    // from 1.5 on every command with a text stores it, and GetEmail stores a line of no meaning.
    static ThirdLine ThirdLineOf(FileVersion version, int64_t message) {
        if (version < FileVersion::V1_4)
            return ThirdLine::Number;
        if (version == FileVersion::V1_4)
            return message >= kCmdSound && message <= kCmdPause ? ThirdLine::Text
                                                                : ThirdLine::Number;
        const bool text = message == kCmdGetEmail ||
                          (message >= 0 && HasPayloadText(static_cast<uint32_t>(message)));
        return text ? ThirdLine::Text : ThirdLine::Number;
    }

    struct NumberLine {
        const Line* line;
        ParsedNumber number;
    };

    // A number line; a line that is not a number, or one too big for its field, is reported.
    std::optional<NumberLine> TakeNumber(std::string_view field) {
        const Line* line = Take(field);
        if (!line)
            return std::nullopt;
        const ParsedNumber number = ParseNumber(line->text);
        if (!number.wellFormed)
            Damage(*line,
                   std::string(field) + " \"" + std::string(line->text) + "\" is not a number");
        else if (!FitsField(number.value))
            Damage(*line,
                   std::string(field) + " " + std::string(line->text) + " does not fit in 32 bits");
        return NumberLine{line, number};
    }

    const Line* Take(std::string_view field) {
        if (next_ < lines_.size())
            return &lines_[next_++];
        Damage(lines_.back(),
               "the file ends inside this record (its " + std::string(field) + " line is missing)");
        return nullptr;
    }

    void Damage(const Line& line, std::string message) {
        scan_.damage.push_back({line.number, 0, record_, "damaged: " + std::move(message)});
    }

    const std::vector<Line>& lines_;
    size_t& next_;
    size_t record_;
    MacroFileScan& scan_;
};

bool KeystrokeCurrent(RecordScanner& s, FileVersion version) {
    return s.Text("programTitle") && s.Number("speed") && s.Choice("repeatType", 1205, 1207) &&
           s.Number("repeatCount") && s.Number("repeatHours") && s.Number("repeatMinutes") &&
           s.Number("repeatSeconds") && s.Text("activateTitle") && s.Text("activateProgram") &&
           s.Text("activateParameters") && s.Text("activateFolder") && s.Number("activateDelay") &&
           s.Reserved() && s.Choice("showProgress", 0, 1) && s.Events(version) &&
           (version == FileVersion::V1_5 || s.MacroText());
}

bool Keystroke14(RecordScanner& s) {
    return s.Text("programTitle") && s.Number("speed") && s.Number("repeatCount") &&
           s.Text("activateTitle") && s.Text("activateProgram") && s.Text("activateParameters") &&
           s.Text("activateFolder") && s.Number("activateDelay") && s.Reserved() &&
           s.Events(FileVersion::V1_4);
}

// 1.0 to 1.3: the line before the activation texts is unused, the repeat count or the speed.
bool KeystrokeOld(RecordScanner& s, FileVersion version) {
    const bool lineRead = version == FileVersion::V1_3 ? s.Number("speed") : s.Text("unused");
    return lineRead && (version == FileVersion::V1_0 || s.Number("repeatCount")) &&
           s.Text("activateTitle") && s.Text("activateProgram") && s.Reserved() &&
           s.Events(version);
}

// One record after its trigger line.
bool ScanRecord(RecordScanner& s, FileVersion version) {
    std::string_view type;
    if (version >= FileVersion::V1_4 && !s.Number("scheduleId"))
        return false;
    if (!(s.Choice("rowImage", 0, 3) && s.Text("description") && s.Text("typeText", &type)))
        return false;
    switch (version) {
    case FileVersion::V1_0:
        if (!(s.Text("program text") && s.Text("date")))
            return false;
        return type != "Macro" || KeystrokeOld(s, version);
    case FileVersion::V1_1:
    case FileVersion::V1_2:
    case FileVersion::V1_3:
        if (!s.Text("date"))
            return false;
        if (type == "Macro")
            return KeystrokeOld(s, version);
        return s.Programs(version == FileVersion::V1_1 ? 1 : 3);
    case FileVersion::V1_4:
        if (!s.Text("date"))
            return false;
        return type == "Program" ? s.Programs(3) : Keystroke14(s);
    case FileVersion::V1_5:
    case FileVersion::V1_6:
        break;
    }
    if (!(s.Text("date") && s.Choice("triggerKind", 1, 3)))
        return false;
    if (type == "Program")
        return s.Programs(3);
    if (type == "Menu" && version == FileVersion::V1_6)
        return s.Menu();
    return KeystrokeCurrent(s, version);
}

} // namespace

void MappedText::Locate(size_t offset, size_t& line, size_t& column) const {
    // Every text begins a line at offset 0, so some line starts at or before any offset.
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    const auto index = static_cast<size_t>(after - lineStarts.begin()) - 1;
    line = fileLines[index];
    column = offset - lineStarts[index] + 1;
}

MappedText MapTextFile(std::string_view bytes) {
    MappedText mapped;
    mapped.text = bytes;
    mapped.lineStarts.push_back(0);
    mapped.fileLines.push_back(1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && i + 1 < bytes.size()) {
            mapped.lineStarts.push_back(i + 1);
            mapped.fileLines.push_back(mapped.fileLines.size() + 1);
        }
    }
    return mapped;
}

std::string_view FirstLine(std::string_view bytes) {
    return TrimTrailing(bytes.substr(0, bytes.find('\n')));
}

MacroFileScan ScanMacroFile(std::string_view bytes, FileVersion version) {
    MacroFileScan scan;
    const std::vector<Line> lines = SplitLines(bytes);
    size_t next = 1; // past the header
    for (size_t record = 1; next < lines.size(); ++record) {
        ++next; // the trigger line: a record begins wherever one is left
        RecordScanner scanner(lines, next, record, scan);
        if (!ScanRecord(scanner, version))
            break;
    }
    return scan;
}

} // namespace tessaly
