// A recording: started by a window of the program (the recording page), run by the hook library
// while the program's windows are hidden, ended by the stop key or an interruption, and handed
// back to the window that started it.
#pragma once

#include "../language/KeyVocabulary.h"
#include "../system/HookLibrariesWin32.h"
#include "../system/Settings.h"
#include "../ui/DialogWin32.h"
#include "../ui/RecordingWin32.h"
#include "TrayIconWin32.h"

namespace tessaly {

class CRecordingSession {
  public:
    CRecordingSession(const CDialogWindow& mainWindow, CHookLibraries& hooks, CTrayIcon& tray,
                      const Settings& settings, const KeyVocabulary& vocabulary);

    // Hides the program's windows, waits until they are gone and records the chosen kinds of
    // events into `events` until Stop. False when the hook could not be set: the windows are
    // shown again and `events` stays empty.
    bool Start(RecordingTarget& target, EventList& events, bool keyboard, bool mouse);

    enum class End { StopKey, Interrupted };
    // Ends the recording and hands it back: the stop key leaves out its own presses; an
    // interruption (Ctrl+Alt+Del and the like) says why the recording stopped.
    void Stop(End how);
    // A recording runs: it uses the whole desktop, and the tray ignores clicks.
    bool Running() const { return target_ != nullptr; }
    // The program ends: the hook library stops appending to a list that is going away.
    void Abandon();

  private:
    void ShowWindows(HWND target, int show) const;

    const CDialogWindow& mainWindow_;
    CHookLibraries& hooks_;
    CTrayIcon& tray_;
    const Settings& settings_;
    const KeyVocabulary& vocabulary_;
    RecordingTarget* target_ = nullptr;
    // The hook library appends to it until the recording ends.
    EventList* events_ = nullptr;
};

} // namespace tessaly
