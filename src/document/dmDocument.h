#pragma once
// The data module of one open project document: every dataset of the
// project database on the document's one connection, the rules that run on
// their events, the calculation engines and result files kept with the
// document, and the operations editors, reports and exports call on the
// project.
//
// Calculation results live beside the database, in its attachments folder,
// as one XML file per engine. When a post changes data those results depend
// on, the results are deleted, the cached engines dropped and the user told
// once "La modifica effettuata rende necessario il ricalcolo.".

#include "document/ControlMetodoCalcolo.h"
#include "document/DocumentEngines.h"
#include "framework/dmDocumentBase.h"
#include "framework/MemData.h"
#include "framework/dmRetini.h"
#include "document/LayoutModel.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Variant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::engine {
struct TDatoMancante;
}

namespace kelvo::document {

// --- Messages of the document -------------------------------------------------

enum class TDocumentMessageKind { Information, Warning };
// The windows install the box that shows the document's messages; without a
// handler they go to the standard error stream.
using TDocumentMessageHandler = std::function<void(TDocumentMessageKind kind, const std::string &text)>;
TDocumentMessageHandler SetDocumentMessageHandler(TDocumentMessageHandler handler);
void ShowDocumentMessage(TDocumentMessageKind kind, const std::string &text);

inline constexpr const char *kRecalcNotice = "La modifica effettuata rende necessario il ricalcolo.";
inline constexpr const char *kNoTechnicalArchive = "L'archivio dei dati tecnici non è disponibile";
// What a municipality's import tells of a reference datum it did without,
// in the site's words: the wind zone the municipality does not give, the
// province the technical archive lacks (the general data after the import).
std::string MessaggioDatoMancanteComune(const engine::TDatoMancante &Dato, const db::TDataSet &DatiGenerali);

// --- The result files ------------------------------------------------------------

enum TResultFile : int {
    rfCalcolo = 0,         // "calcolo.xml": main engine
    rfCalcoloRef = 1,      // "calcoloRef.xml": reference building, requirement limits
    rfCalcoloRefAPE = 2,   // "calcoloRefAPE.xml": reference building, certificate scale
    rfCalcoloNZEB = 3,     // "calcoloNZEB.xml": reference building, nearly zero energy
    rfCalcoloDiagnosi = 4, // "calcoloDiagnosi.xml": energy audit
    rfScenari = 5,         // "scenari.xml": improvement scenarios
    rfScenariDiagnosi = 6, // "scenariDiagnosi.xml": audit scenarios
};
inline constexpr int kResultFileCount = 7;
inline constexpr const char *kContabilizzazioneFile = "contabilizzazione.xml";

// The engine slots of a document.
enum class TEngineSlot { Main, Ref, NZEB, RefAPE, Diagnosi };

// The tree windows a document refreshes after deleting results behind the user's back.
enum class TDocumentTree { Edificio, Scenario, Contabilizzazione };

class TDocument : public framework::TDocumentBase {
public:
    explicit TDocument(framework::TDocsManagerBase *owner = nullptr);
    ~TDocument() override;

    const framework::TDocumentClass &GetClass() const override;
    // The class object of the project document.
    static const framework::TDocumentClass &ClassRef();

    // Opens the working database: every dataset, the attachments folder, the
    // engines stored with the document.
    void OpenDatabase(const std::string &workFile) override;

    // Bulk changes: while the counter is not 0 the recalculation resets wait;
    // they run, with one notice, when the counter is back at 0.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // --- tree
    // Appends a Tree row and answers its ID; nothing is left behind on failure.
    int AddTreeNode(const std::string &nome, const Variant &parentID, int tipo, int posizione);
    // "" when there is no such row.
    std::string GetTreeNodeName(const Variant &id);
    std::string GetContTreeNodeName(const Variant &id);
    // The values a new room surface ("Stanze_Strutture") or opening
    // ("Stanze_Strutture_Serramenti") starts with, whether its row comes from
    // the dataset or from an element put into a room; none for other tables.
    static std::vector<std::pair<std::string, Variant>> NewRoomItemValues(const std::string &table);
    // A column that a dataset adds to an older database when it opens.
    struct TColumnAddedOnOpen {
        const char *Table, *Column, *Type;
    };
    static const std::vector<TColumnAddedOnOpen> &ColumnsAddedOnOpen();

    // The scenario mode: Tree and Materiali show the scenario rows and new
    // rows of theirs belong to the scenarios; changes reset the scenario results.
    bool ScenarioMode() const { return scenarioMode_; }
    void SetScenarioMode(bool value);

    // --- accessors of the general data (the current DatiGenerali row)
    // A number of the row, Null (or no row) reading 0; text that is no
    // number is refused naming the table, the field and the value.
    double GeneralNumber(const char *field);
    // The same for a column holding an integer or a code.
    int32_t GeneralInteger(const char *field) const;
    // The site's altitude in whole metres; one no site has is refused.
    int32_t SiteAltitude();
    bool IsCAD() const;
    int32_t GetTipoVerifica() const;
    int32_t GetTipoCalcolo() const;
    int32_t GetClassificazione() const;
    bool HasMetodoCalcoloEstivo() const;
    bool IsContabilizzazione() const;
    bool IsMetodoNazionale() const { return MetodoCalcolo() == 0; }
    bool IsMetodoLombardia() const { return MetodoCalcolo() == 2; }
    bool IsMetodoEmiliaRomagna() const { return MetodoCalcolo() == 3; }
    bool IsMetodoPiemonte() const { return MetodoCalcolo() == 4; }
    bool IsMetodoLiguria() const { return MetodoCalcolo() == 5; }
    bool IsMetodoTrento() const { return MetodoCalcolo() == 6; }
    bool IsMetodoRoma() const { return MetodoCalcolo() == 7; }
    bool IsMetodoVeneto() const { return MetodoCalcolo() == 8; }
    bool IsMetodoAbruzzo() const { return MetodoCalcolo() == 9; }
    bool IsMetodoValleDAosta() const { return MetodoCalcolo() == 10; }
    // ClassTemp / ClassTempEstiva of the technical archive's category; Null
    // when there is none (or no archive).
    Variant GetClassTemp();
    Variant GetClassTemp(const Variant &classificazione);
    Variant GetClassTempEstiva();
    Variant GetClassTempEstiva(const Variant &classificazione);
    bool DistributionMethodVisible(bool visible) const { return visible; }

    // --- engines and result files
    TEngineClass GetEngineClass() const;
    // A new engine of the document's class with its rule date and method; not cached.
    IUNIEnginePtr NewEngine();
    // A new, empty engine of the class (its virtual constructor); not cached.
    IUNIEnginePtr CreateEngine(TEngineClass engineClass) const { return Factory()->CreateEngine(engineClass); }
    // The cached engines, loaded from their files on first use (nullptr
    // when there is none). A file that exists but cannot be read is reported
    // once through the message handler and leaves the slot empty. The
    // results of an opened document are read, all linked together, when one
    // of them is first asked for.
    IUNIEnginePtr GetEngine();
    IUNIEnginePtr GetEngineRef();
    IUNIEnginePtr GetEngineNZEB();
    IUNIEnginePtr GetEngineRefAPE();
    IUNIEnginePtr GetEngineDiagnosi();
    // Whether there is a main engine, cached or waiting in the result file of
    // the opened document; never loads.
    bool HasEngine() const;
    // The main engine's errors that void its result (loads it when needed).
    std::vector<std::string> MissingForValidResult() override;
    void LoadEngine();
    // What the loader and the calculation store (nullptr empties the slot).
    void SetEngine(TEngineSlot slot, IUNIEnginePtr engine);
    // Empties every slot of the building calculation.
    void EmptyBuildingSlots();
    ICONTEnginePtr NewContEngine();
    ICONTEnginePtr GetContEngine();
    bool HasContEngine() const { return contEngine_ != nullptr; }
    void LoadContEngine();
    void SetContEngine(ICONTEnginePtr engine);
    // The factory of this document's engines: its own when given, else the
    // program's (SetEngineFactory).
    void SetEngineFactoryOverride(std::shared_ptr<const TEngineFactory> factory) { factory_ = std::move(factory); }

    std::string GetCalcFileName(int index) const;
    static std::string GetResultFileName(const std::string &workFile, int index);
    // The result files as the container knows them: their temporaries, and
    // the size each may inflate to for the document's zones.
    static framework::TEntryRules ContainerEntryRules();
    std::string GetContabilizzazioneFileName() const;
    bool HasCalcResults(int index) const;
    bool HasContabilizzazioneResults() const;
    // Saves without the result files the resets removed: they are no longer
    // attachments of the document, so nothing is reported missing.
    std::vector<std::string> SaveAs(const std::string &fileName) override;
    // An older document's audit-scenario results use the word
    // "ScenariDiagnosi" where "scenari" is read: rewritten once.
    static void FixScenariDiagnosiFile(const std::string &workFile);

    // --- calculation resets
    // Sets the pending-reset flag at the first listed field that changed in
    // the row being posted (unless it is set already).
    void CheckFieldsChanged(db::TDataSet &dataSet, const std::vector<std::string> &fieldNames);
    // After a post: acts on the pending-reset flag and clears it.
    void CheckAndReset(db::TDataSet &dataSet);
    void NotifyCalculationReset(bool silent);
    void NotifyScenariosReset(bool silent);
    void NotifyContabilizzazioneReset(bool silent);
    // Each answers whether its main result file existed.
    bool ResetCalculation();
    bool ResetScenarios();
    bool ResetContabilizzazione();
    bool PendingReset() const { return pendingReset_; }
    // The building results of the database behind any connection; the room
    // results are cleared and, for a layout-driven document, the rooms deleted.
    static void DeleteCalcResults(db::TADOConnection &connection);
    // The rooms and room elements derived from the layout.
    static void DeleteRooms(db::TADOConnection &connection);

    // A tree window showing the document is to refresh its current node.
    std::function<void(TDocument &, TDocumentTree)> OnTreeRefresh;

    // --- data sources of the master links
    db::TDataSource dsStructs, dsOpzioni, dsCentraliTermiche, dsZone, dsZoneSistemi, dsCertificazioni,
        dsSubalterni, dsContabilizzazione_Valvole, dsContabilizzazione_Tree, dsContabilizzazione_ContStagioni;

    // --- the datasets, in the order they open (DatiGenerali, the base's, first)
    db::TQXDataSet Tree, Edifici, Subalterni, Zone, CentraliTermiche, Strutture, PontiTermici, Finestre, Stanze,
        Stanze_Strutture, Stanze_Strutture_Serramenti, Stanze_Strutture_Ponti, GeneratoriTermici,
        GeneratoriElettrici, Materiali, Strati, Accumuli, Memo, Asseverazioni, Opzioni, Tubazioni,
        CentraliElettriche, Zone_Centrali, DistribuzioneCentrale, Zone_Sistemi, Disegno_DatiGenerali, Vetrate,
        DistribuzioneZona, Combustibili, Certificazioni, Certificazioni_Subalterni, Scenari, ScenariInterventi,
        ScenariDistribuzione, ScenariSistemi, ScenariVentilazione, ScenariDistribuzioneUtenza,
        Zone_Apparecchiature, Zone_Carichi, Subalterni_Fatture, Subalterni_DatiCatastali, Zone_Lampade,
        Subalterni_Elettrico, Zone_Diagnosi, Certificazioni_Legge10, Contabilizzazione_Tree,
        Contabilizzazione_GeneratoriTermici, Contabilizzazione_Edifici, Contabilizzazione_Subalterni,
        Contabilizzazione_RadiatoriSubalterno, Contabilizzazione_DatiGenerali, Contabilizzazione_CorpiScaldanti,
        Contabilizzazione_Valvole, Contabilizzazione_PosizioniValvole, Contabilizzazione_Locali,
        Contabilizzazione_Combustibili, Contabilizzazione_Componenti, Contabilizzazione_Termoregolazione,
        Contabilizzazione_ContGenerale, Contabilizzazione_ContStagioni, Contabilizzazione_ContPrevisionale,
        Contabilizzazione_ContStagioni_Generatori, Contabilizzazione_ContStagioni_Vettori,
        Contabilizzazione_ContStagioni_Subalterni, Contabilizzazione_ContStagioni_Locali,
        Contabilizzazione_ContStagioni_LocaliUsoCollettivo;

    // The hatch patterns of the materials: the program archives' and the document's own.
    std::unique_ptr<framework::TRetini> Retini;

    // --- look-ups, climate cache, modes, materials and structures rules
    // Element limits under the document's rules and date; Null where none.
    // Kind: 0 walls, 1 roofs (structure kind 6), 2 other structures, 3
    // windows, 4 glazing. Null for every kind while Zona is empty.
    void GetLimitTransmittance(uint8_t kind, uint8_t second, Variant &result);
    double GetLimitSurfaceMass();
    // Kind: a structure kind.
    void GetLimitPeriodicTransmittance(int kind, Variant &result);
    bool RequiresMassCheck(int kind);
    void GetProvinceCodes(Variant &prov1, Variant &prov2) const;
    bool LayoutUsesLiguriaRules() const;
    bool UsesLivelloTerreno() const;
    bool IsMisureLorde() const;
    // Refills the climate cache of the site from the general data, through
    // the program's technical archive (or the one given).
    void UpdateClimateData();
    void UpdateClimateData(db::TADOConnection &archive);
    // The program's technical archive (provinces, capacity tables); EWarning
    // kNoTechnicalArchive when the program has none.
    db::TADOConnection &TechnicalArchive();
    // The cache, refilled first whenever the site in DatiGenerali changed.
    const engine::TUNIMonthValues &UmiditaRelativeMensili();
    const engine::TUNIMonthValues &TempEsterneMensili();
    double TempEsternaMediaAnnua();
    // Daily irradiation on the horizontal plane, MJ/m2: two series, 1..12 and 13..24.
    const engine::TOneBasedArray<double, 24> &IrradiazioneMensile();
    const engine::TUNIMonthValues &PressioniVaporeMensili();
    // Switches the mode and answers the root of the tree shown (Null when none).
    void SetScenarioMode(bool scenario, Variant &rootID);
    void FillTipoIntervento();
    // The kinds of improvement measure: ID, Descrizione, Categoria (1
    // envelope, 2 plant, 3 renewable sources).
    framework::TMemData TipoIntervento;
    TControlMetodoCalcolo &ControlMetodoCalcolo() { return *controlMetodoCalcolo_; }

    // Materials, layers and structures.
    void MaterialiAfterOpen(db::TDataSet &dataSet);
    // After insert and after edit: what the row held when its edit began.
    void MaterialiAfterEdit(db::TDataSet &dataSet);
    void MaterialiPostError(db::TDataSet &dataSet, EDatabaseError &error, db::TDataAction &action);
    void MaterialiAfterCancel(db::TDataSet &dataSet);
    void StratiBeforeOpen(db::TDataSet &dataSet);
    void StratiAfterOpen(db::TDataSet &dataSet);
    void StratiCalcFields(db::TDataSet &dataSet);
    // Deletes every material no layer uses, scenario materials included.
    void DeleteUnusedMaterials();
    // The layers of a structure of the program archive into a structure of the document.
    void ImportStructureLayers(int sourceStructureID, int targetStructureID);
    // Appends the source structure's layers to the target structure; a
    // material of another database is matched by name or copied with its
    // hatch pattern. One transaction.
    void CopyStructureLayers(db::TADOConnection &sourceConnection, db::TDataSet &sourceMaterials,
                             int targetStructureID, int sourceStructureID);
    // The values of a new glazing row.
    void SetNewGlazingDefaults(db::TDataSet &dataSet);
    // The room structure's gross area less its openings (window area, box
    // and under-sill areas); the opening being edited (by its row ID) counts
    // with the values given; given a window type ID, its openings count with
    // their own area and the box and under-sill areas given. 3 decimals.
    double NetWallArea(int roomStructureID, double grossArea);
    double NetWallArea(int roomStructureID, int openingID, double grossArea, double openingArea, double boxArea,
                       double underSillArea);
    // The outer side of a structure in the condensation check: monthly
    // temperatures and relative humidities (0..1), and whether it touches
    // the ground. Outside air for structure kinds 0, 2 and 6 (a roof 2
    // degrees colder), otherwise the given temperatures and the project's
    // inside humidity.
    void GetStructureBoundary(int structureID, const engine::TUNIMonthValues &defaultTemperatures,
                              engine::TUNIMonthValues &temperatures, engine::TUNIMonthValues &humidities,
                              bool &ground);
    // New glazing rows (the handler calls SetNewGlazingDefaults).
    void VetrateNewRecord(db::TDataSet &dataSet);

private:
    void CreateLookups();
    void CreateTipoInterventoFields();
    IUNIEnginePtr NewRuleEngine();
    bool IsPublicBuilding() const;
    std::vector<Variant> ClimateInputs() const;
    void EnsureClimateData();
    std::unique_ptr<TControlMetodoCalcolo> controlMetodoCalcolo_;
    engine::TUNIMonthValues umiditaRelativeMensili_{}, tempEsterneMensili_{}, pressioniVaporeMensili_{};
    engine::TOneBasedArray<double, 24> irradiazioneMensile_{};
    double tempEsternaMediaAnnua_ = 0;
    bool climateValid_ = false;
    std::vector<Variant> climateInputs_;
    bool MaterialChanged(db::TDataSet &dataSet) const;
    void FinishMaterialTransaction(bool commit);
    Variant DocumentMaterialFor(db::TDataSet &sourceMaterials, const Variant &sourceID);
    // The change being posted edits an existing material; its values when the edit began.
    bool materialEdit_ = false;
    std::vector<std::pair<std::string, Variant>> materialSnapshot_;
    // The transaction MaterialiBeforePost opened is still open.
    bool materialTransaction_ = false;

public:
    // --- end of look-ups, climate cache, modes, materials and structures rules

    // --- handlers of the dataset events
    void DatiGeneraliBeforePost(db::TDataSet &dataSet);
    void DatiGeneraliAfterPost(db::TDataSet &dataSet);
    void TreeNewRecord(db::TDataSet &dataSet);
    void ZoneBeforePost(db::TDataSet &dataSet);
    void ZoneAfterPost(db::TDataSet &dataSet);
    void CentraliTermicheBeforePost(db::TDataSet &dataSet);
    void CentraliTermicheAfterPost(db::TDataSet &dataSet);
    void StruttureBeforePost(db::TDataSet &dataSet);
    void StanzeBeforePost(db::TDataSet &dataSet);
    void Stanze_StruttureBeforeOpen(db::TDataSet &dataSet);
    void Stanze_Strutture_SerramentiBeforeOpen(db::TDataSet &dataSet);
    void GeneratoriTermiciBeforePost(db::TDataSet &dataSet);
    void GeneratoriTermiciAfterPost(db::TDataSet &dataSet);
    void GeneratoriElettriciBeforePost(db::TDataSet &dataSet);
    void MaterialiBeforePost(db::TDataSet &dataSet);
    void MaterialiAfterPost(db::TDataSet &dataSet);
    void MaterialiNewRecord(db::TDataSet &dataSet);
    void StratiBeforePost(db::TDataSet &dataSet);
    void AccumuliBeforePost(db::TDataSet &dataSet);
    void Disegno_DatiGeneraliAfterPost(db::TDataSet &dataSet);
    void VetrateAfterPost(db::TDataSet &dataSet);
    void CertificazioniBeforeOpen(db::TDataSet &dataSet);
    void DatiGeneraliBeforeOpen(db::TDataSet &dataSet);
    void ScenariVentilazioneBeforeOpen(db::TDataSet &dataSet);
    void CentraliTermicheBeforeOpen(db::TDataSet &dataSet);
    void Zone_CarichiBeforePost(db::TDataSet &dataSet);
    void Subalterni_FattureBeforePost(db::TDataSet &dataSet);
    void Zone_LampadeBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_GeneratoriTermiciBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_GeneratoriTermiciAfterPost(db::TDataSet &dataSet);
    void Contabilizzazione_SubalterniBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_SubalterniAfterPost(db::TDataSet &dataSet);
    void Contabilizzazione_RadiatoriSubalternoAfterPost(db::TDataSet &dataSet);
    void Contabilizzazione_DatiGeneraliBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_LocaliBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_LocaliAfterPost(db::TDataSet &dataSet);
    void Contabilizzazione_CombustibiliAfterPost(db::TDataSet &dataSet);
    void Contabilizzazione_TermoregolazioneBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContStagioniAfterPost(db::TDataSet &dataSet);

    // --- general data, zones, rooms, envelope and layout rules
    void DatiGeneraliNewRecord(db::TDataSet &dataSet);
    // The rules follow the date the permit was requested: a date typed there
    // becomes the date the checks apply from, unless that was typed too.
    void ProponiDataApplicazione(db::TDataSet &dataSet);
    void DatiGeneraliAfterOpen(db::TDataSet &dataSet);
    // Copies the current commune record of the climatic-data archive into
    // DatiGenerali (already in edit), with the wind speed and heating days;
    // what the record leaves empty of its province's own data comes from
    // the province's climate-station record.
    void AssignComune(db::TDataSet &comune);
    void EdificiNewRecord(db::TDataSet &dataSet);
    void ZoneNewRecord(db::TDataSet &dataSet);
    void ZoneAfterOpen(db::TDataSet &dataSet);
    void ZonePostError(db::TDataSet &dataSet, EDatabaseError &error, db::TDataAction &action);
    // The emission systems and secondary distributions of the current zone,
    // one a service (heating, hot water, cooling).
    void CreateZoneSystems();
    void StanzeNewRecord(db::TDataSet &dataSet);
    void Disegno_DatiGeneraliAfterOpen(db::TDataSet &dataSet);
    void PontiTermiciBeforePost(db::TDataSet &dataSet);
    void FinestreBeforePost(db::TDataSet &dataSet);
    void VetrateBeforePost(db::TDataSet &dataSet);
    void Stanze_StruttureNewRecord(db::TDataSet &dataSet);
    void Stanze_StruttureBeforePost(db::TDataSet &dataSet);
    void Stanze_Strutture_SerramentiNewRecord(db::TDataSet &dataSet);
    void Stanze_Strutture_SerramentiBeforePost(db::TDataSet &dataSet);
    void Stanze_Strutture_PontiBeforePost(db::TDataSet &dataSet);
    void Zone_ApparecchiatureBeforePost(db::TDataSet &dataSet);
    void Zone_DiagnosiBeforePost(db::TDataSet &dataSet);
    void Subalterni_ElettricoBeforePost(db::TDataSet &dataSet);
    void CertificazioniAfterOpen(db::TDataSet &dataSet);
    void CertificazioniAfterPost(db::TDataSet &dataSet);
    // The audit row of the current zone.
    void EnsureZoneDiagnosi();
    // Category checks against the program's technical archive; each answers
    // whether it changed something.
    bool FixZoneSubClassificazione(db::TDataSet &zoneRow);
    bool ValidateRoomUses(const Variant &zoneID);
    bool ValidateLayoutRoomUses(int zoneID);  // 0: every zone
    void ValidateZoneClassifications();

    // The floor-plan layout of the document (nullptr while no layout
    // subsystem registered its storage).
    layout::TKelvoLayoutStorage *LayoutStorage();
    void SetLayoutStorage(std::unique_ptr<layout::TKelvoLayoutStorage> storage);
    // Something the synchronisation left out, for the data check.
    struct TLayoutSyncWarning {
        int ID = 0;              // tree node where it lies (room or element)
        std::string Controllo;   // kind of finding
        std::string Descrizione;
    };
    // Rebuilds rooms, room elements and zone totals from the layout, in one
    // transaction; step runs once per room and once per room part.
    std::vector<TLayoutSyncWarning> SyncRoomsFromLayout(const std::function<void()> &step,
                                                        bool skipRoomsWithoutZone);
    void ResetRooms();
    void ResetLayout();
    // Tree was being edited when the rooms changed under it: refresh it
    // after its next post or cancel.
    bool TreeRefreshPending() const { return treeRefreshPending_; }
    void SetTreeRefreshPending(bool value) { treeRefreshPending_ = value; }

private:
    void FinishZoneTransaction(bool commit);
    // The column of the technical archive's rows for the parameter; False
    // when the document has no technical archive to ask.
    bool CategoryArchiveValues(const std::string &sql, const Variant &param, const std::string &column,
                               std::vector<Variant> &values);
    Variant glazingOldU_;
    bool zoneSubclassChanged_ = false;
    bool zoneSystemsPending_ = false;
    bool zoneTransaction_ = false;
    bool treeRefreshPending_ = false;
    bool layoutStorageMade_ = false;
    std::unique_ptr<layout::TKelvoLayoutStorage> layoutStorage_;

public:
    // --- end of general data, zones, rooms, envelope and layout rules

    // --- tree, plant, distribution and scenario rules
    void TreeAfterOpen(db::TDataSet &dataSet);
    void TreeBeforePost(db::TDataSet &dataSet);
    void TreeAfterPost(db::TDataSet &dataSet);
    void TreeAfterCancel(db::TDataSet &dataSet);
    void TreeBeforeDelete(db::TDataSet &dataSet);
    void TreeAfterDelete(db::TDataSet &dataSet);
    void CentraliTermicheBeforeInsert(db::TDataSet &dataSet);
    void CentraliTermicheNewRecord(db::TDataSet &dataSet);
    // The services of the zone links to the current plant follow its
    // services when the post changed them.
    void UpdateZoneLinkServices();
    void GeneratoriTermiciAfterOpen(db::TDataSet &dataSet);
    void GeneratoriTermiciNewRecord(db::TDataSet &dataSet);
    void GeneratoriElettriciNewRecord(db::TDataSet &dataSet);
    void AccumuliNewRecord(db::TDataSet &dataSet);
    void DistribuzioneCentraleNewRecord(db::TDataSet &dataSet);
    void DistribuzioneCentralePostError(db::TDataSet &dataSet, EDatabaseError &error, db::TDataAction &action);
    // A plant's services from its generators; its tanks and the scenario
    // copies of its generators keep only those. One transaction.
    void UpdateCentraleSystems(const Variant &plantID);
    void UpdateAllCentraliSystems();
    // Deletes the fuels (positive IDs only) that no generator, bill or heat
    // load uses.
    void DeleteUnusedProjectFuels();
    void AfterRemoveCombustibile(db::TDataSet &dataSet);
    void DistribuzioneZonaBeforeOpen(db::TDataSet &dataSet);
    void DistribuzioneZonaBeforePost(db::TDataSet &dataSet);
    void DistribuzioneCentraleBeforeOpen(db::TDataSet &dataSet);
    void DistribuzioneCentraleBeforePost(db::TDataSet &dataSet);
    // Every zone system without a distribution row gets one of its own
    // service (not primary, first heat carrier); callable by the zone rules.
    void CompleteZoneSystemDistributions();
    // Every plant without any distribution row gets its three primary rows.
    void CompletePlantPrimaryDistributions();
    void CombustibiliAfterOpen(db::TDataSet &dataSet);
    void CombustibiliBeforePost(db::TDataSet &dataSet);
    void Zone_CentraliBeforePost(db::TDataSet &dataSet);
    void Zone_SistemiBeforePost(db::TDataSet &dataSet);
    void Zone_SistemiNewRecord(db::TDataSet &dataSet);
    void ScenariSistemiBeforeOpen(db::TDataSet &dataSet);
    void ScenariSistemiBeforePost(db::TDataSet &dataSet);
    void ScenariDistribuzioneBeforePost(db::TDataSet &dataSet);
    void ScenariDistribuzioneUtenzaBeforeOpen(db::TDataSet &dataSet);
    void ScenariInterventiNewRecord(db::TDataSet &dataSet);
    void ScenariInterventiBeforePost(db::TDataSet &dataSet);
    void ScenariVentilazioneNewRecord(db::TDataSet &dataSet);
    void ScenariVentilazioneBeforePost(db::TDataSet &dataSet);
    // The document's simulated natural gas. Not -1: the engine numbers the
    // natural gas it adds for its default plants -1, and two fuels with one
    // ID must never meet there. Older documents' row -1 is moved on opening.
    static constexpr int kSimulatedGasID = -2;
    static constexpr const char *kSimulatedGasName = "Gas naturale simulato";

private:
    void BuildDefaultTree();
    void BuildScenarioTree();
    void UpgradeTree();
    void InsertTreeNodeBefore(int beforeKind, const std::string &nome, int tipo);
    void ReadHeatingSeason();
    int AddTreeObject(db::TQXDataSet &objects, const std::string &nome, const Variant &parentID, int tipo,
                      int posizione);
    void MoveOldSimulatedGas();
    int ParentPlantServices(const Variant &nodeID);
    bool nodeMoved_ = false;
    bool plantSystemsStale_ = false;
    Variant staleParentID_;
    int plantServicesBefore_ = 0;

public:
    // --- end of tree, plant, distribution and scenario rules

    // --- accounting
    // The heat-cost accounting tree, its single-row tables, its generators,
    // fuels, dwelling units, emitters, valves and seasons.
    void Contabilizzazione_TreeAfterOpen(db::TDataSet &dataSet);
    void Contabilizzazione_TreeBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_TreeAfterPost(db::TDataSet &dataSet);
    void Contabilizzazione_TreeAfterDelete(db::TDataSet &dataSet);
    void Contabilizzazione_DatiGeneraliBeforeOpen(db::TDataSet &dataSet);
    void Contabilizzazione_DatiGeneraliAfterOpen(db::TDataSet &dataSet);
    void Contabilizzazione_TermoregolazioneAfterOpen(db::TDataSet &dataSet);
    void Contabilizzazione_GeneratoriTermiciNewRecord(db::TDataSet &dataSet);
    void Contabilizzazione_GeneratoriTermiciAfterDelete(db::TDataSet &dataSet);
    void Contabilizzazione_PosizioniValvoleBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ValvoleBeforeDelete(db::TDataSet &dataSet);
    void Contabilizzazione_ValvoleAfterDelete(db::TDataSet &dataSet);
    void Contabilizzazione_RadiatoriSubalternoNewRecord(db::TDataSet &dataSet);
    void Contabilizzazione_RadiatoriSubalternoBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_CombustibiliNewRecord(db::TDataSet &dataSet);
    void Contabilizzazione_CombustibiliBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContGeneraleAfterOpen(db::TDataSet &dataSet);
    void Contabilizzazione_ContGeneraleBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContPrevisionaleAfterOpen(db::TDataSet &dataSet);
    void Contabilizzazione_ContPrevisionaleBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContStagioniAfterOpen(db::TDataSet &dataSet);
    void Contabilizzazione_ContStagioniBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContStagioni_SubalterniBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContStagioni_GeneratoriBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContStagioni_LocaliBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContStagioni_LocaliUsoCollettivoBeforePost(db::TDataSet &dataSet);
    void Contabilizzazione_ContStagioni_VettoriBeforePost(db::TDataSet &dataSet);
    // Leaves the scenario mode and shows the accounting tree (built when
    // empty); rootID: the first node of kind 200 (accounting True) or 1, Null
    // when none.
    void OpenContabilizzazioneTree(bool accounting, Variant &rootID);
    // Appends an accounting tree row and answers its ID; nothing is left
    // behind on failure.
    int AddContTreeNode(const std::string &nome, const Variant &parentID, int tipo, int posizione);
    // A fuel's uses: those of all the generators burning it, or the
    // document's accounted services when none does. -1 does nothing.
    void UpdateFuelUses(int fuelID);
    void UpdateAllFuelUses();
    // Removes the fuels (never the electricity row) that no generator burns.
    void DeleteUnusedFuels();
    // The general accounting row's totals and shares from the dwelling units.
    void UpdateContGenerale();
    // A generator's Climatizzazione, ACS or AltriUsi changed in its last post.
    bool ContUsesChanged() const { return contUsesChanged_; }

private:
    void AssignContabilizzazioneHandlers();
    void BuildContabilizzazioneTree();
    void CompleteSeasonRows(const Variant &seasonID);
    void EnsureObjectSeasonRows(const char *table, const char *objectColumn, const Variant &objectID);
    void ContFieldCheck(db::TDataSet &dataSet, const std::vector<std::string> &fieldNames);
    void RefreshContTree();
    bool contUsesChanged_ = false;
    bool contNodeMoved_ = false;
    bool contTreeRefreshPending_ = false;
    // Default rows being written: they leave the results as they are.
    bool contDefaults_ = false;
    // The fuel a generator burnt before its post, when the post changes it.
    Variant contOldFuel_;
    Variant deletedValveID_;

public:
    // --- end of accounting

private:
    int32_t MetodoCalcolo() const;
    Variant GeneralValue(const char *field) const;
    void DeclareDataSets();
    void AssignHandlers();
    void GuardPendingReset();
    void RunDeferredResets();
    void AddMissingColumns(const std::string &table);
    void DeleteOtherResultFiles();
    Variant ArchiveClassTemp(const char *column, const Variant &classificazione);

    std::shared_ptr<const TEngineFactory> Factory() const;
    IUNIEnginePtr &Slot(TEngineSlot slot) { return slots_[size_t(slot)]; }
    IUNIEnginePtr LoadSlot(TEngineSlot slot, int index);
    void LoadOpenedResults();
    void ReportLoadFailure(TEngineSlot slot, const std::string &fileName, const std::exception &error);

    int updateCount_ = 0;
    bool pendingReset_ = false;
    bool scenarioMode_ = false;
    // Resets asked for while the update counter was not 0.
    struct Deferred {
        bool calc = false, scenarios = false, cont = false;
        bool notice = false;  // at least one of them was not silent
    } deferred_;

    std::shared_ptr<const TEngineFactory> factory_;
    std::array<IUNIEnginePtr, 5> slots_;
    // Opened with its results still in their files: the first getter reads them.
    bool openedResultsPending_ = false;
    ICONTEnginePtr contEngine_;
    // Slots whose unreadable file was reported already (index 5: accounting).
    std::array<bool, 6> reported_{};
};

// --- schema upgrade and data migrations
// Name and province of the climate archive's municipality with that ISTAT
// code (kind 25); False when there is none.
using TComuneLookup = std::function<bool(const Variant &codice, std::string &nome, std::string &provincia)>;
// The look-up the upgrades use (none: every municipality counts as not found);
// answers the previous one.
TComuneLookup SetUpgradeComuneLookup(TComuneLookup lookup);
// MajorVersion * 256 + MinorVersion of the first _Versione row; 0 when it cannot be read.
uint16_t ReadOldVersion(db::SqliteDatabase &oldDatabase);
// The data conversions of a rebuild: oldDatabase as it was (only read),
// newDatabase on the template's structure with the old rows copied. One
// transaction on newDatabase: a failing step leaves it as it was and raises.
void UpgradeDocumentData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase,
                         const TComuneLookup &lookup);
void UpgradeDocumentData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase);
// After the rebuilt file replaced the old one, with the attachments beside it.
void ConvertDocumentDatabase(db::TQXConnection &connection, uint16_t oldVersion);
// --- end of schema upgrade and data migrations

// Registers the project document as the program's document class.
void RegisterDocumentClass();

// --- previous-generation documents
// Registers the filters of ".kvdoc" documents and their zip backups (once).
void RegisterKelvo2DocumentFilters();
// --- end of previous-generation documents

} // namespace kelvo::document
