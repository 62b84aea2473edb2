// Launching a macro's program and finding its window, and the launch of a Program macro's list.
#include "../support/dialog_controls.h"
#include "../support/modal_script.h"
#include "system/ActivateOrLaunchWin32.h"
#include "system/ProgramLaunchWin32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Checks the result codes of ActivateOrLaunch against real top-level windows, and then how a
// program list is launched entry by entry. The windows are plain STATIC controls whose titles and
// visibility decide whether the search may pick them. The launch tests start cmd.exe as a real
// process, so they wait with a time limit for it to end or for the file it writes.
UniqueWindow TopLevelWindow(const char* title, DWORD style = WS_POPUP | WS_VISIBLE) {
    return UniqueWindow(::CreateWindowExA(0, "STATIC", title, style, 10, 10, 200, 100, nullptr,
                                          nullptr, nullptr, nullptr));
}

TEST(ActivateOrLaunch, FindsWindowsByPartOfTheirTitleExceptTheDevelopmentEnvironments) {
    const UniqueWindow notepad = TopLevelWindow("Untitled - Notepad");
    const UniqueWindow studio = TopLevelWindow("plan.txt - Microsoft Developer Studio");
    const UniqueWindow hidden = TopLevelWindow("notes.txt - Hidden Pad", WS_POPUP);
    // A failed launch outranks a matching title: Note alone is found, but Note with a missing
    // program gives kActivateLaunchFailed.
    const struct {
        const char* title;
        const char* program;
        int result;
    } cases[] = {
        {"Note", "", kActivateDone},
        {"plan.txt", "", kActivateWindowNotFound},
        {"Hidden Pad", "", kActivateWindowNotFound},
        {"", "", kActivateNothing},
        {"", "Z:\\no\\such\\program.exe", kActivateLaunchFailed},
        {"Note", "Z:\\no\\such\\program.exe", kActivateLaunchFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.program);
        EXPECT_EQ(ActivateOrLaunch(nullptr, c.title, c.program, "", "").result, c.result);
    }
    ::SetForegroundWindow(studio.get());
    ASSERT_EQ(ActivateOrLaunch(nullptr, "Note", "", "", "").result, kActivateDone);
    // Another window was asked to the foreground just before, so finding the Notepad one here
    // shows that the call activated it.
    EXPECT_EQ(::GetForegroundWindow(), notepad.get());
}

TEST(ActivateOrLaunch, AProgramBoxUpStopsTheSearch) {
    const UniqueWindow notepad = TopLevelWindow("Untitled - Notepad");
    // Note would match the window above, as in the previous test; this second title alone turns
    // the result into kActivateNothing.
    const UniqueWindow box = TopLevelWindow("Tessaly");
    EXPECT_EQ(ActivateOrLaunch(nullptr, "Note", "", "", "").result, kActivateNothing);
}

TEST(ActivateOrLaunch, ALaunchedProgramCountsWhenItsWindowIsNotThereYet) {
    const ActivateOutcome outcome =
        ActivateOrLaunch(nullptr, "A title no window has", "cmd.exe", "/c exit", "");
    EXPECT_EQ(outcome.result, kActivateDone);
    // The outcome hands back the process handle even though no window was found, so the caller can
    // wait on it.
    ASSERT_TRUE(outcome.process);
    EXPECT_EQ(::WaitForSingleObject(outcome.process.get(), 10000), WAIT_OBJECT_0);
}

bool AppearsWithin(const fs::path& file, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The file is looked for before the clock is read, so one that turns up during the last sleep
    // still counts.
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(ProgramMacro, AFailedEntrySaysWhyAndTheNextEntriesStillOpen) {
    const fs::path marker =
        fs::temp_directory_path() /
        ("tessaly-program-macro-" + std::to_string(::GetCurrentProcessId()) + ".txt");
    // A file left by an earlier run with the same process id would make the wait below succeed
    // without any launch.
    fs::remove(marker);
    CProgramList programs;
    // The failing entry comes first, so the marker file can appear only if the list goes on after
    // the error. The path is quoted because a temporary directory may contain spaces.
    programs.entries = {{"Z:\\no\\such\\program.exe", "", 1},
                        {"cmd.exe", "/c echo done> \"" + marker.string() + "\"", 2}};
    std::string told;
    test::ModalScript script;
    // The text is read before OK is pressed, while the box still exists.
    script.Then("Error", [&](HWND box) {
        told = test::MessageBoxText(box);
        test::Press(box, IDOK);
    });
    script.Run([&] { LaunchProgramList(nullptr, programs); });
    EXPECT_EQ(told, "The specified file (Z:\\no\\such\\program.exe) was not found.");
    EXPECT_TRUE(AppearsWithin(marker, std::chrono::seconds(10)));
    fs::remove(marker);
}

TEST(ProgramMacro, EntriesOfTheOldestFilesOpenInANormalWindow) {
    const struct {
        int show;
        int command;
    } cases[] = {
        {0, SW_SHOWNORMAL}, {1, SW_SHOWNORMAL}, {2, SW_SHOWMINIMIZED}, {3, SW_SHOWMAXIMIZED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        EXPECT_EQ(ShowCommandOf(ProgramEntry{"p.exe", "", c.show}), c.command);
    }
}

} // namespace
} // namespace tessaly
