#pragma once
// The property page of roof windows: the window chosen with its measures. A
// roof window that no longer fits its roof after a change of window goes.

#include "layout/ui/FrameLayoutDati.h"

namespace kelvo::layout::ui {

class TDatiLayoutLucernario : public TDatiLayoutBase {
    Q_OBJECT
public:
    explicit TDatiLayoutLucernario(QWidget *owner);
    bool ActivatePage(bool newlyCreated) override;
    // The measures and the transmittance of the window chosen.
    void UpdateStructureInfo();
    // Once the shape is rebuilt: removes the first roof window when it no
    // longer lies on its roof.
    void CheckOnRoof();

    framework::ui::TqxCurrencyEdit *edLarghezza, *edArea, *edAltezza, *edU;
    QComboBox *cbStruttura;
    QTimer *Timer1;

private:
    void StructureChanged();
};

} // namespace kelvo::layout::ui
