#pragma once
// The improvement-scenario calculation: every measure, and every scenario's
// measures together, applied to a fresh copy of the calculated model and
// recalculated; fuels priced, the economic plan built and the cost shared
// among the dwelling units. The results go into one XML document whose root
// is "calcoli" ("scenari.xml", or "scenariDiagnosi.xml" for the energy audit).

#include "engine/core/Main.h"
#include "lib/util/Currency.h"
#include "lib/xml/XMLDocument.h"
#include "scenarios/PianoEconomico.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kelvo::db {
class TDataSet;
class TQXQuery;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class IWaitCallback;
}
namespace kelvo::engine {
class IUNICertificazione;
}

namespace kelvo::scenarios {

inline constexpr const char *kCalcoloNecessario =
    "È necessario effettuare il calcolo della pratica energetica prima degli interventi migliorativi";
inline constexpr const char *kPrestazioneRaggiungibile = "Prestazione raggiungibile";

// Kinds of a measure's child nodes that name the plants it changes.
inline constexpr int kNodoCentraleGeneratori = 186;
inline constexpr int kNodoCentraleDistribuzione = 187;

class TScenariCalcoli {
public:
    using CertificazionePtr = std::shared_ptr<engine::IUNICertificazione>;

    explicit TScenariCalcoli(document::TDocument &Document);
    ~TScenariCalcoli();
    TScenariCalcoli(const TScenariCalcoli &) = delete;
    TScenariCalcoli &operator=(const TScenariCalcoli &) = delete;

    // Fills Root (the "calcoli" element of an empty document); Mode 0 the
    // scenarios, 1 the energy audit. Callback may be nullptr.
    void Calcola(framework::IWaitCallback *Callback, const IXMLNodePtr &Root, int Mode);

    // The child "certificazione" (or "scenario") of the node whose child
    // element "id" is the integer ID (an element without one: its attribute
    // "id"); nullptr when none.
    static IXMLNodePtr FindCertificazioneNode(const IXMLNodePtr &Root, int ID);
    static IXMLNodePtr FindScenarioNode(const IXMLNodePtr &Scenari, int ID);

    // A measure: its ScenariInterventi row.
    struct Intervento {
        int ID = 0;
        int Tipo = 0;
        Currency Costo;
        Currency Detrazioni;
        int DetrazioniAnni = 0;
        double Superficie = 0;
        bool ApplicaImpianti = false;
        std::string Descrizione;
    };
    static Intervento LeggiIntervento(db::TDataSet &Row);

    // --- the steps, public for their tests
    int CountSteps();
    // A new working model: a copy of the document's calculated model.
    void BuildScenarioEngine();
    void CalculateScenarioEngine();
    void ApplyIntervento(const Intervento &Row);
    void ApplyScenario(int ScenarioID);
    void ComputeShares(const Intervento &Row);
    // The measures of a scenario in tree order.
    std::vector<Intervento> Interventi(int ScenarioID);
    // The structure and window measures of the list (tree order) whose every
    // element a measure above them also replaces, on all their units: the
    // combined calculation applies nothing of them, so it does not charge them.
    std::set<int> InterventiSuperati(const std::vector<Intervento> &Interventi);
    // The measure's dwelling units; with ExplicitOnly false an empty list
    // becomes every unit of the project.
    std::vector<int> OpenInterventoSubalterni(int InterventoID, bool ExplicitOnly);
    void CalcolaFabbisogniCombustibili(int CertificazioneID);
    Currency CostoCombustibili() const;
    void ComputeRisparmio(const std::shared_ptr<engine::IUNICertificazione> &Certificazione, Currency OldCost);

    const engine::IUNIEnginePtr &WorkingModel() const { return FEngine; }
    const std::map<int, double> &Shares() const { return FShares; }
    const TCombustibiliTable &Combustibili() const { return FCombustibili; }
    TPianoEconomico &Piano() { return FPiano; }
    bool Diagnosi() const { return FDiagnosi; }
    void SetDiagnosi(bool Value) { FDiagnosi = Value; }

private:
    void CalculateIntervento(const Intervento &Row);
    void CalculateScenario(int ScenarioID);
    void WriteIntervento(const CertificazionePtr &Certificazione, int ScenarioID, const Intervento &Row,
                         const std::vector<int> &Units, const IXMLNodePtr &Root);
    void WriteScenario(const CertificazionePtr &Certificazione, int ScenarioID, Currency Totale,
                       const IXMLNodePtr &Root, const std::set<int> &Superati = {});
    // The indices after a measure or scenario, from "ETh" to the plan.
    void WriteRisultati(const CertificazionePtr &Certificazione, const IXMLNodePtr &Node, bool Scenario,
                        const IXMLNodePtr &CertificazioneNode, Currency Costo);
    // "ETh" to "CO2" of the current working model.
    void WriteIndici(const CertificazionePtr &Certificazione, const IXMLNodePtr &Node);
    std::string GetClasse(const CertificazionePtr &Certificazione, const IXMLNodePtr &Node) const;
    void SaveCombustibiliToXML(const IXMLNodePtr &Node) const;
    double Riferimento(const CertificazionePtr &Certificazione) const;
    double Etag(const CertificazionePtr &Certificazione) const;

    void ApplyStrutture(int InterventoID);
    void ApplyFinestre(int InterventoID);
    void ApplyVentilazione(int InterventoID);
    void ReplaceGeneratori(int InterventoID);
    void AddGeneratori(int InterventoID);
    void ApplyDistribuzioneCentrale(int InterventoID);
    void ApplyDistribuzioneZona(int InterventoID);
    void ApplyEmissione(int InterventoID);
    void ApplyGeneratoriElettrici(int InterventoID, bool ApplicaImpianti);
    void SharesByArea(int InterventoID, int Tipo);
    void SharesByPlant(int InterventoID, int NodeKind);
    void SharesByZone(int InterventoID);
    void SharesByElectricPlant(int InterventoID);
    void StoreShares(const std::vector<std::pair<int, double>> &L, double Total);
    // The zones of the measure's units, then those outside any unit.
    std::vector<engine::IUNIZonaTermicaPtr> AffectedZones(int InterventoID);

    document::TDocument &FDocument;
    engine::IUNIEnginePtr FEngine;
    bool FDiagnosi = false;
    // The document engine's flag as Calcola found it: what every working model carries.
    bool FDiagnosiCaricata = false;
    TCombustibiliTable FCombustibili;
    std::map<int, double> FShares;
    // The units a plant or zone measure reaches, as its shares computed them;
    // they decide which certifications the measure touches.
    std::optional<std::vector<int>> FUnitaCalcolate;
    TPianoEconomico FPiano;
    // In the working model, the project structure or window type each new
    // one replaced: a measure applied later in a combined calculation finds
    // the elements an earlier one already replaced, so the upper measure of
    // the tree (applied last) prevails.
    std::map<int, int> FOrigineStrutture, FOrigineFinestre;
    std::map<int, TPrezzoCombustibile> FPrezzi;
    Currency FPrezzoEnergiaElettrica;
};

} // namespace kelvo::scenarios
