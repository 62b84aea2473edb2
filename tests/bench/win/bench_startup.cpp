// The time from starting tessaly.exe until its main window shows, against a minimal dialog
// program started and awaited the same way: the ratio is what the program's own initialisation
// adds to the cost of starting any dialog program. Every program started is closed as its user
// would close it and has ended before the next one starts, so that no start waits for what the
// end of the one before left to do. The time tessaly.exe takes to end is measured too.
#include "ChildProcess.h"
#include "MinimalDialog.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>

namespace tessaly {
namespace {

// The main window's title ends so whatever the macro file's name.
constexpr std::string_view kMainWindowTitleEnd = " - Tessaly";

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The program's window once it shows; null (and the benchmark skipped) when it shows none.
HWND WaitForWindow(benchmark::State& state, ChildProcess& child, const std::string& program,
                   std::string_view titleEnd) {
    const HWND window = child.WaitForVisibleWindow(titleEnd);
    if (window == nullptr) {
        state.SkipWithError(("no window shown by " + program).c_str());
    }
    return window;
}

bool CloseAndWait(benchmark::State& state, ChildProcess& child, HWND window,
                  const std::string& program) {
    if (!child.Close(window)) {
        state.SkipWithError(("did not end when closed: " + program).c_str());
        return false;
    }
    return true;
}

void MeasureStart(benchmark::State& state, const std::string& program, std::string_view titleEnd) {
    if (!FileExists(program)) {
        state.SkipWithError(("not built: " + program).c_str());
        return;
    }
    // The first start fills Wine's and the file system's caches; only later starts are timed.
    {
        ChildProcess first(program, "");
        const HWND window = WaitForWindow(state, first, program, titleEnd);
        if (window == nullptr || !CloseAndWait(state, first, window, program)) {
            return;
        }
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ChildProcess child(program, "");
        const HWND window = WaitForWindow(state, child, program, titleEnd);
        if (window == nullptr) {
            break;
        }
        state.SetIterationTime(SecondsSince(start));
        if (!CloseAndWait(state, child, window, program)) {
            break;
        }
    }
}

void BM_ProgramStart(benchmark::State& state) {
    SkipIntroduction();
    MeasureStart(state, TESSALY_PROGRAM_PATH, kMainWindowTitleEnd);
}
BENCHMARK(BM_ProgramStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProgramStart_Baseline(benchmark::State& state) {
    MeasureStart(state, TESSALY_DIALOG_PATH, kMinimalDialogTitle);
}
BENCHMARK(BM_ProgramStart_Baseline)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// From closing the main window, once the program waits for input, until the program has ended:
// the window leaves the screen within this time.
void BM_ProgramExit(benchmark::State& state) {
    const std::string program = TESSALY_PROGRAM_PATH;
    if (!FileExists(program)) {
        state.SkipWithError(("not built: " + program).c_str());
        return;
    }
    SkipIntroduction();
    for (auto _ : state) {
        ChildProcess child(program, "");
        const HWND window = WaitForWindow(state, child, program, kMainWindowTitleEnd);
        if (window == nullptr) {
            break;
        }
        child.WaitUntilIdle();
        const auto start = std::chrono::steady_clock::now();
        if (!CloseAndWait(state, child, window, program)) {
            break;
        }
        state.SetIterationTime(SecondsSince(start));
    }
}
BENCHMARK(BM_ProgramExit)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly
