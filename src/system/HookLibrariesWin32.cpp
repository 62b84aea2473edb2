/*
 * Loads the two hook libraries and forwards requests to them through function pointers looked up
 * by name. Load has to run first: until then the pointers are null, so starting a recording or
 * playback answers false and the other calls return without effect. Whether the keyboard hook is
 * in place is remembered in keyboardHooked_, which lets the destructor remove it without being
 * told.
 */
#include "HookLibrariesWin32.h"

#include "WideTextWin32.h"

namespace tessaly {

namespace {

// By full path: a library of the same name in the current folder or on the search path is never
// taken for ours.
UniqueModule LoadFromFolder(const std::string& programFolder, const char* name) {
    return UniqueModule(::LoadLibraryW(WideFromUtf8(programFolder + name).c_str()));
}

} // namespace

// The body runs before the members are destroyed, so qkn.dll is still loaded when its unhook
// function is called.
CHookLibraries::~CHookLibraries() {
    UnhookKeyboardHook();
}

void CHookLibraries::Load(const std::string& programFolder) {
    qjn_ = LoadFromFolder(programFolder, "qjn.dll");
    installRecordHook_ = BindEntryPoint<InstallRecordHookFn>(qjn_, "InstallRecordHook");
    unhookRecordHook_ = BindEntryPoint<UnhookRecordHookFn>(qjn_, "UnhookRecordHook");
    installPlaybackHook_ = BindEntryPoint<InstallPlaybackHookFn>(qjn_, "InstallPlaybackHook");
    unhookPlaybackHook_ = BindEntryPoint<UnhookPlaybackHookFn>(qjn_, "UnhookPlaybackHook");
    postVKey_ = BindEntryPoint<PostVKeyFn>(qjn_, "PostVKey");

    qkn_ = LoadFromFolder(programFolder, "qkn.dll");
    installKeyboardHook_ = BindEntryPoint<InstallKeyboardHookFn>(qkn_, "InstallKeyboardHook");
    unhookKeyboardHook_ = BindEntryPoint<UnhookKeyboardHookFn>(qkn_, "UnhookKeyboardHook");
    enableKeyboardHook_ = BindEntryPoint<EnableKeyboardHookFn>(qkn_, "EnableKeyboardHook");
}

bool CHookLibraries::InstallRecordHook(HWND owner, const HookEventSink& sink, bool keyboard,
                                       bool mouse) {
    // CanRecord also demands the unhook entry point, so a recording that could not be stopped is
    // never started.
    return CanRecord() && installRecordHook_(owner, &sink, keyboard ? 1 : 0, mouse ? 1 : 0) != 0;
}

void CHookLibraries::UnhookRecordHook() {
    if (unhookRecordHook_) {
        unhookRecordHook_();
    }
}

bool CHookLibraries::InstallPlaybackHook(HWND mainWindow, const HookMacro& macro, int startIndex,
                                         HWND progressWindow) {
    return CanPlay() &&
           installPlaybackHook_(mainWindow, &macro, 0, startIndex, progressWindow) != 0;
}

void CHookLibraries::UnhookPlaybackHook() {
    if (unhookPlaybackHook_) {
        unhookPlaybackHook_();
    }
}

void CHookLibraries::PostVKey(UINT virtualKey, bool release) {
    if (postVKey_) {
        postVKey_(virtualKey, release ? 1 : 0);
    }
}

void CHookLibraries::InstallKeyboardHook(HWND window) {
    if (installKeyboardHook_ == nullptr || installKeyboardHook_(window) == 0) {
        return;
    }
    // Set only after the library accepted the hook; a refused one is therefore not unhooked later.
    keyboardHooked_ = true;
    EnableKeyReports(false);
}

void CHookLibraries::EnableKeyReports(bool enable) {
    if (enableKeyboardHook_) {
        enableKeyboardHook_(enable ? 1 : 0);
    }
}

void CHookLibraries::UnhookKeyboardHook() {
    if (keyboardHooked_ && unhookKeyboardHook_) {
        unhookKeyboardHook_();
    }
    // Cleared so that a second call, such as the destructor's after an explicit unhook, does not
    // reach the library again.
    keyboardHooked_ = false;
}

} // namespace tessaly
