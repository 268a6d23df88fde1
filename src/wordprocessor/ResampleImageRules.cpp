/*
 * Holds the size requested for a picture and converts it between pixels, percent of the source and
 * centimetres. Width and Height are kept in the current unit, so Percent decides how the methods
 * read and write them, and GetPixelSize always leads back to pixels. SetSource has to come first,
 * because the ratio and the percentages are taken from the source size. The free functions at the
 * end translate between filter entries and kinds through one table.
 */
#include "wordprocessor/ResampleImageRules.h"

#include "lib/util/Rounding.h"

#include <algorithm>
#include <cmath>

namespace kelvo::wordprocessor {

namespace {

int RoundInt(double x) { return int(RoundHalfEven(x)); }

struct TFilterEntry {
    const char *Name;
    uint8_t Kind;
};

// The texts are also the keys that ResampleFilterKindOf compares, and the first element must stay
// the rfNone entry, since ResampleFilterEntries puts it at the head of both lists.
const TFilterEntry kFilterEntries[] = {
    {"<Nessuno>", rfNone},          {"Bilineare", rfAreaBilinear},
    {"Bicubico", rfAreaBicubic},    {"Hermite", rfHermite},
    {"Bell", rfBell},               {"Mitchell", rfMitchell},
    {"Nearest", rfBox},             {"Lanzcos", rfLanczos3},
    {"Nero su sfondo Bianco", rfMonoBlackOnWhite}, {"Bianco su sfondo nero", rfMonoWhiteOnBlack},
};

} // namespace

void TResampleImageRules::SetSource(int AWidth, int AHeight, int BitsPerPixel)
{
    SourceWidth = AWidth;
    SourceHeight = AHeight;
    SourceBits = BitsPerPixel;
    // A source without width leaves the ratio 0, which is tested before any division by it.
    Ratio = AWidth > 0 ? double(AHeight) / AWidth : 0;
    Width = AWidth;
    Height = AHeight;
}

void TResampleImageRules::SetMaxSize(double WidthCm, double HeightCm)
{
    MaxWidthCm = WidthCm > 0 ? WidthCm : 0;
    MaxHeightCm = HeightCm > 0 ? HeightCm : 0;
}

int TResampleImageRules::CmToPixelsX(double Cm) const { return RoundInt(DpiX * Cm / 2.54); }
int TResampleImageRules::CmToPixelsY(double Cm) const { return RoundInt(DpiY * Cm / 2.54); }

int TResampleImageRules::CmToSizeValue(bool Horizontal, double Cm) const
{
    // At 96 dpi 5 cm are 189 pixels (188.98 rounded); in percent mode with a source 400 pixels
    // wide that becomes 47.
    const int pixels = Horizontal ? CmToPixelsX(Cm) : CmToPixelsY(Cm);
    if (!Percent) return pixels;
    const int source = Horizontal ? SourceWidth : SourceHeight;
    return source > 0 ? RoundInt(pixels * 100.0 / source) : 0;
}

TSize TResampleImageRules::GetPixelSize() const
{
    if (Percent) return {RoundInt(SourceWidth * Width * 0.01), RoundInt(SourceHeight * Height * 0.01)};
    return {Width, Height};
}

int64_t TResampleImageRules::MemorySizeKB(int AWidth, int AHeight, int BitsPerPixel)
{
    // Rows are padded to whole 4-byte words: 101 pixels of 24 bits need 75.75, so 76 words or 304
    // bytes, and 100 such rows give 30 KB.
    return RoundHalfEven(AHeight * 4.0 * std::ceil(double(AWidth) * BitsPerPixel / 32) / 1024);
}

bool TResampleImageRules::ExceedsLimits() const
{
    return (MaxWidthCm > 0 && PixelsToCmX(SourceWidth) > MaxWidthCm) ||
           (MaxHeightCm > 0 && PixelsToCmY(SourceHeight) > MaxHeightCm);
}

void TResampleImageRules::OptimumScales(double &X, double &Y) const
{
    // The cap at 1 means the picture is never enlarged: 20 cm under a maximum of 15 cm gives 0.75.
    X = MaxWidthCm > 0 && SourceWidth > 0 ? std::min(1.0, MaxWidthCm / PixelsToCmX(SourceWidth)) : 1;
    Y = MaxHeightCm > 0 && SourceHeight > 0 ? std::min(1.0, MaxHeightCm / PixelsToCmY(SourceHeight)) : 1;
    if (FixRatio) X = Y = std::min(X, Y);
}

bool TResampleImageRules::ApplyOptimum()
{
    double x, y;
    OptimumScales(x, y);
    if (x == 1 && y == 1) return false;
    if (Percent) {
        Width = RoundInt(x * 100);
        Height = RoundInt(y * 100);
    } else {
        Width = RoundInt(x * SourceWidth);
        Height = RoundInt(y * SourceHeight);
    }
    return true;
}

void TResampleImageRules::EditSize(TSizeEdit Which, double Value)
{
    switch (Which) {
    case TSizeEdit::Width: Width = RoundInt(Value); break;
    case TSizeEdit::Height: Height = RoundInt(Value); break;
    case TSizeEdit::WidthCm: Width = CmToSizeValue(true, Value); break;
    case TSizeEdit::HeightCm: Height = CmToSizeValue(false, Value); break;
    }
    // In percent both sides carry the same number; in pixels with ratio 0.75 a width of 800 sets
    // the height to 600.
    if (!FixRatio) return;
    if (Which == TSizeEdit::Width || Which == TSizeEdit::WidthCm)
        Height = Percent ? Width : RoundInt(Ratio * Width);
    else
        Width = (Percent || Ratio == 0) ? Height : RoundInt(Height / Ratio);
}

void TResampleImageRules::SetFixRatio(bool Checked)
{
    FixRatio = Checked;
    if (!Checked) return;
    if (Percent) {
        Width = Height = std::min(Width, Height);
    } else if ((Ratio > 1) == (Height < Width)) {
        // The width is kept when the requested shape is oriented differently from the source. With
        // ratio 0.5 and 100 x 80 they agree, so the height stays and the width becomes 160.
        Height = RoundInt(Width * Ratio);
    } else {
        Width = Ratio == 0 ? Height : RoundInt(Height / Ratio);
    }
}

void TResampleImageRules::SetPercent(bool APercent)
{
    if (APercent == Percent) return;
    if (APercent) {
        Width = SourceWidth > 0 ? RoundInt(Width * 100.0 / SourceWidth) : 0;
        Height = SourceHeight > 0 ? RoundInt(Height * 100.0 / SourceHeight) : 0;
    } else {
        // GetPixelSize looks at Percent, so the flag may change only after this conversion.
        const TSize pixels = GetPixelSize();
        Width = pixels.cx;
        Height = pixels.cy;
    }
    Percent = APercent;
}

std::vector<std::string> ResampleFilterEntries(bool OneBit)
{
    std::vector<std::string> entries{kFilterEntries[0].Name};
    for (const TFilterEntry &e : kFilterEntries) {
        const bool mono = e.Kind == rfMonoBlackOnWhite || e.Kind == rfMonoWhiteOnBlack;
        if (e.Kind != rfNone && mono == OneBit) entries.push_back(e.Name);
    }
    return entries;
}

uint8_t ResampleFilterKindOf(const std::string &Entry)
{
    for (const TFilterEntry &e : kFilterEntries)
        if (Entry == e.Name) return e.Kind;
    return rfNone;
}

int ResampleFilterIndexOf(const std::vector<std::string> &Entries, uint8_t Kind)
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (ResampleFilterKindOf(Entries[i]) == Kind) return int(i);
    return -1;
}

} // namespace kelvo::wordprocessor
