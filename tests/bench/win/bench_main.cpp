// The Windows benchmark programs' entry point. The figures come out as usual, followed by the
// ratio of each BM_X to its BM_X_Baseline, the figure to read; the exit status is 1 when a
// benchmark could not measure.
#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Plain text: the figures are read from logs.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions their mean comes last and stands for them.
        for (const Run& run : runs) {
            failed_ = failed_ || run.error_occurred;
            if (run.error_occurred ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")) {
                continue;
            }
            realTimes_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        for (const auto& [name, time] : realTimes_) {
            const auto baseline = realTimes_.find(name + "_Baseline");
            if (baseline == realTimes_.end() || baseline->second <= 0) {
                continue;
            }
            GetOutputStream() << name << " / " << baseline->first << ": " << time / baseline->second
                              << "x\n";
        }
        ConsoleReporter::Finalize();
    }

    // Whether a benchmark could not measure (a program missing, a key lost...).
    bool Failed() const { return failed_; }

  private:
    std::map<std::string, double> realTimes_;
    bool failed_ = false;
};

} // namespace
} // namespace tessaly

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    tessaly::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
