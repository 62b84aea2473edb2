// The uninstallation decided from the uninstall INI and the command line: what the installer put
// in place goes, and nothing outside the installation's folders, whatever the INI says.
#include "setup/UninstallPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// The program's own path is not searched for the flag, which is why the "-f" inside "my-files" is
// passed over, quoted or not. From the first real flag on, the whole rest of the line is the path:
// unquoted spaces belong to it, and so does a later "-f" as in C:\\x-f.ini. An opening quote that
// is never closed yields no path.
TEST(UninstallIniPathFromCommandLine, TakesTheRestAfterTheFirstFlag) {
    const struct {
        const char* commandLine;
        // Empty when there is no flag, and also when nothing but blanks or an empty pair of quotes
        // follows it.
        std::optional<std::string> expected;
    } cases[] = {
        {"C:\\Windows\\cvuninst.exe -fC:\\Windows\\myprod.ini", "C:\\Windows\\myprod.ini"},
        {"C:\\Windows\\cvuninst.exe -fC:\\My Windows\\my prod.ini", "C:\\My Windows\\my prod.ini"},
        {"\"C:\\My Windows\\cvuninst.exe\" -f \"C:\\My Windows\\my prod.ini\" ",
         "C:\\My Windows\\my prod.ini"},
        {"\"C:\\my-files\\cvuninst.exe\" -fC:\\x-f.ini", "C:\\x-f.ini"},
        {"C:\\my-files\\cvuninst.exe -fC:\\x.ini", "C:\\x.ini"},
        {"cvuninst.exe /q -fC:\\x.ini", "C:\\x.ini"},
        {"C:\\Windows\\cvuninst.exe", std::nullopt},
        {"C:\\Windows\\cvuninst.exe -f", std::nullopt},
        {"C:\\Windows\\cvuninst.exe -f  \"\" ", std::nullopt},
        {"C:\\Windows\\cvuninst.exe C:\\x.ini", std::nullopt},
        {"\"C:\\-f\\cvuninst.exe", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UninstallIniPathFromCommandLine(c.commandLine), c.expected) << c.commandLine;
    }
}

// The first folder holds the program groups and the second is the desktop. Only the second ends in
// a backslash, so the paths expected below show that joining gives one separator in both cases.
UninstallFolders Folders() {
    return {"C:\\Start\\Programs", "C:\\Users\\me\\Desktop\\"};
}

TEST(BuildUninstallPlan, RemovesWhatTheInstallerRecorded) {
    // The INI text is parsed first and the plan is then built from the parsed values and the two
    // folders. Everything checked below is read from the returned plan.
    const UninstallPlan plan =
        BuildUninstallPlan(ReadUninstallIni("[Parameters]\n"
                                            "TargetDir=C:\\Program Files\\My Product\n"
                                            "ProgramTitle=My Product\n"
                                            "Group=Tools\n"
                                            "DesktopIcon=My Product\n"
                                            "AutoRunKey2Delete=MyAgent\n"
                                            "EXE=bin\\prod.exe\n"
                                            "RegKey=Vendor\\My Product\\\n"
                                            "[File List]\n"
                                            "Data=Data*\n"
                                            "prod.exe=prod.exe\n"
                                            "help\\index.htm=help/index.htm\n"
                                            "none=\n"
                                            "[Icons]\n"
                                            "0=C:\\Start\\Programs\\Tools\\My Product.lnk\n"
                                            "1=c:/start/programs/tools/Read Me.LNK\n"),
                           Folders());
    EXPECT_EQ(plan.caption, "My Product Uninstaller");
    EXPECT_EQ(plan.finishedText, "Finished uninstalling My Product");
    // EXE was given as bin\\prod.exe; only the file name is kept.
    EXPECT_EQ(plan.runningProgram, "prod.exe");
    EXPECT_EQ(plan.targetFolder, "C:\\Program Files\\My Product");
    EXPECT_TRUE(plan.removeTargetFolder);
    // Removals follow the order of the file list and are built from the values. A trailing star is
    // cut off and recorded as true, so "Data*" becomes the path ending in Data with the flag set,
    // while plain names carry false. The entry "none=" has no value and adds nothing.
    EXPECT_EQ(plan.files, (std::vector<FileRemoval>{
                              {"C:\\Program Files\\My Product\\Data", true},
                              {"C:\\Program Files\\My Product\\prod.exe", false},
                              {"C:\\Program Files\\My Product\\help\\index.htm", false},
                          }));
    // The key is placed below Software and loses its trailing backslash.
    EXPECT_EQ(plan.userKey, "Software\\Vendor\\My Product");
    // The name of the uninstall entry is the program title without its spaces, so "My Product"
    // becomes "MyProduct".
    EXPECT_EQ(plan.uninstallKey, "MyProduct");
    EXPECT_EQ(plan.autoRunValue, "MyAgent");
    // The second icon was written as c:/start/programs/tools/Read Me.LNK. Its folder is matched
    // without regard to case or slash direction and comes back in the spelling of the known
    // folder, while the file name keeps its own case.
    EXPECT_EQ(plan.shortcuts, (std::vector<std::string>{
                                  "C:\\Start\\Programs\\Tools\\My Product.lnk",
                                  "C:\\Start\\Programs\\Tools\\Read Me.LNK",
                              }));
    EXPECT_EQ(plan.groupFolder, "C:\\Start\\Programs\\Tools");
    EXPECT_EQ(plan.desktopShortcut, "C:\\Users\\me\\Desktop\\My Product.lnk");
    EXPECT_FALSE(plan.noIcons);
    // The empty "none=" entry isn't reported as skipped either.
    EXPECT_TRUE(plan.skipped.empty());
}

// Nearly every value here tries to leave its folder or is too broad. The plan is still built: a
// bad value drops out by itself and doesn't stop the entries after it.
TEST(BuildUninstallPlan, RemovesNothingOutsideTheInstallationsFolders) {
    const UninstallPlan plan =
        BuildUninstallPlan(ReadUninstallIni("[Parameters]\n"
                                            "TargetDir=C:\\Prog\n"
                                            "Group=..\n"
                                            "DesktopIcon=..\\..\\Windows\\x\n"
                                            "EXE=\n"
                                            "RegKey=..\\Microsoft\n"
                                            "[File List]\n"
                                            "a=*\n"
                                            "b=..*\n"
                                            "c=..\\*\n"
                                            "d=..\\..\\Windows\\x.dll\n"
                                            "e=C:\\x\n"
                                            "f=\\\\server\\x\n"
                                            "g=\\x\n"
                                            "h=*.tsy\n"
                                            "i=sub\\..\\kept.txt\n"
                                            "[Icons]\n"
                                            "0=C:\\Start\\Programs\\..\\x.lnk\n"
                                            "1=C:\\Users\\me\\Desktop\\x.exe\n"
                                            "2=C:\\Users\\me\\Desktop\\x.lnk\n"
                                            "3=C:\\Users\\me\\Desktop\\sub\\x.lnk\n"
                                            "4=\n"),
                           Folders());
    // Only entry i survives, because sub\\..\\kept.txt resolves to a file directly in C:\\Prog.
    // Entries a and h are dropped even though they would stay inside the folder: a bare star
    // covers all of it, and "*.tsy" begins with its wildcard, unlike the "Data*" accepted above.
    EXPECT_EQ(plan.files, (std::vector<FileRemoval>{{"C:\\Prog\\kept.txt", false}}));
    EXPECT_EQ(plan.runningProgram, "");
    EXPECT_FALSE(plan.userKey);
    EXPECT_FALSE(plan.uninstallKey) << "an empty title names no uninstall entry";
    // Joined to the programs folder, ".." would mean C:\\Start, so no group folder is planned.
    EXPECT_FALSE(plan.groupFolder);
    EXPECT_FALSE(plan.desktopShortcut);
    // A shortcut has to be a .lnk file directly in a known folder. Entry 1 has the wrong extension
    // and entry 3 lies one folder too deep.
    EXPECT_EQ(plan.shortcuts, (std::vector<std::string>{"C:\\Users\\me\\Desktop\\x.lnk"}));
    // An icon entry without a value is listed here by its key and doesn't count as skipped.
    EXPECT_EQ(plan.emptyIconEntries, (std::vector<std::string>{"4"}));
    // Each line gives the section, the key and the value as written, with the file list first,
    // then the parameters, then the icons. The refused Group and DesktopIcon values are left out
    // of this list, so their absence from the plan is the only sign of them.
    const std::vector<std::string> skipped = {
        "File List: a=*",
        "File List: b=..*",
        "File List: c=..\\*",
        "File List: d=..\\..\\Windows\\x.dll",
        "File List: e=C:\\x",
        "File List: f=\\\\server\\x",
        "File List: g=\\x",
        "File List: h=*.tsy",
        "Parameters: RegKey=..\\Microsoft",
        "Icons: 0=C:\\Start\\Programs\\..\\x.lnk",
        "Icons: 1=C:\\Users\\me\\Desktop\\x.exe",
        "Icons: 3=C:\\Users\\me\\Desktop\\sub\\x.lnk",
    };
    EXPECT_EQ(plan.skipped, skipped);
}

// These targets are, in turn, empty, a drive root, a share root, a relative name and a path that
// climbs. With none of them is there a folder that file entries could be resolved against.
TEST(BuildUninstallPlan, DeletesNoFileWithoutAnInstallationFolder) {
    for (const char* target : {"", "C:\\", "\\\\server\\share", "Prog", "C:\\Prog\\..\\.."}) {
        // The structure is filled directly and not parsed from text, so only the target and the
        // file list differ from its defaults.
        UninstallIni ini;
        ini.targetDir = target;
        ini.fileList = {{"Windows", "Windows*"}, {"x", "x.dll"}};
        const UninstallPlan plan = BuildUninstallPlan(ini, Folders());
        EXPECT_TRUE(plan.files.empty()) << target;
        EXPECT_FALSE(plan.removeTargetFolder) << target;
        // Two files are listed but only one entry is reported, so the unusable folder doesn't
        // produce a line for each file.
        EXPECT_EQ(plan.skipped.size(), 1u) << target;
    }
}

// One trailing backslash is tolerated, but what remains must consist of non-blank segments, none
// of them "..". An empty value or a lone backslash is refused because it would leave Software
// itself as the key.
TEST(ConfinedRegistryKey, StaysBelowSoftware) {
    const struct {
        const char* regKey;
        std::optional<std::string> expected;
    } cases[] = {
        {"Vendor\\Product", "Software\\Vendor\\Product"},
        {"Tessaly\\", "Software\\Tessaly"},
        {"", std::nullopt},
        {"\\", std::nullopt},
        {"\\Vendor", std::nullopt},
        {"..", std::nullopt},
        {"Vendor\\..\\..\\System", std::nullopt},
        {"Vendor\\\\Product", std::nullopt},
        {"Vendor\\ \\Product", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfinedRegistryKey(c.regKey), c.expected) << c.regKey;
    }
}

} // namespace
} // namespace tessaly
