#include "layout/RecordMemory.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace zolt {

namespace {

#ifdef __linux__
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A list smaller than one huge page stays on the heap.
bool Huge(std::size_t bytes) {
    return bytes >= kHugePage;
}
#endif

} // namespace

void* AllocateRecords(std::size_t bytes) {
#ifdef __linux__
    if (Huge(bytes)) {
        void* records = nullptr;
        if (::posix_memalign(&records, kHugePage, bytes) != 0)
            throw std::bad_alloc();
        // Only the whole huge pages: the tail keeps small pages, so that no memory is taken
        // beyond the list. Only advice: without huge pages the memory works as any other.
        ::madvise(records, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
        return records;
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
