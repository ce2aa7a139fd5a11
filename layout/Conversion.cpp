#include "layout/Conversion.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace zolt {

namespace {

template <typename T, std::size_t N> void CopyInts(const T (&from)[N], T (&to)[N]) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

void ConvertHauptgleis(const HauptgleisRecord0& o, HauptgleisRecord& n) {
    n.Block = o.Block;
    n.Hauptblock = o.Hauptblock;
    CopyInts(o.Int16At4, n.Int16At4);
    n.Int16At98 = 0;
    n.Int16At100 = 0;
    CopyShortString(o.StringAt102, n.StringAt102);
    CopyShortString(o.StringAt106, n.StringAt106);
    CopyShortString(o.StringAt113, n.StringAt113);
    CopyInts(o.ByteAt120, n.ByteAt120);
    std::fill(std::begin(n.ByteAt129), std::end(n.ByteAt129), std::uint8_t{0});
}

void ConvertTab02(const Tab02Record& o, Tab02Record& n) {
    CopyInts(o.Int16At0, n.Int16At0);
    n.ByteAt6 = o.ByteAt6;
}

void ConvertWeiche(const WeicheRecord& o, WeicheRecord& n) {
    CopyInts(o.Int16At0, n.Int16At0);
    n.Block = o.Block;
    n.Melder = o.Melder;
    CopyInts(o.Int16At10, n.Int16At10);
    n.Int16At78 = o.Int16At78;
    CopyInts(o.ByteAt80, n.ByteAt80);
    CopyShortString(o.StringAt86, n.StringAt86);
    CopyShortString(o.StringAt90, n.StringAt90);
}

// From 54 on every carried field moves two bytes towards the end of the record.
void ConvertTab05(const Tab05Record0& o, Tab05Record& n) {
    n.Int16At0 = o.Int16At0;
    CopyShortString(o.StringAt2, n.StringAt2);
    CopyShortString(o.StringAt19, n.StringAt19);
    CopyInts(o.Int16At26, n.Int16At26);
    CopyInts(o.ByteAt42, n.ByteAt42);
    n.ByteAt54 = 0;
    n.Int16At56 = o.Int16At54;
    CopyInts(o.Int16At56, n.Int16At58);
    n.Int16At64 = o.Int16At62;
    CopyInts(o.Int16At64, n.Int16At66);
    std::fill(std::begin(n.Int16At92), std::end(n.Int16At92), std::int16_t{0});
    CopyInts(o.ArrayAt98, n.ArrayAt100);
    CopyInts(o.ArrayAt108, n.ArrayAt110);
    CopyInts(o.ArrayAt148, n.ArrayAt150);
}

void ConvertTab06(const Tab06Record0& o, Tab06Record& n) {
    CopyInts(o.Int16At0, n.Int16At0);
    std::fill(std::begin(n.Int16At118), std::end(n.Int16At118), std::int16_t{0});
    CopyShortString(o.StringAt124, n.StringAt124);
    CopyShortString(o.StringAt128, n.StringAt128);
    CopyInts(o.ByteAt135, n.ByteAt135);
}

void ConvertTab07(const Tab07Record0& o, Tab07Record& n) {
    CopyShortString(o.StringAt0, n.StringAt0);
    CopyInts(o.Int16At20, n.Int16At20);
    n.Int16At64 = -1;
    n.Int16At66 = -1;
    for (std::size_t i = 0; i < std::size(o.GroupsAt68); ++i) {
        n.GroupsAt68[i].Int16At0 = o.GroupsAt68[i].Int16At0;
        CopyShortString(o.GroupsAt68[i].StringAt2, n.GroupsAt68[i].StringAt2);
        n.GroupsAt68[i].Int16At4 = o.GroupsAt68[i].Int16At4;
    }
    for (std::size_t i = 0; i < std::size(o.StringsAt188); ++i) {
        CopyShortString(o.StringsAt188[i], n.StringsAt188[i]);
    }
    CopyInts(o.ArrayAt308, n.ArrayAt308);
    n.ByteAt348 = o.ByteAt348;
}

void ConvertTab08(const Tab08Record& o, Tab08Record& n) {
    CopyInts(o.Int16At0, n.Int16At0);
    CopyShortString(o.StringAt24, n.StringAt24);
    CopyShortString(o.StringAt28, n.StringAt28);
    CopyShortString(o.StringAt45, n.StringAt45);
    CopyShortString(o.StringAt62, n.StringAt62);
}

void ConvertTab04(const Tab04Record& o, Tab04Record& n) {
    CopyInts(o.Int16At0, n.Int16At0);
    n.ByteAt24 = o.ByteAt24;
    CopyInts(o.ArrayAt26, n.ArrayAt26);
    CopyInts(o.ArrayAt58, n.ArrayAt58);
    n.Int16At88 = o.Int16At88;
    CopyShortString(o.StringAt90, n.StringAt90);
    CopyShortString(o.StringAt94, n.StringAt94);
}

// From 50 on every field moves eighteen bytes towards the end of the record.
void ConvertBahnUG(const BahnUGRecord0& o, BahnUGRecord& n) {
    n.Block = o.Block;
    n.Melder = o.Melder;
    CopyInts(o.Int16At4, n.Int16At4);
    std::fill(std::begin(n.Int16At50), std::end(n.Int16At50), std::int16_t{0});
    n.Int16At68 = o.Int16At50;
    CopyInts(o.Int16At52, n.Int16At70);
    CopyInts(o.ByteAt84, n.ByteAt102);
    CopyShortString(o.StringAt88, n.StringAt106);
    CopyShortString(o.StringAt92, n.StringAt110);
    CopyShortString(o.StringAt96, n.StringAt114);
}

void ConvertGleis(const GleisRecord& o, GleisRecord& n) {
    n.Block = o.Block;
    n.Melder = o.Melder;
    CopyInts(o.Int16At4, n.Int16At4);
    CopyShortString(o.StringAt36, n.StringAt36);
    CopyShortString(o.StringAt40, n.StringAt40);
    n.ByteAt44 = o.ByteAt44;
}

void ConvertTab11(const Tab11Record& o, Tab11Record& n) {
    CopyInts(o.Int16At0, n.Int16At0);
}

void ConvertTab12(const Tab12Record& o, Tab12Record& n) {
    CopyShortString(o.StringAt0, n.StringAt0);
    CopyShortString(o.StringAt11, n.StringAt11);
}

void ConvertTab13(const Tab13Record& o, Tab13Record& n) {
    CopyShortString(o.StringAt0, n.StringAt0);
    n.Int16At12 = o.Int16At12;
}

void ConvertTab16(const Tab16Record& o, Tab16Record& n) {
    CopyInts(o.Int16At0, n.Int16At0);
    n.ByteAt10 = o.ByteAt10;
    n.ByteAt11 = o.ByteAt11;
    n.ByteAt12 = o.ByteAt12;
}

void ConvertTab14(const Tab14Record0& o, Tab14Record& n) {
    CopyInts(o.Int16At0, n.Int16At0);
    CopyInts(o.ArrayAt14, n.ArrayAt14);
    CopyInts(o.ArrayAt46, n.ArrayAt46);
    CopyInts(o.ArrayAt78, n.ArrayAt78);
    for (std::size_t r = 0; r < std::size(o.ArrayAt102); ++r) {
        CopyInts(o.ArrayAt102[r], n.ArrayAt102[r]);
    }
    CopyInts(o.Int16At150, n.Int16At150);
    std::fill(std::begin(n.Int16At212), std::end(n.Int16At212), std::int16_t{0});
    n.ByteAt220 = o.ByteAt220;
}

// Fixed tables: each record from the old record at the same position.
template <typename Old, typename New, typename Convert>
void ConvertFixed(const Old& old, New& neu, Convert convert) {
    auto to = neu.begin();
    for (const auto& record : old) {
        convert(record, *to++);
    }
}

// Counted lists: sized to the old list, then converted from index 0 upwards.
template <typename Old, typename New, typename Convert>
void ConvertList(const std::vector<Old>& old, std::vector<New>& neu, Convert convert) {
    neu.resize(old.size());
    for (std::size_t i = 0; i < old.size(); ++i) {
        convert(old[i], neu[i]);
    }
}

// Byte 12 of record 1000 of Tab16 is always 1 in a layout of 10.09.11.
constexpr std::size_t kTab16FlagRecord = 1000;

} // namespace

void ConvertLayout(const TzoltAllg0& old, TzoltAllg& neu) {
    ConvertFixed(old.HauptgleisTab, neu.HauptgleisTab, ConvertHauptgleis);
    ConvertFixed(old.Tab02, neu.Tab02, ConvertTab02);
    ConvertFixed(old.WeicheTab, neu.WeicheTab, ConvertWeiche);
    ConvertFixed(old.Tab05, neu.Tab05, ConvertTab05);
    ConvertList(old.Tab06, neu.Tab06, ConvertTab06);
    ConvertList(old.Tab07, neu.Tab07, ConvertTab07);
    ConvertList(old.Tab08, neu.Tab08, ConvertTab08);
    ConvertFixed(old.Tab04, neu.Tab04, ConvertTab04);
    ConvertList(old.BahnUGTab, neu.BahnUGTab, ConvertBahnUG);
    ConvertList(old.GleisTab, neu.GleisTab, ConvertGleis);
    ConvertFixed(old.Tab11, neu.Tab11, ConvertTab11);
    // Record 0 is converted like every other record, so no entry of the list is lost.
    ConvertList(old.Tab12, neu.Tab12, ConvertTab12);
    ConvertList(old.Tab13, neu.Tab13, ConvertTab13);
    ConvertFixed(old.Tab16, neu.Tab16, ConvertTab16);
    ConvertTab14(old.Tab14, neu.Tab14);
    neu.Tab16[kTab16FlagRecord].ByteAt12 = 1;
}

} // namespace zolt
