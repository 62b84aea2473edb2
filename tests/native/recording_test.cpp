/*
 * Checks that the key press which ends a recording is cut from its end, with the modifier presses
 * that belong to it, and that everything else stays. Each case copies a recorded event list, lets
 * DropStopKey change the copy in place and compares the whole result, so order counts too. The
 * helpers build events that differ only in message and key, or one fixed mouse move.
 */
#include "playback/Recording.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace tessaly {
namespace {

constexpr unsigned kPause = 0x13;
constexpr unsigned kCtrl = 17;
constexpr unsigned kShift = 16;
constexpr uint32_t kMouseMove = 512;

MacroEvent Key(uint32_t message, unsigned key) {
    return MacroEvent(EventMsg{message, static_cast<int32_t>(key), 0, 0, 0});
}

MacroEvent Move() {
    return MacroEvent(EventMsg{kMouseMove, 10, 10, 0, 0});
}

// In the modifier case Ctrl is pressed twice. The first press and its release are the user's own
// and stay; only the second press, right before Pause, goes with the stop key.
TEST(DropStopKey, DropsOnlyTheTrailingStopKeyAndItsModifierPresses) {
    struct Case {
        const char* name;
        HotKey stopKey;
        EventList recorded;
        EventList kept;
    };
    // What remains once a plain stop key is dropped, and also a recording that must pass untouched
    // when no stop key is set.
    const EventList typed = {Key(kKeyDown, 'A'), Key(kKeyUp, 'A')};
    const std::initializer_list<Case> cases = {
        {"plain stop key",
         {0, kPause},
         {Key(kKeyDown, 'A'), Key(kKeyUp, 'A'), Key(kKeyDown, kPause)},
         typed},
        {"with its modifier, the user's own release stays",
         {2, kPause},
         {Key(kKeyDown, kCtrl), Key(kKeyDown, 'A'), Key(kKeyUp, 'A'), Key(kKeyUp, kCtrl),
          Key(kKeyDown, kCtrl), Key(kKeyDown, kPause)},
         {Key(kKeyDown, kCtrl), Key(kKeyDown, 'A'), Key(kKeyUp, 'A'), Key(kKeyUp, kCtrl)}},
        {"mouse moves between stay",
         {0, kPause},
         {Key(kKeyDown, 'A'), Key(kKeyUp, 'A'), Move(), Key(kKeyDown, kPause), Move()},
         {Key(kKeyDown, 'A'), Key(kKeyUp, 'A'), Move(), Move()}},
        {"a modifier that is not the stop key's stays",
         {0, kPause},
         {Key(kKeyDown, kShift), Key(kKeyDown, kPause)},
         {Key(kKeyDown, kShift)}},
        {"the stop key earlier in the recording stays",
         {0, kPause},
         {Key(kKeyDown, kPause), Key(kKeyUp, kPause), Key(kKeyDown, 'A'), Key(kKeyUp, 'A')},
         {Key(kKeyDown, kPause), Key(kKeyUp, kPause), Key(kKeyDown, 'A'), Key(kKeyUp, 'A')}},
        {"no stop key set", {0, 0}, typed, typed},
        {"nothing recorded", {0, kPause}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DropStopKey edits the list it is given, so it works on a copy and the table stays as
        // written.
        EventList events = c.recorded;
        DropStopKey(events, c.stopKey);
        EXPECT_EQ(events, c.kept);
    }
}

} // namespace
} // namespace tessaly
