// The time from starting tessaly.exe until its main window shows, against a minimal dialog
// program started and awaited the same way: the ratio is what the program's own initialisation
// adds to the cost of starting any dialog program.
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

void MeasureStart(benchmark::State& state, const std::string& program, std::string_view titleEnd) {
    if (!FileExists(program)) {
        state.SkipWithError(("not built: " + program).c_str());
        return;
    }
    // The first start fills Wine's and the file system's caches; only later starts are timed.
    {
        ChildProcess first(program, "");
        if (first.WaitForVisibleWindow(titleEnd) == nullptr) {
            state.SkipWithError(("no window shown by " + program).c_str());
            return;
        }
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ChildProcess child(program, "");
        const HWND window = child.WaitForVisibleWindow(titleEnd);
        const auto shown = std::chrono::steady_clock::now();
        if (window == nullptr) {
            state.SkipWithError(("no window shown by " + program).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}

void BM_ProgramStart(benchmark::State& state) {
    MeasureStart(state, TESSALY_PROGRAM_PATH, kMainWindowTitleEnd);
}
BENCHMARK(BM_ProgramStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProgramStart_Baseline(benchmark::State& state) {
    MeasureStart(state, TESSALY_DIALOG_PATH, kMinimalDialogTitle);
}
BENCHMARK(BM_ProgramStart_Baseline)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly
