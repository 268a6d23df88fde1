/*
 * Resizes an image with a choice of smoothing filters, as two one-dimensional passes. LoadGraphic
 * must come first: it keeps the source that Resample reads without altering it, so one load serves
 * several sizes. Resample builds one table of source positions and weights per axis, blends each
 * row to the new width in floating point, then blends those rows down to the new height. Rounding
 * to bytes happens once, at the end.
 */
#include "wordprocessor/ResampleEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo::wordprocessor {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sinc(double x)
{
    // The limit at zero is 1; the division below would give 0/0.
    if (x == 0) return 1;
    x *= kPi;
    return std::sin(x) / x;
}

// The filter's support (radius in source pixels at scale 1) and weight.
double Support(int Filter)
{
    switch (Filter) {
    case rfBox: return 0.5;
    case rfTriangle: return 1;
    case rfHermite: return 1;
    case rfBell: return 1.5;
    case rfSpline: return 2;
    case rfMitchell: return 2;
    default: return 3;  // Lanczos 3
    }
}

double Weight(int Filter, double x)
{
    // The filters are symmetric, so the branches handle only non-negative distances.
    x = std::fabs(x);
    switch (Filter) {
    case rfBox: return x <= 0.5 ? 1 : 0;
    case rfTriangle: return x < 1 ? 1 - x : 0;
    case rfHermite: return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
    case rfBell:
        if (x < 0.5) return 0.75 - x * x;
        if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
        return 0;
    case rfSpline:
        if (x < 1) return (0.5 * x - 1) * x * x + 2.0 / 3;
        if (x < 2) return std::pow(2 - x, 3) / 6;
        return 0;
    case rfMitchell: {
        // Both cubic pieces give 1/18 at x = 1, so the curve has no step there.
        constexpr double B = 1.0 / 3, C = 1.0 / 3;
        if (x < 1)
            return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
        if (x < 2)
            return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) /
                   6;
        return 0;
    }
    default: return x < 3 ? Sinc(x) * Sinc(x / 3) : 0;
    }
}

struct TContribution {
    int First = 0;
    std::vector<double> Weights;
};

// For every destination position, the source pixels it takes and their
// normalised weights; a reduction widens the filter by the scale.
std::vector<TContribution> Contributions(int SourceSize, int DestSize, int Filter)
{
    // Above 1 enlarges, below 1 reduces. Callers must pass positive sizes, as this is a divisor
    // here and below.
    const double scale = double(DestSize) / SourceSize;
    const double width = scale < 1 ? Support(Filter) / scale : Support(Filter);
    const double fscale = scale < 1 ? scale : 1;
    std::vector<TContribution> out(DestSize);
    for (int i = 0; i < DestSize; ++i) {
        // Pixel centres lie at half positions. Reducing 4 pixels to 2 with the triangle filter
        // gives scale 0.5 and width 2; for i = 0 the centre is 0.5, the range -2..3 is cut to
        // 0..3, and the raw weights 0.75, 0.75, 0.25, 0 become 3/7, 3/7, 1/7, 0.
        const double center = (i + 0.5) / scale - 0.5;
        const int left = int(std::floor(center - width)), right = int(std::ceil(center + width));
        TContribution &c = out[i];
        c.First = std::max(left, 0);
        const int last = std::min(right, SourceSize - 1);
        double total = 0;
        for (int j = c.First; j <= last; ++j) {
            const double w = Weight(Filter, (center - j) * fscale);
            c.Weights.push_back(w);
            total += w;
        }
        // Dividing by the sum keeps brightness even where the image edge cuts off part of the
        // filter. A zero sum falls back to a plain average.
        if (total != 0)
            for (double &w : c.Weights) w /= total;
        else if (!c.Weights.empty())
            c.Weights.assign(c.Weights.size(), 1.0 / c.Weights.size());
    }
    return out;
}

// Mitchell and Lanczos have negative weights, so sums can leave the byte range: -3.2 becomes 0 and
// 260.4 becomes 255.
unsigned char Clamp(double v) { return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L)); }

} // namespace

void TResampleEngine::LoadGraphic(const QImage &Graphic)
{
    // The fixed 32-bit format is what lets Resample read scan lines as QRgb.
    FSource = Graphic.isNull() ? QImage() : Graphic.convertToFormat(QImage::Format_ARGB32);
}

QImage TResampleEngine::Resample(int Width, int Height, int Filter) const
{
    if (FSource.isNull() || FSource.width() <= 0 || FSource.height() <= 0 || Width <= 0 || Height <= 0)
        return QImage();
    const int sw = FSource.width(), sh = FSource.height();
    const std::vector<TContribution> cx = Contributions(sw, Width, Filter), cy = Contributions(sh, Height, Filter);

    // Horizontal pass into a floating buffer, then vertical into the result.
    std::vector<double> mid(size_t(Width) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(FSource.constScanLine(y));
        for (int x = 0; x < Width; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            const TContribution &c = cx[x];
            for (size_t k = 0; k < c.Weights.size(); ++k) {
                const QRgb p = row[c.First + int(k)];
                const double w = c.Weights[k];
                a += w * qAlpha(p);
                r += w * qRed(p);
                g += w * qGreen(p);
                b += w * qBlue(p);
            }
            double *m = &mid[(size_t(y) * Width + x) * 4];
            m[0] = a, m[1] = r, m[2] = g, m[3] = b;
        }
    }
    QImage out(Width, Height, QImage::Format_ARGB32);
    for (int y = 0; y < Height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        const TContribution &c = cy[y];
        for (int x = 0; x < Width; ++x) {
            double v[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < c.Weights.size(); ++k) {
                const double *m = &mid[(size_t(c.First + int(k)) * Width + x) * 4];
                for (int i = 0; i < 4; ++i) v[i] += c.Weights[k] * m[i];
            }
            // Alpha is stored first but qRgba takes it last.
            row[x] = qRgba(Clamp(v[1]), Clamp(v[2]), Clamp(v[3]), Clamp(v[0]));
        }
    }
    return out;
}

} // namespace kelvo::wordprocessor
