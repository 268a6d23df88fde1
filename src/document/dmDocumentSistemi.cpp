// Distributions, the document's fuels, the zones' plant links and emission
// systems, and the improvement scenarios: rows that must exist before a
// dataset shows anything, defaults of new rows and the fields whose change
// makes the stored results stale.

#include "document/dmDocument.h"

#include "framework/dmArchiveKelvo.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::document {

using db::TDataSet;

namespace {

using FieldList = std::vector<std::string>;

const FieldList kDistribuzioneZona = {
    "Fluido", "PdAria", "MetodoCalcoloTemperatura", "Tf", "Tr", "Portata", "MetodoCalcoloDistribuzione", "PdAcqua",
    "ArrestoPompa", "AttivazioneRicircolo",
};
const FieldList kDistribuzioneCentrale = {
    "Fluido", "PdAria", "MetodoCalcoloTemperatura", "Tf", "Tr", "Portata", "MetodoCalcoloDistribuzione", "PdAcqua",
    "ArrestoPompa", "UsaDatiUtenza", "AttivazioneRicircolo",
};
const FieldList kCombustibili = {
    "Tipologia", "Stato", "fp", "fprinn", "fem", "PCI", "PCS", "Vairst", "Vflstdry", "MH2Ost", "cgRefH", "cgRefE",
};
const FieldList kZone_Centrali = {"Servizi", "IDDistribuzioneRisc", "IDDistribuzioneAcs", "IDDistribuzioneRaff",
                                  "Posizione"};
const FieldList kZone_Sistemi = {
    "REmiss", "NumTerm", "TerminaliIndex", "P", "PCalcolata", "PareteRiflettente", "PareteNonIsolata", "Pe", "RReg",
    "Regolazione", "RegolazioneCaratteristiche", "RegolazioneImpianto", "ArrestoVentilatore", "femb",
};
const FieldList kScenariSistemi = {
    "REmiss", "NumTerm", "TerminaliIndex", "P", "PCalcolata", "Pe", "RReg", "Regolazione",
    "RegolazioneCaratteristiche", "RegolazioneImpianto", "ArrestoVentilatore", "femb",
};
const FieldList kScenariDistribuzione = {"MetodoCalcoloTemperatura", "Tf", "Tr", "PdAcqua", "ArrestoPompa",
                                         "PompaVariabile", "Portata"};
const FieldList kScenariInterventi = {"Superficie", "Costo", "Detrazioni", "DetrazioniAnni", "ApplicaImpianti"};
const FieldList kScenariVentilazione = {
    "TipoVentilazione", "ServiziVentilazione", "PortataMinVentNaturale", "EfficienzaVentNaturale",
    "CoeffCorrettivoVentNaturale", "Fvet", "CoeffEspVento_e", "CoeffEspVento_f", "TassoRicambio_n50",
    "DirezioneFlussoVentilazione", "Preriscaldamento", "TempImmissioneAriaEstiva", "TempImmissioneAriaInvernale",
    "TassoRicambio_nSegnato", "TipoSensoreVentilazione", "ImpiantoVentilazione", "EfficienzaReg_FCve",
    "ImpiantoClimatizzazioneVentilazione", "EtaV", "Ricambi",
};

// The tables whose rows name a fuel of the document.
const char *const kFuelUsers[] = {"GeneratoriTermici", "Subalterni_Fatture", "Zone_CarichiTermici"};

} // namespace

// --- Completing the distribution rows ---------------------------------------------------------------

void TDocument::CompleteZoneSystemDistributions()
{
    const db::ResultSet missing = Connection.Query(
        "SELECT Zone_Sistemi.ID, Zone_Sistemi.Servizio FROM Zone_Sistemi LEFT JOIN Distribuzione ON Zone_Sistemi.ID = "
        "Distribuzione.IDSistema WHERE Distribuzione.IDSistema IS NULL");
    if (missing.rows.empty()) return;
    Connection.BeginTrans();
    try {
        for (const auto &row : missing.rows)
            db::ExecSQLParams(Connection, "INSERT INTO Distribuzione (IDSistema, Primario, Servizio, Fluido) VALUES (?, ?, ?, ?)",
                              Variant::Array({row[0], Variant(false), row[1], Variant(1)}));
        Connection.CommitTrans();
    } catch (...) {
        Connection.RollbackTrans();
        throw;
    }
    Connection.SetModified(true);
}

void TDocument::CompletePlantPrimaryDistributions()
{
    const db::ResultSet missing = Connection.Query(
        "SELECT CentraliTermiche.ID FROM CentraliTermiche LEFT JOIN Distribuzione ON CentraliTermiche.ID = "
        "Distribuzione.IDCentrale WHERE Distribuzione.IDCentrale IS NULL");
    if (missing.rows.empty()) return;
    Connection.BeginTrans();
    try {
        for (const auto &row : missing.rows)
            for (int service : {0, 1, 2})
                db::ExecSQLParams(Connection,
                                  "INSERT INTO Distribuzione (IDCentrale, Primario, Nome, Fluido, Servizio) VALUES (?, ?, "
                                  "?, ?, ?)",
                                  Variant::Array({row[0], Variant(true), Variant("Primario"), Variant(1),
                                                  Variant(service)}));
        Connection.CommitTrans();
    } catch (...) {
        Connection.RollbackTrans();
        throw;
    }
    Connection.SetModified(true);
}

void TDocument::DistribuzioneZonaBeforeOpen(TDataSet &) { CompleteZoneSystemDistributions(); }
void TDocument::DistribuzioneCentraleBeforeOpen(TDataSet &) { CompletePlantPrimaryDistributions(); }

void TDocument::DistribuzioneZonaBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kDistribuzioneZona); }
void TDocument::DistribuzioneCentraleBeforePost(TDataSet &dataSet)
{
    CheckFieldsChanged(dataSet, kDistribuzioneCentrale);
}

// --- The simulated natural gas ---------------------------------------------------------------------------

// Documents written before the simulated gas had an ID of its own keep it as
// -1, the number the engine gives its own natural gas: the row and every use
// of it move to a free reserved ID, in one transaction.
void TDocument::MoveOldSimulatedGas()
{
    if (!db::SQLHasRecords("SELECT ID FROM Combustibili WHERE ID = -1", Connection)) return;
    int target = kSimulatedGasID;
    if (db::SQLHasRecords("SELECT ID FROM Combustibili WHERE ID = ?", Connection, target))
        target = db::VarToIntZero(db::LookupValue(Connection, "SELECT MIN(ID) FROM Combustibili")) - 1;
    Connection.BeginTrans();
    try {
        db::ExecSQLParams(Connection, "UPDATE Combustibili SET ID = ? WHERE ID = -1", target);
        for (const char *table : kFuelUsers)
            db::ExecSQLParams(Connection, std::string("UPDATE ") + table + " SET Combustibile = ? WHERE Combustibile = -1",
                              target);
        Connection.CommitTrans();
    } catch (...) {
        Connection.RollbackTrans();
        throw;
    }
    Connection.SetModified(true);
    Combustibili.Requery();
    // Datasets opened before this one hold the old number in their rows.
    for (db::TQXDataSet *ds : {&GeneratoriTermici, &Subalterni_Fatture, &Zone_Carichi})
        if (ds->State() == db::dsBrowse) db::RefreshDataSet(*ds, "ID");
}

void TDocument::CombustibiliAfterOpen(TDataSet &dataSet)
{
    MoveOldSimulatedGas();
    if (!Combustibili.Locate("ID", kSimulatedGasID)) {
        auto *manager = dynamic_cast<framework::TDocsManager *>(Owner());
        framework::TArchiveKelvo *archive = manager ? manager->GetBaseArchiveKelvo() : nullptr;
        if (archive) {
            db::TQXDataSet &fuels = archive->Combustibili;
            if (!fuels.Active()) fuels.Open();
            if (fuels.Locate("Tipologia", 1)) {
                dataSet.Append();
                try {
                    db::TField &id = dataSet.FieldByName("ID");
                    const bool readOnly = id.ReadOnly();
                    id.SetReadOnly(false);
                    id.SetAsInteger(kSimulatedGasID);
                    id.SetReadOnly(readOnly);
                    dataSet.FieldByName("Nome").SetAsString(kSimulatedGasName);
                    db::CopyRecordFields(fuels, dataSet, {"ID", "Nome"});
                    dataSet.Post();
                } catch (...) {
                    if (dataSet.State() == db::dsInsert) dataSet.Cancel();
                    throw;
                }
            }
        }
    }
    dataSet.First();
}

void TDocument::CombustibiliBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kCombustibili); }

// --- Zone links and emission systems ------------------------------------------------------------------------

void TDocument::Zone_CentraliBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kZone_Centrali); }
void TDocument::Zone_SistemiBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kZone_Sistemi); }

void TDocument::Zone_SistemiNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("NumTerm").SetAsInteger(1);
    dataSet.FieldByName("femb").SetAsFloat(1);
    dataSet.FieldByName("CorrezioneEtaE").SetAsBoolean(false);
}

// --- Scenarios ------------------------------------------------------------------------------------------------

// The scenarios change the heating systems only.
void TDocument::ScenariSistemiBeforeOpen(TDataSet &)
{
    ScenariSistemi.Parameters().ParamByName("Servizio").SetValue(Variant(0));
}

void TDocument::ScenariSistemiBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kScenariSistemi); }
void TDocument::ScenariDistribuzioneBeforePost(TDataSet &dataSet)
{
    CheckFieldsChanged(dataSet, kScenariDistribuzione);
}

void TDocument::ScenariDistribuzioneUtenzaBeforeOpen(TDataSet &)
{
    ScenariDistribuzioneUtenza.Parameters()[1].SetValue(Variant(0));
}

void TDocument::ScenariInterventiNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("Tipo").SetAsInteger(1);
    dataSet.FieldByName("ApplicaImpianti").SetAsBoolean(true);
}

void TDocument::ScenariInterventiBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kScenariInterventi); }

void TDocument::ScenariVentilazioneNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("ImpiantoClimatizzazioneVentilazione").SetAsBoolean(false);
}

void TDocument::ScenariVentilazioneBeforePost(TDataSet &dataSet)
{
    CheckFieldsChanged(dataSet, kScenariVentilazione);
}

} // namespace kelvo::document
