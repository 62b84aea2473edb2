// The macro file (".tsy"): the current version, which is written, and six older ones, read.
#pragma once

#include "MacroCollection.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

enum class FileVersion {
    V1_0,
    V1_1,
    V1_2,
    V1_3,
    V1_4,
    V1_5,
    V1_6, // the current version
};

// The header line of each version ("Vandrisko 5.0, Data Stream Version 1.6" for the current).
std::string_view HeaderOf(FileVersion version);
// The version a header line names; nothing for an unknown header.
std::optional<FileVersion> VersionOfHeader(std::string_view headerLine);

// The name under which the bundled sample file is known.
inline constexpr std::string_view kSampleFileName = "Sample Macros.tsy";
// "Sample Macros.tsy" means that file in the program's folder (which ends in a separator);
// any other name is used as it is.
std::string ResolveMacroFileName(std::string_view name, std::string_view programFolder);

// Asked on Import for every macro whose hot key is taken. It tells the user (message and the
// "New Hot Key" dialog) and gives the new hot-key text, or nothing to skip the macro.
class ImportHotKeyChooser {
  public:
    virtual ~ImportHotKeyChooser() = default;
    virtual std::optional<std::string> ChooseNewHotKey(const std::string& trigger,
                                                       const std::string& description) = 0;
};

// The texts the program shows around loading.
std::string IncompatibleFileMessage();
std::string HotKeyNotAvailableMessage(std::string_view trigger, std::string_view description);

enum class LoadStatus {
    Loaded,
    CannotOpen,    // missing or unreadable; nothing added
    UnknownHeader, // IncompatibleFileMessage(); nothing added, the file untouched
};

struct LoadResult {
    LoadStatus status = LoadStatus::CannotOpen;
    std::optional<FileVersion> version;
    size_t added = 0;
};

// Appends the macros of a file's bytes to `into`. With a chooser, every macro's trigger is
// checked against the rows already there (Import). Memory stays proportional to the input
// whatever its counts claim.
LoadResult LoadMacroText(std::string_view bytes, MacroCollection& into,
                         ImportHotKeyChooser* chooser = nullptr);
// The same from a file. Every path of this header is UTF-8.
LoadResult LoadMacroFile(const std::string& path, MacroCollection& into,
                         ImportHotKeyChooser* chooser = nullptr);

// The bytes of a collection in the current version (lines end in CR LF).
std::string SerializeMacroFile(const MacroCollection& collection);

struct SaveResult {
    bool ok = false;
    std::string error; // what went wrong, for the user, when !ok
};

// Writes the collection to `path` atomically: a temporary file beside it is written and flushed,
// then replaces the old file. On any failure the old file stays as it was.
SaveResult SaveMacroFile(const std::string& path, const MacroCollection& collection);

// The whole content of a file; nothing when it cannot be read (a folder, a missing file, a read
// error).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes bytes to a file atomically, as SaveMacroFile does.
SaveResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// The temporary file beside `path` that a save writes before it replaces `path`.
std::string TemporarySaveName(const std::string& path);

} // namespace tessaly
