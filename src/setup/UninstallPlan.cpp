/*
 * Decides what an uninstall should remove and returns it as a plan, without touching a file or the
 * registry. BuildUninstallPlan makes one plan and passes it through the steps for files, registry
 * key and icons, each of which adds to it. Recorded paths enter the plan only after the checks
 * that confine them; refused entries are noted as text in its skipped list. Finding the INI file's
 * path in the command line is a separate task that works on the text alone.
 */
#include "UninstallPlan.h"

#include "../language/TextCase.h"
#include "InstallPlan.h"
#include "SetupPaths.h"

#include <algorithm>

namespace tessaly {
namespace {

// The command line after the program path, which may itself hold "-f" ("C:\my-files\...").
std::string_view Arguments(std::string_view commandLine) {
    commandLine = TrimmedBlanks(commandLine);
    // A quoted program path ends at its closing quote; when that quote is missing there are no
    // arguments. An unquoted path ends at the first blank.
    if (commandLine.starts_with('"')) {
        const size_t close = commandLine.find('"', 1);
        return close == std::string_view::npos ? std::string_view() : commandLine.substr(close + 1);
    }
    const size_t blank = commandLine.find_first_of(" \t");
    return blank == std::string_view::npos ? std::string_view() : commandLine.substr(blank);
}

// Notes an entry as "section: key=value". The search keeps a text that is already in the list from
// being added twice.
void Skip(UninstallPlan& plan, std::string_view section, const IniEntry& entry) {
    std::string text = std::string(section) + ": " + entry.key + "=" + entry.value;
    if (std::ranges::find(plan.skipped, text) == plan.skipped.end()) {
        plan.skipped.push_back(std::move(text));
    }
}

void PlanFiles(const UninstallIni& ini, UninstallPlan& plan) {
    const auto target = CheckedTargetFolder(ini.targetDir);
    // Without an accepted target folder there is nothing to confine the entries to, so no file is
    // planned and the folder is not marked for removal. One note about TargetDir then stands for
    // the whole list, and an empty list needs none.
    if (!target) {
        if (!ini.fileList.empty()) {
            Skip(plan, "Parameters", {"TargetDir", ini.targetDir});
        }
        return;
    }
    // Must be set before the loop, which resolves each entry against it.
    plan.targetFolder = *target;
    plan.removeTargetFolder = true;
    for (const IniEntry& entry : ini.fileList) {
        if (entry.value.empty()) {
            // An empty value names nothing and is passed over quietly; ConfinedPath would refuse
            // it and cause a note.
            continue;
        }
        // "Data*" is the folder Data with everything in it.
        const bool tree = entry.value.ends_with('*');
        // Takes off just the final star: "Data*" and "Data\*" both resolve to the folder Data. "*"
        // alone becomes empty, which ConfinedPath refuses, so the whole target folder is not
        // planned as a tree. A star elsewhere stays in the path and is refused as well.
        const std::string_view relative =
            tree ? std::string_view(entry.value).substr(0, entry.value.size() - 1) : entry.value;
        if (auto path = ConfinedPath(plan.targetFolder, relative)) {
            plan.files.push_back({std::move(*path), tree});
        } else {
            Skip(plan, "File List", entry);
        }
    }
}

// A shortcut path the installer recorded, when it is a ".lnk" file right inside one of `folders`.
std::optional<std::string> ConfinedShortcut(std::string_view path,
                                            const std::vector<std::string>& folders) {
    const size_t last = path.find_last_of("\\/");
    if (last == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = path.substr(last + 1);
    const std::string parent = NormalisedFolder(path.substr(0, last));
    // The length must exceed 4, so ".lnk" with nothing before it does not count as a shortcut.
    const bool isShortcut =
        name.size() > 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".lnk");
    if (!isShortcut || !IsPlainName(name)) {
        return std::nullopt;
    }
    for (const std::string& folder : folders) {
        // Compares the whole parent folder, so a shortcut in a subfolder does not match, nor does
        // a parent spelled with ".." steps. The result is built from `folder`, not from the
        // recorded spelling.
        if (EqualsIgnoringCase(parent, folder)) {
            return JoinPath(folder, name);
        }
    }
    return std::nullopt;
}

void PlanIcons(const UninstallIni& ini, const UninstallFolders& folders, UninstallPlan& plan) {
    std::vector<std::string> shortcutFolders;
    // The group must be one plain name. If it is not, there is no group folder, and shortcuts
    // recorded in such a folder are skipped below.
    if (!folders.programsFolder.empty() && IsPlainName(ini.group)) {
        plan.groupFolder = JoinPath(NormalisedFolder(folders.programsFolder), ini.group);
        shortcutFolders.push_back(*plan.groupFolder);
    }
    if (!folders.desktopFolder.empty()) {
        shortcutFolders.push_back(NormalisedFolder(folders.desktopFolder));
        if (IsPlainName(ini.desktopIcon)) {
            // back() is the desktop folder here, as it was added just above, whether or not a
            // group folder precedes it.
            plan.desktopShortcut = JoinPath(shortcutFolders.back(), ini.desktopIcon + ".lnk");
        }
    }
    // True only for a list without entries; entries with an empty value are collected by key in
    // the loop instead.
    plan.noIcons = ini.icons.empty();
    for (const IniEntry& entry : ini.icons) {
        if (entry.value.empty()) {
            plan.emptyIconEntries.push_back(entry.key);
        } else if (auto shortcut = ConfinedShortcut(entry.value, shortcutFolders)) {
            plan.shortcuts.push_back(std::move(*shortcut));
        } else {
            Skip(plan, "Icons", entry);
        }
    }
}

} // namespace

std::optional<std::string> UninstallIniPathFromCommandLine(std::string_view commandLine) {
    const std::string_view arguments = Arguments(commandLine);
    const size_t flag = arguments.find("-f");
    if (flag == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view path = TrimmedBlanks(arguments.substr(flag + 2));
    if (path.starts_with('"')) {
        path.remove_prefix(1);
    }
    if (path.ends_with('"')) {
        path.remove_suffix(1);
    }
    path = TrimmedBlanks(path);
    if (path.empty()) {
        return std::nullopt;
    }
    return std::string(path);
}

UninstallPlan BuildUninstallPlan(const UninstallIni& ini, const UninstallFolders& folders) {
    UninstallPlan plan;
    plan.programTitle = ini.programTitle;
    plan.caption = ini.programTitle + " Uninstaller";
    plan.finishedText = "Finished uninstalling " + ini.programTitle;
    plan.runningProgram = std::string(TrimmedBlanks(FilePart(ini.exe)));

    PlanFiles(ini, plan);

    // An empty key leaves userKey unset without a note, while a refused one is recorded as
    // skipped.
    if (!ini.regKey.empty()) {
        plan.userKey = ConfinedRegistryKey(ini.regKey);
        if (!plan.userKey) {
            Skip(plan, "Parameters", {"RegKey", ini.regKey});
        }
    }
    plan.uninstallKey = UninstallKeyName(ini.programTitle);
    plan.autoRunValue = ini.autoRunKey2Delete;

    PlanIcons(ini, folders, plan);
    return plan;
}

// "Vendor\App\" gives "Software\Vendor\App". Trailing separators are dropped, but a leading or
// doubled one makes an empty step and refuses the key.
std::optional<std::string> ConfinedRegistryKey(std::string_view regKey) {
    while (regKey.ends_with('\\')) {
        regKey.remove_suffix(1);
    }
    if (regKey.empty()) {
        return std::nullopt;
    }
    size_t start = 0;
    while (start <= regKey.size()) {
        // min turns "not found" into the end of the text, so the last step is checked as well;
        // `start` then passes the end and the loop stops.
        const size_t end = std::min(regKey.find('\\', start), regKey.size());
        const std::string_view step = regKey.substr(start, end - start);
        if (TrimmedBlanks(step).empty() || step == "." || step == "..") {
            return std::nullopt;
        }
        start = end + 1;
    }
    return std::string("Software\\") + std::string(regKey);
}

} // namespace tessaly
