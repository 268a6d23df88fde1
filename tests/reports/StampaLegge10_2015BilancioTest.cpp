// The annual energy balance of the 2015 technical report against figures
// worked out from the calculation: the energy delivered over the carriers,
// the electricity exported and produced on site, the hot-water renewable
// check the rules make, the fans of the air-handling unit and its recovery,
// and the solar storage shown only where a field works through one.

#include "reports/Legge10_2015Prova.h"

#include "document/TreeKinds.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/rules/Certificazioni.h"
#include "reports/APEUtils.h"

#include <cmath>

namespace kelvo::editor {
namespace {

using engine::TUNIServizio;
using testing::Legge10_2015;

double Anno(const engine::IUNIDoubleCollectionPtr &S) { return S ? S->Sum() : 0.0; }
double Anno(const engine::IUNIServiziDoubleCollectionPtr &S) { return S ? S->GetTotale()->Sum() : 0.0; }

class Bilancio2015 : public Legge10_2015 {
public:
    double Var(reports::TStampaLegge10_2015 &r, const char *nome) { return r.EkRTF1.GetVariable(nome).AsFloat(); }
    engine::TUNIZonaTermica &Zona(reports::TStampaLegge10_2015 &r)
    {
        auto z = std::dynamic_pointer_cast<engine::TUNIZonaTermica>(
            r.Certificazione->GetSubalterni()->GetItem(0)->GetSubalterno()->GetZoneTermiche()->GetItem(0));
        EXPECT_TRUE(z);
        return *z;
    }
    // The boiler's fuel in kWh, as the certificate counts its quantity.
    static double Gas(reports::TStampaLegge10_2015 &r)
    {
        double gas = 0;
        for (TUNIServizio s : {TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda}) {
            const reports::TEnergyByFuel combustibili = reports::GetEnergyByFuel(r.Certificazione, int(s));
            for (const auto &[fuel, quantita] : combustibili.Entries()) gas += quantita * fuel->GetPCI();
        }
        return gas;
    }
    // A photovoltaic field whose yield is given month by month: nothing
    // from November to February, 3.400 kWh a year.
    static constexpr double kProduzione = 3400;
    void Fotovoltaico()
    {
        const int ce = Oggetto(doc->CentraliElettriche, "Centrale elettrica",
                               NodoDiTipo(document::tree::kCentraliElettriche), 115, 1, {});
        Oggetto(doc->GeneratoriElettrici, "Campo fotovoltaico", ce, 57, 1,
                {{"Tipologia", 0},
                 {"Potenza", 3.0},
                 {"Epv", "    0    0  300  400  500  500  500  500  400  300    0    0"}});
        Modifica(doc->CentraliTermiche, centrale, {{"ID_FV", ce}});
    }
    // The boiler's auxiliaries, so that the plant has electricity to cover.
    void Circolatore()
    {
        Modifica(doc->GeneratoriTermici, NodoDiTipo(document::tree::kGeneratoreTermico),
                 {{"WPn", 60.0}, {"WPint", 40.0}, {"WP0", 10.0}});
    }
};

// Gas boiler, no production on site: the gas the boiler burns (as the
// certificate counts its quantity of fuel) plus the auxiliaries' electricity,
// all from the grid; the primary-energy weighting of the old figure put it
// above the total primary energy.
TEST_F(Bilancio2015, DeliveredEnergyIsTheGasBurntAndTheGridElectricity)
{
    Circolatore();
    auto r = Riempi();
    const double gas = Gas(*r);
    const double aux = Anno(r->Certificazione->GetQaux());
    ASSERT_GT(gas, 1000);
    ASSERT_GT(aux, 0);
    EXPECT_NEAR(Var(*r, "Qdel"), gas + aux, 1e-6 * gas);
    EXPECT_LT(Var(*r, "Qdel"), Var(*r, "Qgltot"));
    EXPECT_EQ(Var(*r, "Qexp"), 0);
    EXPECT_EQ(Var(*r, "Qsitu"), 0);
}

// The three lines of the electricity produced on site add up: produced =
// used in the building + exported.
void Somma(Bilancio2015 &t, reports::TStampaLegge10_2015 &r)
{
    EXPECT_NEAR(t.Var(r, "Qsitu"), t.Var(r, "Qelautoconsumata") + t.Var(r, "Qexp"), 1e-9 * t.Var(r, "Qsitu"));
}

// With a photovoltaic field: the production is the field's whole yield, as
// the calculation detail prints it. The winter months' auxiliaries come from
// the grid; under the 2015 rules a month's surplus is not netted against
// another month's shortfall, so all of it leaves the building: the electric
// plant's surplus is the export, whatever share of it the plant's yearly
// balance calls "delivered back".
TEST_F(Bilancio2015, OnSiteProductionExportAndTheElectricityDrawnFromTheGrid)
{
    Circolatore();
    Fotovoltaico();
    auto r = Riempi();
    EXPECT_NEAR(Var(*r, "Qsitu"), kProduzione, 1e-9 * kProduzione);
    Somma(*this, *r);

    const auto impianto = r->Engine->GetCentraliElettriche()->GetItem(0);
    ASSERT_GT(Anno(impianto->GetQelrdel()), 1);
    EXPECT_NEAR(Var(*r, "Qexp"), Anno(impianto->GetQelsurplus()), 1e-9 * kProduzione);
    EXPECT_NEAR(Var(*r, "Qelautoconsumata"), Anno(impianto->GetQelused()), 1e-9 * kProduzione);

    // The grid gave what the field did not cover in the month it was needed.
    const double gas = Gas(*r), usata = Anno(r->Certificazione->GetQelused());
    ASSERT_GT(usata, 0);
    EXPECT_NEAR(Var(*r, "Qdel"), gas + Anno(r->Certificazione->GetQaux()) - usata, 1e-6 * gas);
    EXPECT_LT(Var(*r, "Qdel"), Var(*r, "Qgltot"));
}

// A heat pump under the field: its winter shortfall takes much of the
// summer surplus as "delivered back" on the plant's yearly balance, which
// the 2015 rules do not count. The summer surplus still left the building:
// all of it is the export, and what the heat pump took from the field is
// used on site.
TEST_F(Bilancio2015, AHeatPumpUnderTheFieldExportsTheSummerSurplus)
{
    PompaDiCaloreAriaAcqua();
    Fotovoltaico();
    auto r = Riempi();
    const auto impianto = r->Engine->GetCentraliElettriche()->GetItem(0);
    const double surplus = Anno(impianto->GetQelsurplus());
    ASSERT_GT(surplus, 100);
    // The plant's yearly balance gave part of the surplus back, which nothing counts.
    ASSERT_GT(Anno(impianto->GetQelrdel()), 100);
    ASSERT_LT(Anno(impianto->GetQelexp()), surplus - 100);
    EXPECT_NEAR(Var(*r, "Qsitu"), kProduzione, 1e-9 * kProduzione);
    EXPECT_NEAR(Var(*r, "Qexp"), surplus, 1e-9 * kProduzione);
    EXPECT_NEAR(Var(*r, "Qelautoconsumata"), kProduzione - surplus, 1e-9 * kProduzione);
    Somma(*this, *r);
    // The heat pump's and the auxiliaries' electricity less what the field covered came from the grid.
    engine::TUNIZonaTermica &z = Zona(*r);
    EXPECT_NEAR(Var(*r, "Qdel"), Anno(z.GetQaux()) + Anno(z.GetQelin()) - Var(*r, "Qelautoconsumata"),
                1e-9 * Var(*r, "Qdel"));
}

// A cogenerator's electricity: the calculation credits all of it as
// exported, so it is produced on site and exported (the certificate's share
// is set as the cogeneration step leaves it: 10 kWh a month of heating).
TEST_F(Bilancio2015, ACogeneratorsElectricityIsProducedAndExported)
{
    Circolatore();
    Fotovoltaico();
    Calcola();
    const engine::IUNICertificazionePtr c = doc->GetEngine()->GetCertificazioni()->FindByID(certificazione);
    ASSERT_TRUE(c);
    for (int m = 1; m <= 12; ++m) c->GetQcgelexp()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->SetValue(m, 10);
    auto r = Stampa();
    r->FillVariables();
    const auto impianto = r->Engine->GetCentraliElettriche()->GetItem(0);
    EXPECT_NEAR(Var(*r, "Qsitu"), kProduzione + 120, 1e-9 * kProduzione);
    EXPECT_NEAR(Var(*r, "Qexp"), Anno(impianto->GetQelsurplus()) + 120, 1e-9 * kProduzione);
    Somma(*this, *r);
}

// An electric heat pump: its electricity is delivered from the grid, not
// counted again as a fuel.
TEST_F(Bilancio2015, AHeatPumpsElectricityIsDeliveredOnce)
{
    PompaDiCaloreAriaAcqua();
    auto r = Riempi();
    engine::TUNIZonaTermica &z = Zona(*r);
    const double rete = Anno(z.GetQaux()) + Anno(z.GetQelin());
    ASSERT_GT(Anno(z.GetQelin()), 1000);
    EXPECT_NEAR(Var(*r, "Qdel"), rete, 1e-9 * rete);
    EXPECT_LT(Var(*r, "Qdel"), Var(*r, "Qgltot"));
}

// The hot-water renewable share is printed checked whenever the rules
// check it, against their minimum; a gas boiler alone misses 50 %.
TEST_F(Bilancio2015, HotWaterRenewableShareIsCheckedAsTheRulesCheckIt)
{
    const struct {
        const char *Caso;
        int TipoIntervento;
        bool Demolizione;
        int Esito;
    } casi[] = {{"new building", 1, false, 0},
                {"first-level renovation by demolition and rebuilding", 3, true, 0},
                {"first-level renovation, not a relevant one", 3, false, -1},
                {"no works", 0, false, -1},
                {"requalification", 6, false, -1}};
    for (const auto &c : casi) {
        Generali({{"TipoIntervento", c.TipoIntervento}, {"DemolizioneRicostruzione", c.Demolizione}});
        auto r = Riempi();
        EXPECT_EQ(Int(*r, "EPWcheck"), c.Esito) << c.Caso;
        const bool verificata = c.Esito >= 0;
        // The rules' own list of checks names the hot-water share exactly when the report checks it.
        EXPECT_EQ(r->Certificazione->GetVerifiche().find("produzione di acqua calda sanitaria") != std::string::npos,
                  verificata)
            << c.Caso;
        if (verificata) {
            EXPECT_DOUBLE_EQ(Var(*r, "PercEPWrif"), 50) << c.Caso;
            EXPECT_LT(Var(*r, "PercEPW"), 50) << c.Caso;
        } else {
            EXPECT_TRUE(std::isnan(Var(*r, "PercEPWrif"))) << c.Caso;
        }
    }
}

// An air-handling unit of 150 W supply and 100 W extraction fans with an
// 80 % recuperator on the heating plant of the mechanically ventilated zone:
// the fans run all year, 250 W x 8760 h = 2190 kWh, of which the zone is
// charged its months of ventilation, as the results window shows; the
// recovery is the unit's.
TEST_F(Bilancio2015, FansElectricityAndTheUnitsRecuperator)
{
    Modifica(doc->Zone, zona,
             {{"TipoVentilazione", 1}, {"PortataMinVentNaturale", 80.0}, {"Fvet", 1.0}, {"TassoRicambio_n50", 2.0},
              {"CoeffEspVento_e", 0.07}, {"CoeffEspVento_f", 15.0}, {"EfficienzaReg_FCve", 1.0},
              {"DirezioneFlussoVentilazione", 0}, {"TempImmissioneAriaInvernale", 20.0},
              {"TempImmissioneAriaEstiva", 26.0}});
    Modifica(doc->CentraliTermiche, centrale,
             {{"TipoSistema", 3}, {"UTAPresente", true}, {"BatteriaRisc", true}, {"PortataNomMandata", 80.0},
              {"PortataNomRipresa", 80.0}, {"AssorbimentoEleMandata", 150.0}, {"AssorbimentoEleRipresa", 100.0},
              {"PortataNomRecuperatore", 80.0}, {"EfficienzaNomRecuperatore", 80.0}});
    auto r = Riempi();
    ASSERT_EQ(r->Ventilatori.RecordCount(), 1);
    r->Ventilatori.First();
    const auto link = Zona(*r).GetCentraliTermiche()->GetItem(0);
    const auto uta = link->GetCentraleTermica()->GetUTA();
    EXPECT_NEAR(Anno(uta->GetQauxsup()) + Anno(uta->GetQauxext()), 2190, 1e-9);
    // The zone is charged the months of its share of the unit's ventilation.
    const int giorni[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double atteso = 0;
    for (int m = 1; m <= 12; ++m)
        atteso += 0.250 * 24 * giorni[m] * link->GetFattore(TUNIServizio::ueServizioVentilazione, m);
    ASSERT_GT(atteso, 1000);
    EXPECT_NEAR(r->Ventilatori.FieldByName("Eve").AsFloat(), atteso, 1e-9);
    EXPECT_NEAR(r->Ventilatori.FieldByName("Eve").AsFloat(),
                r->Certificazione->GetQaux()->GetServizio(TUNIServizio::ueServizioVentilazione)->Sum(), 1e-9);

    r->Zone.First();
    EXPECT_TRUE(r->Zone.FieldByName("VentilazioneMeccanica").AsBoolean());
    EXPECT_TRUE(r->Zone.FieldByName("Recuperatore").AsBoolean());
    EXPECT_NEAR(r->Zone.FieldByName("etaV").AsFloat(), 80, 1e-9);
    EXPECT_NEAR(r->Zone.FieldByName("Gr").AsFloat(), 0.8 * Zona(*r).Getqvemn(), 1e-9);

    // A unit without a recuperator recovers nothing.
    Modifica(doc->CentraliTermiche, centrale, {{"EfficienzaNomRecuperatore", 0.0}});
    r = Riempi();
    r->Zone.First();
    EXPECT_FALSE(r->Zone.FieldByName("Recuperatore").AsBoolean());
    EXPECT_EQ(r->Zone.FieldByName("etaV").AsFloat(), 0);
}

// No solar field, no solar storage to speak of; a field that works through
// a storage asks for one, and its 0 l is then the data as typed.
TEST_F(Bilancio2015, SolarStorageIsAskedForByAFieldWithStorage)
{
    auto r = Riempi();
    EXPECT_FALSE(Flag(*r, "AccumuloSolareRichiesto"));
    SolareTermicoAcquaCalda();
    r = Riempi();
    EXPECT_TRUE(Flag(*r, "AccumuloSolareRichiesto"));
    EXPECT_EQ(Var(*r, "CapacitaAccumuloSolare"), 0);
}

} // namespace
} // namespace kelvo::editor
