#pragma once
// The floor the layout benchmarks draw: 10 x 10 rooms of 4 x 3 m with walls in
// halves, a window or a door in each of the first 200 halves, and short
// free-standing walls up to 500 walls, bound to the layout model as the
// editor binds them.

#include "layout/KelvoShapes.h"

namespace kelvo::layout::bench {

struct TBenchFloor {
    int Walls = 0, Items = 0, Rooms = 0;
};

inline TBenchFloor BuildBenchFloor(cad::TCADDocument &doc, model::TKelvoFloor *floor)
{
    using namespace kelvo::cad;
    auto *outline = new TKelvoOutlineManager(&doc, floor);
    doc.AddShape(outline);
    const int cols = 10, rows = 10;
    const double w = 4, h = 3, t = 0.3;
    TBenchFloor n;
    floor->BeginUpdate();
    auto wall = [&](double x1, double y1, double x2, double y2, uint8_t side) {
        auto *s = new TCADWall(&doc);
        s->Structure = {1, 0, t};
        s->SetThickness(t);
        s->Side = side;
        s->SetOwner(outline);
        doc.AddShape(s);
        s->SetAxis({x1, y1, 0}, {x2 - x1, y2 - y1, 0});
        ++n.Walls;
        return s;
    };
    auto opening = [&](TCADWall *host, TCADWallItem *item, double width) {
        item->Structure = {7, 0, 0};
        item->Width = width;
        TCADShape *hostShape = host;
        item->AcceptMagnetHost(hostShape, host->LocalToWorld({0.2, 0, 0}));
        item->SetMagnet(host);
        doc.AddShape(item);
        item->SetBox({(host->GetLength() - width) / 2, 0, 0}, {width, host->DocSize().Y, 0});
        ++n.Items;
    };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double y = r * (h + t), x0 = c * (w + t) - t, x1 = (c + 1) * (w + t), xm = (x0 + x1) / 2;
            TCADWall *a = wall(x0, y, xm, y, 1);
            TCADWall *b = wall(xm, y, x1, y, 1);
            if (n.Items < 200)
                opening(a, new TCADWindow(&doc), 1.0);
            if (n.Items < 200)
                opening(b, new TCADDoor(&doc), 0.8);
        }
    for (int c = 0; c <= cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const double x = c * (w + t) - t, y0 = r * (h + t), y1 = y0 + h, ym = (y0 + y1) / 2;
            wall(x, y0, x, ym, 1);
            wall(x, ym, x, y1, 1);
        }
    for (int i = 0; n.Walls < 500; ++i) {
        const double x = (i % cols) * (w + t) + 1, y = (i / cols) * (h + t) + 2;
        wall(x, y, x + 1, y, 0);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            auto *room = new TCADRoom(&doc);
            room->SetOwner(outline);
            doc.AddShape(room);
            room->SetSeedPoint({c * (w + t) + 0.5, r * (h + t) + 0.5, 0});
            ++n.Rooms;
        }
    floor->EndUpdate(true);
    return n;
}

} // namespace kelvo::layout::bench
