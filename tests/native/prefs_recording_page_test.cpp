// Where the progress window's picked position ends up, whatever order the button, the click, a
// cancel and the preview's closing come in.
#include "prefs/RecordingPagePicking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// Three different points, so the final position alone tells whether the start, the click or the
// moved preview was taken last.
constexpr ScreenPoint kStart{40, 50};
constexpr ScreenPoint kClick{300, 200};
constexpr ScreenPoint kMoved{520, 410};

// The preview's closing is split in two because it reports a point of its own: either where it was
// dragged to or the click it was placed at.
enum class Event { Press, Click, Cancel, PreviewClosedMoved, PreviewClosedAtClick };

struct Case {
    std::string name;
    std::vector<Event> events;
    PickingStep step;
    ScreenPoint position;
};

void Apply(ProgressPositionPicking& picking, Event event) {
    switch (event) {
    case Event::Press:
        picking.StartPicking();
        break;
    case Event::Click:
        picking.Clicked(kClick);
        break;
    case Event::Cancel:
        picking.Cancelled();
        break;
    case Event::PreviewClosedMoved:
        picking.PreviewClosed(kMoved);
        break;
    case Event::PreviewClosedAtClick:
        picking.PreviewClosed(kClick);
        break;
    }
}

// Step and position are checked once, after the last event of a case. An event that doesn't fit
// the current step must change neither. In the twice-closed case the first closing stores (520,
// 410) and goes back to Idle, so the second closing, with (300, 200), is dropped.
TEST(RecordingPagePicking, ThePositionFollowsTheClickThenThePreview) {
    using enum Event;
    const std::vector<Case> cases = {
        {"click places the preview", {Press, Click}, PickingStep::Previewing, kClick},
        {"the moved preview is kept",
         {Press, Click, PreviewClosedMoved},
         PickingStep::Idle,
         kMoved},
        {"an unmoved preview keeps the click",
         {Press, Click, PreviewClosedAtClick},
         PickingStep::Idle,
         kClick},
        {"cancelled picking changes nothing", {Press, Cancel}, PickingStep::Idle, kStart},
        {"a click after a cancel is not taken", {Press, Cancel, Click}, PickingStep::Idle, kStart},
        {"a click without picking is not taken", {Click}, PickingStep::Idle, kStart},
        {"a second press while picking waits on",
         {Press, Press, Click},
         PickingStep::Previewing,
         kClick},
        {"a cancel while previewing keeps the preview",
         {Press, Click, Cancel},
         PickingStep::Previewing,
         kClick},
        {"a preview closing twice is taken once",
         {Press, Click, PreviewClosedMoved, PreviewClosedAtClick},
         PickingStep::Idle,
         kMoved},
        {"picking again after a preview",
         {Press, Click, PreviewClosedMoved, Press, Cancel},
         PickingStep::Idle,
         kMoved},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh object for each case, so that no step or position carries over from the one
        // before.
        ProgressPositionPicking picking(kStart);
        for (const Event event : test.events) {
            Apply(picking, event);
        }
        EXPECT_EQ(picking.Step(), test.step);
        EXPECT_EQ(picking.Position(), test.position);
    }
}

// A negative coordinate is a real position: on Windows, a monitor left of or above the primary one
// has them.
TEST(RecordingPagePicking, PositionTextNamesBothCoordinates) {
    EXPECT_EQ(PositionText({12, -7}), "x=12, y=-7");
}

} // namespace
} // namespace tessaly
