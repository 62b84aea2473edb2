// How fast playback sends its input events.
#pragma once

#include <cstdint>

namespace tessaly::qjn {

// The wait in milliseconds before an input event. Speed 0 keeps the recorded rhythm: the gap
// between the recorded times of the previous event and this one (none when either was not
// recorded, as in typed macros, or when the clock wrapped). Speeds 1 (slow) to 11 (fast) wait
// 2 * (11 - speed)^2 ms: 200 ms at 1, 50 ms at 6, 2 ms at 10 and nothing at 11, where input goes
// as fast as the system takes it; a speed above 11 counts as 11.
uint32_t GapBefore(uint32_t speed, uint32_t previousTime, uint32_t time);

} // namespace tessaly::qjn
