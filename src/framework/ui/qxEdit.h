#pragma once
// The numeric editor of the program's forms. A value typed outside the
// editor's bounds is replaced by the nearest bound when the editor is left
// or the value confirmed, without a message; a bound counts only when it was
// assigned. An empty editor holds no value (Null).
//
// The editor can also take a formula in the language of the numeric fields
// ("3,5*4+2"): a formula that does not evaluate shows the formula error
// dialog and the editor goes back to its value.

#include "framework/qxEditRules.h"
#include "lib/formula/FormuleManager.h"
#include "lib/util/Variant.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>

namespace kelvo::db {
class TDataSource;
}

namespace kelvo::framework::ui {

// How a value is shown: ",0.00" (thousands separator, two decimals),
// "0.0##" (one to three decimals), "0".
struct TDisplayFormat {
    bool Thousands = false;
    int MinDecimals = 0;
    int MaxDecimals = 0;
    static TDisplayFormat Parse(const QString &pattern);
};
// The value in the format, with the program's decimal and thousands separators.
QString FormatFloat(const TDisplayFormat &format, double value);
// The value with exactly that many decimals and the program's decimal
// separator ("2,50"), as every number the windows show.
QString FormatFixed(double value, int decimals, bool thousands = false);
// A number as typed: the program's decimal separator or "."; thousands
// separators are allowed before a decimal comma. False when the text is not
// a plain number.
bool ParseTypedNumber(const QString &text, double &value);

class TqxCurrencyEdit : public QLineEdit, public formula::TNumberEditControl {
    Q_OBJECT
public:
    explicit TqxCurrencyEdit(QWidget *parent = nullptr);

    // --- properties
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int value);
    const QString &DisplayFormat() const { return displayFormat_; }
    // Empty: the decimal places, with thousands separator.
    void SetDisplayFormat(const QString &pattern);
    double MinValue() const { return minValue_; }
    double MaxValue() const { return maxValue_; }
    // Setting a bound assigns it.
    void SetMinValue(double value);
    void SetMaxValue(double value);
    bool AssignedMinValue() const { return assignedMin_; }
    bool AssignedMaxValue() const { return assignedMax_; }
    void ClearMinValue();
    void ClearMaxValue();
    bool UseNullString() const { return useNullString_; }
    void SetUseNullString(bool value);
    const QString &NullString() const { return nullString_; }
    void SetNullString(const QString &value);
    // An empty text is accepted as Null; otherwise it gives back the value.
    bool Nullable() const { return nullable_; }
    void SetNullable(bool value) { nullable_ = value; }
    bool AcceptFormula() const { return acceptFormula_; }
    void SetAcceptFormula(bool value) { acceptFormula_ = value; }
    // While edited the editor shows its display format (by default), else
    // the value in full.
    bool UseDisplayFormatWhenEditing() const { return useDisplayFormatWhenEditing_; }
    void SetUseDisplayFormatWhenEditing(bool value);

    // --- value
    Variant EditValue() const { return value_; }
    // Shows V (Null, or a number) and reports the change.
    void SetEditValue(const Variant &V) override;
    // The value of the text as typed so far (not yet bounded); the edit value
    // while the text is not a number.
    Variant CurrentValue() const override;
    // Takes the typed text as the value: bounds applied, formulas evaluated.
    // False when the text was refused: the user is told why, and the value
    // stays and is shown again.
    bool ValidateEdit();
    // The message that refuses a typed value (one that cannot be for the
    // field), empty to accept it; unset accepts every number.
    std::function<std::string(double)> CheckValue;
    // The field's name in the user's words: a message refusing the typed
    // text begins with it. Empty: the message alone.
    QString FieldCaption;
    // A typed value beyond the bounds is taken at the bound; when set, the
    // user is told so, with the value used.
    bool TellBounded = false;
    // The text shown while the editor is not being edited, and while it is.
    QString DisplayText() const;
    QString EditText() const;

signals:
    void EditValueChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void StoreValue(const Variant &value);
    bool Refuse(const QString &message);
    // The message preceded by the field's name, when it has one.
    QString Nominato(const QString &message) const;
    void ShowValue(bool editing);
    bool Evaluate(const QString &text, double &value, std::string *message) const;
    TDisplayFormat Format() const;

    Variant value_ = Variant::Null();
    int decimalPlaces_ = 2;
    QString displayFormat_;
    double minValue_ = 0, maxValue_ = 0;
    bool assignedMin_ = false, assignedMax_ = false;
    bool useNullString_ = false;
    QString nullString_;
    bool nullable_ = true;
    bool acceptFormula_ = false;
    bool useDisplayFormatWhenEditing_ = true;
    bool showing_ = false;
};

class TFieldBinding;

// The currency editor bound to a field: it shows the field's value and
// writes what the user confirms (Null for an empty editor).
class TqxDBCurrencyEdit : public TqxCurrencyEdit {
    Q_OBJECT
public:
    explicit TqxDBCurrencyEdit(QWidget *parent = nullptr);
    ~TqxDBCurrencyEdit() override;
    void SetDataBinding(db::TDataSource &source, const std::string &fieldName);
    TFieldBinding *Binding() const { return binding_.get(); }

private:
    std::unique_ptr<TFieldBinding> binding_;
};

// The spin editor: a number stepped by Increment with the arrow keys or the
// buttons (Page keys by LargeIncrement), typed values clamped to the assigned
// bounds when the editor is left or Enter pressed. With Nullable an empty
// editor holds no value and shows NullString.
class TqxSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TqxSpinEdit(QWidget *parent = nullptr);

    TqxSpinEditProperties &Properties() { return properties_; }
    const TqxSpinEditProperties &Properties() const { return properties_; }
    // Shortcuts to the properties.
    void SetMinValue(double value) { properties_.SetMinValue(value); }
    void SetMaxValue(double value) { properties_.SetMaxValue(value); }
    void SetIncrement(double value) { properties_.SetIncrement(value); }
    void SetValueType(TcxSpinEditValueType value) { properties_.SetValueType(value); }
    void SetDecimalPlaces(int value) { properties_.SetDecimalPlaces(value); }
    void SetNullable(bool value) { properties_.SetNullable(value); }
    void SetNullString(const std::string &value) { properties_.SetNullString(value); }
    void SetMaxLength(int value) { properties_.SetMaxLength(value); }

    // Null (only when Nullable) or a number.
    Variant EditValue() const { return value_; }
    void SetEditValue(const Variant &value);
    // The value as a number (0 for no value).
    double Value() const { return value_.IsNullOrEmpty() ? 0.0 : value_.AsFloat(); }
    void SetValue(double value) { SetEditValue(Variant(value)); }
    // Takes the typed text as the value. False when the text was refused:
    // the editor shows its value again (an empty text without Nullable, a
    // text that is no number, an error of the form's handler).
    bool ValidateEdit();
    // The text shown for the value.
    QString DisplayText() const;

    std::function<void()> OnChange;

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

signals:
    void EditValueChanged();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void StoreValue(const Variant &value);
    bool Refuse(const QString &message);
    // The message preceded by the field's name, when it has one.
    QString Nominato(const QString &message) const;
    void ShowValue();
    TqxSpinEditProperties properties_;
    Variant value_ = Variant(0.0);
};

class TqxDBSpinEdit : public TqxSpinEdit {
    Q_OBJECT
public:
    explicit TqxDBSpinEdit(QWidget *parent = nullptr);
    ~TqxDBSpinEdit() override;
    void SetDataBinding(db::TDataSource &source, const std::string &fieldName);
    TFieldBinding *Binding() const { return binding_.get(); }

private:
    std::unique_ptr<TFieldBinding> binding_;
};

// The date editor: "dd/mm/yyyy" typed in any of the accepted forms; an
// unreadable date empties the editor (DateOnError deNull) or gives today
// (deToday); dates outside the assigned MinDate/MaxDate are clamped. The
// value is Null or a date-time.
class TqxDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TqxDateEdit(QWidget *parent = nullptr);

    TqxDateEditProperties &Properties() { return properties_; }
    const TqxDateEditProperties &Properties() const { return properties_; }
    void SetMinDate(TDateTime value) { properties_.SetMinDate(value); }
    void SetMaxDate(TDateTime value) { properties_.SetMaxDate(value); }

    Variant EditValue() const { return value_; }
    void SetEditValue(const Variant &value);
    // The null date when empty.
    TDateTime DateValue() const { return value_.IsNullOrEmpty() ? NullDate : value_.AsDateTime(); }
    void SetDate(TDateTime value);
    // Takes the typed text as the value. False when the form's handler refused it.
    bool ValidateEdit();
    QString DisplayText() const;
    // Today's date-time for deToday (tests give their own).
    std::function<TDateTime()> Clock;

    std::function<void()> OnChange;

signals:
    void EditValueChanged();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void StoreValue(const Variant &value);
    bool Refuse(const QString &message);
    // The message preceded by the field's name, when it has one.
    QString Nominato(const QString &message) const;
    void ShowValue();
    TqxDateEditProperties properties_;
    Variant value_ = Variant::Null();
};

class TqxDBDateEdit : public TqxDateEdit {
    Q_OBJECT
public:
    explicit TqxDBDateEdit(QWidget *parent = nullptr);
    ~TqxDBDateEdit() override;
    void SetDataBinding(db::TDataSource &source, const std::string &fieldName);
    TFieldBinding *Binding() const { return binding_.get(); }

private:
    std::unique_ptr<TFieldBinding> binding_;
};

} // namespace kelvo::framework::ui
