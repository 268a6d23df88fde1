#pragma once
// The data-check window of a document calculated with the Liguria method:
// the building's check window running the Liguria checks.

#include "editor/ui/certificazione/frmVerificaDati.h"

namespace kelvo::framework::ui {
struct TVerificaDatiFormClass;
}

namespace kelvo::editor::ui {

class TVerificaDatiLiguriaForm : public TVerificaDatiForm {
    Q_OBJECT
public:
    using TVerificaDatiForm::TVerificaDatiForm;

protected:
    std::unique_ptr<TControlliEdificio> CreaControlli(document::TDocument &Document) override;
};

// The class the framework gives documents of the Liguria method.
const framework::ui::TVerificaDatiFormClass &VerificaDatiLiguriaClass();

} // namespace kelvo::editor::ui
