#include "lib/containers/Allocators.h"

#include <cstdlib>
#include <new>
#include <unistd.h>

namespace kelvo::containers {

int TAllocator::PageSize()
{
    static const int size = [] {
        long s = ::sysconf(_SC_PAGESIZE);
        return s > 0 ? int(s) : 4096;
    }();
    return size;
}

TAllocator::TAllocator(int blockSize, int pageSize)
{
    const int word = int(sizeof(void *));
    if (blockSize < word)
        blockSize = word;
    blockSize_ = (blockSize + word - 1) / word * word;
    int page = pageSize > 0 ? pageSize : PageSize();
    blocksPerChunk_ = page / blockSize_;
    if (blocksPerChunk_ < 1)
        blocksPerChunk_ = 1;  // blocks larger than a page: one per chunk
}

TAllocator::~TAllocator()
{
    FreeAll();
}

void TAllocator::NewChunk()
{
    size_t bytes = size_t(blockSize_) * size_t(blocksPerChunk_);
    void *memory = std::calloc(1, bytes);
    if (!memory)
        throw std::bad_alloc();
    Chunk *chunk = static_cast<Chunk *>(std::malloc(sizeof(Chunk)));
    if (!chunk) {
        std::free(memory);
        throw std::bad_alloc();
    }
    *chunk = Chunk{memory, blocksPerChunk_, chunks_};
    chunks_ = chunk;
    ++chunkCount_;
    // Consecutive blocks form the free list, the first block at its head.
    auto *base = static_cast<char *>(memory);
    for (int i = blocksPerChunk_ - 1; i >= 0; --i) {
        auto *block = reinterpret_cast<FreeBlock *>(base + size_t(i) * size_t(blockSize_));
        block->Next = free_;
        free_ = block;
    }
}

void *TAllocator::Alloc()
{
    if (!free_)
        NewChunk();
    FreeBlock *block = free_;
    free_ = block->Next;
    // A block from a new chunk must read as zero, its link included.
    block->Next = nullptr;
    return block;
}

void TAllocator::Free(void *block)
{
    if (!block)
        return;
    auto *b = static_cast<FreeBlock *>(block);
    b->Next = free_;
    free_ = b;
}

void TAllocator::FreeAll()
{
    while (chunks_) {
        Chunk *next = chunks_->Next;
        std::free(chunks_->Memory);
        std::free(chunks_);
        chunks_ = next;
    }
    chunkCount_ = 0;
    free_ = nullptr;
}

} // namespace kelvo::containers
