#include <zolt/layout/RecordMemory.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace zolt {

namespace {

#ifdef __linux__
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Lists from this size on are mapped in one call.
constexpr std::size_t kPopulateFrom = std::size_t{256} << 10;

// A list smaller than one huge page stays on the heap.
bool Huge(std::size_t bytes) {
    return bytes >= kHugePage;
}

// Maps all pages of a list in one call: it is written from its first byte to its last at
// once, and one call costs far less than a page fault per page.
void* Populated(void* records, std::size_t bytes) {
    constexpr std::uintptr_t kPage = 4096;
    const auto start = (reinterpret_cast<std::uintptr_t>(records) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(records) + bytes) & ~(kPage - 1);
#ifdef MADV_POPULATE_WRITE
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
#endif
    return records;
}
#endif

} // namespace

void* AllocateRecords(std::size_t bytes) {
#ifdef __linux__
    if (bytes >= kPopulateFrom && !Huge(bytes)) {
        return Populated(::operator new(bytes), bytes);
    }
    if (Huge(bytes)) {
        void* records = nullptr;
        if (::posix_memalign(&records, kHugePage, bytes) != 0) {
            throw std::bad_alloc();
        }
        // Only the whole huge pages: the tail keeps small pages, so that no memory is taken
        // beyond the list. Only advice: without huge pages the memory works as any other.
        ::madvise(records, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
        return Populated(records, bytes);
    }
#endif
    return ::operator new(bytes);
}

void FreeRecords(void* records, std::size_t bytes) noexcept {
#ifdef __linux__
    if (Huge(bytes)) {
        std::free(records);
        return;
    }
#else
    (void)bytes;
#endif
    ::operator delete(records);
}

} // namespace zolt
