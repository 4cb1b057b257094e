#include "engine/app/process_memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#include "engine/core/log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace olg {

void keep_freed_memory() {
#if defined(__GLIBC__)
    // Freed memory at the top of the heap stays up to this much; blocks up to the largest mmap
    // threshold glibc takes come from the heap, so freeing them unmaps nothing.
    constexpr int kKeepFree = 512 << 20;
    constexpr int kLargestFromHeap = 32 << 20;
    if (!mallopt(M_TRIM_THRESHOLD, kKeepFree) || !mallopt(M_MMAP_THRESHOLD, kLargestFromHeap))
        log_error("heap: the allocator refused the thresholds");
#endif
}

}  // namespace olg
