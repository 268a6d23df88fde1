// Redrawing a floor of the layout editor on the OpenGL canvas: the floor of
// the shapes benchmark (500 walls, 100 rooms with fills and labels, 200
// windows and doors) in a 1200 x 800 plan, as the editor shows it (view from
// above, no grid, no axes). Needs an X display: scripts/bench runs it under
// xvfb-run with Mesa's software renderer. Prints the mean and best time of a
// frame whose scene changed (every shape drawn), of an unchanged frame (the
// kept scene copied back), and of a whole unchanged frame read back from the
// framebuffer.

#include "cad/ui/CADGLCanvas.h"
#include "BenchLayoutFloor.h"
#include "layout/KelvoShapes.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kelvo::cad;
using namespace kelvo::layout;

int main(int argc, char **argv)
{
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    RegisterKelvoShapeClasses();
    model::TKelvoManager manager;
    model::TKelvoFloor *floor = manager.GetFloor(manager.AddFloor());
    TCADDocument doc;
    {
        TCADGLCanvas canvas;
        canvas.SetDocument(&doc);
        canvas.Grid().SetVisible(false);
        canvas.SetShowAxis(false);
        canvas.SetMode(vmEdit);
        canvas.resize(1200, 800);
        doc.SetRange(TBox{{-2, -2, 0}, {46, 36, 0}});
        const bench::TBenchFloor n = bench::BuildBenchFloor(doc, floor);

        canvas.show();
        if (!QTest::qWaitForWindowExposed(&canvas)) {
            std::fprintf(stderr, "the canvas was not shown\n");
            return 2;
        }
        canvas.ExecuteZoom(ztZoomLimit);
        canvas.grabFramebuffer();  // fonts and cached lists
        std::vector<double> render, frame, full;
        // A frame whose scene changed draws every shape again.
        for (int i = 0; i < 10; ++i) {
            canvas.InvalidateBuffer();
            canvas.grabFramebuffer();
            full.push_back(canvas.RenderTime);
        }
        canvas.grabFramebuffer();
        for (int i = 0; i < 20; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const QImage img = canvas.grabFramebuffer();
            if (const char *shot = std::getenv("KELVO_BENCH_SHOT"); shot && i == 0)
                img.save(QString::fromUtf8(shot));
            frame.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            render.push_back(canvas.RenderTime);
        }
        auto mean = [](const std::vector<double> &v) {
            double s = 0;
            for (double x : v)
                s += x / double(v.size());
            return s;
        };
        std::printf("%s\n", canvas.FormatObtained.c_str());
        std::printf("layout floor: %d walls, %d rooms, %d windows and doors, 1200 x 800\n", n.Walls, n.Rooms, n.Items);
        std::printf("  scene changed mean %6.1f ms  best %6.1f ms (every shape drawn)\n", mean(full),
                    *std::min_element(full.begin(), full.end()));
        std::printf("  drawing       mean %6.1f ms  best %6.1f ms\n", mean(render),
                    *std::min_element(render.begin(), render.end()));
        std::printf("  frame + read  mean %6.1f ms  best %6.1f ms\n", mean(frame),
                    *std::min_element(frame.begin(), frame.end()));
        std::printf("  scene cache   %d frames drawn, %d copied back\n", canvas.SceneDraws, canvas.SceneReuses);
        canvas.SetDocument(nullptr);
        doc.Clear();
    }
    return 0;
}
