/*
 * Shows a macro's menu and paints its title item. Show loads the menu resource, makes the title
 * owner-drawn, appends the entries and hands itself to the owner as painter. Measure and Draw then
 * serve the title item, and both read title_, so it must be set before tracking starts. They use
 * the same font, so the measured size fits the drawn text.
 */
#include "MacroMenuWin32.h"

#include "../resources/resource.h"

namespace tessaly {
namespace {

constexpr COLORREF kTitleBackground = RGB(0, 0, 255);
constexpr COLORREF kTitleText = RGB(255, 255, 255);
// The inner bevel along the banner's top and left edge.
constexpr COLORREF kFrameColour = RGB(128, 128, 255);
// Heavier than the heaviest standard weight: the font mapper gives the boldest face it has.
constexpr int kTitleWeight = 2000;

// Keeps a device context's font, colours and pen as they were.
class SavedDrawingState {
  public:
    explicit SavedDrawingState(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}
    SavedDrawingState(const SavedDrawingState&) = delete;
    SavedDrawingState& operator=(const SavedDrawingState&) = delete;
    // Restoring deselects the font and pen chosen since SaveDC; a GDI object should not stay
    // selected in a context that outlives its use.
    ~SavedDrawingState() { ::RestoreDC(dc_, saved_); }

  private:
    HDC dc_;
    int saved_;
};

void Line(HDC dc, int fromX, int fromY, int toX, int toY) {
    ::MoveToEx(dc, fromX, fromY, nullptr);
    ::LineTo(dc, toX, toY);
}

} // namespace

CMacroMenuPopup::CMacroMenuPopup()
    : titleFont_(::CreateFontA(24, 0, 0, 0, kTitleWeight, TRUE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_ROMAN, "Times New Roman")),
      framePen_(::CreatePen(PS_SOLID, 1, kFrameColour)) {}

std::optional<size_t> CMacroMenuPopup::Show(CPopupMenuOwner& owner, const CMacroMenu& menu) {
    const UniqueMenu resource(
        ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENU_MACRO)));
    // The submenu belongs to the loaded menu and is destroyed with it, so resource must stay alive
    // until tracking ends.
    const HMENU popup = resource ? ::GetSubMenu(resource.get(), 0) : nullptr;
    if (popup == nullptr) {
        return std::nullopt;
    }
    SetTitle(menu.title);
    ::ModifyMenuA(popup, ID_MENU_TITLE, MF_BYCOMMAND | MF_OWNERDRAW | MF_GRAYED, ID_MENU_TITLE,
                  nullptr);
    // Command ids start at 1 because 0 means that nothing was chosen. With three entries the ids
    // are 1 to 3, and choosing id 2 returns index 1.
    for (size_t i = 0; i < menu.entries.size(); ++i) {
        ::AppendMenuA(popup, MF_STRING, i + 1, menu.entries[i].caption.c_str());
    }
    const POINT centre{::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2};
    const UINT chosen =
        owner.Track(popup, centre, TPM_CENTERALIGN | TPM_VCENTERALIGN | TPM_LEFTBUTTON, this);
    if (chosen == 0 || chosen > menu.entries.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(chosen - 1);
}

SIZE CMacroMenuPopup::TitleExtent(HDC dc) const {
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, title_.c_str(), static_cast<int>(title_.size()), &extent);
    return extent;
}

bool CMacroMenuPopup::Measure(MEASUREITEMSTRUCT& item) const {
    if (item.CtlType != ODT_MENU || item.itemID != ID_MENU_TITLE) {
        return false;
    }
    // The text is measured in a screen context, as the measure request brings none of its own. The
    // inner block ends before ReleaseDC so that the context's state is restored first.
    const HDC dc = ::GetDC(nullptr);
    SIZE extent{};
    {
        const SavedDrawingState saved(dc);
        ::SelectObject(dc, titleFont_.get());
        extent = TitleExtent(dc);
    }
    ::ReleaseDC(nullptr, dc);
    // Ten extra pixels each way leave room for the bevel: a text of 100 by 24 asks for an item of
    // 110 by 34.
    item.itemWidth = static_cast<UINT>(extent.cx + 10);
    item.itemHeight = static_cast<UINT>(extent.cy + 10);
    return true;
}

bool CMacroMenuPopup::Draw(const DRAWITEMSTRUCT& item) const {
    if (item.CtlType != ODT_MENU || item.itemID != ID_MENU_TITLE) {
        return false;
    }
    const HDC dc = item.hDC;
    const RECT& box = item.rcItem;
    const SavedDrawingState saved(dc);
    ::SelectObject(dc, titleFont_.get());
    ::SetTextColor(dc, kTitleText);
    ::SetBkColor(dc, kTitleBackground);
    const SIZE extent = TitleExtent(dc);
    // Centres the text across the box: in a box from 0 to 120, a text 100 wide starts at 60 - 50 =
    // 10. Downwards it starts a quarter of its height below the top, so 6 pixels for a height of
    // 24. ETO_OPAQUE then fills the whole box with the background colour, not just the part behind
    // the letters.
    const int x = box.left + (box.right - box.left) / 2 - extent.cx / 2;
    const int y = box.top + extent.cy / 4;
    ::ExtTextOutA(dc, x, y, ETO_OPAQUE, &box, title_.c_str(), static_cast<UINT>(title_.size()),
                  nullptr);
    ::FrameRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SelectObject(dc, framePen_.get());
    Line(dc, box.left + 1, box.top + 1, box.left + 1, box.bottom - 2);
    Line(dc, box.left + 1, box.top + 1, box.right - 1, box.top + 1);
    ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    // This line ends at the lower right corner and leaves the pen position there, so the LineTo
    // after it continues along the bottom edge.
    Line(dc, box.right - 1, box.top + 1, box.right - 1, box.bottom - 1);
    ::LineTo(dc, box.left + 1, box.bottom - 1);
    return true;
}

} // namespace tessaly
