/*
 * Pins how recorded events turn into macro text. Events are built by small helpers, passed through
 * RenderEvents with the fixture's services, and the text is compared exactly. Keys go through
 * KeyToken and modifier tracking, mouse events and commands become tags, and the last tests
 * compile text to events and render it again. The expectations show that rendered text is a
 * spelling of the events and may differ from the text they were compiled from.
 */
#include "key_names_support.h"
#include "language/MacroText.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaly {
namespace {

class Renderer : public ::testing::Test {
  protected:
    // The services object is built from the two members before it. Members are initialized in
    // declaration order, so keys and classifier have to stay above it.
    KeyVocabulary keys{UsKeyNames()};
    StandardMessageClassifier classifier;
    LanguageServices services{keys, classifier};

    std::string Render(const EventList& events) { return RenderEvents(services, events); }
};

// The meaning of the two parameters depends on the message: a key event has its key code in
// paramL, while a mouse event has x in paramL and y in paramH. The last two fields stay zero.
MacroEvent Ev(uint32_t message, int32_t paramL, int32_t paramH = 0) {
    return MacroEvent(EventMsg{message, paramL, paramH, 0, 0});
}
MacroEvent Down(int32_t key) {
    return Ev(kKeyDown, key);
}
MacroEvent Up(int32_t key) {
    return Ev(kKeyUp, key);
}

TEST_F(Renderer, WorkedExampleDeliveredEventByEvent) {
    const EventList events{Down(16), Down(72), Up(72),
                           Up(16),   Down(73), Up(73),
                           Down(13), Up(13),   Ev(kLeftButtonDown, 10, 20)};
    std::vector<std::string> pieces;
    // Each piece is copied into a string, so the comparison does not depend on how long the
    // renderer keeps the viewed text alive.
    RenderEvents(services, events,
                 [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    const std::vector<std::string> expected{
        "<Shift Down>", "h", "<Shift Up>", "i", "\r\n", "<Left Button Down (10, 20)>"};
    EXPECT_EQ(pieces, expected);
}

TEST_F(Renderer, KeyToken) {
    struct Case {
        unsigned vk;
        bool shift;
        std::string_view text;
    };
    // The table holds names of keys, not the characters they type: 65 is "A" without Shift and 49
    // is "1" with it. Shift matters for some keys: 32 is a plain blank without it but "<Space>"
    // with it, and 33 changes from "<Page Up>" to "<Num 9>". A key without a name, such as 108,
    // gives an empty text.
    const Case cases[] = {
        {65, false, "A"},           {90, true, "Z"},
        {49, false, "1"},           {49, true, "1"},
        {188, false, ","},          {222, true, "'"},
        {112, true, "<F1>"},        {32, true, "<Space>"},
        {32, false, " "},           {8, false, "<Backspace>"},
        {9, false, "<Tab>"},        {13, false, "<Enter>"},
        {19, false, "<Pause>"},     {20, false, "<Caps Lock>"},
        {27, false, "<Esc>"},       {145, false, "<Scroll Lock>"},
        {12, false, "<Num 5>"},     {96, false, "<Num 0>"},
        {107, false, "<Num +>"},    {110, false, "<Num Del>"},
        {124, false, "<F13>"},      {135, false, "<F24>"},
        {3, false, "<Break>"},      {111, false, "</>"},
        {144, false, "<Num Lock>"}, {93, false, "<Apps>"},
        {93, true, "<Apps>"},       {44, false, "<PrtSc>"},
        {33, false, "<Page Up>"},   {46, false, "<Delete>"},
        {33, true, "<Num 9>"},      {16, false, "<Shift Down>"},
        {108, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vk << (c.shift ? " shifted" : ""));
        EXPECT_EQ(KeyToken(keys, c.vk, c.shift), c.text);
    }
}

TEST_F(Renderer, EnterIsALineBreakWhateverTheKeyIsCalled) {
    // A layout that names Enter "Return", as some do.
    const test::OneKeyRenamed names(0x1C, "Return");
    const KeyVocabulary returnKeys(names);
    ModifierStates states;
    EXPECT_EQ(RenderKeyEvent(returnKeys, EventMsg{kKeyDown, 13, 0, 0, 0}, states), "\r\n");
}

TEST_F(Renderer, KeyEventsAndModifierStates) {
    struct Case {
        const char* what;
        EventList events;
        std::string_view text;
    };
    // A modifier writes a tag when its state changes, so three presses of Shift give one "<Shift
    // Down>", but a release without a press is still written. Letters repeat with each press and
    // are silent on release. In 0x1E0041 the low byte 0x41 is 65, the A key. Page Up keeps its
    // name under a held Shift, unlike KeyToken called with shift set.
    const Case cases[] = {
        {"auto-repeated Shift", {Down(16), Down(16), Down(16), Up(16)}, "<Shift Down><Shift Up>"},
        {"Ctrl as a system key", {Ev(kSysKeyDown, 17), Ev(kSysKeyUp, 17)}, "<Ctrl Down><Ctrl Up>"},
        {"release without press", {Up(18), Up(65)}, "<Alt Up>"},
        {"auto-repeated letter", {Down(65), Down(65), Up(65)}, "aa"},
        {"Shift over a letter and a digit",
         {Down(16), Down(65), Down(50), Up(16)},
         "<Shift Down>a2<Shift Up>"},
        {"Shift over Page Up",
         {Down(16), Down(33), Up(33), Up(16)},
         "<Shift Down><Page Up><Shift Up>"},
        {"Shift over F1 and Enter",
         {Down(16), Down(112), Down(13), Up(16)},
         "<Shift Down><F1>\r\n<Shift Up>"},
        {"only the low byte is the key", {Down(0x1E0041)}, "a"},
        {"an unknown event keeps the states",
         {Down(16), Ev(999, 5, 6), Down(16), Up(16)},
         "<Shift Down><Shift Up>"},
        {"mouse at the origin and off-screen",
         {Ev(kMouseMove, 0, 0), Ev(kRightButtonUp, -5, -7), Ev(515, 1, 2)},
         "<Mouse Move (0, 0)><Right Button Up (-5, -7)><Left Button Double Click (1, 2)>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Render(c.events), c.text);
    }
}

TEST_F(Renderer, CommandsRenderAsTheirTags) {
    // Builds a command whose content is its payload text. Its parameters stay zero, so a number in
    // the expected tag can come from the payload alone.
    const auto text = [](uint32_t kind, std::string_view payload) {
        return MacroEvent(EventMsg{kind, 0, 0, 0, 0}, payload);
    };
    // Delay takes its number from paramL and MouseClick from paramH. An empty payload keeps the
    // colon, as in "<Comment:>", while GetEmail has none. Messages 1034 and 1052 render to
    // nothing.
    const std::pair<MacroEvent, std::string_view> cases[] = {
        {Ev(kCmdDelay, 70000), "<Delay (70000)>"},
        {text(kCmdSound, "Beep"), "<Sound:Beep>"},
        {text(kCmdDatetime, "DDst"), "<Datetime:DDst>"},
        {text(kCmdActivate, "A(Notepad)"), "<Activate:A(Notepad)>"},
        {text(kCmdInclude, "a.txt"), "<Include:a.txt>"},
        {text(kCmdPause, "(1)(2)(Hi)"), "<Pause:(1)(2)(Hi)>"},
        {text(kCmdComment, ""), "<Comment:>"},
        {text(kCmdCallDll, "(a.dll)(F)"), "<CallDLL:(a.dll)(F)>"},
        {text(kCmdCallMacro, "(F1)(D)"), "<CallMacro:(F1)(D)>"},
        {text(kCmdEnterData, "(Name)"), "<EnterData:(Name)>"},
        {text(kCmdReboot, "(Logoff)()"), "<Reboot:(Logoff)()>"},
        {text(kCmdEmail, "(a)(b)(c)(d)"), "<Email:(a)(b)(c)(d)>"},
        {text(kCmdFileIo, "(Delete)(x)"), "<FileIO:(Delete)(x)>"},
        {Ev(kCmdGetEmail, 0), "<GetEmail>"},
        {Ev(kCmdMouseClick, 0, 3), "<MouseClick:(3)>"},
        {Ev(1034, 1, 2), ""},
        {Ev(1052, 1, 2), ""},
    };
    for (const auto& [event, expected] : cases) {
        SCOPED_TRACE(event.msg.message);
        EXPECT_EQ(Render(EventList{event}), expected);
    }
}

TEST_F(Renderer, CompiledTextRendersToTextThatCompilesToTheSameEvents) {
    // The lowercase "<tab>" at the end is no tag, so it compiles to typed characters and comes
    // back as Shift with comma, the letters, and Shift with period. In the same way "!" becomes
    // Shift with 1.
    const std::string_view text =
        "Hello, World!\r\n<Ctrl Down>s<Ctrl Up><Delay (1500)><Alt Down>f<Alt Up><Tab>x "
        "<Page Up>~{}<Left Button Down (10,20)><Sound:W(c:\\a.wav)><Pause:(1)(2)(Wait)>"
        "<MouseClick:(3)><GetEmail><Comment:two\r\nlines><Esc><F5><tab>";
    EventList compiled;
    CompileMacroText(services, text, compiled);
    const std::string rendered = Render(compiled);
    EXPECT_EQ(rendered,
              "<Shift Down>h<Shift Up>ello, <Shift Down>w<Shift Up>orld<Shift Down>1<Shift Up>"
              "\r\n<Ctrl Down>s<Ctrl Up><Delay (1500)><Alt Down>f<Alt Up><Tab>x <Page Up>"
              "<Shift Down>`<Shift Up><Shift Down>[<Shift Up><Shift Down>]<Shift Up>"
              "<Left Button Down (10, 0)><Sound:W(c:\\a.wav)><Pause:(1)(2)(Wait)>"
              "<MouseClick:(3)><GetEmail><Comment:two\r\nlines><Esc><F5>"
              "<Shift Down>,<Shift Up>tab<Shift Down>.<Shift Up>");
    EventList recompiled;
    CompileMacroText(services, rendered, recompiled);
    // Events are compared, not texts: "H" is rendered as "<Shift Down>h<Shift Up>", so the text
    // changes on the first pass, but compiling it again must give the same list.
    EXPECT_EQ(recompiled, compiled);
}

// Characters typed as themselves come back as the same characters, capitals included; one that
// macro text cannot hold shows as "?".
TEST_F(Renderer, CharactersTypedAsThemselvesRenderAsThemselves) {
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // so the "5" would otherwise become part of it.
    const std::string_view text = "caf\xE9 \x80"
                                  "5 na\xEFve \xDF \xC9";
    EventList compiled;
    CompileMacroText(services, text, compiled);
    EXPECT_EQ(Render(compiled), "caf\xE9 \x80"
                                "5 na\xEFve \xDF \xC9");
    // The character travels in paramH. 0x0142 lies outside the single-byte character set, and the
    // press and release together give one "?".
    EXPECT_EQ(Render(EventList{Ev(kKeyDown, kPacketKey, 0x0142), Ev(kKeyUp, kPacketKey, 0x0142)}),
              "?");
}

} // namespace
} // namespace tessaly
