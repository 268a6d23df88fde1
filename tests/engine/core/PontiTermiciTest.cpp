// Thermal bridges: the catalogue entry a surface bridge names, and the two
// setters whose stored value depends on the rules in force.

#include "TestEngine.h"
#include "TestXml.h"

#include "engine/core/PontiTermici.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

// A room surface stand-in: it only owns its bridges.
class TSuperficiePonti : public TUNICollectionItem, public virtual IUNILocaleStruttura {
    KELVO_PERSISTENT(TSuperficiePonti, TUNICollectionItem)
public:
    explicit TSuperficiePonti(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection)
    {
        Ponti = std::make_shared<TUNIStrutturaPontiTermici>(this);
    }
    IUNILocalePtr GetLocale() const override { return nullptr; }
    bool GetTipoStruttura(TUNITipoStruttura &) const override { return false; }
    IUNILocaleStrutturaTerrenoPtr GetTerreno() const override { return nullptr; }
    double GetAreaLorda() const override { return 0; }
    double GetArea() const override { return 0; }
    double GetUm() const override { return 0; }
    TUNIEsposizione GetEsposizione() const override { return TUNIEsposizione::ueSud; }
    IUNILocalePtr GetLocaleAdiacente() const override { return nullptr; }
    double GetHPontiAperture() const override { return 0; }
    std::shared_ptr<TUNIStrutturaPontiTermici> Ponti;
};

KELVO_PROPERTIES(TSuperficiePonti) { P.Add("Ponti", &TSuperficiePonti::Ponti); }

class PontiTermici : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<TTestEngine>();
        superfici = std::make_shared<TUNICollection>(engine.get(), &ClassOf<TSuperficiePonti>());
        superficie = std::dynamic_pointer_cast<TSuperficiePonti>(superfici->Add());
        IUNIPontiTermiciPtr catalogo = engine->GetPontiTermici();
        angolo = catalogo->Add();
        angolo->SetID(4);
        angolo->SetPsi(0.12);
        ponte = superficie->Ponti->Add();
    }
    std::shared_ptr<TTestEngine> engine;
    std::shared_ptr<TUNICollection> superfici;
    std::shared_ptr<TSuperficiePonti> superficie;
    IUNIPonteTermicoPtr angolo;
    IUNIStrutturaPonteTermicoPtr ponte;
};

TEST_F(PontiTermici, TheSurfaceBridgeFindsItsCatalogueEntry)
{
    EXPECT_EQ(ponte->GetPonteTermico(), nullptr);  // identifier 0
    ponte->SetPonteTermico(angolo);
    EXPECT_EQ(ponte->GetIDPonteTermico(), 4);
    EXPECT_TRUE(SameObject(ponte->GetPonteTermico(), angolo));
    EXPECT_TRUE(SameObject(ponte->GetLocaleStruttura(), superficie));
    ponte->SetIDPonteTermico(5);
    EXPECT_EQ(ponte->GetPonteTermico(), nullptr);
    ponte->SetPonteTermico(nullptr);
    EXPECT_EQ(ponte->GetIDPonteTermico(), 0);

    // Without an engine up the chain there is no entry to find, and no list owner no surface.
    auto sola = std::make_shared<TUNIStrutturaPontiTermici>();
    IUNIStrutturaPonteTermicoPtr orfano = sola->Add();
    orfano->SetIDPonteTermico(4);
    EXPECT_EQ(orfano->GetPonteTermico(), nullptr);
    EXPECT_EQ(orfano->GetLocaleStruttura(), nullptr);
}

TEST_F(PontiTermici, SettersFollowTheRulesInForce)
{
    engine->DM2015 = true;
    angolo->SetCorrezioneRichiesta(false);
    EXPECT_TRUE(angolo->GetCorrezioneRichiesta());
    ponte->SetLf(0.5);
    EXPECT_EQ(ponte->GetLf(), -std::numeric_limits<double>::infinity());
    ponte->SetLunghezza(3.5);

    auto doc = NewDoc();
    superficie->Ponti->SaveToXML(doc->EnsureRoot());
    EXPECT_EQ(BodyXml(*doc),
              "<uniEngine><item><IDPonteTermico>0</IDPonteTermico><Lunghezza>3.5</Lunghezza><Lf>-INF</Lf></item>"
              "</uniEngine>");

    engine->DM2015 = false;
    angolo->SetCorrezioneRichiesta(false);
    EXPECT_FALSE(angolo->GetCorrezioneRichiesta());
    ponte->SetLf(0.5);
    EXPECT_EQ(ponte->GetLf(), 0.5);

    // Loading keeps the saved values as they are, whatever the rules.
    engine->DM2015 = true;
    auto back = std::make_shared<TUNIStrutturaPontiTermici>(superficie.get());
    back->LoadFromXML(ParseDoc("<x><item><Lf>0.2</Lf></item></x>")->EnsureRoot());
    EXPECT_EQ(back->GetItem(0)->GetLf(), 0.2);
}

TEST_F(PontiTermici, SettersOutsideAnEngineRaise)
{
    auto sola = std::make_shared<TUNIPontiTermici>();
    IUNIPonteTermicoPtr p = sola->Add();
    EXPECT_THROW(p->SetCorrezioneRichiesta(true), EUNIException);
    auto lista = std::make_shared<TUNIStrutturaPontiTermici>();
    EXPECT_THROW(lista->Add()->SetLf(0.1), EUNIException);
}

TEST_F(PontiTermici, TheCatalogueSavesItsEntriesByName)
{
    engine->DM2015 = false;
    angolo->SetCorrezioneRichiesta(true);
    auto doc = NewDoc();
    engine->PontiTermici->SaveToXML(doc->EnsureRoot());
    EXPECT_EQ(BodyXml(*doc), "<uniEngine><PonteTermico id=\"4\"><Psi>0.12</Psi><CorrezioneRichiesta>1"
                             "</CorrezioneRichiesta></PonteTermico></uniEngine>");
    auto altro = std::make_shared<TUNIPontiTermici>();
    altro->LoadFromXML(doc->EnsureRoot());
    ASSERT_NE(altro->FindByID(4), nullptr);
    EXPECT_EQ(altro->FindByID(4)->GetPsi(), 0.12);
}

} // namespace
