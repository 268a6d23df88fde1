/*
 * Shows a building's floors as editable plans in a ribbon window: a CAD document holds the shapes,
 * and a manager reached through the storage holds the model they stand for. A refresh, a revert
 * and a change of the floors rebuild the view in the same order: shapes detached and cleared, a
 * layer built per floor, then the shapes, the floor list and the floor to show. Ribbon tools
 * create a shape, often from a row picked in an archive window, and the document's callbacks come
 * back here to choose the property page, finish the insertion and flag the change. FOutlines and
 * FBackgrounds run parallel to the model's floors, so layers must exist before shapes. BeginUpdate
 * and EndUpdate bracket changes made by code, which ShapeChanged then ignores.
 */
#include "layout/ui/frmEdificioLayout.h"

#include "archives/ui/frmArchiveFinestre.h"
#include "archives/ui/frmArchivePonti.h"
#include "archives/ui/frmArchiveStrutture.h"
#include "cad/CADXml.h"
#include "cad/ui/CADGLCanvas.h"
#include "cad/ui/CADStatusBar.h"
#include "document/dmDocument.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/MultiPage.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmMainBase.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/FrameLayoutDati.h"
#include "layout/ui/KelvoCADSetupForm.h"
#include "layout/ui/dlgEdificioLayers.h"
#include "layout/ui/dlgLayoutBackground.h"
#include "layout/ui/dlgStampaLayout.h"
#include "layout/ui/frmEdificio3D.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QtDebug>

#include <sstream>

namespace kelvo::layout::ui {

using namespace kelvo::cad;
using framework::ui::TqxBarItem;
using framework::ui::TMsgDlgType;

namespace {

constexpr const char *kEdificioLayoutUnit = "Projects\\Kelvo\\frmEdificioLayout";
// The smallest roof the plan keeps, m².
constexpr double kMinRoofArea = 0.5;

// A function-local static, so the ID is shared by the windows of the process and outlives the one
// that stored it. FillFloorList turns it back into a row, and falls back to the first floor when
// no floor has that ID.
int &LastFloorIDRef()
{
    static int id = 0;
    return id;
}

// The archives a tool opens.
enum { arStrutture, arFinestre, arPonti };

// A control of the ribbon that moves to wherever the ribbon shows the action:
// the host's ribbon rebuilds the group of a merged tab.
class TMovingControlAction : public QWidgetAction {
public:
    // The control is passed in, not created here, and the same instance serves wherever the action
    // is shown, so its items, current row and connections survive a rebuild of the ribbon.
    TMovingControlAction(QWidget *control, QObject *parent) : QWidgetAction(parent), FControl(control) {}

protected:
    // Hands out the one control under its new parent instead of making a copy. Qt hides a widget
    // when its parent changes, hence the explicit show().
    QWidget *createWidget(QWidget *parent) override
    {
        // The control may already have been destroyed with an earlier parent; a null result tells
        // Qt that there is no custom widget.
        if (!FControl)
            return nullptr;
        FControl->setParent(parent);
        FControl->show();
        return FControl;
    }
    // The default behaviour would delete the widget when a ribbon group goes. The control must
    // survive for the next group, so it is just hidden; other widgets take the normal path.
    void deleteWidget(QWidget *widget) override
    {
        if (widget == FControl)
            widget->hide();
        else
            QWidgetAction::deleteWidget(widget);
    }

private:
    // Becomes null by itself when the control is destroyed, which createWidget tests.
    QPointer<QWidget> FControl;
};

// A caption of the ribbon, made anew wherever the ribbon shows it.
class TCaptionAction : public QWidgetAction {
public:
    TCaptionAction(const QString &caption, QObject *parent) : QWidgetAction(parent), FCaption(caption) {}

protected:
    // A label has no state to keep, so a new one per place is enough and the base class can
    // dispose of it normally.
    QWidget *createWidget(QWidget *parent) override { return new QLabel(FCaption, parent); }

private:
    QString FCaption;
};

} // namespace

int TEdificioLayoutForm::LastFloorID() { return LastFloorIDRef(); }
void TEdificioLayoutForm::SetLastFloorID(int id) { LastFloorIDRef() = id; }

// Sets up the window around an empty document; RefreshLayout brings in the plan. The document
// comes first because the canvas and status bar point to it, and its callbacks are connected last,
// so the setup above them does not call back into a half-built form.
TEdificioLayoutForm::TEdificioLayoutForm(QWidget *owner, TLayoutStorage *storage)
    : TRibbonForm(owner), FStorage(storage), FDocument(std::make_unique<TCADDocument>())
{
    setWindowTitle("Disegno");
    TCADDocument &doc = *FDocument;
    // Colours are in blue-green-red order: FF in the highest of the three bytes is full blue.
    doc.HandleColor = 0xFF0000;  // clBlue
    doc.HandleEdgeColor = 5987163;
    doc.SnapSize = 1.0;
    {
        // p is a local copy: the changes take effect when SetOSnapParams hands it back. HandleKey
        // makes the same round trip for F3.
        TCADOSnapParams p = doc.OSnapParams();
        p.SetTollerance(12);
        p.SetColor(8372223);
        p.SetEnabled(true);
        p.SetAllowOSnap(OSnapBit(ohtEnd) | OSnapBit(ohtPerp) | OSnapBit(ohtNear));
        doc.SetOSnapParams(p);
    }
    doc.InputLimitTypes = ltScroll;
    // A provisional range of 100 by 100, with 50 above and below zero; UpdateRange sets it again
    // once the shapes are built.
    doc.SetRange(TBox{{0, 0, -50}, {100, 100, 50}});

    BuildRibbon();

    auto *layout = new QVBoxLayout(Client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FSplitter = new QSplitter(Qt::Horizontal, Client);
    // Without OpenGL the plan cannot be drawn, but its data can still be edited and saved on the pages.
    if (const std::string noGL = GLUnavailable(); noGL.empty()) {
        FCanvas = new TCADGLCanvas(FSplitter, false);
        FCanvas->setObjectName("CADCanvas");
        FCanvas->DefaultGridSize = 0.1;
        FCanvas->DefaultViewType = TCADViewType::vtUp;
        FCanvas->DefaultZoomType = ztZoomExt;
        FCanvas->SetShowAxis(false);
        FCanvas->SetMode(vmEdit);
        FCanvas->SetDocument(FDocument.get());
        FCanvas->Grid().SetVisible(false);
        // FCanvasView is whichever widget is on show, the canvas or the placeholder. Code that
        // just focuses or repaints goes through it; code that needs the drawing view must test
        // FCanvas for null.
        FCanvasView = FCanvas;
    } else
        FCanvasView = new TCADGLPlaceholder(noGL, FSplitter);
    // Keys pressed on the drawing reach eventFilter before the widget itself.
    FCanvasView->installEventFilter(this);
    FMultiPage = new framework::ui::TMultiPage(FSplitter);
    FMultiPage->setObjectName("MultiPage");
    FMultiPage->AlwaysRecreate = false;
    FMultiPage->setMinimumWidth(282);
    FSplitter->addWidget(FCanvasView);
    FSplitter->addWidget(FMultiPage);
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 0);
    // The property pages' lengths, areas and transmittances need room to
    // read; the width the user gives them is kept for the next plan.
    FSplitter->setSizes({900, StoredPanelWidth()});
    // A collapsible panel can be dragged down to width 0 in spite of its minimum width.
    // StoredPanelWidth and SelectionChanged both deal with that zero.
    FSplitter->setChildrenCollapsible(true);
    // The width is stored as the handle moves, so keeping it does not depend on how the window is
    // closed.
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] { StorePanelWidth(); });
    layout->addWidget(FSplitter, 1);
    FStatusBar = new TCADStatusBar(Client);
    FStatusBar->setObjectName("CADStatusBar");
    FStatusBar->SetDocument(FDocument.get());
    FStatusBar->SetCoordinateType(ctAbsolute);
    FStatusBar->SetUseOnlyActiveCanvas(true);
    // The status bar receives a runner rather than a form: the dialog is created on the stack for
    // one run, with the window active at that moment as its parent.
    FStatusBar->OnGetSetupFormClass = [](TCADStatusBar *, int, TCADShowElements &, TCADSetupFormRunner &runner,
                                         QString &) {
        runner = [](TCADDocument *document, int page, const TCADPlane *plane, TCADShowElements elements,
                    const QString &labelUM) {
            TKelvoCADSetupForm form(QApplication::activeWindow());
            form.SetLabelUM(labelUM);
            return form.Execute(document, page, plane, elements);
        };
    };
    layout->addWidget(FStatusBar);

    // The order of the classes matters: the number PageForSelection returns is used as an index
    // into this list.
    for (const framework::ui::TFramedPageClass *cls : LayoutPageClasses())
        FMultiPage->AddPageClass(cls);

    // The tab "PROGETTAZIONE" shows while the focus is in the window, the host's
    // ribbon or a status bar. A dialog or window over this one (the floors, the
    // 3D view, a print preview) leaves it as it is: the plan is still shown.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // now is null when the focus leaves the application, and its window differs when a dialog
        // takes it; in both cases the tab is left alone.
        if (!now || now->window() != window())
            return;
        if (isAncestorOf(now))
            ShowContexts();
        else
            HideContextsIfUnfocused();
    });
    // These callbacks capture the form, so the destructor has to clear them before it takes the
    // shapes apart.
    doc.OnSelectionChanged = [this](TCADDocument *) { SelectionChanged(); };
    doc.OnShapeChanged = [this](TCADDocument *, TCADShape *) { ShapeChanged(); };
    doc.OnShapeInsertClosed = [this](TCADDocument *, TCADShape *shape) { ShapeInsertClosed(shape); };
    // Roofs alone get a message here. With the form as the timer's context, the message is dropped
    // if the form is destroyed before the event loop comes round.
    doc.OnShapeInsertRefused = [this](TCADDocument *, TCADShape *shape) {
        // Told once the insertion has ended, outside the mouse event that ended it.
        if (dynamic_cast<TCADRoof *>(shape))
            QTimer::singleShot(0, this, [this] {
                framework::ui::MessageDlg("La copertura non è stata inserita: il suo contorno deve avere almeno tre "
                                          "vertici, non incrociarsi e non coprire una zona già coperta da un'altra "
                                          "copertura del piano.",
                                          TMsgDlgType::Warning, QMessageBox::Ok, this);
            });
    };
    doc.OnChangeState = [this](TCADDocument *) { ChangeState(); };
    doc.OnKeyDown = [this](TCADDevice *, uint16_t &key, TShiftState, bool &handled) {
        // key and handled are references: zeroing the one and setting the other tells the device
        // that Delete has been used up.
        if (key == VK_DELETE) {
            DeleteSelected();
            key = 0;
            handled = true;
        }
    };
}

// Without a host to merge into, the status bar stays at the bottom of this window, where the
// constructor put it.
void TEdificioLayoutForm::AfterConstruction()
{
    TRibbonForm::AfterConstruction();
    if (Merger())
        FStatusBar->MergeInto(*Merger());
}

// The order matters. The settings and the floor ID are read while the canvas and outlines still
// exist; then the page closes, the callbacks are cut, and the shapes and canvas go.
TEdificioLayoutForm::~TEdificioLayoutForm()
{
    ReleaseCurrentArchive();
    SaveCADSettings();
    if (CurrentFloorIndex() >= 0)
        SetLastFloorID(Model().GetFloor(CurrentFloorIndex())->ID);
    // No property page stays open on shapes that are about to go.
    FMultiPage->SetPageIndex(-1);
    FDocument->OnSelectionChanged = nullptr;
    FDocument->OnShapeChanged = nullptr;
    FDocument->OnShapeInsertClosed = nullptr;
    FDocument->OnShapeInsertRefused = nullptr;
    FDocument->OnChangeState = nullptr;
    FDocument->OnKeyDown = nullptr;
    FStatusBar->SetDocument(nullptr);
    FDocument->BeginUpdate(true);  // the document goes with the window
    // The items let go of their outlines before the outlines are removed below.
    DetachShapes();
    for (auto it = FOutlines.rbegin(); it != FOutlines.rend(); ++it)
        FDocument->RemoveShape(*it);
    FOutlines.clear();
    if (FCanvas)
        FCanvas->SetDocument(nullptr);
    // Deleted by hand while the document still exists. Left to its parent widget, the canvas would
    // go in the base class's destructor, which runs after the members, FDocument among them, are
    // destroyed. Without OpenGL the pointer is null and delete does nothing.
    delete FCanvas;
    FCanvas = nullptr;
    FCanvasView = nullptr;
}

model::TKelvoManager &TEdificioLayoutForm::Model() const { return FStorage->Model(); }

// ---- ribbon ------------------------------------------------------------------------------

void TEdificioLayoutForm::BuildRibbon()
{
    // Buttons made with tool() stay pressed while their tool is in use; those made with item() run
    // a command, or switch the roofs on and off.
    framework::ui::TqxRibbonContext *context = Ribbon->AddContext("Modifica");
    context->Color = QColor(Qt::magenta);
    framework::ui::TqxRibbonTab *tab = Ribbon->AddTab("PROGETTAZIONE", context);
    auto *tools = new QActionGroup(this);
    // Pressing one tool releases the previous one. This is why PressSelect can release whatever
    // tool is active just by checking btnSelect.
    tools->setExclusive(true);
    auto item = [this](const QString &caption, QStyle::StandardPixmap icon, bool checkable,
                       std::function<void()> click) {
        auto *action = new TqxBarItem(caption, this);
        action->setToolTip(caption);
        action->setIcon(style()->standardIcon(icon));
        action->setCheckable(checkable);
        // An exception must not travel through Qt's event delivery, so it is caught at the click
        // and shown to the user. Commands can therefore throw freely, as Stampa and DeleteSelected
        // do when they rethrow.
        action->SetOnClick([this, click = std::move(click)] {
            try {
                click();
            } catch (...) {
                framework::ui::ShowApplicationException(std::current_exception(), this);
            }
        });
        return action;
    };
    // Capturing by reference is enough because tool is called just while BuildRibbon runs. The
    // click handlers outlive it, and so capture this.
    auto tool = [&](const QString &caption, QStyle::StandardPixmap icon, std::function<void()> click) {
        TqxBarItem *a = item(caption, icon, true, std::move(click));
        tools->addAction(a);
        return a;
    };

    framework::ui::TqxRibbonGroup *piani = tab->AddGroup("Piani");
    btnLayers = item("Gestione piani", QStyle::SP_FileDialogListView, false, [this] { EditFloors(); });
    piani->AddItem(btnLayers);
    FPiani = new QComboBox(this);
    FPiani->setObjectName("cbPiani");
    FPiani->setToolTip("Piano corrente");
    FPiani->setMinimumWidth(120);
    // Rows changed by code during an update are ignored. A row chosen by the user is queued rather
    // than shown at once, so the combo box finishes its own event first.
    connect(FPiani, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsUpdating())
            PostFloorSwitch();
    });
    // As a child of the form without a layout it would appear over the form's corner;
    // TMovingControlAction shows it once the ribbon gives it a place.
    FPiani->hide();
    piani->AddSmallColumn({new TCaptionAction("Piano corrente", this), new TMovingControlAction(FPiani, this)});

    framework::ui::TqxRibbonGroup *modifica = tab->AddGroup("Modifica");
    btnSelect = tool("Seleziona", QStyle::SP_ArrowUp, [this] { SelectTool(); });
    btnSelect->setChecked(true);
    btnBackground = item("Disegno di sfondo", QStyle::SP_DirIcon, false, [this] { EditBackground(); });
    btnCompass = tool("Bussola", QStyle::SP_BrowserReload, [this] { CompassTool(); });
    btnDelete = item("Elimina", QStyle::SP_TrashIcon, false, [this] { DeleteSelected(); });
    // SelectionChanged enables it as soon as something is selected.
    btnDelete->setEnabled(false);
    btnSplitWall = item("Spezza parete", QStyle::SP_MediaSeekForward, false, [this] { SplitWallTool(); });
    modifica->AddItem(btnSelect);
    modifica->AddSmallColumn({btnBackground, btnCompass, btnDelete});
    modifica->AddSmallColumn({btnSplitWall});

    framework::ui::TqxRibbonGroup *ins = tab->AddGroup("Inserimento");
    // The button's own click repeats the last kind of wall chosen in its menu
    // (its tag); without a kind it opens the menu.
    btnAddWall = tool("Nuova parete", QStyle::SP_FileDialogNewFolder, [this] {
        // The tag is 0 for no kind, 1 for a straight wall and 2 for a curved one.
        if (btnAddWall->data().toInt() == 0) {
            btnAddWall->menu()->popup(QCursor::pos());
            return;
        }
        // Whether the wall is curved is read from the tag when a row is picked, not when the
        // archive opens.
        OpenArchive(arStrutture, 1, 3, [this](const TArchivePick &p) { InsertWall(p, btnAddWall->data().toInt() == 2); });
    });
    // Starting at 1 makes the first click on the button open the archive for a straight wall
    // instead of the menu.
    btnAddWall->setData(1);
    btnAddWall->setProperty("ribbonSplitButton", true);
    // A menu entry just records the kind and the caption, then clicks the main button, so both
    // ways in share one handler.
    btnAddLinearWall = item("Nuova parete", QStyle::SP_FileDialogNewFolder, false, [this] {
        btnAddWall->setData(1);
        btnAddWall->setText("Nuova parete");
        btnAddWall->setChecked(true);
        btnAddWall->Click();
    });
    btnAddRoundWall = item("Nuova parete curva", QStyle::SP_FileDialogNewFolder, false, [this] {
        btnAddWall->setData(2);
        btnAddWall->setText("Nuova parete curva");
        btnAddWall->setChecked(true);
        btnAddWall->Click();
    });
    btnAddWindow = tool("Nuova finestra", QStyle::SP_TitleBarNormalButton,
                        [this] { OpenArchive(arFinestre, 0, 3, [this](const TArchivePick &p) { InsertWindow(p); }); });
    btnAddDoor = tool("Nuova porta", QStyle::SP_DialogOpenButton,
                      [this] { OpenArchive(arStrutture, 3, 0, [this](const TArchivePick &p) { InsertDoor(p); }); });
    btnAddBridge = tool("Nuovo ponte termico", QStyle::SP_LineEditClearButton,
                        [this] { OpenArchive(arPonti, 0, 0, [this](const TArchivePick &p) { InsertBridge(p); }); });
    // Hidden roofs are turned on first, so the new one is drawn among those already there.
    // btnViewRoof is created further down, but the handler reads the member at the click, when it
    // exists.
    btnAddRoof = tool("Nuova copertura", QStyle::SP_ArrowUp, [this] {
        if (!btnViewRoof->isChecked()) {
            btnViewRoof->setChecked(true);
            ApplyViewRoof();
        }
        OpenArchive(arStrutture, 2, 64, [this](const TArchivePick &p) { InsertRoof(p); });
    });
    // A roof window hangs on a roof, so the roofs have to be visible to place it on one.
    btnAddRoofWindow = tool("Nuovo lucernario", QStyle::SP_TitleBarMaxButton, [this] {
        if (!btnViewRoof->isChecked()) {
            btnViewRoof->setChecked(true);
            ApplyViewRoof();
        }
        OpenArchive(arFinestre, 0, 64, [this](const TArchivePick &p) { InsertRoofWindow(p); });
    });
    btnAddRoom = tool("Nuovo locale", QStyle::SP_DirHomeIcon, [this] { RoomTool(); });
    // The wall button repeats the last kind of wall; its menu chooses the kind.
    auto *pmAddWall = new QMenu(this);
    pmAddWall->setObjectName("pmAddWall");
    pmAddWall->addAction(btnAddLinearWall);
    pmAddWall->addAction(btnAddRoundWall);
    btnAddWall->setMenu(pmAddWall);
    ins->AddItem(btnAddWall);
    ins->AddSmallColumn({btnAddWindow, btnAddDoor, btnAddBridge});
    ins->AddSmallColumn({btnAddRoof, btnAddRoofWindow, btnAddRoom});

    framework::ui::TqxRibbonGroup *vista = tab->AddGroup("Vista");
    btnViewRoof = item("Mostra coperture", QStyle::SP_ArrowUp, true, [this] { ApplyViewRoof(); });
    // Matches newly built roofs; after a rebuild ApplyViewRoof brings the shapes back in line with
    // this button.
    btnViewRoof->setChecked(true);
    btnVista3D = item("Edificio 3D", QStyle::SP_ComputerIcon, false, [this] { Vista3D(); });
    vista->AddSmallColumn({btnViewRoof, btnVista3D});

    framework::ui::TqxRibbonGroup *output = tab->AddGroup("Output");
    // Printing and exporting share one dialog; the flag tells Stampa which of the two is wanted.
    btnStampa = item("Stampa", QStyle::SP_DialogSaveButton, false, [this] { Stampa(false); });
    btnStampa->setToolTip("Stampa layout");
    BtnExportDXF = item("Esporta in DXF", QStyle::SP_DriveFDIcon, false, [this] { Stampa(true); });
    output->AddSmallColumn({btnStampa, BtnExportDXF});
}

// ---- 3D view, print and export ---------------------------------------------------------------

void TEdificioLayoutForm::Vista3D()
{
    document::TDocument &doc = FStorage->GetDocument();
    // Edits still pending on the project tree are settled first; if they are not, the 3D view does
    // not open.
    if (!db::ConfirmPendingEdits({&doc.Tree}, true))
        return;
    TEdificio3DForm form(this, &doc);
    form.ShowBuilding();
}

// Takes the shape callback away and freezes the canvas for as long as the dialog runs, and
// restores both on the normal path and on an exception. A new exit from this method has to do the
// same, or later edits would no longer mark the plan as modified.
void TEdificioLayoutForm::Stampa(bool exportDXF)
{
    document::TDocument &doc = FStorage->GetDocument();
    if (!db::ConfirmPendingEdits({&doc.Tree}, true))
        return;
    // The plan stays still under the dialog: no shape change reaches the page.
    FDocument->ClearSelection();
    FMultiPage->setFocus();
    auto shapeChanged = std::move(FDocument->OnShapeChanged);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    FDocument->OnShapeChanged = nullptr;
    // The dialog changes what the shapes show while it prints or exports: the canvas does not paint
    // the plan in between.
    if (FCanvas)
        FCanvas->BeginUpdate();
    try {
        TStampaLayoutForm form(window());
        form.Execute(&doc, FDocument.get(), exportDXF);
    } catch (...) {
        FDocument->OnShapeChanged = std::move(shapeChanged);
        if (FCanvas)
            FCanvas->EndUpdate();
        throw;
    }
    FDocument->OnShapeChanged = std::move(shapeChanged);
    if (FCanvas)
        FCanvas->EndUpdate();
}

// ---- modified notification ------------------------------------------------------------------

void TEdificioLayoutForm::EditFloors()
{
    // A shape half inserted or an archive still open would refer to a floor that the dialog may
    // remove or move.
    FDocument->SetState(stIdle);
    ReleaseCurrentArchive();
    const int shown = CurrentFloorIndex();
    // The floor is remembered by address because its index can change in the dialog. The pointer
    // is compared and never dereferenced, so it does no harm if the floor has been deleted.
    const model::TKelvoFloor *current = shown >= 0 ? Model().GetFloor(shown) : nullptr;
    TEdificioLayersForm form(this);
    if (!form.Execute(FStorage))
        return;
    // The floors changed under the shapes: the view is built again from the model.
    BeginUpdate();
    try {
        // These lists and pointers refer to shapes that Clear() is about to take away, so they are
        // emptied first.
        FOutlines.clear();
        FBackgrounds.clear();
        FBackgroundChanged.clear();
        FCurrentOutline = nullptr;
        FCurrentBackground = nullptr;
        FMultiPage->SetPageIndex(-1);
        // Detaching must come before Clear(): the view is rebuilt from the same model, which
        // therefore has to outlast its shapes.
        DetachShapes();
        FDocument->Clear();
        model::TKelvoManager &m = Model();
        // The model is held in an update while shapes are created from it, and released on failure
        // too, or it would stay in that state.
        m.BeginUpdate();
        try {
            BuildLayers();
            BuildShapes();
        } catch (...) {
            m.EndUpdate();
            throw;
        }
        m.EndUpdate();
        // Falls back to the first floor if the one shown is gone. With floors A, B, C and B shown,
        // moving B to the end gives index 2, and B stays in view.
        int index = 0;
        for (int i = 0; i < m.GetFloorCount(); ++i)
            if (m.GetFloor(i) == current)
                index = i;
        FillFloorList();
        if (index < FPiani->count()) {
            // FillFloorList has selected by the last stored ID; the floor shown before the dialog
            // takes precedence. Signals are blocked so that this does not queue a switch.
            FPiani->blockSignals(true);
            FPiani->setCurrentIndex(index);
            FPiani->blockSignals(false);
        }
        ShowCurrentFloor();
        ApplyViewRoof();
        TKelvoCADSetupForm::UpdateRange(FDocument.get());
    } catch (...) {
        EndUpdate();
        throw;
    }
    // Must come before NotifyModified, which does not set the flag while an update is open.
    EndUpdate();
    NotifyModified();
}

void TEdificioLayoutForm::EditBackground()
{
    // Null until a floor is shown; there is then no background to edit.
    if (!FCurrentBackground)
        return;
    FDocument->SetState(stIdle);
    TCADBackground *target = FCurrentBackground;
    bool changed = false;
    {
        TLayoutBackground dialog(this);
        changed = dialog.Execute(Model(), target);
        // Changes already applied count even when Execute itself reports none.
        changed = changed || dialog.Applied();
    }
    if (!changed)
        return;
    // The picture flag and the bounds are brought up to date before the redraw, because a
    // different picture can cover a different area.
    target->PictureChanged = true;
    target->UpdateBounds();
    FDocument->InvalidateDevices();
    FCanvasView->update();
    NotifyModified();
}

// During an update the flag is not raised, but one raised earlier is still reported to OnModified.
void TEdificioLayoutForm::NotifyModified()
{
    if (!IsUpdating())
        FModified = true;
    if (FModified && OnModified)
        OnModified();
}

// ---- building the view ------------------------------------------------------------------------

void TEdificioLayoutForm::RefreshLayout()
{
    // The view built again shows the floor it showed.
    if (const int shown = CurrentFloorIndex(); shown >= 0 && shown < Model().GetFloorCount())
        SetLastFloorID(Model().GetFloor(shown)->ID);
    // Shape events up to EndUpdate come from the rebuild, not from the user, and must not mark the
    // plan as modified.
    BeginUpdate();
    try {
        FOutlines.clear();
        FBackgrounds.clear();
        FBackgroundChanged.clear();
        FCurrentOutline = nullptr;
        FCurrentBackground = nullptr;
        FMultiPage->SetPageIndex(-1);
        DetachShapes();
        FDocument->Clear();
        // With nothing stored, the settings already in the document stay in force.
        LoadCADSettings();
        model::TKelvoManager &m = Model();
        m.BeginUpdate();
        try {
            // Brings the model up to date with the project. It has to precede BuildLayers, which
            // reads the floors from the model.
            FStorage->UpdateFromDocument();
            BuildLayers();
            BuildShapes();
        } catch (...) {
            m.EndUpdate();
            throw;
        }
        m.EndUpdate();
        // ShowCurrentFloor reads the combo box, so the list must be filled before it.
        FillFloorList();
        ShowCurrentFloor();
        ApplyViewRoof();
        TKelvoCADSetupForm::UpdateRange(FDocument.get());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The view has just been built from the project's data, so nothing is left to save.
    FModified = false;
}

// Gives the floor at index i the layer at i + 1; layer 0 belongs to no floor and holds the
// compass. FOutlines, FBackgrounds and FBackgroundChanged get one entry per floor in the same
// order, and ShowFloor and BuildFloorShapes rely on this when they use a floor's index on them.
void TEdificioLayoutForm::BuildLayers()
{
    FDocument->ResetLayers();
    TCADLayerList &layers = FDocument->Layers();
    FOutlines.clear();
    FBackgrounds.clear();
    FBackgroundChanged.clear();
    model::TKelvoManager &m = Model();
    for (int i = 0; i < m.GetFloorCount(); ++i) {
        model::TKelvoFloor *floor = m.GetFloor(i);
        TCADLayer *layer = layers.AddLayer();
        layer->SetName(floor->Descrizione);
        // Floors start hidden and locked; ShowFloor opens the one to work on.
        layer->SetVisible(false);
        layer->SetLocked(true);
        const int index = layers.IndexOf(layer);
        auto *background = new TCADBackground(FDocument.get());
        background->Floor = floor;
        background->SetLayer(layer);
        // The first floor's layer has index 1 and its background level 4, the second's level 8, so
        // a higher floor has a higher level.
        background->SetLevel(index * 4);
        background->UpdateBounds();
        FDocument->AddShape(background);
        FBackgrounds.push_back(background);
        FBackgroundChanged.push_back(false);
        auto *outline = new TKelvoOutlineManager(FDocument.get(), floor);
        outline->SetLayer(layer);
        FDocument->AddShape(outline);
        FOutlines.push_back(outline);
    }
}

void TEdificioLayoutForm::BuildShapes()
{
    model::TKelvoManager &m = Model();
    // The compass belongs to the building, not to a floor, so it is built once outside the floor
    // loop.
    if (m.CompassPresent) {
        if (TCADCompass *compass = TCADCompass::CreateFromModel(FDocument.get(), &m))
            compass->SetLevel(1);
    }
    for (int i = 0; i < m.GetFloorCount(); ++i)
        BuildFloorShapes(m.GetFloor(i));
}

// Hosts come before what hangs on them: a wall before its windows, doors and bridges, a roof
// before its windows. If a host gets no shape, its items are skipped with it.
void TEdificioLayoutForm::BuildFloorShapes(model::TKelvoFloor *floor)
{
    const int index = floor->Index();
    // Holds when BuildLayers has run for the present set of floors; otherwise the index would
    // reach outside the list.
    Assert(index >= 0 && index < int(FOutlines.size()), kEdificioLayoutUnit, "floor without outline manager");
    TKelvoOutlineManager *outline = FOutlines[size_t(index)];
    floor->BeginUpdate();
    try {
        for (int i = 0; i < floor->GetWallCount(); ++i) {
            model::TKelvoWall *mw = floor->GetWall(i);
            // The floor's walls include the segments of curved walls. Those are skipped here
            // because the next loop draws the whole curve as one shape.
            if (mw->RoundWall())
                continue;
            TCADWall *w =
                TCADWall::CreateFromModel(FDocument.get(), outline, mw, FStorage->GetStructureThickness(mw->ID_Struttura()));
            if (!w)
                continue;
            for (int k = 0; k < mw->GetWallItemCount(); ++k) {
                model::TKelvoWallItem *item = mw->GetWallItem(k);
                switch (item->Class()) {
                case model::TWallItemClass::Window: TCADWindow::CreateFromModel(FDocument.get(), w, item); break;
                case model::TWallItemClass::Door: TCADDoor::CreateFromModel(FDocument.get(), w, item); break;
                // Whatever is neither a window nor a door is drawn as a thermal bridge.
                default: TCADPonte::CreateFromModel(FDocument.get(), w, item); break;
                }
            }
        }
        for (int i = 0; i < floor->GetRoundWallCount(); ++i) {
            model::TKelvoRoundWall *mr = floor->GetRoundWall(i);
            TCADRoundWall *w = TCADRoundWall::CreateFromModel(FDocument.get(), outline, mr,
                                                              FStorage->GetStructureThickness(mr->ID_Struttura()));
            if (!w)
                continue;
            // In the model the bridges of a curved wall belong to its segments; in the plan they
            // hang on the single curved shape.
            for (int s = 0; s < mr->GetSegmentCount(); ++s) {
                model::TKelvoWall *segment = mr->GetSegment(s);
                for (int k = 0; k < segment->GetWallItemCount(); ++k)
                    if (segment->GetWallItem(k)->Class() == model::TWallItemClass::PonteTermico)
                        TCADPonte::CreateFromModel(FDocument.get(), w, segment->GetWallItem(k));
            }
        }
        for (int i = 0; i < floor->GetRoofCount(); ++i) {
            model::TKelvoRoof *mr = floor->GetRoof(i);
            TCADRoof *roof = TCADRoof::CreateFromModel(FDocument.get(), outline, mr);
            if (!roof)
                continue;
            for (int k = 0; k < mr->GetRoofWindowCount(); ++k)
                TCADRoofWindow::CreateFromModel(FDocument.get(), roof, mr->GetRoofWindow(k));
        }
        for (int i = 0; i < floor->GetRoomCount(); ++i)
            TCADRoom::CreateFromModel(FDocument.get(), outline, floor->GetRoom(i));
    } catch (...) {
        // Closes the floor's update before the error goes on, as the normal path does below.
        floor->EndUpdate(true);
        throw;
    }
    floor->EndUpdate(true);
}

// Refills the combo box and selects the floor whose ID was stored last, or the first one. The
// items carry the floor's index as data, which ShowCurrentFloor and LocateObject read. Signals are
// blocked because clearing and filling change the current row, which must not queue a floor
// switch.
void TEdificioLayoutForm::FillFloorList()
{
    BeginUpdate();
    FPiani->blockSignals(true);
    FPiani->clear();
    model::TKelvoManager &m = Model();
    int selected = 0;
    for (int i = 0; i < m.GetFloorCount(); ++i) {
        FPiani->addItem(QString::fromStdString(m.GetFloor(i)->Descrizione), i);
        if (m.GetFloor(i)->ID == LastFloorID())
            selected = i;
    }
    if (FPiani->count() > 0)
        FPiani->setCurrentIndex(selected);
    FPiani->blockSignals(false);
    EndUpdate();
}

// Cuts the links from the shapes to their outlines and from the compass to the manager. The
// callers run it before clearing the document, so that taking shapes off the screen is not a
// deletion from the model.
void TEdificioLayoutForm::DetachShapes()
{
    for (int i = 0; i < FDocument->GetShapeCount(); ++i) {
        TCADShape *s = FDocument->GetShape(i);
        if (auto *item = dynamic_cast<TCADOutlineItem *>(s))
            item->ClearOwner();
        else if (auto *compass = dynamic_cast<TCADCompass *>(s))
            compass->ClearManager();
    }
}

// ---- floors -----------------------------------------------------------------------------------

int TEdificioLayoutForm::CurrentFloorIndex() const
{
    // A position in FOutlines is also the floor's index in the model. The result is -1 when no
    // floor is shown, and callers must test for it before using it as an index.
    if (!FCurrentOutline)
        return -1;
    for (size_t i = 0; i < FOutlines.size(); ++i)
        if (FOutlines[i] == FCurrentOutline)
            return int(i);
    return -1;
}

void TEdificioLayoutForm::PostFloorSwitch()
{
    // The ticket identifies this request. When it comes to run, RunQueuedFloorSwitch drops it if
    // it is no longer current, as after the Cancel() in LocateObject.
    const uint64_t ticket = FFloorSwitch.Post();
    QMetaObject::invokeMethod(this, [this, ticket] { RunQueuedFloorSwitch(ticket); }, Qt::QueuedConnection);
}

void TEdificioLayoutForm::RunQueuedFloorSwitch(uint64_t ticket)
{
    if (!FFloorSwitch.IsCurrent(ticket))
        return;
    FFloorSwitch.Cancel();  // one switch per post
    ShowCurrentFloor();
}

// The focus has to leave the page before ShowFloor, because that clears the selection the page is
// editing.
void TEdificioLayoutForm::ShowCurrentFloor()
{
    // The value being typed on a page belongs to the floor shown so far.
    if (QWidget *f = QApplication::focusWidget(); f && FMultiPage->isAncestorOf(f))
        FCanvasView->setFocus();
    // An empty list has no current data; n is then -1 and the view stays as it is.
    const int n = FPiani->currentData().isValid() ? FPiani->currentData().toInt() : -1;
    if (n >= 0)
        ShowFloor(n);
}

// n is the floor's index in the model. It is also checked against FOutlines, because the two can
// differ when the floors have changed and the layers have not been built again.
void TEdificioLayoutForm::ShowFloor(int n)
{
    model::TKelvoManager &m = Model();
    if (n < 0 || n >= m.GetFloorCount() || n >= int(FOutlines.size()))
        return;
    BeginUpdate();
    FDocument->ClearSelection();
    TCADLayerList &layers = FDocument->Layers();
    // The floor below shows through as a guide unless this floor has its own background drawing.
    // With n = 2, the layers 3 and 2 are visible and 3 alone is unlocked; with a background, layer
    // 3 is the one floor visible.
    const bool belowShows = m.GetFloor(n)->Background.IsEmpty();
    for (int i = 0; i < m.GetFloorCount(); ++i) {
        TCADLayer *layer = layers.GetLayer(i + 1);
        layer->SetVisible(i == n || (i == n - 1 && belowShows));
        layer->SetLocked(i != n);
    }
    layers.SetCurrent(layers.GetLayer(n + 1));
    FCurrentOutline = FOutlines[size_t(n)];
    FCurrentBackground = FBackgrounds[size_t(n)];
    // A shape still being inserted follows the user to the new floor. Without the new layer and
    // owner it would end up on the floor just left.
    if (TCADShape *waiting = FDocument->InsertingShape()) {
        waiting->SetLayer(layers.GetLayer(n + 1));
        if (auto *item = dynamic_cast<TCADOutlineItem *>(waiting))
            item->SetOwner(FCurrentOutline);
    }
    EndUpdate();
    FDocument->InvalidateDevices();
    FCanvasView->update();
}

// ---- the property panel's width --------------------------------------------------------------------

namespace {
// Used when no width is stored, when the stored one is 0 and when there is no main form to name
// the settings file.
constexpr int kPanelWidth = 430;
const char *const kPanelWidthKey = "TEdificioLayoutForm/LarghezzaProprieta";
}

int TEdificioLayoutForm::StoredPanelWidth() const
{
    framework::ui::TMainFormBase *main = framework::ui::MainForm();
    if (!main)
        return kPanelWidth;
    const int w = QSettings(main->FormsIniFileName(), QSettings::IniFormat).value(kPanelWidthKey, kPanelWidth).toInt();
    // A panel collapsed last time opens again: a selection has to show its page.
    return w > 0 ? w : kPanelWidth;
}

// Index 1 is the property panel, added second to the splitter. A collapsed panel stores 0, which
// StoredPanelWidth reads back as the default.
void TEdificioLayoutForm::StorePanelWidth() const
{
    if (framework::ui::TMainFormBase *main = framework::ui::MainForm())
        QSettings(main->FormsIniFileName(), QSettings::IniFormat).setValue(kPanelWidthKey, FSplitter->sizes().value(1));
}

// ---- selection, changes, state ------------------------------------------------------------------

void TEdificioLayoutForm::SelectionChanged()
{
    // The focus returns to the drawing so that keys such as Delete act on the selection. A hidden
    // view cannot usefully take it.
    if (FCanvasView->isVisible())
        FCanvasView->setFocus();
    std::vector<TCADShape *> selection;
    for (int i = 0; i < FDocument->GetSelectedCount(); ++i)
        selection.push_back(FDocument->GetSelectedShape(i));
    // A width of 0 means that the user has collapsed the panel; PageForSelection takes this into
    // account.
    const bool collapsed = FSplitter->sizes().value(1) == 0;
    int page = PageForSelection(selection, collapsed);
    // A kind of shape whose page is not on this build shows none.
    if (page >= FMultiPage->PageClassCount() || (page >= 0 && !FMultiPage->PageClass(page)))
        page = -1;
    FMultiPage->SetPageIndex(page);
    btnDelete->setEnabled(!selection.empty());
}

// Ignoring changes made during an update is what keeps a rebuild of the view from counting as an
// edit.
void TEdificioLayoutForm::ShapeChanged()
{
    if (IsUpdating())
        return;
    SelectionChanged();
    NotifyModified();
}

void TEdificioLayoutForm::ChangeState()
{
    const TCADDocumentState s = FDocument->State();
    // In these states no insertion tool is at work, so the pressed button goes back to Select. The
    // archive window is released on every change of state, since it serves the tool being left.
    if (s == stIdle || s == stZoomWindowArmed)
        PressSelect();
    ReleaseCurrentArchive();
}

// Just moves the pressed look of the buttons. It does not set the document's state, so ChangeState
// can call it without starting another change.
void TEdificioLayoutForm::PressSelect() { btnSelect->setChecked(true); }

void TEdificioLayoutForm::ReleaseCurrentArchive()
{
    // No open archive window is a normal case, so callers need not check.
    if (framework::ui::TArchiveFormBase *a = framework::ui::CurrentArchiveForm())
        a->ReleaseArchive();
}

// ---- commands ------------------------------------------------------------------------------------

void TEdificioLayoutForm::SelectTool() { FDocument->SetState(stIdle); }

void TEdificioLayoutForm::DeleteSelected()
{
    // The windows and doors of a deleted wall go with it: not unasked when they were not chosen too.
    int serramenti = 0;
    // Counts the windows and doors that would go without having been selected. For a selected wall
    // holding two windows and a door, with one window selected as well, the count is 2 and the
    // plural question appears; thermal bridges do not count.
    for (int i = 0; i < FDocument->GetSelectedCount(); ++i)
        if (auto *w = dynamic_cast<TCADWallBase *>(FDocument->GetSelectedShape(i)))
            for (TCADShape *s : w->MagnetShapes())
                serramenti += (dynamic_cast<TCADWindow *>(s) || dynamic_cast<TCADDoor *>(s)) && !s->GetSelected();
    if (serramenti > 0 &&
        framework::ui::MessageDlg(
            serramenti == 1 ? QString::fromUtf8("La parete da eliminare contiene un serramento, che sarà eliminato "
                                                "con essa. Continuare?")
                            : QString::fromUtf8("Le pareti da eliminare contengono %1 serramenti, che saranno eliminati "
                                                "con esse. Continuare?")
                                  .arg(serramenti),
            framework::ui::TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    model::TKelvoManager &m = Model();
    // The whole deletion reaches the model as one update, closed on failure too.
    m.BeginUpdate();
    try {
        FDocument->DeleteSelection();
    } catch (...) {
        m.EndUpdate();
        throw;
    }
    m.EndUpdate();
}

// Returns the first compass found, or null; CompassTool uses it to keep the building to a single
// one.
TCADCompass *TEdificioLayoutForm::FindCompass() const
{
    for (int i = 0; i < FDocument->GetShapeCount(); ++i)
        if (auto *c = dynamic_cast<TCADCompass *>(FDocument->GetShape(i)))
            return c;
    return nullptr;
}

// Resets the work elevation and the repeat mode that an earlier tool may have changed. Tools
// needing other values must set them after this call, as InsertWall and InsertRoof do.
void TEdificioLayoutForm::StartTool(TqxBarItem *button)
{
    if (button)
        button->setChecked(true);
    FDocument->WorkElevation = 0;
    FDocument->SetRepeatInsert(1);
}

void TEdificioLayoutForm::CompassTool()
{
    // A second compass is not started: the tool goes back to Select.
    if (FindCompass()) {
        PressSelect();
        SelectTool();
        return;
    }
    BeginUpdate();
    btnCompass->setChecked(true);
    FDocument->WorkElevation = 0;
    FDocument->SetRepeatInsert(0);
    auto *compass = new TCADCompass(FDocument.get(), &Model());
    FDocument->InsertShape(compass, true);
    // ShowFloor changes the layers from 1 upwards, so on layer 0 the compass keeps its visibility
    // when the floor changes.
    compass->SetLayer(FDocument->Layers().GetLayer(0));
    compass->SetLevel(1);
    EndUpdate();
    FCanvasView->setFocus();
}

void TEdificioLayoutForm::RoomTool()
{
    // A room needs the current floor's outline as its owner, so without a floor the tool does
    // nothing.
    if (!FCurrentOutline)
        return;
    BeginUpdate();
    StartTool(btnAddRoom);
    auto *room = new TCADRoom(FDocument.get());
    room->SetOwner(FCurrentOutline);
    FDocument->InsertShape(room, true);
    EndUpdate();
    FCanvasView->setFocus();
}

void TEdificioLayoutForm::SplitWallTool()
{
    BeginUpdate();
    // The split is a temporary marker placed on a wall. ShapeInsertClosed does the cutting and
    // then discards it.
    FDocument->InsertShape(new TCADSplitWall(FDocument.get()), true);
    EndUpdate();
    FCanvasView->setFocus();
}

// Also called after a rebuild, because shapes just created do not know the state of the button.
void TEdificioLayoutForm::ApplyViewRoof()
{
    BeginUpdate();
    const bool show = btnViewRoof->isChecked();
    for (int i = 0; i < FDocument->GetShapeCount(); ++i) {
        TCADShape *s = FDocument->GetShape(i);
        if (dynamic_cast<TCADRoof *>(s))
            s->SetVisible(show);
    }
    // Roof windows hang on their roofs as magnets: shown and hidden with them.
    for (int i = 0; i < FDocument->GetShapeCount(); ++i)
        if (auto *w = dynamic_cast<TCADRoofWindow *>(FDocument->GetShape(i)))
            w->SetVisible(show);
    EndUpdate();
    FDocument->InvalidateDevices();
}

// ---- insertion tools ---------------------------------------------------------------------------------

void TEdificioLayoutForm::OpenArchive(int archive, int kind, uint8_t mask,
                                      std::function<void(const TArchivePick &)> create)
{
    // Opens the archive window for a tool and returns; create runs later, when the window hands
    // over a picked row. If the list turns out empty, the window closes again and the user is told
    // what to import.
    document::TDocument &doc = FStorage->GetDocument();
    framework::ui::TArchiveFormBase *form = nullptr;
    // Owned by the top-level window, as every import palette of the building window.
    switch (archive) {
    case arFinestre: form = new archives::ui::TArchiveFinestreForm(window(), mask); break;
    case arPonti: form = new archives::ui::TArchivePontiForm(window(), uint16_t(kind)); break;
    default: form = new archives::ui::TArchiveStruttureForm(window(), kind, mask, &doc); break;
    }
    // The window deletes itself on closing, so no pointer to it is kept; GetArchiveSelection finds
    // it through CurrentArchiveForm.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->btnSelectBase->setVisible(false);
    form->btnSelectUser->setVisible(false);
    // The archive belongs to the top-level window and may outlive this form. The pointer is then
    // null and the pick is ignored.
    QPointer<TEdificioLayoutForm> self(this);
    form->ShowImport(&doc, [self, create](QObject *) {
        if (!self)
            return;
        // This callback runs from the archive window, outside the ribbon's own exception handler,
        // so errors such as a window without a width are shown here.
        try {
            create(self->GetArchiveSelection());
        } catch (...) {
            framework::ui::ShowApplicationException(std::current_exception(), self);
        }
    });
    // The plan draws only what the project holds: a list with nothing under
    // its root would offer one unnamed row to pick.
    const framework::TDBVirtualNode *root = form->Tree->Data().FirstTopLevel();
    // The rest of the method deals with an empty list.
    if (root && root->HasChildren())
        return;
    form->close();
    // The tool's button was pressed by the click, but there is nothing to draw with it.
    PressSelect();
    // Picks the noun for the message: the door tool opens the structures with kind 3 and gets
    // "porte", the other structure tools get "strutture".
    const char *what = archive == arFinestre ? "finestre" : archive == arPonti ? "ponti termici" : kind == 3 ? "porte"
                                                                                                  : "strutture";
    framework::ui::MessageDlg(QString("Il progetto non contiene ancora %1 da disegnare. Importarle prima "
                                      "dall'archivio nel ramo \"Strutture\" del progetto, poi inserirle nella pianta.")
                                  .arg(what),
                              TMsgDlgType::Information, QMessageBox::Ok, this);
}

// Turns the focused row of the open archive into the ID, type and thickness that the insertion
// tools copy into a new shape. The row has to exist in the project's own table, otherwise an
// assertion stops the pick.
TArchivePick TEdificioLayoutForm::GetArchiveSelection()
{
    framework::ui::TArchiveFormBase *form = framework::ui::CurrentArchiveForm();
    Assert(form != nullptr, kEdificioLayoutUnit, "no archive window");
    TArchivePick pick;
    if (framework::TDBVirtualNode *node = form->Tree->Data().FocusedNode())
        pick.ID = node->Key.AsInteger();
    document::TDocument &doc = FStorage->GetDocument();
    if (auto *s = dynamic_cast<archives::ui::TArchiveStruttureForm *>(form)) {
        // Locate does more than check: it moves the table to the record whose fields are read
        // next.
        Assert(doc.Strutture.Locate("ID", Variant(pick.ID)), kEdificioLayoutUnit, "picked structure not in the project");
        pick.Tipologia = uint8_t(doc.Strutture.FieldByName("Tipologia").AsInteger());
        // Walls and roofs take their structure's thickness from the start: a
        // roof without it would leave the rooms below too tall until the
        // layout is read again.
        if ((s->Kind() == 1 && pick.Tipologia < 2) || s->Kind() == 2)
            pick.Spessore = FStorage->GetStructureThickness(pick.ID);
    } else if (dynamic_cast<archives::ui::TArchiveFinestreForm *>(form)) {
        Assert(doc.Finestre.Locate("ID", Variant(pick.ID)), kEdificioLayoutUnit, "picked window not in the project");
        pick.Tipologia = uint8_t(doc.Finestre.FieldByName("Tipologia").AsInteger());
        // A window of type 0 or 1 takes its thickness from the structure that its own record
        // refers to.
        if (pick.Tipologia < 2)
            pick.Spessore = FStorage->GetStructureThickness(doc.Finestre.FieldByName("ID_StrutturaSottofinestra").AsInteger());
    }
    return pick;
}

// Returns the width and, if a pointer is given, the total area, from which InsertRoofWindow
// derives the height. The table is left on the record found.
double TEdificioLayoutForm::FinestraLarghezza(int id, double *areaTotale)
{
    document::TDocument &doc = FStorage->GetDocument();
    Assert(doc.Finestre.Locate("ID", Variant(id)), kEdificioLayoutUnit, "picked window not in the project");
    if (areaTotale)
        *areaTotale = doc.Finestre.FieldByName("AreaTotale").AsFloat();
    return doc.Finestre.FieldByName("Larghezza").AsFloat();
}

void TEdificioLayoutForm::InsertWall(const TArchivePick &pick, bool round)
{
    if (!FCurrentOutline)
        return;
    BeginUpdate();
    // Has to come before SetRepeatInsert(2) further down, since it sets the repeat mode to 1.
    StartTool(btnAddWall);
    TCADWallBase *wall = nullptr;
    if (round)
        wall = new TCADRoundWall(FDocument.get());
    else
        wall = new TCADWall(FDocument.get());
    wall->Structure = {pick.ID, pick.Tipologia, pick.Spessore};
    wall->SetThickness(pick.Spessore);
    wall->SetOwner(FCurrentOutline);
    // Straight walls are drawn corner to corner: each starts where the last
    // one ended, with the same structure, until Escape.
    if (!round)
        FDocument->SetRepeatInsert(2);
    FDocument->PlaceShape(wall);
    EndUpdate();
    FCanvasView->setFocus();
}

void TEdificioLayoutForm::InsertWindow(const TArchivePick &pick)
{
    // Read before BeginUpdate, so that a failed lookup cannot leave the update open.
    const double width = FinestraLarghezza(pick.ID, nullptr);
    BeginUpdate();
    StartTool(btnAddWindow);
    auto *w = new TCADWindow(FDocument.get());
    w->Width = width;
    w->Structure = {pick.ID, pick.Tipologia, pick.Spessore};
    FDocument->InsertShape(w, true);
    EndUpdate();
    FCanvasView->setFocus();
}

void TEdificioLayoutForm::InsertDoor(const TArchivePick &pick)
{
    BeginUpdate();
    StartTool(btnAddDoor);
    auto *d = new TCADDoor(FDocument.get());
    // A door starts at a fixed width of 0.8, where a window takes its width from the project's
    // table.
    d->Width = 0.8;
    d->Structure = {pick.ID, pick.Tipologia, pick.Spessore};
    FDocument->InsertShape(d, true);
    EndUpdate();
    FCanvasView->setFocus();
}

void TEdificioLayoutForm::InsertBridge(const TArchivePick &pick)
{
    BeginUpdate();
    StartTool(btnAddBridge);
    auto *b = new TCADPonte(FDocument.get());
    b->Width = 0;
    b->Structure = {pick.ID, pick.Tipologia, pick.Spessore};
    FDocument->InsertShape(b, true);
    EndUpdate();
    FCanvasView->setFocus();
}

void TEdificioLayoutForm::InsertRoof(const TArchivePick &pick)
{
    if (!FCurrentOutline)
        return;
    BeginUpdate();
    StartTool(btnAddRoof);
    model::TKelvoManager &m = Model();
    const int n = CurrentFloorIndex();
    // A roof is drawn at the height of the floor above, or 3.0 over its own floor when there is
    // none. With floors at 0 and 2.7, a roof on the first is drawn at 2.7 and one on the second at
    // 5.7.
    FDocument->WorkElevation =
        n + 1 < m.GetFloorCount() ? m.GetFloor(n + 1)->Quota() : m.GetFloor(n)->Quota() + 3.0;
    auto *roof = new TCADRoof(FDocument.get());
    roof->Structure = {pick.ID, pick.Tipologia, pick.Spessore};
    roof->SetOwner(FCurrentOutline);
    FDocument->PlaceShape(roof);
    EndUpdate();
    FCanvasView->setFocus();
}

void TEdificioLayoutForm::InsertRoofWindow(const TArchivePick &pick)
{
    double area = 0;
    const double width = FinestraLarghezza(pick.ID, &area);
    // Must be checked before the division below, and before BeginUpdate so that the throw leaves
    // no update open.
    if (width == 0)
        throw EWarning("La larghezza della finestra non è definita");
    BeginUpdate();
    StartTool(btnAddRoofWindow);
    auto *w = new TCADRoofWindow(FDocument.get());
    w->SetWidth(width);
    // The table gives width and total area, so the height is derived: 1.2 m² at a width of 0.8 m
    // gives 1.5 m.
    w->SetHeight(area / width);
    w->StructureID = pick.ID;
    FDocument->InsertShape(w, true);
    EndUpdate();
    FCanvasView->setFocus();
}

// Finishes an insertion according to the kind of shape. Unwanted shapes go through
// AddPendingDelete instead of being removed at once, because the document is still reporting this
// insertion.
void TEdificioLayoutForm::ShapeInsertClosed(TCADShape *shape)
{
    if (auto *roof = dynamic_cast<TCADRoof *>(shape)) {
        // A roof of exactly 0.5 m² is kept. The message prints the limit with six decimals, as
        // 0.500000.
        if (roof->GetArea() < kMinRoofArea) {
            FDocument->AddPendingDelete(roof);
            framework::ui::MessageDlg(
                QString("Non si possono inserire forme intrecciate o con buchi o di area inferiore a %1 m².")
                    .arg(QString::number(kMinRoofArea, 'f', 6)),
                TMsgDlgType::Warning, QMessageBox::Ok, this);
        }
        return;
    }
    // A wall drawn on from another one, or closing a chain on its first
    // corner, makes one corner with it.
    if (auto *wall = dynamic_cast<TCADWall *>(shape))
        wall->JoinCorners();
    // Straight walls come here too after joining their corners, as there is no return above.
    if (dynamic_cast<TCADWallBase *>(shape) || dynamic_cast<TCADRoom *>(shape)) {
        // A new wall or room changes what the floor below may roof: its roofs reload.
        const int n = CurrentFloorIndex();
        // The lowest floor has index 0 and nothing below it; -1 means that no floor is shown.
        if (n > 0) {
            TKelvoOutlineManager *below = FOutlines[size_t(n - 1)];
            for (auto it = below->Roofs.rbegin(); it != below->Roofs.rend(); ++it) {
                auto *roof = static_cast<TCADRoof *>(*it);
                // Without a model there are no stored nodes to load again.
                if (!roof->Model)
                    continue;
                // Loading the roof's own nodes again works out its outline against the new wall or
                // room. If less than the minimum area is left, the roof is removed.
                roof->LoadNodes(roof->Model->Nodes());
                if (roof->GetArea() < kMinRoofArea)
                    FDocument->AddPendingDelete(roof);
            }
        }
        return;
    }
    if (auto *split = dynamic_cast<TCADSplitWall *>(shape)) {
        // The host is the wall that the marker was dropped on.
        auto *wall = dynamic_cast<TCADWallBase *>(split->MagnetHost());
        Assert(wall != nullptr, kEdificioLayoutUnit, "split without a wall");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TCADWallBase *piece = nullptr;
        // Override cursors stack up in Qt, so the wait cursor must be restored on both paths or it
        // would stay.
        try {
            piece = wall->Split(split);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        PressSelect();
        SelectTool();
        // Split may give no new piece; the selection is then left alone, but the marker goes in
        // either case.
        if (piece) {
            FDocument->ClearSelection();
            FDocument->ToggleSelection(piece);
        }
        FDocument->AddPendingDelete(split);
    }
}

// ---- keyboard ---------------------------------------------------------------------------------------

bool TEdificioLayoutForm::HandleKey(int key)
{
    // Returns true when the key has been used, which makes eventFilter stop it from going further.
    switch (key) {
    case Qt::Key_Delete: DeleteSelected(); return true;
    case Qt::Key_F3: {
        TCADOSnapParams p = FDocument->OSnapParams();
        p.SetEnabled(!p.Enabled());
        FDocument->SetOSnapParams(p);
        FDocument->NotifyListeners(3);
        return true;
    }
    case Qt::Key_F5:
        // A redraw from the shapes, not the kept picture.
        if (FCanvas)
            FCanvas->InvalidateBuffer();
        FCanvasView->update();
        return true;
    case Qt::Key_F7:
        // The key still counts as used, so it is not passed on.
        if (!FCanvas)
            return true;  // no view, no grid
        FCanvas->Grid().SetVisible(!FCanvas->Grid().Visible());
        FCanvas->update();
        FDocument->NotifyListeners(3);
        return true;
    case Qt::Key_F8: FDocument->SetOrtho(!FDocument->Ortho()); return true;
    case Qt::Key_F9:
        FDocument->SetSnapToGrid(!FDocument->SnapToGrid());
        FDocument->NotifyListeners(3);
        return true;
    default: return false;
    }
}

bool TEdificioLayoutForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FCanvasView && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // F5 is not taken here but passed on to the base class and the widget.
        if (k->key() != Qt::Key_F5 && HandleKey(k->key()))
            return true;
    }
    return TRibbonForm::eventFilter(watched, event);
}

// The ribbon context is shown whenever the window appears; the panel width, the active tab and the
// first page are set up just the first time.
void TEdificioLayoutForm::showEvent(QShowEvent *event)
{
    TRibbonForm::showEvent(event);
    ShowContexts();
    if (!FShownOnce) {
        FShownOnce = true;
        // The panel's width in pixels, not a share: sizes set before the
        // first layout are scaled to the splitter's width.
        const int panel = StoredPanelWidth(), total = FSplitter->width() - FSplitter->handleWidth();
        // With 1300 pixels, a handle of 5 and a panel of 430, the drawing gets 865. In a window
        // too narrow for the panel, the sizes are left as they are.
        if (total > panel)
            FSplitter->setSizes({total - panel, panel});
        if (framework::ui::TqxRibbonTab *tab = FindMergedTab("PROGETTAZIONE"); tab && HostRibbon())
            HostRibbon()->SetActiveTab(tab);
        // The view is visible by now, so this also gives it the focus.
        SelectionChanged();
    }
}

void TEdificioLayoutForm::hideEvent(QHideEvent *event)
{
    // Counterpart of showEvent: the tab must not stay in the ribbon when its window is hidden.
    HideContexts();
    TRibbonForm::hideEvent(event);
}

// ---- roof heights, save, revert -----------------------------------------------------------------------

void TEdificioLayoutForm::CheckRoofHeights()
{
    const TRoofHeightCheck check = layout::CheckRoofHeights(*FDocument, Model());
    if (check.OutOfRange.empty())
        return;
    // Ok removes the roofs concerned; Cancel throws EAbort, which leaves SaveLayout before
    // anything is written.
    if (framework::ui::MessageDlg(QString::fromStdString(check.Message), TMsgDlgType::Warning,
                                  QMessageBox::Ok | QMessageBox::Cancel, this) != QMessageBox::Ok)
        throw EAbort();
    model::TKelvoManager &m = Model();
    m.BeginUpdate();
    for (TCADRoof *roof : check.OutOfRange)
        FDocument->RemoveShape(roof);
    m.EndUpdate();
}

// The order matters: the value still being typed is committed first, so that the height check and
// the save see it. An exception on the way leaves FModified set, and the plan still counts as
// unsaved.
void TEdificioLayoutForm::SaveLayout()
{
    CommitFormEdit(this);
    CheckRoofHeights();
    FStorage->Save();
    // The snap, grid and view go with the drawing they were drawn with: written
    // only when the window closes, they would miss a document saved before that.
    SaveCADSettings();
    FModified = false;
}

void TEdificioLayoutForm::RevertLayout()
{
    if (IsUpdating())
        return;
    FDocument->SetState(stIdle);
    // Without changes there is nothing to rebuild; ending the current tool is enough.
    if (FModified) {
        // The floor is kept by ID, because loading can replace the floor objects while
        // FillFloorList looks for the ID.
        if (CurrentFloorIndex() >= 0)
            SetLastFloorID(Model().GetFloor(CurrentFloorIndex())->ID);
        BeginUpdate();
        try {
            FMultiPage->SetPageIndex(-1);
            DetachShapes();
            FDocument->Clear();
            FOutlines.clear();
            FCurrentOutline = nullptr;
            FCurrentBackground = nullptr;
            // The model is loaded again after the shapes are gone, so none of them is left
            // referring to its former contents.
            FStorage->Load();
            BuildLayers();
            BuildShapes();
            FillFloorList();
            ShowCurrentFloor();
            TKelvoCADSetupForm::UpdateRange(FDocument.get());
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        ShowCurrentFloor();
        SelectionChanged();
        // The rebuilt roofs have to take on the state of the button again.
        ApplyViewRoof();
    }
    FModified = false;
}

// ---- CAD settings ---------------------------------------------------------------------------------------

void TEdificioLayoutForm::SaveCADSettings()
{
    // Keeps the drawing's settings as XML in one record of the options table, identified by Classe
    // "CAD" and Nome "Edificio": edited if it exists, appended otherwise.
    db::TDataSet &opzioni = FStorage->GetDocument().Opzioni;
    // Without a canvas there is no view to keep: the stored one stays for a computer that can show it.
    if (!opzioni.Active() || !FCanvas)
        return;
    // The destructor calls this too, and an exception leaving a destructor would end the program,
    // so a standard exception becomes a line in the log.
    try {
        std::ostringstream text;
        {
            // The inner block finishes and destroys the writer before the text is read from the
            // stream.
            TXmlWriter writer(&text);
            FDocument->SaveSettings(&writer, FCanvas);
            writer.Finish();
        }
        const std::string s = text.str();
        if (opzioni.Locate("Classe;Nome", Variant::Array({Variant("CAD"), Variant("Edificio")})))
            opzioni.Edit();
        else {
            opzioni.Append();
            opzioni.FieldByName("Classe").SetValue(Variant("CAD"));
            opzioni.FieldByName("Nome").SetValue(Variant("Edificio"));
        }
        opzioni.FieldByName("Valore").SetAsBytes(Bytes(s.begin(), s.end()));
        opzioni.Post();
    } catch (const std::exception &e) {
        // The window is closing: nobody is asked, the settings keep their last stored value.
        if (opzioni.State() == db::TDataSetState::dsEdit || opzioni.State() == db::TDataSetState::dsInsert)
            opzioni.Cancel();
        qWarning("Impostazioni del disegno non salvate: %s", e.what());
    }
}

void TEdificioLayoutForm::LoadCADSettings()
{
    db::TDataSet &opzioni = FStorage->GetDocument().Opzioni;
    // A missing record is normal for a project whose plan settings have not been saved yet.
    if (!opzioni.Active() || !opzioni.Locate("Classe;Nome", Variant::Array({Variant("CAD"), Variant("Edificio")})))
        return;
    const Bytes blob = opzioni.FieldByName("Valore").AsBytes();
    if (blob.empty())
        return;
    std::istringstream text(std::string(blob.begin(), blob.end()));
    try {
        TXmlReader reader(&text);
        FDocument->LoadSettings(&reader, FCanvas);
    } catch (const std::exception &) {
        // Unreadable settings leave those of the window.
    }
}

// ---- locate ----------------------------------------------------------------------------------------------

void TEdificioLayoutForm::LocateObject(intptr_t object, const std::string &fieldPath, int index)
{
    // Shows the floor of a model object, selects its shape and puts the focus on a field of its
    // page. object is the object's address as a number; it is compared with the shapes' model
    // pointers and not turned back into a pointer.
    FDocument->ClearSelection();
    model::TKelvoFloor *floor = nullptr;
    TCADShape *found = nullptr;
    // A missing wall or model gives null, which counts as no floor found.
    auto itemFloor = [](TCADWallBase *wall) { return wall && wall->Model ? wall->Model->Floor() : nullptr; };
    for (int i = 0; i < FDocument->GetShapeCount() && !floor; ++i) {
        TCADShape *s = FDocument->GetShape(i);
        if (auto *o = dynamic_cast<TKelvoOutlineManager *>(s)) {
            // When the object is a floor, found stays null: the floor is shown with nothing
            // selected.
            if (intptr_t(o->Floor) == object)
                floor = o->Floor;
        } else if (auto *r = dynamic_cast<TCADRoom *>(s)) {
            if (r->Model && intptr_t(r->Model) == object)
                floor = r->Model->Floor(), found = r;
        } else if (auto *w = dynamic_cast<TCADWallBase *>(s)) {
            if (w->Model && intptr_t(w->Model) == object)
                floor = w->Model->Floor(), found = w;
        } else if (auto *it = dynamic_cast<TCADWallItem *>(s); it && !dynamic_cast<TCADDoor *>(s)) {
            // Windows and bridges: the floor of the wall holding them. Doors and roof windows are not
            // looked for: no message of the checks names them.
            if (it->Model && intptr_t(it->Model) == object)
                floor = itemFloor(it->Wall), found = it;
        } else if (auto *roof = dynamic_cast<TCADRoof *>(s)) {
            if (roof->Model && intptr_t(roof->Model) == object)
                floor = roof->Model->Floor(), found = roof;
        }
    }
    if (!floor)
        return;
    // Looks for the row by its data, the floor's index; a floor missing from the list cannot be
    // shown.
    const int item = FPiani->findData(floor->Index());
    if (item < 0)
        return;
    BeginUpdate();
    // The row is changed silently and the floor shown directly. A queued switch would run after
    // the selection below and clear it.
    FPiani->blockSignals(true);
    FPiani->setCurrentIndex(item);
    FPiani->blockSignals(false);
    EndUpdate();
    FFloorSwitch.Cancel();  // a switch queued before this one is stale
    ShowFloor(floor->Index());
    if (found) {
        // ShowFloor has just cleared the selection, so toggling selects the shape. That opens its
        // page, which is why the page is looked up afterwards.
        FDocument->ToggleSelection(found);
        // No matching page may be open for this kind of shape; the shape is then selected without
        // a field taking the focus.
        if (auto *page = dynamic_cast<TDatiLayoutBase *>(FMultiPage->CurrentPage()))
            page->FocusField(fieldPath, index);
    }
}

} // namespace kelvo::layout::ui
