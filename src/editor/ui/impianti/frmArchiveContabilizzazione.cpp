#include "frmArchiveContabilizzazione.h"

#include "archives/ValvoleRegole.h"
#include "archives/ui/FinestraArchivio.h"
#include "document/dmDocument.h"
#include "editor/ui/impianti/frameContabilizzazione.h"
#include "framework/KelvoUtils.h"
#include "framework/ui/framePageBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCursor>
#include <QMenu>

namespace kelvo::editor::ui {

using namespace framework;
using namespace framework::ui;
namespace arc = archives;

// ---------------------------------------------------------------------------
// Shared

TArchiveContabilizzazioneBase::TArchiveContabilizzazioneBase(QWidget *owner, int itemType, std::string alias,
                                                             std::string rootName, int kind, TDocumentBase *document)
    : TArchiveFormBase(owner), itemType_(itemType), kind_(kind), alias_(std::move(alias)),
      rootName_(std::move(rootName))
{
    // Room for the ribbon and the page beside the tree; nothing here to spell-check.
    barSpelling->setVisible(false);
    archives::ui::PrepareArchiveWindow(*this, 1500, 760);
    Document = document;
    archives::ui::ImpostaImmagini(*this, itemType_);
}

TArchiveContabilizzazioneBase::~TArchiveContabilizzazioneBase()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveContabilizzazioneBase::GetSourceDataSet(int source)
{
    db::TDataSet *ds = nullptr;
    if (source == asBase || source == asUser) {
        ds = &TabellaArchivio(source);
    } else {
        if (alias_.empty() || !Document) return nullptr;
        if (!documento_)
            documento_ =
                db::NewSQLQuery(Document->Connection, arc::SqlArchivioDocumento(GetTableName(), alias_, rootName_, itemType_));
        ds = documento_.get();
    }
    if (filterKind_ >= 0) {
        ds->SetFilter(arc::FiltroTipologia(filterKind_));
        ds->SetFiltered(true);
    } else {
        ds->SetFiltered(false);
    }
    if (!ds->Active()) ds->Open();
    return ds;
}

std::string TArchiveContabilizzazioneBase::GetSQLFrom()
{
    if (GetArchiveSource() == asDocument) return arc::SqlFromDocumento(GetTableName());
    return TArchiveFormBase::GetSQLFrom();
}

void TArchiveContabilizzazioneBase::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!isNew || !ds) return;
    const int tipo = archives::ui::TipoNuovaRiga(parent, itemType_);
    ds->FieldByName("Tipo").SetAsInteger(tipo);
    if (tipo == 2) return;
    if (db::TField *t = ds->FindField("Tipologia")) t->SetAsInteger(kind_ < 0 ? 0 : kind_);
}

void TArchiveContabilizzazioneBase::MultiPageCreatePage(TFramedPage &page)
{
    if (auto *p = qobject_cast<TPageBase *>(&page)) p->BindData({TreeDataSet()}, DataSource.AutoEdit());
}

// ---------------------------------------------------------------------------
// Temperature profiles

TArchiveProfiliDiagnosiForm::TArchiveProfiliDiagnosiForm(QWidget *owner)
    : TArchiveContabilizzazioneBase(owner, arc::kTipoProfiloDiagnosi, {}, {}, -1, nullptr)
{
    setWindowTitle(QStringLiteral("Archivio profili di temperatura"));
    RegisterPage(arc::kTipoProfiloDiagnosi, PageClassOf<TProfiloDiagnosiFrame>());
    UpdateCommands();
}

db::TDataSet *TArchiveProfiliDiagnosiForm::GetSourceDataSet(int)
{
    return TArchiveContabilizzazioneBase::GetSourceDataSet(asUser);
}

db::TDataSet &TArchiveProfiliDiagnosiForm::TabellaArchivio(int)
{
    return archives::ui::ArchivioProgramma(asUser).ProfiliDiagnosi;
}

// ---------------------------------------------------------------------------
// Windows that create by kind

void TArchivePerTipologiaBase::CreaVoci(const std::vector<std::tuple<int, const char *, const char *>> &voci)
{
    NewMenu = new QMenu(this);
    pmNuovaCategoria = NewMenu->addAction(QStringLiteral("Nuova categoria"));
    pmNuovaCategoria->setObjectName(QStringLiteral("btnNuovaCategoria"));
    connect(pmNuovaCategoria, &QAction::triggered, this, [this] { GuardAction([this] { TArchiveFormBase::btnNewClick(); }, this); });
    for (const auto &[tipo, testo, nome] : voci) {
        QAction *a = NewMenu->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromLatin1(nome));
        const int t = tipo;
        connect(a, &QAction::triggered, this, [this, t] { GuardAction([this, t] { NuovoDiTipo(t); }, this); });
        NewKinds.push_back(a);
    }
    btnNew->SetOnClick([this] { GuardAction([this] { NuovoClick(); }, this); });
    disconnect(pmNew, nullptr, nullptr, nullptr);
    pmNew->setText(QStringLiteral("Nuovo"));
    connect(pmNew, &QAction::triggered, this, [this] { GuardAction([this] { NuovoClick(); }, this); });
}

void TArchivePerTipologiaBase::NuovoClick()
{
    if (btnNew->menu()) {
        NewMenu->exec(QCursor::pos());
        return;
    }
    TArchiveFormBase::btnNewClick();
}

void TArchivePerTipologiaBase::NuovoDiTipo(int Tipologia)
{
    kind_ = Tipologia;
    TArchiveFormBase::btnNewClick();
}

void TArchivePerTipologiaBase::UpdateCommands()
{
    TArchiveFormBase::UpdateCommands();
    if (!NewMenu) return;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    const bool radice = !node || node->NodeType == 1;
    const bool tendina = !(GetArchiveSource() == asBase || radice);
    if (tendina != (btnNew->menu() != nullptr)) btnNew->setMenu(tendina ? NewMenu : nullptr);
    pmNuovaCategoria->setEnabled(radice && btnNew->isEnabled());
    for (QAction *a : NewKinds) a->setEnabled(!radice && btnNew->isEnabled());
}

// ---------------------------------------------------------------------------
// Components

TArchiveComponentiForm::TArchiveComponentiForm(QWidget *owner, int kind, TDocumentBase *document)
    : TArchivePerTipologiaBase(owner, arc::kTipoComponente, "Componenti", "Componenti", kind, document)
{
    filterKind_ = kind;
    setWindowTitle(QStringLiteral("Archivio componenti"));
    RegisterPage(arc::kTipoComponente, PageClassOf<TComponenteFrame>());
    // Kind 2 has its handler but no item of its own.
    CreaVoci({{0, "Nuovo ripartitore di calore", "btnNuovoRipartitoreCalore"},
              {1, "Nuovo contatore di calore", "btnNuovoContatoreCalore"},
              {3, "Nuovo contatore volumetrico di acqua calda sanitaria", "btnNuovoContatoreAcquaCalda"}});
    UpdateCommands();
}

std::string TArchiveComponentiForm::GetNewItemName()
{
    const std::string n = arc::NomeNuovoComponente(kind_);
    return n.empty() ? TArchiveFormBase::GetNewItemName() : n;
}

db::TDataSet &TArchiveComponentiForm::TabellaArchivio(int source)
{
    return archives::ui::ArchivioProgramma(source).Contabilizzazione_Componenti;
}

// ---------------------------------------------------------------------------
// Radiators

TArchiveCorpiScaldantiForm::TArchiveCorpiScaldantiForm(QWidget *owner, TDocumentBase *document)
    : TArchiveContabilizzazioneBase(owner, arc::kTipoCorpoScaldante, "CorpiScaldanti", "Corpi scaldanti", -1,
                                    document)
{
    setWindowTitle(QStringLiteral("Archivio Corpi scaldanti"));
    RegisterPage(arc::kTipoCorpoScaldante, PageClassOf<TCorpoScaldanteFrame>());
    UpdateCommands();
}

db::TDataSet &TArchiveCorpiScaldantiForm::TabellaArchivio(int source)
{
    return archives::ui::ArchivioProgramma(source).Contabilizzazione_CorpiScaldanti;
}

// ---------------------------------------------------------------------------
// Valves

TArchiveValvoleForm::TArchiveValvoleForm(QWidget *owner, int kind, TDocumentBase *document)
    : TArchivePerTipologiaBase(owner, arc::kTipoValvola, "Valvole", "Valvole", kind, document)
{
    filterKind_ = kind;
    setWindowTitle(QStringLiteral("Archivio valvole"));
    RegisterPage(arc::kTipoValvola, PageClassOf<TValvolaFrame>());
    CreaVoci({{0, "Nuova valvola", "btnNuovaValvola"}, {1, "Nuovo detentore", "btnNuovoDetentore"}});
    UpdateCommands();
}

std::string TArchiveValvoleForm::GetNewItemName()
{
    const std::string n = arc::NomeNuovaValvola(kind_);
    return n.empty() ? TArchiveFormBase::GetNewItemName() : n;
}

db::TDataSet &TArchiveValvoleForm::TabellaArchivio(int source)
{
    return archives::ui::ArchivioProgramma(source).Contabilizzazione_Valvole;
}

db::TDataSet *TArchiveValvoleForm::PosizioniDataSet()
{
    const int source = GetArchiveSource();
    if (source == asBase || source == asUser) return &archives::ui::ArchivioProgramma(source).Contabilizzazione_PosizioniValvole;
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    return doc ? &doc->Contabilizzazione_PosizioniValvole : nullptr;
}

int TArchiveValvoleForm::CopyRecord(db::TDataSet &source, db::TDataSet &target, int position, const Variant &parentID)
{
    const int id = TArchivePerTipologiaBase::CopyRecord(source, target, position, parentID);
    if (source.FieldByName("Tipo").AsInteger() == arc::kTipoValvola) CopyValveWithPositions(source, target);
    return id;
}

void TArchiveValvoleForm::MultiPageCreatePage(TFramedPage &page)
{
    if (auto *p = qobject_cast<TPageBase *>(&page)) p->BindData({TreeDataSet(), PosizioniDataSet()}, DataSource.AutoEdit());
}

} // namespace kelvo::editor::ui
