#pragma once
// The data-check window of the summer cooling loads: the summer checks of
// exchange/VerificaDatiEstivo.h in the essential list; a double click on a
// row closes it on the row's item.

#include "framework/ui/frmVerificaDatiBase.h"

#include <string>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::exchange::ui {

class TVerificaDatiEstivo : public framework::ui::TVerificaDatiBase {
    Q_OBJECT
public:
    explicit TVerificaDatiEstivo(QWidget *parent = nullptr);

    // Keeps the document, then opens the lists, runs the checks and sets the outcome.
    void Prepare(framework::TDocumentBase *document, const framework::TDBVirtualTree *tree,
                 framework::IWaitCallback *callback) override;
    void RunChecks(framework::TDocumentBase *document) override;

private:
    document::TDocument *document_ = nullptr;
};

// The summer command's checks behind the wait dialog, the window shown only
// when essential rows exist. Answers the outcome (1 essential rows or
// cancelled, 3 none) and, when the user picked a row, its item and control.
// Tree: the building window's, which names each row's position (may be null).
int VerificaDatiEstivi(document::TDocument &Document, QWidget *Parent, const framework::TDBVirtualTree *Tree, int &ID,
                       std::string &Percorso);

} // namespace kelvo::exchange::ui
