// When a post changes data the calculation results depend on, the results
// are deleted and the cached engines dropped, with one notice to the user.

#include "document/DocumentLocali.h"
#include "document/dmDocument.h"
#include "document/TreeKinds.h"
#include "engine/rules/SoglieNormative.h"

#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <filesystem>

namespace kelvo::document {

namespace fs = std::filesystem;
using db::TDataSet;

namespace {

using FieldList = std::vector<std::string>;

const FieldList kCampiDatiGenerali = {
    "Comune", "Provincia", "Classificazione", "GradiGiorno", "Zona", "ZonaVento", "ZonaGeo", "Altitudine",
    "Latitudine", "Longitudine", "TempEsterna", "TempEsternaEstiva", "GiorniRisc", "VelVento", "Schermatura",
    "MetodoCalcolo", "URinterna", "Prov1", "Prov2", "CalcoloPontiTermici", "CalcoloTerreno",
    "CalcoloLocaliAdiacenti", "UsaLivelloTerreno", "MetodoCalcoloCapTermica", "MisureLorde", "CT_Intonaci",
    "CT_Isolamento", "CT_Pareti", "CT_Pavimenti", "CT_Piani", "Temperature", "Pressioni", "Irradiazione",
    "GiornoIRisc", "MeseIRisc", "GiornoFRisc", "MeseFRisc", "GiornoIRaffr", "MeseIRaffr", "GiornoFRaffr",
    "MeseFRaffr",
    "PresGen", "PresFeb", "PresMar", "PresApr", "PresMag", "PresGiu", "PresLug", "PresAgo", "PresSet", "PresOtt",
    "PresNov", "PresDic", "LambdaTerreno", "fpel", "etaGh", "etaGw", "Ostruzioni", "VersioneNorme",
    "DetraiCogenerazione", "EnergiaElettricaProdotta", "EnergiaElettricaEsportata", "fpelren", "etapdc",
    "TassoInflazione", "TassoInteresse",
};

const FieldList kStanze = {
    "Area", "Volume", "Ti", "Ricambi", "FA", "ControlloMantenimento", "Pill", "ControlloOttimizzazione",
    "ControlloPresenza", "IlluminamentoMantenuto", "AltezzaPianoLavoro", "ClasseVapore",
};

const FieldList kSubalterni_Fatture = {"DataInizio", "DataFine", "Costo", "Consumo", "Prezzo", "Combustibile"};
const FieldList kZone_Carichi = {"EnergiaAnnuale", "FattoreRecupero", "Combustibile", "Descrizione"};
const FieldList kZone_Lampade = {"TipoLampada", "Numero", "PotenzaNominale"};

bool FieldChanged(const db::TField &field)
{
    const Variant oldValue = field.OldValue();
    if (IsTextField(field)) {
        const std::string oldText = oldValue.IsNullOrEmpty() ? std::string() : oldValue.AsString();
        return oldText != field.AsString();  // letter case counts
    }
    return oldValue != field.Value();
}

void RemoveQuietly(const std::string &path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

} // namespace

// --- Field comparison ---------------------------------------------------------------------------

void TDocument::CheckFieldsChanged(TDataSet &dataSet, const std::vector<std::string> &fieldNames)
{
    if (pendingReset_) return;
    for (const std::string &name : fieldNames) {
        const db::TField *field = dataSet.FindField(name);
        if (!field) dataSet.FieldByName(name);  // raises "Field '...' not found"
        if (FieldChanged(*field)) {
            pendingReset_ = true;
            return;
        }
    }
}

void TDocument::DatiGeneraliBeforePost(TDataSet &dataSet)
{
    if (dataSet.State() == db::dsInsert) {
        pendingReset_ = false;
        return;
    }
    ProponiDataApplicazione(dataSet);
    if (IsMetodoNazionale()) {
        const db::TField &data = dataSet.FieldByName("DataApplicazione");
        const double dm2015 = engine::InizioSoglia(engine::TSoglia::RegoleDM2015);
        if (db::VarToFloatZero(data.OldValue()) < dm2015 && db::VarToFloatZero(data.Value()) >= dm2015) {
            pendingReset_ = true;
            return;
        }
    }
    const db::TField &cad = dataSet.FieldByName("CAD");
    if (!cad.OldValue().AsBoolean() && cad.AsBoolean()) {
        pendingReset_ = true;
        return;
    }
    const db::TField &intervento = dataSet.FieldByName("TipoIntervento");
    const bool oldNew = db::VarToIntZero(intervento.OldValue()) == 1;
    const bool newNew = db::VarToIntZero(intervento.Value()) == 1;
    if (oldNew != newNew) {
        pendingReset_ = true;
        return;
    }
    CheckFieldsChanged(dataSet, kCampiDatiGenerali);
}

void TDocument::DatiGeneraliAfterPost(TDataSet &dataSet) { CheckAndReset(dataSet); }
void TDocument::StanzeBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kStanze); }
void TDocument::Zone_CarichiBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kZone_Carichi); }
void TDocument::Subalterni_FattureBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kSubalterni_Fatture); }
void TDocument::Zone_LampadeBeforePost(TDataSet &dataSet) { CheckFieldsChanged(dataSet, kZone_Lampade); }

// The stored layout changes the rooms a layout-driven calculation builds.
void TDocument::Disegno_DatiGeneraliAfterPost(TDataSet &)
{
    NotifyCalculationReset(false);
    pendingReset_ = false;
}

// --- Columns newer than older templates -----------------------------------------------------

// Every column a dataset adds when it opens. The template declares each of
// them too: a document rebuilt on the template keeps what they hold.
const std::vector<TDocument::TColumnAddedOnOpen> &TDocument::ColumnsAddedOnOpen()
{
    static const std::vector<TColumnAddedOnOpen> columns = {
        {"Stanze_Strutture", "Ff1", "DOUBLE"},
        {"Stanze_Strutture", "ProfonditaFf1", "DOUBLE"},
        {"Stanze_Strutture_Serramenti", "Ff1", "DOUBLE"},
        {"Stanze_Strutture_Serramenti", "ProfonditaFf1", "DOUBLE"},
        {"Certificazioni", "n50BDT", "DOUBLE"},
        // The qualification certificate's compiler and place/date.
        {"DatiGenerali", "DatiCompilatore", "MEMO"},
        {"DatiGenerali", "LuogoDataAttestatoQualificazione", "TEXT(255)"},
        // The energy audit report's descriptive data, edited before it is printed.
        {"DatiGenerali", "DescrizioneDiagnosi", "MEMO"},
        {"DatiGenerali", "PremessaDiagnosi", "MEMO"},
        {"DatiGenerali", "ObiettiviDiagnosi", "MEMO"},
        {"DatiGenerali", "FattibilitaDiagnosi", "MEMO"},
        {"DatiGenerali", "GrandeImpresa", "BOOLEAN DEFAULT 0"},
        {"DatiGenerali", "DenominazioneSociale", "TEXT(255)"},
        {"DatiGenerali", "PartitaIVA", "TEXT(50)"},
        {"DatiGenerali", "UbicazioneSede", "TEXT(255)"},
        {"DatiGenerali", "Numerodipendenti", "LONG"},
        {"DatiGenerali", "Fatturatoannuo", "DOUBLE"},
        {"DatiGenerali", "Bilancioannuo", "DOUBLE"},
        {"DatiGenerali", "ImmagineDiagnosi", "BLOB"},
        {"ScenariVentilazione", "TipoLocaleFCve", "INT"},
        {"ScenariVentilazione", "TipoLocaleVentilazione", "INT"},
        // The design flow temperature of an air-handling unit's heating coil;
        // empty, the coil takes the primary heating network's.
        {"CentraliTermiche", "TfBatteriaRisc", "DOUBLE"},
    };
    return columns;
}

void TDocument::AddMissingColumns(const std::string &table)
{
    for (const TColumnAddedOnOpen &c : ColumnsAddedOnOpen()) {
        if (table != c.Table) continue;
        db::TADODataSet schema;
        Connection.OpenSchema(db::siColumns,
                              Variant::Array({Variant::Null(), Variant::Null(), Variant(table), Variant(c.Column)}),
                              Variant(), schema);
        if (schema.IsEmpty())
            db::ExecSQLParams(Connection, "ALTER TABLE " + table + " ADD COLUMN " + c.Column + " " + c.Type);
    }
}

void TDocument::Stanze_StruttureBeforeOpen(TDataSet &) { AddMissingColumns("Stanze_Strutture"); }
void TDocument::Stanze_Strutture_SerramentiBeforeOpen(TDataSet &) { AddMissingColumns("Stanze_Strutture_Serramenti"); }
void TDocument::CertificazioniBeforeOpen(TDataSet &) { AddMissingColumns("Certificazioni"); }
void TDocument::DatiGeneraliBeforeOpen(TDataSet &) { AddMissingColumns("DatiGenerali"); }
void TDocument::ScenariVentilazioneBeforeOpen(TDataSet &) { AddMissingColumns("ScenariVentilazione"); }
void TDocument::CentraliTermicheBeforeOpen(TDataSet &) { AddMissingColumns("CentraliTermiche"); }

// --- Acting on the flag ---------------------------------------------------------------------------

void TDocument::CheckAndReset(TDataSet &)
{
    if (!pendingReset_) return;
    // Cleared first: a reset that fails must not leave the next post resetting.
    pendingReset_ = false;
    if (IsContabilizzazione()) NotifyContabilizzazioneReset(false);
    else if (scenarioMode_) NotifyScenariosReset(false);
    else NotifyCalculationReset(false);
}

void TDocument::NotifyCalculationReset(bool silent)
{
    if (updateCount_ != 0) {
        deferred_.calc = true;
        deferred_.notice |= !silent;
        return;
    }
    if (ResetCalculation() && !silent) ShowDocumentMessage(TDocumentMessageKind::Information, kRecalcNotice);
}

void TDocument::NotifyScenariosReset(bool silent)
{
    if (updateCount_ != 0) {
        deferred_.scenarios = true;
        deferred_.notice |= !silent;
        return;
    }
    if (ResetScenarios() && !silent) ShowDocumentMessage(TDocumentMessageKind::Information, kRecalcNotice);
}

void TDocument::NotifyContabilizzazioneReset(bool silent)
{
    if (updateCount_ != 0) {
        deferred_.cont = true;
        deferred_.notice |= !silent;
        return;
    }
    if (ResetContabilizzazione() && !silent) ShowDocumentMessage(TDocumentMessageKind::Information, kRecalcNotice);
}

// The resets asked for during a bulk change, with at most one notice.
void TDocument::RunDeferredResets()
{
    const Deferred pending = deferred_;
    deferred_ = Deferred();
    bool found = false;
    if (pending.calc) found |= ResetCalculation();
    if (pending.scenarios) found |= ResetScenarios();
    if (pending.cont) found |= ResetContabilizzazione();
    if (found && pending.notice) ShowDocumentMessage(TDocumentMessageKind::Information, kRecalcNotice);
}

// Without the main results the others can still be there (an interrupted
// calculation, an audit run on its own): they depend on the same data. The
// engines read from them go with them; the main slot is left to whoever
// filled it.
void TDocument::DeleteOtherResultFiles()
{
    const struct {
        int index;
        TEngineSlot slot;
    } files[] = {
        {rfCalcoloRef, TEngineSlot::Ref},       {rfCalcoloRefAPE, TEngineSlot::RefAPE},
        {rfCalcoloNZEB, TEngineSlot::NZEB},     {rfCalcoloDiagnosi, TEngineSlot::Diagnosi},
        {rfScenari, TEngineSlot::Main},         {rfScenariDiagnosi, TEngineSlot::Main},
    };
    bool removed = false;
    for (const auto &f : files) {
        std::error_code ec;
        if (!fs::remove(GetCalcFileName(f.index), ec)) continue;
        removed = true;
        if (f.slot == TEngineSlot::Main) continue;
        // The NZEB slot may hold the reference engine itself.
        if (f.slot == TEngineSlot::Ref && Slot(TEngineSlot::NZEB) == Slot(TEngineSlot::Ref))
            Slot(TEngineSlot::NZEB).reset();
        Slot(f.slot).reset();
    }
    if (removed) Connection.SetModified(true);
}

bool TDocument::ResetCalculation()
{
    if (!HasCalcResults(rfCalcolo)) {
        DeleteOtherResultFiles();
        return false;
    }
    DeleteCalcResults(Connection);
    if (Stanze.Active()) db::RefreshDataSet(Stanze, "ID");
    if (OnTreeRefresh) OnTreeRefresh(*this, TDocumentTree::Edificio);
    EmptyBuildingSlots();
    return true;
}

bool TDocument::ResetScenarios()
{
    if (!HasCalcResults(rfScenari)) return false;
    RemoveQuietly(GetCalcFileName(rfScenari));
    // The audit scenarios are computed from the same scenarios.
    RemoveQuietly(GetCalcFileName(rfScenariDiagnosi));
    Connection.SetModified(true);
    if (OnTreeRefresh) OnTreeRefresh(*this, TDocumentTree::Scenario);
    return true;
}

bool TDocument::ResetContabilizzazione()
{
    if (!HasContabilizzazioneResults()) return false;
    RemoveQuietly(GetContabilizzazioneFileName());
    Connection.SetModified(true);
    if (OnTreeRefresh) OnTreeRefresh(*this, TDocumentTree::Contabilizzazione);
    contEngine_.reset();
    reported_[5] = false;
    return true;
}

std::vector<std::string> TDocument::SaveAs(const std::string &fileName)
{
    if (!WorkFileName().empty()) {
        std::vector<std::string> results;
        for (int index = 0; index < kResultFileCount; ++index) results.push_back(GetCalcFileName(index));
        results.push_back(GetContabilizzazioneFileName());
        for (const std::string &path : results) {
            std::error_code ec;
            if (Attachments().IndexOf(path) >= 0 && !fs::exists(path, ec)) Attachments().Remove(path);
        }
    }
    return framework::TDocumentBase::SaveAs(fileName);
}

void TDocument::DeleteCalcResults(db::TADOConnection &connection)
{
    const std::string workFile = connection.FileName();
    for (int index : {rfCalcolo, rfScenari, rfCalcoloRef, rfCalcoloRefAPE, rfCalcoloNZEB, rfCalcoloDiagnosi,
                      rfScenariDiagnosi})
        RemoveQuietly(GetResultFileName(workFile, index));
    if (auto *qx = dynamic_cast<db::TQXConnection *>(&connection)) qx->SetModified(true);
    db::ExecSQLParams(connection, "UPDATE Stanze SET PotenzaInvernale = NULL");
    if (db::LookupValue(connection, "SELECT CAD FROM DatiGenerali").AsBoolean()) DeleteRooms(connection);
}

void TDocument::DeleteRooms(db::TADOConnection &connection)
{
    db::ExecSQLParams(connection, "DELETE FROM Stanze_Strutture_Serramenti");
    db::ExecSQLParams(connection, "DELETE FROM Stanze_Strutture");
    db::ExecSQLParams(connection, "DELETE FROM Stanze_Strutture_PontiTermici");
    db::ExecSQLParams(connection, "DELETE FROM Stanze");
    db::ExecSQLParams(connection, "DELETE FROM Tree WHERE (Tipo = ?) OR (Tipo = ?)",
                      Variant::Array({Variant(tree::kStanzaNonRiscaldata), Variant(tree::kStanzaRiscaldata)}));
    db::ExecSQLParams(connection,
                      "UPDATE [Zone] SET Volume = NULL, VolumeFormula = NULL, Superficie = NULL, "
                      "SuperficieFormula = NULL, AreaLorda = NULL, AreaLordaFormula = NULL");
}

} // namespace kelvo::document
