// The skin: the window background texture, the push buttons' face and the text colours of every
// dialog, page and sheet of the program, read from "skins.ini" in the program's folder. It draws
// through the dialog filter, so the windows need no code of their own; system dialogs (message
// boxes, file and colour dialogs) never pass through it and keep the system's look.
#pragma once

#include "../system/HandlesWin32.h"
#include "../ui/DialogWin32.h"
#include "SkinImageWin32.h"
#include "SkinProfile.h"

#include <memory>
#include <string>
#include <vector>

namespace tessaly {

class CSkinEngine final : public DialogFilter {
  public:
    // Reads "skins.ini" of `programFolder` (which ends in a separator) and applies its "Skin0".
    explicit CSkinEngine(std::string programFolder);
    ~CSkinEngine() override;
    CSkinEngine(const CSkinEngine&) = delete;
    CSkinEngine& operator=(const CSkinEngine&) = delete;

    // Loads the skin `name` ("red" for an empty name) and repaints every open skinned window.
    void ApplySkin(const std::string& name);

    // Whether the skin `name` is the one applied, so applying it again would change nothing.
    bool Shows(const std::string& name) const { return ReadSkin(profile_, name) == applied_; }

    // The skins "skins.ini" offers, in the file's order.
    std::vector<std::string> SkinNames() const;
    // The full name of the skin's preview picture; empty when it has none.
    std::string PreviewPath(const std::string& name) const;
    // The windows drawn with the skin that are open.
    size_t SkinnedWindowCount() const { return windows_.size(); }

    bool Filter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    struct BrushDeleter {
        void operator()(HBRUSH brush) const { ::DeleteObject(brush); }
    };
    using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDeleter>;

    struct Skin {
        SkinImage left;
        SkinImage right;
        SkinImage strip;
        COLORREF disabledText = 0;
        COLORREF text = 0;
        COLORREF pressedText = 0;
        COLORREF dash = 0;
        UniquePen focusPen;
    };
    // The left picture stretched over a client area of one size, shared by the windows of that
    // size: dialogs opened again and again are not scaled again.
    struct Background {
        SIZE size{};
        UniqueBitmap bitmap;
        UniqueBrush brush;
    };
    // A window drawn with the skin.
    struct SkinnedWindow {
        HWND window = nullptr;
        SIZE size{};
        std::shared_ptr<const Background> background;
    };
    // A button's face of one size: the pictures composed once, painted in one go; a face
    // without transparent pixels is copied as a plain bitmap, the quickest way.
    struct Face {
        SIZE size{};
        SkinImage image;
        UniqueBitmap opaque;
    };

    SkinnedWindow* Find(HWND window);
    SkinnedWindow& Register(HWND window);
    void Forget(HWND window);
    void BuildBackground(SkinnedWindow& entry, bool force);
    std::shared_ptr<const Background> BackgroundOfSize(HWND window, SIZE size);
    const Face* FaceOfSize(SIZE size);
    HBRUSH BackgroundBrush(HWND window);
    bool EraseBackground(HWND window, HDC dc);
    bool ControlColour(HWND window, UINT message, HDC dc, HWND control, INT_PTR& result);
    void ConvertPushButtons(HWND window);
    void DrawButton(const DRAWITEMSTRUCT& item);
    void PaintFace(HDC dc, HWND button, const RECT& face, bool pressed, bool isDefault);
    void PaintCaption(HDC dc, const DRAWITEMSTRUCT& item, const RECT& area, bool pressed);

    GdiplusSession gdiplus_;
    std::string programFolder_;
    ProfileText profile_;
    SkinDescription applied_;
    Skin skin_;
    std::vector<SkinnedWindow> windows_;
    // Of the current skin.
    std::vector<std::shared_ptr<Background>> backgrounds_;
    std::vector<Face> faces_;
};

} // namespace tessaly
