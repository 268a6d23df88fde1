// The Piemonte certificate's rules that need no document: the defaults of the
// dialog, the code lists, and the codes and texts the registry's file derives
// from the engine (limiting heat pump, classes, plant arrangement, terminals,
// renewables, mean transmittances).
#include "certificates/piemonte/AttestatoCertificazionePiemonte.h"

#include "../CertificatesTestLocali.h"
#include "../MotoreProva.h"
#include "engine/rules/Classificazioni.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo::certificates {
namespace {

using prova::kInf;
using prova::kNaN;
using engine::TUNIPompaDiCaloreTipo;

std::string Testo(const Variant &v) { return v.IsNullOrEmpty() ? "null" : v.AsString(); }

TEST(CertificazionePiemonteRegole, DefaultReasonAndDraftingData)
{
    const Variant null = Variant::Null();
    const struct {
        int TipoVerifica;
        Variant TipoIntervento, Stored;
        const char *Atteso;
    } motivazioni[] = {
        {2, 0, 5, "3"},     {3, 1, 4, "3"},      // the tax-deduction check wins over a stored reason
        {0, 0, 5, "5"},     {0, 0, null, "8"},   // without works a stored reason stays, else "Altro"
        {0, 0, 0, "8"},     {1, 1, 5, "1"},      // a new building
        {0, 3, 7, "2"},     {0, null, 4, "4"},   // other works; no kind of works reads as none
    };
    for (const auto &c : motivazioni)
        EXPECT_EQ(Testo(MotivazioneIniziale(c.TipoVerifica, c.TipoIntervento, c.Stored)), c.Atteso)
            << c.TipoVerifica << " " << Testo(c.TipoIntervento) << " " << Testo(c.Stored);

    const struct {
        Variant TipoIntervento, Stored;
        const char *Atteso;
    } redazione[] = {{1, 3, "1"}, {1, null, "1"}, {0, 3, "3"}, {2, 1, "1"}, {2, null, "2"}, {0, 0, "2"}};
    for (const auto &c : redazione)
        EXPECT_EQ(Testo(DatiRedazioneIniziale(c.TipoIntervento, c.Stored)), c.Atteso)
            << Testo(c.TipoIntervento) << " " << Testo(c.Stored);
}

TEST(CertificazionePiemonteRegole, CodeListsKeepTheirOrderAndTheHotWaterRows)
{
    std::vector<int> ids;
    for (const auto &v : MotivazioniPiemonte()) ids.push_back(v.ID);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 8}));
    EXPECT_EQ(DescrizioneCodicePiemonte(CombustibiliACSPiemonte(), 10), "Volume di acs non richiesto");
    EXPECT_EQ(DescrizioneCodicePiemonte(CombustibiliACSPiemonte(), 12), "Impianti misti");
    EXPECT_EQ(DescrizioneCodicePiemonte(CombustibiliRiscaldamentoPiemonte(), 9), "Solare termico");
    EXPECT_EQ(DescrizioneCodicePiemonte(CombustibiliRiscaldamentoPiemonte(), 10), "");
    EXPECT_EQ(CombustibiliACSPiemonte().size(), CombustibiliRiscaldamentoPiemonte().size() + 2);
}

TEST(CertificazionePiemonteRegole, LimitingHeatPump)
{
    using enum TUNIPompaDiCaloreTipo;
    const TPompaCalorePiemonte ariaAcqua30{uePompaDiCaloreAriaAcqua, true, 3.0},
        ariaAcqua36{uePompaDiCaloreAriaAcqua, true, 3.6}, gas{uePompaDiCaloreAriaAcqua, false, 1.2},
        acquaAcqua{uePompaDiCaloreAcquaAcqua, true, 4.4}, nullo{uePompaDiCaloreTerrenoAcqua, true, 0},
        infinito{uePompaDiCaloreAriaAria, true, kInf}, nan{uePompaDiCaloreAriaAria, false, kNaN};
    const struct {
        const char *Nome;
        std::vector<TPompaCalorePiemonte> Pompe;
        double COP, Limite;
    } casi[] = {
        {"two electric air-water", {ariaAcqua30, ariaAcqua36}, 3.0, 3.2},
        {"a gas pump beside them", {ariaAcqua36, gas, ariaAcqua30}, 1.2, 1.3},
        {"water-water on its own limit", {acquaAcqua, ariaAcqua36}, 4.4, 4.0},
        {"a COP of 0 alone gives its limit", {nullo}, kInf, 4.0},
        {"an uncomputed COP does not compete", {infinito, ariaAcqua36, nan}, 3.6, 3.2},
        {"no heat pump", {}, kInf, -kInf},
        {"a tie keeps the first",
         {TPompaCalorePiemonte{uePompaDiCaloreAriaAria, true, 3.2}, TPompaCalorePiemonte{uePompaDiCaloreAcquaAcqua, true, 4.0}},
         3.2,
         3.2},
    };
    for (const auto &c : casi) {
        const TPompaLimitante r = FindLimitingHeatPump(c.Pompe);
        EXPECT_EQ(r.COP, c.COP) << c.Nome;
        EXPECT_EQ(r.Limite, c.Limite) << c.Nome;
    }
}

TEST(CertificazionePiemonteRegole, ClassAndSummerCodes)
{
    const struct {
        double ETeIT;
        int Codice;
    } estiva[] = {{9.99, 1}, {10, 2}, {29.9, 3}, {39, 4}, {40, 5}, {57, 5}, {-1, 1}, {kNaN, 1}, {kInf, 5}};
    for (const auto &c : estiva) EXPECT_EQ(GetQualitaEstivaCode(c.ETeIT), c.Codice) << c.ETeIT;

    const std::pair<const char *, int> nazionali[] = {{"A+", 1}, {"A", 2}, {"C", 4}, {"G", 8}, {"NC", 0}, {"", 0}};
    for (const auto &[classe, codice] : nazionali) EXPECT_EQ(GetClasseNazionaleCode(classe), codice) << classe;

    auto scala = std::make_shared<engine::TUNIClassificazioni>();
    const std::pair<const char *, double> righe[] = {{"A+", 27}, {"A", 44}, {"B", 82}, {"NC", kInf}};
    for (const auto &[classe, limite] : righe) {
        auto r = std::dynamic_pointer_cast<engine::IUNIClassificazione>(scala->Add());
        r->SetClasse(classe);
        r->SetLimite(limite);
    }
    const std::pair<double, int> regionali[] = {{10, 1}, {27, 2}, {43.9, 2}, {82, 4}, {1e6, 4}, {kNaN, 4}};
    for (const auto &[valore, codice] : regionali) EXPECT_EQ(GetClasseEnergeticaCode(scala, valore), codice) << valore;
    EXPECT_EQ(GetClasseEnergeticaCode(nullptr, 10), 0);

    EXPECT_EQ(GetDestinazioneUsoCode(engine::TUNIClasse::uecE11), 2);
    EXPECT_EQ(GetDestinazioneUsoCode(engine::TUNIClasse::uecE12), 19);
    EXPECT_EQ(GetDestinazioneUsoCode(engine::TUNIClasse::uecE8), 17);
    EXPECT_EQ(RoundFinite(4, kInf), 0);
    EXPECT_EQ(RoundFinite(4, kNaN), 0);
    EXPECT_EQ(RoundFinite(4, 0.12345), 0.1235);
    EXPECT_EQ(RoundFinite(4, -0.12345), -0.1235);
}

TEST(CertificazionePiemonteRegole, PlantArrangementAndHeatingTexts)
{
    EXPECT_EQ(GetCodiceTipoImpianto({{1}, {2}}), 1) << "two plants, one unit each";
    EXPECT_EQ(GetCodiceTipoImpianto({{1, 2}}), 2) << "one plant for both units";
    EXPECT_EQ(GetCodiceTipoImpianto({{1, 1}, {2}}), 1) << "two zones of one unit";
    EXPECT_EQ(GetCodiceTipoImpianto({}), 3) << "no heating link";

    using enum engine::TUNIEmissioneTerminali;
    EXPECT_EQ(GetTerminaliErogazione({ueEmissioneRadiatoriPareteEsterna, ueEmissioneRadiatoriPareteInterna}),
              "Radiatori");
    EXPECT_EQ(GetTerminaliErogazione({ueEmissionePannelliPavimento, ueEmissioneCustom, ueEmissioneVentilconvettori,
                                      ueEmissionePannelliParete}),
              "Pannelli radianti, Ventilconvettori");
    EXPECT_EQ(GetTerminaliErogazione({}), "");
    using enum engine::TUNIRegolazioneTipo;
    EXPECT_EQ(GetTipiRegolazione({ueRegolazioneClimaticaAmbiente, ueRegolazioneCustom, ueRegolazioneClimaticaAmbiente,
                                  ueRegolazioneZona}),
              "Climatica + ambiente con regolatore, Solo zona con regolatore");

    const struct {
        TTecnologieRinnovabili T;
        const char *Testo;
    } rinnovabili[] = {
        {{true, true, false, false}, "Impianto solare termico, impianto solare fotovoltaico"},
        {{false, false, false, true}, "Pompa di calore"},
        {{false, true, true, true}, "Impianto solare fotovoltaico, generatore di calore a biomassa, pompa di calore"},
        {{}, ""},
    };
    for (const auto &c : rinnovabili) EXPECT_EQ(GetTecnologieRinnovabili(c.T), c.Testo);
}

TEST(CertificazionePiemonteRegole, RenewableShareAndSelfConsumption)
{
    const struct {
        double Rinnovabile, Totale, Quota;
    } quote[] = {{50, 50, 100}, {0, 80, 0}, {0, 0, 0}, {1e-9, 5e-9, 0}, {1, 3, 33.33}, {2, 3, 66.67}, {120, 100, 100}};
    for (const auto &c : quote)
        EXPECT_DOUBLE_EQ(QuotaFontiRinnovabili(c.Rinnovabile, c.Totale), c.Quota) << c.Rinnovabile << "/" << c.Totale;
    EXPECT_DOUBLE_EQ(AutoconsumoTermico(300, 100), 0.75);
    EXPECT_TRUE(std::isnan(AutoconsumoTermico(300, 0)));
    EXPECT_DOUBLE_EQ(AutoconsumoElettrico(40, 100), 0.4);
    EXPECT_DOUBLE_EQ(AutoconsumoElettrico(400, 100), 1) << "at most all of it";
    EXPECT_TRUE(std::isnan(AutoconsumoElettrico(40, 0)));
}

TEST(CertificazionePiemonteRegole, MeanTransmittances)
{
    using enum engine::TUNITipoStruttura;
    TSuperficieFinestra finestra;
    finestra.A = 2;
    finestra.U0 = 1.4;
    finestra.ACassonetto = 0.5;
    finestra.UCassonetto = 1.0;
    TSuperficieFinestra lucernario;
    lucernario.A = 1;
    lucernario.U0 = 2.0;
    lucernario.ACassonetto = 0.4;
    lucernario.UCassonetto = 3.0;
    const TSuperficieLocale parete{uetsPareteEsterna, 10, 0.3, {finestra}};
    const TSuperficieLocale tetto{uetsSoffittoEsterno, 50, 0.2, {lucernario}};
    const TSuperficieLocale pavimento{uetsPavimentoEsterno, 40, 0.5, {}};

    TTrasmittanzeMedie u = ComputeAverageTransmittances({parete, pavimento});
    EXPECT_NEAR(u.Opache, 3.5 / 10.5, 1e-12);
    EXPECT_DOUBLE_EQ(u.Trasparenti, 1.4);
    // The roof and its box stay out of the opaque mean; its window joins the transparent one.
    u = ComputeAverageTransmittances({parete, tetto});
    EXPECT_NEAR(u.Opache, 3.5 / 10.5, 1e-12);
    EXPECT_NEAR(u.Trasparenti, (2 * 1.4 + 2.0) / 3, 1e-12);
    // A box without transmittance adds no area.
    TSuperficieFinestra senza = finestra;
    senza.UCassonetto = 0;
    u = ComputeAverageTransmittances({TSuperficieLocale{uetsPareteEsterna, 10, 0.3, {senza}}});
    EXPECT_DOUBLE_EQ(u.Opache, 0.3);
    u = ComputeAverageTransmittances({pavimento});
    EXPECT_EQ(u.Opache, 0);
    EXPECT_EQ(u.Trasparenti, 0);
}

} // namespace
} // namespace kelvo::certificates

namespace kelvo::certificates {
namespace {

using namespace prova;

// The walk over the engine's certified units: which plants heat which units,
// the terminals of the zones, the renewables and the heat pumps met.
TEST(CertificazionePiemonteMotore, PlantsTerminalsAndRenewablesOfTheCertifiedUnits)
{
    enum Disposizione { UnaPerUnita, UnaPerEntrambe, SoloAcquaCalda };
    const struct {
        Disposizione D;
        int Codice, Servite;
    } casi[] = {{UnaPerUnita, 1, 2}, {UnaPerEntrambe, 2, 2}, {SoloAcquaCalda, 3, 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(int(c.D));
        MotoreProva m;
        m.Combustibile(7, 9.5, 1.05);
        auto z1 = m.Zona(m.Subalterno(11), 101), z2 = m.Zona(m.Subalterno(12), 102);
        auto s1 = std::dynamic_pointer_cast<engine::IUNISistemaRiscaldamento>(z1->GetSistemiRiscaldamento()->Add());
        auto s2 = std::dynamic_pointer_cast<engine::IUNISistemaRiscaldamento>(z2->GetSistemiRiscaldamento()->Add());
        s1->SetEmissioneTerminali(engine::TUNIEmissioneTerminali::ueEmissioneRadiatoriPareteEsterna);
        s2->SetEmissioneTerminali(engine::TUNIEmissioneTerminali::ueEmissioneRadiatoriPareteInterna);
        auto c1 = m.Centrale(1), c2 = m.Centrale(2);
        m.Generatore(c1, "GeneratoreCombustione", 5, {ueServizioRiscaldamento, ueServizioAcquaCalda}, 7);
        m.Generatore(c2, "GeneratoreCombustione", 6, {ueServizioRiscaldamento, ueServizioAcquaCalda}, 7);
        m.Generatore(c1, "SolareTermico", 7, {ueServizioAcquaCalda}, 0);
        m.Generatore(c2, "PompaDiCalore", 8, {ueServizioRiscaldamento}, 0);
        switch (c.D) {
        case UnaPerUnita:
            m.Collega(z1, c1, {ueServizioRiscaldamento, ueServizioAcquaCalda});
            m.Collega(z2, c2, {ueServizioRiscaldamento});
            break;
        case UnaPerEntrambe:
            m.Collega(z1, c1, {ueServizioRiscaldamento});
            m.Collega(z2, c1, {ueServizioRiscaldamento});
            m.Collega(z2, c2, {ueServizioAcquaCalda});
            break;
        case SoloAcquaCalda:
            m.Collega(z1, c1, {ueServizioAcquaCalda});
            m.Collega(z2, c2, {ueServizioAcquaCalda});
            break;
        }
        const TDatiImpiantiPiemonte d = RaccogliDatiImpianti(m.certificazione);
        EXPECT_EQ(GetCodiceTipoImpianto(d.UnitaPerCentrale), c.Codice);
        EXPECT_EQ(d.UnitaServite, c.Servite);
        EXPECT_EQ(d.ZonaRiscaldata, c.Servite > 0);
        EXPECT_EQ(GetTerminaliErogazione(d.Terminali), "Radiatori");
        EXPECT_EQ(GetTecnologieRinnovabili(d.Rinnovabili), "Impianto solare termico, pompa di calore");
        ASSERT_EQ(d.Pompe.size(), 1u);
        EXPECT_TRUE(d.Pompe[0].Elettrica);
        // Without performance data the pump has no COP, but its limit stands.
        EXPECT_TRUE(std::isnan(d.Pompe[0].COP));
        const TPompaLimitante limitante = FindLimitingHeatPump(d.Pompe);
        EXPECT_TRUE(std::isinf(limitante.COP));
        EXPECT_EQ(limitante.Limite, LimitePompaCalore(d.Pompe[0]));
    }
}

} // namespace
} // namespace kelvo::certificates
