/*
 * Shows the measures of the selected roof window and rebuilds the shape when another structure is
 * chosen. ActivatePage fills the list and the fields inside an update, which keeps
 * StructureChanged from acting. A user's choice refreshes the fields, writes the key and the new
 * size into the first shape, then starts a timer. When control is back in the event loop, the
 * timer runs CheckOnRoof, which removes the shape if it has no roof or no longer fits.
 */
#include "layout/ui/FrameLayoutDatiLucernario.h"

#include "document/dmDocument.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/FrameLayoutDatiControls.h"
#include "layout/ui/frmEdificioLayout.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

constexpr const char *kRoofWindowUnit = "Projects\\Kelvo\\FrameLayoutDatiLucernario";
// Passed to the structure query on each activation, whatever is selected.
constexpr int kRoofWindowTypology = 6;

} // namespace

TDatiLayoutLucernario::TDatiLayoutLucernario(QWidget *owner) : TDatiLayoutBase(owner)
{
    setObjectName("DatiLayoutLucernario");
    SetTitle("Parametri lucernario");
    auto *root = static_cast<QVBoxLayout *>(Content()->layout());
    QWidget *c = Content();

    auto *geo = new QGroupBox("Dati geometrici", c);
    geo->setObjectName("grbDatiGeometrici");
    auto *fg = new QFormLayout(geo);
    edLarghezza = NumberEdit(geo, "edLarghezza", 3, true);
    edArea = NumberEdit(geo, "edArea", 3, true);
    edAltezza = NumberEdit(geo, "edAltezza", 3, true);
    fg->addRow("Larghezza [m]:", edLarghezza);
    fg->addRow("Area [m²]:", edArea);
    fg->addRow("Altezza [m]:", edAltezza);
    root->addWidget(geo);

    auto *str = new QGroupBox("Dati strutturali", c);
    str->setObjectName("GroupBox1");
    auto *fs = new QFormLayout(str);
    cbStruttura = new QComboBox(str);
    cbStruttura->setObjectName("cbStruttura");
    edU = NumberEdit(str, "edU", 3, true);
    fs->addRow("Struttura:", cbStruttura);
    fs->addRow("Trasmittanza [W/m²K]:", edU);
    root->addWidget(str);
    root->addStretch();

    // The check against the roof runs once the shape has been rebuilt.
    Timer1 = new QTimer(this);
    // A single shot with interval 0 fires on the next pass of the event loop, after
    // StructureChanged has returned. Starting it again before then still gives one check.
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, [this] { CheckOnRoof(); });
    connect(cbStruttura, &QComboBox::currentIndexChanged, this, [this] { StructureChanged(); });
}

// The selection must precede UpdateStructureInfo, which reads the key from the combo. The update
// is closed on failure too, so that later choices are not ignored.
bool TDatiLayoutLucernario::ActivatePage(bool newlyCreated)
{
    TDatiLayoutBase::ActivatePage(newlyCreated);
    BeginUpdate();
    try {
        const TStructureQuery q = WindowStructureQuery(true, kRoofWindowTypology);
        std::vector<Variant> params(q.Params.begin(), q.Params.end());
        auto query = db::NewSQLQuery(GetDocument().Connection, q.Sql, Variant::Array(params));
        query->Open();
        FillKeyedList(cbStruttura, *query, "Nome");
        SelectKey(cbStruttura, Props.Get("Struttura"));
        // StructureChanged and CheckOnRoof work on the first shape alone, so the choice is open
        // for a single selection.
        cbStruttura->setEnabled(GetShapeCount() == 1);
        UpdateStructureInfo();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return true;
}

void TDatiLayoutLucernario::UpdateStructureInfo()
{
    const Variant id = ComboKey(cbStruttura);
    db::TDataSet &finestre = GetDocument().Finestre;
    // Locate leaves the shared dataset on the chosen record, and StructureChanged relies on that
    // position after this call.
    if (!id.IsNull() && finestre.Locate("ID", id)) {
        const Variant width = finestre.FieldByName("Larghezza").AsVariant();
        const Variant area = finestre.FieldByName("AreaTotale").AsVariant();
        edLarghezza->SetEditValue(width);
        edU->SetEditValue(finestre.FieldByName("Uws").AsVariant());
        edArea->SetEditValue(area);
        const Variant height = WindowHeight(area, width);
        const bool undefined = height.IsText();
        // The text for an undefined height is shown as the field's null string, with Null as the
        // value; for a real height both are reset.
        edAltezza->SetUseNullString(undefined);
        edAltezza->SetNullString(undefined ? QString::fromStdString(height.AsString()) : QString());
        edAltezza->SetEditValue(undefined ? Variant::Null() : height);
    } else {
        // An empty or unknown key is acceptable while the page loads, not after a user's choice.
        Assert(IsUpdating(), kRoofWindowUnit, "the chosen window is not in the project");
        for (TqxCurrencyEdit *e : {edLarghezza, edU, edArea, edAltezza})
            e->SetEditValue(Variant::Null());
        edAltezza->SetUseNullString(false);
    }
}

// Two nested guards: the inner one pairs the shape's BeginUpdate with EndUpdate, the outer one
// starts the check and marks the layout even on failure, because the shape may already be partly
// changed. The exception then goes on to the caller.
void TDatiLayoutLucernario::StructureChanged()
{
    if (IsUpdating() || Props.Shapes().empty())
        return;
    auto *w = dynamic_cast<TCADRoofWindow *>(Props.Shapes().front());
    try {
        if (w) {
            // Key, width and height change within one update of the shape, so they belong to one
            // rebuild.
            w->BeginUpdate();
            try {
                UpdateStructureInfo();
                const int id = ComboKey(cbStruttura).AsInteger();
                w->StructureID = id;
                if (w->Model)
                    w->Model->ID_Struttura = id;
                // No new Locate: the cursor still stands where UpdateStructureInfo left it.
                db::TDataSet &finestre = GetDocument().Finestre;
                const double width = finestre.FieldByName("Larghezza").AsFloat();
                const double area = finestre.FieldByName("AreaTotale").AsFloat();
                // The height follows from area and width: 0.96 m² at 0.8 m wide gives 1.2 m.
                w->SetWidth(width);
                // A window without width has no length either: it keeps its own.
                if (width != 0)
                    w->SetHeight(area / width);
            } catch (...) {
                w->EndUpdate();
                throw;
            }
            w->EndUpdate();
        }
    } catch (...) {
        Timer1->start();
        DoModified();
        throw;
    }
    Timer1->start();
    DoModified();
}

void TDatiLayoutLucernario::CheckOnRoof()
{
    Timer1->stop();
    // The shape is looked up afresh, since the selection may have changed between the start of the
    // timer and this call.
    auto *w = GetShapeCount() ? dynamic_cast<TCADRoofWindow *>(Props.Shapes().front()) : nullptr;
    if (!w)
        return;
    auto *roof = dynamic_cast<TCADRoof *>(w->MagnetHost());
    // The window's origin is carried through the magnet matrix before it is compared with the
    // roof.
    const cad::TVector3 at = cad::VectorTransform(w->DocOrigin(), w->GetMagnetMatrix());
    // A host that is missing or is no TCADRoof counts as not fitting.
    if (roof && w->FitsInRoof(roof, at))
        return;
    // Off its roof the window goes, silently.
    cad::TCADDocument &doc = Editor()->CADDocument();
    // The selection is emptied first so that it does not keep a shape about to leave the document;
    // w must not be used after the removal.
    doc.ClearSelection();
    doc.RemoveShape(w);
}

} // namespace kelvo::layout::ui
