// The rules of Emilia-Romagna: the hot-water limit by activity, the total
// limit, the regional renewable power, the cogeneration alternative, the
// hot-water threshold of 40 l/g and the class scale of the old rules.

#include "RegionaliProva.h"

#include "engine/rules/MainEmiliaRomagna.h"

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using EmiliaRomagnaTest = RegionaleProva<TUNIEngineEmiliaRomagna, TUNICertificazioneEmiliaRomagna>;

// Checks the regional limits and verdicts through a fixture that supplies an engine, a building
// and a certificate c. Each test adds zones, sets their category, activity or hot-water use, and
// then either asks the engine for a limit or runs a check on c. Checks append coloured lines to
// one text on the certificate, which CalcolaVerifiche clears at its start, so the tests count how
// often a phrase occurs and rerun it between two situations. Expected numbers are mostly written
// out as products, which keeps the rate and the quantity visible.
TEST_F(EmiliaRomagnaTest, TheYearlyHotWaterAmountOfAZoneFollowsItsCategoryAndActivity)
{
    const struct {
        const char *Nome;
        TUNIClasse Classe;
        double Superficie;
        int32_t Param, Num, Giorni;
        bool CentroStorico;
        // A yearly total for the zone and not a value per square metre. For the historic centre,
        // the rate goes from 19.0 towards 13.76 by 69/148 of the way, about 16.557, and times 120
        // m2 gives about 1986.8. The hotel ignores its area: 200 days x 1.09 x 40 = 8720. Infinity
        // means that the category and activity set no limit, which differs from the 0 of a
        // restaurant without meals.
        double Atteso;
    } casi[] = {
        {"abitazione di 120 m2", TUNIClasse::uecE11, 120, 0, 0, 0, false, 1243.378},
        {"abitazione di 200 m2", TUNIClasse::uecE11, 200, 0, 0, 0, false, 8.65 * 200},
        {"abitazione di 199 m2", TUNIClasse::uecE12, 199, 0, 0, 0, false, 8.6 * 199},
        {"abitazione di 50 m2", TUNIClasse::uecE11, 50, 0, 0, 0, false, 11.95 * 50},
        {"centro storico", TUNIClasse::uecE11, 120, 0, 0, 0, true, (19.0 + (13.76 - 19.0) / 148 * 69) * 120},
        {"ufficio", TUNIClasse::uecE2, 500, 0, 7, 0, false, 662.475},
        {"albergo 3 stelle", TUNIClasse::uecE13, 300, 2, 40, 200, false, 200 * 1.09 * 40},
        {"ristorante", TUNIClasse::uecE43, 100, 13, 2, 300, false, 0},  // no meals: nothing
        {"altre scuole", TUNIClasse::uecE7, 400, 12, 100, 200, false, kInf},
        {"commercio", TUNIClasse::uecE5, 400, 0, 0, 0, false, kInf},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Nome);
        engine->SetCentroStorico(caso.CentroStorico);
        auto zona = Zona(caso.Classe, caso.Superficie);
        zona->SetLimiteACSParam(caso.Param);
        zona->SetLimiteACSNum(caso.Num);
        zona->SetLimiteACSGiorni(caso.Giorni);
        const double e = engine->GetFabbisognoACSLimite(*zona);
        // Infinity needs its own branch: EXPECT_NEAR subtracts the two values, and infinity minus
        // infinity is NaN, which is within no tolerance. The sign is checked as well, since isinf
        // also accepts minus infinity.
        if (std::isinf(caso.Atteso))
            EXPECT_TRUE(std::isinf(e) && e > 0) << e;
        else
            EXPECT_NEAR(e, caso.Atteso, 1e-3);
    }
    auto fuori = Zona(TUNIClasse::uecE13, 100);
    fuori->SetLimiteACSParam(9);  // a hospital's activity in a hotel
    // An activity that does not belong to the zone's category is an error. It gives neither 0 nor
    // infinity, both of which have a meaning of their own in the table above.
    EXPECT_THROW(engine->GetFabbisognoACSLimite(*fuori), EUNIException);
}

TEST_F(EmiliaRomagnaTest, AZoneWithoutAHotWaterLimitLeavesTheTotalAtTheEPLimitAndWritesNoEPacsLine)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    auto scuola = Zona(TUNIClasse::uecE7, 100);
    scuola->SetLimiteACSParam(12);
    scuola->SetLimiteACSNum(100);
    scuola->SetLimiteACSGiorni(200);
    EXPECT_TRUE(std::isinf(engine->GetEPWLimite(c)));
    // The infinite hot-water limit has to be left out of the sum. Added in, it would make the
    // total limit infinite and the total check could never fail.
    EXPECT_DOUBLE_EQ(engine->GetEPglLimite(c), engine->GetEPHLimite(c, true));
    c->CalcolaVerifiche();
    EXPECT_EQ(Conta(c->GetVerifiche(), "L'EPacs"), 0u);
    EXPECT_EQ(Conta(c->GetVerifiche(), "L'EPi ("), 1u);

    scuola->SetLimiteACSParam(11);  // nursery school: 0.27 x 200 days x 100 children
    // The yearly amount is divided by the 100 m2 of the zone: 0.27 x 200 x 100 = 5400, hence 54
    // per square metre, the same 54 that the total limit gains below.
    EXPECT_NEAR(engine->GetEPWLimite(c), 0.27 * 200 * 100 / 100, 1e-9);
    EXPECT_NEAR(engine->GetEPglLimite(c), engine->GetEPHLimite(c, true) + 54, 1e-9);
    c->CalcolaVerifiche();
    EXPECT_EQ(Conta(c->GetVerifiche(), "L'EPacs"), 1u);
}

TEST_F(EmiliaRomagnaTest, TheOldRulesTakeTheEPLimitOfSV07AboveIt)
{
    c->SetSuperficieDisperdente(900);  // S/V 0.9
    const double a09 = engine->GetEPHLimite(c, true);
    c->SetSuperficieDisperdente(700);
    // The two areas stand for ratios of 0.9 and 0.7 over an unchanged volume. Equal limits show
    // that the ratio is capped at 0.7 before the limit is worked out.
    EXPECT_DOUBLE_EQ(a09, engine->GetEPHLimite(c, true));
    TUNIEngine nazionale;
    nazionale.SetGG(2400);
    EXPECT_GT(nazionale.GetEPHLimite(c, true), 0);
}

TEST_F(EmiliaRomagnaTest, TheRegionalRenewablePowerCountsResidentialUnitsAndTheOtherArea)
{
    Zona(TUNIClasse::uecE11, 90);
    IUNISubalternoPtr secondo = edificio->GetSubalterni()->Add();
    secondo->SetID(12);
    Zona(TUNIClasse::uecE12, 70, secondo);
    IUNISubalternoPtr negozio = edificio->GetSubalterni()->Add();
    negozio->SetID(13);
    Zona(TUNIClasse::uecE2, 300, negozio);
    // The two dwellings bring 1 each whatever their area, and the 300 m2 office brings 1.5, so 3.5
    // in all. With the historic centre and public building flags both on, the result falls to
    // 1.925, which is 3.5 x 0.55.
    EXPECT_NEAR(c->GetPotenzaFVLimiteRegionale(), 2 + 1.5, 1e-12);
    engine->SetCentroStorico(true);
    engine->SetEdificioPubblico(true);
    EXPECT_NEAR(c->GetPotenzaFVLimiteRegionale(), 1.925, 1e-12);
}

TEST_F(EmiliaRomagnaTest, APESEqualToTheLimitFailsTheCogenerationAlternative)
{
    auto zona = Zona(TUNIClasse::uecE11, 100);
    IUNIGeneratorePtr cogeneratore =
        Generatore(zona, "Cogeneratore", {TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda});
    const std::string verificato = "Criterio alternativo fonti rinnovabili VERIFICATO.</FONT>";
    Leggi(*AsIntf<IXMLPersistent>(cogeneratore), "Cogeneratore", "<PES>0.18</PES>");  // before 2015: 0.18
    c->VerificaFERAlternativa();
    std::string v = c->GetVerifiche();
    // Equality counts as a failure, so the red line says "inferiore" although both numbers are
    // 0.18. The value is printed with three decimals and the limit with two.
    EXPECT_EQ(Conta(v, "<FONT color=#FF0000><LI>L'indice PES del cogeneratore (0,180) è inferiore al limite (0,18)"),
              1u)
        << v;

    Leggi(*AsIntf<IXMLPersistent>(cogeneratore), "Cogeneratore", "<PES>0.181</PES>");
    // VerificaFERAlternativa adds to the text already there. Without this run the red line of the
    // first attempt would still stand beside the green one.
    c->CalcolaVerifiche();  // clears the list
    EXPECT_TRUE(c->VerificaFERAlternativa());
    v = c->GetVerifiche();
    EXPECT_EQ(Conta(v, "<FONT color=#008000><LI>L'indice PES del cogeneratore (0,181) è superiore al limite (0,18)"),
              1u)
        << v;
    EXPECT_EQ(Conta(v, "<FONT color=#008000>" + verificato), 1u) << v;
}

TEST_F(EmiliaRomagnaTest, BelowFortyLitresADayTheHotWaterRenewableRequirementIsNotApplicable)
{
    auto zona = Zona(TUNIClasse::uecE11, 100);
    zona->SetVw(39.9);
    // Returns true although no renewable share was shown: a requirement that does not apply is not
    // a failed one. The flag and the grey line tell this case from a real pass.
    EXPECT_TRUE(c->VerificaRegionaleC());
    EXPECT_TRUE(c->GetFERACSNonApplicabile());
    EXPECT_EQ(Conta(c->GetVerifiche(), "<FONT color=#808080><LI>Requisito di integrazione FER di cui al punto D.3 non "
                                       "applicabile in quanto il consumo standard di acqua calda sanitaria (39,9 l/g) "
                                       "è inferiore a 40,0 l/g"),
              1u)
        << c->GetVerifiche();
    // A new check run starts over.
    c->CalcolaVerifiche();
    // The zone still uses 39.9 litres here, so the flag is cleared by the run itself, and
    // VerificaRegionaleC has to be called again to set it.
    EXPECT_FALSE(c->GetFERACSNonApplicabile());

    // Exactly 40 is no longer below the threshold, so the requirement applies and the grey line is
    // not written.
    zona->SetVw(40);
    c->VerificaRegionaleC();
    EXPECT_FALSE(c->GetFERACSNonApplicabile());
    EXPECT_EQ(Conta(c->GetVerifiche(), "punto D.3"), 0u);
}

TEST_F(EmiliaRomagnaTest, TheOldRulesRateOnTheRegionalScaleAValueEqualToALimitInTheWorseClass)
{
    IUNIClassificazioniPtr area = engine->GetClassificazione(c, 3);
    ASSERT_EQ(area->GetCount(), 8);
    EXPECT_EQ(area->GetItem(0)->GetClasse(), "A+");
    EXPECT_DOUBLE_EQ(area->GetItem(0)->GetLimite(), 25);
    // A limit opens the next class on this scale: 25 is already A, and only values below it reach
    // A+.
    EXPECT_EQ(area->Classifica(25)->GetClasse(), "A");
    EXPECT_EQ(area->Classifica(24.99)->GetClasse(), "A+");
    c->SetClasse(TUNIClasse::uecE2);  // per volume: no "A+"
    IUNIClassificazioniPtr volume = engine->GetClassificazione(c, 1);
    // The scale per volume is one row shorter because it starts at A, so the same row index means
    // a different letter on the two scales.
    ASSERT_EQ(volume->GetCount(), 7);
    EXPECT_EQ(volume->GetItem(0)->GetClasse(), "A");
    EXPECT_DOUBLE_EQ(volume->GetItem(0)->GetLimite(), 8);
}

} // namespace
