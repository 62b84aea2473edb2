// tessaly_bench_trigger_target.exe: the window a triggered macro types into. It notes in the
// shared block (TriggerTimes.h) when its window came to the front, when the system took the user
// key the benchmark named, seen by a low-level keyboard hook before any program gets it, and when
// the first press of the macro's key reached its window.
// The hook is set when the benchmark asks (kWatchKeys) and removed once it has seen the key.
// Usage: tessaly_bench_trigger_target SHARED_BLOCK_NAME TITLE
#include "TriggerTimes.h"

#include <windows.h>

#include <string>

namespace tessaly::bench {
namespace {

constexpr UINT kStopWatching = WM_APP + 2;

// The hook procedure has no parameter of its own: the block, the window and the hook are the
// process's one.
TriggerTimes* theTimes = nullptr;
HWND theWindow = nullptr;
HHOOK theHook = nullptr;

// Notes `time` in `slot` unless a time is there already.
void NoteFirst(std::atomic<int64_t>& slot, int64_t time) {
    int64_t none = 0;
    slot.compare_exchange_strong(none, time);
}

LRESULT CALLBACK WatchUserKeys(int code, WPARAM message, LPARAM data) {
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (code == HC_ACTION && (key.flags & LLKHF_INJECTED) == 0 &&
        key.vkCode == theTimes->triggerKey.load()) {
        const bool release = message == WM_KEYUP || message == WM_SYSKEYUP;
        if (release == (theTimes->triggerOnRelease.load() != 0)) {
            NoteFirst(theTimes->triggered, Now());
            ::PostMessageA(theWindow, kStopWatching, 0, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            NoteFirst(theTimes->shown, Now());
        }
        break;
    case kWatchKeys:
        if (theHook == nullptr) {
            theHook =
                ::SetWindowsHookExA(WH_KEYBOARD_LL, &WatchUserKeys, ::GetModuleHandleA(nullptr), 0);
        }
        return theHook != nullptr;
    case kStopWatching:
        if (theHook != nullptr) {
            ::UnhookWindowsHookEx(theHook);
            theHook = nullptr;
        }
        return 0;
    case WM_SIZE:
        ::MoveWindow(::GetWindow(window, GW_CHILD), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

int Run(const std::string& blockName, const std::string& title) {
    const SharedTriggerTimes times = SharedTriggerTimes::Open(blockName);
    if (!times) {
        return 1;
    }
    theTimes = times.operator->();
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "TessalyBenchTriggerTarget";
    ::RegisterClassA(&windowClass);
    const UniqueWindow window(::CreateWindowA(windowClass.lpszClassName, title.c_str(),
                                              WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr,
                                              nullptr, instance, nullptr));
    const HWND edit = ::CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 400,
                                      300, window.get(), nullptr, instance, nullptr);
    if (window == nullptr || edit == nullptr) {
        return 1;
    }
    theWindow = window.get();
    ::ShowWindow(window.get(), SW_SHOWNORMAL);
    ::SetForegroundWindow(window.get());
    ::SetFocus(edit);

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_KEYDOWN && msg.wParam == kTypedKey) {
            NoteFirst(theTimes->arrived, Now());
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (theHook != nullptr) {
        ::UnhookWindowsHookEx(theHook);
    }
    return 0;
}

} // namespace
} // namespace tessaly::bench

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    return tessaly::bench::Run(argv[1], argv[2]);
}
