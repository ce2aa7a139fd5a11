#include "Types.h"

namespace vcl {

std::string TColor::Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t channel : {R, G, B}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0x0F];
    }
    return text;
}

} // namespace vcl
