#include "HookLibrariesWin32.h"

namespace tessaly {
namespace {

// By full path: a library of the same name in the current folder or on the search path is never
// taken for ours.
UniqueModule LoadFromFolder(const std::string& programFolder, const char* name) {
    return UniqueModule(::LoadLibraryA((programFolder + name).c_str()));
}

} // namespace

void HookLibraries::Load(const std::string& programFolder) {
    qjn = LoadFromFolder(programFolder, "qjn.dll");
    installRecordHook = BindEntryPoint<InstallRecordHookFn>(qjn, "InstallRecordHook");
    unhookRecordHook = BindEntryPoint<UnhookRecordHookFn>(qjn, "UnhookRecordHook");
    installPlaybackHook = BindEntryPoint<InstallPlaybackHookFn>(qjn, "InstallPlaybackHook");
    unhookPlaybackHook = BindEntryPoint<UnhookPlaybackHookFn>(qjn, "UnhookPlaybackHook");
    flushEventList = BindEntryPoint<FlushEventListFn>(qjn, "FlushEventList");
    isKeyboardMsg = BindEntryPoint<IsKeyboardMsgFn>(qjn, "IsKeyboardMsg");
    isMouseMsg = BindEntryPoint<IsMouseMsgFn>(qjn, "IsMouseMsg");
    postVKey = BindEntryPoint<PostVKeyFn>(qjn, "PostVKey");

    qkn = LoadFromFolder(programFolder, "qkn.dll");
    installKeyboardHook = BindEntryPoint<InstallKeyboardHookFn>(qkn, "InstallKeyboardHook");
    unhookKeyboardHook = BindEntryPoint<UnhookKeyboardHookFn>(qkn, "UnhookKeyboardHook");
    enableKeyboardHook = BindEntryPoint<EnableKeyboardHookFn>(qkn, "EnableKeyboardHook");
}

HookLibraries::~HookLibraries() {
    UnhookKeyboardHook();
}

void HookLibraries::InstallKeyboardHook(HWND window) {
    if (installKeyboardHook == nullptr || installKeyboardHook(window) == 0) {
        return;
    }
    keyboardHooked_ = true;
    if (enableKeyboardHook) {
        enableKeyboardHook(0);
    }
}

void HookLibraries::UnhookKeyboardHook() {
    if (keyboardHooked_ && unhookKeyboardHook) {
        unhookKeyboardHook();
    }
    keyboardHooked_ = false;
}

void UpdaterLibrary::Load(const std::string& programFolder) {
    module = LoadFromFolder(programFolder, "quillup.dll");
    quillup = BindEntryPoint<QuillupFn>(module, "Quillup");
}

} // namespace tessaly
