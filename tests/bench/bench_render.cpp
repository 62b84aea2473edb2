// Rendering 1,000,000 recorded events as macro text, against formatting each event's numbers.
#include "language/MacroText.h"

#include "bench_services.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>

namespace {

using namespace tessaly;

constexpr size_t kEvents = 1000000;

// A recording: typing with capitals, line breaks, mouse movement, and a few commands.
EventList MakeEvents() {
    // The fixed seed makes each run build the same recording, so times from different runs can be
    // compared.
    std::mt19937 random(5);
    EventList events;
    events.reserve(kEvents);
    uint32_t time = 0;
    // One pass adds one, two or four events. From 999,999 the list can therefore reach 1,000,003
    // before the loop ends, and the cut to kEvents after it is needed.
    while (events.size() < kEvents) {
        const unsigned pick = random() % 100;
        if (pick < 80) {
            const bool capital = random() % 10 == 0;
            const int32_t key = 'A' + static_cast<int32_t>(random() % 26);
            // Key 16 goes down before the letter and up after it, so the letter lies inside the
            // pair. Each `time +=` advances the clock first and stores the new value, which keeps
            // the recorded times rising.
            if (capital)
                events.emplace_back(EventMsg{kKeyDown, 16, 0x2A0001, time += 5, 0});
            events.emplace_back(EventMsg{kKeyDown, key, 0x1E0001, time += 60, 0});
            // The cast is needed because 0xC01E0001 is above the int32_t range, and braces refuse
            // such a narrowing.
            events.emplace_back(
                EventMsg{kKeyUp, key, static_cast<int32_t>(0xC01E0001), time += 30, 0});
            if (capital)
                events.emplace_back(
                    EventMsg{kKeyUp, 16, static_cast<int32_t>(0xC02A0001), time += 5, 0});
        } else if (pick < 88) {
            events.emplace_back(EventMsg{kKeyDown, 13, 0x1C0001, time += 60, 0});
            events.emplace_back(
                EventMsg{kKeyUp, 13, static_cast<int32_t>(0xC01C0001), time += 30, 0});
        } else if (pick < 97) {
            // Braces evaluate from left to right, so the first random number is the x value and
            // the second the y value with any compiler.
            events.emplace_back(EventMsg{kMouseMove, static_cast<int32_t>(random() % 1920),
                                         static_cast<int32_t>(random() % 1080), time += 10, 0});
        } else if (pick < 99) {
            events.emplace_back(EventMsg{kCmdDelay, 250, 0, 0, 0});
        } else {
            events.emplace_back(EventMsg{kCmdComment, 0, 0, 0, 0}, "a note");
        }
    }
    // The cut may part a key press from its release at the very end.
    events.resize(kEvents);
    return events;
}

const EventList& Events() {
    // Built at the first call and then shared, so both benchmarks read the same events. They call
    // this before their loops, which keeps the building out of the measured time.
    static const EventList events = MakeEvents();
    return events;
}

using bench::Services;

void BM_RenderEvents(benchmark::State& state) {
    const EventList& events = Events();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = RenderEvents(Services(), events);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events.size()));
    // The length of the last pass stands for all of them, since each pass renders the same events.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RenderEvents)->Unit(benchmark::kMillisecond);

// Each event's message and paramL written as decimal numbers into one text.
void BM_RenderEvents_Baseline(benchmark::State& state) {
    const EventList& events = Events();
    for (auto _ : state) {
        std::string text;
        char buffer[24];
        for (const MacroEvent& event : events) {
            // std::to_chars writes no terminating zero but returns the end of the digits, so
            // exactly that range is appended: 65 gives two characters.
            text.append(buffer,
                        std::to_chars(buffer, buffer + sizeof buffer, event.msg.message).ptr);
            text += ' ';
            text.append(buffer,
                        std::to_chars(buffer, buffer + sizeof buffer, event.msg.paramL).ptr);
            text += '\n';
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events.size()));
}
BENCHMARK(BM_RenderEvents_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
