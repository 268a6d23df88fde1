#include "wordprocessor/ResampleImageRules.h"

#include <gtest/gtest.h>

namespace kelvo::wordprocessor {
namespace {

// 50 pixels a centimetre: 1000 x 500 pixels are 20 x 10 cm.
TResampleImageRules Rules(int w, int h, double dpi = 127)
{
    TResampleImageRules r;
    r.DpiX = r.DpiY = dpi;
    r.SetSource(w, h, 24);
    return r;
}

TEST(ResampleImageRules, OptimumUnderTheMaximum)
{
    struct Case {
        double maxW, maxH;
        bool fix;
        bool exceeds;
        double x, y;
        int w, h;
    } cases[] = {
        {16, 24, true, true, 0.8, 0.8, 800, 400},   // the width limits both sides
        {16, 24, false, true, 0.8, 1, 800, 500},    // each side on its own
        {30, 5, true, true, 0.5, 0.5, 500, 250},
        {30, 5, false, true, 1, 0.5, 1000, 250},
        {20, 10, true, false, 1, 1, 1000, 500},     // exactly the maximum: no change
        {0, 8, true, true, 0.8, 0.8, 800, 400},     // only a height given
        {0, 0, true, false, 1, 1, 1000, 500},
    };
    for (const Case &c : cases) {
        TResampleImageRules r = Rules(1000, 500);
        r.SetMaxSize(c.maxW, c.maxH);
        r.FixRatio = c.fix;
        EXPECT_EQ(r.ExceedsLimits(), c.exceeds) << c.maxW << "x" << c.maxH;
        double x, y;
        r.OptimumScales(x, y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.maxW << "x" << c.maxH << " fix " << c.fix;
        EXPECT_DOUBLE_EQ(y, c.y) << c.maxW << "x" << c.maxH << " fix " << c.fix;
        EXPECT_EQ(r.ApplyOptimum(), c.x != 1 || c.y != 1);
        EXPECT_EQ(r.Width, c.w);
        EXPECT_EQ(r.Height, c.h);
    }
    // In percent the optimum is the scale itself.
    TResampleImageRules p = Rules(1000, 500);
    p.SetPercent(true);
    p.SetMaxSize(16, 24);
    p.ApplyOptimum();
    EXPECT_EQ(p.Width, 80);
    EXPECT_EQ(p.Height, 80);
    EXPECT_EQ(p.GetPixelSize().cx, 800);
    EXPECT_EQ(p.GetPixelSize().cy, 400);
    // Negative limits set none.
    p.SetMaxSize(-3, 0);
    EXPECT_EQ(p.MaxWidthCm, 0);
    EXPECT_FALSE(p.ExceedsLimits());
}

TEST(ResampleImageRules, EditingTheSize)
{
    using E = TResampleImageRules::TSizeEdit;
    struct Case {
        bool percent, fix;
        E which;
        double value;
        int w, h;
    } cases[] = {
        {false, true, E::Width, 200, 200, 150},      // 400 x 300: the height follows
        {false, true, E::Height, 30, 40, 30},
        {false, false, E::Width, 200, 200, 300},
        {true, true, E::Width, 50, 50, 50},          // percent: the same number
        {true, true, E::Height, 25, 25, 25},
        {false, true, E::WidthCm, 2.54, 96, 72},     // 96 dpi: an inch is 96 pixels
        {false, false, E::HeightCm, 5.08, 400, 192},
        {true, false, E::WidthCm, 2.54, 24, 100},    // 96 of 400 pixels
        {false, true, E::Width, 0, 0, 0},            // an empty edit counts as 0
    };
    for (const Case &c : cases) {
        TResampleImageRules r = Rules(400, 300, 96);
        r.SetPercent(c.percent);
        r.FixRatio = c.fix;
        r.EditSize(c.which, c.value);
        EXPECT_EQ(r.Width, c.w) << int(c.which) << " " << c.value;
        EXPECT_EQ(r.Height, c.h) << int(c.which) << " " << c.value;
    }
    // A picture of zero width keeps the typed height for the width.
    TResampleImageRules z;
    z.FixRatio = true;
    z.EditSize(E::Height, 30);
    EXPECT_EQ(z.Width, 30);
}

TEST(ResampleImageRules, UnitsAndProportions)
{
    TResampleImageRules r = Rules(400, 300, 96);
    r.Width = 200, r.Height = 150;
    r.SetPercent(true);
    EXPECT_EQ(r.Width, 50);
    EXPECT_EQ(r.Height, 50);
    r.SetPercent(false);
    EXPECT_EQ(r.Width, 200);
    EXPECT_EQ(r.Height, 150);
    EXPECT_EQ(r.CmToPixelsX(2.54), 96);
    EXPECT_DOUBLE_EQ(r.PixelsToCmY(96), 2.54);

    // Ticking "Mantieni proporzioni" again restores the proportions.
    struct Case {
        bool percent;
        int w, h, ew, eh;
    } cases[] = {
        {true, 60, 40, 40, 40},
        {false, 200, 100, 133, 100},   // ratio 0.75, height < width: the width follows the height
        {false, 100, 200, 100, 75},    // height > width: the height follows the width
    };
    for (const Case &c : cases) {
        TResampleImageRules s = Rules(400, 300, 96);
        s.SetPercent(c.percent);
        s.Width = c.w, s.Height = c.h;
        s.SetFixRatio(true);
        EXPECT_EQ(s.Width, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(s.Height, c.eh) << c.w << "x" << c.h;
    }
    TResampleImageRules tall = Rules(300, 600, 96);  // ratio 2
    tall.Width = 100, tall.Height = 100;
    tall.SetFixRatio(true);
    EXPECT_EQ(tall.Width, 50);
    EXPECT_EQ(tall.Height, 100);

    EXPECT_EQ(TResampleImageRules::MemorySizeKB(400, 300, 24), 352);  // 300 rows of 1200 bytes
    EXPECT_EQ(TResampleImageRules::MemorySizeKB(33, 1024, 1), 8);     // 2 words a row
}

TEST(ResampleImageRules, FilterList)
{
    const std::vector<std::string> colour{"<Nessuno>", "Bilineare", "Bicubico", "Hermite",
                                          "Bell",      "Mitchell",  "Nearest",  "Lanzcos"};
    const std::vector<std::string> mono{"<Nessuno>", "Nero su sfondo Bianco", "Bianco su sfondo nero"};
    EXPECT_EQ(ResampleFilterEntries(false), colour);
    EXPECT_EQ(ResampleFilterEntries(true), mono);
    const uint8_t kinds[] = {rfNone, rfAreaBilinear, rfAreaBicubic, rfHermite, rfBell, rfMitchell, rfBox, rfLanczos3};
    for (size_t i = 0; i < colour.size(); ++i) EXPECT_EQ(ResampleFilterKindOf(colour[i]), kinds[i]) << colour[i];
    EXPECT_EQ(ResampleFilterKindOf(mono[1]), rfMonoBlackOnWhite);
    EXPECT_EQ(ResampleFilterKindOf(mono[2]), rfMonoWhiteOnBlack);
    EXPECT_EQ(ResampleFilterIndexOf(colour, rfLanczos3), 7);
    EXPECT_EQ(ResampleFilterIndexOf(mono, rfLanczos3), -1);
}

} // namespace
} // namespace kelvo::wordprocessor
