// The editor's colouring scan over a macro text of 10,000 tags (about 200 KB): the spans it gives
// the edit box. The goal is at least 50 MB/s.
#include "language/TextColouring.h"

#include "bench_services.h"
#include "tagged_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tessaly;

using bench::Services;

void BM_ColourSpans(benchmark::State& state) {
    static const std::string text = bench::MakeTaggedText();
    std::vector<ColouredSpan> coloured;
    for (auto _ : state) {
        ColourSpans(Services(), text, coloured);
        benchmark::DoNotOptimize(coloured.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["spans"] = static_cast<double>(coloured.size());
}
BENCHMARK(BM_ColourSpans)->Unit(benchmark::kMicrosecond);

} // namespace
