#include "lib/containers/Maps.h"
#include <gtest/gtest.h>
TEST(Smoke, X) { kelvo::containers::THashMap m; EXPECT_EQ(m.GetCapacity(), 16); }
