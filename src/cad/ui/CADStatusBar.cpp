// The CAD status bar.

#include "cad/ui/CADStatusBar.h"

#include "cad/CADDevice.h"
#include "cad/CADShape.h"
#include "framework/ui/qxSkinStatusBar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <functional>

namespace kelvo::cad {

namespace {

// The position text: a left click on it moves to the next coordinate mode.
class TCoordLabel : public QLabel {
public:
    using QLabel::QLabel;
    // ClickItem hangs on this callback rather than on a Qt signal, so the class needs no
    // meta-object. While it is empty, a click is simply passed on to QLabel.
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release must still lie inside the label, so pressing here and dragging off before
        // letting go cancels the click, as with a push button.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
            OnClick();
        QLabel::mouseReleaseEvent(e);
    }
};

// Indexed by TCADStatusBarItemType, so the order must match the enum. Entry 0 is empty because
// item 0 is a label, not a button. Build also forms the object names from these texts ("btnSNAP",
// "btnPan"), so rewording a caption renames its action.
constexpr const char *kCaptions[12] = {"",        "SNAP",    "GRIGLIA", "OSNAP",   "ORTO",     "ZoomIn",
                                       "ZoomOut", "ZoomWin", "ZoomAll", "ZoomExt", "ZoomPrev", "Pan"};
constexpr const char *kHints[12] = {"",
                                    "Attiva/disattiva lo snap",
                                    "Attiva/disattiva la griglia",
                                    "Attiva/disattiva lo snap ad oggetti",
                                    "Attiva/disattiva l'ortogonalità",
                                    "Aumenta fattore di zoom",
                                    "Diminuisce fattore zoom",
                                    "Zoom a finestra",
                                    "Adatta zoom alla finestra",
                                    "Adatta zoom all'estensione del disegno",
                                    "Zoom precedente",
                                    "Abilita la modalità PAN"};
// The position in this table is the command: Build switches on the index, and PrepareMenu shows,
// hides and enables entries by it. Reordering the texts alone would put a label on the wrong
// action.
constexpr const char *kMenu[5] = {"Relative", "Assolute", "Off", "Abilitato", "Impostazioni"};

// The glyphs of the zoom and pan buttons, drawn here: a lens with a sign, a frame, a hand.
QIcon Glyph(int item)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 110), 1.4));
    // Shared by five of the glyphs. It draws with whatever pen is current, which is why the window
    // zoom calls it before switching to the dotted pen.
    auto lens = [&] {
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    };
    switch (item) {
    case itZoomIn:
        lens();
        p.drawLine(QPointF(4, 6), QPointF(8, 6));
        p.drawLine(QPointF(6, 4), QPointF(6, 8));
        break;
    case itZoomOut:
        lens();
        p.drawLine(QPointF(4, 6), QPointF(8, 6));
        break;
    case itZoomWin:
        lens();
        p.setPen(QPen(QColor(40, 60, 110), 1, Qt::DotLine));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        break;
    case itZoomAll:
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.drawRect(QRectF(4.5, 4.5, 7, 7));
        break;
    case itZoomExt:
        lens();
        p.drawLine(QPointF(3, 3), QPointF(9, 9));
        p.drawLine(QPointF(9, 3), QPointF(3, 9));
        break;
    case itZoomPrev:
        lens();
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc therefore starts at the top and covers three quarters of a turn, leaving the
        // upper right open.
        p.drawArc(QRectF(3.5, 3.5, 5, 5), 90 * 16, 270 * 16);
        break;
    default:  // pan
        // Four fingers 2.7 pixels apart, at x = 4, 6.7, 9.4 and 12.1. The outer two start at y = 4
        // and the inner two at y = 2, and all end at y = 8, just inside the palm.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(4 + 2.7 * i, 2 + (i == 0 || i == 3 ? 2 : 0)), QPointF(4 + 2.7 * i, 8));
        p.drawRoundedRect(QRectF(3, 7.5, 10, 7), 2, 2);
        break;
    }
    // Painting has to be finished before the icon takes its copy of the pixmap, since a pixmap
    // should not be copied while a painter is active on it.
    p.end();
    return QIcon(pm);
}

// All three values are passed whatever the format holds; snprintf ignores surplus arguments, so
// one helper serves texts with one, two or three numbers. Output beyond 127 characters is cut, and
// the result is still terminated.
std::string Fmt(const char *format, double a, double b = 0, double c = 0)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

} // namespace

TCADStatusBar::TCADStatusBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(23);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    Build();
}

TCADStatusBar::~TCADStatusBar()
{
    // Set before detaching, so that neither SetDocument nor a notification arriving meanwhile
    // refreshes the widgets during destruction.
    FDestroying = true;
    SetDocument(nullptr);
}

// Creates the widgets once, in the constructor. The label and the eleven actions must all be in
// FItems before the closing refresh calls, because those index the array without null checks.
void TCADStatusBar::Build()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FInner = new framework::ui::TqxSkinStatusBar(this);
    FInner->setObjectName("CADStatusBar");
    layout->addWidget(FInner);
    FToolbar = new QToolBar(this);
    FToolbar->setObjectName("CADStatusBarBar");
    FToolbar->setMovable(false);
    FToolbar->setFloatable(false);
    FToolbar->setIconSize(QSize(16, 16));
    FToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FToolbar->setFont(font());
    auto *coord = new TCoordLabel(FToolbar);
    coord->OnClick = [this] { ClickItem(itMousePos); };
    FCoord = coord;
    FCoord->setObjectName("lblCoord");
    FCoord->setFixedWidth(180);
    FCoord->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FItems[0] = FToolbar->addWidget(FCoord);
    for (int i = 1; i < 12; ++i) {
        // Separators split the bar into three groups: the position, the four toggles (1 to 4), and
        // the zoom and pan commands (5 to 11).
        if (i == 1 || i == 5)
            FToolbar->addSeparator();
        auto *a = new QAction(QString::fromUtf8(kCaptions[i]), FToolbar);
        a->setObjectName(QString("btn") + kCaptions[i]);
        a->setToolTip(QString::fromUtf8(kHints[i]));
        // The four toggles and pan hold a state; the zoom commands act once and stay unchecked.
        a->setCheckable(i <= 4 || i == 11);
        if (i >= 5)
            a->setIcon(Glyph(i));
        FToolbar->addAction(a);
        FItems[size_t(i)] = a;
        // Qt flips a checkable action before it emits triggered, so ClickItem already reads the
        // new state. Programmatic setChecked calls emit toggled but not triggered, so
        // RefreshChecks can update the buttons without running their commands.
        connect(a, &QAction::triggered, this, [this, i] { ClickItem(i); });
    }
    // Zoom and pan buttons show their glyph, the toggles their caption.
    for (int i = 5; i < 12; ++i)
        if (QWidget *w = FToolbar->widgetForAction(FItems[size_t(i)]))
            if (auto *b = qobject_cast<QToolButton *>(w))
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FMenu = new QMenu(this);
    for (int i = 0; i < 5; ++i) {
        auto *a = FMenu->addAction(QString::fromUtf8(kMenu[i]));
        a->setObjectName(QString("btn") + kMenu[i]);
        if (i == 3)
            a->setCheckable(true);
        if (i == 4)
            FMenu->insertSeparator(a);
        FMenuActions[size_t(i)] = a;
        // The menu is shared by all items, so the last two entries depend on FClickedItem, which
        // PrepareMenu sets before the menu opens.
        connect(a, &QAction::triggered, this, [this, i](bool checked) {
            switch (i) {
            case 0: SetCoordinateType(ctRelative); break;
            case 1: SetCoordinateType(ctAbsolute); break;
            case 2: SetCoordinateType(ctOff); break;
            case 3:
                if (FClickedItem >= 1 && FClickedItem <= 4)
                    ApplyToggle(FClickedItem, checked);
                break;
            default:
                // Chooses the dialog page from the clicked item: snap and grid share page 1,
                // object snap opens page 2, and the position opens page 0.
                OpenSettings(FClickedItem == 1 || FClickedItem == 2 ? 1 : FClickedItem == 3 ? 2 : 0);
                break;
            }
        });
    }
    framework::ui::TqxStatusPanel *panel = FInner->AddPanel(QString(), 600);
    panel->SetToolbar(FToolbar);
    FInner->PopupMenu = FMenu;
    FInner->OnContextPopup = [this](framework::ui::TqxStatusPanel *, const QPoint &screen, bool &handled) {
        QAction *a = FToolbar->actionAt(FToolbar->mapFromGlobal(screen));
        // Cleared first, so a right click on a gap or separator does not reuse the item of the
        // previous click. The event is reported as handled even then, and no menu opens.
        FClickedItem = -1;
        for (int i = 0; i < 12; ++i)
            if (a && a == FItems[size_t(i)])
                FClickedItem = i;
        handled = true;
        if (FClickedItem >= 0 && PrepareMenu(FClickedItem))
            FMenu->popup(screen);
    };
    ApplyVisibility();
    RefreshHint();
    RefreshText();
    RefreshChecks();
}

// Moves the listener registration from the old document to the new one. Setting the same document
// again returns early, so the bar is not registered twice.
void TCADStatusBar::SetDocument(TCADDocument *document)
{
    if (document == FDocument)
        return;
    if (FDocument)
        FDocument->RemoveListener(this);
    FDocument = document;
    if (FDocument)
        FDocument->AddListener(this);
    if (!FDestroying) {
        RefreshChecks();
        RefreshText();
    }
}

void TCADStatusBar::DocumentFreed(TCADDocumentBase *document)
{
    if (document != FDocument)
        return;
    // The pointer is dropped without RemoveListener, and before the refreshes, so that they take
    // their no-document path instead of reading the document being freed.
    FDocument = nullptr;
    if (FDestroying)
        return;
    RefreshChecks();
    RefreshText();
    update();
}

// The flags are bits and may be combined: 2 refreshes the position text, 1 the check marks, and 4
// only the pan button. A value of 3, for example, refreshes both text and checks.
void TCADStatusBar::Notify(TCADDocument *, int flags)
{
    if (FDestroying)
        return;
    if (flags & 2)
        RefreshText();
    if (flags & 1)
        RefreshChecks();
    if ((flags & 4) && FDocument)
        FItems[itPan]->setChecked(FDocument->PanMode);
}

void TCADStatusBar::SetVisibleItems(TCADStatusBarItemsType items)
{
    if (items == FVisibleItems)
        return;
    FVisibleItems = items;
    ApplyVisibility();
    RefreshChecks();
}

void TCADStatusBar::ApplyVisibility()
{
    // Bit i stands for item i. With 0x0FFD, bit 1 is clear, so SNAP is hidden and the other eleven
    // items stay.
    for (int i = 0; i < 12; ++i)
        FItems[size_t(i)]->setVisible((FVisibleItems >> i) & 1);
}

void TCADStatusBar::SetCoordinateType(TCADCoordinateType type)
{
    if (type == FCoordinateType)
        return;
    FCoordinateType = type;
    RefreshHint();
    RefreshText();
}

void TCADStatusBar::SetUseOnlyActiveCanvas(bool value)
{
    FUseOnlyActiveCanvas = value;
    RefreshText();
}

void TCADStatusBar::RefreshHint()
{
    FCoord->setToolTip(FCoordinateType == ctRelative   ? "Coordinate relative"
                       : FCoordinateType == ctAbsolute ? "Coordinate assolute"
                                                       : "Coordinate disabilitate");
    // Switched off, the last position stays visible in the colour of disabled text, and a click
    // still switches it on again.
    QPalette p = FToolbar->palette();
    // The palette is taken afresh from the toolbar on each call, so leaving the off mode restores
    // the normal colour without having to remember it.
    if (FCoordinateType == ctOff)
        p.setColor(QPalette::WindowText, p.color(QPalette::Disabled, QPalette::WindowText));
    FCoord->setPalette(p);
}

// Reads the states back from the document, which keeps the buttons right when something other than
// this bar changes them. Grid visibility belongs to a device, so that button follows the active
// one and is unchecked when there is none.
void TCADStatusBar::RefreshChecks()
{
    const bool doc = FDocument != nullptr;
    TCADDevice *active = doc ? FDocument->ActiveDevice() : nullptr;
    FItems[itSnap]->setChecked(doc && FDocument->SnapToGrid());
    FItems[itGrid]->setChecked(active && active->Grid().Visible());
    FItems[itOSnap]->setChecked(doc && FDocument->OSnapParams().Enabled());
    FItems[itOrtho]->setChecked(doc && FDocument->Ortho());
    FItems[itPan]->setChecked(doc && FDocument->PanMode);
}

QString TCADStatusBar::PositionText() const { return FCoord->text(); }

void TCADStatusBar::RefreshText()
{
    if (FCoordinateType == ctOff)
        return;
    TVector3 p = ZeroVector;
    bool relative = false, rotating = false;
    if (FDocument) {
        const auto st = FDocument->State();
        // Only dragging or placing shapes uses the track point, and only then can the position be
        // relative. In any other state, or while panning, the plain mouse position is used and the
        // relative mode shows absolute coordinates.
        if ((st != stDragShapes && st != stPlace) || FDocument->PanMode)
            p = FDocument->LastMousePoint;
        else {
            relative = FCoordinateType == ctRelative;
            rotating = st == stDragShapes && FDocument->HitInfo == htRotate;
            p = FDocument->LastTrackPoint;
            // A turn is shown from the shape's angle before it, a move from where it started.
            if (relative)
                p = VectorSub(p, rotating && FDocument->DragShape ? FDocument->DragShape->DocAngle()
                                                                  : FDocument->UserBox().BasePoint);
        }
    }
    QString text;
    bool done = false;
    // The handler gets the raw vector and the mode flags. Its text is used only if it sets done;
    // otherwise the text is built below.
    if (OnGetMousePosText)
        OnGetMousePosText(p, rotating, relative, FUseOnlyActiveCanvas, text, done);
    if (!done) {
        std::string t;
        TCADDevice *active = FDocument ? FDocument->ActiveDevice() : nullptr;
        if (FDocument && FDocument->PanMode)
            t.clear();
        else if (rotating) {
            // Brings angles of -180 or less into the usual range by adding one turn: -190 becomes
            // 170, and -180 becomes 180.
            auto fix = [](double a) { return a <= -180 ? a + 360 : a; };
            if (FUseOnlyActiveCanvas)
                t = Fmt("  %3.1f \u00B0", fix(active ? active->DrawingPlane.PointElevation(
                                                             VectorAdd(p, active->DrawingPlane.Origin()))
                                                       : 0));
            else
                t = Fmt("  %3.3f\u00B0; %3.3f\u00B0; %3.3f\u00B0", fix(p.X), fix(p.Y), fix(p.Z));
        } else if (FUseOnlyActiveCanvas) {
            TVector2 q{0, 0};
            // A relative value is a displacement, so it is projected on the two plane axes. An
            // absolute one is a point and goes through WorldToPlane. Without an active device the
            // text shows zeros.
            if (active)
                q = relative ? TVector2{VectorDot(p, active->DrawingPlane.Axis1()), VectorDot(p, active->DrawingPlane.Axis2())}
                             : active->DrawingPlane.WorldToPlane(p);
            t = Fmt("  %3.3f; %3.3f", q.X, q.Y);
            if (relative) {
                // Adds the polar form, with the angle from 0 to 360. A move of (3, -4) gives atan2
                // = -53.13 degrees, hence 306.87, and the text ends in "(5.000<307)".
                double a = std::atan2(q.Y, q.X) / DegreeFactor;
                if (a < 0)
                    a += 360;
                t += Fmt("   (%3.3f<%3.0f)", std::hypot(q.X, q.Y), a);
            }
        } else
            t = Fmt("  %3.3f; %3.3f; %3.3f", p.X, p.Y, p.Z);
        text = QString::fromStdString(t);
    }
    FLastText = text;
    FCoord->setText(text);
}

void TCADStatusBar::ApplyToggle(int item, bool on)
{
    if (!FDocument)
        return;
    switch (item) {
    case itSnap: FDocument->SetSnapToGrid(on); break;
    case itGrid:
        // The grid is switched on every device of the document, not just the active one, and each
        // is told of the change.
        for (int i = 0; i < FDocument->GetDeviceCount(); ++i) {
            FDocument->GetDevice(i)->Grid().SetVisible(on);
            FDocument->GetDevice(i)->GridChanged();
        }
        break;
    case itOSnap: {
        // The parameters are set as a whole, so the current ones are copied first and only the
        // enabled state changes. Building them anew would lose the other object snap settings.
        TCADOSnapParams p;
        p.Assign(FDocument->OSnapParams());
        p.SetEnabled(on);
        FDocument->SetOSnapParams(p);
        break;
    }
    case itOrtho: FDocument->SetOrtho(on); break;
    default: break;
    }
    // A toolbar click has already set this state, but the "Abilitato" menu entry has not, so the
    // button is brought into line here.
    FItems[size_t(item)]->setChecked(on);
}

void TCADStatusBar::ClickItem(int item)
{
    if (!FDocument)
        return;
    switch (item) {
    case itMousePos:
        // Cycles off, relative, absolute and back to off.
        SetCoordinateType(FCoordinateType == ctOff ? ctRelative : FCoordinateType == ctRelative ? ctAbsolute : ctOff);
        break;
    case itZoomIn: FDocument->Zoom(ztZoomIn); break;
    case itZoomOut: FDocument->Zoom(ztZoomOut); break;
    case itZoomWin: FDocument->Zoom(ztZoomWin); break;
    case itZoomAll: FDocument->Zoom(ztZoomLimit); break;
    case itZoomExt: FDocument->Zoom(ztZoomExt); break;
    case itZoomPrev: FDocument->Zoom(ztZoomPrev); break;
    case itPan: FDocument->SetPanMode(FItems[itPan]->isChecked()); break;
    default: ApplyToggle(item, FItems[size_t(item)]->isChecked()); break;
    }
    // The handler receives the bit of the item used, such as 2 for snap. Changing the coordinate
    // mode and starting a window zoom do not report.
    if (item != itMousePos && item != itZoomWin && OnAfterSetParams)
        OnAfterSetParams(this, ItemBit(static_cast<TCADStatusBarItemType>(item)));
}

// Both right-click paths go through here, from the bar itself and from a host bar after merging. A
// false result means no entry applies, as for the zoom buttons and pan, and the menu must not
// open.
bool TCADStatusBar::PrepareMenu(int t)
{
    FClickedItem = t;
    for (int i = 0; i < 3; ++i)
        FMenuActions[size_t(i)]->setVisible(t == 0);
    FMenuActions[0]->setEnabled(FCoordinateType != ctRelative);
    FMenuActions[1]->setEnabled(FCoordinateType != ctAbsolute);
    FMenuActions[2]->setEnabled(FCoordinateType != ctOff);
    FMenuActions[3]->setVisible(t >= 1 && t <= 4);
    if (t >= 1 && t <= 4)
        FMenuActions[3]->setChecked(FItems[size_t(t)]->isChecked());
    bool settings = false;
    if (t >= 0 && t <= 3 && OnGetSetupFormClass) {
        TCADShowElements e = ShowBit(vePageSetup) | ShowBit(veSnap) | ShowBit(veGrid) | ShowBit(veOSnap);
        TCADSetupFormRunner runner;
        QString um;
        // Asked here only to learn whether a dialog exists; the runner is not called. Page -1
        // marks this query, and the handler may change the element set, which is tested afterwards
        // against what the item needs.
        OnGetSetupFormClass(this, -1, e, runner, um);
        const TCADShowElements need = t == 0   ? ShowBit(vePageSetup)
                                      : t == 3 ? ShowBit(veOSnap)
                                               : static_cast<TCADShowElements>(ShowBit(veSnap) | ShowBit(veGrid));
        settings = runner && (e & need);
    }
    FMenuActions[4]->setVisible(settings);
    for (QAction *a : FMenuActions)
        if (a->isVisible())
            return true;
    return false;
}

void TCADStatusBar::OpenSettings(int page)
{
    // Starts from page setup and options, then adds the pages of the toggles shown on the bar.
    // With all items visible the set is 0x1F; with SNAP hidden it is 0x1D.
    TCADShowElements e = ShowBit(vePageSetup) | ShowBit(veOptions);
    if (FVisibleItems & ItemBit(itSnap))
        e |= ShowBit(veSnap);
    if (FVisibleItems & ItemBit(itGrid))
        e |= ShowBit(veGrid);
    if (FVisibleItems & ItemBit(itOSnap))
        e |= ShowBit(veOSnap);
    TCADSetupFormRunner runner;
    QString um;
    if (OnGetSetupFormClass)
        OnGetSetupFormClass(this, page, e, runner, um);
    if (!runner || !FDocument || e == 0)
        return;
    // Stays null unless the bar is limited to the active canvas. The runner gets a bare pointer,
    // so the plane is kept here until the call returns.
    std::unique_ptr<TCADPlane> plane;
    if (FUseOnlyActiveCanvas && FDocument->ActiveDevice())
        plane = std::make_unique<TCADPlane>(FDocument->ActiveDevice()->GetDrawingPlaneType(), 0);
    if (runner(FDocument, page, plane.get(), e, um) && OnAfterSetParams)
        OnAfterSetParams(this, FVisibleItems);
}

void TCADStatusBar::contextMenuEvent(QContextMenuEvent *event)
{
    bool handled = false;
    // Right clicks that reach this outer widget use the same handler as the inner bar. It ignores
    // the panel argument, so null is enough.
    if (FInner->OnContextPopup)
        FInner->OnContextPopup(nullptr, event->globalPos(), handled);
    event->accept();
}

void TCADStatusBar::MergeInto(framework::ui::TqxStatusBarMerger &merger)
{
    framework::ui::TqxStatusBarMergerItem &item = merger.AddItem(FInner);
    item.PopupMenu = FMenu;
    item.OnCanPopup = [this](framework::ui::TqxStatusPanel *panel, const QPoint &screen, bool &allow) {
        // Denied by default, so the host opens the menu only for a toolbar panel, over a known
        // item, with at least one visible entry. PrepareMenu also records the item that the menu
        // commands will act on.
        allow = false;
        if (!panel || !panel->IsToolbarPanel())
            return;
        QAction *a = FToolbar->actionAt(FToolbar->mapFromGlobal(screen));
        for (int i = 0; i < 12; ++i)
            if (a && a == FItems[size_t(i)])
                allow = PrepareMenu(i);
    };
    hide();
}

} // namespace kelvo::cad
