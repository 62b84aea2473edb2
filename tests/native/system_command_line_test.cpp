/*
 * Checks the way from a raw command line to a start request, and back again for the lines the
 * program builds itself. SplitCommandLine first cuts the line into words, and ParseStartRequest
 * then reads the program name, the switches and the file name from them. RunCommandTail and
 * PlayerCommandLine go the other way, so their results are compared as text and then sent through
 * the same two steps. A change to the quoting on one side therefore has to be matched on the
 * other.
 */
#include "system/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLine, SplitsWordsAsTheRunTimeDoes) {
    const struct {
        std::string_view line;
        Words words;
    } cases[] = {
        {"", {}},
        {"tessaly.exe", {"tessaly.exe"}},
        {"  tessaly.exe   /m\t-x  ", {"tessaly.exe", "/m", "-x"}},
        {R"("C:\Program Files\Tessaly\tessaly.exe" "My Macros.tsy")",
         {R"(C:\Program Files\Tessaly\tessaly.exe)", "My Macros.tsy"}},
        {R"(t.exe -r"Ctrl + Alt + F5" "C:\My Files\m.tsy")",
         {"t.exe", "-rCtrl + Alt + F5", R"(C:\My Files\m.tsy)"}},
        {R"(t.exe a\\b "c\\" d\"e "f""g" "")",
         {"t.exe", R"(a\\b)", R"(c\)", R"(d"e)", R"(f"g)", ""}},
        {R"(t.exe "unclosed stretch)", {"t.exe", "unclosed stretch"}},
        {R"(C:\a\t.exe x\)", {R"(C:\a\t.exe)", R"(x\)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCommandLine(c.line), c.words);
    }
}

TEST(CommandLine, StartRequests) {
    // The program's name picks the kind, without regard to folder or capitals; a name that is not
    // known means an exported macro. Switches do regard capitals, so /M does not hide the window.
    // An empty trigger, from a bare /r, is different from none, and the player without a trigger
    // ends at once.
    const struct {
        Words words;
        StartKind kind;
        bool hidden;
        std::optional<std::string> trigger;
        std::optional<std::string> file;
    } cases[] = {
        {{R"(C:\T\Tessaly.EXE)"}, StartKind::Program, false, {}, {}},
        {{"vandrisko.exe", "/m"}, StartKind::Program, true, {}, {}},
        {{"tessaly.exe", "-m"}, StartKind::Program, true, {}, {}},
        {{"tessaly.exe", "/M"}, StartKind::Program, false, {}, {}},
        {{"tessaly.exe", "/mx"}, StartKind::Program, false, {}, {}},
        {{"tessaly.exe", "a.tsy", "b.tsy"}, StartKind::Program, false, {}, "a.tsy"},
        {{"tessaly.exe", "-rCtrl + F5", R"(C:\m.tsy)"},
         StartKind::Program,
         false,
         "Ctrl + F5",
         R"(C:\m.tsy)"},
        {{"tessaly.exe", "/r", "m.tsy", "/m"}, StartKind::Program, true, "", "m.tsy"},
        {{"VandriskoRuntime.exe", "-rx", "m.tsy"}, StartKind::Runtime, false, "x", "m.tsy"},
        {{"vandriskoruntime.exe", "m.tsy"}, StartKind::EndAtOnce, false, {}, "m.tsy"},
        {{R"(C:\Desktop\Morning Mail.exe)"}, StartKind::ExportedMacro, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const StartRequest request = ParseStartRequest(c.words);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.startHidden, c.hidden);
        // Comparing the optionals themselves keeps a missing trigger apart from an empty one.
        EXPECT_EQ(request.runTrigger, c.trigger);
        EXPECT_EQ(request.fileName, c.file);
    }
}

TEST(CommandLine, RunTailSplitsBackIntoTriggerAndFile) {
    const std::string tail = RunCommandTail("Ctrl + Alt + F5", R"(C:\My Macros\work.tsy)");
    // The tail begins with a blank, so it can be put straight after a program name, as the next
    // line does.
    EXPECT_EQ(tail, R"( -r"Ctrl + Alt + F5" "C:\My Macros\work.tsy")");
    const StartRequest request = ParseStartRequest(SplitCommandLine("tessaly.exe" + tail));
    EXPECT_EQ(request.runTrigger, "Ctrl + Alt + F5");
    EXPECT_EQ(request.fileName, R"(C:\My Macros\work.tsy)");
}

TEST(PlayerCommandLine, IsThePlayerRunTailThatThePlayerParsesBack) {
    // The player's path is quoted only in the case where it contains a blank; the trigger and the
    // macro file are quoted in both.
    const struct {
        std::string_view player;
        std::string_view trigger;
        std::string_view macro;
        std::string_view line;
    } cases[] = {
        {R"(C:\Temp\Tessaly-7-9\vandriskoruntime.exe)", "Ctrl + F5",
         R"(C:\Temp\Tessaly-7-9\tmp.tsy)",
         R"(C:\Temp\Tessaly-7-9\vandriskoruntime.exe -r"Ctrl + F5" "C:\Temp\Tessaly-7-9\tmp.tsy")"},
        // Unquoted, the player would take "C:\Users\Ann" for its name and not know its mode.
        {R"(C:\Users\Ann Lee\Temp\T\vandriskoruntime.exe)", "Untitled - Notepad",
         R"(C:\Users\Ann Lee\Temp\T\tmp.tsy)",
         R"("C:\Users\Ann Lee\Temp\T\vandriskoruntime.exe" -r"Untitled - Notepad" )"
         R"("C:\Users\Ann Lee\Temp\T\tmp.tsy")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = PlayerCommandLine(c.player, c.trigger, c.macro);
        EXPECT_EQ(line, c.line);

        // The text comparison alone would not show that the player understands the line, so it is
        // also parsed back.
        const StartRequest start = ParseStartRequest(SplitCommandLine(line));
        EXPECT_EQ(start.kind, StartKind::Runtime);
        EXPECT_EQ(start.runTrigger, std::string(c.trigger));
        EXPECT_EQ(start.fileName, std::string(c.macro));
    }
}

} // namespace
} // namespace tessaly
