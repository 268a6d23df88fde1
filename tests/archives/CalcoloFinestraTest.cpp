// The window geometry calculator: formula texts, values, limits and the
// weighted frame transmittance.

#include "archives/CalcoloFinestra.h"

#include "lib/formula/QXEval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

TGeometriaFinestra Rettangolare()
{
    TGeometriaFinestra g;
    g.Larghezza = 1.2;
    g.Altezza = 1.5;
    g.SpessoreLat = g.SpessoreSup = g.SpessoreInf = 0.08;
    g.SpessoreLatSf = g.SpessoreSupSf = g.SpessoreInfSf = 0.01;
    return g;
}

double Valuta(const std::string &formula)
{
    double v = 0;
    std::string msg;
    bool illegal = false;
    EXPECT_TRUE(formula::EvaluateExpression(formula, v, msg, illegal)) << formula << "\n" << msg;
    EXPECT_FALSE(illegal) << formula;
    return v;
}

TEST(CalcoloFinestra, FinestraRettangolareSemplice)
{
    const TRisultatoGeometria r = CalcolaGeometria(Rettangolare(), '.');
    EXPECT_EQ(r.AreaVetrataFormula, "(1.2-2*0.08-2*0*(1-1))*(1.5-0.08-0.08-0*(1-1))");
    EXPECT_EQ(r.AreaFormula, "1.2*1.5");
    EXPECT_EQ(r.PerimetroFormula, "(1.2+1.5)*2");
    EXPECT_DOUBLE_EQ(r.AreaTelaio, 0.406);
    EXPECT_DOUBLE_EQ(r.AreaVetrata, 1.394);
    EXPECT_DOUBLE_EQ(r.PerimetroVetrata, 4.76);
    EXPECT_TRUE(r.AreaPannelloFormula.empty());
    EXPECT_TRUE(r.Uf.IsNull());
    // The texts give back what the dialog shows.
    EXPECT_NEAR(Valuta(r.AreaVetrataFormula), r.AreaVetrata, 5e-4);
    EXPECT_NEAR(Valuta(r.PerimetroVetrataFormula), r.PerimetroVetrata, 5e-4);
}

TEST(CalcoloFinestra, ILeTestiUsanoIlSeparatoreDecimaleDato)
{
    const TRisultatoGeometria r = CalcolaGeometria(Rettangolare(), ',');
    EXPECT_EQ(r.AreaFormula, "1,2*1,5");
    EXPECT_NEAR(Valuta(r.AreaVetrataFormula), 1.394, 5e-4);
    EXPECT_EQ(FormatLunghezza(0.1234, '.'), "0.123");
    EXPECT_EQ(FormatLunghezza(2.0, '.'), "2");
}

TEST(CalcoloFinestra, FinestraAdArco)
{
    TGeometriaFinestra g = Rettangolare();
    CambiaForma(g, 1);
    EXPECT_DOUBLE_EQ(g.AltezzaST, 0.4);
    const TRisultatoGeometria r = CalcolaGeometria(g, '.');
    EXPECT_EQ(r.AreaFormula, "1.2*1.5+Pi*(1.2/2)*0.4/2");
    EXPECT_NEAR(r.Area, 1.8 + std::numbers::pi * 0.6 * 0.2, 5e-4);
    EXPECT_NEAR(Valuta(r.PerimetroFormula), r.Perimetro, 5e-4);
    EXPECT_NEAR(Valuta(r.AreaVetrataFormula), r.AreaVetrata, 5e-4);
    EXPECT_NEAR(Valuta(r.PerimetroVetrataFormula), r.PerimetroVetrata, 5e-4);
    // An arch height already set is kept.
    g.AltezzaST = 0.3;
    CambiaForma(g, 1);
    EXPECT_DOUBLE_EQ(g.AltezzaST, 0.3);
}

TEST(CalcoloFinestra, IlPerimetroDelSopraluceAdArcoEUnaSemiellisse)
{
    // A top light whose glazing is a semicircle of span 1 and rise 0.5.
    TGeometriaFinestra g;
    g.Forma = 1;
    g.Larghezza = 1;
    g.Altezza = 1;
    g.AltezzaST = 0.5;
    const TRisultatoGeometria r = CalcolaGeometria(g, '.');
    const double main = 2 * (1 + 1);
    EXPECT_NEAR(r.PerimetroVetrata - main, std::numbers::pi * 0.5 + 1, 5e-4);  // 2.571
    EXPECT_NEAR(Valuta(r.PerimetroVetrataFormula), r.PerimetroVetrata, 5e-4);
}

TEST(CalcoloFinestra, UnSopraluceConTelaioPiuAltoDiLuiNonHaVetro)
{
    TGeometriaFinestra g = Rettangolare();
    g.AltezzaST = 0.1;
    g.SpessoreSupSf = g.SpessoreInfSf = 0.06;
    g.InserisciTrasmittanze = true;
    g.USup = g.ULat = g.UInf = 2;
    g.USupSf = g.ULatSf = g.UInfSf = 10;
    const TRisultatoGeometria r = CalcolaGeometria(g, '.');
    EXPECT_DOUBLE_EQ(r.AreaVetrata, 1.394);
    // No top-light frame area either: the weighted Uf stays that of the main frame.
    EXPECT_NEAR(r.Uf.AsFloat(), 2, 1e-12);
}

TEST(CalcoloFinestra, PannelloOpaco)
{
    TGeometriaFinestra g = Rettangolare();
    CambiaPannello(g, true);
    EXPECT_EQ(g.NumeroSuddivisioni, 2);
    g.hpo = 0.4;
    const TRisultatoGeometria r = CalcolaGeometria(g, '.');
    EXPECT_NEAR(r.AreaPannello, 1.04 * 0.4, 5e-4);
    EXPECT_NEAR(Valuta(r.AreaPannelloFormula), r.AreaPannello, 5e-4);
    EXPECT_NEAR(Valuta(r.PerimetroPannelloFormula), r.PerimetroPannello, 5e-4);
    EXPECT_NEAR(r.AreaTelaio, r.Area - r.AreaVetrata - r.AreaPannello, 1e-3);
    // Lowering m to 1 switches the panel off.
    g.NumeroSuddivisioni = 1;
    ApplicaLimiti(g, CalcolaLimiti(g, true));
    EXPECT_FALSE(g.PannelloOpaco);
}

TEST(CalcoloFinestra, Limiti)
{
    TGeometriaFinestra g = Rettangolare();
    g.SpessoreCen = 0.05;
    g.SpessoreHor = 0.05;
    const TLimitiGeometria l = CalcolaLimiti(g, true);
    EXPECT_EQ(l.MaxAnte, int((1.2 - 0.16) / 0.1 + 1));
    EXPECT_EQ(l.MaxSuddivisioni, int((1.5 - 0.16) / 0.05 + 1));
    EXPECT_DOUBLE_EQ(l.SpessoreLat, 0.6);
    // No central member or horizontal member: the fallback 100.
    g.SpessoreCen = g.SpessoreHor = 0;
    EXPECT_EQ(CalcolaLimiti(g, true).MaxAnte, 100);
    EXPECT_EQ(CalcolaLimiti(g, true).MaxSuddivisioni, 100);
    // n above its maximum is held to it while editing.
    g.SpessoreCen = 0.5;
    g.NumeroAnte = 5;
    ApplicaLimiti(g, CalcolaLimiti(g, true));
    EXPECT_EQ(g.NumeroAnte, 2);
    // A stored width above a new maximum stays allowed until edited.
    TGeometriaFinestra h = Rettangolare();
    h.SpessoreLat = 0.9;
    EXPECT_DOUBLE_EQ(CalcolaLimiti(h, false).SpessoreLat, 0.9);
    EXPECT_DOUBLE_EQ(CalcolaLimiti(h, true).SpessoreLat, 0.6);
}

TEST(CalcoloFinestra, TrasmittanzaPesataDelTelaio)
{
    TGeometriaFinestra g = Rettangolare();
    g.InserisciTrasmittanze = true;
    g.USup = 1;
    g.ULat = 2;
    g.UInf = 3;
    const TRisultatoGeometria r = CalcolaGeometria(g, '.');
    const double aSup = 1.2 * 0.08 - 0.08 * 0.08, aLat = 2 * 1.5 * 0.08 - 2 * 0.08 * 0.08, aInf = aSup;
    EXPECT_NEAR(r.Uf.AsFloat(), (aSup * 1 + aLat * 2 + aInf * 3) / (aSup + aLat + aInf), 1e-12);
    // The member areas add up to the frame area.
    EXPECT_NEAR(aSup + aLat + aInf, r.AreaTelaio, 5e-4);
}

TEST(CalcoloFinestra, DimensioniBloccateConfrontateColRecordCaricato)
{
    const TGeometriaFinestra g = Rettangolare();
    EXPECT_TRUE(DimensioniCoerenti(g, 1.8));
    EXPECT_FALSE(DimensioniCoerenti(g, 2.0));
    EXPECT_TRUE(DimensioniCoerenti(g, Variant::Null()));
}

} // namespace
