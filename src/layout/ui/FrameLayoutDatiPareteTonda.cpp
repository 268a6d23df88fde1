/*
 * Lets the user edit the centre, radius and angles of one selected round wall. Each edit is
 * offered to the wall, which may refuse it by throwing; afterwards ShowMeasures reloads the fields
 * from the wall, so they show what it really holds. With several shapes, or one of another kind,
 * the fields are empty and disabled.
 */
#include "layout/ui/FrameLayoutDatiPareteTonda.h"

#include "framework/ui/qxEdit.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/FrameLayoutDatiControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace kelvo::layout::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

// The largest outer radius that keeps a whole circle inside the layout limits.
constexpr double kMaxRadius = 26843.5455;

// One decimal, from 0 to 360 inclusive; the wall's setters may still refuse a value within this
// range.
TqxCurrencyEdit *DegreesEdit(QWidget *parent, const char *name)
{
    TqxCurrencyEdit *e = NumberEdit(parent, name, 1, false);
    e->SetMinValue(0);
    e->SetMaxValue(360);
    return e;
}

} // namespace

TDatiLayoutPareteTonda::TDatiLayoutPareteTonda(QWidget *owner) : TDatiLayoutPareteBase(owner, false)
{
    setObjectName("DatiLayoutPareteTonda");
    // Stops the build if the layout limits shrink: a radius of 26843.5455 needs at least 53687.091
    // on both sides of zero.
    static_assert(kMaxRadius <= LayoutMaxCoord / 2 && kMaxRadius <= -LayoutMinCoord / 2);
    QGridLayout *fg = GeometryGrid();
    edCenX = CoordinateEdit(grbDatiGeometrici, "edCenX");
    edCenY = CoordinateEdit(grbDatiGeometrici, "edCenY");
    edRadius = NumberEdit(grbDatiGeometrici, "edRadius", 3, false);
    edRadius->SetMinValue(0);
    edRadius->SetMaxValue(kMaxRadius);
    edStartAngle = DegreesEdit(grbDatiGeometrici, "edStartAngle");
    edEndAngle = DegreesEdit(grbDatiGeometrici, "edEndAngle");
    // Read-only and without a handler: the sweep results from the two angles and is read back from
    // the wall.
    edTotalAngle = NumberEdit(grbDatiGeometrici, "edTotalAngle", 3, true);
    fg->addWidget(new QLabel("Posizione centro:", grbDatiGeometrici), 2, 0);
    fg->addWidget(edCenX, 2, 1);
    fg->addWidget(edCenY, 2, 2);
    fg->addWidget(new QLabel("Raggio esterno [m]:", grbDatiGeometrici), 3, 0);
    fg->addWidget(edRadius, 3, 1, 1, 2);
    fg->addWidget(new QLabel("Ang. iniziale/finale [°]:", grbDatiGeometrici), 4, 0);
    fg->addWidget(edStartAngle, 4, 1);
    fg->addWidget(edEndAngle, 4, 2);
    fg->addWidget(new QLabel("Angolo totale [°]:", grbDatiGeometrici), 5, 0);
    fg->addWidget(edTotalAngle, 5, 1, 1, 2);
    // Each handler captures its field, so one method serves them all and tells by the pointer
    // which value changed.
    for (TqxCurrencyEdit *e : {edCenX, edCenY})
        connect(e, &TqxCurrencyEdit::EditValueChanged, this, [this, e] { CentreChanged(e); });
    for (TqxCurrencyEdit *e : {edRadius, edStartAngle, edEndAngle})
        connect(e, &TqxCurrencyEdit::EditValueChanged, this, [this, e] { ArcChanged(e); });
}

// Null unless exactly one shape is selected and it is a round wall; callers must test it.
TCADRoundWall *TDatiLayoutPareteTonda::Wall() const
{
    return GetShapeCount() == 1 ? dynamic_cast<TCADRoundWall *>(Props.Shapes().front()) : nullptr;
}

// The base part is shown first in either case; the arc fields are then loaded from the wall or
// emptied.
void TDatiLayoutPareteTonda::ShowGeometry(bool multiple)
{
    TDatiLayoutPareteBase::ShowGeometry(multiple);
    TCADRoundWall *w = multiple ? nullptr : Wall();
    for (TqxCurrencyEdit *e : {edCenX, edCenY, edRadius, edStartAngle, edEndAngle, edTotalAngle})
        e->setEnabled(w != nullptr);
    if (!w) {
        for (TqxCurrencyEdit *e : {edCenX, edCenY, edRadius, edStartAngle, edEndAngle, edTotalAngle})
            e->SetEditValue(Variant::Null());
        return;
    }
    edCenX->SetEditValue(Variant(w->GetCentre().X));
    edCenY->SetEditValue(Variant(w->GetCentre().Y));
    edRadius->SetEditValue(Variant(w->GetRadius()));
    edStartAngle->SetEditValue(Variant(w->GetStartAngle()));
    edEndAngle->SetEditValue(Variant(w->GetEndAngle()));
    edTotalAngle->SetEditValue(Variant(w->GetSweep()));
}

void TDatiLayoutPareteTonda::ShowMeasures()
{
    // Whatever the arc took (or kept) shows again, with its length and area.
    BeginUpdate();
    // Reloading sets the same fields whose changes lead here; the surrounding update makes
    // CentreChanged and ArcChanged return at once instead of looping.
    ShowGeometry(false);
    EndUpdate();
}

void TDatiLayoutPareteTonda::CentreChanged(TqxCurrencyEdit *edit)
{
    TCADRoundWall *w = Wall();
    if (IsUpdating() || !w)
        return;
    if (!edit->EditValue().IsNullOrEmpty()) {
        // Works on a copy with one coordinate replaced: with the centre at (2, 3), 5 typed in
        // edCenX offers (5, 3).
        cad::TVector3 c = w->GetCentre();
        (edit == edCenX ? c.X : c.Y) = edit->EditValue().AsFloat();
        try {
            w->SetCentre(c);
            DoModified();
        } catch (const std::exception &) {
            // A centre the arc refuses: the fields show where it still is.
        }
    }
    // Also reached after an emptied field or a refusal, and then puts the old coordinates back.
    ShowMeasures();
}

void TDatiLayoutPareteTonda::ArcChanged(TqxCurrencyEdit *edit)
{
    TCADRoundWall *w = Wall();
    if (IsUpdating() || !w)
        return;
    // An emptied field is no value for the arc: nothing is set, and the old measure returns below.
    if (!edit->EditValue().IsNullOrEmpty()) {
        const double v = edit->EditValue().AsFloat();
        try {
            if (edit == edRadius)
                w->SetRadius(v);
            else if (edit == edStartAngle)
                w->SetStartAngle(v);
            else
                w->SetEndAngle(v);
            // Reached just when the setter did not throw, so a refused value leaves the layout
            // unmarked.
            DoModified();
        } catch (const std::exception &) {
            // An arc the wall refuses keeps its old measures.
        }
    }
    // One changed angle also alters the total, so the whole geometry is reloaded, not just the
    // edited field.
    ShowMeasures();
}

} // namespace kelvo::layout::ui
