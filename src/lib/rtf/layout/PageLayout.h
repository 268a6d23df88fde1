#pragma once
// Paged layout of an RTF document and its page painter: pages of each
// section's paper size and margins, headers and footers, forced page breaks,
// paragraphs split line by line across pages, table rows kept whole. Used by
// the editing control's page view and by the report preview alike. Lengths
// are twips; the painter draws one page in twips (the caller scales).

#include <QImage>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/rtf/Model.h"

class QPainter;

namespace kelvo::rtf::layout {

// One placed part of a page.
struct PlacedLines {
    std::shared_ptr<QTextLayout> text;   // laid out in twips
    std::vector<int> lines;              // the lines of the layout on this page
    std::vector<QPointF> offsets;        // offset of each line's drawing, page coordinates
};
// The filling of a tab with a leader: from one point to the other on the baseline.
struct PlacedLeader {
    QPointF from, to;
    TabLeader kind = TabLeader::Dot;
};
struct PlacedPicture {
    QImage image;
    QRectF rect;                         // twips, page coordinates
    QRectF source;                       // part of the image shown (crop)
    bool inFront = false;                // a floating picture drawn over the text
};
struct PlacedBox {
    QRectF rect;
    std::optional<Rgb> fill;
    Border top, bottom, left, right;
};

struct Page {
    int section = 0;
    double width = 0, height = 0;        // twips
    QRectF body;                         // the area inside the margins
    std::vector<PlacedBox> boxes;        // shading and borders, painted first
    std::vector<PlacedLines> lines;
    std::vector<PlacedPicture> pictures;
    std::vector<PlacedLeader> leaders;
    std::string text;                    // the page's text, paragraphs ended by '\n'
    // Where the page's body begins: the body paragraph (counted through the document,
    // table cells included, headers not) and the character of its text, -1 when empty.
    int firstParagraph = -1;
    int firstOffset = 0;
};

// The part of a picture's image that is shown: its crop amounts (twips of the goal size)
// taken off each side. The whole image when the picture has no goal size.
QRectF CropSource(const Picture &p, const QImage &image);

class PageLayout {
public:
    explicit PageLayout(const Document &doc);
    int PageCount() const { return int(pages_.size()); }
    const Page &PageAt(int index) const { return pages_.at(size_t(index)); }
    // Paints the page with its top left corner at (0, 0), one unit a twip; without the
    // background the page's paper is left as the painter has it.
    void PaintPage(QPainter &painter, int index, bool background = true) const;
    // Renders the page to an image of the given width in pixels.
    QImage RenderPage(int index, int pixelWidth) const;

private:
    std::vector<Page> pages_;
};

} // namespace kelvo::rtf::layout
