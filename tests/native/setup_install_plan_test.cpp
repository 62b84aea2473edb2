// The installation decided from install.ini and the user's choices: what is deleted, copied,
// registered and linked, and what install.ini asks beyond its folders is left out and reported.
#include "setup/InstallPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// Choices that are good for an installation. A test that wants a refusal overrides one of them.
// The setup folder ends in a backslash and the others don't, and the expected paths have a single
// backslash either way.
InstallChoices Choices() {
    InstallChoices choices;
    choices.setupFolder = "E:\\dist\\";
    choices.targetFolder = "C:\\Program Files\\My Product";
    choices.group = "Tools";
    choices.windowsFolder = "C:\\Windows";
    choices.programsFolder = "C:\\Start\\Programs";
    choices.desktopFolder = "C:\\Users\\me\\Desktop";
    return choices;
}

// An install.ini that leaves nothing to report but has its gaps: a deletion without a pattern, a
// file without a source, and a file count of 0. The last "Delete Icons" entry names MyProduct,
// which is also the product's own uninstall key.
constexpr char kInstallIni[] = "[Parameters]\n"
                               "ProgramTitle=My Product\n"
                               "TargetDir=C:\\Program Files\\My Product\n"
                               "Groups=Tools;\n"
                               "UninstallIni=myprod.ini\n"
                               "DesktopIcon=My Product\n"
                               "AutoRunKey2Delete=MyAgent\n"
                               "License=licence.txt\n"
                               "NumFiles=0\n"
                               "Run=prod.exe\n"
                               "RegKey=Vendor\\My Product\n"
                               "[Delete File List]\n"
                               "1=*.tmp\n"
                               "2=\n"
                               "3=help\\old*.htm\n"
                               "[File List]\n"
                               "prod.exe=bin\\prod-1.2.exe\n"
                               "help\\index.htm=help\\index.htm\n"
                               "readme.txt=\n"
                               "[Icons]\n"
                               "My Product=prod.exe\n"
                               "Read Me=readme.txt\n"
                               "[Delete Icons]\n"
                               "Old Tools=My Product 1\n"
                               "Tools=MyProduct\n";

// Follows one complete installation through the plan. Every path is built from a name in
// install.ini and the one folder that name belongs to: setup, target, Windows, programs or
// desktop.
TEST(BuildInstallPlan, PlansEveryStepInsideItsFolder) {
    const InstallPlan plan = BuildInstallPlan(ReadInstallIni(kInstallIni), Choices());
    // A refused plan has no steps, so the test ends here instead of indexing empty lists below.
    ASSERT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.targetFolder, "C:\\Program Files\\My Product");
    // The licence is read from the setup folder, since nothing has been copied to the target yet.
    EXPECT_EQ(plan.licenseFile, "E:\\dist\\licence.txt");
    // Three entries but two deletions: "2=" has no pattern and is dropped.
    ASSERT_EQ(plan.deletions.size(), 2u);
    EXPECT_EQ(plan.deletions[0].pattern, "C:\\Program Files\\My Product\\*.tmp");
    // The folder part of "help\old*.htm" moves into `folder`, so that the wildcard stands only in
    // `name`.
    EXPECT_EQ(plan.deletions[1].folder, "C:\\Program Files\\My Product\\help");
    EXPECT_EQ(plan.deletions[1].name, "old*.htm");

    // "NumFiles" of 0: the progress counts the three entries, the one without a source too.
    ASSERT_EQ(plan.copies.size(), 3u);
    EXPECT_TRUE(plan.copies[0].copies);
    // In "File List" the key is the name to install as and the value is the source, so
    // prod-1.2.exe arrives as prod.exe.
    EXPECT_EQ(plan.copies[0].source, "E:\\dist\\bin\\prod-1.2.exe");
    EXPECT_EQ(plan.copies[0].destination, "C:\\Program Files\\My Product\\prod.exe");
    EXPECT_EQ(plan.copies[0].sourceName, "bin\\prod-1.2.exe");
    EXPECT_EQ(plan.copies[1].destination, "C:\\Program Files\\My Product\\help\\index.htm");
    // "readme.txt=" keeps its step, and with it its share of the progress, though nothing is
    // copied for it.
    EXPECT_FALSE(plan.copies[2].copies);
    // Counted by entry and rounded down: 1 of 3 is 33, 2 of 3 is 66, and the last one fills the
    // bar.
    EXPECT_EQ((std::vector<int>{plan.copies[0].progress, plan.copies[1].progress,
                                plan.copies[2].progress}),
              (std::vector<int>{33, 66, 100}));

    const UninstallRegistration& registration = plan.registration;
    // The title without its blank. The comparison with the old icons further down uses this form
    // and not the title.
    EXPECT_EQ(registration.keyName, "MyProduct");
    EXPECT_EQ(registration.displayName, "My Product");
    EXPECT_EQ(registration.uninstallerPath, "C:\\Windows\\cvuninst.exe");
    // The uninstall INI has two places: its source beside the setup and its path in the Windows
    // folder. The uninstall command names the second, as the setup folder may be gone by then.
    EXPECT_EQ(registration.uninstallIniSource, "E:\\dist\\myprod.ini");
    EXPECT_EQ(registration.uninstallIniPath, "C:\\Windows\\myprod.ini");
    EXPECT_EQ(registration.uninstallString, "C:\\Windows\\cvuninst.exe -fC:\\Windows\\myprod.ini");

    // Files under the names they were installed as, so that the uninstaller finds them.
    const std::vector<SectionEntry> entries = {
        {"Parameters", "TargetDir", "C:\\Program Files\\My Product"},
        {"Parameters", "ProgramTitle", "My Product"},
        {"Parameters", "Group", "Tools"},
        {"Parameters", "DesktopIcon", "My Product"},
        {"Parameters", "AutoRunKey2Delete", "MyAgent"},
        {"Parameters", "EXE", "prod.exe"},
        {"Parameters", "RegKey", "Vendor\\My Product"},
        {"File List", "prod.exe", "prod.exe"},
        {"File List", "help\\index.htm", "help\\index.htm"},
        {"File List", "readme.txt", "readme.txt"},
        {"Icons", "0", "C:\\Start\\Programs\\Tools\\My Product.lnk"},
        {"Icons", "1", "C:\\Start\\Programs\\Tools\\Read Me.lnk"},
    };
    // The order of the entries is checked as well. Icons are numbered from 0 and hold the full
    // path of the shortcut. readme.txt is listed although this setup doesn't copy it.
    EXPECT_EQ(plan.uninstallEntries, entries);

    // An old icon named as the product's own uninstall entry keeps that entry.
    ASSERT_EQ(plan.iconRemovals.size(), 2u);
    // In "Delete Icons" the key is the group and the value the icon, so "Old Tools=My Product 1"
    // looks in the group Old Tools. The same icon name is also looked for on the desktop.
    EXPECT_EQ(plan.iconRemovals[0].groupShortcut,
              "C:\\Start\\Programs\\Old Tools\\My Product 1.lnk");
    EXPECT_EQ(plan.iconRemovals[0].desktopShortcut, "C:\\Users\\me\\Desktop\\My Product 1.lnk");
    EXPECT_EQ(plan.iconRemovals[0].uninstallKey, "My Product 1");
    // "Tools=MyProduct" equals the key name derived from the title. Its shortcuts are still
    // removed, but without a key to delete, or the installation would take away its own
    // registration.
    EXPECT_EQ(plan.iconRemovals[1].uninstallKey, std::nullopt);
    EXPECT_EQ(plan.autoRunValue, "MyAgent");

    EXPECT_EQ(plan.groupFolder, "C:\\Start\\Programs\\Tools");
    ASSERT_EQ(plan.shortcuts.size(), 2u);
    EXPECT_EQ(plan.shortcuts[0].name, "My Product");
    EXPECT_EQ(plan.shortcuts[0].target, "C:\\Program Files\\My Product\\prod.exe");
    EXPECT_EQ(plan.shortcuts[0].shortcutPath, "C:\\Start\\Programs\\Tools\\My Product.lnk");
    // The desktop shortcut is optional and read through below, so its absence must end the test
    // here.
    ASSERT_TRUE(plan.desktopShortcut);
    EXPECT_EQ(plan.desktopShortcut->shortcutPath, "C:\\Users\\me\\Desktop\\My Product.lnk");
    EXPECT_EQ(plan.desktopShortcut->target, "C:\\Program Files\\My Product\\prod.exe");
    // "Run" is resolved against the target folder: the installed copy is started, not the one
    // beside the setup.
    EXPECT_EQ(plan.startProgram, "C:\\Program Files\\My Product\\prod.exe");
    EXPECT_FALSE(plan.noIcons);
    EXPECT_TRUE(plan.emptyIconEntries.empty());
    // Entries that are merely empty, such as "2=" and "readme.txt=", do not count as skipped.
    EXPECT_TRUE(plan.skipped.empty());
}

// A name that leaves its folder costs only its own entry and doesn't refuse the installation. The
// text tries a parent folder, a drive, a server share and a leading backslash, and it repeats
// "1=..\*" so that a second report of the same entry would show.
TEST(BuildInstallPlan, LeavesOutAndReportsOnceWhatLeavesItsFolder) {
    const std::string text = "[Parameters]\n"
                             "ProgramTitle=P\n"
                             "UninstallIni=p.ini\n"
                             "License=..\\..\\secret.txt\n"
                             "Run=C:\\Windows\\notepad.exe\n"
                             "DesktopIcon=..\\Evil\n"
                             "[Delete File List]\n"
                             "1=..\\*\n"
                             "2=..*\n"
                             "3=C:\\*.*\n"
                             "4=\\\\server\\share\\*\n"
                             "1=..\\*\n"
                             "[File List]\n"
                             "..\\..\\Windows\\x.dll=x.dll\n"
                             "C:\\x=x\n"
                             "ok.dll=..\\..\\outside.dll\n"
                             "\\\\server\\x=x\n"
                             "\\x=x\n"
                             "good.dll=good.dll\n"
                             "[Icons]\n"
                             "..\\..\\Startup\\evil=good.dll\n"
                             "Evil=..\\..\\cmd.exe\n"
                             "Empty=\n"
                             "[Delete Icons]\n"
                             "..=x\n"
                             "Tools=..\\..\\Run\n"
                             "Other=\n";
    const InstallPlan plan = BuildInstallPlan(ReadInstallIni(text), Choices());
    ASSERT_EQ(plan.refusal, "");
    EXPECT_FALSE(plan.licenseFile);
    EXPECT_TRUE(plan.deletions.empty());
    // All six entries remain as steps, the left-out ones too, so that the progress still runs to
    // 100.
    ASSERT_EQ(plan.copies.size(), 6u);
    for (const CopyStep& copy : plan.copies) {
        EXPECT_EQ(copy.copies, copy.name == "good.dll") << copy.name;
        // The step's number comes from its place in the vector, starting at 1. The third of six,
        // ok.dll, stands at 50 although it isn't copied.
        EXPECT_EQ(copy.progress, CopyProgress(static_cast<int>(&copy - &plan.copies[0]) + 1, 6));
    }
    // The destination is inside, so an older file of that name is still removed on uninstall.
    EXPECT_EQ(plan.copies[2].destination, "C:\\Program Files\\My Product\\ok.dll");
    // Only entries whose destination lies in the target folder reach the uninstall list. The other
    // four must not, or uninstalling would look for files outside it.
    std::vector<std::string> listed;
    for (const SectionEntry& entry : plan.uninstallEntries) {
        if (entry.section == "File List") {
            listed.push_back(entry.value);
        }
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"ok.dll", "good.dll"}));
    // The first icon fails by its name, the second by its target, and "Empty" has no target at
    // all.
    EXPECT_TRUE(plan.shortcuts.empty());
    EXPECT_FALSE(plan.desktopShortcut);
    EXPECT_FALSE(plan.startProgram);
    EXPECT_TRUE(plan.iconRemovals.empty());
    EXPECT_EQ(plan.autoRunValue, "");
    // Entries without a value are collected apart from the skipped ones. "Other" comes first
    // because "Delete Icons" is planned before "Icons", though it stands later in the text.
    EXPECT_EQ(plan.emptyIconEntries, (std::vector<std::string>{"Other", "Empty"}));
    // Reports come in the order of planning, not of the file: licence, deletions, files, old
    // icons, new icons, desktop icon and last the program to start. Moving a step in the plan
    // changes this list.
    const std::vector<std::string> skipped = {
        "Parameters: License=..\\..\\secret.txt",
        "Delete File List: 1=..\\*",
        "Delete File List: 2=..*",
        "Delete File List: 3=C:\\*.*",
        "Delete File List: 4=\\\\server\\share\\*",
        "File List: ..\\..\\Windows\\x.dll=x.dll",
        "File List: C:\\x=x",
        "File List: ok.dll=..\\..\\outside.dll",
        "File List: \\\\server\\x=x",
        "File List: \\x=x",
        "Delete Icons: ..=x",
        "Delete Icons: Tools=..\\..\\Run",
        "Icons: ..\\..\\Startup\\evil=good.dll",
        "Icons: Evil=..\\..\\cmd.exe",
        "Parameters: DesktopIcon=..\\Evil",
        "Parameters: Run=C:\\Windows\\notepad.exe",
    };
    EXPECT_EQ(plan.skipped, skipped);
}

// Each row spoils one thing and keeps the rest good, so the reason can only come from that one. A
// drive's root "C:\" and the relative "P" are refused as target folders just like an empty one.
TEST(BuildInstallPlan, RefusesToInstallWithoutTitleFolderGroupOrUninstallFile) {
    const struct {
        const char* ini;
        const char* targetFolder;
        const char* group;
        const char* refusal; // a part of the reason
    } cases[] = {
        {"[Parameters]\nUninstallIni=p.ini\n", "C:\\P", "G", "\"ProgramTitle\" is empty"},
        {"[Parameters]\nProgramTitle=   \nUninstallIni=p.ini\n", "C:\\P", "G", "is empty"},
        {"[Parameters]\nProgramTitle=A\\B\nUninstallIni=p.ini\n", "C:\\P", "G",
         "cannot name an entry"},
        {"[Parameters]\nProgramTitle=P\n", "C:\\P", "G", "UninstallIni"},
        {"[Parameters]\nProgramTitle=P\nUninstallIni=..\\p.ini\n", "C:\\P", "G", "UninstallIni"},
        {"[Parameters]\nProgramTitle=P\nUninstallIni=p.ini\n", "", "G", "Invalid directory ''"},
        {"[Parameters]\nProgramTitle=P\nUninstallIni=p.ini\n", "C:\\", "G", "Invalid directory"},
        {"[Parameters]\nProgramTitle=P\nUninstallIni=p.ini\n", "P", "G", "Invalid directory"},
        {"[Parameters]\nProgramTitle=P\nUninstallIni=p.ini\n", "C:\\P", "", "Select a group"},
        {"[Parameters]\nProgramTitle=P\nUninstallIni=p.ini\n", "C:\\P", "..", "program group"},
        {"[Parameters]\nProgramTitle=P\nUninstallIni=p.ini\n", "C:\\P", "A\\B", "program group"},
    };
    for (const auto& c : cases) {
        InstallChoices choices = Choices();
        choices.targetFolder = c.targetFolder;
        choices.group = c.group;
        const InstallPlan plan = BuildInstallPlan(ReadInstallIni(c.ini), choices);
        // Looks for a part of the reason, so the wording around it may change without breaking the
        // test.
        EXPECT_NE(plan.refusal.find(c.refusal), std::string::npos) << plan.refusal;
        // A refusal comes with no copies and no uninstall entries, so there is nothing a caller
        // could carry out by mistake.
        EXPECT_TRUE(plan.copies.empty());
        EXPECT_TRUE(plan.uninstallEntries.empty());
    }
}

// Tabs go as well as blanks, and a title with nothing left gives no name. A backslash would lead
// to a different registry key, and 256 characters are one more than a registry key name may have.
TEST(UninstallKeyName, IsTheTitleWithoutBlanks) {
    EXPECT_EQ(UninstallKeyName("My Product"), "MyProduct");
    EXPECT_EQ(UninstallKeyName(" My\tProduct 2 "), "MyProduct2");
    EXPECT_EQ(UninstallKeyName(""), std::nullopt);
    EXPECT_EQ(UninstallKeyName("   "), std::nullopt);
    EXPECT_EQ(UninstallKeyName("..\\Run"), std::nullopt);
    EXPECT_EQ(UninstallKeyName(std::string(256, 'k')), std::nullopt);
}

// Results are held between 0 and 100, and a total of 0 counts as finished instead of dividing by
// it. The last case needs wider arithmetic: 2147483647 times 100 does not fit in a 32-bit int.
TEST(CopyProgress, StaysWithinTheBar) {
    const struct {
        int done;
        int total;
        int expected;
    } cases[] = {{1, 3, 33},
                 {3, 3, 100},
                 {0, 3, 0},
                 {5, 3, 100},
                 {1, 0, 100},
                 {-1, 3, 0},
                 {2147483647, 2147483647, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(CopyProgress(c.done, c.total), c.expected) << c.done << "/" << c.total;
    }
}

// "A;B" still offers one group, so the title isn't used. "A" has no semicolon and offers none,
// which brings in the title. When the title can't name a folder either, as with "..", the list
// stays empty.
TEST(OfferedGroups, FallsBackToTheTitleWhenGroupsNamesNone) {
    InstallIni ini;
    ini.programTitle = "My Product";
    ini.groups = "A;B";
    EXPECT_EQ(OfferedGroups(ini), (std::vector<std::string>{"A"}));
    ini.groups = "A;B;";
    EXPECT_EQ(OfferedGroups(ini), (std::vector<std::string>{"A", "B"}));
    ini.groups = "A";
    EXPECT_EQ(OfferedGroups(ini), (std::vector<std::string>{"My Product"}));
    ini.programTitle = "..";
    EXPECT_TRUE(OfferedGroups(ini).empty());
}

} // namespace
} // namespace tessaly
