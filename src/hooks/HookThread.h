// A thread of the library's own that holds low-level hooks and pumps their messages.
#pragma once

#include <windows.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace tessaly {

// How often the hook thread is asked for an answer, and when its answer counts as late.
struct HookWatch {
    DWORD intervalMs = 1000;
    // Below the shortest time Windows gives a low-level hook before it drops it.
    DWORD lateAfterMs = 200;
};

// Windows calls a low-level hook on the thread that set it, through that thread's message loop,
// and silently removes a hook whose callback is late. The program's own thread blocks at times
// (modal dialogs, mail dialogues), so the hooks live on this thread, which does nothing else.
// Even so this thread can be held up (a busy or paging system), and Windows says nothing when it
// drops a hook: a watchdog asks the thread for an answer at every interval, and when the answer
// comes later than Windows would wait for a hook, the thread sets its hooks again.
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
    bool Start(std::vector<Hook> hooks, HookWatch watch = {});
    // Removes the hooks and ends the thread; no callback runs after it returns.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // How many times the hooks have been set since the start: 1, plus one per re-installation.
    int Installs() const { return installs_; }

  private:
    // The hook thread; `started` gets its id once the hooks are set, or 0.
    void Run(std::vector<Hook> hooks, std::promise<DWORD>& started);
    void WatchOver(HookWatch watch);

    std::thread thread_;
    std::thread watchdog_;
    DWORD threadId_ = 0;
    HANDLE stopWatching_;
    HANDLE answered_;
    std::atomic<int> installs_{0};
};

} // namespace tessaly
