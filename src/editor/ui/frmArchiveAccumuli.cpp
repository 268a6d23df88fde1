/*
 * Presents the program's archive of storage tanks as a tree with one editing page, on top of the
 * generic archive window. The constructor registers the page and the icons and presses the user
 * source. The records come from the Accumuli data set of an archive held by the documents manager,
 * so the window only borrows them and lets go of them when destroyed. Node types run through the
 * whole file: they pick the icon, the page and the kind given to a new record.
 */
#include "editor/ui/frmArchiveAccumuli.h"

#include "editor/ArchivioGeneratori.h"
#include "editor/ui/frameAccumulo.h"
#include "archives/ui/DimensioniArchivio.h"
#include "framework/ui/frmMain.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QStyle>

namespace kelvo::editor::ui {

using namespace framework;
using namespace framework::ui;

TArchiveAccumuliForm::TArchiveAccumuliForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle(QStringLiteral("Archivio accumuli"));
    // Room for the ribbon and the page beside the tree; nothing here to spell-check.
    barSpelling->setVisible(false);
    archives::ui::PrepareArchiveWindow(*this);
    RegisterPage(kTipoAccumulo, PageClassOf<TAccumuloFrame>());
    btnSelectBase->setVisible(false);
    PressSource(asUser);
    QStyle *style = QApplication::style();
    Tree->Model().Images = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DirIcon),
                            style->standardIcon(QStyle::SP_FileIcon)};
    Tree->Model().OnGetImageIndex = [](TDBVirtualNode *node, int &imageIndex) { imageIndex = TreeGetImageIndex(node); };
}

TArchiveAccumuliForm::~TArchiveAccumuliForm()
{
    // The callback and the data set are detached while the tree and the source still exist. The
    // data set belongs to the archive and outlives this window.
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

int TArchiveAccumuliForm::TreeGetImageIndex(const TDBVirtualNode *node)
{
    // The numbers are positions in the Images list set by the constructor: 0 drive, 1 folder, 2
    // file. Reordering that list means changing them here; -1 stands for no icon.
    if (!node) return -1;
    switch (node->NodeType) {
    case 1: return 0;
    case 2: case 3: return 1;
    case kTipoAccumulo: return 2;
    default: return -1;
    }
}

db::TDataSet *TArchiveAccumuliForm::GetSourceDataSet(int source)
{
    if (source != asBase && source != asUser) return nullptr;
    TDocsManager &m = GetDocsManager();
    TArchiveKelvo *a = source == asBase ? m.GetBaseArchiveKelvo() : m.GetUserArchiveKelvo();
    if (!a) throw EWarning("L'archivio del programma non è disponibile.");
    // Opened on first use and left open; the caller gets a pointer it must not delete.
    if (!a->Accumuli.Active()) a->Accumuli.Open();
    return &a->Accumuli;
}

void TArchiveAccumuliForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!isNew || !ds) return;
    // A record added directly under a type 1 node becomes a folder: parent type 1 gives Tipo 2.
    // With no parent, the hidden root or a type 2 parent it becomes a tank, with both flags set to
    // false rather than left null. Edited records keep their type.
    if (parent && !parent->IsHiddenRoot() && parent->NodeType == 1) {
        ds->FieldByName("Tipo").SetAsInteger(2);
        return;
    }
    ds->FieldByName("Tipo").SetAsInteger(kTipoAccumulo);
    ds->FieldByName("KNoto").SetValue(false);
    ds->FieldByName("Solare").SetValue(false);
}

} // namespace kelvo::editor::ui
