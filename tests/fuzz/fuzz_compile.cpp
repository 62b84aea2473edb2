// Any bytes as macro text: the compiler makes only well-formed events, the renderer takes
// whatever the compiler makes, and the editor's colouring agrees with the compiler on every tag.
#include "language/MacroText.h"
#include "language/TextColouring.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace tessaly;

const LanguageServices& Services() {
    static const KeyVocabulary keys(UsKeyNames());
    static const StandardMessageClassifier classifier;
    static const LanguageServices services{keys, classifier};
    return services;
}

void Require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

bool IsKey(uint32_t message) {
    return message == kKeyDown || message == kKeyUp || message == kSysKeyDown ||
           message == kSysKeyUp;
}

bool IsMouse(uint32_t message) {
    return message == kMouseMove || message == kLeftButtonDown || message == kLeftButtonUp ||
           message == kRightButtonDown || message == kRightButtonUp;
}

void CheckCompiledEvent(const MacroEvent& event) {
    const EventMsg& m = event.msg;
    Require(m.time == 0 && m.hwnd == 0, "compiled events carry no time and no window");
    Require(event.HasPayload() == HasPayloadText(m.message),
            "exactly the text commands own a text");
    Require(event.Payload().find_first_of("<>") == std::string_view::npos,
            "a command text holds no angle bracket");
    if (IsKey(m.message)) {
        Require(m.paramL >= 0 && m.paramL <= 255, "a key event carries a virtual key");
        if (m.paramL == kPacketKey) {
            // A character typed as itself: one that macro text can hold, and no control.
            const std::optional<char> byte =
                Services().keys.ByteOfCharacter(static_cast<char16_t>(m.paramH));
            Require(m.paramH >= 0x20 && m.paramH <= 0xFFFF && byte.has_value(),
                    "the packet key carries a character of macro text");
            return;
        }
        const bool altDown = m.message == kSysKeyDown && m.paramL == 18;
        Require(m.paramH == (altDown ? kAltDownParamH : 0),
                "only Alt's key-down and the packet key have a paramH");
        return;
    }
    if (IsMouse(m.message)) {
        Require(m.paramL >= 0 && m.paramH >= 0, "mouse coordinates are 0 or more");
        return;
    }
    if (m.message == kCmdDelay) {
        Require(m.paramL >= 0 && m.paramH == 0, "a delay is 0 or more milliseconds");
        return;
    }
    Require(m.message >= kCmdSound && m.message <= kCmdMouseClick, "a known command kind");
}

// The spans cover the text in order; a coloured tag is one token of the compiler, and no "<" in
// the text's colour begins one.
void CheckColouring(std::string_view text) {
    std::vector<ColouredSpan> spans;
    ColourSpans(Services(), text, spans);
    size_t covered = 0;
    Token token;
    for (const ColouredSpan& span : spans) {
        Require(span.begin == covered && span.length > 0, "the spans follow one another");
        covered += span.length;
        if (span.category != TextCategory::Text) {
            size_t pos = span.begin;
            NextToken(Services(), text, pos, token);
            Require(pos == covered, "a coloured tag is one token of the compiler");
            continue;
        }
        for (size_t pos = span.begin; pos < covered; ++pos) {
            Require(TagLengthAt(Services(), text, pos, token) == 0, "text holds no tag");
        }
    }
    Require(covered == text.size(), "the spans cover the whole text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    EventList events;
    CompileMacroText(Services(), text, events);
    for (const MacroEvent& event : events)
        CheckCompiledEvent(event);

    const std::string rendered = RenderEvents(Services(), events);

    // The rendered text goes through the compiler too, into a list that is not empty:
    // compiling replaces what a list held.
    EventList reused = events;
    CompileMacroText(Services(), rendered, reused);
    for (const MacroEvent& event : reused)
        CheckCompiledEvent(event);
    CompileMacroText(Services(), text, reused);
    Require(reused == events, "compiling the same text gives the same events");
    CheckColouring(text);
    return 0;
}
