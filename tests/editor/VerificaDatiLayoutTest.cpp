// The data checks of a building drawn in the floor plan and the slab
// correction: two rooms one above the other on a small test building, the
// slab between them of a kind that does or does not fit their temperatures.

#include "EdificioProva.h"
#include "VerificaDatiProva.h"
#include "layout/LayoutFixtures.h"

#include "editor/VerificaDati.h"
#include "editor/VerificaDatiLayout.h"
#include "engine/envelope/KelvoEngine.h"
#include "layout/KelvoLayoutStorage.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvo;
using namespace kelvo::editor;
using kelvo::editor::testing::EdificioProva;
using kelvo::editor::testing::Liste;
namespace lm = kelvo::layout::model;

namespace {

// What Disegna needs to know of a room: Riscaldata picks the heated zone or the unheated space,
// and Ti is copied to the room as it is.
struct Stanza {
    bool Riscaldata;
    double Ti;
};

} // namespace

// Fixture that adds a layout storage, an unheated space and a plain slab to the test building. A
// test draws with Disegna, may then alter the model in memory, and reads the findings through
// Controlla or runs CorreggiSolai on the document.
class VerificaDatiLayout : public EdificioProva {
protected:
    Liste liste;
    // Not owned: the document holds the storage handed over in SetUp, and this pointer serves as
    // long as the document keeps it.
    layout::TLayoutStorage *storage = nullptr;
    // IDs of the unheated space and of four structures. SetUp creates interpiano as kind 4; the
    // others are the lowest IDs of kinds 0, 2 and 6 in the test building.
    int freddo = 0, interpiano = 0, parete = 0, pavimento = 0, tetto = 0;

    void SetUp() override
    {
        EdificioProva::SetUp();
        // The storage moves into the document here, so the next line asks for it back through the
        // document and casts it to the concrete type that gives access to the model.
        doc->SetLayoutStorage(std::make_unique<layout::TLayoutStorage>(*doc));
        storage = dynamic_cast<layout::TLayoutStorage *>(doc->LayoutStorage());
        Generali({{"CAD", true}});
        // Added just when missing, so that a look-up of node type 132 finds the drawing, whose ID
        // the findings carry.
        if (!NodoDiTipo(document::tree::kLayout)) doc->AddTreeNode("Disegno", Variant::Null(), 132, 80);
        // An unheated space of its own.
        freddo = doc->AddTreeNode("Sottotetto", NodoDiTipo(document::tree::kZoneNonCalcolate), document::tree::kZonaNonCalcolata, 1);
        // The Zone row takes the ID of its tree node; the two are tied by that number alone.
        Esegui("INSERT INTO [Zone] (ID, Riscaldata, Tipo, Classificazione) VALUES (?, 0, 1, 0)", freddo);
        // The row was written by plain SQL, so the document's own set has to be read again to hold
        // it.
        doc->Zone.Requery();
        // A slab of one 20 cm concrete layer, set as a plain slab.
        Esegui("INSERT INTO Materiali (Nome, Tipo, Scenario, Lambda, Densita, CaloreSpecifico) VALUES "
               "('Calcestruzzo', 49, 0, 1.5, 2200, 1000)");
        // The highest ID is that of the material just inserted, as long as IDs grow; nothing may
        // be inserted between the two statements.
        const int materiale = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
        const int solai = NodoDiTipo(document::tree::kSolai);
        interpiano = doc->AddTreeNode("Solaio interpiano", solai, 50, 10);
        // Thickness is in centimetres here (20), while the drawing calls below take metres (0.2).
        // The U of 2.5 is a rounded 1 / (0.13 + 0.2 / 1.5 + 0.13) = 2.54.
        Esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, Rsi, Rse, U) VALUES (?, 4, 20, 0.13, 0.13, 2.5)",
               interpiano);
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, 1, 20)",
               Variant::Array({interpiano, materiale}));
        parete = Valore("SELECT MIN(ID) FROM Strutture WHERE Tipologia = 0").AsInteger();
        pavimento = Valore("SELECT MIN(ID) FROM Strutture WHERE Tipologia = 2").AsInteger();
        tetto = Valore("SELECT MIN(ID) FROM Strutture WHERE Tipologia = 6").AsInteger();
        // Same reason as for the zones: the slab's row went in behind the back of the document's
        // sets.
        doc->Tree.Requery();
        doc->Strutture.Requery();
    }

    // Two 5 x 4 m rooms one above the other, in external walls; the slab
    // between them of the structure given.
    void Disegna(Stanza sotto, Stanza sopra, int strutturaSolaio, int tipologiaSolaio)
    {
        lm::TKelvoManager &m = storage->Model();
        // Emptying the model first lets one test draw several times without keeping rooms or slabs
        // of the earlier drawing.
        m.Clear();
        m.BeginUpdate();
        const Stanza stanze[2] = {sotto, sopra};
        for (int i = 0; i < 2; ++i) {
            lm::TKelvoFloor *f = m.GetFloor(m.AddFloor());
            // The first floor lies at 0 and the second at 3 m, which puts the second room right
            // over the first.
            f->SetQuota(3.0 * i);
            lm::test::Box(*f, 0, 0, 5, 4, 0.3);
            for (int k = 0; k < f->GetWallCount(); ++k) f->GetWall(k)->SetStruttura(parete, 0);
            // The point given is the middle of the 5 x 4 box, so the room is the one enclosed by
            // its walls.
            lm::TKelvoRoom *r = f->AddRoom(lm::test::G(2.5, 2));
            const bool caldo = stanze[i].Riscaldata;
            r->SetZone(caldo ? zona : freddo, caldo ? "Zona" : "Sottotetto", false, caldo, caldo);
            // The lower room is Soggiorno and the upper Camera; the expected messages in the tests
            // rely on these names.
            r->SetNome(i ? "Camera" : "Soggiorno");
            r->Ti = stanze[i].Ti;
        }
        m.EndUpdate();
        m.CompassPresent = true;
        // No slab is added by hand: the model has them once the update is closed, so this loop
        // must come after EndUpdate. Locale1 is the room under the slab and Locale2 the room over
        // it. The two rooms give three slabs: one with both rooms takes the structure under test,
        // one with just Locale1 is the roof (kind 6), and the remaining one is the ground floor
        // (kind 2).
        for (int i = 0; i < m.GetSolaioCount(); ++i) {
            lm::TSolaio &s = m.GetSolaio(i);
            if (s.Locale1 && s.Locale2) lm::SetSolaioStruttura(s, strutturaSolaio, uint8_t(tipologiaSolaio), 0.2);
            else if (s.Locale1) lm::SetSolaioStruttura(s, tetto, 6, 0.3);
            else lm::SetSolaioStruttura(s, pavimento, 2, 0.3);
        }
        // Puts the drawing in the database too, which the correction tests compare with and load
        // from.
        storage->Save();
    }
    // The slab with a room on both sides; this drawing has one. The reference points into the
    // model, so ask again after a new drawing or a Load instead of keeping it.
    lm::TSolaio &Interno()
    {
        lm::TKelvoManager &m = storage->Model();
        for (int i = 0; i < m.GetSolaioCount(); ++i)
            if (m.GetSolaio(i).Locale1 && m.GetSolaio(i).Locale2) return m.GetSolaio(i);
        throw Exception("no internal slab");
    }
    // Runs the two room checks on the model in memory and returns the texts of the essential
    // findings in row order. The important findings stay in liste, where a test can read them
    // until the next call clears both lists.
    std::vector<std::string> Controlla(bool &correggere)
    {
        liste.Essenziali.Clear();
        liste.Importanti.Clear();
        TControlliEdificio c(liste, *doc);
        c.CheckLayoutRooms();
        c.CheckLayoutRoomStructures();
        // Asked of the same object after both checks have run, since it reports on what they met.
        correggere = c.SolaiDaCorreggere();
        std::vector<std::string> r;
        for (const auto &row : liste.Essenziali.Rows()) r.push_back(row.Descrizione);
        return r;
    }
    int Strutture() { return Valore("SELECT COUNT(*) FROM Strutture").AsInteger(); }
};

// The heated flags decide first: a heated room below an unheated one asks for kind 5, the reverse
// for kind 3, even at equal temperatures. With equal flags the warmer side decides, and a
// difference within 1e-6 asks for nothing (0).
TEST(VerificaDatiSolai, TheHeatFlowASlabNeeds)
{
    lm::TKelvoManager m;
    lm::TKelvoFloor *f = m.GetFloor(m.AddFloor());
    lm::TKelvoRoom *sotto = f->AddRoom(lm::test::G(1, 1)), *sopra = f->AddRoom(lm::test::G(3, 3));
    struct Caso {
        bool caldoSotto;
        double tiSotto;
        bool caldoSopra;
        double tiSopra;
        int richiesta;
        const char *nome;
    } casi[] = {
        {true, 20, false, 20, 5, "heated below, unheated above"},
        {false, 20, true, 20, 3, "unheated below, heated above"},
        {true, 20, true, 20, 0, "both heated at 20"},
        {true, 22, true, 20, 5, "both heated, warmer below"},
        {false, 10, false, 10.00001, 3, "both unheated, above warmer by more than 1e-6"},
        {false, 10, false, 10.0000005, 0, "both unheated, within 1e-6"},
    };
    // The last two rows sit on either side of the tolerance: 10.00001 - 10 is 1e-5, above 1e-6,
    // and gives 3; 10.0000005 - 10 is 5e-7 and gives 0.
    for (const Caso &c : casi) {
        sotto->Riscaldato = c.caldoSotto;
        sotto->Ti = c.tiSotto;
        sopra->Riscaldato = c.caldoSopra;
        sopra->Ti = c.tiSopra;
        // A slab built by hand from two rooms without walls is enough, because the answer rests on
        // the rooms' flags and temperatures.
        lm::TSolaio s;
        s.Locale1 = sotto;
        s.Locale2 = sopra;
        EXPECT_EQ(TipologiaRichiestaSolaio(s), c.richiesta) << c.nome;
    }
}

TEST_F(VerificaDatiLayout, SlabsBetweenRoomsOfDifferentTemperature)
{
    bool correggere = false;
    // Heated below and unheated above asks for kind 5, while the slab is drawn as kind 4.
    Disegna({true, 20}, {false, 20}, interpiano, 4);
    auto righe = Controlla(correggere);
    EXPECT_NE(std::find(righe.begin(), righe.end(), "Richiesto solaio interno (flusso ascendente)"), righe.end());
    EXPECT_TRUE(correggere);
    const auto &row = *std::find_if(liste.Essenziali.Rows().begin(), liste.Essenziali.Rows().end(),
                                    [](const auto &r) { return r.Descrizione == "Richiesto solaio interno (flusso ascendente)"; });
    // Findings on the drawing carry the ID of the drawing's node; which slab is meant is told by
    // the control text.
    EXPECT_EQ(row.ID, NodoDiTipo(132));
    // Checks the shape of the text without knowing its numbers: from the first bar on it must be
    // the word Solai between two bars and then the last part. With "12|Solai|7" both sides give
    // "|Solai|7".
    EXPECT_EQ(row.Controllo.substr(row.Controllo.find('|')), "|Solai|" + row.Controllo.substr(row.Controllo.rfind('|') + 1));

    // The same slab made an internal ceiling fits.
    Disegna({true, 20}, {false, 20}, interpiano, 5);
    // The Strutture row of this slab still says kind 4. Just the kind set on the drawn slab has
    // changed, and that is enough to clear the finding.
    righe = Controlla(correggere);
    EXPECT_EQ(std::find(righe.begin(), righe.end(), "Richiesto solaio interno (flusso ascendente)"), righe.end());
    EXPECT_FALSE(correggere);
    // Between two heated rooms an external floor is out of place.
    Disegna({true, 20}, {true, 20}, pavimento, 2);
    righe = Controlla(correggere);
    // The lower room is named first, then the upper one.
    EXPECT_NE(std::find(righe.begin(), righe.end(),
                        "Solaio tra i locali \"Soggiorno\" e \"Camera\" usato come interno"),
              righe.end());
}

// Slabs without a structure: each finding says which slab, by its rooms and its floor.
TEST_F(VerificaDatiLayout, ASlabWithoutAStructureIsNamedByItsRoomsAndFloor)
{
    Disegna({true, 20}, {true, 20}, interpiano, 4);
    lm::TKelvoManager &m = storage->Model();
    m.GetFloor(0)->Descrizione = "Piano terra";
    m.GetFloor(1)->Descrizione = "Primo piano";
    // Takes the structure from all three slabs, in memory and without a Save: the checks read the
    // model as it stands.
    for (int i = 0; i < m.GetSolaioCount(); ++i)
        lm::SetSolaioStruttura(m.GetSolaio(i), 0, 0, 0);
    bool correggere = false;
    std::vector<std::string> righe = Controlla(correggere);
    std::vector<std::string> solai;
    // Other findings may be in the list as well, so the comparison is kept to texts that start
    // with these words.
    for (const std::string &r : righe)
        if (r.rfind("Struttura del solaio", 0) == 0)
            solai.push_back(r);
    // Sorted so that the comparison does not depend on the order in which the slabs are visited.
    std::sort(solai.begin(), solai.end());
    // A slab between two rooms is placed on the floor of the lower one, here Piano terra; a slab
    // with one room is placed on that room's floor.
    EXPECT_EQ(solai, (std::vector<std::string>{
                         "Struttura del solaio del locale \"Camera\" (piano \"Primo piano\")",
                         "Struttura del solaio del locale \"Soggiorno\" (piano \"Piano terra\")",
                         "Struttura del solaio tra i locali \"Soggiorno\" e \"Camera\" (piano \"Piano terra\")"}));
}

// Several rooms may lack a zone or have a wall or slab with no zone beside
// it: each line says which.
TEST_F(VerificaDatiLayout, AMissingZoneIsNamedByItsRoom)
{
    Disegna({true, 20}, {true, 20}, interpiano, 4);
    lm::TKelvoManager &m = storage->Model();
    // Three separate defects follow: the lower room loses its zone, an outer wall of the upper
    // floor becomes kind 1 with no room behind it, and the slab over the upper room becomes kind 4
    // with nothing above.
    m.GetFloor(0)->GetRoom(0)->ID_Zona = 0;
    m.GetFloor(1)->GetWall(0)->SetStruttura(parete, 1);
    for (int i = 0; i < m.GetSolaioCount(); ++i)
        if (m.GetSolaio(i).Locale1 && !m.GetSolaio(i).Locale2) lm::SetSolaioStruttura(m.GetSolaio(i), interpiano, 4, 0.2);
    bool correggere = false;
    const std::vector<std::string> righe = Controlla(correggere);
    for (const char *attesa : {"Locale: Zona termica non definita (\"Soggiorno\")", "Parete: Zona adiacente (locale \"Camera\")",
                               "Solaio: Zona adiacente (del locale \"Camera\")"})
        EXPECT_NE(std::find(righe.begin(), righe.end(), attesa), righe.end()) << attesa;
}

TEST_F(VerificaDatiLayout, ARoomOfNoAreaIsInvalid)
{
    Disegna({true, 20}, {true, 20}, interpiano, 4);
    lm::TKelvoManager &m = storage->Model();
    // A room outside every wall has no area.
    lm::TKelvoRoom *vuota = m.GetFloor(0)->AddRoom(lm::test::G(20, 20));
    // The room gets a zone, so that its lack of area is what the check meets and not a missing
    // zone.
    vuota->SetZone(zona, "Zona", false, true, true);
    // The whole test rests on this area being exactly zero.
    ASSERT_EQ(vuota->GetArea(), 0);
    bool correggere = false;
    Controlla(correggere);
    // Counts the rows with exactly this text; the comparison adds 1 or 0 to the total.
    auto conta = [](const framework::TVerificaDatiTable &t) {
        int n = 0;
        for (const auto &r : t.Rows()) n += r.Descrizione == "Locale: Locale non valido";
        return n;
    };
    EXPECT_EQ(conta(liste.Importanti), 1);
    EXPECT_EQ(conta(liste.Essenziali), 0);
    // Linked to the room above, it leaves a hole in that room.
    vuota->SetRoomAbove(m.GetFloor(1)->GetRoom(0));
    // The same finding has to move from the important list to the essential one, not show up in
    // both.
    Controlla(correggere);
    EXPECT_EQ(conta(liste.Importanti), 0);
    EXPECT_EQ(conta(liste.Essenziali), 1);
}

TEST_F(VerificaDatiLayout, TheSlabCorrectionCopiesOnceAndReusesTheCopy)
{
    Disegna({true, 20}, {false, 20}, interpiano, 4);
    const int prima = Strutture();
    // The result is the number of slabs changed: one of the three in the drawing, the one between
    // the rooms.
    EXPECT_EQ(CorreggiSolai(*doc), 1);
    EXPECT_EQ(Strutture(), prima + 1);
    const int copia = Interno().ID_Struttura;
    EXPECT_NE(copia, interpiano);
    // The copy takes the name of the original with a number in brackets, and the next lines want
    // it in the same folder of the tree.
    EXPECT_EQ(Valore("SELECT Nome FROM Tree WHERE ID = ?", copia).AsString(), "Solaio interpiano [1]");
    EXPECT_EQ(Valore("SELECT ParentID FROM Tree WHERE ID = ?", copia).AsInteger(),
              Valore("SELECT ParentID FROM Tree WHERE ID = ?", interpiano).AsInteger());
    // Kind 5 because the heated room is below; the original keeps its row and its kind.
    EXPECT_EQ(Valore("SELECT Tipologia FROM Strutture WHERE ID = ?", copia).AsInteger(), 5);
    // Supplies the surface resistances that belong to kind 5. The copy must take these and not
    // keep the 0.13 of the slab it came from.
    const engine::TDatiStruttura soffitto(5);
    EXPECT_DOUBLE_EQ(Valore("SELECT Rsi FROM Strutture WHERE ID = ?", copia).AsFloat(), soffitto.GetRsi());
    EXPECT_DOUBLE_EQ(Valore("SELECT Rse FROM Strutture WHERE ID = ?", copia).AsFloat(), soffitto.GetRse());
    // 0.2 m of concrete at 1.5 W/mK between the two surfaces of the new kind.
    const double u = 1 / (soffitto.GetRsi() + 0.2 / 1.5 + soffitto.GetRse());
    EXPECT_NEAR(Valore("SELECT U FROM Strutture WHERE ID = ?", copia).AsFloat(), u, 1e-3);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Strutture_Strati WHERE ID_Struttura = ?", copia).AsInteger(), 1);
    // The stored layout names the new structure; nothing is left to correct.
    storage->Load();
    // Load has replaced the model by the stored one, so these lines prove that the correction was
    // saved and not just made in memory.
    EXPECT_EQ(Interno().ID_Struttura, copia);
    EXPECT_EQ(Interno().Tipologia, 5);
    EXPECT_EQ(CorreggiSolai(*doc), 0);

    // Drawn again with the old slab: the copy of the same layers serves.
    Disegna({true, 20}, {false, 20}, interpiano, 4);
    // One slab is changed again, yet the number of structures stays the same: a returned 1 does
    // not mean that a structure was created.
    EXPECT_EQ(CorreggiSolai(*doc), 1);
    EXPECT_EQ(Strutture(), prima + 1);
    EXPECT_EQ(Interno().ID_Struttura, copia);

    // Heat going down: an internal floor, again a copy of the slab.
    Disegna({false, 20}, {true, 20}, interpiano, 4);
    // The existing copy is of kind 5 and cannot serve where kind 3 is asked, so a second copy is
    // made and takes the next number.
    EXPECT_EQ(CorreggiSolai(*doc), 1);
    EXPECT_EQ(Valore("SELECT Tipologia FROM Strutture WHERE ID = ?", Interno().ID_Struttura).AsInteger(), 3);
    EXPECT_EQ(Valore("SELECT Nome FROM Tree WHERE ID = ?", Interno().ID_Struttura).AsString(), "Solaio interpiano [2]");
}

TEST_F(VerificaDatiLayout, AFailedCorrectionLeavesDatabaseAndLayoutAsTheyWere)
{
    Disegna({true, 20}, {false, 20}, interpiano, 4);
    const int prima = Strutture();
    // The whole stored drawing as text, to be compared character by character after the failure.
    const std::string stored = Valore("SELECT Data FROM Disegno_DatiGenerali").AsString();
    // The user cancels once the slab has its new structure in memory.
    auto annulla = [&] {
        // Calls made while the slab still has its old structure pass. The exception comes at the
        // first call after the change, when there is something in memory to undo.
        if (Interno().ID_Struttura != interpiano) throw EAbort("Operazione annullata");
    };
    // The exception has to reach the caller, and both the database and the model must be back in
    // their former state by then.
    EXPECT_THROW(CorreggiSolai(*doc, annulla), EAbort);
    EXPECT_EQ(Strutture(), prima);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Tree WHERE Nome = 'Solaio interpiano [1]'").AsInteger(), 0);
    EXPECT_EQ(Valore("SELECT Data FROM Disegno_DatiGenerali").AsString(), stored);
    EXPECT_EQ(Interno().ID_Struttura, interpiano) << "the layout in memory is the stored one again";
    // And the correction can be run again.
    EXPECT_EQ(CorreggiSolai(*doc), 1);
}

TEST_F(VerificaDatiLayout, AnExternalFloorBetweenRoomsIsKept)
{
    // Kind 5 would be asked here too, as in the tests above, but a slab drawn with an external
    // floor is left to the user: the correction counts none and creates no structure.
    Disegna({true, 20}, {false, 20}, pavimento, 2);
    const int prima = Strutture();
    EXPECT_EQ(CorreggiSolai(*doc), 0);
    EXPECT_EQ(Interno().ID_Struttura, pavimento);
    EXPECT_EQ(Strutture(), prima);
}

TEST_F(VerificaDatiLayout, AFloorNotCoveredByRoofsOrTheFloorAbove)
{
    // The upper floor shorter by d: a strip of 5.6 m x d of the lower one
    // has nothing over it.
    struct Caso {
        // Against the limit of half a square metre: 5.6 x 0.2 = 1.12 gives a row, 5.6 x 0.07 =
        // 0.39 gives none, and equal floors leave nothing uncovered.
        double d;
        bool riga;
    } casi[] = {{0.2, true}, {0.07, false}, {0, false}};
    for (const Caso &c : casi) {
        lm::TKelvoManager &m = storage->Model();
        m.Clear();
        m.BeginUpdate();
        for (int i = 0; i < 2; ++i) {
            lm::TKelvoFloor *f = m.GetFloor(m.AddFloor());
            f->SetQuota(3.0 * i);
            // The upper box is 4 - d deep, so 3.8 m in the first case. No rooms are drawn:
            // coverage goes by the floors.
            lm::test::Box(*f, 0, 0, 5, i ? 4 - c.d : 4, 0.3);
        }
        m.EndUpdate();
        liste.Importanti.Clear();
        TControlliEdificio(liste, *doc).CheckLayoutCoverage();
        // The top floor has no roof at all: it is always reported.
        ASSERT_FALSE(liste.Importanti.Empty()) << c.d;
        int inferiore = 0;
        for (const auto &r : liste.Importanti.Rows()) {
            EXPECT_EQ(r.Descrizione, "Esistono aree non coperte");
            // Both floors produce the same text; the control, made from the floor's identity,
            // tells the lower one from the top one.
            inferiore += r.Controllo == TControlliEdificio::FormatLocalizzazione(IdentitaLayout(m.GetFloor(0)));
        }
        EXPECT_EQ(inferiore, c.riga ? 1 : 0) << c.d;
    }
}

TEST(VerificaDatiSolai, APolygonCountsAboveHalfASquareMetre)
{
    // The contour has to be updated after it gets its vertices and before the region is made from
    // it.
    auto quadrato = [](double lato) {
        std::vector<lm::TRegionVertex> v;
        for (auto [x, y] : {std::pair {0.0, 0.0}, {lato, 0.0}, {lato, lato}, {0.0, lato}}) v.push_back({lm::test::G(x, y)});
        lm::TContour c(v);
        c.Update();
        return lm::MakeRegion(c);
    };
    // Areas of 1.0 and 0.4 lie on either side of the limit, and a missing region counts as no
    // area. The region made here lives until the end of the statement, long enough for the raw
    // pointer passed.
    EXPECT_TRUE(HasPolygonArea(quadrato(1.0).get()));
    EXPECT_FALSE(HasPolygonArea(quadrato(std::sqrt(0.4)).get()));
    EXPECT_FALSE(HasPolygonArea(nullptr));
}

TEST_F(VerificaDatiLayout, ASunspaceNeedsAnInternalAndAnExternalStructure)
{
    const int serra = doc->AddTreeNode("Serra", NodoDiTipo(document::tree::kZoneNonCalcolate),
                                       document::tree::kZonaNonCalcolata, 2);
    // Tipo 3 is what marks this unheated space as the sunspace for the check.
    Esegui("INSERT INTO [Zone] (ID, Riscaldata, Tipo) VALUES (?, 0, 3)", serra);
    doc->Zone.Requery();
    const int interna = doc->AddTreeNode("Parete interna", NodoDiTipo(document::tree::kPareti), 50, 9);
    Esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, U) VALUES (?, 1, 12, 1.8)", interna);
    // One room in internal walls under an internal slab; the slab under it
    // external or internal.
    struct Caso {
        // In the table below, pavimento is the fixture's structure ID; this member of the same
        // name just receives it.
        int pavimento, tipologia;
        std::vector<std::string> attese;
    } casi[] = {
        {pavimento, 2, {}},
        {interpiano, 4, {"Locale: nessuna struttura esterna associata"}},
    };
    for (const Caso &c : casi) {
        lm::TKelvoManager &m = storage->Model();
        m.Clear();
        m.BeginUpdate();
        lm::TKelvoFloor *f = m.GetFloor(m.AddFloor());
        lm::test::Box(*f, 0, 0, 5, 4, 0.3, 1);
        // Walls of kind 1 all round leave the slab under the room as the one place where an
        // external structure can come from.
        for (int k = 0; k < f->GetWallCount(); ++k) f->GetWall(k)->SetStruttura(interna, 1);
        lm::TKelvoRoom *r = f->AddRoom(lm::test::G(2.5, 2));
        r->SetZone(serra, "Serra", true, false, false);
        m.EndUpdate();
        for (int i = 0; i < m.GetSolaioCount(); ++i) {
            lm::TSolaio &s = m.GetSolaio(i);
            // Locale1 is set for the slab over the room, which is internal in both cases; the slab
            // under the room takes the structure of the case.
            if (s.Locale1) lm::SetSolaioStruttura(s, interpiano, 4, 0.2);
            else lm::SetSolaioStruttura(s, c.pavimento, uint8_t(c.tipologia), 0.3);
        }
        bool correggere = false;
        std::vector<std::string> righe;
        // Keeps the texts about a missing structure, internal or external; the drawing may raise
        // other findings that do not matter here.
        for (const std::string &t : Controlla(correggere))
            if (t.rfind("Locale: nessuna struttura", 0) == 0) righe.push_back(t);
        EXPECT_EQ(righe, c.attese) << c.tipologia;
    }
}
