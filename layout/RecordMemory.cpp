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
// Below this a list stays on the heap: rounding it up to huge pages would waste more than
// the faults cost.
constexpr std::size_t kHugeFrom = std::size_t{4} << 20;

bool Huge(std::size_t bytes) {
    return bytes >= kHugeFrom;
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
