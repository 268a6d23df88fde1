/*
 * Runs the scenario window inside a document window: a tree of scenarios, measures and their
 * elements on one side and the page of the focused node on the other. A change of focus points the
 * page source at the node's row and recomputes which commands apply; menus and ribbon are then
 * rebuilt from that one list. A chosen command passes through Esegui, which adds, renames, deletes
 * or opens an import window. Most additions run in InUnaModifica, which commits or rolls back as a
 * whole and then focuses the new node. Checks and calculation run behind a wait dialog and can
 * lead the user to a faulty field.
 */
#include "scenarios/ui/frmScenario.h"

#include "archives/ui/FinestraArchivio.h"
#include "archives/ui/frameEdificioFinestra.h"
#include "archives/ui/frmArchiveFinestre.h"
#include "archives/ui/frmArchiveStrutture.h"
#include "document/dmDocument.h"
#include "editor/EdificioCalcolo.h"
#include "editor/ui/VaiAlControllo.h"
#include "editor/ui/impianti/frameGeneratore.h"
#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"
#include "editor/ui/impianti/frameScenarioImpianti.h"
#include "editor/ui/impianti/frmArchiveCentrali.h"
#include "editor/ui/impianti/frmArchiveGeneratori.h"
#include "editor/ui/frmDocumento.h"
#include "exchange/ui/frmSelezioneZone.h"
#include "framework/WaitDialog.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmVerificaDatiBase.h"
#include "framework/ui/dlgInput.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "scenarios/ScenariModifiche.h"
#include "scenarios/ScenariRegole.h"
#include "scenarios/ui/FrameScenarioCalcoli.h"
#include "scenarios/ui/dlgScenari.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kelvo::scenarios::ui {

using namespace framework::ui;
using framework::TDBVirtualNode;

namespace {

// Zero stands for no node here and in KeyOf, so callers can compare kinds and keys without testing
// the pointer first.
int KindOf(const TDBVirtualNode *node) { return node ? node->NodeType : 0; }
int KeyOf(const TDBVirtualNode *node) { return node && !node->Key.IsNullOrEmpty() ? node->Key.AsInteger() : 0; }
const TDBVirtualNode *ParentOf(const TDBVirtualNode *n)
{
    const TDBVirtualNode *p = n ? n->Parent() : nullptr;
    // The hidden root is not reported as a parent, so a top-level node has none.
    return p && !p->IsHiddenRoot() ? p : nullptr;
}

TNodoScenario NodoDrop(const TDBVirtualNode *n)
{
    TNodoScenario r;
    // For a top-level or missing node the parent fields keep the defaults of TNodoScenario.
    r.ID = KeyOf(n);
    r.Tipo = KindOf(n);
    if (const TDBVirtualNode *p = ParentOf(n)) {
        r.IDPadre = KeyOf(p);
        r.TipoPadre = p->NodeType;
    }
    return r;
}

// The results node reads bold while there are no scenario results.
class TDelegateScenari : public QStyledItemDelegate {
public:
    TDelegateScenari(TDBVirtualTreeView &view, const TScenarioForm &form)
        : QStyledItemDelegate(&view), view_(view), form_(form)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base method fills the option from the model, font included, so the bold has to be
        // set after it.
        QStyledItemDelegate::initStyleOption(option, index);
        if (form_.IsNodeBold(view_.Model().NodeOf(index))) option->font.setBold(true);
    }

private:
    TDBVirtualTreeView &view_;
    const TScenarioForm &form_;
};

class TPaginaVuotaScenari : public TFramedPage {
    Q_OBJECT
public:
    // Shown for the node kinds that have no page registered, through DefaultPageIndex.
    explicit TPaginaVuotaScenari(QWidget *owner = nullptr) : TFramedPage(owner) { setObjectName("PaginaVuota"); }
};

// The window page of a measure: the document comes from the window it is in.
class TPaginaFinestraScenario : public archives::ui::TScenarioFinestraFrame {
    Q_OBJECT
public:
    explicit TPaginaFinestraScenario(QWidget *owner = nullptr)
        : TScenarioFinestraFrame(owner, *dynamic_cast<document::TDocument *>(GetDocumentOfComponent(owner)))
    {
    }
};

// The generator pages of a measure, editable.
class TScenarioGeneratoreFrame : public editor::ui::TGeneratoreFrame {
    Q_OBJECT
public:
    explicit TScenarioGeneratoreFrame(QWidget *owner = nullptr) : TGeneratoreFrame(owner)
    {
        setObjectName("ScenarioGeneratoreFrame");
    }
};
class TScenarioGeneratoreEnergiaElettricaFrame : public editor::ui::TGeneratoreEnergiaElettricaFrameBase {
    Q_OBJECT
public:
    explicit TScenarioGeneratoreEnergiaElettricaFrame(QWidget *owner = nullptr)
        : TGeneratoreEnergiaElettricaFrameBase(owner)
    {
        setObjectName("ScenarioGeneratoreEnergiaElettricaFrame");
    }
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override
    {
        BindDataSets(dataSets, false, editable);
    }
};

bool Chiedi(const char *domanda, QWidget *parent)
{
    // Only Yes counts as consent; closing the box is the same as No.
    return MessageDlg(QString::fromUtf8(domanda), TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No,
                      parent) == QMessageBox::Yes;
}

// The Tipologia of the generator each create command makes.
int TipologiaGeneratore(const std::string &c)
{
    static const std::pair<const char *, int> t[] = {
        {"btnCreaGeneratoreCombustione", 1}, {"btnCreaGeneratorePDC", 2},         {"btnCreaGeneratoreCogeneratore", 3},
        {"btnCreaGeneratoreTeleriscaldamento", 4}, {"btnCreaGeneratoreScaldaAcqua", 5}, {"btnCreaGeneratoreElettrico", 6},
        {"btnCreaGeneratoreSolareTermico", 7}};
    for (const auto &[n, v] : t)
        if (c == n) return v;
    // Zero means that the command creates no thermal generator. Esegui relies on it to go on to
    // its next branches.
    return 0;
}

} // namespace

// --- the tree --------------------------------------------------------------------------------

TScenarioTree::TScenarioTree(TScenarioForm &form, QWidget *parent) : TTreeForm(parent), form_(form) {}

void TScenarioTree::TreeChanged() { form_.GetDocument().NotifyScenariosReset(false); }

db::TDataSet *TScenarioTree::GetNodeDataSet(TDBVirtualNode *node)
{
    document::TDocument &d = form_.GetDocument();
    switch (KindOf(node)) {
    case kNodoScenario: return &d.Scenari;
    case kNodoIntervento: return &d.ScenariInterventi;
    case kNodoStrutturaScenario: return &d.Strutture;
    case kNodoFinestraScenario: return &d.Finestre;
    case kNodoGeneratoreScenario: return &d.GeneratoriTermici;
    case kNodoFotovoltaicoScenario: return &d.GeneratoriElettrici;
    case kNodoVentilazione: return &d.ScenariVentilazione;
    // Kinds without a table of their own fall back on the tree's dataset. FocusChanged recognises
    // them by that and gives most of them no page data.
    default: return TreeDataSet();
    }
}

// The receiving end of PostGoToField: atom is the number under which the path of the control was
// stored.
void TScenarioTree::HandleNotify(int nodeID, int atom) { form_.GoToField(nodeID, atom); }

bool TScenarioTree::IsMovableNode(framework::TDBVirtualTree &tree, TDBVirtualNode *node)
{
    // In another tree, such as that of an import window, any node can be dragged. The kinds listed
    // below limit only this tree.
    if (&tree != &DBTree) return node != nullptr;
    switch (KindOf(node)) {
    case kNodoStrutturaScenario: case kNodoFinestraScenario: case kNodoVentilazione: case kNodoCentraleScenario:
    case kNodoDistribuzioneCentrale: case kNodoEmissione: case kNodoCentraleElettricaScenario:
    case kNodoGeneratoreScenario: case kNodoFotovoltaicoScenario: case kNodoGeneratori: case kNodoScenario:
    case kNodoIntervento: return true;
    default: return false;
    }
}

void TScenarioTree::TreeSetDropMode(TDBVirtualTreeView *source, TDBVirtualNode *target, framework::TDropMode choice,
                                    framework::TDropEffect &effect, framework::TDropMode &mode)
{
    // CheckDrop receives nodes and not their tree, so the source is kept here before the base
    // method runs. A null source is treated there as this tree.
    dragSource_ = source ? &source->Data() : nullptr;
    TTreeForm::TreeSetDropMode(source, target, choice, effect, mode);
}

void TScenarioTree::CheckDrop(TDBVirtualNode *dragged, TDBVirtualNode *target, bool &onNode,
                              framework::TDropEffect &effect)
{
    onNode = false;
    if (dragSource_ && dragSource_ != &DBTree) {
        // From the import window: into the measure or plant it fits, or beside its elements.
        const int tipo = KindOf(dragged);
        // Same kind means beside the target, a different kind means inside it. Importa derives the
        // parent by the same rule, so the two must stay in step.
        const bool stesso = KindOf(target) == tipo;
        onNode = !stesso;
        // Only the place is worked out here. Whether the element suits the measure is decided in
        // Importa, which adds nothing when it does not.
        effect = framework::TDropEffect::Copy;
        return;
    }
    // A move within this tree depends only on the IDs and kinds of the two nodes and their
    // parents.
    const TEsitoDropScenario e = RegolaDropScenario(NodoDrop(dragged), NodoDrop(target));
    effect = e.Ammesso ? framework::TDropEffect::Move : framework::TDropEffect::None;
    onNode = e.Dentro;
}

void TScenarioTree::DropNodes(framework::TDBVirtualTree &sourceTree, TDBVirtualNode *target, framework::TDropMode mode,
                              framework::TDropEffect effect)
{
    if (mode == framework::TDropMode::Nowhere || !target) return;
    if (&sourceTree != &DBTree) {
        // Nodes of another tree are copied in, not moved. Importa works out the place again from
        // the kinds, so mode and effect are not passed on.
        form_.Importa(sourceTree, sourceTree.FocusedNode(), target);
        return;
    }
    TTreeForm::DropNodes(sourceTree, target, mode, effect);
    PostTreeChangedMessage();
    // A move can give the focused node another parent or other neighbours, and both decide which
    // commands are offered.
    form_.UpdateCommands();
}

std::vector<std::string> TScenarioTree::GetDetailTableNames()
{
    return {"Scenari",   "ScenariInterventi",   "ScenariVentilazione", "Strutture_Strati", "Strutture",
            "Finestre",  "GeneratoriTermici",   "GeneratoriElettrici"};
}

void TScenarioTree::TreeFocusChanged(TDBVirtualNode *node)
{
    // The page source is put on the node's row before the base class handles the focus. The
    // commands come last, when the new node is settled.
    form_.FocusChanged(node);
    TTreeForm::TreeFocusChanged(node);
    form_.UpdateCommands();
}

// --- the window ------------------------------------------------------------------------------

TScenarioForm::TScenarioForm(TDocumentFormBase &window)
    : TChildFormBase(window), document_([&]() -> document::TDocument & {
          // The member is a reference and must be bound here. A window with another kind of
          // document stops the constructor before anything is built.
          auto *d = dynamic_cast<document::TDocument *>(window.Document());
          if (!d) throw EAssertionFailed("Assertion failure (project document) in frmScenario");
          return *d;
      }())
{
    setObjectName("ScenarioForm");
    setWindowTitle(QString::fromUtf8(ScenariTexts::Titolo));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TScenarioTree(*this, this);
    tree_->setObjectName("ScenarioTree");
    layout->addWidget(tree_);
    tree_->Tree->setMinimumWidth(300);
    tree_->Splitter->setSizes({320, 900});

    // A function member, so the name can be supplied without the dialog. False means cancelled.
    // tipoIntervento goes in as the kind to preselect and comes back as the chosen one, and only
    // measures use it.
    AskName = [this](const QString &caption, int Tipo, QString &name, int &tipoIntervento) {
        if (Tipo == kNodoIntervento) {
            TfrmInputIntervento dialog(this);
            dialog.Prepare(caption, "Nome", 0, TEditCharCase::Normal, 0, name, tree_->GetNameMaxLength());
            dialog.CaricaTipi(document_);
            // After CaricaTipi, because the kind is searched among the items of the filled list.
            dialog.SelezionaTipo(tipoIntervento);
            if (!dialog.Execute()) return false;
            name = dialog.GetValue();
            tipoIntervento = dialog.TipoScelto();
            return true;
        }
        TInputForm dialog(this);
        dialog.Prepare(caption, "Nome", 0, TEditCharCase::Normal, 0, name, tree_->GetNameMaxLength());
        if (!dialog.Execute()) return false;
        name = dialog.GetValue();
        return true;
    };
    AskZona = [this]() -> Variant {
        exchange::ui::TSelezioneZoneForm dialog(this);
        // Null tells Esegui that the user cancelled, and no zone is added.
        if (!dialog.Execute(document_, "Selezione zone termiche", false)) return Variant::Null();
        return dialog.GetSelectedZoneID();
    };

    // The position in images_ is the image index, so all fifteen entries are filled in order,
    // including those with only the general file icon.
    for (int i = 0; i <= 14; ++i) images_.push_back(IconOf(i));
    TDBVirtualTreeView *view = tree_->Tree;
    view->Model().Images = images_;
    // A view does not take ownership of its delegate; the view passed as parent is what deletes
    // it.
    view->setItemDelegate(new TDelegateScenari(*view, *this));
    view->Model().OnGetImageIndex = [this](TDBVirtualNode *node, int &image) {
        // A node not found in the map passes -1 as its type.
        auto it = tipologie_.find(node->Key.AsInt64());
        image = ImmagineNodoScenario(node->NodeType, it == tipologie_.end() ? -1 : it->second, node->Expanded());
    };

    document_.SetScenarioMode(true);
    if (!document_.TipoIntervento.Active()) document_.FillTipoIntervento();

    // Kinds without a registered page show this empty one.
    emptyPageIndex_ = tree_->MultiPage->AddPageClass(PageClassOf<TPaginaVuotaScenari>());
    tree_->DefaultPageIndex = emptyPageIndex_;
    tree_->RegisterPage(kNodoDatiGeneraliScenari, PageClassOf<TScenarioDatiGeneraliFrame>());
    tree_->RegisterPage(kNodoScenario, PageClassOf<TScenarioFrame>());
    tree_->RegisterPage(kNodoIntervento, PageClassOf<TScenarioInterventoFrame>());
    tree_->RegisterPage(kNodoStrutturaScenario, PageClassOf<TScenarioStrutturaFrame>());
    tree_->RegisterPage(kNodoFinestraScenario, PageClassOf<TPaginaFinestraScenario>());
    tree_->RegisterPage(kNodoGeneratoreScenario, PageClassOf<TScenarioGeneratoreFrame>());
    tree_->RegisterPage(kNodoFotovoltaicoScenario, PageClassOf<TScenarioGeneratoreEnergiaElettricaFrame>());
    tree_->RegisterPage(kNodoRisultatiScenari, PageClassOf<TScenarioCalcoli>());
    // PaginaScenario may have no page for one of these kinds, which then falls back on the empty
    // page.
    for (int tipo : {kNodoVentilazione, kNodoDistribuzioneCentrale, kNodoDistribuzioneUtenza, kNodoEmissione})
        if (const TFramedPageClass *page = editor::ui::PaginaScenario(tipo)) tree_->RegisterPage(tipo, page);
    tree_->MultiPage->AlwaysRecreate = false;
    tree_->MultiPage->OnCreatePage = [this](TMultiPage &, TFramedPage &page) {
        auto *bound = qobject_cast<TPageBase *>(&page);
        if (!bound) return;
        document::TDocument &d = document_;
        std::vector<db::TDataSet *> sets;
        // The page is bound by the kind of the focused node, so the focus must already be on the
        // node when its page is created. Kinds not listed get no datasets here.
        switch (FocusedKind()) {
        case kNodoDatiGeneraliScenari: sets = {&d.DatiGenerali}; break;
        case kNodoScenario: sets = {&d.Scenari}; break;
        case kNodoIntervento: sets = {&d.ScenariInterventi}; break;
        case kNodoStrutturaScenario: sets = {&d.Strutture, &d.Strati, &d.Finestre, &d.Materiali}; break;
        case kNodoGeneratoreScenario: sets = {&d.GeneratoriTermici, &d.Combustibili}; break;
        case kNodoFotovoltaicoScenario: sets = {&d.GeneratoriElettrici}; break;
        default: return;
        }
        // BindData receives the sets by position, with the node's own table first. All of them are
        // opened before the page sees them.
        for (db::TDataSet *ds : sets)
            if (!ds->Active()) ds->Open();
        bound->BindData(sets, true);
    };

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        QMenu *menu = ContextMenu();
        // Without this test a node with no commands would pop up an empty menu.
        if (menu->actions().isEmpty()) return;
        menu->popup(view->viewport()->mapToGlobal(at));
    });

    // The tree gets its dataset after the pages, the image handler and OnCreatePage are in place,
    // so the first node shown already finds them.
    tree_->DataSource.SetDataSet(&document_.Tree);
    // Before UpdateCommands, which hides every ribbon item that has no click handler.
    BindCommands();
    UpdateCommands();
}

TScenarioForm::~TScenarioForm()
{
    // The import window works on this form's document and can call back into the form, so it is
    // released first.
    if (TArchiveFormBase *palette = CurrentArchiveForm()) palette->ReleaseArchive();
    if (editor::ui::TDocumentForm *w = DocumentForm()) w->btnScenario->setChecked(false);
    TDBVirtualTreeView *view = tree_->Tree;
    // Both handlers capture this form. They are cleared before the tree goes, so nothing calls
    // them during its destruction.
    view->Model().OnGetImageIndex = nullptr;
    tree_->MultiPage->OnCreatePage = nullptr;
    // Deleted here and not left to the QWidget destructor, which runs after the members of this
    // class are gone while the tree still refers to the form.
    delete tree_;
    tree_ = nullptr;
}

TDBVirtualTreeView *TScenarioForm::Tree() const { return tree_->Tree; }

editor::ui::TDocumentForm *TScenarioForm::DocumentForm() const
{
    // Null when the surrounding window is of another class. Callers test for it, and the form then
    // works without a ribbon.
    return qobject_cast<editor::ui::TDocumentForm *>(&DocumentWindow());
}

QIcon TScenarioForm::IconOf(int index) const
{
    QStyle *s = QApplication::style();
    switch (index) {
    case 0: return s->standardIcon(QStyle::SP_DirClosedIcon);
    case 1: return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 2: return s->standardIcon(QStyle::SP_DirClosedIcon);
    case 3: return s->standardIcon(QStyle::SP_DirOpenIcon);
    case 4: return s->standardIcon(QStyle::SP_FileDialogListView);
    case 9: case 12: return s->standardIcon(QStyle::SP_DriveHDIcon);
    case 14: return s->standardIcon(QStyle::SP_DialogApplyButton);
    // Indexes without an icon of their own show the plain file icon, so each index in the list
    // gets some icon.
    default: return s->standardIcon(QStyle::SP_FileIcon);
    }
}

int TScenarioForm::FocusedID() const { return KeyOf(tree_->DBTree.FocusedNode()); }
int TScenarioForm::FocusedKind() const { return KindOf(tree_->DBTree.FocusedNode()); }

int TScenarioForm::FocusedMeasure() const
{
    const TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    // Answers for the measure itself and for its direct children only. A generator under a plant
    // is two levels down and gives 0.
    if (KindOf(n) == kNodoIntervento) return KeyOf(n);
    const TDBVirtualNode *p = ParentOf(n);
    return KindOf(p) == kNodoIntervento ? KeyOf(p) : 0;
}

int TScenarioForm::FocusedMeasureKind() const
{
    const int m = FocusedMeasure();
    return m ? TipoIntervento(document_, m) : 0;
}

bool TScenarioForm::IsNodeBold(const TDBVirtualNode *node) const
{
    return node && node->NodeType == kNodoRisultatiScenari && !document_.HasCalcResults(document::rfScenari);
}

void TScenarioForm::FocusChanged(TDBVirtualNode *node)
{
    db::TDataSet *ds = node ? tree_->GetNodeDataSet(node) : nullptr;
    // The tree's own dataset is not a page source. Of the nodes that fall back on it, only the
    // general data node gets a dataset, DatiGenerali.
    if (ds == &document_.Tree) ds = KindOf(node) == kNodoDatiGeneraliScenari ? &document_.DatiGenerali : nullptr;
    tree_->PageSource.SetDataSet(ds);
    // DatiGenerali is left out because its row is not looked up by the node's key.
    if (ds && ds != &document_.DatiGenerali) {
        if (!ds->Active()) ds->Open();
        // An element added since the dataset was read (an import that
        // focuses its new node) is read now: left on its old row, the page
        // would write into the project element that row belongs to.
        if (!ds->Locate("ID", node->Key)) {
            db::RefreshDataSet(*ds, "ID");
            ds->Locate("ID", node->Key);
        }
    }
    // What an import window offers was chosen for the measure focused when it opened, so a change
    // of focus closes that use.
    if (TArchiveFormBase *palette = CurrentArchiveForm()) palette->ReleaseArchive();
}

// --- commands --------------------------------------------------------------------------------

void TScenarioForm::BindItem(const char *name, std::function<void()> handler)
{
    // A missing window or an unknown item name is passed over without an error. Handlers run
    // through GuardAction, so they may throw.
    editor::ui::TDocumentForm *window = DocumentForm();
    if (!window) return;
    if (TqxBarItem *item = window->Item(name))
        BindItemClick(item, [this, handler] { GuardAction(handler, this); }, this);
}

void TScenarioForm::BindCommands()
{
    editor::ui::TDocumentForm *window = DocumentForm();
    if (!window) return;
    // These three buttons only drop down their menu; the entries come from BuildMenus.
    BindItem("btnNuovo", [window] { window->PopupCommandMenu(window->btnNuovo, window->NewPopupMenu); });
    BindItem("btnImport", [window] { window->PopupCommandMenu(window->btnImport, window->ImportPopupMenu); });
    BindItem("btnElimina", [window] { window->PopupCommandMenu(window->btnElimina, window->DeletePopupMenu); });
    BindItem("btnRename", [this] { Rinomina(); });
    BindItem("btnCalcola", [this] { Calcola(); });
    BindItem("btnCheckAll", [this] { VerificaDati(); });
    BindItem("btnExpand", [this] { Expand(true); });
    BindItem("btnCollapse", [this] { Expand(false); });
    BindItem("btnMoveUp", [this] { MoveFocused(true); });
    BindItem("btnMoveDown", [this] { MoveFocused(false); });
    BindItem("btnConfirm", [this] { PostChanges(); });
    BindItem("btnCancel", [this] { CancelChanges(); });
}

void TScenarioForm::UpdateCommands()
{
    TStatoScenario s;
    const TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    s.HaNodo = n != nullptr;
    if (n) {
        s.Tipo = n->NodeType;
        // A top-level node has no visible parent and is given the kind of the scenario root, so
        // the rules can treat it like the others.
        s.TipoPadre = ParentOf(n) ? ParentOf(n)->NodeType : kNodoRadiceScenari;
        s.TipoIntervento = FocusedMeasureKind();
        s.SenzaFigli = !HaFigli(document_, KeyOf(n));
        s.HaPrecedente = n->PrevSibling() != nullptr;
        s.HaSuccessivo = n->NextSibling() != nullptr;
    }
    // A page with unsaved edits turns Browsing off, so an open edit influences the commands as the
    // node does.
    s.Browsing = !tree_->IsEditing();
    visibleItems_ = ComandiVisibili(s);
    // The menus are filled before the ribbon state is worked out, because that state depends on
    // whether each menu has entries.
    BuildMenus();
    editor::ui::TDocumentForm *window = DocumentForm();
    if (!window) return;
    auto conta = [](QMenu *m) { return !m->actions().isEmpty(); };
    const auto stati =
        StatoRibbonScenario(s, conta(window->NewPopupMenu), conta(window->ImportPopupMenu), conta(window->DeletePopupMenu));
    window->Ribbon->BeginUpdate();
    for (TqxBarItem *item : window->Items()) {
        const std::string name = item->objectName().toStdString();
        if (item == window->btnScenario) {
            // The scenario button is the way back to the building window, so it stays visible,
            // enabled and pressed whatever node is focused.
            item->setVisible(true);
            item->setEnabled(true);
            item->setChecked(true);
            continue;
        }
        auto it = stati.find(name);
        // The building window's commands stay where they were, off.
        if (name == "btnDuplicate" || name == "btnExport" || name == "btnEstivo" || name == "btnStampa" ||
            name == "btnReplace" || name == "btnRotate" || name == "btnExchange" || name == "btnContabilizzazione") {
            item->setEnabled(false);
            continue;
        }
        // An item needs both an entry in stati and a click handler. The entry's value only decides
        // whether it is enabled, and visible is tested first so that a missing entry is never
        // read.
        const bool visible = it != stati.end() && item->HasOnClick();
        item->setVisible(visible);
        item->setEnabled(visible && it->second);
    }
    for (TqxRibbonGroup *group : {window->barGenerali, window->barModifica, window->barOperazioni,
                                  window->barSelettore, window->barEstivo, window->barContabilizzazione}) {
        // A group whose items are all hidden is hidden too. Items that are visible but disabled
        // keep their group on screen.
        bool any = false;
        for (QAction *a : group->Items()) any = any || a->isVisible();
        group->setVisible(any);
    }
    window->Ribbon->EndUpdate();
}

void TScenarioForm::BuildMenus()
{
    // The context menu is created once and refilled later, so a pointer returned by ContextMenu()
    // stays valid while the form lives.
    if (!contextMenu_) {
        contextMenu_ = new QMenu(this);
        contextMenu_->setObjectName("TreePopupMenu");
    }
    contextMenu_->clear();
    editor::ui::TDocumentForm *window = DocumentForm();
    if (window) {
        window->NewPopupMenu->clear();
        window->ImportPopupMenu->clear();
        window->DeletePopupMenu->clear();
    }
    for (const std::string &item : visibleItems_) {
        const TComandoScenario *c = ComandoScenario(item);
        // A name without a command entry has no caption or menu and is left out.
        if (!c) continue;
        const QString caption = QString::fromUtf8(c->Didascalia);
        // The name is captured by value: visibleItems_ is replaced at each UpdateCommands, and the
        // action can run after that.
        auto run = [this, item] { GuardAction([this, item] { Esegui(item); }, this); };
        QAction *action = contextMenu_->addAction(caption);
        action->setObjectName(QString::fromStdString(item));
        connect(action, &QAction::triggered, this, run);
        // Commands marked Contesto appear only in the context menu. The others get a second action
        // of the same name in one of the ribbon menus.
        if (!window || c->Menu == TMenuScenario::Contesto) continue;
        QMenu *menu = c->Menu == TMenuScenario::Nuovo     ? window->NewPopupMenu
                      : c->Menu == TMenuScenario::Importa ? window->ImportPopupMenu
                                                          : window->DeletePopupMenu;
        QAction *copy = menu->addAction(caption);
        copy->setObjectName(QString::fromStdString(item));
        connect(copy, &QAction::triggered, this, run);
    }
}

QMenu *TScenarioForm::ContextMenu()
{
    if (!contextMenu_) BuildMenus();
    return contextMenu_;
}

void TScenarioForm::ComandoNuovo()
{
    // The menu is rebuilt first, so that its entries belong to the node focused now.
    UpdateCommands();
    if (editor::ui::TDocumentForm *w = DocumentForm()) w->PopupCommandMenu(w->btnNuovo, w->NewPopupMenu);
}

void TScenarioForm::ComandoImporta()
{
    UpdateCommands();
    if (editor::ui::TDocumentForm *w = DocumentForm()) w->PopupCommandMenu(w->btnImport, w->ImportPopupMenu);
}

void TScenarioForm::Esegui(const std::string &c)
{
    const TComandoScenario *comando = ComandoScenario(c);
    if (!comando) return;
    // Every command of the delete menu goes to Elimina, which takes the question to ask from the
    // same command entry.
    if (comando->Menu == TMenuScenario::Elimina) {
        Elimina(c);
        return;
    }
    if (c == "btnRinomina") Rinomina();
    else if (c == "btnCreaScenario") AddItem(kNodoScenario, -1, "Crea scenario");
    else if (c == "btnCreaIntervento") AddItem(kNodoIntervento, -1, "Crea intervento migliorativo");
    else if (c == "btnCreaCentraleElettrica") {
        // An electric plant gets no name from the user, so it skips AddItem. Nothing happens
        // unless a measure or its direct child is focused.
        const int misura = FocusedMeasure();
        if (misura && tree_->SettlePendingEdits())
            InUnaModifica([&] { return AddCentraleElettrica(document_, misura); }, {});
    } else if (c == "btnCreaGeneratoreFotovoltaico") {
        AddItem(kNodoFotovoltaicoScenario, 1, QString::fromUtf8(ScenariTexts::Titolo));
    } else if (const int tipologia = TipologiaGeneratore(c)) {
        // Reached for the seven thermal generator commands. For any other name the number is 0 and
        // the chain goes on.
        AddItem(kNodoGeneratoreScenario, tipologia, QString::fromUtf8(comando->Didascalia));
    } else if (c == "btnInserisciVentilazione" || c == "btnInserisciDistribuzioneUtenza" ||
               c == "btnInserisciEmissione") {
        // Pending edits are settled before the zone is asked for, so the dialog does not appear
        // when they cannot be.
        if (!tree_->SettlePendingEdits()) return;
        const Variant zona = AskZona ? AskZona() : Variant::Null();
        if (zona.IsNullOrEmpty()) return;
        ultimaZona_ = zona;
        AggiungiZona(zona.AsInteger());
    } else {
        // All remaining commands open an import window; ApriPalette ignores names it does not
        // know.
        ApriPalette(c);
    }
}

int TScenarioForm::InUnaModifica(const std::function<int()> &Op, const std::vector<db::TDataSet *> &DataSets)
{
    // Op runs inside one edit of the tree and returns the ID of the node it made. Any exception
    // undoes all it wrote and goes on to the caller.
    tree_->BeginEdit();
    int id = 0;
    try {
        id = Op();
        // Op writes through the document, not through the open dataset. The tree table is read
        // again so that EndEdit, which receives the ID, works on data that holds the new node.
        db::RequeryDataSet(document_.Tree);
        tree_->EndEdit(id, true);
    } catch (...) {
        tree_->RollbackEdit(DataSets);
        throw;
    }
    // The detail tables are read again before the node is focused, so that its page finds the new
    // row.
    Rilegge(DataSets);
    // The node may lie in a branch not loaded yet; LoadPathTo loads the way to it. If there is no
    // such node, the focus stays where it is.
    if (TDBVirtualNode *node = tree_->DBTree.LoadPathTo(Variant(id))) {
        // Each ancestor is opened up to the hidden root, so the focused node is in view.
        for (TDBVirtualNode *p = node->Parent(); p && !p->IsHiddenRoot(); p = p->Parent()) tree_->Tree->UserExpand(p);
        tree_->Tree->UserFocus(node);
    }
    UpdateCommands();
    return id;
}

void TScenarioForm::Rilegge(const std::vector<db::TDataSet *> &DataSets)
{
    for (db::TDataSet *ds : DataSets)
        if (ds && ds->Active()) {
            // An edit left open is dropped before the refresh. Null entries and closed datasets
            // are passed over, which lets AddItem hand in a list holding a null.
            if (ds->State() == db::dsEdit || ds->State() == db::dsInsert) ds->Cancel();
            db::RefreshDataSet(*ds, "ID");
        }
}

int TScenarioForm::AddItem(int Tipo, int Tipologia, const QString &caption)
{
    // Returns the new ID, or 0 when nothing was added because edits could not be settled, the
    // dialog was cancelled, the name was blank or no node was focused.
    if (!tree_->SettlePendingEdits()) return 0;
    QString name;
    // The kind chosen last time is proposed again.
    int tipoIntervento = ultimoTipoIntervento_;
    if (!AskName || !AskName(caption, Tipo, name, tipoIntervento)) return 0;
    name = name.trimmed();
    if (name.isEmpty()) return 0;
    if (Tipo == kNodoIntervento) {
        // The dialog already refuses OK without a kind. This also covers an AskName that does not
        // use that dialog.
        if (tipoIntervento <= 0) throw EWarning(ScenariTexts::TipoMancante);
        ultimoTipoIntervento_ = tipoIntervento;
    }
    const TDBVirtualNode *focused = tree_->DBTree.FocusedNode();
    if (!focused) return 0;
    // With a node of the same kind focused the new one becomes its sibling, otherwise its child.
    // On a scenario, a new scenario goes beside it and a new measure goes under it.
    const Variant parent = KindOf(focused) == Tipo ? tree_->ParentKeyOf(focused) : focused->Key;
    document::TDocument &d = document_;
    // Null for a kind without a table here; then only the tree node is made.
    db::TDataSet *ds = Tipo == kNodoScenario              ? &d.Scenari
                       : Tipo == kNodoIntervento          ? &d.ScenariInterventi
                       : Tipo == kNodoGeneratoreScenario  ? &d.GeneratoriTermici
                       : Tipo == kNodoFotovoltaicoScenario ? &d.GeneratoriElettrici
                                                           : nullptr;
    const std::string nome = name.toStdString();
    return InUnaModifica(
        [&]() -> int {
            // Thermal generators take a path of their own and return here, so no row is appended
            // for them below.
            if (Tipo == kNodoGeneratoreScenario) return AddGeneratoreNuovo(d, nome, parent.AsInteger(), Tipologia);
            // The tree node comes first because the detail row takes its ID, which is what links
            // the two.
            const int id = NuovoNodoScenario(d, NomeUnicoScenario(d, parent, nome), Tipo, parent, 0);
            if (!ds) return id;
            if (!ds->Active()) ds->Open();
            ds->Append();
            try {
                ds->FieldByName("ID").SetAsInteger(id);
                // A negative Tipologia means none, as for scenarios and measures. The column is
                // looked up first, since not each table need have it.
                if (Tipologia >= 0 && ds->FindField("Tipologia")) ds->FieldByName("Tipologia").SetAsInteger(Tipologia);
                if (Tipo == kNodoIntervento) ds->FieldByName("Tipo").SetAsInteger(tipoIntervento);
                ds->Post();
            } catch (...) {
                // The half-made row is cancelled before the exception reaches InUnaModifica, which
                // then rolls back the node as well.
                if (ds->State() == db::dsInsert) ds->Cancel();
                throw;
            }
            return id;
        },
        {ds});
}

void TScenarioForm::Rinomina()
{
    const int id = FocusedID();
    // Stops when no node is focused, when the kind cannot be renamed or when pending edits cannot
    // be settled, in that order.
    if (!id || !RinominaAbilitata(FocusedKind()) || !tree_->SettlePendingEdits()) return;
    QString name = QString::fromStdString(document_.GetTreeNodeName(Variant(id)));
    int tipo = 0;
    // Kind 0 gives the plain name dialog, even for a measure, so renaming cannot change the kind;
    // tipo is not used afterwards.
    if (!AskName || !AskName("Modifica", 0, name, tipo)) return;
    name = name.trimmed();
    if (name.isEmpty()) return;
    const Variant parent = db::LookupValue(document_.Connection, "SELECT ParentID FROM Tree WHERE ID = ?", id);
    db::TDataSet &t = document_.Tree;
    if (!t.Locate("ID", Variant(id))) return;
    t.Edit();
    try {
        // The stored name can differ from the typed one, because it is made unique under the
        // node's parent.
        t.FieldByName("Nome").SetAsString(NomeUnicoScenario(document_, parent, name.toStdString(), id));
        t.Post();
    } catch (...) {
        if (t.State() == db::dsEdit) t.Cancel();
        throw;
    }
    // Only the text of this node has changed, so it alone is refreshed and the focus and open
    // branches stay as they are.
    if (TDBVirtualNode *node = tree_->DBTree.FindNodeByKey(Variant(id))) tree_->DBTree.RefreshNodeFromRecord(node, true);
}

bool TScenarioForm::Elimina(const std::string &c)
{
    const TComandoScenario *comando = ComandoScenario(c);
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    // A command without a question deletes nothing. Edits are settled before the user is asked, so
    // the answer is about the stored state.
    if (!comando || !comando->Domanda || !n || !tree_->SettlePendingEdits()) return false;
    if (!Chiedi(comando->Domanda, this)) return false;
    document::TDocument &d = document_;
    // Kind, reference and parent are copied now: DeleteFocusedNode takes the node away, and the
    // kind is still needed after it.
    const int tipo = n->NodeType;
    const int rif = db::VarToIntZero(db::LookupValue(d.Connection, "SELECT RifID FROM Tree WHERE ID = ?", n->Key));
    const int padre = KeyOf(ParentOf(n));
    std::vector<db::TDataSet *> sets;
    // The tables that may lose rows with the node or with what lies under it. They are read again
    // after the deletion and also after a failure.
    switch (tipo) {
    case kNodoScenario: sets = {&d.ScenariInterventi, &d.Strutture, &d.GeneratoriTermici, &d.GeneratoriElettrici}; break;
    case kNodoIntervento: sets = {&d.Strutture, &d.GeneratoriTermici, &d.GeneratoriElettrici}; break;
    case kNodoStrutturaScenario: case kNodoFinestraScenario: sets = {&d.Strutture, &d.Materiali, &d.Finestre}; break;
    case kNodoCentraleScenario: case kNodoGeneratoreScenario: sets = {&d.GeneratoriTermici}; break;
    case kNodoCentraleElettricaScenario: case kNodoFotovoltaicoScenario: sets = {&d.GeneratoriElettrici}; break;
    default: sets = {&d.ScenariDistribuzione, &d.ScenariVentilazione}; break;
    }
    db::TADOConnection &conn = d.Connection;
    // One transaction spans the distribution rows and the node, so a failure in the second step
    // brings back the first.
    conn.BeginTrans();
    try {
        // The rows that belong to the measure and not to the node.
        if (tipo == kNodoDistribuzioneUtenza) EliminaDistribuzioneUtenza(d, padre, rif);
        if (tipo == kNodoDistribuzioneCentrale) EliminaDistribuzioneCentrale(d, padre, rif);
        tree_->DeleteFocusedNode(sets);
        conn.CommitTrans();
    } catch (...) {
        // The failure may already have ended the transaction, and then there is nothing left to
        // roll back.
        if (conn.InTransaction()) conn.RollbackTrans();
        // After the rollback the open datasets and the tree may still show the deletion. The
        // tables are read again first, then the tree that is drawn from them.
        Rilegge(sets);
        db::RequeryDataSet(d.Tree);
        tree_->DBTree.RefreshTree();
        throw;
    }
    // Only structures and windows are followed by this clean-up of materials. It runs after the
    // commit, when their rows are gone.
    if (tipo == kNodoStrutturaScenario || tipo == kNodoFinestraScenario) d.DeleteUnusedMaterials();
    Rilegge(sets);
    tree_->TreeChanged();
    UpdateCommands();
    return true;
}

int TScenarioForm::AggiungiZona(int ZonaID)
{
    const int misura = FocusedMeasure();
    const int tipo = FocusedMeasureKind();
    if (!misura) return 0;
    document::TDocument &d = document_;
    // The kind of the focused measure decides what a zone adds: 7 ventilation, 10 distribution to
    // the users, 11 emission. Any other kind adds nothing and gives 0.
    if (tipo == 7) return InUnaModifica([&] { return AddVentilazioneZona(d, misura, ZonaID); }, {&d.ScenariVentilazione});
    if (tipo == 10)
        return InUnaModifica([&] { return AddDistribuzioneUtenzaZona(d, misura, ZonaID); },
                             {&d.ScenariDistribuzione, &d.ScenariDistribuzioneUtenza});
    if (tipo == 11) return InUnaModifica([&] { return AddEmissioneZona(d, misura, ZonaID); }, {&d.ScenariSistemi});
    return 0;
}

int TScenarioForm::AggiungiCentrale(int CentraleID)
{
    const int misura = FocusedMeasure();
    const int tipo = FocusedMeasureKind();
    if (!misura) return 0;
    document::TDocument &d = document_;
    // Kinds 8 and 12 take the plant itself, while kind 9 takes only its distribution. Other kinds
    // give 0.
    if (tipo == 8 || tipo == 12) return InUnaModifica([&] { return AddCentrale(d, misura, CentraleID); }, {});
    if (tipo == 9)
        return InUnaModifica([&] { return AddDistribuzioneCentrale(d, misura, CentraleID); }, {&d.ScenariDistribuzione});
    return 0;
}

void TScenarioForm::ApriPalette(const std::string &c)
{
    // The elements chosen in the window are added later in edits of their own, so no page edit may
    // be open when it appears.
    if (!tree_->SettlePendingEdits()) return;
    QWidget *owner = window();
    TArchiveFormBase *palette = nullptr;
    bool documento = true;
    std::function<void(QObject *)> importa;
    const TArchivioStrutture strutture = ArchivioStrutture(c);
    // A Kind other than 0 marks a structure command. Maschera limits the list to the types that
    // suit the measure, and Importa tests a dropped structure against the same kind of mask.
    if (strutture.Kind) {
        palette = new archives::ui::TArchiveStruttureForm(owner, strutture.Kind, uint8_t(strutture.Maschera), &document_);
    } else if (c == "btnInserisciFinestra") {
        palette = new archives::ui::TArchiveFinestreForm(owner);
    } else if (c == "btnInserisciCentrale" || c == "btnInserisciDistribuzioneCentrale") {
        auto *centrali = new editor::ui::TArchiveCentraliTermicheForm(owner);
        palette = centrali;
        importa = [this, centrali](QObject *) {
            // The plant is read when the import is carried out, not when the window opens, so the
            // current selection counts.
            GuardAction([this, centrali] { AggiungiCentrale(centrali->IDSelezionato()); }, this);
        };
    } else if (c == "btnImportaGeneratore") {
        palette = new editor::ui::TArchiveGeneratoriForm(owner, &document_, FocusedMeasureKind() == 12 ? 2 : 1);
        // Generators come from an archive and not from the project. The window therefore gets no
        // document and starts on the base archive.
        documento = false;
    }
    // A command that matches no window ends here without an effect.
    if (!palette) return;
    palette->resize(palette->sizeHint().expandedTo(QSize(460, 560)));
    palette->ShowImport(documento ? &document_ : nullptr, importa);
    archives::ui::FitImportWindow(*palette);
    if (documento) {
        palette->SelectClick(framework::asDocument);
        // Structures, windows and plants are taken from the project itself, so the buttons for the
        // other archives are hidden.
        palette->btnSelectBase->setVisible(false);
        palette->btnSelectUser->setVisible(false);
    } else {
        palette->SelectClick(framework::asBase);
    }
}

int TScenarioForm::Importa(framework::TDBVirtualTree &sourceTree, TDBVirtualNode *dragged, TDBVirtualNode *target)
{
    if (!dragged || !target) return 0;
    const int tipo = dragged->NodeType;
    const int id = KeyOf(dragged);
    // Into the target, or beside it when it is of the same kind.
    const TDBVirtualNode *padre = KindOf(target) == tipo ? ParentOf(target) : target;
    const int idPadre = KeyOf(padre);
    document::TDocument &d = document_;
    // Structures and windows go only under a measure. Every drop that fits no case returns 0 and
    // leaves the document unchanged.
    if ((tipo == kNodoStrutturaScenario || tipo == kNodoFinestraScenario) && KindOf(padre) == kNodoIntervento) {
        const int misura = TipoIntervento(d, idPadre);
        if (tipo == kNodoStrutturaScenario) {
            // The mask is taken from the command that opens the import window for this kind of
            // measure, so dropping and choosing admit the same types.
            const int maschera = ArchivioStrutture(misura == 1   ? "btnInserisciPareteEsterna"
                                                   : misura == 2 ? "btnInserisciPareteInterna"
                                                   : misura == 3 ? "btnInserisciPavimentoEsterno"
                                                   : misura == 4 ? "btnInserisciSolaio"
                                                   : misura == 5 ? "btnInserisciCopertura"
                                                                 : "")
                                     .Maschera;
            const int tipologia = db::VarToIntDef(
                db::LookupValue(d.Connection, "SELECT Tipologia FROM Strutture WHERE ID = ?", Variant(id)), -1);
            // Each type is one bit of the mask. Type 2 is bit 4: a mask of 6 admits it and a mask
            // of 1 does not. A structure that is not found has -1 and stops before the shift.
            if (!maschera || tipologia < 0 || !(maschera & (1 << tipologia))) return 0;
        } else if (misura != 6) {
            // Windows are accepted only by measures of kind 6.
            return 0;
        }
        // Worked out before the element is added, so the new one cannot count as an overlap with
        // itself. The message appears afterwards and does not prevent the addition.
        const std::string avviso = AvvisoSovrapposizione(d, idPadre, id);
        const int nuovo =
            tipo == kNodoStrutturaScenario
                ? InUnaModifica([&] { return AddStrutturaProgetto(d, idPadre, id, 0); }, {&d.Strutture, &d.Strati})
                : InUnaModifica([&] { return AddFinestraProgetto(d, idPadre, id, 0); }, {&d.Finestre});
        if (!avviso.empty())
            MessageDlg(QString::fromStdString(avviso), TMsgDlgType::Warning, QMessageBox::Ok, this);
        return nuovo;
    }
    if (tipo == kNodoGeneratoreScenario && KindOf(padre) == kNodoCentraleScenario) {
        // The ID belongs to the database the source tree was read from, so the generator must be
        // read through that connection and not through the document's.
        db::TADOConnection *archivio = framework::TTreeFormRules::GetDataSetConnection(*sourceTree.DataSet());
        if (!archivio) return 0;
        return InUnaModifica([&] { return AddGeneratoreArchivio(d, *archivio, id, idPadre, 0); },
                             {&d.GeneratoriTermici, &d.Combustibili});
    }
    return 0;
}

void TScenarioForm::MoveFocused(bool up)
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    // Only thermal generators are reordered by these commands.
    if (!n || n->NodeType != kNodoGeneratoreScenario) return;
    TDBVirtualNode *other = up ? n->PrevSibling() : n->NextSibling();
    if (!other) return;
    // The neighbour is the target: moving up places the node above its previous sibling, moving
    // down below its next one. The first and last nodes have no such neighbour and stay.
    tree_->MoveNode(other, up ? framework::TDropMode::Above : framework::TDropMode::Below);
    UpdateCommands();
}

void TScenarioForm::Expand(bool all)
{
    if (all) tree_->DBTree.FullExpand();
    else tree_->DBTree.FullCollapse();
    // The open state is changed in the tree's data first and then carried over to the view.
    tree_->Tree->ApplyState();
}

void TScenarioForm::PostChanges() { tree_->PostChanges(); }
void TScenarioForm::CancelChanges() { tree_->CancelChanges(); }
bool TScenarioForm::IsModified() { return tree_->IsEditing(); }
bool TScenarioForm::CanClose() { return tree_->CanCloseTree(); }

// --- checks and calculation ------------------------------------------------------------------

void TScenarioForm::VerificaDati()
{
    if (!tree_->SettlePendingEdits()) return;
    const TVerificaDatiFormClass *classe = GetVerificaDatiFormClass(document_);
    if (!classe) return;
    // The pointer owns the window, so it is deleted on every way out, including a cancelled check.
    std::unique_ptr<QWidget> finestra(classe->Create(document_, this));
    auto *verifica = dynamic_cast<TVerificaDatiBase *>(finestra.get());
    if (!verifica) return;
    framework::TWaitDialog attesa;
    attesa.Caption = "Attendere...";
    attesa.MinWidth = 400;
    attesa.ShowProgress = true;
    attesa.ShowCancelButton = true;
    attesa.Messages = {"Verifica in corso..."};
    attesa.OnExecute = [&](framework::IWaitCallback &progresso) {
        verifica->Prepare(&document_, &tree_->DBTree, &progresso);
    };
    // A cancelled check has only part of its findings, so no result is shown.
    if (!attesa.Execute()) return;
    // The jump is posted and not made at once, so the check window can close first.
    if (verifica->ShowResult()) PostGoToField(verifica->SelectedID, verifica->SelectedCheck);
}

void TScenarioForm::ReloadResults()
{
    // Only a results page that is open now has something to reload.
    if (auto *page = qobject_cast<TScenarioCalcoli *>(tree_->MultiPage->CurrentPage())) page->LoadResults();
    // The results node is bold or plain depending on whether results exist, so the tree is
    // repainted as well.
    tree_->Tree->viewport()->update();
}

void TScenarioForm::Calcola()
{
    if (!tree_->SettlePendingEdits()) return;
    std::unique_ptr<QWidget> finestra;
    if (const TVerificaDatiFormClass *classe = GetVerificaDatiFormClass(document_))
        finestra.reset(classe->Create(document_, this));
    auto *verifica = dynamic_cast<TVerificaDatiBase *>(finestra.get());
    // Stays 3 when the document has no check window, which lets the calculation run. The check
    // replaces it with its own outcome: below 2 stops, 2 or more goes on.
    int esito = 3;
    framework::TWaitDialog attesa;
    attesa.Caption = "Attendere...";
    attesa.MinWidth = 400;
    attesa.ShowProgress = true;
    attesa.ShowCancelButton = true;
    attesa.Messages = {"Verifica dati inseriti...", "Calcolo in corso..."};
    attesa.OnExecute = [&](framework::IWaitCallback &progresso) {
        try {
            if (verifica) {
                verifica->Prepare(&document_, &tree_->DBTree, &progresso);
                esito = verifica->Outcome;
            }
            if (esito > 1) {
                // Moves the dialog from its first message to the second, so Messages must keep
                // this order.
                progresso.NextStep();
                EseguiCalcoloScenari(document_, &progresso);
            }
        } catch (const EAbort &) {
            // Caught ahead of the general Exception, so that an abort passes on unchanged and gets
            // no prefix.
            throw;
        } catch (const Exception &e) {
            editor::RilanciaConPrefisso(e);
        } catch (const std::exception &e) {
            // Standard exceptions are wrapped first, so that they carry the same prefix as the
            // program's own.
            editor::RilanciaConPrefisso(Exception(e.what()));
        }
    };
    bool completato = false;
    try {
        completato = attesa.Execute();
    } catch (...) {
        // The check window is destroyed before the results are reloaded. The reload is needed
        // after a failure too, because the calculation may have stopped midway.
        finestra.reset();
        ReloadResults();
        throw;
    }
    // The check stopped the calculation, so its findings are shown instead of results.
    if (completato && esito < 2) {
        int id = -1;
        std::string percorso;
        if (verifica && verifica->ShowResult()) {
            // Copied out because the window that holds them is destroyed before the jump. With -1
            // left in id no finding was chosen and no jump follows.
            id = verifica->SelectedID;
            percorso = verifica->SelectedCheck;
        }
        finestra.reset();
        ReloadResults();
        if (id >= 0) PostGoToField(id, percorso);
        return;
    }
    finestra.reset();
    if (completato) {
        const Variant risultati =
            db::LookupValue(document_.Connection, "SELECT TOP 1 ID FROM Tree WHERE Tipo = ? AND Scenario <> 0",
                            Variant(kNodoRisultatiScenari));
        // Without a results node among the scenario nodes the focus stays where it is and only the
        // reload follows.
        if (!risultati.IsNullOrEmpty())
            if (TDBVirtualNode *node = tree_->DBTree.LoadPathTo(risultati)) {
                for (TDBVirtualNode *p = node->Parent(); p && !p->IsHiddenRoot(); p = p->Parent())
                    tree_->Tree->UserExpand(p);
                tree_->Tree->UserFocus(node);
            }
    }
    // After the focus has moved, so that the results page is the current one and shows the new
    // figures. A cancelled run also comes here.
    ReloadResults();
}

// --- go to field -----------------------------------------------------------------------------

void TScenarioForm::PostGoToField(int NodeID, const std::string &Path)
{
    // The whole path: a control deep in a page keeps its name.
    const int atom = nextAtom_++;
    // The notification carries only numbers, so the path waits here under its own. As the number
    // rises with each post, two pending jumps do not mix their paths.
    atoms_[atom] = Path;
    tree_->PostNotify(NodeID, atom);
}

void TScenarioForm::GoToField(int NodeID, int Atom)
{
    std::string path;
    auto it = atoms_.find(Atom);
    if (it != atoms_.end()) {
        path = it->second;
        // Each path is used once. It is removed before the node is looked up, so a jump to a
        // deleted node leaves no entry behind.
        atoms_.erase(it);
    }
    TDBVirtualNode *node = tree_->DBTree.LoadPathTo(Variant(NodeID));
    if (!node) return;
    for (TDBVirtualNode *p = node->Parent(); p && !p->IsHiddenRoot(); p = p->Parent()) tree_->Tree->UserExpand(p);
    // If the focus cannot move, the current page still belongs to another node, and its controls
    // must not be searched.
    if (!tree_->Tree->UserFocus(node)) return;
    // Read after the focus has moved, so it is the page of the target node. With an empty path the
    // jump ends at the node.
    TFramedPage *page = tree_->MultiPage->CurrentPage();
    if (!page || path.empty()) return;
    editor::ui::VaiAlControllo(page, path);
}

// --- registration ----------------------------------------------------------------------------

void RegistraFinestraScenari()
{
    // The number 2 identifies this form and must match the one passed to OpenChildFormKind below.
    editor::ui::RegistraFinestraFiglia(2, &ChildFormClassOf<TScenarioForm>());
    editor::ui::RegistraComandoDocumento(
        editor::ui::TComandoDocumento::InterventiMigliorativi, [](editor::ui::TDocumentForm &w) {
            TChildFormBase *child = w.ChildForm();
            const bool inScenari = dynamic_cast<TScenarioForm *>(child) != nullptr;
            if (child && !child->CanClose()) {
                // The click may already have changed the button. It is set back to the window that
                // stays open, because the child refused to close.
                w.btnScenario->setChecked(inScenari);
                return;
            }
            if (inScenari) {
                // In the scenario window the same command works as a way back, to the child form
                // of kind 1.
                w.OpenChildFormKind(1, true);
                w.btnScenario->setChecked(false);
                return;
            }
            auto *d = dynamic_cast<document::TDocument *>(w.Document());
            // Scenarios open only on a document that already has its calculation engine; otherwise
            // the button is released and the user is told by a warning.
            if (!d || !d->HasEngine()) {
                // Before the throw, since nothing after it runs and the button would stay pressed
                // without a scenario window.
                w.btnScenario->setChecked(false);
                throw EWarning(ScenariTexts::PrimaIlCalcolo);
            }
            w.OpenChildFormKind(2, false);
        });
}

} // namespace kelvo::scenarios::ui

#include "frmScenario.moc"
