#pragma once
// The property page of round walls: the wall pages' common part with the
// arc's centre, outer radius and start and end angles.

#include "layout/ui/FrameLayoutDati.h"

namespace kelvo::layout {
class TCADRoundWall;
}

namespace kelvo::layout::ui {

class TDatiLayoutPareteTonda : public TDatiLayoutPareteBase {
    Q_OBJECT
public:
    explicit TDatiLayoutPareteTonda(QWidget *owner);
    void ShowGeometry(bool multiple) override;

    framework::ui::TqxCurrencyEdit *edCenX, *edCenY, *edRadius, *edStartAngle, *edEndAngle, *edTotalAngle;

private:
    TCADRoundWall *Wall() const;
    void CentreChanged(framework::ui::TqxCurrencyEdit *edit);
    void ArcChanged(framework::ui::TqxCurrencyEdit *edit);
    void ShowMeasures();
};

} // namespace kelvo::layout::ui
