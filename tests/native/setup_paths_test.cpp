// Paths that setup takes from the INI files it reads stay inside the folders they belong to, and
// the folder and group a user chooses are ones setup can install into.
#include "setup/SetupPaths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessaly {
namespace {

// An empty optional stands for a refusal in the tables below. It compares equal only to a result
// without a value, so a refused path can't be mistaken for one accepted as an empty string.
const std::optional<std::string> kRefused;

// Dot segments are resolved first and the result is judged afterwards: "a\\..\\b" ends as
// C:\\Prog\\b, while "a\\..\\..\\x" climbs above the base and is refused. "a\\.." resolves to the
// base itself, which is refused too, since a result has to name something below it. Segments such
// as "..." or ".. " count as attempts to climb because Windows drops trailing dots and spaces, and
// device names like com1 are reserved even with an extension.
TEST(ConfinedPath, ResolvesInsideTheBaseAndRefusesTheRest) {
    const struct {
        const char* base;
        const char* relative;
        // The expected paths use single backslashes whatever the input used. "C:/Prog/" with
        // "a\\\\.\\b" gives C:\\Prog\\a\\b: slashes are turned, the doubled separator collapses
        // and the lone dot disappears.
        std::optional<std::string> expected;
    } cases[] = {
        {"C:\\Prog", "tessaly.exe", "C:\\Prog\\tessaly.exe"},
        {"C:\\Prog\\", "help/index.htm", "C:\\Prog\\help\\index.htm"},
        {"C:/Prog/", "a\\\\.\\b", "C:\\Prog\\a\\b"},
        {"C:\\Prog", "a\\..\\b", "C:\\Prog\\b"},
        {"D:\\", "install.ini", "D:\\install.ini"},
        {"\\\\server\\share\\dir", "x.dll", "\\\\server\\share\\dir\\x.dll"},
        {"C:\\Prog", "..\\..\\Windows\\x.dll", kRefused},
        {"C:\\Prog", "a\\..\\..\\x", kRefused},
        {"C:\\Prog", "a/../../x", kRefused},
        {"C:\\Prog", "...\\x", kRefused},
        {"C:\\Prog", ".. \\x", kRefused},
        {"C:\\Prog", "C:\\x", kRefused},
        {"C:\\Prog", "C:x", kRefused},
        {"C:\\Prog", "\\\\server\\x", kRefused},
        {"C:\\Prog", "\\x", kRefused},
        {"C:\\Prog", "/x", kRefused},
        {"C:\\Prog", "x.txt:stream", kRefused},
        {"C:\\Prog", "NUL", kRefused},
        {"C:\\Prog", "sub\\com1.txt", kRefused},
        {"C:\\Prog", "*.tsy", kRefused},
        {"C:\\Prog", "a?b", kRefused},
        {"C:\\Prog", "", kRefused},
        {"C:\\Prog", ".", kRefused},
        {"C:\\Prog", "a\\..", kRefused},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfinedPath(c.base, c.relative), c.expected) << c.base << " + " << c.relative;
    }
}

// Wildcards are accepted only in the last segment, so "*\\x.dll" is refused for its folder part
// and "help\\" for having no name at all. The rest of the pattern has to stay inside the base just
// as a plain path does. "..*" is refused even though it has no separator.
TEST(ConfinePattern, ConfinesTheFolderPartAndKeepsTheNamePattern) {
    const struct {
        const char* pattern;
        const char* folder; // nullptr: refused
        const char* name;
    } cases[] = {
        {"*.tsy", "C:\\Prog", "*.tsy"},
        {"Data*", "C:\\Prog", "Data*"},
        {"*", "C:\\Prog", "*"},
        {"help\\*.htm", "C:\\Prog\\help", "*.htm"},
        {".\\old?.dll", "C:\\Prog", "old?.dll"},
        {"..\\*", nullptr, nullptr},
        {"..*", nullptr, nullptr},
        {"sub\\..\\..\\*.dll", nullptr, nullptr},
        {"C:\\*.*", nullptr, nullptr},
        {"\\*.*", nullptr, nullptr},
        {"\\\\server\\share\\*", nullptr, nullptr},
        {"C:*", nullptr, nullptr},
        {"*\\x.dll", nullptr, nullptr},
        {"help\\", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The base ends in a backslash here while the expected folders don't, so the table also
        // checks that the trailing separator is dropped.
        const auto confined = ConfinePattern("C:\\Prog\\", c.pattern);
        if (c.folder == nullptr) {
            EXPECT_FALSE(confined) << c.pattern;
            // A refused row has null for both folder and name, so the checks further down must not
            // run: they would build a std::string from a null pointer.
            continue;
        }
        // ASSERT ends the test here when nothing was returned, because the next lines dereference
        // the optional.
        ASSERT_TRUE(confined) << c.pattern;
        EXPECT_EQ(confined->folder, c.folder) << c.pattern;
        EXPECT_EQ(confined->name, c.name) << c.pattern;
        // The full pattern is the resolved folder, one backslash and the name pattern.
        // ".\\old?.dll" therefore gives C:\\Prog\\old?.dll, with the dot segment gone.
        EXPECT_EQ(confined->pattern, std::string(c.folder) + "\\" + c.name) << c.pattern;
    }
}

// Case is ignored, and a final ".*" also accepts names without a dot, as "README" and "abc" show.
// "?" takes exactly one character, so "old?.dll" rejects "old.dll". For "*a*b" against "xaxxbyb"
// the second star can't stop at the first b; it has to stretch on to the b that ends the name.
TEST(MatchesWildcard, MatchesLongNamesOnly) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.tsy", "Sample Macros.tsy", true},
        {"*.TSY", "old.tsy", true},
        {"*.tsy", "old.tsybak", false}, // its short name OLD~1.TSY would have matched
        {"*.tsy", "tsy", false},
        {"Data*", "data", true},
        {"Data*", "Database.mdb", true},
        {"Data*", "MyData", false},
        {"old?.dll", "old1.dll", true},
        {"old?.dll", "old.dll", false},
        {"old?.dll", "old\xC3\xA9.dll", true}, // one character of two bytes
        {"*.*", "README", true},
        {"a*.*", "abc", true},
        {"*.*", "x.y.z", true},
        {"*a*b", "xaxxbyb", true},
        {"*a*b", "xaxxbyc", false},
        {"*", "", true},
        {"?", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
    }
}

// Blanks around the folder and a trailing backslash are removed and slashes are turned, but the
// case of the drive letter stays. Unlike ConfinedPath, this check refuses dot segments and doubled
// separators instead of resolving them. A drive or share root is refused as well:
// \\\\server\\share needs one more folder below it.
TEST(CheckedTargetFolder, AcceptsFoldersBelowADriveOrShareOnly) {
    const struct {
        const char* folder;
        std::optional<std::string> expected;
    } cases[] = {
        {"C:\\Program Files\\Tessaly", "C:\\Program Files\\Tessaly"},
        {"  c:/Program Files/Tessaly\\  ", "c:\\Program Files\\Tessaly"},
        {"\\\\server\\share\\Tessaly", "\\\\server\\share\\Tessaly"},
        {"", kRefused},
        {"C:\\", kRefused},
        {"C:", kRefused},
        {"C:Tessaly", kRefused},
        {"Tessaly", kRefused},
        {"\\Tessaly", kRefused},
        {"\\\\server\\share", kRefused},
        {"\\\\server\\share\\", kRefused},
        {"\\\\?\\C:\\Tessaly", kRefused},
        {"\\\\.\\C:\\Tessaly", kRefused},
        {"C:\\Prog\\..\\Windows", kRefused},
        {"C:\\Prog\\.\\x", kRefused},
        {"C:\\Prog\\\\x", kRefused},
        {"C:\\Pro|g", kRefused},
        {"C:\\Prog\\x:y", kRefused},
        {"C:\\Prog*", kRefused},
        {"C:\\NUL\\x", kRefused},
        {"1:\\Prog", kRefused},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckedTargetFolder(c.folder), c.expected) << c.folder;
    }
}

// Device names are recognised in any case and with an extension, but only as the whole part before
// the dot: "Aux.txt" fails while "Console" passes, although it begins with "con".
TEST(IsPlainName, TakesOneNameWithoutSeparators) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Tessaly", true}, {"Tessaly Help", true}, {"a.b", true},     {"", false},
        {"   ", false},    {".", false},           {"..", false},     {"a\\b", false},
        {"a/b", false},    {"C:x", false},         {"a*", false},     {"a\"b", false},
        {"con", false},    {"Aux.txt", false},     {"Console", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;
    }
}

// Only the last path segment counts, compared without regard to case, so a folder called setup
// doesn't turn cvuninst.exe into an installer. The name has to begin with the word, which rules
// out "mysetup.exe".
TEST(IsInstallerProgramName, AnyNameStartingWithSetupInstalls) {
    const struct {
        const char* path;
        bool installer;
    } cases[] = {
        {"C:\\dist\\setup.exe", true},
        {"SETUP.EXE", true},
        {"C:\\Users\\me\\Downloads\\setup (1).exe", true},
        {"Setup-Tessaly.exe", true},
        {"C:\\Windows\\cvuninst.exe", false},
        {"C:\\setup\\cvuninst.exe", false},
        {"mysetup.exe", false},
        {"set.exe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInstallerProgramName(c.path), c.installer) << c.path;
    }
}

} // namespace
} // namespace tessaly
