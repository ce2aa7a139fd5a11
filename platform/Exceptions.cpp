#include <zolt/platform/Exceptions.h>

namespace vcl {

std::string StandardErrorText(const std::string& message) {
    // The comparison is on the unsigned byte, so a trailing UTF-8 byte also gets the full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

} // namespace vcl
