#pragma once

#include "elements/FieldValue.h"

#include <nlohmann/json.hpp>

namespace zolt {

// Key order is kept so that scene files, state dumps and op lines read in a stable order.
using Json = nlohmann::ordered_json;

// A field or host item value as a scene writes it. Throws FieldValueError naming what
// `kind` takes when the JSON value is of no field type; FromFieldValue and
// FieldDescription::Set check the type and range.
FieldValue FieldValueFromJson(const Json& value, const ValueKind& kind);
Json FieldValueToJson(const FieldValue& value);

// A JSON value as a V; throws FieldValueError when it is no V or out of V's range.
template <class V> V ValueFromJson(const Json& value) {
    return FromFieldValue<V>(FieldValueFromJson(value, KindOf<V>()));
}

} // namespace zolt
