// The window page inside a project: the limit colour, the kind lock, the
// areas carried to the walls in one transaction, and the condensation
// check's climate from the document.

#include "archives/EdificioFinestraRegole.h"

#include "document/LayoutTestDouble.h"
#include "editor/EdificioProva.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

TEST(EdificioFinestraRegole, ColoreDelLimite)
{
    const Variant N = Variant::Null();
    // Uws 2.5 over a limit of 2.2: red unless excluded from the checks.
    EXPECT_TRUE(IsUwsFuoriLimite(true, 2.5, 2.2, true, false));
    // The last two arguments work together: the result changes only when both are true.
    EXPECT_FALSE(IsUwsFuoriLimite(true, 2.5, 2.2, true, true));
    // With the fourth argument false the last one has no effect, and 2.5 over 2.2 is still out of
    // limit.
    EXPECT_TRUE(IsUwsFuoriLimite(true, 2.5, 2.2, false, true));
    EXPECT_FALSE(IsUwsFuoriLimite(true, 2.0, 2.2, true, false));
    // An empty limit means no check: never red.
    EXPECT_FALSE(IsUwsFuoriLimite(true, 2.5, N, true, false));
    // The first argument switches the check off altogether: the same values as in the first case
    // no longer give red.
    EXPECT_FALSE(IsUwsFuoriLimite(false, 2.5, 2.2, true, false));
    EXPECT_TRUE(IsLimiteVisibile(1));
    EXPECT_FALSE(IsLimiteVisibile(2));
    // The first argument picks which of the other two decides: with 1 it is the second, with 2 it
    // is the third. In these cases the deciding value must be 2 for the result to be true.
    EXPECT_TRUE(IsEscludiVisibile(1, 2, 0));
    EXPECT_FALSE(IsEscludiVisibile(1, 1, 0));
    EXPECT_TRUE(IsEscludiVisibile(2, 0, 2));
    EXPECT_FALSE(IsEscludiVisibile(2, 0, 1));
}

struct FinestraDocumento : editor::testing::EdificioProva {
    // ID of the test project's window type, used below as the StructID of the openings in the
    // rooms.
    int Finestra() { return Valore("SELECT ID FROM Finestre").AsInteger(); }
    // A wall's name is kept in Tree and its area in Stanze_Strutture. The two rows share the same
    // ID, which is what the join relies on.
    double AreaParete(const char *nome)
    {
        return Valore("SELECT Stanze_Strutture.Area FROM Stanze_Strutture INNER JOIN Tree ON Tree.ID = "
                      "Stanze_Strutture.ID WHERE Tree.Nome = ?",
                      nome)
            .AsFloat();
    }
};

TEST_F(FinestraDocumento, SenzaZonaClimaticaNessunLimite)
{
    Generali({{"Zona", Variant::Null()}});
    // Without a climatic zone the limit comes back empty rather than as zero. Passed on to
    // IsUwsFuoriLimite, it means that even a value of 5.0 is not marked.
    EXPECT_TRUE(LimiteTrasmittanzaFinestra(*doc).IsNull());
    EXPECT_FALSE(IsUwsFuoriLimite(true, 5.0, LimiteTrasmittanzaFinestra(*doc), true, false));
}

TEST_F(FinestraDocumento, LaTipologiaEBloccataFinchéUnaStanzaUsaLaFinestra)
{
    const int f = Finestra();
    EXPECT_TRUE(IsTipologiaBloccata(*doc, f));
    // Removes every opening that uses the type from the rooms, while the type itself stays in
    // Finestre. That alone is enough to release the lock.
    Esegui("DELETE FROM Stanze_Strutture_Serramenti WHERE StructID = ?", f);
    EXPECT_FALSE(IsTipologiaBloccata(*doc, f));
}

TEST_F(FinestraDocumento, LAreaDellaFinestraArrivaAlleAperturaEAllaParete)
{
    const int f = Finestra();
    ASSERT_TRUE(doc->Finestre.Locate("ID", f));
    doc->Finestre.Edit();
    doc->Finestre.FieldByName("AreaTotale").SetAsFloat(2.0);
    // Called between Edit and Post: the new area is in the record being edited but not yet saved.
    // The result says whether there was anything to carry to the rooms.
    EXPECT_TRUE(PropagaAreeFinestra(*doc, doc->Finestre));
    doc->Finestre.Post();
    EXPECT_DOUBLE_EQ(Valore("SELECT Max(Area) FROM Stanze_Strutture_Serramenti").AsFloat(), 2.0);
    // The south wall measures 27 and holds two openings of this type, so 27 - 2 * 2.0 = 23 is
    // left. The east wall has none and keeps its 27.
    EXPECT_DOUBLE_EQ(AreaParete("Parete sud"), 27 - 2 * 2.0);
    EXPECT_DOUBLE_EQ(AreaParete("Parete est"), 27);

    // Only the sill: the openings keep their area, the wall loses the sills.
    doc->Finestre.Edit();
    doc->Finestre.FieldByName("ASottofinestra").SetAsFloat(0.5);
    EXPECT_TRUE(PropagaAreeFinestra(*doc, doc->Finestre));
    doc->Finestre.Post();
    EXPECT_DOUBLE_EQ(Valore("SELECT Max(Area) FROM Stanze_Strutture_Serramenti").AsFloat(), 2.0);
    // Each opening now takes its own 2.0 plus 0.5 of sill from the wall: 27 - 2 * 2.5 = 22.
    EXPECT_DOUBLE_EQ(AreaParete("Parete sud"), 27 - 2 * 2.5);

    // Nothing changed: nothing written.
    doc->Finestre.Edit();
    doc->Finestre.FieldByName("g").SetAsFloat(0.5);
    // The field g is not an area, so the edit gives nothing to propagate, even though the record
    // has been modified.
    EXPECT_FALSE(PropagaAreeFinestra(*doc, doc->Finestre));
    doc->Finestre.Cancel();
}

// An area typed on a room's wall (six windows of the type as one element)
// is the user's: a new area of the type reaches only the openings that
// follow it, and the wall loses the typed area.
TEST_F(FinestraDocumento, LAreaScrittaSullaPareteRestaQuandoCambiaQuellaDelTipo)
{
    const int f = Finestra();
    // The lower of the IDs is taken as the opening with a typed area; the other opening of the
    // type keeps following it.
    const int scritta = Valore("SELECT Min(ID) FROM Stanze_Strutture_Serramenti WHERE StructID = ?", f).AsInteger();
    Esegui("UPDATE Stanze_Strutture_Serramenti SET Area = 10.92, AreaFormula = '6*1.82' WHERE ID = ?", scritta);
    // The second pass starts from a type without an area, so the openings that follow it are
    // recognised by having no area themselves, not by matching an old number.
    for (const Variant &vecchia : {Variant(2.25), Variant::Null()}) {
        ASSERT_TRUE(doc->Finestre.Locate("ID", f));
        if (vecchia.IsNull()) {
            // A type with no area yet: the openings without one follow it.
            Esegui("UPDATE Finestre SET AreaTotale = NULL WHERE ID = ?", f);
            Esegui("UPDATE Stanze_Strutture_Serramenti SET Area = NULL WHERE StructID = ? AND ID <> ?",
                   Variant::Array({Variant(f), Variant(scritta)}));
            // The SQL above changed the table without passing through the dataset. It is reopened
            // to read the empty area, and the record is located again because reopening loses the
            // position.
            doc->Finestre.Close();
            doc->Finestre.Open();
            ASSERT_TRUE(doc->Finestre.Locate("ID", f));
        }
        doc->Finestre.Edit();
        doc->Finestre.FieldByName("AreaTotale").SetAsFloat(1.82);
        EXPECT_TRUE(PropagaAreeFinestra(*doc, doc->Finestre));
        doc->Finestre.Post();
        EXPECT_DOUBLE_EQ(Valore("SELECT Area FROM Stanze_Strutture_Serramenti WHERE ID = ?", scritta).AsFloat(), 10.92);
        EXPECT_EQ(Valore("SELECT AreaFormula FROM Stanze_Strutture_Serramenti WHERE ID = ?", scritta).AsString(),
                  "6*1.82");
        EXPECT_DOUBLE_EQ(Valore("SELECT Area FROM Stanze_Strutture_Serramenti WHERE StructID = ? AND ID <> ?",
                                Variant::Array({Variant(f), Variant(scritta)}))
                             .AsFloat(),
                         1.82);
        // The typed opening counts with its 10.92 and the other with the type's new 1.82, leaving
        // 27 - 10.92 - 1.82 = 14.26. Both passes must end at this same figure.
        EXPECT_DOUBLE_EQ(AreaParete("Parete sud"), 27 - 10.92 - 1.82);
    }
}

TEST_F(FinestraDocumento, UnErroreAnnullaTuttaLaPropagazione)
{
    const int f = Finestra();
    ASSERT_TRUE(doc->Finestre.Locate("ID", f));
    // The wall update fails: the openings' new area goes too.
    doc->Connection.Database().ExecuteNative("CREATE TRIGGER Blocco BEFORE UPDATE ON Stanze_Strutture BEGIN "
                                  "SELECT RAISE(ABORT, 'bloccato'); END");
    doc->Finestre.Edit();
    doc->Finestre.FieldByName("AreaTotale").SetAsFloat(1.0);
    // The trigger makes every update of Stanze_Strutture fail, so the error comes from the wall's
    // step and must reach the caller instead of being swallowed.
    EXPECT_ANY_THROW(PropagaAreeFinestra(*doc, doc->Finestre));
    doc->Finestre.Cancel();
    // The openings are back at their starting area of 2.25: they share one transaction with the
    // walls, and a failure in either undoes both.
    EXPECT_DOUBLE_EQ(Valore("SELECT Max(Area) FROM Stanze_Strutture_Serramenti").AsFloat(), 2.25);
    EXPECT_DOUBLE_EQ(AreaParete("Parete sud"), 27);
}

TEST_F(FinestraDocumento, IlClimaDellaVerificaDalDocumento)
{
    TCondizioniGlaser c;
    doc->TechnicalArchive().Database().ExecuteNative(
        "CREATE TABLE Periodi (Zona TEXT(1), MeseInizio INTEGER, GiornoInizio INTEGER, MeseFine INTEGER, GiornoFine "
        "INTEGER); INSERT INTO Periodi VALUES ('E', 10, 15, 4, 15);");
    // Without the inside humidity the document is not usable.
    Generali({{"URInterna", Variant::Null()}});
    EXPECT_FALSE(CondizioniGlaserDocumento(*doc, 0, c));
    Generali({{"URInterna", 65.0}, {"Longitudine", 9.19}});
    ASSERT_TRUE(CondizioniGlaserDocumento(*doc, 0, c));
    EXPECT_DOUBLE_EQ(c.Ti, 20);
    // The document stores the humidity as a percentage, 65, while the check works with a fraction,
    // 0.65.
    EXPECT_DOUBLE_EQ(c.URi, 0.65);
    EXPECT_NEAR(c.Te[0], editor::testing::kTe[0], 1e-9);
    // Months count from 1 here, as in the Periodi row for zone E, whereas the monthly arrays start
    // at 0: Te[0] is January and Te[6] July.
    EXPECT_EQ(c.MeseInizio, 10);
    EXPECT_EQ(c.MeseFine, 4);
    // An internal wall has the inside conditions on both sides.
    ASSERT_TRUE(CondizioniGlaserDocumento(*doc, 1, c));
    // July is looked at because an outside temperature or humidity left in place would hardly
    // equal the inside values of 20 and 0.65.
    EXPECT_DOUBLE_EQ(c.Te[6], 20);
    EXPECT_DOUBLE_EQ(c.URe[6], 0.65);
}

} // namespace

namespace {

TEST_F(FinestraDocumento, UnaVetrataImportataDueVolteSiCopiaUnaVolta)
{
    framework::TArchiveKelvo *user = manager->GetUserArchiveKelvo();
    ASSERT_NE(user, nullptr);
    db::ExecSQLParams(user->Connection, "INSERT INTO Vetrate (ID, ParentID, Posizione, Tipo, Nome, Tipologia, U) "
                                        "VALUES (900, NULL, 1, 52, 'Triplo basso emissivo', 0, 0.7)");
    // The query stands in for a selected archive record: ImportaInDocumento receives it open, with
    // the glazing as its current row.
    auto item = db::NewSQLQuery(user->Connection, "SELECT * FROM Vetrate WHERE ID = 900");
    item->Open();
    const int prima = Valore("SELECT Count(*) FROM Tree").AsInteger();
    const int id = ImportaInDocumento(*doc, *item, kTipoVetrata, doc->Vetrate, nullptr);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Tree").AsInteger(), prima + 1);
    EXPECT_EQ(Valore("SELECT Tipo FROM Tree WHERE ID = ?", id).AsInteger(), kTipoVetrata);
    // C is the new node and Tree its parent, so this checks that the glazing was filed under the
    // document's glazing branch.
    EXPECT_EQ(Valore("SELECT Tree.Tipo FROM Tree INNER JOIN Tree AS C ON C.ParentID = Tree.ID WHERE C.ID = ?", id)
                  .AsInteger(),
              document::tree::kVetrate);
    EXPECT_DOUBLE_EQ(Valore("SELECT U FROM Vetrate WHERE ID = ?", id).AsFloat(), 0.7);
    // The same name again: linked, nothing copied.
    EXPECT_EQ(ImportaInDocumento(*doc, *item, kTipoVetrata, doc->Vetrate, nullptr), id);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Tree").AsInteger(), prima + 1);
}

} // namespace

namespace {

using document::testing::FakeManager;
using document::testing::FakeStorage;

// A drawing of two floors: a wall on the ground floor holding window 71 and
// door 72, and a roof over the upper room with the roof window 73.
void Disegno(FakeManager &m)
{
    layout::TKelvoWindow finestra;
    finestra.ID_Struttura = 71;
    layout::TKelvoDoor porta;
    porta.ID_Struttura = 72;
    layout::TKelvoPonteTermico ponte;
    ponte.ID_Ponte = 74;
    // Both references are used after further elements have been added, so the fake has to keep its
    // objects at a fixed address.
    document::testing::FakeFloor &terra = m.AddFloor(0);
    document::testing::FakeFloor &primo = m.AddFloor(3);
    auto &parete = m.AddWallType(10, 0);
    // A wall's items mix different kinds of element. The thermal bridge, 74, is placed among them
    // so that a search going by ID alone would wrongly find it.
    parete.Items = {ponte, finestra, porta};
    m.AddRoom(terra, "Soggiorno", 1).AddWall(parete, 5, 15, 15);
    auto &camera = m.AddRoom(primo, "Camera", 1);
    auto &tetto = m.AddRoofType(20);
    // A roof window is listed with the room it belongs to, here the upper one, and not among the
    // items of a wall.
    tetto.Windows = {{73, &camera}};
    camera.Roofs.push_back({&tetto, 20, 24});
}

TEST(EdificioFinestraRegole, LaFinestraNelDisegno)
{
    FakeManager m;
    Disegno(m);
    // Windows and doors in walls and windows in roofs count as used. The thermal bridge 74, the
    // wall type 10 and the roof type 20 are in the drawing too but must not count, and 99 is not
    // there at all.
    struct Caso {
        int id;
        bool usata;
    } casi[] = {{71, true}, {72, true}, {73, true}, {74, false}, {10, false}, {20, false}, {99, false}};
    for (const Caso &c : casi) EXPECT_EQ(IsFinestraNelDisegno(m, c.id), c.usata) << c.id;
    EXPECT_FALSE(IsFinestraNelDisegno(FakeManager(), 71));
}

TEST_F(FinestraDocumento, ColDisegnoLaTipologiaSegueIlDisegno)
{
    const int f = Finestra();
    Generali({{"CAD", true}});
    // The rooms' table still holds the window, but only the drawing counts.
    auto storage = std::make_unique<FakeStorage>();
    // The reference is taken before ownership passes to the document, so the model can still be
    // changed from here. It is valid until the storage is replaced further down.
    FakeStorage &s = *storage;
    doc->SetLayoutStorage(std::move(storage));
    // The drawing is still empty, so the type is free although the rooms' table uses it.
    EXPECT_FALSE(IsTipologiaBloccata(*doc, f));
    Disegno(s.Model);
    EXPECT_FALSE(IsTipologiaBloccata(*doc, f));
    // The roof window added here carries the type's own ID. Nothing else changes, so this alone
    // must lock the kind.
    s.Model.RoofList.front()->Windows.push_back({f, s.Model.Parts.back().get()});
    EXPECT_TRUE(IsTipologiaBloccata(*doc, f));
    // No drawing to look into: the kind stays locked.
    doc->SetLayoutStorage(nullptr);
    EXPECT_TRUE(IsTipologiaBloccata(*doc, f));
}

TEST_F(FinestraDocumento, IPannelliSecondoIlDocumento)
{
    // Estivo needs the value 1, and an empty field counts as no. InfoDiagnosi is on for
    // calculation kinds 1 and 3 and off for 0 and 2. Classe is on for verification 1 with the 2016
    // date, but off for 2 with that date and for 3 with the 2014 one.
    struct Caso {
        Variant estivo, calcolo, verifica, data;
        bool Estivo, Info, Classe;
    } casi[] = {
        {0, 0, 0, editor::testing::kData2016, false, false, false},
        {1, 0, 0, editor::testing::kData2016, true, false, false},
        {Variant::Null(), 1, 0, editor::testing::kData2016, false, true, false},
        {0, 2, 1, editor::testing::kData2016, false, false, true},
        {0, 3, 3, editor::testing::kData2014, false, true, false},
        {0, 0, 2, editor::testing::kData2016, false, false, false},
    };
    for (const Caso &c : casi) {
        // All four fields are written in each pass, so no case inherits a value from the one
        // before.
        Generali({{"MetodoCalcoloEstivo", c.estivo},
                  {"TipoCalcolo", c.calcolo},
                  {"TipoVerifica", c.verifica},
                  {"DataApplicazione", c.data}});
        const TPannelliFinestra p = PannelliFinestra(*doc);
        EXPECT_EQ(p.Estivo, c.Estivo);
        EXPECT_EQ(p.InfoDiagnosi, c.Info);
        EXPECT_EQ(p.Classe, c.Classe) << c.verifica.AsInteger() << " " << c.data.AsFloat();
    }
}

} // namespace
