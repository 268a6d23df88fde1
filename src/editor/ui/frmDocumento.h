#pragma once
// Kelvo's document window: the framework's document window with the shared
// commands of the building editor in its ribbon. The child form of the
// document (the building window for a project) binds them to its handlers
// while it lives; an item that nobody binds stays hidden.

#include "framework/ui/frmDocumentBase.h"

#include <QMenu>

#include <functional>
#include <QStyle>

namespace kelvo::editor::ui {

using framework::ui::TqxBarItem;
using framework::ui::TqxRibbonGroup;

class TDocumentForm : public framework::ui::TDocumentFormBase {
    Q_OBJECT
public:
    TDocumentForm();

    // Child-form kind 1 is the building window (the scenarios, 2, and the
    // heat-cost accounting, 3, have no window yet).
    const framework::ui::TChildFormClass *GetChildFormClass(int kind) override;
    // The templates of a new document, one per rule set and purpose.
    void FillNewGallery() override;
    // Without a child form the shared commands have nothing to act on.
    void UpdateChildRibbon() override;

    TqxRibbonGroup *barProgetto, *barModifica, *barCalcolo, *barStampa, *barEsporta, *barVisualizza;
    TqxBarItem *btnNuovo, *btnElimina, *btnImport, *btnRename, *btnDuplicate, *btnMoveUp, *btnMoveDown,
        *btnConfirm, *btnCancel, *btnRotate, *btnReplace, *btnExport;
    TqxBarItem *btnCheckAll, *btnCalcola, *btnEstivo;
    TqxBarItem *btnStampa, *btnStampaLegge10, *btnStampaAQE, *btnStampaAPE, *btnStampaTargaEnergetica,
        *btnStampaAllegatoA, *btnStampaDatiAggiuntivi, *btnStampaRelazioneCalcolo, *btnStampaRelazioneDiagnosi,
        *btnStampaRelazioneSerraSolare, *btnStampaContabilizzazione;
    TqxBarItem *btnExportCA, *btnExportCeleste, *btnSendCened2, *btnIncollaSolareTermico, *btnIncollaFotovoltaico,
        *btnExchange, *btnScenario, *btnContabilizzazione, *btnExportFabbisogno;
    TqxBarItem *btnExpand, *btnCollapse;
    // The drop-down menus of "Nuovo", "Elimina" and "Importa", filled by the
    // child form for the focused node; "Stampa" lists the print commands.
    QMenu *NewPopupMenu, *DeletePopupMenu, *ImportPopupMenu, *PrintPopupMenu, *ExchangePopupMenu;

    // "Nuovo", "Elimina", "Importa": a menu of one item runs that item at once,
    // one of more items opens under the button, an empty one does nothing.
    void PopupCommandMenu(TqxBarItem *button, QMenu *menu);

    // Every shared command item, for the child forms that bind them by name.
    TqxBarItem *Item(const QString &name) const;
    const std::vector<TqxBarItem *> &Items() const { return items_; }

private:
    TqxBarItem *NewItem(const char *name, const QString &caption, TqxRibbonGroup *group, QStyle::StandardPixmap icon);
    std::vector<TqxBarItem *> items_;
};

// Makes TDocumentForm the program's document window.
void RegisterDocumentForm();

// A command of the "ARCHIVI DI BASE" tab: the archive subsystems register
// theirs at start-up; each window gets one button per command, in its group.
struct TComandoArchivio {
    QString Gruppo, Caption;
    std::function<void(TDocumentForm &form)> Apri;
};
void RegistraComandoArchivio(TComandoArchivio comando);

} // namespace kelvo::editor::ui
