#include "editor/ui/frmDocumento.h"

#include "editor/NuovoDocumento.h"
#include "editor/ui/ComandiArchivi.h"
#include "editor/ui/frmEdificio.h"
#include "document/dmDocument.h"
#include "framework/ui/frmMain.h"

#include <QCursor>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace kelvo::editor::ui {

namespace {
std::vector<TComandoArchivio> &ComandiArchivio()
{
    static std::vector<TComandoArchivio> comandi;
    return comandi;
}
} // namespace

using namespace framework::ui;

TqxBarItem *TDocumentForm::NewItem(const char *name, const QString &caption, TqxRibbonGroup *group,
                                   QStyle::StandardPixmap icon)
{
    auto *item = new TqxBarItem(caption, this);
    item->setObjectName(name);
    item->setIcon(style()->standardIcon(icon));
    item->setEnabled(false);
    // Shown once a child form binds it.
    item->setVisible(false);
    if (group) group->AddItem(item);
    items_.push_back(item);
    return item;
}

TDocumentForm::TDocumentForm()
{
    // The building's groups come first on the home tab.
    rtHome->DetachGroup(barFinestra);
    rtHome->DetachGroup(barDebug);
    barProgetto = rtHome->AddGroup("Progetto");
    barModifica = rtHome->AddGroup("Modifica");
    barCalcolo = rtHome->AddGroup("Calcolo");
    barStampa = rtHome->AddGroup("Stampa");
    barEsporta = rtHome->AddGroup("Esporta");
    barVisualizza = rtHome->AddGroup("Visualizza");
    rtHome->AttachGroup(barFinestra);
    rtHome->AttachGroup(barDebug);

    NewPopupMenu = new QMenu(this);
    DeletePopupMenu = new QMenu(this);
    ImportPopupMenu = new QMenu(this);
    PrintPopupMenu = new QMenu(this);
    ExchangePopupMenu = new QMenu(this);

    btnNuovo = NewItem("btnNuovo", "Nuovo", barProgetto, QStyle::SP_FileIcon);
    btnElimina = NewItem("btnElimina", "Elimina", barProgetto, QStyle::SP_TrashIcon);
    btnImport = NewItem("btnImport", "Importa", barProgetto, QStyle::SP_ArrowDown);
    // Their menus open through PopupCommandMenu, which runs a lone item at once.
    btnRename = NewItem("btnRename", "Rinomina", barModifica, QStyle::SP_FileDialogDetailedView);
    btnDuplicate = NewItem("btnDuplicate", "Duplica", barModifica, QStyle::SP_FileDialogNewFolder);
    btnMoveUp = NewItem("btnMoveUp", "Sposta su", barModifica, QStyle::SP_ArrowUp);
    btnMoveDown = NewItem("btnMoveDown", "Sposta giù", barModifica, QStyle::SP_ArrowDown);
    btnConfirm = NewItem("btnConfirm", "Conferma", barModifica, QStyle::SP_DialogApplyButton);
    btnCancel = NewItem("btnCancel", "Annulla", barModifica, QStyle::SP_DialogCancelButton);
    btnRotate = NewItem("btnRotate", "Ruota locali", barModifica, QStyle::SP_BrowserReload);
    btnReplace = NewItem("btnReplace", "Sostituisci elemento", barModifica, QStyle::SP_BrowserReload);
    btnExport = NewItem("btnExport", "Esporta in archivio", barModifica, QStyle::SP_ArrowUp);

    btnCheckAll = NewItem("btnCheckAll", "Controllo", barCalcolo, QStyle::SP_DialogYesButton);
    btnCalcola = NewItem("btnCalcola", "Calcola", barCalcolo, QStyle::SP_MediaPlay);
    btnEstivo = NewItem("btnEstivo", "Carichi estivi", barCalcolo, QStyle::SP_MediaSeekForward);

    btnStampa = NewItem("btnStampa", "Stampa", barStampa, QStyle::SP_FileDialogContentsView);
    btnStampa->setMenu(PrintPopupMenu);
    auto printItem = [this](const char *name, const QString &caption) {
        TqxBarItem *item = NewItem(name, caption, nullptr, QStyle::SP_FileIcon);
        PrintPopupMenu->addAction(item);
        return item;
    };
    btnStampaLegge10 = printItem("btnStampaLegge10", "Relazione tecnica Legge 10");
    btnStampaAQE = printItem("btnStampaAQE", "Attestato di qualificazione energetica");
    btnStampaAPE = printItem("btnStampaAPE", "Attestato di prestazione energetica");
    btnStampaTargaEnergetica = printItem("btnStampaTargaEnergetica", "Targa energetica");
    btnStampaAllegatoA = printItem("btnStampaAllegatoA", "Allegato A");
    btnStampaDatiAggiuntivi = printItem("btnStampaDatiAggiuntivi", "Dati aggiuntivi");
    btnStampaRelazioneCalcolo = printItem("btnStampaRelazioneCalcolo", "Relazione di calcolo");
    btnStampaRelazioneDiagnosi = printItem("btnStampaRelazioneDiagnosi", "Relazione di diagnosi energetica");
    btnStampaRelazioneSerraSolare = printItem("btnStampaRelazioneSerraSolare", "Relazione serra solare");
    btnStampaContabilizzazione = printItem("btnStampaContabilizzazione", "Contabilizzazione");
    printItem("btnStampaFabbisogni", "Stampa relazione fabbisogni di energia utile");

    btnExportCA = NewItem("btnExportCA", "Esporta dati ambientali", barEsporta, QStyle::SP_ArrowRight);
    btnExportCeleste = NewItem("btnExportCeleste", "Esporta Celeste", barEsporta, QStyle::SP_ArrowRight);
    btnSendCened2 = NewItem("btnSendCened2", "Invia CENED", barEsporta, QStyle::SP_ArrowRight);
    btnIncollaSolareTermico =
        NewItem("btnIncollaSolareTermico", "Incolla dati solare termico", barEsporta, QStyle::SP_ArrowLeft);
    btnIncollaFotovoltaico =
        NewItem("btnIncollaFotovoltaico", "Incolla dati fotovoltaico", barEsporta, QStyle::SP_ArrowLeft);
    btnExchange = NewItem("btnExchange", "Scambio dati", barEsporta, QStyle::SP_ArrowRight);
    btnExchange->setMenu(ExchangePopupMenu);
    btnExportFabbisogno =
        NewItem("btnExportFabbisogno", "Esportazione fabbisogno di energia", nullptr, QStyle::SP_ArrowRight);
    ExchangePopupMenu->addAction(btnExportFabbisogno);
    btnScenario = NewItem("btnScenario", "Interventi migliorativi", barEsporta, QStyle::SP_ArrowRight);
    btnContabilizzazione = NewItem("btnContabilizzazione", "Contabilizzazione", barEsporta, QStyle::SP_ArrowRight);

    AggiungiComandiArchiviImpianti(*this);

    btnExpand = NewItem("btnExpand", "Espandi", barVisualizza, QStyle::SP_ArrowDown);
    btnCollapse = NewItem("btnCollapse", "Comprimi", barVisualizza, QStyle::SP_ArrowUp);

    std::map<QString, TqxRibbonGroup *> gruppi;
    for (const TComandoArchivio &c : ComandiArchivio()) {
        TqxRibbonGroup *&g = gruppi[c.Gruppo];
        if (!g) g = rtArchivi->AddGroup(c.Gruppo);
        auto *item = new TqxBarItem(c.Caption, this);
        item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
        g->AddItem(item);
        connect(item, &QAction::triggered, this, [this, apri = c.Apri] { GuardAction([&] { apri(*this); }, this); });
    }

    // The menu items open their menu at once; the group hides when empty.
    for (TqxRibbonGroup *group : {barProgetto, barModifica, barCalcolo, barStampa, barEsporta, barVisualizza}) {
        for (QToolButton *button : group->Bar()->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->menu())
                button->setPopupMode(QToolButton::InstantPopup);
    }
}

void TDocumentForm::PopupCommandMenu(TqxBarItem *button, QMenu *menu)
{
    if (!menu) return;
    std::vector<QAction *> voci;
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) voci.push_back(a);
    if (voci.empty()) return;
    if (voci.size() == 1) {
        voci.front()->trigger();
        return;
    }
    // Under the button's lower-left corner; at the cursor when the button is not on screen.
    QPoint dove = QCursor::pos();
    if (button)
        for (QObject *o : button->associatedObjects())
            if (auto *w = qobject_cast<QToolButton *>(o); w && w->isVisible()) {
                dove = w->mapToGlobal(QPoint(0, w->height()));
                break;
            }
    menu->popup(dove);
}

TqxBarItem *TDocumentForm::Item(const QString &name) const
{
    for (TqxBarItem *item : items_)
        if (item->objectName() == name) return item;
    return nullptr;
}

const TChildFormClass *TDocumentForm::GetChildFormClass(int kind)
{
    if (kind == 1) return &ChildFormClassOf<TEdificioForm>();
    return TDocumentFormBase::GetChildFormClass(kind);
}

void TDocumentForm::FillNewGallery()
{
    for (const editor::TVoceNuovoDocumento &voce : editor::VociNuovoDocumento())
        AddNewGalleryItem(QString::fromStdString(voce.Didascalia), QString::fromStdString(voce.Immagine),
                          QString::fromStdString(voce.Gruppo), [voce](framework::TDocumentBase &documento) {
                              if (auto *d = dynamic_cast<document::TDocument *>(&documento))
                                  editor::InizializzaNuovoDocumento(*d, voce);
                          });
}

void TDocumentForm::UpdateChildRibbon()
{
    const bool child = ChildForm() != nullptr;
    if (!child) {
        for (TqxBarItem *item : {btnNuovo, btnElimina, btnConfirm, btnCancel, btnRename, btnDuplicate, btnMoveUp,
                                 btnMoveDown, btnImport, btnExport, btnEstivo, btnStampa, btnExchange, btnRotate,
                                 btnReplace, btnIncollaSolareTermico, btnIncollaFotovoltaico, btnExpand, btnCollapse,
                                 btnCheckAll, btnCalcola})
            item->setEnabled(false);
        for (QAction *a : PrintPopupMenu->actions()) a->setEnabled(false);
        btnScenario->setVisible(false);
        btnStampaContabilizzazione->setVisible(false);
        btnScenario->setChecked(false);
        btnContabilizzazione->setChecked(false);
    }
    btnContabilizzazione->setEnabled(child);
    TDocumentFormBase::UpdateChildRibbon();
}

void RegisterDocumentForm() { SetProgramDocumentFormClass(&DocumentFormClassOf<TDocumentForm>()); }

void RegistraComandoArchivio(TComandoArchivio comando) { ComandiArchivio().push_back(std::move(comando)); }

} // namespace kelvo::editor::ui
