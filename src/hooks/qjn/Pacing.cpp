/*
 * Turns a speed and two recorded times into a pause, with checks that keep each unsigned
 * subtraction from wrapping.
 */
#include "Pacing.h"

namespace tessaly::qjn {

uint32_t GapBefore(uint32_t speed, uint32_t previousTime, uint32_t time) {
    if (speed == 0) {
        if (previousTime == 0 || time == 0 || time < previousTime) {
            return 0;
        }
        return time - previousTime;
    }
    const uint32_t steps = speed >= 11 ? 0 : 11 - speed;
    return 2 * steps * steps;
}

} // namespace tessaly::qjn
