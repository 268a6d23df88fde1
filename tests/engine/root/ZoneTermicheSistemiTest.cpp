// The zone's heating, hot-water and cooling systems: sharing the need by
// design power, emission and control losses, the terminals' auxiliaries,
// what the distribution networks are given and what they add to the zone.

#include "ZoneTermicheProva.h"

#include "engine/core/Errors.h"
#include "engine/envelope/ZoneTermicheSistemi.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using T = TUNIEmissioneTerminali;
using A = TUNIEmissioneAltezzaLocale;
using F = TUNIEmissioneFunzionamento;

// A network whose own calculation is a simple rule the tests can follow:
// it takes in 10 % more than it delivers and uses 1 kWh of auxiliaries in
// each month it delivers something; its water runs at 40 + the month's
// Qdout / 100 degrees in the months with heat to deliver.
class TReteProva : public TUNIDistribuzione {
    KELVO_PERSISTENT(TReteProva, TUNIDistribuzione)
public:
    explicit TReteProva(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {}) : TUNIDistribuzione(AOwner, AServizi)
    {
    }
    // Writes all twelve months, zeros included, so nothing from an earlier call survives. A Qdout
    // of 600 gives D = 660 and 1 kWh of auxiliaries; a negative need also counts as delivery, so
    // -10 gives -11 and 1 kWh.
    void CalcolaPerdite(const IUNIDoubleCollectionPtr &Qdout, const IUNIDoubleCollectionPtr &D,
                        const IUNIDoubleCollectionPtr &Qdaux, double Pedes, double Ti) override
    {
        ++perdite;
        pedes = Pedes;
        tiPerdite = Ti;
        for (int m = 1; m <= 12; ++m) {
            D->SetValue(m, Qdout->GetValue(m) * 1.1);
            Qdaux->SetValue(m, Qdout->GetValue(m) != 0 ? 1 : 0);
        }
    }
    // Writes Tf just for months with a positive Qdout and leaves the others as they were, so a
    // zero found there after a calculation was put there by the system, not by this network. A
    // Qdout of 600 gives 46 degrees.
    void CalcolaTemperature(const IUNIDoubleCollectionPtr &Qdout, double Pedes, double n, double Ti) override
    {
        ++temperature;
        esponente = n;
        pedes = Pedes;
        tiTemperature = Ti;
        for (int m = 1; m <= 12; ++m)
            if (Qdout->GetValue(m) > 0) GetTf()->SetValue(m, 40 + Qdout->GetValue(m) / 100);
    }

    // Call counters, which let a test tell a network that was skipped from one that was run with
    // zeros.
    int perdite = 0, temperature = 0;
    // The arguments of the latest call. pedes starts at -1 so that a design power of 0 can be told
    // from no call; both methods write it, whereas the set point is kept apart for each.
    double pedes = -1, esponente = 0, tiPerdite = 0, tiTemperature = 0;
};

KELVO_PROPERTIES_INLINE(TReteProva) {}

// Null when the network was not made by the fixture's factory. Most callers dereference the result
// directly, so it is meant for systems added while that factory is in place.
std::shared_ptr<TReteProva> Rete(const IUNISistemaPtr &s)
{
    return std::dynamic_pointer_cast<TReteProva>(s->GetDistribuzione());
}

// Runs the systems of a zone against TReteProva networks, so the expected figures depend on the
// systems' own sharing and losses and on one known network rule. The needs are written straight
// into the zone's monthly series, without calculating the zone first.
class Sistemi : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        // The factory has to be in place before a system is added, because the system's network
        // comes from it. The one it replaces is kept for TearDown.
        precedente = SetDistribuzioneFactory(
            [](IXMLPersistent *owner, TUNIServizi s) { return std::make_shared<TReteProva>(owner, s); });
        zona = NuovaZona();
    }
    // The factory outlives the fixture, so it is put back here; otherwise later tests in the same
    // process would get TReteProva networks.
    void TearDown() override { SetDistribuzioneFactory(precedente); }

    // A calculated zone heated January to April and October to December,
    // cooled June to August, 100 m3 gross.
    std::shared_ptr<TUNIZonaTermica> NuovaZona()
    {
        auto z = Zona(true, true);
        z->SetID(++ultimaZona);
        z->SetVolumeLordo(100);
        // The effective periods are filled in directly, so no season has to be worked out first.
        // The heating months add up to 212 days; May and September belong to neither season.
        for (int m : {1, 2, 3, 4, 10, 11, 12}) z->GetPeriodoRiscaldamentoeff()->SetGiorniMese(m, GiorniMese[m]);
        for (int m : {6, 7, 8}) z->GetPeriodoRaffrescamentoeff()->SetGiorniMese(m, GiorniMese[m]);
        return z;
    }

    // A heating system with custom efficiencies (no losses unless given).
    IUNISistemaRiscaldamentoPtr Riscaldamento(const std::shared_ptr<TUNIZonaTermica> &z, double Pedes,
                                              double etaE = 100, double etaC = 100)
    {
        // SetetaE turns the terminals to custom, so a test that wants a table efficiency must
        // choose the terminals after this call. SetetaC fills all twelve months with the one
        // value.
        IUNISistemaRiscaldamentoPtr s = z->GetSistemiRiscaldamento()->Add();
        s->SetPedes(Pedes);
        s->SetetaE(etaE);
        s->SetetaC(etaC);
        return s;
    }

    // Counts over the whole engine, whatever the zone, so a test that loops over several zones
    // gets their total.
    int ContaErrori(int32_t codice) const
    {
        int n = 0;
        for (int i = 0; i < engine->GetErrors()->GetCount(); ++i)
            if (engine->GetErrors()->GetItem(i)->GetCode() == codice) ++n;
        return n;
    }

    // Code and zone ID must match in the same record, which lets a loop over several zones check
    // one of them while the records of the others stay in the list.
    bool HaErrore(int32_t codice, int32_t dato) const
    {
        for (int i = 0; i < engine->GetErrors()->GetCount(); ++i) {
            IUNIErrorPtr e = engine->GetErrors()->GetItem(i);
            if (e->GetCode() == codice && e->GetData() == dato) return true;
        }
        return false;
    }

    TUNIDistribuzioneFactory precedente;
    std::shared_ptr<TUNIZonaTermica> zona;
    int32_t ultimaZona = 0;
};

// ---------------------------------------------------------------------------
// Sharing

TEST_F(Sistemi, HeatingNeedSharedByDesignPower)
{
    // Shares follow Pedes over the sum of the powers: 6000 / 10000 of 1000 kWh is 600, and the
    // other system gets 400.
    auto a = Riscaldamento(zona, 6000), b = Riscaldamento(zona, 4000);
    zona->GetQh1()->SetValue(1, 1000);
    zona->GetSistemiRiscaldamento()->Calcola();
    EXPECT_DOUBLE_EQ(a->GetQh()->GetValue(1), 600);
    EXPECT_DOUBLE_EQ(b->GetQh()->GetValue(1), 400);
    EXPECT_DOUBLE_EQ(a->GetQdout()->GetValue(1), 600);
    // Each network hands what enters it to the zone.
    EXPECT_DOUBLE_EQ(zona->GetQdinh()->GetValue(1), 1100);
    EXPECT_EQ(a->GetQdaux()->GetValue(1), 1);
    EXPECT_EQ(Rete(a)->pedes, 6000);
    EXPECT_EQ(Rete(a)->tiPerdite, 20) << "the heating set point";
    EXPECT_EQ(Rete(a)->tiTemperature, 20);
    EXPECT_EQ(Rete(a)->temperature, 1);
}

TEST_F(Sistemi, HotWaterSystemsEachServeTheirShare)
{
    IUNISistemaAcquaCaldaPtr a = zona->GetSistemiAcquaCalda()->Add(), b = zona->GetSistemiAcquaCalda()->Add();
    // Just the ratio of the powers matters: 3 of 4 parts of 100 kWh is 75, and 1 part is 25.
    a->SetPedes(3);
    b->SetPedes(1);
    zona->GetQWnd()->SetValue(1, 100);
    zona->GetSistemiAcquaCalda()->Calcola();
    EXPECT_DOUBLE_EQ(a->GetQdout()->GetValue(1), 75);
    EXPECT_DOUBLE_EQ(b->GetQdout()->GetValue(1), 25);
    // 75 × 1.1 + 25 × 1.1 = 110; if both systems served the full need it would be 220.
    EXPECT_DOUBLE_EQ(zona->GetQdinw()->GetValue(1), 110) << "two systems do not double the need";
}

TEST_F(Sistemi, WithoutDesignPowerTheFirstSystemServesAllAndTheOthersNothing)
{
    IUNISistemaAcquaCaldaPtr a = zona->GetSistemiAcquaCalda()->Add(), b = zona->GetSistemiAcquaCalda()->Add();
    // What the second system held from an earlier calculation.
    for (const auto &s : {b->GetQh(), b->GetQdout(), b->GetQdaux()}) s->SetValue(2, 5);
    // Neither system is given a design power, so there is no sum to divide by and the first in the
    // list takes the full 80 kWh.
    zona->GetQWnd()->SetValue(2, 80);
    zona->GetSistemiAcquaCalda()->Calcola();
    EXPECT_EQ(a->GetQh()->GetValue(2), 80);
    EXPECT_EQ(a->GetQdout()->GetValue(2), 80);
    for (const auto &s : {b->GetQh(), b->GetQdout(), b->GetQdaux()}) EXPECT_EQ(s->GetValue(2), 0);
    EXPECT_EQ(Rete(b)->perdite, 0) << "the second system is not calculated";
    // 80 × 1.1, from the first network alone.
    EXPECT_DOUBLE_EQ(zona->GetQdinw()->GetValue(2), 88);

    // Heating: the second system's emission results go as well.
    auto h1 = Riscaldamento(zona, 0), h2 = Riscaldamento(zona, 0);
    for (const auto &s : {h2->GetQeaux(), h2->GetQle(), h2->GetQlc(), h2->GetDistribuzione()->GetTf()})
        s->SetValue(1, 7);
    // January is the month filled with 7 above, so the zeros expected below mean the old values
    // were wiped, not that the month was empty.
    zona->GetQh1()->SetValue(1, 50);
    zona->GetSistemiRiscaldamento()->Calcola();
    EXPECT_EQ(h1->GetQdout()->GetValue(1), 50);
    for (const auto &s : {h2->GetQh(), h2->GetQeaux(), h2->GetQle(), h2->GetQlc(), h2->GetDistribuzione()->GetTf()})
        EXPECT_EQ(s->GetValue(1), 0);
}

TEST_F(Sistemi, ASingleHeatingSystemCanTakeItsPowerFromTheRooms)
{
    // Sets the room's design loads by name through its property table. FindProperty must know the
    // three names, because its result is dereferenced without a check.
    auto progetto = [](const IUNILocalePtr &l, double Pt, double Pv, double Prh) {
        TXMLPersistent *o = AsPersistentObject(l.get());
        o->ClassType().FindProperty("Pt")->Set(*o, Pt);
        o->ClassType().FindProperty("Pv")->Set(*o, Pv);
        o->ClassType().FindProperty("Prh")->Set(*o, Prh);
    };
    progetto(Locale(zona), 1000, 300, 50);
    progetto(Locale(zona), 600, 100, 0);
    auto s = Riscaldamento(zona, 1);
    s->SetPedesCalcolata(true);
    zona->GetSistemiRiscaldamento()->Calcola();
    // The three loads of both rooms: 1000 + 300 + 50 and 600 + 100 + 0, in place of the 1 entered
    // above.
    EXPECT_DOUBLE_EQ(s->GetPedes(), 2050);

    // With a second system the powers stay as entered.
    s->SetPedes(1);
    // The new system asks for a calculated power as well, yet having two systems is enough to
    // switch the calculation off, since the room loads cannot be assigned to one of them.
    Riscaldamento(zona, 1)->SetPedesCalcolata(true);
    zona->GetSistemiRiscaldamento()->Calcola();
    EXPECT_EQ(s->GetPedes(), 1);
}

// ---------------------------------------------------------------------------
// Heating emission and control

TEST_F(Sistemi, HeatingMonthWithTheTerminalsAuxiliaries)
{
    // April: 30 heating days, 720 hours.
    const struct {
        // Qeaux is Pe × 720 h / 1000, so 50 W gives 36 kWh and 200 W gives 144. Intermittent
        // running scales it by Qh over Pedes × 720 h / 1000: with 1000 W that full load is 720
        // kWh, so a need of 360 halves the auxiliaries to 18. Qle is the emission loss less Qeaux,
        // but not below -Qh: 5.26 - 144 would be -138.74 and is held at -100, which brings Qdout
        // to 0 and raises the warning.
        double Pe;
        F funzionamento;
        double Pedes, Qh, Qeaux, Qle, Qdout;
        bool avviso;
    } casi[] = {
        // Qle = 100 × 5/95 − 36 = −30.74 kWh.
        {50, F::ueEmissioneFunzionamentoContinuo, 1000, 100, 36, -30.736842105263, 69.263157894737, false},
        // Auxiliaries above the losses: the heat passed on becomes 0.
        {200, F::ueEmissioneFunzionamentoContinuo, 1000, 100, 144, -100, 0, true},
        // Intermittent at full load is continuous; at half load half of it.
        {50, F::ueEmissioneFunzionamentoIntermittente, 1000, 720, 36, 720 * 5.0 / 95 - 36, 720 + 720 * 5.0 / 95 - 36,
         false},
        {50, F::ueEmissioneFunzionamentoIntermittente, 1000, 360, 18, 360 * 5.0 / 95 - 18, 360 + 360 * 5.0 / 95 - 18,
         false},
        // Without a design power there is no part load to take: the fans run throughout.
        {50, F::ueEmissioneFunzionamentoIntermittente, 0, 100, 36, 100 * 5.0 / 95 - 36, 100 + 100 * 5.0 / 95 - 36,
         false},
    };
    for (const auto &c : casi) {
        // A new zone for each case, because the warning is recorded once per zone and carries the
        // zone's ID.
        auto z = NuovaZona();
        auto s = Riscaldamento(z, c.Pedes, 95);
        s->SetPe(c.Pe);
        s->SetEmissioneFunzionamento(c.funzionamento);
        z->GetQh1()->SetValue(4, c.Qh);
        z->GetSistemiRiscaldamento()->Calcola();
        SCOPED_TRACE(testing::Message() << "Pe " << c.Pe << " Qh " << c.Qh);
        EXPECT_NEAR(s->GetQeaux()->GetValue(4), c.Qeaux, 1e-9);
        EXPECT_NEAR(s->GetQle()->GetValue(4), c.Qle, 1e-9);
        EXPECT_NEAR(s->GetQdout()->GetValue(4), c.Qdout, 1e-9);
        // Riscaldamento leaves the control efficiency at 100, so Qdout is just Qh + Qle.
        EXPECT_EQ(s->GetQlc()->GetValue(4), 0);
        EXPECT_EQ(HaErrore(-11, z->GetID()), c.avviso);
    }
    // The limit was reached in one case out of the five, so the other zones must have added no
    // record.
    EXPECT_EQ(ContaErrori(-11), 1);
}

TEST_F(Sistemi, NegativeEmissionLossesAreWarnedOncePerZone)
{
    auto s = Riscaldamento(zona, 1000, 95);
    s->SetPe(200);
    for (int m : {1, 2, 3}) zona->GetQh1()->SetValue(m, 100);
    // Three months over the limit, calculated twice, are six occasions for the warning; a single
    // record must remain. The list is not cleared by the second run.
    zona->GetSistemiRiscaldamento()->Calcola();
    zona->GetSistemiRiscaldamento()->Calcola();
    ASSERT_EQ(ContaErrori(-11), 1);
    IUNIErrorPtr e = engine->GetErrors()->GetItem(0);
    EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelWarning);
    EXPECT_EQ(e->GetData(), zona->GetID());
    EXPECT_EQ(e->GetValue(), 0);
    for (int m : {1, 2, 3}) EXPECT_EQ(s->GetQdout()->GetValue(m), 0);
}

TEST_F(Sistemi, MonthsWithoutHeatingDaysOrNeedGiveZeros)
{
    // Efficiencies below 100 and a terminal power are given on purpose: if either month were
    // processed, losses or auxiliaries would show up as non-zero results.
    auto s = Riscaldamento(zona, 1000, 95, 90);
    s->SetPe(50);
    zona->GetQh1()->SetValue(7, 100);   // July: no heating days
    zona->GetQh1()->SetValue(1, -20);   // a negative need
    s->GetQdout()->SetValue(7, 3);      // from an earlier run
    zona->GetSistemiRiscaldamento()->Calcola();
    // The two months fail for different reasons: January has heating days but a negative need,
    // July a need but no heating days.
    for (int m : {1, 7})
        for (const auto &v : {s->GetQdout(), s->GetQeaux(), s->GetQle(), s->GetQlc()}) EXPECT_EQ(v->GetValue(m), 0);
    EXPECT_EQ(zona->GetQdinh()->GetValue(7), 0);
}

TEST_F(Sistemi, EmissionEfficiencyFromTheTables)
{
    // The mean load of a 100 m3 zone heated 212 days: E x 1000 / (212 x 24) / 100.
    const double ore = 212 * 24.0;
    const struct {
        // The load picks the band and its limit is inclusive: 4 and 10 W/m3 both give 97, while
        // 10.01 falls into the next band with 95. With the factor of 0.9 the floor panels go from
        // 99 to 89.1, and the fan coils stay at 96.
        T terminali;
        bool riflettente, nonIsolata;
        TUNIFluidiTermovettori fluido;
        double Tfdes, carico, femb, etaE;
    } casi[] = {
        {T::ueEmissioneRadiatoriPareteEsterna, false, false, {}, 0, 4, 1, 97},
        {T::ueEmissioneRadiatoriPareteEsterna, false, false, {}, 0, 10, 1, 97},
        {T::ueEmissioneRadiatoriPareteEsterna, false, false, {}, 0, 10.01, 1, 95},
        {T::ueEmissioneRadiatoriPareteEsterna, true, true, {TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua}, 70,
         2, 1, 94},
        // Without water in the network the supply temperature plays no part.
        {T::ueEmissioneRadiatoriPareteEsterna, false, false, {TUNIFluidoTermovettore::ueFluidoTermovettoreAria}, 85,
         2, 1, 98},
        // Embedded panels take their factor; other terminals do not.
        {T::ueEmissionePannelliPavimentoIsolati, false, false, {}, 0, 2, 0.9, 99 * 0.9},
        {T::ueEmissioneVentilconvettori, false, false, {}, 0, 2, 0.9, 96},
    };
    for (const auto &c : casi) {
        auto z = NuovaZona();
        // Turns the mean load back into the energy that yields it: 4 W/m3 × 5088 h × 100 m3 / 1000
        // = 2035.2 kWh. It can all sit in January, because the load is taken from the sum over the
        // months.
        z->GetQHeff()->SetValue(1, c.carico * ore * 100 / 1000);
        z->GetQHeff()->SetValue(8, NAN);  // skipped in the sum
        auto s = Riscaldamento(z, 1000);
        // Has to follow Riscaldamento, whose SetetaE has just made the terminals custom; a custom
        // type would keep the entered 100.
        s->SetEmissioneTerminali(c.terminali);
        s->SetEmissioneAltezzaLocale(A::ueEmissioneAltezza4m);
        s->SetPareteRiflettente(c.riflettente);
        s->SetPareteNonIsolata(c.nonIsolata);
        s->Setfemb(c.femb);
        s->GetDistribuzione()->SetFluidoTermovettore(c.fluido);
        s->GetDistribuzione()->SetTfdes(c.Tfdes);
        z->GetSistemiRiscaldamento()->Calcola();
        EXPECT_NEAR(s->GetetaE(), c.etaE, 1e-9) << int(c.terminali) << " at " << c.carico << " W/m3";
        // The calculation stores its efficiency without the side effect of SetetaE, so the
        // terminals stay as chosen and a second run would consult the tables again.
        EXPECT_EQ(s->GetEmissioneTerminali(), c.terminali);
    }
}

TEST_F(Sistemi, ControlEfficiencyMonthByMonth)
{
    using R = TUNIRegolazioneTipo;
    using C = TUNIRegolazioneCaratteristiche;
    using Si = TUNIRegolazioneSistemi;
    const struct {
        R tipo;
        C caratteristica;
        Si sistema;
        double etaC;
    } casi[] = {
        {R::ueRegolazioneAmbiente, C::ueRegolazionePID, Si::ueRegolazioneRadiatori, 99.5},
        // Climatic control: 94 - 60 x gammaH x etaHgn of the month (1 x 0.5).
        {R::ueRegolazioneClimatica, C::ueRegolazioneOnOff, Si::ueRegolazionePannelliNonIsolati, 64},
    };
    for (const auto &c : casi) {
        auto z = NuovaZona();
        // The gain ratio and utilisation matter to climatic control alone: 94 - 60 × 1 × 0.5 = 64.
        // The room control case has the same values and still gets its fixed 99.5.
        z->GetgammaH()->SetValue(2, 1);
        z->GetetaHgn()->SetValue(2, 0.5);
        // The 90 entered here marks the months the calculation does not touch.
        auto s = Riscaldamento(z, 1000, 100, 90);
        s->SetRegolazioneTipo(c.tipo);
        s->SetRegolazioneCaratteristiche(c.caratteristica);
        s->SetRegolazioneSistemi(c.sistema);
        z->GetQh1()->SetValue(2, 100);
        z->GetSistemiRiscaldamento()->Calcola();
        EXPECT_DOUBLE_EQ(s->GetetaC()->GetValue(2), c.etaC);
        EXPECT_EQ(s->GetetaC()->GetValue(3), 90) << "a month without need keeps its value";
        // With an emission efficiency of 100 the control loss is taken on the need itself: at 64 %
        // it is 100 × 36 / 64 = 56.25 kWh, so Qdout is 156.25.
        EXPECT_NEAR(s->GetQlc()->GetValue(2), 100 * (100 - c.etaC) / c.etaC, 1e-9);
        EXPECT_NEAR(s->GetQdout()->GetValue(2), 100 + 100 * (100 - c.etaC) / c.etaC, 1e-9);
    }
}

TEST_F(Sistemi, EfficienciesTheTablesDoNotGiveAreRecordedAndLeaveResultsDefined)
{
    using RR = TUNIRegolazioneRaffrescamentoTipo;
    using RC = TUNIRegolazioneRaffrescamentoCaratteristiche;
    // The ways to reach an undefined efficiency: a table without a value for the chosen height, an
    // entered control efficiency of 0, a cooling control pair without a value, and a hot-water
    // efficiency of 0.
    enum class Caso { ConvettoriAlti, RegolazioneVuota, RaffrescamentoCentralizzatoBanda, AcquaCaldaVuota };
    for (Caso caso : {Caso::ConvettoriAlti, Caso::RegolazioneVuota, Caso::RaffrescamentoCentralizzatoBanda,
                      Caso::AcquaCaldaVuota}) {
        // Emptied for each case, because the checks at the end expect exactly one record and read
        // it at position 0.
        engine->GetErrors()->Clear();
        auto z = NuovaZona();
        IUNISistemaPtr s;
        // The month whose result is checked; the cooling case moves it to July, as January has no
        // cooling days.
        int mese = 1;
        switch (caso) {
        case Caso::ConvettoriAlti: {
            // Convectors have no values above 4 m.
            auto h = Riscaldamento(z, 1000);
            h->SetEmissioneTerminali(T::ueEmissioneTermoconvettori);
            h->SetEmissioneAltezzaLocale(A::ueEmissioneAltezza6m);
            s = h;
            z->GetQh1()->SetValue(1, 100);
            z->GetSistemiRiscaldamento()->Calcola();
            break;
        }
        case Caso::RegolazioneVuota:
            // The emission efficiency of 95 is known and must still count: 100 + 100 × 5 / 95 =
            // 105.26 kWh, while the control loss drops out.
            s = Riscaldamento(z, 1000, 95, 0);
            z->GetQh1()->SetValue(1, 100);
            z->GetSistemiRiscaldamento()->Calcola();
            break;
        case Caso::RaffrescamentoCentralizzatoBanda: {
            IUNISistemaRaffrescamentoPtr c = z->GetSistemiRaffrescamento()->Add();
            c->SetPedes(1000);
            c->SetEmissioneTerminali(TUNIEmissioneRaffrescamentoTerminali::ueEmissioneRaffSistemiSplit);
            c->SetRegolazioneTipo(RR::ueRegolazioneRaffCentralizzata);
            c->SetRegolazioneCaratteristiche(RC::ueRegolazioneRaffBanda2);
            s = c;
            mese = 7;
            z->GetQCeff()->SetValue(7, 100);
            z->GetSistemiRaffrescamento()->Calcola();
            break;
        }
        case Caso::AcquaCaldaVuota: {
            IUNISistemaAcquaCaldaPtr w = z->GetSistemiAcquaCalda()->Add();
            // Dividing by this 0 would give an infinite need; the loss is taken as 0 instead and
            // the need passes through as 100.
            w->SetetaE(0);
            s = w;
            z->GetQWnd()->SetValue(1, 100);
            z->GetSistemiAcquaCalda()->Calcola();
            break;
        }
        }
        SCOPED_TRACE(int(caso));
        // Not finite if the undefined efficiency had entered a division; the bounds below then
        // show that just its own loss was left out.
        const double q = s->GetQdout()->GetValue(mese);
        EXPECT_TRUE(std::isfinite(q));
        EXPECT_GE(q, 100) << "the known losses still count, the undefined one is 0";
        EXPECT_LE(q, 110);
        ASSERT_EQ(ContaErrori(kErroreRendimentoNonDefinito), 1);
        IUNIErrorPtr e = engine->GetErrors()->GetItem(0);
        EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelCritical);
        EXPECT_EQ(e->GetData(), z->GetID());
    }
}

TEST_F(Sistemi, AHoleInAMonthWithoutNeedIsNotAnError)
{
    // The same zero control efficiency that is recorded as an error when the month has a need.
    // July is outside the heating period, so the efficiency is not used and nothing is recorded.
    auto s = Riscaldamento(zona, 1000, 100, 0);
    zona->GetQh1()->SetValue(7, 100);  // outside the heating period
    zona->GetSistemiRiscaldamento()->Calcola();
    EXPECT_EQ(ContaErrori(kErroreRendimentoNonDefinito), 0);
    EXPECT_EQ(s->GetQdout()->GetValue(7), 0);
}

// ---------------------------------------------------------------------------
// Hot water and cooling

TEST_F(Sistemi, HotWaterMonthsUseTheDesignTemperatures)
{
    IUNISistemaAcquaCaldaPtr s = zona->GetSistemiAcquaCalda()->Add();
    s->SetetaE(80);
    IUNIDistribuzionePtr rete = s->GetDistribuzione();
    rete->SetTfdes(60);
    rete->SetTrdes(40);
    rete->GetTf()->SetValue(5, 33);  // kept: no need in May
    zona->GetQWnd()->SetValue(1, 100);
    // Unlike heating, where a negative need gives zeros, hot water carries the sign through: -8 /
    // 0.8 = -10.
    zona->GetQWnd()->SetValue(7, -8);  // processed like any need
    zona->GetSistemiAcquaCalda()->Calcola();
    // The need is divided by the emission efficiency: 100 / 0.8 = 125.
    EXPECT_DOUBLE_EQ(s->GetQdout()->GetValue(1), 125);
    EXPECT_DOUBLE_EQ(s->GetQdout()->GetValue(7), -10);
    EXPECT_EQ(s->GetQdout()->GetValue(5), 0);
    for (int m : {1, 7}) {
        EXPECT_EQ(rete->GetTf()->GetValue(m), 60);
        EXPECT_EQ(rete->GetTr()->GetValue(m), 40);
        // The mean of supply and return: (60 + 40) / 2.
        EXPECT_EQ(rete->GetTavg()->GetValue(m), 50);
    }
    EXPECT_EQ(rete->GetTf()->GetValue(5), 33);
    EXPECT_EQ(Rete(s)->tiPerdite, 20) << "the heating set point";
    // Hot water copies the design temperatures itself and does not call the network's
    // CalcolaTemperature.
    EXPECT_EQ(Rete(s)->temperature, 0);
}

TEST_F(Sistemi, CoolingEmissionAndControl)
{
    IUNISistemaRaffrescamentoPtr s = zona->GetSistemiRaffrescamento()->Add();
    s->SetPedes(2000);
    s->SetPe(30);
    s->SetEmissioneTerminali(TUNIEmissioneRaffrescamentoTerminali::ueEmissioneRaffVentilconvettoriIdronici);
    s->SetRegolazioneTipo(TUNIRegolazioneRaffrescamentoTipo::ueRegolazioneRaffAmbiente);
    s->SetRegolazioneCaratteristiche(TUNIRegolazioneRaffrescamentoCaratteristiche::ueRegolazioneRaffBanda1);
    zona->GetQCeff()->SetValue(7, 100);
    zona->GetQCeff()->SetValue(10, 100);  // outside the cooling period
    zona->GetSistemiRaffrescamento()->Calcola();
    // Both efficiencies come from the tables for the chosen terminals and control, as the test
    // enters none.
    EXPECT_EQ(s->GetetaE(), 98);
    EXPECT_EQ(s->GetetaC(), 98);
    // The losses build on one another: 100 × 2 / 98 = 2.04 kWh for emission, then 102.04 × 2 / 98
    // = 2.08 for control, so the network has to deliver 104.12.
    const double Qle = 100 * 2.0 / 98, Qlc = (100 + Qle) * 2 / 98;
    // 31 days × 24 h × 30 W / 1000 = 22.32 kWh. In heating this would be taken off the emission
    // loss.
    EXPECT_DOUBLE_EQ(s->GetQeaux()->GetValue(7), 31 * 24 * 30 / 1000.0);
    EXPECT_DOUBLE_EQ(s->GetQle()->GetValue(7), Qle) << "no auxiliary recovery in cooling";
    EXPECT_DOUBLE_EQ(s->GetQlc()->GetValue(7), Qlc);
    EXPECT_DOUBLE_EQ(s->GetQdout()->GetValue(7), 100 + Qle + Qlc);
    EXPECT_EQ(s->GetQdout()->GetValue(10), 0);
    EXPECT_DOUBLE_EQ(zona->GetQdinc()->GetValue(7), 1.1 * (100 + Qle + Qlc));
    EXPECT_EQ(Rete(s)->tiPerdite, 26) << "the cooling set point";
    EXPECT_EQ(Rete(s)->tiTemperature, 26);
    // One call covers the whole season, not one call a month.
    EXPECT_EQ(Rete(s)->temperature, 1);

    // A season without need leaves the network's temperatures at zero.
    zona->GetQCeff()->Clear();
    zona->GetSistemiRaffrescamento()->Calcola();
    // Still 1 from the first run, so the network was not asked again. The zero expected in July is
    // therefore a clearing by the cooling system, over the 41.04 degrees that the first run had
    // left.
    EXPECT_EQ(Rete(s)->temperature, 1);
    EXPECT_EQ(s->GetDistribuzione()->GetTf()->GetValue(7), 0);
}

// ---------------------------------------------------------------------------
// Properties, persistence and the network

TEST_F(Sistemi, SettersThatDoMoreThanStore)
{
    auto s = Riscaldamento(zona, 1000);
    s->SetEmissioneTerminali(T::ueEmissioneRadiatoriPareteInterna);
    s->SetetaE(93);
    // An efficiency entered by hand overrides the tables, so the setter also drops the terminal
    // type; otherwise the next calculation would replace the 93.
    EXPECT_EQ(s->GetEmissioneTerminali(), T::ueEmissioneCustom);
    s->SetetaC(97);
    // The control efficiency is a monthly series, and the setter that takes one number writes it
    // to all twelve months.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(s->GetetaC()->GetValue(m), 97);
    // A new system starts with neutral values: a panel factor of 1 and a hot-water efficiency of
    // 100 change nothing.
    EXPECT_EQ(zona->GetSistemiRiscaldamento()->Add()->Getfemb(), 1.0);
    EXPECT_EQ(zona->GetSistemiAcquaCalda()->Add()->GetetaE(), 100);
}

TEST_F(Sistemi, EmissionExponents)
{
    const struct {
        T terminali;
        double n;
    } riscaldamento[] = {{T::ueEmissioneRadiatoriPareteEsterna, 1.3}, {T::ueEmissioneRadiatoriPareteInterna, 1.3},
                         {T::ueEmissioneTermoconvettori, 1.4},        {T::ueEmissionePannelliPavimento, 1.1},
                         {T::ueEmissionePannelliParete, 1.1},         {T::ueEmissioneVentilconvettori, 1.0},
                         {T::ueEmissioneCustom, 1.0}};
    auto h = Riscaldamento(zona, 1000);
    for (const auto &c : riscaldamento) {
        // The exponent depends on the terminal type alone and can be read straight after the
        // setter, without a calculation. Custom terminals fall back to 1.0.
        h->SetEmissioneTerminali(c.terminali);
        EXPECT_EQ(h->GetEsponenteEmissione(), c.n) << int(c.terminali);
    }
    using R = TUNIEmissioneRaffrescamentoTerminali;
    IUNISistemaRaffrescamentoPtr c = zona->GetSistemiRaffrescamento()->Add();
    for (auto [t, n] : {std::pair{R::ueEmissioneRaffPannelliIsolatiPavimento, 1.1},
                        std::pair{R::ueEmissioneRaffPannelliIsolatiSoffitto, 1.1},
                        std::pair{R::ueEmissioneRaffSistemiSplit, 1.0}}) {
        c->SetEmissioneTerminali(t);
        EXPECT_EQ(c->GetEsponenteEmissione(), n) << int(t);
    }
    // The heating exponent reaches the network.
    h->SetEmissioneTerminali(T::ueEmissioneTermoconvettori);
    zona->GetSistemiRiscaldamento()->Calcola();
    // No need was set, so the heating system calls CalcolaTemperature even in a year without heat
    // to deliver, where the cooling system skips it.
    EXPECT_EQ(Rete(h)->esponente, 1.4);
}

TEST_F(Sistemi, SystemsAndTheirNetworksBelongToTheZone)
{
    auto s = Riscaldamento(zona, 1000);
    EXPECT_TRUE(SameObject(s->GetZonaTermica(), zona));
    // The network's owner is the zone itself and not the system that holds the network.
    EXPECT_TRUE(SameObject(Supports<IXMLPersistent>(s->GetDistribuzione())->GetOwner(), zona));
    // The service is fixed by the kind of system when the network is made, and passed to the
    // factory along with the owner.
    EXPECT_EQ(s->GetDistribuzione()->GetServizi(), TUNIServizi{TUNIServizio::ueServizioRiscaldamento});
    EXPECT_EQ(zona->GetSistemiAcquaCalda()->Add()->GetDistribuzione()->GetServizi(),
              TUNIServizi{TUNIServizio::ueServizioAcquaCalda});
    EXPECT_EQ(zona->GetSistemiRaffrescamento()->Add()->GetDistribuzione()->GetServizi(),
              TUNIServizi{TUNIServizio::ueServizioRaffrescamento});
    EXPECT_EQ(s->GetItemName(), "SistemaRiscaldamento");

    auto solo = std::make_shared<TUNISistemaRiscaldamento>();
    // Without a zone there is no need to read and nowhere to put the results: the getter answers
    // null, and Calcola throws rather than going on.
    EXPECT_EQ(solo->GetZonaTermica(), nullptr);
    EXPECT_THROW(solo->Calcola(), EUNIException);
}

TEST_F(Sistemi, SystemsAreSavedWithACalculatedZone)
{
    auto s = Riscaldamento(zona, 1500, 100, 96);
    s->SetID(4);
    // Follows the efficiencies given to Riscaldamento, since SetetaE would have turned the panels
    // back to custom and the factor checked below belongs to panels.
    s->SetEmissioneTerminali(T::ueEmissionePannelliPavimento);
    s->Setfemb(0.8);
    s->SetPe(25);
    s->GetDistribuzione()->SetTfdes(45);
    s->GetDistribuzione()->SetFluidoTermovettore({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});
    auto r = Riscaldamento(zona, 500);
    r->SetEmissioneTerminali(T::ueEmissioneRadiatoriPareteInterna);
    IUNISistemaAcquaCaldaPtr w = zona->GetSistemiAcquaCalda()->Add();
    w->SetetaE(85);
    // A calculated result, which is saved and read back along with the entered data.
    w->GetQdout()->SetValue(3, 12.5);

    auto doc = CoDOMDocument60::Create();
    IXMLNodePtr n = AppendXMLChild(doc->EnsureRoot(), "ZonaTermica");
    zona->SaveToXML(n);
    IXMLNodePtr sistemi = FindXMLChild(n, "SistemiRiscaldamento");
    ASSERT_TRUE(sistemi);
    ASSERT_EQ(XMLChildCount(sistemi), 2);
    EXPECT_EQ(XMLNodeName(XMLChild(sistemi, 0)), "SistemaRiscaldamento");
    EXPECT_TRUE(FindXMLChild(XMLChild(sistemi, 0), "femb")) << "panels keep their factor";
    EXPECT_FALSE(FindXMLChild(XMLChild(sistemi, 1), "femb")) << "radiators have none";

    // Read into a zone with no engine around it, so loading a zone with its systems must not
    // depend on an owner.
    auto letta = std::make_shared<TUNIZonaTermica>();
    letta->LoadFromXML(n);
    ASSERT_EQ(letta->GetSistemiRiscaldamento()->GetCount(), 2);
    IUNISistemaRiscaldamentoPtr s2 = letta->GetSistemiRiscaldamento()->FindByID(4);
    ASSERT_TRUE(s2);
    EXPECT_EQ(s2->GetPedes(), 1500);
    EXPECT_EQ(s2->GetEmissioneTerminali(), T::ueEmissionePannelliPavimento);
    EXPECT_EQ(s2->Getfemb(), 0.8);
    EXPECT_EQ(s2->GetPe(), 25);
    // June stands for the twelve months that the single 96 was spread over; the series is saved,
    // not just one number.
    EXPECT_EQ(s2->GetetaC()->GetValue(6), 96);
    EXPECT_EQ(s2->GetDistribuzione()->GetTfdes(), 45);
    EXPECT_EQ(s2->GetDistribuzione()->GetFluidoTermovettore(),
              TUNIFluidiTermovettori{TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua});
    ASSERT_EQ(letta->GetSistemiAcquaCalda()->GetCount(), 1);
    EXPECT_EQ(letta->GetSistemiAcquaCalda()->GetItem(0)->GetetaE(), 85);
    EXPECT_EQ(letta->GetSistemiAcquaCalda()->GetItem(0)->GetQdout()->GetValue(3), 12.5);

    // Through the engine file: loaded and saved again, byte for byte.
    const std::string xml = engine->GetXML();
    // The copy starts from an empty engine, so whatever the file does not carry, or loading
    // changes, shows up as a difference between the two texts.
    auto copia = std::make_shared<TUNIEngine>();
    copia->LoadXML(xml);
    EXPECT_EQ(copia->GetXML(), xml);

    // A zone that is not calculated keeps no systems in the file.
    zona->SetCalcolata(false);
    IXMLNodePtr m = AppendXMLChild(doc->EnsureRoot(), "ZonaTermica");
    zona->SaveToXML(m);
    EXPECT_FALSE(FindXMLChild(m, "SistemiRiscaldamento"));
}

TEST_F(Sistemi, ThePlainNetworkAddsItsLossesAndGivesTheZoneItsHotWaterShare)
{
    // A null factory brings back the library's own network. It must be set before the system is
    // added, and TearDown still restores the factory kept by SetUp.
    SetDistribuzioneFactory(nullptr);
    auto z = NuovaZona();
    z->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 4, 30);
    auto s = Riscaldamento(z, 1000);
    EXPECT_EQ(std::dynamic_pointer_cast<TReteProva>(s->GetDistribuzione()), nullptr);
    s->GetDistribuzione()->SetetaD(80);
    z->GetQh1()->SetValue(1, 100);
    z->GetSistemiRiscaldamento()->Calcola();
    // The plain network divides by its efficiency: 100 / 0.8 = 125 kWh enter it.
    EXPECT_DOUBLE_EQ(z->GetQdinh()->GetValue(1), 125);

    IUNISistemaAcquaCaldaPtr w = z->GetSistemiAcquaCalda()->Add();
    w->SetetaE(100);
    w->GetDistribuzione()->SetetaD(80);
    z->GetQWnd()->SetValue(7, 100);
    z->GetSistemiAcquaCalda()->Calcola();
    EXPECT_DOUBLE_EQ(z->GetQdinw()->GetValue(7), 125);
    // The network loses 125 - 100 = 25 kWh, and 12.5 is half of that. It is credited to the zone
    // in July too, outside the heating season.
    EXPECT_DOUBLE_EQ(z->GetQdlrhw()->GetValue(7), 12.5);
}

} // namespace
