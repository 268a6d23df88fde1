#include "frmVerificaDatiLombardia.h"

#include "editor/VerificaDatiLombardia.h"
#include "editor/ui/EdificioOutputUI.h"

namespace kelvo::editor::ui {

std::unique_ptr<TControlliEdificio> TVerificaDatiLombardiaForm::CreaControlli(document::TDocument &Document)
{
    return std::make_unique<TControlliLombardia>(*this, Document);
}

int VerificaDatiLombardia(document::TDocument &Document, QWidget *Parent, const framework::TDBVirtualTree *Tree,
                          int &ID, std::string &Percorso)
{
    TVerificaDatiLombardiaForm finestra(Document, Parent);
    finestra.Prepare(&Document, Tree, nullptr);
    const int esito = finestra.Outcome;
    ID = -1;
    Percorso.clear();
    if (esito > 1) return esito;
    if (finestra.ShowResult()) {
        ID = finestra.SelectedID;
        Percorso = finestra.SelectedCheck;
    }
    return esito;
}

void RegistraVerificaDatiLombardia() { RegistraVerificaLombardia(&VerificaDatiLombardia); }

} // namespace kelvo::editor::ui
