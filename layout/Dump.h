#pragma once

// Readable dumps of the tables as JSON text: every field of every record, named by name or by
// kind and byte offset ("i16_4", "b120", "s102"); strings as their length byte and their text
// decoded from code page 1252.

#include "layout/zoltAllg.h"
#include "layout/zoltAllg0.h"

#include <optional>
#include <string>

namespace zolt {

// The dump, indented by two blanks. With a table name only that table is dumped; an unknown
// name throws std::invalid_argument that lists the valid names.
std::string DumpLayout0707(const TzoltAllg0& old, const Tab15Record& tab15,
                           std::optional<std::string> table);
std::string DumpLayout1009(const TzoltAllg& tables, std::optional<std::string> table);

} // namespace zolt
