// The input records playback sends: what a real keyboard and mouse would send.
#pragma once

#include "../HookApi.h"

#include <vector>

namespace tessaly::qjn {

// The area of all monitors, in screen pixels.
struct VirtualDesk {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;

    static VirtualDesk Current();
};

// The scan code of a virtual key in the current keyboard layout. Under Wine the first such
// question on a new thread takes about 20 ms, the time of a whole short macro: the player asks
// on the caller's thread, which has asked before, not on its own.
WORD ScanCodeOf(UINT virtualKey);

// A key press or release with its virtual key and scan code. `extendedHint` is the recorded key
// message form (bit 24: extended key); keys that exist only as extended keys are marked as such
// whatever the hint says, since compiled macros carry no hint.
INPUT KeyInput(UINT virtualKey, WORD scanCode, bool release, int32_t extendedHint);

// The extended-key hint of a key event. A recorded event carries its key message form in
// `paramH`, with the scan code also in `paramL` (bits 8 to 15). A compiled event has no scan
// code, and its `paramH` is no hint: the fixed value of a compiled Alt key-down has bit 24 set,
// which would press the right Alt key and leave it held when the left one is released.
int32_t ExtendedHint(int32_t paramL, int32_t paramH);

// A character typed as itself (Unicode input), whatever the keyboard layout has for it.
INPUT CharacterInput(wchar_t character, bool release);

// The input of a key event of a macro: a character typed as itself for the packet key (its
// character in `paramH`), else the key with `scanCode` and its extended-key hint.
INPUT KeyEventInput(int32_t paramL, int32_t paramH, WORD scanCode, bool release);

// A mouse event at screen position (x, y), absolute over the virtual desk, with the button
// action of `message` (mouse move, or a button down or up).
INPUT MouseInput(const VirtualDesk& desk, int x, int y, uint32_t message);

// The button presses and releases of a click code (1 double left click, 2 left click, 3 right
// click) at the current position; empty for any other code.
std::vector<INPUT> ClickInputs(int clickCode);

// Sends the inputs, marked as ours.
void SendMarked(std::vector<INPUT> inputs);

} // namespace tessaly::qjn
