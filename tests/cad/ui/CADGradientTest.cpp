// Background gradients painted into an image.

#include "cad/ui/CADGradient.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace kelvo::cad;

namespace {
QImage Paint(const TCADGradientInfo &info, int w = 40, int h = 40)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintGradient(p, QRect(0, 0, w, h), info);
    p.end();
    return img;
}
TCADGradientInfo TwoStops(uint8_t kind)
{
    TCADGradientInfo g;
    g.Kind = kind;
    g.Colors = {{0x0000FF, 0}, {0xFF0000, 0}};  // red to blue (Windows colours)
    return g;
}
} // namespace

TEST(CADGradient, KindFourRunsTopToBottom)
{
    QImage img = Paint(TwoStops(4));
    const QColor top = img.pixelColor(20, 0), bottom = img.pixelColor(20, 39);
    EXPECT_GT(top.red(), 240);
    EXPECT_LT(top.blue(), 15);
    EXPECT_GT(bottom.blue(), 240);
    EXPECT_LT(bottom.red(), 15);
    EXPECT_EQ(img.pixelColor(0, 10), img.pixelColor(39, 10));  // constant along a row
}

TEST(CADGradient, KindZeroRunsLeftToRightAndNoColoursPaintNothing)
{
    QImage img = Paint(TwoStops(0));
    EXPECT_GT(img.pixelColor(0, 20).red(), 240);
    EXPECT_GT(img.pixelColor(39, 20).blue(), 200);
    EXPECT_EQ(img.pixelColor(10, 0), img.pixelColor(10, 39));
    TCADGradientInfo none;
    QImage blank = Paint(none);
    EXPECT_EQ(blank.pixelColor(20, 20), QColor(Qt::white));
}

TEST(CADGradient, KindOneReturnsToTheFirstColour)
{
    QImage img = Paint(TwoStops(1), 100, 10);
    EXPECT_GT(img.pixelColor(0, 5).red(), 240);
    EXPECT_GT(img.pixelColor(20, 5).blue(), 240);  // the second colour at 20 %
    EXPECT_GT(img.pixelColor(99, 5).red(), 230);
}

TEST(CADGradient, StopAlphaComesFromTheTopByte)
{
    TCADGradientInfo g = TwoStops(4);
    g.Colors[0].Color |= 0xFF000000u;  // fully transparent first stop
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    PaintGradient(p, QRect(0, 0, 10, 10), g);
    p.end();
    EXPECT_LT(img.pixelColor(5, 0).alpha(), 20);
    EXPECT_GT(img.pixelColor(5, 9).alpha(), 230);
}
