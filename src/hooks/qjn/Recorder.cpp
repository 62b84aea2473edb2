#include "Recorder.h"

#include "../LowLevelKeys.h"
#include "language/EventRecord.h"

namespace tessaly::qjn {

namespace {

// A low-level hook procedure gets no context pointer, so the one recording of the process lives
// here: the entry points set it while the hooks are off, the hook thread reads it.
struct Recording {
    HookEventSink sink{};
    HookThread thread;
};

Recording& CurrentRecording() {
    static Recording recording;
    return recording;
}

uint32_t ForegroundWindow() {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(::GetForegroundWindow()));
}

void Append(const HookEvent& event) {
    const HookEventSink& sink = CurrentRecording().sink;
    sink.append(sink.list, &event);
}

LRESULT CALLBACK KeyboardProc(int code, WPARAM message, LPARAM data) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (code == HC_ACTION && key->dwExtraInfo != kTessalyInputMarker) {
        Append(KeyRecord(static_cast<uint32_t>(message), *key, ForegroundWindow()));
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK MouseProc(int code, WPARAM message, LPARAM data) {
    const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    const HookEvent event{static_cast<uint32_t>(message),
                          mouse->pt.x,
                          mouse->pt.y,
                          mouse->time,
                          ForegroundWindow(),
                          nullptr};
    // Only the messages a macro knows as mouse events: the wheel and the extra buttons have no
    // place in the event list.
    if (code == HC_ACTION && mouse->dwExtraInfo != kTessalyInputMarker &&
        StandardMessageClassifier().IsMouseMsg(EventMsg{event.message})) {
        Append(event);
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

} // namespace

HookEvent KeyRecord(uint32_t message, const KBDLLHOOKSTRUCT& key, uint32_t window) {
    // Unicode input (an on-screen keyboard, an input method, another macro program) carries its
    // character where a key carries its scan code; it is kept as that character.
    if (key.vkCode == VK_PACKET) {
        return {message,  kPacketKey, static_cast<int32_t>(key.scanCode & 0xFFFF),
                key.time, window,     nullptr};
    }
    const uint32_t scan = key.scanCode & 0xFF;
    uint32_t form = 1 | scan << 16;
    if ((key.flags & LLKHF_EXTENDED) != 0) {
        form |= 1u << 24;
    }
    if ((key.flags & LLKHF_ALTDOWN) != 0) {
        form |= 1u << 29;
    }
    if ((key.flags & LLKHF_UP) != 0) {
        form |= 3u << 30;
    }
    const uint32_t virtualKey = PlainModifier(key.vkCode) & 0xFF;
    return {message,
            static_cast<int32_t>(virtualKey | scan << 8),
            static_cast<int32_t>(form),
            key.time,
            window,
            nullptr};
}

bool StartRecording(HWND owner, const HookEventSink& sink, bool keyboard, bool mouse,
                    HookWatch watch) {
    Recording& recording = CurrentRecording();
    recording.thread.Stop();
    if (sink.append == nullptr || (!keyboard && !mouse)) {
        return false;
    }
    recording.sink = sink;
    std::vector<HookThread::Hook> hooks;
    if (keyboard) {
        hooks.push_back({WH_KEYBOARD_LL, &KeyboardProc});
    }
    if (mouse) {
        hooks.push_back({WH_MOUSE_LL, &MouseProc});
    }
    std::function<void()> cancel;
    if (owner != nullptr) {
        cancel = [owner] { ::PostMessageA(owner, WM_CANCELJOURNAL, 0, 0); };
    }
    return recording.thread.Start(std::move(hooks), std::move(watch), std::move(cancel));
}

void StopRecording() {
    CurrentRecording().thread.Stop();
}

} // namespace tessaly::qjn
