// Final cost allocation of the seasons: carriers' and generators' energy
// from their meters, the units' and rooms' consumptions (heat meters,
// allocators, combined and hot-water meters), the season's costs and each
// unit's charges.

#include "ContProva.h"

#include <cmath>

using namespace kelvo::accounting;
using namespace kelvo::accounting::prova;

namespace {

using TTC = TTipologiaContabilizzazione;
using TG = TTipoGeneratore;

// One season of a plant with one fuel carrier (ID 1) and one electric one (ID 2).
struct Consuntivo : Cartella {
    std::shared_ptr<TCONTEngine> e = NuovoEngine();
    ICONTStagionePtr s;
    ICONTVettorePtr fuel, elettrico;
    ICONTVettoreStagionePtr sFuel, sElettrico;

    void SetUp() override
    {
        Cartella::SetUp();
        // With these three values a hot-water volume of 1 is worth 0.001162 * 1000 * (48 - 13) =
        // 40.67, the figure behind the volumetric meter tests.
        e->SetCp(0.001162);
        e->SetTetac(48);
        e->SetTetaf(13);
        fuel = e->GetVettori()->Add();
        fuel->SetID(1);
        fuel->SetPCI(10);
        fuel->Setkcli(0.8);
        fuel->Setkacs(0.2);
        elettrico = e->GetVettori()->Add();
        elettrico->SetID(2);
        elettrico->SetElettrico(true);
        elettrico->Setkcli(1);
        s = e->GetStagioni()->Add();
        s->SetID(1);
        sFuel = s->GetVettori()->Add();
        sFuel->SetCombustibile(fuel);
        // The fuel meter advances by 1000 and the electric one by 300. A heat-metered generator's
        // efficiency is its heat over that energy, the fuel reading being multiplied by its PCI of
        // 10 first.
        sFuel->SetL1(1000);
        sFuel->SetL2(2000);
        sFuel->SetCosto(0.1);
        sElettrico = s->GetVettori()->Add();
        sElettrico->SetCombustibile(elettrico);
        sElettrico->SetL1(100);
        sElettrico->SetL2(400);
    }
    // Adds a generator to the engine and its entry to the season, linked to each other. The
    // vettore may be null. Readings are left for the test to set; a start reading that is not set
    // counts as 0.
    ICONTGeneratoreStagionePtr Generatore(TG tipo, TTC contabilizzazione, const ICONTVettorePtr &vettore)
    {
        ICONTGeneratorePtr g = e->GetGeneratori()->Add();
        g->SetID(50 + e->GetGeneratori()->GetCount());
        g->SetTipo(tipo);
        g->SetContabilizzazione(contabilizzazione);
        g->SetCombustibile(vettore);
        g->Setkcli(0.8);
        g->Setkacs(0.2);
        ICONTGeneratoreStagionePtr sg = s->GetGeneratori()->Add();
        sg->SetGeneratore(g);
        return sg;
    }
    // A dwelling unit with its season entry.
    ICONTSubalternoStagionePtr Unita(int32_t id, TContatoreRiscaldamento riscaldamento,
                                     TContatoreACS acs = TContatoreACS::tcaNone)
    {
        ICONTSubalternoPtr u = Subalterno(*e, id);
        u->SetContatoreRiscaldamento(riscaldamento);
        u->SetContatoreACS(acs);
        ICONTSubalternoStagionePtr su = s->GetSubalterni()->Add();
        su->SetSubalterno(u);
        return su;
    }
    // An allocator reading of a new radiator of the season unit.
    void Lettura(const ICONTSubalternoStagionePtr &su, double l1, double l2)
    {
        ICONTRadiatoreSubalternoPtr r = su->GetSubalterno()->GetRadiatoriSubalterno()->Add();
        // The count is taken after the Add, so unit 1 gets 1101, 1102 and so on and unit 2 starts
        // at 1201. The IDs stay distinct up to 100 radiators a unit.
        r->SetID(1000 + int32_t(e->FindSubalterno(su->GetIDSubalterno())->GetRadiatoriSubalterno()->GetCount()) +
                 100 * su->GetIDSubalterno());
        ICONTLocaleStagionePtr l = su->GetLocali()->Add();
        // The link matters: a reading without a radiator is left out of the unit's sum.
        l->SetRadiatore(r);
        l->SetL1(l1);
        l->SetL2(l2);
    }
};

TEST_F(Consuntivo, TheCarriersMeterIsSplitByItsShares)
{
    // The meter advances by 1000, split by the carrier's 0.8 and 0.2. The heating part is then
    // priced at 0.1, which gives 80.
    sFuel->SetL1(100);
    sFuel->SetL2(1100);
    e->CalcolaConsuntivo();
    EXPECT_DOUBLE_EQ(sFuel->GetQclicons(), 800);
    EXPECT_DOUBLE_EQ(sFuel->GetQacscons(), 200);
    EXPECT_DOUBLE_EQ(s->GetSeclicons(), 800 * 0.1);
}

// Runs the same set of readings through each kind of generator and metering, so that a row's
// result shows which meter was used. The meters advance by 9000 (heat), 800 (fuel) and 600
// (electricity), and the yearly figures add up to 5000.
TEST_F(Consuntivo, EachKindOfGeneratorTurnsItsMetersIntoHeat)
{
    struct Caso {
        const char *nome;
        TG tipo;
        TTC contabilizzazione;
        TContabilizzazioneInvernale dove;
        bool elettrico;  // burns the electric carrier (else the fuel)
        double eccedenza;
        double etagn, calore;  // calore: the heat that kcli 0.8 and kacs 0.2 share
    };
    using TCI = TContabilizzazioneInvernale;
    // With central or building metering, boilers and heat pumps use the heat meter even with
    // ttcNone. The measured efficiency is 9000 / (1000 * 10) = 0.9 for fuel and 9000 / 300 = 30
    // for electricity, and stays 0 without a heat meter. Solar heat loses its excess, 9000 - 500 =
    // 8500, but only when metered. The last two kinds give 0 whatever their meters say.
    const Caso casi[] = {
        {"boiler, heat-metered", TG::tgCombustibile, TTC::ttcNone, TCI::tciContatoreCentralizzato, false, 0, 0.9, 9000},
        {"boiler, own heat meter", TG::tgCombustibile, TTC::ttcCalore, TCI::tciContatoreGeneratore, false, 0, 0.9, 9000},
        {"boiler, fuel meter", TG::tgCombustibile, TTC::ttcCombustibile, TCI::tciContatoreGeneratore, false, 0, 0,
         800 * 10 * 0.9},
        {"boiler, no meter", TG::tgCombustibile, TTC::ttcNone, TCI::tciContatoreGeneratore, false, 0, 0, 5000},
        {"boiler, electricity meter", TG::tgCombustibile, TTC::ttcEnergia, TCI::tciContatoreGeneratore, false, 0, 0,
         0},
        {"heat pump, heat-metered", TG::tgPompa, TTC::ttcNone, TCI::tciContatoreEdificio, true, 0, 30, 9000},
        {"heat pump, energy meter", TG::tgPompa, TTC::ttcEnergia, TCI::tciContatoreGeneratore, true, 0, 0, 600 * 3.2},
        {"heat pump, fuel meter", TG::tgPompa, TTC::ttcCombustibile, TCI::tciContatoreGeneratore, true, 0, 0,
         800 * 3.2},
        {"heat pump, no meter", TG::tgPompa, TTC::ttcNone, TCI::tciContatoreGeneratore, true, 0, 0, 5000},
        {"solar, heat-metered", TG::tgSolareTermico, TTC::ttcCalore, TCI::tciContatoreGeneratore, false, 500, 0, 8500},
        {"solar, not heat-metered", TG::tgSolareTermico, TTC::ttcNone, TCI::tciContatoreGeneratore, false, 500, 0,
         5000},
        {"district heating", TG::tgTeleriscaldamento, TTC::ttcCalore, TCI::tciContatoreCentralizzato, false, 0, 0, 0},
        {"cogeneration", TG::tgCogenerazione, TTC::ttcCalore, TCI::tciContatoreCentralizzato, false, 0, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Both lists are emptied because the season total checked below must hold this row's
        // generator alone.
        e->GetGeneratori()->Clear();
        s->GetGeneratori()->Clear();
        e->SetContabilizzazioneInvernale(c.dove);
        ICONTGeneratoreStagionePtr sg = Generatore(c.tipo, c.contabilizzazione, c.elettrico ? elettrico : fuel);
        // This set efficiency, unlike the measured one, turns fuel or electricity readings into
        // heat: 800 * 10 * 0.9 = 7200 for the boiler, 600 * 3.2 = 1920 for the heat pump.
        sg->GetGeneratore()->Seteta(c.tipo == TG::tgPompa ? 3.2 : 0.9);
        sg->GetGeneratore()->SetEccedenza(c.eccedenza);
        sg->GetGeneratore()->SetQ1gncli(5000 * 0.8);
        sg->GetGeneratore()->SetQ1gnacs(5000 * 0.2);
        sg->SetL1ContatoreCalore(1000);
        sg->SetL2ContatoreCalore(10000);
        sg->SetL1ContatoreCombustibile(200);
        sg->SetL2ContatoreCombustibile(1000);
        sg->SetL1ContatoreEnergia(400);
        sg->SetL2ContatoreEnergia(1000);
        e->CalcolaConsuntivo();
        EXPECT_NEAR(sg->Getetagn(), c.etagn, 1e-12);
        EXPECT_NEAR(sg->GetQgnclicons(), 0.8 * c.calore, 1e-9);
        EXPECT_NEAR(sg->GetQgnacscons(), 0.2 * c.calore, 1e-9);
        EXPECT_NEAR(s->GetQtcons(), c.calore, 1e-9);
    }
}

TEST_F(Consuntivo, NoEfficiencyWithoutACarrierReadingOrCalorificValue)
{
    ICONTGeneratoreStagionePtr sg = Generatore(TG::tgCombustibile, TTC::ttcCalore, fuel);
    sg->SetL2ContatoreCalore(9000);
    ICONTGeneratoreStagionePtr pompa = Generatore(TG::tgPompa, TTC::ttcCalore, elettrico);
    pompa->SetL2ContatoreCalore(3000);
    // Each efficiency now has a zero divisor: the fuel's energy is 1000 * 0 and the electric meter
    // has not moved. The efficiency must come out as 0 while the metered heat is still shared, 0.8
    // * 9000 = 7200 and 0.2 * 3000 = 600.
    fuel->SetPCI(0);
    sElettrico->SetL2(sElettrico->GetL1());
    e->CalcolaConsuntivo();
    EXPECT_EQ(sg->Getetagn(), 0);
    EXPECT_EQ(pompa->Getetagn(), 0);
    EXPECT_DOUBLE_EQ(sg->GetQgnclicons(), 7200);
    EXPECT_DOUBLE_EQ(pompa->GetQgnacscons(), 600);
    // A floating-point division by zero does not stop the calculation but leaves a NaN or an
    // infinity in the model, so the saved file is searched for both.
    const std::string file = File("contabilizzazione.xml");
    e->SaveToFile(file);
    const std::string xml = Read(file);
    EXPECT_EQ(xml.find("NAN"), std::string::npos);
    EXPECT_EQ(xml.find("INF"), std::string::npos);
}

TEST_F(Consuntivo, AGeneratorFindsItsCarriersReadingsInItsSeason)
{
    // No fuel: the first electric carrier of the season.
    ICONTGeneratoreStagionePtr senza = Generatore(TG::tgPompa, TTC::ttcCalore, nullptr);
    senza->SetL2ContatoreCalore(900);
    // A fuel the season has no reading of: no energy.
    ICONTVettorePtr altro = e->GetVettori()->Add();
    altro->SetID(3);
    ICONTGeneratoreStagionePtr orfano = Generatore(TG::tgCombustibile, TTC::ttcCalore, altro);
    orfano->SetL2ContatoreCalore(900);
    // A season generator of no generator: skipped.
    s->GetGeneratori()->Add()->SetIDGeneratore(999);
    e->CalcolaConsuntivo();
    // The electric carrier advanced by 300, so 900 of heat gives an efficiency of 3.
    EXPECT_DOUBLE_EQ(senza->Getetagn(), 900.0 / 300);
    EXPECT_DOUBLE_EQ(senza->GetQgnclicons(), 720);
    EXPECT_EQ(orfano->GetQgnclicons(), 0);
    // Only the first generator counts, with 0.8 * 900; the 900 metered by the other one adds
    // nothing.
    EXPECT_DOUBLE_EQ(s->GetQtclicons(), 720);
}

// R = 1000: generator heat 1000 for heating, nothing metered, no involuntary part.
struct Ripartitori : Consuntivo {
    ICONTSubalternoStagionePtr a, b;
    void SetUp() override
    {
        Consuntivo::SetUp();
        e->SetRipartitori(true);
        ICONTGeneratoreStagionePtr g = Generatore(TG::tgCombustibile, TTC::ttcCalore, fuel);
        // Overrides the 0.8 and 0.2 of Generatore so that the whole 1000 goes to heating.
        g->GetGeneratore()->Setkcli(1);
        g->GetGeneratore()->Setkacs(0);
        g->SetL2ContatoreCalore(1000);
        a = Unita(1, TContatoreRiscaldamento::tcrRipartitore);
        b = Unita(2, TContatoreRiscaldamento::tcrRipartitore);
        // Unit a collects 30 + 30 = 60 allocator units over two radiators and b 40 on one, so the
        // shares are 60% and 40%.
        Lettura(a, 10, 40);
        Lettura(a, 0, 30);
        Lettura(b, 5, 45);
    }
};

TEST_F(Ripartitori, TheRemainingHeatIsSharedByAllocatorUnits)
{
    e->CalcolaConsuntivo();
    EXPECT_EQ(a->Getur(), 60);
    EXPECT_EQ(b->Getur(), 40);
    EXPECT_EQ(s->GeturTot(), 100);
    EXPECT_DOUBLE_EQ(a->GetQuiclicons(), 600);
    EXPECT_DOUBLE_EQ(b->GetQuiclicons(), 400);
    EXPECT_DOUBLE_EQ(s->GetQinvclicons(), 0);
}

TEST_F(Ripartitori, ARiserAddsItsLoss)
{
    a->GetSubalterno()->SetMontante(true);
    // The loss is added on top of the unit's share, 600 + 50. It is not taken from the others, so
    // b keeps its 400 and the two add up to 1050.
    a->GetSubalterno()->SetPerditaMontante(50);
    e->CalcolaConsuntivo();
    EXPECT_DOUBLE_EQ(a->GetQuiclicons(), 650);
    EXPECT_DOUBLE_EQ(b->GetQuiclicons(), 400);
}

TEST_F(Ripartitori, TheInvoluntaryPartComesOffBeforeTheShares)
{
    struct Caso {
        TTipoCalcoloConsuntivo tipo;
        double involontario;
    };
    // Both inputs are set in each run and the type decides which one counts. The analytic one
    // takes Pcliinv, 300, and the simplified one Qhidcliinv * fdcli = 500 * 0.4 = 200. Unit a then
    // gets 700 * 0.6 = 420 or 800 * 0.6 = 480.
    for (const Caso c : {Caso{TTipoCalcoloConsuntivo::tccAnalitico, 300}, Caso{TTipoCalcoloConsuntivo::tccSemplificato, 200}}) {
        SCOPED_TRACE(int(c.tipo));
        e = NuovoEngine();  // each run starts from a freshly built model
        // Also points s, a, b and the carriers at the new engine; without it they would still
        // belong to the previous one.
        SetUp();
        e->SetTipoCalcolo(c.tipo);
        e->SetPcliinv(300);
        e->SetQhidcliinv(500);
        e->Setfdcli(0.4);
        e->CalcolaConsuntivo();
        EXPECT_DOUBLE_EQ(s->GetQtinvcli(), c.involontario);
        EXPECT_DOUBLE_EQ(a->GetQuiclicons(), (1000 - c.involontario) * 0.6);
        EXPECT_DOUBLE_EQ(b->GetQuiclicons(), (1000 - c.involontario) * 0.4);
    }
}

TEST_F(Ripartitori, AHeatMeteredUnitIsCountedBeforeTheAllocators)
{
    ICONTSubalternoStagionePtr c = Unita(3, TContatoreRiscaldamento::tcrContatoreCalore);
    c->SetL1Invernale(100);
    c->SetL2Invernale(300);
    // A common room on allocators too.
    e->SetLocaliUsoCollettivo(true);
    ICONTLocalePtr l = e->GetLocali()->Add();
    l->SetID(9);
    l->SetContatoreRiscaldamento(TContatoreRiscaldamento::tcrRipartitore);
    ICONTLocaleUsoCollettivoStagionePtr sl = s->GetLocaliUsoCollettivo()->Add();
    sl->SetLocale(l);
    sl->SetL1Ripartitore(0);
    sl->SetL2Ripartitore(60);
    // The metered 200 comes off first, leaving 800 for the allocators. The room's 60 joins the
    // units' 60 and 40, so the divisor is 160 and both a and the room get 800 * 60 / 160 = 300.
    e->CalcolaConsuntivo();
    EXPECT_EQ(s->GeturTot(), 160);
    EXPECT_DOUBLE_EQ(c->GetQuiclicons(), 200);
    EXPECT_DOUBLE_EQ(a->GetQuiclicons(), 800 * 60 / 160);
    EXPECT_DOUBLE_EQ(sl->GetQucclicons(), 800 * 60 / 160);
}

TEST_F(Ripartitori, WithoutAllocatorsTheirUnitsGetNoHeating)
{
    // The switch outranks the units' own setting: their readings are not summed, and the 300 set
    // below is not taken as an involuntary part either.
    e->SetRipartitori(false);
    e->SetPcliinv(300);
    e->CalcolaConsuntivo();
    EXPECT_EQ(s->GetQtinvcli(), 0);
    EXPECT_EQ(a->Getur(), 0);
    EXPECT_EQ(a->GetQuiclicons(), 0);
    EXPECT_EQ(b->GetQuiclicons(), 0);
}

TEST_F(Ripartitori, ReadingsOfNoRadiatorAndNoUnitAreSkipped)
{
    a->GetLocali()->Add()->SetL2(1000);  // a reading of no radiator
    ICONTSubalternoStagionePtr orfano = s->GetSubalterni()->Add();
    // No unit has this ID. Had either stray reading of 1000 been counted, the sum of 100 and a's
    // share of 600 would both change.
    orfano->SetIDSubalterno(77);
    orfano->GetLocali()->Add()->SetL2(1000);
    e->CalcolaConsuntivo();
    EXPECT_EQ(s->GeturTot(), 100);
    EXPECT_DOUBLE_EQ(a->GetQuiclicons(), 600);
    EXPECT_EQ(orfano->GetQuiclicons(), 0);
    EXPECT_EQ(orfano->GetStsinguicons(), 0);
}

TEST_F(Consuntivo, MetersOfTheUnits)
{
    using TCR = TContatoreRiscaldamento;
    using TCA = TContatoreACS;
    ICONTSubalternoStagionePtr combinato = Unita(1, TCR::tcrContatoreCalore, TCA::tcaContatoreVolumetrico);
    combinato->GetSubalterno()->SetContatoreCombinato(true);
    combinato->GetSubalterno()->Setkcli(0.7);
    combinato->GetSubalterno()->Setkacs(0.3);
    combinato->SetL1Combinato(1000);
    // One meter serves both uses: its advance of 5000 is split 0.7 and 0.3 into 3500 and 1500.
    combinato->SetL2Combinato(6000);
    combinato->SetL2Contatore(5);  // not read with a combined meter
    ICONTSubalternoStagionePtr volumetrico = Unita(2, TCR::tcrContatoreCalore, TCA::tcaContatoreVolumetrico);
    volumetrico->SetL1Invernale(50);
    volumetrico->SetL2Invernale(1250);
    volumetrico->SetL1Contatore(10);
    // A volume of 2 gives 2 * 40.67 = 81.34 of hot water.
    volumetrico->SetL2Contatore(12);
    ICONTSubalternoStagionePtr libero = Unita(3, TCR::tcrNoContabilizzazione, TCA::tcaNoContabilizzazione);
    libero->GetSubalterno()->SetQ1uicli(900);
    libero->GetSubalterno()->SetQ1uiacs(150);
    ICONTSubalternoStagionePtr nessuno = Unita(4, TCR::tcrNone, TCA::tcaNone);
    // This reading must have no effect, since the unit is declared without a heating meter.
    nessuno->SetL2Invernale(500);
    e->CalcolaPrevisionale();  // the forecast gives the not-accounted unit its consumption
    e->CalcolaConsuntivo();
    EXPECT_DOUBLE_EQ(combinato->GetQuiclicons(), 3500);
    EXPECT_DOUBLE_EQ(combinato->GetQuiacscons(), 1500);
    EXPECT_DOUBLE_EQ(volumetrico->GetQuiclicons(), 1200);
    EXPECT_NEAR(volumetrico->GetQuiacscons(), 81.34, 1e-9);
    EXPECT_DOUBLE_EQ(libero->GetQuiclicons(), 900);
    EXPECT_DOUBLE_EQ(libero->GetQuiacscons(), 150);
    EXPECT_EQ(nessuno->GetQuiclicons(), 0);
    // The unit without a meter adds nothing to the total, and the unaccounted one enters with its
    // forecast 900.
    EXPECT_DOUBLE_EQ(s->GetQtuiclicons(), 3500 + 1200 + 900);
    EXPECT_DOUBLE_EQ(s->GetQtcccli(), 3500 + 1200 + 900);
}

TEST_F(Consuntivo, MetersOfTheCommonRooms)
{
    using TCR = TContatoreRiscaldamento;
    ICONTLocalePtr l = e->GetLocali()->Add();
    l->SetID(9);
    l->SetContatoreRiscaldamento(TCR::tcrContatoreCalore);
    l->SetContatoreACS(TContatoreACS::tcaContatoreVolumetrico);
    ICONTLocaleUsoCollettivoStagionePtr sl = s->GetLocaliUsoCollettivo()->Add();
    sl->SetLocale(l);
    sl->SetL1Invernale(10);
    sl->SetL2Invernale(310);
    sl->SetL2Contatore(1);
    ICONTGeneratoreStagionePtr g = Generatore(TG::tgCombustibile, TTC::ttcCalore, fuel);
    g->SetL2ContatoreCalore(1000);
    // The heat meter gives 310 - 10 = 300 and the volume of 1 gives 40.67. Of the generator's
    // 1000, 800 goes to heating; the 500 no meter accounts for is the involuntary part.
    e->CalcolaConsuntivo();
    EXPECT_DOUBLE_EQ(sl->GetQucclicons(), 300);
    EXPECT_NEAR(sl->GetQucacscons(), 0.001162 * 1000 * 35, 1e-9);
    EXPECT_DOUBLE_EQ(s->GetQtucclicons(), 300);
    EXPECT_DOUBLE_EQ(s->GetQinvclicons(), 800 - 300);
    // Not accounted: the forecast's and the yearly values.
    l->SetContatoreRiscaldamento(TCR::tcrNoContabilizzazione);
    l->SetContatoreACS(TContatoreACS::tcaNoContabilizzazione);
    l->SetQ1uccli(70);
    l->SetQ1ucacs(20);
    // The forecast has to run first, as the final calculation takes the unaccounted room's figures
    // from it. They must replace the 300 and 40.67 left by the first run.
    e->CalcolaPrevisionale();
    e->CalcolaConsuntivo();
    EXPECT_EQ(sl->GetQucclicons(), 70);
    EXPECT_EQ(sl->GetQucacscons(), 20);
}

TEST_F(Consuntivo, TheSeasonsCostsAndEachUnitsCharges)
{
    e->Setkclicm(0.6);
    e->Setkacscm(0.4);
    s->SetS1cm(1000);
    s->SetS1cr(100);
    ICONTGeneratoreStagionePtr g = Generatore(TG::tgCombustibile, TTC::ttcCalore, fuel);
    g->SetL2ContatoreCalore(2000);  // 1600 heating, 400 hot water
    ICONTSubalternoStagionePtr a = Unita(1, TContatoreRiscaldamento::tcrContatoreCalore);
    a->SetL2Invernale(1000);
    ICONTSubalternoPtr u = a->GetSubalterno();
    u->SetQ1uicli(300);
    u->SetQ1uiacs(100);
    u->SetPprev(1000);
    u->Setmp(250);
    // Unit 2 has no season entry and is charged nothing here. It is there for the totals that unit
    // 1's share is measured against.
    ICONTSubalternoPtr altro = Subalterno(*e, 2);
    altro->SetQ1uicli(100);
    altro->SetQ1uiacs(300);
    altro->SetPprev(3000);
    struct Caso {
        bool termoregolazione;
        double millesimi;
    };
    // With thermoregulation the heating share follows Q1uicli: 300 of 300 + 100 is 750
    // thousandths. Without it the share is 250, which is 1000 of 1000 + 3000 in Pprev and also the
    // value of mp. The hot-water share is 250 in both cases.
    for (const Caso c : {Caso{true, 750}, Caso{false, 250}}) {
        SCOPED_TRACE(c.termoregolazione);
        e->SetTermoregolazione(c.termoregolazione);
        e->CalcolaPrevisionale();
        e->CalcolaConsuntivo();
        EXPECT_DOUBLE_EQ(s->GetSeclicons(), 800 * 0.1);
        EXPECT_DOUBLE_EQ(s->GetScmclicons(), 600);
        EXPECT_DOUBLE_EQ(s->GetScracscons(), 40);
        EXPECT_DOUBLE_EQ(s->GetStclicons(), 80 + 600 + 60);
        // The carrier's cost of 80 over 1600 of heat gives 0.05 per unit of heat. The involuntary
        // part is 1600 - 1000 = 600, so the shared heating cost is 0.05 * 600 + 600 + 60 = 690, of
        // which unit 1 bears 517.5 or 172.5.
        EXPECT_DOUBLE_EQ(s->Getcclicons(), 80.0 / 1600);
        EXPECT_DOUBLE_EQ(s->Getcacscons(), 20.0 / 400);
        EXPECT_DOUBLE_EQ(s->GetQinvclicons(), 600);
        EXPECT_DOUBLE_EQ(s->GetSpclicons(), 0.05 * 600 + 660);
        EXPECT_DOUBLE_EQ(a->GetSsinguiclicons(), 0.05 * 1000);
        EXPECT_DOUBLE_EQ(a->GetSsingpclicons(), s->GetSpclicons() * c.millesimi / 1000);
        EXPECT_DOUBLE_EQ(a->GetSsingpacscons(), s->GetSpacscons() * 250 / 1000);
        EXPECT_DOUBLE_EQ(a->GetStsinguiclicons(), a->GetSsinguiclicons() + a->GetSsingucclicons() + a->GetSsingpclicons());
        EXPECT_DOUBLE_EQ(a->GetStsinguicons(), a->GetStsinguiclicons() + a->GetStsinguiacscons());
        // The second pass has to work out the 1000 from the meter again instead of finding it in
        // place.
        a->SetQuiclicons(0);
    }
}

TEST_F(Consuntivo, NoGeneratorHeatChargesOnlyTheManagementCosts)
{
    e->Setkclicm(0.7);
    s->SetS1cm(1000);
    s->SetS1cr(200);
    ICONTSubalternoStagionePtr a = Unita(1, TContatoreRiscaldamento::tcrContatoreCalore);
    a->SetL2Invernale(500);
    // With no generator there is no heat to divide the carrier's cost by, so the cost per unit of
    // heat must be 0 and not infinite. The unit's 500 then costs nothing, and the shared part is
    // 700 + 140 = 840 from the management costs.
    e->CalcolaConsuntivo();
    EXPECT_EQ(s->Getcclicons(), 0);
    EXPECT_EQ(s->GetSuiclicons(), 0);
    EXPECT_EQ(a->GetSsinguiclicons(), 0);
    EXPECT_DOUBLE_EQ(s->GetSpclicons(), 0.7 * 1000 + 0.7 * 200);
    EXPECT_DOUBLE_EQ(s->GetSpclicons(), s->GetScmclicons() + s->GetScrclicons());
    // No generator heat less the metered 500. At a unit cost of 0 the negative amount does not
    // lower the shared cost above.
    EXPECT_DOUBLE_EQ(s->GetQinvclicons(), -500);  // no bound on it
}

} // namespace
