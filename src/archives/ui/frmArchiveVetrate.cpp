#include "archives/ui/ArchiviComuni.h"
#include "archives/ui/frmArchiveVetrate.h"

#include "archives/StruttureRegole.h"
#include "archives/VetrateRegole.h"
#include "archives/ui/frameVetrata.h"
#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QStyle>

namespace kelvo::archives::ui {

using namespace framework;
using namespace framework::ui;

TArchiveVetrateForm::TArchiveVetrateForm(QWidget *owner, uint8_t mask) : TArchiveFormBase(owner), mask_(mask)
{
    setWindowTitle("Archivio vetrate");
    QStyle *style = QApplication::style();
    Tree->Model().Images = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DirIcon),
                            style->standardIcon(QStyle::SP_FileIcon)};
    Tree->Model().OnGetImageIndex = [](TDBVirtualNode *node, int &i) {
        i = !node ? -1 : node->NodeType == 1 ? 0 : node->NodeType == 2 || node->NodeType == 3 ? 1
                                               : node->NodeType == kTipoVetrata ? 2 : -1;
    };
    MultiPage->AlwaysRecreate = false;
}

TArchiveVetrateForm::~TArchiveVetrateForm() { Tree->Model().OnGetImageIndex = nullptr; }

void TArchiveVetrateForm::SetupTree()
{
    if (!pageRegistered_) {
        pageRegistered_ = true;
        RegisterPage(kTipoVetrata, PageClassOf<TVetrataFrame>());
    }
    TArchiveFormBase::SetupTree();
}

db::TDataSet *TArchiveVetrateForm::GetSourceDataSet(int source)
{
    db::TDataSet *ds = nullptr;
    if (source != asDocument) {
        ds = &ArchivioKelvo(source).Vetrate;
    } else {
        if (!documento_) documento_ = AlberoDocumento(Document, "Vetrate", kTipoVetrata, "Vetrate", "VetroID", false);
        ds = documento_.get();
    }
    FiltraTipologie(*ds, mask_);
    return ds;
}

void TArchiveVetrateForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!ds || !isNew) return;
    if (parent && parent->NodeType == 1) {
        ds->FieldByName("Tipo").SetAsInteger(2);
        return;
    }
    ds->FieldByName("Tipo").SetAsInteger(kTipoVetrata);
    ds->FieldByName("Tipologia").SetAsInteger(0);
}

bool TArchiveVetrateForm::ConfirmDelete()
{
    if (!TArchiveFormBase::ConfirmDelete()) return false;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    if (!node) return true;
    TArchiveKelvo &user = ArchivioKelvo(asUser);
    const TFinestreVetrate uso = FinestreConVetrate(user.Connection, node->NodeType, node->Key.AsInteger());
    if (uso.Finestre.empty()) return true;
    if (MessageDlg(node->NodeType == kTipoVetrata ? kDomandaVetrataUna : kDomandaVetrateMolte,
                   TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return false;
    SganciaVetrate(user.Connection, uso);
    db::RefreshDataSet(user.Finestre, "ID");
    return true;
}

} // namespace kelvo::archives::ui
