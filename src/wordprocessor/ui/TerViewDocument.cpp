#include "wordprocessor/ui/TerViewDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>

#include "lib/rtf/layout/PageLayout.h"

namespace kelvo::wp {

using namespace ter;

namespace {
// The engine holds lengths in points, the view in 96-dpi pixels.
constexpr double kPointToUnit = 20.0 / TTerViewDocument::kUnitTwips;
// Beyond this many characters a change is copied whole: following it paragraph by paragraph costs more.
constexpr int kLargeChange = 20000;

const rtf::PageSetup &PageOf(HTerWnd w) { return w->meta.sections.front().page; }

// The table cell holding a position, as (table's first position, row, column); no table: all -1.
struct CellAt {
    int table = -1, row = -1, column = -1;
    bool operator==(const CellAt &) const = default;
};
CellAt CellOf(QTextDocument &d, int pos)
{
    QTextCursor c(&d);
    c.setPosition(std::clamp(pos, 0, d.characterCount() - 1));
    const QTextTable *t = c.currentTable();
    if (!t)
        return {};
    const QTextTableCell cell = t->cellAt(c);
    return {t->firstPosition(), cell.row(), cell.column()};
}

// True when [from, to) holds the start or end of a frame (a table).
bool HasFrameMark(const QTextDocument &d, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const QChar ch = d.characterAt(i);
        if (ch == QChar(0xFDD0) || ch == QChar(0xFDD1))
            return true;
    }
    return false;
}
}

TTerViewDocument::TTerViewDocument(HTerWnd w) : w_(w)
{
    connect(&w_->doc, &QTextDocument::contentsChange, this, &TTerViewDocument::OnChange);
}

TTerViewDocument::~TTerViewDocument() = default;

void TTerViewDocument::OnChange(int position, int removed, int added)
{
    if (dirty_ || !doc_)
        return;
    if (!Apply(position, removed, added))
        dirty_ = true;
}

QTextDocument &TTerViewDocument::Doc()
{
    if (!doc_ || dirty_ || PictureSignature() != pictures_)
        Rebuild();
    else
        SyncBreaks();
    const rtf::PageSetup &p = PageOf(w_);
    const QSizeF body(std::max(1, p.width - p.marginL - p.marginR) / kUnitTwips, std::max(1, p.height - p.marginT - p.marginB) / kUnitTwips);
    if (doc_->pageSize() != body)
        doc_->setPageSize(body);
    return *doc_;
}

// The block the break stands before: at a paragraph's start that paragraph opens the page,
// at its end (or inside it) the next one does.
std::set<int> TTerViewDocument::BreakBlocks() const
{
    std::set<int> out;
    for (const TTerWindow::Anchor &a : w_->anchors) {
        if (!std::holds_alternative<rtf::PageBreak>(a.item))
            continue;
        const int pos = a.at.position();
        const QTextBlock b = w_->doc.findBlock(pos);
        const QTextBlock next = pos == b.position() && b.blockNumber() > 0 ? b : b.next();
        if (next.isValid())
            out.insert(next.blockNumber());
    }
    return out;
}

// The engine's paragraph format in view units; the list it belongs to is the view's own
// object (numbered apart in each document).
QTextBlockFormat TTerViewDocument::ViewBlockFormat(const QTextBlock &engineBlock, const QTextBlock &viewBlock, bool pageBreak) const
{
    QTextBlockFormat f = engineBlock.blockFormat();
    f.setObjectIndex(viewBlock.blockFormat().objectIndex());
    f.setLeftMargin(f.leftMargin() * kPointToUnit);
    f.setRightMargin(f.rightMargin() * kPointToUnit);
    f.setTextIndent(f.textIndent() * kPointToUnit);
    f.setTopMargin(f.topMargin() * kPointToUnit);
    f.setBottomMargin(f.bottomMargin() * kPointToUnit);
    const int kind = f.lineHeightType();
    if (kind == QTextBlockFormat::FixedHeight || kind == QTextBlockFormat::MinimumHeight) {
        f.setLineHeight(f.lineHeight() * kPointToUnit, kind);
    } else {
        // A single line is the font's ascent and descent, as in the printout and in the RTF
        // word processors; Qt's own layout adds the font's leading (a fifth more for Calibri).
        const QTextBlock::iterator first = engineBlock.begin();
        const QFont font = !first.atEnd() ? first.fragment().charFormat().font() : engineBlock.charFormat().font();
        const QFontMetricsF m(font);
        const double withLeading = std::ceil(m.ascent() + m.descent() + std::max(0.0, m.leading()));
        const double ratio = withLeading > 0 ? (m.ascent() + m.descent()) / withLeading : 1.0;
        const double percent = kind == QTextBlockFormat::ProportionalHeight ? f.lineHeight() : 100.0;
        f.setLineHeight(percent * ratio, QTextBlockFormat::ProportionalHeight);
    }
    QList<QTextOption::Tab> tabs = f.tabPositions();
    for (QTextOption::Tab &t : tabs)
        t.position *= kPointToUnit;
    f.setTabPositions(tabs);
    if (pageBreak)
        f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    // Qt's layout hides an empty paragraph before a table unless it has a background; the
    // printout gives it its line.
    if (engineBlock.length() == 1 && !f.hasProperty(QTextFormat::BackgroundBrush))
        f.setBackground(Qt::transparent);
    return f;
}

// Pictures: the engine's size in view units; a cropped one shows only its part of the image;
// a floating one takes no room in its line (the control draws it at its place).
QTextCharFormat TTerViewDocument::ViewCharFormat(const QTextCharFormat &f)
{
    if (!f.isImageFormat())
        return f;
    QTextImageFormat img = f.toImageFormat();
    const auto it = w_->pictures.find(img.intProperty(PR_PICT_ID));
    if (it == w_->pictures.end())
        return f;
    const rtf::Picture &p = it->second;
    if (p.floating) {
        static const QUrl none(QStringLiteral("kelvo-view:none"));
        if (!doc_->resource(QTextDocument::ImageResource, none).isValid()) {
            QImage empty(1, 1, QImage::Format_ARGB32);
            empty.fill(Qt::transparent);
            doc_->addResource(QTextDocument::ImageResource, none, empty);
        }
        img.setName(none.toString());
        img.setWidth(0);
        img.setHeight(0);
        return img;
    }
    img.setWidth(img.width() * kPointToUnit);
    img.setHeight(img.height() * kPointToUnit);
    const QUrl source(img.name());
    if (p.cropL || p.cropT || p.cropR || p.cropB) {
        const QUrl cropped(QStringLiteral("kelvo-view-crop:%1-%2-%3-%4-%5").arg(it->first).arg(p.cropL).arg(p.cropT).arg(p.cropR).arg(p.cropB));
        if (!doc_->resource(QTextDocument::ImageResource, cropped).isValid()) {
            const QImage whole = w_->doc.resource(QTextDocument::ImageResource, source).value<QImage>();
            doc_->addResource(QTextDocument::ImageResource, cropped, whole.isNull() ? whole : whole.copy(rtf::layout::CropSource(p, whole).toRect()));
        }
        img.setName(cropped.toString());
    } else if (!doc_->resource(QTextDocument::ImageResource, source).isValid()) {
        doc_->addResource(QTextDocument::ImageResource, source, w_->doc.resource(QTextDocument::ImageResource, source));
    }
    return img;
}

size_t TTerViewDocument::PictureSignature() const
{
    size_t h = w_->pictures.size();
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (const auto &[id, p] : w_->pictures) {
        mix(size_t(id));
        mix(size_t(p.floating) | size_t(p.behindText) << 1);
        for (int v : {p.cropL, p.cropT, p.cropR, p.cropB})
            mix(std::hash<int>{}(v));
    }
    return h;
}

// Tables show their grid, at the column widths of their first row's cell definitions.
void TTerViewDocument::FormatTables()
{
    std::function<void(QTextFrame *)> walk = [&](QTextFrame *frame) {
        for (QTextFrame *child : frame->childFrames()) {
            if (QTextTable *t = qobject_cast<QTextTable *>(child)) {
                QTextTableFormat f = t->format();
                f.setBorder(1);
                f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                f.setBorderBrush(QColor(90, 90, 90));
                f.setCellSpacing(0);
                f.setCellPadding(0);
                QList<QTextLength> widths;
                for (int col = 0; col < t->columns(); ++col) {
                    const int id = t->cellAt(0, col).format().property(PR_CELL_ID).toInt();
                    const int twips = id >= 0 && id < int(w_->cellDefs.size()) ? w_->cellDefs[size_t(id)].rightEdge : 0;
                    widths.append(twips > 0 ? QTextLength(QTextLength::FixedLength, twips / kUnitTwips) : QTextLength());
                }
                f.setColumnWidthConstraints(widths);
                // Qt's layout gives an empty paragraph right after a table no room; the
                // printout gives it its line: the table's bottom margin takes it.
                const QTextBlock after = doc_->findBlock(t->lastPosition() + 1);
                double below = 0;
                if (after.isValid() && after.length() == 1 && after.position() == t->lastPosition() + 1) {
                    const QFontMetricsF m(after.charFormat().font());
                    below = m.ascent() + m.descent() + after.blockFormat().topMargin() + after.blockFormat().bottomMargin();
                }
                f.setBottomMargin(below);
                t->setFormat(f);
                // The cells' padding as printed: the row's gap on the sides unless the cell or
                // the row says otherwise, none above and below.
                for (int row = 0; row < t->rows(); ++row)
                    for (int col = 0; col < t->columns(); ++col) {
                        QTextTableCell cell = t->cellAt(row, col);
                        if (cell.row() != row || cell.column() != col)
                            continue;  // a merged cell, formatted at its first place
                        QTextTableCellFormat cf = cell.format().toTableCellFormat();
                        const int defId = cf.intProperty(PR_CELL_ID), rowId = cf.intProperty(PR_ROW_ID);
                        const rtf::CellDef def = defId > 0 && defId < int(w_->cellDefs.size()) ? w_->cellDefs[size_t(defId)] : rtf::CellDef{};
                        const rtf::Row props = rowId > 0 && rowId < int(w_->rowProps.size()) ? w_->rowProps[size_t(rowId)] : rtf::Row{};
                        cf.setLeftPadding(def.padL.value_or(props.padL.value_or(props.gap)) / kUnitTwips);
                        cf.setRightPadding(def.padR.value_or(props.padR.value_or(props.gap)) / kUnitTwips);
                        cf.setTopPadding(def.padT.value_or(props.padT.value_or(0)) / kUnitTwips);
                        cf.setBottomPadding(def.padB.value_or(props.padB.value_or(0)) / kUnitTwips);
                        cell.setFormat(cf);
                    }
            }
            walk(child);
        }
    };
    walk(doc_->rootFrame());
}

void TTerViewDocument::Rebuild()
{
    dirty_ = false;
    ++rebuilds_;
    pictures_ = PictureSignature();
    doc_.reset(w_->doc.clone());
    doc_->setUndoRedoEnabled(false);
    doc_->setDocumentMargin(0);
    // Advances as the font designs them, as the printed pages have them.
    doc_->setUseDesignMetrics(true);
    breaks_ = BreakBlocks();
    QTextCursor c(doc_.get());
    c.beginEditBlock();
    QTextBlock e = w_->doc.begin();
    for (QTextBlock b = doc_->begin(); b.isValid() && e.isValid(); b = b.next(), e = e.next()) {
        c.setPosition(b.position());
        c.setBlockFormat(ViewBlockFormat(e, b, breaks_.count(b.blockNumber()) > 0));
    }
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.charFormat().isImageFormat())
                continue;
            c.setPosition(fr.position());
            c.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(ViewCharFormat(fr.charFormat()));
        }
    c.endEditBlock();
    FormatTables();
}

// Gives the page breaks to the blocks that now stand after one, and takes them from the blocks
// that no longer do (the break's anchor moves with the text).
void TTerViewDocument::SyncBreaks()
{
    std::set<int> now = BreakBlocks();
    if (now == breaks_)
        return;
    std::set<int> touched = now;
    touched.insert(breaks_.begin(), breaks_.end());
    QTextCursor c(doc_.get());
    for (int n : touched) {
        const QTextBlock b = doc_->findBlockByNumber(n), e = w_->doc.findBlockByNumber(n);
        if (!b.isValid() || !e.isValid())
            continue;
        c.setPosition(b.position());
        c.setBlockFormat(ViewBlockFormat(e, b, now.count(n) > 0));
    }
    breaks_ = std::move(now);
}

// Replays one change of the engine's document: the view still holds the text before it.
bool TTerViewDocument::Apply(int position, int removed, int added)
{
    QTextDocument &e = w_->doc;
    QTextDocument &v = *doc_;
    if (removed > kLargeChange || added > kLargeChange || position < 0)
        return false;
    // Qt counts the end of the last paragraph in the change; it is never removed nor added.
    const int vEnd = std::min(position + removed, v.characterCount() - 1);
    const int eEnd = std::min(position + added, e.characterCount() - 1);
    if (position > vEnd || position > eEnd)
        return false;
    // Only changes inside one cell, or wholly outside tables, are followed.
    const CellAt cell = CellOf(v, position);
    if (CellOf(v, vEnd) != cell || CellOf(e, position).row != cell.row || CellOf(e, position).column != cell.column ||
        CellOf(e, eEnd) != CellOf(e, position) || HasFrameMark(v, position, vEnd) || HasFrameMark(e, position, eEnd))
        return false;
    // A paragraph right after a table that becomes empty or stops being so changes the
    // table's bottom margin (see FormatTables): copied whole.
    {
        const QTextBlock vb = v.findBlock(position), eb = e.findBlock(position);
        if (eb.position() > 0 && e.characterAt(eb.position() - 1) == QChar(0xFDD1) &&
            (vb.length() == 1) != (eb.length() == 1 && e.findBlock(eEnd) == eb))
            return false;
    }
    // Paragraphs added to or taken from a list change the list's own numbering: copied whole.
    if (v.findBlock(position) != v.findBlock(vEnd) || e.findBlock(position) != e.findBlock(eEnd))
        for (QTextBlock b = e.findBlock(position); b.isValid() && b.position() <= eEnd; b = b.next())
            if (b.textList() || v.findBlock(position).textList())
                return false;
    QTextCursor c(&v);
    c.beginEditBlock();
    c.setPosition(position);
    c.setPosition(vEnd, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // The new text, fragment by fragment, a new block at every paragraph end.
    for (QTextBlock b = e.findBlock(position); b.isValid() && b.position() <= eEnd; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int from = std::max(fr.position(), position), to = std::min(fr.position() + fr.length(), eEnd);
            if (from >= to)
                continue;
            const QTextCharFormat f = ViewCharFormat(fr.charFormat());
            if (f.isImageFormat()) {
                for (int k = from; k < to; ++k)
                    c.insertImage(f.toImageFormat());
            } else {
                c.insertText(fr.text().mid(from - fr.position(), to - from), f);
            }
        }
        const int end = b.position() + b.length() - 1;
        if (end >= position && end < eEnd) {
            const QTextBlock next = b.next();
            c.insertBlock(next.blockFormat(), next.charFormat());
        }
    }
    // The touched paragraphs take the engine's formats (in view units, breaks included).
    const std::set<int> breaks = BreakBlocks();
    const int first = e.findBlock(position).blockNumber(), last = e.findBlock(eEnd).blockNumber();
    for (int n = first; n <= last; ++n) {
        const QTextBlock vb = v.findBlockByNumber(n), eb = e.findBlockByNumber(n);
        if (!vb.isValid() || !eb.isValid())
            break;
        c.setPosition(vb.position());
        c.setBlockFormat(ViewBlockFormat(eb, vb, breaks.count(n) > 0));
        c.setBlockCharFormat(eb.charFormat());
    }
    c.endEditBlock();
    return v.characterCount() == e.characterCount() && v.blockCount() == e.blockCount();
}

std::vector<TTerViewDocument::Floating> TTerViewDocument::FloatingPictures(int from, int to)
{
    std::vector<Floating> out;
    bool any = false;
    for (const auto &[id, p] : w_->pictures)
        any = any || p.floating;
    if (!any)
        return out;
    QTextDocument &d = Doc();
    for (QTextBlock b = d.findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.charFormat().isImageFormat())
                continue;
            const int id = fr.charFormat().intProperty(PR_PICT_ID);
            const auto pit = w_->pictures.find(id);
            if (pit != w_->pictures.end() && pit->second.floating)
                for (int k = 0; k < fr.length(); ++k)
                    out.push_back(Floating{fr.position() + k, id});
        }
    return out;
}

} // namespace kelvo::wp
