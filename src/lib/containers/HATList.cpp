#include "lib/containers/HATList.h"

#include <algorithm>
#include <cstring>

namespace kelvo::containers {

THATList::THATList() : leaves_(size_t(1) << power_) {}

THATList::~THATList() = default;

void THATList::SetCapacity(int64_t n)
{
    int p = 1;
    int64_t c = 4;
    while (c <= n && c <= MaxCapacity) {
        ++p;
        c *= 4;
    }
    if (c < count_ || c > MaxCapacity)
        throw EHATListError("Invalid capacity value (" + std::to_string(c) + ")");
    if (c == capacity_)
        return;

    const size_t leafSize = size_t(1) << p;
    std::vector<Leaf> directory(leafSize);
    int needed = count_ > 0 ? ((count_ - 1) >> p) + 1 : 0;
    // New leaves are filled in order from the old ones; if memory runs out
    // the new storage is dropped with the vector and the old one stays.
    for (int k = 0; k < needed; ++k) {
        directory[size_t(k)].reset(new Value[leafSize]());
        int first = int(size_t(k) * leafSize);
        int last = std::min(count_, int(first + int(leafSize)));
        for (int i = first; i < last; ++i)
            directory[size_t(k)][size_t(i - first)] = Get(i);
    }
    leaves_ = std::move(directory);
    leafCount_ = needed;
    power_ = p;
    mask_ = int(leafSize) - 1;
    capacity_ = c;
}

void THATList::Grow()
{
    SetCapacity(capacity_ + 1);
}

void THATList::Insert(int i, Value x)
{
    if (count_ == capacity_)
        Grow();
    const int leafSize = 1 << power_;
    if (count_ % leafSize == 0) {
        leaves_[size_t(leafCount_)].reset(new Value[size_t(leafSize)]());
        ++leafCount_;
    }
    const int target = i >> power_;
    const int lastLeaf = count_ >> power_;  // leaf that receives the new slot
    for (int k = lastLeaf; k > target; --k) {
        Value *leaf = leaves_[size_t(k)].get();
        int used = (k == lastLeaf) ? (count_ & mask_) : leafSize - 1;
        std::memmove(leaf + 1, leaf, size_t(used) * sizeof(Value));
        leaf[0] = leaves_[size_t(k - 1)][size_t(leafSize - 1)];
    }
    Value *leaf = leaves_[size_t(target)].get();
    int slot = i & mask_;
    int end = (target == lastLeaf) ? (count_ & mask_) : leafSize - 1;
    std::memmove(leaf + slot + 1, leaf + slot, size_t(end - slot) * sizeof(Value));
    leaf[slot] = x;
    ++count_;
}

void THATList::Delete(int i)
{
    const int leafSize = 1 << power_;
    const int target = i >> power_;
    const int lastLeaf = (count_ - 1) >> power_;
    Value *leaf = leaves_[size_t(target)].get();
    int slot = i & mask_;
    int end = (target == lastLeaf) ? ((count_ - 1) & mask_) : leafSize - 1;
    std::memmove(leaf + slot, leaf + slot + 1, size_t(end - slot) * sizeof(Value));
    for (int k = target + 1; k <= lastLeaf; ++k) {
        Value *next = leaves_[size_t(k)].get();
        leaves_[size_t(k - 1)][size_t(leafSize - 1)] = next[0];
        int used = (k == lastLeaf) ? ((count_ - 1) & mask_) : leafSize - 1;
        std::memmove(next, next + 1, size_t(used) * sizeof(Value));
    }
    --count_;
    if (count_ == 0 || ((count_ - 1) >> power_) < leafCount_ - 1) {
        --leafCount_;
        leaves_[size_t(leafCount_)].reset();
    }
}

void THATList::Exchange(int i, int j)
{
    Value t = Get(i);
    Put(i, Get(j));
    Put(j, t);
}

void THATList::Clear()
{
    for (auto &leaf : leaves_)
        leaf.reset();
    leafCount_ = 0;
    count_ = 0;
    SetCapacity(0);
}

int THATList::GetEfficiency() const
{
    int64_t slots = int64_t(leafCount_) * (int64_t(1) << power_) + (int64_t(1) << power_);
    return int(int64_t(count_) * 100 / slots);
}

} // namespace kelvo::containers
