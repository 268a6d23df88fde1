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

// A place in the body's text: the body paragraph (counted through the document, table
// cells included, merged-over cells and headers not) and the characters of its text before
// it, counted as the document holds them: hidden text and floating pictures count, a list's
// number does not, a picture is one character.
struct TextPosition {
    int paragraph = -1;
    int offset = 0;
    auto operator<=>(const TextPosition &) const = default;
};

// One placed part of a page.
struct PlacedLines {
    std::shared_ptr<QTextLayout> text;   // laid out in twips
    std::vector<int> lines;              // the lines of the layout on this page
    std::vector<QPointF> offsets;        // offset of each line's drawing, page coordinates
    std::vector<double> tops;            // each line's top on the page: above its text when a picture in it is taller
    // The body paragraph the layout shows (-1 for headers and footers) and, for each
    // character of the layout's text and its end, the paragraph's offset there.
    int paragraph = -1;
    std::shared_ptr<const std::vector<int>> source;
    int firstOwn = 0;                    // the first character that is the paragraph's own (after a list number)
    bool endsParagraph = true;           // false for the part before a page break inside the paragraph
    QRectF cell;                         // the table cell it stands in; null in the body
};
// A body line without text (an empty paragraph, or one of hidden text only).
struct PlacedEmptyLine {
    int paragraph = -1;
    int from = 0, to = 0;                // the paragraph's offsets it holds
    QRectF rect;                         // the line: the paragraph's width, the line high
    double caretX = 0;                   // where the caret stands in it
    bool endsParagraph = true;
    QRectF cell;
};
// Where the caret is drawn for a position: its page and a zero-wide rectangle the line high.
struct CaretPlace {
    int page = -1;
    QRectF rect;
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
    bool cell = false;                   // a table cell's (else a paragraph's shading and borders)
};

struct Page {
    int section = 0;
    double width = 0, height = 0;        // twips
    QRectF body;                         // the area inside the margins
    std::vector<PlacedBox> boxes;        // shading and borders, painted first
    std::vector<PlacedLines> lines;
    std::vector<PlacedEmptyLine> emptyLines;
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

// Measurements kept from one layout for the next: a paragraph that has not changed since
// (same text and formats, same width, list number and place in its paragraph) is not
// measured again, so laying out an edited document costs its changed paragraphs and the
// placing of the rest. Holds what the last layout used; one cache per document shown.
class LayoutCache {
public:
    LayoutCache();
    ~LayoutCache();
    LayoutCache(const LayoutCache &) = delete;
    LayoutCache &operator=(const LayoutCache &) = delete;
    // Paragraphs measured by the last layout made with the cache (the others were kept).
    int ParagraphsMeasured() const { return measured_; }
    struct Impl;

private:
    friend class PageLayout;
    std::unique_ptr<Impl> impl_;
    int measured_ = 0;
};

class PageLayout {
public:
    explicit PageLayout(const Document &doc);
    PageLayout(const Document &doc, LayoutCache &cache);
    int PageCount() const { return int(pages_.size()); }
    const Page &PageAt(int index) const { return pages_.at(size_t(index)); }
    // Paints the page with its top left corner at (0, 0), one unit a twip; without the
    // background the page's paper is left as the painter has it.
    void PaintPage(QPainter &painter, int index, bool background = true) const;
    // Renders the page to an image of the given width in pixels.
    QImage RenderPage(int index, int pixelWidth) const;

    // The body position under a point of a page (twips, page coordinates): the nearest line
    // of the table cell under the point, else of the column across it (the body's, or a
    // table cell's), else of the page; in it the character boundary nearest to the point.
    // None on a page without body text.
    std::optional<TextPosition> HitTest(int page, QPointF at) const;
    // Where the caret of a position stands; none for a position the body does not hold.
    // At a line end the caret stays at the end of that line (a position ending one line and
    // starting the next is shown on the first), except before a page break inside the
    // paragraph: there it is at the start of the next page, where typed text goes.
    std::optional<CaretPlace> CaretAt(TextPosition position) const;
    // The highlighted rectangles of the text between two positions (either order), with
    // their pages; the mark of a paragraph selected through its end shows as a short bar.
    std::vector<std::pair<int, QRectF>> SelectionRects(TextPosition from, TextPosition to) const;
    // The first and the last position of the line a position's caret stands on (the last
    // before the space a wrapped line ends with); none where CaretAt has none.
    std::optional<std::pair<TextPosition, TextPosition>> LineBounds(TextPosition position) const;

private:
    int FirstPageOf(int paragraph) const;  // the first page that may hold the paragraph
    std::vector<Page> pages_;
};

} // namespace kelvo::rtf::layout
