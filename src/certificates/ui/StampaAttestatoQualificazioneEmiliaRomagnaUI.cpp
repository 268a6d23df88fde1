/*
 * Registers an output target that opens the qualification print in the preview of the document
 * window. A missing certification or a document without an engine is reported as an EWarning
 * before the window is looked up, so the user gets the warning in either case.
 */
#include "certificates/ui/StampaAttestatoQualificazioneEmiliaRomagnaUI.h"

#include "certificates/SelezioneScenario.h"
#include "certificates/dmStampaAttestatoQualificazioneEmiliaRomagna.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/EdificioOutputUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates::ui {

namespace aqeerui_detail {

void ApriQualificazioneEmiliaRomagna(const editor::TRichiestaUscita &Richiesta)
{
    if (!Richiesta.Document) return;
    if (Richiesta.Certificazione.IsNullOrEmpty()) throw EWarning(editor::kNessunaCertificazione);
    // Nothing is printed from a document that has not been calculated.
    if (!Richiesta.Document->HasEngine()) throw EWarning(kCalcoloNonEffettuato);
    // A request whose owner leads to no document window is dropped without a message.
    framework::ui::TDocumentFormBase *finestra = editor::ui::FinestraDocumento(Richiesta.Owner);
    if (!finestra) return;
    auto stampa = framework::TPrintBase::Create<TStampaAttestatoQualificazioneEmiliaRomagna>(*Richiesta.Document);
    // Ownership of the print module passes to the preview; stampa must not be used after this
    // call.
    finestra->ShowPreview("Stampa AQE", "Qualificazione energetica", {}, true, 1, std::move(stampa));
}

}  // namespace aqeerui_detail

void RegistraAttestatoQualificazioneEmiliaRomagna()
{
    editor::RegistraDestinazioneUscita("TAttestatoQualificazioneEmiliaRomagna",
                                       aqeerui_detail::ApriQualificazioneEmiliaRomagna);
}

}  // namespace kelvo::certificates::ui
