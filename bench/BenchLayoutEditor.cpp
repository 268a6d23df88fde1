// Redrawing a floor of the layout editor on the OpenGL canvas: the floor of
// the shapes benchmark (500 walls, 100 rooms with fills and labels, 200
// windows and doors) in a 1200 x 800 plan, as the editor shows it (view from
// above, no grid, no axes). Needs an X display: scripts/bench runs it under
// xvfb-run with Mesa's software renderer. Prints the mean and best time of the
// drawing and of a whole frame read back from the framebuffer.

#include "cad/ui/CADGLCanvas.h"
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
        auto *outline = new TKelvoOutlineManager(&doc, floor);
        doc.AddShape(outline);
        const int cols = 10, rows = 10;
        const double w = 4, h = 3, t = 0.3;
        int walls = 0, items = 0, rooms = 0;
        floor->BeginUpdate();
        auto wall = [&](double x1, double y1, double x2, double y2, uint8_t side) {
            auto *s = new TCADWall(&doc);
            s->Structure = {1, 0, t};
            s->SetThickness(t);
            s->Side = side;
            s->SetOwner(outline);
            doc.AddShape(s);
            s->SetAxis({x1, y1, 0}, {x2 - x1, y2 - y1, 0});
            ++walls;
            return s;
        };
        auto opening = [&](TCADWall *host, TCADWallItem *item, double width) {
            item->Structure = {7, 0, 0};
            item->Width = width;
            TCADShape *h = host;
            item->AcceptMagnetHost(h, host->LocalToWorld({0.2, 0, 0}));
            item->SetMagnet(host);
            doc.AddShape(item);
            item->SetBox({(host->GetLength() - width) / 2, 0, 0}, {width, host->DocSize().Y, 0});
            ++items;
        };
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const double y = r * (h + t), x0 = c * (w + t) - t, x1 = (c + 1) * (w + t), xm = (x0 + x1) / 2;
                TCADWall *a = wall(x0, y, xm, y, 1);
                TCADWall *b = wall(xm, y, x1, y, 1);
                if (items < 200)
                    opening(a, new TCADWindow(&doc), 1.0);
                if (items < 200)
                    opening(b, new TCADDoor(&doc), 0.8);
            }
        for (int c = 0; c <= cols; ++c)
            for (int r = 0; r < rows; ++r) {
                const double x = c * (w + t) - t, y0 = r * (h + t), y1 = y0 + h, ym = (y0 + y1) / 2;
                wall(x, y0, x, ym, 1);
                wall(x, ym, x, y1, 1);
            }
        for (int i = 0; walls < 500; ++i) {
            const double x = (i % cols) * (w + t) + 1, y = (i / cols) * (h + t) + 2;
            wall(x, y, x + 1, y, 0);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                auto *room = new TCADRoom(&doc);
                room->SetOwner(outline);
                doc.AddShape(room);
                room->SetSeedPoint({c * (w + t) + 0.5, r * (h + t) + 0.5, 0});
                ++rooms;
            }
        floor->EndUpdate(true);

        canvas.show();
        if (!QTest::qWaitForWindowExposed(&canvas)) {
            std::fprintf(stderr, "the canvas was not shown\n");
            return 2;
        }
        canvas.ExecuteZoom(ztZoomLimit);
        canvas.grabFramebuffer();  // fonts and cached lists
        std::vector<double> render, frame;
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
        std::printf("layout floor: %d walls, %d rooms, %d windows and doors, 1200 x 800\n", walls, rooms, items);
        std::printf("  drawing       mean %6.1f ms  best %6.1f ms\n", mean(render),
                    *std::min_element(render.begin(), render.end()));
        std::printf("  frame + read  mean %6.1f ms  best %6.1f ms\n", mean(frame),
                    *std::min_element(frame.begin(), frame.end()));
        canvas.SetDocument(nullptr);
        doc.Clear();
    }
    return 0;
}
