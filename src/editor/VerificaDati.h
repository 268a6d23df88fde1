#pragma once
// The data checks of a building before its calculation: each group reads the
// project tables and writes what is missing or invalid into the essential
// list (the calculation does not run) or the important one (it runs). A row
// names the tree item and the control that holds the faulty value.
//
// The regional checks derive from this class and replace single groups.

#include "document/dmDocument.h"
#include "editor/DatiClimaticiRegole.h"
#include "framework/VerificaDatiBase.h"
#include "lib/util/Variant.h"

#include <map>
#include <optional>
#include <string>

namespace kelvo::editor {

class TControlliEdificio {
public:
    TControlliEdificio(framework::TVerificaDatiRules &Liste, document::TDocument &Document);
    virtual ~TControlliEdificio() = default;

    // Every group in the order of the project (or of the scenarios).
    virtual void Esegui();

    // --- shared operations
    // Archivio 1 and 2 rows are placed in the materials or fuels archive.
    void AddCheck(framework::TVerificaDatiTable &Table, int ID, const std::string &Controllo,
                  const std::string &Descrizione, int Archivio = 0, bool Unique = true);
    // A Null or blank value adds the row; a number below zero, or zero where
    // zero is not allowed, adds it with ": valore non valido"; other values
    // (a positive number, a text) add nothing.
    void CheckRequiredValue(const Variant &Value, framework::TVerificaDatiTable &Table, int ID,
                            const std::string &Controllo, const std::string &Descrizione, bool AllowZero = false,
                            int Archivio = 0);
    // The control text of a row on the floor-plan page: the object's
    // identity, then "|" and a control name, then "|" and N when not 0.
    static std::string FormatLocalizzazione(intptr_t Identita, const std::string &ControlName = {}, int N = 0);
    bool IsScenario() const;
    virtual int32_t GetTipoVerifica() const;
    virtual int32_t GetTipoCalcolo() const;

    // --- the groups
    virtual void CheckGeneralData();
    virtual void CheckStructures();
    virtual void CheckWindow(db::TDataSet &Finestra, bool Interna, bool Doppia);
    virtual void CheckElectricGenerators();
    virtual void CheckThermalPlants();
    virtual void CheckThermalGenerators();
    virtual void CheckZones();
    virtual void CheckCertifications();
    // A structure's declared U against the U of its layers.
    void CheckDeclaredTransmittances();
    // The kind of works against the building's year and the renovation items.
    void CheckWorks();
    // The date the checks apply from against the date of the permit.
    void CheckDataApplicazione();
    // What the certificates declare: the independence case and the input data.
    void CheckCertificationDeclarations();
    // The technical report's building, client, designer, works director and declaration.
    void CheckTechnicalReportSubjects();
    // What the stored result lacks to be valid, as the engine's anomaly list
    // names it: one essential row each, on the calculation page. Only the
    // explicit check runs it: before a calculation it would stop the very
    // calculation that replaces the result.
    void CheckValidResult();
    virtual void CheckZoneVentilation(db::TDataSet &Zona);
    virtual void CheckZoneHotWater(db::TDataSet &Zona, int ZoneID);
    void CheckZoneService(int ZoneID, int Servizio, bool &AllMetered);
    void CheckRooms();
    void CheckRoomStructures();
    void CheckScenarioGeneralData();
    void CheckScenarioEnergyPrices();
    void CheckScenarios();
    void CheckScenarioMeasures();
    void CheckMaterials();

    // --- the groups of a project drawn in the floor plan
    void CheckLayoutOrientation();
    void CheckLayoutCoverage();
    void CheckLayoutRooms();
    void CheckLayoutRoomStructures();
    void CheckLayoutThermalBridges();
    // A slab of the layout has the wrong heat-flow direction: the window
    // offers the slab correction.
    bool SolaiDaCorreggere() const { return solaiDaCorreggere_; }

    // --- fuels: the flags gathered over the generators (bit 0 used, bit 1
    // stoichiometric data needed, bit 2 cogeneration references needed)
    using TCombustibileVerifiche = std::map<int, int>;
    void CheckGeneratorFuel(db::TDataSet &Generatore, const std::string &Prefisso, bool TestNull,
                            TCombustibileVerifiche &Combustibili);
    void CheckFuel(db::TDataSet &Combustibile, int Flags);

protected:
    // The ID of the tree node of a fixed page kind (0 when missing).
    int Nodo(int Tipo) const;
    void KeepAlive() { liste_.CheckCancelled(); }
    framework::TVerificaDatiTable &Essenziali() { return liste_.Essenziali; }
    framework::TVerificaDatiTable &Importanti() { return liste_.Importanti; }

    void CheckZoneHasRooms(int ZoneID);
    void CheckZoneEPacsLimit(db::TDataSet &Zona);
    void CheckZonePlantsWithoutService(int ZoneID);
    void CheckZoneAudit(int ZoneID);
    void AddFuelCostCheck(int ID, const std::string &Nome);
    bool EngineHasDefaultFuels();
    bool ZoneHasLayoutRoom(int ZoneID);

    // " (lat; lon) fuori dalla provincia del comune (XX)" for a position outside
    // the area of the site's province, "" otherwise (or when either is empty).
    std::string FuoriProvincia(const Variant &Latitudine, const Variant &Longitudine);

    framework::TVerificaDatiRules &liste_;
    document::TDocument &document_;
    bool solaiDaCorreggere_ = false;
    bool provinciaLetta_ = false;
    std::string provincia_;
    std::optional<TAreaProvincia> areaProvincia_;
};

// True when any of the 12 values is 0 or not a number.
bool HasZeroMonth(const double (&Values)[12]);

// The checks of a season: the day is 1 up to the days of the month in a leap
// year; whether a cooling period meets the heating period.
bool GiornoStagioneValido(int Giorno, int Mese);
struct TStagioni {
    int MeseIRisc = 0, GiornoIRisc = 0, MeseFRisc = 0, GiornoFRisc = 0;
    int MeseIRaffr = 0, GiornoIRaffr = 0, MeseFRaffr = 0, GiornoFRaffr = 0;
};
// The rows the overlap check writes: at the cooling start, at its end.
struct TSovrapposizione {
    bool Inizio = false, Fine = false;
};
TSovrapposizione SovrapposizioneStagioni(const TStagioni &S);

} // namespace kelvo::editor
