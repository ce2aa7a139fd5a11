#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace zolt {

// A fixed table whose records are numbered 1..N, as the layout numbers main tracks and
// turnouts. Callers with numbers from outside (element controls) check Contains first.
template <typename T, std::size_t N> class OneBasedArray {
public:
    static constexpr std::size_t Size = N;

    T& operator[](std::size_t n) {
        assert(n >= 1 && n <= N);
        return Items[n - 1];
    }
    const T& operator[](std::size_t n) const {
        assert(n >= 1 && n <= N);
        return Items[n - 1];
    }

    static constexpr bool Contains(std::int64_t n) {
        return n >= 1 && n <= static_cast<std::int64_t>(N);
    }
    static constexpr std::size_t size() { return N; }

    T* begin() { return Items.data(); }
    T* end() { return Items.data() + N; }
    const T* begin() const { return Items.data(); }
    const T* end() const { return Items.data() + N; }

    // The records in file order, for reading and writing the whole table at once.
    T* Data() { return Items.data(); }
    const T* Data() const { return Items.data(); }

    void Fill(const T& value) { Items.fill(value); }

private:
    std::array<T, N> Items{};
};

} // namespace zolt
