#include "framework/ui/qxEdit.h"

#include "framework/KelvoUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/framePageBase.h"
#include "lib/formula/QXEval.h"
#include "lib/formula/dlgParseError.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QKeyEvent>

#include <charconv>
#include <cmath>

namespace kelvo::framework::ui {

TDisplayFormat TDisplayFormat::Parse(const QString &pattern)
{
    TDisplayFormat f;
    const int dot = pattern.indexOf('.');
    f.Thousands = pattern.left(dot < 0 ? pattern.size() : dot).contains(',');
    if (dot >= 0) {
        for (int i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == '0') {
                ++f.MinDecimals;
                ++f.MaxDecimals;
            } else if (pattern[i] == '#') {
                ++f.MaxDecimals;
            } else {
                break;
            }
        }
    }
    return f;
}

namespace {

// The digits of |value| with that many decimals ("320.25" with 1 gives
// "320.3"): a half goes away from zero, taken on the shortest decimal that
// reads back as the value, so what was typed rounds as it reads.
std::string DigitsHalfAway(double value, int decimals)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const std::string shortest(buf, res.ptr);
    const size_t dot = shortest.find('.');
    std::string whole = dot == std::string::npos ? shortest : shortest.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : shortest.substr(dot + 1);
    const size_t keep = size_t(std::max(0, decimals));
    if (frac.size() <= keep) {
        frac.append(keep - frac.size(), '0');
    } else {
        const bool up = frac[keep] >= '5';
        frac.resize(keep);
        if (up) {
            std::string all = whole + frac;
            size_t i = all.size();
            while (i > 0 && all[i - 1] == '9') all[--i] = '0';
            if (i == 0) all.insert(all.begin(), '1');
            else ++all[i - 1];
            whole = all.substr(0, all.size() - keep);
            frac = all.substr(all.size() - keep);
        }
    }
    return keep > 0 ? whole + "." + frac : whole;
}

} // namespace

QString FormatFloat(const TDisplayFormat &format, double value)
{
    if (!std::isfinite(value)) return QString::number(value);
    const std::string digits = DigitsHalfAway(value, format.MaxDecimals);
    std::string whole = digits, frac;
    if (const size_t dot = digits.find('.'); dot != std::string::npos) {
        whole = digits.substr(0, dot);
        frac = digits.substr(dot + 1);
    }
    while (int(frac.size()) > format.MinDecimals && frac.back() == '0') frac.pop_back();
    const auto &fs = KelvoFormatSettings();
    std::string out;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (format.Thousands && i > 0 && (whole.size() - i) % 3 == 0) out += fs.ThousandSeparator;
        out += whole[i];
    }
    if (!frac.empty()) out += fs.DecimalSeparator + frac;
    const bool negative = std::signbit(value) && digits.find_first_not_of("0.") != std::string::npos;
    return QString::fromStdString((negative ? "-" : "") + out);
}

QString FormatFixed(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value)) return QString::number(value);
    TDisplayFormat f;
    f.Thousands = thousands;
    f.MinDecimals = f.MaxDecimals = std::max(0, decimals);
    return FormatFloat(f, value);
}

bool ParseTypedNumber(const QString &text, double &value)
{
    return TextToNumber(text.toStdString(), value);
}

TqxCurrencyEdit::TqxCurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnChange) OnChange();
    });
    ShowValue(false);
}

void TqxCurrencyEdit::SetDecimalPlaces(int value)
{
    decimalPlaces_ = std::max(0, value);
    ShowValue(hasFocus());
}

void TqxCurrencyEdit::SetDisplayFormat(const QString &pattern)
{
    displayFormat_ = pattern;
    ShowValue(hasFocus());
}

void TqxCurrencyEdit::SetMinValue(double value)
{
    minValue_ = value;
    assignedMin_ = true;
}

void TqxCurrencyEdit::SetMaxValue(double value)
{
    maxValue_ = value;
    assignedMax_ = true;
}

void TqxCurrencyEdit::ClearMinValue() { assignedMin_ = false; }
void TqxCurrencyEdit::ClearMaxValue() { assignedMax_ = false; }

void TqxCurrencyEdit::SetUseNullString(bool value)
{
    useNullString_ = value;
    ShowValue(hasFocus());
}

void TqxCurrencyEdit::SetNullString(const QString &value)
{
    nullString_ = value;
    ShowValue(hasFocus());
}

TDisplayFormat TqxCurrencyEdit::Format() const
{
    if (!displayFormat_.isEmpty()) return TDisplayFormat::Parse(displayFormat_);
    return {true, decimalPlaces_, decimalPlaces_};
}

QString TqxCurrencyEdit::DisplayText() const
{
    if (value_.IsNullOrEmpty()) return useNullString_ ? nullString_ : QString();
    return FormatFloat(Format(), value_.AsFloat());
}

void TqxCurrencyEdit::ShowValue(bool editing)
{
    showing_ = true;
    // A field nobody types into keeps its display format, focused or not.
    setText(editing && !isReadOnly() ? EditText() : DisplayText());
    showing_ = false;
}

void TqxCurrencyEdit::StoreValue(const Variant &value)
{
    const Variant stored = value.IsNullOrEmpty() ? Variant::Null() : Variant(value.AsFloat());
    const bool changed = VarCompare(stored, value_) != VarRelation::Equal || stored.IsNull() != value_.IsNull();
    value_ = stored;
    ShowValue(hasFocus());
    if (!changed) return;
    if (OnChange) OnChange();
    emit EditValueChanged();
}

void TqxCurrencyEdit::SetEditValue(const Variant &V) { StoreValue(V); }

bool TqxCurrencyEdit::Evaluate(const QString &text, double &value, std::string *message) const
{
    if (ParseTypedNumber(text, value)) return true;
    if (!acceptFormula_) return false;
    std::string msg;
    bool illegal = false;
    const bool ok = formula::EvaluateExpression(text.trimmed().toStdString(), value, msg, illegal);
    if (ok && !illegal && std::isfinite(value)) return true;
    if (message) *message = msg;
    return false;
}

Variant TqxCurrencyEdit::CurrentValue() const
{
    if (showing_ || text() == DisplayText() || text() == EditText()) return value_;
    if (text().trimmed().isEmpty()) return nullable_ ? Variant::Null() : value_;
    double v = 0;
    return Evaluate(text(), v, nullptr) ? Variant(v) : value_;
}

QString TqxCurrencyEdit::EditText() const
{
    if (value_.IsNullOrEmpty()) return QString();
    // A formula's result in the field's decimals, not in its fifteen digits:
    // the value itself stays whole until something else is typed.
    if (useDisplayFormatWhenEditing_) {
        TDisplayFormat f = Format();
        f.Thousands = false;  // nothing to step over while typing
        return FormatFloat(f, value_.AsFloat());
    }
    return QString::fromStdString(formula::FloatToLocaleStr(value_.AsFloat()));
}

void TqxCurrencyEdit::SetUseDisplayFormatWhenEditing(bool value)
{
    useDisplayFormatWhenEditing_ = value;
    ShowValue(hasFocus());
}

bool TqxCurrencyEdit::ValidateEdit()
{
    // The value as shown needs no reading back.
    if (text() == DisplayText() || text() == EditText()) return true;
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        if (!nullable_) {
            ShowValue(hasFocus());
            return false;
        }
        StoreValue(Variant::Null());
        return true;
    }
    double v = 0;
    std::string message;
    if (!Evaluate(typed, v, &message)) {
        if (!acceptFormula_) return Refuse(Nominato(QString("\"%1\" non è un numero valido.").arg(typed)));
        if (!FieldCaption.isEmpty())
            message = Nominato(QString("\"%1\" non è un numero né una formula valida.").arg(typed)).toStdString() +
                      "\n" + formula::ParseErrorText(message);
        formula::ShowParseError(message);
        ShowValue(hasFocus());
        return false;
    }
    if (CheckValue)
        if (const std::string refused = CheckValue(v); !refused.empty())
            return Refuse(Nominato(QString::fromStdString(refused)));
    TqxEditBounds bounds;
    if (assignedMin_) bounds.SetMinValue(minValue_);
    if (assignedMax_) bounds.SetMaxValue(maxValue_);
    Variant value(v);
    ClampToBounds(value, bounds);
    StoreValue(value);
    ShowValue(hasFocus());
    if (TellBounded && value.AsFloat() != v) {
        auto testo = [this](double x) { return FormatFixed(x, decimalPlaces_); };
        const QString limiti = assignedMin_ && assignedMax_
                                   ? QString(" (da %1 a %2)").arg(testo(minValue_), testo(maxValue_))
                                   : QString();
        MessageDlg(Nominato(QString("%1 è fuori dai limiti della tabella%2: si usa %3.")
                                .arg(testo(v), limiti, testo(value.AsFloat()))),
                   TMsgDlgType::Warning, QMessageBox::Ok, this);
    }
    return true;
}

QString TqxCurrencyEdit::Nominato(const QString &message) const
{
    return FieldCaption.isEmpty() ? message : FieldCaption + ": " + message;
}

bool TqxCurrencyEdit::Refuse(const QString &message)
{
    // The value is shown again first: the box takes the focus, and leaving
    // finds nothing more to read.
    ShowValue(hasFocus());
    MessageDlg(message, TMsgDlgType::Warning, QMessageBox::Ok, this);
    return false;
}

void TqxCurrencyEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (text() == DisplayText()) ShowValue(true);
}

void TqxCurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    ValidateEdit();
    ShowValue(false);
    QLineEdit::focusOutEvent(event);
}

void TqxCurrencyEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ValidateEdit();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        ShowValue(true);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Data-aware editors: the value shown follows the field; a value the user
// confirms is written at once.

namespace {

template <class Editor>
std::unique_ptr<TFieldBinding> BindValueEditor(db::TDataSource &source, Editor *editor, const std::string &field)
{
    auto b = std::make_unique<TFieldBinding>(
        source, editor, field, [editor] { return editor->EditValue(); },
        [editor](const Variant &v) { editor->SetEditValue(v); });
    TFieldBinding *raw = b.get();
    QObject::connect(editor, &Editor::EditValueChanged, editor, [raw] {
        raw->UserChanged();
        raw->Commit();
    });
    return b;
}

} // namespace

TqxDBCurrencyEdit::TqxDBCurrencyEdit(QWidget *parent) : TqxCurrencyEdit(parent) {}
TqxDBCurrencyEdit::~TqxDBCurrencyEdit() = default;

void TqxDBCurrencyEdit::SetDataBinding(db::TDataSource &source, const std::string &fieldName)
{
    binding_.reset();
    binding_ = BindValueEditor<TqxCurrencyEdit>(source, this, fieldName);
}

// ---------------------------------------------------------------------------
// Spin editor

TqxSpinEdit::TqxSpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKeyboardTracking(true);
    properties_.OnChanged = [this] {
        if (properties_.MaxLength() > 0) lineEdit()->setMaxLength(properties_.MaxLength());
        else lineEdit()->setMaxLength(32767);
        ShowValue();
        update();
    };
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (OnChange) OnChange();
    });
    ShowValue();
}

QString TqxSpinEdit::DisplayText() const { return QString::fromStdString(properties_.DisplayText(value_)); }

void TqxSpinEdit::ShowValue()
{
    const QString text = DisplayText();
    if (lineEdit()->text() != text) lineEdit()->setText(text);
}

void TqxSpinEdit::StoreValue(const Variant &value)
{
    Variant stored = properties_.Normalized(value.IsNullOrEmpty() ? Variant::Null() : Variant(value.AsFloat()));
    const bool changed = stored.IsNull() != value_.IsNull() ||
                         (!stored.IsNull() && VarCompare(stored, value_) != VarRelation::Equal);
    value_ = stored;
    ShowValue();
    if (!changed) return;
    if (OnChange) OnChange();
    emit EditValueChanged();
}

void TqxSpinEdit::SetEditValue(const Variant &value) { StoreValue(value); }

bool TqxSpinEdit::ValidateEdit()
{
    const std::string typed = lineEdit()->text().toStdString();
    if (typed == properties_.DisplayText(value_)) return true;
    const TqxValidation v = properties_.ValidateDisplayValue(Variant(typed));
    if (v.Error) {
        ShowValue();
        return false;
    }
    const Variant edit = v.DisplayValue.IsText() ? TypedTextToEditValue(v.DisplayValue.AsString()) : v.DisplayValue;
    if (!properties_.IsEditValueValid(edit) || !(edit.IsNullOrEmpty() || edit.IsNumeric())) {
        ShowValue();
        return false;
    }
    StoreValue(edit);
    return true;
}

void TqxSpinEdit::stepBy(int steps)
{
    ValidateEdit();
    StoreValue(Variant(properties_.Stepped(value_, steps)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TqxSpinEdit::stepEnabled() const
{
    if (isReadOnly()) return StepNone;
    StepEnabled r = StepUpEnabled | StepDownEnabled;
    if (value_.IsNullOrEmpty()) return r;
    const auto &b = properties_.Bounds();
    if (b.IsUpperBoundDefined() && Value() >= b.MaxValue()) r &= ~StepUpEnabled;
    if (b.IsLowerBoundDefined() && Value() <= b.MinValue()) r &= ~StepDownEnabled;
    return r;
}

QValidator::State TqxSpinEdit::validate(QString &input, int &) const
{
    // Anything may be typed; the text is read when the editor is left.
    if (properties_.MaxLength() > 0 && input.size() > properties_.MaxLength()) return QValidator::Invalid;
    return QValidator::Acceptable;
}

void TqxSpinEdit::fixup(QString &) const {}

void TqxSpinEdit::focusOutEvent(QFocusEvent *event)
{
    ValidateEdit();
    QAbstractSpinBox::focusOutEvent(event);
}

void TqxSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ValidateEdit();
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        ShowValue();
        return;
    }
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        ValidateEdit();
        const double steps = properties_.Increment() != 0
                                 ? properties_.LargeIncrement() / properties_.Increment()
                                 : 0.0;
        StoreValue(Variant(properties_.Stepped(value_, event->key() == Qt::Key_PageUp ? steps : -steps)));
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

TqxDBSpinEdit::TqxDBSpinEdit(QWidget *parent) : TqxSpinEdit(parent) {}
TqxDBSpinEdit::~TqxDBSpinEdit() = default;

void TqxDBSpinEdit::SetDataBinding(db::TDataSource &source, const std::string &fieldName)
{
    binding_.reset();
    binding_ = BindValueEditor<TqxSpinEdit>(source, this, fieldName);
}

// ---------------------------------------------------------------------------
// Date editor

TqxDateEdit::TqxDateEdit(QWidget *parent) : QLineEdit(parent)
{
    properties_.OnChanged = [this] { ShowValue(); };
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnChange) OnChange();
    });
    ShowValue();
}

QString TqxDateEdit::DisplayText() const
{
    if (value_.IsNullOrEmpty()) return QString::fromStdString(properties_.EmptyText());
    return QString::fromStdString(DateToText(value_.AsDateTime(), properties_.Kind()));
}

void TqxDateEdit::ShowValue()
{
    const QString t = DisplayText();
    if (text() != t) setText(t);
}

void TqxDateEdit::StoreValue(const Variant &value)
{
    Variant stored = Variant::Null();
    if (!value.IsNullOrEmpty() && value.AsDateTime() != NullDate) {
        double dt = value.AsDateTime();
        if (properties_.Kind() == TcxCalendarKind::ckDate) dt = std::floor(dt);
        // A date-time outside the calendar fails here, before the editor takes it.
        DateToText(dt, properties_.Kind());
        stored = Variant::FromDateTime(dt);
    }
    const bool changed = stored.IsNull() != value_.IsNull() ||
                         (!stored.IsNull() && stored.AsDateTime() != value_.AsDateTime());
    value_ = stored;
    ShowValue();
    if (!changed) return;
    if (OnChange) OnChange();
    emit EditValueChanged();
}

void TqxDateEdit::SetEditValue(const Variant &value) { StoreValue(value); }
void TqxDateEdit::SetDate(TDateTime value) { StoreValue(Variant::FromDateTime(value)); }

bool TqxDateEdit::ValidateEdit()
{
    if (text() == DisplayText()) return true;
    const TqxValidation v =
        properties_.ValidateDisplayValue(Variant(text().toStdString()), Clock ? Clock() : Now());
    if (v.Error) {
        ShowValue();
        return false;
    }
    StoreValue(v.DisplayValue);
    return true;
}

void TqxDateEdit::focusOutEvent(QFocusEvent *event)
{
    ValidateEdit();
    QLineEdit::focusOutEvent(event);
}

void TqxDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ValidateEdit();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // A typed date is the field's value, as every other field's typed text
        // is: the window's Escape then asks before dropping it, never the box alone.
        ValidateEdit();
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TqxDBDateEdit::TqxDBDateEdit(QWidget *parent) : TqxDateEdit(parent) {}
TqxDBDateEdit::~TqxDBDateEdit() = default;

void TqxDBDateEdit::SetDataBinding(db::TDataSource &source, const std::string &fieldName)
{
    binding_.reset();
    binding_ = BindValueEditor<TqxDateEdit>(source, this, fieldName);
}

} // namespace kelvo::framework::ui
