// Any bytes as macro text: the compiler makes only well-formed events, and the renderer takes
// whatever the compiler makes.
#include "language/MacroText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
        const bool altDown = m.message == kSysKeyDown && m.paramL == 18;
        Require(m.paramH == (altDown ? kAltDownParamH : 0), "only Alt's key-down has a paramH");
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
    return 0;
}
