// Drawing objects, the grid and the pixel buffer.

#include "RecordingDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADObjects.h"
#include "cad/CADXml.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kelvo;
using namespace kelvo::cad;
using namespace kelvo::cad::test;

TEST(CADBitmap, WidthRoundsUpToAMultipleOfFour)
{
    struct Case {
        int in, out;
    } cases[] = {{10, 12}, {12, 12}, {0, 0}, {1, 4}, {13, 16}};
    for (auto c : cases) {
        TCADBitmap b;
        b.SetHeight(2);
        b.SetWidth(c.in);
        EXPECT_EQ(b.Width(), c.out) << c.in;
        EXPECT_EQ(b.DataSize(), static_cast<size_t>(c.out) * 2 * 4);
    }
    TCADBitmap b;
    EXPECT_THROW(b.SetWidth(-1), EAssertionFailed);
}

TEST(CADBitmap, LoadKeepsRowOrderAndSwapsChannels)
{
    // 4 x 2 pixels, top row blue (B=255), bottom row red.
    std::vector<uint8_t> bgr(4 * 2 * 3, 0);
    for (int x = 0; x < 4; ++x) {
        bgr[size_t(x) * 3] = 255;
        bgr[12 + size_t(x) * 3 + 2] = 255;
    }
    TCADBitmap b;
    b.LoadFromBGR24(bgr.data(), 4, 2);
    // Bottom row first: red, then blue.
    EXPECT_EQ(b.GetScanLine(0)[0], 255);
    EXPECT_EQ(b.GetScanLine(0)[2], 0);
    EXPECT_EQ(b.GetScanLine(1)[2], 255);
    EXPECT_EQ(b.GetScanLine(1)[3], 255);
    EXPECT_EQ(b.SaveToBGR24(), bgr);
    TCADBitmap t;
    t.TopDown = true;
    t.LoadFromBGR24(bgr.data(), 4, 2);
    EXPECT_EQ(t.GetScanLine(0)[2], 255);
    EXPECT_THROW(b.LoadFromBGR24(bgr.data(), 3, 2), EAssertionFailed);
}

TEST(CADBitmap, AlphaAndTransparentColour)
{
    TCADBitmap b;
    b.SetWidth(4);
    b.SetHeight(1);
    b.Fill(0x00332211);  // R 0x11, G 0x22, B 0x33
    b.SetAlpha(100);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b.Data[size_t(i) * 4 + 3], 100);
    b.Data[0] = 1;  // one pixel differs
    b.TransparentColor = 0x332211;
    b.ApplyAlpha();
    EXPECT_EQ(b.Data[3], 100);
    EXPECT_EQ(b.Data[7], 0);
    TCADBitmap c;
    c.FromText(b.DataSize(), b.ToText());
    EXPECT_EQ(c.Data, b.Data);
    c.Assign(nullptr);
    EXPECT_EQ(c.Width(), 0);
    EXPECT_EQ(c.DataSize(), 0u);
    EXPECT_EQ(c.Alpha(), 255);
}

TEST(CADObjects, PenChangesOnlyWhenDifferentAndWidthNeverBelowOne)
{
    TCADPen p;
    int n = 0;
    p.OnChange = [&](TCADObject *) { ++n; };
    p.SetWidth(1);
    p.SetStyle(0);
    p.SetColor(TCADColor{0, 255});
    EXPECT_EQ(n, 0);
    p.SetWidth(0.2);
    EXPECT_EQ(p.Width(), 1);
    EXPECT_EQ(n, 0);
    p.Save();
    p.SetWidth(3);
    p.SetStyle(2);
    p.Restore();
    EXPECT_EQ(p.Width(), 1);
    EXPECT_EQ(p.Style(), 0);
    EXPECT_EQ(n, 3);
}

TEST(CADObjects, CameraIgnoresSizesBelowOneAndNotifiesOncePerBracket)
{
    TRecordingDevice d;
    TCADCamera &cam = d.Camera();
    int n = 0;
    cam.OnChange = [&](TCADObject *) { ++n; };
    cam.SetSize(0.5);
    EXPECT_EQ(cam.Size(), 100);
    EXPECT_EQ(n, 0);
    cam.SetSize(-40);
    EXPECT_EQ(cam.Size(), 40);
    EXPECT_EQ(n, 1);
    cam.BeginUpdate();
    cam.SetSize(20);
    cam.SetTarget(TVector3{1, 2, 0});
    EXPECT_EQ(n, 1);
    cam.EndUpdate();
    EXPECT_EQ(n, 2);
    cam.EndUpdate();  // never below zero
    EXPECT_EQ(cam.UpdateCount(), 0);
}

TEST(CADObjects, GridIsDrawnOnlyWhenItsLinesAreMoreThanTwoPixelsApart)
{
    TCADDocument doc;
    TRecordingDevice d;
    d.SetDocument(&doc);
    d.SetClientSize(200, 200);
    struct Case {
        double cameraSize;  // 200 px wide view
        bool drawable;
    } cases[] = {{100, false}, {200.0 / 3, true}};
    for (auto c : cases) {
        d.Camera().SetSize(c.cameraSize);
        EXPECT_NEAR(d.GetZoomFactor(), 200 / c.cameraSize, 1e-9);
        EXPECT_EQ(d.Grid().IsDrawable(), c.drawable) << c.cameraSize;
        d.Records.clear();
        d.Grid().Draw();
        EXPECT_EQ(d.Count("DrawPoints"), c.drawable ? 1 : 0);
        EXPECT_EQ(d.Count("DrawRect"), 1);  // the input range is outlined in any case
    }
}

TEST(CADObjects, GridXmlReadsVisibleByNameAndTheRestInOrder)
{
    TRecordingDevice d;
    std::ostringstream out;
    {
        TXmlWriter w(&out);
        d.Grid().SetGridType(gtLine);
        d.Grid().SetSize(0.5);
        d.Grid().SetVisible(false);
        d.Grid().SaveToXml(&w);
        w.Finish();
    }
    TRecordingDevice e;
    int n = 0;
    e.Grid().OnChange = [&](TCADObject *) { ++n; };
    auto r = TXmlReader::FromText(out.str());
    e.Grid().LoadFromXml(r.get());
    EXPECT_FALSE(e.Grid().Visible());
    EXPECT_EQ(e.Grid().GridType(), gtLine);
    EXPECT_EQ(e.Grid().Size(), 0.5);
    EXPECT_EQ(n, 1);
}
