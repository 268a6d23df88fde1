// The generator bands of the 2015 technical report by kind: heat pumps with
// their nominal and seasonal performance against the limits, biomass,
// district heating and combustion generators.

#include "reports/Legge10_2015Prova.h"

#include "document/TreeKinds.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/PompaDiCalore.h"
#include "engine/rules/Certificazioni.h"

#include <cmath>
#include <limits>

namespace kelvo::editor {
namespace {

using engine::TUNIServizi;
using engine::TUNIServizio;
using reports::TStampaLegge10_2015;
using testing::Legge10_2015;

// The two helpers reach both ends of the chain under test: one hands out the engine object behind
// the report's generator, the other writes a fuel row into the document before the report is
// built.
class Generatori2015 : public Legge10_2015 {
public:
    // The size check does not stop the test, so the empty list is caught before front() and gives
    // a null pointer, as does a generator that is no heat pump; callers assert on the result. The
    // pointer is shared with the report's list, so what a test sets on the pump shows in the
    // tables at the next FillGeneratori.
    std::shared_ptr<engine::IUNIPompaDiCalore> Pompa(TStampaLegge10_2015 &r)
    {
        EXPECT_EQ(r.ServiziGeneratori.size(), 1u);
        return r.ServiziGeneratori.empty()
                   ? nullptr
                   : std::dynamic_pointer_cast<engine::IUNIPompaDiCalore>(r.ServiziGeneratori.front().first);
    }
    // Returns the ID of the appended fuel, read back as the highest in the table, which holds as
    // long as IDs grow with each row. The Combustibili dataset must already be open, so callers
    // open it first if it is not.
    int Combustibile(const std::string &Nome, int Tipologia, int Stato)
    {
        doc->Combustibili.Append();
        Scrivi(doc->Combustibili, {{"Nome", Nome}, {"Tipologia", Tipologia}, {"Stato", Stato}, {"PCI", 4.9},
                                   {"fp", 0.2}, {"fprinn", 1.0}, {"fem", 0.0}});
        return Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    }
};

TEST_F(Generatori2015, HeatPumpForHeatingAndHotWater)
{
    PompaDiCaloreAriaAcqua();
    auto r = Riempi();
    const auto pdc = Pompa(*r);
    ASSERT_TRUE(pdc);
    // The expected figures come from the engine's own functions, so the test ties the report's
    // columns to the engine without fixing the fixture's numbers here.
    const double cop = engine::COPNominalePompaDiCalore(pdc), pn = engine::PotenzaNominalePompaDiCalore(pdc);
    auto certificazione = std::dynamic_pointer_cast<engine::TUNICertificazione>(r->Certificazione);
    ASSERT_TRUE(certificazione);
    const double coplim = certificazione->GetEfficienzaLimiteGeneratore(pdc, TUNIServizio::ueServizioRiscaldamento);

    ASSERT_EQ(r->GeneratoriTermici.RecordCount(), 1);
    r->GeneratoriTermici.First();
    EXPECT_TRUE(r->GeneratoriTermici.FieldByName("Riscaldamento").AsBoolean());
    EXPECT_FALSE(r->GeneratoriTermici.FieldByName("Raffrescamento").AsBoolean());
    EXPECT_DOUBLE_EQ(r->GeneratoriTermici.FieldByName("Potenza").AsFloat(), pn);
    EXPECT_DOUBLE_EQ(r->GeneratoriTermici.FieldByName("pdcCOP").AsFloat(), cop);
    // The power absorbed is the output over the COP: an output of 12 at a COP of 4 takes in 3.
    EXPECT_DOUBLE_EQ(r->GeneratoriTermici.FieldByName("pdcPotenza").AsFloat(), pn / cop);
    EXPECT_TRUE(r->GeneratoriTermici.FieldByName("pdcElettrica").AsBoolean());
    EXPECT_EQ(r->GeneratoriTermici.FieldByName("pdcTipo").AsInteger(), 1);
    // A figure that does not apply is null in this table but NaN in PDC2, so the two need
    // different checks.
    EXPECT_TRUE(r->GeneratoriTermici.FieldByName("pdcEER").IsNull());

    ASSERT_EQ(r->PDC.RecordCount(), 1);
    r->PDC.First();
    // Each figure under its own name: the seasonal factor, the efficiency of
    // the electric system, their product, which the threshold is set against.
    r->Engine->Setetael(0.413);
    // The rows were written with the previous efficiency, so they are filled again after the
    // change, and the cursor goes back to the first of the new rows.
    r->FillGeneratori();
    r->PDC.First();
    EXPECT_DOUBLE_EQ(r->PDC.FieldByName("SPF").AsFloat(), pdc->GetSPF());
    EXPECT_DOUBLE_EQ(r->PDC.FieldByName("eta").AsFloat(), 0.413);
    EXPECT_DOUBLE_EQ(r->PDC.FieldByName("SPFeta").AsFloat(), pdc->GetSPF() * 0.413);
    // The threshold is weighed against the product: at 0.413 an SPF of 3 gives 1.239 and passes
    // 1.15, one of 2.7 gives about 1.115 and falls short.
    EXPECT_DOUBLE_EQ(r->PDC.FieldByName("SPFlim").AsFloat(), 1.15);
    EXPECT_DOUBLE_EQ(r->PDC.FieldByName("ERES").AsFloat(), pdc->GetQpren()->GetTotale()->Sum());

    ASSERT_EQ(r->PDC2.RecordCount(), 1);
    r->PDC2.First();
    EXPECT_EQ(r->PDC2.FieldByName("N").AsInteger(), 1);
    // The services add up as bits: cooling alone is 4 in the next test, and heating with hot water
    // makes 3 here.
    EXPECT_EQ(r->PDC2.FieldByName("Servizi").AsInteger(), 3);
    EXPECT_DOUBLE_EQ(r->PDC2.FieldByName("COP").AsFloat(), cop);
    EXPECT_DOUBLE_EQ(r->PDC2.FieldByName("COPlim").AsFloat(), coplim);
    // The check allows a shortfall of 1e-8 for rounding: against a limit of 3, a COP of
    // 2.999999995 still counts as reached. For a service the pump does not give the check is -1,
    // neither passed nor failed, as for the EER below.
    EXPECT_EQ(r->PDC2.FieldByName("COPcheck").AsInteger(), coplim - cop <= 1e-8 ? 1 : 0);
    EXPECT_TRUE(std::isnan(r->PDC2.FieldByName("EER").AsFloat()));
    EXPECT_EQ(r->PDC2.FieldByName("EERcheck").AsInteger(), -1);
    // A heat pump is in no combustion band.
    EXPECT_EQ(r->GeneratoriCombustione.RecordCount(), 0);
    EXPECT_EQ(r->GeneratoriBiomassa.RecordCount(), 0);

    // Absorption: the seasonal factor stays the machine's own.
    pdc->SetTipoMacchina(engine::TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreAssorbimento);
    r->FillGeneratori();
    r->PDC.First();
    EXPECT_FALSE(r->PDC.FieldByName("Elettrica").AsBoolean());
    EXPECT_TRUE(r->PDC.FieldByName("eta").IsNull());
    EXPECT_DOUBLE_EQ(r->PDC.FieldByName("SPFeta").AsFloat(), r->PDC.FieldByName("SPF").AsFloat());
}

TEST_F(Generatori2015, CoolingOnlyHeatPumpIsJudgedByItsEER)
{
    PompaDiCaloreAriaAcqua();
    // A new plant: the prescriptions of its heat pumps apply.
    Generali({{"TipoInterventoImpianto", 1}});
    auto r = Riempi();
    const auto pdc = Pompa(*r);
    ASSERT_TRUE(pdc);
    const TUNIServizi raffrescamento = TUNIServizi{TUNIServizio::ueServizioRaffrescamento};
    pdc->SetServizi(raffrescamento);
    // The report's list keeps the services beside each generator, so both the pump and its entry
    // are narrowed to cooling; otherwise the two would disagree on what the pump does.
    r->ServiziGeneratori.front().second = raffrescamento;
    pdc->SetPnc(12);
    auto certificazione = std::dynamic_pointer_cast<engine::TUNICertificazione>(r->Certificazione);
    // The limit is asked of the engine and the cases are built around it, so they hold whatever
    // its value: exactly at the limit passes, 0.5 above passes, 0.1 below fails, being far more
    // than a rounding tolerance.
    const double eerlim = certificazione->GetEfficienzaLimiteGeneratore(pdc, TUNIServizio::ueServizioRaffrescamento);
    struct Caso {
        double EER;
        int Check;
    };
    for (const Caso &c : {Caso{eerlim, 1}, Caso{eerlim + 0.5, 1}, Caso{eerlim - 0.1, 0}}) {
        SCOPED_TRACE(c.EER);
        pdc->SetEER1(c.EER);
        r->FillGeneratori();
        r->GeneratoriTermici.First();
        EXPECT_FALSE(r->GeneratoriTermici.FieldByName("Riscaldamento").AsBoolean());
        EXPECT_DOUBLE_EQ(r->GeneratoriTermici.FieldByName("Potenza").AsFloat(), 12);
        // With no heating service the rated output is the cooling one, 12, and the power absorbed
        // is that over the EER: at an EER of 3 it would be 4.
        EXPECT_DOUBLE_EQ(r->GeneratoriTermici.FieldByName("pdcPotenza").AsFloat(), 12 / c.EER);
        EXPECT_TRUE(r->GeneratoriTermici.FieldByName("pdcCOP").IsNull());
        r->PDC2.First();
        EXPECT_EQ(r->PDC2.FieldByName("Servizi").AsInteger(), 4);
        EXPECT_TRUE(std::isnan(r->PDC2.FieldByName("COP").AsFloat()));
        EXPECT_EQ(r->PDC2.FieldByName("COPcheck").AsInteger(), -1);
        EXPECT_DOUBLE_EQ(r->PDC2.FieldByName("EER").AsFloat(), c.EER);
        EXPECT_DOUBLE_EQ(r->PDC2.FieldByName("EERlim").AsFloat(), eerlim);
        EXPECT_EQ(r->PDC2.FieldByName("EERcheck").AsInteger(), c.Check);
    }
    // The seasonal factor and its renewable threshold are those of heating:
    // the pump that only cools is not in their table, yet among the heat
    // pumps whose prescriptions apply.
    EXPECT_EQ(r->PDC.RecordCount(), 0);
    r->FillControlli();
    EXPECT_TRUE(Flag(*r, "RequisitiPdc"));
    // Filtered by cooling the pump stays; by heating it goes.
    r->FiltraServizio(2);
    // The filter takes the index of a service, not its bit: cooling is 2 here and 4 in the Servizi
    // column.
    EXPECT_EQ(r->PDC2.RecordCount(), 1);
    r->FiltraServizio(0);
    EXPECT_EQ(r->PDC2.RecordCount(), 0);
    r->FiltraServizio(-1);
}

// The generation efficiency is the year's output over its input; a generator
// that took nothing in (a backup left idle holds only remainders of sharing
// the load) has none, never the quotient of the remainders.
TEST_F(Generatori2015, GenerationEfficiencyOfAGeneratorThatTookNothingIn)
{
    PompaDiCaloreAriaAcqua();
    auto r = Riempi();
    const auto pdc = Pompa(*r);
    ASSERT_TRUE(pdc);
    struct Caso {
        double In, Out, Rendimento;  // kWh in January, the rest of the year nothing; NaN: no figure
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The third case would give 1.75 if the remainders were divided, a believable but meaningless
    // figure, and the last would be infinite. Output zero on a real input is different: 5 in and 0
    // out is an efficiency of 0, not a missing one.
    for (const Caso &c : {Caso{100, 250, 2.5}, Caso{5, 0, 0}, Caso{2.4e-14, 4.2e-14, nan}, Caso{0, 0, nan},
                          Caso{0, 30, nan}}) {
        SCOPED_TRACE(c.In);
        // All twelve months are overwritten for both services, so nothing of the calculated year
        // stays in the sums and January alone makes the figure.
        for (TUNIServizio s : {TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda})
            for (int m = 1; m <= 12; ++m) {
                pdc->GetQgnin()->GetServizio(s)->SetValue(m, m == 1 ? c.In : 0);
                pdc->GetQgnout()->GetServizio(s)->SetValue(m, m == 1 ? c.Out : 0);
            }
        r->FillGeneratori();
        r->Generatori.First();
        for (const char *campo : {"etagnH", "etagnW"}) {
            const double v = r->Generatori.FieldByName(campo).AsFloat();
            // NaN compares equal to nothing, itself included, so the cases without a figure need
            // their own branch.
            if (std::isnan(c.Rendimento))
                EXPECT_FALSE(std::isfinite(v)) << campo << " " << v;
            else
                EXPECT_DOUBLE_EQ(v, c.Rendimento) << campo;
        }
    }
}

// A heat pump delivers its heat in the fluid of its kind's user side,
// whatever the fluid stored on the row (the choice of a combustion generator).
TEST_F(Generatori2015, HeatPumpFluidIsThatOfItsUserSide)
{
    using enum engine::TUNIPompaDiCaloreTipo;
    PompaDiCaloreAriaAcqua();
    // The stored fluid 1 reads as "Aria" on a combustion generator, as the fuel test below shows.
    // If it leaked into a heat pump's row, the three kinds with water on the user side would fail.
    Modifica(doc->GeneratoriTermici, NodoDiTipo(document::tree::kGeneratoreTermico), {{"bioFluido", 1}});
    auto r = Riempi();
    const auto pdc = Pompa(*r);
    ASSERT_TRUE(pdc);
    struct Caso {
        engine::TUNIPompaDiCaloreTipo Tipo;
        const char *Fluido;
    };
    // The expected word follows the second part of the kind's name, not the source: AriaAcqua
    // gives "Acqua", AcquaAria gives "Aria".
    for (const Caso &c : {Caso{uePompaDiCaloreAriaAria, "Aria"}, Caso{uePompaDiCaloreAriaAcqua, "Acqua"},
                          Caso{uePompaDiCaloreAcquaAria, "Aria"}, Caso{uePompaDiCaloreAcquaAcqua, "Acqua"},
                          Caso{uePompaDiCaloreTerrenoAria, "Aria"}, Caso{uePompaDiCaloreTerrenoAcqua, "Acqua"}}) {
        SCOPED_TRACE(int(c.Tipo));
        pdc->SetTipo(c.Tipo);
        r->FillGeneratori();
        // Still one row after repeated fills: FillGeneratori rewrites the table and does not add
        // to it.
        ASSERT_EQ(r->GeneratoriTermici.RecordCount(), 1);
        r->GeneratoriTermici.First();
        EXPECT_EQ(r->GeneratoriTermici.FieldByName("FluidoTermovettore").AsString(), c.Fluido);
    }
}

// The last two fields are the number of rows expected in each band, 0 or 1; Biomassa also stands
// for the expected biomass flags.
struct CasoCombustibile {
    const char *Nome;
    int Tipologia, Stato;
    int Combustione, Biomassa;
};

class Combustibili2015 : public Generatori2015, public ::testing::WithParamInterface<CasoCombustibile> {};

// A biomass fuel makes a biomass generator; another solid fuel is in neither band.
TEST_P(Combustibili2015, BandsByTheKindOfFuel)
{
    const CasoCombustibile &c = GetParam();
    const int caldaia = NodoDiTipo(document::tree::kGeneratoreTermico);
    if (!doc->Combustibili.Active()) doc->Combustibili.Open();
    const int id = Combustibile(c.Nome, c.Tipologia, c.Stato);
    // The fuel must exist before the boiler can point to it, and both are written before Riempi so
    // that the report is built from them.
    Modifica(doc->GeneratoriTermici, caldaia, {{"Combustibile", id}, {"bioTipo", 2}, {"bioFluido", 1}});
    auto r = Riempi();
    ASSERT_EQ(r->GeneratoriTermici.RecordCount(), 1);
    r->GeneratoriTermici.First();
    EXPECT_EQ(r->GeneratoriTermici.FieldByName("Biomassa").AsBoolean(), c.Biomassa == 1);
    EXPECT_EQ(r->GeneratoriTermici.FieldByName("Combustibile").AsString(), c.Nome);
    EXPECT_EQ(r->GeneratoriTermici.FieldByName("FluidoTermovettore").AsString(), "Aria");
    EXPECT_DOUBLE_EQ(r->GeneratoriTermici.FieldByName("eta100").AsFloat(), 96.0);
    EXPECT_EQ(r->GeneratoriCombustione.RecordCount(), c.Combustione);
    ASSERT_EQ(r->GeneratoriBiomassa.RecordCount(), c.Biomassa);
    if (c.Biomassa) {
        r->GeneratoriBiomassa.First();
        EXPECT_EQ(r->GeneratoriBiomassa.FieldByName("Descrizione").AsString(), "Caldaia");
        const auto bio = std::dynamic_pointer_cast<engine::IUNIGeneratoreBiomasse>(r->ServiziGeneratori.front().first);
        ASSERT_TRUE(bio);
        // The text is rebuilt from the engine's code, which checks that the right code reaches the
        // column; the wording itself is fixed by BiomassLoading.
        EXPECT_EQ(r->GeneratoriBiomassa.FieldByName("TipoBiomasse").AsString(),
                  TStampaLegge10_2015::TipoBiomasseText(int(bio->GetBiomasseTipo())));
        // The band's generation efficiency is the one at full load, taken from the engine object.
        EXPECT_DOUBLE_EQ(r->GeneratoriBiomassa.FieldByName("etagn").AsFloat(), bio->Geteta100());
    }
    EXPECT_EQ(Flag(*r, "HasBiomasse"), c.Biomassa == 1);
}

// Pellet and logs share the same state and differ in their type: 6 goes to the biomass band, 0 to
// neither. Tests are named by index because the fuel names contain spaces, which GoogleTest does
// not accept in test names.
INSTANTIATE_TEST_SUITE_P(, Combustibili2015,
                         ::testing::Values(CasoCombustibile{"Pellet", 6, 2, 0, 1},
                                           CasoCombustibile{"Legna in ciocchi", 0, 2, 0, 0},
                                           CasoCombustibile{"Gasolio", 4, 1, 1, 0}),
                         [](const auto &info) { return std::to_string(info.index); });

// A code outside 0 to 2, on either side, gives an empty text.
TEST(Legge10_2015Testi, BiomassLoading)
{
    struct Testo {
        int Codice;
        const char *Atteso;
    };
    for (const Testo &t : {Testo{0, "Caricamento manuale controllo manuale"},
                           Testo{1, "Caricamento manuale controllo automatico"}, Testo{2, "Caricamento automatico"},
                           Testo{3, ""}, Testo{-1, ""}})
        EXPECT_EQ(TStampaLegge10_2015::TipoBiomasseText(t.Codice), t.Atteso) << t.Codice;
}

TEST_F(Generatori2015, DistrictHeatingCopiesItsCertificationAndFactors)
{
    const int caldaia = NodoDiTipo(document::tree::kGeneratoreTermico);
    if (!doc->Combustibili.Active()) doc->Combustibili.Open();
    const int rete = Combustibile("Rete cittadina", 0, 1);
    // Type 4 turns the fixture's boiler row into district heating, which the cast below confirms.
    // The network is described as a fuel, because the primary energy factors of the report's row
    // are those of the fuel.
    Modifica(doc->GeneratoriTermici, caldaia,
             {{"Tipologia", 4}, {"Combustibile", rete}, {"UbicazioneTele", 0}, {"teleTss", 80.0},
              {"teleCertificazione", true}, {"teleProtocollo", "PG/2016/123"}});
    auto r = Riempi();
    ASSERT_EQ(r->GeneratoriTermici.RecordCount(), 1);
    const auto g = r->ServiziGeneratori.front().first;
    ASSERT_TRUE(std::dynamic_pointer_cast<engine::IUNITeleriscaldamento>(g));
    ASSERT_TRUE(g->GetCombustibile());
    r->GeneratoriTermici.First();
    EXPECT_TRUE(r->GeneratoriTermici.FieldByName("teleCertificazione").AsBoolean());
    EXPECT_EQ(r->GeneratoriTermici.FieldByName("teleProtocollo").AsString(), "PG/2016/123");
    EXPECT_DOUBLE_EQ(r->GeneratoriTermici.FieldByName("fpnren").AsFloat(), g->GetCombustibile()->Getfpnren());
    EXPECT_DOUBLE_EQ(r->GeneratoriTermici.FieldByName("fpren").AsFloat(), g->GetCombustibile()->Getfpren());
    // Having a fuel does not put district heating in the combustion band.
    EXPECT_EQ(r->GeneratoriCombustione.RecordCount(), 0);
    // District heating counts as a metered supply.
    EXPECT_TRUE(Flag(*r, "EsisteContatore"));
}

} // namespace
} // namespace kelvo::editor
