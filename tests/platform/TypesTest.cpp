#include <zolt/platform/Types.h>

#include <cstdint>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

TEST(CharCountTest, CountsCodePoints) {
    EXPECT_EQ(vcl::CharCount(""), 0U);
    EXPECT_EQ(vcl::CharCount("12"), 2U);
    EXPECT_EQ(vcl::CharCount("FPÜ"), 3U);
    EXPECT_EQ(vcl::CharCount("ÄÖ"), 2U);
}

using vcl::Integer;

constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;

// Every operation wraps round in 32 bits by itself, so a formula's result never depends on
// the order of its terms or on a wider intermediate value.
TEST(IntegerTest, EveryOperationWrapsInTwosComplement) {
    const struct {
        std::int32_t a, b;
        std::int32_t sum, difference, product, quotient;
    } cases[] = {
        {7, 2, 9, 5, 14, 3},
        {-7, 2, -5, -9, -14, -3}, // div truncates toward zero
        {7, -2, 5, 9, -14, -3},
        {kMax, 1, kMin, kMax - 1, kMax, kMax},
        {kMin, 1, kMin + 1, kMax, kMin, kMin},
        {kMin, -1, kMax, kMin + 1, kMin, kMin}, // the one quotient out of range wraps to itself
        {kMax, kMax, -2, 0, 1, 1},
        {kMin, kMin, 0, 0, 0, 1},
        {kMax, kMin, -1, -1, kMin, 0},
        {kMin, 2, kMin + 2, kMax - 1, 0, kMin / 2},
        {kMin + 1, -2, kMax, kMin + 3, -2, 1073741823},
        {65536, 65536, 131072, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const Integer a = c.a;
        const Integer b = c.b;
        EXPECT_EQ((a + b).Value(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ((a - b).Value(), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ((a * b).Value(), c.product) << c.a << " * " << c.b;
        EXPECT_EQ((a / b).Value(), c.quotient) << c.a << " / " << c.b;
    }
    EXPECT_EQ((-Integer(kMin)).Value(), kMin);
    EXPECT_EQ((-Integer(kMax)).Value(), kMin + 1);
}

TEST(IntegerTest, HalvingADifferenceWrapsTheDifferenceFirst) {
    // (W - TW) div 2 for W = -2147483648 and TW = 6: the difference wraps to 2147483642.
    EXPECT_EQ(((Integer(kMin) - 6) / 2).Value(), 1073741821);
    // A sum that wraps and wraps back gives the plain result.
    EXPECT_EQ((Integer(kMax) + 10 - 20).Value(), kMax - 10);
    EXPECT_LT(Integer(kMax) + 1, Integer(0));
    EXPECT_EQ(Integer::Wrap(std::int64_t{kMax} + 1), Integer(kMin));
}

// Fields and literals enter formulas as they are; a wider value only through Wrap.
static_assert(std::is_convertible_v<std::int32_t, Integer>);
static_assert(std::is_convertible_v<std::int16_t, Integer>);
static_assert(std::is_convertible_v<std::uint8_t, Integer>);
static_assert(!std::is_convertible_v<std::int64_t, Integer>);
static_assert(!std::is_convertible_v<std::uint32_t, Integer>);
static_assert(!std::is_convertible_v<std::size_t, Integer>);
static_assert(!std::is_convertible_v<bool, Integer>);

} // namespace
