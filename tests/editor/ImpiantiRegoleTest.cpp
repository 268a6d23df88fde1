// The plant pages' calculators and rules, with hand-computed values: pipe
// transmittance and checks, distribution efficiencies and design flow,
// ventilation flows and coefficients, recoverability and emission
// corrections, photovoltaic power and the monthly series.

#include "editor/CalcoliImpianto.h"
#include "editor/CentraleTermica.h"
#include "editor/Distribuzione.h"
#include "editor/GeneratoriElettrici.h"
#include "editor/Tubazione.h"
#include "editor/Ventilazione.h"
#include "engine/core/Series.h"
#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/util/Exceptions.h"
#include "lib/xml/XMLDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kelvo;
using namespace kelvo::editor::impianti;

namespace {

TDatiTubazione TuboAcqua(double D, int Tipo = kTubazioneInAria, bool Interna = true)
{
    TDatiTubazione t;
    t.TipoFluido = kFluidoAcqua;
    t.TipoTubazione = Tipo;
    t.d = D;
    t.n = 0;
    t.Interna = Interna;
    return t;
}

// --- pipes

TEST(TubazioneU, TubazioneNudaInAria)
{
    EXPECT_DOUBLE_EQ(*CalcolaUTubazione(TuboAcqua(2, kTubazioneInAria, true)), 0.204);
    EXPECT_DOUBLE_EQ(*CalcolaUTubazione(TuboAcqua(2, kTubazioneInAria, false)), 1.037);
}

TEST(TubazioneU, StratiIsolantiEIntorno)
{
    TDatiTubazione t = TuboAcqua(2);
    t.n = 1;
    t.s[0] = 2;
    t.l[0] = 0.04;
    // R = ln(6/2)/0.08 + 1/(4 x 0.06) = 13.733 + 4.167
    EXPECT_DOUBLE_EQ(*CalcolaUTubazione(t), 0.176);
    t.Interna = false;  // 1/(10 x 0.06) outside
    EXPECT_DOUBLE_EQ(*CalcolaUTubazione(t), engine::RoundToDigits(3, std::numbers::pi / (std::log(3.0) / 0.08 + 1 / 0.6)));

    // Two layers, embedded at 10 cm in a wall of 0.7, and a pair 20 cm apart.
    TDatiTubazione e = TuboAcqua(2, kTubazioneIncassata);
    e.n = 2;
    e.s = {1, 1, 0};
    e.l = {0.04, 0.05, 0};
    e.z = 10.0;
    e.lG = 0.7;
    double R = std::log(4.0 / 2) / 0.08 + std::log(6.0 / 4) / 0.1 + std::log(40.0 / 6) / 1.4;
    EXPECT_DOUBLE_EQ(*CalcolaUTubazione(e), engine::RoundToDigits(3, std::numbers::pi / R));
    e.Doppia = true;
    e.E = 20.0;
    R += std::log(std::sqrt(4 * 0.25 + 1)) / 1.4;
    EXPECT_DOUBLE_EQ(*CalcolaUTubazione(e), engine::RoundToDigits(3, std::numbers::pi / R));
}

TEST(TubazioneU, CondottiDAria)
{
    TDatiTubazione t;
    t.TipoFluido = kFluidoAria;
    t.TipoTubazione = 0;
    t.n = 1;
    t.d = 20;
    t.s[0] = 2;
    t.l[0] = 0.04;
    t.Interna = true;
    // di 0.2 m, de 0.24 m, Rs 0.13
    EXPECT_DOUBLE_EQ(*CalcolaUTubazione(t), engine::RoundToDigits(3, std::numbers::pi / (std::log(1.2) / 0.08 + 0.13 / 0.24)));
    t.Forma = 1;
    t.a = 30;
    t.b = 20;
    const double di = 1.3 * std::pow(0.06, 0.625) / std::pow(0.5, 0.25);
    const double de = 1.3 * std::pow(0.34 * 0.24, 0.625) / std::pow(0.58, 0.25);
    t.Interna = false;
    EXPECT_DOUBLE_EQ(*CalcolaUTubazione(t), engine::RoundToDigits(3, std::numbers::pi / (std::log(de / di) / 0.08 + 0.04 / de)));
}

TEST(TubazioneU, RisultatoNonDefinitoCancellaU)
{
    TDatiTubazione t = TuboAcqua(2);
    t.n = 1;
    t.s[0] = 2;
    t.l[0] = 0;  // zero conductivity
    EXPECT_FALSE(CalcolaUTubazione(t).has_value());
    TDatiTubazione g = TuboAcqua(2, kTubazioneInterrata);
    g.z = 50.0;
    g.lG = 0;
    EXPECT_FALSE(CalcolaUTubazione(g).has_value());
    TDatiTubazione a;
    a.TipoFluido = kFluidoAria;
    a.TipoTubazione = 0;
    a.n = 1;
    a.d = 20;
    a.s[0] = 2;
    a.l[0] = 0;
    EXPECT_FALSE(CalcolaUTubazione(a).has_value());
}

TEST(TubazioneU, IngressiDipendenti)
{
    EXPECT_DOUBLE_EQ(ProfonditaIncassoPredefinita(2), 10);
    EXPECT_DOUBLE_EQ(ProfonditaIncassoPredefinita(18), 10);
    EXPECT_DOUBLE_EQ(ProfonditaIncassoPredefinita(20), 11);
    EXPECT_DOUBLE_EQ(ConduttivitaPredefinita(kTubazioneIncassata), 0.7);
    EXPECT_DOUBLE_EQ(ConduttivitaPredefinita(kTubazioneInterrata), 2.0);

    TDatiTubazione t = TuboAcqua(30, kTubazioneInterrata);
    t.E = 25.0;
    t.z = 12.0;
    AdattaADiametro(t);
    EXPECT_DOUBLE_EQ(t.E.AsFloat(), 31);
    EXPECT_DOUBLE_EQ(t.z.AsFloat(), 16);
    TDatiTubazione vuoto = TuboAcqua(30, kTubazioneInterrata);
    AdattaADiametro(vuoto);
    EXPECT_TRUE(vuoto.E.IsNull());
    EXPECT_TRUE(vuoto.z.IsNull());

    EXPECT_TRUE(NotaTemperaturaVisibile(TuboAcqua(2)));
    EXPECT_FALSE(NotaTemperaturaVisibile(TuboAcqua(2, kTubazioneInAria, false)));
    TDatiTubazione isolata = TuboAcqua(2);
    isolata.n = 1;
    EXPECT_FALSE(NotaTemperaturaVisibile(isolata));
    EXPECT_EQ(TitoloTubazione(1), "Tubazione aria");
    EXPECT_EQ(TitoloTubazione(0), "Tubazione acqua");
}

TEST(TubazioneControlli, MessaggiNellOrdine)
{
    // Each step mends the previous failure and meets the next one.
    TDatiTubazione t;
    t.TipoFluido = kFluidoAcqua;
    t.n = Variant::Null();
    auto atteso = [&](const char *messaggio, TCampoTubazione campo, int strato = 0) {
        const auto e = ControllaTubazione(t);
        ASSERT_TRUE(e.has_value()) << messaggio;
        EXPECT_EQ(e->Messaggio, messaggio);
        EXPECT_EQ(e->Campo, campo);
        EXPECT_EQ(e->Strato, strato);
    };
    atteso("Tipo tubazione non valido", TCampoTubazione::TipoTubazione);
    t.TipoTubazione = kTubazioneInterrata;
    atteso("Diametro esterno tubazione non valido", TCampoTubazione::Diametro);
    t.d = 4;
    atteso("Tipo isolamento non valido", TCampoTubazione::Isolamento);
    t.n = 2;
    t.s[0] = 1;
    t.l[0] = 0.04;
    atteso("Spessore strato isolante non valido", TCampoTubazione::Spessore, 2);
    t.s[1] = 1;
    atteso("Conduttività strato isolante non valida", TCampoTubazione::Conduttivita, 2);
    t.l[1] = 0.04;
    t.z = 2.0;  // not above D / 2
    atteso("Profondità di interramento non valida", TCampoTubazione::Profondita);
    t.z = 50.0;
    atteso("Conduttività terreno non valida", TCampoTubazione::ConduttivitaIntorno);
    t.lG = 2;
    t.Doppia = true;
    t.E = 4.0;
    atteso("Interasse non valido", TCampoTubazione::Interasse);
    t.E = 10.0;
    EXPECT_FALSE(ControllaTubazione(t).has_value());

    t.TipoTubazione = kTubazioneIncassata;
    t.z = 1.0;
    atteso("Profondità di incasso non valida", TCampoTubazione::Profondita);
    t.z = 10.0;
    t.lG = 0;
    atteso("Conduttività muratura non valida", TCampoTubazione::ConduttivitaIntorno);
    // In air neither depth nor pair count.
    t.TipoTubazione = kTubazioneInAria;
    EXPECT_FALSE(ControllaTubazione(t).has_value());
}

TEST(TubazioneControlli, CondottiDAria)
{
    TDatiTubazione t;
    t.TipoFluido = kFluidoAria;
    t.TipoTubazione = 0;
    t.Forma = 1;
    t.n = 1;
    EXPECT_EQ(ControllaTubazione(t)->Messaggio, "Misura Base tubazione non valida");
    t.a = 30;
    EXPECT_EQ(ControllaTubazione(t)->Messaggio, "Misura Altezza tubazione non valida");
    t.b = 20;
    EXPECT_EQ(ControllaTubazione(t)->Messaggio, "Spessore strato isolante non valido");
    t.Forma = 0;
    EXPECT_EQ(ControllaTubazione(t)->Messaggio, "Diametro interno tubazione non valido");
}

TEST(Profilo, OreComeBit)
{
    std::array<bool, 24> ore{};
    for (int h = 8; h <= 17; ++h) ore[size_t(h)] = true;
    EXPECT_EQ(editor::impianti::ProfiloDaOre(ore), 261888);
    EXPECT_EQ(OreDaProfilo(261888), ore);
    std::array<bool, 24> tutte;
    tutte.fill(true);
    EXPECT_EQ(editor::impianti::ProfiloDaOre(tutte), (1 << 24) - 1);
    EXPECT_EQ(OreDaProfilo(Variant::Null()), (std::array<bool, 24>{}));
}

// --- distribution

TEST(Distribuzione, RendimentoRiscaldamento)
{
    EXPECT_DOUBLE_EQ(CalcolaRendDis(0, 0, 1, 1, 1, 30), 96.15);
    EXPECT_DOUBLE_EQ(FattoreDeltaT(10), 0.47);
    EXPECT_DOUBLE_EQ(FattoreDeltaT(5), 0.47);
    EXPECT_DOUBLE_EQ(FattoreDeltaT(50), 1.0);
    EXPECT_DOUBLE_EQ(FattoreDeltaT(60), 1.0);
    EXPECT_NEAR(FattoreDeltaT(41.25), 0.905, 1e-12);
    // At 50 degrees or more the table value itself.
    EXPECT_DOUBLE_EQ(CalcolaRendDis(0, 1, 0, 3, 1, 55), 87.3);
    // Centralised risers: the row of 4 storeys serves 7.
    EXPECT_DOUBLE_EQ(RendimentoBase(1, 1, 2, 3, 7), 0.972);
    EXPECT_DOUBLE_EQ(RendimentoBase(1, 1, 2, 3, 4), 0.972);
    EXPECT_DOUBLE_EQ(RendimentoBase(1, 1, 1, 0, 2), 0.938);
    EXPECT_DOUBLE_EQ(RendimentoBase(1, 0, 2, 1, 1), 0.93);
    EXPECT_DOUBLE_EQ(RendimentoBase(0, 1, 2, 2, 1), 0.94);
    // 1 - 0.1 x 0.62
    EXPECT_DOUBLE_EQ(CalcolaRendDis(1, 1, 0, 3, 2, 20), engine::RoundDecimals(2, (1 - 0.134 * 0.62) * 100));
}

TEST(Distribuzione, ListeDelCalcolatore)
{
    EXPECT_TRUE(UsaMontanti(1, 1));
    EXPECT_FALSE(UsaMontanti(0, 1));
    EXPECT_TRUE(VociSottotipo(1, 1).empty());
    EXPECT_EQ(VociSottotipo(0, 1)[0], "Tubazioni correnti nel cantinato ");
    EXPECT_EQ(VociIsolamento(0).size(), 2u);
    EXPECT_EQ(VociIsolamento(1).size(), 4u);
    EXPECT_EQ(VociTipoDistribuzione(1)[1],
              "Impianti centralizzati a montanti a distribuzione orizzontale nel piano cantinato");
}

TEST(Distribuzione, AcquaCaldaERaffrescamento)
{
    EXPECT_DOUBLE_EQ(RendDisACS(0), 89.29);
    EXPECT_DOUBLE_EQ(RendDisACS(1), 92.59);
    EXPECT_DOUBLE_EQ(LookupRendDisRaff(0, 7), 99);
    EXPECT_DOUBLE_EQ(LookupRendDisRaff(0, 1), 97.5);
    EXPECT_DOUBLE_EQ(LookupRendDisRaff(1, 3), 98);
    EXPECT_DOUBLE_EQ(LookupRendDisRaff(5, 0), 98);  // kind and storeys clamped
    EXPECT_EQ(PianiIniziali(0), 1);
    EXPECT_EQ(PianiIniziali(Variant::Null()), 1);
    EXPECT_EQ(PianiIniziali(5), 5);
}

TEST(Distribuzione, PortataDiProgetto)
{
    EXPECT_DOUBLE_EQ(DifferenzaTemperaturaPortata(kServizioRiscaldamento, 70.0, 50.0), 20);
    EXPECT_DOUBLE_EQ(CalcolaPortata(5000, 70, 50), 216);  // 215.5
    EXPECT_DOUBLE_EQ(DifferenzaTemperaturaPortata(kServizioRaffrescamento, 7.0, 12.0), 5);
    const struct {
        int Servizio;
        Variant Tf, Tr;
        const char *Messaggio;
    } casi[] = {
        {0, Variant::Null(), 50.0, "Inserire la temperatura di mandata di progetto."},
        {0, 70.0, 0.0, "Inserire la temperatura di ritorno di progetto."},
        {0, 50.0, 70.0, "La temperatura di ritorno non può essere superiore di quella di mandata."},
        {2, 12.0, 7.0, "La temperatura di mandata non può essere superiore di quella di ritorno."},
        {0, 70.0, 70.0, "Le temperature di mandata e ritorno non possono essere uguali."},
        {2, 7.0, 7.0, "Le temperature di mandata e ritorno non possono essere uguali."},
    };
    for (const auto &c : casi) {
        try {
            DifferenzaTemperaturaPortata(c.Servizio, c.Tf, c.Tr);
            ADD_FAILURE() << c.Messaggio;
        } catch (const EWarning &e) {
            EXPECT_EQ(e.Message(), c.Messaggio);
        }
    }
}

TEST(Distribuzione, StatoDellaPagina)
{
    // Hot water of a zone system with the analytic method: no temperatures,
    // activation instead of the pump stop, only water fluids.
    TRigaDistribuzione acs;
    acs.IDSistema = 5;
    acs.Servizio = kServizioACS;
    acs.MetodoCalcoloDistribuzione = 1;
    acs.Fluido = 1;
    TStatoDistribuzione s = StatoDistribuzione(acs);
    EXPECT_FALSE(s.GruppoTemperature);
    EXPECT_TRUE(s.Attivazione);
    EXPECT_FALSE(s.ArrestoPompa);
    EXPECT_TRUE(s.PannelloPerdite);
    EXPECT_EQ(s.PaginaPerdite, 1);
    EXPECT_EQ(VociFluido(kServizioACS).size(), 2u);
    acs.MetodoCalcoloDistribuzione = 0;
    s = StatoDistribuzione(acs);
    EXPECT_FALSE(s.Attivazione);
    EXPECT_TRUE(s.ArrestoPompa);
    EXPECT_TRUE(s.PannelloPerdite);  // a zone system shows its efficiency
    EXPECT_EQ(s.PaginaPerdite, 0);

    // A plant's primary distribution with method 0 hides the loss panel.
    TRigaDistribuzione primaria;
    primaria.IDCentrale = 3;
    primaria.Primario = true;
    primaria.Servizio = 0;
    primaria.Fluido = 3;
    primaria.MetodoCalcoloDistribuzione = 0;
    primaria.MetodoCalcoloTemperatura = 2;
    s = StatoDistribuzione(primaria);
    EXPECT_FALSE(s.PannelloPerdite);
    EXPECT_TRUE(s.DatiUtenza);
    EXPECT_TRUE(s.FluidoAbilitato && s.MetodoAbilitato);
    EXPECT_TRUE(s.GruppoAcqua && s.GruppoAria);
    EXPECT_FALSE(s.Portata);
    primaria.UsaDatiUtenza = true;
    primaria.Primario = false;
    s = StatoDistribuzione(primaria);
    EXPECT_FALSE(s.PannelloTemperature);
    EXPECT_FALSE(s.FluidoAbilitato);
    EXPECT_EQ(VociMetodoCalcoloDistribuzione(false)[0].second, "Perdite del circuito primario non considerate");
    EXPECT_EQ(VociMetodoCalcoloDistribuzione(true)[0].second, "UNI/TS 11300-2 - Prospetti 21/22/23 - Semplificato");
}

// --- ventilation

TEST(Ventilazione, PortataPerPersona)
{
    TDatiPortataVentilazione d;
    d.TipoCalcolo = 0;
    d.Qop = 11.0;
    d.ns = 0.5;
    d.Area = 100;
    d.Volume = 300;
    d.Efficienza = 0.8;
    d.Coefficiente = 1;
    d.Altitudine = 0;
    TRisultatoPortataVentilazione r = CalcolaPortataVentilazione(d);
    EXPECT_DOUBLE_EQ(r.Qve0.AsFloat(), 1980);
    EXPECT_DOUBLE_EQ(r.n.AsFloat(), 6.6);
    // A public room with V / (A ns) = 30: Qope = 11 + 15 x (7 - 11) / 30.
    d.LocalePubblico = true;
    d.Volume = 1500;
    r = CalcolaPortataVentilazione(d);
    EXPECT_DOUBLE_EQ(r.Qope.AsFloat(), 9);
    EXPECT_DOUBLE_EQ(r.Qve0.AsFloat(), engine::RoundToDigits(3, 9 * 3.6 * 50));
    EXPECT_DOUBLE_EQ(QopeLocalePubblico(11, 45), 7);
    EXPECT_DOUBLE_EQ(QopeLocalePubblico(6, 60), 4);
    EXPECT_DOUBLE_EQ(QopeLocalePubblico(13, 10), 13);
    // No crowding: the flow is zero.
    d.ns = Variant::Null();
    EXPECT_DOUBLE_EQ(CalcolaPortataVentilazione(d).Qve0.AsFloat(), 0);
    // Efficiency 0 gives no result.
    d.Efficienza = 0;
    EXPECT_TRUE(CalcolaPortataVentilazione(d).Qve0.IsNull());
}

TEST(Ventilazione, PortataPerSuperficieERicambi)
{
    TDatiPortataVentilazione d;
    d.TipoCalcolo = 1;
    d.Qos = 1.5;
    d.Area = 200;
    d.Volume = 600;
    d.Altitudine = 750;  // fAlt 1.09
    TRisultatoPortataVentilazione r = CalcolaPortataVentilazione(d);
    EXPECT_DOUBLE_EQ(r.Qve0.AsFloat(), engine::RoundToDigits(3, 200 * 1.5 * 1.09 * 3.6));
    EXPECT_DOUBLE_EQ(r.n.AsFloat(), engine::RoundToDigits(3, r.Qve0.AsFloat() / 600));
    d.RicambioFisso = true;
    r = CalcolaPortataVentilazione(d);
    EXPECT_DOUBLE_EQ(r.n.AsFloat(), 0.5);
    EXPECT_DOUBLE_EQ(r.Qve0.AsFloat(), 300);
    d.RicambioFisso = false;
    d.TipoCalcolo = 2;
    d.n = Variant::Null();
    EXPECT_TRUE(CalcolaPortataVentilazione(d).Qve0.IsNull());
    d.n = 0.8;
    EXPECT_DOUBLE_EQ(CalcolaPortataVentilazione(d).Qve0.AsFloat(), 480);

    EXPECT_DOUBLE_EQ(FattoreAltitudine(750), 1.09);
    EXPECT_DOUBLE_EQ(FattoreAltitudine(4000), 1.38);
    EXPECT_DOUBLE_EQ(FattoreAltitudine(-10), 1.0);
    EXPECT_TRUE(RicambioFissoAmmesso(14));
    EXPECT_TRUE(RicambioFissoAmmesso(3));
    EXPECT_FALSE(RicambioFissoAmmesso(4));
    EXPECT_FALSE(RicambioFissoAmmesso(Variant::Null()));
}

TEST(Ventilazione, TipoLocale)
{
    TDatiPortataVentilazione d;
    TLocalePortata persone{11.0, 0.5, Variant::Null(), Variant::Null(), true};
    ApplicaLocalePortata(persone, d);
    EXPECT_EQ(d.TipoCalcolo, 0);
    EXPECT_TRUE(d.LocalePubblico);
    EXPECT_DOUBLE_EQ(d.ns.AsFloat(), 0.5);
    TLocalePortata superficie{Variant::Null(), Variant::Null(), 2.0, Variant::Null(), true};
    ApplicaLocalePortata(superficie, d);
    EXPECT_EQ(d.TipoCalcolo, 1);
    EXPECT_TRUE(d.Qop.IsNull() && d.ns.IsNull());
    EXPECT_FALSE(d.LocalePubblico);
    TLocalePortata ricambi{Variant::Null(), Variant::Null(), Variant::Null(), 2.0, false};
    ApplicaLocalePortata(ricambi, d);
    EXPECT_EQ(d.TipoCalcolo, 2);
    EXPECT_TRUE(d.Qos.IsNull());
    EXPECT_DOUBLE_EQ(d.n.AsFloat(), 2);
}

TEST(Ventilazione, FCve)
{
    for (int c : {0, 4, 6, 8, 13, 20}) EXPECT_DOUBLE_EQ(CalcolaFCve(c, 0, 3, Variant::Null()), 0.6) << c;
    EXPECT_DOUBLE_EQ(CalcolaFCve(2, Variant::Null(), 0, Variant::Null()), 0.8);
    EXPECT_DOUBLE_EQ(CalcolaFCve(4, 0, 0, 0), 0.68);
    EXPECT_DOUBLE_EQ(CalcolaFCve(4, 0, 0, 1), 0.64);
    EXPECT_DOUBLE_EQ(CalcolaFCve(4, 2, 0, 2), 0.6);
    EXPECT_DOUBLE_EQ(CalcolaFCve(4, 2, 2, 1), 0.29);
    EXPECT_DOUBLE_EQ(CalcolaFCve(6, 0, 2, 1), 0.33);
    EXPECT_DOUBLE_EQ(CalcolaFCve(9, 0, 2, 2), 0.4);
    EXPECT_DOUBLE_EQ(CalcolaFCve(8, 0, 1, 1), 0.58);
    EXPECT_DOUBLE_EQ(CalcolaFCve(13, 3, 0, 2), 0.68);
    EXPECT_DOUBLE_EQ(CalcolaFCve(13, 4, 2, 2), 0.47);
    EXPECT_DOUBLE_EQ(CalcolaFCve(10, 0, 1, 1), 1.0);
    EXPECT_EQ(SensoriAmmessi(6), std::vector<int>{2});
    EXPECT_EQ(SensoriAmmessi(1).size(), 4u);
    EXPECT_EQ(SensoriAmmessi(5).size(), 3u);
    EXPECT_TRUE(ImpiantiAmmessi(3).empty());
    EXPECT_EQ(ImpiantiAmmessi(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(TipiLocaleAmmessi(13), (std::vector<int>{3, 4}));
}

TEST(Ventilazione, TassiECoefficienti)
{
    EXPECT_DOUBLE_EQ(TassoRicambioN50({0, 0, 2}), 14);
    EXPECT_DOUBLE_EQ(TassoRicambioN50({1, 0, 1}), 4);
    EXPECT_DOUBLE_EQ(TassoRicambioN50({0, 0, 5}), 0);
    EXPECT_DOUBLE_EQ(TassoRicambioNSegnato({0, 1, 2}, 3), 1.2);  // single-family: not M
    EXPECT_DOUBLE_EQ(TassoRicambioNSegnato({1, 1, 2}, 3), 1.0);  // M
    EXPECT_DOUBLE_EQ(TassoRicambioNSegnato({1, 0, 1}, 2), 0.6);
    EXPECT_DOUBLE_EQ(TassoRicambioNSegnato({1, 1, 0}, 3), 0.5);
    EXPECT_DOUBLE_EQ(TassoRicambioNSegnato({0, 0, 2}, 4), 0.5);
    const TCoefficientiVento una = CoefficientiVento(1, 2);
    EXPECT_DOUBLE_EQ(una.e, 0.02);
    EXPECT_DOUBLE_EQ(una.f, 20);
    const TCoefficientiVento piu = CoefficientiVento(0, 3);
    EXPECT_DOUBLE_EQ(piu.e, 0.10);
    EXPECT_DOUBLE_EQ(piu.f, 15);
    EXPECT_DOUBLE_EQ(CoefficientiVento(0, 0).e, 0);
}

TEST(Ventilazione, PannelliEEditorePortata)
{
    TPannelliVentilazione p = PannelliVentilazione(1, 2, true, true, false);
    EXPECT_TRUE(p.Meccanica && p.Recuperatore && p.TemperatureImmissione);
    EXPECT_FALSE(p.RecuperatoreAbilitato);
    EXPECT_TRUE(p.EtaV);
    EXPECT_FALSE(p.NSegnato);
    p = PannelliVentilazione(2, 1, Variant::Null(), true, true);
    EXPECT_TRUE(p.NSegnato && p.PortataNotturna);
    EXPECT_FALSE(p.Preriscaldamento || p.Recuperatore || p.EtaV);
    EXPECT_FALSE(PannelliVentilazione(Variant::Null(), 0, false, false, false).Meccanica);

    const TEditorPortata residenziale = EditorPortata(false, Variant::Null());
    EXPECT_EQ(residenziale.Campo, "Ricambi");
    EXPECT_EQ(residenziale.Etichetta, "Ricambi d'aria di progetto");
    EXPECT_EQ(residenziale.Unita, "vol/h");
    EXPECT_FALSE(residenziale.Abilitato);
    EXPECT_EQ(EditorPortata(false, 120.0).Campo, "PortataMinVentNaturale");
    const TEditorPortata uffici = EditorPortata(true, Variant::Null());
    EXPECT_EQ(uffici.Etichetta, "Portata minima di progetto");
    EXPECT_TRUE(uffici.Abilitato);
    EXPECT_THROW(ControllaAreaVolume({100, 0}), EWarning);
    EXPECT_NO_THROW(ControllaAreaVolume({100, 270}));
}

// --- recoverability, emission correction, mean temperature, auxiliaries

TEST(CalcoliImpianto, FattoreRecuperabilita)
{
    EXPECT_DOUBLE_EQ(CalcolaKrh(4, 0.5, 1.5).AsFloat(), 0.75);
    EXPECT_TRUE(CalcolaKrh(4, Variant::Null(), 1.5).IsNull());
    EXPECT_TRUE(CalcolaKrh(4, 0.0, 0.0).IsNull());
    EXPECT_DOUBLE_EQ(CalcolaKrh(4, 0.0, 1.0).AsFloat(), 1.0);
    EXPECT_DOUBLE_EQ(CalcolaKrh(4, 1.0, 0.0).AsFloat(), 0.0);
    const double tabella[] = {1.0, 0.95, 0.95, 0.05, 0, 0};
    for (int u : {0, 1, 2, 3, 5}) EXPECT_DOUBLE_EQ(CalcolaKrh(u, 9.0, 9.0).AsFloat(), tabella[u]);
    EXPECT_DOUBLE_EQ(CalcolaKrh(Variant::Null(), Variant::Null(), Variant::Null()).AsFloat(), 1.0);
}

TEST(CalcoliImpianto, CorrezioneEmissione)
{
    const Variant f = CalcolaFemb(true, 0.1, 2.0);
    EXPECT_DOUBLE_EQ(engine::RoundToDigits(3, f.AsFloat()), 0.952);
    EXPECT_DOUBLE_EQ(CalcolaFemb(false, Variant::Null(), Variant::Null()).AsFloat(), 1.0);
    EXPECT_TRUE(CalcolaFemb(true, Variant::Null(), 2.0).IsNull());
    EXPECT_TRUE(FembAccettabile(f));
    EXPECT_FALSE(FembAccettabile(CalcolaFemb(true, 1.0, 0.0)));
    EXPECT_FALSE(FembAccettabile(Variant::Null()));
}

TEST(CalcoliImpianto, TemperatureMedieEAusiliari)
{
    const auto &t = TemperatureTerminali();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_STREQ(t[1].Impianto, "Impianto a ventilconvettori");
    EXPECT_DOUBLE_EQ((t[1].Mandata + t[1].Ritorno) / 2, 50);

    EXPECT_DOUBLE_EQ(PotenzaAusiliari(30.0, 4), 120);
    EXPECT_DOUBLE_EQ(PotenzaAusiliari(Variant::Null(), 4), 0);
    EXPECT_EQ(TipoAusiliariIniziale(3, false, 1), 2);
    EXPECT_EQ(TipoAusiliariIniziale(5, false, 0), 1);
    EXPECT_EQ(TipoAusiliariIniziale(19, false, 3), 0);
    EXPECT_EQ(TipoAusiliariIniziale(12, false, 3), 3);
    EXPECT_EQ(TipoAusiliariIniziale(Variant::Null(), true, 3), 0);
    EXPECT_EQ(TipoAusiliariIniziale(8, true, 3), 1);
    EXPECT_EQ(TipoAusiliariIniziale(12, true, 3), 0);
    EXPECT_EQ(VociTipoAusiliari(true)[0], "Pannelli");
    EXPECT_EQ(FiltroAusiliari(2), "(ID <= 3)");
    EXPECT_EQ(FiltroAusiliari(3), "(ID >= 4)");
    EXPECT_EQ(FiltroAusiliari(0), "");
}

// --- plant page

TEST(CentraleTermica, TipiSistema)
{
    const auto tipi = RiempiTipiSistema();
    const char *attesi[] = {"Solo riscaldamento",
                            "Solo acqua calda sanitaria",
                            "Riscaldamento + acqua calda sanitaria",
                            "Solo raffrescamento",
                            "Riscaldamento + raffrescamento",
                            "Acqua calda sanitaria + raffrescamento",
                            "Riscaldamento + acqua calda sanitaria + raffrescamento"};
    ASSERT_EQ(tipi.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tipi[size_t(i)].first, i + 1);
        EXPECT_EQ(tipi[size_t(i)].second, attesi[i]);
        EXPECT_LE(tipi[size_t(i)].second.size(), 60u);
    }
}

TEST(CentraleTermica, LayoutDeiServizi)
{
    const TLayoutServizi acs = LayoutServizi(IntegerToServizi(2), false, true);
    EXPECT_EQ(acs.EtichettaTipoImpianto, "Tipo impianto per la produzione di acs:");
    EXPECT_TRUE(acs.TipoImpianto);
    EXPECT_EQ(acs.Schede, (std::array<bool, 3>{false, true, false}));
    EXPECT_FALSE(acs.UTA);
    EXPECT_TRUE(acs.ContabilizzazioneACS);
    EXPECT_FALSE(acs.ContabilizzazioneFreddo);
    EXPECT_FALSE(SchedeDescrizione(1, false, 0, IntegerToServizi(2).H, 0).Regolazione);
    EXPECT_TRUE(SchedeDescrizione(1, false, 0, true, 0).Regolazione);

    EXPECT_EQ(LayoutServizi(IntegerToServizi(3), true, false).EtichettaTipoImpianto,
              "Tipo impianto per il riscaldamento e la produzione di acs:");
    EXPECT_FALSE(LayoutServizi(IntegerToServizi(4), true, true).TipoImpianto);
    EXPECT_TRUE(LayoutServizi(IntegerToServizi(4), true, true).ContabilizzazioneFreddo);
    EXPECT_EQ(LayoutServizi(IntegerToServizi(15), false, false).Schede, (std::array<bool, 3>{true, true, true}));

    // Browse state moves to the first visible tab, edit state keeps it.
    EXPECT_EQ(SchedaDopoLayout(0, {false, true, false}, false), 1);
    EXPECT_EQ(SchedaDopoLayout(0, {false, true, false}, true), 0);
    EXPECT_EQ(SchedaDopoLayout(2, {true, false, true}, false), 2);
    EXPECT_EQ(SchedaDopoLayout(1, {false, false, false}, false), -1);
    EXPECT_EQ(ServizioOfTab(0), 0);
    EXPECT_EQ(ServizioOfTab(1), 1);
    EXPECT_EQ(ServizioOfTab(5), 2);
}

TEST(CentraleTermica, SchedeDescrizioneEMillesimi)
{
    TSchedeDescrizione s = SchedeDescrizione(1, false, 0, true, 2);  // A
    EXPECT_TRUE(s.Descrizione && s.Regolazione && s.AltriDati && s.MotivazionePotenza);
    EXPECT_FALSE(s.Descrizione2);
    s = SchedeDescrizione(1, true, 3, true, 2);  // B
    EXPECT_TRUE(s.Regolazione);
    EXPECT_FALSE(s.CentraleRegolazione || s.Descrizione || s.MotivazionePotenza);
    EXPECT_TRUE(s.Descrizione2);
    s = SchedeDescrizione(0, true, 2, true, 0);
    EXPECT_FALSE(s.Regolazione);
    EXPECT_TRUE(s.TipoFunzionamento);
    EXPECT_TRUE(ColonnaMillesimiVisibile(true, false, true));
    EXPECT_FALSE(ColonnaMillesimiVisibile(true, true, true));
    EXPECT_FALSE(ColonnaMillesimiVisibile(true, false, false));
}

// --- electric generators

TEST(GeneratoriElettrici, PotenzaDiPicco)
{
    const Variant f = FattorePotenzaTipoCelle(5);  // cadmium telluride
    EXPECT_DOUBLE_EQ(f.AsFloat(), 0.095);
    EXPECT_DOUBLE_EQ(PotenzaPicco(f, 20.0).AsFloat(), 1.9);
    EXPECT_DOUBLE_EQ(PotenzaPicco(FattorePotenzaTipoCelle(1), 10.0).AsFloat(), 1.3);
    EXPECT_TRUE(PotenzaPicco(f, Variant::Null()).IsNull());
    EXPECT_TRUE(FattorePotenzaTipoCelle(Variant::Null()).IsNull());
    EXPECT_TRUE(AreaRicalcolaPotenza(0) && AreaRicalcolaPotenza(1));
    EXPECT_FALSE(AreaRicalcolaPotenza(2));
    EXPECT_DOUBLE_EQ(EfficienzaIntegrazione(2).AsFloat(), 0.8);
    EXPECT_TRUE(EfficienzaIntegrazione(Variant::Null()).IsNull());
    const TModalitaPotenza m1 = ModalitaPotenza(1), m2 = ModalitaPotenza(2);
    EXPECT_TRUE(m1.FattoreVisibile && m1.FattoreEditabile && !m1.PotenzaEditabile);
    EXPECT_TRUE(!m2.FattoreVisibile && m2.PotenzaEditabile);
}

TEST(GeneratoriElettrici, TitoliEPagine)
{
    EXPECT_EQ(TitoloGeneratoreElettrico(2), "Generatore eolico");
    EXPECT_EQ(TitoloGrigliaEpv(2), "Energia prodotta dal generatore eolico [kWh]");
    EXPECT_EQ(ParolaTipologiaElettrica(7), "");
    EXPECT_EQ(PaginaGeneratoreElettrico(1, true), TPaginaElettrica::FotovoltaicoEdificio);
    EXPECT_EQ(PaginaGeneratoreElettrico(1, false), TPaginaElettrica::Fotovoltaico);
    EXPECT_EQ(PaginaGeneratoreElettrico(3, true), TPaginaElettrica::Generico);
    EXPECT_EQ(PaginaGeneratoreElettrico(4, true), TPaginaElettrica::Nessuna);
}

TEST(GeneratoriElettrici, SerieMensiliComeLeLeggeIlCaricatore)
{
    const std::string zeri = ScriviEpv(TMensili{});
    EXPECT_EQ(zeri.size(), 60u);
    std::string atteso;
    for (int i = 0; i < 12; ++i) atteso += "    0";
    EXPECT_EQ(zeri, atteso);
    EXPECT_EQ(LeggiEpv(""), TMensili{});

    TMensili v{};
    for (int i = 0; i < 12; ++i) v[size_t(i)] = 1000.0 * i + 7;
    v[11] = 99999;
    const std::string testo = ScriviEpv(v);
    EXPECT_EQ(testo.size(), 60u);
    EXPECT_EQ(testo.substr(55), "99999");
    // What the loader reads.
    engine::TUNIMonthValues letti;
    engine::StrToMonthlyW5B(testo, letti);
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(letti[m], v[size_t(m - 1)]);
    EXPECT_EQ(LeggiEpv(testo), v);

    v[3] = 100000;
    EXPECT_THROW(ScriviEpv(v), EWarning);
    v[3] = -1;
    EXPECT_THROW(ScriviEpv(v), EWarning);

    TMensili albedo;
    albedo.fill(0.2);
    const std::string a = ScriviAlbedo(albedo);
    std::string dodici;
    for (int i = 0; i < 12; ++i) dodici += "0.20";
    EXPECT_EQ(a, dodici);
    EXPECT_DOUBLE_EQ(AlbedoMedio(LeggiAlbedo(a)), 0.2);
    engine::TUNIMonthValues alb;
    engine::StrToMonthlyW4(a, alb);
    EXPECT_DOUBLE_EQ(alb[7], 0.2);
    albedo[0] = 10;
    EXPECT_THROW(ScriviAlbedo(albedo), EWarning);
    EXPECT_EQ(LeggiAlbedo(""), TMensili{});
}

std::unique_ptr<TXMLDocument> Documento(const std::string &xml)
{
    auto d = std::make_unique<TXMLDocument>();
    d->LoadFromBytes(xml, "");
    return d;
}

TEST(GeneratoriElettrici, ProduzioneDagliAppunti)
{
    try {
        LeggiProduzioneFotovoltaico(nullptr);
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_EQ(e.Message(), kMsgProduzioneNonTrovata);
    }
    auto altro = Documento("<Document id=\"SolareTermico\"><Generatore><Note>x</Note></Generatore></Document>");
    EXPECT_THROW(LeggiProduzioneFotovoltaico(altro.get()), EWarning);

    std::string mesi;
    const char *nomi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
    for (int m = 0; m < 12; ++m)
        mesi += std::string("<") + nomi[m] + ">" + std::to_string(100 + m) + "</" + nomi[m] + ">";
    // Only the exchange root counts.
    auto radice = Documento("<Document id=\"Fotovoltaico\"><Generatore><Efv>" + mesi + "</Efv></Generatore></Document>");
    EXPECT_THROW(LeggiProduzioneFotovoltaico(radice.get()), EWarning);
    auto fv = Documento("<Tessaril id=\"Fotovoltaico\"><Generatore><Note>Campo sud</Note><Efv>" + mesi +
                        "</Efv></Generatore></Tessaril>");
    const TProduzioneFotovoltaico p = LeggiProduzioneFotovoltaico(fv.get(), {"jan", "feb", "mar", "apr", "may", "jun",
                                                                             "jul", "aug", "sep", "oct", "nov", "dec"});
    EXPECT_EQ(p.Note, "Campo sud");
    for (int m = 0; m < 12; ++m) EXPECT_DOUBLE_EQ(p.Efv[size_t(m)], 100 + m);

    // Content named in the writer's language still reads.
    auto vecchio = Documento("<Tessaril id=\"Fotovoltaico\"><Generatore><Efv><jan>5</jan><may>9</may><dic>3</dic>"
                             "</Efv></Generatore></Tessaril>");
    const TProduzioneFotovoltaico q = LeggiProduzioneFotovoltaico(
        vecchio.get(), {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"});
    EXPECT_DOUBLE_EQ(q.Efv[0], 5);
    EXPECT_DOUBLE_EQ(q.Efv[4], 9);
    EXPECT_DOUBLE_EQ(q.Efv[11], 3);
    EXPECT_DOUBLE_EQ(q.Efv[1], 0);
}

} // namespace
