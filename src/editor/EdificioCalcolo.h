#pragma once
// The calculation of a building document: the steps the calculate command of
// the building window runs behind its wait dialog, after the data checks. It
// loads the main engine from the project tables, calculates it, builds the
// reference buildings that the 2015 rules ask for and the energy-audit
// engine, and stores every engine in the document's side folder. The heavy
// part of each step runs in the wait thread while the calling thread pumps
// its messages; the step texts, the cancel questions and everything that
// notifies the windows stay on the calling thread.
//
// A failing step leaves nothing behind: the stored results are discarded,
// the document keeps no engine of the run, and the exception goes on with
// "Errore durante il calcolo: " before its message.

#include "document/dmDocument.h"

#include <exception>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::framework {
class IWaitCallback;
}

namespace kelvo::editor {

using engine::IUNIEnginePtr;

// The texts of the calculation steps, shown through the progress interface.
inline constexpr const char *kTestoConversioneGeometrica = "Conversione dati geometrici";
inline constexpr const char *kTestoCaricamentoDati = "Caricamento dati";
inline constexpr const char *kTestoCalcoloFabbisogni = "Calcolo fabbisogni energetici";
inline constexpr const char *kTestoCalcoloRiferimento = "Calcolo edificio di riferimento";
inline constexpr const char *kTestoCalcoloRiferimentoNZEB = "Calcolo edificio di riferimento per NZEB";
inline constexpr const char *kTestoCalcoloRiferimentoAPE = "Calcolo edificio di riferimento per APE";
inline constexpr const char *kTestoCaricamentoDiagnosi = "Caricamento dati diagnosi";
inline constexpr const char *kTestoCalcoloDiagnosi = "Calcolo fabbisogni energetici diagnosi";
inline constexpr const char *kTestoSalvataggio = "Salvataggio risultati";

// A site without climatic zone or degree days.
inline constexpr const char *kZonaClimaticaMancante =
    "La zona climatica e i gradi giorno del comune non sono indicati: inserirli nei dati generali prima di "
    "eseguire il calcolo.";

// The prefix of the message of a calculation that failed.
inline constexpr const char *kPrefissoErroreCalcolo = "Errore durante il calcolo: ";

// The failure to write the results, by the document (its file, empty for a
// new one) and the working folder, with the system's error number.
std::string MessaggioRisultatiNonSalvati(const std::string &Documento, const std::string &Cartella, int Codice);

class TEdificioCalcolo {
public:
    // The document is not owned; it outlives the calculation.
    explicit TEdificioCalcolo(document::TDocument &Document);
    TEdificioCalcolo(const TEdificioCalcolo &) = delete;
    TEdificioCalcolo &operator=(const TEdificioCalcolo &) = delete;

    // Runs every step; Progress (optional) receives each step's text before
    // the step and is asked whether the user cancelled (EAbort) between
    // steps. A failure or cancel of any step discards the stored results
    // silently and leaves the main engine slot empty.
    void EseguiCalcolo(framework::IWaitCallback *Progress = nullptr);
    // Whether the heavy part of each step runs in the wait thread
    // (RunInWaitThread) while this thread pumps its messages; on by default.
    void SetInThread(bool Value) { FThread = Value; }
    // Writes the engines of this calculation to their result files (each
    // through a temporary file, so that a result file is never half written),
    // lists them as attachments of the document and writes the rooms'
    // winter design powers, the connection marked modified first.
    void SalvaRisultati();

    // Whether this calculation ran the energy-audit pass.
    bool DiagnosiEseguita() const { return FDiagnosi; }

private:
    void Passo(framework::IWaitCallback *Progress, const char *Testo);
    void NelThread(const std::function<void()> &Lavoro);
    // SalvaRisultati without the connection's change notice, which belongs
    // to the thread of the windows.
    void SalvaFileRisultati();
    void EseguiPassi(framework::IWaitCallback *Progress);
    // EWarning kZonaClimaticaMancante when the general data lack either.
    void ControllaZonaClimatica();
    // Writes each engine to the result file of its index (the main engine last).
    void SalvaEngines(const std::vector<std::pair<IUNIEnginePtr, int>> &Engines);
    [[noreturn]] void RilanciaErroreRisultati(std::exception_ptr Errore) const;
    void ScartaRisultato(document::TEngineSlot Slot, int Indice);
    void ScriviPotenzeInvernali(const IUNIEnginePtr &Engine);

    document::TDocument &FDocument;
    bool FDiagnosi = false;
    bool FThread = true;
};

// The same exception class with kPrefissoErroreCalcolo before its message,
// so that whoever shows it still knows how (a warning stays a warning, a
// database error keeps its native number). A message that has the prefix
// already keeps it once.
[[noreturn]] void RilanciaConPrefisso(const Exception &E);

// Brings the layout up to date from the project tables before the checks
// (the layout subsystem registers how; nothing to do until it does).
void RegistraAggiornamentoLayout(std::function<void(document::TDocument &)> Aggiorna);
void AggiornaLayoutDaDocumento(document::TDocument &Document);

// Primo in a thread of its own and Secondo in this one, at the same time;
// returns once both have ended. The missing reference rows each met come back
// to this thread's collector, Primo's before Secondo's (as one after the other
// would list them), failed or not; then a failure of Primo is rethrown, else
// one of Secondo.
void EseguiAffiancati(const std::function<void()> &Primo, const std::function<void()> &Secondo);

// The calculation without a window: a new TEdificioCalcolo runs its steps.
void EseguiCalcolo(document::TDocument &Document, framework::IWaitCallback *Progress = nullptr, bool InThread = true);

} // namespace kelvo::editor
