// setup's platform layer on the real file system, process table, shell and registry: the copy that
// never leaves a half-written file, the tree deletion that never follows a link out of the tree,
// the running-program question, shortcuts, and the registry entries of an installation.
#include "setup/ComWin32.h"
#include "setup/FilesWin32.h"
#include "setup/InstallFilesWin32.h"
#include "setup/ProcessesWin32.h"
#include "setup/RegistryWin32.h"
#include "setup/ShellWin32.h"
#include "system/HandlesWin32.h"
#include "system/WideTextWin32.h"

#include "../support/bounded_waits.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <winioctl.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly::setup {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    return Utf8FromWide(path.wstring());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::wstring> NamesIn(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool IsReadOnly(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool Exists(const fs::path& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The Unix name of a Windows path under Wine; empty elsewhere.
std::wstring UnixName(const fs::path& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = convert ? convert(path.c_str()) : nullptr;
    if (name == nullptr) {
        return {};
    }
    const std::wstring wide = WideFromUtf8(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return wide;
}

// Starts a Unix program under Wine, which starts one as it starts a Windows program.
bool RunUnix(const wchar_t* program, std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const std::wstring file = std::wstring(L"Z:") + program;
    if (!::CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started)) {
        return false;
    }
    // Wine's handle of a Unix program says nothing about its work: callers wait for its effect.
    ::CloseHandle(started.hProcess);
    ::CloseHandle(started.hThread);
    return true;
}

// A folder of the test's own below the temporary folder, removed afterwards.
class SetupFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(apartment.Entered());
        wchar_t temp[MAX_PATH + 1] = {};
        ASSERT_NE(::GetTempPathW(MAX_PATH, temp), 0u);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(temp) / (L"tessaly setup " + WideFromUtf8(test->name()));
        Clear();
        ASSERT_TRUE(fs::create_directories(root));
    }
    void TearDown() override { Clear(); }

    // Setup's own deletion, which also takes the links some tests make away without following
    // them.
    void Clear() {
        DeleteTree(Utf8(root));
        // Links that the system cannot remove as links, made by the Unix ln under Wine.
        const std::wstring unixRoot = UnixName(root);
        if (Exists(root) && !unixRoot.empty()) {
            RunUnix(L"/bin/rm", L"rm -rf \"" + unixRoot + L"\"");
            test::WaitUntil([&] { return !Exists(root); });
        }
    }

    ComApartment apartment;
    fs::path root;
};

// ---- Files ------------------------------------------------------------------------------------

using CopyFileReplacingTest = SetupFolder;

TEST_F(CopyFileReplacingTest, ReplacesAReadOnlyDestinationWholeAndLeavesNothingElse) {
    const fs::path source = root / L"new tessaly.exe";
    const fs::path destination = root / L"Prodükt" / L"tessaly.exe";
    fs::create_directory(destination.parent_path());
    WriteFile(source, std::string(300000, 'n') + "end of the new file");
    WriteFile(destination, "the old file");
    ::SetFileAttributesW(destination.c_str(), FILE_ATTRIBUTE_READONLY);

    const FileOutcome outcome = CopyFileReplacing(Utf8(source), Utf8(destination));

    EXPECT_TRUE(outcome.Ok()) << outcome.message;
    EXPECT_EQ(ReadFile(destination), ReadFile(source));
    EXPECT_EQ(NamesIn(destination.parent_path()), std::vector<std::wstring>{L"tessaly.exe"});
}

// Whatever fails, the previous file stays byte for byte, read-only as it was, and the temporary
// copy is gone: a missing source, a destination folder that does not exist, a destination that a
// running program holds open without sharing.
TEST_F(CopyFileReplacingTest, AFailureLeavesThePreviousFileAndNoTemporaryCopy) {
    const fs::path source = root / L"source.dll";
    const fs::path folder = root / L"target";
    const fs::path destination = folder / L"hook.dll";
    WriteFile(source, "the new library");
    fs::create_directory(folder);
    const std::string previous = "the previous library\r\n\x01\x02";
    WriteFile(destination, previous);
    ::SetFileAttributesW(destination.c_str(), FILE_ATTRIBUTE_READONLY);

    FileOutcome outcome = CopyFileReplacing(Utf8(root / L"missing.dll"), Utf8(destination));
    EXPECT_EQ(outcome.error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(outcome.message.empty());
    EXPECT_EQ(ReadFile(destination), previous);
    EXPECT_TRUE(IsReadOnly(destination));
    EXPECT_EQ(NamesIn(folder), std::vector<std::wstring>{L"hook.dll"});

    outcome = CopyFileReplacing(Utf8(source), Utf8(root / L"no folder" / L"hook.dll"));
    EXPECT_FALSE(outcome.Ok());
    EXPECT_FALSE(fs::exists(root / L"no folder"));

    ::SetFileAttributesW(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
    {
        const UniqueHandle inUse = FileHandle(::CreateFileW(destination.c_str(), GENERIC_READ, 0,
                                                            nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(inUse);
        outcome = CopyFileReplacing(Utf8(source), Utf8(destination));
        EXPECT_FALSE(outcome.Ok());
        EXPECT_EQ(NamesIn(folder), std::vector<std::wstring>{L"hook.dll"});
    }
    EXPECT_EQ(ReadFile(destination), previous);
}

// The product's files over an older version: old.dll, each name with "old " and its name.
class InstallFilesTest : public SetupFolder {
  protected:
    void SetUp() override {
        SetupFolder::SetUp();
        fs::create_directories(root / L"setup");
        fs::create_directories(root / L"target");
        for (const char* name : {"a.dll", "b.dll", "c.dll"}) {
            WriteFile(root / L"setup" / name, std::string("new ") + name);
            WriteFile(root / L"target" / name, std::string("old ") + name);
            plan.copies.push_back(CopyStep{name, name, true, Utf8(root / L"setup" / name),
                                           Utf8(root / L"target" / name), 0});
        }
    }

    std::vector<std::string> Contents() const {
        std::vector<std::string> contents;
        for (const char* name : {"a.dll", "b.dll", "c.dll"}) {
            contents.push_back(ReadFile(root / L"target" / name));
        }
        return contents;
    }

    InstallPlan plan;
};

class ScriptedObserver : public InstallFilesObserver {
  public:
    explicit ScriptedObserver(std::function<CopyFailureAnswer(const CopyStep&)> answer)
        : answer_(std::move(answer)) {}
    void Copying(const CopyStep& copy) override { shown.push_back(copy.name); }
    void Copied(const CopyStep&) override {}
    CopyFailureAnswer CopyFailed(const CopyStep& copy, const FileOutcome& outcome) override {
        asked.push_back(copy.name + ": " + std::to_string(outcome.error));
        return answer_(copy);
    }
    std::vector<std::string> shown;
    std::vector<std::string> asked;

  private:
    std::function<CopyFailureAnswer(const CopyStep&)> answer_;
};

// A source that cannot be read: Abort keeps every previous file, the ones copied before too;
// Skip keeps only that one. No temporary copy stays either way.
TEST_F(InstallFilesTest, AFailedCopyAbortedLeavesTheWholePreviousVersion) {
    fs::remove(root / L"setup" / L"b.dll");
    struct Case {
        CopyFailureAnswer answer;
        bool done;
        std::vector<std::string> contents;
    };
    for (const Case& c :
         {Case{CopyFailureAnswer::Abort, false, {"old a.dll", "old b.dll", "old c.dll"}},
          Case{CopyFailureAnswer::Skip, true, {"new a.dll", "old b.dll", "new c.dll"}}}) {
        for (const char* name : {"a.dll", "c.dll"}) {
            WriteFile(root / L"target" / name, std::string("old ") + name);
        }
        ScriptedObserver observer([&](const CopyStep&) { return c.answer; });
        EXPECT_EQ(InstallFiles(plan, observer), c.done);
        EXPECT_EQ(observer.asked, std::vector<std::string>{"b.dll: 2"});
        EXPECT_EQ(Contents(), c.contents);
        EXPECT_EQ(NamesIn(root / L"target"),
                  (std::vector<std::wstring>{L"a.dll", L"b.dll", L"c.dll"}));
    }
}

// A destination that a running program holds is asked about once every file is copied, and
// replaced when the user retries after closing the program.
TEST_F(InstallFilesTest, ADestinationInUseIsAskedAboutAndReplacedOnRetry) {
    UniqueHandle inUse =
        FileHandle(::CreateFileW((root / L"target" / L"b.dll").c_str(), GENERIC_READ, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(inUse);
    ScriptedObserver observer([&](const CopyStep&) {
        inUse.reset();
        return CopyFailureAnswer::Retry;
    });

    EXPECT_TRUE(InstallFiles(plan, observer));
    EXPECT_EQ(observer.shown, (std::vector<std::string>{"a.dll", "b.dll", "c.dll"}));
    ASSERT_EQ(observer.asked.size(), 1u);
    EXPECT_TRUE(observer.asked[0].starts_with("b.dll: ")) << observer.asked[0];
    EXPECT_EQ(Contents(), (std::vector<std::string>{"new a.dll", "new b.dll", "new c.dll"}));
    EXPECT_EQ(NamesIn(root / L"target"), (std::vector<std::wstring>{L"a.dll", L"b.dll", L"c.dll"}));
}

using MakeFolderChainTest = SetupFolder;

TEST_F(MakeFolderChainTest, CreatesTheMissingFoldersAboveAFile) {
    const fs::path file = root / L"Product" / L"help" / L"pages" / L"index.html";
    EXPECT_TRUE(MakeFolderChain(Utf8(file)));
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_FALSE(fs::exists(file));
    // Existing folders are fine; so is a name without a folder, which needs none.
    EXPECT_TRUE(MakeFolderChain(Utf8(file)));
    EXPECT_TRUE(MakeFolderChain("index.html"));
    // No folder to create in: a relative or a drive-less two-character folder.
    EXPECT_FALSE(MakeFolderChain("ab\\index.html"));
    EXPECT_FALSE(MakeFolderChain("\\\\index.html"));
}

using FindMatchesTest = SetupFolder;

TEST_F(FindMatchesTest, ListsTheMatchingFilesButNotFolders) {
    for (const wchar_t* name : {L"old.tsy", L"Other.TSY", L"keep.txt"}) {
        WriteFile(root / name, "x");
    }
    fs::create_directory(root / L"folder.tsy");

    std::vector<std::string> names = FindMatches(Utf8(root / L"*.tsy"));
    std::sort(names.begin(), names.end());

    EXPECT_EQ(names, (std::vector<std::string>{"Other.TSY", "old.tsy"}));
    EXPECT_TRUE(FindMatches(Utf8(root / L"*.none")).empty());
}

// ---- DeleteTree ---------------------------------------------------------------------------

using DeleteTreeTest = SetupFolder;

// A junction: a directory whose reparse data sends every path through it to `target`.
bool MakeJunction(const fs::path& junction, const fs::path& target) {
    if (!::CreateDirectoryW(junction.c_str(), nullptr)) {
        return false;
    }
    UniqueHandle handle = FileHandle(
        ::CreateFileW(junction.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) {
        ::RemoveDirectoryW(junction.c_str());
        return false;
    }
    const std::wstring substitute = L"\\??\\" + target.wstring();
    const std::wstring print = target.wstring();
    const size_t substituteBytes = substitute.size() * sizeof(wchar_t);
    const size_t printBytes = print.size() * sizeof(wchar_t);
    // The mount point's reparse data: tag, lengths, then both names each with its zero.
    std::vector<BYTE> data(8 + 8 + substituteBytes + 2 + printBytes + 2);
    const auto put16 = [&](size_t at, size_t value) {
        data[at] = static_cast<BYTE>(value & 0xff);
        data[at + 1] = static_cast<BYTE>(value >> 8);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::copy_n(reinterpret_cast<const BYTE*>(&tag), 4, data.begin());
    put16(4, data.size() - 8);
    put16(8, 0);
    put16(10, substituteBytes);
    put16(12, substituteBytes + 2);
    put16(14, printBytes);
    std::copy_n(reinterpret_cast<const BYTE*>(substitute.c_str()), substituteBytes,
                data.begin() + 16);
    std::copy_n(reinterpret_cast<const BYTE*>(print.c_str()), printBytes,
                data.begin() + 16 + substituteBytes + 2);
    DWORD returned = 0;
    const bool made =
        ::DeviceIoControl(handle.get(), FSCTL_SET_REPARSE_POINT, data.data(),
                          static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr);
    handle.reset();
    if (!made) {
        ::RemoveDirectoryW(junction.c_str());
    }
    return made;
}

// A symbolic link made by the system, or else, under Wine (whose CreateSymbolicLinkW reports
// success and makes nothing), by the Unix ln; Wine shows a Unix link to a folder as a reparse
// point and one to a file as a plain file. `bySystem` tells which.
bool MakeSymbolicLink(const fs::path& link, const fs::path& target, bool folder, bool& bySystem) {
    const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                        0x2 /* SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE */;
    bySystem = ::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && Exists(link);
    if (bySystem) {
        return true;
    }
    const std::wstring unixTarget = UnixName(target);
    const std::wstring unixLink = UnixName(link);
    if (unixTarget.empty() || unixLink.empty() ||
        !RunUnix(L"/bin/ln", L"ln -s \"" + unixTarget + L"\" \"" + unixLink + L"\"")) {
        return false;
    }
    return test::WaitUntil([&] { return Exists(link); });
}

// What lies outside the tree: a folder with a file, and a single file.
struct Outside {
    fs::path folder;
    fs::path fileInFolder;
    fs::path file;
};

Outside MakeOutside(const fs::path& root) {
    Outside outside{root / L"outside", root / L"outside" / L"user's work.tsy",
                    root / L"user's file.txt"};
    fs::create_directory(outside.folder);
    WriteFile(outside.fileInFolder, "precious");
    WriteFile(outside.file, "also precious");
    return outside;
}

void ExpectOutsideUntouched(const Outside& outside) {
    EXPECT_EQ(ReadFile(outside.fileInFolder), "precious");
    EXPECT_EQ(ReadFile(outside.file), "also precious");
}

TEST_F(DeleteTreeTest, RemovesNestedFoldersAndReadOnlyFiles) {
    const fs::path tree = root / L"Data";
    fs::create_directories(tree / L"skins" / L"blue");
    WriteFile(tree / L"top.ini", "a");
    WriteFile(tree / L"skins" / L"blue" / L"frame.png", "b");
    ::SetFileAttributesW((tree / L"top.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    ::SetFileAttributesW((tree / L"skins" / L"blue" / L"frame.png").c_str(),
                         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW((tree / L"skins").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteFile(root / L"beside.txt", "c");

    EXPECT_TRUE(DeleteTree(Utf8(tree) + "\\"));

    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(ReadFile(root / L"beside.txt"), "c");
    EXPECT_TRUE(DeleteTree(Utf8(tree))) << "a tree that is gone already is no failure";
}

// Links inside the tree go as links where the system can remove a link as a link; where it
// cannot (Wine's Unix links), they stay. Either way nothing outside the tree is touched, and a tree
// that is itself a link is never emptied.
TEST_F(DeleteTreeTest, NeverFollowsALinkOutOfTheTree) {
    const Outside outside = MakeOutside(root);
    const fs::path tree = root / L"tree";
    fs::create_directories(tree / L"sub");
    WriteFile(tree / L"sub" / L"inside.txt", "x");

    std::string links;
    bool onlySystemLinks = true;
    if (MakeJunction(tree / L"junction", outside.folder)) {
        links += "junction;";
    }
    bool bySystem = false;
    if (MakeSymbolicLink(tree / L"sub" / L"folder link", outside.folder, true, bySystem)) {
        links += bySystem ? "folder link;" : "Unix folder link;";
        onlySystemLinks = onlySystemLinks && bySystem;
    }
    if (MakeSymbolicLink(tree / L"file link.txt", outside.file, false, bySystem)) {
        links += bySystem ? "file link;" : "Unix file link;";
        onlySystemLinks = onlySystemLinks && bySystem;
    }
    if (links.empty()) {
        GTEST_SKIP() << "this system makes neither junctions nor symbolic links";
    }
    RecordProperty("links made", links);
    // Each link leads where it should, so a deletion that follows it would reach the files.
    for (const fs::path& throughLink : {tree / L"junction" / L"user's work.tsy",
                                        tree / L"sub" / L"folder link" / L"user's work.tsy"}) {
        if (Exists(throughLink.parent_path())) {
            ASSERT_EQ(ReadFile(throughLink), "precious") << throughLink;
        }
    }
    if (Exists(tree / L"file link.txt")) {
        ASSERT_EQ(ReadFile(tree / L"file link.txt"), "also precious");
    }

    const bool deleted = DeleteTree(Utf8(tree));

    ExpectOutsideUntouched(outside);
    EXPECT_FALSE(Exists(tree / L"sub" / L"inside.txt"));
    EXPECT_EQ(deleted, !Exists(tree));
    if (onlySystemLinks) {
        EXPECT_TRUE(deleted);
    }

    const fs::path linkedTree = root / L"linked tree";
    if (MakeJunction(linkedTree, outside.folder) ||
        MakeSymbolicLink(linkedTree, outside.folder, true, bySystem)) {
        EXPECT_EQ(DeleteTree(Utf8(linkedTree)), !Exists(linkedTree));
        ExpectOutsideUntouched(outside);
    }
}

// ---- Running programs ---------------------------------------------------------------------

std::wstring OwnProgramPath() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::string InOtherCapitals(std::wstring name) {
    for (auto& c : name) {
        c = std::iswupper(c) ? static_cast<wchar_t>(std::towlower(c))
                             : static_cast<wchar_t>(std::towupper(c));
    }
    return Utf8FromWide(name);
}

TEST(IsProcessRunningTest, MatchesTheWholeFileNameInAnyCapitals) {
    const std::wstring own = fs::path(OwnProgramPath()).filename().wstring();
    const std::string ownName = Utf8FromWide(own);
    const struct {
        std::string asked;
        bool running;
    } cases[] = {
        {ownName, true},
        {InOtherCapitals(own), true},
        {"C:\\Program Files\\Somewhere\\" + InOtherCapitals(own), true},
        {"D:/elsewhere/" + ownName, true},
        {ownName.substr(0, ownName.size() - 1), false},
        {ownName.substr(1), false},
        {ownName + "x", false},
        {"", false},
        {"C:\\folder\\", false},
        {"tessaly-not-running-anywhere.exe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsProcessRunning(c.asked), c.running) << c.asked;
    }
}

using IsProcessRunningStarted = SetupFolder;

// A program the test starts is seen from its start until it ends.
TEST_F(IsProcessRunningStarted, SeesAStartedProgramUntilItEnds) {
    const std::wstring name = L"SetupProbe" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
    const fs::path copy = root / name;
    ASSERT_TRUE(::CopyFileW(OwnProgramPath().c_str(), copy.c_str(), FALSE));
    ASSERT_FALSE(IsProcessRunning(Utf8FromWide(name)));

    std::wstring commandLine = L"\"" + copy.wstring() + L"\" --gtest_list_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // Suspended, it stays in the process table for as long as the test looks.
    ASSERT_TRUE(::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                 CREATE_SUSPENDED, nullptr, nullptr, &startup, &started));
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);

    EXPECT_TRUE(IsProcessRunning(InOtherCapitals(name)));

    ::TerminateProcess(process.get(), 0);
    ASSERT_EQ(::WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(test::WaitUntil([&] { return !IsProcessRunning(Utf8FromWide(name)); }));
}

// ---- Shell --------------------------------------------------------------------------------

using ShortcutTest = SetupFolder;

TEST_F(ShortcutTest, ResolvesBackToItsTarget) {
    const fs::path program = root / L"Prodükt 2" / L"tessaly.exe";
    fs::create_directories(program.parent_path());
    WriteFile(program, "MZ");
    const fs::path shortcut = root / L"Tessaly Help.lnk";

    const ShortcutOutcome outcome = CreateShortcut(Utf8(program), Utf8(shortcut), "Tessaly");

    ASSERT_TRUE(outcome.Ok()) << ShortcutFailureText(outcome);
    EXPECT_TRUE(ShortcutFailureText(outcome).empty());
    const auto target = ResolveShortcutTarget(Utf8(shortcut));
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(::CompareStringOrdinal(WideFromUtf8(*target).c_str(), -1, program.c_str(), -1, TRUE),
              CSTR_EQUAL)
        << *target;
    EXPECT_FALSE(ResolveShortcutTarget(Utf8(program)).has_value()) << "not a shortcut file";
}

TEST_F(ShortcutTest, AShortcutThatCannotBeSavedSaysSo) {
    const ShortcutOutcome outcome =
        CreateShortcut("C:\\Product\\tessaly.exe", Utf8(root / L"no group" / L"Tessaly.lnk"), "");
    EXPECT_EQ(outcome.step, ShortcutOutcome::Step::Save);
    EXPECT_EQ(ShortcutFailureText(outcome), "Save failed when creating shortcut!");
    EXPECT_EQ(ShortcutFailureText({ShortcutOutcome::Step::CreateObject, REGDB_E_CLASSNOTREG})
                  .rfind("A specified class is not registered", 0),
              0u);
}

TEST(ShellFoldersTest, NameFoldersThatExist) {
    const ComApartment apartment;
    const struct {
        const char* what;
        std::string folder;
    } folders[] = {
        {"Programs", ProgramsFolder()}, {"desktop", DesktopFolder()}, {"Windows", WindowsFolder()}};
    for (const auto& folder : folders) {
        EXPECT_TRUE(!folder.folder.empty() && FolderExists(folder.folder))
            << folder.what << ": " << folder.folder;
    }
}

using StartAsUserTest = SetupFolder;

// The program runs in the folder it is given: a batch file that writes into its current folder.
TEST_F(StartAsUserTest, StartsTheProgramInItsFolder) {
    const fs::path folder = root / L"installed";
    fs::create_directory(folder);
    const fs::path program = root / L"start me.cmd";
    WriteFile(program, "@echo started> started.txt\r\n");

    ASSERT_TRUE(StartAsUser(Utf8(program), Utf8(folder)));

    EXPECT_TRUE(test::WaitUntil([&] { return fs::exists(folder / L"started.txt"); }));
    EXPECT_FALSE(StartAsUser(Utf8(root / L"missing.exe"), Utf8(folder)));
}

// ---- Registry -----------------------------------------------------------------------------

class SetupRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { DeleteRegistryTree(HKEY_CURRENT_USER, base); }
    void TearDown() override { DeleteRegistryTree(HKEY_CURRENT_USER, base); }

    static bool KeyExists(const std::string& key) {
        HKEY opened = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, WideFromUtf8(key).c_str(), 0,
                            KEY_READ | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS) {
            return false;
        }
        ::RegCloseKey(opened);
        return true;
    }

    const std::string base = "Software\\Tessaly Tests\\Setup";
};

TEST_F(SetupRegistryTest, StoresReadsAndDeletesEntries) {
    const std::string product = base + "\\Uninstall\\MyProduct";
    const std::string sibling = base + "\\Uninstall\\Other";
    EXPECT_EQ(SetRegistryString(HKEY_CURRENT_USER, product, "DisplayName", "My Prodükt"), "");
    EXPECT_EQ(SetRegistryString(HKEY_CURRENT_USER, product + "\\Deeper", "Kept", "x"), "");
    EXPECT_EQ(SetRegistryString(HKEY_CURRENT_USER, sibling, "DisplayName", "Other"), "");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, product, "DisplayName"), "My Prodükt");

    EXPECT_TRUE(DeleteRegistryValue(HKEY_CURRENT_USER, product, "DisplayName"));
    EXPECT_FALSE(ReadRegistryString(HKEY_CURRENT_USER, product, "DisplayName").has_value());
    EXPECT_FALSE(DeleteRegistryValue(HKEY_CURRENT_USER, product, "DisplayName"));

    EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, product));
    EXPECT_FALSE(KeyExists(product));
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, sibling, "DisplayName"), "Other");
    EXPECT_FALSE(DeleteRegistryTree(HKEY_CURRENT_USER, product));
}

// An empty key would be the whole root: never deleted, whatever it holds.
TEST_F(SetupRegistryTest, NeverDeletesARoot) {
    ASSERT_EQ(SetRegistryString(HKEY_CURRENT_USER, base, "Stays", "x"), "");
    for (const char* key : {"", "\\", "\\\\"}) {
        EXPECT_FALSE(DeleteRegistryTree(HKEY_CURRENT_USER, key)) << '"' << key << '"';
    }
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, base, "Stays"), "x");
    EXPECT_FALSE(DeleteRegistryValue(HKEY_CURRENT_USER, base, ""));
}

// A product title longer than a key name may be cannot become the uninstall key: the system's
// text says why, and nothing is created.
TEST_F(SetupRegistryTest, AKeyThatCannotBeCreatedGivesTheSystemsText) {
    const std::string tooLong = base + "\\" + std::string(300, 'T');

    EXPECT_FALSE(SetRegistryString(HKEY_CURRENT_USER, tooLong, "DisplayName", "x").empty());
    EXPECT_FALSE(KeyExists(tooLong));
}

} // namespace
} // namespace tessaly::setup
