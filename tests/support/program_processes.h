// tessaly.exe and the other programs that an end-to-end test starts as a user does: started
// and ended by the test, the fixture that gives each test its own folder and puts the settings
// back, and the files and names the program keeps outside its folder.
#pragma once

#include "bounded_waits.h"
#include "file_bytes.h"
#include "program_windows.h"
#include "registry_values.h"
#include "resources/resource.h"
#include "store/Utf8Path.h"
#include "system/HandlesWin32.h"
#include "system/WideTextWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace tessaly::e2e {

// The end-to-end tests use the Windows tests' helpers as their own.
using namespace test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kSettingsKey[] = "Software\\Ondrevo\\Tessaly";
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunValueName[] = "Tessaly";
constexpr char kRunningSemaphore[] = "Vandrisko is Running";
constexpr char kCurrentHeader[] = "Vandrisko 5.0, Data Stream Version 1.6";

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

inline bool InstanceRunning() {
    const UniqueHandle running(::OpenSemaphoreA(SYNCHRONIZE, FALSE, kRunningSemaphore));
    return running != nullptr;
}

inline std::string HandOffFilePath() {
    char folder[MAX_PATH + 1] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "~vdktemp.ini";
}

inline std::string FirstLine(const std::string& path) {
    const std::string bytes = FileBytes(path);
    return bytes.substr(0, bytes.find_first_of("\r\n"));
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

// ---- Names the ANSI code page lacks

// A macro file of the fixtures, copied under a UTF-8 name into `folder`; its full name.
inline std::string CopyFixtureAs(const std::string& folder, const char* fixture,
                                 const std::string& name) {
    const std::string copy = folder + name;
    fs::copy_file(fs::path(TESSALY_FIXTURES) / "macrofiles" / fixture, PathFromUtf8(copy),
                  fs::copy_options::overwrite_existing);
    return copy;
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
};

} // namespace tessaly::e2e
