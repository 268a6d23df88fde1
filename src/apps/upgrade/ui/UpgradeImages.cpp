#include "UpgradeImages.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvo::upgrade::ui {

namespace {

struct TPictureStyle {
    const char *Name;
    QColor Fill;
    const char *Glyph;
};

// The images' colours and marks.
const TPictureStyle PictureStyles[] = {
    {"upgr_exit", QColor(178, 34, 34), "X"},    {"upgr_opti", QColor(70, 110, 170), "O"},
    {"upgr_info", QColor(70, 140, 90), "i"},    {"upgr_back", QColor(60, 90, 150), "<"},
    {"upgr_forw", QColor(60, 90, 150), ">"},    {"tray_close", QColor(150, 150, 150), "x"},
    {"tray_back", QColor(60, 90, 150), "<"},    {"tray_forw", QColor(60, 90, 150), ">"},
    {"tray_upgr", QColor(119, 162, 247), "^"},  {"upgr_logo", QColor(40, 70, 130), ""},
};

} // namespace

QPixmap UpgradePicture(const QString &name, const QSize &size)
{
    QPixmap pixmap(size.isEmpty() ? QSize(16, 16) : size);
    QString base = name.toLower();
    const bool hot = base.endsWith("_hot"), disabled = base.endsWith("_dis");
    if (hot || disabled)
        base.chop(4);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (base.endsWith("_bgrn")) {
        QLinearGradient g(0, 0, 0, pixmap.height());
        g.setColorAt(0, QColor(236, 242, 250));
        g.setColorAt(1, Qt::white);
        p.fillRect(pixmap.rect(), g);
        p.fillRect(QRect(0, 0, pixmap.width(), base.startsWith("tray") ? 4 : 110), QColor(40, 70, 130));
        return pixmap;
    }
    QColor fill(90, 90, 90);
    QString glyph;
    for (const TPictureStyle &s : PictureStyles)
        if (base.startsWith(s.Name)) {
            fill = s.Fill;
            glyph = QString::fromLatin1(s.Glyph);
        }
    if (base.startsWith("upgr_logo_"))
        glyph = base.mid(10);
    if (hot)
        fill = fill.lighter(130);
    if (disabled)
        fill = QColor(200, 200, 200);
    QPainterPath path;
    path.addRoundedRect(QRectF(pixmap.rect()).adjusted(1, 1, -1, -1), 8, 8);
    p.fillPath(path, fill);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(std::max(8, pixmap.height() / 2));
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return pixmap;
}

QBitmap UpgradeMask(const QSize &size, int radius)
{
    QBitmap mask(size);
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::color1);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(QPoint(0, 0), size), radius, radius);
    return mask;
}

TImageButton::TImageButton(const QString &picture, const QString &hint, QWidget *parent)
    : QToolButton(parent), picture_(picture)
{
    setToolTip(hint);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet("QToolButton { border: none; background: transparent; }");
    Refresh();
}

void TImageButton::SetPicture(const QString &picture)
{
    picture_ = picture;
    Refresh();
}

void TImageButton::enterEvent(QEnterEvent *event)
{
    hot_ = true;
    Refresh();
    QToolButton::enterEvent(event);
}

void TImageButton::leaveEvent(QEvent *event)
{
    hot_ = false;
    Refresh();
    QToolButton::leaveEvent(event);
}

void TImageButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        Refresh();
    QToolButton::changeEvent(event);
}

void TImageButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    Refresh();
}

void TImageButton::Refresh()
{
    // Disabled images ignore the mouse.
    const QString name = hot_ && isEnabled() ? picture_ + "_hot" : picture_;
    setIcon(QIcon(UpgradePicture(name, size())));
    setIconSize(size());
}

} // namespace kelvo::upgrade::ui
