// Writing an exported macro executable, and the start of one: unpacking its player, libraries
// and macro, playing the macro and cleaning up. Paths are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// Copies the program's own file to `targetPath` (replacing it), appends the libraries of
// kExportedLibraryNames from `programFolder` (one that cannot be read adds nothing), then
// `macroData` (ExportedMacroData) and the trailer. Whether the whole file was written; a failure
// part-way leaves what was written so far.
bool ExportMacroExecutable(const std::string& programPath, const std::string& programFolder,
                           const std::string& targetPath, std::string_view macroData);

// The start of an exported executable whose own file is `ownPath`: unpacks the player, the
// libraries and the macro into a new folder of this start's own below the temporary folder, runs
// the player there on the macro, waits for it, and deletes exactly the files it wrote and the
// folder. A file that holds no macro is reported and nothing is written. The player's exit code,
// or 1 when the macro could not be played.
int RunExportedExecutable(const std::string& ownPath);

} // namespace tessaly
