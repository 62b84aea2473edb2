// What the commands on the macros and their file need of the main window.
#pragma once

#include <windows.h>

#include <cstddef>

namespace tessaly {

class CommandSite {
  public:
    virtual ~CommandSite() = default;

    // The window that owns the commands' dialogs and message boxes.
    virtual HWND Owner() const = 0;
    virtual void EnterHotKeyMode() = 0;
    // Every change of the rows happens with the triggers disarmed: a hot key's identifier is its
    // row's index.
    virtual void LeaveHotKeyMode() = 0;
    // True, with a beep, while a macro plays: the playback works on the rows in place.
    virtual bool RefusedWhilePlaying() const = 0;
    // The rows changed: the list shows them (its columns fitted to the rows from `first` on),
    // and the buttons, the status line and the title follow.
    virtual void ShowMacros(size_t first) = 0;
};

} // namespace tessaly
