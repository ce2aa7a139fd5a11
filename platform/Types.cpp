/*
 * Spells a color as hex text and counts UTF-8 characters by their first bytes.
 */
#include <zolt/platform/Types.h>

namespace vcl {

std::string TColor::Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t channel : {R, G, B}) {
        // High half first: 128 is 0x80 and gives "80", and 0 still gives two digits.
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0x0F];
    }
    return text;
}

std::size_t CharCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        // Continuation bytes 10xxxxxx belong to the character before them.
        if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
            ++count;
        }
    }
    return count;
}

} // namespace vcl
