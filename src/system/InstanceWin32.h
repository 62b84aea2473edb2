// One running instance per session, the hand-off of a macro file name from a later start to the
// running instance, and the value that starts the program hidden when the user logs on.
#pragma once

#include "HandlesWin32.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// Its existence alone marks a running instance; nobody waits on it.
inline constexpr char kRunningSemaphoreName[] = "Vandrisko is Running";
// Raised by a later start to announce a hand-off; counts to 1 at most.
inline constexpr char kRefreshSemaphoreName[] = "Vandrisko Refresh File";

// The semaphores of the running instance; they live as long as this object.
class RunningInstance {
  public:
    // Whether another instance holds the running semaphore. Leaves nothing open.
    static bool OpenExisting();

    // Creates both semaphores and keeps them. False when the running semaphore cannot be created;
    // without the refresh semaphore the instance simply never receives a hand-off.
    bool Claim();

    // What the hand-off poll calls: nothing while no hand-off is announced, otherwise the name
    // last written (empty when the hand-off file could not be read). The file is deleted, and
    // every announcement made since the previous poll is consumed by this one.
    std::optional<std::string> TakeHandOff();

  private:
    UniqueHandle running_;
    UniqueHandle refresh_;
};

// "~vdktemp.ini" in the user's temporary folder; empty when the folder cannot be found. The file
// holds the name as UTF-16, so any name the file system allows reaches the running instance.
std::string HandOffFilePath();

// What a later start does instead of running: writes the name for the running instance and
// announces it. False when nothing could be handed over; no hand-off file is then left behind.
bool HandOffFile(std::string_view fileName);

inline constexpr std::string_view kAutoStartKeyPath =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kAutoStartValueName[] = "Tessaly";

// The command the auto-start value holds: the program path, quoted when it holds a space, and
// " /m" to start hidden with the triggers armed.
std::string AutoStartCommand(std::string_view programPath);

// Under HKEY_CURRENT_USER; the key is a parameter so that tests leave the user's own alone.
bool IsAutoStartSet(std::string_view keyPath = kAutoStartKeyPath);
// Writes the value with this program's path, or deletes it. Whether the registry now holds what
// was asked.
bool SetAutoStart(bool on, std::string_view keyPath = kAutoStartKeyPath);

inline constexpr std::string_view kRunAfterRestartKeyPath =
    "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Runs this program with `arguments` once at the user's next logon: the value "Tessaly" under
// HKEY_CURRENT_USER `keyPath` holds the program path, quoted when it holds a space, a space and
// the arguments. The arguments come from a macro's text, in the ANSI code page. Whether the value
// was written.
bool SetRunAfterRestart(std::string_view arguments,
                        std::string_view keyPath = kRunAfterRestartKeyPath);

// Writes a text value (UTF-8, as the program's paths) under HKEY_CURRENT_USER `keyPath`, creating
// the key. Whether it was written.
bool WriteUserTextValue(std::string_view keyPath, const char* name, const std::string& text);

} // namespace tessaly
