#include "exchange/ui/frmVerificaDatiEstivo.h"

#include "document/dmDocument.h"
#include "exchange/VerificaDatiEstivo.h"
#include "framework/WaitDialog.h"

namespace kelvo::exchange::ui {

TVerificaDatiEstivo::TVerificaDatiEstivo(QWidget *parent) : TVerificaDatiBase(parent) {}

void TVerificaDatiEstivo::Prepare(framework::TDocumentBase *document, const framework::TDBVirtualTree *tree,
                                  framework::IWaitCallback *callback)
{
    document_ = dynamic_cast<document::TDocument *>(document);
    TVerificaDatiBase::Prepare(document, tree, callback);
}

void TVerificaDatiEstivo::RunChecks(framework::TDocumentBase *)
{
    if (document_) TControlliEstivo(*this, *document_).Esegui();
}

int VerificaDatiEstivi(document::TDocument &Document, QWidget *Parent, const framework::TDBVirtualTree *Tree, int &ID,
                       std::string &Percorso)
{
    TVerificaDatiEstivo finestra(Parent);
    framework::TWaitDialog attesa;
    attesa.Caption = "Attendere...";
    attesa.MinWidth = 400;
    attesa.ShowCancelButton = true;
    attesa.Messages = {"Verifica dati inseriti..."};
    attesa.OnExecute = [&](framework::IWaitCallback &progresso) { finestra.Prepare(&Document, Tree, &progresso); };
    // Cancelled: no item to go to, and no hand-off.
    if (!attesa.Execute()) return 1;
    if (finestra.Outcome == 1 && finestra.ShowResult()) {
        ID = finestra.SelectedID;
        Percorso = finestra.SelectedCheck;
    }
    return finestra.Outcome;
}

} // namespace kelvo::exchange::ui
