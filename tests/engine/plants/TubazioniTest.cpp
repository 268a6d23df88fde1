// Pipes and ducts: the ambient temperature by where they run, the effective
// transmittance of bare and insulated pipes, the loss of a dwelling's own
// hot-water pipe, the ducts' loss at the air temperature, and what the file
// keeps of each kind.

#include "DistribuzioneProva.h"

#include <cmath>
#include <numbers>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using Ubicazione = TUNITubazioneUbicazione;

// Base fixture for the pipe tests: it sets the outdoor climate, makes zone 1 and hands out pipes
// and ducts already attached to a network. A test then changes the properties it is about, calls
// Calcola and reads the monthly results.
class Tubazioni : public Reti {
protected:
    void SetUp() override
    {
        Reti::SetUp();
        // The outdoor temperature is the month number less one: 3 in April, 6 in July, 11 in
        // December. The expected values below rest on this.
        for (int m = 1; m <= 12; ++m) engine->Te->SetValue(m, m - 1);  // January at 0
        // The monthly values average 5.5, so a buried pipe at 12.5 can have its temperature from
        // here and not from a mean of the months.
        engine->Tmedia = 12.5;
        zona = NuovaZona(1);
    }
    // A water pipe inside zone 1, on the zone's own network of the service
    // or on the primary network of a plant that provides it.
    IUNITubazionePtr Tubo(TUNIServizio Servizio, bool DellaCentrale = false)
    {
        // Each plant gets a new ID, because one test may ask for several. Any service other than
        // hot water takes the plant's heating network.
        if (DellaCentrale) {
            auto centrale = NuovaCentrale(++ultimaCentrale, {Servizio});
            rete = std::dynamic_pointer_cast<TUNIDistribuzione>(Servizio == ueServizioAcquaCalda
                                                                    ? centrale->GetDistribuzioneAcquaCalda()
                                                                    : centrale->GetDistribuzioneRiscaldamento());
        } else {
            rete = Rete(zona, Servizio);
        }
        // A test can make several pipes while rete holds just the latest network. This list keeps
        // the earlier ones alive until the test ends.
        reti.push_back(rete);
        IUNITubazionePtr t = rete->GetTubazioniAcqua()->Add();
        t->SetIDZonaTermica(1);
        return t;
    }
    IUNITubazionePtr Condotta(TUNIServizio Servizio)
    {
        // Unlike Tubo, this always uses the zone's own network and adds to the list of air pipes.
        rete = Rete(zona, Servizio);
        reti.push_back(rete);
        IUNITubazionePtr t = rete->GetTubazioniAria()->Add();
        t->SetIDZonaTermica(1);
        return t;
    }
    // Gives the water the same temperature in all twelve months, so that differences between
    // months come from the ambient and the days.
    static void Acqua(const IUNITubazionePtr &t, double Tw)
    {
        for (int m = 1; m <= 12; ++m) t->GetTw()->SetValue(m, Tw);
    }

    std::shared_ptr<TUNIZonaTermica> zona;
    // The last network made, and all of them: a pipe knows its carrier through its network.
    std::shared_ptr<TUNIDistribuzione> rete;
    std::vector<std::shared_ptr<TUNIDistribuzione>> reti;
    int32_t ultimaCentrale = 0;
};

// ---------------------------------------------------------------------------
// Ambient temperature

TEST_F(Tubazioni, TheAmbientTemperatureComesFromWhereThePipeRuns)
{
    // The monthly temperatures of the heated zone are set to 101 to 112 on purpose. The cases
    // expect 20 or 26 there, which shows that a pipe in a heated zone does not take its ambient
    // from these values.
    for (int m = 1; m <= 12; ++m) zona->GetTi()->SetValue(m, 100 + m);
    auto fredda = NuovaZona(2);
    fredda->SetRiscaldata(false);
    // An unheated zone does lend its monthly temperature: 5 + 1 = 6 in January and 5 + 7 = 12 in
    // July.
    for (int m = 1; m <= 12; ++m) fredda->GetTi()->SetValue(m, 5 + m);

    // The plant room's figures follow the outdoor temperature as 14 + 0.3 x Te: 14 at 0 degrees in
    // January, 14 + 1.8 = 15.8 at 6 degrees in July. A buried pipe takes 12.5 wherever it is said
    // to run, so the type goes before the location.
    struct {
        const char *Caso;
        TUNIServizio Servizio;
        Ubicazione Dove;
        TUNITubazioneTipo Tipo;
        int32_t Zona;
        double Gennaio, Luglio;
    } casi[] = {
        {"heated zone", ueServizioRiscaldamento, Ubicazione::ueTubazioneUbicazioneZona,
         TUNITubazioneTipo::ueTubazioneAria, 1, 20, 20},
        {"heated zone, hot water", ueServizioAcquaCalda, Ubicazione::ueTubazioneUbicazioneZona,
         TUNITubazioneTipo::ueTubazioneIncassata, 1, 20, 20},
        {"heated zone, cooling", ueServizioRaffrescamento, Ubicazione::ueTubazioneUbicazioneZona,
         TUNITubazioneTipo::ueTubazioneAria, 1, 26, 26},
        {"unheated zone", ueServizioRiscaldamento, Ubicazione::ueTubazioneUbicazioneZona,
         TUNITubazioneTipo::ueTubazioneAria, 2, 6, 12},
        {"plant room", ueServizioRiscaldamento, Ubicazione::ueTubazioneUbicazioneCentraleTermica,
         TUNITubazioneTipo::ueTubazioneAria, 1, 14, 15.8},
        {"outside", ueServizioRiscaldamento, Ubicazione::ueTubazioneUbicazioneEsterno,
         TUNITubazioneTipo::ueTubazioneAria, 1, 0, 6},
        {"buried", ueServizioRiscaldamento, Ubicazione::ueTubazioneUbicazioneZona,
         TUNITubazioneTipo::ueTubazioneInterrata, 1, 12.5, 12.5},
        {"buried in the plant room", ueServizioRiscaldamento, Ubicazione::ueTubazioneUbicazioneCentraleTermica,
         TUNITubazioneTipo::ueTubazioneInterrata, 0, 12.5, 12.5},
    };
    for (const auto &c : casi) {
        IUNITubazionePtr t = Tubo(c.Servizio);
        t->SetUbicazione(c.Dove);
        t->SetTipo(c.Tipo);
        t->SetIDZonaTermica(c.Zona);
        // The ambient temperature is worked out on its own here, so the cases need no water
        // temperature, length or transmittance.
        t->CalcolaTa();
        EXPECT_NEAR(t->GetTa()->GetValue(1), c.Gennaio, 1e-9) << c.Caso;
        EXPECT_NEAR(t->GetTa()->GetValue(7), c.Luglio, 1e-9) << c.Caso;
    }
}

TEST_F(Tubazioni, APipeInAZoneThatIsNotThereExchangesNothing)
{
    // Neither 0 nor 99 is the ID of a zone in this engine. The ambient then takes the water's own
    // temperature, 50, so the difference and the loss are zero.
    for (int32_t id : {0, 99}) {
        IUNITubazionePtr t = Tubo(ueServizioRiscaldamento);
        t->SetIDZonaTermica(id);
        Acqua(t, 50);
        t->Calcola();
        EXPECT_EQ(t->GetTa()->GetValue(1), 50) << id;
        EXPECT_EQ(t->GetQdl()->GetValue(1), 0) << id;
        EXPECT_FALSE(t->GetZonaTermica()) << id;
    }
    // A duct follows the same rule with its supply air temperature, which is 21.8 until it is set.
    IUNITubazionePtr d = Condotta(ueServizioRiscaldamento);
    d->SetIDZonaTermica(99);
    d->Calcola();
    EXPECT_EQ(d->GetTa()->GetValue(1), 21.8);
    EXPECT_EQ(d->GetQdl()->GetValue(1), 0);
}

// ---------------------------------------------------------------------------
// Loss of a water pipe

TEST_F(Tubazioni, AnInsulatedPipeLosesItsTransmittanceTimesTheTemperatureDifference)
{
    // The pipe lies in the heated zone at 20 degrees, so April gives 0.2 x 10 x (50 - 20) x 30 x
    // 24 / 1000 = 43.2. In a month without days of service the effective transmittance is reported
    // as 0 too, not as the U that was set.
    IUNITubazionePtr t = Tubo(ueServizioRiscaldamento);
    t->SetIsolata(true);
    t->SetU(0.2);
    t->SetL(10);
    Acqua(t, 50);
    t->Calcola();
    // April has 30 days in the heating season; May none.
    EXPECT_NEAR(t->GetQdl()->GetValue(4), 43.2, 1e-9);
    EXPECT_EQ(t->GetUeff()->GetValue(4), 0.2);
    EXPECT_EQ(t->GetQdl()->GetValue(5), 0);
    EXPECT_EQ(t->GetUeff()->GetValue(5), 0);
}

TEST_F(Tubazioni, TheEffectiveTransmittanceOfABarePipeInAirGrowsWithTheTemperatureDifference)
{
    // The power law U x dT^0.3 holds for a bare pipe in the air of a zone or of the plant room.
    // Each of the other cases changes one condition, the location, the type or the insulation, and
    // then U stays at 0.2 as entered.
    struct {
        const char *Caso;
        TUNITubazioneTipo Tipo;
        Ubicazione Dove;
        bool Isolata;
        double Ueff;
    } casi[] = {
        {"bare in the zone", TUNITubazioneTipo::ueTubazioneAria, Ubicazione::ueTubazioneUbicazioneZona, false,
         0.2 * std::pow(30, 0.3)},
        {"bare in the plant room", TUNITubazioneTipo::ueTubazioneAria,
         Ubicazione::ueTubazioneUbicazioneCentraleTermica, false, 0.2 * std::pow(50 - 14.9, 0.3)},
        {"bare outside", TUNITubazioneTipo::ueTubazioneAria, Ubicazione::ueTubazioneUbicazioneEsterno, false, 0.2},
        {"embedded", TUNITubazioneTipo::ueTubazioneIncassata, Ubicazione::ueTubazioneUbicazioneZona, false, 0.2},
        {"buried", TUNITubazioneTipo::ueTubazioneInterrata, Ubicazione::ueTubazioneUbicazioneZona, false, 0.2},
        {"insulated", TUNITubazioneTipo::ueTubazioneAria, Ubicazione::ueTubazioneUbicazioneZona, true, 0.2},
    };
    for (const auto &c : casi) {
        IUNITubazionePtr t = Tubo(ueServizioRiscaldamento);
        t->SetTipo(c.Tipo);
        t->SetUbicazione(c.Dove);
        t->SetIsolata(c.Isolata);
        t->SetU(0.2);
        t->SetL(10);
        Acqua(t, 50);
        t->Calcola();
        // February: 28 days, 2 degrees outside.
        const double dT = 50 - t->GetTa()->GetValue(2);
        // April is 3 degrees outside, so the plant room is at 14 + 0.9 = 14.9, the figure used in
        // its case above.
        EXPECT_NEAR(t->GetUeff()->GetValue(4), c.Ueff, 1e-9) << c.Caso;
        // The expected loss is built from the pipe's own effective transmittance and ambient
        // temperature, so this checks that the three results agree with each other; the
        // transmittance itself is checked above against fixed values.
        EXPECT_NEAR(t->GetQdl()->GetValue(2),
                    t->GetUeff()->GetValue(2) * 10 * dT * 28 * 24 / 1000, 1e-9)
            << c.Caso;
    }
}

TEST_F(Tubazioni, ABarePipeColderThanItsAmbientExchangesNothingWhileAnInsulatedOneGains)
{
    // Water at 15 in a room at 20 gives a difference of -5. A negative number raised to 0.3 is not
    // a number in std::pow, so the bare pipe must get 0 without going through the power law.
    IUNITubazionePtr nudo = Tubo(ueServizioRiscaldamento);
    nudo->SetU(0.2);
    nudo->SetL(10);
    Acqua(nudo, 15);
    nudo->Calcola();
    EXPECT_EQ(nudo->GetUeff()->GetValue(1), 0);
    EXPECT_EQ(nudo->GetQdl()->GetValue(1), 0);
    EXPECT_FALSE(std::isnan(nudo->GetQdl()->GetValue(1)));

    // The insulated pipe has no power law and keeps the sign: 0.2 x 10 x (-5) x 31 x 24 / 1000 =
    // -7.44, a negative loss, which is heat gained from the room.
    IUNITubazionePtr isolato = Tubo(ueServizioRiscaldamento);
    isolato->SetIsolata(true);
    isolato->SetU(0.2);
    isolato->SetL(10);
    Acqua(isolato, 15);
    isolato->Calcola();
    EXPECT_NEAR(isolato->GetQdl()->GetValue(1), 0.2 * 10 * -5 * 31 * 24 / 1000, 1e-9);
}

TEST_F(Tubazioni, ACoolingPipeLosesWhenItsWaterIsColderThanTheRoom)
{
    // For cooling the difference is turned round, ambient less water. July gives 0.2 x 10 x 19 x
    // 31 x 24 / 1000 = 28.272, a positive loss, and January has no cooling days.
    IUNITubazionePtr t = Tubo(ueServizioRaffrescamento);
    t->SetIsolata(true);
    t->SetU(0.2);
    t->SetL(10);
    Acqua(t, 7);
    t->Calcola();
    EXPECT_NEAR(t->GetQdl()->GetValue(7), 0.2 * 10 * (26 - 7) * 31 * 24 / 1000, 1e-9);
    EXPECT_EQ(t->GetQdl()->GetValue(1), 0);

    // Bare: the power law takes the same difference.
    IUNITubazionePtr nudo = Tubo(ueServizioRaffrescamento);
    nudo->SetU(0.2);
    nudo->SetL(10);
    Acqua(nudo, 7);
    nudo->Calcola();
    // Taken as water less ambient the difference would be -19 and the power would have no real
    // result; the expected value needs the cooling sign before the power is taken.
    EXPECT_NEAR(nudo->GetUeff()->GetValue(7), 0.2 * std::pow(19, 0.3), 1e-9);
}

TEST_F(Tubazioni, ADwellingsOwnHotWaterPipeLosesTheHeatOfItsWaterThreeTimesADayNeverBelowZero)
{
    // U is set to 5 and yet plays no part: on the zone's own hot-water network the loss comes from
    // the pipe's volume, and the effective transmittance stays 0 in every month.
    IUNITubazionePtr t = Tubo(ueServizioAcquaCalda);
    t->SetD(0.02);
    t->SetL(10);
    t->SetU(5);
    t->SetIsolata(true);
    Acqua(t, 50);
    t->GetTw()->SetValue(2, 10);  // colder than the room
    t->Calcola();
    // The volume is D squared x L / 4 x pi, about 0.00314 m3. With the other factors that makes
    // about 0.01095 per degree and day, so July's 31 days at 50 - 20 = 30 degrees give about
    // 10.18.
    const double contenuto = 0.02 * 0.02 * 10 / 4 * std::numbers::pi * 3 * 1.162;
    // July: hot water counts every day of the month.
    EXPECT_NEAR(t->GetQdl()->GetValue(7), 31 * contenuto * 30, 1e-9);
    // The water at 10 is colder than the room at 20. The result stops at 0 where the insulated
    // heating pipe of the earlier test went negative.
    EXPECT_EQ(t->GetQdl()->GetValue(2), 0);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(t->GetUeff()->GetValue(m), 0) << m;

    // The same pipe on a plant's network loses through its wall.
    IUNITubazionePtr p = Tubo(ueServizioAcquaCalda, true);
    p->SetD(0.02);
    p->SetL(10);
    p->SetU(0.2);
    p->SetIsolata(true);
    Acqua(p, 50);
    p->Calcola();
    // Here U and the hours count again: 0.2 x 10 x 30 x 31 x 24 / 1000 = 44.64. The insulation
    // keeps the power law out of the figure.
    EXPECT_NEAR(p->GetQdl()->GetValue(7), 0.2 * 10 * 30 * 31 * 24 / 1000, 1e-9);
}

// ---------------------------------------------------------------------------
// Ducts

TEST_F(Tubazioni, ADuctLosesAtItsAirTemperature)
{
    IUNITubazionePtr d = Condotta(ueServizioRiscaldamento);
    // A new duct starts at 21.8 and already knows that it carries air, since it was added to the
    // list of air pipes.
    EXPECT_EQ(d->GetTsup(), 21.8);
    EXPECT_EQ(d->GetFluido(), TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
    d->SetU(1.5);
    d->SetL(4);
    d->SetUbicazione(Ubicazione::ueTubazioneUbicazioneEsterno);
    d->SetTsup(30);
    d->Calcola();
    // The duct is not marked as insulated, and its effective transmittance is still the plain U:
    // the power law of bare water pipes does not apply.
    EXPECT_EQ(d->GetUeff()->GetValue(1), 1.5);
    // January is 0 degrees outside, so the difference is the whole supply temperature: 1.5 x 4 x
    // 30 x 31 x 24 / 1000 = 133.92.
    EXPECT_NEAR(d->GetQdl()->GetValue(1), 1.5 * 4 * 30 * 31 * 24 / 1000, 1e-9);

    IUNITubazionePtr c = Condotta(ueServizioRaffrescamento);
    c->SetU(1.5);
    c->SetL(4);
    c->SetUbicazione(Ubicazione::ueTubazioneUbicazioneEsterno);
    c->SetTsup(14);
    c->Calcola();
    // For cooling it is again ambient less fluid. With July at 6 degrees outside and the air at 14
    // the result is negative, 1.5 x 4 x (-8) x 31 x 24 / 1000 = -35.712, and it is not cut off at
    // zero.
    EXPECT_NEAR(c->GetQdl()->GetValue(7), 1.5 * 4 * (6 - 14) * 31 * 24 / 1000, 1e-9);
}

// ---------------------------------------------------------------------------
// Zones, carriers and the file

TEST_F(Tubazioni, APipeNamesItsZonesByID)
{
    IUNITubazionePtr t = Tubo(ueServizioAcquaCalda);
    auto altra = NuovaZona(5);
    // Setting a zone by object and reading its ID are two views of one value: zone 5 gives ID 5,
    // and a null zone puts the ID back to 0.
    t->SetZonaTermica(altra);
    t->SetZonaTermicaRec(zona);
    EXPECT_EQ(t->GetIDZonaTermica(), 5);
    EXPECT_EQ(t->GetIDZonaTermicaRec(), 1);
    EXPECT_TRUE(SameObject(t->GetZonaTermica(), altra));
    EXPECT_TRUE(SameObject(t->GetZonaTermicaRec(), zona));
    t->SetZonaTermica(nullptr);
    EXPECT_EQ(t->GetIDZonaTermica(), 0);
    EXPECT_FALSE(t->GetZonaTermica());

    // The lists know their network, carrier and services.
    IUNITubazioniPtr lista = rete->GetTubazioniAcqua();
    EXPECT_TRUE(SameObject(lista->GetDistribuzione(), rete));
    EXPECT_TRUE(SameObject(lista->GetEngine(), engine));
    EXPECT_EQ(lista->GetFluido(), TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
    // The service comes from the network that the pipe was made on; nothing in this test sets it
    // on the pipe or on its list.
    EXPECT_EQ(lista->GetServizi(), TUNIServizi{ueServizioAcquaCalda});
    EXPECT_EQ(t->GetServizi(), TUNIServizi{ueServizioAcquaCalda});
}

TEST_F(Tubazioni, TheFileKeepsWhatEachKindOfPipeUses)
{
    auto doc = NewDoc();
    // Every pipe gets an element of its own under the shared root, so that the searches in one do
    // not find the children of another.
    auto salva = [&](const IUNITubazionePtr &t) {
        IXMLNodePtr n = AppendXMLChild(doc->EnsureRoot(), "Tubazione");
        AsIntf<IXMLPersistent>(t)->SaveToXML(n);
        return n;
    };
    // Each case lists the elements that must be there and those that must not. What counts is
    // presence, not value: the duct must write P and V although nothing here sets them.
    struct {
        const char *Caso;
        IUNITubazionePtr Tubo;
        std::vector<const char *> Scritti, Omessi;
    } casi[] = {
        {"heating pipe", Tubo(ueServizioRiscaldamento),
         {"Tipo", "Ubicazione", "IDZonaTermica", "Isolata", "U", "L", "D", "krh", "Tw", "Ta", "Ueff", "Qdl"},
         {"IDZonaTermicaRec", "P", "TipoFlusso", "V", "Sezione", "Tsup"}},
        {"hot-water pipe", Tubo(ueServizioAcquaCalda, true), {"IDZonaTermica", "IDZonaTermicaRec", "Tw"}, {"P", "V"}},
        {"duct", Condotta(ueServizioRiscaldamento),
         {"Ubicazione", "IDZonaTermica", "U", "L", "P", "D", "krh", "Ta", "TipoFlusso", "V", "Sezione", "Tsup",
          "Ueff", "Qdl"},
         {"Tipo", "IDZonaTermicaRec", "Isolata", "Tw"}},
    };
    for (const auto &c : casi) {
        IXMLNodePtr n = salva(c.Tubo);
        for (const char *p : c.Scritti) EXPECT_TRUE(FindXMLChild(n, p)) << c.Caso << " " << p;
        for (const char *p : c.Omessi) EXPECT_FALSE(FindXMLChild(n, p)) << c.Caso << " " << p;
    }

    // Outside a zone, or buried, a pipe names no zone.
    IUNITubazionePtr fuori = Tubo(ueServizioAcquaCalda);
    fuori->SetUbicazione(Ubicazione::ueTubazioneUbicazioneEsterno);
    IUNITubazionePtr interrato = Tubo(ueServizioAcquaCalda);
    interrato->SetTipo(TUNITubazioneTipo::ueTubazioneInterrata);
    for (const IUNITubazionePtr &t : {fuori, interrato}) {
        IXMLNodePtr n = salva(t);
        EXPECT_FALSE(FindXMLChild(n, "IDZonaTermica"));
        EXPECT_FALSE(FindXMLChild(n, "IDZonaTermicaRec"));
    }
}

// Loading must bring back each property through its own element; the numbers differ from one
// another, so two swapped elements would show.
TEST_F(Tubazioni, APipeComesBackFromItsFile)
{
    IUNITubazionePtr t = Tubo(ueServizioAcquaCalda);
    t->SetTipo(TUNITubazioneTipo::ueTubazioneIncassata);
    t->SetIDZonaTermicaRec(3);
    t->SetIsolata(true);
    t->SetU(0.25);
    t->SetL(7);
    t->SetD(0.03);
    t->Setkrh(0.6);
    t->GetTw()->SetValue(2, 48);
    auto doc = NewDoc();
    IXMLNodePtr n = AppendXMLChild(doc->EnsureRoot(), "Tubazione");
    AsIntf<IXMLPersistent>(t)->SaveToXML(n);

    // The copy comes straight from Add, without the zone ID that Tubo gives the original. It is on
    // the same hot-water network, so the same set of elements applies to both.
    IUNITubazionePtr copia = rete->GetTubazioniAcqua()->Add();
    AsIntf<IXMLPersistent>(copia)->LoadFromXML(n);
    EXPECT_EQ(copia->GetTipo(), TUNITubazioneTipo::ueTubazioneIncassata);
    EXPECT_EQ(copia->GetIDZonaTermica(), 1);
    EXPECT_EQ(copia->GetIDZonaTermicaRec(), 3);
    EXPECT_TRUE(copia->GetIsolata());
    EXPECT_EQ(copia->GetU(), 0.25);
    EXPECT_EQ(copia->GetL(), 7);
    EXPECT_EQ(copia->GetD(), 0.03);
    EXPECT_EQ(copia->Getkrh(), 0.6);
    EXPECT_EQ(copia->GetTw()->GetValue(2), 48);
}

} // namespace
