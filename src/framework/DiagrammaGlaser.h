#pragma once
// The structure calculator's section and Glaser diagram painted into a
// picture: the layers with their hatch patterns, the boundaries, numbers,
// axes and the monthly curves, turned by 90 degrees for floors and roofs.
// Structure sheets and the condensation-check windows show it.

#include "engine/envelope/KelvoEngine.h"
#include "lib/util/Variant.h"

#include <QImage>

namespace kelvo::framework {

// The diagram as a 24-bit picture of its size (turned when it says so).
QImage PaintDiagrammaGlaser(const engine::TDiagrammaGlaser &Diagram);
// The same as a PNG file.
Bytes DiagrammaGlaserPng(const engine::TDiagrammaGlaser &Diagram);

} // namespace kelvo::framework
