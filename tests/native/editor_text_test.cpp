#include "editor/EditorText.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

class EditorText : public ::testing::Test {
  protected:
    const KeyVocabulary keys_{UsKeyNames()};
    const StandardMessageClassifier classifier_;
    const LanguageServices services_{keys_, classifier_};
};

EventList Recorded() {
    EventList events;
    events.emplace_back(EventMsg{kMouseMove, 10, 20, 1000, 0});
    events.emplace_back(EventMsg{kKeyDown, 'A', 0, 1250, 0});
    events.emplace_back(EventMsg{kKeyUp, 'A', 0, 1400, 0});
    return events;
}

TEST_F(EditorText, OkKeepsTheEventsOfAnUnchangedTextAndCompilesAChangedOne) {
    const EventList recorded = Recorded();
    const std::string shown = RenderEvents(services_, recorded);
    const struct {
        bool hadText;
        std::string text;
        bool keepsEvents;
        bool keepsText;
    } cases[] = {
        // A fresh recording opened and closed: its timing and mouse moves survive, and it stays
        // a recording without a text of its own.
        {false, shown, true, false},
        // A hand-typed macro opened and closed keeps its text.
        {true, shown, true, true},
        {false, shown + "b", false, true},
        {true, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const EditedMacro edited = FinishEditing(services_, recorded, shown, c.hadText, c.text);
        EventList compiled;
        CompileMacroText(services_, c.text, compiled);
        EXPECT_EQ(edited.events, c.keepsEvents ? recorded : compiled);
        EXPECT_EQ(edited.macroText, c.keepsText ? c.text : "");
    }
}

TEST_F(EditorText, SpansMoveToTheEditBoxPositions) {
    LeadBytes leadBytes{};
    leadBytes[0x81] = true;
    const std::string text = "a\r\n<Tab>\x81\x40<\r\n>z";
    std::vector<ColouredSpan> spans;
    ColourSpans(services_, text, spans);
    ToControlPositions(text, leadBytes, spans);
    // A line break and a character of two bytes take one position each.
    const std::vector<ColouredSpan> expected = {{0, 2, TextCategory::Text},
                                                {2, 5, TextCategory::SpecialKey},
                                                {7, 1, TextCategory::Text},
                                                {8, 3, TextCategory::SpecialKey},
                                                {11, 1, TextCategory::Text}};
    EXPECT_EQ(spans, expected);
}

TEST_F(EditorText, OnlyTheSpansAroundAnEditAreColouredAgain) {
    const struct {
        std::string before;
        std::string now;
        std::string changed; // the texts of the spans to colour again, joined
    } cases[] = {
        {"<Tab>abc<Esc>def", "<Tab>abXc<Esc>def", "abXc"},
        // Closing a tag turns text into a tag and splits the text around it.
        {"ab<Tab cd<Esc>", "ab<Tab> cd<Esc>", "ab<Tab> cd"},
        {"<Tab>x<Esc>", "<Tab>x<Esc>", ""},
        {"", "<Tab>", "<Tab>"},
        {"x<Tab>", "", ""},
        // The same text in another place: the spans behind it moved.
        {"<Tab><Esc>", "<Esc><Tab><Esc>", "<Esc>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        std::vector<ColouredSpan> before;
        std::vector<ColouredSpan> now;
        ColourSpans(services_, c.before, before);
        ColourSpans(services_, c.now, now);
        const SpanRange range = ChangedSpans(before, c.before.size(), now, c.now.size());
        std::string changed;
        for (size_t i = range.first; i < range.end; ++i) {
            changed += c.now.substr(now[i].begin, now[i].length);
        }
        EXPECT_EQ(changed, c.changed);
    }
}

TEST_F(EditorText, RichTextCarriesEveryCharacterAndTheCategoriesStyles) {
    Settings settings;
    settings.textColor = 0x000000;
    settings.specialKeyColor = 0xFF0000;
    settings.eventColor = 0x800080;
    settings.commentColor = 0x00FF00;
    settings.commentBold = 1;
    const std::string text = "{a}\\<Tab>\r\n\xe9<Comment: x>";
    std::vector<ColouredSpan> spans;
    ColourSpans(services_, text, spans);
    EXPECT_EQ(ColouredRtf(text, spans, EditorColoursOf(settings), 1252),
              "{\\rtf1\\ansi\\ansicpg1252{\\colortbl;\\red0\\green0\\blue0;"
              "\\red128\\green0\\blue128;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}\n"
              "\\cf1\\b0 \\{a\\}\\\\\\cf4\\b0 <Tab>\\cf1\\b0 \\par\n\\'e9\\cf3\\b <Comment: x>}");
}

} // namespace
} // namespace tessaly
