// Compiling 1 MB of mixed text and tags against a plain scan of the same bytes.
#include "language/MacroText.h"

#include "bench_services.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

namespace {

using namespace tessaly;

constexpr size_t kTextBytes = 1 << 20;

std::string MakeMixedText() {
    static constexpr std::array kPieces = {
        "Dear John, ",
        "thank you for the ",
        "Quick Brown Fox ",
        "(see page 12); ",
        "\r\n",
        "<Tab>",
        "<Ctrl Down>c<Ctrl Up>",
        "<Delay (250)>",
        "<Left Button Down (100, 200)>",
        "<Comment:a note>",
        "<F5>",
        "<tab>",
        "x < y ",
        "<Shift Down>abc<Shift Up>",
        "100% done! ",
        "<Alt Down>f<Alt Up>",
    };
    std::mt19937 random(3);
    std::string text;
    while (text.size() < kTextBytes)
        text += kPieces[random() % kPieces.size()];
    text.resize(kTextBytes);
    return text;
}

const std::string& Text() {
    static const std::string text = MakeMixedText();
    return text;
}

using bench::Services;

void BM_CompileMacroText(benchmark::State& state) {
    const std::string& text = Text();
    size_t events = 0;
    for (auto _ : state) {
        EventList list;
        CompileMacroText(Services(), text, list);
        events = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_CompileMacroText)->Unit(benchmark::kMillisecond);

// The same into one list compiled into again and again: the list keeps its memory, so this is
// the compiling without the cost of fresh memory for a million events.
void BM_CompileMacroText_ReusedList(benchmark::State& state) {
    const std::string& text = Text();
    EventList list;
    for (auto _ : state) {
        CompileMacroText(Services(), text, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CompileMacroText_ReusedList)->Unit(benchmark::kMillisecond);

// One table look-up per byte and a count of tag openings: the least a tokenizer must do.
void BM_CompileMacroText_Baseline(benchmark::State& state) {
    const std::string& text = Text();
    std::array<uint32_t, 256> weight{};
    for (size_t i = 0; i < weight.size(); ++i)
        weight[i] = static_cast<uint32_t>(i * 2654435761u >> 24);
    for (auto _ : state) {
        uint32_t sum = 0;
        size_t tags = 0;
        for (const char c : text) {
            sum += weight[static_cast<unsigned char>(c)];
            tags += c == '<';
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CompileMacroText_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
