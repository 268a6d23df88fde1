#pragma once
// The word processor's drawings and metafiles read through the floor
// background's readers: DXF (lines, polylines and the lines of inserted
// blocks), DWG (written out as DXF first), WMF and EMF (drawn on white).

#include "wordprocessor/WordProcessorPictures.h"

namespace kelvo::wp {

// The lines of a DXF or DWG file (by its first bytes); none for a drawing
// without lines. Raises EWarning for a file that cannot be read.
TDrawingLines ReadDrawingLines(const std::string &path);
// A WMF or EMF file drawn as a picture on white. Raises EWarning for a file
// that cannot be read.
QImage ReadMetafilePicture(const std::string &path);
// Installs both as the word processor's readers.
void RegisterPictureReaders();

} // namespace kelvo::wp
