#pragma once
// The numeric editor of the program's forms. A value typed outside the
// editor's bounds is replaced by the nearest bound when the editor is left
// or the value confirmed, without a message; a bound counts only when it was
// assigned. An empty editor holds no value (Null).
//
// The editor can also take a formula in the language of the numeric fields
// ("3,5*4+2"): a formula that does not evaluate shows the formula error
// dialog and the editor goes back to its value.

#include "lib/formula/FormuleManager.h"
#include "lib/util/Variant.h"

#include <QLineEdit>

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

    // --- value
    Variant EditValue() const { return value_; }
    // Shows V (Null, or a number) and reports the change.
    void SetEditValue(const Variant &V) override;
    // The value of the text as typed so far (not yet bounded); the edit value
    // while the text is not a number.
    Variant CurrentValue() const override;
    // Takes the typed text as the value: bounds applied, formulas evaluated.
    // False when the text was refused (the value stays).
    bool ValidateEdit();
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
    bool showing_ = false;
};

} // namespace kelvo::framework::ui
