/*
 * Builds the pipes, texts and profiles archive windows on the shared archive form. Each
 * constructor registers the page for its row type, and each GetSourceDataSet hands back an opened
 * dataset. For pipes, a fluid restriction is kept once and applied twice: as a filter on the
 * tree's dataset and as a condition in the search SQL, so the two must stay in step. A new-pipe
 * command stores its fluid before running the common "new" command, and AfterInputRecord later
 * reads it to fill the row.
 */
#include "frmArchiveTubazioni.h"

#include "archives/ui/FinestraArchivio.h"
#include "editor/ui/impianti/frameProfilo.h"
#include "editor/ui/impianti/frameTubazione.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"

#include <algorithm>
#include <QCursor>
#include <QMenu>

namespace kelvo::editor::ui {

using namespace framework;
using namespace framework::ui;

TArchiveTubazioniForm::TArchiveTubazioniForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle(QStringLiteral("Archivio tubazioni"));
    barSpelling->setVisible(false);
    archives::ui::PrepareArchiveWindow(*this);
    RegisterPage(kTipoTubazione, PageClassOf<TTubazioneFrame>());
    archives::ui::ImpostaImmagini(*this, kTipoTubazione);

    NewMenu = new QMenu(this);
    btnNuovaTubazioneAcqua = NewMenu->addAction(QStringLiteral("Nuova tubazione acqua"));
    btnNuovaTubazioneAcqua->setObjectName(QStringLiteral("btnNuovaTubazioneAcqua"));
    btnNuovaTubazioneAria = NewMenu->addAction(QStringLiteral("Nuova tubazione aria"));
    btnNuovaTubazioneAria->setObjectName(QStringLiteral("btnNuovaTubazioneAria"));
    connect(btnNuovaTubazioneAcqua, &QAction::triggered, this, [this] { GuardAction([this] { NuovaTubazione(0); }, this); });
    connect(btnNuovaTubazioneAria, &QAction::triggered, this, [this] { GuardAction([this] { NuovaTubazione(1); }, this); });
    // Whether the button carries a menu, which UpdateCommands decides from the focused node, tells
    // the two cases apart: with a menu the click offers water or air, without one it goes straight
    // to the common "new" command.
    btnNew->SetOnClick([this] {
        GuardAction(
            [this] {
                if (btnNew->menu()) {
                    NewMenu->exec(QCursor::pos());
                    return;
                }
                btnNewClick();
            },
            this);
    });
    // The connections already on the action are dropped first; otherwise one trigger would run the
    // earlier handler as well as the one connected below.
    disconnect(pmNew, nullptr, nullptr, nullptr);
    pmNew->setText(QStringLiteral("Nuovo"));
    connect(pmNew, &QAction::triggered, this, [this] { GuardAction([this] { btnNewClick(); }, this); });
    UpdateCommands();
}

TArchiveTubazioniForm::~TArchiveTubazioniForm()
{
    // The data source belongs to the base class and outlives this class's members, so it must let
    // go of the dataset here, before documento_ is destroyed.
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

// The word follows the last new-pipe command, not the focused row; before any command it is the
// water one.
std::string TArchiveTubazioniForm::GetItemWord()
{
    return nuovo_ == 1 ? "tubazione con aria" : "tubazione con acqua";
}

void TArchiveTubazioniForm::ApplicaFiltro(db::TDataSet &ds)
{
    // The filter has to be switched off explicitly, because the dataset can still carry one from
    // an earlier SetFiltroFluido.
    if (fluido_ < 0) {
        ds.SetFiltered(false);
        return;
    }
    ds.SetFilter("(TipoFluido = NULL) OR (TipoFluido = " + std::to_string(fluido_) + ")");
    ds.SetFiltered(true);
}

// Returns null for the document source while no document is set. Otherwise the current restriction
// is put on the dataset before it is opened, so the tree starts out restricted.
db::TDataSet *TArchiveTubazioniForm::GetSourceDataSet(int source)
{
    db::TDataSet *ds = nullptr;
    if (source == asBase || source == asUser) {
        ds = &archives::ui::ArchivioProgramma(source).Tubazioni;
    } else {
        if (!Document) return nullptr;
        // The document's pipe types under one root of their own.
        if (!documento_)
            documento_ = db::NewSQLQuery(
                Document->Connection,
                "SELECT ID, ParentID, Posizione, Tipo, Nome, TipoTubazione, Forma, a, b, d, n, U, TipoFluido, s1, s2, "
                "s3, l1, l2, l3, z, lG, Doppia, E, Interna FROM Tubazioni WHERE ParentID = 0 "
                "UNION SELECT 0, NULL, 1, 1, 'Tubazioni', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL ORDER BY 1");
        // The query is created once and kept by the window. Its second SELECT adds a row with ID
        // 0, no parent and Tipo 1, from which the document's rows, all with ParentID 0, can hang.
        ds = documento_.get();
    }
    ApplicaFiltro(*ds);
    if (!ds->Active()) ds->Open();
    return ds;
}

// For the document a flat SELECT is composed from the search fields, whose semicolons become
// commas: "Nome;U" gives "SELECT ID, Nome,U FROM ...". The other sources keep the base query.
std::string TArchiveTubazioniForm::GetFindSql()
{
    if (GetArchiveSource() != framework::asDocument) return TArchiveFormBase::GetFindSql();
    std::string campi = GetSearchFields();
    std::replace(campi.begin(), campi.end(), ';', ',');
    std::string sql = "SELECT ID, " + campi + " FROM " + GetSQLFrom();
    const std::string condizione = GetSQLWhere();
    if (!condizione.empty()) sql += " WHERE (" + condizione + ")";
    return sql;
}

// The parentheses keep the OR from escaping the base condition: with base "x" and water chosen the
// result is "(x) AND ((TipoFluido IS NULL) OR (TipoFluido = 0))". Rows without a fluid therefore
// match under either restriction.
std::string TArchiveTubazioniForm::GetSQLWhere()
{
    const std::string base = TArchiveFormBase::GetSQLWhere();
    if (fluido_ < 0) return base;
    const std::string f = "(TipoFluido IS NULL) OR (TipoFluido = " + std::to_string(fluido_) + ")";
    return base.empty() ? f : "(" + base + ") AND (" + f + ")";
}

// Turns the caller's code into the stored one: 1 becomes 0, 2 becomes 1, and 3 or any other value
// becomes -1. With no tree dataset yet, the value waits for GetSourceDataSet to apply it.
void TArchiveTubazioniForm::SetFiltroFluido(int Fluidi)
{
    fluido_ = Fluidi == 1 ? 0 : Fluidi == 2 ? 1 : -1;
    if (db::TDataSet *ds = TreeDataSet()) ApplicaFiltro(*ds);
}

void TArchiveTubazioniForm::NuovaTubazione(int Fluido)
{
    // Must be set before the command runs, since GetItemWord and AfterInputRecord read it.
    nuovo_ = Fluido;
    btnNewClick();
}

// Acts on new rows only. The row type comes from the parent node; a row of type 2 gets that type
// and nothing else, so no fluid is written to it. For pipes the defaults depend on the fluid, and
// Forma is set for air alone.
void TArchiveTubazioniForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!isNew || !ds) return;
    const int tipo = archives::ui::TipoNuovaRiga(parent, kTipoTubazione);
    ds->FieldByName("Tipo").SetAsInteger(tipo);
    if (tipo == 2) return;
    ds->FieldByName("TipoFluido").SetValue(nuovo_);
    ds->FieldByName("TipoTubazione").SetValue(0);
    if (nuovo_ == 1) {
        ds->FieldByName("n").SetValue(1);
        ds->FieldByName("Forma").SetValue(0);
    } else {
        ds->FieldByName("n").SetValue(0);
    }
}

void TArchiveTubazioniForm::UpdateCommands()
{
    // The base goes first because the enabled state of btnNew, read further down, decides whether
    // the two menu actions are allowed.
    TArchiveFormBase::UpdateCommands();
    if (!NewMenu) return;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    if (!node) return;
    const bool radice = node->NodeType == 1;
    // The comparison is true just when the button is in the wrong state, a root with a menu or
    // another node without one, so setMenu is called only on a change.
    if (radice == (btnNew->menu() != nullptr)) btnNew->setMenu(radice ? nullptr : NewMenu);
    const bool ammesso = btnNew->isEnabled() && (node->NodeType == 2 || node->NodeType == kTipoTubazione);
    btnNuovaTubazioneAcqua->setEnabled(ammesso);
    btnNuovaTubazioneAria->setEnabled(ammesso);
}

// ---------------------------------------------------------------------------

TArchiveTestiForm::TArchiveTestiForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle(QStringLiteral("Archivio testi"));
    archives::ui::PrepareArchiveWindow(*this);
    RegisterPage(kTipoTesto, PageClassOf<TTestoMemoFrame>());
    archives::ui::ImpostaImmagini(*this, kTipoTesto);
}

TArchiveTestiForm::~TArchiveTestiForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveTestiForm::GetSourceDataSet(int source)
{
    // Texts come from the two program archives only; any other source, the document included, has
    // no dataset.
    if (source != asBase && source != asUser) return nullptr;
    db::TDataSet &t = archives::ui::ArchivioProgramma(source).Testi;
    if (!t.Active()) t.Open();
    return &t;
}

void TArchiveTestiForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (isNew && ds) ds->FieldByName("Tipo").SetAsInteger(archives::ui::TipoNuovaRiga(parent, kTipoTesto));
}

TArchiveProfiliForm::TArchiveProfiliForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle(QStringLiteral("Archivio profili"));
    barSpelling->setVisible(false);
    archives::ui::PrepareArchiveWindow(*this);
    RegisterPage(kTipoProfilo, PageClassOf<TProfiloFrame>());
    // The source choice is fixed to the user archive, in line with GetSourceDataSet, which ignores
    // the source it is given.
    btnSelectBase->setVisible(false);
    PressSource(asUser);
    archives::ui::ImpostaImmagini(*this, kTipoProfilo);
}

TArchiveProfiliForm::~TArchiveProfiliForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

// Profiles are always the user archive's.
db::TDataSet *TArchiveProfiliForm::GetSourceDataSet(int)
{
    db::TDataSet &p = archives::ui::ArchivioProgramma(asUser).Profili;
    if (!p.Active()) p.Open();
    return &p;
}

void TArchiveProfiliForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (isNew && ds) ds->FieldByName("Tipo").SetAsInteger(archives::ui::TipoNuovaRiga(parent, kTipoProfilo));
}

// Returns false and leaves Ore untouched unless a profile row is focused and can be reached in the
// dataset.
bool TArchiveProfiliForm::ProfiloSelezionato(Variant &Ore)
{
    const TDBVirtualNode *n = Tree->Data().FocusedNode();
    if (!n || n->NodeType != kTipoProfilo) return false;
    db::TDataSet *riga = TreeDataSet();
    if (!riga || !riga->Active()) return false;
    // The dataset's cursor may stand on another row than the focused node, so it is moved by ID
    // when the two differ. IsEmpty is tested first so that ID is not read without a row.
    if ((riga->IsEmpty() || riga->FieldByName("ID").Value() != n->Key) && !riga->Locate("ID", n->Key)) return false;
    Ore = riga->FieldByName("Profilo").Value();
    return true;
}

} // namespace kelvo::editor::ui
