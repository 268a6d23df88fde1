#pragma once
// The data-check window of a building: the checks of editor/VerificaDati.h
// listed in the two grids; a double click on a row of an archive opens that
// archive on its record, on a row of the document goes to the item.

#include "editor/VerificaDati.h"
#include "framework/ui/frmVerificaDatiBase.h"

#include <QPushButton>

#include <functional>
#include <memory>

namespace kelvo::editor::ui {

class TVerificaDatiForm : public framework::ui::TVerificaDatiBase {
    Q_OBJECT
public:
    explicit TVerificaDatiForm(document::TDocument &Document, QWidget *parent = nullptr);

    // "Correggi solai": shown when a slab has the wrong heat-flow direction.
    QPushButton *btnFixSolai;
    // The explicit check lists what the stored result lacks to be valid too;
    // the check before a calculation does not (the calculation replaces it).
    bool VerificaRisultato = false;

    void Prepare(framework::TDocumentBase *document, const framework::TDBVirtualTree *tree,
                 framework::IWaitCallback *callback) override;
    void RunChecks(framework::TDocumentBase *document) override;
    void GridDoubleClick(QTableView *grid, int row) override;
    // Asks, corrects the slabs and checks again.
    void btnFixSolaiClick();

protected:
    // The checks of the window's class (the regional windows give theirs).
    virtual std::unique_ptr<TControlliEdificio> CreaControlli(document::TDocument &Document);

private:
    document::TDocument &document_;
    const framework::TDBVirtualTree *tree_ = nullptr;
};

// Opens the materials (1) or fuels (2) archive on a record with the focus on
// a control; the archive windows register it.
using TApriArchivioVerifica =
    std::function<void(document::TDocument &, int Archivio, int ID, const std::string &Controllo, QWidget *Parent)>;
void RegistraApriArchivioVerifica(TApriArchivioVerifica Apri);

// Gives the calculation and the "Controllo" command the building's check window.
void RegistraVerificaDati();

} // namespace kelvo::editor::ui
