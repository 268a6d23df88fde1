/*
 * Registers the project data and check pages from a table of tree kinds, then fills in the
 * callbacks through which the building characteristics page opens its dialogs. Each callback
 * builds its dialog on the stack, runs it and returns whether it was confirmed.
 */
#include "editor/ui/PagineProgetto.h"

#include "editor/ui/dialoghi/dlgCalcoliMetodo.h"
#include "editor/ui/dialoghi/dlgDatiEdificio.h"
#include "editor/ui/generali/frameEdificioCarattEdificio.h"
#include "editor/ui/generali/frameEdificioSoggetti.h"
#include "editor/ui/certificazione/frameEdificioTesti.h"
#include "editor/ui/certificazione/frameEdificioVerifiche.h"
#include "editor/ui/certificazione/frameEdificioVerificheRiqualificazione.h"
#include "editor/ui/frmEdificio.h"

namespace kelvo::editor::ui {

using framework::ui::PageClassOf;

void RegistraPagineProgetto()
{
    // Kinds 135 and 137 show the same frame class, so that class has to serve both.
    const std::pair<int, const framework::ui::TFramedPageClass *> pagine[] = {
        {104, PageClassOf<TEdificioCarattEdificioFrame>()},
        {105, PageClassOf<TEdificioFattoriTipologiciFrame>()},
        {106, PageClassOf<TEdificioSoggettiFrame>()},
        {135, PageClassOf<TEdificioVerificheFrame>()},
        {136, PageClassOf<TEdificioVerificheRiqualificazioneFrame>()},
        {137, PageClassOf<TEdificioVerificheFrame>()},
        {139, PageClassOf<TEdificioDatiDescrittiviFrame>()},
        {140, PageClassOf<TEdificioFontiFrame>()},
        {141, PageClassOf<TEdificioDerogheFrame>()},
        {142, PageClassOf<TEdificioAllegatiFrame>()},
        {143, PageClassOf<TEdificioRispondenzaFrame>()},
    };
    // A kind that already has a page keeps it, which also makes a repeated call harmless for the
    // table.
    for (const auto &[tipo, classe] : pagine)
        if (!PaginaEdificio(tipo)) RegistraPaginaEdificio(tipo, classe);

    // The building characteristics' dialogs, which live with the method page.
    TDialoghiCarattEdificio &dialoghi = DialoghiCarattEdificio();
    // fpel goes in as the dialog's starting value and is overwritten only when Execute succeeds.
    dialoghi.CalcolaFpel = [](QWidget *parent, double &fpel) {
        TfrmCalcolafpel dialogo(parent);
        if (!dialogo.Execute(fpel)) return false;
        fpel = dialogo.GetFpel();
        return true;
    };
    dialoghi.OstruzioniEdificio = [](QWidget *parent, document::TDocument &document) {
        TfrmOstruzioniEdificio dialogo(document, parent);
        return dialogo.Execute();
    };
    // The dialog works on the dataset itself. The profile is read back from its current row after
    // confirmation, and otherwise profilo keeps the caller's value.
    dialoghi.DatiEstivoEdificio = [](QWidget *parent, db::TDataSet &datiGenerali, int &profilo) {
        TfrmDatiEstivoEdificio dialogo(datiGenerali, parent);
        if (!dialogo.Execute()) return false;
        profilo = datiGenerali.FieldByName("ProfiloImpiantoRaff").AsInteger();
        return true;
    };
}

} // namespace kelvo::editor::ui
