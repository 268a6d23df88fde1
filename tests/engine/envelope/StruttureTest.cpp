// Layers and structure types: transmittance, surface mass and the periodic
// characteristics of UNI EN ISO 13786, checked against an independent
// computation (complex wave number, phase followed continuously through the
// thickness).

#include "EnvelopeTestLocali.h"
#include "TestEngine.h"

#include "../core/TestXml.h"

#include "engine/core/Utils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNICategoriaMateriale;
using enum TUNITipoStruttura;
using Complex = std::complex<double>;
// Expected wherever a zero conductance or an uncalculated structure is read: R and U then come out
// infinite, and the tests compare with this value.
const double kInf = std::numeric_limits<double>::infinity();

// A layer of the reference computation; an air gap when Gap.
struct TStratoRif {
    // The order matters because layers are written as positional braces. For a gap the matrix
    // reads R alone, while d and rho still enter the surface mass.
    double d, lambda, rho, c;
    // Layers that leave the category out count as masonry, so their mass is included; plaster is
    // the category that Riferimento leaves out of it.
    TUNICategoriaMateriale Categoria = uecmMurature;
    bool Gap = false, Ventilata = false;
    // Riempi also reads it for a solid layer with zero lambda. Riferimento doesn't: it would
    // divide d by that zero, so such a layer must reach it rewritten as a gap.
    double R = 0;  // of a gap
};

// Field order matches the braces that hold hand-computed results. dt is in hours, C in J/(m2 K)
// and Massa in kg/m2.
struct TRisultato {
    double U, Y, f, dt, C, Massa;
};

using TMat = std::array<Complex, 4>;  // Z11, Z12, Z21, Z22

// Row-major 2x2 product. It doesn't commute: the layers run from inside to outside, so each new
// layer must be passed as A, on the left of what is already accumulated.
TMat Prod(const TMat &A, const TMat &B)
{
    return {A[0] * B[0] + A[1] * B[2], A[0] * B[1] + A[1] * B[3], A[2] * B[0] + A[3] * B[2],
            A[2] * B[1] + A[3] * B[3]};
}

// With R = 0 this is the identity, so a resistance can grow from nothing without a jump in phase.
TMat Res(double R) { return {1.0, -R, 0.0, 1.0}; }

// A homogeneous layer through its complex wave number (1 + i) / delta.
TMat Omogeneo(double d, double lambda, double rho, double c)
{
    // Depth at which a 24 h wave (86400 s) is damped by a factor e. For lambda 2, rho 2400 and c
    // 1000 it is sqrt(172800 / 7539822), about 0.151 m. A zero rho or c makes it infinite, k
    // becomes zero and the matrix below turns into 0/0, so massless layers have to go through Res.
    const double delta = std::sqrt(lambda * 86400 / (kPi * rho * c));
    const Complex k = Complex(1, 1) / delta;
    // The determinant is cosh^2 - sinh^2 = 1, as for a pure resistance. Z12 carries the minus sign
    // that segui removes before it takes the phase.
    return {std::cosh(k * d), -std::sinh(k * d) / (lambda * k), -lambda * k * std::sinh(k * d), std::cosh(k * d)};
}

// U, Y, decrement factor, time shift (the phase of -Z12 followed while every
// layer grows from nothing), C and surface mass of the layers from the inside out.
TRisultato Riferimento(const std::vector<TStratoRif> &strati, double Rsi, double Rse, double Unota = 0)
{
    // RseEff starts as the outer surface resistance and is replaced if a ventilated gap is met, so
    // it is added to Rtot only after the loop.
    double Rtot = Rsi, RseEff = Rse, massa = 0;
    for (const auto &s : strati) {
        if (s.Gap && s.Ventilata) {
            // The air in a ventilated gap is treated as a second inner surface. Brick of 0.25 m
            // behind such a gap gives 0.13 + 0.694 + 0.13 = 0.954, whatever lies beyond it.
            RseEff = Rsi;
            break;
        }
        Rtot += s.Gap ? s.R : s.d / s.lambda;
    }
    Rtot += RseEff;
    TMat Z = Res(Rsi);
    double ultima = 0, totale = 0;
    // arg only knows the phase within one turn, so the steps are summed instead. Each difference
    // is brought into (-pi, pi]: going from 3.1 to -3.1 is read as +0.083, not -6.2. This holds as
    // long as a single step turns the phase by less than half a turn.
    auto segui = [&](const TMat &M) {
        double p = std::arg(-M[1]);
        double dp = p - ultima;
        while (dp > kPi) dp -= 2 * kPi;
        while (dp <= -kPi) dp += 2 * kPi;
        totale += dp;
        ultima = p;
    };
    // Steps per layer. At 1.2 m of concrete, about 7.9 penetration depths, each step turns the
    // phase by only some thousandths of a radian.
    const int passi = 2000;
    for (const auto &s : strati)
        if (s.Categoria != uecmIntonaci) massa += s.rho * s.d;
    // The periodic matrix takes the layers of the steady state: none from a ventilated gap outwards.
    for (const auto &s : strati) {
        // Must stop at the same layer as the resistance loop above; otherwise Y and Rtot would
        // describe different walls and the decrement factor would be meaningless.
        if (s.Gap && s.Ventilata) break;
        for (int k = 1; k <= passi; ++k)
            segui(Prod(s.Gap ? Res(s.R * k / passi) : Omogeneo(s.d * k / passi, s.lambda, s.rho, s.c), Z));
        // Z moves on only after the layer has fully grown: the partial matrices above are built on
        // the layers before it, not on one another.
        Z = Prod(s.Gap ? Res(s.R) : Omogeneo(s.d, s.lambda, s.rho, s.c), Z);
    }
    // The outer surface resistance holds no heat but still turns the phase, since it adds RseEff
    // times Z22 to -Z12. It therefore has to be followed in steps like a layer.
    for (int k = 1; k <= passi; ++k) segui(Prod(Res(RseEff * k / passi), Z));
    Z = Prod(Res(RseEff), Z);
    // A given U replaces only the reported one. The decrement factor below still multiplies Y by
    // Rtot, the resistance of the layers themselves.
    double U = Unota > 0 ? Unota : 1 / Rtot;
    double Y = std::abs(1.0 / Z[1]);
    // A full turn of phase is 24 h. C is T / (2 pi) * |Z11 - 1| / |Z12|, which is zero when there
    // are only resistances, because Z11 then stays 1.
    return {U, Y, Y * Rtot, totale / (2 * kPi) * 24, 86400 / (2 * kPi) * std::abs(Z[0] - 1.0) / std::abs(Z[1]), massa};
}

// The same layers in a structure of the engine.
void Riempi(const IUNIStrutturaPtr &s, const std::vector<TStratoRif> &strati)
{
    // Layers are appended, never replaced, so a test can call this more than once and add a layer
    // by hand in between.
    for (const auto &r : strati) {
        IUNIStratoPtr l = s->GetStrati()->Add();
        l->SetSpessore(r.d);
        l->SetCategoria(r.Categoria);
        if (r.Gap) {
            // Overrides the category set just above: a gap in the reference list may carry another
            // one, but the engine must see an air gap.
            l->SetCategoria(uecmIntercapedini);
            // Density and specific heat are not passed on for a gap, so a reference gap with a rho
            // would not match the engine's surface mass when filled from here.
            l->SetR(r.R);
            l->SetIntercapedine(r.Ventilata ? TUNITipoIntercapedine::uetiVentilata
                                            : TUNITipoIntercapedine::uetiNonVentilata);
        } else {
            // A layer without a conductivity is given by its resistance.
            if (r.lambda == 0 && r.R > 0)
                l->SetR(r.R);
            else
                l->SetConduttivita(r.lambda);
            l->SetDensita(r.rho);
            l->SetCaloreSpecifico(r.c);
        }
    }
}

// The periodic values get wider tolerances than U because they come from two different
// computations. C also has an absolute margin: when the expected C is zero, as with gaps alone, a
// purely relative one would demand exact equality.
void ConfrontaConRiferimento(const IUNIStrutturaPtr &s, const TRisultato &r, const std::string &what)
{
    EXPECT_NEAR(s->GetU(), r.U, 1e-12 * r.U) << what;
    EXPECT_NEAR(s->GetY(), r.Y, 1e-9 * r.Y) << what;
    EXPECT_NEAR(s->GetSmorzamento(), r.f, 1e-9) << what;
    EXPECT_NEAR(s->GetSfasamento(), r.dt, 1e-6) << what;
    EXPECT_NEAR(s->GetC(), r.C, 1e-6 * r.C + 1e-9) << what;
    EXPECT_NEAR(s->GetMassa(), r.Massa, 1e-9) << what;
}

// Thickness, conductivity, density, specific heat, category. Being plaster, it adds resistance and
// heat storage but no surface mass.
const TStratoRif kIntonacoInterno{0.015, 0.70, 1400, 1000, uecmIntonaci};
const TStratoRif kLaterizio{0.25, 0.36, 800, 840, uecmMurature};
// Its resistance, 0.06 / 0.036 = 1.67, outweighs the brick's 0.69, while it brings only 1.5 kg/m2.
const TStratoRif kEPS{0.06, 0.036, 25, 1450, uecmPlasticheCellulari};
const TStratoRif kIntonacoEsterno{0.01, 0.90, 1800, 1000, uecmIntonaci};
// Heavy and conductive, so its position relative to the insulation strongly changes the periodic
// results.
const TStratoRif kCalcestruzzo{0.20, 2.0, 2400, 1000, uecmCalcestruzzo};

// Each test gets a fresh engine, and its structures are created inside the catalogue of that
// engine so that they can reach it through their owner.
class StruttureTest : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_shared<TEngineProva>(); }
    IUNIStrutturaPtr Nuova(TUNITipoStruttura tipo = uetsPareteEsterna)
    {
        IUNIStrutturaPtr s = engine->Strutture->Add();
        // Setting the kind also sets Rsi and Rse, which the expected values rely on: 0.13 and 0.04
        // for the default external wall.
        s->SetTipo(tipo);
        return s;
    }
    std::shared_ptr<TEngineProva> engine;
};

// ---------------------------------------------------------------------------

TEST(Strato, ConductivityAndConductanceFollowEachOther)
{
    // Used without an owner: the relations between thickness, conductivity and conductance need
    // nothing from the engine.
    TUNIStrato s;
    EXPECT_EQ(s.GetTipoStrato(), TUNITipoStrato::uetsConduttivita);
    EXPECT_EQ(s.GetCategoria(), uecmNull);
    EXPECT_EQ(s.GetSpessore(), 0);
    s.SetSpessore(0.3);
    s.SetConduttivita(0.5);
    EXPECT_DOUBLE_EQ(s.GetConduttanza(), 0.5 / 0.3);
    EXPECT_DOUBLE_EQ(s.GetR(), 0.6);
    s.SetSpessore(0.2);  // the given conductivity stays, the conductance follows
    EXPECT_EQ(s.GetConduttivita(), 0.5);
    // 0.5 / 0.2 = 2.5. The previous conductance, 0.5 / 0.3, must not survive the change of
    // thickness.
    EXPECT_DOUBLE_EQ(s.GetConduttanza(), 2.5);

    // Writing the conductance makes it the given value, and the conductivity is now derived: 2 *
    // 0.2 = 0.4.
    s.SetConduttanza(2);
    EXPECT_EQ(s.GetTipoStrato(), TUNITipoStrato::uetsConduttanza);
    EXPECT_DOUBLE_EQ(s.GetConduttivita(), 0.4);
    s.SetSpessore(0.1);  // the given conductance stays, the conductivity follows
    EXPECT_EQ(s.GetConduttanza(), 2);
    EXPECT_DOUBLE_EQ(s.GetConduttivita(), 0.2);
    EXPECT_EQ(s.GetR(), 0.5);
    // A resistance is kept as its inverse, 1 / 0.25 = 4, so the layer remains one given by
    // conductance.
    s.SetR(0.25);
    EXPECT_EQ(s.GetConduttanza(), 4);
    EXPECT_EQ(s.GetTipoStrato(), TUNITipoStrato::uetsConduttanza);

    s.SetMu(12);
    // Equivalent air thickness is mu times thickness: 12 * 0.1 = 1.2.
    EXPECT_DOUBLE_EQ(s.GetSd(), 1.2);
    s.SetCategoria(uecmIntercapedini);
    // As a gap the layer answers a fixed 0.01, even though mu is still 12 and the thickness 0.1.
    EXPECT_EQ(s.GetSd(), 0.01);
    s.SetConduttanza(0);
    // Zero conductance must give an infinite resistance, not an error; a structure with such a
    // layer then gets U = 0.
    EXPECT_EQ(s.GetR(), kInf);
}

// Writing both values would leave the file open to contradiction once the thickness changes, so
// TipoStrato records which of the two is present.
TEST(Strato, OnlyTheGivenValueIsStored)
{
    TUNIStrato s;
    s.SetSpessore(0.1);
    s.SetConduttanza(5);
    s.SetMu(1);
    auto doc = NewDoc("Strato");
    s.SaveToXML(doc->EnsureRoot());
    // Compared as a whole string, so element order counts too. There is no Conduttivita, and no
    // Intercapedine because the category isn't an air gap.
    EXPECT_EQ(BodyXml(*doc), "<Strato><Spessore>0.1</Spessore><TipoStrato>1</TipoStrato><Conduttanza>5</Conduttanza>"
                             "<Mu>1</Mu><Densita>0</Densita><CaloreSpecifico>0</CaloreSpecifico><Categoria>0</Categoria>"
                             "</Strato>");
    TUNIStrato back;
    back.LoadFromXML(doc->EnsureRoot());
    EXPECT_EQ(back.GetTipoStrato(), TUNITipoStrato::uetsConduttanza);
    EXPECT_EQ(back.GetConduttanza(), 5);
    // Not in the file: rebuilt on loading from 5 * 0.1, so it depends on the thickness having been
    // read as well.
    EXPECT_DOUBLE_EQ(back.GetConduttivita(), 0.5);

    TUNIStrato gap;
    gap.SetSpessore(0.04);
    gap.SetConduttivita(0.2);
    gap.SetCategoria(uecmIntercapedini);
    gap.SetIntercapedine(TUNITipoIntercapedine::uetiVentilata);
    auto doc2 = NewDoc("Strato");
    gap.SaveToXML(doc2->EnsureRoot());
    std::string xml = BodyXml(*doc2);
    EXPECT_NE(xml.find("<Conduttivita>0.2</Conduttivita>"), std::string::npos);
    EXPECT_EQ(xml.find("<Conduttanza>"), std::string::npos);
    // The kind of gap is written after the category, at the very end of the layer.
    EXPECT_NE(xml.find("<Categoria>6</Categoria><Intercapedine>1</Intercapedine></Strato>"), std::string::npos);
    TUNIStrato gapBack;
    gapBack.LoadFromXML(doc2->EnsureRoot());
    // The opposite direction: conductivity was saved, and 0.2 / 0.04 = 5 is derived again.
    EXPECT_DOUBLE_EQ(gapBack.GetConduttanza(), 5);
    EXPECT_TRUE(IsIntercapedineVentilata(gapBack));
}

TEST_F(StruttureTest, KindSetsTheSurfaceResistances)
{
    // Kind, expected Rsi, expected Rse. Kinds between two indoor spaces have the same value on
    // both sides; those facing outside have 0.04 there.
    const std::tuple<TUNITipoStruttura, double, double> cases[] = {
        {uetsPareteEsterna, 0.13, 0.04},   {uetsPareteInterna, 0.13, 0.13}, {uetsPavimentoEsterno, 0.17, 0.04},
        {uetsPavimentoInterno, 0.17, 0.17}, {uetsSolaio, 0.13, 0.13},       {uetsSoffittoInterno, 0.10, 0.10},
        {uetsSoffittoEsterno, 0.10, 0.04},
    };
    IUNIStrutturaPtr s = Nuova();
    EXPECT_EQ(s->GetRsi(), 0.13);
    EXPECT_EQ(s->GetRse(), 0.04);
    EXPECT_EQ(s->GetEmissivita(), 0.9);
    // Before any calculation U is infinite and not marked as given.
    EXPECT_EQ(s->GetU(), kInf);
    EXPECT_FALSE(s->GetUnota());
    for (auto [tipo, rsi, rse] : cases) {
        // Set again before each kind, so that the check below shows the change of resistances
        // leaving U alone until Calcola is called.
        s->SetU(0.7);
        s->SetTipo(tipo);
        EXPECT_EQ(s->GetRsi(), rsi) << int(tipo);
        EXPECT_EQ(s->GetRse(), rse) << int(tipo);
        EXPECT_EQ(s->GetU(), 0.7);  // not recalculated
    }
}

TEST_F(StruttureTest, WritingUMarksItAsGivenWritingRDoesNot)
{
    IUNIStrutturaPtr s = Nuova();
    // U follows as 1 / 2 = 0.5 but stays free to be overwritten by a calculation.
    s->SetR(2);
    EXPECT_EQ(s->GetU(), 0.5);
    EXPECT_FALSE(s->GetUnota());
    s->SetU(0.25);
    EXPECT_TRUE(s->GetUnota());
    EXPECT_EQ(s->GetR(), 4);

    // A given U stays through the calculation; the decrement factor still
    // compares Y with the U of the layers it was computed from.
    Riempi(s, {kLaterizio});
    s->Calcola();
    EXPECT_EQ(s->GetU(), 0.25);
    // The last argument only replaces the U in the expected result; the other values still come
    // from the brick and its surface resistances.
    TRisultato r = Riferimento({kLaterizio}, 0.13, 0.04, 0.25);
    // The sum is the resistance of the layers, about 0.864, and not the 4 that the declared U
    // implies.
    EXPECT_NEAR(s->GetSmorzamento(), s->GetY() * (0.13 + 0.25 / 0.36 + 0.04), 1e-12);
    ConfrontaConRiferimento(s, r, "Unota");
}

TEST_F(StruttureTest, ADeclaredUDoesNotChangeTheDecrementFactor)
{
    // A light roof whose maker declares a U far below its layers' own: Y over
    // the declared U came out above 1 (and failed the damping check <= 0.4).
    const std::vector<TStratoRif> strati = {kIntonacoInterno, {0.04, 0.04, 30, 1400}, {0.02, 0.13, 500, 1600}};
    IUNIStrutturaPtr calcolata = Nuova(), dichiarata = Nuova();
    for (const auto &s : {calcolata, dichiarata}) {
        s->SetTipo(uetsSoffittoEsterno);
        Riempi(s, strati);
    }
    dichiarata->SetU(0.25);
    calcolata->Calcola();
    dichiarata->Calcola();
    EXPECT_EQ(dichiarata->GetU(), 0.25);
    EXPECT_GT(dichiarata->GetY() / 0.25, 1);
    // Exact equality is intended: declaring U must not enter the periodic calculation at all.
    EXPECT_EQ(dichiarata->GetY(), calcolata->GetY());
    EXPECT_EQ(dichiarata->GetSmorzamento(), calcolata->GetSmorzamento());
    EXPECT_NEAR(dichiarata->GetSmorzamento(), calcolata->GetY() / calcolata->GetU(), 1e-15);
    // Together with the next line this keeps the example meaningful: the factor is above the
    // limit, yet below 1 as a ratio to the layers' own U must be here.
    EXPECT_GT(dichiarata->GetSmorzamento(), 0.4);
    EXPECT_LT(dichiarata->GetSmorzamento(), 1);
}

TEST_F(StruttureTest, MultilayerWall)
{
    IUNIStrutturaPtr s = Nuova();
    const std::vector<TStratoRif> strati = {kIntonacoInterno, kLaterizio, kEPS, kIntonacoEsterno};
    Riempi(s, strati);
    s->Calcola();
    // Adds up to about 2.564, hence the 0.390 checked below.
    const double R = 0.13 + 0.015 / 0.70 + 0.25 / 0.36 + 0.06 / 0.036 + 0.01 / 0.9 + 0.04;
    EXPECT_NEAR(s->GetU(), 1 / R, 1e-12);
    EXPECT_NEAR(s->GetU(), 0.390, 5e-4);
    // Plasters bring no surface mass.
    EXPECT_DOUBLE_EQ(s->GetMassa(), 0.25 * 800 + 0.06 * 25);
    ConfrontaConRiferimento(s, Riferimento(strati, 0.13, 0.04), "multilayer wall");
    // An insulated heavy wall: damped and late.
    EXPECT_LT(s->GetSmorzamento(), 0.5);
    // Loose bounds that don't depend on the reference, so an error shared by both computations
    // would still have to give a plausible wall.
    EXPECT_GT(s->GetSfasamento(), 8);
    EXPECT_LT(s->GetSfasamento(), 24);

    // A layer given by its conductance and a still air gap count by their resistance.
    IUNIStrutturaPtr t = Nuova();
    Riempi(t, {kIntonacoInterno});
    IUNIStratoPtr blocco = t->GetStrati()->Add();
    blocco->SetSpessore(0.2);
    // The reference has no conductance field, so it gets the equivalent conductivity 1.8 * 0.2 =
    // 0.36, which gives the same resistance 1 / 1.8.
    blocco->SetConduttanza(1.8);
    blocco->SetDensita(900);
    blocco->SetCaloreSpecifico(840);
    Riempi(t, {{0.05, 0, 0, 0, uecmIntercapedini, true, false, 0.18}, kIntonacoEsterno});
    t->Calcola();
    EXPECT_NEAR(t->GetU(), 1 / (0.13 + 0.015 / 0.7 + 1 / 1.8 + 0.18 + 0.01 / 0.9 + 0.04), 1e-12);
    ConfrontaConRiferimento(t,
                            Riferimento({kIntonacoInterno, {0.2, 1.8 * 0.2, 900, 840},
                                         {0.05, 0, 0, 0, uecmIntercapedini, true, false, 0.18}, kIntonacoEsterno},
                                        0.13, 0.04),
                            "conductance and gap");
}

TEST_F(StruttureTest, AVentilatedGapCutsTheSameLayersFromUAndFromThePeriodicResults)
{
    // The 0.16 must have no effect: a ventilated gap ends the calculation before its own
    // resistance is added.
    const TStratoRif gap{0.04, 0, 0, 0, uecmIntercapedini, true, true, 0.16};
    const TStratoRif rivestimento{0.03, 1.3, 2300, 1000, ueRocce};
    const std::vector<TStratoRif> strati = {kLaterizio, gap, kEPS, rivestimento};
    IUNIStrutturaPtr s = Nuova();
    Riempi(s, strati);
    s->Calcola();
    // About 1.048. The outer 0.04 is replaced by a second 0.13, and neither gap, insulation nor
    // cladding appears.
    EXPECT_NEAR(s->GetU(), 1 / (0.13 + 0.25 / 0.36 + 0.13), 1e-12);
    ConfrontaConRiferimento(s, Riferimento(strati, 0.13, 0.04), "ventilated gap");
    // The wall behind the gap is the brick alone between two inner surface
    // resistances, for Y and the decrement factor as for U.
    const TRisultato nuda = Riferimento({kLaterizio}, 0.13, 0.13);
    EXPECT_NEAR(s->GetY(), nuda.Y, 1e-9 * nuda.Y);
    EXPECT_NEAR(s->GetSmorzamento(), nuda.f, 1e-9);
    EXPECT_NEAR(s->GetSfasamento(), nuda.dt, 1e-6);
    // The layers beyond the gap still count in the surface mass, not in the rest.
    EXPECT_DOUBLE_EQ(s->GetMassa(), 0.25 * 800 + 0.06 * 25 + 0.03 * 2300);
    const double u = s->GetU(), y = s->GetY(), f = s->GetSmorzamento(), dt = s->GetSfasamento(), m = s->GetMassa();
    // Index 3 is the cladding, counted from zero. Doubling it changes the mass alone, and the rest
    // must be bit for bit the same because none of its inputs changed.
    s->GetStrati()->GetItem(3)->SetSpessore(0.06);
    s->Calcola();
    EXPECT_EQ(s->GetU(), u);
    EXPECT_EQ(s->GetY(), y);
    EXPECT_EQ(s->GetSmorzamento(), f);
    EXPECT_EQ(s->GetSfasamento(), dt);
    EXPECT_GT(s->GetMassa(), m);
}

TEST_F(StruttureTest, APlasterLayerChangesThePeriodicResultsButNotTheMass)
{
    IUNIStrutturaPtr nuda = Nuova(), intonacata = Nuova();
    Riempi(nuda, {kCalcestruzzo, kEPS});
    Riempi(intonacata, {kIntonacoInterno, kCalcestruzzo, kEPS});
    nuda->Calcola();
    intonacata->Calcola();
    // The plaster weighs 0.015 * 1400 = 21 kg/m2, so counting it would be plainly visible.
    EXPECT_EQ(nuda->GetMassa(), intonacata->GetMassa());
    EXPECT_NE(nuda->GetY(), intonacata->GetY());
    EXPECT_NE(nuda->GetC(), intonacata->GetC());
    EXPECT_NE(nuda->GetSfasamento(), intonacata->GetSfasamento());
    ConfrontaConRiferimento(intonacata, Riferimento({kIntonacoInterno, kCalcestruzzo, kEPS}, 0.13, 0.04), "plaster");
}

TEST_F(StruttureTest, ACeilingTakesItsLayersFromTheLastOne)
{
    const std::vector<TStratoRif> strati = {kCalcestruzzo, kEPS, kIntonacoEsterno};
    IUNIStrutturaPtr parete = Nuova(uetsPareteInterna), soffitto = Nuova(uetsSoffittoInterno);
    Riempi(parete, strati);
    Riempi(soffitto, strati);
    parete->Calcola();
    soffitto->Calcola();
    // The margins make sure this build-up is asymmetric enough to matter; with a symmetric one the
    // reversed order could not be told from the direct one.
    EXPECT_GT(std::fabs(parete->GetC() - soffitto->GetC()), 0.2 * parete->GetC());
    EXPECT_GT(std::fabs(parete->GetSfasamento() - soffitto->GetSfasamento()), 0.2);
    // Riferimento always reads from inside outwards, so for a ceiling the list has to be turned
    // round first: plaster, insulation, concrete.
    const std::vector<TStratoRif> rovesciati(strati.rbegin(), strati.rend());
    ConfrontaConRiferimento(soffitto, Riferimento(rovesciati, 0.10, 0.10), "internal ceiling");
    ConfrontaConRiferimento(parete, Riferimento(strati, 0.13, 0.13), "internal wall");

    IUNIStrutturaPtr tetto = Nuova(uetsSoffittoEsterno);
    Riempi(tetto, strati);
    tetto->Calcola();
    // The external roof reverses its layers too, but with 0.04 on the outer side.
    ConfrontaConRiferimento(tetto, Riferimento(rovesciati, 0.10, 0.04), "roof");
}

TEST_F(StruttureTest, HeavyWallsLagMoreThanADay)
{
    // One layer of xi above 2.25 pi: its own phase hides a whole turn.
    IUNIStrutturaPtr s = Nuova();
    // The penetration depth is 0.151 m, so xi = 1.2 / 0.151, about 7.93, against a threshold of
    // 7.07.
    const TStratoRif muro{1.2, 2.0, 2400, 1000, uecmCalcestruzzo};
    Riempi(s, {muro});
    s->Calcola();
    EXPECT_GT(s->GetSfasamento(), 24);
    ConfrontaConRiferimento(s, Riferimento({muro}, 0.13, 0.04), "heavy wall");

    // Thicknesses around a turn of the layer alone.
    const double delta = std::sqrt(2.0 * 86400 / (kPi * 2400 * 1000));
    // The phase of a thick layer is close to xi - pi / 4, so it completes one turn at 2.25 pi and
    // two at 4.25 pi. Values just below and above catch a turn that is lost or counted twice.
    for (double xi : {2.25 * kPi - 0.0005, 2.25 * kPi, 2.25 * kPi + 0.0005, 4.25 * kPi - 0.0002, 4.25 * kPi + 0.0002}) {
        IUNIStrutturaPtr t = Nuova();
        const TStratoRif m{xi * delta, 2.0, 2400, 1000, uecmCalcestruzzo};
        Riempi(t, {m});
        t->Calcola();
        ConfrontaConRiferimento(t, Riferimento({m}, 0.13, 0.04), "xi " + std::to_string(xi));
    }
}

TEST_F(StruttureTest, RandomBuildUpsMatchTheIndependentComputation)
{
    // A fixed seed repeats the same cases on every run, so the case number in a failure message is
    // enough to find it again.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> u01(0, 1);
    // The zero thickness is a placeholder, filled in with a random one when the material is
    // picked.
    const TStratoRif materiali[] = {
        {0, 2.0, 2400, 1000, uecmCalcestruzzo}, {0, 0.035, 30, 1400, uecmFibreMinerali},
        {0, 0.6, 1600, 840, uecmMurature},      {0, 0.7, 1400, 1000, uecmIntonaci},
        {0, 0.13, 500, 1600, uecmLegnami},      {0, 3.0, 2700, 1000, ueRocce},
    };
    for (int caso = 0; caso < 150; ++caso) {
        std::vector<TStratoRif> strati;
        // From 1 to 5 layers, since the random number stays below 1.
        int n = 1 + int(u01(rng) * 5);
        for (int i = 0; i < n; ++i) {
            if (u01(rng) < 0.15) {
                // About three gaps in ten are ventilated, and R lies between 0.10 and 0.25. Braces
                // evaluate their elements left to right, so the order of the two random draws is
                // fixed.
                strati.push_back({0.03, 0, 0, 0, uecmIntercapedini, true, u01(rng) < 0.3, 0.1 + 0.15 * u01(rng)});
            } else {
                TStratoRif m = materiali[int(u01(rng) * 6)];
                // Insulation goes up to 0.21 m and the other materials up to 0.41 m.
                m.d = 0.01 + u01(rng) * (m.lambda < 0.1 ? 0.2 : 0.4);
                strati.push_back(m);
            }
        }
        // Both kinds read their layers from the first one, so the list can go to the reference
        // without being reversed.
        const TUNITipoStruttura tipo = u01(rng) < 0.5 ? uetsPareteEsterna : uetsPavimentoEsterno;
        IUNIStrutturaPtr s = Nuova(tipo);
        Riempi(s, strati);
        s->Calcola();
        // The surface resistances come from the engine itself, so this test doesn't check them;
        // the test on kinds does, against literal values.
        ConfrontaConRiferimento(s, Riferimento(strati, FattoreRsi(tipo), FattoreRs(tipo)),
                                "case " + std::to_string(caso));
    }
}

TEST_F(StruttureTest, DegenerateBuildUps)
{
    // No layers: the two surface resistances alone.
    IUNIStrutturaPtr vuota = Nuova();
    vuota->Calcola();
    // With no layers there is no storage, so steady and periodic transmittance coincide at 1 /
    // 0.17, about 5.88.
    EXPECT_DOUBLE_EQ(vuota->GetU(), 1 / 0.17);
    EXPECT_DOUBLE_EQ(vuota->GetY(), 1 / 0.17);
    EXPECT_EQ(vuota->GetSfasamento(), 0);
    EXPECT_EQ(vuota->GetC(), 0);
    EXPECT_EQ(vuota->GetMassa(), 0);

    // A layer that conducts nothing stops all heat.
    IUNIStrutturaPtr isolante = Nuova();
    Riempi(isolante, {kLaterizio});
    // Its resistance is infinite, so the sum is too and U is 1 / infinity = 0.
    isolante->GetStrati()->Add()->SetConduttanza(0);
    isolante->Calcola();
    EXPECT_EQ(isolante->GetU(), 0);
}

TEST_F(StruttureTest, LayersWithoutThermalMassCountByTheirResistance)
{
    // A layer without density, specific heat or thickness holds no heat: in the
    // periodic matrix it is the resistive matrix of its R, like an air gap.
    // Expected values worked out by hand from the matrix product of UNI EN ISO
    // 13786 with that layer as [[1, -R], [0, 1]].
    struct Caso {
        // strati goes to the engine. resistivi is the same wall with the massless layer rewritten
        // as a gap, the form in which the reference can compute it. atteso holds the hand-computed
        // values.
        const char *nome;
        std::vector<TStratoRif> strati, resistivi;
        TRisultato atteso;
    };
    // Zero lambda with R above zero selects the branch of Riempi that sets the resistance
    // directly.
    const TStratoRif soloR{0.04, 0, 0, 0, uecmPannelli, false, false, 0.5};
    const TStratoRif soloRSenzaSpessore{0, 0, 0, 0, uecmPannelli, false, false, 0.5};
    // The Gap flag sends it through Res in the reference; the list is never used to fill a
    // structure.
    const TStratoRif gapR{0.04, 0, 0, 0, uecmPannelli, true, false, 0.5};
    // U can be checked by hand: 0.13 + 0.021 + 0.5 + 0.694 + 0.011 + 0.04 = 1.397, and its inverse
    // is 0.716.
    const TRisultato conIntonaci{0.715827746846949, 0.256020028266486, 0.357655915678308, 8.48182170664821,
                                 29694.8098041524, 200};
    // The resistance of 0.05 m at conductivity 0.04 is 1.25, the value that the layers lacking
    // density or specific heat must count for.
    const TStratoRif gap125{0.05, 0, 0, 0, uecmPannelli, true, false, 1.25};
    const TRisultato dietroIlMattone{0.47293746715712, 0.120771797146102, 0.255365255521146, 8.48859239893605,
                                     42013.1379338808, 200};
    const Caso casi[] = {
        {"given by its resistance",
         {kIntonacoInterno, soloR, kLaterizio, kIntonacoEsterno},
         {kIntonacoInterno, gapR, kLaterizio, kIntonacoEsterno},
         conIntonaci},
        {"given by its resistance, no thickness",
         {kIntonacoInterno, soloRSenzaSpessore, kLaterizio, kIntonacoEsterno},
         {kIntonacoInterno, gapR, kLaterizio, kIntonacoEsterno},
         conIntonaci},
        {"no density", {kLaterizio, {0.05, 0.04, 0, 1000, uecmPannelli}}, {kLaterizio, gap125}, dietroIlMattone},
        // Its density still counts in the surface mass.
        {"no specific heat",
         {kLaterizio, {0.05, 0.04, 30, 0, uecmPannelli}},
         {kLaterizio, {0.05, 0, 30, 0, uecmPannelli, true, false, 1.25}},
         {dietroIlMattone.U, dietroIlMattone.Y, dietroIlMattone.f, dietroIlMattone.dt, dietroIlMattone.C, 201.5}},
    };
    for (const Caso &c : casi) {
        IUNIStrutturaPtr s = Nuova();
        Riempi(s, c.strati);
        s->Calcola();
        for (double v : {s->GetY(), s->GetSmorzamento(), s->GetSfasamento(), s->GetC()})
            EXPECT_TRUE(std::isfinite(v)) << c.nome;
        // Checked twice, against the literals and against the reference, so that a mistake in the
        // reference alone can't go unnoticed.
        ConfrontaConRiferimento(s, c.atteso, c.nome);
        ConfrontaConRiferimento(s, Riferimento(c.resistivi, 0.13, 0.04), c.nome);
    }
}

TEST_F(StruttureTest, SavedAndReloaded)
{
    IUNIStrutturaPtr s = Nuova(uetsSoffittoEsterno);
    s->SetID(5);
    // Stored as given: the two layers add up to 0.26, and the text below must still show 0.335.
    s->SetSpessore(0.335);
    Riempi(s, {kCalcestruzzo, kEPS});
    auto doc = NewDoc("Strutture");
    engine->Strutture->SaveToXML(doc->EnsureRoot());
    std::string xml = BodyXml(*doc);
    // rfind with position 0 accepts a match only at the very start of the text, so it acts as a
    // prefix check.
    EXPECT_EQ(xml.rfind("<Strutture><Struttura id=\"5\"><Unota>0</Unota><Tipo>6</Tipo><Escludi>0</Escludi>"
                                  "<Rsi>0.1</Rsi><Rse>0.04</Rse><Strati><Strato>", 0), 0u);
    // Saved before any calculation: the infinite U and the undefined Ustrati are written as words
    // instead of failing.
    EXPECT_NE(xml.find("</Strati><Emissivita>0.9</Emissivita><U>INF</U><Ustrati>NAN</Ustrati><Spessore>0.335</Spessore>"
                       "<Massa>0</Massa>"),
              std::string::npos)
        << xml;

    s->Calcola();
    auto doc2 = NewDoc("Strutture");
    engine->Strutture->SaveToXML(doc2->EnsureRoot());
    // A second engine, so that whatever is read back can only come from the document.
    auto altro = std::make_shared<TEngineProva>();
    altro->Strutture->LoadFromXML(doc2->EnsureRoot());
    IUNIStrutturaPtr back = altro->Strutture->FindByID(5);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->GetUnota());
    EXPECT_EQ(back->GetTipo(), uetsSoffittoEsterno);
    EXPECT_EQ(back->GetStrati()->GetCount(), 2);
    // The XML keeps 15 significant digits.
    EXPECT_NEAR(back->GetU(), s->GetU(), 1e-14);
    // The layers' own U travels with it, for the prints of a reopened document.
    EXPECT_NEAR(back->GetUstrati(), s->GetU(), 1e-14);
    EXPECT_NEAR(back->GetY(), s->GetY(), 1e-14);
    EXPECT_NEAR(back->GetSfasamento(), s->GetSfasamento(), 1e-13);
    back->Calcola();
    // Exact again, unlike the values read from the file: the layer data are short decimals that
    // survive the text unchanged, and the same input gives the same result.
    EXPECT_EQ(back->GetC(), s->GetC());
    EXPECT_EQ(back->GetU(), s->GetU());

    // Door types are structures under the same element name.
    IUNIPortaPtr porta = engine->Porte->Add();
    porta->SetU(1.8);
    auto doc3 = NewDoc("Porte");
    engine->Porte->SaveToXML(doc3->EnsureRoot());
    // Unota is 1 because SetU marked the value as given.
    EXPECT_EQ(BodyXml(*doc3).rfind("<Porte><Struttura><Unota>1</Unota>", 0), 0u);
}

TEST_F(StruttureTest, ExclusionIsIgnoredForANewBuilding)
{
    IUNIStrutturaPtr s = Nuova();
    s->SetEscludi(true);
    EXPECT_TRUE(s->GetEscludi());
    engine->TipoIntervento = TUNITipoIntervento::ueInterventoNuovaCostruzione;
    // The getter hides the flag but doesn't clear it: it is back as soon as the kind of work
    // changes.
    EXPECT_FALSE(s->GetEscludi());
    engine->TipoIntervento = TUNITipoIntervento::ueInterventoRistrutturazione;
    EXPECT_TRUE(s->GetEscludi());
    // With no owner there is no kind of work to ask for, and the flag is returned as it was set.
    auto sola = std::make_shared<TUNIStruttura>();
    sola->SetEscludi(true);
    EXPECT_TRUE(sola->GetEscludi());
}

} // namespace
