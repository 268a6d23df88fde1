#pragma once
// The CAD settings dialogs: the base with OK, Annulla, Applica and change
// tracking, and "Impostazioni del disegno" editing the drawing limits, snap,
// grid, object snap, angle snap and page colour of a document and its canvases.

#include "cad/CADDocument.h"
#include "cad/ui/CADSetupTypes.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace kelvo::cad {

// A colour box: the listed colours, and "Colore non valido" for one it does not list.
class TCADColorBox;
class TCADPreviewBox;

class TCADSetupFormBase : public QDialog {
public:
    explicit TCADSetupFormBase(QWidget *parent = nullptr);
    // Shows the dialog modally; answers whether changes were applied (OK or Applica).
    bool Execute(TCADDocument *document, int pageIndex, const TCADPlane *plane, TCADShowElements elements);
    void SetLabelUM(const QString &text);
    const QString &LabelUM() const { return FLabelUM; }
    void ChangeValue();
    bool ApplyChanges();
    bool Applied() const { return FApplied; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *CancelButton() const { return FCancel; }
    QPushButton *ApplyButton() const { return FApply; }
    std::function<void(TCADSetupFormBase *)> OnApply;

    // Runs Setup without showing the dialog (for callers that drive it themselves).
    void Prepare(TCADDocument *document, int pageIndex, const TCADPlane *plane, TCADShowElements elements);
    void ClickOk();
    void ClickApply();

protected:
    virtual void UpdateUnitLabels() = 0;
    virtual void SaveValues() = 0;
    virtual void LoadValues() = 0;
    virtual void ApplyValues();
    virtual void Setup(int pageIndex, TCADShowElements elements);
    QWidget *Body() const { return FBody; }
    TCADDocument *FDocument = nullptr;
    std::unique_ptr<TCADPlane> FPlane;
    int FLoading = 0;

private:
    QString FLabelUM;
    bool FApplied = false;
    QWidget *FBody;
    QPushButton *FOk, *FCancel, *FApply;
};

class TCADSetupForm : public TCADSetupFormBase {
public:
    explicit TCADSetupForm(QWidget *parent = nullptr);
    QTabWidget *Pages() const { return FPages; }
    int VisiblePageCount() const;
    QLabel *AxisLabel(int i) const { return FAxisLabels[size_t(i)]; }
    QDoubleSpinBox *OriginEdit(int i) const { return FOrigin[size_t(i)]; }
    QDoubleSpinBox *SizeEdit(int i) const { return FSize[size_t(i)]; }
    QCheckBox *SnapCheck() const { return FSnapCheck; }
    QGroupBox *SnapGroup() const { return FSnapGroup; }
    QCheckBox *GridCheck() const { return FGridCheck; }
    QGroupBox *GridGroup() const { return FGridGroup; }
    QCheckBox *OSnapCheck() const { return FOSnapCheck; }
    QCheckBox *KindCheck(int i) const { return FKinds[size_t(i)]; }
    QDoubleSpinBox *SnapEdit() const { return FSnapEdit; }
    QSpinBox *StepAngleEdit() const { return FStepAngle; }
    QSlider *ToleranceSlider() const { return FTolerance; }
    QSlider *RectSizeSlider() const { return FRectSize; }
    // The previews: each kind's marker, the aperture and the marker size.
    QWidget *MarkerPreview(int i) const;
    QWidget *AperturePreview() const;
    QWidget *MarkerSizePreview() const;

protected:
    void UpdateUnitLabels() override;
    void SaveValues() override;
    void LoadValues() override;
    void Setup(int pageIndex, TCADShowElements elements) override;

private:
    QTabWidget *FPages;
    std::array<QLabel *, 3> FAxisLabels{};
    std::array<QDoubleSpinBox *, 3> FOrigin{}, FSize{};
    QLabel *FUMOrigin, *FUMSize, *FUMSnap, *FUMGrid;
    QCheckBox *FSnapCheck, *FGridCheck, *FOSnapCheck;
    QGroupBox *FSnapGroup, *FGridGroup;
    QDoubleSpinBox *FSnapEdit, *FGridEdit;
    QComboBox *FGridType;
    TCADColorBox *FGridColor, *FOSnapColor, *FOSnapControlColor, *FPageColor;
    std::array<QCheckBox *, 6> FKinds{};
    QSlider *FTolerance, *FRectSize;
    std::array<TCADPreviewBox *, 6> FMarkers{};
    TCADPreviewBox *FAperturePreview, *FMarkerSizePreview;
    QSpinBox *FStepAngle;
};

// Runs "Impostazioni del disegno" for the status bar.
TCADSetupFormRunner CADSetupFormRunner(QWidget *parent);

} // namespace kelvo::cad
