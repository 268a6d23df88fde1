/*
 * Copies pictures between QImage and the bottom-up raster of TBitmap, in both directions. On the
 * way in the image is first brought to a format whose pixel bytes match one of the raster's; then
 * format, size and palette are set and the rows are copied whole. On the way out the format is
 * mapped back and the colour table filled again. ScanLine counts rows from the top on both sides,
 * so neither direction has to flip the picture.
 */
#include "wordprocessor/ResampleImageQt.h"

#include <QImage>

#include <cstring>

namespace kelvo::wordprocessor {

namespace {

std::vector<TRGBQuad> PaletteOf(const QImage &Image)
{
    std::vector<TRGBQuad> palette;
    for (const QRgb c : Image.colorTable())
        palette.push_back({uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c)), 0});
    return palette;
}

// A palette shorter than Entries is filled up with black, so an index past its end still finds a
// colour.
QList<QRgb> ColorTableOf(const TBitmap &Bitmap, int Entries)
{
    QList<QRgb> table;
    for (int i = 0; i < Entries; ++i) {
        const TRGBQuad c = size_t(i) < Bitmap.Palette.size() ? Bitmap.Palette[size_t(i)] : TRGBQuad{};
        table.push_back(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
    }
    return table;
}

} // namespace

TBitmap BitmapFromQImage(const QImage &Image)
{
    TBitmap b;
    if (Image.isNull()) return b;
    QImage img;
    TPixelFormat format;
    switch (Image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        // The two mono formats differ in bit order; after this the leftmost pixel is in the most
        // significant bit, as the raster stores it.
        img = Image.convertToFormat(QImage::Format_Mono);
        format = pf1bit;
        break;
    case QImage::Format_Indexed8:
        img = Image;
        format = pf8bit;
        break;
    case QImage::Format_Grayscale8: {
        img = Image;
        format = pf8bit;
        break;
    }
    case QImage::Format_RGB555:
        img = Image;
        format = pf15bit;
        break;
    case QImage::Format_RGB16:
        img = Image;
        format = pf16bit;
        break;
    default:
        if (Image.hasAlphaChannel()) {
            img = Image.convertToFormat(QImage::Format_ARGB32);
            format = pf32bit;
        } else {
            // BGR888 has blue first in memory, the byte order of a 24-bit raster row, so no
            // channels need swapping.
            img = Image.convertToFormat(QImage::Format_BGR888);
            format = pf24bit;
        }
        break;
    }
    // The format is set while the bitmap is still empty, so there are no pixels to convert.
    b.SetPixelFormat(format);
    b.SetSize(img.width(), img.height());
    // A Grayscale8 image has no colour table to copy, so a ramp is made in which index 128 is the
    // gray (128, 128, 128).
    if (Image.format() == QImage::Format_Grayscale8) {
        b.Palette.resize(256);
        for (int i = 0; i < 256; ++i) b.Palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    } else if (format == pf1bit || format == pf8bit) {
        b.Palette = PaletteOf(img);
    }
    // Both store whole pixels from the row's first byte; the raster's rows
    // are padded to 32 bits, QImage's too, but the lengths may differ.
    const size_t bytes = size_t(std::min<qsizetype>(img.bytesPerLine(), b.Stride()));
    for (int y = 0; y < img.height(); ++y) std::memcpy(b.ScanLine(y), img.constScanLine(y), bytes);
    return b;
}

QImage QImageFromBitmap(const TBitmap &Bitmap)
{
    if (Bitmap.Empty()) return QImage();
    QImage::Format format;
    switch (Bitmap.PixelFormat()) {
    case pf1bit: format = QImage::Format_Mono; break;
    case pf8bit: format = QImage::Format_Indexed8; break;
    case pf15bit: format = QImage::Format_RGB555; break;
    case pf16bit: format = QImage::Format_RGB16; break;
    case pf32bit: format = QImage::Format_ARGB32; break;
    case pf24bit: format = QImage::Format_BGR888; break;
    default: {
        // 4-bit and the rest: by colour.
        QImage img(Bitmap.Width(), Bitmap.Height(), QImage::Format_RGB32);
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x) {
                const TRGBQuad c = Bitmap.PixelColor(x, y);
                img.setPixel(x, y, qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
            }
        return img;
    }
    }
    QImage img(Bitmap.Width(), Bitmap.Height(), format);
    // A new indexed QImage starts with an empty colour table; it gets every index the format can
    // hold, 2 or 256.
    if (format == QImage::Format_Mono) img.setColorTable(ColorTableOf(Bitmap, 2));
    if (format == QImage::Format_Indexed8) img.setColorTable(ColorTableOf(Bitmap, 256));
    const size_t bytes = size_t(std::min<qsizetype>(img.bytesPerLine(), Bitmap.Stride()));
    for (int y = 0; y < Bitmap.Height(); ++y) std::memcpy(img.scanLine(y), Bitmap.ScanLine(y), bytes);
    if (format == QImage::Format_ARGB32) {
        // The raster's fourth byte is no alpha: the picture is opaque.
        for (int y = 0; y < img.height(); ++y) {
            auto *p = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) p[x] |= 0xFF000000u;
        }
    }
    return img;
}

} // namespace kelvo::wordprocessor
