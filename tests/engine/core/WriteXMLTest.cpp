// Engine objects written without nodes give the bytes their tree gives, for
// every kind of property and every class that writes its own content.

#include "TestXml.h"

#include "engine/core/Clima.h"
#include "engine/core/Collections.h"
#include "engine/core/Series.h"
#include "engine/core/Servizi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

enum class TTinta : uint8_t { Rosso, Verde, Blu };
enum class TScelta : uint8_t { A, B, C, D };

class TTutto : public TUNICollectionItem {
    KELVO_PERSISTENT(TTutto, TUNICollectionItem)
public:
    explicit TTutto(IXMLPersistent *AOwner = nullptr) : TUNICollectionItem(AOwner) {}

    int32_t Intero = -12;
    int64_t Grande = int64_t(1) << 40;
    double Reale = 0.1;
    TDateTime Quando = 42278.25;
    std::string Testo = "a&b <c> \"d\"\r\n\xC3\xA0";
    char32_t Lettera = U'\u00E8';
    char32_t Nulla = 0;
    bool Attivo = true;
    TTinta Tinta = TTinta::Blu;
    TSet<TScelta> Scelte = TSet<TScelta>::FromBits(0b1010);
    double Nascosto = 7;
    bool ConOpzionale = false;
    double Opzionale = 3;
    std::shared_ptr<TUNIDoubleCollection> Serie = std::make_shared<TUNIDoubleCollection>();
    std::shared_ptr<TUNIDoubleCollection> Assente;
    double GetQuadrato() const { return Reale * Reale; }
};

KELVO_PROPERTIES(TTutto)
{
    using T = TTutto;
    P.Add("Intero", &T::Intero);
    P.Add("Grande", &T::Grande);
    P.Add("Reale", &T::Reale);
    P.Add("Quando", &T::Quando).DateTime();
    P.Add("Testo", &T::Testo);
    P.Add("Lettera", &T::Lettera);
    P.Add("Nulla", &T::Nulla);
    P.Add("Attivo", &T::Attivo);
    P.Add("Tinta", &T::Tinta);
    P.Add("Scelte", &T::Scelte);
    P.Add("Nascosto", &T::Nascosto).Stored(false);
    P.Add("Opzionale", &T::Opzionale).Stored(&T::ConOpzionale);
    P.Add("Quadrato", &T::GetQuadrato);
    P.Add("Serie", &T::Serie);
    P.Add("Assente", &T::Assente);
}

class TCella : public TUNIMatrixItem {
    KELVO_PERSISTENT(TCella, TUNIMatrixItem)
public:
    using TUNIMatrixItem::TUNIMatrixItem;
    double Valore = 0;
};

KELVO_PROPERTIES(TCella) { P.Add("Valore", &TCella::Valore); }

class TTabella : public TUNIMatrix {
    KELVO_PERSISTENT(TTabella, TUNIMatrix)
public:
    using TUNIMatrix::TUNIMatrix;
    int32_t Righe = 2, Colonne = 3;
    std::shared_ptr<TUNIMatrixItem> CreateItem() override { return std::make_shared<TCella>(this); }
    int GetRowCount() const override { return Righe; }
    int GetColCount() const override { return Colonne; }
};

KELVO_PROPERTIES(TTabella)
{
    P.Add("Righe", &TTabella::Righe);
    P.Add("Colonne", &TTabella::Colonne);
}

// One of each: collections with items (with and without an ID), an empty
// one (no element at all), series, matrices, lists, per-service values and a
// period.
class TContenitore : public TXMLPersistent {
    KELVO_PERSISTENT(TContenitore, TXMLPersistent)
public:
    explicit TContenitore(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner)
    {
        Elenco = std::make_shared<TUNICollection>(this, &ClassOf<TTutto>());
        Vuoto = std::make_shared<TUNICollection>(this, &ClassOf<TTutto>());
        Periodo = std::make_shared<TUNIPeriodo>(this);
        Servizi = std::make_shared<TUNIServiziDoubleCollection>(this, TUNIServizi{TUNIServizio::ueServizioRiscaldamento,
                                                                                  TUNIServizio::ueServizioRaffrescamento});
        Totali = std::make_shared<TUNIServiziDouble>(this);
    }
    std::shared_ptr<TUNICollection> Elenco, Vuoto;
    std::shared_ptr<TUNIIntegerCollection> Interi = std::make_shared<TUNIIntegerCollection>();
    std::shared_ptr<TUNIHourCollection> Ore = std::make_shared<TUNIHourCollection>();
    std::shared_ptr<TUNIDoubleMatrix> Matrice = std::make_shared<TUNIDoubleMatrix>();
    std::shared_ptr<TUNIDoubleMatrixRiduzione> Riduzione = std::make_shared<TUNIDoubleMatrixRiduzione>();
    std::shared_ptr<TUNIDoubleList> Lista = std::make_shared<TUNIDoubleList>();
    std::shared_ptr<TUNIDoubleList> ListaVuota = std::make_shared<TUNIDoubleList>();
    std::shared_ptr<TTabella> Tabella = std::make_shared<TTabella>();
    std::shared_ptr<TUNIPeriodo> Periodo;
    std::shared_ptr<TUNIServiziDoubleCollection> Servizi;
    std::shared_ptr<TUNIServiziDouble> Totali;
};

KELVO_PROPERTIES(TContenitore)
{
    using T = TContenitore;
    P.Add("Elenco", &T::Elenco);
    P.Add("Vuoto", &T::Vuoto);
    P.Add("Interi", &T::Interi);
    P.Add("Ore", &T::Ore);
    P.Add("Matrice", &T::Matrice);
    P.Add("Riduzione", &T::Riduzione);
    P.Add("Lista", &T::Lista);
    P.Add("ListaVuota", &T::ListaVuota);
    P.Add("Tabella", &T::Tabella);
    P.Add("Periodo", &T::Periodo);
    P.Add("Servizi", &T::Servizi);
    P.Add("Totali", &T::Totali);
}

std::string ThroughTree(TXMLPersistent &Object)
{
    auto doc = NewDoc();
    Object.SaveToXML(doc->EnsureRoot());
    return FullXml(*doc);
}

std::string WithoutNodes(TXMLPersistent &Object)
{
    std::ostringstream declaration;
    CoDOMDocument60::Create()->SaveToStream(declaration);
    std::string text;
    TXMLTextWriter writer([&text](std::string_view piece) { text.append(piece); }, declaration.str());
    writer.Begin("uniEngine");
    Object.WriteXML(writer);
    writer.Finish("\r\n");
    return text;
}

TEST(WriteXML, EveryKindOfPropertyGivesTheBytesOfTheTree)
{
    auto tutto = std::make_shared<TTutto>();
    tutto->Serie->SetValue(1, std::numeric_limits<double>::infinity());
    tutto->Serie->SetValue(2, std::nan(""));
    tutto->Serie->SetValue(3, -1e-300);
    tutto->Serie->SetValue(4, 123456789.123456789);
    EXPECT_EQ(WithoutNodes(*tutto), ThroughTree(*tutto));

    tutto->ConOpzionale = true;
    tutto->Testo.clear();
    tutto->Quando = 0;  // no text at all
    tutto->Scelte = {};
    EXPECT_EQ(WithoutNodes(*tutto), ThroughTree(*tutto));
}

TEST(WriteXML, ClassesThatWriteTheirOwnContentGiveTheBytesOfTheTree)
{
    auto c = std::make_shared<TContenitore>();
    auto primo = AsIntf<TTutto>(c->Elenco->Add());
    primo->SetID(5);
    c->Elenco->Add();  // without an ID: no attribute
    for (int m = 1; m <= 12; ++m) {
        c->Interi->SetValue(m, m * 31);
        c->Matrice->GetMonth(m)->SetValue(m, m / 3.0);
        c->Riduzione->GetMonth(m)->SetValue(1, -m);
    }
    c->Ore->SetValue(24, 0.5);
    c->Lista->Add(1.5);
    c->Lista->Add(-2e-7);
    c->Tabella->GetItem(1, 2);
    c->Periodo->AddPeriodo(1, 1, 1, 31);    // from the first day of the year
    c->Periodo->AddPeriodo(3, 10, 4, 2);
    c->Periodo->AddPeriodo(12, 1, 12, 31);  // to its last: written as one run across the year's end
    c->Servizi->GetServizio(TUNIServizio::ueServizioRaffrescamento)->SetValue(7, 2.25);
    c->Totali->SetValue(TUNIServizio::ueServizioIlluminazione, 1.0 / 3);
    EXPECT_EQ(WithoutNodes(*c), ThroughTree(*c));

    // Every collection empty: their elements go, the others stay.
    c->Elenco->Clear();
    c->Periodo->Clear();
    EXPECT_EQ(WithoutNodes(*c), ThroughTree(*c));
}

// A persistent object of another kind, which writes only through the tree.
struct TForeign : TInterfacedObject, IXMLPersistent {
    void Assign(const IInterfacePtr &) override {}
    IXMLPersistentPtr GetOwner() const override { return nullptr; }
    void SetOwner(IXMLPersistent *) override {}
    void ReadXML(TXMLStreamReader &) override {}
    void SaveToXML(const IXMLNodePtr &Node) override { SetXMLNodeText(Node, "1"); }
};

class TWithForeign : public TXMLPersistent {
    KELVO_PERSISTENT(TWithForeign, TXMLPersistent)
public:
    using TXMLPersistent::TXMLPersistent;
    std::shared_ptr<IXMLPersistent> Altro = std::make_shared<TForeign>();
};

KELVO_PROPERTIES(TWithForeign) { P.Add("Altro", &TWithForeign::Altro); }

// The writer says so, and the caller writes the tree instead.
TEST(WriteXML, AForeignSubObjectIsLeftToTheTree)
{
    auto o = std::make_shared<TWithForeign>();
    EXPECT_THROW(WithoutNodes(*o), EXMLStreamUnsupported);
    EXPECT_NE(ThroughTree(*o).find("<Altro>1</Altro>"), std::string::npos);
}

} // namespace
