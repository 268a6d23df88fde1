// The document template "Template.mdb" as the build makes it from data/.

#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string kTemplate = std::string(KELVO_DATA_BUILD_DIR) + "/Template.mdb";

TEST(TemplateTest, BuildsWithTheCurrentVersion)
{
    ASSERT_TRUE(std::filesystem::exists(kTemplate)) << kTemplate;
    EXPECT_EQ(kelvo::db::ReadDatabaseVersion(kTemplate, ""), 1 * 256 + 24);
}

} // namespace
