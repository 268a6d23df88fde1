// Room surfaces: net and opaque areas, thermal bridges, the ground (the
// simplified factors and UNI EN ISO 13370), sky radiation and shading,
// placed windows and doors, the kind of boundary.

#include "EnvelopeTestLocali.h"
#include "TestEngine.h"

#include "engine/core/Errors.h"
#include "engine/envelope/LocaliStrutture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

// A zone with the few members the surfaces read.
class TZonaLocali : public TUNIResults, public virtual IUNIZonaTermica {
    KELVO_PERSISTENT(TZonaLocali, TUNIResults)
public:
    static std::string ItemName() { return "ZonaTermica"; }
    explicit TZonaLocali(IXMLPersistent *ACollection = nullptr) : TUNIResults(ACollection)
    {
        // The zone passes itself as owner, so a room added to Locali has a chain of owners up to
        // the engine. The engine tables a surface needs are reached through that chain.
        Locali = std::make_shared<TUNILocali>(this);
    }
    bool GetCalcolata() const override { return true; }
    bool GetRiscaldata() const override { return Riscaldata; }
    double Getfrh() const override { return 0; }
    // This getter and the two below hand out the same shared objects the public members hold. A
    // test can fill Chiusure or Schermature through its concrete pointer, and the surface reads
    // those values at its next Calcola.
    IUNILocaliPtr GetLocali() const override { return Locali; }
    IUNIDoubleMatrixRiduzionePtr GetRiduzioneChiusure() const override { return Chiusure; }
    IUNIDoubleCollectionPtr GetRiduzioneSchermature() const override { return Schermature; }

    bool Riscaldata = true;
    std::shared_ptr<TUNILocali> Locali;
    std::shared_ptr<TUNIDoubleMatrixRiduzione> Chiusure = std::make_shared<TUNIDoubleMatrixRiduzione>();
    std::shared_ptr<TUNIDoubleCollection> Schermature = std::make_shared<TUNIDoubleCollection>();
};

// Locali is the single registered property. The two reduction tables stay plain members that tests
// fill directly.
KELVO_PROPERTIES(TZonaLocali) { P.Add("Locali", &TZonaLocali::Locali); }

// Plays two parts at once: the persistent root that owns the collections, and the engine interface
// through which surfaces look up settings and types. What a surface asks of the engine is answered
// from a fixed number or from a public member a test can change between two calls of Calcola.
class TEngineLocali : public TXMLPersistent, public TEngineStub {
    KELVO_PERSISTENT(TEngineLocali, TXMLPersistent)
public:
    explicit TEngineLocali(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner)
    {
        Errors = std::make_shared<TUNIErrors>(this);
        Strutture = std::make_shared<TUNIStrutture>(this);
        Porte = std::make_shared<TUNIPorte>(this);
        Vetrate = std::make_shared<TUNIVetrate>(this);
        PontiTermici = std::make_shared<TUNIPontiTermici>(this);
        Finestre = std::make_shared<TUNIFinestre>(this);
        Edifici = std::make_shared<TUNIEdifici>(this);
        Te = std::make_shared<TUNIDoubleCollection>();
        Tcielo = std::make_shared<TUNIDoubleCollection>();
        // Months count from 1 to 12. Air runs from 6 in January to 17 in December and the sky from
        // -4 to 7, so the difference is 10 K in every month; the roof test builds on that 10.
        for (int m = 1; m <= 12; ++m) {
            Te->SetValue(m, 5 + m);
            Tcielo->SetValue(m, -5 + m);
        }
    }
    IUNIErrorsPtr GetErrors() const override { return Errors; }
    bool IsDM2015() const override { return DM2015; }
    double GetPhi() const override { return 42; }
    TUNITipoIntervento GetTipoIntervento() const override { return TUNITipoIntervento::ueInterventoNessuno; }
    IUNIDoubleCollectionPtr GetTe() const override { return Te; }
    IUNIDoubleCollectionPtr GetTcielo() const override { return Tcielo; }
    bool GetDiagnosi() const override { return Diagnosi; }
    IUNIStrutturePtr GetStrutture() const override { return Strutture; }
    IUNIPortePtr GetPorte() const override { return Porte; }
    IUNIVetratePtr GetVetrate() const override { return Vetrate; }
    IUNIPontiTermiciPtr GetPontiTermici() const override { return PontiTermici; }
    IUNIFinestrePtr GetFinestre() const override { return Finestre; }
    bool GetCalcoloAnaliticoTerreno() const override { return Analitico; }
    double GetLambdaTerreno() const override { return Lambda; }
    // Wind speed 4 and wind factor 0.05 enter the ventilation term of the suspended floor: 1450 x
    // 0.003 x 4 x 0.05 / 5 = 0.174. Changing either one changes the expected U there.
    double GetVelocitaVento() const override { return 4; }
    double GetFw() const override { return 0.05; }
    bool IsVerificaAbilitata() const override { return VerificaAbilitata; }
    // Walks buildings, units and zones in order and returns the first room with this ID, or null
    // when there is none. Room IDs therefore have to be unique across the whole engine and not
    // just within a zone.
    IUNILocalePtr FindLocale(int32_t ID) const override
    {
        for (int e = 0; e < Edifici->GetCount(); ++e) {
            IUNISubalterniPtr su = Edifici->GetItem(e)->GetSubalterni();
            for (int s = 0; s < su->GetCount(); ++s) {
                IUNIZoneTermichePtr zz = su->GetItem(s)->GetZoneTermiche();
                for (int z = 0; z < zz->GetCount(); ++z)
                    if (IUNILocalePtr l = zz->GetItem(z)->GetLocali()->FindByID(ID)) return l;
            }
        }
        return nullptr;
    }

    // Starting state for each test: 2015 rules on, simplified ground, checks enabled, no audit. A
    // test that needs another mode sets the flag before the Calcola that should see it.
    bool DM2015 = true, Analitico = false, VerificaAbilitata = true, Diagnosi = false;
    // Ground conductivity. The ISO 13370 tests repeat this 2 as a literal in their expected
    // values, so the two have to change together.
    double Lambda = 2;
    std::shared_ptr<TUNIErrors> Errors;
    std::shared_ptr<TUNIStrutture> Strutture;
    std::shared_ptr<TUNIPorte> Porte;
    std::shared_ptr<TUNIVetrate> Vetrate;
    std::shared_ptr<TUNIPontiTermici> PontiTermici;
    std::shared_ptr<TUNIFinestre> Finestre;
    std::shared_ptr<TUNIEdifici> Edifici;
    std::shared_ptr<TUNIDoubleCollection> Te, Tcielo;
};

KELVO_PROPERTIES(TEngineLocali) {}

// Test values for the two monthly tables the program does not ship: every
// angular factor 0.9 and screens in use half of the time.
std::vector<double> TabellaCostante(TUNITabellaCoefficienti T, double V)
{
    // The length comes from the engine's own table size, so the vector fits whichever table is
    // asked for.
    return std::vector<double>(DimensioneTabellaCoefficienti(T), V);
}

class LocaliStruttureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes before the first Add. The zone collection creates its items from the
        // registered class, and NuovaZona relies on getting a TZonaLocali back.
        RegisterEnvelopeClasses();
        RegisterZonaTermicaClass(ClassOf<TZonaLocali>());
        // The coefficient tables are set without naming an engine, so they are shared state that
        // outlives the fixture. TearDown has to put both back, or the constant values would leak
        // into later tests.
        ImpostaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento,
                                   TabellaCostante(TUNITabellaCoefficienti::uetcOrientamento, 0.9));
        ImpostaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature,
                                   TabellaCostante(TUNITabellaCoefficienti::uetcSchermature, 0.5));
        engine = std::make_shared<TEngineLocali>();
        edificio = engine->Edifici->Add();
        unita = edificio->GetSubalterni()->Add();
        zona = NuovaZona(unita);
        locale = NuovoLocale(zona, 1);
    }
    void TearDown() override
    {
        RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento);
        RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature);
    }

    static std::shared_ptr<TZonaLocali> NuovaZona(const IUNISubalternoPtr &u)
    {
        // The cast gives null if the collection created some other zone class, so the result
        // depends on the registration done in SetUp.
        return std::dynamic_pointer_cast<TZonaLocali>(u->GetZoneTermiche()->Add());
    }
    static IUNILocalePtr NuovoLocale(const std::shared_ptr<TZonaLocali> &z, int32_t id)
    {
        IUNILocalePtr l = z->GetLocali()->Add();
        l->SetID(id);
        return l;
    }

    IUNIStrutturaPtr Struttura(int32_t id, TUNITipoStruttura tipo, double U)
    {
        IUNIStrutturaPtr s = engine->Strutture->Add();
        s->SetID(id);
        s->SetTipo(tipo);
        s->SetU(U);
        return s;
    }

    // Adds a surface but does not calculate it; the test calls Calcola once the remaining inputs
    // are set. The inclination is 90 degrees whatever the exposure, so a test that needs a
    // horizontal plane for its sky view sets it to 0 itself. A null structure is accepted here and
    // used by the test of missing types.
    std::shared_ptr<TUNILocaleStruttura> Superficie(const IUNILocalePtr &l, const IUNIStrutturaPtr &st, double area,
                                                    TUNIEsposizione esp = TUNIEsposizione::ueSud)
    {
        auto s = std::dynamic_pointer_cast<TUNILocaleStruttura>(l->GetStrutture()->Add());
        s->SetStruttura(st);
        s->SetAreaLorda(area);
        s->SetEsposizione(esp);
        s->SetInclinazione(90);
        return s;
    }

    // A window type of 2 m2 at U 1.4 with single glazing.
    IUNIFinestraPtr TipoFinestra(int32_t id, double A = 2, double U = 1.4)
    {
        IUNIVetrataPtr v = engine->Vetrate->Add();
        // The pane gets an ID derived from the window's, so several window types in one test do
        // not share a pane ID.
        v->SetID(100 + id);
        v->SetU(1.1);
        v->SetEmissivita(0.84);
        IUNIFinestraPtr f = engine->Finestre->Add();
        f->SetID(id);
        f->GetSerramento1()->SetVetrata(v);
        f->GetSerramento1()->SetA(A);
        // The frame takes a quarter of the area, 0.5 of 2 m2. The tests see this again as a frame
        // share of 0.25 and a glazed share of 0.75.
        f->GetSerramento1()->SetAf(0.25 * A);
        f->GetSerramento1()->SetU(U);
        f->Setggln(0.6);
        // Works out the type's derived values from the inputs above. Tests that later change the
        // shutter resistance or the kind of box call Calcola on the type again before they
        // calculate the surface.
        f->Calcola();
        return f;
    }

    std::shared_ptr<TUNIStrutturaFinestra> Posa(const std::shared_ptr<TUNILocaleStruttura> &s,
                                                const IUNIFinestraPtr &tipo)
    {
        auto w = std::dynamic_pointer_cast<TUNIStrutturaFinestra>(s->GetFinestre()->Add());
        w->SetFinestra(tipo);
        return w;
    }

    std::shared_ptr<TEngineLocali> engine;
    IUNIEdificioPtr edificio;
    IUNISubalternoPtr unita;
    std::shared_ptr<TZonaLocali> zona;
    IUNILocalePtr locale;
};

// The wall's net area is 20 - 2 - 0.4 - 0.3 = 17.3 under both rules. What changes is the area
// behind the mean U: the panel joins it in both cases, giving 17.7, and the box joins it only with
// the 2015 rules off, giving 18.0. Um is then 8.97 / 17.7 in one case and 9.27 / 18 in the other.
TEST_F(LocaliStruttureTest, NetAndOpaqueAreasWithPanelAndBox)
{
    IUNIFinestraPtr tipo = TipoFinestra(1);
    tipo->GetSottofinestra()->SetA(0.4);
    tipo->GetSottofinestra()->SetU(0.8);
    tipo->GetCassonetto()->SetA(0.3);
    tipo->GetCassonetto()->SetU(1.0);
    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteInterna, 0.5), 20);
    Posa(parete, tipo);

    struct Caso {
        bool DM2015;
        double Am, S;
    };
    for (const Caso &k : {Caso{true, 17.7, 17.3 * 0.5 + 0.4 * 0.8}, Caso{false, 18.0, 17.3 * 0.5 + 0.4 * 0.8 + 0.3}}) {
        engine->DM2015 = k.DM2015;
        parete->Calcola();
        EXPECT_NEAR(parete->GetArea(), 17.3, 1e-12) << k.DM2015;
        EXPECT_NEAR(parete->GetAm(), k.Am, 1e-12) << k.DM2015;
        EXPECT_NEAR(parete->GetUm(), k.S / k.Am, 1e-12) << k.DM2015;
        EXPECT_NEAR(parete->GetUc(), parete->GetUm(), 1e-12) << "no bridges";
    }

    // A panel and a box without U are part of the wall.
    tipo->GetSottofinestra()->SetU(0);
    tipo->GetCassonetto()->SetU(0);
    parete->Calcola();
    EXPECT_NEAR(parete->GetArea(), 18.0, 1e-12);
    EXPECT_NEAR(parete->GetUm(), 0.5, 1e-12);

    // Doors come off the wall too; a wall reduced to nothing has Um = U.
    auto porta = std::dynamic_pointer_cast<TUNIStrutturaPorta>(parete->GetPorte()->Add());
    // The door takes up exactly the 18 m2 that are left. The mean would then divide zero by zero,
    // so the plain U has to come back instead of a NaN.
    porta->SetArea(18.0);
    parete->Calcola();
    EXPECT_NEAR(parete->GetArea(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(parete->GetUm(), 0.5);
    EXPECT_DOUBLE_EQ(parete->GetUc(), parete->GetUm());
}

// The wall alone gives 10 x 0.5 = 5. Bridges of 4 m give 0.4, 0.44 and 0.8, which is 8, 8.8 and 16
// percent of that. The last one counts in full and not just by its excess: Uc = (5 + 0.8) / 10 =
// 0.58. The other two leave Uc at 0.5.
TEST_F(LocaliStruttureTest, ThermalBridgesWithinFifteenPercentAreLeftOut)
{
    engine->DM2015 = false;
    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteInterna, 0.5), 10);
    IUNIPonteTermicoPtr ponte = engine->PontiTermici->Add();
    ponte->SetID(9);
    ponte->SetCorrezioneRichiesta(true);
    IUNIStrutturaPonteTermicoPtr b = parete->GetPontiTermici()->Add();
    b->SetPonteTermico(ponte);
    b->SetLunghezza(4);
    b->SetLf(0.2);

    struct Caso {
        double Psi;
        bool Conta;
    };
    for (const Caso &k : {Caso{0.1, false}, Caso{0.11, false}, Caso{0.2, true}}) {
        ponte->SetPsi(k.Psi);
        parete->Calcola();
        const double atteso = k.Conta ? (10 * 0.5 + 4 * k.Psi) / 10 : 0.5;
        EXPECT_NEAR(parete->GetUc(), atteso, 1e-12) << k.Psi;
    }
    // A bridge that needs no correction never counts.
    ponte->SetCorrezioneRichiesta(false);
    parete->Calcola();
    EXPECT_NEAR(parete->GetUc(), 0.5, 1e-12);
}

// The window type names its bridge by ID, and the surface finds it through the engine. The net
// wall is 12 - 2 = 10 m2 and the perimeter adds 0.1 x 6 = 0.6, so Uc is 0.56 with the 2015 rules
// and 0.5 without them.
TEST_F(LocaliStruttureTest, WindowPerimeterBridgesCountUnderThe2015Rules)
{
    IUNIPonteTermicoPtr ponte = engine->PontiTermici->Add();
    ponte->SetID(3);
    ponte->SetPsi(0.1);
    IUNIFinestraPtr tipo = TipoFinestra(1);
    tipo->SetIDPonteTermico(3);
    tipo->SetP(6);
    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteInterna, 0.5), 12);
    Posa(parete, tipo);
    for (bool dm : {true, false}) {
        engine->DM2015 = dm;
        parete->Calcola();
        EXPECT_NEAR(parete->GetUc(), dm ? (10 * 0.5 + 0.6) / 10 : 0.5, 1e-12) << dm;
    }
}

// The coefficient sums bridge 0.4, window 2.8, window perimeter 0.3 and door 3.6, which makes 7.1.
// The wall's own U is not in it, so a caller has to add the opaque part separately. It is read
// here before the surface has been calculated.
TEST_F(LocaliStruttureTest, DesignLoadCoefficientOfBridgesWindowsAndDoors)
{
    IUNIPonteTermicoPtr lungo = engine->PontiTermici->Add(), perimetro = engine->PontiTermici->Add();
    lungo->SetID(1);
    lungo->SetPsi(0.1);
    perimetro->SetID(2);
    perimetro->SetPsi(0.05);
    IUNIFinestraPtr tipo = TipoFinestra(1);
    tipo->SetPonteTermico(perimetro);
    tipo->SetP(6);
    EXPECT_TRUE(SameObject(tipo->GetPonteTermico(), perimetro));
    IUNIPortaPtr tipoPorta = engine->Porte->Add();
    tipoPorta->SetID(4);
    tipoPorta->SetU(2);

    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteEsterna, 0.3), 15);
    IUNIStrutturaPonteTermicoPtr b = parete->GetPontiTermici()->Add();
    b->SetPonteTermico(lungo);
    b->SetLunghezza(4);
    Posa(parete, tipo);
    IUNIStrutturaPortaPtr porta = parete->GetPorte()->Add();
    porta->SetPorta(tipoPorta);
    porta->SetArea(1.8);
    EXPECT_NEAR(parete->GetHPontiAperture(), 0.1 * 4 + 1.4 * 2 + 0.05 * 6 + 2 * 1.8, 1e-12);
    parete->Calcola();
    // Window and door reduce the net area, the linear bridge does not: 15 - 2 - 1.8 = 11.2.
    EXPECT_NEAR(parete->GetArea(), 15 - 2 - 1.8, 1e-12);
}

TEST_F(LocaliStruttureTest, SimplifiedGround)
{
    struct Caso {
        TUNITipoStruttura Tipo;
        TUNITipoScambioTerreno Terreno;
        double Fattore;
    };
    using enum TUNITipoScambioTerreno;
    const Caso casi[] = {
        {TUNITipoStruttura::uetsPareteEsterna, ueTerrenoInterrato, 0.45},
        {TUNITipoStruttura::uetsPareteEsterna, ueTerrenoSospeso, 0.45},
        {TUNITipoStruttura::uetsPavimentoEsterno, ueTerrenoAppoggiato, 0.45},
        {TUNITipoStruttura::uetsPavimentoEsterno, ueTerrenoSospeso, 0.8},
        {TUNITipoStruttura::uetsPavimentoEsterno, ueTerrenoNessuno, 1.0},
        {TUNITipoStruttura::uetsPavimentoInterno, ueTerrenoSospeso, 1.0},
    };
    int id = 1;
    for (const Caso &k : casi) {
        auto s = Superficie(locale, Struttura(id, k.Tipo, 0.6), 10, TUNIEsposizione::ueOrizzontale);
        // Each case adds one more structure to the same engine, so each gets an ID of its own.
        ++id;
        s->GetTerrenoDati()->SetTipoTerreno(k.Terreno);
        s->Calcola();
        EXPECT_NEAR(s->GetU(), k.Fattore * 0.6, 1e-12) << int(k.Tipo) << " " << int(k.Terreno);
    }
}

TEST_F(LocaliStruttureTest, SlabOnGroundAfterIso13370)
{
    engine->Analitico = true;
    // B' = 50 / (0.5 x 20) = 5 m; dt = 1 + 2 / 0.4 = 6 m: a well-insulated floor.
    auto pav = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPavimentoEsterno, 0.4), 50,
                          TUNIEsposizione::ueOrizzontale);
    auto g = pav->GetTerrenoDati();
    g->SetTipoTerreno(TUNITipoScambioTerreno::ueTerrenoAppoggiato);
    g->SetPerimetro(20);
    g->SetSpessorePareti(1);
    // B' belongs to the building and is derived from the areas and perimeters of its ground
    // floors. CalcolaB has to run before the floor's Calcola, and again after each change of
    // perimeter, or the floor would use the old dimension.
    edificio->CalcolaB();
    ASSERT_DOUBLE_EQ(edificio->GetB(), 5);
    pav->Calcola();
    // Here dt = 6 is not below B' = 5, which selects the well-insulated form: 2 / (2.285 + 6) =
    // 0.2414.
    EXPECT_NEAR(pav->GetU(), 2 / (0.457 * 5 + 6), 1e-12);

    // B' = 10 > dt = 0.3 + 5: the uninsulated form 2 lambda / (pi B' + dt) ln(pi B' / dt + 1).
    g->SetPerimetro(10);
    g->SetSpessorePareti(0.3);
    edificio->CalcolaB();
    ASSERT_DOUBLE_EQ(edificio->GetB(), 10);
    pav->Calcola();
    EXPECT_NEAR(pav->GetU(), 0.21086258618913506, 1e-12);

    // Horizontal edge insulation, 1 m wide, 5 cm at 0.04: U falls by 2 dPsi / B'.
    g->SetTipoIsolamento(TUNITipoIsolamento::ueTerrenoIsolamentoOrizzontale);
    g->SetD(1);
    g->Setdis(0.05);
    g->SetLambdais(0.04);
    pav->Calcola();
    EXPECT_NEAR(pav->GetU(), 0.20430769998817366, 1e-12);
    EXPECT_LT(pav->GetU(), 0.21086258618913506);
}

// Runs one floor through two kinds of ground contact. The perimeter and area stay the same in
// between, so B' = 5 holds for both parts and CalcolaB is needed once.
TEST_F(LocaliStruttureTest, SuspendedFloorAndBasementAfterIso13370)
{
    engine->Analitico = true;
    auto pav = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPavimentoEsterno, 0.5), 80,
                          TUNIEsposizione::ueOrizzontale);
    auto g = pav->GetTerrenoDati();
    g->SetTipoTerreno(TUNITipoScambioTerreno::ueTerrenoSospeso);
    g->SetPerimetro(32);  // B' = 5
    g->SetSpessorePareti(0.3);
    g->SetUg(2.0);
    g->Setz(0.5);
    g->SetUw(1.5);
    g->SetEpsilon(0.003);
    edificio->CalcolaB();
    pav->Calcola();
    const double B = 5, lambda = 2;
    // Ug is set to 2.0, the U of the ground at the bottom of the space, so dg = 0.3 + 1 = 1.3 m.
    // The floor's own U of 0.5 does not enter here; it comes in with the final sum of resistances.
    const double dg = 0.3 + lambda / 2.0;
    const double Ug = 2 * lambda / (kPi * B + dg) * std::log(kPi * B / dg + 1);
    // Heat leaving the space sideways: through its 0.5 m high walls, 2 x 0.5 x 1.5 / 5 = 0.3, and
    // by ventilation, 0.174. Together Ux = 0.474.
    const double Ux = 2 * 0.5 * 1.5 / B + 1450 * 0.003 * 4 * 0.05 / B;
    // The floor's outer surface resistance 0.04 is exchanged for 0.17, since its underside faces
    // an enclosed space and not open air. The space follows in series: 2 + 0.13 + 1 / (0.605 +
    // 0.474) = 3.057, so U is about 0.327.
    EXPECT_NEAR(pav->GetU(), 1 / (1 / 0.5 - 0.04 + 0.17 + 1 / (Ug + Ux)), 1e-12);

    g->SetTipoTerreno(TUNITipoScambioTerreno::ueTerrenoInterrato);
    g->Setz(2);
    pav->Calcola();
    // Half the depth z = 2 is added to the equivalent thickness, and dt now uses the floor's own
    // U: 0.3 + 4 + 1 = 5.3. As that exceeds B' = 5 the well-insulated form applies, U = 2 / 7.585
    // = 0.264.
    const double d = 0.3 + lambda / 0.5 + 1;  // 5.3 > B'
    EXPECT_NEAR(pav->GetU(), lambda / (0.457 * B + d), 1e-12);
}

// The wall needs no B', so no perimeter is given and CalcolaB is not called. Its thickness comes
// from the structure, not from the ground data, and Ug stands for the adjoining basement floor.
TEST_F(LocaliStruttureTest, BasementWallAfterIso13370)
{
    engine->Analitico = true;
    IUNIStrutturaPtr st = Struttura(1, TUNITipoStruttura::uetsPareteEsterna, 0.8);
    st->SetSpessore(0.3);
    auto muro = Superficie(locale, st, 30);
    auto g = muro->GetTerrenoDati();
    g->SetTipoTerreno(TUNITipoScambioTerreno::ueTerrenoInterrato);
    g->Setz(2);
    g->SetUg(0.5);
    muro->Calcola();
    // The floor's equivalent thickness is limited to the wall's: dt = 4.3 and dw = 2.5, so d =
    // 2.5. U is then 0.6366 x 1.2778 x ln(1.8) = 0.478.
    const double dt = 0.3 + 2 / 0.5, dw = 2 / 0.8, d = std::min(dw, dt);
    EXPECT_NEAR(muro->GetU(), (2 * 2 / (kPi * 2)) * (1 + 0.5 * d / (d + 2)) * std::log(2 / dw + 1), 1e-12);
    EXPECT_FALSE(muro->IsEsterna()) << "a wall against the ground does not see the sky";
}

// With B' at 0 the analytic formula has no usable dimension, so the simplified factor steps in:
// 0.45 x 0.4 = 0.18. The error carries the surface's ID as its data, which is why the ID is set
// before Calcola.
TEST_F(LocaliStruttureTest, FloorWithoutBuildingDimensionFallsBackAndSaysSo)
{
    engine->Analitico = true;
    auto pav = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPavimentoEsterno, 0.4), 50,
                          TUNIEsposizione::ueOrizzontale);
    pav->SetID(77);
    pav->GetTerrenoDati()->SetTipoTerreno(TUNITipoScambioTerreno::ueTerrenoAppoggiato);
    // No perimeter: B' stays 0.
    edificio->CalcolaB();
    pav->Calcola();
    EXPECT_NEAR(pav->GetU(), 0.45 * 0.4, 1e-12) << "the floor must not lose nothing to the ground";
    ASSERT_EQ(engine->Errors->GetCount(), 1);
    EXPECT_EQ(engine->Errors->GetItem(0)->GetCode(), kErroreTerrenoSenzaB);
    EXPECT_EQ(engine->Errors->GetItem(0)->GetData(), 77);
    // A recalculation must not add a second copy, or the error list would grow with every pass.
    pav->Calcola();
    EXPECT_EQ(engine->Errors->GetCount(), 1) << "recorded once";
}

TEST_F(LocaliStruttureTest, RoofSeesTheSkyWithoutShading)
{
    IUNIStrutturaPtr st = Struttura(1, TUNITipoStruttura::uetsSoffittoEsterno, 0.3);
    st->SetEmissivita(0.9);
    auto tetto = Superficie(locale, st, 40, TUNIEsposizione::ueOrizzontale);
    tetto->SetInclinazione(0);
    // A horizon angle is given on purpose. An outer roof ignores it, so the shading factors below
    // stay 1 and no shading table is looked up.
    tetto->SetFhorAngolo(20);
    tetto->SetColore(TUNIColore::ueColoreScuro);
    tetto->Calcola();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(tetto->GetFhor()->GetValue(m), 1);
        EXPECT_EQ(tetto->GetFshob()->GetValue(m), 1);
    }
    EXPECT_EQ(tetto->GetFshobd(), 1);
    EXPECT_DOUBLE_EQ(tetto->GetFr(), 1);
    // January: Te 6, sky -4.
    const double hr = 0.9 * 5.67e-8 * (std::pow(279.0, 4) - std::pow(269.0, 4)) / 10;
    EXPECT_NEAR(tetto->Gethr()->GetValue(1), hr, 1e-12);
    EXPECT_NEAR(tetto->GetPhirmn()->GetValue(1), 40 * 0.3 * st->GetRse() * hr * 10, 1e-9);
    EXPECT_DOUBLE_EQ(tetto->GetAlfasol(), 0.9);
    // The opaque solar area multiplies surface resistance, absorptance, U and net area. The 0.9
    // comes from the dark colour, not from the emissivity, which has the same value in this test.
    EXPECT_NEAR(tetto->GetAsolop(), st->GetRse() * 0.9 * 0.3 * 40, 1e-12);

    // The solar flow of a provider: irradiance x Fshob x Asolop; a month without data stays 0.
    auto clima = std::make_shared<TUNIClimaProvider>();
    for (int m = 1; m <= 12; ++m) clima->GetIsolH()->SetValue(m, 100);
    // NaN marks a month without climate data. It must become 0 in the flow, because a NaN carried
    // on would spoil each sum it enters.
    clima->GetIsolH()->SetValue(3, std::nan(""));
    IUNIDoubleCollectionPtr phi = tetto->CalcolaApportoSolare(clima);
    EXPECT_NEAR(phi->GetValue(1), 100 * tetto->GetAsolop(), 1e-12);
    EXPECT_EQ(phi->GetValue(3), 0);
}

TEST_F(LocaliStruttureTest, VerticalWallWithoutObstructionsAndInnerSurfaces)
{
    auto nord = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteEsterna, 0.3), 10, TUNIEsposizione::ueNord);
    nord->Calcola();
    EXPECT_DOUBLE_EQ(nord->GetFshob()->GetValue(6), 1);
    // A vertical surface sees half the sky, (1 + cos 90) / 2 = 0.5, where the flat roof sees all
    // of it.
    EXPECT_NEAR(nord->GetFr(), 0.5, 1e-12);
    EXPECT_EQ(nord->GetAlfasol(), 0) << "a custom colour keeps its absorptance";

    // A shading angle needs the shading tables, which do not ship with the
    // program: the wall goes on unshaded and records one critical error per
    // missing table, naming itself.
    nord->SetID(41);
    // Overhang and horizon angles are set and the side fin is left alone, so two tables are asked
    // for. The monthly factors fall back to 1, but the diffuse factor of the 30 degree overhang is
    // still worked out as 0.8.
    nord->SetFovAngolo(30);
    nord->SetFhorAngolo(10);
    ASSERT_NO_THROW(nord->Calcola());
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(nord->GetFshob()->GetValue(m), 1) << m;
    EXPECT_NEAR(nord->GetFovd(), 0.8, 1e-12) << "the diffuse factors are built in";
    nord->Calcola();
    std::vector<int32_t> codici;
    for (int i = 0; i < engine->GetErrors()->GetCount(); ++i) {
        IUNIErrorPtr e = engine->GetErrors()->GetItem(i);
        EXPECT_EQ(e->GetData(), 41);
        EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelCritical);
        codici.push_back(e->GetCode());
    }
    // The order matters in this comparison: the obstruction error comes before the overhang error,
    // although the overhang angle was set first.
    EXPECT_EQ(codici, (std::vector<int32_t>{kErroreTabellaOstruzioneMancante, kErroreTabellaAggettoMancante}))
        << "once per table and element, however often it is calculated";
    nord->SetFovAngolo(0);
    nord->SetFhorAngolo(0);

    // An inner wall keeps the initial values.
    auto interna = Superficie(locale, Struttura(2, TUNITipoStruttura::uetsPareteInterna, 1.0), 10);
    interna->SetFovAngolo(30);
    interna->Calcola();
    // A 0 on an inner wall means that nothing was calculated, not that the wall is fully shaded.
    // Check that the surface is an outer one before using these factors.
    EXPECT_EQ(interna->GetFshob()->GetValue(1), 0);
    EXPECT_EQ(interna->GetFr(), 0);
    EXPECT_EQ(interna->Gethr()->GetValue(1), 0);
}

TEST_F(LocaliStruttureTest, PlacedWindowMonthlyValues)
{
    IUNIFinestraPtr tipo = TipoFinestra(1);
    tipo->SetDR(0.2);
    tipo->Calcola();
    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteEsterna, 0.3), 10);
    auto w = Posa(parete, tipo);
    w->SetFattoreRiduzione(0.3);
    parete->Calcola();
    // Outside an audit the shutters are closed for a fixed 0.6 of the time. Closed, U is 1 / (0.2
    // + 1 / 1.4); open, it is 1.4. The weighted mean is 0.65625 + 0.56 = 1.21625 in every month.
    const double U = 0.6 / (0.2 + 1 / 1.4) + 0.4 * 1.4;
    for (int m = 1; m <= 12; ++m) EXPECT_NEAR(w->GetUMensile()->GetValue(m), U, 1e-12) << m;
    EXPECT_DOUBLE_EQ(w->GetU(), w->GetUMensile()->GetValue(1));
    EXPECT_DOUBLE_EQ(w->GetFF(), 0.25);
    // Test tables: Fw 0.9, screens in use half of the time.
    EXPECT_NEAR(w->Getggl()->GetValue(7), 0.9 * 0.6, 1e-12);
    EXPECT_NEAR(w->GetFshgl()->GetValue(7), 0.3 * 0.5 + 0.5, 1e-12);
    EXPECT_NEAR(w->GetAsolw()->GetValue(7), 0.54 * 0.65 * 0.75 * 2, 1e-12);
    EXPECT_DOUBLE_EQ(w->GetEmissivita(), 0.84);

    // An absolute g with the screens.
    w->SetFattoreRiduzioneAssoluto(true);
    w->Calcola();
    const double geff = 0.3 * 0.5 + 0.5 * 0.54;
    EXPECT_NEAR(w->GetFshgl()->GetValue(1), geff / 0.54, 1e-12);
    EXPECT_NEAR(w->GetAsolw()->GetValue(1), 2 * 0.75 * geff, 1e-12);

    // The wall's net area has the window taken off.
    EXPECT_NEAR(parete->GetArea(), 8, 1e-12);
    std::vector<TUNIFinestraLocale> dati = parete->GetFinestreLocale();
    ASSERT_EQ(dati.size(), 1u);
    EXPECT_DOUBLE_EQ(dati[0].A, 2);
    EXPECT_DOUBLE_EQ(dati[0].UMensile[5], U);
}

// An opening typed with its own area (2.5 m² of a 2 m² type): its solar
// area, its share of the design load and the wall's net area follow it; the
// frame keeps the type's share. Without one the type's area counts.
TEST_F(LocaliStruttureTest, APlacedWindowTakesTheAreaOfItsOpening)
{
    IUNIFinestraPtr tipo = TipoFinestra(1);
    for (const double area : {0.0, 2.5}) {
        SCOPED_TRACE(area);
        // An area of 0 means "not given" and GetArea then returns the type's 2 m2. With 2.5 m2 the
        // wall keeps 7.5 m2 and the design share is 1.4 x 2.5 = 3.5.
        const double A = area == 0 ? 2.0 : area;
        auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteEsterna, 0.3), 10);
        auto w = Posa(parete, tipo);
        w->SetArea(area);
        w->SetFattoreRiduzione(0.3);
        parete->Calcola();
        EXPECT_DOUBLE_EQ(w->GetArea(), A);
        // The frame share is 0.5 / 2 from the type in both cases. Dividing the type's frame by the
        // opening's 2.5 m2 would give 0.2 and overstate the glazing.
        EXPECT_DOUBLE_EQ(w->GetFF(), 0.25);
        EXPECT_NEAR(w->GetAsolw()->GetValue(7), 0.54 * 0.65 * 0.75 * A, 1e-12);
        EXPECT_NEAR(parete->GetArea(), 10 - A, 1e-12);
        EXPECT_NEAR(parete->GetHPontiAperture(), 1.4 * A, 1e-12);
        EXPECT_DOUBLE_EQ(parete->GetFinestreLocale().at(0).A, A);
    }
}

TEST_F(LocaliStruttureTest, PlacedWindowInAnAudit)
{
    engine->Diagnosi = true;
    IUNIFinestraPtr tipo = TipoFinestra(1);
    tipo->SetDR(0.2);
    tipo->Calcola();
    // Closed 12 hours a day in January (three four-hour intervals), never in July.
    for (int i = 1; i <= 3; ++i) zona->Chiusure->GetMonth(1)->SetValue(i, 1);
    for (int m = 1; m <= 12; ++m) zona->Schermature->SetValue(m, 0.25);
    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteEsterna, 0.3), 10);
    auto w = Posa(parete, tipo);
    parete->Calcola();
    EXPECT_NEAR(w->GetUMensile()->GetValue(1), 1.4 * 0.5 + 0.5 / (0.2 + 1 / 1.4), 1e-12);
    EXPECT_NEAR(w->GetUMensile()->GetValue(7), 1.4, 1e-12);
    // The zone's 0.25 replaces the 0.5 of the test table.
    EXPECT_DOUBLE_EQ(w->Getfshwith()->GetValue(4), 0.25) << "the zone's own screen use";
}

// Counterpart of the net area test: with the 2015 rules the shutter box is averaged into the
// window's U, and without them it goes into the wall's mean U. That way the box is counted in one
// place under either rule. Here (2.8 + 0.5) / 2.5 = 1.32.
TEST_F(LocaliStruttureTest, WindowMeanUWithTheShutterBoxUnder2015)
{
    IUNIFinestraPtr tipo = TipoFinestra(1);
    tipo->GetCassonetto()->SetA(0.5);
    // No U is given for the box. The insulated kind supplies the 1.0 when the type is calculated,
    // so Calcola on the type has to follow.
    tipo->GetCassonetto()->SetTipo(TUNITipoCassonetto::uetcIsolato);
    tipo->Calcola();
    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteEsterna, 0.3), 10);
    auto w = Posa(parete, tipo);
    parete->Calcola();
    EXPECT_NEAR(w->GetUm(), (2 * 1.4 + 0.5 * 1.0) / 2.5, 1e-12);
    engine->DM2015 = false;
    parete->Calcola();
    EXPECT_DOUBLE_EQ(w->GetUm(), 1.4);
}

TEST_F(LocaliStruttureTest, MissingTypesAndTablesAreClearErrors)
{
    auto senza = Superficie(locale, nullptr, 10);
    // No structure has ID 99, so the reference cannot be resolved. Without a U there is no
    // sensible result, and Calcola throws instead of recording an error and going on.
    senza->SetIDStruttura(99);
    EXPECT_THROW(senza->Calcola(), EUNIException);

    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteEsterna, 0.3), 10);
    auto w = std::dynamic_pointer_cast<TUNIStrutturaFinestra>(parete->GetFinestre()->Add());
    w->SetIDFinestra(5);
    // The window's unresolved type surfaces through the wall, since the wall's Calcola works
    // through its windows.
    EXPECT_THROW(parete->Calcola(), EUNIException);
    w->SetFinestra(TipoFinestra(5));
    EXPECT_NO_THROW(parete->Calcola());

    // Without a full orientation table the window goes on uncorrected in the
    // months the program lacks and records the missing table under its own ID.
    const double ggln = w->Getggl()->GetValue(1) / 0.9;
    RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento);
    w->SetID(77);
    ASSERT_NO_THROW(parete->Calcola());
    EXPECT_NEAR(w->Getggl()->GetValue(3), ggln, 1e-12) << "March: no angular correction";
    ASSERT_EQ(engine->GetErrors()->GetCount(), 1);
    EXPECT_EQ(engine->GetErrors()->GetItem(0)->GetCode(), kErroreTabellaOrientamentoMancante);
    EXPECT_EQ(engine->GetErrors()->GetItem(0)->GetData(), 77);
}

// The screen table matters only if a screen changes the result. A factor of 1 that is not absolute
// leaves the glass as it is, so just the orientation table is reported. On a wall toward a room no
// solar figure is needed and neither gap is recorded, even with a screen of 0.5.
TEST_F(LocaliStruttureTest, AMissingGlazingTableCountsOnlyWhereItEntersAFigure)
{
    RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento);
    RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature);
    const struct {
        const char *Nome;
        TUNITipoStruttura Parete;
        double Schermo;
        bool Assoluto;
        std::vector<int32_t> Codici;
    } casi[] = {
        {"outer wall, no screen", TUNITipoStruttura::uetsPareteEsterna, 1, false,
         {kErroreTabellaOrientamentoMancante}},
        {"outer wall, a screen", TUNITipoStruttura::uetsPareteEsterna, 0.5, false,
         {kErroreTabellaOrientamentoMancante, kErroreTabellaSchermatureMancante}},
        {"outer wall, a screen's own transmittance", TUNITipoStruttura::uetsPareteEsterna, 0.35, true,
         {kErroreTabellaOrientamentoMancante, kErroreTabellaSchermatureMancante}},
        {"wall toward a room, a screen", TUNITipoStruttura::uetsPareteInterna, 0.5, false, {}},
    };
    int32_t id = 0;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        // Empties the list so that each case is compared with its own errors alone. The comparison
        // at the end also fixes their order, orientation before screens.
        engine->GetErrors()->Clear();
        ++id;
        auto parete = Superficie(locale, Struttura(id, c.Parete, 0.3), 10);
        auto w = Posa(parete, TipoFinestra(100 + id));
        w->SetID(id);
        w->SetFattoreRiduzione(c.Schermo);
        w->SetFattoreRiduzioneAssoluto(c.Assoluto);
        ASSERT_NO_THROW(w->Calcola());
        std::vector<int32_t> codici;
        for (int i = 0; i < engine->GetErrors()->GetCount(); ++i)
            codici.push_back(engine->GetErrors()->GetItem(i)->GetCode());
        EXPECT_EQ(codici, c.Codici);
    }
}

// The kind is worked out afresh at each call: flags of the zones and the engine change between the
// checks and no Calcola runs. The sequence builds on itself, so the order of the steps matters.
TEST_F(LocaliStruttureTest, KindOfBoundary)
{
    auto parete = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsPareteInterna, 1.0), 10);
    EXPECT_EQ(parete->GetTipoConfine(), 2) << "no room behind it";

    IUNILocalePtr vicino = NuovoLocale(zona, 2);
    parete->SetLocaleAdiacente(vicino);
    EXPECT_TRUE(SameObject(parete->GetLocaleAdiacente(), vicino));
    EXPECT_EQ(parete->GetTipoConfine(), 0) << "same dwelling unit";

    auto altraZona = NuovaZona(edificio->GetSubalterni()->Add());
    parete->SetLocaleAdiacente(NuovoLocale(altraZona, 3));
    EXPECT_EQ(parete->GetTipoConfine(), 1) << "another dwelling unit";
    // The neighbour is still in another unit, but its zone being unheated takes precedence and
    // turns 1 into 2.
    altraZona->Riscaldata = false;
    EXPECT_EQ(parete->GetTipoConfine(), 2) << "an unheated room";

    zona->Riscaldata = false;
    // Once the surface's own zone is unheated the inner wall gives 0, even though the room behind
    // it is unheated too. The outer wall below still gives 1 in that same zone, until the checks
    // are switched off.
    EXPECT_EQ(parete->GetTipoConfine(), 0);
    auto esterna = Superficie(locale, Struttura(2, TUNITipoStruttura::uetsPareteEsterna, 0.3), 10);
    EXPECT_EQ(esterna->GetTipoConfine(), 1);
    engine->VerificaAbilitata = false;
    EXPECT_EQ(esterna->GetTipoConfine(), 0);
}

TEST_F(LocaliStruttureTest, SurfaceSavesAndLoads)
{
    auto tetto = Superficie(locale, Struttura(1, TUNITipoStruttura::uetsSoffittoEsterno, 0.3), 40);
    tetto->SetCoperturaPiana(true);
    tetto->SetColore(TUNIColore::ueColoreChiaro);
    tetto->SetFacciata("Nord");
    Posa(tetto, TipoFinestra(1));
    auto parete = Superficie(locale, Struttura(2, TUNITipoStruttura::uetsPareteEsterna, 0.3), 10);

    auto doc = CoDOMDocument60::Create();
    doc->RootName = "uniEngine";
    // The root has to exist before the two items can be appended to it.
    IXMLNodePtr radice = doc->EnsureRoot();
    IXMLNodePtr n = AppendXMLChild(radice, "item"), np = AppendXMLChild(radice, "item");
    tetto->SaveToXML(n);
    parete->SaveToXML(np);
    EXPECT_TRUE(FindXMLChild(n, "CoperturaPiana"));
    // What does not apply or keeps its default is left out of the XML: the flat roof flag on a
    // wall, a custom colour, the perimeter of a surface without ground contact.
    EXPECT_EQ(FindXMLChild(np, "CoperturaPiana"), nullptr) << "only for roofs";
    EXPECT_EQ(FindXMLChild(np, "Colore"), nullptr) << "a custom colour is not written";
    EXPECT_EQ(FindXMLChild(FindXMLChild(np, "Terreno"), "Perimetro"), nullptr);
    IXMLNodePtr fin = FindXMLChild(FindXMLChild(n, "Finestre"), "Finestra");
    ASSERT_TRUE(fin);
    EXPECT_EQ(FindXMLChild(FindXMLChild(fin, "Cassonetto"), "Colore"), nullptr);

    auto letto = std::dynamic_pointer_cast<TUNILocaleStruttura>(locale->GetStrutture()->Add());
    letto->LoadFromXML(n);
    // Colour and absorptance are linked, and both are restored on loading. Setting the absorptance
    // must not turn the light colour just read into a custom one.
    EXPECT_EQ(letto->GetColore(), TUNIColore::ueColoreChiaro) << "loading Alfasol keeps the colour";
    EXPECT_EQ(letto->GetFacciata(), "Nord");
    ASSERT_EQ(letto->GetFinestre()->GetCount(), 1);
    // The placed window refers to its type by ID, so the loaded surface finds type 1 in the same
    // engine.
    EXPECT_EQ(letto->GetFinestre()->GetItem(0)->GetIDFinestra(), 1);
}

} // namespace
