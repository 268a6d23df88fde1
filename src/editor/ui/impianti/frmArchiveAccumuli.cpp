#include "frmArchiveAccumuli.h"

#include "editor/ArchivioGeneratori.h"
#include "editor/ui/impianti/frameAccumulo.h"
#include "archives/ui/FinestraArchivio.h"
#include "framework/ui/frmMain.h"
#include "lib/util/Exceptions.h"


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
    archives::ui::ImpostaImmagini(*this, kTipoAccumulo);
}

TArchiveAccumuliForm::~TArchiveAccumuliForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveAccumuliForm::GetSourceDataSet(int source)
{
    if (source != asBase && source != asUser) return nullptr;
    db::TDataSet &accumuli = archives::ui::ArchivioProgramma(source).Accumuli;
    if (!accumuli.Active()) accumuli.Open();
    return &accumuli;
}

void TArchiveAccumuliForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!isNew || !ds) return;
    const int tipo = archives::ui::TipoNuovaRiga(parent, kTipoAccumulo);
    ds->FieldByName("Tipo").SetAsInteger(tipo);
    if (tipo == 2) return;
    ds->FieldByName("KNoto").SetValue(false);
    ds->FieldByName("Solare").SetValue(false);
}

} // namespace kelvo::editor::ui
