#pragma once
// The rules of the program's numeric and date editors, without windows.
//
// A value typed outside an editor's bounds is replaced by the nearest bound,
// with no message; a bound counts only when it was assigned (MinValue 0
// assigned turns -5 into 0; equal bounds make every number that value). An
// unreadable date never gives an error: it follows DateOnError, by default
// emptying the field. The editors in ui/qxEdit.h bind controls to these rules.

#include "lib/util/DateTime.h"
#include "lib/util/Variant.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kelvo::framework {

// The null date: a date-time far before any real date.
inline constexpr TDateTime NullDate = -700000;

// ---------------------------------------------------------------------------
// Bounds

struct TqxAssignedValues {
    bool MinValue = false;
    bool MaxValue = false;
    bool operator==(const TqxAssignedValues &) const = default;
};

// The platform's bounds and their flags. Setting a bound assigns it.
class TqxEditBounds {
public:
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }
    void SetMinValue(double value);
    void SetMaxValue(double value);
    void ClearMinValue() { assigned_.MinValue = false; }
    void ClearMaxValue() { assigned_.MaxValue = false; }
    const TqxAssignedValues &AssignedValues() const { return assigned_; }
    // Assigns the flags directly, as a form definition does ("MinValue 0
    // assigned" keeps the default 0).
    void SetAssignedValues(const TqxAssignedValues &value) { assigned_ = value; }

    // Exactly the flags; the two values are never compared.
    bool IsLowerBoundDefined() const { return assigned_.MinValue; }
    bool IsUpperBoundDefined() const { return assigned_.MaxValue; }
    bool IsAnyBoundDefined() const { return assigned_.MinValue || assigned_.MaxValue; }

    bool operator==(const TqxEditBounds &) const = default;

private:
    double min_ = 0, max_ = 0;
    TqxAssignedValues assigned_;
};

// A numeric (or date) value below a defined lower bound becomes MinValue,
// else above a defined upper bound MaxValue, as a floating value; anything
// that is not a number comes back unchanged. True when the value was replaced.
bool ClampToBounds(Variant &value, const TqxEditBounds &bounds);

// ---------------------------------------------------------------------------
// Numbers as typed

// A number as typed: the program's decimal separator or "."; thousands
// separators are allowed before a decimal comma; a leading "+" is accepted.
// False when the text is not a plain finite number.
bool TextToNumber(const std::string &text, double &value);

// The edit value of a typed text: Null for an empty (blank) text, the number
// when it reads as one, else the text itself (not numeric, so never clamped).
Variant TypedTextToEditValue(const std::string &text);

// The form's own validation handler: it may change the display value or set
// an error with its text.
using TqxValidateEvent = std::function<void(Variant &DisplayValue, std::string &ErrorText, bool &Error)>;

struct TqxValidation {
    Variant DisplayValue;
    bool Error = false;
    std::string ErrorText;
};

// Validation of a numeric editor's typed text, as the editor runs it when it
// is left or its value confirmed: the error flag cleared, the form's handler
// run, the text converted as for posting, then a number clamped to the
// bounds. A text that is no number stays as typed. No error of its own.
TqxValidation ValidateNumericDisplayValue(const Variant &DisplayValue, const TqxEditBounds &bounds,
                                          const TqxValidateEvent &OnValidate = {},
                                          const std::function<Variant(const Variant &)> &DisplayToEdit = {});

// ---------------------------------------------------------------------------
// Dates as typed

enum class TDateOnError { deNoChange, deNull, deToday };
enum class TcxCalendarKind { ckDate, ckDateTime };
enum class TcxDateEditView { cavDefault, cavClassic, cavModern };

// The date forms a user may type: day, month and year separated by "/", "-"
// or "." ("2/3/2015", "02-03-15", "2.3.2015"), day and month alone (the
// current year), "yyyy-mm-dd"; optionally followed by a blank and
// "hh:nn[:ss]". Two-digit years fall within 50 years of the current one.
// False for any other text and for dates that do not exist (day 32, month 13).
bool TextToDate(const std::string &text, TDateTime &value, TDateTime today = Date());

// "dd/mm/yyyy", with " hh:nn:ss" in the date-and-time kind.
std::string DateToText(TDateTime value, TcxCalendarKind kind = TcxCalendarKind::ckDate);

// ---------------------------------------------------------------------------
// Properties of the editors. Each change that really changes a value
// notifies the editor through OnChanged, once per update bracket.

class TqxEditPropertiesBase {
public:
    virtual ~TqxEditPropertiesBase() = default;
    // The name the registry knows the class by ("qxCurrencyEdit", ...).
    virtual std::string ClassName() const = 0;
    virtual std::unique_ptr<TqxEditPropertiesBase> Clone() const = 0;

    // Called once when a change ends, or at the end of the outer update bracket.
    std::function<void()> OnChanged;
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int ChangeCount() const { return changes_; }

    // Bounds of the value (for the date editor MinDate and MaxDate are the same).
    TqxEditBounds &Bounds() { return bounds_; }
    const TqxEditBounds &Bounds() const { return bounds_; }
    double MinValue() const { return bounds_.MinValue(); }
    double MaxValue() const { return bounds_.MaxValue(); }
    void SetMinValue(double value);
    void SetMaxValue(double value);
    const TqxAssignedValues &AssignedValues() const { return bounds_.AssignedValues(); }
    void SetAssignedValues(const TqxAssignedValues &value);

    // The form's validation handler.
    TqxValidateEvent OnValidate;

protected:
    void Changed();
    // Copies what every editor shares.
    void AssignBase(const TqxEditPropertiesBase &source);

private:
    TqxEditBounds bounds_;
    int updateCount_ = 0;
    bool pending_ = false;
    int changes_ = 0;
};

// Shared by the currency, spin and calculator editors.
class TqxNumericEditProperties : public TqxEditPropertiesBase {
public:
    // 0: no limit on the typed text.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    // Validation of the typed text (see ValidateNumericDisplayValue).
    TqxValidation ValidateDisplayValue(const Variant &DisplayValue) const;

protected:
    void AssignNumeric(const TqxNumericEditProperties &source);

private:
    int maxLength_ = 0;
};

class TqxCurrencyEditProperties : public TqxNumericEditProperties {
public:
    std::string ClassName() const override { return "qxCurrencyEdit"; }
    std::unique_ptr<TqxEditPropertiesBase> Clone() const override;
    void Assign(const TqxEditPropertiesBase &source);

    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int value);
    // ",0.00", "0.0##", "0"; empty: the decimal places with thousands separator.
    const std::string &DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string &value);
    bool UseNullString() const { return useNullString_; }
    void SetUseNullString(bool value);
    const std::string &NullString() const { return nullString_; }
    void SetNullString(const std::string &value);

private:
    int decimalPlaces_ = 2;
    std::string displayFormat_;
    bool useNullString_ = false;
    std::string nullString_;
};

enum class TcxSpinEditValueType { vtInt, vtFloat };

class TqxSpinEditProperties : public TqxNumericEditProperties {
public:
    std::string ClassName() const override { return "qxSpinEdit"; }
    std::unique_ptr<TqxEditPropertiesBase> Clone() const override;
    // From another spin editor's properties: everything, one notification;
    // from any other properties: what every editor shares only.
    void Assign(const TqxEditPropertiesBase &source);

    bool Nullable() const { return nullable_; }
    void SetNullable(bool value);
    const std::string &NullString() const { return nullString_; }
    void SetNullString(const std::string &value);
    TcxSpinEditValueType ValueType() const { return valueType_; }
    void SetValueType(TcxSpinEditValueType value);
    double Increment() const { return increment_; }
    void SetIncrement(double value);
    double LargeIncrement() const { return largeIncrement_; }
    void SetLargeIncrement(double value);
    // Decimals shown for floating values (0: as many as needed).
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int value);

    // Null or empty is valid when Nullable; otherwise a value is required.
    bool IsEditValueValid(const Variant &EditValue) const;
    // NullString for a null or empty value when Nullable, else the value in
    // its form ("12", "0,5"); empty for no value.
    std::string DisplayText(const Variant &EditValue) const;
    // The value Steps increments away (Steps may be negative), clamped to the
    // bounds; integers in the integer kind. A null value starts from 0.
    double Stepped(const Variant &EditValue, double Steps) const;
    // An integer value type rounds a typed number.
    Variant Normalized(const Variant &EditValue) const;

private:
    bool nullable_ = false;
    std::string nullString_;
    TcxSpinEditValueType valueType_ = TcxSpinEditValueType::vtInt;
    double increment_ = 1, largeIncrement_ = 10;
    int decimalPlaces_ = 0;
};

class TqxCalcEditProperties : public TqxNumericEditProperties {
public:
    std::string ClassName() const override { return "qxCalcEdit"; }
    std::unique_ptr<TqxEditPropertiesBase> Clone() const override;
    void Assign(const TqxEditPropertiesBase &source);
};

class TqxDateEditProperties : public TqxEditPropertiesBase {
public:
    std::string ClassName() const override { return "qxDateEdit"; }
    std::unique_ptr<TqxEditPropertiesBase> Clone() const override;
    void Assign(const TqxEditPropertiesBase &source);

    TDateOnError DateOnError() const { return dateOnError_; }
    void SetDateOnError(TDateOnError value);
    TcxDateEditView View() const { return view_; }
    void SetView(TcxDateEditView value);
    TcxCalendarKind Kind() const { return kind_; }
    void SetKind(TcxCalendarKind value);
    // The same values and flags as MinValue and MaxValue.
    TDateTime MinDate() const { return MinValue(); }
    TDateTime MaxDate() const { return MaxValue(); }
    void SetMinDate(TDateTime value) { SetMinValue(value); }
    void SetMaxDate(TDateTime value) { SetMaxValue(value); }
    // The text of an empty editor.
    const std::string &EmptyText() const { return emptyText_; }
    void SetEmptyText(const std::string &value);

    // Validation of the typed text: Null when the editor is to be cleared
    // (unreadable text with deNull or deNoChange, or the empty text), else
    // the date (today, or now in the date-and-time kind, for an unreadable
    // text with deToday), clamped to the bounds. The form's handler runs
    // first and may set an error.
    TqxValidation ValidateDisplayValue(const Variant &DisplayValue, TDateTime now = Now()) const;

private:
    TDateOnError dateOnError_ = TDateOnError::deNull;
    TcxDateEditView view_ = TcxDateEditView::cavClassic;
    TcxCalendarKind kind_ = TcxCalendarKind::ckDate;
    std::string emptyText_;
};

// A repository item for grid columns that edit like a currency editor.
class TqxEditRepositoryCurrencyEdit {
public:
    TqxCurrencyEditProperties &Properties() { return properties_; }
    const TqxCurrencyEditProperties &Properties() const { return properties_; }

private:
    TqxCurrencyEditProperties properties_;
};

// ---------------------------------------------------------------------------
// Registry of editor properties, so grid columns can name them.

class TqxEditRegistry {
public:
    using Factory = std::function<std::unique_ptr<TqxEditPropertiesBase>()>;
    static TqxEditRegistry &Instance();
    void Register(const std::string &name, Factory factory);
    void Unregister(const std::string &name);
    bool IsRegistered(const std::string &name) const;
    // Null when the name is not registered.
    std::unique_ptr<TqxEditPropertiesBase> Create(const std::string &name) const;
    // Streamable classes known by name ("TqxEditRepositoryCurrencyEdit").
    void RegisterClass(const std::string &name) { classes_[name] = true; }
    void UnregisterClass(const std::string &name) { classes_.erase(name); }
    bool IsClassRegistered(const std::string &name) const { return classes_.count(name) != 0; }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, bool> classes_;
};

// Enters the four editor properties and the repository item once; a second
// call does nothing. FinalizeQxEdit undoes it once.
void InitializeQxEdit();
void FinalizeQxEdit();

} // namespace kelvo::framework
