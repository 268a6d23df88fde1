#pragma once
// An indexed list of pointer-sized values stored as a hashed array tree: a
// directory of 2^p leaves of 2^p values each (capacity 4^p). Indexing is
// constant-time, growth copies each value only a few times over the list's
// life and the waste stays in the order of the square root of the capacity.

#include "lib/util/Exceptions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo::containers {

class EHATListError : public kelvo::Exception {
public:
    using Exception::Exception;
};

class THATList {
public:
    using Value = void *;

    // Largest capacity accepted (16383 squared); the largest usable is 4^13.
    static constexpr int64_t MaxCapacity = 268402689;

    THATList();
    virtual ~THATList();
    THATList(const THATList &) = delete;
    THATList &operator=(const THATList &) = delete;

    // p becomes the smallest power of at least 1 for which 4^p exceeds n.
    // "Invalid capacity value (%d)" with 4^p when that is below Count or
    // above MaxCapacity.
    void SetCapacity(int64_t n);
    // Moves to the next power of 4.
    virtual void Grow();

    // Indices are not checked: callers pass valid ones (0 <= i <= Count for Insert).
    void Insert(int i, Value x);
    void Delete(int i);
    Value Get(int i) const { return leaves_[size_t(i >> power_)][size_t(i & mask_)]; }
    void Put(int i, Value x) { leaves_[size_t(i >> power_)][size_t(i & mask_)] = x; }
    void Exchange(int i, int j);
    void Clear();

    // Count * 100 div the slots held (allocated leaves and the directory).
    int GetEfficiency() const;

    int Count() const { return count_; }
    int64_t Capacity() const { return capacity_; }
    int Power() const { return power_; }
    int LeafSize() const { return 1 << power_; }
    int LeafCount() const { return leafCount_; }

private:
    using Leaf = std::unique_ptr<Value[]>;

    int count_ = 0;
    int64_t capacity_ = 4;
    int power_ = 1;
    int mask_ = 1;
    std::vector<Leaf> leaves_;  // the directory: 2^p slots, leafCount_ of them allocated
    int leafCount_ = 0;
};

} // namespace kelvo::containers
