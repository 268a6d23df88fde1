#pragma once
// What a CAD settings dialog shows, and how a window names the dialog it opens.

#include "cad/CADMath.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace kelvo::cad {

class TCADDocument;

enum TCADShowElement { vePageSetup, veSnap, veGrid, veOSnap, veOptions, veCustom1, veCustom2, veCustom3, veCustom4 };
using TCADShowElements = uint16_t;
constexpr TCADShowElements ShowBit(TCADShowElement e) { return static_cast<TCADShowElements>(1u << e); }

// Creates and runs a settings dialog (document, page, plane or none, elements, unit text);
// answers whether the user applied changes.
using TCADSetupFormRunner =
    std::function<bool(TCADDocument *, int, const TCADPlane *, TCADShowElements, const QString &)>;

} // namespace kelvo::cad
