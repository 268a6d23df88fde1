#include "frmArchiveGeneratoriElettrici.h"

#include "archives/ui/FinestraArchivio.h"
#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMain.h"

#include <QCursor>
#include <QMenu>

namespace kelvo::editor::ui {

using namespace framework;
using namespace framework::ui;

namespace {
constexpr int kTipoGeneratoreElettrico = 57;
}

TArchiveGeneratoriElettriciForm::TArchiveGeneratoriElettriciForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle(QStringLiteral("Archivio generatori elettrici"));
    // Room for the ribbon and the page beside the tree; nothing here to spell-check.
    barSpelling->setVisible(false);
    archives::ui::PrepareArchiveWindow(*this);
    RegisterPage(kTipoGeneratoreElettrico, PageClassOf<TGeneratoreEnergiaElettricaFrameBase>());
    archives::ui::ImpostaImmagini(*this, kTipoGeneratoreElettrico);

    NewMenu = new QMenu(this);
    NewKinds = archives::ui::VociNuovoPerTipo(
        *this, *NewMenu, {"Nuovo generatore fotovoltaico", "Nuovo generatore eolico", "Nuovo generatore idroelettrico"},
        [this](int tipologia) { NuovoGeneratore(tipologia); });
    btnNew->SetOnClick([this] { GuardAction([this] { NuovoClick(); }, this); });
    disconnect(pmNew, nullptr, nullptr, nullptr);
    pmNew->setText(QStringLiteral("Nuovo"));
    connect(pmNew, &QAction::triggered, this, [this] { GuardAction([this] { NuovoClick(); }, this); });
    UpdateCommands();
}

TArchiveGeneratoriElettriciForm::~TArchiveGeneratoriElettriciForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveGeneratoriElettriciForm::GetSourceDataSet(int source)
{
    if (source != asBase && source != asUser) return nullptr;
    db::TDataSet &g = archives::ui::ArchivioProgramma(source).GeneratoriElettrici;
    if (!g.Active()) g.Open();
    return &g;
}

std::string TArchiveGeneratoriElettriciForm::GetNewItemName()
{
    switch (kind_) {
    case 2: return "nuovo generatore eolico";
    case 3: return "nuovo generatore idroelettrico";
    case 1: return "nuovo generatore elettrico";
    default: return TArchiveFormBase::GetNewItemName();
    }
}

void TArchiveGeneratoriElettriciForm::NuovoClick()
{
    if (btnNew->menu()) {
        NewMenu->exec(QCursor::pos());
        return;
    }
    kind_ = 0;
    btnNewClick();
}

void TArchiveGeneratoriElettriciForm::NuovoGeneratore(int Tipologia)
{
    kind_ = Tipologia;
    btnNewClick();
}

void TArchiveGeneratoriElettriciForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!isNew || !ds) return;
    const int tipo = archives::ui::TipoNuovaRiga(parent, kTipoGeneratoreElettrico);
    ds->FieldByName("Tipo").SetAsInteger(tipo);
    if (tipo == 2) return;
    ds->FieldByName("Tipologia").SetValue(kind_ ? Variant(kind_) : Variant::Null());
}

void TArchiveGeneratoriElettriciForm::UpdateCommands()
{
    TArchiveFormBase::UpdateCommands();
    if (!NewMenu) return;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    if (!node) return;
    const bool radice = node->NodeType == 1;
    const bool menu = !radice;
    if (menu != (btnNew->menu() != nullptr)) btnNew->setMenu(menu ? NewMenu : nullptr);
    const bool riceve = node->NodeType == 2 || node->NodeType == kTipoGeneratoreElettrico;
    for (QAction *a : NewKinds) a->setEnabled(riceve && btnNew->isEnabled());
}

void TArchiveGeneratoriElettriciForm::MultiPageCreatePage(TFramedPage &page)
{
    // Outside the building editor: the archive's page of the generator's kind.
    if (auto *p = qobject_cast<TGeneratoreEnergiaElettricaFrameBase *>(&page))
        p->BindDataSets({TreeDataSet()}, false, DataSource.AutoEdit());
    else if (auto *b = qobject_cast<TPageBase *>(&page))
        b->BindData({TreeDataSet()}, DataSource.AutoEdit());
}

} // namespace kelvo::editor::ui
