#pragma once

#include <zolt/elements/FieldValue.h>

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace zolt {

/// Only declared here, so that a header naming Json does not make every file that includes it
/// read the whole JSON library; a file that works with values includes <nlohmann/json.hpp>.
/// Key order is kept so that scene files, state dumps and op lines read in a stable order.
using Json = nlohmann::ordered_json;

/// A field or host item value as a scene writes it. Throws FieldValueError naming what
/// `kind` takes when the JSON value is of no field type; FromFieldValue and
/// FieldDescription::Set check the type and range.
FieldValue FieldValueFromJson(const Json& value, const ValueKind& kind);
Json FieldValueToJson(const FieldValue& value);
/// A field's value, a coded value by its name where it has one.
Json FieldValueToJson(const FieldValue& value, const ValueKind& kind);

/// A JSON value as a V; throws FieldValueError when it is no V or out of V's range.
template <class V> V ValueFromJson(const Json& value) {
    return FromFieldValue<V>(FieldValueFromJson(value, KindOf<V>()));
}

/// What keeps a JSON text from being parsed into a Json value safely, found without building
/// one: bad syntax, a number beyond the range of a double, or arrays and objects nested more
/// than `maxDepth` deep (copying and freeing values recurses once per level, so deeper texts
/// could run out of stack). The text names the place, e.g. "host.FormLeft: Zeile 1, Spalte 25:
/// Zahl außerhalb des Bereichs: 1e400"; nullopt when the text is fine.
std::optional<std::string> JsonTextProblem(std::string_view text, std::size_t maxDepth);

} // namespace zolt

#pragma GCC visibility pop
