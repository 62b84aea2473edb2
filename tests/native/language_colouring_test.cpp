#include "language/TextColouring.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The spans as "T[text]" for text, "E[...]" events, "C[...]" comments, "K[...]" special keys.
std::string Describe(std::string_view text, const std::vector<ColouredSpan>& spans) {
    std::string described;
    for (const ColouredSpan& span : spans) {
        constexpr char kLetters[] = {'T', 'E', 'C', 'K'};
        described += kLetters[static_cast<int>(span.category)];
        described += "[" + std::string(text.substr(span.begin, span.length)) + "]";
    }
    return described;
}

TEST(Colouring, TagsAreColouredWhereTheCompilerReadsThem) {
    const KeyVocabulary keys{UsKeyNames()};
    const StandardMessageClassifier classifier;
    const LanguageServices services{keys, classifier};
    const struct {
        std::string_view text;
        std::string_view spans;
    } cases[] = {
        {"", ""},
        {"plain words", "T[plain words]"},
        {"<Tab>x<Shift Down>y<Shift Up>", "K[<Tab>]T[x]K[<Shift Down>]T[y]K[<Shift Up>]"},
        {"a<Delay (500)>b", "T[a]E[<Delay (500)>]T[b]"},
        {"<Comment: call Bob>", "C[<Comment: call Bob>]"},
        {"<Pause:(1)(2)(Wait)><Include:c:\\a.txt><EnterData:(Name)>",
         "E[<Pause:(1)(2)(Wait)>]E[<Include:c:\\a.txt>]E[<EnterData:(Name)>]"},
        {"<Activate:Notepad><Mouse Move (1, 2)><GetEmail><MouseClick:(1)>",
         "K[<Activate:Notepad>]K[<Mouse Move (1, 2)>]K[<GetEmail>]K[<MouseClick:(1)>]"},
        // The Enter and Space buttons' tags: a line break and a space inside angle brackets.
        {"<\r\n>next< >", "K[<\r\n>]T[next]K[< >]"},
        // What the compiler types literally keeps the text colour, and so does what is inside it.
        {"<Tabb>", "T[<Tabb>]"},
        {"<>", "T[<>]"},
        {"a<Delay (500)", "T[a<Delay (500)]"},
        {"x < y > z", "T[x < y > z]"},
        // An inner "<" ends what could be a tag: the tag begins there.
        {"<Comment: a <Tab>", "T[<Comment: a ]K[<Tab>]"},
        {"<<Esc>>", "T[<]K[<Esc>]T[>]"},
        // The first command word decides, even when the rest of the tag does not fit it.
        {"<Delay 500>", "T[<Delay 500>]"},
    };
    // One list for every case, as the editor colours: nothing of a longer text stays behind.
    std::vector<ColouredSpan> spans;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        ColourSpans(services, c.text, spans);
        EXPECT_EQ(Describe(c.text, spans), c.spans);
    }
}

} // namespace
} // namespace tessaly
