/*
 * Edits and queries the scenario branch of the document: nodes in Tree, plus rows in other tables
 * tied to a node or to its measure. An adder first runs whatever checks it has on the project
 * element, then creates the node with NuovoNodoScenario, and only then fills the dependent rows,
 * since they need the new ID or the measure as their key. CopiaRighe does that filling from
 * project tables, while generators go through the document's own dataset. The unit functions and
 * AreaIntervento meet in ScenariSubalterni, where a measure without rows stands for all units.
 * EseguiCalcoloScenari keeps the results as text in memory until the runs are done, then writes
 * files and updates the audit's choice.
 */
#include "scenarios/ScenariModifiche.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "framework/WaitDialog.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/xml/XMLDocument.h"
#include "scenarios/ScenariCalcoli.h"
#include "scenarios/ScenariRegole.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <utility>

namespace kelvo::scenarios {

namespace {

// Maps both a lookup without a row and a NULL column to 0. Code that must tell the two apart, such
// as Zona and TipoSistemaCentrale, tests IsEmpty on the Variant before coming here.
int Intero(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); }

// Copies the rows of From that Where selects into To, column by column where
// the names match; Fixed gives the values of some target columns (the
// others of the source, the key left to the table). Column names come from
// the schema, never from outside.
void CopiaRighe(document::TDocument &Document, const std::string &From, const std::string &To,
                const std::string &Where, const Variant &Params,
                const std::vector<std::pair<std::string, Variant>> &Fixed)
{
    db::SqliteDatabase &dbase = Document.Connection.Database();
    // Names of the source columns. A target column missing from this set is left out of the insert
    // and so takes the table's own default.
    std::set<std::string> sorgente;
    for (const db::TableColumn &c : dbase.TableColumns(From)) sorgente.insert(c.name);
    auto fissa = [&](const std::string &name) {
        return std::any_of(Fixed.begin(), Fixed.end(), [&](const auto &f) { return f.first == name; });
    };
    std::string colonne, valori;
    for (const db::TableColumn &c : dbase.TableColumns(To)) {
        // ID is skipped here even when the caller sets it, because a fixed ID enters through Fixed
        // instead. Skipping the fixed names also keeps a column from appearing twice in the insert
        // list.
        if (c.name == "ID" || fissa(c.name) || !sorgente.count(c.name)) continue;
        colonne += (colonne.empty() ? "[" : ", [") + c.name + "]";
        valori += (valori.empty() ? "[" : ", [") + c.name + "]";
    }
    std::vector<Variant> fissi;
    std::string colonneFisse, segnaposti;
    // Each fixed column adds a name and a placeholder in the same order as its value in fissi.
    // Both strings start with a comma since they are appended to the shared columns, so the two
    // tables must share at least one column that is not fixed.
    for (const auto &[name, value] : Fixed) {
        colonneFisse += ", [" + name + "]";
        segnaposti += ", ?";
        fissi.push_back(value);
    }
    // The rows first: the insert must not see its own rows.
    auto righe = db::NewSQLQuery(Document.Connection, "SELECT ID FROM [" + From + "] WHERE " + Where, Params);
    // From and To can be the same table, as for Strutture and Zone_Sistemi. Where may end in ORDER
    // BY, and the copies are then inserted in that order because the IDs are kept as read.
    std::vector<Variant> ids;
    for (righe->Open(); !righe->Eof(); righe->Next()) ids.push_back(righe->FieldByName("ID").Value());
    // With shared columns A and B and ParentID fixed to 12 this becomes INSERT INTO [To] ([A],
    // [B], [ParentID]) SELECT [A], [B], ? FROM [From] WHERE ID = ?, run with the values 12 and the
    // source ID.
    const std::string sql = "INSERT INTO [" + To + "] (" + colonne + colonneFisse + ") SELECT " + valori +
                            segnaposti + " FROM [" + From + "] WHERE ID = ?";
    for (const Variant &id : ids) {
        // The fixed values come first and the row ID last, matching the placeholders: those of the
        // SELECT list precede the one in WHERE.
        std::vector<Variant> p = fissi;
        p.push_back(id);
        db::ExecSQLParams(Document.Connection, sql, Variant::Array(p));
    }
}

// The zone's row, its name in the tree and whether it lacks heating.
struct TZona {
    std::string Nome;
    bool SenzaRiscaldamento = false;
};
TZona Zona(document::TDocument &Document, int ZonaID)
{
    const Variant r = db::LookupValue(Document.Connection, "SELECT RiscaldamentoAssente FROM Zone WHERE ID = ?", ZonaID);
    // Empty means that no zone has this ID. A zone whose RiscaldamentoAssente is NULL does exist,
    // and the next test counts it as heated.
    if (r.IsEmpty()) throw EWarning("Zona termica non trovata.");
    TZona z;
    z.SenzaRiscaldamento = !r.IsNull() && r.AsBoolean();
    z.Nome = Document.GetTreeNodeName(Variant(ZonaID));
    return z;
}

// The answer is a set of bits, one per service, which AddDistribuzioneCentrale tests with & 1. A
// plant with a NULL TipoSistema gives 0, no service at all, while an unknown plant raises.
int TipoSistemaCentrale(document::TDocument &Document, int CentraleID)
{
    const Variant r =
        db::LookupValue(Document.Connection, "SELECT TipoSistema FROM CentraliTermiche WHERE ID = ?", CentraleID);
    if (r.IsEmpty()) throw EWarning("Centrale termica non trovata.");
    return Intero(r);
}

} // namespace

int TipoIntervento(document::TDocument &Document, int InterventoID)
{
    return Intero(db::LookupValue(Document.Connection, "SELECT Tipo FROM ScenariInterventi WHERE ID = ?", InterventoID));
}

std::string NomeUnicoScenario(document::TDocument &Document, const Variant &ParentID, const std::string &Nome,
                              int ExcludedID)
{
    return db::UniqueName(Document.Connection, ParentID, Nome, "", 50, "ParentID", ExcludedID, "Nome", "Tree");
}

int NuovoNodoScenario(document::TDocument &Document, const std::string &Nome, int Tipo, const Variant &ParentID,
                      int Posizione, const Variant &RifID)
{
    db::TADOConnection &c = Document.Connection;
    int posizione = Posizione;
    // Siblings move only when the wanted place is taken. With siblings at 1, 2 and 3, asking for 2
    // moves the last two to 3 and 4 and puts the new node at 2; asking for 7 moves nothing and
    // leaves a gap, which the ordering tolerates.
    if (posizione > 0) {
        if (db::SQLHasRecords("SELECT ID FROM Tree WHERE ParentID = ? AND Posizione = ?", c,
                              Variant::Array({ParentID, posizione})))
            db::ExecSQLParams(c, "UPDATE Tree SET Posizione = Posizione + 1 WHERE (ParentID = ?) AND (Posizione >= ?)",
                              Variant::Array({ParentID, posizione}));
    } else {
        // Max over no children is NULL, which Intero turns into 0, so the first child gets
        // position 1.
        posizione = Intero(db::LookupValue(c, "SELECT Max(Posizione) FROM Tree WHERE ParentID = ?", ParentID)) + 1;
    }
    db::ExecSQLParams(c, "INSERT INTO Tree (ParentID, Nome, Posizione, Tipo, RifID, Scenario) VALUES (?, ?, ?, ?, ?, ?)",
                      Variant::Array({ParentID, Nome, posizione, Tipo, RifID, true}));
    Document.Connection.SetModified(true);
    // The new row is recognised as the one with the highest ID, so no other insert into Tree may
    // come between the INSERT and this lookup.
    return Intero(db::LookupValue(c, "SELECT Max(ID) FROM Tree"));
}

// Has to run before the new node is created, or it would find that very node. The measure itself
// is not excluded from the search, so adding the same element twice to one measure is refused just
// like adding it to a sibling measure of the same kind.
void CheckDuplicateInScenario(document::TDocument &Document, int InterventoID, const std::string &Nome)
{
    const Variant scenario = db::LookupValue(Document.Connection, "SELECT ParentID FROM Tree WHERE ID = ?", InterventoID);
    const int tipo = TipoIntervento(Document, InterventoID);
    // Tree is the element and Tree1 the measure above it, whose parent must be the scenario. The
    // match is on the element's name, not on RifID, so the callers must create the node under
    // exactly the name they checked.
    if (db::SQLHasRecords("SELECT TOP 1 Tree.ID, ScenariInterventi.Tipo FROM (Tree INNER JOIN Tree AS Tree1 ON "
                          "Tree.ParentID = Tree1.ID) INNER JOIN ScenariInterventi ON Tree1.ID = ScenariInterventi.ID "
                          "WHERE (Tree.Scenario = ?) AND (Tree1.ParentID = ?) AND (Tree.Nome = ?) AND "
                          "(ScenariInterventi.Tipo = ?)",
                          Document.Connection, Variant::Array({true, scenario, Nome, tipo})))
        throw EWarning(ScenariTexts::Duplicato);
}

int AddVentilazioneZona(document::TDocument &Document, int InterventoID, int ZonaID)
{
    const TZona z = Zona(Document, ZonaID);
    CheckDuplicateInScenario(Document, InterventoID, z.Nome);
    const int id = NuovoNodoScenario(Document, z.Nome, kNodoVentilazione, InterventoID, 0, ZonaID);
    // The copy takes the node's ID as its own key, so node and ventilation row are found by the
    // same number. There is no heating check on this path, unlike the distribution and emission
    // measures.
    CopiaRighe(Document, "Zone", "ScenariVentilazione", "ID = ?", Variant::Array({ZonaID}), {{"ID", id}});
    return id;
}

// The copied rows hang from the measure, not from the new node; what links them to the zone is
// IDSistema, copied along with each row. That is why EliminaDistribuzioneUtenza must remove them
// separately, looking them up by measure and zone.
int AddDistribuzioneUtenzaZona(document::TDocument &Document, int InterventoID, int ZonaID)
{
    const TZona z = Zona(Document, ZonaID);
    VerificaZonaRiscaldata(z.SenzaRiscaldamento);
    CheckDuplicateInScenario(Document, InterventoID, z.Nome);
    const int id = NuovoNodoScenario(Document, z.Nome, kNodoDistribuzioneUtenza, InterventoID, 0, ZonaID);
    CopiaRighe(Document, "Distribuzione", "ScenariDistribuzione",
               "IDSistema IN (SELECT ID FROM Zone_Sistemi WHERE (ParentID = ?) AND (Servizio = ?)) ORDER BY IDSistema",
               Variant::Array({ZonaID, 0}), {{"ParentID", InterventoID}});
    return id;
}

int AddEmissioneZona(document::TDocument &Document, int InterventoID, int ZonaID)
{
    const TZona z = Zona(Document, ZonaID);
    VerificaZonaRiscaldata(z.SenzaRiscaldamento);
    // The calculation counts the emission rows into the zone's heating
    // systems in order: the same zone twice would shift them onto others.
    CheckDuplicateInScenario(Document, InterventoID, z.Nome);
    // The emission rows hang from this node. They are copies inside Zone_Sistemi itself: the NULL
    // ParentID keeps them out of the zone's own systems, ParentIDScenario ties them to the node,
    // and ORDER BY ID preserves the order on which the calculation counts.
    const int id = NuovoNodoScenario(Document, z.Nome, kNodoEmissione, InterventoID, 0, ZonaID);
    CopiaRighe(Document, "Zone_Sistemi", "Zone_Sistemi", "ParentID = ? ORDER BY ID", Variant::Array({ZonaID}),
               {{"ParentID", Variant::Null()}, {"ParentIDScenario", id}});
    return id;
}

// Creates the node alone, with no rows copied. Its RifID keeps the project plant, from which
// AddGeneratoreArchivio later reads the services a generator may have here.
int AddCentrale(document::TDocument &Document, int InterventoID, int CentraleID)
{
    VerificaCentraleGeneratori(TipoSistemaCentrale(Document, CentraleID));
    const std::string nome = Document.GetTreeNodeName(Variant(CentraleID));
    CheckDuplicateInScenario(Document, InterventoID, nome);
    return NuovoNodoScenario(Document, nome, kNodoCentraleScenario, InterventoID, 0, CentraleID);
}

int AddDistribuzioneCentrale(document::TDocument &Document, int InterventoID, int CentraleID)
{
    const int servizi = TipoSistemaCentrale(Document, CentraleID);
    // Bit 1 is the service stored as Servizio 0. A plant without it goes to the check before its
    // distribution is looked up at all.
    if ((servizi & 1) == 0) VerificaCentraleDistribuzione(servizi, 0);
    const Variant riga = db::LookupValue(
        Document.Connection, "SELECT TOP 1 ID, Fluido FROM Distribuzione WHERE (IDCentrale = ?) AND (Servizio = ?)",
        Variant::Array({CentraleID, 0}));
    // riga holds ID at 0 and Fluido at 1. A plant with no Servizio 0 row and a row with a NULL
    // Fluido both reach the check as fluid 0.
    VerificaCentraleDistribuzione(servizi, riga.IsNullOrEmpty() ? 0 : Intero(riga[1]));
    const std::string nome = Document.GetTreeNodeName(Variant(CentraleID));
    CheckDuplicateInScenario(Document, InterventoID, nome);
    const int id = NuovoNodoScenario(Document, nome, kNodoDistribuzioneCentrale, InterventoID, 0, CentraleID);
    // The row belongs to the measure and carries IDCentrale over from the source, the pair of
    // columns by which EliminaDistribuzioneCentrale finds it again.
    CopiaRighe(Document, "Distribuzione", "ScenariDistribuzione", "ID = ?", Variant::Array({riga[0]}),
               {{"ParentID", InterventoID}});
    return id;
}

int AddCentraleElettrica(document::TDocument &Document, int InterventoID)
{
    // No project element lies behind this node, so RifID stays NULL and no duplicate check is
    // made.
    return NuovoNodoScenario(Document, ScenariTexts::CentraleElettrica, kNodoCentraleElettricaScenario, InterventoID,
                             0);
}

std::vector<std::string> AltriInterventiSullElemento(document::TDocument &Document, int InterventoID, int RifID)
{
    const Variant scenario = db::LookupValue(Document.Connection, "SELECT ParentID FROM Tree WHERE ID = ?", InterventoID);
    // DISTINCT lists a measure once even when it holds several copies of the element. The match is
    // on RifID, because the copies' names may have been altered to keep them unique.
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
        Document.Connection,
        "SELECT DISTINCT Misura.Nome, Misura.Posizione FROM Tree INNER JOIN Tree AS Misura ON Tree.ParentID = Misura.ID "
        "WHERE Misura.ParentID = ? AND Misura.Tipo = ? AND Misura.ID <> ? AND Tree.RifID = ? AND Tree.Tipo IN (?, ?) "
        "ORDER BY Misura.Posizione",
        Variant::Array({scenario, kNodoIntervento, InterventoID, RifID, kNodoStrutturaScenario, kNodoFinestraScenario}));
    q->Open();
    std::vector<std::string> nomi;
    for (q->First(); !q->Eof(); q->Next()) nomi.push_back(q->FieldByName("Nome").AsString());
    return nomi;
}

std::string AvvisoSovrapposizione(document::TDocument &Document, int InterventoID, int RifID)
{
    const std::vector<std::string> altri = AltriInterventiSullElemento(Document, InterventoID, RifID);
    if (altri.empty()) return {};
    std::string elenco;
    // Puts each name in quotes with commas between: measures A and B give "A", "B".
    for (const std::string &n : altri) elenco += (elenco.empty() ? "\"" : ", \"") + n + "\"";
    return "\"" + Document.GetTreeNodeName(Variant(RifID)) + "\" è sostituito anche da " + elenco +
           " nello stesso scenario. Nella prestazione raggiungibile prevale l'intervento più in alto nell'elenco; "
           "un intervento che così non applica nulla non è conteggiato nel suo costo.";
}

// A repeated element is not refused here, unlike in the zone measures: the name is made unique,
// and AvvisoSovrapposizione can tell the user about overlaps with other measures.
int AddStrutturaProgetto(document::TDocument &Document, int InterventoID, int StrutturaID, int Posizione)
{
    const std::string nome = NomeUnicoScenario(Document, InterventoID, Document.GetTreeNodeName(Variant(StrutturaID)));
    const int id = NuovoNodoScenario(Document, nome, kNodoStrutturaScenario, InterventoID, Posizione, StrutturaID);
    // The copied structure takes the node's ID as its key, and the layers then refer to that same
    // ID through ID_Struttura. The layers keep their order by Posizione and get new IDs of their
    // own.
    CopiaRighe(Document, "Strutture", "Strutture", "ID = ?", Variant::Array({StrutturaID}), {{"ID", id}});
    CopiaRighe(Document, "Strutture_Strati", "Strutture_Strati", "ID_Struttura = ? ORDER BY Posizione",
               Variant::Array({StrutturaID}), {{"ID_Struttura", id}});
    return id;
}

int AddFinestraProgetto(document::TDocument &Document, int InterventoID, int FinestraID, int Posizione)
{
    const std::string nome = NomeUnicoScenario(Document, InterventoID, Document.GetTreeNodeName(Variant(FinestraID)));
    const int id = NuovoNodoScenario(Document, nome, kNodoFinestraScenario, InterventoID, Posizione, FinestraID);
    CopiaRighe(Document, "Finestre", "Finestre", "ID = ?", Variant::Array({FinestraID}), {{"ID", id}});
    return id;
}

int AddGeneratoreArchivio(document::TDocument &Document, db::TADOConnection &Archivio, int GeneratoreID,
                          int NodoCentrale, int Posizione)
{
    db::TADOConnection &c = Document.Connection;
    // An archive has no Tree: each of its rows carries its own name.
    auto sorgente = db::NewSQLQuery(Archivio, "SELECT * FROM GeneratoriTermici WHERE ID = ?", GeneratoreID);
    sorgente->Open();
    if (sorgente->IsEmpty()) throw EWarning("Generatore non trovato nell'archivio.");
    // The fuel: the document's of the same name, or a copy of the archive's.
    Variant combustibile = sorgente->FieldByName("Combustibile").Value();
    // The generator's fuel ID counts only inside the archive, so it has to be translated before it
    // is stored. For example, fuel 7 there may be fuel 3 here; the name is what links them.
    if (Intero(combustibile) > 0) {
        auto fuel = db::NewSQLQuery(Archivio, "SELECT * FROM Combustibili WHERE ID = ?", combustibile);
        fuel->Open();
        if (!fuel->IsEmpty()) {
            const Variant nome = fuel->FieldByName("Nome").Value();
            Variant trovato = db::LookupValue(c, "SELECT TOP 1 ID FROM Combustibili WHERE Nome = ?", nome);
            if (trovato.IsNullOrEmpty()) {
                db::TQXDataSet &fuels = Document.Combustibili;
                if (!fuels.Active()) fuels.Open();
                fuels.Append();
                try {
                    db::CopyRecordFields(*fuel, fuels, {"ID"});
                    fuels.Post();
                } catch (...) {
                    // Cancel applies only while the append is still pending, so the shared dataset
                    // is not left in insert state for its next user; the original exception then
                    // goes on to the caller.
                    if (fuels.State() == db::dsInsert) fuels.Cancel();
                    throw;
                }
                // After Post the dataset stands on the row just added, so this reads the key the
                // document's table gave it, not the archive's.
                trovato = fuels.FieldByName("ID").Value();
            }
            combustibile = trovato;
        }
    }
    // NodoCentrale is a scenario node, not a plant: its RifID leads to the project plant, whose
    // TipoSistema limits the generator's services. A node with no matching plant gives 0.
    const int servizi = Intero(db::LookupValue(c,
                                               "SELECT CentraliTermiche.TipoSistema FROM Tree INNER JOIN "
                                               "CentraliTermiche ON Tree.RifID = CentraliTermiche.ID WHERE Tree.ID = ?",
                                               NodoCentrale));
    const std::string nome = NomeUnicoScenario(Document, NodoCentrale, sorgente->FieldByName("Nome").AsString());
    // From here on a node exists without its generator row. If the append below fails, it is the
    // caller's transaction that has to take the node back.
    const int id = NuovoNodoScenario(Document, nome, kNodoGeneratoreScenario, NodoCentrale, Posizione);
    db::TQXDataSet &gen = Document.GeneratoriTermici;
    if (!gen.Active()) gen.Open();
    gen.Append();
    try {
        // The full copy comes first because the assignments after it must win: the archive's fuel
        // ID and services would otherwise overwrite the translated ones. ID is left out of the
        // copy and set to the node's, which makes the row this node's generator.
        db::CopyRecordFields(*sorgente, gen, {"ID"});
        gen.FieldByName("ID").SetAsInteger(id);
        gen.FieldByName("Combustibile").SetValue(combustibile);
        gen.FieldByName("TipoSistema")
            .SetAsInteger(TipoSistemaInCentrale(Intero(sorgente->FieldByName("TipoSistema").Value()), servizi));
        gen.Post();
    } catch (...) {
        if (gen.State() == db::dsInsert) gen.Cancel();
        throw;
    }
    return id;
}

int AddGeneratoreNuovo(document::TDocument &Document, const std::string &Nome, int NodoCentrale, int Tipologia)
{
    const int id = NuovoNodoScenario(Document, NomeUnicoScenario(Document, NodoCentrale, Nome),
                                     kNodoGeneratoreScenario, NodoCentrale, 0);
    db::TQXDataSet &gen = Document.GeneratoriTermici;
    if (!gen.Active()) gen.Open();
    gen.Append();
    try {
        // ID and Tipologia go in before the defaults routine, which receives nothing but the
        // dataset and so can learn the Tipologia only from the current row.
        gen.FieldByName("ID").SetAsInteger(id);
        gen.FieldByName("Tipologia").SetAsInteger(Tipologia);
        engine::ImpostaDefaultGeneratoreTipologia(&gen);
        gen.Post();
    } catch (...) {
        if (gen.State() == db::dsInsert) gen.Cancel();
        throw;
    }
    return id;
}

void EliminaDistribuzioneUtenza(document::TDocument &Document, int InterventoID, int ZonaID)
{
    // The subquery finds the zone's project systems, which the copied rows still name in
    // IDSistema. Emission copies in Zone_Sistemi have a NULL ParentID and so are not picked up.
    db::ExecSQLParams(Document.Connection,
                      "DELETE FROM ScenariDistribuzione WHERE (ParentID = ?) AND IDSistema IN (SELECT ID FROM "
                      "Zone_Sistemi WHERE ParentID = ?)",
                      Variant::Array({InterventoID, ZonaID}));
}

void EliminaDistribuzioneCentrale(document::TDocument &Document, int InterventoID, int CentraleID)
{
    db::ExecSQLParams(Document.Connection, "DELETE FROM ScenariDistribuzione WHERE (IDCentrale = ?) AND (ParentID = ?)",
                      Variant::Array({CentraleID, InterventoID}));
}

bool HaFigli(document::TDocument &Document, int NodoID)
{
    return db::SQLHasRecords("SELECT TOP 1 ID FROM Tree WHERE ParentID = ?", Document.Connection, NodoID);
}

double AreaIntervento(document::TDocument &Document, int InterventoID)
{
    db::TADOConnection &c = Document.Connection;
    // A window measure replaces the windows of the room surfaces, the other
    // envelope measures the surfaces themselves: each is priced on the area
    // its replaced elements cover (as its cost is shared among the units).
    const bool finestre = TipoIntervento(Document, InterventoID) == 6;
    // RifID of each element is matched to the StructID of the surfaces, or of the windows set in
    // them, so an element used in several places counts with all of them: a wall on surfaces of 12
    // and 8 gives 20.
    const std::string elementi =
        finestre ? "(Stanze INNER JOIN (Stanze_Strutture INNER JOIN (Tree INNER JOIN Stanze_Strutture_Serramenti ON "
                   "Tree.RifID = Stanze_Strutture_Serramenti.StructID) ON Stanze_Strutture.ID = "
                   "Stanze_Strutture_Serramenti.ParentID) ON Stanze.ID = Stanze_Strutture.ParentID)"
                 : "(Stanze INNER JOIN (Tree INNER JOIN Stanze_Strutture ON Tree.RifID = Stanze_Strutture.StructID) ON "
                   "Stanze.ID = Stanze_Strutture.ParentID)";
    const std::string area = finestre ? "Sum(Stanze_Strutture_Serramenti.Area)" : "Sum(Stanze_Strutture.Area)";
    // Units chosen: only their zones count, even when they hold none of the
    // structures (the area is then 0, never that of the units left out).
    if (db::SQLHasRecords("SELECT TOP 1 ID FROM ScenariSubalterni WHERE ParentID = ?", c, InterventoID)) {
        // A zone belongs to a unit through its ParentID, matched to LinkID. The second join
        // condition takes only this measure's choices, or units chosen for other measures would
        // count too. Zones outside any unit drop out, unheated ones included.
        const Variant v = db::LookupValue(
            c,
            "SELECT " + area + " FROM ([Zone] INNER JOIN " + elementi +
                " ON [Zone].ID = Stanze.ParentID) INNER JOIN ScenariSubalterni ON ([Zone].ParentID = "
                "ScenariSubalterni.LinkID) AND (Tree.ParentID = ScenariSubalterni.ParentID) WHERE Tree.ParentID = ?",
            InterventoID);
        return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    }
    // With no unit chosen, a zone counts if it has a parent or is unheated. A heated zone without
    // a parent is left out.
    const Variant v = db::LookupValue(c,
                                      "SELECT " + area + " FROM [Zone] INNER JOIN " + elementi +
                                          " ON [Zone].ID = Stanze.ParentID WHERE (Tree.ParentID = ?) AND "
                                          "([Zone].ParentID IS NOT NULL OR NOT [Zone].Riscaldata)",
                                      InterventoID);
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::vector<TNodoSubalterni> AlberoSubalterni(document::TDocument &Document)
{
    // IIf cuts the folder (119) off from its own parent, which is not among the rows read, so that
    // it comes out as a root with ParentID 0. The first of the four parameters feeds the IIf, the
    // other three the WHERE.
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT ID, IIf(Tipo = ?, NULL, ParentID) AS ParentID, Posizione, Nome, Tipo FROM Tree "
                             "WHERE ((Tipo = ?) OR (Tipo = ?) OR (Tipo = ?)) ORDER BY ParentID, Posizione",
                             Variant::Array({119, 119, 120, 124}));
    std::vector<TNodoSubalterni> r;
    for (q->Open(); !q->Eof(); q->Next()) {
        TNodoSubalterni n;
        n.ID = q->FieldByName("ID").AsInteger();
        n.ParentID = Intero(q->FieldByName("ParentID").Value());
        n.Posizione = Intero(q->FieldByName("Posizione").Value());
        n.Nome = q->FieldByName("Nome").AsString();
        n.Tipo = q->FieldByName("Tipo").AsInteger();
        r.push_back(n);
    }
    // The folder alone is 1 row and raises; the folder with a single building is 2 and passes,
    // even if that building has no units.
    if (r.size() < 2) throw EWarning(ScenariTexts::NessunSubalterno);
    return r;
}

std::vector<int> SubalterniIntervento(document::TDocument &Document, int InterventoID)
{
    auto q = db::NewSQLQuery(Document.Connection, "SELECT LinkID FROM ScenariSubalterni WHERE ParentID = ? ORDER BY ID",
                             InterventoID);
    std::vector<int> r;
    for (q->Open(); !q->Eof(); q->Next()) r.push_back(Intero(q->FieldByName("LinkID").Value()));
    return r;
}

bool SalvaSubalterni(document::TDocument &Document, int InterventoID, bool Tutti, const std::vector<int> &Unita,
                     const std::vector<int> &Spuntati)
{
    db::TADOConnection &c = Document.Connection;
    int64_t cambiate = 0;
    if (Tutti) {
        // All units is stored as no rows, the form AreaIntervento and SubalterniIntervento expect.
        // The count of deleted rows tells whether anything was really chosen before.
        cambiate = db::ExecSQLParams(c, "DELETE FROM ScenariSubalterni WHERE ParentID = ?", InterventoID);
    } else {
        const std::vector<int> presenti = SubalterniIntervento(Document, InterventoID);
        // Only differences are written. With rows for 3 and 5, Unita 3, 5, 8 and Spuntati 5, 8,
        // unit 3 is deleted, 8 inserted and 5 left alone, so cambiate is 2. Rows of units not
        // listed in Unita are not touched.
        for (int u : Unita) {
            const bool spuntato = std::find(Spuntati.begin(), Spuntati.end(), u) != Spuntati.end();
            const bool presente = std::find(presenti.begin(), presenti.end(), u) != presenti.end();
            if (spuntato && !presente)
                cambiate += db::ExecSQLParams(c, "INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)",
                                              Variant::Array({InterventoID, u}));
            else if (!spuntato && presente)
                cambiate += db::ExecSQLParams(c, "DELETE FROM ScenariSubalterni WHERE ParentID = ? AND LinkID = ?",
                                              Variant::Array({InterventoID, u}));
        }
    }
    // Confirming the same choice again leaves the document unmodified and the calculated results
    // valid.
    if (cambiate == 0) return false;
    Document.Connection.SetModified(true);
    Document.NotifyScenariosReset(true);
    return true;
}

namespace {

// The wait window's bar for one of two runs: each run counts its own steps
// from 0 to 100, the bar goes once from From to To.
class TProgressoParziale final : public framework::IWaitCallback {
public:
    // Holds a reference to the real callback, which must outlive this object. Cancelling,
    // parameters and dataset opening pass straight through, so the wrapped run can be cancelled
    // like a plain one.
    TProgressoParziale(framework::IWaitCallback &Base, int From, int To, std::string Prefix)
        : base_(Base), from_(From), to_(To), prefix_(std::move(Prefix))
    {
    }
    void NextStep() override { base_.NextStep(); }
    void SetProgressText(const std::string &text) override { base_.SetProgressText(prefix_ + text); }
    // Multiplies before dividing because these are integers: for the range 50 to 100, a value of
    // 40 gives 50 + 50 * 40 / 100 = 70, while 40 / 100 taken first would be 0 and hold the bar at
    // 50.
    void SetProgress(int value) override { base_.SetProgress(from_ + (to_ - from_) * value / 100); }
    void CheckCancelled() override { base_.CheckCancelled(); }
    void OpenDataSet(const std::function<void()> &open) override { base_.OpenDataSet(open); }
    void SetParam(const Variant &value) override { base_.SetParam(value); }
    void GetParam(Variant &value) override { base_.GetParam(value); }
    void DisableCancel() override { base_.DisableCancel(); }

private:
    framework::IWaitCallback &base_;
    int from_, to_;
    std::string prefix_;
};

std::string CalcolaFileScenari(document::TDocument &Document, framework::IWaitCallback *Callback, int Mode)
{
    // Answers the results as text and writes no file, so the caller can finish a second run before
    // replacing anything on disk. Mode goes on to the calculation: 0 for the standard run, 1 for
    // the audit.
    TXMLDocument xml;
    xml.RootName = "calcoli";
    {
        TScenariCalcoli calcoli(Document);
        calcoli.Calcola(Callback, xml.EnsureRoot(), Mode);
    }
    std::ostringstream testo;
    xml.SaveToStream(testo);
    return testo.str();
}

void SalvaFileScenari(document::TDocument &Document, int Index, const std::string &Testo)
{
    const std::string file = Document.GetCalcFileName(Index);
    // Written beside the old file and renamed over it once whole.
    TXMLDocument::SaveTextToFile(file, Testo);
    Document.AddAttachment(file);
    Document.Connection.SetModified(true);
}

void ScegliScenarioDiagnosi(document::TDocument &Document, int Scenario)
{
    db::TDataSet &dg = Document.DatiGenerali;
    if (!dg.Active()) dg.Open();
    // With no general data row there is nowhere to keep the choice, and none is created for it.
    if (dg.IsEmpty()) return;
    dg.Edit();
    try {
        dg.FieldByName("ScenarioScelto").SetAsInteger(Scenario);
        dg.Post();
    } catch (...) {
        if (dg.State() == db::dsEdit) dg.Cancel();
        throw;
    }
}

} // namespace

void EseguiCalcoloScenari(document::TDocument &Document, framework::IWaitCallback *Callback)
{
    // The audit's scenarios are these same measures on the audit engine:
    // calculated with them, so that the audit page and report never show
    // (nor silently lose) the results of measures that are no longer these.
    const bool diagnosi = Document.GetEngineDiagnosi() != nullptr;
    std::string scenari, scenariDiagnosi;
    // Two runs share the bar, half each, and the prefix tells the user which one is going on. The
    // wrapper needs a real callback to refer to, so a call without one takes the other branch,
    // where a single run also has the whole bar to itself.
    if (diagnosi && Callback) {
        TProgressoParziale standard(*Callback, 0, 50, "");
        scenari = CalcolaFileScenari(Document, &standard, 0);
        TProgressoParziale audit(*Callback, 50, 100, "Diagnosi energetica - ");
        scenariDiagnosi = CalcolaFileScenari(Document, &audit, 1);
    } else {
        scenari = CalcolaFileScenari(Document, Callback, 0);
        if (diagnosi) scenariDiagnosi = CalcolaFileScenari(Document, nullptr, 1);
    }

    SalvaFileScenari(Document, document::rfScenari, scenari);
    const std::string fileDiagnosi = Document.GetCalcFileName(document::rfScenariDiagnosi);
    if (diagnosi) {
        try {
            // The standard results are already replaced at this point, so the old audit file would
            // no longer belong with them if this write failed.
            SalvaFileScenari(Document, document::rfScenariDiagnosi, scenariDiagnosi);
        } catch (...) {
            // Results of the old measures are not left as if they were of
            // these: the audit report then asks for them to be calculated.
            std::remove(fileDiagnosi.c_str());
            throw;
        }
        // The audit keeps its chosen scenario while the scenario is there.
        const int scelto = Intero(db::LookupValue(Document.Connection, "SELECT ScenarioScelto FROM DatiGenerali"));
        // 0 means no scenario chosen and needs no lookup. The test on Tipo matters as well as the
        // ID: the node must still be a scenario, not merely exist.
        if (scelto > 0 && !db::SQLHasRecords("SELECT ID FROM Tree WHERE ID = ? AND Tipo = ?", Document.Connection,
                                             Variant::Array({scelto, document::tree::kScenario})))
            ScegliScenarioDiagnosi(Document, 0);
    } else {
        // Without the audit's engine its scenarios cannot follow the measures.
        std::remove(fileDiagnosi.c_str());
        ScegliScenarioDiagnosi(Document, 0);
    }
}

} // namespace kelvo::scenarios
