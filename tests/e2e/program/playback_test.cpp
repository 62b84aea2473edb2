// Macros played into another program as a user starts them: by their hot keys, from menus, from
// the command line and as exported executables.
#include "../../support/hot_key_probe.h"
#include "../../support/macro_rows.h"
#include "../../support/playback_target.h"
#include "../../support/program_processes.h"
#include "../../support/program_windows.h"
#include "../../support/registry_values.h"
#include "../../support/user_input.h"
#include "playback/ExportedExecutable.h"
#include "resources/resource.h"
#include "store/MacroFile.h"
#include "system/ExportWin32.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

using namespace e2e;

// With -r and a trigger, the program plays that macro without the key being pressed. The test
// sends no key itself, so the text in the target can only come from the start, and the program
// must then end by itself.
TEST_F(Playback, RunModePlaysTheMacroIntoItsProgramAndEnds) {
    StartTarget();
    const std::string file = WriteMacros("run.tsy", TypingRow("Ctrl + F5", "abc"));
    const StartedProgram& run = Start("-r\"Ctrl + F5\" " + Quoted(file));
    EXPECT_TRUE(Typed("abc"));
    EXPECT_TRUE(run.EndsWith(0));
}

// Characters that the keyboard layout has no key for reach the text box as themselves.
TEST_F(Playback, RunModeTypesEveryCharacterOfTheMacroWhateverTheKeyboard) {
    StartTarget();
    const std::string typed = "caf\xE9 \x80"
                              "5 na\xEFve \xDF";
    const std::string file = WriteMacros("characters.tsy", TypingRow("Ctrl + F5", typed));
    const StartedProgram& run = Start("-r\"Ctrl + F5\" " + Quoted(file));
    EXPECT_TRUE(Typed(typed));
    EXPECT_TRUE(run.EndsWith(0));
    const HWND box = ::FindWindowExA(WindowTitled(kTargetTitle), nullptr, "EDIT", nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WideControlText(box), L"caf\u00e9 \u20ac5 na\u00efve \u00df");
}

TEST_F(Playback, TheHotKeyPlaysTheMacroAndTheTriggersAreArmedAgainAfterwards) {
    StartTarget();
    const std::string file = WriteMacros("keys.tsy", TypingRow("Ctrl + F6", "xy"));
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_TRUE(program.Settled());
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F6); }))
        << "the macro's hot key is not armed";

    PressWithControl(VK_F6);
    EXPECT_TRUE(Typed("xy"));
    // The triggers are armed again once the playback has ended.
    ::SetForegroundWindow(elsewhere_.get());
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F6); }));
    PressWithControl(VK_F6);
    EXPECT_TRUE(Typed("xyxy"));
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
    // The file holds the macro as it was: nothing the playback added is saved.
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    ASSERT_EQ(saved.Size(), 1u);
    EXPECT_EQ(saved.Row(0).record.events->events,
              TypingRow("Ctrl + F6", "xy").record.events->events);
}

TEST_F(Playback, KeysCombinationsDelayAndClickReachTheTargetAsWritten) {
    StartTarget();
    const std::string file = WriteMacros(
        "keys.tsy", TypingRow("Ctrl + F8", "a<Shift Down>b<Shift Up>\r\n<Delay (700)>c"
                                           "<Alt Down>x<Alt Up>"
                                           "<Left Button Down (150, 180)><Left Button Up (150, "
                                           "180)>d"));
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_NE(StartArmed(program, VK_F8), nullptr);

    PressWithControl(VK_F8);
    // Traced through the macro: a, then b under Shift gives B, the line break gives one Enter,
    // seen as \r, then c and d. The x is missing because Alt was down, and the click adds no text.
    ASSERT_TRUE(Typed("aB\rcd"));
    const std::vector<TargetMessage> messages = MessagesIn(log_);
    SCOPED_TRACE("the target's log:\n" + FileBytes(log_));
    // Alt held turns x into a system key.
    EXPECT_TRUE(FirstMessage(messages, "WM_SYSKEYDOWN", 'X'));
    // An ordinary key-down for X would mean that Alt was not yet down, or was already up, when x
    // was played.
    EXPECT_FALSE(FirstMessage(messages, "WM_KEYDOWN", 'X'));

    const auto enter = FirstMessage(messages, "WM_KEYDOWN", VK_RETURN);
    // Key messages carry virtual key codes, and a letter key's code is its capital, so a typed
    // small c is looked up as 'C'.
    const auto c = FirstMessage(messages, "WM_KEYDOWN", 'C');
    ASSERT_TRUE(enter && c);
    // The Delay stands between Enter and c, so the gap between their key-downs measures it. With
    // 20 ms of tolerance, 680 ms or more passes; there is no upper limit, so a slow machine does
    // not fail the test.
    EXPECT_GE(c->time - enter->time, 700u - 20u) << "the Delay did not hold the playback";

    const auto down = FirstMessage(messages, "WM_LBUTTONDOWN");
    const auto up = FirstMessage(messages, "WM_LBUTTONUP");
    ASSERT_TRUE(down && up);
    // The press and the release are checked separately, since a release at another point would be
    // a drag and not a click.
    EXPECT_EQ(std::pair(down->x, down->y), std::pair(150L, 180L));
    EXPECT_EQ(std::pair(up->x, up->y), std::pair(150L, 180L));
}

TEST_F(Playback, OneHotKeyPlaysTheMacroOfTheWindowInFrontElseTheAnyProgramOne) {
    StartTarget();
    const std::string otherLog = folder_ + "other.log";
    const HWND other = StartOtherTarget("Other Window", otherLog);
    ASSERT_NE(other, nullptr);
    const HWND target = WindowTitled(kTargetTitle);

    // Neither brings a window to the front: each types into the window that is there.
    MacroRow specific = TypingRow("Ctrl + F9", "t");
    specific.record.events->activateTitle.clear();
    specific.record.events->programTitle = kTargetTitle;
    specific.typeText = TypeTextOf(specific.record);
    MacroRow anyProgram = TypingRow("Ctrl + F9", "o");
    anyProgram.record.events->activateTitle.clear();
    std::vector<MacroRow> rows;
    rows.push_back(std::move(specific));
    rows.push_back(std::move(anyProgram));
    const std::string file = WriteMacros("specific.tsy", std::move(rows));
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_NE(StartArmed(program, VK_F9), nullptr);

    ASSERT_TRUE(BringToFront(target));
    PressWithControl(VK_F9);
    EXPECT_TRUE(Typed("t"));

    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F9); }));
    ASSERT_TRUE(BringToFront(other));
    PressWithControl(VK_F9);
    EXPECT_TRUE(Typed("o", otherLog));
    EXPECT_EQ(e2e::TypedInto(log_), "t");
}

TEST_F(Playback, TheStopKeyEndsAForeverRepeatingMacroAndTheTriggersComeBack) {
    // A stored speed marks the settings as not a first run, which would write the defaults.
    WriteValue(kSettingsKey, "Playback Speed", NumberValue(5));
    WriteValue(kSettingsKey, "Macro Stop Hot Key", TextValue("Ctrl + F11"));
    StartTarget();
    MacroRow forever = TypingRow("Ctrl + F10", "z<Delay (100)>");
    forever.record.events->repeatType = kRepeatForever;
    const std::string file = WriteMacros("forever.tsy", std::move(forever));
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_NE(StartArmed(program, VK_F10), nullptr);
    ASSERT_TRUE(ProgramHoldsHotKey(VK_F11)) << "the stop key is not registered";

    PressWithControl(VK_F10);
    ASSERT_TRUE(WaitUntil([&] { return e2e::TypedInto(log_).size() >= 3; }))
        << "the macro does not repeat; the target got \"" << e2e::TypedInto(log_) << "\"";
    PressWithControl(VK_F11);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F10); }))
        << "the macro's hot key is not armed again after the stop";

    // Keys that must not come cannot be waited for: the target is watched for a while instead.
    const std::string stopped = e2e::TypedInto(log_);
    test::PumpFor(kQuietWatch);
    EXPECT_EQ(e2e::TypedInto(log_), stopped) << "the macro still plays after the stop key";
    EXPECT_EQ(stopped, std::string(stopped.size(), 'z'));
}

TEST_F(Playback, PauseAndEnterDataHandBackToTheUserAndTheMacroGoesOn) {
    StartTarget();
    const MacroRow row =
        TypingRow("Ctrl + F2", "a<Pause:(100)(200)(Wait here)>b<EnterData:(Your name)>c");
    const std::string file = WriteMacros("asks.tsy", row);
    const StartedProgram& program = Start("/m " + Quoted(file));
    const HWND mainWindow = StartArmed(program, VK_F2);
    ASSERT_NE(mainWindow, nullptr);

    PressWithControl(VK_F2);
    HWND pause = nullptr;
    // Shown, and so placed: the window exists a moment before it has its place.
    ASSERT_TRUE(WaitUntil([&] {
        pause = DialogTitled(program.Id(), "Tessaly Pause");
        return pause != nullptr && ::IsWindowVisible(pause);
    }));
    EXPECT_TRUE(Typed("a"));
    RECT bounds{};
    ::GetWindowRect(pause, &bounds);
    EXPECT_EQ(std::pair(bounds.left, bounds.top), std::pair(100L, 200L));
    EXPECT_EQ(ItemText(pause, IDC_PAUSE_MESSAGE), "Wait here");
    Press(pause, IDOK);

    // Shown, and so initialised: the window has its caption before it has its label.
    HWND enterData = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        enterData = DialogTitled(program.Id(), "Enter your data");
        return enterData != nullptr && ::IsWindowVisible(enterData);
    }));
    EXPECT_TRUE(Typed("ab"));
    EXPECT_EQ(ItemText(enterData, IDC_PROMPT), "Your name");
    // The entered text is macro text: its tags are keys.
    ::SetDlgItemTextA(enterData, IDC_DATA, "d<Shift Down>e<Shift Up>\r\n");
    Press(enterData, IDOK);
    EXPECT_TRUE(Typed("abdE\rc"));

    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F2); }));
    EXPECT_TRUE(ExitsOnExitCommand(program, mainWindow));
    // What Enter Data inserted was for that run only.
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    ASSERT_EQ(saved.Size(), 1u);
    EXPECT_EQ(saved.Row(0).record.events->events, row.record.events->events);
}

// A save while the pause window is up (the main window brought back from the tray meanwhile)
// writes the macro as the user made it, not what the playback added to it for its time.
TEST_F(Playback, SavingDuringAPauseWritesTheMacroAsItWasMade) {
    StartTarget();
    const MacroRow row = TypingRow("Ctrl + F3", "a<Pause:(0)(0)(Save now)>b");
    const std::string file = WriteMacros("pause and save.tsy", row);
    const StartedProgram& program = Start("/m " + Quoted(file));
    const HWND mainWindow = StartArmed(program, VK_F3);
    ASSERT_NE(mainWindow, nullptr);

    PressWithControl(VK_F3);
    HWND pause = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (pause = DialogTitled(program.Id(), "Tessaly Pause")) != nullptr; }));
    DWORD_PTR ignored = 0;
    ASSERT_NE(::SendMessageTimeoutA(mainWindow, WM_COMMAND, ID_FILE_SAVE, 0, SMTO_ABORTIFHUNG,
                                    10000, &ignored),
              0);
    MacroCollection saved;
    ASSERT_EQ(LoadMacroFile(file, saved).status, LoadStatus::Loaded);
    ASSERT_EQ(saved.Size(), 1u);
    EXPECT_EQ(saved.Row(0).record.events->events, row.record.events->events);

    Press(pause, IDOK);
    EXPECT_TRUE(Typed("ab"));
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F3); }));
    EXPECT_TRUE(ExitsOnExitCommand(program, mainWindow));
}

// While a macro waits for its program to come up, the program answers, and the stop key ends the
// macro before it types anything.
TEST_F(Playback, TheProgramAnswersDuringTheActivateDelayAndTheStopKeyEndsTheMacro) {
    StartTarget();
    constexpr std::chrono::seconds kActivateDelay{3};
    MacroRow row = TypingRow("Ctrl + F5", "late");
    row.record.events->activateDelay = static_cast<int32_t>(kActivateDelay.count());
    const StartedProgram& program = Start("/m " + Quoted(WriteMacros("delay.tsy", std::move(row))));
    const HWND mainWindow = StartArmed(program, VK_F5);
    ASSERT_NE(mainWindow, nullptr);
    const HWND target = WindowTitled(kTargetTitle);

    const auto pressed = std::chrono::steady_clock::now();
    PressWithControl(VK_F5);
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == target; }));
    DWORD_PTR ignored = 0;
    EXPECT_NE(::SendMessageTimeoutA(mainWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored), 0)
        << "the program does not answer while the macro waits";
    // The stop key is the Pause key unless the settings name another.
    PressKey(VK_PAUSE);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F5); }));
    // Past the delay, nothing was typed: what must not come is watched for until the macro
    // would have typed it, and a while longer.
    test::PumpFor(pressed + kActivateDelay + kQuietWatch - std::chrono::steady_clock::now());
    EXPECT_EQ(e2e::TypedInto(log_), "");
    EXPECT_TRUE(ExitsOnExitCommand(program, mainWindow));
}

// A keystroke macro chosen from a Menu macro types into the program that was in front when the
// menu's hot key was pressed, as its own hot key would.
TEST_F(Playback, AMacroChosenFromAMenuTypesIntoTheProgramInFront) {
    StartTarget();
    const HWND target = WindowTitled(kTargetTitle);
    MacroRow typing = TypingRow("Ctrl + F8", "OK");
    typing.record.events->activateTitle.clear();
    std::vector<MacroRow> rows;
    rows.push_back(
        test::MenuRow("Ctrl + F4", "offers one", {"Pick", {{"&OK", "Ctrl + F8", "types OK"}}}));
    rows.push_back(std::move(typing));
    const StartedProgram& program =
        Start("/m " + Quoted(WriteMacros("menu front.tsy", std::move(rows))));
    const HWND mainWindow = StartArmed(program, VK_F4);
    ASSERT_NE(mainWindow, nullptr);

    ASSERT_TRUE(BringToFront(target));
    PressWithControl(VK_F4);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = PopupMenuOf(program.Id())) != nullptr; }))
        << "no menu popped up";
    ::PostMessageA(menu, WM_CHAR, 'o', 0);
    EXPECT_TRUE(Typed("OK"));
    EXPECT_EQ(::GetForegroundWindow(), target);
    ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F4); }));
    EXPECT_TRUE(ExitsOnExitCommand(program, mainWindow));
}

TEST_F(Playback, AProgramMacroReportsAMissingEntryAndOpensTheNextOne) {
    const std::string missing = folder_ + "missing.exe";
    const std::string opened = "Opened Target";
    EndAtTearDown(opened);
    const std::string file =
        WriteMacros("programs.tsy",
                    test::ProgramRow("Ctrl + F3", "opens two",
                                     {{missing, "", 1},
                                      {WindowsPath(TESSALY_TARGET),
                                       Quoted(folder_ + "opened.log") + " " + Quoted(opened), 1}}));
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_NE(StartArmed(program, VK_F3), nullptr);

    PressWithControl(VK_F3);
    HWND error = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (error = DialogTitled(program.Id(), "Error")) != nullptr; }));
    EXPECT_EQ(ItemText(error, kMessageBoxText),
              "The specified file (" + missing + ") was not found.");
    Press(error, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return WindowTitled(opened) != nullptr; }))
        << "the entry after the missing one was not opened";
}

TEST_F(Playback, AMenuMacroPlaysTheChosenEntryAndEscapeChoosesNothing) {
    StartTarget();
    std::vector<MacroRow> rows;
    rows.push_back(test::MenuRow(
        "Ctrl + F4", "offers two",
        {"Pick one", {{"&First", "Ctrl + F8", "types 1"}, {"&Second", "Ctrl + F9", "types 2"}}}));
    rows.push_back(TypingRow("Ctrl + F8", "1"));
    rows.push_back(TypingRow("Ctrl + F9", "2"));
    const std::string file = WriteMacros("menu.tsy", std::move(rows));
    const StartedProgram& program = Start("/m " + Quoted(file));
    ASSERT_NE(StartArmed(program, VK_F4), nullptr);

    const auto popUp = [&] {
        PressWithControl(VK_F4);
        HWND menu = nullptr;
        WaitUntil([&] { return (menu = PopupMenuOf(program.Id())) != nullptr; });
        return menu;
    };
    struct Choice {
        WPARAM message;
        WPARAM key;
        const char* typed;
    };
    for (const Choice& choice : {Choice{WM_CHAR, 's', "2"}, Choice{WM_KEYDOWN, VK_ESCAPE, "2"},
                                 Choice{WM_CHAR, 'f', "21"}}) {
        SCOPED_TRACE(choice.key);
        const HWND menu = popUp();
        ASSERT_NE(menu, nullptr) << "no menu popped up";
        ::PostMessageA(menu, static_cast<UINT>(choice.message), choice.key, 0);
        ASSERT_TRUE(WaitUntil([&] { return PopupMenuOf(program.Id()) == nullptr; }));
        EXPECT_TRUE(Typed(choice.typed));
        ASSERT_TRUE(WaitUntil([] { return ProgramHoldsHotKey(VK_F4); }));
    }
}

// A run-mode start plays from its own file while another instance runs, or says that the file
// has no macro under its trigger, and leaves everything else as it was: no hand-off, no saved
// file, no written settings, the running instance with its file and its triggers.
TEST_F(Playback, RunModeBesideARunningInstanceTouchesNothingElse) {
    StartTarget();
    const std::string running = WriteMacros("running.tsy", TypingRow("Ctrl + F6", "no"));
    const std::string played = WriteMacros("run.tsy", TypingRow("Ctrl + F5", "run"));
    const std::string playedBefore = FileBytes(played);
    const StartedProgram& first = Start("/m " + Quoted(running));
    const HWND window = StartArmed(first, VK_F6);
    ASSERT_NE(window, nullptr);
    const std::string title = WindowText(window);
    const std::optional<RegistryValues> settingsBefore = ReadKey(kSettingsKey);
    ASSERT_TRUE(settingsBefore.has_value());

    const StartedProgram& run = Start("-r\"Ctrl + F5\" " + Quoted(played));
    EXPECT_TRUE(Typed("run"));
    EXPECT_TRUE(run.EndsWith(0));

    const StartedProgram& missing = Start("-r\"Ctrl + Shift + F12\" " + Quoted(played));
    HWND error = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (error = DialogTitled(missing.Id(), "Error")) != nullptr; }))
        << "no error box for a trigger the file does not have";
    EXPECT_EQ(ItemText(error, kMessageBoxText), "Unable to locate the hotkey (Ctrl + Shift + F12)");
    Press(error, IDOK);
    EXPECT_TRUE(missing.EndsWith(0));

    EXPECT_EQ(FileBytes(played), playedBefore);
    EXPECT_EQ(ReadKey(kSettingsKey), settingsBefore);
    EXPECT_EQ(::GetFileAttributesA(HandOffFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(InstanceRunning());
    EXPECT_TRUE(Answers(window));
    EXPECT_EQ(WindowText(window), title);
    EXPECT_TRUE(ProgramHoldsHotKey(VK_F6));
    EXPECT_TRUE(ExitsOnExitCommand(first, window));
}

TEST_F(Playback, AnExportedMacroPlaysByItselfAgainAndAgainAndRenamedIsTheProgram) {
    StartTarget();
    const std::string exported = folder_ + "Type It.exe";
    ASSERT_TRUE(ExportMacroExecutable(ProgramPath(), FolderOf(ProgramPath()), exported,
                                      ExportedMacroData(TypingRow("Ctrl + F7", "ok"))));
    const std::string temporary = fs::temp_directory_path().string();
    // Sorted, because a folder is listed in no fixed order and two lists of the same names must
    // compare as equal.
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temporary)) {
            names.push_back(entry.path().filename().string());
        }
        std::ranges::sort(names);
        return names;
    };
    // Taken before the first run, so whatever a run puts into the temporary folder and does not
    // remove shows up as a difference. Another process changing that folder during the test would
    // show up too.
    const std::vector<std::string> before = entries();
    // The second run finds no file of the first one in its way.
    for (const char* typed : {"ok", "okok"}) {
        SCOPED_TRACE(typed);
        // Started without arguments: the macro comes from the executable itself.
        const StartedProgram& run = Start("", exported);
        EXPECT_TRUE(Typed(typed));
        EXPECT_TRUE(run.EndsWith(0));
        EXPECT_EQ(entries(), before);
    }

    // The content is the exported executable's and just the name differs, so the name decides
    // whether it plays its macro or opens as the program.
    const std::string renamed = CopyProgram("renamed", "tessaly.exe", exported);
    const std::string file = WriteMacros("normal.tsy", TypingRow("Ctrl + F6", "no"));
    const StartedProgram& program = Start(Quoted(file), renamed);
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "the renamed executable did not start as the program";
    // The caption shows the file from the command line without its extension, which proves that
    // the argument was read as a file to open.
    EXPECT_EQ(WindowText(window), std::string("normal") + kMainWindowSuffix);
    EXPECT_TRUE(ExitsOnExitCommand(program, window));
    // The text is still that of the two exported runs: the renamed copy played neither the macro
    // it carries nor the one in the opened file.
    EXPECT_EQ(e2e::TypedInto(log_), "okok");
}

} // namespace
} // namespace tessaly
