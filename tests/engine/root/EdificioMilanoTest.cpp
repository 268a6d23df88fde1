// A whole small building calculated through the engine's calculation in the
// climate of Milan: one heated zone of 100 m2 with four walls, a flat roof,
// a floor on the ground and two windows. Its monthly heating, cooling and
// hot-water needs are checked against a calculation of UNI/TS 11300-1 done
// here, apart from the engine, from the same inputs. The heating plant is a
// test double: the plant calculations belong to another part of the engine.

#include "engine/core/Clima.h"
#include "engine/core/Utils.h"
#include "engine/core/Verifiche.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Generatori.h"
#include "engine/root/Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;

namespace {

using TS = TUNITipoStruttura;
using TE = TUNIEsposizione;

// Milan's monthly climate: outdoor temperature (C), daily beam and diffuse
// irradiation on the horizontal plane (MJ/m2), vapour pressure (Pa).
constexpr double kTe[12] = {1.7, 4.2, 9.2, 14.0, 17.9, 22.5, 25.1, 24.1, 20.4, 14.0, 7.9, 3.1};
constexpr double kHb[12] = {1.9, 3.6, 6.4, 8.3, 10.4, 11.9, 13.6, 10.8, 7.4, 4.1, 2.0, 1.5};
constexpr double kHd[12] = {1.9, 2.8, 4.1, 5.6, 6.7, 7.2, 6.8, 5.9, 4.5, 3.1, 2.0, 1.6};
constexpr double kPve[12] = {587, 630, 788, 1088, 1464, 1902, 2083, 2063, 1786, 1275, 874, 654};
constexpr double kPhi = 45 + 28 / 60.0;
constexpr int kGiorni[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The building.
constexpr double kLato = 10, kAltezza = 2.7;
constexpr double kAf = kLato * kLato, kV = kAf * kAltezza;
constexpr double kUparete = 0.30, kUtetto = 0.25, kUpavimento = 0.32, kUfinestra = 1.4;
constexpr double kAfinestra = 2.25, kAtelaio = 0.45, kggln = 0.6, kEpsVetro = 0.837;
constexpr double kRicambi = 0.5;
constexpr double kCapacita = 165;  // kJ/(m2 K) of every structure
constexpr double kAlfa = 0.6;      // medium colour
constexpr double kFw = 0.9;        // angular factor of the glazing, every month and orientation

// A heating plant whose steps compute nothing: the zone's services come from its generator.
class TCentraleProva : public TUNICentraleTermica {
    KELVO_PERSISTENT(TCentraleProva, TUNICentraleTermica)
public:
    explicit TCentraleProva(IXMLPersistent *ACollection = nullptr) : TUNICentraleTermica(ACollection) {}
    void PreparaVentilazione() override {}
    void PreparaCalcolo() override {}
    void CalcolaAcquaCalda() override {}
    void CalcolaDistribuzione() override {}
    void CalcolaGeneratori() override {}
};
KELVO_PROPERTIES_INLINE(TCentraleProva) {}

class EdificioMilano : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermica();
        RegisterGeneratori();
        // No movable screens in use, and the simplified angular factor of the glazing.
        std::vector<double> fw(DimensioneTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento), kFw);
        ImpostaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento, fw);
        std::vector<double> schermi(DimensioneTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature), 0);
        ImpostaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature, schermi);

        engine = std::make_shared<TUNIEngine>();
        engine->SetDataApplicazione(42370);  // 2016-01-01
        engine->SetPhi(kPhi);
        engine->SetZonaClimatica('E');
        engine->SetGG(2404);
        engine->SetTprogh(-5);
        engine->SetAltitude(122);
        TUNIMonthValues hb, hd;
        for (int m = 1; m <= 12; ++m) {
            engine->GetTe()->SetValue(m, kTe[m - 1]);
            engine->GetPve()->SetValue(m, kPve[m - 1]);
            hb[m] = kHb[m - 1];
            hd[m] = kHd[m - 1];
        }
        engine->SetIrradiazioni(hb, hd);
        engine->SetCapacitaTermica(kCapacita);

        // Catalogue.
        auto struttura = [&](int32_t id, TS tipo, double U) {
            IUNIStrutturaPtr s = engine->GetStrutture()->Add();
            s->SetID(id);
            s->SetTipo(tipo);
            s->SetU(U);
            return s;
        };
        IUNIStrutturaPtr parete = struttura(1, TS::uetsPareteEsterna, kUparete);
        IUNIStrutturaPtr tetto = struttura(2, TS::uetsSoffittoEsterno, kUtetto);
        IUNIStrutturaPtr pavimento = struttura(3, TS::uetsPavimentoEsterno, kUpavimento);
        IUNIVetrataPtr vetro = engine->GetVetrate()->Add();
        vetro->SetID(1);
        vetro->SetU(1.1);
        vetro->SetEmissivita(kEpsVetro);
        IUNIFinestraPtr finestra = engine->GetFinestre()->Add();
        finestra->SetID(1);
        finestra->Setggln(kggln);
        IUNISerramentoPtr telaio = finestra->GetSerramento1();
        telaio->SetVetrata(vetro);
        telaio->SetA(kAfinestra);
        telaio->SetAg(kAfinestra - kAtelaio);
        telaio->SetAf(kAtelaio);
        telaio->SetU(kUfinestra);

        // Building, unit, zone, room.
        IUNIEdificioPtr edificio = engine->GetEdifici()->Add();
        edificio->SetID(1);
        IUNISubalternoPtr subalterno = edificio->GetSubalterni()->Add();
        subalterno->SetID(1);
        zona = std::dynamic_pointer_cast<TUNIZonaTermica>(subalterno->GetZoneTermiche()->Add());
        zona->SetID(1);
        zona->SetRiscaldata(true);
        zona->SetCalcolata(true);
        zona->SetClasse(TUNIClasse::uecE11);
        zona->SetRicambi(kRicambi);
        zona->Setfvet(1);
        IUNILocalePtr locale = zona->GetLocali()->Add();
        locale->SetID(1);
        locale->SetArea(kAf);
        locale->SetVolume(kV);

        int32_t id = 0;
        auto elemento = [&](const IUNIStrutturaPtr &s, double area, TE esp, double tilt) {
            IUNILocaleStrutturaPtr e = locale->GetStrutture()->Add();
            e->SetID(++id);
            e->SetStruttura(s);
            e->SetAreaLorda(area);
            e->SetEsposizione(esp);
            e->SetInclinazione(tilt);
            if (auto opaca = std::dynamic_pointer_cast<IUNILocaleStrutturaOpaca>(e))
                opaca->SetColore(TUNIColore::ueColoreMedio);
            return e;
        };
        for (TE esp : {TE::ueSud, TE::ueEst, TE::ueNord, TE::ueOvest}) {
            IUNILocaleStrutturaPtr muro = elemento(parete, kLato * kAltezza, esp, 90);
            if (esp == TE::ueSud || esp == TE::ueOvest) {
                IUNIStrutturaFinestraPtr f = muro->GetFinestre()->Add();
                f->SetFinestra(finestra);
            }
        }
        elemento(tetto, kAf, TE::ueOrizzontale, 0);
        IUNILocaleStrutturaPtr suolo = elemento(pavimento, kAf, TE::ueOrizzontale, 0);
        suolo->GetTerreno()->SetTipoTerreno(TUNITipoScambioTerreno::ueTerrenoAppoggiato);
        suolo->GetTerreno()->SetPerimetro(4 * kLato);

        // The plant, put into the engine's collection as the double.
        auto sorgente = std::make_shared<TUNICollection>(nullptr, &ClassOf<TCentraleProva>());
        sorgente->AddByName(ClassOf<TCentraleProva>().ItemName())->SetID(1);
        AsIntf<IXMLPersistent>(engine->GetCentraliTermiche())->Assign(sorgente);
        const TUNIServizi servizi{TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda,
                                  TUNIServizio::ueServizioRaffrescamento};
        IUNICentraleTermicaPtr centrale = engine->GetCentraliTermiche()->GetItem(0);
        IUNIGeneratorePtr generatore = AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName("GeneratoreCombustione"));
        generatore->SetID(1);
        generatore->SetServizi(servizi);
        generatore->SetPnh(10);
        auto link = zona->GetCentraliTermiche()->Add();
        link->SetCentraleTermica(centrale);
        link->SetServizi(servizi);
    }

    void TearDown() override
    {
        RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento);
        RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature);
    }

    std::shared_ptr<TUNIEngine> engine;
    std::shared_ptr<TUNIZonaTermica> zona;
};

// ---------------------------------------------------------------------------
// The same building by UNI/TS 11300-1, apart from the engine.

constexpr double kSigma = 5.67e-8;
constexpr double kRse = 0.04;

// Irradiance, W/m2, on the planes of the building for month m over the days
// [d1, d2] of the month (whole-month means when the range is the whole month).
struct TSole {
    double S = 0, E = 0, N = 0, W = 0, H = 0, Te = 0;
};

// The daily values of the month's means, interpolated as the periods of the
// engine do, averaged over the days d1..d2.
TSole Sole(int m, int d1, int d2)
{
    TUNIMonthValues te, s, e, n, h;
    TUNIMonthValues hb, hd, albedo;
    for (int k = 1; k <= 12; ++k) {
        hb[k] = kHb[k - 1];
        hd[k] = kHd[k - 1];
        albedo[k] = 0.2;
        te[k] = kTe[k - 1];
    }
    const TUNIMonthValues is = IrradiazioneInclinata(kPhi, hb, hd, 90, 0, albedo);
    const TUNIMonthValues ie = IrradiazioneInclinata(kPhi, hb, hd, 90, 90, albedo);
    const TUNIMonthValues in = IrradiazioneInclinata(kPhi, hb, hd, 90, 180, albedo);
    for (int k = 1; k <= 12; ++k) {
        s[k] = is[k] / 0.0864;
        e[k] = ie[k] / 0.0864;
        n[k] = in[k] / 0.0864;
        h[k] = (hb[k] + hd[k]) / 0.0864;
    }
    TSole r;
    if (d1 == 1 && d2 == kGiorni[m - 1]) {
        r = {s[m], e[m], n[m], e[m], h[m], te[m]};
        return r;
    }
    const int nd = d2 - d1 + 1;
    for (int d = d1; d <= d2; ++d) {
        r.S += InterpolaGiornaliero(m, d, s) / nd;
        r.E += InterpolaGiornaliero(m, d, e) / nd;
        r.N += InterpolaGiornaliero(m, d, n) / nd;
        r.H += InterpolaGiornaliero(m, d, h) / nd;
        r.Te += InterpolaGiornaliero(m, d, te) / nd;
    }
    r.W = r.E;
    return r;
}

// Heat transfer, ventilation, gains and need of month m over days d1..d2 at
// the set point Ti; Riscaldamento picks the heating form of the balance.
struct TMese {
    double Qtr = 0, Qve = 0, Qint = 0, Qsol = 0, gamma = 0, eta = 0, Q = 0;
};

TMese Bilancio(int m, int d1, int d2, double Ti, bool Riscaldamento)
{
    const double Awall = kLato * kAltezza;
    const double Aopaco[4] = {Awall - kAfinestra, Awall, Awall, Awall - kAfinestra};  // S, E, N, W
    double Htr = kUtetto * kAf + 0.45 * kUpavimento * kAf + 2 * kUfinestra * kAfinestra;
    for (double a : Aopaco) Htr += kUparete * a;
    const double Hve = kRicambi * kV / 3;  // flow in m3/h as W/K
    // Every opaque element, the ground floor included, has the imposed capacity.
    const double Cm = kCapacita * 1000 * (Aopaco[0] + Aopaco[1] + Aopaco[2] + Aopaco[3] + 2 * kAf);
    const double Phiint = kAf * (7.987 - 0.0353 * kAf);

    // Sky radiation from the whole month's temperatures (walls and windows half the sky, the roof all of it).
    const double te = kTe[m - 1];
    const double tc = 18 - 51.6 * std::exp(-kPve[m - 1] / 1000);
    auto phir = [&](double eps, double U, double A, double Fr) {
        const double hr = eps * kSigma * (std::pow(te + 273, 4) - std::pow(tc + 273, 4)) / (te - tc);
        return Fr * A * U * kRse * hr * (te - tc);
    };
    double Phir = phir(0.9, kUtetto, kAf, 1) + 2 * phir(kEpsVetro, kUfinestra, kAfinestra, 0.5);
    for (double a : Aopaco) Phir += phir(0.9, kUparete, a, 0.5);

    const TSole sole = Sole(m, d1, d2);
    const double Ivert[4] = {sole.S, sole.E, sole.N, sole.W};
    double Phisolop = kRse * kAlfa * kUtetto * kAf * sole.H;
    for (int k = 0; k < 4; ++k) Phisolop += kRse * kAlfa * kUparete * Aopaco[k] * Ivert[k];
    const double Aeq = kFw * kggln * (1 - kAtelaio / kAfinestra) * kAfinestra;
    const double Phisolw = Aeq * (sole.S + sole.W);

    const double ore = (d2 - d1 + 1) * 24.0 / 1000;  // kWh per W
    TMese r;
    r.Qtr = (Htr * (Ti - sole.Te) + Phir) * ore - Phisolop * ore;
    r.Qve = Hve * (Ti - sole.Te) * ore;
    r.Qint = Phiint * ore;
    r.Qsol = Phisolw * ore;
    const double tau = Cm / (Htr + Hve) / 3600;
    const double Aw = 2 * kAfinestra;
    if (Riscaldamento) {
        const double a = 1 + tau / 15;
        r.gamma = (r.Qint + r.Qsol) / (r.Qtr + r.Qve);
        r.eta = std::fabs(r.gamma - 1) < 1e-8 ? a / (a + 1)
                                               : (1 - std::pow(r.gamma, a)) / (1 - std::pow(r.gamma, a + 1));
        r.Q = r.Qtr + r.Qve - r.eta * (r.Qint + r.Qsol);
    } else {
        const double a = std::max(0.0, 8.1 + tau / 17 - 13 * Aw / kAf);
        r.gamma = (r.Qtr + r.Qve) / (r.Qint + r.Qsol);
        // Net losses that warm the zone cannot help: every loss is used.
        r.eta = r.gamma <= 0                    ? 1
                : std::fabs(r.gamma - 1) < 1e-8 ? a / (a + 1)
                                                : (1 - std::pow(r.gamma, a)) / (1 - std::pow(r.gamma, a + 1));
        r.Q = r.Qint + r.Qsol - r.eta * (r.Qtr + r.Qve);
    }
    return r;
}

// The days d1..d2 of month m in a period, or false when the period holds none
// or a broken run of them.
bool GiorniPeriodo(const IUNIPeriodoPtr &P, int m, int &d1, int &d2)
{
    d1 = 0;
    d2 = -1;
    for (int d = 1; d <= kGiorni[m - 1]; ++d)
        if (P->ContieneGiorno(m, d)) {
            if (d1 == 0) d1 = d;
            else if (d != d2 + 1) return false;
            d2 = d;
        }
    return d1 > 0;
}

TEST_F(EdificioMilano, AYearOfNeedsMatchesTheStandardsCalculation)
{
    EXPECT_TRUE(engine->Calcola());
    for (int i = 0; i < engine->GetErrors()->GetCount(); ++i) {
        IUNIErrorPtr e = engine->GetErrors()->GetItem(i);
        ADD_FAILURE() << "error " << e->GetCode() << " level " << int(e->GetLevel()) << " data " << e->GetData();
    }

    // The legal season of zone E: 15 October to 15 April.
    IUNIPeriodoPtr PH = zona->GetPeriodoRiscaldamento();
    const int giorniH[12] = {31, 28, 31, 15, 0, 0, 0, 0, 0, 17, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(PH->GetGiorniMese(m), giorniH[m - 1]) << "month " << m;
    EXPECT_TRUE(PH->ContieneGiorno(10, 15));
    EXPECT_FALSE(PH->ContieneGiorno(10, 14));
    EXPECT_TRUE(PH->ContieneGiorno(4, 15));
    EXPECT_FALSE(PH->ContieneGiorno(4, 16));

    double annuoH = 0, annuoHRif = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("month " + std::to_string(m));
        int d1, d2;
        if (!GiorniPeriodo(PH, m, d1, d2)) {
            EXPECT_EQ(zona->GetQHnd()->GetValue(m), 0);
            continue;
        }
        const TMese r = Bilancio(m, d1, d2, 20, true);
        EXPECT_NEAR(zona->GetQHtr()->GetValue(m), r.Qtr, 1e-6 * std::fabs(r.Qtr) + 1e-9);
        EXPECT_NEAR(zona->GetQHve()->GetValue(m), r.Qve, 1e-6 * std::fabs(r.Qve) + 1e-9);
        EXPECT_NEAR(zona->GetQHint()->GetValue(m), r.Qint, 1e-6 * r.Qint);
        EXPECT_NEAR(zona->GetQHsolw()->GetValue(m), r.Qsol, 1e-6 * r.Qsol);
        EXPECT_NEAR(zona->GetetaHgn()->GetValue(m), r.eta, 1e-6);
        EXPECT_NEAR(zona->GetQHnd()->GetValue(m), r.Q, 1e-6 * std::fabs(r.Q) + 1e-9);
        annuoH += zona->GetQHnd()->GetValue(m);
        annuoHRif += r.Q;
    }
    EXPECT_NEAR(annuoH, annuoHRif, 1e-6 * annuoHRif);
    // A small, well insulated house in Milan: some tens of kWh per m2 a year.
    EXPECT_GT(annuoH / kAf, 20);
    EXPECT_LT(annuoH / kAf, 80);
    RecordProperty("QHnd", std::to_string(annuoH));

    // Cooling in the months wholly inside the cooling season.
    IUNIPeriodoPtr PC = zona->GetPeriodoRaffrescamento();
    int mesiEstivi = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("cooling, month " + std::to_string(m));
        EXPECT_EQ(PC->GetGiorniMese(m) > 0 && PH->GetGiorniMese(m) > 0, false) << "the seasons overlap";
        if (PC->GetGiorniMese(m) != kGiorni[m - 1]) continue;
        ++mesiEstivi;
        const TMese r = Bilancio(m, 1, kGiorni[m - 1], 26, false);
        EXPECT_NEAR(zona->GetQCnd()->GetValue(m), r.Q, 1e-6 * std::fabs(r.Q) + 1e-9);
    }
    EXPECT_GE(mesiEstivi, 2) << "July and August are summer months in Milan";

    // Hot water: 143.33 l a day for 100 m2, from the cold-water temperature (the year's mean) to 40 C.
    double tmedia = 0;
    for (int m = 1; m <= 12; ++m) tmedia += kGiorni[m - 1] * kTe[m - 1] / 365;
    EXPECT_NEAR(engine->GetTmedia(), tmedia, 1e-12);
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(zona->GetQWnd()->GetValue(m), 1.162 * (16.0 / 15 * kAf + 110.0 / 3) * (40 - tmedia) *
                                                      kGiorni[m - 1] / 1000,
                    1e-9)
            << m;
}

// A calculated engine saved as "calcolo.xml", loaded into a new engine and
// saved again gives the same bytes.
TEST_F(EdificioMilano, ACalculatedEngineSavedLoadedAndSavedAgainIsTheSameFile)
{
    engine->Calcola();
    const std::filesystem::path cartella =
        std::filesystem::temp_directory_path() / ("kelvo-milano-" + std::to_string(::getpid()));
    std::filesystem::create_directories(cartella);
    const std::string primo = (cartella / "calcolo.xml").string(), secondo = (cartella / "calcolo2.xml").string();
    engine->Save(primo);
    auto ricaricato = std::make_shared<TUNIEngine>();
    ricaricato->Load(primo);
    ricaricato->Save(secondo);
    auto leggi = [](const std::string &f) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string a = leggi(primo), b = leggi(secondo);
    if (a == b) std::filesystem::remove_all(cartella);
    ASSERT_FALSE(a.empty());
    // The file holds the results, not only the inputs.
    EXPECT_NE(a.find("<QHnd>"), std::string::npos);
    EXPECT_EQ(a, b);
}

// The engine file is written as a stream: the same bytes as the DOM gives,
// for the calculated engine and for the engine loaded from it.
TEST_F(EdificioMilano, TheStreamedFileHasTheBytesOfTheDOM)
{
    engine->Calcola();
    const std::string dom = engine->GetXMLDOM();
    ASSERT_NE(dom.find("<QHnd>"), std::string::npos);
    EXPECT_EQ(engine->GetXMLStream(), dom);
    EXPECT_EQ(engine->GetXML(), dom);
    auto ricaricato = std::make_shared<TUNIEngine>();
    ricaricato->LoadXML(dom);
    EXPECT_EQ(ricaricato->GetXMLStream(), dom);
}

// A network without losses or auxiliaries: what the terminals need enters it.
class TDistribuzioneSenzaPerdite : public TUNIDistribuzione {
    KELVO_PERSISTENT(TDistribuzioneSenzaPerdite, TUNIDistribuzione)
public:
    explicit TDistribuzioneSenzaPerdite(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {})
        : TUNIDistribuzione(AOwner, AServizi)
    {
    }
    void CalcolaPerdite(const IUNIDoubleCollectionPtr &Qdout, const IUNIDoubleCollectionPtr &D,
                        const IUNIDoubleCollectionPtr &Qdaux, double, double) override
    {
        D->AssignValues(Qdout);
        Qdaux->Clear();
    }
    void CalcolaTemperature(const IUNIDoubleCollectionPtr &, double, double, double) override {}
};
KELVO_PROPERTIES_INLINE(TDistribuzioneSenzaPerdite) {}

// The zone's own systems turn the needs of the calculation into the heat that
// enters their networks, through the emission and control efficiencies.
TEST_F(EdificioMilano, TheZoneSystemsCarryTheNeedsToTheirNetworks)
{
    // The plain networks come back whatever happens here.
    struct TRipristino {
        TUNIDistribuzioneFactory Prima;
        ~TRipristino() { SetDistribuzioneFactory(Prima); }
    } ripristino{SetDistribuzioneFactory([](IXMLPersistent *AOwner, TUNIServizi Servizi) {
        return std::make_shared<TDistribuzioneSenzaPerdite>(AOwner, Servizi);
    })};
    IUNISistemaRiscaldamentoPtr riscaldamento = zona->GetSistemiRiscaldamento()->Add();
    riscaldamento->SetPedes(5000);
    riscaldamento->SetetaE(95);
    riscaldamento->SetetaC(97);
    IUNISistemaAcquaCaldaPtr acs = zona->GetSistemiAcquaCalda()->Add();
    acs->SetPedes(2000);
    acs->SetetaE(90);
    EXPECT_TRUE(engine->Calcola());

    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("month " + std::to_string(m));
        // Nothing recovered from hot water: the net need is the effective one.
        EXPECT_NEAR(zona->GetQh1()->GetValue(m), zona->GetQHeff()->GetValue(m), 1e-9);
        EXPECT_NEAR(zona->GetQdinh()->GetValue(m), zona->GetQHeff()->GetValue(m) / (0.95 * 0.97), 1e-9);
        EXPECT_NEAR(zona->GetQdinw()->GetValue(m), zona->GetQWnd()->GetValue(m) / 0.90, 1e-9);
    }
    // January: heating and hot water both run.
    EXPECT_GT(zona->GetQdinh()->GetValue(1), 1000);
    EXPECT_GT(zona->GetQdinw()->GetValue(1), 100);
}

} // namespace
