#pragma once
// The resampling engine's bitmaps from and to Qt pictures (JPEG, PNG, BMP,
// GIF, TIFF as QImage reads them).

#include "wordprocessor/ResampleImage.h"

class QImage;

namespace kelvo::wordprocessor {

// Opaque colour pictures become 24-bit (as a JPEG does), pictures with alpha
// 32-bit, indexed ones 1- or 8-bit with their palette, 16-bit ones 5-5-5 or
// 5-6-5; any other format 24-bit.
TBitmap BitmapFromQImage(const QImage &Image);
QImage QImageFromBitmap(const TBitmap &Bitmap);

} // namespace kelvo::wordprocessor
