/*
 * Runs the calculate, data-check and summer-load commands on a document, reaching the window
 * through the hooks of TFinestraCalcolo, which are tested before use. A calculation confirms
 * pending edits, locks the tree, makes sure of the certifications, builds the check window, then
 * checks and calculates behind the wait dialog; the outcome number decides whether the findings or
 * the calculated results are shown. Two function-local statics hold the anomalies window and the
 * summer-load callbacks, filled by the registration functions and read when a command runs.
 */
#include "editor/ui/EdificioCalcoloUI.h"

#include "editor/Certificazioni.h"
#include "editor/EdificioCalcolo.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "editor/ui/dialoghi/dlgGenerazioneCertificazioni.h"
#include "framework/WaitDialog.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmVerificaDatiBase.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace kelvo::editor::ui {

using document::TDocument;

namespace {

TErroriCalcoloWindow &ErroriCalcolo()
{
    // Built on the first call, so a registration made while other statics are still being
    // constructed already finds it; empty until one is made.
    static TErroriCalcoloWindow finestra;
    return finestra;
}

TCalcoloEstivo &CalcoloEstivo()
{
    static TCalcoloEstivo calcolo;
    return calcolo;
}

// The tree is given back whatever happens, once.
class TAlberoBloccato {
public:
    explicit TAlberoBloccato(const TFinestraCalcolo &Finestra) : FFinestra(Finestra)
    {
        if (FFinestra.BloccaAlbero) FFinestra.BloccaAlbero();
    }
    TAlberoBloccato(const TAlberoBloccato &) = delete;
    TAlberoBloccato &operator=(const TAlberoBloccato &) = delete;
    ~TAlberoBloccato()
    {
        try {
            Ripristina();
        } catch (...) {
            // Restoring the tree must not hide the command's own failure.
        }
    }
    void Ripristina()
    {
        if (FFatto) return;
        // Set before the hook runs: if the hook throws, the destructor finds it set and does not
        // call it a second time.
        FFatto = true;
        if (FFinestra.RipristinaAlbero) FFinestra.RipristinaAlbero();
    }

private:
    // A reference, not a copy: the TFinestraCalcolo must outlive the guard, as the command's
    // parameter does.
    const TFinestraCalcolo &FFinestra;
    bool FFatto = false;
};

bool ConfermaModifiche(TDocument &Document, const TFinestraCalcolo &Finestra)
{
    if (Finestra.ConfermaModifiche) return Finestra.ConfermaModifiche();
    return ConfermaModificheDocumento(Document);
}

void AggiornaPagina(const TFinestraCalcolo &Finestra)
{
    if (Finestra.AggiornaPagina) Finestra.AggiornaPagina();
}

void VaiA(const TFinestraCalcolo &Finestra, int ID, const std::string &Percorso)
{
    // An ID of zero or less stands for no item picked: btnCalcolaClick starts from -1 and still
    // calls this when the check window gave no selection.
    if (ID > 0 && Finestra.VaiA) Finestra.VaiA(ID, Percorso);
}

} // namespace

bool ConfermaModificheDocumento(TDocument &Document)
{
    std::vector<db::TDataSet *> dati{&Document.Tree};
    // The tree is placed first by hand and skipped here, so it is confirmed before the rest and
    // listed once even if the connection also holds it.
    for (db::TCustomADODataSet *ds : Document.Connection.DataSets())
        if (ds != &Document.Tree) dati.push_back(ds);
    return db::ConfirmPendingEdits(dati, true);
}

void RegistraErroriCalcolo(TErroriCalcoloWindow Finestra) { ErroriCalcolo() = std::move(Finestra); }

void RegistraCalcoloEstivo(TCalcoloEstivo Calcolo) { CalcoloEstivo() = std::move(Calcolo); }

bool CalcoloEstivoDisponibile() { return CalcoloEstivo().Verifica && CalcoloEstivo().Esporta; }

bool CreaCertificazioni(TDocument &Document, QWidget *Parent)
{
    return editor::CreaCertificazioni(Document, SceltaOrganizzazioneDialog(Parent));
}

void btnCalcolaClick(TDocument &Document, const TFinestraCalcolo &Finestra)
{
    if (!ConfermaModifiche(Document, Finestra)) return;
    TAlberoBloccato albero(Finestra);

    // Read before the creation, because only a document that goes from no certifications to some
    // needs the reload: from 0 to 2 the tree has new rows, with 2 already there it is left alone.
    const bool senzaCertificazioni = ElencoCertificazioni(Document).empty();
    if (!CreaCertificazioni(Document, Finestra.Parent)) return;
    if (senzaCertificazioni && !ElencoCertificazioni(Document).empty() && Finestra.RicaricaAlbero)
        Finestra.RicaricaAlbero();
    AggiornaLayoutDaDocumento(Document);

    // The region's data checks; none registered yet means none to run.
    std::unique_ptr<QWidget> finestraVerifica;
    if (const framework::ui::TVerificaDatiFormClass *classe = framework::ui::GetVerificaDatiFormClass(Document))
        finestraVerifica.reset(classe->Create(Document, Finestra.Parent));
    auto *verifica = dynamic_cast<framework::TVerificaDatiRules *>(finestraVerifica.get());

    // Starts at 3, no findings, so that a document without a registered check, or whose form is
    // not a TVerificaDatiRules, goes straight to the calculation.
    int esito = 3;
    framework::TWaitDialog attesa;
    attesa.Caption = kCalcoloWaitCaption;
    attesa.MinWidth = 400;
    attesa.ShowProgress = true;
    attesa.ShowCancelButton = true;
    attesa.Messages = {kCalcoloWaitVerifica, kCalcoloWaitCalcolo};
    attesa.OnExecute = [&](framework::IWaitCallback &progresso) {
        if (verifica) {
            try {
                verifica->Prepare(&Document, Finestra.Tree, &progresso);
            } catch (const EAbort &) {
                // A cancel goes through untouched, before the general handler below can prefix its
                // message as if it were an error.
                throw;
            } catch (const Exception &e) {
                RilanciaConPrefisso(e);
            }
            esito = verifica->Outcome;
        }
        // 2: important warnings only, 3: none.
        if (esito > 1) {
            progresso.NextStep();
            TEdificioCalcolo(Document).EseguiCalcolo(&progresso);
        }
    };
    bool completato = false;
    try {
        completato = attesa.Execute();
    } catch (...) {
        // The results were reset by the calculation; the page shows it.
        finestraVerifica.reset();
        AggiornaPagina(Finestra);
        albero.Ripristina();
        throw;
    }

    // Outcome 1 skipped the calculation above, so the findings are shown and the command ends
    // here. Outcome 2 has calculated and falls through to the results, without its warnings being
    // shown.
    if (completato && esito < 2) {
        int id = -1;
        std::string percorso;
        if (auto *base = dynamic_cast<framework::ui::TVerificaDatiBase *>(finestraVerifica.get())) {
            if (base->ShowResult()) {
                id = base->SelectedID;
                percorso = base->SelectedCheck;
            }
        }
        finestraVerifica.reset();
        AggiornaPagina(Finestra);
        // Restored before VaiA: the restore returns to the remembered row and could undo a jump
        // made earlier.
        albero.Ripristina();
        VaiA(Finestra, id, percorso);
        return;
    }
    finestraVerifica.reset();
    AggiornaPagina(Finestra);
    albero.Ripristina();
    if (!completato) return;  // cancelled: nothing to show
    if (Finestra.MostraRisultati) Finestra.MostraRisultati();
    if (ErroriCalcolo()) {
        int id = -1;
        std::string percorso;
        if (ErroriCalcolo()(Document, Finestra.Parent, id, percorso)) VaiA(Finestra, id, percorso);
    }
}

int btnVerificaDatiClick(TDocument &Document, const TFinestraCalcolo &Finestra)
{
    if (!ConfermaModifiche(Document, Finestra)) return 0;
    const framework::ui::TVerificaDatiFormClass *classe = framework::ui::GetVerificaDatiFormClass(Document);
    if (!classe) return 0;
    std::unique_ptr<QWidget> finestra(classe->Create(Document, Finestra.Parent));
    auto *verifica = dynamic_cast<framework::ui::TVerificaDatiBase *>(finestra.get());
    if (!verifica) return 0;
    // Set before Prepare runs, and only by the explicit check; btnCalcolaClick leaves the flag at
    // its default.
    if (auto *edificio = dynamic_cast<TVerificaDatiForm *>(verifica)) edificio->VerificaRisultato = true;
    AggiornaLayoutDaDocumento(Document);
    framework::TWaitDialog attesa;
    attesa.Caption = kCalcoloWaitCaption;
    attesa.MinWidth = 400;
    attesa.ShowCancelButton = true;
    attesa.Messages = {kVerificaWait};
    attesa.OnExecute = [&](framework::IWaitCallback &progresso) {
        verifica->Prepare(&Document, Finestra.Tree, &progresso);
    };
    if (!attesa.Execute()) return 0;
    // The explicit check always shows what it found, also nothing.
    const int esito = verifica->Outcome;
    if (verifica->ShowResult()) VaiA(Finestra, verifica->SelectedID, verifica->SelectedCheck);
    return esito;
}

void btnCalcolaEstivoClick(TDocument &Document, const TFinestraCalcolo &Finestra)
{
    if (!CalcoloEstivoDisponibile()) return;
    // The question is reached only for a document that is not CAD and has gross measures, as the
    // conditions before it end the test early; an answer other than Yes stops the command.
    if (!Document.IsCAD() && Document.IsMisureLorde() &&
        framework::ui::MessageDlg(QString::fromUtf8(kAvvisoMisureLorde), framework::ui::TMsgDlgType::Warning,
                                  QMessageBox::Yes | QMessageBox::No, Finestra.Parent) != QMessageBox::Yes)
        return;
    if (Finestra.ConfermaModifiche && !Finestra.ConfermaModifiche()) return;
    int id = -1;
    std::string percorso;
    const int esito = CalcoloEstivo().Verifica(Document, Finestra.Parent, Finestra.Tree, id, percorso);
    // Outcome 1 blocks the export and goes to the item picked, if any; 2 and 3 both export, so
    // important warnings alone do not stop it.
    if (esito != 1) CalcoloEstivo().Esporta(Document, Finestra.Parent);
    else VaiA(Finestra, id, percorso);
}

} // namespace kelvo::editor::ui
