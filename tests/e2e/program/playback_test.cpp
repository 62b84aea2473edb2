// Macros played into another program as a user starts them: by their hot keys, from the
// command line and as exported executables.
#include "program_support.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

using namespace e2e;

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
