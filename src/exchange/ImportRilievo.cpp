/*
 * Builds one document per survey ("sopralluogo") from the parsed JSON tree and saves it in the
 * manager's work area. ImportaSopralluogo creates the document, has ImportaInDocumento fill it
 * inside one transaction, then saves it and returns its path, or an empty path with the reason
 * kept in errore_. The steps share two things: the TNodiNuovi behind nodi_, which hands out free
 * names and positions, and the maps filled by Mappa and read by IDCreato, which turn a record's
 * localKey into its new row ID. Records refer to each other by those keys, so whatever is referred
 * to must be imported before what refers to it.
 */
#include "exchange/ImportRilievo.h"

#include "document/TransazioneDocumento.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "engine/plants/RendimentoDistribuzioneRaffrescamento.h"
#include "engine/envelope/KelvoEngine.h"
#include "exchange/ImportRilievoLocali.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/JetSql.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

namespace kelvo::exchange {

namespace rilievo {

TJSONValue &Membro(TJSONValue &record, const char *name) { return record.GetItem(std::string(name)); }

// Tests for an explicit JSON null by the value's class. A member that holds empty text is not null
// here.
bool IsNullJSON(const TJSONValue &value) { return dynamic_cast<const TJSONNull *>(&value) != nullptr; }

// A JSON null becomes a database Null instead of text, so an optional field stays Null in the
// document. Numero, Intero and Flag make no such distinction and hand the value straight to the
// JSON conversion.
Variant Testo(TJSONValue &record, const char *name)
{
    TJSONValue &v = Membro(record, name);
    if (IsNullJSON(v)) return Variant::Null();
    return Variant(v.AsString());
}

std::string Nome(TJSONValue &record, const char *name) { return Membro(record, name).AsString(); }

double Numero(TJSONValue &record, const char *name) { return double(Membro(record, name).AsNumber()); }

// Reads the number as 64 bits and narrows it only after a range check. A value such as 3000000000
// raises EConvertError naming the member, which stops the survey, where a plain cast would store a
// different number.
int Intero(TJSONValue &record, const char *name)
{
    const int64_t v = Membro(record, name).AsInteger();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw EConvertError("Valore \"" + std::string(name) + "\" fuori dall'intervallo ammesso: " + std::to_string(v));
    return int(v);
}

bool Flag(TJSONValue &record, const char *name) { return Membro(record, name).AsBoolean(); }

std::string ChiaveLocale(TJSONValue &record) { return Membro(record, "localKey").AsString(); }

// A reference to another record is a nested object carrying that record's localKey. An absent
// member, a value that is not an object and an object without the key all give nullopt, so callers
// handle a missing link in one way.
std::optional<std::string> ChiaveDi(TJSONValue &record, const char *parent)
{
    if (!record.HasKey(parent)) return std::nullopt;
    TJSONValue &p = Membro(record, parent);
    if (!dynamic_cast<TJSONObject *>(&p) || !p.HasKey("localKey")) return std::nullopt;
    return p.GetItem(std::string("localKey")).AsString();
}

// A record without a usable reference belongs to no parent, so the import loops pass over it
// without an error.
bool Appartiene(TJSONValue &record, const char *parent, const std::string &key)
{
    const std::optional<std::string> k = ChiaveDi(record, parent);
    return k && *k == key;
}

// Takes the lowest ID when several nodes have the kind. Callers read a Null result as "no such
// node" and then leave out the part of the import that needs it.
Variant PrimoNodo(document::TDocument &doc, int kind)
{
    return db::LookupValue(doc.Connection, "SELECT TOP 1 ID FROM Tree WHERE Tipo = ? ORDER BY ID", kind);
}

Variant FiglioDiTipo(document::TDocument &doc, int parent, int kind)
{
    return db::LookupValue(doc.Connection, "SELECT TOP 1 ID FROM Tree WHERE (ParentID = ?) AND (Tipo = ?) ORDER BY ID",
                           Variant::Array({parent, kind}));
}

void Imposta(db::TQXDataSet &rows, const char *field, const Variant &value) { rows.FieldByName(field).SetValue(value); }

// Unlike Imposta, a column the dataset lacks is passed over. ImportFinestre writes its row this
// way, so a field missing from the table does not stop the survey.
void ImpostaSeEsiste(db::TDataSet &rows, const char *field, const Variant &value)
{
    if (db::TField *f = rows.FindField(field)) f->SetValue(value);
}

// Orders names by Jet's own text comparison, so two spellings that Jet holds equal count as the
// same name. A plain string comparison could call a name free that the database treats as taken.
bool TNodiNuovi::TMinore::operator()(const std::string &a, const std::string &b) const
{
    return db::JetCompareText(a, b) < 0;
}

// Brings the cached names up to date by reading only the rows with an ID above the last one seen,
// so adding many nodes under one parent does not reread all its children each time. It relies on
// new rows getting higher IDs; a row renamed after it was read keeps its old name in the cache.
// The where text must hold one placeholder when parent has a value and none when it is Null,
// because the parameters are built to match.
void TNodiNuovi::Aggiorna(TNomi &nomi, const std::string &table, const std::string &where, const Variant &parent,
                          bool positions)
{
    const std::string sql = std::string("SELECT ID, Nome") + (positions ? ", Posizione" : "") + " FROM " + table +
                            " WHERE (" + where + ") AND (ID > ?) ORDER BY ID";
    auto q = db::NewSQLQuery(Doc.Connection, sql,
                             parent.IsNullOrEmpty() ? Variant(nomi.UltimoID)
                                                     : Variant::Array({parent, nomi.UltimoID}));
    for (q->Open(); !q->Eof(); q->Next()) {
        nomi.Nomi.insert(q->FieldByName("Nome").AsString());
        if (positions && !q->FieldByName("Posizione").IsNull())
            nomi.Posizione = std::max(nomi.Posizione, int(q->FieldByName("Posizione").AsInteger()));
        nomi.UltimoID = std::max<int64_t>(nomi.UltimoID, q->FieldByName("ID").AsInteger());
    }
}

// Returns the name without its number suffix when that is free, else the first free numbered form,
// and records the result as taken. Asked for "Parete" three times under an empty parent, it gives
// "Parete", "Parete [1]" and "Parete [2]".
std::string TNodiNuovi::Libero(TNomi &nomi, const std::string &name)
{
    std::string base = name;
    StripNumberSuffix(base);
    std::string nome = base;
    // The counter is kept for each base name and held by reference, so the next request goes on
    // from the last number tried instead of starting again at 1. This matters when hundreds of
    // records share one description.
    int &n = nomi.Prossimo.try_emplace(base, 1).first->second;
    for (; nomi.Nomi.count(nome) != 0; ++n) {
        const std::string suffisso = " [" + std::to_string(n) + "]";
        // The base is shortened, not the suffix, so a numbered name stays within 50 characters: "
        // [1]" takes 4 and leaves 46 for the base, " [10]" leaves 45. Lengths are counted by the
        // Utf8 functions, so an accented letter is not cut in half.
        nome = Utf8Left(base, 50 - Utf8Length(suffisso)) + suffisso;
    }
    nomi.Nomi.insert(nome);
    return nome;
}

// Puts the node after its last sibling: with a highest Posizione of 4 the new node gets 5. The
// refresh comes first, so nodes that other code added under the same parent since the last call
// are counted in both the names and the positions.
int TNodiNuovi::Aggiungi(int parent, const std::string &name, int kind)
{
    TNomi &figli = figli_[parent];
    Aggiorna(figli, "Tree", "ParentID = ?", parent, true);
    const std::string nome = Libero(figli, name);
    return Doc.AddTreeNode(nome, parent, kind, ++figli.Posizione);
}

// Names of materials without a parent share one cache, whichever structure they are made for. No
// position is read for them, hence the false.
std::string TNodiNuovi::NomeMateriale(const std::string &name)
{
    Aggiorna(materiali_, "Materiali", "ParentID IS NULL", Variant(), false);
    return Libero(materiali_, name);
}

// Creates the tree node first, because the row in the object's table takes the node's ID as its
// own. The dataset is opened on demand and fill may be empty, in which case the row gets only its
// ID. If fill or Post throws, the node already added is not removed here; the transaction opened
// by ImportaInDocumento takes it back.
int NuovoOggetto(TNodiNuovi &nodi, db::TQXDataSet &rows, int parent, const std::string &name, int kind,
                 const std::function<void(db::TQXDataSet &)> &fill)
{
    const int id = nodi.Aggiungi(parent, name, kind);
    if (!rows.Active()) rows.Open();
    rows.Append();
    try {
        rows.FieldByName("ID").SetAsInteger(id);
        if (fill) fill(rows);
        rows.Post();
    } catch (...) {
        // Cancels only while the row is still pending, since the failure may come when the dataset
        // has already left the insert or edit state. The first exception is then rethrown
        // unchanged.
        if (rows.State() == db::dsInsert || rows.State() == db::dsEdit) rows.Cancel();
        throw;
    }
    return id;
}

// Runs the import with the dataset's controls disabled and enables them again on both ways out.
// Without the catch, a failed import would leave the dataset disabled for the rest of its life.
void ControlliSospesi(db::TDataSet &rows, const std::function<void()> &import)
{
    rows.DisableControls();
    try {
        import();
    } catch (...) {
        rows.EnableControls();
        throw;
    }
    rows.EnableControls();
}

// Edits the dataset's current row, so the caller must have placed the cursor on the right one
// first, as ImportCentraliTermiche does with Locate. An error while filling or posting cancels the
// edit and goes on to the caller.
void ModificaRiga(db::TQXDataSet &rows, const std::function<void(db::TQXDataSet &)> &fill)
{
    rows.Edit();
    try {
        fill(rows);
        rows.Post();
    } catch (...) {
        if (rows.State() == db::dsInsert || rows.State() == db::dsEdit) rows.Cancel();
        throw;
    }
}

} // namespace rilievo

namespace rilievo {
namespace {

namespace tree = document::tree;

constexpr int kNodoCentraleElettrica = 115;
constexpr int kNodoGeneratoreElettrico = 57;
constexpr int kNodoAccumulo = 56;
constexpr int kNodoCartellaCertificazioni = 133;
constexpr int kNodoRiferimentoCertificazioni = 134;
constexpr int kNodoCertificazione = 149;
constexpr int kNodoStrutturaOpaca = 50;
constexpr int kNodoPorta = 51;
constexpr int kNodoVetrata = 52;
constexpr int kNodoFinestra = 53;
// Goes into the Tipo column of Materiali; the constants above are kinds of tree nodes.
constexpr int kMaterialeFittizio = 49;

// Names of the record members that hold the monthly values. The array starts at 0 and the engine's
// month values at 1, so month m is read from kMesi[m - 1].
const char *const kMesi[12] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};

// Looks at the whole import tree, not at one survey. A true result therefore still leaves each
// loop to filter its records with Appartiene.
bool HaRecord(TJSONValue &root, const char *collection) { return !RecordRilievo(root, collection).empty(); }

// The locate of a nullable key: the new row's Null stays Null.
Variant IDOppureNull(const std::optional<int> &id) { return id ? Variant(*id) : Variant::Null(); }

// The same survey number means different things in different folders, so the folder kind is chosen
// first. Type 4 gives 5 for a floor but 0 for a wall, and type 8 gives 6 for a glazing. Numbers
// not listed fall to the default of their folder and are not refused.
int TipologiaStruttura(int folderKind, int t)
{
    switch (folderKind) {
    case tree::kPareti: return t == 0 ? 1 : 0;
    case tree::kSolai:
        switch (t) {
        case 2: return 2;
        case 3: return 3;
        case 4: return 5;
        default: return 6;
        }
    case tree::kVetrate: return t == 6 ? 1 : t == 8 ? 6 : 0;
    case tree::kPorte: return t == 9 ? 1 : 0;
    default: return 0;
    }
}

// Must keep the same mapping as the glazing case of TipologiaStruttura. ImportFinestre compares a
// window's result with the stored Tipologia of its glazing, and a difference between the two
// functions would detach glazings that match.
int TipologiaFinestra(int t) { return t == 6 ? 1 : t == 8 ? 6 : 0; }

// Derives the plant regulation from the type of heating terminals: 12 gives 2, while 11, 13 and 14
// give 3. Any other number, 0 included, gives 1.
int RegolazioneDaTerminali(int terminali)
{
    switch (terminali) {
    case 11: return 3;
    case 12: return 2;
    case 13:
    case 14: return 3;
    default: return 1;
    }
}

// The Tipologia of a structure of the document, none when it does not exist.
std::optional<int> TipologiaDi(document::TDocument &doc, const char *table, const std::optional<int> &id)
{
    if (!id) return std::nullopt;
    const Variant v = db::LookupValue(doc.Connection, std::string("SELECT TOP 1 Tipologia FROM ") + table + " WHERE ID = ?", *id);
    // A Null from the lookup can mean either that the row is missing or that its Tipologia is
    // Null. The second query tells them apart: a missing row gives nullopt, an existing one counts
    // as type 0.
    if (v.IsNull() || v.IsEmpty()) {
        if (!db::SQLHasRecords(std::string("SELECT ID FROM ") + table + " WHERE ID = ?", doc.Connection, *id))
            return std::nullopt;
        return 0;
    }
    return v.AsInteger();
}

} // namespace
} // namespace rilievo

using namespace rilievo;
namespace tree = document::tree;

TImportRilievo::TImportRilievo(TJSONValue &root) : root_(root) {}

TImportRilievo::~TImportRilievo() = default;

// Records which row a survey record became. A key already present in the collection raises
// EWarning and so fails the survey, because later references to that key could not tell the two
// rows apart.
void TImportRilievo::Mappa(const std::string &collection, const std::string &localKey, int id)
{
    if (!mappe_[collection].emplace(localKey, id).second)
        throw EWarning("Il codice \"" + localKey + "\" compare due volte in \"" + collection + "\".");
}

// Gives nullopt both for an unknown key and for a collection of which nothing has been imported
// yet. Called too early, it therefore reports a missing link and not an error, which is why the
// order of steps in ImportaInDocumento matters.
std::optional<int> TImportRilievo::IDCreato(const std::string &collection, const std::string &localKey) const
{
    const auto m = mappe_.find(collection);
    if (m == mappe_.end()) return std::nullopt;
    const auto i = m->second.find(localKey);
    if (i == m->second.end()) return std::nullopt;
    return i->second;
}

// Errors raised while the document is built or saved do not reach the caller: the result is then
// an empty path and errore_ holds the message. The target path is worked out before the try, so an
// exception from that step does get through.
std::string TImportRilievo::ImportaSopralluogo(framework::TDocsManagerBase &manager, TJSONValue &survey)
{
    namespace fs = std::filesystem;
    errore_.clear();
    const std::string path =
        PercorsoDocumentoRilievo(manager.WorkArea(), TitoloSopralluogo(survey), manager.DocumentExtension());
    bool scritto = false;
    try {
        document::TDocument doc(&manager);
        doc.NewDocument();
        ImportaInDocumento(doc, survey);
        // The name was free when chosen; a file that appeared since is
        // never replaced.
        std::error_code ec;
        // symlink_status looks at the link itself, so even a link whose target is gone counts as
        // an existing file. As scritto is still false here, the cleanup below leaves that file
        // alone.
        if (fs::exists(fs::symlink_status(path, ec)))
            throw EWarning("Il file \"" + path + "\" esiste già.");
        // Set before SaveAs and not after it, so that a save that fails half way still has its
        // partial file removed.
        scritto = true;
        doc.SaveAs(path);
        return path;
    } catch (const std::exception &e) {
        errore_ = e.what();
    } catch (...) {
        errore_ = "Errore sconosciuto";
    }
    // Only the regular file this import wrote goes.
    std::error_code ec;
    // The document was local to the try block, so it has already been destroyed when its file is
    // removed. The remove takes the error code form: a failure to delete raises nothing and
    // errore_ keeps the first cause.
    if (scritto && fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
    return std::string();
}

void TImportRilievo::ImportaInDocumento(document::TDocument &doc, TJSONValue &survey)
{
    // One transaction for the whole survey: each row its own synced commit
    // made a survey of a thousand walls take minutes. A failure leaves the
    // document as it was.
    TNodiNuovi nodi(doc);
    // nodi_ points at a local object and is valid only during this call. The import steps use it
    // without a check, so they must run from here.
    nodi_ = &nodi;
    // Clears the pointer when the function ends, by an exception as well, so that it never
    // outlives the local object. The transaction is declared later and is therefore closed before
    // this runs.
    struct TFine {
        TImportRilievo &i;
        ~TFine() { i.nodi_ = nullptr; }
    } fine{*this};
    document::TTransazioneDocumento transazione(doc, {});
    const std::string key = ChiaveLocale(survey);
    // Comes first because it stores the number of floors in CT_Piani, which ImportZonaRiscaldata
    // reads back for the cooling distribution.
    ImportDatiGenerali(doc, survey);
    // Both kinds of plant precede the units, since each heated zone looks up the IDs of its plants
    // while it is being created. With the order reversed the zones would be imported without their
    // plants and without any error.
    ImportCentraliElettriche(doc, key);
    ImportCentraliTermiche(doc, key);
    ImportSubalterni(doc, survey, key);
    ImportZoneNonRiscaldate(doc, key);
    ImportStrutture(doc, key, tree::kPareti, "pareteCad");
    ImportStrutture(doc, key, tree::kSolai, "solaioCad");
    ImportStrutture(doc, key, tree::kVetrate, "vetrataCad");
    ImportStrutture(doc, key, tree::kPorte, "portaCad");
    // Windows follow walls and glazings because they refer to both by ID and check the Tipologia
    // already stored for them.
    ImportFinestre(doc, key);
    ImportLayout(doc, key);
    transazione.Commit();
}

// Fills the one row of general data. Fields of the municipality found in the climate archives are
// copied in the middle of the edit, so what is set after the copy has the last word. Without a
// TDocsManager as owner the archive lookups are left out and the survey's own data is still
// written.
void TImportRilievo::ImportDatiGenerali(document::TDocument &doc, TJSONValue &survey)
{
    livelloTerreno_ = Numero(survey, "livelloTerreno");
    auto *manager = dynamic_cast<framework::TDocsManager *>(doc.Owner());
    int piani = 0;
    const std::string key = ChiaveLocale(survey);
    // Counts only the floors of this survey, since the tree may hold several surveys. The count
    // ends up in CT_Piani.
    for (TJSONValue *p : RecordRilievo(root_, "piano"))
        if (Appartiene(*p, "sopralluogo", key)) ++piani;

    const Variant comune = Testo(survey, "comune");
    Variant provincia = std::string();
    if (framework::TArchiveBase *dati = manager ? manager->GetArchiveData() : nullptr) {
        const Variant nome = Testo(survey, "provincia");
        if (!nome.IsNull()) {
            // The survey names the province, while the document stores its ID. An unknown name
            // leaves provincia empty, and the search by municipality further down is then skipped.
            const Variant id =
                db::LookupValue(dati->Connection, "SELECT TOP 1 ID FROM Province WHERE Provincia = ?", nome);
            if (!id.IsNull() && !id.IsEmpty()) provincia = id.AsString();
        }
    }
    db::TDataSet &dg = doc.DatiGenerali;
    dg.Edit();
    try {
        auto set = [&](const char *field, const Variant &v) { dg.FieldByName(field).SetValue(v); };
        // Not every version of the general data keeps the survey's notes.
        if (db::TField *note = dg.FindField("Note")) note->SetValue(Testo(survey, "note"));
        set("Comune", comune);
        set("Provincia", provincia);
        set("Indirizzo", Testo(survey, "indirizzo"));
        if (manager && !comune.IsNull() && !provincia.AsString().empty()) {
            // The base archive is asked first and the user archive only when the base one has no
            // match; the break keeps a user entry from overwriting a base one.
            for (framework::TArchiveBase *archivio :
                 {static_cast<framework::TArchiveBase *>(manager->GetBaseArchiveDatiClimatici()),
                  static_cast<framework::TArchiveBase *>(manager->GetUserArchiveDatiClimatici())}) {
                if (!archivio) continue;
                auto q = db::NewSQLQuery(archivio->Connection,
                                         "SELECT * FROM Comuni WHERE (Nome = ?) AND (Provincia = ?)",
                                         Variant::Array({comune, provincia}));
                q->Open();
                if (!q->IsEmpty()) {
                    // ID is left out of the copy, so the general data row keeps its own key
                    // instead of taking the municipality's.
                    db::CopyRecordFields(*q, dg, {"ID"});
                    break;
                }
            }
        }
        set("Progettista", Testo(survey, "nomeProgImp"));
        set("ProgettistaIsolamento", Testo(survey, "nomeProgArc"));
        set("CAD", true);
        set("UsaLivelloTerreno", Flag(survey, "livelloTerrenoPresente"));
        set("TipoIntervento", 0);
        set("TipoInterventoImpianto", 0);
        set("CognomeSoggettoCertificatore", Testo(survey, "nomeTecnico"));
        set("IndirizzoSoggettoCertificatore", Testo(survey, "indirizzoTecnico"));
        set("TelefonoSoggettoCertificatore", Testo(survey, "telefonoTecnico"));
        set("EmailSoggettoCertificatore", Testo(survey, "emailTecnico"));
        set("TitoloSoggettoCertificatore", Testo(survey, "titoloTecnico"));
        set("OrdineSoggettoCertificatore", Testo(survey, "ordineTecnico"));
        set("RuoloSoggettoCertificatore", Testo(survey, "ruoloTecnico"));
        set("CT_Piani", piani);
        dg.Post();
    } catch (...) {
        if (dg.State() == db::dsEdit || dg.State() == db::dsInsert) dg.Cancel();
        throw;
    }
}

// Nothing is imported unless the tree has both plants and generators, so plants alone leave no
// trace in the document. Generators hang from the plant's node and are matched through its
// localKey.
void TImportRilievo::ImportCentraliElettriche(document::TDocument &doc, const std::string &key)
{
    if (!HaRecord(root_, "centraleElettrica") || !HaRecord(root_, "generatoreElettrico")) return;
    const Variant cartella = PrimoNodo(doc, tree::kCentraliElettriche);
    if (cartella.IsNull()) return;
    for (TJSONValue *c : RecordRilievo(root_, "centraleElettrica")) {
        if (!Appartiene(*c, "sopralluogo", key)) continue;
        const int centrale = NuovoOggetto(*nodi_, doc.CentraliElettriche, cartella.AsInteger(), Nome(*c, "descrizione"),
                                          kNodoCentraleElettrica, nullptr);
        const std::string chiave = ChiaveLocale(*c);
        // The zones imported later find the plant through this entry and store its ID in ID_FV.
        Mappa("centraleElettrica", chiave, centrale);
        for (TJSONValue *g : RecordRilievo(root_, "generatoreElettrico")) {
            if (!Appartiene(*g, "centraleElettrica", chiave)) continue;
            NuovoOggetto(*nodi_, doc.GeneratoriElettrici, centrale, Nome(*g, "descrizione"), kNodoGeneratoreElettrico,
                         [&](db::TQXDataSet &d) {
                             Imposta(d, "Tipologia", Intero(*g, "tipo"));
                             Imposta(d, "Note", Testo(*g, "caratteristiche"));
                             Imposta(d, "MetodoCalcolo", Intero(*g, "metodoCalcolo"));
                             Imposta(d, "TipoCalcoloPotenza", 2);
                             Imposta(d, "Potenza", Numero(*g, "potenzaPicco"));
                             Imposta(d, "solInclinazione", Numero(*g, "inclinazione"));
                             Imposta(d, "solOrientamento", Numero(*g, "orientamento"));
                             Imposta(d, "AreaCaptante", Testo(*g, "superficie"));
                             const int integrazione = Intero(*g, "integrazioneModuli");
                             // The survey counts from 1 and uses 0 for no choice, the document
                             // counts from 0 and uses Null: 0 becomes Null, 1 becomes 0, 2 becomes
                             // 1.
                             Imposta(d, "Integrazione", integrazione == 0 ? Variant::Null() : Variant(integrazione - 1));
                             engine::TUNIMonthValues epv{}, albedo{};
                             const double a = Numero(*g, "albedo");
                             // Each month has its own Epv member, while the survey gives a single
                             // albedo that is repeated for all twelve. Both series are then stored
                             // as one text each.
                             for (int m = 1; m <= 12; ++m) {
                                 epv[m] = Numero(*g, kMesi[m - 1]);
                                 albedo[m] = a;
                             }
                             Imposta(d, "Epv", engine::MonthlyW5D0ToStr(epv));
                             Imposta(d, "Albedo", engine::MonthlyW4D2ToStr(albedo));
                         });
        }
    }
}

// The first plant of the survey takes over the plant the new document already contains, and the
// others are added beside it. Without the takeover the document would keep an extra plant that the
// survey does not have.
void TImportRilievo::ImportCentraliTermiche(document::TDocument &doc, const std::string &key)
{
    if (!HaRecord(root_, "centraleTermica")) return;
    const Variant cartella = PrimoNodo(doc, tree::kCentraliTermiche);
    if (cartella.IsNull()) return;
    Variant modello = PrimoNodo(doc, tree::kCentraleTermica);
    // A plant node without its row in CentraliTermiche cannot be edited, so it is not taken over
    // and the first plant is created like the others.
    if (!modello.IsNull() &&
        !db::SQLHasRecords("SELECT ID FROM CentraliTermiche WHERE ID = ?", doc.Connection, modello))
        modello = Variant::Null();
    bool primo = true;
    for (TJSONValue *c : RecordRilievo(root_, "centraleTermica")) {
        if (!Appartiene(*c, "sopralluogo", key)) continue;
        auto riempi = [&](db::TQXDataSet &d) {
            Imposta(d, "TipoImpianto", Intero(*c, "tipoImpianto"));
            Imposta(d, "EsisteContabilizzazione", Flag(*c, "contCalore"));
        };
        int centrale;
        if (primo && !modello.IsNull()) {
            centrale = modello.AsInteger();
            db::ExecSQLParams(doc.Connection, "UPDATE Tree SET Nome = ? WHERE ID = ?",
                              Variant::Array({Nome(*c, "descrizione"), centrale}));
            // The name was changed by SQL behind the open dataset, which would otherwise go on
            // showing the old one.
            if (doc.Tree.Active()) db::RefreshDataSet(doc.Tree, "ID");
            if (!doc.CentraliTermiche.Active()) doc.CentraliTermiche.Open();
            // ModificaRiga edits the current row, so a failed Locate has to stop the survey here;
            // going on would write the plant's data over another row.
            if (!doc.CentraliTermiche.Locate("ID", centrale))
                throw EDatabaseError("Centrale termica " + std::to_string(centrale) + " non trovata.");
            ModificaRiga(doc.CentraliTermiche, riempi);
        } else {
            centrale = NuovoOggetto(*nodi_, doc.CentraliTermiche, cartella.AsInteger(), Nome(*c, "descrizione"),
                                    tree::kCentraleTermica, riempi);
        }
        // Cleared only after a record of this survey has been handled. Records of other surveys
        // that come earlier in the list do not use up the existing plant.
        primo = false;
        const std::string chiave = ChiaveLocale(*c);
        Mappa("centraleTermica", chiave, centrale);
        for (TJSONValue *g : RecordRilievo(root_, "generatoreTermico")) {
            if (!Appartiene(*g, "centraleTermica", chiave)) continue;
            NuovoOggetto(*nodi_, doc.GeneratoriTermici, centrale, Nome(*g, "descrizione"), tree::kGeneratoreTermico,
                         [&](db::TQXDataSet &d) {
                             Imposta(d, "Tipologia", Intero(*g, "tipo"));
                             Imposta(d, "Note", Testo(*g, "note"));
                             Imposta(d, "PompaVariabile", Flag(*g, "velocitaVariabile"));
                             Imposta(d, "PotenzaCircolatore", Numero(*g, "potenzaCircolare"));
                             Imposta(d, "TipoSistema", Intero(*g, "servizi"));
                         });
        }
        // The tanks go under a child node of the plant that is looked up and not created here. A
        // plant without that node keeps its generators and is imported without tanks.
        const Variant accumuli = FiglioDiTipo(doc, centrale, tree::kAccumuli);
        if (accumuli.IsNull()) continue;
        for (TJSONValue *a : RecordRilievo(root_, "accumuloTermico")) {
            if (!Appartiene(*a, "centraleTermica", chiave)) continue;
            NuovoOggetto(*nodi_, doc.Accumuli, accumuli.AsInteger(), Nome(*a, "descrizione"), kNodoAccumulo,
                         [&](db::TQXDataSet &d) {
                             Imposta(d, "Ts", Numero(*a, "temperatura"));
                             Imposta(d, "TipoSistema", Intero(*a, "servizio"));
                             if (Intero(*a, "zona1") == 0) Imposta(d, "IDZona", 0);
                         });
        }
    }
}

// As with the thermal plants, the first unit takes over the one already in the document. Each unit
// then gets its certification, when the document has a place for it, and finally its heated zones,
// which need the unit's ID as parent.
void TImportRilievo::ImportSubalterni(document::TDocument &doc, TJSONValue &survey, const std::string &key)
{
    if (!HaRecord(root_, "unitaImmobiliare")) return;
    const Variant edificio = PrimoNodo(doc, tree::kEdificio);
    if (edificio.IsNull()) return;
    Variant modello = PrimoNodo(doc, tree::kSubalterno);
    if (!modello.IsNull() && !db::SQLHasRecords("SELECT ID FROM Subalterni WHERE ID = ?", doc.Connection, modello))
        modello = Variant::Null();
    bool primo = true;
    for (TJSONValue *u : RecordRilievo(root_, "unitaImmobiliare")) {
        if (!Appartiene(*u, "sopralluogo", key)) continue;
        int subalterno;
        if (primo && !modello.IsNull()) {
            subalterno = modello.AsInteger();
            // The template's unit is emptied: its whole subtree goes, rows of
            // every kind below it with it (deepest first).
            std::vector<int> sottoalbero, livello{subalterno};
            // Collects the descendants level by level, starting from the unit but not adding the
            // unit itself. If unit 10 has children 11 and 12, and 11 has child 13, the list
            // becomes 11, 12, 13.
            while (!livello.empty()) {
                std::vector<int> prossimo;
                for (const int p : livello)
                    for (auto &row : doc.Connection.Database().Query("SELECT ID FROM Tree WHERE ParentID = ?", std::vector<Variant>{Variant(p)}).rows)
                        prossimo.push_back(int(row[0].AsInteger()));
                sottoalbero.insert(sottoalbero.end(), prossimo.begin(), prossimo.end());
                livello = std::move(prossimo);
            }
            // Walks the list backwards, giving 13, 12, 11 in that example, so no node is deleted
            // while it still has children.
            for (auto i = sottoalbero.rbegin(); i != sottoalbero.rend(); ++i)
                db::ExecSQLParams(doc.Connection, "DELETE FROM Tree WHERE ID = ?", *i);
            // The deletions went through SQL, so open datasets could still hold rows that no
            // longer exist. They must be refreshed before new zones are appended to them.
            if (!sottoalbero.empty())
                for (db::TQXDataSet *d : {&doc.Tree, &doc.Zone, &doc.Zone_Sistemi, &doc.DistribuzioneZona, &doc.Stanze,
                                          &doc.Stanze_Strutture, &doc.Stanze_Strutture_Ponti,
                                          &doc.Stanze_Strutture_Serramenti})
                    if (d->Active()) db::RefreshDataSet(*d, "ID");
            db::ExecSQLParams(doc.Connection, "UPDATE Tree SET Nome = ? WHERE ID = ?",
                              Variant::Array({Nome(*u, "descrizione"), subalterno}));
            if (doc.Tree.Active()) db::RefreshDataSet(doc.Tree, "ID");
        } else {
            subalterno = NuovoOggetto(*nodi_, doc.Subalterni, edificio.AsInteger(), Nome(*u, "descrizione"),
                                      tree::kSubalterno, nullptr);
        }
        primo = false;
        const std::string chiave = ChiaveLocale(*u);
        Mappa("unitaImmobiliare", chiave, subalterno);

        // The unit's certification takes the place of the reference node.
        const Variant cartella = PrimoNodo(doc, kNodoCartellaCertificazioni);
        const Variant riferimento = PrimoNodo(doc, kNodoRiferimentoCertificazioni);
        const Variant p = riferimento.IsNull()
                              ? Variant::Null()
                              : db::LookupValue(doc.Connection, "SELECT Posizione FROM Tree WHERE ID = ?", riferimento);
        // With the reference node at position 3, everything from 3 on moves down by one, the
        // certification gets 3 and the reference ends at 4. The next unit then finds it at 4, so
        // the certifications stay in survey order ahead of it. Without a folder, a reference node
        // or a positive position, the unit is imported with no certification.
        if (!cartella.IsNull() && !p.IsNull() && p.AsInteger() > 0) {
            const int posizione = int(p.AsInteger());
            db::ExecSQLParams(doc.Connection,
                              "UPDATE Tree SET Posizione = Posizione+1 WHERE (ParentID = ?) AND (Posizione >= ?)",
                              Variant::Array({cartella, posizione}));
            if (doc.Tree.Active()) db::RefreshDataSet(doc.Tree, "ID");
            const std::string nome =
                db::UniqueName(doc.Connection, cartella, Nome(*u, "descrizione"), "", 50, "ParentID", -1, "Nome", "Tree");
            // Calls AddTreeNode directly because TNodiNuovi::Aggiungi can only append after the
            // last sibling, while this node needs the position just freed.
            const int cert = doc.AddTreeNode(nome, cartella, kNodoCertificazione, posizione);
            db::TQXDataSet &c = doc.Certificazioni;
            if (!c.Active()) c.Open();
            c.Append();
            try {
                Imposta(c, "ID", cert);
                Imposta(c, "Piano", Intero(*u, "piano"));
                Imposta(c, "Interno", Testo(*u, "interno"));
                const std::pair<const char *, const char *> persone[] = {
                    {"ProgettistaArchitettonico", "nomeProgArc"},
                    {"IndirizzoProgettistaArchitettonico", "indirizzoProgArc"},
                    {"TelefonoProgettistaArchitettonico", "telefonoProgArc"},
                    {"EmailProgettistaArchitettonico", "emailProgArc"},
                    {"ProgettistaImpianti", "nomeProgImp"},
                    {"IndirizzoProgettistaImpianti", "indirizzoProgImp"},
                    {"TelefonoProgettistaImpianti", "telefonoProgImp"},
                    {"EmailProgettistaImpianti", "emailProgImp"},
                    {"Costruttore", "nomeCostruttore"},
                    {"IndirizzoCostruttore", "indirizzoCostruttore"},
                    {"TelefonoCostruttore", "telefonoCostruttore"},
                    {"EmailCostruttore", "emailCostruttore"},
                    {"DirettoreLavori", "nomeDirettore"},
                    {"IndirizzoDirettoreLavori", "indirizzoDirettore"},
                    {"TelefonoDirettoreLavori", "telefonoDirettore"},
                    {"EmailDirettoreLavori", "emailDirettore"},
                };
                // The people come from the survey, not from the unit, so the certifications of all
                // its units carry the same names. Only the floor, the internal number and the
                // cadastral data differ.
                for (const auto &[campo, membro] : persone) Imposta(c, campo, Testo(survey, membro));
                c.Post();
            } catch (...) {
                if (c.State() == db::dsInsert || c.State() == db::dsEdit) c.Cancel();
                throw;
            }
            // Links the certification to its single unit, hence the fixed position 1. This and the
            // cadastral row follow the Post, so the certification they refer to already exists.
            db::ExecSQLParams(doc.Connection,
                              "INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) "
                              "VALUES (?, ?, ?)",
                              Variant::Array({cert, subalterno, 1}));
            db::ExecSQLParams(doc.Connection,
                              "INSERT INTO Certificazioni_DatiCatastali (ParentID, Foglio, Mappale, Subalterno, "
                              "Identificativo) VALUES (?, ?, ?, ?, ?)",
                              Variant::Array({cert, Testo(*u, "foglio"), Testo(*u, "particella"),
                                              Testo(*u, "subalterno"), Testo(*u, "identificativo")}));
        }

        for (TJSONValue *z : RecordRilievo(root_, "zona"))
            if (Appartiene(*z, "unitaImmobiliare", chiave)) ImportZonaRiscaldata(doc, *z, subalterno);
    }
}

// Creates the zone's row first and then completes the rows that hang from it: the links to the
// plants and, for heating, hot water and cooling, the system and its distribution. These system
// rows are looked up and updated, not inserted, so a service that has none is passed over.
void TImportRilievo::ImportZonaRiscaldata(document::TDocument &doc, TJSONValue &z, int subalterno)
{
    const std::string chiave = ChiaveLocale(z);
    std::optional<int> fv;
    // Stops at the first linked electric plant that was really imported, because the zone has room
    // for only one. Links to unknown plants are passed over, and fv stays empty when none is
    // found.
    for (TJSONValue *l : RecordRilievo(root_, "zonaCentraleElettrica")) {
        if (!Appartiene(*l, "zona", chiave)) continue;
        const std::optional<std::string> c = ChiaveDi(*l, "centraleElettrica");
        if (c && (fv = IDCreato("centraleElettrica", *c))) break;
    }
    const bool riscaldamentoAssente = !Flag(z, "riscaldamento");
    const bool produzioneACS = Flag(z, "prodAcquaCalda");
    // Hot water counts as present only when both flags are set: production without the hot water
    // flag still gives ACSAssente true.
    const bool acsAssente = !(produzioneACS && Flag(z, "acquaCalda"));
    const bool raffrescamentoAssente = !Flag(z, "raffrescamento");
    const int zona = NuovoOggetto(*nodi_, doc.Zone, subalterno, Nome(z, "descrizione"), tree::kZonaTermica,
                                  [&](db::TQXDataSet &d) {
                                      Imposta(d, "ParentID", subalterno);
                                      Imposta(d, "Riscaldata", true);
                                      Imposta(d, "Classificazione", Testo(z, "classificazione"));
                                      Imposta(d, "ProduzioneACS", produzioneACS);
                                      Imposta(d, "Millesimi", Numero(z, "millRisc"));
                                      Imposta(d, "VolumeAcqua", Numero(z, "volumeAcquaCalda"));
                                      Imposta(d, "RiscaldamentoAssente", riscaldamentoAssente);
                                      Imposta(d, "ACSAssente", acsAssente);
                                      Imposta(d, "RaffrescamentoAssente", raffrescamentoAssente);
                                      Imposta(d, "TipoVentilazione", Intero(z, "tipoVent"));
                                      Imposta(d, "ServiziVentilazione", Intero(z, "servizioVent"));
                                      Imposta(d, "PortataMinVentNaturale", Numero(z, "portataAriaRiscVent"));
                                      Imposta(d, "AltezzaLocali", Intero(z, "altezzaLocaliRisc"));
                                      if (fv) Imposta(d, "ID_FV", *fv);
                                  });
    Mappa("zona", chiave, zona);

    // The zone's plants, with the services the zone takes from each.
    for (TJSONValue *l : RecordRilievo(root_, "zonaCentraleTermica")) {
        if (!Appartiene(*l, "zona", chiave)) continue;
        const std::optional<std::string> c = ChiaveDi(*l, "centraleTermica");
        const std::optional<int> centrale = c ? IDCreato("centraleTermica", *c) : std::nullopt;
        if (!centrale) continue;
        const Variant tipo =
            db::LookupValue(doc.Connection, "SELECT TipoSistema FROM CentraliTermiche WHERE ID = ?", *centrale);
        // TipoSistema is read as bits: 1 heating, 2 hot water, 4 cooling; the mask drops anything
        // above them and a Null counts as no service. The lines below remove what the zone does
        // not have, so a plant with 7 serving a zone without cooling is linked with 3.
        int servizi = tipo.IsNull() || tipo.IsEmpty() ? 0 : int(tipo.AsInteger()) & 7;
        if (riscaldamentoAssente) servizi &= ~1;
        if (acsAssente || !produzioneACS) servizi &= ~2;
        if (raffrescamentoAssente) servizi &= ~4;
        // Max gives Null when the zone has no plants yet, so the first one gets position 0 and the
        // following ones the highest plus 1.
        const int posizione = [&] {
            const Variant m = db::LookupValue(doc.Connection, "SELECT Max(Posizione) FROM Zone_Centrali WHERE IDZona = ?", zona);
            return m.IsNull() ? 0 : int(m.AsInteger()) + 1;
        }();
        db::ExecSQLParams(doc.Connection,
                          "INSERT INTO Zone_Centrali (IDZona, IDCentrale, Posizione, Servizi) VALUES (?, ?, ?, ?)",
                          Variant::Array({zona, *centrale, posizione, servizi}));
    }

    // Servizio is 0 for heating, 1 for hot water and 2 for cooling. These are plain numbers,
    // unlike the bits used for the services of a plant.
    auto sistema = [&](int servizio) {
        return db::LookupValue(doc.Connection, "SELECT TOP 1 ID FROM Zone_Sistemi WHERE (ParentID = ?) AND (Servizio = ?)",
                               Variant::Array({zona, servizio}));
    };
    auto distribuzione = [&](const Variant &idSistema, int servizio) {
        return db::LookupValue(doc.Connection,
                               "SELECT TOP 1 ID FROM Distribuzione WHERE (IDSistema = ?) AND (Servizio = ?)",
                               Variant::Array({idSistema, servizio}));
    };

    const Variant risc = sistema(0);
    if (!risc.IsNull()) {
        const int terminali = Intero(z, "tipoTerminaliRisc");
        db::ExecSQLParams(doc.Connection,
                          "UPDATE Zone_Sistemi SET TerminaliIndex = ?, Pe = ?, NumTerm = ?, P = ?, PCalcolata = ?, "
                          "Regolazione = ?, RegolazioneCaratteristiche = ?, RegolazioneImpianto = ? WHERE ID = ?",
                          Variant::Array({terminali, Intero(z, "potenzaAusRisc"), Intero(z, "numUnitaRisc"),
                                          Numero(z, "potenzaTermicaRisc"), false, Intero(z, "tipoRegRisc"),
                                          Intero(z, "caratteristicheRisc"), RegolazioneDaTerminali(terminali), risc}));
        // The distribution is reached through the system's ID, not the zone's, so it can be looked
        // up only after the system has been found.
        const Variant d = distribuzione(risc, 0);
        if (!d.IsNull())
            db::ExecSQLParams(doc.Connection,
                              "UPDATE Distribuzione SET MetodoCalcoloTemperatura = ?, Tf = ?, Tr = ?, PompaVariabile = ? "
                              "WHERE ID = ?",
                              Variant::Array({Intero(z, "tipoTempRisc"), Numero(z, "tempMandataRisc"),
                                              Numero(z, "tempRitornoRisc"), Flag(z, "pompaVarRisc"), d}));
    }
    const Variant acs = sistema(1);
    if (!acs.IsNull()) {
        const Variant d = distribuzione(acs, 1);
        // 100 / 1.12 is about 89.29 and applies when the zone has the legge_376_76 flag; otherwise
        // the value is 100 / 1.08, about 92.59.
        if (!d.IsNull())
            db::ExecSQLParams(doc.Connection, "UPDATE Distribuzione SET RDis = ? WHERE ID = ?",
                              Variant::Array({Flag(z, "legge_376_76") ? engine::RoundToDigits(2, 100 / 1.12)
                                                                      : engine::RoundToDigits(2, 100 / 1.08),
                                              d}));
    }
    const Variant raffr = sistema(2);
    if (!raffr.IsNull()) {
        const int terminali = Intero(z, "tipoTerminaliRaffr");
        // Here terminal type 0 is stored as Null, while the heating update above writes the number
        // as it is. The columns also come in a different order, so the parameters of one statement
        // cannot be reused for the other.
        db::ExecSQLParams(doc.Connection,
                          "UPDATE Zone_Sistemi SET TerminaliIndex = ?, P = ?, NumTerm = ?, Pe = ?, Regolazione = ?, "
                          "RegolazioneCaratteristiche = ? WHERE ID = ?",
                          Variant::Array({terminali == 0 ? Variant::Null() : Variant(terminali),
                                          Numero(z, "potenzaTermicaRaffr"), Intero(z, "numUnitaRaffr"),
                                          Intero(z, "potenzaAusRaffr"), Intero(z, "tipoRegRaffr"),
                                          Intero(z, "caratteristicheRaffr"), raffr}));
        const Variant d = distribuzione(raffr, 2);
        if (!d.IsNull()) {
            // Reads back the number of floors that ImportDatiGenerali stored. A Null counts as 0
            // floors in the lookup of the distribution efficiency.
            const Variant piani = doc.DatiGenerali.FieldByName("CT_Piani").Value();
            // Combines the two flags as bits: 1 for water only, 2 for air only, 3 for both and 0
            // for neither.
            const int fluido = (Flag(z, "distrAcquaRaffr") ? 1 : 0) | (Flag(z, "distrAriaRaffr") ? 2 : 0);
            db::ExecSQLParams(doc.Connection,
                              "UPDATE Distribuzione SET Fluido = ?, MetodoCalcoloDistribuzione = ?, RDis = ?, "
                              "PdAcqua = ?, PompaVariabile = ? WHERE ID = ?",
                              Variant::Array({fluido, 0,
                                              engine::LookupRendDisRaff(Intero(z, "tipoDistrAcquaRaffr"),
                                                                        piani.IsNull() ? 0 : int(piani.AsInteger())),
                                              Numero(z, "potenzaAusAcquaRaffr"), Flag(z, "pompaVarAcquaRaffr"), d}));
        }
    }
    for (db::TQXDataSet *d : {&doc.Zone_Sistemi, &doc.DistribuzioneZona, &doc.Zone_Centrali})
        if (d->Active()) db::RefreshDataSet(*d, "ID");
}

// Unheated zones share the Zone table with the heated ones and are told apart by Riscaldata and by
// their folder. They are mapped in a collection of their own, so a localKey that also occurs among
// the heated zones is not taken for a duplicate.
void TImportRilievo::ImportZoneNonRiscaldate(document::TDocument &doc, const std::string &key)
{
    if (!HaRecord(root_, "zonaNonRisc")) return;
    const Variant cartella = PrimoNodo(doc, tree::kZoneNonCalcolate);
    if (cartella.IsNull()) return;
    for (TJSONValue *z : RecordRilievo(root_, "zonaNonRisc")) {
        if (!Appartiene(*z, "sopralluogo", key)) continue;
        const int zona = NuovoOggetto(*nodi_, doc.Zone, cartella.AsInteger(), Nome(*z, "descrizione"),
                                      tree::kZonaNonCalcolata, [&](db::TQXDataSet &d) {
                                          Imposta(d, "Riscaldata", false);
                                          Imposta(d, "Tipo", 1);
                                          Imposta(d, "TipoLocale", Intero(*z, "tipo"));
                                      });
        Mappa("zonaNonRisc", ChiaveLocale(*z), zona);
    }
}

// One routine serves walls, floors, glazings and doors. The folder kind decides where the
// structures go and how their type is read, and the collection name is both the source of the
// records and the name under which their IDs are mapped. All but the glazings also get a
// fictitious material and one layer, so that their layers account for the given transmittance.
void TImportRilievo::ImportStrutture(document::TDocument &doc, const std::string &key, int folderKind,
                                     const std::string &collection)
{
    if (!HaRecord(root_, collection.c_str())) return;
    const Variant cartella = PrimoNodo(doc, folderKind);
    if (cartella.IsNull()) return;
    const bool vetrata = folderKind == tree::kVetrate;
    // Walls and floors use the same node kind, so only the folder they are in tells them apart.
    const int tipoNodo = vetrata ? kNodoVetrata : folderKind == tree::kPorte ? kNodoPorta : kNodoStrutturaOpaca;
    // Its detail rows are read once at the end, not again for every appended wall.
    ControlliSospesi(doc.Strutture, [&] {
        for (TJSONValue *s : RecordRilievo(root_, collection)) {
            if (!Appartiene(*s, "sopralluogo", key)) continue;
            const int tipologia = TipologiaStruttura(folderKind, Intero(*s, "tipo"));
            const double u = Numero(*s, "trasmittanza");
            const double spessore = Numero(*s, "spessore");
            // The surface resistances depend on the document's Tipologia, so the survey's number
            // has to be converted before this.
            const engine::TDatiStruttura dati(tipologia);
            const double rsi = dati.GetRsi(), rse = dati.GetRse();
            const std::string nomeRecord = Nome(*s, "descrizione");
            // The fictitious layer carries what the surfaces do not: a
            // transmittance it cannot reach has no layer and fails the survey.
            const double resistenza = u > 0 ? 1 / u - rsi - rse : 0;
            // With surface resistances of, say, 0.13 and 0.04, a U of 0.5 leaves 2 - 0.17 = 1.83
            // for the layer, whereas a U of 6 would need a negative one and is refused, the limit
            // being about 5.88. The check stands before the node is created. Glazings get no layer
            // and pass with any value.
            if (!vetrata && !(u > 0 && std::isfinite(resistenza) && resistenza > 0))
                throw EWarning("La trasmittanza della struttura \"" + nomeRecord + "\" (" + JSONFloatToStr(u) +
                               " W/m²K) non è compatibile con le resistenze superficiali: deve essere maggiore di 0 e "
                               "minore di " + JSONFloatToStr(1 / (rsi + rse)) + " W/m²K.");
            const int id = NuovoOggetto(*nodi_, doc.Strutture, cartella.AsInteger(), nomeRecord, tipoNodo,
                                        [&](db::TQXDataSet &d) {
                                            Imposta(d, "Tipologia", tipologia);
                                            Imposta(d, "U", u);
                                            if (!vetrata) {
                                                Imposta(d, "Rsi", rsi);
                                                Imposta(d, "Rse", rse);
                                                Imposta(d, "Spessore", spessore);
                                            }
                                            Imposta(d, "Dati_Produttore", true);
                                        });
            if (!vetrata) {
                // The name is read back from the tree because NuovoOggetto may have added a number
                // to it. The material thus carries the name the user sees on the structure.
                const std::string nomeNodo = doc.GetTreeNodeName(id);
                const std::string materiale = nodi_->NomeMateriale("Strato fittizio " + nomeNodo);
                db::ExecSQLParams(doc.Connection,
                                  "INSERT INTO Materiali (Nome, Tipo, Conduttanza, Spessore) VALUES (?, ?, ?, ?)",
                                  Variant::Array({materiale, kMaterialeFittizio, 1 / resistenza, spessore}));
                // Returns the key generated by the last insert on this connection, so no other
                // insert may come between the material and this line.
                const Variant idMateriale = db::LookupValue(doc.Connection, "SELECT @@IDENTITY");
                // The layer repeats the thickness of the structure and is its only one, hence
                // position 1.
                db::ExecSQLParams(doc.Connection,
                                  "INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) "
                                  "VALUES (?, ?, ?, ?)",
                                  Variant::Array({id, 1, idMateriale, spessore}));
            }
            Mappa(collection, ChiaveLocale(*s), id);
        }
    });
    // Materials and layers were inserted by SQL, so open datasets learn of them only here, once
    // for the whole collection.
    for (db::TQXDataSet *d : {&doc.Materiali, &doc.Strati})
        if (d->Active()) db::RefreshDataSet(*d, "ID");
}

// Links each window to its glazing and to the wall below it, both already imported, then writes
// the row and has its transmittance recalculated. A link that cannot be used is dropped without an
// error and stored as Null.
void TImportRilievo::ImportFinestre(document::TDocument &doc, const std::string &key)
{
    if (!HaRecord(root_, "finestraCad")) return;
    const Variant cartella = PrimoNodo(doc, tree::kFinestre);
    if (cartella.IsNull()) return;
    for (TJSONValue *f : RecordRilievo(root_, "finestraCad")) {
        if (!Appartiene(*f, "sopralluogo", key)) continue;
        const int tipologia = TipologiaFinestra(Intero(*f, "tipo"));
        std::optional<int> vetrata, sottofinestra;
        if (const std::optional<std::string> k = ChiaveDi(*f, "idVetrata")) vetrata = IDCreato("vetrataCad", *k);
        // The glazing is kept only if its type equals the window's: a survey type 6 becomes 1 on
        // both sides and matches, while a glazing of type 0 under that window is dropped. An ID
        // that was never found compares as different too.
        if (TipologiaDi(doc, "Strutture", vetrata) != std::optional<int>(tipologia)) vetrata.reset();
        // Only windows of type 0 can have a wall below, and that wall must itself be of type 0. A
        // wall with survey type 0 is stored with Tipologia 1 by ImportStrutture, so it is not
        // accepted.
        if (tipologia == 0) {
            if (const std::optional<std::string> k = ChiaveDi(*f, "idStrutturaSottofinestra"))
                sottofinestra = IDCreato("pareteCad", *k);
            if (TipologiaDi(doc, "Strutture", sottofinestra) != std::optional<int>(0)) sottofinestra.reset();
        }
        const int id = NuovoOggetto(*nodi_, doc.Finestre, cartella.AsInteger(), Nome(*f, "descrizione"), kNodoFinestra,
                                    [&](db::TQXDataSet &d) {
            auto numeri = [&](std::initializer_list<std::pair<const char *, const char *>> campi) {
                for (const auto &[campo, membro] : campi) ImpostaSeEsiste(d, campo, Numero(*f, membro));
            };
            ImpostaSeEsiste(d, "Tipologia", tipologia);
            ImpostaSeEsiste(d, "Forma", Intero(*f, "forma"));
            numeri({{"AltezzaST", "altezzaST"}, {"SpessoreHor", "spessoreHor"}, {"SpessoreLat", "spessoreLat"},
                    {"SpessoreCen", "spessoreCen"}, {"SpessoreSup", "spessoreSup"}, {"SpessoreInf", "spessoreInf"},
                    {"SpessoreLatSf", "spessoreLatSf"}, {"SpessoreSupSf", "spessoreSupSf"},
                    {"SpessoreInfSf", "spessoreInfSf"}});
            ImpostaSeEsiste(d, "InserisciTrasmittanze", Flag(*f, "inserisciTrasmittanze"));
            numeri({{"UHor", "uHor"}, {"ULat", "uLat"}, {"UCen", "uCen"}, {"USup", "uSup"}, {"UInf", "uInf"},
                    {"ULatSf", "uLatSf"}, {"USupSf", "uSupSf"}, {"UInfSf", "uInfSf"}});
            ImpostaSeEsiste(d, "Numero_Ante", Intero(*f, "numeroAnte"));
            ImpostaSeEsiste(d, "Numero_Suddivisioni", Intero(*f, "numeroSuddivisioni"));
            numeri({{"Larghezza", "larghezza"}, {"Altezza", "altezza"}, {"AreaTotale", "areaTotale"}});
            ImpostaSeEsiste(d, "ID_Vetrata", IDOppureNull(vetrata));
            ImpostaSeEsiste(d, "ID_StrutturaSottofinestra", IDOppureNull(sottofinestra));
            for (const auto &[campo, membro] : std::initializer_list<std::pair<const char *, const char *>>{
                     {"AreaFinestraFormula", "areaFinestraFormula"},
                     {"AreaVetrataFormula", "areaVetrataFormula"},
                     {"PerimetroVetrataFormula", "perimetroVetrataFormula"},
                     {"AreaPannelloOpacoFormula", "areaPannelloOpacoFormula"},
                     {"PerimetroPannelloOpacoFormula", "perimetroPannelloOpacoFormula"}})
                ImpostaSeEsiste(d, campo, Testo(*f, membro));
            numeri({{"Upo", "upo"}, {"Ulin_po", "ulinPo"}});
            ImpostaSeEsiste(d, "PannelloOpaco", Flag(*f, "pannelloOpaco"));
            numeri({{"Af", "af"}, {"Uf", "uf"}, {"Ag", "ag"}, {"Ug", "ug"}, {"lg", "lg"}, {"hpo", "hpo"},
                    {"Apo", "apo"}, {"lpo", "lpo"}, {"Psi", "psi"}, {"DR", "dr"}, {"U", "u"}, {"U0", "u0"},
                    {"Uws", "uws"}, {"g", "g"}});
            ImpostaSeEsiste(d, "Dati_Produttore", Flag(*f, "datiProduttore"));
            numeri({{"RS", "rs"}});
            // Taken from the wall's stored row, not from the window's record, so the two agree.
            // Without a wall the field is Null.
            ImpostaSeEsiste(d, "Usottofinestra",
                    sottofinestra ? db::LookupValue(doc.Connection, "SELECT U FROM Strutture WHERE ID = ?", *sottofinestra)
                                  : Variant::Null());
            numeri({{"Asottofinestra", "aSottofinestra"}, {"Ucassonetto", "uCassonetto"},
                    {"Acassonetto", "aCassonetto"}});
            const double larghezza = Numero(*f, "larghezza");
            // The survey gives areas and the document also wants heights: 1.2 square metres below
            // a window 1.5 wide make 0.8. With a width of 0 both heights are left unset, which
            // avoids the division by zero.
            if (larghezza > 0) {
                ImpostaSeEsiste(d, "Hsottofinestra", Numero(*f, "aSottofinestra") / larghezza);
                ImpostaSeEsiste(d, "Hcassonetto", Numero(*f, "aCassonetto") / larghezza);
            }
            ImpostaSeEsiste(d, "PerimetroFinestraFormula", Testo(*f, "perimetroFinestraFormula"));
            ImpostaSeEsiste(d, "Perimetro", Numero(*f, "perimetro"));
            ImpostaSeEsiste(d, "Riferimenti_Produttore", Testo(*f, "riferimentiProduttore"));
            ImpostaSeEsiste(d, "DoppioVetro", Flag(*f, "doppioVetro"));
            // Must stay the last step of the fill: it works on the row being edited, so the fields
            // have to be in place, and NuovoOggetto posts the row right afterwards.
            engine::RicalcolaTrasmittanzaFinestra(d);
        });
        Mappa("finestraCad", ChiaveLocale(*f), id);
    }
}

} // namespace kelvo::exchange
