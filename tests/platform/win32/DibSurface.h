#pragma once

// A black top-down 32-bit DIB section selected into its own memory device context: a
// surface GDI draws on without a display, also under wine. Windows builds only.

#include <zolt/platform/Types.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> maps TextOut to TextOutA or TextOutW; the canvas's own name must stay.
#undef TextOut

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace referee {

class DibSurface {
public:
    explicit DibSurface(vcl::TSize size) : size_(size) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (dc_ == nullptr || bitmap_ == nullptr || bits_ == nullptr) {
            DeleteObject(bitmap_);
            DeleteDC(dc_);
            throw std::runtime_error("cannot create a DIB section");
        }
        original_ = SelectObject(dc_, bitmap_);
        std::memset(bits_, 0, PixelCount() * sizeof(std::uint32_t));
    }
    ~DibSurface() {
        SelectObject(dc_, original_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    HDC Dc() const { return dc_; }
    // Each pixel of a 32-bit DIB is 0x00RRGGBB.
    std::uint32_t Pixel(int x, int y) const {
        GdiFlush();
        return Bits()[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.cx) +
                      static_cast<std::size_t>(x)];
    }
    std::vector<std::uint32_t> Pixels() const {
        GdiFlush();
        return {Bits(), Bits() + PixelCount()};
    }

private:
    const std::uint32_t* Bits() const { return static_cast<const std::uint32_t*>(bits_); }
    std::size_t PixelCount() const {
        return static_cast<std::size_t>(size_.cx) * static_cast<std::size_t>(size_.cy);
    }

    vcl::TSize size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    void* bits_ = nullptr;
};

} // namespace referee
