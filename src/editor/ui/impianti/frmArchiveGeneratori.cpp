#include "frmArchiveGeneratori.h"

#include "editor/ArchivioGeneratori.h"
#include "document/dmDocument.h"
#include "editor/ui/impianti/frameGeneratore.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/ui/framePageBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "archives/ui/FinestraArchivio.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCursor>
#include <QMenu>

namespace kelvo::editor::ui {

using namespace framework;
using namespace framework::ui;

namespace {


bool Aperto(db::TDataSet &ds)
{
    if (!ds.Active()) ds.Open();
    return true;
}

} // namespace

TArchiveGeneratoriForm::TArchiveGeneratoriForm(QWidget *owner, TDocumentBase *document, int mode)
    : TArchiveFormBase(owner), mode_(mode)
{
    setWindowTitle(QStringLiteral("Archivio generatori"));
    // Room for the ribbon and the page beside the tree; nothing here to spell-check.
    barSpelling->setVisible(false);
    archives::ui::PrepareArchiveWindow(*this);
    RegisterPage(kTipoGeneratoreTermico, PageClassOf<TGeneratoreFrame>());
    Document = document;
    archives::ui::ImpostaImmagini(*this, kTipoGeneratoreTermico);

    NewMenu = new QMenu(this);
    NewKinds = archives::ui::VociNuovoPerTipo(*this, *NewMenu,
                                              {"Nuovo generatore a combustione", "Nuova pompa di calore",
                                               "Nuovo cogeneratore", "Nuovo teleriscaldamento", "Nuovo scalda acqua",
                                               "Nuovo generatore elettrico", "Nuovo generatore solare termico"},
                                              [this](int tipologia) { NuovoGeneratore(tipologia); });
    btnNew->SetOnClick([this] { GuardAction([this] { NuovoClick(); }, this); });
    // The tree's menu: "Nuova categoria" and the kinds beside the other commands.
    disconnect(pmNew, nullptr, nullptr, nullptr);
    pmNew->setText(QStringLiteral("Nuovo"));
    pmNew->setMenu(NewMenu);
    pmNuovaCategoria = NewMenu->addAction(QStringLiteral("Nuova categoria"));
    connect(pmNuovaCategoria, &QAction::triggered, this, [this] {
        GuardAction(
            [this] {
                kind_ = 0;
                btnNewClick();
            },
            this);
    });
    UpdateCommands();
}

TArchiveGeneratoriForm::~TArchiveGeneratoriForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveGeneratoriForm::GetSourceDataSet(int source)
{
    db::TDataSet *ds = nullptr;
    if (source == asBase || source == asUser) {
        ds = &archives::ui::ArchivioProgramma(source).GeneratoriTermici;
    } else {
        Assert(Document != nullptr, "frmArchiveGeneratori", "a document for its source");
        if (!contabilizzazione_) contabilizzazione_ = db::NewSQLQuery(Document->Connection, SqlGeneratoriContabilizzazione());
        ds = contabilizzazione_.get();
    }
    const std::string filtro = FiltroGeneratori(mode_);
    if (filtro.empty()) {
        ds->SetFiltered(false);
    } else {
        ds->SetFilter(filtro);
        ds->SetFiltered(true);
    }
    if (!ds->Active()) ds->Open();
    return ds;
}

db::TDataSet *TArchiveGeneratoriForm::GetCombustibiliDataSet(int source)
{
    if (source == asBase || source == asUser) {
        db::TDataSet &c = archives::ui::ArchivioProgramma(source).Combustibili;
        Aperto(c);
        return &c;
    }
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    Assert(doc != nullptr, "frmArchiveGeneratori", "the document's fuels");
    Aperto(doc->Combustibili);
    return &doc->Combustibili;
}

std::string TArchiveGeneratoriForm::GetNewItemName() { return NomeNuovoGeneratore(kind_); }

void TArchiveGeneratoriForm::NuovoClick()
{
    if (btnNew->menu()) {
        NewMenu->exec(QCursor::pos());
        return;
    }
    kind_ = 0;
    btnNewClick();
}

void TArchiveGeneratoriForm::NuovoGeneratore(int Tipologia)
{
    kind_ = Tipologia;
    btnNewClick();
}

void TArchiveGeneratoriForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!isNew || !ds) return;
    const int tipo = archives::ui::TipoNuovaRiga(parent, kTipoGeneratoreTermico);
    ds->FieldByName("Tipo").SetAsInteger(tipo);
    if (tipo == 2) return;
    ds->FieldByName("Tipologia").SetValue(kind_ ? Variant(kind_) : Variant::Null());
    if (kind_) engine::ImpostaDefaultGeneratoreTipologia(ds);
}

void TArchiveGeneratoriForm::UpdateCommands()
{
    TArchiveFormBase::UpdateCommands();
    if (!NewMenu) return;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    if (!node) return;
    const bool radice = node->NodeType == 1;
    const bool tendina = !(GetArchiveSource() == asBase || radice);
    if (tendina != (btnNew->menu() != nullptr)) btnNew->setMenu(tendina ? NewMenu : nullptr);
    pmNuovaCategoria->setEnabled(radice && btnNew->isEnabled());
    for (QAction *a : NewKinds) a->setEnabled(!radice && btnNew->isEnabled());
}

void TArchiveGeneratoriForm::AfterCopyRecord(db::TDataSet &source, db::TDataSet &target)
{
    if (GetArchiveSource() != asBase) return;
    if (source.FieldByName("Tipo").AsInteger() != kTipoGeneratoreTermico) return;
    TArchiveKelvo *base = &archives::ui::ArchivioProgramma(asBase), *utente = &archives::ui::ArchivioProgramma(asUser);
    const Variant id = CombustibileInArchivioUtente(base->Connection, utente->Connection, utente->Combustibili,
                                                    source.FieldByName("Combustibile").Value());
    if (!id.IsNullOrEmpty()) target.FieldByName("Combustibile").SetValue(id);
}

void TArchiveGeneratoriForm::MultiPageCreatePage(TFramedPage &page)
{
    if (auto *p = qobject_cast<TPageBase *>(&page))
        p->BindData({TreeDataSet(), GetCombustibiliDataSet(GetArchiveSource())}, DataSource.AutoEdit());
}

} // namespace kelvo::editor::ui
