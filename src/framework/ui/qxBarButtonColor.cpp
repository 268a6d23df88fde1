#include "framework/ui/qxBarButtonColor.h"

#include "framework/ui/qxRibbonPickerColor.h"

#include <QMenu>
#include <QPainter>

namespace kelvo::framework::ui {

TqxRibbonColorButton::TqxRibbonColorButton(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
}

void TqxRibbonColorButton::SetSelectColor(TColor value)
{
    if (value == selectColor_) return;
    selectColor_ = value;
    update();
}

void TqxRibbonColorButton::SetDropDownMenu(QMenu *menu)
{
    if (QMenu *old = this->menu()) disconnect(old, &QMenu::aboutToShow, this, nullptr);
    setMenu(menu);
    // One picker serves several buttons: the one held down opened it.
    if (menu)
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (isDown()) PrepareDropDown();
        });
}

void TqxRibbonColorButton::PrepareDropDown()
{
    if (OnDropDown) OnDropDown();
    if (auto *picker = qobject_cast<TqxRibbonColorPickerPopup *>(menu())) {
        picker->LinkButton(this);
        picker->SelectColor(selectColor_, true);
    }
}

bool TqxRibbonColorButton::MarkFill(TColor color, QColor &fill)
{
    if (color == clNone) return false;
    fill = color == clWindowText ? QColor(Qt::black) : ToQColor(color);
    return true;
}

QRect TqxRibbonColorButton::MarkRect() const
{
    if (icon().isNull()) return QRect(4, (height() - 14) / 2, 14, 14);
    const QSize is = iconSize();
    const QRect iconRect(4, (height() - is.height()) / 2, is.width(), is.height());
    return QRect(iconRect.left(), iconRect.bottom() - 3, iconRect.width(), 4);
}

void TqxRibbonColorButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (CaptionOnly) return;
    QPainter p(this);
    const QRect r = MarkRect();
    QColor fill;
    if (MarkFill(selectColor_, fill)) p.fillRect(r, fill);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace kelvo::framework::ui
