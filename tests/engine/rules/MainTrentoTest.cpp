// The rules of Trento: the provincial date of the 2015 rules, the class
// scale, the total EP limit, the air-tightness penalty and the H'T column.

#include "RegionaliProva.h"

#include "engine/core/Errors.h"
#include "engine/rules/MainTrento.h"

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using TrentoTest = RegionaleProva<TUNIEngineTrento, TUNICertificazioneTrento>;

constexpr TDateTime k20160412 = 42472;
constexpr TDateTime k20160413 = 42473;

TEST_F(TrentoTest, TheProvinceMovesToThe2015RulesOnItsOwnDate)
{
    engine->SetDataApplicazione(k20160412);
    EXPECT_FALSE(engine->IsDM2015());
    engine->SetDataApplicazione(k20160413);
    EXPECT_TRUE(engine->IsDM2015());
    EXPECT_DOUBLE_EQ(engine->GetDataNZEB(), k20160413);
    EXPECT_DOUBLE_EQ(engine->GetDataObbligoNZEB(), k20160413);
}

TEST_F(TrentoTest, TheTotalLimitIsFixedByTheUnitOfTheCategory)
{
    EXPECT_DOUBLE_EQ(engine->GetEPglLimite(c), 60);
    c->SetClasse(TUNIClasse::uecE2);
    EXPECT_DOUBLE_EQ(engine->GetEPglLimite(c), 18);
    // Under the 2015 rules a per-volume index is the audit engine's.
    engine->SetDataApplicazione(k20160413);
    engine->SetDiagnosiCaricata(true);
    EXPECT_DOUBLE_EQ(engine->GetEPglLimite(c), 17);
    engine->SetDiagnosiCaricata(false);
    EXPECT_DOUBLE_EQ(engine->GetEPglLimite(c), 60);
}

TEST_F(TrentoTest, AValueEqualToALimitBelongsToThatClass)
{
    IUNIClassificazioniPtr scala = engine->GetClassificazione(c, 1);
    ASSERT_EQ(scala->GetCount(), 10);
    EXPECT_EQ(scala->Classifica(30)->GetClasse(), "A+");
    EXPECT_EQ(scala->Classifica(30.01)->GetClasse(), "A");
    EXPECT_EQ(scala->Classifica(1000)->GetClasse(), "G");
}

TEST_F(TrentoTest, TheTwoBestClassesPayForAirLeakage)
{
    using enum TUNIServizio;
    const struct {
        double Riscaldamento;  // kWh over 100 m2
        double n50;
        double Atteso;
        int Errori;
    } casi[] = {
        {2000, 1.6, 20 + 3.0, 0},  // "A+" before 2019: (1.6 - 1.0) x 5.0
        {2000, 2.4, 20 + 5.0, 1},  // above the maximum 2.0: an error, and 2.0 counts
        {3000, 0.8, 30, 0},        // "A+" within the reference value
        {3500, 2.0, 35 + 2.5, 0},  // "A": (2.0 - 1.5) x 5.0
        {5500, 4.0, 55, 0},        // "B": no penalty
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.n50);
        engine->GetErrors()->Clear();
        c->GetQPnren()->GetServizio(ueServizioRiscaldamento)->SetValue(1, caso.Riscaldamento);
        c->Setn50BDT(caso.n50);
        EXPECT_NEAR(engine->GetEPglnren(c), caso.Atteso, 1e-9);
        // Read again: the error stays one.
        EXPECT_NEAR(engine->GetEPglnren(c), caso.Atteso, 1e-9);
        ASSERT_EQ(engine->GetErrors()->GetCount(), caso.Errori);
        if (caso.Errori) {
            IUNIErrorPtr e = engine->GetErrors()->GetItem(0);
            EXPECT_EQ(e->GetCode(), -12);
            EXPECT_EQ(e->GetData(), 30);
            EXPECT_DOUBLE_EQ(e->GetValue(), 2.4);
            EXPECT_DOUBLE_EQ(e->GetValueLim(), 2.0);
            EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelCritical);
        }
    }
}

TEST_F(TrentoTest, TheHTLimitIsReadFromTheZoneFColumn)
{
    engine->SetDataApplicazione(k20160413);
    engine->SetZonaClimatica('B');
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    c->CalcolaVerifiche();
    EXPECT_DOUBLE_EQ(c->GetHTlim(), 0.70);  // S/V 0.2; zone B would give 0.80
}

TEST_F(TrentoTest, TheClassValuesAndTheMeasuredAirChangesAreSavedWithTheCertificate)
{
    c->SetEPclasse(41.5);
    c->SetQPrenterclasse(1200);
    c->Setn50BDT(1.2);
    const std::string xml = engine->GetXML();
    auto letto = std::make_shared<TUNIEngineTrento>();
    letto->LoadXML(xml);
    auto cl = std::dynamic_pointer_cast<TUNICertificazioneTrento>(letto->GetCertificazioni()->GetItem(0));
    ASSERT_NE(cl, nullptr);
    EXPECT_DOUBLE_EQ(cl->GetEPclasse(), 41.5);
    EXPECT_DOUBLE_EQ(cl->GetQPrenterclasse(), 1200);
    EXPECT_DOUBLE_EQ(cl->Getn50BDT(), 1.2);
}

} // namespace
