// The solar collectors and the simple generator kinds inside a whole
// engine: the site's irradiation and the solar carrier reach the collectors,
// and the engine file brings every kind back by its element name.

#include "engine/core/Errors.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriSolareTermico.h"

#include "ZoneTermicheProva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;

class SolareImpianto : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        RegisterGeneratori();
        engine->SetPhi(45);
        TUNIMonthValues Hb, Hd;
        for (int m = 1; m <= 12; ++m) {
            Hb[m] = 4 + m;  // MJ/m2 a day
            Hd[m] = 3;
            engine->GetTcw()->SetValue(m, 12);
        }
        engine->SetIrradiazioni(Hb, Hd);
        centrale = engine->GetCentraliTermiche()->Add();
        centrale->SetID(3);
    }

    IUNIGeneratorePtr Aggiungi(const std::string &Nome, TUNIServizi Servizi)
    {
        IUNIGeneratorePtr g = AsIntf<IUNIGeneratore>(centrale->GetGeneratori()->AddByName(Nome));
        g->SetID(centrale->GetGeneratori()->GetCount());
        g->SetServizi(Servizi);
        return g;
    }

    IUNICentraleTermicaPtr centrale;
};

TEST_F(SolareImpianto, AHorizontalFieldTakesTheSitesIrradiationAndItsSolarCarrier)
{
    auto st = AsIntf<IUNIGeneratoreST>(Aggiungi("SolareTermico", {ueServizioAcquaCalda}));
    st->SetSuperficieCaptazione(4);
    st->SetTipoCollettore(TUNIGeneratoreSolareTermicoCollettore::ueGeneratoreSolareTermicoCollettorePianoVetrato);
    st->SetWPn(40);
    for (int m = 1; m <= 12; ++m) st->GetQgnout()->GetServizio(ueServizioAcquaCalda)->SetValue(m, 150);
    st->Calcola();
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        // Beam and diffuse together on the horizontal, over the month.
        const double Esol = (4 + m + 3) * GiorniMese[m] / 3.6;
        EXPECT_NEAR(st->GetEsol()->GetValue(m), Esol, 1e-9);
        EXPECT_NEAR(st->GetQgnin()->GetServizio(ueServizioAcquaCalda)->GetValue(m), Esol * 4, 1e-9);
        const double q = st->GetQgnout()->GetServizio(ueServizioAcquaCalda)->GetValue(m);
        EXPECT_GT(q, 0);
        EXPECT_LE(q, 150);
        EXPECT_EQ(st->GetQpren()->GetServizio(ueServizioAcquaCalda)->GetValue(m), q);
    }
    // Sunnier months cover more of the same load.
    EXPECT_GT(st->GetQgnout()->GetServizio(ueServizioAcquaCalda)->GetValue(12),
              st->GetQgnout()->GetServizio(ueServizioAcquaCalda)->GetValue(1));
    EXPECT_TRUE(SameObject(st->GetCombustibile(), engine->GetCombustibileSolare()));
    EXPECT_EQ(st->GetCombustibile()->Getfpnren(), 0);
    EXPECT_EQ(engine->GetErrors()->GetCount(), 0);
}

TEST_F(SolareImpianto, TheEngineFileBringsEveryKindBackByItsName)
{
    auto st = AsIntf<IUNIGeneratoreST>(Aggiungi("SolareTermico", {ueServizioRiscaldamento, ueServizioAcquaCalda}));
    st->SetSuperficieCaptazione(6);
    st->SetUsthx(30);
    auto t = AsIntf<IUNITeleriscaldamento>(Aggiungi("Teleriscaldamento", {ueServizioRiscaldamento}));
    t->SetKss(20);
    t->SetTss(75);
    auto e = AsIntf<IUNIGeneratoreElettrico>(Aggiungi("GeneratoreElettrico", {ueServizioRiscaldamento}));
    e->Setetagn(98);
    auto w = AsIntf<IUNIScaldaAcqua>(Aggiungi("ScaldaAcqua", {ueServizioAcquaCalda}));
    w->SetApparecchio(TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoGasIstantaneo,
                      TUNIGeneratoreApparecchioVersione::ueGeneratoreApparecchioVersioneTipoBSenzaPilota);

    const std::string xml = engine->GetXML();
    auto letto = std::make_shared<TUNIEngine>();
    letto->LoadXML(xml);
    IUNIGeneratoriPtr g = letto->GetCentraliTermiche()->FindByID(3)->GetGeneratori();
    ASSERT_EQ(g->GetCount(), 4);
    auto st2 = Supports<IUNIGeneratoreST>(g->GetItem(0));
    ASSERT_TRUE(st2);
    EXPECT_EQ(st2->GetSuperficieCaptazione(), 6);
    EXPECT_TRUE(st2->GetetaloopCalcolato());
    EXPECT_EQ(st2->GetUsthx(), 30);
    auto t2 = Supports<IUNITeleriscaldamento>(g->GetItem(1));
    ASSERT_TRUE(t2);
    EXPECT_TRUE(t2->GetKssNoto());
    EXPECT_EQ(t2->GetKss(), 20);
    EXPECT_EQ(Supports<IUNIGeneratoreElettrico>(g->GetItem(2))->Getetagn(), 98);
    EXPECT_EQ(Supports<IUNIScaldaAcqua>(g->GetItem(3))->Getetagn(), 77);
    EXPECT_EQ(letto->GetXML(), xml);
}

// Every generator kind the engine knows, as made and after its calculation
// data are filled: the streamed engine file has the bytes of the DOM's, and
// loading it back gives the same file again.
TEST_F(SolareImpianto, EveryGeneratorKindIsStreamedAsTheDOMWritesIt)
{
    const TUNICollectionItemClasses &classi = ItemClassRegistry();
    ASSERT_GT(classi.GetCount(), 5);
    for (int i = 0; i < classi.GetCount(); ++i)
        Aggiungi(classi.GetClass(i).ItemName(), {ueServizioRiscaldamento, ueServizioAcquaCalda});
    const std::string dom = engine->GetXMLDOM();
    for (int i = 0; i < classi.GetCount(); ++i)
        EXPECT_NE(dom.find("<" + classi.GetClass(i).ItemName() + " id="), std::string::npos)
            << classi.GetClass(i).ItemName();
    const std::string flusso = engine->GetXMLStream();
    const size_t diverso = std::mismatch(flusso.begin(), flusso.end(), dom.begin(), dom.end()).first - flusso.begin();
    EXPECT_EQ(flusso, dom) << "from byte " << diverso << ": " << flusso.substr(diverso > 300 ? diverso - 300 : 0, 500);
    auto letto = std::make_shared<TUNIEngine>();
    letto->LoadXML(dom);
    EXPECT_EQ(letto->GetXMLStream(), dom);
}

} // namespace
