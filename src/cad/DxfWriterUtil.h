#pragma once
// Pens, brushes and fonts of the CAD document turned into DXF line types,
// hatch patterns and text-style font files.

#include "cad/DxfWriter.h"

#include <memory>
#include <string>

namespace kelvo::cad {

// 0 "CONTINUOUS", 1 "Dash", 2 "Dot", 3 "DashDot", 4 "DashDotDot", else empty (style modulo 128).
std::string PenStyleToLineType(int style);
// A pen width in pixels (rounded, 1-13) to a line-weight index; 1 gives -2 (none written).
int PenWidthToLineWeight(double width);
// Adds the line type of a dashed pen style (1-4) to the writer; other styles add nothing.
void AddPenStyleLineType(TDxfWriter &writer, int style, double scale);
// The hatch pattern of a brush style; nullptr for the clear brush (1).
std::unique_ptr<TDxfHatchPattern> BrushStyleToHatchPattern(int style, double scale);
// FontName followed by " Bold" (style bit 1) and " Italic" (bit 2); empty stays empty.
std::string FontStyleName(const std::string &fontName, int style);
// The file name (without folder) of the installed font of that family and style,
// or the styled name when no such font is installed.
std::string FindFontFile(const std::string &fontName, int style);

}  // namespace kelvo::cad
