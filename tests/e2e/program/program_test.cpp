// tessaly.exe started as a user starts it: its instances and their hand-off, its main window, its
// settings in the registry and the macro files it writes. Every test starts real processes of the
// built program and watches them from outside, through their windows, the registry and the files.
#include "../../native/store_test_support.h"
#include "language/KeyNamesWin32.h"
#include "language/MacroText.h"
#include "playback/ExportWin32.h"
#include "playback/ExportedExecutable.h"
#include "store/MacroFile.h"
#include "ui/HandlesWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace tessaly {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr WPARAM kExitCommand = 32777;
constexpr WPARAM kAutoStartCommand = 32788;

constexpr char kSettingsKey[] = "Software\\Ondrevo\\Tessaly";
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunValueName[] = "Tessaly";
constexpr char kRunningSemaphore[] = "Vandrisko is Running";
constexpr char kCurrentHeader[] = "Vandrisko 5.0, Data Stream Version 1.6";
constexpr char kMainWindowSuffix[] = " - Tessaly";
constexpr char kDialogClass[] = "#32770";

// Every wait for the program ends here; a first start in a fresh Wine prefix takes about 10 s.
constexpr auto kDeadline = 20s;

std::string WindowsPath(std::string path) {
    std::ranges::replace(path, '/', '\\');
    return path;
}

std::string ProgramPath() {
    return WindowsPath(TESSALY_PROGRAM);
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\') + 1);
}

std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

// Keeps this thread's own windows answering while it waits: the program activates and
// deactivates them when it comes to the front.
void PumpMessages() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

template <typename Condition> bool WaitUntil(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpMessages();
    }
}

std::string WindowText(HWND window) {
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

struct DialogSearch {
    DWORD processId;
    std::vector<HWND> found;
};

// Named, not a lambda: the 32-bit build needs the callback's stdcall convention.
BOOL CALLBACK CollectDialogOf(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<DialogSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && ClassOf(window) == kDialogClass) {
        search.found.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> DialogsOf(DWORD processId) {
    DialogSearch search{processId, {}};
    ::EnumWindows(CollectDialogOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND DialogTitled(DWORD processId, const std::string& title) {
    for (const HWND window : DialogsOf(processId)) {
        if (WindowText(window) == title) {
            return window;
        }
    }
    return nullptr;
}

// The main window's title is "<file stem> - Tessaly"; message boxes are dialogs too.
HWND MainWindowOf(DWORD processId) {
    for (const HWND window : DialogsOf(processId)) {
        const std::string title = WindowText(window);
        if (title.ends_with(kMainWindowSuffix)) {
            return window;
        }
    }
    return nullptr;
}

// Whether the window's thread still handles messages.
bool Answers(HWND window) {
    DWORD_PTR ignored = 0;
    return ::IsWindow(window) &&
           ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
}

bool InstanceRunning() {
    const UniqueHandle running(::OpenSemaphoreA(SYNCHRONIZE, FALSE, kRunningSemaphore));
    return running != nullptr;
}

std::string HandOffFilePath() {
    char folder[MAX_PATH + 1] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "~vdktemp.ini";
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string FirstLine(const std::string& path) {
    const std::string bytes = FileBytes(path);
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

// A registry value as stored: its type and its bytes.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;

    bool operator==(const RegistryValue&) const = default;

    // A text up to its terminating zero, which a text may or may not be stored with.
    std::string Text() const {
        const std::string text(data.begin(), data.end());
        return text.substr(0, text.find('\0'));
    }
};
using RegistryValues = std::map<std::string, RegistryValue>;

void PrintTo(const RegistryValue& value, std::ostream* out) {
    *out << "type " << value.type << " \"" << value.Text() << "\" (" << value.data.size()
         << " bytes)";
}

std::optional<UniqueRegistryKey> OpenKey(const char* path, REGSAM access) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &opened) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return UniqueRegistryKey(opened);
}

std::optional<RegistryValue> ReadValue(const char* keyPath, const char* name) {
    const auto key = OpenKey(keyPath, KEY_QUERY_VALUE);
    DWORD type = 0;
    DWORD size = 0;
    if (!key ||
        ::RegQueryValueExA(key->get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    RegistryValue value{type, std::vector<BYTE>(size)};
    if (::RegQueryValueExA(key->get(), name, nullptr, nullptr, value.data.data(), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.data.resize(size);
    return value;
}

// Every value of a key; nothing when the key does not exist.
std::optional<RegistryValues> ReadKey(const char* keyPath) {
    const auto key = OpenKey(keyPath, KEY_QUERY_VALUE);
    if (!key) {
        return std::nullopt;
    }
    RegistryValues values;
    for (DWORD index = 0;; ++index) {
        char name[16384] = {};
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD size = 0;
        if (::RegEnumValueA(key->get(), index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            return values;
        }
        RegistryValue value{type, std::vector<BYTE>(size)};
        nameLength = sizeof name;
        ::RegEnumValueA(key->get(), index, name, &nameLength, nullptr, nullptr, value.data.data(),
                        &size);
        value.data.resize(size);
        values.emplace(name, std::move(value));
    }
}

void WriteValue(const char* keyPath, const char* name, const RegistryValue& value) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const UniqueRegistryKey key(opened);
    ::RegSetValueExA(key.get(), name, 0, value.type, value.data.data(),
                     static_cast<DWORD>(value.data.size()));
}

void DeleteValue(const char* keyPath, const char* name) {
    if (const auto key = OpenKey(keyPath, KEY_SET_VALUE)) {
        ::RegDeleteValueA(key->get(), name);
    }
}

void DeleteKey(const char* keyPath) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyPath);
}

void RestoreKey(const char* keyPath, const std::optional<RegistryValues>& saved) {
    DeleteKey(keyPath);
    if (!saved) {
        return;
    }
    // A key that existed without values comes back too.
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &opened, nullptr) == ERROR_SUCCESS) {
        ::RegCloseKey(opened);
    }
    for (const auto& [name, value] : *saved) {
        WriteValue(keyPath, name.c_str(), value);
    }
}

// The program's show-once switches: "tessaly.INI" in the user's application-data folder.
std::string ProfilePath() {
    char appData[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                  SHGFP_TYPE_CURRENT, appData))) {
        return {};
    }
    const fs::path folder = fs::path(appData) / "Tessaly";
    fs::create_directories(folder);
    return (folder / "tessaly.INI").string();
}

// A process of the program that this test started; ended at the latest when the test ends.
class StartedProgram {
  public:
    StartedProgram(const std::string& program, const std::string& arguments,
                   const std::string& folder) {
        std::string commandLine = Quoted(program) + (arguments.empty() ? "" : " " + arguments);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, folder.c_str(), &startup, &started)) {
            return;
        }
        ::CloseHandle(started.hThread);
        process_.reset(started.hProcess);
        id_ = started.dwProcessId;
    }

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    bool Running() const { return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

    // The start is over: the main window's initialisation has run and the program waits for
    // input.
    bool Settled() const {
        return ::WaitForInputIdle(process_.get(), std::chrono::milliseconds(kDeadline).count()) ==
               0;
    }

    HWND WaitForMainWindow() const {
        HWND window = nullptr;
        WaitUntil([&] { return (window = MainWindowOf(id_)) != nullptr || !Running(); });
        return window;
    }

    ::testing::AssertionResult EndsWith(DWORD expectedCode) const {
        if (!WaitUntil([&] { return !Running(); })) {
            return ::testing::AssertionFailure()
                   << "process " << id_ << " still runs after " << kDeadline.count() << " s";
        }
        DWORD code = 0;
        ::GetExitCodeProcess(process_.get(), &code);
        if (code != expectedCode) {
            return ::testing::AssertionFailure() << "process " << id_ << " ended with " << code;
        }
        return ::testing::AssertionSuccess();
    }

    void Terminate() const {
        if (Started() && Running()) {
            ::TerminateProcess(process_.get(), 1);
            ::WaitForSingleObject(process_.get(), 5000);
        }
    }

  private:
    UniqueHandle process_;
    DWORD id_ = 0;
};

// Each test gets a folder of its own for its macro files, and finds the registry, the
// show-once switch and the hand-off file as they were before it. The introduction box is switched
// off: it would hold the start in its modal loop.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        savedSettings_ = ReadKey(kSettingsKey);
        savedAutoStart_ = ReadValue(kRunKey, kRunValueName);
        profile_ = ProfilePath();
        ASSERT_FALSE(profile_.empty());
        profileExisted_ = fs::exists(profile_);
        char intro[16] = {};
        ::GetPrivateProfileStringA("Settings", "IntroMsg", "", intro, sizeof intro,
                                   profile_.c_str());
        savedIntro_ = intro;
        ASSERT_TRUE(::WritePrivateProfileStringA("Settings", "IntroMsg", "0", profile_.c_str()));
        ::DeleteFileA(HandOffFilePath().c_str());

        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tessaly-e2e-") + test->name();
        std::ranges::replace(name, '/', '-');
        folder_ = (fs::temp_directory_path() / name).string() + "\\";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_FALSE(InstanceRunning()) << "another tessaly.exe runs in this Wine prefix";
    }

    void TearDown() override {
        for (const StartedProgram& program : started_) {
            program.Terminate();
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        RestoreKey(kSettingsKey, savedSettings_);
        if (savedAutoStart_) {
            WriteValue(kRunKey, kRunValueName, *savedAutoStart_);
        } else {
            DeleteValue(kRunKey, kRunValueName);
        }
        if (!profileExisted_) {
            fs::remove(profile_, ignored);
        } else {
            ::WritePrivateProfileStringA("Settings", "IntroMsg",
                                         savedIntro_.empty() ? nullptr : savedIntro_.c_str(),
                                         profile_.c_str());
        }
        ::DeleteFileA(HandOffFilePath().c_str());
    }

    // A macro file of the fixtures, copied into the test's folder under a name of the test's;
    // its full name.
    std::string CopyFixture(const char* fixture, const std::string& name) const {
        const std::string copy = folder_ + name;
        fs::copy_file(fs::path(TESSALY_FIXTURES) / "macrofiles" / fixture, copy,
                      fs::copy_options::overwrite_existing);
        return copy;
    }

    // tessaly.exe with its libraries, copied into a folder of the test under a name of its own.
    std::string CopyProgram(const std::string& subfolder, const std::string& programName) const {
        const fs::path target = fs::path(folder_) / subfolder;
        fs::create_directories(target);
        const fs::path programFolder = FolderOf(ProgramPath());
        fs::copy_file(ProgramPath(), target / programName);
        for (const char* library : {"qjn.dll", "qkn.dll"}) {
            fs::copy_file(programFolder / library, target / library);
        }
        return (target / programName).string();
    }

    const StartedProgram& Start(const std::string& arguments,
                                const std::string& program = ProgramPath()) {
        const StartedProgram& started = started_.emplace_back(program, arguments, folder_);
        EXPECT_TRUE(started.Started()) << "cannot start " << program << " " << arguments;
        return started;
    }

    std::string folder_; // ends with a backslash

  private:
    std::deque<StartedProgram> started_;
    std::optional<RegistryValues> savedSettings_;
    std::optional<RegistryValue> savedAutoStart_;
    std::string profile_;
    bool profileExisted_ = false;
    std::string savedIntro_;
};

// Exit from the menu: the program saves and ends by itself with code 0.
::testing::AssertionResult ExitsOnExitCommand(const StartedProgram& program, HWND mainWindow) {
    if (!::PostMessageA(mainWindow, WM_COMMAND, kExitCommand, 0)) {
        return ::testing::AssertionFailure() << "the main window is gone";
    }
    return program.EndsWith(0);
}

std::optional<DWORD> NumberOf(const RegistryValues& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end() || found->second.type != REG_DWORD ||
        found->second.data.size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD number = 0;
    std::memcpy(&number, found->second.data.data(), sizeof number);
    return number;
}

std::optional<std::string> TextOf(const RegistryValues& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end() || found->second.type != REG_SZ) {
        return std::nullopt;
    }
    return found->second.Text();
}

TEST_F(Program, FirstStartStoresEverySettingAndExitSavesFileAndSettings) {
    DeleteKey(kSettingsKey);
    const std::string file = CopyFixture("v1_0.tsy", "First Start.tsy");
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    EXPECT_EQ(WindowText(window), "First Start - Tessaly");
    EXPECT_TRUE(InstanceRunning());

    const std::optional<RegistryValues> stored = ReadKey(kSettingsKey);
    ASSERT_TRUE(stored.has_value()) << "the first start created no settings key";
    struct NumberCase {
        const char* name;
        DWORD value;
    };
    const NumberCase numbers[] = {
        {"Playback Speed", 5},
        {"Record Mouse", 1},
        {"Record Keyboard", 1},
        {"Repeat Count", 1},
        {"Default Macro Type", 1006},
        {"ShowProgress", 0},
        {"ProgressX", 0},
        {"ProgressY", 0},
        {"RepeatType", 1205},
        {"RepeatHours", 0},
        {"RepeatMinutes", 0},
        {"RepeatSeconds", 0},
        {"CommentColor", 0x286000},
        {"EventColor", 0x800080},
        {"TextColor", 0},
        {"BackColor", 0xFFFFFF},
        {"SpecialKeyColor", 0xFF0000},
        {"CommentBold", 0},
        {"EventBold", 0},
        {"SpecialBold", 0},
        {"TextBold", 0},
    };
    for (const NumberCase& expected : numbers) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(NumberOf(*stored, expected.name), expected.value);
    }
    for (const char* name : {"Last File Name", "Activation Hot Key", "Macro Stop Hot Key",
                             "EnableDisableHotKey", "EmailServer", "EmailUserId", "SkinName"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TextOf(*stored, name), "");
    }
    // The passwords are stored protected; an empty one is still a stored value.
    for (const char* name : {"Secure Password", "EmailPwd"}) {
        EXPECT_TRUE(stored->contains(name)) << name;
    }
    EXPECT_EQ(TextOf(*stored, "Path"), FolderOf(ProgramPath()) + "vandrisko.exe");
    // The window's rectangle as it stands at the start.
    RECT rect{};
    ASSERT_TRUE(::GetWindowRect(window, &rect));
    EXPECT_EQ(NumberOf(*stored, "Left"), static_cast<DWORD>(rect.left));
    EXPECT_EQ(NumberOf(*stored, "Top"), static_cast<DWORD>(rect.top));
    EXPECT_EQ(NumberOf(*stored, "Right"), static_cast<DWORD>(rect.right));
    EXPECT_EQ(NumberOf(*stored, "Bottom"), static_cast<DWORD>(rect.bottom));
    EXPECT_LT(rect.left, rect.right);
    EXPECT_LT(rect.top, rect.bottom);

    ASSERT_TRUE(ExitsOnExitCommand(program, window));
    EXPECT_EQ(FirstLine(file), kCurrentHeader);
    EXPECT_EQ(ReadValue(kSettingsKey, "Last File Name").value_or(RegistryValue{}).Text(), file);
    EXPECT_FALSE(InstanceRunning());
}

// A second start hands its file to the running instance, which opens it (only a ".tsy" name) and
// comes to the front, even from hidden.
struct HandOffCase {
    const char* firstSwitch;
    const char* secondFile;
    const char* titleAfter;
};

class SecondStart : public Program, public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(SecondStart, HandsItsFileToTheRunningInstanceAndEnds) {
    const HandOffCase& c = GetParam();
    const std::string first = CopyFixture("v1_6.tsy", "first.tsy");
    const std::string second = CopyFixture("v1_1.tsy", c.secondFile);
    const StartedProgram& running = Start(std::string(c.firstSwitch) + " " + Quoted(first));
    ASSERT_TRUE(running.Settled());
    const HWND window = running.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    ASSERT_EQ(WindowText(window), "first - Tessaly");

    // Another window holds the front, so that coming to the front is something the program did.
    const UniqueWindow elsewhere(::CreateWindowExA(0, "STATIC", "Elsewhere",
                                                   WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                                   100, nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(elsewhere, nullptr);
    ::SetForegroundWindow(elsewhere.get());
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == elsewhere.get(); }));

    const StartedProgram& later = Start(Quoted(second));
    ASSERT_TRUE(later.EndsWith(0));
    EXPECT_EQ(FirstLine(second), "Vandrisko 1.1, Data Stream Version 1.1")
        << "the second start saved its file";
    EXPECT_TRUE(WaitUntil([&] {
        return ::IsWindowVisible(window) && ::GetForegroundWindow() == window;
    })) << "the running instance did not come to the front";
    EXPECT_TRUE(WaitUntil([&] { return WindowText(window) == c.titleAfter; }))
        << "title: " << WindowText(window);
    EXPECT_TRUE(WaitUntil([] {
        return ::GetFileAttributesA(HandOffFilePath().c_str()) == INVALID_FILE_ATTRIBUTES;
    })) << "the hand-off file was not consumed";
    EXPECT_TRUE(running.Running());
    EXPECT_TRUE(ExitsOnExitCommand(running, window));
}

INSTANTIATE_TEST_SUITE_P(Program, SecondStart,
                         ::testing::Values(HandOffCase{"", "second.tsy", "second - Tessaly"},
                                           HandOffCase{"/m", "second.tsy", "second - Tessaly"},
                                           HandOffCase{"/m", "second.txt", "first - Tessaly"}));

// "/m" and "-m" start hidden; the switch is case-sensitive.
struct HiddenCase {
    const char* startSwitch;
    bool visible;
};

class StartSwitch : public Program, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(StartSwitch, DecidesWhetherTheWindowShows) {
    const std::string file = CopyFixture("v1_6.tsy", "switch.tsy");
    const StartedProgram& program = Start(std::string(GetParam().startSwitch) + " " + Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    EXPECT_EQ(::IsWindowVisible(window) != FALSE, GetParam().visible);
    EXPECT_EQ(WindowText(window), "switch - Tessaly");
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
}

INSTANTIATE_TEST_SUITE_P(Program, StartSwitch,
                         ::testing::Values(HiddenCase{"/m", false}, HiddenCase{"-m", false},
                                           HiddenCase{"/M", true}));

// The title-bar close and minimise hide the window; the program keeps running.
class TitleBar : public Program, public ::testing::WithParamInterface<WPARAM> {};

TEST_P(TitleBar, HidesTheWindowAndTheProgramKeepsRunning) {
    const std::string file = CopyFixture("v1_6.tsy", "close.tsy");
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    ASSERT_TRUE(::IsWindowVisible(window));

    ASSERT_TRUE(::PostMessageA(window, WM_SYSCOMMAND, GetParam(), 0));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(window); })) << "the window still shows";
    // A round trip after the command: had it ended the program, the window would be gone by now.
    EXPECT_TRUE(Answers(window)) << "the command ended the program";
    EXPECT_FALSE(::IsWindowVisible(window)) << "the window shows again";
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(InstanceRunning());
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
}

INSTANTIATE_TEST_SUITE_P(Program, TitleBar, ::testing::Values(SC_CLOSE, SC_MINIMIZE));

// Every start registers the macro file type for the user, so the shell opens a macro file with
// the program, which hands it to the running instance. Wine's shell reads only the machine's
// classes, so the test runs the open command the shell would run, as it stands in the user's.
TEST_F(Program, OpeningAMacroFileAsTheShellDoesHandsItToTheRunningProgram) {
    const std::string first = CopyFixture("v1_6.tsy", "first.tsy");
    const std::string opened = CopyFixture("v1_1.tsy", "opened in the shell.tsy");
    const StartedProgram& running = Start(Quoted(first));
    ASSERT_TRUE(running.Settled());
    const HWND window = running.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";

    const auto fileClass = ReadValue("Software\\Classes\\.tsy", "");
    ASSERT_TRUE(fileClass.has_value()) << "no file type registered";
    const std::string classKey =
        "Software\\Classes\\" + fileClass->Text() + "\\shell\\open\\command";
    const auto open = ReadValue(classKey.c_str(), "");
    ASSERT_TRUE(open.has_value()) << "no open command registered";
    std::string command = open->Text();
    const size_t placeholder = command.find("%1");
    ASSERT_NE(placeholder, std::string::npos) << command;
    command.replace(placeholder, 2, opened);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &started))
        << command;
    const UniqueHandle shellStart(started.hProcess);
    ::CloseHandle(started.hThread);
    EXPECT_TRUE(WaitUntil([&] { return WindowText(window) == "opened in the shell - Tessaly"; }))
        << WindowText(window);
    EXPECT_EQ(::WaitForSingleObject(shellStart.get(), 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(ExitsOnExitCommand(running, window));
}

// The same file with every macro disabled, written by the core as the program writes it.
std::string WithEveryMacroDisabled(const std::string& file) {
    MacroCollection macros;
    EXPECT_EQ(LoadMacroFile(file, macros).status, LoadStatus::Loaded);
    for (size_t row = 0; row < macros.Size(); ++row) {
        macros.SetEnabled(row, false);
    }
    EXPECT_TRUE(SaveMacroFile(file, macros).ok);
    return file;
}

TEST_F(Program, HidingWithEveryMacroDisabledEnablesThemAll) {
    const std::string file = WithEveryMacroDisabled(CopyFixture("v1_6.tsy", "disabled.tsy"));
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";

    ASSERT_TRUE(::PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0));
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(window); }));
    ASSERT_TRUE(ExitsOnExitCommand(program, window));
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    ASSERT_FALSE(saved.Empty());
    for (const MacroRow& row : saved.Rows()) {
        EXPECT_TRUE(IsEnabledImage(row.image)) << row.description;
    }
}

// Wine draws the notification area as a window of its own when the desktop has none.
HWND NotificationArea() {
    return ::FindWindowA(nullptr, "Wine System Tray");
}

void ClickAt(POINT point) {
    ::SetCursorPos(point.x, point.y);
    INPUT clicks[2]{};
    clicks[0].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].type = INPUT_MOUSE;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, clicks, sizeof(INPUT));
}

TEST_F(Program, WhileHiddenItWaitsInTheTrayAndAClickBringsItBack) {
    const std::string file = CopyFixture("v1_6.tsy", "tray.tsy");
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    ASSERT_FALSE(::IsWindowVisible(window));

    HWND tray = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (tray = NotificationArea()) != nullptr; }))
        << "no notification area";
    RECT area{};
    ASSERT_TRUE(::GetWindowRect(tray, &area));
    // The program's icon is the only one, the first in the area.
    ClickAt({area.left + 8, area.top + (area.bottom - area.top) / 2});
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(window) != FALSE; }))
        << "a click on the icon did not bring the window back";
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
}

// A run-mode start plays from its own file while another instance runs, and leaves everything
// else as it was: no hand-off, no saved file, no written settings.
TEST_F(Program, RunModeBesideARunningInstanceTouchesNothing) {
    const std::string first = CopyFixture("v1_6.tsy", "running.tsy");
    const std::string played = CopyFixture("v1_0.tsy", "played.tsy");
    const std::string playedBefore = FileBytes(played);
    const StartedProgram& running = Start(Quoted(first));
    ASSERT_TRUE(running.Settled());
    const HWND window = running.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    const std::optional<RegistryValues> settingsBefore = ReadKey(kSettingsKey);
    ASSERT_TRUE(settingsBefore.has_value());

    const StartedProgram& run = Start("-r\"Ctrl + Shift + F12\" " + Quoted(played));
    HWND error = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (error = DialogTitled(run.Id(), "Error")) != nullptr; }))
        << "no error box for a trigger the file does not have";
    char text[256] = {};
    ::GetDlgItemTextA(error, 0xFFFF, text, sizeof text);
    EXPECT_STREQ(text, "Unable to locate the hotkey (Ctrl + Shift + F12)");
    ::PostMessageA(error, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.EndsWith(0));

    EXPECT_EQ(FileBytes(played), playedBefore);
    EXPECT_EQ(ReadKey(kSettingsKey), settingsBefore);
    EXPECT_EQ(::GetFileAttributesA(HandOffFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(InstanceRunning());
    EXPECT_TRUE(Answers(window));
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(WindowText(window), "running - Tessaly");
    EXPECT_TRUE(ExitsOnExitCommand(running, window));
}

// The end of the session saves as Exit does, and the program goes on with everything it had.
TEST_F(Program, SessionEndSavesLikeExitAndKeepsWorking) {
    DeleteKey(kSettingsKey);
    const std::string file = CopyFixture("v1_0.tsy", "session.tsy");
    const StartedProgram& program = Start(Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    ASSERT_EQ(ReadValue(kSettingsKey, "Last File Name").value_or(RegistryValue{}).Text(), "");

    DWORD_PTR answer = 0;
    ASSERT_NE(
        ::SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer),
        0);
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    EXPECT_EQ(FirstLine(file), kCurrentHeader);
    EXPECT_EQ(ReadValue(kSettingsKey, "Last File Name").value_or(RegistryValue{}).Text(), file);
    const std::string savedAtSessionEnd = FileBytes(file);

    EXPECT_TRUE(Answers(window));
    EXPECT_EQ(WindowText(window), "session - Tessaly");
    ASSERT_TRUE(ExitsOnExitCommand(program, window));
    // Exit saves the same macros again: the session end kept them.
    EXPECT_EQ(FileBytes(file), savedAtSessionEnd);
}

// Auto Start and Hide writes the Run value with the program's full path and removes it again.
struct AutoStartCase {
    const char* subfolder; // a copy of the program there; the built program when empty
    bool quoted;
};

class AutoStart : public Program, public ::testing::WithParamInterface<AutoStartCase> {};

TEST_P(AutoStart, TogglesTheRunValue) {
    DeleteValue(kRunKey, kRunValueName);
    const std::string program = *GetParam().subfolder == '\0'
                                    ? ProgramPath()
                                    : CopyProgram(GetParam().subfolder, "tessaly.exe");
    const std::string file = CopyFixture("v1_6.tsy", "auto.tsy");
    const StartedProgram& started = Start(Quoted(file), program);
    ASSERT_TRUE(started.Settled());
    const HWND window = started.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";

    ASSERT_TRUE(::PostMessageA(window, WM_COMMAND, kAutoStartCommand, 0));
    std::optional<RegistryValue> value;
    ASSERT_TRUE(WaitUntil([&] { return (value = ReadValue(kRunKey, kRunValueName)).has_value(); }))
        << "no Run value written";
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(value->Text(), (GetParam().quoted ? Quoted(program) : program) + " /m");

    ASSERT_TRUE(::PostMessageA(window, WM_COMMAND, kAutoStartCommand, 0));
    EXPECT_TRUE(WaitUntil([&] { return !ReadValue(kRunKey, kRunValueName).has_value(); }))
        << "the Run value stays";
    EXPECT_TRUE(ExitsOnExitCommand(started, window));
}

INSTANTIATE_TEST_SUITE_P(Program, AutoStart,
                         ::testing::Values(AutoStartCase{"", false},
                                           AutoStartCase{"Program Copy", true}));

// Named as the player without a macro to play, the program has nothing to do.
class PlayerName : public Program, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerName, WithoutAMacroToPlayEndsAtOnce) {
    DeleteKey(kSettingsKey);
    const std::string player = CopyProgram("player", "vandriskoruntime.exe");
    const std::string arguments = GetParam() ? Quoted(CopyFixture("v1_6.tsy", "one.tsy")) : "";
    const StartedProgram& started = Start(arguments, player);
    bool windowSeen = false;
    ASSERT_TRUE(WaitUntil([&] {
        windowSeen = windowSeen || !DialogsOf(started.Id()).empty();
        return !started.Running();
    })) << "still runs";
    EXPECT_TRUE(started.EndsWith(0));
    EXPECT_FALSE(windowSeen);
    // The main window's initialisation never ran: it would have stored the settings.
    EXPECT_FALSE(ReadKey(kSettingsKey).has_value());
    EXPECT_FALSE(InstanceRunning());
}

INSTANTIATE_TEST_SUITE_P(Program, PlayerName, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? std::string("OneFile") : std::string("NoWord");
});

// ---- Playing macros into another program

constexpr char kTargetTitle[] = "Playback Target";

// The characters tessaly_target received, in order.
std::string TypedInto(const std::string& log) {
    std::string typed;
    const std::string bytes = FileBytes(log);
    size_t at = 0;
    while ((at = bytes.find("WM_CHAR vk=", at)) != std::string::npos) {
        at += std::strlen("WM_CHAR vk=");
        typed += static_cast<char>(std::stoi(bytes.substr(at)));
    }
    return typed;
}

class Playback : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        log_ = folder_ + "target.log";
    }

    // The keystroke macro `text` under `trigger`, played into the target window, which it
    // brings to the front first.
    MacroRow TypingRow(const std::string& trigger, const std::string& text) {
        const Win32KeyNames names;
        const KeyVocabulary keys(names);
        const StandardMessageClassifier classifier;
        EventList events;
        CompileMacroText(LanguageServices{keys, classifier}, text, events);
        MacroRow row = test::KeystrokeRow(trigger, "types " + text, std::move(events));
        row.record.events->activateTitle = kTargetTitle;
        return row;
    }

    std::string WriteMacros(const std::string& name, MacroRow row) {
        MacroCollection macros;
        macros.Append(std::move(row));
        const std::string path = folder_ + name;
        EXPECT_TRUE(SaveMacroFile(path, macros).ok);
        return path;
    }

    // The program that receives the macros, with another window in front of it.
    void StartTarget() {
        Start(Quoted(log_) + " " + Quoted(kTargetTitle), WindowsPath(TESSALY_TARGET));
        ASSERT_TRUE(WaitUntil([] { return ::FindWindowA(nullptr, kTargetTitle) != nullptr; }));
        elsewhere_.reset(::CreateWindowExA(0, "STATIC", "Elsewhere",
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                           nullptr, nullptr, nullptr, nullptr));
        ::SetForegroundWindow(elsewhere_.get());
    }

    ::testing::AssertionResult Typed(const std::string& expected) const {
        if (WaitUntil([&] { return TypedInto(log_) == expected; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the target received \"" << TypedInto(log_)
                                             << "\", not \"" << expected << "\"; its log:\n"
                                             << FileBytes(log_);
    }

    std::string log_;
    UniqueWindow elsewhere_;
};

// Whether another program holds Ctrl + `key` as its hot key.
bool HotKeyTaken(WORD key) {
    if (!::RegisterHotKey(nullptr, 0x7000, MOD_CONTROL, key)) {
        return true;
    }
    ::UnregisterHotKey(nullptr, 0x7000);
    return false;
}

void PressHotKey(WORD key) {
    const auto input = [](WORD code, bool release) {
        INPUT event{};
        event.type = INPUT_KEYBOARD;
        event.ki.wVk = code;
        event.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(code, MAPVK_VK_TO_VSC));
        event.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
        return event;
    };
    INPUT keys[] = {input(VK_CONTROL, false), input(key, false), input(key, true),
                    input(VK_CONTROL, true)};
    ::SendInput(4, keys, sizeof(INPUT));
}

TEST_F(Playback, RunModePlaysTheMacroIntoItsProgramAndEnds) {
    StartTarget();
    const std::string file = WriteMacros("run.tsy", TypingRow("Ctrl + F5", "abc"));
    const StartedProgram& run = Start("-r\"Ctrl + F5\" " + Quoted(file));
    EXPECT_TRUE(Typed("abc"));
    EXPECT_TRUE(run.EndsWith(0));
}

TEST_F(Playback, TheHotKeyPlaysTheMacroAndTheTriggersAreArmedAgainAfterwards) {
    StartTarget();
    const std::string file = WriteMacros("keys.tsy", TypingRow("Ctrl + F6", "xy"));
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([] { return HotKeyTaken(VK_F6); })) << "the macro's hot key is not armed";

    PressHotKey(VK_F6);
    EXPECT_TRUE(Typed("xy"));
    // The triggers are armed again once the playback has ended.
    ::SetForegroundWindow(elsewhere_.get());
    ASSERT_TRUE(WaitUntil([] { return HotKeyTaken(VK_F6); }));
    PressHotKey(VK_F6);
    EXPECT_TRUE(Typed("xyxy"));
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
    // The file holds the macro as it was: nothing the playback added is saved.
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    ASSERT_EQ(saved.Size(), 1u);
    EXPECT_EQ(saved.Row(0).record.events->events,
              TypingRow("Ctrl + F6", "xy").record.events->events);
}

TEST_F(Playback, AnExportedMacroPlaysByItselfAndLeavesNothingBehind) {
    StartTarget();
    const std::string exported = folder_ + "Type It.exe";
    ASSERT_TRUE(ExportMacroExecutable(ProgramPath(), FolderOf(ProgramPath()), exported,
                                      ExportedMacroData(TypingRow("Ctrl + F7", "ok"))));
    const std::string temporary = fs::temp_directory_path().string();
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temporary)) {
            names.push_back(entry.path().filename().string());
        }
        std::ranges::sort(names);
        return names;
    };
    const std::vector<std::string> before = entries();
    const StartedProgram& run = Start("", exported);
    EXPECT_TRUE(Typed("ok"));
    EXPECT_TRUE(run.EndsWith(0));
    EXPECT_EQ(entries(), before);
}

} // namespace
} // namespace tessaly
