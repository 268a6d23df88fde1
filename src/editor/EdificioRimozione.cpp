/*
 * Removes one element of the document's tree together with the references other tables hold to it.
 * Rimuovi reads the node's type and passes the ID to the routine for that kind, which asks its
 * questions, opens a TTransazioneDocumento, clears references or deletes the nodes that use the
 * element, deletes the subtree and commits. The questions all come before the transaction, so a
 * refusal returns false with nothing changed. When the document is drawn in the floor plan, the
 * layout model is changed and saved inside the same transaction, and TRipristinoDisegno reloads it
 * if the commit is not reached. FRileggere is filled with the affected data sets only after a
 * commit.
 */
#include "editor/EdificioRimozione.h"

#include "document/dmDocument.h"
#include "editor/EdificioRimozioneLayout.h"
#include "document/TransazioneDocumento.h"
#include "layout/KelvoLayoutStorage.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <set>

namespace kelvo::editor {

using document::TTransazioneDocumento;

namespace {

// "(?, ?, ...)" for n values; never empty ("(NULL)" matches nothing).
std::string Segnaposti(size_t n)
{
    if (n == 0) return "(NULL)";
    std::string s = "(";
    // The first value gets no comma in front: n = 3 gives "(?, ?, ?)".
    for (size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
    return s + ")";
}

// Packs the IDs as the parameters for a list built by Segnaposti with the same count. The two must
// be called on the same vector, or the placeholders and the values no longer match.
Variant Valori(const std::vector<int> &ids)
{
    std::vector<Variant> v;
    for (int id : ids) v.emplace_back(id);
    // A single ID is passed as a plain value and not as an array of one. An empty list gives an
    // empty array, which fits the "(NULL)" of Segnaposti because that text has no placeholder to
    // fill.
    return v.size() == 1 ? v.front() : Variant::Array(std::move(v));
}

// Reads the first column of the whole result into a vector and skips null values. Callers loop
// over this copy, so they can delete the very rows the query found while they iterate.
std::vector<int> Interi(db::TADOConnection &c, const std::string &sql, const Variant &parametri = Variant())
{
    auto q = db::NewSQLQuery(c, sql, parametri);
    q->Open();
    std::vector<int> r;
    for (; !q->Eof(); q->Next())
        if (!q->Fields()[0].IsNull()) r.push_back(q->Fields()[0].AsInteger());
    return r;
}

bool Esiste(db::TADOConnection &c, const std::string &sql, const Variant &parametri = Variant())
{
    return db::SQLHasRecords(sql, c, parametri);
}

// Windows of the project, not of an improvement scenario.
constexpr const char *kFinestreProgetto =
    "SELECT Finestre.ID FROM Finestre INNER JOIN Tree ON Finestre.ID = Tree.ID WHERE (Tree.Scenario = 0 OR "
    "Tree.Scenario IS NULL) AND ";

// The layout model of a document drawn in the floor plan; none otherwise.
layout::TLayoutStorage *DisegnoCAD(document::TDocument &d)
{
    // Null also when the storage is of another class, so callers need to test only the pointer to
    // know whether there is a layout to keep in step.
    return d.IsCAD() ? dynamic_cast<layout::TLayoutStorage *>(d.LayoutStorage()) : nullptr;
}

// Declared before the removal's transaction, so that it ends after the
// rollback: a removal that did not commit reads the layout back from the
// stored row, as the tables are.
class TRipristinoDisegno {
public:
    // The storage may be null, for a document without a floor plan; the destructor then does
    // nothing.
    TRipristinoDisegno(document::TDocument &d, layout::TLayoutStorage *s) : d_(d), s_(s) {}
    TRipristinoDisegno(const TRipristinoDisegno &) = delete;
    TRipristinoDisegno &operator=(const TRipristinoDisegno &) = delete;
    ~TRipristinoDisegno()
    {
        // Nothing to reload after a commit, without a layout, or when the removal failed before it
        // reached the model.
        if (done_ || !s_ || !toccato_) return;
        // The destructor can run while another exception unwinds the stack, and an exception
        // leaving it would end the program. The row is requeried before Load so that the model is
        // rebuilt from the data as rolled back.
        try {
            db::RequeryDataSet(d_.Disegno_DatiGenerali);
            s_->Load();
        } catch (const std::exception &) {
            // The caller sees the failure that started the rollback.
        }
    }
    // The model is about to change.
    void Tocca() { toccato_ = true; }
    // To be called only after Commit has returned: if Commit throws, the flag is still false and
    // the layout is read back.
    void Fatto() { done_ = true; }

private:
    document::TDocument &d_;
    layout::TLayoutStorage *s_;
    bool toccato_ = false, done_ = false;
};

} // namespace

// Lists the node and all its descendants, deepest levels first. With 2 and 3 under 1, and 4 under
// 2, the visit gives 1, 2, 3, 4 and the answer is 4, 3, 2, 1.
std::vector<int> TEdificioRimozione::Sottoalbero(int ID) const
{
    std::vector<int> tutti {ID};
    // The vector is both the result and the queue of nodes still to expand. It grows inside the
    // loop, so it is walked by index: push_back can invalidate iterators. The find keeps a node
    // from being listed twice, which also ends the walk if the parent links form a ring.
    for (size_t i = 0; i < tutti.size(); ++i)
        for (int figlio : Interi(FDocument.Connection, "SELECT ID FROM Tree WHERE ParentID = ?", Variant(tutti[i])))
            if (std::find(tutti.begin(), tutti.end(), figlio) == tutti.end()) tutti.push_back(figlio);
    std::reverse(tutti.begin(), tutti.end());
    return tutti;
}

// Deletes the Tree rows one at a time in the order of Sottoalbero, so a child goes before its
// parent. It opens no transaction of its own; callers run it inside theirs.
void TEdificioRimozione::CancellaNodo(int ID)
{
    for (int id : Sottoalbero(ID)) db::ExecSQLParams(FDocument.Connection, "DELETE FROM Tree WHERE ID = ?", Variant(id));
}

// Stores the net area of a room structure again, computed by NetWallArea from its gross area. Call
// it after the openings have been deleted, so that the result no longer counts them.
void TEdificioRimozione::RicalcolaAreaParete(const Variant &ID, bool DeveEsistere)
{
    const Variant lorda = db::LookupValue(FDocument.Connection, "SELECT AreaLorda FROM Stanze_Strutture WHERE ID = ?", ID);
    // An Empty value is taken as a missing structure. This is an error when the caller relies on
    // the wall being there, and is passed over otherwise. A gross area that is present but null
    // goes on as zero.
    if (lorda.IsEmpty()) {
        if (DeveEsistere) throw EAssertionFailed("Assertion failure (room structure) in frmEdificio");
        return;
    }
    const double area = FDocument.NetWallArea(ID.AsInteger(), db::VarToFloatZero(lorda));
    db::ExecSQLParams(FDocument.Connection, "UPDATE Stanze_Strutture SET Area = ? WHERE ID = ?",
                      Variant::Array({Variant(area), ID}));
}

// Answers true only when the removal was committed. An ID without a row in Tree, or without a
// type, gives false, as does a refused question; database and assertion failures reach the caller
// as exceptions.
bool TEdificioRimozione::Rimuovi(int ID)
{
    // Cleared before anything can fail, so that a refused or failed removal does not leave the
    // list of an earlier one.
    FRileggere.clear();
    const Variant tipo = db::LookupValue(FDocument.Connection, "SELECT Tipo FROM Tree WHERE ID = ?", Variant(ID));
    if (tipo.IsNullOrEmpty()) return false;
    document::TDocument &d = FDocument;
    switch (const int t = tipo.AsInteger()) {
    case 56: return Semplice(ID, {&d.Accumuli});
    case 149: return Semplice(ID, {&d.Certificazioni});
    case 57: return Semplice(ID, {&d.GeneratoriElettrici});
    case 55: return Semplice(ID, {&d.GeneratoriTermici});
    case 127: return Semplice(ID, {&d.Stanze_Strutture});
    case 131: return Semplice(ID, {&d.Stanze_Strutture_Ponti});
    case 129:
    case 130: return Serramento(ID);
    case 115: return CentraleElettrica(ID);
    case 117: return CentraleTermica(ID);
    case 120:
    case 124:
    case 122:
    case 125: return Zone(ID, t);
    case 123:
    case 126: return Locale(ID, t);
    case 51:
    case 53: return FinestraOPorta(ID, t);
    case 50: return Struttura(ID);
    case 52: return Vetrata(ID);
    case 54: return Ponte(ID);
    default:
        // The other element kinds have no reference to clear.
        return Semplice(ID, {});
    }
}

// The path for elements that need one question and no clearing of references. The caller passes
// the data sets the deletion affects; the list may be empty.
bool TEdificioRimozione::Semplice(int ID, std::vector<db::TDataSet *> Rileggere)
{
    if (!Chiedi(kRimuoviElemento)) return false;
    Rileggere.erase(std::remove(Rileggere.begin(), Rileggere.end(), nullptr), Rileggere.end());
    {
        TTransazioneDocumento transazione(FDocument, Rileggere);
        CancellaNodo(ID);
        transazione.Commit();
    }
    // Moved only here, after the block that holds the transaction, because the transaction was
    // given the same list.
    FRileggere = std::move(Rileggere);
    return true;
}

bool TEdificioRimozione::Serramento(int ID)
{
    if (!Chiedi(kRimuoviElemento)) return false;
    // The wall is looked up before the deletion, since afterwards the opening can no longer tell
    // which wall it belonged to.
    const Variant parete =
        db::LookupValue(FDocument.Connection, "SELECT ParentID FROM Stanze_Strutture_Serramenti WHERE ID = ?", Variant(ID));
    std::vector<db::TDataSet *> rileggere {&FDocument.Stanze_Strutture_Serramenti, &FDocument.Stanze_Strutture};
    {
        TTransazioneDocumento transazione(FDocument, rileggere);
        CancellaNodo(ID);
        // The order matters: the opening goes first, then the wall's net area is computed without
        // it. Both are in one transaction, so the stored area and the openings cannot disagree
        // after a failure. The wall was named by the opening, so its absence is treated as an
        // error.
        if (!parete.IsNullOrEmpty()) RicalcolaAreaParete(parete, true);
        transazione.Commit();
    }
    FRileggere = rileggere;
    return true;
}

bool TEdificioRimozione::CentraleElettrica(int ID)
{
    if (!Chiedi("Rimuovere la centrale elettrica selezionata?")) return false;
    document::TDocument &d = FDocument;
    std::vector<db::TDataSet *> rileggere {&d.Zone, &d.CentraliTermiche, &d.GeneratoriElettrici};
    {
        TTransazioneDocumento transazione(d, rileggere);
        // Zones and heating plants that name this plant are kept and only lose the link, before
        // the node itself is deleted.
        db::ExecSQLParams(d.Connection, "UPDATE Zone SET ID_FV = NULL WHERE ID_FV = ?", Variant(ID));
        db::ExecSQLParams(d.Connection, "UPDATE CentraliTermiche SET ID_FV = NULL WHERE ID_FV = ?", Variant(ID));
        CancellaNodo(ID);
        transazione.Commit();
    }
    FRileggere = rileggere;
    return true;
}

bool TEdificioRimozione::CentraleTermica(int ID)
{
    if (!Chiedi("Rimuovere la centrale termica selezionata?")) return false;
    document::TDocument &d = FDocument;
    std::vector<db::TDataSet *> rileggere {&d.Accumuli, &d.Zone_Centrali, &d.GeneratoriTermici};
    {
        TTransazioneDocumento transazione(d, rileggere);
        CancellaNodo(ID);
        transazione.Commit();
    }
    FRileggere = rileggere;
    return true;
}

// Removes a building, a dwelling unit or a thermal zone. All three come down to a list of zones
// and the rooms in them, whose outside references are cleared before the subtree is deleted.
bool TEdificioRimozione::Zone(int ID, int Tipo)
{
    document::TDocument &d = FDocument;
    db::TADOConnection &c = d.Connection;
    const char *domanda = nullptr, *adiacenza = nullptr;
    std::vector<int> zone;
    // Zones lie two levels below a building and one below a unit, while a zone stands for itself.
    // For building 1 with unit 2 and zones 3 and 5 under the unit, the list is 3, 5.
    if (Tipo == 120) {
        domanda = "Rimuovere l'edificio selezionato?";
        adiacenza = "Alcuni locali dell'edificio sono adiacenti ad altri locali di altri edifici.";
        zone = Interi(c, "SELECT ID FROM Tree WHERE ParentID IN (SELECT ID FROM Tree WHERE ParentID = ?) ORDER BY ID",
                      Variant(ID));
    } else if (Tipo == 124) {
        domanda = "Rimuovere il subalterno selezionato?";
        adiacenza = "Alcuni locali del subalterno sono adiacenti ad altri locali di altri subalterni.";
        zone = Interi(c, "SELECT ID FROM Tree WHERE ParentID = ? ORDER BY ID", Variant(ID));
    } else {
        domanda = "Rimuovere la zona termica selezionata?";
        adiacenza = "Alcuni locali della zona termica sono adiacenti ad altri locali di altre zone termiche.";
        zone = {ID};
    }
    if (!Chiedi(domanda)) return false;
    // The zones are those of the Zone table among the nodes found.
    zone = Interi(c, "SELECT ID FROM Zone WHERE ID IN " + Segnaposti(zone.size()) + " ORDER BY ID", Valori(zone));
    const std::vector<int> locali =
        Interi(c, "SELECT ID FROM Stanze WHERE ParentID IN " + Segnaposti(zone.size()), Valori(zone));
    // Built after the zone list has been filtered, because the number of placeholders must match
    // the values passed later. The same two texts serve all the statements below.
    const std::string inLocali = Segnaposti(locali.size()), inZone = Segnaposti(zone.size());
    if (!d.IsCAD() && !locali.empty()) {
        // The query holds the room list twice, so the values are repeated: rooms 4 and 7 are
        // passed as 4, 7, 4, 7. It looks for structures that border one of these rooms but belong
        // to a room outside the group. The null test is separate because NOT IN is never true for
        // a null ParentID.
        std::vector<int> doppi = locali;
        doppi.insert(doppi.end(), locali.begin(), locali.end());
        const bool adiacente =
            Esiste(c, "SELECT ID FROM Stanze_Strutture WHERE RoomID IN " + inLocali + " AND (ParentID IS NULL OR "
                      "ParentID NOT IN " + inLocali + ")",
                   Valori(doppi));
        if (adiacente && !Chiedi(std::string(adiacenza) + "\r" + kProcedereComunque)) return false;
    }
    std::vector<db::TDataSet *> rileggere {&d.Subalterni, &d.Zone, &d.Zone_Centrali, &d.Zone_Sistemi, &d.Stanze,
                                           &d.Stanze_Strutture, &d.Stanze_Strutture_Serramenti,
                                           &d.Stanze_Strutture_Ponti, &d.Accumuli, &d.CentraliTermiche,
                                           &d.GeneratoriTermici, &d.Certificazioni_Subalterni};
    layout::TLayoutStorage *disegno = DisegnoCAD(d);
    TRipristinoDisegno ripristino(d, disegno);
    {
        TTransazioneDocumento transazione(d, rileggere);
        // Layout rooms and walls would name zones that no longer exist (and
        // stop the layout's synchronisation): they are detached.
        if (disegno && !zone.empty()) {
            // Marked before the model is changed, so that a failure halfway through the change
            // also brings the layout back. The save is skipped when no room or wall was detached.
            ripristino.Tocca();
            if (LayoutStaccaZone(disegno->Model(), zone) > 0) disegno->Save();
        }
        // Structures of the rooms that stay are kept, and just stop naming a neighbour that is
        // about to go.
        if (!locali.empty())
            db::ExecSQLParams(c, "UPDATE Stanze_Strutture SET RoomID = NULL WHERE RoomID IN " + inLocali, Valori(locali));
        if (!zone.empty()) {
            const Variant z = Valori(zone);
            // Pipes, storage tanks and heat generators can name a zone without lying under it in
            // the tree, so deleting the subtree would not reach these links. They are emptied and
            // the rows stay.
            db::ExecSQLParams(c, "UPDATE Distribuzione_Tubazioni SET ID_Zona = NULL WHERE ID_Zona IN " + inZone, z);
            db::ExecSQLParams(c, "UPDATE Distribuzione_Tubazioni SET ID_Zona_Recuperi = NULL WHERE ID_Zona_Recuperi IN " +
                                     inZone, z);
            db::ExecSQLParams(c, "UPDATE Accumuli SET IDZona = NULL WHERE IDZona IN " + inZone, z);
            db::ExecSQLParams(c, "UPDATE GeneratoriTermici SET pdcZonaPrelievoAria = NULL WHERE pdcZonaPrelievoAria IN " +
                                     inZone, z);
        }
        CancellaNodo(ID);
        transazione.Commit();
        ripristino.Fatto();
    }
    FRileggere = rileggere;
    return true;
}

bool TEdificioRimozione::Locale(int ID, int Tipo)
{
    document::TDocument &d = FDocument;
    if (!Chiedi(kRimuoviElemento)) return false;
    // Looks for structures that border the room, whichever room they belong to. A second consent
    // is needed, since those structures will lose their neighbour.
    if (Esiste(d.Connection, "SELECT ID FROM Stanze_Strutture WHERE RoomID = ?", Variant(ID))) {
        const std::string testo = std::string(Tipo == 126 ? "" : "Attenzione. ") +
                                  "La stanza è adiacente ad altri locali.\r" + kProcedereComunque;
        if (!Chiedi(testo)) return false;
    }
    std::vector<db::TDataSet *> rileggere {&d.Stanze, &d.Stanze_Strutture, &d.Stanze_Strutture_Serramenti,
                                           &d.Stanze_Strutture_Ponti};
    {
        TTransazioneDocumento transazione(d, rileggere);
        db::ExecSQLParams(d.Connection, "UPDATE Stanze_Strutture SET RoomID = NULL WHERE RoomID = ?", Variant(ID));
        CancellaNodo(ID);
        transazione.Commit();
    }
    FRileggere = rileggere;
    return true;
}

// Removes a window (type 53) or a door (51) from the project's elements, along with each opening
// in the rooms that uses it.
bool TEdificioRimozione::FinestraOPorta(int ID, int Tipo)
{
    document::TDocument &d = FDocument;
    db::TADOConnection &c = d.Connection;
    if (!Chiedi(kRimuoviElemento)) return false;
    const std::vector<int> aperture = Interi(c, "SELECT ID FROM Stanze_Strutture_Serramenti WHERE StructID = ?", Variant(ID));
    layout::TLayoutStorage *disegno = DisegnoCAD(d);
    // Kept in a variable because it is used twice: it can call for the warning even when no
    // opening in the tables uses the element, and it later decides whether the layout is changed.
    const bool nelDisegno = disegno && LayoutUsaSerramento(disegno->Model(), ID, Tipo == 53);
    if (!aperture.empty() || nelDisegno) {
        const char *testo = Tipo == 53 ? "Attenzione. La finestra è utilizzata in alcune zone termiche. Procedere "
                                         "comunque con la rimozione?"
                                       : "Attenzione. La porta è utilizzata in alcune zone termiche. Procedere comunque "
                                         "con la rimozione?";
        if (!Chiedi(testo)) return false;
    }
    std::vector<db::TDataSet *> rileggere {&d.Stanze_Strutture_Serramenti, &d.Stanze_Strutture,
                                           Tipo == 53 ? &d.Finestre : &d.Strutture};
    TRipristinoDisegno ripristino(d, disegno);
    {
        TTransazioneDocumento transazione(d, rileggere);
        if (nelDisegno) {
            ripristino.Tocca();
            LayoutRimuoviSerramento(disegno->Model(), ID, Tipo == 53);
            disegno->Save();
        }
        // A set, so that a wall with several of these openings is recalculated once. If openings
        // 12 and 15 are both in wall 8, both are deleted first and wall 8 is then computed a
        // single time.
        std::set<int> pareti;
        for (int apertura : aperture) {
            const Variant parete =
                db::LookupValue(c, "SELECT ParentID FROM Stanze_Strutture_Serramenti WHERE ID = ?", Variant(apertura));
            if (!parete.IsNullOrEmpty()) pareti.insert(parete.AsInteger());
            CancellaNodo(apertura);
        }
        // Runs after all the openings are gone, so no wall is computed with one still to be
        // deleted. A wall that is no longer there is passed over.
        for (int parete : pareti) RicalcolaAreaParete(Variant(parete), false);
        CancellaNodo(ID);
        transazione.Commit();
        ripristino.Fatto();
    }
    FRileggere = rileggere;
    return true;
}

bool TEdificioRimozione::Struttura(int ID)
{
    document::TDocument &d = FDocument;
    db::TADOConnection &c = d.Connection;
    if (!Chiedi("Rimuovere la struttura selezionata?")) return false;
    // Used only to word the warning: 2 to 6 speak of a floor slab, other values of a wall. A null
    // type reads as zero and gets the wall text.
    const int tipologia = db::VarToIntZero(db::LookupValue(c, "SELECT Tipologia FROM Strutture WHERE ID = ?", Variant(ID)));
    // The structure counts as used if a room has it or if a project window has it as the part
    // below the window. Windows of improvement scenarios do not raise the question.
    const bool usata = Esiste(c, "SELECT ID FROM Stanze_Strutture WHERE StructID = ?", Variant(ID)) ||
                       Esiste(c, std::string(kFinestreProgetto) + "Finestre.ID_StrutturaSottofinestra = ?", Variant(ID));
    layout::TLayoutStorage *disegno = DisegnoCAD(d);
    const bool nelDisegno = disegno && LayoutUsaStruttura(disegno->Model(), ID);
    if (usata || nelDisegno) {
        const std::string testo = tipologia >= 2 && tipologia <= 6
                                      ? "Attenzione. Il solaio è utilizzato in alcuni locali."
                                      : "Attenzione. La parete è utilizzata in alcuni locali o finestre.";
        if (!Chiedi(testo + "\r" + kProcedereComunque)) return false;
    }
    std::vector<db::TDataSet *> rileggere {&d.Stanze_Strutture, &d.Stanze_Strutture_Serramenti, &d.Finestre,
                                           &d.Strutture, &d.Strati};
    TRipristinoDisegno ripristino(d, disegno);
    {
        TTransazioneDocumento transazione(d, rileggere);
        if (nelDisegno) {
            ripristino.Tocca();
            LayoutRimuoviStruttura(disegno->Model(), ID);
            disegno->Save();
        }
        // Room structures built on this one are deleted with their subtrees, whereas windows only
        // lose the reference. The update has no scenario filter, so it also clears windows that
        // the question did not count.
        for (int uso : Interi(c, "SELECT ID FROM Stanze_Strutture WHERE StructID = ?", Variant(ID))) CancellaNodo(uso);
        db::ExecSQLParams(c, "UPDATE Finestre SET ID_StrutturaSottofinestra = NULL WHERE ID_StrutturaSottofinestra = ?",
                          Variant(ID));
        CancellaNodo(ID);
        // Comes after the structure's deletion, so that materials are judged without it, and
        // before Commit, so that a failure undoes both together.
        d.DeleteUnusedMaterials();
        transazione.Commit();
        ripristino.Fatto();
    }
    FRileggere = rileggere;
    return true;
}

// Removes a glazing and detaches it from the project windows that use it in either of their two
// positions. The windows stay, with their transmittance calculated again.
bool TEdificioRimozione::Vetrata(int ID)
{
    document::TDocument &d = FDocument;
    db::TADOConnection &c = d.Connection;
    if (!Chiedi(kRimuoviElemento)) return false;
    // The ID is passed twice, once for each position. This list decides on the warning and is also
    // the list of windows edited below.
    const std::vector<int> finestre =
        Interi(c, std::string(kFinestreProgetto) + "(Finestre.ID_Vetrata = ? OR Finestre.ID_Vetrata1 = ?)",
               Variant::Array({Variant(ID), Variant(ID)}));
    if (!finestre.empty() &&
        !Chiedi(std::string("Attenzione. La vetrata è utilizzata in alcune finestre\r") + kProcedereComunque))
        return false;
    db::TDataSet &ds = d.Finestre;
    std::vector<db::TDataSet *> rileggere {&d.Finestre, &d.Vetrate};
    {
        TTransazioneDocumento transazione(d, rileggere);
        // The windows are changed through the data set and not by SQL, because the transmittance
        // calculation works on its current row. It must therefore be open and placed on the
        // window.
        if (!ds.Active()) ds.Open();
        for (int finestra : finestre) {
            // A window found by the query but not in the data set stops the removal; the exception
            // leaves before Commit, so windows already changed are rolled back.
            if (!ds.Locate("ID", Variant(finestra))) throw EAssertionFailed("Assertion failure (window) in frmEdificio");
            ds.Edit();
            for (const auto &[vetrata, ug, produttore] :
                 {std::tuple {"ID_Vetrata", "Ug", "Dati_Produttore"}, std::tuple {"ID_Vetrata1", "Ug1", "Dati_Produttore1"}}) {
                // Each position is checked by itself, and a null reference reads as -1. If glazing
                // 9 is in both positions and only Dati_Produttore1 is set, both references are
                // emptied, Ug is cleared and Ug1 is kept.
                if (db::VarToIntDef(ds.FieldByName(vetrata).Value(), -1) != ID) continue;
                ds.FieldByName(vetrata).SetValue(Variant::Null());
                // A transmittance of its own (maker's data) outlives the glazing.
                if (!ds.FieldByName(produttore).AsBoolean()) ds.FieldByName(ug).SetValue(Variant::Null());
            }
            // Called between Edit and Post, after the references have been emptied, so that it
            // works from the new state of the row and what it sets is stored by the same Post.
            engine::RicalcolaTrasmittanzaFinestra(ds);
            ds.Post();
        }
        CancellaNodo(ID);
        transazione.Commit();
    }
    FRileggere = rileggere;
    return true;
}

// Removes a thermal bridge, the room entries that use it and its elements in the layout. Windows
// are kept and only lose the link.
bool TEdificioRimozione::Ponte(int ID)
{
    document::TDocument &d = FDocument;
    db::TADOConnection &c = d.Connection;
    if (!Chiedi(kRimuoviElemento)) return false;
    const std::vector<int> locali = Interi(c, "SELECT ID FROM Stanze_Strutture_PontiTermici WHERE PonteID = ?", Variant(ID));
    layout::TLayoutStorage *disegno = DisegnoCAD(d);
    const bool nelDisegno = disegno && LayoutUsaPonte(disegno->Model(), ID);
    // Any one of three uses calls for the warning: a room entry, the layout, or a project window.
    // The table of windows is queried only if the first two find nothing.
    const bool usato = !locali.empty() || nelDisegno ||
                       Esiste(c, std::string(kFinestreProgetto) + "Finestre.ID_Ponte = ?", Variant(ID));
    if (usato && !Chiedi(std::string("Attenzione. Il ponte termico è utilizzato in alcuni locali e/o finestre.\r") +
                         kProcedereComunque))
        return false;
    std::vector<db::TDataSet *> rileggere {&d.Finestre, &d.Stanze_Strutture_Ponti, &d.PontiTermici};
    TRipristinoDisegno ripristino(d, disegno);
    {
        TTransazioneDocumento transazione(d, rileggere);
        // Clears the link in every window, scenario windows included, although only project
        // windows count for the question above.
        db::ExecSQLParams(c, "UPDATE Finestre SET ID_Ponte = NULL WHERE ID_Ponte = ?", Variant(ID));
        for (int uso : locali) CancellaNodo(uso);
        if (nelDisegno) {
            ripristino.Tocca();
            LayoutRimuoviPonte(disegno->Model(), ID);
            disegno->Save();
        }
        CancellaNodo(ID);
        transazione.Commit();
        ripristino.Fatto();
    }
    FRileggere = rileggere;
    return true;
}

} // namespace kelvo::editor
