// Loading and saving a 10,000-macro file against plain line-by-line reading and writing of the
// same bytes.
#include "store/MacroFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tessaly;

constexpr size_t kMacros = 10000;

// Builds 10 to 49 key presses with their releases, then a delay and a comment. The time only grows
// from event to event: the first press is at 1080, its release at 1120, and a mouse move after it,
// added for about one key in eight, at 1130.
EventList MakeEvents(std::mt19937& random) {
    EventList events;
    const size_t keys = 10 + random() % 40;
    uint32_t time = 1000;
    for (size_t k = 0; k < keys; ++k) {
        const int32_t key = 'A' + static_cast<int32_t>(random() % 26);
        events.emplace_back(EventMsg{kKeyDown, key, 0x1E0001, time += 80, 0});
        events.emplace_back(EventMsg{kKeyUp, key, static_cast<int32_t>(0xC01E0001), time += 40, 0});
        if (random() % 8 == 0)
            events.emplace_back(
                EventMsg{kMouseMove, static_cast<int32_t>(100 + k), 200, time += 10, 0});
    }
    events.emplace_back(EventMsg{kCmdDelay, 250, 0, 0, 0});
    events.emplace_back(EventMsg{kCmdComment, 0, 0, 0, 0}, "a note about this macro");
    return events;
}

// The last digit of the index picks the content: 0 gives a program list, 1 a menu and the other
// eight a keystroke macro. Of 10,000 rows that is 1,000, 1,000 and 8,000. Every fifth row is
// disabled, which includes all the program rows.
MacroRow MakeRow(size_t index, std::mt19937& random) {
    MacroRow row;
    // The function key repeats every 12 rows, so the index at the end keeps the triggers distinct:
    // row 13 gets "Ctrl + Alt + F2 13".
    row.record.trigger =
        "Ctrl + Alt + F" + std::to_string(1 + index % 12) + " " + std::to_string(index);
    row.record.scheduleId = static_cast<int32_t>(index % 7);
    row.description = "Macro number " + std::to_string(index) + " of the benchmark";
    row.date = "April 03, 2002";
    row.image = index % 5 == 0 ? kImageDisabled : kImageEnabled;
    switch (index % 10) {
    case 0:
        row.record.programs = std::make_unique<CProgramList>();
        row.record.programs->entries = {{"C:\\Program Files\\Editor\\edit.exe", "readme.txt", 1},
                                        {"https://example.com/page", "", 3}};
        break;
    case 1:
        row.record.menu = std::make_unique<CMacroMenu>();
        row.record.menu->title = "Tools";
        for (int e = 0; e < 4; ++e)
            row.record.menu->entries.push_back(
                {"Entry " + std::to_string(e), "Ctrl + F" + std::to_string(e + 1), "Tool"});
        break;
    default:
        row.record.events = std::make_unique<CMacroEvents>();
        row.record.events->events = MakeEvents(random);
        row.record.events->activateTitle = "Untitled - Notepad";
        row.record.text = "Dear <Shift Down>j<Shift Up>ohn,\n<Tab>thank you.<Delay (250)>\n";
        break;
    }
    // Must follow the switch, as the type text is derived from the content the switch puts into
    // the record.
    row.typeText = TypeTextOf(row.record);
    return row;
}

// The input shared by the benchmarks: the same macros as a collection, as serialized bytes, as
// separate lines and as a file on disk, so that each benchmark and its baseline handle the same
// content.
struct Data {
    MacroCollection collection;
    std::string bytes;
    std::vector<std::string> lines; // the same bytes, line by line without line ends
    std::filesystem::path folder;
    std::string file;

    Data() {
        // The fixed seed gives the same macros on every run, so timings can be compared. The
        // values are reduced with % because the results of the standard distributions differ
        // between libraries.
        std::mt19937 random(2002);
        for (size_t i = 0; i < kMacros; ++i)
            collection.Append(MakeRow(i, random));
        bytes = SerializeMacroFile(collection);
        // Every line, the last one included, has to end in CRLF, because `end + 2` steps over it.
        // For "ab\r\ncd\r\n" the lines start at 0 and 4, and the walk stops at 8, the size.
        for (size_t start = 0; start < bytes.size();) {
            const size_t end = bytes.find("\r\n", start);
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        // The random part of the name keeps runs at the same time from sharing a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("tessaly-bench-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
        file = (folder / "macros.tsy").string();
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before a benchmark opens it.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the program.
    ~Data() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Built on the first call and kept until the program exits, when the destructor removes the
// folder. The benchmarks call this ahead of their timed loops, so the set-up is not measured.
const Data& TheData() {
    static const Data data;
    return data;
}

void BM_LoadMacroFile(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        // A new collection for each pass keeps macros from piling up; its construction and
        // destruction are part of the measured time.
        MacroCollection collection;
        LoadMacroFile(data.file, collection);
        benchmark::DoNotOptimize(collection.Size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes.size()));
}
BENCHMARK(BM_LoadMacroFile)->Unit(benchmark::kMillisecond);

// Every line read in turn, trailing white space dropped, and looked at.
void BM_LoadMacroFile_Baseline(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        std::ifstream in(data.file, std::ios::binary);
        size_t characters = 0;
        for (std::string line; std::getline(in, line);) {
            // The stream is binary and getline splits at '\n' only, so the '\r' of each line end
            // is still there to be dropped.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            characters += line.size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes.size()));
}
BENCHMARK(BM_LoadMacroFile_Baseline)->Unit(benchmark::kMillisecond);

void BM_SaveMacroFile(benchmark::State& state) {
    const Data& data = TheData();
    // A file of its own, so saving never touches the one the load benchmarks read. From the second
    // pass on, the target already exists.
    const std::string target = (data.folder / "saved.tsy").string();
    for (auto _ : state) {
        const SaveResult result = SaveMacroFile(target, data.collection);
        if (!result.ok)
            state.SkipWithError(result.error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes.size()));
}
BENCHMARK(BM_SaveMacroFile)->Unit(benchmark::kMillisecond);

// The same lines written one by one and the file closed.
void BM_SaveMacroFile_Baseline(benchmark::State& state) {
    const Data& data = TheData();
    const std::string target = (data.folder / "plain.tsy").string();
    for (auto _ : state) {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        for (const std::string& line : data.lines) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out.write("\r\n", 2);
        }
        // Closing writes out what is still buffered, so the stream is tested only afterwards; an
        // earlier test could miss a failure in the last bytes.
        out.close();
        if (!out)
            state.SkipWithError("cannot write the plain file");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes.size()));
}
BENCHMARK(BM_SaveMacroFile_Baseline)->Unit(benchmark::kMillisecond);

// The save without the file: how much of it is formatting.
void BM_SerializeMacroFile(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state)
        benchmark::DoNotOptimize(SerializeMacroFile(data.collection));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes.size()));
}
BENCHMARK(BM_SerializeMacroFile)->Unit(benchmark::kMillisecond);

} // namespace
