#pragma once
// "Caricamento disegno di sfondo": loads a drawing (DXF) or a picture as the
// background of the current floor, shows it in a CAD view of its own, sets
// its scale (also from a measured segment), the point that falls on the
// layout origin (also by aligning two points with the floor below) and its
// opacity; OK or Apply copy it into the floor's background.

#include "cad/CADMath.h"
#include "layout/KelvoBackground.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace kelvo::cad {
class TCADDocument;
class TCADGLCanvas;
class TCADLayer;
class TCADShape;
class TCADStatusBar;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::layout {
class TCADBackground;
class TCADBackgroundBase;
class TOriginShape;
namespace model {
class TKelvoManager;
}
}

namespace kelvo::layout::ui {

class TEdificioLayoutForm;
class TCADBackgroundEx;

class TLayoutBackground : public QDialog {
    Q_OBJECT
public:
    // The owner must be the layout editor.
    explicit TLayoutBackground(QWidget *owner);
    ~TLayoutBackground() override;

    // Edits the background of the floor of shape; true when closed with OK.
    bool Execute(model::TKelvoManager &manager, TCADBackground *shape);
    // What Execute does before showing the dialog.
    void Prepare(model::TKelvoManager &manager, TCADBackground *shape);

    // --- commands
    void btnLoadClick();
    // Loads a file; false (the message shown) when it cannot be used.
    bool LoadFile(const QString &path);
    void btnClearClick();
    void btnSelectScaleClick();
    void btnCalcOriginClick();
    void btnApplyClick();
    void btnOKClick();
    void EndAlign();

    // --- state
    const model::TBackground &Background() const;
    cad::TVector3 OriginPosition() const;
    // Moves the origin marker as a drag does.
    void MoveOrigin(const cad::TVector3 &p);
    int AlignStep() const { return FAlignStep; }
    bool Applied() const { return FApplied; }
    cad::TVector2 PrevPoint() const { return FPrevPoint; }
    double PrevScale() const { return FPrevScale; }
    cad::TCADDocument &CADDocument() { return *FDocument; }
    TOriginShape *Origin() const { return FOrigin; }
    cad::TCADShape *PrevShape() const { return FPrevShape; }
    cad::TCADLayer *FloorLayer() const { return FFloorLayer; }
    cad::TCADLayer *PrevLayer() const { return FPrevLayer; }

    QLabel *pnlHeader, *lblScala, *lblUMScale, *lblUMRealDim, *lblUMDim, *lblUMOrigin;
    // The view: nullptr where this computer has no OpenGL, and CanvasView shows why in its place; the
    // background is then still loaded, scaled by value and applied, but nothing is picked on the view.
    cad::TCADGLCanvas *CADCanvas = nullptr;
    QWidget *CanvasView = nullptr;
    cad::TCADStatusBar *CADStatusBar;
    QWidget *pnlDati, *pnlBottom;
    QLineEdit *edFileName;
    QPushButton *btnLoad, *btnClear, *btnSelectScale, *btnCalcOrigin, *btnOK, *btnCancel, *btnApply;
    QGroupBox *gbScala;
    framework::ui::TqxCurrencyEdit *edScale, *edRealDimX, *edRealDimY, *edDimX, *edDimY, *edOriginX, *edOriginY;
    QSpinBox *edAlpha;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void RefreshControls();
    void UpdateView();
    void CheckLimits();
    void ClearBackground();
    void SetModified();
    void SetOriginVisible(bool visible);
    void ShowFloorLayer(bool current);
    void ShapeInsertClosed(cad::TCADShape *shape);
    void ShapeChangePosition(cad::TCADShape *shape);
    void AlignStepMessage();
    void OriginEdited();
    void Repaint();
    void Guard(const std::function<void()> &f);
    double Value(framework::ui::TqxCurrencyEdit *e) const;

    TEdificioLayoutForm *FEditor;
    std::unique_ptr<cad::TCADDocument> FDocument;
    cad::TCADLayer *FFloorLayer = nullptr, *FPrevLayer = nullptr;
    TCADBackgroundEx *FBackground = nullptr;
    TOriginShape *FOrigin = nullptr;
    cad::TCADShape *FPrevShape = nullptr;
    TCADBackground *FTarget = nullptr;
    model::TKelvoManager *FManager = nullptr;
    cad::TVector2 FPrevPoint{0, 0};
    double FPrevScale = 1.0;
    cad::TVector3 FSavedTarget{0, 0, 0};
    double FSavedSize = 0;
    int FAlignStep = 0;
    bool FReady = false;
    bool FApplied = false;
};

} // namespace kelvo::layout::ui
