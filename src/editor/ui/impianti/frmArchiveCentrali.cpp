#include "frmArchiveCentrali.h"

#include "archives/ui/FinestraArchivio.h"
#include "document/dmDocument.h"
#include "editor/ui/impianti/frameEdificioCentraleTermica.h"
#include "framework/dmDocumentBase.h"
#include "framework/ui/framePageBase.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::editor::ui {

using namespace framework;
using namespace framework::ui;

namespace {
constexpr int kTipoCentraleElettrica = 115;
constexpr int kTipoCentraleTermica = 117;

int Selezionato(TArchiveFormBase &w, int tipo)
{
    TDBVirtualNode *n = w.Tree->Data().FocusedNode();
    if (!n || n->NodeType != tipo || n->Key.IsNullOrEmpty()) return 0;
    return n->Key.AsInteger();
}
} // namespace

TArchiveCentraliTermicheForm::TArchiveCentraliTermicheForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle(QStringLiteral("Archivio centrali termiche"));
    barSpelling->setVisible(false);
    archives::ui::PrepareArchiveWindow(*this);
    RegisterPage(kTipoCentraleTermica, PageClassOf<TEdificioCentraleTermicaFrame>());
    archives::ui::ImpostaImmagini(*this, kTipoCentraleTermica);
    btnSelectBase->setVisible(false);
    btnSelectUser->setVisible(false);
    PressSource(asDocument);
}

TArchiveCentraliTermicheForm::~TArchiveCentraliTermicheForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveCentraliTermicheForm::GetSourceDataSet(int source)
{
    if (source != asDocument || !Document) return nullptr;
    if (!centrali_)
        centrali_ = db::NewSQLQuery(Document->Connection,
                                    "SELECT ID, Nome, Tipo, ParentID, Posizione FROM (SELECT ID, Nome, Tipo, 1 AS ParentID, "
                                    "Posizione FROM Tree WHERE Tipo = 117 UNION SELECT 1, 'Centrali termiche', 1, NULL, 1 "
                                    "FROM DatiGenerali) AS Tree ORDER BY ParentID, Posizione");
    if (!centrali_->Active()) centrali_->Open();
    return centrali_.get();
}

std::string TArchiveCentraliTermicheForm::GetSQLWhere()
{
    const std::string base = TArchiveFormBase::GetSQLWhere();
    const std::string tipo = "(Tipo = " + std::to_string(kTipoCentraleTermica) + ")";
    return base.empty() ? tipo : base + " AND " + tipo;
}

int TArchiveCentraliTermicheForm::IDSelezionato() { return Selezionato(*this, kTipoCentraleTermica); }

void TArchiveCentraliTermicheForm::TreeFocusChanged(TDBVirtualNode *node)
{
    // The page shows the document's own plant row, never for editing.
    if (auto *doc = dynamic_cast<document::TDocument *>(Document); doc && node && node->NodeType == kTipoCentraleTermica) {
        if (!doc->CentraliTermiche.Active()) doc->CentraliTermiche.Open();
        doc->CentraliTermiche.Locate("ID", node->Key);
    }
    TArchiveFormBase::TreeFocusChanged(node);
}

void TArchiveCentraliTermicheForm::MultiPageCreatePage(TFramedPage &page)
{
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    if (auto *p = qobject_cast<TPageBase *>(&page); p && doc) p->BindData({&doc->CentraliTermiche}, false);
}

TArchiveCentraliElettricheForm::TArchiveCentraliElettricheForm(QWidget *owner) : TArchiveFormBase(owner)
{
    setWindowTitle(QStringLiteral("Archivio centrali elettriche"));
    barSpelling->setVisible(false);
    archives::ui::PrepareArchiveWindow(*this);
    archives::ui::ImpostaImmagini(*this, kTipoCentraleElettrica);
    // The document's plants only.
    btnSelectBase->setVisible(false);
    btnSelectUser->setVisible(false);
    PressSource(asDocument);
}

TArchiveCentraliElettricheForm::~TArchiveCentraliElettricheForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveCentraliElettricheForm::GetSourceDataSet(int source)
{
    if (source != asDocument || !Document) return nullptr;
    if (!centrali_)
        centrali_ = db::NewSQLQuery(
            Document->Connection,
            "SELECT Tree.ID, Tree.Nome, Tree.Tipo, Tree.ParentID, Tree.Posizione, CentraliElettriche.ID AS CentraleID "
            "FROM (SELECT ID, Nome, Tipo, 1 AS ParentID, Posizione FROM Tree WHERE (Tipo = 115) AND (Scenario = False) "
            "UNION SELECT 1, 'Centrali elettriche', 1, NULL, 1 FROM DatiGenerali) AS Tree "
            "LEFT JOIN CentraliElettriche ON Tree.ID = CentraliElettriche.ID ORDER BY Tree.ParentID, Tree.Posizione");
    if (!centrali_->Active()) centrali_->Open();
    return centrali_.get();
}

std::string TArchiveCentraliElettricheForm::GetSQLWhere()
{
    const std::string base = TArchiveFormBase::GetSQLWhere();
    const std::string tipo = "(Tipo = " + std::to_string(kTipoCentraleElettrica) + ")";
    return base.empty() ? tipo : base + " AND " + tipo;
}

int TArchiveCentraliElettricheForm::IDSelezionato() { return Selezionato(*this, kTipoCentraleElettrica); }

} // namespace kelvo::editor::ui
