#pragma once
// Named quantities of a calculation dialog: input variables the user types,
// formulas computed from other quantities ({Name} in their expressions) and
// formulas the user may override by hand. The manager tracks who depends on
// whom, recomputes dependents when an input changes, checks computed values
// against optional limits, carries typed values over when the whole set is
// reloaded, and drives one edit binding per quantity.

#include "lib/util/Exceptions.h"
#include "lib/util/Variant.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo::formula {

class TFormula;
class TNumbers;
class TNumberEdit;

// Raised when references cannot be resolved: an unknown name ("Variable X not
// found") or a formula that depends on itself.
class EFormulaError : public kelvo::Exception {
public:
    using Exception::Exception;
};

// A named quantity: a plain number, and the base of variables and formulas.
class TNumber {
public:
    explicit TNumber(std::string Name);
    virtual ~TNumber();
    TNumber(const TNumber &) = delete;
    TNumber &operator=(const TNumber &) = delete;

    // Each setter stores the field and passes it on to the bound edit.
    virtual void SetMaximum(const Variant &V);
    virtual void SetMinimum(const Variant &V);
    virtual void SetCaption(const std::string &V);
    // Stores V; unless it equals the current value, the dependent formulas are
    // invalidated and recalculated.
    virtual void SetValue(const Variant &V);
    virtual Variant GetValue();
    virtual void SetUnit(const std::string &V);
    virtual bool GetVisible() const;
    // True when the value is typed by the user rather than computed.
    virtual bool IsManual() const;

    void SetDecimals(int V);
    // Stores the flag and shows the edit according to GetVisible.
    void SetVisible(bool V);
    void SetPosition(int V) { Position_ = V; }

    // Binds an edit (owned from now on), freeing the previous one, and pushes
    // caption, unit, decimals, visibility, value and limits into it.
    void SetEdit(std::unique_ptr<TNumberEdit> Edit);

    const std::string &Name() const { return Name_; }
    const std::string &Caption() const { return Caption_; }
    const std::string &Unit() const { return Unit_; }
    const Variant &Minimum() const { return Minimum_; }
    const Variant &Maximum() const { return Maximum_; }
    // The stored value as typed (GetValue applies limits or computes).
    const Variant &Value() const { return Value_; }
    bool Visible() const { return Visible_; }
    int Decimals() const { return Decimals_; }
    int Position() const { return Position_; }
    TNumberEdit *Edit() const { return Edit_.get(); }
    const std::vector<TFormula *> &Dependents() const { return Dependents_; }

    void AddDependent(TFormula *Formula);
    void RemoveDependent(TFormula *Formula);
    void RecalculateDependents();

    // The formula language of the fields extended by a whole-text
    // IIF(condition;then;else) and one TAN(argument). Text is upper-case.
    // True with a finite value; false for anything else. Never raises.
    static bool EvaluateText(const std::string &Text, double &Value);

protected:
    std::string Name_;
    std::string Caption_;
    std::string Unit_;
    std::vector<TFormula *> Dependents_;
    Variant Minimum_ = Variant::Null();
    Variant Maximum_ = Variant::Null();
    Variant Value_ = Variant::Null();
    bool Visible_ = false;
    std::unique_ptr<TNumberEdit> Edit_;
    int Decimals_ = 2;
    int Position_ = 0;

private:
    friend class TNumbers;
};

// An input typed by the user; it reads clamped to its limits.
class TVariable : public TNumber {
public:
    using TNumber::TNumber;
    Variant GetValue() override;
};

// A quantity computed from Expression, whose references {Name} name other
// numbers of the registry.
class TFormula : public TNumber {
public:
    // Resolves the references at once unless the registry is in a batch.
    TFormula(TNumbers *Numbers, std::string Expression, std::string Name);
    ~TFormula() override;

    void SetValue(const Variant &V) override;
    Variant GetValue() override;
    bool GetVisible() const override;
    bool IsManual() const override;

    // Appends the upper-cased names written between "{" and "}", repeats included.
    void GetReferences(std::vector<std::string> &List) const;
    int GetDependencyCount() const { return int(References_.size()); }

    // Forgets the computed value of this formula and of everything that depends on it.
    void Invalidate();
    void Calculate();
    // Links the formula to the numbers it refers to.
    void UpdateReferences();

    const std::string &Expression() const { return Expression_; }
    TNumbers *Numbers() const { return Numbers_; }
    // Unassigned: to compute; Null: not computable; otherwise a double.
    const Variant &CachedValue() const { return CachedValue_; }
    // 0 valid, 1 above the maximum, 2 below the minimum, 3 not computable.
    uint8_t Status() const { return Status_; }
    const std::vector<TNumber *> &References() const { return References_; }

private:
    friend class TNumber;
    friend class TNumbers;
    TNumbers *Numbers_;
    std::string Expression_;
    Variant CachedValue_;
    uint8_t Status_ = 0;
    std::vector<TNumber *> References_;

    void UnlinkReferences();
    bool DependsOn(const TFormula *Formula) const;
};

// A formula whose computed value the user may replace by a typed one.
class TEditableFormula : public TFormula {
public:
    // Starts manual; the owner normally sets the wanted mode right after.
    TEditableFormula(TNumbers *Numbers, std::string Expression, std::string Name);

    bool IsManual() const override { return Manual_; }
    void SetManual(bool Flag);
    bool Manual() const { return Manual_; }

private:
    bool Manual_ = false;
};

// The registry: numbers by name without regard to letter case; it owns them.
// Enumeration follows the order of registration.
class TNumbers {
public:
    TNumbers() = default;
    ~TNumbers();
    TNumbers(const TNumbers &) = delete;
    TNumbers &operator=(const TNumbers &) = delete;

    // Registers the number under its upper-cased name; a name already present
    // in any letter case raises EConvertError.
    TNumber *Add(std::unique_ptr<TNumber> Number);
    TNumber *Find(const std::string &Name) const;
    // Frees every number (and every edit binding).
    void Clear();
    int Count() const { return int(Items_.size()); }
    TNumber *Items(int Index) const { return Items_.at(size_t(Index)).get(); }

    // A batch: references are resolved only when the outermost one ends, and
    // nothing is computed inside it.
    void BeginUpdate() { ++UpdateCount_; }
    void EndUpdate();
    bool IsUpdating() const { return UpdateCount_ > 0; }
    int UpdateCount() const { return UpdateCount_; }
    bool Dirty() const { return Dirty_; }
    void SetDirty() { Dirty_ = true; }

    // Computes every formula that has no value yet.
    void CalculatePending();

private:
    std::vector<std::unique_ptr<TNumber>> Items_;
    std::unordered_map<std::string, TNumber *> Index_;
    int UpdateCount_ = 0;
    bool Dirty_ = false;
};

// The quantities of one calculation dialog.
class TFormulaManager {
public:
    TFormulaManager();
    virtual ~TFormulaManager();
    TFormulaManager(const TFormulaManager &) = delete;
    TFormulaManager &operator=(const TFormulaManager &) = delete;

    TVariable *AddVariable(const std::string &Name);
    // A TEditableFormula when Editable, else a TFormula.
    TFormula *AddFormula(const std::string &Name, const std::string &Expression, bool Editable);
    TNumber *Find(const std::string &Name) const { return Numbers_.Find(Name); }

    // A batch over the registry. The outermost one keeps the typed values and
    // gives them back, by name, to the numbers registered when it ends.
    void BeginUpdate();
    void EndUpdate();
    // Forgets the computed value of a registered formula that is not manual.
    void Invalidate(const std::string &Name);
    // Computes what is pending; true when no computed formula failed or left its limits.
    bool IsValid();
    // The computed formulas whose Status is not 0, in registry order; call IsValid first.
    std::vector<TFormula *> GetInvalidFormulas() const;
    // Switches every editable formula between its typed and its computed value.
    void SetManual(bool Flag);

    bool Manual() const { return Manual_; }
    int UpdateCount() const { return UpdateCount_; }
    TNumbers &Numbers() { return Numbers_; }
    const TNumbers &Numbers() const { return Numbers_; }

protected:
    void TakeSnapshot();
    void RestoreSnapshot();

private:
    bool Manual_ = false;
    TNumbers Numbers_;
    int UpdateCount_ = 0;
    std::optional<std::map<std::string, Variant>> Snapshot_;
};

// The on-screen numeric editor that a binding drives (supplied by the windows).
class TNumberEditControl {
public:
    virtual ~TNumberEditControl() = default;
    // Shows V as the edit value; the control then fires OnChange when assigned.
    virtual void SetEditValue(const Variant &V) = 0;
    // The current value, including text typed but not yet validated; Null when empty.
    virtual Variant CurrentValue() const = 0;
    // The control's change event.
    std::function<void()> OnChange;
};

// Binds a number to its edit: every change of the edit goes into the number.
// The base class shows nothing itself; subclasses show caption, unit, limits
// and decimals in their own controls and hide or show their row.
class TNumberEdit {
public:
    TNumberEdit() = default;
    virtual ~TNumberEdit();
    TNumberEdit(const TNumberEdit &) = delete;
    TNumberEdit &operator=(const TNumberEdit &) = delete;

    // Shows the number's value and limits without reporting it back as a change.
    virtual void UpdateEdit();
    virtual void SetCaption(const std::string &) {}
    virtual void SetEditValue(const Variant &V);
    virtual void SetUnit(const std::string &) {}
    virtual void SetVisible(bool) {}
    virtual void SetMaximum(const Variant &) {}
    virtual void SetMinimum(const Variant &) {}
    virtual void SetDecimals(int) {}

    // The control's change event while bound: the control's value goes into
    // the number, then SavedOnChange runs.
    void EditChange();

    TNumber *Number() const { return Number_; }
    void SetNumber(TNumber *Number) { Number_ = Number; }
    TNumberEditControl *EditControl() const { return EditControl_; }
    // The control is not owned.
    void SetEditControl(TNumberEditControl *Control) { EditControl_ = Control; }
    // The control's own change event, kept by subclasses so that it still runs.
    std::function<void()> SavedOnChange;

private:
    TNumber *Number_ = nullptr;
    TNumberEditControl *EditControl_ = nullptr;
    // Expires with the binding; the control's handler checks it.
    std::shared_ptr<int> Alive_ = std::make_shared<int>(0);
};

} // namespace kelvo::formula
