#include <zolt/layout/Conversion.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace zolt {

namespace {

// One copy rule: numbers as raw values, strings by their meaning, groups and arrays value by
// value.
template <class T> void Copy(const T& from, T& to) {
    if constexpr (DescribedRecord<T>) {
        CopyFields(from, to);
    } else {
        to = from;
    }
}
template <std::size_t N> void Copy(const ShortString<N>& from, ShortString<N>& to) {
    CopyShortString(from, to);
}
template <class T, std::size_t K> void Copy(const T (&from)[K], T (&to)[K]) {
    if constexpr (std::is_arithmetic_v<std::remove_all_extents_t<T>>) {
        std::memcpy(to, from, sizeof to);
    } else {
        for (std::size_t i = 0; i < K; ++i) {
            Copy(from[i], to[i]);
        }
    }
}

// One fixed-value rule for every value of an array.
template <class T, std::size_t K> void Set(T (&to)[K], std::type_identity_t<T> value) {
    std::fill(std::begin(to), std::end(to), value);
}

// Records whose layout both versions share: every field copied to the same offset.
template <DescribedRecord R> void ConvertRecord(const R& o, R& n) {
    CopyFields(o, n);
}

// The records that changed, rule by rule. Old fields that no rule names are dropped.

void ConvertRecord(const HauptgleisRecord0707& o, HauptgleisRecord& n) {
    Copy(o.Block, n.Block);
    Copy(o.Hauptblock, n.Hauptblock);
    Copy(o.Int16At4, n.Int16At4);
    n.Int16At98 = 0;
    n.Int16At100 = 0;
    Copy(o.StringAt102, n.StringAt102);
    Copy(o.StringAt106, n.StringAt106);
    Copy(o.StringAt113, n.StringAt113);
    Copy(o.ByteAt120, n.ByteAt120);
    Set(n.ByteAt129, 0);
}

// From 54 on every carried field moves two bytes towards the end of the record.
void ConvertRecord(const Tab05Record0707& o, Tab05Record& n) {
    Copy(o.Int16At0, n.Int16At0);
    Copy(o.StringAt2, n.StringAt2);
    Copy(o.StringAt19, n.StringAt19);
    Copy(o.Int16At26, n.Int16At26);
    Copy(o.ByteAt42, n.ByteAt42);
    n.ByteAt54 = 0;
    Copy(o.Int16At54, n.Int16At56);
    Copy(o.Int16At56, n.Int16At58);
    Copy(o.Int16At62, n.Int16At64);
    Copy(o.Int16At64, n.Int16At66);
    Set(n.Int16At92, 0);
    Copy(o.ArrayAt98, n.ArrayAt100);
    Copy(o.ArrayAt108, n.ArrayAt110);
    Copy(o.ArrayAt148, n.ArrayAt150);
}

void ConvertRecord(const Tab06Record0707& o, Tab06Record& n) {
    Copy(o.Int16At0, n.Int16At0);
    Set(n.Int16At118, 0);
    Copy(o.StringAt124, n.StringAt124);
    Copy(o.StringAt128, n.StringAt128);
    Copy(o.ByteAt135, n.ByteAt135);
}

void ConvertRecord(const Tab07Record0707& o, Tab07Record& n) {
    Copy(o.StringAt0, n.StringAt0);
    Copy(o.Int16At20, n.Int16At20);
    n.Int16At64 = -1;
    n.Int16At66 = -1;
    Copy(o.GroupsAt68, n.GroupsAt68);
    Copy(o.StringsAt188, n.StringsAt188);
    Copy(o.ArrayAt308, n.ArrayAt308);
    Copy(o.ByteAt348, n.ByteAt348);
}

// From 50 on every field moves eighteen bytes towards the end of the record.
void ConvertRecord(const BahnUGRecord0707& o, BahnUGRecord& n) {
    Copy(o.Block, n.Block);
    Copy(o.Melder, n.Melder);
    Copy(o.Int16At4, n.Int16At4);
    Set(n.Int16At50, 0);
    Copy(o.Int16At50, n.Int16At68);
    Copy(o.Int16At52, n.Int16At70);
    Copy(o.ByteAt84, n.ByteAt102);
    Copy(o.StringAt88, n.StringAt106);
    Copy(o.StringAt92, n.StringAt110);
    Copy(o.StringAt96, n.StringAt114);
}

void ConvertRecord(const Tab14Record0707& o, Tab14Record& n) {
    Copy(o.Int16At0, n.Int16At0);
    Copy(o.ArrayAt14, n.ArrayAt14);
    Copy(o.ArrayAt46, n.ArrayAt46);
    Copy(o.ArrayAt78, n.ArrayAt78);
    Copy(o.ArrayAt102, n.ArrayAt102);
    Copy(o.Int16At150, n.Int16At150);
    Set(n.Int16At212, 0);
    Copy(o.ByteAt220, n.ByteAt220);
}

// Each record from the old record at the same position; a counted list is first sized to
// the old list. Records a list gains start zero-filled, as a grown list's records always did,
// but each is zeroed right before its conversion rather than all of them in a pass of their own.
template <TableForm Form, class Old, class New> void ConvertTable(const Old& old, New& neu) {
    std::size_t kept = RecordsOf(neu).size();
    if constexpr (Form == TableForm::Counted) {
        kept = std::min(kept, old.size());
        neu.resize(old.size());
    }
    const auto from = RecordsOf(old);
    const auto to = RecordsOf(neu);
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (i >= kept) {
            to[i] = {};
        }
        ConvertRecord(from[i], to[i]);
    }
}

// Byte 12 of record 1000 of Tab16 is always 1 in a layout of 10.09.11.
constexpr std::size_t kTab16FlagRecord = 1000;

} // namespace

void ConvertLayout(const TzoltAllg0& old, TzoltAllg& neu) {
    // Table by table in file order; Tab15 is not converted, the reader has put it into `neu`.
    // Record 0 of Tab12 is converted like every other record, so no entry of the list is lost.
    ForEachTableIn(old, [&](auto tag, const auto& table) {
        using T = decltype(tag);
        ConvertTable<T::Form>(table, T::Of(neu));
    });
    neu.Tab16[kTab16FlagRecord].ByteAt12 = 1;
}

} // namespace zolt
