#pragma once
// The deterministic random generator of the treap, the memory hash, and the
// comparison and hash functions of typed items in their four standard modes
// (ordinal or locale string rules, case-sensitive or not). A comparison and
// the hash of the same mode agree: items that compare equal hash equally.

#include "lib/containers/Variables.h"

#include <cstddef>
#include <cstdint>

namespace kelvo::containers {

// The minimal standard generator of Park and Miller.
class TRandGen {
public:
    // Seed 0 is taken as 1.
    explicit TRandGen(uint32_t seed = 1) : state_(seed ? seed : 1) {}
    // The next value, 1 to 2147483646.
    uint32_t Next();
    uint32_t State() const { return state_; }

private:
    uint32_t state_;
};

// h = 0x9E3779B9, plus each little-endian 32-bit word (the last one
// zero-extended) times 0x9E3779B9; the result rotated right by 15 bits.
uint32_t HashMemory(const void *data, size_t length);

// Negative when x sorts before y, 0 when equal, positive after. Comparing with
// the empty item gives 0.
using TCompareFunc = int (*)(const TItem &x, const TItem &y);
using THashFunc = uint32_t (*)(const TItem &item);

int CompareItemsOrdinalNoCase(const TItem &x, const TItem &y);
int CompareItemsOrdinal(const TItem &x, const TItem &y);
int CompareItemsLocaleNoCase(const TItem &x, const TItem &y);
int CompareItemsLocale(const TItem &x, const TItem &y);

uint32_t HashItemOrdinalNoCase(const TItem &item);  // A-Z upper-cased
uint32_t HashItemRaw(const TItem &item);            // both case-sensitive modes
uint32_t HashItemLocaleNoCase(const TItem &item);   // the locale's upper-casing

// The selection table, by (LocaleAware, CaseSensitive).
TCompareFunc StandardCompare(bool localeAware, bool caseSensitive);
THashFunc StandardHash(bool localeAware, bool caseSensitive);
bool IsStandardCompare(TCompareFunc compare);
bool IsStandardHash(THashFunc hash);

} // namespace kelvo::containers
