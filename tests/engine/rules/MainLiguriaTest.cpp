// The rules of Liguria: the old rules at any date, the divider rule of
// zones C to F, and the regional class scale.

#include "RegionaliProva.h"

#include "engine/rules/MainLiguria.h"

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using LiguriaTest = RegionaleProva<TUNIEngineLiguria, TUNICertificazioneLiguria>;

// Checks where the Ligurian engine departs from the national rules: the date that does not switch
// it over, the extra divider line, the condition for the mass check and the class scales. Most
// tests set the fixture's engine and certificate and read the result back, while the mass rule is
// asked of the engine's class object with all its inputs passed as arguments. The scales depend on
// the zone's area and hot-water use, which must be set before they are requested.
TEST_F(LiguriaTest, ADocumentAfterTheNationalSwitchKeepsTheOldRules)
{
    engine->SetDataApplicazione(k20160101);
    EXPECT_FALSE(engine->IsDM2015());
}

TEST_F(LiguriaTest, OnlyZonesCToFAddTheDividerLine)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    // B and C sit on either side of the boundary. A count of exactly 1 for several zones in a row
    // also shows that each CalcolaVerifiche starts a new text instead of adding to the last one.
    for (const char zona : {'A', 'B', 'C', 'E', 'F'}) {
        SCOPED_TRACE(zona);
        engine->SetZonaClimatica(zona);
        c->CalcolaVerifiche();
        EXPECT_EQ(Conta(c->GetVerifiche(), "L'edificio è realizzato in zona C, D, E o F"), zona >= 'C' ? 1u : 0u);
    }
}

TEST_F(LiguriaTest, TheMassCheckNeedsATotalRenovationBelowE7AndAt290WattsPerSquareMetre)
{
    const TUNIEngineClass &regole = TUNIEngineLiguria::Class();
    // Each row that expects false breaks a single condition: 289.9 is just under the threshold, E7
    // and E8 are outside the categories, and the last row has no total renovation. 290 itself is
    // enough, and E63 still counts as below E7.
    const struct {
        bool Totale;
        double Irradianza;
        TUNIClasse Classe;
        bool Richiesta;
    } casi[] = {
        {true, 289.9, TUNIClasse::uecE63, false}, {true, 290, TUNIClasse::uecE63, true},
        {true, 290.1, TUNIClasse::uecE63, true},  {true, 290.1, TUNIClasse::uecE11, true},
        {true, 290, TUNIClasse::uecE7, false},    {true, 300, TUNIClasse::uecE8, false},
        {false, 300, TUNIClasse::uecE11, false},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.Irradianza << " " << int(caso.Classe) << " " << caso.Totale);
        // Neither the intervention nor the zone enters the regional rule.
        EXPECT_EQ(regole.IsVerificaInerziaRichiesta(TUNITipoIntervento::ueInterventoNessuno,
                                                    TUNITipoInterventoImpianto::ueInterventoImpiantoNessuno, false,
                                                    caso.Totale, caso.Irradianza, 'F', caso.Classe),
                  caso.Richiesta);
    }
}

TEST_F(LiguriaTest, TheCombinedScaleAddsTheHotWaterLimitOfTheSameLetter)
{
    auto zona = Zona(TUNIClasse::uecE11, 100);
    zona->SetVw(200);  // W = 365 x 200 / 100 m2 = 730
    const double l = engine->GetEPHLimite(c, true);
    IUNIClassificazioniPtr invernale = engine->GetClassificazione(c, 1);
    IUNIClassificazioniPtr acqua = engine->GetClassificazione(c, 2);
    IUNIClassificazioniPtr entrambe = engine->GetClassificazione(c, 3);
    ASSERT_EQ(invernale->GetCount(), 8);
    ASSERT_EQ(acqua->GetCount(), 7);
    // The hot-water scale has no "A+", so rows cannot be paired by index. Rows 0 and 1 of the
    // combined scale both use the hot-water "A", and from there the hot-water row is one behind:
    // row 2, "B", adds 0.021 x 730 = 15.33 from row 1.
    ASSERT_EQ(entrambe->GetCount(), 8);
    EXPECT_NEAR(invernale->GetItem(0)->GetLimite(), 0.25 * l, 1e-9);
    EXPECT_NEAR(acqua->GetItem(0)->GetLimite(), 0.016 * 730, 1e-9);
    EXPECT_NEAR(entrambe->GetItem(0)->GetLimite(), 0.25 * l + 0.016 * 730, 1e-9);   // "A+" with "A"
    EXPECT_NEAR(entrambe->GetItem(2)->GetLimite(), 0.75 * l + 0.021 * 730, 1e-9);   // "B" with "B"
    EXPECT_EQ(entrambe->GetItem(7)->GetClasse(), "G");
    // The last class stays open at the top in the sum too, so the combined scale has a row for
    // values of any size.
    EXPECT_TRUE(std::isinf(entrambe->GetItem(7)->GetLimite()));
}

} // namespace
