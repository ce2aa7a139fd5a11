#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)

namespace zolt {

/// A fixed table whose records are numbered 1..N, as the layout numbers main tracks and
/// turnouts. Callers with numbers from outside (element controls) check Contains first.
template <typename T, std::size_t N> class OneBasedArray {
public:
    static constexpr std::size_t Size = N;

    T& operator[](std::size_t n) {
        assert(n >= 1 && n <= N);
        return items_[n - 1];
    }
    const T& operator[](std::size_t n) const {
        assert(n >= 1 && n <= N);
        return items_[n - 1];
    }

    static constexpr bool Contains(std::int64_t n) {
        return n >= 1 && n <= static_cast<std::int64_t>(N);
    }
    static constexpr std::size_t size() { return N; }

    T* begin() { return items_.data(); }
    T* end() { return items_.data() + N; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + N; }

    /// The records in file order, for reading and writing the whole table at once.
    T* Data() { return items_.data(); }
    const T* Data() const { return items_.data(); }

    void Fill(const T& value) { items_.fill(value); }

private:
    std::array<T, N> items_{};
};

} // namespace zolt

#pragma GCC visibility pop
