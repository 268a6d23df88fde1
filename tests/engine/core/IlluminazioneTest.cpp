// Room lighting energy with its daylight factors, and the solar gains that
// reach a room from adjacent sunspaces.

#include "EngineStub.h"

#include "engine/core/Edifici.h"
#include "engine/core/Verifiche.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

// The engine the rooms calculate under. It owns the tree of buildings, units, zones and rooms, and
// the rooms the fixture adds find their zone and engine through it.
class TEngineIll : public TXMLPersistent, public TEngineStub {
    KELVO_PERSISTENT(TEngineIll, TXMLPersistent)
public:
    explicit TEngineIll(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner)
    {
        Edifici = std::make_shared<TUNIEdifici>(this);
    }
    // Enters the daylight supply factor: the facade test expects 1.2904 - 0.0088 x 42 = 0.9208, so
    // changing it moves that result.
    double GetPhi() const override { return 42; }
    std::shared_ptr<TUNIEdifici> Edifici;
};

KELVO_PROPERTIES(TEngineIll) {}

// A zone, possibly a sunspace, with what the rooms read of it.
class TZonaIll : public TUNIResults, public virtual IUNIZonaTermica {
    KELVO_PERSISTENT(TZonaIll, TUNIResults)
public:
    static std::string ItemName() { return "ZonaTermica"; }
    explicit TZonaIll(IXMLPersistent *ACollection = nullptr) : TUNIResults(ACollection)
    {
        Locali = std::make_shared<TUNILocali>(this);
        for (auto *s : {&Fshe, &ge, &btr}) *s = std::make_shared<TUNIDoubleCollection>();
        // Months run from 1 to 12. The three factors are the same in each, so the expected gains
        // differ between months just by irradiation and number of days.
        for (int m = 1; m <= 12; ++m) {
            Fshe->SetValue(m, 0.9);
            ge->SetValue(m, 0.7);
            btr->SetValue(m, 0.4);
        }
    }
    bool GetCalcolata() const override { return true; }
    // Derived from the same flag as IsSerraSolare, so a zone is either a heated one or a sunspace
    // and the two answers cannot disagree.
    bool GetRiscaldata() const override { return !Serra; }
    double Getfrh() const override { return 0; }
    IUNILocaliPtr GetLocali() const override { return Locali; }
    bool IsSerraSolare() const override { return Serra; }
    // Appears in the expected gains as 1 - 0.2 = 0.8.
    double GetFFe() const override { return 0.2; }
    IUNIDoubleCollectionPtr GetFshe() const override { return Fshe; }
    IUNIDoubleCollectionPtr Getge() const override { return ge; }
    IUNIDoubleCollectionPtr GetbtrMensile() const override { return btr; }

    // Set after the zone has been added, because the collection creates the zone itself. Until
    // then the zone counts as an ordinary heated one.
    bool Serra = false;
    std::shared_ptr<TUNILocali> Locali;
    std::shared_ptr<TUNIDoubleCollection> Fshe, ge, btr;
};

KELVO_PROPERTIES(TZonaIll) { P.Add("Locali", &TZonaIll::Locali); }

// A room surface with its windows as the room reads them.
class TSuperficieIll : public TUNICollectionItem, public virtual IUNILocaleStruttura {
    KELVO_PERSISTENT(TSuperficieIll, TUNICollectionItem)
public:
    explicit TSuperficieIll(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    IUNILocalePtr GetLocale() const override { return nullptr; }
    bool GetTipoStruttura(TUNITipoStruttura &T) const override
    {
        T = Tipo;
        return true;
    }
    IUNILocaleStrutturaTerrenoPtr GetTerreno() const override { return nullptr; }
    // Gross and net area are the same number: windows given to a surface are not deducted from it,
    // so the expected values use the full area.
    double GetAreaLorda() const override { return Area; }
    double GetArea() const override { return Area; }
    double GetUm() const override { return U; }
    TUNIEsposizione GetEsposizione() const override { return Esposizione; }
    // Gives null when no adjacent room was set, or when that room has been destroyed.
    IUNILocalePtr GetLocaleAdiacente() const override { return Adiacente.lock(); }
    double GetHPontiAperture() const override { return 0; }
    double GetU() const override { return U; }
    // With a partition of 10 m2 this gives the 10 / 0.04 = 250 used in the indirect gains.
    double GetRse() const override { return 0.04; }
    TUNIColore GetColore() const override { return Colore; }
    std::vector<TUNIFinestraLocale> GetFinestreLocale() const override { return Finestre; }

    TUNITipoStruttura Tipo = TUNITipoStruttura::uetsPareteEsterna;
    double Area = 0, U = 0;
    TUNIEsposizione Esposizione = TUNIEsposizione::ueSud;
    TUNIColore Colore = TUNIColore::ueColoreMedio;
    // Weak, so a partition does not keep the sunspace room alive. The room lives through its zone
    // in the unit, which is why a test may pass the result of Serra() without storing it.
    std::weak_ptr<IUNILocale> Adiacente;
    std::vector<TUNIFinestraLocale> Finestre;
};

KELVO_PROPERTIES(TSuperficieIll) {}

// A window of 2 m2 whose first casement is 1.6 m2 glazed out of 2.
TUNIFinestraLocale Finestra(double tau = 0.8, double k3 = 0.85, bool autopulente = false)
{
    // By default the light reaching the room is cut by four factors: tau 0.8, glass 1.6 / 2 = 0.8,
    // 0.8 for glass that is not self-cleaning and k3 0.85, together 0.4352.
    TUNIFinestraLocale w;
    w.A = 2;
    w.A1 = 2;
    w.Ag1 = 1.6;
    w.tauD65 = tau;
    w.k3 = k3;
    w.Autopulente = autopulente;
    w.FF = 0.2;
    w.ggl.Fill(0.6);
    w.UMensile.Fill(1.5);
    // The box and the part below the window add 0.3 x 1.0 and 0.5 x 0.8 to the inner side of a
    // sunspace, on top of the window's own 2 x 1.5.
    w.ACassonetto = 0.3;
    w.UCassonetto = 1.0;
    w.ASottofinestra = 0.5;
    w.USottofinestra = 0.8;
    return w;
}

class IlluminazioneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the first Add on zones or structures. The collections create objects of
        // the registered class, and with another class the casts in NuovaZona and Superficie would
        // give null.
        RegisterZonaTermicaClass(ClassOf<TZonaIll>());
        RegisterLocaleStrutturaClass(ClassOf<TSuperficieIll>());
        engine = std::make_shared<TEngineIll>();
        unita = engine->Edifici->Add()->GetSubalterni()->Add();
        zona = NuovaZona();
        zona->SetClasse(TUNIClasse::uecE2);
        locale = zona->GetLocali()->Add();
        // 60 m3 over 20 m2 gives a height of 3 m. Area, volume and perimeter all enter the roof
        // light figures, and the area also the energy per m2.
        locale->SetArea(20);
        locale->SetVolume(60);
        locale->SetPerimetro(18);
        periodo = std::make_shared<TUNIPeriodo>();
        // Covers the whole of January and February, 31 and 28 days. The other months have no days,
        // so gains there must be 0.
        periodo->AddPeriodo(1, 1, 2, 28);
        for (int m = 1; m <= 12; ++m) {
            // Irradiation differs by month and by orientation: January has 101 for south and 51
            // for east and west. Mixing up months or orientations therefore changes the results.
            periodo->GetIsolS()->SetValue(m, 100 + m);
            periodo->GetIsolEO()->SetValue(m, 50 + m);
        }
    }

    std::shared_ptr<TZonaIll> NuovaZona()
    {
        return std::dynamic_pointer_cast<TZonaIll>(unita->GetZoneTermiche()->Add());
    }
    static std::shared_ptr<TSuperficieIll> Superficie(const IUNILocalePtr &l, TUNITipoStruttura tipo, double area,
                                                      double U = 0.5)
    {
        // The surface is already in the room when its data are filled in. That works because the
        // tests calculate after the setup and the results are computed at each call.
        auto s = std::dynamic_pointer_cast<TSuperficieIll>(l->GetStrutture()->Add());
        s->Tipo = tipo;
        s->Area = area;
        s->U = U;
        return s;
    }

    // A sunspace room with a glazed outer wall and an inner partition.
    IUNILocalePtr Serra(int superficiInterne = 1)
    {
        auto zs = NuovaZona();
        zs->Serra = true;
        IUNILocalePtr r = zs->GetLocali()->Add();
        auto vetrata = Superficie(r, TUNITipoStruttura::uetsPareteEsterna, 4);
        // The two windows form the sunspace's outward side: 2 x 2 m2 x 1.5 = 6.
        vetrata->Finestre = {Finestra(), Finestra()};
        for (int i = 0; i < superficiInterne; ++i) {
            // The first inner surface is a wall and any further one a floor. Each brings 8 x 1.2
            // plus one window with its box and lower part, 13.3 in total.
            auto interna = Superficie(r, i == 0 ? TUNITipoStruttura::uetsPareteInterna : TUNITipoStruttura::uetsSolaio,
                                      8, 1.2);
            interna->Finestre = {Finestra()};
        }
        return r;
    }
    std::shared_ptr<TSuperficieIll> Partizione(const IUNILocalePtr &serra, double area,
                                               TUNIEsposizione esp = TUNIEsposizione::ueSud)
    {
        auto s = Superficie(locale, TUNITipoStruttura::uetsPareteInterna, area, 1.2);
        // This link is what makes the wall a sunspace partition. It is followed from the heated
        // room towards the sunspace, and the sunspace's own inner surfaces have no link back.
        s->Adiacente = serra;
        s->Esposizione = esp;
        return s;
    }

    std::shared_ptr<TEngineIll> engine;
    IUNISubalternoPtr unita;
    std::shared_ptr<TZonaIll> zona;
    IUNILocalePtr locale;
    std::shared_ptr<TUNIPeriodo> periodo;
};

TEST_F(IlluminazioneTest, OccupancyFactorFromTheAbsenceFactor)
{
    locale->SetControlloPresenza(TUNIControlloPresenza::ueControlloAutoONAutoOFF);
    struct Caso {
        double FA, FO;
    };
    // The values lie on both sides of the bends at 0.2 and 0.9. With FOC = 0.9, FA = 0.1 gives 1 -
    // 0.1 x 0.1 / 0.2 = 0.95, FA = 0.5 gives 0.9 + 0.2 - 0.5 = 0.6, and FA = 0.95 gives (7 - 9) x
    // (0.95 - 1) = 0.1.
    for (const Caso &k : {Caso{0.1, 0.95}, Caso{0.2, 0.9}, Caso{0.5, 0.6}, Caso{0.9, 0.2}, Caso{0.95, 0.1}}) {
        locale->SetFA(k.FA);
        locale->CalcolaIlluminazione();
        EXPECT_DOUBLE_EQ(locale->GetFOC(), 0.9);
        EXPECT_NEAR(locale->GetFO(), k.FO, 1e-12) << k.FA;
    }
}

TEST_F(IlluminazioneTest, RoomWithoutWindowsUsesNoDaylight)
{
    Superficie(locale, TUNITipoStruttura::uetsPareteEsterna, 12);
    // Automatic dimming is chosen on purpose here: without daylight it must have no effect, so FDC
    // is 0 and FD stays at 1.
    locale->SetControlloOttimizzazione(TUNIControlloOttimizzazione::ueControlloOttimizzazioneAutomatico);
    locale->CalcolaIlluminazione();
    EXPECT_EQ(locale->GetPenetrazione(), TUNIPenetrazioneLuceDiurna::uePenetrazioneNessuna);
    EXPECT_EQ(locale->GetD(), 0);
    EXPECT_EQ(locale->GetFDS(), 0);
    EXPECT_EQ(locale->GetFDC(), 0);
    EXPECT_EQ(locale->GetFD(), 1);
    EXPECT_EQ(locale->GetAc(), 0);
    EXPECT_EQ(locale->GetAd(), 20);
    // The hours come from the use of the zone and are not shortened by missing windows. The effect
    // of daylight is carried by FD alone.
    EXPECT_EQ(locale->GettD(), 2250);
    EXPECT_EQ(locale->GettN(), 250);
    EXPECT_EQ(locale->Getcds()->GetValue(6), 0);
}

TEST_F(IlluminazioneTest, LightingEnergyAndNoPowerClearsIt)
{
    locale->SetPill(200);
    locale->SetFA(0.5);
    locale->SetFC(0.9);
    locale->CalcolaIlluminazione();
    // No daylight: tD + tN hours at FO = 1 + 0.2 - 0.5.
    EXPECT_NEAR(locale->GetQa()->GetValue(1), 200 * 0.9 * 0.7 * (2250 + 250) / 1000 * 31 / 365, 1e-9);
    // Manual switches only: the emergency lighting's 1 kWh/m2 a year.
    EXPECT_NEAR(locale->GetQp()->GetValue(2), 1 * 20 * 28 / 365.0, 1e-9);

    // The same room is calculated again, so both collections still hold the earlier results. Zero
    // power has to overwrite them, including the parasitic part, which otherwise depends on the
    // area and not on the power.
    locale->SetPill(0);
    locale->CalcolaIlluminazione();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(locale->GetQa()->GetValue(m), 0) << m;
        EXPECT_EQ(locale->GetQp()->GetValue(m), 0) << m;
    }
}

TEST_F(IlluminazioneTest, ParasiticEnergyFollowsTheControls)
{
    using P = TUNIControlloPresenza;
    using O = TUNIControlloOttimizzazione;
    struct Caso {
        P Presenza;
        O Ottimizzazione;
        double kWhm2;
    };
    // Needed although the power does not enter the expected figures: at zero power the parasitic
    // energy would be 0.
    locale->SetPill(200);
    // Any automatic control adds 5 to the basic 1 kWh/m2, and it does so once: with both controls
    // automatic the last case still gives 6, not 11. Over 20 m2 that makes 20 or 120 a year.
    for (const Caso &k : {Caso{P::ueControlloManuale, O::ueControlloOttimizzazioneManuale, 1},
                          Caso{P::ueControlloManuale, O::ueControlloOttimizzazioneAutomatico, 6},
                          Caso{P::ueControlloManualeSpegnimento, O::ueControlloOttimizzazioneManuale, 6},
                          Caso{P::ueControlloAutoONAutoOFF, O::ueControlloOttimizzazioneManuale, 6},
                          Caso{P::ueControlloAutoOFF, O::ueControlloOttimizzazioneAutomatico, 6}}) {
        locale->SetControlloPresenza(k.Presenza);
        locale->SetControlloOttimizzazione(k.Ottimizzazione);
        locale->CalcolaIlluminazione();
        EXPECT_NEAR(locale->GetQp()->Sum(), k.kWhm2 * 20, 1e-9) << int(k.Presenza) << " " << int(k.Ottimizzazione);
    }
}

TEST_F(IlluminazioneTest, LampHoursOfEveryUse)
{
    struct Caso {
        TUNIClasse Classe;
        double tD, tN;
    };
    locale->SetPill(100);
    // No absence gives FO = 1, and FC keeps its default, so the yearly energy is simply power
    // times hours: 100 x 5000 / 1000 = 500 for a use of 3000 + 2000 hours.
    locale->SetFA(0);
    for (const Caso &k : {Caso{TUNIClasse::uecE11, 0, 0}, Caso{TUNIClasse::uecE1m3, 3000, 2000},
                          Caso{TUNIClasse::uecE13, 3000, 2000}, Caso{TUNIClasse::uecE2, 2250, 250},
                          Caso{TUNIClasse::uecE7, 1800, 200}, Caso{TUNIClasse::uecE8, 2500, 1500}}) {
        // The use is set on the zone, and the room must read it again at each calculation.
        zona->SetClasse(k.Classe);
        locale->CalcolaIlluminazione();
        EXPECT_EQ(locale->GettD(), k.tD) << int(k.Classe);
        EXPECT_EQ(locale->GettN(), k.tN) << int(k.Classe);
        // No daylight: the lamps burn every hour of the use.
        EXPECT_NEAR(locale->GetQa()->Sum(), 100 * (k.tD + k.tN) / 1000, 1e-9) << int(k.Classe);
    }
}

TEST_F(IlluminazioneTest, FacadeWindowsSetTheDaylightClass)
{
    auto parete = Superficie(locale, TUNITipoStruttura::uetsPareteEsterna, 12);
    // Two windows of the medium class, then a brighter one.
    parete->Finestre = {Finestra(0.8, 0.85), Finestra(0.8, 0.85), Finestra(1.0, 1.0, true)};
    // Full glazing makes the last factor 1, so this window passes the whole DC.
    parete->Finestre[2].Ag1 = 2;
    // Windows of inner walls do not count.
    Superficie(locale, TUNITipoStruttura::uetsPareteInterna, 12)->Finestre = {Finestra()};

    locale->SetControlloOttimizzazione(TUNIControlloOttimizzazione::ueControlloOttimizzazioneAutomatico);
    locale->CalcolaIlluminazione();
    // Three facade windows of 2 m2. The window of the inner wall would make it 8. The transparency
    // index is then 6 / 20 = 0.3.
    EXPECT_DOUBLE_EQ(locale->GetAc(), 6);
    EXPECT_NEAR(locale->GetIT(), 0.3, 1e-12);
    // Works out to 6.73. The first two windows reach 6.73 x 0.4352 = 2.93 and stay in the medium
    // class, so the brighter third one must take over although it comes last.
    const double DC = 4.13 + 20 * 0.3 - 1.36 * 2.5;
    // The third window: DC x 1 x 1 x 1 x 1 is above 3 (strong).
    EXPECT_NEAR(locale->GetD(), DC, 1e-12);
    EXPECT_EQ(locale->GetPenetrazione(), TUNIPenetrazioneLuceDiurna::uePenetrazioneForte);
    EXPECT_NEAR(locale->GetFDS(), 1.2904 - 0.0088 * 42, 1e-12);
    EXPECT_DOUBLE_EQ(locale->GetFDC(), 0.85);
    EXPECT_NEAR(locale->GetFD(), 1 - locale->GetFDS() * 0.85, 1e-12);

    // Without the bright one, the first of two windows of the same class keeps D.
    parete->Finestre.pop_back();
    // The second window now has the higher result, about 2.18 against 2.06 for the first, but both
    // are medium. A window replaces an earlier one only by reaching a better class, so D keeps the
    // k3 of 0.85.
    parete->Finestre[1].k3 = 0.9;
    locale->CalcolaIlluminazione();
    const double DC2 = 4.13 + 20 * 0.2 - 1.36 * 2.5;
    EXPECT_NEAR(locale->GetD(), DC2 * 0.8 * 0.8 * 0.8 * 0.85, 1e-12);
    EXPECT_EQ(locale->GetPenetrazione(), TUNIPenetrazioneLuceDiurna::uePenetrazioneMedia);

    // An obstruction of 60 degrees or more darkens the window completely.
    for (auto &w : parete->Finestre) w.FhorAngolo = 60;
    locale->CalcolaIlluminazione();
    EXPECT_EQ(locale->GetD(), 0);
    EXPECT_EQ(locale->GetPenetrazione(), TUNIPenetrazioneLuceDiurna::uePenetrazioneNessuna);
}

TEST_F(IlluminazioneTest, RoofLight)
{
    auto tetto = Superficie(locale, TUNITipoStruttura::uetsSoffittoEsterno, 20);
    TUNIFinestraLocale w = Finestra(1.0, 1.0, true);
    w.Ag1 = 2;
    // The window has 2 m2, so the other side is 2 / 1 = 2 and the ratio of the sides is 2.
    w.l = 1;  // sides 1 and 2
    tetto->Finestre = {w};
    locale->SetAltezzaPianoLavoro(0.8);
    locale->CalcolaIlluminazione();
    // hR = 60 / 20 - 0.8 = 2.2; K = 20 / (2.2 x 9); ratio 2: an efficiency
    // below 1, so the roof light stays below the weak class (2) and sets nothing.
    EXPECT_LT(GetRendimentoLucernario(2, 20 / (2.2 * 9)), 1);
    // A roof light below the lowest class leaves D at 0 instead of its small value, yet its 2 m2
    // still count in Ac below.
    EXPECT_EQ(locale->GetD(), 0);
    EXPECT_EQ(locale->GetPenetrazione(), TUNIPenetrazioneLuceDiurna::uePenetrazioneNessuna);
    EXPECT_EQ(locale->GetFDS(), 0);
    EXPECT_DOUBLE_EQ(locale->GetAc(), 2);
}

TEST_F(IlluminazioneTest, NoSunspaceNoGains)
{
    // This inner wall has no adjacent room at all, the next one borders an ordinary room. Neither
    // may bring gains, and the results must still be collections of zeros, not null.
    Superficie(locale, TUNITipoStruttura::uetsPareteInterna, 10);
    auto p = Partizione(zona->GetLocali()->Add(), 10);  // a room of a zone that is not a sunspace
    (void)p;
    for (const auto &Q : {locale->CalcolaApportiSerraDiretti(periodo), locale->CalcolaApportiSerraIndiretti(periodo),
                          locale->CalcolaApportiSerraAssorbiti(periodo)})
        EXPECT_EQ(Q->SumAll(), 0);
}

TEST_F(IlluminazioneTest, DirectGainsThroughThePartitionWindows)
{
    auto s = Partizione(Serra(), 10);
    s->Finestre = {Finestra()};
    IUNIDoubleCollectionPtr Q = locale->CalcolaApportiSerraDiretti(periodo);
    // Days x 24 / 1000 turns mean power into energy, 101 is the January value for south, 2 x 0.6
    // is window area times ggl. The two 0.8 are 1 - FF of the window and 1 - FFe of the zone, 0.7
    // and 0.9 its ge and Fshe.
    EXPECT_NEAR(Q->GetValue(1), 31 * 24.0 / 1000 * 101 * 2 * 0.6 * 0.8 * 0.7 * 0.9 * 0.8, 1e-9);
    EXPECT_NEAR(Q->GetValue(2), 28 * 24.0 / 1000 * 102 * 2 * 0.6 * 0.8 * 0.7 * 0.9 * 0.8, 1e-9);
    EXPECT_EQ(Q->GetValue(3), 0) << "no days of the period";
}

TEST_F(IlluminazioneTest, IndirectGainsOfOnePartition)
{
    auto s = Partizione(Serra(), 10);
    IUNIDoubleCollectionPtr Q = locale->CalcolaApportiSerraIndiretti(periodo);
    // Sunspace: Hout = 2 windows x 2 x 1.5; Hin = 8 x 1.2 + 0.3 + 3 + 0.4.
    const double Hout = 6, HinS = 8 * 1.2 + 0.3 * 1.0 + 2 * 1.5 + 0.5 * 0.8;
    // The inner and outer sides act in series: 1 / (1 / 13.3 + 1 / 6) is about 4.13. With Hp about
    // 5.86, roughly 0.71 of the heat absorbed by the partition reaches the room.
    const double Hin = 1 / (1 / HinS + 1 / Hout);
    const double Hp = 1 / (1 / (10 / 0.04) + 1 / Hout);
    EXPECT_NEAR(Q->GetValue(1), 0.8 * 0.9 * 0.7 * 0.6 * 10 * (Hin / Hp) * 101 * 31 * 24.0 / 1000, 1e-9);
    (void)s;
}

TEST_F(IlluminazioneTest, EachPartitionHasItsOwnCoefficients)
{
    // Two partitions towards two different sunspaces: the room receives the
    // sum of what each brings alone.
    IUNILocalePtr serra1 = Serra(), serra2 = Serra(2);
    // The two partitions differ in area, orientation and sunspace. Coefficients carried over from
    // one to the other would then spoil the sum.
    auto p1 = Partizione(serra1, 10);
    IUNIDoubleCollectionPtr ind1 = locale->CalcolaApportiSerraIndiretti(periodo);
    IUNIDoubleCollectionPtr ass1 = locale->CalcolaApportiSerraAssorbiti(periodo);
    auto p2 = Partizione(serra2, 6, TUNIEsposizione::ueEst);
    IUNIDoubleCollectionPtr ind12 = locale->CalcolaApportiSerraIndiretti(periodo);
    IUNIDoubleCollectionPtr ass12 = locale->CalcolaApportiSerraAssorbiti(periodo);
    // The order matters: the first partition is measured alone, then both, and removing it here
    // leaves the second alone with the same room and period.
    locale->GetStrutture()->Remove(p1);
    IUNIDoubleCollectionPtr ind2 = locale->CalcolaApportiSerraIndiretti(periodo);
    IUNIDoubleCollectionPtr ass2 = locale->CalcolaApportiSerraAssorbiti(periodo);
    for (int m = 1; m <= 2; ++m) {
        // Without these two checks the sums below would also hold if the gains were all zero.
        EXPECT_GT(ind1->GetValue(m), 0);
        EXPECT_GT(ind2->GetValue(m), 0);
        EXPECT_NEAR(ind12->GetValue(m), ind1->GetValue(m) + ind2->GetValue(m), 1e-9) << m;
        EXPECT_NEAR(ass12->GetValue(m), ass1->GetValue(m) + ass2->GetValue(m), 1e-9) << m;
    }
}

TEST_F(IlluminazioneTest, AbsorbedGainsCountOncePerPartition)
{
    auto s = Partizione(Serra(1), 10);
    IUNIDoubleCollectionPtr uno = locale->CalcolaApportiSerraAssorbiti(periodo);
    // Taken while the partition is still in the room. 0.4 is the btr of the zone, and this is the
    // share of the indirect gains that the absorbed gains leave out, so they are not counted
    // twice.
    const double pesati = locale->CalcolaApportiSerraIndiretti(periodo)->GetValue(1) * (1 - 0.4);
    // The total before the deduction is about 136.3, and the weighted indirect part about 96.2,
    // which leaves about 40.1.
    EXPECT_NEAR(uno->GetValue(1), 0.6 * 0.9 * 0.8 * 0.7 * 101 * 0.6 * 10 * 31 * 24.0 / 1000 - pesati, 1e-9);

    // The same sunspace with a second inner surface absorbs the same sun.
    locale->GetStrutture()->Remove(s);
    IUNILocalePtr due = Serra(2);
    Partizione(due, 10);
    IUNIDoubleCollectionPtr ancora = locale->CalcolaApportiSerraAssorbiti(periodo);
    // The second inner surface raises the sunspace's inner coefficient from 13.3 to 26.6, so the
    // indirect part changes. What must stay equal is therefore the sum of absorbed and weighted
    // indirect gains, not the absorbed gains alone.
    const double pesati2 = locale->CalcolaApportiSerraIndiretti(periodo)->GetValue(1) * (1 - 0.4);
    EXPECT_NEAR(ancora->GetValue(1) + pesati2, uno->GetValue(1) + pesati, 1e-9);
}

TEST_F(IlluminazioneTest, GainsNeedAPeriod)
{
    EXPECT_THROW(locale->CalcolaApportiSerraDiretti(nullptr), EUNIException);
    // A room created on its own belongs to no zone, so the use and the engine it needs cannot be
    // found. That must raise an exception, not return zeros.
    auto solo = std::make_shared<TUNILocale>();
    EXPECT_THROW(solo->CalcolaIlluminazione(), EUNIException);
}

} // namespace
