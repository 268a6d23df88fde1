// The reports of the building editor's output commands, shown in the
// preview of the document window that asked for them.

#include "editor/ui/EdificioOutputUI.h"

#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"
#include "reports/dmStampaRelazioneSerraSolare.h"
#include "reports/dmStampaDettaglioCalcoli.h"
#include "reports/dmStampaLegge10.h"
#include "reports/dmStampaLegge10_2015.h"

#include <QWidget>

namespace kelvo::editor::ui {

framework::ui::TDocumentFormBase *FinestraDocumento(void *Owner)
{
    for (QWidget *w = static_cast<QWidget *>(Owner); w; w = w->parentWidget())
        if (auto *f = dynamic_cast<framework::ui::TDocumentFormBase *>(w)) return f;
    return nullptr;
}

namespace {

void ApriStampaLegge10(const TRichiestaUscita &Richiesta)
{
    framework::ui::TDocumentFormBase *finestra = FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    auto stampa = framework::TPrintBase::Create<reports::TStampaLegge10>(*Richiesta.Document);
    stampa->CertificazioneID = Richiesta.Certificazione;
    finestra->ShowPreview(QString::fromStdString(Richiesta.Titolo), {}, true, 1, std::move(stampa));
}

// The report of the rules since October 2015, on the current certification.
void ApriStampaLegge10_2015(const TRichiestaUscita &Richiesta)
{
    framework::ui::TDocumentFormBase *finestra = FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    auto stampa = framework::TPrintBase::Create<reports::TStampaLegge10_2015>(*Richiesta.Document);
    finestra->ShowPreview(QString::fromStdString(Richiesta.Titolo), {}, true, 1, std::move(stampa));
}

// The calculation detail of the chosen certification (all of them for the
// whole document), with the extended period when the chooser asked for it.
void ApriStampaDettaglioCalcoli(const TRichiestaUscita &Richiesta)
{
    framework::ui::TDocumentFormBase *finestra = FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    auto stampa = framework::TPrintBase::Create<reports::TStampaDettaglioCalcoli>(*Richiesta.Document);
    stampa->IDCertificazione = Richiesta.Certificazione;
    stampa->PeriodoEsteso = Richiesta.DettaglioStagioni;
    finestra->ShowPreview(QString::fromStdString(Richiesta.Titolo), {}, true, 1, std::move(stampa));
}

// The greenhouse report of the chosen certification, which the command made
// the current certificate row (it refused before when no greenhouse borders it).
void ApriStampaRelazioneSerraSolare(const TRichiestaUscita &Richiesta)
{
    framework::ui::TDocumentFormBase *finestra = FinestraDocumento(Richiesta.Owner);
    if (!finestra || !Richiesta.Document) return;
    if (Richiesta.Certificazione.IsNullOrEmpty()) throw EWarning(kNessunaCertificazione);
    auto stampa = framework::TPrintBase::Create<reports::TStampaRelazioneSerraSolare>(*Richiesta.Document);
    finestra->ShowPreview(QString::fromStdString(Richiesta.Titolo), {}, true, 1, std::move(stampa));
}

} // namespace

void RegistraStampeEdificio()
{
    RegistraDestinazioneUscita("TStampaLegge10", ApriStampaLegge10);
    RegistraDestinazioneUscita("TStampaLegge10_2015", ApriStampaLegge10_2015);
    RegistraDestinazioneUscita("TStampaDettaglioCalcoli", ApriStampaDettaglioCalcoli);
    RegistraDestinazioneUscita("TStampaRelazioneSerraSolare", ApriStampaRelazioneSerraSolare);
}

} // namespace kelvo::editor::ui
