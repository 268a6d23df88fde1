#include "TestPaths.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/rtf/layout/PdfFonts.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLine>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <fstream>
#include <sstream>

using namespace kelvo::rtf;
using namespace kelvo::rtf::layout;

namespace {

std::string Fixture()
{
    std::ifstream f(std::string(KELVO_SOURCE_DIR) + "/tests/lib/rtf/fixture.rtf", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every placed line lies inside the page's body, or in the header and footer bands.
void ExpectLinesInside(const PageLayout &l)
{
    for (int i = 0; i < l.PageCount(); ++i) {
        const Page &p = l.PageAt(i);
        for (const PlacedLines &pl : p.lines)
            for (size_t k = 0; k < pl.lines.size(); ++k) {
                const QTextLine line = pl.text->lineAt(pl.lines[k]);
                const double top = pl.offsets[k].y() + line.y();
                EXPECT_GE(top, 0) << "page " << i;
                EXPECT_LE(top + line.height(), p.height) << "page " << i;
            }
    }
}

} // namespace

TEST(PageLayout, FixtureIsOneA4PageWithItsMargins)
{
    const PageLayout l(ReadRtf(Fixture()));
    ASSERT_EQ(l.PageCount(), 1);
    const Page &p = l.PageAt(0);
    EXPECT_EQ(p.width, 11906);
    EXPECT_EQ(p.height, 16838);
    EXPECT_EQ(p.body, QRectF(1134, 1417, 11906 - 2268, 16838 - 1417 - 1134));
    for (const char *t : {"grassetto corsivo", "1.\tPrimo livello", "1.1.\tSecondo livello", "«Nome 1»", "Via Roma 1", "C3",
                          "perché è così ≥ 5 m²"})
        EXPECT_NE(p.text.find(t), std::string::npos) << t << "\n" << p.text;
    EXPECT_EQ(p.text.find("Intestazione"), std::string::npos) << "the header is not body text";
    EXPECT_EQ(p.text.find("conserva"), std::string::npos);
    // Tab stops and the hanging indent of list numbers keep their lines whole.
    for (const char *one : {"a\tb\tc\td", "1.\tPrimo livello", "1.1.\tSecondo livello"}) {
        bool found = false;
        for (const PlacedLines &pl : p.lines)
            if (pl.text->text() == QString::fromUtf8(one)) {
                found = true;
                EXPECT_EQ(pl.lines.size(), 1u) << one;
            }
        EXPECT_TRUE(found) << one;
    }
    // The dotted leader up to the centred stop, the hyphens up to the right one.
    ASSERT_EQ(p.leaders.size(), 2u);
    EXPECT_EQ(p.leaders[0].kind, TabLeader::Dot);
    EXPECT_EQ(p.leaders[1].kind, TabLeader::Hyphen);
    EXPECT_GT(p.leaders[0].from.x(), p.body.left() + 1134);
    EXPECT_LT(p.leaders[0].to.x(), p.body.left() + 4536);
    EXPECT_GT(p.leaders[1].from.x(), p.body.left() + 4536);
    EXPECT_LT(p.leaders[1].to.x(), p.body.left() + 9072);
    EXPECT_GT(p.leaders[1].to.x(), p.body.left() + 8500);
    ASSERT_EQ(p.pictures.size(), 2u);
    // The inline picture stands in its line after the text, its cropped width wide.
    const PlacedPicture *inl = nullptr;
    for (const PlacedPicture &pic : p.pictures)
        if (pic.rect.width() == 1800) inl = &pic;
    ASSERT_TRUE(inl);
    EXPECT_EQ(inl->rect.height(), 1000);
    for (const PlacedLines &pl : p.lines)
        if (pl.text->text().startsWith("Immagine in linea")) {
            const QTextLine line = pl.text->lineAt(pl.lines[0]);
            const double baseline = pl.offsets[0].y() + line.y() + line.ascent();
            EXPECT_NEAR(inl->rect.bottom(), baseline, 1);
            EXPECT_GT(inl->rect.left(), p.body.left() + 1000);
            EXPECT_NEAR(line.cursorToX(pl.text->text().size()) - line.cursorToX(pl.text->text().size() - 1), 1800, 2);
        } else if (pl.text->text().startsWith("Immagine mobile")) {
            EXPECT_GE(pl.offsets[0].y() + pl.text->lineAt(pl.lines[0]).y(), inl->rect.bottom()) << "the line grew to the picture";
        }
    EXPECT_EQ(p.boxes.size(), 8u) << "one box per cell, the merged one counted once";
    ExpectLinesInside(l);
}

TEST(PageLayout, LinesAreMeasuredInTwips)
{
    const PageLayout l(ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 riga\\par}"));
    const Page &p = l.PageAt(0);
    ASSERT_EQ(p.lines.size(), 1u);
    const double h = p.lines[0].text->lineAt(0).height();
    EXPECT_GT(h, 180);  // a 10 point line is about 12 points high
    EXPECT_LT(h, 320);
    const PageLayout exact(ReadRtf("{\\rtf1\\pard\\sl-400\\slmult0 a\\par b\\par}"));
    const Page &e = exact.PageAt(0);
    ASSERT_EQ(e.lines.size(), 2u);
    EXPECT_NEAR(e.lines[1].offsets[0].y() + e.lines[1].text->lineAt(0).y() - (e.lines[0].offsets[0].y() + e.lines[0].text->lineAt(0).y()),
                400, 0.5);
}

TEST(PageLayout, ForcedBreaksAndLongTextMakePagesWithoutLosingLines)
{
    const PageLayout br(ReadRtf("{\\rtf1 uno\\page due\\par tre\\par\\pard\\pagebb quattro\\par}"));
    ASSERT_EQ(br.PageCount(), 3);
    EXPECT_EQ(br.PageAt(0).text, "uno\n");
    EXPECT_EQ(br.PageAt(1).text, "due\ntre\n");
    EXPECT_EQ(br.PageAt(2).text, "quattro\n");

    std::string rtf = "{\\rtf1{\\header\\pard intestazione\\par}";
    for (int i = 0; i < 300; ++i)
        rtf += "\\pard\\sa120 Paragrafo numero " + std::to_string(i) + " con un testo abbastanza lungo da andare a capo almeno una volta nella riga della pagina\\par\n";
    rtf += "}";
    const PageLayout l(ReadRtf(rtf));
    EXPECT_GT(l.PageCount(), 5);
    std::string all;
    for (int i = 0; i < l.PageCount(); ++i) {
        all += l.PageAt(i).text;
        EXPECT_GE(l.PageAt(i).lines.size(), 2u) << "the header is on every page";
    }
    for (int i = 0; i < 300; ++i)
        EXPECT_NE(all.find("Paragrafo numero " + std::to_string(i) + " "), std::string::npos) << i;
    ExpectLinesInside(l);
}

// A paragraph marked to keep with the next (a heading) is never the last thing
// on a page: it goes on with the first line of what follows it, as a chain of
// marked paragraphs does; marked paragraphs closing the text right after a
// table (a signature) take its last row along, a heading of a table after it
// does not, and a marked row stays with the next row.
// Unmarked, the same text fills the page to its foot.
TEST(PageLayout, KeepWithNextCarriesAHeadingAndALastRowOntoTheNextPage)
{
    // Rows of 600 twips fill the body (14287) after 23 of them.
    auto righe = [](int n) {
        std::string rtf;
        for (int r = 0; r < n; ++r)
            rtf += "\\trowd\\trrh600\\cellx3000\\pard\\intbl R" + std::to_string(r) + "\\cell\\row\n";
        return rtf;
    };
    auto pagina = [](const PageLayout &l, const std::string &testo) {
        for (int i = 0; i < l.PageCount(); ++i)
            if (l.PageAt(i).text.find(testo) != std::string::npos) return i;
        return -1;
    };
    for (bool marcato : {true, false}) {
        SCOPED_TRACE(marcato ? "marked" : "unmarked");
        const std::string keep = marcato ? "\\keepn" : "";
        const PageLayout titolo(ReadRtf("{\\rtf1 " + righe(23) + "\\pard" + keep + " Titolo\\par\\pard" + keep +
                                        " Sottotitolo\\par\\pard Testo\\par}"));
        EXPECT_EQ(pagina(titolo, "Titolo"), marcato ? 1 : 0);
        EXPECT_EQ(pagina(titolo, "Sottotitolo"), 1);
        EXPECT_EQ(pagina(titolo, "Testo"), 1);

        // The signature after the table: the last row goes with it.
        const PageLayout firma(ReadRtf("{\\rtf1 " + righe(21) + "\\trowd\\trrh600\\cellx3000\\pard\\intbl" + keep +
                                       " Ultima\\cell\\row\n\\pard" + keep + "\\sb600 Torino, 1 marzo\\par\\pard" + keep +
                                       " Il tecnico\\par\\pard Mario Rossi\\par}"));
        EXPECT_EQ(pagina(firma, "Mario Rossi"), 1);
        EXPECT_EQ(pagina(firma, "Ultima"), marcato ? 1 : 0);
        EXPECT_EQ(pagina(firma, "R20"), 0);
        ExpectLinesInside(firma);

        // A row marked so stays with the row after it.
        const PageLayout coppia(ReadRtf("{\\rtf1 " + righe(22) + "\\trowd\\trrh600\\cellx3000\\pard\\intbl" + keep +
                                        " Nome\\cell\\row\n\\trowd\\trrh600\\cellx3000\\pard\\intbl Dati\\cell\\row\n"
                                        "\\pard Fine\\par}"));
        EXPECT_EQ(pagina(coppia, "Dati"), 1);
        EXPECT_EQ(pagina(coppia, "Nome"), marcato ? 1 : 0);

        // The heading of a table after a table goes alone: the table before stays whole.
        const PageLayout tabelle(ReadRtf("{\\rtf1 " + righe(23) + "\\pard" + keep + " Valori medi\\par" + righe(3) + "}"));
        EXPECT_EQ(pagina(tabelle, "R22"), 0);
        EXPECT_EQ(pagina(tabelle, "Valori medi"), marcato ? 1 : 0);
    }
    // A chain taller than a page is laid out as it comes.
    std::string lunga = "{\\rtf1 Inizio\\par";
    for (int i = 0; i < 40; ++i) lunga += "\\pard\\keepn\\sb400 Riga " + std::to_string(i) + "\\par";
    const PageLayout l(ReadRtf(lunga + "}"));
    EXPECT_EQ(pagina(l, "Inizio"), 0);
    EXPECT_EQ(pagina(l, "Riga 0"), 0);
}

// A footer's page-number fields show each page's number and the totals, whatever
// result the file stored (templates store "1"); other fields keep their result.
TEST(PageLayout, PageNumberFieldsOfFootersCountThePages)
{
    const PageLayout l(ReadRtf(
        "{\\rtf1{\\footer\\pard Pagina {\\field{\\*\\fldinst PAGE \\\\* MERGEFORMAT}{\\fldrslt 1}} di "
        "{\\field{\\*\\fldinst  numpages }{\\fldrslt 1}} ({\\field{\\*\\fldinst SECTIONPAGES}{\\fldrslt 1}}) "
        "{\\field{\\*\\fldinst DATE}{\\fldrslt 17/12/2026}}\\par}"
        "uno\\page due\\sect\\sectd{\\footer\\pard Fine {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}/"
        "{\\field{\\*\\fldinst SECTIONPAGES}{\\fldrslt 1}}\\par}tre\\par}"));
    ASSERT_EQ(l.PageCount(), 3);
    auto footer = [&](int page) {
        for (const PlacedLines &pl : l.PageAt(page).lines)
            if (pl.text->text().startsWith("Pagina") || pl.text->text().startsWith("Fine"))
                return pl.text->text().toStdString();
        return std::string();
    };
    EXPECT_EQ(footer(0), "Pagina 1 di 3 (2) 17/12/2026");
    EXPECT_EQ(footer(1), "Pagina 2 di 3 (2) 17/12/2026");
    EXPECT_EQ(footer(2), "Fine 3/1");
    EXPECT_EQ(l.PageAt(1).text, "due\n") << "a page's text stays its body";
    ExpectLinesInside(l);
}

// A footer taller than the bottom margin ends the body above it: no body line
// of a full page lies under the footer's first line.
TEST(PageLayout, ATallFooterPushesTheBodysEndUp)
{
    std::string rtf = "{\\rtf1\\margb720\\footery400{\\footer\\pard piede\\par";
    for (int i = 0; i < 6; ++i) rtf += "\\pard riga del piede " + std::to_string(i) + "\\par";
    rtf += "}";
    for (int i = 0; i < 200; ++i) rtf += "\\pard Paragrafo " + std::to_string(i) + "\\par\n";
    rtf += "}";
    const PageLayout l(ReadRtf(rtf));
    ASSERT_GT(l.PageCount(), 1);
    std::string all;
    for (int i = 0; i < l.PageCount(); ++i) {
        const Page &p = l.PageAt(i);
        all += p.text;
        double piede = p.height, corpo = 0;
        for (const PlacedLines &pl : p.lines)
            for (size_t k = 0; k < pl.lines.size(); ++k) {
                const QTextLine line = pl.text->lineAt(pl.lines[k]);
                const double top = pl.offsets[k].y() + line.y();
                if (pl.text->text().startsWith("piede")) piede = std::min(piede, top);
                else if (pl.text->text().startsWith("Paragrafo")) corpo = std::max(corpo, top + line.height());
            }
        EXPECT_LE(corpo, piede + 0.5) << "page " << i;
        EXPECT_LE(corpo, p.body.bottom() + 0.5) << "page " << i;
    }
    for (int i = 0; i < 200; ++i) EXPECT_NE(all.find("Paragrafo " + std::to_string(i) + "\n"), std::string::npos) << i;
    ExpectLinesInside(l);
}

TEST(PageLayout, TableRowsStayWholeAndSectionsKeepTheirPaper)
{
    std::string rtf = "{\\rtf1 ";
    for (int r = 0; r < 80; ++r)
        rtf += "\\trowd\\trrh600\\cellx3000\\cellx6000\\pard\\intbl A" + std::to_string(r) + "\\cell\\pard\\intbl B\\cell\\row\n";
    rtf += "\\pard fine\\par\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906 orizzontale\\par}";
    const PageLayout l(ReadRtf(rtf));
    ASSERT_GE(l.PageCount(), 3);
    int rows = 0;
    for (int i = 0; i < l.PageCount(); ++i)
        for (const PlacedBox &b : l.PageAt(i).boxes) {
            EXPECT_LE(b.rect.bottom(), l.PageAt(i).body.bottom() + 0.5);
            EXPECT_GE(b.rect.height(), 600);
            ++rows;
        }
    EXPECT_EQ(rows, 160);
    const Page &last = l.PageAt(l.PageCount() - 1);
    EXPECT_EQ(last.section, 1);
    EXPECT_GT(last.width, last.height);
    EXPECT_EQ(last.text, "orizzontale\n");
}

// A table that goes on to the next page repeats the heading rows marked at
// its top there; a table without the mark does not, nor does a heading row
// met further down.
TEST(PageLayout, MarkedHeadingRowsRepeatOnEachPageTheTableGoesOnTo)
{
    auto tabella = [](bool marcata) {
        std::string rtf = "{\\rtf1 ";
        for (const char *t : {"Mese", "Unita"})
            rtf += std::string("\\trowd") + (marcata ? "\\trhdr" : "") + "\\trrh600\\cellx3000\\cellx6000\\pard\\intbl " +
                   t + "\\cell\\pard\\intbl [-]\\cell\\row\n";
        for (int r = 0; r < 60; ++r)
            rtf += "\\trowd\\trrh600\\cellx3000\\cellx6000\\pard\\intbl A" + std::to_string(r) +
                   "\\cell\\pard\\intbl B\\cell\\row\n";
        return rtf + "\\pard fine\\par}";
    };
    for (bool marcata : {true, false}) {
        SCOPED_TRACE(marcata ? "marked" : "unmarked");
        const PageLayout l(ReadRtf(tabella(marcata)));
        ASSERT_GE(l.PageCount(), 2);
        int righe = 0;
        for (int i = 0; i < l.PageCount(); ++i) {
            const std::string &testo = l.PageAt(i).text;
            const bool intestata = testo.rfind("Mese\n[-]\nUnita\n[-]\n", 0) == 0;
            EXPECT_EQ(intestata, i == 0 || marcata) << i << ": " << testo.substr(0, 40);
            for (const PlacedBox &b : l.PageAt(i).boxes) EXPECT_LE(b.rect.bottom(), l.PageAt(i).body.bottom() + 0.5);
            righe += int(l.PageAt(i).boxes.size()) / 2;
        }
        EXPECT_EQ(righe, 62 + (marcata ? 2 * (l.PageCount() - 1) : 0));
        ExpectLinesInside(l);
    }
}

// A table's marked heading never ends a page alone: with room for it and not
// for its first row, both go to the next page; unmarked rows stay where they fit.
TEST(PageLayout, AHeadingRowGoesWithTheTablesFirstRow)
{
    auto pagina = [](const PageLayout &l, const std::string &testo) {
        for (int i = 0; i < l.PageCount(); ++i)
            if (l.PageAt(i).text.find(testo) != std::string::npos) return i;
        return -1;
    };
    for (bool marcata : {true, false}) {
        SCOPED_TRACE(marcata ? "marked" : "unmarked");
        // 21 rows of 600 twips and a line leave room for the heading row and
        // not for the first row besides before the body's end (14287).
        std::string rtf = "{\\rtf1 ";
        for (int r = 0; r < 21; ++r)
            rtf += "\\trowd\\trrh600\\cellx3000\\pard\\intbl P" + std::to_string(r) + "\\cell\\row\n";
        rtf += "\\pard Tabella\\par\n";
        rtf += std::string("\\trowd") + (marcata ? "\\trhdr" : "") +
               "\\trrh600\\cellx3000\\pard\\intbl Intestazione\\cell\\row\n";
        rtf += "\\trowd\\trrh1200\\cellx3000\\pard\\intbl Prima\\cell\\row\n\\pard fine\\par}";
        const PageLayout l(ReadRtf(rtf));
        ASSERT_EQ(pagina(l, "Tabella"), 0);
        EXPECT_EQ(pagina(l, "Prima"), 1);
        EXPECT_EQ(pagina(l, "Intestazione"), marcata ? 1 : 0);
        ExpectLinesInside(l);
    }
}

TEST(PageLayout, ParagraphBordersAndShadingAreBoxes)
{
    const PageLayout l(ReadRtf("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\pard\\li567\\brdrt\\brdrs\\brdrw10\\brdrb\\brdrs\\brdrw10\\cbpat1 "
                               "riquadro\\par\\pard libero\\par}"));
    const Page &p = l.PageAt(0);
    ASSERT_EQ(p.boxes.size(), 1u);
    EXPECT_EQ(p.boxes[0].fill, Rgb(0x0000FF));
    EXPECT_TRUE(p.boxes[0].top.present());
    EXPECT_FALSE(p.boxes[0].left.present());
    EXPECT_EQ(p.boxes[0].rect.left(), p.body.left() + 567);
    const QImage img = l.RenderPage(0, 1191);
    const QRectF r = p.boxes[0].rect;
    const QColor mid = img.pixelColor(int((r.right() - 200) / 10), int(r.center().y() / 10));
    EXPECT_EQ(mid.blue(), 255) << "the shading is painted";
}

// A table's borders look as if each cell were painted in turn, its shading and then its sides:
// a shaded cell covers the half of its neighbour's border that falls on it, and its own side
// puts it back; dashed borders stay dashed, coloured ones keep their colour, a side a cell
// does not have stays away (its neighbour's own is still there).
TEST(PageLayout, TableBordersLookAsIfEachCellWerePaintedInTurn)
{
    std::string rtf = "{\\rtf1{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue255;}\n";
    for (int r = 0; r < 5; ++r) {
        rtf += "\\trowd\\trrh400";
        for (int c = 0; c < 3; ++c) {
            // The third row dashed all along, alone on its lines; the middle column red and
            // shaded, but for the third and last rows; the second row's shaded cell without its left side.
            const std::string side = r == 2 ? "\\brdrdash\\brdrw15" : c == 1 ? "\\brdrs\\brdrw40\\brdrcf1" : "\\brdrs\\brdrw40";
            for (const char *edge : {"t", "l", "b", "r"})
                if (!(r == 1 && c == 1 && *edge == 'l') && !(r == 1 && *edge == 'b') && !(r == 3 && *edge == 't'))
                    rtf += std::string("\\clbrdr") + edge + side;
            if (c == 1 && r != 2 && r != 4)
                rtf += "\\clcbpat2";
            rtf += "\\cellx" + std::to_string(2000 * (c + 1));
        }
        rtf += "\\pard\\intbl\\cell\\pard\\intbl\\cell\\pard\\intbl\\cell\\row\n";
    }
    const PageLayout l(ReadRtf(rtf + "}"));
    const Page &page = l.PageAt(0);
    ASSERT_EQ(page.boxes.size(), 15u);
    auto shot = [](const std::function<void(QPainter &)> &paint) {
        QImage img(1191, 1684, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(0.1, 0.1);
        paint(p);
        return img;
    };
    const QImage painted = shot([&](QPainter &p) { l.PaintPage(p, 0); });
    const QImage expected = shot([&](QPainter &p) {
        auto line = [&](const Border &b, QPointF from, QPointF to) {
            if (!b.present())
                return;
            QPen pen(b.color ? QColor(int(*b.color >> 16), int(*b.color >> 8 & 0xFF), int(*b.color & 0xFF)) : QColor(Qt::black));
            pen.setWidthF(std::max(1, b.width));
            if (b.style == "brdrdash")
                pen.setStyle(Qt::DashLine);
            p.setPen(pen);
            p.drawLine(from, to);
        };
        for (const PlacedBox &b : page.boxes) {
            if (b.fill)
                p.fillRect(b.rect, QColor(0, 0, 255));
            line(b.top, b.rect.topLeft(), b.rect.topRight());
            line(b.bottom, b.rect.bottomLeft(), b.rect.bottomRight());
            line(b.left, b.rect.topLeft(), b.rect.bottomLeft());
            line(b.right, b.rect.topRight(), b.rect.bottomRight());
        }
    });
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differing += painted.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The picture holds what the table asked for: red sides, blue shading, gaps in the dashes.
    const QRectF dashed = page.boxes[6].rect;  // the third row's first cell: its left side
    int gaps = 0, dashes = 0;
    for (double y = dashed.top() + 60; y < dashed.bottom() - 60; y += 10) {
        const int grey = qGray(painted.pixel(int(dashed.left() / 10), int(y / 10)));
        gaps += grey > 200;
        dashes += grey < 100;
    }
    EXPECT_GT(gaps, 3);
    EXPECT_GT(dashes, 3);
    const QRectF shaded = page.boxes[1].rect;
    EXPECT_EQ(painted.pixelColor(int(shaded.center().x() / 10), int(shaded.center().y() / 10)), QColor(0, 0, 255));
    EXPECT_EQ(painted.pixelColor(int(shaded.left() / 10), int(shaded.center().y() / 10)), QColor(200, 0, 0));
    // The second row's shaded cell has no left side: its neighbour's right one shows, half of it.
    const QRectF bare = page.boxes[4].rect;
    EXPECT_EQ(painted.pixelColor(int(bare.left() / 10) - 1, int(bare.center().y() / 10)), QColor(Qt::black));
    EXPECT_EQ(painted.pixelColor(int(bare.left() / 10) + 1, int(bare.center().y() / 10)), QColor(0, 0, 255));
}

// Floating pictures: at their place from the margin and their paragraph, in a table cell too;
// one in front of the text is painted over it, one behind under it; a crop shows its part.
TEST(PageLayout, FloatingPicturesAreInFrontOrBehindTheText)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            img.setPixelColor(x, y, Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    auto picture = [&](int left, int top, bool behind) {
        Picture p;
        p.data.assign(png.begin(), png.end());
        p.picw = 40;
        p.pich = 20;
        p.goalW = 2000;
        p.goalH = 1000;
        p.cropL = 1000;  // the blue half only
        p.floating = true;
        p.behindText = behind;
        p.left = left;
        p.top = top;
        p.right = left + 1000;
        p.bottom = top + 1000;
        return p;
    };
    Document d = ReadRtf("{\\rtf1\\margl1000\\margt1000 {\\fs200 MMMMMMMM}\\par\\trowd\\cellx5000 cella\\cell\\row\\pard fine\\par}");
    auto &blocks = d.sections[0].blocks;
    std::get<Paragraph>(blocks[0]).content.push_back(picture(0, 0, false));
    std::get<Table>(blocks[1]).rows[0].cells[0].paras[0].content.push_back(picture(6000, 0, true));
    const PageLayout l(d);
    const Page &page = l.PageAt(0);
    ASSERT_EQ(page.pictures.size(), 2u);
    EXPECT_EQ(page.pictures[0].rect.topLeft(), QPointF(1000, 1000)) << "from the margin and the paragraph's top";
    EXPECT_TRUE(page.pictures[0].inFront);
    EXPECT_GT(page.pictures[1].rect.top(), 1000 + 1500) << "from the cell's paragraph";
    EXPECT_EQ(page.pictures[1].rect.left(), 1000 + 6000);
    EXPECT_FALSE(page.pictures[1].inFront);
    EXPECT_EQ(page.pictures[0].source, QRectF(20, 0, 20, 20));
    const QImage shot = l.RenderPage(0, 11906 / 10);
    // The big letters run under the picture in front: it covers them, blue (the crop keeps no red).
    int blue = 0, red = 0, black = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 200; ++x) {
            const QColor c = shot.pixelColor(x, y);
            blue += c == QColor(Qt::blue);
            red += c == QColor(Qt::red);
        }
    for (int y = 100; y < 200; ++y)
        for (int x = 250; x < 350; ++x)
            black += shot.pixelColor(x, y) == QColor(Qt::black);
    EXPECT_EQ(blue, 100 * 100);
    EXPECT_EQ(red, 0);
    EXPECT_GT(black, 500) << "the letters beside the picture";
}

TEST(PageLayout, PainterDrawsInsideTheMargins)
{
    const PageLayout l(ReadRtf("{\\rtf1\\margl1440\\margr1440\\margt1440\\margb1440 testo di prova\\par}"));
    const QImage img = l.RenderPage(0, 595);
    const double s = 595.0 / 11906;
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (qGray(img.pixel(x, y)) > 128)
                continue;
            const bool in = x >= 1440 * s - 1 && x <= (11906 - 1440) * s + 1 && y >= 1440 * s - 1 && y <= (16838 - 1440) * s + 1;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

// ---- positions on the placed lines ----

namespace {

int TextLength(const Paragraph &p)
{
    int n = 0;
    auto len = [](const std::string &t) { return int(QString::fromStdString(t).size()); };
    for (const Inline &i : p.content) {
        if (auto *r = std::get_if<TextRun>(&i)) n += len(r->text);
        else if (auto *f = std::get_if<Field>(&i)) for (const TextRun &r : f->result) n += len(r.text);
        else if (auto *in = std::get_if<InputField>(&i)) n += len(in->text);
        else if (std::holds_alternative<Picture>(i)) n += 1;
    }
    return n;
}

// The body paragraphs in the layout's order: table cells row by row, merged-over cells left out.
std::vector<const Paragraph *> BodyParagraphs(const Document &d)
{
    std::vector<const Paragraph *> out;
    for (const Section &s : d.sections)
        for (const Block &b : s.blocks) {
            if (auto *p = std::get_if<Paragraph>(&b)) {
                out.push_back(p);
                continue;
            }
            for (const Row &r : std::get<Table>(b).rows)
                for (size_t k = 0; k < r.defs.size() && k < r.cells.size(); ++k)
                    if (!(r.defs[k].merged && !r.defs[k].mergeFirst) && !r.defs[k].vmerged)
                        for (const Paragraph &p : r.cells[k].paras)
                            out.push_back(&p);
        }
    return out;
}

std::string LongParagraph(int words)
{
    std::string t;
    for (int i = 0; i < words; ++i)
        t += "parola" + std::to_string(i) + " ";
    return t;
}

} // namespace

// Every position of the body has a caret, in reading order, and a click on the caret comes
// back to the same position (a click past a wrapped line's end stays before its space).
TEST(PageLayoutPositions, EveryPositionHasACaretThatAClickFindsAgain)
{
    const std::string breaks = "{\\rtf1\\margt1000\\margb1000 " + LongParagraph(900) + "\\par\\pard\\par uno\\page due\\par"
                               "\\trowd\\cellx3000\\clmgf\\cellx6000\\clmrg\\cellx9000\\pard\\intbl A1 " + LongParagraph(30) +
                               "\\cell\\pard\\intbl B\\cell\\pard\\intbl\\cell\\row\\pard\\qc centro\\par\\pard\\qr\\par}";
    for (const std::string &rtf : {Fixture(), breaks}) {
        const Document d = ReadRtf(rtf);
        const PageLayout l(d);
        const auto paras = BodyParagraphs(d);
        ASSERT_FALSE(paras.empty());
        for (size_t n = 0; n < paras.size(); ++n) {
            const int length = TextLength(*paras[n]);
            std::optional<CaretPlace> before;
            for (int k = 0; k <= length; ++k) {
                const TextPosition p{int(n), k};
                const auto caret = l.CaretAt(p);
                ASSERT_TRUE(caret) << "paragraph " << n << " offset " << k;
                EXPECT_GT(caret->rect.height(), 100) << n << ":" << k;
                const Page &page = l.PageAt(caret->page);
                EXPECT_TRUE(page.body.adjusted(-1, -1, 1, 1).contains(caret->rect.topLeft())) << n << ":" << k;
                if (before) {
                    const bool sameLine = before->page == caret->page && std::abs(before->rect.top() - caret->rect.top()) < 1;
                    EXPECT_TRUE(before->page < caret->page || (before->page == caret->page && before->rect.top() < caret->rect.top()) ||
                                (sameLine && before->rect.left() <= caret->rect.left() + 0.5))
                        << "reading order at " << n << ":" << k;
                }
                const auto next = k < length ? l.CaretAt(TextPosition{int(n), k + 1}) : std::nullopt;
                const bool wrapEnd = next && (next->page != caret->page || std::abs(next->rect.top() - caret->rect.top()) > 1);
                const auto hit = l.HitTest(caret->page, caret->rect.center());
                ASSERT_TRUE(hit);
                EXPECT_EQ(hit->paragraph, int(n));
                // Another position is only found where its caret stands at the same place (a
                // floating picture takes none) or before the space a wrapped line ends with.
                const auto found = l.CaretAt(*hit);
                ASSERT_TRUE(found);
                const bool samePlace = found->page == caret->page && (found->rect.topLeft() - caret->rect.topLeft()).manhattanLength() < 0.5;
                EXPECT_TRUE(hit->offset == k || samePlace || (wrapEnd && hit->offset == k - 1))
                    << n << ":" << k << " gave " << hit->offset;
                before = caret;
            }
            EXPECT_FALSE(l.CaretAt(TextPosition{int(n), length + 1})) << "past the paragraph's end";
        }
        EXPECT_FALSE(l.CaretAt(TextPosition{int(paras.size()), 0}));
    }
}

// Hidden text and floating pictures count in the offsets but take no room; a list number
// takes room but no offset; the page a paragraph goes on to begins at its right offset.
TEST(PageLayoutPositions, OffsetsCountWhatTheDocumentHoldsNotWhatIsShown)
{
    Document d = ReadRtf(Fixture());
    const PageLayout fixture(d);
    const auto paras = BodyParagraphs(d);
    for (size_t n = 0; n < paras.size(); ++n) {
        if (paras[n]->fmt.listOverride <= 0)
            continue;
        // The text starts at the hanging indent's stop, after the number.
        const auto caret = fixture.CaretAt(TextPosition{int(n), 0});
        ASSERT_TRUE(caret);
        EXPECT_NEAR(caret->rect.left(), fixture.PageAt(0).body.left() + paras[n]->fmt.left, 30) << n;
        const auto hit = fixture.HitTest(0, QPointF(fixture.PageAt(0).body.left() + paras[n]->fmt.first + paras[n]->fmt.left + 30, caret->rect.center().y()));
        ASSERT_TRUE(hit);
        EXPECT_EQ(*hit, (TextPosition{int(n), 0})) << "a click on the number is the text's start";
    }

    const PageLayout l(ReadRtf("{\\rtf1 ab{\\v NASCOSTO}cd\\par}"));
    const double x2 = l.CaretAt(TextPosition{0, 2})->rect.left();
    for (int k = 3; k <= 10; ++k)
        EXPECT_NEAR(l.CaretAt(TextPosition{0, k})->rect.left(), x2, 0.5) << "hidden text takes no room: " << k;
    EXPECT_GT(l.CaretAt(TextPosition{0, 11})->rect.left(), x2 + 50);
    EXPECT_EQ(l.HitTest(0, l.CaretAt(TextPosition{0, 11})->rect.center())->offset, 11);

    // A long paragraph with hidden text and a floating picture at its start runs on to page 2:
    // that page's first offset and a click at its first line agree.
    Document longDoc = ReadRtf("{\\rtf1 {\\v xxxxxxxxxx}" + LongParagraph(1200) + "\\par}");
    Picture floating;
    floating.floating = true;
    floating.right = floating.bottom = 500;
    auto &content = std::get<Paragraph>(longDoc.sections[0].blocks[0]).content;
    content.insert(content.begin(), floating);
    const PageLayout two(longDoc);
    ASSERT_GE(two.PageCount(), 2);
    const Page &second = two.PageAt(1);
    EXPECT_EQ(second.firstParagraph, 0);
    const auto hit = two.HitTest(1, second.body.topLeft() + QPointF(1, 50));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->offset, second.firstOffset);
    EXPECT_EQ(second.text.substr(0, 6), "parola");
    const std::string word = second.text.substr(0, second.text.find(' '));
    const std::string all = LongParagraph(1200);
    EXPECT_EQ(size_t(second.firstOffset), 11 + all.find(" " + word + " ") + 1) << word;
}

// A click anywhere finds the body: in a table cell its own paragraph, on an empty line that
// paragraph, above the first line (in the header) the first line, below the last the last.
TEST(PageLayoutPositions, ClicksFindTheParagraphUnderThem)
{
    const PageLayout l(ReadRtf("{\\rtf1{\\header\\pard intestazione\\par}\\pard primo\\par\\pard\\par"
                               "\\trowd\\cellx3000\\cellx6000\\pard\\intbl sinistra\\cell\\pard\\intbl destra\\line due\\line tre\\cell\\row\\pard ultimo\\par}"));
    const Page &p = l.PageAt(0);
    struct Case { const char *what; QPointF at; TextPosition expected; };
    const double lineOf[] = {l.CaretAt({0, 0})->rect.center().y(), l.CaretAt({1, 0})->rect.center().y(),
                             l.CaretAt({2, 0})->rect.center().y(), l.CaretAt({4, 0})->rect.center().y()};
    ASSERT_LT(lineOf[0], lineOf[1]);
    ASSERT_LT(lineOf[1], lineOf[2]);
    const Case cases[] = {
        {"header", QPointF(p.body.left() + 4000, 300), {0, 5}},
        {"empty line", QPointF(p.body.left() + 2000, lineOf[1]), {1, 0}},
        {"left cell, past its text", QPointF(p.body.left() + 2500, lineOf[2]), {2, 8}},
        {"right cell, before its text", QPointF(p.body.left() + 3050, lineOf[2]), {3, 0}},
        {"right cell, past its text", QPointF(p.body.left() + 5900, lineOf[2]), {3, 6}},
        {"left cell, below its text beside the right cell's last line", QPointF(p.body.left() + 2500, l.CaretAt({3, 14})->rect.center().y()), {2, 8}},
        {"right cell, its last line", QPointF(p.body.left() + 5900, l.CaretAt({3, 14})->rect.center().y()), {3, 14}},
        {"empty line, far right", QPointF(p.body.right() - 10, lineOf[1]), {1, 0}},
        {"below everything", QPointF(p.body.left(), p.height - 100), {4, 0}},
        {"far right of the last line", QPointF(p.width, lineOf[3]), {4, 6}},
    };
    for (const Case &c : cases) {
        const auto hit = l.HitTest(0, c.at);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(*hit, c.expected) << c.what << ": " << hit->paragraph << ":" << hit->offset;
    }
    EXPECT_FALSE(l.HitTest(1, QPointF(100, 100))) << "no such page";
    EXPECT_FALSE(PageLayout(Document{}).HitTest(0, QPointF(2000, 2000))) << "a page without body lines";
}

// Selections: the text between the two positions, line by line and page by page, in either order.
TEST(PageLayoutPositions, SelectionsCoverTheTextBetweenTwoPositions)
{
    const PageLayout l(ReadRtf("{\\rtf1 " + LongParagraph(900) + "\\par\\pard\\par\\pard fine del testo\\par}"));
    ASSERT_GE(l.PageCount(), 2);
    const TextPosition from{0, 7}, to{2, 4};
    const auto rects = l.SelectionRects(from, to);
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects, l.SelectionRects(to, from)) << "either order";
    EXPECT_TRUE(l.SelectionRects(from, from).empty());
    const auto a = *l.CaretAt(from), b = *l.CaretAt(to);
    EXPECT_EQ(rects.front().first, 0);
    EXPECT_NEAR(rects.front().second.left(), a.rect.left(), 0.5);
    EXPECT_EQ(rects.back().first, b.page);
    EXPECT_NEAR(rects.back().second.right(), b.rect.left(), 0.5);
    std::set<int> pages;
    double lastTop = -1;
    int lastPage = 0;
    for (const auto &[page, r] : rects) {
        pages.insert(page);
        EXPECT_GT(r.width(), 0);
        EXPECT_TRUE(page > lastPage || r.top() > lastTop) << "one rectangle a line, top to bottom";
        lastTop = r.top();
        lastPage = page;
    }
    EXPECT_EQ(pages.size(), size_t(b.page + 1)) << "every page between has its part";
    // The empty paragraph between shows its mark selected; a selection inside one line is one rectangle.
    const auto empty = *l.CaretAt({1, 0});
    EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const auto &r) {
        return r.first == empty.page && std::abs(r.second.top() - empty.rect.top()) < 1;
    }));
    // A wrapped line's bounds: from its first character to the space it ends with.
    const auto bounds = l.LineBounds(from);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->first, (TextPosition{0, 0}));
    const std::string all = LongParagraph(900);
    EXPECT_EQ(all[size_t(bounds->second.offset)], ' ');
    EXPECT_EQ(l.CaretAt(bounds->second)->rect.top(), a.rect.top()) << "the end stays on the line";
    const auto next = l.LineBounds(TextPosition{0, bounds->second.offset + 1});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first.offset, bounds->second.offset + 1);
    EXPECT_GT(l.CaretAt(next->first)->rect.top(), a.rect.top());
    EXPECT_FALSE(l.LineBounds(TextPosition{9, 0}));
    // A selected inline picture is highlighted whole: its line is as tall as the picture.
    {
        const Document d = ReadRtf(Fixture());
        const PageLayout f(d);
        const auto paras = BodyParagraphs(d);
        const auto it = std::find_if(paras.begin(), paras.end(), [](const Paragraph *p) {
            const auto *r = p->content.empty() ? nullptr : std::get_if<TextRun>(&p->content.front());
            return r && r->text.rfind("Immagine in linea", 0) == 0;
        });
        ASSERT_NE(it, paras.end());
        const int n = int(it - paras.begin());
        const int at = int(QString::fromStdString(std::get<TextRun>((*it)->content.front()).text).size());
        const auto picture = std::find_if(f.PageAt(0).pictures.begin(), f.PageAt(0).pictures.end(), [](const PlacedPicture &p) { return !p.inFront; });
        ASSERT_NE(picture, f.PageAt(0).pictures.end());
        const auto sel = f.SelectionRects({n, at}, {n, at + 1});
        ASSERT_EQ(sel.size(), 1u);
        EXPECT_LE(sel[0].second.top(), picture->rect.top() + 1);
        EXPECT_GE(sel[0].second.bottom(), picture->rect.bottom() - 1);
        EXPECT_NEAR(sel[0].second.width(), picture->rect.width(), 2);
        EXPECT_GE(f.CaretAt({n, at})->rect.height(), picture->rect.height());
    }
    const auto inside = l.SelectionRects({2, 0}, {2, 4});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(inside[0].second.width(), b.rect.left() - l.CaretAt({2, 0})->rect.left(), 0.5);
}

// ---- layouts made again after an edit ----

namespace {

// Two layouts place the same things at the same places.
void ExpectSameLayout(const PageLayout &a, const PageLayout &b, const std::string &what)
{
    ASSERT_EQ(a.PageCount(), b.PageCount()) << what;
    for (int i = 0; i < a.PageCount(); ++i) {
        const Page &p = a.PageAt(i), &q = b.PageAt(i);
        EXPECT_EQ(p.text, q.text) << what << ", page " << i;
        EXPECT_EQ(p.firstParagraph, q.firstParagraph) << what << ", page " << i;
        EXPECT_EQ(p.firstOffset, q.firstOffset) << what << ", page " << i;
        EXPECT_EQ(p.boxes.size(), q.boxes.size()) << what << ", page " << i;
        EXPECT_EQ(p.emptyLines.size(), q.emptyLines.size()) << what << ", page " << i;
        ASSERT_EQ(p.lines.size(), q.lines.size()) << what << ", page " << i;
        for (size_t k = 0; k < p.lines.size(); ++k) {
            EXPECT_EQ(p.lines[k].text->text(), q.lines[k].text->text()) << what << ", page " << i;
            EXPECT_EQ(p.lines[k].lines, q.lines[k].lines) << what << ", page " << i;
            EXPECT_EQ(p.lines[k].offsets, q.lines[k].offsets) << what << ", page " << i;
            EXPECT_EQ(p.lines[k].paragraph, q.lines[k].paragraph) << what << ", page " << i;
            if (p.lines[k].source && q.lines[k].source) {
                EXPECT_EQ(*p.lines[k].source, *q.lines[k].source) << what << ", page " << i;
            }
        }
    }
}

} // namespace

// With the measurements of the layout before, an edit costs the paragraphs it changed, and the
// result is the layout made from nothing: a letter typed, a paragraph added (later ones move),
// a list item added (the numbers after it change), a page break, a wider margin (all change).
TEST(PageLayoutCache, AnEditMeasuresOnlyWhatChangedAndLaysOutAsFromNothing)
{
    std::string rtf = Fixture();
    rtf.erase(rtf.rfind('}'));
    for (int i = 0; i < 150; ++i)
        rtf += "\\pard\\sa120 Paragrafo " + std::to_string(i) + " " + LongParagraph(25) + "\\par\n";
    rtf += "}";
    Document d = ReadRtf(rtf);
    // A footer numbering the pages: each page's own number, kept or measured again.
    HeaderFooter footer;
    footer.kind = HeaderKind::Footer;
    footer.blocks.emplace_back(Paragraph{{}, {TextRun{"Pagina ", {}}, Field{"PAGE", {TextRun{"1", {}}}, {}}, TextRun{" di ", {}},
                                              Field{"NUMPAGES", {TextRun{"1", {}}}, {}}}, {}});
    d.sections[0].headers.push_back(footer);
    auto &blocks = d.sections[0].blocks;
    auto paragraphAt = [&](size_t k) -> Paragraph & { return std::get<Paragraph>(blocks[k]); };
    size_t firstItem = 0;
    while (!std::holds_alternative<Paragraph>(blocks[firstItem]) || paragraphAt(firstItem).fmt.listOverride <= 0)
        ++firstItem;

    LayoutCache cache;
    const PageLayout first(d, cache);
    ExpectSameLayout(first, PageLayout(d), "first layout");
    EXPECT_GT(cache.ParagraphsMeasured(), 150);
    ASSERT_GE(first.PageCount(), 4);

    struct Edit {
        const char *what;
        std::function<void()> apply;
        int most;  // paragraphs measured again at most
    };
    const Edit edits[] = {
        {"nothing", [] {}, 0},
        {"a letter", [&] { std::get<TextRun>(paragraphAt(blocks.size() - 80).content[0]).text.insert(5, "x"); }, 1},
        {"a paragraph", [&] { blocks.insert(blocks.begin() + 20, Paragraph{{}, {TextRun{"nuovo paragrafo", {}}}, {}}); }, 1},
        {"a list item", [&] { blocks.insert(blocks.begin() + long(firstItem), paragraphAt(firstItem)); }, 3},
        {"a page break", [&] { paragraphAt(blocks.size() - 100).content.push_back(PageBreak{}); }, 2},
        {"the same text both sides of a break", [&] {
             blocks.insert(blocks.begin() + 30, Paragraph{{}, {TextRun{"uguale", {}}, PageBreak{}, TextRun{"uguale", {}}}, {}});
         }, 2},
        {"the margins", [&] { d.sections[0].page.marginL += 500; }, 1000},
    };
    auto footerOf = [](const PageLayout &l, int page) {
        for (const PlacedLines &pl : l.PageAt(page).lines)
            if (pl.text->text().startsWith("Pagina"))
                return pl.text->text().toStdString();
        return std::string();
    };
    for (const Edit &e : edits) {
        const int pagesBefore = PageLayout(d).PageCount();
        e.apply();
        const PageLayout again(d, cache);
        // A page more or less changes every footer's total.
        if (again.PageCount() == pagesBefore) {
            EXPECT_LE(cache.ParagraphsMeasured(), e.most) << e.what;
        }
        ExpectSameLayout(again, PageLayout(d), e.what);
        for (int i = 0; i < again.PageCount(); ++i)
            EXPECT_EQ(footerOf(again, i), "Pagina " + std::to_string(i + 1) + " di " + std::to_string(again.PageCount())) << e.what;
    }
    // A kept measure holds its own pictures: the document it was made from may be gone.
    {
        LayoutCache pictures;
        std::optional<Document> original(ReadRtf(Fixture()));
        const Document copy = *original;
        const PageLayout before(*original, pictures);
        original.reset();
        const PageLayout after(copy, pictures);
        EXPECT_EQ(pictures.ParagraphsMeasured(), 0);
        ASSERT_EQ(after.PageAt(0).pictures.size(), before.PageAt(0).pictures.size());
        for (size_t k = 0; k < after.PageAt(0).pictures.size(); ++k) {
            EXPECT_FALSE(after.PageAt(0).pictures[k].image.isNull());
            EXPECT_EQ(after.PageAt(0).pictures[k].image, before.PageAt(0).pictures[k].image);
            EXPECT_EQ(after.PageAt(0).pictures[k].rect, before.PageAt(0).pictures[k].rect);
        }
    }
    // The list numbers follow the added item.
    const PageLayout l(d, cache);
    EXPECT_NE(l.PageAt(0).text.find("2.\tPrimo livello"), std::string::npos) << l.PageAt(0).text;
}

namespace {

// A page of the document's text printed by Qt's PDF writer.
QByteArray QtPdf(const std::string &Rtf)
{
    const PageLayout layout(ReadRtf(Rtf));
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1440);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        layout.PaintPage(painter, 0);
    }
    return pdf;
}

// Each object the cross-reference table names starts where the table says.
bool CrossReferenceHolds(const QByteArray &Pdf)
{
    const qsizetype sx = Pdf.lastIndexOf("startxref");
    const qsizetype at = Pdf.mid(sx + 9).trimmed().split('\n').value(0).toLongLong();
    if (Pdf.mid(at, 4) != "xref") return false;
    const QList<QByteArray> lines = Pdf.mid(at).split('\n');
    const int count = lines.value(1).split(' ').value(1).toInt();
    for (int i = 0; i < count; ++i) {
        const QList<QByteArray> e = lines.value(2 + i).split(' ');
        if (e.value(2) == "n" && !Pdf.mid(e.value(0).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"))
            return false;
    }
    return count > 0;
}

} // namespace

TEST(PdfFonts, EachFontIsNamedAsItsSubsetAndTheFileStaysWhole)
{
    const QByteArray qt = QtPdf("{\\rtf1\\ansi{\\fonttbl{\\f0 Calibri;}{\\f1 Arial;}}\\pard\\f0 Progetto\\par"
                                "\\pard\\f1 Trasmittanza\\par}");
    const QByteArray named = NameFontSubsets(qt);
    ASSERT_NE(named, qt);
    EXPECT_TRUE(CrossReferenceHolds(named));
    // Every font, the composite and its descendant, takes its descriptor's name.
    static const QRegularExpression fontName("/FontName /([A-Z]{6}\\+[^\\s/]+)");
    static const QRegularExpression baseFont("/BaseFont /([^\\s/]+)");
    QStringList descriptors, fonts;
    for (auto it = fontName.globalMatch(QString::fromLatin1(named)); it.hasNext();) descriptors << it.next().captured(1);
    for (auto it = baseFont.globalMatch(QString::fromLatin1(named)); it.hasNext();) fonts << it.next().captured(1);
    ASSERT_EQ(descriptors.size(), 2);
    ASSERT_EQ(fonts.size(), 4);
    for (const QString &f : fonts) EXPECT_TRUE(descriptors.contains(f)) << f.toStdString();
    // Nothing else moves: the same bytes but for the names.
    QByteArray back = named;
    for (const QString &d : descriptors) back.replace("/BaseFont /" + d.toLatin1(), "/BaseFont /" + d.mid(7).toLatin1());
    const qsizetype table = back.lastIndexOf("\nxref\n");
    EXPECT_EQ(back.left(table), qt.left(qt.lastIndexOf("\nxref\n")));
    EXPECT_EQ(NameFontSubsets(named), named) << "named once";
}

TEST(PdfFonts, AFileNotLaidOutAsQtWritesItIsLeftAsItIs)
{
    const QByteArray qt = QtPdf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Efficienza\\par}");
    const qsizetype xref = qt.lastIndexOf("\nxref\n") + 1;
    const struct {
        const char *Case;
        QByteArray Pdf;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a PDF", QByteArray("startxref\n12\n%%EOF\n")},
        {"cut before its table", qt.left(xref)},
        {"table offset beyond the file", qt.left(qt.lastIndexOf("startxref")) + "startxref\n99999999\n%%EOF\n"},
        {"table offset on an object", qt.left(qt.lastIndexOf("startxref")) + "startxref\n15\n%%EOF\n"},
        {"a damaged table", qt.left(xref + 5) + "x y\n" + qt.mid(xref + 9)},
    };
    for (const auto &c : cases) EXPECT_EQ(NameFontSubsets(c.Pdf), c.Pdf) << c.Case;
}

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
