/*
 * Fills the page registry with the frames that edit the building's elements, from a table of node
 * kinds and page classes. Pages are looked up by kind, so kinds can share a frame, as 50 and 51
 * do.
 */
#include "editor/ui/PagineElementi.h"

#include "editor/ui/zone/FrameEdificioLocale.h"
#include "editor/ui/zone/FrameStanzaPonte.h"
#include "editor/ui/zone/FrameStanzaSerramento.h"
#include "editor/ui/zone/FrameStanzaStruttura.h"
#include "editor/ui/impianti/frameEdificioAccumulo.h"
#include "editor/ui/zone/frameEdificioEdificio.h"
#include "editor/ui/involucro/frameEdificioPonte.h"
#include "editor/ui/involucro/frameEdificioStruttura.h"
#include "editor/ui/zone/frameEdificioSubalterno.h"
#include "editor/ui/zone/frameEdificioZonaNonCalcolata.h"
#include "editor/ui/frmEdificio.h"

namespace kelvo::editor::ui {

using framework::ui::PageClassOf;

void RegistraPagineElementi()
{
    const std::pair<int, const framework::ui::TFramedPageClass *> pagine[] = {
        {50, PageClassOf<TEdificioStrutturaFrame>()},
        {51, PageClassOf<TEdificioStrutturaFrame>()},
        {54, PageClassOf<TEdificioPonteFrame>()},
        {56, PageClassOf<TEdificioAccumuloFrame>()},
        {120, PageClassOf<TEdificioEdificioFrame>()},
        {122, PageClassOf<TEdificioZonaNonCalcolataFrame>()},
        {123, PageClassOf<TEdificioLocaleNonRiscaldatoFrame>()},
        {124, PageClassOf<TEdificioSubalternoFrame>()},
        {126, PageClassOf<TEdificioLocaleRiscaldatoFrame>()},
        {127, PageClassOf<TStanzaStruttura>()},
        {129, PageClassOf<TStanzaPorta>()},
        {130, PageClassOf<TStanzaFinestra>()},
        {131, PageClassOf<TStanzaPonte>()},
    };
    // A kind that already has a page keeps it, so a different page for 56, say, can be registered
    // before this runs. Registered afterwards it wins too, since RegistraPaginaEdificio replaces
    // the entry without asking.
    for (const auto &[tipo, classe] : pagine)
        if (!PaginaEdificio(tipo)) RegistraPaginaEdificio(tipo, classe);
}

} // namespace kelvo::editor::ui
