// Any bytes as a macro file: loading never fails badly, and what the program writes from the
// result loads back to the same macros.
#include "store/MacroFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tessaly;

void Require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// What the current format stores of an event: a text command's text in place of its paramH,
// nothing in place of a GetEmail's paramH.
bool SameStoredEvent(const MacroEvent& a, const MacroEvent& b) {
    if (a.msg.message != b.msg.message || a.msg.paramL != b.msg.paramL || a.msg.time != b.msg.time)
        return false;
    if (HasPayloadText(a.msg.message))
        return a.Payload() == b.Payload();
    return a.msg.message == kCmdGetEmail || a.msg.paramH == b.msg.paramH;
}

// The events of `after`, in order, are events of `before`: the current format may drop events
// that carry nothing (older formats kept them), but it changes and invents none.
bool IsSubsequence(const EventList& after, const EventList& before) {
    size_t next = 0;
    for (const MacroEvent& event : before) {
        if (next < after.size() && SameStoredEvent(after[next], event))
            ++next;
    }
    return next == after.size();
}

MacroCollection WithoutEvents(MacroCollection collection) {
    for (size_t i = 0; i < collection.Size(); ++i) {
        if (auto& content = collection.Row(i).record.events)
            content->events.clear();
    }
    return collection;
}

MacroCollection Reload(const std::string& bytes) {
    MacroCollection collection;
    const LoadResult result = LoadMacroText(bytes, collection);
    Require(result.status == LoadStatus::Loaded && result.version == FileVersion::V1_6,
            "a written file loads as the current version");
    return collection;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    MacroCollection loaded;
    const LoadResult first = LoadMacroText(bytes, loaded);
    Require(first.added == loaded.Size(), "the count of macros added matches the collection");
    if (first.status != LoadStatus::Loaded) {
        Require(loaded.Empty(), "a rejected file adds nothing");
        return 0;
    }

    const std::string saved = SerializeMacroFile(loaded);
    const MacroCollection reloaded = Reload(saved);
    Require(reloaded.Size() == loaded.Size(), "a written file loads back every macro");
    Require(SerializeMacroFile(WithoutEvents(reloaded)) ==
                SerializeMacroFile(WithoutEvents(loaded)),
            "a written file loads back every field of every macro");
    for (size_t i = 0; i < loaded.Size(); ++i) {
        const auto& before = loaded.Row(i).record.events;
        const auto& after = reloaded.Row(i).record.events;
        if (before && after)
            Require(IsSubsequence(after->events, before->events),
                    "a written file loads back the events it was given");
    }

    // From the program's own bytes on, saving and loading changes nothing at all.
    const std::string savedAgain = SerializeMacroFile(reloaded);
    Require(SerializeMacroFile(Reload(savedAgain)) == savedAgain,
            "a file the program wrote loads back exactly");
    return 0;
}
