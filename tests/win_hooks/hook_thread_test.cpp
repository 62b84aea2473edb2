// The hook thread's watchdog. Wine never drops a late hook as Windows does, so the tests make the
// hook late themselves and check that the thread sets its hooks again and that they still work;
// nor does Wine have a secure desktop, so a stand-in check moves the input away.
#include "hooks/HookThread.h"

#include "../support/bounded_waits.h"
#include "../support/user_input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace tessaly {
namespace {

using test::PressKey;
using test::WaitUntil;

std::atomic<int> calls{0};
std::atomic<DWORD> stallMs{0};
std::atomic<DWORD> hookThreadId{0};

// Counts the keys it sees; holds the hook thread up for `stallMs` once when asked to.
LRESULT CALLBACK CountingProc(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && message == WM_KEYDOWN) {
        hookThreadId = ::GetCurrentThreadId();
        ++calls;
        ::Sleep(stallMs.exchange(0));
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

// Holds the hook thread up longer than the watchdog lets it be late.
void StallTheHookThread() {
    stallMs = 700;
    PressKey(VK_F13);
}

TEST(HookThread, SetsItsHooksAgainAfterBeingLateAndTheyStillWork) {
    HookThread thread;
    calls = 0;
    std::atomic<int> told{0};
    HookWatch watch{50, 200};
    watch.inputOnDesktopOf = [](DWORD) { return true; };
    ASSERT_TRUE(thread.Start({{WH_KEYBOARD_LL, &CountingProc}}, watch, [&told] { ++told; }));
    EXPECT_EQ(thread.Installs(), 1);

    StallTheHookThread();
    ASSERT_TRUE(WaitUntil([&] { return thread.Installs() >= 2; }))
        << "no re-installation after a late answer";

    const int installsAfterStall = thread.Installs();
    const int before = calls;
    PressKey(VK_F14);
    EXPECT_TRUE(WaitUntil([&] { return calls > before; })) << "the re-installed hook sees no keys";
    // An answering thread is left alone: a few more watch intervals add no installation.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(thread.Installs(), installsAfterStall);
    EXPECT_EQ(told, 0) << "hooks set again see the input: nothing is lost";

    thread.Stop();
    EXPECT_FALSE(thread.Running());
}

// Suspended, the hook is gone rather than ignoring keys; its end sets it again before it returns,
// so the very next key is seen. A suspension ended at once is no suspension, and the watchdog
// does not set a suspended hook again.
TEST(HookThread, ASuspendedHookSeesNoKeysAndSeesTheNextOneWhenResumed) {
    HookThread thread;
    calls = 0;
    HookWatch watch{50, 200};
    watch.inputOnDesktopOf = [](DWORD) { return true; };
    ASSERT_TRUE(thread.Start({{WH_KEYBOARD_LL, &CountingProc}}, watch));
    thread.Suspend(true);
    thread.Suspend(false);
    PressKey(VK_F15);
    ASSERT_TRUE(WaitUntil([] { return calls == 1; })) << "a suspension ended at once lost a key";

    thread.Suspend(true);
    // Several watch intervals: a late answer would have set the hook again by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PressKey(VK_F16);
    test::PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 1) << "the suspended hook was called";

    thread.Suspend(false);
    PressKey(VK_F17);
    EXPECT_TRUE(WaitUntil([] { return calls == 2; })) << "the resumed hook sees no keys";
    EXPECT_EQ(thread.Installs(), 1) << "a resumption counts as no re-installation";
    thread.Stop();
}

TEST(HookThread, TellsOnceWhenDroppedHooksCannotBeSetAgain) {
    std::atomic<bool> refuse{false};
    std::atomic<int> attempts{0};
    std::atomic<int> told{0};
    HookWatch watch{50, 200};
    watch.inputOnDesktopOf = [](DWORD) { return true; };
    watch.setHook = [&](int kind, HOOKPROC procedure) -> HHOOK {
        ++attempts;
        return refuse ? nullptr : SetLowLevelHook(kind, procedure);
    };
    HookThread thread;
    ASSERT_TRUE(thread.Start({{WH_KEYBOARD_LL, &CountingProc}}, watch, [&told] { ++told; }));
    refuse = true;

    StallTheHookThread();
    ASSERT_TRUE(WaitUntil([&] { return told > 0; })) << "a refused re-installation went unreported";
    // Later refusals are not told again; the hooks held before stay and the thread goes on.
    StallTheHookThread();
    ASSERT_TRUE(WaitUntil([&] { return attempts >= 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(thread.Installs(), 1) << "a refused re-installation counts as none";
    EXPECT_TRUE(thread.Running());
    thread.Stop();
}

TEST(HookThread, TellsOnceWhenTheInputLeavesTheHookThreadsDesktop) {
    std::atomic<bool> inputStays{true};
    std::atomic<int> asked{0};
    std::atomic<DWORD> askedAbout{0};
    std::atomic<int> told{0};
    HookWatch watch{20, 200};
    watch.inputOnDesktopOf = [&](DWORD threadId) {
        askedAbout = threadId;
        ++asked;
        return inputStays.load();
    };
    HookThread thread;
    calls = 0;
    ASSERT_TRUE(thread.Start({{WH_KEYBOARD_LL, &CountingProc}}, watch, [&told] { ++told; }));
    PressKey(VK_F15);
    ASSERT_TRUE(WaitUntil([&] { return calls > 0 && asked >= 3; }));
    EXPECT_EQ(told, 0) << "told while the input stayed";
    EXPECT_EQ(askedAbout, hookThreadId) << "the desktop asked about is not the hook thread's";

    inputStays = false;
    ASSERT_TRUE(WaitUntil([&] { return told > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(thread.Running()) << "the starter decides when the hooks go";
    thread.Stop();
}

TEST(HookThread, StartFailsWithoutAThreadWhenAHookCannotBeSet) {
    HookThread thread;
    EXPECT_FALSE(thread.Start({{WH_KEYBOARD_LL, &CountingProc}, {-42, &CountingProc}}));
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(thread.Installs(), 0);
}

TEST(InputOnDesktopOf, SeesTheInputOnThisDesktopButNotOnAnother) {
    EXPECT_TRUE(InputOnDesktopOf(::GetCurrentThreadId()));

    HDESK other =
        ::CreateDesktopA("TessalyHookTestDesktop", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(other, nullptr);
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::promise<DWORD> moved;
    // A fresh thread without windows or hooks may move to another desktop.
    std::thread elsewhere([&] {
        moved.set_value(::SetThreadDesktop(other) ? ::GetCurrentThreadId() : 0);
        ::WaitForSingleObject(done, INFINITE);
    });
    const DWORD threadId = moved.get_future().get();
    EXPECT_NE(threadId, 0u) << "the thread could not move to the other desktop";
    if (threadId != 0) {
        EXPECT_FALSE(InputOnDesktopOf(threadId));
    }
    ::SetEvent(done);
    elsewhere.join();
    ::CloseHandle(done);
    ::CloseDesktop(other);
}

} // namespace
} // namespace tessaly
