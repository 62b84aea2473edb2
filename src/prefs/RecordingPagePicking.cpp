/*
 * Tracks the picking from Idle to Picking to Previewing and back, where each event counts only in
 * its own step, so late or repeated window messages leave the position alone.
 */
#include "RecordingPagePicking.h"

namespace tessaly {

std::string PositionText(ScreenPoint point) {
    return "x=" + std::to_string(point.x) + ", y=" + std::to_string(point.y);
}

bool ProgressPositionPicking::StartPicking() {
    if (step_ != PickingStep::Idle) {
        return false;
    }
    step_ = PickingStep::Picking;
    return true;
}

bool ProgressPositionPicking::Clicked(ScreenPoint point) {
    if (step_ != PickingStep::Picking) {
        return false;
    }
    position_ = point;
    step_ = PickingStep::Previewing;
    return true;
}

void ProgressPositionPicking::Cancelled() {
    if (step_ == PickingStep::Picking) {
        step_ = PickingStep::Idle;
    }
}

bool ProgressPositionPicking::PreviewClosed(ScreenPoint topLeft) {
    if (step_ != PickingStep::Previewing) {
        return false;
    }
    // Replaces the clicked point: click at 400,300, drag the preview to 650,120, and 650,120 is
    // kept.
    position_ = topLeft;
    step_ = PickingStep::Idle;
    return true;
}

} // namespace tessaly
