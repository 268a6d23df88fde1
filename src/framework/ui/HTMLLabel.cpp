#include "HTMLLabel.h"

#include "framework/ui/DocumentBackstage.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

#include <limits>

namespace kelvo::framework::ui {

QFont ToQFont(const THTMLFont &font)
{
    QFont result;
    if (!font.Name.empty())
        result.setFamily(QString::fromStdString(font.Name));
    result.setPointSize(std::max(1, font.Size));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.StrikeOut);
    return result;
}

class THTMLLabelMeasure : public IHTMLMeasure {
public:
    explicit THTMLLabelMeasure(THTMLLabel &label) : label_(label) {}
    int Ascent(const THTMLFont &font) override { return QFontMetrics(ToQFont(font)).ascent(); }
    int Descent(const THTMLFont &font) override { return QFontMetrics(ToQFont(font)).descent(); }
    int TextWidth(const THTMLFont &font, const std::string &text) override
    {
        return QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromStdString(text));
    }
    int TextHeight(const THTMLFont &font, const std::string &) override { return QFontMetrics(ToQFont(font)).height(); }
    std::pair<int, int> ImageSize(const std::string &source) override
    {
        const QImage image = label_.Picture(source);
        return {image.width(), image.height()};
    }

private:
    THTMLLabel &label_;
};

THTMLLabel::THTMLLabel(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

THTMLLabel::~THTMLLabel() = default;

THTMLFont THTMLLabel::BaseFont() const
{
    const QFont f = font();
    THTMLFont result;
    result.Name = f.family().toStdString();
    result.Size = f.pointSize() > 0 ? f.pointSize() : std::max(1, f.pixelSize() * 3 / 4);
    result.Bold = f.bold();
    result.Italic = f.italic();
    result.Underline = f.underline();
    result.StrikeOut = f.strikeOut();
    result.Color = palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
    return result;
}

void THTMLLabel::SetCaption(const QString &caption)
{
    caption_ = caption;
    Rebuild();
}

void THTMLLabel::SetLocalImages(bool value)
{
    if (localImages_ == value)
        return;
    localImages_ = value;
    Rebuild();
}

QImage THTMLLabel::Picture(const std::string &source)
{
    auto found = pictures_.find(source);
    if (found != pictures_.end())
        return found->second;
    QImage image;
    const THTMLImageSource where = ResolveHTMLImageSource(source, localImages_);
    const QString name = QString::fromStdString(where.Name);
    if (where.Origin == THTMLImageOrigin::Resource) {
        // The program's own pictures: its resources, then the ones it draws.
        for (const QString &path : {":/" + name, ":/branding/" + name})
            if (QFile::exists(path) && image.load(path, "PNG"))
                break;
        if (image.isNull())
            image = ProgramPicture(name);
    } else if (where.Origin == THTMLImageOrigin::File) {
        image.load(name);
    }
    pictures_[source] = image;
    return image;
}

void THTMLLabel::Rebuild()
{
    hoverNode_ = nullptr;
    pictures_.clear();
    ParseHTML(caption_.toStdString(), tree_);
    THTMLLabelMeasure measure(*this);
    items_ = BuildHTMLItems(tree_, BaseFont(), measure);
    Relayout();
}

void THTMLLabel::SetAvailableWidth(int width)
{
    requestedWidth_ = width;
    Relayout();
}

void THTMLLabel::Relayout()
{
    const int width = requestedWidth_ < 0 ? std::numeric_limits<int>::max() / 2
                                          : std::max(requestedWidth_, WidestHTMLItem(items_));
    layout_ = LayoutHTMLItems(items_, width, true);
    wrapWidth_ = layout_.Width;
    // The wrap width is the widest line: laying out again there keeps the
    // same lines, and records the positions painting uses.
    layout_ = LayoutHTMLItems(items_, std::max(wrapWidth_, WidestHTMLItem(items_)), true);
    const QSize size(layout_.Width, layout_.Height);
    if (size != this->size())
        setFixedSize(size);
    update();
}

void THTMLLabel::Draw(QPainter &painter, int x, int y)
{
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const THTMLItem &item : items_) {
        const QRect rect(x + item.Rect.Left, y + item.Rect.Top, item.Width, item.Height);
        if (item.Kind == THTMLItemKind::Text) {
            painter.setFont(ToQFont(item.Font));
            painter.setPen(QColor::fromRgb(item.Font.Color));
            // Baseline: the top of the item plus its ascent, the shift included.
            painter.drawText(rect.left(), rect.top() + item.Ascent + item.Shift, QString::fromStdString(item.Text));
        } else if (item.Kind == THTMLItemKind::Image && item.Width > 0 && item.Height > 0) {
            const QImage image = Picture(item.ImageSource);
            if (!image.isNull())
                painter.drawImage(rect, image);
        }
    }
    painter.restore();
}

void THTMLLabel::PaintTo(QPainter &painter, int x, int y) { Draw(painter, x, y); }

void THTMLLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Draw(painter, 0, 0);
}

QString THTMLLabel::LinkAt(const QPoint &point) const
{
    const int index = HTMLItemAt(items_, point.x(), point.y());
    if (index < 0)
        return {};
    return QString::fromStdString(HTMLLinkOfItem(items_[index]));
}

void THTMLLabel::mouseMoveEvent(QMouseEvent *event)
{
    const int index = HTMLItemAt(items_, event->position().toPoint().x(), event->position().toPoint().y());
    hoverNode_ = index >= 0 ? items_[index].Node : nullptr;
    const bool link = index >= 0 && !HTMLLinkOfItem(items_[index]).empty();
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void THTMLLabel::leaveEvent(QEvent *event)
{
    hoverNode_ = nullptr;
    unsetCursor();
    QWidget::leaveEvent(event);
}

void THTMLLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        const QString link = LinkAt(event->position().toPoint());
        // Text from outside may carry any scheme: only web addresses open.
        if (!link.isEmpty() && IsOpenableLink(link.toStdString()))
            ShellOpen(QUrl(link.trimmed()));
        emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void THTMLLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        Rebuild();
    QWidget::changeEvent(event);
}

} // namespace kelvo::framework::ui
