/*
 * Turns picture files into GDI+ bitmaps that own their pixels and paints them scaled.
 * LoadSkinImage takes the whole file through FileContent, wraps the bytes in a memory stream,
 * decodes them and clones the result, so neither file nor stream is needed afterwards. A failed
 * step ends in a null image, not an exception. Loading and painting both need a started
 * GdiplusSession.
 */
#include "SkinImageWin32.h"

#include "../system/HandlesWin32.h"

#include <objidl.h>

#include <algorithm>

namespace tessaly {

GdiplusSession::GdiplusSession() {
    const Gdiplus::GdiplusStartupInput input;
    // A failed start leaves the token 0, which the destructor reads as nothing to shut down.
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) {
        token_ = 0;
    }
}

GdiplusSession::~GdiplusSession() {
    if (token_ != 0) {
        Gdiplus::GdiplusShutdown(token_);
    }
}

std::string FileContent(const std::string& path) {
    const UniqueHandle file = FileHandle(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                       nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    // Empty files and those above 64 MB (67108864 bytes) count as unreadable; the limit also keeps
    // the size within ReadFile's DWORD.
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        size.QuadPart > 64 * 1024 * 1024) {
        return {};
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // A short read counts as a failure, or the buffer's unread tail would pass for zero bytes of
    // the file.
    if (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size()) {
        return {};
    }
    return bytes;
}

namespace {

struct StreamReleaser {
    void operator()(IStream* stream) const { stream->Release(); }
};

} // namespace

// GDI+ reads a picture lazily from its stream; the copy in premultiplied 32 bits owns its pixels
// and is the fastest to paint.
SkinImage LoadSkinImage(const std::string& path) {
    const std::string bytes = FileContent(path);
    if (bytes.empty()) {
        return nullptr;
    }
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (memory == nullptr) {
        return nullptr;
    }
    if (void* place = ::GlobalLock(memory)) {
        std::copy(bytes.begin(), bytes.end(), static_cast<char*>(place));
        ::GlobalUnlock(memory);
    }
    IStream* raw = nullptr;
    // TRUE makes the stream own the memory and free it on its last release, so it is freed by hand
    // only when no stream came about.
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &raw))) {
        ::GlobalFree(memory);
        return nullptr;
    }
    // Declared before `decoded`, so it is released after the bitmap that reads from it.
    const std::unique_ptr<IStream, StreamReleaser> stream(raw);
    Gdiplus::Bitmap decoded(stream.get());
    if (decoded.GetLastStatus() != Gdiplus::Ok || decoded.GetWidth() == 0 ||
        decoded.GetHeight() == 0) {
        return nullptr;
    }
    SkinImage copy(decoded.Clone(0, 0, static_cast<INT>(decoded.GetWidth()),
                                 static_cast<INT>(decoded.GetHeight()), PixelFormat32bppPARGB));
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok) {
        return nullptr;
    }
    return copy;
}

void PaintStretched(Gdiplus::Graphics& graphics, Gdiplus::Image& image, const RECT& target) {
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    graphics.DrawImage(&image, Gdiplus::Rect(target.left, target.top, width, height), 0, 0,
                       static_cast<INT>(image.GetWidth()), static_cast<INT>(image.GetHeight()),
                       Gdiplus::UnitPixel, &edges);
}

} // namespace tessaly
