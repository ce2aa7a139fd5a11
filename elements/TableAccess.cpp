#include "elements/TableAccess.h"

#include "elements/ElementCommon.h"

#include <cstddef>

namespace zolt {

namespace {

template <class Vector>
const auto& VectorRecord(const Vector& table, std::int32_t index, const char* lead,
                         const char* name) {
    CheckTableIndex(lead, index, name, 0, static_cast<std::int64_t>(table.size()) - 1);
    return table[static_cast<std::size_t>(index)];
}

template <class Fixed>
const auto& NumberedRecord(const Fixed& table, std::int32_t index, const char* lead,
                           const char* name) {
    CheckTableIndex(lead, index, name, 1, static_cast<std::int64_t>(table.size()));
    return table[static_cast<std::size_t>(index)];
}

} // namespace

const GleisRecord& GleisRecordAt(const TzoltAllg& tables, std::int32_t index) {
    return VectorRecord(tables.GleisTab, index, "Gleis", "GleisTab");
}

const HauptgleisRecord& HauptgleisRecordAt(const TzoltAllg& tables, std::int32_t index) {
    return NumberedRecord(tables.HauptgleisTab, index, "Hauptgleis", "HauptgleisTab");
}

const WeicheRecord& WeicheRecordAt(const TzoltAllg& tables, std::int32_t index) {
    return NumberedRecord(tables.WeicheTab, index, "Weiche", "WeicheTab");
}

const BahnUGRecord& BahnUGRecordAt(const TzoltAllg& tables, std::int32_t index) {
    return VectorRecord(tables.BahnUGTab, index, "BahnUG", "BahnUGTab");
}

} // namespace zolt
