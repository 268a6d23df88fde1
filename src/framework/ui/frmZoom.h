#pragma once
// The zoom dialog of the print preview: a percentage, or one of the three
// page fits.

#include <QDialog>

class QButtonGroup;
class QRadioButton;
class QSpinBox;

namespace kelvo::framework::ui {

class TZoomForm : public QDialog {
    Q_OBJECT
public:
    explicit TZoomForm(QWidget *owner = nullptr);

    // Mode 1, 2, 3: "Pagina intera", "Due pagine", "Larghezza pagina" chosen;
    // any other mode: Percent in the edit. Then shown modally; True on OK.
    bool Execute(int Mode, int Percent);
    // What Execute shows, without showing.
    void Prepare(int Mode, int Percent);
    // 1, 2, 3 for the page options, 0 when none is chosen.
    int GetZoomMode() const;
    int GetZoomPercent() const;

    QRadioButton *rb200 = nullptr, *rb100 = nullptr, *rb75 = nullptr;
    QRadioButton *rbOnePage = nullptr, *rbTwoPages = nullptr, *rbPageWidth = nullptr;
    QSpinBox *edZoom = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EnterEdit();
    void ValueChanged(int value);
    void PercentClicked(int value);
    void PageClicked();
    void Check(QRadioButton *button);

    QButtonGroup *options_ = nullptr;
    // Keeps the handlers from setting each other off.
    bool updating_ = false;
};

} // namespace kelvo::framework::ui
