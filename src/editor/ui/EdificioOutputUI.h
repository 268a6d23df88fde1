#pragma once
// The output commands of the building window with their windows: the
// pending-edit question, the certification chooser and the confirmations.
// The rules and the targets are editor/EdificioOutput.h.

#include "editor/EdificioOutput.h"

#include <functional>

class QWidget;

namespace kelvo::framework {
class TDBVirtualTree;
}
namespace kelvo::framework::ui {
class TDocumentFormBase;
}

namespace kelvo::editor::ui {

struct TFinestraCalcolo;

// Whether the command's button is shown for the document: its target is
// registered (the Lombardy certificate also needs the Lombardy method).
bool ComandoUscitaVisibile(TComandoUscita Comando, document::TDocument &Document);

// Runs the command from the window Parent. Warnings are raised as EWarning
// for the global handler. SendCened2 runs the Lombardy flow with the
// window's hooks (bookmark, go-to-item).
void EseguiComandoUscitaFinestra(TComandoUscita Comando, document::TDocument &Document,
                                 const TFinestraCalcolo &Finestra);

// Before a certificate's file is written or sent, as before every print:
// when the calculated result is not valid, the Yes/No warning naming what it
// lacks (DomandaRisultatoNonValido). True when the result is valid or the
// user answers Yes; on No nothing is to be written.
bool ConfermaRisultatoValido(document::TDocument &Document, QWidget *Parent);

// The Lombardy certificate's data checks ("TVerificaDatiLombardiaForm"),
// with the window's tree for the rows' locations (may be null): outcome 1
// essential errors, 2 important only, 3 none; ID and path of the item the
// user picked. Empty: no checks.
using TVerificaLombardia = std::function<int(document::TDocument &, QWidget *, const framework::TDBVirtualTree *,
                                             int &ID, std::string &Percorso)>;
void RegistraVerificaLombardia(TVerificaLombardia Verifica);

// Registers the reports the output commands open in the document window's
// preview: the technical reports, the calculation detail and the greenhouse
// report (the certificates register their prints themselves).
void RegistraStampeEdificio();
// The document window a request's owner is or lies in, where its report is
// previewed; nullptr when none.
framework::ui::TDocumentFormBase *FinestraDocumento(void *Owner);

} // namespace kelvo::editor::ui
