#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#pragma GCC visibility push(default)

namespace zolt {

/// A string of capacity N as it lies in a layout record: one length byte, then N characters
/// of code page 1252. Only the first Length characters count; the rest is slack.
template <std::size_t N> struct ShortString {
    static_assert(N >= 1 && N <= 255, "the length byte holds at most 255");
    static constexpr std::size_t Capacity = N;

    std::uint8_t Length;
    char Chars[N];

    /// The significant characters. A length byte above the capacity is read as the capacity.
    std::string_view View() const {
        return std::string_view(Chars, std::min<std::size_t>(Length, N));
    }

    /// Sets the text (cut to the capacity); the slack after it is left alone.
    void Assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), N);
        Length = static_cast<std::uint8_t>(n);
        if (n > 0) {
            std::memcpy(Chars, text.data(), n);
        }
    }
};

/// Copies a string of capacity N by its meaning: the length is cut to the capacity and only
/// that many characters are copied, so the slack of `to` keeps whatever it held before. The
/// loop over all N characters, each taken from `from` or kept, has no branch and no call.
template <std::size_t N>
#if defined(__GNUC__)
/// Called for every string of every record: a call each would cost more than the copy.
[[gnu::always_inline]]
#endif
inline void
CopyShortString(const std::byte* from, std::byte* to) {
    const std::size_t n = std::min<std::size_t>(std::to_integer<std::size_t>(from[0]), N);
    to[0] = static_cast<std::byte>(n);
    for (std::size_t i = 0; i < N; ++i) {
        to[1 + i] = i < n ? from[1 + i] : to[1 + i];
    }
}

template <std::size_t N> void CopyShortString(const ShortString<N>& from, ShortString<N>& to) {
    CopyShortString<N>(reinterpret_cast<const std::byte*>(&from),
                       reinterpret_cast<std::byte*>(&to));
}

} // namespace zolt

#pragma GCC visibility pop
