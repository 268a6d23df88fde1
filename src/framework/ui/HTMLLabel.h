#pragma once
// A label whose caption is a small subset of HTML (b, i, u, s, font, sup,
// sub, br, img, a): parsed, measured and wrapped by the rules of
// framework/HTMLLabelRules.h, painted here. The label sizes itself to its
// text at the width it is given; a click on a link opens it with the user's
// program for it, but only for http and https addresses.
//
// Pictures: "res://NAME" is the program's own picture NAME. A picture file
// named in the caption is loaded only with LocalImages on, which only the
// program's own texts may set: text from outside (the news) never loads a
// file of this computer.

#include "framework/HTMLLabelRules.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace kelvo::framework::ui {

class THTMLLabel : public QWidget {
    Q_OBJECT
public:
    explicit THTMLLabel(QWidget *parent = nullptr);
    ~THTMLLabel() override;

    QString Caption() const { return caption_; }
    // Re-parses, rebuilds the items and lays the text out again at the width
    // last asked for.
    void SetCaption(const QString &caption);

    // Pictures from files named in the caption (off by default).
    bool LocalImages() const { return localImages_; }
    void SetLocalImages(bool value);

    // Sizes the label to its text for the width: the width is raised to the
    // widest single item, the text wrapped there, and the label takes the
    // widest line and the total height. Until a width is given the text is
    // not wrapped.
    void SetAvailableWidth(int width);
    int AvailableWidth() const { return requestedWidth_; }

    // Draws the items onto another painter at an offset (the tooltip).
    void PaintTo(QPainter &painter, int x, int y);

    // What the layout made of the caption.
    const std::vector<THTMLItem> &Items() const { return items_; }
    const THTMLLayout &Layout() const { return layout_; }
    int LineCount() const { return static_cast<int>(layout_.Lines.size()); }
    // The link under the point, empty when none.
    QString LinkAt(const QPoint &point) const;

    // The label's font as the rules see it.
    THTMLFont BaseFont() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class THTMLLabelMeasure;
    void Rebuild();
    void Relayout();
    void Draw(QPainter &painter, int x, int y);
    QImage Picture(const std::string &source);

    QString caption_;
    bool localImages_ = false;
    int requestedWidth_ = -1;
    int wrapWidth_ = 0;
    THTMLTreeNode tree_;
    std::vector<THTMLItem> items_;
    THTMLLayout layout_;
    std::map<std::string, QImage> pictures_;
    const THTMLTreeNode *hoverNode_ = nullptr;
};

// The font of the rules as a Qt font, and back.
QFont ToQFont(const THTMLFont &font);

} // namespace kelvo::framework::ui
