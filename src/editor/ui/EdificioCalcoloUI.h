#pragma once
// The calculate and summer-load commands of the building window: pending
// edits confirmed, certifications created when there are none, the region's
// data checks, then the calculation steps behind the wait dialog "Attendere..."
// (each heavy step in the wait thread, the window responsive, Cancel honoured
// between steps), and the windows that follow (check result, calculation
// anomalies). The building window lends what it owns through
// TFinestraCalcolo; the steps themselves are editor/EdificioCalcolo.h.

#include "document/dmDocument.h"

#include <functional>
#include <string>

class QWidget;

namespace kelvo::framework {
class IWaitCallback;
class TDBVirtualTree;
} // namespace kelvo::framework

namespace kelvo::editor::ui {

// The wait dialog's texts.
inline constexpr const char *kCalcoloWaitCaption = "Attendere...";
inline constexpr const char *kCalcoloWaitVerifica = "Verifica dati inseriti...";
inline constexpr const char *kCalcoloWaitCalcolo = "Calcolo in corso...";
inline constexpr const char *kVerificaWait = "Verifica in corso...";
inline constexpr const char *kAvvisoMisureLorde =
    "Attenzione. Per il calcolo delle superfici disperdenti verranno considerate le superfici lorde.\r\nContinuare?";

// What the building window lends the commands. Every hook may be empty.
struct TFinestraCalcolo {
    // Owner of the dialogs.
    QWidget *Parent = nullptr;
    // The tree of the window (for the data checks' locations); may be null.
    const framework::TDBVirtualTree *Tree = nullptr;
    // Remembers the tree's bookmark and disables its controls, and the
    // reverse; the command calls Ripristina whatever happens once it called
    // Blocca.
    std::function<void()> BloccaAlbero, RipristinaAlbero;
    // Reloads the tree after rows were added under it (the certifications
    // made for a document without any).
    std::function<void()> RicaricaAlbero;
    // Refreshes the calculation page when it is the current page and
    // repaints the focused node.
    std::function<void()> AggiornaPagina;
    // Shows the results of the calculation just run (the calculation node's
    // page), whichever node was focused.
    std::function<void()> MostraRisultati;
    // The go-to-item request: focus the node and walk the control path.
    std::function<void(int ID, const std::string &Percorso)> VaiA;
    // Confirms the pending edits (what the window's page holds typed, then
    // ConfermaModificheDocumento); False when the user cancelled. Empty:
    // ConfermaModificheDocumento alone.
    std::function<bool()> ConfermaModifiche;
};

// Every record of the document left in edit or insert, the tree's first,
// confirmed with the standard question ("No" cancels them, Cancel answers
// False). The commands that read the working copy run after it: an edit
// still pending there (a wall in edit keeps its own transaction open) would
// be neither calculated nor recoverable after a crash.
bool ConfermaModificheDocumento(document::TDocument &Document);

// Registration points of windows that other parts of the program supply.
// The calculation anomalies window ("Anomalie di calcolo"): shows the main
// engine's anomalies; answers True with the node and path the user picked.
using TErroriCalcoloWindow = std::function<bool(document::TDocument &, QWidget *Parent, int &ID, std::string &Percorso)>;
void RegistraErroriCalcolo(TErroriCalcoloWindow Finestra);
// The summer-load hand-off: its data checks (outcome 1 essential errors, 2
// important only, 3 none, with the item the user picked in the result) and
// the export to the cooling-load program. The command is offered only when
// registered.
struct TCalcoloEstivo {
    // Tree: the window's, so that each row names where its item stands (may be null).
    std::function<int(document::TDocument &, QWidget *Parent, const framework::TDBVirtualTree *Tree, int &ID,
                      std::string &Percorso)>
        Verifica;
    std::function<void(document::TDocument &, QWidget *Parent)> Esporta;
};
void RegistraCalcoloEstivo(TCalcoloEstivo Calcolo);
bool CalcoloEstivoDisponibile();

// The calculate command (the document window's btnCalcola). Exceptions of
// the calculation come out with "Errore durante il calcolo: " before the
// message (same exception class); a cancel (EAbort) passes silently; the
// window shows them through the global handler. The results of a failed or
// cancelled run are reset.
void btnCalcolaClick(document::TDocument &Document, const TFinestraCalcolo &Finestra);

// The summer-load command (btnEstivo); does nothing when not registered.
void btnCalcolaEstivoClick(document::TDocument &Document, const TFinestraCalcolo &Finestra);
// "Controllo": the region's data checks behind "Verifica in corso...", their
// window always shown; a chosen row goes to its item.
// The data check, shown; returns its light (1 red, 2 yellow, 3 green), 0 when
// it did not run.
int btnVerificaDatiClick(document::TDocument &Document, const TFinestraCalcolo &Finestra);

// Creates the certifications when there are none, asking the pre-2015
// grouping with the dialog "Generazione automatica certificazioni". False
// when the user cancelled it.
bool CreaCertificazioni(document::TDocument &Document, QWidget *Parent);

} // namespace kelvo::editor::ui
