// The split read from an audit engine built by hand: the zones' links to the
// plants, the generators' fuels, the loads, the lamps and the appliances.

#include "audit/ConsumiPerUso.h"

#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/root/Main.h"
#include "engine/rules/Certificazioni.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::audit;

namespace {

void Costante(const IUNIDoubleCollectionPtr &Serie, double Valore)
{
    for (int m = 1; m <= 12; ++m) Serie->SetValue(m, Valore);
}

} // namespace

class ConsumiMotore : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermica();
        RegisterGeneratori();
        engine = std::make_shared<TUNIEngine>();
        metano = engine->GetCombustibili()->Add();
        metano->SetID(1);
        metano->SetPCI(10);
        gasolio = engine->GetCombustibili()->Add();
        gasolio->SetID(2);
        gasolio->SetPCI(12);
        IUNIEdificioPtr edificio = engine->GetEdifici()->Add();
        c = engine->GetCertificazioni()->Add();
        c->SetID(30);
        for (int id : {11, 12}) {
            IUNISubalternoPtr s = edificio->GetSubalterni()->Add();
            s->SetID(id);
            c->GetSubalterni()->Add()->SetIDSubalterno(id);
            zone.push_back(std::dynamic_pointer_cast<TUNIZonaTermica>(s->GetZoneTermiche()->Add()));
        }
    }

    // A plant burning Fuel, linked to the zone with Quota of it for heating.
    void Centrale(const std::shared_ptr<TUNIZonaTermica> &Zona, const IUNICombustibilePtr &Fuel, double Qgnin,
                  double Quota)
    {
        using enum TUNIServizio;
        IUNICentraleTermicaPtr centrale = engine->GetCentraliTermiche()->Add();
        centrale->SetID(++ultima);
        auto g = AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName("GeneratoreCombustione"));
        g->SetServizi({ueServizioRiscaldamento});
        g->SetCombustibile(Fuel);
        Costante(g->GetQgnin()->GetServizio(ueServizioRiscaldamento), Qgnin);
        auto link = Zona->GetCentraliTermiche()->Add(centrale, {ueServizioRiscaldamento});
        for (int m = 1; m <= 12; ++m) link->SetFattore(ueServizioRiscaldamento, m, Quota);
    }

    std::shared_ptr<TUNIEngine> engine;
    IUNICombustibilePtr metano, gasolio;
    IUNICertificazionePtr c;
    std::vector<std::shared_ptr<TUNIZonaTermica>> zone;
    int ultima = 0;
};

TEST_F(ConsumiMotore, DuePianteEDueSubalterniConIlCombustibile)
{
    Centrale(zone[0], metano, 100, 0.5);   // 600 kWh
    Centrale(zone[0], metano, 50, 1.0);    // 600 kWh
    Centrale(zone[0], gasolio, 1000, 1.0); // another fuel
    Centrale(zone[1], metano, 10, 1.0);    // the second unit: 120 kWh
    auto carico = zone[0]->GetCarichiTermici()->Add();
    carico->SetCombustibile(gasolio);
    carico->SetEnergiaAnnuale(999);
    auto proprio = zone[1]->GetCarichiTermici()->Add();
    proprio->SetCombustibile(metano);
    proprio->SetEnergiaAnnuale(80);

    const TConsumiPerUso gas = SplitConsumptionByUse(ZoneConsumi(*c), 1, 0.8, {10.0, 0});
    EXPECT_NEAR(*gas.Riscaldamento, 132, 1e-9);
    EXPECT_NEAR(*gas.AltriUsi, 8, 1e-9);
    EXPECT_NEAR(*gas.CostoRiscaldamento, 132 * 0.8, 1e-9);

    // The document's table may say otherwise of a load's fuel: it is the one read.
    const auto perDocumento = ZoneConsumi(*c, [](int32_t) { return 2; });
    EXPECT_NEAR(*SplitConsumptionByUse(perDocumento, 1, 1, {10.0, 0}).AltriUsi, 0, 1e-12);
}

TEST_F(ConsumiMotore, ElettricoDalBilancioDellaZona)
{
    using enum TUNIServizio;
    std::shared_ptr<TUNIZonaTermica> z = zone[0];
    Costante(z->GetQelin()->GetServizio(ueServizioRiscaldamento), 10);
    Costante(z->GetQaux()->GetServizio(ueServizioRiscaldamento), 1);
    Costante(z->GetQaux()->GetServizio(ueServizioVentilazione), 0.5);
    auto lampade = z->GetIlluminazione()->Add();
    lampade->SetNumero(10);
    lampade->SetPotenzaNominale(20);
    z->GetDiagnosi()->GetOreAccensione()->SetValue(1, 5);
    z->GetDiagnosi()->SetImpiantoIlluminazione(true);

    TConsumiPerUso luce = SplitConsumptionByUse(ZoneConsumi(*c), 0, 0.2);
    EXPECT_NEAR(*luce.Riscaldamento, 132, 1e-9);
    EXPECT_NEAR(*luce.Illuminazione, 31, 1e-9);
    EXPECT_NEAR(*luce.AltriUsi, 6, 1e-9);  // the ventilation auxiliaries, no appliances
    z->GetDiagnosi()->SetImpiantoIlluminazione(false);
    luce = SplitConsumptionByUse(ZoneConsumi(*c), 0, 0.2);
    EXPECT_NEAR(*luce.Illuminazione, 0, 1e-12);
}
