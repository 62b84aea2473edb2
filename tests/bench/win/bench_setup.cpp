// Installing Tessaly's distribution: the installer's file steps (each file copied under a
// temporary name, written to the disk and then renamed) against CopyFileW in a loop over the same
// files into the same folders. Each installation goes into an empty folder, as a first one does.
#include "setup/InstallFilesWin32.h"
#include "setup/InstallIni.h"
#include "store/MacroFile.h"
#include "system/WideTextWin32.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using namespace setup;

// Under Wine the Unix root is drive Z:.
std::string DistFolder() {
    std::string folder = TESSALY_DIST;
    std::ranges::replace(folder, '/', '\\');
    return folder + "\\";
}

std::string TargetFolder() {
    return (fs::temp_directory_path() / "tessaly-bench-install").string();
}

// The plan setup.exe makes of the distribution's install.ini for a new folder.
std::optional<InstallPlan> PlanOfDistribution(benchmark::State& state) {
    const std::optional<std::string> text = ReadWholeFile(DistFolder() + "install.ini");
    if (!text) {
        state.SkipWithError(("no distribution in " + DistFolder()).c_str());
        return std::nullopt;
    }
    InstallPlan plan =
        BuildInstallPlan(ReadInstallIni(Utf8FromAnsi(*text)),
                         InstallChoices{DistFolder(), TargetFolder(), "Tessaly", "C:\\windows",
                                        "C:\\programs", "C:\\desktop"});
    if (!plan.refusal.empty() || plan.copies.empty()) {
        state.SkipWithError(("setup refuses the distribution: " + plan.refusal).c_str());
        return std::nullopt;
    }
    return plan;
}

class CountingObserver : public InstallFilesObserver {
  public:
    void Copying(const CopyStep&) override {}
    void Copied(const CopyStep&) override { ++copied; }
    CopyFailureAnswer CopyFailed(const CopyStep&, const FileOutcome&) override {
        failed = true;
        return CopyFailureAnswer::Abort;
    }
    int copied = 0;
    bool failed = false;
};

template <typename Install> void MeasureInstall(benchmark::State& state, Install install) {
    const std::optional<InstallPlan> plan = PlanOfDistribution(state);
    if (!plan) {
        return;
    }
    for (auto _ : state) {
        fs::remove_all(TargetFolder());
        const auto start = std::chrono::steady_clock::now();
        if (!install(*plan)) {
            state.SkipWithError("a copy failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    fs::remove_all(TargetFolder());
}

void BM_InstallDistribution(benchmark::State& state) {
    MeasureInstall(state, [](const InstallPlan& plan) {
        CountingObserver observer;
        return InstallFiles(plan, observer) && !observer.failed;
    });
}
BENCHMARK(BM_InstallDistribution)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InstallDistribution_Baseline(benchmark::State& state) {
    MeasureInstall(state, [](const InstallPlan& plan) {
        for (const CopyStep& copy : plan.copies) {
            fs::create_directories(fs::path(copy.destination).parent_path());
            if (!::CopyFileW(WideFromUtf8(copy.source).c_str(),
                             WideFromUtf8(copy.destination).c_str(), FALSE)) {
                return false;
            }
        }
        return true;
    });
}
BENCHMARK(BM_InstallDistribution_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly
