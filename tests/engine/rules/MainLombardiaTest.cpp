// The rules of Lombardy: its dates, its window limits until 2017 and its
// renewable coefficients.

#include "RegionaliProva.h"

#include "engine/rules/MainLombardia.h"

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using LombardiaTest = RegionaleProva<TUNIEngineLombardia, TUNICertificazioneLombardia>;

// Checks the dates of the Lombard engine and the period in which its windows follow the
// tax-deduction limits. Expected limits are not written as numbers but requested from the engine's
// own deduction table or from the national class object, so a changed table does not break the
// tests while a wrong choice of table does. The application date has to be set before a limit is
// read, because it decides which table answers.
TEST_F(LombardiaTest, TheLastDayOf2015IsBelowTheMinimumDate)
{
    // TDateTime counts whole days, so 42369 is the day directly before 1 January 2016 (42370) and
    // tests the edge itself.
    constexpr TDateTime k20151231 = 42369;
    EXPECT_LT(k20151231, engine->GetDataApplicazioneMinima());
    EXPECT_DOUBLE_EQ(engine->GetDataApplicazioneMinima(), k20160101);
    EXPECT_DOUBLE_EQ(TUNIEngineLombardia::Class().GetDataApplicazioneMinima(), k20160101);
    EXPECT_DOUBLE_EQ(engine->GetDataNZEB(), k20151001);
    EXPECT_DOUBLE_EQ(engine->GetDataObbligoNZEB(), k20151001);
}

TEST_F(LombardiaTest, UnderThe2015RulesWindowsTakeTheDeductionLimitUntil2017)
{
    // The first day on which the special window limit no longer holds: 42370 plus the 366 days of
    // 2016 gives 42736.
    constexpr TDateTime k20170101 = 42736;
    engine->SetDataApplicazione(k20160101);
    const Variant detrazioni = engine->GetTrasmittanzaLimiteDetrazioni(TUNITipoLimite::ueLimiteFinestre);
    EXPECT_DOUBLE_EQ(engine->GetLimiteCallback(TUNITipoLimite::ueLimiteFinestre).AsFloat(), detrazioni.AsFloat());
    // The class object knows no document, so zone 'E' and the date are passed by hand. They must
    // match the fixture's climate zone and the date set on the engine, or the two sides would
    // compare different limits.
    const TUNIEngineClass &nazionale = TUNIEngine::Class();
    // Walls and the later dates keep the national limits.
    EXPECT_DOUBLE_EQ(engine->GetLimiteCallback(TUNITipoLimite::ueLimitePareti).AsFloat(),
                     nazionale.GetTrasmittanzaLimite('E', true, TUNITipoLimite::ueLimitePareti, false, k20160101)
                         .AsFloat());
    engine->SetDataApplicazione(k20170101);
    EXPECT_DOUBLE_EQ(engine->GetLimiteCallback(TUNITipoLimite::ueLimiteFinestre).AsFloat(),
                     nazionale.GetTrasmittanzaLimite('E', true, TUNITipoLimite::ueLimiteFinestre, false, k20170101)
                         .AsFloat());
}

} // namespace
