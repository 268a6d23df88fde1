/*
 * Moves accounting elements between the document's tree, copies inside that tree and the user's
 * archive, and carries out the tree's add, rename, delete, move and duplicate commands. In the
 * document an element is a tree record plus a row with the same ID in the table of its kind, so
 * the code writes the tree record first and reuses its ID. Drops go through DropNodes, which sets
 * the transfer mode, lets the base rules walk the nodes, and resets the mode afterwards;
 * CopyRecord then has CopyNode add the element row. Export runs apart from this, in Esporta,
 * inside one archive transaction. The mode decides which database is written, so it must be set
 * before any copying starts.
 */
#include "accounting/ContabilizzazioneAlbero.h"

#include "document/dmDocument.h"
#include "editor/ImportExport.h"
#include "framework/KelvoUtils.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

namespace kelvo::accounting {

using namespace nodi;
using framework::TDBVirtualNode;

namespace {

// Builds the failure text from a short label: Interno("element row") throws "Assertion failure
// (element row) in frmContabilizzazione". Since it never returns, callers may go on as if the
// tested condition held.
[[noreturn]] void Interno(const char *what)
{
    throw EAssertionFailed(std::string("Assertion failure (") + what + ") in frmContabilizzazione");
}

// Tells whether a dataset has a pending state that Cancel must end. A null dataset gives false, so
// error handlers can call it without a check of their own.
bool InEdit(const db::TDataSet *ds)
{
    return ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert || ds->State() == db::dsSetKey);
}

// A dataset without a Tipo column, or with a null in it, yields 0 instead of an error.
int KindOf(db::TDataSet &ds)
{
    db::TField *f = ds.FindField("Tipo");
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The archive's table of an exported kind.
std::string TabellaArchivio(int Tipo)
{
    // An empty result marks a kind that cannot be exported; Esporta and CopiaRigaEsportata both
    // stop on it. Kind 61, the fuels, is listed because exporting a generator may have to bring
    // its fuel along.
    switch (Tipo) {
    case Generatore: return "GeneratoriTermici";
    case 61: return "Combustibili";
    case Ripartitore: return "Contabilizzazione_Componenti";
    case Radiatore: return "Contabilizzazione_CorpiScaldanti";
    case Valvola: return "Contabilizzazione_Valvole";
    default: return "";
    }
}

// Tables whose rows belong to a season through IDStagione. Copying a season repeats its rows in
// each of them, so a further table of this sort must be added here to be copied too.
const char *const kTabelleStagione[] = {
    "Contabilizzazione_ContStagioni_Generatori", "Contabilizzazione_ContStagioni_Vettori",
    "Contabilizzazione_ContStagioni_Subalterni", "Contabilizzazione_ContStagioni_Locali",
    "Contabilizzazione_ContStagioni_LocaliUsoCollettivo"};

} // namespace

// --- the transfer object -----------------------------------------------------------------------

TImportExport::TImportExport(document::TDocument &Document) : FDocument(Document)
{
    // The owner is looked up at each call, not at construction. An owner that is not a
    // TDocsManager gives null, which Destinazione and Esporta turn into an assertion failure. The
    // lambda holds this, so it must not outlive the object.
    ArchivioUtente = [this]() -> framework::TArchiveKelvo * {
        auto *manager = dynamic_cast<framework::TDocsManager *>(FDocument.Owner());
        return manager ? manager->GetUserArchiveKelvo() : nullptr;
    };
}

void TImportExport::SetMode(int Modo, int Bersaglio)
{
    FModo = Modo;
    FBersaglio = Bersaglio;
}

// Chooses the database that receives rows. Export without an archive fails here rather than
// falling back to the document, which would otherwise receive the exported rows.
db::TADOConnection &TImportExport::Destinazione()
{
    if (FModo != ModoEsporta) return FDocument.Connection;
    framework::TArchiveKelvo *a = ArchivioUtente ? ArchivioUtente() : nullptr;
    if (!a) Interno("user archive");
    return a->Connection;
}

// Adds the element row for a tree record that already exists under NuovoID. On import the source
// record itself holds the element's data; on a copy inside the document it is only used for its
// kind and ID, and the data is read from the element table.
bool TImportExport::CopyNode(db::TDataSet &Sorgente, int NuovoID, const Variant &Padre)
{
    const int tipo = KindOf(Sorgente);
    const std::string tabella = TabellaElemento(tipo);
    if (tabella.empty()) return true;  // a folder has no row of its own
    if (FModo == ModoImporta) {
        // The base table name travels along because RisolviCombustibile uses it to tell which fuel
        // table the source's fuel ID refers to.
        CopiaElemento(Sorgente, tipo, Variant(NuovoID), Padre, db::GetBaseTableName(Sorgente, "ID"));
        return true;
    }
    // Folders have returned by now, so an unset or export mode is caught only when an element with
    // data is to be copied.
    if (FModo != ModoCopia) Interno("transfer mode");
    auto riga = db::NewSQLQuery(FDocument.Connection, "SELECT * FROM [" + tabella + "] WHERE ID = ?",
                                Sorgente.FieldByName("ID").Value());
    riga->Open();
    if (riga->IsEmpty()) Interno("element row");
    CopiaElemento(*riga, tipo, Variant(NuovoID), Padre, tabella);
    return true;
}

// Writes one element with the rows that depend on it and returns the new ID. Export ignores
// NuovoID and Padre, because CopiaRigaEsportata picks the archive folder; the other modes write to
// the document. Columns in valori replace what would be wrong at the destination, such as the
// source's fuel ID.
int TImportExport::CopiaElemento(db::TDataSet &Sorgente, int Tipo, const Variant &NuovoID, const Variant &Padre,
                                 const std::string &TabellaSorgente)
{
    if (FModo == ModoEsporta) {
        std::map<std::string, Variant> valori;
        if (Tipo == Generatore) {
            const Variant fuel = Sorgente.FieldByName("Combustibile").Value();
            // A null, empty or 0 fuel means the generator has none, so there is nothing to
            // resolve. AddItem itself stores 0 for generators of Tipologia 2.
            if (!fuel.IsNullOrEmpty() && fuel.AsInt64() != 0)
                valori["Combustibile"] = RisolviCombustibile(fuel, FDocument.Connection, TabellaSorgente);
        }
        // The valve's row has to come first, since its position rows need the new ID in
        // ID_Valvola.
        const int id = CopiaRigaEsportata(Sorgente, Tipo, valori);
        if (Tipo == Valvola)
            CopiaPosizioniValvola(FDocument.Connection, Sorgente.FieldByName("ID").AsInteger(), id);
        return id;
    }
    db::TADOConnection &doc = FDocument.Connection;
    const std::string tabella = Tipo == 61 ? "Contabilizzazione_Combustibili" : TabellaElemento(Tipo);
    std::map<std::string, Variant> valori;
    // These kinds keep their parent in the element row as well as in the tree record, so a copy
    // must get the new parent in both.
    if (Tipo == Subalterno || Tipo == RadiatoreSubalterno) valori["ParentID"] = Padre;
    // Only an import needs this: in a copy within the document the fuel ID points into the same
    // carrier table and stays valid.
    if (Tipo == Generatore && FModo == ModoImporta) {
        const Variant fuel = Sorgente.FieldByName("Combustibile").Value();
        if (!fuel.IsNullOrEmpty() && fuel.AsInt64() != 0)
            valori["Combustibile"] = RisolviCombustibile(fuel, *framework::TTreeFormRules::GetDataSetConnection(Sorgente), TabellaSorgente);
    }
    const int id = editor::CopiaRiga(Sorgente, doc, tabella, NuovoID, valori);
    if (Tipo == Valvola) {
        CopiaPosizioniValvola(*framework::TTreeFormRules::GetDataSetConnection(Sorgente), Sorgente.FieldByName("ID").AsInteger(), id);
        db::RequeryDataSet(FDocument.Contabilizzazione_PosizioniValvole);
    } else if (Tipo == Stagione) {
        const Variant origine = Sorgente.FieldByName("ID").Value();
        for (const char *t : kTabelleStagione) {
            // For season 5 copied as 9, rows with IDStagione 5 are repeated with 9. The new rows
            // do not match the query's filter, so the loop does not pick up its own copies.
            auto righe = db::NewSQLQuery(doc, std::string("SELECT * FROM ") + t + " WHERE (IDStagione = ?)", origine);
            righe->Open();
            for (; !righe->Eof(); righe->Next()) editor::CopiaRiga(*righe, doc, t, Variant(), {{"IDStagione", Variant(id)}});
        }
    } else if (Tipo == 61) {
        FCombustibiliCopiati = true;
    }
    // Runs once the generator row is in place, just as Elimina calls it once the row is gone.
    if (Tipo == Generatore) FDocument.UpdateAllFuelUses();
    return id;
}

// Adds a row to the archive folder named by kCartellaEsportati, creating the folder on first need.
// FEsportazioni remembers folder and position for each kind during one export, so the lookups run
// once per kind. Valori is taken by value because the placing columns are added to it.
int TImportExport::CopiaRigaEsportata(db::TDataSet &Sorgente, int Tipo, std::map<std::string, Variant> Valori)
{
    db::TADOConnection &c = Destinazione();
    const std::string tabella = TabellaArchivio(Tipo);
    if (tabella.empty()) Interno("exported kind");
    auto it = FEsportazioni.find(Tipo);
    if (it == FEsportazioni.end()) {
        TEsportazione e;
        // The root is the first row of kind 1. Without it there is no place for the folder, which
        // is why Esporta opens the archive tables before copying.
        const Variant root =
            db::LookupValue(c, "SELECT TOP 1 ID FROM [" + tabella + "] WHERE Tipo = 1 ORDER BY ID");
        if (root.IsNullOrEmpty()) Interno("archive root");
        e.FolderID = db::LookupValue(c,
                                     "SELECT TOP 1 ID FROM [" + tabella +
                                         "] WHERE ParentID = ? AND Tipo = 3 AND Nome = ? ORDER BY ID",
                                     Variant::Array({root, Variant(kCartellaEsportati)}));
        if (e.FolderID.IsNullOrEmpty()) {
            const int pos =
                db::VarToIntZero(db::LookupValue(c, "SELECT Max(Posizione) FROM [" + tabella + "] WHERE ParentID = ?", root)) + 1;
            db::ExecSQLParams(c, "INSERT INTO [" + tabella + "] (ParentID, Nome, Tipo, Posizione) VALUES (?, ?, 3, ?)",
                              Variant::Array({root, Variant(kCartellaEsportati), Variant(pos)}));
            // The new folder is recognised by the highest ID, so nothing may be inserted into this
            // table between the INSERT and this lookup.
            e.FolderID = db::LookupValue(c, "SELECT Max(ID) FROM [" + tabella + "]");
        }
        // An empty folder has no maximum, which counts as 0 and gives position 1; with positions
        // up to 4 the new row gets 5.
        e.NextPosition = db::VarToIntZero(db::LookupValue(
                             c, "SELECT Max(Posizione) FROM [" + tabella + "] WHERE ParentID = ?", e.FolderID)) +
                         1;
        it = FEsportazioni.emplace(Tipo, e).first;
    } else {
        it->second.NextPosition += 1;
    }
    const TEsportazione &e = it->second;
    // The name is made unique among the rows of the export folder, so exporting an element again
    // does not produce two rows of the same name there.
    const std::string nome = db::UniqueName(c, e.FolderID, Sorgente.FieldByName("Nome").AsString(), "",
                                            kLunghezzaNome, "ParentID", -1, "Nome", tabella);
    // An archive table holds parent, name, position and kind in the same row as the element's
    // data, whereas the document keeps them in the tree. They are therefore set here.
    Valori["ParentID"] = e.FolderID;
    Valori["Nome"] = Variant(nome);
    Valori["Posizione"] = Variant(e.NextPosition);
    Valori["Tipo"] = Variant(Tipo);
    return editor::CopiaRiga(Sorgente, c, tabella, Variant(), Valori);
}

// Returns the destination's ID for a source fuel: an existing fuel of the same name if there is
// one, otherwise a fresh copy. Names are compared because IDs of two databases have nothing to do
// with each other.
Variant TImportExport::RisolviCombustibile(const Variant &IDSorgente, db::TADOConnection &Sorgente,
                                           const std::string &TabellaSorgente)
{
    // The fuels beside the generators' table: the document's carriers or an archive's fuels.
    const std::string fuels =
        SameText(TabellaSorgente, "Contabilizzazione_GeneratoriTermici") ? "Contabilizzazione_Combustibili" : "Combustibili";
    auto fuel = db::NewSQLQuery(Sorgente, "SELECT * FROM [" + fuels + "] WHERE ID = ?", IDSorgente);
    fuel->Open();
    // A generator may refer to a fuel that no longer exists; its copy then gets a null fuel
    // instead of an ID that means something else at the destination.
    if (fuel->IsEmpty()) return Variant::Null();
    const std::string nome = fuel->FieldByName("Nome").AsString();
    Variant trovato;
    if (FModo == ModoEsporta) {
        db::TADOConnection &c = Destinazione();
        // Only the fuels in the first folder, by parent and position, can match. If there is no
        // folder, nothing is found and the fuel is copied.
        const Variant cartella =
            db::LookupValue(c, "SELECT TOP 1 ID FROM Combustibili WHERE Tipo = 3 ORDER BY ParentID, Posizione, ID");
        if (!cartella.IsNullOrEmpty())
            trovato = db::LookupValue(c, "SELECT TOP 1 ID FROM Combustibili WHERE ParentID = ? AND Nome = ? AND Tipo = 61",
                                      Variant::Array({cartella, Variant(nome)}));
    } else {
        // Every row of the document's carrier table is a carrier: the name alone decides.
        trovato = db::LookupValue(FDocument.Connection,
                                  "SELECT TOP 1 ID FROM Contabilizzazione_Combustibili WHERE Nome = ? ORDER BY ID",
                                  Variant(nome));
    }
    if (!trovato.IsNullOrEmpty()) return trovato;
    if (FModo == ModoEsporta) return Variant(CopiaRigaEsportata(*fuel, 61, {}));
    // This calls back into CopiaElemento, but kind 61 has no fuel of its own to resolve, so the
    // recursion ends after one step.
    return Variant(CopiaElemento(*fuel, 61, Variant(), Variant(), fuels));
}

// Reads from the given connection but writes wherever the current mode points, so the same loop
// serves copy, import and export.
void TImportExport::CopiaPosizioniValvola(db::TADOConnection &Sorgente, int IDSorgente, int IDDestinazione)
{
    auto righe = db::NewSQLQuery(Sorgente, "SELECT * FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ?",
                                 Variant(IDSorgente));
    righe->Open();
    for (; !righe->Eof(); righe->Next())
        editor::CopiaRiga(*righe, Destinazione(), "Contabilizzazione_PosizioniValvole", Variant(),
                          {{"ID_Valvola", Variant(IDDestinazione)}});
}

// Exports one element to the user's archive. Returns false if the element has no row; a kind
// without an archive table or a missing archive throws.
bool TImportExport::Esporta(int ID)
{
    SetMode(ModoEsporta, 0);
    FEsportazioni.clear();
    // The destructor clears the cache and the mode on every way out, early return and exception
    // included. A leftover export mode would send later copies to the archive.
    struct Fine {
        TImportExport &ie;
        ~Fine()
        {
            ie.FEsportazioni.clear();
            ie.Reset();
        }
    } fine {*this};
    const int tipo = db::VarToIntZero(
        db::LookupValue(FDocument.Connection, "SELECT Tipo FROM Contabilizzazione_Tree WHERE ID = ?", Variant(ID)));
    const std::string tabella = TabellaElemento(tipo);
    if (TabellaArchivio(tipo).empty() || tabella.empty()) Interno("exported kind");
    // The element's table lacks the name and kind, so they are joined in from the tree;
    // CopiaRigaEsportata reads Nome from this row.
    auto sorgente = db::NewSQLQuery(FDocument.Connection,
                                    "SELECT [" + tabella + "].*, Contabilizzazione_Tree.Nome, Contabilizzazione_Tree.Tipo "
                                    "FROM [" + tabella + "] INNER JOIN Contabilizzazione_Tree ON "
                                    "Contabilizzazione_Tree.ID = [" + tabella + "].ID WHERE [" + tabella + "].ID = ?",
                                    Variant(ID));
    sorgente->Open();
    if (sorgente->IsEmpty()) return false;
    framework::TArchiveKelvo *archivio = ArchivioUtente ? ArchivioUtente() : nullptr;
    if (!archivio) Interno("user archive");
    // The archive's roots are made when its tables are first opened.
    for (db::TDataSet *ds : std::initializer_list<db::TDataSet *> {
             &archivio->GeneratoriTermici, &archivio->Combustibili, &archivio->Contabilizzazione_Componenti,
             &archivio->Contabilizzazione_CorpiScaldanti, &archivio->Contabilizzazione_Valvole})
        if (!ds->Active()) ds->Open();
    db::TADOConnection &c = archivio->Connection;
    // One transaction covers the export folder, the fuel, the element and its valve positions, so
    // a failure midway leaves none of them behind.
    c.BeginTrans();
    try {
        CopiaElemento(*sorgente, tipo, Variant(), Variant(), tabella);
        c.CommitTrans();
    } catch (...) {
        // The commit itself can be what failed, so the rollback is made only if a transaction is
        // still open.
        if (c.InTransaction()) c.RollbackTrans();
        throw;
    }
    // The rows were inserted past these datasets, so the open ones are reread. This waits for the
    // commit, and the valve positions are skipped if nobody has opened them.
    for (db::TDataSet *ds : std::initializer_list<db::TDataSet *> {
             &archivio->GeneratoriTermici, &archivio->Combustibili, &archivio->Contabilizzazione_Componenti,
             &archivio->Contabilizzazione_CorpiScaldanti, &archivio->Contabilizzazione_Valvole,
             &archivio->Contabilizzazione_PosizioniValvole})
        if (ds->Active()) db::RefreshDataSet(*ds, "ID");
    return true;
}

// --- the tree commands -------------------------------------------------------------------------

TAlberoContabilizzazione::TAlberoContabilizzazione(document::TDocument &Document, framework::TTreeFormRules &Rules)
    : FDocument(Document), FRules(Rules), FImportExport(Document)
{
}

int TAlberoContabilizzazione::FocusedKind() const
{
    TDBVirtualNode *n = Focused();
    return n ? n->NodeType : 0;
}

// Gives 0 both when nothing is focused and when the focused node has no key.
int TAlberoContabilizzazione::FocusedID() const
{
    TDBVirtualNode *n = Focused();
    return n && !n->Key.IsNullOrEmpty() ? n->Key.AsInteger() : 0;
}

// The parent follows from the focused node: its kind, its key and its parent's key go to
// PadreNuovoElemento, which decides. Without a focused node the result is null.
Variant TAlberoContabilizzazione::PadreNuovo(int Tipo) const
{
    TDBVirtualNode *n = Focused();
    if (!n) return Variant::Null();
    return PadreNuovoElemento(Tipo, n->NodeType, n->Key, framework::TTreeFormRules::ParentKeyOf(n));
}

// Inserts a tree record at Posizione, or at the end when it is 0 or less. With siblings at 1, 2
// and 3, asking for 2 shifts from 2 onward and takes 2, while 0 gives 4.
int TAlberoContabilizzazione::AddTreeRecord(const std::string &Nome, int Tipo, const Variant &Padre, int Posizione)
{
    db::TDataSet &tree = FDocument.Contabilizzazione_Tree;
    tree.DisableControls();
    FRules.DBTree.BeginUpdate();
    // Resumes the dataset and the tree on every exit; an exception would otherwise leave both
    // frozen.
    struct Resume {
        db::TDataSet &t;
        framework::TDBVirtualTree &v;
        ~Resume()
        {
            t.EnableControls();
            v.EndUpdate();
        }
    } resume {tree, FRules.DBTree};
    int pos = Posizione;
    if (pos > 0) {
        // Siblings move only if the position is taken; a gap in the numbering is simply filled.
        if (db::SQLHasRecords("SELECT ID FROM Contabilizzazione_Tree WHERE (ParentID = ?) AND (Posizione = ?)",
                              FDocument.Connection, Variant::Array({Padre, Variant(pos)})))
            FRules.ShiftPositions(Padre, pos);
    } else {
        pos = db::VarToIntZero(db::LookupValue(FDocument.Connection,
                                               "SELECT Max(Posizione) FROM Contabilizzazione_Tree WHERE ParentID = ?",
                                               Padre)) +
              1;
    }
    return FDocument.AddContTreeNode(Nome, Padre, Tipo, pos);
}

// Creates an element as a tree record plus its own row and returns the ID, or 0 when the name is
// empty or nothing is focused. A negative Tipologia leaves that column alone. Both writes lie
// between BeginEdit and EndEdit, so a failure in either rolls back the pair.
int TAlberoContabilizzazione::AddItem(int Tipo, int Tipologia, const std::string &Nome)
{
    if (Nome.empty() || !Focused()) return 0;
    const Variant padre = PadreNuovo(Tipo);
    // The owning unit is the focused one, or the parent of the focused node: with unit 7 or a
    // radiator under it focused, the result is 7. It is worked out before the tree changes, while
    // the focus is still the user's.
    const int unita = Tipo == RadiatoreSubalterno ? (FocusedKind() == Subalterno ? FocusedID()
                                                     : db::VarToIntZero(framework::TTreeFormRules::ParentKeyOf(Focused())))
                                                  : 0;
    const std::string nome = NomeUnico(FDocument.Connection, Nome, Tipo, padre);
    db::TDataSet *tabella = DataSetTipo(FDocument, Tipo);
    if (!tabella) Interno("element table");
    FRules.BeginEdit();
    int id = 0;
    try {
        id = AddTreeRecord(nome, Tipo, padre);
        if (!tabella->Active()) tabella->Open();
        tabella->DisableControls();
        try {
            tabella->Append();
            tabella->FieldByName("ID").SetAsInteger(id);
            if (Tipo == RadiatoreSubalterno) tabella->FieldByName("ParentID").SetAsInteger(unita);
            if (Tipo == Subalterno) tabella->FieldByName("ParentID").SetValue(padre);
            if (Tipologia >= 0) {
                tabella->FieldByName("Tipologia").SetAsInteger(Tipologia);
                if (Tipo == Generatore && Tipologia == 2) tabella->FieldByName("Combustibile").SetAsInteger(0);
            }
            tabella->Post();
        } catch (...) {
            // The half-filled row must be cancelled before the controls come back; the rethrow
            // then reaches the outer handler, which undoes the tree record too.
            if (InEdit(tabella)) tabella->Cancel();
            tabella->EnableControls();
            throw;
        }
        tabella->EnableControls();
        db::RefreshDataSet(*tabella, "ID");
        FRules.EndEdit(id, false);
    } catch (...) {
        FRules.RollbackEdit({tabella});
        throw;
    }
    return id;
}

int TAlberoContabilizzazione::AddNamedRoom(const std::string &Nome)
{
    // The six fixed rooms keep their name unless the unit has one already.
    return AddItem(RadiatoreSubalterno, -1, Nome);
}

void TAlberoContabilizzazione::Rinomina(const std::string &Nome)
{
    TDBVirtualNode *n = Focused();
    if (!n || Nome.empty()) return;
    db::TDataSet &tree = FDocument.Contabilizzazione_Tree;
    // Edit works on the dataset's current record, so without this positioning another element
    // would be renamed.
    if (!tree.Locate("ID", n->Key)) Interno("renamed record");
    tree.DisableControls();
    try {
        tree.Edit();
        tree.FieldByName("Nome").SetAsString(NomeUnico(FDocument.Connection, Nome, n->NodeType,
                                                       framework::TTreeFormRules::ParentKeyOf(n), n->Key.AsInteger()));
        tree.Post();
    } catch (...) {
        if (InEdit(&tree)) tree.Cancel();
        // The node is refreshed after a failure as well, so that it shows the stored name and not
        // the one that was refused.
        FRules.DBTree.RefreshNodeFromRecord(n, true);
        tree.EnableControls();
        throw;
    }
    FRules.DBTree.RefreshNodeFromRecord(n, true);
    tree.EnableControls();
}

// Deletes the focused node together with its element row. Nodes at level 0 are left alone.
void TAlberoContabilizzazione::Elimina()
{
    TDBVirtualNode *n = Focused();
    if (!n || n->Level() == 0) return;
    // The kind is saved now because the node may no longer exist after the deletion.
    const int tipo = n->NodeType;
    db::TDataSet *tabella = DataSetTipo(FDocument, tipo);
    FRules.DeleteFocusedNode({tabella});
    if (tipo == Generatore) {
        // This must follow the deletion: until then the generator's fuel still counts as used.
        FDocument.DeleteUnusedFuels();
        FDocument.UpdateAllFuelUses();
    }
    RileggiElementi();
}

// Moves the focused node by one place as a drop next to its neighbour. In the order A, B, C,
// moving B up drops it above A and gives B, A, C. The first node cannot go up nor the last one
// down.
void TAlberoContabilizzazione::Sposta(bool Su)
{
    TDBVirtualNode *n = Focused();
    if (!n) return;
    TDBVirtualNode *altro = Su ? n->PrevSibling() : n->NextSibling();
    if (!altro) return;
    DropNodes(FRules.DBTree, altro, Su ? framework::TDropMode::Above : framework::TDropMode::Below,
              framework::TDropEffect::Move);
}

// Duplicating is a copy dropped just below the node itself, so it takes the same route as a drag,
// element row included. Folders and other nodes that are not elements are ignored.
void TAlberoContabilizzazione::Duplica()
{
    TDBVirtualNode *n = Focused();
    if (!n || !TipoElemento(n->NodeType)) return;
    DropNodes(FRules.DBTree, n, framework::TDropMode::Below, framework::TDropEffect::Copy);
}

// The base version creates the tree record and its ID is then used for the element row. The
// qualified call bypasses virtual dispatch, so it cannot come back here through an override.
int TAlberoContabilizzazione::CopyRecord(db::TDataSet &Sorgente, db::TDataSet &Destinazione, int Posizione,
                                         const Variant &Padre)
{
    const int id = FRules.TTreeFormRules::CopyRecord(Sorgente, Destinazione, Posizione, Padre);
    // Export writes its rows through Esporta, and CopyNode would fail on an element in that mode.
    if (FImportExport.Mode() != TImportExport::ModoEsporta) FImportExport.CopyNode(Sorgente, id, Padre);
    return id;
}

// Children are copied only if the caller asks for them and the transfer object allows it for the
// kind of the source record.
int TAlberoContabilizzazione::CopySubtree(TDBVirtualNode *Nodo, db::TDataSet &Sorgente, bool Figli, int Posizione,
                                          const Variant &Padre, db::TDataSet &Destinazione)
{
    return FRules.TTreeFormRules::CopySubtree(Nodo, Sorgente, Figli && FImportExport.CopyChildren(KindOf(Sorgente)),
                                              Posizione, Padre, Destinazione);
}

// Records of kind Subalterno are exempt, so two of them under one parent may carry the same name.
bool TAlberoContabilizzazione::UniqueNamePerParent(db::TDataSet &Record) { return KindOf(Record) != Subalterno; }

// For an element, returns the dataset of its kind positioned on the node's row; for any other
// node, the tree's dataset.
db::TDataSet *TAlberoContabilizzazione::GetNodeDataSet(TDBVirtualNode *Nodo)
{
    db::TDataSet *ds = Nodo ? DataSetTipo(FDocument, Nodo->NodeType) : nullptr;
    if (!ds || !TipoElemento(Nodo->NodeType)) return FRules.TreeDataSet();
    // A move writes the new parent into the element's own row.
    if (!ds->Active()) ds->Open();
    ds->Locate("ID", Nodo->Key);
    return ds;
}

// Dentro and Effetto are results for the caller. Dentro starts as false, so the refused cases
// report it that way; a permitted drop within the tree leaves Effetto as the caller set it.
void TAlberoContabilizzazione::CheckDrop(TDBVirtualNode *Trascinato, TDBVirtualNode *Bersaglio, bool DaArchivio,
                                         bool &Dentro, framework::TDropEffect &Effetto)
{
    Dentro = false;
    if (!Trascinato || !Bersaglio) {
        Effetto = framework::TDropEffect::None;
        return;
    }
    const TEsitoDrop e =
        RegolaDrop(Trascinato->NodeType, framework::TTreeFormRules::ParentKeyOf(Trascinato), Bersaglio->NodeType,
                   framework::TTreeFormRules::ParentKeyOf(Bersaglio), DaArchivio);
    if (e == TEsitoDrop::Rifiuta) {
        Effetto = framework::TDropEffect::None;
        return;
    }
    Dentro = e == TEsitoDrop::Dentro;
    // From the archive only a copy.
    if (DaArchivio) Effetto = framework::TDropEffect::Copy;
}

// Sets the transfer mode for the length of one drop. Nodes from the document's own tree use copy
// mode, even for a move; for another tree, import mode must have been set beforehand and only the
// target is updated here. A target without a key counts as 0.
void TAlberoContabilizzazione::DropNodes(framework::TDBVirtualTree &Sorgente, TDBVirtualNode *Bersaglio,
                                         framework::TDropMode Modo, framework::TDropEffect Effetto)
{
    if (Modo == framework::TDropMode::Nowhere || !Bersaglio) return;
    const int bersaglio = Bersaglio->Key.IsNullOrEmpty() ? 0 : Bersaglio->Key.AsInteger();
    if (&Sorgente == &FRules.DBTree)
        FImportExport.SetMode(TImportExport::ModoCopia, bersaglio);
    else if (FImportExport.Mode() == TImportExport::ModoImporta)
        FImportExport.SetMode(TImportExport::ModoImporta, bersaglio);
    try {
        FRules.TTreeFormRules::DropNodes(Sorgente, Bersaglio, Modo, Effetto);
    } catch (...) {
        FImportExport.Reset();
        try {
            RileggiElementi();
        } catch (const std::exception &) {
            // The failure of the drop is the one to report.
        }
        // Rethrows the drop's own exception, even if the reread above threw and was swallowed.
        throw;
    }
    FImportExport.Reset();
    RileggiElementi();
}

// Rereads the element tables after a drop or a deletion, whose changes may not have passed through
// these datasets. Closed datasets stay closed.
void TAlberoContabilizzazione::RileggiElementi()
{
    document::TDocument &d = FDocument;
    for (db::TDataSet *ds : std::initializer_list<db::TDataSet *> {
             &d.Contabilizzazione_GeneratoriTermici, &d.Contabilizzazione_Combustibili, &d.Contabilizzazione_Componenti,
             &d.Contabilizzazione_CorpiScaldanti, &d.Contabilizzazione_Valvole, &d.Contabilizzazione_PosizioniValvole,
             &d.Contabilizzazione_Locali, &d.Contabilizzazione_Edifici, &d.Contabilizzazione_Subalterni,
             &d.Contabilizzazione_RadiatoriSubalterno, &d.Contabilizzazione_ContStagioni,
             &d.Contabilizzazione_ContStagioni_Generatori, &d.Contabilizzazione_ContStagioni_Vettori,
             &d.Contabilizzazione_ContStagioni_Subalterni, &d.Contabilizzazione_ContStagioni_Locali,
             &d.Contabilizzazione_ContStagioni_LocaliUsoCollettivo})
        if (ds->Active()) {
            // A pending edit is dropped, not saved, so values to be kept must be posted before a
            // command that ends here.
            if (InEdit(ds)) ds->Cancel();
            db::RefreshDataSet(*ds, "ID");
        }
}

} // namespace kelvo::accounting
