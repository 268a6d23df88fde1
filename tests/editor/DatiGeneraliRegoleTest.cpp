// Writing the general data: the category reaches zones and rooms as the user
// answers, and the energy audit switch makes the results stale.

#include "EdificioProva.h"

#include "editor/DatiGeneraliRegole.h"
#include "editor/EdificioCalcolo.h"

namespace kelvo::editor {
namespace {

using testing::EdificioProva;

TEST(DatiGeneraliRegole, OnlyTurningTheAuditOnMakesTheResultsStale)
{
    EXPECT_TRUE(DiagnosiAttivata(0, 1));
    EXPECT_TRUE(DiagnosiAttivata(2, 3));
    EXPECT_FALSE(DiagnosiAttivata(1, 0));
    EXPECT_FALSE(DiagnosiAttivata(1, 1));
    EXPECT_FALSE(DiagnosiAttivata(0, 2));
}

class CambioClassificazione : public EdificioProva {
protected:
    void SetUp() override
    {
        EdificioProva::SetUp();
        // A second category with another design temperature.
        db::ExecSQLParams(manager->GetArchiveData()->Connection, "INSERT INTO Classificazioni (ID, ClassTemp, ClassTempEstiva) VALUES (5, 18, 26)", Variant());
        Esegui("UPDATE Zone SET Classificazione = 0");
        Generali({{"Classificazione", Variant(0)}});
        Esegui("UPDATE Stanze SET Ti = 20 WHERE ParentID IS NOT NULL");
        // A second room of the zone, set by hand to 22 °C.
        const int nuovo = doc->AddTreeNode("Bagno", zona, document::tree::kStanzaRiscaldata, 2);
        Esegui("INSERT INTO Stanze (ID, ParentID, Ti) SELECT ?, ParentID, 22 FROM Stanze WHERE ID = ?",
               Variant::Array({Variant(nuovo), Variant(locale)}));
    }
    int Domande = 0;
    // Changes the category to 5, answering the question with Risposta.
    void Cambia(bool Risposta)
    {
        const TDatiGeneraliPrima prima = DatiGeneraliPrima(*doc);
        doc->DatiGenerali.Edit();
        doc->DatiGenerali.FieldByName("Classificazione").SetValue(Variant(5));
        ScriviDatiGenerali(*doc, prima, [&](const std::string &testo) {
            ++Domande;
            EXPECT_EQ(testo, kDomandaRiassegnaClassificazione);
            return Risposta;
        });
        doc->DatiGenerali.Post();
    }
    std::vector<double> Temperature()
    {
        std::vector<double> r;
        auto q = db::NewSQLQuery(doc->Connection, "SELECT Ti FROM Stanze WHERE ParentID IS NOT NULL ORDER BY ID");
        for (q->Open(); !q->Eof(); q->Next()) r.push_back(q->FieldByName("Ti").AsFloat());
        return r;
    }
};

TEST_F(CambioClassificazione, AnsweringNoLeavesEveryZoneAndRoomAsItWas)
{
    Cambia(false);
    EXPECT_EQ(Domande, 1);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Zone WHERE Classificazione = 0").AsInteger(),
              Valore("SELECT COUNT(*) FROM Zone").AsInteger());
    EXPECT_EQ(Temperature(), (std::vector<double>{20, 22}));
}

TEST_F(CambioClassificazione, AnsweringYesMovesTheZonesAndOnlyTheRoomsAtTheOldTemperature)
{
    Cambia(true);
    EXPECT_EQ(Domande, 1);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Zone WHERE Classificazione <> 5").AsInteger(), 0);
    EXPECT_EQ(Temperature(), (std::vector<double>{18, 22})) << "the room set by hand keeps its 22 °C";
}

TEST_F(CambioClassificazione, WhenEveryZoneHasTheNewCategoryNothingIsAsked)
{
    Esegui("UPDATE Zone SET Classificazione = 5");
    Cambia(false);
    EXPECT_EQ(Domande, 0);
    EXPECT_EQ(Temperature(), (std::vector<double>{20, 22})) << "no zone without a category: nothing to reassign";
}

TEST_F(CambioClassificazione, TurningTheAuditOnResetsTheResults)
{
    EseguiCalcolo(*doc, nullptr, false);
    ASSERT_TRUE(doc->HasEngine());
    const TDatiGeneraliPrima prima = DatiGeneraliPrima(*doc);
    doc->DatiGenerali.Edit();
    doc->DatiGenerali.FieldByName("TipoCalcolo").SetValue(Variant(1));
    ScriviDatiGenerali(*doc, prima, [](const std::string &) { return false; });
    doc->DatiGenerali.Post();
    EXPECT_FALSE(doc->HasEngine());
}

} // namespace
} // namespace kelvo::editor
