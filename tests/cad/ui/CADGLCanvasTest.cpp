// The OpenGL canvas on Mesa's software renderer under a virtual X display: primitives,
// fills read back from the framebuffer, cached objects, text, masks and the saved scene.

#include "RecordingDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADShape.h"
#include "cad/CADSimpleShapes.h"
#include "cad/CADUtil.h"
#include "cad/ui/CADGLCanvas.h"
#include "cad/ui/CADStatusBar.h"
#include "cad/ui/CADSetupForm.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QOpenGLContext>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <QDialog>
#include <QDrag>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTimer>

#include <GL/gl.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace kelvo;
using namespace kelvo::cad;

namespace {

// Builds the one QApplication of the test program on first use and returns it again later. Without
// a DISPLAY it returns null, which is not remembered: the next call looks at the environment
// again. Callers turn the null into a skipped test.
QApplication *App()
{
    // QApplication keeps a reference to argc and uses the argv strings for as long as it exists,
    // so all three are static rather than locals of the first call.
    static int argc = 1;
    static char name[] = "test_cad_gl";
    static char *argv[] = {name, nullptr};
    static QApplication *app = nullptr;  // lives until the program ends
    if (!app) {
        const char *display = std::getenv("DISPLAY");
        // Checked before the constructor because the xcb platform plugin ends the process when it
        // cannot reach a display, which would take the other tests down instead of skipping these.
        if (!display || !*display)
            return nullptr;
        // Qt reads the platform name while the application is being constructed, so the variable
        // must be set first. The final 1 overwrites a value already in the environment.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = new QApplication(argc, argv);
    }
    return app;
}

// A shape whose drawing is given by the test, in world coordinates.
class TDrawnShape : public TCADShape {
public:
    using TCADShape::TCADShape;
    // Runs on every paint of the shape. Lambdas that capture by reference therefore write their
    // results again each time the scene is drawn, and what they capture must outlive the last
    // frame.
    std::function<void(TCADDevice &)> Draw;
    void PaintOverlay(TCADDevice &device, const TMatrix4 &) override
    {
        if (Draw)
            Draw(device);
    }
};

// Image coordinates count from the top-left, while the world's y runs upwards. On the fixture's
// 200 by 200 view, world (x, y) is read at pixel (x, 200 - y).
QColor Px(const QImage &img, int x, int y) { return img.pixelColor(x, y); }

// Gives each test a fresh document and a shown canvas of 200 by 200 pixels over a page of 200 by
// 200 units, so that one unit is one pixel and expected positions can be worked out by hand. Grid
// and axes are off, which leaves the white page and what the test itself adds.
struct GLFixture : ::testing::Test {
    // A skip here keeps the test body from running, but gtest still calls TearDown, which is why
    // that one must cope with a canvas that was never made.
    void SetUp() override
    {
        if (!App())
            GTEST_SKIP() << "no X display for OpenGL: run under xvfb-run";
        RegisterCADShapeClasses();
        Make(false);
    }
    // Builds the canvas with or without a stencil buffer. That is a constructor argument, so a
    // test that needs the other kind has to drop the canvas and call this again. The frame at the
    // end gets the first painting over before the test adds shapes or counts anything.
    void Make(bool stencil)
    {
        canvas = std::make_unique<TCADGLCanvas>(nullptr, stencil);
        canvas->SetDocument(&doc);
        canvas->Grid().SetVisible(false);
        canvas->SetShowAxis(false);
        canvas->resize(200, 200);
        doc.SetRange(TBox{{0, 0, 0}, {200, 200, 0}});
        canvas->show();
        // Making the widget is not enough: the context exists once the window is really on the
        // screen, so exposure is awaited first and the context is tested after it.
        if (!QTest::qWaitForWindowExposed(canvas.get()) || !canvas->context() || !canvas->context()->isValid())
            GTEST_SKIP() << "no OpenGL context on this display";
        Frame();
    }
    void TearDown() override
    {
        // Detached while both sides are alive, then destroyed. The canvas is null when SetUp
        // skipped before making one.
        if (canvas)
            canvas->SetDocument(nullptr);
        canvas.reset();
    }
    // Adds a shape that draws with the given function and returns it for further settings, such as
    // Selectable. The raw pointer is handed to the document; the tests never delete it.
    TDrawnShape *Add(std::function<void(TCADDevice &)> draw)
    {
        auto *s = new TDrawnShape(&doc);
        // The bounds start at the origin, so the shape's own coordinates and those of the page
        // coincide, and they cover the whole page on which the function may draw.
        s->SetDocBounds({0, 0, 0}, {200, 200, 0});
        s->Draw = std::move(draw);
        doc.AddShape(s);
        return s;
    }
    // Renders the widget and reads it back with the top row first. A frame may be served from the
    // scene the canvas kept, so the shapes' drawing functions need not run on each call.
    QImage Frame() { return canvas->grabFramebuffer(); }
    // Corners run counterclockwise from the lower left without repeating the first one, hence the
    // count of 4 passed along with them.
    static TAVector3 Square(double x0, double y0, double x1, double y1)
    {
        return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    }
    // Declared before the canvas so that it is destroyed after it: members go in reverse order,
    // and the canvas points to the document.
    TCADDocument doc;
    std::unique_ptr<TCADGLCanvas> canvas;
};

// Each square is checked together with its mirror image. World (170, 100) lies in the eastern
// square and is read at pixel (170, 100); its mirror (30, 100) must stay white. World (100, 170)
// is read at row 200 - 170 = 30, and row 170 must stay white. A flipped axis fails both halves of
// a pair.
TEST_F(GLFixture, PlanViewDrawsPlusXOnTheRightAndNorthUp)
{
    Add([](TCADDevice &d) {
        d.Pen.SetStyle(5);
        d.Brush.SetStyle(0);
        // Colours hold red in the lowest byte and blue in the third, so 0x0000FF is red. The
        // second value is the opacity, with 255 covering fully.
        d.Brush.SetColor(TCADColor{0x0000FF, 255});  // red, east
        d.DrawPolygon(Square(150, 90, 190, 110), 4, 0, false);
        d.Brush.SetColor(TCADColor{0xFF0000, 255});  // blue, north
        d.DrawPolygon(Square(90, 150, 110, 190), 4, 0, false);
    });
    const QImage img = Frame();
    EXPECT_EQ(Px(img, 170, 100), QColor(255, 0, 0));
    EXPECT_EQ(Px(img, 30, 100), QColor(255, 255, 255));
    EXPECT_EQ(Px(img, 100, 30), QColor(0, 0, 255));
    EXPECT_EQ(Px(img, 100, 170), QColor(255, 255, 255));
    std::printf("format: %s\n", canvas->FormatObtained.c_str());
}

// Draws four squares in one shape, changing pen and brush between them, and samples each one.
// Every setting stays in force until it is replaced, so the order of the calls matters.
TEST_F(GLFixture, SolidHatchedAndTranslucentFillsAndClearPenOrBrush)
{
    Add([](TCADDevice &d) {
        d.Pen.SetStyle(5);
        d.Brush.SetStyle(0);
        d.Brush.SetColor(TCADColor{0x00FF00, 255});
        d.DrawPolygon(Square(10, 10, 60, 60), 4, 0, false);
        d.Brush.SetStyle(6);  // cross hatch
        d.Brush.SetColor(TCADColor{0x000000, 255});
        d.DrawPolygon(Square(70, 10, 130, 60), 4, 0, false);
        d.Brush.SetStyle(0);
        d.Brush.SetColor(TCADColor{0x0000FF, 128});
        d.DrawPolygon(Square(140, 10, 190, 60), 4, 0, false);
        // Clear brush, solid pen: only the outline.
        d.Brush.SetStyle(1);
        d.Pen.SetStyle(0);
        d.Pen.SetColor(TCADColor{0xFF0000, 255});
        d.DrawPolygon(Square(10, 110, 60, 160), 4, 0, false);
    });
    const QImage img = Frame();
    EXPECT_EQ(Px(img, 35, 165), QColor(0, 255, 0));  // world (35, 35)
    // Red at opacity 128 over white: red stays 255, while green and blue fall to 255 * (1 - 128 /
    // 255) = 127. The tolerances leave room for the rounding of the blending.
    const QColor t = Px(img, 165, 165);
    EXPECT_NEAR(t.red(), 255, 2);
    EXPECT_NEAR(t.green(), 127, 3);
    EXPECT_NEAR(t.blue(), 127, 3);
    // The hatched square covers columns 70 to 130 and rows 140 to 190. The sample stays 5 pixels
    // inside it and sees 50 * 40 = 2000 pixels. Requiring more than 50 of both kinds rules out a
    // solid fill and an empty one without fixing the hatch pattern.
    int dark = 0, light = 0;
    for (int x = 75; x < 125; ++x)
        for (int y = 145; y < 185; ++y)
            (Px(img, x, y).lightness() < 100 ? dark : light)++;
    EXPECT_GT(dark, 50);
    EXPECT_GT(light, 50);
    EXPECT_EQ(Px(img, 35, 65), QColor(255, 255, 255));  // inside the outlined square: no fill
    // The square's upper left corner, world (10, 160), is at row 40. Looking for one exactly blue
    // pixel in rows 35 to 45 of column 10 accepts an outline that is rasterised slightly higher or
    // lower.
    bool outline = false;
    for (int y = 35; y <= 45; ++y)
        outline = outline || Px(img, 10, y) == QColor(0, 0, 255);
    EXPECT_TRUE(outline);
}

TEST_F(GLFixture, TessellationArcsAndTheClosingPoint)
{
    // Starting at -1 tells a drawing function that never ran from one that reported 0 points.
    int full = -1, half = -1, closed = -1, quad = -1;
    Add([&](TCADDevice &d) {
        // The device handed to a shape is the canvas being painted, and this document is shown on
        // a TCADGLCanvas alone, so the static cast holds.
        auto &c = static_cast<TCADGLCanvas &>(d);
        c.DrawArc({50, 50, 0}, c.DrawingPlane, 20, 20, 0, 2 * 3.14159265358979323846, 0);
        // Read straight after each call, because the next primitive overwrites the count.
        full = c.LastTessellatedCount;
        c.DrawArc({150, 50, 0}, c.DrawingPlane, 20, 20, 0, 3.14159265358979323846, 0);
        half = c.LastTessellatedCount;
        TAVector3 five = Square(20, 120, 80, 180);
        // Repeating the first corner gives five points. The closing point is dropped, so 4 are
        // reported, while the plain square below reports 0 because it is not tessellated.
        five.push_back(five.front());
        c.DrawPolygon(five, 5, 0, false);
        closed = c.LastTessellatedCount;
        c.DrawPolygon(Square(120, 120, 180, 180), 4, 0, false);
        quad = c.LastTessellatedCount;
    });
    Frame();
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(quad, 0);
    EXPECT_GT(full, 8);
    EXPECT_GT(half, 8);
    // The half disc carries its centre; the full circle none (and its closing point is dropped).
    EXPECT_EQ(half, 34);
    EXPECT_EQ(full, 64);
}

// Follows the display list and the texture of one gradient through two canvases by counting
// builds. A positive id reuses what the context already has; a negative id builds anew and drops
// the objects of the other contexts as well. The running totals are 2, 4, 6, 8 and 10.
TEST_F(GLFixture, GradientCacheIsBuiltOncePerContextAndRebuiltEverywhereWhenNegative)
{
    TCADGradientInfo g;
    g.Colors = {{0x0000FF, 0}, {0xFF0000, 0}};
    const TAVector3 pts = Square(20, 20, 180, 180);
    const TAVector2 tc{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Captured by reference, so assigning another value changes what the next drawing passes to
    // FillGradient.
    int id = 7;
    TCADGLCanvas other;
    other.SetDocument(&doc);
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Painted once before the count starts, so that nothing the second canvas builds on its first
    // frame is mistaken for the gradient.
    other.grabFramebuffer();
    // The counter is static and shared by all contexts and earlier tests, which is why only
    // differences from this value are compared.
    const int start = TglListBase::TotalBuilds;
    Add([&](TCADDevice &d) { d.FillGradient(pts, tc, g, {4}, id); });
    Frame();
    Frame();
    EXPECT_EQ(TglListBase::TotalBuilds - start, 2);  // one list and one texture
    other.grabFramebuffer();
    EXPECT_EQ(TglListBase::TotalBuilds - start, 4);
    id = -7;
    // Without this the canvas could replay its kept scene, FillGradient would not be called and
    // the new id would go unseen.
    doc.InvalidateDevices();  // the shape's drawing changed: the canvases draw it again
    Frame();
    EXPECT_EQ(TglListBase::TotalBuilds - start, 6);
    other.grabFramebuffer();
    EXPECT_EQ(TglListBase::TotalBuilds - start, 8);
    // The second canvas's -7 dropped the first canvas's objects too: built again once, then kept.
    id = 7;
    doc.InvalidateDevices();
    Frame();
    doc.InvalidateDevices();
    Frame();
    // The first of the two frames builds the pair that the other canvas had dropped, 8 + 2 = 10.
    // The second one is drawn again too, but finds both objects under id 7.
    EXPECT_EQ(TglListBase::TotalBuilds - start, 10);
    // The objects are filed under the positive id even though a negative one was used in between.
    EXPECT_NE(canvas->GLContext()->FindList(7), nullptr);
    EXPECT_NE(canvas->GLContext()->FindTexture(7), nullptr);
    const QImage img = Frame();
    EXPECT_NE(Px(img, 100, 100), QColor(255, 255, 255));  // the gradient is drawn
    // The second canvas is a local and is destroyed before TearDown, so it has to leave the
    // document here.
    other.SetDocument(nullptr);
}

TEST_F(GLFixture, TextHeightIsTheFontHeightAndEmptyTextDrawsNothing)
{
    // Starts at 99 so that a 0 afterwards proves the drawing function ran.
    size_t objects = 99;
    Add([&](TCADDevice &d) {
        auto &c = static_cast<TCADGLCanvas &>(d);
        // The empty text must come before the real one, and the test may take just one frame after
        // adding the shape: a second painting would also count the font made for the visible text.
        c.DrawText("", {10, 10, 0}, nullptr);
        objects = c.GLContext()->Objects.size();
        c.Font.SetHeight(60);
        c.Font.SetColor(TCADColor{0, 255});
        c.DrawText("Wg", {20, 80, 0}, nullptr);
    });
    const QImage img = Frame();
    EXPECT_EQ(objects, 0u);
    // Rows are scanned from the top, so the first dark one sets the top and the last one found
    // remains as the bottom. The top of the W and the tail of the g together span the font height.
    int top = -1, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (Px(img, x, y).lightness() < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    // The ink is measured in pixels and the font height in world units, so the zoom factor
    // converts before the two are compared.
    const double pxPerUnit = canvas->GetZoomFactor();
    EXPECT_NEAR((bottom - top + 1) / pxPerUnit, 60, 2.5);
    double w, a, d;
    canvas->Font.SetHeight(60);
    canvas->GetTextExtent("Wg", true, w, a, d);
    // Ascent plus descent must add up to the set height exactly; unlike the measured ink, this
    // involves no pixels.
    EXPECT_NEAR(a + d, 60, 1e-9);
    EXPECT_GT(w, 0);
}

// Text a few pixels high is drawn with coarser outlines of the same metrics: the same place and
// width, nearly the same ink.
TEST_F(GLFixture, SmallTextUsesCoarseOutlinesOfTheSameMetrics)
{
    double zoom = 0;
    Add([&](TCADDevice &d) {
        zoom = d.GetZoomFactor();
        d.Font.SetColor(TCADColor{0, 255});
        // A height in world units that comes to 12 pixels whatever the zoom: at a factor of 2 it
        // would be 6 units. The large text uses 60 pixels in the same way.
        d.Font.SetHeight(12 / zoom);  // 12 pixels
        d.DrawText("ooo", {10, 150, 0}, nullptr);
        d.Font.SetHeight(60 / zoom);
        d.DrawText("ooo", {10, 40, 0}, nullptr);
    });
    const QImage img = Frame();
    // The last argument picks between the coarse and the fine outlines. Both are expected because
    // the frame above drew one text of each size.
    TglFont *coarse = canvas->GLContext()->FindFont("Arial", 0, true);
    TglFont *fine = canvas->GLContext()->FindFont("Arial", 0, false);
    ASSERT_NE(coarse, nullptr);
    ASSERT_NE(fine, nullptr);
    ASSERT_EQ(coarse->Metrics.size(), fine->Metrics.size());
    for (size_t i = 0; i < fine->Metrics.size(); ++i)
        EXPECT_EQ(coarse->Metrics[i].IncX, fine->Metrics[i].IncX) << i;
    // The small text's ink spans what the large one's does, scaled by 12/60, within a pixel.
    auto span = [&](int y0, int y1) {
        // Impossible starting values: if no dark pixel is found, right stays -1 and the assertions
        // below stop the test before the widths are compared.
        int left = 999, right = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (Px(img, x, y).lightness() < 160)
                    left = std::min(left, x), right = std::max(right, x);
        return std::pair{left, right};
    };
    // World y 150 puts the small text in the upper half of the image and y 40 puts the large one
    // in the lower half, so each half of the rows holds one text.
    const auto small = span(0, 100), large = span(100, 200);
    ASSERT_GE(small.second, 0);
    ASSERT_GE(large.second, 0);
    // A large span of 100 pixels, for example, calls for a small one of 100 * 12 / 60 = 20, give
    // or take 1.5.
    EXPECT_NEAR(small.second - small.first, (large.second - large.first) * 12.0 / 60, 1.5);
}

TEST_F(GLFixture, MaskWithoutStencilAsserts)
{
    // Outside a paint event no context is current, so it has to be made current before the canvas
    // is called directly.
    canvas->makeCurrent();
    try {
        canvas->BeginMask();
        FAIL() << "no assertion";
    } catch (const EAssertionFailed &e) {
        EXPECT_NE(std::string(e.what()).find("Stencil buffer non inizializzato"), std::string::npos);
    }
}

// What is drawn between BeginMask and UseMask forms the mask, and what follows up to EndMask
// appears inside it alone. The mask square is white on a white page, so the red seen at its place
// can only come from the later, masked square.
TEST_F(GLFixture, AStencilMaskShowsWhatIsDrawnInItOnlyInsideIt)
{
    // The fixture's canvas was made without a stencil and cannot gain one, so it is detached and
    // replaced.
    canvas->SetDocument(nullptr);
    canvas.reset();
    Make(true);
    // Asking for a stencil does not guarantee one; the format that was actually obtained decides
    // whether the test can run.
    if (canvas->context()->format().stencilBufferSize() < 1)
        GTEST_SKIP() << "no stencil buffer: " << canvas->FormatObtained;
    Add([](TCADDevice &d) {
        d.Pen.SetStyle(5);
        d.Brush.SetStyle(0);
        d.Brush.SetColor(TCADColor{0xFFFFFF, 255});  // the mask, in the page colour
        d.BeginMask();
        d.DrawPolygon(Square(50, 50, 100, 100), 4, 0, false);
        d.UseMask();
        d.Brush.SetColor(TCADColor{0x0000FF, 255});  // red over the whole page, shown in the mask only
        d.DrawPolygon(Square(0, 0, 200, 200), 4, 0, false);
        d.EndMask();
        d.Brush.SetColor(TCADColor{0xFF0000, 255});  // blue after the mask
        d.DrawPolygon(Square(150, 150, 190, 190), 4, 0, false);
    });
    // Twice: the next frame starts from a cleared stencil.
    for (int frame = 0; frame < 2; ++frame) {
        const QImage img = Frame();
        EXPECT_EQ(Px(img, 75, 125), QColor(255, 0, 0)) << frame;    // world (75, 75): in the mask
        EXPECT_EQ(Px(img, 25, 175), QColor(255, 255, 255)) << frame;  // world (25, 25): outside
        EXPECT_EQ(Px(img, 120, 75), QColor(255, 255, 255)) << frame;  // world (120, 125): outside
        EXPECT_EQ(Px(img, 170, 30), QColor(0, 0, 255)) << frame;    // world (170, 170): unmasked
    }
    canvas->makeCurrent();
    // Masks do not nest: a second BeginMask before EndMask must raise the assertion. The EndMask
    // after it closes the first mask again.
    canvas->BeginMask();
    try {
        canvas->BeginMask();
        ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed &) {
    }
    canvas->EndMask();
    // A canvas never shown has nothing to mask yet.
    TCADGLCanvas hidden(nullptr, true);
    EXPECT_THROW(hidden.BeginMask(), EAssertionFailed);
}

// The press lands outside the square, and the square cannot be selected, so the drag draws a
// rubber band instead of picking or moving a shape. Comparing whole images shows that nothing of
// the band is left behind.
TEST_F(GLFixture, RubberBandDrawnAndErasedLeavesTheScene)
{
    Add([](TCADDevice &d) {
        d.Pen.SetStyle(0);
        d.Brush.SetStyle(0);
        d.Brush.SetColor(TCADColor{0x00A0FF, 255});
        d.DrawPolygon(Square(30, 30, 170, 170), 4, 0, false);
    })->Selectable = false;
    const QImage before = Frame();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(canvas.get(), QPoint(120, 120));
    const QImage during = Frame();
    EXPECT_NE(during, before);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(120, 120));
    const QImage after = Frame();
    EXPECT_EQ(after, before);
}

// A filled rectangle that offers its corners as end points.
class TBoxShape : public TCADShape {
public:
    using TCADShape::TCADShape;
    // A plain field read at each paint. Changing it tells neither document nor canvas, which the
    // kept-scene tests use to alter a drawing unnoticed. The low byte is red: 0xC08040 has red
    // 0x40, green 0x80 and blue 0xC0.
    TColor Fill = 0xC08040;
    // Draws in the shape's own coordinates, from the origin to its size, so moving or stretching
    // the shape needs no change here.
    void PaintOverlay(TCADDevice &d, const TMatrix4 &) override
    {
        d.Pen.SetStyle(0);
        d.Pen.SetColor(TCADColor{0x000000, 255});
        d.Brush.SetStyle(0);
        d.Brush.SetColor(TCADColor{Fill, 255});
        const TVector3 s = DocSize();
        d.DrawPolygon({{0, 0, 0}, {s.X, 0, 0}, {s.X, s.Y, 0}, {0, s.Y, 0}}, 4, 0, false);
    }
    // Tests the four corners against the mouse and adds each one within the tolerance to the list.
    // The corners are local, so they are taken to world coordinates before the test.
    void GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests, int tol, const TVector3 *,
                        const TPoint &mouse, TCADShape *) override
    {
        for (const TVector3 &c : {TVector3{0, 0, 0}, TVector3{DocSize().X, 0, 0}, DocSize(), TVector3{0, DocSize().Y, 0}}) {
            // A fresh record for each corner, so that a hit on one cannot be mistaken for a hit on
            // the next.
            TOSnapInfo info;
            TestOSnapPoint(device, LocalToWorld(c), mouse, info, tol);
            if (info.Kind != ohtNone)
                list.AddSnapPoint(info, this);
        }
    }
};

// Saves a picture when KELVO_SHOTS_DIR is set and does nothing otherwise. The directory must
// already exist, as saving an image does not create one, and a failed save does not fail the test.
void Shot(const QImage &img, const char *name)
{
    if (const char *dir = std::getenv("KELVO_SHOTS_DIR"))
        img.save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// The main path as a user takes it: select, drag a shape and a grip, draw a snapped line, zoom by window.
TEST_F(GLFixture, WalkthroughSelectDragStretchDrawAndZoom)
{
    canvas->resize(400, 300);
    doc.SetRange(TBox{{0, 0, 0}, {400, 300, 0}});
    // The view and the page both changed size, so the camera is fitted again before positions are
    // taken from it.
    canvas->ExecuteZoom(ztZoomLimit);
    auto *a = new TBoxShape(&doc);
    a->SetDocBounds({50, 50, 0}, {100, 60, 0});
    doc.AddShape(a);
    auto *b = new TBoxShape(&doc);
    b->Fill = 0x40C040;
    b->SetDocBounds({220, 120, 0}, {80, 80, 0});
    doc.AddShape(b);
    Frame();
    // Converts at the moment of the call with the current camera, so the mouse positions follow
    // any earlier zoom instead of assuming a scale.
    auto at = [&](double x, double y) {
        const TPoint p = canvas->WorldToClient({x, y, 0});
        return QPoint(p.X, p.Y);
    };
    // Select A.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, at(100, 80));
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, at(100, 80));  // the first click only activated the view
    ASSERT_TRUE(a->GetSelected());
    Shot(Frame(), "1-selected");
    // Drag A to the right.
    const double x0 = a->DocOrigin().X;
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, at(100, 80));
    QTest::mouseMove(canvas.get(), at(130, 80));
    QTest::mouseMove(canvas.get(), at(140, 80));
    EXPECT_EQ(doc.State(), stDragShapes);
    Shot(Frame(), "2-dragging");
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, at(140, 80));
    EXPECT_NEAR(a->DocOrigin().X, x0 + 40, 1.5);
    // Stretch A by its right grip.
    Frame();
    const double w0 = a->DocSize().X;
    // The middle of the right edge. Dragging this grip alters the width, where the earlier press
    // inside the shape moved it whole.
    const QPoint grip = at(a->DocOrigin().X + a->DocSize().X, a->DocOrigin().Y + a->DocSize().Y / 2);
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(canvas.get(), grip + QPoint(15, 0));
    QTest::mouseMove(canvas.get(), grip + QPoint(30, 0));
    EXPECT_EQ(doc.State(), stDragShapes);
    Shot(Frame(), "3-stretching");
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, grip + QPoint(30, 0));
    // The mouse moved 30 pixels while the width is in world units, hence the division by the zoom
    // factor.
    EXPECT_NEAR(a->DocSize().X, w0 + 30 / canvas->GetZoomFactor(), 1.5);
    // Draw a line from B's corner: the snap marker shows and the line starts exactly there.
    auto *line = new TCADCustomLineShape(&doc);
    doc.PlaceShape(line);
    // Deliberately 3 pixels right of and 2 above the corner of B, near enough for the end-point
    // snap that TBoxShape offers.
    const QPoint corner = at(220, 120) + QPoint(3, -2);
    QTest::mouseMove(canvas.get(), corner);
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(doc.State(), stPlace);
    QTest::mouseMove(canvas.get(), at(170, 220));
    QTest::mouseMove(canvas.get(), at(160, 240));
    Shot(Frame(), "4-drawing-line");
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, at(160, 240));
    // A, B and the new line: the release both adds the shape and returns the document to its idle
    // state.
    ASSERT_EQ(doc.GetShapeCount(), 3);
    EXPECT_EQ(doc.State(), stIdle);
    // Zoom to a window round B.
    const double size = canvas->Camera().Size();
    // Turns the next mouse drag into the choice of a window instead of a selection. A smaller
    // camera size afterwards means that the view has closed in.
    doc.Zoom(ztZoomWin);
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, at(200, 100));
    QTest::mouseMove(canvas.get(), at(260, 160));
    QTest::mouseMove(canvas.get(), at(320, 220));
    Shot(Frame(), "5-zoom-window");
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, at(320, 220));
    EXPECT_LT(canvas->Camera().Size(), size);
    Shot(Frame(), "6-zoomed");
}

// A window as the editors build it: the canvas over the status bar; zoom and pan from the bar.
TEST_F(GLFixture, WalkthroughWindowWithStatusBar)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window now owns the canvas as its Qt child while the fixture's unique_ptr owns it too.
    // The parent is taken away again at the end of the test; otherwise the canvas would be deleted
    // twice.
    canvas->setParent(&window);
    layout->addWidget(canvas.get());
    // Declared after the window and so destroyed before it. Its destructor removes it from the
    // parent, which is what allows a child on the stack.
    TCADStatusBar bar(&window);
    layout->addWidget(&bar);
    bar.SetDocument(&doc);
    bar.SetUseOnlyActiveCanvas(true);
    bar.OnGetSetupFormClass = [&](TCADStatusBar *, int, TCADShowElements &, TCADSetupFormRunner &run, QString &um) {
        run = CADSetupFormRunner(&window);
        um = "m";
    };
    window.resize(640, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *a = new TBoxShape(&doc);
    a->SetDocBounds({40, 40, 0}, {60, 40, 0});
    doc.AddShape(a);
    QTest::mouseMove(canvas.get(), QPoint(200, 150));
    EXPECT_FALSE(bar.PositionText().isEmpty());
    const double size = canvas->Camera().Size();
    // Clicks the real button of the toolbar, so the path from widget to action to camera is
    // covered and not just the handler.
    QTest::mouseClick(bar.Toolbar()->widgetForAction(bar.ItemAction(itZoomIn)), Qt::LeftButton);
    EXPECT_LT(canvas->Camera().Size(), size);
    // Pan is a switch: it stays checked through the drag that moves the camera target, and a
    // second click is needed to leave the mode.
    QTest::mouseClick(bar.Toolbar()->widgetForAction(bar.ItemAction(itPan)), Qt::LeftButton);
    EXPECT_TRUE(doc.PanMode);
    const TVector3 t0 = canvas->Camera().Target();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(canvas.get(), QPoint(260, 170));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(260, 170));
    EXPECT_FALSE(VectorEqual(canvas->Camera().Target(), t0));
    EXPECT_TRUE(bar.ItemAction(itPan)->isChecked());
    QTest::mouseClick(bar.Toolbar()->widgetForAction(bar.ItemAction(itPan)), Qt::LeftButton);
    EXPECT_FALSE(doc.PanMode);
    canvas->update();
    // update() merely schedules a repaint; waiting runs the event loop so that the canvas has
    // painted before the window is grabbed.
    QTest::qWait(50);
    Shot(window.grab().toImage(), "7-window-statusbar");
    if (std::getenv("KELVO_SHOTS_DIR")) {
        // The settings dialog as the bar opens it, on its snap and object-snap pages.
        for (int page : {1, 2}) {
            const std::string name = "8-settings-" + std::to_string(page);
            // Queued before the dialog is opened, so that it fires from the event loop while the
            // dialog is up. It takes the picture and rejects the dialog, which closes it without
            // anyone at the keyboard.
            QTimer::singleShot(200, [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
                        Shot(d->grab().toImage(), name.c_str());
                        d->reject();
                    }
            });
            bar.OpenSettings(page);
        }
    }
    // Returns sole ownership to the fixture before the window's destructor deletes its children.
    canvas->setParent(nullptr);
    bar.SetDocument(nullptr);
}

// Fills the lower-left quarter of the current memory context with a colour over a white ground.
void PaintQuarter(float r, float g, float b)
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2d(0, 0);
    glVertex2d(0.5, 0);
    glVertex2d(0.5, 0.5);
    glVertex2d(0, 0.5);
    glEnd();
}

// Each request is depth, colour and stencil bits, in the order in which they would be tried. For a
// window, 24/24 becomes 12/24 and then 12/12; without the window flag the colours are not lowered.
// Values of 8 are not halved, and with no depth to give up the colours are halved at once, 24 to
// 12.
TEST(GLFormats, TheDepthIsHalvedBeforeTheColoursOfAWindow)
{
    using R = TGLFormatRequest;
    EXPECT_EQ(GLFormatAttempts(24, 24, 1, true), (std::vector<R>{{24, 24, 1}, {12, 24, 1}, {12, 12, 1}}));
    EXPECT_EQ(GLFormatAttempts(24, 32, 8, false), (std::vector<R>{{24, 32, 8}, {12, 32, 8}}));
    EXPECT_EQ(GLFormatAttempts(8, 8, 0, true), (std::vector<R>{{8, 8, 0}}));
    EXPECT_EQ(GLFormatAttempts(0, 24, 0, true), (std::vector<R>{{0, 24, 0}, {0, 12, 0}}));
}

TEST(GLMemoryContext, DrawsIntoItsOwnFramebufferAndReadsThePixelsBack)
{
    if (!App())
        GTEST_SKIP() << "no X display for OpenGL: run under xvfb-run";
    // A reference to the live list, so its size follows the contexts as they are created and
    // destroyed.
    auto &contexts = TGLContextManager::Instance().Contexts();
    const size_t before = contexts.size();
    {
        // Width, height, then depth, colour and stencil bits. The inner block ends the lives of
        // both, after which the count must be back where it started.
        TGLContext a(64, 32, 24, 32, 8), b(40, 40, 0, 24, 0);
        if (!a.IsValid() || !b.IsValid())
            GTEST_SKIP() << "no offscreen OpenGL on this display";
        EXPECT_TRUE(a.IsMemory());
        EXPECT_GE(a.DepthBitsObtained, 12);
        EXPECT_EQ(a.Canvas(), nullptr);
        EXPECT_EQ(contexts.size(), before + 2);
        a.MakeCurrent();
        PaintQuarter(1, 0, 0);
        a.SwapBuffers();
        b.MakeCurrent();
        PaintQuarter(0, 0, 1);
        b.SwapBuffers();
        // Each context keeps its own picture; the image has the top row first.
        const QImage ia = a.GrabImage(), ib = b.GrabImage();
        ASSERT_EQ(ia.size(), QSize(64, 32));
        ASSERT_EQ(ib.size(), QSize(40, 40));
        // In the 64 by 32 image the painted quarter fills columns 0 to 31 and rows 16 to 31,
        // because the top row comes first. Pixel (5, 30) is inside it, (5, 2) is above and (60,
        // 30) to the right.
        EXPECT_EQ(Px(ia, 5, 30), QColor(255, 0, 0));
        EXPECT_EQ(Px(ia, 5, 2), QColor(255, 255, 255));
        EXPECT_EQ(Px(ia, 60, 30), QColor(255, 255, 255));
        EXPECT_EQ(Px(ib, 5, 35), QColor(0, 0, 255));
        EXPECT_EQ(Px(ib, 35, 35), QColor(255, 255, 255));
        // A display list built in the memory context draws there.
        a.MakeCurrent();
        const GLuint list = glGenLists(1);
        // GL_COMPILE records without drawing, so nothing changes until glCallList. The list relies
        // on the 0..1 projection that PaintQuarter left in this context.
        glNewList(list, GL_COMPILE);
        glColor3f(0, 1, 0);
        glBegin(GL_QUADS);
        glVertex2d(0.5, 0.5);
        glVertex2d(1, 0.5);
        glVertex2d(1, 1);
        glVertex2d(0.5, 1);
        glEnd();
        glEndList();
        glCallList(list);
        glDeleteLists(list, 1);
        const QImage again = a.GrabImage();
        // The list fills the upper right quarter, columns 32 to 63 and rows 0 to 15. Nothing was
        // cleared, so the red quarter must still be there.
        EXPECT_EQ(Px(again, 60, 2), QColor(0, 255, 0));
        EXPECT_EQ(Px(again, 5, 30), QColor(255, 0, 0));
    }
    EXPECT_EQ(contexts.size(), before);
}

// A driver made to refuse, and the message boxes answered, for one test.
struct RefusingDriver {
    // Installs the hooks for the whole process and routes message boxes into Told, answering Ok so
    // that no dialog waits for a user. The handler holds this object's address, so the object must
    // stay where it is until its destructor runs.
    explicit RefusingDriver(TGLDriverHooks hooks)
    {
        GLDriverHooks() = std::move(hooks);
        previous = framework::ui::SetMessageHandler([this](const framework::ui::TMessageRequest &r) {
            Told.push_back(r.Text.toStdString());
            return QMessageBox::Ok;
        });
    }
    // The hooks are emptied, not set back to earlier ones, so two of these must not be alive at
    // once. The message handler does get its former value back.
    ~RefusingDriver()
    {
        GLDriverHooks() = {};
        framework::ui::SetMessageHandler(std::move(previous));
    }
    std::vector<std::string> Told;
    framework::ui::TMessageHandler previous;
};

// Refuses OpenGL at two different stages and expects the same text in each place where the failure
// can surface: the query, the canvas, the message box and the exception of a memory context.
TEST(GLDeviceFailure, TheUserIsToldOnceAndTheCanvasDrawsNothing)
{
    if (!App())
        GTEST_SKIP() << "no X display for OpenGL: run under xvfb-run";
    struct Case {
        const char *name;
        TGLDriverHooks hooks;
        const char *message;
    };
    // The first hook decides whether a format can be created, the second whether the chosen one
    // can be used on a surface. An empty hook leaves its stage to the real driver.
    const Case cases[] = {
        {"no format accepted", {[](QOpenGLContext &) { return false; }, {}}, "Impossibile trovare un device grafico valido"},
        {"chosen format unusable", {{}, [](QOpenGLContext &, QSurface &) { return false; }},
         "Impossibile creare il device grafico"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RefusingDriver driver(c.hooks);
        // What a window asks before it makes a canvas at all.
        EXPECT_EQ(GLUnavailable(), c.message);
        TCADDocument doc;
        {
            TCADGLCanvas canvas(nullptr, false);
            EXPECT_EQ(canvas.DeviceError(), c.message);
            canvas.SetDocument(&doc);
            canvas.resize(120, 120);
            canvas.show();
            (void)QTest::qWaitForWindowExposed(&canvas);
            QTest::qWait(30);
            // Hiding and showing gives the canvas another chance to report the failure. Told must
            // still hold a single entry, which also shows that the earlier queries opened no
            // message box.
            canvas.hide();
            canvas.show();
            QTest::qWait(30);
            EXPECT_EQ(canvas.GLContext(), nullptr);
            EXPECT_FALSE(canvas.Prepared());
            EXPECT_EQ(driver.Told, std::vector<std::string>{c.message});
            canvas.SetDocument(nullptr);
        }
        // A memory context raises the same words instead of staying silently unusable.
        const size_t contexts = TGLContextManager::Instance().Contexts().size();
        try {
            TGLContext memory(32, 32, 24, 32, 0);
            ADD_FAILURE() << "a memory context without a device";
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(TGLContextManager::Instance().Contexts().size(), contexts);
    }
    EXPECT_EQ(GLUnavailable(), "") << "the driver itself answers once the refusal is gone";
}

TEST(GLDeviceFailure, AWindowWithoutTheDepthAskedForGetsAShallowerOne)
{
    if (!App())
        GTEST_SKIP() << "no X display for OpenGL: run under xvfb-run";
    // Declared before the driver, whose hook writes to it, so that it outlives the hook.
    std::vector<int> asked;
    RefusingDriver driver({[&](QOpenGLContext &context) {
                               asked.push_back(context.format().depthBufferSize());
                               // The hook stands in for the creation itself, so it has to call
                               // create() when it accepts. At 24 bits the comparison fails and
                               // create() is not reached; at 12 bits the result is whatever the
                               // real driver says.
                               return context.format().depthBufferSize() <= 12 && context.create();
                           },
                           {}});
    TCADGLCanvas canvas(nullptr, false);
    EXPECT_EQ(canvas.DeviceError(), "");
    // The canvas has not been shown yet: the formats are already tried while it is being
    // constructed.
    EXPECT_EQ(asked, (std::vector<int>{24, 12}));
    EXPECT_EQ(canvas.format().depthBufferSize(), 12);
    EXPECT_EQ(canvas.format().redBufferSize(), 8) << "the colours are lowered only after the depth";
}

// Accepts pure red in the 3 by 3 block round the point, because a thin line may land one pixel to
// either side. The point must lie at least one pixel inside the image.
bool RedNear(const QImage &img, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (Px(img, x + dx, y + dy) == QColor(255, 0, 0))
                return true;
    return false;
}

TEST_F(GLFixture, GridIsCompiledOnceAndRebuiltWhenItOrTheViewChanges)
{
    auto *grid = dynamic_cast<TCADGLGrid *>(&canvas->Grid());
    ASSERT_NE(grid, nullptr);
    grid->BeginUpdate();
    grid->SetColor(TCADColor{0x0000FF, 255});
    grid->SetGridType(gtLine);
    grid->SetSize(10);
    grid->SetVisible(true);
    grid->ShowRange = false;
    grid->EndUpdate();
    // The list is made while a frame is drawn, so it can be asked for only after one.
    QImage img = Frame();
    ASSERT_NE(grid->List(), nullptr);
    TglList *list = grid->List();
    EXPECT_EQ(list->BuildCount, 1);
    // With a spacing of 10, vertical lines stand at x 110 and 120. Row 55 is world y 145, halfway
    // between two horizontal lines, so it cannot supply the red by accident, and pixel 115 is in
    // the middle of a cell.
    EXPECT_TRUE(RedNear(img, 110, 55));
    EXPECT_EQ(Px(img, 115, 55), QColor(255, 255, 255));
    // Further frames replay the same list.
    img = Frame();
    img = Frame();
    EXPECT_EQ(grid->List(), list);
    EXPECT_EQ(list->BuildCount, 1);
    EXPECT_TRUE(RedNear(img, 110, 55));
    // A coarser grid is compiled anew: the line at 110 is gone, 120 stays.
    const int builds = TglListBase::TotalBuilds;
    grid->SetSize(20);
    img = Frame();
    // Counted over all lists rather than on the old pointer, so it does not matter whether the
    // grid reuses its list object or replaces it.
    EXPECT_EQ(TglListBase::TotalBuilds, builds + 1);
    EXPECT_FALSE(RedNear(img, 110, 55));
    EXPECT_TRUE(RedNear(img, 120, 55));
    // So is the grid of a moved view: panning by 5 units shifts the lines by 5 pixels.
    const TVector2 t = canvas->Camera().GetTarget2D();
    // Moving the target 5 units to the right shifts the picture left: the line at world 120 now
    // shows at pixel 115, and pixel 120 shows world 125, where there is none.
    canvas->Camera().SetTarget2D({t.X + 5, t.Y});
    img = Frame();
    EXPECT_EQ(TglListBase::TotalBuilds, builds + 2);
    EXPECT_TRUE(RedNear(img, 115, 55));
    EXPECT_FALSE(RedNear(img, 120, 55));
    // A hidden grid draws nothing.
    grid->SetVisible(false);
    img = Frame();
    EXPECT_FALSE(RedNear(img, 115, 55));
}

// The window lends the document its timers and hands them to the next window
// showing the document when it leaves; the hot zone scrolls from them.
TEST_F(GLFixture, TheCanvasLendsTheDocumentItsTimersAndTheHotZoneScrollsFromThem)
{
    // Compares addresses: the document borrows the timer host that belongs to the canvas.
    EXPECT_EQ(doc.TimerHost(), &canvas->TimerHost());
    TCADGLCanvas other;
    other.SetDocument(&doc);
    EXPECT_EQ(doc.TimerHost(), &canvas->TimerHost()) << "the first window keeps them";

    doc.SetHotzoneScrolling(hzsAlways);
    doc.SetActiveDevice(canvas.get());
    const TVector3 t0 = canvas->Camera().Target();
    // Resting near the right edge: the view moves on while the mouse stays.
    QTest::mouseMove(canvas.get(), QPoint(197, 100));
    QTest::qWait(250);
    QTest::mouseMove(canvas.get(), QPoint(198, 100));
    // Taken after the last mouse event. Whatever moves the camera between here and the next
    // reading comes from the timer and not from the mouse.
    const TVector3 started = canvas->Camera().Target();
    QTest::qWait(400);
    const TVector3 t1 = canvas->Camera().Target();
    EXPECT_FALSE(VectorEqual(started, t1)) << "the 50 ms timer carried the scrolling on";
    EXPECT_GT(VectorLength(VectorSub(t1, t0)), VectorLength(VectorSub(started, t0)));
    QTest::mouseMove(canvas.get(), QPoint(100, 100), 20);
    QTest::qWait(100);
    // Read after a short wait, so that a scroll step already under way cannot spoil the comparison
    // that follows.
    const TVector3 t2 = canvas->Camera().Target();
    QTest::qWait(200);
    EXPECT_TRUE(VectorEqual(t2, canvas->Camera().Target())) << "back in the middle it stops";

    canvas->SetDocument(nullptr);
    // The remaining window takes over at once, and the one that left must have no timers running
    // for a document it no longer shows.
    EXPECT_EQ(doc.TimerHost(), &other.TimerHost());
    EXPECT_EQ(other.TimerHost().TimerCount(), 2) << "state and hot zone";
    EXPECT_EQ(canvas->TimerHost().TimerCount(), 0);
    int notified = 0;
    doc.OnChangeState = [&](TCADDocument *) { ++notified; };
    // The deferred notification needs a running timer, so its arrival proves that the timers work
    // in their new host and were not just recreated.
    doc.SetStateDeferred(stIdle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notified == 1; }, 1000));
    other.SetDocument(nullptr);
    EXPECT_EQ(doc.TimerHost(), nullptr);
    // The callback captures a local counter by reference, so it is removed before the counter goes
    // out of scope.
    doc.OnChangeState = nullptr;
    canvas->SetDocument(&doc);
    EXPECT_EQ(doc.TimerHost(), &canvas->TimerHost());
}

// Resting on a shape with a hint shows the hint window above the mouse once the
// pause is over; moving off the shape hides it.
TEST_F(GLFixture, AShapeHintShowsAboveTheMouseAfterThePauseAndHidesOffTheShape)
{
    auto *box = new TBoxShape(&doc);
    box->SetDocBounds({50, 50, 0}, {100, 100, 0});
    box->ShowHint = true;
    box->Hint = "Muro esterno 30 cm";
    doc.AddShape(box);
    canvas->SetAllowHint(true);
    // Long enough that the two moves of a hover fall inside it on a loaded machine.
    doc.HintPause = 250;
    canvas->ExecuteZoom(ztZoomLimit);
    Frame();
    // Looks for a visible top-level label, which is the form the hint window takes. This relies on
    // no other such label being on the screen.
    auto hintWindow = []() -> QLabel * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<QLabel *>(w); l && l->isVisible())
                return l;
        return nullptr;
    };
    const TPoint p = canvas->WorldToClient({100, 100, 0});
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(5, 5));  // no hover before the first release
    // Qt drops a move to where the pointer last was (an earlier test may have left it there):
    // come from the next pixel.
    auto hover = [&](QPoint at) {
        // Sent to the native window rather than to the widget, then awaited: hover succeeds once
        // the document itself has recorded the position, and fails after 500 ms.
        QTest::mouseMove(canvas->windowHandle(), at + QPoint(1, 0));
        QTest::mouseMove(canvas->windowHandle(), at);
        return QTest::qWaitFor([&] { return doc.LastShift.Point.X == at.x() && doc.LastShift.Point.Y == at.y(); }, 500);
    };
    QElapsedTimer since;
    // Started before the hover, so the elapsed time is never shorter than the running pause. Under
    // 250 ms the hint cannot be due yet; on a slower run the check is left out instead of failing
    // by chance.
    since.start();
    ASSERT_TRUE(hover(QPoint(p.X, p.Y)));
    ASSERT_EQ(doc.HintShape(), box);
    // The pause counts from the first move on the shape, after the clock started.
    if (since.elapsed() < doc.HintPause) {
        EXPECT_EQ(hintWindow(), nullptr) << "not before the pause";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return hintWindow() != nullptr; }, 3000));
    QLabel *hint = hintWindow();
    EXPECT_EQ(hint->text(), "Muro esterno 30 cm");
    const QPoint mouse = canvas->mapToGlobal(QPoint(p.X, p.Y));
    EXPECT_EQ(hint->geometry().left(), mouse.x());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. That
    // edge lies 5 pixels above the mouse.
    EXPECT_EQ(hint->geometry().bottom() + 1, mouse.y() - 5);
    // On to a second shape while the hint shows: the short pause.
    auto *next = new TBoxShape(&doc);
    next->SetDocBounds({160, 160, 0}, {30, 30, 0});
    next->ShowHint = true;
    next->Hint = "Pilastro";
    doc.AddShape(next);
    const TPoint q = canvas->WorldToClient({175, 175, 0});
    ASSERT_TRUE(hover(QPoint(q.X, q.Y)));
    ASSERT_EQ(doc.HintShape(), next);
    EXPECT_EQ(doc.HintTimer()->Interval, doc.HintShortPause);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hintWindow() && hintWindow()->text() == "Pilastro"; }, 3000));
    // Pixel (5, 5) lies outside both shapes, so the label must disappear and the document must
    // forget its hint shape.
    ASSERT_TRUE(hover(QPoint(5, 5)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hintWindow() == nullptr; }, 500));
    EXPECT_EQ(doc.HintShape(), nullptr);
}

// A shape dragged out of the view becomes a platform drag carrying the selection.
TEST_F(GLFixture, AShapeDraggedOutOfTheViewStartsAPlatformDragOfTheSelection)
{
    auto *box = new TBoxShape(&doc);
    box->SetDocBounds({50, 50, 0}, {60, 60, 0});
    doc.AddShape(box);
    canvas->ExecuteZoom(ztZoomLimit);
    Frame();
    QByteArray carried;
    int drags = 0;
    // Stands in for the platform's drag loop, which would wait for a real pointer. IgnoreAction
    // reports that nobody took the drop.
    canvas->ExecDrag = [&](QDrag &drag) {
        ++drags;
        // Copied out here because the mime data belongs to the drag and goes away with it.
        carried = drag.mimeData()->data(TCADGLCanvas::ShapesMimeType);
        return Qt::IgnoreAction;
    };
    const TPoint p = canvas->WorldToClient({80, 80, 0});
    const QPoint at(p.X, p.Y);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, at);  // activates the view
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, at);  // selects
    ASSERT_TRUE(box->GetSelected());
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas.get(), at + QPoint(20, 0));
    QTest::mouseMove(canvas.get(), at + QPoint(40, 0));
    ASSERT_EQ(doc.State(), stDragShapes);
    // Five pixels beyond the right edge. Crossing it turns the drag within the document into a
    // platform drag, so the document must end up idle.
    QTest::mouseMove(canvas.get(), QPoint(canvas->width() + 5, at.y()));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(canvas->width() + 5, at.y()));
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(doc.State(), stIdle);
    // The box had already been dragged 40 pixels inside the view; that movement must be undone
    // when the drag leaves.
    EXPECT_NEAR(box->DocOrigin().X, 50, 1e-9) << "not moved";
    EXPECT_EQ(carried.toStdString(), doc.SelectionToText());
    // Two empty texts would also compare equal, so the content is checked for being there at all.
    EXPECT_FALSE(carried.isEmpty());
}

// ---------------------------------------------------------------- the kept scene

// The scene drawn afresh (nothing kept) and drawn once more from what the canvas kept.
struct TSceneFrames {
    QImage Fresh, Kept;
    // True if a scene was kept before the last frame and the reuse counter rose during that frame.
    // Equal pictures prove nothing without it, since the scene could simply have been drawn twice.
    bool Reused = false;
};

// Takes one frame with the cache off, invalidates so that the next frame must draw and keep the
// scene, and then takes the frame that should come from it. The counter is read after the keeping
// frame, so an earlier reuse cannot be mistaken for this one. The cache is left on.
TSceneFrames FreshAndKept(TCADGLCanvas &canvas)
{
    TSceneFrames f;
    canvas.UseSceneCache = false;
    f.Fresh = canvas.grabFramebuffer();
    canvas.UseSceneCache = true;
    canvas.InvalidateBuffer();
    canvas.grabFramebuffer();  // drawn and kept
    const int reuses = canvas.SceneReuses;
    f.Reused = canvas.SceneCached();
    f.Kept = canvas.grabFramebuffer();
    f.Reused = f.Reused && canvas.SceneReuses > reuses;
    return f;
}

TEST_F(GLFixture, AFrameFromTheKeptSceneEqualsTheSceneDrawnAfresh)
{
    struct TCase {
        const char *Name;
        bool View3D;
    };
    for (const TCase &c : {TCase{"plan: fills, hatch, translucency, dotted wide line, text, arc, grips", false},
                           TCase{"3D: faces in depth order, grips behind a nearer face", true}}) {
        SCOPED_TRACE(c.Name);
        // Both cases use the same document, so the shapes of the first are removed before the
        // second.
        doc.Clear();
        Add([](TCADDevice &d) {
            d.Pen.SetStyle(5);
            d.Brush.SetStyle(0);
            d.Brush.SetColor(TCADColor{0x00C000, 255});
            d.DrawPolygon(Square(10, 10, 90, 90), 4, 0, false);
            d.Brush.SetStyle(4);  // diagonal hatch
            d.Brush.SetColor(TCADColor{0x800000, 255});
            d.DrawPolygon(Square(100, 10, 190, 90), 4, 0, false);
            d.Brush.SetStyle(0);
            d.Brush.SetColor(TCADColor{0x0000FF, 128});  // half see-through over both
            d.DrawPolygon(Square(60, 40, 140, 60), 4, 0, false);
            d.Pen.SetStyle(2);
            d.Pen.SetWidth(3);
            d.Pen.SetColor(TCADColor{0x000080, 255});
            d.DrawLine({10, 120, 0}, {190, 180, 0});
            // Width and style go back to plain values, otherwise the arc would inherit the wide
            // dotted pen.
            d.Pen.SetWidth(1);
            d.Pen.SetStyle(0);
            d.Brush.SetStyle(0);
            d.Brush.SetColor(TCADColor{0x00FFFF, 255});
            d.DrawArc({150, 150, 0}, d.DrawingPlane, 20, 20, 0, 3, 0);
            d.Font.SetHeight(14);
            d.Font.SetColor(TCADColor{0x000000, 255});
            d.DrawText("Vano 1", {20, 150, 0}, nullptr);
            // A face nearer to the eye drawn first: the depth test keeps it in front.
            d.Brush.SetColor(TCADColor{0xFF00FF, 255});
            d.Pen.SetStyle(5);
            d.DrawPolygon({{40, 100, 40}, {160, 100, 40}, {160, 160, 40}, {40, 160, 40}}, 4, 0, false);
        })->Selectable = false;
        auto *box = new TBoxShape(&doc);
        box->SetDocBounds({30, 110, 0}, {60, 40, 0});
        doc.AddShape(box);
        // Selected so that grips are drawn too; the nearer face at z 40 overlaps part of this box.
        box->SetSelected(true);
        // Drawn over the kept scene with the depth test on: the scene's faces still hide it.
        canvas->OnPaintForeground = [](TCADDevice *d) {
            d->SetDepthTest(true);
            d->Pen.SetStyle(5);
            d->Brush.SetStyle(0);
            d->Brush.SetColor(TCADColor{0x0080FF, 255});
            // At z -20 this band lies behind the faces at z 0. It comes out right over a kept
            // scene only if the depths are restored along with the colours.
            d->DrawPolygon({{0, 30, -20}, {200, 30, -20}, {200, 70, -20}, {0, 70, -20}}, 4, 0, false);
            d->SetDepthTest(false);
        };
        TVector3 dir, up;
        GetViewDirection(c.View3D ? TCADViewType::vtSO : TCADViewType::vtUp, dir, up);
        canvas->Camera().SetOrientation(dir, up);
        doc.Zoom(ztZoomExt);
        const TSceneFrames f = FreshAndKept(*canvas);
        EXPECT_TRUE(f.Reused);
        EXPECT_EQ(f.Kept, f.Fresh);
        Shot(f.Kept, c.View3D ? "kept-3d" : "kept-plan");
    }
    // The handler would otherwise stay on the canvas and paint over later frames.
    canvas->OnPaintForeground = nullptr;
}

TEST_F(GLFixture, AChangeToTheShapesTheViewOrTheCanvasDrawsTheSceneAgain)
{
    struct TCase {
        const char *Name;
        // Receives the fixture as well as the box, because some changes go through the document or
        // the canvas and not through the shape.
        std::function<void(GLFixture &, TBoxShape &)> Change;
    };
    const std::vector<TCase> cases{
        {"shape moved", [](GLFixture &, TBoxShape &b) { b.SetDocBounds({100, 100, 0}, {60, 40, 0}); }},
        {"shape hidden", [](GLFixture &, TBoxShape &b) { b.SetVisible(false); }},
        {"shape selected", [](GLFixture &, TBoxShape &b) { b.SetSelected(true); }},
        {"shape added",
         [](GLFixture &t, TBoxShape &) {
             auto *s = new TBoxShape(&t.doc);
             s->Fill = 0x2020C0;
             s->SetDocBounds({120, 20, 0}, {50, 50, 0});
             t.doc.AddShape(s);
         }},
        {"shape deleted", [](GLFixture &t, TBoxShape &) { t.doc.DeleteShape(0); }},
        {"zoomed in", [](GLFixture &t, TBoxShape &) { t.doc.Zoom(ztZoomIn); }},
        {"background", [](GLFixture &t, TBoxShape &) { t.canvas->SetBackgroundColor(0xD0E0F0); }},
        {"grid shown",
         [](GLFixture &t, TBoxShape &) {
             t.canvas->Grid().SetSize(20);
             t.canvas->Grid().SetVisible(true);
         }},
        {"axes shown", [](GLFixture &t, TBoxShape &) { t.canvas->SetShowAxis(true); }},
        {"drawing changed outside the document, then the buffer invalidated",
         [](GLFixture &t, TBoxShape &b) {
             // A plain field, so nothing is notified by the assignment; the explicit invalidation
             // is what drops the kept scene.
             b.Fill = 0x0000C0;
             t.canvas->InvalidateBuffer();
         }},
        {"drawing changed outside the document, then the devices invalidated",
         [](GLFixture &t, TBoxShape &b) {
             b.Fill = 0x00C0C0;
             t.doc.InvalidateDevices();
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        doc.Clear();
        // Undoes what earlier cases did to the shared canvas: background, grid, axes and zoom.
        // Without it a case could start from the very state it is meant to bring about.
        canvas->SetBackgroundColor(0xFFFFFF);
        canvas->Grid().SetVisible(false);
        canvas->SetShowAxis(false);
        canvas->ExecuteZoom(ztZoomLimit);
        auto *box = new TBoxShape(&doc);
        box->SetDocBounds({20, 20, 0}, {60, 40, 0});
        doc.AddShape(box);
        Frame();
        const QImage before = Frame();
        ASSERT_TRUE(canvas->SceneCached());
        c.Change(*this, *box);
        // Asked before the next frame: the change itself must drop the kept scene, not the
        // painting that follows it.
        EXPECT_FALSE(canvas->SceneCached());
        const int draws = canvas->SceneDraws;
        const QImage after = Frame();
        EXPECT_GT(canvas->SceneDraws, draws);
        // Guards the case itself: a change that alters no pixel would make the comparison below
        // pass even with a stale picture.
        EXPECT_NE(after, before);
        canvas->UseSceneCache = false;
        // Different is not yet right, so the new frame must also equal one drawn with the cache
        // off.
        EXPECT_EQ(after, Frame());
        canvas->UseSceneCache = true;
    }
}

} // namespace
