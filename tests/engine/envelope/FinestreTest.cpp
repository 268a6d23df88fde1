// Window types: casement transmittance, double windows, closures, shutter
// boxes and panels below the window, catalogue look-ups and what is saved.

#include "TestEngine.h"

#include "engine/envelope/Finestre.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

class FinestreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<TEngineProva>();
        finestre = std::make_shared<TUNIFinestre>(engine.get());
        finestra = finestre->Add();
    }

    // The casement of the usual example: glazing 1.2 m2 at 1.1, frame 0.3 m2 at 1.4, 4.4 m of spacer at 0.06.
    static void Serramento(const IUNISerramentoPtr &s, double Ug = 1.1)
    {
        s->SetAg(1.2);
        s->SetUg(Ug);
        s->SetAf(0.3);
        s->SetUf(1.4);
        s->Setlg(4.4);
        s->SetPsig(0.06);
        s->SetA(1.5);
    }

    IUNIVetrataPtr Vetrata(int32_t id, double U)
    {
        IUNIVetrataPtr v = engine->Vetrate->Add();
        v->SetID(id);
        v->SetU(U);
        return v;
    }

    std::shared_ptr<TEngineProva> engine;
    std::shared_ptr<TUNIFinestre> finestre;
    IUNIFinestraPtr finestra;
};

TEST_F(FinestreTest, CasementFromGlazingFrameAndEdges)
{
    IUNISerramentoPtr s = finestra->GetSerramento1();
    Serramento(s);
    s->Calcola();
    // (1.2 x 1.1 + 0.3 x 1.4 + 4.4 x 0.06) / 1.5
    EXPECT_DOUBLE_EQ(s->GetU(), 1.336);
    EXPECT_DOUBLE_EQ(s->GetA(), 1.5);

    // An opaque panel and its edge join the weighted sum; U is kept to three decimals.
    s->SetAp(0.5);
    s->SetUp(0.9);
    s->Setlp(2.8);
    s->SetPsip(0.1);
    s->Calcola();
    EXPECT_DOUBLE_EQ(s->GetU(), std::round((2.004 + 0.45 + 0.28) / 2.0 * 1000) / 1000);
}

TEST_F(FinestreTest, CasementGlazingAndGivenU)
{
    IUNISerramentoPtr s = finestra->GetSerramento1();
    Serramento(s, 3.0);
    s->SetVetrata(Vetrata(7, 1.1));
    s->Calcola();
    EXPECT_DOUBLE_EQ(s->GetUg(), 1.1) << "the glazing's U replaces the casement's Ug";
    EXPECT_DOUBLE_EQ(s->GetU(), 1.336);

    // A manufacturer's U: the glazing is not read again and U stays.
    s->SetU(1.8);
    EXPECT_TRUE(s->GetUnota());
    s->GetVetrata()->SetU(0.6);
    s->Calcola();
    EXPECT_DOUBLE_EQ(s->GetUg(), 1.1);
    EXPECT_DOUBLE_EQ(s->GetU(), 1.8);

    // No area at all gives 0, not a division by zero.
    IUNISerramentoPtr vuoto = finestra->GetSerramento2();
    vuoto->SetUg(1.1);
    vuoto->Calcola();
    EXPECT_EQ(vuoto->GetU(), 0);
}

TEST_F(FinestreTest, GlazingIDIsLookedUpInTheEngine)
{
    auto s = std::dynamic_pointer_cast<TUNISerramento>(finestra->GetSerramento1());
    Vetrata(7, 1.1);
    s->SetIDVetrata(7);
    ASSERT_TRUE(s->GetVetrata());
    EXPECT_EQ(s->GetIDVetrata(), 7);
    for (int32_t id : {0, 8}) {
        s->SetIDVetrata(id);
        EXPECT_EQ(s->GetVetrata(), nullptr) << id;
        EXPECT_EQ(s->GetIDVetrata(), 0) << id;
    }
    // Without an engine nothing is found.
    auto solo = std::make_shared<TUNISerramento>();
    solo->SetIDVetrata(7);
    EXPECT_EQ(solo->GetVetrata(), nullptr);
}

TEST_F(FinestreTest, SingleWindowAndClosure)
{
    Serramento(finestra->GetSerramento1());
    finestra->Calcola();
    EXPECT_DOUBLE_EQ(finestra->GetA(), 1.5);
    EXPECT_DOUBLE_EQ(finestra->GetU0(), 1.336);
    EXPECT_DOUBLE_EQ(finestra->GetU(), finestra->GetU0()) << "DR 0: no closure";

    finestra->SetDR(0.2);
    finestra->Calcola();
    const double chiusa = 1 / (1 / 1.336 + 0.2);
    EXPECT_NEAR(finestra->GetU(), 0.6 * chiusa + 0.4 * 1.336, 1e-12);
    EXPECT_LT(finestra->GetU(), finestra->GetU0());
}

TEST_F(FinestreTest, DoubleWindowWithGivenAirSpaceResistance)
{
    finestra->SetDoppioSerramento(true);
    finestra->GetSerramento1()->SetU(2.8);
    finestra->GetSerramento1()->SetA(1.4);
    finestra->GetSerramento2()->SetU(2.8);
    finestra->GetSerramento2()->SetA(1.6);
    finestra->SetRs(0.17);
    EXPECT_FALSE(finestra->GetRsCalcolata());
    finestra->Calcola();
    // 1 / (1/2.8 - 0.13 + 0.17 - 0.04 + 1/2.8) for a window in an outer wall.
    EXPECT_NEAR(finestra->GetU0(), 1.4, 1e-12);
    EXPECT_DOUBLE_EQ(finestra->GetA(), 1.6) << "the larger casement";
    EXPECT_DOUBLE_EQ(finestra->GetRs(), 0.17);

    // A casement without U makes the window U 0.
    finestra->GetSerramento2()->SetU(0);
    finestra->Calcola();
    EXPECT_EQ(finestra->GetU0(), 0);
    EXPECT_EQ(finestra->GetU(), 0);
}

TEST_F(FinestreTest, DoubleWindowAirSpaceFromEmissivity)
{
    finestra->SetDoppioSerramento(true);
    finestra->GetSerramento1()->SetU(2.8);
    finestra->GetSerramento2()->SetU(2.8);
    finestra->SetSpessoreIntercapedine(0.05);
    finestra->SetEmissivitaIntercapedine(0.837);
    EXPECT_TRUE(finestra->GetRsCalcolata());
    finestra->Calcola();
    const double RsNormale = finestra->GetRs(), U0Normale = finestra->GetU0();
    EXPECT_GT(RsNormale, 0.1);
    EXPECT_EQ(RsNormale, std::round(RsNormale * 1000) / 1000);

    finestra->SetEmissivitaIntercapedine(0.1);
    finestra->Calcola();
    EXPECT_GT(finestra->GetRs(), RsNormale);
    EXPECT_LT(finestra->GetU0(), U0Normale);

    // Writing Rs turns the computation off, and it stays as written.
    finestra->SetRs(0.5);
    finestra->Calcola();
    EXPECT_FALSE(finestra->GetRsCalcolata());
    EXPECT_DOUBLE_EQ(finestra->GetRs(), 0.5);
}

TEST_F(FinestreTest, ShutterBoxByKind)
{
    IUNICassonettoPtr c = finestra->GetCassonetto();
    struct Caso {
        TUNITipoCassonetto Tipo;
        double U;
    };
    for (const Caso &k : {Caso{TUNITipoCassonetto::uetcIsolato, 1.0}, Caso{TUNITipoCassonetto::uetcNonIsolato, 6.0}}) {
        c->SetU(3.3);
        c->SetTipo(k.Tipo);
        finestra->Calcola();
        EXPECT_DOUBLE_EQ(c->GetU(), k.U) << int(k.Tipo);
    }
    c->SetU(2.5);
    EXPECT_EQ(c->GetTipo(), TUNITipoCassonetto::uetcCustom);
    finestra->Calcola();
    EXPECT_DOUBLE_EQ(c->GetU(), 2.5);
    EXPECT_TRUE(SameObject(c->GetFinestra(), finestra));
}

TEST_F(FinestreTest, PanelBelowTheWindowTakesItsStructure)
{
    IUNISottofinestraPtr p = finestra->GetSottofinestra();
    p->SetU(0.8);
    p->SetIDStruttura(3);  // not in the catalogue
    finestra->Calcola();
    EXPECT_DOUBLE_EQ(p->GetU(), 0.8);
    EXPECT_EQ(p->GetStruttura(), nullptr);

    IUNIStrutturaPtr st = engine->Strutture->Add();
    st->SetID(3);
    IUNIStratoPtr strato = st->GetStrati()->Add();
    strato->SetSpessore(0.1);
    strato->SetConduttivita(0.05);
    finestra->Calcola();
    EXPECT_NEAR(p->GetU(), 1 / (0.13 + 2 + 0.04), 1e-12);
}

TEST_F(FinestreTest, SavedPropertiesFollowTheKindOfWindow)
{
    Serramento(finestra->GetSerramento1());
    finestra->GetSerramento1()->SetVetrata(Vetrata(4, 1.1));
    auto doc = CoDOMDocument60::Create();
    doc->RootName = "uniEngine";
    IXMLNodePtr radice = doc->EnsureRoot();
    auto salva = [&](const IUNIFinestraPtr &f) {
        IXMLNodePtr n = AppendXMLChild(radice, "item");
        AsIntf<IXMLPersistent>(f)->SaveToXML(n);
        return n;
    };
    IXMLNodePtr n = salva(finestra);
    EXPECT_EQ(FindXMLChild(n, "Serramento2"), nullptr);
    EXPECT_EQ(FindXMLChild(n, "Rs"), nullptr);
    EXPECT_EQ(FindXMLChild(n, "P"), nullptr);
    IXMLNodePtr s1 = FindXMLChild(n, "Serramento1");
    ASSERT_TRUE(s1);
    EXPECT_EQ(XMLNodeText(FindXMLChild(s1, "IDVetrata")), "4");
    EXPECT_TRUE(FindXMLChild(s1, "Uf"));

    finestra->SetDoppioSerramento(true);
    finestra->SetSpessoreIntercapedine(0.04);
    finestra->SetEmissivitaIntercapedine(0.2);
    finestra->SetIDPonteTermico(5);
    finestra->SetP(4.8);
    finestra->GetSerramento2()->SetU(2.0);
    n = salva(finestra);
    EXPECT_TRUE(FindXMLChild(n, "Serramento2"));
    EXPECT_TRUE(FindXMLChild(n, "EmissivitaIntercapedine"));
    EXPECT_EQ(XMLNodeText(FindXMLChild(n, "P")), "4.8");
    EXPECT_EQ(FindXMLChild(FindXMLChild(n, "Serramento2"), "Uf"), nullptr) << "a given U keeps only what it needs";

    // Loading keeps the computed air space as it was saved.
    IUNIFinestraPtr letta = finestre->Add();
    AsIntf<IXMLPersistent>(letta)->LoadFromXML(n);
    EXPECT_TRUE(letta->GetRsCalcolata());
    EXPECT_DOUBLE_EQ(letta->GetEmissivitaIntercapedine(), 0.2);
    EXPECT_EQ(letta->GetSerramento1()->GetVetrata(), finestra->GetSerramento1()->GetVetrata());
    EXPECT_TRUE(letta->GetSerramento2()->GetUnota());
}

} // namespace
