// The print commands of the accounting window: the installed-power sheet,
// the forecast and final statements and the thousandths table.

#include "accounting/dmStampaContabilizzazioneMillesimale.h"
#include "accounting/dmStampaContabilizzazionePotenza.h"
#include "accounting/dmStampaContabilizzazionePrevisionale.h"
#include "accounting/ui/dlgSelezioneContabilizzazione.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "document/dmDocument.h"
#include "editor/ui/frmDocumento.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QMenu>

namespace kelvo::accounting::ui {

namespace {
const char *const kTitoloStampaPotenza = "Stampa prospetto potenza termica installata";
// The forecast has a title of its own, not the final statement's.
const char *const kTitoloStampaPrevisionale = "Stampa prospetto previsionale";
const char *const kTitoloStampaConsuntivo = "Stampa prospetto consuntivo";
const char *const kTitoloStampaMillesimale = "Stampa prospetto millesimale";
} // namespace

// Does nothing until a document window exists, because the menu and the buttons it binds belong to
// that window. The four print items are bound to this form's handlers, while the last one just
// opens the popup menu beneath its own button.
void TContabilizzazioneForm::BindPrints()
{
    editor::ui::TDocumentForm *window = DocumentForm();
    if (!window) return;
    // The installed-power sheet belongs to the accounting's own print menu.
    QMenu *menu = window->PrintContabilizzazionePopupMenu;
    // The contains test keeps a repeated call from moving the item. On an empty menu value(0,
    // nullptr) gives nullptr, and insertAction then appends; otherwise the item goes ahead of the
    // first action.
    if (!menu->actions().contains(window->btnStampaPotenzaInstallata))
        menu->insertAction(menu->actions().value(0, nullptr), window->btnStampaPotenzaInstallata);
    BindItem("btnStampaPotenzaInstallata", [this] { btnStampaPotenzaTermicaClick(); });
    BindItem("btnStampaPrevisionale", [this] { btnStampaPrevisionaleClick(); });
    BindItem("btnStampaConsuntivo", [this] { btnStampaConsuntivoClick(); });
    BindItem("btnStampaMillesimale", [this] { btnStampaMillesimaleClick(); });
    BindItem("btnStampaContabilizzazione",
             [window] { window->PopupCommandMenu(window->btnStampaContabilizzazione, window->PrintContabilizzazionePopupMenu); });
}

// Gate that the four print handlers pass first. False means the pending edits were not settled, so
// the handler leaves quietly; a missing calculation throws EWarning instead. Edits are settled
// before the engine is tested.
bool TContabilizzazioneForm::PreparaStampa()
{
    if (!db::ConfirmPendingEdits({&document_.Contabilizzazione_Tree}, true)) return false;
    if (!document_.HasContEngine()) throw EWarning("Calcolo non ancora effettuato");
    return true;
}

void TContabilizzazioneForm::btnStampaPotenzaTermicaClick()
{
    if (!PreparaStampa()) return;
    Variant id(0);
    // A ScegliSubalterno that has been set takes the place of the dialog. Either way the answer
    // comes back through id, and a false result prints nothing.
    const bool scelto = ScegliSubalterno ? ScegliSubalterno(id)
                                         : TSelezioneSubalterniContabilizzazioneForm::Execute(document_, id, this);
    if (scelto) ExecuteStampaRelazionePotenza(id);
}

void TContabilizzazioneForm::btnStampaPrevisionaleClick()
{
    if (!PreparaStampa()) return;
    // The season is passed as 0 here, while the final statement passes the one chosen; the same
    // print class serves both, told apart by this value and the title.
    ExecuteStampaRelazionePrevisionale(Variant(0), QString::fromUtf8(kTitoloStampaPrevisionale));
}

void TContabilizzazioneForm::btnStampaConsuntivoClick()
{
    if (!PreparaStampa()) return;
    // Starts as Null, unlike the 0 of the forecast, so the chooser begins with no season set.
    Variant id = Variant::Null();
    const bool scelto =
        ScegliStagione ? ScegliStagione(id) : TSelezioneStagioneContabilizzazioneForm::Execute(document_, id, this);
    if (scelto) ExecuteStampaRelazionePrevisionale(id, QString::fromUtf8(kTitoloStampaConsuntivo));
}

void TContabilizzazioneForm::btnStampaMillesimaleClick()
{
    if (!PreparaStampa()) return;
    ExecuteStampaRelazioneMillesimale();
}

namespace {
// Takes ownership of the print and hands it on once: to Anteprima when that is set, otherwise to
// the preview of the document window. The early return matters, because stampa is empty after the
// move.
void MostraStampaContabilizzazione(TContabilizzazioneForm &form, const QString &titolo,
                                   std::unique_ptr<framework::TPrintBase> stampa)
{
    if (form.Anteprima) {
        form.Anteprima(titolo, std::move(stampa));
        return;
    }
    form.DocumentWindow().ShowPreview(QString::fromUtf8("Contabilizzazione"), titolo, {}, true, 1, std::move(stampa));
}
} // namespace

void TContabilizzazioneForm::ExecuteStampaRelazionePotenza(const Variant &IDSubalterno)
{
    auto stampa = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(document_);
    // The print's parameters must be set before the move below, which leaves this pointer empty.
    stampa->IDSubalterno = IDSubalterno;
    MostraStampaContabilizzazione(*this, QString::fromUtf8(kTitoloStampaPotenza), std::move(stampa));
}

void TContabilizzazioneForm::ExecuteStampaRelazionePrevisionale(const Variant &IDStagione, const QString &titolo)
{
    auto stampa = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(document_);
    stampa->IDStagione = IDStagione;
    MostraStampaContabilizzazione(*this, titolo, std::move(stampa));
}

void TContabilizzazioneForm::ExecuteStampaRelazioneMillesimale()
{
    auto stampa = framework::TPrintBase::Create<TStampaContabilizzazioneMillesimale>(document_);
    MostraStampaContabilizzazione(*this, QString::fromUtf8(kTitoloStampaMillesimale), std::move(stampa));
}

} // namespace kelvo::accounting::ui
