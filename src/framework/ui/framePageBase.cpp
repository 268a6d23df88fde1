#include "framework/ui/framePageBase.h"

#include "framework/ui/frmRibbon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kelvo::framework::ui {

using db::TDataSet;

TFieldBinding::TFieldBinding(db::TDataSource &source, QWidget *editor, std::string fieldName, Getter get, Setter set)
    : editor_(editor), fieldName_(std::move(fieldName)), get_(std::move(get)), set_(std::move(set))
{
    SetDataSource(&source);
    Read();
}

TFieldBinding::~TFieldBinding()
{
    detaching_ = true;
    SetDataSource(nullptr);
}

db::TField *TFieldBinding::Field() const
{
    TDataSet *ds = DataSet();
    return ds && ds->Active() ? ds->FindField(fieldName_) : nullptr;
}

void TFieldBinding::Read()
{
    // Entering edit mode refreshes the links: what was just typed stays.
    if (entering_ || detaching_) return;
    reading_ = true;
    db::TField *f = Field();
    set_(f ? f->Value() : Variant::Null());
    reading_ = false;
    pending_ = false;
}

void TFieldBinding::RecordChanged(db::TField *field)
{
    if (!field || field->FieldName() == fieldName_) Read();
}

void TFieldBinding::EditingChanged()
{
    if (!Editing()) pending_ = false;
}

void TFieldBinding::UserChanged()
{
    if (reading_) return;
    db::TField *f = Field();
    entering_ = true;
    bool editing = false;
    try {
        editing = f && Edit() && f->CanModify();
    } catch (...) {
        entering_ = false;
        Read();
        throw;
    }
    entering_ = false;
    if (!editing) {
        // Not editable now: the editor keeps showing the record.
        Read();
        return;
    }
    pending_ = true;
}

void TFieldBinding::Commit()
{
    if (!pending_) return;
    db::TField *f = Field();
    pending_ = false;
    if (!f || !Editing()) return;
    f->SetValue(get_());
}

namespace {
QString ToText(const Variant &v) { return v.IsNullOrEmpty() ? QString() : QString::fromStdString(v.AsString()); }
Variant FromText(const QString &s) { return s.isEmpty() ? Variant::Null() : Variant(s.toStdString()); }
} // namespace

std::unique_ptr<TFieldBinding> BindLineEdit(db::TDataSource &source, QLineEdit *editor, const std::string &field)
{
    auto b = std::make_unique<TFieldBinding>(
        source, editor, field, [editor] { return FromText(editor->text()); },
        [editor](const Variant &v) { editor->setText(ToText(v)); });
    TFieldBinding *raw = b.get();
    QObject::connect(editor, &QLineEdit::textEdited, editor, [raw] { raw->UserChanged(); });
    QObject::connect(editor, &QLineEdit::editingFinished, editor, [raw] { raw->Commit(); });
    return b;
}

std::unique_ptr<TFieldBinding> BindCheckBox(db::TDataSource &source, QCheckBox *editor, const std::string &field)
{
    auto b = std::make_unique<TFieldBinding>(
        source, editor, field, [editor] { return Variant(editor->isChecked()); },
        [editor](const Variant &v) { editor->setChecked(!v.IsNullOrEmpty() && v.AsBoolean()); });
    TFieldBinding *raw = b.get();
    QObject::connect(editor, &QCheckBox::clicked, editor, [raw] {
        raw->UserChanged();
        raw->Commit();
    });
    return b;
}

std::unique_ptr<TFieldBinding> BindComboBox(db::TDataSource &source, QComboBox *editor, const std::string &field,
                                            const Variant &SeNullo)
{
    auto b = std::make_unique<TFieldBinding>(
        source, editor, field,
        [editor]() -> Variant {
            QVariant d = editor->currentData();
            if (!d.isValid()) return Variant::Null();
            if (d.typeId() == QMetaType::Bool) return Variant(d.toBool());
            if (d.typeId() == QMetaType::Int || d.typeId() == QMetaType::LongLong) return Variant(int64_t(d.toLongLong()));
            return Variant(d.toString().toStdString());
        },
        [editor, SeNullo](const Variant &campo) {
            const Variant &v = campo.IsNullOrEmpty() ? SeNullo : campo;
            int found = -1;
            for (int i = 0; i < editor->count() && !v.IsNullOrEmpty(); ++i) {
                QVariant d = editor->itemData(i);
                bool same = d.typeId() == QMetaType::Bool ? d.toBool() == v.AsBoolean()
                            : (d.typeId() == QMetaType::Int || d.typeId() == QMetaType::LongLong)
                                ? d.toLongLong() == v.AsInt64()
                                : d.toString() == ToText(v);
                if (same) {
                    found = i;
                    break;
                }
            }
            editor->setCurrentIndex(found);
        });
    TFieldBinding *raw = b.get();
    QObject::connect(editor, QOverload<int>::of(&QComboBox::activated), editor, [raw](int) {
        raw->UserChanged();
        raw->Commit();
    });
    return b;
}

std::unique_ptr<TFieldBinding> BindPlainTextEdit(db::TDataSource &source, QPlainTextEdit *editor,
                                                 const std::string &field)
{
    auto b = std::make_unique<TFieldBinding>(
        source, editor, field, [editor] { return FromText(editor->toPlainText()); },
        [editor](const Variant &v) { editor->setPlainText(ToText(v)); });
    TFieldBinding *raw = b.get();
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [raw] { raw->UserChanged(); });
    return b;
}

// ---------------------------------------------------------------------------

TPageBase::TPageBase(QWidget *owner) : TFramedPage(owner) {}

TPageBase::~TPageBase()
{
    bindings_.clear();
    DataSource.SetDataSet(nullptr);
}

QList<QWidget *> TPageBase::GetReadOnlyExceptions() { return {}; }

void TPageBase::BindData(const std::vector<TDataSet *> &dataSets, bool editable)
{
    editable_ = editable;
    DataSource.SetAutoEdit(editable);
    if (!dataSets.empty() && dataSets.front() != DataSource.DataSet()) DataSource.SetDataSet(dataSets.front());
    QList<QWidget *> exceptions = GetReadOnlyExceptions();
    SetControlsReadOnly(this, !editable, exceptions);
}

void TPageBase::FlushEdits()
{
    for (auto &b : bindings_) b->Commit();
}

Variant TPageBase::Campo(const std::string &field) const
{
    const db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !ds->Active() || (ds->IsEmpty() && ds->State() != db::dsInsert)) return Variant::Null();
    const db::TField *f = ds->FindField(field);
    return f ? f->Value() : Variant::Null();
}

void TPageBase::ScriviCampo(const std::string &field, const Variant &value)
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds) return;
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) ds->Edit();
    ds->FieldByName(field).SetValue(value);
}

bool TPageBase::InModifica() const
{
    const db::TDataSet *ds = DataSource.DataSet();
    return ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert);
}

TFieldBinding &TPageBase::AddBinding(std::unique_ptr<TFieldBinding> binding)
{
    bindings_.push_back(std::move(binding));
    return *bindings_.back();
}

TFieldBinding &TPageBase::Bind(QLineEdit *editor, const std::string &field, db::TDataSource *source)
{
    return AddBinding(BindLineEdit(source ? *source : DataSource, editor, field));
}

TFieldBinding &TPageBase::Bind(QCheckBox *editor, const std::string &field, db::TDataSource *source)
{
    return AddBinding(BindCheckBox(source ? *source : DataSource, editor, field));
}

TFieldBinding &TPageBase::Bind(QComboBox *editor, const std::string &field, db::TDataSource *source)
{
    return AddBinding(BindComboBox(source ? *source : DataSource, editor, field));
}

TFieldBinding &TPageBase::Bind(QPlainTextEdit *editor, const std::string &field, db::TDataSource *source)
{
    return AddBinding(BindPlainTextEdit(source ? *source : DataSource, editor, field));
}

void BindPageDataSet(TPageBase &page, TDataSet *dataSet, bool editable)
{
    page.BindData({dataSet}, editable);
}

} // namespace kelvo::framework::ui
