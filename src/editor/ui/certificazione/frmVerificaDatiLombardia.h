#pragma once
// The data-check window run before a Lombardy document is sent: the
// building's check window running the Lombardy checks.

#include "editor/ui/certificazione/frmVerificaDati.h"

namespace kelvo::editor::ui {

class TVerificaDatiLombardiaForm : public TVerificaDatiForm {
    Q_OBJECT
public:
    using TVerificaDatiForm::TVerificaDatiForm;

protected:
    std::unique_ptr<TControlliEdificio> CreaControlli(document::TDocument &Document) override;
};

// Runs the checks without showing the window; with essential findings shows
// them and gives the item and control of the row the user double-clicked.
// The outcome: 1 essential findings, 2 important only, 3 none.
int VerificaDatiLombardia(document::TDocument &Document, QWidget *Parent, const framework::TDBVirtualTree *Tree,
                          int &ID, std::string &Percorso);

// Gives the sending command its checks.
void RegistraVerificaDatiLombardia();

} // namespace kelvo::editor::ui
