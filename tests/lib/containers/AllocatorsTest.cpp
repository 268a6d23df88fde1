#include "lib/containers/Allocators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

using namespace kelvo::containers;

TEST(Allocator, ChunksHoldAPageOfBlocks)
{
    TAllocator a(24, 4096);
    EXPECT_EQ(a.BlockSize(), 24);
    EXPECT_EQ(a.BlocksPerChunk(), 170);
    EXPECT_EQ(a.ChunkSize(), 4080);
    EXPECT_EQ(a.ChunkCount(), 0);  // nothing before the first Alloc

    std::vector<char *> blocks;
    for (int i = 0; i < 170; ++i)
        blocks.push_back(static_cast<char *>(a.Alloc()));
    EXPECT_EQ(a.ChunkCount(), 1);
    // Blocks of a new chunk are zero and do not overlap.
    for (char *b : blocks) {
        for (int k = 0; k < 24; ++k)
            ASSERT_EQ(b[k], 0);
        std::memset(b, 0x5A, 24);
    }
    std::set<char *> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), 170u);
    for (char *b : blocks)
        for (int k = 0; k < 24; ++k)
            ASSERT_EQ(b[k], 0x5A);

    a.Alloc();
    EXPECT_EQ(a.ChunkCount(), 2);
}

TEST(Allocator, FreedBlockComesBackFirst)
{
    TAllocator a(40);
    void *x = a.Alloc();
    void *y = a.Alloc();
    a.Free(x);
    a.Free(y);
    EXPECT_EQ(a.Alloc(), y);  // last freed first
    EXPECT_EQ(a.Alloc(), x);
    EXPECT_EQ(a.ChunkCount(), 1);
}

TEST(Allocator, BlockSizeHoldsTheFreeListLink)
{
    // The link is a pointer here; sizes are rounded up to keep blocks aligned.
    struct Case { int requested; int size; int perPage; };
    for (Case c : {Case{1, 8, 512}, Case{4, 8, 512}, Case{10, 16, 256}, Case{24, 24, 170}, Case{5000, 5000, 1}}) {
        TAllocator a(c.requested, 4096);
        EXPECT_EQ(a.BlockSize(), c.size) << c.requested;
        EXPECT_EQ(a.BlocksPerChunk(), c.perPage) << c.requested;
    }
}

TEST(Allocator, FreeAllStartsOver)
{
    TAllocator a(16, 4096);
    for (int i = 0; i < 300; ++i)
        a.Alloc();
    EXPECT_EQ(a.ChunkCount(), 2);
    a.FreeAll();
    EXPECT_EQ(a.ChunkCount(), 0);
    auto *b = static_cast<char *>(a.Alloc());
    EXPECT_EQ(a.ChunkCount(), 1);
    EXPECT_EQ(b[0], 0);
}
