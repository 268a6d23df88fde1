// The certifications of a building document: made automatically for a
// document without any, and the unit list of one certification kept in
// order without ever writing a position twice.

#include "EdificioProva.h"

#include "editor/Certificazioni.h"
#include "lib/util/Exceptions.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;

namespace {

// Runs the certification functions on the project that EdificioProva builds and reads the outcome
// back with plain SQL, so what is checked is what was stored. The creation tests first call
// SenzaCertificazioni, since CreaCertificazioni leaves a document that has certifications as it
// is, and a functor from Risposta answers in place of the user. ListaSubalterni adds a list of
// three units with its cursor ready, because adding and moving start from the current row of
// Certificazioni_Subalterni.
class CertificazioniTest : public EdificioProva {
protected:
    int edificio = 0;

    void SetUp() override
    {
        EdificioProva::SetUp();
        edificio = NodoDiTipo(document::tree::kEdificio);
    }
    // The nodes go by SQL, behind the open datasets, so Tree and Certificazioni are requeried
    // afterwards; otherwise they could go on showing certifications that no longer exist.
    void SenzaCertificazioni()
    {
        // The fixture leaves its certification row in edit (its unit was added).
        if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
        Esegui("DELETE FROM Tree WHERE Tipo = 149");
        db::RequeryDataSet(doc->Tree);
        db::RequeryDataSet(doc->Certificazioni);
    }
    int NuovoSubalterno(const std::string &nome, int posizione)
    {
        return Oggetto(doc->Subalterni, nome, edificio, document::tree::kSubalterno, posizione, {});
    }
    int CalcoloID() { return NodoDiTipo(document::tree::kCalcolo); }
    int Parent(int id) { return Valore("SELECT ParentID FROM Tree WHERE ID = ?", id).AsInteger(); }
    int Posizione(int id) { return Valore("SELECT Posizione FROM Tree WHERE ID = ?", id).AsInteger(); }
    // ID -> Posizione of the children of a node.
    std::map<int, int> Figli(int parent)
    {
        std::map<int, int> r;
        auto q = db::NewSQLQuery(doc->Connection, "SELECT ID, Posizione FROM Tree WHERE ParentID = ?", parent);
        q->Open();
        for (; !q->Eof(); q->Next()) r[q->FieldByName("ID").AsInteger()] = q->FieldByName("Posizione").AsInteger();
        return r;
    }
    // The defaulted comparison lets a test compare a whole list at once: a missing or extra row
    // fails as well as a wrong position.
    struct TRiga {
        int Subalterno, Posizione;
        bool operator==(const TRiga &) const = default;
    };
    std::vector<TRiga> Righe(int certificazione)
    {
        std::vector<TRiga> r;
        auto q = db::NewSQLQuery(doc->Connection,
                                 "SELECT SubalternoID, Posizione FROM Certificazioni_Subalterni "
                                 "WHERE CertificazioneID = ? ORDER BY Posizione",
                                 certificazione);
        q->Open();
        for (; !q->Eof(); q->Next())
            r.push_back({q->FieldByName("SubalternoID").AsInteger(), q->FieldByName("Posizione").AsInteger()});
        return r;
    }
    // Answers r whenever asked, where nullopt means cancelled, and counts the questions in domande
    // if given. The functor keeps only the pointer, so the counter must outlive it.
    static TSceltaOrganizzazione Risposta(std::optional<TOrganizzazioneCertificazioni> r, int *domande = nullptr)
    {
        return [r, domande] {
            if (domande) ++*domande;
            return r;
        };
    }
};

TEST_F(CertificazioniTest, UnderThe2015RulesEachDwellingUnitGetsItsCertificationBeforeTheCalculationNode)
{
    SenzaCertificazioni();
    const int secondo = NuovoSubalterno("Appartamento 2", 2);
    // A building child that is not a dwelling unit is never certified.
    doc->AddTreeNode("Layout edificio", edificio, document::tree::kLayout, 3);
    const int calcolo = CalcoloID();
    const int cartella = Parent(calcolo);
    const std::map<int, int> prima = Figli(cartella);

    int domande = 0;
    // The functor would cancel if asked, so success here also shows that no answer was needed.
    ASSERT_TRUE(CreaCertificazioni(*doc, Risposta(std::nullopt, &domande)));
    EXPECT_EQ(domande, 0) << "the 2015 rules do not ask";

    const std::vector<TCertificazioneElenco> certificazioni = ElencoCertificazioni(*doc);
    ASSERT_EQ(certificazioni.size(), 2u);
    const int unita[] = {subalterno, secondo};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const int id = certificazioni[size_t(i)].ID;
        EXPECT_EQ(Parent(id), cartella);
        EXPECT_EQ(Posizione(id), i + 1);
        EXPECT_EQ(certificazioni[size_t(i)].Nome, doc->GetTreeNodeName(unita[i]));
        EXPECT_EQ(Righe(id), (std::vector<TRiga> {{unita[i], 1}})) << "each list starts at 1";
        EXPECT_EQ(Valore("SELECT Count(*) FROM Certificazioni_Legge10 WHERE ID = ?", id).AsInteger(), 1);
    }
    // Two certifications now hold positions 1 and 2, so a child that was at 1 must be at 3.
    for (const auto &[id, posizione] : prima) EXPECT_EQ(Posizione(id), posizione + 2) << "sibling " << id;
    EXPECT_LT(Posizione(certificazioni[1].ID), Posizione(calcolo));

    // A document with certifications keeps them.
    ASSERT_TRUE(CreaCertificazioni(*doc, Risposta(std::nullopt)));
    EXPECT_EQ(ElencoCertificazioni(*doc).size(), 2u);
}

TEST_F(CertificazioniTest, BeforeThe2015RulesTheDialogChoosesAndCancellingChangesNothing)
{
    Generali({{"DataApplicazione", kData2014}});
    SenzaCertificazioni();
    // With this unit at 3 and the layout at 2, the certification's list must still number the
    // units 1 and 2, without copying the tree position 3.
    const int secondo = NuovoSubalterno("Appartamento 2", 3);
    doc->AddTreeNode("Layout edificio", edificio, document::tree::kLayout, 2);
    const std::map<int, int> prima = Figli(Parent(CalcoloID()));

    int domande = 0;
    EXPECT_FALSE(CreaCertificazioni(*doc, Risposta(std::nullopt, &domande)));
    EXPECT_EQ(domande, 1);
    EXPECT_TRUE(ElencoCertificazioni(*doc).empty());
    // Comparing the whole map catches a sibling shifted to make room before the dialog was
    // cancelled, which the empty list above would not show.
    EXPECT_EQ(Figli(Parent(CalcoloID())), prima);

    // One per building: the building's dwelling units, and only them, at 1..n.
    ASSERT_TRUE(CreaCertificazioni(*doc, Risposta(TOrganizzazioneCertificazioni::PerEdificio)));
    const auto certificazioni = ElencoCertificazioni(*doc);
    ASSERT_EQ(certificazioni.size(), 1u);
    EXPECT_EQ(certificazioni[0].Nome, doc->GetTreeNodeName(edificio));
    EXPECT_EQ(Righe(certificazioni[0].ID), (std::vector<TRiga> {{subalterno, 1}, {secondo, 2}}));
}

// Starts from the list subalterno 1, b 2, c 3; d exists in the building but is not in the list,
// ready to be added.
class ListaSubalterni : public CertificazioniTest {
protected:
    int b = 0, c = 0, d = 0;
    void SetUp() override
    {
        CertificazioniTest::SetUp();
        b = NuovoSubalterno("B", 2);
        c = NuovoSubalterno("C", 3);
        d = NuovoSubalterno("D", 4);
        Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 2)",
               Variant::Array({certificazione, b}));
        Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 3)",
               Variant::Array({certificazione, c}));
        // A pending edit is posted before the cursor moves to the certification. The list is
        // requeried after that, since two of its rows were inserted by SQL and an open dataset may
        // not have them.
        if (!doc->Certificazioni.Active()) doc->Certificazioni.Open();
        if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
        ASSERT_TRUE(doc->Certificazioni.Locate("ID", certificazione));
        db::RequeryDataSet(doc->Certificazioni_Subalterni);
        if (!doc->Certificazioni_Subalterni.Active()) doc->Certificazioni_Subalterni.Open();
    }
    void VaiA(int unita) { ASSERT_TRUE(doc->Certificazioni_Subalterni.Locate("SubalternoID", unita)); }
    int Corrente() { return doc->Certificazioni_Subalterni.FieldByName("SubalternoID").AsInteger(); }
};

// With the cursor on the row at 1 the new unit takes 2, so b goes from 2 to 3 and c from 3 to 4.
// The cursor ends on the added row.
TEST_F(ListaSubalterni, AUnitAddedAfterTheCurrentRowMovesTheFollowingRowsDownFirst)
{
    VaiA(subalterno);
    ASSERT_NO_THROW(AggiungiSubalterno(*doc, certificazione, d));
    EXPECT_EQ(Righe(certificazione), (std::vector<TRiga> {{subalterno, 1}, {d, 2}, {b, 3}, {c, 4}}));
    EXPECT_EQ(Corrente(), d);

    // Twice, or something that is not a dwelling unit: refused, nothing changes.
    const auto prima = Righe(certificazione);
    // Here b is already listed and zona is no dwelling unit. Both must raise EWarning, but the
    // text is compared only for b.
    for (int nodo : {b, zona}) {
        try {
            AggiungiSubalterno(*doc, certificazione, nodo);
            ADD_FAILURE() << nodo;
        } catch (const EWarning &e) {
            if (nodo == b) {
                EXPECT_STREQ(e.what(), kSubalternoGiaPresente);
            }
        }
        EXPECT_EQ(Righe(certificazione), prima);
    }

    // An empty list starts at 1.
    Esegui("DELETE FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione);
    // The dataset must forget the deleted rows before the addition, which starts from its current
    // row.
    db::RequeryDataSet(doc->Certificazioni_Subalterni);
    AggiungiSubalterno(*doc, certificazione, c);
    EXPECT_EQ(Righe(certificazione), (std::vector<TRiga> {{c, 1}}));
}

// From subalterno, b, c at 1, 2, 3: going down swaps subalterno with b, then c going up swaps with
// subalterno, which ends at 3. A refused move returns false.
TEST_F(ListaSubalterni, MovingSwapsTwoPositionsAndStopsAtTheEnds)
{
    VaiA(subalterno);
    EXPECT_FALSE(SpostaSubalterno(*doc, -1)) << "the first row cannot go up";
    EXPECT_TRUE(SpostaSubalterno(*doc, +1));
    EXPECT_EQ(Righe(certificazione), (std::vector<TRiga> {{b, 1}, {subalterno, 2}, {c, 3}}));
    EXPECT_EQ(Corrente(), subalterno) << "the cursor stays on the moved row";
    VaiA(c);
    EXPECT_FALSE(SpostaSubalterno(*doc, +1)) << "the last row cannot go down";
    EXPECT_TRUE(SpostaSubalterno(*doc, -1));
    EXPECT_EQ(Righe(certificazione), (std::vector<TRiga> {{b, 1}, {c, 2}, {subalterno, 3}}));
    EXPECT_EQ(editor::SubalterniCertificazione(*doc, certificazione), (std::vector<int> {b, c, subalterno}));
}

TEST_F(CertificazioniTest, TheReflectanceReasonsAreAskedOnlyForARoofBelowItsMinimum)
{
    const int copertura = Valore("SELECT ID FROM Stanze_Strutture WHERE Area = 100 AND StructID = "
                                 "(SELECT ID FROM Strutture WHERE Tipologia = 6)")
                              .AsInteger();
    // The minimum depends on the slope: 0.65 for a flat roof, 0.30 for a pitched one, and a value
    // equal to it is enough. So 0.6 flat and 0.29 pitched need a reason, while 0.65 flat and 0.3
    // pitched do not.
    const struct {
        bool Piana;
        double Riflettanza;
        bool Motivare;
    } casi[] = {{true, 0.6, true}, {true, 0.65, false}, {false, 0.3, false}, {false, 0.29, true}};
    for (const auto &c : casi) {
        SCOPED_TRACE(std::to_string(c.Piana) + " " + std::to_string(c.Riflettanza));
        Esegui("UPDATE Stanze_Strutture SET CoperturaPiana = ?, Riflettanza = ? WHERE ID = ?",
               Variant::Array({c.Piana, c.Riflettanza, copertura}));
        EXPECT_EQ(RiflettanzaDaMotivare(*doc, certificazione), c.Motivare);
    }
    // No roof at all: nothing to justify.
    Esegui("DELETE FROM Tree WHERE ID = ?", copertura);
    EXPECT_FALSE(RiflettanzaDaMotivare(*doc, certificazione));
}

} // namespace
