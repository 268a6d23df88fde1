#include "frmVerificaDatiLiguria.h"

#include "editor/VerificaDatiLiguria.h"
#include "framework/ui/KelvoUtilsUI.h"

namespace kelvo::editor::ui {

namespace {

QWidget *CreaFinestraLiguria(framework::TDocumentBase &Document, QWidget *Parent)
{
    auto *document = dynamic_cast<document::TDocument *>(&Document);
    return document ? new TVerificaDatiLiguriaForm(*document, Parent) : nullptr;
}

const framework::ui::TVerificaDatiFormClass kVerificaLiguria {"TVerificaDatiLiguriaForm", &CreaFinestraLiguria};

} // namespace

std::unique_ptr<TControlliEdificio> TVerificaDatiLiguriaForm::CreaControlli(document::TDocument &Document)
{
    return std::make_unique<TControlliLiguria>(*this, Document);
}

const framework::ui::TVerificaDatiFormClass &VerificaDatiLiguriaClass() { return kVerificaLiguria; }

} // namespace kelvo::editor::ui
