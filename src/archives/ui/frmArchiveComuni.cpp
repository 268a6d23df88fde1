#include "archives/ui/frmArchiveComuni.h"

#include "archives/ui/FinestraArchivio.h"
#include "archives/ui/frameComune.h"
#include "framework/dmArchiveDatiClimatici.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/framePageBase.h"
#include "framework/ui/frmMain.h"

namespace kelvo::archives::ui {

using namespace framework;
using namespace framework::ui;

namespace {
constexpr int kTipoComune = 25;
} // namespace

TArchiveComuniForm::TArchiveComuniForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle(QStringLiteral("Archivio comuni"));
    barSpelling->setVisible(false);
    // The municipalities are the climatic-data archive's: no document holds them.
    btnSelectDocument->setVisible(false);
    PrepareArchiveWindow(*this, 1500, 780);
    ImpostaImmagini(*this, kTipoComune);
}

TArchiveComuniForm::~TArchiveComuniForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveComuniForm::GetSourceDataSet(int source)
{
    TDocsManager &m = GetDocsManager();
    TArchiveDatiClimatici *a = nullptr;
    if (source == asBase) a = m.GetBaseArchiveDatiClimatici();
    else if (source == asUser) a = m.GetUserArchiveDatiClimatici();
    else return nullptr;
    if (!a) throw EWarning("L'archivio dei dati climatici non è disponibile.");
    if (!a->Comuni.Active()) a->Comuni.Open();
    return &a->Comuni;
}

void TArchiveComuniForm::SetupTree()
{
    if (!pageRegistered_) {
        pageRegistered_ = true;
        RegisterPage(kTipoComune, PageClassOf<TComuneFrame>());
    }
    TArchiveFormBase::SetupTree();
}

void TArchiveComuniForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!isNew || !ds) return;
    ds->FieldByName("Tipo").SetAsInteger(TipoNuovaRiga(parent, kTipoComune));
}

void TArchiveComuniForm::MultiPageCreatePage(TFramedPage &page)
{
    if (auto *p = qobject_cast<TPageBase *>(&page))
        BindPageDataSet(*p, TreeDataSet(), DataSource.AutoEdit());
}

} // namespace kelvo::archives::ui
