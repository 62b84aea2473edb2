// A recording: started by a window of the program (the recording page or the editor), run by the
// main window, which holds the hook libraries and the stop key, and handed back to the starting
// window when it ends.
#pragma once

#include "../language/EventRecord.h"

#include <windows.h>

#include <string>

namespace tessaly {

// The window that started a recording.
class RecordingTarget {
  public:
    virtual ~RecordingTarget() = default;
    // The top-level window hidden during the recording and brought back at its end, with the
    // windows that own it (the wizard under the editor, the main window).
    virtual HWND RecordingWindow() const = 0;
    // The recording ended (stop key or interruption); its events are in the list it was given.
    virtual void RecordingEnded() = 0;
};

// The main window's side.
class RecordingHost {
  public:
    virtual ~RecordingHost() = default;
    // Hides the program's windows, waits until they are gone and records the chosen kinds of
    // events into `events` until the stop key. False when the hook could not be set: the
    // windows are shown again and `events` stays empty.
    virtual bool StartRecording(RecordingTarget& target, EventList& events, bool keyboard,
                                bool mouse) = 0;
    // The text of the key that stops a recording or a playback.
    virtual std::string StopHotKeyText() const = 0;
    // The application profile that keeps the show-once switches.
    virtual std::string ProfilePath() const = 0;
};

} // namespace tessaly
