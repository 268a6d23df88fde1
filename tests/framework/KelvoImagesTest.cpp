// Picture helpers of the program: thumbnails, scaled and tiled pictures,
// rotation, PNG output and the size warning.
#include "framework/KelvoUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace kelvo;
using namespace kelvo::framework;

namespace {

// RGB32 has no alpha channel, so these pictures are opaque. The fill is needed because a QImage
// made from a size starts with undefined pixels.
QImage Solid(int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Each corner its own colour, the rest grey.
QImage Corners(int w, int h)
{
    // Width and height must both be at least 2. With a side of 1 two corners are the same pixel,
    // and the colour set later would replace the earlier one.
    QImage img = Solid(w, h, Qt::gray);
    img.setPixelColor(0, 0, Qt::red);
    img.setPixelColor(w - 1, 0, Qt::green);
    img.setPixelColor(0, h - 1, Qt::blue);
    img.setPixelColor(w - 1, h - 1, Qt::yellow);
    return img;
}

} // namespace

TEST(KelvoImages, ThumbnailFitsTheSquareKeepingProportions)
{
    struct Case {
        int w, h, size, tw, th;
    };
    const Case cases[] = {
        {400, 200, 100, 100, 50},  // wider: width Size
        {200, 400, 100, 50, 100},  // taller: height Size
        {300, 300, 100, 100, 100},
        {333, 100, 100, 100, 30},  // 30.03 rounds to 30
        {400, 200, 500, 400, 200},  // fits: unchanged
        {100, 100, 100, 100, 100},
        {101, 20, 100, 100, 20},   // 19.8 rounds to 20
    };
    for (const Case &c : cases) {
        // The longer side is brought down to the given size and the other follows in proportion.
        // 101 by 20 at 100 gives 20 * 100 / 101 = 19.8, so 20 shows rounding and not truncation,
        // while 30.03 giving 30 rules out rounding up.
        const QImage thumb = CreateThumbnailPng(Solid(c.w, c.h, Qt::darkGreen), c.size);
        EXPECT_EQ(thumb.size(), QSize(c.tw, c.th)) << c.w << "x" << c.h << " at " << c.size;
        // The format holds for the unchanged sizes too: a picture that already fits is still
        // converted from RGB32.
        EXPECT_EQ(thumb.format(), QImage::Format_RGB888);
        EXPECT_EQ(thumb.pixelColor(c.tw / 2, c.th / 2), QColor(Qt::darkGreen));
    }
}

TEST(KelvoImages, ThumbnailOfATransparentPictureIsWhite)
{
    // 20 by 10 fits into 100, so no scaling takes part here. Qt::transparent is black with alpha
    // 0, so merely dropping the alpha channel would give black. White shows that the picture is
    // laid over a white ground.
    QImage clear(20, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QImage thumb = CreateThumbnailPng(clear, 100);
    EXPECT_EQ(thumb.pixelColor(5, 5), QColor(Qt::white));
}

TEST(KelvoImages, RotationTurnsTheCornersAround)
{
    // The sides differ, so a turn that forgot to swap width and height would fail on the size.
    // Turning clockwise sends (x, y) to (1 - y, x): blue at (0, 1) goes to (0, 0), yellow at (2,
    // 1) to (0, 2).
    const QImage src = Corners(3, 2);
    const QImage cw = RotateBitmap(src);
    ASSERT_EQ(cw.size(), QSize(2, 3));
    // Clockwise: the left edge becomes the top.
    EXPECT_EQ(cw.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(cw.pixelColor(1, 0), QColor(Qt::red));
    EXPECT_EQ(cw.pixelColor(1, 2), QColor(Qt::green));
    EXPECT_EQ(cw.pixelColor(0, 2), QColor(Qt::yellow));
    EXPECT_EQ(cw.format(), src.format());

    // The opposite turn sends (x, y) to (y, 2 - x): green at (2, 0) goes to (0, 0) and red at (0,
    // 0) to (0, 2).
    const QImage ccw = RotateBitmapCounterClockwise(src);
    ASSERT_EQ(ccw.size(), QSize(2, 3));
    // Counterclockwise: the right edge becomes the top.
    EXPECT_EQ(ccw.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(ccw.pixelColor(1, 0), QColor(Qt::yellow));
    EXPECT_EQ(ccw.pixelColor(0, 2), QColor(Qt::red));
    EXPECT_EQ(ccw.pixelColor(1, 2), QColor(Qt::blue));

    // Comparing whole images also covers the grey pixels between the corners, which the checks
    // above leave out.
    EXPECT_EQ(RotateBitmapCounterClockwise(RotateBitmap(src)), src);
}

TEST(KelvoImages, ScaledPictureWithoutAnAreaIsNone)
{
    // The three flags are tiling, keeping the proportions and turning, in that order, as the later
    // tests show. One side of 0 is enough for a null picture, with the flags set either way.
    EXPECT_TRUE(CreateScaledPng(Solid(10, 10, Qt::red), 0, 20, false, true, false).isNull());
    EXPECT_TRUE(CreateScaledPng(Solid(10, 10, Qt::red), 20, 0, true, false, true).isNull());
}

TEST(KelvoImages, ScaledPictureKeepingTheAspectIsCentred)
{
    // 100 by 50 into 40 by 40: 40 by 20, ten rows of white above and below.
    const QImage out = CreateScaledPng(Solid(100, 50, Qt::red), 40, 40, false, true, false);
    ASSERT_EQ(out.size(), QSize(40, 40));
    EXPECT_EQ(out.format(), QImage::Format_RGB888);
    // The red band starts at (40 - 20) / 2 = 10 and covers rows 10 to 29, so rows 5 and 34 lie in
    // the white bands. The check at x = 0 shows that it fills the whole width.
    EXPECT_EQ(out.pixelColor(20, 5), QColor(Qt::white));
    EXPECT_EQ(out.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(20, 34), QColor(Qt::white));
    EXPECT_EQ(out.pixelColor(0, 20), QColor(Qt::red));
}

TEST(KelvoImages, TiledPictureRepeatsAtItsOwnSize)
{
    // One red pixel marks where each copy begins. Copies start at 0, 10 and 20 both ways. The
    // third is cut off at 24, yet its mark at (22, 23) still falls inside.
    QImage tile = Solid(10, 10, Qt::blue);
    tile.setPixelColor(2, 3, Qt::red);
    const QImage out = CreateScaledPng(tile, 25, 25, true, false, false);
    ASSERT_EQ(out.size(), QSize(25, 25));
    for (int y : {3, 13, 23})
        for (int x : {2, 12, 22}) EXPECT_EQ(out.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
    EXPECT_EQ(out.pixelColor(5, 5), QColor(Qt::blue));
}

TEST(KelvoImages, RotatedScaledPictureHasTheAskedSize)
{
    // The box is laid out turned (30 by 60), then turned back to 60 by 30.
    const QImage out = CreateScaledPng(Corners(20, 10), 60, 30, true, false, true);
    // The layout is 30 wide, so turning it counterclockwise sends (x, y) to (y, 29 - x). The first
    // tile's red corner at (0, 0) therefore ends at (0, 29).
    EXPECT_EQ(out.size(), QSize(60, 30));
    // The tile's top-left corner lands at the bottom-left after turning back.
    EXPECT_EQ(out.pixelColor(0, 29), QColor(Qt::red));
}

TEST(KelvoImages, TilingAnEmptyPictureEnds)
{
    // A null QImage is 0 by 0, so a loop stepping by the tile's size would never advance. Coming
    // back from this call is itself part of the test, and the box then stays white.
    const QImage out = CreateScaledPng(QImage(), 30, 20, true, false, false);
    EXPECT_EQ(out.size(), QSize(30, 20));
    EXPECT_EQ(out.pixelColor(10, 10), QColor(Qt::white));
}

TEST(KelvoImages, PngBytesReadBackAsTheSamePicture)
{
    // Both sides of the comparison are brought to RGB888, because the format chosen when reading
    // the PNG back may be another one, and images of different formats need not compare equal.
    const QImage src = Corners(7, 5).convertToFormat(QImage::Format_RGB888);
    const Bytes png = PngBytes(src);
    // This has to stop the test on failure, since the next lines index into the bytes. Eight is
    // the length of the PNG signature.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[0], 0x89);
    EXPECT_EQ(png[1], 'P');
    const QImage back = LoadGraphicFromBlob(png);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), src);

    // No bytes at all, and bytes that are no picture, both come back as a null image and not as an
    // exception.
    EXPECT_TRUE(LoadGraphicFromBlob({}).isNull());
    EXPECT_TRUE(LoadGraphicFromBlob({1, 2, 3, 4}).isNull());
}

TEST(KelvoImages, SizeWarningOnlyAboveThreeMegabytes)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time from writing to each
    // other's file.
    const fs::path file = fs::temp_directory_path() / ("kelvo_image_" + std::to_string(::getpid()) + ".jpg");
    auto write = [&](int64_t size) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Moving to size - 1 and writing one byte gives a file of exactly that length without
        // producing its content. The size must be at least 1. The stream closes when the lambda
        // returns, so the full length is in place before the check reads it.
        out.seekp(size - 1);
        out.put('x');
    };
    // A file of exactly the limit draws no warning; one byte more does.
    write(kMaxImageFileSize);
    EXPECT_EQ(ImageTooLargeText(file.string()), "");
    write(kMaxImageFileSize + 1);
    EXPECT_EQ(ImageTooLargeText(file.string()),
              "Attenzione: l'immagine che si vuole memorizzare ha una dimensione superiore ai 3072 kB.");
    fs::remove(file);
    // A missing file gives the empty text as well, not an error.
    EXPECT_EQ(ImageTooLargeText(file.string()), "");
}
