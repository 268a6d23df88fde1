// The engine's calculation: the derived climate series, the element steps,
// the soil and wind tables, and the order in which zones, heating plants,
// electric plants and certificates run their steps (through test doubles
// that record each step they are asked to run).

#include "engine/core/Clima.h"
#include "engine/core/Edifici.h"
#include "engine/core/Errors.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/root/Main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;

namespace {

TUNIMonthValues Costante(double v)
{
    TUNIMonthValues r;
    r.Fill(v);
    return r;
}

// The steps the doubles ran, as "<kind><ID>:<step>".
std::vector<std::string> &Passi()
{
    // One log serves the whole process and outlives each test, so a test that compares steps must
    // start from a cleared log. A run appends to whatever is already there.
    static std::vector<std::string> passi;
    return passi;
}
void Registra(char Tipo, int32_t ID, const char *Passo)
{
    // The kind letter, ID and step name join into one string: kind 'Z', ID 2 and step "Prepara"
    // give "Z2:Prepara". The expected lists are built in the same form, so a change of format must
    // be made in both places.
    Passi().push_back(Tipo + std::to_string(ID) + ":" + Passo);
}

// Zone doubles: what the driver asks of them, and the faults a test injects.
struct TGuastiZona {
    // Each field names a zone by ID, and 0 switches the fault off because the zones in these tests
    // are numbered from 1. A zone left with ID 0 would match all three defaults.
    int32_t ZonaConErrore = 0;      // this zone records a warning in its balance
    int32_t ZonaCheSolleva = 0;     // this zone raises in its balance
    int32_t ZonaNonCalcolata = 0;   // this zone is not calculated
};
TGuastiZona &Guasti()
{
    // Shared by all zone doubles, so a fault set in one test stays until something assigns an
    // empty TGuastiZona. The fixture does that before each ordered test.
    static TGuastiZona g;
    return g;
}

// Stands in for a real zone: each step only writes its name to the log and computes nothing, so a
// test sees the driver's order without needing valid building data.
class TZonaPassi : public TUNIResults, public virtual IUNIZonaTermica {
    KELVO_PERSISTENT(TZonaPassi, TUNIResults)
public:
    static std::string ItemName() { return "ZonaTermica"; }
    explicit TZonaPassi(IXMLPersistent *ACollection = nullptr) : TUNIResults(ACollection)
    {
        FLocali = std::make_shared<TUNILocali>(this);
    }
    // Evaluated against the injected ID at each call, so a test may choose the uncalculated zone
    // after the zones have been created.
    bool GetCalcolata() const override { return GetID() != Guasti().ZonaNonCalcolata; }
    bool GetRiscaldata() const override { return true; }
    double Getfrh() const override { return 0; }
    IUNILocaliPtr GetLocali() const override { return FLocali; }

    void Prepara() override { Registra('Z', GetID(), "Prepara"); }
    void CalcolaCoefficienti() override { Registra('Z', GetID(), "CalcolaCoefficienti"); }
    void CalcolaApportiSolari() override { Registra('Z', GetID(), "CalcolaApportiSolari"); }
    void CalcolaBilancio() override
    {
        // Logged before any fault is applied, so the balance that raises still appears as the last
        // recorded step. The test that cuts the expected list after "Z2:CalcolaBilancio" depends
        // on this.
        Registra('Z', GetID(), "CalcolaBilancio");
        if (GetID() == Guasti().ZonaConErrore)
            AddUNIError(GetEngine(SharedSelf<IInterface>()), TUNIErrorLevel::ueErrorLevelWarning, -11, GetID(), 1,
                        0);
        // Comes after the warning branch, so a zone named in both fields first records its warning
        // and then raises.
        if (GetID() == Guasti().ZonaCheSolleva) throw EUNIException("bilancio impossibile");
    }
    void CalcolaSistemaAcquaCalda() override { Registra('Z', GetID(), "CalcolaSistemaAcquaCalda"); }
    void CalcolaSistemaRiscaldamento() override { Registra('Z', GetID(), "CalcolaSistemaRiscaldamento"); }
    void CalcolaSistemaRaffrescamento() override { Registra('Z', GetID(), "CalcolaSistemaRaffrescamento"); }
    void CalcolaEnergiaElettrica() override { Registra('Z', GetID(), "CalcolaEnergiaElettrica"); }
    void CalcolaEnergiaElettricaProdotta() override { Registra('Z', GetID(), "CalcolaEnergiaElettricaProdotta"); }
    void CalcolaEnergiaPrimaria() override { Registra('Z', GetID(), "CalcolaEnergiaPrimaria"); }
    void CalcolaDiagnosi() override { Registra('Z', GetID(), "CalcolaDiagnosi"); }

private:
    std::shared_ptr<TUNILocali> FLocali;
};
KELVO_PROPERTIES_INLINE(TZonaPassi) { P.Add("Locali", &TZonaPassi::FLocali); }

// Overrides the five plant steps that the expected order lists and leaves everything else to the
// real plant class, so ID handling and collection copying are the real ones.
class TCentralePassi : public TUNICentraleTermica {
    KELVO_PERSISTENT(TCentralePassi, TUNICentraleTermica)
public:
    explicit TCentralePassi(IXMLPersistent *ACollection = nullptr) : TUNICentraleTermica(ACollection) {}
    void PreparaVentilazione() override { Registra('C', GetID(), "PreparaVentilazione"); }
    void PreparaCalcolo() override { Registra('C', GetID(), "PreparaCalcolo"); }
    void CalcolaAcquaCalda() override { Registra('C', GetID(), "CalcolaAcquaCalda"); }
    void CalcolaDistribuzione() override { Registra('C', GetID(), "CalcolaDistribuzione"); }
    void CalcolaGeneratori() override { Registra('C', GetID(), "CalcolaGeneratori"); }
};
KELVO_PROPERTIES_INLINE(TCentralePassi) {}

class TCentraleElettricaPassi : public TUNICentraleElettrica {
    KELVO_PERSISTENT(TCentraleElettricaPassi, TUNICentraleElettrica)
public:
    explicit TCentraleElettricaPassi(IXMLPersistent *ACollection = nullptr) : TUNICentraleElettrica(ACollection) {}
    void Calcola() override { Registra('E', GetID(), "Calcola"); }
};
KELVO_PROPERTIES_INLINE(TCentraleElettricaPassi) {}

// The three steps have different triggers: Calcola belongs to every complete run, CalcolaDiagnosi
// is added when the audit is on, and CalcolaVerifiche is reached through CalcolaCertificazioni.
class TCertificazionePassi : public TUNICertificazione {
    KELVO_PERSISTENT(TCertificazionePassi, TUNICertificazione)
public:
    explicit TCertificazionePassi(IXMLPersistent *ACollection = nullptr) : TUNICertificazione(ACollection) {}
    void Calcola() override { Registra('K', GetID(), "Calcola"); }
    void CalcolaDiagnosi() override { Registra('K', GetID(), "CalcolaDiagnosi"); }
    void CalcolaVerifiche() override { Registra('K', GetID(), "CalcolaVerifiche"); }
};
KELVO_PROPERTIES_INLINE(TCertificazionePassi) {}

// An engine whose certificates are the recording doubles.
class TMotorePassi : public TUNIEngine {
    KELVO_PERSISTENT(TMotorePassi, TUNIEngine)
public:
    // The certificate class goes to the base constructor, so a plain Add on the certificates
    // yields recording doubles. Plants have no such parameter here and are swapped in with
    // Sostituisci.
    explicit TMotorePassi(IXMLPersistent *AOwner = nullptr)
        : TUNIEngine(AOwner, ClassOf<TCertificazionePassi>())
    {
    }
};
KELVO_PROPERTIES_INLINE(TMotorePassi) {}

// Puts items of class Item with the given identifiers into an engine
// collection of a fixed item class: the collection copies each item in the
// class of its source.
template <class Item>
void Sostituisci(const IInterfacePtr &Collezione, const std::vector<int32_t> &ID)
{
    // A temporary collection without owner, whose item class is the double, serves only as the
    // source of the copy.
    auto sorgente = std::make_shared<TUNICollection>(nullptr, &ClassOf<Item>());
    for (int32_t id : ID) sorgente->AddByName(ClassOf<Item>().ItemName())->SetID(id);
    // Assign replaces the content of the target. A caller that wants to keep existing items must
    // list their IDs again, and the order of the IDs becomes the order in which the driver visits
    // them.
    AsIntf<IXMLPersistent>(Collezione)->Assign(sorgente);
}

class CalcolaOrdine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before any zone is added, because Add creates zones of the class registered at
        // that moment. The registration is global, which is why TearDown has to undo it.
        RegisterZonaTermicaClass(ClassOf<TZonaPassi>());
        Passi().clear();
        Guasti() = {};
        engine = std::make_shared<TMotorePassi>();
        // Two buildings: the first with two units (zones 1 and 2, then 3), the second with zone 4.
        IUNIEdificioPtr e1 = engine->GetEdifici()->Add();
        IUNISubalternoPtr s1 = e1->GetSubalterni()->Add();
        s1->GetZoneTermiche()->Add()->SetID(1);
        s1->GetZoneTermiche()->Add()->SetID(2);
        e1->GetSubalterni()->Add()->GetZoneTermiche()->Add()->SetID(3);
        engine->GetEdifici()->Add()->GetSubalterni()->Add()->GetZoneTermiche()->Add()->SetID(4);
        Sostituisci<TCentralePassi>(engine->GetCentraliTermiche(), {10, 11});
        Sostituisci<TCentraleElettricaPassi>(engine->GetCentraliElettriche(), {20, 21});
        engine->GetCertificazioni()->Add()->SetID(30);
        engine->GetCertificazioni()->Add()->SetID(31);
    }
    // Engines made after this test get the program's own zones again.
    void TearDown() override { RegisterZonaTermica(); }

    // The steps the driver should run, in order.
    std::vector<std::string> Attesi(bool Diagnosi) const
    {
        // Builds the full expected log: ten steps for each of four zones, five for each of two
        // plants, one for each electric plant and certificate, 54 entries without an audit. The
        // audit part reads the injected faults, so set ZonaNonCalcolata before calling this.
        const std::vector<int32_t> zone = {1, 2, 3, 4}, centrali = {10, 11};
        std::vector<std::string> r;
        auto perZone = [&](const char *passo) {
            // A pass finishes one step for all zones before the next step begins: Z1 to Z4 run
            // Prepara, and only then does Z1 run CalcolaCoefficienti.
            for (int32_t z : zone) r.push_back("Z" + std::to_string(z) + ":" + passo);
        };
        auto perCentrali = [&](const char *passo) {
            for (int32_t c : centrali) r.push_back("C" + std::to_string(c) + ":" + passo);
        };
        perZone("Prepara");
        perZone("CalcolaCoefficienti");
        perZone("CalcolaApportiSolari");
        perCentrali("PreparaVentilazione");
        perZone("CalcolaBilancio");
        perCentrali("PreparaCalcolo");
        perZone("CalcolaSistemaAcquaCalda");
        perCentrali("CalcolaAcquaCalda");
        // Heating and cooling share one pass, so they alternate within a zone: Z1 heating, Z1
        // cooling, Z2 heating, and so on. Two calls of perZone would expect a different order.
        for (int32_t z : zone) {
            r.push_back("Z" + std::to_string(z) + ":CalcolaSistemaRiscaldamento");
            r.push_back("Z" + std::to_string(z) + ":CalcolaSistemaRaffrescamento");
        }
        perCentrali("CalcolaDistribuzione");
        perCentrali("CalcolaGeneratori");
        perZone("CalcolaEnergiaElettrica");
        // The electric plants run between the zones' electricity step and the step for electricity
        // produced.
        r.insert(r.end(), {"E20:Calcola", "E21:Calcola"});
        perZone("CalcolaEnergiaElettricaProdotta");
        perZone("CalcolaEnergiaPrimaria");
        for (const char *k : {"K30", "K31"}) {
            r.push_back(std::string(k) + ":Calcola");
            // Each certificate is audited right after its own calculation, before the next
            // certificate starts: K30:Calcola, K30:CalcolaDiagnosi, K31:Calcola,
            // K31:CalcolaDiagnosi.
            if (Diagnosi) r.push_back(std::string(k) + ":CalcolaDiagnosi");
        }
        // The zone audit closes the run and is the one pass where an uncalculated zone is left out
        // of the expected steps.
        if (Diagnosi)
            for (int32_t z : zone)
                if (z != Guasti().ZonaNonCalcolata) r.push_back("Z" + std::to_string(z) + ":CalcolaDiagnosi");
        return r;
    }

    std::shared_ptr<TMotorePassi> engine;
};

TEST_F(CalcolaOrdine, StepsRunInTheirFixedOrderOverEveryZonePlantAndCertificate)
{
    // A zone that is not calculated is still asked for every step: the steps decide.
    Guasti().ZonaNonCalcolata = 2;
    EXPECT_TRUE(engine->Calcola());
    EXPECT_EQ(Passi(), Attesi(false));
}

// With zone 3 not calculated, the log ends with the audits of zones 1, 2 and 4, after both
// certificates. Zone 3 still appears in all the earlier passes.
TEST_F(CalcolaOrdine, AnAuditAddsTheCertificatesAuditAndThatOfTheCalculatedZones)
{
    Guasti().ZonaNonCalcolata = 3;
    engine->SetDiagnosi(true);
    EXPECT_TRUE(engine->Calcola());
    EXPECT_EQ(Passi(), Attesi(true));
}

// A mere warning is enough to make Calcola return false, yet it does not stop the run.
TEST_F(CalcolaOrdine, ARecordedErrorMakesTheRunFalseAndANewRunStartsFromAnEmptyList)
{
    Guasti().ZonaConErrore = 3;
    EXPECT_FALSE(engine->Calcola());
    // Every step ran all the same.
    EXPECT_EQ(Passi(), Attesi(false));
    ASSERT_EQ(engine->GetErrors()->GetCount(), 1);
    EXPECT_EQ(engine->GetErrors()->GetItem(0)->GetLevel(), TUNIErrorLevel::ueErrorLevelWarning);

    // Same engine, fault removed: the earlier warning must be gone. The step log is not cleared
    // here and now holds two runs, so the steps are compared before this point.
    Guasti().ZonaConErrore = 0;
    EXPECT_TRUE(engine->Calcola());
    EXPECT_EQ(engine->GetErrors()->GetCount(), 0);
}

TEST_F(CalcolaOrdine, AStepThatRaisesEndsTheRunAtOnceKeepingWhatWasDone)
{
    engine->GetTe()->SetValues(Costante(7));
    Guasti().ZonaCheSolleva = 2;
    EXPECT_THROW(engine->Calcola(), EUNIException);
    std::vector<std::string> attesi = Attesi(false);
    // Keeps everything up to and including the step that raised: twelve zone steps, two
    // ventilation steps, then Z1 and Z2 balances, 16 entries. Were the entry absent, the resize
    // would append an empty string and the comparison would fail.
    attesi.resize(size_t(std::find(attesi.begin(), attesi.end(), "Z2:CalcolaBilancio") - attesi.begin() + 1));
    EXPECT_EQ(Passi(), attesi);
    // The mean temperature is derived before the zone steps and survives the exception. With 7 in
    // every month the weighted mean is 7 as well.
    EXPECT_DOUBLE_EQ(engine->GetTmedia(), 7);
}

TEST_F(CalcolaOrdine, CertificateChecksRunOnlyWhenAskedFor)
{
    engine->Calcola();
    for (const std::string &p : Passi()) EXPECT_EQ(p.find("Verifica"), std::string::npos) << p;
    // Drops the steps of the full run, so the next comparison sees only what CalcolaCertificazioni
    // triggers.
    Passi().clear();
    engine->CalcolaCertificazioni();
    EXPECT_EQ(Passi(), (std::vector<std::string>{"K30:CalcolaVerifiche", "K31:CalcolaVerifiche"}));
}

// A plant added by a zone's balance (as the default plants are) takes part in
// every plant pass after it.
class TZonaCheAggiungeCentrale : public TZonaPassi {
    KELVO_PERSISTENT(TZonaCheAggiungeCentrale, TZonaPassi)
public:
    explicit TZonaCheAggiungeCentrale(IXMLPersistent *ACollection = nullptr) : TZonaPassi(ACollection) {}
    void CalcolaBilancio() override
    {
        // The base call keeps the balance in the log and the injected faults working.
        TZonaPassi::CalcolaBilancio();
        IUNIEnginePtr motore = GetEngine(SharedSelf<IInterface>());
        IUNICentraliTermichePtr centrali = motore->GetCentraliTermiche();
        // The balance runs once per zone, so the ID -1 marks that the plant is already there and
        // prevents a second replacement.
        if (centrali->FindByID(-1)) return;
        std::vector<int32_t> id;
        // Sostituisci overwrites the whole list, so the present IDs are collected first: {10}
        // becomes {10, -1}. Only the IDs carry over; the plants themselves are new doubles.
        for (int i = 0; i < centrali->GetCount(); ++i) id.push_back(centrali->GetItem(i)->GetID());
        id.push_back(-1);
        Sostituisci<TCentralePassi>(centrali, id);
    }
};
KELVO_PROPERTIES_INLINE(TZonaCheAggiungeCentrale) {}

TEST(CalcolaCentraliAggiunte, APlantAddedByTheBalanceTakesPartInTheLaterPlantPasses)
{
    // This test uses no fixture, so it registers its zone class, clears the log and resets the
    // faults itself, before any zone is created.
    RegisterZonaTermicaClass(ClassOf<TZonaCheAggiungeCentrale>());
    Passi().clear();
    Guasti() = {};
    auto engine = std::make_shared<TUNIEngine>();
    engine->GetEdifici()->Add()->GetSubalterni()->Add()->GetZoneTermiche()->Add()->SetID(1);
    Sostituisci<TCentralePassi>(engine->GetCentraliTermiche(), {10});
    // The result is held so that the global zone class is restored before the checks are made.
    const bool ok = engine->Calcola();
    RegisterZonaTermica();
    EXPECT_TRUE(ok);
    std::vector<std::string> centrali;
    for (const std::string &p : Passi())
        if (p[0] == 'C') centrali.push_back(p);
    // The new plant misses only PreparaVentilazione, which precedes the balance. The other four
    // passes show both plants, 10 first, so the driver must look at the plant list afresh rather
    // than keep the one it had at the start.
    EXPECT_EQ(centrali, (std::vector<std::string>{"C10:PreparaVentilazione", "C10:PreparaCalcolo",
                                                  "C-1:PreparaCalcolo", "C10:CalcolaAcquaCalda",
                                                  "C-1:CalcolaAcquaCalda", "C10:CalcolaDistribuzione",
                                                  "C-1:CalcolaDistribuzione", "C10:CalcolaGeneratori",
                                                  "C-1:CalcolaGeneratori"}));
}

// ---------------------------------------------------------------------------
// Climate, elements and site tables, on a real engine without zones

class CalcolaSito : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermicaClass(ClassOf<TZonaPassi>());
        engine = std::make_shared<TUNIEngine>();
    }
    void TearDown() override { RegisterZonaTermica(); }
    std::shared_ptr<TUNIEngine> engine;
};

TEST_F(CalcolaSito, AnEngineWithoutBuildingsComputesItsClimateAndSucceeds)
{
    for (int m = 1; m <= 12; ++m) engine->GetTe()->SetValue(m, m);  // Te = month number
    EXPECT_TRUE(engine->Calcola());
    // Weighted by the days of each month of a 365-day year.
    const double atteso = (31 * 1 + 28 * 2 + 31 * 3 + 30 * 4 + 31 * 5 + 30 * 6 + 31 * 7 + 31 * 8 + 30 * 9 +
                           31 * 10 + 30 * 11 + 31 * 12) /
                          365.0;
    EXPECT_NEAR(engine->GetTmedia(), atteso, 1e-12);
    // The weighted sum is 2382, and 2382 / 365 = 6.526. An unweighted mean would be 6.5, which
    // this tolerance rejects.
    EXPECT_NEAR(engine->GetTmedia(), 6.526, 1e-3);
    // The cold water series is flat: every month takes the annual mean, not the month's own
    // temperature.
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(engine->GetTcw()->GetValue(m), engine->GetTmedia()) << m;

    engine->GetTe()->SetValues(Costante(10));
    EXPECT_TRUE(engine->Calcola());
    EXPECT_NEAR(engine->GetTmedia(), 10, 1e-12);
    for (int m = 1; m <= 12; ++m) EXPECT_NEAR(engine->GetTcw()->GetValue(m), 10, 1e-12) << m;
}

TEST_F(CalcolaSito, SkyTemperatureFollowsTheVapourPressureOfEachMonth)
{
    // The expected values follow 18 - 51.6 * exp(-Pve / 1000): about -0.98 for 1000, -33.6 for 0
    // and 11.02 for 2000. Indexing by m % 3 gives neighbouring months different pressures, so a
    // value taken from the wrong month shows up.
    const struct {
        double Pve, Tcielo;
    } casi[] = {{1000, 18 - 51.6 / std::exp(1.0)}, {0, 18 - 51.6}, {2000, 18 - 51.6 / std::exp(2.0)}};
    for (int m = 1; m <= 12; ++m) engine->GetPve()->SetValue(m, casi[m % 3].Pve);
    engine->Calcola();
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(engine->GetTcielo()->GetValue(m), casi[m % 3].Tcielo, 1e-12) << m;
    EXPECT_NEAR(engine->GetTcielo()->GetValue(3), -0.98, 5e-3);  // Pve 1000 Pa
}

TEST_F(CalcolaSito, IrradiancesComeFromTheDailyIrradiationOfEachPlane)
{
    engine->SetPhi(45.46);
    TUNIMonthValues hb, hd;
    for (int m = 1; m <= 12; ++m) {
        hb[m] = 2 + m % 7;
        hd[m] = 1 + m % 4;
    }
    // January is overwritten with round figures for a check by hand: (5 + 3) / 0.0864 = 92.59.
    hb[1] = 5;
    hd[1] = 3;
    engine->SetIrradiazioni(hb, hd);
    engine->Calcola();
    EXPECT_NEAR(engine->GetIsolH()->GetValue(1), 92.59, 5e-3);
    for (int m = 1; m <= 12; ++m) EXPECT_NEAR(engine->GetIsolH()->GetValue(m), (hb[m] + hd[m]) / 0.0864, 1e-9);

    // Vertical planes facing south, south-east/west, east/west, north-east/west, north; ground reflectance 0.2.
    const TUNIMonthValues albedo = Costante(0.2);
    // Azimuth runs from 0 at south to 180 at north, and one series serves both mirrored
    // directions, such as 45 for south-east and south-west.
    const struct {
        IUNIDoubleCollectionPtr Serie;
        double Azimut;
    } piani[] = {{engine->GetIsolS(), 0},     {engine->GetIsolSEO(), 45}, {engine->GetIsolEO(), 90},
                 {engine->GetIsolNEO(), 135}, {engine->GetIsolN(), 180}};
    for (const auto &p : piani) {
        // The reference comes from the library's own function, so this checks that each series
        // gets the right azimuth, latitude, reflectance and conversion, not the formula itself.
        // The ordering checks after the loop do not rely on that function.
        TUNIMonthValues attesa = IrradiazioneInclinata(45.46, hb, hd, 90, p.Azimut, albedo);
        for (int m = 1; m <= 12; ++m)
            EXPECT_NEAR(p.Serie->GetValue(m), attesa[m] / 0.0864, 1e-9) << "azimuth " << p.Azimut << " month " << m;
    }
    // In January the south face gets the most and the north face the least.
    EXPECT_GT(engine->GetIsolS()->GetValue(1), engine->GetIsolEO()->GetValue(1));
    EXPECT_GT(engine->GetIsolEO()->GetValue(1), engine->GetIsolN()->GetValue(1));
}

TEST_F(CalcolaSito, SoilAndWindTablesOverwriteTheStoredValuesUnlessCustom)
{
    const struct {
        TUNITipoTerreno Tipo;
        double Lambda;
    } terreni[] = {{TUNITipoTerreno::ueTerrenoArgilla, 1.5},
                   {TUNITipoTerreno::ueTerrenoSabbia, 2.0},
                   {TUNITipoTerreno::ueTerrenoRoccia, 3.5},
                   {TUNITipoTerreno::ueTerrenoCustom, 1.0}};
    for (const auto &t : terreni) {
        // The order matters: setting the conductivity turns the kind to custom, so the kind has to
        // be set afterwards. For clay the stored 1.0 must then become 1.5, while the custom row
        // must keep 1.0.
        engine->SetLambdaTerreno(1.0);  // makes the kind custom
        engine->SetTipoTerreno(t.Tipo);
        engine->Calcola();
        EXPECT_EQ(engine->GetLambdaTerreno(), t.Lambda) << int(t.Tipo);
        EXPECT_EQ(engine->GetTipoTerreno(), t.Tipo);
    }
    const struct {
        TUNIEsposizioneVento Esposizione;
        double fw;
    } venti[] = {{TUNIEsposizioneVento::uevRiparato, 0.02},
                 {TUNIEsposizioneVento::uevMediamenteEsposto, 0.05},
                 {TUNIEsposizioneVento::uevEsposto, 0.1},
                 {TUNIEsposizioneVento::uevCustom, 0.5}};
    for (const auto &v : venti) {
        // 0.5 matches none of the tabulated factors, so a value the table failed to overwrite
        // would be noticed. The custom row expects it to remain.
        engine->SetFw(0.5);
        engine->SetEsposizioneVento(v.Esposizione);
        engine->Calcola();
        EXPECT_EQ(engine->GetFw(), v.fw) << int(v.Esposizione);
        EXPECT_EQ(engine->GetEsposizioneVento(), v.Esposizione);
    }
}

TEST_F(CalcolaSito, ElementsAreComputedAndTakeTheImposedHeatCapacity)
{
    // A brick wall and a door, each from one layer.
    auto strato = [](const IUNIStrutturaPtr &s) {
        IUNIStratoPtr l = s->GetStrati()->Add();
        l->SetSpessore(0.25);
        l->SetConduttivita(0.5);
        l->SetDensita(800);
        l->SetCaloreSpecifico(840);
    };
    IUNIStrutturaPtr parete = engine->GetStrutture()->Add();
    parete->SetTipo(TUNITipoStruttura::uetsPareteEsterna);
    strato(parete);
    // A second wall with identical layers shows that the calculation reaches more than the first
    // element, and gives a partner for the equality check at the end.
    IUNIStrutturaPtr seconda = engine->GetStrutture()->Add();
    seconda->SetTipo(TUNITipoStruttura::uetsPareteEsterna);
    strato(seconda);
    IUNIPortaPtr porta = engine->GetPorte()->Add();
    porta->SetTipo(TUNITipoStruttura::uetsPareteEsterna);
    strato(porta);

    // The layer contributes 0.25 / 0.5 = 0.5, so the sum is 0.67 and U about 1.49. The door has
    // the same type and layer, hence the same expected value.
    const double U = 1 / (0.13 + 0.25 / 0.5 + 0.04);
    engine->SetCapacitaTermica(165);
    EXPECT_TRUE(engine->Calcola());
    for (const IUNIStrutturaPtr &s : {parete, seconda}) {
        EXPECT_NEAR(s->GetU(), U, 1e-12);
        // The imposed capacity is stored a thousandfold: 165 on the engine becomes 165000 on each
        // wall, whatever its layers.
        EXPECT_DOUBLE_EQ(s->GetC(), 165000);
    }
    EXPECT_NEAR(porta->GetU(), U, 1e-12);

    // From the layers when the capacity is computed analytically.
    engine->SetCalcoloAnaliticoCapacitaTermica(true);
    // Recomputes the elements without a full run. No exact capacity is fixed here: it must be
    // positive, differ from the imposed 165000 and agree between the two identical walls.
    engine->PreparaStrutture();
    EXPECT_GT(parete->GetC(), 0);
    EXPECT_NE(parete->GetC(), 165000);
    EXPECT_DOUBLE_EQ(parete->GetC(), seconda->GetC());
}

} // namespace
