#include "archives/ui/frmArchiveCombustibili.h"

#include "archives/ArchivioCombustibili.h"
#include "archives/ui/frameCombustibile.h"
#include "document/dmDocument.h"
#include "framework/ui/dlgRicerca.h"
#include "framework/ui/framePageBase.h"
#include "archives/ui/FinestraArchivio.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QTimer>

namespace kelvo::archives::ui {

using namespace framework;
using namespace framework::ui;

namespace {

constexpr int kTipoCombustibile = 61;


} // namespace

TArchiveCombustibiliForm::TArchiveCombustibiliForm(QWidget *owner, bool OffriElettricita)
    : TArchiveFormBase(owner), electricity_(OffriElettricita)
{
    setWindowTitle(QStringLiteral("Archivio combustibili"));
    // Room for the ribbon and the page beside the tree; nothing here to spell-check.
    barSpelling->setVisible(false);
    PrepareArchiveWindow(*this);
    ImpostaImmagini(*this, kTipoCombustibile);
}

TArchiveCombustibiliForm::~TArchiveCombustibiliForm()
{
    Tree->Model().OnGetImageIndex = nullptr;
    DataSource.SetDataSet(nullptr);
}

db::TDataSet *TArchiveCombustibiliForm::GetSourceDataSet(int source)
{
    if (source == asBase || source == asUser) {
        TArchiveKelvo *a = &ArchivioProgramma(source);
        if (!ImportMode() || !electricity_) {
            if (!a->Combustibili.Active()) a->Combustibili.Open();
            return &a->Combustibili;
        }
        // The picker's own dataset, with the electricity entry.
        std::unique_ptr<db::TQXQuery> &q = conElettricita_[source];
        if (!q) {
            q = db::NewSQLQuery(a->Connection, SqlCombustibiliConElettricita(a->Connection));
            q->Open();
        }
        return q.get();
    }
    Assert(Document != nullptr, "frmArchiveCombustibili", "a document for its source");
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    const bool contabilizzazione = doc && doc->IsContabilizzazione();
    // Read afresh at every request: the document may have changed meanwhile.
    if (documento_ && DataSource.DataSet() == documento_.get()) DataSource.SetDataSet(nullptr);
    documento_ =
        db::NewSQLQuery(Document->Connection, SqlCombustibiliDocumento(Document->Connection, contabilizzazione, ImportMode()));
    documento_->Open();
    return documento_.get();
}

void TArchiveCombustibiliForm::SetupTree()
{
    if (!pageRegistered_) {
        pageRegistered_ = true;
        RegisterPage(kTipoCombustibile, PageClassOf<TCombustibileFrame>());
    }
    if (documentOnly_) {
        btnSelectBase->setVisible(false);
        btnSelectUser->setVisible(false);
        btnSelectDocument->setVisible(true);
        PressSource(asDocument);
        barSelect->setVisible(false);
    }
    TArchiveFormBase::SetupTree();
    // The base turns typing into an edit for the user archive only; the
    // document's fuels are edited too (their price is the scenarios').
    DataSource.SetAutoEdit(Modificabile());
    if (documentOnly_ && focusID_ != 0) {
        const int id = focusID_;
        focusID_ = 0;
        db::TDataSet *ds = TreeDataSet();
        if (ds && ds->Locate("ID", id) && !focusPath_.isEmpty()) {
            const QString path = focusPath_.left(255);
            QTimer::singleShot(0, this, [this, id, path] { FocusControl(id, path); });
        }
    }
    // Read with its controls off, so that the tree is built once; the page's
    // editors follow the dataset's edits only with them on.
    if (documento_ && TreeDataSet() == documento_.get()) documento_->EnableControls();
}

bool TArchiveCombustibiliForm::Execute(TDocumentBase *document, int IDCombustibile, const std::string &Percorso)
{
    documentOnly_ = IDCombustibile != 0 && document != nullptr;
    focusID_ = documentOnly_ ? IDCombustibile : 0;
    focusPath_ = QString::fromStdString(Percorso);
    bool ok = false;
    try {
        ok = TArchiveFormBase::Execute(document);
    } catch (...) {
        if (auto *doc = dynamic_cast<document::TDocument *>(document)) db::RequeryDataSet(doc->Combustibili);
        throw;
    }
    if (auto *doc = dynamic_cast<document::TDocument *>(document))
        if (doc->Combustibili.Active()) db::RequeryDataSet(doc->Combustibili);
    return ok;
}


void TArchiveCombustibiliForm::AfterInputRecord(TDBVirtualNode *parent, TInputFormBase &, bool isNew)
{
    db::TDataSet *ds = TreeDataSet();
    if (!isNew || !ds) return;
    ds->FieldByName("Tipo").SetAsInteger(TipoNuovaRiga(parent, kTipoCombustibile));
}

bool TArchiveCombustibiliForm::Modificabile() const { return GetArchiveSource() != asBase && !ImportMode(); }

void TArchiveCombustibiliForm::MultiPageCreatePage(TFramedPage &page)
{
    if (auto *p = qobject_cast<TPageBase *>(&page))
        BindPageDataSet(*p, TreeDataSet(), Modificabile());
}

void TArchiveCombustibiliForm::btnFindClick()
{
    if (GetArchiveSource() != asDocument || !Document) {
        TArchiveFormBase::btnFindClick();
        return;
    }
    db::TDataSet *ds = TreeDataSet();
    if (!ds) return;
    auto *doc = dynamic_cast<document::TDocument *>(Document);
    const bool contabilizzazione = doc && doc->IsContabilizzazione();
    std::string fields = GetSearchFields();
    std::string list = fields;
    for (char &c : list)
        if (c == ';') c = ',';
    std::string where = GetSQLWhere();
    if (contabilizzazione) where = where.empty() ? "Elettrico = False" : "(" + where + ") AND Elettrico = False";
    const std::string sql = "SELECT ID, " + list + " FROM " +
                            (contabilizzazione ? std::string("Contabilizzazione_Combustibili") : GetSQLFrom()) +
                            (where.empty() ? "" : " WHERE (" + where + ")");
    std::vector<std::string> names {fields};
    TRicercaForm dialog(this);
    if (dialog.Execute(&Document->Connection, sql, names, {GetSearchColumns()}, GetSearchCaptions(), GetSearchWidths(),
                       "ID"))
        ds->Locate("ID", dialog.GetSelectedID());
}

} // namespace kelvo::archives::ui
