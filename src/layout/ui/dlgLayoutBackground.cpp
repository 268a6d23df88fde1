/*
 * Lets the user load a drawing or picture as the background of one floor, set its scale, origin
 * and transparency, and align it with the floor below. Prepare fills a private CAD document with a
 * working copy of the floor's background, held at scale 1, plus a marker for the origin; the real
 * scale and transparency stay in the fields. Edits, drags and loads pass through CheckLimits, and
 * nothing reaches the floor until btnApplyClick writes it there. FReady is off while code fills
 * the fields, so that their change handlers stay quiet. Picking a length or two alignment points
 * runs asynchronously: the document reports the closed shape to ShapeInsertClosed, which carries
 * on from there.
 */
#include "layout/ui/dlgLayoutBackground.h"

#include "cad/CADDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADLayers.h"
#include "cad/CADUtil.h"
#include "cad/ui/CADGLCanvas.h"
#include "cad/ui/CADStatusBar.h"
#include "framework/dmDocsManagerBase.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMainBase.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoBackgroundImport.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes.h"
#include "layout/SelectLayoutShapes.h"
#include "layout/ui/KelvoCADSetupForm.h"
#include "layout/ui/dlgLayoutSelectLength.h"
#include "layout/ui/frmEdificioLayout.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo::layout::ui {

using namespace cad;
using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;
using framework::ui::TqxCurrencyEdit;

namespace {

constexpr const char *kLayoutBackgroundUnit = "Projects\\Kelvo\\dlgLayoutBackground";

} // namespace

// A background shape with a background of its own, drawn in black; a
// picture offers its four corners to the object snap.
class TCADBackgroundEx : public TCADBackgroundBase {
public:
    // The shape owns its background instead of reading the one of a floor, so the dialog can
    // change or clear it while the floor keeps its own. SetDefaults is called here because an
    // override in this class cannot be reached while the base class is still being constructed.
    explicit TCADBackgroundEx(TCADDocument *document)
        : TCADBackgroundBase(document), FBackground(std::make_unique<model::TBackground>())
    {
        TCADBackgroundEx::SetDefaults();
    }
    std::string ClassName() const override { return "TCADBackgroundEx"; }
    model::TBackground *GetBackground() const override { return FBackground.get(); }
    void SetDefaults() override
    {
        TCADBackgroundBase::SetDefaults();
        LineColor = 0;
    }
    void GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                        const TVector3 *reference, const TPoint &mouse, TCADShape *) override
    {
        // A picture (kind 1) has no lines to snap to, so it answers end point requests with its
        // corners and other requests with nothing. With the origin at (0, 0) and a size of 640 by
        // 480, the corners tested are (0, 0), (640, 480), (640, 0) and (0, 480).
        if (FBackground->GetKind() == 1 && (kinds & OSnapBit(ohtEnd))) {
            const TVector3 o = DocOrigin(), s = DocSize();
            for (const TVector3 &p : {o, VectorAdd(o, s), TVector3{o.X + s.X, o.Y, o.Z}, TVector3{o.X, o.Y + s.Y, o.Z}}) {
                TOSnapInfo r;
                TestOSnapPoint(device, p, mouse, r, tolerance);
                list.AddSnapPoint(r, this);
            }
            return;
        }
        GetLineSnapPoints(device, list, kinds, tolerance, reference, mouse);
    }

private:
    std::unique_ptr<model::TBackground> FBackground;
};

namespace {

// The wall outline of a floor that has no background, as polylines in metres.
class TCADOutline : public TCADShape {
public:
    TCADOutline(TCADDocument *document, model::TKelvoFloor *floor) : TCADShape(document), Floor(floor)
    {
        TCADOutline::SetDefaults();
        BuildPoints();
    }
    std::string ClassName() const override { return "TCADOutline"; }
    // The outline is a reference to pick points on: it cannot be selected, deleted, sized, moved
    // or rotated. It is also left out of the extents, which is why ShowFloorLayer sets the
    // document's range from the shape's own box before zooming.
    void SetDefaults() override
    {
        TCADShape::SetDefaults();
        SetSelectable(false);
        Deletable = Sizeable = Movable = Rotatable = false;
        Editable = true;
        IncludeInExtents = false;
    }
    void UpdateHandles(TCADDevice &) override {}

    // Points holds the vertices of all contours one after another, and Runs the number of points
    // in each polyline. A null floor, or a floor without a wall region, leaves both empty, and
    // PaintOverlay then draws nothing.
    void BuildPoints()
    {
        Points.clear();
        Runs.clear();
        const model::TRegion *region = Floor ? Floor->WallRegion() : nullptr;
        if (!region)
            return;
        auto world = [](const model::TGridPoint &p) {
            return TVector3{model::GridToMeters(p.X), model::GridToMeters(p.Y), 0};
        };
        // Each vertex carries the wall of the edge that starts at it. For a square A, B, C, D with
        // the wall of edge B to C selected, A opens a run, B closes it with 2 points, C opens the
        // next one, and D and the closing A make it 3 points. With no wall selected there is one
        // run of 5 points, A repeated at the end.
        auto contour = [&](const model::TContour &c) {
            // The edges of walls selected in the editor are left out.
            int open = -1;
            for (const model::TRegionVertex &v : c.V) {
                const TCADShape *wall = v.Wall ? static_cast<const TCADShape *>(v.Wall->Shape()) : nullptr;
                const bool selected = wall && wall->GetSelected();
                if (!selected) {
                    if (open < 0)
                        open = int(Points.size());
                    Points.push_back(world(v.P));
                } else if (open >= 0) {
                    // The end vertex of the last visible edge still belongs to the run, although
                    // the edge that starts at it is hidden. Without it the run would stop one edge
                    // short.
                    Points.push_back(world(v.P));
                    Runs.push_back(int(Points.size()) - open);
                    open = -1;
                }
            }
            // A run still open after the last vertex has an edge back to the first one, so the
            // first vertex is added again to draw it.
            if (open >= 0) {
                Points.push_back(world(c.V.front().P));
                Runs.push_back(int(Points.size()) - open);
            }
        };
        for (const model::TArea &a : region->Areas) {
            contour(a.Outer);
            for (const model::TContour &h : a.Holes)
                contour(h);
        }
        // The limits start inverted, so that the first point replaces them whatever its
        // coordinates are.
        BoxMin = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0};
        BoxMax = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 0};
        for (const TVector3 &p : Points) {
            BoxMin.X = std::min(BoxMin.X, p.X), BoxMin.Y = std::min(BoxMin.Y, p.Y);
            BoxMax.X = std::max(BoxMax.X, p.X), BoxMax.Y = std::max(BoxMax.Y, p.Y);
        }
        if (Points.empty())
            BoxMin = BoxMax = ZeroVector;
        // The points are kept relative to BoxMin, and Prepare places the shape with its origin at
        // BoxMin. With BoxMin at (2, 3), a corner at (7, 3) is stored as (5, 0), and adding
        // DocOrigin gives the position in metres back.
        for (TVector3 &p : Points)
            p = VectorSub(p, BoxMin);
    }

    void PaintOverlay(TCADDevice &device, const TMatrix4 &) override
    {
        if (Points.empty())
            return;
        // The depth test is switched off so that the outline is not hidden by what was drawn
        // before it. The device is shared with the other shapes, so its former setting is put back
        // at the end.
        const bool depth = device.DepthTest;
        device.SetDepthTest(false);
        device.Pen.SetColor(TCADColor{0, 255});
        device.Pen.SetStyle(0);
        if (Points.size() == 1)
            device.DrawPoints(Points, 1);
        else if (Points.size() == 2)
            device.DrawLine(Points[0], Points[1]);
        else if (Runs.size() < 2)
            device.DrawPolyline(Points, int(Points.size()));
        else
            device.DrawPolyPolyline(Points, Runs);
        device.SetDepthTest(depth);
    }

    void GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                        const TVector3 *reference, const TPoint &mouse, TCADShape *dragged) override
    {
        TCADShape::GetOSnapPoints(device, list, kinds, tolerance, reference, mouse, dragged);
        // Points are relative to the shape, while the snap tests work with document positions, so
        // the origin is added to every point tested.
        auto at = [&](const TVector3 &p) { return VectorAdd(p, DocOrigin()); };
        if (Points.size() == 1) {
            TOSnapInfo r;
            TestOSnapPoint(device, at(Points[0]), mouse, r, tolerance);
            list.AddSnapPoint(r, this);
            return;
        }
        // With fewer than two runs all points are taken as one polyline, the same choice
        // PaintOverlay makes when it draws them.
        std::vector<int> runs = Runs;
        if (runs.size() < 2)
            runs = {int(Points.size())};
        size_t first = 0;
        for (int n : runs) {
            for (int i = 0; i < n; ++i) {
                const size_t a = first + size_t(i), b = first + size_t((i + 1) % n);
                // The index after the last point wraps to the first one of the run. In a run of
                // two points the wrapped segment would be the same segment backwards, so it is
                // skipped.
                if (a >= Points.size() || b >= Points.size() || (n == 2 && i == 1))
                    continue;
                TOSnapInfo r;
                OSnapLine(device, at(Points[a]), at(Points[b]), r, kinds, tolerance, reference, mouse);
                list.AddSnapPoint(r, this);
            }
            first += size_t(n);
        }
    }

    model::TKelvoFloor *Floor;
    TAVector3 Points;
    std::vector<int> Runs;
    TVector3 BoxMin, BoxMax;
};

// The field cannot be null and starts at 0 with three decimals. A field whose range excludes 0,
// such as edScale with its minimum of 0.001, needs a start value of its own from the caller.
TqxCurrencyEdit *BoundedEdit(QWidget *parent, const char *name, double min, double max)
{
    auto *e = new TqxCurrencyEdit(parent);
    e->setObjectName(name);
    e->SetDecimalPlaces(3);
    e->SetDisplayFormat(",0.000");
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->SetNullable(false);
    e->SetEditValue(Variant(0.0));
    return e;
}

} // namespace

TLayoutBackground::TLayoutBackground(QWidget *owner)
    : QDialog(owner), FEditor(dynamic_cast<TEdificioLayoutForm *>(owner)), FDocument(std::make_unique<TCADDocument>())
{
    // FEditor is used without a null check in Prepare and btnApplyClick, so the dialog must be
    // created with the layout editor itself as its owner, not with another widget.
    Assert(FEditor != nullptr, kLayoutBackgroundUnit, "the owner is not the layout editor");
    setObjectName("LayoutBackground");
    setWindowTitle("Caricamento disegno di sfondo");
    setModal(true);

    TCADDocument &doc = *FDocument;
    doc.HandleColor = 0xFF0000;
    doc.HandleEdgeColor = 5987163;
    doc.SnapSize = 1.0;
    {
        TCADOSnapParams p = doc.OSnapParams();
        p.SetTollerance(12);
        p.SetColor(8372223);
        p.SetEnabled(true);
        p.SetAllowOSnap(AllOSnapKinds);
        doc.SetOSnapParams(p);
    }

    pnlHeader = new QLabel(this);
    pnlHeader->setObjectName("pnlHeader");
    pnlHeader->setFixedHeight(21);
    pnlHeader->setStyleSheet("font-weight: bold; color: #800000;");
    pnlHeader->hide();

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    // An empty text means that OpenGL can be used. Otherwise a placeholder showing the reason
    // takes the canvas's place, and CADCanvas stays unset: code that needs the camera, the grid or
    // a zoom must test it, while CanvasView stands for whichever widget was made.
    if (const std::string noGL = GLUnavailable(); noGL.empty()) {
        CADCanvas = new TCADGLCanvas(left, false);
        CADCanvas->setObjectName("CADCanvas");
        CADCanvas->DefaultGridSize = 1.0;
        CADCanvas->DefaultViewType = TCADViewType::vtUp;
        CADCanvas->DefaultZoomType = ztZoomExt;
        CADCanvas->SetShowAxis(false);
        CADCanvas->SetMode(vmEdit);
        CADCanvas->SetDocument(FDocument.get());
        CADCanvas->Grid().ShowRange = false;
        CADCanvas->Grid().SetVisible(false);
        CanvasView = CADCanvas;
    } else
        CanvasView = new TCADGLPlaceholder(noGL, left);
    CanvasView->setMinimumSize(480, 400);
    CADStatusBar = new TCADStatusBar(left);
    CADStatusBar->setObjectName("CADStatusBar");
    CADStatusBar->SetDocument(FDocument.get());
    CADStatusBar->SetVisibleItems(ItemBit(itMousePos) | ItemBit(itSnap) | ItemBit(itOSnap) | ItemBit(itOrtho) |
                                  ItemBit(itZoomIn) | ItemBit(itZoomOut) | ItemBit(itZoomWin) | ItemBit(itZoomAll) |
                                  ItemBit(itZoomExt) | ItemBit(itPan));
    CADStatusBar->SetCoordinateType(ctAbsolute);
    CADStatusBar->SetUseOnlyActiveCanvas(true);
    leftLayout->addWidget(CanvasView, 1);
    leftLayout->addWidget(CADStatusBar);

    pnlDati = new QWidget(this);
    pnlDati->setObjectName("pnlDati");
    pnlDati->setFixedWidth(440);
    auto *dati = new QVBoxLayout(pnlDati);
    dati->setContentsMargins(9, 0, 0, 0);
    dati->addWidget(new QLabel("Disegno o immagine di sfondo da caricare:", pnlDati));
    edFileName = new QLineEdit(pnlDati);
    edFileName->setObjectName("edFileName");
    edFileName->setEnabled(false);
    btnLoad = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QString(), pnlDati);
    btnLoad->setObjectName("btnLoad");
    btnLoad->setToolTip("Carica sfondo");
    btnClear = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), pnlDati);
    btnClear->setObjectName("btnClear");
    btnClear->setToolTip("Elimina sfondo");
    auto *file = new QHBoxLayout;
    file->addWidget(edFileName, 1);
    file->addWidget(btnLoad);
    file->addWidget(btnClear);
    dati->addLayout(file);

    gbScala = new QGroupBox("Scala disegno sfondo", pnlDati);
    gbScala->setObjectName("gbScala");
    auto *scala = new QHBoxLayout(gbScala);
    lblScala = new QLabel("1 unità del disegno equivale a ", gbScala);
    edScale = BoundedEdit(gbScala, "edScale", 0.001, 9999.999);
    edScale->SetEditValue(Variant(1.0));
    lblUMScale = new QLabel("m", gbScala);
    btnSelectScale = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), gbScala);
    btnSelectScale->setObjectName("btnSelectScale");
    btnSelectScale->setToolTip("Impostazione scala da disegno");
    scala->addWidget(lblScala);
    scala->addWidget(edScale, 1);
    scala->addWidget(lblUMScale);
    scala->addWidget(btnSelectScale);
    dati->addWidget(gbScala);

    auto *gbDim = new QGroupBox("Dimensioni e posizione dello sfondo", pnlDati);
    auto *dim = new QGridLayout(gbDim);
    edRealDimX = BoundedEdit(gbDim, "edRealDimX", -999999.999, 999999.999);
    edRealDimY = BoundedEdit(gbDim, "edRealDimY", -999999.999, 999999.999);
    edDimX = BoundedEdit(gbDim, "edDimX", -999999.999, 999999.999);
    edDimY = BoundedEdit(gbDim, "edDimY", -999999.999, 999999.999);
    edOriginX = BoundedEdit(gbDim, "edOriginX", -999999.999, 999999.999);
    edOriginY = BoundedEdit(gbDim, "edOriginY", -999999.999, 999999.999);
    // The sizes are results, not input: RefreshControls writes the original ones and CheckLimits
    // the scaled ones. CheckLimits also reads the original sizes back from these fields.
    for (TqxCurrencyEdit *e : {edRealDimX, edRealDimY, edDimX, edDimY})
        e->setEnabled(false);
    for (TqxCurrencyEdit *e : {edRealDimX, edRealDimY, edDimX, edDimY, edOriginX, edOriginY})
        e->setMinimumWidth(86);
    lblUMRealDim = new QLabel("unità", gbDim);
    lblUMDim = new QLabel("m", gbDim);
    lblUMOrigin = new QLabel("unità", gbDim);
    btnCalcOrigin = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), gbDim);
    btnCalcOrigin->setObjectName("btnCalcOrigin");
    btnCalcOrigin->setToolTip("Calcola allineamento con il piano inferiore");
    // Shown by Prepare only when there is a floor below to align with.
    btnCalcOrigin->hide();
    dim->addWidget(new QLabel("Dimensioni originali", gbDim), 0, 0);
    dim->addWidget(edRealDimX, 0, 1);
    dim->addWidget(edRealDimY, 0, 2);
    dim->addWidget(lblUMRealDim, 0, 3);
    dim->addWidget(new QLabel("Dimensioni sul progetto", gbDim), 1, 0);
    dim->addWidget(edDimX, 1, 1);
    dim->addWidget(edDimY, 1, 2);
    dim->addWidget(lblUMDim, 1, 3);
    dim->addWidget(new QLabel("Origine del disegno", gbDim), 2, 0);
    dim->addWidget(edOriginX, 2, 1);
    dim->addWidget(edOriginY, 2, 2);
    dim->addWidget(lblUMOrigin, 2, 3);
    dim->addWidget(btnCalcOrigin, 2, 4);
    // The alignment button's column is kept when the button is hidden, so the fields keep their width.
    dim->setColumnMinimumWidth(4, btnCalcOrigin->sizeHint().width());
    dati->addWidget(gbDim);

    auto *gbAlpha = new QGroupBox("Trasparenza sfondo", pnlDati);
    auto *alpha = new QHBoxLayout(gbAlpha);
    edAlpha = new QSpinBox(gbAlpha);
    edAlpha->setObjectName("edAlpha");
    edAlpha->setRange(0, 99);
    // This value remains for a floor without a background; for the others Prepare replaces it with
    // the floor's own transparency.
    edAlpha->setValue(50);
    alpha->addWidget(new QLabel("Livello di trasparenza", gbAlpha));
    alpha->addWidget(edAlpha);
    alpha->addWidget(new QLabel("%", gbAlpha));
    alpha->addStretch();
    dati->addWidget(gbAlpha);
    dati->addStretch();

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName("pnlBottom");
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 6, 0, 0);
    btnOK = new QPushButton("OK", pnlBottom);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Annulla", pnlBottom);
    btnCancel->setObjectName("btnCancel");
    btnApply = new QPushButton("Applica", pnlBottom);
    btnApply->setObjectName("btnApply");
    btnApply->setEnabled(false);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnApply);

    auto *middle = new QHBoxLayout;
    middle->addWidget(left, 1);
    middle->addWidget(pnlDati);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(pnlHeader);
    layout->addLayout(middle, 1);
    layout->addWidget(pnlBottom);
    resize(1010, 589);

    // The signals are connected after the fields got their start values, so building the dialog
    // runs none of these handlers. Slots that can throw go through Guard, because Qt does not
    // support exceptions that leave a slot.
    connect(btnLoad, &QPushButton::clicked, this, [this] { Guard([this] { btnLoadClick(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] { Guard([this] { btnClearClick(); }); });
    connect(btnSelectScale, &QPushButton::clicked, this, [this] { Guard([this] { btnSelectScaleClick(); }); });
    connect(btnCalcOrigin, &QPushButton::clicked, this, [this] { Guard([this] { btnCalcOriginClick(); }); });
    connect(btnApply, &QPushButton::clicked, this, [this] { Guard([this] { btnApplyClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Guard([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edScale, &TqxCurrencyEdit::EditValueChanged, this, [this] {
        // FReady is off while code writes the fields. Without this test CheckLimits would be
        // entered again by its own corrections, and filling the dialog would enable Apply.
        if (!FReady)
            return;
        Guard([this] { CheckLimits(); });
        SetModified();
    });
    for (TqxCurrencyEdit *e : {edOriginX, edOriginY})
        connect(e, &TqxCurrencyEdit::EditValueChanged, this, [this] {
            if (!FReady)
                return;
            Guard([this] { OriginEdited(); });
            SetModified();
        });
    connect(edAlpha, &QSpinBox::valueChanged, this, [this] { SetModified(); });

    doc.OnShapeInsertClosed = [this](TCADDocument *, TCADShape *s) { Guard([this, s] { ShapeInsertClosed(s); }); };
    doc.OnShapeChangePosition = [this](TCADDocument *, TCADShape *s) { Guard([this, s] { ShapeChangePosition(s); }); };
    // Key 27 ends the alignment only while one of its points is being placed. EndAlign is needed
    // here because the side and bottom panels are hidden at that moment and have to come back.
    doc.OnKeyDown = [this](TCADDevice *, uint16_t &key, TShiftState, bool &) {
        if (key == 27 && FDocument->State() == stInsert && dynamic_cast<TPointShape *>(FDocument->InsertingShape()))
            EndAlign();
    };

    // There are two layers, of which one is shown at a time: the current floor with its background
    // and origin marker, and the floor below. The second stays hidden until the alignment asks for
    // it, and Prepare adds its shape.
    doc.ResetLayers();
    FFloorLayer = doc.Layers().AddLayer();
    FFloorLayer->SetVisible(true);
    FBackground = new TCADBackgroundEx(&doc);
    doc.AddShape(FBackground);
    FBackground->SetLayer(FFloorLayer);
    FOrigin = new TOriginShape(&doc);
    doc.AddShape(FOrigin);
    FOrigin->SetLayer(FFloorLayer);
    FPrevLayer = doc.Layers().AddLayer();
    FPrevLayer->SetVisible(false);
    doc.Layers().SetCurrent(FFloorLayer);
}

// Members are destroyed before QWidget deletes the child widgets, so FDocument would be gone while
// the canvas and the status bar still pointed to it. Both are detached first, and the canvas is
// deleted here while the document exists. The callbacks go before that, so that taking things down
// cannot call back into the dialog.
TLayoutBackground::~TLayoutBackground()
{
    FDocument->OnShapeInsertClosed = nullptr;
    FDocument->OnShapeChangePosition = nullptr;
    FDocument->OnKeyDown = nullptr;
    CADStatusBar->SetDocument(nullptr);
    if (CADCanvas)
        CADCanvas->SetDocument(nullptr);
    delete CADCanvas;
    CADCanvas = nullptr;
    CanvasView = nullptr;
}

// Shows an exception instead of passing it on to Qt or to the document. The caller simply
// continues: after a failed CheckLimits the change handlers still call SetModified, so code placed
// after a Guard must not assume that the call inside it succeeded.
void TLayoutBackground::Guard(const std::function<void()> &f)
{
    try {
        f();
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
    }
}

// A null or empty field counts as 0, so the callers can calculate without testing for it.
double TLayoutBackground::Value(TqxCurrencyEdit *e) const
{
    const Variant v = e->EditValue();
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

const model::TBackground &TLayoutBackground::Background() const { return *FBackground->GetBackground(); }

TVector3 TLayoutBackground::OriginPosition() const { return FOrigin->DocOrigin(); }

// Must run before the dialog is shown, since it sets FTarget and FManager and fills the document.
// Exceptions are passed on to the caller, after the document's update is closed and FReady is set
// again.
void TLayoutBackground::Prepare(model::TKelvoManager &manager, TCADBackground *shape)
{
    Assert(shape != nullptr && shape->Floor != nullptr, kLayoutBackgroundUnit, "no background shape");
    FTarget = shape;
    FManager = &manager;
    FReady = false;
    TCADDocument &doc = *FDocument;
    doc.BeginUpdate(false);
    try {
        TCADDocument &editor = FEditor->CADDocument();
        if (CADCanvas) {
            if (TCADDevice *active = editor.ActiveDevice())
                CADCanvas->Grid().Assign(active->Grid());
            CADCanvas->Grid().ShowRange = false;
            CADCanvas->Grid().SetVisible(false);
        }
        doc.SetOrtho(editor.Ortho());
        doc.SetSnapToGrid(editor.SnapToGrid());
        doc.OSnapParams().Assign(editor.OSnapParams());

        model::TKelvoFloor *floor = shape->Floor;
        model::TBackground &b = *FBackground->GetBackground();
        if (!floor->Background.IsEmpty()) {
            b = floor->Background;
            // The working copy is drawn at scale 1 and full opacity, so positions in the view are
            // in units of the drawing or pixels of the picture. The floor's real scale and
            // transparency go into the fields below, and btnApplyClick puts them back together.
            b.Scale = 1.0;
            b.Alpha = 255;
            b.UpdateBitmap();
            FBackground->PictureChanged = true;
            edScale->SetEditValue(Variant(floor->Background.Scale));
            edAlpha->setValue(model::AlphaToPercent(floor->Background.Alpha));
            edFileName->setText(b.GetKind() == 1 ? "<Immagine caricata>" : "<Disegno caricato>");
            FOrigin->SetDocBounds({b.Left, b.Top, 0}, ZeroVector);
        }
        // The lowest floor has index 0 and nothing to align with. In that case FPrevShape gets no
        // shape and the alignment button stays hidden.
        if (floor->Index() >= 1) {
            model::TKelvoFloor *below = manager.GetFloor(floor->Index() - 1);
            if (!below->Background.IsEmpty()) {
                auto *copy = new TCADBackgroundEx(&doc);
                model::TBackground &cb = *copy->GetBackground();
                cb = below->Background;
                // The scale is put aside because the copy is set to 1 just below.
                // ShapeInsertClosed needs it to turn a point picked on this copy into metres.
                FPrevScale = below->Background.Scale;
                cb.Scale = 1.0;
                cb.Alpha = 255;
                cb.UpdateBitmap();
                copy->PictureChanged = true;
                copy->UpdateBounds();
                FPrevShape = copy;
            } else {
                auto *outline = new TCADOutline(&doc, below);
                outline->SetDocBounds(outline->BoxMin, VectorSub(outline->BoxMax, outline->BoxMin));
                // The outline is already in metres, so a point picked on it needs no conversion.
                FPrevScale = 1.0;
                FPrevShape = outline;
            }
            doc.AddShape(FPrevShape);
            FPrevShape->SetLayer(FPrevLayer);
            btnCalcOrigin->show();
        }
        RefreshControls();
    } catch (...) {
        doc.EndUpdate();
        FReady = true;
        throw;
    }
    doc.EndUpdate();
    FReady = true;
}

bool TLayoutBackground::Execute(model::TKelvoManager &manager, TCADBackground *shape)
{
    Prepare(manager, shape);
    return exec() == QDialog::Accepted;
}

// Without a background there is nothing to give an origin to, so the marker stays hidden whatever
// the caller asks for.
void TLayoutBackground::SetOriginVisible(bool visible) { FOrigin->SetVisible(visible && !Background().IsEmpty()); }

// Fits the view to the background together with the origin marker, which may lie far outside the
// drawing. For a background of 100 by 50 at (0, 0) with the marker on a corner, the margin is 4 on
// each side and the range runs from (-4, -4) to (104, 54).
void TLayoutBackground::UpdateView()
{
    const model::TBackground &b = Background();
    FBackground->SetDocBounds({b.ExtentX, b.ExtentY, 0}, {b.Width, b.Height, 0});
    const TVector3 o = FOrigin->DocOrigin();
    TBox range;
    range.Min = {std::min(o.X, b.ExtentX), std::min(o.Y, b.ExtentY), 0};
    range.Max = {std::max(o.X, b.ExtentX + b.Width), std::max(o.Y, b.ExtentY + b.Height), 0};
    // A range without any size cannot be zoomed to, so it becomes a square of 10 units. A range
    // that is flat in one direction only is kept as it is.
    if (range.Max.X - range.Min.X <= 0 && range.Max.Y - range.Min.Y <= 0)
        range.Max = VectorAdd(range.Min, TVector3{10, 10, 0});
    // A margin, so that the origin marker on a corner shows whole.
    const double margin = 0.04 * std::max(range.Max.X - range.Min.X, range.Max.Y - range.Min.Y);
    range.Min = VectorSub(range.Min, TVector3{margin, margin, 0});
    range.Max = VectorAdd(range.Max, TVector3{margin, margin, 0});
    FDocument->SetRange(range);
    // The whole range: zoom to extents would leave out the marker, which is not in the extents.
    if (CADCanvas)
        CADCanvas->ExecuteZoom(ztZoomLimit);
    FDocument->InvalidateDevices();
}

// Brings the view, the fields and the buttons in line with the working background. The original
// sizes must be written before CheckLimits is called, because it takes them from the fields.
// FReady is on again at the end, whatever it was before.
void TLayoutBackground::RefreshControls()
{
    FReady = false;
    try {
        const model::TBackground &b = Background();
        const bool empty = b.IsEmpty();
        UpdateView();
        if (empty) {
            for (TqxCurrencyEdit *e : {edRealDimX, edRealDimY, edOriginX, edOriginY})
                e->SetEditValue(Variant(0.0));
        } else {
            edRealDimX->SetEditValue(Variant(b.Width));
            edRealDimY->SetEditValue(Variant(b.Height));
            edOriginX->SetEditValue(Variant(FOrigin->DocOrigin().X));
            edOriginY->SetEditValue(Variant(FOrigin->DocOrigin().Y));
        }
        for (QWidget *w : std::initializer_list<QWidget *>{btnClear, btnSelectScale, btnCalcOrigin, edScale, edOriginX,
                                                           edOriginY, edAlpha})
            w->setEnabled(!empty);
        // Picking a length or two points needs the view.
        if (!CADCanvas) {
            btnSelectScale->setEnabled(false);
            btnCalcOrigin->setEnabled(false);
        }
        SetOriginVisible(true);
        CheckLimits();
        const bool picture = b.GetKind() == 1;
        lblScala->setText(picture ? "1 pixel dell'immagine equivale a" : "1 unità del disegno equivale a");
        lblUMRealDim->setText(picture ? "pixel" : "unità");
        gbScala->setTitle(picture ? "Scala immagine di sfondo" : "Scala disegno di sfondo");
        lblUMOrigin->setText(lblUMRealDim->text());
    } catch (...) {
        FReady = true;
        throw;
    }
    FReady = true;
}

// Checks size, scale and origin as the fields show them, writes corrected values back and computes
// the scaled sizes. A background that is too large is dropped and reported with EWarning, so after
// an exception the caller has to expect an empty background.
void TLayoutBackground::CheckLimits()
{
    const model::TBackground &b = Background();
    const double w = Value(edRealDimX), h = Value(edRealDimY);
    const model::TBackgroundLimits r = model::CheckBackgroundLimits(w, h, Value(edScale), Value(edOriginX),
                                                                    Value(edOriginY), b.ExtentX, b.ExtentY);
    if (r.TooLarge) {
        const std::string file = edFileName->text().toStdString();
        // This leads through RefreshControls back into CheckLimits, this time with sizes and
        // origin of 0. The file name was read beforehand for the message, as the field is emptied
        // next.
        ClearBackground();
        edFileName->clear();
        throw EWarning(file.empty() ? std::string(model::kBackgroundTooLarge)
                                    : model::BackgroundFileMessage(file, model::kBackgroundTooLarge));
    }
    // The previous state is restored instead of simply switching FReady on, because
    // RefreshControls and ShapeChangePosition call this with FReady off and rely on it staying
    // off.
    const bool wasReady = FReady;
    FReady = false;
    if (r.ScaleChanged)
        edScale->SetEditValue(Variant(r.Scale));
    edDimX->SetEditValue(Variant(r.DimX));
    edDimY->SetEditValue(Variant(r.DimY));
    if (r.OriginChanged) {
        edOriginX->SetEditValue(Variant(r.OriginX));
        edOriginY->SetEditValue(Variant(r.OriginY));
        if (!b.IsEmpty())
            FOrigin->SetDocBounds({r.OriginX, r.OriginY, 0}, ZeroVector);
    }
    FReady = wasReady;
}

// The limits come first, since they may correct the fields; the marker then takes the corrected
// values.
void TLayoutBackground::OriginEdited()
{
    CheckLimits();
    FOrigin->SetDocBounds({Value(edOriginX), Value(edOriginY), 0}, ZeroVector);
    Repaint();
}

// Values written by the code itself, with FReady off, are not edits of the user and leave Apply
// disabled.
void TLayoutBackground::SetModified()
{
    if (FReady)
        btnApply->setEnabled(true);
}

void TLayoutBackground::ClearBackground()
{
    FDocument->BeginDevicesUpdate();
    FBackground->GetBackground()->Clear();
    FBackground->PictureChanged = true;
    FDocument->EndDevicesUpdate();
    RefreshControls();
}

void TLayoutBackground::btnLoadClick()
{
    EndAlign();
    framework::ui::TFileDialogRequest request;
    request.Caption = "Apertura disegno di sfondo";
    // The program's work area, as every file dialog of the program starts there.
    if (framework::ui::MainForm())
        request.Folder = QString::fromStdString(framework::ui::MainForm()->DocsManager().WorkArea());
    request.Filter = "Tutti (*.dwg; *.dxf; *.bmp; *.jpeg; *.jpg; *.wmf; *.emf)|*.dwg;*.dxf;*.bmp;*.jpeg;*.jpg;*.wmf;*.emf|"
                     "Disegno di AutoCAD (*.dwg)|*.dwg|DXF di AutoCAD (*.dxf)|*.dxf|Bitmap (*.bmp)|*.bmp|"
                     "Immagine Jpeg (*.jpeg; *.jpg)|*.jpeg;*.jpg|Metafile (*.wmf)|*.wmf|Enhanced metafile (*.emf)|*.emf";
    const QString path = framework::ui::FileDialog(request, this);
    if (path.isEmpty())
        return;
    LoadFile(path);
}

// Returns true when the background was replaced and passed the limits. RefreshControls runs even
// when reading failed, so the dialog again shows the background that was kept. The floor itself is
// not touched before Apply.
bool TLayoutBackground::LoadFile(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FDocument->BeginUpdate(false);
    bool ok = true;
    std::exception_ptr failure;
    std::string unread;
    try {
        // The text returned by LoadBackgroundFile does not make the load fail: the background is
        // taken, and the text is shown as a warning at the end.
        model::TBackground read = Background();
        // A file that cannot be used leaves the background as it was.
        unread = model::LoadBackgroundFile(QFileInfo(path).absoluteFilePath().toStdString(), read);
        *FBackground->GetBackground() = std::move(read);
        FBackground->PictureChanged = true;
        FOrigin->SetDocBounds({Background().Left, Background().Top, 0}, ZeroVector);
        edFileName->setText(QFileInfo(path).absoluteFilePath());
    } catch (const EWarning &) {
        ok = false;
        failure = std::current_exception();
    }
    try {
        RefreshControls();
    } catch (const EWarning &) {
        // Too large for the layout: already dropped.
        ok = false;
        // The first failure is the one shown: a failed read is not covered up by a later complaint
        // about the limits.
        if (!failure)
            failure = std::current_exception();
    } catch (...) {
        FDocument->EndUpdate();
        QApplication::restoreOverrideCursor();
        throw;
    }
    FDocument->EndUpdate();
    CanvasView->update();
    QApplication::restoreOverrideCursor();
    // The messages wait until the update is closed and the wait cursor is gone, because they are
    // modal and the user has to answer them.
    if (failure)
        framework::ui::ShowApplicationException(failure, this);
    else if (!unread.empty())
        MessageDlg(QString::fromStdString(unread), TMsgDlgType::Warning, QMessageBox::Ok, this);
    if (ok)
        SetModified();
    return ok;
}

void TLayoutBackground::btnClearClick()
{
    EndAlign();
    if (Background().IsEmpty())
        return;
    ClearBackground();
    edFileName->clear();
    SetModified();
}

// Only starts the drawing of a segment; the scale is set in ShapeInsertClosed once the segment is
// complete. An alignment still in progress is ended first, so that its hidden panels and its step
// do not linger.
void TLayoutBackground::btnSelectScaleClick()
{
    EndAlign();
    if (!CADCanvas)
        return;
    QCursor::setPos(CADCanvas->mapToGlobal(CADCanvas->rect().center()));
    FDocument->PlaceShape(new TScaleLineShape(FDocument.get()));
}

// Starts the alignment. FAlignStep is 1 while the point on the floor below is awaited, 2 for the
// point on the current floor, 3 when both are known, and 0 otherwise. The panels are hidden
// meanwhile, so scale and origin cannot be edited between the two picks.
void TLayoutBackground::btnCalcOriginClick()
{
    if (!CADCanvas)
        return;
    MessageDlg("Questa funzione permette di allineare lo sfondo del piano corrente con quello del piano inferiore.\n"
               "Per eseguire l'operazione è necessario selezionare due punti corrispondenti (uno per ciscun piano).",
               TMsgDlgType::Information, QMessageBox::Ok, this);
    pnlHeader->setText(" Selezione del primo punto sul layout del piano inferiore:");
    // The camera is saved before ShowFloorLayer zooms to the floor below; AlignStepMessage puts it
    // back.
    FSavedTarget = CADCanvas->Camera().Target();
    FSavedSize = CADCanvas->Camera().Size();
    pnlDati->hide();
    pnlBottom->hide();
    pnlHeader->show();
    SetOriginVisible(false);
    ShowFloorLayer(false);
    QCursor::setPos(CADCanvas->mapToGlobal(CADCanvas->rect().center()));
    FAlignStep = 1;
    FDocument->InsertShape(new TPointShape(FDocument.get()), true);
    CADStatusBar->SetVisibleItems(CADStatusBar->VisibleItems() & ~ItemBit(itZoomWin));
}

// Continues the command whose shape has just been completed: a segment gives the scale, a point
// one step of the alignment. Length and position are read before the shape is handed over for
// deletion.
void TLayoutBackground::ShapeInsertClosed(TCADShape *shape)
{
    if (auto *line = dynamic_cast<TScaleLineShape *>(shape)) {
        const double length = line->Length();
        FDocument->AddPendingDelete(line);
        // A segment of no length gives no scale.
        if (!(length > 0))
            return;
        TLayoutSelectLengthForm form(this);
        if (form.Execute(lblUMRealDim->text(), "m", length)) {
            const double s = model::ScaleFromLength(length, form.RealLength);
            // These are the limits of edScale. A result outside them is refused with a message,
            // and the scale in the field stays as it was.
            if (s < 0.001 || s > 9999.999)
                throw EWarning("La scala risultante è fuori dall'intervallo ammesso (da 0,001 a 9.999,999 m).");
            edScale->SetEditValue(Variant(s));
        }
        return;
    }
    if (auto *point = dynamic_cast<TPointShape *>(shape)) {
        const TVector3 q = point->DocOrigin();
        FDocument->AddPendingDelete(point);
        if (FAlignStep == 1) {
            ShowFloorLayer(true);
            // Kept in metres, because the two floors may have different scales. With a scale of
            // 0.01 below, a point picked at (250, 100) becomes (2.5, 1).
            FPrevPoint = {q.X * FPrevScale, q.Y * FPrevScale};
            pnlHeader->setText(" Selezione del secondo punto sul layout del piano corrente:");
            FAlignStep = 2;
        } else if (FAlignStep == 2) {
            double ox = 0, oy = 0;
            model::AlignedOrigin(FPrevPoint.X, FPrevPoint.Y, q.X, q.Y, Value(edScale), ox, oy);
            // FReady is on here, so the change handlers of the two fields check the limits, move
            // the marker and enable Apply, as if the values had been typed.
            edOriginX->SetEditValue(Variant(ox));
            edOriginY->SetEditValue(Variant(oy));
            FAlignStep = 3;
        } else
            return;
        // The next step is queued because the document is still closing the current insertion, and
        // a new insertion or a modal message should not start inside that callback. If EndAlign
        // runs in between, the step is 0 and the queued call does nothing.
        QMetaObject::invokeMethod(this, [this] { Guard([this] { AlignStepMessage(); }); }, Qt::QueuedConnection);
    }
}

void TLayoutBackground::AlignStepMessage()
{
    if (FAlignStep == 2) {
        FDocument->InsertShape(new TPointShape(FDocument.get()), true);
    } else if (FAlignStep > 2) {
        // Reset before the message, whose event loop could otherwise deliver another call that
        // finds the alignment still finished and reports it twice.
        FAlignStep = 0;
        MessageDlg("Allineamento completato\n\nAttenzione! La modifica della scala del disegno/immagine richiede la "
                   "ripetizione del comando di allineamento.",
                   TMsgDlgType::Information, QMessageBox::Ok, this);
        EndAlign();
        if (CADCanvas) {
            // Showing the floor below and then the current one again zoomed the view each time;
            // this returns to the view the user had before the command.
            CADCanvas->Camera().SetTarget(FSavedTarget);
            if (FSavedSize > 0)
                CADCanvas->Camera().SetSize(FSavedSize);
            CADCanvas->update();
        }
        FDocument->InvalidateDevices();
    }
}

// Takes a moved marker over into the fields; other shapes are ignored, and so are moves made while
// FReady is off. The marker is then set from the values read back from the fields, so that both
// agree even if a field adjusted its value, and CheckLimits may still correct them.
void TLayoutBackground::ShapeChangePosition(TCADShape *shape)
{
    if (shape != FOrigin || !FReady)
        return;
    FReady = false;
    try {
        const TVector3 p = FOrigin->DocOrigin();
        edOriginX->SetEditValue(Variant(p.X));
        edOriginY->SetEditValue(Variant(p.Y));
        FOrigin->SetDocBounds({Value(edOriginX), Value(edOriginY), 0}, ZeroVector);
        CheckLimits();
    } catch (...) {
        FReady = true;
        throw;
    }
    FReady = true;
    SetModified();
    // Repainted once the document's drag has ended: an invalidation inside it is not drawn.
    QMetaObject::invokeMethod(this, [this] { Repaint(); }, Qt::QueuedConnection);
}

void TLayoutBackground::Repaint()
{
    // The marker is part of the saved picture of the view: it is drawn anew.
    if (CADCanvas)
        CADCanvas->InvalidateBuffer();
    FDocument->InvalidateDevices();
    CanvasView->update();
}

// Moves the marker from code and then follows the same path as a drag with the mouse, including
// the limits and the enabling of Apply.
void TLayoutBackground::MoveOrigin(const TVector3 &p)
{
    FOrigin->SetDocBounds(p, ZeroVector);
    ShapeChangePosition(FOrigin);
}

// Shows either the current floor or the floor below and zooms to it. When the wanted layer is
// already on, the view keeps its zoom and is only redrawn, so EndAlign can call this at any time.
void TLayoutBackground::ShowFloorLayer(bool current)
{
    FDocument->BeginDevicesUpdate();
    if (FFloorLayer->On() != current) {
        Assert(current || FPrevShape != nullptr, kLayoutBackgroundUnit, "no shape of the floor below");
        FFloorLayer->SetVisible(current);
        FPrevLayer->SetVisible(!current);
        TCADShape *shown = current ? static_cast<TCADShape *>(FBackground) : FPrevShape;
        if (shown) {
            TBox box{shown->DocOrigin(), VectorAdd(shown->DocOrigin(), shown->DocSize())};
            if (box.Max.X - box.Min.X <= 0 && box.Max.Y - box.Min.Y <= 0)
                box.Max = VectorAdd(box.Min, TVector3{10, 10, 0});
            FDocument->SetRange(box);
            if (CADCanvas)
                CADCanvas->ExecuteZoom(ztZoomLimit);
        }
    }
    FDocument->EndDevicesUpdate();
    FDocument->InvalidateDevices();
}

// Returns the dialog to its normal state from any step of the alignment, and can also be called
// when none is running. Load, clear and scale selection call it first for that reason.
void TLayoutBackground::EndAlign()
{
    if (FDocument->State() == stInsert && dynamic_cast<TPointShape *>(FDocument->InsertingShape()))
        FDocument->SetState(stIdle);
    CADStatusBar->SetVisibleItems(CADStatusBar->VisibleItems() | ItemBit(itZoomWin));
    FAlignStep = 0;
    ShowFloorLayer(true);
    SetOriginVisible(true);
    FPrevPoint = {0, 0};
    pnlDati->show();
    pnlHeader->hide();
    if (pnlBottom->isHidden())
        pnlBottom->show();
}

// Writes the working copy to the floor and refreshes the editor. With an empty working copy the
// floor's background is removed and its shape gets no size.
void TLayoutBackground::btnApplyClick()
{
    FTarget->PictureChanged = true;
    // The fields are brought up to date before the background is tested for being empty: a value
    // that changes here can run CheckLimits, and that may drop the background.
    edScale->ValidateEdit();
    edOriginX->ValidateEdit();
    edOriginY->ValidateEdit();
    edAlpha->interpretText();
    model::TBackground &floorBg = FTarget->Floor->Background;
    if (Background().IsEmpty()) {
        floorBg.Clear();
        FTarget->SetDocBounds(ZeroVector, ZeroVector);
    } else {
        model::TBackground &b = *FBackground->GetBackground();
        b.Left = FOrigin->DocOrigin().X;
        b.Top = FOrigin->DocOrigin().Y;
        floorBg = b;
        // The working copy stays at scale 1, and only the floor's background gets the scale and
        // transparency from the fields. The bitmap and the bounds are updated after these are set,
        // so that they match the new values.
        floorBg.Scale = Value(edScale);
        floorBg.Alpha = model::PercentToAlpha(edAlpha->value());
        floorBg.UpdateBitmap();
        FTarget->UpdateBounds();
    }
    FApplied = true;
    FEditor->ShowFloor(FEditor->CurrentFloorIndex());
    TCADDocument &editor = FEditor->CADDocument();
    editor.SetRange(TBox{{0, 0, -50}, {100, 100, 50}});
    TKelvoCADSetupForm::UpdateRange(&editor);
    editor.InvalidateDevices();
    // Done last: if something above throws, Apply stays enabled and the user can try again.
    btnApply->setEnabled(false);
}

// When applying throws, accept is not reached and Guard shows the message, so the dialog stays
// open with the user's input.
void TLayoutBackground::btnOKClick()
{
    if (btnApply->isEnabled())
        btnApplyClick();
    accept();
}

// Zooms when the pointer is over the canvas, passing its position in canvas coordinates.
// Elsewhere, or without a canvas, the event gets the normal treatment of a dialog.
void TLayoutBackground::wheelEvent(QWheelEvent *event)
{
    const QPoint at = CanvasView->mapFromGlobal(event->globalPosition().toPoint());
    if (!CADCanvas || !CADCanvas->rect().contains(at)) {
        QDialog::wheelEvent(event);
        return;
    }
    const TVector2 p{double(at.x()), double(at.y())};
    if (event->angleDelta().y() > 0)
        FDocument->ZoomIn(p);
    else
        FDocument->ZoomOut(p);
    event->accept();
}

} // namespace kelvo::layout::ui
