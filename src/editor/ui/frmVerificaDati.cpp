/*
 * Connects the data-check window to the building's checks and to the archives. A registered
 * factory creates the form for a document; running the checks builds a checker that gets the form
 * and the document; a double click on a result row either opens the archive item concerned or
 * falls back to the base class. The archive opener is a replaceable callback, set by
 * RegistraVerificaDati.
 */
#include "editor/ui/frmVerificaDati.h"

#include "archives/ui/frmArchiveCombustibili.h"
#include "archives/ui/frmArchiveMateriali.h"
#include "framework/ui/KelvoUtilsUI.h"

#include <QTableView>

namespace kelvo::editor::ui {

namespace {

TApriArchivioVerifica &ApriArchivio()
{
    // A function-local static is built on first use, so registration works whatever the order of
    // static initialisation.
    static TApriArchivioVerifica apri;
    return apri;
}

QWidget *CreaFinestra(framework::TDocumentBase &Document, QWidget *Parent)
{
    // Another kind of document yields nullptr instead of a form.
    auto *document = dynamic_cast<document::TDocument *>(&Document);
    return document ? new TVerificaDatiForm(*document, Parent) : nullptr;
}

const framework::ui::TVerificaDatiFormClass kStandard {"TVerificaDatiForm", &CreaFinestra};

} // namespace

TVerificaDatiForm::TVerificaDatiForm(document::TDocument &Document, QWidget *parent)
    : TVerificaDatiBase(parent), document_(Document)
{
}

std::unique_ptr<TControlliEdificio> TVerificaDatiForm::CreaControlli(document::TDocument &Document)
{
    return std::make_unique<TControlliEdificio>(*this, Document);
}

void TVerificaDatiForm::RunChecks(framework::TDocumentBase *)
{
    // The checker is a temporary: it lives until Esegui returns and is built anew at each run.
    CreaControlli(document_)->Esegui();
}

void TVerificaDatiForm::GridDoubleClick(QTableView *grid, int row)
{
    // Any grid other than gridEssenziali is read as the Importanti table.
    const framework::TVerificaDatiTable &table = grid == gridEssenziali ? Essenziali : Importanti;
    if (row < 0 || size_t(row) >= table.Rows().size()) return;
    const framework::TVerificaDatiRow &r = table.Rows()[size_t(row)];
    // Archive 1 or 2 with a nonzero ID is an archive item; for example archive 2 with ID 0 goes to
    // the base class.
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
    framework::ui::RegisterVerificaDatiFormClasses(&kStandard, nullptr, {});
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
