// The Veneto registry's codes on small engines: the generators a service
// reaches, the plant types and renewables proposed from them, and the value
// rules of the registry's file.
#include "certificates/MotoreProva.h"

#include "certificates/abruzzo/AttestatoPrestazioneAbruzzo.h"
#include "certificates/veneto/AttestatoPrestazioneVeneto.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/GeneratoriModelli.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace kelvo::certificates {
namespace {

using namespace prova;
using enum engine::TUNIPompaDiCaloreTipo;

// One unit with a zone linked to heating plant 1; a second unit's zone is
// linked to the same plant.
struct ImpiantiVeneto : MotoreProva {
    IUNISubalternoPtr sub1 = Subalterno(10), sub2 = Subalterno(11);
    std::shared_ptr<TUNIZonaTermica> zona1 = Zona(sub1, 100), zona2 = Zona(sub2, 101);
    IUNICentraleTermicaPtr centrale = Centrale(1);

    ImpiantiVeneto()
    {
        Collega(zona1, centrale, {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento});
        Collega(zona2, centrale, {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento});
    }
    IUNIGeneratorePtr Pompa(TUNIPompaDiCaloreTipo Tipo, TUNIServizi Servizi, const IUNICentraleTermicaPtr &C = nullptr)
    {
        auto g = Generatore(C ? C : centrale, "PompaDiCalore", 50 + int(centrale->GetGeneratori()->GetCount()), Servizi, 0);
        AsIntf<IUNIPompaDiCalore>(g)->SetTipo(Tipo);
        return g;
    }
    IUNIGeneratorePtr Altro(const char *Classe, TUNIServizi Servizi, const IUNICentraleTermicaPtr &C = nullptr)
    {
        return Generatore(C ? C : centrale, Classe, 80 + int(centrale->GetGeneratori()->GetCount()), Servizi, 0);
    }
    IUNIGeneratorePtr Caldaia(TUNIGeneratoreCombustioneTipo Tipo, TUNIGeneratoreUbicazione Ubicazione)
    {
        auto g = Altro("GeneratoreCombustione", {ueServizioRiscaldamento, ueServizioAcquaCalda});
        AsIntf<IUNIGeneratoreCombustione>(g)->SetTipo(Tipo);
        AsIntf<IUNIGeneratoreCombustione>(g)->SetUbicazione(Ubicazione);
        return g;
    }
    IUNIGeneratorePtr Scaldacqua(TUNIGeneratoreApparecchioTipo Tipo, TUNIGeneratoreApparecchioVersione Versione)
    {
        auto g = Altro("ScaldaAcqua", {ueServizioAcquaCalda});
        AsIntf<IUNIScaldaAcqua>(g)->SetApparecchio(Tipo, Versione);
        return g;
    }
    Variant Proposto(TUNIServizio Servizio, int Kind)
    {
        return TipoImpiantoProposto(GetServiceGenerators(certificazione, Servizio), Kind);
    }
};

TEST(AttestatoVeneto, TheProposedPlantTypesFollowTheGenerators)
{
    const struct {
        const char *Caso;
        std::function<void(ImpiantiVeneto &)> Prepara;
        TUNIServizio Servizio;
        int Kind;
        int Atteso;  // -1: no proposal
    } casi[] = {
        {"air-water heat pump", [](ImpiantiVeneto &r) { r.Pompa(uePompaDiCaloreAriaAcqua, {ueServizioRiscaldamento}); },
         ueServizioRiscaldamento, 0, 29},
        {"ground-water heat pump",
         [](ImpiantiVeneto &r) { r.Pompa(uePompaDiCaloreTerrenoAcqua, {ueServizioRiscaldamento}); },
         ueServizioRiscaldamento, 0, 31},
        {"water-water heat pump",
         [](ImpiantiVeneto &r) { r.Pompa(uePompaDiCaloreAcquaAcqua, {ueServizioRiscaldamento}); },
         ueServizioRiscaldamento, 0, 26},
        {"district heating reached from two units",
         [](ImpiantiVeneto &r) { r.Altro("Teleriscaldamento", {ueServizioRiscaldamento}); }, ueServizioRiscaldamento,
         0, 5},
        {"a heat pump and district heating",
         [](ImpiantiVeneto &r) {
             r.Pompa(uePompaDiCaloreAriaAcqua, {ueServizioRiscaldamento});
             r.Altro("Teleriscaldamento", {ueServizioRiscaldamento});
         },
         ueServizioRiscaldamento, 0, 11},
        {"a boiler in a heated room", [](ImpiantiVeneto &r) { r.Altro("GeneratoreCombustione", {ueServizioRiscaldamento}); },
         ueServizioRiscaldamento, 0, 2},
        {"a condensing boiler and solar collectors for hot water",
         [](ImpiantiVeneto &r) {
             auto c = r.Altro("GeneratoreCombustione", {ueServizioRiscaldamento, ueServizioAcquaCalda});
             AsIntf<IUNIGeneratoreCombustione>(c)->SetTipo(TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneCondensazione);
             r.Altro("SolareTermico", {ueServizioAcquaCalda});
         },
         ueServizioAcquaCalda, 1, 1},
        {"solar collectors alone: the renewable row, no plant type",
         [](ImpiantiVeneto &r) { r.Altro("SolareTermico", {ueServizioAcquaCalda}); }, ueServizioAcquaCalda, 1, -1},
        {"nothing serves heating", [](ImpiantiVeneto &r) { r.Altro("ScaldaAcqua", {ueServizioAcquaCalda}); },
         ueServizioRiscaldamento, 0, -1},
        {"water heater", [](ImpiantiVeneto &r) { r.Altro("ScaldaAcqua", {ueServizioAcquaCalda}); },
         ueServizioAcquaCalda, 1, 6},
        {"hot-water heat pump", [](ImpiantiVeneto &r) { r.Pompa(uePompaDiCaloreAriaAcqua, {ueServizioAcquaCalda}); },
         ueServizioAcquaCalda, 1, 4},
        {"ground-air heat pump cooling",
         [](ImpiantiVeneto &r) { r.Pompa(uePompaDiCaloreTerrenoAria, {ueServizioRaffrescamento}); },
         ueServizioRaffrescamento, 2, 18},
        {"water-air heat pump cooling",
         [](ImpiantiVeneto &r) { r.Pompa(uePompaDiCaloreAcquaAria, {ueServizioRaffrescamento}); },
         ueServizioRaffrescamento, 2, 4},
        // 11 is not in the cooling list: no code the combo cannot show.
        {"a cooling generator that is no heat pump",
         [](ImpiantiVeneto &r) {
             r.Altro("GeneratoreElettrico", {ueServizioRiscaldamento, ueServizioRaffrescamento});
         },
         ueServizioRaffrescamento, 2, -1},
        {"two cooling heat pumps of different codes",
         [](ImpiantiVeneto &r) {
             r.Pompa(uePompaDiCaloreTerrenoAria, {ueServizioRaffrescamento});
             r.Pompa(uePompaDiCaloreAriaAria, {ueServizioRaffrescamento});
         },
         ueServizioRaffrescamento, 2, -1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        ImpiantiVeneto r;
        ASSERT_NO_THROW(c.Prepara(r));
        const Variant v = r.Proposto(c.Servizio, c.Kind);
        if (c.Atteso < 0) EXPECT_TRUE(v.IsNull()) << v.AsString();
        else {
            ASSERT_FALSE(v.IsNull());
            EXPECT_EQ(v.AsInteger(), c.Atteso);
        }
    }
}

// Each kind of generator the plants hold has the registry's own code: a
// boiler by its flue and condensing, in an autonomous or a centralised plant;
// a water heater by its appliance; electric ones as electric boilers.
TEST(AttestatoVeneto, EachKindOfGeneratorHasItsRegistryCode)
{
    using enum engine::TUNIGeneratoreUbicazione;
    using enum engine::TUNIGeneratoreCombustioneTipo;
    using enum engine::TUNIGeneratoreApparecchioTipo;
    using enum engine::TUNIGeneratoreApparecchioVersione;
    const struct {
        const char *Caso;
        std::function<IUNIGeneratorePtr(ImpiantiVeneto &)> Crea;
        int Riscaldamento, ACS, RiscaldamentoCentralizzato, ACSCentralizzato;
    } casi[] = {
        {"condensing boiler in a heated room",
         [](ImpiantiVeneto &r) { return r.Caldaia(ueGeneratoreCombustioneCondensazione, ueGeneratoreUbicazioneSpazioRiscaldato); },
         1, 1, 23, 23},
        {"condensing boiler in a boiler room",
         [](ImpiantiVeneto &r) { return r.Caldaia(ueGeneratoreCombustioneCondensazione, ueGeneratoreUbicazioneCentraleTermica); },
         1, 1, 23, 23},
        {"condensing boiler outdoors",
         [](ImpiantiVeneto &r) { return r.Caldaia(ueGeneratoreCombustioneCondensazione, ueGeneratoreUbicazioneEsterno); },
         1, 1, 23, 23},
        {"standard boiler in a heated room",
         [](ImpiantiVeneto &r) { return r.Caldaia(ueGeneratoreCombustioneStandard, ueGeneratoreUbicazioneSpazioRiscaldato); },
         2, 2, 22, 22},
        {"low-temperature open-flued boiler in a heated room",
         [](ImpiantiVeneto &r) {
             return r.Caldaia(ueGeneratoreCombustioneBassaTemperatura, ueGeneratoreUbicazioneTipoBSpazioRiscaldato);
         },
         25, 25, 24, 24},
        {"standard boiler in a boiler room",
         [](ImpiantiVeneto &r) { return r.Caldaia(ueGeneratoreCombustioneStandard, ueGeneratoreUbicazioneCentraleTermica); },
         25, 25, 24, 24},
        // Outdoors a boiler may be of either flue: the certifier chooses.
        {"standard boiler outdoors",
         [](ImpiantiVeneto &r) { return r.Caldaia(ueGeneratoreCombustioneStandard, ueGeneratoreUbicazioneEsterno); },
         11, 11, 11, 11},
        {"biomass boiler", [](ImpiantiVeneto &r) { return r.Altro("GeneratoreBiomasse", {ueServizioRiscaldamento}); },
         11, 11, 11, 11},
        {"electric generator", [](ImpiantiVeneto &r) { return r.Altro("GeneratoreElettrico", {ueServizioRiscaldamento}); },
         11, 6, 11, 6},
        {"electric storage water heater",
         [](ImpiantiVeneto &r) { return r.Scaldacqua(ueGeneratoreApparecchioTipoBollitoreElettrico, ueGeneratoreApparecchioVersioneCustom); },
         11, 6, 11, 6},
        {"instantaneous gas heater of type B",
         [](ImpiantiVeneto &r) { return r.Scaldacqua(ueGeneratoreApparecchioTipoGasIstantaneo, ueGeneratoreApparecchioVersioneTipoBSenzaPilota); },
         11, 25, 11, 24},
        {"storage gas heater of type C",
         [](ImpiantiVeneto &r) { return r.Scaldacqua(ueGeneratoreApparecchioTipoGasAccumulo, ueGeneratoreApparecchioVersioneTipoCSenzaPilota); },
         11, 2, 11, 22},
        {"condensing direct-fired storage heater",
         [](ImpiantiVeneto &r) { return r.Scaldacqua(ueGeneratoreApparecchioTipoBollitoreFuocoDiretto, ueGeneratoreApparecchioVersioneCondensazione); },
         11, 1, 11, 23},
        {"district heating", [](ImpiantiVeneto &r) { return r.Altro("Teleriscaldamento", {ueServizioRiscaldamento}); },
         5, 5, 5, 5},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        ImpiantiVeneto r;
        const IUNIGeneratorePtr g = c.Crea(r);
        EXPECT_EQ(GetVeNetPlantType(g, 0), c.Riscaldamento);
        EXPECT_EQ(GetVeNetPlantType(g, 1), c.ACS);
        EXPECT_EQ(GetVeNetPlantType(g, 0, true), c.RiscaldamentoCentralizzato);
        EXPECT_EQ(GetVeNetPlantType(g, 1, true), c.ACSCentralizzato);
        // The proposal reads the plant's kind from the document's centralised plants.
        const std::vector<IUNIGeneratorePtr> lista{g};
        const Variant centralizzata = TipoImpiantoProposto(lista, 0, {int(r.centrale->GetID())});
        if (InListaVeneto(TipiImpiantoServizioVeneto(0), c.RiscaldamentoCentralizzato)) {
            EXPECT_EQ(centralizzata.AsInteger(), c.RiscaldamentoCentralizzato);
        }
        EXPECT_EQ(TipoImpiantoProposto(lista, 1, {int(r.centrale->GetID()) + 1}).AsInteger(), c.ACS);
    }
}

// A gas boiler's fuel is the registry's "Metano", never an empty box: the
// Veneto and Abruzzo lists, each with its own codes, from the same carriers.
TEST(AttestatoVeneto, TheProposedFuelFollowsTheGeneratorsCarrier)
{
    using enum engine::TUNICombustibileTipo;
    const struct {
        const char *Caso;
        std::vector<TUNICombustibileTipo> Tipi;  // one generator each; empty: grid electricity
        int Kind;
        int Veneto, Abruzzo;  // -1: no proposal
    } casi[] = {
        {"a gas boiler", {ueMetano}, 0, 1, 1},
        {"two gas boilers", {ueMetano, ueMetano}, 0, 1, 1},
        {"an LPG boiler for hot water", {ueGPL}, 1, 2, 2},
        {"an oil boiler", {ueGasolio}, 0, 3, 3},
        {"a fuel-oil boiler: no Veneto code", {ueOlioCombustibile}, 0, -1, 4},
        {"a pellet stove", {ueBiomasse}, 0, 5, 5},
        {"an electric generator", {}, 0, 4, 6},
        {"a coal boiler", {ueCarbone}, 0, -1, 7},
        {"a gas and an oil boiler: the certifier chooses", {ueMetano, ueGasolio}, 0, -1, -1},
        {"an oil boiler cooling: not in the cooling list", {ueGasolio}, 2, -1, 3},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        ImpiantiVeneto r;
        std::vector<IUNIGeneratorePtr> generatori;
        // The proposal reads the carriers of the generators it is given; the
        // list they are offered for is Kind's.
        const TUNIServizio servizio = ueServizioRiscaldamento;
        if (c.Tipi.empty()) {
            generatori.push_back(r.Generatore(r.centrale, "GeneratoreElettrico", 70, {servizio}, 0));
        }
        for (size_t i = 0; i < c.Tipi.size(); ++i) {
            r.Combustibile(int32_t(200 + i), 9.5, 1.05)->SetTipo(c.Tipi[i]);
            generatori.push_back(
                r.Generatore(r.centrale, "GeneratoreCombustione", int32_t(70 + i), {servizio}, int32_t(200 + i)));
        }
        const Variant v = CombustibileProposto(generatori, c.Kind);
        if (c.Veneto < 0) EXPECT_TRUE(v.IsNull()) << v.AsString();
        else {
            ASSERT_FALSE(v.IsNull());
            EXPECT_EQ(v.AsInteger(), c.Veneto);
        }
        EXPECT_EQ(abruzzo::ProposedFuel(generatori), c.Abruzzo);
    }
}

TEST(AttestatoVeneto, AGeneratorReachedTwiceCountsOnceAndOnlyTheUsersPlantsCount)
{
    ImpiantiVeneto r;
    auto tele = r.Altro("Teleriscaldamento", {ueServizioRiscaldamento});
    // The engine's stand-in plant (no identifier) is not the user's.
    auto fittizia = r.Centrale(0);
    r.Collega(r.zona1, fittizia, {ueServizioRiscaldamento});
    r.Altro("GeneratoreCombustione", {ueServizioRiscaldamento}, fittizia);
    // A link that does not serve hot water leaves the plant's hot-water generator out.
    auto seconda = r.Centrale(2);
    r.Collega(r.zona2, seconda, {ueServizioRiscaldamento});
    auto boiler = r.Altro("ScaldaAcqua", {ueServizioAcquaCalda}, seconda);
    const auto h = GetServiceGenerators(r.certificazione, ueServizioRiscaldamento);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0], tele);
    EXPECT_TRUE(GetServiceGenerators(r.certificazione, ueServizioAcquaCalda).empty());
    EXPECT_EQ(GetVeNetPlantType(tele, 3), -1);
}

TEST(AttestatoVeneto, TheRenewableProposals)
{
    const struct {
        const char *Caso;
        std::function<void(ImpiantiVeneto &)> Prepara;
        int Termica, Elettrica;
    } casi[] = {
        {"nothing renewable", [](ImpiantiVeneto &r) { r.Altro("GeneratoreCombustione", {ueServizioRiscaldamento}); },
         11, 11},
        {"solar alone", [](ImpiantiVeneto &r) { r.Altro("SolareTermico", {ueServizioAcquaCalda}); }, 16, 11},
        {"solar and a ground heat pump",
         [](ImpiantiVeneto &r) {
             r.Altro("SolareTermico", {ueServizioAcquaCalda});
             r.Pompa(uePompaDiCaloreTerrenoAcqua, {ueServizioRiscaldamento});
         },
         11, 11},
        {"a ground heat pump", [](ImpiantiVeneto &r) { r.Pompa(uePompaDiCaloreTerrenoAria, {ueServizioRiscaldamento}); },
         15, 11},
        {"biomass", [](ImpiantiVeneto &r) { r.Altro("GeneratoreBiomasse", {ueServizioRiscaldamento}); }, 14, 11},
        {"PV shared by the zone and its heating plant",
         [](ImpiantiVeneto &r) {
             auto ce = r.engine->GetCentraliElettriche()->Add();
             ce->SetID(7);
             ce->GetGeneratori()->Add();
             r.zona1->GetCentraleElettrica()->SetCentraleElettrica(ce);
             r.centrale->GetCentraleElettrica()->SetCentraleElettrica(ce);
         },
         11, 13},
        {"PV of the zone alone",
         [](ImpiantiVeneto &r) {
             auto ce = r.engine->GetCentraliElettriche()->Add();
             ce->SetID(7);
             ce->GetGeneratori()->Add();
             r.zona1->GetCentraleElettrica()->SetCentraleElettrica(ce);
         },
         11, 11},
        {"a shared electric plant without panels",
         [](ImpiantiVeneto &r) {
             auto ce = r.engine->GetCentraliElettriche()->Add();
             ce->SetID(7);
             r.zona1->GetCentraleElettrica()->SetCentraleElettrica(ce);
             r.centrale->GetCentraleElettrica()->SetCentraleElettrica(ce);
         },
         11, 11},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        ImpiantiVeneto r;
        ASSERT_NO_THROW(c.Prepara(r));
        EXPECT_EQ(GetRenewableThermalType(r.certificazione), c.Termica);
        EXPECT_EQ(GetRenewableElectricType(r.certificazione), c.Elettrica);
    }
}

TEST(AttestatoVeneto, TheValueRulesOfTheRegistryFile)
{
    const struct {
        double E;
        int Q;
    } qualita[] = {{9.99, 1}, {10, 2}, {45, 5}, {-1, 1}, {0, 1}, {39.99, 4}, {1000, 5}};
    for (const auto &q : qualita) EXPECT_EQ(QualitaInvolucroVeneto(q.E), q.Q) << q.E;
    // A zero floor area: the export stops with the cause, no INF in the file.
    for (double e : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(QualitaInvolucroVeneto(e), EWarning);

    EXPECT_EQ(JoinSopralluoghi("A", "", "C"), "A\r\nC");
    EXPECT_EQ(JoinSopralluoghi("", "B", ""), "\r\nB");
    EXPECT_EQ(JoinSopralluoghi("", "", ""), "");

    const struct {
        bool Residenziale;
        const char *Testo, *Tipologia, *Altra;
    } costruttive[] = {
        {true, "legno", "LEGNO", ""},
        {true, "  Blocchi cls ", "BLOCCHI CLS", ""},
        {false, "LEGNO", "ALTRO", "LEGNO"},
        {true, "Acciaio", "ALTRO", "Acciaio"},
        {true, "", "ALTRO", ""},
    };
    for (const auto &c : costruttive) {
        std::string t, a = "x";
        TipologiaCostruttivaVeneto(c.Residenziale, c.Testo, t, a);
        EXPECT_EQ(t, c.Tipologia) << c.Testo;
        EXPECT_EQ(a, c.Altra) << c.Testo;
    }

    EXPECT_EQ(TipoCertificatoreVeneto(2), "ta");
    EXPECT_EQ(TipoCertificatoreVeneto(4), "os");
    EXPECT_EQ(TipoCertificatoreVeneto(Variant::Null()), "");
    EXPECT_EQ(TipoCertificatoreVeneto(9), "");
}

TEST(AttestatoVeneto, TheCodeTables)
{
    // Each list in ID order, the cooling one without "Altro".
    const auto ids = [](const TListaVeneto &l) {
        std::vector<int> r;
        for (const auto &c : l) r.push_back(c.ID);
        return r;
    };
    EXPECT_EQ(ids(TipiImpiantoServizioVeneto(0)), (std::vector<int>{1, 2, 5, 11, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(ids(TipiImpiantoServizioVeneto(1)), (std::vector<int>{1, 2, 3, 4, 5, 6, 11, 22, 23, 24, 25}));
    EXPECT_EQ(ids(TipiImpiantoServizioVeneto(2)), (std::vector<int>{4, 17, 18}));
    EXPECT_EQ(ids(CombustibiliVeneto(2)), (std::vector<int>{1, 4}));
    EXPECT_EQ(DescrizioneCodiceVeneto(TipiImpiantoServizioVeneto(0), 26), "Pompa di calore acqua-acqua");
    EXPECT_EQ(DescrizioneCodiceVeneto(CombustibiliVeneto(0), 4), "Elettricit\u00e0");
    EXPECT_EQ(DescrizioneCodiceVeneto(CombustibiliVeneto(0), Variant::Null()), "");
    const auto &t = TipologieEdilizieVeneto();
    ASSERT_EQ(t.size(), 47u);
    EXPECT_STREQ(t[18].Descrizione, "10.Uffici e/o studi privati - E.2");
    EXPECT_EQ(t[20].Classe, 'A');
    EXPECT_EQ(t[21].Classe, 'B');
    EXPECT_EQ(t[35].Classe, 'D');
    EXPECT_EQ(DescrizioneRichiestaVeneto("pp"), "Passaggio di propriet\u00e0");
    EXPECT_EQ(DescrizioneRichiestaVeneto("xx"), "");
}

} // namespace
} // namespace kelvo::certificates
