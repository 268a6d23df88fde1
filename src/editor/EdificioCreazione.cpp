/*
 * Creates and renames elements of the building tree and decides which menu items and window
 * commands a selected node gets. A new element goes from the table of commands to a parent and a
 * unique name, then within one transaction to a row in Tree and a detail row with the same ID in
 * the dataset of its kind. Sibling order lives in the Posizione column, which SQL updates shift to
 * make room, so the open Tree dataset must be requeried after them. Menu visibility is worked out
 * from a plain state structure without touching the database, and its general items reuse the
 * states of the window's commands.
 */
#include "editor/EdificioCreazione.h"
#include "editor/EditorLocali.h"
#include "document/TransazioneDocumento.h"

#include "document/dmDocument.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <algorithm>

namespace kelvo::editor {

using document::TTransazioneDocumento;

namespace {

// One row per "new" command. The pair of kind and variant goes into the tree and detail rows, so
// the numbers must agree with the tests on Tipo and Tipologia further down. The kind alone does
// not identify a command: 122 serves both the unheated zone and the solar greenhouse, which only
// the trailing flag tells apart. The order of the rows is also their order in the menus.
const std::vector<TComandoNuovo> kComandi = {
    {"btnNuovaParete", "Crea parete", 50, 0, "Nuova parete"},
    {"btnNuovoSolaio", "Crea solaio", 50, 2, "Nuovo solaio"},
    {"btnNuovaPorta", "Crea porta", 51, 0, "Nuova porta"},
    {"btnNuovaVetrata", "Crea vetrata", 52, 0, "Nuova vetrata"},
    {"btnNuovaFinestra", "Crea finestra", 53, 0, "Nuova finestra"},
    {"btnNuovoPonte", "Crea ponte termico", 54, kNoTipologia, "Nuovo ponte termico"},
    {"btnNuovaCaldaia", "Inserisci generatore a combustione", 55, 1, "Aggiungi generatore"},
    {"btnNuovaPompa", "Inserisci pompa di calore", 55, 2, "Aggiungi pompa di calore"},
    {"btnNuovoCogeneratore", "Inserisci cogeneratore", 55, 3, "Aggiungi cogeneratore"},
    {"btnNuovoTeleriscaldamento", "Inserisci teleriscaldamento", 55, 4, "Aggiungi teleriscaldamento"},
    {"btnNuovoScaldaAcqua", "Inserisci scalda acqua", 55, 5, "Aggiungi scalda acqua"},
    {"btnNuovoGenElettrico", "Inserisci generatore elettrico", 55, 6, "Aggiungi generatore elettrico"},
    {"btnNuovoGeneratoreST", "Inserisci generatore solare termico", 55, 7, "Aggiungi generatore solare termico"},
    {"btnNuovoAccumulo", "Inserisci accumulatore", 56, kNoTipologia, "Nuovo accumulatore"},
    {"btnNuovoGeneratoreFV", "Inserisci generatore fotovoltaico", 57, 1, "Aggiungi generatore fotovoltaico"},
    {"btnNuovoGeneratoreEolico", "Inserisci generatore eolico", 57, 2, "Aggiungi generatore eolico"},
    {"btnNuovoGeneratoreIdroel", "Inserisci generatore idroelettrico", 57, 3, "Aggiungi generatore idroelettrico"},
    {"btnNuovaCentraleElettrica", "Inserisci centrale elettrica", 115, kNoTipologia, "Nuova centrale elettrica"},
    {"btnNuovaCentraleTermica", "Inserisci centrale termica", 117, kNoTipologia, "Nuova centrale termica"},
    {"btnNuovoEdificio", "Inserisci edificio", 120, kNoTipologia, "Nuovo edificio"},
    {"btnNuovoSubalterno", "Inserisci subalterno", 124, kNoTipologia, "Nuovo subalterno"},
    {"btnNuovaZona", "Inserisci zona termica riscaldata", 125, kNoTipologia, "Nuova zona termica riscaldata"},
    {"btnNuovaZonaNonRisc", "Inserisci zona termica non riscaldata", 122, kNoTipologia,
     "Nuova zona termica non riscaldata"},
    {"btnNuovaSerraSolare", "Inserisci serra solare", 122, kNoTipologia, "Nuova serra solare", true},
    {"btnNuovoLocaleRisc", "Crea locale riscaldato", 126, kNoTipologia, "Nuovo locale riscaldato"},
    {"btnNuovoLocaleNonRisc", "Crea locale non riscaldato", 123, kNoTipologia, "Nuovo locale non riscaldato"},
    {"btnNuovaCertificazione", "Inserisci certificazione energetica", 149, kNoTipologia,
     "Nuova certificazione energetica"},
};

// One menu item as bare pointers: it does not own its texts, which have to live as long as the
// program, as string literals do.
struct TVoce {
    const char *Nome, *Categoria, *Didascalia;
};
// Every item of the tree's menus, in menu order (the "new" items come from
// the table of commands).
const std::vector<TVoce> &Voci()
{
    // Built once, on the first call, and constant from then on, so pointers to its items stay
    // valid.
    static const std::vector<TVoce> voci = [] {
        std::vector<TVoce> v = {
            {"btnRinomina", "Default", "Rinomina"},
            {"btnDuplica", "Default", "Duplica"},
            {"btnEsporta", "Default", "Esporta"},
            {"btnReplace", "Default", "Sostituisci elemento"},
        };
        for (const TComandoNuovo &c : kComandi) v.push_back({c.Nome, "Nuovo", c.Didascalia});
        const TVoce altre[] = {
            {"btnEliminaParete", "Elimina", "Rimuovi parete"},
            {"btnEliminaSolaio", "Elimina", "Rimuovi solaio"},
            {"btnEliminaVetrata", "Elimina", "Rimuovi vetrata"},
            {"btnEliminaPorta", "Elimina", "Rimuovi porta"},
            {"btnEliminaFinestra", "Elimina", "Rimuovi finestra"},
            {"btnEliminaPonte", "Elimina", "Rimuovi ponte termico"},
            {"btnEliminaPareteLocale", "Elimina", "Rimuovi parete"},
            {"btnEliminaSolaioLocale", "Elimina", "Rimuovi solaio"},
            {"btnEliminaPortaLocale", "Elimina", "Rimuovi porta"},
            {"btnEliminaFinestraLocale", "Elimina", "Rimuovi finestra"},
            {"btnEliminaPonteLocale", "Elimina", "Rimuovi ponte termico"},
            {"btnEliminaLocaleRisc", "Elimina", "Rimuovi locale riscaldato"},
            {"btnEliminaLocaleNonRisc", "Elimina", "Rimuovi locale non riscaldato"},
            {"btnEliminaCentraleElettrica", "Elimina", "Rimuovi centrale elettrica"},
            {"btnEliminaGeneratoreFV", "Elimina", "Rimuovi generatore fotovoltaico"},
            {"btnEliminaGeneratoreEolico", "Elimina", "Rimuovi generatore eolico"},
            {"btnEliminaGeneratoreIdro", "Elimina", "Rimuovi generatore idroelettrico"},
            {"btnEliminaCentraleTermica", "Elimina", "Rimuovi centrale termica"},
            {"btnEliminaGeneratoreStandard", "Elimina", "Rimuovi generatore a combustione"},
            {"btnEliminaGeneratorePDC", "Elimina", "Rimuovi pompa di calore"},
            {"btnEliminaGeneratoreCogen", "Elimina", "Rimuovi cogeneratore"},
            {"btnEliminaGeneratoreTele", "Elimina", "Rimuovi teleriscaldamento"},
            {"btnEliminaGeneratoreACS", "Elimina", "Rimuovi scalda acqua"},
            {"btnEliminaGeneratoreElettrico", "Elimina", "Rimuovi generatore elettrico"},
            {"btnEliminaGeneratoreST", "Elimina", "Rimuovi generatore solare termico"},
            {"btnEliminaAccumulo", "Elimina", "Rimuovi accumulatore"},
            {"btnEliminaEdificio", "Elimina", "Rimuovi edificio"},
            {"btnEliminaSubalterno", "Elimina", "Rimuovi subalterno"},
            {"btnEliminaZona", "Elimina", "Rimuovi zona termica"},
            {"btnEliminaCertificazione", "Elimina", "Rimuovi certificazione energetica"},
            {"btnImportaParete", "Importa", "Importa parete da archivio"},
            {"btnImportaSolaio", "Importa", "Importa solaio da archivio"},
            {"btnImportaVetrata", "Importa", "Importa vetrata"},
            {"btnImportaPorta", "Importa", "Importa porta"},
            {"btnImportaPonte", "Importa", "Importa ponte termico"},
            {"btnImportaFinestra", "Importa", "Importa finestra"},
            {"btnImportaGeneratore", "Importa", "Importa generatore termico"},
            {"btnImportaGeneratoreElettrico", "Importa", "Importa generatore di energia elettrica"},
            {"btnImportaAccumulo", "Importa", "Importa accumulatore"},
            {"btnAddParete", "Importa", "Inserisci parete"},
            {"btnAddSolaio", "Importa", "Inserisci solaio"},
            {"btnAddFinestra", "Importa", "Inserisci finestra"},
            {"btnAddPorta", "Importa", "Inserisci porta"},
            {"btnAddPonte", "Importa", "Inserisci ponte termico"},
        };
        // Appended after the "new" items. VociVisibili returns its names in the order of this
        // list, so moving a row here moves the item in the menu.
        v.insert(v.end(), std::begin(altre), std::end(altre));
        return v;
    }();
    return voci;
}

// Linear search by name. The result points into the static list and must not be freed; null means
// an unknown name, which callers have to test.
const TVoce *Voce(const std::string &nome)
{
    for (const TVoce &v : Voci())
        if (nome == v.Nome) return &v;
    return nullptr;
}

bool In(int k, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), k) != set.end(); }

// Turns an unassigned parent into an explicit Null. The difference matters to NomeUnivoco, where
// Null means the siblings at the root while an unassigned value means no parent condition at all.
Variant ParentOrNull(const Variant &v) { return v.IsNullOrEmpty() ? Variant::Null() : v; }

// The root level needs its own form, because in SQL a comparison "ParentID = NULL" matches no row.
// Parent 12 gives "(ParentID = 12)". The ID is written into the text, which leaves the position or
// kind as the sole parameter of the statements that use it.
std::string ParentCondition(const Variant &parentID)
{
    return parentID.IsNullOrEmpty() ? "(ParentID IS NULL)" : "(ParentID = " + std::to_string(parentID.AsInt64()) + ")";
}

} // namespace

const std::vector<TComandoNuovo> &ComandiNuovo() { return kComandi; }

// Returns a pointer into the constant table, or null when no "new" command has that name.
const TComandoNuovo *ComandoNuovo(const std::string &Nome)
{
    for (const TComandoNuovo &c : kComandi)
        if (Nome == c.Nome) return &c;
    return nullptr;
}

// --- the tree rows ------------------------------------------------------------------------

bool TEdificioCreazione::Nodo(int ID, TNodoAlbero &n) const
{
    // Reads the row from the database rather than from the Tree dataset, so the dataset's current
    // record does not move. Scenario rows are filtered out: the ID of such a row counts as not
    // found.
    Variant row = db::LookupValue(FDocument.Connection,
                                  "SELECT ID, ParentID, Tipo, Posizione, Nome FROM Tree WHERE (ID = ?) AND "
                                  "(Scenario = False)",
                                  Variant(ID));
    // On failure n is left as it was, so callers must not use it after a false.
    if (row.IsNullOrEmpty()) return false;
    n.ID = row[0].AsInteger();
    n.ParentID = ParentOrNull(row[1]);
    n.Tipo = db::VarToIntZero(row[2]);
    n.Posizione = db::VarToIntZero(row[3]);
    n.Nome = row[4].AsString();
    return true;
}

// A focused node of the same kind, as StessoTipoNodo judges it, makes the new node its sibling;
// otherwise the new node becomes its child. With a room focused, a new room of that kind gets the
// room's own parent, the zone. A focused ID without a tree row raises an assertion error.
Variant TEdificioCreazione::PadrePerNuovo(int Tipo, int IDFocused) const
{
    TNodoAlbero f;
    if (!Nodo(IDFocused, f)) throw EAssertionFailed("Assertion failure (focused node) in frmEdificio");
    return StessoTipoNodo(Tipo, f.Tipo) ? f.ParentID : Variant(f.ID);
}

// The kind decides the scope of uniqueness: either the siblings under one parent, or every node
// matching the kind's filter wherever it hangs. ExcludedID leaves one node out of the comparison,
// so that a renamed node does not clash with its own present name.
std::string TEdificioCreazione::NomeUnivoco(const std::string &Nome, int Tipo, const Variant &ParentID,
                                            int ExcludedID) const
{
    if (NomeUnicoTraFratelli(Tipo))
        return db::UniqueName(FDocument.Connection, ParentOrNull(ParentID), Nome, "(Scenario = False)", 50,
                              "ParentID", ExcludedID, "Nome", "Tree");
    // Unassigned: no parent condition, every node of the filter counts.
    return db::UniqueName(FDocument.Connection, Variant(), Nome, "(" + FiltroTipoNodo(Tipo) + ") AND (Scenario = False)",
                          50, "ParentID", ExcludedID, "Nome", "Tree");
}

// Opens a gap at Posizione by moving that sibling and all later ones down by one: positions 1, 2,
// 3 shifted from 2 become 1, 3, 4. The update bypasses the open dataset, hence the requery.
void TEdificioCreazione::ShiftPositions(const Variant &ParentID, int Posizione)
{
    db::ExecSQLParams(FDocument.Connection,
                      "UPDATE Tree SET Posizione = Posizione + 1 WHERE " + ParentCondition(ParentID) +
                          " AND (Scenario = False) AND (Posizione >= ?)",
                      Variant(Posizione));
    db::RequeryDataSet(FDocument.Tree);
}

// A positive Posizione asks for that place among the siblings; zero or less appends. Returns the
// ID of the new row. Several statements may run before the insertion, so the caller should hold a
// transaction, as NuovoElemento does.
int TEdificioCreazione::AddTreeNode(const std::string &Nome, int Tipo, const Variant &ParentID, int Posizione)
{
    const Variant parent = ParentOrNull(ParentID);
    const std::string where = "WHERE " + ParentCondition(parent) + " AND (Scenario = False)";
    // Siblings are shifted only when the place is taken; a gap already in the numbering is simply
    // filled.
    if (Posizione > 0) {
        if (db::SQLHasRecords("SELECT ID FROM Tree " + where + " AND (Posizione = ?)", FDocument.Connection,
                              Variant(Posizione)))
            ShiftPositions(parent, Posizione);
    } else {
        Posizione = db::MaxFieldValue("Tree", FDocument.Connection, "Posizione", where) + 1;
    }
    // Heated zones under anything but a 121 node keep a bills node (kind 152) behind them.
    // NuovoElemento arrives here with an appended position: with zones at 1 and 2 and bills at 3,
    // Posizione is 4, the bills take 4 and the zone gets 3.
    if (Tipo == 125 && !parent.IsNullOrEmpty()) {
        TNodoAlbero p;
        if (Nodo(parent.AsInteger(), p) && p.Tipo != 121) {
            // The unit's bills stay its last child.
            Variant bills = db::LookupValue(FDocument.Connection,
                                            "SELECT TOP 1 ID FROM Tree " + where + " AND (Tipo = 152)");
            // With bills at 2 and another zone at 3, Posizione starts at 4: the bills go to 4 and
            // the new zone wants 3, which is occupied. The shift then moves the old zone to 4 and
            // the bills to 5, leaving 3 free.
            if (!bills.IsNullOrEmpty()) {
                db::ExecSQLParams(FDocument.Connection, "UPDATE Tree SET Posizione = ? WHERE ID = ?",
                                  Variant::Array({Variant(Posizione), bills}));
                db::RequeryDataSet(FDocument.Tree);
                --Posizione;
                // Bills that were not last: the zone makes room, the bills move on with the rest.
                if (db::SQLHasRecords("SELECT ID FROM Tree " + where + " AND (Posizione = ?) AND (Tipo <> 152)",
                                      FDocument.Connection, Variant(Posizione)))
                    ShiftPositions(parent, Posizione);
            } else {
                // The first zone of a unit brings the bills node with it, one place beyond the
                // zone's own, so the zone inserted below still precedes it.
                FDocument.AddTreeNode(kNomeFatture, parent, 152, Posizione + 1);
            }
        }
    }
    return FDocument.AddTreeNode(Nome, parent, Tipo, Posizione);
}

// --- new elements ---------------------------------------------------------------------------

int TEdificioCreazione::PosizioneNuovoElemento(const TComandoNuovo &c, const Variant &ParentID) const
{
    auto posizioneDi = [&](int tipo) {
        return db::LookupValue(FDocument.Connection,
                               "SELECT TOP 1 Posizione FROM Tree WHERE " + ParentCondition(ParentID) +
                                   " AND (Scenario = False) AND (Tipo = ?)",
                               Variant(tipo));
    };
    // A solar thermal generator goes directly after the 118 folder, or first when there is none.
    // With the folder at 4 it gets 5, and whatever stood at 5 is shifted down.
    if (c.Tipo == 55 && c.Tipologia == 7) {
        Variant folder = posizioneDi(118);
        return folder.IsNullOrEmpty() ? 1 : db::VarToIntZero(folder) + 1;
    }
    // Buildings and certifications must stay before a fixed sibling, kind 132 or 134. The new node
    // takes that sibling's own position and AddTreeNode pushes the sibling down: with the fixed
    // node at 3, the new one gets 3 and the fixed one moves to 4. Without the fixed node the order
    // cannot be kept, so the creation fails.
    if (c.Tipo == 120 || c.Tipo == 149) {
        Variant fixed = posizioneDi(c.Tipo == 120 ? 132 : 134);
        if (fixed.IsNullOrEmpty())
            throw EAssertionFailed(c.Tipo == 120 ? "Assertion failure (layout node missing) in frmEdificio"
                                                 : "Assertion failure (calculation node missing) in frmEdificio");
        return db::VarToIntZero(fixed);
    }
    return 0;
}

// Adds the row that holds the element's own data, linked to the tree by sharing its ID; the tree
// row must therefore exist first. A kind without a dataset has nothing but its tree row.
void TEdificioCreazione::AggiungiDettaglio(const TComandoNuovo &c, int ID, const Variant &ParentID)
{
    db::TDataSet *ds = DataSetDelTipo(FDocument, c.Tipo);
    if (!ds) return;
    OpenIfClosed(*ds);
    ds->Append();
    try {
        ds->FieldByName("ID").SetAsInteger(ID);
        TNodoAlbero padre;
        const bool haPadre = !ParentID.IsNullOrEmpty() && Nodo(ParentID.AsInteger(), padre);
        // The detail row names its parent only for rooms and for heated zones under a dwelling
        // unit (124). A heated zone elsewhere keeps the field unset, which the set-point lookup
        // below relies on.
        if ((c.Tipo == 125 && haPadre && padre.Tipo == 124) || c.Tipo == 123 || c.Tipo == 126)
            ds->FieldByName("ParentID").SetValue(ParentID);
        if (c.Tipologia != kNoTipologia) ds->FieldByName("Tipologia").SetAsInteger(c.Tipologia);
        // The defaults routine receives only the dataset, so the variant has to be in the row
        // before this call.
        if (c.Tipo == 55) engine::ImpostaDefaultGeneratoreTipologia(ds);
        if (c.Tipo == 122) {
            ds->FieldByName("Riscaldata").SetAsBoolean(false);
            if (c.SerraSolare) ds->FieldByName("Tipo").SetAsInteger(3);
        }
        if (c.Tipo == 125) ds->FieldByName("Riscaldata").SetAsBoolean(true);
        if (c.Tipo == 126) {
            // The zone's category gives the set-point under a dwelling unit.
            Variant ti = Variant(20.0);
            if (haPadre) {
                Variant zone = db::LookupValue(FDocument.Connection,
                                               "SELECT ParentID, Classificazione FROM Zone WHERE ID = ?", ParentID);
                // A zone with a ParentID belongs to a unit and its classification is looked up.
                // With no zone row, no unit or no temperature for the class, the room keeps 20.0.
                if (!zone.IsNullOrEmpty() && !zone[0].IsNullOrEmpty()) {
                    Variant t = FDocument.GetClassTemp(zone[1]);
                    if (!t.IsNullOrEmpty()) ti = t;
                }
            }
            ds->FieldByName("Ti").SetValue(ti);
        }
        ds->Post();
    } catch (...) {
        // An insertion left pending would keep the dataset in insert state, so it is cancelled
        // first. The rethrow then makes NuovoElemento skip its commit.
        if (ds->State() == db::dsInsert || ds->State() == db::dsEdit) ds->Cancel();
        throw;
    }
    db::RequeryDataSet(*ds);
}

// Parent and name are settled before the transaction opens, so a missing focused node fails
// without starting one. Tree and detail rows are committed together, and any exception before
// Commit leaves the call without reaching it. The name obtained may differ from Nome if that is
// already in use.
int TEdificioCreazione::NuovoElemento(const TComandoNuovo &c, const std::string &Nome, int IDFocused)
{
    const Variant parent = PadrePerNuovo(c.Tipo, IDFocused);
    const std::string nome = NomeUnivoco(Nome, c.Tipo, parent);
    std::vector<db::TDataSet *> touched = {&FDocument.Tree};
    if (db::TDataSet *ds = DataSetDelTipo(FDocument, c.Tipo)) touched.push_back(ds);
    TTransazioneDocumento transazione(FDocument, touched);
    const int id = AddTreeNode(nome, c.Tipo, parent, PosizioneNuovoElemento(c, parent));
    AggiungiDettaglio(c, id, parent);
    transazione.Commit();
    db::RequeryDataSet(FDocument.Tree);
    return id;
}

// Nodo supplies the kind and parent that set the scope of uniqueness, while Locate moves the
// dataset to the record to edit; both must find the node. Unlike creation, this goes through the
// Tree dataset itself and leaves it on the renamed record.
void TEdificioCreazione::Rinomina(int ID, const std::string &Nome)
{
    TNodoAlbero n;
    if (!Nodo(ID, n)) throw EAssertionFailed("Assertion failure (renamed node) in frmEdificio");
    db::TDataSet &tree = FDocument.Tree;
    if (!tree.Locate("ID", Variant(ID))) throw EAssertionFailed("Assertion failure (renamed node) in frmEdificio");
    tree.Edit();
    try {
        tree.FieldByName("Nome").SetAsString(NomeUnivoco(Nome, n.Tipo, n.ParentID, ID));
        tree.Post();
    } catch (...) {
        // Leaves edit state if the name search or the post failed, so the dataset is usable again;
        // the caller still gets the error.
        if (tree.State() == db::dsEdit) tree.Cancel();
        throw;
    }
}

// --- menus and commands --------------------------------------------------------------------

std::string CategoriaVoce(const std::string &v)
{
    const TVoce *voce = Voce(v);
    return voce ? voce->Categoria : "";
}

std::string DidascaliaVoce(const std::string &v)
{
    const TVoce *voce = Voce(v);
    return voce ? voce->Didascalia : "";
}

// Collects names in a set, in whatever order the rules come, and finally lists them in menu order.
// Without a selected node the menu is empty.
std::vector<std::string> VociVisibili(const TStatoComandi &s)
{
    std::set<std::string> on;
    if (!s.HaNodo) return {};
    const int k = s.Tipo;
    // Kind 50 covers both walls and slabs; the structure variant separates them, 0 and 1 for
    // walls, 2 to 6 for slabs. These ranges must hold the variants the creation table writes, 0
    // and 2. A value outside both offers neither set of items.
    const bool muro = s.TipologiaStruttura == 0 || s.TipologiaStruttura == 1;
    const bool solaio = s.TipologiaStruttura >= 2 && s.TipologiaStruttura <= 6;
    auto add = [&](std::initializer_list<const char *> names) {
        for (const char *n : names) on.insert(n);
    };
    if (k == 108 || (k == 50 && muro)) add({"btnNuovaParete", "btnImportaParete"});
    if (k == 109 || (k == 50 && solaio)) add({"btnNuovoSolaio", "btnImportaSolaio"});
    if (k == 52 || k == 110) add({"btnNuovaVetrata", "btnImportaVetrata"});
    if (k == 51 || k == 112) add({"btnNuovaPorta", "btnImportaPorta"});
    if (k == 54 || k == 111) add({"btnNuovoPonte", "btnImportaPonte"});
    if (k == 53 || k == 113) add({"btnNuovaFinestra", "btnImportaFinestra"});
    if (k == 114) add({"btnNuovaCentraleElettrica"});
    if (k == 57 || k == 115)
        add({"btnNuovoGeneratoreFV", "btnNuovoGeneratoreEolico", "btnNuovoGeneratoreIdroel",
             "btnImportaGeneratoreElettrico"});
    if (k == 116) add({"btnNuovaCentraleTermica"});
    if (k == 55 || k == 117)
        add({"btnNuovaCaldaia", "btnNuovaPompa", "btnNuovoCogeneratore", "btnNuovoTeleriscaldamento",
             "btnNuovoScaldaAcqua", "btnNuovoGenElettrico", "btnNuovoGeneratoreST", "btnImportaGeneratore"});
    if (k == 56 || k == 118) add({"btnNuovoAccumulo", "btnImportaAccumulo"});
    if (k == 119) add({"btnNuovoEdificio"});
    if (k == 120) add({"btnNuovoSubalterno"});
    if (k == 121 || k == 124) add({"btnNuovaZona"});
    if (k == 121) add({"btnNuovaZonaNonRisc", "btnNuovaSerraSolare"});
    if (k == 125 && !s.CAD) add({"btnNuovoLocaleRisc"});
    if (k == 122 && !s.CAD) add({"btnNuovoLocaleNonRisc"});
    if (k == 133 || k == 149) add({"btnNuovaCertificazione"});
    if (k == 123 || k == 126) add({"btnAddParete", "btnAddSolaio"});
    // A window, door or bridge placed in a room's structure offers the same insertions as the
    // structure itself, through the kind of its parent.
    if (k == 127 || s.TipoPadre == 127) add({"btnAddFinestra", "btnAddPorta", "btnAddPonte"});
    // Removals.
    if (k == 50 && muro) add({"btnEliminaParete"});
    if (k == 50 && solaio) add({"btnEliminaSolaio"});
    if (k == 127 && muro) add({"btnEliminaPareteLocale"});
    if (k == 127 && solaio) add({"btnEliminaSolaioLocale"});
    const std::pair<int, const char *> single[] = {
        {52, "btnEliminaVetrata"},          {51, "btnEliminaPorta"},          {53, "btnEliminaFinestra"},
        {54, "btnEliminaPonte"},            {126, "btnEliminaLocaleRisc"},    {123, "btnEliminaLocaleNonRisc"},
        {130, "btnEliminaFinestraLocale"},  {129, "btnEliminaPortaLocale"},   {131, "btnEliminaPonteLocale"},
        {115, "btnEliminaCentraleElettrica"}, {117, "btnEliminaCentraleTermica"}, {56, "btnEliminaAccumulo"},
        {120, "btnEliminaEdificio"},        {124, "btnEliminaSubalterno"},    {122, "btnEliminaZona"},
        {125, "btnEliminaZona"},            {149, "btnEliminaCertificazione"},
    };
    for (const auto &[kind, name] : single)
        if (k == kind) on.insert(name);
    // Variants count from 1 and the array from 0: variant 2 picks entry 1, the wind generator,
    // matching the creation table. The range test keeps an unset variant 0 from indexing before
    // the array; no removal item is then shown.
    if (k == 57) {
        const char *gen[] = {"btnEliminaGeneratoreFV", "btnEliminaGeneratoreEolico", "btnEliminaGeneratoreIdro"};
        if (s.TipologiaGeneratore >= 1 && s.TipologiaGeneratore <= 3) on.insert(gen[s.TipologiaGeneratore - 1]);
    }
    if (k == 55) {
        const char *gen[] = {"btnEliminaGeneratoreStandard", "btnEliminaGeneratorePDC", "btnEliminaGeneratoreCogen",
                             "btnEliminaGeneratoreTele",     "btnEliminaGeneratoreACS", "btnEliminaGeneratoreElettrico",
                             "btnEliminaGeneratoreST"};
        if (s.TipologiaGeneratore >= 1 && s.TipologiaGeneratore <= 7) on.insert(gen[s.TipologiaGeneratore - 1]);
    }
    // The general items follow the document window's commands.
    const auto stati = StatiComandi(s);
    if (stati.at("btnRename").Enabled) on.insert("btnRinomina");
    if (stati.at("btnDuplicate").Enabled) on.insert("btnDuplica");
    if (stati.at("btnExport").Enabled) on.insert("btnEsporta");
    if (stati.at("btnReplace").Enabled) on.insert("btnReplace");
    std::vector<std::string> ordered;
    // Walking the full list gives the menu order and drops any collected name that is not in it,
    // so a new item must be added to Voci() as well.
    for (const TVoce &v : Voci())
        if (on.count(v.Nome) && std::find(ordered.begin(), ordered.end(), v.Nome) == ordered.end())
            ordered.emplace_back(v.Nome);
    return ordered;
}

// Not symmetric: true for a generator (55) whose neighbour is the 118 folder, false the other way
// round. Generators can lie on both sides of that folder, since solar thermal ones are created
// after it.
bool ScavalcatoNelloSpostamento(int Tipo, int Vicino) { return Tipo == 55 && Vicino == 118; }

std::map<std::string, TStatoComando> StatiComandi(const TStatoComandi &s)
{
    std::map<std::string, TStatoComando> c;
    // Without a node the kind becomes 0, which matches none of the kind tests below, whatever
    // s.Tipo holds.
    const int k = s.HaNodo ? s.Tipo : 0;
    const bool browsing = s.Browsing;
    const bool elemento = s.HaNodo && TipoElemento(k);
    auto set = [&](const char *name, bool enabled, bool visible = true) { c[name] = {enabled, visible}; };

    // Rooms and the structures, windows, doors and bridges placed in them do not enable the New
    // button, and neither do zones when the document comes with CAD data.
    const bool locale = In(k, {123, 126, 127, 129, 130, 131});
    const bool zonaCAD = s.CAD && In(k, {122, 125});
    set("btnNuovo", (browsing && elemento && !locale && !zonaCAD) ||
                        (s.HaNodo && In(k, {108, 109, 110, 111, 112, 113, 114, 116, 118, 119, 121, 133, 149})));
    // Shared condition for delete, rename and duplicate, so a change here affects all three, and
    // the menu's rename and duplicate items too. Certifications (149) are the one exception, for
    // duplicate.
    const bool elimina = browsing && elemento && !s.Radice;
    set("btnElimina", elimina);
    set("btnRename", elimina);
    set("btnDuplicate", elimina && k != 149);
    set("btnConfirm", !browsing);
    set("btnCancel", !browsing);
    // A neighbour kind of 0 means there is none. Generators and buildings may swap only with their
    // own kind.
    const bool stessoPrec = !In(k, {55, 120}) || s.TipoPrecedente == k;
    set("btnMoveUp", browsing && elemento && s.TipoPrecedente != 0 && stessoPrec);
    // Nothing moves down past the bills node (152), which keeps it last as AddTreeNode placed it.
    const bool succ = s.TipoSuccessivo != 0 && s.TipoSuccessivo != 152;
    // Certifications are added to the list for moving down, as a fixed node follows them: the last
    // one sees 134 next, not 149, and stays put. Likewise the last building stops before the 132
    // node.
    const bool stessoSucc = !In(k, {55, 120, 149}) || s.TipoSuccessivo == k;
    set("btnMoveDown", browsing && elemento && succ && stessoSucc);
    set("btnImport", browsing && s.HaNodo &&
                         ((k >= 50 && k <= 57) || (k >= 108 && k <= 113) ||
                          In(k, {115, 117, 118, 122, 123, 126, 127, 129, 130, 131})));
    set("btnExport", browsing && k >= 50 && k <= 57);
    set("btnEstivo", s.MetodoCalcoloEstivo);
    set("btnStampa", true);
    set("btnCalcola", true);
    set("btnCheckAll", true);
    set("btnExchange", true);
    set("btnExportFabbisogno", true);
    set("btnExportLayout", true);
    set("btnExportImpianti", true);
    set("btnScenario", true);
    set("btnExportCA", true);
    set("btnExpand", true);
    set("btnCollapse", true);
    set("btnStampaContabilizzazione", false, false);
    // Calculation methods 5, 2 and 10 disable the two APE prints without hiding them. Visibility
    // is a separate condition, and TipoVerifica is read as bits: 1 shows only the Legge 10 print,
    // 2 only Allegato A, 3 both.
    const bool ape = !In(s.MetodoCalcolo, {5, 2, 10});
    set("btnStampaAPE", ape);
    set("btnStampaTargaEnergetica", ape, s.DM2015 && s.MetodoCalcolo != 6);
    set("btnStampaLegge10", true, (s.TipoVerifica & 1) != 0);
    set("btnStampaAQE", true);
    set("btnStampaAllegatoA", true, (s.TipoVerifica & 2) != 0);
    set("btnStampaRelazioneDiagnosi", true, (s.TipoCalcolo & 1) != 0);
    set("btnStampaDatiAggiuntivi", true, s.MetodoCalcolo == 3 && !s.DM2015);
    set("btnStampaRelazioneCalcolo", true);
    set("btnStampaRelazioneSerraSolare", true);
    set("btnStampaFabbisogni", true);
    set("btnExportCeleste", true, s.MetodoCalcolo == 5);
    set("btnSendCened2", true, s.MetodoCalcolo == 2);
    // Rotation needs no node, just browsing without CAD. Replace builds on it and adds the kind of
    // the node, so it too is off with CAD.
    const bool rotate = browsing && !s.CAD;
    set("btnRotate", rotate);
    set("btnReplace", rotate && s.HaNodo && In(k, {127, 129, 130, 131}));
    set("btnIncollaSolareTermico", browsing && k == 117);
    set("btnIncollaFotovoltaico", browsing && k == 115);
    set("btnContabilizzazione", true);
    return c;
}

} // namespace kelvo::editor
