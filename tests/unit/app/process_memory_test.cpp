#include "engine/app/process_memory.h"

#include <cstdlib>

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace olg {
namespace {

// Mesa frees and mallocs blocks of megabytes every frame: they must stay in the heap, neither
// mapped and unmapped per block nor trimmed off its top.
TEST(ProcessMemoryTest, LargeFreedBlocksStayInTheHeap) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's own allocator only";
#else
    keep_freed_memory();
    constexpr size_t kBlock = 8u << 20;
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    static_cast<volatile char*>(block)[kBlock - 1] = 1;
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, before.hblkhd) << "the block was mapped on its own";
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(after.arena, held.arena) << "the heap was trimmed";
    EXPECT_GE(after.fordblks, kBlock);
#endif
}

}  // namespace
}  // namespace olg
