/*
 * Checks the building blocks of the records: short strings with a fixed capacity, arrays numbered
 * from 1, and the field descriptions from which dump keys are formed. The string and array tests
 * work at the limits, with stored lengths above the capacity and indices just outside the range.
 * The compile-time checks on field lists are themselves tested with static_assert on a small
 * record, so a mistake there stops the build instead of failing a test.
 */
#include <zolt/layout/Fields.h>
#include <zolt/layout/OneBasedArray.h>
#include <zolt/layout/ShortString.h>
#include <zolt/layout/Tables.h>

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace zolt {
namespace {

// The stored length is a full byte and may exceed the three characters available, hence rows such
// as 4 and 255.
struct CopyCase {
    std::uint8_t Length;
    std::uint8_t ExpectedLength;
    const char* ExpectedChars; // all three characters of the new field
};

// Only the characters in use are copied: length 1 turns "xyz" into "ayz", and length 255 is cut to
// 3.
TEST(ShortString, CopyCutsToCapacityAndKeepsTheTargetsSlack) {
    const CopyCase cases[] = {
        {0, 0, "xyz"}, {1, 1, "ayz"}, {2, 2, "abz"}, {3, 3, "abc"}, {4, 3, "abc"}, {255, 3, "abc"},
    };
    for (const CopyCase& c : cases) {
        ShortString<3> from{c.Length, {'a', 'b', 'c'}};
        ShortString<3> to{7, {'x', 'y', 'z'}};
        CopyShortString(from, to);
        EXPECT_EQ(to.Length, c.ExpectedLength) << int(c.Length);
        // Reads all three characters regardless of Length, to see what lies behind the copied
        // part.
        EXPECT_EQ(std::string(to.Chars, 3), c.ExpectedChars) << int(c.Length);
    }
}

TEST(ShortString, ViewAndAssignStayInsideTheField) {
    // The length 200 must not let View() read beyond the four characters.
    ShortString<4> s{200, {'a', 'b', 'c', 'd'}};
    EXPECT_EQ(s.View(), "abcd");
    s.Assign("xy");
    EXPECT_EQ(s.Length, 2);
    EXPECT_EQ(s.View(), "xy");
    EXPECT_EQ(std::string(s.Chars, 4), "xycd");
    s.Assign("123456");
    EXPECT_EQ(s.View(), "1234");
}

// The 64-bit extremes make sure that the range check neither wraps nor narrows the number.
TEST(OneBasedArray, NumbersRunFromOneToN) {
    OneBasedArray<int, 600> a;
    const std::pair<std::int64_t, bool> cases[] = {
        {0, false},  {1, true},          {600, true},       {601, false},
        {-1, false}, {INT64_MIN, false}, {INT64_MAX, false}};
    for (const auto& [n, inside] : cases) {
        EXPECT_EQ(a.Contains(n), inside) << n;
    }
    a[1] = 10;
    a[600] = 20;
    EXPECT_EQ(*a.begin(), 10);
    EXPECT_EQ(*(a.end() - 1), 20);
    // The raw data counts from 0, so number 600 is element 599.
    EXPECT_EQ(a.Data()[599], 20);
}

// The checks that every record's field list passes at compile time refuse a member left out,
// a member listed twice, members out of order and a name that gives another offset.
struct Probe {
    std::int16_t Int16At0;
    // Lies at byte 2, right behind the two-byte number, although its name says 3.
    // NamesMatchOffsets has to notice this.
    std::uint8_t ByteAt3;
    std::uint8_t PaddingAt3;
};
constexpr FieldInfo kInt = ZOLT_DESCRIBE_FIELD(Probe, Int16At0);
constexpr FieldInfo kByte = ZOLT_DESCRIBE_FIELD(Probe, ByteAt3);
constexpr FieldInfo kPadding = ZOLT_DESCRIBE_FIELD(Probe, PaddingAt3);
static_assert(CoversEveryByteOnce<4>(std::array{kInt, kByte, kPadding}));
static_assert(!CoversEveryByteOnce<4>(std::array{kInt, kPadding}));
static_assert(!CoversEveryByteOnce<4>(std::array{kInt, kByte, kByte, kPadding}));
// The three fields cover 4 bytes, which is too many for a record of 3.
static_assert(!CoversEveryByteOnce<3>(std::array{kInt, kByte, kPadding}));
static_assert(InByteOrder(std::array{kInt, kByte, kPadding}));
static_assert(!InByteOrder(std::array{kByte, kInt, kPadding}));
static_assert(NamesMatchOffsets(std::array{kInt, kPadding}));
static_assert(!NamesMatchOffsets(std::array{kInt, kByte, kPadding}));
static_assert(kPadding.Kind == FieldKind::Padding && kByte.Kind == FieldKind::Byte);

TEST(RecordFields, KeysNameControlFieldsAndOffsets) {
    std::set<std::string> keys;
    for (const FieldInfo& f : kTables1009[8].Record.Fields) { // BahnUGTab
        // An array field yields one key per element, each with its own offset.
        for (std::size_t i = 0; i < f.Count; ++i) {
            keys.insert(f.Key(i));
        }
    }
    for (const char* key : {"Block", "Melder", "i16_4", "i16_50", "i16_66", "i16_68", "b102",
                            "b105", "s106", "s114"}) {
        EXPECT_TRUE(keys.count(key)) << key;
    }
    // Byte 0 holds Block, and a field with a name of its own gets no offset key in addition.
    EXPECT_FALSE(keys.count("i16_0"));
    EXPECT_FALSE(keys.count("b121")) << "padding is not a field";
}

} // namespace
} // namespace zolt
