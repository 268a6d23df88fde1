/*
 * Copies elements of the building document: from one tree place to another, from a palette into
 * the document, and out to the user archive. SetMode chooses the branch and clears the kinds of
 * the last drop, so PrepareDrop has to follow it. CopyNodeData then leads a node to CopiaElemento,
 * which translates references, inserts the row through CopiaRiga and adds the dependent rows.
 * RisolviRiferimento and CopiaElemento call each other, so a window brings its glazing along.
 * Esporta runs in its own transaction on the archive, while the drop methods open none and rely on
 * the caller's.
 */
#include "editor/ImportExport.h"

#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "framework/TreeFormRules.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kelvo::editor {

namespace {

// Used on both sides of a column-name comparison. The cast matters because toupper has no defined
// result for a negative char.
std::string Maiuscolo(std::string s)
{
    for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Being noreturn, it may stand as the last statement of a function that returns a value, as in
// CopyNodeData. During an export the exception passes through the catch block of Esporta, which
// rolls back.
[[noreturn]] void Interno(const char *cosa)
{
    throw EAssertionFailed(std::string("Assertion failure (") + cosa + ") in frmEdificio");
}

// The archive table of an element kind (the archive's tree table).
std::string TabellaArchivio(int tipo)
{
    // Kinds 50 and 51 share one table; in the archive CartellaEsportazione tells them apart by
    // TipoArchivio. The empty string means that the kind has no archive table.
    switch (tipo) {
    case 50: case 51: return "Strutture";
    case 52: return "Vetrate";
    case 53: return "Finestre";
    case 54: return "PontiTermici";
    case 55: return "GeneratoriTermici";
    case 56: return "Accumuli";
    case 57: return "GeneratoriElettrici";
    case 61: return "Combustibili";
    default: return "";
    }
}

// True for 127, 129, 130 and 131, the kinds whose rows TabellaDelTipo places in the
// Stanze_Strutture tables; 128 is left out on purpose of the range.
bool ElementoLocale(int t) { return t == 127 || (t >= 129 && t <= 131); }

// Hands the caller an opened query that it owns, empty when the ID has no row. The table name is
// joined into the text because a parameter cannot stand for an identifier; the ID is bound.
std::unique_ptr<db::TQXQuery> Riga(db::TADOConnection &c, const std::string &tabella, const Variant &id)
{
    auto q = db::NewSQLQuery(c, "SELECT * FROM [" + tabella + "] WHERE ID = ?", id);
    q->Open();
    return q;
}

} // namespace

// The document-side counterpart of TabellaArchivio. Kind 61 gives an empty string here although it
// has a table, so CopiaElemento names that table itself.
std::string TabellaDelTipo(int tipo)
{
    switch (tipo) {
    case 115: return "CentraliElettriche";
    case 117: return "CentraliTermiche";
    case 120: return "Edifici";
    case 122: case 125: return "Zone";
    case 123: case 126: return "Stanze";
    case 124: return "Subalterni";
    case 127: return "Stanze_Strutture";
    case 129: case 130: return "Stanze_Strutture_Serramenti";
    case 131: return "Stanze_Strutture_PontiTermici";
    case 149: return "Certificazioni";
    default: return TabellaArchivio(tipo) == "Combustibili" ? "" : TabellaArchivio(tipo);
    }
}

// Inserts one row built from the columns of the destination table. For each column a value in
// Valori wins over the field of the same name in Sorgente. An Empty ID leaves the numbering to the
// database; otherwise the given ID is stored and returned. An "ID" key inside Valori has no
// effect, since that column is decided first.
int CopiaRiga(db::TDataSet &Sorgente, db::TADOConnection &c, const std::string &Tabella, const Variant &ID,
              const std::map<std::string, Variant> &Valori)
{
    std::map<std::string, Variant> valori;
    // Keys are folded to upper case so that an override is found however the table spells the
    // column.
    for (const auto &[nome, valore] : Valori) valori[Maiuscolo(nome)] = valore;
    // The condition matches no row: the query is opened just for the column list. Columns that
    // exist only in the source are thereby dropped, which lets rows pass between databases whose
    // tables differ.
    auto vuota = db::NewSQLQuery(c, "SELECT * FROM [" + Tabella + "] WHERE 1 = 0");
    vuota->Open();
    std::string colonne, segnaposti;
    std::vector<Variant> parametri;
    for (const auto &f : vuota->Fields()) {
        // Calculated and lookup fields have no column that an INSERT could fill.
        if (f->FieldKind() != db::fkData) continue;
        const std::string nome = f->FieldName(), chiave = Maiuscolo(nome);
        Variant valore;
        if (chiave == "ID") {
            if (ID.IsEmpty()) continue;
            valore = ID;
        } else if (auto it = valori.find(chiave); it != valori.end()) {
            valore = it->second;
        } else if (db::TField *s = Sorgente.FindField(nome); s && s->FieldKind() == db::fkData) {
            valore = s->Value();
        } else {
            // A column known neither to Valori nor to the source is left out of the statement, so
            // the database applies its own default instead of receiving a Null.
            continue;
        }
        // Names, placeholders and parameters grow together in one pass; the parameters are
        // positional, so the three must stay in step.
        colonne += (colonne.empty() ? "[" : ", [") + nome + "]";
        segnaposti += segnaposti.empty() ? "?" : ", ?";
        parametri.push_back(valore.IsEmpty() ? Variant::Null() : valore);
    }
    // A lone parameter is passed as itself and not as an array of one, as the helper in
    // CartellaEsportazione also does.
    db::ExecSQLParams(c, "INSERT INTO [" + Tabella + "] (" + colonne + ") VALUES (" + segnaposti + ")",
                      parametri.size() == 1 ? parametri.front() : Variant::Array(parametri));
    if (!ID.IsEmpty()) return ID.AsInteger();
    // The number the database gave is read back as the highest ID, which relies on IDs being
    // assigned in ascending order and on no other insert into the table in between.
    return db::LookupValue(c, "SELECT Max(ID) FROM [" + Tabella + "]").AsInteger();
}

TImportExport::TImportExport(document::TDocument &Document) : FDocument(Document)
{
    // Looked up at each call and not stored, so an archive that appears later is found. It yields
    // null when the document's owner is not a docs manager; the export then stops with an
    // assertion.
    ArchivioUtente = [this]() -> framework::TArchiveKelvo * {
        auto *manager = dynamic_cast<framework::TDocsManager *>(FDocument.Owner());
        return manager ? manager->GetUserArchiveKelvo() : nullptr;
    };
}

// With both kinds at 0, MapNodeType returns its argument unchanged until PrepareDrop sets a
// conversion. Nodo is the node that ReplaceRoomItem acts on.
void TImportExport::SetMode(int Modo, int Nodo)
{
    FModo = Modo;
    FNodo = Nodo;
    FTipoSorgente = FTipoDestinazione = 0;
    FStrutturaArea = 0;
}

// Only the export writes to the archive. The other modes write to the document, so in tree mode
// source and destination are the same database.
db::TADOConnection &TImportExport::Destinazione()
{
    if (FModo != ModoEsporta) return FDocument.Connection;
    framework::TArchiveKelvo *a = ArchivioUtente ? ArchivioUtente() : nullptr;
    if (!a) Interno("user archive");
    return a->Connection;
}

// Decides whether the dropped element is copied as it is or becomes a room item that refers to it.
// Both kinds start equal, meaning no conversion. For example, a 53 dropped on a 127, or on a 129
// to 131 inside one, becomes a 130; dropped on a room (123 or 126) it stays a 53.
void TImportExport::PrepareDrop(int TipoSorgente, int IDDestinazione, int TipoDestinazione, int IDPadreDestinazione)
{
    FStrutturaArea = 0;
    FTipoSorgente = FTipoDestinazione = TipoSorgente;
    if (FModo == ModoAlbero) {
        if (TipoSorgente == 129 || TipoSorgente == 130) FStrutturaArea = IDPadreDestinazione;
        return;
    }
    // Conversion is limited to palette elements that belong to the document, because
    // CreaElementoLocale stores the element's own ID as the reference, and an ID from another
    // database would point to the wrong row. An unset SorgentePalette also ends here.
    if (FModo != ModoPalette || !SorgentePalette || SorgentePalette() != SorgenteDocumento) return;
    const bool locale = TipoDestinazione == 123 || TipoDestinazione == 126;
    const bool struttura = TipoDestinazione == 127;
    const bool elemento = TipoDestinazione >= 129 && TipoDestinazione <= 131;
    switch (TipoSorgente) {
    case 50:
        // This is the one conversion that accepts a room as target; the kinds below need a room
        // structure or one of its elements.
        if (locale || struttura) FTipoDestinazione = 127;
        break;
    case 51:
        if (struttura || elemento) FTipoDestinazione = 129;
        break;
    case 53:
        if (struttura) {
            FTipoDestinazione = 130;
            FStrutturaArea = IDDestinazione;
        } else if (elemento) {
            FTipoDestinazione = 130;
            FStrutturaArea = IDPadreDestinazione;
        }
        break;
    case 54:
        if (struttura || elemento) FTipoDestinazione = 131;
        break;
    default: break;
    }
}

void TImportExport::FinishDrop()
{
    // The net area of the room structure was recomputed with the copy, inside the drop's transaction.
    Reset();
}

// Changes only the dropped kind. With 51 converted to 129, a 51 gives 129 and a 50 still gives 50.
int TImportExport::MapNodeType(int Tipo) const
{
    return FTipoSorgente != FTipoDestinazione && Tipo == FTipoSorgente ? FTipoDestinazione : Tipo;
}

// In tree mode the kind itself decides. From a palette only a converted node counts: a 53 mapped
// to 130 is a room item, the same 53 without conversion is not.
bool TImportExport::IsRoomItem(int Tipo) const
{
    if (FModo == ModoAlbero) return ElementoLocale(Tipo);
    if (FModo == ModoPalette) return ElementoLocale(MapNodeType(Tipo)) && MapNodeType(Tipo) != Tipo;
    return false;
}

// A zone (125) of a CAD document is copied in the tree without its child nodes; other cases copy
// them.
bool TImportExport::CopiesChildren(int Tipo) const
{
    return !(FModo == ModoAlbero && Tipo == 125 && FDocument.IsCAD());
}

// Returns 1 when data was copied and 0 when the node has none. From a palette Sorgente is the
// element's own row; in tree mode it is the tree row, and the data row is looked up under the same
// ID. The node NewID must already be in the tree, since CopiaZona reads its name there.
int TImportExport::CopyNodeData(db::TDataSet &Sorgente, int NewID, const Variant &NewParent)
{
    const int tipo = Sorgente.FieldByName("Tipo").AsInteger();
    if (FModo == ModoPalette) {
        CopiaElemento(Sorgente, tipo, Variant(NewID), NewParent);
        return 1;
    }
    if (FModo == ModoAlbero) {
        const Variant id = Sorgente.FieldByName("ID").Value();
        if (tipo == 152) {
            // The bills of the dwelling unit the node belongs to.
            const Variant unita = Sorgente.FieldByName("ParentID").Value();
            if (unita.IsNullOrEmpty()) Interno("dwelling unit");
            bool copiate = CopiaDipendenti("Subalterni_Fatture", "IDSubalterno", unita, {{"IDSubalterno", NewParent}});
            // The call stands to the left of || so that it runs even when the first table had
            // rows. With the operands swapped, short-circuit evaluation would skip the second
            // table.
            copiate = CopiaDipendenti("Subalterni_Elettrico", "IDSubalterno", unita, {{"IDSubalterno", NewParent}}) ||
                      copiate;
            return copiate ? 1 : 0;
        }
        const std::string tabella = TabellaDelTipo(tipo);
        // A kind without a table lives in the tree alone, so there is nothing further to copy.
        if (tabella.empty()) return 0;
        auto riga = Riga(FDocument.Connection, tabella, id);
        if (riga->IsEmpty()) return 0;
        CopiaElemento(*riga, tipo, Variant(NewID), NewParent);
        return 1;
    }
    Interno("copy mode");
}

// Inserts a room row that points to the dropped element. NewID serves both as tree node and as row
// ID, and NuovoPadre is the row the item belongs to: the room for a 127, the room structure for
// the openings.
int TImportExport::CreaElementoLocale(db::TDataSet &Sorgente, int Tipo, int NewID, const Variant &NuovoPadre)
{
    const std::string tabella = TabellaDelTipo(Tipo);
    // These values go in first because the defaults below are added with emplace, which leaves a
    // key that is already present alone. Thermal bridges (131) keep their reference in PonteID,
    // the others in StructID, as ReplaceRoomItem also assumes.
    std::map<std::string, Variant> valori {{"ID", NewID}, {"ParentID", NuovoPadre},
                                           {Tipo == 131 ? "PonteID" : "StructID", Sorgente.FieldByName("ID").Value()}};
    // A window item takes its area from the total area of the window it refers to; a 129 gets no
    // such value here.
    if (Tipo == 130)
        valori["Area"] = db::LookupValue(FDocument.Connection, "SELECT AreaTotale FROM Finestre WHERE ID = ?",
                                         Sorgente.FieldByName("ID").Value());
    // A room item starts as one made in the room would (its colour, shading);
    // an element put there does not bring its own.
    for (const auto &[campo, valore] : document::TDocument::NewRoomItemValues(tabella)) valori.emplace(campo, valore);
    // Only the reference: the element itself stays where it is.
    std::vector<std::string> colonne;
    std::vector<Variant> parametri;
    std::string segnaposti;
    // One loop fills columns, values and placeholders, so the order of the map fixes the position
    // of each parameter.
    for (const auto &[nome, valore] : valori) {
        colonne.push_back(nome);
        parametri.push_back(valore.IsEmpty() ? Variant::Null() : valore);
        segnaposti += segnaposti.empty() ? "?" : ", ?";
    }
    std::string lista;
    for (const std::string &n : colonne) lista += (lista.empty() ? "[" : ", [") + n + "]";
    db::ExecSQLParams(FDocument.Connection, "INSERT INTO [" + tabella + "] (" + lista + ") VALUES (" + segnaposti + ")",
                      Variant::Array(parametri));
    if (Tipo == 129 || Tipo == 130) RicalcolaArea(NuovoPadre);
    return NewID;
}

// Stores in Area what NetWallArea derives from the gross area of the room structure. It has to run
// after the insert of an opening, otherwise the stored value would still ignore it.
void TImportExport::RicalcolaArea(const Variant &StrutturaLocale)
{
    // Inside the drop's transaction: the opening just added counts.
    const Variant lorda = db::LookupValue(FDocument.Connection, "SELECT AreaLorda FROM Stanze_Strutture WHERE ID = ?",
                                          StrutturaLocale);
    // Only an Empty result stops here; a Null gross area goes on through VarToFloatZero.
    if (lorda.IsEmpty()) Interno("room structure");
    db::ExecSQLParams(FDocument.Connection, "UPDATE Stanze_Strutture SET Area = ? WHERE ID = ?",
                      Variant::Array({Variant(FDocument.NetWallArea(StrutturaLocale.AsInteger(),
                                                                    db::VarToFloatZero(lorda))),
                                      StrutturaLocale}));
}

// Finds or creates the archive folder that receives exported elements of a kind, and remembers it
// for the rest of the export. Kind 50 with Tipologia 0 or 1 goes to "Pareti esportate" with
// TipoArchivio 1, with Tipologia 2 or more to "Solai esportati" with 2; kind 51 goes to "Porte
// esportate" with 3.
TImportExport::TEsportazione &TImportExport::CartellaEsportazione(int Tipo, int Tipologia)
{
    std::string nome = "Elementi esportati";
    Variant tipoArchivio;
    if (Tipo == 50) {
        nome = Tipologia > 1 ? "Solai esportati" : "Pareti esportate";
        tipoArchivio = Variant(Tipologia > 1 ? 2 : 1);
    } else if (Tipo == 51) {
        nome = "Porte esportate";
        tipoArchivio = Variant(3);
    }
    const std::string tabella = TabellaArchivio(Tipo);
    // Both parts are needed: several tables share the name "Elementi esportati", and the table
    // Strutture has three folders.
    const std::string chiave = tabella + "|" + nome;
    auto it = FEsportazioni.find(chiave);
    if (it != FEsportazioni.end()) return it->second;

    db::TADOConnection &c = Destinazione();
    TEsportazione info;
    std::string filtro;
    Variant parametri;
    if (!tipoArchivio.IsEmpty()) {
        // CopiaElemento writes these fields into each row it puts in the folder, so the row
        // carries the same TipoArchivio as its root.
        info.Campi["TipoArchivio"] = tipoArchivio;
        filtro = " AND TipoArchivio = ?";
    }
    // Appends TipoArchivio as the last value, matching the condition that filtro adds at the end
    // of the SQL. Without it the root query has a single parameter, which is passed bare.
    auto con = [&](std::vector<Variant> v) {
        if (!tipoArchivio.IsEmpty()) v.push_back(tipoArchivio);
        return v.size() == 1 ? v.front() : Variant::Array(v);
    };
    // The root is the row of Tipo 1 and its folders have Tipo 3. Esporta opens the archive tables
    // beforehand because a missing root ends the export here.
    const Variant radice = db::LookupValue(c, "SELECT TOP 1 ID FROM [" + tabella + "] WHERE Tipo = ?" + filtro, con({1}));
    if (radice.IsNullOrEmpty()) Interno("archive root");
    // Comparing in upper case reuses a folder whose capitals the user has changed, instead of
    // adding a second one.
    Variant cartella = db::LookupValue(c, "SELECT TOP 1 ID FROM [" + tabella + "] WHERE ParentID = ? AND Tipo = ? AND "
                                          "UCase(Nome) = UCase(?)" + filtro,
                                       con({radice, 3, Variant(nome)}));
    if (cartella.IsNullOrEmpty()) {
        // The new folder goes last: after positions up to 4 it gets 5, and under a root without
        // children, where Max has no value, it gets 1.
        const int posizione = db::VarToIntZero(db::LookupValue(
                                  c, "SELECT Max(Posizione) FROM [" + tabella + "] WHERE ParentID = ?", radice)) +
                              1;
        std::string colonne = "ParentID, Nome, Tipo, Posizione", segnaposti = "?, ?, ?, ?";
        std::vector<Variant> v {radice, Variant(nome), Variant(3), Variant(posizione)};
        if (!tipoArchivio.IsEmpty()) {
            colonne += ", TipoArchivio";
            segnaposti += ", ?";
            v.push_back(tipoArchivio);
        }
        db::ExecSQLParams(c, "INSERT INTO [" + tabella + "] (" + colonne + ") VALUES (" + segnaposti + ")",
                          Variant::Array(v));
        cartella = db::LookupValue(c, "SELECT Max(ID) FROM [" + tabella + "]");
    }
    info.Cartella = cartella;
    // Read once per folder; CopiaElemento then raises the cached value by one for each element it
    // adds, so later ones need no new query.
    info.Posizione = db::VarToIntZero(db::LookupValue(
                         c, "SELECT Max(Posizione) FROM [" + tabella + "] WHERE ParentID = ?", cartella)) +
                     1;
    return FEsportazioni.emplace(chiave, std::move(info)).first->second;
}

// Turns the ID of a referenced element in the source database into the ID of its equivalent in the
// destination. The match is by name and kind, not by content; without a match the element is
// copied. The result is Null when there is no reference or its row does not exist. TipoCartella 0
// means fuels, which are sought in their own table and not in the tree.
Variant TImportExport::RisolviRiferimento(db::TADOConnection &Origine, const Variant &ID, int Tipo, int TipoCartella)
{
    // For fuels 0 also means no reference; CopiaElemento writes that 0 back when it gets Null.
    if (ID.IsNullOrEmpty() || (Tipo == 61 && db::VarToIntZero(ID) == 0)) return Variant::Null();
    const std::string tabella = TabellaArchivio(Tipo);
    std::unique_ptr<db::TQXQuery> riferito;
    // Comparing addresses tells whether the source is the document. Fuels are left out because
    // their table holds Nome and Tipo itself, as the archive tables do.
    if (&Origine == &FDocument.Connection && Tipo != 61) {
        // A document element carries its name and kind from its tree row.
        riferito = db::NewSQLQuery(Origine,
                                   "SELECT [" + tabella + "].*, Tree.Nome, Tree.Tipo FROM [" + tabella +
                                       "] INNER JOIN Tree ON [" + tabella + "].ID = Tree.ID WHERE [" + tabella +
                                       "].ID = ?",
                                   ID);
        riferito->Open();
    } else {
        riferito = Riga(Origine, tabella, ID);
    }
    if (riferito->IsEmpty()) return Variant::Null();
    const std::string nome = riferito->FieldByName("Nome").AsString();
    db::TADOConnection &c = Destinazione();
    Variant trovato;
    if (FModo == ModoEsporta) {
        // Matched in the export folder of that kind only: a same-named
        // element elsewhere in the archive is another element.
        const int tipologia = db::VarToIntZero(riferito->FindField("Tipologia") ? riferito->FieldByName("Tipologia").Value()
                                                                                 : Variant());
        TEsportazione &info = CartellaEsportazione(Tipo, tipologia);
        // Since references are matched before copying, two windows exported in turn with the same
        // glazing share one glazing in the archive.
        trovato = db::LookupValue(c, "SELECT TOP 1 ID FROM [" + tabella + "] WHERE ParentID = ? AND Nome = ? AND Tipo = ?",
                                  Variant::Array({info.Cartella, Variant(nome), Variant(Tipo)}));
    } else if (TipoCartella == 0) {
        trovato = db::LookupValue(c, "SELECT TOP 1 ID FROM Combustibili WHERE Nome = ? AND Tipo = ?",
                                  Variant::Array({Variant(nome), Variant(Tipo)}));
    } else {
        trovato = db::LookupValue(c, "SELECT TOP 1 ID FROM Tree WHERE Nome = ? AND Tipo = ? AND (Scenario = 0 OR "
                                     "Scenario IS NULL)",
                                  Variant::Array({Variant(nome), Variant(Tipo)}));
    }
    if (!trovato.IsNullOrEmpty()) return trovato;
    // The Empty ID lets the table number the new row. The copy may resolve references of its own,
    // so a chain is followed to its end.
    if (FModo == ModoEsporta || TipoCartella == 0) return Variant(CopiaElemento(*riferito, Tipo, Variant(), Variant()));
    // A node named like the element, at the end of the document's folder of its kind.
    const Variant cartella = db::LookupValue(c, "SELECT TOP 1 ID FROM Tree WHERE Tipo = ? AND (Scenario = 0 OR "
                                                "Scenario IS NULL)",
                                             Variant(TipoCartella));
    if (cartella.IsNullOrEmpty()) Interno("element folder");
    const int posizione =
        db::VarToIntZero(db::LookupValue(c, "SELECT Max(Posizione) FROM Tree WHERE ParentID = ?", cartella)) + 1;
    // The node is created before the data row because the row must take the node's ID: in the
    // document the two are joined by ID.
    const int nodo = FDocument.AddTreeNode(nome, cartella, Tipo, posizione);
    CopiaElemento(*riferito, Tipo, Variant(nodo), cartella);
    return Variant(nodo);
}

// The common path of palette, tree and export copies; returns the ID of the new row. An Empty
// IDDestinazione leaves the numbering to the database.
int TImportExport::CopiaElemento(db::TDataSet &Sorgente, int Tipo, const Variant &IDDestinazione,
                                 const Variant &NuovoPadre)
{
    // A converted element ends here: it gets a reference row, and neither its data nor its layers
    // are copied.
    if (FModo == ModoPalette && FTipoSorgente != FTipoDestinazione && Tipo == FTipoSorgente)
        return CreaElementoLocale(Sorgente, FTipoDestinazione, IDDestinazione.AsInteger(), NuovoPadre);
    db::TADOConnection &c = Destinazione();
    // The source may sit in another database than the document, so its connection is taken from
    // the dataset itself and decides how references are read.
    db::TADOConnection &origine = *framework::TTreeFormRules::GetDataSetConnection(Sorgente);
    const bool albero = FModo == ModoAlbero;
    std::map<std::string, Variant> valori;
    std::string tabella = FModo == ModoEsporta ? TabellaArchivio(Tipo) : TabellaDelTipo(Tipo);
    if (Tipo == 61) tabella = "Combustibili";
    if (tabella.empty()) Interno("element kind");

    switch (Tipo) {
    case 50: case 51: case 52: case 54: case 56: case 57: case 61: break;
    case 53:
        // Inside the tree the old IDs stay valid and the copy shares its glazing, wall and bridge
        // with the original. Between databases each ID must be translated; the last argument is
        // the kind of the document folder where a missing element is created, such as 110 for
        // glazings (52).
        if (!albero) {
            valori["ID_Vetrata"] = RisolviRiferimento(origine, Sorgente.FieldByName("ID_Vetrata").Value(), 52, 110);
            valori["ID_Vetrata1"] = RisolviRiferimento(origine, Sorgente.FieldByName("ID_Vetrata1").Value(), 52, 110);
            valori["ID_StrutturaSottofinestra"] =
                RisolviRiferimento(origine, Sorgente.FieldByName("ID_StrutturaSottofinestra").Value(), 50, 108);
            valori["ID_Ponte"] = RisolviRiferimento(origine, Sorgente.FieldByName("ID_Ponte").Value(), 54, 111);
        }
        break;
    case 55:
        if (!albero && db::VarToIntZero(Sorgente.FieldByName("Combustibile").Value()) != 0) {
            const Variant combustibile =
                RisolviRiferimento(origine, Sorgente.FieldByName("Combustibile").Value(), 61, 0);
            // A generator without a matching fuel stores 0, not Null.
            valori["Combustibile"] = combustibile.IsNullOrEmpty() ? Variant(0) : combustibile;
        }
        break;
    case 115: case 117: case 120: case 122: case 124: case 149:
    case 123: case 126: case 127: case 129: case 130: case 131: case 125:
        // These kinds are copied only from one tree place to another; palette and export never
        // handle them.
        if (!albero) Interno("copy mode");
        break;
    default: Interno("element kind");
    }
    // Of this range 123, 126, 127 and 129 to 131 take the new parent. A zone (125) sets its own in
    // CopiaZona, and a 124 keeps what its source row holds.
    if (albero && Tipo >= 123 && Tipo <= 131 && Tipo != 124 && Tipo != 125) valori["ParentID"] = NuovoPadre;
    // Has to return before the general row copy, since CopiaZona inserts the zone row itself.
    if (Tipo == 125) return CopiaZona(Sorgente, IDDestinazione.AsInteger(), NuovoPadre);

    Variant id = IDDestinazione;
    if (FModo == ModoEsporta) {
        const int tipologia = db::VarToIntZero(Sorgente.FindField("Tipologia") ? Sorgente.FieldByName("Tipologia").Value()
                                                                                : Variant());
        TEsportazione &info = CartellaEsportazione(Tipo, tipologia);
        for (const auto &[nome, valore] : info.Campi) valori[nome] = valore;
        valori["ParentID"] = info.Cartella;
        valori["Posizione"] = Variant(info.Posizione++);
        valori["Tipo"] = Variant(Tipo);
        // The name is made unique among elements of the same kind in the folder, so exporting an
        // element twice adds a second one and leaves the first untouched.
        valori["Nome"] = Variant(db::UniqueName(c, info.Cartella, Sorgente.FieldByName("Nome").AsString(),
                                                "Tipo = " + std::to_string(Tipo), 50, "ParentID", -1, "Nome", tabella));
        // The document's ID may already belong to another row of the archive, so the archive
        // assigns a new one.
        id = Variant();
    } else if (Tipo == 61) {
        id = Variant();
        // A fuel of an archive leaves its tree place behind.
        valori["ParentID"] = Variant::Null();
    }
    const int nuovo = CopiaRiga(Sorgente, c, tabella, id, valori);
    if (albero && (Tipo == 129 || Tipo == 130)) RicalcolaArea(NuovoPadre);

    if (Tipo == 50 || Tipo == 51) {
        // The row copy does not bring the layers. They are added to the new row first, and the
        // recalculation comes after them.
        auto destinazione = Riga(c, tabella, Variant(nuovo));
        framework::CopyStructureWithLayers(Sorgente, *destinazione);
        framework::RecalculateStructures(c, *destinazione);
    } else if (Tipo == 55 && albero) {
        FDocument.UpdateAllCentraliSystems();
    } else if (Tipo == 117) {
        // The copied distributions belong to the new plant. System and generator are cleared
        // because their old IDs would tie the copy to those of the original.
        CopiaDistribuzioni("IDCentrale", Sorgente.FieldByName("ID").Value(), Variant(nuovo),
                           {{"IDCentrale", Variant(nuovo)}, {"IDSistema", Variant::Null()},
                            {"IDGeneratore", Variant::Null()}});
    } else if (Tipo == 149) {
        CopiaDipendenti("Certificazioni_Subalterni", "CertificazioneID", Sorgente.FieldByName("ID").Value(),
                        {{"CertificazioneID", Variant(nuovo)}});
        CopiaDipendenti("Certificazioni_DatiCatastali", "ParentID", Sorgente.FieldByName("ID").Value(),
                        {{"ParentID", Variant(nuovo)}});
    }
    return nuovo;
}

// Serves both owners of a distribution, the plant through IDCentrale and the zone system through
// IDSistema. Valori must hold the new owner's ID; the pipes of each distribution follow through
// the callback, which receives its old and new ID.
void TImportExport::CopiaDistribuzioni(const char *Chiave, const Variant &Vecchio, const Variant &Nuovo,
                                       const std::map<std::string, Variant> &Valori)
{
    (void)Nuovo;
    CopiaDipendenti("Distribuzione", Chiave, Vecchio, Valori, [this](const Variant &da, const Variant &a) {
        CopiaDipendenti("Distribuzione_Tubazioni", "ParentID", da, {{"ParentID", a}});
    });
}

// Copies the rows whose Chiave equals Valore and tells whether there were any. Valori must give
// Chiave its new value, otherwise the copies would stay attached to the old owner. Figli runs
// after each insert, so deeper rows can refer to the new ID.
bool TImportExport::CopiaDipendenti(const std::string &Tabella, const std::string &Chiave, const Variant &Valore,
                                    const std::map<std::string, Variant> &Valori,
                                    const std::function<void(const Variant &, const Variant &)> &Figli)
{
    db::TADOConnection &c = FDocument.Connection;
    // Ordering by ID makes the copies follow the sequence in which the originals were numbered.
    auto righe = db::NewSQLQuery(c, "SELECT * FROM [" + Tabella + "] WHERE [" + Chiave + "] = ? ORDER BY ID", Valore);
    righe->Open();
    bool copiate = false;
    for (; !righe->Eof(); righe->Next()) {
        const int nuovo = CopiaRiga(*righe, c, Tabella, Variant(), Valori);
        if (Figli) Figli(righe->FieldByName("ID").Value(), Variant(nuovo));
        copiate = true;
    }
    return copiate;
}

int TImportExport::CopiaZona(db::TDataSet &Sorgente, int NewID, const Variant &NuovoPadre)
{
    db::TADOConnection &c = FDocument.Connection;
    const Variant vecchia = Sorgente.FieldByName("ID").Value();
    // A zone whose row has no parent stays without one, even when the copy is dropped under a new
    // node.
    const Variant padre = Sorgente.FieldByName("ParentID").IsNull() ? Variant::Null() : NuovoPadre;
    // The name comes from the new tree node and not from the source row, so row and node agree if
    // the copy was named differently.
    CopiaRiga(Sorgente, c, "Zone", Variant(NewID),
              {{"ParentID", padre}, {"Nome", db::LookupValue(c, "SELECT Nome FROM Tree WHERE ID = ?", Variant(NewID))}});
    const Variant zona(NewID);
    // The zone's systems, each with its distributions and their pipes.
    CopiaDipendenti("Zone_Sistemi", "ParentID", vecchia, {{"ParentID", zona}},
                    [this](const Variant &da, const Variant &a) {
                        // The mirror of the plant case in CopiaElemento: here the system is the
                        // new owner and the plant link is cleared.
                        CopiaDistribuzioni("IDSistema", da, a, {{"IDSistema", a}, {"IDCentrale", Variant::Null()}});
                    });
    // These tables refer to the zone by IDZona, unlike Zone_Sistemi, which uses ParentID.
    for (const char *tabella : {"Zone_Centrali", "Zone_Apparecchiature", "Zone_CarichiTermici", "Zone_Illuminazione",
                                "Zone_Diagnosi"})
        CopiaDipendenti(tabella, "IDZona", vecchia, {{"IDZona", zona}});
    return NewID;
}

// Makes an existing room item refer to another element. Node and row keep their IDs, so what hangs
// on them stays attached. Sorgente must be an element of the document, because its ID is stored as
// the reference and its window area is looked up there.
int TImportExport::ReplaceRoomItem(db::TDataSet &Sorgente)
{
    if (FModo != ModoSostituisci || !FNodo) Interno("replaced node");
    db::TADOConnection &c = FDocument.Connection;
    const Variant tipo = db::LookupValue(c, "SELECT Tipo FROM Tree WHERE ID = ?", Variant(FNodo));
    if (tipo.IsNullOrEmpty()) Interno("replaced node");
    const std::string tabella = TabellaDelTipo(tipo.AsInteger());
    // Checked beforehand because an UPDATE that matches no row would pass without an error.
    if (!db::SQLHasRecords("SELECT ID FROM [" + tabella + "] WHERE ID = ?", c, Variant(FNodo))) Interno("room element");
    const Variant elemento = Sorgente.FieldByName("ID").Value();
    db::ExecSQLParams(c, "UPDATE Tree SET Nome = ? WHERE ID = ?",
                      Variant::Array({Sorgente.FieldByName("Nome").Value(), Variant(FNodo)}));
    const char *riferimento = tipo.AsInteger() == 131 ? "PonteID" : "StructID";
    db::ExecSQLParams(c, "UPDATE [" + tabella + "] SET [" + riferimento + "] = ? WHERE ID = ?",
                      Variant::Array({elemento, Variant(FNodo)}));
    // Only windows bring a total area; for other elements the stored Area is left as it was.
    if (Sorgente.FieldByName("Tipo").AsInteger() == 53)
        db::ExecSQLParams(c, "UPDATE [" + tabella + "] SET Area = (SELECT AreaTotale FROM Finestre WHERE ID = ?) WHERE ID = ?",
                          Variant::Array({elemento, Variant(FNodo)}));
    return FNodo;
}

// Exports one document element, with what it refers to, into the user archive. Returns 1 when done
// and 0 when the node or its data row does not exist; other failures are thrown after a rollback.
int TImportExport::Esporta(int NodoID)
{
    SetMode(ModoEsporta, NodoID);
    FEsportazioni.clear();
    // The destructor runs on each way out, exceptions included. Folder IDs kept after a rollback
    // could name rows that no longer exist, so the cache must not outlive the call.
    struct Fine {
        TImportExport &ie;
        ~Fine()
        {
            ie.FEsportazioni.clear();
            ie.Reset();
        }
    } fine {*this};
    const Variant tipo = db::LookupValue(FDocument.Connection, "SELECT Tipo FROM Tree WHERE ID = ?", Variant(NodoID));
    if (tipo.IsNullOrEmpty()) return 0;
    const int t = tipo.AsInteger();
    const std::string tabella = TabellaArchivio(t);
    // Fuels cannot be exported on their own; they reach the archive as the reference of a
    // generator.
    if (tabella.empty() || t == 61) Interno("exported kind");
    // The join supplies Nome and Tipo, which the element tables of the document take from the
    // tree; CopiaElemento needs the name for the archive row.
    auto sorgente = db::NewSQLQuery(FDocument.Connection,
                                    "SELECT [" + tabella + "].*, Tree.Nome, Tree.Tipo FROM [" + tabella +
                                        "] INNER JOIN Tree ON [" + tabella + "].ID = Tree.ID WHERE [" + tabella +
                                        "].ID = ?",
                                    Variant(NodoID));
    sorgente->Open();
    if (sorgente->IsEmpty()) return 0;
    framework::TArchiveKelvo *archivio = ArchivioUtente ? ArchivioUtente() : nullptr;
    if (!archivio) Interno("user archive");
    // The archive's roots are made when its tables are first opened.
    for (db::TDataSet *ds : std::initializer_list<db::TDataSet *> {&archivio->StruttureAll, &archivio->Vetrate,
                                                                    &archivio->Finestre, &archivio->PontiTermici,
                                                                    &archivio->GeneratoriTermici, &archivio->Accumuli,
                                                                    &archivio->GeneratoriElettrici,
                                                                    &archivio->Combustibili, &archivio->Materiali})
        if (!ds->Active()) ds->Open();
    db::TADOConnection &c = archivio->Connection;
    // The export writes through SQL, past these datasets, so they would go on showing the old rows
    // until queried again.
    auto rileggi = [archivio] {
        for (db::TDataSet *ds : std::initializer_list<db::TDataSet *> {
                 &archivio->Materiali, &archivio->Strati, &archivio->Strutture, &archivio->StruttureAll,
                 &archivio->Vetrate, &archivio->Finestre, &archivio->PontiTermici, &archivio->GeneratoriTermici,
                 &archivio->Accumuli, &archivio->GeneratoriElettrici, &archivio->Combustibili})
            db::RequeryDataSet(*ds);
    };
    // Begins after the tables have been opened, so roots created by the opening are not undone by
    // a rollback.
    c.BeginTrans();
    try {
        CopiaElemento(*sorgente, t, Variant(), Variant());
        c.CommitTrans();
    } catch (...) {
        // Asked first because the failure may already have ended the transaction, and a rollback
        // without one would raise a new error.
        if (c.InTransaction()) c.RollbackTrans();
        // The inner try keeps a failed reread from replacing the first exception, which the bare
        // throw below then passes on.
        try {
            rileggi();
        } catch (const std::exception &) {
            // The failure of the export is the one to report.
        }
        throw;
    }
    // Runs after the commit and outside the try block: an error here reaches the caller, but the
    // exported rows stay in the archive.
    rileggi();
    return 1;
}

} // namespace kelvo::editor
