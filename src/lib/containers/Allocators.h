#pragma once
// A pool of equal-sized memory blocks carved from page-sized chunks and
// recycled through a free list, so that map entries cost no call to the
// general memory manager except when a new chunk is needed.

#include <cstddef>

namespace kelvo::containers {

class TAllocator {
public:
    // A free block keeps the link to the next free one in its first bytes, so
    // the block size is at least a pointer; it is also rounded up to a
    // multiple of the pointer size so that blocks stay aligned for the entry
    // records they hold. pageSize 0 means the system's memory page size.
    explicit TAllocator(int blockSize, int pageSize = 0);
    ~TAllocator();
    TAllocator(const TAllocator &) = delete;
    TAllocator &operator=(const TAllocator &) = delete;

    // A block from a new chunk is zero; a recycled one keeps what it held.
    void *Alloc();
    // The block goes to the head of the free list; memory goes back to the
    // system only with FreeAll or destruction.
    void Free(void *block);
    void FreeAll();

    int BlockSize() const { return blockSize_; }
    int BlocksPerChunk() const { return blocksPerChunk_; }
    int ChunkSize() const { return blockSize_ * blocksPerChunk_; }
    int ChunkCount() const { return chunkCount_; }

    // The system's memory page size, read once.
    static int PageSize();

private:
    struct FreeBlock { FreeBlock *Next; };
    struct Chunk { void *Memory; int Blocks; Chunk *Next; };

    void NewChunk();

    int blockSize_;
    int blocksPerChunk_;
    FreeBlock *free_ = nullptr;
    Chunk *chunks_ = nullptr;
    int chunkCount_ = 0;
};

} // namespace kelvo::containers
