// Benchmark of the 3D building model: four floors of 50 walls each (200
// walls), 60 windows and doors on the outer walls and 6 sloped roofs with
// roof windows on the top floor. Times the build of the model, then, with an
// X display (scripts/bench runs it under xvfb-run with Mesa's software
// renderer), one frame of it on the OpenGL canvas.
// KELVO_BENCH_SHOT=file.png keeps the picture.

#include "cad/CADDocument.h"
#include "cad/CADUtil.h"
#include "cad/ui/CADGLCanvas.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes3D.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace kelvo::layout::model;
namespace cad = kelvo::cad;

namespace {

// Lets the geometry below be written in metres while the model receives grid units.
TGridPoint G(double x, double y) { return {MetersToGrid(x), MetersToGrid(y)}; }
double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// W and H are the clear room sizes and T the wall thickness, so rooms repeat every W + T = 4.3 m
// and H + T = 3.3 m.
constexpr int Cols = 3, Rows = 2;
constexpr double W = 4, H = 3, T = 0.3;

// 3 x 2 rooms of 4 x 3 m, walls in halves, pillars up to 50 walls; 15
// windows and doors on the south and north walls.
void BuildFloor(TKelvoFloor &f, int &walls, int &openings)
{
    int n = 0;
    // Counts as it adds, because the pillar loop below relies on n to reach 50 exactly.
    auto wall = [&](double x1, double y1, double x2, double y2, bool cw) {
        ++n;
        return f.AddWall(TKelvoWall::MakeOutline(G(x1, y1), G(x2, y2), cw, T), nullptr, 1, uetsPareteEsterna);
    };
    int items = 0;
    for (int r = 0; r <= Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            // Wall runs extend by T past the room on both sides so that they meet at the corners:
            // the first goes from -0.3 to 4.3, the next starts at 4.0. Three rows of three runs in
            // halves make 18 walls.
            const double y = r * (H + T), x0 = c * (W + T) - T, x1 = (c + 1) * (W + T), xm = (x0 + x1) / 2;
            TKelvoWall *a = wall(x0, y, xm, y, true), *b = wall(xm, y, x1, y, true);
            if (r == 0 || r == Rows)
                for (TKelvoWall *w : {a, b})
                    for (double at : {0.2, 1.2})
                        if (items < 15) {
                            // Items 0, 5 and 10 become doors, so a floor has 3 doors and 12
                            // windows. The 12 south slots fill first and the last 3 items go on
                            // the north side.
                            const bool door = items % 5 == 0;
                            // The type numbers 4 and 10 match the keys that main fills in the
                            // project data; a new number here needs an entry there.
                            auto *it = w->AddWallItem(door ? TWallItemClass::Door : TWallItemClass::Window,
                                                      {door ? 4 : 10, 0, 0}, at, 0.8);
                            if (door)
                                static_cast<TKelvoDoor *>(it)->Altezza = 2.1;
                            ++items;
                        }
        }
    // Four lines of two runs in halves add 16 walls, which brings the floor to 34.
    for (int c = 0; c <= Cols; ++c)
        for (int r = 0; r < Rows; ++r) {
            const double x = c * (W + T) - T, y0 = r * (H + T), y1 = y0 + H, ym = (y0 + y1) / 2;
            wall(x, y0, x, ym, true);
            wall(x, ym, x, y1, true);
        }
    // The remaining 16 walls are pillars of 0.3 x 0.3 m, dealt out over the six rooms. The integer
    // division shifts each new round by 0.5 m: pillar 7 is in the second room of the first row, at
    // x = 4.3 + 1.0 = 5.3 and y = 0.8.
    for (int i = 0; n < 50; ++i) {
        const int c = i % Cols, r = (i / Cols) % Rows;
        const double x = c * (W + T) + 0.5 + 0.5 * (i / (Cols * Rows)), y = r * (H + T) + T + 0.5;
        f.AddWall({G(x, y), G(x + 0.3, y), G(x + 0.3, y + 0.3), G(x, y + 0.3)}, nullptr, 1, uetsPareteEsterna);
        ++n;
    }
    // Rooms are added from a point inside them, after the walls. In the first room that is (2.2,
    // 2.5), clear of the pillars, which end at x = 1.8.
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            f.AddRoom(G(c * (W + T) + 2.2, r * (H + T) + T + 2.2));
    walls += n;
    openings += items;
}

} // namespace

// Exits with 0 after the build alone when there is no display, and with 2 when the canvas cannot
// be shown.
int main(int argc, char **argv)
{
    TKelvoManager m;
    TKelvo3DProjectData data;
    // The keys are the type numbers used when the model is drawn: 1 walls, 2 floors, 3 roofs, 4
    // doors, 10 windows, 11 roof windows. The second figure repeats the thickness passed there,
    // such as 0.25 for the roofs.
    data.Strutture[1] = {0.45, 0.3};
    data.Strutture[2] = {0.9, 0.3};
    data.Strutture[3] = {0.25, 0.25};
    data.Strutture[4] = {2.0, 0.05};
    data.Finestre[10] = {0.8 * 1.4, 0.8 * 0.9, 1.6, 0, 0};
    data.Finestre[11] = {0.8, 0, 1.3, 0, 0};
    int walls = 0, openings = 0, roofs = 0;
    m.BeginUpdate();
    for (int i = 0; i < 4; ++i) {
        TKelvoFloor &f = *m.GetFloor(m.AddFloor());
        // Floors sit 3.3 m apart, at 0, 3.3, 6.6 and 9.9 m.
        f.SetQuota(3.3 * i);
        f.SetPavimento(2, uetsSolaio, 0.3);
        BuildFloor(f, walls, openings);
    }
    m.EndUpdate();
    TKelvoFloor &top = *m.GetFloor(3);
    m.BeginUpdate();
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            // The second row drops the T overhang at its lower edge, so the two rows meet at y =
            // 3.3 without overlapping: -0.3 to 3.3, then 3.3 to 6.6.
            const double x0 = c * (W + T) - T, x1 = x0 + W + 2 * T, y0 = r * (H + T) - T + (r ? T : 0),
                         y1 = (r + 1) * (H + T);
            TKelvoRoofPoints s;
            s.Points = {G(x0, y0), G(x1, y0), G(x1, y1), G(x0, y1)};
            // On the top floor the low edge lies at 9.9 + 2.8 = 12.7 m and the high edge at 13.5
            // m.
            const double base = top.Quota() + 2.8;
            s.Heights = {base, base, base + 0.8, base + 0.8};
            // Three corners are enough to fix the plane; the fourth height already lies on it.
            s.Fixed = {0, 1, 2};
            // A roof that could not be made comes back null and is left out of the count, so the
            // printed number is of roofs that exist.
            if (TKelvoRoof *roof = top.AddRoof(s, 3, 0.25)) {
                roof->AddRoofWindow(G(1, 0.8), 11, 0.8, 1.0);
                ++roofs;
            }
        }
    m.EndUpdate();

    cad::TCADDocument doc;
    TKelvoManager3D builder(&m, &data, &doc);
    const auto t0 = std::chrono::steady_clock::now();
    // The update bracket is inside the timed span, so work that EndUpdate sets off counts as part
    // of the build.
    doc.BeginUpdate(true);
    builder.Build();
    doc.EndUpdate();
    const double build = Ms(std::chrono::steady_clock::now() - t0);
    int faces = 0;
    // Shapes of other classes count in the shape total but add no faces.
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        if (auto *s = dynamic_cast<TKelvoShape3D *>(doc.GetShape(i)))
            faces += s->FaceCount();
    std::printf("3D model, 4 floors, %d walls, %d openings, %d roofs: %d shapes, %d faces\n", walls, openings, roofs,
                doc.GetShapeCount(), faces);
    std::printf("  build         %8.1f ms\n", build);

    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("  frame         (no X display: run under xvfb-run)\n");
        return 0;
    }
    // Must precede the QApplication, which picks its platform plugin when it is constructed.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    {
        // The inner scope destroys the canvas before the application object, as Qt requires of
        // widgets.
        cad::TCADGLCanvas canvas;
        canvas.Grid().SetVisible(false);
        canvas.SetShowAxis(false);
        canvas.resize(1000, 700);
        canvas.SetDocument(&doc);
        cad::TVector3 dir, up;
        cad::GetViewDirection(cad::TCADViewType::vtSO, dir, up);
        canvas.Camera().SetOrientation(dir, up);
        canvas.show();
        if (!QTest::qWaitForWindowExposed(&canvas)) {
            std::fprintf(stderr, "the canvas was not shown\n");
            return 2;
        }
        doc.Zoom(cad::ztZoomExt);
        // An untimed first frame keeps one-off set-up work out of the samples.
        canvas.grabFramebuffer();
        // An orbit step changes the view: every face is drawn again.
        double fullBest = 1e9, fullMean = 0;
        for (int i = 0; i < 5; ++i) {
            // Invalidated before the clock starts, so that the sample measures the redraw itself.
            canvas.InvalidateBuffer();
            const auto f0 = std::chrono::steady_clock::now();
            // Reading the pixels back makes the call wait for the drawing to finish; without it
            // the time could cover little more than queueing the commands.
            canvas.grabFramebuffer();
            const double ms = Ms(std::chrono::steady_clock::now() - f0);
            fullBest = std::min(fullBest, ms);
            fullMean += ms / 5;
        }
        std::printf("  view changed  mean %6.1f ms  best %6.1f ms (every face drawn, read back)\n", fullMean, fullBest);
        // From here on nothing is invalidated, so the second loop times frames of an unchanged
        // view, in contrast to the full redraws above.
        canvas.grabFramebuffer();
        double best = 1e9, mean = 0;
        for (int i = 0; i < 5; ++i) {
            const auto f0 = std::chrono::steady_clock::now();
            const QImage img = canvas.grabFramebuffer();
            if (const char *shot = std::getenv("KELVO_BENCH_SHOT"); shot && i == 0)
                img.save(QString::fromUtf8(shot));
            const double ms = Ms(std::chrono::steady_clock::now() - f0);
            best = std::min(best, ms);
            mean += ms / 5;
        }
        std::printf("  frame + read  mean %6.1f ms  best %6.1f ms (1000 x 700)\n", mean, best);
        // Detaches the document while both objects are alive, so the canvas is destroyed without a
        // link to it.
        canvas.SetDocument(nullptr);
    }
    return 0;
}
