// Any bytes as an exported executable: the layout read from its trailer never reaches outside
// the file, and a macro piece that passes the check gives a trigger text.
#include "playback/ExportedExecutable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace tessaly;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::string_view trailer =
        size >= kTrailerSize ? file.substr(size - kTrailerSize) : std::string_view();
    const ExportLayoutResult result = ExportLayoutOf(size, trailer);
    if (result.fault != ExportFault::None) {
        return 0;
    }
    const uint64_t dataEnd = size - kTrailerSize;
    const auto inside = [&](const ByteRange& range) {
        return range.begin <= range.end && range.end <= dataEnd;
    };
    Require(inside(result.layout.program), "the program image lies inside the file");
    for (const ByteRange& library : result.layout.libraries) {
        Require(inside(library), "every library lies inside the file");
    }
    Require(inside(result.layout.macro), "the macro lies inside the file");
    const std::string_view macro =
        file.substr(result.layout.macro.begin, result.layout.macro.Size());
    if (CheckMacroData(macro) == ExportFault::None) {
        ExportedTriggerText(macro);
    }
    return 0;
}
