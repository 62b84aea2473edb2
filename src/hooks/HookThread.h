// A thread of the library's own that holds low-level hooks and pumps their messages.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace tessaly {

// Whether the user's input goes to the desktop that thread `threadId` runs on. It does not while
// Ctrl+Alt+Del, the lock screen or a secure prompt holds the input on a desktop of its own: the
// hooks then see nothing and played input goes nowhere.
bool InputOnDesktopOf(DWORD threadId);

// Sets one low-level hook for the calling thread; null when Windows refuses.
HHOOK SetLowLevelHook(int kind, HOOKPROC procedure);

// How the hook thread is watched.
struct HookWatch {
    // How often the hook thread is asked for an answer and the input's desktop is checked.
    DWORD intervalMs = 1000;
    // When the answer counts as late: below the shortest time Windows gives a low-level hook
    // before it drops it.
    DWORD lateAfterMs = 200;
    // The desktop check; the tests stand in a switch of desktops, which no test can bring about.
    std::function<bool(DWORD threadId)> inputOnDesktopOf = &InputOnDesktopOf;
    // How each hook is set; the tests stand in a refusal, which Wine never gives.
    std::function<HHOOK(int kind, HOOKPROC procedure)> setHook = &SetLowLevelHook;
};

// Windows calls a low-level hook on the thread that set it, through that thread's message loop,
// and silently removes a hook whose callback is late. The program's own thread blocks at times
// (modal dialogs, mail dialogues), so the hooks live on this thread, which does nothing else.
// Even so this thread can be held up (a busy or paging system), and Windows says nothing when it
// drops a hook: a watchdog asks the thread for an answer at every interval, and when the answer
// comes later than Windows would wait for a hook, the thread sets its hooks again.
//
// The watchdog also tells its starter, once, when the hooks stop seeing the user's input: the
// input went to another desktop, or hooks that may have been dropped could not be set again.
class HookThread {
  public:
    struct Hook {
        int kind; // WH_KEYBOARD_LL or WH_MOUSE_LL
        HOOKPROC procedure;
    };

    HookThread();
    HookThread(const HookThread&) = delete;
    HookThread& operator=(const HookThread&) = delete;
    ~HookThread();

    // Sets the hooks on a new thread; false (and no thread) when one of them cannot be set.
    // `inputLost`, when given, is called on the watchdog's thread and must not block; without
    // it the desktop is not checked.
    bool Start(std::vector<Hook> hooks, HookWatch watch = {}, std::function<void()> inputLost = {});
    // Removes the hooks and ends the thread; no callback runs after it returns.
    void Stop();
    // While suspended the hooks are removed, not just ignored: every key and mouse event waits
    // for the answer of each low-level hook, played input too. Suspending returns at once; the
    // end of a suspension returns once the hooks are set again.
    void Suspend(bool suspended);
    bool Running() const { return thread_.joinable(); }
    // How many times the hooks have been set since the start: 1, plus one per re-installation
    // that succeeded.
    int Installs() const { return installs_; }

  private:
    // The hook thread; `started` gets its id once the hooks are set, or 0.
    void Run(std::vector<Hook> hooks, std::promise<DWORD>& started);
    // On the hook thread: removes or sets the hooks as `suspend` asks.
    void ApplySuspension(bool suspend, const std::vector<Hook>& hooks, std::vector<HHOOK>& handles,
                         bool& suspended);
    void WatchOver(std::function<void()> inputLost);
    bool InputLost() const;

    HookWatch watch_;
    std::thread thread_;
    std::thread watchdog_;
    DWORD threadId_ = 0;
    HANDLE stopWatching_;
    HANDLE answered_;
    HANDLE resumed_;
    std::atomic<int> installs_{0};
    std::atomic<bool> reinstallFailed_{false};
};

} // namespace tessaly
