/*
 * Keeps a rich-text document in a QTextDocument that is never drawn, and converts it from and to
 * the rtf::Document model. Load clears everything and builds text, lists and tables from the
 * model; Save walks the Qt document and builds a model again. What Qt's formats cannot hold stays
 * in side tables (paraExtras, cellDefs, rowProps, pictures, inputs, fieldCodeFmt), reached through
 * ids stored as properties in the Qt formats, so an id must stay valid as long as text carries it.
 * Items without a character of their own, and marks on ranges, are held by text cursors, which
 * follow edits. The remaining methods translate positions, number the fonts in use and tell the
 * callback about actions.
 */
#include "TerWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

#include "lib/ter/TerCodes.h"
#include "lib/ter/TerLocali.h"

namespace kelvo::ter {

namespace {

// Packs as 0xRRGGBB, the layout that Color takes apart again; alpha is dropped.
rtf::Rgb Rgb(const QColor &c) { return rtf::Rgb(c.red()) << 16 | rtf::Rgb(c.green()) << 8 | rtf::Rgb(c.blue()); }

// FromQt must read back whatever is written here, since Load stores runs through this function and
// Save fetches them through the other. A property added on one side needs its partner on the
// other.
QTextCharFormat ToQt(const rtf::CharFormat &f)
{
    QTextCharFormat q;
    q.setFontFamilies({Q(f.font)});
    q.setFontPointSize(f.halfPoints / 2.0);
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontStrikeOut(f.strike);
    // Qt only gets on or off here; the exact kind travels in PR_UNDERLINE.
    q.setFontUnderline(f.underline != rtf::Underline::None);
    q.setProperty(PR_UNDERLINE, int(f.underline));
    q.setProperty(PR_CHARSET, f.charset);
    // Set only when true: FromQt reads a missing property as false, so visible text needs no
    // entry.
    if (f.hidden)
        q.setProperty(PR_HIDDEN, true);
    q.setVerticalAlignment(f.vertical == rtf::VertPos::Super ? QTextCharFormat::AlignSuperScript
                           : f.vertical == rtf::VertPos::Sub ? QTextCharFormat::AlignSubScript
                                                              : QTextCharFormat::AlignNormal);
    // The flag tells a colour chosen in the document from Qt's default foreground. FromQt ignores
    // a foreground without it, so setting only the brush would lose the colour on Save.
    if (f.color) {
        q.setForeground(Color(*f.color));
        q.setProperty(PR_HAS_COLOR, true);
    }
    if (f.highlight)
        q.setBackground(Color(*f.highlight));
    return q;
}

// Also has to cope with formats that ToQt did not make, so each missing property falls back to a
// default: Times New Roman, 24 half-points (12 pt), no underline, charset 0, no colour and no
// highlight.
rtf::CharFormat FromQt(const QTextCharFormat &q)
{
    rtf::CharFormat f;
    const QStringList fam = q.fontFamilies().toStringList();
    f.font = fam.isEmpty() ? "Times New Roman" : S(fam.front());
    // Sizes are rounded to half-points: 10.5 pt gives 21.
    f.halfPoints = q.hasProperty(QTextFormat::FontPointSize) ? int(std::lround(q.fontPointSize() * 2)) : 24;
    // Qt has a scale of weights, the model only bold or not: DemiBold and heavier count as bold.
    f.bold = q.fontWeight() >= QFont::DemiBold;
    f.italic = q.fontItalic();
    f.strike = q.fontStrikeOut();
    // The underline kind is the document's own; Qt's underline style may carry display marks.
    f.underline = q.hasProperty(PR_UNDERLINE) ? rtf::Underline(q.intProperty(PR_UNDERLINE))
                  : q.fontUnderline()         ? rtf::Underline::Single
                                              : rtf::Underline::None;
    f.charset = q.intProperty(PR_CHARSET);
    f.hidden = q.boolProperty(PR_HIDDEN);
    f.vertical = q.verticalAlignment() == QTextCharFormat::AlignSuperScript ? rtf::VertPos::Super
                 : q.verticalAlignment() == QTextCharFormat::AlignSubScript ? rtf::VertPos::Sub
                                                                            : rtf::VertPos::Normal;
    if (q.boolProperty(PR_HAS_COLOR))
        f.color = Rgb(q.foreground().color());
    if (q.hasProperty(QTextFormat::BackgroundBrush) && q.background().style() != Qt::NoBrush)
        f.highlight = Rgb(q.background().color());
    return f;
}

// Makes the image registered with the Qt document. Kinds other than PNG and JPEG, and data that
// fails to load, give a small grey square. The picture's own data is not touched, and Save writes
// that data, not this image.
QImage ImageOf(const rtf::Picture &p)
{
    QImage img;
    if (p.kind == rtf::PictureKind::Png || p.kind == rtf::PictureKind::Jpeg)
        img.loadFromData(p.data.data(), int(p.data.size()));
    if (img.isNull()) {
        img = QImage(8, 8, QImage::Format_RGB32);
        img.fill(Qt::lightGray);
    }
    return img;
}

} // namespace

namespace {
// The engine's document is never drawn (the page view and the printout lay out their own
// copies). This layout spares laying it out on every edit, and having one makes the document
// report each change with its place (Qt reports changes only to a document with a layout).
class TNoLayout : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter *, const PaintContext &) override {}
    // -1 is Qt's answer for "no position here".
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    // Deliberately empty: reacting to edits here is the cost this class avoids.
    void documentChanged(int, int, int) override {}
};
}

// The document takes ownership of the layout. It is installed first because contentsChange depends
// on it, and Clear comes last to fill slot 0 of the side tables before any other method reads
// them.
TTerWindow::TTerWindow(int s) : cur(&doc), style(s)
{
    doc.setDocumentLayout(new TNoLayout(&doc));
    // Counts content changes of the document, those made by Load and Clear included, so a
    // differing stamp means the content may differ.
    QObject::connect(&doc, &QTextDocument::contentsChange, [this](int, int, int) { ++changeStamp; });
    doc.setUndoRedoEnabled(true);
    Clear();
}

// Entry 0 of each table is a default on purpose: a format without an id property reads as id 0.
// Real cell and row ids thus start at 1, and Save treats 0 there as "none". The counters for field
// and input ids are not reset, so they keep rising from one document to the next.
void TTerWindow::Clear()
{
    doc.clear();
    meta = rtf::Document{};
    pictures.clear();
    inputs.clear();
    fieldCodeFmt.clear();
    paraExtras.assign(1, rtf::ParaFormat{});
    cellDefs.assign(1, rtf::CellDef{});
    rowProps.assign(1, rtf::Row{});
    anchors.clear();
    marks.clear();
    fonts.assign(1, TerFont{"Times New Roman", 240});  // id 0 is never a picture
    cur = QTextCursor(&doc);
}

// Accepts three forms: line and column, a negative line for the cursor's own line, and an absolute
// position in line with a negative column. The column is held within the block, whose length
// counts the paragraph mark: for "abc" at position 100, column 9 gives 103, the place before the
// mark. An unknown line gives -1.
int TTerWindow::AbsOf(int line, int col) const
{
    if (col < 0 && line >= 0)
        return line;  // already absolute
    const QTextBlock b = doc.findBlockByNumber(line < 0 ? cur.blockNumber() : line);
    if (!b.isValid())
        return -1;
    return b.position() + std::clamp(col, 0, b.length() - 1);
}

// Reverse of AbsOf. On false, line and col keep the values the caller gave them.
bool TTerWindow::RowColOf(int abs, int &line, int &col) const
{
    const QTextBlock b = doc.findBlock(abs);
    if (!b.isValid() || abs < 0)
        return false;
    line = b.blockNumber();
    col = abs - b.position();
    return true;
}

// A position outside the document is moved to its nearest end; a QTextDocument has at least one
// character, the last paragraph mark, so the range is never empty. The const_cast is needed
// because QTextCursor only takes a non-const document; making the cursor changes nothing in it.
QTextCursor TTerWindow::CursorAt(int abs) const
{
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(std::clamp(abs, 0, doc.characterCount() - 1));
    return c;
}

// The layout is built from the output of Save, which drops the zero-width spaces (U+200B) standing
// for empty fields. They are therefore left out of the offset: in "a", U+200B, "b", column 2
// becomes offset 1.
rtf::layout::TextPosition TTerWindow::LayoutPositionOf(int abs) const
{
    const QTextBlock b = doc.findBlock(std::clamp(abs, 0, doc.characterCount() - 1));
    if (!b.isValid())
        return {};
    const int col = std::clamp(abs - b.position(), 0, b.length() - 1);
    const QString text = b.text();
    int offset = 0;
    for (int i = 0; i < col && i < text.size(); ++i)
        offset += text.at(i) != QChar(0x200B);
    return rtf::layout::TextPosition{b.blockNumber(), offset};
}

// Each call saves the whole document into a new model, so the result shows the state at the time
// of the call. Only the cache is kept between calls; it is made on first use.
rtf::layout::PageLayout TTerWindow::PagedLayout()
{
    if (!layoutCache)
        layoutCache = std::make_unique<rtf::layout::LayoutCache>();
    return rtf::layout::PageLayout(Save(), *layoutCache);
}

// Reverse of LayoutPositionOf. With the text U+200B, "ab", offset 0 gives column 1 and offset 1
// gives column 2. An offset beyond the text ends at the paragraph mark; a paragraph that does not
// exist gives -1.
int TTerWindow::AbsOfLayoutPosition(rtf::layout::TextPosition p) const
{
    const QTextBlock b = doc.findBlockByNumber(p.paragraph);
    if (p.paragraph < 0 || !b.isValid())
        return -1;
    const QString text = b.text();
    int col = 0, seen = 0;
    // Past the placeholders before the character: typing there goes after them, as the saved text has it.
    while (col < text.size() && (seen < p.offset || text.at(col) == QChar(0x200B))) {
        seen += text.at(col) != QChar(0x200B);
        ++col;
    }
    return b.position() + std::min(col, b.length() - 1);
}

int TTerWindow::Notify(int message, int kind, int value)
{
    if (!callback)
        return 0;
    // A depth counter and not a flag, because the callback may call back into the engine and cause
    // another notification.
    ++notifying;
    const int r = callback(this, message, kind, value);
    --notifying;
    return r;
}

// Tells whether the action may go on. The callback's return value plays no part: it refuses by
// having ignoreCommand set while it runs. The flag is cleared before, so that an old refusal does
// not count, and after, so that this one does not reach the next action. Without a callback the
// answer is true.
bool TTerWindow::BeforeAction(int kind, int value)
{
    ignoreCommand = false;
    Notify(TER_BEFORE_ACTION, kind, value);
    const bool go = !ignoreCommand;
    ignoreCommand = false;
    return go;
}

// The order is fixed: first the action, then the general news that the document changed.
void TTerWindow::AfterEdit(int kind, int value)
{
    Notify(TER_ACTION, kind, value);
    Notify(TER_MODIFIED, 0, 0);
}

QTextCharFormat TTerWindow::CharFormatOf(const TerFont &f) const
{
    rtf::CharFormat c;
    c.font = f.name;
    // Ten twips make a half-point, so 240 twips become 24, which is 12 pt. The lower bound of 2
    // keeps the size at 1 pt or more.
    c.halfPoints = std::max(2, f.twips / 10);
    c.bold = f.style & ST_BOLD;
    c.italic = f.style & ST_ITALIC;
    c.underline = (f.style & ST_ULINE) ? rtf::Underline::Single : rtf::Underline::None;
    c.strike = f.style & ST_STRIKE;
    c.hidden = f.style & ST_HIDDEN;
    // Superscript wins when both bits are set.
    c.vertical = (f.style & ST_SUPSCR) ? rtf::VertPos::Super : (f.style & ST_SUBSCR) ? rtf::VertPos::Sub : rtf::VertPos::Normal;
    // Colour 0 counts as "none chosen", matching FontIdOf, which reports 0 for text without a
    // colour; explicit black and the default colour are thus the same here.
    if (f.color)
        c.color = f.color;
    QTextCharFormat q = ToQt(c);
    if (f.style & ST_PROTECT)
        q.setProperty(PR_PROTECT, true);
    return q;
}

// Pictures and fonts share one range of ids: Load gives each picture a row in fonts, so its stored
// id can be returned directly. Other formats are turned into a TerFont, looked up by value and
// appended if new. Rows are not removed until Clear, which keeps ids already handed out valid. A
// negative pos leaves out the marks, which belong to a place and not to the format.
int TTerWindow::FontIdOf(const QTextCharFormat &q, int pos)
{
    if (q.isImageFormat() && q.hasProperty(PR_PICT_ID))
        return q.intProperty(PR_PICT_ID);
    const rtf::CharFormat c = FromQt(q);
    TerFont f;
    f.name = c.font;
    f.twips = c.halfPoints * 10;
    if (c.bold) f.style |= ST_BOLD;
    if (c.italic) f.style |= ST_ITALIC;
    if (c.underline != rtf::Underline::None) f.style |= ST_ULINE;
    if (c.strike) f.style |= ST_STRIKE;
    if (c.hidden) f.style |= ST_HIDDEN;
    if (c.vertical == rtf::VertPos::Super) f.style |= ST_SUPSCR;
    if (c.vertical == rtf::VertPos::Sub) f.style |= ST_SUBSCR;
    if (q.boolProperty(PR_PROTECT)) f.style |= ST_PROTECT;
    f.color = c.color.value_or(0);
    // White stands for "no highlight".
    f.bkColor = c.highlight.value_or(0xFFFFFF);
    if (pos >= 0) {
        if (MarkAt(pos, true)) f.style |= ST_WAVE_MARK;
        if (const Mark *m = MarkAt(pos, false)) f.auxId = m->auxId;
    }
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f)
            return int(i);
    fonts.push_back(f);
    return int(fonts.size() - 1);
}

// Gives [from, to) a new mark of one kind, or none, so that marks of that kind do not overlap.
// setAux selects the marks with an auxiliary id, otherwise the wave marks are meant; the other
// kind stays as it is. For a mark over [5, 15) and a call for [8, 10), the pieces [5, 8) and [10,
// 15) remain, and the new mark, if on, fills the gap.
void TTerWindow::SetMark(int from, int to, bool wave, bool on, uint32_t color, int auxId, bool setAux)
{
    if (to < from)
        std::swap(from, to);
    // Cut the marks of this kind out of [from, to).
    std::vector<Mark> kept;
    for (Mark &m : marks) {
        const bool sameKind = setAux ? !m.wave : m.wave;
        const int a = m.a.position(), b = m.b.position();
        // Marks outside the range are kept. A mark whose ends have met, as happens when its text
        // is deleted, is dropped if it is of the kind being changed.
        if (!sameKind || b <= from || a >= to || a >= b) {
            if (a < b || !sameKind)
                kept.push_back(m);
            continue;
        }
        // Both this case and the next can apply to one mark, when the range lies inside it. The
        // copies keep the colour and id of the old mark and differ in one end only.
        if (a < from) {
            Mark left = m;
            left.b = CursorAt(from);
            kept.push_back(left);
        }
        if (b > to) {
            Mark right = m;
            right.a = CursorAt(to);
            kept.push_back(right);
        }
    }
    marks = std::move(kept);
    if (on && from < to) {
        Mark m;
        m.a = CursorAt(from);
        m.b = CursorAt(to);
        m.wave = wave && !setAux;
        m.color = color;
        m.auxId = auxId;
        // An auxiliary id of 0 means "no id", so such a call only clears the range.
        if (!setAux || auxId != 0)
            marks.push_back(m);
    }
}

// The end is exclusive: a mark over [5, 8) covers 5, 6 and 7. The pointer leads into marks and is
// good only until that vector changes.
const TTerWindow::Mark *TTerWindow::MarkAt(int pos, bool wave) const
{
    for (const Mark &m : marks)
        if (m.wave == wave && m.a.position() <= pos && pos < m.b.position())
            return &m;
    return nullptr;
}

// Finds the entry equal to x, or appends one. The caller's own id is tried first, so a paragraph
// keeps its id when nothing changed. Paragraphs with equal formats share an entry, so an entry
// must not be altered in place: that would change the others too.
int TTerWindow::ExtrasId(const rtf::ParaFormat &x, int own)
{
    if (own >= 0 && size_t(own) < paraExtras.size() && paraExtras[size_t(own)] == x)
        return own;
    for (size_t k = 0; k < paraExtras.size(); ++k)
        if (paraExtras[k] == x)
            return int(k);
    paraExtras.push_back(x);
    return int(paraExtras.size() - 1);
}

// ---- model → document ----

void TTerWindow::Load(const rtf::Document &d)
{
    // Clear must come first: it empties the side tables that the steps below fill, and ids from
    // the old document would otherwise lead to wrong entries.
    Clear();
    // Building the document must not become something the user can undo; undo is switched on again
    // once all is in place.
    doc.setUndoRedoEnabled(false);
    // Keeps everything except the content, which from here on lives in the Qt document. The
    // emptied sections stay in the list, because Save fills them again by index.
    meta = d;
    for (rtf::Section &s : meta.sections)
        s.blocks.clear();
    defTabWidth = d.defaultTab;
    doc.setDefaultFont(QFont(Q(d.defaultFont)));
    QTextCursor c(&doc);
    bool freshBlock = true;  // the cursor's block is empty and not yet used

    auto paraId = [&](const rtf::ParaFormat &pf) { return ExtrasId(pf); };
    auto blockFormat = [&](const rtf::ParaFormat &pf) {
        QTextBlockFormat b;
        b.setAlignment(pf.align == rtf::Align::Center ? Qt::AlignHCenter
                       : pf.align == rtf::Align::Right ? Qt::AlignRight
                       : pf.align == rtf::Align::Justify ? Qt::AlignJustify
                                                         : Qt::AlignLeft);
        b.setLeftMargin(Pt(pf.left));
        b.setRightMargin(Pt(pf.right));
        b.setTextIndent(Pt(pf.first));
        b.setTopMargin(Pt(pf.before));
        b.setBottomMargin(Pt(pf.after));
        // Line spacing has three forms: a multiple in 240ths of a line (360 becomes 150 percent),
        // a negative value for an exact height and a positive one for a minimum height. Zero sets
        // nothing, and Save reads that back as zero.
        if (pf.lineMultiple && pf.lineSpacing > 0)
            b.setLineHeight(pf.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (pf.lineSpacing < 0)
            b.setLineHeight(Pt(-pf.lineSpacing), QTextBlockFormat::FixedHeight);
        else if (pf.lineSpacing > 0)
            b.setLineHeight(Pt(pf.lineSpacing), QTextBlockFormat::MinimumHeight);
        QList<QTextOption::Tab> tabs;
        for (const rtf::TabStop &t : pf.tabs)
            tabs.append(QTextOption::Tab(Pt(t.pos), t.align == rtf::TabAlign::Right    ? QTextOption::RightTab
                                                    : t.align == rtf::TabAlign::Center ? QTextOption::CenterTab
                                                    : t.align == rtf::TabAlign::Decimal ? QTextOption::DelimiterTab
                                                                                        : QTextOption::LeftTab,
                                         t.align == rtf::TabAlign::Decimal ? QChar(',') : QChar()));
        b.setTabPositions(tabs);
        if (pf.pageBreakBefore)
            b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (pf.shading.fill)
            b.setBackground(Color(*pf.shading.fill));
        // The entry holds the complete ParaFormat, so settings with no Qt counterpart, such as the
        // list override and tab leaders, survive until Save.
        b.setProperty(PR_PARA_ID, paraId(pf));
        return b;
    };

    std::map<std::pair<int, int>, QTextList *> lists;
    auto fillParagraph = [&](QTextCursor &cc, const rtf::Paragraph &p, int section) {
        // setBlockFormat replaces the whole format. That matters because insertBlock gives a new
        // block the format of the one before, whose id and section number would otherwise carry
        // over.
        QTextBlockFormat bf = blockFormat(p.fmt);
        if (section > 0)
            bf.setProperty(PR_SECTION, section);
        cc.setBlockFormat(bf);
        cc.setBlockCharFormat(ToQt(p.markFmt));
        if (p.fmt.listOverride > 0) {
            // Paragraphs with the same override and level join one QTextList, even with other
            // paragraphs between them. The decimal style is only Qt's side of it: Save takes list
            // data from the paragraph's paraExtras entry and does not read the QTextList.
            auto key = std::make_pair(p.fmt.listOverride, p.fmt.listLevel);
            auto it = lists.find(key);
            if (it == lists.end() || !it->second) {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDecimal);
                lf.setIndent(p.fmt.listLevel + 1);
                lf.setNumberSuffix(".");
                lists[key] = cc.createList(lf);
                // Keep the indents of the paragraph, not the list's (merging keeps the list).
                QTextBlockFormat indents;
                indents.setLeftMargin(bf.leftMargin());
                indents.setTextIndent(bf.textIndent());
                indents.setIndent(0);
                cc.mergeBlockFormat(indents);
            } else {
                it->second->add(cc.block());
            }
        }
        for (const rtf::Inline &item : p.content) {
            if (auto *r = std::get_if<rtf::TextRun>(&item)) {
                QString t = Q(r->text);
                // insertText would start a new paragraph at '\n'; the line separator keeps the
                // break inside this one. Save turns it back.
                t.replace('\n', QChar::LineSeparator);
                cc.insertText(t, ToQt(r->fmt));
            } else if (auto *pic = std::get_if<rtf::Picture>(&item)) {
                TerFont pf;
                // The row added to fonts reserves the number, so no font can get the same id.
                pf.pictId = int(fonts.size());
                pf.name = "picture";
                fonts.push_back(pf);
                const int id = pf.pictId;
                pictures[id] = *pic;
                const QString name = QStringLiteral("kelvo-pict:%1").arg(id);
                doc.addResource(QTextDocument::ImageResource, QUrl(name), ImageOf(*pic));
                QTextImageFormat img;
                img.setName(name);
                // Cropping is taken off after scaling: a goal width of 3000 at 50 percent with 100
                // and 200 cropped leaves 1200 twips, or 60 pt. Heavy cropping can give zero or
                // less, hence the minimum of 1 twip.
                const int w = pic->goalW * pic->scaleX / 100 - pic->cropL - pic->cropR;
                const int h = pic->goalH * pic->scaleY / 100 - pic->cropT - pic->cropB;
                img.setWidth(Pt(std::max(w, 1)));
                img.setHeight(Pt(std::max(h, 1)));
                // Save finds the picture by this id and writes the entry in pictures; the width
                // and height of the Qt image are not read back, so a change of size has to reach
                // that entry.
                img.setProperty(PR_PICT_ID, id);
                cc.insertImage(img);
            } else if (auto *f = std::get_if<rtf::Field>(&item)) {
                const int id = nextFieldId++;
                fieldCodeFmt[id] = f->fmt;
                bool any = false;
                for (const rtf::TextRun &r : f->result) {
                    QTextCharFormat q = ToQt(r.fmt);
                    // Every run of the result carries the same id, by which Save joins the runs
                    // into one field again.
                    q.setProperty(PR_FIELD_ID, id);
                    q.setProperty(PR_FIELD_CODE, Q(f->code));
                    QString t = Q(r.text);
                    t.replace('\n', QChar::LineSeparator);
                    if (!t.isEmpty()) {
                        cc.insertText(t, q);
                        any = true;
                    }
                }
                if (!any) {
                    // A field without shown text still has its place.
                    QTextCharFormat q = ToQt(f->fmt);
                    q.setProperty(PR_FIELD_ID, id);
                    q.setProperty(PR_FIELD_CODE, Q(f->code));
                    cc.insertText(QString(QChar(0x200B)), q);
                }
            } else if (auto *in = std::get_if<rtf::InputField>(&item)) {
                const int id = nextInputId++;
                inputs[id] = TerInputField{in->name, in->maxLength, 0};
                QTextCharFormat q = ToQt(in->fmt);
                q.setProperty(PR_INPUT_ID, id);
                // As with fields, an empty input field needs one character to carry its id; Save
                // removes the placeholder.
                cc.insertText(in->text.empty() ? QString(QChar(0x200B)) : Q(in->text), q);
            } else {
                // Any other item takes no character in the text. It is kept whole beside a cursor
                // at its place, and Save puts it back there.
                anchors.push_back(Anchor{cc, item});
                anchors.back().at.setPosition(cc.position());
                anchors.back().at.setKeepPositionOnInsert(true);  // text typed here goes after it
            }
        }
    };

    auto insertBlocks = [&](const std::vector<rtf::Block> &blocks, int section) {
        // The number is put on one paragraph only, the first one standing directly in a later
        // section; Save changes section when it meets that number. Section 0 needs none.
        bool firstOfSection = section > 0;
        for (const rtf::Block &b : blocks) {
            if (auto *p = std::get_if<rtf::Paragraph>(&b)) {
                // A new document and the place after a table already offer an empty block. Using
                // it first avoids an extra empty paragraph: for two paragraphs only one block is
                // inserted.
                if (!freshBlock)
                    c.insertBlock();
                freshBlock = false;
                fillParagraph(c, *p, firstOfSection ? section : 0);
                firstOfSection = false;
                continue;
            }
            const rtf::Table &t = std::get<rtf::Table>(b);
            if (t.rows.empty())
                continue;
            // Rows may differ in length but a Qt table is a full grid, so the longest row decides
            // and shorter ones are filled up with default cells.
            size_t cols = 0;
            for (const rtf::Row &r : t.rows)
                cols = std::max(cols, r.defs.size());
            if (cols == 0)
                continue;
            freshBlock = false;
            QTextTableFormat tf;
            tf.setCellPadding(0);
            tf.setCellSpacing(0);
            tf.setBorder(0);
            QTextTable *table = c.insertTable(int(t.rows.size()), int(cols), tf);
            for (size_t r = 0; r < t.rows.size(); ++r) {
                const rtf::Row &row = t.rows[r];
                // Row settings without the cells, whose definitions go to cellDefs one by one. Qt
                // has no format for rows, so each cell of the row is given the row's id.
                rtf::Row props = row;
                props.defs.clear();
                props.cells.clear();
                rowProps.push_back(props);
                const int rowId = int(rowProps.size() - 1);
                int prevEdge = row.leftEdge;
                for (size_t k = 0; k < cols; ++k) {
                    QTextTableCell cell = table->cellAt(int(r), int(k));
                    rtf::CellDef def = k < row.defs.size() ? row.defs[k] : rtf::CellDef{};
                    const int edge = def.rightEdge;
                    // The model gives right edges, cellDefs keeps widths. With a left edge of 0,
                    // edges 1000 and 2500 are stored as 1000 and 1500, so that a cell's width does
                    // not depend on its neighbours. Save adds them up again. Cells beyond the
                    // row's definitions get 1440 twips, one inch.
                    def.rightEdge = k < row.defs.size() ? edge - prevEdge : 1440;
                    prevEdge = k < row.defs.size() ? edge : prevEdge + 1440;
                    if (k < row.cells.size()) {
                        QTextCursor cc = cell.firstCursorPosition();
                        bool first = true;
                        for (const rtf::Paragraph &p : row.cells[k].paras) {
                            // A new cell already has one empty block, which takes the first
                            // paragraph.
                            if (!first)
                                cc.insertBlock();
                            first = false;
                            fillParagraph(cc, p, 0);
                        }
                    }
                    // The cell's format shares its character with the first paragraph mark: set it last.
                    QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    cellDefs.push_back(def);
                    cf.setProperty(PR_CELL_ID, int(cellDefs.size() - 1));
                    cf.setProperty(PR_ROW_ID, rowId);
                    if (def.shading.fill)
                        cf.setBackground(Color(*def.shading.fill));
                    cf.setVerticalAlignment(def.valign == rtf::VAlign::Center   ? QTextCharFormat::AlignMiddle
                                            : def.valign == rtf::VAlign::Bottom ? QTextCharFormat::AlignBottom
                                                                                : QTextCharFormat::AlignTop);
                    // These borders, like the fill and alignment above, are only Qt's copy: Save
                    // takes them from the cellDefs entry, so a change must be made there to be
                    // kept.
                    auto side = [&](const rtf::Border &bd, auto setWidth, auto setStyle) {
                        (cf.*setWidth)(bd.present() ? Pt(bd.width) : 0.0);
                        (cf.*setStyle)(bd.present() ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
                    };
                    side(def.top, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle);
                    side(def.bottom, &QTextTableCellFormat::setBottomBorder, &QTextTableCellFormat::setBottomBorderStyle);
                    side(def.left, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle);
                    side(def.right, &QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderStyle);
                    cell.setFormat(cf);
                }
            }
            // Merges: across (\clmgf + \clmrg) and down (\clvmgf + \clvmrg).
            for (size_t r = 0; r < t.rows.size(); ++r) {
                const auto &defs = t.rows[r].defs;
                for (size_t k = 0; k < defs.size(); ++k) {
                    // Merging waits until all cells are filled, because afterwards cellAt returns
                    // the covering cell for each covered place and the loop above would write into
                    // it. A first cell followed by two merged ones gives a span of 3; both counts
                    // stop at the edge of the table.
                    int span = 1, down = 1;
                    if (defs[k].mergeFirst)
                        while (k + span < defs.size() && defs[k + span].merged)
                            ++span;
                    if (defs[k].vmergeFirst)
                        while (r + down < t.rows.size() && k < t.rows[r + down].defs.size() && t.rows[r + down].defs[k].vmerged)
                            ++down;
                    if (span > 1 || down > 1)
                        table->mergeCells(int(r), int(k), down, span);
                }
            }
            // The last position in the table is still inside its last cell; one block further is
            // the paragraph after the table.
            c = table->lastCursorPosition();
            c.movePosition(QTextCursor::NextBlock);
            freshBlock = true;  // Qt keeps a block after every table
        }
    };

    for (size_t s = 0; s < d.sections.size(); ++s)
        insertBlocks(d.sections[s].blocks, int(s));
    doc.setUndoRedoEnabled(true);
    // Filling the document marked it as changed, so Qt's flag and the engine's own are both reset
    // at the end.
    doc.setModified(false);
    modified = false;
    cur = QTextCursor(&doc);
}

// ---- document → model ----

rtf::Document TTerWindow::Save() const
{
    rtf::Document d = meta;
    // A document that was never loaded has no section, and target below needs at least one.
    if (d.sections.empty())
        d.sections.emplace_back();
    for (rtf::Section &s : d.sections)
        s.blocks.clear();
    d.defaultTab = defTabWidth;

    // Anchored items by position, in the order they were placed.
    std::multimap<int, const rtf::Inline *> anchored;
    for (const Anchor &a : anchors)
        anchored.emplace(a.at.position(), &a.item);

    auto paragraphOf = [&](const QTextBlock &block) {
        rtf::Paragraph p;
        const QTextBlockFormat bf = block.blockFormat();
        const int pid = bf.intProperty(PR_PARA_ID);
        // Starts from the stored format and then overwrites what Qt can express, so edits made in
        // the Qt formats win and the rest comes from the entry. A paragraph without an id uses
        // entry 0, the default.
        p.fmt = pid >= 0 && size_t(pid) < paraExtras.size() ? paraExtras[size_t(pid)] : rtf::ParaFormat{};
        const Qt::Alignment al = bf.alignment() & Qt::AlignHorizontal_Mask;
        p.fmt.align = al & Qt::AlignHCenter ? rtf::Align::Center
                      : al & Qt::AlignRight ? rtf::Align::Right
                      : al & Qt::AlignJustify ? rtf::Align::Justify
                                              : rtf::Align::Left;
        p.fmt.left = Twips(bf.leftMargin());
        p.fmt.right = Twips(bf.rightMargin());
        p.fmt.first = Twips(bf.textIndent());
        p.fmt.before = Twips(bf.topMargin());
        p.fmt.after = Twips(bf.bottomMargin());
        // Mirrors blockFormat in Load: 150 percent becomes 360 again, and an exact height gets its
        // negative sign back.
        switch (QTextBlockFormat::LineHeightTypes(bf.lineHeightType())) {
        case QTextBlockFormat::ProportionalHeight:
            p.fmt.lineMultiple = true;
            p.fmt.lineSpacing = int(std::lround(bf.lineHeight() * 240.0 / 100.0));
            break;
        case QTextBlockFormat::FixedHeight:
            p.fmt.lineMultiple = false;
            p.fmt.lineSpacing = -Twips(bf.lineHeight());
            break;
        case QTextBlockFormat::MinimumHeight:
            p.fmt.lineMultiple = false;
            p.fmt.lineSpacing = Twips(bf.lineHeight());
            break;
        default:
            p.fmt.lineMultiple = false;
            p.fmt.lineSpacing = 0;
            break;
        }
        // The stops come from Qt, so the stored ones are dropped first. A stop that was moved
        // finds no stored stop at its new position and keeps the default leader.
        p.fmt.tabs.clear();
        for (const QTextOption::Tab &t : bf.tabPositions()) {
            rtf::TabStop ts;
            ts.pos = Twips(t.position);
            ts.align = t.type == QTextOption::RightTab ? rtf::TabAlign::Right
                       : t.type == QTextOption::CenterTab ? rtf::TabAlign::Center
                       : t.type == QTextOption::DelimiterTab ? rtf::TabAlign::Decimal
                                                             : rtf::TabAlign::Left;
            p.fmt.tabs.push_back(ts);
        }
        // Leaders are held beside the stops (Qt has none): match them by position.
        if (pid >= 0 && size_t(pid) < paraExtras.size())
            for (rtf::TabStop &ts : p.fmt.tabs)
                for (const rtf::TabStop &old : paraExtras[size_t(pid)].tabs)
                    if (old.pos == ts.pos)
                        ts.leader = old.leader;
        p.fmt.pageBreakBefore = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        // The reset matters: without it, a fill that was removed from the paragraph would come
        // back from the stored entry.
        if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
            p.fmt.shading.fill = Rgb(bf.background().color());
        else
            p.fmt.shading.fill.reset();
        p.markFmt = FromQt(block.charFormat());

        const int blockEnd = block.position() + block.length() - 1;
        auto emitAnchors = [&](int from, int to) {  // [from, to)
            for (auto it = anchored.lower_bound(from); it != anchored.end() && it->first < to; ++it)
                p.content.push_back(*it->second);
        };
        // Remembers what the last piece belonged to: a field's id, the negative of an input
        // field's id, or 0 for anything else. This keeps two neighbouring fields apart while the
        // pieces of one field are joined.
        int lastFieldId = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat q = frag.charFormat();
            const QString text = frag.text();
            // Anchors inside the fragment split it.
            int start = frag.position();
            const int end = start + frag.length();
            // Walks the fragment and acts only at an anchor or at the end; start marks the first
            // character not yet written. A fragment over [10, 15) with an anchor at 12 gives the
            // text of 10 to 12, the anchor, then 12 to 15. An anchor exactly at the end is left to
            // the next fragment or to the call after the loop.
            for (int pos = start; pos <= end; ++pos) {
                const bool atAnchor = pos < end && anchored.count(pos);
                if (!atAnchor && pos < end)
                    continue;
                if (pos > start) {
                    QString chunk = text.mid(start - frag.position(), pos - start);
                    if (q.isImageFormat() && q.hasProperty(PR_PICT_ID)) {
                        auto pit = pictures.find(q.intProperty(PR_PICT_ID));
                        // Each picture is one character, and a fragment holds several when their
                        // formats are equal, so the picture is written once per character.
                        for (qsizetype i = 0; i < chunk.size(); ++i)
                            if (pit != pictures.end())
                                p.content.emplace_back(pit->second);
                    } else if (q.hasProperty(PR_FIELD_ID)) {
                        const int fid = q.intProperty(PR_FIELD_ID);
                        chunk.remove(QChar(0x200B));
                        chunk.replace(QChar::LineSeparator, '\n');
                        rtf::TextRun r{S(chunk), FromQt(q)};
                        // A field whose result has several formats arrives as several fragments;
                        // the later ones add a run to the field begun by the first.
                        if (fid == lastFieldId && !p.content.empty() && std::holds_alternative<rtf::Field>(p.content.back())) {
                            if (!r.text.empty())
                                std::get<rtf::Field>(p.content.back()).result.push_back(r);
                        } else {
                            rtf::Field f;
                            f.code = S(q.stringProperty(PR_FIELD_CODE));
                            auto fit = fieldCodeFmt.find(fid);
                            f.fmt = fit != fieldCodeFmt.end() ? fit->second : FromQt(q);
                            // With the placeholder removed the text may be empty; the field is
                            // still written, only without a result.
                            if (!r.text.empty())
                                f.result.push_back(r);
                            p.content.emplace_back(std::move(f));
                        }
                        // This branch finishes the step itself, since the common path below would
                        // set lastFieldId to 0 and the next piece of the same field would begin a
                        // new one.
                        lastFieldId = fid;
                        start = pos;
                        if (atAnchor) emitAnchors(pos, pos + 1);
                        continue;
                    } else if (q.hasProperty(PR_INPUT_ID)) {
                        const int iid = q.intProperty(PR_INPUT_ID);
                        chunk.remove(QChar(0x200B));
                        if (iid == -lastFieldId && !p.content.empty() && std::holds_alternative<rtf::InputField>(p.content.back())) {
                            // An input field has a single format, so later pieces add only their
                            // text and the first piece's format stands.
                            std::get<rtf::InputField>(p.content.back()).text += S(chunk);
                        } else {
                            rtf::InputField in;
                            auto iit = inputs.find(iid);
                            if (iit != inputs.end()) {
                                in.name = iit->second.name;
                                in.maxLength = iit->second.maxLength;
                            }
                            in.text = S(chunk);
                            in.fmt = FromQt(q);
                            p.content.emplace_back(std::move(in));
                        }
                        lastFieldId = -iid;
                        start = pos;
                        if (atAnchor) emitAnchors(pos, pos + 1);
                        continue;
                    } else {
                        chunk.replace(QChar::LineSeparator, '\n');
                        chunk.remove(QChar(0x200B));
                        rtf::TextRun r{S(chunk), FromQt(q)};
                        if (!r.text.empty()) {
                            // Qt splits text wherever any property differs, also those that FromQt
                            // leaves out. Runs that come out equal are joined again; clearing the
                            // text then keeps the run from being added a second time.
                            if (!p.content.empty())
                                if (auto *last = std::get_if<rtf::TextRun>(&p.content.back()); last && last->fmt == r.fmt) {
                                    last->text += r.text;
                                    r.text.clear();
                                }
                            if (!r.text.empty())
                                p.content.emplace_back(std::move(r));
                        }
                    }
                    lastFieldId = 0;
                }
                if (atAnchor) {
                    emitAnchors(pos, pos + 1);
                    lastFieldId = 0;
                }
                start = pos;
            }
        }
        // Anchors at the paragraph mark are not reached by the loop, which covers only text; in an
        // empty paragraph this is the only place they are written.
        emitAnchors(blockEnd, blockEnd + 1);
        return p;
    };

    std::function<void(QTextFrame *, std::vector<rtf::Block> *, size_t &)> walk;
    size_t section = 0;
    // Returns a pointer into d.sections, so that vector must not grow during the walk. An index
    // too high is taken as the last section.
    auto target = [&](size_t s) { return &d.sections[std::min(s, d.sections.size() - 1)].blocks; };
    walk = [&](QTextFrame *frame, std::vector<rtf::Block> *out, size_t &sec) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                QTextTable *table = qobject_cast<QTextTable *>(child);
                if (!table)
                    continue;
                rtf::Table t;
                for (int r = 0; r < table->rows(); ++r) {
                    rtf::Row row;
                    int edge = 0;
                    bool first = true;
                    for (int k = 0; k < table->columns(); ++k) {
                        const QTextTableCell cell = table->cellAt(r, k);
                        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                        const int cid = cf.intProperty(PR_CELL_ID);
                        rtf::CellDef def = cid > 0 && size_t(cid) < cellDefs.size() ? cellDefs[size_t(cid)] : rtf::CellDef{};
                        // A cell without an id has no stored width and gets one inch.
                        if (cid <= 0)
                            def.rightEdge = 1440;
                        if (first) {
                            const int rid = cf.intProperty(PR_ROW_ID);
                            if (rid > 0 && size_t(rid) < rowProps.size())
                                row = rowProps[size_t(rid)];
                            row.defs.clear();
                            row.cells.clear();
                            edge = row.leftEdge;
                            first = false;
                        }
                        // For a place covered by a merge, cellAt returns the covering cell, whose
                        // own row and column then differ from the ones asked for. In a merged 2 by
                        // 2 block, (0,0) gets both first flags, (0,1) is merged, (1,0) is vmerged
                        // and (1,1) is both.
                        const bool covered = cell.row() != r || cell.column() != k;
                        def.mergeFirst = !covered && cell.columnSpan() > 1;
                        def.merged = covered && cell.row() == r;
                        def.vmergeFirst = !covered && cell.rowSpan() > 1;
                        def.vmerged = covered && cell.row() != r;
                        if (covered && cell.row() != r && cell.column() != k) {
                            def.vmerged = true;
                            def.merged = true;
                        }
                        // Turns widths back into right edges, counted from the row's left edge:
                        // 1000 and 1500 become 1000 and 2500.
                        edge += def.rightEdge;
                        def.rightEdge = edge;
                        row.defs.push_back(def);
                        rtf::Cell out;
                        // The content is written once, by the covering cell; covered places get an
                        // empty paragraph below, so that every cell has at least one.
                        if (!covered)
                            for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                                if (ci.currentBlock().isValid())
                                    out.paras.push_back(paragraphOf(ci.currentBlock()));
                        if (out.paras.empty())
                            out.paras.emplace_back();
                        row.cells.push_back(std::move(out));
                    }
                    t.rows.push_back(std::move(row));
                }
                out->emplace_back(std::move(t));
                continue;
            }
            const QTextBlock block = it.currentBlock();
            if (!block.isValid())
                continue;
            const int s = block.blockFormat().intProperty(PR_SECTION);
            // Sections only move forward. Splitting a section's first paragraph copies its number
            // to the new block, and requiring a greater number keeps that copy from starting the
            // section twice. Numbers beyond the known sections are ignored.
            if (frame == doc.rootFrame() && s > 0 && size_t(s) > sec && size_t(s) < d.sections.size()) {
                sec = size_t(s);
                out = target(sec);
            }
            out->emplace_back(paragraphOf(block));
        }
    };
    // The walk starts in section 0. If the numbered first paragraph of a later section was
    // deleted, its remaining blocks go to the section before, and the emptied section gets one
    // blank paragraph below.
    walk(doc.rootFrame(), target(0), section);
    // Qt keeps an empty block after a final table: it is the document's last paragraph mark.
    for (rtf::Section &s : d.sections)
        if (s.blocks.empty())
            s.blocks.emplace_back(rtf::Paragraph{});
    return d;
}

} // namespace kelvo::ter
