// A mail dialogue runs on a thread of its own, so that a slow or silent server never holds the
// program's windows, and the stop key and the mailbox window's Close can cut it short.
#pragma once

#include "../system/HandlesWin32.h"

#include <functional>
#include <optional>
#include <thread>

namespace tessaly {

// Every wait of a mail dialogue ends after this long.
inline constexpr int kMailWaitSeconds = 30;

class CMailWork {
  public:
    CMailWork();
    // Cancels the work and waits for its end (bounded by its connection's waits).
    ~CMailWork();
    CMailWork(const CMailWork&) = delete;
    CMailWork& operator=(const CMailWork&) = delete;

    // Starts `work` on its thread; `work` gets the event that cancels its connection. The work
    // before, if any, must have ended.
    void Start(std::function<void(HANDLE cancel)> work);
    // Lets the calling thread's windows work until the work has ended. A request to quit the
    // program cancels the work and is kept for the message loop.
    void WaitResponsive();
    bool Busy() const;
    void Cancel();

  private:
    void Join();

    UniqueHandle cancel_;
    UniqueHandle finished_;
    std::thread thread_;
};

} // namespace tessaly
