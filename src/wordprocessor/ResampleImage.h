#pragma once
// The picture resampling engine: a scaled copy of one raster picture with a
// chosen filter kind. Standard C++ only; the conversions from and to QImage
// live in ResampleImageQt.h.
//
// The raster is the Windows device-independent bitmap: rows stored bottom-up
// and padded to 32 bits, 1-bit rows with the leftmost pixel in the most
// significant bit, 24-bit pixels blue, green, red, a palette for 1, 4 and
// 8 bits.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

namespace kelvo::wordprocessor {

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

struct TRGBQuad {
    uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
    bool operator==(const TRGBQuad &) const = default;
};

struct TSize {
    int cx = 0, cy = 0;
};

// Bytes of a row of Pixels pixels of Bits bits, padded to Alignment bits.
int BytesPerRow(int Pixels, int Bits, int Alignment);

// The filter kinds, by the numbers callers pass.
enum TResampleFilter : uint8_t {
    rfNone = 0,
    rfTriangle = 1,
    rfHermite = 2,
    rfBell = 3,
    rfSpline = 4,
    rfLanczos3 = 5,
    rfMitchell = 6,
    rfBox = 7,
    rfLinear = 8,
    rfFastLinear = 9,
    rfAreaBilinear = 10,
    rfAreaBicubic = 11,
    rfMonoBlackOnWhite = 12,
    rfMonoWhiteOnBlack = 13,
};

// The kernels of kinds rfTriangle .. rfLinear and their support radius.
double ResampleKernel(uint8_t Kind, double x);
double ResampleKernelRadius(uint8_t Kind);

// A device-independent bitmap with direct row access.
class TBitmap {
public:
    virtual ~TBitmap() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    TPixelFormat PixelFormat() const { return FFormat; }
    // Bytes of one stored row.
    int Stride() const { return FStride; }
    // Row Row counted from the top (rows are stored bottom-up).
    uint8_t *ScanLine(int Row) { return FBits.data() + size_t(FStride) * size_t(FHeight - 1 - Row); }
    const uint8_t *ScanLine(int Row) const { return FBits.data() + size_t(FStride) * size_t(FHeight - 1 - Row); }

    // A new format: pixels are converted to 24 and 32 bits; any other new
    // format starts black (a 1-bit bitmap with a black and white palette).
    void SetPixelFormat(TPixelFormat Format);
    // A new size; the overlap with the old picture is kept, the rest is 0.
    void SetSize(int Width, int Height);
    // The pixel at (x, y) (from the top) as a colour, through the palette.
    TRGBQuad PixelColor(int x, int y) const;

    virtual void Assign(const TBitmap &Source);

    std::vector<TRGBQuad> Palette;

private:
    void Allocate();

    int FWidth = 0, FHeight = 0, FStride = 0;
    TPixelFormat FFormat = pfDevice;
    std::vector<uint8_t> FBits;
};

class TResampleEngine {
public:
    class TBitmapEx : public TBitmap {
    public:
        int BitsPerPixel = 24;
        int RowSize = 0;
        bool Grayscale = false;

        // The copy has one of the formats 1, 8, 15, 16, 24 or 32 bits.
        void Assign(const TBitmap &Source) override;
        void DetectGrayPalette();
        bool IsGrayscale() const { return PixelFormat() == pf8bit && Grayscale; }
        void UpdateRowSize();
        void ChangePixelFormat(TPixelFormat Format);
        void SetSizeAndDepth(int Width, int Height, int Bits);
        // Device and custom formats to 24 bits, 4 to 8 bits, cached fields anew.
        void Normalise();
    };

    // The 8-bit intermediate raster of the gray and 1-bit passes.
    class TImageMask {
    public:
        int Width = 0, Height = 0, BitsPerPixel = 0, RowSize = 0;

        void Allocate(int AWidth, int AHeight, int ABitsPerPixel);
        void Clear();
        uint8_t *GetScanline(int Row) { return FRaster.data() + size_t(RowSize) * size_t(Height - 1 - Row); }
        const uint8_t *GetScanline(int Row) const
        {
            return FRaster.data() + size_t(RowSize) * size_t(Height - 1 - Row);
        }

    private:
        std::vector<uint8_t> FRaster;
    };

    TResampleEngine() = default;

    const TBitmapEx &Source() const { return FSource; }
    void LoadGraphic(const TBitmap &Graphic);
    // A BMP file read from the stream's current position; an invalid or
    // unsupported file raises EWarning and leaves the source empty.
    void LoadFromStream(std::istream &Stream);
    // A new picture of the size with the kind; nullptr when nothing was made
    // (empty source, both values negative, a kind above 13). A value of -1
    // keeps the proportions, 0 keeps the source's value.
    std::unique_ptr<TBitmapEx> Resample(const TSize &Size, uint8_t Kind) const;

private:
    TBitmapEx FSource;
};

// A BMP file's bitmap; EWarning when the data is no bitmap this reader knows.
void ReadBitmapFile(std::istream &Stream, TBitmap &Bitmap);

} // namespace kelvo::wordprocessor
