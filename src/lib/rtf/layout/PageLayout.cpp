#include "lib/rtf/layout/PageLayout.h"

#include <QPainter>
#include <QFontMetricsF>
#include <QTextLine>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <tuple>
#include <unordered_map>

namespace kelvo::rtf::layout {

namespace {

// The layouts are made at 1440 dots per inch: one unit is one twip.
const QPaintDevice *TwipsDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(56693);  // 1440 dpi
        img.setDotsPerMeterY(56693);
        return img;
    }();
    return &device;
}

// Qt scales tab positions by the font's resolution over the default one; this
// undoes it, measured once so that it holds whatever the default is.
double TabScale()
{
    static const double scale = [] {
        QTextLayout probe(QString("\tX"), QFont("Arial"), const_cast<QPaintDevice *>(TwipsDevice()));
        QTextOption opt;
        opt.setTabs({QTextOption::Tab(1440, QTextOption::LeftTab)});
        probe.setTextOption(opt);
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLineWidth(1e7);
        probe.endLayout();
        const double x = line.cursorToX(1);
        return x > 1 ? x / 1440.0 : 1.0;
    }();
    return scale;
}

QColor Color(Rgb c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

QTextCharFormat Format(const CharFormat &f)
{
    QTextCharFormat q;
    QFont font(QString::fromStdString(f.font));
    font.setPointSizeF(f.halfPoints / 2.0);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setStrikeOut(f.strike);
    font.setUnderline(f.underline != Underline::None);
    // Latin text needs no shaping; shaped, fonts such as Carlito join "ti",
    // "tt" or "fi" into one glyph, and the PDF then carries no text for them:
    // "Trasmittanza" would be found and copied as "Trasmi anza".
    font.setStyleStrategy(QFont::PreferNoShaping);
    q.setFont(font);
    if (f.vertical == VertPos::Super) q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (f.vertical == VertPos::Sub) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (f.color) q.setForeground(Color(*f.color));
    if (f.highlight) q.setBackground(Color(*f.highlight));
    return q;
}

QImage ImageOf(const Picture &p)
{
    QImage img;
    if (p.kind == PictureKind::Png || p.kind == PictureKind::Jpeg)
        img.loadFromData(p.data.data(), int(p.data.size()));
    return img;
}

std::string Roman(int n, bool upper)
{
    static const std::pair<int, const char *> table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
                                                         {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    std::string s;
    for (auto [v, t] : table)
        while (n >= v) { s += t; n -= v; }
    if (upper)
        for (char &c : s) c = char(c - 'a' + 'A');
    return s;
}

std::string NumberText(int n, int format)
{
    switch (format) {
    case 1: return Roman(n, true);
    case 2: return Roman(n, false);
    case 3: case 4: {
        std::string s;
        for (int k = n; k > 0; k = (k - 1) / 26)
            s.insert(s.begin(), char((format == 3 ? 'A' : 'a') + (k - 1) % 26));
        return s;
    }
    default: return std::to_string(n);
    }
}

// The characters an inline item takes in the document's text.
int InlineLength(const Inline &i)
{
    if (auto *r = std::get_if<TextRun>(&i)) return int(QString::fromStdString(r->text).size());
    if (auto *f = std::get_if<Field>(&i)) {
        int n = 0;
        for (const TextRun &r : f->result) n += int(QString::fromStdString(r.text).size());
        return n;
    }
    if (auto *in = std::get_if<InputField>(&i)) return int(QString::fromStdString(in->text).size());
    return std::holds_alternative<Picture>(i) ? 1 : 0;
}

// The number a page-number field shows, or none for other fields: the field's first
// word, whatever its switches (the number is always shown in arabic figures).
std::optional<int> PageNumberField(const std::string &code, const auto &n)
{
    const size_t b = code.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::nullopt;
    const size_t e = code.find_first_of(" \t\\", b);
    std::string word = code.substr(b, e == std::string::npos ? std::string::npos : e - b);
    for (char &c : word)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (word == "PAGE") return n.page;
    if (word == "NUMPAGES") return n.pages;
    if (word == "SECTIONPAGES") return n.sectionPages;
    return std::nullopt;
}

} // namespace

// A paragraph measured for a given width: its text lines and its pictures, top to bottom.
// Not in the unnamed namespace: LayoutCache::Impl, declared in the header, holds it.
struct Measured {
    std::shared_ptr<QTextLayout> layout;
    struct Item {
        int line = -1;             // text line of the layout, or -1 for a picture
        const Picture *pict = nullptr;
        double top = 0, height = 0; // relative to the paragraph's top
        double lineY = 0;           // the line's own y inside the layout
        struct Pict { const Picture *pict; int index; double w, h; };
        std::vector<Pict> picts;    // pictures in the line, each at its placeholder character
    };
    std::vector<Item> items;
    double before = 0, after = 0, height = 0;  // height: items only
    std::vector<const Picture *> floating;
    std::vector<TabStop> tabs;     // positions from the paragraph's left indent
    double first = 0;              // first-line indent
    int prefix = 0;                // characters of the list number before the text
    int paragraph = -1;            // the body paragraph, -1 in headers and footers
    std::shared_ptr<std::vector<int>> source;  // the paragraph's offset at each character of the layout and its end
    std::shared_ptr<std::vector<std::string>> lineTexts;  // each text line's characters as a page's text holds them
    int from = 0, to = 0;          // the paragraph's offsets this part holds
    double emptyX = 0;             // where the caret of an empty line stands, from the left edge
    double emptyLeft = 0, emptyWidth = 0;  // the extent of an empty line
    QRectF cell;                   // the table cell it stands in; null in the body
    bool endsParagraph = true;     // false for a part before a page break inside the paragraph
};

// The measured paragraphs by a hash of what the measure depends on.
struct LayoutCache::Impl {
    struct Entry {
        Paragraph para;
        double width = 0;
        int startOffset = 0, defaultTab = 0;
        std::string prefix;
        std::string numbers;  // the page numbers a header's fields show
        Measured measured;
        bool Same(const Paragraph &p, double w, int start, int tab, const std::string &pre, const std::string &num) const
        {
            return width == w && startOffset == start && defaultTab == tab && prefix == pre && numbers == num && para == p;
        }
    };
    std::unordered_multimap<size_t, Entry> last, used;  // of the layout before, of this one
};

LayoutCache::LayoutCache() : impl_(std::make_unique<Impl>()) {}
LayoutCache::~LayoutCache() = default;

namespace {

size_t HashOf(const Paragraph &p, double width, int startOffset, const std::string &prefix)
{
    size_t h = std::hash<std::string>()(prefix) ^ (std::hash<double>()(width) * 31) ^ (size_t(startOffset) * 1000003u);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(size_t(p.fmt.left) ^ (size_t(p.fmt.first) << 16) ^ (size_t(p.fmt.right) << 32));
    mix(size_t(p.fmt.align) ^ (size_t(p.markFmt.halfPoints) << 8));
    for (const Inline &i : p.content) {
        mix(i.index());
        if (auto *r = std::get_if<TextRun>(&i)) mix(std::hash<std::string>()(r->text) ^ size_t(r->fmt.halfPoints));
        else if (auto *f = std::get_if<Field>(&i)) for (const TextRun &r : f->result) mix(std::hash<std::string>()(r.text));
        else if (auto *in = std::get_if<InputField>(&i)) mix(std::hash<std::string>()(in->text));
    }
    return h;
}

// A table row's cells measured for the page: where each stands, its paragraphs and height.
struct CellBox { double x, w; const Cell *cell; const CellDef *def; std::vector<Measured> paras; double height = 0; };
struct RowBoxes { std::vector<CellBox> boxes; double shift = 0, h = 0; };

class Composer {
public:
    Composer(const Document &d, std::vector<Page> &pages, LayoutCache::Impl *cache = nullptr, int *measured = nullptr)
        : doc_(d), pages_(pages), cache_(cache ? cache : &own_), measured_(measured) {}
    void Run();

private:
    // A paragraph measured for the width, or its measure of the layout before.
    Measured Measure(const Paragraph &p, double width, int startOffset = 0);
    Measured MeasureNew(const Paragraph &p, double width, int startOffset, const std::string &prefix);
    void NewPage();
    void FlowBlocks(const std::vector<Block> &blocks);
    void PlaceParagraph(const Paragraph &p);
    // KeepAfter: the height of what follows that the table's last rows keep with.
    void PlaceTable(const Table &t, double keepAfter = 0);
    RowBoxes MeasureRow(const Row &row);
    // The height a block keeps on its page with it when it keeps with the next: the
    // paragraphs from blocks[i] that keep with the next and the first line of what follows.
    double KeptHeight(const std::vector<Block> &blocks, size_t i);
    void PlaceMeasured(Page &page, const Measured &m, double x, double top, size_t from, size_t to, bool lastPart);
    void PlaceFloating(Page &page, const Measured &m, double paraTop);
    double PlaceFixed(Page &page, const std::vector<Block> &blocks, double x, double top, double width);
    void PlaceHeaders();
    std::string ListPrefix(const Paragraph &p);

    const Document &doc_;
    std::vector<Page> &pages_;
    // Without a cache kept between layouts, equal paragraphs of this one are still
    // measured once: a report's tables repeat the same cells by the thousand.
    LayoutCache::Impl own_;
    LayoutCache::Impl *cache_;
    int *measured_;
    const Section *sec_ = nullptr;
    int secIndex_ = 0;
    double y_ = 0;
    bool pageEmpty_ = true;
    std::map<int, std::array<int, 9>> counters_;
    int paragraph_ = -1;           // the body paragraph being placed
    int partOffset_ = 0;           // characters of its parts before a forced break
    // Headers and footers are placed once every page exists, so that their page-number
    // fields can show this page's number and the totals.
    struct Fixed { const HeaderFooter *header = nullptr, *footer = nullptr; };
    std::vector<Fixed> fixed_;
    struct Numbers { int page = 0, pages = 0, sectionPages = 0; };
    std::optional<Numbers> numbers_;
    void NoteStart(const Measured &m, size_t from)
    {
        Page &pg = pages_.back();
        if (pg.firstParagraph >= 0)
            return;
        pg.firstParagraph = paragraph_;
        int offset = partOffset_;
        if (m.items[from].line >= 0)
            offset = (*m.source)[size_t(std::max(m.layout->lineAt(m.items[from].line).textStart(), m.prefix))];
        pg.firstOffset = offset;
    }
};

std::string Composer::ListPrefix(const Paragraph &p)
{
    if (p.fmt.listOverride <= 0)
        return {};
    const ListDef *list = nullptr;
    for (const ListOverride &o : doc_.overrides)
        if (o.ls == p.fmt.listOverride)
            for (const ListDef &l : doc_.lists)
                if (l.id == o.listId)
                    list = &l;
    if (!list || list->levels.empty())
        return {};
    const int level = std::clamp(p.fmt.listLevel, 0, int(list->levels.size()) - 1);
    auto &c = counters_[p.fmt.listOverride];
    if (c[size_t(level)] == 0)
        c[size_t(level)] = list->levels[size_t(level)].start - 1;
    ++c[size_t(level)];
    for (size_t k = size_t(level) + 1; k < 9; ++k)
        c[k] = 0;
    const ListLevel &lv = list->levels[size_t(level)];
    if (lv.numberFormat == 255)
        return {};
    std::string out;
    const std::string &t = lv.text;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '~' && i + 2 < t.size() && t[i + 1] >= '1' && t[i + 1] <= '9' && t[i + 2] == '~') {
            const size_t k = size_t(t[i + 1] - '1');
            const int fmt = k < list->levels.size() ? list->levels[k].numberFormat : 0;
            out += NumberText(std::max(c[k], k < list->levels.size() ? list->levels[k].start : 1), fmt);
            i += 2;
        } else
            out += t[i];
    }
    out += lv.follow == 0 ? "\t" : lv.follow == 1 ? " " : "";
    return out;
}

Measured Composer::Measure(const Paragraph &p, double width, int startOffset)
{
    // The list number is counted here, whether the measure is kept or made.
    const std::string prefix = ListPrefix(p);
    std::string numbers;
    if (numbers_)
        for (const Inline &i : p.content)
            if (auto *f = std::get_if<Field>(&i); f && PageNumberField(f->code, *numbers_)) {
                numbers = std::to_string(numbers_->page) + "/" + std::to_string(numbers_->pages) + "/" + std::to_string(numbers_->sectionPages);
                break;
            }
    const size_t key = HashOf(p, width, startOffset, prefix + numbers);
    for (auto [it, end] = cache_->last.equal_range(key); it != end; ++it)
        if (it->second.Same(p, width, startOffset, doc_.defaultTab, prefix, numbers)) {
            Measured kept = it->second.measured;
            cache_->used.emplace(key, std::move(it->second));
            cache_->last.erase(it);
            return kept;
        }
    for (auto [it, end] = cache_->used.equal_range(key); it != end; ++it)
        if (it->second.Same(p, width, startOffset, doc_.defaultTab, prefix, numbers))
            return it->second.measured;  // an equal paragraph laid out earlier in this document
    // Measured from the entry's own copy: a measure points at its paragraph's pictures, and the
    // document laid out now is gone when the measure is used again. (Moving an entry keeps
    // its paragraph's items where they are.)
    auto entry = cache_->used.emplace(key, LayoutCache::Impl::Entry{p, width, startOffset, doc_.defaultTab, prefix, numbers, {}});
    entry->second.measured = MeasureNew(entry->second.para, width, startOffset, prefix);
    if (measured_)
        ++*measured_;
    return entry->second.measured;
}

Measured Composer::MeasureNew(const Paragraph &p, double width, int startOffset, const std::string &prefix)
{
    Measured m;
    QString text;
    QList<QTextLayout::FormatRange> ranges;
    std::vector<Measured::Item::Pict> inlinePictures;
    CharFormat lastFmt = p.markFmt;
    m.source = std::make_shared<std::vector<int>>();
    std::vector<int> &source = *m.source;
    int offset = startOffset;
    // Text all in the paragraph mark's font, without colours or raised letters, needs no
    // formats: the layout's own font gives the same lines, and drawing them resolves no
    // format for each item (a report's table cells are such, by the thousand).
    bool plain = true;
    // own: the paragraph's text (a list number is not); hidden text counts but is not shown.
    auto add = [&](const std::string &utf8, const CharFormat &f, bool own = true) {
        if (utf8.empty())
            return;
        QString s = QString::fromStdString(utf8);
        if (f.hidden) {
            offset += own ? int(s.size()) : 0;
            return;
        }
        plain = plain && f == p.markFmt && !f.color && !f.highlight && f.vertical == VertPos::Normal;
        for (qsizetype k = 0; k < s.size(); ++k)
            source.push_back(own ? offset + int(k) : offset);
        offset += own ? int(s.size()) : 0;
        s.replace('\n', QChar::LineSeparator);
        QTextLayout::FormatRange r;
        r.start = int(text.size());
        r.length = int(s.size());
        r.format = Format(f);
        ranges.append(r);
        text += s;
        lastFmt = f;
    };
    // An inline picture is a no-break space as wide as the picture; the line grows to its height.
    auto addPicture = [&](const Picture *pic) {
        const double w = std::max(1, pic->goalW * pic->scaleX / 100 - pic->cropL - pic->cropR);
        const double h = std::max(1, pic->goalH * pic->scaleY / 100 - pic->cropT - pic->cropB);
        QTextLayout::FormatRange r;
        r.start = int(text.size());
        r.length = 1;
        r.format = Format(lastFmt);
        const double advance = QFontMetricsF(r.format.font(), const_cast<QPaintDevice *>(TwipsDevice())).horizontalAdvance(QChar(0xA0));
        r.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        r.format.setFontLetterSpacing((w - advance) / TabScale());  // scaled by the resolution like tabs
        ranges.append(r);
        plain = false;
        inlinePictures.push_back(Measured::Item::Pict{pic, int(text.size()), w, h});
        text += QChar(0xA0);
        source.push_back(offset++);
    };
    CharFormat firstFmt = p.markFmt;
    for (const Inline &i : p.content)
        if (auto *r = std::get_if<TextRun>(&i)) { firstFmt = r->fmt; break; }
    add(prefix, firstFmt, false);
    m.prefix = int(text.size());
    for (const Inline &i : p.content) {
        if (auto *r = std::get_if<TextRun>(&i)) add(r->text, r->fmt);
        else if (auto *f = std::get_if<Field>(&i)) {
            if (const std::optional<int> n = numbers_ ? PageNumberField(f->code, *numbers_) : std::nullopt)
                add(std::to_string(*n), f->result.empty() ? f->fmt : f->result.front().fmt);
            else
                for (const TextRun &r : f->result) add(r.text, r.fmt);
        } else if (auto *in = std::get_if<InputField>(&i)) add(in->text, in->fmt);
        else if (auto *pic = std::get_if<Picture>(&i)) {
            if (pic->floating) { m.floating.push_back(pic); ++offset; }
            else addPicture(pic);
        }
    }
    source.push_back(offset);
    m.from = startOffset;
    m.to = offset;
    QFont base = Format(p.markFmt).font();
    m.layout = std::make_shared<QTextLayout>(text, base, const_cast<QPaintDevice *>(TwipsDevice()));
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setAlignment(p.fmt.align == Align::Center ? Qt::AlignHCenter
                     : p.fmt.align == Align::Right ? Qt::AlignRight
                     : p.fmt.align == Align::Justify ? Qt::AlignJustify
                                                     : Qt::AlignLeft);
    QList<QTextOption::Tab> tabs;
    for (const TabStop &t : p.fmt.tabs)
        tabs.append(QTextOption::Tab((t.pos - p.fmt.left) / TabScale(), t.align == TabAlign::Right    ? QTextOption::RightTab
                                                         : t.align == TabAlign::Center ? QTextOption::CenterTab
                                                                                       : QTextOption::LeftTab));
    // A hanging indent is a tab stop of the first line (a list's number ends there).
    if (p.fmt.first < 0)
        tabs.prepend(QTextOption::Tab(-p.fmt.first / TabScale(), QTextOption::LeftTab));
    opt.setTabs(tabs);
    opt.setTabStopDistance(std::max(1, doc_.defaultTab) / TabScale());
    m.layout->setTextOption(opt);
    if (!plain)
        m.layout->setFormats(ranges);
    m.layout->beginLayout();
    double y = 0;
    const double avail = std::max(100.0, width - p.fmt.left - p.fmt.right);
    bool first = true;
    for (;;) {
        QTextLine line = m.layout->createLine();
        if (!line.isValid())
            break;
        const double indent = first ? p.fmt.first : 0;
        line.setLineWidth(std::max(100.0, avail - indent));
        Measured::Item item{line.lineNumber(), nullptr, y, 0, y, {}};
        double tallest = 0;
        for (const auto &pic : inlinePictures)
            if (pic.index >= line.textStart() && pic.index < line.textStart() + line.textLength()) {
                item.picts.push_back(pic);
                tallest = std::max(tallest, pic.h);
            }
        // Taller pictures push the line's text down, so that they stand on its baseline.
        const double extra = std::max(0.0, tallest - line.ascent());
        line.setPosition(QPointF(p.fmt.left + indent, y + extra));
        double h = line.height() + extra;
        if (p.fmt.lineSpacing < 0) h = -p.fmt.lineSpacing;
        else if (p.fmt.lineMultiple && p.fmt.lineSpacing > 0) h = h * p.fmt.lineSpacing / 240.0;
        else if (p.fmt.lineSpacing > 0) h = std::max(h, double(p.fmt.lineSpacing));
        item.height = h;
        m.items.push_back(std::move(item));
        y += h;
        first = false;
    }
    m.layout->endLayout();
    m.lineTexts = std::make_shared<std::vector<std::string>>();
    for (int k = 0; k < m.layout->lineCount(); ++k) {
        const QTextLine line = m.layout->lineAt(k);
        m.lineTexts->push_back(text.mid(line.textStart(), line.textLength()).replace(QChar::LineSeparator, ' ').toStdString());
    }
    if (m.items.empty() || text.isEmpty()) {
        // An empty paragraph is one line of its mark's font.
        m.items.clear();
        const double h = p.fmt.lineSpacing < 0 ? -p.fmt.lineSpacing : p.markFmt.halfPoints * 10 * 1.2;
        m.items.push_back(Measured::Item{-2, nullptr, 0, h, 0, {}});
        y = h;
        const double free = std::max(0.0, avail - p.fmt.first);
        m.emptyX = p.fmt.left + p.fmt.first + (p.fmt.align == Align::Center ? free / 2 : p.fmt.align == Align::Right ? free : 0);
        m.emptyLeft = p.fmt.left + p.fmt.first;
        m.emptyWidth = free;
    }
    bool leaders = false;
    for (const TabStop &t : p.fmt.tabs) {
        m.tabs.push_back(TabStop{t.pos - p.fmt.left, t.align, t.leader});
        leaders = leaders || t.leader != TabLeader::None;
    }
    if (!leaders)
        m.tabs.clear();
    m.first = p.fmt.first;
    m.before = p.fmt.before;
    m.after = p.fmt.after;
    m.height = y;
    return m;
}

void Composer::PlaceMeasured(Page &page, const Measured &m, double x, double top, size_t from, size_t to, bool lastPart)
{
    PlacedLines pl;
    pl.text = m.layout;
    pl.paragraph = m.paragraph;
    pl.source = m.source;
    pl.firstOwn = m.prefix;
    pl.endsParagraph = m.endsParagraph;
    pl.cell = m.cell;
    const double base = m.items[from].top;
    for (size_t i = from; i < to; ++i) {
        const Measured::Item &it = m.items[i];
        const double y = top + it.top - base;
        if (it.line == -2 && m.paragraph >= 0)
            page.emptyLines.push_back(PlacedEmptyLine{m.paragraph, m.from, m.to, QRectF(x + m.emptyLeft, y, m.emptyWidth, it.height), x + m.emptyX,
                                                      m.endsParagraph, m.cell});
        if (it.line >= 0) {
            pl.lines.push_back(it.line);
            pl.offsets.emplace_back(x, y - it.lineY);
            pl.tops.push_back(y);
            const QTextLine line = m.layout->lineAt(it.line);
            page.text += (*m.lineTexts)[size_t(it.line)];
            // Leaders: a tab that ends at a stop with a leader is filled up to where the text goes on.
            if (!m.tabs.empty()) {
                const QString lineText = m.layout->text().mid(line.textStart(), line.textLength());
                for (int c = 0; c < lineText.size(); ++c) {
                    if (lineText[c] != '\t')
                        continue;
                    const int at = line.textStart() + c;
                    const double x1 = line.cursorToX(at), x2 = line.cursorToX(at + 1);
                    const double origin = it.line == 0 ? m.first : 0;  // tab stops count from the left indent
                    const TabStop *stop = nullptr;
                    for (const TabStop &t : m.tabs)
                        if (t.pos > x1 - line.x() + origin + 1 && (!stop || t.pos < stop->pos))
                            stop = &t;
                    if (!stop || stop->leader == TabLeader::None || x2 - x1 < 60)
                        continue;
                    const double base = y - it.lineY + line.y() + line.ascent();
                    page.leaders.push_back(PlacedLeader{QPointF(x + x1 + 30, base), QPointF(x + x2 - 30, base), stop->leader});
                }
            }
            for (const auto &pic : it.picts) {
                const Picture &p = *pic.pict;
                PlacedPicture pp;
                pp.image = ImageOf(p);
                const double baseline = y - it.lineY + line.y() + line.ascent();
                pp.rect = QRectF(x + line.cursorToX(pic.index), baseline - pic.h, pic.w, pic.h);
                if (!pp.image.isNull())
                    pp.source = CropSource(p, pp.image);
                page.pictures.push_back(std::move(pp));
            }
        }
    }
    if (!pl.lines.empty())
        page.lines.push_back(std::move(pl));
    if (lastPart)
        page.text += '\n';
}

// Floating pictures of a paragraph: relative to the page, the margins or the paragraph's top.
void Composer::PlaceFloating(Page &page, const Measured &m, double paraTop)
{
    for (const Picture *f : m.floating) {
        PlacedPicture pp;
        pp.image = ImageOf(*f);
        const double left = (f->horzRel == "shpbxpage" ? 0 : page.body.left()) + f->left;
        const double top = (f->vertRel == "shpbypage" ? 0 : f->vertRel == "shpbymargin" ? page.body.top() : paraTop) + f->top;
        pp.rect = QRectF(left, top, f->right - f->left, f->bottom - f->top);
        if (!pp.image.isNull())
            pp.source = CropSource(*f, pp.image);
        pp.inFront = !f->behindText;
        page.pictures.push_back(std::move(pp));
    }
}

void Composer::NewPage()
{
    Page pg;
    // Room for as much as the page before held: a page of a long table holds a thousand
    // boxes, and growing a vector that size a step at a time costs more than filling it.
    if (!pages_.empty()) {
        pg.boxes.reserve(pages_.back().boxes.size());
        pg.lines.reserve(pages_.back().lines.size());
    }
    pg.section = secIndex_;
    const PageSetup &ps = sec_->page;
    pg.width = ps.width;
    pg.height = ps.height;
    if (ps.landscape && pg.width < pg.height)
        std::swap(pg.width, pg.height);
    pg.body = QRectF(ps.marginL, ps.marginT, pg.width - ps.marginL - ps.marginR, pg.height - ps.marginT - ps.marginB);
    const bool firstOfSection = pages_.empty() || pages_.back().section != secIndex_;
    pages_.push_back(std::move(pg));
    Page &page = pages_.back();
    // Header and footer of this page: the first page's own when the section has a title page.
    auto pick = [&](bool header) -> const HeaderFooter * {
        const HeaderFooter *plain = nullptr, *firstPage = nullptr;
        for (const HeaderFooter &h : sec_->headers) {
            const bool isHeader = int(h.kind) <= int(HeaderKind::HeaderRight);
            if (isHeader != header) continue;
            if (h.kind == HeaderKind::Header || h.kind == HeaderKind::Footer || h.kind == HeaderKind::HeaderRight || h.kind == HeaderKind::FooterRight)
                plain = plain ? plain : &h;
            if (h.kind == HeaderKind::HeaderFirst || h.kind == HeaderKind::FooterFirst)
                firstPage = &h;
        }
        if (ps.titlePage && firstOfSection)
            return firstPage;
        return plain;
    };
    fixed_.push_back(Fixed{pick(true), pick(false)});
    // A footer taller than the bottom margin pushes the body's end up, as word
    // processors do, so that the two never overlap.
    if (const HeaderFooter *f = fixed_.back().footer) {
        Page scratch;
        const double top = page.height - ps.footerY - PlaceFixed(scratch, f->blocks, 0, 0, page.body.width());
        if (top < page.body.bottom())
            page.body.setBottom(std::max(page.body.top(), top));
    }
    y_ = page.body.top();
    pageEmpty_ = true;
}

void Composer::PlaceHeaders()
{
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page &page = pages_[i];
        Numbers n{int(i) + 1, int(pages_.size()), 0};
        for (const Page &other : pages_)
            n.sectionPages += other.section == page.section;
        numbers_ = n;
        const PageSetup &ps = doc_.sections.empty() ? PageSetup{} : doc_.sections[size_t(page.section)].page;
        const std::string before = page.text;
        if (const HeaderFooter *h = fixed_[i].header)
            PlaceFixed(page, h->blocks, page.body.left(), ps.headerY, page.body.width());
        if (const HeaderFooter *f = fixed_[i].footer) {
            // Measure first, then place so that it ends at the footer distance.
            Page scratch;
            const double height = PlaceFixed(scratch, f->blocks, 0, 0, page.body.width());
            PlaceFixed(page, f->blocks, page.body.left(), page.height - ps.footerY - height, page.body.width());
        }
        page.text = before;  // the page's text is its body
    }
    numbers_.reset();
}

double Composer::PlaceFixed(Page &page, const std::vector<Block> &blocks, double x, double top, double width)
{
    double y = top;
    for (const Block &b : blocks) {
        if (auto *p = std::get_if<Paragraph>(&b)) {
            Measured m = Measure(*p, width);
            y += m.before;
            PlaceMeasured(page, m, x, y, 0, m.items.size(), true);
            y += m.height + m.after;
        }
    }
    return y - top;
}

void Composer::PlaceParagraph(const Paragraph &p)
{
    ++paragraph_;
    partOffset_ = 0;
    bool breakBefore = p.fmt.pageBreakBefore && !pageEmpty_;
    if (breakBefore)
        NewPage();
    // Forced breaks inside the paragraph split it in parts, each laid out on its own.
    std::vector<Paragraph> parts(1);
    parts[0].fmt = p.fmt;
    parts[0].markFmt = p.markFmt;
    for (const Inline &i : p.content) {
        if (std::holds_alternative<PageBreak>(i)) {
            parts.emplace_back();
            parts.back().fmt = p.fmt;
            parts.back().fmt.listOverride = 0;
            parts.back().markFmt = p.markFmt;
        } else
            parts.back().content.push_back(i);
    }
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            NewPage();
            // The text of the parts before: what the document counts as characters of the paragraph.
            for (const Inline &i : parts[k - 1].content)
                partOffset_ += InlineLength(i);
        }
        const bool emptyTail = k > 0 && parts[k].content.empty() && k + 1 == parts.size();
        if (emptyTail)
            continue;  // a break at the paragraph's end starts the next page, nothing more
        Page *page = &pages_.back();
        Measured m = Measure(parts[k], page->body.width(), partOffset_);
        m.paragraph = paragraph_;
        m.endsParagraph = k + 1 == parts.size() || (k + 2 == parts.size() && parts[k + 1].content.empty());
        if (!pageEmpty_)
            y_ += m.before;
        const double paraTop = y_;
        PlaceFloating(*page, m, paraTop);
        size_t from = 0;
        while (from < m.items.size()) {
            page = &pages_.back();
            size_t to = from;
            const double base = m.items[from].top;
            while (to < m.items.size() && y_ + (m.items[to].top + m.items[to].height - base) <= page->body.bottom() + 0.5)
                ++to;
            if (to == from) {
                if (pageEmpty_)
                    to = from + 1;  // taller than a page: it goes alone
                else {
                    NewPage();
                    continue;
                }
            }
            NoteStart(m, from);
            PlaceMeasured(*page, m, page->body.left(), y_, from, to, to == m.items.size());
            const double partHeight = m.items[to - 1].top + m.items[to - 1].height - base;
            const ParaFormat &pf = parts[k].fmt;
            if (pf.shading.fill || pf.top.present() || pf.bottom.present() || pf.leftB.present() || pf.rightB.present()) {
                // Shading and borders of the paragraph's part on this page.
                PlacedBox box;
                box.rect = QRectF(page->body.left() + pf.left, y_, page->body.width() - pf.left - pf.right, partHeight);
                box.fill = pf.shading.fill;
                box.top = from == 0 ? pf.top : Border{};
                box.bottom = to == m.items.size() ? pf.bottom : Border{};
                box.left = pf.leftB;
                box.right = pf.rightB;
                page->boxes.push_back(std::move(box));
            }
            y_ += partHeight;
            pageEmpty_ = false;
            from = to;
            if (from < m.items.size())
                NewPage();
        }
        y_ += m.after;
    }
}

RowBoxes Composer::MeasureRow(const Row &row)
{
    RowBoxes r;
    std::vector<CellBox> &boxes = r.boxes;
    double prev = row.leftEdge;
    for (size_t k = 0; k < row.defs.size(); ++k) {
        const CellDef &d = row.defs[k];
        double right = d.rightEdge;
        if (d.merged && !boxes.empty() && !d.mergeFirst) {
            boxes.back().w = right - boxes.back().x;  // joins the cell before
            prev = right;
            continue;
        }
        boxes.push_back(CellBox{prev, right - prev, k < row.cells.size() ? &row.cells[k] : nullptr, &d, {}, 0});
        prev = right;
    }
    const Page *page = &pages_.back();
    const double rowWidth = prev - row.leftEdge;
    r.shift = page->body.left();
    if (row.align == Align::Center) r.shift += (page->body.width() - rowWidth) / 2 - row.leftEdge;
    if (row.align == Align::Right) r.shift += page->body.width() - rowWidth - row.leftEdge;
    double contentH = 0;
    for (CellBox &b : boxes) {
        const double padL = b.def->padL.value_or(row.padL.value_or(row.gap));
        const double padR = b.def->padR.value_or(row.padR.value_or(row.gap));
        const double padT = b.def->padT.value_or(row.padT.value_or(0));
        const double padB = b.def->padB.value_or(row.padB.value_or(0));
        if (b.cell && !b.def->vmerged)
            for (const Paragraph &p : b.cell->paras) {
                b.paras.push_back(Measure(p, std::max(100.0, b.w - padL - padR)));
                b.height += b.paras.back().before + b.paras.back().height + b.paras.back().after;
            }
        b.height += padT + padB;
        contentH = std::max(contentH, b.height);
    }
    r.h = contentH;
    if (row.heightKind == RowHeightKind::Exact) r.h = row.height;
    else if (row.heightKind == RowHeightKind::AtLeast) r.h = std::max(r.h, double(row.height));
    return r;
}

// A row keeps with the row after it when every paragraph of its cells keeps with the next.
bool RowKeepsWithNext(const Row &row)
{
    bool any = false;
    for (const Cell &c : row.cells)
        for (const Paragraph &p : c.paras) {
            if (!p.fmt.keepNext) return false;
            any = true;
        }
    return any;
}

double Composer::KeptHeight(const std::vector<Block> &blocks, size_t i)
{
    // Measuring ahead counts no list number: the paragraphs count theirs when placed.
    const auto counters = counters_;
    const double width = pages_.back().body.width();
    double h = 0;
    for (; i < blocks.size(); ++i) {
        if (const auto *t = std::get_if<Table>(&blocks[i])) {
            // A table: its heading rows and first row.
            for (const Row &row : t->rows) {
                h += MeasureRow(row).h;
                if (!row.header) break;
            }
            break;
        }
        const Paragraph &p = std::get<Paragraph>(blocks[i]);
        const Measured m = Measure(p, width);
        if (!p.fmt.keepNext || p.fmt.pageBreakBefore) {
            if (!p.fmt.pageBreakBefore) h += m.before + (m.items.empty() ? 0 : m.items.front().height);
            break;
        }
        h += m.before + m.height + m.after;
    }
    counters_ = counters;
    return h;
}

void Composer::PlaceTable(const Table &t, double keepAfter)
{
    // A repeated heading is a picture of the rows at the table's top: its
    // paragraphs are not the document's again (no caret, no offsets).
    auto place = [&](const Row &row, RowBoxes &r, bool repeated) {
        Page &pg = pages_.back();
        const double h = r.h, shift = r.shift;
        for (CellBox &b : r.boxes) {
            PlacedBox box;
            box.rect = QRectF(shift + b.x, y_, b.w, h);
            box.fill = b.def->shading.fill;
            box.top = b.def->top;
            box.bottom = b.def->bottom;
            box.left = b.def->left;
            box.right = b.def->right;
            box.cell = true;
            pg.boxes.push_back(std::move(box));
            const double padL = b.def->padL.value_or(row.padL.value_or(row.gap));
            double cy = y_ + b.def->padT.value_or(row.padT.value_or(0));
            if (b.def->valign != VAlign::Top) {
                const double free = h - b.height;
                cy += b.def->valign == VAlign::Center ? free / 2 : free;
            }
            for (Measured &m : b.paras) {
                cy += m.before;
                m.cell = QRectF(shift + b.x, y_, b.w, h);
                if (repeated) {
                    m.paragraph = -1;
                } else {
                    ++paragraph_;
                    partOffset_ = 0;
                    m.paragraph = paragraph_;
                    NoteStart(m, 0);
                }
                PlaceFloating(pg, m, cy);
                PlaceMeasured(pg, m, shift + b.x + padL, cy, 0, m.items.size(), true);
                cy += m.height + m.after;
            }
        }
        y_ += h;
        pageEmpty_ = false;
    };
    // The heading rows (marked at the table's top) are repeated on each page
    // the table goes on to.
    size_t heading = 0;
    while (heading < t.rows.size() && t.rows[heading].header) ++heading;
    if (heading == t.rows.size()) heading = 0;
    // The rows that end the table together: the last one and those before it that keep with the next.
    size_t last = t.rows.empty() ? 0 : t.rows.size() - 1;
    while (last > heading && RowKeepsWithNext(t.rows[last - 1])) --last;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const Row &row = t.rows[i];
        RowBoxes r = MeasureRow(row);
        // A row goes to the next page with what it keeps with, when both fit there: the next
        // row, or for the rows that end the table what the table keeps with after it.
        double kept = r.h;
        if (i < heading && heading < t.rows.size()) {
            // The heading rows never end a page without the table's first row.
            for (size_t j = i + 1; j <= heading; ++j) kept += MeasureRow(t.rows[j]).h;
        } else if (keepAfter > 0 && i == last) {
            kept += keepAfter;
            for (size_t j = i + 1; j < t.rows.size(); ++j) kept += MeasureRow(t.rows[j]).h;
        } else if (i + 1 < t.rows.size() && RowKeepsWithNext(row)) {
            kept += MeasureRow(t.rows[i + 1]).h;
        }
        const double bottom = pages_.back().body.bottom();
        const bool keep = kept > r.h && kept <= pages_.back().body.height() && y_ + kept > bottom + 0.5;
        if ((y_ + r.h > bottom || keep) && !pageEmpty_) {
            NewPage();
            if (i >= heading)
                for (size_t j = 0; j < heading; ++j) {
                    RowBoxes copy = MeasureRow(t.rows[j]);
                    place(t.rows[j], copy, true);
                }
        }
        place(row, r, false);
    }
}

void Composer::FlowBlocks(const std::vector<Block> &blocks)
{
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (auto *p = std::get_if<Paragraph>(&blocks[i])) {
            // A paragraph that keeps with the next (a heading) starts a new page rather than
            // end this one without the start of what follows, when the two fit on a page.
            if (p->fmt.keepNext && !p->fmt.pageBreakBefore && !pageEmpty_) {
                const double kept = KeptHeight(blocks, i);
                const Page &page = pages_.back();
                if (y_ + kept > page.body.bottom() + 0.5 && kept <= page.body.height())
                    NewPage();
            }
            PlaceParagraph(*p);
        } else {
            // Closing paragraphs that keep together (a signature) take the table's last rows
            // along rather than start a page of their own; a heading of what follows does not.
            size_t j = i + 1;
            for (const Paragraph *p = nullptr; j < blocks.size() && (p = std::get_if<Paragraph>(&blocks[j])) &&
                                               p->fmt.keepNext && !p->fmt.pageBreakBefore;)
                ++j;
            const bool keeps = j > i + 1 && (j == blocks.size() || std::holds_alternative<Paragraph>(blocks[j]));
            PlaceTable(std::get<Table>(blocks[i]), keeps ? KeptHeight(blocks, i + 1) : 0);
        }
    }
}

void Composer::Run()
{
    for (size_t s = 0; s < doc_.sections.size(); ++s) {
        sec_ = &doc_.sections[s];
        secIndex_ = int(s);
        NewPage();
        FlowBlocks(sec_->blocks);
    }
    if (pages_.empty()) {
        static const Section empty;
        sec_ = &empty;
        NewPage();
    }
    PlaceHeaders();
}

// The borders of a page's boxes, stroked in runs of one pen: a run is one path, so that a
// table of a thousand cells costs the writer a few paths, not four thousand. A stroked path
// paints the union of its parts, so a border two cells share is drawn once and the solid
// borders along one line (a row's top, a column's side down the rows) as one segment: it
// looks the same. Dashes start again on each segment, so dashed borders are only drawn once.
// A fill ends the run, so that what was painted over stays so.
class BorderPainter {
public:
    explicit BorderPainter(QPainter &p) : p_(p) {}
    ~BorderPainter() { Flush(); }
    void Add(const Border &b, QPointF a, QPointF c)
    {
        if (!b.present() || b.style == "brdrnone")
            return;
        const Qt::PenStyle style = b.style == "brdrdot" ? Qt::DotLine : b.style == "brdrdash" ? Qt::DashLine : Qt::SolidLine;
        const int width = std::max(1, b.width);
        if (!lines_.empty() && (style != style_ || width != width_ || b.color != color_))
            Flush();
        style_ = style;
        width_ = width;
        color_ = b.color;
        lines_.push_back(Segment{a.x(), a.y(), c.x(), c.y()});
    }
    void Flush()
    {
        if (lines_.empty())
            return;
        QPen pen(color_ ? Color(*color_) : QColor(Qt::black));
        pen.setWidthF(width_);
        pen.setStyle(style_);
        const std::vector<QLineF> lines = style_ == Qt::SolidLine ? Joined() : Distinct();
        p_.setPen(pen);
        p_.drawLines(lines.data(), int(lines.size()));
        lines_.clear();
    }

private:
    struct Segment {
        double x1, y1, x2, y2;
        auto operator<=>(const Segment &) const = default;
    };
    // Horizontal and vertical segments that touch or overlap on one line joined.
    std::vector<QLineF> Joined() const
    {
        struct Span {
            double line, from, to;
            auto operator<=>(const Span &) const = default;
        };
        std::vector<Span> across, down;
        std::vector<QLineF> out;
        for (const Segment &s : lines_) {
            if (s.y1 == s.y2)
                across.push_back(Span{s.y1, std::min(s.x1, s.x2), std::max(s.x1, s.x2)});
            else if (s.x1 == s.x2)
                down.push_back(Span{s.x1, std::min(s.y1, s.y2), std::max(s.y1, s.y2)});
            else
                out.emplace_back(s.x1, s.y1, s.x2, s.y2);
        }
        auto join = [&out](std::vector<Span> &v, bool horizontal) {
            std::sort(v.begin(), v.end());
            for (size_t i = 0; i < v.size();) {
                Span run = v[i];
                for (++i; i < v.size() && v[i].line == run.line && v[i].from <= run.to; ++i)
                    run.to = std::max(run.to, v[i].to);
                if (horizontal)
                    out.emplace_back(run.from, run.line, run.to, run.line);
                else
                    out.emplace_back(run.line, run.from, run.line, run.to);
            }
        };
        join(across, true);
        join(down, false);
        return out;
    }
    std::vector<QLineF> Distinct() const
    {
        std::vector<Segment> v = lines_;
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        std::vector<QLineF> out;
        for (const Segment &s : v)
            out.emplace_back(s.x1, s.y1, s.x2, s.y2);
        return out;
    }
    QPainter &p_;
    Qt::PenStyle style_ = Qt::SolidLine;
    int width_ = 1;
    std::optional<Rgb> color_;
    std::vector<Segment> lines_;
};

} // namespace

QRectF CropSource(const Picture &p, const QImage &image)
{
    if (p.goalW <= 0 || p.goalH <= 0)
        return QRectF(image.rect());
    const double sx = image.width() / double(p.goalW), sy = image.height() / double(p.goalH);
    return QRectF(p.cropL * sx, p.cropT * sy, image.width() - (p.cropL + p.cropR) * sx, image.height() - (p.cropT + p.cropB) * sy);
}

PageLayout::PageLayout(const Document &doc)
{
    Composer(doc, pages_).Run();
}

PageLayout::PageLayout(const Document &doc, LayoutCache &cache)
{
    cache.measured_ = 0;
    cache.impl_->used.clear();
    Composer(doc, pages_, cache.impl_.get(), &cache.measured_).Run();
    // What this layout did not use is forgotten.
    cache.impl_->last.swap(cache.impl_->used);
    cache.impl_->used.clear();
}

void PageLayout::PaintPage(QPainter &p, int index, bool background) const
{
    const Page &page = PageAt(index);
    p.save();
    if (background)
        p.fillRect(QRectF(0, 0, page.width, page.height), Qt::white);
    {
        BorderPainter borders(p);
        for (const PlacedBox &b : page.boxes) {
            if (b.fill) {
                borders.Flush();
                p.fillRect(b.rect, Color(*b.fill));
            }
            borders.Add(b.top, b.rect.topLeft(), b.rect.topRight());
            borders.Add(b.bottom, b.rect.bottomLeft(), b.rect.bottomRight());
            borders.Add(b.left, b.rect.topLeft(), b.rect.bottomLeft());
            borders.Add(b.right, b.rect.topRight(), b.rect.bottomRight());
        }
    }
    auto pictures = [&](bool inFront) {
        for (const PlacedPicture &pic : page.pictures) {
            if (pic.inFront != inFront)
                continue;
            if (pic.image.isNull()) {
                // A picture without a renderer here (a Windows metafile): a framed placeholder of its size.
                p.fillRect(pic.rect, QColor(230, 230, 230));
                p.save();
                p.setPen(QPen(QColor(128, 128, 128), 0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(pic.rect);
                p.restore();
            } else
                p.drawImage(pic.rect, pic.image, pic.source.isValid() ? pic.source : QRectF(pic.image.rect()));
        }
    };
    pictures(false);
    for (const PlacedLeader &l : page.leaders) {
        QPen pen(Qt::black);
        pen.setWidthF(l.kind == TabLeader::Thick ? 30 : 12);
        if (l.kind == TabLeader::Dot) pen.setStyle(Qt::DotLine);
        if (l.kind == TabLeader::Hyphen) pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawLine(l.from, l.to);
        if (l.kind == TabLeader::Equal)
            p.drawLine(l.from - QPointF(0, 40), l.to - QPointF(0, 40));
    }
    p.setPen(Qt::black);
    for (const PlacedLines &pl : page.lines)
        for (size_t i = 0; i < pl.lines.size(); ++i)
            pl.text->lineAt(pl.lines[i]).draw(&p, pl.offsets[i]);
    pictures(true);
    p.restore();
}

namespace {

// A line of a page's body text as the position queries see it.
struct BodyLine {
    const PlacedLines *placed = nullptr;  // a text line, or an empty one
    QTextLine line;
    QPointF offset;
    int paragraph = -1;
    int start = 0, end = 0;               // the layout's characters of the paragraph's own text in it
    int from = 0, to = 0;                 // the paragraph's offsets there
    QRectF box;                           // the line's extent, page coordinates
    bool last = true;                     // the last line of its layout
    bool endsParagraph = true;
    double caretX = 0;                    // an empty line's caret
    QRectF cell;

    // The layout's character for a paragraph offset inside the line.
    int CharOf(int offset) const
    {
        const std::vector<int> &src = *placed->source;
        int i = start;
        while (i < end && src[size_t(i)] < offset)
            ++i;
        return i;
    }
    double XOf(int offset) const { return placed ? this->offset.x() + line.cursorToX(CharOf(offset)) : caretX; }
};

template <class F>
void ForBodyLines(const Page &page, F f)
{
    for (const PlacedLines &pl : page.lines) {
        if (pl.paragraph < 0 || !pl.source)
            continue;
        for (size_t k = 0; k < pl.lines.size(); ++k) {
            BodyLine b;
            b.placed = &pl;
            b.line = pl.text->lineAt(pl.lines[k]);
            b.offset = pl.offsets[k];
            b.paragraph = pl.paragraph;
            b.end = b.line.textStart() + b.line.textLength();
            b.start = std::min(std::max(b.line.textStart(), pl.firstOwn), b.end);
            b.from = (*pl.source)[size_t(b.start)];
            b.to = (*pl.source)[size_t(b.end)];
            const double top = k < pl.tops.size() ? pl.tops[k] : b.offset.y() + b.line.y();
            b.box = QRectF(b.offset.x() + b.line.x(), top, b.line.width(), b.offset.y() + b.line.y() + b.line.height() - top);
            b.last = pl.lines[k] == pl.text->lineCount() - 1;
            b.endsParagraph = pl.endsParagraph;
            b.cell = pl.cell;
            f(b);
        }
    }
    for (const PlacedEmptyLine &e : page.emptyLines) {
        BodyLine b;
        b.paragraph = e.paragraph;
        b.from = e.from;
        b.to = e.to;
        b.box = e.rect;
        b.caretX = e.caretX;
        b.endsParagraph = e.endsParagraph;
        b.cell = e.cell;
        f(b);
    }
}

} // namespace

std::optional<TextPosition> PageLayout::HitTest(int index, QPointF at) const
{
    if (index < 0 || index >= PageCount())
        return std::nullopt;
    // The line at that height (the nearest one across), else the nearest above or below.
    std::optional<BodyLine> best;
    std::tuple<int, double, double> bestDistance;
    const QRectF &body = PageAt(index).body;
    ForBodyLines(PageAt(index), [&](const BodyLine &b) {
        auto gap = [](double v, double lo, double hi) { return v < lo ? lo - v : v > hi ? v - hi : 0.0; };
        // First the lines of the table cell under the point, then those of its column (the
        // body's or the cell's), then any.
        const double left = b.cell.isNull() ? body.left() : b.cell.left(), right = b.cell.isNull() ? body.right() : b.cell.right();
        const int rank = !b.cell.isNull() && b.cell.contains(at) ? 0 : at.x() >= left && at.x() <= right ? 1 : 2;
        const std::tuple<int, double, double> d(rank, gap(at.y(), b.box.top(), b.box.bottom()), gap(at.x(), b.box.left(), b.box.right()));
        if (!best || d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    });
    if (!best)
        return std::nullopt;
    const BodyLine &b = *best;
    if (!b.placed)
        return TextPosition{b.paragraph, b.from};
    int c = std::clamp(b.line.xToCursor(at.x() - b.offset.x(), QTextLine::CursorBetweenCharacters), b.start, b.end);
    // Past the end of a wrapped line the caret stays before the space the line broke at.
    if (c == b.end && !b.last && c > b.start && b.placed->text->text().at(c - 1).isSpace())
        --c;
    return TextPosition{b.paragraph, (*b.placed->source)[size_t(c)]};
}

int PageLayout::FirstPageOf(int paragraph) const
{
    // Pages hold the paragraphs in order: the paragraph starts after the last page that
    // begins with an earlier one.
    int from = 0;
    for (int lo = 0, hi = PageCount() - 1; lo <= hi;) {
        const int mid = (lo + hi) / 2;
        int k = mid;
        while (k >= 0 && PageAt(k).firstParagraph < 0)
            --k;  // a page without body text: the one before says
        if (k >= 0 && PageAt(k).firstParagraph < paragraph) {
            from = k;
            lo = mid + 1;
        } else
            hi = mid - 1;
    }
    return from;
}

std::optional<CaretPlace> PageLayout::CaretAt(TextPosition pos) const
{
    for (int i = FirstPageOf(pos.paragraph); i < PageCount(); ++i) {
        std::optional<CaretPlace> found;
        ForBodyLines(PageAt(i), [&](const BodyLine &b) {
            if (found || b.paragraph != pos.paragraph || pos.offset < b.from)
                return;
            // The end of a part before a page break is the next part's start: typing there
            // goes after the break.
            if (pos.offset < b.to || (pos.offset == b.to && b.endsParagraph && (b.last || !b.placed)))
                found = CaretPlace{i, QRectF(b.XOf(pos.offset), b.box.top(), 0, b.box.height())};
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

std::optional<std::pair<TextPosition, TextPosition>> PageLayout::LineBounds(TextPosition pos) const
{
    for (int i = FirstPageOf(pos.paragraph); i < PageCount(); ++i) {
        std::optional<std::pair<TextPosition, TextPosition>> found;
        ForBodyLines(PageAt(i), [&](const BodyLine &b) {
            if (found || b.paragraph != pos.paragraph || pos.offset < b.from)
                return;
            if (pos.offset < b.to || (pos.offset == b.to && b.endsParagraph && (b.last || !b.placed))) {
                int end = b.to;
                if (b.placed && !b.last && b.end > b.start && b.placed->text->text().at(b.end - 1).isSpace())
                    end = (*b.placed->source)[size_t(b.end - 1)];
                found.emplace(TextPosition{b.paragraph, b.from}, TextPosition{b.paragraph, end});
            }
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

std::vector<std::pair<int, QRectF>> PageLayout::SelectionRects(TextPosition a, TextPosition b) const
{
    if (b < a)
        std::swap(a, b);
    std::vector<std::pair<int, QRectF>> out;
    if (a == b)
        return out;
    for (int i = FirstPageOf(a.paragraph); i < PageCount(); ++i) {
        if (PageAt(i).firstParagraph > b.paragraph)
            break;
        ForBodyLines(PageAt(i), [&](const BodyLine &l) {
            if (l.paragraph < a.paragraph || l.paragraph > b.paragraph)
                return;
            const int lo = l.paragraph == a.paragraph ? std::max(l.from, a.offset) : l.from;
            const int hi = l.paragraph == b.paragraph ? std::min(l.to, b.offset) : l.to;
            // The selection runs on past the paragraph's mark: a short mark of it is shown.
            const bool mark = l.last && l.endsParagraph && l.paragraph < b.paragraph && hi == l.to;
            if (lo > hi || (lo == hi && !mark))
                return;
            const double x1 = l.XOf(lo), x2 = l.XOf(hi) + (mark ? 120 : 0);
            out.emplace_back(i, QRectF(x1, l.box.top(), x2 - x1, l.box.height()));
        });
    }
    // Reading order: empty lines are kept apart from the text lines.
    std::stable_sort(out.begin(), out.end(), [](const auto &x, const auto &y) {
        return std::make_tuple(x.first, x.second.top(), x.second.left()) < std::make_tuple(y.first, y.second.top(), y.second.left());
    });
    return out;
}

QImage PageLayout::RenderPage(int index, int pixelWidth) const
{
    const Page &page = PageAt(index);
    const double scale = pixelWidth / page.width;
    QImage img(pixelWidth, int(std::ceil(page.height * scale)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    PaintPage(p, index);
    return img;
}

} // namespace kelvo::rtf::layout
