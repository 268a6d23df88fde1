#pragma once
// The 3D view of the building: the model built into the window's own CAD
// document, drawn on the OpenGL canvas, with standard views and free orbit,
// transmittance colours with their legend, the floor cut and the DXF export.

#include "cad/CADDocument.h"
#include "layout/KelvoShapes3D.h"
#include "layout/KelvoView3D.h"

#include <QDialog>

#include <array>
#include <memory>

class QFrame;
class QSlider;
class QToolButton;

namespace kelvo::cad {
class TCADGLCanvas;
class TCADStatusBar;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxRibbon;
class TqxBarItem;
}

namespace kelvo::layout::ui {

class TEdificio3DForm : public QDialog {
public:
    // The building of the document's layout; its project data are read now,
    // on the main thread.
    TEdificio3DForm(QWidget *parent, document::TDocument *document);
    // The building of a layout model with data already read.
    TEdificio3DForm(QWidget *parent, const model::TKelvoManager *manager, model::TKelvo3DProjectData data);
    ~TEdificio3DForm() override;

    // What the layout editor calls: builds the model and shows the window
    // modally; an empty layout gives a warning and no window.
    void ShowBuilding();
    // ShowBuilding up to the modal loop: false (after the warning) when there
    // is nothing to show.
    bool Prepare();

    void ViewButtonClick(int tag);
    void SetView(cad::TCADViewType viewType);
    void ZoomExtents();
    void btnShowTrasmittanzeClick();
    void btnEsportaDXFClick();
    void tbFloorPropertiesChange();
    void edSelectFloorPropertiesPopup();
    void ShowFloorPopup();

    cad::TCADDocument &CADDocument() { return *FCADDocument; }
    model::TKelvoManager3D &Manager3D() { return *FManager3D; }
    const model::TFloorCutRange &FloorCut() const { return FFloorCut; }
    // The view: nullptr where this computer has no OpenGL, and glView shows why in its place.
    cad::TCADGLCanvas *glCanvas = nullptr;
    QWidget *glView = nullptr;
    QWidget *pbLegenda = nullptr;
    cad::TCADStatusBar *CADStatusBar1 = nullptr;
    framework::ui::TqxRibbon *Ribbon = nullptr;
    framework::ui::TqxBarItem *btnShowTrasmittanze = nullptr, *btnEsportaDXF = nullptr;
    std::array<framework::ui::TqxBarItem *, 10> ViewButtons{};
    QToolButton *edSelectFloor = nullptr;
    QFrame *Panel1 = nullptr;
    QWidget *pbFloor = nullptr;
    QSlider *tbFloor = nullptr;
    // How often the view was fitted to the model.
    int ZoomCount = 0;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void CreateComponents();
    void CreateViewButtons();
    bool SetupFloorSelector();
    // Moves and sizes the slider so that each value's thumb sits at the row of its level in the picture.
    void AlignFloorSlider();
    void UpdateFloorText();
    void PaintLegend(QWidget *box);
    void PaintFloor(QWidget *box);
    double Level(int v) const;

    document::TDocument *FDocument = nullptr;
    const model::TKelvoManager *FManager = nullptr;
    model::TKelvo3DProjectData FData;
    std::unique_ptr<cad::TCADDocument> FCADDocument;
    std::unique_ptr<model::TKelvoManager3D> FManager3D;
    model::TFloorCutRange FFloorCut;
    double FloorUnit = 0, PictureWidth = 0, Inset = 0;
};

// The layout editor's "Edificio 3D" command: the window for the document,
// shown modally and freed when it closes.
void ShowEdificio3D(QWidget *parent, document::TDocument &document);

} // namespace kelvo::layout::ui
