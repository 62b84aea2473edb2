// The program's command line: how a start decides its mode, and the tail that plays one macro.
// Command lines are UTF-8 here, as the file names in them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// What the executable's own name makes of a start.
enum class StartKind {
    Program,       // "tessaly" or "vandrisko": the macro program
    Runtime,       // "vandriskoruntime" with arguments: the macro program as a player
    EndAtOnce,     // "vandriskoruntime" without arguments: nothing to do
    ExportedMacro, // any other name: an exported macro that plays itself
};

struct StartRequest {
    std::vector<std::string> words; // the first is the program path
    StartKind kind = StartKind::Program;
    bool startHidden = false;              // "/m" or "-m": hidden with the triggers armed
    std::optional<std::string> runTrigger; // "-r" or "/r": play this macro and end
    std::optional<std::string> fileName;   // the macro file to load
};

// Splits a command line into words as the C run-time's start-up code does: blanks separate
// words, a double-quoted stretch belongs to its word without the quotes, and backslashes count
// only before a double quote. The program path (the first word) takes no backslash escapes.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The lower-cased file name of a path without its folder and extension.
std::string ProgramStem(std::string_view programPath);

// The drive and folder of a path, with its trailing separator; empty for a bare name.
std::string FolderOf(std::string_view path);

// Reads the words of a start.
StartRequest ParseStartRequest(std::vector<std::string> words);

// A program path as the first word of a command another program runs: quoted when it holds a
// space, since unquoted the path would be split at it.
std::string QuotedProgramPath(std::string_view programPath);

// The command-line tail that makes the program play one macro of a file and end. The trigger is
// in the file name's encoding (UTF-8), so that the whole tail is.
std::string RunCommandTail(std::string_view trigger, std::string_view macroFile);

// The player's command line: its path (quoted when it holds a space, since the player takes its
// mode from the first word), then the run-mode tail naming the trigger and the macro file.
std::string PlayerCommandLine(std::string_view playerPath, std::string_view trigger,
                              std::string_view macroPath);

} // namespace tessaly
