/*
 * Remembers dynamic_cast answers in a hash table, which CastTo asks through FindCast and, after a
 * miss, fills through KeepCast. The table is thread_local, so no lock is needed and each thread
 * learns its casts anew. Entries are never removed or changed, so a table only grows.
 */
#include "engine/core/Interfaces.h"

#include <cstdint>
#include <vector>

namespace kelvo::engine::detail {

namespace {

struct TCastEntry {
    const void *VTable = nullptr;  // nullptr: a free slot
    const std::type_info *From = nullptr;
    const std::type_info *To = nullptr;
    std::ptrdiff_t Offset = 0;
};

// Open addressing, at most half full; a thread meets a few hundred casts.
class TCastTable {
public:
    TCastTable() : FSlots(256) {}

    TCastEntry *Find(const void *vtable, const std::type_info &from, const std::type_info &to)
    {
        for (size_t i = Hash(vtable, from, to) & Mask();; i = (i + 1) & Mask()) {
            TCastEntry &e = FSlots[i];
            // A free slot proves the key absent; the loop ends because Keep leaves at least half
            // of the slots free.
            if (!e.VTable) return nullptr;
            if (e.VTable == vtable && e.From == &from && e.To == &to) return &e;
        }
    }

    void Keep(const void *vtable, const std::type_info &from, const std::type_info &to, std::ptrdiff_t offset)
    {
        if (Find(vtable, from, to)) return;
        // With 256 slots the 128th entry still fits; the 129th gives 258 > 256 and doubles the
        // table first.
        if (2 * (FUsed + 1) > FSlots.size()) Grow();
        Put({vtable, &from, &to, offset});
        ++FUsed;
    }

private:
    // Stands in for a modulo only while the slot count is a power of two.
    size_t Mask() const { return FSlots.size() - 1; }

    static size_t Hash(const void *vtable, const std::type_info &from, const std::type_info &to)
    {
        uint64_t h = reinterpret_cast<uintptr_t>(vtable) * 0x9E3779B97F4A7C15ull;
        h ^= reinterpret_cast<uintptr_t>(&from) * 0xC2B2AE3D27D4EB4Full;
        h ^= reinterpret_cast<uintptr_t>(&to) * 0x165667B19E3779F9ull;
        return size_t(h ^ (h >> 29));
    }

    void Put(const TCastEntry &entry)
    {
        size_t i = Hash(entry.VTable, *entry.From, *entry.To) & Mask();
        while (FSlots[i].VTable) i = (i + 1) & Mask();
        FSlots[i] = entry;
    }

    void Grow()
    {
        std::vector<TCastEntry> old(FSlots.size() * 2);
        old.swap(FSlots);
        for (const TCastEntry &e : old)
            if (e.VTable) Put(e);
    }

    std::vector<TCastEntry> FSlots;
    size_t FUsed = 0;
};

TCastTable &Table()
{
    thread_local TCastTable table;
    return table;
}

} // namespace

// A remembered failed cast also returns true, with Offset set to kNoCast; on a miss Offset is left
// untouched.
bool FindCast(const void *VTable, const std::type_info &From, const std::type_info &To, std::ptrdiff_t &Offset)
{
    const TCastEntry *e = Table().Find(VTable, From, To);
    if (!e) return false;
    Offset = e->Offset;
    return true;
}

void KeepCast(const void *VTable, const std::type_info &From, const std::type_info &To, std::ptrdiff_t Offset)
{
    Table().Keep(VTable, From, To, Offset);
}

} // namespace kelvo::engine::detail
