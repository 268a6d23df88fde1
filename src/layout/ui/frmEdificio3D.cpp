// The 3D view of the building.

#include "layout/ui/frmEdificio3D.h"

#include "cad/CADExportDXF.h"
#include "cad/CADUtil.h"
#include "cad/ui/CADGLCanvas.h"
#include "cad/ui/CADStatusBar.h"
#include "document/dmDocument.h"
#include "framework/PathUtils.h"
#include "framework/WaitDialog.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxRibbon.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoShapes3DData.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidgetAction>

#include <cmath>
#include <functional>

namespace kelvo::layout::ui {

namespace m = kelvo::layout::model;
using framework::ui::TqxBarItem;
using framework::ui::TMsgDlgType;

namespace {

constexpr const char *FormUnit = "Projects\\Kelvo\\frmEdificio3D";
// Serves twice: as the button's text until the floor range is known, and as the text
// UpdateFloorText hands to FloorCutText.
const QString Nessuno = QStringLiteral("<Nessuno>");

// A box that paints through a handler.
// The floor slider: it tells where the style draws its thumb for a value.
class TFloorSlider : public QSlider {
public:
    using QSlider::QSlider;
    // The thumb's middle row for the value, in the slider's own coordinates.
    int ThumbCentre(int value) const
    {
        // Starts from the slider's current state and replaces only the value in the style option,
        // so the slider itself does not move and no signal fires. The result depends on the
        // slider's present size, so it must be asked again after each resize.
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.sliderPosition = value;
        opt.sliderValue = value;
        return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this).center().y();
    }
};

// The handler must create its QPainter on the widget it is given while it runs, since Qt allows
// painting on a widget only inside its paint event. With no handler set, only the widget's
// background shows.
class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget *parent = nullptr) : QWidget(parent) {}
    std::function<void(QWidget *)> OnPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (OnPaint)
            OnPaint(this);
    }
};

// The popup of the floor cut; it tells when it opens.
class TPopupPanel : public QFrame {
public:
    // Qt::Popup makes the panel a top-level window that closes when the user clicks outside it, so
    // no code here hides it.
    explicit TPopupPanel(QWidget *parent) : QFrame(parent, Qt::Popup) { setFrameShape(QFrame::StyledPanel); }
    std::function<void()> OnPopup;

protected:
    void showEvent(QShowEvent *e) override
    {
        QFrame::showEvent(e);
        if (OnPopup)
            OnPopup();
    }
};

// TColor keeps red in the lowest byte, then green, then blue: 0x000080 becomes QColor(128, 0, 0),
// a dark red.
QColor ToQColor(cad::TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The returned pointer leads into the document's own layout storage and is not owned by the
// caller, so the document must outlive the window. The cast gives null for a storage of another
// type, which the second check reports.
const m::TKelvoManager *ModelOf(document::TDocument *document)
{
    Assert(document != nullptr, FormUnit, "Create: document");
    auto *storage = dynamic_cast<TLayoutStorage *>(document->LayoutStorage());
    Assert(storage != nullptr, FormUnit, "Create: layout storage");
    return &storage->Model();
}

struct TViewButton {
    const char *Caption, *Hint;
    cad::TCADViewType View;
};
// The position in this table is the button's tag. ViewButtonClick, ShowBuilding and
// edSelectFloorPropertiesPopup use 9 for the orbit entry, so it must stay last, and the count must
// match the ViewButtons array and the loop in CreateViewButtons. The orbit entry's view type is
// not used, because tag 9 returns before SetView.
const TViewButton ViewButtonTable[10] = {
    {"Alto", "Alto", cad::TCADViewType::vtUp},
    {"Sx", "Sinistra", cad::TCADViewType::vtLeft},
    {"Dx", "Destra", cad::TCADViewType::vtRight},
    {"Fronte", "Fronte", cad::TCADViewType::vtFront},
    {"Retro", "Retro", cad::TCADViewType::vtBack},
    {"SO", "SO assonometrico", cad::TCADViewType::vtSO},
    {"SE", "SE assonometrico", cad::TCADViewType::vtSE},
    {"NE", "NE assonometrico", cad::TCADViewType::vtNE},
    {"NO", "NO assonometrico", cad::TCADViewType::vtNO},
    {"Orbita", "Attiva/Disattiva la visualizzazione con orbita libera", cad::TCADViewType::vtCustom},
};

} // namespace

// Delegates to the constructor below, so all components exist when the body runs and the ribbon
// can take the accent of the document's own window, if it has one. FDocument stays null when the
// window is built from a bare model; btnEsportaDXFClick allows for that.
TEdificio3DForm::TEdificio3DForm(QWidget *parent, document::TDocument *document)
    : TEdificio3DForm(parent, ModelOf(document), ReadKelvo3DProjectData(*document))
{
    FDocument = document;
    if (auto *form = framework::ui::DocumentFormOfDocument(document))
        Ribbon->SetColorSchemeAccent(form->GetColorSchemeAccent());
}

TEdificio3DForm::TEdificio3DForm(QWidget *parent, const m::TKelvoManager *manager, m::TKelvo3DProjectData data)
    : QDialog(parent), FManager(manager), FData(std::move(data)), FCADDocument(std::make_unique<cad::TCADDocument>())
{
    Assert(manager != nullptr, FormUnit, "Create: layout");
    // The manager receives the addresses of FData and the CAD document. Both are declared before
    // FManager3D in the class, so they are built first and destroyed after it; keep that order.
    FManager3D = std::make_unique<m::TKelvoManager3D>(FManager, &FData, FCADDocument.get());
    CreateComponents();
}

// The canvas and the status bar are child widgets, which Qt would delete only in the base class
// destructor, after the members and so after FCADDocument is gone. They are therefore detached and
// deleted here. A placeholder in glView has no link to the document and is left to Qt.
TEdificio3DForm::~TEdificio3DForm()
{
    // The views go before the document they show.
    if (CADStatusBar1)
        CADStatusBar1->SetDocument(nullptr);
    if (glCanvas)
        glCanvas->SetDocument(nullptr);
    delete CADStatusBar1;
    delete glCanvas;
    CADStatusBar1 = nullptr;
    glCanvas = nullptr;
    glView = nullptr;
}

void TEdificio3DForm::CreateComponents()
{
    setWindowTitle(QStringLiteral("Rappresentazione 3D dell'edificio"));
    setMinimumSize(860, 600);
    // Qt limits the size to the minimum set above, so the window starts at 860 x 600;
    // CreateViewButtons may widen it later.
    resize(844, 579);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    FCADDocument->SetAutoRange(true);
    FCADDocument->SnapSize = 1.0;
    FCADDocument->OSnapParams().SetEnabled(true);
    FCADDocument->OSnapParams().SetTollerance(12);
    FCADDocument->OSnapParams().SetAllowOSnap(cad::AllOSnapKinds);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Ribbon = new framework::ui::TqxRibbon(this);
    Ribbon->SetColorSchemeName(QStringLiteral("White"));
    // One tab of commands: no application menu.
    Ribbon->ApplicationButton()->hide();
    layout->addWidget(Ribbon);
    framework::ui::TqxRibbonTab *tab = Ribbon->AddTab(QStringLiteral("Edificio 3D"));
    // This group has to be added first: CreateViewButtons finds it again as the front group of the
    // first tab.
    framework::ui::TqxRibbonGroup *barVista = tab->AddGroup(QStringLiteral("Vista"));
    barVista->setObjectName(QStringLiteral("BarVista"));
    framework::ui::TqxRibbonGroup *barVisualizza = tab->AddGroup(QStringLiteral("Mostra"));
    framework::ui::TqxRibbonGroup *barEsporta = tab->AddGroup(QStringLiteral("Esporta"));

    btnShowTrasmittanze = new TqxBarItem(QStringLiteral("Mostra Trasmittanze"), this);
    btnShowTrasmittanze->setToolTip(QStringLiteral("Mostra Trasmittanze"));
    btnShowTrasmittanze->setCheckable(true);
    btnShowTrasmittanze->SetOnClick([this] { btnShowTrasmittanzeClick(); });
    barVisualizza->AddItem(btnShowTrasmittanze, true);

    // The floor cut: a caption and a button that opens the slider.
    auto *floorBox = new QWidget(this);
    auto *floorLayout = new QVBoxLayout(floorBox);
    floorLayout->setContentsMargins(4, 2, 4, 2);
    auto *lblSelectFloor = new QLabel(QStringLiteral("Piano di intersezione"), floorBox);
    lblSelectFloor->setToolTip(QStringLiteral("Piano di intersezione"));
    edSelectFloor = new QToolButton(floorBox);
    edSelectFloor->setText(Nessuno);
    edSelectFloor->setFixedWidth(201);
    edSelectFloor->setToolButtonStyle(Qt::ToolButtonTextOnly);
    edSelectFloor->setArrowType(Qt::NoArrow);
    floorLayout->addWidget(lblSelectFloor);
    floorLayout->addWidget(edSelectFloor);
    auto *floorAction = new QWidgetAction(this);
    floorAction->setDefaultWidget(floorBox);
    barVisualizza->AddSmallColumn({floorAction});
    floorBox->show();
    connect(edSelectFloor, &QToolButton::clicked, this, [this] { ShowFloorPopup(); });

    auto *panel = new TPopupPanel(this);
    panel->OnPopup = [this] { edSelectFloorPropertiesPopup(); };
    Panel1 = panel;
    Panel1->setFixedSize(201, 173);
    // The slider is placed by hand (SetupFloorSelector) so that its thumbs meet the picture's levels.
    tbFloor = new TFloorSlider(Qt::Vertical, Panel1);
    tbFloor->setInvertedAppearance(true);  // the lowest value at the top, as the picture
    // Provisional range; SetupFloorSelector replaces it with the building's own once the model is
    // built.
    tbFloor->setRange(1, 3);
    tbFloor->setValue(1);
    auto *floorPicture = new TPaintBox(Panel1);
    floorPicture->setFixedSize(158, 173);
    floorPicture->OnPaint = [this](QWidget *w) { PaintFloor(w); };
    pbFloor = floorPicture;
    pbFloor->move(Panel1->width() - pbFloor->width(), 0);
    // Connected after the initial range and value are set, so that these do not run
    // tbFloorPropertiesChange before the floor range has been worked out.
    connect(tbFloor, &QSlider::valueChanged, this, [this] { tbFloorPropertiesChange(); });

    btnEsportaDXF = new TqxBarItem(QStringLiteral("Esporta in DXF"), this);
    btnEsportaDXF->setToolTip(QStringLiteral("Esporta in DXF"));
    btnEsportaDXF->SetOnClick([this] { btnEsportaDXFClick(); });
    barEsporta->AddItem(btnEsportaDXF, true);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    // An empty text means OpenGL can be used; otherwise it holds the reason, which the placeholder
    // receives. glCanvas then stays null, and each method that touches it has to check, while
    // glView is set in both cases.
    if (const std::string noGL = cad::GLUnavailable(); noGL.empty()) {
        glCanvas = new cad::TCADGLCanvas(this, false);
        glCanvas->SetMode(cad::vmBrowse);
        glCanvas->DefaultGridSize = 1.0;
        glCanvas->SetShowAxis(false);
        glCanvas->DefaultViewType = cad::TCADViewType::vtSO;
        glCanvas->DefaultZoomType = cad::ztZoomExt;
        glCanvas->Grid().SetVisible(false);
        glView = glCanvas;
    } else
        glView = new cad::TCADGLPlaceholder(noGL, this);  // the model can still be exported
    glView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    middle->addWidget(glView, 1);
    auto *legend = new TPaintBox(this);
    legend->setFixedWidth(122);
    legend->OnPaint = [this](QWidget *w) { PaintLegend(w); };
    // Hidden until btnShowTrasmittanzeClick shows it; as a hidden widget it takes no room in the
    // layout, so the view fills the full width.
    legend->hide();
    pbLegenda = legend;
    middle->addWidget(pbLegenda);
    layout->addLayout(middle, 1);

    CADStatusBar1 = new cad::TCADStatusBar(this);
    CADStatusBar1->SetVisibleItems(cad::ItemBit(cad::itZoomIn) | cad::ItemBit(cad::itZoomOut) |
                                   cad::ItemBit(cad::itZoomWin) | cad::ItemBit(cad::itZoomExt) |
                                   cad::ItemBit(cad::itZoomPrev));
    CADStatusBar1->SetCoordinateType(cad::ctAbsolute);
    layout->addWidget(CADStatusBar1);
}

// Prepare calls this once, on its first successful check for walls, so the ViewButtons entries are
// null until then.
void TEdificio3DForm::CreateViewButtons()
{
    framework::ui::TqxRibbonGroup *bar = Ribbon->Tab(0)->Groups().front();
    Ribbon->BeginUpdate();
    for (int i = 0; i < 10; ++i) {
        auto *b = new TqxBarItem(QString::fromUtf8(ViewButtonTable[i].Caption), this);
        b->setToolTip(QString::fromUtf8(ViewButtonTable[i].Hint));
        b->setData(i);
        // Only the orbit button keeps a pressed state; the other nine are plain commands.
        b->setCheckable(i == 9);
        b->SetOnClick([this, i] { ViewButtonClick(i); });
        bar->AddItem(b, true);
        ViewButtons[size_t(i)] = b;
    }
    Ribbon->EndUpdate();
    // Every command stays in sight: the groups do not fold into their overflow menus.
    for (framework::ui::TqxRibbonGroup *g : Ribbon->Tab(0)->Groups())
        g->Bar()->setMinimumWidth(g->Bar()->sizeHint().width());
    // The window must be at least as wide as the ribbon now needs: if the ribbon asks for 1000,
    // the minimum becomes 1000 and a window 860 wide grows to it.
    const int wide = std::max(860, Ribbon->minimumSizeHint().width());
    setMinimumWidth(wide);
    if (width() < wide)
        resize(wide, height());
}

// Returns false before anything is built when the layout has no walls. Otherwise it creates the
// buttons, builds the model on a worker thread, attaches the views and then sets the camera and
// the floor selector, which needs the components but not the modal loop.
bool TEdificio3DForm::Prepare()
{
    if (!m::LayoutHasWalls(*FManager)) {
        framework::ui::MessageDlg(QStringLiteral("Il layout è vuoto."), TMsgDlgType::Warning, QMessageBox::Ok, this);
        return false;
    }
    // Every path from here must reach one EndUpdate, which is why the catch block calls it before
    // passing the exception on.
    FCADDocument->BeginUpdate(true);
    try {
        // The buttons are kept between calls; without this check a second call would add another
        // ten to the ribbon.
        if (!ViewButtons[0])
            CreateViewButtons();
        framework::TWaitDialog wait;
        wait.Caption = "Attendere prego...";
        wait.Messages = {"Generazione modello 3D in corso..."};
        // Build runs outside the main thread, so it must not touch widgets. The project data it
        // works with were read beforehand, when the window was constructed.
        wait.ExecuteInThread([this](void *, Variant &) { FManager3D->Build(); });
        // Nothing shows the document while the worker fills it.
        if (glCanvas)
            glCanvas->SetDocument(FCADDocument.get());
        CADStatusBar1->SetDocument(FCADDocument.get());
        FCADDocument->Zoom(cad::ztZoomExt);
    } catch (...) {
        FCADDocument->EndUpdate();
        throw;
    }
    FCADDocument->EndUpdate();
    cad::TVector3 dir, up;
    cad::GetViewDirection(cad::TCADViewType::vtSO, dir, up);
    // Sets the orientation directly instead of through SetView, so this first view does not add to
    // ZoomCount.
    if (glCanvas)
        glCanvas->Camera().SetOrientation(dir, up);
    // The button that opens the slider is disabled when SetupFloorCut finds no cut to offer.
    edSelectFloor->setEnabled(SetupFloorSelector());
    return true;
}

void TEdificio3DForm::ShowBuilding()
{
    if (!Prepare())
        return;
    // The check comes first because ViewButtonClick(9) reads it: checked starts the orbit state,
    // unchecked would set the idle state.
    ViewButtons[9]->setChecked(true);
    ViewButtonClick(9);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// Tags 0 to 8 are the fixed views and 9 switches the free orbit. A fixed view first ends the orbit
// and clears its button, so the button and the document's state agree before the camera turns.
void TEdificio3DForm::ViewButtonClick(int tag)
{
    Assert(tag >= 0 && tag <= 9, FormUnit, "ViewButtonClick: tag");
    if (tag == 9) {
        FCADDocument->SetState(ViewButtons[9]->isChecked() ? cad::stOrbit : cad::stIdle);
        return;
    }
    FCADDocument->SetState(cad::stIdle);
    ViewButtons[9]->setChecked(false);
    SetView(ViewButtonTable[tag].View);
}

// Turns the camera to a standard view and fits the model again. When the camera already has that
// orientation it returns at once, so the user's current zoom is kept and ZoomCount does not
// change.
void TEdificio3DForm::SetView(cad::TCADViewType viewType)
{
    if (!glCanvas)
        return;
    cad::TVector3 dir, up;
    cad::GetViewDirection(viewType, dir, up);
    const cad::TCADCamera &camera = glCanvas->Camera();
    // Vectors are compared at unit length, so (0, 0, -2) and (0, 0, -1) count as the same
    // direction. The up vector must match too, since the same line of sight can be rolled around
    // its axis.
    auto same = [](const cad::TVector3 &a, const cad::TVector3 &b) {
        return cad::VectorEqual(cad::VectorNormalize(a), cad::VectorNormalize(b));
    };
    if (same(camera.Direction(), dir) && same(camera.Up(), up))
        return;
    glCanvas->BeginUpdate();
    glCanvas->Camera().SetOrientation(dir, up);
    glCanvas->SetDrawingPlaneType(cad::GetViewPlaneType(dir));
    glCanvas->EndUpdate();
    // The fit follows the turn because the model's extent on the screen depends on the direction
    // it is seen from.
    ZoomExtents();
}

// Fits the model with EnableZoomUndo off and puts back the flag's earlier value, which need not
// have been true. Qt stacks override cursors, so both the normal and the failing path must restore
// exactly one. ZoomCount rises only after a fit that succeeded.
void TEdificio3DForm::ZoomExtents()
{
    if (!glCanvas)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool undo = glCanvas->EnableZoomUndo;
    glCanvas->EnableZoomUndo = false;
    try {
        FCADDocument->Zoom(cad::ztZoomExt);
    } catch (...) {
        glCanvas->EnableZoomUndo = undo;
        QApplication::restoreOverrideCursor();
        throw;
    }
    glCanvas->EnableZoomUndo = undo;
    QApplication::restoreOverrideCursor();
    ++ZoomCount;
}

// Each wheel event makes one zoom step whatever its size: a delta of 120 and one of 240 both zoom
// in once. Accepting the event keeps it from going on to the parent widget.
void TEdificio3DForm::wheelEvent(QWheelEvent *event)
{
    if (!glCanvas) {
        QDialog::wheelEvent(event);
        return;
    }
    const bool undo = glCanvas->EnableZoomUndo;
    glCanvas->EnableZoomUndo = false;
    FCADDocument->Zoom(event->angleDelta().y() > 0 ? cad::ztZoomIn : cad::ztZoomOut);
    glCanvas->EnableZoomUndo = undo;
    event->accept();
}

void TEdificio3DForm::btnShowTrasmittanzeClick()
{
    const bool on = btnShowTrasmittanze->isChecked();
    pbLegenda->setVisible(on);
    // The flag is set before the repaint is requested. The model is not built again; only the
    // canvas buffer is invalidated and redrawn.
    FManager3D->ShowTrasmittanze = on;
    if (glCanvas) {
        glCanvas->InvalidateBuffer();
        glCanvas->update();
    }
}

void TEdificio3DForm::PaintLegend(QWidget *box)
{
    QPainter p(box);
    // The legend takes the canvas colour so that it looks like part of the view; white stands in
    // when there is no canvas.
    const QColor background = glCanvas ? ToQColor(glCanvas->BackgroundColor()) : QColor(Qt::white);
    p.fillRect(box->rect(), background);
    QFont bold = box->font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    const QFontMetrics bm(bold);
    // The numbers are the tops of the two title lines; drawText expects a baseline, hence the
    // added ascent.
    for (auto [text, y] : {std::pair{QStringLiteral("Legenda"), 16}, std::pair{QStringLiteral("trasmittanze"), 32}})
        p.drawText((box->width() - bm.horizontalAdvance(text)) / 2, y + bm.ascent(), text);
    p.setFont(box->font());
    const m::TTrasmittanzeUsateList &values = FManager3D->TrasmittanzeUsate;
    // Without values only the title shows.
    const double step = m::LegendStep(box->height(), int(values.size()));
    const QFontMetrics fm(box->font());
    for (size_t i = 0; i < values.size(); ++i) {
        // Each edge is rounded from its exact position, not summed from rounded steps, so errors
        // do not build up and a box ends where the next begins. With a step of 20.4 the edges are
        // 64, 84, 105 and 125.
        const int top = int(std::lround(double(i) * step)) + 64, bottom = int(std::lround(double(i + 1) * step)) + 64;
        p.setPen(background);
        p.setBrush(ToQColor(values.ColorOf(values[i])));
        p.drawRect(QRect(QPoint(8, top), QPoint(32, bottom)));
        // The Italian locale writes a decimal comma, so 0.35 appears as "0,350 W/m²K".
        const QString text = QLocale(QLocale::Italian).toString(values[i], 'f', 3) + QStringLiteral(" W/m²K");
        p.setPen(Qt::black);
        // Centres the text on its box: edges 64 and 84 with a font height of 16 give 66.
        const int y = int(std::lround((top + bottom - fm.height()) / 2.0));
        p.drawText(QRect(40, y, box->width() - 40, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

// FFloorCut and the picture's measures must be set before the slider is aligned, because
// AlignFloorSlider uses Level, which reads both.
bool TEdificio3DForm::SetupFloorSelector()
{
    FFloorCut = m::SetupFloorCut(*FManager);
    // The picture shows a depth and a height of one FloorUnit each, and depth rises by 0.3 of its
    // length, so 1.3 units fill the height. For 173 rows that is 172 / 1.3, about 132.3. The width
    // loses the same slant: 157 - 39.7 leaves about 117.3.
    FloorUnit = (pbFloor->height() - 1) / (1 + 0.3);
    PictureWidth = (pbFloor->width() - 1) - 0.3 * FloorUnit;
    Inset = 0.25 * std::min(PictureWidth, FloorUnit);
    // With signals blocked, the new range and value do not run tbFloorPropertiesChange, so
    // preparing the selector applies no cut to the document.
    const QSignalBlocker block(tbFloor);
    tbFloor->setRange(FFloorCut.Min, FFloorCut.Max);
    tbFloor->setValue(FFloorCut.Min);
    AlignFloorSlider();
    UpdateFloorText();
    return FFloorCut.Enabled;
}

// Sizes the slider until its thumb travels as far as the picture's levels, then shifts it so both
// ends line up. For a range of 1 to 3 in the 173-row picture the target rows are 41 and 129, a
// span of 88.
void TEdificio3DForm::AlignFloorSlider()
{
    // The rows of the cut plane's front edge at the highest and lowest value, as the picture draws them.
    auto *slider = static_cast<TFloorSlider *>(tbFloor);
    const double h = pbFloor->height();
    const int top = pbFloor->y() + int(std::round(h - Level(FFloorCut.Min)));
    const int bottom = pbFloor->y() + int(std::round(h - Level(FFloorCut.Max)));
    // The slider may use only the strip to the left of the picture, 201 - 158 = 43 pixels, and is
    // centred in it.
    const int width = std::min(slider->sizeHint().width(), pbFloor->x());
    const int x = (pbFloor->x() - width) / 2;
    slider->setGeometry(x, 0, width, Panel1->height());
    // The thumbs' span grows one for one with the slider's height: two corrections settle any rounding.
    for (int pass = 0; pass < 3 && FFloorCut.Max > FFloorCut.Min; ++pass) {
        const int span = slider->ThumbCentre(FFloorCut.Max) - slider->ThumbCentre(FFloorCut.Min);
        if (span == bottom - top)
            break;
        // Adds the missing span to the height or takes off the excess: a thumb travel of 150 where
        // 88 is wanted shrinks a height of 173 to 111. The style's minimum height is the lower
        // limit.
        slider->resize(width, std::max(slider->minimumSizeHint().height(), slider->height() + bottom - top - span));
    }
    // ThumbCentre is relative to the slider, so subtracting it from the wanted row gives the
    // slider's position in the panel.
    slider->move(x, top - slider->ThumbCentre(FFloorCut.Min));
}

// Height of a value's plane above the ground in the picture, falling as the value rises. With a
// range of 1 to 3 and a FloorUnit of 132.3, the values give 132.3, 88.2 and 44.1, so even the
// highest value stays above the ground.
double TEdificio3DForm::Level(int v) const
{
    return (FFloorCut.Max - v + 1) * FloorUnit / (FFloorCut.Max - FFloorCut.Min + 1);
}

void TEdificio3DForm::UpdateFloorText()
{
    edSelectFloor->setText(QString::fromStdString(
        m::FloorCutText(*FManager, FFloorCut, tbFloor->value(), Nessuno.toStdString())));
}

void TEdificio3DForm::PaintFloor(QWidget *box)
{
    QPainter p(box);
    p.fillRect(box->rect(), Qt::white);
    const double h = box->height();
    // Projects a point with x to the right, y into the depth and z upwards; depth moves it right
    // and up by 0.3. The far corner (0, 132.3, 132.3) lands at (40, 1), just inside the picture.
    // AlignFloorSlider relies on the front edge, y = 0, lying at row h - z.
    auto at = [&](double x, double y, double z) {
        return QPointF(std::round(x + 0.3 * y), std::round(h - (0.3 * y + z)));
    };
    auto quad = [&](double x0, double x1, double y0, double y1, double z) {
        return QPolygonF({at(x0, y0, z), at(x1, y0, z), at(x1, y1, z), at(x0, y1, z)});
    };
    const QColor maroon(0x80, 0, 0);
    const double cut = Level(tbFloor->value());
    p.setPen(QPen(maroon));
    p.setBrush(QBrush(maroon, Qt::FDiagPattern));
    // The plane covers the full width and depth, while the building is inset, so the plane stands
    // out on all sides of it.
    p.drawPolygon(quad(0, PictureWidth, 0, FloorUnit, cut));
    // The dotted outline marks where the plane passes through the building. At the lowest value
    // the plane lies on the roof, whose edges are drawn solid below, so it is left out.
    if (tbFloor->value() > FFloorCut.Min) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawPolygon(quad(Inset, PictureWidth - Inset, Inset, FloorUnit - Inset, cut));
    }
    // The building: a box from the ground to the lowest value's height.
    const double x0 = Inset, x1 = PictureWidth - Inset, yf = Inset, yb = FloorUnit - Inset;
    const double z0 = 0, z1 = Level(FFloorCut.Min);
    const QPen solid(Qt::black), dotted(Qt::black, 1, Qt::DotLine);
    p.setBrush(Qt::NoBrush);
    p.setPen(solid);
    p.drawPolygon(QPolygonF({at(x0, yf, z0), at(x1, yf, z0), at(x1, yf, z1), at(x0, yf, z1)}));
    p.drawLine(at(x1, yf, z0), at(x1, yb, z0));
    p.drawLine(at(x1, yf, z1), at(x1, yb, z1));
    p.drawLine(at(x0, yf, z1), at(x0, yb, z1));
    p.drawLine(at(x1, yb, z1), at(x0, yb, z1));
    p.drawLine(at(x1, yb, z1), at(x1, yb, z0));
    // The three edges that meet at the rear left ground corner are hidden behind the visible
    // front, right and top faces.
    p.setPen(dotted);
    p.drawLine(at(x0, yf, z0), at(x0, yb, z0));
    p.drawLine(at(x0, yb, z0), at(x1, yb, z0));
    p.drawLine(at(x0, yb, z0), at(x0, yb, z1));
}

// The picture, the text and the document are updated even without a canvas; only the redraw of the
// view depends on it. FFloorCut must already hold the range the slider's value belongs to.
void TEdificio3DForm::tbFloorPropertiesChange()
{
    pbFloor->update();
    UpdateFloorText();
    m::ApplyFloorCut(*FCADDocument, *FManager, FFloorCut, tbFloor->value());
    if (glCanvas) {
        glCanvas->InvalidateBuffer();
        glCanvas->update();
    }
}

// Runs whenever the popup opens and ends the free orbit, as a fixed view does, but leaves the
// camera where it is. The buttons may not exist yet, hence the check.
void TEdificio3DForm::edSelectFloorPropertiesPopup()
{
    if (ViewButtons[9])
        ViewButtons[9]->setChecked(false);
    FCADDocument->SetState(cad::stIdle);
}

void TEdificio3DForm::ShowFloorPopup()
{
    // The popup is a window of its own and needs screen coordinates. It opens right below the
    // button with their right edges aligned; as both are 201 wide, the left edges meet too.
    Panel1->move(edSelectFloor->mapToGlobal(QPoint(edSelectFloor->width() - Panel1->width(), edSelectFloor->height())));
    Panel1->show();
    AlignFloorSlider();  // the style is final once the popup shows
}

// Exports the window's own CAD document, so it also works without a canvas. Cancelling the file
// dialog leaves everything as it was.
void TEdificio3DForm::btnEsportaDXFClick()
{
    framework::ui::TFileDialogRequest request;
    request.Save = true;
    request.Caption = QStringLiteral("Esporta in DXF");
    request.Filter = QStringLiteral("File DXF|*.dxf");
    request.DefaultSuffix = QStringLiteral("dxf");
    // Starts in the folder of the document's file; a document without a file name, or a window
    // built from a bare model, starts in the user's documents folder.
    request.Folder = FDocument && !FDocument->FileName().empty()
                         ? QFileInfo(QString::fromStdString(FDocument->FileName())).absolutePath()
                         : QString::fromStdString(framework::TPathUtils::UserDocumentsFolder());
    const QString fileName = framework::ui::FileDialog(request, this);
    if (fileName.isEmpty())
        return;
    cad::TCADExportDXF exporter;
    exporter.Version = cad::dxf_R2004;
    exporter.Document = FCADDocument.get();
    exporter.FileName = fileName.toStdString();
    // The wait cursor covers only the export itself and is restored before the success message,
    // which a failed export never reaches.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        exporter.Export(true, true, 1.0, 1.0, true);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    framework::ui::MessageDlg(QStringLiteral("Layout esportato con successo"), TMsgDlgType::Information,
                              QMessageBox::Ok, this);
}

void ShowEdificio3D(QWidget *parent, document::TDocument &document)
{
    // The form lives on the stack and exec blocks until the window closes, so the form and its 3D
    // model are freed on return, also when the layout was empty and no window appeared.
    TEdificio3DForm form(parent, &document);
    form.ShowBuilding();
}

} // namespace kelvo::layout::ui
