/*
 * Checks that the tag written for a command compiles back to the values it was built from. A value
 * goes through CommandTagBuilder into a tag, through CompileMacroText into one event, and through
 * PlayedValues into a flat string that is compared with the expected fields. Values that would cut
 * a tag or a field short must be rescued by a short path from a fixed table, or refused with a
 * message. The last test goes past builder and compiler and hands odd payloads straight to the
 * readers.
 */
#include "language/CommandTags.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tessaly {
namespace {

// Short forms as a volume with 8.3 names would give them; any other path has none.
class TableShortPaths final : public ShortPathSource {
  public:
    // An unknown path gives an empty string, which here means that it has no short form. The
    // lookup is exact, so another letter case or a trailing backslash counts as unknown.
    std::string ShortPathOf(const std::string& path) const override {
        const auto found = forms.find(path);
        return found == forms.end() ? std::string() : found->second;
    }

    // Two entries must go unused: "b (2).txt" may not rescue a bare new name in FileRename, and
    // Include keeps C:\Macros (old)\greeting.txt long. The App folder has an entry of its own
    // because a copy's destination is shortened by its folder.
    std::map<std::string, std::string> forms = {
        {R"(C:\Program Files (x86)\App\app.exe)", R"(C:\PROGRA~2\App\app.exe)"},
        {R"(C:\Program Files (x86)\App)", R"(C:\PROGRA~2\App)"},
        {R"(C:\Macros (old)\greeting.txt)", R"(C:\MACROS~1\GREETING.TXT)"},
        {"b (2).txt", "B2~1.TXT"},
    };
};

// What playback gets from the one command event of `events`, as "field|field|...".
std::string PlayedValues(const EventList& events) {
    // front() needs an event, and a tag typed as plain text would give several. The count comes
    // back as text, so a wrong compilation shows up as a failed comparison.
    if (events.size() != 1) {
        return "not one event but " + std::to_string(events.size());
    }
    const MacroEvent& event = events.front();
    const std::string payload(event.Payload());
    // The bar is added only once some text is there, so empty parts at the front vanish: "L", "",
    // "p" gives "L||p", but "", "p" gives just "p". Put a field that can be empty behind one that
    // cannot.
    auto joined = [](std::initializer_list<std::string> parts) {
        std::string text;
        for (const std::string& part : parts) {
            text += (text.empty() ? "" : "|") + part;
        }
        return text;
    };
    switch (event.msg.message) {
    case kCmdActivate: {
        const ActivateFields f = ReadActivateFields(payload);
        // Mode 0 is what a payload without a known mode letter gives. It is written as a word,
        // because a character of value zero would be an unreadable byte in the string.
        return joined({f.mode == 0 ? "none" : std::string(1, f.mode), f.title, f.program,
                       f.parameters, f.folder, std::to_string(f.delaySeconds)});
    }
    case kCmdSound: {
        const SoundFields f = ReadSoundFields(payload);
        return f.beep ? "beep" : joined({f.waitForEnd ? "wait" : "start", f.file});
    }
    // Delay and MouseClick carry their number in the message, in paramL and paramH, so there is no
    // payload to read.
    case kCmdDelay:
        return std::to_string(event.msg.paramL);
    case kCmdMouseClick:
        return std::to_string(event.msg.paramH);
    case kCmdPause: {
        const PauseFields f = ReadPauseFields(payload);
        return joined({std::to_string(f.x), std::to_string(f.y), f.message});
    }
    case kCmdCallMacro: {
        const CallMacroFields f = ReadCallMacroFields(payload);
        return joined({f.trigger, f.description});
    }
    case kCmdCallDll: {
        const CallDllFields f = ReadCallDllFields(payload);
        return joined({f.library, f.function});
    }
    case kCmdReboot: {
        const RebootFields f = ReadRebootFields(payload);
        return joined({f.mode, f.arguments});
    }
    case kCmdEmail: {
        const EmailFields f = ReadEmailFields(payload);
        return joined({f.to, f.from, f.subject, f.body});
    }
    case kCmdFileIo: {
        const FileIoFields f = ReadFileIoFields(payload);
        return joined({f.operation, f.source, f.target});
    }
    case kCmdEnterData:
        return ReadEnterDataLabel(payload);
    default: // Include, Datetime, Comment: the payload as it is
        // The message number in front tells commands with equal payloads apart, as in "1037:hh:mm"
        // for Datetime.
        return std::to_string(event.msg.message) + ":" + payload;
    }
}

using Build = std::function<CommandTag(const CommandTagBuilder&)>;

class CommandTags : public ::testing::Test {
  protected:
    // Members are built in the order of their declaration, so services must stay behind keys and
    // classifier, and builder behind services and shortPaths.
    KeyVocabulary keys{UsKeyNames()};
    StandardMessageClassifier classifier;
    LanguageServices services{keys, classifier};
    TableShortPaths shortPaths;
    CommandTagBuilder builder{services, shortPaths};

    std::string Played(const std::string& text) {
        EventList events;
        CompileMacroText(services, text, events);
        return PlayedValues(events);
    }
};

TEST_F(CommandTags, EveryCommandCompilesBackToItsValues) {
    struct Case {
        Build build;
        std::string_view text;
        std::string_view played;
    };
    // An opening bracket inside a value does no harm, because a field ends at a closing one: "(Go
    // on (when ready)" reads back as "Go on (when ready". Each build is a function, so its tag is
    // made in the loop with the fixture's builder.
    const Case cases[] = {
        {[](auto& b) { return b.ActivateWindow("Notepad (2"); }, "<Activate:A(Notepad (2)>",
         "A|Notepad (2||||0"},
        {[](auto& b) {
             // The order is title, program, parameters, folder and seconds, here and in the tag.
             // Launch has no title, so its tag starts with the program and PlayedValues shows the
             // gap as "L||".
             return b.LaunchAndActivate("Calc", R"(C:\Windows\calc.exe)", "-x", R"(C:\Windows)", 3);
         },
         R"(<Activate:X(Calc)(C:\Windows\calc.exe)(-x)(C:\Windows)(3)>)",
         R"(X|Calc|C:\Windows\calc.exe|-x|C:\Windows|3)"},
        {[](auto& b) { return b.Launch("notepad.exe", "", "", 0); },
         "<Activate:L(notepad.exe)()()(0)>", "L||notepad.exe|||0"},
        {[](auto& b) { return b.StartEmailProgram("ann@example.com"); },
         "<Activate:L(mailto:ann@example.com)()()(0)>", "L||mailto:ann@example.com|||0"},
        {[](auto& b) { return b.Beep(); }, "<Sound:Beep>", "beep"},
        {[](auto& b) { return b.SoundFile(R"(C:\a.wav)", false); }, R"(<Sound:(C:\a.wav)>)",
         R"(start|C:\a.wav)"},
        {[](auto& b) { return b.SoundFile(R"(C:\a.wav)", true); }, R"(<Sound:W(C:\a.wav)>)",
         R"(wait|C:\a.wav)"},
        // An Include file name is the whole payload: its brackets need no short form.
        {[](auto& b) { return b.Include(R"(C:\Macros (old)\greeting.txt)"); },
         R"(<Include:C:\Macros (old)\greeting.txt>)", R"(1039:C:\Macros (old)\greeting.txt)"},
        {[](auto& b) { return b.Delay(70000); }, "<Delay (70000)>", "70000"},
        {[](auto& b) { return b.Datetime("hh:mm"); }, "<Datetime:hh:mm>", "1037:hh:mm"},
        {[](auto& b) { return b.Pause(-20, 200, ""); }, "<Pause:(-20)(200)()>", "-20|200|"},
        {[](auto& b) { return b.Pause(10, 20, "Go on (when ready"); },
         "<Pause:(10)(20)(Go on (when ready)>", "10|20|Go on (when ready"},
        // The description runs to the end of the payload, so it may close brackets of its own.
        {[](auto& b) { return b.CallMacro("Ctrl + F1", "Say (hi)"); },
         "<CallMacro:(Ctrl + F1)(Say (hi))>", "Ctrl + F1|Say (hi)"},
        {[](auto& b) { return b.CallDll(R"(C:\lib\tools.dll)", "Refresh"); },
         R"(<CallDLL:(C:\lib\tools.dll)(Refresh)>)", R"(C:\lib\tools.dll|Refresh)"},
        {[](auto& b) { return b.Reboot(RebootMode::Restart, R"(-r"F5" "C:\m.tsy")"); },
         R"(<Reboot:(Restart)(-r"F5" "C:\m.tsy")>)", R"(Restart|-r"F5" "C:\m.tsy")"},
        {[](auto& b) { return b.Reboot(RebootMode::Logoff, ""); }, "<Reboot:(Logoff)()>",
         "Logoff|"},
        {[](auto& b) { return b.FileCopy(R"(C:\a.txt)", R"(D:\b.txt)"); },
         R"(<FileIO:(Copy)(C:\a.txt)(D:\b.txt)>)", R"(Copy|C:\a.txt|D:\b.txt)"},
        {[](auto& b) { return b.FileRename(R"(C:\a.txt)", "b.txt"); },
         R"(<FileIO:(Rename)(C:\a.txt)(b.txt)>)", R"(Rename|C:\a.txt|b.txt)"},
        {[](auto& b) { return b.FileDelete(R"(C:\a.txt)"); }, R"(<FileIO:(Delete)(C:\a.txt)>)",
         R"(Delete|C:\a.txt|)"},
        {[](auto& b) {
             // The line break in the body goes into the tag as it is and must come back as part of
             // the value, not as a key press.
             return b.Email(
                 {"ann@example.com", "bob@example.com", "Hi (again", "Line one\r\nLine two"});
         },
         "<Email:(ann@example.com)(bob@example.com)(Hi (again)(Line one\r\nLine two)>",
         "ann@example.com|bob@example.com|Hi (again|Line one\r\nLine two"},
        {[](auto& b) { return b.EnterData("Customer number"); }, "<EnterData:(Customer number)>",
         "Customer number"},
        {[](auto& b) { return b.MouseClick(3); }, "<MouseClick:(3)>", "3"},
        {[](auto& b) { return b.Comment(""); }, "<Comment: >", "1043: "},
        {[](auto& b) { return b.Comment("Log in first (twice)"); },
         "<Comment: Log in first (twice)>", "1043: Log in first (twice)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const CommandTag tag = c.build(builder);
        // The refusal is compared first, so an unexpected message is printed before ASSERT_TRUE
        // ends the test.
        EXPECT_EQ(tag.refusal, "");
        ASSERT_TRUE(tag.ok());
        EXPECT_EQ(tag.text, c.text);
        // Comparing the text alone would miss a tag that the compiler types literally or splits
        // into other fields.
        EXPECT_EQ(Played(tag.text), c.played);
    }
}

TEST_F(CommandTags, ValuesPlaybackWouldMisreadAreRefusedOrShortened) {
    struct Case {
        Build build;
        std::string_view text;    // the tag, when a short form rescues the value
        std::string_view refusal; // else the message
    };
    // In each case exactly one of the two strings is set. "<" and ">" would break the tag, ")"
    // would end the field early. Messages that name ")" need the raw string mark R"m(, since the
    // )" inside them would end a plain R"( string.
    const Case cases[] = {
        {[](auto& b) {
             return b.Email({"ann@example.com", "", "Hi", "Yes > no"});
         },
         "", R"(The message cannot hold the character ">". Please remove it.)"},
        {[](auto& b) { return b.Pause(0, 0, "Type a <b"); }, "",
         R"(The message cannot hold the character "<". Please remove it.)"},
        // The first character at fault is named, and only the field that holds it.
        {[](auto& b) {
             return b.Email({"ann@example.com", "", "Hi", "Me (or not) > you"});
         },
         "", R"m(The message cannot hold the character ")". Please remove it.)m"},
        {[](auto& b) {
             return b.Email({"ann@example.com", "", "Re: <draft", "Fine"});
         },
         "", R"(The subject cannot hold the character "<". Please remove it.)"},
        {[](auto& b) { return b.StartEmailProgram("ann@example.com>"); }, "",
         R"(The recipient cannot hold the character ">". Please remove it.)"},
        {[](auto& b) { return b.ActivateWindow("Calculator (x64)"); }, "",
         R"m(The window title cannot hold the character ")". Please remove it.)m"},
        {[](auto& b) {
             // Program and folder are looked up separately, and both are in the table, so no ")"
             // is left in either field.
             return b.Launch(R"(C:\Program Files (x86)\App\app.exe)", "",
                             R"(C:\Program Files (x86)\App)", 2);
         },
         R"(<Activate:L(C:\PROGRA~2\App\app.exe)()(C:\PROGRA~2\App)(2)>)", ""},
        {[](auto& b) { return b.Launch(R"(C:\Tools (new)\run.exe)", "", "", 0); }, "",
         R"m(The program cannot hold the character ")", and its path has no short form without it. Please choose a path without it.)m"},
        // Parameters are not a path of their own, whatever they name.
        {[](auto& b) { return b.Launch("cmd.exe", R"(/c C:\Program Files (x86)\App)", "", 0); }, "",
         R"m(The parameters cannot hold the character ")". Please remove it.)m"},
        // A copy's destination does not exist yet: its folder's short form keeps its name.
        {[](auto& b) {
             // The destination is not in the table but its folder is, so C:\PROGRA~2\App is joined
             // with \backup.exe.
             return b.FileCopy(R"(C:\Program Files (x86)\App\app.exe)",
                               R"(C:\Program Files (x86)\App\backup.exe)");
         },
         R"(<FileIO:(Copy)(C:\PROGRA~2\App\app.exe)(C:\PROGRA~2\App\backup.exe)>)", ""},
        {[](auto& b) {
             // The folder has a short form here too, but the name "a (copy).txt" would still hold
             // ")", so the copy is refused.
             return b.FileCopy(R"(C:\a.txt)", R"(C:\Program Files (x86)\App\a (copy).txt)");
         },
         "",
         R"m(The destination cannot hold the character ")", and its path has no short form without it. Please choose a path without it.)m"},
        // A bare new name would be shortened against whatever folder the program runs in.
        {[](auto& b) { return b.FileRename(R"(C:\data\a.txt)", "b (2).txt"); }, "",
         R"m(The new name cannot hold the character ")", and its path has no short form without it. Please choose a path without it.)m"},
        {[](auto& b) { return b.SoundFile(R"(C:\Media (old)\ding.wav)", true); }, "",
         R"m(The sound file cannot hold the character ")", and its path has no short form without it. Please choose a path without it.)m"},
        {[](auto& b) { return b.Include(R"(C:\a>b.txt)"); }, "",
         R"(The file to include cannot hold the character ">", and its path has no short form without it. Please choose a path without it.)"},
        {[](auto& b) { return b.CallMacro("Shift + 0)", "Greeting"); }, "",
         R"m(The macro's trigger cannot hold the character ")". Please remove it.)m"},
        {[](auto& b) { return b.Reboot(RebootMode::Restart, R"(-r"F5" "C:\Old (1)\m.tsy")"); }, "",
         R"m(The command line for the restart cannot hold the character ")". Please remove it.)m"},
        {[](auto& b) { return b.EnterData("Name > 3 letters"); }, "",
         R"(The label cannot hold the character ">". Please remove it.)"},
        {[](auto& b) { return b.Comment("a > b"); }, "",
         R"(The comment cannot hold the character ">". Please remove it.)"},
        {[](auto& b) { return b.Delay(-1); }, "", "The delay cannot be -1."},
        {[](auto& b) { return b.MouseClick(12); }, "", "The mouse click cannot be 12."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refusal.empty() ? c.text : c.refusal));
        const CommandTag tag = c.build(builder);
        EXPECT_EQ(tag.refusal, c.refusal);
        // A refusal must leave the text empty, so a caller cannot insert a half-built tag, and
        // ok() must agree with it.
        EXPECT_EQ(tag.text, c.text);
        EXPECT_EQ(tag.ok(), c.refusal.empty());
    }
}

// The readers moved out of the hook library keep its reading of payloads no editor wrote.
TEST_F(CommandTags, OddActivateAndSoundPayloadsReadAsPlaybackAlwaysDid) {
    // An unknown letter gives no fields at all, and a field without its closing bracket takes the
    // rest of the payload. The seconds are read from the front of their field: " 7s" gives 7,
    // "soon" gives 0.
    const std::pair<std::string_view, std::string_view> activates[] = {
        {"", "none|||||0"},
        {"Q(title)", "none|||||0"},
        {"A(Note", "A|Note||||0"},
        {"X(Calc)(calc.exe)", "X|Calc|calc.exe|||0"},
        {"L(p)(a)(f)(soon)", "L||p|a|f|0"},
        {"L(p)()()( 7s)", "L||p|||7"},
    };
    for (const auto& [payload, played] : activates) {
        SCOPED_TRACE(std::string(payload));
        // The event is built directly, so the payload reaches the reader exactly as listed.
        const EventList events{MacroEvent(EventMsg{kCmdActivate, 0, 0, 0, 0}, payload)};
        EXPECT_EQ(PlayedValues(events), played);
    }
    // Only the exact word "Beep" beeps. Other text without a bracket leaves the file name empty, a
    // W before the bracket sets the wait, and what follows the closing bracket is dropped.
    const std::pair<std::string_view, std::string_view> sounds[] = {
        {"Beep", "beep"},          {"beep", "start|"},          {"Bop", "start|"},
        {"W(a.wav", "wait|a.wav"}, {"(a.wav)x", "start|a.wav"},
    };
    for (const auto& [payload, played] : sounds) {
        SCOPED_TRACE(std::string(payload));
        const EventList events{MacroEvent(EventMsg{kCmdSound, 0, 0, 0, 0}, payload)};
        EXPECT_EQ(PlayedValues(events), played);
    }
}

} // namespace
} // namespace tessaly
