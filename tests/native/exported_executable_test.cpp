#include "../support/macro_rows.h"

#include "playback/ExportedExecutable.h"
#include "store/MacroFile.h"
#include "system/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tessaly {
namespace {

using test::Event;
using test::KeystrokeRow;
using test::ProgramRow;

// Ends in a bare line feed, while the first line of a saved macro file ends in \r\n.
constexpr std::string_view kHeaderWithLineFeed = "Vandrisko 5.0, Data Stream Version 1.6\n";

// Equal neighbours stand for empty libraries. The bytes within 0x01020304 and 0xA0B0C0D0 all
// differ, so a swapped byte order shows.
ExportTrailer SampleTrailer() {
    return {{0x100, 0x200, 0x200, 0x01020304, 0x01020304, 0xA0B0C0D0, 0xA0B0C0D0}, 0xFFFFFFFE};
}

TEST(ExportTrailer, EncodesLittleEndianAndDecodesBack) {
    const std::string bytes = EncodeTrailer(SampleTrailer());
    ASSERT_EQ(bytes.size(), kTrailerSize);
    // The length is given because the literal opens with a zero byte; without it the string would
    // be empty.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x00\x01\x00\x00\x00\x02\x00\x00", 8));
    EXPECT_EQ(bytes.substr(12, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(bytes.substr(20, 4), "\xD0\xC0\xB0\xA0");
    EXPECT_EQ(bytes.substr(28, 4), "\xFE\xFF\xFF\xFF");
    EXPECT_EQ(DecodeTrailer(bytes), SampleTrailer());

    // Only exactly 32 bytes decode; 31 and 33 both give nullopt.
    EXPECT_EQ(DecodeTrailer(bytes.substr(1)), std::nullopt);
    EXPECT_EQ(DecodeTrailer(bytes + '\0'), std::nullopt);
}

// A file assembled as the export writes it, the second library missing.
TEST(ExportLayout, FindsEveryPieceOfAnAssembledFile) {
    const std::string program = "MZ program image";
    const std::array<std::string, kExportedLibraryCount> libraries = {"qjn", "",    "cmp",    "DIS",
                                                                      "EFX", "FIL", "KRN+IMG"};
    const std::string macro = ExportedMacroData(KeystrokeRow("Ctrl + F5", "Play"));
    std::string file = program;
    ExportTrailer trailer;
    // Each offset is noted before its library is appended, so it also ends the piece in front.
    // After 16 bytes of program the offsets are 16, 19, 19, 22, 25, 28 and 31, and the macro
    // starts at 38.
    for (size_t i = 0; i < kExportedLibraryCount; ++i) {
        trailer.libraryOffsets[i] = static_cast<uint32_t>(file.size());
        file += libraries[i];
    }
    trailer.macroOffset = static_cast<uint32_t>(file.size());
    file += macro + EncodeTrailer(trailer);

    const ExportLayoutResult result =
        ExportLayoutOf(file.size(), std::string_view(file).substr(file.size() - kTrailerSize));
    ASSERT_EQ(result.fault, ExportFault::None);
    const auto piece = [&file](ByteRange range) { return file.substr(range.begin, range.Size()); };
    EXPECT_EQ(piece(result.layout.program), program);
    for (size_t i = 0; i < kExportedLibraryCount; ++i) {
        SCOPED_TRACE(kExportedLibraryNames[i]);
        EXPECT_EQ(piece(result.layout.libraries[i]), libraries[i]);
    }
    EXPECT_EQ(piece(result.layout.macro), macro);
    // The missing library must be the range from 19 to 19; its bytes alone would match an empty
    // range anywhere.
    EXPECT_EQ(result.layout.libraries[1],
              (ByteRange{trailer.libraryOffsets[1], trailer.libraryOffsets[1]}));
}

TEST(ExportLayout, DamagedTrailersAreFaultsNotReadsPastTheEnd) {
    const auto trailerOf = [](std::array<uint32_t, kExportedLibraryCount> libraries,
                              uint32_t macro) {
        return EncodeTrailer({libraries, macro});
    };
    // In the 132-byte cases 100 bytes of data precede the trailer, so offset 100 is allowed and
    // leaves an empty piece, while 101 is a fault. Neighbours must not decrease: 25 after 30 fails
    // although both lie inside the data.
    const struct {
        std::string_view name;
        uint64_t fileSize;
        std::string trailer;
        ExportFault fault;
    } cases[] = {
        {"empty file", 0, "", ExportFault::TooShort},
        {"one byte short of a trailer", 31, std::string(31, '\0'), ExportFault::TooShort},
        {"offsets at the trailer's start", 132, trailerOf({100, 100, 100, 100, 100, 100, 100}, 100),
         ExportFault::None},
        {"macro offset one past the data", 132, trailerOf({10, 20, 30, 40, 50, 60, 70}, 101),
         ExportFault::OffsetPastData},
        {"library offset far past the file", 132,
         trailerOf({10, 0xFFFFFFFF, 30, 40, 50, 60, 70}, 80), ExportFault::OffsetPastData},
        {"file only a trailer, offsets pointing into it", 32, trailerOf({0, 0, 0, 0, 0, 0, 0}, 16),
         ExportFault::OffsetPastData},
        {"library before the one in front of it", 132, trailerOf({10, 20, 30, 25, 50, 60, 70}, 80),
         ExportFault::OffsetsOutOfOrder},
        {"macro before the last library", 132, trailerOf({10, 20, 30, 40, 50, 60, 70}, 69),
         ExportFault::OffsetsOutOfOrder},
        {"all zero, as a renamed program may end", 5000, std::string(32, '\0'), ExportFault::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExportLayoutResult result = ExportLayoutOf(c.fileSize, c.trailer);
        EXPECT_EQ(result.fault, c.fault);
        // Zero offsets are in order and in range, so the 5000-byte file passes with a macro from 0
        // to 4968. It takes CheckMacroData to see that such bytes are no macro.
        if (result.fault == ExportFault::None) {
            EXPECT_EQ(result.layout.macro.end, c.fileSize - kTrailerSize);
            EXPECT_LE(result.layout.macro.begin, result.layout.macro.end);
        }
    }
}

TEST(ExportLayout, OnlyDataOpeningWithTheHeaderLineIsAMacro) {
    // The line feed belongs to the header: the same words without it are refused, and so are other
    // version numbers.
    const struct {
        std::string_view data;
        ExportFault fault;
    } cases[] = {
        {"Vandrisko 5.0, Data Stream Version 1.6\nCtrl + F5\r\n", ExportFault::None},
        {"", ExportFault::NoMacroData},
        {std::string_view("\0\0\0\0MZ", 6), ExportFault::NoMacroData},
        {"Vandrisko 5.0, Data Stream Version 1.6", ExportFault::NoMacroData},
        {"Vandrisko 4.0, Data Stream Version 1.5\nCtrl + F5\r\n", ExportFault::NoMacroData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(CheckMacroData(c.data), c.fault);
    }
}

TEST(ExportedMacroData, IsTheHeaderLineAndTheRowAsTheFileWritesIt) {
    MacroRow row = KeystrokeRow("Ctrl + F5", "Greeting", {Event(kKeyDown, 72, 35, 10)}, "Notepad");
    row.record.text = "<Ctrl>h\ni\n";
    const std::string data = ExportedMacroData(row);

    ASSERT_TRUE(data.starts_with(kHeaderWithLineFeed));
    MacroCollection one;
    one.Append(row);
    const std::string file = SerializeMacroFile(one);
    EXPECT_EQ(data.substr(kHeaderWithLineFeed.size()),
              file.substr(file.find("\r\n") + 2)); // the record, byte for byte
    EXPECT_TRUE(data.substr(kHeaderWithLineFeed.size()).starts_with("Ctrl + F5\r\n0\r\n0\r\n"));

    // The player reads the unpacked piece as a macro file of this one macro.
    MacroCollection played;
    ASSERT_EQ(LoadMacroText(data, played).status, LoadStatus::Loaded);
    ASSERT_EQ(played.Size(), 1u);
    test::ExpectSameRow(played.Row(0), one.Row(0));
    // The trigger cut from the raw data must find the loaded macro, so ExportedTriggerText and the
    // loader have to read that line alike.
    EXPECT_EQ(played.FindByTrigger(ExportedTriggerText(data)), 0u);
}

TEST(ExportedMacroData, TriggerTextIsTheSecondLineAsThePlayerReadsIt) {
    // Blanks at the end of the line are dropped, those at its start stay. The line may end in
    // \r\n, in a bare line feed or with the data itself.
    const struct {
        std::string_view name;
        std::string data;
        std::string trigger;
    } cases[] = {
        {"hot key", ExportedMacroData(KeystrokeRow("Ctrl + F5", "d")), "Ctrl + F5"},
        {"window title", ExportedMacroData(KeystrokeRow("Untitled - Notepad", "d")),
         "Untitled - Notepad"},
        {"program macro", ExportedMacroData(ProgramRow("Alt + P", "d")), "Alt + P"},
        {"trailing blanks dropped", ExportedMacroData(KeystrokeRow("  typed \t", "d")), "  typed"},
        {"bare line feeds", std::string(kHeaderWithLineFeed) + "Shift + F1\n0\n", "Shift + F1"},
        {"data ends on the trigger", std::string(kHeaderWithLineFeed) + "Ctrl + Q", "Ctrl + Q"},
        {"header line only", std::string(kHeaderWithLineFeed), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportedTriggerText(c.data), c.trigger);
    }
}

} // namespace
} // namespace tessaly
