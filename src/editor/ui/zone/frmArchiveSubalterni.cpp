#include "frmArchiveSubalterni.h"

#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QStyle>

namespace kelvo::editor::ui {

TArchiveSubalterniForm::TArchiveSubalterniForm(document::TDocument &Document, QWidget *owner)
    : TArchiveFormBase(owner), document_(Document)
{
    setObjectName(QStringLiteral("ArchiveSubalterniForm"));
    setWindowTitle(QStringLiteral("Archivio Subalterni"));
    // The document's own units only: no source to choose.
    SourceBarHidden = true;
    barSelect->setVisible(false);
    QStyle *style = QApplication::style();
    Tree->Model().Images = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DirIcon),
                            style->standardIcon(QStyle::SP_FileIcon)};
    Tree->Model().OnGetImageIndex = [](framework::TDBVirtualNode *node, int &image) {
        image = ImmagineNodo(node ? node->NodeType : 0);
    };
}

TArchiveSubalterniForm::~TArchiveSubalterniForm() { Tree->Model().OnGetImageIndex = nullptr; }

int TArchiveSubalterniForm::ImmagineNodo(int Tipo)
{
    switch (Tipo) {
    case 1: return 0;
    case 2:
    case 3: return 1;
    case 124: return 2;
    default: return -1;
    }
}

std::string TArchiveSubalterniForm::GetSQLWhere()
{
    return framework::AppendWithSeparator(TArchiveFormBase::GetSQLWhere(), "(Tipo = 124)", "AND");
}

db::TDataSet *TArchiveSubalterniForm::GetSourceDataSet(int)
{
    if (!subalterni_) subalterni_ = db::NewSQLQuery(document_.Connection, kSQLSubalterni);
    if (!subalterni_->Active()) subalterni_->Open();
    return subalterni_.get();
}

void TArchiveSubalterniForm::SetupTree()
{
    TArchiveFormBase::SetupTree();
    DataSource.SetAutoEdit(false);
}

db::TADOConnection *TArchiveSubalterniForm::GetArchiveConnection() { return &document_.Connection; }

} // namespace kelvo::editor::ui
