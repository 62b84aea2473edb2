// check: tags that will be typed literally, and damaged records of macro files.
#include "Commands.h"
#include "MacroFileScan.h"

#include "store/MacroFile.h"

#include <algorithm>
#include <ostream>

namespace tessaly {

namespace {

// The form a command's tag must have, for the message about a tag that begins with the word.
std::string CommandForm(std::string_view word) {
    // The comparisons run from exact words to prefixes. A word that matches none of them gets the
    // general form, so a word "Foo" would be shown as "<Foo:...>".
    const std::string w(word);
    if (word == "Delay")
        return "<Delay (milliseconds)> with a number of 0 or more";
    if (word == "Pause")
        return "<Pause:(x)(y)(message)>";
    if (word == "Sound")
        return "<Sound:Beep>, <Sound:(file)> or <Sound:W(file)>";
    if (word == "Mouse Move" || word.starts_with("Left Button") || word.starts_with("Right Button"))
        return "<" + w + " (x, y)> with x and y of 0 or more";
    return "<" + w + ":...>";
}

// A tag's inner text as it can be shown on one line.
std::string Shown(std::string_view inner) {
    // The limit counts bytes of the input, not of the result: a control byte grows to four
    // characters, so 60 bytes can become up to 240 between the brackets.
    constexpr size_t kLongest = 60;
    std::string shown = "<";
    for (const char c : inner.substr(0, kLongest)) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20) {
            // Both hex digits are written, so byte 0x1B becomes \x1B. The unsigned comparison
            // above keeps bytes from 0x80 up out of this branch, and they are copied unchanged.
            constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[(c >> 4) & 0xF];
            shown += kHex[c & 0xF];
        } else
            shown += c;
    }
    shown += inner.size() > kLongest ? "...>" : ">";
    return shown;
}

// The tags of a text that the compiler will type character by character. A "<" that opens no
// tag (another "<" or the end of the text comes first, or "<>") is an ordinary character.
void FindLiteralTags(const LanguageServices& services, const MappedText& text,
                     std::vector<Finding>& findings) {
    const std::string_view bytes = text.text;
    size_t pos = 0;
    while ((pos = bytes.find('<', pos)) != std::string_view::npos) {
        // In "a<<Tab>" the first "<" is at 1 and the search stops at the "<" at 2. The scan
        // restarts there, finds ">" at 6, and the inner text is "Tab".
        const size_t end = bytes.find_first_of("<>", pos + 1);
        // With neither bracket left after this one, no later tag can exist, so the whole scan
        // ends.
        if (end == std::string_view::npos)
            return;
        if (bytes[end] == '<') {
            pos = end;
            continue;
        }
        const std::string_view inner = bytes.substr(pos + 1, end - pos - 1);
        Token token;
        if (!inner.empty() && !MatchTag(services, inner, token)) {
            // An empty command word means that the name itself is unknown. Otherwise the word is
            // known and only the rest of the tag is wrong, so the message shows the expected form.
            const std::string_view word = CommandWordOf(inner);
            std::string why = word.empty()
                                  ? "no key or command has that name"
                                  : "it begins with the command word \"" + std::string(word) +
                                        "\" but is not in its form " + CommandForm(word);
            // Line and column start as 0 and are filled in by Locate from the offset of the "<",
            // which maps a position in the text back to one in the file.
            Finding finding{0, 0, text.record,
                            Shown(inner) + " will be typed literally: " + std::move(why)};
            text.Locate(pos, finding.line, finding.column);
            findings.push_back(std::move(finding));
        }
        pos = end + 1;
    }
}

void Report(std::ostream& out, const std::string& path, const Finding& finding) {
    out << path << ':' << finding.line << ':';
    // Column 0 marks a finding that belongs to a line as a whole, and record 0 one that belongs to
    // no record. Both parts are then left out.
    if (finding.column != 0)
        out << finding.column << ':';
    out << ' ';
    if (finding.record != 0)
        out << "record " << finding.record << ": ";
    out << finding.message << '\n';
}

std::vector<Finding> CheckBytes(const LanguageServices& services, std::string_view bytes) {
    std::vector<Finding> findings;
    const auto version = VersionOfHeader(FirstLine(bytes));
    // Without a known header on the first line the bytes are taken as plain macro text, so there
    // are no records to scan for damage.
    if (!version) {
        FindLiteralTags(services, MapTextFile(bytes), findings);
        return findings;
    }
    MacroFileScan scan = ScanMacroFile(bytes, *version);
    findings = std::move(scan.damage);
    for (const MappedText& text : scan.texts)
        FindLiteralTags(services, text, findings);
    // Damage was put in before the tags, and the stable sort keeps that order for equal positions.
    // Column 0 sorts ahead of the tags on the same line.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return findings;
}

} // namespace

int RunCheck(const CliContext& context, const std::vector<std::string>& operands) {
    bool unreadable = false;
    bool problems = false;
    for (const std::string& path : operands) {
        const auto bytes = ReadOperand(context, path);
        if (!bytes) {
            // The remaining files are still checked and reported. An unreadable file then decides
            // the exit code, even when problems were found in others.
            unreadable = true;
            continue;
        }
        for (const Finding& finding : CheckBytes(context.services, *bytes)) {
            Report(context.out, path, finding);
            problems = true;
        }
    }
    if (unreadable)
        return kExitFailure;
    return problems ? kExitRejected : kExitOk;
}

} // namespace tessaly
