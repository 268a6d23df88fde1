#include "apps/kelvo/WordProcessorDrawings.h"
#include "wordprocessor/WordProcessorPictures.h"

#include "lib/util/Exceptions.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace kelvo;
using namespace kelvo::wp;

namespace {

const std::string kFixtures = KELVO_WP_PICTURE_FIXTURES;

// Printable area of an A4 page with the window's margins (2, 2, 2.5, 2 cm).
constexpr int kA4PrintableWidth = 9638, kA4PrintableHeight = 14287;

TEST(WordProcessorPictures, FitShrinksToThePrintableAreaAndNeverEnlarges)
{
    struct Case {
        int w, h, pw, ph, ew, eh;
    } cases[] = {
        // 3000 x 1500 pixels at 96 dpi: the width is the tighter side.
        {45000, 22500, kA4PrintableWidth, kA4PrintableHeight, 9638, 4819},
        // A tall picture: the height decides.
        {9000, 30000, kA4PrintableWidth, kA4PrintableHeight, 4286, 14287},
        // Smaller than the area, or exactly as large: kept.
        {2000, 1000, kA4PrintableWidth, kA4PrintableHeight, 2000, 1000},
        {kA4PrintableWidth, kA4PrintableHeight, kA4PrintableWidth, kA4PrintableHeight, 9638, 14287},
        // Only one side too large.
        {12000, 100, kA4PrintableWidth, kA4PrintableHeight, 9638, 80},
        // Products beyond 32 bits (a very large scan) do not overflow.
        {2000000, 1000000, kA4PrintableWidth, kA4PrintableHeight, 9638, 4819},
    };
    for (const Case &c : cases) {
        int w = c.w, h = c.h;
        FitImageSize(w, h, c.pw, c.ph);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    }
}

TEST(WordProcessorPictures, PixelsBecomeTwipsAtTheScreenResolution)
{
    EXPECT_EQ(PictureTwipsOfPixels(3000, 96), 45000);
    EXPECT_EQ(PictureTwipsOfPixels(1500, 96), 22500);
    EXPECT_EQ(PictureTwipsOfPixels(120, 96), 1800);
    EXPECT_EQ(PictureTwipsOfPixels(300, 120), 3600);
    // An unknown resolution counts as 96 dpi.
    EXPECT_EQ(PictureTwipsOfPixels(96, 0), 1440);
}

TEST(WordProcessorPictures, FileKindsByExtensionIgnoringCase)
{
    EXPECT_EQ(PictureFileKindOf("/tmp/PIANTA.DXF"), TPictureFileKind::Drawing);
    EXPECT_EQ(PictureFileKindOf("pianta.dxf"), TPictureFileKind::Drawing);
    EXPECT_EQ(PictureFileKindOf("pianta.DwG"), TPictureFileKind::Dwg);
    EXPECT_EQ(PictureFileKindOf("logo.WMF"), TPictureFileKind::Metafile);
    EXPECT_EQ(PictureFileKindOf("logo.emf"), TPictureFileKind::Metafile);
    for (const char *f : {"foto.jpg", "foto.PNG", "scansione.tiff", "icona.ico", "vecchia.bmp", "senza"})
        EXPECT_EQ(PictureFileKindOf(f), TPictureFileKind::Picture) << f;
}

TEST(WordProcessorPictures, DrawingIs19mmWideAndProportionallyHigh)
{
    // A 10 x 5 rectangle in any unit.
    const TDrawingLines rect = {{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}, {0, 5, 0, 0}};
    const TDrawingPicture p = RenderDrawing(rect);
    EXPECT_EQ(p.WidthHmm, 1900);
    EXPECT_EQ(p.HeightHmm, 950);
    EXPECT_EQ(p.WidthTwips, 1077);
    EXPECT_EQ(p.HeightTwips, 539);
    // 600 dpi: 19 mm are 449 pixels.
    EXPECT_EQ(p.Image.width(), 449);
    EXPECT_EQ(p.Image.height(), 224);
    EXPECT_EQ(p.Image.dotsPerMeterX(), 23622);
    // The outline is drawn: its corners are dark, the middle stays white.
    EXPECT_LT(qGray(p.Image.pixel(1, 1)), 160);
    EXPECT_LT(qGray(p.Image.pixel(447, 222)), 160);
    EXPECT_EQ(p.Image.pixel(224, 112), QColor(Qt::white).rgb());

    // The height is truncated, not rounded: 1900 x 1 / 3 = 633.33.
    EXPECT_EQ(RenderDrawing({{0, 0, 3, 1}}).HeightHmm, 633);
}

TEST(WordProcessorPictures, EmptyOrWidthlessDrawingIsRefused)
{
    const TDrawingLines cases[] = {{}, {{2, 0, 2, 7}}, {{1, 1, 1, 1}}};
    for (const TDrawingLines &lines : cases) {
        try {
            RenderDrawing(lines);
            ADD_FAILURE() << "no warning for " << lines.size() << " lines";
        } catch (const EWarning &e) {
            EXPECT_EQ(e.Message(), kEmptyDrawing);
        }
    }
}

TEST(WordProcessorPictures, DxfFilesThroughTheBackgroundReader)
{
    const TDrawingLines plan = ReadDrawingLines(kFixtures + "/PIANTA.DXF");
    ASSERT_EQ(plan.size(), 4u);
    const TDrawingPicture p = RenderDrawing(plan);
    EXPECT_EQ(p.WidthTwips, 1077);
    EXPECT_EQ(p.HeightTwips, 539);

    // A drawing without entities has no lines: the picture step refuses it.
    EXPECT_TRUE(ReadDrawingLines(kFixtures + "/VUOTO.DXF").empty());
    EXPECT_THROW(RenderDrawing(ReadDrawingLines(kFixtures + "/VUOTO.DXF")), EWarning);
    // A file that cannot be read is reported by the reader.
    EXPECT_THROW(ReadDrawingLines(kFixtures + "/MANCANTE.DXF"), EWarning);

    RegisterPictureReaders();
    ASSERT_TRUE(DrawingReader());
    ASSERT_TRUE(MetafileReader());
    EXPECT_EQ(DrawingReader()(kFixtures + "/PIANTA.DXF").size(), 4u);
    SetDrawingReader({});
    SetMetafileReader({});
}

// The floor background's own fixtures: two metafiles of the same plan and a
// DWG drawing.
TEST(WordProcessorPictures, MetafilesAndDwgDrawingsThroughTheBackgroundReaders)
{
    const std::string backgrounds = std::string(KELVO_SOURCE_DIR) + "/tests/layout/data/backgrounds";
    // 480 x 360 pixels, a black square (100, 100)-(200, 200), top first.
    for (const char *name : {"/pianta.wmf", "/pianta.emf"}) {
        SCOPED_TRACE(name);
        const QImage picture = ReadMetafilePicture(backgrounds + name);
        ASSERT_EQ(picture.size(), QSize(480, 360));
        EXPECT_LT(QColor(picture.pixel(150, 150)).lightness(), 60);
        EXPECT_LT(QColor(picture.pixel(150, 110)).lightness(), 60) << "the square's top stays at the top";
        EXPECT_GT(QColor(picture.pixel(300, 150)).lightness(), 230) << "drawn on white";
        EXPECT_EQ(qAlpha(picture.pixel(300, 150)), 255);
    }
    EXPECT_THROW(ReadMetafilePicture(kFixtures + "/PIANTA.DXF"), EWarning);

    ::setenv("KELVO_DWG_DIR", (std::string(KELVO_SOURCE_DIR) + "/data/dwg").c_str(), 1);
    // The plan is 1000 x 890 units: 19 mm wide, trunc(890 x 1900 / 1000) high.
    const TDrawingPicture dwg = RenderDrawing(ReadDrawingLines(backgrounds + "/pianta.dwg"));
    EXPECT_EQ(dwg.WidthHmm, 1900);
    EXPECT_EQ(dwg.HeightHmm, 1691);
    ::unsetenv("KELVO_DWG_DIR");
}

} // namespace
