// The editor's colouring scan over a macro text of 10,000 tags (about 200 KB): the spans it gives
// the edit box. The goal is at least 50 MB/s.
#include "language/TextColouring.h"

#include "bench_services.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

namespace {

using namespace tessaly;

constexpr size_t kTags = 10'000;

// Recorded keys and mouse, typed words and comments, as a long recording edited by hand reads.
std::string MakeTaggedText() {
    static constexpr std::array kTagged = {
        "<Shift Down>h<Shift Up>ello, ", "<Left Button Down (100, 200)>",
        "<Left Button Up (100, 200)>",   "<Delay (250)>",
        "<Comment:the second form>",     "<Tab>",
        "<Ctrl Down>s<Ctrl Up>",         "<Mouse Move (420, 318)>",
        "<Activate:Untitled - Notepad>", "<Pause:(100)(200)(Check the form)>",
    };
    std::mt19937 random(7);
    std::string text;
    size_t tags = 0;
    while (tags < kTags) {
        const std::string_view piece = kTagged[random() % kTagged.size()];
        text += piece;
        text += random() % 4 == 0 ? "\r\n" : "text ";
        for (const char c : piece) {
            tags += c == '<';
        }
    }
    return text;
}

using bench::Services;

void BM_ColourSpans(benchmark::State& state) {
    static const std::string text = MakeTaggedText();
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
