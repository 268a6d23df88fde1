#pragma once
// What the window page does only inside a project, without the page: the
// limit colour of the window transmittance, the panels of the legal checks,
// the kind lock while rooms use the window, the changed areas carried to the
// walls that hold the window, and the climate of the condensation check
// taken from the document.

#include "archives/StruttureRegole.h"
#include "lib/util/Variant.h"

namespace kelvo::document {
class TDocument;
}
namespace kelvo::layout {
class TKelvoManager;
}

namespace kelvo::archives {

// Red when the limit panel is shown, a limit is given and the value exceeds
// it, and the window is not excluded from the checks; an empty limit means
// no check.
bool IsUwsFuoriLimite(bool limiteVisibile, const Variant &uws, const Variant &limite, bool escludiVisibile,
                      bool escludi);
// The limit panel: TipoVerifica bit 0.
bool IsLimiteVisibile(const Variant &tipoVerifica);
// The exclusion box: (bit 0 and TipoIntervento above 1) or (bit 1 and TipoRiqualificazione bit 1).
bool IsEscludiVisibile(const Variant &tipoVerifica, const Variant &tipoIntervento,
                       const Variant &tipoRiqualificazione);
// The window limit of the document's rules (window kind 3); Null without a climatic zone.
Variant LimiteTrasmittanzaFinestra(document::TDocument &doc);

// The kind list is locked while the building uses the window: without the
// layout, while a room wall holds it; with the layout, while an opening of a
// wall or a window of a roof of the drawing refers to it (locked too when the
// document has no drawing storage).
bool IsTipologiaBloccata(document::TDocument &doc, int windowID);
// The drawing places the window type: a window or door on a wall segment of
// any room part, or a window of a roof over any room part.
bool IsFinestraNelDisegno(const layout::TKelvoManager &manager, int windowID);

// What the window page shows only for some documents.
struct TPannelliFinestra {
    bool Estivo = false;        // the summer data: a summer calculation method
    bool InfoDiagnosi = false;  // "Info aggiuntive diagnosi": an energy audit (TipoCalcolo bit 0)
    bool Classe = false;        // "Classe del serramento": rules of 2015 and TipoVerifica bit 0
};
TPannelliFinestra PannelliFinestra(document::TDocument &doc);

// Before the window row is written: when its total, sill or box area
// changed, the openings' area (total only) and the net area of every wall
// holding it, in one transaction of the document connection (rolled back
// and re-raised on failure). True when something was written.
bool PropagaAreeFinestra(document::TDocument &doc, db::TDataSet &finestra);

// An archive item (glazing 52, wall 50, bridge 54) taken into the document:
// the element of the same name in the document's folder of its kind, or a
// new tree node at the end of that folder with the archive row copied under
// its ID (a structure with its layers, their materials from materials), in
// one transaction. Answers the document element's ID.
int ImportaInDocumento(document::TDocument &doc, db::TDataSet &item, int tipo, db::TDataSet &detail,
                       db::TDataSet *materials);

// The condensation check's climate of the document, when DatiGenerali has the
// site, the inside humidity and the category's temperature; False otherwise.
bool CondizioniGlaserDocumento(document::TDocument &doc, const Variant &tipologia, TCondizioniGlaser &c);

} // namespace kelvo::archives
