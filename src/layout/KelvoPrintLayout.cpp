// Printing and exporting the floor plans.

#include "layout/KelvoPrintLayout.h"

#include "cad/CADDocument.h"
#include "cad/CADLayers.h"
#include "cad/CADShape.h"
#include "cad/ui/CADCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>

namespace kelvo::layout {

// Yields null for a null shape and for any shape that does not implement the interface. The
// callers here treat such a shape as prOther or skip it.
IKelvoPrintShape *PrintShapeOf(cad::TCADShape *shape) { return dynamic_cast<IKelvoPrintShape *>(shape); }

// Walks the top-level shapes once and sets visibility, fill and shown power by print role.
// RestoreLayoutShapes undoes this afterwards, so the two must handle the same roles.
void PrepareLayoutShapes(cad::TCADDocument &document, const TLayoutPrintOptions &options,
                         const TRoomPowerLookup &power)
{
    for (int i = 0; i < document.GetShapeCount(); ++i) {
        cad::TCADShape *shape = document.GetShape(i);
        IKelvoPrintShape *p = PrintShapeOf(shape);
        const IKelvoPrintShape::TRole role = p ? p->PrintRole() : IKelvoPrintShape::prOther;
        if (role == IKelvoPrintShape::prBackground) {
            shape->SetVisible(options.Sfondo);
            continue;
        }
        if (!p || role == IKelvoPrintShape::prOutlineManager)
            continue;
        // Roofs get false even with FillObjects on, because a filled roof would cover the rooms
        // drawn under it.
        p->SetFillObjects(options.FillObjects && role != IKelvoPrintShape::prRoof);
        if (role != IKelvoPrintShape::prRoom)
            continue;
        // -1 means "show nothing". It stays when the option is off, when no lookup was given, or
        // when the lookup has no value for the room, so a figure from an earlier print cannot
        // linger.
        double shown = -1;
        if (options.PotenzaDispersa && power)
            if (std::optional<double> w = power(p->PrintZoneID(), p->PrintRoomName()))
                shown = *w;
        p->SetPotenzaDispersa(shown);
    }
}

// Sets fixed defaults and does not bring back remembered values: a background hidden before
// PrepareLayoutShapes comes out visible.
void RestoreLayoutShapes(cad::TCADDocument &document)
{
    for (int i = 0; i < document.GetShapeCount(); ++i) {
        cad::TCADShape *shape = document.GetShape(i);
        IKelvoPrintShape *p = PrintShapeOf(shape);
        if (!p)
            continue;
        switch (p->PrintRole()) {
        case IKelvoPrintShape::prBackground: shape->SetVisible(true); break;
        case IKelvoPrintShape::prOutlineManager: break;
        // A room drops its power figure and then falls through, because its fill has to be
        // switched back on as well.
        case IKelvoPrintShape::prRoom: p->SetPotenzaDispersa(-1); [[fallthrough]];
        case IKelvoPrintShape::prRoof:
        case IKelvoPrintShape::prOther: p->SetFillObjects(true); break;
        }
    }
}

namespace {

// A shape without a layer counts as lying on layer 0, so it never belongs to a floor.
bool OnLayer(cad::TCADDocument &document, cad::TCADShape *shape, int layer)
{
    cad::TCADLayer *l = shape->Layer();
    const int index = l ? document.Layers().IndexOf(l) : 0;
    return index == layer;
}

IKelvoPrintShape::TRole RoleOf(cad::TCADShape *shape)
{
    IKelvoPrintShape *p = PrintShapeOf(shape);
    return p ? p->PrintRole() : IKelvoPrintShape::prOther;
}

} // namespace

// Visibility plays no part: a hidden wall still makes the floor non-empty. A layer without shapes
// is empty.
bool IsFloorLayerEmpty(cad::TCADDocument &document, int layer)
{
    for (int i = 0; i < document.GetShapeCount(); ++i) {
        cad::TCADShape *s = document.GetShape(i);
        if (!OnLayer(document, s, layer))
            continue;
        const IKelvoPrintShape::TRole role = RoleOf(s);
        if (role != IKelvoPrintShape::prBackground && role != IKelvoPrintShape::prOutlineManager)
            return false;
    }
    return true;
}

cad::TBox FloorLayerRange(cad::TCADDocument &document, int layer, bool background)
{
    bool any = false;
    cad::TBox range;
    for (int i = 0; i < document.GetShapeCount(); ++i) {
        cad::TCADShape *s = document.GetShape(i);
        if (!OnLayer(document, s, layer) || (!background && RoleOf(s) == IKelvoPrintShape::prBackground))
            continue;
        cad::TBox b;
        s->GetBox(true, b);
        // An all-zero box stands for "no extent". Merged in, it would stretch a range of
        // (5,5)-(9,9) to (0,0)-(9,9) and shrink the drawing on the page.
        if (b.Min.X == 0 && b.Min.Y == 0 && b.Max.X == 0 && b.Max.Y == 0)
            continue;
        range = any ? cad::BoxUnion(range, b) : b;
        any = true;
    }
    return any ? range : cad::TBox{};
}

std::vector<TLayoutPicture> BuildLayoutPictures(cad::TCADDocument &document, bool allFloors, bool emptyFloors,
                                                bool background)
{
    std::vector<TLayoutPicture> pictures;
    cad::TCADLayerList &layers = document.Layers();
    // Without a current layer this is 0, and a print of the current floor alone then yields no
    // pictures, since floors start at index 1.
    const int current = layers.Current() ? layers.IndexOf(layers.Current()) : 0;
    const cad::TBox range = document.Range();
    std::vector<int> floors;
    if (allFloors)
        for (int i = 1; i < layers.Count(); ++i)
            floors.push_back(i);
    else if (current >= 1)
        floors.push_back(current);
    // Shared by the normal and the exception path. It uses the layer and range read above, before
    // the loop changes either.
    auto restore = [&] {
        document.SetRange(range);
        document.SetCurrentLayer(current, 0);
    };
    try {
        for (int layer : floors) {
            document.SetCurrentLayer(layer, 0);
            if (!emptyFloors && IsFloorLayerEmpty(document, layer))
                continue;
            document.SetRange(FloorLayerRange(document, layer, background));
            QPicture picture;
            {
                // The canvas lives in its own block so that recording is over before the picture
                // is replayed below.
                cad::TCADMetafileCanvas canvas(&picture);
                canvas.SetDocument(&document);
                canvas.BeginMetafile(true, 280, 200);
                canvas.DefaultZoomType = cad::ztZoomLimit;
                canvas.DrawDocument(false, false, 0);
                canvas.SetDocument(nullptr);
            }
            // Twice the reference resolution, for print.
            const int w = cad::TCADMetafileCanvas::MMToPixels(280), h = cad::TCADMetafileCanvas::MMToPixels(200);
            QImage image(2 * w, 2 * h, QImage::Format_RGB32);
            // A new QImage holds undefined pixels, so the paper colour must be laid down before
            // painting.
            image.fill(Qt::white);
            {
                // The painter must be destroyed before the image is saved, hence the inner block.
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(2, 2);
                p.drawPicture(0, 0, picture);
            }
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            pictures.push_back({Bytes(png.begin(), png.end()), layers.GetLayer(layer)->Name()});
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return pictures;
}

} // namespace kelvo::layout
