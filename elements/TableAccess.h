#pragma once

#include <zolt/layout/zoltAllg.h>
#include <zolt/platform/Exceptions.h>

#include <cstdint>

#pragma GCC visibility push(default)

namespace zolt {

/// The record a control's TableIndex names. An index outside the table throws
/// vcl::ERangeError ("Gleis Index 7 liegt außerhalb von GleisTab (0..4)") rather than
/// reading outside it: the host is meant to keep the index valid, but a wrong layout file
/// must not crash the panel.
const GleisRecord& GleisRecordAt(const TzoltAllg& tables, std::int32_t index);           ///< from 0
const HauptgleisRecord& HauptgleisRecordAt(const TzoltAllg& tables, std::int32_t index); ///< 1..600
const WeicheRecord& WeicheRecordAt(const TzoltAllg& tables, std::int32_t index);         ///< 1..256
const BahnUGRecord& BahnUGRecordAt(const TzoltAllg& tables, std::int32_t index);         ///< from 0

} // namespace zolt

#pragma GCC visibility pop
