/*
 * Ties tree kinds to page classes for the building window. RegistraPagineElementi goes first, and
 * the pages named here are then added only for kinds that still have none. The project, zone,
 * heating plant and scenario registrations close the sequence.
 */
#include "editor/ui/PagineGenerali.h"

#include "editor/ui/PagineElementi.h"

#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/PagineProgetto.h"
#include "editor/ui/dialoghi/dlgCalcoloErrori.h"
#include "editor/ui/certificazione/frameEdificioCalcolo.h"
#include "editor/ui/impianti/frameEdificioCentraleTermica.h"
#include "editor/ui/generali/frameEdificioDatiClimatici.h"
#include "editor/ui/generali/frameEdificioInfGenerali.h"
#include "editor/ui/generali/frameEdificioMetodoCalcolo.h"
#include "editor/ui/zone/frameEdificioZona.h"
#include "editor/ui/impianti/frameScenarioImpianti.h"
#include "editor/ui/frmEdificio.h"

namespace kelvo::editor::ui {

using framework::ui::PageClassOf;

void RegistraPagineGenerali()
{
    RegistraPagineElementi();
    // Four result kinds share one frame class. The check is made kind by kind, so a page already
    // set for 151 leaves 153 to be registered.
    for (int tipo : {134, 151, 153, 154})
        if (!PaginaEdificio(tipo)) RegistraPaginaEdificio(tipo, PageClassOf<TEdificioCalcoloFrame>());
    if (!PaginaEdificio(101)) RegistraPaginaEdificio(101, PageClassOf<TEdificioInfGeneraliFrame>());
    if (!PaginaEdificio(102)) RegistraPaginaEdificio(102, PageClassOf<TEdificioDatiClimaticiFrame>());
    if (!PaginaEdificio(103)) RegistraPaginaEdificio(103, PageClassOf<TEdificioMetodoCalcoloFrame>());
    static bool errori = false;
    // The pages are guarded by a lookup, the callback by this flag: a second call does not install
    // it again.
    if (!errori) {
        errori = true;
        RegistraErroriCalcolo([](document::TDocument &Document, QWidget *Parent, int &ID, std::string &Percorso) {
            // Without an engine the test stops here, so GetEngine is not called and ID and
            // Percorso stay as they were.
            return Document.HasEngine() &&
                   ShowErroriCalcolo(Document, Document.GetEngine(), true, Parent, ID, Percorso);
        });
    }
    RegistraPagineProgetto();
    RegistraPaginaZona();
    RegistraPaginaCentraleTermica();
    RegistraPagineScenarioImpianti();
}

} // namespace kelvo::editor::ui
