/*
 * Checks the resampling engine down to single bytes: the size and pixel format a request gives,
 * the values of the filter kernels, and the bitmaps the loaders accept or refuse. Small synthetic
 * pictures go through Resample(), which loads them into a fresh TResampleEngine, or reach
 * LoadFromStream() as BMP files built in memory. Kinds are numbered 0 for nearest neighbour, 1 to
 * 8 for kernels, 9 for fast linear, 10 and 11 for area, 12 and 13 for one-bit reductions. Several
 * loops and tables rely on these numbers, so renumbering a kind means changing them too.
 */
#include "wordprocessor/ResampleImage.h"
#include "wordprocessor/ResampleImageQt.h"

#include "lib/util/Exceptions.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace kelvo::wordprocessor {
namespace {

using TBitmapEx = TResampleEngine::TBitmapEx;

// A 24-bit picture whose pixel (x, y) is Colour(x, y) as blue, green, red.
template <class F> TBitmap Make24(int w, int h, F Colour)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TRGBQuad c = Colour(x, y);
            // Three bytes a pixel; ScanLine() is asked for each row because rows may be padded and
            // do not simply follow one another at 3 * w bytes.
            uint8_t *p = b.ScanLine(y) + 3 * x;
            p[0] = c.rgbBlue, p[1] = c.rgbGreen, p[2] = c.rgbRed;
        }
    return b;
}

// The products wrap at 256 and give an irregular but repeatable picture: two calls with the same
// size return the same pixels, which the file round trip relies on.
TBitmap Noise24(int w, int h)
{
    return Make24(w, h, [](int x, int y) {
        return TRGBQuad{uint8_t(x * 37 + y * 11), uint8_t(x * 5 + y * 71), uint8_t(x * y * 13 + 7), 0};
    });
}

// Entry i of the table is gray level i, so an index is also the intensity and expected values can
// be worked out from the indices alone. Pixel (1, 1) is 29 + 3 = 32.
TBitmap Gray8(int w, int h)
{
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(w, h);
    for (int i = 0; i < 256; ++i) b.Palette.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = uint8_t(x * 29 + y * 3);
    return b;
}

// Keeps the indices of Gray8() and changes a single entry, in the order blue, green, red. That is
// enough for the engine to treat the picture as coloured and to leave the gray path.
TBitmap Palette8(int w, int h)
{
    TBitmap b = Gray8(w, h);
    b.Palette[1] = {0, 0, 255, 0};  // red: no longer a gray table
    return b;
}

// Set bits where Set(x, y); palette black, white.
template <class F> TBitmap Mono(int w, int h, F Set)
{
    // Bits are only ever set here, so the code counts on SetSize() delivering cleared rows. The
    // leftmost pixel is the highest bit: x = 10 is the mask 0x20 in byte 1.
    TBitmap b;
    b.SetPixelFormat(pf1bit);
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Set(x, y)) b.ScanLine(y)[x / 8] |= uint8_t(0x80 >> (x % 8));
    return b;
}

// Fills the picture with one raw 16-bit value. With a flat picture any average must give back the
// same colour, so a wrong channel split shows at once.
TBitmap Rgb565(int w, int h, uint16_t Pixel)
{
    TBitmap b;
    b.SetPixelFormat(pf16bit);
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memcpy(b.ScanLine(y) + 2 * x, &Pixel, 2);
    return b;
}

// Compares size, format and pixel bytes but not the palette, which callers must check themselves.
bool SameBytes(const TBitmap &a, const TBitmap &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat()) return false;
    // For 1-bit rows only the bytes that hold pixels are compared: 19 pixels need 3 bytes, and the
    // padding behind them is left out. Unused bits within the third byte still count.
    const size_t bytes = size_t(BytesPerRow(a.Width(), a.PixelFormat() == pf1bit ? 1 : 8, 8));
    for (int y = 0; y < a.Height(); ++y) {
        const size_t n = a.PixelFormat() == pf1bit ? bytes : size_t(a.Stride());
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), n) != 0) return false;
    }
    return true;
}

// A new engine for each call keeps one case from influencing the next. The caller owns the result;
// a null pointer means that nothing was made.
std::unique_ptr<TBitmapEx> Resample(const TBitmap &Source, int w, int h, uint8_t Kind)
{
    TResampleEngine engine;
    engine.LoadGraphic(Source);
    return engine.Resample(TSize{w, h}, Kind);
}

// The source is 400 x 200. A side of -1 follows the other in proportion (height 100 gives width
// 200), 0 takes the source's side, and another negative number counts by its magnitude, as -120
// does. A magnitude paired with -1 makes nothing. For -1 with 0 the width does not follow the 200
// that replaces the 0, which would give 400; it ends at 1.
TEST(ResampleImage, SizeRules)
{
    struct Case {
        int w, h, ew, eh;  // ew 0: nothing made
    } cases[] = {
        {-1, 100, 200, 100}, {300, -1, 300, 150}, {0, 50, 400, 50}, {-300, -1, 0, 0},
        {-1, 0, 1, 200},     {-120, 30, 120, 30}, {0, 0, 400, 200},
    };
    TResampleEngine engine;
    EXPECT_EQ(engine.Resample(TSize{10, 10}, rfTriangle), nullptr);  // no picture
    engine.LoadGraphic(Noise24(400, 200));
    for (const Case &c : cases) {
        const auto r = engine.Resample(TSize{c.w, c.h}, rfTriangle);
        if (c.ew == 0) {
            EXPECT_EQ(r, nullptr) << c.w << "," << c.h;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.w << "," << c.h;
        EXPECT_EQ(r->Width(), c.ew) << c.w << "," << c.h;
        EXPECT_EQ(r->Height(), c.eh) << c.w << "," << c.h;
        // Rows are padded to 32 bits: 200 pixels take exactly 600 bytes, while a single pixel
        // takes 4 instead of 3.
        EXPECT_EQ(r->RowSize, BytesPerRow(c.ew, 24, 32));
    }
    // A size beyond any memory is refused with a message, not attempted.
    EXPECT_THROW(engine.Resample(TSize{1000000, 800000}, rfTriangle), EWarning);
    // Kinds beyond the last make nothing.
    EXPECT_EQ(engine.Resample(TSize{100, 50}, 14), nullptr);
    EXPECT_EQ(engine.Resample(TSize{100, 50}, 255), nullptr);
}

// An unchanged size bypasses the filters, and even the one-bit kinds 12 and 13 then keep the
// source's format. The odd widths bring padding and partly used bytes into play: 13 pixels of 24
// bits are 39 bytes in a row of 40.
TEST(ResampleImage, SourceSizeGivesAnExactCopyForEveryKind)
{
    const TBitmap sources[] = {Noise24(13, 7), Gray8(9, 5), Palette8(9, 5), Mono(19, 3, [](int x, int y) { return (x + y) % 3 == 0; }),
                               Rgb565(5, 4, 0x1234)};
    for (const TBitmap &s : sources)
        for (int kind = 0; kind <= 13; ++kind) {
            const auto r = Resample(s, s.Width(), s.Height(), uint8_t(kind));
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(SameBytes(*r, s)) << "format " << int(s.PixelFormat()) << " kind " << kind;
            EXPECT_EQ(r->Palette, s.Palette);
        }
}

// Mixing palette indices would give meaningless colours, so filters that blend turn palette and
// 1-bit sources into 24 bits. A gray table is the exception: there the index is an intensity, and
// the picture stays 8-bit gray for every kind, the one-bit ones included. Each range of kinds runs
// once with a reducing and once with an enlarging size.
TEST(ResampleImage, ResultFormats)
{
    struct Case {
        const char *what;
        TBitmap source;
        int kindFrom, kindTo;
        TPixelFormat format;
        bool gray;
    } cases[] = {
        {"1-bit, kernels", Mono(16, 8, [](int x, int) { return x < 8; }), 1, 8, pf24bit, false},
        {"1-bit, linear and area", Mono(16, 8, [](int x, int) { return x < 8; }), 9, 11, pf24bit, false},
        {"1-bit, one-bit kinds", Mono(16, 8, [](int x, int) { return x < 8; }), 12, 13, pf1bit, false},
        {"1-bit, nearest", Mono(16, 8, [](int x, int) { return x < 8; }), 0, 0, pf1bit, false},
        {"8-bit gray, every kind", Gray8(16, 8), 0, 13, pf8bit, true},
        {"8-bit palette, nearest", Palette8(16, 8), 0, 0, pf8bit, false},
        {"8-bit palette, kernels, linear, area", Palette8(16, 8), 1, 11, pf24bit, false},
        {"8-bit palette, one-bit kinds", Palette8(16, 8), 12, 13, pf1bit, false},
        {"16-bit, area", Rgb565(16, 8, 0xF800), 10, 11, pf24bit, false},
        {"16-bit, nearest", Rgb565(16, 8, 0xF800), 0, 0, pf16bit, false},
    };
    for (const Case &c : cases)
        for (int kind = c.kindFrom; kind <= c.kindTo; ++kind)
            for (const TSize size : {TSize{7, 3}, TSize{33, 20}}) {
                const auto r = Resample(c.source, size.cx, size.cy, uint8_t(kind));
                ASSERT_NE(r, nullptr) << c.what;
                EXPECT_EQ(r->PixelFormat(), c.format) << c.what << " kind " << kind;
                EXPECT_EQ(r->IsGrayscale(), c.gray) << c.what << " kind " << kind;
                EXPECT_EQ(r->BitsPerPixel, c.format == pf1bit ? 1 : c.format == pf8bit ? 8 : c.format == pf16bit ? 16 : 24);
            }
    // Nearest neighbour keeps the palette indices themselves.
    const TBitmap pal = Palette8(16, 8);
    // Half the size on both axes, so target (x, y) takes source (2x, 2y). The indices are compared
    // instead of colours, to catch a detour through 24 bits.
    const auto r = Resample(pal, 8, 4, rfNone);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(r->ScanLine(y)[x], pal.ScanLine(2 * y)[2 * x]);
    EXPECT_EQ(r->Palette, pal.Palette);
}

// The area path averages 5-6-5 pixels per channel: one 16-bit intensity
// would turn pure red into a mixture of all three.
TEST(ResampleImage, SixteenBitAreaKeepsColours)
{
    // Full channels must widen to 255, not to 248. The mixed value 0x8410 holds 16, 32 and 16 in
    // its 5, 6 and 5 bits; repeating the upper bits below gives 16 * 8 + 4 = 132 and 32 * 4 + 2 =
    // 130.
    struct Case {
        uint16_t pixel;
        TPixelFormat format;
        uint8_t b, g, r;
    } cases[] = {
        {0xF800, pf16bit, 0, 0, 255}, {0x07E0, pf16bit, 0, 255, 0}, {0x001F, pf16bit, 255, 0, 0},
        {0x7C00, pf15bit, 0, 0, 255}, {0x8410, pf16bit, 132, 130, 132},
    };
    for (const Case &c : cases)
        for (const uint8_t kind : {rfAreaBilinear, rfAreaBicubic})
            for (const TSize size : {TSize{4, 3}, TSize{20, 13}}) {
                TBitmap s = Rgb565(8, 6, c.pixel);
                s.SetPixelFormat(c.format == pf15bit ? pf24bit : pf16bit);
                if (c.format == pf15bit) {  // the same picture stored as 5-5-5
                    // Built from the raw value instead of converted, because 0x7C00 is already red
                    // in 5-5-5 layout, while read as 5-6-5 it would be a different colour.
                    TBitmap t;
                    t.SetPixelFormat(pf15bit);
                    t.SetSize(8, 6);
                    for (int y = 0; y < 6; ++y)
                        for (int x = 0; x < 8; ++x) std::memcpy(t.ScanLine(y) + 2 * x, &c.pixel, 2);
                    s = t;
                }
                const auto r = Resample(s, size.cx, size.cy, kind);
                ASSERT_EQ(r->PixelFormat(), pf24bit);
                for (int y = 0; y < r->Height(); ++y)
                    for (int x = 0; x < r->Width(); ++x) {
                        const uint8_t *p = r->ScanLine(y) + 3 * x;
                        ASSERT_EQ(p[0], c.b) << std::hex << c.pixel;
                        ASSERT_EQ(p[1], c.g) << std::hex << c.pixel;
                        ASSERT_EQ(p[2], c.r) << std::hex << c.pixel;
                    }
            }
}

// The expected numbers are the closed formulas at the sample points. Lanczos at 0.5, for example,
// is sin(pi/2) / (pi/2) times sin(pi/6) / (pi/6), that is 2/pi * 3/pi = 6/pi². Bell at 1 is (1.5 -
// 1)² / 2 = 0.125.
TEST(ResampleImage, KernelValues)
{
    constexpr double kPi = 3.14159265358979323846;
    // The points lie inside, on and beyond the various radii; at 2.5 only Lanczos, with radius 3,
    // still has a value.
    const double xs[] = {0, 0.5, 1, 1.5, 2.5};
    struct Case {
        uint8_t kind;
        double radius;
        double k[5];
    } cases[] = {
        {rfTriangle, 1.0, {1, 0.5, 0, 0, 0}},
        {rfHermite, 1.0, {1, 0.5, 0, 0, 0}},
        {rfBell, 1.5, {0.75, 0.5, 0.125, 0, 0}},
        {rfSpline, 2.0, {2.0 / 3, 0.0625 - 0.25 + 2.0 / 3, 1.0 / 6, 0.125 / 6, 0}},
        {rfLanczos3, 3.0, {1, 6 / (kPi * kPi), 0, -4 / (3 * kPi * kPi), 0.24 / (kPi * kPi)}},
        {rfMitchell, 2.0, {8.0 / 9, 0.5347222222, 1.0 / 18, -0.0347222222, 0}},
        {rfBox, 1.0, {1, 1, 0, 0, 0}},
        {rfLinear, 1.0, {1, 0.5, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ResampleKernelRadius(c.kind), c.radius) << int(c.kind);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(ResampleKernel(c.kind, xs[i]), c.k[i], 1e-9) << int(c.kind) << " at " << xs[i];
            // Symmetric, except the box's half-open window.
            if (c.kind != rfBox) {
                EXPECT_NEAR(ResampleKernel(c.kind, -xs[i]), c.k[i], 1e-9) << int(c.kind);
            }
        }
    }
    // The box includes +0.5 and excludes -0.5. A sample midway between two source pixels therefore
    // takes one of them and never mixes both.
    EXPECT_EQ(ResampleKernel(rfBox, -0.5), 0);
}

TEST(ResampleImage, BoxEnlargingRepeatsPixels)
{
    const TBitmap s = Noise24(5, 4);
    for (const TSize size : {TSize{15, 12}, TSize{10, 8}}) {
        const auto r = Resample(s, size.cx, size.cy, rfBox);
        // Enlarging maps the first and last pixels of both pictures onto each other, hence the
        // sizes less one: from 5 to 15 pixels the scale is 14 / 4 = 3.5, and target 14 falls on
        // source 4. Target 2 lies at 0.57 and takes source 1.
        const double sx = double(size.cx - 1) / 4, sy = double(size.cy - 1) / 3;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                // The one source pixel within (-0.5, 0.5] of the sample.
                const int j = int(std::ceil(x / sx - 0.5)), i = int(std::ceil(y / sy - 0.5));
                ASSERT_EQ(std::memcmp(r->ScanLine(y) + 3 * x, s.ScanLine(i) + 3 * j, 3), 0) << x << "," << y;
            }
    }
}

TEST(ResampleImage, KernelEdgeCases)
{
    // Every scaled triangle weight rounds to 0: nothing but 0 remains.
    const auto zero = Resample(Make24(600, 1, [](int, int) { return TRGBQuad{200, 150, 100, 0}; }), 1, 1, rfTriangle);
    EXPECT_EQ(zero->ScanLine(0)[0], 0);
    EXPECT_EQ(zero->ScanLine(0)[1], 0);
    EXPECT_EQ(zero->ScanLine(0)[2], 0);
    // One target pixel samples at the first source pixel with the scale 1/2.
    const auto half = Resample(Make24(2, 1, [](int x, int) { return TRGBQuad{uint8_t(x * 200), 0, 0, 0}; }), 1, 1, rfTriangle);
    // The mean of 0 and 200, so the second pixel carries half of the total weight.
    EXPECT_EQ(half->ScanLine(0)[0], 100);
    // A single row enlarges with target / source: every row is the first.
    const TBitmap row = Noise24(3, 1);
    for (int kind = rfTriangle; kind <= rfLinear; ++kind) {
        const auto r = Resample(row, 7, 5, uint8_t(kind));
        // The reference is the same enlargement with one row. Comparing 21 bytes covers the 7
        // pixels and leaves out the row padding.
        const auto one = Resample(row, 7, 1, uint8_t(kind));
        for (int y = 0; y < 5; ++y) EXPECT_EQ(std::memcmp(r->ScanLine(y), one->ScanLine(0), 21), 0) << kind;
    }
    // A one-pixel source fills the whole target with its colour.
    for (int kind = 1; kind <= 11; ++kind) {
        // Nearest and the one-bit kinds are not part of this loop. For the others, weights that
        // did not add up to the whole would darken or brighten the colour.
        const auto r = Resample(Make24(1, 1, [](int, int) { return TRGBQuad{9, 99, 199, 0}; }), 3, 2, uint8_t(kind));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const uint8_t *p = r->ScanLine(y) + 3 * x;
                EXPECT_TRUE(p[0] == 9 && p[1] == 99 && p[2] == 199) << kind;
            }
    }
}

TEST(ResampleImage, AreaPath)
{
    // 4 x 4 to 2 x 2: the rounded mean of each block (halves to even).
    const TBitmap s = Make24(4, 4, [](int x, int y) {
        // The upper left block, 0, 1, 2 and 2, has the mean 1.25. Green is the complement of blue
        // and so rounds from the other side: 253.75 becomes 254.
        static const uint8_t v[4][4] = {{0, 1, 10, 20}, {2, 2, 30, 41}, {255, 255, 7, 8}, {254, 255, 8, 8}};
        return TRGBQuad{v[y][x], uint8_t(255 - v[y][x]), uint8_t(x * 64 + y), 0};
    });
    const auto r = Resample(s, 2, 2, rfAreaBilinear);
    const uint8_t blue[2][2] = {{1, 25}, {255, 8}};  // 1.25, 25.25, 254.75, 7.75
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(r->ScanLine(y)[3 * x], blue[y][x]) << x << "," << y;
            EXPECT_EQ(r->ScanLine(y)[3 * x + 1], 255 - blue[y][x]) << x << "," << y;
            // Red averages to exact halves, which shows the rounding rule: 32.5 becomes 32 and
            // 34.5 becomes 34. Ordinary rounding up would give 33 and 35.
            EXPECT_EQ(r->ScanLine(y)[3 * x + 2], std::nearbyint(x * 128 + 32 + y * 2 + 0.5)) << x << "," << y;
        }
    // Each cell takes the value interpolated at its far corner.
    const TBitmap row = Make24(2, 1, [](int x, int) { return TRGBQuad{uint8_t(x * 100), 0, 0, 0}; });
    const auto wide = Resample(row, 4, 1, rfAreaBilinear);
    // A target cell is half a source pixel wide, so the far corners lie at 0.5, 1, 1.5 and 2. The
    // first is midway between 0 and 100; beyond the last pixel its value simply continues.
    const uint8_t expected[4] = {50, 100, 100, 100};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(wide->ScanLine(0)[3 * x], expected[x]) << x;
    // Bicubic sampling is limited to the byte range: the flat sides of a hard
    // edge stay exactly black and white however the kernel overshoots.
    const TBitmap edge = Make24(8, 8, [](int x, int) { uint8_t v = x < 4 ? 0 : 255; return TRGBQuad{v, v, v, 0}; });
    const auto cubic = Resample(edge, 29, 31, rfAreaBicubic);
    for (int y = 0; y < 31; ++y) {
        EXPECT_EQ(cubic->ScanLine(y)[0], 0);
        EXPECT_EQ(cubic->ScanLine(y)[3 * 28], 255);
        // Going right the values may not fall anywhere, so the edge is free of ripples as well as
        // of wrapped bytes.
        for (int x = 1; x < 29; ++x) EXPECT_LE(cubic->ScanLine(y)[3 * (x - 1)], cubic->ScanLine(y)[3 * x]) << x;
    }
    // An 8-bit gray source averages its one channel and stays gray.
    const auto gray = Resample(Gray8(4, 2), 2, 1, rfAreaBilinear);
    ASSERT_TRUE(gray->IsGrayscale());
    EXPECT_EQ(gray->ScanLine(0)[0], 16);  // (0 + 29 + 3 + 32) / 4
}

TEST(ResampleImage, FastLinear)
{
    // Same width, another height: each pixel with its right neighbour, the last alone.
    const uint8_t v[4] = {10, 20, 40, 81};
    const TBitmap s = Make24(4, 2, [&](int x, int) { return TRGBQuad{v[x], v[x], 0, 0}; });
    // The means are cut, not rounded: (40 + 81) / 2 = 60.5 gives 60. The last pixel has no right
    // neighbour and keeps 81.
    const uint8_t expected[4] = {15, 30, 60, 81};
    // Both source rows are equal, so the height changes nothing in the values, whether it grows to
    // 5 or shrinks to 1.
    for (const int h : {5, 1}) {
        const auto r = Resample(s, 4, h, rfFastLinear);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(r->ScanLine(y)[3 * x], expected[x]) << x << "," << y;
    }
    // The gray source likewise, and it stays gray.
    TBitmap g = Gray8(4, 2);
    // Replaces the pattern of Gray8() by the same four values; its identity table makes them
    // intensities, so the expected row can be reused.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) g.ScanLine(y)[x] = v[x];
    const auto gr = Resample(g, 4, 3, rfFastLinear);
    ASSERT_TRUE(gr->IsGrayscale());
    for (int x = 0; x < 4; ++x) EXPECT_EQ(gr->ScanLine(2)[x], expected[x]);
    // A 1-bit source is interpolated, not averaged.
    const auto m = Resample(Mono(4, 2, [](int x, int) { return x % 2 == 0; }), 4, 3, rfFastLinear);
    // Averaging neighbours as above would give about 127 for the first three pixels; untouched
    // black and white show that this source takes the other route.
    const uint8_t bits[4] = {255, 0, 255, 0};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(m->ScanLine(1)[3 * x], bits[x]);
    // Enlarging interpolates with 17-bit fractions, rounding down also for falling values.
    const auto up = Resample(Make24(2, 1, [](int x, int) { return TRGBQuad{uint8_t(x ? 0 : 100), 0, 0, 0}; }), 3, 1, rfFastLinear);
    EXPECT_EQ(up->ScanLine(0)[0], 100);
    // The step is 2/3 of a source pixel, 87381 in units of 1/131072. The product is -66.67 and its
    // floor -67, giving 33; cutting towards zero would give 34.
    EXPECT_EQ(up->ScanLine(0)[3], 33);  // 100 + floor(-100 * 87381 / 131072)
    EXPECT_EQ(up->ScanLine(0)[6], 0);
}

// Reads with the same bit order in which Mono() writes, the highest bit being the leftmost pixel.
// A set bit is white in the black and white palette.
bool BitAt(const TBitmap &b, int x, int y) { return (b.ScanLine(y)[x / 8] & (0x80 >> (x % 8))) != 0; }

// Each of the two kinds preserves its own foreground: one black pixel blackens a cell with
// rfMonoBlackOnWhite, one white pixel whitens it with rfMonoWhiteOnBlack. Without any such pixel
// the cell gets the background, which is why mid gray turns white in one and black in the other.
TEST(ResampleImage, OneBitReductions)
{
    // Mid gray is neither white nor black.
    const TBitmap gray = Make24(8, 8, [](int, int) { return TRGBQuad{128, 128, 128, 0}; });
    const auto bw = Resample(gray, 2, 2, rfMonoBlackOnWhite), wb = Resample(gray, 2, 2, rfMonoWhiteOnBlack);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_TRUE(BitAt(*bw, x, y));
            EXPECT_FALSE(BitAt(*wb, x, y));
        }
    // One black pixel on white, reduced by 4.
    const TBitmap dot = Mono(8, 8, [](int x, int y) { return !(x == 2 && y == 3); });
    const auto keepBlack = Resample(dot, 2, 2, rfMonoBlackOnWhite);
    EXPECT_EQ(keepBlack->PixelFormat(), pf1bit);
    // The cells are not plain 4 x 4 blocks, in which pixel (2, 3) would belong to cell (0, 0).
    // Cell (1, 1) gathers columns and rows 2 to 6, so the dot appears there.
    EXPECT_FALSE(BitAt(*keepBlack, 1, 1));
    EXPECT_TRUE(BitAt(*keepBlack, 0, 0));
    const auto keepWhite = Resample(dot, 2, 2, rfMonoWhiteOnBlack);
    // No cell lacks a white pixel, so the single black one disappears.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_TRUE(BitAt(*keepWhite, x, y));
    // The same from a 24-bit picture: its black pixel survives.
    const TBitmap dot24 = Make24(8, 8, [](int x, int y) {
        // The levels 20 and 250 need not be pure to count as black and white.
        const uint8_t v = x == 2 && y == 3 ? 20 : 250;
        return TRGBQuad{v, v, v, 0};
    });
    const auto fromColour = Resample(dot24, 2, 2, rfMonoBlackOnWhite);
    EXPECT_EQ(fromColour->PixelFormat(), pf1bit);
    EXPECT_FALSE(BitAt(*fromColour, 1, 1));
    // 1-bit reduced both ways with the area kinds: the share of set bits.
    const auto box = Resample(Mono(8, 8, [](int x, int) { return x < 4; }), 2, 2, rfAreaBilinear);
    EXPECT_EQ(box->ScanLine(0)[0], 255);
    // Columns 2 and 3 are set in 5 rows, 10 of 25 pixels, so the value is 102.
    EXPECT_EQ(box->ScanLine(1)[3], 255 * 10 / 25);  // columns 2..6 (2 set) by rows 2..6
}

// Files written by Qt's own BMP writer are read back, so the reader is measured against an
// independent implementation and not just against the hand-made files of the next test.
TEST(ResampleImage, BitmapFiles)
{
    QImage img(5, 3, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 16; ++i) table.push_back(qRgb(i * 16, 255 - i, i));
    img.setColorTable(table);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.setPixel(x, y, uint(x + 5 * y));
    // In an indexed image setPixel() takes the table index; the 15 pixels use 0 to 14 and stay
    // within the 16 entries.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buffer, "BMP"));
    // The length is passed explicitly because BMP data contains zero bytes, at which a plain C
    // string would end.
    std::istringstream in(std::string(bytes.constData(), size_t(bytes.size())));
    TResampleEngine engine;
    engine.LoadFromStream(in);
    const TBitmapEx &s = engine.Source();
    ASSERT_EQ(s.Width(), 5);
    ASSERT_EQ(s.Height(), 3);
    EXPECT_EQ(s.BitsPerPixel, 8);
    EXPECT_FALSE(s.IsGrayscale());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const TRGBQuad c = s.PixelColor(x, y);
            EXPECT_EQ(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue), img.pixel(x, y)) << x << "," << y;
        }
    // A 24-bit file the same way.
    const QImage colour = QImageFromBitmap(Noise24(6, 4));
    // Emptied so that no tail of the first file can remain behind the second.
    bytes.clear();
    QBuffer b2(&bytes);
    b2.open(QIODevice::WriteOnly);
    ASSERT_TRUE(colour.save(&b2, "BMP"));
    std::istringstream in2(std::string(bytes.constData(), size_t(bytes.size())));
    engine.LoadFromStream(in2);
    EXPECT_TRUE(SameBytes(engine.Source(), Noise24(6, 4)));
    // Not a bitmap: a clear message and no picture.
    std::istringstream junk("GIF89a....");
    EXPECT_THROW(engine.LoadFromStream(junk), EWarning);
    // A failed load also drops the picture loaded before it, so the engine cannot go on resampling
    // an old one.
    EXPECT_TRUE(engine.Source().Empty());
}

// A BMP file: info header of 40 bytes, optional masks and palette, rows
// padded to 4 bytes, bottom-up unless TopDown.
std::string BmpFile(int w, int h, int bits, uint32_t compression, const std::vector<uint32_t> &extra,
                    const std::vector<std::vector<uint8_t>> &rows, bool TopDown = false)
{
    // The rows are given top first whatever the stored order. A row must not be longer than the
    // stride, since it is copied without a check; a shorter or empty one is filled up with zeros.
    std::string f;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f.push_back(char((v >> (8 * i)) & 0xFF));
    };
    // Rounds the bits of a row up to whole 32-bit words: 3 pixels of 4 bits are 12 bits and take 4
    // bytes.
    const int stride = ((w * bits + 31) / 32) * 4;
    // Pixel data starts behind the two headers and the extra words of 4 bytes each, so three masks
    // put it at 66.
    const uint32_t off = 14 + 40 + uint32_t(extra.size()) * 4;
    f += "BM";
    put(off + uint32_t(stride * h), 4), put(0, 4), put(off, 4);
    // A negative height is how the format marks rows stored from the top; the cast writes it in
    // two's complement.
    put(40, 4), put(uint32_t(w), 4), put(uint32_t(TopDown ? -h : h), 4), put(1, 2), put(uint32_t(bits), 2);
    put(compression, 4), put(uint32_t(stride * h), 4), put(2835, 4), put(2835, 4);
    // The colour count applies to palettes only, so masks of a 16-bit file are not counted.
    put(bits <= 8 ? uint32_t(extra.size()) : 0, 4), put(0, 4);
    for (uint32_t e : extra) put(e, 4);
    for (int i = 0; i < h; ++i) {
        const std::vector<uint8_t> &r = rows[size_t(TopDown ? i : h - 1 - i)];
        std::string row(size_t(stride), '\0');
        std::copy(r.begin(), r.end(), row.begin());
        f += row;
    }
    return f;
}

TEST(ResampleImage, BitmapFileFormats)
{
    TResampleEngine engine;
    // 4 bits become 8, the palette kept; a gray table of fewer than 256 entries counts as gray.
    {
        // The left pixel sits in the upper half of a byte: 0x01, 0x20 are the indices 0, 1, 2 and
        // one unused half.
        std::istringstream in(BmpFile(3, 2, 4, 0, {0x000000, 0x010101, 0x020202}, {{0x01, 0x20}, {0x22, 0x10}}));
        engine.LoadFromStream(in);
        const TBitmapEx &s = engine.Source();
        EXPECT_EQ(s.PixelFormat(), pf8bit);
        EXPECT_TRUE(s.IsGrayscale());
        const uint8_t expected[2][3] = {{0, 1, 2}, {2, 2, 1}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(s.ScanLine(y)[x], expected[y][x]) << x << "," << y;
    }
    // 16 bits with 5-6-5 masks, rows stored top-down.
    {
        // Pixels are stored low byte first, so the bytes 0x00, 0xF8 form 0xF800, red under these
        // masks. Had the top-down flag been ignored, blue and white would come out in the upper
        // row.
        std::istringstream in(BmpFile(2, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {{0x00, 0xF8, 0xE0, 0x07}, {0x1F, 0x00, 0xFF, 0xFF}}, true));
        engine.LoadFromStream(in);
        const TBitmapEx &s = engine.Source();
        EXPECT_EQ(s.PixelFormat(), pf16bit);
        EXPECT_EQ(s.BitsPerPixel, 16);
        EXPECT_EQ(s.PixelColor(0, 0), (TRGBQuad{0, 0, 255, 0}));
        EXPECT_EQ(s.PixelColor(1, 0), (TRGBQuad{0, 255, 0, 0}));
        EXPECT_EQ(s.PixelColor(0, 1), (TRGBQuad{255, 0, 0, 0}));
        EXPECT_EQ(s.PixelColor(1, 1), (TRGBQuad{255, 255, 255, 0}));
    }
    // 16 bits without masks are 5-5-5.
    {
        // The bytes form 0x7C00, which is pure red only if five bits are taken for green.
        std::istringstream in(BmpFile(1, 1, 16, 0, {}, {{0x00, 0x7C}}));
        engine.LoadFromStream(in);
        EXPECT_EQ(engine.Source().PixelFormat(), pf15bit);
        EXPECT_EQ(engine.Source().PixelColor(0, 0), (TRGBQuad{0, 0, 255, 0}));
    }
    // Run-length data, a cut file and an absurd size are refused with a message.
    const std::string refused[] = {
        BmpFile(2, 2, 8, 1, {0, 0xFFFFFF}, {{0, 1}, {1, 0}}),
        BmpFile(4, 4, 24, 0, {}, {{}, {}, {}, {}}).substr(0, 80),
        BmpFile(2, 2, 24, 0, {}, {{}, {}}).replace(18, 8, std::string("\xFF\xFF\x00\x00\xFF\xFF\x00\x00", 8)),
        BmpFile(2, 2, 7, 0, {}, {{}, {}}),
    };
    // The cut file keeps 26 of its 48 pixel bytes. The third has 65535 written over both width and
    // height, at offsets 18 and 22, and the last claims 7 bits a pixel. The first of them follows
    // a successful load, so Empty() also proves that the old picture is gone.
    for (const std::string &f : refused) {
        std::istringstream in(f);
        EXPECT_THROW(engine.LoadFromStream(in), EWarning);
        EXPECT_TRUE(engine.Source().Empty());
    }
}

TEST(ResampleImage, QtPictures)
{
    struct Case {
        QImage::Format format;
        TPixelFormat expected;
    } cases[] = {
        {QImage::Format_RGB32, pf24bit}, {QImage::Format_ARGB32, pf32bit}, {QImage::Format_Mono, pf1bit},
        {QImage::Format_Indexed8, pf8bit}, {QImage::Format_RGB16, pf16bit}, {QImage::Format_RGB888, pf24bit},
    };
    // Black and white survive conversion to each of these formats unchanged, so one base picture
    // serves as the reference for all of them. The width of 11 leaves a partly used byte in the
    // 1-bit rows.
    QImage base(11, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 11; ++x) base.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    for (const Case &c : cases) {
        const QImage img = base.convertToFormat(c.format);
        const TBitmap b = BitmapFromQImage(img);
        EXPECT_EQ(b.PixelFormat(), c.expected) << c.format;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x) {
                // Colours are compared, not stored bits, so a 1-bit image may have its two palette
                // entries in either order.
                const TRGBQuad p = b.PixelColor(x, y);
                EXPECT_EQ(qRgb(p.rgbRed, p.rgbGreen, p.rgbBlue), base.pixel(x, y)) << c.format;
            }
        const QImage back = QImageFromBitmap(b);
        // The alpha byte is forced to opaque before comparing, so only the colours have to survive
        // the way back.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x) EXPECT_EQ(back.pixel(x, y) | 0xFF000000u, base.pixel(x, y)) << c.format;
    }
}

} // namespace
} // namespace kelvo::wordprocessor
