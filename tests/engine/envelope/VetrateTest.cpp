// Glazing: the transmittance of UNI EN 673 with its gap iteration.

#include "TestEngine.h"

#include "../core/TestXml.h"

#include "engine/core/Utils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNITipoStruttura;
using enum TUNIGas;

// Radiative conductance of a gap between two faces, 4 sigma Tm^3 at 283 K.
double Hr(double e1, double e2) { return 4 * 5.67e-8 * std::pow(283.0, 3) / (1 / e1 + 1 / e2 - 1); }

// Gas conductance of a gap of width s with DT across it (A, n: Nusselt constants).
double Hg(TUNIGas gas, double mix, double s, double dt, double A, double n)
{
    // The properties are those of the mixture, where mix is the share of the named gas and the
    // rest is air.
    TUNIProprietaGas g = ProprietaGas(gas, mix);
    // Grashof number at a mean temperature of 283 K. It grows with the cube of the width, so
    // convection soon takes over in wider gaps.
    double Gr = 9.81 * std::pow(s, 3) * dt * g.Densita * g.Densita / (283 * g.Viscosita * g.Viscosita);
    double Pr = g.Viscosita * g.CaloreSpecifico / g.Conduttivita;
    // Never below 1, which is conduction through still gas. For 16 mm of 90 % argon with 15 K
    // across it, Gr * Pr is about 8800 and a wall gives 0.035 * 8800^0.38, about 1.10.
    double Nu = std::max(1.0, A * std::pow(Gr * Pr, n));
    return Nu * g.Conduttivita / s;
}

// Glazings are created in the catalogue of a fresh engine, alternating pane and gap as CalculateU
// requires.
class VetrateTest : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_shared<TEngineProva>(); }
    // Panes of 4 mm, conductivity 1, with the given emissivities, and gaps between them.
    IUNIVetrataPtr Nuova(TUNITipoStruttura tipo, std::vector<double> emissivita, std::vector<double> gap,
                         TUNIGas gas = uegAria, double mix = 0.9)
    {
        IUNIVetrataPtr v = engine->Vetrate->Add();
        v->SetTipo(tipo);
        for (size_t i = 0; i < emissivita.size(); ++i) {
            // A gap goes before each pane except the first, so gap must hold one value fewer than
            // emissivita.
            if (i > 0) {
                IUNIVetrataStratoIntercapedinePtr g = v->GetStrati()->AddIntercapedine();
                g->SetSpessore(gap[i - 1]);
                g->SetGas(gas);
                g->SetMixture(mix);
            }
            v->GetStrati()->AddTrasparente()->SetEmissivita(emissivita[i]);
        }
        return v;
    }
    std::shared_ptr<TEngineProva> engine;
};

TEST(Gas, PropertiesAtTenDegreesMixedWithAir)
{
    TUNIProprietaGas aria = ProprietaGas(uegAria, 0.9);
    EXPECT_EQ(aria.Densita, 1.232);
    EXPECT_EQ(aria.Conduttivita, 2.496e-2);
    TUNIProprietaGas argon = ProprietaGas(uegArgon, 0.9);
    // Each property is a weighted mean: 0.9 of argon's and 0.1 of air's.
    EXPECT_DOUBLE_EQ(argon.Densita, 0.9 * 1.699 + 0.1 * 1.232);
    EXPECT_DOUBLE_EQ(argon.Viscosita, 0.9 * 2.164e-5 + 0.1 * 1.761e-5);
    EXPECT_DOUBLE_EQ(argon.Conduttivita, 0.9 * 1.684e-2 + 0.1 * 2.496e-2);
    EXPECT_DOUBLE_EQ(argon.CaloreSpecifico, 0.9 * 519 + 0.1 * 1008);
    EXPECT_EQ(ProprietaGas(uegKrypton, 1).Conduttivita, 0.9e-2);
    EXPECT_EQ(ProprietaGas(uegXenon, 1).Conduttivita, 0.529e-2);
    EXPECT_EQ(ProprietaGas(uegSF6, 1).Densita, 6.36);
    // A share of zero leaves pure air, whatever gas is named.
    EXPECT_EQ(ProprietaGas(uegSF6, 0).Densita, 1.232);
}

TEST_F(VetrateTest, SinglePane)
{
    IUNIVetrataPtr v = Nuova(uetsPareteEsterna, {0.9}, {});
    EXPECT_TRUE(v->CalculateU());
    EXPECT_EQ(v->GetTipoVetrata(), TUNITipoVetrata::uetvVetroSingolo);
    EXPECT_EQ(v->GetEmissivita(), 0.9);
    // 1 / (0.13 + 0.004 + 0.04) = 5.75 to one decimal.
    EXPECT_EQ(v->GetU(), 5.7);
    // A calculated U is not marked as given, so a later calculation may replace it.
    EXPECT_FALSE(v->GetUnota());

    IUNIVetrataPtr tetto = Nuova(uetsSoffittoEsterno, {0.837}, {});
    tetto->CalculateU();
    EXPECT_EQ(tetto->GetU(), RoundDecimals(1, 1 / (0.10 + 0.004 + 0.04)));
}

TEST_F(VetrateTest, DoubleLowEmissivityArgonInAWall)
{
    IUNIVetrataPtr v = Nuova(uetsPareteEsterna, {0.837, 0.04}, {0.016}, uegArgon, 0.9);
    EXPECT_TRUE(v->CalculateU());
    EXPECT_EQ(v->GetTipoVetrata(), TUNITipoVetrata::uetvVetroDoppio);
    // UNI EN 673: 4-16-4, argon 90 %, emissivity 0.04 gives 1.1.
    EXPECT_EQ(v->GetU(), 1.1);
    IUNIVetrataStratoIntercapedinePtr gap = v->GetStrati()->GetIntercapedine(0);
    // A single gap takes the whole 15 K, so there is nothing to share out.
    EXPECT_EQ(gap->GetDT(), 15);
    EXPECT_NEAR(gap->Geths(), Hr(0.837, 0.04) + Hg(uegArgon, 0.9, 0.016, 15, 0.035, 0.38), 1e-12);
    // The same sum before rounding. The 0.008 is two panes of 4 mm at conductivity 1.
    EXPECT_NEAR(1 / (0.13 + 1 / gap->Geths() + 0.04 + 0.008), 1.135, 1e-3);

    // Uncoated double glazing with air, UNI EN 673: 4-12-4 gives 2.8 to 2.9.
    IUNIVetrataPtr aria = Nuova(uetsPareteEsterna, {0.837, 0.837}, {0.012});
    EXPECT_TRUE(aria->CalculateU());
    EXPECT_GE(aria->GetU(), 2.8);
    EXPECT_LE(aria->GetU(), 2.9);
}

TEST_F(VetrateTest, HorizontalPositions)
{
    // Heat flowing down: conduction only across the gap.
    IUNIVetrataPtr pavimento = Nuova(uetsPavimentoEsterno, {0.837, 0.04}, {0.016}, uegArgon, 0.9);
    EXPECT_TRUE(pavimento->CalculateU());
    // No Nusselt number here: the gas only conducts, 0.01765 / 0.016 = 1.10, plus about 0.20 of
    // radiation.
    const double hs = Hr(0.837, 0.04) + ProprietaGas(uegArgon, 0.9).Conduttivita / 0.016;
    EXPECT_NEAR(pavimento->GetStrati()->GetIntercapedine(0)->Geths(), hs, 1e-12);
    EXPECT_EQ(pavimento->GetU(), RoundDecimals(1, 1 / (0.17 + 1 / hs + 0.04 + 0.008)));
    EXPECT_EQ(pavimento->GetU(), 1.0);

    // A roof: the horizontal Nusselt constants.
    IUNIVetrataPtr tetto = Nuova(uetsSoffittoEsterno, {0.837, 0.04}, {0.016}, uegArgon, 0.9);
    EXPECT_TRUE(tetto->CalculateU());
    // With 0.16 and 0.28 the Nusselt number is about 2.04, against 1.10 in a wall, so the same
    // unit insulates less in a roof.
    const double hsTetto = Hr(0.837, 0.04) + Hg(uegArgon, 0.9, 0.016, 15, 0.16, 0.28);
    EXPECT_NEAR(tetto->GetStrati()->GetIntercapedine(0)->Geths(), hsTetto, 1e-12);
    EXPECT_EQ(tetto->GetU(), RoundDecimals(1, 1 / (0.10 + 1 / hsTetto + 0.04 + 0.008)));
}

TEST_F(VetrateTest, TripleGlazingSharesTheTemperatureDifference)
{
    // Two equal gaps keep half of 15 K each.
    IUNIVetrataPtr uguali = Nuova(uetsPareteEsterna, {0.04, 0.837, 0.04}, {0.012, 0.012}, uegArgon, 0.9);
    EXPECT_TRUE(uguali->CalculateU());
    EXPECT_EQ(uguali->GetTipoVetrata(), TUNITipoVetrata::uetvVetroTriplo);
    EXPECT_EQ(uguali->GetStrati()->GetCountIntercapedini(), 2);
    EXPECT_DOUBLE_EQ(uguali->GetStrati()->GetIntercapedine(0)->GetDT(), 7.5);
    EXPECT_DOUBLE_EQ(uguali->GetStrati()->GetIntercapedine(1)->GetDT(), 7.5);

    // Unequal gaps: in proportion to their resistances, 15 K in all.
    IUNIVetrataPtr v = Nuova(uetsPareteEsterna, {0.837, 0.837, 0.04}, {0.020, 0.008}, uegKrypton, 0.9);
    EXPECT_TRUE(v->CalculateU());
    IUNIVetrataStratoIntercapedinePtr g0 = v->GetStrati()->GetIntercapedine(0), g1 = v->GetStrati()->GetIntercapedine(1);
    EXPECT_NEAR(g0->GetDT() + g1->GetDT(), 15, 1e-9);
    // The shares depend on the conductances and these on the shares, so they are found by
    // iteration; the tolerance of 0.02 allows for a small remainder.
    EXPECT_NEAR(g0->GetDT() / g1->GetDT(), (1 / g0->Geths()) / (1 / g1->Geths()), 2e-2);
    // The final U must follow from the conductances left in the gaps, with three panes adding
    // 0.012.
    const double Rt = 0.13 + 1 / g0->Geths() + 1 / g1->Geths() + 0.04 + 3 * 0.004;
    EXPECT_EQ(v->GetU(), RoundDecimals(1, 1 / Rt));
}

TEST_F(VetrateTest, AGivenUIsKeptAndItsLayersAreNotSaved)
{
    IUNIVetrataPtr v = Nuova(uetsPareteEsterna, {0.837, 0.04}, {0.016}, uegArgon, 0.9);
    // Marks U as given, so CalculateU below succeeds without touching it or the type of glazing.
    v->SetU(1.4);
    EXPECT_TRUE(v->GetUnota());
    EXPECT_TRUE(v->CalculateU());
    EXPECT_EQ(v->GetU(), 1.4);
    EXPECT_EQ(v->GetTipoVetrata(), TUNITipoVetrata::uetvVetroSingolo);  // not computed either
    auto doc = NewDoc("item");
    AsIntf<IXMLPersistent>(v)->SaveToXML(doc->EnsureRoot());
    // There is no Strati element, although the glazing still holds two panes and a gap in memory.
    EXPECT_EQ(BodyXml(*doc), "<item><Unota>1</Unota><Tipo>0</Tipo><TipoVetrata>0</TipoVetrata><Escludi>0</Escludi>"
                             "<U>1.4</U><Autopulente>0</Autopulente><tauD65>0</tauD65><k3>0.85</k3>"
                             "<Emissivita>0.837</Emissivita></item>");
}

TEST_F(VetrateTest, LayersLoadedByElementName)
{
    // Leaves out several values on purpose, to show the defaults, and contains an unknown element
    // that must be skipped: three layers are expected, not four.
    auto doc = ParseDoc("<item><Unota>0</Unota><Tipo>0</Tipo><Strati><Strato><Spessore>0.006</Spessore>"
                        "<Emissivita>0.837</Emissivita></Strato><Intercapedine><Spessore>0.016</Spessore><Gas>1</Gas>"
                        "</Intercapedine><Altro/><Strato><Emissivita>0.04</Emissivita></Strato></Strati></item>");
    IUNIVetrataPtr v = engine->Vetrate->Add();
    AsIntf<IXMLPersistent>(v)->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(v->GetStrati()->GetCount(), 3);
    EXPECT_EQ(v->GetStrati()->GetTrasparente(0)->GetSpessore(), 0.006);
    EXPECT_EQ(v->GetStrati()->GetTrasparente(1)->GetSpessore(), 0.004);  // the default
    EXPECT_EQ(v->GetStrati()->GetTrasparente(1)->GetConduttivita(), 1);
    EXPECT_EQ(v->GetStrati()->GetIntercapedine(0)->GetGas(), uegArgon);
    EXPECT_EQ(v->GetStrati()->GetIntercapedine(0)->GetMixture(), 0.9);
    EXPECT_TRUE(v->CalculateU());
    // 0.13 + 0.703 + 0.04 + 0.010 = 0.883, so U is 1.13 before rounding; the thicker pane hardly
    // matters.
    EXPECT_EQ(v->GetU(), 1.1);

    // Two panes in a row are no glazing.
    IUNIVetrataPtr rotta = engine->Vetrate->Add();
    rotta->GetStrati()->AddTrasparente();
    rotta->GetStrati()->AddTrasparente();
    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
    // tell the user that panes and gaps have to alternate.
    try {
        rotta->CalculateU();
        FAIL();
    } catch (const EUNIException &e) {
        EXPECT_NE(std::string(e.what()).find("alternarsi"), std::string::npos);
    }
}

TEST_F(VetrateTest, DegenerateLayers)
{
    // A pane that conducts nothing stops all heat.
    IUNIVetrataPtr v = Nuova(uetsPareteEsterna, {0.837}, {});
    // The pane's resistance becomes infinite, and U must come out as zero rather than as an error.
    v->GetStrati()->GetTrasparente(0)->SetConduttivita(0);
    v->CalculateU();
    EXPECT_EQ(v->GetU(), 0);
    // No layers: the surface resistances alone.
    IUNIVetrataPtr vuota = engine->Vetrate->Add();
    EXPECT_TRUE(vuota->CalculateU());
    // 1 / (0.13 + 0.04) = 5.88, rounded to one decimal.
    EXPECT_EQ(vuota->GetU(), 5.9);
}

TEST_F(VetrateTest, ExclusionIsIgnoredForANewBuilding)
{
    IUNIVetrataPtr v = engine->Vetrate->Add();
    v->SetEscludi(true);
    EXPECT_TRUE(v->GetEscludi());
    // Changed after the flag was set: the kind of work is looked up when the flag is read, not
    // when it is written.
    engine->TipoIntervento = TUNITipoIntervento::ueInterventoNuovaCostruzione;
    EXPECT_FALSE(v->GetEscludi());
}

} // namespace
