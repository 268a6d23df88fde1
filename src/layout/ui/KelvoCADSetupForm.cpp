#include "layout/ui/KelvoCADSetupForm.h"

#include "layout/KelvoEditorRules.h"

#include <QDoubleSpinBox>
#include <QTabWidget>

namespace kelvo::layout::ui {

TKelvoCADSetupForm::TKelvoCADSetupForm(QWidget *parent) : cad::TCADSetupForm(parent)
{
    for (int axis = 0; axis < 2; ++axis) {
        // Millimetres: the limits are whole millimetres of the layout range.
        OriginEdit(axis)->setDecimals(3);
        SizeEdit(axis)->setDecimals(3);
        OriginEdit(axis)->setRange(LayoutMinCoord, LayoutMaxCoord);
        SizeEdit(axis)->setMaximum(LayoutRange);
        // Both an origin and a size that make the limit end beyond the
        // layout range move the origin back.
        connect(OriginEdit(axis), &QDoubleSpinBox::valueChanged, this, [this, axis] { FitOrigin(axis); });
        connect(SizeEdit(axis), &QDoubleSpinBox::valueChanged, this, [this, axis] { FitOrigin(axis); });
    }
}

void TKelvoCADSetupForm::FitOrigin(int axis)
{
    QDoubleSpinBox *origin = OriginEdit(axis);
    const double fitted = FitLayoutOrigin(origin->value(), SizeEdit(axis)->value());
    if (fitted != origin->value())
        origin->setValue(fitted);
}

void TKelvoCADSetupForm::Setup(int pageIndex, cad::TCADShowElements elements)
{
    cad::TCADSetupForm::Setup(pageIndex, elements);
    if (pageIndex < 0 && Pages()->isTabVisible(0))
        Pages()->setCurrentIndex(0);
}

void TKelvoCADSetupForm::SaveValues()
{
    cad::TCADSetupForm::SaveValues();
    UpdateRange(FDocument);
}

void TKelvoCADSetupForm::UpdateRange(cad::TCADDocument *document)
{
    if (document)
        UpdateLayoutRange(*document);
}

} // namespace kelvo::layout::ui
