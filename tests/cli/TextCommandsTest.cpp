// compile and render: macro text to JSON events and back.
#include "CliTestSupport.h"

#include <nlohmann/json.hpp>

namespace tessaly {
namespace {

using nlohmann::json;

// Feeds macro text and JSON to the command-line tool and checks its exit code, output and error
// text. The compile command turns macro text into a JSON array of events, and render turns such an
// array back into macro text, so the round trip passes the output of one run to the next. Macro
// text is 8-bit and JSON is UTF-8: the byte E9 becomes C3 A9 on the way out and E9 again on the
// way back.
TEST(CliCompile, WritesEventsWithTheirTextsAsJson) {
    const CliOutcome outcome = RunTool({"compile"}, "<Delay (250)><Comment:caf\xE9>a");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const json expected = {
        {{"message", 1035}, {"paramL", 250}, {"paramH", 0}, {"time", 0}},
        {{"message", 1043}, {"paramL", 0}, {"paramH", 0}, {"time", 0}, {"payload", "caf\xC3\xA9"}},
        {{"message", 256}, {"paramL", 65}, {"paramH", 0}, {"time", 0}},
        {{"message", 257}, {"paramL", 65}, {"paramH", 0}, {"time", 0}},
    };
    EXPECT_EQ(json::parse(outcome.out), expected);
}

// Events are compared, not texts, so a rendering may spell a macro differently as long as it means
// the same. The delay of 70000 does not fit in 16 bits: a rendering that cut it would come back as
// 4464.
TEST(CliCompile, RenderedTextCompilesToTheSameEvents) {
    // The Enter key is left out: its rendering goes by the platform's name for it, which is not
    // "Enter" everywhere (Wine calls it "Return").
    const std::vector<std::string> texts = {
        "Hi there, see you at 5!",
        "<Ctrl Down>c<Ctrl Up><Alt Down>f<Alt Up><Shift Down><Page Up><Shift Up>",
        "<Delay (70000)><Left Button Down (10, 20)><Right Button Up (0, 0)><MouseClick:(3)>",
        "<Pause:(1)(2)(Wait)><Email:(a)(b)(c)(one\r\ntwo)><Sound:Beep><GetEmail><Comment:caf\xE9>",
        "<tab> and <Delay 100> are typed as they stand; so is a < b",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // The first run names its input as "-" and the last one leaves the name out, so both forms
        // are exercised.
        const CliOutcome compiled = RunTool({"compile", "-"}, text);
        ASSERT_EQ(compiled.code, 0) << compiled.err;
        const CliOutcome rendered = RunTool({"render"}, compiled.out);
        ASSERT_EQ(rendered.code, 0) << rendered.err;
        const CliOutcome again = RunTool({"compile"}, rendered.out);
        ASSERT_EQ(again.code, 0) << again.err;
        // Two empty arrays would be equal too and prove nothing.
        EXPECT_FALSE(json::parse(compiled.out).empty());
        EXPECT_EQ(json::parse(again.out), json::parse(compiled.out)) << rendered.out;
    }
}

// Event 256 with 65 renders as "a" although no 257 follows it.
TEST(CliRender, WritesTheTextBytesAndFillsLeftOutNumbersWithZero) {
    const CliOutcome outcome =
        RunTool({"render"},
                R"([{"message": 1035, "paramL": 5}, {"message": 1043, "payload": "caf\u00e9"},
            {"message": 256, "paramL": 65}, {"message": 1051}])");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "<Delay (5)><Comment:caf\xE9>a<GetEmail>");
}

// Events are counted from 1 in the complaints, so the second entry is "event 2". The numbers sit
// just outside the ranges: 2147483648 is one more than a signed 32-bit value holds, and U+0100 is
// the first character that needs more than one byte.
TEST(CliRender, RejectsWhatIsNotAnArrayOfEvents) {
    struct Case {
        const char* input;
        const char* complaint;
    };
    const Case cases[] = {
        {"<Delay (5)>", "not JSON"},
        {R"({"message": 256})", "expected a JSON array"},
        {"[1]", "event 1: an event must be an object"},
        {R"([{"message": 256}, {"paramL": 1}])", "event 2: \"message\" is missing"},
        {R"([{"message": -1}])", "\"message\" must be an integer from 0 to 4294967295"},
        {R"([{"message": 256, "paramL": 2147483648}])", "\"paramL\" must be an integer"},
        {R"([{"message": 256, "paramH": "7"}])", "\"paramH\" must be an integer"},
        {R"([{"message": 256, "time": 1.5}])", "\"time\" must be an integer"},
        {R"([{"message": 256, "parmL": 65}])", "unknown field \"parmL\""},
        {R"([{"message": 1043, "payload": 7}])", "\"payload\" must be a string"},
        {R"([{"message": 1043, "payload": "\u0100"}])", "not 8-bit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const CliOutcome outcome = RunTool({"render"}, c.input);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.err.find(c.complaint), std::string::npos) << outcome.err;
        // A good event before the bad one must not be written either, so the whole input has to be
        // checked before output starts.
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace
} // namespace tessaly
