// The plant summaries of an Emilia-Romagna certificate on small engines whose
// results the tests write directly: the shares must add up to the plants'
// and zones' totals, each zone counts once, and every guarded division gives
// zero instead of a NaN.
#include "certificates/emiliaromagna/ImpiantiEmiliaRomagna2015.h"
#include "certificates/CertificatesTestLocali.h"
#include "certificates/MotoreProva.h"

#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/UTA.h"

#include <gtest/gtest.h>

namespace kelvo::certificates::emiliaromagna {
namespace {

using namespace kelvo::engine;
using enum TUNIServizio;
using prova::Mensile;

double Annuo(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio s) { return S->GetServizio(s)->Sum(); }
double AnnuoTermico(const IUNIServiziDoubleCollectionPtr &S)
{
    return Annuo(S, ueServizioRiscaldamento) + Annuo(S, ueServizioAcquaCalda) + Annuo(S, ueServizioRaffrescamento);
}

struct MotoreER : prova::MotoreProva {
    MotoreER()
    {
        unita = Subalterno(11);
        centrale = Centrale(5);
    }
    IUNIGeneratorePtr Caldaia(int32_t ID, TUNIServizi servizi, double qh, double qw)
    {
        auto g = Generatore(centrale, "GeneratoreCombustione", ID, servizi, 3);
        g->SetPnh(24);
        Mensile(g->GetQgnout()->GetServizio(ueServizioRiscaldamento), qh);
        Mensile(g->GetQgnout()->GetServizio(ueServizioAcquaCalda), qw);
        return g;
    }
    IUNISubalternoPtr unita;
    IUNICentraleTermicaPtr centrale;
};

void Fattori(const std::shared_ptr<IUNICentraleTermicaItem> &l, double f)
{
    for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento, ueServizioVentilazione})
        for (int m = 1; m <= 12; ++m) l->SetFattore(s, m, f);
}

// A combined generator splits its nominal power over heating and hot water
// with one annual denominator: with a constant share f the months and both
// services add up to f x Pnh, whatever the split of the output.
TEST(ImpiantiTermiciER, PotenzaCombinataSommaAFPerPnh)
{
    struct Caso {
        double f, qh, qw;
    };
    for (const Caso c : {Caso{1, 100, 50}, Caso{0.4, 100, 50}, Caso{0.25, 0, 80}, Caso{0.7, 30, 0}}) {
        MotoreER m;
        m.Combustibile(3, 10, 1.1);
        m.Caldaia(7, {ueServizioRiscaldamento, ueServizioAcquaCalda}, c.qh, c.qw);
        Fattori(m.Collega(m.Zona(m.unita, 21), m.centrale, {ueServizioRiscaldamento, ueServizioAcquaCalda}), c.f);
        TImpiantiTermici t(m.certificazione);
        t.Calcola();
        ASSERT_EQ(t.Count(), 1);
        const TImpiantoTermico &i = t.Items(0);
        EXPECT_NEAR(AnnuoTermico(i.Potenza), c.f * 24, 1e-9) << c.f << " " << c.qh << " " << c.qw;
        EXPECT_NEAR(Annuo(i.Qgnout, ueServizioRiscaldamento), c.f * 12 * c.qh, 1e-9);
        EXPECT_EQ(i.Servizi, (TUNIServizi{ueServizioRiscaldamento, ueServizioAcquaCalda}));
        EXPECT_EQ(i.ZoneTermiche.size(), 1u);
    }
}

// The needs of the certified zones go to the generators in proportion to
// their output, month by month; a month where no generator delivers gives
// every generator zero need and zero primary energy, not a NaN.
TEST(ImpiantiTermiciER, FabbisognoRipartitoSulleUscite)
{
    MotoreER m;
    m.Combustibile(3, 10, 1.1);
    auto g1 = m.Caldaia(7, {ueServizioRiscaldamento}, 300, 0);
    auto g2 = m.Caldaia(8, {ueServizioRiscaldamento}, 100, 0);
    for (const auto &g : {g1, g2}) g->GetQgnout()->GetServizio(ueServizioRiscaldamento)->SetValue(7, 0);
    Mensile(g1->GetQgnin()->GetServizio(ueServizioRiscaldamento), 330);
    g1->GetQgnin()->GetServizio(ueServizioRiscaldamento)->SetValue(7, 0);
    Mensile(m.centrale->GetQaux()->GetServizio(ueServizioRiscaldamento), 12);
    auto z1 = m.Zona(m.unita, 21), z2 = m.Zona(m.unita, 22);
    Fattori(m.Collega(z1, m.centrale, {ueServizioRiscaldamento}), 0.6);
    Fattori(m.Collega(z2, m.centrale, {ueServizioRiscaldamento}), 0.4);
    Mensile(z1->GetQHnd(), 150);
    Mensile(z2->GetQHnd(), 90);
    // The zones' auxiliaries hold their share of the plant's.
    Mensile(z1->GetQaux()->GetServizio(ueServizioRiscaldamento), 0.6 * 12);
    Mensile(z2->GetQaux()->GetServizio(ueServizioRiscaldamento), 0.4 * 12);
    TImpiantiTermici t(m.certificazione);
    t.Calcola();
    ASSERT_EQ(t.Count(), 2);
    for (int mese = 1; mese <= 12; ++mese) {
        const double somma = t.Items(0).Qnd->GetServizio(ueServizioRiscaldamento)->GetValue(mese) +
                             t.Items(1).Qnd->GetServizio(ueServizioRiscaldamento)->GetValue(mese);
        EXPECT_NEAR(somma, mese == 7 ? 0 : 240, 1e-9) << mese;
    }
    EXPECT_NEAR(t.Items(0).Qnd->GetServizio(ueServizioRiscaldamento)->GetValue(1), 180, 1e-9);
    // The plant's auxiliaries that belong to no generator go with the output
    // share; they reach the primary energy at the grid's factor.
    for (const int mese : {1, 7})
        EXPECT_NEAR(t.Items(0).QauxAltri->GetServizio(ueServizioRiscaldamento)->GetValue(mese) +
                        t.Items(1).QauxAltri->GetServizio(ueServizioRiscaldamento)->GetValue(mese),
                    mese == 7 ? 0 : 12, 1e-9);
    EXPECT_EQ(t.Items(0).EPnren->GetServizio(ueServizioRiscaldamento)->GetValue(7), 0);
    EXPECT_NEAR(t.Items(0).EPnren->GetServizio(ueServizioRiscaldamento)->GetValue(1),
                330 * 1.1 + 12 * 0.75 * 2, 1e-9);
    EXPECT_EQ(t.FindByIDGeneratore(8), &t.Items(1));
    EXPECT_EQ(t.FindByIDGeneratore(99), nullptr);
}

// A zone that stands under two of the certificate's unit items is counted
// once: its share, its need and its place in the zone list.
TEST(ImpiantiTermiciER, ZonaElencataDueVolteContaUnaVolta)
{
    MotoreER m;
    m.Combustibile(3, 10, 1.1);
    m.Caldaia(7, {ueServizioRiscaldamento}, 100, 0);
    auto z = m.Zona(m.unita, 21);
    Fattori(m.Collega(z, m.centrale, {ueServizioRiscaldamento}), 0.5);
    Mensile(z->GetQHnd(), 40);
    m.certificazione->GetSubalterni()->Add()->SetIDSubalterno(11);
    EXPECT_EQ(ZoneCertificazioneER(m.certificazione).size(), 1u);
    TImpiantiTermici t(m.certificazione);
    t.Calcola();
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Items(0).ZoneTermiche.size(), 1u);
    EXPECT_NEAR(Annuo(t.Items(0).Qgnout, ueServizioRiscaldamento), 600, 1e-9);
    EXPECT_NEAR(Annuo(t.Items(0).Potenza, ueServizioRiscaldamento), 12, 1e-9);
    EXPECT_NEAR(Annuo(t.Items(0).Qnd, ueServizioRiscaldamento), 480, 1e-9);
}

// A plant the engine made for zones without one (negative ID) takes its power
// from the rooms' design loads in kW of every zone it heats, certified or not.
TEST(ImpiantiTermiciER, CentraleSimulataPotenzaDaiCarichiDeiLocali)
{
    MotoreER m;
    auto simulata = m.Centrale(-1);
    auto g = m.Generatore(simulata, "GeneratoreCombustione", 0, {ueServizioRiscaldamento}, 3);
    g->SetPnh(99);
    Mensile(g->GetQgnout()->GetServizio(ueServizioRiscaldamento), 50);
    auto certificata = m.Zona(m.unita, 21);
    auto altraUnita = m.edificio->GetSubalterni()->Add();
    altraUnita->SetID(12);
    auto esterna = m.Zona(altraUnita, 22);
    double pn = 0;
    for (const auto &z : {certificata, esterna}) {
        Fattori(m.Collega(z, simulata, {ueServizioRiscaldamento}), 0.5);
        auto locale = z->GetLocali()->Add();
        locale->SetTi(20);
        locale->SetRicambi(0.5);
        locale->SetVolume(300);
        std::dynamic_pointer_cast<TUNILocale>(locale)->CalcolaPotenza();
        pn += locale->GetPn();
    }
    ASSERT_GT(pn, 0);
    TImpiantiTermici t(m.certificazione);
    t.Calcola();
    ASSERT_EQ(t.Count(), 1);
    EXPECT_NEAR(AnnuoTermico(t.Items(0).Potenza), 0.5 * pn / 1000, 1e-9);
}

// Edge cases of the list: a generator whose services no certified zone takes
// has a summary with zero series and no zones; a plant no certified zone
// names has none; a generator that delivers nothing all year adds its
// energy shares but no power.
TEST(ImpiantiTermiciER, GeneratoriSenzaServizioOSenzaUscita)
{
    MotoreER m;
    m.Combustibile(3, 10, 1.1);
    auto acs = m.Caldaia(7, {ueServizioAcquaCalda}, 0, 100);
    auto muto = m.Caldaia(8, {ueServizioRiscaldamento}, 0, 0);
    Mensile(muto->GetQgnin()->GetServizio(ueServizioRiscaldamento), 5);
    auto altra = m.Centrale(6);
    m.Generatore(altra, "GeneratoreCombustione", 9, {ueServizioRiscaldamento}, 3);
    Fattori(m.Collega(m.Zona(m.unita, 21), m.centrale, {ueServizioRiscaldamento}), 1);
    TImpiantiTermici t(m.certificazione);
    t.Calcola();
    ASSERT_EQ(t.Count(), 2);
    const TImpiantoTermico *a = t.FindByIDGeneratore(7);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Servizi.Empty());
    EXPECT_TRUE(a->ZoneTermiche.empty());
    EXPECT_EQ(AnnuoTermico(a->Qgnout), 0);
    EXPECT_EQ(t.FindByIDGeneratore(9), nullptr);
    const TImpiantoTermico *b = t.FindByIDGeneratore(8);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(AnnuoTermico(b->Potenza), 0);
    EXPECT_NEAR(Annuo(b->Qgnin, ueServizioRiscaldamento), 60, 1e-9);
    EXPECT_EQ(b->ZoneTermiche.size(), 1u);
}

// The photovoltaic generators share the on-site electricity of their plant by
// their production; a month without production attributes nothing.
TEST(ImpiantiElettriciER, QuotaDellaProduzione)
{
    MotoreER m;
    auto e = m.engine->GetCentraliElettriche()->Add();
    e->SetID(40);
    auto fv1 = e->GetGeneratori()->Add(), fv2 = e->GetGeneratori()->Add();
    fv1->SetID(41);
    fv2->SetID(42);
    Mensile(fv1->GetQelout(), 30);
    Mensile(fv2->GetQelout(), 10);
    fv1->GetQelout()->SetValue(12, 0);
    fv2->GetQelout()->SetValue(12, 0);
    m.centrale->GetCentraleElettrica()->SetCentraleElettrica(e);
    Mensile(m.centrale->GetCentraleElettrica()->GetQelused()->GetServizio(ueServizioRiscaldamento), 20);
    Mensile(m.centrale->GetCentraleElettrica()->GetQelsurplus()->GetServizio(ueServizioRiscaldamento), 8);
    auto z = m.Zona(m.unita, 21);
    Fattori(m.Collega(z, m.centrale, {ueServizioRiscaldamento}), 0.5);
    TImpiantiElettrici t(m.certificazione);
    t.Calcola();
    ASSERT_EQ(t.Count(), 2);
    const TImpiantoElettrico *i = t.FindByIDGeneratore(41);
    ASSERT_NE(i, nullptr);
    EXPECT_DOUBLE_EQ(i->Quota->GetValue(1), 0.75);
    EXPECT_EQ(i->Quota->GetValue(12), 0);
    EXPECT_NEAR(i->Qelused->GetServizio(ueServizioRiscaldamento)->GetValue(1), 20 * 0.75 * 0.5, 1e-12);
    EXPECT_EQ(i->Qelused->GetServizio(ueServizioRiscaldamento)->GetValue(12), 0);
    EXPECT_NEAR(i->Qelsurplus->GetServizio(ueServizioRiscaldamento)->Sum(), 11 * 8 * 0.75 * 0.5, 1e-9);
}

// Ventilation: a zone ventilated naturally, or served by a plant without an
// air-handling unit, adds nothing; a served zone gets the fans' power and
// electricity by its share.
TEST(ImpiantiVentilazioneER, SoloZoneMeccanicheConUTA)
{
    for (const bool naturale : {false, true})
        for (const bool uta : {false, true}) {
            MotoreER m;
            m.Caldaia(7, {ueServizioRiscaldamento}, 10, 0);
            m.centrale->SetHasUTA(uta);
            m.centrale->GetUTA()->SetPsup(300);
            m.centrale->GetUTA()->SetPext(200);
            Mensile(m.centrale->GetUTA()->GetQauxsup(), 30);
            Mensile(m.centrale->GetUTA()->GetQauxext(), 10);
            auto z = m.Zona(m.unita, 21);
            z->SetTipoVentilazione(naturale ? TUNITipoVentilazione(0) : TUNITipoVentilazione(1));
            Mensile(z->GetQaux()->GetServizio(ueServizioVentilazione), 40);
            Mensile(z->GetQelused()->GetServizio(ueServizioVentilazione), 4);
            Fattori(m.Collega(z, m.centrale, {ueServizioRiscaldamento}), 0.5);
            TImpiantiVentilazione t(m.certificazione);
            t.Calcola();
            ASSERT_EQ(t.Count(), 1);
            const TImpiantoVentilazione *v = t.FindByIDCentrale(5);
            ASSERT_NE(v, nullptr);
            const bool servita = uta && !naturale;
            EXPECT_EQ(v->ZoneTermiche.size(), servita ? 1u : 0u) << naturale << uta;
            EXPECT_NEAR(v->Potenza->Sum(), servita ? 0.5 * 0.5 : 0, 1e-12);
            EXPECT_NEAR(v->Qaux->Sum(), servita ? 0.5 * 480 : 0, 1e-9);
            EXPECT_NEAR(v->Qelused->Sum(), servita ? 12 * 4 * 40.0 / 480 : 0, 1e-9);
        }
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna
