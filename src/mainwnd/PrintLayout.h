// Where the printed macro list puts its texts: the title, the header row, the column widths and
// the page and height of every row, in the printer's device units.
#pragma once

#include "store/MacroCollection.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tessaly {

inline constexpr std::size_t kDescriptionColumn = 2;

// The width of a text in the printer's font, in device units.
using MeasureText = std::function<int(std::string_view)>;

// The printable area and the font's line height, in device units.
struct PrintPage {
    int width = 0;
    int height = 0;
    int lineHeight = 0;
};

// A row's place on paper: its page (0 the first) and the y of its top on that page.
struct PrintedRowPlace {
    int page = 0;
    int y = 0;

    friend bool operator==(const PrintedRowPlace&, const PrintedRowPlace&) = default;
};

struct MacroTableLayout {
    int titleX = 0;
    int headerY = 0;
    std::array<int, kMacroColumnCount> columnLeft{};
    std::array<int, kMacroColumnCount> columnWidth{};
    std::vector<PrintedRowPlace> rows; // one per row of the collection, in its order
};

// The five texts a row prints: the trigger in full (also for a secure macro), the trigger type,
// the description, the type and the date.
std::array<std::string_view, kMacroColumnCount> PrintedRowTexts(const MacroRow& row);

// Each column as wide as its widest text plus a margin; when the table is wider than the page,
// the Description column gives up the excess.
std::array<int, kMacroColumnCount> PrintColumnWidths(const MacroCollection& macros, int pageWidth,
                                                     const MeasureText& measure);

// The pages and heights of `rowCount` rows, the first at `firstY` on the first page. A row that
// would run past the bottom of the page starts the next page at the top.
std::vector<PrintedRowPlace> PlacePrintedRows(std::size_t rowCount, int firstY,
                                              const PrintPage& page);

// The whole table: the title (`titleWidth` wide) centred on the first line, the header two lines
// below it and the rows two lines below the header. The caller measures the title: it is a file
// name, which the rows' measure (texts in the ANSI code page) cannot take.
MacroTableLayout LayOutMacroTable(int titleWidth, const MacroCollection& macros,
                                  const PrintPage& page, const MeasureText& measure);

} // namespace tessaly
