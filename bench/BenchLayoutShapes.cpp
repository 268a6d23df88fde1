// Benchmark of the floor-plan shapes: one floor of 500 walls, 100 rooms and
// 200 windows and doors (10 x 10 rooms of 4 x 3 m, walls in halves, a short
// free-standing wall in 60 rooms), drawn as shapes bound to the layout model;
// it times building the shapes with the model and painting the whole floor
// (walls, wall items, rooms with their fills and labels, the joined outline)
// into a device that records every primitive.

#include "RecordingDevice.h"
#include "BenchLayoutFloor.h"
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
    const auto t0 = std::chrono::steady_clock::now();
    const bench::TBenchFloor n = bench::BuildBenchFloor(doc, floor);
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
    std::printf("walls\t%d\nrooms\t%d (%d with region)\nwindows and doors\t%d\n", n.Walls, n.Rooms, withRegion, n.Items);
    std::printf("shapes and model built\t%.1f ms\n", Ms(t1 - t0));
    std::printf("primitives per paint\t%zu\n", primitives);
    std::printf("one paint of the floor\t%.2f ms\n", Ms(t3 - t2) / runs);
    doc.Clear();
    return 0;
}
