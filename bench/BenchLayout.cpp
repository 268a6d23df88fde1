// Benchmark of the floor-plan layout model: a floor of 200 walls and 40
// rooms (8 x 5 rooms of 4 x 3 m, walls in halves, a pillar in some rooms)
// over a floor like it; it times the whole rebuild when the update bracket
// closes and the rebuild after one wall moves (wall union, rooms, covered
// region, slabs).

#include "layout/KelvoManager.h"

#include <chrono>
#include <cstdio>

using namespace kelvo::layout::model;

namespace {

TGridPoint G(double x, double y) { return {MetersToGrid(x), MetersToGrid(y)}; }

int BuildFloor(TKelvoFloor &f)
{
    const int cols = 8, rows = 5;
    const double w = 4, h = 3, t = 0.3;
    int walls = 0;
    auto wall = [&](double x1, double y1, double x2, double y2, bool cw) {
        f.AddWall(TKelvoWall::MakeOutline(G(x1, y1), G(x2, y2), cw, t), nullptr, 1, uetsPareteEsterna);
        ++walls;
    };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < cols; ++c) {
            double y = r * (h + t), x0 = c * (w + t) - t, x1 = (c + 1) * (w + t), xm = (x0 + x1) / 2;
            wall(x0, y, xm, y, true);
            wall(xm, y, x1, y, true);
        }
    for (int c = 0; c <= cols; ++c)
        for (int r = 0; r < rows; ++r) {
            double x = c * (w + t) - t, y0 = r * (h + t), y1 = y0 + h, ym = (y0 + y1) / 2;
            wall(x, y0, x, ym, true);
            wall(x, ym, x, y1, true);
        }
    for (int i = 0; walls < 200; ++i) {
        int c = i % cols, r = (i / cols) % rows;
        double x = c * (w + t) + 1, y = r * (h + t) + t + 1;
        f.AddWall({G(x, y), G(x + 0.3, y), G(x + 0.3, y + 0.3), G(x, y + 0.3)}, nullptr, 1, uetsPareteEsterna);
        ++walls;
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            f.AddRoom(G(c * (w + t) + 2.5, r * (h + t) + t + 2.5));
    return walls;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main()
{
    TKelvoManager m;
    m.BeginUpdate();
    TKelvoFloor &f0 = *m.GetFloor(m.AddFloor());
    TKelvoFloor &f1 = *m.GetFloor(m.AddFloor());
    int walls = BuildFloor(f0);
    BuildFloor(f1);
    auto t0 = std::chrono::steady_clock::now();
    m.EndUpdate();
    auto t1 = std::chrono::steady_clock::now();
    int withRegion = 0;
    for (int i = 0; i < f1.GetRoomCount(); ++i)
        withRegion += f1.GetRoom(i)->NetRegion() != nullptr;

    const int runs = 10;
    auto t2 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        TKelvoWall *w = f1.GetWall(0);
        TQuad q = w->Corners();
        q[0].X += (i % 2) ? 10 : -10;
        q[3].X += (i % 2) ? 10 : -10;
        w->SetOutline(q);  // one floor rebuilt with its slabs
    }
    auto t3 = std::chrono::steady_clock::now();
    std::printf("walls per floor\t%d\nrooms per floor\t%d (%d with region)\nslab records\t%d\n", walls,
                f1.GetRoomCount(), withRegion, m.GetSolaioCount());
    std::printf("two floors, bracket closed\t%.1f ms\n", Ms(t1 - t0));
    std::printf("one floor after a wall move\t%.1f ms\n", Ms(t3 - t2) / runs);
    return 0;
}
