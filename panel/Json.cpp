#include "Json.h"

#include <limits>

namespace zolt {

FieldValue FieldValueFromJson(const Json& value, const ValueKind& kind) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer() &&
        (!value.is_number_unsigned() ||
         value.get<std::uint64_t>() <=
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
        return value.get<std::int64_t>();
    throw FieldValueError(kind);
}

Json FieldValueToJson(const FieldValue& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

} // namespace zolt
