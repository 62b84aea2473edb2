#include "SkinEngineWin32.h"

#include "../language/TextCase.h"
#include "SkinLayout.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>

namespace tessaly {
namespace {

constexpr char kSkinsFile[] = "skins.ini";

// A skinned button carries a property: that it is one, and whether the dialog has made it its
// default button. Owner-drawn buttons have no default style of their own, so the skin answers
// for it.
constexpr UINT_PTR kSkinButtonId = 1;
constexpr char kSkinButtonProperty[] = "TessalySkinButton";
constexpr UINT_PTR kSkinButton = 1;
constexpr UINT_PTR kDefaultButton = 2;

UINT_PTR ButtonState(HWND button) {
    return reinterpret_cast<UINT_PTR>(::GetPropA(button, kSkinButtonProperty));
}

void SetButtonState(HWND button, bool isDefault) {
    ::SetPropA(button, kSkinButtonProperty,
               reinterpret_cast<HANDLE>(kSkinButton | (isDefault ? kDefaultButton : 0)));
}

bool IsSkinButton(HWND button) {
    return (ButtonState(button) & kSkinButton) != 0;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

bool IsClass(HWND window, std::string_view name) {
    return EqualsIgnoringCase(ClassOf(window), name);
}

LONG_PTR ButtonType(HWND button) {
    return ::GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
}

bool IsPushButton(HWND control) {
    const LONG_PTR type = ButtonType(control);
    return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && IsClass(control, "Button");
}

// Where `control`'s client area lies in `window`'s: a brush of the window's background drawn
// from there on matches the texture around the control.
POINT OffsetIn(HWND window, HWND control) {
    POINT origin{0, 0};
    ::MapWindowPoints(control, window, &origin, 1);
    return origin;
}

COLORREF Colour(std::uint32_t value) {
    return static_cast<COLORREF>(value & 0xFFFFFF);
}

// The window procedure of a skinned push button: the system's button does the work, the dialog
// filter paints the face; this keeps the face and the default button in step.
LRESULT CALLBACK SkinButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    switch (message) {
    case WM_GETDLGCODE:
        // As a push button answers: the dialog finds its default button and moves the default
        // along with the focus by these codes.
        return DLGC_BUTTON |
               ((ButtonState(button) & kDefaultButton) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: {
        const WPARAM type = wParam & BS_TYPEMASK;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) {
            break;
        }
        // The dialog makes the button its default or takes that away: the button stays skinned.
        SetButtonState(button, type == BS_DEFPUSHBUTTON);
        return ::DefSubclassProc(button, message, (wParam & ~WPARAM{BS_TYPEMASK}) | BS_OWNERDRAW,
                                 lParam);
    }
    case WM_LBUTTONUP:
    case WM_KEYUP: {
        const LRESULT result = ::DefSubclassProc(button, message, wParam, lParam);
        if (message == WM_LBUTTONUP || wParam == VK_SPACE) {
            ::InvalidateRect(button, nullptr, FALSE);
        }
        return result;
    }
    case BM_SETCHECK: {
        const LRESULT result = ::DefSubclassProc(button, message, wParam, lParam);
        // What the button drew over its parent's texture goes; the parent paints itself again
        // when its turn comes, not here inside the button's procedure.
        if (wParam == BST_UNCHECKED) {
            ::RedrawWindow(::GetParent(button), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        return result;
    }
    case WM_NCDESTROY:
        ::RemovePropA(button, kSkinButtonProperty);
        ::RemoveWindowSubclass(button, SkinButtonProc, kSkinButtonId);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(button, message, wParam, lParam);
}

// A memory copy of a device context's area, painted off screen and shown in one go.
class OffscreenCanvas {
  public:
    OffscreenCanvas(HDC target, int width, int height)
        : dc_(::CreateCompatibleDC(target)),
          bitmap_(::CreateCompatibleBitmap(target, width, height)) {
        if (dc_ != nullptr && bitmap_) {
            previous_ = ::SelectObject(dc_, bitmap_.get());
        }
    }
    ~OffscreenCanvas() {
        if (previous_ != nullptr) {
            ::SelectObject(dc_, previous_);
        }
        if (dc_ != nullptr) {
            ::DeleteDC(dc_);
        }
    }
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool Ready() const { return previous_ != nullptr; }
    HDC Dc() const { return dc_; }
    // Hands the painted bitmap over; the canvas then holds none.
    UniqueBitmap Take() {
        ::SelectObject(dc_, previous_);
        previous_ = nullptr;
        return std::move(bitmap_);
    }

  private:
    HDC dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
};

// Selects a GDI object into a device context for as long as it lives.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~Selection() { ::SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

SIZE TextSize(HDC dc, std::string_view text) {
    SIZE size{};
    if (text.empty()) {
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(dc, &metrics);
        size.cy = metrics.tmHeight;
        return size;
    }
    ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// A picture a button carries (the main window's command buttons), drawn with its corner's colour
// left out so the face shows around it.
void PaintPicture(HDC dc, HBITMAP picture, int x, int y) {
    Gdiplus::Bitmap image(picture, nullptr);
    if (image.GetLastStatus() != Gdiplus::Ok) {
        return;
    }
    Gdiplus::Color corner;
    image.GetPixel(0, 0, &corner);
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorKey(corner, corner);
    Gdiplus::Graphics graphics(dc);
    const auto width = static_cast<INT>(image.GetWidth());
    const auto height = static_cast<INT>(image.GetHeight());
    graphics.DrawImage(&image, Gdiplus::Rect(x, y, width, height), 0, 0, width, height,
                       Gdiplus::UnitPixel, &attributes);
}

bool IsOpaque(Gdiplus::Bitmap& image) {
    Gdiplus::BitmapData pixels{};
    Gdiplus::Rect whole(0, 0, static_cast<INT>(image.GetWidth()),
                        static_cast<INT>(image.GetHeight()));
    if (image.LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &pixels) !=
        Gdiplus::Ok) {
        return false;
    }
    bool opaque = true;
    for (UINT y = 0; y < pixels.Height && opaque; ++y) {
        const auto* row =
            static_cast<const BYTE*>(pixels.Scan0) + static_cast<ptrdiff_t>(y) * pixels.Stride;
        for (UINT x = 0; x < pixels.Width; ++x) {
            if (row[x * 4 + 3] != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    image.UnlockBits(&pixels);
    return opaque;
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof info, &info) != sizeof info) {
        return {};
    }
    return {info.bmWidth, info.bmHeight};
}

} // namespace

CSkinEngine::CSkinEngine(std::string programFolder)
    : programFolder_(std::move(programFolder)), profile_(FileContent(programFolder_ + kSkinsFile)) {
    ApplySkin(FirstSkinName(profile_));
}

// The windows outlive the skin only at the end of the program; what they hold of it goes with it.
CSkinEngine::~CSkinEngine() = default;

void CSkinEngine::ApplySkin(const std::string& name) {
    const SkinDescription description = ReadSkin(profile_, name);
    const auto image = [this](const std::string& file) {
        return file.empty() ? nullptr : LoadSkinImage(programFolder_ + file);
    };
    Skin skin;
    skin.left = image(description.leftImage);
    skin.right = image(description.rightImage);
    if (skin.left) {
        if (const std::optional<int> column =
                StripColumn(static_cast<int>(skin.left->GetWidth()))) {
            skin.strip.reset(skin.left->Clone(
                *column, 0, 1, static_cast<INT>(skin.left->GetHeight()), PixelFormat32bppPARGB));
        }
    }
    skin.disabledText = Colour(description.disabledTextColor);
    skin.text = Colour(description.textColor);
    skin.pressedText = Colour(description.selTextColor);
    skin.dash = Colour(description.dashColor);
    skin.focusPen.reset(::CreatePen(PS_DOT, 1, skin.dash));
    skin_ = std::move(skin);
    applied_ = description;
    backgrounds_.clear();
    faces_.clear();

    std::erase_if(windows_, [](const SkinnedWindow& entry) { return !::IsWindow(entry.window); });
    for (SkinnedWindow& entry : windows_) {
        BuildBackground(entry, true);
    }
    for (const SkinnedWindow& entry : windows_) {
        ::RedrawWindow(entry.window, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

std::vector<std::string> CSkinEngine::SkinNames() const {
    return ListSkins(profile_);
}

std::string CSkinEngine::PreviewPath(const std::string& name) const {
    const std::string preview = ReadSkin(profile_, name).previewImage;
    return preview.empty() ? std::string() : programFolder_ + preview;
}

CSkinEngine::SkinnedWindow* CSkinEngine::Find(HWND window) {
    const auto found = std::ranges::find(windows_, window, &SkinnedWindow::window);
    return found == windows_.end() ? nullptr : &*found;
}

CSkinEngine::SkinnedWindow& CSkinEngine::Register(HWND window) {
    if (SkinnedWindow* known = Find(window)) {
        return *known;
    }
    SkinnedWindow& entry = windows_.emplace_back();
    entry.window = window;
    BuildBackground(entry, true);
    return entry;
}

void CSkinEngine::Forget(HWND window) {
    std::erase_if(windows_,
                  [window](const SkinnedWindow& entry) { return entry.window == window; });
}

// A minimised window has no client area: it keeps the background it had.
void CSkinEngine::BuildBackground(SkinnedWindow& entry, bool force) {
    RECT client{};
    ::GetClientRect(entry.window, &client);
    const SIZE size{client.right, client.bottom};
    if (size.cx <= 0 || size.cy <= 0) {
        // Nothing to build at no size (a minimised window); a skin that comes meanwhile is built
        // at the window's next real size.
        if (force) {
            entry.size = {};
        }
        return;
    }
    if (!force && size.cx == entry.size.cx && size.cy == entry.size.cy) {
        return;
    }
    entry.size = size;
    entry.background = skin_.left ? BackgroundOfSize(entry.window, size) : nullptr;
}

// Sizes no open window has any more are let go once a handful have gathered.
std::shared_ptr<const CSkinEngine::Background> CSkinEngine::BackgroundOfSize(HWND window,
                                                                             SIZE size) {
    for (const std::shared_ptr<Background>& known : backgrounds_) {
        if (known->size.cx == size.cx && known->size.cy == size.cy) {
            return known;
        }
    }
    constexpr size_t kKeptSizes = 8;
    if (backgrounds_.size() >= kKeptSizes) {
        std::erase_if(backgrounds_, [](const auto& known) { return known.use_count() == 1; });
    }
    const HDC windowDc = ::GetDC(window);
    OffscreenCanvas canvas(windowDc, size.cx, size.cy);
    ::ReleaseDC(window, windowDc);
    if (!canvas.Ready()) {
        return nullptr;
    }
    {
        Gdiplus::Graphics graphics(canvas.Dc());
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        PaintStretched(graphics, *skin_.left, {0, 0, size.cx, size.cy});
    }
    auto background = std::make_shared<Background>();
    background->size = size;
    background->bitmap = canvas.Take();
    background->brush.reset(::CreatePatternBrush(background->bitmap.get()));
    backgrounds_.push_back(background);
    return background;
}

// The left picture at its own width, the right one at the right end and the strip stretched
// between them, kept per size: a dialog's buttons mostly share one.
const CSkinEngine::Face* CSkinEngine::FaceOfSize(SIZE size) {
    for (const Face& known : faces_) {
        if (known.size.cx == size.cx && known.size.cy == size.cy) {
            return &known;
        }
    }
    constexpr size_t kKeptFaces = 32;
    if (faces_.size() >= kKeptFaces) {
        faces_.erase(faces_.begin());
    }
    SkinImage image = std::make_unique<Gdiplus::Bitmap>(size.cx, size.cy, PixelFormat32bppPARGB);
    if (image->GetLastStatus() != Gdiplus::Ok) {
        return nullptr;
    }
    {
        const int width = size.cx;
        const int height = size.cy;
        const int leftWidth = std::min(static_cast<int>(skin_.left->GetWidth()), width);
        const int rightWidth =
            skin_.right ? std::min(static_cast<int>(skin_.right->GetWidth()), width - leftWidth)
                        : 0;
        Gdiplus::Graphics graphics(image.get());
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        // The strip goes under the whole face first: where the ends meet it, rounding of the
        // scaled pictures leaves no gap for the window behind to show through.
        if (skin_.strip) {
            PaintStretched(graphics, *skin_.strip, {0, 0, width, height});
        }
        PaintStretched(graphics, *skin_.left, {0, 0, leftWidth, height});
        if (rightWidth > 0) {
            PaintStretched(graphics, *skin_.right, {width - rightWidth, 0, width, height});
        }
    }
    UniqueBitmap opaque;
    if (IsOpaque(*image)) {
        HBITMAP bitmap = nullptr;
        image->GetHBITMAP(Gdiplus::Color(0, 0, 0), &bitmap);
        opaque.reset(bitmap);
    }
    faces_.push_back({size, std::move(image), std::move(opaque)});
    return &faces_.back();
}

HBRUSH CSkinEngine::BackgroundBrush(HWND window) {
    const SkinnedWindow* entry = Find(window);
    return entry != nullptr && entry->background ? entry->background->brush.get() : nullptr;
}

bool CSkinEngine::EraseBackground(HWND window, HDC dc) {
    const SkinnedWindow& entry = Register(window);
    const HBRUSH brush = entry.background ? entry.background->brush.get() : nullptr;
    if (brush == nullptr) {
        return false;
    }
    RECT client{};
    ::GetClientRect(window, &client);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::FillRect(dc, &client, brush);
    return true;
}

// Fields, lists and scroll bars keep the system's colours, read-only and disabled ones too;
// labels, check boxes, radio buttons and group boxes show the text colour over the window's
// texture.
bool CSkinEngine::ControlColour(HWND window, UINT message, HDC dc, HWND control, INT_PTR& result) {
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
        return false;
    case WM_CTLCOLORBTN:
        // A push button the window has added since it opened (a sheet's own buttons) asks
        // before it first paints.
        if (IsPushButton(control)) {
            ConvertPushButtons(window);
        }
        return false;
    default:
        break;
    }
    const std::string className = ClassOf(control);
    for (const char* keepsItsLook : {"Edit", "ComboBox", "ListBox", "ScrollBar", HOTKEY_CLASSA}) {
        if (EqualsIgnoringCase(className, keepsItsLook)) {
            return false;
        }
    }
    HBRUSH brush = BackgroundBrush(window);
    if (message == WM_CTLCOLORDLG) {
        result = reinterpret_cast<INT_PTR>(brush);
        return brush != nullptr;
    }
    ::SetBkMode(dc, TRANSPARENT);
    if (EqualsIgnoringCase(className, "Static") || EqualsIgnoringCase(className, "Button")) {
        ::SetTextColor(dc, skin_.text);
    }
    if (brush == nullptr) {
        brush = ::GetSysColorBrush(COLOR_BTNFACE);
    }
    // The texture continues under the control instead of a hollow brush: a label whose text
    // changes paints over its old text, and a window that clips its children shows no hole.
    const POINT offset = OffsetIn(window, control);
    ::SetBrushOrgEx(dc, -offset.x, -offset.y, nullptr);
    result = reinterpret_cast<INT_PTR>(brush);
    return true;
}

void CSkinEngine::ConvertPushButtons(HWND window) {
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!IsPushButton(child) || IsSkinButton(child)) {
            continue;
        }
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        ::SetWindowLongPtrW(child, GWL_STYLE, (style & ~LONG_PTR{BS_TYPEMASK}) | BS_OWNERDRAW);
        SetButtonState(child, isDefault);
        ::SetWindowSubclass(child, SkinButtonProc, kSkinButtonId, 0);
        ::InvalidateRect(child, nullptr, TRUE);
    }
}

void CSkinEngine::DrawButton(const DRAWITEMSTRUCT& item) {
    const bool isDefault = (ButtonState(item.hwndItem) & kDefaultButton) != 0;
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    OffscreenCanvas canvas(item.hDC, width, height);
    if (!canvas.Ready()) {
        return;
    }
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const RECT face{0, 0, width, height};
    PaintFace(canvas.Dc(), item.hwndItem, face, pressed, isDefault);

    RECT captionArea = face;
    const auto picture =
        reinterpret_cast<HBITMAP>(::SendMessageW(item.hwndItem, BM_GETIMAGE, IMAGE_BITMAP, 0));
    if (const SIZE pictureSize = BitmapSize(picture); pictureSize.cx > 0) {
        const int shift = pressed ? 1 : 0;
        constexpr int kMargin = 4;
        PaintPicture(canvas.Dc(), picture, kMargin + shift, (height - pictureSize.cy) / 2 + shift);
        captionArea.left = kMargin + pictureSize.cx;
    }
    PaintCaption(canvas.Dc(), item, captionArea, pressed);
    ::BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, canvas.Dc(), 0, 0,
             SRCCOPY);
}

// The skin's face over the window's texture; without pictures, the system's own face.
void CSkinEngine::PaintFace(HDC dc, HWND button, const RECT& face, bool pressed, bool isDefault) {
    const HWND parent = ::GetParent(button);
    HBRUSH background = BackgroundBrush(parent);
    const POINT offset = OffsetIn(parent, button);
    ::SetBrushOrgEx(dc, -offset.x, -offset.y, nullptr);
    ::FillRect(dc, &face, background != nullptr ? background : ::GetSysColorBrush(COLOR_BTNFACE));
    if (!skin_.left) {
        RECT frame = face;
        if (isDefault) {
            ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            ::InflateRect(&frame, -1, -1);
        }
        ::DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        return;
    }
    const int width = face.right - face.left;
    const int height = face.bottom - face.top;
    const Face* composed = FaceOfSize({width, height});
    if (composed == nullptr) {
        return;
    }
    if (composed->opaque) {
        const HDC source = ::CreateCompatibleDC(dc);
        const HGDIOBJ previous = ::SelectObject(source, composed->opaque.get());
        ::BitBlt(dc, face.left, face.top, width, height, source, 0, 0, SRCCOPY);
        ::SelectObject(source, previous);
        ::DeleteDC(source);
        return;
    }
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(composed->image.get(), Gdiplus::Rect(face.left, face.top, width, height));
}

// The caption centred in `area`, its marked character underlined; a pressed button shows it one
// pixel right and down in the pressed colour, a focused one inside the dotted rectangle.
void CSkinEngine::PaintCaption(HDC dc, const DRAWITEMSTRUCT& item, const RECT& area, bool pressed) {
    char raw[256] = {};
    ::GetWindowTextA(item.hwndItem, raw, sizeof raw);
    const CaptionText caption = ParseCaption(raw);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    const Selection fontChoice(dc, font != nullptr ? static_cast<HGDIOBJ>(font)
                                                   : ::GetStockObject(DEFAULT_GUI_FONT));
    const SIZE textSize = TextSize(dc, caption.shown);
    const CaptionOrigin place = PlaceCaption(area.right - area.left, area.bottom - area.top,
                                             textSize.cx, textSize.cy, pressed);
    const int x = area.left + place.x;
    const int y = area.top + place.y;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const COLORREF colour = disabled  ? skin_.disabledText
                            : pressed ? skin_.pressedText
                                      : skin_.text;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::TextOutA(dc, x, y, caption.shown.c_str(), static_cast<int>(caption.shown.size()));
    if (caption.underlined) {
        const std::string_view shown = caption.shown;
        const int before = TextSize(dc, shown.substr(0, *caption.underlined)).cx;
        const SIZE marked = TextSize(dc, shown.substr(*caption.underlined, 1));
        const UniquePen line(::CreatePen(PS_SOLID, 1, colour));
        const Selection pen(dc, line.get());
        ::MoveToEx(dc, x + before, y + marked.cy - 1, nullptr);
        ::LineTo(dc, x + before + marked.cx, y + marked.cy - 1);
    }
    if ((item.itemState & ODS_FOCUS) != 0 && skin_.focusPen) {
        const Selection pen(dc, skin_.focusPen.get());
        const Selection brush(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::Rectangle(dc, x - 2, y - 2, x + textSize.cx + 2, y + textSize.cy + 2);
    }
}

bool CSkinEngine::Filter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
    case WM_INITDIALOG:
        Register(window);
        ConvertPushButtons(window);
        return false;
    case WM_SHOWWINDOW:
        // A sheet is seen first here: its own initialisation comes before the filter can.
        if (wParam) {
            Register(window);
        }
        return false;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && LOWORD(lParam) > 0 && HIWORD(lParam) > 0) {
            SkinnedWindow& entry = Register(window);
            const SIZE before = entry.size;
            BuildBackground(entry, false);
            if (before.cx != entry.size.cx || before.cy != entry.size.cy) {
                ::RedrawWindow(window, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
        }
        return false;
    case WM_ERASEBKGND:
        if (!EraseBackground(window, reinterpret_cast<HDC>(wParam))) {
            return false;
        }
        ::SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
        result = TRUE;
        return true;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return ControlColour(window, message, reinterpret_cast<HDC>(wParam),
                             reinterpret_cast<HWND>(lParam), result);
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_BUTTON || !IsSkinButton(item.hwndItem)) {
            return false;
        }
        DrawButton(item);
        ::SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
        result = TRUE;
        return true;
    }
    case WM_DESTROY:
    case WM_NCDESTROY:
        Forget(window);
        return false;
    default:
        return false;
    }
}

} // namespace tessaly
