// Any bytes as install.ini and as the uninstall INI: planning never fails, and every path planned
// stays inside the folder it belongs to.
#include "setup/InstallPlan.h"
#include "setup/SetupPaths.h"
#include "setup/UninstallPlan.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tessaly;

// Aborting turns a broken rule into a crash, which the fuzzer reports together with the input that
// caused it; unlike assert, the check also stays in when NDEBUG is defined.
void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Checked here on its own terms, not with the planner's helpers: `path` is `base`, a backslash and
// one or more names, none of them empty, dots only, or holding a drive, stream or wildcard.
bool IsInside(std::string_view base, std::string_view path) {
    // Slashes become backslashes and the trailing ones are cut before exactly one is put back, so
    // "E:\dist\" and "E:/dist" both give "E:\dist\". The closing backslash keeps "E:\distant\a"
    // from counting as inside "E:\dist". Only the base is normalised: `path` must match it byte
    // for byte, letter case included.
    std::string folder(base);
    for (char& c : folder) {
        c = c == '/' ? '\\' : c;
    }
    while (!folder.empty() && folder.back() == '\\') {
        folder.pop_back();
    }
    folder += '\\';
    if (!path.starts_with(folder) || path.size() == folder.size()) {
        return false;
    }
    std::string_view rest = path.substr(folder.size());
    // Walks the rest one name at a time: for base "C:\Prog" and path "C:\Prog\a\..\b" the step "a"
    // passes and ".." is refused. A doubled or trailing backslash leaves an empty step, which is
    // refused too.
    while (true) {
        const size_t end = rest.find('\\');
        const std::string_view step = rest.substr(0, end);
        // Spaces and tabs are skipped along with dots, so ". ." or a lone space is no more a name
        // than ".." is; Windows drops trailing dots and spaces from names.
        if (step.empty() || step.find_first_not_of(". \t") == std::string_view::npos ||
            step.find_first_of(":*?/") != std::string_view::npos) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(end + 1);
    }
}

// Unlike IsInside, this also accepts the base folder itself, as a deletion may work directly in
// it.
bool IsUnder(std::string_view base, std::string_view folder) {
    std::string normalised(base);
    while (!normalised.empty() && (normalised.back() == '\\' || normalised.back() == '/')) {
        normalised.pop_back();
    }
    return folder == normalised || IsInside(base, folder);
}

// A folder below the root of a drive ("C:\\x") or of a share ("\\\\server\\share\\x").
bool IsBelowARoot(std::string_view folder) {
    if (folder.size() > 3 && folder[1] == ':') {
        return IsInside(folder.substr(0, 3), folder);
    }
    if (!folder.starts_with("\\\\")) {
        return false;
    }
    // For "\\srv\share\x", `server` is 5 and `share` is 11, so the base is "\\srv\share" and "x"
    // must follow it. The two comparisons refuse an empty server or share name, and without a
    // backslash after the share there is no folder below the root.
    const size_t server = folder.find('\\', 2);
    const size_t share = server == std::string_view::npos ? server : folder.find('\\', server + 1);
    return share != std::string_view::npos && server > 2 && share > server + 1 &&
           IsInside(folder.substr(0, share), folder);
}

// A file right inside `folder`.
bool IsDirectlyIn(std::string_view folder, std::string_view path) {
    // The last backslash must be the one that follows the folder: with "C:\Start\Programs", 17
    // characters long, it must stand at index 17. The folder must therefore come without a
    // trailing backslash.
    return IsInside(folder, path) && path.rfind('\\') == folder.size();
}

void CheckInstall(const InstallIni& ini, const InstallChoices& choices) {
    const InstallPlan plan = BuildInstallPlan(ini, choices);
    // A refused plan must leave nothing to copy or record, and its other fields are not looked at.
    if (!plan.refusal.empty()) {
        Require(plan.copies.empty() && plan.uninstallEntries.empty(), "a refused plan with steps");
        return;
    }
    const std::string& target = plan.targetFolder;
    Require(IsBelowARoot(target), "a target folder at a root");
    Require(!plan.licenseFile || IsInside(choices.setupFolder, *plan.licenseFile),
            "a licence outside the setup folder");
    for (const DeleteStep& deletion : plan.deletions) {
        Require(IsUnder(target, deletion.folder), "a deletion outside the target folder");
        // The name is checked separately from its folder because it may be a pattern, and IsInside
        // refuses "*" and "?".
        Require(deletion.name.find_first_of("\\/:") == std::string::npos &&
                    !deletion.name.starts_with(".."),
                "a deletion pattern that is not a name");
    }
    // Progress may stand still but never fall: 40, 40, 100 passes and 40, 30 does not. Any plan
    // with copies must end at exactly 100.
    int progress = 0;
    for (const CopyStep& copy : plan.copies) {
        Require(copy.progress >= progress && copy.progress <= 100, "progress off the bar");
        progress = copy.progress;
        // A step may lack a destination only when it copies nothing; the source counts only for
        // steps that do copy.
        Require(copy.destination.empty() || IsInside(target, copy.destination),
                "a copy outside the target folder");
        Require(!copy.copies ||
                    (IsInside(choices.setupFolder, copy.source) && !copy.destination.empty()),
                "a copy from outside the setup folder");
    }
    Require(plan.copies.empty() || progress == 100, "progress that does not end full");
    Require(!plan.registration.keyName.empty() &&
                plan.registration.keyName.find('\\') == std::string::npos,
            "an uninstall entry that is not one key");
    Require(IsInside(choices.windowsFolder, plan.registration.uninstallIniPath),
            "an uninstall INI outside the Windows folder");
    for (const SectionEntry& entry : plan.uninstallEntries) {
        Require(entry.section != "File List" || ConfinedPath(target, entry.value).has_value(),
                "an uninstall entry outside the target folder");
    }
    for (const RemoveIconStep& removal : plan.iconRemovals) {
        Require(IsInside(choices.programsFolder, removal.groupShortcut) &&
                    IsInside(choices.desktopFolder, removal.desktopShortcut),
                "an icon removal outside the shell's folders");
        // The old key must differ from the one this plan registers, or removing the old entry
        // could take the new one with it.
        Require(!removal.uninstallKey || (!removal.uninstallKey->empty() &&
                                          removal.uninstallKey->find('\\') == std::string::npos &&
                                          *removal.uninstallKey != plan.registration.keyName),
                "an uninstall entry removed that is not one old key");
    }
    Require(IsInside(choices.programsFolder, plan.groupFolder), "a group outside the programs");
    for (const ShortcutStep& shortcut : plan.shortcuts) {
        Require(IsDirectlyIn(plan.groupFolder, shortcut.shortcutPath),
                "a shortcut outside the group");
        Require(IsInside(target, shortcut.target), "a shortcut to outside the target folder");
    }
    Require(!plan.desktopShortcut ||
                (IsInside(choices.desktopFolder, plan.desktopShortcut->shortcutPath) &&
                 IsInside(target, plan.desktopShortcut->target)),
            "a desktop shortcut outside its folders");
    Require(!plan.startProgram || IsInside(target, *plan.startProgram),
            "a program to start outside the target folder");
}

// The registry takes no "." or ".." for a step, but a key of that name is not one setup wrote.
bool IsKeyBelowSoftware(std::string_view key) {
    if (!key.starts_with("Software\\")) {
        return false;
    }
    // 9 is the length of "Software\", so that prefix alone leaves an empty step and is refused.
    std::string_view rest = key.substr(9);
    while (true) {
        const size_t end = rest.find('\\');
        const std::string_view step = rest.substr(0, end);
        if (step.empty() || step == "." || step == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(end + 1);
    }
}

void CheckUninstall(std::string_view text) {
    const UninstallFolders folders{"C:\\Start\\Programs", "C:\\Users\\me\\Desktop"};
    const UninstallIni ini = ReadUninstallIni(text);
    const UninstallPlan plan = BuildUninstallPlan(ini, folders);
    Require(plan.files.empty() || !plan.targetFolder.empty(), "files without a folder");
    for (const FileRemoval& removal : plan.files) {
        // Removals are measured against the folder the plan itself names, as `folders` holds only
        // the two shell folders.
        Require(IsInside(plan.targetFolder, removal.path), "a removal outside the target folder");
    }
    Require(!plan.groupFolder || IsInside(folders.programsFolder, *plan.groupFolder),
            "a group outside the programs");
    for (const std::string& shortcut : plan.shortcuts) {
        // The group is tested first because it may be absent; then only shortcuts directly on the
        // desktop pass.
        const bool inGroup = plan.groupFolder && IsDirectlyIn(*plan.groupFolder, shortcut);
        Require(inGroup || IsDirectlyIn(folders.desktopFolder, shortcut),
                "a shortcut outside the group and the desktop");
    }
    Require(!plan.userKey || IsKeyBelowSoftware(*plan.userKey), "a user key outside Software");
    Require(!plan.uninstallKey || plan.uninstallKey->find('\\') == std::string::npos,
            "an uninstall key that is not one key");
    // The same bytes now serve as a command line; finding no path is fine, but a path that is
    // found must not be empty.
    if (const auto path = UninstallIniPathFromCommandLine(text)) {
        Require(!path->empty(), "an empty uninstall INI path");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const InstallIni ini = ReadInstallIni(text);

    InstallChoices choices;
    // The trailing backslash makes the checks meet a base that needs trimming.
    choices.setupFolder = "E:\\dist\\";
    choices.targetFolder = "C:\\Program Files\\Product";
    choices.group = "Tools";
    choices.windowsFolder = "C:\\Windows";
    choices.programsFolder = "C:\\Start\\Programs";
    choices.desktopFolder = "C:\\Users\\me\\Desktop";
    // This first run has fixed folders, so the rest of the INI is exercised even when the target
    // it proposes would be refused.
    CheckInstall(ini, choices);
    // The folder and group as install.ini proposes them, as a user who accepts them chooses.
    choices.targetFolder = ini.targetDir;
    // Only the first offered group is tried, which keeps each input quick; with none offered, this
    // second run does not take place.
    for (const std::string& group : OfferedGroups(ini)) {
        choices.group = group;
        CheckInstall(ini, choices);
        break;
    }
    CheckUninstall(text);

    // Without a newline the first line is the whole text, and the substr at its size below then
    // gives an empty view instead of throwing.
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    if (const auto path = ConfinedPath("C:\\Prog", firstLine)) {
        Require(IsInside("C:\\Prog", *path), "a confined path outside its base");
    }
    if (const auto pattern = ConfinePattern("C:\\Prog", firstLine)) {
        Require(IsUnder("C:\\Prog", pattern->folder), "a pattern outside its base");
        // The result is ignored: the call only has to return for any pattern and any name.
        MatchesWildcard(pattern->name, text.substr(firstLine.size()));
    }
    return 0;
}
