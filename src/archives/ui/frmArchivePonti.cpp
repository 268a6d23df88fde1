#include "archives/ui/frmArchivePonti.h"

#include "archives/PontiTermiciRegole.h"
#include "archives/ui/ArchiviComuni.h"
#include "archives/ui/framePonte.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QStyle>

namespace kelvo::archives::ui {

using namespace framework;
using namespace framework::ui;

TArchivePontiForm::TArchivePontiForm(QWidget *owner, uint16_t mask) : TArchiveFormBase(owner), mask_(mask)
{
    setWindowTitle("Archivio ponti termici");
    QStyle *style = QApplication::style();
    Tree->Model().Images = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DirIcon),
                            style->standardIcon(QStyle::SP_FileIcon)};
    Tree->Model().OnGetImageIndex = [](TDBVirtualNode *node, int &i) {
        i = !node ? -1 : node->NodeType == 1 ? 0 : node->NodeType == 2 || node->NodeType == 3 ? 1
                                               : node->NodeType == kTipoPonte ? 2 : -1;
    };
    MultiPage->AlwaysRecreate = false;
    // Bridges live in the user archive and in documents only.
    btnSelectBase->setVisible(false);
    PressSource(asUser);
}

TArchivePontiForm::~TArchivePontiForm() { Tree->Model().OnGetImageIndex = nullptr; }

void TArchivePontiForm::SetupTree()
{
    if (!pageRegistered_) {
        pageRegistered_ = true;
        RegisterPage(kTipoPonte, PageClassOf<TPonteFrame>());
    }
    TArchiveFormBase::SetupTree();
}

db::TDataSet *TArchivePontiForm::GetSourceDataSet(int source)
{
    db::TDataSet *ds = nullptr;
    if (source != asDocument) {
        ds = &ArchivioKelvo(asUser).PontiTermici;
    } else {
        if (!documento_)
            documento_ = AlberoDocumento(Document, "Ponti termici", kTipoPonte, "PontiTermici", "PontiID", false);
        ds = documento_.get();
    }
    const std::string filtro = FiltroTipoPonte(mask_);
    ds->SetFilter(filtro);
    ds->SetFiltered(!filtro.empty());
    return ds;
}

void TArchivePontiForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!ds || !isNew) return;
    ds->FieldByName("Tipo").SetAsInteger(parent && parent->NodeType == 1 ? 2 : kTipoPonte);
}

bool TArchivePontiForm::ConfirmDelete()
{
    if (!TArchiveFormBase::ConfirmDelete()) return false;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    if (!node) return true;
    TArchiveKelvo &user = ArchivioKelvo(asUser);
    const std::vector<int> finestre = FinestreConPonte(user.Connection, node->NodeType, node->Key.AsInteger());
    if (finestre.empty()) return true;
    if (MessageDlg(node->NodeType == kTipoPonte ? kDomandaPonteUno : kDomandaPontiMolti, TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return false;
    SganciaPonte(user.Connection, finestre);
    db::RefreshDataSet(user.Finestre, "ID");
    return true;
}

} // namespace kelvo::archives::ui
