/*
 * Runs the accounting window of a document: a tree of plant elements with a page for the focused
 * one. Focus drives the rest: TreeFocusChanged points PageSource at the node's dataset, then
 * ribbon and menus are worked out from the node, its visible siblings and the options in
 * Contabilizzazione_DatiGenerali. Commands change the elements through albero_ and, where rows
 * come or go, end in AfterChange, which reloads the tree and shows the focused page. The options
 * also decide which nodes are seen, so RefreshVisibility has to follow a reload.
 */
#include "accounting/ui/frmContabilizzazione.h"

#include "accounting/ui/dlgImportaDaKelvo.h"

#include "accounting/ui/AccountingUiLocali.h"
#include "accounting/ui/PagineContabilizzazione.h"
#include "accounting/ui/dlgImportaDaKelvo.h"
#include "accounting/ui/frameContabilizzazioneRisultati.h"
#include "accounting/ui/frmVerificaDatiContabilizzazione.h"
#include "archives/ui/FinestraArchivio.h"
#include "document/dmDocument.h"
#include "editor/ui/impianti/frmArchiveContabilizzazione.h"
#include "editor/ui/impianti/frmArchiveGeneratori.h"
#include "editor/ui/frmDocumento.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ExceptionDisplay.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/framePageBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCursor>
#include <QMenu>
#include <QVBoxLayout>

// Q_INIT_RESOURCE does not work inside a namespace, so this wrapper sits at global scope and the
// constructor calls it before the icons are loaded.
static void InitAccountingIcons() { Q_INIT_RESOURCE(contabilizzazione); }

namespace kelvo::accounting::ui {

using namespace framework::ui;
using framework::TDBVirtualNode;
using namespace nodi;
using locali::InEdit;

namespace {

// The page of a kind whose page comes with another part of the program.
class TPaginaVuotaContabilizzazione : public TFramedPage {
public:
    // Not a TPageBase, so the OnCreatePage handler finds nothing to bind and leaves it alone.
    explicit TPaginaVuotaContabilizzazione(QWidget *owner = nullptr) : TFramedPage(owner)
    {
        setObjectName("PaginaVuota");
    }
};


// The document window's name of an item the rules name otherwise.
const char *ItemName(const std::string &rule)
{
    // Null means that rule and ribbon item share one name. UpdateCommands uses this to file a
    // rule's state under the item's object name; a pair missing here would leave the item
    // undecided by the rules.
    if (rule == "btnCalcolaTermoregolazione") return "btnTermoregolazione";
    if (rule == "btnCalcolaRipartizione") return "btnRipartizione";
    return nullptr;
}

const char *GroupTitle(TGruppoVoce g)
{
    // Groups without a title of their own share the last one; BuildMenus counts on this when it
    // puts the delete entries there.
    switch (g) {
    case TGruppoVoce::Nuovo: return "Nuovo";
    case TGruppoVoce::Importa: return "Importa";
    case TGruppoVoce::Esporta: return "Esporta";
    default: return "Altre operazioni";
    }
}

} // namespace

// --- the tree --------------------------------------------------------------------------------

TContabilizzazioneTree::TContabilizzazioneTree(TContabilizzazioneForm &form, QWidget *parent)
    : TRegoleAlbero<TTreeForm>(parent), form_(form)
{
}

void TContabilizzazioneTree::TreeFocusChanged(TDBVirtualNode *node)
{
    // The form goes first so that PageSource already has the new node's dataset, opened and
    // positioned, when the base class reacts. The commands come last because they depend on the
    // finished focus change.
    form_.FocusChanged(node);
    TTreeForm::TreeFocusChanged(node);
    form_.UpdateCommands();
}

void TContabilizzazioneTree::TreeSetDropMode(TDBVirtualTreeView *source, TDBVirtualNode *target,
                                             framework::TDropMode choice, framework::TDropEffect &effect,
                                             framework::TDropMode &mode)
{
    TArchiveFormBase *archive = CurrentArchiveForm();
    // Worked out afresh for each call, as an archive window may have opened or closed since the
    // last drag.
    DragFromArchive = source && archive && source == archive->Tree;
    // A drag is accepted from this tree or from the current archive window. Other trees are turned
    // away here, before the base class applies its own rules.
    if (source && &source->Data() != &DBTree && !DragFromArchive) {
        effect = framework::TDropEffect::None;
        mode = framework::TDropMode::Nowhere;
        return;
    }
    TTreeForm::TreeSetDropMode(source, target, choice, effect, mode);
}

void TContabilizzazioneTree::DataSourceUpdateData()
{
    document::TDocument &d = form_.GetDocument();
    db::TDataSet *page = PageSource.DataSet();
    const int kind = form_.FocusedKind();
    // Pages of these two kinds are bound to both general datasets, while PageSource holds one. The
    // accounting record is therefore posted here if it was left in edit; the base call below takes
    // care of the page's own dataset.
    if ((kind == InfGenerali || kind == Soggetti) && InEdit(&d.Contabilizzazione_DatiGenerali))
        d.Contabilizzazione_DatiGenerali.Post();
    if (page == &d.Contabilizzazione_DatiGenerali && InEdit(page)) {
        // The services covered rescale the shares with the post, or neither happens.
        if (kind == Metodo)
            PostOpzioniConCoefficienti(d);
        else
            page->Post();
        // The options just saved can show or hide nodes. The reload is queued so that the tree is
        // not rebuilt while this update is still running, and with the form as context it is
        // dropped if the form is gone by then.
        QMetaObject::invokeMethod(
            &form_, [f = &form_] { GuardAction([f] { f->ReloadTree(); }, f); }, Qt::QueuedConnection);
        return;
    }
    TTreeForm::DataSourceUpdateData();
}

// --- the window ------------------------------------------------------------------------------

TContabilizzazioneForm::TContabilizzazioneForm(TDocumentFormBase &window)
    : TChildFormBase(window), document_([&]() -> document::TDocument & {
          // document_ is a reference and has to be bound here, so a window holding another kind of
          // document stops the construction with an exception.
          auto *d = dynamic_cast<document::TDocument *>(window.Document());
          if (!d) throw EAssertionFailed("Assertion failure (accounting document) in frmContabilizzazione");
          return *d;
      }())
{
    InitAccountingIcons();
    setObjectName("ContabilizzazioneForm");
    setWindowTitle(kTitoloRadice);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TContabilizzazioneTree(*this, this);
    tree_->setObjectName("ContabilizzazioneTree");
    layout->addWidget(tree_);
    tree_->Tree->setMinimumWidth(280);
    tree_->Splitter->setSizes({300, 900});
    // The form owns this object and the tree gets a plain pointer to it. The destructor deletes
    // the tree in its body, while albero_ still exists.
    albero_ = std::make_unique<TAlberoContabilizzazione>(document_, *tree_);
    tree_->Albero = albero_.get();

    // The three dialogs are held as replaceable functions, so commands can run without a window on
    // screen. On a cancel this one returns false and leaves the name untouched.
    AskName = [this](const QString &caption, QString &name) {
        TInputForm dialog(this);
        dialog.Prepare(caption, "Nome", 0, TEditCharCase::Normal, 0, name, kLunghezzaNome);
        if (!dialog.Execute()) return false;
        name = dialog.GetValue();
        return true;
    };
    Confirm = [this](const QString &question) {
        return MessageDlg(question, TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, this) ==
               QMessageBox::Yes;
    };
    Inform = [this](const QString &text, bool warning) {
        MessageDlg(text, warning ? TMsgDlgType::Warning : TMsgDlgType::Information, QMessageBox::Ok, this);
    };

    // The place in images_ is the icon number: file icona0 is image 0, and so on. IconaTipo and
    // IconaMostrata return numbers into this list.
    for (int i = 0; i < kIconeAlbero; ++i) images_.push_back(QIcon(QString(":/contabilizzazione/icona%1.svg").arg(i)));
    TDBVirtualTreeView *view = tree_->Tree;
    view->Model().Images = images_;
    view->Model().OnGetImageIndex = [](TDBVirtualNode *node, int &image) {
        image = IconaMostrata(IconaTipo(node->NodeType), node->Expanded());
    };
    // A tree load emits many model signals. Each one restarts the single-shot timer, so a burst
    // ends in one RefreshVisibility after the last signal instead of one per row.
    treeTimer_.setSingleShot(true);
    treeTimer_.setInterval(1);
    connect(&treeTimer_, &QTimer::timeout, this, [this] { GuardAction([this] { RefreshVisibility(); }, this); });
    auto startTimer = [this] { treeTimer_.start(); };
    connect(&view->Model(), &QAbstractItemModel::modelReset, this, startTimer);
    connect(&view->Model(), &QAbstractItemModel::rowsInserted, this, startTimer);
    connect(&view->Model(), &QAbstractItemModel::dataChanged, this, startTimer);

    // The pages of the kinds; the others an empty page until theirs come.
    emptyPageIndex_ = tree_->MultiPage->AddPageClass(PageClassOf<TPaginaVuotaContabilizzazione>());
    tree_->DefaultPageIndex = emptyPageIndex_;
    RegistraPagineContabilizzazione(*tree_);
    RegistraPagineRisultatiContabilizzazione(*tree_);
    tree_->MultiPage->AlwaysRecreate = false;
    tree_->MultiPage->OnCreatePage = [this](TMultiPage &, TFramedPage &page) {
        auto *bound = qobject_cast<TPageBase *>(&page);
        if (!bound) return;
        // The datasets are chosen by the node focused when the page is created, so the focus has
        // to be on the right node before a page is shown. A kind without a dataset gets an empty
        // list.
        const int kind = FocusedKind();
        std::vector<db::TDataSet *> sets;
        if (kind == InfGenerali || kind == Soggetti || kind == Sistema || kind == Metodo)
            sets = {&document_.DatiGenerali, &document_.Contabilizzazione_DatiGenerali};
        else if (kind == Valvola)
            sets = {&document_.Contabilizzazione_Valvole, &document_.Contabilizzazione_PosizioniValvole};
        else if (kind == Generatore)
            sets = {&document_.Contabilizzazione_GeneratoriTermici, &document_.Contabilizzazione_Combustibili};
        else if (db::TDataSet *ds = DataSetTipo(document_, kind))
            sets = {ds};
        bound->BindData(sets, true);
    };

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        QMenu *menu = ContextMenu();
        // No menu when it has nothing to offer.
        bool any = false;
        for (QAction *a : menu->actions()) any = any || (!a->isSeparator() && a->isVisible());
        if (any) menu->popup(view->viewport()->mapToGlobal(at));
    });

    Variant root;
    document_.OpenContabilizzazioneTree(true, root);
    // RefreshVisibility and UpdateCommands below read their options from this dataset, so it is
    // opened before them.
    if (!document_.Contabilizzazione_DatiGenerali.Active()) document_.Contabilizzazione_DatiGenerali.Open();
    tree_->DataSource.SetDataSet(&document_.Contabilizzazione_Tree);
    BindCommands();
    RefreshVisibility();
    UpdateCommands();
}

TContabilizzazioneForm::~TContabilizzazioneForm()
{
    // The timer, the model's signals and the callbacks all lead back into this form, so they are
    // cut before the tree goes. The tree is deleted here and not left to the QWidget destructor,
    // which would run after albero_ and the other members are gone.
    treeTimer_.stop();
    TDBVirtualTreeView *view = tree_->Tree;
    disconnect(&view->Model(), nullptr, this, nullptr);
    view->Model().OnGetImageIndex = nullptr;
    tree_->MultiPage->OnCreatePage = nullptr;
    delete tree_;
    tree_ = nullptr;
}

TDBVirtualTreeView *TContabilizzazioneForm::Tree() const { return tree_->Tree; }

// Null when the surrounding window is not a TDocumentForm. The ribbon code then does nothing and
// the tree works without it.
editor::ui::TDocumentForm *TContabilizzazioneForm::DocumentForm() const
{
    return qobject_cast<editor::ui::TDocumentForm *>(&DocumentWindow());
}

void TContabilizzazioneForm::ReloadTree()
{
    // The reload may bring rows that have not been hidden yet, and the ribbon skips hidden
    // siblings, so visibility is settled before the commands.
    tree_->DBTree.RefreshTree();
    RefreshVisibility();
    UpdateCommands();
}

bool TContabilizzazioneForm::IsNodeHidden(const TDBVirtualNode *node) const
{
    // The view marks rows one by one, and a child of a hidden row is not marked itself. The walk
    // therefore goes up through the ancestors, and one hidden ancestor is enough. A null node
    // counts as not hidden.
    TDBVirtualTreeView *view = tree_->Tree;
    for (const TDBVirtualNode *n = node; n && !n->IsHiddenRoot(); n = n->Parent()) {
        QModelIndex index = view->Model().IndexOf(n);
        if (index.isValid() && view->isRowHidden(index.row(), index.parent())) return true;
    }
    return false;
}

void TContabilizzazioneForm::RefreshVisibility()
{
    // This pass does the work a pending timer was waiting for.
    treeTimer_.stop();
    if (!document_.Contabilizzazione_Tree.Active()) return;
    TDBVirtualTreeView *view = tree_->Tree;
    const TOpzioniContabilizzazione o = LeggiOpzioni(document_.Contabilizzazione_DatiGenerali);
    for (TDBVirtualNode *node : tree_->DBTree.AllNodes()) {
        const bool root = node->Level() == 0 && node == tree_->DBTree.FirstTopLevel();
        // The text is changed only when it differs, so repeated passes do not report the root as
        // changed again and again.
        if (root && node->Text != kTitoloRadice) {
            node->Text = kTitoloRadice;
            view->Model().NodeChanged(node);
        }
        node->ImageIndex = IconaTipo(node->NodeType);
        QModelIndex index = view->Model().IndexOf(node);
        // A node without an index in the model has no row to hide; its image number has been set
        // all the same.
        if (!index.isValid()) continue;
        const bool hidden = !NodoVisibile(node->NodeType, o);
        if (view->isRowHidden(index.row(), index.parent()) != hidden)
            view->setRowHidden(index.row(), index.parent(), hidden);
    }
    // A focused node out of sight gives the focus to the root.
    TDBVirtualNode *focused = tree_->DBTree.FocusedNode();
    // The dataset is moved in browse state only, so an edit in progress keeps its record even if
    // its node has just been hidden.
    if ((!focused || IsNodeHidden(focused)) && document_.Contabilizzazione_Tree.State() == db::dsBrowse)
        document_.Contabilizzazione_Tree.Locate("Tipo", Variant(Radice));
    view->viewport()->update();
}

// --- focus, menus, ribbon ----------------------------------------------------------------------

void TContabilizzazioneForm::FocusChanged(TDBVirtualNode *node)
{
    // With no node the kind is 0 and PageSource is left without a dataset.
    const int kind = node ? node->NodeType : 0;
    db::TDataSet *ds = node ? DataSetTipo(document_, kind) : nullptr;
    tree_->PageSource.SetDataSet(ds);
    if (ds && node) {
        if (!ds->Active()) ds->Open();
        // Elements of one kind share a table, so its cursor is moved to the record whose ID is the
        // node's key. The two general datasets are not addressed by node and keep their position.
        if (ds != &document_.Contabilizzazione_DatiGenerali && ds != &document_.DatiGenerali &&
            TipoElemento(kind))
            ds->Locate("ID", node->Key);
    }
    // An archive window of another kind of element closes.
    if (TArchiveFormBase *archive = CurrentArchiveForm()) {
        // An archive window stays open while the focus is on the kind it serves or on the kind
        // PadreProprio gives for it, where an import still makes sense. A window of a class not
        // listed keeps 0 and is left open.
        int serves = 0;
        if (qobject_cast<editor::ui::TArchiveGeneratoriForm *>(archive)) serves = Generatore;
        else if (qobject_cast<editor::ui::TArchiveCorpiScaldantiForm *>(archive)) serves = Radiatore;
        else if (qobject_cast<editor::ui::TArchiveValvoleForm *>(archive)) serves = Valvola;
        else if (qobject_cast<editor::ui::TArchiveComponentiForm *>(archive)) serves = Ripartitore;
        if (serves && kind != serves && kind != PadreProprio(serves)) archive->ReleaseArchive();
    }
    BuildMenus();
}

void TContabilizzazioneForm::BindItem(const char *name, std::function<void()> handler)
{
    // Without a document window, or without an item of that name, the binding is skipped silently.
    // UpdateCommands hides items that have no handler, so a mistyped name shows up as a missing
    // button.
    editor::ui::TDocumentForm *window = DocumentForm();
    if (!window) return;
    if (TqxBarItem *item = window->Item(name))
        BindItemClick(item, [this, handler] { GuardAction(handler, this); }, this);
}

void TContabilizzazioneForm::BindCommands()
{
    editor::ui::TDocumentForm *window = DocumentForm();
    if (!window) return;
    BindItem("btnNuovo", [window] { window->PopupCommandMenu(window->btnNuovo, window->NewPopupMenu); });
    BindItem("btnElimina", [window] { window->PopupCommandMenu(window->btnElimina, window->DeletePopupMenu); });
    BindItem("btnImport", [window] { window->PopupCommandMenu(window->btnImport, window->ImportPopupMenu); });
    BindItem("btnRename", [this] { Rinomina(); });
    BindItem("btnMoveUp", [this] { MoveUp(); });
    BindItem("btnMoveDown", [this] { MoveDown(); });
    BindItem("btnDuplicate", [this] { Duplica(); });
    BindItem("btnExport", [this] { Esporta(); });
    BindItem("btnConfirm", [this] { PostChanges(); });
    BindItem("btnCancel", [this] { CancelChanges(); });
    // Expanding can bring in rows the options want hidden, so visibility is applied again
    // afterwards. Collapsing adds no rows and does without it.
    BindItem("btnExpand", [this] {
        tree_->DBTree.FullExpand();
        tree_->Tree->ApplyState();
        RefreshVisibility();
    });
    BindItem("btnCollapse", [this] {
        tree_->DBTree.FullCollapse();
        tree_->Tree->ApplyState();
    });
    BindItem("btnCheckAll", [this] { VerificaDatiContabilizzazione(*this); });
    BindItem("btnTermoregolazione",
             [this] { CalcolaContabilizzazione(*this, TCalcoloContabilizzazione::Termoregolazione); });
    BindItem("btnRipartizione", [this] { CalcolaContabilizzazione(*this, TCalcoloContabilizzazione::Ripartizione); });
    BindItem("btnImportaDaKelvo", [this] { btnImportaDaKelvoClick(); });
    BindPrints();
    // "Contabilizzazione" stays the document window's own toggle: released,
    // it takes the document back to its building window.
}

void TContabilizzazioneForm::UpdateCommands()
{
    editor::ui::TDocumentForm *window = DocumentForm();
    if (!window) return;
    TContestoRibbon c;
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    c.HaNodo = n != nullptr;
    if (n) {
        c.Tipo = n->NodeType;
        c.Radice = n == tree_->DBTree.FirstTopLevel();
        // Hidden siblings are passed over just as in MoveUp and MoveDown, so the rules see the
        // neighbours those commands would really move past.
        for (TDBVirtualNode *p = n->PrevSibling(); p; p = p->PrevSibling())
            if (!IsNodeHidden(p)) {
                c.HaPrecedente = true;
                c.TipoPrecedente = p->NodeType;
                break;
            }
        for (TDBVirtualNode *p = n->NextSibling(); p; p = p->NextSibling())
            if (!IsNodeHidden(p)) {
                c.HaSuccessivo = true;
                break;
            }
    }
    db::TDataSet &tree = document_.Contabilizzazione_Tree;
    c.Browse = tree.State() == db::dsBrowse;
    c.Editing = InEdit(&tree);
    c.Posizioni = !tree_->DBTree.PositionFieldName.empty();
    c.Opzioni = LeggiOpzioni(document_.Contabilizzazione_DatiGenerali);
    const auto stati = StatoRibbon(c);
    std::map<std::string, TStatoVoce> perItem;
    // From here on the states are looked up by ribbon item name, so the renamed rules have to be
    // translated first.
    for (const auto &[name, s] : stati) perItem[ItemName(name) ? ItemName(name) : name] = s;
    window->Ribbon->BeginUpdate();
    for (TqxBarItem *item : window->Items()) {
        const std::string name = item->objectName().toStdString();
        auto it = perItem.find(name);
        // An item counts as bound once it has a click handler; the print item also counts through
        // its menu. Where the rules decide, they can hide or disable a bound item but cannot bring
        // up an unbound one.
        const bool bound = item->HasOnClick() || (item->menu() && name == "btnStampaContabilizzazione");
        if (it == perItem.end()) {
            // Bound here and not decided by the rules: always enabled.
            item->setVisible(bound);
            item->setEnabled(bound);
            continue;
        }
        const bool visible = it->second.Visibile && bound;
        item->setVisible(visible);
        item->setEnabled(visible && it->second.Abilitato);
        if (item->isCheckable()) item->setChecked(it->second.Premuto);
    }
    // The print menu only when one of its prints is there.
    bool anyPrint = false;
    for (QAction *a : window->PrintContabilizzazionePopupMenu->actions()) anyPrint = anyPrint || a->isVisible();
    window->btnStampaContabilizzazione->setVisible(anyPrint && window->btnStampaContabilizzazione->HasOnClick());
    // A group whose items are all hidden would leave an empty frame, so it is hidden as well. This
    // has to come after the loop that sets the items.
    for (TqxRibbonGroup *group : {window->barGenerali, window->barModifica, window->barOperazioni, window->barSelettore,
                                  window->barEstivo, window->barContabilizzazione}) {
        bool any = false;
        for (QAction *a : group->Items()) any = any || a->isVisible();
        group->setVisible(any);
    }
    window->Ribbon->EndUpdate();
    // The menus read whether the export, rename and duplicate buttons are visible and enabled, so
    // they are built once the ribbon is settled.
    BuildMenus();
}

std::function<void()> TContabilizzazioneForm::Azione(const std::string &voce)
{
    // Maps a menu entry to its command: by group where the whole group shares one, by name for the
    // rest. The entry name is captured by copy because the action outlives this call. An unknown
    // entry gives an empty function.
    const TVoceMenu *v = VoceMenu(voce);
    if (!v) return {};
    switch (v->Gruppo) {
    case TGruppoVoce::Nuovo: return [this, voce] { NuovoElemento(voce); };
    case TGruppoVoce::Importa: return [this, voce] { Importa(voce); };
    case TGruppoVoce::Esporta: return [this] { Esporta(); };
    case TGruppoVoce::Elimina: return [this] { Elimina(); };
    default: break;
    }
    if (voce == "btnRinomina") return [this] { Rinomina(); };
    if (voce == "btnDuplica") return [this] { Duplica(); };
    return {};
}

void TContabilizzazioneForm::BuildMenus()
{
    // The menu object is created once and then emptied and refilled, so a pointer from ContextMenu
    // stays valid across rebuilds while its actions do not.
    if (!contextMenu_) {
        contextMenu_ = new QMenu(this);
        contextMenu_->setObjectName("TreePopupMenu");
    }
    contextMenu_->clear();
    editor::ui::TDocumentForm *window = DocumentForm();
    if (window) {
        window->NewPopupMenu->clear();
        window->DeletePopupMenu->clear();
        window->ImportPopupMenu->clear();
    }
    TContestoMenu c;
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    c.HaNodo = n != nullptr;
    if (n) {
        c.Tipo = n->NodeType;
        // Some entries depend on details the node does not carry, so they are read from the
        // element's own table. -1 stands for a typology that could not be read, keeping it apart
        // from 0.
        if (c.Tipo == Generatore || c.Tipo == Valvola)
            c.Tipologia = db::VarToIntDef(
                db::LookupValue(document_.Connection,
                                std::string("SELECT Tipologia FROM ") + TabellaElemento(c.Tipo) + " WHERE ID = ?", n->Key),
                -1);
        if (c.Tipo == Subalterno)
            c.ContatoreRiscaldamento = db::VarToIntZero(db::LookupValue(
                document_.Connection, "SELECT ContatoreRiscaldamento FROM Contabilizzazione_Subalterni WHERE ID = ?",
                n->Key));
    }
    c.Opzioni = LeggiOpzioni(document_.Contabilizzazione_DatiGenerali);
    if (window) {
        c.Esporta = window->btnExport->isEnabled() && window->btnExport->isVisible();
        c.Rinomina = window->btnRename->isEnabled() && window->btnRename->isVisible();
        c.Duplica = window->btnDuplicate->isEnabled() && window->btnDuplicate->isVisible();
    }
    visibleItems_ = VociVisibili(c);
    std::optional<TGruppoVoce> group;
    for (const std::string &voce : visibleItems_) {
        const TVoceMenu *v = VoceMenu(voce);
        // Delete entries are listed under "Altre operazioni". A heading is added when the group
        // changes, so a run of Nuovo, Nuovo, Elimina, Altre gets two headings, not three.
        const TGruppoVoce g = v->Gruppo == TGruppoVoce::Elimina ? TGruppoVoce::Altre : v->Gruppo;
        if (!group || *group != g) contextMenu_->addSection(GroupTitle(g));
        group = g;
        QAction *a = contextMenu_->addAction(QString::fromUtf8(v->Caption));
        a->setObjectName(QString::fromStdString(voce));
        connect(a, &QAction::triggered, this, [this, run = Azione(voce)] { GuardAction(run, this); });
    }
    if (!window) return;
    // The ribbon's drop-down menus are cut from the same visible list as the context menu, so both
    // offer the same entries. Here the delete entries keep their own group.
    for (auto [g, menu] : {std::pair {TGruppoVoce::Nuovo, window->NewPopupMenu},
                           std::pair {TGruppoVoce::Elimina, window->DeletePopupMenu},
                           std::pair {TGruppoVoce::Importa, window->ImportPopupMenu}})
        for (const std::string &voce : VociTendina(g, visibleItems_)) {
            QAction *a = menu->addAction(QString::fromUtf8(VoceMenu(voce)->Caption));
            a->setObjectName(QString::fromStdString(voce));
            connect(a, &QAction::triggered, this, [this, run = Azione(voce)] { GuardAction(run, this); });
        }
}

QMenu *TContabilizzazioneForm::ContextMenu()
{
    if (!contextMenu_) BuildMenus();
    return contextMenu_;
}

// --- the commands ------------------------------------------------------------------------------

void TContabilizzazioneForm::AfterChange()
{
    // The order matters: the reload comes first, then the parents of the focused node are opened
    // so that it can be seen, then rows are hidden, and the page and commands follow from the
    // focus that is left.
    tree_->DBTree.RefreshTree();
    if (TDBVirtualNode *n = tree_->DBTree.FocusedNode())
        for (TDBVirtualNode *p = n->Parent(); p && !p->IsHiddenRoot(); p = p->Parent()) tree_->Tree->UserExpand(p);
    RefreshVisibility();
    // The node focused by the command shows its own page, as a click would.
    tree_->ShowFocusedPage();
    UpdateCommands();
}

int TContabilizzazioneForm::NuovoElemento(const std::string &voce)
{
    // Returns the new element's ID, or 0 when pending edits could not be settled, the name dialog
    // was cancelled or the name was blank.
    const TVoceMenu *v = VoceMenu(voce);
    if (!v || v->Gruppo != TGruppoVoce::Nuovo) throw EAssertionFailed("Assertion failure (new item) in frmContabilizzazione");
    if (!tree_->SettlePendingEdits()) return 0;
    std::string nome;
    // Entries with a preset room name skip the dialog and go through AddNamedRoom; the others ask,
    // and add an element of the entry's kind and typology.
    if (v->Stanza) {
        nome = v->Stanza;
    } else {
        QString name;
        if (!AskName(QString::fromUtf8(v->Prompt), name)) return 0;
        name = name.trimmed();
        if (name.isEmpty()) return 0;
        nome = name.toStdString();
    }
    const int id = v->Stanza ? albero_->AddNamedRoom(nome) : albero_->AddItem(v->Tipo, v->Tipologia, nome);
    if (id) {
        // The path is loaded and its parents opened before Locate moves the focus to the new
        // record. AfterChange then finds it focused and shows its page.
        if (TDBVirtualNode *node = tree_->DBTree.LoadPathTo(Variant(id)))
            for (TDBVirtualNode *p = node->Parent(); p && !p->IsHiddenRoot(); p = p->Parent()) tree_->Tree->UserExpand(p);
        document_.Contabilizzazione_Tree.Locate("ID", Variant(id));
    }
    AfterChange();
    return id;
}

void TContabilizzazioneForm::Rinomina()
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    // Nodes that are not elements have no name of their own to change. Pending edits are settled
    // before the dialog, so the rename does not run into a record still open.
    if (!n || !TipoElemento(n->NodeType) || !tree_->SettlePendingEdits()) return;
    QString name = QString::fromStdString(n->Text);
    if (!AskName("Modifica", name)) return;
    // Blanks at the ends are dropped, so " Sala " becomes "Sala", and a name made of blanks
    // cancels the command.
    name = name.trimmed();
    if (name.isEmpty()) return;
    albero_->Rinomina(name.toStdString());
    UpdateCommands();
}

bool TContabilizzazioneForm::Elimina()
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    // Edits are settled before the question, so nothing is left open on the record about to go.
    // False means nothing was removed.
    if (!n || !TipoElemento(n->NodeType) || !tree_->SettlePendingEdits()) return false;
    if (!Confirm(QString::fromUtf8(kConfermaRimozione))) return false;
    albero_->Elimina();
    AfterChange();
    return true;
}

void TContabilizzazioneForm::MoveUp()
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    if (!n) return;
    // The target is the nearest visible sibling, so one click always gives a visible move. With A,
    // a hidden B and C focused, C is dropped above A and the order becomes C, A, B.
    TDBVirtualNode *other = n->PrevSibling();
    while (other && IsNodeHidden(other)) other = other->PrevSibling();
    if (!other) return;
    albero_->DropNodes(tree_->DBTree, other, framework::TDropMode::Above, framework::TDropEffect::Move);
    UpdateCommands();
}

void TContabilizzazioneForm::MoveDown()
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    if (!n) return;
    // The mirror of MoveUp: with A focused, a hidden B and C, A is dropped below C and the order
    // becomes B, C, A.
    TDBVirtualNode *other = n->NextSibling();
    while (other && IsNodeHidden(other)) other = other->NextSibling();
    if (!other) return;
    albero_->DropNodes(tree_->DBTree, other, framework::TDropMode::Below, framework::TDropEffect::Move);
    UpdateCommands();
}

void TContabilizzazioneForm::Duplica()
{
    // An earlier import or drag may have left the flag set, and this copy has its source in the
    // document's own tree.
    tree_->DragFromArchive = false;
    albero_->Duplica();
    // The page binds to the copied rows.
    tree_->MultiPage->SetPageIndex(tree_->MultiPage->PageIndex());
    AfterChange();
}

void TContabilizzazioneForm::Esporta()
{
    // The focused ID is 0 when there is nothing to export. An open archive window is released
    // before the export starts, and the result, found or not, is reported to the user.
    const int id = FocusedID();
    if (!id || !tree_->SettlePendingEdits()) return;
    if (TArchiveFormBase *archive = CurrentArchiveForm()) archive->ReleaseArchive();
    if (albero_->ImportExport().Esporta(id))
        Inform(QString::fromUtf8(kEsportazioneRiuscita), false);
    else
        Inform(QString::fromUtf8(kElementoNonTrovato), true);
}

void TContabilizzazioneForm::Importa(const std::string &voce)
{
    if (!tree_->SettlePendingEdits()) return;
    // State left from an earlier import or export is cleared before a new archive window is
    // opened.
    albero_->ImportExport().Reset();
    QWidget *owner = window();
    TArchiveFormBase *archive = nullptr;
    // The entry name picks the archive window, and FocusChanged later recognises it by class. A
    // new kind of import needs a line in both places, or its window will not close when the focus
    // moves elsewhere.
    if (voce == "btnImportaGeneratore") archive = new editor::ui::TArchiveGeneratoriForm(owner);
    else if (voce == "btnImportaRadiatore") archive = new editor::ui::TArchiveCorpiScaldantiForm(owner);
    else if (voce == "btnImportaValvola") archive = new editor::ui::TArchiveValvoleForm(owner);
    else if (voce == "btnImportaComponente") archive = new editor::ui::TArchiveComponentiForm(owner);
    if (!archive) return;
    // The window opens at its preferred size but no smaller than 460 by 560: a hint of 400 by 700
    // gives 460 by 700.
    archive->resize(archive->sizeHint().expandedTo(QSize(460, 560)));
    archive->ShowImport(nullptr);
    archives::ui::FitImportWindow(*archive);
    archive->SelectClick(framework::asBase);
}

void TContabilizzazioneForm::DropNodes(framework::TDBVirtualTree &sourceTree, TDBVirtualNode *target,
                                       framework::TDropMode mode, framework::TDropEffect effect)
{
    // A source other than this form's own tree is taken as an archive. The comparison is by
    // address, so it needs the very tree object and not an equal one.
    tree_->DragFromArchive = &sourceTree != &tree_->DBTree;
    // The archive window's "Importa" asks no drop rule: the same apply.
    if (tree_->DragFromArchive) {
        TDBVirtualNode *dragged = sourceTree.FocusedNode();
        if (!dragged || !target) return;
        const TEsitoDrop esito = RegolaDrop(dragged->NodeType, Variant(), target->NodeType,
                                            framework::TTreeFormRules::ParentKeyOf(target), true);
        if (esito == TEsitoDrop::Rifiuta) return;
        // The rule decides the place, whatever mode was passed in: inside the target, or as a
        // sibling below it. The effect is a copy, so the archive keeps its element.
        mode = esito == TEsitoDrop::Dentro ? framework::TDropMode::OnNode : framework::TDropMode::Below;
        effect = framework::TDropEffect::Copy;
    }
    albero_->DropNodes(sourceTree, target, mode, effect);
    tree_->MultiPage->SetPageIndex(tree_->MultiPage->PageIndex());
    AfterChange();
}

void RegistraFinestraContabilizzazione()
{
    editor::ui::RegistraFinestraFiglia(3, &ChildFormClassOf<TContabilizzazioneForm>());
}

void TContabilizzazioneForm::btnImportaDaKelvoClick()
{
    // Nothing starts unless open edits on the tree are resolved, since the import rewrites the
    // data beneath them.
    if (!db::ConfirmPendingEdits({&document_.Contabilizzazione_Tree}, true)) return;
    // Reloads the window on each way out, also after a failed import that may have changed some of
    // the data. Exceptions are caught because one leaving a destructor during unwinding would end
    // the program.
    struct Ricarica {
        TContabilizzazioneForm &f;
        ~Ricarica()
        {
            try {
                f.AfterChange();
            } catch (const std::exception &) {
                // The import's own failure, if any, is the one to report.
            }
        }
    } ricarica {*this};
    // Declared after ricarica, so the dialog is destroyed first and the window is reloaded with
    // the dialog already gone.
    TfrmImportaDaKelvo dialogo(this);
    // A function set in EseguiImportaDaKelvo takes over the running of the dialog, which lets the
    // import be driven without showing it.
    if (EseguiImportaDaKelvo) EseguiImportaDaKelvo(dialogo, document_);
    else dialogo.Execute(document_);
    // The datasets under the pages were read again by the import.
    albero_->RileggiElementi();
}

// Saving, cancelling, the modified state and the question whether the window may close are
// answered by the tree, which holds the edits; the form keeps no modified flag of its own.
void TContabilizzazioneForm::PostChanges() { tree_->PostChanges(); }
void TContabilizzazioneForm::CancelChanges() { tree_->CancelChanges(); }
bool TContabilizzazioneForm::IsModified() { return tree_->IsEditing(); }
bool TContabilizzazioneForm::CanClose() { return tree_->CanCloseTree(); }

} // namespace kelvo::accounting::ui
