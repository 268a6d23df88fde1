#include "framework/ui/qxEdit.h"

#include "framework/KelvoUtils.h"
#include "lib/formula/QXEval.h"
#include "lib/formula/dlgParseError.h"

#include <QFocusEvent>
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

QString FormatFloat(const TDisplayFormat &format, double value)
{
    if (!std::isfinite(value)) return QString::number(value);
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, format.MaxDecimals);
    std::string digits(buf, res.ptr);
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

bool ParseTypedNumber(const QString &text, double &value)
{
    const auto &fs = KelvoFormatSettings();
    std::string s = text.trimmed().toStdString();
    if (s.empty()) return false;
    std::string plain;
    const bool hasDecimal = s.find(fs.DecimalSeparator) != std::string::npos;
    const size_t thousands = std::count(s.begin(), s.end(), fs.ThousandSeparator);
    for (char c : s) {
        if (c == fs.DecimalSeparator) plain += '.';
        // Thousands separators before a decimal comma, or repeated ones; a
        // single "." alone is a decimal point.
        else if (c == fs.ThousandSeparator && (hasDecimal || thousands > 1)) continue;
        else plain += c;
    }
    if (!plain.empty() && plain[0] == '+') plain.erase(0, 1);
    const char *end = plain.data() + plain.size();
    const auto res = std::from_chars(plain.data(), end, value);
    return res.ec == std::errc() && res.ptr == end && std::isfinite(value);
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
    setText(editing ? EditText() : DisplayText());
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
    return value_.IsNullOrEmpty() ? QString() : QString::fromStdString(formula::FloatToLocaleStr(value_.AsFloat()));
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
        if (!acceptFormula_) return false;  // the text stays as typed
        formula::ShowParseError(message);
        ShowValue(hasFocus());
        return false;
    }
    if (assignedMin_ && v < minValue_) v = minValue_;
    else if (assignedMax_ && v > maxValue_) v = maxValue_;
    StoreValue(Variant(v));
    ShowValue(hasFocus());
    return true;
}

void TqxCurrencyEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (text() == DisplayText()) ShowValue(true);
}

void TqxCurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    // A plain text that is no number stays as typed; anything else shows the
    // value in its format.
    if (ValidateEdit() || acceptFormula_) ShowValue(false);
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

} // namespace kelvo::framework::ui
