/*
 * Prints the macro list as a table on a device context. PrintMacroList gets the printer from the
 * setup dialog and wraps it in a job, then PrintMacroTable measures everything, computes the
 * layout and draws the title, the header and the rows. Drawing goes straight to the device
 * context, while documents and pages are started and ended through the job, so the two must belong
 * together. A failed step ends the printing with false, and the printer's job aborts its open
 * document when it is destroyed.
 */
#include "PrintMacroListWin32.h"

#include "../system/HandlesWin32.h"
#include "../system/WideTextWin32.h"
#include "PrintLayout.h"

#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <type_traits>

namespace tessaly {
namespace {

struct DcDeleter {
    void operator()(HDC dc) const { ::DeleteDC(dc); }
};
using UniqueDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

// The printer's document: a document left open by a failure is aborted, so the spooler does not
// keep half a job.
class PrinterJob final : public PrintJob {
  public:
    explicit PrinterJob(HDC dc) : dc_(dc) {}
    ~PrinterJob() override {
        if (open_) {
            ::AbortDoc(dc_);
        }
    }
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    bool StartDocument(const std::string& name) override {
        const std::wstring wideName = WideFromUtf8(name);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = wideName.c_str();
        // StartDoc returns a positive job number on success. A document that never started is not
        // marked open, so the destructor has nothing to abort.
        open_ = ::StartDocW(dc_, &info) > 0;
        return open_;
    }
    bool StartPage() override { return ::StartPage(dc_) > 0; }
    bool EndPage() override { return ::EndPage(dc_) > 0; }
    bool EndDocument() override {
        // Cleared before the call, so the destructor does not abort a document that has already
        // been ended, whatever EndDoc returns.
        open_ = false;
        return ::EndDoc(dc_) > 0;
    }

  private:
    HDC dc_;
    bool open_ = false;
};

SIZE TextSize(HDC dc, std::string_view text) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

SIZE WideTextSize(HDC dc, std::wstring_view text) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// HORZRES and VERTRES give the printable area in pixels, the same units in which the texts are
// measured.
PrintPage MeasurePage(HDC dc) {
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    return {::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES), metrics.tmHeight};
}

void PrintText(HDC dc, int x, int y, std::string_view text) {
    ::TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

void PrintWideText(HDC dc, int x, int y, std::wstring_view text) {
    ::TextOutW(dc, x, y, text.data(), static_cast<int>(text.size()));
}

void PrintRow(HDC dc, const MacroTableLayout& layout, int y, int lineHeight, const MacroRow& row) {
    const auto texts = PrintedRowTexts(row);
    // The texts are cut to the height of the trigger text; an empty trigger measures no height
    // on some systems, and its row would vanish.
    const int height = std::max(TextSize(dc, texts[0]).cy, static_cast<LONG>(lineHeight));
    for (std::size_t column = 0; column < kMacroColumnCount; ++column) {
        const int left = layout.columnLeft[column];
        // Each text is cut at its own column's right edge: a column at 100 with width 80 prints
        // only from 100 to 180. This matters for Description, which the layout may have made
        // narrower than its texts.
        const RECT clip{left, y, left + layout.columnWidth[column], y + height};
        const std::string_view text = texts[column];
        ::ExtTextOutA(dc, left, y, ETO_CLIPPED, &clip, text.data(), static_cast<UINT>(text.size()),
                      nullptr);
    }
}

} // namespace

bool PrintMacroTable(HDC dc, const std::string& title, const MacroCollection& macros,
                     PrintJob& job) {
    const PrintPage page = MeasurePage(dc);
    // The title is the file's name (UTF-8); the rows' texts are the macros' (ANSI).
    const std::wstring wideTitle = WideFromUtf8(title);
    // The title is measured as wide text and the rows as ANSI text, each with the function family
    // that later draws it, so the widths match the output.
    const MacroTableLayout layout =
        LayOutMacroTable(WideTextSize(dc, wideTitle).cx, macros, page,
                         [dc](std::string_view text) { return TextSize(dc, text).cx; });
    // The order is document first, then page; text can be drawn only once both have started.
    if (!job.StartDocument(title) || !job.StartPage()) {
        return false;
    }
    PrintWideText(dc, layout.titleX, 0, wideTitle);
    for (std::size_t column = 0; column < kMacroColumnCount; ++column) {
        PrintText(dc, layout.columnLeft[column], layout.headerY, kMacroColumnHeaders[column]);
    }
    int currentPage = 0;
    for (std::size_t index = 0; index < macros.Size(); ++index) {
        // The layout holds one place for each row in the collection's order, so the same index
        // serves both.
        const PrintedRowPlace place = layout.rows[index];
        // The layout moves on by at most one page per row, so a single page change is enough here.
        // The title and the header were drawn before the loop and appear on the first page only.
        if (place.page != currentPage) {
            if (!job.EndPage() || !job.StartPage()) {
                return false;
            }
            currentPage = place.page;
        }
        PrintRow(dc, layout, place.y, page.lineHeight, macros.Row(index));
    }
    // The last page is still open here. With no macros this is the first page, holding just the
    // title and the header.
    return job.EndPage() && job.EndDocument();
}

bool PrintMacroList(HWND owner, const std::string& currentFileName, const MacroCollection& macros) {
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The first flag asks for a device context of the chosen printer; the second shows the setup
    // dialog instead of the print dialog.
    dialog.Flags = PD_RETURNDC | PD_PRINTSETUP;
    static const auto printDialog =
        SystemEntryPoint<decltype(&::PrintDlgA)>("comdlg32.dll", "PrintDlgA");
    // If the dialog function cannot be found, this counts as a cancel, and the zeroed structure
    // leaves nothing to free.
    const BOOL chosen = printDialog != nullptr && printDialog(&dialog);
    // The dialog hands over the printer's settings even though only its device context is used.
    ::GlobalFree(dialog.hDevMode);
    ::GlobalFree(dialog.hDevNames);
    // Owned before the test, so the device context is deleted on the early return too.
    const UniqueDc printer(dialog.hDC);
    if (!chosen || !printer) {
        return false;
    }
    const WaitCursor waiting;
    // Declared after the device context's owner and so destroyed before it: aborting an open
    // document still needs the context.
    PrinterJob job(printer.get());
    return PrintMacroTable(printer.get(), currentFileName, macros, job);
}

} // namespace tessaly
