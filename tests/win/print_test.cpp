/*
 * Prints macro tables into an enhanced metafile and checks where each text lands, how it is
 * clipped and where the pages break. RecordingJob writes its calls into the same metafile as the
 * texts, so a single ordered stream of records holds both. PrintTable closes the metafile and runs
 * CollectRecord over it, which sorts the texts into pages for the tests to examine. Expected
 * positions are computed from the measured line height, text widths and page size, so they follow
 * the device. Closing uses up the printing context, so a test can call PrintTable once.
 */
#include "mainwnd/PrintLayout.h"
#include "mainwnd/PrintMacroListWin32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly {
namespace {

// The metafile stands in for the printer; the job marks its calls in it as comments, so the
// texts read back fall between the marks of their pages.
constexpr std::string_view kMarkPrefix = "print test: ";

// One text record: the reference point it was drawn at and its clip rectangle. The rectangle
// limits the text only when clipped is set.
struct PrintedText {
    std::string text;
    int x = 0;
    int y = 0;
    bool clipped = false;
    RECT clip{};
};

struct PrintedPage {
    std::vector<PrintedText> texts;
};

struct Printout {
    std::vector<std::string> calls; // the job's calls, in order
    std::vector<PrintedPage> pages;
    // Texts drawn before the first StartPage or after an EndPage; PrintTable expects none.
    std::vector<PrintedText> outsidePages;
};

class RecordingJob final : public PrintJob {
  public:
    explicit RecordingJob(HDC dc) : dc_(dc) {}
    std::string documentName;

    bool StartDocument(const std::string& name) override {
        documentName = name;
        return Mark("StartDocument");
    }
    bool StartPage() override { return Mark("StartPage"); }
    bool EndPage() override { return Mark("EndPage"); }
    bool EndDocument() override { return Mark("EndDocument"); }

  private:
    // The result of GdiComment becomes the result of the job call, so a mark that could not be
    // recorded looks to the printing code like a failed call. The length is passed explicitly and
    // no terminator is stored: "print test: StartPage" takes 12 + 9 = 21 bytes.
    bool Mark(std::string_view call) {
        const std::string comment = std::string(kMarkPrefix) + std::string(call);
        return ::GdiComment(dc_, static_cast<UINT>(comment.size()),
                            reinterpret_cast<const BYTE*>(comment.data()));
    }
    HDC dc_;
};

PrintedText ReadText(const ENHMETARECORD* record) {
    // Text offsets in a record count bytes from the start of the record, not from the EMRTEXT
    // inside it, hence the byte pointer.
    const auto* base = reinterpret_cast<const BYTE*>(record);
    // EMREXTTEXTOUTA and EMREXTTEXTOUTW share their layout; only the characters differ.
    const EMRTEXT& emrText = reinterpret_cast<const EMREXTTEXTOUTA*>(record)->emrtext;
    PrintedText printed;
    printed.x = emrText.ptlReference.x;
    printed.y = emrText.ptlReference.y;
    printed.clipped = (emrText.fOptions & ETO_CLIPPED) != 0;
    printed.clip = {emrText.rcl.left, emrText.rcl.top, emrText.rcl.right, emrText.rcl.bottom};
    if (record->iType == EMR_EXTTEXTOUTA) {
        // The characters need not end in a null, so the length comes from nChars.
        printed.text.assign(reinterpret_cast<const char*>(base + emrText.offString),
                            emrText.nChars);
        return printed;
    }
    const auto* wide = reinterpret_cast<const WCHAR*>(base + emrText.offString);
    for (DWORD i = 0; i < emrText.nChars; ++i) {
        // Keeps the low byte of each UTF-16 unit, which is enough for the ASCII texts these tests
        // print; other characters would be altered.
        printed.text.push_back(static_cast<char>(wide[i]));
    }
    return printed;
}

// Called once for each record, with the Printout passed to EnumEnhMetaFile in data. It returns 1
// throughout because 0 would end the enumeration early.
int CALLBACK CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    Printout& printout = *reinterpret_cast<Printout*>(data);
    if (record->iType == EMR_GDICOMMENT) {
        const auto* comment = reinterpret_cast<const EMRGDICOMMENT*>(record);
        const std::string_view text(reinterpret_cast<const char*>(comment->Data), comment->cbData);
        // Comments without the prefix are not the job's and are skipped.
        if (text.starts_with(kMarkPrefix)) {
            const std::string call(text.substr(kMarkPrefix.size()));
            printout.calls.push_back(call);
            if (call == "StartPage") {
                printout.pages.emplace_back();
            }
        }
        return 1;
    }
    if (record->iType == EMR_EXTTEXTOUTA || record->iType == EMR_EXTTEXTOUTW) {
        // A text belongs to a page only while StartPage is the latest call. Testing for a
        // non-empty pages list would wrongly credit a text drawn after EndPage to the page just
        // ended.
        const bool inPage = !printout.calls.empty() && printout.calls.back() == "StartPage";
        (inPage ? printout.pages.back().texts : printout.outsidePages).push_back(ReadText(record));
    }
    return 1;
}

// Prints on a metafile device context and reads back what was printed.
class Print : public ::testing::Test {
  protected:
    void SetUp() override {
        dc_ = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        // A second context of the same kind, because dc_ can no longer measure once PrintTable has
        // closed it, while the tests compute their expected widths after that.
        measuring_ = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(dc_, nullptr);
        ASSERT_NE(measuring_, nullptr);
        // Wine's metafile device contexts measure no text until a font is selected; a printer's
        // comes with its default font.
        ::SelectObject(dc_, ::GetStockObject(SYSTEM_FONT));
        ::SelectObject(measuring_, ::GetStockObject(SYSTEM_FONT));
        TEXTMETRICA metrics{};
        ASSERT_TRUE(::GetTextMetricsA(dc_, &metrics));
        lineHeight_ = metrics.tmHeight;
        pageWidth_ = ::GetDeviceCaps(dc_, HORZRES);
        pageHeight_ = ::GetDeviceCaps(dc_, VERTRES);
        ASSERT_GT(lineHeight_, 0);
        // The first row starts four lines down, below the title, a blank line, the header and
        // another blank line, so a shorter page would have no room for it.
        ASSERT_GT(pageHeight_, 4 * lineHeight_);
    }
    void TearDown() override {
        // After PrintTable dc_ is null and only the measuring context is left. Closing a context
        // yields a metafile handle, which has to be deleted in turn.
        for (const HDC dc : {dc_, measuring_}) {
            if (dc) {
                ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc));
            }
        }
    }

    // Widths in the printing device context's font, also once it is closed.
    int Width(std::string_view text) const {
        SIZE size{};
        ::GetTextExtentPoint32A(measuring_, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    Printout PrintTable(const std::string& title, const MacroCollection& macros) {
        RecordingJob job(dc_);
        EXPECT_TRUE(PrintMacroTable(dc_, title, macros, job));
        EXPECT_EQ(job.documentName, title);
        const HENHMETAFILE metafile = ::CloseEnhMetaFile(dc_);
        // The handle is invalid once closed; clearing it keeps TearDown from closing it a second
        // time.
        dc_ = nullptr;
        Printout printout;
        ::EnumEnhMetaFile(nullptr, metafile, CollectRecord, &printout, nullptr);
        ::DeleteEnhMetaFile(metafile);
        EXPECT_TRUE(printout.outsidePages.empty());
        return printout;
    }

    static MacroRow Row(std::string trigger, std::string description) {
        MacroRow row;
        row.record.trigger = std::move(trigger);
        row.description = std::move(description);
        row.typeText = "Macro";
        row.date = "March 14, 2024";
        return row;
    }

    HDC dc_ = nullptr;
    HDC measuring_ = nullptr;
    int lineHeight_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
};

// The document, then every page started and ended in turn.
void ExpectWellFormedJob(const Printout& printout) {
    // The shortest job is one page: StartDocument, StartPage, EndPage, EndDocument.
    ASSERT_GE(printout.calls.size(), 4u);
    EXPECT_EQ(printout.calls.front(), "StartDocument");
    EXPECT_EQ(printout.calls.back(), "EndDocument");
    for (size_t i = 1; i + 1 < printout.calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printout.calls[i], i % 2 == 1 ? "StartPage" : "EndPage");
    }
}

class PrintTitle : public Print, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrintTitle, AnEmptyListPrintsTheTitleAndTheHeaderOnly) {
    const std::string title = GetParam();
    const Printout printout = PrintTable(title, MacroCollection{});
    ExpectWellFormedJob(printout);
    ASSERT_EQ(printout.pages.size(), 1u);
    const std::vector<PrintedText>& texts = printout.pages[0].texts;
    ASSERT_EQ(texts.size(), 1 + kMacroColumnCount);

    EXPECT_EQ(texts[0].text, title);
    EXPECT_EQ(texts[0].y, 0);
    // Equal margins mean 2 * x + width equals the page width. Halving may round: on a page 1000
    // wide, a title of 301 starts at 349 and gives 999, so a small difference is allowed.
    EXPECT_LE(std::abs(2 * texts[0].x + Width(title) - pageWidth_), 2) << "centred";

    int left = 0;
    for (size_t column = 0; column < kMacroColumnCount; ++column) {
        const PrintedText& header = texts[1 + column];
        EXPECT_EQ(header.text, kMacroColumnHeaders[column]);
        EXPECT_EQ(header.y, 2 * lineHeight_);
        EXPECT_EQ(header.x, left);
        EXPECT_FALSE(header.clipped);
        // With no rows, a column is as wide as its header plus a gap of 50: a first header 40 wide
        // puts the second at 90.
        left += Width(header.text) + 50;
    }
}

INSTANTIATE_TEST_SUITE_P(PrintTitles, PrintTitle,
                         ::testing::Values("Untitled",
                                           R"(C:\Users\Anna\Documents\Everyday Macros.tsy)"));

TEST_F(Print, ALongListContinuesAtTheTopOfTheNextPageWithoutTheHeader) {
    MacroCollection macros;
    // Two full pages of lines and five more, enough for a third page. With a page height of 1000
    // and lines of 16 this gives 125 + 5 = 130 rows: 58 fit below the first page's header, 62 on
    // the second page, and 10 remain.
    const int rowCount = 2 * pageHeight_ / lineHeight_ + 5;
    for (int i = 0; i < rowCount; ++i) {
        macros.Append(Row("F" + std::to_string(i % 12 + 1), "Row " + std::to_string(i)));
    }
    const Printout printout = PrintTable("Untitled", macros);
    ExpectWellFormedJob(printout);
    ASSERT_GE(printout.pages.size(), 3u);

    int nextRow = 0;
    for (size_t page = 0; page < printout.pages.size(); ++page) {
        SCOPED_TRACE(page);
        std::vector<PrintedText> texts = printout.pages[page].texts;
        if (page == 0) {
            ASSERT_GT(texts.size(), 1 + kMacroColumnCount);
            EXPECT_EQ(texts[1].text, "Trigger");
            // Drops the title and header so that the row loop below can treat the first page like
            // the others.
            texts.erase(texts.begin(), texts.begin() + 1 + kMacroColumnCount);
            EXPECT_EQ(texts[0].y, 4 * lineHeight_);
        } else {
            EXPECT_EQ(texts[0].y, 0);
        }
        ASSERT_EQ(texts.size() % kMacroColumnCount, 0u);
        // nextRow runs on from page to page, so a row lost or repeated at a page break shows up as
        // a wrong description.
        for (size_t i = 0; i < texts.size(); i += kMacroColumnCount, ++nextRow) {
            const PrintedText& description = texts[i + kDescriptionColumn];
            EXPECT_EQ(description.text, "Row " + std::to_string(nextRow));
            EXPECT_LE(description.y + lineHeight_, pageHeight_) << "row cut at the bottom";
            if (i > 0) {
                EXPECT_EQ(description.y, texts[i - kMacroColumnCount].y + lineHeight_);
            }
        }
    }
    EXPECT_EQ(nextRow, rowCount);
    // Every page but the last is filled down to its last whole line.
    EXPECT_GT(printout.pages[1].texts.back().y + 2 * lineHeight_, pageHeight_);
}

TEST_F(Print, AWideTableShrinksTheDescriptionAndClipsTheTextsToTheirColumns) {
    MacroCollection macros;
    const std::string longDescription(400, 'W');
    macros.Append(Row("Ctrl + Alt + F12", longDescription));
    // An empty trigger must still produce a text record, or the count below and the column offsets
    // would not hold.
    macros.Append(Row("", "No trigger"));
    ASSERT_GT(Width(longDescription), pageWidth_);
    const Printout printout = PrintTable("Untitled", macros);
    ASSERT_EQ(printout.pages.size(), 1u);
    const std::vector<PrintedText>& texts = printout.pages[0].texts;
    ASSERT_EQ(texts.size(), 1 + 3 * kMacroColumnCount);

    for (size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // Skips the title and the header line, so row 0 begins at index 1 + kMacroColumnCount.
        const PrintedText* cells = &texts[1 + (row + 1) * kMacroColumnCount];
        int left = 0;
        for (size_t column = 0; column < kMacroColumnCount; ++column) {
            SCOPED_TRACE(column);
            const PrintedText& cell = cells[column];
            EXPECT_TRUE(cell.clipped);
            EXPECT_EQ(cell.x, left);
            EXPECT_EQ(cell.clip.left, left);
            EXPECT_EQ(cell.clip.top, cell.y);
            EXPECT_EQ(cell.clip.bottom - cell.clip.top, lineHeight_);
            // The next column has to begin exactly where this one's clip ends, so gaps and
            // overlaps both fail.
            left = cell.clip.right;
        }
        // The table gives up what it is wider than the page, and the margin besides.
        EXPECT_EQ(left, pageWidth_ - 50);
    }
    const PrintedText& description = texts[1 + kMacroColumnCount + kDescriptionColumn];
    EXPECT_EQ(description.text, longDescription);
    // The column must be narrower than its text but, by the next check, not squeezed away
    // altogether.
    EXPECT_LT(description.clip.right - description.clip.left, Width(longDescription));
    EXPECT_GT(description.clip.right, description.clip.left);
}

} // namespace
} // namespace tessaly
