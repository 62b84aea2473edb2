/*
 * Runs one piece of work at a time on a thread and follows it with two manual-reset events:
 * cancel_ asks it to stop, finished_ tells that it has ended. Start resets both before the new
 * thread exists, so the end of an earlier run is not mistaken for the end of this one.
 */
#include "MailWorkWin32.h"

namespace tessaly {

// finished_ starts signalled, so before the first Start Busy is false and WaitResponsive returns
// at once.
CMailWork::CMailWork()
    : cancel_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      finished_(::CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}

CMailWork::~CMailWork() {
    Cancel();
    Join();
}

void CMailWork::Start(std::function<void(HANDLE cancel)> work) {
    // Assigning to a thread that is still joinable would terminate the program.
    Join();
    ::ResetEvent(cancel_.get());
    ::ResetEvent(finished_.get());
    thread_ = std::thread([this, work = std::move(work)] {
        work(cancel_.get());
        ::SetEvent(finished_.get());
    });
}

bool CMailWork::Busy() const {
    return ::WaitForSingleObject(finished_.get(), 0) == WAIT_TIMEOUT;
}

void CMailWork::Cancel() {
    ::SetEvent(cancel_.get());
}

void CMailWork::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CMailWork::WaitResponsive() {
    HANDLE finished = finished_.get();
    std::optional<WPARAM> quit;
    while (::MsgWaitForMultipleObjects(1, &finished, FALSE, INFINITE, QS_ALLINPUT) !=
           WAIT_OBJECT_0) {
        MSG message;
        // Empties the queue, because the wait wakes only for input that is new since the last
        // look.
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = message.wParam;
                Cancel();
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    Join();
    // The quit is posted again only after the loop; inside it, the next PeekMessageA would take it
    // straight back.
    if (quit) {
        ::PostQuitMessage(static_cast<int>(*quit));
    }
}

} // namespace tessaly
