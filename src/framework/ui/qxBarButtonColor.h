#pragma once
// A drop-down ribbon button that shows the chosen colour: a 14-pixel swatch
// in place of a missing icon, else a 4-pixel band under the icon, framed in
// #A0A0A0 (only the frame for no colour). Opening its colour picker shows
// the button's colour there; a choice sets SelectColor and clicks it.

#include "framework/qxRibbonPickerColorRules.h"

#include <QToolButton>

#include <functional>

class QMenu;

namespace kelvo::framework::ui {

class TqxRibbonColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TqxRibbonColorButton(QWidget *parent = nullptr);

    TColor SelectColor() const { return selectColor_; }
    void SetSelectColor(TColor value);
    // Before the drop-down opens.
    std::function<void()> OnDropDown;
    // Caption only: no colour mark.
    bool CaptionOnly = false;

    // The mark's rectangle and fill (no fill for no colour; black for the
    // automatic colour).
    QRect MarkRect() const;
    static bool MarkFill(TColor color, QColor &fill);

    // The drop-down (usually a TqxRibbonColorPickerPopup, possibly shared).
    void SetDropDownMenu(QMenu *menu);
    // What opening the drop-down does first: OnDropDown, then the picker
    // links to this button and shows its colour.
    void PrepareDropDown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor selectColor_ = clWindowText;
};

} // namespace kelvo::framework::ui
