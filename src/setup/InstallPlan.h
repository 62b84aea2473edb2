// What an installation does, decided before anything is touched: from install.ini, the folders of
// the machine and the user's choices, the ordered steps that the installer window carries out.
// Every path in it is confined to the folder it belongs to; what install.ini asks beyond that is
// left out and reported. Texts are UTF-8.
#pragma once

#include "InstallIni.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaly {

// The machine's folders and the user's choices.
struct InstallChoices {
    std::string setupFolder;    // the folder of setup's own program file
    std::string targetFolder;   // as the user typed or browsed it
    std::string group;          // the program group chosen in the list
    std::string windowsFolder;  // where the uninstaller and the uninstall INI go
    std::string programsFolder; // the Start menu's programs folder
    std::string desktopFolder;
};

// Files of an older version to delete before copying: every file (not folder) in `folder` whose
// long name meets `name`.
struct DeleteStep {
    std::string folder;
    std::string name;
    std::string pattern; // folder + "\" + name, for listing
};

// One "File List" entry.
struct CopyStep {
    std::string name;        // the destination name, relative to the target folder
    std::string sourceName;  // the source name as install.ini gives it; shown while copying
    bool copies = false;     // false: an entry without a source, which only counts
    std::string source;      // setup folder + source name
    std::string destination; // target folder + name
    int progress = 0;        // the progress bar's position (0 to 100) once the entry is done
};

// The entry under "Software\Microsoft\Windows\CurrentVersion\Uninstall" of the local machine.
struct UninstallRegistration {
    std::string keyName; // the product title without blanks
    std::string displayName;
    std::string uninstallString;
    std::string uninstallerPath;    // Windows folder + "\cvuninst.exe"
    std::string uninstallIniSource; // setup folder + UninstallIni
    std::string uninstallIniPath;   // Windows folder + "\" + UninstallIni
};

struct SectionEntry {
    std::string section;
    std::string key;
    std::string value;

    bool operator==(const SectionEntry&) const = default;
};

// An icon of an older installation to remove.
struct RemoveIconStep {
    std::string groupShortcut;   // programs folder + "\" + group + "\" + name + ".lnk"
    std::string desktopShortcut; // desktop folder + "\" + name + ".lnk"
    // The uninstall entry of that name, unless it is the one this installation writes.
    std::optional<std::string> uninstallKey;
};

struct ShortcutStep {
    std::string name;         // the description, and the file name without ".lnk"
    std::string target;       // target folder + program file
    std::string shortcutPath; // group folder or desktop folder + "\" + name + ".lnk"
};

struct InstallPlan {
    // Set when nothing may be installed: the reason, for the user. The rest is then empty.
    std::string refusal;

    std::string targetFolder; // in its usual spelling
    std::optional<std::string> licenseFile;
    std::vector<DeleteStep> deletions;
    std::vector<CopyStep> copies;
    UninstallRegistration registration;
    // Written into the uninstall INI after it was copied, in this order.
    std::vector<SectionEntry> uninstallEntries;
    std::vector<RemoveIconStep> iconRemovals;
    // Deleted below "Software\Microsoft\Windows\CurrentVersion\Run" with the old icons; empty for
    // none.
    std::string autoRunValue;
    std::string groupFolder;
    std::vector<ShortcutStep> shortcuts;         // each recorded in the uninstall INI's "Icons"
    bool noIcons = false;                        // "Icons" lists nothing
    std::optional<ShortcutStep> desktopShortcut; // offered to the user; not recorded
    std::optional<std::string> startProgram;     // offered at the end
    // "Icons" and "Delete Icons" keys without a value: each is shown on its own, as the key.
    std::vector<std::string> emptyIconEntries;
    // Entries left out because they lead outside their folder or cannot be names; each once.
    std::vector<std::string> skipped;
};

InstallPlan BuildInstallPlan(const InstallIni& ini, const InstallChoices& choices);

// The groups the installer offers: those of "Groups"; when it names none, the product title
// (when that can be a group's name).
std::vector<std::string> OfferedGroups(const InstallIni& ini);

// The uninstall registry key's name for a product title: the title without blanks; none when
// that leaves nothing or a name the registry cannot hold as one key.
std::optional<std::string> UninstallKeyName(std::string_view programTitle);

// The progress bar's position after `done` of `total` entries, 0 to 100 (100 for no entries).
// The total is the entries "File List" really holds: "NumFiles" adds nothing when it agrees, and
// when it is 0 or wrong it would stop the bar short, run it past its end or divide by zero.
int CopyProgress(int done, int total);

} // namespace tessaly
