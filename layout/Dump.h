#pragma once

// Readable dumps of the tables: every field of every record, named by name or by kind and
// byte offset ("i16_4", "b120", "s102"); strings as their length byte and decoded text.

#include "layout/Records.h"
#include "layout/zoltAllg.h"
#include "layout/zoltAllg0.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zolt {

// With a table name only that table is dumped; an unknown name throws std::invalid_argument
// that lists the valid names.
nlohmann::ordered_json DumpLayout0707(const TzoltAllg0& old, const Tab15Record& tab15,
                                      std::optional<std::string> table);
nlohmann::ordered_json DumpLayout1009(const TzoltAllg& tables, std::optional<std::string> table);

// Decodes Windows code page 1252 text to UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

} // namespace zolt
