#include "elements/FieldValue.h"

namespace zolt {

std::string ValueKind::Expected() const {
    switch (Type) {
    case FieldType::Boolean:
        return "true or false";
    case FieldType::String:
        return "a string";
    case FieldType::Integer:
        break;
    }
    return "an integer from " + std::to_string(Min) + " to " + std::to_string(Max);
}

} // namespace zolt
