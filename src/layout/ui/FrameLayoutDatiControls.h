#pragma once
// The editors and lists the property pages of the layout editor share: the
// numeric fields in their formats, the calculator buttons, the keyed lists,
// and the shading-reduction group of the wall and window pages.

#include "lib/util/Variant.h"

#include <QString>

#include <string>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QToolButton;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}
namespace kelvo::db {
class TDataSet;
}

namespace kelvo::layout::ui {

class TDatiLayoutBase;

// A right-aligned numeric field that accepts an empty value (Null).
framework::ui::TqxCurrencyEdit *NumberEdit(QWidget *parent, const char *name, int decimals, bool readOnly);
// Degrees from 0 to 90, two decimals.
framework::ui::TqxCurrencyEdit *AngleEdit(QWidget *parent, const char *name);
// Metres from 0, three decimals.
framework::ui::TqxCurrencyEdit *MetresEdit(QWidget *parent, const char *name);
// A layout coordinate, within the drawing limits.
framework::ui::TqxCurrencyEdit *CoordinateEdit(QWidget *parent, const char *name);
QToolButton *CalcButton(QWidget *parent, const char *name);

// The item of a keyed list whose key is key; none for Null.
void SelectKey(QComboBox *combo, const Variant &key);
// The key of the item chosen, Null when none.
Variant ComboKey(const QComboBox *combo);
// Refills a keyed list from the rows of a query or list (key "ID").
void FillKeyedList(QComboBox *combo, db::TDataSet &rows, const char *textField);

// "Fattori di riduzione per ombreggiatura": the angles with their
// calculators, the second side fin (straight walls and windows) and the
// depths and distances of the overhangs and fins.
struct TShadingGroup {
    QGroupBox *Box = nullptr;
    framework::ui::TqxCurrencyEdit *edFh = nullptr, *edFo = nullptr, *edFf = nullptr, *edFf1 = nullptr;
    framework::ui::TqxCurrencyEdit *edProfFo = nullptr, *edDistFo = nullptr, *edProfFf = nullptr, *edDistFf = nullptr;
    QToolButton *btnCalcolaFsh = nullptr, *btnCalcolaFso = nullptr, *btnCalcolaFsf = nullptr, *btnCalcolaFsf1 = nullptr;
    QWidget *pnlAggettoFf1 = nullptr, *pnlDistanzaAggetti = nullptr;

    TShadingGroup(QWidget *parent, const char *boxName, bool withFf1);
    // Opens the angle calculator of a field: 0 obstruction, 1 overhang,
    // 2 side fin, 3 the second side fin (its depth is the hidden property
    // "ProfonditaFf1"); on OK the fields take the angle and depth.
    void RunCalculator(TDatiLayoutBase &page, int which, const QString &focusName) const;
    // "Fo.name" opens the overhang calculator with name focused, another
    // "prefix.name" the side-fin one; true when a calculator was meant.
    bool FocusField(TDatiLayoutBase &page, const std::string &path) const;
    // Each field's change writes its property into the selected shapes and
    // marks the layout modified (the depths only write).
    void Connect(TDatiLayoutBase &page, bool depthsModify);
};

} // namespace kelvo::layout::ui
