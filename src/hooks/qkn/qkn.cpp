// qkn.dll: reports every key press and release on the desktop to the main window, for the
// typed-sequence triggers.
#include "../HookApi.h"
#include "../HookThread.h"
#include "../LowLevelKeys.h"

#include <atomic>
#include <type_traits>

namespace tessaly {
namespace {

// A low-level hook procedure gets no context pointer, so the one report target of the process
// lives here; the hook thread reads it, the entry points write it.
struct KeyReports {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> enabled{false};
    HookThread thread;
};

KeyReports& Reports() {
    static KeyReports reports;
    return reports;
}

LRESULT CALLBACK KeyboardProc(int code, WPARAM message, LPARAM data) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    KeyReports& reports = Reports();
    if (code == HC_ACTION && reports.enabled && key->dwExtraInfo != kTessalyInputMarker) {
        const bool release = message == WM_KEYUP || message == WM_SYSKEYUP;
        ::PostMessageA(reports.window, MSG_KEY_REPORT, PlainModifier(key->vkCode),
                       release ? 0x80000000u : 0);
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

} // namespace
} // namespace tessaly

extern "C" {

int InstallKeyboardHook(HWND mainWindow) {
    using namespace tessaly;
    KeyReports& reports = Reports();
    reports.thread.Stop();
    reports.window = mainWindow;
    reports.enabled = true;
    return reports.thread.Start({{WH_KEYBOARD_LL, &KeyboardProc}}) ? 1 : 0;
}

void UnhookKeyboardHook(void) {
    tessaly::Reports().thread.Stop();
}

void EnableKeyboardHook(int enable) {
    tessaly::KeyReports& reports = tessaly::Reports();
    reports.enabled = enable != 0;
    reports.thread.Suspend(enable == 0);
}

} // extern "C"

// The program binds these through the types of HookApi.h; a difference would be a silent ABI break.
static_assert(std::is_same_v<decltype(&InstallKeyboardHook), InstallKeyboardHookFn>);
static_assert(std::is_same_v<decltype(&UnhookKeyboardHook), UnhookKeyboardHookFn>);
static_assert(std::is_same_v<decltype(&EnableKeyboardHook), EnableKeyboardHookFn>);
