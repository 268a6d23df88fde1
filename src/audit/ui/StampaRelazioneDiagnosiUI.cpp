// The audit report opened from the building editor: its options dialog, then
// the preview. The certification is checked against the audit calculation
// before the preview starts, so a report that cannot be made is refused with
// a message, not a broken preview.

#include "audit/ui/StampaRelazioneDiagnosiUI.h"

#include "audit/dmStampaRelazioneDiagnosi.h"
#include "audit/ui/dlgRelazioneDiagnosi.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/EdificioOutputUI.h"
#include "framework/ui/frmDocumentBase.h"

namespace kelvo::audit::ui {

namespace {

void AnteprimaRelazioneDiagnosi(const editor::TRichiestaUscita &Richiesta, const Variant &Certificazione)
{
    framework::ui::TDocumentFormBase *finestra = editor::ui::FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    CertificazioneDiagnosi(*Richiesta.Document, Certificazione);
    auto stampa = framework::TPrintBase::Create<TStampaRelazioneDiagnosi>(*Richiesta.Document);
    stampa->CertificationId = Certificazione;
    finestra->ShowPreview(QStringLiteral("Stampa relazione diagnosi"), QStringLiteral("Relazione diagnosi energetica"), {},
                          true, 1, std::move(stampa));
}

// The options dialog first; its "Stampa" opens the preview.
void ApriRelazioneDiagnosi(const editor::TRichiestaUscita &Richiesta)
{
    if (!Richiesta.Document) return;
    TRelazioneDiagnosiForm dialogo(static_cast<QWidget *>(Richiesta.Owner));
    dialogo.OnStampa = [&Richiesta](const Variant &Certificazione) {
        AnteprimaRelazioneDiagnosi(Richiesta, Certificazione);
    };
    dialogo.Execute(*Richiesta.Document, Richiesta.Certificazione);
}

} // namespace

void RegistraRelazioneDiagnosi() { editor::RegistraDestinazioneUscita("TRelazioneDiagnosiForm", ApriRelazioneDiagnosi); }

} // namespace kelvo::audit::ui
