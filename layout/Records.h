#pragma once

// The records of both layout-file versions. Each struct is the exact byte image of one
// record on disk (little-endian, no gaps): padding and bytes that the conversion drops are
// members of their own. Fields are named by their byte offset unless the element controls
// read them by name. A "0" suffix marks the record of the version of 07.08.11 where the
// two versions differ.

#include "layout/ShortString.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "layout records are read as memory images of little-endian files");

namespace zolt {

// ---- Records whose layout is the same in both versions ----

struct Tab02Record {
    std::int16_t Int16At0[3];
    std::uint8_t ByteAt6;
    std::uint8_t PaddingAt7;
};

struct WeicheRecord {
    std::int16_t Int16At0[3];
    std::int16_t Block;
    std::int16_t Melder;
    std::int16_t Int16At10[34];
    std::int16_t Int16At78;
    std::uint8_t ByteAt80[6];
    ShortString<3> StringAt86;
    ShortString<6> StringAt90;
    std::uint8_t PaddingAt97;
};

struct Tab04Record {
    std::int16_t Int16At0[12];
    std::uint8_t ByteAt24;
    std::uint8_t PaddingAt25;
    std::int16_t ArrayAt26[16];
    std::int16_t ArrayAt58[15];
    std::int16_t Int16At88;
    ShortString<3> StringAt90;
    ShortString<8> StringAt94;
    std::uint8_t PaddingAt103;
};

struct Tab08Record {
    std::int16_t Int16At0[12];
    ShortString<3> StringAt24;
    ShortString<16> StringAt28;
    ShortString<16> StringAt45;
    ShortString<16> StringAt62;
    std::uint8_t PaddingAt79;
};

struct GleisRecord {
    std::int16_t Block;
    std::int16_t Melder;
    std::int16_t Int16At4[16];
    ShortString<3> StringAt36;
    ShortString<3> StringAt40;
    std::uint8_t ByteAt44;
    std::uint8_t PaddingAt45;
};

struct Tab11Record {
    std::int16_t Int16At0[7];
};

struct Tab12Record {
    ShortString<10> StringAt0;
    ShortString<25> StringAt11;
};

struct Tab13Record {
    ShortString<10> StringAt0;
    std::uint8_t PaddingAt11;
    std::int16_t Int16At12;
};

// Carried from file to file byte for byte; its inner layout does not matter here.
struct Tab15Record {
    std::uint8_t Bytes[16];
};

struct Tab16Record {
    std::int16_t Int16At0[5];
    std::uint8_t ByteAt10;
    std::uint8_t ByteAt11;
    std::uint8_t ByteAt12;
    std::uint8_t PaddingAt13;
};

// ---- Records of the version of 07.08.11 that changed ----

struct HauptgleisRecord0 {
    std::int16_t Block;
    std::int16_t Hauptblock;
    std::int16_t Int16At4[47];
    std::uint8_t DroppedAt98[4];
    ShortString<3> StringAt102;
    ShortString<6> StringAt106;
    ShortString<6> StringAt113;
    std::uint8_t ByteAt120[9];
    std::uint8_t DroppedAt129[4];
    std::uint8_t PaddingAt133;
};

struct Tab05Record0 {
    std::int16_t Int16At0;
    ShortString<16> StringAt2;
    ShortString<6> StringAt19;
    std::int16_t Int16At26[8];
    std::uint8_t ByteAt42[12];
    std::int16_t Int16At54;
    std::int16_t Int16At56[3];
    std::int16_t Int16At62;
    std::int16_t Int16At64[13];
    std::uint8_t DroppedAt90[8];
    std::int16_t ArrayAt98[5];
    std::int16_t ArrayAt108[20];
    std::int16_t ArrayAt148[20];
};

struct Tab06Record0 {
    std::int16_t Int16At0[59];
    std::uint8_t DroppedAt118[6];
    ShortString<3> StringAt124;
    ShortString<6> StringAt128;
    std::uint8_t ByteAt135[5];
};

// One of the twenty groups at 68 of a Tab07 record.
struct Tab07Group {
    std::int16_t Int16At0;
    ShortString<1> StringAt2;
    std::int16_t Int16At4;
};

struct Tab07Record0 {
    ShortString<18> StringAt0;
    std::uint8_t PaddingAt19;
    std::int16_t Int16At20[22];
    std::uint8_t DroppedAt64[4];
    Tab07Group GroupsAt68[20];
    ShortString<5> StringsAt188[20];
    std::int16_t ArrayAt308[20];
    std::uint8_t ByteAt348;
    std::uint8_t PaddingAt349;
};

struct BahnUGRecord0 {
    std::int16_t Block;
    std::int16_t Melder;
    std::int16_t Int16At4[23];
    std::int16_t Int16At50;
    std::int16_t Int16At52[16];
    std::uint8_t ByteAt84[4];
    ShortString<3> StringAt88;
    ShortString<3> StringAt92;
    ShortString<6> StringAt96;
    std::uint8_t PaddingAt103;
};

struct Tab14Record0 {
    std::int16_t Int16At0[7];
    std::int16_t ArrayAt14[16];
    std::int16_t ArrayAt46[16];
    std::int16_t ArrayAt78[12];
    std::int16_t ArrayAt102[3][8];
    std::int16_t Int16At150[31];
    std::uint8_t DroppedAt212[8];
    std::uint8_t ByteAt220;
    std::uint8_t PaddingAt221;
};

// ---- Records of the version of 10.09.11 that changed ----

struct HauptgleisRecord {
    std::int16_t Block;
    std::int16_t Hauptblock;
    std::int16_t Int16At4[47];
    std::int16_t Int16At98;
    std::int16_t Int16At100;
    ShortString<3> StringAt102;
    ShortString<6> StringAt106;
    ShortString<6> StringAt113;
    std::uint8_t ByteAt120[9];
    std::uint8_t ByteAt129[4];
    std::uint8_t PaddingAt133;
};

struct Tab05Record {
    std::int16_t Int16At0;
    ShortString<16> StringAt2;
    ShortString<6> StringAt19;
    std::int16_t Int16At26[8];
    std::uint8_t ByteAt42[12];
    std::uint8_t ByteAt54;
    std::uint8_t PaddingAt55;
    std::int16_t Int16At56;
    std::int16_t Int16At58[3];
    std::int16_t Int16At64;
    std::int16_t Int16At66[13];
    std::int16_t Int16At92[4];
    std::int16_t ArrayAt100[5];
    std::int16_t ArrayAt110[20];
    std::int16_t ArrayAt150[20];
};

struct Tab06Record {
    std::int16_t Int16At0[59];
    std::int16_t Int16At118[3];
    ShortString<3> StringAt124;
    ShortString<6> StringAt128;
    std::uint8_t ByteAt135[5];
};

struct Tab07Record {
    ShortString<18> StringAt0;
    std::uint8_t PaddingAt19;
    std::int16_t Int16At20[22];
    std::int16_t Int16At64;
    std::int16_t Int16At66;
    Tab07Group GroupsAt68[20];
    ShortString<5> StringsAt188[20];
    std::int16_t ArrayAt308[20];
    std::uint8_t ByteAt348;
    std::uint8_t PaddingAt349;
};

struct BahnUGRecord {
    std::int16_t Block;
    std::int16_t Melder;
    std::int16_t Int16At4[23];
    std::int16_t Int16At50[9];
    std::int16_t Int16At68;
    std::int16_t Int16At70[16];
    std::uint8_t ByteAt102[4];
    ShortString<3> StringAt106;
    ShortString<3> StringAt110;
    ShortString<6> StringAt114;
    std::uint8_t PaddingAt121;
};

struct Tab14Record {
    std::int16_t Int16At0[7];
    std::int16_t ArrayAt14[16];
    std::int16_t ArrayAt46[16];
    std::int16_t ArrayAt78[12];
    std::int16_t ArrayAt102[3][8];
    std::int16_t Int16At150[31];
    std::int16_t Int16At212[4];
    std::uint8_t ByteAt220;
    std::uint8_t PaddingAt221;
};

// ---- The byte images must match the files exactly ----

#define ZOLT_RECORD_IMAGE(T, size)                                                                 \
    static_assert(sizeof(T) == (size));                                                            \
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>)

ZOLT_RECORD_IMAGE(Tab02Record, 8);
ZOLT_RECORD_IMAGE(WeicheRecord, 98);
ZOLT_RECORD_IMAGE(Tab04Record, 104);
ZOLT_RECORD_IMAGE(Tab08Record, 80);
ZOLT_RECORD_IMAGE(GleisRecord, 46);
ZOLT_RECORD_IMAGE(Tab11Record, 14);
ZOLT_RECORD_IMAGE(Tab12Record, 37);
ZOLT_RECORD_IMAGE(Tab13Record, 14);
ZOLT_RECORD_IMAGE(Tab15Record, 16);
ZOLT_RECORD_IMAGE(Tab16Record, 14);
ZOLT_RECORD_IMAGE(Tab07Group, 6);
ZOLT_RECORD_IMAGE(HauptgleisRecord0, 134);
ZOLT_RECORD_IMAGE(Tab05Record0, 188);
ZOLT_RECORD_IMAGE(Tab06Record0, 140);
ZOLT_RECORD_IMAGE(Tab07Record0, 350);
ZOLT_RECORD_IMAGE(BahnUGRecord0, 104);
ZOLT_RECORD_IMAGE(Tab14Record0, 222);
ZOLT_RECORD_IMAGE(HauptgleisRecord, 134);
ZOLT_RECORD_IMAGE(Tab05Record, 190);
ZOLT_RECORD_IMAGE(Tab06Record, 140);
ZOLT_RECORD_IMAGE(Tab07Record, 350);
ZOLT_RECORD_IMAGE(BahnUGRecord, 122);
ZOLT_RECORD_IMAGE(Tab14Record, 222);

#undef ZOLT_RECORD_IMAGE

static_assert(offsetof(Tab02Record, ByteAt6) == 6);
static_assert(offsetof(WeicheRecord, Block) == 6 && offsetof(WeicheRecord, Melder) == 8);
static_assert(offsetof(WeicheRecord, Int16At78) == 78 && offsetof(WeicheRecord, StringAt86) == 86);
static_assert(offsetof(WeicheRecord, StringAt90) == 90);
static_assert(offsetof(Tab04Record, ArrayAt26) == 26 && offsetof(Tab04Record, ArrayAt58) == 58);
static_assert(offsetof(Tab04Record, Int16At88) == 88 && offsetof(Tab04Record, StringAt94) == 94);
static_assert(offsetof(Tab08Record, StringAt28) == 28 && offsetof(Tab08Record, StringAt62) == 62);
static_assert(offsetof(GleisRecord, Block) == 0 && offsetof(GleisRecord, Melder) == 2);
static_assert(offsetof(GleisRecord, StringAt36) == 36 && offsetof(GleisRecord, ByteAt44) == 44);
static_assert(offsetof(Tab12Record, StringAt11) == 11);
static_assert(offsetof(Tab13Record, Int16At12) == 12);
static_assert(offsetof(Tab16Record, ByteAt12) == 12);

static_assert(offsetof(HauptgleisRecord0, Block) == 0);
static_assert(offsetof(HauptgleisRecord0, Hauptblock) == 2);
static_assert(offsetof(HauptgleisRecord0, DroppedAt98) == 98);
static_assert(offsetof(HauptgleisRecord0, StringAt113) == 113);
static_assert(offsetof(HauptgleisRecord0, ByteAt120) == 120);
static_assert(offsetof(HauptgleisRecord0, DroppedAt129) == 129);
static_assert(offsetof(HauptgleisRecord, Hauptblock) == 2);
static_assert(offsetof(HauptgleisRecord, Int16At98) == 98);
static_assert(offsetof(HauptgleisRecord, Int16At100) == 100);
static_assert(offsetof(HauptgleisRecord, ByteAt129) == 129);

static_assert(offsetof(Tab05Record0, StringAt19) == 19 && offsetof(Tab05Record0, ByteAt42) == 42);
static_assert(offsetof(Tab05Record0, Int16At54) == 54 && offsetof(Tab05Record0, Int16At62) == 62);
static_assert(offsetof(Tab05Record0, DroppedAt90) == 90);
static_assert(offsetof(Tab05Record0, ArrayAt98) == 98 && offsetof(Tab05Record0, ArrayAt148) == 148);
static_assert(offsetof(Tab05Record, ByteAt54) == 54 && offsetof(Tab05Record, Int16At56) == 56);
static_assert(offsetof(Tab05Record, Int16At64) == 64 && offsetof(Tab05Record, Int16At92) == 92);
static_assert(offsetof(Tab05Record, ArrayAt100) == 100 && offsetof(Tab05Record, ArrayAt150) == 150);

static_assert(offsetof(Tab06Record0, DroppedAt118) == 118);
static_assert(offsetof(Tab06Record0, StringAt128) == 128 &&
              offsetof(Tab06Record0, ByteAt135) == 135);
static_assert(offsetof(Tab06Record, Int16At118) == 118 &&
              offsetof(Tab06Record, StringAt124) == 124);

static_assert(offsetof(Tab07Record0, Int16At20) == 20 && offsetof(Tab07Record0, DroppedAt64) == 64);
static_assert(offsetof(Tab07Record0, GroupsAt68) == 68);
static_assert(offsetof(Tab07Record0, StringsAt188) == 188);
static_assert(offsetof(Tab07Record0, ArrayAt308) == 308 &&
              offsetof(Tab07Record0, ByteAt348) == 348);
static_assert(offsetof(Tab07Record, Int16At64) == 64 && offsetof(Tab07Record, Int16At66) == 66);
static_assert(offsetof(Tab07Record, GroupsAt68) == 68 && offsetof(Tab07Record, ByteAt348) == 348);
static_assert(offsetof(Tab07Group, StringAt2) == 2 && offsetof(Tab07Group, Int16At4) == 4);

static_assert(offsetof(BahnUGRecord0, Melder) == 2 && offsetof(BahnUGRecord0, Int16At50) == 50);
static_assert(offsetof(BahnUGRecord0, ByteAt84) == 84 && offsetof(BahnUGRecord0, StringAt88) == 88);
static_assert(offsetof(BahnUGRecord0, StringAt96) == 96);
static_assert(offsetof(BahnUGRecord, Block) == 0 && offsetof(BahnUGRecord, Melder) == 2);
static_assert(offsetof(BahnUGRecord, Int16At50) == 50 && offsetof(BahnUGRecord, Int16At68) == 68);
static_assert(offsetof(BahnUGRecord, ByteAt102) == 102 &&
              offsetof(BahnUGRecord, StringAt106) == 106);
static_assert(offsetof(BahnUGRecord, StringAt114) == 114);

static_assert(offsetof(Tab14Record0, ArrayAt102) == 102 &&
              offsetof(Tab14Record0, Int16At150) == 150);
static_assert(offsetof(Tab14Record0, DroppedAt212) == 212 &&
              offsetof(Tab14Record0, ByteAt220) == 220);
static_assert(offsetof(Tab14Record, Int16At212) == 212 && offsetof(Tab14Record, ByteAt220) == 220);

} // namespace zolt
