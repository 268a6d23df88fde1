#pragma once
// The two calculation runs of a heat-cost accounting, without a window: a
// fresh engine loaded from the document's tables, the thermoregulation
// sizing or the forecast and final allocations, and the engine saved as the
// document's "contabilizzazione.xml". Each step shows its text and runs in a
// worker thread while the caller keeps its messages flowing.

#include <functional>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class IWaitCallback;
}

namespace kelvo::accounting {

enum class TCalcoloContabilizzazione { Termoregolazione, Ripartizione };

struct TPassoContabilizzazione {
    // Empty for a step that runs without showing a text of its own.
    std::string Testo;
    std::function<void()> Esegui;
};

// The steps of a run in order, for the settings stored in the document.
std::vector<TPassoContabilizzazione> PassiCalcoloContabilizzazione(document::TDocument &Documento,
                                                                   TCalcoloContabilizzazione Calcolo);

// Runs the steps, each in a worker thread (RunInWaitThread), its text first
// shown through the callback when there is one. Any failure drops the
// document's accounting engine and propagates; an earlier results file is
// left whole, as the file is only ever replaced by a complete one.
void EseguiCalcoloContabilizzazione(document::TDocument &Documento, TCalcoloContabilizzazione Calcolo,
                                    framework::IWaitCallback *Callback);
// The same for steps already listed.
void EseguiPassiContabilizzazione(document::TDocument &Documento, const std::vector<TPassoContabilizzazione> &Passi,
                                  framework::IWaitCallback *Callback);

// The save step: the document's engine written to its results file (a
// temporary file renamed over it) and registered as an attachment. The run
// then marks the document modified, on the calling thread.
void SalvaRisultatiContabilizzazione(document::TDocument &Documento);

// The kind of the tree node the window shows after a successful run: 221
// for the thermoregulation; 229 with the forecast, otherwise 230 with the
// final accounting; 0 when neither is chosen.
int NodoRisultatiContabilizzazione(document::TDocument &Documento, TCalcoloContabilizzazione Calcolo);

} // namespace kelvo::accounting
