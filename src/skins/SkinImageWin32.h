// The skins' pictures: GDI+ reads them (BMP, PNG, JPEG...) and paints them scaled.
#pragma once

#include <windows.h>

#include <gdiplus.h>

#include <memory>
#include <string>

namespace tessaly {

// GDI+ for as long as the object lives; every image must be gone before it ends.
class GdiplusSession {
  public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    bool Started() const { return token_ != 0; }

  private:
    ULONG_PTR token_ = 0;
};

// The bytes of the file `path`; empty when it cannot be read.
std::string FileContent(const std::string& path);

using SkinImage = std::unique_ptr<Gdiplus::Bitmap>;

// The picture in the file `path`, held in memory (the file is not kept open); none when the file
// is missing or is no picture GDI+ reads.
SkinImage LoadSkinImage(const std::string& path);

// Paints `image` stretched over `target`, its edges kept sharp: the pixels beyond the image's
// border are its own, mirrored, not transparent ones blended in.
void PaintStretched(Gdiplus::Graphics& graphics, Gdiplus::Image& image, const RECT& target);

} // namespace tessaly
