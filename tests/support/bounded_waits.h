// How the Windows tests wait for the window system, for other processes and for other threads:
// every wait is bounded, so that a fault fails the test instead of hanging it.
#pragma once

#include <windows.h>

#include <chrono>

namespace tessaly::test {

// A first start in a fresh Wine prefix takes about 10 s.
inline constexpr std::chrono::seconds kPatience{20};

// Handles what waits in this thread's queue: the test's own windows answer meanwhile.
inline void PumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Asks `done` until it holds or `limit` has passed, handling this thread's messages meanwhile.
template <typename Condition>
bool WaitUntil(Condition done, std::chrono::steady_clock::duration limit = kPatience) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpMessages();
    }
}

// Brings `window` to the front, asking again until it is there: a request that comes while the
// window system is still busy with the window is not always taken.
inline bool BringToFront(HWND window) {
    return WaitUntil([&] {
        ::SetForegroundWindow(window);
        return ::GetForegroundWindow() == window;
    });
}

// Handles this thread's messages for the whole time: for messages that must not come.
inline void PumpFor(std::chrono::steady_clock::duration time) {
    WaitUntil([] { return false; }, time);
}

} // namespace tessaly::test
