// Heating plants, their generators, storage tanks and distributions, and the
// electric generators: a plant's services follow from its generators, its
// tanks and zone links follow the plant, a new plant gets its primary
// distributions and its storage folder, and fuels nothing uses are removed.

#include "document/DocumentLocali.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"

#include "engine/envelope/KelvoEngine.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/JetSql.h"

namespace kelvo::document {

using db::TDataSet;

namespace {

using FieldList = std::vector<std::string>;

const FieldList kCampiCentraliTermiche = {
    "TipoSistema", "TipoImpianto", "TipoFunzionamento", "EsisteContabilizzazione", "Ripartizione",
    "RipartizioneVolume", "RipartizioneFabbisogno", "ID_FV", "DistribuzioneRaffComeRisc", "UTAPresente",
    "PortataNomRipresa", "AssorbimentoEleRipresa", "PortataNomMandata", "AssorbimentoEleMandata",
    "PortataNomRecuperatore", "EfficienzaNomRecuperatore", "BatteriaRisc", "BatteriaRiscUmi", "BatteriaRaff",
    "TfBatteriaRisc",
};

const FieldList kGeneratoriTermici = {
    "Tipologia", "Potenza", "PotenzaFocolare", "PotenzaElettrica", "Ubicazione", "RProd", "Pd", "Pf", "Pfbs",
    "RTU100", "RTU30", "TipoBruciatore", "PPompa", "PBruciatore", "Combustibile", "fpfuel", "TipoPompa", "COP",
    "TipoCombustione", "Massa", "ThetaR", "ReCog", "MotoreCog", "CondensazioneRif", "RTUPmin", "TipoApparecchio",
    "VersioneApparecchio", "MetodoCalcolo", "DTwfl", "DTwflmin", "O2fldry", "O2fldrymin", "Tair", "Pcnmin",
    "Pfmin", "Pbrmin", "TipoModulo", "n", "m", "p", "Pint", "Pl0", "WPn", "WPint", "WP0", "Kss", "etagCategoria",
    "etagTipo", "etagCondensazione", "etagF1", "etagF2", "etagF3", "etagF7", "Tskoutrif", "Tscinrif", "Tscin",
    "Tskout", "Tskinrif", "Tskin", "CalcoloAcsSeparato", "NoPerditeCaricoNullo", "TipoSistema", "pdcTipoMacchina",
    "pdcFunzionamento", "pdcModalita", "pdcTOL", "pdcTOffh", "pdcTOffw", "pdcTBivalente", "pdcTCutoffMinh",
    "pdcTCutoffMinw", "pdcTCutoffMaxh", "pdcTCutoffMaxw", "pdcTf", "pdcTipoSorgenteFredda", "pdcZonaPrelievoAria",
    "pdcDati", "pdcDatiPLRNoti", "pdcDatiPLR", "pdcFattoreCorrettivoDichiarato", "pdcFattoreCorrettivo",
    "pdcFattoreCorrettivoGUE", "pdcFattoreCorrettivoEndo", "pdcServiziRecuperi", "pdcFCmin", "cgTipo", "cgMetodo",
    "cgMetodoCurvaPrestazionale", "cgCurvaPrestazionale", "cgToutmax", "cgToutavg", "cgN", "cgpwh", "cgFCtermin",
    "cgFCelmin", "bioTipo", "teleTss", "PotenzaCircolatore", "PompaVariabile", "RipartizioneCarico",
    "pdcVelocitaVentilatore", "pdcSplit", "pdcLunghezzaTubazione", "pdcInternaCanalizzata", "pdcPortataInterna",
    "pdcEsternaCanalizzata", "pdcPortataEsterna", "pdcPortataFissa", "pdcPortataAcqua", "pdcFattoreSporcamento",
    "pdcMiscelaIncongelabile", "pdcGlicole", "pdcDeltaAcquaEv", "pdcFattoreSporcamentoEv",
    "pdcMiscelaIncongelabileEv", "pdcGlicoleEv", "pdcSplitEv", "pdcLunghezzaTubazioneEv", "pdcDeltaAcqua",
    "pdcValvola", "pdcTwCond", "pdcTwEvap", "pdcPnc", "PotenzaScambiatore", "MetodoCalcoloST", "TipoCollettore",
    "eta0", "a1", "a2", "IAM", "solInclinazione", "solOrientamento", "AreaCaptante", "TipologiaSolare", "WPn",
    "TipoTubazioni", "Albedo",
    "EER", "EER2", "EER3", "EER4",
};

const FieldList kGeneratoriElettrici = {
    "MetodoCalcolo", "AreaCaptante", "TipoCalcoloPotenza", "TipoCelle", "FattorePotenza", "Potenza",
    "solInclinazione", "solOrientamento", "Integrazione", "EfficienzaSistema", "Albedo",
};

const FieldList kCampiAccumuli = {
    "TipoSistema", "KNoto", "V", "Ss", "d", "Lambda", "k", "Ts", "IDZona", "Solare", "Vbu", "Integrazione",
};

// Service sets are stored as bits: 1 heating, 2 hot water, 4 cooling.
constexpr int kRiscaldamento = 1, kACS = 2, kRaffrescamento = 4;
constexpr int kServiceBits = kRiscaldamento | kACS | kRaffrescamento;

int ServiceSet(const Variant &value) { return db::VarToIntZero(value) & kServiceBits; }

// Twelve monthly albedo values 0.2, as the record column keeps them.
std::string DefaultAlbedo()
{
    engine::TUNIMonthValues values;
    engine::FillMonthly(values, 0.2);
    return engine::MonthlyW4D2ToStr(values);
}

} // namespace

// --- Plants -------------------------------------------------------------------------------

void TDocument::CentraliTermicheBeforeInsert(TDataSet &)
{
    if (!DistribuzioneCentrale.Active()) DistribuzioneCentrale.Open();
}

void TDocument::CentraliTermicheNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("TipoSistema").SetAsInteger(kRiscaldamento | kACS);
    dataSet.FieldByName("TipoFunzionamento").SetAsInteger(0);
    dataSet.FieldByName("DistribuzioneRaffComeRisc").SetAsBoolean(true);
    dataSet.FieldByName("UTAPresente").SetAsBoolean(false);
    // A ventilation unit has the coils the user gives it, none to start with.
    dataSet.FieldByName("BatteriaRisc").SetAsBoolean(false);
    dataSet.FieldByName("BatteriaRaff").SetAsBoolean(false);
    dataSet.FieldByName("UsaEfficienzaNominale").SetAsBoolean(true);
}

void TDocument::CentraliTermicheBeforePost(TDataSet &dataSet)
{
    if (dataSet.State() == db::dsInsert) {
        const int plant = dataSet.FieldByName("ID").AsInteger();
        if (!DistribuzioneCentrale.Active()) DistribuzioneCentrale.Open();
        for (int service : {0, 1, 2}) {
            DistribuzioneCentrale.Append();
            try {
                DistribuzioneCentrale.FieldByName("IDCentrale").SetAsInteger(plant);
                DistribuzioneCentrale.FieldByName("Primario").SetAsBoolean(true);
                DistribuzioneCentrale.FieldByName("Nome").SetAsString("Primario");
                DistribuzioneCentrale.FieldByName("Servizio").SetAsInteger(service);
                DistribuzioneCentrale.FieldByName("Fluido").SetAsInteger(1);
                DistribuzioneCentrale.Post();
            } catch (...) {
                if (DistribuzioneCentrale.State() == db::dsInsert) DistribuzioneCentrale.Cancel();
                throw;
            }
        }
        AddTreeNode("Accumuli", plant, tree::kAccumuli, 1);
    }
    CheckFieldsChanged(dataSet, kCampiCentraliTermiche);
    plantServicesBefore_ = ServiceSet(dataSet.FieldByName("TipoSistema").OldValue());
}

void TDocument::CentraliTermicheAfterPost(TDataSet &dataSet)
{
    UpdateZoneLinkServices();
    CheckAndReset(dataSet);
}

void TDocument::UpdateZoneLinkServices()
{
    const int services = ServiceSet(CentraliTermiche.FieldByName("TipoSistema").Value());
    if (services == plantServicesBefore_) return;
    const Variant plant = CentraliTermiche.FieldByName("ID").Value();
    std::unique_ptr<db::TQXQuery> links =
        db::NewSQLQuery(Connection, "SELECT * FROM Zone_Centrali WHERE IDCentrale = ?", plant);
    Connection.BeginTrans();
    try {
        links->Open();
        for (links->First(); !links->Eof(); links->Next()) {
            const Variant zone = db::LookupValue(
                Connection,
                "SELECT RiscaldamentoAssente, ACSAssente, RaffrescamentoAssente, ProduzioneACS FROM [Zone] WHERE ID = ?",
                links->FieldByName("IDZona").Value());
            auto flag = [&](int i) { return zone.IsArray() && !zone[i].IsNullOrEmpty() && zone[i].AsBoolean(); };
            int set = services;
            if (flag(0)) set &= ~kRiscaldamento;
            if (flag(1) || !flag(3)) set &= ~kACS;
            if (flag(2)) set &= ~kRaffrescamento;
            links->Edit();
            links->FieldByName("Servizi").SetAsInteger(set);
            PostOrCancel(*links);
        }
        Connection.CommitTrans();
    } catch (...) {
        Connection.RollbackTrans();
        throw;
    }
    RefreshIfBrowsing(Zone_Centrali);
}

// --- Generators ------------------------------------------------------------------------------

void TDocument::GeneratoriTermiciAfterOpen(TDataSet &dataSet)
{
    BeginUpdate();
    try {
        framework::UpdateGeneratorsRProd(dataSet);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TDocument::GeneratoriTermiciNewRecord(TDataSet &dataSet)
{
    const struct {
        const char *field;
        Variant value;
    } defaults[] = {
        {"TipoSistema", Variant(kRiscaldamento | kACS)},
        {"RipartizioneCarico", Variant(0)},
        {"TipoBruciatore", Variant(0)},
        {"MetodoCalcolo", Variant(0)},
        {"TipoModulo", Variant(0)},
        {"UbicazioneTele", Variant(0)},
        {"UbicazioneACS", Variant(0)},
        {"fpfuel", Variant(1)},
        {"TipoCombustione", Variant(0)},
        {"Massa", Variant(0)},
        {"etagCategoria", Variant(0)},
        {"etagTipo", Variant(0)},
        {"etagCondensazione", Variant(0)},
        {"etagF2", Variant(false)},
        {"etagF3", Variant(false)},
        {"etagF7", Variant(0)},
        {"CalcoloAcsSeparato", Variant(false)},
        {"NoPerditeCaricoNullo", Variant(false)},
        {"pdcServiziRecuperi", Variant(kRiscaldamento | kACS)},
        {"Albedo", Variant(DefaultAlbedo())},
        {"GenCombustionePn10", Variant(false)},
    };
    for (const auto &d : defaults) dataSet.FieldByName(d.field).SetValue(d.value);
    engine::ImpostaDefaultGeneratore(dataSet);
}

void TDocument::GeneratoriTermiciBeforePost(TDataSet &dataSet)
{
    CheckFieldsChanged(dataSet, kGeneratoriTermici);
    if (scenarioMode_) {
        plantSystemsStale_ = false;
        return;
    }
    const db::TField &services = dataSet.FieldByName("TipoSistema");
    if (services.OldValue() != services.Value()) plantSystemsStale_ = true;
}

void TDocument::GeneratoriTermiciAfterPost(TDataSet &dataSet)
{
    CheckAndReset(dataSet);
    if (plantSystemsStale_) {
        const Variant plant =
            db::LookupValue(Connection, "SELECT ParentID FROM Tree WHERE ID = ?", dataSet.FieldByName("ID").Value());
        if (plant.IsNullOrEmpty()) plantSystemsStale_ = false;
        else UpdateCentraleSystems(plant);
    }
    DeleteUnusedProjectFuels();
}

void TDocument::GeneratoriElettriciNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("Integrazione").SetAsInteger(0);
    dataSet.FieldByName("EfficienzaSistema").SetAsFloat(0.7);
    dataSet.FieldByName("Albedo").SetAsString(DefaultAlbedo());
    dataSet.FieldByName("TipoCalcoloPotenza").SetAsInteger(0);
}

void TDocument::GeneratoriElettriciBeforePost(TDataSet &dataSet)
{
    CheckFieldsChanged(dataSet, kGeneratoriElettrici);
}

// --- Storage tanks ------------------------------------------------------------------------------

void TDocument::AccumuliNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("KNoto").SetAsBoolean(false);
    dataSet.FieldByName("Solare").SetAsBoolean(false);
}

// The services of the plant above a storage folder (or above the node's
// folder); Null when the node is not under a plant.
int TDocument::ParentPlantServices(const Variant &nodeID)
{
    return ServiceSet(db::LookupValue(Connection,
                                      "SELECT TipoSistema FROM Tree INNER JOIN CentraliTermiche ON CentraliTermiche.ID = "
                                      "Tree.ID WHERE Tree.ID = (SELECT ParentID FROM Tree WHERE ID = ?)",
                                      nodeID));
}

void TDocument::AccumuliBeforePost(TDataSet &dataSet)
{
    if (dataSet.State() == db::dsInsert && Tree.Active() && !Tree.IsEmpty()) {
        const Variant folder = Tree.FieldByName("Tipo").AsInteger() == tree::kAccumuli
                                   ? Tree.FieldByName("ID").Value()
                                   : Tree.FieldByName("ParentID").Value();
        // The services typed for the tank are kept, within the plant's; an
        // untyped tank, or one typed for none of them, serves all the plant's.
        const int plant = ParentPlantServices(folder);
        const int typed = ServiceSet(dataSet.FieldByName("TipoSistema").Value()) & plant;
        dataSet.FieldByName("TipoSistema").SetAsInteger(typed ? typed : plant);
    }
    CheckFieldsChanged(dataSet, kCampiAccumuli);
}

// --- Distributions -------------------------------------------------------------------------------

void TDocument::DistribuzioneCentraleNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("Distribuzione_Tipo").SetAsInteger(0);
    dataSet.FieldByName("Distribuzione_Anno").SetAsInteger(0);
}

void TDocument::DistribuzioneCentralePostError(TDataSet &dataSet, EDatabaseError &error, db::TDataAction &)
{
    auto *ado = dynamic_cast<EADOError *>(&error);
    if (ado && ado->NativeError == db::JetDuplicateKey)
        throw EWarning(dataSet.FieldByName("Nome").AsString() + " già presente.");
}

// --- Service sets ------------------------------------------------------------------------------------

void TDocument::UpdateCentraleSystems(const Variant &plantID)
{
    if (!CentraliTermiche.Active()) CentraliTermiche.Open();
    if (plantID.IsNullOrEmpty() || !CentraliTermiche.Locate("ID", plantID)) return;
    const int plant = db::VarToIntZero(plantID);
    Connection.BeginTrans();
    try {
        CentraliTermiche.Edit();
        std::string sql = "SELECT ";
        for (int i = 0; i < 3; ++i) {
            if (i) sql += ",";
            sql += "SUM(IIF(TipoSistema\\2^" + std::to_string(i) + " MOD 2<>0,1,0)) AS Espr" + std::to_string(i);
        }
        sql += " FROM GeneratoriTermici INNER JOIN Tree ON Tree.ID = GeneratoriTermici.ID WHERE ParentID = ?";
        std::unique_ptr<db::TQXQuery> counts = db::NewSQLQuery(Connection, sql, plant);
        counts->Open();
        int services = kRiscaldamento | kACS;
        if (!counts->IsEmpty()) {
            services = 0;
            for (int i = 0; i < 3; ++i)
                if (db::VarToIntZero(counts->FieldByName("Espr" + std::to_string(i)).Value()) > 0) services |= 1 << i;
        }
        CentraliTermiche.FieldByName("TipoSistema").SetAsInteger(services);

        std::unique_ptr<db::TQXQuery> tanks = db::NewSQLQuery(
            Connection,
            "SELECT Tree.ID AS ID, TipoSistema FROM Tree INNER JOIN Accumuli ON Accumuli.ID = Tree.ID WHERE ParentID = "
            "(SELECT ID FROM Tree WHERE (Tipo = :TIPOACCUMULI) AND (ParentID = :IDCENTRALE))",
            Variant::Array({Variant(tree::kAccumuli), Variant(plant)}));
        tanks->Open();
        std::vector<std::pair<int, int>> tankSets;
        for (tanks->First(); !tanks->Eof(); tanks->Next())
            tankSets.emplace_back(tanks->FieldByName("ID").AsInteger(),
                                  ServiceSet(tanks->FieldByName("TipoSistema").Value()) & services);
        tanks->Close();
        for (const auto &[tank, set] : tankSets) {
            if (set != 0)
                db::ExecSQLParams(Connection, "UPDATE Accumuli SET TipoSistema = " + std::to_string(set) + " WHERE ID = ?",
                                  tank);
            else {
                // The tank's row goes with its node, also where no relation cascades.
                db::ExecSQLParams(Connection, "DELETE * FROM Accumuli WHERE ID = ?", tank);
                db::ExecSQLParams(Connection, "DELETE * FROM Tree WHERE ID = ?", tank);
            }
        }
        db::ExecSQLParams(Connection,
                          "UPDATE (Tree INNER JOIN GeneratoriTermici ON Tree.ID = GeneratoriTermici.ID) INNER JOIN Tree "
                          "AS Tree_1 ON Tree.ParentID = Tree_1.ID SET TipoSistema = (TipoSistema BAND ?) WHERE "
                          "(Tree.Scenario = True) AND (Tree_1.RifID=?)",
                          Variant::Array({Variant(services), Variant(plant)}));
        plantSystemsStale_ = false;
        PostOrCancel(CentraliTermiche);
        Connection.CommitTrans();
    } catch (...) {
        plantSystemsStale_ = false;
        if (CentraliTermiche.State() == db::dsEdit) CentraliTermiche.Cancel();
        if (Connection.InTransaction()) Connection.RollbackTrans();
        RefreshIfBrowsing(CentraliTermiche);
        throw;
    }
    Connection.SetModified(true);
    for (TDataSet *ds : {static_cast<TDataSet *>(&Tree), static_cast<TDataSet *>(&Accumuli),
                         static_cast<TDataSet *>(&GeneratoriTermici)})
        if (ds->Active()) RefreshIfBrowsing(*ds);
    if (OnTreeRefresh) OnTreeRefresh(*this, scenarioMode_ ? TDocumentTree::Scenario : TDocumentTree::Edificio);
}

void TDocument::UpdateAllCentraliSystems()
{
    if (!CentraliTermiche.Active()) CentraliTermiche.Open();
    const Variant current = CentraliTermiche.IsEmpty() ? Variant::Null() : CentraliTermiche.FieldByName("ID").Value();
    std::vector<Variant> plants;
    for (CentraliTermiche.First(); !CentraliTermiche.Eof(); CentraliTermiche.Next())
        plants.push_back(CentraliTermiche.FieldByName("ID").Value());
    CentraliTermiche.DisableControls();
    try {
        for (const Variant &plant : plants) UpdateCentraleSystems(plant);
    } catch (...) {
        if (!current.IsNullOrEmpty()) CentraliTermiche.Locate("ID", current);
        CentraliTermiche.EnableControls();
        throw;
    }
    if (!current.IsNullOrEmpty()) CentraliTermiche.Locate("ID", current);
    CentraliTermiche.EnableControls();
}

// --- Fuels -----------------------------------------------------------------------------------------------

void TDocument::DeleteUnusedProjectFuels()
{
    const int64_t deleted = db::ExecSQLParams(
        Connection,
        "DELETE ID FROM Combustibili WHERE (ID>0) AND (ID NOT IN (SELECT Combustibile FROM (SELECT Combustibile FROM "
        "GeneratoriTermici WHERE Combustibile>0 UNION SELECT Combustibile FROM Subalterni_Fatture WHERE "
        "Combustibile>0 UNION SELECT Combustibile FROM Zone_CarichiTermici WHERE Combustibile>0)))");
    if (deleted <= 0) return;
    Connection.SetModified(true);
    if (Combustibili.Active()) RefreshIfBrowsing(Combustibili);
}

void TDocument::AfterRemoveCombustibile(TDataSet &) { DeleteUnusedProjectFuels(); }

} // namespace kelvo::document
