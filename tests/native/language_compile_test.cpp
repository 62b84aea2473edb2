/*
 * Checks how macro text turns into key and command events at three levels: one tag, one token and
 * a whole text. Rows of input and expected result drive most tests, and Describe renders an event
 * list as a short string so that a row can be compared as plain text. The fixture bundles a
 * vocabulary of US key names with a message classifier and hands that bundle to the functions
 * under test. One test swaps in another layout to show which results depend on the keys a layout
 * offers.
 */
#include "key_names_support.h"
#include "language/MacroText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace tessaly {
namespace {

class Compiler : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so keys and classifier must stay
    // above services, which is built from them.
    KeyVocabulary keys{UsKeyNames()};
    StandardMessageClassifier classifier;
    LanguageServices services{keys, classifier};
};

// A compact form of an event list: "+65" key down, "-65" key up, "S" for the system forms;
// other events as "#message(paramL,paramH)" and their text in brackets.
std::string Describe(const EventList& events) {
    std::string text;
    for (const MacroEvent& event : events) {
        const EventMsg& m = event.msg;
        if (!text.empty()) {
            text += ' ';
        }
        // The sign comes from the message, not from the key number: a key-up event for key 65
        // holds 65 and prints as "-65".
        switch (m.message) {
        case kKeyDown:
            text += "+";
            break;
        case kKeyUp:
            text += "-";
            break;
        case kSysKeyDown:
            text += "S+";
            break;
        case kSysKeyUp:
            text += "S-";
            break;
        default:
            // A command prints both parameters, since either may hold its number: a delay of 70000
            // gives "#1035(70000,0)", a mouse click "#1053(0,2)".
            text += "#" + std::to_string(m.message) + "(" + std::to_string(m.paramL) + "," +
                    std::to_string(m.paramH) + ")";
            if (event.HasPayload()) {
                text += "[" + std::string(event.Payload()) + "]";
            }
            // Skips the key number appended below the switch, because the command has already
            // printed paramL inside its parentheses.
            continue;
        }
        text += std::to_string(m.paramL);
        // A packet key stands for a character rather than a real key, so the character code in
        // paramH has to be shown too. For é the result is "+231:233"; without the suffix, é and ß
        // would look the same.
        if (m.paramL == kPacketKey) {
            text += ":" + std::to_string(m.paramH);
        }
    }
    return text;
}

// A release is also a kKeyDown token, but with a negative key: "Shift Up" is KeyTok(-16), and in a
// compiled text it becomes the single event "-16".
Token KeyTok(int key) {
    return Token{kKeyDown, key, 0, 0, {}, false};
}
Token NumberTok(uint32_t message, int key, int argument = 0) {
    return Token{message, key, argument, 0, {}, false};
}
// The last field is true even when the payload is empty. This keeps "Comment:", a text command
// with nothing after the colon, distinct from a command that takes no text.
Token TextTok(uint32_t message, std::string payload) {
    return Token{message, 0, 0, 0, std::move(payload), true};
}

TEST_F(Compiler, MatchTagRecognisesNamedKeysAndCommandsWhoseConditionsHold) {
    // Numbers too large for int32_t are capped at this value. 99999999999 becomes 2147483647, and
    // so does 4294967296, which would wrap to 0 if only its low 32 bits were kept.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        std::string_view inner;
        std::optional<Token> token; // nothing: typed literally
    };
    // Each row holds the text between "<" and ">". Reading y two characters after the comma
    // assumes one blank there: in "(100,200)" it starts at the second digit, reads "00" and gives
    // 0, while in "(1,  9)" the extra blank is passed over and 9 is found. GetEmail needs only its
    // word at the start, so "GetEmail now" matches, whereas "Pauses" does not.
    const Case cases[] = {
        {"Tab", KeyTok(9)},
        {"\r\n", KeyTok(13)},
        {"Shift Up", KeyTok(-16)},
        {"tab", std::nullopt},
        // Delay: parentheses and a number of 0 or more, kept in full.
        {"Delay (500)", NumberTok(kCmdDelay, 500)},
        {"Delay(0)", NumberTok(kCmdDelay, 0)},
        {"Delay (70000)", NumberTok(kCmdDelay, 70000)},
        {"Delay ()", NumberTok(kCmdDelay, 0)},
        {"Delay (99999999999)", NumberTok(kCmdDelay, kMax)},
        {"Delay", std::nullopt},
        {"Delay 5)", std::nullopt},
        {"Delay (5", std::nullopt},
        {"Delay (-5)", std::nullopt},
        // Pause: the named key when exact, else the command with "(" after the colon.
        {"Pause", KeyTok(19)},
        {"Pause:(10)(20)(Hello)", TextTok(kCmdPause, "(10)(20)(Hello)")},
        {"Pause:10", std::nullopt},
        {"Pause:", std::nullopt},
        {"Pauses", std::nullopt},
        // Mouse tags: x after "(", y two characters after the comma, ")" after the comma.
        {"Mouse Move (5, 7)", NumberTok(kMouseMove, 5, 7)},
        {"Left Button Down (100, 200)", NumberTok(kLeftButtonDown, 100, 200)},
        {"Left Button Down (100,200)", NumberTok(kLeftButtonDown, 100, 0)},
        {"Left Button Up (0, 0)", NumberTok(kLeftButtonUp, 0, 0)},
        {"Right Button Down (1,  9)", NumberTok(kRightButtonDown, 1, 9)},
        {"Right Button Up (4294967296, 3)", NumberTok(kRightButtonUp, kMax, 3)},
        {"Right Button Up (-1, 5)", std::nullopt},
        {"Right Button Down (1, -5)", std::nullopt},
        {"Left Button Up (1, 2", std::nullopt},
        {"Left Button Up (1), 2", std::nullopt},
        {"Mouse Move 1, 2)", std::nullopt},
        {"Mouse Move (1 2)", std::nullopt},
        // Text commands keep everything after the first colon.
        {"Sound:Beep", TextTok(kCmdSound, "Beep")},
        {"Sound:(c:\\ding.wav)", TextTok(kCmdSound, "(c:\\ding.wav)")},
        {"Sound:W(c:\\ding.wav)", TextTok(kCmdSound, "W(c:\\ding.wav)")},
        {"Sound:ding", std::nullopt},
        {"Sound", std::nullopt},
        {"Include:c:\\macros\\part.txt", TextTok(kCmdInclude, "c:\\macros\\part.txt")},
        {"Include c.txt", std::nullopt},
        {"Datetime:MM/DD/YY", TextTok(kCmdDatetime, "MM/DD/YY")},
        {"Activate:A(Untitled - Notepad)", TextTok(kCmdActivate, "A(Untitled - Notepad)")},
        {"Comment:", TextTok(kCmdComment, "")},
        {"Comment:two\r\nlines", TextTok(kCmdComment, "two\r\nlines")},
        {"CallDLL:(user32.dll)(MessageBeep)", TextTok(kCmdCallDll, "(user32.dll)(MessageBeep)")},
        {"CallMacro:(Ctrl + F1)(Greeting)", TextTok(kCmdCallMacro, "(Ctrl + F1)(Greeting)")},
        {"EnterData:(Name)", TextTok(kCmdEnterData, "(Name)")},
        {"Reboot:(Restart)()", TextTok(kCmdReboot, "(Restart)()")},
        {"Email:(a@b)(c@d)(Hi)(Body)", TextTok(kCmdEmail, "(a@b)(c@d)(Hi)(Body)")},
        {"Email", std::nullopt},
        {"FileIO:(Delete)(old.txt)", TextTok(kCmdFileIo, "(Delete)(old.txt)")},
        {"comment:x", std::nullopt},
        {"GetEmail", NumberTok(kCmdGetEmail, 0)},
        {"GetEmail now", NumberTok(kCmdGetEmail, 0)},
        {"MouseClick:(3)", NumberTok(kCmdMouseClick, 0, 3)},
        {"MouseClick:(1)", NumberTok(kCmdMouseClick, 0, 1)},
        {"MouseClick", std::nullopt},
        {"F13", std::nullopt},
        {"Num +", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inner));
        // A fresh token for each row, so a match that failed to fill it could not pass with values
        // from the row before.
        Token token;
        const bool matched = MatchTag(services, c.inner, token);
        // This must stop the test on a mismatch: past this line a match implies that the row has
        // an expected token, so it can be dereferenced below.
        ASSERT_EQ(matched, c.token.has_value());
        if (matched) {
            EXPECT_EQ(token, *c.token);
        }
    }
}

// The word only has to begin the tag, and what follows is not judged. "Delay" is found here
// although MatchTag refuses it for lack of parentheses. Case matters, and an empty result means
// that no command begins the tag: "Mouse Mov" is one letter short.
TEST(CommandWord, FirstWordThatBeginsTheTag) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Delay", "Delay"},
        {"Delayed start", "Delay"},
        {"Pause", "Pause"},
        {"CallMacro:(a)(b)", "CallMacro"},
        {"CallDLL", "CallDLL"},
        {"GetEmailX", "GetEmail"},
        {"Mouse Move(1, 2)", "Mouse Move"},
        {"Mouse Mov", ""},
        {"Tab", ""},
        {"delay (5)", ""},
        {"", ""},
    };
    for (const auto& [inner, word] : cases) {
        SCOPED_TRACE(std::string(inner));
        EXPECT_EQ(CommandWordOf(inner), word);
    }
}

TEST_F(Compiler, CompilesTextToKeyAndCommandEvents) {
    // A shifted character brings its own Shift press and release, so "!?" releases Shift between
    // the two. While Alt is down, keys take the system form, up to and including the Alt release;
    // the "t" after it is plain again. In "\r\n" the first character is Enter and the second has
    // no key, giving key 0. The literal holding "5\xDF" is split because "\x805" would be read as
    // one long hex escape.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"Hi", "+16 +72 -72 -16 +73 -73"},
        {"<Ctrl Down>c<Ctrl Up>", "+17 +67 -67 -17"},
        {"<Alt Down>f<Alt Up>", "S+18 S+70 S-70 S-18"},
        {"<Alt Down><Shift Down>x<Shift Up><Alt Up>t", "S+18 S+16 S+88 S-88 S-16 S-18 +84 -84"},
        {"<Ctrl Up><Shift Up>", "-17 -16"},
        {"a\r\nb", "+65 -65 +13 -13 +0 -0 +66 -66"},
        {"<\r\n>", "+13 -13"},
        {"!?", "+16 +49 -49 -16 +16 +191 -191 -16"},
        {"1;", "+49 -49 +186 -186"},
        {" \t", "+32 -32 +16 +0 -0 -16"},
        // Characters that no key of the layout types are typed as themselves: "café",
        // "€5", "ß" (Windows-1252 bytes).
        {"caf\xE9", "+67 -67 +65 -65 +70 -70 +231:233 -231:233"},
        {"\x80"
         "5\xDF",
         "+231:8364 -231:8364 +53 -53 +231:223 -231:223"},
        {"\x7F\x81", "+16 +0 -0 -16 +16 +0 -0 -16"},
        {"<Pause><Num Lock><Break>", "+19 -19 +144 -144 +3 -3"},
        // Literal "<": at the end, empty, before another tag, or in front of an unknown tag.
        {"<", "+16 +188 -188 -16"},
        {"<>", "+16 +188 -188 -16 +16 +190 -190 -16"},
        {"<<Tab>", "+16 +188 -188 -16 +9 -9"},
        {"<tab>", "+16 +188 -188 -16 +84 -84 +65 -65 +66 -66 +16 +190 -190 -16"},
        {"<Delay>", "+16 +188 -188 -16 +16 +68 -68 -16 +69 -69 +76 -76 +65 -65 +89 -89 "
                    "+16 +190 -190 -16"},
        {"<Delay (70000)>x", "#1035(70000,0) +88 -88"},
        {"<Left Button Down (512, 384)><MouseClick:(2)>", "#513(512,384) #1053(0,2)"},
        {"<Sound:Beep><GetEmail><Include:a.txt>", "#1036(0,0)[Beep] #1051(0,0) #1039(0,0)[a.txt]"},
    };
    // The same list serves all rows. That works because compiling replaces the old contents
    // instead of adding to them.
    EventList events;
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(std::string(text));
        CompileMacroText(services, text, events);
        EXPECT_EQ(Describe(events), expected);
    }
}

// A layout whose key "2" types "é" (scan code 3): there "é" is that key, while "ê", behind a dead
// key, and "€" are typed as themselves.
TEST_F(Compiler, ALayoutKeyIsTypedByItsKeyAndOtherCharactersAsThemselves) {
    const test::OneKeyRenamed names(3, "\xE9");
    const KeyVocabulary accentKeys(names);
    // Keeps the fixture's classifier, so the layout is the only thing that differs from the
    // services of the other tests.
    const LanguageServices accent{accentKeys, classifier};
    // With the US names é becomes the packet pair "+231:233". Here the renamed key takes
    // precedence and gives 50, the virtual key of "2", without Shift.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\xE9", "+50 -50"},
        {"\xEA", "+231:234 -231:234"},
        {"\x80", "+231:8364 -231:8364"},
        {"e", "+69 -69"},
    };
    EventList events;
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(std::string(text));
        CompileMacroText(accent, text, events);
        EXPECT_EQ(Describe(events), expected);
    }
}

TEST_F(Compiler, CompiledEventsCarryNoTimeOrWindowAndAltDownItsParameter) {
    // The list starts with one event to prove that it is cleared. The text compiles to five
    // events: Alt down, "f" down and up, Alt up and the delay. A sixth would mean the old one was
    // kept.
    EventList events{MacroEvent(EventMsg{kKeyDown, 65, 0, 0, 0})};
    CompileMacroText(services, "<Alt Down>f<Alt Up><Delay (5)>", events);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].msg.paramH, kAltDownParamH);
    for (const MacroEvent& event : events) {
        EXPECT_EQ(event.msg.time, 0u);
        EXPECT_EQ(event.msg.hwnd, 0u);
        // The Alt press has to be picked out by message and key together. The "f" pressed under
        // Alt is a system key-down as well, but its key is 70 and its paramH must stay 0.
        if (event.msg.message != kSysKeyDown || event.msg.paramL != 18) {
            EXPECT_EQ(event.msg.paramH, 0);
        }
    }
}

// In "<<Tab>x" the first "<" is literal and moves pos to 1, the tag ends at 6 and "x" at 7. Shift
// travels as a flag inside the token here; the separate Shift events seen in compiled lists come
// later.
TEST_F(Compiler, NextTokenAdvancesAndTellsWhetherTextRemains) {
    const std::string_view text = "<<Tab>x";
    size_t pos = 0;
    Token token;
    EXPECT_TRUE(NextToken(services, text, pos, token));
    EXPECT_EQ(pos, 1u);
    EXPECT_EQ(token, (Token{kKeyDown, 188, 0, kTokenShift, {}, false}));
    EXPECT_TRUE(NextToken(services, text, pos, token));
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(token, KeyTok(9));
    // False means that no text remains after this token, not that there was none: "x" is still
    // delivered. A loop has to use the token before it acts on the result.
    EXPECT_FALSE(NextToken(services, text, pos, token));
    EXPECT_EQ(pos, 7u);
    EXPECT_EQ(token, (Token{kKeyDown, 88, 0, 0, {}, false}));
}

} // namespace
} // namespace tessaly
