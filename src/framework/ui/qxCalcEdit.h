#pragma once
// The calculator editor: a number typed, or worked out on the calculator
// that drops down from its button ("=" or Enter there puts the result in the
// editor, Esc closes it without). Leaving the editor or Enter validates the
// text: a number outside the assigned bounds becomes the nearest bound, a
// text that is no number stays as typed.

#include "framework/qxCalculator.h"
#include "framework/qxEditRules.h"
#include "lib/util/Variant.h"

#include <QFrame>
#include <QLineEdit>

#include <map>

class QLabel;
class QPushButton;

namespace kelvo::framework::ui {

class TqxCalcEdit;

class TqxCalculatorPopup : public QFrame {
    Q_OBJECT
public:
    explicit TqxCalculatorPopup(TqxCalcEdit *edit);
    TCalculator &Calculator() { return calculator_; }
    QPushButton *Button(TCalcKey Key) const { return buttons_.at(Key); }
    QLabel *Display() const { return display_; }
    void Start(double Value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Press(TCalcKey Key);
    void Refresh();
    TqxCalcEdit *edit_;
    TCalculator calculator_;
    QLabel *display_ = nullptr;
    QLabel *memory_ = nullptr;
    std::map<TCalcKey, QPushButton *> buttons_;
};

class TqxCalcEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TqxCalcEdit(QWidget *parent = nullptr);

    TqxCalcEditProperties &Properties() { return properties_; }
    const TqxCalcEditProperties &Properties() const { return properties_; }

    // A number, the text as typed when it is no number, or Null when empty.
    Variant EditValue() const { return value_; }
    void SetEditValue(const Variant &value);
    // Takes the typed text as the value (see above). False when the form's
    // handler refused it: the editor shows its value again.
    bool ValidateEdit();

    // Drops the calculator down, starting from the editor's number.
    void DropDown();
    // Closes it; with Accept its result becomes the editor's value.
    void CloseUp(bool Accept);
    TqxCalculatorPopup *Popup() const { return popup_; }

signals:
    void EditValueChanged();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void StoreValue(const Variant &value);
    void ShowValue();
    TqxCalcEditProperties properties_;
    Variant value_ = Variant::Null();
    TqxCalculatorPopup *popup_ = nullptr;
};

} // namespace kelvo::framework::ui
