/*
 * Builds the project document: declares its datasets over one connection, hooks their events to
 * methods of TDocument, and opens a project file into them. The constructor runs declaration,
 * handlers and guard in that order, because each step works on what the one before it has set.
 * Afterwards, control comes back mainly through dataset events: a BeforePost can raise the
 * document-wide flag pendingReset_, and the code here drops it when the change does not reach the
 * table. Lookups of general data and tree names read those same datasets or query the connection
 * directly. A separate message channel at the top, guarded by its own mutex, reports text to a
 * replaceable handler or to standard error.
 */
#include "document/dmDocument.h"

#include "framework/DocumentContainer.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <filesystem>
#include <iostream>
#include <mutex>

namespace kelvo::document {

namespace fs = std::filesystem;
using db::TDataSet;
using db::TQXDataSet;

// --- Messages -----------------------------------------------------------------------

namespace {
// Guards the handler that MessageHandler() returns. The accessor takes no lock itself, so a caller
// must hold this mutex for as long as it uses the reference.
std::mutex messageMutex;
TDocumentMessageHandler &MessageHandler()
{
    // A function-local static is built on first use, so a handler can be set even while other
    // translation units are still initialising their globals.
    static TDocumentMessageHandler handler;
    return handler;
}
} // namespace

// Swaps the handler under the lock and hands back the old one, so a caller can install its own for
// a while and then restore what was there. Passing an empty handler is allowed and sends later
// messages to standard error.
TDocumentMessageHandler SetDocumentMessageHandler(TDocumentMessageHandler handler)
{
    std::lock_guard<std::mutex> lock(messageMutex);
    TDocumentMessageHandler previous = std::move(MessageHandler());
    MessageHandler() = std::move(handler);
    return previous;
}

// Delivers one message through the current handler. Without a handler the text goes to standard
// error and the kind is dropped.
void ShowDocumentMessage(TDocumentMessageKind kind, const std::string &text)
{
    // The handler is copied under the lock and called after the lock is released. std::mutex is
    // not recursive, so a handler that shows another message or replaces the handler would
    // otherwise block on itself. In return, a handler just replaced on another thread can still
    // receive a message that was already under way.
    TDocumentMessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(messageMutex);
        handler = MessageHandler();
    }
    if (handler) handler(kind, text);
    else std::cerr << text << '\n';
}

// --- The class object -----------------------------------------------------------------

namespace {

// Stateless adapter through which the framework can create, upgrade and convert documents without
// having one at hand. Each override forwards to a free function or to TDocument, so one shared
// instance is enough.
class TDocumentKelvoClass : public framework::TDocumentClass {
public:
    std::unique_ptr<framework::TDocumentBase> Create(framework::TDocsManagerBase *owner) const override
    {
        // The new document is handed over as a unique_ptr, so the caller owns it; the owner
        // argument is passed on to the constructor and is not owned here.
        return std::make_unique<TDocument>(owner);
    }
    void UpgradeData(db::SqliteDatabase &o, db::SqliteDatabase &n) const override { UpgradeDocumentData(o, n); }
    void ConvertDatabase(db::TQXConnection &c, uint16_t v) const override { ConvertDocumentDatabase(c, v); }
    framework::TEntryRules EntryRules() const override { return TDocument::ContainerEntryRules(); }
};

// Sets a dataset up to read a whole table: with cmdTable the command text is the bare table name,
// not SQL. Nothing is opened here, so the calls can run before any project file exists.
void Table(TQXDataSet &ds, db::TQXConnection &connection, const char *name, const char *table)
{
    ds.SetName(name);
    ds.SetConnection(&connection);
    ds.SetCommandType(db::cmdTable);
    ds.SetCommandText(table);
}

// Sets a dataset up on a SQL text and, if a master source is given, makes it a detail of that
// source through the master's ID field. Queries with a master therefore name their link parameter
// :ID, whatever the column in the detail table is called: IDZona = :ID and ParentID = :ID both
// follow the master's ID.
void Sql(TQXDataSet &ds, db::TQXConnection &connection, const char *name, const std::string &sql,
         db::TDataSource *master = nullptr, const char *index = nullptr)
{
    ds.SetName(name);
    ds.SetConnection(&connection);
    ds.SetCommandType(db::cmdText);
    ds.SetCommandText(sql);
    // Without a master the query's parameters are not linked to anything here and have to be given
    // values before it opens.
    if (master) {
        ds.SetDataSource(master);
        ds.SetMasterFields("ID");
        ds.SetAutoMasterEdit(true);
    }
    // A null index leaves the dataset in the order its SQL returns. For details the index starts
    // with the link column, as in "IDZona;Posizione", so rows are ordered within one master.
    if (index) ds.SetIndexFieldNames(index);
}

// Connects a data source to the dataset it follows. Sql() may already have handed the source's
// address to a detail by then; that works because both are members and nothing opens until the
// declarations are complete.
void Source(db::TDataSource &source, const char *name, TDataSet &dataSet)
{
    source.SetName(name);
    source.SetDataSet(&dataSet);
}

} // namespace

// Returns the one class object of this document type. It is a static that lives until the program
// ends, so the address passed on at registration stays valid however long it is kept.
const framework::TDocumentClass &TDocument::ClassRef()
{
    static const TDocumentKelvoClass instance;
    return instance;
}

// Gives the same object as ClassRef(), so the type of a document can be told by comparing
// addresses.
const framework::TDocumentClass &TDocument::GetClass() const { return ClassRef(); }

// Makes the document type and its filters known to the framework.
void RegisterDocumentClass()
{
    framework::RegisterProgramDocumentClass(&TDocument::ClassRef());
    RegisterKelvo2DocumentFilters();
}

// --- Creation -----------------------------------------------------------------------------

TDocument::TDocument(framework::TDocsManagerBase *owner) : TDocumentBase(owner)
{
    // These three calls depend on their order. AssignHandlers needs the declared datasets, and
    // GuardPendingReset wraps the handlers it finds, so a handler assigned after it would replace
    // the wrapper and lose the guard.
    DeclareDataSets();
    AssignHandlers();
    GuardPendingReset();
    Retini = std::make_unique<framework::TRetini>(Connection, 2);
    CreateLookups();
    // The cast yields null for a null owner or for a manager of another type. Such a document
    // works without the hatches of the program archive.
    if (auto *manager = dynamic_cast<framework::TDocsManager *>(owner))
        framework::UseProgramArchiveHatches(*Retini, *manager);
}

TDocument::~TDocument()
{
    // The datasets go before the base; close while every one of them exists.
    try {
        // An exception that leaves a destructor ends the program, so one thrown by the close is
        // swallowed here.
        CloseDatabase();
    } catch (const std::exception &) {
        // Nothing can be reported from here; the base tries once more.
    }
}

// Gives each dataset its name, connection and command, then binds the data sources that link
// masters to details. Dataset name and table name can differ: Zone_Lampade reads
// Zone_Illuminazione, Zone_Carichi reads Zone_CarichiTermici, and two datasets read Distribuzione.
void TDocument::DeclareDataSets()
{
    db::TQXConnection &c = Connection;
    const std::string crlf = "\r\n";

    // The positional parameter picks either the project's own nodes or the scenario nodes; it is
    // set at the end of this method. Sorting by ParentID and then Posizione keeps siblings
    // together and in their display order.
    Sql(Tree, c, "Tree", "SELECT * FROM Tree WHERE Scenario = ? ORDER BY ParentID,Posizione");
    Table(Edifici, c, "Edifici", "Edifici");
    Table(Subalterni, c, "Subalterni", "Subalterni");
    Subalterni.SetUseTransaction(true);
    Table(Zone, c, "Zone", "Zone");
    Table(CentraliTermiche, c, "CentraliTermiche", "CentraliTermiche");
    CentraliTermiche.SetUseTransaction(true);
    Table(Strutture, c, "Strutture", "Strutture");
    Strutture.SetUseTransaction(true);
    Table(PontiTermici, c, "PontiTermici", "PontiTermici");
    Table(Finestre, c, "Finestre", "Finestre");
    Table(Stanze, c, "Stanze", "Stanze");
    Sql(Stanze_Strutture, c, "Stanze_Strutture", "SELECT * FROM Stanze_Strutture");
    Sql(Stanze_Strutture_Serramenti, c, "Stanze_Strutture_Serramenti", "SELECT * FROM Stanze_Strutture_Serramenti");
    Sql(Stanze_Strutture_Ponti, c, "Stanze_Strutture_Ponti", "SELECT * FROM Stanze_Strutture_PontiTermici");
    Table(GeneratoriTermici, c, "GeneratoriTermici", "GeneratoriTermici");
    Table(GeneratoriElettrici, c, "GeneratoriElettrici", "GeneratoriElettrici");
    Sql(Materiali, c, "Materiali", "SELECT * FROM Materiali WHERE Scenario = ?");
    // Joins each layer to its material and to the material's hatch. The inner join leaves out a
    // layer whose material is missing, while the right join keeps a layer whose material has no
    // hatch, with Immagine and Tipo null. Both tables have a thickness: the material's is read as
    // SpessoreMateriale, so Spessore is the layer's own.
    Sql(Strati, c, "Strati",
        "SELECT Materiali.Nome, Materiali.Lambda, Materiali.Conduttanza, Materiali.Spessore AS SpessoreMateriale, "
        "Materiali.Densita, Materiali.Mu, Materiali.CaloreSpecifico, Materiali.ID_Retino, Materiali.Categoria, "
        // The layer's own columns by name: the table keeps legacy Lambda,
        // Conduttanza and R columns that would hide the material's values
        // and the calculated resistance under names of their own.
        "Materiali.Ventilazione, Strutture_Strati.ID, Strutture_Strati.ID_Materiale, Strutture_Strati.ID_Struttura, "
        "Strutture_Strati.Posizione, Strutture_Strati.Spessore, Materiali_Retini.Immagine, Materiali_Retini.Tipo" +
            crlf +
            "FROM Materiali_Retini RIGHT JOIN (Materiali INNER JOIN Strutture_Strati ON Materiali.ID = "
            "Strutture_Strati.ID_Materiale) ON Materiali_Retini.ID = Materiali.ID_Retino" + crlf +
            "WHERE Strutture_Strati.ID_Struttura = :ID",
        &dsStructs, "ID_Struttura;Posizione");
    Strati.SetPrepared(true);
    Strati.SetCursorType(db::ctStatic);
    Table(Accumuli, c, "Accumuli", "Accumuli");
    Table(Memo, c, "Memo", "Memo");
    Table(Asseverazioni, c, "Asseverazioni", "Asseverazioni");
    Table(Opzioni, c, "Opzioni", "Opzioni");
    Table(Tubazioni, c, "Tubazioni", "Tubazioni");
    Table(CentraliElettriche, c, "CentraliElettriche", "CentraliElettriche");
    // Detail of the current zone: for the zone with ID 4 it holds the rows with IDZona = 4, in the
    // order of Posizione.
    Sql(Zone_Centrali, c, "Zone_Centrali", "SELECT * FROM Zone_Centrali WHERE IDZona = :ID ORDER BY Posizione", &dsZone,
        "IDZona;Posizione");
    // The master supplies :ID alone. :PRIMARIO and :SERVIZIO are extra choices that must have
    // values before the query opens; the dataset has a BeforeOpen handler, assigned in
    // AssignHandlers.
    Sql(DistribuzioneCentrale, c, "DistribuzioneCentrale",
        "SELECT * FROM Distribuzione WHERE (IDCentrale = :ID) AND (Primario = :PRIMARIO) AND (Servizio = :SERVIZIO)",
        &dsCentraliTermiche, "IDCentrale");
    Sql(Zone_Sistemi, c, "Zone_Sistemi", "SELECT * FROM Zone_Sistemi WHERE ParentID = :ID", &dsZone, "ParentID;ID");
    Table(Disegno_DatiGenerali, c, "Disegno_DatiGenerali", "Disegno_DatiGenerali");
    Table(Vetrate, c, "Vetrate", "Vetrate");
    // Second step of a chain: Zone leads to Zone_Sistemi, and that leads here. With zone 4
    // current, Zone_Sistemi holds the rows with ParentID = 4; on its row with ID 9 this query
    // reads the Distribuzione rows with IDSistema = 9. Primario = False keeps out the primary
    // rows, which DistribuzioneCentrale can select.
    Sql(DistribuzioneZona, c, "DistribuzioneZona",
        "SELECT * FROM Distribuzione WHERE (IDSistema = :ID) AND (Primario = False) AND (Servizio = :SERVIZIO)",
        &dsZoneSistemi, "IDSistema");
    Table(Combustibili, c, "Combustibili", "Combustibili");
    Table(Certificazioni, c, "Certificazioni", "Certificazioni");
    Certificazioni.SetUseTransaction(true);
    Sql(Certificazioni_Subalterni, c, "Certificazioni_Subalterni",
        "SELECT * FROM Certificazioni_Subalterni WHERE CertificazioneID = :ID", &dsCertificazioni,
        "CertificazioneID;Posizione");
    Certificazioni_Subalterni.SetMasterFields("ID");
    Table(Scenari, c, "Scenari", "Scenari");
    Scenari.SetPrepared(true);
    Table(ScenariInterventi, c, "ScenariInterventi", "ScenariInterventi");
    ScenariInterventi.SetPrepared(true);
    Table(ScenariDistribuzione, c, "ScenariDistribuzione", "ScenariDistribuzione");
    ScenariDistribuzione.SetPrepared(true);
    // Reads the same table as Zone_Sistemi, but by ParentIDScenario instead of ParentID. It has no
    // master source, so moving in another dataset does not change its :ID.
    Sql(ScenariSistemi, c, "ScenariSistemi",
        "SELECT *" + crlf + "FROM Zone_Sistemi" + crlf + "WHERE (ParentIDScenario = :ID) AND (Servizio = :Servizio)",
        nullptr, "ParentIDScenario;ID");
    ScenariSistemi.SetPrepared(true);
    Table(ScenariVentilazione, c, "ScenariVentilazione", "ScenariVentilazione");
    ScenariVentilazione.SetPrepared(true);
    // The parameters are positional and must be filled in this order: ParentID of the system, its
    // Servizio, then ParentID of the scenario distribution. Zone_Sistemi serves as a filter only,
    // since the columns selected come from ScenariDistribuzione.
    Sql(ScenariDistribuzioneUtenza, c, "ScenariDistribuzioneUtenza",
        "SELECT ScenariDistribuzione.*" + crlf +
            "FROM Zone_Sistemi INNER JOIN ScenariDistribuzione ON Zone_Sistemi.ID = ScenariDistribuzione.IDSistema" +
            crlf + "WHERE (Zone_Sistemi.ParentID = ?) AND (Zone_Sistemi.Servizio = ?)" + crlf +
            " AND (ScenariDistribuzione.ParentID = ?)",
        nullptr, "IDSistema");
    Sql(Zone_Apparecchiature, c, "Zone_Apparecchiature", "SELECT * FROM Zone_Apparecchiature WHERE IDZona = :ID",
        &dsZone, "IDZona");
    Sql(Zone_Carichi, c, "Zone_Carichi", "SELECT * FROM Zone_CarichiTermici WHERE IDZona = :ID", &dsZone, "IDZona");
    Sql(Subalterni_Fatture, c, "Subalterni_Fatture", "SELECT * FROM Subalterni_Fatture WHERE IDSubalterno = :ID",
        &dsSubalterni, "IDSubalterno");
    Sql(Subalterni_DatiCatastali, c, "Subalterni_DatiCatastali",
        "SELECT * FROM Subalterni_DatiCatastali WHERE ParentID = :ID", &dsSubalterni, "ParentID;Subalterno");
    Sql(Zone_Lampade, c, "Zone_Lampade", "SELECT * FROM Zone_Illuminazione WHERE IDZona = :ID", &dsZone, "IDZona");
    Sql(Subalterni_Elettrico, c, "Subalterni_Elettrico", "SELECT * FROM Subalterni_Elettrico WHERE IDSubalterno = :ID",
        &dsSubalterni, "IDSubalterno");
    Sql(Zone_Diagnosi, c, "Zone_Diagnosi", "SELECT * FROM Zone_Diagnosi WHERE IDZona = :ID", &dsZone, "IDZona");
    // The detail row carries the same ID as its certification instead of a separate link column,
    // so if ID is the key there is at most one row for each.
    Sql(Certificazioni_Legge10, c, "Certificazioni_Legge10", "SELECT * FROM Certificazioni_Legge10 WHERE ID=:ID",
        &dsCertificazioni, "ID");
    Certificazioni_Legge10.SetUseTransaction(true);
    // Unlike Tree, this tree has no Scenario filter and therefore no parameter to set before
    // opening.
    Sql(Contabilizzazione_Tree, c, "Contabilizzazione_Tree",
        "SELECT * FROM Contabilizzazione_Tree ORDER BY ParentID,Posizione");
    Table(Contabilizzazione_GeneratoriTermici, c, "Contabilizzazione_GeneratoriTermici",
          "Contabilizzazione_GeneratoriTermici");
    Table(Contabilizzazione_Edifici, c, "Contabilizzazione_Edifici", "Contabilizzazione_Edifici");
    Table(Contabilizzazione_Subalterni, c, "Contabilizzazione_Subalterni", "Contabilizzazione_Subalterni");
    Table(Contabilizzazione_RadiatoriSubalterno, c, "Contabilizzazione_RadiatoriSubalterno",
          "Contabilizzazione_RadiatoriSubalterno");
    Table(Contabilizzazione_DatiGenerali, c, "Contabilizzazione_DatiGenerali", "Contabilizzazione_DatiGenerali");
    Contabilizzazione_DatiGenerali.SetAutoMasterEdit(true);
    Contabilizzazione_DatiGenerali.SetIndexFieldNames("ID");
    Table(Contabilizzazione_CorpiScaldanti, c, "Contabilizzazione_CorpiScaldanti", "Contabilizzazione_CorpiScaldanti");
    Contabilizzazione_CorpiScaldanti.SetUseTransaction(true);
    Contabilizzazione_CorpiScaldanti.SetAutoMasterEdit(true);
    Table(Contabilizzazione_Valvole, c, "Contabilizzazione_Valvole", "Contabilizzazione_Valvole");
    Contabilizzazione_Valvole.SetUseTransaction(true);
    // Holds the positions of the current valve; the link column is ID_Valvola, matched against the
    // ID of the row in Contabilizzazione_Valvole.
    Sql(Contabilizzazione_PosizioniValvole, c, "Contabilizzazione_PosizioniValvole",
        "SELECT * From Contabilizzazione_PosizioniValvole WHERE ID_Valvola = :ID", &dsContabilizzazione_Valvole,
        "ID_Valvola");
    Contabilizzazione_PosizioniValvole.SetUseTransaction(true);
    Table(Contabilizzazione_Locali, c, "Contabilizzazione_Locali", "Contabilizzazione_Locali");
    Table(Contabilizzazione_Combustibili, c, "Contabilizzazione_Combustibili", "Contabilizzazione_Combustibili");
    Table(Contabilizzazione_Componenti, c, "Contabilizzazione_Componenti", "Contabilizzazione_Componenti");
    Contabilizzazione_Componenti.SetUseTransaction(true);
    Contabilizzazione_Componenti.SetAutoMasterEdit(true);
    Table(Contabilizzazione_Termoregolazione, c, "Contabilizzazione_Termoregolazione",
          "Contabilizzazione_Termoregolazione");
    Contabilizzazione_Termoregolazione.SetAutoMasterEdit(true);
    Table(Contabilizzazione_ContGenerale, c, "Contabilizzazione_ContGenerale", "Contabilizzazione_ContGenerale");
    Contabilizzazione_ContGenerale.SetAutoMasterEdit(true);
    Table(Contabilizzazione_ContStagioni, c, "Contabilizzazione_ContStagioni", "Contabilizzazione_ContStagioni");
    Table(Contabilizzazione_ContPrevisionale, c, "Contabilizzazione_ContPrevisionale",
          "Contabilizzazione_ContPrevisionale");
    Contabilizzazione_ContPrevisionale.SetAutoMasterEdit(true);
    // For these five the dataset name is also the table name, so one string serves both uses in
    // the loop below. A table named differently would need its own Sql() call.
    const struct {
        TQXDataSet *ds;
        const char *name;
    } seasons[] = {
        {&Contabilizzazione_ContStagioni_Generatori, "Contabilizzazione_ContStagioni_Generatori"},
        {&Contabilizzazione_ContStagioni_Vettori, "Contabilizzazione_ContStagioni_Vettori"},
        {&Contabilizzazione_ContStagioni_Subalterni, "Contabilizzazione_ContStagioni_Subalterni"},
        {&Contabilizzazione_ContStagioni_Locali, "Contabilizzazione_ContStagioni_Locali"},
        {&Contabilizzazione_ContStagioni_LocaliUsoCollettivo, "Contabilizzazione_ContStagioni_LocaliUsoCollettivo"},
    };
    // Each becomes a detail of the current season. The second entry, for example, gives "SELECT *
    // FROM Contabilizzazione_ContStagioni_Vettori WHERE IDStagione = :ID".
    for (const auto &s : seasons)
        Sql(*s.ds, c, s.name, std::string("SELECT * FROM ") + s.name + " WHERE IDStagione = :ID",
            &dsContabilizzazione_ContStagioni, "IDStagione");

    // A detail declared above with one of these sources follows nothing until its source is bound
    // here. A new master needs a line in this block as well as a place in the Sql() call of its
    // detail.
    Source(dsStructs, "dsStructs", Strutture);
    Source(dsOpzioni, "dsOpzioni", Opzioni);
    Source(dsCentraliTermiche, "dsCentraliTermiche", CentraliTermiche);
    Source(dsZone, "dsZone", Zone);
    Source(dsZoneSistemi, "dsZoneSistemi", Zone_Sistemi);
    Source(dsCertificazioni, "dsCertificazioni", Certificazioni);
    Source(dsSubalterni, "dsSubalterni", Subalterni);
    Source(dsContabilizzazione_Valvole, "dsContabilizzazione_Valvole", Contabilizzazione_Valvole);
    Source(dsContabilizzazione_Tree, "dsContabilizzazione_Tree", Contabilizzazione_Tree);
    Source(dsContabilizzazione_ContStagioni, "dsContabilizzazione_ContStagioni", Contabilizzazione_ContStagioni);

    // The project's own rows until the scenario mode is switched on.
    Tree.Parameters()[0].SetValue(Variant(false));
    Materiali.Parameters()[0].SetValue(Variant(false));
}

// Connects dataset events to the document's methods. Assigning an event replaces what was there,
// so each event of a dataset holds one handler, and work for a second purpose has to go into the
// same method.
void TDocument::AssignHandlers()
{
    // Turns a member function into an event handler by storing this with it. The handlers are
    // therefore tied to the address of this document, which must outlive their use and must not
    // move.
    auto h = [this](void (TDocument::*method)(TDataSet &)) {
        return [this, method](TDataSet &ds) { (this->*method)(ds); };
    };
    // Shared by the datasets in the list near the end of this method. The loop there overwrites
    // AfterPost, so a dataset with an AfterPost of its own, such as Zone or Materiali, must stay
    // out of that list or its own handler would be lost.
    auto reset = h(&TDocument::CheckAndReset);

    DatiGenerali.BeforePost = h(&TDocument::DatiGeneraliBeforePost);
    DatiGenerali.AfterPost = h(&TDocument::DatiGeneraliAfterPost);
    Tree.OnNewRecord = h(&TDocument::TreeNewRecord);
    // Tree, plants, distributions, fuels, zone systems and scenarios.
    Tree.AfterOpen = h(&TDocument::TreeAfterOpen);
    Tree.BeforePost = h(&TDocument::TreeBeforePost);
    Tree.AfterPost = h(&TDocument::TreeAfterPost);
    Tree.AfterCancel = h(&TDocument::TreeAfterCancel);
    Tree.BeforeDelete = h(&TDocument::TreeBeforeDelete);
    Tree.AfterDelete = h(&TDocument::TreeAfterDelete);
    CentraliTermiche.BeforeInsert = h(&TDocument::CentraliTermicheBeforeInsert);
    CentraliTermiche.OnNewRecord = h(&TDocument::CentraliTermicheNewRecord);
    GeneratoriTermici.AfterOpen = h(&TDocument::GeneratoriTermiciAfterOpen);
    GeneratoriTermici.OnNewRecord = h(&TDocument::GeneratoriTermiciNewRecord);
    // Deleting a generator can leave a fuel without a user, just as deleting a heat load or a bill
    // can, so the same clean-up handler is used for the three.
    GeneratoriTermici.AfterDelete = h(&TDocument::AfterRemoveCombustibile);
    GeneratoriElettrici.OnNewRecord = h(&TDocument::GeneratoriElettriciNewRecord);
    Accumuli.OnNewRecord = h(&TDocument::AccumuliNewRecord);
    // One error handler for both distribution datasets. The error and the action are passed on by
    // reference, so the method can change what the dataset does next.
    auto distributionError = [this](TDataSet &ds, EDatabaseError &e, db::TDataAction &a) {
        DistribuzioneCentralePostError(ds, e, a);
    };
    DistribuzioneCentrale.BeforeOpen = h(&TDocument::DistribuzioneCentraleBeforeOpen);
    DistribuzioneCentrale.BeforePost = h(&TDocument::DistribuzioneCentraleBeforePost);
    DistribuzioneCentrale.OnNewRecord = h(&TDocument::DistribuzioneCentraleNewRecord);
    DistribuzioneCentrale.OnPostError = distributionError;
    DistribuzioneZona.BeforeOpen = h(&TDocument::DistribuzioneZonaBeforeOpen);
    DistribuzioneZona.BeforePost = h(&TDocument::DistribuzioneZonaBeforePost);
    // The same method serves both distribution datasets, so it has to work on the dataset passed
    // to it if the new row is to be filled in the right one.
    DistribuzioneZona.OnNewRecord = h(&TDocument::DistribuzioneCentraleNewRecord);
    DistribuzioneZona.OnPostError = distributionError;
    Combustibili.AfterOpen = h(&TDocument::CombustibiliAfterOpen);
    Combustibili.BeforePost = h(&TDocument::CombustibiliBeforePost);
    Zone_Centrali.BeforePost = h(&TDocument::Zone_CentraliBeforePost);
    Zone_Sistemi.BeforePost = h(&TDocument::Zone_SistemiBeforePost);
    Zone_Sistemi.OnNewRecord = h(&TDocument::Zone_SistemiNewRecord);
    ScenariSistemi.BeforeOpen = h(&TDocument::ScenariSistemiBeforeOpen);
    ScenariSistemi.BeforePost = h(&TDocument::ScenariSistemiBeforePost);
    // Shares its handler with Zone_Sistemi, because both datasets insert into the table
    // Zone_Sistemi.
    ScenariSistemi.OnNewRecord = h(&TDocument::Zone_SistemiNewRecord);
    ScenariDistribuzione.BeforePost = h(&TDocument::ScenariDistribuzioneBeforePost);
    ScenariDistribuzioneUtenza.BeforeOpen = h(&TDocument::ScenariDistribuzioneUtenzaBeforeOpen);
    // Both datasets write rows of ScenariDistribuzione, so both go through the same preparation
    // before a post.
    ScenariDistribuzioneUtenza.BeforePost = h(&TDocument::ScenariDistribuzioneBeforePost);
    ScenariInterventi.OnNewRecord = h(&TDocument::ScenariInterventiNewRecord);
    ScenariInterventi.BeforePost = h(&TDocument::ScenariInterventiBeforePost);
    ScenariVentilazione.OnNewRecord = h(&TDocument::ScenariVentilazioneNewRecord);
    ScenariVentilazione.BeforePost = h(&TDocument::ScenariVentilazioneBeforePost);
    // Deleting a heat load or a bill can leave a fuel unused.
    Zone_Carichi.AfterDelete = h(&TDocument::AfterRemoveCombustibile);
    Subalterni_Fatture.AfterDelete = h(&TDocument::AfterRemoveCombustibile);
    Zone.BeforePost = h(&TDocument::ZoneBeforePost);
    Zone.AfterPost = h(&TDocument::ZoneAfterPost);
    CentraliTermiche.BeforePost = h(&TDocument::CentraliTermicheBeforePost);
    CentraliTermiche.AfterPost = h(&TDocument::CentraliTermicheAfterPost);
    Strutture.BeforePost = h(&TDocument::StruttureBeforePost);
    Stanze.BeforePost = h(&TDocument::StanzeBeforePost);
    Stanze_Strutture.BeforeOpen = h(&TDocument::Stanze_StruttureBeforeOpen);
    Stanze_Strutture_Serramenti.BeforeOpen = h(&TDocument::Stanze_Strutture_SerramentiBeforeOpen);
    GeneratoriTermici.BeforePost = h(&TDocument::GeneratoriTermiciBeforePost);
    GeneratoriTermici.AfterPost = h(&TDocument::GeneratoriTermiciAfterPost);
    GeneratoriElettrici.BeforePost = h(&TDocument::GeneratoriElettriciBeforePost);
    Materiali.BeforePost = h(&TDocument::MaterialiBeforePost);
    Materiali.AfterPost = h(&TDocument::MaterialiAfterPost);
    Materiali.OnNewRecord = h(&TDocument::MaterialiNewRecord);
    Strati.BeforePost = h(&TDocument::StratiBeforePost);
    Materiali.AfterOpen = h(&TDocument::MaterialiAfterOpen);
    // Insert and edit share one method, since either one starts a change of a material. That
    // change ends in AfterPost, AfterCancel or OnPostError, which have handlers of their own.
    Materiali.AfterInsert = h(&TDocument::MaterialiAfterEdit);
    Materiali.AfterEdit = h(&TDocument::MaterialiAfterEdit);
    Materiali.AfterCancel = h(&TDocument::MaterialiAfterCancel);
    Materiali.OnPostError = [this](TDataSet &ds, EDatabaseError &e, db::TDataAction &a) { MaterialiPostError(ds, e, a); };
    Strati.BeforeOpen = h(&TDocument::StratiBeforeOpen);
    Strati.AfterOpen = h(&TDocument::StratiAfterOpen);
    Strati.OnCalcFields = h(&TDocument::StratiCalcFields);
    Vetrate.OnNewRecord = h(&TDocument::VetrateNewRecord);
    Accumuli.BeforePost = h(&TDocument::AccumuliBeforePost);
    Disegno_DatiGenerali.AfterPost = h(&TDocument::Disegno_DatiGeneraliAfterPost);
    Vetrate.AfterPost = h(&TDocument::VetrateAfterPost);
    Certificazioni.BeforeOpen = h(&TDocument::CertificazioniBeforeOpen);
    DatiGenerali.BeforeOpen = h(&TDocument::DatiGeneraliBeforeOpen);
    ScenariVentilazione.BeforeOpen = h(&TDocument::ScenariVentilazioneBeforeOpen);
    CentraliTermiche.BeforeOpen = h(&TDocument::CentraliTermicheBeforeOpen);
    Zone_Carichi.BeforePost = h(&TDocument::Zone_CarichiBeforePost);
    Subalterni_Fatture.BeforePost = h(&TDocument::Subalterni_FattureBeforePost);
    Zone_Lampade.BeforePost = h(&TDocument::Zone_LampadeBeforePost);
    Contabilizzazione_GeneratoriTermici.BeforePost = h(&TDocument::Contabilizzazione_GeneratoriTermiciBeforePost);
    Contabilizzazione_GeneratoriTermici.AfterPost = h(&TDocument::Contabilizzazione_GeneratoriTermiciAfterPost);
    Contabilizzazione_Subalterni.BeforePost = h(&TDocument::Contabilizzazione_SubalterniBeforePost);
    Contabilizzazione_Subalterni.AfterPost = h(&TDocument::Contabilizzazione_SubalterniAfterPost);
    Contabilizzazione_RadiatoriSubalterno.AfterPost = h(&TDocument::Contabilizzazione_RadiatoriSubalternoAfterPost);
    Contabilizzazione_DatiGenerali.BeforePost = h(&TDocument::Contabilizzazione_DatiGeneraliBeforePost);
    Contabilizzazione_Locali.BeforePost = h(&TDocument::Contabilizzazione_LocaliBeforePost);
    Contabilizzazione_Locali.AfterPost = h(&TDocument::Contabilizzazione_LocaliAfterPost);
    Contabilizzazione_Combustibili.AfterPost = h(&TDocument::Contabilizzazione_CombustibiliAfterPost);
    Contabilizzazione_Termoregolazione.BeforePost = h(&TDocument::Contabilizzazione_TermoregolazioneBeforePost);
    Contabilizzazione_ContStagioni.AfterPost = h(&TDocument::Contabilizzazione_ContStagioniAfterPost);
    DatiGenerali.OnNewRecord = h(&TDocument::DatiGeneraliNewRecord);
    DatiGenerali.AfterOpen = h(&TDocument::DatiGeneraliAfterOpen);
    Edifici.OnNewRecord = h(&TDocument::EdificiNewRecord);
    Zone.OnNewRecord = h(&TDocument::ZoneNewRecord);
    Zone.AfterOpen = h(&TDocument::ZoneAfterOpen);
    Zone.OnPostError = [this](TDataSet &ds, EDatabaseError &e, db::TDataAction &a) { ZonePostError(ds, e, a); };
    Stanze.OnNewRecord = h(&TDocument::StanzeNewRecord);
    Disegno_DatiGenerali.AfterOpen = h(&TDocument::Disegno_DatiGeneraliAfterOpen);
    PontiTermici.BeforePost = h(&TDocument::PontiTermiciBeforePost);
    Finestre.BeforePost = h(&TDocument::FinestreBeforePost);
    Vetrate.BeforePost = h(&TDocument::VetrateBeforePost);
    Stanze_Strutture.OnNewRecord = h(&TDocument::Stanze_StruttureNewRecord);
    Stanze_Strutture.BeforePost = h(&TDocument::Stanze_StruttureBeforePost);
    Stanze_Strutture_Serramenti.OnNewRecord = h(&TDocument::Stanze_Strutture_SerramentiNewRecord);
    Stanze_Strutture_Serramenti.BeforePost = h(&TDocument::Stanze_Strutture_SerramentiBeforePost);
    Stanze_Strutture_Ponti.BeforePost = h(&TDocument::Stanze_Strutture_PontiBeforePost);
    Zone_Apparecchiature.BeforePost = h(&TDocument::Zone_ApparecchiatureBeforePost);
    Zone_Diagnosi.BeforePost = h(&TDocument::Zone_DiagnosiBeforePost);
    Subalterni_Elettrico.BeforePost = h(&TDocument::Subalterni_ElettricoBeforePost);
    Certificazioni.AfterOpen = h(&TDocument::CertificazioniAfterOpen);
    Certificazioni.AfterPost = h(&TDocument::CertificazioniAfterPost);

    // The shared handler after the post of every dataset whose changes can
    // make results stale. The detail tables that compare fields get it too,
    // so that their own post resets at once.
    for (TQXDataSet *ds :
         {&Subalterni, &Strutture, &PontiTermici, &Finestre, &Stanze, &Stanze_Strutture, &GeneratoriElettrici,
          &Accumuli, &Zone_Centrali, &DistribuzioneCentrale, &Zone_Sistemi, &DistribuzioneZona, &Combustibili,
          &ScenariInterventi, &ScenariSistemi, &ScenariVentilazione, &Contabilizzazione_DatiGenerali,
          &Contabilizzazione_PosizioniValvole, &Contabilizzazione_Termoregolazione, &Contabilizzazione_ContGenerale,
          &Contabilizzazione_ContPrevisionale, &Contabilizzazione_ContStagioni_Generatori,
          &Contabilizzazione_ContStagioni_Vettori, &Contabilizzazione_ContStagioni_Subalterni,
          &Contabilizzazione_ContStagioni_Locali, &Contabilizzazione_ContStagioni_LocaliUsoCollettivo,
          &Zone_Carichi, &Zone_Lampade, &Subalterni_Fatture, &Stanze_Strutture_Serramenti, &Stanze_Strutture_Ponti,
          &Zone_Apparecchiature, &Zone_Diagnosi, &Subalterni_Elettrico})
        ds->AfterPost = reset;
    // Runs after the shared loop, so a handler assigned in there takes the place of the shared one
    // for the same event. It must also come before GuardPendingReset for its handlers to be
    // wrapped.
    AssignContabilizzazioneHandlers();
}

// A change that is not posted leaves the results as they are: the flag a
// BeforePost raised goes with a cancel, a refused post or a failed write.
void TDocument::GuardPendingReset()
{
    // Goes through the datasets the connection knows, so one that is added to the connection is
    // covered without being named here. Each wrapper keeps a copy of the handler found and calls
    // it, leaving its behaviour as it was.
    for (db::TCustomADODataSet *ds : Connection.DataSets()) {
        db::TDataSetNotifyEvent beforePost = ds->BeforePost;
        // A dataset without a BeforePost has nothing that could raise the flag at this point, so
        // it needs no wrapper.
        if (beforePost)
            ds->BeforePost = [this, beforePost](TDataSet &d) {
                try {
                    beforePost(d);
                } catch (...) {
                    // A handler may raise the flag and then refuse the post by throwing. The flag
                    // belongs to the whole document, so if it stayed up it would be taken for a
                    // change by a later post, perhaps of another dataset. The exception goes on
                    // unchanged, because it is what stops the post.
                    pendingReset_ = false;
                    throw;
                }
            };
        db::TDataSetNotifyEvent afterCancel = ds->AfterCancel;
        ds->AfterCancel = [this, afterCancel](TDataSet &d) {
            // Cleared before the dataset's own handler runs, so that handler sees the state after
            // the cancel. This wrapper is set even where no AfterCancel existed.
            pendingReset_ = false;
            if (afterCancel) afterCancel(d);
        };
        db::TDataSetErrorEvent postError = ds->OnPostError;
        ds->OnPostError = [this, postError](TDataSet &d, EDatabaseError &e, db::TDataAction &action) {
            // Here BeforePost has succeeded but the write has failed, so its catch block did not
            // run and the flag can still be up. The dataset's own handler is called afterwards and
            // still decides on the action.
            pendingReset_ = false;
            if (postError) postError(d, e, action);
        };
    }
}

// --- Opening ---------------------------------------------------------------------------------

void TDocument::OpenDatabase(const std::string &workFile)
{
    // Set again for each opening, because these parameters keep their last value and may still
    // select scenario rows. It has to come before the base opens the file, so that a query run
    // during the opening already filters on false.
    Tree.Parameters()[0].SetValue(Variant(false));
    Materiali.Parameters()[0].SetValue(Variant(false));
    TDocumentBase::OpenDatabase(workFile);
    // With an error_code argument, create_directories stores a file system failure in ec instead
    // of throwing, so the project opens even where the folder cannot be made.
    std::error_code ec;
    fs::create_directories(fs::path(framework::AttachmentsFolder(workFile)), ec);  // a failure is not fatal here
    ValidateZoneClassifications();
    // The storage can be null, in which case there is no layout to load. This and the following
    // steps come after the base call because they work on the opened project.
    if (layout::TKelvoLayoutStorage *storage = LayoutStorage()) storage->Load();
    Retini->Refresh();
    // The result engines can take longer to read than the whole database:
    // they are read when first asked for, and a calculation that stores its
    // own never reads them.
    openedResultsPending_ = true;
    LoadContEngine();
}

// Starts a group of changes whose deferred resets run together at the end. Groups can be nested,
// and each call needs its EndUpdate, on error paths too, or the count stays above zero.
void TDocument::BeginUpdate() { ++updateCount_; }

void TDocument::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, which keeps the count from going below
    // zero.
    if (updateCount_ == 0) return;
    // Only the outermost call runs the resets: after two BeginUpdate calls the count is 2, the
    // first EndUpdate makes it 1 and does nothing more, and the second makes it 0 and runs them.
    if (--updateCount_ == 0) RunDeferredResets();
}

// --- Tree --------------------------------------------------------------------------------------

int TDocument::AddTreeNode(const std::string &nome, const Variant &parentID, int tipo, int posizione)
{
    // Appending fires TreeNewRecord, which fills in Scenario, so the field is not set below. The
    // new node also becomes the current row of Tree.
    Tree.Append();
    try {
        Tree.FieldByName("Nome").SetAsString(nome);
        // A missing parent is stored as null even when it arrives as an empty value, so top-level
        // nodes have one form in the table.
        Tree.FieldByName("ParentID").SetValue(parentID.IsNullOrEmpty() ? Variant::Null() : parentID);
        Tree.FieldByName("Posizione").SetAsInteger(posizione);
        Tree.FieldByName("Tipo").SetAsInteger(tipo);
        Tree.Post();
    } catch (...) {
        // Leaves Tree out of insert mode, so that the half-filled row is not posted by a later
        // action. The state is tested first because the exception can come when the dataset has
        // already left that mode and there is nothing to cancel.
        if (Tree.State() == db::dsInsert || Tree.State() == db::dsEdit) Tree.Cancel();
        throw;
    }
    // Read after the post, while the new row is still the current one.
    return Tree.FieldByName("ID").AsInteger();
}

// Queries the table directly instead of searching the Tree dataset. The current row stays where it
// is, and nodes of both scenario states are found; a name still being edited is not seen until it
// is posted.
std::string TDocument::GetTreeNodeName(const Variant &id)
{
    return db::LookupValue(Connection, "SELECT TOP 1 Nome FROM Tree WHERE (ID = ?)", id).AsString();
}

// Does the same for Contabilizzazione_Tree. The two trees are separate tables, so an ID from Tree
// would find an unrelated node here or none.
std::string TDocument::GetContTreeNodeName(const Variant &id)
{
    return db::LookupValue(Connection, "SELECT TOP 1 Nome FROM Contabilizzazione_Tree WHERE (ID = ?)", id).AsString();
}

// Marks a new node with the current mode. The Tree query filters on this column, so a node with
// the other value would be gone after the next reopening.
void TDocument::TreeNewRecord(TDataSet &dataSet) { dataSet.FieldByName("Scenario").SetAsBoolean(scenarioMode_); }

// --- General data ----------------------------------------------------------------------------

Variant TDocument::GeneralValue(const char *field) const
{
    // Before a project is opened, or with no row in the table, the answer is null instead of an
    // exception, so the getters below can be called at any time.
    if (!DatiGenerali.Active() || DatiGenerali.IsEmpty()) return Variant::Null();
    return DatiGenerali.FieldByName(field).Value();
}

double TDocument::GeneralNumber(const char *field)
{
    // Closed or empty data count as 0, so a caller cannot tell a stored 0 from a missing row;
    // GeneralValue keeps that difference.
    if (!DatiGenerali.Active() || DatiGenerali.IsEmpty()) return 0;
    return db::FieldFloatZero(DatiGenerali, field);
}

int32_t TDocument::GeneralInteger(const char *field) const
{
    if (!DatiGenerali.Active() || DatiGenerali.IsEmpty()) return 0;
    // Reading a field changes nothing; naming a bad value asks the dataset
    // for its table and row.
    return db::FieldIntZero(const_cast<db::TQXDataSet &>(DatiGenerali), field);
}

int32_t TDocument::MetodoCalcolo() const { return GeneralInteger("MetodoCalcolo"); }
bool TDocument::IsCAD() const { return GeneralValue("CAD").AsBoolean(); }
int32_t TDocument::GetTipoVerifica() const { return GeneralInteger("TipoVerifica"); }
int32_t TDocument::GetTipoCalcolo() const { return GeneralInteger("TipoCalcolo"); }
int32_t TDocument::GetClassificazione() const { return GeneralInteger("Classificazione"); }
// An unset method and a stored 0 both give false.
bool TDocument::HasMetodoCalcoloEstivo() const { return GeneralInteger("MetodoCalcoloEstivo") != 0; }
// The kind of project is told by the ID of the general row itself: 3 gives true, while 1 or 2
// gives false.
bool TDocument::IsContabilizzazione() const { return db::VarToIntZero(GeneralValue("ID")) == 3; }

// Looks up one column of a classification in the program archive, not in the project. It gives
// null if the owner is not a TDocsManager, if no classification is set, if there is no archive, or
// if the row is missing or its value empty, so callers have a single case to test.
Variant TDocument::ArchiveClassTemp(const char *column, const Variant &classificazione)
{
    auto *manager = dynamic_cast<framework::TDocsManager *>(Owner());
    if (!manager || classificazione.IsNullOrEmpty()) return Variant::Null();
    framework::TArchiveBase *archive = manager->GetArchiveData();
    if (!archive) return Variant::Null();
    // The classification is bound as a parameter, but a column name cannot be, so it is joined
    // into the text. It must therefore be a fixed name from the code, as in the callers below.
    Variant v = db::LookupValue(archive->Connection,
                                std::string("SELECT ") + column + " FROM Classificazioni WHERE ID = ?", classificazione);
    return v.IsNullOrEmpty() ? Variant::Null() : v;
}

// Passes the raw value and not the integer of GetClassificazione, so an unset classification stays
// null and ends the lookup early instead of searching for ID 0. The overload below takes a
// classification other than the project's.
Variant TDocument::GetClassTemp() { return GetClassTemp(GeneralValue("Classificazione")); }
Variant TDocument::GetClassTemp(const Variant &classificazione) { return ArchiveClassTemp("ClassTemp", classificazione); }
Variant TDocument::GetClassTempEstiva() { return GetClassTempEstiva(GeneralValue("Classificazione")); }
Variant TDocument::GetClassTempEstiva(const Variant &classificazione)
{
    return ArchiveClassTemp("ClassTempEstiva", classificazione);
}

} // namespace kelvo::document
