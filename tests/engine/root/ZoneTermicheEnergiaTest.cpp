// The zone's electricity, primary energy and emissions, and the audit's
// lighting, against plants and generators whose series the tests fill.

#include "RootTestLocali.h"
#include "ZoneTermicheProva.h"

#include "engine/core/Errors.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Cogeneratore.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriSolareTermico.h"

#include <cmath>
#include <mutex>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;

// Generators whose series a test writes, one for each kind the zone tells apart.
class TGeneratoreEnergia : public TUNIGeneratore {
    KELVO_PERSISTENT(TGeneratoreEnergia, TUNIGeneratore)
public:
    static std::string ItemName() { return "GeneratoreEnergiaProva"; }
    explicit TGeneratoreEnergia(IXMLPersistent *ACollection = nullptr) : TUNIGeneratore(ACollection) {}
    // Stands for any kind, cooling-only ones too.
    void SetServizi(TUNIServizi Value) override { ImpostaServizi(Value); }
};
KELVO_PROPERTIES(TGeneratoreEnergia) {}

class TCogeneratoreEnergia : public TUNICogeneratore {
    KELVO_PERSISTENT(TCogeneratoreEnergia, TUNICogeneratore)
public:
    static std::string ItemName() { return "CogeneratoreEnergiaProva"; }
    explicit TCogeneratoreEnergia(IXMLPersistent *ACollection = nullptr) : TUNICogeneratore(ACollection) {}
    double Getfpexp() const override { return Ffpexp; }
    void Setfpexp(double Value) override { Ffpexp = Value; }
    double Getfprenexp() const override { return Ffprenexp; }
    void Setfprenexp(double Value) override { Ffprenexp = Value; }

private:
    double Ffpexp = 0, Ffprenexp = 0;
};
KELVO_PROPERTIES(TCogeneratoreEnergia) {}

// A solar generator burning the test's own carrier.
class TSolareEnergia : public TUNIGeneratoreST {
    KELVO_PERSISTENT(TSolareEnergia, TUNIGeneratoreST)
public:
    static std::string ItemName() { return "SolareEnergiaProva"; }
    explicit TSolareEnergia(IXMLPersistent *ACollection = nullptr) : TUNIGeneratoreST(ACollection) {}
    IUNICombustibilePtr GetCombustibile() const override { return TUNIGeneratore::GetCombustibile(); }
    void SetCombustibile(const IUNICombustibilePtr &Value) override { TUNIGeneratore::SetCombustibile(Value); }
};
KELVO_PROPERTIES(TSolareEnergia) {}

void RegistraGeneratori()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ItemClassRegistry().RegisterClass(ClassOf<TGeneratoreEnergia>());
        ItemClassRegistry().RegisterClass(ClassOf<TCogeneratoreEnergia>());
        ItemClassRegistry().RegisterClass(ClassOf<TSolareEnergia>());
    });
}

double Leggi(const IUNIServiziDoubleCollectionPtr &Serie, TUNIServizio Servizio, int Mese)
{
    return Serie->GetServizio(Servizio)->GetValue(Mese);
}

class ZoneEnergia : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        RegistraGeneratori();
        zona = Zona(true, true);
    }

    IUNICentraleTermicaPtr Centrale(int32_t id)
    {
        IUNICentraleTermicaPtr c = engine->GetCentraliTermiche()->Add();
        c->SetID(id);
        return c;
    }

    template <class I = IUNIGeneratore>
    std::shared_ptr<I> Generatore(const IUNICentraleTermicaPtr &c, TUNIServizi servizi,
                                  const IUNICombustibilePtr &combustibile = nullptr,
                                  const std::string &nome = "GeneratoreEnergiaProva")
    {
        auto g = AsIntf<I>(c->GetGeneratori()->AddByName(nome));
        g->SetServizi(servizi);
        if (combustibile) g->SetCombustibile(combustibile);
        return g;
    }

    IUNICombustibilePtr Combustibile(int32_t id, double fpnren, double fpren, double fem)
    {
        IUNICombustibilePtr f = engine->GetCombustibili()->Add();
        f->SetID(id);
        f->Setfpnren(fpnren);
        f->Setfpren(fpren);
        f->Setfem(fem);
        return f;
    }

    std::shared_ptr<IUNICentraleTermicaItem> Collega(const IUNICentraleTermicaPtr &c, TUNIServizi servizi)
    {
        return zona->GetCentraliTermiche()->Add(c, servizi);
    }

    // Grid electricity with factors that keep every term of the sums apart.
    void ElettricitaRete(double fpnren, double fpren, double fem)
    {
        engine->GetEnergiaElettrica()->Setfpnren(fpnren);
        engine->GetEnergiaElettrica()->Setfpren(fpren);
        engine->GetEnergiaElettrica()->Setfem(fem);
    }

    std::shared_ptr<TUNIZonaTermica> zona;
};

// ---------------------------------------------------------------------------
// Electricity of the zone's own systems, units and lighting

TEST_F(ZoneEnergia, SystemsAuxiliariesGoToTheirServices)
{
    auto h = zona->GetSistemiRiscaldamento()->Add();
    h->GetQeaux()->SetValue(1, 3);
    h->GetQdaux()->SetValue(1, 4);
    auto h2 = zona->GetSistemiRiscaldamento()->Add();
    h2->GetQdaux()->SetValue(1, 1);
    auto w = zona->GetSistemiAcquaCalda()->Add();
    w->GetQdaux()->SetValue(2, 5);
    auto c = zona->GetSistemiRaffrescamento()->Add();
    c->GetQeaux()->SetValue(7, 6);
    c->GetQdaux()->SetValue(7, 2);
    // Stale values of an earlier run are cleared.
    Imposta(zona->GetQaux(), ueServizioVentilazione, 3, 99);
    Imposta(zona->GetQelin(), ueServizioRiscaldamento, 3, 99);

    zona->CalcolaEnergiaElettrica();
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioRiscaldamento, 1), 8);
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioAcquaCalda, 2), 5);
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioRaffrescamento, 7), 8);
    EXPECT_EQ(Leggi(zona->GetQaux(), ueServizioVentilazione, 3), 0);
    EXPECT_EQ(Leggi(zona->GetQelin(), ueServizioRiscaldamento, 3), 0);

    // A second run gives the same, not twice as much.
    zona->CalcolaEnergiaElettrica();
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioRiscaldamento, 1), 8);
}

TEST_F(ZoneEnergia, CoolingAirFansFollowTheLoadAboveTheGeneratorsCapacity)
{
    zona->GetPeriodoRaffrescamentoeff()->AddPeriodo(6, 1, 8, 31);
    IUNICentraleTermicaPtr c = Centrale(1);
    IUNIGeneratorePtr g = Generatore(c, {ueServizioRaffrescamento});
    g->SetPnc(10);
    g->Getta()->GetServizio(ueServizioRaffrescamento)->SetValue(7, 50);  // 500 kWh at rated power
    // A heating generator of the same plant has no say.
    IUNIGeneratorePtr gh = Generatore(c, {ueServizioRiscaldamento});
    gh->SetPnc(100);
    gh->Getta()->GetServizio(ueServizioRaffrescamento)->SetValue(7, 100);
    Collega(c, {ueServizioRaffrescamento, ueServizioRiscaldamento});

    auto aria = zona->GetSistemiRaffrescamento()->Add();
    aria->GetDistribuzione()->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAria});
    auto acqua = zona->GetSistemiRaffrescamento()->Add();
    acqua->GetDistribuzione()->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});

    struct Caso {
        double Qgnout, Pnc, Qdauxa;
    };
    const Caso casi[] = {
        {500, 10, 10},   // at capacity: as computed
        {250, 10, 10},   // below capacity: never less
        {1000, 10, 20},  // twice the capacity: twice the fans' energy
        {500, 0, 0},     // no capacity: nothing
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.Qgnout * 100 + k.Pnc);
        g->SetPnc(k.Pnc);
        Imposta(g->GetQgnout(), ueServizioRaffrescamento, 7, k.Qgnout);
        for (auto s : {aria, acqua}) {
            s->GetDistribuzione()->GetQdauxa()->SetValue(7, 10);
            s->GetQdaux()->SetValue(7, 15);  // 10 of the air network, 5 else
            s->GetQeaux()->Clear();
        }
        zona->CalcolaEnergiaElettrica();
        EXPECT_DOUBLE_EQ(aria->GetDistribuzione()->GetQdauxa()->GetValue(7), k.Qdauxa);
        EXPECT_DOUBLE_EQ(aria->GetQdaux()->GetValue(7), 5 + k.Qdauxa);
        EXPECT_DOUBLE_EQ(acqua->GetQdaux()->GetValue(7), 15);
        EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioRaffrescamento, 7), 20 + k.Qdauxa);
    }
}

TEST_F(ZoneEnergia, CoolingAirFansOutsideTheCoolingSeasonOrWithoutCoolingPlant)
{
    zona->GetPeriodoRaffrescamentoeff()->AddPeriodo(6, 1, 8, 31);
    IUNICentraleTermicaPtr c = Centrale(1);
    IUNIGeneratorePtr g = Generatore(c, {ueServizioRaffrescamento});
    g->SetPnc(10);
    g->Getta()->GetServizio(ueServizioRaffrescamento)->SetValue(7, 50);
    Imposta(g->GetQgnout(), ueServizioRaffrescamento, 7, 1000);
    // The link serves heating only: the plant's cooling is not the zone's.
    Collega(c, {ueServizioRiscaldamento});
    auto aria = zona->GetSistemiRaffrescamento()->Add();
    aria->GetDistribuzione()->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAria});
    aria->GetDistribuzione()->GetQdauxa()->SetValue(7, 10);
    aria->GetDistribuzione()->GetQdauxa()->SetValue(10, 4);
    aria->GetQdaux()->SetValue(7, 10);
    aria->GetQdaux()->SetValue(10, 4);
    zona->CalcolaEnergiaElettrica();
    EXPECT_EQ(aria->GetDistribuzione()->GetQdauxa()->GetValue(7), 0);
    EXPECT_EQ(aria->GetDistribuzione()->GetQdauxa()->GetValue(10), 0);
    EXPECT_EQ(aria->GetQdaux()->GetValue(7), 0);
}

// The unit's fans are the plant's electricity: the zone takes its share once
// the produced electricity has been shared, in any month they run.
TEST_F(ZoneEnergia, AirHandlingUnitFansByTheVentilationShare)
{
    IUNICentraleTermicaPtr c = Centrale(1);
    Generatore(c, {ueServizioRiscaldamento, ueServizioAcquaCalda});
    c->SetHasUTA(true);
    c->GetUTA()->GetQauxext()->SetValue(1, 10);
    c->GetUTA()->GetQauxsup()->SetValue(1, 6);
    c->GetUTA()->GetQauxsup()->SetValue(7, 4);
    auto link = Collega(c, {ueServizioRiscaldamento});
    link->SetFattore(ueServizioVentilazione, 1, 0.5);
    link->SetFattore(ueServizioVentilazione, 7, 0.5);
    auto elettricita = [this] {
        zona->CalcolaEnergiaElettrica();
        zona->CalcolaEnergiaElettricaProdotta();
    };

    elettricita();
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioVentilazione, 1), 8);
    // July: the plant delivers no heat, the fans run all the same.
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioVentilazione, 7), 2);

    // Without the unit, or for a link that does not heat the zone, nothing.
    c->SetHasUTA(false);
    elettricita();
    EXPECT_EQ(Leggi(zona->GetQaux(), ueServizioVentilazione, 1), 0);
    c->SetHasUTA(true);
    link->SetServizi({ueServizioAcquaCalda});
    elettricita();
    EXPECT_EQ(Leggi(zona->GetQaux(), ueServizioVentilazione, 1), 0);
}

TEST_F(ZoneEnergia, RoomLightingWhereTheRulesAskForIt)
{
    IUNILocalePtr l = Locale(zona);
    l->SetArea(100);
    l->SetVolume(300);
    l->SetPill(1000);
    l->SetControlloPresenza(TUNIControlloPresenza::ueControlloAutoONAutoOFF);

    zona->SetClasse(TUNIClasse::uecE11);
    zona->CalcolaEnergiaElettrica();
    EXPECT_EQ(zona->GetQaux()->GetServizio(ueServizioIlluminazione)->Sum(), 0);

    zona->SetClasse(TUNIClasse::uecE2);
    zona->CalcolaEnergiaElettrica();
    for (int m : {1, 7}) {
        // With automatic controls the parasitic part is 6 kWh/m2 over the month's share of the year.
        EXPECT_NEAR(l->GetQp()->GetValue(m), 6 * 100 * GiorniMese[m] / 365.0, 1e-9);
        EXPECT_GT(l->GetQa()->GetValue(m), 0);
        EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioIlluminazione, m),
                         l->GetQa()->GetValue(m) + l->GetQp()->GetValue(m));
    }
}

TEST_F(ZoneEnergia, AuditLampsInsteadOfTheRoomsLighting)
{
    engine->SetDiagnosi(true);
    zona->SetClasse(TUNIClasse::uecE2);
    IUNILocalePtr l = Locale(zona);
    l->SetArea(100);
    l->SetPill(1000);
    zona->GetDiagnosi()->SetImpiantoIlluminazione(true);
    zona->GetDiagnosi()->GetOreAccensione()->SetValue(1, 4);
    zona->GetDiagnosi()->GetOreAccensione()->SetValue(2, 2);
    auto lampade = zona->GetIlluminazione()->Add();
    lampade->SetNumero(10);
    lampade->SetPotenzaNominale(36);

    zona->CalcolaEnergiaElettrica();
    EXPECT_NEAR(Leggi(zona->GetQaux(), ueServizioIlluminazione, 1), 44.64, 1e-9);
    EXPECT_NEAR(Leggi(zona->GetQaux(), ueServizioIlluminazione, 2), 2 * 360 * 28 / 1000.0, 1e-9);
    EXPECT_EQ(Leggi(zona->GetQaux(), ueServizioIlluminazione, 3), 0);

    // Audited without a lighting plant: the rooms' lighting again.
    zona->GetDiagnosi()->SetImpiantoIlluminazione(false);
    zona->CalcolaEnergiaElettrica();
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioIlluminazione, 3),
                     l->GetQa()->GetValue(3) + l->GetQp()->GetValue(3));
}

TEST_F(ZoneEnergia, AuditAppliancesAreHoursTimesPowerTimesDays)
{
    engine->SetDiagnosi(true);
    IUNILocalePtr l = Locale(zona);
    l->SetArea(100);
    zona->Prepara();
    ASSERT_EQ(zona->GetSuperficieUtile(), 100);

    // Simplified: 6 W/m2 for the daily hours of use.
    zona->GetDiagnosi()->SetMetodo(TUNIOccupantiMetodo::ueSemplificato);
    zona->GetDiagnosi()->SetOreApparecchiature(10);
    zona->CalcolaEnergiaElettrica();
    EXPECT_NEAR(zona->GetQauxApp()->GetValue(1), 186, 1e-9);
    EXPECT_NEAR(zona->GetQauxApp()->GetValue(2), 168, 1e-9);

    // Detailed: every appliance's power for its own hours.
    zona->GetDiagnosi()->SetMetodo(TUNIOccupantiMetodo::ueDettagliato);
    auto a = zona->GetApparecchiature()->Add();
    a->SetPotenza(600);
    a->SetOreMedie(10);
    auto b = zona->GetApparecchiature()->Add();
    b->SetPotenza(200);
    b->SetOreMedie(5);
    zona->CalcolaEnergiaElettrica();
    EXPECT_NEAR(zona->GetQauxApp()->GetValue(1), 186 + 31, 1e-9);

    // Outside an audit there are no appliances to count.
    engine->SetDiagnosi(false);
    zona->CalcolaEnergiaElettrica();
    EXPECT_EQ(zona->GetQauxApp()->Sum(), 0);
}

TEST_F(ZoneEnergia, ZoneNotCalculatedKeepsItsElectricity)
{
    auto z = Zona(false, false);
    Imposta(z->GetQaux(), ueServizioRiscaldamento, 1, 7);
    z->CalcolaEnergiaElettrica();
    z->CalcolaEnergiaPrimaria();
    EXPECT_EQ(Leggi(z->GetQaux(), ueServizioRiscaldamento, 1), 7);
    EXPECT_EQ(Leggi(z->GetQPnren(), ueServizioRiscaldamento, 1), 0);
}

// ---------------------------------------------------------------------------
// Produced electricity and the plants' electricity

TEST_F(ZoneEnergia, SharesOfThePlantsAndOfTheZoneElectricPlant)
{
    IUNICentraleTermicaPtr c = Centrale(1);
    Generatore(c, {ueServizioRiscaldamento, ueServizioAcquaCalda});
    auto link = Collega(c, {ueServizioRiscaldamento});  // hot water is served elsewhere
    link->SetFattore(ueServizioRiscaldamento, 1, 0.4);
    link->SetFattore(ueServizioRiscaldamento, 2, 0.4);
    IUNICentraleElettricaItemPtr e = c->GetCentraleElettrica();
    Imposta(e->GetQelused(), ueServizioRiscaldamento, 1, 100);
    Imposta(e->GetQelsurplus(), ueServizioRiscaldamento, 1, 50);
    Imposta(e->GetQelrdel(), ueServizioRiscaldamento, 1, 20);
    Imposta(e->GetQelexp(), ueServizioRiscaldamento, 1, 10);
    Imposta(e->GetQelused(), ueServizioAcquaCalda, 1, 1000);
    // The plant delivered heat in February only.
    Imposta(c->GetQdout(), ueServizioRiscaldamento, 2, 500);
    for (int m : {1, 2}) {
        Imposta(c->GetQaux(), ueServizioRiscaldamento, m, 30);
        Imposta(c->GetQelin(), ueServizioRiscaldamento, m, 60);
    }
    // The zone's own electric plant.
    IUNICentraleElettricaItemPtr propria = zona->GetCentraleElettrica();
    Imposta(propria->GetQelused(), ueServizioIlluminazione, 1, 7);
    Imposta(propria->GetQelexp(), ueServizioRiscaldamento, 1, 1);
    propria->GetQelusedApp()->SetValue(1, 3);
    // Stale values are cleared first.
    Imposta(zona->GetQelrdel(), ueServizioRaffrescamento, 5, 9);
    zona->GetQelusedApp()->SetValue(5, 9);

    zona->CalcolaEnergiaElettricaProdotta();
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQelused(), ueServizioRiscaldamento, 1), 40);
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQelsurplus(), ueServizioRiscaldamento, 1), 20);
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQelrdel(), ueServizioRiscaldamento, 1), 8);
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQelexp(), ueServizioRiscaldamento, 1), 4 + 1);
    EXPECT_EQ(Leggi(zona->GetQelused(), ueServizioAcquaCalda, 1), 0);
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQelused(), ueServizioIlluminazione, 1), 7);
    EXPECT_DOUBLE_EQ(zona->GetQelusedApp()->GetValue(1), 3);
    EXPECT_EQ(Leggi(zona->GetQelrdel(), ueServizioRaffrescamento, 5), 0);
    EXPECT_EQ(zona->GetQelusedApp()->GetValue(5), 0);
    // No share of the plant's electricity in a month it delivered nothing.
    EXPECT_EQ(Leggi(zona->GetQaux(), ueServizioRiscaldamento, 1), 0);
    EXPECT_EQ(Leggi(zona->GetQelin(), ueServizioRiscaldamento, 1), 0);
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQaux(), ueServizioRiscaldamento, 2), 12);
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQelin(), ueServizioRiscaldamento, 2), 24);
}

TEST_F(ZoneEnergia, WithoutPlantLinksOnlyTheZoneElectricPlantCounts)
{
    Imposta(zona->GetCentraleElettrica()->GetQelused(), ueServizioRaffrescamento, 7, 12);
    zona->CalcolaEnergiaElettricaProdotta();
    EXPECT_DOUBLE_EQ(Leggi(zona->GetQelused(), ueServizioRaffrescamento, 7), 12);
    EXPECT_DOUBLE_EQ(zona->GetQelused()->GetTotale()->SumAll(), 12);
}

// ---------------------------------------------------------------------------
// Primary energy

class ZonePrimaria : public ZoneEnergia {
protected:
    void SetUp() override
    {
        ZoneEnergia::SetUp();
        centrale = Centrale(1);
        metano = Combustibile(3, 1.05, 0.1, 0.2);
        link = Collega(centrale, {ueServizioRiscaldamento, ueServizioAcquaCalda});
        for (int m = 1; m <= 12; ++m) {
            link->SetFattore(ueServizioRiscaldamento, m, 0.5);
            link->SetFattore(ueServizioAcquaCalda, m, 0.5);
        }
    }

    // A generator with its month's input, output and renewable energy.
    template <class I = IUNIGeneratore>
    std::shared_ptr<I> Generazione(TUNIServizio s, int m, double Qgnin, double Qgnout, double Qpren = 0,
                                   const std::string &nome = "GeneratoreEnergiaProva")
    {
        auto g = Generatore<I>(centrale, {s}, metano, nome);
        Imposta(g->GetQgnin(), s, m, Qgnin);
        Imposta(g->GetQgnout(), s, m, Qgnout);
        Imposta(g->GetQpren(), s, m, Qpren);
        Imposta(centrale->GetQdout(), s, m, Qgnout);
        return g;
    }

    IUNICentraleTermicaPtr centrale;
    IUNICombustibilePtr metano;
    std::shared_ptr<IUNICentraleTermicaItem> link;
};

TEST_F(ZonePrimaria, GenerationWeighedWithTheFuelFactorsForTheZoneShare)
{
    Generazione(ueServizioRiscaldamento, 1, 100, 90, 4);
    Generazione(ueServizioAcquaCalda, 1, 40, 30);
    zona->CalcolaEnergiaPrimaria();

    EXPECT_NEAR(Leggi(zona->GetQPnren(), ueServizioRiscaldamento, 1), 100 * 1.05 * 0.5, 1e-12);
    EXPECT_NEAR(Leggi(zona->GetQPren(), ueServizioRiscaldamento, 1), (4 + 100 * 0.1) * 0.5, 1e-12);
    EXPECT_NEAR(Leggi(zona->GetQPnren(), ueServizioAcquaCalda, 1), 40 * 1.05 * 0.5, 1e-12);
    EXPECT_NEAR(zona->GetQprenterh()->GetValue(1), 7, 1e-12);
    EXPECT_NEAR(zona->GetQprenterw()->GetValue(1), 2, 1e-12);
    EXPECT_NEAR(zona->GetQprenter()->GetValue(1), 9, 1e-12);
    EXPECT_NEAR(zona->GetCO2()->GetValue(ueServizioRiscaldamento), 100 * 0.5 * 0.2, 1e-12);
    EXPECT_NEAR(zona->GetCO2()->GetValue(ueServizioAcquaCalda), 40 * 0.5 * 0.2, 1e-12);
    EXPECT_NEAR(zona->Getetagnh()->GetValue(1), 0.9, 1e-12);
    EXPECT_NEAR(zona->Getetagnw()->GetValue(1), 0.75, 1e-12);

    // A repeated run gives the same results.
    zona->CalcolaEnergiaPrimaria();
    EXPECT_NEAR(Leggi(zona->GetQPnren(), ueServizioRiscaldamento, 1), 52.5, 1e-12);
    EXPECT_NEAR(zona->GetCO2()->GetValue(ueServizioRiscaldamento), 10, 1e-12);
}

TEST_F(ZonePrimaria, NoGenerationShareInAMonthThePlantDeliveredNothing)
{
    IUNIGeneratorePtr g = Generazione(ueServizioRiscaldamento, 1, 100, 90);
    Imposta(g->GetQgnin(), ueServizioRiscaldamento, 2, 100);
    Imposta(g->GetQgnout(), ueServizioRiscaldamento, 2, 90);
    // The plant's February delivery is 0 although its generator ran.
    zona->CalcolaEnergiaPrimaria();
    EXPECT_GT(Leggi(zona->GetQPnren(), ueServizioRiscaldamento, 1), 0);
    EXPECT_EQ(Leggi(zona->GetQPnren(), ueServizioRiscaldamento, 2), 0);
    EXPECT_EQ(zona->GetQprenterh()->GetValue(2), 0);
    EXPECT_NEAR(zona->GetCO2()->GetValue(ueServizioRiscaldamento), 10, 1e-12);
}

TEST_F(ZonePrimaria, ServicesOutsideTheLinkAreNotTheZones)
{
    link->SetServizi({ueServizioAcquaCalda});
    Generazione(ueServizioRiscaldamento, 1, 100, 90);
    Generazione(ueServizioAcquaCalda, 1, 40, 30);
    zona->CalcolaEnergiaPrimaria();
    EXPECT_EQ(Leggi(zona->GetQPnren(), ueServizioRiscaldamento, 1), 0);
    EXPECT_GT(Leggi(zona->GetQPnren(), ueServizioAcquaCalda, 1), 0);
}

TEST_F(ZonePrimaria, TheGridsRenewableShareIsPrimaryEnergyNotRenewableHeat)
{
    // A heat pump: 100 kWh of ambient heat and 50 kWh of grid electricity;
    // a biomass boiler: its fuel's renewable share is renewable heat.
    ElettricitaRete(1.95, 0.47, 0.46);
    IUNICombustibilePtr legna = Combustibile(4, 0.2, 0.8, 0);
    struct Caso {
        IUNICombustibilePtr Vettore;
        TUNIServizio Servizio;
        double Qpren, QPren, Termica;
    };
    const Caso casi[] = {
        {engine->GetEnergiaElettrica(), ueServizioRiscaldamento, 100, (100 + 50 * 0.47) * 0.5, 100 * 0.5},
        {engine->GetEnergiaElettrica(), ueServizioRaffrescamento, 100, (100 + 50 * 0.47) * 0.5, 100 * 0.5},
        {legna, ueServizioRiscaldamento, 0, 50 * 0.8 * 0.5, 50 * 0.8 * 0.5},
    };
    link->SetServizi({ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento});
    for (int m = 1; m <= 12; ++m) link->SetFattore(ueServizioRaffrescamento, m, 0.5);
    for (const Caso &c : casi) {
        SCOPED_TRACE(ServizioLetter(c.Servizio));
        centrale->GetGeneratori()->Clear();
        centrale->GetQdout()->Clear();
        auto g = Generazione(c.Servizio, 1, 50, 150, c.Qpren);
        g->SetCombustibile(c.Vettore);
        zona->CalcolaEnergiaPrimaria();
        const double rete = c.Vettore == legna ? 0 : Leggi(zona->GetQaux(), c.Servizio, 1) * 0.47;
        EXPECT_NEAR(Leggi(zona->GetQPren(), c.Servizio, 1), c.QPren + rete, 1e-12);
        EXPECT_NEAR(zona->GetQprenter()->GetValue(1), c.Termica, 1e-12);
        const auto &perServizio = c.Servizio == ueServizioRiscaldamento ? zona->GetQprenterh() : zona->GetQprenterc();
        EXPECT_NEAR(perServizio->GetValue(1), c.Termica, 1e-12);
    }
}

TEST_F(ZonePrimaria, SolarThermalBringsItsOwnRenewableEnergyOnly)
{
    struct Caso {
        const char *Nome;
        TUNIServizio Servizio;
        double QPren;
    };
    const Caso casi[] = {
        {"SolareEnergiaProva", ueServizioRiscaldamento, 30 * 0.5},
        {"SolareEnergiaProva", ueServizioAcquaCalda, 30 * 0.5},
        {"GeneratoreEnergiaProva", ueServizioAcquaCalda, (30 + 40 * 0.1) * 0.5},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.Nome) + " " + ServizioLetter(c.Servizio));
        centrale->GetGeneratori()->Clear();
        centrale->GetQdout()->Clear();
        Generazione(c.Servizio, 6, 40, 35, 30, c.Nome);
        zona->CalcolaEnergiaPrimaria();
        EXPECT_NEAR(Leggi(zona->GetQPren(), c.Servizio, 6), c.QPren, 1e-12);
        EXPECT_NEAR(zona->GetQprenter()->GetValue(6), c.QPren, 1e-12);
        // Its input still counts as non-renewable energy of its carrier.
        EXPECT_NEAR(Leggi(zona->GetQPnren(), c.Servizio, 6), 40 * 1.05 * 0.5, 1e-12);
    }
}

TEST_F(ZonePrimaria, GenerationEfficiencyStaysDefinedInMonthsWithoutInput)
{
    auto errori = [&] {
        int n = 0;
        for (int i = 0; i < engine->GetErrors()->GetCount(); ++i)
            if (engine->GetErrors()->GetItem(i)->GetCode() == TUNIZonaTermica::kErroreRendimentoGenerazione) ++n;
        return n;
    };
    zona->SetID(4);
    Generazione(ueServizioRiscaldamento, 1, 100, 90);
    zona->CalcolaEnergiaPrimaria();
    // Months without any generation read 0 and are no error.
    for (int m = 2; m <= 12; ++m) EXPECT_EQ(zona->Getetagnh()->GetValue(m), 0);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(zona->Getetagnw()->GetValue(m), 0);
        EXPECT_EQ(zona->Getetagnc()->GetValue(m), 0);
    }
    EXPECT_EQ(errori(), 0);

    // Heat given out with nothing taken in: 0, recorded once for the zone.
    Generazione(ueServizioAcquaCalda, 3, 0, 25);
    Generazione(ueServizioAcquaCalda, 4, 0, 5);
    zona->CalcolaEnergiaPrimaria();
    EXPECT_EQ(zona->Getetagnw()->GetValue(3), 0);
    EXPECT_EQ(zona->Getetagnw()->GetValue(4), 0);
    EXPECT_NEAR(zona->Getetagnh()->GetValue(1), 0.9, 1e-12);
    ASSERT_EQ(errori(), 1);
    IUNIErrorPtr e = engine->GetErrors()->GetItem(engine->GetErrors()->GetCount() - 1);
    EXPECT_EQ(e->GetData(), 4);
    EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelWarning);
    EXPECT_NEAR(e->GetValue(), 12.5, 1e-12);

    // A series holding not-a-number gives 0 as well.
    Imposta(centrale->GetGeneratori()->GetItem(0)->GetQgnin(), ueServizioRiscaldamento, 1, std::nan(""));
    zona->CalcolaEnergiaPrimaria();
    EXPECT_EQ(zona->Getetagnh()->GetValue(1), 0);
    for (int m = 1; m <= 12; ++m)
        for (const auto &s : {zona->Getetagnh(), zona->Getetagnw(), zona->Getetagnc()})
            EXPECT_TRUE(std::isfinite(s->GetValue(m)));
}

TEST_F(ZonePrimaria, AGeneratorWhoseFuelIsMissingStopsWithAMessage)
{
    // Without energy taken in there is nothing to weigh with the fuel.
    IUNIGeneratorePtr g = Generazione(ueServizioRiscaldamento, 1, 0, 0, 5);
    g->SetIDCombustibile(77);
    EXPECT_NO_THROW(zona->CalcolaEnergiaPrimaria());
    EXPECT_NEAR(Leggi(zona->GetQPren(), ueServizioRiscaldamento, 1), 0, 1e-12);  // the plant delivered nothing

    Imposta(g->GetQgnin(), ueServizioRiscaldamento, 1, 100);
    Imposta(centrale->GetQdout(), ueServizioRiscaldamento, 1, 90);
    try {
        zona->CalcolaEnergiaPrimaria();
        FAIL() << "no error for a fuel the engine does not hold";
    } catch (const EUNIException &e) {
        EXPECT_NE(std::string(e.what()).find("combustibile 77"), std::string::npos) << e.what();
    }
}

TEST_F(ZonePrimaria, ElectricityByTheExportRule)
{
    using enum TUNIEnergiaElettricaEsportata;
    ElettricitaRete(2, 0.5, 0.4);
    engine->Setfpelused(1);
    engine->Setfpelrdel(0.8);
    engine->Setfpelexp(0.6);
    ASSERT_FALSE(engine->IsDM2015());

    struct Caso {
        TUNIEnergiaElettricaEsportata X;
        double QPnren, QPren, Qpreneleused, CO2;
    };
    // Qaux 100, used 30, returned 20, exported 10 for heating in January,
    // which had 30 left over.
    const Caso casi[] = {
        {ueEnergiaElettricaEsportataNulla, 70 * 2, 70 * 0.5 + 30, 30, 70 * 0.4},
        {ueEnergiaElettricaEsportataRiconsegnata, 50 * 2, 50 * 0.5 + 30 + 16, 50, 50 * 0.4},
        {ueEnergiaElettricaEsportataTutta, 50 * 2 - 10 * 2, 50 * 0.5 + 30 + 16 + 6, 60, 50 * 0.4},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(int(c.X));
        engine->SetEnergiaElettricaEsportata(c.X);
        Imposta(zona->GetQaux(), ueServizioRiscaldamento, 1, 100);
        Imposta(zona->GetQelused(), ueServizioRiscaldamento, 1, 30);
        Imposta(zona->GetQelrdel(), ueServizioRiscaldamento, 1, 20);
        Imposta(zona->GetQelexp(), ueServizioRiscaldamento, 1, 10);
        Imposta(zona->GetQelsurplus(), ueServizioRiscaldamento, 1, 30);
        zona->CalcolaEnergiaPrimaria();
        EXPECT_NEAR(Leggi(zona->GetQPnren(), ueServizioRiscaldamento, 1), c.QPnren, 1e-12);
        EXPECT_NEAR(Leggi(zona->GetQPren(), ueServizioRiscaldamento, 1), c.QPren, 1e-12);
        EXPECT_NEAR(zona->GetCO2()->GetValue(ueServizioRiscaldamento), c.CO2, 1e-12);
        // What the month produced counts as produced, whatever the rule:
        // what it used and what it left over, never another month's.
        EXPECT_NEAR(zona->GetQprenele()->GetValue(1), 60, 1e-12);
        EXPECT_NEAR(zona->GetQpreneleused()->GetValue(1), c.Qpreneleused, 1e-12);
        EXPECT_NEAR(zona->GetQpreneleh()->GetValue(1), c.Qpreneleused, 1e-12);
        EXPECT_EQ(zona->GetQprenelew()->GetValue(1), 0);
    }

    // February, which produced nothing, covers 40 with what January left:
    // used by the rule, never produced in February.
    engine->SetEnergiaElettricaEsportata(ueEnergiaElettricaEsportataRiconsegnata);
    Imposta(zona->GetQaux(), ueServizioRiscaldamento, 2, 40);
    Imposta(zona->GetQelrdel(), ueServizioRiscaldamento, 2, 40);
    zona->CalcolaEnergiaPrimaria();
    EXPECT_EQ(zona->GetQprenele()->GetValue(2), 0);
    EXPECT_NEAR(zona->GetQpreneleused()->GetValue(2), 40, 1e-12);
    EXPECT_NEAR(Leggi(zona->GetQPnren(), ueServizioRiscaldamento, 2), 0, 1e-12);
}

TEST_F(ZonePrimaria, ElectricityOfEveryServiceAndFullyCoveredAuxiliaries)
{
    ElettricitaRete(2, 0.5, 0.4);
    engine->Setfpelused(1);
    const TUNIServizio servizi[] = {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento,
                                    ueServizioVentilazione, ueServizioIlluminazione};
    const IUNIDoubleCollectionPtr preneleServizio[] = {zona->GetQpreneleh(), zona->GetQprenelew(), zona->GetQprenelec(),
                                      zona->GetQprenelev(), zona->GetQprenelel()};
    for (int o = 0; o < 5; ++o) {
        Imposta(zona->GetQaux(), servizi[o], 2, 10.0 * (o + 1));
        Imposta(zona->GetQelused(), servizi[o], 2, 1.0 * (o + 1));
    }
    // Lighting in March is covered entirely by produced electricity.
    Imposta(zona->GetQaux(), ueServizioIlluminazione, 3, 25);
    Imposta(zona->GetQelused(), ueServizioIlluminazione, 3, 25);
    zona->CalcolaEnergiaPrimaria();
    for (int o = 0; o < 5; ++o) {
        SCOPED_TRACE(o);
        EXPECT_NEAR(Leggi(zona->GetQPnren(), servizi[o], 2), 9.0 * (o + 1) * 2, 1e-12);
        EXPECT_NEAR(preneleServizio[o]->GetValue(2), o + 1, 1e-12);
    }
    EXPECT_NEAR(zona->GetQpreneleused()->GetValue(2), 15, 1e-12);
    EXPECT_EQ(Leggi(zona->GetQPnren(), ueServizioIlluminazione, 3), 0);
    EXPECT_NEAR(Leggi(zona->GetQPren(), ueServizioIlluminazione, 3), 25, 1e-12);
}

TEST_F(ZonePrimaria, CogeneratedElectricityIsCreditedForTheZoneShare)
{
    engine->SetfpCGexp(2.2);
    ASSERT_EQ(engine->GetfpCGexp(), 2.2);
    auto cg = Generazione<IUNICogeneratore>(ueServizioRiscaldamento, 1, 100, 60, 0, "CogeneratoreEnergiaProva");
    cg->Setfpexp(1.5);
    cg->Setfprenexp(0.3);
    Imposta(cg->GetQelout(), ueServizioRiscaldamento, 1, 50);
    // February: electricity but no heat of the plant, so nothing to credit.
    Imposta(cg->GetQelout(), ueServizioRiscaldamento, 2, 50);
    Imposta(centrale->GetQgnout(), ueServizioRiscaldamento, 1, 60);
    // Its hot-water output is not its service.
    Imposta(cg->GetQelout(), ueServizioAcquaCalda, 1, 80);
    Imposta(centrale->GetQgnout(), ueServizioAcquaCalda, 1, 80);

    zona->CalcolaEnergiaPrimaria();
    EXPECT_NEAR(Leggi(zona->GetQcgelexp(), ueServizioRiscaldamento, 1), 25, 1e-12);
    EXPECT_NEAR(Leggi(zona->GetQPcgelexp(), ueServizioRiscaldamento, 1), 37.5, 1e-12);
    EXPECT_NEAR(Leggi(zona->GetQPcgelrenexp(), ueServizioRiscaldamento, 1), 7.5, 1e-12);
    EXPECT_EQ(Leggi(zona->GetQcgelexp(), ueServizioRiscaldamento, 2), 0);
    EXPECT_EQ(Leggi(zona->GetQcgelexp(), ueServizioAcquaCalda, 1), 0);
    EXPECT_NEAR(Leggi(zona->GetQPnren(), ueServizioRiscaldamento, 1), 100 * 1.05 * 0.5 - 25 * 2.2, 1e-12);
}

// ---------------------------------------------------------------------------
// Audit lighting

TEST_F(ZoneEnergia, AuditLightingPowerAndEnergy)
{
    engine->SetDiagnosi(true);
    zona->GetDiagnosi()->GetOreAccensione()->SetValue(1, 4);
    auto lampade = zona->GetIlluminazione()->Add();
    lampade->SetNumero(10);
    lampade->SetPotenzaNominale(36);
    zona->GetDiagnosi()->GetEnergiaIlluminazione()->SetValue(5, 99);

    zona->CalcolaDiagnosi();
    EXPECT_NEAR(zona->GetDiagnosi()->GetPotenzaMediaIlluminazione()->GetValue(1), 0.06, 1e-12);
    EXPECT_NEAR(zona->GetDiagnosi()->GetEnergiaIlluminazione()->GetValue(1), 44.64, 1e-9);
    EXPECT_EQ(zona->GetDiagnosi()->GetEnergiaIlluminazione()->GetValue(5), 0);

    // A second lamp item adds its power.
    auto altre = zona->GetIlluminazione()->Add();
    altre->SetNumero(2);
    altre->SetPotenzaNominale(60);
    zona->CalcolaDiagnosi();
    EXPECT_NEAR(zona->GetDiagnosi()->GetPotenzaMediaIlluminazione()->GetValue(1), 0.06 + 0.02, 1e-12);
}

} // namespace
