// A static control that shows a picture scaled into itself, over its window's background.
#pragma once

#include "SkinImageWin32.h"

#include <windows.h>

namespace tessaly {

class CPictureCtrl {
  public:
    CPictureCtrl() = default;
    ~CPictureCtrl();
    CPictureCtrl(const CPictureCtrl&) = delete;
    CPictureCtrl& operator=(const CPictureCtrl&) = delete;

    // Takes over the painting of `control` until it is destroyed.
    void Attach(HWND control);
    // Shows `image` (none for an empty control) in place of the picture before.
    void SetImage(SkinImage image);
    bool HasImage() const { return image_ != nullptr; }

  private:
    static LRESULT CALLBACK Proc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR id, DWORD_PTR object);
    void Paint(HDC dc) const;

    HWND control_ = nullptr;
    SkinImage image_;
};

} // namespace tessaly
