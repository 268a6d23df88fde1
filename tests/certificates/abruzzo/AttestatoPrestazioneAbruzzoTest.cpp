// The Abruzzo registry codes proposed from the calculated plants, on small
// engines whose plants the tests lay out, and the registry line's quoting.
#include "../MotoreProva.h"

#include "certificates/abruzzo/AttestatoPrestazioneAbruzzo.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/GeneratoriModelli.h"

#include <gtest/gtest.h>

namespace kelvo::certificates {
namespace {

using prova::MotoreProva;
using namespace kelvo::engine;
using enum TUNIServizio;
using enum TUNIPompaDiCaloreTipo;

// One certified unit with one zone; plants are added by the cases.
class ImpiantiAbruzzo : public ::testing::Test {
public:
    // GoogleTest builds a new fixture object for each case, so plants added to this engine never
    // carry over into the next case.
    MotoreProva m;
    std::shared_ptr<TUNIZonaTermica> zona;
    // The zone starts without a link to any plant. A case that reads generators through the
    // certificate has to call Collega first, while one that asks about a single generator can
    // leave the zone alone.
    void SetUp() override { zona = m.Zona(m.Subalterno(10), 100); }
    // Builds the generator through the engine by class name, then casts it to the heat-pump
    // interface, because the returned pointer is the general one and the kind is set through
    // IUNIPompaDiCalore. The cast relies on the name "PompaDiCalore" giving an object with that
    // interface; otherwise the pointer would be null.
    IUNIGeneratorePtr Pompa(const IUNICentraleTermicaPtr &C, int32_t ID, TUNIPompaDiCaloreTipo Tipo, TUNIServizi S)
    {
        IUNIGeneratorePtr g = m.Generatore(C, "PompaDiCalore", ID, S, 0);
        std::dynamic_pointer_cast<IUNIPompaDiCalore>(g)->SetTipo(Tipo);
        return g;
    }
};

TEST_F(ImpiantiAbruzzo, EachGeneratorKindGivesItsPlantTypeForEachService)
{
    // No zone is linked here: GetVeNetPlantType is handed the generator itself, so the plant only
    // serves to hold it.
    const auto c = m.Centrale(1);
    const struct {
        const char *Classe;
        int Tipo;  // heat-pump kind, -1 for no heat pump
        int Riscaldamento, ACS, Raffrescamento;
    } casi[] = {
        {"PompaDiCalore", 0, 28, 4, 4},        {"PompaDiCalore", 1, 29, 4, 4},
        {"PompaDiCalore", 2, 27, 4, 4},        {"PompaDiCalore", 3, 26, 4, 4},
        {"PompaDiCalore", 4, 30, 4, 18},       {"PompaDiCalore", 5, 31, 4, 18},
        {"Teleriscaldamento", -1, 5, 5, 11},   {"ScaldaAcqua", -1, 11, 6, 11},
        {"GeneratoreCombustione", -1, 2, 2, 11},  {"GeneratoreBiomasse", -1, 11, 11, 11},
    };
    int id = 1;
    for (const auto &k : casi) {
        SCOPED_TRACE(std::string(k.Classe) + " " + std::to_string(k.Tipo));
        // For heat-pump rows the Classe column only feeds the trace text, since Pompa supplies the
        // class name itself. The other rows pass Classe on to the engine.
        const IUNIGeneratorePtr g = k.Tipo >= 0 ? Pompa(c, id++, TUNIPompaDiCaloreTipo(k.Tipo), {ueServizioRiscaldamento})
                                                : m.Generatore(c, k.Classe, id++, {ueServizioRiscaldamento}, 0);
        // The second argument picks the service: 0 heating, 1 hot water, 2 cooling. All rows are
        // created for heating only, so the codes follow from the generator's kind and this index,
        // not from the services it was given. ScaldaAcqua, for example, gives 11, 6 and 11.
        EXPECT_EQ(abruzzo::GetVeNetPlantType(g, 0), k.Riscaldamento);
        EXPECT_EQ(abruzzo::GetVeNetPlantType(g, 1), k.ACS);
        EXPECT_EQ(abruzzo::GetVeNetPlantType(g, 2), k.Raffrescamento);
        // An index past the three services yields -1, which is not one of the codes in the table.
        EXPECT_EQ(abruzzo::GetVeNetPlantType(g, 3), -1);
    }
}

TEST_F(ImpiantiAbruzzo, TheProposalIsTheCommonTypeOrElevenForMixedGenerators)
{
    const auto c = m.Centrale(1);
    // The link carries both services, so what separates the two lists below is the services of
    // each generator.
    m.Collega(zona, c, {ueServizioRiscaldamento, ueServizioAcquaCalda});
    EXPECT_EQ(abruzzo::ProposedPlantType(certificates::GetServiceGenerators(m.certificazione, ueServizioRiscaldamento), 0),
              -1)
        << "no generator: no proposal";
    Pompa(c, 1, uePompaDiCaloreAriaAcqua, {ueServizioRiscaldamento});
    EXPECT_EQ(abruzzo::ProposedPlantType(certificates::GetServiceGenerators(m.certificazione, ueServizioRiscaldamento), 0),
              29);
    // A generator that serves hot water only is not among the heating ones.
    m.Generatore(c, "ScaldaAcqua", 2, {ueServizioAcquaCalda}, 0);
    // The water heater's heating code is 11, so counting it next to the pump's 29 would have made
    // the mix 11. Staying at 29 shows that it was left out.
    EXPECT_EQ(abruzzo::ProposedPlantType(certificates::GetServiceGenerators(m.certificazione, ueServizioRiscaldamento), 0),
              29);
    // The service of the list and the index must agree, here hot water and 1. The pump would give
    // 4 for hot water, so 6 comes from the water heater alone.
    EXPECT_EQ(abruzzo::ProposedPlantType(certificates::GetServiceGenerators(m.certificazione, ueServizioAcquaCalda), 1), 6);
    m.Generatore(c, "Teleriscaldamento", 3, {ueServizioRiscaldamento}, 0);
    // Heating now has a pump with 29 and district heating with 5; the codes differ, so the
    // proposal falls to 11.
    EXPECT_EQ(abruzzo::ProposedPlantType(certificates::GetServiceGenerators(m.certificazione, ueServizioRiscaldamento), 0),
              11);
}

TEST_F(ImpiantiAbruzzo, AGeneratorReachedFromTwoUnitsCountsOnceAndPlantsWithoutIdentifierAreSkipped)
{
    const auto c = m.Centrale(1);
    const auto t = m.Generatore(c, "Teleriscaldamento", 1, {ueServizioRiscaldamento}, 0);
    m.Collega(zona, c, {ueServizioRiscaldamento});
    m.Collega(m.Zona(m.Subalterno(11), 101), c, {ueServizioRiscaldamento});
    // The engine's stand-in plant (identifier 0) is not the user's.
    const auto finta = m.Centrale(0);
    m.Generatore(finta, "GeneratoreCombustione", 2, {ueServizioRiscaldamento}, 0);
    m.Collega(zona, finta, {ueServizioRiscaldamento});
    // A link that does not carry the service adds nothing.
    const auto altra = m.Centrale(2);
    // A combustion generator has heating code 2. If this one or the one in the plant with
    // identifier 0 were counted, the final proposal would be 11 instead of 5.
    m.Generatore(altra, "GeneratoreCombustione", 3, {ueServizioRiscaldamento}, 0);
    m.Collega(zona, altra, {ueServizioAcquaCalda});
    const auto lista = certificates::GetServiceGenerators(m.certificazione, ueServizioRiscaldamento);
    // ASSERT stops the case here, because indexing an empty list on the next line would be
    // undefined behaviour.
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0], t);
    EXPECT_EQ(abruzzo::ProposedPlantType(lista, 0), 5);
}

TEST_F(ImpiantiAbruzzo, RenewableThermalKindFollowsSolarBiomassAndGroundHeatPumps)
{
    const struct {
        const char *Nome;
        std::vector<const char *> Generatori;  // "geo" a ground-water heat pump
        int Atteso;
    } casi[] = {
        {"none", {}, 11},
        {"solar alone", {"SolareTermico"}, 16},
        {"solar and ground heat pump", {"SolareTermico", "geo"}, 11},
        {"biomass", {"GeneratoreBiomasse"}, 14},
        {"ground heat pump", {"geo"}, 15},
        {"biomass and ground heat pump", {"GeneratoreBiomasse", "geo"}, 11},
        {"boiler", {"GeneratoreCombustione"}, 11},
    };
    for (const auto &k : casi) {
        SCOPED_TRACE(k.Nome);
        // Each row gets its own engine in place of the fixture's, so generators from earlier rows
        // cannot turn a single source into a mix.
        MotoreProva e;
        const auto z = e.Zona(e.Subalterno(10), 100);
        const auto c = e.Centrale(1);
        e.Collega(z, c, {ueServizioRiscaldamento});
        int id = 1;
        for (const char *g : k.Generatori) {
            // "geo" is a marker of this table and not an engine class name, so it is turned into a
            // heat pump with the ground-water kind set.
            if (std::string(g) == "geo") {
                auto p = e.Generatore(c, "PompaDiCalore", id++, {ueServizioRiscaldamento}, 0);
                std::dynamic_pointer_cast<IUNIPompaDiCalore>(p)->SetTipo(uePompaDiCaloreTerrenoAcqua);
            } else
                e.Generatore(c, g, id++, {ueServizioRiscaldamento}, 0);
        }
        // One source gives its own code, such as 14 for biomass or 15 for the ground heat pump.
        // Both together match neither and give 11, the same value as no renewable source at all.
        EXPECT_EQ(abruzzo::GetRenewableThermalType(e.certificazione), k.Atteso);
    }
}

TEST_F(ImpiantiAbruzzo, PhotovoltaicsCountOnlyWhenTheZoneAndItsHeatingPlantShareTheElectricPlant)
{
    const auto c = m.Centrale(1);
    m.Collega(zona, c, {ueServizioRiscaldamento});
    const IUNICentraleElettricaPtr fv = m.engine->GetCentraliElettriche()->Add();
    fv->SetID(7);
    // The plant needs a generator before the links are made, otherwise the 13 expected below could
    // not be reached.
    fv->GetGeneratori()->Add();
    // The electric plant exists in the engine, but neither the zone nor the heating plant points
    // to it yet.
    EXPECT_EQ(abruzzo::GetRenewableElectricType(m.certificazione), 11);
    zona->GetCentraleElettrica()->SetCentraleElettrica(fv);
    EXPECT_EQ(abruzzo::GetRenewableElectricType(m.certificazione), 11) << "the heating plant has another";
    c->GetCentraleElettrica()->SetCentraleElettrica(fv);
    EXPECT_EQ(abruzzo::GetRenewableElectricType(m.certificazione), 13);
    // An electric plant without generators produces nothing.
    const IUNICentraleElettricaPtr vuota = m.engine->GetCentraliElettriche()->Add();
    vuota->SetID(8);
    zona->GetCentraleElettrica()->SetCentraleElettrica(vuota);
    // Zone and heating plant share the same electric plant again, so the missing generator is the
    // only reason for going from 13 back to 11.
    c->GetCentraleElettrica()->SetCentraleElettrica(vuota);
    EXPECT_EQ(abruzzo::GetRenewableElectricType(m.certificazione), 11);
}

TEST(RigaAbruzzo, FieldsAreQuotedOnlyWhenTheyHoldACommaAQuoteOrABlank)
{
    const struct {
        const char *Campo, *Atteso;
    } casi[] = {
        {"", ""},
        {"D'Angelo", "D'Angelo"},
        {"Via Roma", "\"Via Roma\""},
        {"Roma,3", "\"Roma,3\""},
        {"detto \"il Conte\"", "\"detto \"\"il Conte\"\"\""},
        {"a\tb", "\"a\tb\""},
        {"riga\r\nnuova", "\"riga\r\nnuova\""},
        {"0,00", "\"0,00\""},
        {"Pescara", "Pescara"},
    };
    // Inner quotes are doubled and the whole field is wrapped, while tabs and line breaks stay as
    // they are inside the quotes. The comma rule also covers decimal amounts: 0,00 left bare would
    // split into two columns. An apostrophe or an empty field needs no quotes.
    for (const auto &k : casi) EXPECT_EQ(abruzzo::QuotedCSVField(k.Campo), k.Atteso) << k.Campo;
}

TEST(RigaAbruzzo, CodeDescriptionsAreEmptyForNullOrUnknownCodes)
{
    EXPECT_EQ(DescrizioneAbruzzo(TipiRiscaldamentoAbruzzo(), Variant(26)), "Pompa di calore acqua-acqua");
    EXPECT_EQ(DescrizioneAbruzzo(TipiACSAbruzzo(), Variant(6)), "Boiler elettrico");
    // Code 6 was an electric boiler in the hot-water list just above, so a code has meaning only
    // together with the list it is looked up in.
    EXPECT_EQ(DescrizioneAbruzzo(CombustibiliAbruzzo(), Variant(6)), "ENERGIA ELETTRICA");
    EXPECT_EQ(DescrizioneAbruzzo(TipiRichiestaAbruzzo(), Variant(4)), "Nuova locazione");
    EXPECT_EQ(DescrizioneAbruzzo(TipiRiscaldamentoAbruzzo(), Variant(4)), "") << "4 is a hot-water code only";
    EXPECT_EQ(DescrizioneAbruzzo(CombustibiliAbruzzo(), Variant::Null()), "");
    EXPECT_EQ(abruzzo::DataAbruzzo(Variant::Null()), "");
}

} // namespace
} // namespace kelvo::certificates
