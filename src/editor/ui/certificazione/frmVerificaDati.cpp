#include "frmVerificaDati.h"

#include "archives/ui/frmArchiveCombustibili.h"
#include "archives/ui/frmArchiveMateriali.h"
#include "editor/VerificaDatiLayout.h"
#include "editor/ui/certificazione/frmVerificaDatiLiguria.h"
#include "framework/WaitDialog.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

namespace {

TApriArchivioVerifica &ApriArchivio()
{
    static TApriArchivioVerifica apri;
    return apri;
}

QWidget *CreaFinestra(framework::TDocumentBase &Document, QWidget *Parent)
{
    auto *document = dynamic_cast<document::TDocument *>(&Document);
    return document ? new TVerificaDatiForm(*document, Parent) : nullptr;
}

const framework::ui::TVerificaDatiFormClass kStandard {"TVerificaDatiForm", &CreaFinestra};

} // namespace

TVerificaDatiForm::TVerificaDatiForm(document::TDocument &Document, QWidget *parent)
    : TVerificaDatiBase(parent), document_(Document)
{
    btnFixSolai = new QPushButton("Correggi solai", this);
    btnFixSolai->setObjectName("btnFixSolai");
    btnFixSolai->setVisible(false);
    // At the right of the essential findings' caption.
    if (auto *box = gridEssenziali->parentWidget())
        if (auto *l = qobject_cast<QVBoxLayout *>(box->layout())) {
            QLayoutItem *heading = l->takeAt(0);
            auto *row = new QHBoxLayout;
            if (heading && heading->widget()) row->addWidget(heading->widget());
            delete heading;
            row->addStretch(1);
            row->addWidget(btnFixSolai);
            l->insertLayout(0, row);
        }
    connect(btnFixSolai, &QPushButton::clicked, this, [this] {
        try {
            btnFixSolaiClick();
        } catch (...) {
            framework::ui::ShowApplicationException(std::current_exception(), this);
        }
    });
}

void TVerificaDatiForm::Prepare(framework::TDocumentBase *document, const framework::TDBVirtualTree *tree,
                                framework::IWaitCallback *callback)
{
    tree_ = tree;
    TVerificaDatiBase::Prepare(document, tree, callback);
}

std::unique_ptr<TControlliEdificio> TVerificaDatiForm::CreaControlli(document::TDocument &Document)
{
    return std::make_unique<TControlliEdificio>(*this, Document);
}

void TVerificaDatiForm::RunChecks(framework::TDocumentBase *)
{
    auto controlli = CreaControlli(document_);
    controlli->Esegui();
    if (VerificaRisultato) controlli->CheckValidResult();
    // Once offered, the correction stays offered while the window is open.
    if (controlli->SolaiDaCorreggere()) btnFixSolai->setVisible(true);
}

void TVerificaDatiForm::btnFixSolaiClick()
{
    if (framework::ui::MessageDlg(
            QString::fromUtf8(
                "Questa funzione consente di correggere automaticamente i solai in cui la direzione del flusso di "
                "calore rilevata dal programma è errata. Verranno pertanto creati nuovi solai (se non presenti) con "
                "flusso di calore corretto che andranno a sostituire quelli errati.\rSi vuole proseguire con "
                "l'operazione?"),
            framework::ui::TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    framework::TWaitDialog attesa;
    attesa.Caption = "Attendere...";
    attesa.MinWidth = 400;
    attesa.ShowCancelButton = true;
    attesa.Messages = {"Correzione solai...", "Verifica dati inseriti..."};
    attesa.OnExecute = [this](framework::IWaitCallback &progresso) {
        if (editor::CorreggiSolai(document_, [&] { progresso.CheckCancelled(); }) == 0) return;
        progresso.NextStep();
        Prepare(&document_, tree_, &progresso);
    };
    attesa.Execute();
}

void TVerificaDatiForm::GridDoubleClick(QTableView *grid, int row)
{
    const framework::TVerificaDatiTable &table = grid == gridEssenziali ? Essenziali : Importanti;
    if (row < 0 || size_t(row) >= table.Rows().size()) return;
    const framework::TVerificaDatiRow &r = table.Rows()[size_t(row)];
    if ((r.Archivio == 1 || r.Archivio == 2) && r.ID != 0) {
        // The archive is the item: it opens here and the window closes on
        // no item of the document.
        SelectedID = -1;
        SelectedCheck.clear();
        if (ApriArchivio()) ApriArchivio()(document_, r.Archivio, r.ID, r.Controllo, this);
        accept();
        return;
    }
    TVerificaDatiBase::GridDoubleClick(grid, row);
}

void RegistraApriArchivioVerifica(TApriArchivioVerifica Apri) { ApriArchivio() = std::move(Apri); }

void RegistraVerificaDati()
{
    framework::ui::RegisterVerificaDatiFormClasses(&kStandard, &VerificaDatiLiguriaClass(),
                                                   [](const framework::TDocumentBase &Document) {
                                                       auto *d = dynamic_cast<const document::TDocument *>(&Document);
                                                       return d && d->IsMetodoLiguria();
                                                   });
    RegistraApriArchivioVerifica([](document::TDocument &Document, int Archivio, int ID, const std::string &Controllo,
                                    QWidget *Parent) {
        if (Archivio == 2) {
            archives::ui::TArchiveCombustibiliForm archivio(Parent);
            archivio.Execute(&Document, ID, Controllo);
        } else {
            archives::ui::TArchiveMaterialiForm archivio(Parent);
            archivio.Execute(&Document, ID, Controllo);
        }
    });
}

} // namespace kelvo::editor::ui
