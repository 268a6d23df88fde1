#pragma once
// "Calcolo angolo ostruzione / aggetto": the angle of an obstruction or an
// overhang from its height and base, with a sketch of what is measured.

#include "layout/KelvoEditorRules.h"
#include "lib/util/Variant.h"

#include <QDialog>
#include <QString>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelvo::layout::ui {


class TfrmCalcolaAngolo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolaAngolo(QWidget *parent = nullptr);

    // Picture 0: horizon obstruction, 1: overhang, 2: side fin. Angle in
    // degrees and height in metres may be empty. True when closed with OK.
    bool Execute(int picture, const Variant &angle, const QString &focusName, const Variant &height);
    // Fills the dialog as Execute does, without showing it.
    void Prepare(int picture, const Variant &angle, const QString &focusName, const Variant &height);
    Variant GetAngolo() const;
    Variant GetAltezza() const;

    QLineEdit *ceBase() const { return FBase; }
    QLineEdit *ceAltezza() const { return FAltezza; }
    QLineEdit *ceAngolo() const { return FAngolo; }
    QPushButton *OkButton() const { return FOk; }
    int Picture() const { return FPicture; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FieldsChanged();
    void ShowValues();

    TShadingAngleCalc FCalc;
    QLineEdit *FBase, *FAltezza, *FAngolo;
    QPushButton *FOk, *FCancel;
    QWidget *FSketch;
    int FPicture = 0;
    QString FFocusName;
    int FFilling = 0;
};

} // namespace kelvo::layout::ui
