#pragma once
// Background gradients of the CAD canvases, painted with Qt.

#include "cad/CADTypes.h"

class QPainter;
class QRect;

namespace kelvo::cad {

// Paints the gradient over the rectangle; nothing without colours.
void PaintGradient(QPainter &painter, const QRect &rect, const TCADGradientInfo &info);

} // namespace kelvo::cad
