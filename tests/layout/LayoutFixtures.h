#pragma once
// Small builders for layouts in tests: walls given by their axis in metres.

#include "layout/KelvoManager.h"

#include <memory>

namespace kelvo::layout::model::test {

struct TestSettings : IKelvoDocumentSettings {
    bool Liguria = false, Livello = false, Lorde = false;
    bool UsesLiguriaRules() const override { return Liguria; }
    bool UsesLivelloTerreno() const override { return Livello; }
    bool UsesMisureLorde() const override { return Lorde; }
};

inline TGridPoint G(double x, double y) { return {MetersToGrid(x), MetersToGrid(y)}; }

// A wall on the axis (x1, y1) -> (x2, y2); its body on the left of the
// axis, or on the right when clockwise.
inline TKelvoWall *Wall(TKelvoFloor &f, double x1, double y1, double x2, double y2, double t, bool clockwise,
                        int tipologia = uetsPareteEsterna, int structure = 1)
{
    return f.AddWall(TKelvoWall::MakeOutline(G(x1, y1), G(x2, y2), clockwise, t), nullptr, structure, tipologia);
}

// Four walls of thickness t around the free space (x0, y0) - (x1, y1), the
// horizontal ones running over the corners.
inline void Box(TKelvoFloor &f, double x0, double y0, double x1, double y1, double t,
                int tipologia = uetsPareteEsterna)
{
    Wall(f, x0 - t, y0, x1 + t, y0, t, true, tipologia);    // bottom, body below
    Wall(f, x0 - t, y1, x1 + t, y1, t, false, tipologia);   // top, body above
    Wall(f, x0, y0, x0, y1, t, false, tipologia);           // left, body to the left
    Wall(f, x1, y0, x1, y1, t, true, tipologia);            // right, body to the right
}

} // namespace kelvo::layout::model::test
