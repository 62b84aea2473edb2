// The outside libraries the main window calls: qjn.dll (recording and playback), qkn.dll (key
// reports) and quillup.dll (Live Update). Each is loaded from the program's folder and bound by
// name; a missing library or entry point leaves its pointers null, and the commands that need
// one say that the function is not available.
#pragma once

#include "../hooks/HookApi.h"
#include "HandlesWin32.h"

#include <string>

namespace tessaly {

// The updater: asks the update host for a newer version of the product. Nonzero when the program
// is to end (an update is being installed).
typedef int (*QuillupFn)(const char* product, const char* version, const char* host,
                         const char* skinName);

struct HookLibraries {
    UniqueModule qjn;
    InstallRecordHookFn installRecordHook = nullptr;
    UnhookRecordHookFn unhookRecordHook = nullptr;
    InstallPlaybackHookFn installPlaybackHook = nullptr;
    UnhookPlaybackHookFn unhookPlaybackHook = nullptr;
    FlushEventListFn flushEventList = nullptr;
    IsKeyboardMsgFn isKeyboardMsg = nullptr;
    IsMouseMsgFn isMouseMsg = nullptr;
    PostVKeyFn postVKey = nullptr;

    UniqueModule qkn;
    InstallKeyboardHookFn installKeyboardHook = nullptr;
    UnhookKeyboardHookFn unhookKeyboardHook = nullptr;
    EnableKeyboardHookFn enableKeyboardHook = nullptr;

    HookLibraries() = default;
    HookLibraries(const HookLibraries&) = delete;
    HookLibraries& operator=(const HookLibraries&) = delete;
    // A hook left installed would call into the released library.
    ~HookLibraries();

    // Loads both hook libraries from `programFolder` (which ends in a separator).
    void Load(const std::string& programFolder);

    // The key reports to `window`, suspended until the triggers that need them are armed.
    void InstallKeyboardHook(HWND window);
    void UnhookKeyboardHook();

  private:
    bool keyboardHooked_ = false;
};

struct UpdaterLibrary {
    UniqueModule module;
    QuillupFn quillup = nullptr;

    void Load(const std::string& programFolder);
};

} // namespace tessaly
