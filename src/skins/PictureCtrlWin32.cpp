/*
 * Puts a subclass procedure in front of a control's own, with the object's address as its data,
 * and so takes over erasing and painting. SetImage only stores the picture and invalidates; Paint
 * draws it at the next WM_PAINT. Control and object may go in either order, as each end removes
 * the subclass.
 */
#include "PictureCtrlWin32.h"

#include <commctrl.h>

namespace tessaly {

constexpr UINT_PTR kPictureSubclassId = 1;

CPictureCtrl::~CPictureCtrl() {
    if (control_ != nullptr) {
        ::RemoveWindowSubclass(control_, Proc, kPictureSubclassId);
    }
}

void CPictureCtrl::Attach(HWND control) {
    control_ = control;
    ::SetWindowSubclass(control, Proc, kPictureSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void CPictureCtrl::SetImage(SkinImage image) {
    image_ = std::move(image);
    // Before Attach the picture is just kept. No erase is asked for, since Paint fills the whole
    // client area.
    if (control_ != nullptr) {
        ::InvalidateRect(control_, nullptr, FALSE);
    }
}

// The window's own background first (the skin's texture when there is one), so a picture with
// transparent parts or none at all shows what is around the control.
void CPictureCtrl::Paint(HDC dc) const {
    RECT client{};
    ::GetClientRect(control_, &client);
    // Asks the parent as a static control would; a skinned parent also sets the brush origin in
    // `dc`, so the texture runs on unbroken under the picture.
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(control_), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(control_)));
    ::FillRect(dc, &client, brush != nullptr ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
    if (!image_) {
        return;
    }
    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    PaintStretched(graphics, *image_, client);
}

LRESULT CALLBACK CPictureCtrl::Proc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR /*id*/, DWORD_PTR object) {
    auto* picture = reinterpret_cast<CPictureCtrl*>(object);
    switch (message) {
    case WM_ERASEBKGND:
        // Claims the erasing as done: Paint lays the background itself, and a separate erase would
        // flicker.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(control, &paint);
        picture->Paint(dc);
        ::EndPaint(control, &paint);
        return 0;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(control, Proc, kPictureSubclassId);
        // With the handle cleared, the destructor and SetImage leave the dead window alone; the
        // message still goes on to the control's own procedure.
        picture->control_ = nullptr;
        break;
    default:
        break;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

} // namespace tessaly
