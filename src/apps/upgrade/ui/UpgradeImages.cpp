#include "UpgradeImages.h"

#include <algorithm>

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

enum class TFlagKind { Vertical, Horizontal, SwissCross, Union, StarsAndStripes, Czech, Portugal, Brazil };

struct TFlagStyle {
    const char *Country;
    TFlagKind Kind;
    QRgb Colours[3];
};

// The countries of the cultures the suite's language choice knows.
const TFlagStyle FlagStyles[] = {
    {"IT", TFlagKind::Vertical, {0xFF009246, 0xFFFFFFFF, 0xFFCE2B37}},
    {"FR", TFlagKind::Vertical, {0xFF0055A4, 0xFFFFFFFF, 0xFFEF4135}},
    {"RO", TFlagKind::Vertical, {0xFF002B7F, 0xFFFCD116, 0xFFCE1126}},
    {"DE", TFlagKind::Horizontal, {0xFF000000, 0xFFDD0000, 0xFFFFCE00}},
    {"AT", TFlagKind::Horizontal, {0xFFED2939, 0xFFFFFFFF, 0xFFED2939}},
    {"ES", TFlagKind::Horizontal, {0xFFAA151B, 0xFFF1BF00, 0xFFAA151B}},
    {"SI", TFlagKind::Horizontal, {0xFFFFFFFF, 0xFF0000FF, 0xFFFF0000}},
    {"HR", TFlagKind::Horizontal, {0xFFFF0000, 0xFFFFFFFF, 0xFF171796}},
    {"RU", TFlagKind::Horizontal, {0xFFFFFFFF, 0xFF0039A6, 0xFFD52B1E}},
    {"PL", TFlagKind::Horizontal, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFDC143C}},
    {"CH", TFlagKind::SwissCross, {0xFFFF0000, 0xFFFFFFFF, 0xFFFF0000}},
    {"GB", TFlagKind::Union, {0xFF012169, 0xFFFFFFFF, 0xFFC8102E}},
    {"US", TFlagKind::StarsAndStripes, {0xFFB22234, 0xFFFFFFFF, 0xFF3C3B6E}},
    {"CZ", TFlagKind::Czech, {0xFFFFFFFF, 0xFFD7141A, 0xFF11457E}},
    {"PT", TFlagKind::Portugal, {0xFF006600, 0xFFFF0000, 0xFFFFFF00}},
    {"BR", TFlagKind::Brazil, {0xFF009C3B, 0xFFFFDF00, 0xFF002776}},
};

} // namespace

QPixmap UpgradeFlag(const QString &culture, const QSize &size)
{
    QPixmap pixmap(size.isEmpty() ? QSize(24, 16) : size);
    const int w = pixmap.width(), h = pixmap.height();
    // The country: the part after the language, before any variant.
    const QString country = culture.section('-', 1).section('_', 0, 0).toUpper();
    const TFlagStyle *style = nullptr;
    for (const TFlagStyle &f : FlagStyles)
        if (country == QLatin1String(f.Country))
            style = &f;
    pixmap.fill(QColor(200, 200, 200));
    QPainter p(&pixmap);
    if (!style) {
        p.setPen(QColor(120, 120, 120));
        p.drawRect(0, 0, w - 1, h - 1);
        return pixmap;
    }
    const QColor a = QColor::fromRgba(style->Colours[0]), b = QColor::fromRgba(style->Colours[1]),
                 c = QColor::fromRgba(style->Colours[2]);
    switch (style->Kind) {
    case TFlagKind::Vertical:
        p.fillRect(0, 0, w / 3, h, a);
        p.fillRect(w / 3, 0, w - 2 * (w / 3), h, b);
        p.fillRect(w - w / 3, 0, w / 3, h, c);
        break;
    case TFlagKind::Horizontal:
        p.fillRect(0, 0, w, h / 3, a);
        p.fillRect(0, h / 3, w, h - 2 * (h / 3), b);
        p.fillRect(0, h - h / 3, w, h / 3, c);
        break;
    case TFlagKind::SwissCross: {
        p.fillRect(pixmap.rect(), a);
        const int arm = std::max(1, h / 5), length = h * 3 / 5;
        p.fillRect((w - arm) / 2, (h - length) / 2, arm, length, b);
        p.fillRect((w - length) / 2, (h - arm) / 2, length, arm, b);
        break;
    }
    case TFlagKind::Union: {
        p.fillRect(pixmap.rect(), a);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(b, std::max(2, h / 5)));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(QPen(c, std::max(1, h / 10)));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setRenderHint(QPainter::Antialiasing, false);
        const int white = std::max(3, h / 3), red = std::max(1, h / 5);
        p.fillRect((w - white) / 2, 0, white, h, b);
        p.fillRect(0, (h - white) / 2, w, white, b);
        p.fillRect((w - red) / 2, 0, red, h, c);
        p.fillRect(0, (h - red) / 2, w, red, c);
        break;
    }
    case TFlagKind::StarsAndStripes: {
        for (int stripe = 0; stripe < 13; ++stripe)
            p.fillRect(0, stripe * h / 13, w, (stripe + 1) * h / 13 - stripe * h / 13, stripe % 2 ? b : a);
        p.fillRect(0, 0, w * 2 / 5, h * 7 / 13, c);
        break;
    }
    case TFlagKind::Czech: {
        p.fillRect(0, 0, w, h / 2, a);
        p.fillRect(0, h / 2, w, h - h / 2, b);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(w / 2.0, h / 2.0), QPointF(0, h)}));
        break;
    }
    case TFlagKind::Portugal: {
        p.fillRect(0, 0, w * 2 / 5, h, a);
        p.fillRect(w * 2 / 5, 0, w - w * 2 / 5, h, b);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double r = h / 4.0;
        p.drawEllipse(QPointF(w * 2 / 5.0, h / 2.0), r, r);
        break;
    }
    case TFlagKind::Brazil: {
        p.fillRect(pixmap.rect(), a);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(b);
        const double mx = w / 12.0, my = h / 8.0;
        p.drawPolygon(QPolygonF({QPointF(w / 2.0, my), QPointF(w - mx, h / 2.0), QPointF(w / 2.0, h - my),
                                 QPointF(mx, h / 2.0)}));
        p.setBrush(c);
        const double r = h / 4.0;
        p.drawEllipse(QPointF(w / 2.0, h / 2.0), r, r);
        break;
    }
    }
    return pixmap;
}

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
