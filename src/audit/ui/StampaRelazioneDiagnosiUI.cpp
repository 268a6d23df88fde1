// The audit report opened from the building editor: the certification is
// checked against the audit calculation before the preview starts, so a
// report that cannot be made is refused with a message, not a broken preview.

#include "audit/ui/StampaRelazioneDiagnosiUI.h"

#include "audit/dmStampaRelazioneDiagnosi.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/EdificioOutputUI.h"
#include "framework/ui/frmDocumentBase.h"

namespace kelvo::audit::ui {

namespace {

void ApriRelazioneDiagnosi(const editor::TRichiestaUscita &Richiesta)
{
    framework::ui::TDocumentFormBase *finestra = editor::ui::FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    CertificazioneDiagnosi(*Richiesta.Document, Richiesta.Certificazione);
    auto stampa = framework::TPrintBase::Create<TStampaRelazioneDiagnosi>(*Richiesta.Document);
    stampa->CertificationId = Richiesta.Certificazione;
    finestra->ShowPreview(QStringLiteral("Stampa relazione diagnosi"), QStringLiteral("Relazione diagnosi energetica"), {},
                          true, 1, std::move(stampa));
}

} // namespace

void RegistraRelazioneDiagnosi() { editor::RegistraDestinazioneUscita("TRelazioneDiagnosiForm", ApriRelazioneDiagnosi); }

} // namespace kelvo::audit::ui
