// Benchmark of the floor-plan shapes: one floor of 500 walls, 100 rooms and
// 200 windows and doors (10 x 10 rooms of 4 x 3 m, walls in halves, a short
// free-standing wall in 60 rooms), drawn as shapes bound to the layout model;
// it times building the shapes with the model and painting the whole floor
// (walls, wall items, rooms with their fills and labels, the joined outline)
// into a device that records every primitive.

#include "RecordingDevice.h"
#include "layout/KelvoShapes.h"

#include <chrono>
#include <cstdio>

using namespace kelvo::cad;
using namespace kelvo::layout;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main()
{
    RegisterKelvoShapeClasses();
    model::TKelvoManager manager;
    model::TKelvoFloor *floor = manager.GetFloor(manager.AddFloor());
    TCADDocument doc;
    test::TRecordingDevice device;
    device.SetDocument(&doc);
    device.SetClientSize(1200, 900);
    device.UseBuffer = false;  // every paint draws the shapes again
    doc.SetRange(TBox{{-2, -2, 0}, {46, 36, 0}});
    device.ExecuteZoom(ztZoomLimit);
    auto *outline = new TKelvoOutlineManager(&doc, floor);
    doc.AddShape(outline);

    const int cols = 10, rows = 10;
    const double w = 4, h = 3, t = 0.3;
    int walls = 0, items = 0, rooms = 0;
    const auto t0 = std::chrono::steady_clock::now();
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
    const auto t1 = std::chrono::steady_clock::now();

    int withRegion = 0;
    for (int i = 0; i < floor->GetRoomCount(); ++i)
        withRegion += floor->GetRoom(i)->NetRegion() != nullptr;
    const int runs = 20;
    device.Records.clear();
    device.Paint();
    const size_t primitives = device.Records.size();
    const auto t2 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        device.Records.clear();
        device.Paint();
    }
    const auto t3 = std::chrono::steady_clock::now();
    std::printf("walls\t%d\nrooms\t%d (%d with region)\nwindows and doors\t%d\n", walls, rooms, withRegion, items);
    std::printf("shapes and model built\t%.1f ms\n", Ms(t1 - t0));
    std::printf("primitives per paint\t%zu\n", primitives);
    std::printf("one paint of the floor\t%.2f ms\n", Ms(t3 - t2) / runs);
    doc.Clear();
    return 0;
}
