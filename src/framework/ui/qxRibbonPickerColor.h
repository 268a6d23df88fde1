#pragma once
// The colour drop-down of the ribbon: "Automatico", the gallery of theme
// colours with their shades, standard and recent colours, "Nessun colore"
// and "Altri colori..." (the system colour dialog). Opened from a colour
// button, it shows the button's colour and applies a choice by setting the
// button's colour and clicking it. The rules live in
// framework/qxRibbonPickerColorRules.h.

#include "framework/qxRibbonPickerColorRules.h"
#include "framework/ui/qxBarButtonColor.h"

#include <QImage>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QToolButton;
class QWidgetAction;

namespace kelvo::framework::ui {

QColor ToQColor(TColor c);
// An opaque swatch of the colour with #C0C0C0 borders; for no colour only
// the frame, its inside transparent.
QImage SwatchImage(TColor color, int size, const TSwatchBorders &borders = {});

class TqxRibbonColorPickerPopup : public QMenu {
    Q_OBJECT
public:
    explicit TqxRibbonColorPickerPopup(QWidget *parent = nullptr);
    ~TqxRibbonColorPickerPopup() override;

    TqxColorPickerModel &Model() { return model_; }
    bool EnhancedStyle() const { return model_.EnhancedStyle(); }
    void SetEnhancedStyle(bool value) { model_.SetEnhancedStyle(value); }
    void SetShowStandardColor(bool value) { model_.SetShowStandardColor(value); }
    void SetShowThemeColor(bool value) { model_.SetShowThemeColor(value); }
    void SetShowMoreColor(bool value) { model_.SetShowMoreColor(value); }
    void SetShowNoColor(bool value) { model_.SetShowNoColor(value); }
    void SetShowAutoColor(bool value) { model_.SetShowAutoColor(value); }

    TColor CurrentColor() const { return model_.CurrentColor(); }
    void SelectColor(TColor color, bool forced = false);
    // The button it was last opened from (cleared when the button goes).
    void LinkButton(TqxRibbonColorButton *button);
    TqxRibbonColorButton *LinkedButton() const { return linked_; }

    // Replaces the system colour dialog: answers false for a cancel.
    std::function<bool(TColor initial, TColor &chosen)> OnShowColorDialog;
    std::function<void()> OnColorChanged;

    // --- what is shown (tests and painting)
    QAction *AutoAction() const { return autoAction_; }
    QAction *NoColorAction() const { return noColorAction_; }
    QAction *MoreColorsAction() const { return moreAction_; }
    // The swatch buttons of a group, in order.
    const std::vector<QToolButton *> &Swatches(TColorGroup group) const { return swatches_[int(group)]; }
    QLabel *GroupHeaderLabel(TColorGroup group) const { return headers_[int(group)]; }
    QWidget *GroupWidget(TColorGroup group) const { return groupWidgets_[int(group)]; }
    // The gallery's glyph: a 16-pixel swatch of the last applied colour.
    const QImage &GalleryGlyph() const { return glyph_; }
    // Runs "Altri colori...".
    void ShowMoreColors();

private:
    void Rebuild();
    void ShowState();
    TqxColorPickerModel model_;
    QPointer<TqxRibbonColorButton> linked_;
    QAction *autoAction_ = nullptr;
    QAction *noColorAction_ = nullptr;
    QAction *moreAction_ = nullptr;
    QAction *moreSeparator_ = nullptr;
    QWidgetAction *galleryAction_ = nullptr;
    QWidget *gallery_ = nullptr;
    QLabel *headers_[4] = {};
    QWidget *groupWidgets_[4] = {};
    std::vector<QToolButton *> swatches_[4];
    QImage glyph_;
    bool showingState_ = false;
};

} // namespace kelvo::framework::ui
