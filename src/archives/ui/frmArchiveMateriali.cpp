#include "archives/ui/ArchiviComuni.h"
#include "archives/ui/frmArchiveMateriali.h"

#include "archives/MaterialiRegole.h"
#include "archives/ui/frameMateriale.h"
#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/framePageBase.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>

namespace kelvo::archives::ui {

using namespace framework;
using namespace framework::ui;

namespace {

constexpr const char *kDomandaMaterialiUsati =
    "I materiali selezionati per la cancellazione fanno parte di alcune strutture dell'archivio. La loro "
    "cancellazione comporterà la cancellazione dello strato corrispondente. Continuare con l'operazione?";


} // namespace

TArchiveMaterialiForm::TArchiveMaterialiForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle("Archivio materiali");
    resize(1180, 720);
    QStyle *style = QApplication::style();
    Tree->Model().Images = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DirIcon),
                            style->standardIcon(QStyle::SP_FileIcon)};
    Tree->Model().OnGetImageIndex = [](TDBVirtualNode *node, int &imageIndex) { imageIndex = TreeGetImageIndex(node); };
    MultiPage->AlwaysRecreate = false;
}

TArchiveMaterialiForm::~TArchiveMaterialiForm() { Tree->Model().OnGetImageIndex = nullptr; }

void TArchiveMaterialiForm::SetupTree()
{
    if (!pageRegistered_) {
        pageRegistered_ = true;
        RegisterPage(kTipoMateriale, PageClassOf<TMaterialeFrame>());
    }
    if (documentOnly_) {
        btnSelectBase->setVisible(false);
        btnSelectUser->setVisible(false);
        btnSelectDocument->setVisible(true);
        PressSource(asDocument);
        barSelect->setVisible(false);
    }
    TArchiveFormBase::SetupTree();
    // The document's materials are edited on their page, as the user archive's are.
    if (GetArchiveSource() == asDocument && !ImportMode()) DataSource.SetAutoEdit(true);
    if (documentOnly_ && focusID_ != 0) {
        const int id = focusID_;
        focusID_ = 0;
        db::TDataSet *ds = TreeDataSet();
        if (ds && ds->Locate("ID", id) && !focusPath_.isEmpty()) {
            const QString path = focusPath_.left(255);
            QTimer::singleShot(0, this, [this, id, path] { FocusControl(id, path); });
        }
    }
}

bool TArchiveMaterialiForm::Execute(TDocumentBase *document, int IDMateriale, const std::string &Percorso)
{
    documentOnly_ = IDMateriale != -1 && document != nullptr;
    focusID_ = documentOnly_ ? IDMateriale : 0;
    focusPath_ = QString::fromStdString(Percorso);
    auto rileggi = [document] {
        if (auto *doc = dynamic_cast<document::TDocument *>(document); doc && doc->Materiali.Active())
            db::RequeryDataSet(doc->Materiali);
    };
    bool ok = false;
    try {
        ok = TArchiveFormBase::Execute(document);
    } catch (...) {
        rileggi();
        throw;
    }
    rileggi();
    return ok;
}


db::TDataSet *TArchiveMaterialiForm::GetSourceDataSet(int source)
{
    if (source != asDocument) return &ArchivioKelvo(source).Materiali;
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    if (!doc) throw EWarning("Nessun documento aperto.");
    if (!documento_) {
        documento_ = db::NewSQLQuery(doc->Connection, SqlMaterialiDocumento(doc->Connection, doc->ScenarioMode()));
        // A document's material is edited under the document's own rules: the
        // row and what its change updates (layers, structures, windows) are
        // written in one transaction, and the document's own materials follow.
        db::TDataSet &q = *documento_;
        q.AfterInsert = [doc](db::TDataSet &ds) { doc->MaterialiAfterEdit(ds); };
        q.AfterEdit = [doc](db::TDataSet &ds) { doc->MaterialiAfterEdit(ds); };
        q.BeforePost = [doc](db::TDataSet &ds) { doc->MaterialiBeforePost(ds); };
        q.AfterPost = [doc](db::TDataSet &ds) {
            doc->MaterialiAfterPost(ds);
            if (doc->Materiali.Active()) db::RequeryDataSet(doc->Materiali);
        };
        q.AfterCancel = [doc](db::TDataSet &ds) { doc->MaterialiAfterCancel(ds); };
        q.OnPostError = [doc](db::TDataSet &ds, EDatabaseError &e, db::TDataAction &a) {
            doc->MaterialiPostError(ds, e, a);
        };
        documento_->EnableControls();
        documento_->Open();
    }
    return documento_.get();
}

void TArchiveMaterialiForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!ds || !isNew) return;
    const bool underRoot = parent && parent->NodeType == 1;
    ds->FieldByName("Tipo").SetAsInteger(underRoot ? 2 : kTipoMateriale);
}

bool TArchiveMaterialiForm::ConfirmDelete()
{
    if (!TArchiveFormBase::ConfirmDelete()) return false;
    Assert(GetArchiveSource() == asUser, "frmArchiveMateriali", "deleting outside the user archive");
    db::TDataSet *ds = TreeDataSet();
    if (ds && TArchiveKelvo::IsMaterialUsed(*ds))
        return MessageDlg(kDomandaMaterialiUsati, TMsgDlgType::Warning, QMessageBox::Yes | QMessageBox::No, this) ==
               QMessageBox::Yes;
    return true;
}

void TArchiveMaterialiForm::UpdateCommands()
{
    TArchiveFormBase::UpdateCommands();
    // The standard's own folder is never copied as such.
    if (TDBVirtualNode *node = Tree->Data().FocusedNode(); node && QString::fromStdString(node->Text).compare(
                                                                     "Norme UNI", Qt::CaseInsensitive) == 0)
        btnCopy->setEnabled(false);
}

void TArchiveMaterialiForm::AfterCopyRecord(db::TDataSet &source, db::TDataSet &target)
{
    if (target.FieldByName("Tipo").AsInteger() == kTipoMateriale) CopyMaterialHatch(source, target);
}

bool TArchiveMaterialiForm::SkipsFolderInCopy(db::TDataSet &source)
{
    return source.FieldByName("Tipo").AsInteger() != kTipoMateriale &&
           QString::fromStdString(source.FieldByName("Nome").AsString()).compare("Norme UNI", Qt::CaseInsensitive) == 0;
}

int TArchiveMaterialiForm::TreeGetImageIndex(const TDBVirtualNode *node)
{
    if (!node) return -1;
    switch (node->NodeType) {
    case 1: return 0;
    case 2: case 3: return 1;
    case kTipoMateriale: return 2;
    default: return -1;
    }
}

void TArchiveMaterialiForm::MultiPageCreatePage(TFramedPage &page)
{
    if (auto *p = qobject_cast<TPageBase *>(&page))
        BindPageDataSet(*p, TreeDataSet(),
                        (GetArchiveSource() == asUser || GetArchiveSource() == asDocument) && !ImportMode());
}

} // namespace kelvo::archives::ui
