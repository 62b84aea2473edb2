#include "PrintLayout.h"

#include <algorithm>
#include <numeric>

namespace tessaly {
namespace {

// The space between a column's widest text and the next column.
constexpr int kColumnMargin = 50;

} // namespace

std::array<std::string_view, kMacroColumnCount> PrintedRowTexts(const MacroRow& row) {
    return {row.TriggerText(), row.TriggerTypeColumn(), row.description, row.typeText, row.date};
}

std::array<int, kMacroColumnCount> PrintColumnWidths(const MacroCollection& macros, int pageWidth,
                                                     const MeasureText& measure) {
    std::array<int, kMacroColumnCount> widths{};
    for (std::size_t column = 0; column < kMacroColumnCount; ++column) {
        widths[column] = measure(kMacroColumnHeaders[column]) + kColumnMargin;
    }
    for (const MacroRow& row : macros.Rows()) {
        const auto texts = PrintedRowTexts(row);
        for (std::size_t column = 0; column < kMacroColumnCount; ++column) {
            const int textWidth = measure(texts[column]);
            if (widths[column] < textWidth) {
                widths[column] = textWidth + kColumnMargin;
            }
        }
    }
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (total > pageWidth) {
        // When the other columns alone are wider than the page, Description shrinks to nothing
        // rather than to a negative width that would pull the later columns over it.
        int& description = widths[kDescriptionColumn];
        description = std::max(0, description - (total - pageWidth + kColumnMargin));
    }
    return widths;
}

std::vector<PrintedRowPlace> PlacePrintedRows(std::size_t rowCount, int firstY,
                                              const PrintPage& page) {
    std::vector<PrintedRowPlace> places;
    places.reserve(rowCount);
    PrintedRowPlace place{0, firstY};
    for (std::size_t row = 0; row < rowCount; ++row) {
        // A row is never cut at the bottom of the printable area; a row at the top of a page
        // stays there even when the page is shorter than a line, or every page would be empty.
        if (place.y != 0 && place.y + page.lineHeight > page.height) {
            ++place.page;
            place.y = 0;
        }
        places.push_back(place);
        place.y += page.lineHeight;
    }
    return places;
}

MacroTableLayout LayOutMacroTable(int titleWidth, const MacroCollection& macros,
                                  const PrintPage& page, const MeasureText& measure) {
    MacroTableLayout layout;
    // A title wider than the page keeps its beginning, where the file's drive and folder are.
    layout.titleX = std::max(0, page.width / 2 - titleWidth / 2);
    layout.headerY = 2 * page.lineHeight;
    layout.columnWidth = PrintColumnWidths(macros, page.width, measure);
    std::exclusive_scan(layout.columnWidth.begin(), layout.columnWidth.end(),
                        layout.columnLeft.begin(), 0);
    layout.rows = PlacePrintedRows(macros.Size(), layout.headerY + 2 * page.lineHeight, page);
    return layout;
}

} // namespace tessaly
