/*
 * Gives the tables of both versions their record types, so that a table is read or written as one
 * block of memory and no field is parsed. Records that did not change are one struct for both
 * versions. A changed record is a pair: an old file fills the struct ending in 0707, while the
 * tables of 10.09.11 hold the one without that ending. Since whole tables are copied, a record
 * that is one byte too long would shift each record and table after it in the file.
 */
#pragma once

// The records of both layout-file versions. Each struct is the exact byte image of one
// record on disk (little-endian, no gaps): padding and bytes that the conversion drops are
// members of their own. Fields are named by their byte offset unless the element controls
// read them by name. A "0" suffix marks the record of the version of 07.08.11 where the
// two versions differ. The ZOLT_RECORD line below each struct is its field list (Fields.h);
// a member added to a struct is added there too, or the build stops.

#include <zolt/layout/Fields.h>
#include <zolt/layout/ShortString.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma GCC visibility push(default)

// A 16-bit number is used just as it was stored: the bytes 01 00 mean 1 here, but would be read as
// 256 on a big-endian machine.
static_assert(std::endian::native == std::endian::little,
              "layout records are read as memory images of little-endian files");

namespace zolt {

// ---- Records whose layout is the same in both versions ----

struct Tab02Record {
    std::int16_t Int16At0[3];
    std::uint8_t ByteAt6;
    // The fields before this end at 7, and a struct with 16-bit members needs an even size. The
    // compiler would add this byte anyway; as a member it has a name and can appear in the field
    // list.
    std::uint8_t PaddingAt7;
};
ZOLT_RECORD(Tab02Record, 8, Int16At0, ByteAt6, PaddingAt7);

struct WeicheRecord {
    std::int16_t Int16At0[3];
    // MakeSample0707 looks for the names Block, Hauptblock and Melder to give out consecutive
    // numbers. Under another name the field would get a random number from 0 to 30.
    std::int16_t Block;
    std::int16_t Melder;
    std::int16_t Int16At10[34];
    std::int16_t Int16At78;
    std::uint8_t ByteAt80[6];
    // A ShortString takes one byte more than its capacity, for the length in front: this one
    // covers 86 to 89, the next 90 to 96, which leaves 97 as the odd byte.
    ShortString<3> StringAt86;
    ShortString<6> StringAt90;
    std::uint8_t PaddingAt97;
};
ZOLT_RECORD(WeicheRecord, 98, Int16At0, Block, Melder, Int16At10, Int16At78, ByteAt80, StringAt86,
            StringAt90, PaddingAt97);

struct Tab04Record {
    std::int16_t Int16At0[12];
    std::uint8_t ByteAt24;
    std::uint8_t PaddingAt25;
    // Sixteen numbers here but fifteen in the next array (26 + 32 = 58, 58 + 30 = 88), so one loop
    // bound does not fit both.
    std::int16_t ArrayAt26[16];
    std::int16_t ArrayAt58[15];
    std::int16_t Int16At88;
    ShortString<3> StringAt90;
    ShortString<8> StringAt94;
    std::uint8_t PaddingAt103;
};
ZOLT_RECORD(Tab04Record, 104, Int16At0, ByteAt24, PaddingAt25, ArrayAt26, ArrayAt58, Int16At88,
            StringAt90, StringAt94, PaddingAt103);

struct Tab08Record {
    std::int16_t Int16At0[12];
    ShortString<3> StringAt24;
    ShortString<16> StringAt28;
    // The text before it takes 17 bytes, so this one starts at an odd offset. That is allowed
    // because a short string consists of bytes and needs no alignment.
    ShortString<16> StringAt45;
    ShortString<16> StringAt62;
    std::uint8_t PaddingAt79;
};
ZOLT_RECORD(Tab08Record, 80, Int16At0, StringAt24, StringAt28, StringAt45, StringAt62, PaddingAt79);

struct GleisRecord {
    std::int16_t Block;
    std::int16_t Melder;
    std::int16_t Int16At4[16];
    ShortString<3> StringAt36;
    ShortString<3> StringAt40;
    std::uint8_t ByteAt44;
    std::uint8_t PaddingAt45;
};
ZOLT_RECORD(GleisRecord, 46, Block, Melder, Int16At4, StringAt36, StringAt40, ByteAt44,
            PaddingAt45);

struct Tab11Record {
    std::int16_t Int16At0[7];
};
ZOLT_RECORD(Tab11Record, 14, Int16At0);

// Made of strings only, so no padding is needed and the size stays odd: 11 + 26 = 37. In a table
// every second record starts at an odd offset.
struct Tab12Record {
    ShortString<10> StringAt0;
    ShortString<25> StringAt11;
};
ZOLT_RECORD(Tab12Record, 37, StringAt0, StringAt11);

struct Tab13Record {
    ShortString<10> StringAt0;
    // Here the padding lies inside the record: the string ends at 11 and the number after it must
    // start at an even offset.
    std::uint8_t PaddingAt11;
    std::int16_t Int16At12;
};
ZOLT_RECORD(Tab13Record, 14, StringAt0, PaddingAt11, Int16At12);

/// Carried from file to file byte for byte; its inner layout does not matter here.
struct Tab15Record {
    // Tab15 of an old file is read straight into the new tables, which works only as long as both
    // versions share this record.
    std::uint8_t Bytes[16];
};
ZOLT_RECORD(Tab15Record, 16, Bytes);

struct Tab16Record {
    std::int16_t Int16At0[5];
    std::uint8_t ByteAt10;
    std::uint8_t ByteAt11;
    std::uint8_t ByteAt12;
    std::uint8_t PaddingAt13;
};
ZOLT_RECORD(Tab16Record, 14, Int16At0, ByteAt10, ByteAt11, ByteAt12, PaddingAt13);

// ---- Records of the version of 07.08.11 that changed ----

struct HauptgleisRecord0707 {
    std::int16_t Block;
    std::int16_t Hauptblock;
    std::int16_t Int16At4[47];
    // Holds the place of Int16At98 and Int16At100 in the new record, so that the strings after it
    // keep their offsets. DroppedAt129 does the same for ByteAt129.
    std::uint8_t DroppedAt98[4];
    ShortString<3> StringAt102;
    ShortString<6> StringAt106;
    ShortString<6> StringAt113;
    std::uint8_t ByteAt120[9];
    std::uint8_t DroppedAt129[4];
    std::uint8_t PaddingAt133;
};
ZOLT_RECORD(HauptgleisRecord0707, 134, Block, Hauptblock, Int16At4, DroppedAt98, StringAt102,
            StringAt106, StringAt113, ByteAt120, DroppedAt129, PaddingAt133);

struct Tab05Record0707 {
    std::int16_t Int16At0;
    ShortString<16> StringAt2;
    ShortString<6> StringAt19;
    std::int16_t Int16At26[8];
    std::uint8_t ByteAt42[12];
    // The two versions part here. The new record inserts a byte and its padding at 54, so the
    // members from this one on have their counterparts two bytes later, up to ArrayAt148 and
    // ArrayAt150.
    std::int16_t Int16At54;
    std::int16_t Int16At56[3];
    std::int16_t Int16At62;
    std::int16_t Int16At64[13];
    std::uint8_t DroppedAt90[8];
    std::int16_t ArrayAt98[5];
    std::int16_t ArrayAt108[20];
    std::int16_t ArrayAt148[20];
};
ZOLT_RECORD(Tab05Record0707, 188, Int16At0, StringAt2, StringAt19, Int16At26, ByteAt42, Int16At54,
            Int16At56, Int16At62, Int16At64, DroppedAt90, ArrayAt98, ArrayAt108, ArrayAt148);

struct Tab06Record0707 {
    std::int16_t Int16At0[59];
    std::uint8_t DroppedAt118[6];
    ShortString<3> StringAt124;
    ShortString<6> StringAt128;
    std::uint8_t ByteAt135[5];
};
ZOLT_RECORD(Tab06Record0707, 140, Int16At0, DroppedAt118, StringAt124, StringAt128, ByteAt135);

/// One of the twenty groups at 68 of a Tab07 record.
struct Tab07Group {
    // Group i, counted from 0, starts at 68 + 6 * i in its record; the last one, 19, starts at 182
    // and ends where StringsAt188 begins.
    std::int16_t Int16At0;
    ShortString<1> StringAt2;
    std::int16_t Int16At4;
};
ZOLT_RECORD(Tab07Group, 6, Int16At0, StringAt2, Int16At4);

struct Tab07Record0707 {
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
ZOLT_RECORD(Tab07Record0707, 350, StringAt0, PaddingAt19, Int16At20, DroppedAt64, GroupsAt68,
            StringsAt188, ArrayAt308, ByteAt348, PaddingAt349);

struct BahnUGRecord0707 {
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
ZOLT_RECORD(BahnUGRecord0707, 104, Block, Melder, Int16At4, Int16At50, Int16At52, ByteAt84,
            StringAt88, StringAt92, StringAt96, PaddingAt103);

struct Tab14Record0707 {
    std::int16_t Int16At0[7];
    std::int16_t ArrayAt14[16];
    std::int16_t ArrayAt46[16];
    std::int16_t ArrayAt78[12];
    // Rows lie one after another, 16 bytes each, so element [1][0] is at 102 + 16 = 118.
    std::int16_t ArrayAt102[3][8];
    std::int16_t Int16At150[31];
    std::uint8_t DroppedAt212[8];
    std::uint8_t ByteAt220;
    std::uint8_t PaddingAt221;
};
ZOLT_RECORD(Tab14Record0707, 222, Int16At0, ArrayAt14, ArrayAt46, ArrayAt78, ArrayAt102, Int16At150,
            DroppedAt212, ByteAt220, PaddingAt221);

// ---- Records of the version of 10.09.11 that changed ----

struct HauptgleisRecord {
    std::int16_t Block;
    std::int16_t Hauptblock;
    std::int16_t Int16At4[47];
    // Old and new record are both 134 bytes long, so their size does not tell them apart. A plain
    // memory copy of an old record would bring its dropped bytes into these two numbers and into
    // ByteAt129.
    std::int16_t Int16At98;
    std::int16_t Int16At100;
    ShortString<3> StringAt102;
    ShortString<6> StringAt106;
    ShortString<6> StringAt113;
    std::uint8_t ByteAt120[9];
    std::uint8_t ByteAt129[4];
    std::uint8_t PaddingAt133;
};
ZOLT_RECORD(HauptgleisRecord, 134, Block, Hauptblock, Int16At4, Int16At98, Int16At100, StringAt102,
            StringAt106, StringAt113, ByteAt120, ByteAt129, PaddingAt133);

struct Tab05Record {
    std::int16_t Int16At0;
    ShortString<16> StringAt2;
    ShortString<6> StringAt19;
    std::int16_t Int16At26[8];
    std::uint8_t ByteAt42[12];
    // This byte and the padding after it make the record 190 bytes long instead of 188, so old and
    // new records cannot share one table stride.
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
ZOLT_RECORD(Tab05Record, 190, Int16At0, StringAt2, StringAt19, Int16At26, ByteAt42, ByteAt54,
            PaddingAt55, Int16At56, Int16At58, Int16At64, Int16At66, Int16At92, ArrayAt100,
            ArrayAt110, ArrayAt150);

struct Tab06Record {
    std::int16_t Int16At0[59];
    // Three numbers fill exactly the six bytes of DroppedAt118, and the size stays 140.
    std::int16_t Int16At118[3];
    ShortString<3> StringAt124;
    ShortString<6> StringAt128;
    std::uint8_t ByteAt135[5];
};
ZOLT_RECORD(Tab06Record, 140, Int16At0, Int16At118, StringAt124, StringAt128, ByteAt135);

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
ZOLT_RECORD(Tab07Record, 350, StringAt0, PaddingAt19, Int16At20, Int16At64, Int16At66, GroupsAt68,
            StringsAt188, ArrayAt308, ByteAt348, PaddingAt349);

struct BahnUGRecord {
    std::int16_t Block;
    std::int16_t Melder;
    std::int16_t Int16At4[23];
    // Nine numbers stand before Int16At68, where the old record goes straight on with Int16At50.
    // These 18 bytes move the rest back and account for the whole growth from 104 to 122.
    std::int16_t Int16At50[9];
    std::int16_t Int16At68;
    std::int16_t Int16At70[16];
    std::uint8_t ByteAt102[4];
    ShortString<3> StringAt106;
    ShortString<3> StringAt110;
    ShortString<6> StringAt114;
    std::uint8_t PaddingAt121;
};
ZOLT_RECORD(BahnUGRecord, 122, Block, Melder, Int16At4, Int16At50, Int16At68, Int16At70, ByteAt102,
            StringAt106, StringAt110, StringAt114, PaddingAt121);

struct Tab14Record {
    std::int16_t Int16At0[7];
    std::int16_t ArrayAt14[16];
    std::int16_t ArrayAt46[16];
    std::int16_t ArrayAt78[12];
    std::int16_t ArrayAt102[3][8];
    std::int16_t Int16At150[31];
    // Four numbers in the place of the eight bytes of DroppedAt212; ByteAt220 keeps its offset.
    std::int16_t Int16At212[4];
    std::uint8_t ByteAt220;
    std::uint8_t PaddingAt221;
};
ZOLT_RECORD(Tab14Record, 222, Int16At0, ArrayAt14, ArrayAt46, ArrayAt78, ArrayAt102, Int16At150,
            Int16At212, ByteAt220, PaddingAt221);

} // namespace zolt

#pragma GCC visibility pop
