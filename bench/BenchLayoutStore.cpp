// Benchmark of the stored layout: a building of 5 floors, each of 12 rooms
// of 4 x 3 m in 62 walls (about 300 walls and 60 rooms), written as layout
// XML, read back and measured as the room synchronisation does (wall
// segments, roof shares, volume and surface, area above 1.5 m).

#include "layout/KelvoLayoutXML.h"

#include <chrono>
#include <cstdio>

using namespace kelvo::layout::model;

namespace {

TGridPoint G(double x, double y) { return {MetersToGrid(x), MetersToGrid(y)}; }

struct Data : IKelvoProjectData {
    std::optional<TStruttura> Struttura(int id) const override
    {
        if (id == 1)
            return TStruttura{0, 30};
        return std::nullopt;
    }
    std::optional<TFinestra> Finestra(int) const override { return std::nullopt; }
    bool PonteTermicoExists(int) const override { return false; }
    std::optional<TZona> Zona(int id) const override
    {
        if (id == 1)
            return TZona{"Zona", true, true, 1};
        return std::nullopt;
    }
};

int BuildFloor(TKelvoFloor &f)
{
    const int cols = 4, rows = 3;
    const double w = 4, h = 3, t = 0.3;
    int walls = 0;
    auto wall = [&](double x1, double y1, double x2, double y2) {
        f.AddWall(TKelvoWall::MakeOutline(G(x1, y1), G(x2, y2), true, t), nullptr, 1, uetsPareteEsterna);
        ++walls;
    };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < cols; ++c) {
            double y = r * (h + t), x0 = c * (w + t) - t, x1 = (c + 1) * (w + t), xm = (x0 + x1) / 2;
            wall(x0, y, xm, y);
            wall(xm, y, x1, y);
        }
    for (int c = 0; c <= cols; ++c)
        for (int r = 0; r < rows; ++r) {
            double x = c * (w + t) - t, y0 = r * (h + t), y1 = y0 + h, ym = (y0 + y1) / 2;
            wall(x, y0, x, ym);
            wall(x, ym, x, y1);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TKelvoRoom *room = f.AddRoom(G(c * (w + t) + 2, r * (h + t) + t + 1.5));
            room->SetZone(1, "Zona", false, true, true);
        }
    return walls;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main()
{
    Data data;
    TKelvoManager built;
    built.BeginUpdate();
    int walls = 0;
    for (int i = 0; i < 5; ++i) {
        TKelvoFloor *f = built.GetFloor(built.AddFloor());
        f->SetQuota(3.0 * i);
        walls += BuildFloor(*f);
    }
    built.EndUpdate();
    std::string text = SaveLayoutXML(built);

    TKelvoManager m;
    auto t0 = std::chrono::steady_clock::now();
    LoadLayoutXML(m, text, data);
    auto t1 = std::chrono::steady_clock::now();
    int rooms = 0, segments = 0;
    double volume = 0, surface = 0, area = 0;
    for (int i = 0; i < m.GetFloorCount(); ++i) {
        TKelvoFloor *f = m.GetFloor(i);
        for (int k = 0; k < f->GetRoomCount(); ++k) {
            TKelvoRoom *r = f->GetRoom(k);
            r->UpdateWallList();
            r->UpdateRoofList();
            segments += r->GetWallSegmentCount();
            double s, v;
            r->GetVolumeAndSurface(false, s, v);
            surface += s;
            volume += v;
            area += r->GetAreaAboveHeight(false, f->Quota() + 1.5);
            ++rooms;
        }
    }
    auto t2 = std::chrono::steady_clock::now();
    std::string again = SaveLayoutXML(m);
    auto t3 = std::chrono::steady_clock::now();
    std::printf("floors\t%d\nwalls\t%d\nrooms\t%d\nwall segments\t%d\nlayout XML bytes\t%zu\n", m.GetFloorCount(),
                walls, rooms, segments, text.size());
    std::printf("gross volume m3\t%.3f\ndispersing surface m2\t%.3f\nnet area above 1.5 m\t%.3f\n", volume, surface,
                area);
    std::printf("load ms\t%.2f\nmeasure ms\t%.2f\nsave ms\t%.2f\nsame text after reload\t%s\n", Ms(t1 - t0),
                Ms(t2 - t1), Ms(t3 - t2), again == text ? "yes" : "no");
    return again == text ? 0 : 1;
}
