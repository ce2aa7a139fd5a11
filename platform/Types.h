#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "layout files and recorded ops assume a little-endian machine");

namespace vcl {

// A colour as red, green and blue in 0..255. The platform packs it as 0x00BBGGRR.
struct TColor {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend constexpr bool operator==(TColor, TColor) = default;
    // "#rrggbb", as the recorded-op files show it.
    std::string Hex() const;
};

constexpr TColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor{r, g, b};
}

inline constexpr TColor clBlack = Rgb(0, 0, 0);
inline constexpr TColor clWhite = Rgb(255, 255, 255);
inline constexpr TColor clRed = Rgb(255, 0, 0);
inline constexpr TColor clGreen = Rgb(0, 128, 0);
inline constexpr TColor clLime = Rgb(0, 255, 0);
inline constexpr TColor clBlue = Rgb(0, 0, 255);
inline constexpr TColor clYellow = Rgb(255, 255, 0);
inline constexpr TColor clGray = Rgb(128, 128, 128);
inline constexpr TColor clSilver = Rgb(192, 192, 192);
inline constexpr TColor clOlive = Rgb(128, 128, 0);
inline constexpr TColor clMaroon = Rgb(128, 0, 0);
inline constexpr TColor clTeal = Rgb(0, 128, 128);
inline constexpr TColor clNavy = Rgb(0, 0, 128);
inline constexpr TColor clPurple = Rgb(128, 0, 128);
inline constexpr TColor clFuchsia = Rgb(255, 0, 255);
inline constexpr TColor clAqua = Rgb(0, 255, 255);
inline constexpr TColor clBtnFace = Rgb(240, 240, 240);
// Text in windows and on buttons, as the platform's default scheme has it.
inline constexpr TColor clWindowText = Rgb(0, 0, 0);

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend constexpr bool operator==(TPoint, TPoint) = default;
};

struct TSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend constexpr bool operator==(TSize, TSize) = default;
};

// Right and Bottom are exclusive, as everywhere on the platform.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend constexpr bool operator==(TRect, TRect) = default;
};

// Host code may write any 32-bit value into a field, so coordinate arithmetic is done in
// 64 bits and wrapped back to 32 bits the way the platform's integer arithmetic wraps.
constexpr std::int32_t Wrap32(std::int64_t v) {
    return static_cast<std::int32_t>(v);
}

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view utf8);

} // namespace vcl
