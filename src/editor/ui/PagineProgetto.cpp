#include "editor/ui/PagineProgetto.h"

#include "editor/ui/frameEdificioCarattEdificio.h"
#include "editor/ui/frameEdificioSoggetti.h"
#include "editor/ui/frameEdificioTesti.h"
#include "editor/ui/frameEdificioVerifiche.h"
#include "editor/ui/frmEdificio.h"

namespace kelvo::editor::ui {

using framework::ui::PageClassOf;

void RegistraPagineProgetto()
{
    const std::pair<int, const framework::ui::TFramedPageClass *> pagine[] = {
        {104, PageClassOf<TEdificioCarattEdificioFrame>()},
        {105, PageClassOf<TEdificioFattoriTipologiciFrame>()},
        {106, PageClassOf<TEdificioSoggettiFrame>()},
        {135, PageClassOf<TEdificioVerificheFrame>()},
        {137, PageClassOf<TEdificioVerificheFrame>()},
        {139, PageClassOf<TEdificioDatiDescrittiviFrame>()},
        {140, PageClassOf<TEdificioFontiFrame>()},
        {141, PageClassOf<TEdificioDerogheFrame>()},
        {142, PageClassOf<TEdificioAllegatiFrame>()},
        {143, PageClassOf<TEdificioRispondenzaFrame>()},
    };
    for (const auto &[tipo, classe] : pagine)
        if (!PaginaEdificio(tipo)) RegistraPaginaEdificio(tipo, classe);
}

} // namespace kelvo::editor::ui
