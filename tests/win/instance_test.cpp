// The single-instance semaphores, the hand-off file between two starts and the auto-start value,
// against the real system objects. Named semaphores belong to the session, so a second instance
// is played by the same process; the registry work happens below a test key of its own.
#include "system/CommandLine.h"
#include "system/HandOff.h"
#include "system/InstanceWin32.h"
#include "system/ProgramPathsWin32.h"
#include "system/SettingsRegistryWin32.h"

#include "../support/macro_rows.h"
#include "../support/registry_values.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Plays the running program and a later start in one process: a RunningInstance claims the named
// semaphores, HandOffFile announces a file name to it and TakeHandOff collects that name. The
// semaphores and the hand-off file are shared with anything else in the session, so the fixture
// deletes the file before and after a test, and the tests that look for an instance first require
// that none is running. The auto-start tests write real registry values below a key of their own
// and delete that tree afterwards.
bool HandOffFileExists() {
    return ::GetFileAttributesA(HandOffFilePath().c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Raises the refresh semaphore as a later start would, without writing a hand-off file.
void AnnounceOnly() {
    // Opening does not create: the handle is null unless some instance already holds the
    // semaphore, so a test must have claimed it before.
    const UniqueHandle refresh(
        ::OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, kRefreshSemaphoreName));
    // A failed assertion here leaves this helper but not the calling test, which goes on with its
    // own checks.
    ASSERT_NE(refresh, nullptr);
    ASSERT_TRUE(::ReleaseSemaphore(refresh.get(), 1, nullptr));
}

TEST(SingleInstance, TheClaimIsSeenByOthersWhileItLasts) {
    ASSERT_FALSE(RunningInstance::OpenExisting());
    {
        // The inner block ends the claim: a named semaphore vanishes with its last handle, and the
        // check after the block needs it gone.
        RunningInstance first;
        ASSERT_TRUE(first.Claim());
        EXPECT_TRUE(RunningInstance::OpenExisting());
        // Nobody announced anything yet.
        EXPECT_EQ(first.TakeHandOff(), std::nullopt);
    }
    EXPECT_FALSE(RunningInstance::OpenExisting());
}

class HandOff : public ::testing::Test {
  protected:
    void SetUp() override {
        ::DeleteFileA(HandOffFilePath().c_str());
        // A failure here keeps the test body from running, so the tests can rely on the claim
        // being held.
        ASSERT_TRUE(running.Claim());
    }
    void TearDown() override { ::DeleteFileA(HandOffFilePath().c_str()); }

    RunningInstance running;
};

TEST_F(HandOff, TheFileNameReachesTheRunningInstanceOnce) {
    // The last name has another extension on purpose: the hand-off passes on what it is given, and
    // IsMacroFileName judges it separately.
    const std::vector<std::string> names = {
        "C:\\users\\me\\Documents\\Work Macros.tsy",
        "D:\\m.TSY",
        "notes.txt",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(HandOffFile(name));
        EXPECT_TRUE(HandOffFileExists());
        EXPECT_EQ(running.TakeHandOff(), name);
        EXPECT_FALSE(HandOffFileExists());
        // A second take proves that both the announcement and the file were used up, so the next
        // name starts clean with the same instance.
        EXPECT_EQ(running.TakeHandOff(), std::nullopt);
    }
}

// The file holds the name as UTF-16: a name the ANSI code page lacks stands in it whole, for any
// reader, and reaches the running instance so.
TEST_F(HandOff, ANameTheCodePageLacksTravelsWhole) {
    const std::string name = test::Utf8(u8"C:\\Users\\me\\日本\\マクロ é.tsy");
    ASSERT_TRUE(HandOffFile(name));
    // The file is read directly and before TakeHandOff, which removes it.
    wchar_t stored[MAX_PATH] = {};
    ::GetPrivateProfileStringW(L"Tessaly", L"FileName", L"", stored, MAX_PATH,
                               std::filesystem::path(HandOffFilePath()).c_str());
    EXPECT_EQ(std::wstring(stored), L"C:\\Users\\me\\日本\\マクロ é.tsy");
    EXPECT_EQ(running.TakeHandOff(), name);
    EXPECT_FALSE(HandOffFileExists());
}

TEST_F(HandOff, TwoHandOffsBetweenPollsAreTakenAsOneWithTheLastName) {
    ASSERT_TRUE(HandOffFile("C:\\first.tsy"));
    ASSERT_TRUE(HandOffFile("C:\\second.tsy"));
    EXPECT_EQ(running.TakeHandOff(), "C:\\second.tsy");
    EXPECT_FALSE(HandOffFileExists());
    // Had the first announcement been left over, this would give an empty name, as the next test
    // shows, and not nullopt.
    EXPECT_EQ(running.TakeHandOff(), std::nullopt);
}

TEST_F(HandOff, AnAnnouncementWithoutAFileGivesAnEmptyName) {
    AnnounceOnly();
    const auto taken = running.TakeHandOff();
    // Three outcomes are told apart: nullopt for no announcement, an empty string for one without
    // a name, and otherwise the name.
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(*taken, "");
    EXPECT_FALSE(IsMacroFileName(*taken));
}

TEST(HandOffWithoutInstance, FailsAndLeavesNoFile) {
    // Uses no fixture, because the fixture would claim the semaphores and the hand-off would then
    // succeed.
    ASSERT_FALSE(RunningInstance::OpenExisting());
    ::DeleteFileA(HandOffFilePath().c_str());
    EXPECT_FALSE(HandOffFile("C:\\lost.tsy"));
    EXPECT_FALSE(HandOffFileExists());
}

TEST(HandOffFileName, IsTheIniFileInTheTemporaryFolder) {
    char folder[MAX_PATH + 1] = {};
    ASSERT_NE(::GetTempPathA(MAX_PATH, folder), 0u);
    // GetTempPathA ends its result with a backslash, so the file name is appended directly.
    EXPECT_EQ(HandOffFilePath(), std::string(folder) + "~vdktemp.ini");
}

TEST(MacroFileName, OnlyTheTsyExtensionInAnyCase) {
    struct Case {
        const char* name;
        bool opened;
    };
    // The last extension of the last path part decides: "backup.tsy.bak" ends in bak,
    // "folder.tsy\readme" has its dot in a folder, and plain "tsy" has no dot at all.
    const Case cases[] = {
        {"C:\\macros\\Sample Macros.tsy", true},
        {"C:\\macros\\WORK.TSY", true},
        {"mixed.TsY", true},
        {"C:/forward/slashes.tsy", true},
        {"", false},
        {"Untitled", false},
        {"C:\\macros\\notes.txt", false},
        {"C:\\macros\\backup.tsy.bak", false},
        {"C:\\macros\\tsy", false},
        {"C:\\macros\\old.ts", false},
        {"C:\\macros\\old.tsyx", false},
        {"C:\\folder.tsy\\readme", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMacroFileName(c.name), c.opened);
    }
}

TEST(AutoStartCommand, QuotesAPathWithASpace) {
    struct Case {
        const char* path;
        const char* command;
    };
    // Without quotes Windows could take "C:\Program" for the program and the rest for arguments.
    // The switch stays outside the quotes so that it remains an argument.
    const Case cases[] = {
        {"C:\\Tessaly\\tessaly.exe", "C:\\Tessaly\\tessaly.exe /m"},
        {"C:\\Program Files\\Tessaly\\tessaly.exe",
         "\"C:\\Program Files\\Tessaly\\tessaly.exe\" /m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AutoStartCommand(c.path), c.command);
    }
}

class AutoStart : public ::testing::Test {
  protected:
    // The result is ignored, since the tree is normally absent; it exists only when an earlier run
    // was cut short.
    void SetUp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, testRoot); }
    void TearDown() override {
        // This fails when there is nothing to delete, so every test must leave at least a key
        // below testRoot, even one that removes its value again.
        EXPECT_EQ(::RegDeleteTreeA(HKEY_CURRENT_USER, testRoot), ERROR_SUCCESS);
    }

    std::optional<std::string> RawValue() const {
        return test::ReadTextValue(keyPath, kAutoStartValueName);
    }

    void WriteRaw(const std::string& text) const {
        HKEY opened = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0,
                                    KEY_SET_VALUE, nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        const UniqueRegistryKey key(opened);
        // The size counts the closing zero, as REG_SZ data should, so an empty text is stored as
        // one byte.
        ASSERT_EQ(::RegSetValueExA(key.get(), kAutoStartValueName, 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
    }

    static constexpr char testRoot[] = "Software\\Ondrevo\\TessalyTest\\AutoStart";
    const std::string keyPath = std::string(testRoot) + "\\Run";
};

TEST_F(AutoStart, OnWritesTheFullProgramPathAndOffDeletesIt) {
    EXPECT_FALSE(IsAutoStartSet(keyPath));
    ASSERT_TRUE(SetAutoStart(true, keyPath));
    EXPECT_TRUE(IsAutoStartSet(keyPath));

    const auto data = RawValue();
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, AutoStartCommand(ProgramPath()));
    EXPECT_TRUE(data->ends_with(" /m"));
    // A full path: drive, colon, backslash, and the test program's own file.
    EXPECT_NE(data->find(":\\"), std::string::npos);
    EXPECT_NE(data->find("tessaly_win_tests.exe"), std::string::npos);

    ASSERT_TRUE(SetAutoStart(false, keyPath));
    EXPECT_FALSE(IsAutoStartSet(keyPath));
    // Reads the registry itself, because IsAutoStartSet also answers false for a value that is
    // present but empty.
    EXPECT_EQ(RawValue(), std::nullopt);
    // Already off.
    EXPECT_TRUE(SetAutoStart(false, keyPath));
}

TEST_F(AutoStart, RunAfterRestartPlaysTheMacroWithTheFullProgramPath) {
    // Lies below testRoot, so TearDown removes it along with the rest.
    const std::string runOnce = std::string(testRoot) + "\\RunOnce";
    const std::string arguments = R"(-r"Ctrl + F5" "C:\Macros\mail.tsy")";
    ASSERT_TRUE(SetRunAfterRestart(arguments, runOnce));
    EXPECT_EQ(test::ReadTextValue(runOnce, "Tessaly"),
              QuotedProgramPath(ProgramPath()) + " " + arguments);
}

TEST_F(AutoStart, AnEmptyValueIsNotSet) {
    WriteRaw("");
    EXPECT_FALSE(IsAutoStartSet(keyPath));
    // Any text that is not empty counts as set; it need not name this program.
    WriteRaw("x /m");
    EXPECT_TRUE(IsAutoStartSet(keyPath));
}

} // namespace
} // namespace tessaly
