// check over macro text and macro files, and the command line itself.
#include "CliTestSupport.h"

#include <algorithm>

namespace tessaly {
namespace {

// Runs the command line in-process through RunTool and compares the exit code and the two output
// texts with what is expected. The check tests pass fixture files, from which findings come on
// standard output with code 1, while an unreadable file is named on standard error and gives code
// 2. The help tests expect the usage text on standard output with code 0, and wrong arguments code
// 2 with a message on standard error alone. The tests keep no shared state, so their order does
// not matter.
struct CheckCase {
    std::vector<const char*> fixtures;
    int exitCode;
    // Each expected report, from the line position on (after "FILE:"), as it begins.
    std::vector<std::string> reports;
};

// A final newline adds no empty line and empty text gives no lines, so the size is the number of
// reports: "a\nb\n" gives two. A blank line between reports would count as one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(CliCheck, ReportsLiteralTagsAndDamageWithTheirPositions) {
    // The reports stand in the order they must be printed, file by file and then by position. In
    // damaged.tsy an event takes four lines, so a count of 50 needs 200.
    const std::vector<CheckCase> cases = {
        {{"literal-tags.txt"},
         1,
         {"literal-tags.txt:2:6: <tab> will be typed literally: no key or command has that name",
          "literal-tags.txt:2:16: <Delay 100> will be typed literally: it begins with the "
          "command word \"Delay\""}},
        // Every command in its form, and named keys among plain text.
        {{"clean.txt", "commands.txt"}, 0, {}},
        // Blank text lines are dropped on loading; the position is still the file's.
        {{"lint.tsy"},
         1,
         {"lint.tsy:57:7: record 2: <esc> will be typed literally: no key or command has that "
          "name"}},
        {{"damaged.tsy"},
         1,
         {"damaged.tsy:3: record 1: damaged: scheduleId \"abc\" is not a number",
          "damaged.tsy:53: record 2: damaged: event count 50 needs 200 lines but the file has 4 "
          "left"}},
        {{"truncated.tsy"},
         1,
         {"truncated.tsy:7: record 1: damaged: the file ends inside this record (its "
          "triggerKind line is missing)"}},
        // Every layout, the current one and the older ones, is followed without a false report.
        {{"small.tsy", "v1_0.tsy", "v1_2.tsy", "v1_4.tsy", "v1_5.tsy"}, 0, {}},
        {{"clean.txt", "literal-tags.txt", "clean.txt"},
         1,
         {"literal-tags.txt:2:6: <tab>", "literal-tags.txt:2:16: <Delay 100>"}},
    };
    for (const CheckCase& c : cases) {
        std::vector<std::string> args = {"check"};
        for (const char* fixture : c.fixtures)
            args.push_back(CliFixture(fixture));
        SCOPED_TRACE(c.fixtures.front());

        // Findings are the command's result, not an error, so they belong on standard output and
        // the error text stays empty even when the code is 1.
        const CliOutcome outcome = RunTool(args);
        EXPECT_EQ(outcome.code, c.exitCode);
        EXPECT_EQ(outcome.err, "");
        const std::vector<std::string> lines = Lines(outcome.out);
        // This has to stop the test on a mismatch, because the loop below uses the index of a line
        // to reach into the reports.
        ASSERT_EQ(lines.size(), c.reports.size()) << outcome.out;
        // The expected text gets the fixture folder in front, since a report begins with the path
        // as it was passed. Comparing only the beginning lets a case leave out the end of a
        // message, as the last one does.
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].starts_with(CliFixture(c.reports[i]))) << lines[i];
    }
}

TEST(CliCheck, GoesOnPastAnUnreadableFileAndSaysSo) {
    const CliOutcome outcome =
        RunTool({"check", CliFixture("missing.txt"), CliFixture("literal-tags.txt")});
    // literal-tags.txt alone would give 1; the unreadable file raises the code for the whole run
    // to 2.
    EXPECT_EQ(outcome.code, 2);
    EXPECT_NE(outcome.err.find("cannot read '" + CliFixture("missing.txt") + "'"),
              std::string::npos);
    // Both findings of the second file must still come, although the first file failed before it.
    EXPECT_EQ(Lines(outcome.out).size(), 2u) << outcome.out;
}

TEST(CliHelp, EveryCommandHasHelp) {
    const std::vector<std::vector<std::string>> overall = {{"--help"}, {"-h"}, {"help"}};
    for (const auto& args : overall) {
        SCOPED_TRACE(args.front());
        const CliOutcome outcome = RunTool(args);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_TRUE(outcome.out.starts_with("usage: tessaly-cli <command>")) << outcome.out;
        // The two spaces before and the one after tie the match to the command's own row in the
        // list, not to the word somewhere in a sentence.
        for (const char* command : {"dump", "convert", "compile", "render", "check"})
            EXPECT_NE(outcome.out.find(std::string("  ") + command + " "), std::string::npos);
    }
    for (const char* command : {"dump", "convert", "compile", "render", "check"}) {
        SCOPED_TRACE(command);
        const std::string usage = std::string("usage: tessaly-cli ") + command + " ";
        // In the second form the help option comes after a file name that does not exist; code 0
        // and an empty error text show that help wins over the file.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {command, "--help"}, {command, "some file", "-h"}, {"help", command}}) {
            const CliOutcome outcome = RunTool(args);
            EXPECT_EQ(outcome.code, 0);
            EXPECT_TRUE(outcome.out.starts_with(usage)) << outcome.out;
            EXPECT_NE(outcome.out.find("Exit status:"), std::string::npos);
            EXPECT_EQ(outcome.err, "");
        }
    }
}

TEST(CliHelp, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"help", "frobnicate"},
        {"dump"},
        {"dump", "a.tsy", "b.tsy"},
        {"convert", "a.tsy"},
        {"compile", "a.txt", "b.txt"},
        {"check"},
        {"dump", "--verbose", "a.tsy"},
    };
    for (const auto& args : cases) {
        // The empty case has no front() to read, so it gets a label of its own. The others add
        // their argument count, which tells "dump 1" from "dump 3".
        SCOPED_TRACE(args.empty() ? "(nothing)" : args.front() + " " + std::to_string(args.size()));
        const CliOutcome outcome = RunTool(args);
        EXPECT_EQ(outcome.code, 2);
        // Code 2 also stands for a file that cannot be read, and names like a.tsy do not exist
        // here, so the text must show that the arguments were refused.
        EXPECT_TRUE(outcome.err.find("usage: tessaly-cli") != std::string::npos ||
                    outcome.err.find("unknown") != std::string::npos)
            << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace
} // namespace tessaly
