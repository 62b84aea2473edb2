// Playing 10,000 key events at the fastest speed through qjn.dll into tessaly_target.exe, against
// one SendInput call with the same input records. Both are timed from the start of sending until
// the target has received the last key, so the ratio is what playback adds to plain input.
// A macro played at its recorded timing is measured by how far the gaps between the keys the
// target received stray from the recorded gaps.
#include "ChildProcess.h"
#include "hooks/HookApi.h"
#include "system/HandlesWin32.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaly {
namespace {

// Ordinary letters only: nothing among them moves the focus away from the target.
constexpr int kPairs = 5000;
// Enough keys for steady percentiles, few enough that their rhythm plays in about ten seconds.
constexpr int kTimedPairs = 150;
// The key of the last pair and of no other, so that its release in the log marks the end.
constexpr UINT kLastKey = 'Z';
constexpr uint32_t kFastest = 11;
constexpr uint32_t kRecordedTiming = 0;

std::vector<UINT> Keys(int pairs) {
    std::vector<UINT> keys;
    for (int i = 0; i < pairs - 1; ++i) {
        keys.push_back('A' + i % 25);
    }
    keys.push_back(kLastKey);
    return keys;
}

// `times` holds one recorded time per event, or nothing for a typed macro.
std::vector<HookEvent> MacroEvents(const std::vector<UINT>& keys,
                                   const std::vector<uint32_t>& times) {
    std::vector<HookEvent> events;
    for (UINT key : keys) {
        for (uint32_t message : {WM_KEYDOWN, WM_KEYUP}) {
            const uint32_t time = times.empty() ? 0 : times[events.size()];
            events.push_back({message, static_cast<int32_t>(key), 0, time, 0, nullptr});
        }
    }
    return events;
}

// Recorded times of `count` events with uneven gaps of 5 to 60 ms, the same on every run. The
// first time is not 0, which would mean "not recorded".
std::vector<uint32_t> RecordedTimes(size_t count) {
    std::minstd_rand generator(20240607);
    std::vector<uint32_t> times;
    uint32_t time = 1000;
    for (size_t i = 0; i < count; ++i) {
        times.push_back(time);
        time += 5 + generator() % 56;
    }
    return times;
}

// The records playback sends for these keys: virtual key, scan code and our marker.
std::vector<INPUT> InputRecords(const std::vector<UINT>& keys) {
    std::vector<INPUT> inputs;
    for (UINT key : keys) {
        for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = static_cast<WORD>(key);
            input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
            input.ki.dwFlags = flags;
            input.ki.dwExtraInfo = kTessalyInputMarker;
            inputs.push_back(input);
        }
    }
    return inputs;
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// A key message as the target's log shows it, with the message time in milliseconds.
struct LoggedKey {
    UINT message;
    UINT key;
    uint32_t time;
};

// A fresh tessaly_target.exe for each timed run, in front, logging to a file of its own; the
// log is deleted once the target has ended.
class Target {
  public:
    Target()
        : log_{TempPath("target.log")},
          process_(TESSALY_TARGET_PATH, "\"" + log_.path + "\" \"" + kTitle + "\""),
          window_(process_.WaitForVisibleWindow(kTitle)) {}

    bool InFront() const { return window_ != nullptr && BringForward(window_); }

    // Waits until the log ends with the last key's release, looking at its tail every
    // millisecond; false when the patience runs out first.
    bool WaitForLastKey() const {
        UniqueHandle file(::CreateFileA(log_.path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) {
            file.release();
            return false;
        }
        const std::string lastLine =
            std::to_string(WM_KEYUP) + " WM_KEYUP vk=" + std::to_string(kLastKey) + " ";
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Tail(file.get()).find(lastLine) != std::string::npos) {
                return true;
            }
            ::Sleep(1);
        }
        return false;
    }

    // The key presses and releases in the log, in order.
    std::vector<LoggedKey> ReceivedKeys() const {
        std::ifstream file(log_.path, std::ios::binary);
        std::vector<LoggedKey> keys;
        std::string line;
        while (std::getline(file, line)) {
            unsigned message = 0;
            unsigned key = 0;
            unsigned long time = 0;
            char name[32] = {};
            if (std::sscanf(line.c_str(), "%u %31s vk=%u time=%lu", &message, name, &key, &time) ==
                    4 &&
                (message == WM_KEYDOWN || message == WM_KEYUP)) {
                keys.push_back({message, key, static_cast<uint32_t>(time)});
            }
        }
        return keys;
    }

  private:
    static constexpr char kTitle[] = "Tessaly Benchmark Target";

    static std::string Tail(HANDLE file) {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(file, &size)) {
            return {};
        }
        char tail[64] = {};
        const LONGLONG length = std::min<LONGLONG>(size.QuadPart, sizeof tail);
        LARGE_INTEGER at{};
        at.QuadPart = size.QuadPart - length;
        DWORD read = 0;
        if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
            !::ReadFile(file, tail, static_cast<DWORD>(length), &read, nullptr)) {
            return {};
        }
        return std::string(tail, read);
    }

    // In this order, so the target has ended before its log is deleted.
    TempFile log_;
    ChildProcess process_;
    HWND window_;
};

std::vector<std::pair<UINT, UINT>> ExpectedKeys(const std::vector<UINT>& keys) {
    std::vector<std::pair<UINT, UINT>> expected;
    for (UINT key : keys) {
        expected.emplace_back(WM_KEYDOWN, key);
        expected.emplace_back(WM_KEYUP, key);
    }
    return expected;
}

bool SameKeys(const std::vector<LoggedKey>& received,
              const std::vector<std::pair<UINT, UINT>>& expected) {
    return std::ranges::equal(received, expected, {}, [](const LoggedKey& logged) {
        return std::pair<UINT, UINT>(logged.message, logged.key);
    });
}

// Times `send` of `keys` into a fresh target per iteration, and checks that every key arrived in
// order; `settle`, untimed, then waits for whatever the sender still has to finish, and
// `inspect` gets the keys the target received.
template <typename Send, typename Settle, typename Inspect>
void MeasureDelivery(benchmark::State& state, const std::vector<UINT>& keys, Send send,
                     Settle settle, Inspect inspect) {
    const std::vector<std::pair<UINT, UINT>> expected = ExpectedKeys(keys);
    for (auto _ : state) {
        Target target;
        if (!target.InFront()) {
            state.SkipWithError("tessaly_target did not come to the front");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        if (!send()) {
            state.SkipWithError("sending did not start");
            break;
        }
        const bool received = target.WaitForLastKey();
        const auto end = std::chrono::steady_clock::now();
        if (!received) {
            state.SkipWithError("the target did not receive the last key");
            break;
        }
        if (!settle()) {
            state.SkipWithError("the sender did not finish");
            break;
        }
        const std::vector<LoggedKey> logged = target.ReceivedKeys();
        if (!SameKeys(logged, expected)) {
            state.SkipWithError("the target received other keys than were sent");
            break;
        }
        inspect(logged);
        state.SetIterationTime(Seconds(end - start));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(expected.size()));
}

// A hidden window in place of the main window, where playback posts its stop.
class MainWindowStandIn {
  public:
    MainWindowStandIn()
        : window_(::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                    nullptr)) {}
    HWND Handle() const { return window_.get(); }

    bool WaitForStop() const {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        MSG msg;
        while (!::PeekMessageA(&msg, window_.get(), MSG_PLAYBACK_STOPPED, MSG_PLAYBACK_STOPPED,
                               PM_REMOVE)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_POSTMESSAGE);
        }
        return true;
    }

  private:
    UniqueWindow window_;
};

// Plays `events` of `keys` through qjn.dll at `speed` into a fresh target per iteration.
template <typename Inspect>
void MeasurePlayback(benchmark::State& state, const std::vector<UINT>& keys,
                     const std::vector<HookEvent>& events, uint32_t speed, Inspect inspect) {
    // Loaded by path as the program loads it.
    const UniqueModule qjn(::LoadLibraryA(TESSALY_QJN_PATH));
    const auto install = BindEntryPoint<InstallPlaybackHookFn>(qjn, "InstallPlaybackHook");
    const auto unhook = BindEntryPoint<UnhookPlaybackHookFn>(qjn, "UnhookPlaybackHook");
    if (install == nullptr || unhook == nullptr) {
        state.SkipWithError("cannot load " TESSALY_QJN_PATH);
        return;
    }
    const MainWindowStandIn main;
    const HookMacro macro{events.data(), static_cast<uint32_t>(events.size()), speed};
    MeasureDelivery(
        state, keys, [&] { return install(main.Handle(), &macro, 0, -1, nullptr) == 1; },
        [&] { return main.WaitForStop(); }, inspect);
    // The player stops before its library is unloaded.
    unhook();
}

void BM_Playback(benchmark::State& state) {
    const std::vector<UINT> keys = Keys(kPairs);
    MeasurePlayback(state, keys, MacroEvents(keys, {}), kFastest,
                    [](const std::vector<LoggedKey>&) {});
}
BENCHMARK(BM_Playback)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Playback_Baseline(benchmark::State& state) {
    const std::vector<UINT> keys = Keys(kPairs);
    std::vector<INPUT> inputs = InputRecords(keys);
    MeasureDelivery(
        state, keys,
        [&] {
            return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
                   inputs.size();
        },
        [] { return true; }, [](const std::vector<LoggedKey>&) {});
}
BENCHMARK(BM_Playback_Baseline)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Speed 0: the target should see the recorded gaps between keys. Each gap between two keys the
// target received is compared with the recorded gap between them; the counters are the median
// and the 90th percentile of the absolute differences, in milliseconds, over all iterations.
void BM_PlaybackRecordedTiming(benchmark::State& state) {
    const std::vector<UINT> keys = Keys(kTimedPairs);
    const std::vector<uint32_t> times = RecordedTimes(keys.size() * 2);
    std::vector<double> deviations;
    MeasurePlayback(state, keys, MacroEvents(keys, times), kRecordedTiming,
                    [&](const std::vector<LoggedKey>& received) {
                        for (size_t i = 1; i < received.size(); ++i) {
                            // Signed, so a clock that stepped back shows as a deviation.
                            const double seen =
                                static_cast<int32_t>(received[i].time - received[i - 1].time);
                            const double recorded = times[i] - times[i - 1];
                            deviations.push_back(std::abs(seen - recorded));
                        }
                    });
    if (deviations.empty()) {
        return;
    }
    state.counters["gap_dev_median_ms"] = Percentile(deviations, 0.5);
    state.counters["gap_dev_p90_ms"] = Percentile(deviations, 0.9);
}
BENCHMARK(BM_PlaybackRecordedTiming)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly
