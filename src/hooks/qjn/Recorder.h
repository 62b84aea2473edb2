// Recording: the user's keyboard and mouse events, from low-level hooks on the library's thread.
#pragma once

#include "../HookApi.h"
#include "../HookThread.h"

#include <cstdint>

namespace tessaly::qjn {

// The journal form of a key event as a low-level hook sees it: `paramL` the virtual key (the
// left and right Shift, Ctrl and Alt keys as the plain modifier, as macros name them) with the
// scan code in bits 8 to 15; `paramH` the key message form (repeat count 1, scan code in bits
// 16 to 23, bit 24 extended key, bit 29 Alt held, bits 30 and 31 for a release).
HookEvent KeyRecord(uint32_t message, const KBDLLHOOKSTRUCT& key, uint32_t window);

// Starts recording into `sink`; false when a hook cannot be set or nothing is to be recorded.
// When the user's input is taken away from the recording (Ctrl+Alt+Del, the lock screen, a
// secure prompt, or hooks that cannot be set again), WM_CANCELJOURNAL is posted to `owner` once;
// the recording goes on until StopRecording, and what it recorded stays in the sink.
bool StartRecording(HWND owner, const HookEventSink& sink, bool keyboard, bool mouse,
                    HookWatch watch = {});
// Ends recording; no event reaches the sink after it returns.
void StopRecording();

} // namespace tessaly::qjn
