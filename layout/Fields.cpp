/*
 * Builds the key under which one value of a field appears in a dump.
 */
#include <zolt/layout/Fields.h>

namespace zolt {

std::string FieldInfo::Key(std::size_t value) const {
    if (Count == 1 && OffsetInName(Name) < 0) {
        return Name;
    }
    // With Offset 4 and Stride 2, value 3 lies at byte 10: "i16_10".
    const std::string offset = std::to_string(Offset + value * Stride);
    switch (Kind) {
    case FieldKind::Int16:
        return "i16_" + offset;
    case FieldKind::String:
        return "s" + offset;
    case FieldKind::Byte:
    case FieldKind::Group:
        break;
    case FieldKind::Padding:
        return "pad" + offset;
    }
    return "b" + offset;
}

} // namespace zolt
