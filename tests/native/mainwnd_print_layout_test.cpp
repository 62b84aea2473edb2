/*
 * Checks the geometry of the printed macro table with a font of ten units a character, so that
 * each expected number can be worked out by hand. PrintColumnWidths turns the texts of a
 * collection into five widths, PlacePrintedRows spreads the rows over pages, and LayOutMacroTable
 * brings both together under a centred title. The collections are built afresh from short text
 * rows, and the text measure is passed in as a function, so no state is shared between the cases.
 */
#include "mainwnd/PrintLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// A fixed-pitch printer font: ten units a character.
int TenPerCharacter(std::string_view text) {
    // Counts bytes, so the hand-worked widths hold for single-byte text.
    return 10 * static_cast<int>(text.size());
}

// The cases fill this by position, so the order of the fields is part of each row written below. A
// row that stops after the date is an enabled macro that is not secure.
struct RowTexts {
    std::string trigger;
    int triggerKind = kTriggerHotKey;
    std::string description;
    std::string typeText;
    std::string date;
    int image = kImageEnabled;
};

MacroCollection MakeCollection(const std::vector<RowTexts>& rows) {
    MacroCollection macros;
    for (const RowTexts& texts : rows) {
        MacroRow row;
        row.record.trigger = texts.trigger;
        row.record.triggerKind = texts.triggerKind;
        // Taken from the image bit, so a case marks a secure macro in one place and record and
        // picture cannot disagree.
        row.record.secure = (texts.image & kImageSecure) != 0;
        row.description = texts.description;
        row.typeText = texts.typeText;
        row.date = texts.date;
        row.image = texts.image;
        macros.Append(std::move(row));
    }
    return macros;
}

std::string Chars(int count) {
    return std::string(static_cast<size_t>(count), 'x');
}

// The headers alone: Trigger 70, Trigger Type 120, Description 110, Type 40, Date 40, each
// plus the margin of 50.
constexpr std::array<int, kMacroColumnCount> kHeaderWidths = {120, 170, 160, 90, 90};

// A text widens its column when it is wider than the column as it stands, margin included, and the
// column then becomes the text plus 50. With triggers of 130, 170 and 190 units the column goes
// from 120 to 180, stays at 180 for 170, and ends at 240. Chars(14) measures 140, fits the
// description's 160 and adds no margin.
TEST(PrintLayout, ColumnWidthsFollowTheWidestTextsAndTheDescriptionGivesWayOnANarrowPage) {
    const struct {
        const char* name;
        std::vector<RowTexts> rows;
        // On a page too narrow for the sum, the description loses the excess and another 50. The
        // headers sum to 630, so a page of 600 leaves 160 - 30 - 50 = 80. The result stops at 0
        // and does not go negative: at 300 the other four columns alone need 550.
        int pageWidth;
        std::array<int, kMacroColumnCount> widths;
    } cases[] = {
        {"headers only", {}, 10000, kHeaderWidths},
        {"a secure macro's trigger is measured in full; a text exactly as wide as its column "
         "leaves it",
         {{"Ctrl + Alt + F12", kTriggerWindow, Chars(14), "Notepad Macro", "January 05, 2024",
           kImageSecure}},
         10000,
         {210, 170, 160, 180, 210}},
        {"a text narrower than the widened column leaves it",
         {{Chars(13), kTriggerHotKey, "", "", ""},
          {Chars(17), kTriggerHotKey, "", "", ""},
          {Chars(19), kTriggerHotKey, "", "", ""}},
         10000,
         {240, 170, 160, 90, 90}},
        {"a table as wide as the page keeps its widths", {}, 630, kHeaderWidths},
        {"the description gives up the excess and the margin", {}, 600, {120, 170, 80, 90, 90}},
        {"a long description is cut to the page",
         {{"F2", kTriggerHotKey, Chars(200), "Macro", "May 01, 2020"}},
         1000,
         {120, 170, 1000 - 120 - 170 - 90 - 170 - 50, 90, 170}},
        {"the other columns alone wider than the page leave the description no width",
         {{"F2", kTriggerHotKey, Chars(30), "Macro", "May 01, 2020"}},
         300,
         {120, 170, 0, 90, 170}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintColumnWidths(MakeCollection(c.rows), c.pageWidth, TenPerCharacter),
                  c.widths);
    }
}

// A row fits when its lower edge is at or above the end of the page: at y 90 with a line of 10 it
// ends at 100, which a page of 100 takes and a page of 95 does not. At the top of a page a row is
// placed even if it is too tall, because otherwise a page of 5 units would never take one and the
// placing could not finish.
TEST(PrintLayout, RowsContinueAtTheTopOfTheNextPageWhenTheyNoLongerFit) {
    const struct {
        const char* name;
        size_t rowCount;
        int firstY;
        // Width, height and line height, in that order.
        PrintPage page;
        std::vector<PrintedRowPlace> places;
    } cases[] = {
        {"no rows", 0, 40, {1000, 100, 10}, {}},
        {"the last row ends at the bottom of the page",
         6,
         40,
         {1000, 100, 10},
         {{0, 40}, {0, 50}, {0, 60}, {0, 70}, {0, 80}, {0, 90}}},
        {"one row more goes to the next page",
         7,
         40,
         {1000, 100, 10},
         {{0, 40}, {0, 50}, {0, 60}, {0, 70}, {0, 80}, {0, 90}, {1, 0}}},
        {"a row that would be cut at the bottom goes to the next page",
         7,
         40,
         {1000, 95, 10},
         {{0, 40}, {0, 50}, {0, 60}, {0, 70}, {0, 80}, {1, 0}, {1, 10}}},
        {"the first row below the end of the first page",
         4,
         40,
         {1000, 30, 10},
         {{1, 0}, {1, 10}, {1, 20}, {2, 0}}},
        {"a page shorter than a line still takes one row each",
         3,
         40,
         {1000, 5, 10},
         {{1, 0}, {2, 0}, {3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlacePrintedRows(c.rowCount, c.firstY, c.page), c.places);
    }
}

// Half of the free width, rounded down: (1001 - 80) / 2 gives 460. The long path measures 630 on a
// page of 500, where the same sum would give -65, so the position is held at 0.
TEST(PrintLayout, TitleIsCentredWithoutLeavingThePage) {
    const struct {
        std::string_view title;
        int pageWidth;
        int titleX;
    } cases[] = {
        {"Untitled", 1000, 460},
        {"Untitled", 1001, 460},
        {"Sample Macros.tsy", 169, 0},
        {R"(C:\Documents and Settings\Anna\My Documents\Macros\Everyday.tsy)", 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const MacroTableLayout layout = LayOutMacroTable(
            TenPerCharacter(c.title), MacroCollection{}, {c.pageWidth, 1000, 12}, TenPerCharacter);
        EXPECT_EQ(layout.titleX, c.titleX);
    }
}

TEST(PrintLayout, HeaderAndRowsFollowTheTitleAndColumnsLieSideBySide) {
    const MacroCollection macros = MakeCollection(
        {{"Ctrl + Alt + F12", kTriggerHotKey, "Opens the mail program", "Macro", "May 01"},
         {"F3", kTriggerAlpha, "Second", "Notepad Macro", "May 02"}});
    const MacroTableLayout layout =
        LayOutMacroTable(TenPerCharacter("Untitled"), macros, {10000, 1000, 12}, TenPerCharacter);
    // The header starts two lines of 12 below the top and the first row two lines below the
    // header; after that rows are one line apart.
    EXPECT_EQ(layout.headerY, 24);
    EXPECT_EQ(layout.columnWidth, (std::array{210, 170, 270, 180, 90}));
    // Running sums of the widths before each column: 210, then 210 + 170 = 380, then + 270 = 650,
    // then + 180 = 830.
    EXPECT_EQ(layout.columnLeft, (std::array{0, 210, 380, 650, 830}));
    EXPECT_EQ(layout.rows, (std::vector<PrintedRowPlace>{{0, 48}, {0, 60}}));
}

} // namespace
} // namespace tessaly
