#include "archives/ui/ArchiviComuni.h"
#include "archives/ui/frmArchiveStrutture.h"

#include "archives/StampeArchivi.h"

#include "archives/StruttureRegole.h"
#include "archives/ui/frameStruttura.h"
#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <cctype>
#include <QApplication>
#include <QStyle>

namespace kelvo::archives::ui {

using namespace framework;
using namespace framework::ui;

TArchiveStruttureForm::TArchiveStruttureForm(QWidget *owner, int kind, uint8_t mask, TDocumentBase *document,
                                             bool scenario)
    : TArchiveFormBase(owner), kind_(kind), mask_(mask), scenario_(scenario)
{
    Document = document;
    setWindowTitle("Archivio " + QString::fromStdString(GetArchiveTitle()));
    resize(1180, 760);
    QStyle *style = QApplication::style();
    Tree->Model().Images = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DirIcon),
                            style->standardIcon(QStyle::SP_FileIcon), style->standardIcon(QStyle::SP_FileIcon),
                            style->standardIcon(QStyle::SP_FileLinkIcon)};
    Tree->Model().OnGetImageIndex = [this](TDBVirtualNode *node, int &imageIndex) {
        imageIndex = TreeGetImageIndex(node);
    };
    MultiPage->AlwaysRecreate = false;
}

TArchiveStruttureForm::~TArchiveStruttureForm() { Tree->Model().OnGetImageIndex = nullptr; }

void TArchiveStruttureForm::SetupTree()
{
    if (!pageRegistered_) {
        pageRegistered_ = true;
        RegisterPage(kTipoStruttura, PageClassOf<TStrutturaFrame>());
        RegisterPage(kTipoPorta, PageClassOf<TStrutturaFrame>());
    }
    TArchiveFormBase::SetupTree();
}

void TArchiveStruttureForm::ApplyTipologiaFilter(db::TDataSet &ds)
{
    if (auto *ado = dynamic_cast<db::TCustomADODataSet *>(&ds);
        ado && ado->Parameters().Count() > 0 && ado->Parameters()[0].Value() != Variant(kind_)) {
        ado->Parameters()[0].SetValue(kind_);
        if (ds.Active()) db::RefreshDataSet(ds, "ID");
    }
    FiltraTipologie(ds, mask_);
}

db::TDataSet *TArchiveStruttureForm::GetSourceDataSet(int source)
{
    db::TDataSet *ds = nullptr;
    if (source != asDocument) {
        ds = &ArchivioKelvo(source).Strutture;
        if (!ds->Active()) {
            ApplyTipologiaFilter(*ds);
            ds->Open();
        }
    } else {
        auto *doc = dynamic_cast<document::TDocument *>(Document);
        if (!doc) throw EWarning("Nessun documento aperto.");
        if (!documento_) {
            const Variant cartella = db::LookupValue(doc->Connection, "SELECT TOP 1 ID FROM Tree WHERE (Tipo = ?)",
                                                     CartellaDocumentoStrutture(kind_));
            // The root row is named by the archive's title, as the window is.
            std::string titolo = GetArchiveTitle();
            if (!titolo.empty()) titolo[0] = char(std::toupper(static_cast<unsigned char>(titolo[0])));
            documento_ = db::NewSQLQuery(
                doc->Connection,
                SqlAlberoDocumentoStrutture(cartella.IsNullOrEmpty() ? -1 : cartella.AsInteger(), scenario_, titolo));
            documento_->EnableControls();
            documento_->Open();
        }
        ds = documento_.get();
    }
    ApplyTipologiaFilter(*ds);
    return ds;
}

db::TDataSet *TArchiveStruttureForm::GetStratiDataSet(int source)
{
    if (source != asDocument) return &ArchivioKelvo(source).Strati;
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    return doc ? &doc->Strati : nullptr;
}

db::TDataSet *TArchiveStruttureForm::GetFinestreDataSet(int source)
{
    if (source != asDocument) return &ArchivioKelvo(source).Finestre;
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    return doc ? &doc->Finestre : nullptr;
}

db::TDataSet *TArchiveStruttureForm::GetMaterialiDataSet(int source)
{
    if (source != asDocument) return &ArchivioKelvo(source).Materiali;
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    return doc ? &doc->Materiali : nullptr;
}

std::string TArchiveStruttureForm::GetArchiveTitle() { return TitoloArchivioStrutture(kind_); }
std::string TArchiveStruttureForm::GetItemWord() { return NomeElementoStrutture(kind_); }
std::string TArchiveStruttureForm::GetNewItemName() { return NomeNuovoElementoStrutture(kind_); }

bool TArchiveStruttureForm::CanImportNode(TDBVirtualNode *node)
{
    return TArchiveFormBase::CanImportNode(node) && node && node->NodeType == NodeTypeArchivio(kind_);
}

void TArchiveStruttureForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!ds || !isNew) return;
    InizializzaNuovaStruttura(*ds, kind_, parent ? parent->NodeType : 1);
}

bool TArchiveStruttureForm::ConfirmDelete()
{
    if (!TArchiveFormBase::ConfirmDelete()) return false;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    TArchiveKelvo &user = ArchivioKelvo(asUser);
    if (!node) return true;
    const int tipo = node->NodeType;
    const std::vector<int> finestre = FinestreConSottofinestra(user.Connection, tipo, node->Key.AsInteger());
    if (finestre.empty()) return true;
    const bool uno = tipo == kTipoStruttura || tipo == kTipoPorta;
    if (MessageDlg(uno ? kDomandaSottofinestraUno : kDomandaSottofinestraMolti, TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return false;
    SganciaSottofinestra(user.Connection, finestre);
    db::RefreshDataSet(user.Finestre, "ID");
    return true;
}

void TArchiveStruttureForm::AfterCopyRecord(db::TDataSet &source, db::TDataSet &target)
{
    const int tipo = target.FieldByName("Tipo").AsInteger();
    if (tipo == kTipoStruttura || tipo == kTipoPorta) CopyStructureWithLayers(source, target);
}

int TArchiveStruttureForm::TreeGetImageIndex(const TDBVirtualNode *node) const
{
    if (!node) return -1;
    switch (node->NodeType) {
    case 1: return 0;
    case 2: case 3: return 1;
    case kTipoStruttura: return kind_ == 2 ? 3 : 2;
    case kTipoPorta: return 4;
    default: return -1;
    }
}

void TArchiveStruttureForm::MultiPageCreatePage(TFramedPage &page)
{
    auto *p = qobject_cast<TStrutturaFrame *>(&page);
    if (!p) return TArchiveFormBase::MultiPageCreatePage(page);
    const int source = GetArchiveSource();
    // The climate of the condensation check is the document's, whatever the source.
    p->Document = dynamic_cast<document::TDocument *>(Document);
    p->BindData({TreeDataSet(), GetStratiDataSet(source), GetFinestreDataSet(source), GetMaterialiDataSet(source)},
                source == asUser && !ImportMode());
}

const TArchivePrintClass *TArchiveStruttureForm::GetPrintClass() { return &StampaArchivioStruttureClass(kind_); }

} // namespace kelvo::archives::ui
