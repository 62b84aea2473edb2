/*
 * Decides an installation as data that others carry out. BuildInstallPlan first checks the title,
 * the uninstall file's name, the target folder and the group, and returns a plan holding only a
 * refusal when one of them fails. Otherwise Planner fills one shared InstallPlan in four passes
 * whose order matters: the registration pass records the copies that the file pass planned, and
 * the icon pass reads the registration's key name. An entry whose path or name is not accepted is
 * noted in the plan's skipped list instead of stopping the installation.
 */
#include "InstallPlan.h"

#include "../language/TextCase.h"
#include "SetupPaths.h"

#include <algorithm>
#include <cstdint>

namespace tessaly {
namespace {

constexpr char kUninstallerName[] = "cvuninst.exe";
constexpr char kParameters[] = "Parameters";

// The reason must not be empty, since this text is what marks a plan as refused.
InstallPlan Refused(std::string reason) {
    InstallPlan plan;
    plan.refusal = std::move(reason);
    return plan;
}

// Builds the plan's parts in the order the installer carries them out.
class Planner {
  public:
    // Only references are kept, so all three objects must outlive the planner. The plan's
    // targetFolder must be set before the first pass, because paths are confined to it.
    Planner(const InstallIni& ini, const InstallChoices& choices, InstallPlan& plan)
        : ini_(ini), choices_(choices), plan_(plan) {}

    void PlanFiles() {
        if (!ini_.license.empty()) {
            plan_.licenseFile = Confined(choices_.setupFolder, ini_.license, "License");
        }
        for (const IniEntry& entry : ini_.deleteFileList) {
            if (entry.value.empty()) {
                continue;
            }
            // Patterns are confined to the target folder, so an older version's files are deleted
            // only there; a pattern that is not accepted is reported and deletes nothing.
            if (auto pattern = ConfinePattern(plan_.targetFolder, entry.value)) {
                plan_.deletions.push_back({pattern->folder, pattern->name, pattern->pattern});
            } else {
                Skip("Delete File List", entry);
            }
        }
        // Entries without a source count as well, since each entry yields one CopyStep: four
        // entries end at 25, 50, 75 and 100.
        const int total = static_cast<int>(ini_.fileList.size());
        int done = 0;
        for (const IniEntry& entry : ini_.fileList) {
            plan_.copies.push_back(CopyOf(entry, CopyProgress(++done, total)));
        }
    }

    void PlanRegistration(const std::string& keyName) {
        UninstallRegistration& registration = plan_.registration;
        registration.keyName = keyName;
        registration.displayName = ini_.programTitle;
        registration.uninstallerPath = JoinPath(choices_.windowsFolder, kUninstallerName);
        // The uninstall INI has the same name beside setup and in the Windows folder. Joining it
        // to both relies on BuildInstallPlan having accepted it as a plain name.
        registration.uninstallIniSource = JoinPath(choices_.setupFolder, ini_.uninstallIni);
        registration.uninstallIniPath = JoinPath(choices_.windowsFolder, ini_.uninstallIni);
        // Quoted when it holds a blank, as the start of a command line must be.
        const std::string& program = registration.uninstallerPath;
        // The INI's path follows "-f" without a blank, as in C:\Windows\cvuninst.exe
        // -fC:\Windows\app.ini.
        registration.uninstallString =
            (program.find(' ') == std::string::npos ? program : "\"" + program + "\"") + " -f" +
            registration.uninstallIniPath;

        // The keys match those that ReadUninstallIni looks up, so a rename must be made in both
        // places. TargetDir is the checked folder, not the text the user typed, and install.ini's
        // "Run" is stored as "EXE".
        const std::pair<const char*, const std::string*> parameters[] = {
            {"TargetDir", &plan_.targetFolder},
            {"ProgramTitle", &ini_.programTitle},
            {"Group", &choices_.group},
            {"DesktopIcon", &ini_.desktopIcon},
            {"AutoRunKey2Delete", &ini_.autoRunKey2Delete},
            {"EXE", &ini_.run},
            {"RegKey", &ini_.regKey},
        };
        for (const auto& [key, value] : parameters) {
            plan_.uninstallEntries.push_back({kParameters, key, *value});
        }
        // The uninstaller removes what was installed: the destination, whatever the source's name.
        for (const CopyStep& copy : plan_.copies) {
            // A refused name leaves the destination empty. Recording it would hand the uninstaller
            // a name that was not accepted below the target folder.
            if (!copy.destination.empty()) {
                plan_.uninstallEntries.push_back({"File List", copy.name, copy.name});
            }
        }
    }

    void PlanIcons() {
        bool removesIcons = false;
        for (const IniEntry& entry : ini_.deleteIcons) {
            if (entry.value.empty()) {
                plan_.emptyIconEntries.push_back(entry.key);
                continue;
            }
            // Key and value become a folder name and a file name in the paths below, so both must
            // be plain names before they are joined.
            if (!IsPlainName(entry.key) || !IsPlainName(entry.value)) {
                Skip("Delete Icons", entry);
                continue;
            }
            RemoveIconStep removal;
            removal.groupShortcut =
                JoinPath(JoinPath(choices_.programsFolder, entry.key), entry.value + ".lnk");
            removal.desktopShortcut = JoinPath(choices_.desktopFolder, entry.value + ".lnk");
            // An old icon may carry the product's own name; its entry is the one just written.
            if (!EqualsIgnoringCase(entry.value, plan_.registration.keyName)) {
                removal.uninstallKey = entry.value;
            }
            plan_.iconRemovals.push_back(std::move(removal));
            removesIcons = true;
        }
        // The old autorun value is removed only along with at least one old icon; empty or refused
        // entries do not count.
        if (removesIcons) {
            plan_.autoRunValue = ini_.autoRunKey2Delete;
        }

        plan_.groupFolder = JoinPath(choices_.programsFolder, choices_.group);
        // This speaks of the list itself: when it has entries but all are refused, noIcons stays
        // false.
        plan_.noIcons = ini_.icons.empty();
        for (const IniEntry& entry : ini_.icons) {
            if (entry.value.empty()) {
                plan_.emptyIconEntries.push_back(entry.key);
                continue;
            }
            auto shortcut = ShortcutOf("Icons", entry, plan_.groupFolder);
            if (!shortcut) {
                continue;
            }
            // The number is the count of shortcuts accepted so far, so refused entries leave no
            // gap: if the second of three is refused, the others get "0" and "1". The path is
            // copied here before the shortcut is moved into the plan.
            plan_.uninstallEntries.push_back(
                {"Icons", std::to_string(plan_.shortcuts.size()), shortcut->shortcutPath});
            plan_.shortcuts.push_back(std::move(*shortcut));
        }
        PlanDesktopShortcut();
    }

    void PlanStart() {
        if (!ini_.run.empty()) {
            plan_.startProgram = Confined(plan_.targetFolder, ini_.run, "Run");
        }
    }

  private:
    // Returns a step even for a refused entry, so that progress still counts it. An empty source
    // is allowed and not reported, but copying needs both paths accepted.
    CopyStep CopyOf(const IniEntry& entry, int progress) {
        CopyStep copy;
        copy.name = entry.key;
        copy.sourceName = entry.value;
        copy.progress = progress;
        const auto destination = ConfinedPath(plan_.targetFolder, entry.key);
        const auto source =
            entry.value.empty() ? std::nullopt : ConfinedPath(choices_.setupFolder, entry.value);
        if (!destination || (!entry.value.empty() && !source)) {
            Skip("File List", entry);
        }
        if (destination) {
            copy.destination = *destination;
        }
        if (destination && source) {
            copy.copies = true;
            copy.source = *source;
        }
        return copy;
    }

    void PlanDesktopShortcut() {
        const std::string& name = ini_.desktopIcon;
        if (name.empty()) {
            return;
        }
        // "DesktopIcon" names an icon, not a program, so the program comes from the "Icons" entry
        // of that name. The shortcut keeps the spelling of "DesktopIcon", whatever the case in the
        // list.
        const auto icon = std::ranges::find_if(
            ini_.icons, [&](const IniEntry& entry) { return EqualsIgnoringCase(entry.key, name); });
        if (icon == ini_.icons.end() || icon->value.empty()) {
            Skip(kParameters, {"DesktopIcon", name});
            return;
        }
        plan_.desktopShortcut =
            ShortcutOf(kParameters, {name, icon->value}, choices_.desktopFolder);
    }

    // The key becomes the shortcut's file name and the value a program below the target folder; if
    // either is not accepted, the entry is reported under `section` and no shortcut is made.
    std::optional<ShortcutStep> ShortcutOf(std::string_view section, const IniEntry& entry,
                                           const std::string& folder) {
        const auto target = ConfinedPath(plan_.targetFolder, entry.value);
        if (!IsPlainName(entry.key) || !target) {
            Skip(section, entry);
            return std::nullopt;
        }
        return ShortcutStep{entry.key, *target, JoinPath(folder, entry.key + ".lnk")};
    }

    std::optional<std::string> Confined(std::string_view base, const std::string& value,
                                        const char* key) {
        auto path = ConfinedPath(base, value);
        if (!path) {
            Skip(kParameters, {key, value});
        }
        return path;
    }

    // The text serves both as the report and as the test for repeats. It starts with the section,
    // so the same pair in two sections is reported twice.
    void Skip(std::string_view section, const IniEntry& entry) {
        std::string text = std::string(section) + ": " + entry.key + "=" + entry.value;
        if (std::ranges::find(plan_.skipped, text) == plan_.skipped.end()) {
            plan_.skipped.push_back(std::move(text));
        }
    }

    const InstallIni& ini_;
    const InstallChoices& choices_;
    InstallPlan& plan_;
};

} // namespace

InstallPlan BuildInstallPlan(const InstallIni& ini, const InstallChoices& choices) {
    if (TrimmedBlanks(ini.programTitle).empty()) {
        return Refused("install.ini names no product to install: its \"ProgramTitle\" is empty.");
    }
    const auto keyName = UninstallKeyName(ini.programTitle);
    if (!keyName) {
        return Refused("The product title '" + ini.programTitle +
                       "' cannot name an entry in the list of installed programs.");
    }
    if (!IsPlainName(ini.uninstallIni)) {
        return Refused("install.ini names no uninstall file (\"UninstallIni\") that could be "
                       "kept in the Windows folder.");
    }
    // From here on the plan uses the returned spelling; the typed text appears only in the
    // refusal.
    const auto target = CheckedTargetFolder(choices.targetFolder);
    if (!target) {
        return Refused("Invalid directory '" + choices.targetFolder +
                       "'. Choose a full path to a folder below a drive or a network share.");
    }
    if (TrimmedBlanks(choices.group).empty()) {
        return Refused("Select a group to add the icons to.");
    }
    // The group becomes a folder below the programs folder, so it has to be a single name.
    if (!IsPlainName(choices.group)) {
        return Refused("'" + choices.group + "' cannot be the name of a program group.");
    }

    InstallPlan plan;
    plan.targetFolder = *target;
    Planner planner(ini, choices, plan);
    planner.PlanFiles();
    planner.PlanRegistration(*keyName);
    planner.PlanIcons();
    planner.PlanStart();
    return plan;
}

// The result can be empty, when "Groups" offers nothing and the title is not a plain name.
std::vector<std::string> OfferedGroups(const InstallIni& ini) {
    std::vector<std::string> groups = SplitGroups(ini.groups);
    if (groups.empty() && IsPlainName(ini.programTitle)) {
        groups.emplace_back(TrimmedBlanks(ini.programTitle));
    }
    return groups;
}

std::optional<std::string> UninstallKeyName(std::string_view programTitle) {
    std::string key;
    // "My App 2" becomes "MyApp2". Titles that differ only in blanks therefore share one key.
    std::ranges::copy_if(programTitle, std::back_inserter(key),
                         [](char c) { return c != ' ' && c != '\t'; });
    // One key below the uninstall list: a backslash would reach into another product's key.
    constexpr size_t kLongestKeyName = 255;
    // The size counts UTF-8 bytes, so a title with multi-byte letters reaches the limit before 255
    // characters.
    if (key.empty() || key.size() > kLongestKeyName || key.find('\\') != std::string::npos) {
        return std::nullopt;
    }
    return key;
}

int CopyProgress(int done, int total) {
    if (total <= 0) {
        return 100;
    }
    // In 64 bits because done * 100 would overflow an int from 21,474,837 entries on. The division
    // rounds down: of three entries, the steps give 33, 66 and 100.
    const std::int64_t percent = std::int64_t{done} * 100 / total;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

} // namespace tessaly
