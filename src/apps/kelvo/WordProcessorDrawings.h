#pragma once
// The word processor's drawings read through the floor background's DXF
// reader (lines, polylines and the lines of inserted blocks).

#include "wordprocessor/WordProcessorPictures.h"

namespace kelvo::wp {

// The lines of a DXF file; none for a drawing without lines. Raises EWarning
// for a file that cannot be read.
TDrawingLines ReadDrawingLines(const std::string &path);
// Installs ReadDrawingLines as the word processor's drawing reader.
void RegisterDrawingReader();

} // namespace kelvo::wp
