#include "editor/Certificazioni.h"
#include "engine/rules/SoglieNormative.h"

#include "document/TreeKinds.h"
#include "editor/EditorLocali.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <utility>

namespace kelvo::editor {

using document::TDocument;

namespace {

void CancelIfEditing(db::TDataSet &ds)
{
    if (ds.State() == db::dsEdit || ds.State() == db::dsInsert) ds.Cancel();
}

struct TNodo {
    int ID = 0;
    std::string Nome;
};

std::vector<TNodo> Nodi(TDocument &Document, const std::string &Sql, const Variant &Parametri)
{
    std::vector<TNodo> r;
    auto q = db::NewSQLQuery(Document.Connection, Sql, Parametri);
    q->Open();
    for (; !q->Eof(); q->Next())
        r.push_back({q->FieldByName("ID").AsInteger(), q->FieldByName("Nome").AsString()});
    return r;
}

// The dwelling units (or buildings) in the order the tree shows them.
std::vector<TNodo> NodiDaCertificare(TDocument &Document, int Tipo)
{
    return Nodi(Document,
                "SELECT Tree.ID, Tree.Nome FROM Tree LEFT JOIN Tree AS Padre ON Tree.ParentID = Padre.ID "
                "WHERE (Tree.Tipo = ?) AND (Tree.Scenario = False) "
                "ORDER BY Padre.Posizione, Padre.ID, Tree.Posizione, Tree.ID",
                Tipo);
}

// One transaction for the whole change; on failure the datasets show again
// what the database has.
class TModificaAlbero {
public:
    TModificaAlbero(TDocument &Document, std::vector<db::TQXDataSet *> DataSets)
        : FDocument(Document), FDataSets(std::move(DataSets))
    {
        FDocument.Connection.BeginTrans();
    }
    TModificaAlbero(const TModificaAlbero &) = delete;
    TModificaAlbero &operator=(const TModificaAlbero &) = delete;
    ~TModificaAlbero()
    {
        if (FFatto) return;
        try {
            for (db::TQXDataSet *ds : FDataSets) CancelIfEditing(*ds);
            if (FDocument.Connection.InTransaction()) FDocument.Connection.RollbackTrans();
            for (db::TQXDataSet *ds : FDataSets) db::RequeryDataSet(*ds);
        } catch (const std::exception &) {
            // The failure that undid the change is the one the caller sees.
        }
    }
    void Commit()
    {
        FDocument.Connection.CommitTrans();
        FFatto = true;
    }

private:
    TDocument &FDocument;
    std::vector<db::TQXDataSet *> FDataSets;
    bool FFatto = false;
};

} // namespace

bool CreaCertificazioni(TDocument &Document, const TSceltaOrganizzazione &Scelta)
{
    const Variant calcolo =
        db::LookupValue(Document.Connection,
                        "SELECT TOP 1 ID, ParentID FROM Tree WHERE (Tipo = ?) AND (Scenario = False) ORDER BY ID",
                        document::tree::kCalcolo);
    if (calcolo.IsNullOrEmpty()) return true;
    if (db::SQLHasRecords("SELECT TOP 1 ID FROM Certificazioni", Document.Connection)) return true;
    const Variant parent = calcolo[1];

    TOrganizzazioneCertificazioni organizzazione = TOrganizzazioneCertificazioni::PerSubalterno;
    const engine::IUNIEnginePtr regole = Document.NewEngine();
    if (!(regole && regole->IsDM2015())) {
        if (!Scelta) return false;
        const auto risposta = Scelta();
        if (!risposta) return false;
        organizzazione = *risposta;
    }
    const bool perEdificio = organizzazione == TOrganizzazioneCertificazioni::PerEdificio;
    const std::vector<TNodo> nodi =
        NodiDaCertificare(Document, perEdificio ? document::tree::kEdificio : document::tree::kSubalterno);
    if (nodi.empty()) return true;

    OpenIfClosed(Document.Tree);
    OpenIfClosed(Document.Certificazioni);
    TModificaAlbero modifica(Document, {&Document.Tree, &Document.Certificazioni, &Document.Certificazioni_Subalterni,
                                        &Document.Certificazioni_Legge10});
    // The certifications come first in the calculation folder.
    db::ExecSQLParams(Document.Connection, "UPDATE Tree SET Posizione = Posizione + ? WHERE ParentID = ?",
                      Variant::Array({int(nodi.size()), parent}));
    int posizione = 1;
    for (const TNodo &nodo : nodi) {
        const int id = Document.AddTreeNode(nodo.Nome, parent, kTipoCertificazione, posizione++);
        Document.Certificazioni.Append();
        Document.Certificazioni.FieldByName("ID").SetAsInteger(id);
        Document.Certificazioni.Post();

        // Only dwelling units are certified: a building's other children
        // (zones left out of the calculation, the layout) are not.
        const std::vector<TNodo> subalterni =
            perEdificio ? Nodi(Document,
                               "SELECT ID, Nome FROM Tree WHERE (ParentID = ?) AND (Tipo = ?) AND (Scenario = False) "
                               "ORDER BY Posizione, ID",
                               Variant::Array({nodo.ID, document::tree::kSubalterno}))
                        : std::vector<TNodo> {nodo};
        int riga = 1;
        for (const TNodo &subalterno : subalterni)
            db::ExecSQLParams(Document.Connection,
                              "INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) "
                              "VALUES (?, ?, ?)",
                              Variant::Array({id, subalterno.ID, riga++}));
    }
    modifica.Commit();
    db::RequeryDataSet(Document.Tree);
    db::RequeryDataSet(Document.Certificazioni_Subalterni);
    return true;
}

std::vector<TCertificazioneElenco> ElencoCertificazioni(TDocument &Document)
{
    std::vector<TCertificazioneElenco> r;
    for (const TNodo &n : Nodi(Document,
                               "SELECT Tree.ID, Tree.Nome FROM Tree INNER JOIN Certificazioni ON Tree.ID = "
                               "Certificazioni.ID WHERE Tree.Tipo = ? ORDER BY Tree.ParentID, Tree.Posizione, Tree.ID",
                               kTipoCertificazione))
        r.push_back({n.ID, n.Nome});
    return r;
}

std::vector<int> SubalterniCertificazione(TDocument &Document, int CertificazioneID)
{
    std::vector<int> r;
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT SubalternoID FROM Certificazioni_Subalterni WHERE CertificazioneID = ? "
                             "ORDER BY Posizione, ID",
                             CertificazioneID);
    q->Open();
    for (; !q->Eof(); q->Next()) r.push_back(q->FieldByName("SubalternoID").AsInteger());
    return r;
}

void AggiungiSubalterno(TDocument &Document, int CertificazioneID, int SubalternoID)
{
    const Variant tipo = db::LookupValue(Document.Connection, "SELECT Tipo FROM Tree WHERE ID = ?", SubalternoID);
    if (db::VarToIntZero(tipo) != document::tree::kSubalterno)
        throw EWarning("Solo i subalterni possono essere inclusi in una certificazione.");
    if (db::SQLHasRecords("SELECT TOP 1 ID FROM Certificazioni_Subalterni WHERE (CertificazioneID = ?) AND "
                          "(SubalternoID = ?)",
                          Document.Connection, Variant::Array({CertificazioneID, SubalternoID})))
        throw EWarning(kSubalternoGiaPresente);

    db::TQXDataSet &righe = Document.Certificazioni_Subalterni;
    OpenIfClosed(righe);
    if (righe.State() == db::dsEdit || righe.State() == db::dsInsert) righe.Post();
    const int corrente = righe.IsEmpty() ? 0 : db::VarToIntZero(righe.FieldByName("Posizione").Value());
    TModificaAlbero modifica(Document, {&righe});
    // The rows after the current one move down first, in two passes so that
    // the unique (certification, position) index never sees two equal.
    db::ExecSQLParams(Document.Connection,
                      "UPDATE Certificazioni_Subalterni SET Posizione = -(Posizione + 1) "
                      "WHERE (CertificazioneID = ?) AND (Posizione > ?)",
                      Variant::Array({CertificazioneID, corrente}));
    db::ExecSQLParams(Document.Connection,
                      "UPDATE Certificazioni_Subalterni SET Posizione = -Posizione "
                      "WHERE (CertificazioneID = ?) AND (Posizione < 0)",
                      CertificazioneID);
    db::RequeryDataSet(righe);
    righe.Append();
    righe.FieldByName("CertificazioneID").SetAsInteger(CertificazioneID);
    righe.FieldByName("SubalternoID").SetAsInteger(SubalternoID);
    righe.FieldByName("Posizione").SetAsInteger(corrente + 1);
    righe.Post();
    const Variant nuovo = righe.FieldByName("ID").Value();
    modifica.Commit();
    db::RequeryDataSet(righe);
    righe.Locate("ID", nuovo);
}

bool SpostaSubalterno(TDocument &Document, int Direzione)
{
    db::TQXDataSet &righe = Document.Certificazioni_Subalterni;
    if (!righe.Active() || righe.IsEmpty() || (Direzione != -1 && Direzione != 1)) return false;
    if (righe.State() == db::dsEdit || righe.State() == db::dsInsert) righe.Post();
    const Variant id = righe.FieldByName("ID").Value();
    const Variant posizione = righe.FieldByName("Posizione").Value();
    const Variant certificazione = righe.FieldByName("CertificazioneID").Value();
    // The neighbour in position order, whatever the dataset's order.
    const Variant vicino = db::LookupValue(
        Document.Connection,
        Direzione < 0 ? "SELECT TOP 1 ID, Posizione FROM Certificazioni_Subalterni WHERE (CertificazioneID = ?) AND "
                        "(Posizione < ?) ORDER BY Posizione DESC"
                      : "SELECT TOP 1 ID, Posizione FROM Certificazioni_Subalterni WHERE (CertificazioneID = ?) AND "
                        "(Posizione > ?) ORDER BY Posizione",
        Variant::Array({certificazione, posizione}));
    if (vicino.IsNullOrEmpty()) return false;

    righe.DisableControls();
    try {
        TModificaAlbero modifica(Document, {&righe});
        // Through a position no row has (each row's own ID negated), so that
        // no two rows ever share one.
        const char *sql = "UPDATE Certificazioni_Subalterni SET Posizione = ? WHERE ID = ?";
        db::ExecSQLParams(Document.Connection, sql, Variant::Array({-vicino[0].AsInteger(), vicino[0]}));
        db::ExecSQLParams(Document.Connection, sql, Variant::Array({vicino[1], id}));
        db::ExecSQLParams(Document.Connection, sql, Variant::Array({posizione, vicino[0]}));
        modifica.Commit();
        db::RequeryDataSet(righe);
        righe.Locate("ID", id);
    } catch (...) {
        righe.EnableControls();
        throw;
    }
    righe.EnableControls();
    return true;
}

void EliminaSubalterno(TDocument &Document)
{
    db::TQXDataSet &righe = Document.Certificazioni_Subalterni;
    if (!righe.Active() || righe.IsEmpty()) return;
    righe.Delete();
}

bool RiflettanzaDaMotivare(TDocument &Document, int CertificazioneID)
{
    std::unique_ptr<db::TQXQuery> q = framework::OpenRoofReflectances(Document.Connection, CertificazioneID);
    if (q->IsEmpty()) return false;
    return !framework::RoofReflectancesCompliant(*q, engine::RiflettanzaMinimaCopertura(true),
                                                  engine::RiflettanzaMinimaCopertura(false));
}

} // namespace kelvo::editor
