#pragma once
// Builds a complete calculation engine from the tables of a project
// document: the only road from the database to the engine. A loader is made
// for one calculation step, runs Load once and is dropped; the new engine
// reaches the document only when every step has completed, so a failing step
// leaves the document's engines as they were.
//
// Queries run on the document's connection with "?" parameters; rows of the
// improvement scenarios (Tree.Scenario) never reach the engine.

#include "document/DocumentEngines.h"
#include "engine/core/Main.h"
#include "lib/db/GenUtilsData.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace kelvo::document {
class TDocument;
class TControlMetodoCalcolo;
} // namespace kelvo::document

namespace kelvo::engine {

class IUNILocaleStruttura;
class IUNICentraleTermica;
class IUNIGeneratore;
class IUNICentraleElettrica;
class IUNIDistribuzione;
class IUNIStruttura;
class IUNIStrato;
class IUNIVetrata;
class IUNIPonteTermico;
class IUNIFinestra;

class TEngineLoader {
public:
    // The document is not owned; it outlives the loader.
    explicit TEngineLoader(document::TDocument &Document);
    TEngineLoader(const TEngineLoader &) = delete;
    TEngineLoader &operator=(const TEngineLoader &) = delete;

    // Builds a new engine of the class, runs the ten steps in their order,
    // applies the document's settings to it and hands it to the document:
    // its audit engine when Diagnosi is set, else its main engine.
    // Any failure propagates and the document keeps the engines it had.
    void Load(document::TEngineClass EngineClass, bool Diagnosi);

    // The first two operations of Load: a new engine of the class with its
    // audit flags set. The steps below then fill it (tests run them one by one).
    void CreaEngine(document::TEngineClass EngineClass, bool Diagnosi);
    const IUNIEnginePtr &GetEngine() const { return FEngine; }
    document::TDocument &GetDocument() const { return FDocument; }
    document::TControlMetodoCalcolo &GetControlMetodoCalcolo() const { return FControlMetodoCalcolo; }

    // --- The ten steps, in the order Load runs them
    void LoadDatiGenerali();        // 1: site, climate, carriers, seasons, heat capacity
    void LoadCombustibili();        // 2: fuels burnt by the plants that serve a zone
    void LoadStrutture();           // 3: structures, doors and their layers
    void LoadVetrate();             // 4: glazing used by a window
    void LoadPontiTermici();        // 5: thermal bridges
    void LoadFinestre();            // 6: windows placed in a room wall
    void LoadCentraliElettriche();  // 7: electric plants with their generators
    void LoadCentraliTermiche();    // 8: heating plants named by a zone
    void LoadZone();                // 9: buildings, units, zones, rooms and their elements
    void LoadCertificazioni();      // 10: certificates and their dwelling units

    // ======================================================================
    // Per-row routines, one block per group of steps. Each block is edited
    // only by the code of its own group.

    // --- general data and document settings
    void LoadCapacitaTermica();
    // A room structure without a facade of its own gets "{ID=n}": every
    // surface then belongs to a named facade.
    static void EnsureFacciata(IUNILocaleStruttura &LocaleStruttura);
    // --- end general data

    // --- fuels and envelope elements
    // Each routine adds one item to the engine's catalogue from a row shaped
    // like the table it names, with the row's ID, and answers the new item.
    // An integer code outside its list raises EUNIException naming the row.
    static IUNICombustibilePtr LoadCombustibile(const IUNIEnginePtr &Engine, db::TDataSet &Record);
    // A Strutture row with the Tipo of its tree node: 50 a structure, else a door.
    static std::shared_ptr<IUNIStruttura> LoadStruttura(const IUNIEnginePtr &Engine, db::TDataSet &Record);
    // A layer row (IDStrato, SpessoreStrato and the material's columns).
    static std::shared_ptr<IUNIStrato> LoadStrato(IUNIStruttura &Struttura, db::TDataSet &Record);
    static std::shared_ptr<IUNIVetrata> LoadVetrata(const IUNIEnginePtr &Engine, db::TDataSet &Record);
    // MisureLorde: the document gives gross measurements, so the external Psie applies.
    static std::shared_ptr<IUNIPonteTermico> LoadPonteTermico(const IUNIEnginePtr &Engine, db::TDataSet &Record,
                                                              bool MisureLorde);
    // Glazing, bridge and sill structure are looked up among those already loaded.
    static std::shared_ptr<IUNIFinestra> LoadFinestra(const IUNIEnginePtr &Engine, db::TDataSet &Record);
    // --- end fuels and envelope elements

    // --- electric and heating plants
    // One row of GeneratoriElettrici (or of a table with its columns) as a
    // new generator of the plant.
    static void LoadGeneratoreFV(IUNICentraleElettrica &Centrale, db::TDataSet &Record);
    // A whole distribution from a Distribuzione-shaped record: its air ducts,
    // then its water side. The pipes are read on Connection.
    static void LoadDistribuzioneImpianto(db::TADOConnection &Connection, IUNIDistribuzione &Distribuzione,
                                          db::TDataSet &Record);
    // The water side of a distribution; with Scenario set the record comes
    // from ScenariDistribuzione and its pipes from ScenariDistribuzione_Tubazioni.
    static void LoadDistribuzione(db::TADOConnection &Connection, IUNIDistribuzione &Distribuzione,
                                  db::TDataSet &Record, bool Scenario);
    // --- end electric and heating plants

    // --- generators
    // One generator of the plant from a record shaped like a GeneratoriTermici
    // row, its class chosen by the low seven bits of Tipologia (0 or an
    // unknown kind creates nothing). SolareFirst moves a solar thermal
    // generator to the head of the plant's load order.
    static void LoadGeneratore(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNICentraleTermica> &Centrale,
                               bool SolareFirst, db::TDataSet &Record);
    // The columns every kind shares; each kind calls it right after creating its generator.
    static void LoadGeneratoreBase(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                   db::TDataSet &Record);
    static void LoadGeneratoreCombustione(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                          db::TDataSet &Record);
    static void LoadTeleriscaldamento(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                      db::TDataSet &Record);
    static void LoadScaldaAcqua(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                db::TDataSet &Record);
    static void LoadGeneratoreElettrico(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                        db::TDataSet &Record);
    static void LoadSolareTermico(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNICentraleTermica> &Centrale,
                                  const std::shared_ptr<IUNIGeneratore> &Generatore, bool SolareFirst,
                                  db::TDataSet &Record);
    // A heat pump: kind, drive, heating and hot-water data with its
    // performance tables (XML texts of the record), cooling data; the
    // nominal heating power comes from the matrix at the kind's rating point.
    static void LoadPompaDiCalore(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                  db::TDataSet &Record);
    // A cogeneration unit with its performance curve and daily hot-water profile.
    static void LoadCogeneratore(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                 db::TDataSet &Record);

    // Monthly shading factors of a window under the Lombardy method.
    struct TFattoriSchermatura {
        std::array<double, 12> FattoreRiduzione{}; // January first
        bool Assoluto = false;                     // into FattoreRiduzioneAssoluto
    };
    // TipoSchermo, Posizione, Trasparenza, Colore and TipoTendaggio are the
    // window row's TipoSchermoSolare, PosizioneSchermoSolare,
    // TrasparenzaSchermoSolare, ColoreSchermoSolare and TipoTendaggio codes;
    // Esposizione the room structure's code (TUNIEsposizione ordinal); g the
    // window's ggln and Ug its first frame's Ug.
    static TFattoriSchermatura CalcolaFattoriSchermatura(int TipoSchermo, int Posizione, int Trasparenza, int Colore,
                                                         int TipoTendaggio, int Esposizione, double g, double Ug);
    // --- end generators

    // --- zones, rooms, buildings and certificates
    // One zone from a Zone row: a calculated zone is a heated zone of a
    // dwelling unit; a zone of the folder outside the units is not
    // calculated and is heated when its row says so.
    void LoadZona(const IUNIZonaTermicaPtr &Zona, db::TDataSet &Record, bool Calcolata);
    // The ventilation data of a zone whose category is already set.
    static void LoadVentilazione(IUNIZonaTermica &Zona, db::TDataSet &Record);
    // The emission and control data of a heating system from a Zone_Sistemi-shaped record.
    static void LoadSistemaRiscaldamento(class IUNISistemaRiscaldamento &Sistema, db::TDataSet &Record);
    // --- end zones, rooms, buildings and certificates

    // ======================================================================
    // Query helpers shared by every step.

    // A new query on the document's connection with the SQL and its
    // positional parameter values (one value or a Variant array), opened.
    std::unique_ptr<db::TQXQuery> Apri(const std::string &Sql, const Variant &Parametri = Variant()) const;
    // Opens the query and calls Riga with it on every row, first to last.
    void PerOgniRiga(const std::string &Sql, const Variant &Parametri,
                     const std::function<void(db::TDataSet &)> &Riga) const;
    void PerOgniRiga(const std::string &Sql, const std::function<void(db::TDataSet &)> &Riga) const
    {
        PerOgniRiga(Sql, Variant(), Riga);
    }

private:
    document::TDocument &FDocument;
    document::TControlMetodoCalcolo &FControlMetodoCalcolo;
    IUNIEnginePtr FEngine;
};

// Copies the document's general settings (method, kind of work, dates,
// public use, exclusions of elements, facades) onto an engine that exists;
// results already computed stay as they are.
void ApplyDocumentSettings(document::TDocument &Document, const IUNIEnginePtr &Engine);
// ApplyDocumentSettings on the document's main engine, and on its audit engine.
void ApplyDocumentSettingsToEngine(document::TDocument &Document);
void ApplyDocumentSettingsToEngineDiagnosi(document::TDocument &Document);

} // namespace kelvo::engine
