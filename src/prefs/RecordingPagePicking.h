// Choosing where the playback progress window appears: the button starts picking, a click on the
// screen opens a preview there, and the second press keeps where the preview has been moved to.
#pragma once

#include <string>

namespace tessaly {

struct ScreenPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// "x=%d, y=%d", as the page shows a position.
std::string PositionText(ScreenPoint point);

enum class PickingStep {
    // The button offers to change the position.
    Idle,
    // Waiting for the click that places the preview.
    Picking,
    // The preview is open; the button offers to keep where it is.
    Previewing,
};

class ProgressPositionPicking {
  public:
    explicit ProgressPositionPicking(ScreenPoint position) : position_(position) {}

    PickingStep Step() const { return step_; }
    // The position the page stores.
    ScreenPoint Position() const { return position_; }

    // The button: starts picking when idle; true when it did. While previewing the page closes
    // the preview instead, which ends the picking through PreviewClosed.
    bool StartPicking();
    // The click while picking places the preview there; false when no picking was going on (a
    // click that came after the picking ended).
    bool Clicked(ScreenPoint point);
    // Escape, or the mouse taken away, while picking: the position stays as it was.
    void Cancelled();
    // The preview is gone, by the button or otherwise, with its top left corner last at `topLeft`:
    // that is the position, wherever the user moved it. False when no preview was open.
    bool PreviewClosed(ScreenPoint topLeft);

  private:
    PickingStep step_ = PickingStep::Idle;
    ScreenPoint position_;
};

} // namespace tessaly
