// Certificates as the engine saves them, and the class scale's look-up.

#include "../core/TestXml.h"

#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

TEST(Certificazioni, SavedWithTheirUnitsAndReloaded)
{
    auto lista = std::make_shared<TUNICertificazioni>();
    IUNICertificazionePtr c = lista->Add();
    c->SetID(6);
    c->SetSuperficieUtile(88.5);
    c->GetSubalterni()->Add()->SetIDSubalterno(11);
    c->GetSubalterni()->Add()->SetIDSubalterno(12);
    auto doc = NewDoc();
    lista->SaveToXML(doc->EnsureRoot());
    const std::string xml = BodyXml(*doc);
    EXPECT_NE(xml.find("<Certificazione id=\"6\">"), std::string::npos) << xml;

    auto back = std::make_shared<TUNICertificazioni>();
    back->LoadFromXML(doc->EnsureRoot());
    IUNICertificazionePtr b = back->FindByID(6);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetSuperficieUtile(), 88.5);
    ASSERT_EQ(b->GetSubalterni()->GetCount(), 2);
    EXPECT_EQ(b->GetSubalterni()->GetItem(1)->GetIDSubalterno(), 12);
    // Without an engine no unit is found.
    EXPECT_EQ(b->GetSubalterni()->GetItem(0)->GetSubalterno(), nullptr);
    EXPECT_THROW(b->CalcolaRisultati(), EUNIException);
    EXPECT_THROW(b->Verifica(), EUNIException);
}

TEST(Classificazioni, AValueBelongsToTheFirstRowItDoesNotExceed)
{
    auto scala = std::make_shared<TUNIClassificazioni>();
    AddClassificazione(scala, "A", 0x9A3E, 10);
    AddClassificazione(scala, "B", 0x24CE5E, 20);
    AddClassificazione(scala, "G", 0x1700ED, std::numeric_limits<double>::infinity());
    struct Caso {
        double Valore;
        const char *Classe;
    };
    for (const Caso &c : {Caso{-1, "A"}, Caso{10, "A"}, Caso{10.0001, "B"}, Caso{20, "B"}, Caso{1e300, "G"}})
        EXPECT_EQ(scala->Classifica(c.Valore)->GetClasse(), c.Classe) << c.Valore;
    EXPECT_EQ(scala->Classifica(std::nan("")), nullptr);
    EXPECT_EQ(scala->GetItem(1)->GetColore(), 0x24CE5E);
}

} // namespace
