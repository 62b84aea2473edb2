// Playback: sends a macro's events as input, on a thread of the library's own.
#pragma once

#include "../HookApi.h"
#include "../HookThread.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tessaly::qjn {

// When the user's input is taken away from the playback (Ctrl+Alt+Del, the lock screen, a secure
// prompt), the input it would send goes nowhere: it posts WM_CANCELJOURNAL to the main window
// and ends as if unhooked. The desktop is checked at most once per interval of `watch`.
class Player {
  public:
    explicit Player(HookWatch watch = {});
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player();

    // False when a playback is still running.
    bool Start(HWND mainWindow, const HookMacro& macro, int startIndex, HWND progressWindow);
    // Ends a running playback; it posts its stopped message as it ends.
    void Stop();

  private:
    // The library's own copy: the program may change its list while this one plays.
    struct Event {
        HookEvent record;
        std::string payload;
    };

    static void CALLBACK RunWork(PTP_CALLBACK_INSTANCE instance, void* player, PTP_WORK work);
    // The playback thread, made at the first start; false when it cannot be made.
    bool HasThread();
    void Run();
    // Posts the one stopped message of this playback.
    void Finish(uint32_t kind, size_t index);
    // Sends one input event or performs one command; false when stopped meanwhile.
    bool Play(const Event& event);
    // Also false, after telling the main window, when the input has been taken away.
    bool Wait(uint32_t milliseconds);
    bool InputTaken();
    void PostProgress(size_t index, int& lastPosition) const;

    std::vector<Event> events_;
    // The scan code of each virtual key the macro presses or releases.
    std::array<WORD, 256> scanCodes_{};
    uint32_t speed_ = 0;
    size_t startIndex_ = 0;
    HWND mainWindow_ = nullptr;
    HWND progressWindow_ = nullptr;
    HookWatch watch_;
    bool checked_ = false;
    std::chrono::steady_clock::time_point lastCheck_;
    bool cancelled_ = false;
    HANDLE stopEvent_;
    std::atomic<bool> running_{false};

    struct PoolCloser {
        void operator()(PTP_POOL pool) const { ::CloseThreadpool(pool); }
    };
    struct WorkCloser {
        void operator()(PTP_WORK work) const { ::CloseThreadpoolWork(work); }
    };
    // The playbacks run one after another on the one thread of a pool of the player's own, which
    // stays between them: a thread started for each playback would hold up its first key by the
    // time a new thread takes to start. The pool's thread does not run this library's code
    // between playbacks, so the library unloads without waiting for that thread to end.
    // Declared in this order so that the work is closed before its pool.
    std::unique_ptr<std::remove_pointer_t<PTP_POOL>, PoolCloser> pool_;
    std::unique_ptr<std::remove_pointer_t<PTP_WORK>, WorkCloser> work_;
};

} // namespace tessaly::qjn
