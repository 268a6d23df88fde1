// The decisions of the 3D view that need no window.

#include "layout/KelvoView3D.h"

#include "cad/CADDocument.h"

#include <algorithm>

namespace kelvo::layout::model {

bool LayoutHasWalls(const TKelvoManager &manager)
{
    for (int i = 0; i < manager.GetFloorCount(); ++i)
        if (manager.GetFloor(i)->WallRegion())
            return true;
    return false;
}

TFloorCutRange SetupFloorCut(const TKelvoManager &manager)
{
    TFloorCutRange r;
    const int n = manager.GetFloorCount();
    bool topCover = false;
    if (n > 0) {
        const TKelvoFloor *top = manager.GetFloor(n - 1);
        topCover = top->GetRoofCount() > 0;
        for (int i = 0; !topCover && i < manager.GetSolaioCount(); ++i) {
            const TSolaio &s = manager.GetSolaio(i);
            topCover = s.ID_Struttura > 0 && s.Locale1 && s.Locale1->Floor() == top;
        }
    }
    r.Enabled = n > 1 || topCover;
    r.Max = std::max(n, 1);
    r.Min = topCover ? 0 : 1;
    return r;
}

std::string FloorCutText(const TKelvoManager &manager, const TFloorCutRange &range, int position,
                         const std::string &none)
{
    const int index = range.Max - position;
    if (position <= range.Min || index < 0 || index >= manager.GetFloorCount())
        return none;
    return manager.GetFloor(index)->Descrizione;
}

void SetFloorVisible(cad::TCADDocument &document, const TKelvoManager &manager, int v, bool visible)
{
    const int n = manager.GetFloorCount();
    const TKelvoFloor *floor = n - v >= 0 && n - v < n ? manager.GetFloor(n - v) : nullptr;
    const TKelvoFloor *below = v < n && n - v - 1 >= 0 ? manager.GetFloor(n - v - 1) : nullptr;
    document.BeginUpdate(false);
    try {
        for (int i = 0; i < document.GetShapeCount(); ++i) {
            auto *s = dynamic_cast<TKelvoShape3D *>(document.GetShape(i));
            if (!s)
                continue;
            const bool own = (s->Kind == skFloorSlab || s->Kind == skWalls) && floor && s->Floor == floor;
            const bool cover = s->Kind == skRoofs && below && s->Floor == below;
            if (own || cover)
                s->SetVisible(visible);
        }
    } catch (...) {
        document.EndUpdate();
        throw;
    }
    document.EndUpdate();
}

void ApplyFloorCut(cad::TCADDocument &document, const TKelvoManager &manager, const TFloorCutRange &range,
                   int position)
{
    for (int v = range.Min; v <= range.Max; ++v)
        SetFloorVisible(document, manager, v, v >= position);
}

double LegendStep(int clientHeight, int valueCount)
{
    if (valueCount <= 0)
        return 0;
    double step = double(clientHeight - 72) / valueCount;
    step = std::min(step, 32.0);
    if (step <= 16)
        step = 16;
    return step;
}

} // namespace kelvo::layout::model
