// install.ini and the uninstall INI read with the buffers the installer reads them into: entries
// in file order, values and key lists cut where the buffers end.
#include "setup/InstallIni.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

using Entries = std::vector<IniEntry>;

// The text also varies what the reader must put up with: a section name in small letters, blanks
// around an equals sign and Windows line ends. None of these may show in the values.
TEST(ReadInstallIni, ReadsParametersAndListsInFileOrder) {
    const InstallIni ini = ReadInstallIni("[parameters]\r\n"
                                          "ProgramTitle = My Product\r\n"
                                          "TARGETDIR=C:\\Program Files\\My Product\r\n"
                                          "Groups=Tools;Accessories;\r\n"
                                          "UninstallIni=myprod.ini\r\n"
                                          "NumFiles=2\r\n"
                                          "Run=prod.exe\r\n"
                                          "[File List]\r\n"
                                          "prod.exe=bin\\prod.exe\r\n"
                                          "readme.txt=\r\n"
                                          "[Icons]\r\n"
                                          "My Product=prod.exe\r\n"
                                          "[Apps to Shutdown]\r\n"
                                          "My Product=prod.exe\r\n");
    EXPECT_EQ(ini.programTitle, "My Product");
    EXPECT_EQ(ini.targetDir, "C:\\Program Files\\My Product");
    EXPECT_EQ(ini.groups, "Tools;Accessories;");
    EXPECT_EQ(ini.uninstallIni, "myprod.ini");
    EXPECT_EQ(ini.numFiles, "2");
    EXPECT_EQ(ini.run, "prod.exe");
    EXPECT_EQ(ini.license, "") << "a missing key reads as empty";
    // "readme.txt=" stays in the list with an empty value. The install plan relies on that, as it
    // makes a step without a copy out of such an entry.
    EXPECT_EQ(ini.fileList, (Entries{{"prod.exe", "bin\\prod.exe"}, {"readme.txt", ""}}));
    EXPECT_EQ(ini.icons, (Entries{{"My Product", "prod.exe"}}));
    EXPECT_EQ(ini.appsToShutdown, (Entries{{"My Product", "prod.exe"}}));
    // A section that is not in the text reads as an empty list, not as an error.
    EXPECT_TRUE(ini.deleteFileList.empty());
    EXPECT_TRUE(ini.deleteIcons.empty());
}

// Each list as long as its buffers hold: every value one past its limit, and enough keys to pass
// the key list's limit.
TEST(ReadInstallIni, CutsValuesAndKeyListsAtTheirBuffers) {
    // `keyList` is the size of the buffer for all key names of a section, `value` the longest
    // value that is kept. The member pointer picks the list the section is read into, so one loop
    // covers all five.
    const struct {
        const char* section;
        size_t keyList;
        size_t value;
        Entries InstallIni::*list;
    } lists[] = {
        {"File List", 10240, 262, &InstallIni::fileList},
        {"Delete File List", 10240, 262, &InstallIni::deleteFileList},
        {"Icons", 4096, 260, &InstallIni::icons},
        {"Delete Icons", 4096, 260, &InstallIni::deleteIcons},
        {"Apps to Shutdown", 1024, 255, &InstallIni::appsToShutdown},
    };
    for (const auto& list : lists) {
        // Keys of 9 characters and a zero each: the list holds (keyList - 1) / 10 of them whole.
        std::string text =
            "[Parameters]\nTargetDir=" + std::string(1100, 't') + "\n[" + list.section + "]\n";
        // Five keys more than the buffer has room for. For "File List" that is 1029 keys of 10
        // characters, 10290 in all, against 10240.
        const size_t keys = list.keyList / 10 + 5;
        for (size_t i = 0; i < keys; ++i) {
            // Counting from 100000 keeps every number at six digits and so every key at 9
            // characters, which the arithmetic below needs. Each value is one character too long,
            // 263 for a limit of 262.
            text +=
                "key" + std::to_string(100000 + i) + "=" + std::string(list.value + 1, 'v') + "\n";
        }
        const InstallIni ini = ReadInstallIni(text);
        // 1100 characters were written: a parameter is cut to 1023.
        EXPECT_EQ(ini.targetDir.size(), 1023u);
        const Entries& entries = ini.*list.list;
        // The whole keys plus one cut short: 1023 + 1 for a list of 10240, 409 + 1 for 4096 and
        // 102 + 1 for 1024. ASSERT stops here on a mismatch, before front() and back() are read
        // from a list that might be empty.
        ASSERT_EQ(entries.size(), (list.keyList - 1) / 10 + 1) << list.section;
        EXPECT_EQ(entries.front().key, "key100000");
        EXPECT_EQ(entries.front().value, std::string(list.value, 'v')) << list.section;
        // The last name is what is left of the buffer: cut short, and its value not found.
        EXPECT_LT(entries.back().key.size(), 9u) << list.section;
    }
}

// A semicolon ends a name rather than separating two, so the B of "A;B" is not offered and
// "Tessaly" alone offers nothing. Blanks around a name are trimmed, and the empty name in "A;;B;"
// is passed over.
TEST(SplitGroups, OffersOnlyNamesThatASemicolonEnds) {
    const struct {
        const char* groups;
        std::vector<std::string> expected;
    } cases[] = {
        {"A;B", {"A"}},
        {"A;B;", {"A", "B"}},
        {"Tessaly; Accessories ;", {"Tessaly", "Accessories"}},
        {"A;;B;", {"A", "B"}},
        {"Tessaly", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitGroups(c.groups), c.expected) << c.groups;
    }
}

// Reading stops at the first character that is no digit, so "12abc" is 12. A negative number or
// one too large for an int becomes 0 and is not clamped; 2147483647, the largest 32-bit int, still
// reads as itself.
TEST(ParseCount, ReadsADecimalCountOrZero) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12}, {" 7 ", 7},         {"12abc", 12}, {"", 0},  {"x", 0},
        {"-3", 0},  {"99999999999", 0}, {"+5", 5},     {"0", 0}, {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCount(c.text), c.expected) << c.text;
    }
}

// The empty program after "Gap" ends the list, it isn't just skipped: "Later" names a program and
// is left out all the same.
TEST(ProgramsToShutDown, EndsAtTheFirstEntryWithoutAProgram) {
    InstallIni ini;
    ini.appsToShutdown = {
        {"Tessaly", "tessaly.exe"}, {"Editor", "edit.exe"}, {"Gap", ""}, {"Later", "later.exe"}};
    EXPECT_EQ(ProgramsToShutDown(ini),
              (Entries{{"Tessaly", "tessaly.exe"}, {"Editor", "edit.exe"}}));
}

// The section and key names are the ones BuildInstallPlan puts into its uninstall entries. A name
// changed on one side only would leave the uninstaller without that value.
TEST(ReadUninstallIni, ReadsWhatTheInstallerWrote) {
    const UninstallIni ini = ReadUninstallIni("[Parameters]\n"
                                              "TargetDir=C:\\Prog\n"
                                              "ProgramTitle=My Product\n"
                                              "Group=Tools\n"
                                              "DesktopIcon=My Product\n"
                                              "AutoRunKey2Delete=MyAgent\n"
                                              "EXE=bin\\prod.exe\n"
                                              "RegKey=Vendor\\My Product\n"
                                              "[File List]\n"
                                              "Data=Data*\n"
                                              "prod.exe=prod.exe\n"
                                              "[Icons]\n"
                                              "0=C:\\Start\\Tools\\My Product.lnk\n");
    EXPECT_EQ(ini.targetDir, "C:\\Prog");
    EXPECT_EQ(ini.programTitle, "My Product");
    EXPECT_EQ(ini.group, "Tools");
    EXPECT_EQ(ini.desktopIcon, "My Product");
    EXPECT_EQ(ini.autoRunKey2Delete, "MyAgent");
    EXPECT_EQ(ini.exe, "bin\\prod.exe");
    EXPECT_EQ(ini.regKey, "Vendor\\My Product");
    // The pattern "Data*" comes back as written; reading the file does not expand it.
    EXPECT_EQ(ini.fileList, (Entries{{"Data", "Data*"}, {"prod.exe", "prod.exe"}}));
    EXPECT_EQ(ini.icons, (Entries{{"0", "C:\\Start\\Tools\\My Product.lnk"}}));
}

} // namespace
} // namespace tessaly
