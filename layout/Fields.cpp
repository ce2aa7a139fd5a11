#include "layout/Fields.h"

#include "layout/Records.h"

namespace zolt {

namespace {

template <typename Record> constexpr RecordInfo Info() {
    return {sizeof(Record), kFlatFields<Record>};
}

constexpr std::array<TableInfo, 16> MakeTables(RecordInfo hauptgleis, RecordInfo tab05,
                                               RecordInfo tab06, RecordInfo tab07,
                                               RecordInfo bahnUG, RecordInfo tab14) {
    return {{
        {"HauptgleisTab", false, 600, true, hauptgleis},
        {"Tab02", false, 512, false, Info<Tab02Record>()},
        {"WeicheTab", false, 256, true, Info<WeicheRecord>()},
        {"Tab04", false, 16, false, Info<Tab04Record>()},
        {"Tab05", false, 400, false, tab05},
        {"Tab06", true, 0, false, tab06},
        {"Tab07", true, 0, false, tab07},
        {"Tab08", true, 0, false, Info<Tab08Record>()},
        {"BahnUGTab", true, 0, false, bahnUG},
        {"GleisTab", true, 0, false, Info<GleisRecord>()},
        {"Tab11", false, 30, false, Info<Tab11Record>()},
        {"Tab12", true, 0, false, Info<Tab12Record>()},
        {"Tab13", true, 0, false, Info<Tab13Record>()},
        {"Tab14", false, 1, false, tab14},
        {"Tab15", false, 1, false, Info<Tab15Record>()},
        {"Tab16", false, 2513, false, Info<Tab16Record>()},
    }};
}

constexpr std::array<TableInfo, 16> kTables0707 =
    MakeTables(Info<HauptgleisRecord0>(), Info<Tab05Record0>(), Info<Tab06Record0>(),
               Info<Tab07Record0>(), Info<BahnUGRecord0>(), Info<Tab14Record0>());
constexpr std::array<TableInfo, 16> kTables1009 =
    MakeTables(Info<HauptgleisRecord>(), Info<Tab05Record>(), Info<Tab06Record>(),
               Info<Tab07Record>(), Info<BahnUGRecord>(), Info<Tab14Record>());

} // namespace

std::string FieldInfo::Key(std::size_t value) const {
    if (Count == 1 && OffsetInName(Name) < 0) {
        return Name;
    }
    const std::string offset = std::to_string(Offset + value * Stride);
    switch (Kind) {
    case FieldKind::Int16:
        return "i16_" + offset;
    case FieldKind::String:
        return "s" + offset;
    case FieldKind::Byte:
    case FieldKind::Group:
        break;
    case FieldKind::Padding:
        return "pad" + offset;
    }
    return "b" + offset;
}

std::span<const TableInfo> Tables0707() {
    return kTables0707;
}
std::span<const TableInfo> Tables1009() {
    return kTables1009;
}

} // namespace zolt
