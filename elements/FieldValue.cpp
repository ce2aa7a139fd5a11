/*
 * Words the message for a value that does not fit, and translates between coded integers and their
 * names by scanning the kind's name table.
 */
#include <zolt/elements/FieldValue.h>

namespace zolt {

std::string ValueKind::Expected() const {
    switch (Type) {
    case FieldType::Boolean:
        return "true oder false";
    case FieldType::String:
        return "eine Zeichenkette";
    case FieldType::Integer:
        // Only integers go on to the text below, which needs the range and names.
        break;
    }
    std::string expected =
        "eine ganze Zahl von " + std::to_string(Min) + " bis " + std::to_string(Max);
    for (std::size_t i = 0; i < Names.size(); ++i) {
        expected += i == 0 ? " oder einer der Namen " : ", ";
        expected += Names[i].Name;
    }
    return expected;
}

const ValueName* ValueKind::Find(std::string_view name) const {
    for (const ValueName& named : Names) {
        if (named.Name == name) {
            return &named;
        }
    }
    return nullptr;
}

// If several names share a value, the first in the table is returned.
const ValueName* ValueKind::Find(std::int64_t value) const {
    for (const ValueName& named : Names) {
        if (named.Value == value) {
            return &named;
        }
    }
    return nullptr;
}

} // namespace zolt
