// The ".tsy" file type written below a test key and read back from the registry, and shell links
// written into a folder of the test's own and read back through the shell's link object.
#include "../support/registry_values.h"
#include "mainwnd/ShellIntegrationWin32.h"
#include "shell_link_support.h"
#include "system/HandlesWin32.h"
#include "system/InstanceWin32.h"
#include "system/ProgramPathsWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objidl.h>
#include <shobjidl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessaly {
namespace {

// Works on a real registry subtree below HKEY_CURRENT_USER, handed to RegisterMacroFileType as the
// root for its keys, so the user's own file types are not touched. The subtree is emptied on both
// sides of a test.
class ShellFileType : public ::testing::Test {
  protected:
    // The result is ignored because the tree is normally absent here; only leftovers of an
    // interrupted run make this delete do any work.
    void SetUp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, classes); }
    void TearDown() override {
        // Success requires that the tree exists, so a test on this fixture must have registered
        // something by its end.
        EXPECT_EQ(::RegDeleteTreeA(HKEY_CURRENT_USER, classes), ERROR_SUCCESS);
    }

    // The text of a REG_SZ value below the test key; none when missing or of another type.
    static std::optional<std::string> Value(const std::string& keyPath, const char* name) {
        return test::ReadTextValue(std::string(classes) + "\\" + keyPath, name);
    }

    static constexpr char classes[] = "Software\\Ondrevo\\TessalyTest\\Classes";
};

TEST_F(ShellFileType, EveryValueIsWrittenWithTheQuotedProgramPath) {
    const std::string program = "C:\\Program Files\\Tessaly\\tessaly.exe";
    EXPECT_TRUE(RegisterMacroFileType(program, classes));

    // An empty value name addresses the default value of the key.
    EXPECT_EQ(Value(".tsy", ""), "Tessaly.Data");
    // The value has to exist with empty text: a missing one reads as an empty optional, which does
    // not equal "".
    EXPECT_EQ(Value(".tsy\\ShellNew", "NullFile"), "");
    EXPECT_EQ(Value("Tessaly.Data\\DefaultIcon", ""), program + ",0");
    EXPECT_EQ(Value("Tessaly.Data\\shell\\open\\command", ""),
              "\"C:\\Program Files\\Tessaly\\tessaly.exe\" \"%1\"");
}

TEST_F(ShellFileType, FollowsTheProgramWhenItMovesAndRepairsForeignValues) {
    ASSERT_TRUE(RegisterMacroFileType("C:\\Old\\tessaly.exe", classes));
    // A start that finds its own registration changes nothing.
    EXPECT_FALSE(RegisterMacroFileType("C:\\Old\\tessaly.exe", classes));

    EXPECT_TRUE(RegisterMacroFileType("D:\\New\\tessaly.exe", classes));
    EXPECT_EQ(Value("Tessaly.Data\\DefaultIcon", ""), "D:\\New\\tessaly.exe,0");
    // This path has no spaces and is stored without quotes, unlike the one under "Program Files"
    // above; only "%1" is always quoted.
    EXPECT_EQ(Value("Tessaly.Data\\shell\\open\\command", ""), "D:\\New\\tessaly.exe \"%1\"");

    // Another program took the extension over.
    HKEY opened = nullptr;
    const std::string extensionKey = std::string(classes) + "\\.tsy";
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, extensionKey.c_str(), 0, KEY_SET_VALUE, &opened),
              ERROR_SUCCESS);
    const UniqueRegistryKey key(opened);
    const char foreign[] = "Other.Document";
    // The size counts the terminating null that REG_SZ data carries: 14 characters and the null
    // make 15 bytes.
    ASSERT_EQ(::RegSetValueExA(key.get(), "", 0, REG_SZ, reinterpret_cast<const BYTE*>(foreign),
                               sizeof foreign),
              ERROR_SUCCESS);
    // Only the default value of ".tsy" differs now, and that one difference is enough for a
    // rewrite and a true result.
    EXPECT_TRUE(RegisterMacroFileType("D:\\New\\tessaly.exe", classes));
    EXPECT_EQ(Value(".tsy", ""), "Tessaly.Data");
}

// COM for the test's thread, as the program starts it.
class ComApartment : public ::testing::Test {
  protected:
    // S_FALSE, meaning COM was already started on this thread, also counts as success and needs
    // its own CoUninitialize.
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override { ::CoUninitialize(); }
};

// Directory order is unspecified, so comparing the result with a fixed list is reliable only for
// folders of at most one entry, as in the tests below.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// This name hides the shell's own ShellLink class inside the namespace. ReadLink is not affected,
// because its header is included above and has already resolved the name to the shell's class.
class ShellLink : public ComApartment {
  protected:
    void SetUp() override {
        ComApartment::SetUp();
        char temp[MAX_PATH + 1] = {};
        ASSERT_NE(::GetTempPathA(MAX_PATH, temp), 0u);
        folder = std::filesystem::path(temp) / "tessaly shell links";
        // create_directory returns false for a folder that already exists, so a leftover one would
        // fail the assertion below.
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        ComApartment::TearDown();
    }

    // The target is the running test program, a file that really exists, and the macro path
    // contains a space so that quoting shows in the arguments.
    ShellLinkProperties Shortcut(const std::string& description, const std::string& trigger) const {
        return MacroShortcut(folder.string(), ProgramPath(),
                             {description, trigger, "C:\\My Macros\\Work.tsy"});
    }

    std::filesystem::path folder;
};

TEST_F(ShellLink, SavedLinkReadsBackAsTheRunModeStartOfTheMacro) {
    const ShellLinkProperties link = Shortcut("Notes", "Ctrl + N");
    const ShellLinkOutcome outcome = SaveShellLink(link);
    EXPECT_EQ(outcome.createError, "");
    EXPECT_EQ(outcome.failures, std::vector<std::string>{});
    EXPECT_TRUE(outcome.saved);

    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Notes(Ctrl + N).lnk"});
    // Reading goes through a new link object, so the checks see what reached the disk and not what
    // the saving object held.
    const auto read = ReadLink(folder / "Notes(Ctrl + N).lnk");
    ASSERT_TRUE(read.has_value());
    // Windows paths ignore case, and the shell may return the target in another case than
    // ProgramPath does.
    EXPECT_TRUE(_stricmp(read->target.c_str(), ProgramPath().c_str()) == 0)
        << read->target << " is not " << ProgramPath();
    EXPECT_EQ(read->arguments, " -r\"Ctrl + N\" \"C:\\My Macros\\Work.tsy\"");
    EXPECT_EQ(read->description, "Notes");
}

// Description and trigger both end up in the file name, so a character Windows forbids there
// spoils it: "Calc" with "Ctrl + /" gives "Calc(Ctrl + /).lnk", where the slash reads as a folder
// separator.
TEST_F(ShellLink, ANameAFileCannotHoldFailsOnlyTheSave) {
    const struct {
        const char* description;
        const char* trigger;
    } cases[] = {
        {"Login", "Sign in: Mail"},
        {"Calc", "Ctrl + /"},
        {"Calc", "Ctrl + \\"},
        {"Multiply", "Num *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        const ShellLinkOutcome outcome = SaveShellLink(Shortcut(c.description, c.trigger));
        EXPECT_EQ(outcome.createError, "");
        EXPECT_EQ(outcome.failures, std::vector<std::string>{"Save failed!"});
        EXPECT_FALSE(outcome.saved);
    }
    // A failed save must leave nothing behind, not even a file cut off at the forbidden character,
    // such as "Login(Sign in" for the name with the colon.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
}

// The parent folder exists but "gone" does not; saving is expected to report this and not to
// create the folder.
TEST_F(ShellLink, AMissingFolderFailsTheSave) {
    const ShellLinkOutcome outcome = SaveShellLink(MacroShortcut(
        (folder / "gone").string(), ProgramPath(), {"Notes", "Ctrl + N", "C:\\m.tsy"}));
    EXPECT_EQ(outcome.failures, std::vector<std::string>{"Save failed!"});
    EXPECT_FALSE(outcome.saved);
}

TEST(ShellLinkCreation, WithoutComNothingButTheCreationFailsWithTheSystemsText) {
    ShellLinkOutcome outcome;
    // A thread of its own, which never starts COM.
    std::thread([&] {
        // COM is started per thread, so the apartment the fixture opens on the main thread does
        // not help here. The join that follows makes the captured outcome complete before it is
        // read.
        outcome = SaveShellLink(MacroShortcut("C:\\", "C:\\t.exe", {"Notes", "F2", "C:\\m.tsy"}));
    }).join();
    EXPECT_EQ(outcome.createError, LinkCreationErrorText(CO_E_NOTINITIALIZED));
    EXPECT_NE(outcome.createError, "");
    // Creation errors and later step failures are reported apart: without a link object no step
    // runs that could add an entry.
    EXPECT_EQ(outcome.failures, std::vector<std::string>{});
    EXPECT_FALSE(outcome.saved);
}

TEST(ShellLinkCreation, ErrorTexts) {
    EXPECT_EQ(LinkCreationErrorText(CLASS_E_NOAGGREGATION),
              "This class cannot be created as part of an aggregate.");
    EXPECT_EQ(LinkCreationErrorText(REGDB_E_CLASSNOTREG),
              "A specified class is not registered in the registration database. Also can "
              "indicate that the type of server you requested in the CLSCTX enumeration is not "
              "registered or the values for the server types in the registry are corrupt.");
    // Any other result: the system's own sentence, without the line break it ends with.
    const std::string outOfMemory = LinkCreationErrorText(E_OUTOFMEMORY);
    EXPECT_NE(outOfMemory, "");
    EXPECT_NE(outOfMemory.back(), '\n');
    EXPECT_FALSE(outOfMemory.starts_with("Error 0x")) << outOfMemory;
}

TEST(ShellDesktop, FolderExists) {
    const std::string desktop = DesktopFolder();
    const DWORD attributes = ::GetFileAttributesA(desktop.c_str());
    // This has to stop the test: INVALID_FILE_ATTRIBUTES has every bit set, so the directory check
    // below would pass for a missing folder.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << desktop;
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << desktop;
}

} // namespace
} // namespace tessaly
