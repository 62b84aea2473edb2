// Drives modal dialogs and message boxes from inside their own message loops. A script is a list
// of steps; on each tick of a thread timer the next step waits for a visible, enabled window of
// its caption (so a dialog is not touched while a box it opened is still up) and acts on it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::test {

class ModalScript {
  public:
    ModalScript& Then(std::string caption, std::function<void(HWND)> act) {
        steps_.push_back({std::move(caption), std::move(act)});
        return *this;
    }

    // Runs `body`, which shows the modal windows, with the script answering them. A step that
    // waits in vain for about five seconds fails the test and cancels the windows so the body
    // returns.
    template <typename Body> void Run(Body body) {
        running_ = this;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, kTickMs, Tick);
        body();
        ::KillTimer(nullptr, timer);
        running_ = nullptr;
        EXPECT_FALSE(stalled_) << "no window \"" << stalledCaption_ << "\" to act on";
    }

    size_t StepsDone() const { return next_; }
    bool Finished() const { return next_ == steps_.size(); }

  private:
    struct Step {
        std::string caption;
        std::function<void(HWND)> act;
    };
    static constexpr UINT kTickMs = 50;
    static constexpr int kStallTicks = 100;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (running_ != nullptr) {
            running_->Advance();
        }
    }

    static BOOL CALLBACK CancelWindow(HWND window, LPARAM) {
        if (::IsWindowVisible(window)) {
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return TRUE;
    }

    void Advance() {
        const HWND window = stalled_ || Finished()
                                ? nullptr
                                : ::FindWindowA("#32770", steps_[next_].caption.c_str());
        if (window == nullptr || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) {
            if (!Finished() && ++idleTicks_ >= kStallTicks) {
                Unwind();
            }
            return;
        }
        idleTicks_ = 0;
        const Step& step = steps_[next_++];
        step.act(window);
    }

    // Cancels every window of the thread, again after each wait, until the body returns.
    void Unwind() {
        if (!stalled_) {
            stalled_ = true;
            stalledCaption_ = steps_[next_].caption;
        }
        idleTicks_ = 0;
        ::EnumThreadWindows(::GetCurrentThreadId(), CancelWindow, 0);
    }

    static inline ModalScript* running_ = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int idleTicks_ = 0;
    bool stalled_ = false;
    std::string stalledCaption_;
};

} // namespace tessaly::test
