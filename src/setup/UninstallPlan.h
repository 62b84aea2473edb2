// What the uninstaller removes, decided from the uninstall INI before anything is touched. The INI
// lies in the Windows folder where anyone may edit it, so every path is confined again: files and
// folders to the installation's folder, shortcuts to the program group and the desktop. Texts are
// UTF-8.
#pragma once

#include "InstallIni.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The uninstall INI's path: the rest of the uninstaller's command line (program path first, as
// Windows gives it) after its first "-f", without surrounding blanks and quotes; none when there is
// no "-f" or nothing after it.
std::optional<std::string> UninstallIniPathFromCommandLine(std::string_view commandLine);

// The shell's folders on this machine (empty when unknown).
struct UninstallFolders {
    std::string programsFolder; // the Start menu's programs folder
    std::string desktopFolder;
};

struct FileRemoval {
    std::string path;
    bool tree = false; // a folder to delete with everything in it, not following links out of it

    bool operator==(const FileRemoval&) const = default;
};

struct UninstallPlan {
    std::string caption;      // the window's: "<title> Uninstaller"
    std::string finishedText; // "Finished uninstalling <title>"
    std::string programTitle;
    std::string runningProgram; // the program file name that must not run; empty for none

    std::string targetFolder;        // empty when "TargetDir" is no folder setup installs into
    std::vector<FileRemoval> files;  // in file order
    bool removeTargetFolder = false; // when it is empty afterwards

    std::optional<std::string> userKey;      // below HKEY_CURRENT_USER
    std::optional<std::string> uninstallKey; // below ...\CurrentVersion\Uninstall
    std::string autoRunValue;                // below ...\CurrentVersion\Run; empty for none

    std::vector<std::string> shortcuts;        // ".lnk" files of the group or the desktop
    bool noIcons = false;                      // "Icons" lists nothing
    std::vector<std::string> emptyIconEntries; // keys without a value, each shown on its own
    std::optional<std::string> groupFolder;    // removed when nothing is left in it
    std::optional<std::string> desktopShortcut;

    // Entries left out because they lead outside their folders; each once.
    std::vector<std::string> skipped;
};

UninstallPlan BuildUninstallPlan(const UninstallIni& ini, const UninstallFolders& folders);

// The key below HKEY_CURRENT_USER that "RegKey" names: "Software\" + RegKey without trailing
// separators; none when that is empty, rooted or holds an empty, "." or ".." step.
std::optional<std::string> ConfinedRegistryKey(std::string_view regKey);

} // namespace tessaly
