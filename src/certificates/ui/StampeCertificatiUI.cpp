#include "certificates/ui/StampeCertificatiUI.h"

#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"
#include "editor/ui/EdificioOutputUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates::ui {

namespace {

// The energy label of the chosen certification, which the command made the
// current certificate row: the module prints that row.
void ApriTargaEnergetica(const editor::TRichiestaUscita &Richiesta)
{
    framework::ui::TDocumentFormBase *finestra = editor::ui::FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    if (Richiesta.Certificazione.IsNullOrEmpty()) throw EWarning(editor::kNessunaCertificazione);
    auto stampa = framework::TPrintBase::Create<TStampaTargaEnergetica>(*Richiesta.Document);
    finestra->ShowPreview(QString::fromStdString(Richiesta.Titolo), {}, true, 1, std::move(stampa));
}

} // namespace

void RegistraStampeCertificati() { editor::RegistraDestinazioneUscita("TStampaTargaEnergetica", ApriTargaEnergetica); }

} // namespace kelvo::certificates::ui
