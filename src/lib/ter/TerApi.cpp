/*
 * Carries out the calls of an editing control on a QTextDocument and the cursor w->cur, both held
 * by the window. What Qt's formats cannot hold (pictures, paragraph extras, cell and row
 * definitions, field data, lists) lies in side tables of the window, and the text refers to them
 * by integer ids stored as format properties. A line here is a paragraph, and columns count UTF-16
 * units within it. Editing calls mostly act on the cursor or its selection and end in Modified,
 * which raises the flag and notifies the owner. The clipboard, the print handler and the preview
 * switch are shared by the windows of the process.
 */
#include "TerApi.h"

#include <QPagedPaintDevice>
#include <QPageSize>
#include <QPainter>

#include <QBuffer>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "lib/rtf/Reader.h"
#include "lib/rtf/Writer.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/ter/TerLocali.h"

namespace kelvo::ter {

namespace {

// While this is true the library counts as not loaded and TerCreateWindowAlt gives null. Only
// SetTerLibraryMissingForTest changes it.
bool g_missing = false;
std::string g_clipboard;  // the engine's own clipboard (RTF of the copied block)

// This and U16 copy UTF-16 units one to one, so lengths and columns agree between the two string
// types.
QString Q16(const std::u16string &s) { return QString(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size())); }
std::u16string U16(const QString &s) { return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())); }

// With a non-zero kind a TER_ACTION notice goes out before TER_MODIFIED2; with the default of 0
// only the second is sent.
void Modified(HTerWnd w, int kind = 0, int value = 0)
{
    w->modified = true;
    if (kind)
        w->Notify(TER_ACTION, kind, value);
    w->Notify(TER_MODIFIED2, 0, 0);
}

template <class F>
void ChangeChars(HTerWnd w, F change)
{
    // Works on a copy of the cursor, so the window keeps its selection. Without a selection only
    // the format for text typed next is changed, and the document does not count as modified.
    QTextCursor c = w->cur;
    if (!c.hasSelection()) {
        QTextCharFormat f = c.charFormat();
        change(f);
        w->cur.setCharFormat(f);
        return;
    }
    // Format by format, so that each keeps what it does not change.
    const int a = c.selectionStart(), b = c.selectionEnd();
    // Groups the format changes below, so one undo takes back the whole call.
    c.beginEditBlock();
    for (int p = a; p < b;) {
        QTextCursor one(&w->doc);
        one.setPosition(p);
        // QTextCursor reports the format of the character before its position, so the cursor steps
        // over the character at p to read that one.
        one.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        QTextCharFormat f = one.charFormat();
        int q = p + 1;
        // Extends the run while the format stays equal. Two bold characters followed by two plain
        // ones from position 0 give the runs 0 to 2 and 2 to 4, each changed once.
        while (q < b) {
            QTextCursor n(&w->doc);
            n.setPosition(q);
            n.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            if (n.charFormat() != f)
                break;
            ++q;
        }
        change(f);
        QTextCursor range(&w->doc);
        range.setPosition(p);
        range.setPosition(q, QTextCursor::KeepAnchor);
        range.setCharFormat(f);
        p = q;
    }
    c.endEditBlock();
    Modified(w);
}

std::vector<QTextBlock> SelectedBlocks(HTerWnd w)
{
    // Without a selection start and end coincide, so the result is the cursor's own paragraph. A
    // selection that ends exactly at the start of a paragraph includes that paragraph too.
    std::vector<QTextBlock> v;
    const QTextCursor &c = w->cur;
    QTextBlock b = w->doc.findBlock(c.selectionStart());
    const QTextBlock last = w->doc.findBlock(c.selectionEnd());
    for (; b.isValid(); b = b.next()) {
        v.push_back(b);
        if (b == last)
            break;
    }
    return v;
}

// Id 0, which is also what a missing property reads as, and ids past the table give default
// extras; real entries therefore start at index 1.
rtf::ParaFormat Extras(HTerWnd w, const QTextBlock &b)
{
    const int id = b.blockFormat().intProperty(PR_PARA_ID);
    return id > 0 && size_t(id) < w->paraExtras.size() ? w->paraExtras[size_t(id)] : rtf::ParaFormat{};
}

// Only puts the new id into f. The caller still has to set f on the block, or the extras are not
// reachable from the text.
void StoreExtras(HTerWnd w, const QTextBlock &b, QTextBlockFormat &f, const rtf::ParaFormat &x)
{
    f.setProperty(PR_PARA_ID, w->ExtrasId(x, b.blockFormat().intProperty(PR_PARA_ID)));
}

// Changes the format of every selected paragraph: Qt's part in f, the rest in x.
template <class F>
void ChangeBlocks(HTerWnd w, F change)
{
    // The paragraphs are collected before the first one changes, and the edit block makes the
    // whole change one undo step. Extras are stored after change has run and before the format is
    // set, because their id travels inside f.
    QTextCursor c(&w->doc);
    c.beginEditBlock();
    for (const QTextBlock &b : SelectedBlocks(w)) {
        QTextBlockFormat f = b.blockFormat();
        rtf::ParaFormat x = Extras(w, b);
        change(f, x);
        StoreExtras(w, b, f, x);
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
    c.endEditBlock();
    Modified(w);
}

QTextBlock BlockOf(HTerWnd w, int lineOrPara)
{
    // A negative value is a negated paragraph id. A line is a paragraph here and its id is its
    // number, so that the id read back as a line (TerGetTabStop takes abs(p)) is the same paragraph.
    return w->doc.findBlockByNumber(lineOrPara < 0 ? -lineOrPara : lineOrPara);
}

// ---- tables ----

struct CellRef {
    QTextTable *table = nullptr;
    // The table's place in the list from Tables, counted from 0.
    int tableIndex = 0;
    int row = 0, col = 0;
    // Both run from 1 through the whole document, unlike row and col, which start at 0 in each
    // table.
    int id = 0, rowId = 0;
};

// Goes depth first: a table nested in a cell comes right after the table that holds it, and this
// order fixes the numbering of tables, rows and cells.
void CollectTables(QTextFrame *f, std::vector<QTextTable *> &out)
{
    for (QTextFrame *child : f->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child))
            out.push_back(t);
        CollectTables(child, out);
    }
}

std::vector<QTextTable *> Tables(HTerWnd w)
{
    std::vector<QTextTable *> v;
    CollectTables(w->doc.rootFrame(), v);
    return v;
}

// Cells are numbered from 1 through the document, row by row; rows likewise.
std::vector<CellRef> CollectCells(HTerWnd w)
{
    std::vector<CellRef> v;
    int id = 1, rowId = 1;
    const auto tables = Tables(w);
    for (size_t t = 0; t < tables.size(); ++t)
        for (int r = 0; r < tables[t]->rows(); ++r, ++rowId)
            for (int c = 0; c < tables[t]->columns(); ++c) {
                const QTextTableCell cell = tables[t]->cellAt(r, c);
                // cellAt gives the merged cell for each position it covers, so only its top left
                // position is counted. A 2 by 2 table with its top row merged has cell 1 in row 1
                // and cells 2 and 3 in row 2.
                if (cell.row() != r || cell.column() != c)
                    continue;
                v.push_back(CellRef{tables[t], int(t), r, c, id++, rowId});
            }
    return v;
}

// The numbering is walked again only after the document changed: a walk of a
// table's cells asks for it once a cell. The window keeps the last one.
std::vector<CellRef> Cells(HTerWnd w)
{
    // The list is current only while its stamp equals the window's change stamp. Callers get a
    // copy, so pointers from FindCell into their own copy survive a rebuild of the cache.
    auto *cache = static_cast<std::vector<CellRef> *>(w->cellCache.get());
    if (!cache || w->cellCacheStamp != w->changeStamp) {
        w->cellCache = std::make_shared<std::vector<CellRef>>(CollectCells(w));
        w->cellCacheStamp = w->changeStamp;
        cache = static_cast<std::vector<CellRef> *>(w->cellCache.get());
    }
    return *cache;
}

const CellRef *FindCell(const std::vector<CellRef> &cells, int id)
{
    // Ids run from 1 in order.
    if (id >= 1 && size_t(id) <= cells.size() && cells[size_t(id) - 1].id == id)
        return &cells[size_t(id) - 1];
    // Reached when the id does not match its slot; for 0, a negative id or one past the end the
    // scan finds nothing and the result is null. The pointer returned lies in the caller's vector,
    // which has to outlive it.
    for (const CellRef &c : cells)
        if (c.id == id)
            return &c;
    return nullptr;
}

// An id given by TerSetTableId wins; otherwise the table is known by its place in the document
// from 1, so the second table without an id answers 2.
int TableIdOf(HTerWnd w, QTextTable *t)
{
    const int id = t->format().intProperty(PR_TABLE_ID);
    if (id > 0)
        return id;
    const auto tables = Tables(w);
    return int(std::find(tables.begin(), tables.end(), t) - tables.begin()) + 1;
}

// Gives -1 outside a table. For a merged cell, row and column are those of its top left position,
// which is the one Cells lists.
int CurrentCellId(HTerWnd w)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return -1;
    const QTextTableCell cell = t->cellAt(w->cur.position());
    for (const CellRef &c : Cells(w))
        if (c.table == t && c.row == cell.row() && c.col == cell.column())
            return c.id;
    return -1;
}

// Reads can write too: a cell without a definition gets one on first use. Use the reference before
// another call can add to the list.
rtf::CellDef &CellDefOf(HTerWnd w, QTextTableCell cell, bool forChange)
{
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    int id = f.intProperty(PR_CELL_ID);
    // For a change the old definition is copied to a new entry and the cell is pointed at the
    // copy. Cells that share an id, such as those of an inserted row, then do not change together,
    // and undoing the cell's format brings back the id of the old entry.
    if (id <= 0 || size_t(id) >= w->cellDefs.size() || forChange) {
        rtf::CellDef d = id > 0 && size_t(id) < w->cellDefs.size() ? w->cellDefs[size_t(id)] : rtf::CellDef{};
        // A cell with no definition starts one inch (1440 twips) wide. In this table rightEdge
        // holds the width of the cell itself, as TerCellWidth sets it and TerGetCellInfo sums it.
        if (id <= 0)
            d.rightEdge = 1440;
        w->cellDefs.push_back(d);
        id = int(w->cellDefs.size() - 1);
        f.setProperty(PR_CELL_ID, id);
        cell.setFormat(f);
    }
    return w->cellDefs[size_t(id)];
}

// The row id is kept on the cells of the row and read from the first one. A change copies the
// entry as CellDefOf does, so rows that share properties part at that moment.
rtf::Row &RowOf(HTerWnd w, QTextTable *t, int row, bool forChange)
{
    QTextTableCell first = t->cellAt(row, 0);
    int id = first.format().intProperty(PR_ROW_ID);
    if (id <= 0 || size_t(id) >= w->rowProps.size() || forChange) {
        rtf::Row r = id > 0 && size_t(id) < w->rowProps.size() ? w->rowProps[size_t(id)] : rtf::Row{};
        w->rowProps.push_back(r);
        id = int(w->rowProps.size() - 1);
        // The new id goes on each cell of the row, so it can still be found if the first column is
        // deleted.
        for (int c = 0; c < t->columns(); ++c) {
            QTextTableCell cell = t->cellAt(row, c);
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            f.setProperty(PR_ROW_ID, id);
            cell.setFormat(f);
        }
    }
    return w->rowProps[size_t(id)];
}

// The cells a target names: the selected cells (or the cursor's), their columns, rows or the whole table.
std::vector<QTextTableCell> TargetCells(HTerWnd w, int target)
{
    std::vector<QTextTableCell> v;
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return v;
    // Without a selection across cells the target starts as the one cell at the cursor.
    int r0, c0, nr = 1, nc = 1;
    if (w->cur.hasComplexSelection())
        w->cur.selectedTableCells(&r0, &nr, &c0, &nc);
    else {
        const QTextTableCell c = t->cellAt(w->cur.position());
        r0 = c.row();
        c0 = c.column();
    }
    int ra = r0, rb = r0 + nr, ca = c0, cb = c0 + nc;
    // Widens the block: a column target keeps the columns and takes all rows, a row target the
    // reverse, and a table target both.
    if (target == CELL_COL || target == CELL_TABLE) { ra = 0; rb = t->rows(); }
    if (target == CELL_ROW || target == CELL_TABLE) { ca = 0; cb = t->columns(); }
    for (int r = ra; r < rb; ++r)
        for (int c = ca; c < cb; ++c) {
            QTextTableCell cell = t->cellAt(r, c);
            // Positions covered by a merged cell are skipped, so that cell is changed once and not
            // once for each position.
            if (cell.row() == r && cell.column() == c)
                v.push_back(cell);
        }
    return v;
}

void ApplyCellLook(QTextTableCell cell, const rtf::CellDef &d)
{
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    // The drawn format is derived from the definition, so a side without a border gets width 0
    // rather than keeping what was drawn before.
    f.setTopBorder(d.top.present() ? Pt(d.top.width) : 0);
    f.setBottomBorder(d.bottom.present() ? Pt(d.bottom.width) : 0);
    f.setLeftBorder(d.left.present() ? Pt(d.left.width) : 0);
    f.setRightBorder(d.right.present() ? Pt(d.right.width) : 0);
    if (d.shading.fill)
        f.setBackground(Color(*d.shading.fill));
    f.setVerticalAlignment(d.valign == rtf::VAlign::Center ? QTextCharFormat::AlignMiddle
                           : d.valign == rtf::VAlign::Bottom ? QTextCharFormat::AlignBottom
                                                             : QTextCharFormat::AlignTop);
    if (d.padL) f.setLeftPadding(Pt(*d.padL));
    if (d.padR) f.setRightPadding(Pt(*d.padR));
    if (d.padT) f.setTopPadding(Pt(*d.padT));
    if (d.padB) f.setBottomPadding(Pt(*d.padB));
    cell.setFormat(f);
}

template <class F>
bool ChangeCells(HTerWnd w, int target, F change)
{
    // Outside a table there are no cells, and false goes back to the caller with nothing changed.
    auto cells = TargetCells(w, target);
    if (cells.empty())
        return false;
    for (QTextTableCell &cell : cells) {
        // The cell gets its own definition first, then the change, then the look. ApplyCellLook
        // reads the cell's format again, so it keeps the id that CellDefOf has just written.
        rtf::CellDef &d = CellDefOf(w, cell, true);
        change(d);
        ApplyCellLook(cell, d);
    }
    Modified(w);
    return true;
}

// ---- fields ----

struct FieldSpan {
    int start = -1, end = -1;  // [start, end)
    int id = 0;
    QString code;
};

std::vector<FieldSpan> Fields(HTerWnd w, int property)
{
    // The property chooses between document fields and input fields, which are found in the same
    // way.
    std::vector<FieldSpan> v;
    for (QTextBlock b = w->doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (!f.hasProperty(property))
                continue;
            const int id = f.intProperty(property);
            // Qt splits text into fragments wherever the format changes, so touching pieces with
            // one id are joined: pieces 10 to 14 and 14 to 20 of one field give [10, 20). A field
            // that runs over a paragraph end gives two spans, as the separator lies between them.
            if (!v.empty() && v.back().id == id && v.back().end == fr.position())
                v.back().end = fr.position() + fr.length();
            else
                v.push_back(FieldSpan{fr.position(), fr.position() + fr.length(), id, f.stringProperty(PR_FIELD_CODE)});
        }
    return v;
}

const FieldSpan *FieldAt(const std::vector<FieldSpan> &fields, int pos)
{
    // A field that holds the position wins over one that merely ends there. With fields at [5, 9)
    // and [9, 12), position 9 gives the second, and position 12 still gives the second through the
    // loop below.
    for (const FieldSpan &f : fields)
        if (f.start <= pos && pos < f.end)
            return &f;
    for (const FieldSpan &f : fields)
        if (f.end == pos)
            return &f;
    return nullptr;
}

QString FieldText(HTerWnd w, const FieldSpan &f)
{
    QTextCursor c(&w->doc);
    c.setPosition(f.start);
    c.setPosition(f.end, QTextCursor::KeepAnchor);
    QString t = c.selectedText();
    // Drops the zero-width space that stands in an empty field, so such a field reads as empty.
    t.remove(QChar(0x200B));
    return t;
}

void ReplaceSpan(HTerWnd w, const FieldSpan &f, const QString &text, QTextCharFormat fmt)
{
    QTextCursor c(&w->doc);
    c.setPosition(f.start);
    c.setPosition(f.end, QTextCursor::KeepAnchor);
    // A field exists only as a property on characters. Empty text would erase it, so a zero-width
    // space is written to carry the format.
    c.insertText(text.isEmpty() ? QString(QChar(0x200B)) : text, fmt);
}

// ---- pictures ----

rtf::Picture *Pict(HTerWnd w, int id)
{
    auto it = w->pictures.find(id);
    return it == w->pictures.end() ? nullptr : &it->second;
}

// Size shown of a picture, twips.
void ShownSize(const rtf::Picture &p, int &wd, int &ht)
{
    // Scales are percentages and cropping comes off after scaling: a goal width of 3000 at 50 %
    // with 100 cropped left and 200 right shows 1200.
    wd = p.goalW * p.scaleX / 100 - p.cropL - p.cropR;
    ht = p.goalH * p.scaleY / 100 - p.cropT - p.cropB;
}

void RefreshImage(HTerWnd w, int id)
{
    rtf::Picture *p = Pict(w, id);
    if (!p)
        return;
    int wd, ht;
    ShownSize(*p, wd, ht);
    // Walks the whole document, because the same picture id can stand on more than one image.
    for (QTextBlock b = w->doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            QTextCharFormat f = fr.charFormat();
            if (!f.isImageFormat() || f.intProperty(PR_PICT_ID) != id)
                continue;
            QTextImageFormat img = f.toImageFormat();
            // Cropping can exceed the scaled size, so at least one twip is kept.
            img.setWidth(Pt(std::max(wd, 1)));
            img.setHeight(Pt(std::max(ht, 1)));
            QTextCursor c(&w->doc);
            c.setPosition(fr.position());
            c.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(img);
        }
}

int InsertPicture(HTerWnd w, rtf::Picture p, const QImage &shown)
{
    TerFont f;
    f.name = "picture";
    // The id is the index of a new entry in the font table: pictures and fonts share one range of
    // numbers, and TerGetFontParam relies on it to answer for either.
    f.pictId = int(w->fonts.size());
    w->fonts.push_back(f);
    const int id = f.pictId;
    w->pictures[id] = p;
    // The image format finds its pixels by this name, so the name and the PR_PICT_ID property must
    // carry the same id.
    const QString name = QStringLiteral("kelvo-pict:%1").arg(id);
    w->doc.addResource(QTextDocument::ImageResource, QUrl(name), shown);
    QTextImageFormat img;
    img.setName(name);
    img.setWidth(Pt(p.goalW));
    img.setHeight(Pt(p.goalH));
    img.setProperty(PR_PICT_ID, id);
    w->cur.insertImage(img);
    Modified(w);
    return id;
}

// ---- lists ----

rtf::ListDef *ListOfOverride(HTerWnd w, int ls)
{
    // A paragraph holds an override number, the override names a list id, and that id names the
    // list. Null means that one of the two steps found nothing.
    for (const rtf::ListOverride &o : w->meta.overrides)
        if (o.ls == ls)
            for (rtf::ListDef &l : w->meta.lists)
                if (l.id == o.listId)
                    return &l;
    return nullptr;
}

int NewList(HTerWnd w, int code, const std::string &bullet)
{
    rtf::ListDef l;
    // Ids start at 1001 for the first list and grow with the number of lists.
    l.id = 1000 + int(w->meta.lists.size()) + 1;
    l.templateId = l.id;
    std::string text;
    for (int k = 0; k < 9; ++k) {
        rtf::ListLevel lv;
        lv.numberFormat = code;
        // The text grows from level to level: the third level holds "~1~.~2~.~3~.", so its number
        // shows those above it. Bullets use the same glyph on all nine levels.
        text += "~" + std::to_string(k + 1) + "~.";
        lv.text = code == LIST_BULLET ? bullet : text;
        lv.indent = 720 * (k + 1);
        lv.firstIndent = -360;
        l.levels.push_back(lv);
    }
    w->meta.lists.push_back(l);
    // The override number is one above the highest in use and at least 1, because 0 stands for no
    // list.
    int ls = 1;
    for (const rtf::ListOverride &o : w->meta.overrides)
        ls = std::max(ls, o.ls + 1);
    w->meta.overrides.push_back(rtf::ListOverride{l.id, ls});
    return ls;
}

void SetList(HTerWnd w, int ls, int level)
{
    // The first selected paragraph creates the Qt list and the later ones join it, so they are
    // numbered as one list.
    QTextList *list = nullptr;
    for (const QTextBlock &b : SelectedBlocks(w)) {
        QTextCursor c(&w->doc);
        c.setPosition(b.position());
        QTextBlockFormat f = b.blockFormat();
        rtf::ParaFormat x = Extras(w, b);
        x.listOverride = ls;
        x.listLevel = level;
        StoreExtras(w, b, f, x);
        if (ls == 0) {
            if (QTextList *l = b.textList())
                l->remove(b);
            f.setIndent(0);
            c.setBlockFormat(f);
            continue;
        }
        // Each level moves the paragraph half an inch (720 twips) further in, and the first line
        // hangs back by 360: level 0 has 720, level 2 has 2160.
        f.setLeftMargin(Pt(720 * (level + 1)));
        f.setTextIndent(Pt(-360));
        c.setBlockFormat(f);
        if (!list) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDecimal);
            lf.setNumberSuffix(".");
            list = c.createList(lf);
            // The margins are merged in after the list is created, with Qt's own indent at 0, so
            // the list adds none of its own. Merging keeps the paragraph's membership of the list,
            // which is also part of its format.
            QTextBlockFormat indents;
            indents.setLeftMargin(f.leftMargin());
            indents.setTextIndent(f.textIndent());
            indents.setIndent(0);
            c.mergeBlockFormat(indents);
        } else
            list->add(c.block());
    }
    Modified(w);
}

} // namespace

// ======================= library state and windows =======================

bool LoadTerLibrary(const std::string &) { return !g_missing; }
bool IsTerLibraryLoaded() { return !g_missing; }
void UnloadTerLibrary() {}
void SetTerLibraryMissingForTest(bool missing) { g_missing = missing; }

HTerWnd TerCreateWindowAlt(int, int, int, int, int, void *, int style)
{
    if (!IsTerLibraryLoaded())
        return nullptr;
    return new TTerWindow(style);
}

// Destroys the window made by TerCreateWindowAlt, so the handle is not to be used afterwards. Null
// is answered with false.
bool CloseTer(HTerWnd w, bool)
{
    if (!w)
        return false;
    delete w;
    return true;
}

bool TerRegisterMsgCallback(HTerWnd w, TerMsgCallback callback)
{
    w->callback = std::move(callback);
    return true;
}

bool TerIgnoreCommand(HTerWnd w)
{
    w->ignoreCommand = true;
    return true;
}

bool TerEnableRefresh(HTerWnd w, bool enable)
{
    // This is a switch and not a counter: one call with enable true undoes any number of earlier
    // calls with false.
    w->refreshOff = enable ? 0 : 1;
    return true;
}

bool TerRepaint(HTerWnd w, bool)
{
    ++w->repaints;
    return true;
}

// Sets or clears just the bits of the mask in flag word n and leaves the others alone. The number
// matches the ending of the function names below, with 1 for the plain one.
static bool SetFlagsN(HTerWnd w, int n, bool on, uint32_t mask)
{
    w->flags[n] = on ? w->flags[n] | mask : w->flags[n] & ~mask;
    return true;
}
bool TerSetFlags(HTerWnd w, bool on, uint32_t mask) { return SetFlagsN(w, 1, on, mask); }
bool TerSetFlags2(HTerWnd w, bool on, uint32_t mask) { return SetFlagsN(w, 2, on, mask); }
bool TerSetFlags3(HTerWnd w, bool on, uint32_t mask) { return SetFlagsN(w, 3, on, mask); }
bool TerSetFlags4(HTerWnd w, bool on, uint32_t mask) { return SetFlagsN(w, 4, on, mask); }
bool TerSetFlags5(HTerWnd w, bool on, uint32_t mask) { return SetFlagsN(w, 5, on, mask); }
bool TerSetFlags7(HTerWnd w, bool on, uint32_t mask) { return SetFlagsN(w, 7, on, mask); }
bool TerSetFlags8(HTerWnd w, bool on, uint32_t mask) { return SetFlagsN(w, 8, on, mask); }

// Line and column are counted from 0, and the line count is a number of paragraphs. Unknown codes
// give 0, which cannot be told from a real 0.
int TerGetParam(HTerWnd w, int code)
{
    switch (code) {
    case TP_CUR_LINE: return w->cur.blockNumber();
    case TP_CUR_COL: return w->cur.positionInBlock();
    case TP_LINE_COUNT: return w->LineCount();
    case TP_PAGE_COLOR: return int(w->pageColor);
    case TP_DEF_TAB_WIDTH: return w->defTabWidth;
    default: return 0;
    }
}

bool TerSetReadOnly(HTerWnd w, bool readOnly)
{
    w->readOnly = readOnly;
    return true;
}
bool TerSetPageBkColor(HTerWnd w, uint32_t rgb)
{
    w->pageColor = rgb;
    return true;
}
bool TerSetBorderColor(HTerWnd, uint32_t) { return true; }
bool TerSetStatusColor(HTerWnd, uint32_t, uint32_t) { return true; }
bool TerSetZoom(HTerWnd w, int percent)
{
    // A zoom outside 10 to 500 percent is refused and the old one stays.
    if (percent < 10 || percent > 500)
        return false;
    w->zoom = percent;
    return true;
}
bool TerSetFocus(HTerWnd) { return true; }
bool TerSetAccelHandle(HTerWnd, void *) { return true; }
bool TerGetDeviceRes(HTerWnd, int &resX, int &resY)
{
    resX = resY = 96;
    return true;
}
// At 96 dots an inch a pixel is 15 twips at full size, and zoom divides that: 96 pixels at 200
// percent are 720 twips. The lower bound of 1 keeps the division defined.
int TerScrToTwipsX(HTerWnd w, int pixels) { return pixels * 1440 / 96 * 100 / std::max(1, w->zoom); }
int TerScrLineHeight(HTerWnd) { return 20; }
bool TerDocName(HTerWnd, std::string &name)
{
    name.clear();
    return true;
}

// ======================= content =======================

std::string GetTerBuffer(HTerWnd w, int &size)
{
    std::string out;
    if (w->outputFormat == SAVE_TEXT) {
        // The plain form drops the zero-width spaces that hold empty fields and turns Qt's line
        // separators into newlines.
        QString t = w->doc.toPlainText();
        t.remove(QChar(0x200B));
        t.replace(QChar::LineSeparator, '\n');
        out = S(t);
    } else {
        out = rtf::WriteRtf(w->Save());
    }
    // Counts the bytes of the result, not its characters.
    size = int(out.size());
    return out;
}

static bool LoadBytes(HTerWnd w, std::string_view bytes)
{
    size_t i = 0;
    // Leading blanks are skipped only for telling RTF from plain text; the reader gets the bytes
    // from the start.
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    rtf::Document d;
    if (bytes.substr(i, 5) == "{\\rtf") {
        try {
            d = rtf::ReadRtf(bytes);
        } catch (const rtf::RtfError &) {
            return false;  // the document stays as it was
        }
    } else {
        // Plain text: one paragraph per line (CR, LF or CR LF), in the
        // window's default font.
        d.sections[0].blocks.clear();
        d.defaultFont = w->meta.defaultFont;
        d.defaultHalfPoints = w->meta.defaultHalfPoints;
        rtf::CharFormat plain;
        plain.font = d.defaultFont;
        plain.halfPoints = d.defaultHalfPoints;
        std::string line;
        auto flush = [&]() {
            rtf::Paragraph p;
            p.markFmt = plain;
            if (!line.empty())
                p.content.emplace_back(rtf::TextRun{line, plain});
            d.sections[0].blocks.emplace_back(std::move(p));
            line.clear();
        };
        // "a\r\nb" gives two paragraphs. A break at the very end opens no further one, so "a\r\n"
        // gives just "a", and empty input gives one empty paragraph through the last flush. Zero
        // bytes are dropped.
        for (size_t k = 0; k < bytes.size(); ++k) {
            const char ch = bytes[k];
            if (ch == '\r' || ch == '\n') {
                if (ch == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')
                    ++k;
                if (k + 1 < bytes.size())
                    flush();
            } else if (ch != '\0')
                line += ch;
        }
        flush();
    }
    w->Load(d);
    return true;
}

bool SetTerBuffer(HTerWnd w, const char *data, int size, const char *, bool)
{
    // A size of 0 is accepted and leaves one empty paragraph. The data need not end in a zero,
    // since the size alone bounds it.
    if (!w || !data || size < 0)
        return false;
    return LoadBytes(w, std::string_view(data, size_t(size)));
}

bool TerSetOutputFormat(HTerWnd w, int format)
{
    // An unknown format is refused and the current one stays. GetTerBuffer, and through it
    // SaveTerFile, writes in the format set here.
    if (format != SAVE_TEXT && format != SAVE_RTF)
        return false;
    w->outputFormat = format;
    return true;
}

bool ReadTerFile(HTerWnd w, const std::string &file)
{
    // Opened in binary so that LoadBytes sees the line ends as they are in the file.
    std::ifstream f(file, std::ios::binary);
    if (!f)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return LoadBytes(w, bytes);
}

bool SaveTerFile(HTerWnd w, const std::string &file)
{
    // A temporary file beside the target, then the rename: never a half-written document.
    int size = 0;
    const std::string bytes = GetTerBuffer(w, size);
    const std::string tmp = file + ".tmp-kelvo";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            return false;
        f.write(bytes.data(), std::streamsize(bytes.size()));
        // The flush brings out write errors, such as a full disk, before the rename replaces the
        // target. The block then closes the file ahead of that rename.
        f.flush();
        if (!f) {
            f.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    // Both flags are cleared, and only once the rename has succeeded, so a failed save still
    // leaves the document marked as modified.
    w->doc.setModified(false);
    w->modified = false;
    return true;
}

bool InsertRtfBufU(HTerWnd w, const char *rtfBytes, int length, int line, int col, bool)
{
    rtf::Document d;
    try {
        // The bytes are parsed before anything in the window changes, so bad RTF leaves it
        // untouched. A negative length counts as 0.
        d = rtf::ReadRtf(std::string_view(rtfBytes, size_t(std::max(0, length))));
    } catch (const rtf::RtfError &) {
        return false;
    }
    if (line >= 0)
        w->cur.setPosition(w->AbsOf(line, col));
    // Insert through a temporary window whose side data joins this window's tables.
    TTerWindow tmp(0);
    tmp.Load(d);
    // Maps each picture id of the temporary window to the one it gets here, for renumbering the
    // image formats further down.
    std::map<int, int> pictIds;
    for (auto &[id, p] : tmp.pictures) {
        TerFont f;
        f.name = "picture";
        // New ids come from the end of the font table, as in InsertPicture, so they cannot meet an
        // existing picture or font.
        f.pictId = int(w->fonts.size());
        w->fonts.push_back(f);
        w->pictures[f.pictId] = p;
        pictIds[id] = f.pictId;
        const QString name = QStringLiteral("kelvo-pict:%1").arg(f.pictId);
        w->doc.addResource(QTextDocument::ImageResource, QUrl(name),
                           tmp.doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("kelvo-pict:%1").arg(id))));
    }
    // The bases are read before the counters move on. If the next field id here is 5, field 2 of
    // the inserted text becomes field 7.
    const int fieldBase = w->nextFieldId, inputBase = w->nextInputId;
    for (auto &[id, f] : tmp.fieldCodeFmt)
        w->fieldCodeFmt[id + fieldBase] = f;
    for (auto &[id, in] : tmp.inputs)
        w->inputs[id + inputBase] = in;
    w->nextFieldId += tmp.nextFieldId;
    w->nextInputId += tmp.nextInputId;
    // Sizes are taken before the tables are joined, so entry i of the temporary table ends at base
    // + i: with 12 paragraph entries here, entry 3 becomes 15.
    const int paraBase = int(w->paraExtras.size()), cellBase = int(w->cellDefs.size()), rowBase = int(w->rowProps.size());
    w->paraExtras.insert(w->paraExtras.end(), tmp.paraExtras.begin(), tmp.paraExtras.end());
    w->cellDefs.insert(w->cellDefs.end(), tmp.cellDefs.begin(), tmp.cellDefs.end());
    w->rowProps.insert(w->rowProps.end(), tmp.rowProps.begin(), tmp.rowProps.end());
    // Renumber the side references inside the inserted text.
    for (QTextBlock b = tmp.doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor bc(&tmp.doc);
        bc.setPosition(b.position());
        QTextBlockFormat bf = b.blockFormat();
        bf.setProperty(PR_PARA_ID, bf.intProperty(PR_PARA_ID) + paraBase);
        // The inserted paragraphs do not bring section starts along, so TerPosBodyText keeps
        // finding the sections of this window.
        bf.clearProperty(PR_SECTION);
        bc.setBlockFormat(bf);
        if (QTextTable *t = bc.currentTable()) {
            QTextTableCell cell = t->cellAt(b.position());
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            if (cf.hasProperty(PR_CELL_ID) && cf.intProperty(PR_CELL_ID) < cellBase) {
                cf.setProperty(PR_CELL_ID, cf.intProperty(PR_CELL_ID) + cellBase);
                cf.setProperty(PR_ROW_ID, cf.intProperty(PR_ROW_ID) + rowBase);
                cell.setFormat(cf);
            }
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            QTextCharFormat f = fr.charFormat();
            bool changed = false;
            if (f.hasProperty(PR_PICT_ID)) {
                const int nid = pictIds[f.intProperty(PR_PICT_ID)];
                f.setProperty(PR_PICT_ID, nid);
                // The image is fetched by resource name, so the name has to follow the new id;
                // with the old one it could show another picture of this window.
                if (f.isImageFormat()) {
                    QTextImageFormat img = f.toImageFormat();
                    img.setName(QStringLiteral("kelvo-pict:%1").arg(nid));
                    f = img;
                }
                changed = true;
            }
            if (f.hasProperty(PR_FIELD_ID)) { f.setProperty(PR_FIELD_ID, f.intProperty(PR_FIELD_ID) + fieldBase); changed = true; }
            if (f.hasProperty(PR_INPUT_ID)) { f.setProperty(PR_INPUT_ID, f.intProperty(PR_INPUT_ID) + inputBase); changed = true; }
            if (changed) {
                QTextCursor fc(&tmp.doc);
                fc.setPosition(fr.position());
                fc.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
                fc.setCharFormat(f);
            }
        }
    }
    // The temporary document is inserted as one fragment, after its references have been
    // renumbered.
    QTextCursor all(&tmp.doc);
    all.select(QTextCursor::Document);
    // Read before the insertion moves the cursor. Anchor positions in the temporary document count
    // from here.
    const int at = w->cur.position();
    w->cur.insertFragment(all.selection());
    // Bookmarks and kept groups of the inserted text keep their places.
    for (const TTerWindow::Anchor &a : tmp.anchors) {
        QTextCursor c = w->CursorAt(at + a.at.position());
        c.setKeepPositionOnInsert(true);
        w->anchors.push_back(TTerWindow::Anchor{c, a.item});
    }
    Modified(w);
    return true;
}

bool TerInsertRtfFile(HTerWnd w, const std::string &file, int line, int col, bool repaint)
{
    std::ifstream f(file, std::ios::binary);
    if (!f)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return InsertRtfBufU(w, bytes.data(), int(bytes.size()), line, col, repaint);
}

// Two flags are joined: Qt's own for changes of its document, and the window's for changes that
// lie beside it, such as margins. TerSetModify sets both, otherwise a cleared state would still
// read as modified.
bool TerIsModified(HTerWnd w) { return w->doc.isModified() || w->modified; }

bool TerSetModify(HTerWnd w, bool modified)
{
    w->doc.setModified(modified);
    w->modified = modified;
    return true;
}

std::vector<uint8_t> GetTerFields(HTerWnd w)
{
    std::vector<uint8_t> block(4096, 0);
    const int32_t lines = w->LineCount();
    // The block is zero except for the line count, a 32-bit value at byte 2152. HandleToIntArray
    // gives it back as element 538, since 2152 / 4 is 538.
    std::memcpy(block.data() + 2152, &lines, sizeof lines);
    return block;
}

std::vector<int> HandleToIntArray(const std::vector<uint8_t> &block)
{
    // Bytes at the end that do not fill a whole int are dropped.
    std::vector<int> v(block.size() / 4);
    std::memcpy(v.data(), block.data(), v.size() * 4);
    return v;
}

int TerGetLineU(HTerWnd w, int line, std::u16string *text, int)
{
    const QTextBlock b = w->doc.findBlockByNumber(line);
    // Returns 0 both for a missing paragraph and for an empty one, and a missing one leaves text
    // as it was. Zero-width spaces stay in the text, so its indexes match the columns.
    if (!b.isValid())
        return 0;
    QString t = b.text();
    if (text)
        *text = U16(t);
    return int(t.size());
}

std::u16string TerGetTextSelU(HTerWnd w, int &size)
{
    // Qt puts U+2029 between the paragraphs of a selection. As zero-width spaces are removed, the
    // size can be less than the span of positions selected.
    QString t = w->cur.selectedText();
    t.remove(QChar(0x200B));
    size = int(t.size());
    return U16(t);
}

// ======================= commands =======================

static bool StyleAtCursor(HTerWnd w, uint32_t bit)
{
    // The style comes from the entry of the font table that stands for the cursor's format, not
    // from the Qt format directly.
    const int id = w->FontIdOf(w->cur.charFormat(), -1);
    return (w->fonts[size_t(id)].style & bit) != 0;
}

// The state at the cursor decides for the whole selection: if the cursor stands in bold text, a
// mixed selection turns plain throughout.
static bool ToggleStyle(HTerWnd w, uint32_t bit) { return SetTerCharStyle(w, bit, !StyleAtCursor(w, bit), false); }

static void AddPageBreak(HTerWnd w, int position)
{
    QTextCursor at(&w->doc);
    at.setPosition(position);
    // Text inserted exactly at the break goes after it, and the break keeps its place.
    at.setKeepPositionOnInsert(true);
    w->anchors.push_back(TTerWindow::Anchor{at, rtf::PageBreak{}});
}

// The page break a command put at a place: undone and redone with the text around it.
class PageBreakUndo : public QAbstractUndoItem {
public:
    // Holds a plain position rather than a cursor; that is enough because the steps of the history
    // run in order. The document owns this item and the window owns the document.
    PageBreakUndo(HTerWnd w, int position) : w_(w), position_(position) {}
    void undo() override
    {
        // The history is undone in order: the document is as the command left it.
        auto &a = w_->anchors;
        // Searches from the newest anchor back, so with two breaks at one position the one added
        // last goes first.
        for (auto it = a.rbegin(); it != a.rend(); ++it)
            if (std::holds_alternative<rtf::PageBreak>(it->item) && it->at.position() == position_) {
                // A reverse iterator's base points one element further, hence the step before
                // turning it into the iterator that erase takes.
                a.erase(std::next(it).base());
                break;
            }
    }
    void redo() override { AddPageBreak(w_, position_); }

private:
    HTerWnd w_;
    int position_;
};

// Lists the commands that only move, select, copy or switch the view. An id not listed counts as
// changing text, so a read-only window refuses it.
static bool ChangesText(int id)
{
    switch (id) {
    case ID_SELECT_ALL: case ID_COPY: case ID_PGUP: case ID_PGDN: case ID_DOC_BEGIN: case ID_DOC_END:
    case ID_SHOW_HIDDEN: case ID_SHOW_GRID: case ID_OPTION_744: case ID_OPTION_821:
    case 602: case 603: case 604: case 605: case 610: case 611: case 715: case 716: case 620: case 621:
    case 614: case 745: case 639:
        return false;
    default:
        return true;
    }
}

bool TerCommand(HTerWnd w, int id)
{
    if (w->readOnly && ChangesText(id))
        return false;  // a read-only document is not changed by any command
    // The owner can veto the command here, before anything has changed. Read-only is tested first,
    // so a refused command is not even offered.
    if (!w->BeforeAction(TER_KIND_COMMAND, id))
        return false;
    bool changes = true;
    // A reference, so the cursor moves and assignments below act on the window's own cursor.
    QTextCursor &c = w->cur;
    switch (id) {
    case ID_UNDO: w->doc.undo(&c); break;
    case ID_REDO: w->doc.redo(&c); break;
    case ID_SELECT_ALL: c.select(QTextCursor::Document); changes = false; break;
    case ID_COPY:
    case ID_CUT: {
        if (!c.hasSelection())
            return false;
        // The copied text refers to this window's side tables (pictures, paragraph borders,
        // lists, cells, fields): the copy carries them, or its RTF would lose them.
        TTerWindow tmp(0);
        tmp.meta = w->meta;
        tmp.pictures = w->pictures;
        tmp.inputs = w->inputs;
        tmp.fieldCodeFmt = w->fieldCodeFmt;
        tmp.paraExtras = w->paraExtras;
        tmp.cellDefs = w->cellDefs;
        tmp.rowProps = w->rowProps;
        tmp.fonts = w->fonts;
        tmp.defTabWidth = w->defTabWidth;
        QTextCursor t(&tmp.doc);
        t.insertFragment(c.selection());
        int n = 0;
        g_clipboard = GetTerBuffer(&tmp, n);
        // The text is removed only after its RTF has reached the clipboard.
        if (id == ID_CUT)
            c.removeSelectedText();
        else
            changes = false;
        break;
    }
    case ID_PASTE:
        if (g_clipboard.empty())
            return false;
        // A line of -1 means insertion at the cursor. The clipboard read here is the engine's own,
        // not the system's.
        InsertRtfBufU(w, g_clipboard.data(), int(g_clipboard.size()), -1, -1, false);
        w->Notify(TER_PASTE, 0, 0);
        break;
    case ID_DEL:
        if (c.hasSelection()) c.removeSelectedText();
        else c.deleteChar();
        break;
    case ID_TAB:
        // In a table the key goes to the next cell; the last cell opens a new row.
        if (QTextTable *t = c.currentTable()) {
            const QTextTableCell cell = t->cellAt(c.position());
            // Adding the span steps over the columns of a merged cell: from column 1 with span 2
            // in a table of three columns the next column is 3, so the move goes to the next row.
            int row = cell.row(), col = cell.column() + cell.columnSpan();
            if (col >= t->columns()) {
                col = 0;
                row = cell.row() + cell.rowSpan();
            }
            if (row >= t->rows()) {
                TerInsertTableRow(w, false, false);
                row = t->rows() - 1;
            } else {
                // Moving to another cell leaves the text as it was, so no modified notice follows;
                // only the added row counts as a change.
                changes = false;
            }
            c = t->cellAt(row, col).firstCursorPosition();
        } else {
            c.insertText("\t");
        }
        break;
    case ID_ENTER: c.insertBlock(); break;
    case ID_PGUP: case ID_PGDN: case 602: case 603: case 604: case 605: case 610: case 611: case 715: case 716:
    case 620: case 621: case ID_DOC_BEGIN: case ID_DOC_END: case 614: case 745: {
        // Moves; with extendSelection (Shift held) the selection follows the cursor.
        const QTextCursor::MoveMode mode = w->extendSelection ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
        // Each id is turned into one Qt move, and a page is taken as 40 lines up or down.
        QTextCursor::MoveOperation op = QTextCursor::NoMove;
        int times = 1;
        switch (id) {
        case ID_PGUP: op = QTextCursor::Up; times = 40; break;
        case ID_PGDN: op = QTextCursor::Down; times = 40; break;
        case 602: op = QTextCursor::Up; break;
        case 603: op = QTextCursor::Down; break;
        case 604: op = QTextCursor::Left; break;
        case 605: op = QTextCursor::Right; break;
        case 610: op = QTextCursor::StartOfLine; break;
        case 611: op = QTextCursor::EndOfLine; break;
        case 715: op = QTextCursor::PreviousBlock; break;
        case 716: op = QTextCursor::NextBlock; break;
        case 620: op = QTextCursor::NextWord; break;
        case 621: op = QTextCursor::PreviousWord; break;
        case ID_DOC_BEGIN: op = QTextCursor::Start; break;
        case ID_DOC_END: case 745: op = QTextCursor::End; break;
        case 614: op = QTextCursor::NextCell; break;
        }
        // Up and Down move by paragraph where the document holds no laid-out lines.
        if (!c.movePosition(op, mode, times) && (op == QTextCursor::Up || op == QTextCursor::Down))
            c.movePosition(op == QTextCursor::Up ? QTextCursor::PreviousBlock : QTextCursor::NextBlock, mode, times);
        changes = false;
        break;
    }
    case 609: {  // Ctrl+Tab: a tab character even inside a table
        c.insertText("\t");
        break;
    }
    case 817: {  // Ctrl+Del: the rest of the word
        if (!c.hasSelection())
            c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        break;
    }
    case 639: w->toggles[639] = !w->toggles[639]; changes = false; break;  // overwrite mode
    case ID_CLEAR_FORMAT: ChangeChars(w, [](QTextCharFormat &f) {
            // These properties are what makes text part of a field. They are carried over the
            // reset, or Fields would no longer find it.
            const QVariant field = f.property(PR_FIELD_ID), code = f.property(PR_FIELD_CODE), input = f.property(PR_INPUT_ID);
            f = QTextCharFormat();
            if (field.isValid()) { f.setProperty(PR_FIELD_ID, field); f.setProperty(PR_FIELD_CODE, code); }
            if (input.isValid()) f.setProperty(PR_INPUT_ID, input);
        }); break;
    case ID_BOLD: ToggleStyle(w, ST_BOLD); break;
    case ID_ITALIC: ToggleStyle(w, ST_ITALIC); break;
    case ID_UNDERLINE: ToggleStyle(w, ST_ULINE); break;
    case ID_STRIKE: ToggleStyle(w, ST_STRIKE); break;
    case ID_SUPERSCRIPT: ToggleStyle(w, ST_SUPSCR); break;
    case ID_SUBSCRIPT: ToggleStyle(w, ST_SUBSCR); break;
    case ID_LEFT: SetTerParaFmt(w, PARA_LEFT, true, false); break;
    case ID_CENTER: SetTerParaFmt(w, PARA_CENTER, true, false); break;
    case ID_RIGHT: SetTerParaFmt(w, PARA_RIGHT, true, false); break;
    case ID_JUSTIFY: SetTerParaFmt(w, PARA_JUSTIFY, true, false); break;
    case ID_INDENT:
    case ID_UNINDENT:
        ChangeBlocks(w, [&](QTextBlockFormat &f, rtf::ParaFormat &) {
            // Steps by 36 points, half an inch, and stops at 0: a margin of 20 points unindented
            // becomes 0 rather than -16.
            f.setLeftMargin(std::max(0.0, f.leftMargin() + (id == ID_INDENT ? 36.0 : -36.0)));
        });
        break;
    case ID_PAGE_BREAK: {
        // The break and the new paragraph are one step of the undo history: the break is
        // held beside Qt's document, so its own item takes it away and brings it back.
        c.beginEditBlock();
        // Taken before insertBlock moves the cursor: the undo item looks for the break at exactly
        // this position.
        const int position = c.position();
        AddPageBreak(w, position);
        w->doc.appendUndoItem(new PageBreakUndo(w, position));
        c.insertBlock();
        c.endEditBlock();
        break;
    }
    case ID_NUMBERING:
    case ID_BULLET: {
        const int ls = TerGetLineParam(w, c.blockNumber(), LP_LIST_ID);
        // Tells whether the cursor's paragraph already has this kind of list. A second press then
        // takes the selection out of it, while a press on the other kind starts a new list.
        const bool wasOn = TerMenuSelect2(w, id) != 0;
        if (wasOn)
            SetList(w, 0, 0);
        else
            SetList(w, NewList(w, id == ID_BULLET ? LIST_BULLET : LIST_DEC, "\xE2\x80\xA2"), 0);
        (void)ls;
        break;
    }
    case ID_LIST_LEVEL_UP:
    case ID_LIST_LEVEL_DOWN: {
        const int ls = TerGetLineParam(w, c.blockNumber(), LP_LIST_ID);
        if (ls <= 0)
            return false;
        // Keeps the level within 0 to 8, the nine levels that NewList creates. The list stays the
        // same; only the level moves.
        const int lvl = std::clamp(TerGetLineParam(w, c.blockNumber(), LP_LIST_LEVEL) + (id == ID_LIST_LEVEL_UP ? 1 : -1), 0, 8);
        SetList(w, ls, lvl);
        break;
    }
    case ID_MERGE_CELLS: {
        QTextTable *t = c.currentTable();
        // Needs a selection across cells; the cursor standing in one cell is not enough.
        if (!t || !c.hasComplexSelection())
            return false;
        t->mergeCells(c);
        break;
    }
    case ID_SPLIT_CELL: {
        QTextTable *t = c.currentTable();
        if (!t)
            return false;
        const QTextTableCell cell = t->cellAt(c.position());
        // Takes a merge apart: Qt splits only cells that span several rows or columns, so an
        // ordinary cell stays as it is.
        t->splitCell(cell.row(), cell.column(), 1, 1);
        break;
    }
    case ID_SHOW_HIDDEN:
    case ID_SHOW_GRID:
    case ID_OPTION_744:
    case ID_OPTION_821:
        w->toggles[id] = !w->toggles[id];
        changes = false;
        break;
    default:
        // An unknown command ends here without a notice. The cases above that return false also
        // skip the notices below.
        return false;
    }
    // Sent for each command carried out, including moves and view switches; the modified notice
    // follows only for those that changed the document.
    w->Notify(TER_ACTION, TER_KIND_COMMAND, id);
    if (changes) {
        w->modified = true;
        w->Notify(TER_MODIFIED2, 0, 0);
    }
    return true;
}

// Answers like a Windows menu flag: 0 when the command is available and 1 when it is greyed.
int TerMenuEnable(HTerWnd w, int id)
{
    const QTextCursor &c = w->cur;
    bool on = true;
    switch (id) {
    case ID_UNDO: on = w->doc.isUndoAvailable(); break;
    case ID_REDO: on = w->doc.isRedoAvailable(); break;
    case ID_COPY: case ID_CUT: on = c.hasSelection() && (id == ID_COPY || !w->readOnly); break;
    case ID_PASTE: on = !g_clipboard.empty() && !w->readOnly; break;
    case ID_DEL: on = c.hasSelection() || !c.atEnd(); break;  // nothing to delete at the end
    case ID_MERGE_CELLS: on = c.hasComplexSelection(); break;
    case ID_SPLIT_CELL: on = c.currentTable() != nullptr; break;
    default: on = !w->readOnly || !ChangesText(id); break;
    }
    // The last word for read-only windows: it overrides cases such as undo or delete, which look
    // only at the document or the selection.
    if (w->readOnly && ChangesText(id))
        on = false;
    return on ? 0 : 1;
}

// The second form answers the other way round: non-zero when enabled.
int TerMenuEnable2(HTerWnd w, int id) { return TerMenuEnable(w, id) == 0 ? 1 : 0; }

int TerMenuSelect2(HTerWnd w, int id)
{
    switch (id) {
    case ID_BOLD: return StyleAtCursor(w, ST_BOLD);
    case ID_ITALIC: return StyleAtCursor(w, ST_ITALIC);
    case ID_UNDERLINE: return StyleAtCursor(w, ST_ULINE);
    case ID_STRIKE: return StyleAtCursor(w, ST_STRIKE);
    case ID_SUPERSCRIPT: return StyleAtCursor(w, ST_SUPSCR);
    case ID_SUBSCRIPT: return StyleAtCursor(w, ST_SUBSCR);
    case ID_LEFT: case ID_CENTER: case ID_RIGHT: case ID_JUSTIFY: {
        const Qt::Alignment a = w->cur.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Left is reported when none of the other alignments is set, so it needs no flag of its
        // own.
        return (id == ID_CENTER && (a & Qt::AlignHCenter)) || (id == ID_RIGHT && (a & Qt::AlignRight)) ||
               (id == ID_JUSTIFY && (a & Qt::AlignJustify)) ||
               (id == ID_LEFT && !(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    }
    case ID_NUMBERING:
    case ID_BULLET: {
        const int ls = TerGetLineParam(w, w->cur.blockNumber(), LP_LIST_ID);
        const rtf::ListDef *l = ls > 0 ? ListOfOverride(w, ls) : nullptr;
        if (!l || l->levels.empty())
            return 0;
        // The first level decides the kind. For a decimal list asked about numbering both sides
        // are false, so they are equal and the answer is 1.
        return (l->levels[0].numberFormat == LIST_BULLET) == (id == ID_BULLET);
    }
    default: return w->toggles[id] ? 1 : 0;
    }
}

bool TerTypeKey(HTerWnd w, int keyCode, const std::u16string &text)
{
    if (w->readOnly)
        return false;
    if (!w->BeforeAction(TER_KIND_KEY, keyCode))
        return false;
    QTextCursor &c = w->cur;
    // Codes 8 and 13 are backspace and enter, and text is not used for them. Other keys insert
    // their text, which replaces a selection.
    if (keyCode == 8) {
        if (c.hasSelection()) c.removeSelectedText();
        else c.deletePreviousChar();
    } else if (keyCode == 13) {
        c.insertBlock();
    } else {
        c.insertText(Q16(text));
    }
    w->modified = true;
    // Typing reports through AfterEdit with the key code instead of through Modified.
    w->AfterEdit(TER_KIND_KEY, keyCode);
    return true;
}

// ======================= cursor and selection =======================

bool GetTerCursorPos(HTerWnd w, int &line, int &col)
{
    // col is read before it is written: -1 on entry asks for the absolute position, returned in
    // line with col left at -1. Callers that want line and column have to set col to something
    // else first.
    if (col == -1) {  // absolute form asked
        line = w->cur.position();
        return true;
    }
    line = w->cur.blockNumber();
    col = w->cur.positionInBlock();
    return true;
}

bool SetTerCursorPos(HTerWnd w, int line, int col, bool)
{
    const int abs = w->AbsOf(line, col);
    if (abs < 0)
        return false;
    // The last valid position is before the closing paragraph separator, hence characterCount() -
    // 1. Setting the position also drops the selection.
    w->cur.setPosition(std::clamp(abs, 0, w->doc.characterCount() - 1));
    return true;
}

int TerRowColToAbs(HTerWnd w, int line, int col) { return w->AbsOf(line, col); }

bool TerAbsToRowCol(HTerWnd w, int abs, int &line, int &col) { return w->RowColOf(abs, line, col); }

bool SelectTerText(HTerWnd w, int line1, int col1, int line2, int col2, bool)
{
    // Both ends are resolved before the cursor moves, so a bad one leaves the selection as it was.
    // The second end is exclusive and may lie before the first, which leaves the cursor at the
    // front.
    const int a = w->AbsOf(line1, col1), b = w->AbsOf(line2, col2);
    if (a < 0 || b < 0)
        return false;
    const int max = w->doc.characterCount() - 1;
    w->cur.setPosition(std::clamp(a, 0, max));
    w->cur.setPosition(std::clamp(b, 0, max), QTextCursor::KeepAnchor);
    return true;
}

bool DeselectTerText(HTerWnd w, bool)
{
    w->cur.clearSelection();
    return true;
}

bool TerGetSelection(HTerWnd w, int &line1, int &col1, int &line2, int &col2)
{
    if (!w->cur.hasSelection())
        return false;
    // Reports the anchor first and then the cursor, so the pair can run backwards.
    // TerNormalizeBlock puts the selection in document order.
    w->RowColOf(w->cur.anchor(), line1, col1);
    w->RowColOf(w->cur.position(), line2, col2);
    return true;
}

bool TerNormalizeBlock(HTerWnd w)
{
    if (!w->cur.hasSelection())
        return false;
    const int a = w->cur.selectionStart(), b = w->cur.selectionEnd();
    w->cur.setPosition(a);
    w->cur.setPosition(b, QTextCursor::KeepAnchor);
    return true;
}

bool TerLineSelected(HTerWnd w, int line)
{
    if (!w->cur.hasSelection())
        return false;
    const QTextBlock b = w->doc.findBlockByNumber(line);
    if (!b.isValid())
        return false;
    // The two ranges must overlap, with ends exclusive: a paragraph that begins exactly where the
    // selection ends does not count here, although SelectedBlocks would take it. The length
    // includes the paragraph separator.
    return b.position() < w->cur.selectionEnd() && b.position() + b.length() > w->cur.selectionStart();
}

bool TerDeleteBlock(HTerWnd w, bool)
{
    if (!w->cur.hasSelection())
        return false;
    w->cur.removeSelectedText();
    Modified(w);
    return true;
}

bool InsertTerText(HTerWnd w, const std::string &text, bool)
{
    QString t = Q(text);
    // The pair is replaced before the single CR, or each CR LF would become two paragraphs. Qt
    // starts a new paragraph at each newline.
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    w->cur.insertText(t);
    Modified(w);
    return true;
}

bool TerInsertTextU(HTerWnd w, const std::u16string &text, int fontId, int, bool)
{
    QString t = Q16(text);
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    // Ids of pictures share the font table but carry no text format. For those, and for ids out of
    // range, the text takes the cursor's format.
    if (fontId >= 0 && size_t(fontId) < w->fonts.size() && !w->fonts[size_t(fontId)].pictId)
        w->cur.insertText(t, w->CharFormatOf(w->fonts[size_t(fontId)]));
    else
        w->cur.insertText(t);
    Modified(w);
    return true;
}

bool TerGetCaretPos(HTerWnd w, int &x, int &y)
{
    // Geometry is nominal, with 8 pixels a column and 20 a line. TerTextPosToPix uses the same
    // numbers and TerPixToTextPos reverses them, so the three have to change together.
    x = w->cur.positionInBlock() * 8;
    y = w->cur.blockNumber() * TerScrLineHeight(w);
    return true;
}
bool TerSetCaretPos(HTerWnd w, int x, int y)
{
    int line, col;
    return TerPixToTextPos(w, 0, x, y, line, col) && SetTerCursorPos(w, line, col, false);
}
bool TerTextPosToPix(HTerWnd w, int, int line, int col, int &x, int &y)
{
    x = col * 8;
    y = line * TerScrLineHeight(w);
    return true;
}
bool TerPixToTextPos(HTerWnd w, int, int x, int y, int &line, int &col)
{
    line = std::clamp(y / TerScrLineHeight(w), 0, w->LineCount() - 1);
    col = std::clamp(x / 8, 0, w->doc.findBlockByNumber(line).length() - 1);
    return true;
}
bool TerPosLineAtTop(HTerWnd w, int line, bool) { return SetTerCursorPos(w, std::clamp(line, 0, w->LineCount() - 1), 0, false); }

bool TerPosBodyText(HTerWnd w, int section, int, int)
{
    // Section 0 begins at the first paragraph, marked or not. Later sections are found by the
    // paragraph that carries their number.
    for (QTextBlock b = w->doc.begin(); b.isValid(); b = b.next())
        if ((section == 0 && b == w->doc.begin()) || b.blockFormat().intProperty(PR_SECTION) == section) {
            w->cur.setPosition(b.position());
            return true;
        }
    return false;
}

// ======================= search =======================

static QString SearchText(const QString &s)
{
    QString t = s;
    // "^p" stands for a paragraph end. It becomes the separator that toRawText puts between
    // paragraphs, so a search can run across them.
    t.replace("^p", QString(QChar::ParagraphSeparator));
    return t;
}

static bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

// Returns a document position or -1. limitEnd is the last character the hit may cover, inclusive,
// and a negative value sets no limit.
static int Find(HTerWnd w, const QString &what, int flags, int start, int limitEnd)
{
    if (what.isEmpty())
        return -1;
    // The raw text has one unit for each document position, so an index in it can be used as a
    // cursor position as it is.
    const QString raw = w->doc.toRawText();
    const Qt::CaseSensitivity cs = (flags & SRCH_CASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto whole = [&](int at) {
        if (!(flags & SRCH_WORD))
            return true;
        // A hit at either end of the document has no neighbour there, which counts as a word edge.
        const bool before = at > 0 && IsWordChar(raw[at - 1]);
        const bool after = at + what.size() < raw.size() && IsWordChar(raw[at + what.size()]);
        return !before && !after;
    };
    if (flags & SRCH_UP) {
        int from = int(std::min<qsizetype>(start, raw.size() - 1));
        while (from >= 0) {
            const int at = int(raw.lastIndexOf(what, from, cs));
            if (at < 0)
                return -1;
            if (whole(at) && (limitEnd < 0 || at + what.size() - 1 <= limitEnd))
                return at;
            // Steps back by one, so overlapping hits are tried too. The loop ends below 0 because
            // lastIndexOf would take -1 as the last character and start over.
            from = at - 1;
        }
        return -1;
    }
    int from = std::max(0, start);
    while (from < raw.size()) {
        const int at = int(raw.indexOf(what, from, cs));
        if (at < 0)
            return -1;
        // Later hits lie further right, so the first one past the limit ends the search. In
        // "abcabc" from 1 with limit 4, the hit at 3 would end at 5, and the result is -1.
        if (limitEnd >= 0 && at + what.size() - 1 > limitEnd)
            return -1;
        if (whole(at))
            return at;
        from = at + 1;
    }
    return -1;
}

bool TerSearchReplaceU(HTerWnd w, const std::u16string &search, const std::u16string &replace, int flags, int start,
                       int &foundPos, int &foundLen)
{
    const QString what = SearchText(Q16(search));
    const int at = Find(w, what, flags, start, -1);
    if (at < 0)
        return false;
    foundPos = at;
    foundLen = int(what.size());
    // An empty replacement leaves the found text in place, as a plain search does.
    if (!(flags & SRCH_SEARCH) && !replace.empty()) {
        QTextCursor c(&w->doc);
        c.setPosition(at);
        c.setPosition(at + foundLen, QTextCursor::KeepAnchor);
        c.insertText(Q16(replace));
        // The length now covers the new text, so a selection asked for below takes in the
        // replacement.
        foundLen = int(replace.size());
        Modified(w);
    }
    if (flags & SRCH_SELECT) {
        w->cur.setPosition(at);
        w->cur.setPosition(at + foundLen, QTextCursor::KeepAnchor);
    }
    return true;
}

int TerSearchReplace2(HTerWnd w, const std::string &search, const std::string *replace, int flags, int start, int end)
{
    const QString what = SearchText(Q(search));
    if ((flags & SRCH_REPLACE) && replace) {
        // Replace exactly [start, end] when it still holds the searched text.
        const QString raw = w->doc.toRawText();
        if (start < 0 || end < start || end >= raw.size())
            return -1;
        const Qt::CaseSensitivity cs = (flags & SRCH_CASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // end is inclusive, so 4 to 7 compares four characters. If the text has changed since it
        // was found, nothing is replaced and -1 is returned.
        if (QStringView(raw).mid(start, end - start + 1).compare(what, cs) != 0)
            return -1;
        QTextCursor c(&w->doc);
        c.setPosition(start);
        // A cursor stands between characters, hence one past the inclusive end.
        c.setPosition(end + 1, QTextCursor::KeepAnchor);
        c.insertText(SearchText(Q(*replace)));
        Modified(w);
        return start;
    }
    return Find(w, what, flags, start, end);
}

// ======================= characters =======================

bool SetTerFont(HTerWnd w, const std::string &name, bool)
{
    ChangeChars(w, [&](QTextCharFormat &f) { f.setFontFamilies({Q(name)}); });
    return true;
}

bool SetTerPointSize(HTerWnd w, int size, bool)
{
    if (size == 0)
        return false;
    // A negative size is in twips and a positive one in points: -210 gives 10.5 points, which a
    // whole number of points could not express.
    const double pt = size < 0 ? -size / 20.0 : size;
    ChangeChars(w, [&](QTextCharFormat &f) { f.setFontPointSize(pt); });
    return true;
}

bool SetTerCharStyle(HTerWnd w, uint32_t style, bool on, bool)
{
    // Several styles can come in one call and they all get the same state; those not in the mask
    // stay as they are.
    ChangeChars(w, [&](QTextCharFormat &f) {
        if (style & ST_BOLD) f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        if (style & ST_ITALIC) f.setFontItalic(on);
        if (style & ST_ULINE) {
            f.setFontUnderline(on);
            // The kind of underline is held beside Qt's own flag, so the two are changed together.
            f.setProperty(PR_UNDERLINE, int(on ? rtf::Underline::Single : rtf::Underline::None));
        }
        if (style & ST_STRIKE) f.setFontStrikeOut(on);
        // Superscript and subscript share one Qt setting: turning off either gives normal text,
        // and if both bits come in one call the subscript line, running last, wins.
        if (style & ST_SUPSCR) f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        if (style & ST_SUBSCR) f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        if (style & ST_HIDDEN) f.setProperty(PR_HIDDEN, on);
        if (style & ST_PROTECT) {
            if (on) f.setProperty(PR_PROTECT, true);
            else f.clearProperty(PR_PROTECT);
        }
    });
    return true;
}

bool SetTerColor(HTerWnd w, uint32_t rgb, bool)
{
    ChangeChars(w, [&](QTextCharFormat &f) {
        f.setForeground(Color(rgb));
        f.setProperty(PR_HAS_COLOR, true);
    });
    return true;
}

bool SetTerBkColor(HTerWnd w, uint32_t rgb, bool)
{
    ChangeChars(w, [&](QTextCharFormat &f) {
        // White, 0xFFFFFF, stands for no background, so the property is removed instead of
        // painting white.
        if (rgb == 0xFFFFFF) f.clearBackground();
        else f.setBackground(Color(rgb));
    });
    return true;
}

bool SetTerDefaultFont(HTerWnd w, const std::string &name, int points, uint32_t, uint32_t, bool)
{
    w->meta.defaultFont = name;
    // The size is kept in half points, so 12 points are stored as 24. Plain text loaded by
    // LoadBytes takes this font and size.
    w->meta.defaultHalfPoints = points * 2;
    QFont f(Q(name));
    f.setPointSizeF(points);
    w->doc.setDefaultFont(f);
    return true;
}

int TerCreateFont(HTerWnd w, int, int, const std::string &name, int points, uint32_t style, uint32_t color, uint32_t bkColor,
                  int, int auxId)
{
    TerFont f;
    f.name = name;
    f.twips = points * 20;
    f.style = style;
    f.color = color;
    f.bkColor = bkColor;
    f.auxId = auxId;
    // An equal entry is reused, so asking for the same font again gives the same id and the table
    // does not grow. No text changes here.
    for (size_t i = 0; i < w->fonts.size(); ++i)
        if (w->fonts[i] == f)
            return int(i);
    w->fonts.push_back(f);
    return int(w->fonts.size() - 1);
}

bool GetFontInfo(HTerWnd w, int fontId, std::string &name, int &points, uint32_t &style)
{
    if (fontId < 0 || size_t(fontId) >= w->fonts.size())
        return false;
    const TerFont &f = w->fonts[size_t(fontId)];
    name = f.name;
    // Half points are lost: 210 twips are 10.5 points and come out as 11.
    points = int(std::lround(f.twips / 20.0));
    style = f.style;
    return true;
}

int TerGetCurFont(HTerWnd w, int line, int col)
{
    int pos = line < 0 ? w->cur.position() : w->AbsOf(line, col);
    if (pos < 0)
        return -1;
    QTextCursor c(&w->doc);
    const QTextBlock b = w->doc.findBlock(pos);
    // The character at the position (the one before, at a paragraph's end).
    c.setPosition(pos);
    // The format reported is that of the character before the cursor, so the cursor goes one past
    // the wanted character: for column 5 it stands at 6. At the paragraph's end it stays put,
    // since the next position belongs to the next paragraph.
    if (pos < b.position() + b.length() - 1)
        c.setPosition(pos + 1);
    return w->FontIdOf(c.charFormat(), pos);
}

int TerGetEffectiveFont(HTerWnd w) { return w->FontIdOf(w->cur.charFormat(), w->cur.position()); }

int TerGetFontParam(HTerWnd w, int fontId, int code)
{
    if (fontId < 0 || size_t(fontId) >= w->fonts.size())
        return -1;
    const TerFont &f = w->fonts[size_t(fontId)];
    // For a picture the font id is also the picture id, and below it serves as the frame id while
    // the picture floats. An invalid id has already been answered with -1.
    const rtf::Picture *p = f.pictId ? Pict(w, fontId) : nullptr;
    int wd = 0, ht = 0;
    if (p)
        ShownSize(*p, wd, ht);
    switch (code) {
    case FP_WIDTH: return wd;
    case FP_HEIGHT: return ht;
    case FP_AUX_ID: return f.auxId;
    case FP_STYLE: return int(f.style);
    case FP_FLOATING: return p && p->floating ? 1 : 0;
    case FP_FRAME_ID: return p && p->floating ? fontId : 0;
    case FP_IS_PICTURE: return p ? 1 : 0;
    default: return 0;
    }
}

bool TerSetCharAuxId(HTerWnd w, int auxId, bool)
{
    // The mark goes on the selection, so without one there is nothing to do. Callers such as the
    // spelling engine select the word first.
    if (!w->cur.hasSelection())
        return false;
    w->SetMark(w->cur.selectionStart(), w->cur.selectionEnd(), false, true, 0, auxId, true);
    return true;
}

bool TerSetWaveUnderline(HTerWnd w, int line, int col1, int col2, bool on, bool repaint)
{
    return TerSetWaveUnderline2(w, 0x0000FF, line, col1, col2, on, repaint);
}

bool TerSetWaveUnderline2(HTerWnd w, uint32_t color, int line, int col1, int col2, bool on, bool)
{
    const QTextBlock b = w->doc.findBlockByNumber(line);
    if (!b.isValid() || col2 < col1)
        return false;
    // Keeps the mark inside the paragraph and off its separator. col2 is inclusive: in a paragraph
    // of 9 characters columns 4 to 20 mark positions 4 to 9, and a column at the very end gives an
    // empty range.
    const int a = b.position() + std::clamp(col1, 0, b.length() - 1);
    const int e = b.position() + std::clamp(col2 + 1, 0, b.length() - 1);
    // A mark of the display layer: the document, its undo stack and its modified state stay untouched.
    w->SetMark(a, e, true, on, color, 0, false);
    return true;
}

// ======================= paragraphs =======================

bool SetTerParaFmt(HTerWnd w, uint32_t flags, bool on, bool)
{
    ChangeBlocks(w, [&](QTextBlockFormat &f, rtf::ParaFormat &x) {
        if (flags & (PARA_LEFT | PARA_CENTER | PARA_RIGHT | PARA_JUSTIFY)) {
            // Alignments exclude each other, and turning one off falls back to left. If several
            // flags come together, centre wins over right and right over justify.
            Qt::Alignment a = Qt::AlignLeft;
            if (on) {
                if (flags & PARA_CENTER) a = Qt::AlignHCenter;
                else if (flags & PARA_RIGHT) a = Qt::AlignRight;
                else if (flags & PARA_JUSTIFY) a = Qt::AlignJustify;
            }
            f.setAlignment(a);
        }
        rtf::Border single;
        single.style = "brdrs";
        single.width = 10;
        auto side = [&](uint32_t bit, rtf::Border &b) {
            if (flags & bit) {
                // A side that is turned on gets a fresh single line but keeps the colour it had;
                // turned off, it loses the colour too.
                if (on) { auto col = b.color; b = single; b.color = col; }
                else b = rtf::Border{};
            }
        };
        side(PARA_BOX_TOP, x.top);
        side(PARA_BOX_BOTTOM, x.bottom);
        side(PARA_BOX_LEFT, x.leftB);
        side(PARA_BOX_RIGHT, x.rightB);
    });
    return true;
}

bool TerSetParaIndent(HTerWnd w, int left, int right, int first, bool)
{
    ChangeBlocks(w, [&](QTextBlockFormat &f, rtf::ParaFormat &) {
        // Values are twips and may be negative, so a special value, TerUnchanged, leaves a setting
        // alone.
        if (left != TerUnchanged) f.setLeftMargin(Pt(left));
        if (right != TerUnchanged) f.setRightMargin(Pt(right));
        if (first != TerUnchanged) f.setTextIndent(Pt(first));
    });
    return true;
}

bool TerSetParaSpacing2(HTerWnd w, int before, int after, int between, int percent, bool)
{
    ChangeBlocks(w, [&](QTextBlockFormat &f, rtf::ParaFormat &) {
        if (before != TerUnchanged) f.setTopMargin(Pt(before));
        if (after != TerUnchanged) f.setBottomMargin(Pt(after));
        // between decides first: negative is an exact height, positive a minimum. Only when it is
        // 0 or unchanged does percent count, where 0 is single spacing and 50 gives 150 percent; 0
        // with percent unchanged goes back to single.
        if (between != TerSpacingUnchanged && between != 0) {
            if (between < 0) f.setLineHeight(Pt(-between), QTextBlockFormat::FixedHeight);
            else f.setLineHeight(Pt(between), QTextBlockFormat::MinimumHeight);
        } else if (percent != TerUnchanged && (between == 0 || between == TerSpacingUnchanged)) {
            if (percent == 0) f.setLineHeight(0, QTextBlockFormat::SingleHeight);
            else f.setLineHeight(100.0 + percent, QTextBlockFormat::ProportionalHeight);
        } else if (between == 0) {
            f.setLineHeight(0, QTextBlockFormat::SingleHeight);
        }
    });
    return true;
}

bool TerGetParaInfo4(HTerWnd w, int lineOrPara, int, int (&o)[15])
{
    const QTextBlock b = BlockOf(w, lineOrPara);
    if (!b.isValid())
        return false;
    // Slots not filled below read as 0.
    std::fill(std::begin(o), std::end(o), 0);
    const QTextBlockFormat f = b.blockFormat();
    const rtf::ParaFormat x = Extras(w, b);
    o[0] = Twips(f.leftMargin());
    o[1] = Twips(f.rightMargin());
    o[2] = Twips(f.textIndent());
    o[8] = Twips(f.topMargin());
    o[9] = Twips(f.bottomMargin());
    // Reverses TerSetParaSpacing2: an exact height comes back negative in o[10], a minimum
    // positive, and 150 percent comes back as 50 in o[14].
    switch (QTextBlockFormat::LineHeightTypes(f.lineHeightType())) {
    case QTextBlockFormat::FixedHeight: o[10] = -Twips(f.lineHeight()); break;
    case QTextBlockFormat::MinimumHeight: o[10] = Twips(f.lineHeight()); break;
    case QTextBlockFormat::ProportionalHeight: o[14] = int(std::lround(f.lineHeight() - 100.0)); break;
    default: break;
    }
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    uint32_t flags = 0;
    // Only one alignment flag is reported, and none at all means left.
    if (a & Qt::AlignJustify) flags |= PARA_JUSTIFY;
    else if (a & Qt::AlignRight) flags |= PARA_RIGHT;
    else if (a & Qt::AlignHCenter) flags |= PARA_CENTER;
    if (x.top.present()) flags |= PARA_BOX_TOP;
    if (x.bottom.present()) flags |= PARA_BOX_BOTTOM;
    if (x.leftB.present()) flags |= PARA_BOX_LEFT;
    if (x.rightB.present()) flags |= PARA_BOX_RIGHT;
    o[11] = int(flags);
    o[12] = x.listLevel;
    o[13] = x.listOverride;
    return true;
}

bool TerGetLineInfo(HTerWnd w, int line, int (&o)[8])
{
    // A negative line means the cursor's. o[1] stays 0 when the paragraph is outside a table,
    // which is no valid cell id.
    const QTextBlock b = w->doc.findBlockByNumber(line < 0 ? w->cur.blockNumber() : line);
    if (!b.isValid())
        return false;
    std::fill(std::begin(o), std::end(o), 0);
    o[0] = b.blockNumber();  // the paragraph id
    QTextCursor c(&w->doc);
    c.setPosition(b.position());
    if (QTextTable *t = c.currentTable()) {
        const QTextTableCell cell = t->cellAt(b.position());
        for (const CellRef &r : Cells(w))
            if (r.table == t && r.row == cell.row() && r.col == cell.column())
                o[1] = r.id;
    }
    return true;
}

int TerGetLineParam(HTerWnd w, int line, int code)
{
    const QTextBlock b = w->doc.findBlockByNumber(line < 0 ? w->cur.blockNumber() : line);
    // A missing paragraph gives -1, while a paragraph without a list gives 0 for the list id;
    // callers test for a value above 0.
    if (!b.isValid())
        return -1;
    const rtf::ParaFormat x = Extras(w, b);
    if (code == LP_LIST_ID) return x.listOverride;
    if (code == LP_LIST_LEVEL) return x.listLevel;
    return 0;
}

// The stops are Qt's; their leaders are held beside them (Qt has none), matched by position.
static std::vector<rtf::TabStop> TabsOf(const QTextBlockFormat &f, const rtf::ParaFormat &x)
{
    std::vector<rtf::TabStop> v;
    for (const QTextOption::Tab &t : f.tabPositions()) {
        rtf::TabStop s;
        s.pos = Twips(t.position);
        s.align = t.type == QTextOption::RightTab ? rtf::TabAlign::Right
                  : t.type == QTextOption::CenterTab ? rtf::TabAlign::Center
                  : t.type == QTextOption::DelimiterTab ? rtf::TabAlign::Decimal
                                                        : rtf::TabAlign::Left;
        // Matching is done in twips after conversion. A stop with no stored partner keeps the
        // default leader.
        for (const rtf::TabStop &old : x.tabs)
            if (old.pos == s.pos)
                s.leader = old.leader;
        v.push_back(s);
    }
    return v;
}

static std::vector<rtf::TabStop> TabsOf(HTerWnd w, const QTextBlock &b) { return TabsOf(b.blockFormat(), Extras(w, b)); }

static void SetTabs(QTextBlockFormat &f, rtf::ParaFormat &x, std::vector<rtf::TabStop> tabs)
{
    // Sorted so that the indexes TerGetTabStop takes run from left to right.
    std::sort(tabs.begin(), tabs.end(), [](auto &a, auto &b) { return a.pos < b.pos; });
    QList<QTextOption::Tab> q;
    for (const rtf::TabStop &t : tabs)
        q.append(QTextOption::Tab(Pt(t.pos), t.align == rtf::TabAlign::Right    ? QTextOption::RightTab
                                             : t.align == rtf::TabAlign::Center ? QTextOption::CenterTab
                                             : t.align == rtf::TabAlign::Decimal ? QTextOption::DelimiterTab
                                                                                 : QTextOption::LeftTab,
                                  t.align == rtf::TabAlign::Decimal ? QChar(',') : QChar()));
    f.setTabPositions(q);
    // The same stops are kept in the extras as well, because that is where TabsOf looks up the
    // leaders.
    x.tabs = std::move(tabs);
}

// Rewrites the tab stops of every selected paragraph.
template <class F>
static void ChangeTabs(HTerWnd w, F change)
{
    ChangeBlocks(w, [&](QTextBlockFormat &f, rtf::ParaFormat &x) {
        auto tabs = TabsOf(f, x);
        change(tabs);
        SetTabs(f, x, std::move(tabs));
    });
}

bool TerSetTab(HTerWnd w, int align, int pos, int leader, bool)
{
    // The checks also guard the two arrays below, which are indexed directly by align and leader.
    if (pos < 0 || align < TAB_LEFT || align > TAB_DECIMAL || leader < TAB_NONE || leader > TAB_ULINE)
        return false;
    static const rtf::TabAlign aligns[] = {rtf::TabAlign::Left, rtf::TabAlign::Right, rtf::TabAlign::Center, rtf::TabAlign::Decimal};
    static const rtf::TabLeader leaders[] = {rtf::TabLeader::None, rtf::TabLeader::Dot, rtf::TabLeader::Hyphen, rtf::TabLeader::Underline};
    ChangeTabs(w, [&](std::vector<rtf::TabStop> &tabs) {
        // One stop at a position: setting 1440 a second time replaces the first stop together with
        // its alignment and leader.
        std::erase_if(tabs, [&](auto &t) { return t.pos == pos; });
        tabs.push_back(rtf::TabStop{pos, aligns[align], leaders[leader]});
    });
    return true;
}

static bool EraseTabs(HTerWnd w, int pos)
{
    // A negative position removes all the stops, which is how ClearAllTabs uses it; the same value
    // given to ClearTab does the same.
    ChangeTabs(w, [&](std::vector<rtf::TabStop> &tabs) { std::erase_if(tabs, [&](auto &t) { return pos < 0 || t.pos == pos; }); });
    return true;
}
bool ClearTab(HTerWnd w, int pos, bool) { return EraseTabs(w, pos); }
bool ClearAllTabs(HTerWnd w, bool) { return EraseTabs(w, -1); }

int TerGetTabStop2(HTerWnd w, int isParaId, int lineOrPara, int, int &a, int &b, int &c)
{
    a = b = c = 0;
    const QTextBlock blk = BlockOf(w, isParaId ? -lineOrPara : lineOrPara);
    // The answer is the number of stops. The three output values are set to 0 and carry nothing.
    return blk.isValid() ? int(TabsOf(w, blk).size()) : 0;
}

bool TerGetTabStop(HTerWnd w, int lineOrPara, int index, int &pos, int &align, int &leader)
{
    const QTextBlock blk = BlockOf(w, lineOrPara);
    if (!blk.isValid())
        return false;
    const auto tabs = TabsOf(w, blk);
    if (index < 0 || size_t(index) >= tabs.size())
        return false;
    pos = tabs[size_t(index)].pos;
    static const int aligns[] = {TAB_LEFT, TAB_RIGHT, TAB_CENTER, TAB_DECIMAL};
    // Indexed by the value of the leader enum, so the order must match it. Values 3 to 5 are all
    // reported as underline.
    static const int leaders[] = {TAB_NONE, TAB_DOT, TAB_HYPH, TAB_ULINE, TAB_ULINE, TAB_ULINE};
    align = aligns[int(tabs[size_t(index)].align)];
    leader = leaders[int(tabs[size_t(index)].leader)];
    return true;
}

bool TerSetDefTabWidth(HTerWnd w, int width, bool)
{
    if (width < 0)
        return false;
    // 0 restores the default of 720 twips, half an inch.
    w->defTabWidth = width == 0 ? 720 : width;
    return true;
}

bool TerSetParaBkColor(HTerWnd w, int, uint32_t rgb, bool)
{
    ChangeBlocks(w, [&](QTextBlockFormat &f, rtf::ParaFormat &) {
        if (rgb == 0xFFFFFF) f.clearBackground();
        else f.setBackground(Color(rgb));
    });
    return true;
}

bool TerSetParaBorderColor(HTerWnd w, uint32_t rgb, bool)
{
    ChangeBlocks(w, [&](QTextBlockFormat &, rtf::ParaFormat &x) {
        // Only sides that have a border are coloured, so the call does not bring one into being.
        for (rtf::Border *b : {&x.top, &x.bottom, &x.leftB, &x.rightB})
            if (b->present()) b->color = rgb;
    });
    return true;
}

// ======================= tables =======================

bool TerSetDefaultCellBorderWidth(HTerWnd w, int outer, int inner)
{
    w->defaultCellBorder1 = outer;
    w->defaultCellBorder2 = inner;
    return true;
}

bool TerCreateTable(HTerWnd w, int rows, int cols, bool)
{
    // At most 1000 rows and 63 columns; anything outside is refused before the selection is
    // removed.
    if (rows <= 0 || cols <= 0 || rows > 1000 || cols > 63)
        return false;
    QTextTableFormat tf;
    tf.setCellPadding(0);
    tf.setCellSpacing(0);
    tf.setBorder(0);
    if (w->cur.hasSelection())
        w->cur.removeSelectedText();
    // The cells are written in the font at the cursor, not the document's first font.
    QTextCharFormat cellText;
    // Taken before the table goes in, because the insertion moves the cursor.
    cellText.setFont(w->cur.charFormat().font());
    if (w->cur.charFormat().hasProperty(QTextFormat::ForegroundBrush))
        cellText.setForeground(w->cur.charFormat().foreground());
    QTextTable *t = w->cur.insertTable(rows, cols, tf);
    // The columns share 9638 twips, the 11906 of a portrait page less 1134 on each side; three
    // columns get 3212 each.
    const int width = (11906 - 2 * 1134) / cols;
    rtf::Row props;
    // The rows start out sharing one entry. RowOf gives a row its own copy when it is first
    // changed.
    w->rowProps.push_back(props);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            rtf::CellDef d;
            d.rightEdge = width;
            // The configured outer width is used on all four sides of each cell, or 10 when none
            // is set.
            const int b = w->defaultCellBorder1 > 0 ? w->defaultCellBorder1 : 10;
            for (rtf::Border *side : {&d.top, &d.bottom, &d.left, &d.right}) {
                side->style = "brdrs";
                side->width = b;
            }
            w->cellDefs.push_back(d);
            QTextTableCell cell = t->cellAt(r, c);
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            f.setProperty(PR_CELL_ID, int(w->cellDefs.size() - 1));
            f.setProperty(PR_ROW_ID, int(w->rowProps.size() - 1));
            cell.setFormat(f);
            // Comes after the ids are set, because it reads the cell's format afresh and writes it
            // back with them.
            ApplyCellLook(cell, d);
            // Merged: the cell's own format lives on the same character.
            cell.firstCursorPosition().mergeBlockCharFormat(cellText);
        }
    w->cur = t->cellAt(0, 0).firstCursorPosition();
    Modified(w);
    return true;
}

// A cell lies in the selection: among the selected cells of a selection across cells, or
// wholly inside a plain selection.
static bool CellInSelection(HTerWnd w, const CellRef &c)
{
    const QTextCursor &cur = w->cur;
    if (cur.currentTable() != c.table)
        return false;
    const QTextTableCell cell = c.table->cellAt(c.row, c.col);
    // Qt reports a selection across cells as a rectangle, so a plain test of row and column ranges
    // is enough.
    if (cur.hasComplexSelection()) {
        int r0, nr, c0, nc;
        cur.selectedTableCells(&r0, &nr, &c0, &nc);
        return c.row >= r0 && c.row < r0 + nr && c.col >= c0 && c.col < c0 + nc;
    }
    // A plain selection must cover the cell from end to end: for a cell at 10 to 14, a selection
    // from 11 to 14 does not count.
    return cur.hasSelection() && cur.selectionStart() <= cell.firstPosition() && cur.selectionEnd() >= cell.lastPosition();
}

bool TerGetCellInfo(HTerWnd w, int cellId, int (&o)[9])
{
    const auto cells = Cells(w);
    const CellRef *c = FindCell(cells, cellId);
    if (!c)
        return false;
    const QTextTableCell cell = c->table->cellAt(c->row, c->col);
    o[0] = c->rowId;
    o[1] = c->col > 0 ? cellId - 1 : -1;
    const CellRef *next = FindCell(cells, cellId + 1);
    // The id after the last cell of a row belongs to the next row, so the row ids are compared and
    // -1 marks the end.
    o[2] = next && next->rowId == c->rowId ? cellId + 1 : -1;
    int width = 0;
    for (int k = c->col; k < c->col + cell.columnSpan(); ++k)
        width += CellDefOf(w, c->table->cellAt(c->row, k), false).rightEdge;
    o[3] = width;
    o[4] = c->col;
    o[5] = c->row;
    o[6] = TableIdOf(w, c->table);
    o[7] = cell.columnSpan();
    // Fetched after the width loop, since CellDefOf may add entries for cells that had none.
    const rtf::CellDef &d = CellDefOf(w, cell, false);
    uint32_t flags = 0;
    if (d.valign == rtf::VAlign::Center) flags |= CFLAG_VALIGN_CTR;
    if (d.valign == rtf::VAlign::Bottom) flags |= CFLAG_VALIGN_BOT;
    // Marks made by TerMarkCells take the place of the live selection until they are dropped.
    if (w->cellsMarked ? std::find(w->markedCells.begin(), w->markedCells.end(), cellId) != w->markedCells.end()
                       : CellInSelection(w, *c))
        flags |= CFLAG_SEL1;
    o[8] = int(flags);
    return true;
}

bool TerGetRowInfo(HTerWnd w, int rowId, int (&o)[9])
{
    const auto cells = Cells(w);
    const CellRef *first = nullptr;
    int count = 0;
    int lastId = 0;
    for (const CellRef &c : cells)
        if (c.rowId == rowId) {
            if (!first) first = &c;
            ++count;
            // The cells of a row have consecutive ids, so the one after the last seen begins the
            // next row.
            lastId = c.id;
        }
    if (!first)
        return false;
    const rtf::Row &r = RowOf(w, first->table, first->row, false);
    // Twips to pixels at 96 an inch: a height of 300 gives 20.
    o[0] = r.height * 96 / 1440;
    // The sign carries the kind: negative is exact, positive at least, 0 automatic. TerRowHeight
    // takes the same form.
    o[1] = r.heightKind == rtf::RowHeightKind::Exact ? -r.height : r.heightKind == rtf::RowHeightKind::AtLeast ? r.height : 0;
    o[2] = first->id;
    o[3] = first->row > 0 ? rowId - 1 : -1;
    const CellRef *after = FindCell(cells, lastId + 1);
    // The following cell may belong to another table, so the tables are compared before a next row
    // is reported; -1 means there is none.
    o[4] = after && after->table == first->table ? rowId + 1 : -1;
    o[5] = r.leftEdge;
    uint32_t flags = 0;
    if (r.align == rtf::Align::Center) flags |= ROW_CENTER;
    if (r.align == rtf::Align::Right) flags |= ROW_RIGHT;
    if (r.header) flags |= ROW_HDR;
    if (r.keep) flags |= ROW_KEEP;
    o[6] = int(flags);
    o[7] = count;
    int width = 0;
    for (int k = 0; k < first->table->columns(); ++k)
        width += CellDefOf(w, first->table->cellAt(first->row, k), false).rightEdge;
    o[8] = width;
    return true;
}

int TerGetCellParam(HTerWnd w, int code, int cellId)
{
    if (code == CP_CUR_CELL)
        return CurrentCellId(w);
    const auto cells = Cells(w);
    // A negative id means the cell at the cursor. Outside a table that lookup gives -1 as well,
    // which matches no cell, so the answer is -1.
    const CellRef *c = FindCell(cells, cellId < 0 ? CurrentCellId(w) : cellId);
    if (!c)
        return -1;
    if (code == CP_ROW_ID)
        return c->rowId;
    const rtf::CellDef &d = CellDefOf(w, c->table->cellAt(c->row, c->col), false);
    const rtf::Row &r = RowOf(w, c->table, c->row, false);
    auto pad = [&](const std::optional<int> &cellPad, const std::optional<int> &rowPad, int dflt) {
        // The cell's own padding goes before the row's. Failing both, the sides take the row's gap
        // and top and bottom take 0.
        return cellPad ? *cellPad : rowPad ? *rowPad : dflt;
    };
    switch (code) {
    case CP_WIDTH: return d.rightEdge;
    case CP_MARGIN_LEFT: return pad(d.padL, r.padL, r.gap);
    case CP_MARGIN_RIGHT: return pad(d.padR, r.padR, r.gap);
    case CP_MARGIN_TOP: return pad(d.padT, r.padT, 0);
    case CP_MARGIN_BOTTOM: return pad(d.padB, r.padB, 0);
    default: return 0;
    }
}

bool TerSetCellParam(HTerWnd w, int target, int code, int value, int)
{
    // Negative widths and margins are refused for the whole call, before a cell is touched.
    if (value < 0)
        return false;
    return ChangeCells(w, target, [&](rtf::CellDef &d) {
        switch (code) {
        case CP_WIDTH: d.rightEdge = value; break;
        case CP_MARGIN_LEFT: d.padL = value; break;
        case CP_MARGIN_RIGHT: d.padR = value; break;
        case CP_MARGIN_TOP: d.padT = value; break;
        case CP_MARGIN_BOTTOM: d.padB = value; break;
        default: break;
        }
    });
}

bool TerGetCellBorderWidth(HTerWnd w, int cellId, int &left, int &right, int &top, int &bottom)
{
    const auto cells = Cells(w);
    const CellRef *c = FindCell(cells, cellId);
    if (!c)
        return false;
    const rtf::CellDef &d = CellDefOf(w, c->table->cellAt(c->row, c->col), false);
    // A side without a border reports 0, whatever width its definition may still hold.
    left = d.left.present() ? d.left.width : 0;
    right = d.right.present() ? d.right.width : 0;
    top = d.top.present() ? d.top.width : 0;
    bottom = d.bottom.present() ? d.bottom.width : 0;
    return true;
}

bool TerPosTable(HTerWnd w, int table, int row, int col, int, int)
{
    const auto tables = Tables(w);
    // Tables are counted from 1, rows and columns from 0.
    if (table < 1 || size_t(table) > tables.size())
        return false;
    QTextTable *t = tables[size_t(table - 1)];
    if (row < 0 || col < 0 || row >= t->rows() || col >= t->columns())
        return false;
    w->cur = t->cellAt(row, col).firstCursorPosition();
    return true;
}

bool TerPosTable3(HTerWnd w, int tableId, int row, int col, int a, int b)
{
    const auto tables = Tables(w);
    // Turns an id into the place that TerPosTable expects. If two tables answer to the same id,
    // the first one in the document is taken.
    for (size_t i = 0; i < tables.size(); ++i)
        if (TableIdOf(w, tables[i]) == tableId)
            return TerPosTable(w, int(i + 1), row, col, a, b);
    return false;
}

bool TerGetTablePos(HTerWnd w, int &table, int &row, int &col)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    const auto tables = Tables(w);
    table = int(std::find(tables.begin(), tables.end(), t) - tables.begin()) + 1;
    const QTextTableCell cell = t->cellAt(w->cur.position());
    row = cell.row();
    col = cell.column();
    return true;
}

int TerGetTableId(HTerWnd w, int rowId)
{
    for (const CellRef &c : Cells(w))
        if (c.rowId == rowId)
            return TableIdOf(w, c.table);
    return -1;
}

bool TerSetTableId(HTerWnd w, int rowId, int tableId)
{
    QTextTable *t = nullptr;
    // A negative row id means the table at the cursor.
    if (rowId < 0)
        t = w->cur.currentTable();
    else
        for (const CellRef &c : Cells(w))
            if (c.rowId == rowId)
                t = c.table;
    if (!t || tableId <= 0)
        return false;
    QTextTableFormat f = t->format();
    // Kept in the table's own format, where TableIdOf reads it ahead of the table's place in the
    // document. Ids must be positive, as 0 reads as not set.
    f.setProperty(PR_TABLE_ID, tableId);
    t->setFormat(f);
    return true;
}

bool TerInsertTableRow(HTerWnd w, bool before, bool)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    const QTextTableCell cell = t->cellAt(w->cur.position());
    // Inserting after a merged cell goes below its last row, so the span is added.
    const int at = before ? cell.row() : cell.row() + cell.rowSpan();
    t->insertRows(at, 1);
    // A row put in before pushes the cursor's row down by one: with the cursor in row 2 the new
    // row is 2 and the model is 3.
    const int src = before ? at + 1 : cell.row();
    for (int c = 0; c < t->columns(); ++c) {
        QTextTableCell n = t->cellAt(at, c);
        // The copied format includes the cell and row ids, so both rows share their definitions
        // until CellDefOf or RowOf makes a copy for a change.
        QTextTableCellFormat f = t->cellAt(src, c).format().toTableCellFormat();
        n.setFormat(f);
    }
    Modified(w);
    return true;
}

bool TerInsertTableCol(HTerWnd w, bool before, int, bool)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    const QTextTableCell cell = t->cellAt(w->cur.position());
    const int at = before ? cell.column() : cell.column() + cell.columnSpan();
    t->insertColumns(at, 1);
    // As with rows, a column put in to the left shifts the model one to the right. The new cells
    // share the definitions, and with them the width, of their neighbours.
    const int src = before ? at + 1 : cell.column();
    for (int r = 0; r < t->rows(); ++r) {
        QTextTableCell n = t->cellAt(r, at);
        n.setFormat(t->cellAt(r, src).format().toTableCellFormat());
    }
    Modified(w);
    return true;
}

bool TerDeleteCells(HTerWnd w, int kind, bool)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    int r0, nr = 1, c0, nc = 1;
    if (w->cur.hasComplexSelection())
        w->cur.selectedTableCells(&r0, &nr, &c0, &nc);
    else {
        const QTextTableCell cell = t->cellAt(w->cur.position());
        r0 = cell.row();
        c0 = cell.column();
    }
    switch (kind) {
    case DEL_TABLE: {
        QTextCursor c(&w->doc);
        // One position on either side takes in the table's own boundary characters, so the table
        // goes as a whole and not just the text in its cells.
        c.setPosition(t->firstPosition() - 1);
        c.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        w->cur = c;
        break;
    }
    case DEL_COLS:
        // Taking out all columns, or all rows below, means deleting the table. The inner call does
        // the notifying, so it is returned at once.
        if (nc >= t->columns()) return TerDeleteCells(w, DEL_TABLE, false);
        t->removeColumns(c0, nc);
        break;
    case DEL_ROWS:
        if (nr >= t->rows()) return TerDeleteCells(w, DEL_TABLE, false);
        t->removeRows(r0, nr);
        break;
    default: return false;
    }
    Modified(w);
    return true;
}

bool TerCellBorder(HTerWnd w, int target, int top, int bottom, int left, int right, bool)
{
    auto set = [](rtf::Border &b, int width) {
        // A negative width leaves the side alone, 0 removes the border, and a positive one sets
        // the width while keeping a style already there.
        if (width < 0) return;
        if (width == 0) { b = rtf::Border{}; return; }
        if (b.style.empty()) b.style = "brdrs";
        b.width = width;
    };
    return ChangeCells(w, target, [&](rtf::CellDef &d) {
        set(d.top, top);
        set(d.bottom, bottom);
        set(d.left, left);
        set(d.right, right);
    });
}

bool TerCellBorderColor(HTerWnd w, int target, uint32_t top, uint32_t bottom, uint32_t left, uint32_t right, bool)
{
    return ChangeCells(w, target, [&](rtf::CellDef &d) {
        d.top.color = top;
        d.bottom.color = bottom;
        d.left.color = left;
        d.right.color = right;
    });
}

bool TerCellColor(HTerWnd w, int target, uint32_t rgb, bool)
{
    return ChangeCells(w, target, [&](rtf::CellDef &d) {
        if (rgb == 0xFFFFFF) d.shading.fill.reset();
        else d.shading.fill = rgb;
    });
}

bool TerCellWidth(HTerWnd w, int target, int width, int, bool)
{
    if (width <= 0)
        return false;
    return ChangeCells(w, target, [&](rtf::CellDef &d) { d.rightEdge = width; });
}

bool TerCellVertAlign(HTerWnd w, int target, uint32_t flag, bool)
{
    return ChangeCells(w, target, [&](rtf::CellDef &d) {
        // Any flag other than centre and bottom means top.
        d.valign = flag == CFLAG_VALIGN_CTR ? rtf::VAlign::Center : flag == CFLAG_VALIGN_BOT ? rtf::VAlign::Bottom : rtf::VAlign::Top;
    });
}

template <class F>
static bool ChangeRows(HTerWnd w, F change)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    // Without a selection across cells just the cursor's row is changed.
    int r0, nr = 1, c0, nc;
    if (w->cur.hasComplexSelection())
        w->cur.selectedTableCells(&r0, &nr, &c0, &nc);
    else
        r0 = t->cellAt(w->cur.position()).row();
    for (int r = r0; r < r0 + nr; ++r)
        change(RowOf(w, t, r, true));
    Modified(w);
    return true;
}

bool TerRowHeight(HTerWnd w, int height, int, bool)
{
    return ChangeRows(w, [&](rtf::Row &r) {
        r.height = std::abs(height);
        // -400 is exactly 400 high, 300 is at least 300, and 0 lets the content decide.
        r.heightKind = height == 0 ? rtf::RowHeightKind::Auto : height < 0 ? rtf::RowHeightKind::Exact : rtf::RowHeightKind::AtLeast;
    });
}

bool TerSetHdrRow(HTerWnd w, bool on, bool)
{
    return ChangeRows(w, [&](rtf::Row &r) { r.header = on; });
}

bool TerSetRowKeep(HTerWnd w, int, bool on, bool)
{
    return ChangeRows(w, [&](rtf::Row &r) { r.keep = on; });
}

bool TerRowPositionEx(HTerWnd w, int code, int indent, int, bool)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    // The position applies to the table as a whole, so it is written to each of its rows. The
    // indent counts only for left alignment and is 0 otherwise.
    for (int r = 0; r < t->rows(); ++r) {
        rtf::Row &row = RowOf(w, t, r, true);
        row.align = code == ROW_CENTER ? rtf::Align::Center : code == ROW_RIGHT ? rtf::Align::Right : rtf::Align::Left;
        row.leftEdge = code == ROW_LEFT ? indent : 0;
    }
    Modified(w);
    return true;
}

bool TerSelectTable(HTerWnd w, bool select, bool)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    // With select false nothing is changed; the result then just tells whether the cursor is in a
    // table.
    if (select) {
        w->cur.setPosition(t->cellAt(0, 0).firstPosition());
        w->cur.setPosition(t->cellAt(t->rows() - 1, t->columns() - 1).lastPosition(), QTextCursor::KeepAnchor);
    }
    return true;
}

bool TerSelectRow(HTerWnd w, bool)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    // The row is read first, because the next line already moves the cursor.
    const int r = t->cellAt(w->cur.position()).row();
    w->cur.setPosition(t->cellAt(r, 0).firstPosition());
    w->cur.setPosition(t->cellAt(r, t->columns() - 1).lastPosition(), QTextCursor::KeepAnchor);
    return true;
}

bool TerSelectCol(HTerWnd w, bool)
{
    QTextTable *t = w->cur.currentTable();
    if (!t)
        return false;
    const int c = t->cellAt(w->cur.position()).column();
    // The anchor in the top cell and the cursor in the bottom one make a selection across cells,
    // which Qt reads as a rectangle one column wide.
    w->cur.setPosition(t->cellAt(0, c).firstPosition());
    w->cur.setPosition(t->cellAt(t->rows() - 1, c).lastPosition(), QTextCursor::KeepAnchor);
    return true;
}

// With mark non-zero the cells of the selection are marked, and TerGetCellInfo reports those
// marks even after the cursor moved (a walk through the table moves it); 0 drops the marks and
// the selection is read again as it is.
bool TerMarkCells(HTerWnd w, int mark)
{
    // Marks are kept as cell ids. Adding or deleting cells renumbers them, so marks should be
    // renewed after such a change.
    w->markedCells.clear();
    w->cellsMarked = mark != 0;
    if (w->cellsMarked)
        for (const CellRef &c : Cells(w))
            if (CellInSelection(w, c))
                w->markedCells.push_back(c.id);
    return true;
}

// ======================= fields =======================

bool TerInsertFieldU(HTerWnd w, const std::string &code, const std::u16string &text, int)
{
    if (code.empty())
        return false;
    QTextCharFormat f = w->cur.charFormat();
    // The format at the cursor may belong to an input field; without this the new field would
    // become part of it.
    f.clearProperty(PR_INPUT_ID);
    const int id = w->nextFieldId++;
    f.setProperty(PR_FIELD_ID, id);
    f.setProperty(PR_FIELD_CODE, Q(code));
    w->fieldCodeFmt[id] = rtf::CharFormat{};
    if (w->cur.hasSelection())
        w->cur.removeSelectedText();
    // Empty text is replaced by a zero-width space, because a field without characters could not
    // be found again.
    w->cur.insertText(text.empty() ? QString(QChar(0x200B)) : Q16(text), f);
    // Text typed after the field is not part of it.
    QTextCharFormat after = f;
    after.clearProperty(PR_FIELD_ID);
    after.clearProperty(PR_FIELD_CODE);
    w->cur.setCharFormat(after);
    Modified(w);
    return true;
}

int TerGetFieldU(HTerWnd w, int, int, int kind, std::u16string *text)
{
    const auto fields = Fields(w, PR_FIELD_ID);
    const FieldSpan *f = FieldAt(fields, w->cur.position());
    // 0 means either that there is no field at the cursor or that the text asked for is empty.
    if (!f)
        return 0;
    const QString t = kind == FIELD_CODE ? f->code : FieldText(w, *f);
    if (text)
        *text = U16(t);
    return int(t.size());
}

bool TerLocateField(HTerWnd w, int kind, const std::string &code, int, bool exact)
{
    const auto fields = Fields(w, PR_FIELD_ID);
    const QString want = Q(code);
    auto matches = [&](const FieldSpan &f) {
        // An empty code matches any field. Otherwise case is ignored, and without exact the
        // beginning of the code is enough.
        if (want.isEmpty())
            return true;
        return exact ? f.code.compare(want, Qt::CaseInsensitive) == 0 : f.code.startsWith(want, Qt::CaseInsensitive);
    };
    const int pos = w->cur.position();
    const FieldSpan *found = nullptr;
    switch (kind) {
    case LOC_FIRST:
    case LOC_FIRST_AND_SELECT:
        for (const FieldSpan &f : fields)
            if (matches(f)) { found = &f; break; }
        break;
    case LOC_NEXT: {
        const FieldSpan *here = FieldAt(fields, pos);
        // The search starts after the field at the cursor, so repeated calls walk through the
        // document: from position 5 in a field [5, 9) the next one may start at 9.
        const int from = here ? here->end : pos;
        for (const FieldSpan &f : fields)
            if (f.start >= from && (!here || f.start != here->start) && matches(f)) { found = &f; break; }
        break;
    }
    case LOC_START: {
        const FieldSpan *here = FieldAt(fields, pos);
        if (here && matches(*here))
            found = here;
        break;
    }
    default: return false;
    }
    if (!found)
        return false;
    // The cursor moves only when a field was found, to its first character.
    w->cur.setPosition(found->start);
    if (kind == LOC_FIRST_AND_SELECT)
        w->cur.setPosition(found->end, QTextCursor::KeepAnchor);
    return true;
}

bool TerChangeFieldU(HTerWnd w, const std::string &code, const std::u16string &text, bool)
{
    bool any = false;
    // From the end, so that earlier spans keep their positions.
    auto fields = Fields(w, PR_FIELD_ID);
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->code.compare(Q(code), Qt::CaseInsensitive) != 0)
            continue;
        QTextCursor c(&w->doc);
        // One past the start, so that charFormat reports the field's first character. That format
        // carries the field id and code, which keeps the new text a field.
        c.setPosition(it->start + 1);
        ReplaceSpan(w, *it, Q16(text), c.charFormat());
        any = true;
    }
    if (any)
        Modified(w);
    return any;
}

bool TerChangeFieldRtfU(HTerWnd w, const std::string &code, const std::string &rtfText, int length, bool repaint)
{
    std::u16string text;
    try {
        rtf::Document d = rtf::ReadRtf(std::string_view(rtfText.data(), std::min(rtfText.size(), size_t(std::max(0, length)))));
        TTerWindow tmp(0);
        tmp.Load(d);
        // The RTF is reduced to its plain text; the field keeps the format it has in the document.
        QString t = tmp.doc.toPlainText();
        t.remove(QChar(0x200B));
        text = U16(t);
    } catch (const rtf::RtfError &) {
        return false;
    }
    return TerChangeFieldU(w, code, text, repaint);
}

bool TerDeleteField(HTerWnd w, bool)
{
    const auto fields = Fields(w, PR_FIELD_ID);
    const FieldSpan *f = FieldAt(fields, w->cur.position());
    if (!f)
        return false;
    QTextCursor c(&w->doc);
    c.setPosition(f->start);
    c.setPosition(f->end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    w->cur.setPosition(f->start);
    // The cursor can still hold the format of the deleted field, and text typed next would revive
    // it, so the id and code are taken off.
    QTextCharFormat plain = w->cur.charFormat();
    plain.clearProperty(PR_FIELD_ID);
    plain.clearProperty(PR_FIELD_CODE);
    w->cur.setCharFormat(plain);
    Modified(w);
    return true;
}

int TerInsertTextInputField(HTerWnd w, const std::string &name, const std::string &text, int, int, const std::string &font,
                            int twips, uint32_t style, int, bool, int)
{
    TerFont tf;
    tf.name = font.empty() ? w->meta.defaultFont : font;
    // Without a size the text gets 200 twips, which is 10 points.
    tf.twips = twips > 0 ? twips : 200;
    // This bit is taken off the style of the text but stays in the style stored with the input
    // field.
    tf.style = style & ~uint32_t(ST_RTF_VALUE);
    QTextCharFormat f = w->CharFormatOf(tf);
    const int id = w->nextInputId++;
    w->inputs[id] = TerInputField{name, 0, style};
    f.setProperty(PR_INPUT_ID, id);
    if (w->cur.hasSelection())
        w->cur.removeSelectedText();
    w->cur.insertText(text.empty() ? QString(QChar(0x200B)) : Q(text), f);
    // Text typed behind the field must not carry its id, or it would become part of it.
    QTextCharFormat after = f;
    after.clearProperty(PR_INPUT_ID);
    w->cur.setCharFormat(after);
    Modified(w);
    return id;
}

int TerLocateInputField(HTerWnd w, int kind, int)
{
    const auto fields = Fields(w, PR_INPUT_ID);
    const int pos = w->cur.position();
    const FieldSpan *found = nullptr;
    if (kind == LOC_FIRST) {
        found = fields.empty() ? nullptr : &fields.front();
    } else if (kind == LOC_NEXT) {
        const FieldSpan *here = FieldAt(fields, pos);
        // The id is compared as well as the position, because a field that runs over a paragraph
        // end gives two spans and the second is not the next field.
        for (const FieldSpan &f : fields)
            if (f.start >= (here ? here->end : pos) && (!here || f.id != here->id)) { found = &f; break; }
    } else if (kind == LOC_AT_CURSOR) {
        found = FieldAt(fields, pos);
    }
    if (!found)
        return 0;
    w->cur.setPosition(found->start);
    return found->id;
}

bool TerGetInputFieldInfo(HTerWnd w, int id, std::string &name)
{
    auto it = w->inputs.find(id);
    if (it == w->inputs.end())
        return false;
    name = it->second.name;
    return true;
}

bool TerGetTextFieldInfo(HTerWnd w, int id, std::string &text, std::string &font, int &twips, uint32_t &style)
{
    auto it = w->inputs.find(id);
    if (it == w->inputs.end())
        return false;
    for (const FieldSpan &f : Fields(w, PR_INPUT_ID))
        if (f.id == id) {
            text = S(FieldText(w, f));
            QTextCursor c(&w->doc);
            // One past the start reads the format of the field's first character. The style
            // returned comes from the stored field data and not from the text.
            c.setPosition(f.start + 1);
            const int fid = w->FontIdOf(c.charFormat(), -1);
            font = w->fonts[size_t(fid)].name;  // size in twips, as TerInsertTextInputField takes it
            twips = w->fonts[size_t(fid)].twips;
            style = it->second.style;
            return true;
        }
    // The entry can outlive its text: if the field's characters have been deleted, its data
    // remains but there is nothing to report.
    return false;
}

bool TerSetTextFieldInfo(HTerWnd w, int id, const std::string *text, const std::string *font, int twips, uint32_t style)
{
    auto it = w->inputs.find(id);
    if (it == w->inputs.end())
        return false;
    it->second.style = style;
    for (const FieldSpan &f : Fields(w, PR_INPUT_ID))
        if (f.id == id) {
            QTextCursor c(&w->doc);
            c.setPosition(f.start + 1);
            QTextCharFormat fmt = c.charFormat();
            if (font) fmt.setFontFamilies({Q(*font)});
            if (twips > 0) fmt.setFontPointSize(twips / 20.0);
            // Without a new text the present one is written back in the changed format. An empty
            // field gives empty text here, and ReplaceSpan puts its placeholder back.
            ReplaceSpan(w, f, text ? Q(*text) : FieldText(w, f), fmt);
            Modified(w);
            return true;
        }
    return false;
}

bool TerSetTag(HTerWnd w, int line, int col, const std::string &name, int, int, int)
{
    if (name.empty())
        return false;
    QTextCursor at = line < 0 ? w->cur : w->CursorAt(w->AbsOf(line, col));
    // The tag marks a point, so start and end share one position, and text inserted there goes
    // after it. Both anchors hold copies of this cursor, so the window's selection is untouched.
    at.clearSelection();
    at.setKeepPositionOnInsert(true);
    w->anchors.push_back(TTerWindow::Anchor{at, rtf::BookmarkStart{name}});
    w->anchors.push_back(TTerWindow::Anchor{at, rtf::BookmarkEnd{name}});
    Modified(w);
    return true;
}

bool TerPosTag(HTerWnd w, const std::string &name, int &line, int &col)
{
    for (const TTerWindow::Anchor &a : w->anchors)
        if (auto *b = std::get_if<rtf::BookmarkStart>(&a.item); b && b->name == name) {
            // Moves the cursor to the first bookmark with this name as well as reporting where it
            // is.
            w->cur.setPosition(a.at.position());
            w->RowColOf(a.at.position(), line, col);
            return true;
        }
    return false;
}

bool TerDeleteTag(HTerWnd w, int, int, const std::string &name)
{
    // Start and end both go, and the size tells whether there was anything to delete, so no change
    // is reported for an unknown name.
    const size_t before = w->anchors.size();
    std::erase_if(w->anchors, [&](const TTerWindow::Anchor &a) {
        if (auto *b = std::get_if<rtf::BookmarkStart>(&a.item)) return b->name == name;
        if (auto *e = std::get_if<rtf::BookmarkEnd>(&a.item)) return e->name == name;
        return false;
    });
    if (w->anchors.size() == before)
        return false;
    Modified(w);
    return true;
}

// ======================= pictures =======================

int TerInsertPictureFile(HTerWnd w, const std::string &file, bool, int, bool)
{
    QFile f(Q(file));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    QImage img;
    if (!img.loadFromData(bytes))
        return 0;
    rtf::Picture p;
    // The first bytes decide, not the file name. PNG and JPEG keep their own bytes, so a JPEG is
    // not compressed again.
    if (bytes.startsWith("\x89PNG")) p.kind = rtf::PictureKind::Png;
    else if (bytes.startsWith("\xFF\xD8")) p.kind = rtf::PictureKind::Jpeg;
    else {
        // Other rasters are kept as PNG.
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        p.kind = rtf::PictureKind::Png;
        p.data.assign(png.begin(), png.end());
    }
    // Data is still empty when the file's bytes can be kept as they are.
    if (p.data.empty())
        p.data.assign(bytes.begin(), bytes.end());
    p.picw = img.width();
    p.pich = img.height();
    // An image without a resolution is taken at 3780 dots a metre, about 96 an inch; 96 pixels
    // then come to 1440 twips.
    const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780.0;
    const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 3780.0;
    p.goalW = int(std::lround(img.width() * 1440.0 / (dpmX * 0.0254)));
    p.goalH = int(std::lround(img.height() * 1440.0 / (dpmY * 0.0254)));
    return InsertPicture(w, p, img);
}

int TerPastePicture(HTerWnd w, int format, const QImage &image, int, int, bool)
{
    if (image.isNull() || format != CF_BITMAP)
        return 0;
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    rtf::Picture p;
    p.kind = rtf::PictureKind::Png;
    p.data.assign(png.begin(), png.end());
    p.picw = image.width();
    p.pich = image.height();
    // A pasted image is taken at 96 dots an inch, 15 twips a pixel, whatever resolution it states.
    p.goalW = image.width() * 15;
    p.goalH = image.height() * 15;
    return InsertPicture(w, p, image);
}

bool TerGetPictInfo(HTerWnd w, int pictId, int &style, int (&rect)[4], int &align, int &aspect)
{
    const rtf::Picture *p = Pict(w, pictId);
    if (!p)
        return false;
    int wd, ht;
    ShownSize(*p, wd, ht);
    style = 0;
    // An inline picture has no place of its own, so its rectangle starts at 0, 0. The size is the
    // one shown, after scaling and cropping.
    rect[0] = p->floating ? p->left : 0;
    rect[1] = p->floating ? p->top : 0;
    rect[2] = rect[0] + wd;
    rect[3] = rect[1] + ht;
    auto it = w->pictAlign.find(pictId);
    align = it == w->pictAlign.end() ? ALIGN_BOT : it->second;
    const auto free = w->pictAspectFree.find(pictId);
    // 1 means that width and height may change independently. Until TerSetPictInfo has stored a
    // choice, it is inferred from unequal scales.
    aspect = free != w->pictAspectFree.end() ? free->second : p->scaleX != p->scaleY ? 1 : 0;
    return true;
}

bool TerSetPictInfo(HTerWnd w, int pictId, int, int align, int aspect)
{
    if (!Pict(w, pictId))
        return false;
    w->pictAlign[pictId] = align;
    w->pictAspectFree[pictId] = aspect != 0 ? 1 : 0;
    Modified(w);
    return true;
}

bool TerSetPictSize(HTerWnd w, int pictId, int width, int height)
{
    rtf::Picture *p = Pict(w, pictId);
    if (!p || width == 0 || height == 0)
        return false;
    // Negative values are twips, positive ones screen pixels.
    const int wt = width < 0 ? -width : width * 15;
    const int ht = height < 0 ? -height : height * 15;
    p->scaleX = p->scaleY = 100;
    // Cropping is added because ShownSize takes it off again: 100 pixels are 1500 twips, and with
    // 300 cropped in all the goal is 1800. The scales are reset so that they do not count a second
    // time.
    p->goalW = wt + p->cropL + p->cropR;
    p->goalH = ht + p->cropT + p->cropB;
    if (p->floating) {
        // The rectangle of a floating picture is stored apart from its size and has to follow it.
        p->right = p->left + wt;
        p->bottom = p->top + ht;
    }
    RefreshImage(w, pictId);
    Modified(w);
    return true;
}

bool TerSetPictFrame2(HTerWnd w, int pictId, int kind, int left, int top, bool)
{
    rtf::Picture *p = Pict(w, pictId);
    if (!p)
        return false;
    int wd, ht;
    ShownSize(*p, wd, ht);
    if (kind == PFRAME_NONE) {
        p->floating = false;
        p->wrap = rtf::WrapKind::Inline;
    } else {
        p->floating = true;
        // A picture that already wraps in some way keeps that way; only an inline one gets square
        // wrapping.
        if (p->wrap == rtf::WrapKind::Inline)
            p->wrap = rtf::WrapKind::Square;
        p->left = left;
        p->top = top;
        p->right = left + wd;
        p->bottom = top + ht;
    }
    Modified(w);
    return true;
}

bool TerSetPictCropping(HTerWnd w, int pictId, int left, int top, int right, int bottom, bool)
{
    rtf::Picture *p = Pict(w, pictId);
    if (!p || left < 0 || top < 0 || right < 0 || bottom < 0)
        return false;
    p->cropL = left;
    p->cropT = top;
    p->cropR = right;
    p->cropB = bottom;
    // The shown size depends on the cropping, so the images in the text are resized.
    RefreshImage(w, pictId);
    Modified(w);
    return true;
}

int TerGetPictCropping(HTerWnd w, int pictId, int side)
{
    const rtf::Picture *p = Pict(w, pictId);
    if (!p)
        return 0;
    switch (side) {
    case CROP_LEFT: return p->cropL;
    case CROP_RIGHT: return p->cropR;
    case CROP_TOP: return p->cropT;
    case CROP_BOTTOM: return p->cropB;
    default: return 0;
    }
}

bool TerGetFrameSize(HTerWnd w, int frameId, int &left, int &top, int &width, int &height)
{
    const rtf::Picture *p = Pict(w, frameId);
    // Only a floating picture counts as a frame. Its id is the picture's own, as FP_FRAME_ID
    // reports it.
    if (!p || !p->floating)
        return false;
    left = p->left;
    top = p->top;
    width = p->right - p->left;
    height = p->bottom - p->top;
    return true;
}

int TerGetFrameParam(HTerWnd w, int frameId, int code)
{
    const rtf::Picture *p = Pict(w, frameId);
    if (!p || !p->floating)
        return -1;
    if (code == FRP_WRAP)
        return p->wrap == rtf::WrapKind::TopBottom ? FWRAP_TOPBOT
               : p->wrap == rtf::WrapKind::Square || p->wrap == rtf::WrapKind::Tight || p->wrap == rtf::WrapKind::Through ? FWRAP_SQUARE
                                                                                                                         : FWRAP_NONE;
    if (code == FRP_ZORDER)
        return p->behindText ? -std::max(1, std::abs(p->z)) : p->z;
    return 0;
}

bool TerSetFrameParam(HTerWnd w, int frameId, int code, int value)
{
    rtf::Picture *p = Pict(w, frameId);
    if (!p || !p->floating)
        return false;
    if (code == FRP_WRAP) {
        if (value == FWRAP_TOPBOT) p->wrap = rtf::WrapKind::TopBottom;
        else if (value == FWRAP_SQUARE) p->wrap = rtf::WrapKind::Square;
        else if (value == FWRAP_NONE) p->wrap = rtf::WrapKind::None;
        else return false;
    } else if (code == FRP_ZORDER) {
        p->z = value;
        p->behindText = value < 0;
    } else
        return false;
    Modified(w);
    return true;
}

bool TerSetFrameTextDist(HTerWnd w, int frameId, int distance)
{
    rtf::Picture *p = Pict(w, frameId);
    if (!p || distance < 0)
        return false;
    p->distL = p->distT = p->distR = p->distB = distance;
    Modified(w);
    return true;
}

// ======================= lists =======================

bool TerSetBulletEx(HTerWnd w, bool on, int, int, int, int tag, bool)
{
    if (!on) {
        SetList(w, 0, 0);
        return true;
    }
    const size_t n = sizeof kBulletGlyphs / sizeof kBulletGlyphs[0];
    // A tag outside the glyph table falls back to the first glyph.
    SetList(w, NewList(w, LIST_BULLET, kBulletGlyphs[tag >= 0 && size_t(tag) < n ? size_t(tag) : 0]), 0);
    return true;
}

bool TerSetListBullet(HTerWnd w, int, int code, int level, int start, int, const std::string &bullet, int)
{
    // Works on the list of the cursor's paragraph. The definition is shared, so the other
    // paragraphs of that list change with it.
    const int ls = TerGetLineParam(w, -1, LP_LIST_ID);
    rtf::ListDef *l = ls > 0 ? ListOfOverride(w, ls) : nullptr;
    if (!l || level < 0 || size_t(level) >= l->levels.size())
        return false;
    rtf::ListLevel &lv = l->levels[size_t(level)];
    lv.numberFormat = code == LIST_NONE ? LIST_BULLET : code;
    lv.text = bullet;
    lv.start = start;
    Modified(w);
    return true;
}

bool TerEditListLevel(HTerWnd w, int, int listId, int level, int start, int code, int charAfter, const std::string &levelText,
                      int fontId, int flags)
{
    // listId is the override number that paragraphs carry, not the id inside the list definition.
    rtf::ListDef *l = ListOfOverride(w, listId);
    if (!l || level < 0 || size_t(level) >= l->levels.size() || charAfter < 0 || charAfter > 2)
        return false;
    rtf::ListLevel &lv = l->levels[size_t(level)];
    lv.start = start;
    lv.numberFormat = code;
    lv.follow = charAfter;
    lv.text = levelText;
    lv.flags = flags;
    // A font id out of range leaves the level's font as it is.
    if (fontId >= 0 && size_t(fontId) < w->fonts.size())
        lv.font = w->fonts[size_t(fontId)].name;
    Modified(w);
    return true;
}

bool TerGetListLevelInfoU(HTerWnd w, int, int listId, int level, int &start, int &code, int &charAfter, std::u16string &text,
                          int &fontId, int &flags)
{
    const rtf::ListDef *l = ListOfOverride(w, listId);
    if (!l || level < 0 || size_t(level) >= l->levels.size())
        return false;
    const rtf::ListLevel &lv = l->levels[size_t(level)];
    start = lv.start;
    code = lv.numberFormat;
    charAfter = lv.follow;
    text = U16(Q(lv.text));
    flags = lv.flags;
    // The level stores just a font name, so an entry of 10 points is looked up or created for it.
    // This read can therefore add to the font table; -1 means the level has no font of its own.
    fontId = lv.font.empty() ? -1 : TerCreateFont(w, -1, -1, lv.font, 10, 0, 0, 0xFFFFFF, 0, 0);
    return true;
}

// ======================= pages =======================

bool TerSetPaper(HTerWnd w, int paper, int orientation, bool)
{
    if (paper != PAPER_A4 || (orientation != ORIENT_PORTRAIT && orientation != ORIENT_LANDSCAPE))
        return false;
    for (rtf::Section &s : w->meta.sections) {
        s.page.landscape = orientation == ORIENT_LANDSCAPE;
        // A4 in twips, with the two sides exchanged for landscape. The size is set on each section
        // of the document.
        s.page.width = s.page.landscape ? 16838 : 11906;
        s.page.height = s.page.landscape ? 11906 : 16838;
    }
    return true;
}

bool TerSetMargin(HTerWnd w, int left, int right, int top, int bottom, bool)
{
    if (left < 0 || right < 0 || top < 0 || bottom < 0)
        return false;
    for (rtf::Section &s : w->meta.sections) {
        s.page.marginL = left;
        s.page.marginR = right;
        s.page.marginT = top;
        s.page.marginB = bottom;
    }
    Modified(w);
    return true;
}

bool TerGetMarginEx(HTerWnd w, int, int &left, int &right, int &top, int &bottom, int &header, int &footer)
{
    // TerSetMargin writes all sections alike, and this reads the first one.
    const rtf::PageSetup &p = w->meta.sections.front().page;
    left = p.marginL;
    right = p.marginR;
    top = p.marginT;
    bottom = p.marginB;
    header = p.headerY;
    footer = p.footerY;
    return true;
}

bool TerGetPageOrientEx(HTerWnd w, int, int &width, int &height)
{
    const rtf::PageSetup &p = w->meta.sections.front().page;
    width = p.width;
    height = p.height;
    // The result is the orientation, true for portrait, and not a sign of success.
    return !p.landscape;
}

bool TerGetPageCount(HTerWnd w, int &count, int &current)
{
    // The pages of the paged layout, the one the printout and the page view use.
    const rtf::layout::PageLayout layout = w->PagedLayout();
    count = layout.PageCount();
    // The cursor's page: the page its caret stands on.
    const auto caret = layout.CaretAt(w->LayoutPositionOf(w->cur.position()));
    // Pages are counted from 1 here. If the layout has no caret for the cursor, the first page is
    // reported.
    current = caret ? caret->page + 1 : 1;
    return true;
}

bool TerPosPage(HTerWnd w, int page)
{
    const rtf::layout::PageLayout layout = w->PagedLayout();
    if (page < 0 || page >= layout.PageCount())
        return false;
    // The page's first body paragraph is the same block of the document (headers are not in it).
    int para = -1, offset = 0;
    // A page may begin no paragraph of its own. The search then goes back to an earlier page that
    // has one, and the offset is used only if it comes from the page asked for. Pages are counted
    // from 0 here.
    for (int i = page; i >= 0 && para < 0; --i) {
        para = layout.PageAt(i).firstParagraph;
        offset = i == page ? layout.PageAt(i).firstOffset : 0;
    }
    const int abs = w->AbsOfLayoutPosition(rtf::layout::TextPosition{std::max(0, para), offset});
    if (abs < 0)
        return false;
    w->cur.setPosition(abs);
    return true;
}

int TerGetPagePos(HTerWnd, int page, int &other)
{
    other = 0;
    // Nominal position: each page counts as one A4 height, whatever the paper set.
    return page * 16838;
}

const std::string &TerClipboardRtf() { return g_clipboard; }
bool TerRepaginate(HTerWnd, bool) { return true; }
static TerPrintHandler g_printHandler;
static bool g_printPreview = false;
void SetTerPrintHandler(TerPrintHandler handler) { g_printHandler = std::move(handler); }
bool TerSetPrintPreview(HTerWnd, bool on)
{
    g_printPreview = on;
    return true;
}
bool TerPrintPreview(HTerWnd w, bool on)
{
    return g_printHandler.preview ? g_printHandler.preview(w, on) : false;
}
bool TerSetPrinter(HTerWnd, const std::string &) { return true; }
bool TerPrint3(HTerWnd w, bool dialog, int from, int to)
{
    if (!w)
        return false;
    // With the preview switch on, a print request opens the preview and the page range is not
    // used. Without a handler the result is false.
    if (g_printPreview && g_printHandler.preview)
        return g_printHandler.preview(w, true);
    return g_printHandler.print ? g_printHandler.print(w, dialog, from, to) : false;
}

bool TerPrintToDevice(HTerWnd w, QPagedPaintDevice &device, int from, int to)
{
    if (!w)
        return false;
    const rtf::layout::PageLayout layout = w->PagedLayout();
    const int count = layout.PageCount();
    // Pages are counted from 1 with both ends included, and 0 or less leaves that end open: from 2
    // to 0 in a document of 5 prints pages 2 to 5.
    const int first = from > 0 ? from : 1;
    const int last = to > 0 ? std::min(to, count) : count;
    if (count == 0 || first > last)
        return false;
    auto pageSizeOf = [&](int i) {
        const rtf::layout::Page &pg = layout.PageAt(i);
        // The layout measures in twips, twenty to a point. The exact match keeps Qt from taking a
        // similar standard size instead.
        return QPageSize(QSizeF(pg.width / 20.0, pg.height / 20.0), QPageSize::Point, QString(), QPageSize::ExactMatch);
    };
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    // A page size takes effect at the start of a page, so the first one is set before the painter
    // begins and later ones before newPage.
    device.setPageSize(pageSizeOf(first - 1));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = first - 1; i < last; ++i) {
        if (i > first - 1) {
            device.setPageSize(pageSizeOf(i));
            if (!device.newPage())
                return false;
        }
        const rtf::layout::Page &pg = layout.PageAt(i);
        // Saving and restoring keeps the scale of one page from multiplying into the next.
        painter.save();
        // One unit a twip across the whole page.
        const QRect r = painter.viewport();
        painter.scale(r.width() / pg.width, r.height() / pg.height);
        layout.PaintPage(painter, i);
        painter.restore();
    }
    return painter.end();
}

// ======================= unit routines =======================

bool ClearTerText(HTerWnd w)
{
    // A single carriage return is read as one line end at the end of the text, which leaves one
    // empty paragraph.
    const char cr[2] = {13, 0};
    return SetTerBuffer(w, cr, 1, "", false);
}

std::string ReadTerBuffer(HTerWnd w)
{
    int size = 0;
    return GetTerBuffer(w, size);
}

bool WriteTerBuffer(HTerWnd w, const std::string &bytes)
{
    // Empty input is refused, so a document is emptied with ClearTerText instead.
    if (bytes.empty())
        return false;
    return SetTerBuffer(w, bytes.data(), int(bytes.size()), "", false);
}

bool CopyTerDocument(HTerWnd source, HTerWnd target)
{
    // Both windows are switched to RTF so that formatting survives the copy, and they stay in that
    // format afterwards.
    TerSetOutputFormat(source, SAVE_RTF);
    TerSetOutputFormat(target, SAVE_RTF);
    const std::string bytes = ReadTerBuffer(source);
    if (!bytes.empty())
        return WriteTerBuffer(target, bytes);
    // When the source gives no bytes the target is emptied, so old content does not pass for the
    // copy, and false is returned.
    ClearTerText(target);
    return false;
}

} // namespace kelvo::ter
