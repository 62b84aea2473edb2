// What the trigger benchmark and the programs it starts share: the keys of the triggers and one
// block of named shared memory where the programs note, on the performance counter's clock, when
// a trigger happened and when the first key reached the target window. Every process of a Wine
// prefix reads the same clock, so times taken in two processes can be subtracted.
#pragma once

#include "system/HandlesWin32.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace tessaly::bench {

// Sent to the target's window: its low-level hook watches the user's keys until it sees the
// trigger's. Only then: a hook delays every key sent, the macro's too, by its answer.
inline constexpr UINT kWatchKeys = WM_APP + 1;

// The hot key of the macro, and of the floor program.
inline constexpr UINT kHotKeyModifiers = MOD_CONTROL;
inline constexpr UINT kHotKey = VK_F9;
// A second hot key whose arming tells that the triggers are armed again after a playback.
inline constexpr UINT kArmedProbeKey = VK_F11;
// The key every macro types first, and the typed sequence that starts the sequence macro.
inline constexpr UINT kTypedKey = 'W';
inline constexpr char kSequence[] = "zq";
inline constexpr UINT kSequenceLastKey = 'Q';

struct TriggerTimes {
    // Set by the benchmark: the user key whose press (or release, when `triggerOnRelease`)
    // starts the clock. Times are performance-counter ticks; 0 means "not yet".
    std::atomic<uint32_t> triggerKey;
    std::atomic<uint32_t> triggerOnRelease;
    // Noted by the target: its low-level hook sees the user's key as the system takes it.
    std::atomic<int64_t> triggered;
    // Noted by the target: its window came to the front.
    std::atomic<int64_t> shown;
    // Noted by the target: the first press of kTypedKey its window received.
    std::atomic<int64_t> arrived;
    // Set by the floor program once it waits for its trigger.
    std::atomic<uint32_t> floorReady;
};
static_assert(std::atomic<int64_t>::is_always_lock_free);

inline int64_t Now() {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

inline double Milliseconds(int64_t ticks) {
    LARGE_INTEGER frequency{};
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

struct ViewUnmapper {
    void operator()(TriggerTimes* view) const { ::UnmapViewOfFile(view); }
};

// The shared block under `name`: created by the benchmark, opened by the programs it starts.
class SharedTriggerTimes {
  public:
    static SharedTriggerTimes Create(const std::string& name) {
        return SharedTriggerTimes(::CreateFileMappingA(
            INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TriggerTimes), name.c_str()));
    }
    static SharedTriggerTimes Open(const std::string& name) {
        return SharedTriggerTimes(::OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()));
    }

    // Null when the block could not be made or opened.
    TriggerTimes* operator->() const { return view_.get(); }
    explicit operator bool() const { return view_ != nullptr; }

  private:
    explicit SharedTriggerTimes(HANDLE mapping) : mapping_(mapping) {
        if (mapping_ != nullptr) {
            // A fresh mapping is zero-filled, which is the atomics' "not yet".
            view_.reset(static_cast<TriggerTimes*>(
                ::MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TriggerTimes))));
        }
    }

    UniqueHandle mapping_;
    std::unique_ptr<TriggerTimes, ViewUnmapper> view_;
};

} // namespace tessaly::bench
