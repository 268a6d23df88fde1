/*
 * Turns typed text into numbers and dates, holds values within bounds, and keeps the settings of
 * the currency, spin, calculator and date editors. Validation runs in a fixed order: the
 * OnValidate handler first, then conversion, then ClampToBounds, so a handler's replacement is
 * converted and clamped as well. The property setters shown here skip equal values and report real
 * changes through Changed, which BeginUpdate and EndUpdate gather into one notification. The
 * registry creates property objects by name once InitializeQxEdit has filled it.
 */
#include "framework/qxEditRules.h"

#include "framework/KelvoUtils.h"
#include "lib/util/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kelvo::framework {

// ---------------------------------------------------------------------------
// Bounds

void TqxEditBounds::SetMinValue(double value)
{
    min_ = value;
    // The flag records that a minimum was set whatever its value, so a minimum of 0 differs from
    // none.
    assigned_.MinValue = true;
}

void TqxEditBounds::SetMaxValue(double value)
{
    max_ = value;
    assigned_.MaxValue = true;
}

// Returns true only when the value was replaced. The replacement is a plain number even if a date
// came in, so a caller that needs a date must convert it back. The lower bound is tested first and
// wins if the two bounds cross.
bool ClampToBounds(Variant &value, const TqxEditBounds &bounds)
{
    if (!value.IsNumeric() && value.Type() != VarType::DateTime) return false;
    const double v = value.Type() == VarType::DateTime ? value.AsDateTime() : value.AsFloat();
    if (bounds.IsLowerBoundDefined() && v < bounds.MinValue()) {
        value = Variant(bounds.MinValue());
        return true;
    }
    if (bounds.IsUpperBoundDefined() && v > bounds.MaxValue()) {
        value = Variant(bounds.MaxValue());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Numbers

namespace {

std::string TrimBlanks(const std::string &s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    // Without this return, substr would throw on a text made only of blanks.
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

// Leaves value untouched on failure. With a decimal comma and a dot for thousands, "1.234,5" gives
// 1234.5 and "1.234.567" gives 1234567, while "1.234" has a single dot and no comma and is read as
// 1.234.
bool TextToNumber(const std::string &text, double &value)
{
    const auto &fs = KelvoFormatSettings();
    const std::string s = TrimBlanks(text);
    if (s.empty()) return false;
    std::string plain;
    const bool hasDecimal = s.find(fs.DecimalSeparator) != std::string::npos;
    const size_t thousands = size_t(std::count(s.begin(), s.end(), fs.ThousandSeparator));
    for (char c : s) {
        if (c == fs.DecimalSeparator) plain += '.';
        // Thousands separators before a decimal comma, or repeated ones; a
        // single "." alone is a decimal point.
        else if (c == fs.ThousandSeparator && (hasDecimal || thousands > 1)) continue;
        else plain += c;
    }
    // from_chars does not accept a leading plus sign, so one is removed; a second one makes the
    // text invalid.
    if (!plain.empty() && plain[0] == '+') plain.erase(0, 1);
    if (plain.empty() || plain[0] == '+') return false;
    double v = 0;
    const char *end = plain.data() + plain.size();
    const auto res = std::from_chars(plain.data(), end, v);
    // The whole text must be used up, so "12 kg" fails. from_chars also reads "inf" and "nan",
    // which the finite test turns away.
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Blank text becomes null. Text that is no number is returned as typed, blanks included, so
// nothing the user wrote is lost.
Variant TypedTextToEditValue(const std::string &text)
{
    if (TrimBlanks(text).empty()) return Variant::Null();
    double v = 0;
    if (TextToNumber(text, v)) return Variant(v);
    return Variant(text);
}

// A value within the bounds keeps the form in which it was typed; one outside is replaced by the
// bound, so "150" with a maximum of 100 becomes 100. Clamping does not set Error: that flag is
// left to the handler.
TqxValidation ValidateNumericDisplayValue(const Variant &DisplayValue, const TqxEditBounds &bounds,
                                          const TqxValidateEvent &OnValidate,
                                          const std::function<Variant(const Variant &)> &DisplayToEdit)
{
    TqxValidation r;
    r.DisplayValue = DisplayValue;
    r.Error = false;
    if (OnValidate) OnValidate(r.DisplayValue, r.ErrorText, r.Error);
    // A caller's own conversion takes precedence. Without one, text goes through
    // TypedTextToEditValue and other values are used as they are.
    Variant edit = DisplayToEdit ? DisplayToEdit(r.DisplayValue)
                                 : (r.DisplayValue.IsText() ? TypedTextToEditValue(r.DisplayValue.AsString())
                                                            : r.DisplayValue);
    // Null and unreadable text have nothing to clamp and go back unchanged.
    if (!edit.IsNumeric()) return r;
    if (ClampToBounds(edit, bounds)) r.DisplayValue = Variant(edit.AsFloat());
    return r;
}

// ---------------------------------------------------------------------------
// Dates

namespace {

// Stops after nine digits, so the value cannot overflow an int. A tenth digit stays at pos, where
// the callers do not find the separator or end they expect.
bool ReadInt(const std::string &s, size_t &pos, int &value, int &digits)
{
    digits = 0;
    value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && digits < 9) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

// Years of three or more digits are taken literally. With 2024 as the current year, 74 gives 2074
// and 75 gives 1975; with 2060, 10 gives 2110. The result lies from 49 years before to 50 years
// after the current year.
int FullYear(int year, int digits, int currentYear)
{
    if (digits > 2) return year;
    // Within 50 years of the current year.
    int y = currentYear / 100 * 100 + year;
    if (y > currentYear + 50) y -= 100;
    else if (y <= currentYear - 50) y += 100;
    return y;
}

// Hours and minutes are required, seconds optional. Only the number of digits is checked here; the
// ranges are left to TryEncodeTime.
bool ReadTime(const std::string &s, size_t &pos, TDateTime &time)
{
    int h = 0, m = 0, sec = 0, d = 0;
    if (!ReadInt(s, pos, h, d) || d > 2) return false;
    if (pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    if (!ReadInt(s, pos, m, d) || d > 2) return false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!ReadInt(s, pos, sec, d) || d > 2) return false;
    }
    return TryEncodeTime(h, m, sec, 0, time);
}

} // namespace

// Reads day, month and an optional year, or the year first when it has four digits. The day given
// as today supplies a missing year and the century of a short one: "5/3" is 5 March of that year.
// A time may follow after a blank or a "T". value is written only on success.
bool TextToDate(const std::string &text, TDateTime &value, TDateTime today)
{
    const std::string s = TrimBlanks(text);
    if (s.empty()) return false;
    const DateParts now = DecodeDate(today);
    size_t pos = 0;
    int a = 0, b = 0, c = 0, da = 0, db = 0, dc = 0;
    if (!ReadInt(s, pos, a, da)) return false;
    if (pos >= s.size()) return false;
    const char sep = s[pos];
    if (sep != '/' && sep != '-' && sep != '.') return false;
    ++pos;
    if (!ReadInt(s, pos, b, db)) return false;
    int year = now.year, month = 0, day = 0;
    bool haveYear = false;
    // The second separator must equal the first: "5/3-2024" leaves the "-" unread and fails at the
    // test for what may precede a time.
    if (pos < s.size() && s[pos] == sep) {
        ++pos;
        if (!ReadInt(s, pos, c, dc)) return false;
        haveYear = true;
    }
    if (da == 4 && haveYear) {  // yyyy-mm-dd
        year = a;
        month = b;
        day = c;
    } else {
        day = a;
        month = b;
        if (haveYear) year = FullYear(c, dc, now.year);
        // Four digits in front without a third part, as in "2024-05", are refused here.
        if (da > 2 || db > 2) return false;
    }
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(year, month, day, date)) return false;
    if (pos < s.size()) {
        if (s[pos] != ' ' && s[pos] != 'T') return false;
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == 'T')) ++pos;
        if (!ReadTime(s, pos, time)) return false;
        // Anything after the time makes the whole text invalid.
        if (pos != s.size()) return false;
    }
    // A TDateTime counts days, with the time of day as the fraction, so the two parts simply add
    // up.
    value = date + time;
    return true;
}

// The separators are fixed and do not follow the format settings. TextToDate reads both forms
// back.
std::string DateToText(TDateTime value, TcxCalendarKind kind)
{
    const DateParts d = DecodeDate(value);
    char buf[64];
    if (kind == TcxCalendarKind::ckDateTime) {
        const TimeParts t = DecodeTime(value);
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.day, d.month, d.year, t.hour, t.minute,
                      t.second);
    } else {
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    }
    return buf;
}

// ---------------------------------------------------------------------------
// Properties

void TqxEditPropertiesBase::Changed()
{
    // While an update is open, changes are only noted; EndUpdate reports them once, however many
    // there were.
    if (updateCount_ > 0) {
        pending_ = true;
        return;
    }
    ++changes_;
    if (OnChanged) OnChanged();
}

void TqxEditPropertiesBase::EndUpdate()
{
    // Only the outermost EndUpdate notifies, and a surplus call does nothing. pending_ is cleared
    // before Changed runs, otherwise a handler that opens and closes an update of its own would
    // trigger a second notification.
    if (updateCount_ > 0 && --updateCount_ == 0 && pending_) {
        pending_ = false;
        Changed();
    }
}

void TqxEditPropertiesBase::SetMinValue(double value)
{
    // An equal value is skipped only if the bound is already defined. Setting 0 for the first time
    // must still count as a change, even if the stored number is already 0.
    if (bounds_.IsLowerBoundDefined() && bounds_.MinValue() == value) return;
    bounds_.SetMinValue(value);
    Changed();
}

void TqxEditPropertiesBase::SetMaxValue(double value)
{
    if (bounds_.IsUpperBoundDefined() && bounds_.MaxValue() == value) return;
    bounds_.SetMaxValue(value);
    Changed();
}

void TqxEditPropertiesBase::SetAssignedValues(const TqxAssignedValues &value)
{
    // Compares only the two flags, since this call changes which bounds apply and not their
    // values.
    if (bounds_.AssignedValues().MinValue == value.MinValue && bounds_.AssignedValues().MaxValue == value.MaxValue)
        return;
    bounds_.SetAssignedValues(value);
    Changed();
}

// Copies the bounds alone; the event handlers and the change count stay those of the target.
void TqxEditPropertiesBase::AssignBase(const TqxEditPropertiesBase &source)
{
    if (bounds_ == source.bounds_) return;
    bounds_ = source.bounds_;
    Changed();
}

void TqxNumericEditProperties::SetMaxLength(int value)
{
    // Limited before the comparison, so a negative value on a length of 0 is no change.
    value = std::max(0, value);
    if (value == maxLength_) return;
    maxLength_ = value;
    Changed();
}

TqxValidation TqxNumericEditProperties::ValidateDisplayValue(const Variant &DisplayValue) const
{
    return ValidateNumericDisplayValue(DisplayValue, Bounds(), OnValidate);
}

void TqxNumericEditProperties::AssignNumeric(const TqxNumericEditProperties &source)
{
    AssignBase(source);
    SetMaxLength(source.maxLength_);
}

// --- currency

std::unique_ptr<TqxEditPropertiesBase> TqxCurrencyEditProperties::Clone() const
{
    auto r = std::make_unique<TqxCurrencyEditProperties>();
    r->Assign(*this);
    return r;
}

// Copies as much as the two kinds share: the bounds from any source, the maximum length from a
// numeric one, the rest from another currency editor. The surrounding update turns all setters
// into at most one notification.
void TqxCurrencyEditProperties::Assign(const TqxEditPropertiesBase &source)
{
    BeginUpdate();
    if (auto *n = dynamic_cast<const TqxNumericEditProperties *>(&source)) AssignNumeric(*n);
    else AssignBase(source);
    if (auto *c = dynamic_cast<const TqxCurrencyEditProperties *>(&source)) {
        SetDecimalPlaces(c->decimalPlaces_);
        SetDisplayFormat(c->displayFormat_);
        SetUseNullString(c->useNullString_);
        SetNullString(c->nullString_);
    }
    EndUpdate();
}

void TqxCurrencyEditProperties::SetDecimalPlaces(int value)
{
    value = std::max(0, value);
    if (value == decimalPlaces_) return;
    decimalPlaces_ = value;
    Changed();
}

void TqxCurrencyEditProperties::SetDisplayFormat(const std::string &value)
{
    if (value == displayFormat_) return;
    displayFormat_ = value;
    Changed();
}

void TqxCurrencyEditProperties::SetUseNullString(bool value)
{
    if (value == useNullString_) return;
    useNullString_ = value;
    Changed();
}

void TqxCurrencyEditProperties::SetNullString(const std::string &value)
{
    if (value == nullString_) return;
    nullString_ = value;
    Changed();
}

// --- spin

std::unique_ptr<TqxEditPropertiesBase> TqxSpinEditProperties::Clone() const
{
    auto r = std::make_unique<TqxSpinEditProperties>();
    r->Assign(*this);
    return r;
}

// A source of another kind gives only the shared settings, so the spin settings keep their values.
void TqxSpinEditProperties::Assign(const TqxEditPropertiesBase &source)
{
    auto *spin = dynamic_cast<const TqxSpinEditProperties *>(&source);
    if (!spin) {
        if (auto *n = dynamic_cast<const TqxNumericEditProperties *>(&source)) AssignNumeric(*n);
        else AssignBase(source);
        return;
    }
    BeginUpdate();
    AssignNumeric(*spin);
    SetValueType(spin->valueType_);
    SetIncrement(spin->increment_);
    SetLargeIncrement(spin->largeIncrement_);
    SetDecimalPlaces(spin->decimalPlaces_);
    SetNullable(spin->nullable_);
    SetNullString(spin->nullString_);
    EndUpdate();
}

void TqxSpinEditProperties::SetNullable(bool value)
{
    if (value == nullable_) return;
    nullable_ = value;
    Changed();
}

void TqxSpinEditProperties::SetNullString(const std::string &value)
{
    if (value == nullString_) return;
    nullString_ = value;
    Changed();
}

void TqxSpinEditProperties::SetValueType(TcxSpinEditValueType value)
{
    if (value == valueType_) return;
    valueType_ = value;
    Changed();
}

void TqxSpinEditProperties::SetIncrement(double value)
{
    if (value == increment_) return;
    increment_ = value;
    Changed();
}

void TqxSpinEditProperties::SetLargeIncrement(double value)
{
    if (value == largeIncrement_) return;
    largeIncrement_ = value;
    Changed();
}

void TqxSpinEditProperties::SetDecimalPlaces(int value)
{
    // The upper limit also keeps the text in DisplayText within its buffer.
    value = std::clamp(value, 0, 15);
    if (value == decimalPlaces_) return;
    decimalPlaces_ = value;
    Changed();
}

// An empty or blank value is valid only when the editor is nullable. Text is valid if TextToNumber
// can read it; the bounds play no part here.
bool TqxSpinEditProperties::IsEditValueValid(const Variant &EditValue) const
{
    const bool empty = EditValue.IsNullOrEmpty() || (EditValue.IsText() && TrimBlanks(EditValue.AsString()).empty());
    if (empty) return nullable_;
    if (EditValue.IsNumeric()) return true;
    double v = 0;
    return EditValue.IsText() && TextToNumber(EditValue.AsString(), v);
}

std::string TqxSpinEditProperties::DisplayText(const Variant &EditValue) const
{
    const bool empty = EditValue.IsNullOrEmpty() || (EditValue.IsText() && EditValue.AsString().empty());
    if (empty) return nullable_ ? nullString_ : std::string();
    double v = 0;
    if (EditValue.IsNumeric()) v = EditValue.AsFloat();
    else if (!(EditValue.IsText() && TextToNumber(EditValue.AsString(), v))) return EditValue.AsString();
    // A half goes to the even neighbour: 2.5 shows as 2 and 3.5 as 4.
    if (valueType_ == TcxSpinEditValueType::vtInt) v = RoundHalfEven(v);
    // Large enough for the longest fixed form: a sign, 309 digits, a point and 15 decimals make
    // 326 characters.
    char buf[400];
    std::to_chars_result res;
    // A set number of decimals gives fixed notation. Without one, 15 significant digits hide
    // binary noise, so 0.30000000000000004 shows as 0.3.
    if (valueType_ == TcxSpinEditValueType::vtFloat && decimalPlaces_ > 0)
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimalPlaces_);
    else if (valueType_ == TcxSpinEditValueType::vtFloat)
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    else
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
    std::string out(buf, res.ptr);
    // A negative zero would otherwise show its sign.
    if (out == "-0") out = "0";
    for (char &ch : out)
        if (ch == '.') ch = KelvoFormatSettings().DecimalSeparator;
    return out;
}

// Null counts as 0 and negative Steps go down. Nine decimals survive the rounding: 0.2 plus a step
// of 0.1 gives 0.3, not 0.30000000000000004. The bounds are applied last, so rounding cannot carry
// the result past them: 9.8 plus 0.5 with a maximum of 10 gives 10.
double TqxSpinEditProperties::Stepped(const Variant &EditValue, double Steps) const
{
    double v = EditValue.IsNullOrEmpty() ? 0.0 : EditValue.AsFloat();
    v += Steps * increment_;
    // Steps of 0.1 must not drift away from the decimal grid.
    v = std::round(v * 1e9) / 1e9;
    if (valueType_ == TcxSpinEditValueType::vtInt) v = RoundHalfEven(v);
    Variant r(v);
    ClampToBounds(r, Bounds());
    return r.AsFloat();
}

// Null and text pass through unchanged. A number comes back as a floating-point value even for the
// integer type, and is not clamped.
Variant TqxSpinEditProperties::Normalized(const Variant &EditValue) const
{
    if (!EditValue.IsNumeric()) return EditValue;
    if (valueType_ == TcxSpinEditValueType::vtInt) return Variant(double(RoundHalfEven(EditValue.AsFloat())));
    return Variant(EditValue.AsFloat());
}

// --- calculator

std::unique_ptr<TqxEditPropertiesBase> TqxCalcEditProperties::Clone() const
{
    auto r = std::make_unique<TqxCalcEditProperties>();
    r->Assign(*this);
    return r;
}

void TqxCalcEditProperties::Assign(const TqxEditPropertiesBase &source)
{
    BeginUpdate();
    if (auto *n = dynamic_cast<const TqxNumericEditProperties *>(&source)) AssignNumeric(*n);
    else AssignBase(source);
    EndUpdate();
}

// --- date

std::unique_ptr<TqxEditPropertiesBase> TqxDateEditProperties::Clone() const
{
    auto r = std::make_unique<TqxDateEditProperties>();
    r->Assign(*this);
    return r;
}

// Any source gives its bounds; the other settings are copied only from another date editor.
void TqxDateEditProperties::Assign(const TqxEditPropertiesBase &source)
{
    BeginUpdate();
    AssignBase(source);
    if (auto *d = dynamic_cast<const TqxDateEditProperties *>(&source)) {
        SetDateOnError(d->dateOnError_);
        SetView(d->view_);
        SetKind(d->kind_);
        SetEmptyText(d->emptyText_);
    }
    EndUpdate();
}

void TqxDateEditProperties::SetDateOnError(TDateOnError value)
{
    if (value == dateOnError_) return;
    dateOnError_ = value;
    Changed();
}

void TqxDateEditProperties::SetView(TcxDateEditView value)
{
    if (value == view_) return;
    view_ = value;
    Changed();
}

void TqxDateEditProperties::SetKind(TcxCalendarKind value)
{
    if (value == kind_) return;
    kind_ = value;
    Changed();
}

void TqxDateEditProperties::SetEmptyText(const std::string &value)
{
    if (value == emptyText_) return;
    emptyText_ = value;
    Changed();
}

// Gives either null or a date within the bounds. The parameter now stands for the current moment:
// its whole days supply missing parts of the year, and it can replace text that is no date.
TqxValidation TqxDateEditProperties::ValidateDisplayValue(const Variant &DisplayValue, TDateTime now) const
{
    TqxValidation r;
    r.DisplayValue = DisplayValue;
    if (OnValidate) OnValidate(r.DisplayValue, r.ErrorText, r.Error);
    // The configured empty text counts as no date, so a placeholder left in the field is not
    // parsed and does not reach the error rule.
    const bool emptyText = r.DisplayValue.IsNullOrEmpty() ||
                           (r.DisplayValue.IsText() && r.DisplayValue.AsString() == emptyText_) ||
                           (r.DisplayValue.IsText() && TrimBlanks(r.DisplayValue.AsString()).empty());
    TDateTime date = NullDate;
    if (!emptyText) {
        // A plain number is taken as a count of days and needs no parsing.
        if (r.DisplayValue.Type() == VarType::DateTime || r.DisplayValue.IsNumeric()) {
            date = r.DisplayValue.AsDateTime();
        } else if (!TextToDate(r.DisplayValue.AsString(), date, std::floor(now))) {
            switch (dateOnError_) {
            case TDateOnError::deToday:
                // The time of day is kept only if the editor shows one; otherwise the fraction is
                // cut off.
                date = kind_ == TcxCalendarKind::ckDateTime ? now : std::floor(now);
                break;
            case TDateOnError::deNull:
            case TDateOnError::deNoChange:
                date = NullDate;
                break;
            }
        }
    }
    // NullDate stands for no date, so a value equal to it becomes null however it was obtained.
    if (emptyText || date == NullDate) {
        r.DisplayValue = Variant::Null();
        return r;
    }
    Variant edit = Variant::FromDateTime(date);
    // ClampToBounds leaves a plain number behind, which has to become a date again. Today's date
    // from the error rule is clamped as well.
    if (ClampToBounds(edit, Bounds())) edit = Variant::FromDateTime(edit.AsFloat());
    r.DisplayValue = edit;
    return r;
}

// ---------------------------------------------------------------------------
// Registry

TqxEditRegistry &TqxEditRegistry::Instance()
{
    static TqxEditRegistry registry;
    return registry;
}

// A second registration under the same name replaces the first; removing an unknown name does
// nothing.
void TqxEditRegistry::Register(const std::string &name, Factory factory) { factories_[name] = std::move(factory); }
void TqxEditRegistry::Unregister(const std::string &name) { factories_.erase(name); }
bool TqxEditRegistry::IsRegistered(const std::string &name) const { return factories_.count(name) != 0; }

// Each call makes a new object that the caller owns; an unknown name gives null.
std::unique_ptr<TqxEditPropertiesBase> TqxEditRegistry::Create(const std::string &name) const
{
    const auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

namespace {
bool qxEditRegistered = false;
}

// A repeated call does nothing. The flag is no counter: a single FinalizeQxEdit undoes any number
// of calls. A name added here must also be added there, or it stays registered afterwards.
void InitializeQxEdit()
{
    if (qxEditRegistered) return;
    auto &r = TqxEditRegistry::Instance();
    r.Register("qxCurrencyEdit", [] { return std::make_unique<TqxCurrencyEditProperties>(); });
    r.Register("qxSpinEdit", [] { return std::make_unique<TqxSpinEditProperties>(); });
    r.Register("qxCalcEdit", [] { return std::make_unique<TqxCalcEditProperties>(); });
    r.Register("qxDateEdit", [] { return std::make_unique<TqxDateEditProperties>(); });
    r.RegisterClass("TqxEditRepositoryCurrencyEdit");
    qxEditRegistered = true;
}

void FinalizeQxEdit()
{
    // Does nothing unless the editors are registered; clearing the flag at the end lets
    // InitializeQxEdit register them again.
    if (!qxEditRegistered) return;
    auto &r = TqxEditRegistry::Instance();
    for (const char *name : {"qxCurrencyEdit", "qxSpinEdit", "qxCalcEdit", "qxDateEdit"}) r.Unregister(name);
    r.UnregisterClass("TqxEditRepositoryCurrencyEdit");
    qxEditRegistered = false;
}

} // namespace kelvo::framework
