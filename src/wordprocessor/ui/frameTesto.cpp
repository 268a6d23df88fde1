/*
 * Keeps a rich-text editor and one field of the data source's current record in step. Data-source
 * events bring text in through LoadText and take it out through SaveText, while editor events put
 * the record into edit. Two pieces of shared state steer this: loadedRecord_ tells whether the
 * editor already holds the current record's text, and lock_ marks changes the page makes itself,
 * so that they don't count as typing. Nothing is loaded before the first show, which initialises
 * the editor.
 */
#include "frameTesto.h"

#include "lib/util/GenUtils.h"

#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/WordProcessorForm.h"

#include <QVBoxLayout>

namespace kelvo::framework::ui {

namespace {
struct HourglassCursor {
    HourglassCursor() { PushHourglassCursor(); }
    ~HourglassCursor() { PopCursor(); }
};
} // namespace

TTestoFrame::TTestoFrame(QWidget *owner) : TPageBase(owner)
{
    HourglassCursor hourglass;
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    // Without the word-processing engine the page stays empty (the window
    // said why).
    editor_ = wp::TWordProcessorForm::New(Content());
    // The handlers below use editor_ unchecked, so they are installed only once it exists. Without
    // it shown_ also stays false, which keeps LoadText from running.
    if (!editor_) return;
    editor_->setObjectName("Editor");
    layout->addWidget(editor_);
    editor_->OnChange = [this] { EditorChanged(); };
    editor_->OnEnter = [this] { EditorEnter(); };
    editor_->OnExit = [this] { EditorLeave(); };
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) { DataSourceDataChange(field); };
    DataSource.OnStateChange = [this](db::TDataSource &) { DataSourceStateChange(); };
    DataSource.OnUpdateData = [this](db::TDataSource &) { DataSourceUpdateData(); };
}

TTestoFrame::~TTestoFrame()
{
    // The data source outlives this part of the page: its events must not
    // reach a half-destroyed frame.
    DataSource.OnDataChange = nullptr;
    DataSource.OnStateChange = nullptr;
    DataSource.OnUpdateData = nullptr;
    if (!editor_) return;
    editor_->OnChange = nullptr;
    editor_->OnEnter = nullptr;
    editor_->OnExit = nullptr;
}

bool TTestoFrame::IsEmptyText(const QString &plainText)
{
    // Two line breaks or a single blank already count as text.
    return plainText.isEmpty() || plainText == QStringLiteral("\r\n") || plainText == QStringLiteral("\n") ||
           plainText == QString(QChar::ParagraphSeparator);
}

void TTestoFrame::SetFieldName(const std::string &name)
{
    if (name == fieldName_) return;
    fieldName_ = name;
    if (shown_) LoadText();
}

void TTestoFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    if (!editor_) return;
    Lock lock(*this);
    editor_->SetReadOnly(!editable);
}

db::TDataSet *TTestoFrame::OpenDataSet() const
{
    db::TDataSet *ds = DataSource.DataSet();
    return ds && ds->Active() ? ds : nullptr;
}

int64_t TTestoFrame::CurrentID() const
{
    db::TDataSet *ds = OpenDataSet();
    db::TField *id = ds ? ds->FindField("ID") : nullptr;
    if (!id) return -1;
    Variant v = id->Value();
    return v.IsNullOrEmpty() ? -1 : v.AsInt64();
}

void TTestoFrame::showEvent(QShowEvent *event)
{
    TPageBase::showEvent(event);
    // Only the first show gets past this. shown_ is set after InitEditor, so no load reaches an
    // uninitialised editor, and before LoadText, which does nothing while it is false.
    if (shown_ || !editor_) return;
    HourglassCursor hourglass;
    editor_->InitEditor();
    shown_ = true;
    LoadText();
}

bool TTestoFrame::ComputeEmpty()
{
    empty_ = IsEmptyText(editor_->PlainText());
    return empty_;
}

void TTestoFrame::ClearEditor()
{
    Lock lock(*this);
    editor_->ClearText();
}

void TTestoFrame::LoadText()
{
    db::TDataSet *ds = OpenDataSet();
    if (!ds || fieldName_.empty() || !shown_) return;
    {
        Lock lock(*this);
        BeforeLoadText();
        editor_->LoadFromField(ds->FieldByName(fieldName_));
        ComputeEmpty();
        if (empty_ && Editable()) {
            // An empty field never shows stray formatting.
            if (editor_->Editor()->hasFocus() && parentWidget()) parentWidget()->setFocus();
            ClearEditor();
        }
    }
    loadedRecord_ = CurrentID();
}

void TTestoFrame::SaveText()
{
    db::TDataSet *ds = OpenDataSet();
    if (!ds || fieldName_.empty()) return;
    db::TDataSetState state = ds->State();
    if (state != db::dsEdit && state != db::dsInsert && state != db::dsSetKey) return;
    bool empty = ComputeEmpty();
    // An untouched text leaves the field as it is. After a write the modified flag is cleared
    // under the lock, so a change event from the reset is not taken for typing.
    if (editor_->IsModified()) {
        db::TField &field = ds->FieldByName(fieldName_);
        if (empty)
            field.SetValue(Variant::Null());
        else
            editor_->SaveToField(field);
        Lock lock(*this);
        editor_->Editor()->ResetModified(false);
    }
}

void TTestoFrame::DataSourceDataChange(db::TField *field)
{
    // A non-null field means that one field changed, not the record, so the text stays.
    if (field) return;
    db::TDataSet *ds = OpenDataSet();
    if (!ds) return;
    if (ds->State() == db::dsBrowse) {
        // After a cancel loadedRecord_ is still -1 and the text is read again. After a post
        // DataSourceUpdateData has set it to the record's ID, so the text just written is not
        // reloaded. A record without an ID gives -1 and is reloaded each time.
        if (CurrentID() != loadedRecord_ || loadedRecord_ < 0) LoadText();
    } else if (ds->State() == db::dsInsert && !editor_->IsModified()) {
        // A new record must not show (and, once typed into, store) the text
        // of the record that was current before it.
        LoadText();
        loadedRecord_ = -1;
    }
}

void TTestoFrame::DataSourceStateChange()
{
    db::TDataSetState state = DataSource.State();
    if (state == db::dsEdit || state == db::dsInsert || state == db::dsSetKey) loadedRecord_ = -1;
}

void TTestoFrame::DataSourceUpdateData()
{
    SaveText();
    loadedRecord_ = CurrentID();
}

void TTestoFrame::EditorChanged()
{
    if (!shown_ || lock_ > 0 || !editor_->IsModified()) return;
    db::TDataSet *ds = OpenDataSet();
    // Once Edit() has succeeded the state is no longer dsBrowse, so further typing returns here.
    if (!ds || ds->State() != db::dsBrowse) return;
    try {
        DataSource.Edit();
    } catch (...) {
        // The record cannot be edited: the editor shows the record again.
        LoadText();
        throw;
    }
}

void TTestoFrame::EditorEnter()
{
    db::TDataSet *ds = OpenDataSet();
    if (!Editable() || !ds || ds->State() != db::dsBrowse || !ComputeEmpty()) return;
    ClearEditor();
}

void TTestoFrame::EditorLeave()
{
    db::TDataSet *ds = OpenDataSet();
    if (!Editable() || !ds || ds->State() != db::dsBrowse) return;
    if (ComputeEmpty()) ClearEditor();
}

} // namespace kelvo::framework::ui
