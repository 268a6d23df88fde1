// The zone's system steps: Qh1, the building-automation factors of an
// audit, the mean specific power, and the virtual default plants.

#include "ZoneTermicheProva.h"

#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Generatori.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using S = TUNIServizio;

// Serial day numbers, 2191 apart (six years with one leap day). The application date decides which
// default generators a zone gets: combustion ones with k2016, electric ones with k2010.
constexpr TDateTime k2016 = 42370;  // 2016-01-01
constexpr TDateTime k2010 = 40179;  // 2010-01-01

// A network that passes on what it is asked to deliver.
class TReteImpianti : public TUNIDistribuzione {
    KELVO_PERSISTENT(TReteImpianti, TUNIDistribuzione)
public:
    explicit TReteImpianti(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {})
        : TUNIDistribuzione(AOwner, AServizi)
    {
    }
    void CalcolaPerdite(const IUNIDoubleCollectionPtr &Qdout, const IUNIDoubleCollectionPtr &D,
                        const IUNIDoubleCollectionPtr &, double, double) override
    {
        // The result goes into the collection the caller passed. D is a reference to a const
        // pointer, so it cannot be pointed at another collection.
        D->AssignValues(Qdout);
    }
    // Left empty because the tests that calculate with this network check energies, not
    // temperatures.
    void CalcolaTemperature(const IUNIDoubleCollectionPtr &, double, double, double) override {}
};

KELVO_PROPERTIES_INLINE(TReteImpianti) {}

// Fixture for the tests that need an engine and a zone. It starts in 2016 with one calculated
// zone, ID 1; a test that needs another date or more zones changes that itself.
class Impianti : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        // The call returns the factory it replaces, which is kept for TearDown. The swap comes
        // before the zone is created, so networks made through the factory from here on are
        // pass-through ones.
        precedente = SetDistribuzioneFactory(
            [](IXMLPersistent *owner, TUNIServizi s) { return std::make_shared<TReteImpianti>(owner, s); });
        engine->SetDataApplicazione(k2016);
        zona = Zona(true, true);
        zona->SetID(1);
    }
    // The factory is set through a free function and not held by the fixture, so it has to be put
    // back or later tests would go on getting the pass-through network.
    void TearDown() override { SetDistribuzioneFactory(precedente); }

    // Gives null when no plant has the ID; several tests rely on that to show that a virtual plant
    // was not created.
    IUNICentraleTermicaPtr Centrale(int32_t ID) const { return engine->GetCentraliTermiche()->FindByID(ID); }

    TUNIDistribuzioneFactory precedente;
    std::shared_ptr<TUNIZonaTermica> zona;
};

// ---------------------------------------------------------------------------
// Heating step and Qh1

TEST_F(Impianti, Qh1IsTheNeedLessTheRecoveredHotWaterLosses)
{
    // July gets no days here, and the third case below depends on that.
    IUNIPeriodoPtr p = zona->GetPeriodoRiscaldamentoeff();
    p->SetGiorniMese(1, 10);
    p->SetGiorniMese(2, 28);
    // Recovered distribution losses count only for the share of the month that is heated. January:
    // 30 * 10 / 31 = 9.68, so Qh1 = 100 - 5 - 9.68 = 85.32. February is heated throughout, so its
    // 3 stays whole and 10 - 20 - 3 = -13 is raised to 0. July has a need of 50 but no heating
    // days, so both results are 0.
    const struct {
        int mese;
        double QHeff, Qslrhw, Qdlrhw, QdlrhwDopo, Qh1;
    } casi[] = {
        {1, 100, 5, 30, 30 * 10.0 / 31, 100 - 5 - 30 * 10.0 / 31},  // 10 of 31 days
        {2, 10, 20, 3, 3, 0},                                       // never below 0
        {7, 50, 0, 4, 0, 0},                                        // no heating days
    };
    for (const auto &c : casi) {
        zona->GetQHeff()->SetValue(c.mese, c.QHeff);
        zona->GetQslrhw()->SetValue(c.mese, c.Qslrhw);
        zona->GetQdlrhw()->SetValue(c.mese, c.Qdlrhw);
        // A value no case expects, so that a month the calculation skipped would show up, above
        // all where the right answer is 0.
        zona->GetQh1()->SetValue(c.mese, 999);
    }
    // The zone has no heating system, so nothing is added to Qdinh; the 7 can only vanish if the
    // step resets the collection before filling it.
    zona->GetQdinh()->SetValue(5, 7);
    zona->CalcolaSistemaRiscaldamento();
    for (const auto &c : casi) {
        // Qdlrhw is an input that the step overwrites with its reduced value, so it has to be
        // filled again before another run.
        EXPECT_NEAR(zona->GetQdlrhw()->GetValue(c.mese), c.QdlrhwDopo, 1e-12) << c.mese;
        EXPECT_NEAR(zona->GetQh1()->GetValue(c.mese), c.Qh1, 1e-12) << c.mese;
    }
    // The same January figure written as a plain number, so the check does not rest on the formula
    // used in the table.
    EXPECT_NEAR(zona->GetQdlrhw()->GetValue(1), 9.68, 0.005);
    EXPECT_EQ(zona->GetQdinh()->GetValue(5), 0) << "cleared first";
}

TEST_F(Impianti, MeanSpecificPowerOverTheEffectiveHeatingPeriod)
{
    zona->SetVolumeLordo(100);
    zona->GetPeriodoRiscaldamentoeff()->SetGiorniMese(4, 30);
    // 720 * 1000 / (30 days * 24 h * 100 of volume) = 10.
    EXPECT_DOUBLE_EQ(zona->GetPotenzaMediaSpecifica(720), 10);
    zona->GetPeriodoRiscaldamentoeff()->SetGiorniMese(11, 30);
    // Days are summed over the months: with November added there are 60, so the same 720 spreads
    // over twice the hours and the result halves to 5.
    EXPECT_DOUBLE_EQ(zona->GetPotenzaMediaSpecifica(720), 5);
}

// ---------------------------------------------------------------------------
// Building automation

TEST(FattoriBACS, ByClassCategoryAndService)
{
    using B = TUNIBACSClasse;
    using C = TUNIClasse;
    // Each row gives the factors for heating, hot water and cooling. Class C is the neutral row
    // with 1.0 throughout. In category E8, class A lowers only hot water; in the class A rows the
    // hot-water factor is 0.8 whatever the category, while heating and cooling vary.
    const struct {
        B classe;
        C categoria;
        double h, w, c;
    } casi[] = {
        {B::ueClasseA, C::uecE2, 0.7, 0.8, 0.57},   {B::ueClasseB, C::uecE13, 0.85, 0.9, 0.79},
        {B::ueClasseA, C::uecE42, 0.3, 0.8, 0.64},  {B::ueClasseB, C::uecE5, 0.71, 0.9, 0.85},
        {B::ueClasseA, C::uecE8, 1.0, 0.8, 1.0},    {B::ueClasseC, C::uecE2, 1.0, 1.0, 1.0},
    };
    for (const auto &k : casi) {
        // Compared exactly, with no tolerance, so the function has to return the tabulated number
        // itself. The category is printed to tell which row failed.
        EXPECT_EQ(FattoreBACS(k.classe, k.categoria, S::ueServizioRiscaldamento), k.h) << int(k.categoria);
        EXPECT_EQ(FattoreBACS(k.classe, k.categoria, S::ueServizioAcquaCalda), k.w) << int(k.categoria);
        EXPECT_EQ(FattoreBACS(k.classe, k.categoria, S::ueServizioRaffrescamento), k.c) << int(k.categoria);
        // Ventilation is not scaled for any of the classes and categories listed.
        EXPECT_EQ(FattoreBACS(k.classe, k.categoria, S::ueServizioVentilazione), 1.0);
    }
}

TEST_F(Impianti, AnAuditedControlSystemScalesTheEnergyEnteringTheNetworks)
{
    // Category E2 with class A gives 0.7, 0.8 and 0.57, as in the table of the previous test.
    zona->SetClasse(TUNIClasse::uecE2);
    zona->GetDiagnosi()->SetImpiantoControllo(true);
    zona->GetDiagnosi()->SetClasseBACS(TUNIBACSClasse::ueClasseA);
    // A full January and a full July keep partial months from reducing the needs, so only the
    // automation factor can move the results away from 100.
    zona->GetPeriodoRiscaldamentoeff()->SetGiorniMese(1, 31);
    zona->GetPeriodoRaffrescamentoeff()->SetGiorniMese(7, 31);
    // Efficiencies are percentages. At 100 and 100 the system asks the network for exactly the
    // need.
    zona->GetSistemiRiscaldamento()->Add()->SetetaE(100);
    zona->GetSistemiRiscaldamento()->GetItem(0)->SetetaC(100);
    IUNISistemaRaffrescamentoPtr c = zona->GetSistemiRaffrescamento()->Add();
    c->SetetaE(100);
    c->SetetaC(100);
    zona->GetSistemiAcquaCalda()->Add();
    zona->GetQHeff()->SetValue(1, 100);
    zona->GetQWnd()->SetValue(1, 100);
    zona->GetQCeff()->SetValue(7, 100);

    // Hot water goes first because the heating step subtracts the recovered hot-water losses from
    // its need.
    auto calcola = [&] {
        zona->CalcolaSistemaAcquaCalda();
        zona->CalcolaSistemaRiscaldamento();
        zona->CalcolaSistemaRaffrescamento();
    };
    // The zone already has its control system and class, but the engine is not in audit mode, so
    // the factor must not be applied yet.
    calcola();
    EXPECT_EQ(zona->GetQdinh()->GetValue(1), 100) << "not an audit engine";
    engine->SetDiagnosi(true);
    calcola();
    // Needs of 100 become 100 * 0.7, 100 * 0.8 and 100 * 0.57. This is the second run on the same
    // zone, so the figures also show that results do not pile up from one run to the next.
    EXPECT_DOUBLE_EQ(zona->GetQdinh()->GetValue(1), 70);
    EXPECT_DOUBLE_EQ(zona->GetQdinw()->GetValue(1), 80);
    EXPECT_DOUBLE_EQ(zona->GetQdinc()->GetValue(7), 57);
    // The engine is still in audit mode; switching off the zone's own control system is enough to
    // bring the factor back to 1. Both switches are needed for scaling.
    zona->GetDiagnosi()->SetImpiantoControllo(false);
    calcola();
    EXPECT_EQ(zona->GetQdinc()->GetValue(7), 100);
}

// ---------------------------------------------------------------------------
// Default plants

TEST_F(Impianti, ZonesWithoutPlantsShareTheVirtualPlants)
{
    auto altra = Zona(true, true);
    altra->SetID(2);
    zona->CollegaCentraliVirtuali();
    altra->CollegaCentraliVirtuali();
    // One plant per service, not per zone: the second zone links to the two that the first one
    // caused to be created.
    ASSERT_EQ(engine->GetCentraliTermiche()->GetCount(), 2);

    // Virtual plants have fixed negative IDs, -1 for heating and -2 for hot water, and are found
    // again by them. Each has its own efficiency and a single generator limited to its service.
    const struct {
        int32_t ID;
        S servizio;
        double etagn;
    } casi[] = {{-1, S::ueServizioRiscaldamento, 95}, {-2, S::ueServizioAcquaCalda, 85}};
    for (const auto &c : casi) {
        IUNICentraleTermicaPtr centrale = Centrale(c.ID);
        ASSERT_TRUE(centrale) << c.ID;
        ASSERT_EQ(centrale->GetGeneratori()->GetCount(), 1);
        // Supports gives null if the generator does not implement the interface, hence the
        // assertion before g is used.
        auto g = Supports<IUNIGeneratoreCombustione>(centrale->GetGeneratori()->GetItem(0));
        ASSERT_TRUE(g) << "a combustion generator";
        EXPECT_EQ(g->GetItemName(), "GeneratoreCombustione");
        EXPECT_EQ(g->Getetagn(), c.etagn);
        EXPECT_EQ(g->GetMetodoCalcolo(), TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoSemplificato);
        EXPECT_TRUE(g->GetEscludi());
        EXPECT_EQ(g->GetPnh(), 10);
        EXPECT_EQ(g->GetServizi(), TUNIServizi{c.servizio});
        IUNICombustibilePtr metano = g->GetCombustibile();
        ASSERT_TRUE(metano);
        // This -1 is an ID among the fuels and has nothing to do with the heating plant that has
        // the same number among the plants.
        EXPECT_EQ(metano->GetID(), -1);
        EXPECT_EQ(metano->GetStato(), TUNICombustibileStato::uecsGas);
        EXPECT_EQ(metano->Getfpnren(), 1.05);
        EXPECT_EQ(metano->Getfem(), 0.1969);
        EXPECT_EQ(metano->GetPCI(), 9.45);
        // Both zones must hold their own link to the shared plant, limited to that plant's one
        // service.
        for (const auto &z : {zona, altra}) {
            auto link = z->GetCentraliTermiche()->FindByID(c.ID);
            ASSERT_TRUE(link);
            EXPECT_EQ(link->GetServiziLink(), TUNIServizi{c.servizio});
            EXPECT_EQ(link->GetServizi(), TUNIServizi{c.servizio});
        }
    }
    EXPECT_EQ(engine->GetCombustibili()->GetCount(), 1) << "one natural-gas fuel for both plants";

    // A zone served already gets nothing more; a later run finds the plants again.
    zona->CollegaCentraliVirtuali();
    // Linking can be repeated: the second call finds heating and hot water served and leaves the
    // count at 2.
    EXPECT_EQ(zona->GetCentraliTermiche()->GetCount(), 2);
    auto terza = Zona(true, true);
    terza->CollegaCentraliVirtuali();
    EXPECT_EQ(engine->GetCentraliTermiche()->GetCount(), 2);
    EXPECT_EQ(terza->GetCentraliTermiche()->GetCount(), 2);
}

TEST_F(Impianti, TheBalanceLinksTheZoneToTheVirtualPlantsAndTheSystemsServeItsNeed)
{
    engine->SetZonaClimatica('E');
    // Monthly outdoor means, January to December. The cold January gives a heating need and the
    // warm July none, and the checks at the end use these two months.
    const double te[] = {2, 4, 8, 12, 17, 21, 24, 23, 19, 13, 7, 3};
    for (int m = 1; m <= 12; ++m) engine->GetTe()->SetValue(m, te[m - 1]);
    zona->SetClasse(TUNIClasse::uecE11);
    zona->SetRicambi(0.5);
    zona->Setfvet(1);
    zona->SetVolumeLordo(400);
    IUNILocalePtr l = Locale(zona);
    l->SetArea(100);
    l->SetVolume(300);
    Elemento(l, TUNITipoStruttura::uetsPareteEsterna, 0.5, 100);
    IUNISistemaRiscaldamentoPtr s = zona->GetSistemiRiscaldamento()->Add();
    s->SetPedes(5000);
    s->SetetaE(90);
    s->SetetaC(100);
    // These steps run in this order, with the balance last, since it draws on the coefficients and
    // solar gains. CollegaCentraliVirtuali is not called here: the links checked below come from
    // the balance.
    zona->Prepara();
    zona->CalcolaCoefficienti();
    zona->CalcolaApportiSolari();
    zona->CalcolaBilancio();
    EXPECT_TRUE(zona->GetCentraliTermiche()->FindByID(-1));
    EXPECT_TRUE(zona->GetCentraliTermiche()->FindByID(-2));

    zona->CalcolaSistemaRiscaldamento();
    const double QH = zona->GetQHeff()->GetValue(1);
    // Without this guard a need of 0 would let the two comparisons that follow pass without
    // proving anything.
    ASSERT_GT(QH, 0);
    // No hot-water losses are recovered in this test, so nothing is subtracted from the need.
    EXPECT_DOUBLE_EQ(zona->GetQh1()->GetValue(1), QH);
    // Emission at 90 and control at 100 percent give QH / (0.9 * 1.0); a need of 900 would put
    // 1000 into the network.
    EXPECT_NEAR(zona->GetQdinh()->GetValue(1), QH / 0.9, 1e-9);
    EXPECT_EQ(zona->GetQdinh()->GetValue(7), 0);
}

TEST_F(Impianti, AnExistingNaturalGasFuelIsReused)
{
    // The fuel has an ID of its own, 7, to show that the search goes by state and factors and not
    // by ID.
    IUNICombustibilePtr gas = engine->GetCombustibili()->Add();
    gas->SetID(7);
    gas->SetStato(TUNICombustibileStato::uecsGas);
    gas->Setfpnren(1.05);
    gas->Setfem(0.1969);
    gas->SetPCI(9.45);
    EXPECT_TRUE(SameObject(TrovaMetano(engine), gas));
    // Changing 9.45 to 9.5 is enough to break the match. The search then adds a fuel with ID -1
    // and leaves this one in place, which makes two.
    gas->SetPCI(9.5);
    EXPECT_EQ(TrovaMetano(engine)->GetID(), -1) << "other factors are another fuel";
    EXPECT_EQ(engine->GetCombustibili()->GetCount(), 2);
}

TEST_F(Impianti, ServicesTheLinkedPlantsDoNotProvide)
{
    // Generators are added by class name below, so their classes have to be registered first.
    RegisterGeneratori();
    // A plant linked for heating and hot water whose only generator makes hot water.
    IUNICentraleTermicaPtr propria = engine->GetCentraliTermiche()->Add();
    propria->SetID(5);
    AsIntf<IUNIGeneratore>(propria->GetGeneratori()->AddByName("ScaldaAcqua"));
    // The link asks for two services but the generator provides one. What counts as served is what
    // the plant can really provide, so heating still needs a virtual plant.
    zona->GetCentraliTermiche()->Add(propria, {S::ueServizioRiscaldamento, S::ueServizioAcquaCalda});
    zona->CollegaCentraliVirtuali();
    EXPECT_TRUE(Centrale(-1)) << "the zone is not served for heating";
    EXPECT_FALSE(Centrale(-2)) << "hot water is served";
    // The zone's own plant and the virtual heating plant.
    EXPECT_EQ(zona->GetCentraliTermiche()->GetCount(), 2);

    // No hot-water production: no hot-water plant.
    auto senzaACS = Zona(true, true);
    senzaACS->SetProduzioneACS(false);
    senzaACS->CollegaCentraliVirtuali();
    // The engine is shared with the zone above, which did not need plant -2 either, so its absence
    // here covers both zones.
    EXPECT_FALSE(Centrale(-2));
    ASSERT_EQ(senzaACS->GetCentraliTermiche()->GetCount(), 1);
    EXPECT_EQ(senzaACS->GetCentraliTermiche()->GetItem(0)->GetID(), -1);

    // A zone that is not calculated is left alone.
    auto ferma = Zona(false, true);
    // The first argument of Zona is what marks the zone as not calculated; it stays without links
    // although it has no plant at all.
    ferma->CollegaCentraliVirtuali();
    EXPECT_EQ(ferma->GetCentraliTermiche()->GetCount(), 0);
}

TEST_F(Impianti, EnginesBefore2015GetElectricGenerators)
{
    // The date has to be set before linking, because the generators are chosen when the virtual
    // plants are created.
    engine->SetDataApplicazione(k2010);
    zona->CollegaCentraliVirtuali();
    auto h = Supports<IUNIGeneratoreElettrico>(Centrale(-1)->GetGeneratori()->GetItem(0));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Getetagn(), 100);
    // Electricity is not an entry in the fuel list: the ID stays 0 and the generator returns the
    // engine's own electricity object. That is why the fuel count at the end is 0.
    EXPECT_EQ(h->GetIDCombustibile(), 0);
    EXPECT_TRUE(SameObject(h->GetCombustibile(), engine->GetEnergiaElettrica()));
    EXPECT_EQ(h->GetServizi(), TUNIServizi{S::ueServizioRiscaldamento});
    EXPECT_EQ(h->GetPnh(), 10);
    auto w = Supports<IUNIScaldaAcqua>(Centrale(-2)->GetGeneratori()->GetItem(0));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->GetTipoApparecchio(), TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoBollitoreElettrico);
    EXPECT_EQ(w->GetVersione(), TUNIGeneratoreApparecchioVersione::ueGeneratoreApparecchioVersioneCustom);
    // The efficiency of 75 comes with the electric boiler type; the test of the water heater types
    // shows the same value.
    EXPECT_EQ(w->Getetagn(), 75);
    EXPECT_EQ(w->GetServizi(), TUNIServizi{S::ueServizioAcquaCalda});
    EXPECT_EQ(w->GetPnh(), 10);
    EXPECT_EQ(engine->GetCombustibili()->GetCount(), 0);
}

TEST_F(Impianti, VirtualPlantsAreSavedWithTheEngine)
{
    zona->CollegaCentraliVirtuali();
    std::string xml = engine->GetXML();
    // A second engine with nothing in it, so whatever is found below came from the XML.
    auto letto = std::make_shared<TUNIEngine>();
    letto->LoadXML(xml);
    IUNICentraleTermicaPtr c = letto->GetCentraliTermiche()->FindByID(-1);
    ASSERT_TRUE(c);
    auto g = Supports<IUNIGeneratoreCombustione>(c->GetGeneratori()->GetItem(0));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Getetagn(), 95);
    // The fuel reference is saved as an ID, and it must still be -1 for the loaded generator to
    // find the natural gas.
    EXPECT_EQ(g->GetIDCombustibile(), -1);
    EXPECT_EQ(g->GetServizi(), TUNIServizi{S::ueServizioRiscaldamento});
    EXPECT_TRUE(TrovaCentraleVirtuale(letto, S::ueServizioAcquaCalda));
    // Saving what was loaded gives the same text, so loading neither loses nor alters anything
    // that the engine writes.
    EXPECT_EQ(letto->GetXML(), xml);
}

TEST(ScaldaAcqua, TypesVersionsAndEfficiencies)
{
    using Ti = TUNIGeneratoreApparecchioTipo;
    using V = TUNIGeneratoreApparecchioVersione;
    // One object goes through all the cases, so what a case leaves behind is the starting state of
    // the next.
    auto w = std::make_shared<TUNIScaldaAcqua>();
    // The third column is the version kept after the call. It differs from the one passed only for
    // the electric boiler, where CameraAperta is replaced by Custom without an error.
    const struct {
        Ti tipo;
        V versione;
        V salvata;
        double etagn;
    } validi[] = {
        {Ti::ueGeneratoreApparecchioTipoGasIstantaneo, V::ueGeneratoreApparecchioVersioneTipoCSenzaPilota,
         V::ueGeneratoreApparecchioVersioneTipoCSenzaPilota, 80},
        {Ti::ueGeneratoreApparecchioTipoGasAccumulo, V::ueGeneratoreApparecchioVersioneTipoBConPilota,
         V::ueGeneratoreApparecchioVersioneTipoBConPilota, 40},
        {Ti::ueGeneratoreApparecchioTipoBollitoreFuocoDiretto, V::ueGeneratoreApparecchioVersioneCondensazione,
         V::ueGeneratoreApparecchioVersioneCondensazione, 90},
        // Electric boilers have no version.
        {Ti::ueGeneratoreApparecchioTipoBollitoreElettrico, V::ueGeneratoreApparecchioVersioneCameraAperta,
         V::ueGeneratoreApparecchioVersioneCustom, 75},
    };
    for (const auto &c : validi) {
        w->SetApparecchio(c.tipo, c.versione);
        EXPECT_EQ(w->GetVersione(), c.salvata);
        EXPECT_EQ(w->Getetagn(), c.etagn);
        EXPECT_THROW(w->Setetagn(50), EUNIException) << "the type gives the efficiency";
    }
    // Caught by hand and not with EXPECT_THROW because the message is checked too. Instantaneous
    // gas heaters do not accept the condensing version, although direct-fired boilers do.
    try {
        w->SetApparecchio(Ti::ueGeneratoreApparecchioTipoGasIstantaneo, V::ueGeneratoreApparecchioVersioneCondensazione);
        FAIL() << "no exception";
    } catch (const EUNIException &e) {
        EXPECT_EQ(e.Message(), "Valore 5 non valido");
    }
    // The electric boiler is the last row of the table, so this expectation changes if the rows
    // are reordered. It shows that a refused pair leaves the earlier type in place.
    EXPECT_EQ(w->GetTipoApparecchio(), Ti::ueGeneratoreApparecchioTipoBollitoreElettrico) << "nothing changed";
    // Only the custom type lets the efficiency be set by hand; with the types in the table the
    // same call throws.
    w->SetApparecchio(Ti::ueGeneratoreApparecchioTipoCustom, V::ueGeneratoreApparecchioVersioneCustom);
    w->Setetagn(66);
    EXPECT_EQ(w->Getetagn(), 66);
    // The request is ignored, not refused: no exception, and the service stays hot water.
    w->SetServizi({S::ueServizioRiscaldamento});
    EXPECT_EQ(w->GetServizi(), TUNIServizi{S::ueServizioAcquaCalda}) << "hot water only, always";
}

// ---------------------------------------------------------------------------
// Plant links

TEST_F(Impianti, ARefusedLinkIsNotAppended)
{
    IUNICentraleTermicaPtr centrale = engine->GetCentraliTermiche()->Add();
    // A null plant and an empty set of services are each refused with an exception. The count of 0
    // afterwards shows that no half-made link stays in the list.
    EXPECT_THROW(zona->GetCentraliTermiche()->Add(nullptr, {S::ueServizioRiscaldamento}), EUNIException);
    EXPECT_THROW(zona->GetCentraliTermiche()->Add(centrale, {}), EUNIException);
    EXPECT_EQ(zona->GetCentraliTermiche()->GetCount(), 0);
}

TEST_F(Impianti, LinksNameThePlantsSecondaryNetworks)
{
    RegisterGeneratori();
    IUNICentraleTermicaPtr centrale = engine->GetCentraliTermiche()->Add();
    centrale->SetID(3);
    using Lista = IUNIDistribuzioneItemsPtr (IUNICentraleTermica::*)() const;
    using Get = IUNIDistribuzioneItemPtr (IUNICentraleTermicaItem::*)() const;
    using Set = void (IUNICentraleTermicaItem::*)(const IUNIDistribuzioneItemPtr &);
    using Id = int32_t (IUNICentraleTermicaItem::*)() const;
    // The three services have parallel sets of methods, so each row holds member pointers to the
    // plant's list and to the link's getter, setter and ID, and one loop body tests them all.
    const struct {
        S servizio;
        Lista lista;
        Get get;
        Set set;
        Id id;
    } casi[] = {
        {S::ueServizioRiscaldamento, &IUNICentraleTermica::GetDistribuzioneSecondariaRiscaldamento,
         &IUNICentraleTermicaItem::GetDistribuzioneRiscaldamento, &IUNICentraleTermicaItem::SetDistribuzioneRiscaldamento,
         &IUNICentraleTermicaItem::GetIDDistribuzioneRiscaldamento},
        {S::ueServizioAcquaCalda, &IUNICentraleTermica::GetDistribuzioneSecondariaAcquaCalda,
         &IUNICentraleTermicaItem::GetDistribuzioneAcquaCalda, &IUNICentraleTermicaItem::SetDistribuzioneAcquaCalda,
         &IUNICentraleTermicaItem::GetIDDistribuzioneAcquaCalda},
        {S::ueServizioRaffrescamento, &IUNICentraleTermica::GetDistribuzioneSecondariaRaffrescamento,
         &IUNICentraleTermicaItem::GetDistribuzioneRaffrescamento,
         &IUNICentraleTermicaItem::SetDistribuzioneRaffrescamento,
         &IUNICentraleTermicaItem::GetIDDistribuzioneRaffrescamento},
    };
    AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName("GeneratoreElettrico"))
        ->SetServizi({S::ueServizioRiscaldamento, S::ueServizioAcquaCalda, S::ueServizioRaffrescamento});
    // The link is for heating only, yet networks for all three services can be set and read
    // through it.
    auto link = zona->GetCentraliTermiche()->Add(centrale, {S::ueServizioRiscaldamento});
    for (const auto &c : casi) {
        SCOPED_TRACE(int(c.servizio));
        IUNIDistribuzioneItemsPtr lista = ((*centrale).*c.lista)();
        EXPECT_EQ(lista->GetServizio(), c.servizio);
        // A first network with another ID, so that the link has to look for 12 and cannot pass by
        // taking the first entry.
        lista->Add()->SetID(11);
        IUNIDistribuzioneItemPtr rete = lista->Add();
        rete->SetID(12);
        EXPECT_EQ(rete->GetDistribuzione()->GetServizi(), TUNIServizi{c.servizio});
        // The network is owned by the plant itself, not by the list or the list item.
        EXPECT_TRUE(SameObject(Supports<IXMLPersistent>(rete->GetDistribuzione())->GetOwner(), centrale));

        EXPECT_EQ(((*link).*c.get)(), nullptr) << "ID 0 names no network";
        ((*link).*c.set)(rete);
        // The setter stores the network's ID and the getter looks it up in the plant's list at
        // each call. Setting null therefore means ID 0.
        EXPECT_EQ(((*link).*c.id)(), 12);
        EXPECT_TRUE(SameObject(((*link).*c.get)(), rete));
        ((*link).*c.set)(nullptr);
        EXPECT_EQ(((*link).*c.id)(), 0);
        ((*link).*c.set)(rete);
        // Changing the network's ID does not update the link, which still holds 12 and now finds
        // nothing. The old ID is restored because the network is looked up by 12 again after the
        // loop.
        rete->SetID(13);
        EXPECT_EQ(((*link).*c.get)(), nullptr) << "no network with that ID";
        rete->SetID(12);
    }
    // A link to a plant that is not there names nothing.
    link->SetID(99);
    for (const auto &c : casi) EXPECT_EQ(((*link).*c.get)(), nullptr);
    link->SetID(3);

    // The plant keeps the networks of the services it provides.
    centrale->GetDistribuzioneSecondariaRiscaldamento()->FindByID(12)->GetDistribuzione()->SetTfdes(55);
    // Each list holds two networks at this point. Leaving the generator with heating alone, before
    // saving, means that only the heating list is expected back; the other two must load empty.
    AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->GetItem(0))->SetServizi({S::ueServizioRiscaldamento});
    auto letto = std::make_shared<TUNIEngine>();
    letto->LoadXML(engine->GetXML());
    IUNICentraleTermicaPtr c = letto->GetCentraliTermiche()->FindByID(3);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->GetDistribuzioneSecondariaRiscaldamento()->GetCount(), 2);
    EXPECT_EQ(c->GetDistribuzioneSecondariaRiscaldamento()->FindByID(12)->GetDistribuzione()->GetTfdes(), 55);
    EXPECT_EQ(c->GetDistribuzioneSecondariaAcquaCalda()->GetCount(), 0) << "hot water is not provided";
    EXPECT_EQ(c->GetDistribuzioneSecondariaRaffrescamento()->GetCount(), 0);
    EXPECT_EQ(c->GetDistribuzioneRiscaldamento()->GetServizi(), TUNIServizi{S::ueServizioRiscaldamento});
}

TEST(Distribuzione, WaterAndAirDataAreKeptForTheirCarrier)
{
    auto doc = CoDOMDocument60::Create();
    // Each row gives a carrier and whether the water data and the air data should survive saving.
    // A network may carry both, and then both are kept.
    const struct {
        TUNIFluidiTermovettori fluido;
        bool acqua, aria;
    } casi[] = {
        {{TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua}, true, false},
        {{TUNIFluidoTermovettore::ueFluidoTermovettoreAria}, false, true},
        {{TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua, TUNIFluidoTermovettore::ueFluidoTermovettoreAria}, true,
         true},
    };
    EXPECT_EQ(std::make_shared<TUNIDistribuzione>()->GetFluidoTermovettore(),
              TUNIFluidiTermovettori{TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua})
        << "a water network until told otherwise";
    for (const auto &c : casi) {
        auto d = std::make_shared<TUNIDistribuzione>();
        d->SetFluidoTermovettore(c.fluido);
        // Water and air values are set in every case, whatever the carrier, so a missing element
        // can only be due to the choice made when saving.
        d->SetTfdes(70);
        d->SetTrdes(50);
        d->GetQdauxa()->SetValue(1, 3);
        // Each case writes to a node of its own and reads back from that node, so the cases do not
        // see each other's data.
        IXMLNodePtr n = AppendXMLChild(doc->EnsureRoot(), "Distribuzione");
        d->SaveToXML(n);
        for (const char *nome : {"Tfdes", "Trdes", "Tf", "Tr", "Tavg"})
            EXPECT_EQ(bool(FindXMLChild(n, nome)), c.acqua) << nome;
        EXPECT_EQ(bool(FindXMLChild(n, "Qdauxa")), c.aria);
        auto letta = std::make_shared<TUNIDistribuzione>();
        letta->LoadFromXML(n);
        EXPECT_EQ(letta->GetFluidoTermovettore(), c.fluido);
        // Data that was not saved reads as 0 in the new object: an air network loses its 70, a
        // water network the 3 in Qdauxa.
        EXPECT_EQ(letta->GetTfdes(), c.acqua ? 70 : 0);
        EXPECT_EQ(letta->GetQdauxa()->GetValue(1), c.aria ? 3 : 0);
    }
}

} // namespace
