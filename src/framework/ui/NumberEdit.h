#pragma once
// The edit binding of a quantity of the formula manager in a window: a row
// of a caption, a numeric editor and a unit. A variable (or a formula in
// manual mode) is typed; a computed formula is shown read-only, "---" when
// it cannot be computed, in red with the reason as tool tip when its value
// leaves its validity range.

#include "framework/ui/qxEdit.h"
#include "lib/formula/FormuleManager.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace kelvo::framework::ui {

// "Spessore: campo di validità [1 - 5]" for a formula out of its range,
// "Spessore: non calcolabile" for one that cannot be computed; empty for a
// valid formula and for anything that is not a formula.
QString NumberStatusText(formula::TNumber &Number);

class TNumberEditRow : public formula::TNumberEdit {
public:
    // Over controls of a form, which stay the form's (caption, unit and row
    // may be missing).
    TNumberEditRow(TqxCurrencyEdit *Edit, QLabel *Caption = nullptr, QLabel *Unit = nullptr, QWidget *Row = nullptr);
    // A row of its own in Parent, freed with the binding.
    static std::unique_ptr<TNumberEditRow> CreateRow(QWidget *Parent);
    ~TNumberEditRow() override;

    void UpdateEdit() override;
    void SetCaption(const std::string &V) override;
    void SetEditValue(const Variant &V) override;
    void SetUnit(const std::string &V) override;
    void SetVisible(bool V) override;
    void SetMaximum(const Variant &V) override;
    void SetMinimum(const Variant &V) override;
    void SetDecimals(int N) override;

    TqxCurrencyEdit *Edit() const { return edit_; }
    QLabel *CaptionLabel() const { return caption_; }
    QLabel *UnitLabel() const { return unit_; }
    QWidget *Row() const { return row_; }

private:
    void ShowStatus();
    QPointer<TqxCurrencyEdit> edit_;
    QPointer<QLabel> caption_, unit_;
    QPointer<QWidget> row_;
    bool ownsRow_ = false;
};

} // namespace kelvo::framework::ui
