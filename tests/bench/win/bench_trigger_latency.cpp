// The time from a trigger to the first key of its macro in the target window: tessaly.exe started
// hidden with its triggers armed, against a bare program that answers the same trigger with the
// same keys from its own handler (tessaly_bench_trigger_floor.exe). The keys are pressed from the
// X side by xdotool, as a keyboard would press them. The clock starts when the system takes the
// trigger's key (the target's low-level hook sees it) and stops when the target's window gets the
// macro's first key; the time from starting xdotool is given beside it. The counters hold the
// median and the 90th percentile in milliseconds.
// A window trigger is looked for on a timer while the triggers are armed: its figure is the time
// from the window coming to the front, of which the timer's period takes its share.
#include "../../support/hot_key_question.h"
#include "ChildProcess.h"
#include "TriggerTimes.h"
#include "language/EventRecord.h"
#include "language/KeyVocabulary.h"
#include "language/MacroText.h"
#include "store/MacroCollection.h"
#include "store/MacroFile.h"
#include "store/MacroRecord.h"
#include "system/KeyNamesWin32.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tessaly {
namespace {

using bench::kArmedProbeKey;
using bench::kHotKey;
using bench::kHotKeyModifiers;
using bench::SharedTriggerTimes;
using bench::TriggerTimes;

constexpr char kTargetTitle[] = "Trigger Latency Target";
constexpr char kWindowTriggerText[] = "Window Trigger Target";
// Presses of the hot key the way a user's keyboard gives them.
constexpr char kHotKeyPress[] = "key ctrl+F9";
constexpr char kSequencePress[] = "key --delay 20 z q";
constexpr std::chrono::seconds kKeyPatience{10};
constexpr int kRuns = 20;

// ---- The macros

MacroRow TypingRow(const std::string& trigger, int triggerKind, const std::string& activateTitle) {
    const Win32KeyNames names;
    const KeyVocabulary keys(names);
    const StandardMessageClassifier classifier;
    MacroRow row;
    row.record.trigger = trigger;
    row.record.triggerKind = triggerKind;
    row.record.events = std::make_unique<CMacroEvents>();
    CompileMacroText(LanguageServices{keys, classifier}, "w", row.record.events->events);
    row.record.events->activateTitle = activateTitle;
    row.description = "types w";
    row.typeText = TypeTextOf(row.record);
    row.date = TodayDateText();
    return row;
}

// The macro under test and a hot-key macro never pressed, whose key the program holds exactly
// while its triggers are armed.
std::optional<std::string> WriteMacros(const std::string& path, MacroRow measured) {
    MacroCollection macros;
    macros.Append(std::move(measured));
    macros.Append(TypingRow("Ctrl + F11", kTriggerHotKey, {}));
    return SaveMacroFile(path, macros).ok ? std::optional(path) : std::nullopt;
}

// ---- The processes

// Whether the program's triggers are armed again, asked of the program itself.
bool WaitUntilArmed(UINT key) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!test::ProgramHoldsHotKey(key, kHotKeyModifiers)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        ::Sleep(10);
    }
    return true;
}

// Starts xdotool, a Unix program, with `arguments`; the time just before it is started, or
// nothing when it could not be. Its process handle under Wine says nothing about its work.
std::optional<int64_t> StartXdotool(const std::string& arguments) {
    std::string commandLine = "xdotool " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const int64_t start = bench::Now();
    if (!::CreateProcessA("Z:/usr/bin/xdotool", commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &started)) {
        return std::nullopt;
    }
    ::CloseHandle(started.hProcess);
    ::CloseHandle(started.hThread);
    return start;
}

// A shared block of this process's own and a target window noting times in it.
class Target {
  public:
    explicit Target(const std::string& title)
        : blockName_("TessalyTriggerTimes" + std::to_string(::GetCurrentProcessId())),
          times_(SharedTriggerTimes::Create(blockName_)),
          process_(TESSALY_TRIGGER_TARGET_PATH, blockName_ + " \"" + title + "\""),
          window_(times_ ? process_.WaitForVisibleWindow(title) : nullptr) {}

    bool Shown() const { return window_ != nullptr; }
    bool InFront() const { return Shown() && BringForward(window_); }
    TriggerTimes& Times() const { return *times_.operator->(); }
    const std::string& BlockName() const { return blockName_; }

    // Forgets the times of the last trigger; the clock starts at the next user event of `key`.
    // False when the target cannot watch for it.
    bool Expect(UINT key, bool onRelease) const {
        Times().triggerKey = key;
        Times().triggerOnRelease = onRelease ? 1 : 0;
        Times().triggered = 0;
        Times().arrived = 0;
        return ::SendMessageA(window_, bench::kWatchKeys, 0, 0) != 0;
    }

    // The time the macro's key arrived; 0 when it did not within the patience.
    int64_t WaitForArrival() const {
        const auto deadline = std::chrono::steady_clock::now() + kKeyPatience;
        while (Times().arrived == 0 && std::chrono::steady_clock::now() < deadline) {
            ::Sleep(1);
        }
        return Times().arrived;
    }

  private:
    std::string blockName_;
    SharedTriggerTimes times_;
    ChildProcess process_;
    HWND window_;
};

// tessaly.exe started hidden on `file`, once its triggers are armed. They are armed within its
// start: asking once it waits for input cannot hold a key while it arms.
class ArmedProgram {
  public:
    explicit ArmedProgram(const std::string& file)
        : process_(TESSALY_PROGRAM_PATH, "/m \"" + file + "\""),
          armed_(process_.Started() && (process_.WaitUntilIdle(), WaitUntilArmed(kArmedProbeKey))) {
    }
    bool Armed() const { return armed_; }

  private:
    ChildProcess process_;
    bool armed_;
};

// ---- Measuring

struct Latencies {
    std::vector<double> fromTrigger;
    std::vector<double> fromXdotool;

    void Report(benchmark::State& state) const {
        if (fromTrigger.empty()) {
            return;
        }
        state.counters["median_ms"] = Percentile(fromTrigger, 0.5);
        state.counters["p90_ms"] = Percentile(fromTrigger, 0.9);
        if (!fromXdotool.empty()) {
            state.counters["xdotool_median_ms"] = Percentile(fromXdotool, 0.5);
        }
    }
};

// Presses `keys` with xdotool into the target in front, `runs` times; `onRelease` and `key` name
// the user event that is the trigger. `rearmed` waits, untimed, until the next trigger can come.
template <typename Rearmed>
void MeasureKeyTrigger(benchmark::State& state, const Target& target, const char* keys, UINT key,
                       bool onRelease, Rearmed rearmed) {
    Latencies latencies;
    for (auto _ : state) {
        if (!target.InFront()) {
            state.SkipWithError("the target did not come to the front");
            break;
        }
        if (!target.Expect(key, onRelease)) {
            state.SkipWithError("the target cannot watch the keys");
            break;
        }
        const std::optional<int64_t> started = StartXdotool(keys);
        if (!started) {
            state.SkipWithError("cannot start /usr/bin/xdotool");
            break;
        }
        const int64_t arrived = target.WaitForArrival();
        const int64_t triggered = target.Times().triggered;
        if (arrived == 0 || triggered == 0 || triggered > arrived) {
            state.SkipWithError(arrived == 0 ? "the macro's key did not arrive"
                                             : "the trigger's key was not seen before it");
            break;
        }
        const double milliseconds = bench::Milliseconds(arrived - triggered);
        latencies.fromTrigger.push_back(milliseconds);
        latencies.fromXdotool.push_back(bench::Milliseconds(arrived - *started));
        state.SetIterationTime(milliseconds / 1000);
        if (!rearmed()) {
            state.SkipWithError("the trigger was not armed again");
            break;
        }
    }
    latencies.Report(state);
}

// A macro file in the temporary folder, deleted at the end.
struct MacroFile {
    explicit MacroFile(MacroRow row) : file{TempPath("triggers.tsy")} {
        written = WriteMacros(file.path, std::move(row)).has_value();
    }
    TempFile file;
    bool written = false;
};

template <typename Measure>
void WithProgram(benchmark::State& state, MacroRow row, Measure measure) {
    if (!FileExists(TESSALY_PROGRAM_PATH)) {
        state.SkipWithError("not built: " TESSALY_PROGRAM_PATH);
        return;
    }
    SkipIntroduction();
    const MacroFile macros(std::move(row));
    if (!macros.written) {
        state.SkipWithError("cannot write the macro file");
        return;
    }
    const ArmedProgram program(macros.file.path);
    if (!program.Armed()) {
        state.SkipWithError("tessaly.exe did not arm its triggers");
        return;
    }
    measure();
}

// Starts the floor program in `mode` on the target's block; null when it is not ready.
std::unique_ptr<ChildProcess> StartFloor(benchmark::State& state, const Target& target,
                                         const char* mode) {
    auto floor =
        std::make_unique<ChildProcess>(TESSALY_TRIGGER_FLOOR_PATH, target.BlockName() + " " + mode);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (target.Times().floorReady == 0 && std::chrono::steady_clock::now() < deadline) {
        ::Sleep(10);
    }
    if (target.Times().floorReady == 0) {
        state.SkipWithError("the floor program did not start");
        return nullptr;
    }
    return floor;
}

// The keys of the last run are released and handled before the next run starts.
bool Settled() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return true;
}

void BM_HotKeyToFirstKey(benchmark::State& state) {
    const Target target(kTargetTitle);
    if (!target.Shown()) {
        state.SkipWithError("the target did not show");
        return;
    }
    // The macro brings its target to the front, as macros made for one program do.
    WithProgram(state, TypingRow("Ctrl + F9", kTriggerHotKey, kTargetTitle), [&] {
        MeasureKeyTrigger(state, target, kHotKeyPress, kHotKey, false,
                          [] { return WaitUntilArmed(kHotKey); });
    });
}
BENCHMARK(BM_HotKeyToFirstKey)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HotKeyToFirstKey_Baseline(benchmark::State& state) {
    const Target target(kTargetTitle);
    if (!target.Shown()) {
        state.SkipWithError("the target did not show");
        return;
    }
    if (const auto floor = StartFloor(state, target, "hotkey")) {
        MeasureKeyTrigger(state, target, kHotKeyPress, kHotKey, false, Settled);
    }
}
BENCHMARK(BM_HotKeyToFirstKey_Baseline)
    ->Iterations(kRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the release of the sequence's last key; the macro erases the typed keys first.
void BM_SequenceToFirstKey(benchmark::State& state) {
    const Target target(kTargetTitle);
    if (!target.Shown()) {
        state.SkipWithError("the target did not show");
        return;
    }
    WithProgram(state, TypingRow(bench::kSequence, kTriggerAlpha, {}), [&] {
        MeasureKeyTrigger(state, target, kSequencePress, bench::kSequenceLastKey, true,
                          [] { return WaitUntilArmed(kArmedProbeKey); });
    });
}
BENCHMARK(BM_SequenceToFirstKey)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SequenceToFirstKey_Baseline(benchmark::State& state) {
    const Target target(kTargetTitle);
    if (!target.Shown()) {
        state.SkipWithError("the target did not show");
        return;
    }
    if (const auto floor = StartFloor(state, target, "sequence")) {
        MeasureKeyTrigger(state, target, kSequencePress, bench::kSequenceLastKey, true, Settled);
    }
}
BENCHMARK(BM_SequenceToFirstKey_Baseline)
    ->Iterations(kRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A fresh window titled with the trigger's text per run, timed from its coming to the front.
void BM_WindowToFirstKey(benchmark::State& state) {
    WithProgram(state, TypingRow(kWindowTriggerText, kTriggerWindow, {}), [&] {
        Latencies latencies;
        for (auto _ : state) {
            const Target target(kWindowTriggerText);
            const int64_t arrived = target.Shown() ? target.WaitForArrival() : 0;
            const int64_t shown = arrived != 0 ? target.Times().shown.load() : 0;
            if (arrived == 0 || shown == 0 || shown > arrived) {
                state.SkipWithError("the window's macro did not type into it");
                break;
            }
            const double milliseconds = bench::Milliseconds(arrived - shown);
            latencies.fromTrigger.push_back(milliseconds);
            state.SetIterationTime(milliseconds / 1000);
            if (!WaitUntilArmed(kArmedProbeKey)) {
                state.SkipWithError("the trigger was not armed again");
                break;
            }
        }
        latencies.Report(state);
    });
}
BENCHMARK(BM_WindowToFirstKey)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly
