#pragma once
// The image resampling engine of the editor's pictures: a separable
// filter resampler (the Lanczos window among its filters) that keeps sharp
// edges when a large photograph is reduced to a thumbnail-like size.

#include <QImage>

namespace kelvo::wordprocessor {

// Filter codes as the callers pass them.
enum TResampleFilter : int {
    rfBox = 0,
    rfTriangle = 1,
    rfHermite = 2,
    rfBell = 3,
    rfSpline = 4,
    rfLanczos = 5,
    rfMitchell = 6,
};

class TResampleEngine {
public:
    // Copies the picture into the engine's source bitmap (as 32-bit ARGB).
    void LoadGraphic(const QImage &Graphic);
    // A new Width x Height picture made with the filter; a null picture for
    // an empty source or a size below one pixel.
    QImage Resample(int Width, int Height, int Filter) const;

private:
    QImage FSource;
};

} // namespace kelvo::wordprocessor
