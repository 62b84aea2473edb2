/*
 * Turns the text of install.ini and of the uninstall INI into plain structs of strings. Both
 * readers wrap the text in a ProfileText and fetch single settings through Parameter and lists
 * through List, so the two files are read under the same size limits. The readers judge no value:
 * counts, group lists and paths stay text as found. Callers interpret them later with the helpers,
 * which split group names, turn a count into an int and cut short the list of programs to close.
 */
#include "InstallIni.h"

#include "../language/TextCase.h"

#include "../store/ProfileText.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tessaly {
namespace {

// The buffers the installer reads into: a "Parameters" value, then each list's key names and its
// values.
constexpr size_t kParameterBuffer = 1024;

// List passes keyNames once for a section's names and value again for each entry's lookup.
struct ListLimits {
    size_t keyNames;
    size_t value;
};
constexpr ListLimits kFileLists{10240, 263};
constexpr ListLimits kIconLists{4096, 261};
constexpr ListLimits kProgramList{1024, 256};

constexpr char kParameters[] = "Parameters";

std::string Parameter(const ProfileText& profile, std::string_view key) {
    return profile.Value(kParameters, key, kParameterBuffer);
}

// Entries keep the order in which KeyNames returns them. One with an empty value is kept too,
// because callers give it a meaning, such as the end of the shutdown list.
std::vector<IniEntry> List(const ProfileText& profile, std::string_view section,
                           ListLimits limits) {
    std::vector<IniEntry> entries;
    for (std::string& key : profile.KeyNames(section, limits.keyNames)) {
        // The lookup needs the key, so it must come before the key is moved into the entry.
        std::string value = profile.Value(section, key, limits.value);
        entries.push_back({std::move(key), std::move(value)});
    }
    return entries;
}

} // namespace

InstallIni ReadInstallIni(std::string_view text) {
    const ProfileText profile(text);
    InstallIni ini;
    ini.programTitle = Parameter(profile, "ProgramTitle");
    ini.targetDir = Parameter(profile, "TargetDir");
    ini.groups = Parameter(profile, "Groups");
    ini.uninstallIni = Parameter(profile, "UninstallIni");
    ini.desktopIcon = Parameter(profile, "DesktopIcon");
    ini.autoRunKey2Delete = Parameter(profile, "AutoRunKey2Delete");
    ini.license = Parameter(profile, "License");
    ini.numFiles = Parameter(profile, "NumFiles");
    ini.numFiles2Delete = Parameter(profile, "NumFiles2Delete");
    ini.run = Parameter(profile, "Run");
    ini.regKey = Parameter(profile, "RegKey");
    ini.fileList = List(profile, "File List", kFileLists);
    ini.deleteFileList = List(profile, "Delete File List", kFileLists);
    ini.icons = List(profile, "Icons", kIconLists);
    ini.deleteIcons = List(profile, "Delete Icons", kIconLists);
    ini.appsToShutdown = List(profile, "Apps to Shutdown", kProgramList);
    return ini;
}

std::vector<std::string> SplitGroups(std::string_view groups) {
    std::vector<std::string> names;
    // "Games; Tools ;;Rest" gives "Games" and "Tools": the empty name between the two semicolons
    // is dropped, and "Rest" is not reached because no semicolon follows it.
    for (size_t end = groups.find(';'); end != std::string_view::npos; end = groups.find(';')) {
        const std::string_view name = TrimmedBlanks(groups.substr(0, end));
        if (!name.empty()) {
            names.emplace_back(name);
        }
        groups.remove_prefix(end + 1);
    }
    return names;
}

int ParseCount(std::string_view text) {
    text = TrimmedBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        count = count * 10 + (c - '0');
        // Tested after each digit, so count is at most INT_MAX before the next multiplication and
        // the 64-bit value cannot overflow, however long the text is. "2147483648" gives 0.
        if (count > INT_MAX) {
            return 0;
        }
    }
    // "+7" gives 7, while "-5" is read as 5 and becomes 0 here.
    return negative ? 0 : static_cast<int>(count);
}

std::vector<IniEntry> ProgramsToShutDown(const InstallIni& ini) {
    // When no entry has an empty value, end is the list's end and the whole list is returned; an
    // empty first value gives an empty result.
    const auto end = std::ranges::find_if(
        ini.appsToShutdown, [](const IniEntry& entry) { return entry.value.empty(); });
    return {ini.appsToShutdown.begin(), end};
}

UninstallIni ReadUninstallIni(std::string_view text) {
    const ProfileText profile(text);
    UninstallIni ini;
    ini.targetDir = Parameter(profile, "TargetDir");
    ini.programTitle = Parameter(profile, "ProgramTitle");
    ini.group = Parameter(profile, "Group");
    ini.desktopIcon = Parameter(profile, "DesktopIcon");
    ini.autoRunKey2Delete = Parameter(profile, "AutoRunKey2Delete");
    ini.exe = Parameter(profile, "EXE");
    ini.regKey = Parameter(profile, "RegKey");
    ini.fileList = List(profile, "File List", kFileLists);
    ini.icons = List(profile, "Icons", kIconLists);
    return ini;
}

} // namespace tessaly
