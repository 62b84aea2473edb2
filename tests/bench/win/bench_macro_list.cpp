// Opening a 10,000-macro file in the main window, rows shown in the list, against loading the
// same file into a collection alone: the ratio is what showing the rows adds.
#include "mainwnd/MainDlgWin32.h"
#include "resources/resource.h"
#include "store/MacroFile.h"
#include "system/CommandLine.h"
#include "system/ProgramPathsWin32.h"
#include "ui/ShowOnceWin32.h"

#include <benchmark/benchmark.h>
#include <commctrl.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tessaly {
namespace {

constexpr int kMacroCount = 10000;

std::string BenchFolder() {
    return (std::filesystem::temp_directory_path() / "tessaly-bench-macro-list").string() + "\\";
}

// Keystroke macros with a few events each, as a large collection of recorded macros looks.
const std::string& LargeFile() {
    static const std::string path = [] {
        MacroCollection macros;
        for (int i = 0; i < kMacroCount; ++i) {
            MacroRow row;
            row.record.trigger = "Ctrl + Alt + " + std::to_string(i);
            row.record.triggerKind = kTriggerHotKey;
            row.record.events = std::make_unique<CMacroEvents>();
            for (uint32_t key = 'A'; key < 'A' + 8; ++key) {
                row.record.events->events.emplace_back(
                    EventMsg{256, static_cast<int32_t>(key), 0, 0, 0});
                row.record.events->events.emplace_back(
                    EventMsg{257, static_cast<int32_t>(key), 0, 0, 0});
            }
            row.description = "Macro number " + std::to_string(i);
            row.typeText = TypeTextOf(row.record);
            row.date = "April 03, 2002";
            macros.Append(std::move(row));
        }
        std::filesystem::create_directories(BenchFolder());
        const std::string file = BenchFolder() + "large.tsy";
        SaveMacroFile(file, macros);
        return file;
    }();
    return path;
}

void BM_OpenInMainWindow(benchmark::State& state) {
    const std::string& file = LargeFile();
    // No introductory message: the window opens without a box waiting for a click.
    ::WritePrivateProfileStringA("Settings", "IntroMsg", "0", ApplicationProfilePath().c_str());
    RunningInstance instance;
    MainWindowStart start;
    start.request = ParseStartRequest({"tessaly.exe", "/m", file});
    start.instance = &instance;
    start.programFolder = BenchFolder();
    start.helpFolder = BenchFolder();
    start.settingsKeyPath = "Software\\Ondrevo\\TessalyBenchmark";
    CMainDlg window(std::move(start));
    if (!window.Create(nullptr)) {
        state.SkipWithError("the main window could not be created");
        return;
    }
    for (auto _ : state) {
        window.OpenMacroFile(file);
    }
    if (ListView_GetItemCount(window.Item(IDC_MACRO_LIST)) != kMacroCount) {
        state.SkipWithError("the list does not show every macro of the file");
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Ondrevo\\TessalyBenchmark");
}
BENCHMARK(BM_OpenInMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenInMainWindow_Baseline(benchmark::State& state) {
    const std::string& file = LargeFile();
    for (auto _ : state) {
        MacroCollection macros;
        benchmark::DoNotOptimize(LoadMacroFile(file, macros).added);
    }
}
BENCHMARK(BM_OpenInMainWindow_Baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace tessaly
