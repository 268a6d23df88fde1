/*
 * Edits a project as a tree of typed nodes, with a page for the focused node and the shared ribbon
 * commands bound to this window. A focus change positions the node's data set, then shows the
 * page, then recomputes menus and buttons; a model change only starts a short timer, which
 * refreshes what is visible. Commands that create, rename or remove an element settle pending
 * edits first, write through a helper object, then reread the tree. Drops, duplicates and
 * replacements share one import/export object whose mode must be set before the base class copies.
 * Calculation, check and output handlers are reached through a table of functions.
 */
#include "editor/ui/frmEdificio.h"

#include "exchange/ui/ComandiScambio.h"
#include "exchange/ui/EsportazioneEstivoUI.h"
#include "exchange/ui/frmVerificaDatiEstivo.h"
#include "editor/ui/VaiAlControllo.h"

#include "archives/ui/FinestraArchivio.h"
#include "archives/ui/frmArchiveFinestre.h"
#include "archives/ui/frmArchivePonti.h"
#include "archives/ui/frmArchiveStrutture.h"
#include "archives/ui/frmArchiveVetrate.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "editor/EdificioRimozione.h"
#include "editor/EdificioTrascinamento.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/dialoghi/dlgRuotaLocali.h"
#include "editor/ui/impianti/frmArchiveAccumuli.h"
#include "editor/ui/impianti/frmArchiveGeneratoriElettrici.h"
#include "editor/ui/impianti/frmArchiveGeneratori.h"
#include "framework/ui/frmArchiveBase.h"
#include "editor/ui/EdificioOutputUI.h"
#include "editor/ui/certificazione/frameCertificazione.h"
#include "editor/ui/zone/frameEdificioLayout.h"
#include "editor/ui/PagineGenerali.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/certificazione/frmStampaFabbisogni.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/framePageBase.h"
#include "wordprocessor/ui/frameTesto.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "engine/core/Errors.h"
#include "lib/util/Exceptions.h"

#include <QApplication>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QHelpEvent>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;
using framework::TDBVirtualNode;

namespace {

// The page of a kind whose page is not there yet: the node's place is kept,
// nothing is offered that does not work.
class TPaginaVuota : public TFramedPage {
    Q_OBJECT
public:
    explicit TPaginaVuota(QWidget *owner = nullptr) : TFramedPage(owner) { setObjectName("PaginaVuota"); }
};

// Used both for the window's title and for the text that RefreshVisibility puts on the root node
// of kind 1, whatever name its record holds.
inline constexpr const char *kTitolo = "Pratica energetica";

// The calculation node reads bold while the document has no calculated engine.
class TDelegateAlbero : public QStyledItemDelegate {
public:
    // The view is also the delegate's QObject parent, so it is deleted with the view. The form is
    // only referenced: the form's destructor deletes its tree by hand, before the members this
    // delegate asks about are gone.
    TDelegateAlbero(TDBVirtualTreeView &view, const TEdificioForm &form)
        : QStyledItemDelegate(&view), view_(view), form_(form)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills text, font and palette from the model, so the changes below must
        // come after it or they would be overwritten. Both text colours are set because a selected
        // row is painted with HighlightedText, not with Text.
        QStyledItemDelegate::initStyleOption(option, index);
        const TDBVirtualNode *node = view_.Model().NodeOf(index);
        if (form_.IsNodeBold(node)) option->font.setBold(true);
        if (form_.IsNodeNotValid(node)) {
            option->text += QStringLiteral(" (risultato non valido)");
            option->palette.setColor(QPalette::Text, QColor(200, 0, 0));
            option->palette.setColor(QPalette::HighlightedText, QColor(255, 220, 220));
        }
    }

    // The node that says its result is not valid tells what it lacks.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        // Returning true ends the handling with the notice as the tip. Events for other nodes, and
        // events that are not tool tips, go on to the base, which shows the model's own tip if
        // there is one.
        if (event && event->type() == QEvent::ToolTip && form_.IsNodeNotValid(view_.Model().NodeOf(index))) {
            QToolTip::showText(event->globalPos(), QString::fromStdString(form_.AvvisoRisultato()), view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    TDBVirtualTreeView &view_;
    const TEdificioForm &form_;
};

// A null node reads as kind 0, so FocusedKind and FocusChanged can compare kinds without testing
// for a focus first.
int KindOf(const TDBVirtualNode *node) { return node ? node->NodeType : 0; }

// The menu of the new elements a page asks for (MenuNuoviElementi): the
// document window's, with the items of the building window that holds the page.
void MostraMenuNuoviElementi(QWidget &pagina, QWidget &pulsante)
{
    // The page sits several widgets below the building window, so the parents are climbed until
    // one casts to it. A page hosted elsewhere ends the climb on null and nothing is shown.
    QWidget *w = pagina.parentWidget();
    while (w && !qobject_cast<TEdificioForm *>(w)) w = w->parentWidget();
    auto *form = qobject_cast<TEdificioForm *>(w);
    if (!form) return;
    // The "Nuovo" menu belongs to the document window and is rebuilt from the focused node;
    // refreshing it here keeps it from offering the items of an earlier focus. An empty menu is
    // not opened.
    form->UpdateNewItemButtons();
    TDocumentForm *window = form->DocumentForm();
    QMenu *menu = window ? window->NewPopupMenu : nullptr;
    if (menu && !menu->actions().isEmpty()) menu->popup(pulsante.mapToGlobal(QPoint(0, pulsante.height())));
}

} // namespace

// Built once, on the first call, and handed out by reference: what a caller changes in the table
// is what forms built afterwards start from.
TComandiEdificio &ComandiEdificioPredefiniti()
{
    // The calculation, the certifications and the outputs, with their windows.
    static TComandiEdificio comandi = [] {
        TComandiEdificio c;
        c.Calcola = [](TEdificioForm &form) { btnCalcolaClick(form.GetDocument(), form.FinestraCalcolo()); };
        // The check returns the light to show. Zero means there is no outcome to show, and the
        // light already on the button stays.
        c.VerificaDati = [](TEdificioForm &form) {
            if (const int luce = btnVerificaDatiClick(form.GetDocument(), form.FinestraCalcolo()))
                form.MostraEsitoVerifica(luce);
        };
        c.CalcolaEstivo = [](TEdificioForm &form) {
            btnCalcolaEstivoClick(form.GetDocument(), form.FinestraCalcolo());
        };
        c.CalcoloEstivoDisponibile = [](TEdificioForm &) { return editor::ui::CalcoloEstivoDisponibile(); };
        c.CreaCertificazioni = [](TEdificioForm &form) {
            // The new certification nodes are read by a reload; the results stay.
            if (editor::ui::CreaCertificazioni(form.GetDocument(), &form)) form.FinestraCalcolo().RicaricaAlbero();
        };
        // The button's object name is the key of the command. A name that maps to no output
        // command does nothing here, and the availability test below answers false for it, so
        // UpdateCommands hides such a button.
        c.Uscita = [](TEdificioForm &form, const std::string &item) {
            if (auto comando = ComandoDaPulsante(item))
                EseguiComandoUscitaFinestra(*comando, form.GetDocument(), form.FinestraCalcolo());
        };
        c.UscitaDisponibile = [](TEdificioForm &form, const std::string &item) {
            auto comando = ComandoDaPulsante(item);
            return comando && ComandoUscitaVisibile(*comando, form.GetDocument());
        };
        return c;
    }();
    return comandi;
}

// --- the tree --------------------------------------------------------------------------------

TEdificioTree::TEdificioTree(TEdificioForm &form, QWidget *parent) : TTreeForm(parent), form_(form) {}

void TEdificioTree::TreeChanged() { form_.GetDocument().NotifyCalculationReset(false); }

db::TDataSet *TEdificioTree::GetNodeDataSet(TDBVirtualNode *node)
{
    // Falls back to the tree's own data set for a null node, for a kind without a table and for
    // the records that are not keyed by the node. FocusChanged treats kind 152 in the same spirit:
    // it looks for the parent's key there.
    db::TDataSet *ds = node ? DataSetDelTipo(form_.GetDocument(), node->NodeType) : nullptr;
    // The general data and the bills have no row of the node's ID.
    if (!node || !ds || node->NodeType == 152 || ds == &form_.GetDocument().DatiGenerali) return TreeDataSet();
    return ds;
}

bool TEdificioTree::UniqueNamePerParent(db::TDataSet &dataSet)
{
    // The kind is read from the current record of the data set passed in. A data set without a
    // "Tipo" field cannot tell its kind, and names are then kept unique.
    db::TField *kind = dataSet.FindField("Tipo");
    return !kind || NomeUnicoTraFratelli(kind->AsInteger());
}

bool TEdificioTree::IsMovableNode(framework::TDBVirtualTree &, TDBVirtualNode *node)
{
    // A node without a parent never moves. A parent that is the hidden root is passed as kind 0,
    // so the rule sees a top-level node as having no parent kind.
    if (!node || !node->Parent()) return false;
    return NodoTrascinabile(node->NodeType, node->Level(), node->Parent()->IsHiddenRoot() ? 0 : node->Parent()->NodeType);
}

// The number travels as decimal text: GoToItem converts it back and uses it to find the path that
// PostGoToItem stored.
void TEdificioTree::HandleNotify(int nodeID, int atom) { form_.GoToItem(nodeID, std::to_string(atom)); }

namespace {

TNodoTrascinato NodoDrop(const TDBVirtualNode *n)
{
    // Zero stands for whatever is missing: a null node gives all defaults, an empty key gives ID
    // 0, and a node directly under the hidden root keeps the default parent fields. The drop rules
    // therefore work on plain numbers and never touch tree nodes.
    TNodoTrascinato r;
    if (!n) return r;
    r.ID = n->Key.IsNullOrEmpty() ? 0 : n->Key.AsInteger();
    r.Tipo = n->NodeType;
    if (const TDBVirtualNode *p = n->Parent(); p && !p->IsHiddenRoot()) {
        r.IDPadre = p->Key.IsNullOrEmpty() ? 0 : p->Key.AsInteger();
        r.TipoPadre = p->NodeType;
    }
    return r;
}

TEffettoDrop Effetto(framework::TDropEffect e)
{
    // Effects other than copy and move become Nessuno; CheckDrop makes the reverse conversion on
    // the rule's answer.
    switch (e) {
    case framework::TDropEffect::Copy: return TEffettoDrop::Copia;
    case framework::TDropEffect::Move: return TEffettoDrop::Sposta;
    default: return TEffettoDrop::Nessuno;
    }
}

} // namespace

void TEdificioTree::TreeSetDropMode(TDBVirtualTreeView *source, TDBVirtualNode *target, framework::TDropMode choice,
                                    framework::TDropEffect &effect, framework::TDropMode &mode)
{
    // CheckDrop reads dragSource_, so it must be noted before the base is entered. A null source
    // is treated there like a drag within this tree.
    dragSource_ = source ? &source->Data() : nullptr;
    TTreeForm::TreeSetDropMode(source, target, choice, effect, mode);
}

void TEdificioTree::CheckDrop(TDBVirtualNode *dragged, TDBVirtualNode *target, bool &onNode,
                              framework::TDropEffect &effect)
{
    // Three origins are told apart. With no source noted, or with this tree as source, the context
    // keeps its defaults; the open archive window counts as a palette; another tree sets
    // AltroAlbero. On entry effect holds the requested effect, on return the allowed one, and
    // onNode says whether the drop goes inside the target.
    onNode = false;
    TContestoDrop c;
    if (dragSource_ && dragSource_ != &DBTree) {
        TArchiveFormBase *palette = CurrentArchiveForm();
        if (palette && dragSource_ == &palette->Tree->Data()) {
            c.DaPalette = true;
            c.Sorgente = TSorgentePalette(palette->GetArchiveSource());
            // Only the structures archive tells walls (kind 1) from floors (kind 2). Its kind 3,
            // which ApriPalette opens for doors, reads as Altro, while an archive of another class
            // leaves the field at its default.
            if (auto *strutture = qobject_cast<archives::ui::TArchiveStruttureForm *>(palette))
                c.Palette = strutture->Kind() == 1 ? TTipoPalette::Pareti
                            : strutture->Kind() == 2 ? TTipoPalette::Solai
                                                     : TTipoPalette::Altro;
            c.Sostituzione = form_.ImportExport().Mode() == TImportExport::ModoSostituisci;
            c.IDSostituito = form_.ImportExport().Node();
        } else {
            c.AltroAlbero = true;
        }
    }
    const TEsitoDrop e = RegolaDrop(NodoDrop(dragged), NodoDrop(target), Effetto(effect), c);
    effect = e.Effetto == TEffettoDrop::Copia   ? framework::TDropEffect::Copy
             : e.Effetto == TEffettoDrop::Sposta ? framework::TDropEffect::Move
                                                 : framework::TDropEffect::None;
    onNode = e.Dentro;
}

void TEdificioTree::DropNodes(framework::TDBVirtualTree &sourceTree, TDBVirtualNode *target, framework::TDropMode mode,
                              framework::TDropEffect effect)
{
    // Works on the source tree's focused node alone. Without a target, a drop position or a
    // focused node it returns before the import mode is touched.
    if (mode == framework::TDropMode::Nowhere || !target) return;
    TImportExport &ie = form_.ImportExport();
    TDBVirtualNode *dragged = sourceTree.FocusedNode();
    if (!dragged) return;
    // A drag within the tree always selects ModoAlbero, even if a replacement was pending. A
    // palette drop records the target's ID. In ModoSostituisci nothing is changed, because the
    // node to replace was fixed by ApriPalette and is not the drop target.
    if (&sourceTree == &DBTree) ie.SetMode(TImportExport::ModoAlbero, 0);
    else if (ie.Mode() == TImportExport::ModoPalette) ie.SetMode(TImportExport::ModoPalette, NodoDrop(target).ID);
    // The mode and the replaced node are copied before the drop, so the decisions further down do
    // not depend on what the import object holds after FinishDrop or AbortDrop.
    const int modo = ie.Mode();
    const int sostituito = modo == TImportExport::ModoSostituisci ? ie.Node() : 0;
    const TNodoTrascinato t = NodoDrop(target);
    // Must precede the base call: CopySubtree, CopyRecord and NodeTypeOfKind, overridden below,
    // ask this object how to map kinds, whether children follow and which data to bring along.
    ie.PrepareDrop(dragged->NodeType, t.ID, t.Tipo, t.IDPadre);
    try {
        TTreeForm::DropNodes(sourceTree, target, mode, effect);
    } catch (...) {
        // A failed drop is closed in the import object and, for a replacement, the archive window
        // is released as it would be after a success. The exception then goes on, so none of the
        // refreshing below runs.
        ie.AbortDrop();
        if (modo == TImportExport::ModoSostituisci)
            if (TArchiveFormBase *palette = CurrentArchiveForm()) palette->ReleaseArchive();
        throw;
    }
    ie.FinishDrop();
    if (effect == framework::TDropEffect::Copy) {
        // The new node in sight: it is the focused one.
        db::TDataSet *ds = TreeDataSet();
        // The new node's ID is taken from the current record now, because the rereading further
        // down may move the record. A closed or empty data set gives an empty Variant and the
        // expansion is skipped.
        const Variant nuovo = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName("ID").Value() : Variant();
        if (!nuovo.IsNullOrEmpty())
            if (TDBVirtualNode *n = DBTree.LoadPathTo(nuovo))
                for (TDBVirtualNode *p = n->Parent(); p && !p->IsHiddenRoot(); p = p->Parent()) Tree->UserExpand(p);
        // A replaced element keeps its node, whose name the replacement wrote
        // under the tree: the tree is read again, standing on it.
        form_.RileggiDopoModifica({}, sostituito ? Variant(sostituito) : Variant());
        // The page and the menus follow the focus the copy moved.
        if (TDBVirtualNode *n = DBTree.FocusedNode()) TreeFocusChanged(n);
    }
    // This tests the mode copied before the drop. A replacement uses the archive window for one
    // element and lets it go; a plain palette drop leaves it open for the next one.
    if (modo == TImportExport::ModoSostituisci)
        if (TArchiveFormBase *palette = CurrentArchiveForm()) palette->ReleaseArchive();
    if (modo == TImportExport::ModoAlbero || modo == TImportExport::ModoSostituisci)
        if (auto *page = qobject_cast<TPageBase *>(MultiPage->CurrentPage())) page->RefreshPage();
    PostTreeChangedMessage();
    form_.UpdateCommands();
}

int TEdificioTree::CopyRecord(db::TDataSet &source, db::TDataSet &target, int position, const Variant &parentID)
{
    // The base creates the tree row first, since the node's own data is copied under the ID it
    // returns.
    const int id = TTreeForm::CopyRecord(source, target, position, parentID);
    form_.ImportExport().CopyNodeData(source, id, parentID);
    return id;
}

int TEdificioTree::CopySubtree(TDBVirtualNode *node, db::TDataSet &source, bool withChildren, int position,
                               const Variant &parentID, db::TDataSet &target)
{
    // In a replacement no subtree is copied: the room item is overwritten in place and the ID that
    // comes back takes the place of a new node's ID.
    TImportExport &ie = form_.ImportExport();
    if (ie.Mode() == TImportExport::ModoSostituisci) return ie.ReplaceRoomItem(source);
    // Kind 0 stands for a source without a "Tipo" field. Children are copied only if the caller
    // wants them and the import object agrees for this kind.
    const int kind = source.FindField("Tipo") ? source.FieldByName("Tipo").AsInteger() : 0;
    return TTreeForm::CopySubtree(node, source, withChildren && ie.CopiesChildren(kind), position, parentID, target);
}

int TEdificioTree::NodeTypeOfKind(int kind) { return form_.ImportExport().MapNodeType(kind); }

bool TEdificioTree::KeepsNameAsIs(db::TDataSet &source)
{
    // Room items keep their name even if a sibling has the same one. A source without a "Tipo"
    // field does not qualify.
    db::TField *kind = source.FindField("Tipo");
    return kind && form_.ImportExport().IsRoomItem(kind->AsInteger());
}

void TEdificioTree::TreeFocusChanged(TDBVirtualNode *node)
{
    // The form goes first so that PageSource stands on the right record when the base deals with
    // the page. The commands are recomputed last, when focus and page have settled.
    form_.FocusChanged(node);
    TTreeForm::TreeFocusChanged(node);
    form_.UpdateCommands();
}

// --- the window ------------------------------------------------------------------------------

TEdificioForm::TEdificioForm(TDocumentFormBase &window)
    : TChildFormBase(window), Comandi(ComandiEdificioPredefiniti()),
      document_([&]() -> document::TDocument & {
          // A dynamic_cast of a null pointer gives null, so a window without a document fails here
          // just like one with a document of another class. The creation and import helpers take
          // document_ and therefore need it bound before them.
          auto *d = dynamic_cast<document::TDocument *>(window.Document());
          if (!d) throw EAssertionFailed("Assertion failure (project document) in frmEdificio");
          return *d;
      }()),
      creazione_(std::make_unique<TEdificioCreazione>(document_)),
      importExport_(std::make_unique<TImportExport>(document_))
{
    // Answers -1 while no archive window is open. The lambda captures nothing and looks up the
    // current window at each call, so it does not depend on which palette was open when it was
    // set.
    importExport_->SorgentePalette = [] {
        TArchiveFormBase *palette = CurrentArchiveForm();
        return palette ? palette->GetArchiveSource() : -1;
    };
    setObjectName("EdificioForm");
    setWindowTitle(kTitolo);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TEdificioTree(*this, this);
    tree_->setObjectName("EdificioTree");
    layout->addWidget(tree_);
    // The fixed nodes' names read whole ("Edificio di riferimento requisiti").
    tree_->Tree->setMinimumWidth(300);
    tree_->Splitter->setSizes({320, 900});

    // Asks for a name in a dialog: name is the proposal on entry and the answer on return. On a
    // cancel the result is false and name is left as it was. NewElement and Rinomina both go
    // through this function object.
    AskName = [this](const QString &caption, QString &name) {
        TInputForm dialog(this);
        dialog.Prepare(caption, "Nome", 0, TEditCharCase::Normal, 0, name, tree_->GetNameMaxLength());
        if (!dialog.Execute()) return false;
        name = dialog.GetValue();
        return true;
    };

    // Positions 0 to kIconeNodi - 1 are the nodes' icons; red follows at kIconeNodi and yellow at
    // kIconeNodi + 1. The image callback relies on this order: light 2 gives kIconeNodi + 2 - 1,
    // the yellow one.
    for (int i = 0; i < kIconeNodi; ++i) images_.push_back(IconOf(i));
    // After the nodes' own icons, the red and yellow lights of the data check.
    for (int luce : {1, 2}) images_.push_back(IconaLuce(luce));
    TDBVirtualTreeView *view = tree_->Tree;
    view->Model().Images = images_;
    view->setItemDelegate(new TDelegateAlbero(*view, *this));
    view->Model().IsLifted = [](const TDBVirtualNode *node) { return FigliNelPadre(node->NodeType); };
    view->Model().OnGetImageIndex = [this](TDBVirtualNode *node, int &image) {
        // Reads the map filled by RefreshVisibility rather than the database, since it runs while
        // painting. A node missing from the map is passed as -1.
        auto it = tipologie_.find(node->Key.AsInt64());
        image = IconaNodo(node->NodeType, it == tipologie_.end() ? -1 : it->second, node->Expanded());
        // A certification's tick is green only where the check's light is.
        if (node->NodeType == 149) {
            // Only lights 1 and 2 replace the icon. With 0 (no check yet) and 3 (passed) the
            // certification keeps the icon IconaNodo chose.
            const int luce = LuceMostrata();
            if (luce == 1 || luce == 2) image = kIconeNodi + luce - 1;
        }
    };

    document_.SetScenarioMode(false);
    // Starting a running timer restarts it, so a burst of model signals, such as many inserted
    // rows, ends in one RefreshVisibility. It also runs from the event loop, not from inside the
    // signal that announces the change.
    treeTimer_.setSingleShot(true);
    treeTimer_.setInterval(1);
    connect(&treeTimer_, &QTimer::timeout, this, [this] { GuardAction([this] { RefreshVisibility(); }, this); });
    auto startTimer = [this] { treeTimer_.start(); };
    connect(&view->Model(), &QAbstractItemModel::modelReset, this, startTimer);
    connect(&view->Model(), &QAbstractItemModel::rowsInserted, this, startTimer);
    connect(&view->Model(), &QAbstractItemModel::dataChanged, this, startTimer);
    // The general data decide what is shown: every refresh of the window looks again.
    connect(&window, &TDocumentFormBase::Refreshed, this, startTimer);

    // These defaults are registered only where the kind has no page yet, so an earlier
    // registration wins and a second window finds the work already done.
    if (!PaginaEdificio(149)) RegistraPaginaEdificio(149, PageClassOf<TEdificioCertificazioneFrame>());
    if (!PaginaEdificio(147)) RegistraPaginaEdificio(147, PageClassOf<TTestoFrame>());
    if (!PaginaEdificio(148)) RegistraPaginaEdificio(148, PageClassOf<TTestoFrame>());
    RegistraPagineGenerali();
    // One hook serves all the windows: the function set here finds its own window by climbing from
    // the page, so setting it again for each new window changes nothing.
    MenuNuoviElementi() = MostraMenuNuoviElementi;
    // Every kind of the table has its page, or the empty one.
    emptyPageIndex_ = tree_->MultiPage->AddPageClass(PageClassOf<TPaginaVuota>());
    // Kinds left out of the loop below, because no page is registered for them, fall back on this
    // index.
    tree_->DefaultPageIndex = emptyPageIndex_;
    for (const TTipoNodo &t : TipiNodo())
        if (const TFramedPageClass *page = PaginaEdificio(t.Tipo)) tree_->RegisterPage(t.Tipo, page);
    tree_->MultiPage->AlwaysRecreate = false;
    tree_->MultiPage->OnCreatePage = [this](TMultiPage &, TFramedPage &page) {
        auto *bound = qobject_cast<TPageBase *>(&page);
        // A page that is not a TPageBase, like the empty one, has no data to bind.
        if (!bound) return;
        // The data sets are chosen by the kind focused when the page is created, not by the page's
        // class, because one class may serve several kinds. Five kinds have no table of their own
        // here and work on the tree's records.
        const int kind = FocusedKind();
        std::vector<db::TDataSet *> sets;
        if (kind == 149) sets = {&document_.Certificazioni, &document_.Certificazioni_Subalterni};
        else if (kind == 132 || kind == 134 || kind == 151 || kind == 153 || kind == 154) sets = {&document_.Tree};
        else if (kind == 148) sets = {&document_.Asseverazioni};
        else if (db::TDataSet *ds = GetNodeDataSet(kind)) sets = {ds};
        // The text frame serves both 147 and 148. It is told its field before the data set is
        // bound to it.
        if (auto *testo = qobject_cast<TTestoFrame *>(bound)) testo->SetFieldName("RTF");
        bound->BindData(sets, true);
    };

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the click in the coordinates of its viewport, so the viewport does the
    // mapping to the screen.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        QMenu *menu = ContextMenu();
        if (menu->actions().isEmpty()) return;  // nothing to offer: no menu
        menu->popup(view->viewport()->mapToGlobal(at));
    });

    // The data set is attached only now that callbacks, pages and signals are in place, so the
    // first load already finds them. BindCommands comes before UpdateCommands because an item
    // without a click handler is hidden there.
    tree_->DataSource.SetDataSet(&document_.Tree);
    BindCommands();
    RefreshVisibility();
    UpdateCommands();
    MostraEsitoCalcolo();
}

TEdificioForm::~TEdificioForm()
{
    // The timer, the signals and the callbacks lead back into this object, so they are cut before
    // the tree is torn down. Left to QObject, the tree would be deleted as a child in the base
    // destructor, after the form's own members had already been destroyed.
    treeTimer_.stop();
    TDBVirtualTreeView *view = tree_->Tree;
    disconnect(&view->Model(), nullptr, this, nullptr);
    view->Model().OnGetImageIndex = nullptr;
    tree_->MultiPage->OnCreatePage = nullptr;
    // The tree goes while what its notifications reach is still here.
    delete tree_;
    tree_ = nullptr;
}

TDBVirtualTreeView *TEdificioForm::Tree() const { return tree_->Tree; }

// Null when the form lives in a document window of another class; the methods that touch the
// ribbon test for it and return.
TDocumentForm *TEdificioForm::DocumentForm() const { return qobject_cast<TDocumentForm *>(&DocumentWindow()); }

QIcon TEdificioForm::IconOf(int index)
{
    QStyle *s = QApplication::style();
    // The pairs 0/1, 2/3, 6/7 and 8/9 are a closed and an open folder. Indexes not listed get the
    // plain file icon.
    switch (index) {
    case 0: case 2: case 6: case 8: return s->standardIcon(QStyle::SP_DirClosedIcon);
    case 1: case 3: case 7: case 9: return s->standardIcon(QStyle::SP_DirOpenIcon);
    case 4: return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 5: return s->standardIcon(QStyle::SP_ComputerIcon);
    case 14: case 15: case 22: return s->standardIcon(QStyle::SP_DriveHDIcon);
    case 24: case 25: return s->standardIcon(QStyle::SP_FileDialogContentsView);
    case 28: return s->standardIcon(QStyle::SP_DialogApplyButton);
    default: return s->standardIcon(QStyle::SP_FileIcon);
    }
}

db::TDataSet *TEdificioForm::GetNodeDataSet(int Tipo) const { return DataSetDelTipo(document_, Tipo); }

int TEdificioForm::FocusedID() const
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    // Zero means both no focus and an empty key, so callers test the ID alone before they act.
    return n && !n->Key.IsNullOrEmpty() ? n->Key.AsInteger() : 0;
}

int TEdificioForm::FocusedKind() const { return KindOf(tree_->DBTree.FocusedNode()); }

int TEdificioForm::AddTreeNode(const std::string &Nome, int Tipo, const Variant &ParentID, int Posizione)
{
    // Only an empty Variant asks for a parent to be worked out from the kind and the focused node.
    // A Null one is passed on as given.
    const Variant parent = ParentID.IsEmpty() ? creazione_->PadrePerNuovo(Tipo, FocusedID()) : ParentID;
    const int id = creazione_->AddTreeNode(Nome, Tipo, parent, Posizione);
    tree_->DBTree.RefreshTree();
    return id;
}

// --- focus and visibility ------------------------------------------------------------------

void TEdificioForm::FocusChanged(TDBVirtualNode *node)
{
    const int kind = KindOf(node);
    // The text of a sworn statement is the statement's own rich text.
    db::TDataSet *ds = !node ? nullptr : kind == 148 ? &document_.Asseverazioni : GetNodeDataSet(kind);
    tree_->PageSource.SetDataSet(ds);
    // The general data has no row to look for by node. Other data sets are opened on first use and
    // positioned on the node's key, except for kinds 152 and 148, whose record is stored under the
    // parent's ID.
    if (ds && ds != &document_.DatiGenerali && node) {
        if (!ds->Active()) ds->Open();
        Variant key = node->Key;
        if ((kind == 152 || kind == 148) && node->Parent()) key = node->Parent()->Key;
        ds->Locate("ID", key);
    }
    UpdateNewItemButtons();
}

bool TEdificioForm::IsNodeBold(const TDBVirtualNode *node) const
{
    // HasEngine never loads: painting asks nothing of the database.
    return node && node->NodeType == 134 && !document_.HasEngine();
}

bool TEdificioForm::IsNodeNotValid(const TDBVirtualNode *node) const
{
    // The notice is kept from the last look at the result; a result reset
    // since then is no result at all.
    return node && node->NodeType == 149 && !avvisoRisultato_.empty() &&
           document_.HasEngine();
}

bool TEdificioForm::IsNodeHidden(const TDBVirtualNode *node) const
{
    TDBVirtualTreeView *view = tree_->Tree;
    // A folder shown as its children is not itself in sight.
    if (node && FigliNelPadre(node->NodeType)) return true;
    // Climbs from the node upwards, since a hidden ancestor takes its whole branch out of sight.
    // An ancestor without a valid index is passed over, and collapsed parents are not considered
    // here: RefreshVisibility tests those by itself.
    for (const TDBVirtualNode *n = node; n && !n->IsHiddenRoot(); n = n->Parent()) {
        QModelIndex index = view->Model().IndexOf(n);
        if (index.isValid() && view->isRowHidden(index.row(), index.parent())) return true;
    }
    return false;
}

void TEdificioForm::RefreshVisibility()
{
    // A direct call does the work of a pending timer shot, so that shot is dropped.
    treeTimer_.stop();
    TDBVirtualTreeView *view = tree_->Tree;
    framework::TDBVirtualTree &data = tree_->DBTree;
    if (!document_.Tree.Active()) return;
    const TContestoVisibilita contesto = ContestoVisibilita(document_);
    // The structure kinds of walls, floors and room structures, for their icons.
    tipologie_.clear();
    // The first query covers the structures of the building (kind 50). The second covers the
    // structures placed in rooms, which reach their kind through StructID. Both fill one map from
    // node ID to Tipologia, with -1 for null, and that map also feeds CommandState and
    // ApriPalette.
    for (const char *sql : {"SELECT Tree.ID, Strutture.Tipologia FROM Tree INNER JOIN Strutture ON Tree.ID = "
                            "Strutture.ID WHERE Tree.Tipo = 50",
                            "SELECT Tree.ID, Strutture.Tipologia FROM (Tree INNER JOIN Stanze_Strutture ON Tree.ID = "
                            "Stanze_Strutture.ID) INNER JOIN Strutture ON Stanze_Strutture.StructID = Strutture.ID"}) {
        auto q = db::NewSQLQuery(document_.Connection, sql);
        q->Open();
        for (; !q->Eof(); q->Next())
            tipologie_[q->Fields()[0].AsLargeInt()] = q->Fields()[1].IsNull() ? -1 : q->Fields()[1].AsInteger();
    }
    for (TDBVirtualNode *node : data.AllNodes()) {
        // The comparison matters: a changed node makes the model signal, the signal restarts the
        // timer and the timer comes back here. Writing the same text each time could keep that
        // circle going.
        if (node->Level() == 0 && node->NodeType == 1 && node->Text != kTitolo) {
            node->Text = kTitolo;
            view->Model().NodeChanged(node);
        }
        QModelIndex index = view->Model().IndexOf(node);
        if (!index.isValid()) continue;
        const bool hidden = !NodoVisibile(node->NodeType, contesto);
        if (view->isRowHidden(index.row(), index.parent()) != hidden) view->setRowHidden(index.row(), index.parent(), hidden);
    }
    // A focused node out of sight gives the focus to the root.
    TDBVirtualNode *focused = data.FocusedNode();
    // Out of sight means no focus, a hidden branch or a collapsed ancestor. Folders shown as their
    // children are left out of the last test, because their expanded flag says nothing about what
    // the user sees. For example, a node under a lifted, unexpanded folder inside an open parent
    // keeps the focus.
    bool outOfSight = !focused || IsNodeHidden(focused);
    for (TDBVirtualNode *n = focused ? focused->Parent() : nullptr; !outOfSight && n && !n->IsHiddenRoot();
         n = n->Parent())
        outOfSight = !FigliNelPadre(n->NodeType) && !n->Expanded();
    if (outOfSight) {
        try {
            // The record is moved only while browsing, so a row being edited is not left by a mere
            // refresh. In that case the focus stays put until a later refresh finds the tree
            // browsing again.
            if (document_.Tree.State() == db::dsBrowse) document_.Tree.Locate("Tipo", Variant(1));
        } catch (...) {
            // The rows hidden or shown above are repainted even when the move to the root fails;
            // the error then goes on to the caller.
            view->viewport()->update();
            throw;
        }
    }
    view->viewport()->update();
}

// --- commands --------------------------------------------------------------------------------

TStatoComandi TEdificioForm::CommandState() const
{
    // Collects in one value what StatiComandi and VociVisibili decide upon, so the rules
    // themselves need neither the tree nor the window.
    TStatoComandi s;
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    s.HaNodo = n != nullptr;
    if (n) {
        s.Tipo = n->NodeType;
        s.Radice = n->Level() == 0;
        s.TipoPadre = n->Parent() && !n->Parent()->IsHiddenRoot() ? n->Parent()->NodeType : 0;
        // The neighbours come from the same search MoveFocused uses, so the move buttons are
        // judged by the node a move would really go past.
        if (TDBVirtualNode *p = SiblingForMove(n, true)) s.TipoPrecedente = p->NodeType;
        if (TDBVirtualNode *p = SiblingForMove(n, false)) s.TipoSuccessivo = p->NodeType;
        auto it = tipologie_.find(n->Key.AsInt64());
        if (it != tipologie_.end()) s.TipologiaStruttura = it->second;
        if (s.Tipo == 55 || s.Tipo == 57) {
            const char *table = s.Tipo == 55 ? "GeneratoriTermici" : "GeneratoriElettrici";
            // Only the table name is spliced into the text, from two fixed literals, while the key
            // goes as a parameter. A missing row or a null gives -1.
            s.TipologiaGeneratore = db::VarToIntDef(
                db::LookupValue(document_.Connection, std::string("SELECT Tipologia FROM ") + table + " WHERE ID = ?",
                                n->Key),
                -1);
        }
    }
    s.Browsing = !tree_->IsEditing();
    const TContestoVisibilita c = ContestoVisibilita(document_);
    s.CAD = c.CAD;
    s.TipoVerifica = c.TipoVerifica;
    s.TipoCalcolo = c.TipoCalcolo;
    s.DM2015 = c.DM2015;
    if (document_.DatiGenerali.Active() && !document_.DatiGenerali.IsEmpty())
        s.MetodoCalcolo = db::VarToIntZero(document_.DatiGenerali.FieldByName("MetodoCalcolo").Value());
    s.MetodoCalcoloEstivo = document_.HasMetodoCalcoloEstivo();
    return s;
}

void TEdificioForm::BindItem(const char *name, std::function<void()> handler)
{
    // A missing window or an unknown name is silently ignored. Binding is also what lets an item
    // be seen, since UpdateCommands asks for a click handler. Each handler runs inside
    // GuardAction.
    TDocumentForm *window = DocumentForm();
    if (!window) return;
    if (TqxBarItem *item = window->Item(name))
        BindItemClick(item, [this, handler] { GuardAction(handler, this); }, this);
}

void TEdificioForm::BindCommands()
{
    TDocumentForm *window = DocumentForm();
    if (!window) return;
    auto popup = [](QMenu *menu) { return [menu] { menu->popup(QCursor::pos()); }; };
    BindItem("btnNuovo", [window] { window->PopupCommandMenu(window->btnNuovo, window->NewPopupMenu); });
    BindItem("btnStampa", popup(window->PrintPopupMenu));
    BindItem("btnRename", [this] { Rinomina(); });
    BindItem("btnMoveUp", [this] { MoveFocused(true); });
    BindItem("btnMoveDown", [this] { MoveFocused(false); });
    BindItem("btnConfirm", [this] { PostChanges(); });
    BindItem("btnCancel", [this] { CancelChanges(); });
    BindItem("btnElimina", [this] { RimuoviElemento(); });
    BindItem("btnRotate", [this] { RuotaLocali(); });
    BindItem("btnDuplicate", [this] { Duplica(); });
    BindItem("btnExport", [this] { Esporta(); });
    BindItem("btnReplace", [this] { Sostituisci(); });
    BindItem("btnExpand", [this] { Expand(true); });
    BindItem("btnCollapse", [this] { Expand(false); });
    // The presence of the function is tested once, at binding, while the lambda looks it up again
    // at each click. A function replaced later is therefore used, but one added to an empty slot
    // after construction gets no button.
    if (Comandi.Calcola) BindItem("btnCalcola", [this] { Comandi.Calcola(*this); });
    BindItem("btnStampaFabbisogni", [this] { btnStampaFabbisogniClick(document_, this); });
    BindItem("btnExportFabbisogno", [this] { exchange::ui::EsportaFabbisogno(document_, this); });
    BindItem("btnExportLayout", [this] { exchange::ui::EsportaLayout(document_, this); });
    BindItem("btnExportImpianti", [this] { exchange::ui::EsportaImpianti(document_, this); });
    if (Comandi.VerificaDati) BindItem("btnCheckAll", [this] { Comandi.VerificaDati(*this); });
    // Availability is asked only here, when the form is built. If the summer calculation is not
    // available then, the button is left unbound and so hidden for the life of this form.
    if (Comandi.CalcolaEstivo && Comandi.CalcoloEstivoDisponibile && Comandi.CalcoloEstivoDisponibile(*this))
        BindItem("btnEstivo", [this] { Comandi.CalcolaEstivo(*this); });
    if (Comandi.Uscita)
        for (TqxBarItem *item : window->Items()) {
            // The name is a local of the loop, so the handler keeps its own copy and passes it on
            // as the key of the output.
            const std::string name = item->objectName().toStdString();
            if (IsOutputItem(name)) BindItem(name.c_str(), [this, name] { Comandi.Uscita(*this, name); });
        }
}

bool TEdificioForm::IsOutputItem(const std::string &name)
{
    // rfind with position 0 is a "starts with" test: btnStampaAPE is an output. btnStampa only
    // opens the drop-down and btnStampaFabbisogni has its own handler, so both are left out.
    return (name.rfind("btnStampa", 0) == 0 && name != "btnStampa" && name != "btnStampaFabbisogni") ||
           name == "btnExportCA" ||
           name == "btnExportCeleste" || name == "btnSendCened2";
}

TFinestraCalcolo TEdificioForm::FinestraCalcolo()
{
    // The functions in this value capture the form, so it must not be used after the form is gone.
    // BloccaAlbero and RipristinaAlbero work as a pair and share bookmark_.
    TFinestraCalcolo f;
    f.Parent = this;
    f.Tree = &tree_->DBTree;
    // As "Conferma modifiche" takes them, before the tree is locked: an open
    // cell editor gives up its text when it loses the focus, the page writes
    // what its fields hold typed, and every record left in edit is confirmed.
    f.ConfermaModifiche = [this] {
        if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
        if (auto *page = qobject_cast<TPageBase *>(tree_->MultiPage->CurrentPage())) page->FlushEdits();
        return ConfermaModificheDocumento(document_);
    };
    f.BloccaAlbero = [this] {
        // The focus is saved before the tree is detached from its data set. Each DisableControls
        // needs the matching EnableControls in RipristinaAlbero, or the tree would stop following
        // its records.
        bookmark_ = FocusedID();
        document_.Tree.DisableControls();
        tree_->Tree->setEnabled(false);
    };
    f.RipristinaAlbero = [this] {
        document_.Tree.EnableControls();
        tree_->Tree->setEnabled(true);
        // The position is restored after the controls are back, so that the tree follows it. A
        // bookmark of 0 means nothing was focused and the record is left where it is.
        if (bookmark_ && document_.Tree.Active()) document_.Tree.Locate("ID", Variant(bookmark_));
    };
    f.AggiornaPagina = [this] {
        // The page and the tree are reread before visibility is worked out from them. The result's
        // notice comes last, and it also clears the light of an earlier data check.
        if (auto *page = qobject_cast<TPageBase *>(tree_->MultiPage->CurrentPage())) page->RefreshPage();
        tree_->DBTree.RefreshTree();
        RefreshVisibility();
        tree_->Tree->viewport()->update();
        MostraEsitoCalcolo();
    };
    f.MostraRisultati = [this] {
        // Does nothing if the calculation node already has the focus, or if the document has no
        // such node.
        if (FocusedKind() == document::tree::kCalcolo) return;
        const Variant id = db::LookupValue(document_.Connection, "SELECT TOP 1 ID FROM Tree WHERE Tipo = ?",
                                           Variant(document::tree::kCalcolo));
        if (!id.IsNullOrEmpty()) MostraNodo(id.AsInteger());
    };
    f.VaiA = [this](int id, const std::string &path) { PostGoToItem(id, path); };
    // New certifications: the tree reads them; the results stay.
    f.RicaricaAlbero = [this] { tree_->PostReloadMessage(); };
    return f;
}

void TEdificioForm::UpdateCommands()
{
    TDocumentForm *window = DocumentForm();
    if (!window) return;
    // The state is read once for all the items. A name the rules do not know gets a default
    // TStatoComando. Item visibility is settled first, because the print menu and the groups below
    // are judged by it.
    const TStatoComandi stato = CommandState();
    const auto stati = StatiComandi(stato);
    window->Ribbon->BeginUpdate();
    for (TqxBarItem *item : window->Items()) {
        const std::string name = item->objectName().toStdString();
        auto it = stati.find(name);
        const TStatoComando s = it == stati.end() ? TStatoComando {} : it->second;
        bool visible = s.Visible && item->HasOnClick();
        const bool output = IsOutputItem(name);
        // An output whose target is not there is hidden, never offered.
        if (visible && output && Comandi.UscitaDisponibile) visible = Comandi.UscitaDisponibile(*this, name);
        item->setVisible(visible);
        item->setEnabled(s.Enabled && visible);
    }
    // "Stampa" only when something can be printed.
    bool anyPrint = false;
    // "Stampa" needs both its own visibility and at least one visible entry in its menu. That is
    // known only after the loop above has set the entries.
    for (QAction *a : window->PrintPopupMenu->actions()) anyPrint = anyPrint || a->isVisible();
    window->btnStampa->setVisible(window->btnStampa->isVisible() && anyPrint);
    window->btnStampa->setEnabled(window->btnStampa->isVisible());
    // Groups come after the items and after "Stampa", so a group left without visible items
    // disappears instead of standing empty.
    for (TqxRibbonGroup *group : {window->barGenerali, window->barModifica, window->barOperazioni, window->barSelettore,
                                  window->barEstivo, window->barContabilizzazione}) {
        bool any = false;
        for (QAction *a : group->Items()) any = any || a->isVisible();
        group->setVisible(any);
    }
    window->Ribbon->EndUpdate();
    // Rebuilds the menus from visibleItems_ as UpdateNewItemButtons last left it. The list itself
    // is not recomputed here.
    BuildMenus();
}

void TEdificioForm::UpdateNewItemButtons()
{
    // The list is made anew from the rules, then narrowed to the names for which BuildMenus has an
    // action. A new kind of item must be admitted here as well as dispatched there.
    visibleItems_.clear();
    for (const std::string &item : VociVisibili(CommandState())) {
        // Only what this window can do.
        if (ComandoNuovo(item) || item == "btnRinomina" || CategoriaVoce(item) == "Elimina" ||
            CategoriaVoce(item) == "Importa" || item == "btnDuplica" || item == "btnEsporta" || item == "btnReplace")
            visibleItems_.push_back(item);
    }
    BuildMenus();
}

void TEdificioForm::BuildMenus()
{
    // The context menu is created once and then only cleared and refilled, so its address stays
    // the same between rebuilds.
    if (!contextMenu_) {
        contextMenu_ = new QMenu(this);
        contextMenu_->setObjectName("TreePopupMenu");
    }
    contextMenu_->clear();
    TDocumentForm *window = DocumentForm();
    if (window) window->NewPopupMenu->clear();
    std::string category;
    for (const std::string &item : visibleItems_) {
        const std::string cat = CategoriaVoce(item);
        // A separator goes in where the category changes, never at the top. Two "Nuovo" items
        // followed by one "Elimina" item give a single separator, before the third.
        if (!contextMenu_->actions().isEmpty() && cat != category) contextMenu_->addSeparator();
        category = cat;
        const QString caption = QString::fromStdString(DidascaliaVoce(item));
        std::function<void()> run;
        // The last branch takes every other name for a new element. NewElement throws on a name
        // without such a command, and the filter in UpdateNewItemButtons keeps those names out of
        // the list.
        if (item == "btnRinomina") run = [this] { Rinomina(); };
        else if (cat == "Elimina") run = [this] { RimuoviElemento(); };
        else if (cat == "Importa") run = [this, item] { ApriPalette(item); };
        else if (item == "btnDuplica") run = [this] { Duplica(); };
        else if (item == "btnEsporta") run = [this] { Esporta(); };
        else if (item == "btnReplace") run = [this] { Sostituisci(); };
        else run = [this, item] { NewElement(item); };
        QAction *action = contextMenu_->addAction(caption);
        action->setObjectName(QString::fromStdString(item));
        action->setToolTip(caption);
        connect(action, &QAction::triggered, this, [this, run] { GuardAction(run, this); });
        if (window && cat == "Nuovo") {
            // The window's menu gets an action of its own with the same name and handler. Each
            // menu owns its actions and deletes them when cleared, so one action could not serve
            // both.
            QAction *copy = window->NewPopupMenu->addAction(caption);
            copy->setObjectName(QString::fromStdString(item));
            connect(copy, &QAction::triggered, this, [this, run] { GuardAction(run, this); });
        }
    }
}

QMenu *TEdificioForm::ContextMenu()
{
    if (!contextMenu_) BuildMenus();
    return contextMenu_;
}

int TEdificioForm::NewElement(const std::string &Item)
{
    const TComandoNuovo *comando = ComandoNuovo(Item);
    if (!comando) throw EAssertionFailed("Assertion failure (new element command) in frmEdificio");
    // Zero means that nothing was created: the pending edits could not be settled, the dialog was
    // cancelled or the name was blank.
    if (!tree_->SettlePendingEdits()) return 0;
    QString name;
    if (!AskName(QString::fromUtf8(comando->Titolo), name)) return 0;
    name = name.trimmed();
    if (name.isEmpty()) return 0;
    const int focused = FocusedID();
    const int id = creazione_->NuovoElemento(*comando, name.toStdString(), focused);
    tree_->DBTree.RefreshTree();
    // The parents are opened before the new record is located. Under a collapsed parent the new
    // node would count as out of sight, and RefreshVisibility would give the focus to the root.
    if (TDBVirtualNode *node = tree_->DBTree.FindNodeByKey(Variant(id))) {
        for (TDBVirtualNode *p = node->Parent(); p && !p->IsHiddenRoot(); p = p->Parent()) tree_->Tree->UserExpand(p);
    }
    document_.Tree.Locate("ID", Variant(id));
    if (comando->Tipo == 149) document_.NotifyCalculationReset(false);
    RefreshVisibility();
    UpdateCommands();
    return id;
}

void TEdificioForm::Rinomina()
{
    const int id = FocusedID();
    if (!id || !tree_->SettlePendingEdits()) return;
    QString name = QString::fromStdString(document_.GetTreeNodeName(Variant(id)));
    if (!AskName("Modifica", name)) return;
    name = name.trimmed();
    if (name.isEmpty()) return;
    creazione_->Rinomina(id, name.toStdString());
    // The record is located first because the node's text is then reread from the current record.
    // One node is enough: a rename does not alter the shape of the tree.
    document_.Tree.Locate("ID", Variant(id));
    if (TDBVirtualNode *node = tree_->DBTree.FindNodeByKey(Variant(id))) tree_->DBTree.RefreshNodeFromRecord(node, true);
}

// --- removal, rotation, copies and the archives --------------------------------------------------

void TEdificioForm::RileggiDopoModifica(const std::vector<db::TDataSet *> &DataSets, const Variant &Fuoco)
{
    document::TDocument &d = document_;
    std::vector<db::TDataSet *> sets = DataSets;
    if (sets.empty())
        sets = {&d.Strutture, &d.Strati, &d.Materiali, &d.Vetrate, &d.Finestre, &d.PontiTermici, &d.GeneratoriTermici,
                &d.Accumuli, &d.GeneratoriElettrici, &d.Combustibili, &d.CentraliTermiche, &d.CentraliElettriche,
                &d.Edifici, &d.Subalterni, &d.Zone, &d.Zone_Sistemi, &d.Zone_Centrali, &d.DistribuzioneZona,
                &d.DistribuzioneCentrale, &d.Stanze, &d.Stanze_Strutture, &d.Stanze_Strutture_Serramenti,
                &d.Stanze_Strutture_Ponti, &d.Certificazioni, &d.Certificazioni_Subalterni, &d.Subalterni_Fatture,
                &d.Subalterni_Elettrico};
    for (db::TDataSet *ds : sets)
        if (ds && ds->Active()) {
            // An open edit is given up before the rereading, so callers must have settled what
            // they want to keep. Closed data sets are skipped.
            if (ds->State() == db::dsEdit || ds->State() == db::dsInsert) ds->Cancel();
            db::RefreshDataSet(*ds, "ID");
        }
    // Fuoco has three meanings: empty leaves the tree's data set alone, Null rereads it without
    // positioning, and a value rereads it and goes to that node. A plain copy passes empty, a
    // replacement passes the replaced node's ID.
    if (!Fuoco.IsEmpty()) {
        db::RequeryDataSet(d.Tree);
        tree_->DBTree.RefreshTree();
        if (!Fuoco.IsNullOrEmpty()) d.Tree.Locate("ID", Fuoco);
    }
    RefreshVisibility();
}

bool TEdificioForm::RimuoviElemento()
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    if (!n || n->Level() == 0 || !tree_->SettlePendingEdits()) return false;
    const int id = FocusedID();
    // The node to focus afterwards is chosen while the old one still exists: the next sibling,
    // else the previous one, else the parent. Removing the last of three siblings leaves the focus
    // on the second.
    TDBVirtualNode *next = n->NextSibling();
    if (!next) next = n->PrevSibling();
    if (!next && n->Parent() && !n->Parent()->IsHiddenRoot()) next = n->Parent();
    const Variant fuoco = next ? next->Key : Variant::Null();
    TEdificioRimozione rimozione(document_, [this](const std::string &m) {
        QString testo = QString::fromStdString(m);
        testo.replace('\r', '\n');
        return MessageDlg(testo, TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, this) ==
               QMessageBox::Yes;
    });
    bool rimosso = false;
    try {
        rimosso = rimozione.Rimuovi(id);
    } catch (...) {
        // The removal was rolled back: the tree shows the state before it.
        RileggiDopoModifica({&document_.Tree}, Variant(id));
        throw;
    }
    if (!rimosso) return false;
    std::vector<db::TDataSet *> sets = rimozione.DataSetDaRileggere();
    // The page's data set is added because the removal may not have listed it, and the page would
    // otherwise go on showing old records.
    if (db::TDataSet *page = tree_->PageSource.DataSet()) sets.push_back(page);
    RileggiDopoModifica(sets, fuoco);
    tree_->TreeChanged();
    UpdateCommands();
    return true;
}

void TEdificioForm::RuotaLocali()
{
    if (!tree_->SettlePendingEdits()) return;
    TRuotaLocaliForm dialog(this);
    if (!dialog.Execute(document_)) return;
    // The rotation changes values and not the shape of the tree, so the current page is refreshed
    // and the focused node repainted without a full reread.
    if (auto *page = qobject_cast<TPageBase *>(tree_->MultiPage->CurrentPage())) page->RefreshPage();
    if (TDBVirtualNode *n = tree_->DBTree.FocusedNode()) tree_->Tree->Model().NodeChanged(n);
}

void TEdificioForm::Duplica()
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    if (!n) return;
    // Duplicating is a copy dropped just below the node itself. No drag has taken place, so the
    // source is set by hand; otherwise CheckDrop could judge the copy by the tree of an earlier
    // drag.
    tree_->SetDragSource(&tree_->DBTree);
    tree_->DropNodes(tree_->DBTree, n, framework::TDropMode::Below, framework::TDropEffect::Copy);
    UpdateCommands();
}

void RegistraComandiScambio()
{
    // The summer cooling loads: their checks, then the hand-off to Estalon.
    RegistraCalcoloEstivo({&exchange::ui::VerificaDatiEstivi, [](document::TDocument &Document, QWidget *Parent) {
                               exchange::ui::TEsportazioneEstivo(Parent).Execute(Document);
                           }});
    // The environmental document behind the output command "Esporta dati ambientali".
    RegistraDestinazioneUscita("ExportEnvironmentalDataToClipboard", [](const TRichiestaUscita &r) {
        exchange::ui::EsportaDatiAmbientali(*r.Document, static_cast<QWidget *>(r.Owner));
    });
    RegistraComandoDocumento(TComandoDocumento::ScambioDati, [](TDocumentForm &w) {
        w.PopupCommandMenu(w.btnExchange, w.ExchangePopupMenu);
    });
    // One loop registers both paste commands; the handler keeps its own copy of the flag. If the
    // child form shown is not the building window, the cast gives null and the click does nothing.
    for (const bool solare : {true, false})
        RegistraComandoDocumento(solare ? TComandoDocumento::IncollaSolareTermico : TComandoDocumento::IncollaFotovoltaico,
                                 [solare](TDocumentForm &w) {
                                     if (auto *e = dynamic_cast<TEdificioForm *>(w.ChildForm()))
                                         e->IncollaProduzione(solare);
                                 });
}

void TEdificioForm::IncollaProduzione(bool Solare)
{
    const int id = FocusedID();
    // Each paste works on one kind of node only, 117 for solar thermal and 115 for photovoltaic. A
    // result of 0 means there is no new node to go to.
    if (!id || FocusedKind() != (Solare ? 117 : 115) || !tree_->SettlePendingEdits()) return;
    const int nuovo = Solare ? exchange::ui::IncollaSolareTermico(document_, id, this)
                             : exchange::ui::IncollaFotovoltaico(document_, id, this);
    if (nuovo) GoToItem(nuovo, "");
    UpdateCommands();
}

void TEdificioForm::Esporta()
{
    const int id = FocusedID();
    if (!id || !tree_->SettlePendingEdits()) return;
    if (TArchiveFormBase *palette = CurrentArchiveForm()) palette->ReleaseArchive();
    // The message appears only on a true result. A false one ends the command without a word from
    // here.
    if (importExport_->Esporta(id))
        MessageDlg(QString::fromUtf8(kEsportazioneRiuscita), TMsgDlgType::Information, QMessageBox::Ok, this);
}

void TEdificioForm::ApriPalette(const std::string &Item)
{
    if (!tree_->SettlePendingEdits()) return;
    // Three families share this method. The btnImporta names open an archive to take elements
    // from, the btnAdd names offer the document's own elements, and btnReplace does the same but
    // marks the focused node as the one to be replaced. Only the first two reset the import mode
    // at once.
    const bool sostituzione = Item == "btnReplace";
    if (!sostituzione) importExport_->Reset();
    const int focused = FocusedID();
    const bool documento = Item.rfind("btnAdd", 0) == 0 || sostituzione;
    TArchiveFormBase *palette = nullptr;
    QWidget *owner = window();
    std::string voce = Item;
    if (sostituzione) {
        const int k = FocusedKind();
        // A replacement is turned into the btnAdd name of the same sort of element. For a room
        // structure the kind decides: 4 lies between 2 and 6 and opens the floors, while 1, 7 or
        // an unknown -1 open the walls.
        if (k == 127) {
            const auto it = tipologie_.find(int64_t(focused));
            const int t = it == tipologie_.end() ? -1 : it->second;
            voce = t >= 2 && t <= 6 ? "btnAddSolaio" : "btnAddParete";
        } else if (k == 129) voce = "btnAddPorta";
        else if (k == 130) voce = "btnAddFinestra";
        else if (k == 131) voce = "btnAddPonte";
        else {
            // The focused node is of a kind that cannot be replaced: the archive window left open,
            // if there is one, is released and no new one appears.
            if (TArchiveFormBase *aperta = CurrentArchiveForm()) aperta->ReleaseArchive();
            return;
        }
    }
    using namespace archives::ui;
    // The second argument, 1, 2 or 3, selects walls, floors or doors. CheckDrop later reads it
    // back through Kind to tell the palettes apart.
    if (voce == "btnImportaParete" || voce == "btnAddParete") palette = new TArchiveStruttureForm(owner, 1, 0, &document_);
    else if (voce == "btnImportaSolaio" || voce == "btnAddSolaio") palette = new TArchiveStruttureForm(owner, 2, 0, &document_);
    else if (voce == "btnImportaPorta" || voce == "btnAddPorta")
        palette = new TArchiveStruttureForm(owner, 3, 0, &document_);
    else if (voce == "btnImportaVetrata") palette = new TArchiveVetrateForm(owner);
    else if (voce == "btnImportaFinestra" || voce == "btnAddFinestra")
        palette = new TArchiveFinestreForm(owner);
    else if (voce == "btnImportaPonte" || voce == "btnAddPonte") palette = new TArchivePontiForm(owner);
    else if (voce == "btnImportaGeneratore") palette = new TArchiveGeneratoriForm(owner, &document_);
    else if (voce == "btnImportaAccumulo") palette = new TArchiveAccumuliForm(owner);
    else if (voce == "btnImportaGeneratoreElettrico") palette = new TArchiveGeneratoriElettriciForm(owner);
    if (!palette) return;
    // Its size before it is placed at the bottom right of the work area: a
    // window not shown yet has none of its own.
    palette->resize(palette->sizeHint().expandedTo(QSize(460, 560)));
    palette->ShowImport(documento ? &document_ : nullptr);
    // As wide as its ribbon, so the source buttons and the import command stay in sight.
    archives::ui::FitImportWindow(*palette);
    if (documento) {
        // These elements come from the document, so its source is selected and the two buttons
        // that would switch to the archives are hidden.
        palette->SelectClick(framework::asDocument);
        palette->btnSelectBase->setVisible(false);
        palette->btnSelectUser->setVisible(false);
    } else if (voce != "btnImportaPonte") {
        // Imports start on the base archive, except for thermal bridges, which stay on the source
        // the window opened with.
        palette->SelectClick(framework::asBase);
    }
    if (sostituzione) {
        // Set at the end, once the window is open on its source. The node is the one focused on
        // entry, so a later change of focus does not change what DropNodes replaces.
        importExport_->SetMode(TImportExport::ModoSostituisci, focused);
        palette->setWindowTitle(QStringLiteral("Sostituisci ") + QString::fromStdString(palette->GetArchiveTitle()));
        palette->btnImport->setText(QStringLiteral("Sostituisci"));
    }
}

void TEdificioForm::Sostituisci() { ApriPalette("btnReplace"); }

TDBVirtualNode *TEdificioForm::SiblingForMove(TDBVirtualNode *node, bool up) const
{
    // Hidden siblings do not count, nor those the node goes past.
    TDBVirtualNode *other = up ? node->PrevSibling() : node->NextSibling();
    // With siblings A, H and B, where H is hidden, moving A down finds B. Null means there is
    // nothing left to pass in that direction.
    while (other && (IsNodeHidden(other) || ScavalcatoNelloSpostamento(node->NodeType, other->NodeType)))
        other = up ? other->PrevSibling() : other->NextSibling();
    return other;
}

void TEdificioForm::MoveFocused(bool up)
{
    TDBVirtualNode *n = tree_->DBTree.FocusedNode();
    if (!n) return;
    TDBVirtualNode *other = SiblingForMove(n, up);
    if (!other) return;
    // The node is placed beyond the sibling found, so the hidden ones in between are passed in the
    // same step.
    tree_->MoveNode(other, up ? framework::TDropMode::Above : framework::TDropMode::Below);
    UpdateCommands();
}

void TEdificioForm::Expand(bool all)
{
    if (all) {
        tree_->DBTree.FullExpand();
        // Expansion is first set on the tree's data and then carried over to the view. Opening
        // everything may bring in nodes whose visibility has not been decided yet, hence the extra
        // refresh in that branch.
        tree_->Tree->ApplyState();
        RefreshVisibility();
    } else {
        tree_->DBTree.FullCollapse();
        tree_->Tree->ApplyState();
    }
}

void TEdificioForm::PostChanges()
{
    // What the page holds typed but not yet written goes into the record first.
    if (auto *page = qobject_cast<framework::ui::TPageBase *>(tree_->MultiPage->CurrentPage())) page->FlushEdits();
    tree_->PostChanges();
}
void TEdificioForm::CancelChanges() { tree_->CancelChanges(); }
bool TEdificioForm::IsModified() { return tree_->IsEditing(); }
bool TEdificioForm::CanClose() { return tree_->CanCloseTree(); }

// --- go to item -------------------------------------------------------------------------------

void TEdificioForm::PostGoToItem(int NodeID, const std::string &Path)
{
    // The posted notification carries only an int, so the path waits in atoms_ under a fresh
    // number. Stored under 7, it comes back when HandleNotify calls GoToItem with "7".
    const int atom = nextAtom_++;
    // The whole path: a check may name a control by a long address.
    atoms_[atom] = Path;
    tree_->PostNotify(NodeID, atom);
}

TDBVirtualNode *TEdificioForm::MostraNodo(int NodeID)
{
    TDBVirtualNode *node = tree_->DBTree.LoadPathTo(Variant(NodeID));
    if (!node) return nullptr;
    // The parents are opened before the focus is asked for. The result is null if the node cannot
    // be loaded or the view does not grant the focus, and GoToItem then stops.
    for (TDBVirtualNode *p = node->Parent(); p && !p->IsHiddenRoot(); p = p->Parent()) tree_->Tree->UserExpand(p);
    return tree_->Tree->UserFocus(node) ? node : nullptr;
}

void TEdificioForm::MostraEsitoCalcolo()
{
    // A result the engine marked not valid is no success: the check command
    // and the certifications' nodes say so. A new result asks for a new check.
    avvisoRisultato_ = engine::InvalidResultNotice(document_.MissingForValidResult());
    luceVerifica_ = 0;
    MostraLuce();
}

void TEdificioForm::MostraEsitoVerifica(int Luce)
{
    luceVerifica_ = Luce;
    MostraLuce();
}

int TEdificioForm::LuceMostrata() const
{
    // The outcome of a data check wins over the notice. With a notice pending and a calculated
    // engine, light 3 from a check still shows 3; without a check the answer is 2, or 0 when there
    // is nothing to report.
    if (luceVerifica_ != 0) return luceVerifica_;
    return !avvisoRisultato_.empty() && document_.HasEngine() ? 2 : 0;
}

QIcon TEdificioForm::IconaLuce(int Luce)
{
    QStyle *s = QApplication::style();
    switch (Luce) {
    case 1: return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case 2: return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case 3: return s->standardIcon(QStyle::SP_DialogYesButton);
    default: return s->standardIcon(QStyle::SP_MessageBoxQuestion);  // not checked yet
    }
}

void TEdificioForm::MostraLuce()
{
    // The tree is repainted before the window is looked for, so the certification icons follow the
    // light even where there is no ribbon to update.
    tree_->Tree->viewport()->update();
    TDocumentForm *window = DocumentForm();
    if (!window) return;
    window->btnCheckAll->setIcon(IconaLuce(LuceMostrata()));
    window->btnCheckAll->setToolTip(QString::fromStdString(avvisoRisultato_));
}

void TEdificioForm::GoToItem(int NodeID, const std::string &Atom)
{
    std::string path;
    // The entry is removed as soon as it is read, before the node is looked for. Each number thus
    // serves once, and a node that cannot be shown leaves nothing behind in the map.
    auto it = atoms_.find(std::atoi(Atom.c_str()));
    if (it != atoms_.end()) {
        path = it->second;
        atoms_.erase(it);
    }
    TDBVirtualNode *node = MostraNodo(NodeID);
    if (!node) return;
    TFramedPage *page = tree_->MultiPage->CurrentPage();
    // Without a path the visit ends at the node: it has the focus and no control is looked for.
    if (!page || path.empty()) return;
    // A message of the floor plan names a layout object: the editor shows it.
    if (auto *layout = qobject_cast<TEdificioLayoutFrame *>(page); layout && node->NodeType == 132) {
        layout->LocateObject(path);
        return;
    }
    // A number after "|" picks the sub-page (a plant's distribution
    // service) before the control is looked for; the floor plan's own
    // addresses are its page's.
    if (auto bar = path.find('|'); bar != std::string::npos && node->NodeType != 132) {
        // For "A.B|2" the control is "A.B", the number 2 and the frame "A". If the part after the
        // bar is empty or not all digits, the whole path goes to VaiAlControllo unchanged.
        const std::string numero = path.substr(bar + 1), controllo = path.substr(0, bar);
        if (!numero.empty() && std::all_of(numero.begin(), numero.end(), ::isdigit)) {
            const std::string primo = controllo.substr(0, controllo.find('.'));
            // A frame the page does not have leaves its tabs alone.
            QWidget *scope = primo.empty() ? page : page->findChild<QWidget *>(QString::fromStdString(primo));
            const int n = std::stoi(numero);
            // A page that manages its own sub-pages is asked first. If it declines, or is not of
            // that sort, a tab widget found under the frame is switched instead. The control is
            // looked for afterwards, so that its tab is already in front.
            auto *proprie = dynamic_cast<ISottoPagine *>(page);
            if (!proprie || !proprie->MostraSottoPagina(primo, n))
                if (QTabWidget *tabs = scope ? scope->findChild<QTabWidget *>() : nullptr) tabs->setCurrentIndex(n);
            VaiAlControllo(page, controllo);
            return;
        }
    }
    VaiAlControllo(page, path);
}

} // namespace kelvo::editor::ui

#include "frmEdificio.moc"
