// One Alpha-Macro key report: the 32-key ring against 100 enabled sequences.
#include "triggers/AlphaMatcher.h"

#include "bench_services.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tessaly;

constexpr size_t kSequences = 100;

// Sequences of the kinds users write: words with a digit, capitals, a tag. The typed keys
// below hold no digit, so no sequence ever matches and every report compares all of them.
std::vector<AlphaMacroMatcher::Sequence> MakeSequences() {
    static constexpr std::array kStems = {"sig", "addr", "nP",   "<F2>x", "Thanks",
                                          "brb", "teh",  "date", "Mfg",   "phone"};
    std::vector<AlphaMacroMatcher::Sequence> sequences;
    for (size_t i = 0; i < kSequences; ++i)
        sequences.push_back({i, std::string(kStems[i % kStems.size()]) + std::to_string(i / 10)});
    return sequences;
}

// The keys of a sentence typed in lower case, as pairs of press and release.
constexpr std::string_view kTyped = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG ";

using bench::Services;

void BM_AlphaKeyReport(benchmark::State& state) {
    AlphaMacroMatcher matcher(Services());
    matcher.SetSequences(MakeSequences());
    size_t next = 0;
    bool release = false;
    size_t matches = 0;
    for (auto _ : state) {
        matches += matcher.KeyReport(static_cast<unsigned char>(kTyped[next]), release).has_value();
        if (release)
            next = (next + 1) % kTyped.size();
        release = !release;
    }
    if (matches != 0)
        state.SkipWithError("a sequence matched: the benchmark no longer measures the full walk");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AlphaKeyReport)->Unit(benchmark::kMicrosecond);

// The same walk over plain characters: a 32-character ring, each sequence a suffix test.
void BM_AlphaKeyReport_Baseline(benchmark::State& state) {
    std::vector<std::string> rendered;
    for (const auto& sequence : MakeSequences())
        rendered.push_back(sequence.trigger);
    std::array<char, 32> ring{};
    size_t oldest = 0;
    size_t next = 0;
    size_t matches = 0;
    for (auto _ : state) {
        ring[oldest] = static_cast<char>(kTyped[next] | 0x20);
        oldest = (oldest + 1) % ring.size();
        next = (next + 1) % kTyped.size();
        std::string typed;
        for (size_t i = 0; i < ring.size(); ++i)
            typed += ring[(oldest + i) % ring.size()];
        for (const std::string& sequence : rendered)
            matches += std::string_view(typed).ends_with(sequence);
    }
    benchmark::DoNotOptimize(matches);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AlphaKeyReport_Baseline)->Unit(benchmark::kMicrosecond);

} // namespace
