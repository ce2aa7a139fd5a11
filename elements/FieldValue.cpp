#include "elements/FieldValue.h"

namespace zolt {

std::string ValueKind::Expected() const {
    switch (Type) {
    case FieldType::Boolean:
        return "true oder false";
    case FieldType::String:
        return "eine Zeichenkette";
    case FieldType::Integer:
        break;
    }
    return "eine ganze Zahl von " + std::to_string(Min) + " bis " + std::to_string(Max);
}

} // namespace zolt
