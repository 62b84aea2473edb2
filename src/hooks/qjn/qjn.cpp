// qjn.dll: records the user's input and plays macros back.
#include "../HookApi.h"
#include "Input.h"
#include "Player.h"
#include "Recorder.h"
#include "language/EventRecord.h"

#include <type_traits>

namespace tessaly::qjn {
namespace {

// The one playback of the process; the entry points are its only users.
Player& ThePlayer() {
    // Made at the first call of any playback entry point, so stopping before any start is
    // harmless: there is no work to wait for yet.
    static Player player;
    return player;
}

const StandardMessageClassifier kClassifier;

} // namespace
} // namespace tessaly::qjn

extern "C" {

// A null sink returns 0 before StartRecording is reached, so a recording already running goes on.
// A sink without an append function gets that far, and the running recording is stopped before the
// refusal.
int InstallRecordHook(HWND owner, const HookEventSink* sink, int recordKeyboard, int recordMouse) {
    return sink != nullptr &&
                   tessaly::qjn::StartRecording(owner, *sink, recordKeyboard != 0, recordMouse != 0)
               ? 1
               : 0;
}

void UnhookRecordHook(void) {
    tessaly::qjn::StopRecording();
}

int InstallPlaybackHook(HWND mainWindow, const HookMacro* macro, int, int startIndex,
                        HWND progressWindow) {
    // A null list is accepted with a count of 0; that playback only posts its stopped message.
    // Start copies the events and payloads, so the macro need not outlive the call.
    if (macro == nullptr || (macro->events == nullptr && macro->count > 0)) {
        return 0;
    }
    return tessaly::qjn::ThePlayer().Start(mainWindow, *macro, startIndex, progressWindow) ? 1 : 0;
}

// Returns once the playback has ended, so its stopped message has been posted by then.
void UnhookPlaybackHook(void) {
    tessaly::qjn::ThePlayer().Stop();
}

// Clearing is left to the sink's own function; a sink without one is left as it is.
void FlushEventList(const HookEventSink* sink) {
    if (sink != nullptr && sink->clear != nullptr) {
        sink->clear(sink->list);
    }
}

int IsKeyboardMsg(UINT message) {
    return tessaly::qjn::kClassifier.IsKeyboardMsg(message) ? 1 : 0;
}

int IsMouseMsg(const HookEvent* event, int) {
    return event != nullptr &&
                   tessaly::qjn::kClassifier.IsMouseMsg(tessaly::EventMsg{
                       event->message, event->paramL, event->paramH, event->time, event->hwnd})
               ? 1
               : 0;
}

// Sends one half of a keystroke: a press when `release` is 0, a release for any other value. A
// full keystroke takes two calls.
void PostVKey(UINT virtualKey, int release) {
    using namespace tessaly::qjn;
    SendMarked({KeyInput(virtualKey, ScanCodeOf(virtualKey), release != 0, 0)});
}

} // extern "C"

// The program binds these through the types of HookApi.h; a difference would be a silent ABI break.
static_assert(std::is_same_v<decltype(&InstallRecordHook), InstallRecordHookFn>);
static_assert(std::is_same_v<decltype(&UnhookRecordHook), UnhookRecordHookFn>);
static_assert(std::is_same_v<decltype(&InstallPlaybackHook), InstallPlaybackHookFn>);
static_assert(std::is_same_v<decltype(&UnhookPlaybackHook), UnhookPlaybackHookFn>);
static_assert(std::is_same_v<decltype(&FlushEventList), FlushEventListFn>);
static_assert(std::is_same_v<decltype(&IsKeyboardMsg), IsKeyboardMsgFn>);
static_assert(std::is_same_v<decltype(&IsMouseMsg), IsMouseMsgFn>);
static_assert(std::is_same_v<decltype(&PostVKey), PostVKeyFn>);
