/*
 * Turns the tail of an exported executable into byte ranges and back, working on bytes in memory
 * and leaving file access to the caller. A reader passes the file size and last bytes to
 * ExportLayoutOf, cuts out the macro piece by the returned range and gives it to CheckMacroData,
 * since sound offsets alone don't prove an export. Either step's fault can be worded by
 * DamagedExportMessage. The writing side and that check share one header line, so both change
 * together.
 */
#include "ExportedExecutable.h"

#include "../store/MacroFile.h"
#include "../store/MacroFileReading.h"

#include <algorithm>

namespace tessaly {

namespace {

// Seven libraries and the macro give 8 offsets of 4 bytes, which must equal the 32 of
// kTrailerSize.
constexpr size_t kOffsetCount = kExportedLibraryCount + 1;

std::string DataHeaderLine() {
    return std::string(HeaderOf(FileVersion::V1_6)) + '\n';
}

std::string_view FaultReason(ExportFault fault) {
    switch (fault) {
    case ExportFault::None:
        break;
    case ExportFault::TooShort:
        return "the file is too short to hold one";
    case ExportFault::OffsetPastData:
        return "the file is damaged (a piece begins past its end)";
    case ExportFault::OffsetsOutOfOrder:
        return "the file is damaged (its pieces are out of order)";
    case ExportFault::NoMacroData:
        return "the file holds no exported macro";
    }
    return "the file is damaged";
}

} // namespace

std::string EncodeTrailer(const ExportTrailer& trailer) {
    std::string bytes;
    bytes.reserve(kTrailerSize);
    const auto append = [&bytes](uint32_t value) {
        // Low byte first whatever the machine's own order: 0x00012C00 is stored as 00 2C 01 00.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    };
    for (const uint32_t offset : trailer.libraryOffsets) {
        append(offset);
    }
    append(trailer.macroOffset);
    return bytes;
}

std::optional<ExportTrailer> DecodeTrailer(std::string_view bytes) {
    if (bytes.size() != kTrailerSize) {
        return std::nullopt;
    }
    std::array<uint32_t, kOffsetCount> offsets{};
    for (size_t i = 0; i < kOffsetCount; ++i) {
        for (size_t b = 0; b < 4; ++b) {
            // Without the unsigned char step a byte such as 0x80 could be sign-extended and set
            // all the higher bits of the offset.
            offsets[i] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i * 4 + b]))
                          << (8 * b);
        }
    }
    ExportTrailer trailer;
    std::copy_n(offsets.begin(), kExportedLibraryCount, trailer.libraryOffsets.begin());
    trailer.macroOffset = offsets.back();
    return trailer;
}

ExportLayoutResult ExportLayoutOf(uint64_t fileSize, std::string_view trailerBytes) {
    const std::optional<ExportTrailer> trailer =
        fileSize < kTrailerSize ? std::nullopt : DecodeTrailer(trailerBytes);
    if (!trailer) {
        return {ExportFault::TooShort, {}};
    }
    // Cannot wrap below zero, because shorter files have already returned.
    const uint64_t dataEnd = fileSize - kTrailerSize;
    std::array<uint64_t, kOffsetCount + 1> bounds{};
    std::copy(trailer->libraryOffsets.begin(), trailer->libraryOffsets.end(), bounds.begin());
    bounds[kExportedLibraryCount] = trailer->macroOffset;
    bounds[kOffsetCount] = dataEnd;
    uint64_t previous = 0;
    // With 1000 bytes dataEnd is 968: an offset of 968 passes, 969 is past the data. Equal
    // neighbours pass too and give an empty piece; an empty macro piece is then refused by
    // CheckMacroData.
    for (const uint64_t offset : bounds) {
        if (offset > dataEnd) {
            return {ExportFault::OffsetPastData, {}};
        }
        if (offset < previous) {
            return {ExportFault::OffsetsOutOfOrder, {}};
        }
        previous = offset;
    }
    ExportLayoutResult result;
    result.layout.program = {0, bounds[0]};
    for (size_t i = 0; i < kExportedLibraryCount; ++i) {
        result.layout.libraries[i] = {bounds[i], bounds[i + 1]};
    }
    result.layout.macro = {bounds[kExportedLibraryCount], dataEnd};
    return result;
}

ExportFault CheckMacroData(std::string_view macroData) {
    return macroData.starts_with(DataHeaderLine()) ? ExportFault::None : ExportFault::NoMacroData;
}

std::string DamagedExportMessage(ExportFault fault, std::string_view ownPath) {
    return std::string(ownPath) +
           "\n\nThe macro of this program cannot be played: " + std::string(FaultReason(fault)) +
           ".";
}

std::string ExportedMacroData(const MacroRow& row) {
    MacroCollection one;
    one.Append(row);
    const std::string file = SerializeMacroFile(one);
    // The file's header line ends in a carriage return and line feed, the export's in a line feed.
    return DataHeaderLine() + file.substr(file.find('\n') + 1);
}

std::string ExportedTriggerText(std::string_view macroData) {
    LineReader reader(macroData);
    reader.Skip();
    return reader.Text();
}

} // namespace tessaly
