// "install.ini", the description of a product that setup installs, and the uninstall INI that the
// installer leaves in the Windows folder for the uninstaller. Both are profile files, read with
// the profile functions' rules and buffer sizes; texts are UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct IniEntry {
    std::string key;
    std::string value;

    bool operator==(const IniEntry&) const = default;
};

struct InstallIni {
    // "Parameters"
    std::string programTitle;
    std::string targetDir;
    std::string groups; // names each ended by ";": see OfferedGroups
    std::string uninstallIni;
    std::string desktopIcon;
    std::string autoRunKey2Delete;
    std::string license;
    std::string numFiles;
    std::string numFiles2Delete;
    std::string run;
    std::string regKey;
    // The lists, in file order.
    std::vector<IniEntry> fileList;       // destination name = source name
    std::vector<IniEntry> deleteFileList; // any = file name or wildcard pattern
    std::vector<IniEntry> icons;          // shortcut name = program file
    std::vector<IniEntry> deleteIcons;    // group = shortcut name
    std::vector<IniEntry> appsToShutdown; // display name = program file name
};

InstallIni ReadInstallIni(std::string_view text);

// The groups a user may choose from: each name of `groups` that a ";" ends, without surrounding
// blanks, empty names left out; the text after the last ";" is not a group.
std::vector<std::string> SplitGroups(std::string_view groups);

// A decimal count as the C library reads one ("12abc" is 12, "x" is 0); negative counts and
// counts beyond the range of an int are 0.
int ParseCount(std::string_view text);

// The programs that must not run while files are copied: the "Apps to Shutdown" entries up to the
// first one without a program file.
std::vector<IniEntry> ProgramsToShutDown(const InstallIni& ini);

// The uninstall INI as the installer completed it.
struct UninstallIni {
    std::string targetDir;
    std::string programTitle;
    std::string group;
    std::string desktopIcon;
    std::string autoRunKey2Delete;
    std::string exe;
    std::string regKey;
    std::vector<IniEntry> fileList; // key = file or folder ("*" at the end) below targetDir
    std::vector<IniEntry> icons;    // number = shortcut file
};

UninstallIni ReadUninstallIni(std::string_view text);

} // namespace tessaly
