#include "lib/containers/HATList.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace kelvo::containers;

namespace {

void *V(intptr_t i) { return reinterpret_cast<void *>(i); }

void ExpectSame(const THATList &list, const std::vector<intptr_t> &model)
{
    ASSERT_EQ(list.Count(), int(model.size()));
    for (int i = 0; i < list.Count(); ++i)
        ASSERT_EQ(list.Get(i), V(model[size_t(i)])) << "index " << i;
    // Leaves are allocated only as far as Count needs them.
    int leaf = list.LeafSize();
    EXPECT_EQ(list.LeafCount(), (list.Count() + leaf - 1) / leaf);
}

} // namespace

TEST(HATList, CapacityGrowsByPowersOfFour)
{
    THATList list;
    EXPECT_EQ(list.Capacity(), 4);
    std::vector<int64_t> seen;
    for (int i = 0; i < 17; ++i) {
        list.Insert(i, V(i));
        seen.push_back(list.Capacity());
    }
    EXPECT_EQ(seen[3], 4);
    EXPECT_EQ(seen[4], 16);   // 5th insertion
    EXPECT_EQ(seen[15], 16);
    EXPECT_EQ(seen[16], 64);  // 17th insertion
    EXPECT_EQ(list.Power(), 3);
}

TEST(HATList, InsertAndDeleteKeepTheOrderAcrossLeaves)
{
    THATList list;
    std::vector<intptr_t> model;
    // Inserting at 0 into full leaves moves one value across each leaf boundary.
    for (int i = 0; i < 40; ++i) {
        list.Insert(0, V(i));
        model.insert(model.begin(), i);
        ExpectSame(list, model);
    }
    std::mt19937 rng(7);
    for (int step = 0; step < 2000; ++step) {
        bool insert = model.empty() || rng() % 3 != 0;
        if (insert) {
            int at = int(rng() % (model.size() + 1));
            list.Insert(at, V(step + 100));
            model.insert(model.begin() + at, step + 100);
        } else {
            int at = int(rng() % model.size());
            list.Delete(at);
            model.erase(model.begin() + at);
        }
        ExpectSame(list, model);
    }
}

TEST(HATList, DeletingTheOnlyValueOfTheLastLeafFreesIt)
{
    THATList list;
    for (int i = 0; i < 5; ++i)
        list.Insert(i, V(i));  // capacity 16, leaves of 4: two leaves
    EXPECT_EQ(list.LeafCount(), 2);
    list.Delete(2);
    EXPECT_EQ(list.LeafCount(), 1);
    ExpectSame(list, {0, 1, 3, 4});
    for (int i = 0; i < 4; ++i)
        list.Delete(0);
    EXPECT_EQ(list.LeafCount(), 0);
}

TEST(HATList, PutGetExchange)
{
    THATList list;
    for (int i = 0; i < 10; ++i)
        list.Insert(i, V(i));
    list.Put(3, V(33));
    list.Exchange(0, 9);
    ExpectSame(list, {9, 1, 2, 33, 4, 5, 6, 7, 8, 0});
}

TEST(HATList, CapacityLimits)
{
    THATList list;
    for (int i = 0; i < 20; ++i)
        list.Insert(i, V(i));
    try {
        list.SetCapacity(5);
        FAIL() << "below Count";
    } catch (const EHATListError &e) {
        EXPECT_STREQ(e.what(), "Invalid capacity value (16)");
    }
    EXPECT_EQ(list.Capacity(), 64);
    try {
        list.SetCapacity(67108864);  // would need 4^14
        FAIL() << "above the limit";
    } catch (const EHATListError &e) {
        EXPECT_STREQ(e.what(), "Invalid capacity value (268435456)");
    }
    list.SetCapacity(20);  // 4^3 = 64 stays
    EXPECT_EQ(list.Capacity(), 64);
    list.SetCapacity(64);
    EXPECT_EQ(list.Capacity(), 256);
    ExpectSame(list, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    // Lowering again while values are present keeps them.
    list.SetCapacity(20);
    EXPECT_EQ(list.Capacity(), 64);
    EXPECT_EQ(list.Get(19), V(19));
}

TEST(HATList, EfficiencyAndClear)
{
    THATList list;
    EXPECT_EQ(list.GetEfficiency(), 0);
    for (int i = 0; i < 5; ++i)
        list.Insert(i, V(i));
    // 5 values in two leaves of 4 plus a directory of 4: 500 div 12.
    EXPECT_EQ(list.GetEfficiency(), 41);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 4);
    EXPECT_EQ(list.LeafCount(), 0);
    list.Insert(0, V(1));
    EXPECT_EQ(list.Get(0), V(1));
}
