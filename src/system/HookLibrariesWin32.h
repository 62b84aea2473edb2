// The hook libraries the program calls: qjn.dll (recording and playback) and qkn.dll (key
// reports), loaded from the program's folder and bound by name. Every call is safe whatever is
// missing: a missing library or entry point makes the calls that need it do nothing and answer
// false, and the commands that need it say that the function is not available.
#pragma once

#include "../hooks/HookApi.h"
#include "HandlesWin32.h"

#include <string>

namespace tessaly {

class CHookLibraries {
  public:
    CHookLibraries() = default;
    CHookLibraries(const CHookLibraries&) = delete;
    CHookLibraries& operator=(const CHookLibraries&) = delete;
    // A hook left installed would call into the released library.
    ~CHookLibraries();

    // Loads both libraries from `programFolder` (which ends in a separator).
    void Load(const std::string& programFolder);

    bool CanRecord() const { return installRecordHook_ != nullptr && unhookRecordHook_ != nullptr; }
    bool CanPlay() const { return installPlaybackHook_ != nullptr; }

    // Records into `sink` until UnhookRecordHook; false when it could not start.
    bool InstallRecordHook(HWND owner, const HookEventSink& sink, bool keyboard, bool mouse);
    void UnhookRecordHook();
    // Plays `macro` from `startIndex` (negative: the first event); false when it could not start.
    bool InstallPlaybackHook(HWND mainWindow, const HookMacro& macro, int startIndex,
                             HWND progressWindow);
    void UnhookPlaybackHook();
    // Types one key, marked as the program's own input.
    void PostVKey(UINT virtualKey, bool release);

    // The key reports to `window`, suspended until EnableKeyReports turns them on.
    void InstallKeyboardHook(HWND window);
    void EnableKeyReports(bool enable);
    void UnhookKeyboardHook();

  private:
    UniqueModule qjn_;
    InstallRecordHookFn installRecordHook_ = nullptr;
    UnhookRecordHookFn unhookRecordHook_ = nullptr;
    InstallPlaybackHookFn installPlaybackHook_ = nullptr;
    UnhookPlaybackHookFn unhookPlaybackHook_ = nullptr;
    PostVKeyFn postVKey_ = nullptr;

    UniqueModule qkn_;
    InstallKeyboardHookFn installKeyboardHook_ = nullptr;
    UnhookKeyboardHookFn unhookKeyboardHook_ = nullptr;
    EnableKeyboardHookFn enableKeyboardHook_ = nullptr;
    bool keyboardHooked_ = false;
};

} // namespace tessaly
