// Finding a program's window by a part of its title and bringing it to the front: what playback's
// Activate command and the preparation of a macro's program share.
#pragma once

#include <windows.h>

#include <string_view>

namespace tessaly {

// The first visible top-level window, in the window system's order (front first), whose title
// contains `part`. A window of the development environment is never taken, whatever file it
// shows. Null when no window is, or when `part` is empty.
HWND FindWindowByTitlePart(std::string_view part);

// Finds the window as FindWindowByTitlePart does, restores it when it is minimised and brings it
// to the foreground. Returns the window, or null when there is none.
HWND ActivateWindowByTitlePart(std::string_view part);

} // namespace tessaly
