// dump and convert over small macro files.
#include "CliTestSupport.h"

#include "store/MacroFile.h"

#include <nlohmann/json.hpp>

namespace tessaly {
namespace {

using nlohmann::json;

// Checks dump and convert by parsing the JSON that dump prints. The dump tests compare it with
// whole expected objects, one for each kind of macro. The convert tests write into a ScratchDir,
// dump both the source and the result, and compare their macros, so they rely on dump being right.
// Failing runs must give the proper code and message and leave no output file.
json DumpOf(const std::string& path) {
    const CliOutcome outcome = RunTool({"dump", path});
    // This does not end the test, as a fatal check cannot be used in a function that returns a
    // value. After a failed run with no output the parse below throws, which fails the test as
    // well.
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    return json::parse(outcome.out);
}

TEST(CliDump, ShowsEveryFieldOfEachKindOfMacro) {
    const json dump = DumpOf(CliFixture("small.tsy"));

    EXPECT_EQ(dump["header"], "Vandrisko 5.0, Data Stream Version 1.6");
    // The macros are read by index below, so a different count has to stop the test here.
    ASSERT_EQ(dump["macros"].size(), 3u);

    // A secure keystroke macro for a specific program, with a command event whose text holds
    // an 8-bit character.
    const json keystroke = {
        {"trigger", "Ctrl + Alt + F5"},
        {"triggerKind", 1},
        {"scheduleId", 7},
        {"secure", 1},
        {"rowImage", 2},
        {"description", "Greeting"},
        {"typeText", "Notepad Macro"},
        {"date", "April 03, 2002"},
        {"text", "H<Comment:caf\xC3\xA9 au lait><Delay (250)>\n"},
        {"programTitle", "Notepad"},
        {"speed", 5},
        {"repeatType", 1207},
        {"repeatCount", 3},
        {"repeatHours", 1},
        {"repeatMinutes", 30},
        {"repeatSeconds", 15},
        {"activateTitle", "Untitled - Notepad"},
        {"activateProgram", "notepad.exe"},
        {"activateParameters", "/a"},
        {"activateFolder", "C:\\Windows"},
        {"activateDelay", 2},
        {"reserved", {1, 2, 3, 4}},
        {"showProgress", 1},
        {"events",
         {{{"message", 256}, {"paramL", 72}, {"paramH", 0}, {"time", 100}},
          {{"message", 257}, {"paramL", 72}, {"paramH", 0}, {"time", 150}},
          {{"message", 1043},
           {"paramL", 0},
           {"paramH", 0},
           {"time", 0},
           {"payload", "caf\xC3\xA9 au lait"}},
          {{"message", 1035}, {"paramL", 250}, {"paramH", 0}, {"time", 0}}}},
    };
    // Comparing whole objects also fails on a missing or an extra field, while the order of the
    // fields does not matter. The 8-bit character must come out as the two UTF-8 bytes C3 A9, in
    // the text and in the event's payload alike.
    EXPECT_EQ(dump["macros"][0], keystroke);

    const json program = {
        {"trigger", "nP"},
        {"triggerKind", 2},
        {"scheduleId", 0},
        {"secure", 0},
        {"rowImage", 1},
        {"description", "Open tools"},
        {"typeText", "Program"},
        {"date", "May 01, 2003"},
        {"text", ""},
        {"programs",
         {{{"program", "notepad.exe"}, {"parameters", "readme.txt"}, {"show", 1}},
          {{"program", "https://example.com"}, {"parameters", ""}, {"show", 3}}}},
    };
    // The program list takes the place of the keystroke fields: a speed or an events field here
    // would break the equality.
    EXPECT_EQ(dump["macros"][1], program);

    // The schedule id of -5 checks that negative numbers keep their sign.
    const json menu = {
        {"trigger", "Ctrl + M"},
        {"triggerKind", 1},
        {"scheduleId", -5},
        {"secure", 0},
        {"rowImage", 0},
        {"description", "Tools menu"},
        {"typeText", "Menu"},
        {"date", "June 10, 2004"},
        {"text", ""},
        {"menu",
         {{"title", "My Menu"},
          {"entries",
           {{{"caption", "Say hello"}, {"trigger", "Ctrl + Alt + F5"}, {"description", "Greeting"}},
            {{"caption", "Tools"}, {"trigger", "nP"}, {"description", "Open tools"}}}}}},
    };
    EXPECT_EQ(dump["macros"][2], menu);
}

TEST(CliDump, RejectsAnUnknownHeaderWithTheProgramsMessage) {
    const CliOutcome outcome = RunTool({"dump", CliFixture("unknown-header.tsy")});
    // The file could be read but not accepted, hence 1; a file that cannot be read gives 2.
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, IncompatibleFileMessage() + "\n");
    EXPECT_EQ(outcome.out, "");
}

TEST(CliFiles, EveryCommandSaysWhichFileItCannotRead) {
    const ScratchDir scratch;
    // The folder is new and empty, so the file is surely missing. The spaces in the name check
    // that the message quotes the path whole.
    const std::string missing = scratch.File("no such file.tsy");
    const std::string target = scratch.File("out.tsy");
    const std::vector<std::vector<std::string>> commands = {
        {"dump", missing},   {"convert", missing, target}, {"compile", missing},
        {"render", missing}, {"check", missing},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        const CliOutcome outcome = RunTool(args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find("cannot read '" + missing + "'"), std::string::npos)
            << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    // convert must not create its target before it has managed to read the source.
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Converting keeps every macro as it was; only the header changes.
struct ConvertCase {
    const char* fixture;
    // The layout the fixture is written in, not the one it is converted to.
    FileVersion version;
    // Ends the test's name, where a dot is not allowed, so the fixture's file name could not
    // serve.
    const char* name;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of ConvertCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.fixture;
}

class CliConvert : public testing::TestWithParam<ConvertCase> {};

TEST_P(CliConvert, ConvertedFileDumpsAsItsSource) {
    const ConvertCase& c = GetParam();
    const ScratchDir scratch;
    const std::string converted = scratch.File("converted.tsy");

    const CliOutcome outcome = RunTool({"convert", CliFixture(c.fixture), converted});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");

    const std::string bytes = test::FileBytes(converted);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), HeaderOf(FileVersion::V1_6));

    json source = DumpOf(CliFixture(c.fixture));
    json result = DumpOf(converted);
    EXPECT_EQ(source["header"], HeaderOf(c.version));
    EXPECT_EQ(result["header"], HeaderOf(FileVersion::V1_6));
    ASSERT_FALSE(source["macros"].empty());
    EXPECT_EQ(result["macros"], source["macros"]);
}

// The last case converts the current layout to itself, which must keep the macros too.
INSTANTIATE_TEST_SUITE_P(EveryLayout, CliConvert,
                         testing::Values(ConvertCase{"v1_0.tsy", FileVersion::V1_0, "V1_0"},
                                         ConvertCase{"v1_2.tsy", FileVersion::V1_2, "V1_2"},
                                         ConvertCase{"v1_4.tsy", FileVersion::V1_4, "V1_4"},
                                         ConvertCase{"v1_5.tsy", FileVersion::V1_5, "V1_5"},
                                         ConvertCase{"small.tsy", FileVersion::V1_6, "V1_6"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases above run under the suite name EveryLayout/CliConvert, so this plain test can use
// CliConvert without mixing two kinds of test in one suite.
TEST(CliConvert, LeavesNoFileBehindWhenItFails) {
    const ScratchDir scratch;

    const std::string fromUnknown = scratch.File("unknown.tsy");
    const CliOutcome rejected = RunTool({"convert", CliFixture("unknown-header.tsy"), fromUnknown});
    EXPECT_EQ(rejected.code, 1);
    EXPECT_EQ(rejected.err, IncompatibleFileMessage() + "\n");
    EXPECT_FALSE(std::filesystem::exists(fromUnknown));

    // ScratchDir creates only its own folder, so the folder in this path does not exist and the
    // output cannot be opened.
    const std::string intoMissingFolder = scratch.File("missing folder/out.tsy");
    const CliOutcome unwritable = RunTool({"convert", CliFixture("small.tsy"), intoMissingFolder});
    // Here the source is good and the writing fails, which gives 2, while the refused header above
    // gives 1. The message must name the target, the path at fault.
    EXPECT_EQ(unwritable.code, 2);
    EXPECT_NE(unwritable.err.find(intoMissingFolder), std::string::npos) << unwritable.err;
    EXPECT_FALSE(std::filesystem::exists(intoMissingFolder));
}

} // namespace
} // namespace tessaly
