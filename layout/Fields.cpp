#include "layout/Fields.h"

#include "layout/Records.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

namespace zolt {

namespace {

template <typename T> struct Shape {
    static constexpr FieldKind Kind = FieldKind::Byte;
    static constexpr std::size_t Count = 1;
    static constexpr std::size_t Stride = 1;
    static constexpr std::size_t Capacity = 0;
};
template <> struct Shape<std::int16_t> {
    static constexpr FieldKind Kind = FieldKind::Int16;
    static constexpr std::size_t Count = 1;
    static constexpr std::size_t Stride = 2;
    static constexpr std::size_t Capacity = 0;
};
template <std::size_t N> struct Shape<ShortString<N>> {
    static constexpr FieldKind Kind = FieldKind::String;
    static constexpr std::size_t Count = 1;
    static constexpr std::size_t Stride = N + 1;
    static constexpr std::size_t Capacity = N;
};
template <typename T, std::size_t K> struct Shape<T[K]> {
    static constexpr FieldKind Kind = Shape<T>::Kind;
    static constexpr std::size_t Count = K * Shape<T>::Count;
    static constexpr std::size_t Stride = Shape<T>::Stride;
    static constexpr std::size_t Capacity = Shape<T>::Capacity;
};

template <typename M> constexpr FieldInfo Describe(const char* name, std::size_t offset) {
    using S = Shape<std::remove_cvref_t<M>>;
    const bool padding = std::string_view(name).starts_with("Padding");
    return {name,
            static_cast<std::uint16_t>(offset),
            padding ? FieldKind::Padding : S::Kind,
            static_cast<std::uint16_t>(S::Count),
            static_cast<std::uint16_t>(S::Stride),
            static_cast<std::uint8_t>(S::Capacity)};
}

#define F(T, m) Describe<decltype(T::m)>(#m, offsetof(T, m))

// The groups at 68 of Tab07, described group by group so that walking the descriptions
// visits the bytes in file order. Both versions place them alike.
constexpr std::size_t kTab07Groups = std::extent_v<decltype(Tab07Record::GroupsAt68)>;
static_assert(offsetof(Tab07Record0, GroupsAt68) == offsetof(Tab07Record, GroupsAt68));
constexpr std::array<FieldInfo, 3 * kTab07Groups> MakeTab07Groups() {
    std::array<FieldInfo, 3 * kTab07Groups> fields{};
    for (std::size_t g = 0; g < kTab07Groups; ++g) {
        const std::size_t at = offsetof(Tab07Record, GroupsAt68) + g * sizeof(Tab07Group);
        fields[3 * g] = Describe<decltype(Tab07Group::Int16At0)>(
            "GroupsAt68", at + offsetof(Tab07Group, Int16At0));
        fields[3 * g + 1] = Describe<decltype(Tab07Group::StringAt2)>(
            "GroupsAt68", at + offsetof(Tab07Group, StringAt2));
        fields[3 * g + 2] = Describe<decltype(Tab07Group::Int16At4)>(
            "GroupsAt68", at + offsetof(Tab07Group, Int16At4));
    }
    return fields;
}
constexpr std::array kTab07Group = MakeTab07Groups();

template <std::size_t... N> constexpr auto Join(const std::array<FieldInfo, N>&... parts) {
    std::array<FieldInfo, (N + ...)> joined{};
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + next), next += N), ...);
    return joined;
}

using H0 = HauptgleisRecord0;
using H1 = HauptgleisRecord;
constexpr std::array kHauptgleis0{F(H0, Block),       F(H0, Hauptblock),  F(H0, Int16At4),
                                  F(H0, DroppedAt98), F(H0, StringAt102), F(H0, StringAt106),
                                  F(H0, StringAt113), F(H0, ByteAt120),   F(H0, DroppedAt129),
                                  F(H0, PaddingAt133)};
constexpr std::array kHauptgleis1{F(H1, Block),       F(H1, Hauptblock),  F(H1, Int16At4),
                                  F(H1, Int16At98),   F(H1, Int16At100),  F(H1, StringAt102),
                                  F(H1, StringAt106), F(H1, StringAt113), F(H1, ByteAt120),
                                  F(H1, ByteAt129),   F(H1, PaddingAt133)};

using T2 = Tab02Record;
constexpr std::array kTab02{F(T2, Int16At0), F(T2, ByteAt6), F(T2, PaddingAt7)};

using W = WeicheRecord;
constexpr std::array kWeiche{F(W, Int16At0),   F(W, Block),      F(W, Melder),
                             F(W, Int16At10),  F(W, Int16At78),  F(W, ByteAt80),
                             F(W, StringAt86), F(W, StringAt90), F(W, PaddingAt97)};

using T4 = Tab04Record;
constexpr std::array kTab04{F(T4, Int16At0),   F(T4, ByteAt24),   F(T4, PaddingAt25),
                            F(T4, ArrayAt26),  F(T4, ArrayAt58),  F(T4, Int16At88),
                            F(T4, StringAt90), F(T4, StringAt94), F(T4, PaddingAt103)};

using T50 = Tab05Record0;
using T51 = Tab05Record;
constexpr std::array kTab050{F(T50, Int16At0),    F(T50, StringAt2), F(T50, StringAt19),
                             F(T50, Int16At26),   F(T50, ByteAt42),  F(T50, Int16At54),
                             F(T50, Int16At56),   F(T50, Int16At62), F(T50, Int16At64),
                             F(T50, DroppedAt90), F(T50, ArrayAt98), F(T50, ArrayAt108),
                             F(T50, ArrayAt148)};
constexpr std::array kTab051{F(T51, Int16At0),    F(T51, StringAt2),  F(T51, StringAt19),
                             F(T51, Int16At26),   F(T51, ByteAt42),   F(T51, ByteAt54),
                             F(T51, PaddingAt55), F(T51, Int16At56),  F(T51, Int16At58),
                             F(T51, Int16At64),   F(T51, Int16At66),  F(T51, Int16At92),
                             F(T51, ArrayAt100),  F(T51, ArrayAt110), F(T51, ArrayAt150)};

using T60 = Tab06Record0;
using T61 = Tab06Record;
constexpr std::array kTab060{F(T60, Int16At0), F(T60, DroppedAt118), F(T60, StringAt124),
                             F(T60, StringAt128), F(T60, ByteAt135)};
constexpr std::array kTab061{F(T61, Int16At0), F(T61, Int16At118), F(T61, StringAt124),
                             F(T61, StringAt128), F(T61, ByteAt135)};

using T70 = Tab07Record0;
using T71 = Tab07Record;
constexpr auto kTab070 = Join(
    std::array{F(T70, StringAt0), F(T70, PaddingAt19), F(T70, Int16At20), F(T70, DroppedAt64)},
    kTab07Group,
    std::array{F(T70, StringsAt188), F(T70, ArrayAt308), F(T70, ByteAt348), F(T70, PaddingAt349)});
constexpr auto kTab071 = Join(
    std::array{F(T71, StringAt0), F(T71, PaddingAt19), F(T71, Int16At20), F(T71, Int16At64),
               F(T71, Int16At66)},
    kTab07Group,
    std::array{F(T71, StringsAt188), F(T71, ArrayAt308), F(T71, ByteAt348), F(T71, PaddingAt349)});

using T8 = Tab08Record;
constexpr std::array kTab08{F(T8, Int16At0),   F(T8, StringAt24), F(T8, StringAt28),
                            F(T8, StringAt45), F(T8, StringAt62), F(T8, PaddingAt79)};

using B0 = BahnUGRecord0;
using B1 = BahnUGRecord;
constexpr std::array kBahnUG0{
    F(B0, Block),    F(B0, Melder),     F(B0, Int16At4),   F(B0, Int16At50),  F(B0, Int16At52),
    F(B0, ByteAt84), F(B0, StringAt88), F(B0, StringAt92), F(B0, StringAt96), F(B0, PaddingAt103)};
constexpr std::array kBahnUG1{F(B1, Block),       F(B1, Melder),      F(B1, Int16At4),
                              F(B1, Int16At50),   F(B1, Int16At68),   F(B1, Int16At70),
                              F(B1, ByteAt102),   F(B1, StringAt106), F(B1, StringAt110),
                              F(B1, StringAt114), F(B1, PaddingAt121)};

using G = GleisRecord;
constexpr std::array kGleis{F(G, Block),      F(G, Melder),   F(G, Int16At4),   F(G, StringAt36),
                            F(G, StringAt40), F(G, ByteAt44), F(G, PaddingAt45)};

constexpr std::array kTab11{F(Tab11Record, Int16At0)};
constexpr std::array kTab12{F(Tab12Record, StringAt0), F(Tab12Record, StringAt11)};
constexpr std::array kTab13{F(Tab13Record, StringAt0), F(Tab13Record, PaddingAt11),
                            F(Tab13Record, Int16At12)};

using T140 = Tab14Record0;
using T141 = Tab14Record;
constexpr std::array kTab140{F(T140, Int16At0),     F(T140, ArrayAt14),  F(T140, ArrayAt46),
                             F(T140, ArrayAt78),    F(T140, ArrayAt102), F(T140, Int16At150),
                             F(T140, DroppedAt212), F(T140, ByteAt220),  F(T140, PaddingAt221)};
constexpr std::array kTab141{F(T141, Int16At0),   F(T141, ArrayAt14),  F(T141, ArrayAt46),
                             F(T141, ArrayAt78),  F(T141, ArrayAt102), F(T141, Int16At150),
                             F(T141, Int16At212), F(T141, ByteAt220),  F(T141, PaddingAt221)};

constexpr std::array kTab15{F(Tab15Record, Bytes)};

using T16 = Tab16Record;
constexpr std::array kTab16{F(T16, Int16At0), F(T16, ByteAt10), F(T16, ByteAt11), F(T16, ByteAt12),
                            F(T16, PaddingAt13)};

#undef F

template <typename Record, std::size_t N>
constexpr RecordInfo Info(const std::array<FieldInfo, N>& fields) {
    return {sizeof(Record), fields};
}

constexpr std::array<TableInfo, 16> MakeTables(RecordInfo hauptgleis, RecordInfo tab05,
                                               RecordInfo tab06, RecordInfo tab07,
                                               RecordInfo bahnUG, RecordInfo tab14) {
    return {{
        {"HauptgleisTab", false, 600, true, hauptgleis},
        {"Tab02", false, 512, false, Info<Tab02Record>(kTab02)},
        {"WeicheTab", false, 256, true, Info<WeicheRecord>(kWeiche)},
        {"Tab04", false, 16, false, Info<Tab04Record>(kTab04)},
        {"Tab05", false, 400, false, tab05},
        {"Tab06", true, 0, false, tab06},
        {"Tab07", true, 0, false, tab07},
        {"Tab08", true, 0, false, Info<Tab08Record>(kTab08)},
        {"BahnUGTab", true, 0, false, bahnUG},
        {"GleisTab", true, 0, false, Info<GleisRecord>(kGleis)},
        {"Tab11", false, 30, false, Info<Tab11Record>(kTab11)},
        {"Tab12", true, 0, false, Info<Tab12Record>(kTab12)},
        {"Tab13", true, 0, false, Info<Tab13Record>(kTab13)},
        {"Tab14", false, 1, false, tab14},
        {"Tab15", false, 1, false, Info<Tab15Record>(kTab15)},
        {"Tab16", false, 2513, false, Info<Tab16Record>(kTab16)},
    }};
}

constexpr std::array<TableInfo, 16> kTables0707 = MakeTables(
    Info<HauptgleisRecord0>(kHauptgleis0), Info<Tab05Record0>(kTab050), Info<Tab06Record0>(kTab060),
    Info<Tab07Record0>(kTab070), Info<BahnUGRecord0>(kBahnUG0), Info<Tab14Record0>(kTab140));
constexpr std::array<TableInfo, 16> kTables1009 = MakeTables(
    Info<HauptgleisRecord>(kHauptgleis1), Info<Tab05Record>(kTab051), Info<Tab06Record>(kTab061),
    Info<Tab07Record>(kTab071), Info<BahnUGRecord>(kBahnUG1), Info<Tab14Record>(kTab141));

} // namespace

std::string FieldInfo::Key(std::size_t element) const {
    const std::string_view name(Name);
    if (name == "Block" || name == "Melder" || name == "Hauptblock") {
        return std::string(name);
    }
    const std::string offset = std::to_string(Offset + element * Stride);
    switch (Kind) {
    case FieldKind::Int16:
        return "i16_" + offset;
    case FieldKind::String:
        return "s" + offset;
    case FieldKind::Byte:
        return "b" + offset;
    case FieldKind::Padding:
        break;
    }
    return "pad" + offset;
}

std::span<const TableInfo> Tables0707() {
    return kTables0707;
}
std::span<const TableInfo> Tables1009() {
    return kTables1009;
}

} // namespace zolt
