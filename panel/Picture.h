#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolt {

// A painted panel as the platforms hand it over: rows top-down, each pixel 0x00RRGGBB (the
// layout of a 32-bit DIB section and of QImage::Format_RGB32 without its alpha byte).
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    Picture() = default;
    Picture(int width, int height);
    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

// The picture `factor` times as large, every pixel an factor x factor block of its color, so
// that the platform's pixel rules show unchanged, only larger.
Picture Scaled(const Picture& picture, int factor);

// The picture as a BMP file: the file header, a 40-byte info header, 32 bits per pixel,
// rows top-down, as Windows' own DIB sections hold them.
std::string EncodeBmp(const Picture& picture);

} // namespace zolt
