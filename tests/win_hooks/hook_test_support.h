// What the hook tests share: a stand-in for the program's main window, the program's recorded
// list, and input sent as the user's.
#pragma once

#include "../support/bounded_waits.h"
#include "../support/user_input.h"
#include "hooks/HookApi.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace tessaly::hooktest {

using test::kPatience;

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A hidden window standing in for the main window: it keeps the messages the libraries post.
class MainWindowStandIn {
  public:
    MainWindowStandIn() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TessalyHookTestWindow";
        ::RegisterClassA(&windowClass);
        window_ = ::CreateWindowA("TessalyHookTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
        ::SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    MainWindowStandIn(const MainWindowStandIn&) = delete;
    MainWindowStandIn& operator=(const MainWindowStandIn&) = delete;
    ~MainWindowStandIn() { ::DestroyWindow(window_); }

    HWND Handle() const { return window_; }
    const std::vector<Posted>& Received() const { return received_; }
    void Forget() { received_.clear(); }

    // Pumps messages until a received message satisfies `done`, or the patience runs out.
    bool PumpUntil(const std::function<bool(const Posted&)>& done) {
        size_t checked = 0;
        return test::WaitUntil([&] {
            test::PumpMessages();
            for (; checked < received_.size(); ++checked) {
                if (done(received_[checked])) {
                    return true;
                }
            }
            return false;
        });
    }
    bool PumpUntilStopped() {
        return PumpUntil([](const Posted& p) { return p.message == MSG_PLAYBACK_STOPPED; });
    }
    // Pumps messages for the given time, for messages that must not come.
    void PumpFor(std::chrono::milliseconds time) { test::PumpFor(time); }
    std::vector<Posted> Only(UINT message) const {
        std::vector<Posted> result;
        for (const Posted& p : received_) {
            if (p.message == message) {
                result.push_back(p);
            }
        }
        return result;
    }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self =
            reinterpret_cast<MainWindowStandIn*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self != nullptr && (message >= WM_USER || message == WM_CANCELJOURNAL)) {
            self->received_.push_back({message, wParam, lParam});
            return 0;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    std::vector<Posted> received_;
};

using test::KeyInput;
using test::SendInputs;

// The program's list, filled by recording through the sink. The program reads its list only
// after UnhookRecordHook; the tests watch it while recording, hence the lock.
struct RecordedList {
    std::mutex lock;
    std::vector<HookEvent> events;

    std::vector<HookEvent> Copy() {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }
};

inline void AppendRecord(void* list, const HookEvent* event) {
    auto* recorded = static_cast<RecordedList*>(list);
    std::lock_guard<std::mutex> guard(recorded->lock);
    recorded->events.push_back(*event);
}
inline void ClearRecords(void* list) {
    auto* recorded = static_cast<RecordedList*>(list);
    std::lock_guard<std::mutex> guard(recorded->lock);
    recorded->events.clear();
}

inline bool HasKey(const std::vector<HookEvent>& records, uint32_t message, int key) {
    for (const HookEvent& record : records) {
        if (record.message == message && (record.paramL & 0xFF) == key) {
            return true;
        }
    }
    return false;
}

// Waits until the list holds a `message` event of `key`, or the patience runs out.
inline bool WaitForRecordedKey(RecordedList& recorded, uint32_t message, int key) {
    return test::WaitUntil([&] { return HasKey(recorded.Copy(), message, key); });
}

} // namespace tessaly::hooktest
