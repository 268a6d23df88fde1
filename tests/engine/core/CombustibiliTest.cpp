// Energy carriers: the total factor follows its parts, a fuel saves every
// number but the total, and the typed collection answers fuels.

#include "TestXml.h"

#include "engine/core/Main.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

TEST(Combustibili, TheTotalFactorIsTheSumAtEveryRead)
{
    auto f = std::make_shared<TUNICombustibile>();
    EXPECT_EQ(f->GetTipo(), TUNICombustibileTipo::ueAltro);
    EXPECT_EQ(f->GetStato(), TUNICombustibileStato::uecsGas);
    EXPECT_EQ(f->Getfptot(), 0);
    f->Setfpnren(1.05);
    EXPECT_EQ(f->Getfptot(), 1.05);
    f->Setfpren(0.2);
    EXPECT_DOUBLE_EQ(f->Getfptot(), 1.25);
}

TEST(Combustibili, SavedWithoutTheTotalAndReloaded)
{
    auto lista = std::make_shared<TUNICombustibili>();
    IUNICombustibilePtr f = lista->Add();
    f->SetID(3);
    f->Setfpnren(1.1);
    f->Setfpren(0.05);
    f->SetTipo(TUNICombustibileTipo::ueGasolio);
    f->SetStato(TUNICombustibileStato::uecsLiquido);
    f->Setfem(0.267);
    f->SetPCI(11.86);
    f->SetRefE(40);
    lista->Add()->SetID(8);

    auto doc = NewDoc();
    lista->SaveToXML(doc->EnsureRoot());
    const std::string xml = BodyXml(*doc);
    EXPECT_EQ(xml.find("fptot"), std::string::npos);
    EXPECT_NE(xml.find("<item id=\"3\"><fpnren>1.1</fpnren><fpren>0.05</fpren><Tipo>4</Tipo><Stato>1</Stato>"
                       "<fem>0.267</fem><PCI>11.86</PCI>"),
              std::string::npos)
        << xml;

    auto back = std::make_shared<TUNICombustibili>();
    back->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(back->GetCount(), 2);
    IUNICombustibilePtr g = back->FindByID(3);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetTipo(), TUNICombustibileTipo::ueGasolio);
    EXPECT_EQ(g->GetStato(), TUNICombustibileStato::uecsLiquido);
    EXPECT_DOUBLE_EQ(g->Getfptot(), 1.15);
    EXPECT_EQ(g->GetRefE(), 40);
    EXPECT_EQ(back->FindByID(5), nullptr);
    EXPECT_TRUE(SameObject(back->GetItem(1), back->FindByID(8)));
}

} // namespace
