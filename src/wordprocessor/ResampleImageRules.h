#pragma once
// The rules of the "Scala immagine" dialog without its window: the requested
// size in pixels or percent, centimetres at the screen's resolution, the
// fixed proportions, the optimum under a recommended maximum size, the
// memory a size takes and the list of filters.

#include "wordprocessor/ResampleImage.h"

#include <string>
#include <vector>

namespace kelvo::wordprocessor {

class TResampleImageRules {
public:
    enum class TSizeEdit { Width, Height, WidthCm, HeightCm };

    // A new picture: its size and bits per pixel; the requested size becomes
    // the source's, in pixels.
    void SetSource(int Width, int Height, int BitsPerPixel);
    bool HasPicture() const { return SourceWidth > 0 && SourceHeight > 0; }
    // Each value kept when above 0, else 0.
    void SetMaxSize(double WidthCm, double HeightCm);

    double PixelsToCmX(double Pixels) const { return Pixels * 2.54 / DpiX; }
    double PixelsToCmY(double Pixels) const { return Pixels * 2.54 / DpiY; }
    int CmToPixelsX(double Cm) const;
    int CmToPixelsY(double Cm) const;
    // The value of the width (or height) edit for a length in cm.
    int CmToSizeValue(bool Horizontal, double Cm) const;
    // The requested size in pixels.
    TSize GetPixelSize() const;
    static int64_t MemorySizeKB(int Width, int Height, int BitsPerPixel);

    bool ExceedsLimits() const;
    // The scales that bring the picture within the maximum size (1 where it
    // fits or no maximum is set), the smaller for both with fixed proportions.
    void OptimumScales(double &X, double &Y) const;
    // CalculateOptimum's change of the size; false (nothing changed) when
    // both scales are 1.
    bool ApplyOptimum();

    // A typed value (Null counts as 0), the other side following with fixed
    // proportions.
    void EditSize(TSizeEdit Which, double Value);
    // "Mantieni proporzioni" ticked or cleared.
    void SetFixRatio(bool Checked);
    // "%" (true) or "Punti" (false) for the width and height edits.
    void SetPercent(bool Percent);

    int SourceWidth = 0, SourceHeight = 0, SourceBits = 24;
    double Ratio = 0;  // source height / width
    bool Percent = false;
    int Width = 0, Height = 0;  // in the current unit
    double DpiX = 96, DpiY = 96;
    double MaxWidthCm = 0, MaxHeightCm = 0;
    bool FixRatio = true;
};

// The entries of "Algoritmo di ricampionamento:", "<Nessuno>" first.
std::vector<std::string> ResampleFilterEntries(bool OneBit);
// The engine kind of an entry; rfNone for the first and for unknown ones.
uint8_t ResampleFilterKindOf(const std::string &Entry);
// The first entry with the kind, -1 when none has it.
int ResampleFilterIndexOf(const std::vector<std::string> &Entries, uint8_t Kind);

} // namespace kelvo::wordprocessor
