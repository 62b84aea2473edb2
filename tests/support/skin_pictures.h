// A small skin of the tests' own, and what a window shows on screen: the skin tests write
// "skins.ini" and plain pictures of known colours into a folder, open windows drawn with them,
// and read the pixels back.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tessaly::test {

// Writes a 24-bit picture of `width` by `height` whose pixel (x, y) is `pixel(x, y)`.
inline void WriteBitmapFile(const std::filesystem::path& path, int width, int height,
                            const std::function<COLORREF(int, int)>& pixel) {
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::vector<char> rows(static_cast<size_t>(stride * height), '\0');
    for (int y = 0; y < height; ++y) {
        char* row = rows.data() + static_cast<size_t>((height - 1 - y) * stride);
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = pixel(x, y);
            row[x * 3] = static_cast<char>(GetBValue(colour));
            row[x * 3 + 1] = static_cast<char>(GetGValue(colour));
            row[x * 3 + 2] = static_cast<char>(GetRValue(colour));
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
}

inline void WriteSolidBitmap(const std::filesystem::path& path, int width, int height,
                             COLORREF colour) {
    WriteBitmapFile(path, width, height, [colour](int, int) { return colour; });
}

inline bool Near(COLORREF a, COLORREF b, int tolerance = 12) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The client area of a shown window as it is on screen, its children included.
class WindowPixels {
  public:
    explicit WindowPixels(HWND window) : window_(window) {
        ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT client{};
        ::GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC windowDc = ::GetDC(window);
        const HDC memory = ::CreateCompatibleDC(windowDc);
        const HBITMAP bitmap =
            ::CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY);
        ::GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        pixels_.assign(pixels, pixels + static_cast<size_t>(width_) * height_);
        ::SelectObject(memory, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(window, windowDc);
    }

    COLORREF At(int x, int y) const {
        const std::uint32_t bgr = pixels_.at(static_cast<size_t>(y) * width_ + x);
        return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }

    // A control's rectangle in the window's client area.
    RECT Area(HWND control) const {
        RECT area{};
        ::GetWindowRect(control, &area);
        ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&area), 2);
        return area;
    }

    // How many pixels of `area` are near `colour`.
    int Count(const RECT& area, COLORREF colour, int tolerance = 12) const {
        int found = 0;
        for (int y = std::max(0L, area.top); y < std::min<LONG>(height_, area.bottom); ++y) {
            for (int x = std::max(0L, area.left); x < std::min<LONG>(width_, area.right); ++x) {
                found += Near(At(x, y), colour, tolerance) ? 1 : 0;
            }
        }
        return found;
    }

    static int Size(const RECT& area) {
        return (area.right - area.left) * (area.bottom - area.top);
    }

  private:
    HWND window_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace tessaly::test
