#include "LoaderProva.h"

namespace kelvo::engine::testing {
namespace {

using EngineLoaderTest = LoaderProva;

TEST_F(EngineLoaderTest, UnNuovoLoaderHaUnMotoreVuotoDellaClasseDelDocumento)
{
    auto loader = NuovoLoader(true);
    ASSERT_NE(loader->GetEngine(), nullptr);
    EXPECT_TRUE(loader->GetEngine()->GetDiagnosi());
    EXPECT_EQ(loader->GetEngine()->GetCentraliTermiche()->GetCount(), 0);
    EXPECT_FALSE(doc->HasEngine());
}

} // namespace
} // namespace kelvo::engine::testing
