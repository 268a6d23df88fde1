// One frame of the OpenGL CAD canvas: 500 filled, outlined polygons and 200
// texts in an 800 x 600 view. Needs an X display (scripts/bench runs it under
// xvfb-run with Mesa's software renderer). Prints the mean and best times of
// the drawing alone and of a frame read back from the framebuffer.
// KELVO_BENCH_PART=polygons or texts draws only those; KELVO_BENCH_SHOT=file.png
// keeps the picture.

#include "cad/CADDocument.h"
#include "cad/CADShape.h"
#include "cad/ui/CADGLCanvas.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelvo::cad;

namespace {

// The whole drawing as one shape.
class TBenchShape : public TCADShape {
public:
    using TCADShape::TCADShape;
    void PaintOverlay(TCADDevice &d, const TMatrix4 &) override
    {
        const char *part = std::getenv("KELVO_BENCH_PART");
        const bool polys = !part || std::string(part) != "texts", texts = !part || std::string(part) != "polygons";
        for (int i = 0; i < 500 && polys; ++i) {
            const double x = (i % 25) * 8, y = (i / 25) * 10;
            d.Pen.SetStyle(0);
            d.Pen.SetColor(TCADColor{0x000000, 255});
            d.Brush.SetStyle(0);
            d.Brush.SetColor(TCADColor{TColor(0x202020 * (i % 7)), 255});
            d.DrawPolygon({{x, y, 0}, {x + 6, y, 0}, {x + 6, y + 8, 0}, {x, y + 8, 0}}, 4, 0, false);
        }
        d.Font.SetHeight(3);
        for (int i = 0; i < 200 && texts; ++i)
            d.DrawText("Vano " + std::to_string(i), {double(i % 20) * 10, double(i / 20) * 20, 0}, nullptr);
    }
};

struct TStats {
    double Mean = 0, Best = 0;
};

TStats Stats(std::vector<double> v)
{
    TStats s;
    for (double x : v)
        s.Mean += x / double(v.size());
    s.Best = *std::min_element(v.begin(), v.end());
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    RegisterCADShapeClasses();
    TCADDocument doc;
    {
        TCADGLCanvas canvas;
        canvas.SetDocument(&doc);
        canvas.Grid().SetVisible(false);
        canvas.SetShowAxis(false);
        canvas.resize(800, 600);
        doc.SetRange(TBox{{0, 0, 0}, {200, 200, 0}});
        auto *shape = new TBenchShape(&doc);
        shape->SetDocBounds({0, 0, 0}, {200, 200, 0});
        doc.AddShape(shape);
        canvas.show();
        if (!QTest::qWaitForWindowExposed(&canvas)) {
            std::fprintf(stderr, "the canvas was not shown\n");
            return 2;
        }
        canvas.ExecuteZoom(ztZoomLimit);
        canvas.grabFramebuffer();  // builds the fonts' glyph lists
        std::vector<double> render, frame;
        for (int i = 0; i < 20; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const QImage img = canvas.grabFramebuffer();
            if (const char *shot = std::getenv("KELVO_BENCH_SHOT"); shot && i == 0)
                img.save(QString::fromUtf8(shot));
            frame.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            render.push_back(canvas.RenderTime);
        }
        const TStats r = Stats(render), f = Stats(frame);
        std::printf("%s\n", canvas.FormatObtained.c_str());
        std::printf("GL frame, 500 filled outlined polygons and 200 texts, 800 x 600:\n");
        std::printf("  drawing       mean %6.1f ms  best %6.1f ms\n", r.Mean, r.Best);
        std::printf("  frame + read  mean %6.1f ms  best %6.1f ms\n", f.Mean, f.Best);
        canvas.SetDocument(nullptr);
    }
    return 0;
}
