#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTextLine>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace kelvo::rtf;
using namespace kelvo::rtf::layout;

namespace {

std::string Fixture()
{
    std::ifstream f(KELVO_SOURCE_DIR "/tests/lib/rtf/fixture.rtf", std::ios::binary);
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

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
