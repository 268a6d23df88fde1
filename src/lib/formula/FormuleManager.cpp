/*
 * Keeps a set of named numbers, some entered and some computed from expressions that refer to
 * others as {name}, and refreshes the computed ones when an input changes. TNumbers owns them; a
 * formula links to the numbers it reads, and they link back to it. A change first empties the
 * cached results along the back links, then recalculates; a result still empty is computed when
 * read. TFormulaManager brackets bulk changes with BeginUpdate and EndUpdate, which postpone
 * linking and calculation. A bound TNumberEdit shows a number and returns entries to it.
 */
#include "lib/formula/FormuleManager.h"

#include "lib/formula/QXEval.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace kelvo::formula {

namespace {

const char *const kUnit = "FormuleManager";

bool IsSet(const Variant &v) { return !v.IsNullOrEmpty(); }

double FloatZero(const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }

// Same type and value; an empty value (to compute) differs from every other.
bool SameValue(const Variant &a, const Variant &b)
{
    // Empty and Null differ in type, so going from not yet computed to failed counts as a change.
    if (a.Type() != b.Type()) return false;
    if (a.IsNullOrEmpty()) return true;
    return a == b;
}

// --- Formula layer -------------------------------------------------------------

bool EvaluatePlain(const std::string &text, double &value)
{
    // The caller's value is written on success alone, and an infinite or NaN result counts as a
    // failure.
    double v = 0;
    std::string message;
    bool illegalStart = false;
    if (!EvaluateExpression(text, v, message, illegalStart) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Declared ahead because the two functions call each other: the sides of a condition may
// themselves contain TAN.
bool EvaluateLayer(const std::string &text, double &value);

// The condition of IIF: two sides around one of = < > <> >= <= (the operator
// characters adjacent, in any order).
bool EvaluateCondition(const std::string &condition, bool &result)
{
    size_t positions[3] = {condition.find('<'), condition.find('>'), condition.find('=')};
    int count = 0;
    size_t largest = 0;
    for (size_t p : positions)
        if (p != std::string::npos) {
            ++count;
            largest = std::max(largest, p + 1);  // 1-based
        }
    if (count == 0 || count == 3) return false;
    // largest is the 1-based place of the last operator character and so the 0-based start of the
    // right side. In 5>=10 the operators sit at 1 and 2, giving count 2 and largest 3: left is the
    // first 3 - 2 = 1 character, 5, right is 10, and the result is false.
    std::string left = condition.substr(0, largest - size_t(count));
    std::string right = condition.substr(largest);
    double a = 0, b = 0;
    if (!EvaluateLayer(left, a) || !EvaluateLayer(right, b)) return false;
    const bool lt = positions[0] != std::string::npos;
    const bool gt = positions[1] != std::string::npos;
    const bool eq = positions[2] != std::string::npos;
    // Pairs are tested before single characters, since >= also sets gt and eq on their own.
    if (lt && gt) result = a != b;
    else if (gt && eq) result = a >= b;
    else if (lt && eq) result = a <= b;
    else if (eq) result = a == b;
    else if (lt) result = a < b;
    else result = a > b;
    return true;
}

// Resolves IIF and TAN and leaves the arithmetic to EvaluatePlain. The names are matched in
// capitals, so Calculate upper-cases the expression first.
bool EvaluateLayer(const std::string &text, double &value)
{
    if (text.find("IIF(") != std::string::npos) {
        // The whole text is IIF(condition;then;else).
        const int length = Utf8Length(text);
        // IIF(1>0;2;3) has 12 characters; the 7 from the fifth on are 1>0;2;3. The condition
        // holds, so part 1 is evaluated and the answer is 2.
        std::string inner = length > 5 ? Utf8Copy(text, 5, length - 5) : std::string();
        std::vector<std::string> parts = SplitString(inner, ';');
        bool holds = false;
        if (!EvaluateCondition(parts[0], holds)) return false;
        size_t chosen = holds ? 1 : 2;
        // Without an else part a false condition makes the evaluation fail. The branch not chosen
        // is not evaluated.
        if (chosen >= parts.size()) return false;
        return EvaluatePlain(parts[chosen], value);
    }
    size_t tan = text.find("TAN(");
    if (tan != std::string::npos) {
        size_t close = text.find(')', tan + 4);
        if (close == std::string::npos) return false;
        double argument = 0;
        if (!EvaluateLayer(text.substr(tan + 4, close - tan - 4), argument)) return false;
        // The call is replaced by its result and the rest evaluated as plain text: 2*TAN(0)+1
        // becomes 2*0+1 and gives 1. The argument is in radians and runs to the first closing
        // parenthesis.
        std::string replaced = text.substr(0, tan) + FloatToLocaleStr(std::tan(argument)) + text.substr(close + 1);
        return EvaluatePlain(replaced, value);
    }
    return EvaluatePlain(text, value);
}

} // namespace

// --- TNumber -----------------------------------------------------------------------

TNumber::TNumber(std::string Name) : Name_(std::move(Name)) {}

TNumber::~TNumber()
{
    // Formulas still pointing here must not keep a dangling reference.
    for (TFormula *f : Dependents_) std::erase(f->References_, this);
}

// The stored value is not touched: a variable applies its limits when read, and a formula judges
// its result against them when it next calculates.
void TNumber::SetMaximum(const Variant &V)
{
    Maximum_ = V;
    if (Edit_) Edit_->SetMaximum(V);
}

void TNumber::SetMinimum(const Variant &V)
{
    Minimum_ = V;
    if (Edit_) Edit_->SetMinimum(V);
}

void TNumber::SetCaption(const std::string &V)
{
    Caption_ = V;
    if (Edit_) Edit_->SetCaption(V);
}

void TNumber::SetUnit(const std::string &V)
{
    Unit_ = V;
    if (Edit_) Edit_->SetUnit(V);
}

void TNumber::SetDecimals(int V)
{
    Decimals_ = V;
    if (Edit_) Edit_->SetDecimals(V);
}

void TNumber::SetVisible(bool V)
{
    Visible_ = V;
    // GetVisible rather than V, because a computed formula with limits stays visible whatever the
    // flag says.
    if (Edit_) Edit_->SetVisible(GetVisible());
}

// All dependents are invalidated before one is recalculated. With B = {A} and C = {A}+{B}, C may
// come first; it then finds B empty and has it computed from the new A instead of reading the old
// result.
void TNumber::SetValue(const Variant &V)
{
    if (V == Value_) return;
    for (TFormula *f : std::vector<TFormula *>(Dependents_)) f->Invalidate();
    Value_ = V;
    RecalculateDependents();
}

Variant TNumber::GetValue() { return Value_; }

bool TNumber::GetVisible() const { return Visible_; }

bool TNumber::IsManual() const { return true; }

// Takes ownership; null removes the binding. SetNumber precedes UpdateEdit, which asserts that a
// number is set and then supplies the value and limits.
void TNumber::SetEdit(std::unique_ptr<TNumberEdit> Edit)
{
    Edit_ = std::move(Edit);
    if (!Edit_) return;
    Edit_->SetNumber(this);
    Edit_->SetCaption(Caption_);
    Edit_->SetUnit(Unit_);
    Edit_->SetDecimals(Decimals_);
    Edit_->SetVisible(GetVisible());
    Edit_->UpdateEdit();
}

void TNumber::AddDependent(TFormula *Formula)
{
    // A formula that names the same number twice is linked once.
    if (std::find(Dependents_.begin(), Dependents_.end(), Formula) == Dependents_.end())
        Dependents_.push_back(Formula);
    // Use by a formula is what shows a number; RemoveDependent clears the flag when the last one
    // leaves.
    SetVisible(!Dependents_.empty());
}

void TNumber::RemoveDependent(TFormula *Formula)
{
    std::erase(Dependents_, Formula);
    SetVisible(!Dependents_.empty());
}

void TNumber::RecalculateDependents()
{
    // A copy: a bound edit may run the dialog's own code in between.
    for (TFormula *f : std::vector<TFormula *>(Dependents_)) f->Calculate();
}

// Expects a text whose references have already been replaced by numbers.
bool TNumber::EvaluateText(const std::string &Text, double &Value)
{
    Value = 0;
    try {
        return EvaluateLayer(Text, Value);
    } catch (const kelvo::Exception &) {
        // Any failure inside the layer means the text does not evaluate.
        Value = 0;
        return false;
    }
}

// --- TVariable ---------------------------------------------------------------------

Variant TVariable::GetValue()
{
    // Limits apply to what is read, while Value_ keeps what was entered: 12 with a maximum of 10
    // reads as 10. An empty value counts as 0 once a limit is set, so with a minimum of 5 it reads
    // as 5; without limits it stays empty. The maximum comes last and wins if the two contradict.
    Variant result = Value_;
    if (IsSet(Minimum_)) {
        double v = FloatZero(result), limit = Minimum_.AsFloat();
        result = v > limit ? v : limit;
    }
    if (IsSet(Maximum_)) {
        double v = FloatZero(result), limit = Maximum_.AsFloat();
        result = v < limit ? v : limit;
    }
    return result;
}

// --- TFormula ----------------------------------------------------------------------

TFormula::TFormula(TNumbers *Numbers, std::string Expression, std::string Name)
    : TNumber(std::move(Name)), Numbers_(Numbers)
{
    Assert(Numbers_ != nullptr, kUnit, "Numbers <> nil");
    Invalidate();
    Expression_ = std::move(Expression);
    // Unknown names and cycles raise before a link is made, so no number is left pointing to a
    // half-built formula.
    UpdateReferences();
}

TFormula::~TFormula() { UnlinkReferences(); }

void TFormula::SetValue(const Variant &V)
{
    // Writing to a computed formula is ignored without an error, which RestoreSnapshot and
    // EditChange rely on.
    if (IsManual()) TNumber::SetValue(V);
}

Variant TFormula::GetValue()
{
    if (IsManual()) return Value_;
    // Empty means not computed yet. A failed formula holds Null and is not tried again on each
    // read. During an update Calculate leaves it Empty, and that is what the caller gets.
    if (CachedValue_.IsEmpty()) Calculate();
    return CachedValue_;
}

bool TFormula::GetVisible() const
{
    return Visible_ || (!IsManual() && (IsSet(Minimum_) || IsSet(Maximum_)));
}

bool TFormula::IsManual() const { return false; }

// {a}*2+{B} gives A and B, in order of appearance and with repeats kept.
void TFormula::GetReferences(std::vector<std::string> &List) const
{
    size_t p = 0;
    while ((p = Expression_.find('{', p)) != std::string::npos) {
        size_t close = Expression_.find('}', p + 1);
        Assert(close != std::string::npos, kUnit, "closing brace of a reference");
        List.push_back(Utf8Upper(Expression_.substr(p + 1, close - p - 1)));
        p = close + 1;
    }
}

// Spreads to everything that depends on this formula, without calculating. The recursion ends
// because UpdateReferences refuses cycles.
void TFormula::Invalidate()
{
    for (TFormula *f : Dependents_) f->Invalidate();
    Status_ = 0;
    CachedValue_ = Variant();
}

// Replaces each {name} by its value, evaluates the text and sets Status_: 0 good, 1 above the
// maximum, 2 below the minimum, 3 not computable. {a}*2 with a = 3 becomes 3*2 and gives 6; with a
// maximum of 5 the 6 is kept and the status is 1.
void TFormula::Calculate()
{
    if (IsManual()) return;
    if (Numbers_->IsUpdating()) {
        Invalidate();
        return;
    }
    const Variant old = CachedValue_;
    Status_ = 0;
    // Upper-cased first: names match without regard to case, and the
    // replacement numbers have no letters that upper-casing would change.
    std::string text = Utf8Upper(Expression_);
    bool failed = false;
    try {
        for (TNumber *r : std::vector<TNumber *>(References_)) {
            // The value is read before the status is checked, because reading may be what computes
            // the referenced formula. A status other than 0 there fails this formula too, even if
            // an out-of-range value exists. A missing value counts as 0.
            const std::string number = FloatToLocaleStr(FloatZero(r->GetValue()));
            if (auto *f = dynamic_cast<TFormula *>(r); f && f->Status_ != 0) {
                failed = true;
                break;
            }
            text = ReplaceAll(text, "{" + Utf8Upper(r->Name()) + "}", number);
        }
        double value = 0;
        if (!failed && TNumber::EvaluateText(text, value)) {
            CachedValue_ = value;
            if (IsSet(Minimum_) && Minimum_.AsFloat() > value)
                Status_ = 2;
            else if (IsSet(Maximum_) && !(Maximum_.AsFloat() >= value))
                Status_ = 1;
        } else {
            failed = true;
        }
    } catch (const kelvo::Exception &) {
        // A value that is not a number: the formula cannot be computed.
        failed = true;
    }
    if (failed) {
        CachedValue_ = Variant::Null();
        Status_ = 3;
    }
    if (Edit_)
        Edit_->SetEditValue(CachedValue_);
    else if (!SameValue(old, CachedValue_))
        RecalculateDependents();
}

void TFormula::UnlinkReferences()
{
    std::vector<TNumber *> references;
    references.swap(References_);
    for (TNumber *r : references) r->RemoveDependent(this);
}

// Walks the references with an explicit stack; seen keeps a formula reached by two routes from
// being walked twice. If A reads B and B reads C, A depends on C. The starting formula is not
// compared, so the caller checks for it separately.
bool TFormula::DependsOn(const TFormula *Formula) const
{
    std::vector<const TFormula *> pending{this};
    std::unordered_set<const TFormula *> seen{this};
    while (!pending.empty()) {
        const TFormula *f = pending.back();
        pending.pop_back();
        for (TNumber *r : f->References_) {
            if (r == Formula) return true;
            auto *g = dynamic_cast<const TFormula *>(r);
            if (g && seen.insert(g).second) pending.push_back(g);
        }
    }
    return false;
}

// During an update this just marks the set dirty, since names may not exist yet;
// TNumbers::EndUpdate repeats it for all formulas. A manual formula drops its links and so stops
// reacting to its inputs.
void TFormula::UpdateReferences()
{
    if (Numbers_->IsUpdating()) {
        Numbers_->SetDirty();
        return;
    }
    UnlinkReferences();
    if (IsManual()) return;
    std::vector<std::string> names;
    GetReferences(names);
    std::vector<TNumber *> found;
    for (const std::string &name : names) {
        TNumber *n = Numbers_->Find(name);
        if (!n) throw EFormulaError("Variable " + name + " not found");
        found.push_back(n);
    }
    // A reference back to this formula would make invalidation and on-demand
    // computation run forever: the set is refused before anything is linked.
    for (TNumber *n : found) {
        auto *f = dynamic_cast<TFormula *>(n);
        if (n == this || (f && f->DependsOn(this)))
            throw EFormulaError("Riferimento circolare nella formula " + Name_);
    }
    for (TNumber *n : found) {
        n->AddDependent(this);
        References_.push_back(n);
    }
}

// --- TEditableFormula ----------------------------------------------------------

TEditableFormula::TEditableFormula(TNumbers *Numbers, std::string Expression, std::string Name)
    : TFormula(Numbers, std::move(Expression), std::move(Name))
{
    // While the base constructor runs, IsManual resolves to TFormula's and answers false. The
    // references are therefore checked at construction, unless an update is running, although the
    // formula starts manual.
    Manual_ = true;
}

void TEditableFormula::SetManual(bool Flag)
{
    if (Flag == Manual_) return;
    Invalidate();
    Manual_ = Flag;
    // Must follow the change of Manual_, which decides whether links are made or just dropped.
    UpdateReferences();
    for (TFormula *f : std::vector<TFormula *>(Dependents_)) f->Invalidate();
    if (Edit_) Edit_->UpdateEdit();
}

// --- TNumbers ------------------------------------------------------------------------

TNumbers::~TNumbers() { Clear(); }

// Names are unique without regard to case. A refused number is destroyed on the way out, and a
// formula's destructor then removes its links. The returned pointer stays valid until Clear, since
// the items are held by unique_ptr.
TNumber *TNumbers::Add(std::unique_ptr<TNumber> Number)
{
    std::string key = Utf8Upper(Number->Name());
    if (Index_.contains(key))
        throw EConvertError("Il nome \"" + Number->Name() + "\" è già presente");
    TNumber *n = Number.get();
    Items_.push_back(std::move(Number));
    Index_.emplace(std::move(key), n);
    return n;
}

TNumber *TNumbers::Find(const std::string &Name) const
{
    auto it = Index_.find(Utf8Upper(Name));
    return it == Index_.end() ? nullptr : it->second;
}

void TNumbers::Clear()
{
    // The links go first, so that no number reaches one already freed.
    for (auto &n : Items_) {
        n->Dependents_.clear();
        if (auto *f = dynamic_cast<TFormula *>(n.get())) f->References_.clear();
    }
    Index_.clear();
    Items_.clear();
}

// Linking after the whole update lets a formula be added ahead of the numbers it names. The count
// drops first, or UpdateReferences would postpone the work again.
void TNumbers::EndUpdate()
{
    Assert(UpdateCount_ >= 1, kUnit, "UpdateCount > 0");
    --UpdateCount_;
    if (UpdateCount_ == 0 && Dirty_) {
        for (auto &n : Items_)
            if (auto *f = dynamic_cast<TFormula *>(n.get())) f->UpdateReferences();
        Dirty_ = false;
    }
}

void TNumbers::CalculatePending()
{
    // Formulas already computed because an earlier one read them are skipped.
    for (auto &n : Items_)
        if (auto *f = dynamic_cast<TFormula *>(n.get()); f && f->CachedValue().IsEmpty()) f->Calculate();
}

// --- TFormulaManager ------------------------------------------------------------------

TFormulaManager::TFormulaManager() = default;

TFormulaManager::~TFormulaManager() = default;

TVariable *TFormulaManager::AddVariable(const std::string &Name)
{
    return static_cast<TVariable *>(Numbers_.Add(std::make_unique<TVariable>(Name)));
}

// The formula is built before it enters the set, so outside an update the names it uses must have
// been added already.
TFormula *TFormulaManager::AddFormula(const std::string &Name, const std::string &Expression, bool Editable)
{
    std::unique_ptr<TFormula> f;
    if (Editable)
        f = std::make_unique<TEditableFormula>(&Numbers_, Expression, Name);
    else
        f = std::make_unique<TFormula>(&Numbers_, Expression, Name);
    return static_cast<TFormula *>(Numbers_.Add(std::move(f)));
}

void TFormulaManager::BeginUpdate()
{
    // Taken at the outermost call; a nested one would replace it with values from the middle of
    // the update.
    if (UpdateCount_ == 0) TakeSnapshot();
    ++UpdateCount_;
    Numbers_.BeginUpdate();
}

// Values go back while Numbers_ is still updating, so setting them calculates nothing. Then the
// links are rebuilt and the formulas emptied, to be computed on their next read.
void TFormulaManager::EndUpdate()
{
    Assert(UpdateCount_ >= 1, kUnit, "UpdateCount > 0");
    --UpdateCount_;
    if (UpdateCount_ == 0) RestoreSnapshot();
    Numbers_.EndUpdate();
    for (int i = 0; i < Numbers_.Count(); ++i)
        if (auto *f = dynamic_cast<TFormula *>(Numbers_.Items(i))) f->Invalidate();
}

// Records entered values by name, not by pointer, so they carry over when the numbers are cleared
// and built again. Computed formulas and empty values are left out.
void TFormulaManager::TakeSnapshot()
{
    Snapshot_.emplace();
    for (int i = 0; i < Numbers_.Count(); ++i) {
        TNumber *n = Numbers_.Items(i);
        auto *editable = dynamic_cast<TEditableFormula *>(n);
        if (!dynamic_cast<TVariable *>(n) && !(editable && editable->Manual())) continue;
        Variant v = n->GetValue();
        if (IsSet(v)) (*Snapshot_)[n->Name()] = v;
    }
}

void TFormulaManager::RestoreSnapshot()
{
    // Names that no longer exist are skipped. A recorded number returns to its value from the
    // start of the update.
    if (Snapshot_)
        for (const auto &[name, value] : *Snapshot_)
            if (TNumber *n = Numbers_.Find(name)) n->SetValue(value);
    Snapshot_.reset();
}

void TFormulaManager::Invalidate(const std::string &Name)
{
    // Unknown names, variables and manual formulas are ignored.
    if (auto *f = dynamic_cast<TFormula *>(Numbers_.Find(Name)); f && !f->IsManual()) f->Invalidate();
}

bool TFormulaManager::IsValid()
{
    // An uncomputed formula has status 0 and would pass as good, so the pending ones are computed
    // first.
    Numbers_.CalculatePending();
    return GetInvalidFormulas().empty();
}

std::vector<TFormula *> TFormulaManager::GetInvalidFormulas() const
{
    std::vector<TFormula *> list;
    for (int i = 0; i < Numbers_.Count(); ++i)
        if (auto *f = dynamic_cast<TFormula *>(Numbers_.Items(i)); f && !f->IsManual() && f->Status() != 0)
            list.push_back(f);
    return list;
}

void TFormulaManager::SetManual(bool Flag)
{
    if (Flag == Manual_) return;
    Manual_ = Flag;
    for (int i = 0; i < Numbers_.Count(); ++i)
        if (auto *f = dynamic_cast<TEditableFormula *>(Numbers_.Items(i))) f->SetManual(Flag);
}

// --- TNumberEdit ---------------------------------------------------------------------

TNumberEdit::~TNumberEdit() = default;

void TNumberEdit::UpdateEdit()
{
    Assert(Number_ != nullptr, kUnit, "Number <> nil");
    // Detached while the value is shown, so that the control's change event does not write it back
    // to the number.
    if (EditControl_) EditControl_->OnChange = nullptr;
    // The handler goes back even when showing the value fails. It holds only a
    // weak link, so a control that outlives its binding calls nothing freed.
    struct Reattach {
        TNumberEdit *edit;
        ~Reattach()
        {
            if (!edit->EditControl_) return;
            std::weak_ptr<int> alive = edit->Alive_;
            edit->EditControl_->OnChange = [e = edit, alive] {
                if (!alive.expired()) e->EditChange();
            };
        }
    } reattach{this};
    SetEditValue(Number_->GetValue());
    SetMinimum(Number_->Minimum());
    SetMaximum(Number_->Maximum());
}

void TNumberEdit::SetEditValue(const Variant &V)
{
    if (EditControl_) EditControl_->SetEditValue(V);
}

void TNumberEdit::EditChange()
{
    Assert(Number_ != nullptr, kUnit, "Number <> nil");
    // Runs before SavedOnChange, so that handler finds the entry already stored. Without a control
    // the number becomes Null.
    Number_->SetValue(EditControl_ ? EditControl_->CurrentValue() : Variant::Null());
    if (SavedOnChange) SavedOnChange();
}

} // namespace kelvo::formula
