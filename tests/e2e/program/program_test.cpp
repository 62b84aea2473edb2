// tessaly.exe started as a user starts it: its instances and their hand-off, its main window, its
// settings in the registry and the macro files it writes. Every test starts real processes of the
// built program and watches them from outside, through their windows, the registry and the files.
#include "../../support/macro_rows.h"
#include "../../support/notification_area.h"
#include "../../support/program_processes.h"
#include "../../support/program_windows.h"
#include "../../support/registry_values.h"
#include "../../support/user_input.h"
#include "store/MacroFile.h"
#include "system/HandlesWin32.h"
#include "system/WideTextWin32.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

using namespace e2e;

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

TEST_F(Program, WhileHiddenItWaitsInTheTrayAndAClickBringsItBack) {
    const std::string file = CopyFixture("v1_6.tsy", "tray.tsy");
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    ASSERT_FALSE(::IsWindowVisible(window));

    const std::optional<POINT> icon = TrayIconPoint();
    ASSERT_TRUE(icon.has_value()) << "no notification area";
    ClickAt(*icon);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(window) != FALSE; }))
        << "a click on the icon did not bring the window back";
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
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

    ASSERT_TRUE(::PostMessageA(window, WM_COMMAND, ID_OPTIONS_AUTOSTART, 0));
    std::optional<RegistryValue> value;
    ASSERT_TRUE(WaitUntil([&] { return (value = ReadValue(kRunKey, kRunValueName)).has_value(); }))
        << "no Run value written";
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(value->Text(), (GetParam().quoted ? Quoted(program) : program) + " /m");

    ASSERT_TRUE(::PostMessageA(window, WM_COMMAND, ID_OPTIONS_AUTOSTART, 0));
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

// A run-mode start without a trigger says so and ends, as one with a trigger the file lacks does,
// leaving no process behind.
TEST_F(Program, RunModeWithoutATriggerSaysSoAndEnds) {
    const std::string file = CopyFixture("v1_6.tsy", "no trigger.tsy");
    const StartedProgram& run = Start("-r " + Quoted(file));
    HWND error = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (error = DialogTitled(run.Id(), "Error")) != nullptr; }))
        << "no error box for a run without a trigger";
    EXPECT_EQ(ItemText(error, kMessageBoxText), "Unable to locate the hotkey");
    Press(error, IDOK);
    EXPECT_TRUE(run.EndsWith(0));
}

// Only the running instance makes the macro file type its own. A run-mode start (a shortcut, a
// schedule, an exported macro's player in its temporary folder) leaves it as it was, so that a
// double-click on a macro file never starts a player that is gone.
TEST_F(Program, OnlyANormalStartTakesTheFileType) {
    constexpr char kOpenKey[] = "Software\\Classes\\Tessaly.Data\\shell\\open\\command";
    const std::optional<RegistryValues> saved = ReadKey(kOpenKey);
    const std::string marker = "\"C:\\Program Files\\Tessaly\\tessaly.exe\" \"%1\"";
    WriteValue(kOpenKey, "", RegistryValue{REG_SZ, {marker.begin(), marker.end() + 1}});
    // A folder with a space, as a temporary folder may have: the command quotes the program.
    const std::string player = CopyProgram("the player", "tessaly.exe");
    const std::string file = CopyFixture("v1_6.tsy", "played.tsy");

    const StartedProgram& run = Start("-r\"Ctrl + Shift + F12\" " + Quoted(file), player);
    HWND error = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (error = DialogTitled(run.Id(), "Error")) != nullptr; }));
    Press(error, IDOK);
    ASSERT_TRUE(run.EndsWith(0));
    EXPECT_EQ(ReadValue(kOpenKey, "").value_or(RegistryValue{}).Text(), marker);

    const StartedProgram& normal = Start(Quoted(file), player);
    ASSERT_TRUE(normal.Settled());
    const HWND window = normal.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    EXPECT_EQ(ReadValue(kOpenKey, "").value_or(RegistryValue{}).Text(), Quoted(player) + " \"%1\"");
    EXPECT_TRUE(ExitsOnExitCommand(normal, window));
    RestoreKey(kOpenKey, saved);
}

// A file whose name the ANSI code page lacks, started as the shell starts a double-clicked file:
// the window shows it, Exit saves to it, and the settings keep its name.
TEST_F(Program, AFileNamedBeyondTheCodePageOpensAtTheStartAndExitSavesIt) {
    const std::string file = CopyFixtureAs(folder_, "v1_0.tsy", test::Utf8(u8"日本.tsy"));
    const WideStart program(Quoted(ProgramPath()) + " " + Quoted(file), folder_);
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = MainWindowOf(program.Id())) != nullptr; }))
        << "no main window";
    EXPECT_EQ(WideWindowText(window), L"日本 - Tessaly");

    ASSERT_TRUE(::PostMessageA(window, WM_COMMAND, ID_FILE_EXIT, 0));
    ASSERT_TRUE(program.EndedWith(0));
    EXPECT_TRUE(ReadWholeFile(file).value_or("").starts_with(kCurrentHeader));
    EXPECT_EQ(WideTextValue(kSettingsKey, "Last File Name"), WideFromUtf8(file));
}

// Such a file chosen in the Open dialog, its name typed as a user types it there.
TEST_F(Program, TheOpenDialogOpensAFileNamedBeyondTheCodePage) {
    const std::string file = CopyFixtureAs(folder_, "v1_1.tsy", test::Utf8(u8"日本.tsy"));
    const StartedProgram& program = Start(Quoted(CopyFixture("v1_6.tsy", "first.tsy")));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";

    ::PostMessageA(window, WM_COMMAND, ID_FILE_OPEN, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        dialog = DialogTitled(program.Id(), "Open");
        return dialog != nullptr && ::IsWindowVisible(dialog);
    })) << "no Open dialog";
    // The dialog's file name box: a combo box in the dialog of today, an edit in the older one.
    constexpr int kFileNameCombo = 0x47C;
    constexpr int kFileNameEdit = 0x480;
    const int nameBox = ::GetDlgItem(dialog, kFileNameCombo) ? kFileNameCombo : kFileNameEdit;
    ASSERT_TRUE(::SetDlgItemTextW(dialog, nameBox, WideFromUtf8(file).c_str()));
    Press(dialog, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return WideWindowText(window) == L"日本 - Tessaly"; }))
        << WindowText(window);
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
}

// A second start naming such a file, as a double-click on it starts one, hands the name over
// whole: the running window shows that file.
TEST_F(Program, ASecondStartHandsOverAFileNamedBeyondTheCodePage) {
    const std::string first = CopyFixture("v1_6.tsy", "first.tsy");
    const std::string second = CopyFixtureAs(folder_, "v1_1.tsy", test::Utf8(u8"日本.tsy"));
    const StartedProgram& running = Start(Quoted(first));
    ASSERT_TRUE(running.Settled());
    const HWND window = running.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no main window";

    const WideStart later(Quoted(ProgramPath()) + " " + Quoted(second), folder_);
    ASSERT_TRUE(later.EndedWith(0));
    EXPECT_TRUE(WaitUntil([&] { return WideWindowText(window) == L"日本 - Tessaly"; }))
        << WindowText(window);
    EXPECT_TRUE(ExitsOnExitCommand(running, window));
}

} // namespace
} // namespace tessaly
