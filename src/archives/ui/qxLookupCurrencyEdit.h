#pragma once
// A number box with a drop-down list of typical values: the user types a
// number or picks a row, whose value the box takes (for example the ground
// reflectance of a surface). Typing follows archives/qxLookupCurrencyRules.h.

#include "archives/qxLookupCurrencyRules.h"

#include <QComboBox>

#include <utility>
#include <vector>

namespace kelvo::archives::ui {

class TqxLookupCurrencyEdit : public QComboBox {
    Q_OBJECT
public:
    explicit TqxLookupCurrencyEdit(QWidget *parent = nullptr);

    // The number handling; the decimal separator is the locale's.
    TCurrencyFormat &Properties() { return format_; }
    // The drop-down rows: a description and its value.
    void SetList(const std::vector<std::pair<QString, double>> &rows);
    // Null for an empty box (0 when not nullable).
    Variant EditValue() const;
    // 0 for Null.
    double Value() const;
    // The number within the assigned bounds.
    void SetValue(const Variant &value);

signals:
    void ValueChanged();

private:
    void ShowValue(const Variant &value);
    TCurrencyFormat format_;
    bool showing_ = false;
};

} // namespace kelvo::archives::ui
