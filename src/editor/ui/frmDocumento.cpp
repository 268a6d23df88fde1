/*
 * Builds the main document window's ribbon and keeps its commands in step with what is registered
 * and with the child form on screen. Three registries shared by all windows hold the archive
 * commands, the document commands and the child window classes; other modules fill them through
 * the functions at the end. The constructor creates the items switched off and hidden, for child
 * forms or registered handlers to bind later. Archive commands are read once, at construction,
 * while document commands are looked up again at each ribbon update, so only the latter may be
 * registered or withdrawn while a window is open.
 */
#include "editor/ui/frmDocumento.h"

#include "editor/NuovoDocumento.h"
#include "editor/ui/ComandiArchivi.h"
#include "editor/ui/EditorUiLocali.h"
#include "editor/ui/frmEdificio.h"
#include "document/dmDocument.h"
#include "framework/PathUtils.h"
#include "framework/WebUtils.h"
#include "framework/ui/DocumentBackstage.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMain.h"

#include <QCursor>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

#include <map>

namespace kelvo::editor::ui {

using framework::ui::TChildFormClass;

namespace {
// The registries are statics inside functions, so each is constructed at its first use. A module
// can therefore register from its own static initialisation, whatever the order in which the files
// are initialised.
std::vector<TComandoArchivio> &ComandiArchivio()
{
    static std::vector<TComandoArchivio> comandi;
    return comandi;
}

// One handler for each command: registering the same command again replaces the earlier handler.
std::map<TComandoDocumento, TGestoreComandoDocumento> &ComandiDocumento()
{
    static std::map<TComandoDocumento, TGestoreComandoDocumento> comandi;
    return comandi;
}

// Holds plain pointers and owns nothing, so a registered class object must live as long as its
// entry.
std::map<int, const TChildFormClass *> &FinestreFiglie()
{
    static std::map<int, const TChildFormClass *> finestre;
    return finestre;
}

// A large button of the ribbon, its long caption on two lines.
void AggiungiVoceGrande(framework::ui::TqxRibbonGroup *group, QAction *item)
{
    // Only the icon text is broken over two lines; text() stays whole for the places that read the
    // full caption, such as the backstage tab made from an item's text.
    item->setIconText(detail::DidascaliaSuDueRighe(item->text()));
    group->AddItem(item);
}
} // namespace

using namespace framework::ui;

// Creates a command, owned by the window and recorded in items_, where Item finds it again by its
// object name. With a null group it gets no ribbon button, which is how the entries of the
// drop-down menus are made. It starts disabled and hidden in either case.
TqxBarItem *TDocumentForm::NewItem(const char *name, const QString &caption, TqxRibbonGroup *group,
                                   QStyle::StandardPixmap icon)
{
    auto *item = new TqxBarItem(caption, this);
    item->setObjectName(name);
    item->setIcon(style()->standardIcon(icon));
    item->setEnabled(false);
    // Shown once a child form binds it.
    item->setVisible(false);
    if (group) AggiungiVoceGrande(group, item);
    items_.push_back(item);
    return item;
}

TDocumentForm::TDocumentForm()
{
    // The building's groups come first on the home tab.
    rtHome->DetachGroup(barFinestra);
    rtHome->DetachGroup(barDebug);
    barGenerali = rtHome->AddGroup("Generali");
    barModifica = rtHome->AddGroup("Modifica");
    barOperazioni = rtHome->AddGroup("Operazioni");
    barSelettore = rtHome->AddGroup("Selettore");
    barEstivo = rtHome->AddGroup("Estivo");
    barContabilizzazione = rtHome->AddGroup("Contabilizzazione");
    rtHome->AttachGroup(barFinestra);
    rtHome->AttachGroup(barDebug);

    // The menus must exist before the items below, which attach them with setMenu or add their
    // entries to them.
    NewPopupMenu = new QMenu(this);
    DeletePopupMenu = new QMenu(this);
    ImportPopupMenu = new QMenu(this);
    PrintPopupMenu = new QMenu(this);
    PrintContabilizzazionePopupMenu = new QMenu(this);
    ExchangePopupMenu = new QMenu(this);

    // Their menus open through PopupCommandMenu, which runs a lone item at once.
    btnNuovo = NewItem("btnNuovo", "Nuovo", barGenerali, QStyle::SP_FileIcon);
    btnElimina = NewItem("btnElimina", "Elimina", barGenerali, QStyle::SP_TrashIcon);
    btnImport = NewItem("btnImport", "Importa", barGenerali, QStyle::SP_ArrowDown);

    btnConfirm = NewItem("btnConfirm", "Conferma modifiche", barModifica, QStyle::SP_DialogApplyButton);
    btnCancel = NewItem("btnCancel", "Annulla modifiche", barModifica, QStyle::SP_DialogCancelButton);
    btnRename = NewItem("btnRename", "Rinomina", barModifica, QStyle::SP_FileDialogDetailedView);
    btnDuplicate = NewItem("btnDuplicate", "Duplica", barModifica, QStyle::SP_FileDialogNewFolder);
    btnMoveUp = NewItem("btnMoveUp", "Sposta su", barModifica, QStyle::SP_ArrowUp);
    btnMoveDown = NewItem("btnMoveDown", "Sposta giù", barModifica, QStyle::SP_ArrowDown);
    btnRotate = NewItem("btnRotate", "Ruota locali", barModifica, QStyle::SP_BrowserReload);
    btnReplace = NewItem("btnReplace", "Sostituisci", barModifica, QStyle::SP_BrowserReload);
    btnExport = NewItem("btnExport", "Esporta", barModifica, QStyle::SP_ArrowUp);

    btnCheckAll = NewItem("btnCheckAll", "Controllo", barOperazioni, QStyle::SP_DialogYesButton);
    btnCalcola = NewItem("btnCalcola", "Calcola", barOperazioni, QStyle::SP_MediaPlay);
    btnStampa = NewItem("btnStampa", "Stampa", barOperazioni, QStyle::SP_FileDialogContentsView);
    btnStampa->setMenu(PrintPopupMenu);
    // Makes an entry that lives in a menu only. It still goes through NewItem, so it can be found
    // by name and stays off and hidden until something binds it.
    auto printItem = [this](QMenu *menu, const char *name, const QString &caption) {
        TqxBarItem *item = NewItem(name, caption, nullptr, QStyle::SP_FileIcon);
        menu->addAction(item);
        return item;
    };
    btnStampaLegge10 = printItem(PrintPopupMenu, "btnStampaLegge10", "Stampa Relazione Legge 10");
    btnStampaAPE = printItem(PrintPopupMenu, "btnStampaAPE", "Stampa Attestato Prestazione Energetica");
    btnStampaTargaEnergetica =
        printItem(PrintPopupMenu, "btnStampaTargaEnergetica", "Stampa indicatore per annunci commerciali");
    btnStampaAQE = printItem(PrintPopupMenu, "btnStampaAQE", "Stampa Attestato Qualificazione Energetica");
    btnStampaAllegatoA =
        printItem(PrintPopupMenu, "btnStampaAllegatoA", "Stampa Attestato Qualificazione Energetica (Allegato A)");
    btnStampaDatiAggiuntivi = printItem(PrintPopupMenu, "btnStampaDatiAggiuntivi", "Stampa dati aggiuntivi SACE");
    btnStampaRelazioneCalcolo = printItem(PrintPopupMenu, "btnStampaRelazioneCalcolo", "Stampa relazione di calcolo");
    btnStampaRelazioneDiagnosi =
        printItem(PrintPopupMenu, "btnStampaRelazioneDiagnosi", "Stampa relazione diagnosi energetica");
    btnStampaRelazioneSerraSolare =
        printItem(PrintPopupMenu, "btnStampaRelazioneSerraSolare", "Stampa relazione di calcolo serra solare");
    // The accounting window binds it and lists it in its own print menu.
    btnStampaPotenzaInstallata =
        printItem(PrintPopupMenu, "btnStampaPotenzaInstallata", "Stampa prospetto potenza termica installata");
    // The returned pointer is not kept in a member: the item is reached by its name through Item,
    // so the string is part of its interface. The same holds for btnImportaDaKelvo below, which
    // UpdateChildRibbon looks up.
    NewItem("btnStampaFabbisogni", "Stampa relazione fabbisogni di energia utile", barOperazioni,
            QStyle::SP_FileDialogInfoView);

    btnExportCA = NewItem("btnExportCA", "Esporta dati ambientali", barOperazioni, QStyle::SP_ArrowRight);
    btnExportCeleste = NewItem("btnExportCeleste", "Esporta Celeste", barOperazioni, QStyle::SP_ArrowRight);
    btnSendCened2 = NewItem("btnSendCened2", "Invia lavoro per importazione in CENED+2", barOperazioni, QStyle::SP_ArrowRight);
    btnExchange = NewItem("btnExchange", "Scambio dati", barOperazioni, QStyle::SP_ArrowRight);
    btnIncollaSolareTermico =
        NewItem("btnIncollaSolareTermico", "Incolla dati solare termico", barOperazioni, QStyle::SP_ArrowLeft);
    btnIncollaFotovoltaico =
        NewItem("btnIncollaFotovoltaico", "Incolla dati fotovoltaico", barOperazioni, QStyle::SP_ArrowLeft);
    btnExpand = NewItem("btnExpand", "Espandi intero albero", barOperazioni, QStyle::SP_ArrowDown);
    btnCollapse = NewItem("btnCollapse", "Riduci intero albero", barOperazioni, QStyle::SP_ArrowUp);
    // The exchange documents for the suite's other programs.
    btnExchange->setMenu(ExchangePopupMenu);
    btnExportFabbisogno =
        NewItem("btnExportFabbisogno", "Esportazione fabbisogno di energia", nullptr, QStyle::SP_ArrowRight);
    ExchangePopupMenu->addAction(btnExportFabbisogno);
    btnExportLayout = NewItem("btnExportLayout", "Esportazione layout per acustica", nullptr, QStyle::SP_ArrowRight);
    ExchangePopupMenu->addAction(btnExportLayout);
    btnExportImpianti =
        NewItem("btnExportImpianti", "Esportazione impianti di riscaldamento", nullptr, QStyle::SP_ArrowRight);
    ExchangePopupMenu->addAction(btnExportImpianti);

    btnScenario = NewItem("btnScenario", "Interventi migliorativi", barSelettore, QStyle::SP_ArrowRight);
    btnContabilizzazione = NewItem("btnContabilizzazione", "Contabilizzazione", barSelettore, QStyle::SP_ArrowRight);
    // A checkable action changes its state before it reports the click, and
    // btnContabilizzazioneClick relies on that when it reads isChecked.
    btnScenario->setCheckable(true);
    btnContabilizzazione->setCheckable(true);

    btnEstivo = NewItem("btnEstivo", "Calcolo carichi estivi", barEstivo, QStyle::SP_MediaSeekForward);

    // The heat-cost accounting's commands, which its window binds.
    btnTermoregolazione =
        NewItem("btnTermoregolazione", "Calcolo termoregolazione", barContabilizzazione, QStyle::SP_MediaPlay);
    btnRipartizione = NewItem("btnRipartizione", "Calcolo ripartizione", barContabilizzazione, QStyle::SP_MediaPlay);
    btnStampaContabilizzazione =
        NewItem("btnStampaContabilizzazione", "Stampa", barContabilizzazione, QStyle::SP_FileDialogContentsView);
    btnStampaContabilizzazione->setMenu(PrintContabilizzazionePopupMenu);
    btnStampaPrevisionale =
        printItem(PrintContabilizzazionePopupMenu, "btnStampaPrevisionale", "Stampa prospetto previsionale");
    btnStampaMillesimale =
        printItem(PrintContabilizzazionePopupMenu, "btnStampaMillesimale", "Stampa prospetto millesimale");
    btnStampaConsuntivo =
        printItem(PrintContabilizzazionePopupMenu, "btnStampaConsuntivo", "Stampa prospetto a consuntivo");
    // The accounting's import from the building data of the same project.
    NewItem("btnImportaDaKelvo", "Importa dati da pratica energetica", barContabilizzazione, QStyle::SP_ArrowDown);

    // The archives tab: the modules' archives, the plants', the imports.
    std::map<QString, TqxRibbonGroup *> gruppi;
    // A group is created when its caption first turns up: indexing the map inserts a null pointer,
    // and the reference g lets the next line fill that same entry. Two commands with the same
    // Gruppo thus share one group, and groups appear in the order of their first command.
    for (const TComandoArchivio &c : ComandiArchivio()) {
        TqxRibbonGroup *&g = gruppi[c.Gruppo];
        if (!g) g = rtArchivi->AddGroup(c.Gruppo);
        auto *item = new TqxBarItem(c.Caption, this);
        item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
        AggiungiVoceGrande(g, item);
        // The opener is copied into the lambda because c refers to an element of the shared
        // vector, which a later registration may move.
        connect(item, &QAction::triggered, this, [this, apri = c.Apri] { GuardAction([&] { apri(*this); }, this); });
    }
    AggiungiComandiArchiviImpianti(*this);
    barImportazione = rtArchivi->AddGroup("Importazione");
    // Not commands of a child form: shown as soon as they are registered.
    auto importItem = [this](const char *name, const QString &caption) {
        // Made without NewItem, so these items are not in items_ and Item does not find them.
        // Their visible and enabled states are set by BindRegisteredCommands.
        auto *item = new TqxBarItem(caption, this);
        item->setObjectName(name);
        item->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        item->setVisible(false);
        return item;
    };
    btnImporta = importItem("btnImporta", "Importa archivi");
    AggiungiVoceGrande(barImportazione, btnImporta);
    // A command of the FILE backstage (BuildBackstage).
    btnImportaSopralluogo = importItem("btnImportaSopralluogo", "Importa sopralluogo");

    // The help group of the utilities tab.
    btnFAQ = new TqxBarItem("FAQ", this);
    btnFAQ->setObjectName("btnFAQ");
    btnFAQ->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    btnFAQ->SetOnClick([this] { GuardAction([this] { btnFAQClick(); }, this); });
    btnCertificato = new TqxBarItem("Certificato CTI", this);
    btnCertificato->setObjectName("btnCertificato");
    btnCertificato->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnCertificato->SetOnClick([this] { GuardAction([this] { btnCertificatoClick(); }, this); });
    barHelp->AddItem(btnFAQ);
    barHelp->AddItem(btnCertificato);

    // Pairs each registrable command with its item. It has to be filled before the call below,
    // which walks it, and after all the items it names have been created.
    comandi_ = {
        {TComandoDocumento::ImportaArchivi, btnImporta},
        {TComandoDocumento::ImportaSopralluogo, btnImportaSopralluogo},
        {TComandoDocumento::ScambioDati, btnExchange},
        {TComandoDocumento::InterventiMigliorativi, btnScenario},
        {TComandoDocumento::Contabilizzazione, btnContabilizzazione},
        {TComandoDocumento::IncollaSolareTermico, btnIncollaSolareTermico},
        {TComandoDocumento::IncollaFotovoltaico, btnIncollaFotovoltaico},
    };
    BindRegisteredCommands();

    // The menu items open their menu at once; the group hides when empty.
    for (TqxRibbonGroup *group :
         {barGenerali, barModifica, barOperazioni, barSelettore, barEstivo, barContabilizzazione}) {
        // This has to come after the setMenu calls, because it looks at the menu each button's
        // action has now. A button whose action gets a menu later would keep its default popup
        // mode.
        for (QToolButton *button : group->Bar()->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->menu())
                button->setPopupMode(QToolButton::InstantPopup);
    }
}

void TDocumentForm::BuildBackstage()
{
    TDocumentFormBase::BuildBackstage();
    // The survey import makes new projects: a command after the backstage's
    // tabs, shown while registered, run once the backstage has closed.
    tabImportaSopralluogo = BackstageView->AddTab(btnImportaSopralluogo->text());
    // Copies the item's state onto its tab, once now and again whenever the action reports a
    // change. BindRegisteredCommands can therefore show or hide the item without knowing about the
    // backstage.
    const auto segui = [this] {
        BackstageView->SetTabVisible(tabImportaSopralluogo, btnImportaSopralluogo->isVisible());
        BackstageView->SetTabEnabled(tabImportaSopralluogo, btnImportaSopralluogo->isEnabled());
    };
    segui();
    connect(btnImportaSopralluogo, &QAction::changed, this, segui);
    connect(BackstageView, &TqxBackstageView::TabChanged, this, [this](int index) {
        if (index != tabImportaSopralluogo) return;
        BackstageView->Hide();
        // The queued call lets the TabChanged signal finish before the import starts. With the
        // window as its context, the call is dropped if the window is destroyed first.
        QMetaObject::invokeMethod(this, [this] { btnImportaSopralluogo->Click(); }, Qt::QueuedConnection);
    });
}

// Brings the items in line with the registry and may be called any number of times. A command
// newly registered gets a click handler and the mark comandoRegistrato; on the next call it
// already has a handler and is left alone. Once withdrawn, the mark lets this method remove the
// handler and hide the item. If a child form bound the item itself, there is no mark, and its
// handler is neither replaced nor removed.
void TDocumentForm::BindRegisteredCommands()
{
    // Registrations may come after the window: each update looks again, and
    // a click runs the handler registered at that moment.
    for (const auto &[comando, item] : comandi_) {
        const bool registered = ComandoDocumentoRegistrato(comando);
        // A child form may bind the item itself while it lives: only what a
        // registration bound is taken back with it.
        const bool fromRegistration = item->property("comandoRegistrato").toBool();
        if (registered && !item->HasOnClick()) {
            // The click keeps the command's key, not its handler. A handler replaced since the
            // binding is thus picked up, and one withdrawn before the next update makes the click
            // do nothing.
            item->SetOnClick([this, c = comando] {
                GuardAction([&] {
                    auto it = ComandiDocumento().find(c);
                    if (it != ComandiDocumento().end()) it->second(*this);
                }, this);
            });
            item->setProperty("comandoRegistrato", true);
        } else if (!registered && item->HasOnClick() && fromRegistration) {
            item->setProperty("comandoRegistrato", false);
            item->ClearOnClick();
            item->setVisible(false);
            item->setEnabled(false);
        }
        // The imports belong to no document; the others wait for a child form.
        if (item == btnImporta || item == btnImportaSopralluogo) {
            item->setVisible(registered);
            item->setEnabled(registered);
        }
    }
    // An empty group takes no room.
    barImportazione->setVisible(btnImporta->isVisible());
}

TqxBarItem *TDocumentForm::Comando(TComandoDocumento comando) const
{
    for (const auto &[c, item] : comandi_)
        if (c == comando) return item;
    // Null means that no item of this window is tied to the command.
    return nullptr;
}

QString TDocumentForm::CertificatoFileName()
{
    // Only builds the path, in the program's own folder; whether the file exists is not checked
    // here.
    return QString::fromStdString(framework::TPathUtils::ApplicationFolder()) + "/CertificatoKelvo.pdf";
}

void TDocumentForm::btnFAQClick()
{
    const QString address = QString::fromStdString(framework::CurrentWebSettings().FAQAddress);
    const QUrl url(address, QUrl::StrictMode);
    // The tests run from left to right, so the system is asked to open only a valid, absolute
    // address. An empty setting is invalid and one without a scheme is relative: both lead to the
    // warning, as does a failed opening.
    if (!url.isValid() || url.isRelative() || !ShellOpen(url))
        MessageDlg(QString::fromUtf8(DocumentoTexts::FAQFailed), TMsgDlgType::Warning, QMessageBox::Ok, this);
}

void TDocumentForm::btnCertificatoClick()
{
    OpenProgramPdf(CertificatoFileName(), DocumentoTexts::CertificatoNotFound, DocumentoTexts::CertificatoNoViewer);
}

// Switches between the building (kind 1) and its accounting (kind 3). The current child is asked
// first whether it may close, and a refusal leaves it in place. Since the click has already
// flipped the toggle, every way out goes through showShown, which sets it from the form actually
// on screen.
void TDocumentForm::btnContabilizzazioneClick()
{
    // The click has already moved the toggle: its state is the side wanted.
    const bool down = btnContabilizzazione->isChecked();
    TChildFormBase *child = ChildForm();
    // The toggle shows the side on screen whatever the outcome.
    auto showShown = [this] {
        // Classes are compared by address, which works because the registry hands back the same
        // pointer for a kind each time. With the building still open after a refused switch to
        // kind 3, the classes differ and the toggle goes back up.
        TChildFormBase *now = ChildForm();
        btnContabilizzazione->setChecked(now && now->Class() == GetChildFormClass(3));
    };
    if (child && !child->CanClose()) {
        showShown();
        return;
    }
    try {
        OpenChildFormKind(down ? 3 : 1, true);
    } catch (...) {
        // The toggle is put right before the exception goes on to the caller; for a registered
        // click that is the GuardAction in BindRegisteredCommands.
        showShown();
        throw;
    }
    showShown();
}

void TDocumentForm::DocumentOpened()
{
    TDocumentFormBase::DocumentOpened();
    // The ID field of the general data is read as the kind of document: 2 presses the improvements
    // toggle and 3 the accounting one. With no document, a closed data set or no such field it
    // stays 0, and both toggles are released.
    int kind = 0;
    if (Document() && Document()->DatiGenerali.Active())
        if (db::TField *field = Document()->DatiGenerali.FindField("ID")) kind = field->AsInteger();
    btnScenario->setChecked(kind == 2);
    btnContabilizzazione->setChecked(kind == 3);
}

// Chooses by the number of usable entries, leaving out separators and hidden or disabled ones.
// With none it does nothing, with one it runs that entry without showing a menu, and with more it
// opens the menu.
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
    // An action can be attached to several objects, menus among them, so the first visible tool
    // button is taken. For a button 60 pixels high whose corner is at (100, 40) on the screen, the
    // menu opens at (100, 100).
    if (button)
        for (QObject *o : button->associatedObjects())
            if (auto *w = qobject_cast<QToolButton *>(o); w && w->isVisible()) {
                dove = w->mapToGlobal(QPoint(0, w->height()));
                break;
            }
    // popup returns at once, while the menu is still open, so the menu must outlive this call.
    menu->popup(dove);
}

TqxBarItem *TDocumentForm::Item(const QString &name) const
{
    // A linear search over the items made by NewItem; the first with the name wins, and null means
    // there is none.
    for (TqxBarItem *item : items_)
        if (item->objectName() == name) return item;
    return nullptr;
}

// Kind 1 is fixed to the building window. For other kinds a registered class takes precedence, and
// the base class answers only when nothing is registered.
const TChildFormClass *TDocumentForm::GetChildFormClass(int kind)
{
    if (kind == 1) return &ChildFormClassOf<TEdificioForm>();
    const auto found = FinestreFiglie().find(kind);
    if (found != FinestreFiglie().end()) return found->second;
    return TDocumentFormBase::GetChildFormClass(kind);
}

void TDocumentForm::FillNewGallery()
{
    // Each entry is copied into its callback, which runs later, when the loop is long over.
    for (const editor::TVoceNuovoDocumento &voce : editor::VociNuovoDocumento())
        AddNewGalleryItem(QString::fromStdString(voce.Didascalia), QString::fromStdString(voce.Immagine),
                          QString::fromStdString(voce.Gruppo),
                          [voce](framework::TDocumentBase &documento) {
                              // The gallery passes the base document type, so a document of
                              // another type is left as it was created.
                              if (auto *d = dynamic_cast<document::TDocument *>(&documento))
                                  editor::InizializzaNuovoDocumento(*d, voce);
                          },
                          QString::fromStdString(voce.Suggerimento));
}

void TDocumentForm::UpdateChildRibbon()
{
    // Comes first because the code below decides what to show by whether an item has a click
    // handler, and this call may have just added or removed one.
    BindRegisteredCommands();
    const bool child = ChildForm() != nullptr;
    if (!child) {
        // With no child form there is nothing to act on, so its commands are switched off here.
        // While a child is open this method leaves them as they are.
        for (TqxBarItem *item : {btnNuovo, btnElimina, btnConfirm, btnCancel, btnRename, btnDuplicate, btnMoveUp,
                                 btnMoveDown, btnImport, btnExport, btnEstivo, btnStampa, btnExchange, btnRotate,
                                 btnReplace, btnIncollaSolareTermico, btnIncollaFotovoltaico, btnExpand, btnCollapse,
                                 btnCheckAll, btnCalcola})
            item->setEnabled(false);
        for (QAction *a : PrintPopupMenu->actions()) a->setEnabled(false);
        btnScenario->setVisible(false);
        btnStampaContabilizzazione->setVisible(false);
        btnTermoregolazione->setVisible(false);
        btnRipartizione->setVisible(false);
        // Looked up by name because no member holds it; Item may return null, hence the test.
        if (TqxBarItem *importa = Item("btnImportaDaKelvo")) importa->setVisible(false);
        btnScenario->setChecked(false);
        btnContabilizzazione->setChecked(false);
        // A registered command shows, off, until a document is open.
        for (TqxBarItem *item : {btnExchange, btnContabilizzazione, btnIncollaSolareTermico, btnIncollaFotovoltaico})
            item->setVisible(item->HasOnClick());
        // What the program is for stays in sight, off.
        btnStampa->setVisible(true);
        btnCalcola->setVisible(true);
        // A group with nothing to show takes no room.
        for (TqxRibbonGroup *group :
             {barGenerali, barModifica, barOperazioni, barSelettore, barEstivo, barContabilizzazione}) {
            // Counted only after the visibility changes above, which decide the result. With no
            // accounting registered, both items of barSelettore are hidden and the group goes;
            // barOperazioni stays because print and calculate are always shown here.
            bool any = false;
            for (QAction *a : group->Items()) any = any || a->isVisible();
            group->setVisible(any);
        }
    }
    // Outside the branch, so it also switches the toggle back on when a child form appears.
    // Without a registered handler the toggle is normally hidden anyway.
    btnContabilizzazione->setEnabled(child);
    TDocumentFormBase::UpdateChildRibbon();
}

void RegisterDocumentForm() { SetProgramDocumentFormClass(&DocumentFormClassOf<TDocumentForm>()); }

// Appends without looking for duplicates, so a command registered twice appears twice. Windows
// already built do not gain the new command.
void RegistraComandoArchivio(TComandoArchivio comando) { ComandiArchivio().push_back(std::move(comando)); }

void RegistraComandoDocumento(TComandoDocumento comando, TGestoreComandoDocumento gestore)
{
    // An empty handler withdraws the command. Open windows follow at their next ribbon update,
    // through BindRegisteredCommands.
    if (gestore) ComandiDocumento()[comando] = std::move(gestore);
    else ComandiDocumento().erase(comando);
}

bool ComandoDocumentoRegistrato(TComandoDocumento comando) { return ComandiDocumento().count(comando) > 0; }

// Sets or, with a null class, removes the window for a kind. Kind 3 also registers or withdraws
// the accounting command, so its toggle and its window come and go together.
void RegistraFinestraFiglia(int kind, const TChildFormClass *cls)
{
    // GetChildFormClass answers kind 1 without consulting the registry, so an entry for it would
    // never be used; it is refused instead of being silently ignored.
    if (kind == 1) throw std::invalid_argument("RegistraFinestraFiglia: il tipo 1 è la finestra dell'edificio");
    if (cls) FinestreFiglie()[kind] = cls;
    else FinestreFiglie().erase(kind);
    // The toggle between the building and its heat-cost accounting is there
    // exactly when the accounting window is.
    if (kind == 3)
        RegistraComandoDocumento(TComandoDocumento::Contabilizzazione,
                                 cls ? TGestoreComandoDocumento([](TDocumentForm &w) { w.btnContabilizzazioneClick(); })
                                     : TGestoreComandoDocumento());
}

} // namespace kelvo::editor::ui
