#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#pragma GCC visibility push(default)

static_assert(std::endian::native == std::endian::little,
              "layout files and recorded ops assume a little-endian machine");

namespace vcl {

/// A color as red, green and blue in 0..255. The platform packs it as 0x00BBGGRR.
struct TColor {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend constexpr bool operator==(TColor, TColor) = default;
    /// "#rrggbb", as the recorded-op files show it.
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
/// Text in windows and on buttons, as the platform's default scheme has it.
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

/// Right and Bottom are exclusive, as everywhere on the platform.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend constexpr bool operator==(TRect, TRect) = default;
};

/// A 64-bit result wrapped back to 32 bits the way the platform's integer arithmetic wraps
/// (two's complement: the low 32 bits).
constexpr std::int32_t Wrap32(std::int64_t v) {
    return static_cast<std::int32_t>(v);
}

/// The largest integer not above num / den (den > 0), also for negative num: the pixel or block
/// a coordinate falls in.
constexpr std::int64_t FloorDiv(std::int64_t num, std::int64_t den) {
    const std::int64_t quotient = num / den;
    return (num % den != 0 && num < 0) ? quotient - 1 : quotient;
}

/// The platform's 32-bit Integer as its arithmetic computes: +, - and * wrap round in two's
/// complement after every operation and / truncates toward zero (div). Host code may write
/// any 32-bit value into a field, so every formula on fields computes in it, from the field
/// to the value it draws at: a sum, a difference and a halving then give the same result
/// whatever the values, never a wider one. Any integer type that fits converts to it
/// implicitly, so literals and fields enter formulas as they are; wider types do not, and
/// Wrap states that a wider result is wrapped.
class Integer {
public:
    constexpr Integer() = default;
    template <class T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)&&(std::numeric_limits<T>::digits <=
                                                                  31) constexpr Integer(T value)
        : value_(static_cast<std::int32_t>(value)) {}

    static constexpr Integer Wrap(std::int64_t value) { return Integer(Wrap32(value)); }

    constexpr std::int32_t Value() const { return value_; }

    friend constexpr Integer operator+(Integer a, Integer b) {
        return Wrap(std::int64_t{a.value_} + b.value_);
    }
    friend constexpr Integer operator-(Integer a, Integer b) {
        return Wrap(std::int64_t{a.value_} - b.value_);
    }
    friend constexpr Integer operator*(Integer a, Integer b) {
        return Wrap(std::int64_t{a.value_} * b.value_);
    }
    /// The lowest value divided by -1 wraps round to itself.
    friend constexpr Integer operator/(Integer a, Integer b) {
        assert(b.value_ != 0 && "division of an Integer by zero");
        return Wrap(std::int64_t{a.value_} / b.value_);
    }
    friend constexpr Integer operator-(Integer a) { return Integer(0) - a; }

    friend constexpr bool operator==(Integer, Integer) = default;
    friend constexpr auto operator<=>(Integer, Integer) = default;

private:
    std::int32_t value_ = 0;
};

/// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view utf8);

} // namespace vcl

#pragma GCC visibility pop
