/*
 * Replaces the generators, carriers, buildings, dwelling units, radiators and rooms of the
 * accounting with new ones built from the energy project in the same document.
 * VerificaPrecondizioni tests that an import makes sense, and Centrali, Subalterni and Locali
 * supply the choices that Importa then takes. Names and structure come from SQL over the project's
 * tree, heat quantities from the engine's results, and the two are matched by ID. Importa sets the
 * shared FSubalterni, FZone, FAlberoSubalterni and FMotore before it runs the three parts, which
 * rely on them and on its transaction.
 */
#include "accounting/ContabilizzazioneImportazione.h"

#include "accounting/ContabilizzazioneFinestra.h"
#include "accounting/ContabilizzazioneVettori.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace kelvo::accounting {

namespace importazione_pratica {


namespace albero = document::tree;

// Tells whether a record is pending, which decides between posting, cancelling and leaving a
// dataset alone.
bool InModifica(const db::TDataSet &ds)
{
    return ds.State() == db::dsEdit || ds.State() == db::dsInsert || ds.State() == db::dsSetKey;
}

void ApriSeChiuso(db::TDataSet &ds)
{
    if (!ds.Active()) ds.Open();
}

// Posts the record, or cancels it and lets the failure go on.
void Registra(db::TDataSet &ds)
{
    try {
        ds.Post();
    } catch (...) {
        // Cancelled only while still pending, since the failure may come after the dataset has
        // left the edit state.
        if (InModifica(ds)) ds.Cancel();
        throw;
    }
}

bool Flag(const Variant &v) { return !v.IsNullOrEmpty() && v.AsBoolean(); }

// The annual total of a monthly series, undefined months left out.
double Annuale(const engine::IUNIDoubleCollectionPtr &serie) { return serie ? serie->Sum() : 0.0; }

// Months run from 1 to 12. An undefined or infinite month counts as 0, otherwise one such value
// would spoil the whole sum built from it.
double Mese(const engine::IUNIDoubleCollectionPtr &serie, int mese)
{
    if (!serie) return 0.0;
    const double v = serie->GetValue(mese);
    return std::isfinite(v) ? v : 0.0;
}

// The index s runs from 0 to 2 in the order heating, hot water, other uses, the same order in
// which the callers fill their cli, acs and au fields.
engine::IUNIDoubleCollectionPtr Servizio(const engine::IUNIServiziDoubleCollectionPtr &serie, int s)
{
    return serie ? serie->GetServizio(static_cast<engine::TUNIServizio>(s)) : nullptr;
}

// The accounting datasets the import writes, directly or through their rules.
std::vector<db::TDataSet *> DataSetToccati(document::TDocument &d)
{
    // Importa walks this list to post pending edits before it starts, to cancel them on failure
    // and to requery at the end. A dataset the import writes but that is left out of the list
    // would get none of the three.
    return {&d.Contabilizzazione_Tree,
            &d.Contabilizzazione_GeneratoriTermici,
            &d.Contabilizzazione_Combustibili,
            &d.Contabilizzazione_Edifici,
            &d.Contabilizzazione_Subalterni,
            &d.Contabilizzazione_RadiatoriSubalterno,
            &d.Contabilizzazione_Locali,
            &d.Contabilizzazione_ContGenerale,
            &d.Contabilizzazione_ContStagioni_Generatori,
            &d.Contabilizzazione_ContStagioni_Vettori,
            &d.Contabilizzazione_ContStagioni_Subalterni,
            &d.Contabilizzazione_ContStagioni_Locali,
            &d.Contabilizzazione_ContStagioni_LocaliUsoCollettivo};
}

// The query must give the columns ID, ParentID, Posizione, Nome and Tipo. An empty parent becomes
// Null, which is how PrimaRadice recognises a root; a Null position or kind becomes 0.
std::vector<TNodoImportazione> LeggiNodi(db::TADOConnection &c, const std::string &sql, const Variant &parametri)
{
    std::vector<TNodoImportazione> r;
    auto q = db::NewSQLQuery(c, sql, parametri);
    q->Open();
    for (; !q->Eof(); q->Next()) {
        TNodoImportazione n;
        n.ID = q->FieldByName("ID").AsInteger();
        const Variant p = q->FieldByName("ParentID").Value();
        n.ParentID = p.IsNullOrEmpty() ? Variant::Null() : p;
        n.Posizione = db::VarToIntZero(q->FieldByName("Posizione").Value());
        n.Nome = q->FieldByName("Nome").AsString();
        n.Tipo = db::VarToIntZero(q->FieldByName("Tipo").Value());
        r.push_back(std::move(n));
    }
    return r;
}

// The first root of a tree and the children of a node, in their order.
const TNodoImportazione *PrimaRadice(const std::vector<TNodoImportazione> &nodi)
{
    // The first in query order wins; other roots, and whatever hangs below them, are left out by
    // callers that start from this one.
    for (const auto &n : nodi)
        if (n.ParentID.IsNullOrEmpty()) return &n;
    return nullptr;
}

// The result points into nodi, so it is valid only while that vector lives and is not changed.
// Callers keep the vector in a local variable or a member for the whole walk.
std::vector<const TNodoImportazione *> Figli(const std::vector<TNodoImportazione> &nodi, int padre)
{
    std::vector<const TNodoImportazione *> r;
    for (const auto &n : nodi)
        if (!n.ParentID.IsNullOrEmpty() && n.ParentID.AsInteger() == padre) r.push_back(&n);
    // Sorted here so that the order does not depend on the query. Equal positions fall back on the
    // ID: nodes 10, 12 and 11 at positions 2, 1 and 1 come out as 11, 12, 10.
    std::stable_sort(r.begin(), r.end(), [](const TNodoImportazione *a, const TNodoImportazione *b) {
        return a->Posizione != b->Posizione ? a->Posizione < b->Posizione : a->ID < b->ID;
    });
    return r;
}

// The folder of uncalculated zones is given a Null parent, wherever it hangs in the project's
// tree, so that it becomes the root of the result. The other rows are thermal zones whose Zone
// record has no parent, which sets them apart from the zones of a dwelling unit.
const char *const kSqlLocali =
    "SELECT Tree.ID, IIf(Tree.Tipo=?,NULL,Tree.ParentID) AS ParentID, Tree.Posizione, Tree.Nome, Tree.Tipo "
    "FROM Tree LEFT JOIN [Zone] ON Tree.ID = [Zone].ID "
    "WHERE (Tree.Tipo=?) OR ((Tree.Tipo=?) AND ([Zone].ParentID IS NULL)) ORDER BY Tree.ParentID, Tree.Posizione";

// The values are bound by position: the folder's kind for the IIf, the same kind for the first
// condition, then the zone's kind for the second.
std::vector<TNodoImportazione> NodiLocali(db::TADOConnection &c)
{
    return LeggiNodi(c, kSqlLocali,
                     Variant::Array({Variant(albero::kZoneNonCalcolate), Variant(albero::kZoneNonCalcolate),
                                     Variant(albero::kZonaTermica)}));
}

// The dwelling units with a zone the plant serves, their buildings, and the
// buildings' folder as the root.
const char *const kSqlSubalterni =
    "SELECT U.ID, U.ParentID, U.Posizione, U.Nome, U.Tipo FROM (Tree AS U INNER JOIN [Zone] AS Z1 ON "
    "Z1.ParentID = U.ID) INNER JOIN Zone_Centrali AS C1 ON C1.IdZona = Z1.ID WHERE C1.IdCentrale = ? "
    "UNION SELECT E.ID, E.ParentID, E.Posizione, E.Nome, E.Tipo FROM ((Tree AS E INNER JOIN Tree AS U2 ON "
    "U2.ParentID = E.ID) INNER JOIN [Zone] AS Z2 ON Z2.ParentID = U2.ID) INNER JOIN Zone_Centrali AS C2 ON "
    "C2.IdZona = Z2.ID WHERE C2.IdCentrale = ? "
    "UNION SELECT R.ID, NULL AS ParentID, R.Posizione, R.Nome, R.Tipo FROM (((Tree AS R INNER JOIN Tree AS E3 ON "
    "E3.ParentID = R.ID) INNER JOIN Tree AS U3 ON U3.ParentID = E3.ID) INNER JOIN [Zone] AS Z3 ON "
    "Z3.ParentID = U3.ID) INNER JOIN Zone_Centrali AS C3 ON C3.IdZona = Z3.ID WHERE C3.IdCentrale = ?";

// The plant is passed three times, once for each SELECT of the union: units, buildings, folder.
// UNION drops equal rows, so a unit with two zones on the plant appears once.
std::vector<TNodoImportazione> NodiSubalterni(db::TADOConnection &c, int centrale)
{
    const Variant p(centrale);
    return LeggiNodi(c, kSqlSubalterni, Variant::Array({p, p, p}));
}

// The zone's plant links (the envelope's zones hold them).
engine::IUNICentraliTermicheItemsPtr Collegamenti(const engine::IUNIZonaTermicaPtr &zona)
{
    auto *z = dynamic_cast<engine::TUNIZonaTermica *>(zona.get());
    return z ? z->GetCentraliTermiche() : nullptr;
}

// The engine's zones of a dwelling unit of the building tree.
std::vector<engine::IUNIZonaTermicaPtr> ZoneMotore(const engine::IUNIEnginePtr &motore, int edificio, int subalterno)
{
    std::vector<engine::IUNIZonaTermicaPtr> r;
    // A level not found on the way from building to zones gives an empty list, so the unit is
    // still imported but with no heat of its own.
    if (!motore || !motore->GetEdifici()) return r;
    const auto e = motore->GetEdifici()->FindByID(edificio);
    const auto subalterni = e ? e->GetSubalterni() : nullptr;
    const auto s = subalterni ? subalterni->FindByID(subalterno) : nullptr;
    const auto zone = s ? s->GetZoneTermiche() : nullptr;
    for (int i = 0; zone && i < zone->GetCount(); ++i)
        if (auto z = zone->GetItem(i)) r.push_back(z);
    return r;
}

} // namespace importazione_pratica


TImportazionePratica::TImportazionePratica(document::TDocument &Document) : FDocument(Document) {}

void TImportazionePratica::VerificaPrecondizioni()
{
    // The checks go from the broadest to the narrowest: results, then a service, then a kind of
    // accounting. Only the first failure is reported.
    if (!FDocument.HasEngine()) throw EWarning(kImportaSenzaCalcolo);
    db::TDataSet &g = FDocument.Contabilizzazione_DatiGenerali;
    importazione_pratica::ApriSeChiuso(g);
    // With no general record every flag reads as off, so the message is the one about services.
    // Other uses alone do not satisfy that test, as AltriUsi is not looked at.
    const auto campo = [&](const char *nome) { return !g.IsEmpty() && importazione_pratica::Flag(g.FieldByName(nome).Value()); };
    if (!campo("ClimatizzazioneInvernale") && !campo("ACS")) throw EWarning(kImportaSenzaServizio);
    if (!campo("Previsionale") && !campo("Consuntivo")) throw EWarning(kImportaSenzaTipo);
}

std::vector<TCentraleImportazione> TImportazionePratica::Centrali()
{
    std::vector<TCentraleImportazione> r;
    auto q = db::NewSQLQuery(FDocument.Connection,
                             "SELECT CentraliTermiche.ID, Tree.Nome FROM CentraliTermiche INNER JOIN Tree ON "
                             "Tree.ID = CentraliTermiche.ID WHERE CentraliTermiche.TipoSistema <> 4 AND "
                             "CentraliTermiche.TipoImpianto = 1 ORDER BY Tree.Posizione, CentraliTermiche.ID");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        std::string nome = q->FieldByName("Nome").AsString();
        // The name is kept to its first 255 bytes.
        if (nome.size() > 255) nome.resize(255);
        r.push_back({q->FieldByName("ID").AsInteger(), nome});
    }
    return r;
}

// An empty tree is refused here, when the choices are prepared. Importa runs the same query on its
// own and does not raise this warning.
std::vector<TNodoImportazione> TImportazionePratica::Subalterni(int Centrale)
{
    auto r = importazione_pratica::NodiSubalterni(FDocument.Connection, Centrale);
    if (r.empty()) throw EWarning(kImportaSenzaSubalterni);
    return r;
}

std::vector<TNodoImportazione> TImportazionePratica::Locali()
{
    auto r = importazione_pratica::NodiLocali(FDocument.Connection);
    if (r.empty()) throw EWarning(kImportaSenzaZoneComuni);
    return r;
}

std::vector<TImportazionePratica::TGeneratoreDaImportare> TImportazionePratica::GeneratoriDaImportare(int Centrale)
{
    std::vector<TGeneratoreDaImportare> r;
    auto q = db::NewSQLQuery(FDocument.Connection,
                             "SELECT Tree.ID, Tree.Nome, GeneratoriTermici.Tipologia, GeneratoriTermici.Combustibile "
                             "FROM Tree INNER JOIN GeneratoriTermici ON GeneratoriTermici.ID = Tree.ID "
                             "WHERE Tree.ParentID = ? AND Tree.Tipo = ? ORDER BY Tree.Posizione, Tree.ID",
                             Variant::Array({Variant(Centrale), Variant(importazione_pratica::albero::kGeneratoreTermico)}));
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const int tipologia = db::VarToIntZero(q->FieldByName("Tipologia").Value());
        // Only the kinds the accounting knows; the others burn nothing it shares.
        if (tipologia < 1 || (tipologia > 4 && tipologia != 7)) continue;
        // A Null fuel becomes 0 here, and from this point on 0 means an electric generator: no
        // calorific value to check and a carrier of its own.
        r.push_back({q->FieldByName("ID").AsInteger(), q->FieldByName("Nome").AsString(),
                     db::VarToIntZero(q->FieldByName("Combustibile").Value())});
    }
    return r;
}

// A carrier's consumption is divided by its fuel's calorific value: a fuel
// without one is refused here, before anything is replaced.
void TImportazionePratica::VerificaCombustibili(const std::vector<TGeneratoreDaImportare> &Generatori)
{
    for (const auto &g : Generatori) {
        // An electric generator has no fuel row to look up, and its consumption is later divided
        // by 1.
        if (g.Combustibile == 0) continue;
        const Variant riga = db::LookupValue(FDocument.Connection, "SELECT Nome, PCI FROM Combustibili WHERE ID = ?",
                                             Variant(g.Combustibile));
        if (riga.IsNullOrEmpty())
            throw EWarning("Il combustibile del generatore \"" + g.Nome +
                           "\" non è presente nella pratica energetica: importazione non effettuata.");
        // The two selected columns come back as an array in the order of the SELECT.
        const Variant nome = riga[0], pci = riga[1];
        if (pci.IsNullOrEmpty() || pci.AsFloat() == 0)
            throw EWarning("Il combustibile \"" + (nome.IsNullOrEmpty() ? std::string() : nome.AsString()) +
                           "\" del generatore \"" + g.Nome +
                           "\" non ha il potere calorifico inferiore (PCI): importazione non effettuata.");
    }
}

// Finds one of the folders the imported nodes hang under; if there are several of the kind, the
// lowest ID is taken. The parts call it inside the transaction, after their deletions, so a folder
// not found undoes those too.
int TImportazionePratica::NodoFisso(int Tipo)
{
    const Variant id = db::LookupValue(FDocument.Connection,
                                       "SELECT TOP 1 ID FROM Contabilizzazione_Tree WHERE Tipo = ? ORDER BY ID",
                                       Variant(Tipo));
    if (id.IsNullOrEmpty())
        throw EAssertionFailed("Assertion failure (accounting node " + std::to_string(Tipo) +
                               ") in dlgImportaDaKelvo");
    return id.AsInteger();
}

// Makes a new accounting node that takes only its name from the project's node, and answers the
// new node's ID. The callers use that ID for the matching data row and as the parent of what lies
// below.
int TImportazionePratica::CopyTreeNode(int IDSorgente, int Padre, int Tipo)
{
    const Variant nome =
        db::LookupValue(FDocument.Connection, "SELECT Nome FROM Tree WHERE ID = ?", Variant(IDSorgente));
    // The node goes after its siblings: positions 1, 2 and 5 give 6, and with no siblings Max is
    // Null, read as 0, which gives 1. Copying in source order therefore keeps that order.
    const int posizione =
        db::VarToIntZero(db::LookupValue(FDocument.Connection,
                                         "SELECT Max(Posizione) FROM Contabilizzazione_Tree WHERE ParentID = ?",
                                         Variant(Padre))) +
        1;
    return FDocument.AddContTreeNode(nome.IsNullOrEmpty() ? std::string() : nome.AsString(), Variant(Padre), Tipo,
                                     posizione);
}

// Everything that can refuse the import comes first, then the deletions and new rows run in one
// transaction. The sets hold IDs of the project's tree, not of the accounting's.
void TImportazionePratica::Importa(int Centrale, const std::set<int> &Subalterni, const std::set<int> &Zone)
{
    if (Centrale == 0) return;
    FSubalterni = Subalterni;
    FZone = Zone;
    // Read before the first part, because the consumption of the generators is already summed over
    // this tree, well before ImportEdifici walks it again.
    FAlberoSubalterni = importazione_pratica::NodiSubalterni(FDocument.Connection, Centrale);
    const auto generatori = GeneratoriDaImportare(Centrale);
    VerificaCombustibili(generatori);
    importazione_pratica::ApriSeChiuso(FDocument.Contabilizzazione_Tree);

    const std::vector<db::TDataSet *> toccati = importazione_pratica::DataSetToccati(FDocument);
    // Edits left pending are posted outside the transaction, so they survive if the import is
    // rolled back.
    for (db::TDataSet *ds : toccati)
        if (importazione_pratica::InModifica(*ds)) ds->Post();
    auto &c = FDocument.Connection;
    // Taken after those posts, so the value put back on failure already accounts for them.
    const bool modificato = c.Modified();
    // The engine read throughout, whatever the posts ask to reset: the
    // resets they ask for run once, when the import is over.
    FMotore = FDocument.GetEngine();
    // Runs however Importa ends. The import's hold on the engine is dropped before EndUpdate lets
    // the deferred resets run. The exception is caught because one leaving a destructor would end
    // the program.
    struct TFineAggiornamento {
        document::TDocument &d;
        engine::IUNIEnginePtr &m;
        ~TFineAggiornamento()
        {
            m.reset();
            try {
                d.EndUpdate();
            } catch (const std::exception &) {
                // A reset that fails leaves the results to be recalculated anyway.
            }
        }
    } fine {FDocument, FMotore};
    FDocument.BeginUpdate();
    // The tree's display waits for the whole import.
    db::TDataSet &alberoContabile = FDocument.Contabilizzazione_Tree;
    alberoContabile.DisableControls();
    // Declared after the other guard and so destroyed before it: the tree's controls are back on
    // when EndUpdate runs.
    struct TRiprendiAlbero {
        db::TDataSet &t;
        ~TRiprendiAlbero() { t.EnableControls(); }
    } riprendi {alberoContabile};
    c.BeginTrans();
    try {
        // Each part deletes its own old rows and writes the new ones. DopoParte is called while
        // the transaction is open, so an exception thrown from it also undoes the parts already
        // done.
        ImportGeneratori(Centrale, generatori);
        if (DopoParte) DopoParte("Generatori");
        ImportEdifici(Centrale);
        if (DopoParte) DopoParte("Edifici");
        ImportLocali();
        if (DopoParte) DopoParte("Locali");
        c.CommitTrans();
    } catch (...) {
        // The order counts: pending records are cancelled first, then the transaction is rolled
        // back, and only then are the datasets read again, so that they show the restored rows. A
        // second failure in here is dropped and the first one is thrown on.
        try {
            for (db::TDataSet *ds : toccati)
                if (importazione_pratica::InModifica(*ds)) ds->Cancel();
            // The transaction may already have ended, for example when the failure came from the
            // commit.
            if (c.InTransaction()) c.RollbackTrans();
            c.SetModified(modificato);
            for (db::TDataSet *ds : toccati) db::RequeryDataSet(*ds);
        } catch (const std::exception &) {
            // The failure of the import is the one to report.
        }
        throw;
    }
    // Set after the commit, so a completed import marks the document as changed whatever the
    // single statements did to the flag.
    c.SetModified(true);
    for (db::TDataSet *ds : toccati) db::RequeryDataSet(*ds);
}

void TImportazionePratica::ImportGeneratori(int Centrale, const std::vector<TGeneratoreDaImportare> &Generatori)
{
    document::TDocument &d = FDocument;
    db::TADOConnection &c = d.Connection;
    // Every carrier goes, the electricity ones too: each electric generator
    // makes its own again. Season rows follow their items.
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_GeneratoriTermici");
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_Combustibili");
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_Tree WHERE Tipo = ?", Variant(nodi::Generatore));
    // SQL deletions bypass the dataset, which would go on showing the deleted nodes until read
    // again.
    db::RequeryDataSet(d.Contabilizzazione_Tree);
    db::TDataSet &generatori = d.Contabilizzazione_GeneratoriTermici;
    db::TDataSet &vettori = d.Contabilizzazione_Combustibili;
    importazione_pratica::ApriSeChiuso(generatori);
    importazione_pratica::ApriSeChiuso(vettori);
    db::RequeryDataSet(generatori);
    db::RequeryDataSet(vettori);

    // If the engine does not know the plant or a generator, the generator is still imported, with
    // its heats at 0.
    const engine::IUNIEnginePtr &motore = FMotore;
    const auto centrali = motore ? motore->GetCentraliTermiche() : nullptr;
    const auto centrale = centrali ? centrali->FindByID(Centrale) : nullptr;
    const auto generatoriMotore = centrale ? centrale->GetGeneratori() : nullptr;
    const int cartella = NodoFisso(nodi::Generatori);

    for (const auto &g : Generatori) {
        // The node comes first because its ID is also the ID of the generator's row.
        const int id = CopyTreeNode(g.ID, cartella, nodi::Generatore);
        auto sorgente = db::NewSQLQuery(c, "SELECT * FROM GeneratoriTermici WHERE ID = ?", Variant(g.ID));
        sorgente->Open();
        const auto gm = generatoriMotore ? generatoriMotore->FindByID(g.ID) : nullptr;

        // The carrier: one per fuel name, one for each electric generator.
        Variant vettore;
        if (g.Combustibile != 0) {
            auto fuel = db::NewSQLQuery(c, "SELECT * FROM Combustibili WHERE ID = ?", Variant(g.Combustibile));
            fuel->Open();
            const std::string nome = fuel->FieldByName("Nome").AsString();
            // The table was emptied above, so a match can only be a carrier added by an earlier
            // generator of this import. Two boilers burning a fuel of the same name thus share one
            // carrier and their consumptions add up.
            const Variant esistente = db::LookupValue(
                c, "SELECT TOP 1 ID FROM Contabilizzazione_Combustibili WHERE Nome = ? ORDER BY ID", Variant(nome));
            if (!esistente.IsNullOrEmpty() && vettori.Locate("ID", esistente)) {
                vettori.Edit();
                try {
                    // The divisor is the PCI the carrier already holds, so all that is added to it
                    // is converted with the same value.
                    AddFuelConsumption(g.ID, db::VarToFloatZero(vettori.FieldByName("PCI").Value()));
                } catch (...) {
                    vettori.Cancel();
                    throw;
                }
            } else {
                vettori.Append();
                try {
                    // The carrier takes the fuel's data but not its ID, which belongs to the
                    // project's table.
                    db::CopyRecordFields(*fuel, vettori, {"ID"});
                    AddFuelConsumption(g.ID, db::VarToFloatZero(fuel->FieldByName("PCI").Value()));
                } catch (...) {
                    vettori.Cancel();
                    throw;
                }
            }
        } else {
            // No search by name here: two electric generators give two carriers named alike. Their
            // consumption is stored undivided, hence the divisor 1.
            vettori.Append();
            try {
                vettori.FieldByName("Elettrico").SetAsBoolean(true);
                vettori.FieldByName("Nome").SetAsString(kEnergiaElettrica);
                AddFuelConsumption(g.ID, 1);
            } catch (...) {
                vettori.Cancel();
                throw;
            }
        }
        // The carrier must be posted before its ID is read on the next line, since the generator's
        // row refers to it.
        importazione_pratica::Registra(vettori);
        vettore = vettori.FieldByName("ID").Value();

        std::array<double, 3> q {};
        // The annual heat delivered by the generator for each service, while the carrier's
        // consumption above is built on GetQgnin.
        for (int s = 0; s < 3; ++s) q[size_t(s)] = gm ? importazione_pratica::Annuale(importazione_pratica::Servizio(gm->GetQgnout(), s)) : 0.0;
        // The shares are worked out on copies, because q itself is written to Qgncli, Qgnacs and
        // Qgnau.
        double kcli = q[0], kacs = q[1], kau = q[2];
        framework::NormalizeShares3(kcli, kacs, kau);
        // A set of bits, one for each service: 3 turns on heating and hot water, 5 heating and
        // other uses.
        const int servizi = db::VarToIntZero(sorgente->FieldByName("TipoSistema").Value());

        generatori.Append();
        try {
            // The bulk copy goes first so that the assignments below have the last word. ID and
            // Combustibile are left out because they refer to the project's own tables.
            db::CopyRecordFields(*sorgente, generatori, {"ID", "Combustibile"});
            generatori.FieldByName("ID").SetAsInteger(id);
            generatori.FieldByName("Combustibile").SetValue(vettore);
            generatori.FieldByName("Qgncli").SetAsFloat(q[0]);
            generatori.FieldByName("Qgnacs").SetAsFloat(q[1]);
            generatori.FieldByName("Qgnau").SetAsFloat(q[2]);
            generatori.FieldByName("kcli").SetAsFloat(kcli);
            generatori.FieldByName("kacs").SetAsFloat(kacs);
            generatori.FieldByName("kau").SetAsFloat(kau);
            generatori.FieldByName("Climatizzazione").SetAsBoolean((servizi & 1) != 0);
            generatori.FieldByName("ACS").SetAsBoolean((servizi & 2) != 0);
            generatori.FieldByName("AltriUsi").SetAsBoolean((servizi & 4) != 0);
        } catch (...) {
            generatori.Cancel();
            throw;
        }
        importazione_pratica::Registra(generatori);
        if (g.Combustibile == 0) {
            // The post's fuel-use rule takes a burnt carrier for a fuel: this
            // one is the generator's electricity and stays so.
            db::ExecSQLParams(c, "UPDATE Contabilizzazione_Combustibili SET Elettrico = True WHERE ID = ?", vettore);
            // The update went past the dataset, so its copy of the row is read again before the
            // next generator uses it.
            db::RefreshDataSet(vettori, "ID");
        }
    }
}

// The consumption of the engine's generator for the checked dwelling units,
// per service, through each zone's share in the plant, added to the carrier
// record in edit.
void TImportazionePratica::AddFuelConsumption(int Generatore, double Divisore)
{
    const engine::IUNIEnginePtr &motore = FMotore;
    // One total per service, kept apart because each goes to a field of its own.
    std::array<double, 3> totale {};
    const TNodoImportazione *radice = importazione_pratica::PrimaRadice(FAlberoSubalterni);
    if (radice)
        for (const TNodoImportazione *e : importazione_pratica::Figli(FAlberoSubalterni, radice->ID))
            for (const TNodoImportazione *s : importazione_pratica::Figli(FAlberoSubalterni, e->ID)) {
                // Units the user left out add nothing, so the carrier holds only the consumption
                // due to the imported ones.
                if (!FSubalterni.count(s->ID)) continue;
                for (const auto &zona : importazione_pratica::ZoneMotore(motore, e->ID, s->ID)) {
                    const auto links = importazione_pratica::Collegamenti(zona);
                    for (int l = 0; links && l < links->GetCount(); ++l) {
                        const auto link = links->GetItem(l);
                        const auto centrale = link ? link->GetCentraleTermica() : nullptr;
                        const auto generatori = centrale ? centrale->GetGeneratori() : nullptr;
                        const auto g = generatori ? generatori->FindByID(Generatore) : nullptr;
                        // A zone may be linked to several plants; only a link whose plant contains
                        // this generator counts.
                        if (!g) continue;
                        // The order must match the service index used for the input series and for
                        // the field names below; a swap would charge one service with another's
                        // share.
                        const engine::IUNIDoubleCollectionPtr fattori[3] = {link->Getfh(), link->Getfw(),
                                                                            link->Getfc()};
                        for (int sv = 0; sv < 3; ++sv) {
                            const auto qin = importazione_pratica::Servizio(g->GetQgnin(), sv);
                            // Weighted month by month, since the share may change over the year:
                            // inputs of 100 and 50 with factors 0.2 and 0.4 give 20 + 20 = 40,
                            // which the annual totals could not give.
                            for (int m = 1; m <= 12; ++m)
                                totale[size_t(sv)] += importazione_pratica::Mese(qin, m) * importazione_pratica::Mese(fattori[sv], m);
                        }
                    }
                }
            }
    db::TDataSet &v = FDocument.Contabilizzazione_Combustibili;
    const char *campi[3] = {"Q1vecli", "Q1veacs", "Q1veau"};
    for (int sv = 0; sv < 3; ++sv) {
        db::TField &f = v.FieldByName(campi[sv]);
        // Added to what is there, with Null as 0: a total of 40 with a PCI of 10 adds 4, so a
        // carrier already at 6 goes to 10. The record is left pending for the caller to post or
        // cancel.
        f.SetAsFloat(db::VarToFloatZero(f.Value()) + totale[size_t(sv)] / Divisore);
    }
}

void TImportazionePratica::ImportEdifici(int Centrale)
{
    document::TDocument &d = FDocument;
    db::TADOConnection &c = d.Connection;
    // Emptied from the bottom up, so that no row is left pointing to a deleted parent.
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_RadiatoriSubalterno");
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_Subalterni");
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_Edifici");
    // The radiators' nodes go with their dwelling units, those with their buildings.
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_Tree WHERE Tipo IN (?, ?, ?)",
                      Variant::Array({Variant(nodi::RadiatoreSubalterno), Variant(nodi::Subalterno),
                                      Variant(nodi::Edificio)}));
    db::RequeryDataSet(d.Contabilizzazione_Tree);
    db::TDataSet &edifici = d.Contabilizzazione_Edifici;
    db::TDataSet &subalterni = d.Contabilizzazione_Subalterni;
    db::TDataSet &radiatori = d.Contabilizzazione_RadiatoriSubalterno;
    for (db::TDataSet *ds : {&edifici, &subalterni, &radiatori}) {
        // The datasets are opened if needed and read again, so that the appends below start from
        // the emptied tables.
        importazione_pratica::ApriSeChiuso(*ds);
        db::RequeryDataSet(*ds);
    }

    const engine::IUNIEnginePtr &motore = FMotore;
    const int condominio = NodoFisso(nodi::Condominio);
    const TNodoImportazione *radice = importazione_pratica::PrimaRadice(FAlberoSubalterni);
    // With no unit served by the plant the part ends here, and the accounting is left without
    // buildings.
    if (!radice) return;
    for (const TNodoImportazione *e : importazione_pratica::Figli(FAlberoSubalterni, radice->ID)) {
        // Stays 0 until the first chosen unit turns up, so a building none of whose units is
        // chosen is not created, and one with several is created once.
        int edificio = 0;
        for (const TNodoImportazione *s : importazione_pratica::Figli(FAlberoSubalterni, e->ID)) {
            if (!FSubalterni.count(s->ID)) continue;
            if (!edificio) {
                edificio = CopyTreeNode(e->ID, condominio, nodi::Edificio);
                edifici.Append();
                edifici.FieldByName("ID").SetAsInteger(edificio);
                // Posted before its units, which name it as their parent.
                importazione_pratica::Registra(edifici);
            }
            const int subalterno = CopyTreeNode(s->ID, edificio, nodi::Subalterno);
            // The unit's annual needs, summed over its zones.
            double quicli = 0, quiacs = 0;
            for (const auto &zona : importazione_pratica::ZoneMotore(motore, e->ID, s->ID)) {
                const auto links = importazione_pratica::Collegamenti(zona);
                bool servita = false;
                // Stops at the first link to the chosen plant, so a zone counts once however many
                // links it has. Zones served only by other plants are skipped.
                for (int l = 0; links && l < links->GetCount() && !servita; ++l)
                    servita = links->GetItem(l) && links->GetItem(l)->GetID() == Centrale;
                if (!servita) continue;
                // The zone's whole annual need is taken, without the monthly factors that weigh
                // the consumption in AddFuelConsumption.
                quicli += importazione_pratica::Annuale(zona->GetQh1());
                quiacs += importazione_pratica::Annuale(zona->GetQWnd());
            }
            subalterni.Append();
            try {
                subalterni.FieldByName("ID").SetAsInteger(subalterno);
                subalterni.FieldByName("ParentID").SetAsInteger(edificio);
                subalterni.FieldByName("Quicli").SetAsFloat(quicli);
                subalterni.FieldByName("Quiacs").SetAsFloat(quiacs);
            } catch (...) {
                subalterni.Cancel();
                throw;
            }
            // The unit is stored before its radiators, whose rows carry its ID as ParentID.
            importazione_pratica::Registra(subalterni);

            // The first ID is that of the unit in the project, where the rooms are read; the
            // second is that of the new unit, under which the radiators go.
            const double potenza = ImportRadiatori(s->ID, subalterno);
            // Found again by ID instead of trusting the cursor to have stayed on the unit while
            // its radiators were written.
            if (!subalterni.Locate("ID", Variant(subalterno)))
                throw EAssertionFailed("Assertion failure (imported dwelling unit) in dlgImportaDaKelvo");
            subalterni.Edit();
            // The power is known only once the radiators are made, hence this second edit of the
            // same row.
            subalterni.FieldByName("PotenzaRiscaldamento").SetAsFloat(potenza);
            importazione_pratica::Registra(subalterni);
        }
    }
}

// A radiator of known output for every room of the dwelling unit's zones:
// the room's winter design power. Answers their sum.
double TImportazionePratica::ImportRadiatori(int Subalterno, int Padre)
{
    db::TADOConnection &c = FDocument.Connection;
    db::TDataSet &radiatori = FDocument.Contabilizzazione_RadiatoriSubalterno;
    double somma = 0;
    // All the zones of the unit are read, in tree order, with no condition on the plant.
    auto zone = db::NewSQLQuery(c,
                                "SELECT [Zone].ID FROM [Zone] INNER JOIN Tree ON Tree.ID = [Zone].ID "
                                "WHERE [Zone].ParentID = ? ORDER BY Tree.Posizione, [Zone].ID",
                                Variant(Subalterno));
    zone->Open();
    for (; !zone->Eof(); zone->Next()) {
        // The LEFT JOIN keeps a heated room that has no row in Stanze: it still gets a radiator,
        // with a power of 0.
        auto stanze = db::NewSQLQuery(c,
                                      "SELECT Tree.ID, Stanze.PotenzaInvernale FROM Tree LEFT JOIN Stanze ON "
                                      "Stanze.ID = Tree.ID WHERE Tree.ParentID = ? AND Tree.Tipo = ? "
                                      "ORDER BY Tree.Posizione, Tree.ID",
                                      Variant::Array({zone->FieldByName("ID").Value(),
                                                      Variant(importazione_pratica::albero::kStanzaRiscaldata)}));
        stanze->Open();
        for (; !stanze->Eof(); stanze->Next()) {
            const int id = CopyTreeNode(stanze->FieldByName("ID").AsInteger(), Padre, nodi::RadiatoreSubalterno);
            const double potenza = db::VarToFloatZero(stanze->FieldByName("PotenzaInvernale").Value());
            radiatori.Append();
            try {
                radiatori.FieldByName("ID").SetAsInteger(id);
                radiatori.FieldByName("ParentID").SetAsInteger(Padre);
                radiatori.FieldByName("Metodo").SetAsInteger(2);
                // One radiator stands for the whole room, so its own power and the total are the
                // same. Rooms of 800, 1200 and Null give three radiators and a sum of 2000.
                radiatori.FieldByName("PotenzaRadiatore").SetAsFloat(potenza);
                radiatori.FieldByName("PotenzaTotale").SetAsFloat(potenza);
            } catch (...) {
                radiatori.Cancel();
                throw;
            }
            importazione_pratica::Registra(radiatori);
            somma += potenza;
        }
    }
    return somma;
}

// Follows the pattern of the other parts on a flat list: the old rooms are deleted, then each
// chosen zone becomes a node directly under the rooms' folder with a row of the same ID.
void TImportazionePratica::ImportLocali()
{
    document::TDocument &d = FDocument;
    db::TADOConnection &c = d.Connection;
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_Locali");
    db::ExecSQLParams(c, "DELETE FROM Contabilizzazione_Tree WHERE Tipo = ?", Variant(nodi::Locale));
    db::RequeryDataSet(d.Contabilizzazione_Tree);
    db::TDataSet &locali = d.Contabilizzazione_Locali;
    importazione_pratica::ApriSeChiuso(locali);
    db::RequeryDataSet(locali);
    const int cartella = NodoFisso(nodi::Locali);
    // Read from the database again instead of through Locali, which would raise a warning on an
    // empty list; here that simply means no rooms.
    const auto nodiLocali = importazione_pratica::NodiLocali(c);
    const TNodoImportazione *radice = importazione_pratica::PrimaRadice(nodiLocali);
    if (!radice) return;
    for (const TNodoImportazione *z : importazione_pratica::Figli(nodiLocali, radice->ID)) {
        // FZone holds zone IDs of the project's tree, the same IDs that the list from Locali
        // offers for the choice.
        if (!FZone.count(z->ID)) continue;
        const int id = CopyTreeNode(z->ID, cartella, nodi::Locale);
        locali.Append();
        // Only the ID is set here; no engine result goes into a room's row.
        locali.FieldByName("ID").SetAsInteger(id);
        importazione_pratica::Registra(locali);
    }
    // Read again at the end so that the dataset shows the rows as stored.
    db::RequeryDataSet(locali);
}

} // namespace kelvo::accounting
