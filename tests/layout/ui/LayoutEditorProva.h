#pragma once
// What the tests of the layout editor in the building window share: the
// program with the layout page registered, letting the events run, and a
// wall drawn on the floor shown.

#include "FinestraEdificioProva.h"

#include "cad/CADDocument.h"
#include "editor/ui/zone/frameEdificioLayout.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/frmEdificioLayout.h"

namespace kelvo::layout::ui::testing {

struct Programma : kelvo::editor::ui::testing::ProgrammaEdificio {
    Programma()
    {
        RegisterLayoutStorage();
        kelvo::editor::ui::RegistraPaginaLayout();
    }
};

inline void Settle() { framework::ui::test::TestProgram::Settle(); }

// A wall drawn on the floor shown, as an insertion leaves it.
inline TCADWall *Wall(TEdificioLayoutForm *e, double x1, double y1, double x2, double y2)
{
    TCADDocument &doc = e->CADDocument();
    auto *w = new TCADWall(&doc);
    w->Structure = {0, 0, 0.3};
    w->SetThickness(0.3);
    w->SetOwner(e->CurrentOutline());
    doc.AddShape(w);
    w->SetLayer(e->CurrentOutline()->Layer());
    w->SetAxis({x1, y1, 0}, {x2 - x1, y2 - y1, 0});
    doc.DoShapeChanged(w);
    return w;
}

} // namespace kelvo::layout::ui::testing
