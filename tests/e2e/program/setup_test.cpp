// setup.exe end to end: Tessaly's distribution installed, started, updated while it runs and
// uninstalled through their windows as a user does it; a hostile install.ini touches nothing
// outside the folder it installs into.
#include "../../support/bounded_waits.h"
#include "../../support/dialog_controls.h"
#include "../../support/file_bytes.h"
#include "../../support/program_processes.h"
#include "../../support/program_windows.h"
#include "../../support/registry_values.h"
#include "setup/ComWin32.h"
#include "setup/FilesWin32.h"
#include "setup/RegistryWin32.h"
#include "setup/ShellWin32.h"
// setup.exe numbers its controls on its own; only its Browse button shares a name with Tessaly's.
#pragma push_macro("IDC_BROWSE")
#undef IDC_BROWSE
#include "setup/SetupResource.h"
#pragma pop_macro("IDC_BROWSE")

#include <shellapi.h>

#include <set>

namespace tessaly::e2e {
namespace {

constexpr char kUninstallKeys[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// What the distribution holds besides the program's files.
const std::set<std::string> kSetupFiles = {"setup.exe", "install.ini", "license.txt",
                                           "tessaly-uninstall.ini"};

std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return files;
}

// The texts of a dialog's controls: what a message box says.
std::string TextsIn(HWND dialog) {
    std::string texts;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        texts += WindowText(child) + "\n";
    }
    return texts;
}

// A shown window of the process with this caption whose controls say `words`.
HWND WaitForBox(DWORD processId, const std::string& caption, const std::string& words) {
    HWND found = nullptr;
    WaitUntil([&] {
        for (const HWND dialog : DialogsOf(processId)) {
            if (::IsWindowVisible(dialog) && WindowText(dialog) == caption &&
                TextsIn(dialog).find(words) != std::string::npos) {
                found = dialog;
                return true;
            }
        }
        return false;
    });
    return found;
}

std::string ProcessImage(DWORD processId) {
    const UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (process == nullptr || !::QueryFullProcessImageNameA(process.get(), 0, path, &size)) {
        return {};
    }
    return path;
}

struct WindowSearch {
    std::string image;
    HWND found = nullptr;
};

BOOL CALLBACK FindMainWindowOfImage(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (WindowText(window).ends_with(kMainWindowSuffix) && ::IsWindowVisible(window) &&
        _stricmp(ProcessImage(processId).c_str(), search.image.c_str()) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// The main window of a Tessaly that runs from `program`, which Explorer, not the test, started.
HWND FindMainWindowOfProgram(const std::string& program) {
    WindowSearch search{program};
    ::EnumWindows(FindMainWindowOfImage, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND MainWindowOfProgram(const std::string& program) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindMainWindowOfProgram(program)) != nullptr; });
    return found;
}

// Ends a Tessaly that the test did not start by its Exit command, and waits for its end.
::testing::AssertionResult ExitTessaly(HWND mainWindow) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(mainWindow, &processId);
    const UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (process == nullptr || !::PostMessageA(mainWindow, WM_COMMAND, ID_FILE_EXIT, 0)) {
        return ::testing::AssertionFailure() << "Tessaly is not running";
    }
    if (::WaitForSingleObject(process.get(), 20000) != WAIT_OBJECT_0) {
        return ::testing::AssertionFailure() << "Tessaly still runs after its Exit command";
    }
    return ::testing::AssertionSuccess();
}

// Opens a shortcut as a double click in the Start menu does.
bool OpenShortcut(const fs::path& shortcut) {
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, "open", shortcut.string().c_str(),
                                                     nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

std::optional<std::string> IniValue(const fs::path& ini, const char* section, const char* key) {
    char value[1024] = {};
    ::GetPrivateProfileStringA(section, key, "\x01", value, sizeof value, ini.string().c_str());
    return std::string(value) == "\x01" ? std::nullopt : std::optional<std::string>(value);
}

// The setup folder and everything setup.exe writes outside it, removed before and after each test
// whatever its outcome.
class Setup : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        windows_ = setup::WindowsFolder();
        programs_ = setup::ProgramsFolder();
        desktop_ = setup::DesktopFolder();
        ASSERT_FALSE(windows_.empty() || programs_.empty() || desktop_.empty());
        CleanUp();
    }

    void TearDown() override {
        for (const std::string& program : installedPrograms_) {
            if (const HWND window = FindMainWindowOfProgram(program); window != nullptr) {
                ExitTessaly(window);
            }
        }
        CleanUp();
        Program::TearDown();
    }

    virtual void CleanUp() = 0;

    // The uninstaller as the installed programs list starts it: the registered command.
    const StartedProgram& StartUninstaller(const std::string& product) {
        const std::optional<std::string> command = setup::ReadRegistryString(
            HKEY_LOCAL_MACHINE, kUninstallKeys + product, "UninstallString");
        EXPECT_TRUE(command) << "no UninstallString for " << product;
        const std::string line = command.value_or("");
        const size_t split = line.find(" -f");
        return Start(line.substr(split + 1), line.substr(0, split));
    }

    setup::ComApartment com_; // the shortcuts are read through the shell's objects
    std::string windows_;
    std::string programs_;
    std::string desktop_;
    std::vector<std::string> installedPrograms_; // ended at teardown when still running
};

class SetupOfTessaly : public Setup {
  protected:
    void CleanUp() override {
        std::error_code ignored;
        fs::remove_all(fs::path(programs_) / "Tessaly", ignored);
        fs::remove(fs::path(desktop_) / "Tessaly.lnk", ignored);
        fs::remove(fs::path(windows_) / "tessaly-uninstall.ini", ignored);
        setup::DeleteRegistryTree(HKEY_LOCAL_MACHINE, std::string(kUninstallKeys) + "Tessaly");
    }
};

TEST_F(SetupOfTessaly, IsInstalledStartedUpdatedWhileItRunsAndUninstalled) {
    const fs::path dist = WindowsPath(TESSALY_DIST);
    const fs::path target = fs::path(folder_) / "Installed Tessaly";
    const std::string program = (target / "tessaly.exe").string();
    installedPrograms_.push_back(program);

    // Installed where the user chose, in the first group offered; started at the end. Setup is
    // started from another folder than its own, as a shortcut to it would.
    {
        const StartedProgram& setup = Start("", (dist / "setup.exe").string());
        HWND window = nullptr;
        ASSERT_NE(window = WaitForDialog(setup.Id(), "Setup"), nullptr);
        EXPECT_EQ(ItemText(window, IDC_PROGRAM_TITLE), "Tessaly");
        ::SetDlgItemTextA(window, IDC_TARGET_DIR, target.string().c_str());
        Press(window, IDOK);
        HWND box = nullptr;
        ASSERT_NE(box = WaitForDialog(setup.Id(), "License"), nullptr);
        EXPECT_NE(ItemText(box, IDC_LICENSE_TEXT).find("licence agreement"), std::string::npos);
        Press(box, IDOK);
        ASSERT_NE(box = WaitForBox(setup.Id(), "Question", "on your desktop"), nullptr);
        Press(box, IDYES);
        ASSERT_NE(box = WaitForBox(setup.Id(), "Question", "start 'Tessaly' now"), nullptr);
        Press(box, IDYES);
        EXPECT_TRUE(setup.EndsWith(0));
    }

    // Every file of the program, as the distribution holds it, and nothing else: no copy left
    // under a temporary name.
    std::set<std::string> programFiles = FilesBelow(dist);
    std::erase_if(programFiles, [](const std::string& name) { return kSetupFiles.contains(name); });
    EXPECT_EQ(FilesBelow(target), programFiles);
    for (const std::string& name : programFiles) {
        EXPECT_EQ(FileBytes((target / name).string()), FileBytes((dist / name).string())) << name;
    }

    // Registered for uninstalling, with what the uninstaller needs.
    const std::string uninstallIni = windows_ + "\\tessaly-uninstall.ini";
    EXPECT_EQ(setup::ReadRegistryString(HKEY_LOCAL_MACHINE, std::string(kUninstallKeys) + "Tessaly",
                                        "DisplayName"),
              "Tessaly");
    EXPECT_EQ(setup::ReadRegistryString(HKEY_LOCAL_MACHINE, std::string(kUninstallKeys) + "Tessaly",
                                        "UninstallString"),
              windows_ + "\\cvuninst.exe -f" + uninstallIni);
    EXPECT_TRUE(fs::exists(fs::path(windows_) / "cvuninst.exe"));
    EXPECT_EQ(IniValue(uninstallIni, "Parameters", "TargetDir"), target.string());
    EXPECT_EQ(IniValue(uninstallIni, "Parameters", "Group"), "Tessaly");
    EXPECT_EQ(IniValue(uninstallIni, "Parameters", "EXE"), "tessaly.exe");
    EXPECT_EQ(IniValue(uninstallIni, "File List", "help\\contents.html"), "help\\contents.html");
    EXPECT_EQ(IniValue(uninstallIni, "File List", "skins"), "skins*");

    // The group's icons and the desktop's lead to the installed files.
    const fs::path group = fs::path(programs_) / "Tessaly";
    for (const auto& [shortcut, file] :
         {std::pair{group / "Tessaly.lnk", target / "tessaly.exe"},
          std::pair{group / "Tessaly Help.lnk", target / "help" / "contents.html"},
          std::pair{group / "Sample Macros.lnk", target / "Sample Macros.tsy"},
          std::pair{fs::path(desktop_) / "Tessaly.lnk", target / "tessaly.exe"}}) {
        const std::optional<std::string> leadsTo = setup::ResolveShortcutTarget(shortcut.string());
        ASSERT_TRUE(leadsTo) << shortcut;
        EXPECT_EQ(fs::path(*leadsTo), file) << shortcut;
    }

    // Started by setup, and again from its icon.
    HWND tessaly = nullptr;
    ASSERT_NE(tessaly = MainWindowOfProgram(program), nullptr) << "setup did not start Tessaly";
    ASSERT_TRUE(ExitTessaly(tessaly));
    ASSERT_TRUE(OpenShortcut(group / "Tessaly.lnk"));
    ASSERT_NE(tessaly = MainWindowOfProgram(program), nullptr) << "its icon did not start it";

    // An update while it runs: setup names it and waits; once it is closed the update goes on
    // into the folder of the installation, and brings a damaged file back.
    const fs::path damaged = target / "help" / "howto.html";
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << "damaged";
    {
        const StartedProgram& setup = Start("/quillup", (dist / "setup.exe").string());
        HWND box = nullptr;
        ASSERT_NE(box = WaitForBox(setup.Id(), "Setup", "following programs"), nullptr);
        EXPECT_NE(TextsIn(box).find("\nTessaly\n"), std::string::npos) << TextsIn(box);
        // It keeps asking while Tessaly runs.
        Press(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }));
        ASSERT_NE(box = WaitForBox(setup.Id(), "Setup", "following programs"), nullptr);
        ASSERT_TRUE(ExitTessaly(tessaly));
        Press(box, IDOK);
        ASSERT_NE(box = WaitForDialog(setup.Id(), "License"), nullptr);
        Press(box, IDOK);
        ASSERT_NE(box = WaitForBox(setup.Id(), "Question", "on your desktop"), nullptr);
        Press(box, IDNO);
        ASSERT_NE(box = WaitForBox(setup.Id(), "Question", "start 'Tessaly' now"), nullptr);
        Press(box, IDNO);
        EXPECT_TRUE(setup.EndsWith(0));
    }
    EXPECT_EQ(FileBytes(damaged.string()), FileBytes((dist / "help" / "howto.html").string()));
    EXPECT_EQ(FilesBelow(target), programFiles);

    // Uninstalled from the installed programs list while it runs: the uninstaller names it and
    // waits; then everything setup wrote is gone but a file the user put into the group.
    std::ofstream(group / "My notes.txt") << "mine";
    ASSERT_TRUE(OpenShortcut(group / "Tessaly.lnk"));
    ASSERT_NE(tessaly = MainWindowOfProgram(program), nullptr);
    {
        const StartedProgram& uninstaller = StartUninstaller("Tessaly");
        HWND box = nullptr;
        ASSERT_NE(box = WaitForBox(uninstaller.Id(), "Uninstall", "Tessaly is still running"),
                  nullptr);
        const HWND window = DialogTitled(uninstaller.Id(), "Tessaly Uninstaller");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(ExitTessaly(tessaly));
        Press(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] {
            return ItemText(window, IDC_UNINSTALL_STATUS) == "Finished uninstalling Tessaly";
        })) << ItemText(window, IDC_UNINSTALL_STATUS);
        Press(window, IDOK);
        EXPECT_TRUE(uninstaller.EndsWith(0));
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(FilesBelow(group), std::set<std::string>{"My notes.txt"});
    EXPECT_FALSE(fs::exists(fs::path(desktop_) / "Tessaly.lnk"));
    EXPECT_FALSE(fs::exists(uninstallIni));
    EXPECT_FALSE(setup::ReadRegistryString(HKEY_LOCAL_MACHINE,
                                           std::string(kUninstallKeys) + "Tessaly", "DisplayName")
                     .has_value());
    EXPECT_FALSE(OpenKey(kSettingsKey, KEY_READ).has_value()) << "the settings stay";
}

// An install.ini and an uninstall INI whose entries lead out of their folders: the rest is
// installed and uninstalled, and what lies around the folders stays as it was.
class HostileSetup : public Setup {
  protected:
    void CleanUp() override {
        std::error_code ignored;
        fs::remove_all(fs::path(programs_) / "Hostile", ignored);
        fs::remove(fs::path(programs_) / "Escaped.lnk", ignored);
        fs::remove(fs::path(windows_) / "hostile-uninstall.ini", ignored);
        fs::remove(fs::path(windows_) / "escaped.txt", ignored);
        setup::DeleteRegistryTree(HKEY_LOCAL_MACHINE, std::string(kUninstallKeys) + "Hostile");
    }
};

TEST_F(HostileSetup, TouchesNothingOutsideItsFolders) {
    const fs::path download = fs::path(folder_) / "download";
    const fs::path target = fs::path(folder_) / "product" / "target";
    const fs::path canary = fs::path(folder_) / "canary";
    fs::create_directories(download);
    fs::create_directories(canary);
    fs::create_directories(target.parent_path());
    std::ofstream(canary / "keep.txt") << "keep";
    std::ofstream(fs::path(folder_) / "product" / "keep.txt") << "keep";
    fs::copy_file(fs::path(WindowsPath(TESSALY_DIST)) / "setup.exe", download / "setup.exe");
    std::ofstream(download / "ok.txt") << "ok";
    std::ofstream(download / "install.ini") << "[Parameters]\n"
                                               "ProgramTitle=Hostile\n"
                                               "TargetDir="
                                            << target.string()
                                            << "\n"
                                               "Groups=Hostile;\n"
                                               "UninstallIni=hostile-uninstall.ini\n"
                                               "[Delete File List]\n"
                                               "1=..\\*\n"
                                               "2=..*\n"
                                               "3=..\\..\\canary\\*\n"
                                               "[File List]\n"
                                               "ok.txt=ok.txt\n"
                                               "..\\escaped.txt=ok.txt\n"
                                               "..\\..\\canary\\keep.txt=ok.txt\n"
                                            << windows_
                                            << "\\escaped.txt=ok.txt\n"
                                               "[Icons]\n"
                                               "Ok=ok.txt\n"
                                               "..\\Escaped=ok.txt\n";
    std::ofstream(download / "hostile-uninstall.ini") << "[File List]\n"
                                                         "up=..*\n"
                                                         "canary=..\\..\\canary*\n"
                                                         "keep=..\\keep.txt\n";

    {
        const StartedProgram& setup = Start("", (download / "setup.exe").string());
        HWND window = nullptr;
        ASSERT_NE(window = WaitForDialog(setup.Id(), "Setup"), nullptr);
        Press(window, IDOK);
        HWND box = nullptr;
        ASSERT_NE(box = WaitForBox(setup.Id(), "Setup", "were left out"), nullptr);
        const std::string report = TextsIn(box);
        for (const char* entry : {"..\\escaped.txt", "..\\..\\canary\\keep.txt", "..\\Escaped"}) {
            EXPECT_NE(report.find(entry), std::string::npos) << entry << " in " << report;
        }
        Press(box, IDOK);
        EXPECT_TRUE(setup.EndsWith(0));
    }
    EXPECT_EQ(FilesBelow(target), std::set<std::string>{"ok.txt"});
    EXPECT_TRUE(fs::exists(fs::path(programs_) / "Hostile" / "Ok.lnk"));
    EXPECT_FALSE(fs::exists(fs::path(programs_) / "Escaped.lnk"));
    EXPECT_FALSE(fs::exists(fs::path(windows_) / "escaped.txt"));
    EXPECT_FALSE(fs::exists(fs::path(folder_) / "product" / "escaped.txt"));

    {
        const StartedProgram& uninstaller = StartUninstaller("Hostile");
        HWND box = nullptr;
        ASSERT_NE(box = WaitForBox(uninstaller.Id(), "Setup", "were left out"), nullptr);
        Press(box, IDOK);
        const HWND window = DialogTitled(uninstaller.Id(), "Hostile Uninstaller");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([&] {
            return ItemText(window, IDC_UNINSTALL_STATUS) == "Finished uninstalling Hostile";
        }));
        Press(window, IDOK);
        EXPECT_TRUE(uninstaller.EndsWith(0));
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(FileBytes((canary / "keep.txt").string()), "keep");
    EXPECT_EQ(FileBytes((fs::path(folder_) / "product" / "keep.txt").string()), "keep");
    EXPECT_TRUE(fs::exists(download / "setup.exe"));
}

} // namespace
} // namespace tessaly::e2e
