// The hook thread's watchdog. Wine never drops a late hook as Windows does, so the test makes the
// hook late itself and checks that the thread sets its hooks again and that they still work.
#include "hooks/HookThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tessaly {
namespace {

std::atomic<int> calls{0};
std::atomic<DWORD> stallMs{0};

// Counts the keys it sees; holds the hook thread up for `stallMs` once when asked to.
LRESULT CALLBACK CountingProc(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && message == WM_KEYDOWN) {
        ++calls;
        ::Sleep(stallMs.exchange(0));
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

void PressKey(WORD key) {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

template <typename Condition> bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(HookThread, SetsItsHooksAgainAfterBeingLateAndTheyStillWork) {
    HookThread thread;
    calls = 0;
    ASSERT_TRUE(thread.Start({{WH_KEYBOARD_LL, &CountingProc}}, {50, 200}));
    EXPECT_EQ(thread.Installs(), 1);

    stallMs = 700; // longer than the watchdog lets the thread be late
    PressKey(VK_F13);
    ASSERT_TRUE(WaitFor([&] { return thread.Installs() >= 2; }))
        << "no re-installation after a late answer";

    const int installsAfterStall = thread.Installs();
    const int before = calls;
    PressKey(VK_F14);
    EXPECT_TRUE(WaitFor([&] { return calls > before; })) << "the re-installed hook sees no keys";
    // An answering thread is left alone: a few more watch intervals add no installation.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(thread.Installs(), installsAfterStall);

    thread.Stop();
    EXPECT_FALSE(thread.Running());
}

TEST(HookThread, StartFailsWithoutAThreadWhenAHookCannotBeSet) {
    HookThread thread;
    EXPECT_FALSE(thread.Start({{WH_KEYBOARD_LL, &CountingProc}, {-42, &CountingProc}}));
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(thread.Installs(), 0);
}

} // namespace
} // namespace tessaly
