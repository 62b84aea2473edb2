// What the end-to-end tests of tessaly.exe share: starting the program and other processes,
// finding their windows, reading the registry and files, and the program that receives the
// macros played.
#pragma once

#include "../../native/store_test_support.h"
#include "../../win/keyboard_support.h"
#include "../../win/wait_support.h"
#include "language/MacroText.h"
#include "playback/ExportedExecutable.h"
#include "resources/resource.h"
#include "store/MacroFile.h"
#include "store/Utf8Path.h"
#include "system/ExportWin32.h"
#include "system/HandlesWin32.h"
#include "system/KeyNamesWin32.h"
#include "system/WideTextWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace tessaly::e2e {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The text of a message box: Windows' own number for it, not one of the program's.
constexpr int kMessageBoxText = 0xFFFF;

constexpr char kSettingsKey[] = "Software\\Ondrevo\\Tessaly";
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunValueName[] = "Tessaly";
constexpr char kRunningSemaphore[] = "Vandrisko is Running";
constexpr char kCurrentHeader[] = "Vandrisko 5.0, Data Stream Version 1.6";
constexpr char kMainWindowSuffix[] = " - Tessaly";
constexpr char kDialogClass[] = "#32770";

using test::kPatience;
using test::WaitUntil;

inline std::string WindowsPath(std::string path) {
    std::ranges::replace(path, '/', '\\');
    return path;
}

inline std::string ProgramPath() {
    return WindowsPath(TESSALY_PROGRAM);
}

inline std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\') + 1);
}

inline std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

inline std::string WindowText(HWND window) {
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

struct DialogSearch {
    DWORD processId;
    std::vector<HWND> found;
    const char* className = kDialogClass;
};

// Named, not a lambda: the 32-bit build needs the callback's stdcall convention.
inline BOOL CALLBACK CollectDialogOf(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<DialogSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && ClassOf(window) == search.className) {
        search.found.push_back(window);
    }
    return TRUE;
}

inline std::vector<HWND> DialogsOf(DWORD processId) {
    DialogSearch search{processId, {}};
    ::EnumWindows(CollectDialogOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The popup menu the process shows, if any.
inline HWND PopupMenuOf(DWORD processId) {
    DialogSearch search{processId, {}, "#32768"};
    ::EnumWindows(CollectDialogOf, reinterpret_cast<LPARAM>(&search));
    const auto shown = std::ranges::find_if(
        search.found, [](HWND window) { return ::IsWindowVisible(window) != FALSE; });
    return shown == search.found.end() ? nullptr : *shown;
}

inline HWND DialogTitled(DWORD processId, const std::string& title) {
    for (const HWND window : DialogsOf(processId)) {
        if (WindowText(window) == title) {
            return window;
        }
    }
    return nullptr;
}

// The main window's title is "<file stem> - Tessaly"; message boxes are dialogs too.
inline HWND MainWindowOf(DWORD processId) {
    for (const HWND window : DialogsOf(processId)) {
        const std::string title = WindowText(window);
        if (title.ends_with(kMainWindowSuffix)) {
            return window;
        }
    }
    return nullptr;
}

// Whether the window's thread still handles messages.
inline bool Answers(HWND window) {
    DWORD_PTR ignored = 0;
    return ::IsWindow(window) &&
           ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
}

inline bool InstanceRunning() {
    const UniqueHandle running(::OpenSemaphoreA(SYNCHRONIZE, FALSE, kRunningSemaphore));
    return running != nullptr;
}

inline std::string HandOffFilePath() {
    char folder[MAX_PATH + 1] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "~vdktemp.ini";
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string FirstLine(const std::string& path) {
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

inline RegistryValue TextValue(const std::string& text) {
    return {REG_SZ, std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1)};
}

inline RegistryValue NumberValue(DWORD number) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&number);
    return {REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof number)};
}

inline void PrintTo(const RegistryValue& value, std::ostream* out) {
    *out << "type " << value.type << " \"" << value.Text() << "\" (" << value.data.size()
         << " bytes)";
}

inline std::optional<UniqueRegistryKey> OpenKey(const char* path, REGSAM access) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &opened) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return UniqueRegistryKey(opened);
}

inline std::optional<RegistryValue> ReadValue(const char* keyPath, const char* name) {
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
inline std::optional<RegistryValues> ReadKey(const char* keyPath) {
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

inline void WriteValue(const char* keyPath, const char* name, const RegistryValue& value) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const UniqueRegistryKey key(opened);
    ::RegSetValueExA(key.get(), name, 0, value.type, value.data.data(),
                     static_cast<DWORD>(value.data.size()));
}

inline void DeleteValue(const char* keyPath, const char* name) {
    if (const auto key = OpenKey(keyPath, KEY_SET_VALUE)) {
        ::RegDeleteValueA(key->get(), name);
    }
}

inline void DeleteKey(const char* keyPath) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyPath);
}

inline void RestoreKey(const char* keyPath, const std::optional<RegistryValues>& saved) {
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
inline std::string ProfilePath() {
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
        // Under a loaded Wine a start now and then fails once without a fault of the program
        // started; a second attempt tells such a hiccup from a program that cannot start.
        for (int attempt = 0; attempt < 2 && started.hProcess == nullptr; ++attempt) {
            if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                  nullptr, folder.c_str(), &startup, &started)) {
                startError_ = ::GetLastError();
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        }
        if (started.hProcess == nullptr) {
            return;
        }
        ::CloseHandle(started.hThread);
        process_.reset(started.hProcess);
        id_ = started.dwProcessId;
    }

    bool Started() const { return process_ != nullptr; }
    DWORD StartError() const { return startError_; }
    DWORD Id() const { return id_; }
    bool Running() const { return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

    // The start is over: the main window's initialisation has run and the program waits for
    // input.
    bool Settled() const {
        return ::WaitForInputIdle(process_.get(), std::chrono::milliseconds(kPatience).count()) ==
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
                   << "process " << id_ << " still runs after " << kPatience.count() << " s";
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
    DWORD startError_ = 0;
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

    // tessaly.exe (or another build of it) with its libraries, copied into a folder of the test
    // under a name of its own.
    std::string CopyProgram(const std::string& subfolder, const std::string& programName,
                            const std::string& source = ProgramPath()) const {
        const fs::path target = fs::path(folder_) / subfolder;
        fs::create_directories(target);
        const fs::path programFolder = FolderOf(ProgramPath());
        fs::copy_file(source, target / programName);
        for (const char* library : {"qjn.dll", "qkn.dll"}) {
            fs::copy_file(programFolder / library, target / library);
        }
        return (target / programName).string();
    }

    const StartedProgram& Start(const std::string& arguments,
                                const std::string& program = ProgramPath()) {
        const StartedProgram& started = started_.emplace_back(program, arguments, folder_);
        EXPECT_TRUE(started.Started()) << "cannot start " << program << " " << arguments
                                       << " (error " << started.StartError() << ")";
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
inline ::testing::AssertionResult ExitsOnExitCommand(const StartedProgram& program,
                                                     HWND mainWindow) {
    if (!::PostMessageA(mainWindow, WM_COMMAND, ID_FILE_EXIT, 0)) {
        return ::testing::AssertionFailure() << "the main window is gone";
    }
    return program.EndsWith(0);
}

inline std::optional<DWORD> NumberOf(const RegistryValues& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end() || found->second.type != REG_DWORD ||
        found->second.data.size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD number = 0;
    std::memcpy(&number, found->second.data.data(), sizeof number);
    return number;
}

inline std::optional<std::string> TextOf(const RegistryValues& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end() || found->second.type != REG_SZ) {
        return std::nullopt;
    }
    return found->second.Text();
}

// ---- Playing macros into another program

constexpr char kTargetTitle[] = "Playback Target";

// The characters tessaly_target received, in order.
inline std::string TypedInto(const std::string& log) {
    std::string typed;
    const std::string bytes = FileBytes(log);
    size_t at = 0;
    while ((at = bytes.find("WM_CHAR vk=", at)) != std::string::npos) {
        at += std::strlen("WM_CHAR vk=");
        typed += static_cast<char>(std::stoi(bytes.substr(at)));
    }
    return typed;
}

// One key or mouse message as tessaly_target logged it: the key, or the screen position.
struct TargetMessage {
    std::string name;
    unsigned key = 0;
    long x = 0;
    long y = 0;
    unsigned long time = 0;
};

inline std::vector<TargetMessage> MessagesIn(const std::string& log) {
    std::vector<TargetMessage> messages;
    std::istringstream lines(FileBytes(log));
    std::string line;
    while (std::getline(lines, line)) {
        char name[32] = {};
        TargetMessage message;
        if (std::sscanf(line.c_str(), "%*u %31s vk=%u time=%lu", name, &message.key,
                        &message.time) == 3 ||
            std::sscanf(line.c_str(), "%*u %31s x=%ld y=%ld time=%lu", name, &message.x, &message.y,
                        &message.time) == 4) {
            message.name = name;
            messages.push_back(message);
        }
    }
    return messages;
}

// The first message of that name and key (0: any key) in the log, if any.
inline std::optional<TargetMessage> FirstMessage(const std::vector<TargetMessage>& messages,
                                                 const std::string& name, unsigned key = 0) {
    const auto found = std::ranges::find_if(messages, [&](const TargetMessage& message) {
        return message.name == name && (key == 0 || message.key == key);
    });
    return found == messages.end() ? std::nullopt : std::optional(*found);
}

// A top-level window of that title, whichever process shows it.
inline HWND WindowTitled(const std::string& title) {
    return ::FindWindowA(nullptr, title.c_str());
}

// The text of a control of another process: asked by message, since GetWindowText does not ask
// other processes' controls.
inline std::string ControlTextOf(HWND control) {
    char text[512] = {};
    ::SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

inline std::wstring WideControlTextOf(HWND control) {
    wchar_t text[512] = {};
    ::SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

// The program's dialog captioned `caption` (a wizard carries its page's caption), shown and
// taking input.
inline HWND WaitForDialog(DWORD processId, const char* caption) {
    HWND dialog = nullptr;
    const bool shown = WaitUntil([&] {
        dialog = DialogTitled(processId, caption);
        return dialog != nullptr && ::IsWindowVisible(dialog) && ::IsWindowEnabled(dialog);
    });
    EXPECT_TRUE(shown) << "the program does not show \"" << caption << "\"";
    return shown ? dialog : nullptr;
}

inline HWND PageOf(HWND sheet) {
    return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

inline void PressSheet(HWND sheet, WPARAM button) {
    ::PostMessageA(sheet, PSM_PRESSBUTTON, button, 0);
}

class Playback : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        log_ = folder_ + "target.log";
    }

    void TearDown() override {
        for (const std::string& title : openedByProgram_) {
            EndProcessOf(WindowTitled(title));
        }
        Program::TearDown();
    }

    // A window that the program opened, not the test: its process is ended at teardown.
    void EndAtTearDown(const std::string& title) { openedByProgram_.push_back(title); }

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
        std::vector<MacroRow> rows;
        rows.push_back(std::move(row));
        return WriteMacros(name, std::move(rows));
    }

    std::string WriteMacros(const std::string& name, std::vector<MacroRow> rows) {
        return test::WriteMacroFile(folder_ + name, std::move(rows));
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

    // A second target, "the other window", logging to `log`; in front once it is shown.
    HWND StartOtherTarget(const std::string& title, const std::string& log) {
        Start(Quoted(log) + " " + Quoted(title), WindowsPath(TESSALY_TARGET));
        HWND window = nullptr;
        WaitUntil([&] { return (window = WindowTitled(title)) != nullptr; });
        return window;
    }

    ::testing::AssertionResult Typed(const std::string& expected) const {
        return Typed(expected, log_);
    }

    static ::testing::AssertionResult Typed(const std::string& expected, const std::string& log) {
        if (WaitUntil([&] { return e2e::TypedInto(log) == expected; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the target received \"" << e2e::TypedInto(log)
                                             << "\", not \"" << expected << "\"; its log:\n"
                                             << FileBytes(log);
    }

    std::string log_;
    UniqueWindow elsewhere_;

  private:
    static void EndProcessOf(HWND window) {
        DWORD processId = 0;
        if (window == nullptr || ::GetWindowThreadProcessId(window, &processId) == 0) {
            return;
        }
        const UniqueHandle process(
            ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
        if (process != nullptr) {
            ::TerminateProcess(process.get(), 1);
            ::WaitForSingleObject(process.get(), 5000);
        }
    }

    std::vector<std::string> openedByProgram_;
};

// Whether another program holds Ctrl + `key` as its hot key. The question holds the key for a
// moment, and a program arming it in that moment is refused: a free key is asked about again only
// after a while, so that waiting for a program to arm seldom meets it.
inline bool HotKeyTaken(WORD key) {
    if (!::RegisterHotKey(nullptr, 0x7000, MOD_CONTROL, key)) {
        return true;
    }
    ::UnregisterHotKey(nullptr, 0x7000);
    test::PumpFor(std::chrono::milliseconds(200));
    return false;
}

using test::PressKey;
using test::PressWithControl;

// A program started by the test whose hot keys armed; the main window's handle.
inline HWND StartArmed(const StartedProgram& program, WORD hotKey) {
    if (!program.Settled()) {
        ADD_FAILURE() << "the program did not settle";
        return nullptr;
    }
    const HWND window = program.WaitForMainWindow();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return HotKeyTaken(hotKey); })) << "the hot key is not armed";
    return window;
}

// Wine draws the notification area as a window of its own when the desktop has none; the
// program's icon is the only one in it, the first.
inline HWND NotificationArea() {
    return ::FindWindowA(nullptr, "Wine System Tray");
}

// Where the program's icon is, once the area shows it: the area appears with its first icon, a
// moment after the program added it.
inline std::optional<POINT> TrayIconPoint() {
    POINT icon{};
    const bool shown = WaitUntil([&] {
        const HWND tray = NotificationArea();
        RECT area{};
        if (tray == nullptr || !::IsWindowVisible(tray) || !::GetWindowRect(tray, &area)) {
            return false;
        }
        icon = {area.left + 8, area.top + (area.bottom - area.top) / 2};
        return ::GetAncestor(::WindowFromPoint(icon), GA_ROOT) == tray;
    });
    return shown ? std::optional(icon) : std::nullopt;
}

// A click of the left or right mouse button at a point of the screen. The move is part of the
// same input: a cursor placed beforehand can still be moved back by the pointer's own events
// under Wine, and the click would land where it was, on the tray icon, say.
inline void ClickAt(POINT point, bool right = false) {
    INPUT inputs[3]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
    }
    inputs[0].mi.dx = ::MulDiv(point.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    inputs[0].mi.dy = ::MulDiv(point.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    ::SendInput(3, inputs, sizeof(INPUT));
}

inline POINT CentreOf(HWND window) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// Clicks at `point` inside `window` until it is in front: a click that comes while a menu is
// still closing is not taken.
inline bool ClickIntoFront(HWND window, POINT point) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
        ClickAt(point);
        if (WaitUntil([&] { return ::GetForegroundWindow() == window; },
                      std::chrono::milliseconds(500))) {
            return true;
        }
    }
    return false;
}

using test::BringToFront;

// ---- Names the ANSI code page lacks

// A macro file of the fixtures, copied under a UTF-8 name into `folder`; its full name.
inline std::string CopyFixtureAs(const std::string& folder, const char* fixture,
                                 const std::string& name) {
    const std::string copy = folder + name;
    fs::copy_file(fs::path(TESSALY_FIXTURES) / "macrofiles" / fixture, PathFromUtf8(copy),
                  fs::copy_options::overwrite_existing);
    return copy;
}

// A window's title as the wide functions read it: the ANSI form would show "?" for the characters
// the code page lacks.
inline std::wstring WideWindowText(HWND window) {
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

// A text value under HKEY_CURRENT_USER read wide, without its terminating zero.
inline std::optional<std::wstring> WideTextValue(const char* keyPath, const char* name) {
    const auto key = OpenKey(keyPath, KEY_QUERY_VALUE);
    std::wstring text(1024, L'\0');
    DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (!key || ::RegQueryValueExW(key->get(), WideFromUtf8(name).c_str(), nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(size / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

// A process started from a UTF-8 command line through the wide function, as the shell starts one
// for a file whose name the ANSI code page lacks; ended when it goes, at the latest.
class WideStart {
  public:
    WideStart(const std::string& commandLine, const std::string& folder) {
        std::wstring line = WideFromUtf8(commandLine);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             WideFromUtf8(folder).c_str(), &startup, &started)) {
            ::CloseHandle(started.hThread);
            process_.reset(started.hProcess);
            id_ = started.dwProcessId;
        }
    }
    WideStart(const WideStart&) = delete;
    WideStart& operator=(const WideStart&) = delete;
    ~WideStart() {
        if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.get(), 1);
            ::WaitForSingleObject(process_.get(), 5000);
        }
    }

    DWORD Id() const { return id_; }

    // Whether the process ended by itself, in time, with `code`.
    bool EndedWith(DWORD code) const {
        DWORD exitCode = STILL_ACTIVE;
        return process_ &&
               ::WaitForSingleObject(
                   process_.get(), std::chrono::milliseconds(kPatience).count()) == WAIT_OBJECT_0 &&
               ::GetExitCodeProcess(process_.get(), &exitCode) && exitCode == code;
    }

  private:
    UniqueHandle process_;
    DWORD id_ = 0;
    DWORD startError_ = 0;
};

} // namespace tessaly::e2e
