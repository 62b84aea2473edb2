// An exported macro executable: a copy of the program's own file, the libraries its player needs,
// one macro and a trailer of offsets, so that the copy can play the macro where the program is
// not installed.
#pragma once

#include "../store/MacroCollection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// The libraries an exported executable carries, in the order they are appended: the journal hook
// library and the imaging libraries. The keyboard hook library stays out: a player needs no
// Alpha-Macros.
inline constexpr std::array<std::string_view, 7> kExportedLibraryNames = {
    "qjn.dll",      "lfcmp10n.dll", "lfDIS10n.dll", "lfEFX10n.dll",
    "lfFIL10n.dll", "lfIMG10n.dll", "lfKRN10n.dll",
};
inline constexpr size_t kExportedLibraryCount = kExportedLibraryNames.size();

// The names the pieces are unpacked under: the program image becomes the run-mode player, the
// macro a macro file of one macro.
inline constexpr std::string_view kPlayerFileName = "vandriskoruntime.exe";
inline constexpr std::string_view kUnpackedMacroFileName = "tmp.tsy";

// Eight little-endian 32-bit offsets at the very end of the file.
inline constexpr size_t kTrailerSize = 32;

struct ExportTrailer {
    std::array<uint32_t, kExportedLibraryCount> libraryOffsets{};
    uint32_t macroOffset = 0;

    friend bool operator==(const ExportTrailer&, const ExportTrailer&) = default;
};

std::string EncodeTrailer(const ExportTrailer& trailer);
// Reads a trailer's bytes; nothing unless there are exactly kTrailerSize of them.
std::optional<ExportTrailer> DecodeTrailer(std::string_view bytes);

// Where a piece lies in the exported file: [begin, end).
struct ByteRange {
    uint64_t begin = 0;
    uint64_t end = 0;

    uint64_t Size() const { return end - begin; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct ExportLayout {
    ByteRange program;
    std::array<ByteRange, kExportedLibraryCount> libraries;
    ByteRange macro;

    friend bool operator==(const ExportLayout&, const ExportLayout&) = default;
};

// Why a file holds no macro that can be played.
enum class ExportFault {
    None,
    TooShort,          // the file cannot even hold a trailer
    OffsetPastData,    // an offset lies beyond the start of the trailer
    OffsetsOutOfOrder, // an offset lies before the one of the piece in front of it
    NoMacroData,       // the macro piece does not start with the header line
};

struct ExportLayoutResult {
    ExportFault fault = ExportFault::None;
    ExportLayout layout; // meaningful only without a fault
};

// The pieces of a file of `fileSize` bytes whose last bytes are `trailerBytes` (the last
// kTrailerSize bytes; ignored when the file is shorter). Every range of a result without a fault
// lies inside the file before its trailer, so reading the pieces never runs past the end.
ExportLayoutResult ExportLayoutOf(uint64_t fileSize, std::string_view trailerBytes);

// NoMacroData unless the macro piece starts as the export writes it. A copy of the program that
// was merely renamed ends in bytes of its own image, which may pass for offsets.
ExportFault CheckMacroData(std::string_view macroData);

// What the user is told when a start finds no macro to play in its own file.
std::string DamagedExportMessage(ExportFault fault, std::string_view ownPath);

// The macro piece of an export: the current header line ended by a bare line feed, then the row
// as one macro of the macro file.
std::string ExportedMacroData(const MacroRow& row);

// The trigger text the player is asked to play: the line after the header line (the macro's
// first stored line), read as the player's reader reads it, so the two compare equal.
std::string ExportedTriggerText(std::string_view macroData);

} // namespace tessaly
