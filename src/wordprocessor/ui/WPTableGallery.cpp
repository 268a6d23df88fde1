/*
 * Draws a grid of cells below a header strip and lets the mouse pick a table size from it.
 * StartTracking clears the block and arms the widget; mouse moves become a cell index in IndexAt
 * and go to HotTrackedItemChanged, which recomputes the block and the header. A release on a cell
 * goes to ItemClick, which ends tracking and, for the left button, calls OnInsert. Painting,
 * repaint areas and hit testing all take their geometry from CellRect, so they agree.
 */
#include "wordprocessor/ui/WPTableGallery.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace kelvo::wp {

namespace {
constexpr int kWpGalCell = 18, kWpGalGap = 2, kWpGalHeader = 22, kWpGalMargin = 4;
QString WpGalTr(const char *text) { return QCoreApplication::translate("TWordProcessorForm", text); }
} // namespace

TWPTableGallery::TWPTableGallery(QWidget *parent)
    : QWidget(parent), selected_(size_t(kCellCount), false), header_(WpGalTr("Inserisci tabella"))
{
    setObjectName("TableGallery");
    setMouseTracking(true);
    headerBack_ = palette().color(QPalette::Button);
    headerText_ = palette().color(QPalette::ButtonText);
}

// Cells are numbered row by row: index 23 gives column 3 and row 2.
void TWPTableGallery::TableCellOfIndex(int index, int &column, int &row)
{
    column = index % kColumns;
    row = index / kColumns;
}

QSize TWPTableGallery::sizeHint() const
{
    return {2 * kWpGalMargin + kColumns * (kWpGalCell + kWpGalGap),
            kWpGalHeader + 2 * kWpGalMargin + kRows * (kWpGalCell + kWpGalGap)};
}

QRect TWPTableGallery::HeaderRect() const { return {0, 0, width(), kWpGalHeader}; }

QRect TWPTableGallery::CellRect(int index) const
{
    int c = 0, r = 0;
    TableCellOfIndex(index, c, r);
    return {kWpGalMargin + c * (kWpGalCell + kWpGalGap), kWpGalHeader + kWpGalMargin + r * (kWpGalCell + kWpGalGap),
            kWpGalCell, kWpGalCell};
}

int TWPTableGallery::IndexAt(const QPoint &at) const
{
    // Each cell is widened by the gap on its right and below, so crossing from one cell to the
    // next does not report -1 and blink the block away.
    for (int i = 0; i < kCellCount; ++i)
        if (CellRect(i).adjusted(0, 0, kWpGalGap, kWpGalGap).contains(at)) return i;
    return -1;
}

int TWPTableGallery::SelectedCount() const
{
    int n = 0;
    for (bool s : selected_) n += s ? 1 : 0;
    return n;
}

void TWPTableGallery::SetHeaderColors(const QColor &background, const QColor &text)
{
    headerBack_ = background;
    headerText_ = text;
    update(HeaderRect());
}

void TWPTableGallery::StartTracking()
{
    selected_.assign(size_t(kCellCount), false);
    hot_ = -1;
    hotTrack_ = true;
    header_ = WpGalTr("Inserisci tabella");
    update();
}

void TWPTableGallery::HotTrackedItemChanged(int index)
{
    if (!hotTrack_) return;
    hot_ = index;
    int c = -1, r = -1;
    if (index >= 0) TableCellOfIndex(index, c, r);
    // Only the cells whose state changes are repainted.
    for (int i = 0; i < kCellCount; ++i) {
        int ic = 0, ir = 0;
        TableCellOfIndex(i, ic, ir);
        // Index 12 is column 2, row 1, so cells 0, 1, 2, 10, 11 and 12 are on and the header reads
        // "Tabella 3x2".
        const bool on = index >= 0 && ic <= c && ir <= r;
        if (selected_[size_t(i)] != on) {
            selected_[size_t(i)] = on;
            update(CellRect(i));
        }
    }
    // With -1 the block is cleared but the header keeps the last size shown.
    if (index >= 0) {
        header_ = WpGalTr("Tabella %1x%2").arg(c + 1).arg(r + 1);
        update(HeaderRect());
    }
}

void TWPTableGallery::ItemClick(int index, Qt::MouseButton button)
{
    // Tracking ends before the button is tested, so a right click on a cell freezes the block too.
    hotTrack_ = false;
    if (index < 0 || index >= kCellCount || button != Qt::LeftButton) return;
    int c = 0, r = 0;
    TableCellOfIndex(index, c, r);
    if (OnInsert) OnInsert(r + 1, c + 1);
}

void TWPTableGallery::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QRect h = HeaderRect();
    p.fillRect(h, headerBack_);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(headerText_);
    p.drawText(h.adjusted(11, 0, -11, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, header_);
    for (int i = 0; i < kCellCount; ++i) {
        const QRect r = CellRect(i);
        p.fillRect(r, selected_[size_t(i)] ? QColor(255, 213, 141) : palette().color(QPalette::Base));
        p.setPen(selected_[size_t(i)] ? QColor(242, 148, 54) : palette().color(QPalette::Mid));
        // A one-pixel pen draws past the right and bottom edge of the rectangle it is given; the
        // -1 keeps the frame inside the cell.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TWPTableGallery::mouseMoveEvent(QMouseEvent *event)
{
    const int i = IndexAt(event->position().toPoint());
    if (i != hot_) HotTrackedItemChanged(i);
}

void TWPTableGallery::mouseReleaseEvent(QMouseEvent *event)
{
    const int i = IndexAt(event->position().toPoint());
    if (i < 0) return;
    ItemClick(i, event->button());
}

void TWPTableGallery::leaveEvent(QEvent *)
{
    if (hot_ != -1) HotTrackedItemChanged(-1);
}

} // namespace kelvo::wp
