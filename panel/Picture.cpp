/*
 * Makes pictures larger by whole factors and writes them as BMP bytes in memory. Both functions
 * walk Pixels as one gapless run of rows from the top, and neither changes the picture it is
 * given.
 */
#include <zolt/panel/Picture.h>

#include <algorithm>
#include <cassert>

namespace zolt {

namespace {

// BMP keeps its numbers little-endian, whatever the machine.
void Append(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;

} // namespace

// Widened before multiplying, so the product is not limited to int. Pixels start as 0, which is
// black.
Picture::Picture(int width, int height)
    : Width(width), Height(height),
      Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

Picture Scaled(const Picture& picture, int factor) {
    assert(factor >= 1);
    if (factor == 1) {
        return picture;
    }
    Picture scaled(picture.Width * factor, picture.Height * factor);
    auto to = scaled.Pixels.begin();
    for (int y = 0; y < picture.Height; ++y) {
        const auto rowStart = to;
        for (int x = 0; x < picture.Width; ++x) {
            to = std::fill_n(to, factor, picture.At(x, y));
        }
        // The row just filled is repeated factor - 1 times: a 2 x 1 picture a b at factor 3 fills
        // a a a b b b, then copies it twice, 18 pixels in all.
        for (int copy = 1; copy < factor; ++copy) {
            to = std::copy(rowStart, rowStart + scaled.Width, to);
        }
    }
    return scaled;
}

std::string EncodeBmp(const Picture& picture) {
    // Four bytes per pixel keep each row a multiple of four, so BMP's row padding is not needed.
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(picture.Pixels.size() * 4);
    std::string bytes;
    bytes.reserve(kFileHeaderBytes + kInfoHeaderBytes + imageBytes);
    bytes += "BM";
    Append(bytes, kFileHeaderBytes + kInfoHeaderBytes + imageBytes, 4);
    Append(bytes, 0, 4); // reserved
    Append(bytes, kFileHeaderBytes + kInfoHeaderBytes, 4);
    Append(bytes, kInfoHeaderBytes, 4);
    Append(bytes, static_cast<std::uint32_t>(picture.Width), 4);
    // A negative height: the rows run top-down.
    Append(bytes, static_cast<std::uint32_t>(-picture.Height), 4);
    Append(bytes, 1, 2);  // planes
    Append(bytes, 32, 2); // bits per pixel
    Append(bytes, 0, 4);  // BI_RGB: no compression
    Append(bytes, imageBytes, 4);
    Append(bytes, 0, 4); // pixels per metre, x and y: not given
    Append(bytes, 0, 4);
    Append(bytes, 0, 4); // colors used and important: all
    Append(bytes, 0, 4);
    assert(bytes.size() == kFileHeaderBytes + kInfoHeaderBytes);
    for (const std::uint32_t pixel : picture.Pixels) {
        // The top byte goes out as 0; 0x00RRGGBB lands in the file as B, G, R, 0.
        Append(bytes, pixel & 0xFFFFFF, 4);
    }
    return bytes;
}

} // namespace zolt
