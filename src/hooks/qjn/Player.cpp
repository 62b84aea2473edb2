/*
 * Plays a copied list of events back as input on one pool thread that is kept between playbacks.
 * Start copies the macro, looks up its scan codes, resets the flags and submits one work item; Run
 * then waits out each event's gap, plays the event and posts the progress. However its loop ends,
 * Finish clears running_ and posts the stopped message. stopEvent_ carries a stop from the caller
 * to the worker, which watches it in Wait. The other shared members have no lock, so Start changes
 * them only after the last callback has returned.
 */
#include "Player.h"

#include "Commands.h"
#include "Input.h"
#include "Pacing.h"
#include "language/EventRecord.h"

#include <algorithm>
#include <bitset>

namespace tessaly::qjn {

namespace {

const StandardMessageClassifier kClassifier;

EventMsg JournalForm(const HookEvent& event) {
    return {event.message, event.paramL, event.paramH, event.time, event.hwnd};
}

bool IsInput(const HookEvent& event) {
    return kClassifier.IsKeyboardMsg(event.message) || kClassifier.IsMouseMsg(JournalForm(event));
}

// The mask drops the scan code that recorded events keep in bits 8 to 15. It also holds the result
// to 0 to 255, so it can index scanCodes_ and the bitset in Start without a range check.
UINT VirtualKeyOf(const HookEvent& event) {
    return static_cast<UINT>(event.paramL & 0xFF);
}

} // namespace

Player::Player(HookWatch watch)
    : watch_(std::move(watch)), stopEvent_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

Player::~Player() {
    // The worker waits on stopEvent_ and uses this object, so it must have ended before the handle
    // is closed.
    Stop();
    ::CloseHandle(stopEvent_);
}

void CALLBACK Player::RunWork(PTP_CALLBACK_INSTANCE, void* player, PTP_WORK) {
    static_cast<Player*>(player)->Run();
}

bool Player::HasThread() {
    if (work_ != nullptr) {
        return true;
    }
    // A start that failed halfway leaves work_ null, so the next one comes here again and replaces
    // the pool.
    pool_.reset(::CreateThreadpool(nullptr));
    if (pool_ == nullptr || !::SetThreadpoolThreadMinimum(pool_.get(), 1)) {
        return false;
    }
    ::SetThreadpoolThreadMaximum(pool_.get(), 1);
    TP_CALLBACK_ENVIRON environment;
    ::InitializeThreadpoolEnvironment(&environment);
    ::SetThreadpoolCallbackPool(&environment, pool_.get());
    work_.reset(::CreateThreadpoolWork(&RunWork, this, &environment));
    ::DestroyThreadpoolEnvironment(&environment);
    return work_ != nullptr;
}

bool Player::Start(HWND mainWindow, const HookMacro& macro, int startIndex, HWND progressWindow) {
    if (running_ || !HasThread()) {
        return false;
    }
    // The end of the last playback, which tells it is over a moment before it returns.
    ::WaitForThreadpoolWorkCallbacks(work_.get(), FALSE);
    events_.clear();
    for (uint32_t i = 0; i < macro.count; ++i) {
        const HookEvent& source = macro.events[i];
        events_.push_back({source, source.payload != nullptr ? source.payload : ""});
    }
    std::bitset<256> known;
    // A second loop, because push_back may move the strings, and a short string's characters move
    // with it. The pointers are taken once events_ has stopped growing.
    for (Event& event : events_) {
        event.record.payload = event.payload.c_str();
        // Asked here, on the caller's thread, so that the first key is not held up on the
        // player's (see ScanCodeOf); once per key, so that a long macro holds up the caller no
        // longer than a short one.
        const UINT key = VirtualKeyOf(event.record);
        if (kClassifier.IsKeyboardMsg(event.record.message) && !known.test(key)) {
            known.set(key);
            scanCodes_[key] = ScanCodeOf(key);
        }
    }
    speed_ = macro.speed;
    // A start index past the end is allowed: Run then plays nothing and still posts the stopped
    // message.
    startIndex_ = startIndex < 0 ? 0 : static_cast<size_t>(startIndex);
    mainWindow_ = mainWindow;
    progressWindow_ = progressWindow;
    checked_ = false;
    cancelled_ = false;
    ::ResetEvent(stopEvent_);
    // Set before the work is submitted; set afterwards, it could overwrite the false of a playback
    // that had already ended.
    running_ = true;
    ::SubmitThreadpoolWork(work_.get());
    return true;
}

// Pending work is not cancelled but waited for, so a playback that has not begun yet still runs as
// far as Finish. Called on the playback thread, this would wait for itself.
void Player::Stop() {
    ::SetEvent(stopEvent_);
    if (work_ != nullptr) {
        ::WaitForThreadpoolWorkCallbacks(work_.get(), FALSE);
    }
}

bool Player::Wait(uint32_t milliseconds) {
    // A long wait (a recorded pause, a Delay command) is cut into intervals, so that a taken
    // desktop ends it as soon as it is seen.
    for (;;) {
        if (InputTaken()) {
            return false;
        }
        // With an interval of 200, a wait of 500 becomes slices of 200, 200 and 100. The lower
        // bound of 1 keeps an interval of 0 from giving empty slices that would never use up the
        // wait. A wait of 0 still checks the desktop and the stop event once.
        const uint32_t slice =
            std::min<uint32_t>(milliseconds, std::max<DWORD>(watch_.intervalMs, 1));
        if (::WaitForSingleObject(stopEvent_, slice) != WAIT_TIMEOUT) {
            return false;
        }
        milliseconds -= slice;
        if (milliseconds == 0) {
            return true;
        }
    }
}

bool Player::InputTaken() {
    if (cancelled_) {
        return true;
    }
    // At most once per interval, so that a fast playback pays nothing for it.
    const auto now = std::chrono::steady_clock::now();
    if (checked_ && now - lastCheck_ < std::chrono::milliseconds(watch_.intervalMs)) {
        return false;
    }
    checked_ = true;
    lastCheck_ = now;
    if (watch_.inputOnDesktopOf(::GetCurrentThreadId())) {
        return false;
    }
    // Stays set until the next Start, so WM_CANCELJOURNAL is posted at most once in a playback.
    cancelled_ = true;
    if (mainWindow_ != nullptr) {
        ::PostMessageA(mainWindow_, WM_CANCELJOURNAL, 0, 0);
    }
    return true;
}

void Player::PostProgress(size_t index, int& lastPosition) const {
    if (progressWindow_ == nullptr || events_.empty()) {
        return;
    }
    // The share of the whole list, not of the part played: with 4 events and a start at index 2,
    // the first position is 75.
    const int position = static_cast<int>((index + 1) * 100 / events_.size());
    if (position != lastPosition) {
        ::PostMessageA(mainWindow_, MSG_PROGRESS, static_cast<WPARAM>(position), 0);
        lastPosition = position;
    }
}

void Player::Run() {
    int lastPosition = -1;
    for (size_t index = startIndex_; index < events_.size(); ++index) {
        const HookEvent& event = events_[index].record;
        // Such a command is not performed here: the playback ends, and the stopped message carries
        // its number and index.
        if (IsHandedBackCommand(event.message)) {
            Finish(event.message, index);
            return;
        }
        const uint32_t previousTime = index > startIndex_ ? events_[index - 1].record.time : 0;
        const uint32_t gap = IsInput(event) ? GapBefore(speed_, previousTime, event.time) : 0;
        // The second wait notices a stop or a taken desktop that came during Play, before progress
        // is posted for the event.
        if (!Wait(gap) || !Play(events_[index]) || !Wait(0)) {
            break;
        }
        PostProgress(index, lastPosition);
    }
    Finish(0, 0);
}

void Player::Finish(uint32_t kind, size_t index) {
    // Cleared before the message is posted, so that a window that starts the next playback on
    // receiving it is not turned away.
    running_ = false;
    ::PostMessageA(mainWindow_, MSG_PLAYBACK_STOPPED, kind, static_cast<LPARAM>(index));
}

bool Player::Play(const Event& item) {
    const HookEvent& event = item.record;
    if (kClassifier.IsKeyboardMsg(event.message)) {
        const bool press = event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN;
        const bool release = event.message == WM_KEYUP || event.message == WM_SYSKEYUP;
        if (press || release) {
            const UINT key = VirtualKeyOf(event);
            SendMarked({KeyEventInput(event.paramL, event.paramH, scanCodes_[key], release)});
        }
        return true;
    }
    if (kClassifier.IsMouseMsg(JournalForm(event))) {
        SendMarked({MouseInput(VirtualDesk::Current(), event.paramL, event.paramH, event.message)});
        ::PostMessageA(mainWindow_, MSG_MOUSE_POSITION, static_cast<WPARAM>(event.paramL),
                       static_cast<LPARAM>(event.paramH));
        return true;
    }
    // Commands pause through Wait, so Stop also ends a long pause inside a command.
    return PerformCommand(event.message, event.paramL, event.paramH, item.payload,
                          [this](uint32_t milliseconds) { return Wait(milliseconds); });
}

} // namespace tessaly::qjn
