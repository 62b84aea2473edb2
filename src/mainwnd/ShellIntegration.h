// What ties macros to the shell: the desktop shortcut that plays one macro, and the ".tsy" file
// type that opens a macro file with the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The macro a shortcut plays. Every text of a shortcut is UTF-8: the macro's own texts are made
// so before they meet the file's name.
struct ShortcutSpec {
    std::string description;
    std::string trigger;
    std::string macroFile; // the full name of the saved macro file
};

// A shell link as it is written: its file is "<folder>\<name>.lnk".
struct ShellLinkProperties {
    std::string folder;
    std::string name; // the description followed by the trigger in parentheses
    std::string target;
    std::string arguments;
    std::string description;
};

// The shortcut that starts the program in run mode on one macro of a file.
ShellLinkProperties MacroShortcut(std::string_view folder, std::string_view programPath,
                                  const ShortcutSpec& spec);

// "<folder>\Notes(Ctrl + N).lnk".
std::string LinkFileName(const ShellLinkProperties& link);

// Whether a text can be a file name of its own: no folder separators, no drive or stream colon,
// no wildcards, quotes, pipes, angle brackets or control characters.
bool IsPlainFileName(std::string_view name);

inline constexpr std::string_view kMacroFileExtension = ".tsy";
inline constexpr std::string_view kMacroFileClass = "Tessaly.Data";

// One string value of the file type; an empty value name is the key's default value.
struct FileTypeValue {
    std::string keyPath; // below the classes key
    std::string valueName;
    std::string data;

    friend bool operator==(const FileTypeValue&, const FileTypeValue&) = default;
};

// Every value that makes the shell open macro files with the program at `programPath`.
std::vector<FileTypeValue> MacroFileTypeValues(std::string_view programPath);

// What the shell runs to open a document: the program path, quoted when it holds a space, and the
// quoted document name.
std::string FileTypeOpenCommand(std::string_view programPath);

// What the shortcut code says when a step fails.
inline constexpr std::string_view kNoAggregationText =
    "This class cannot be created as part of an aggregate.";
inline constexpr std::string_view kClassNotRegisteredText =
    "A specified class is not registered in the registration database. Also can indicate that "
    "the type of server you requested in the CLSCTX enumeration is not registered or the values "
    "for the server types in the registry are corrupt.";
inline constexpr std::string_view kSetPathFailedText = "SetPath failed!";
inline constexpr std::string_view kSetArgumentsFailedText = "SetArguments failed!";
inline constexpr std::string_view kSetDescriptionFailedText = "SetDescription failed!";
inline constexpr std::string_view kSaveFailedText = "Save failed!";

} // namespace tessaly
