/*
 * Specialises the archive window for a single table of subjects, which it fetches from the
 * document manager's subjects archive whichever source is asked for. Reading a record fills a tree
 * node's text and its cached surname, name and person flag, and the rename dialog later starts
 * from that cache. Edits go the other way: the values of the input dialog or the current page are
 * put into the dataset, and the node is then reread from it. The tree's callbacks tie these steps
 * together and live only as long as this class's part of the window.
 */
#include "framework/ui/frmArchiveSoggettiBase.h"

#include "framework/dmArchiveSoggetti.h"
#include "framework/ui/dlgInputSoggetto.h"
#include "framework/ui/framePageBase.h"
#include "framework/ui/frmMain.h"

#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QStyle>

namespace kelvo::framework::ui {

TArchiveSoggettiFormBase::TArchiveSoggettiFormBase(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle("Archivio soggetti");
    // One archive only, the user's.
    SourceBarHidden = true;
    barSelect->setVisible(false);
    // The base class starts with asBase selected, a source this window does not offer.
    PressSource(asUser);
    QStyle *style = QApplication::style();
    // The order matters: TreeGetImageIndex answers positions in this list, so kind 1 gets the
    // drive, kinds 2 and 3 the folder and a subject the file icon.
    Tree->Model().Images = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DirIcon),
                            style->standardIcon(QStyle::SP_FileIcon)};
    Tree->Model().OnGetImageIndex = [](TDBVirtualNode *node, int &imageIndex) { imageIndex = TreeGetImageIndex(node); };
    Tree->Data().OnRefreshNode = [this](TDBVirtualNode *node) { TreeRefreshNode(node); };
    MultiPage->AlwaysRecreate = false;
}

TArchiveSoggettiFormBase::~TArchiveSoggettiFormBase()
{
    // The tree belongs to the base part and outlives this destructor, so a late refresh would
    // otherwise call into an object already partly destroyed.
    Tree->Data().OnRefreshNode = nullptr;
    Tree->Model().OnGetImageIndex = nullptr;
}

db::TDataSet *TArchiveSoggettiFormBase::GetSourceDataSet(int)
{
    // The cast gives null both for no archive and for one of another class; either way the caller
    // gets an EWarning, never a null dataset.
    auto *archive = dynamic_cast<TArchiveSoggetti *>(GetDocsManager().GetArchiveSoggetti());
    if (!archive) throw EWarning("L'archivio dei soggetti non è disponibile.");
    return &archive->tblSoggetti;
}

void TArchiveSoggettiFormBase::SetupTree()
{
    // The flag keeps a repeated SetupTree from registering the page class again.
    if (!pageRegistered_) {
        pageRegistered_ = true;
        RegisterPage(kTipoSoggetto, GetPageClass());
    }
    TArchiveFormBase::SetupTree();
}

std::unique_ptr<TInputFormBase> TArchiveSoggettiFormBase::CreateInputForm()
{
    return std::make_unique<TInputFormSoggetto>(this);
}

std::string TArchiveSoggettiFormBase::GetKindCaption(int level)
{
    Assert(level > 0, "frmArchiveSoggettiBase", "level of the item");
    // With categories, level 1 is "Categoria" and level 2 "Cognome"; without them level 1 is
    // already "Cognome".
    return HasCategories() && level == 1 ? "Categoria" : "Cognome";
}

std::vector<Variant> TArchiveSoggettiFormBase::GetInputValues(TDBVirtualNode *node)
{
    if (node && node->NodeType == kTipoSoggetto)
        if (auto *data = dynamic_cast<TNodeDataSogg *>(node->Data.get()))
            return {Variant(data->Cognome), Variant(data->Nome), Variant(data->PersonaFisica)};
    return TArchiveFormBase::GetInputValues(node);
}

void TArchiveSoggettiFormBase::AfterInputRecord(TDBVirtualNode *parentNode, TInputFormBase &inputForm, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!ds) return;
    // A missing parent and the hidden root both count as kind 0, the top of the tree.
    const int parentKind = parentNode && !parentNode->IsHiddenRoot() ? parentNode->NodeType : 0;
    if (auto *dialog = dynamic_cast<TInputFormSoggetto *>(&inputForm))
        ApplySoggettoInput(*ds, parentKind, isNew, dialog->GetCognome().toStdString(), dialog->GetNome().toStdString(),
                           dialog->IsPersonaFisica());
    else
        ApplySoggettoInput(*ds, parentKind, isNew, inputForm.GetValue().toStdString(), "", false);
}

int TArchiveSoggettiFormBase::TreeGetImageIndex(const TDBVirtualNode *node)
{
    if (!node) return -1;
    switch (node->NodeType) {
    case 1: return 0;
    case 2: case 3: return 1;
    case kTipoSoggetto: return 2;
    default: return -1;
    }
}

void TArchiveSoggettiFormBase::TreeRefreshNode(TDBVirtualNode *node)
{
    db::TDataSet *ds = TreeDataSet();
    if (!node || !ds || !ds->Active()) return;
    // The values come from the dataset's current record, so it must already stand on this node's
    // record.
    node->Text = ds->FieldByName("Nome").AsString();
    if (!node->Data) node->Data = std::make_unique<TNodeDataSogg>();
    if (node->NodeType == kTipoSoggetto)
        if (auto *data = dynamic_cast<TNodeDataSogg *>(node->Data.get())) {
            data->Cognome = ds->FieldByName("CognomeSoggetto").AsString();
            data->Nome = ds->FieldByName("NomeSoggetto").AsString();
            const db::TField &pf = ds->FieldByName("PersonaFisica");
            // A null flag reads as false.
            data->PersonaFisica = !pf.IsNull() && pf.AsBoolean();
        }
}

void TArchiveSoggettiFormBase::DataSourceUpdateData()
{
    TArchiveFormBase::DataSourceUpdateData();
    db::TDataSet *ds = TreeDataSet();
    if (!ds) return;
    // The page's pending edits must reach the record before it is completed below, or they would
    // be left out.
    if (auto *page = qobject_cast<TPageBase *>(MultiPage->CurrentPage())) page->FlushEdits();
    PostSoggettoRecord(*ds, GetNameMaxLength());
    if (TDBVirtualNode *node = Tree->Data().FocusedNode(); node && ds->State() == db::dsEdit)
        Tree->Data().RefreshNodeFromRecord(node, true);
}

void TArchiveSoggettiFormBase::DataSourceStateChange()
{
    TArchiveFormBase::DataSourceStateChange();
    // Renamed subjects show their new names.
    if (db::TDataSet *ds = TreeDataSet(); ds && ds->State() == db::dsBrowse) PostReloadMessage();
}

void TArchiveSoggettiFormBase::MultiPageCreatePage(TFramedPage &page)
{
    // The source is not checked, as the user's archive is the only one; import mode alone makes
    // the page read-only.
    if (auto *p = qobject_cast<TPageBase *>(&page)) BindPageDataSet(*p, TreeDataSet(), !ImportMode());
}

} // namespace kelvo::framework::ui
