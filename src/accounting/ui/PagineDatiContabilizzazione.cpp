#include "accounting/ui/PagineDatiContabilizzazione.h"

#include "accounting/ContabilizzazioneFinestra.h"
#include "accounting/ui/frameContabilizzazioneConsuntivo.h"
#include "accounting/ui/frameContabilizzazioneGenerale.h"
#include "accounting/ui/frameContabilizzazioneRadiatoreSubalterno.h"
#include "accounting/ui/frameTermoregolazioneInfGenerali.h"
#include "accounting/ui/frameTermoregolazioneRisultati.h"
#include "framework/ui/frmTreeView.h"

namespace kelvo::accounting::ui {

void RegistraPagineDatiContabilizzazione(framework::ui::TTreeForm &tree)
{
    using namespace nodi;
    using framework::ui::PageClassOf;
    tree.RegisterPage(RadiatoreSubalterno, PageClassOf<TContabilizzazioneRadiatoreSubalternoFrame>());
    tree.RegisterPage(TermoDatiGenerali, PageClassOf<TTermoregolazioneInfGeneraliFrame>());
    tree.RegisterPage(TermoRisultati, PageClassOf<TTermoregolazioneRisultatiFrame>());
    tree.RegisterPage(ContGenerale, PageClassOf<TContabilizzazioneGeneraleFrame>());
    tree.RegisterPage(ContPrevisionale, PageClassOf<TContabilizzazionePrevisionaleFrame>());
    tree.RegisterPage(Stagione, PageClassOf<TContabilizzazioneConsuntivoFrame>());
}

} // namespace kelvo::accounting::ui
