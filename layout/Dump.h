#pragma once

// Readable dumps of the tables as JSON text: every field of every record, named by name or by
// kind and byte offset ("i16_4", "b120", "s102"); strings as their length byte and their text
// decoded from code page 1252.

#include <zolt/layout/zoltAllg.h>
#include <zolt/layout/zoltAllg0.h>

#include <optional>
#include <string>

namespace zolt {

// The dump, indented by two blanks. With a table name only that table is dumped; an unknown
// name throws std::invalid_argument that lists the valid names. With `nonZero` a record whose
// every byte is 0 is left out, and the records of a table are an object keyed by their number
// (as in the file: from 1 in HauptgleisTab and WeicheTab, from 0 elsewhere), so that each
// keeps its place.
std::string DumpLayout0707(const TzoltAllg0& old, const Tab15Record& tab15,
                           std::optional<std::string> table, bool nonZero = false);
std::string DumpLayout1009(const TzoltAllg& tables, std::optional<std::string> table,
                           bool nonZero = false);

} // namespace zolt
