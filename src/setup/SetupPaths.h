// Paths that setup takes from install.ini and from the uninstall INI, which anyone may have
// written: each is resolved against the folder it belongs to and used only when it stays inside.
// Paths are UTF-8 Windows paths; names compare without regard to ASCII capitals, as Windows
// compares the names setup writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// `relative` below `base` (an absolute folder, with or without a trailing separator): "/" and "\"
// both separate, "." steps are dropped and ".." steps go up, and the result names something
// strictly inside `base`. None when `relative` is absolute, rooted, names a drive, a stream or a
// device, holds a wildcard or a character a name cannot hold, or leaves `base`.
std::optional<std::string> ConfinedPath(std::string_view base, std::string_view relative);

// A wildcard pattern below `base`: its folder part must be a confined path (or nothing, for
// `base` itself) and its last step a name pattern ("*.tsy", "Data*").
struct ConfinedPattern {
    std::string folder;  // the folder the pattern lists, without a trailing separator
    std::string name;    // the name pattern, which the long name of every match must meet
    std::string pattern; // folder + "\" + name, for listing
};
std::optional<ConfinedPattern> ConfinePattern(std::string_view base, std::string_view pattern);

// Whether `name` meets `pattern` as a listing of long names does: "*" any run of characters, "?"
// one character, capitals alike; "*.*" and other patterns ending in ".*" also take a name without
// an extension. A match against a short (8.3) alias alone does not count.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The folder a user chose to install into, in its usual spelling (backslashes, no trailing
// separator); none unless it is absolute ("C:\..." or "\\server\share\..."), below the root of its
// drive or share, without "." or ".." steps and without characters a path cannot hold.
std::optional<std::string> CheckedTargetFolder(std::string_view folder);

// Whether `name` can be one folder or file name on its own: not empty, no separator, drive,
// wildcard or character a name cannot hold, not "." or "..", not a device such as "NUL".
// Program groups and shortcut names must be such names.
bool IsPlainName(std::string_view name);

// A folder as setup writes it: backslashes, no trailing separator but that of a drive's root.
std::string NormalisedFolder(std::string_view folder);

// `folder` + "\" + `name`, with one separator between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// The file name of a path: the part after its last separator.
std::string_view FilePart(std::string_view path);

// Whether the program with this file name (with or without folder) is the installer: a name
// that starts with "setup", whatever its capitals ("Setup.exe", "setup (1).exe"). Any other name
// is the uninstaller.
bool IsInstallerProgramName(std::string_view programPath);

} // namespace tessaly
