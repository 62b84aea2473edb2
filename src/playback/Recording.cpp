#include "Recording.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tessaly {

namespace {

struct Modifier {
    unsigned flag;
    unsigned virtualKey;
};
// The flags a hot key text gives (Shift, Ctrl, Alt) and the keys they stand for.
constexpr std::array kModifiers = {Modifier{1, 16}, Modifier{2, 17}, Modifier{4, 18}};

bool IsKeyMessage(uint32_t message) {
    return message == kKeyDown || message == kKeyUp || message == kSysKeyDown ||
           message == kSysKeyUp;
}

bool IsPress(uint32_t message) {
    return message == kKeyDown || message == kSysKeyDown;
}

bool IsStopKeyModifier(unsigned virtualKey, const HotKey& stopKey) {
    return std::any_of(kModifiers.begin(), kModifiers.end(), [&](const Modifier& modifier) {
        return (stopKey.flags & modifier.flag) != 0 && modifier.virtualKey == virtualKey;
    });
}

// The stop key itself, pressed or released, or a press of one of its modifiers.
bool BelongsToStopKey(const EventMsg& msg, const HotKey& stopKey) {
    const auto virtualKey = static_cast<unsigned>(msg.paramL) & 0xFF;
    return virtualKey == stopKey.virtualKey ||
           (IsPress(msg.message) && IsStopKeyModifier(virtualKey, stopKey));
}

} // namespace

void DropStopKey(EventList& events, const HotKey& stopKey) {
    if (stopKey.virtualKey == 0) {
        return;
    }
    std::vector<size_t> dropped;
    for (size_t index = events.size(); index-- > 0;) {
        const EventMsg& msg = events[index].msg;
        if (!IsKeyMessage(msg.message)) {
            continue;
        }
        if (!BelongsToStopKey(msg, stopKey)) {
            break;
        }
        dropped.push_back(index);
    }
    // `dropped` runs from the end backwards, so erasing in its order keeps the indexes valid.
    for (const size_t index : dropped) {
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

} // namespace tessaly
