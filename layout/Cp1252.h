#pragma once

// The code page of the strings in layout files, for the dump.

#include <string>
#include <string_view>

namespace zolt {

// Decodes Windows code page 1252 text to UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

} // namespace zolt
