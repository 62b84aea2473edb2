/*
 * Splits a command line into words, derives the start mode from the program's name and the word
 * count, and builds command lines that the same parser reads back. The splitting helpers share a
 * position that each moves past what it used, with blanks skipped between words. The first word
 * goes through ProgramWord and the later ones through ArgumentWord, because their quoting rules
 * differ.
 */
#include "CommandLine.h"

#include "../language/TextCase.h"

#include <algorithm>
#include <cstddef>

namespace tessaly {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

size_t SkipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

// The program path: a quoted path ends at its closing quote, any other at the first blank.
std::string ProgramWord(std::string_view text, size_t& pos) {
    std::string word;
    if (pos < text.size() && text[pos] == '"') {
        // A missing closing quote makes the path run to the end of the text.
        const size_t close = std::min(text.find('"', pos + 1), text.size());
        word = text.substr(pos + 1, close - pos - 1);
        pos = std::min(close + 1, text.size());
    }
    // Text directly after a closing quote still belongs to the path, up to the next blank.
    while (pos < text.size() && !IsBlank(text[pos])) {
        word += text[pos++];
    }
    return word;
}

// One argument word: 2n backslashes before a quote give n and the quote opens or closes a
// quoted stretch; 2n+1 give n and a literal quote; "" inside a stretch is a literal quote.
std::string ArgumentWord(std::string_view text, size_t& pos) {
    std::string word;
    bool quoted = false;
    while (pos < text.size() && (quoted || !IsBlank(text[pos]))) {
        size_t backslashes = 0;
        while (pos < text.size() && text[pos] == '\\') {
            ++backslashes;
            ++pos;
        }
        if (pos >= text.size() || text[pos] != '"') {
            word.append(backslashes, '\\');
            if (pos < text.size() && (quoted || !IsBlank(text[pos]))) {
                word += text[pos++];
            }
            continue;
        }
        // Three backslashes and a quote give one backslash and a literal quote; two give one
        // backslash, and the quote then opens or closes a stretch.
        word.append(backslashes / 2, '\\');
        ++pos;
        if (backslashes % 2 == 1) {
            word += '"';
        } else if (quoted && pos < text.size() && text[pos] == '"') {
            word += '"';
            // The second quote is used up too and the stretch stays open, so "a""b" reads as a"b.
            ++pos;
        } else {
            quoted = !quoted;
        }
    }
    return word;
}

// Every word's leading "-" counts as "/": "-m" and "/m" are the same switch.
bool IsSwitch(std::string_view word, char letter) {
    return word.size() >= 2 && (word[0] == '/' || word[0] == '-') && word[1] == letter;
}

StartKind KindOfStem(std::string_view stem, size_t wordCount) {
    if (stem == "vandrisko" || stem == "tessaly") {
        return StartKind::Program;
    }
    if (stem == "vandriskoruntime") {
        // The count includes the program path, so a runtime start needs at least two more words,
        // as many as RunCommandTail supplies.
        return wordCount > 2 ? StartKind::Runtime : StartKind::EndAtOnce;
    }
    return StartKind::ExportedMacro;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    size_t pos = SkipBlanks(commandLine, 0);
    if (pos >= commandLine.size()) {
        return words;
    }
    words.push_back(ProgramWord(commandLine, pos));
    for (pos = SkipBlanks(commandLine, pos); pos < commandLine.size();
         pos = SkipBlanks(commandLine, pos)) {
        words.push_back(ArgumentWord(commandLine, pos));
    }
    return words;
}

std::string ProgramStem(std::string_view programPath) {
    const size_t folderEnd = programPath.find_last_of("\\/:");
    std::string_view name =
        folderEnd == std::string_view::npos ? programPath : programPath.substr(folderEnd + 1);
    // Only the last extension goes: "Macro.v2.exe" gives "macro.v2". Without a dot, the whole name
    // stays.
    name = name.substr(0, name.rfind('.'));
    return LowerCopy(name);
}

std::string FolderOf(std::string_view path) {
    const size_t end = path.find_last_of("\\/:");
    return end == std::string_view::npos ? std::string() : std::string(path.substr(0, end + 1));
}

std::string QuotedProgramPath(std::string_view programPath) {
    const std::string path(programPath);
    return path.find(' ') == std::string::npos ? path : '"' + path + '"';
}

StartRequest ParseStartRequest(std::vector<std::string> words) {
    StartRequest request;
    request.words = std::move(words);
    const std::vector<std::string>& all = request.words;
    // An empty word list gives an empty stem and so counts as an exported macro.
    request.kind = KindOfStem(all.empty() ? std::string() : ProgramStem(all.front()), all.size());
    for (size_t i = 1; i < all.size(); ++i) {
        const std::string& word = all[i];
        // This switch must be the whole word, whereas "-r" carries its trigger in the same word.
        if (word.size() == 2 && IsSwitch(word, 'm')) {
            request.startHidden = true;
        }
        // The first such switch wins, even a bare "-r", which sets an empty trigger.
        if (IsSwitch(word, 'r') && !request.runTrigger) {
            request.runTrigger = word.substr(2);
        }
        const bool isFile = !word.empty() && !word.starts_with('-') && !word.starts_with('/');
        if (isFile && !request.fileName) {
            request.fileName = word;
        }
    }
    return request;
}

std::string RunCommandTail(std::string_view trigger, std::string_view macroFile) {
    // The quotes keep a trigger with blanks in one word: trigger "a b" and file "m" give -r"a b"
    // "m", which splits into "-ra b" and "m". The leading blank separates the tail from the
    // program path.
    std::string tail = " -r\"";
    tail.append(trigger).append("\" \"").append(macroFile).append("\"");
    return tail;
}

std::string PlayerCommandLine(std::string_view playerPath, std::string_view trigger,
                              std::string_view macroPath) {
    return QuotedProgramPath(playerPath) + RunCommandTail(trigger, macroPath);
}

} // namespace tessaly
