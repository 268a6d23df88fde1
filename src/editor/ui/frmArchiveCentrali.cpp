/*
 * Lists the electric plants of the open document as a tree under one made-up root, so that one can
 * be picked. The rows come from a query that this window owns and builds on first request, not
 * from an archive, which is why both archive buttons are hidden. The type constant ties together
 * the icons, the filter and the reading of the selection.
 */
#include "editor/ui/frmArchiveCentrali.h"

#include "archives/ui/FinestraArchivio.h"
#include "framework/dmDocumentBase.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::editor::ui {

using namespace framework;
using namespace framework::ui;

namespace {
// The query text in GetSourceDataSet repeats this value as a literal 115, so the two must change
// together.
constexpr int kTipoCentraleElettrica = 115;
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
    // The query is a member of this class and is destroyed before the base part, so the source has
    // to drop it first.
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveCentraliElettricheForm::GetSourceDataSet(int source)
{
    if (source != asDocument || !Document) return nullptr;
    // Built once and kept, bound to the connection the document has at that moment. The second
    // half of the UNION supplies the root, with ID 1, type 1 and no parent; each plant gets
    // ParentID 1 and so hangs under it. The LEFT JOIN keeps a row that has no match in
    // CentraliElettriche, with a null CentraleID.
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
    // An empty base filter gives "(Tipo = 115)"; a base filter X gives "X AND (Tipo = 115)".
    return base.empty() ? tipo : base + " AND " + tipo;
}

int TArchiveCentraliElettricheForm::IDSelezionato()
{
    TDBVirtualNode *n = Tree->Data().FocusedNode();
    // The root has node type 1, so it fails the type test and gives 0 like an empty selection.
    if (!n || n->NodeType != kTipoCentraleElettrica || n->Key.IsNullOrEmpty()) return 0;
    return n->Key.AsInteger();
}

} // namespace kelvo::editor::ui
