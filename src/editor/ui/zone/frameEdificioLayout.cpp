#include "frameEdificioLayout.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/frmEdificio.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/ui/frmEdificioLayout.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using layout::ui::TEdificioLayoutForm;

// Follows the tree record: a new node loads, a post saves, the return to
// browse discards what was not saved.
class TEdificioLayoutFrame::TLink : public db::TDataLink {
public:
    explicit TLink(TEdificioLayoutFrame &page) : page_(page) {}

protected:
    void ActiveChanged() override { page_.CaricaLayout(); }
    void DataSetScrolled(int) override { page_.CaricaLayout(); }
    void RecordChanged(db::TField *field) override
    {
        if (!field && DataSet() && DataSet()->State() == db::dsBrowse)
            page_.CaricaLayout();
    }
    void UpdateData() override
    {
        if (!page_.editor_ || !DataSet())
            return;
        const db::TDataSetState s = DataSet()->State();
        if (s != db::dsEdit && s != db::dsInsert) {
            // Nothing is stored outside an edit: the page says so instead of failing.
            page_.Disable("Il disegno non può essere salvato: il nodo non è in modifica.");
            return;
        }
        page_.editor_->SaveLayout();
        page_.lastID_ = DataSet()->FieldByName("ID").AsInteger();
    }
    void EditingChanged() override
    {
        if (page_.editor_ && DataSet() && DataSet()->State() == db::dsBrowse)
            page_.editor_->RevertLayout();
    }

private:
    TEdificioLayoutFrame &page_;
};

TEdificioLayoutFrame::TEdificioLayoutFrame(QWidget *owner) : TPageBase(owner)
{
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    lblProblema_ = new QLabel(Content());
    lblProblema_->setObjectName("lblProblema");
    lblProblema_->setWordWrap(true);
    lblProblema_->setMargin(8);
    lblProblema_->setVisible(false);
    layout->addWidget(lblProblema_);
    setWidgetResizable(true);

    document_ = dynamic_cast<document::TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    if (!document_) {
        Disable("La pagina del disegno non trova il progetto a cui appartiene.");
        return;
    }
    auto *storage = dynamic_cast<layout::TLayoutStorage *>(document_->LayoutStorage());
    if (!storage) {
        Disable("Il disegno del progetto non è disponibile.");
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        editor_ = framework::ui::TRibbonForm::Create<TEdificioLayoutForm>(Content(), storage);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        Disable(QString("Impossibile aprire il disegno: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    QApplication::restoreOverrideCursor();
    editor_->setWindowFlags(Qt::Widget);
    editor_->setVisible(false);
    layout->addWidget(editor_, 1);
    editor_->OnModified = [this] { EditaDataSet(); };
    armed_ = true;
    link_ = std::make_unique<TLink>(*this);
    link_->SetDataSource(&DataSource);
}

TEdificioLayoutFrame::~TEdificioLayoutFrame()
{
    link_.reset();
    delete editor_.data();
}

void TEdificioLayoutFrame::Disable(const QString &problem)
{
    lblProblema_->setText(problem);
    lblProblema_->setVisible(true);
    if (editor_)
        editor_->setEnabled(false);
}

QString TEdificioLayoutFrame::Problem() const { return lblProblema_->isVisible() ? lblProblema_->text() : QString(); }

db::TDataSet *TEdificioLayoutFrame::Albero() const { return link_ ? link_->DataSet() : nullptr; }

void TEdificioLayoutFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    CaricaLayout();
}

QList<QWidget *> TEdificioLayoutFrame::GetReadOnlyExceptions()
{
    QList<QWidget *> r = TPageBase::GetReadOnlyExceptions();
    if (editor_)
        r << editor_->CanvasView();
    return r;
}

void TEdificioLayoutFrame::EditaDataSet()
{
    db::TDataSet *ds = Albero();
    if (armed_ && ds && ds->State() == db::dsBrowse)
        ds->Edit();
}

void TEdificioLayoutFrame::CaricaLayout()
{
    db::TDataSet *ds = Albero();
    if (!editor_ || !ds || !ds->Active() || ds->IsEmpty() || ds->FieldByName("Tipo").AsInteger() != document::tree::kLayout)
        return;
    const int id = ds->FieldByName("ID").AsInteger();
    if (id == lastID_)
        return;
    armed_ = false;
    try {
        editor_->RefreshLayout();
    } catch (const std::exception &e) {
        armed_ = true;
        lastID_ = id;
        Disable(QString("Impossibile mostrare il disegno: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    armed_ = true;
    lastID_ = id;
    auto *storage = dynamic_cast<layout::TLayoutStorage *>(document_->LayoutStorage());
    if (storage && storage->LastLoadReport().Malformed)
        Disable(QString::fromStdString("Il disegno memorizzato nel progetto non è leggibile (" +
                                       storage->LastLoadReport().Problem + ")."));
    else if (!editor_->isEnabled() || lblProblema_->isVisible()) {
        lblProblema_->setVisible(false);
        editor_->setEnabled(true);
    }
}

bool TEdificioLayoutFrame::LocateObject(const std::string &reference)
{
    const std::optional<layout::TLayoutObjectRef> ref = layout::ParseLayoutObjectRef(reference);
    if (!editor_ || !editor_->isEnabled() || !ref)
        return false;
    editor_->LocateObject(ref->Object, ref->FieldPath, ref->Index);
    return true;
}

void TEdificioLayoutFrame::showEvent(QShowEvent *event)
{
    TPageBase::showEvent(event);
    if (editor_ && !editor_->isVisible()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CaricaLayout();
        QApplication::restoreOverrideCursor();
        editor_->setVisible(true);
    }
}

void RegistraPaginaLayout()
{
    RegistraPaginaEdificio(document::tree::kLayout, framework::ui::PageClassOf<TEdificioLayoutFrame>());
}

} // namespace kelvo::editor::ui
