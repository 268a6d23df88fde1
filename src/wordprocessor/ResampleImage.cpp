/*
 * Resizes raster pictures and reads the BMP files they can come from. Resample works out the
 * target size, prepares a bitmap in the source's format and hands both to ResampleTo, which picks
 * a path by Kind and source format. That path converts pixels where their stored values cannot be
 * blended, views the rasters through TPlane and runs one of the point, kernel, area or linear
 * resamplers. All of it reads the normalised copy in FSource, so LoadGraphic or LoadFromStream has
 * to come first; with an empty source Resample returns null.
 */
#include "wordprocessor/ResampleImage.h"

#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <istream>

namespace kelvo::wordprocessor {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Storage size, not colour depth: pf15bit and pf16bit both take 16 bits. Callers that divide by 8
// for a byte count need a format of at least 8 bits, since 1 / 8 and 4 / 8 give 0.
int FormatBits(TPixelFormat Format)
{
    switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;  // 24 bits, and the device and custom formats as stored here
    }
}

// Needed wherever weights can be negative: rounded sums may then leave 0..255, and a bare cast
// would wrap, turning 260 into 4.
inline uint8_t ClampByte(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Trunc(x), plus 1 when x has a positive fractional part.
inline int CeilInt(double x)
{
    const int t = int(std::trunc(x));
    return x - t > 0 ? t + 1 : t;
}

inline int Round(double x) { return int(RoundHalfEven(x)); }
inline int TruncInt(double x) { return int(std::trunc(x)); }

// The leftmost pixel sits in the highest bit of its byte: x = 10 reads byte 1 with mask 0x80 >> 2
// = 0x20.
inline bool Bit(const uint8_t *Row, int x) { return (Row[x >> 3] & (0x80 >> (x & 7))) != 0; }
inline void SetBit(uint8_t *Row, int x) { Row[x >> 3] |= uint8_t(0x80 >> (x & 7)); }
inline void ClearBit(uint8_t *Row, int x) { Row[x >> 3] &= uint8_t(~(0x80 >> (x & 7))); }

// 5-bit and 6-bit channels widened by repeating their high bits.
inline uint8_t Expand5(unsigned v) { return uint8_t((v << 3) | (v >> 2)); }
// The repeated bits make the ends exact: 63 gives 252 | 3 = 255, and 0 stays 0.
inline uint8_t Expand6(unsigned v) { return uint8_t((v << 2) | (v >> 4)); }

// a + Floor((b - a) * f / 2^17), also for negative differences.
inline int Lerp17(int a, int b, int f) { return a + ((b - a) * f >> 17); }

// sin(pi x) / (pi x), the building block of the Lanczos kernel. The value at 0 is the limit,
// returned directly because the formula would divide 0 by 0.
double Sinc(double x)
{
    if (x == 0) return 1;
    x *= kPi;
    return std::sin(x) / x;
}

// A picture's rows as plain bytes: Channels bytes a pixel in its first
// Channels bytes of every PixelBytes.
struct TPlane {
    uint8_t *Row0 = nullptr;  // the top row
    ptrdiff_t Step = 0;       // from a row to the one below
    int Width = 0, Height = 0, PixelBytes = 1;
    uint8_t *Row(int y) const { return Row0 + Step * y; }
};

// The plane only points into the bitmap, so it has to be taken after the last format or size
// change and must not outlive the bitmap. An empty bitmap keeps a null Row0, and ScanLine is not
// called for it.
TPlane PlaneOf(TBitmap &B)
{
    TPlane p;
    p.Width = B.Width();
    p.Height = B.Height();
    p.PixelBytes = FormatBits(B.PixelFormat()) / 8;
    if (p.Height > 0) {
        p.Row0 = B.ScanLine(0);
        // Negative because the rows lie bottom-up in memory: the row below on screen is one stride
        // earlier.
        p.Step = -ptrdiff_t(B.Stride());
    }
    return p;
}

TPlane PlaneOf(TResampleEngine::TImageMask &M)
{
    TPlane p;
    p.Width = M.Width;
    p.Height = M.Height;
    p.PixelBytes = 1;
    if (M.Height > 0) {
        p.Row0 = M.GetScanline(0);
        p.Step = -ptrdiff_t(M.RowSize);
    }
    return p;
}

// ---------------------------------------------------------------------------
// Kernel resampling

struct TContributor {
    // Already brought into 0..SrcSize - 1, so the passes index with it unchecked.
    int Pixel;
    // May be negative in the outer parts of the Lanczos and Mitchell kernels.
    int Weight;
};

struct TContributorList {
    std::vector<TContributor> P;
};

// One list per target index: the source indices (mirrored at the edges) and
// their weights, kernel value x 256, rounded; zero weights left out.
std::vector<TContributorList> BuildContributors(int SrcSize, int DstSize, uint8_t Kind)
{
    const double r = ResampleKernelRadius(Kind);
    // Maps the first and last target index onto the first and last source index: from 5 to 9
    // pixels the scale is 8 / 4 = 2, and target 3 is centred on source 1.5. With a size of 1 that
    // formula would divide by zero here or give a scale of 0 to divide by below, so the plain
    // ratio is used.
    const double scale =
        (SrcSize == 1 || DstSize == 1) ? double(DstSize) / SrcSize : double(DstSize - 1) / double(SrcSize - 1);
    std::vector<TContributorList> lists(static_cast<size_t>(DstSize));
    const bool enlarge = scale >= 1;
    // When reducing, the kernel is stretched by 1 / scale so that every source pixel under a
    // target pixel has a say; at scale 0.5 a radius of 1 becomes 2.
    const double R = enlarge ? r : r / scale;
    const double f = enlarge ? 1 : 1 / scale;
    // The most integers a closed window of width 2R can hold. The loop below visits up to two
    // more, but those lie outside the kernel's radius and get weight 0.
    const size_t capacity = size_t(TruncInt(2 * R + 1));
    for (int i = 0; i < DstSize; ++i) {
        std::vector<TContributor> &list = lists[size_t(i)].P;
        list.reserve(capacity);
        const double c = i / scale;
        const int lo = int(std::floor(c - R)), hi = CeilInt(c + R);
        for (int j = lo; j <= hi; ++j) {
            // Dividing by f keeps the sum near 256 although more pixels take part. Triangle, 9 to
            // 5 pixels, i = 1: c = 2 and f = 2, so sources 0 to 4 get 0, 64, 128, 64, 0.
            const int w = enlarge ? Round(ResampleKernel(Kind, c - j) * 256)
                                  : Round(ResampleKernel(Kind, (c - j) / f) * 256 / f);
            if (w == 0) continue;
            assert(list.size() < capacity);
            if (list.size() >= capacity) break;
            int n = j < 0 ? -j : j >= SrcSize ? 2 * SrcSize - 1 - j : j;
            // Mirroring alone can overshoot a source narrower than the window: with SrcSize 2, j =
            // -3 becomes 3 and is clamped to 1.
            n = std::clamp(n, 0, SrcSize - 1);
            list.push_back({n, w});
        }
    }
    return lists;
}

// The two passes over Channels channels; the target gets every channel's
// value, or the one value in all its PixelBytes when Spread is set.
void KernelResample(const TPlane &Src, const TPlane &Dst, int Channels, uint8_t Kind, bool Spread)
{
    // Horizontal first, into an 8-bit intermediate, then vertical. Each pass costs the window's
    // width per value instead of its area, at the price of one extra rounding to bytes in between.
    const int sw = Src.Width, sh = Src.Height, dw = Dst.Width, dh = Dst.Height;
    TResampleEngine::TBitmapEx work;  // the intermediate: target width x source height
    // Channels are stored side by side as single bytes, so the vertical pass can treat a row as dw
    // * Channels independent values.
    work.SetSizeAndDepth(dw * Channels, sh, 8);
    const TPlane mid = PlaneOf(static_cast<TBitmap &>(work));
    {
        const std::vector<TContributorList> lists = BuildContributors(sw, dw, Kind);
        for (int y = 0; y < sh; ++y) {
            const uint8_t *s = Src.Row(y);
            uint8_t *d = mid.Row(y);
            for (int i = 0; i < dw; ++i) {
                const std::vector<TContributor> &list = lists[size_t(i)].P;
                // Room for four channels; Channels must not exceed that.
                int W = 0, S[4] = {0, 0, 0, 0};
                for (const TContributor &c : list) {
                    W += c.Weight;
                    const uint8_t *p = s + size_t(c.Pixel) * size_t(Src.PixelBytes);
                    for (int ch = 0; ch < Channels; ++ch) S[ch] += c.Weight * p[ch];
                }
                // Dividing by the actual weight sum removes the error of the rounded weights, so a
                // flat area keeps its value even if they add up to 255 or 257. A sum of 0 would be
                // a division by zero and falls back to the nominal 256.
                for (int ch = 0; ch < Channels; ++ch) d[i * Channels + ch] = ClampByte(W != 0 ? S[ch] / W : S[ch] / 256);
            }
        }
    }
    const std::vector<TContributorList> lists = BuildContributors(sh, dh, Kind);
    const int rowBytes = dw * Channels;
    // One running sum per byte of the row, so each contributing row is read straight through once
    // instead of column by column.
    std::vector<int> S(static_cast<size_t>(rowBytes));
    for (int y = 0; y < dh; ++y) {
        const std::vector<TContributor> &list = lists[size_t(y)].P;
        std::fill(S.begin(), S.end(), 0);
        int W = 0;
        for (const TContributor &c : list) {
            W += c.Weight;
            const uint8_t *m = mid.Row(c.Pixel);
            for (int k = 0; k < rowBytes; ++k) S[size_t(k)] += c.Weight * m[k];
        }
        uint8_t *d = Dst.Row(y);
        for (int x = 0; x < dw; ++x)
            for (int ch = 0; ch < Channels; ++ch) {
                const int s = S[size_t(x * Channels + ch)];
                const uint8_t v = ClampByte(W != 0 ? s / W : s / 256);
                if (Spread)
                    for (int k = 0; k < Dst.PixelBytes; ++k) d[x * Dst.PixelBytes + k] = v;
                else
                    d[x * Dst.PixelBytes + ch] = v;
            }
    }
}

// ---------------------------------------------------------------------------
// Area coverage

double CubicWeight(double a)
{
    // The cubic convolution kernel with parameter -1, for a >= 0. It is 1 at 0 and 0 at 1 and 2,
    // so sampling exactly on a pixel returns that pixel. Halfway between pixels the four weights
    // are -0.125, 0.625, 0.625, -0.125, which add up to 1.
    if (a <= 1) return (a - 2) * a * a + 1;
    if (a <= 2) return ((-a + 5) * a - 8) * a + 4;
    return 0;
}

// Interpolates between p1 and p2 at t in 0..1, with p0 and p3 as outer neighbours. The negative
// outer weights overshoot at edges: 0, 255, 255, 0 at t = 0.5 gives 318.75, which the limits bring
// back to 255.
double CubicConvolution(double p0, double p1, double p2, double p3, double t, double lo, double hi)
{
    const double v = p0 * CubicWeight(t + 1) + p1 * CubicWeight(t) + p2 * CubicWeight(1 - t) + p3 * CubicWeight(2 - t);
    return v < lo ? lo : v > hi ? hi : v;
}

struct TSegment {
    double Length;
    double Fraction;  // where the cell is sampled: 1 on a source boundary
    int Source;       // the source index the segment lies in
    int Target;       // the target index it belongs to
    bool OnTarget;    // it ends on a target boundary
};

// The segments of one direction, in order: each ends on the next target
// boundary or on the next source boundary, whichever comes first.
std::vector<TSegment> AreaSegments(int SrcSize, int DstSize, double Ratio)
{
    std::vector<TSegment> segs;
    // Each segment advances either the source or the target index, so there are never more than
    // this; the loop uses the same bound to stop.
    segs.reserve(size_t(SrcSize + DstSize));
    // Both are positions in source pixels: prev is where the last segment ended, T the next target
    // boundary. From 3 to 2 pixels Ratio is 1.5, and the segments have lengths 1, 0.5, 0.5, 1: the
    // first two belong to target 0, the others to target 1.
    double prev = 0, T = Ratio;
    int s = 0, x = 0;
    while (x < DstSize && segs.size() < size_t(SrcSize + DstSize)) {
        const double S = s + 1;
        // T is built by repeated addition and may land a hair past a source boundary it should
        // meet. The tolerance counts that as a hit instead of cutting off a sliver that would read
        // the next source pixel.
        if (T <= S + 0.0001) {
            segs.push_back({T - prev, T - s, std::min(s, SrcSize - 1), x, true});
            prev = T;
            T += Ratio;
            ++x;
        } else {
            segs.push_back({S - prev, 1, std::min(s, SrcSize - 1), x, false});
            prev = S;
            ++s;
        }
    }
    return segs;
}

// Bilinear or bicubic sampling at the far corner of each cell, each cell
// weighted by its area; Channels bytes per pixel of PixelBytes.
void ResampleArea(const TPlane &Src, const TPlane &Dst, int Channels, bool Bicubic)
{
    // Every pair of a vertical and a horizontal segment is a cell lying in one source pixel and
    // one target pixel. A target pixel is the sum of its cells' values times their areas, divided
    // by its own area in source pixels.
    const int sw = Src.Width, sh = Src.Height, dw = Dst.Width, dh = Dst.Height;
    const double rx = double(sw) / dw, ry = double(sh) / dh;
    // True for a direction that enlarges. Only there are neighbours blended; a reducing direction
    // takes the source pixel itself, which makes the result a plain coverage average.
    const bool horz = rx < 1, vert = ry < 1;
    const std::vector<TSegment> hsegs = AreaSegments(sw, dw, rx);
    const std::vector<TSegment> vsegs = AreaSegments(sh, dh, ry);
    const double inv = 1 / (rx * ry);
    const int pb = Src.PixelBytes;
    // One target row of sums is enough because the vertical segments come in order and each target
    // row is finished before the next begins.
    std::vector<double> acc(size_t(dw) * size_t(Channels), 0.0);
    // Out-of-range columns repeat the edge pixel, so the sampling code below may ask for s - 1 or
    // s + 2 freely; rowAt does the same for rows.
    auto p = [&](const uint8_t *row, int c, int ch) -> double {
        return row[size_t(std::clamp(c, 0, sw - 1)) * size_t(pb) + size_t(ch)];
    };
    auto rowAt = [&](int j) { return Src.Row(std::clamp(j, 0, sh - 1)); };
    for (const TSegment &vs : vsegs) {
        const int j = vs.Source;
        const double v = vs.Fraction;
        const uint8_t *r0 = rowAt(j), *r1 = rowAt(j + 1), *rm = rowAt(j - 1), *r2 = rowAt(j + 2);
        for (const TSegment &hs : hsegs) {
            const int s = hs.Source;
            const double u = hs.Fraction, weight = hs.Length * vs.Length;
            double *a = &acc[size_t(hs.Target) * size_t(Channels)];
            for (int ch = 0; ch < Channels; ++ch) {
                double value;
                if (!Bicubic) {
                    if (horz && vert)
                        value = (1 - v) * ((1 - u) * p(r0, s, ch) + u * p(r0, s + 1, ch)) +
                                v * ((1 - u) * p(r1, s, ch) + u * p(r1, s + 1, ch));
                    else if (horz)
                        value = (1 - u) * p(r0, s, ch) + u * p(r0, s + 1, ch);
                    else if (vert)
                        value = (1 - v) * p(r0, s, ch) + v * p(r1, s, ch);
                    else
                        value = p(r0, s, ch);
                } else {
                    auto along = [&](const uint8_t *row) {
                        return CubicConvolution(p(row, s - 1, ch), p(row, s, ch), p(row, s + 1, ch), p(row, s + 2, ch),
                                                u, 0, 255);
                    };
                    // Four horizontal results, rounded to whole values, feed the vertical cubic.
                    if (horz && vert)
                        value = CubicConvolution(Round(along(rm)), Round(along(r0)), Round(along(r1)), Round(along(r2)),
                                                 v, 0, 255);
                    else if (horz)
                        value = along(r0);
                    else if (vert)
                        value = CubicConvolution(p(rm, s, ch), p(r0, s, ch), p(r1, s, ch), p(r2, s, ch), v, 0, 255);
                    else
                        value = p(r0, s, ch);
                }
                a[ch] += value * weight;
            }
        }
        // A segment ending on a target boundary completes the target row.
        if (vs.OnTarget) {
            uint8_t *d = Dst.Row(vs.Target);
            for (int x = 0; x < dw; ++x)
                for (int ch = 0; ch < Channels; ++ch) {
                    double &a = acc[size_t(x) * size_t(Channels) + size_t(ch)];
                    // inv turns the area sum into an average: reducing 3 to 2 in one direction,
                    // target 0 gets (1 * p0 + 0.5 * p1) / 1.5. The sum is then cleared for the
                    // next target row.
                    d[x * Dst.PixelBytes + ch] = ClampByte(Round(a * inv));
                    a = 0;
                }
        }
    }
}

// ---------------------------------------------------------------------------
// Fast linear and box

struct TLinearMap {
    // Per target column: S is the first source column, F the fraction towards S + 1 in units of 1
    // / 2^17, E the last source column (inclusive) when averaging.
    std::vector<int> S, F, E;
};

// Precomputes the column mapping once, since it is the same in every row. Enlarging reads S and F,
// reducing reads S and E.
TLinearMap LinearColumns(int sw, int dw)
{
    const double ax = double(dw) / sw;
    TLinearMap m;
    m.S.resize(size_t(dw));
    m.F.resize(size_t(dw));
    m.E.resize(size_t(dw));
    for (int i = 0; i < dw; ++i) {
        const double t = i / ax;
        const int s = TruncInt(t);
        m.S[size_t(i)] = s;
        // Below 2^17, so Lerp17's product stays under 255 * 131072 = 33,423,360 and fits an int.
        m.F[size_t(i)] = TruncInt((t - s) * 131072);
        // E is where the next target column starts, so neighbouring blocks share that column: from
        // 8 to 4 pixels, target 0 averages columns 0 to 2. The small addend absorbs a quotient
        // that falls just short of a whole number. E never drops below S, which keeps the
        // averaging divisor at 1 or more.
        m.E[size_t(i)] = std::min(TruncInt(std::min(i + 1, dw - 1) / ax + 1e-10), sw - 1);
    }
    return m;
}

// The vertical pass shared by the linear paths: interpolating rows when
// enlarging (or when Interpolate), else averaging the rows of each target row.
void LinearRows(const TPlane &Mid, const TPlane &Dst, int Channels, bool Interpolate, bool Spread)
{
    // Mid has already been resized across, to dw * Channels bytes a row, so only the row count
    // still changes here.
    const int sh = Mid.Height, dh = Dst.Height, dw = Dst.Width;
    const double ay = double(dh) / sh;
    const int bytes = dw * Channels;
    std::vector<int> v(static_cast<size_t>(bytes));
    for (int y = 0; y < dh; ++y) {
        if (ay > 1 || Interpolate) {
            const double t = y / ay;
            const int r = TruncInt(t), f = TruncInt((t - r) * 131072);
            // The last source row has no row below it and is blended with itself.
            const uint8_t *a = Mid.Row(r), *b = Mid.Row(r + 1 < sh ? r + 1 : r);
            for (int k = 0; k < bytes; ++k) v[size_t(k)] = Lerp17(a[k], b[k], f);
        } else {
            // Inclusive bounds; hi is at least lo, so the division below is by 1 or more.
            const int lo = TruncInt(y / ay), hi = std::min(TruncInt(std::min(y + 1, dh - 1) / ay), sh - 1);
            std::fill(v.begin(), v.end(), 0);
            for (int r = lo; r <= hi; ++r) {
                const uint8_t *m = Mid.Row(r);
                for (int k = 0; k < bytes; ++k) v[size_t(k)] += m[k];
            }
            for (int &x : v) x /= hi - lo + 1;
        }
        uint8_t *d = Dst.Row(y);
        for (int x = 0; x < dw; ++x)
            for (int ch = 0; ch < Channels; ++ch) {
                const uint8_t value = uint8_t(v[size_t(x * Channels + ch)]);
                if (Spread)
                    for (int k = 0; k < Dst.PixelBytes; ++k) d[x * Dst.PixelBytes + k] = value;
                else
                    d[x * Dst.PixelBytes + ch] = value;
            }
    }
}

// Resizes the columns into a temporary mask and leaves the rows to LinearRows. Each direction
// decides for itself between interpolating and averaging, so a picture can be widened and
// flattened in one call.
void ResampleLinear(const TPlane &Src, const TPlane &Dst, int Channels)
{
    const int sw = Src.Width, sh = Src.Height, dw = Dst.Width;
    const double ax = double(dw) / sw;
    const TLinearMap m = LinearColumns(sw, dw);
    TResampleEngine::TImageMask mid;
    mid.Allocate(dw * Channels, sh, 8);
    TPlane mp = PlaneOf(mid);
    for (int y = 0; y < sh; ++y) {
        const uint8_t *s = Src.Row(y);
        uint8_t *d = mp.Row(y);
        for (int i = 0; i < dw; ++i) {
            const int s0 = m.S[size_t(i)];
            for (int ch = 0; ch < Channels; ++ch) {
                int v;
                if (ax > 1) {
                    const int a = s[s0 * Src.PixelBytes + ch];
                    // At the right edge the last column is its own neighbour.
                    const int b = s[std::min(s0 + 1, sw - 1) * Src.PixelBytes + ch];
                    v = Lerp17(a, b, m.F[size_t(i)]);
                } else {
                    int sum = 0;
                    for (int k = s0; k <= m.E[size_t(i)]; ++k) sum += s[k * Src.PixelBytes + ch];
                    v = sum / (m.E[size_t(i)] - s0 + 1);
                }
                d[i * Channels + ch] = uint8_t(v);
            }
        }
    }
    LinearRows(mp, Dst, Channels, false, false);
}

// ---------------------------------------------------------------------------
// 1-bit sources

void ResampleMonoLinear(const TBitmap &Src, const TPlane &Dst)
{
    const int sw = Src.Width(), sh = Src.Height(), dw = Dst.Width, dh = Dst.Height;
    const double ax = double(dw) / sw, ay = double(dh) / sh;
    // If either direction does not shrink, both are interpolated, the shrinking one too; the
    // averaging below runs only when both shrink.
    if (ax >= 1 || ay >= 1) {
        const TLinearMap m = LinearColumns(sw, dw);
        TResampleEngine::TImageMask mid;
        mid.Allocate(dw, sh, 8);
        const TPlane mp = PlaneOf(mid);
        for (int y = 0; y < sh; ++y) {
            const uint8_t *s = Src.ScanLine(y);
            uint8_t *d = mp.Row(y);
            for (int i = 0; i < dw; ++i) {
                const int s0 = m.S[size_t(i)];
                const int a = Bit(s, s0) ? 255 : 0, b = Bit(s, std::min(s0 + 1, sw - 1)) ? 255 : 0;
                d[i] = uint8_t(Lerp17(a, b, m.F[size_t(i)]));
            }
        }
        // Spread writes the single grey value into all bytes of the target pixel, giving neutral
        // grey in a 24-bit target.
        LinearRows(mp, Dst, 1, true, true);
        return;
    }
    // Both ways smaller: the share of set bits under each target pixel.
    const double fx = double(sw) / dw, fy = double(sh) / dh;
    for (int y = 0; y < dh; ++y) {
        // The block is centred on the scaled position: with a factor of 4, target row 2 covers
        // source rows 6 to 10. At the top and bottom it is cut off by the clamps.
        const int r0 = std::clamp(TruncInt(y * fy - fy / 2), 0, sh - 1);
        const int r1 = std::clamp(TruncInt(y * fy + TruncInt(fy) / 2.0), 0, sh - 1);
        uint8_t *d = Dst.Row(y);
        for (int x = 0; x < dw; ++x) {
            const int c0 = std::clamp(TruncInt(x * fx - fx / 2), 0, sw - 1);
            const int c1 = std::clamp(TruncInt(x * fx + fx / 2), 0, sw - 1);
            int set = 0, count = 0;
            for (int r = r0; r <= r1; ++r) {
                const uint8_t *s = Src.ScanLine(r);
                for (int c = c0; c <= c1; ++c, ++count)
                    if (Bit(s, c)) ++set;
            }
            // The count is taken from the pixels really visited, so blocks cut off at the edges
            // are still averaged correctly: 3 set bits of 9 give 255 * 3 / 9 = 85.
            const uint8_t v = uint8_t(count ? 255 * set / count : 0);
            for (int k = 0; k < Dst.PixelBytes; ++k) d[x * Dst.PixelBytes + k] = v;
        }
    }
}

// A 1-bit target that keeps any black (or any white) pixel of its block.
void ResampleToMono(const TBitmap &Src, TBitmap &Dst, bool WhiteOnBlack)
{
    // Thin lines survive reduction this way: one matching pixel anywhere in the block decides the
    // target pixel, where averaging would fade it. Dst must already be 1-bit; Src is either 1-bit
    // or has at least three bytes a pixel.
    const int sw = Src.Width(), sh = Src.Height(), dw = Dst.Width(), dh = Dst.Height();
    const bool mono = Src.PixelFormat() == pf1bit;
    std::vector<int> m(static_cast<size_t>(dw));
    for (int i = 0; i < dw; ++i) m[size_t(i)] = TruncInt(double(sw) / dw * i);
    const double q = double(sh) / dh;
    const int pb = FormatBits(Src.PixelFormat()) / 8;
    auto found = [&](const uint8_t *row, int c) {
        if (mono) return Bit(row, c) == WhiteOnBlack;
        const uint8_t *p = row + size_t(c) * size_t(pb);
        // All three channels have to be on the same side of 128; a pixel with any channel at
        // exactly 128 matches neither test.
        return WhiteOnBlack ? (p[0] > 128 && p[1] > 128 && p[2] > 128) : (p[0] < 128 && p[1] < 128 && p[2] < 128);
    };
    for (int y = 0; y < dh; ++y) {
        const int r0 = y == 0 ? 0 : std::min(TruncInt(q * (y - 1)), sh - 1);
        const int r1 = y == 0 ? 0 : std::min(TruncInt(q * y), sh - 1);
        uint8_t *d = Dst.ScanLine(y);
        // Rows start as pure background, so only hits need writing.
        std::memset(d, WhiteOnBlack ? 0x00 : 0xFF, size_t(Dst.Stride()));
        for (int x = 0; x < dw; ++x) {
            // The block runs from the previous target pixel's source column to this one's, both
            // included, so no column between two samples is skipped when reducing. Pixel 0 has no
            // predecessor and looks at column 0 alone.
            const int c0 = x == 0 ? 0 : m[size_t(x - 1)], c1 = x == 0 ? 0 : m[size_t(x)];
            bool hit = false;
            for (int r = r0; r <= r1 && !hit; ++r) {
                const uint8_t *s = Src.ScanLine(r);
                for (int c = c0; c <= c1; ++c)
                    if (found(s, c)) {
                        hit = true;
                        break;
                    }
            }
            if (hit) {
                if (WhiteOnBlack)
                    SetBit(d, x);
                else
                    ClearBit(d, x);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Point sampling and the helpers of the dispatch

void PointSample(const TBitmap &Src, TBitmap &Dst)
{
    // Copies raw pixels, palette indices included, so both bitmaps must have the same format and
    // the same palette.
    const int sw = Src.Width(), sh = Src.Height(), dw = Dst.Width(), dh = Dst.Height();
    std::vector<int> m(static_cast<size_t>(dw));
    // Rounds down to an existing column: from 10 to 4 pixels the columns are 0, 2, 5 and 7.
    for (int i = 0; i < dw; ++i) m[size_t(i)] = TruncInt(double(sw) / dw * i);
    const int bits = FormatBits(Src.PixelFormat());
    for (int y = 0; y < dh; ++y) {
        const uint8_t *s = Src.ScanLine(TruncInt(double(sh) / dh * y));
        uint8_t *d = Dst.ScanLine(y);
        if (bits == 1) {
            for (int x = 0; x < dw; ++x)
                if (Bit(s, m[size_t(x)]))
                    SetBit(d, x);
                else
                    ClearBit(d, x);
        } else {
            const int pb = bits / 8;
            for (int x = 0; x < dw; ++x) std::memcpy(d + x * pb, s + m[size_t(x)] * pb, size_t(pb));
        }
    }
}

// The whole target filled with the source's only pixel.
void FillWithPixel(const TBitmap &Src, TBitmap &Dst)
{
    // With equal formats every target pixel maps to source index 0, and the raw copy keeps palette
    // indices intact.
    if (Dst.PixelFormat() == Src.PixelFormat()) {
        PointSample(Src, Dst);
        return;
    }
    // Written as blue, green, red, so a target of another format must have at least three bytes a
    // pixel.
    const TRGBQuad c = Src.PixelColor(0, 0);
    const int pb = FormatBits(Dst.PixelFormat()) / 8;
    for (int y = 0; y < Dst.Height(); ++y) {
        uint8_t *d = Dst.ScanLine(y);
        for (int x = 0; x < Dst.Width(); ++x) {
            d[x * pb] = c.rgbBlue;
            d[x * pb + 1] = c.rgbGreen;
            d[x * pb + 2] = c.rgbRed;
        }
    }
}

// A 24-bit copy of a picture of another format.
void DrawTo24(const TBitmap &Src, TResampleEngine::TBitmapEx &Dst)
{
    // PixelColor resolves palettes and 15- or 16-bit fields, so the result holds real channel
    // values that can be averaged; palette indices in general cannot.
    Dst.SetSizeAndDepth(Src.Width(), Src.Height(), 24);
    for (int y = 0; y < Src.Height(); ++y) {
        uint8_t *d = Dst.ScanLine(y);
        for (int x = 0; x < Src.Width(); ++x) {
            const TRGBQuad c = Src.PixelColor(x, y);
            d[3 * x] = c.rgbBlue;
            d[3 * x + 1] = c.rgbGreen;
            d[3 * x + 2] = c.rgbRed;
        }
    }
}

// A 1-bit picture as 8-bit values, 255 for a set bit and 0 for a clear one.
void UnpackMono(const TBitmap &Src, TResampleEngine::TImageMask &Mask)
{
    Mask.Allocate(Src.Width(), Src.Height(), 8);
    for (int y = 0; y < Src.Height(); ++y) {
        const uint8_t *s = Src.ScanLine(y);
        uint8_t *d = Mask.GetScanline(y);
        for (int x = 0; x < Src.Width(); ++x) d[x] = Bit(s, x) ? 255 : 0;
    }
}

// A range test on the numeric codes: a kind inserted or renumbered between these two changes which
// resampler grey pictures get.
bool IsKernelKind(uint8_t Kind) { return Kind >= rfTriangle && Kind <= rfLinear; }

// Handles the 1-bit source after ResampleTo has set the target to 1-bit for the two mono kinds and
// to 24-bit for the rest.
void ResampleMono(const TResampleEngine::TBitmapEx &Src, TResampleEngine::TBitmapEx &Dst, uint8_t Kind)
{
    // Tested first because the range test below would also catch rfMonoWhiteOnBlack, the last
    // kind.
    if (Kind == rfMonoBlackOnWhite || Kind == rfMonoWhiteOnBlack) {
        ResampleToMono(Src, Dst, Kind == rfMonoWhiteOnBlack);
    } else if (Kind >= rfFastLinear) {
        ResampleMonoLinear(Src, PlaneOf(Dst));
    } else if (Src.Width() <= 1 && Src.Height() <= 1) {
        FillWithPixel(Src, Dst);
    } else {
        TResampleEngine::TImageMask values;
        UnpackMono(Src, values);
        KernelResample(PlaneOf(values), PlaneOf(Dst), 1, Kind, true);
    }
}

// Dst arrives in the source's format. Grey pictures are resized on their index bytes; 24-bit ones
// directly; all others go through a 24-bit copy, and Dst changes format with them.
void ResampleColor(const TResampleEngine::TBitmapEx &Source, TResampleEngine::TBitmapEx &Dst, uint8_t Kind)
{
    if (Source.Width() <= 1 && Source.Height() <= 1) {
        FillWithPixel(Source, Dst);
        return;
    }
    auto &src = const_cast<TResampleEngine::TBitmapEx &>(Source);  // read only below
    if (Kind == rfAreaBilinear || Kind == rfAreaBicubic) {
        // 15- and 16-bit pixels are averaged per channel, as 24-bit colour:
        // one 16-bit number would mix red, green and blue.
        if (src.PixelFormat() == pf24bit || src.IsGrayscale()) {
            ResampleArea(PlaneOf(src), PlaneOf(Dst), src.IsGrayscale() ? 1 : 3, Kind == rfAreaBicubic);
            return;
        }
        // Colour palettes and 32-bit pictures fall back to the triangle kernel. 15- and 16-bit
        // ones keep the area kind and reach ResampleArea further down, after conversion.
        if (src.BitsPerPixel != 16) Kind = rfTriangle;
    }
    if (src.IsGrayscale()) {
        if (IsKernelKind(Kind))
            KernelResample(PlaneOf(src), PlaneOf(Dst), 1, Kind, false);
        else
            ResampleLinear(PlaneOf(src), PlaneOf(Dst), 1);
        return;
    }
    TResampleEngine::TBitmapEx converted;
    const TResampleEngine::TBitmapEx *s = &src;
    if (src.PixelFormat() != pf24bit) {
        DrawTo24(src, converted);
        s = &converted;
        // Has to precede PlaneOf(Dst): the change reallocates the raster and sets the three-byte
        // pixel size that the resamplers write.
        Dst.ChangePixelFormat(pf24bit);
    }
    auto &s24 = const_cast<TResampleEngine::TBitmapEx &>(*s);
    if (Kind == rfFastLinear)
        ResampleLinear(PlaneOf(s24), PlaneOf(Dst), 3);
    else if (Kind == rfMonoBlackOnWhite || Kind == rfMonoWhiteOnBlack) {
        Dst.ChangePixelFormat(pf1bit);
        ResampleToMono(s24, Dst, Kind == rfMonoWhiteOnBlack);
    } else if (Kind == rfAreaBilinear || Kind == rfAreaBicubic)
        ResampleArea(PlaneOf(s24), PlaneOf(Dst), 3, Kind == rfAreaBicubic);
    else
        KernelResample(PlaneOf(s24), PlaneOf(Dst), 3, Kind, false);
}

void ResampleTo(const TResampleEngine::TBitmapEx &Src, TResampleEngine::TBitmapEx &Dst, uint8_t Kind)
{
    // Leaves Dst as it is; Resample copies the picture itself when the sizes match.
    if (Dst.Width() == Src.Width() && Dst.Height() == Src.Height()) return;
    if (Kind == rfNone) {
        PointSample(Src, Dst);
    } else if (Src.PixelFormat() == pf1bit) {
        const bool toMono = Kind == rfMonoBlackOnWhite || Kind == rfMonoWhiteOnBlack;
        // Interpolated 1-bit pixels yield grey levels, which one bit cannot hold.
        Dst.ChangePixelFormat(toMono ? pf1bit : pf24bit);
        ResampleMono(Src, Dst, Kind);
    } else {
        ResampleColor(Src, Dst, Kind);
    }
}

} // namespace

// Rounds a row up to whole units of Alignment bits and returns bytes: 10 one-bit pixels take 4
// bytes at alignment 32 and 2 bytes at alignment 8. Pixels * Bits is computed in int and must fit.
int BytesPerRow(int Pixels, int Bits, int Alignment)
{
    if (Alignment == 32) return ((Pixels * Bits + 31) / 32) * 4;
    return ((Pixels * Bits + Alignment - 1) / Alignment) * (Alignment / 8);
}

// The weight of a source pixel at signed distance x from the sampling point, in source pixels, or
// in stretched units when reducing. Unknown kinds weigh 0 everywhere. Each curve must reach 0 by
// the radius that ResampleKernelRadius gives for it, because BuildContributors looks no further.
double ResampleKernel(uint8_t Kind, double x)
{
    const double a = std::fabs(x);
    switch (Kind) {
    case rfTriangle: return a < 1 ? 1 - a : 0;
    case rfHermite: return a < 1 ? (2 * a - 3) * a * a + 1 : 0;
    case rfBell:
        if (a < 0.5) return 0.75 - a * a;
        if (a < 1.5) return 0.5 * (a - 1.5) * (a - 1.5);
        return 0;
    case rfSpline:
        if (a < 1) return 0.5 * a * a * a - a * a + 2.0 / 3;
        if (a < 2) return (2 - a) * (2 - a) * (2 - a) / 6;
        return 0;
    case rfLanczos3: return a < 3 ? Sinc(x) * Sinc(x / 3) : 0;
    case rfMitchell:
        if (a < 1) return (7 * a * a * a - 12 * a * a + 16.0 / 3) / 6;
        if (a < 2) return (-(7.0 / 3) * a * a * a + 12 * a * a - 20 * a + 32.0 / 3) / 6;
        return 0;
    // Open at one end so that a point halfway between two pixels counts only one of them: at c =
    // 1.5, pixel 1 (x = 0.5) gets 1 and pixel 2 (x = -0.5) gets 0.
    case rfBox: return (x > -0.5 && x <= 0.5) ? 1 : 0;
    case rfLinear:
        if (x >= 0 && x < 1) return 1 - x;
        if (x >= -1 && x < 0) return 1 + x;
        return 0;
    default: return 0;
    }
}

// Too small a radius cuts off the kernel's tails; too large a one only adds weights of 0, as for
// rfBox, which ends at 0.5.
double ResampleKernelRadius(uint8_t Kind)
{
    switch (Kind) {
    case rfBell: return 1.5;
    case rfSpline:
    case rfMitchell: return 2.0;
    case rfLanczos3: return 3.0;
    default: return 1.0;
    }
}

// ---------------------------------------------------------------------------
// TBitmap

// Larger rasters are refused before they are allocated: a size typed by
// mistake would otherwise take all the memory (or fail only when touched).
constexpr uint64_t kMaxRasterBytes = uint64_t(4) << 30;

// Sizes the raster for the current width, height and format and fills it with zeros; earlier
// pixels are gone, so callers that keep them save them first.
void TBitmap::Allocate()
{
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which makes 16 bytes. The
    // 64-bit arithmetic lets an oversized request reach the check without wrapping.
    const uint64_t stride = (uint64_t(FWidth) * uint64_t(FormatBits(FFormat)) + 31) / 32 * 4;
    if (stride * uint64_t(FHeight) > kMaxRasterBytes) {
        // The bitmap is left empty but consistent before the throw.
        FWidth = FHeight = FStride = 0;
        FBits.clear();
        throw EWarning("Immagine troppo grande: la memoria non è sufficiente.");
    }
    FStride = int(stride);
    FBits.assign(size_t(FStride) * size_t(FHeight), 0);
}

// Keeps the overlapping top-left part and zeroes the rest. If Allocate throws, the old pixels are
// lost with the local copy and the bitmap ends up empty.
void TBitmap::SetSize(int Width, int Height)
{
    if (Width < 0 || Height < 0) throw EWarning("Dimensioni dell'immagine non valide");
    if (Width == FWidth && Height == FHeight) return;
    TBitmap old;
    old.FWidth = FWidth;
    old.FHeight = FHeight;
    old.FStride = FStride;
    old.FFormat = FFormat;
    // Swapped rather than copied, so the old raster is not duplicated.
    old.FBits.swap(FBits);
    FWidth = Width;
    FHeight = Height;
    Allocate();
    const int rows = std::min(FHeight, old.FHeight);
    // Whole bytes, without row padding: a 10-pixel wide 1-bit overlap copies 2 bytes.
    const size_t bytes = size_t(BytesPerRow(std::min(FWidth, old.FWidth), FormatBits(FFormat), 8));
    for (int y = 0; y < rows; ++y) std::memcpy(ScanLine(y), old.ScanLine(y), bytes);
}

// Pixels survive only a change to 24 or 32 bits; any other change leaves a zeroed raster of the
// same size.
void TBitmap::SetPixelFormat(TPixelFormat Format)
{
    if (Format == FFormat) return;
    const bool keep = Format == pf24bit || Format == pf32bit;
    TBitmap old;
    if (keep) old.Assign(*this);
    FFormat = Format;
    Allocate();
    if (keep) {
        const int pb = FormatBits(Format) / 8;
        for (int y = 0; y < FHeight; ++y) {
            uint8_t *d = ScanLine(y);
            for (int x = 0; x < FWidth; ++x) {
                const TRGBQuad c = old.PixelColor(x, y);
                d[x * pb] = c.rgbBlue;
                d[x * pb + 1] = c.rgbGreen;
                d[x * pb + 2] = c.rgbRed;
                if (pb == 4) d[x * pb + 3] = 0;
            }
        }
        Palette.clear();
    } else if (Format == pf1bit) {
        // Replaces whatever palette was there with black and white, so a caller with its own
        // palette has to set it after this call.
        Palette = {TRGBQuad{0, 0, 0, 0}, TRGBQuad{255, 255, 255, 0}};
    }
}

// Returns the colour with its fourth byte 0, whatever a 32-bit pixel stores there. x and y are not
// checked here.
TRGBQuad TBitmap::PixelColor(int x, int y) const
{
    const uint8_t *row = ScanLine(y);
    // Files may carry fewer entries than the pixel depth can address; an index beyond the palette
    // gives a default TRGBQuad instead of reading past the end.
    auto entry = [&](unsigned i) { return i < Palette.size() ? Palette[i] : TRGBQuad{}; };
    switch (FFormat) {
    case pf1bit: return entry(Bit(row, x) ? 1 : 0);
    // Two pixels a byte, the left one in the high half.
    case pf4bit: return entry((x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    case pf8bit: return entry(row[x]);
    case pf15bit: {
        const unsigned v = unsigned(row[2 * x]) | unsigned(row[2 * x + 1]) << 8;
        return {Expand5(v & 31), Expand5((v >> 5) & 31), Expand5((v >> 10) & 31), 0};
    }
    case pf16bit: {
        const unsigned v = unsigned(row[2 * x]) | unsigned(row[2 * x + 1]) << 8;
        return {Expand5(v & 31), Expand6((v >> 5) & 63), Expand5((v >> 11) & 31), 0};
    }
    case pf32bit: return {row[4 * x], row[4 * x + 1], row[4 * x + 2], 0};
    default: return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    }
}

void TBitmap::Assign(const TBitmap &Source)
{
    if (&Source == this) return;
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FStride = Source.FStride;
    FFormat = Source.FFormat;
    FBits = Source.FBits;
    Palette = Source.Palette;
}

// ---------------------------------------------------------------------------
// TBitmapEx

void TResampleEngine::TBitmapEx::Assign(const TBitmap &Source)
{
    // Normalising right after the copy means that an assigned TBitmapEx is never 4-bit, device or
    // custom, which the resampling paths rely on: they address pixels by whole bytes or single
    // bits.
    TBitmap::Assign(Source);
    Normalise();
}

void TResampleEngine::TBitmapEx::Normalise()
{
    if (PixelFormat() == pfDevice || PixelFormat() == pfCustom) {
        SetPixelFormat(pf24bit);
    } else if (PixelFormat() == pf4bit) {
        TBitmap old;
        old.Assign(*this);
        // The indices are unpacked one to a byte and keep their meaning, so the 16-colour palette
        // goes with them.
        const std::vector<TRGBQuad> palette = Palette;
        SetPixelFormat(pf8bit);
        Palette = palette;
        for (int y = 0; y < Height(); ++y) {
            const uint8_t *s = old.ScanLine(y);
            uint8_t *d = ScanLine(y);
            for (int x = 0; x < Width(); ++x) d[x] = (x & 1) ? s[x >> 1] & 0x0F : s[x >> 1] >> 4;
        }
    }
    DetectGrayPalette();
    UpdateRowSize();
}

void TResampleEngine::TBitmapEx::DetectGrayPalette()
{
    // The flag needs entry i to be exactly (i, i, i), since only then is an index also a
    // brightness that can be interpolated. An empty palette passes too, so the flag alone does not
    // prove that there is a palette.
    Grayscale = false;
    const size_t n = std::min<size_t>(Palette.size(), 256);
    for (size_t i = 0; i < n; ++i) {
        const TRGBQuad &e = Palette[i];
        if (e.rgbRed != i || e.rgbGreen != i || e.rgbBlue != i) return;
    }
    Grayscale = true;
}

// Caches values that the base class's SetSize and SetPixelFormat do not touch, so it has to follow
// each of them.
void TResampleEngine::TBitmapEx::UpdateRowSize()
{
    switch (PixelFormat()) {
    case pf1bit: BitsPerPixel = 1; break;
    case pf4bit:
    case pf8bit: BitsPerPixel = 8; break;
    case pf15bit:
    case pf16bit: BitsPerPixel = 16; break;
    case pf32bit: BitsPerPixel = 32; break;
    default: BitsPerPixel = 24; break;
    }
    RowSize = BytesPerRow(Width(), BitsPerPixel, 32);
}

void TResampleEngine::TBitmapEx::ChangePixelFormat(TPixelFormat Format)
{
    SetPixelFormat(Format);
    UpdateRowSize();
}

// Depths not in the list become 24-bit. The pixels' content afterwards is not defined by this
// call's purpose: callers write all of them.
void TResampleEngine::TBitmapEx::SetSizeAndDepth(int AWidth, int AHeight, int Bits)
{
    // The format first: the pixels of the old size are not needed.
    SetPixelFormat(Bits == 1    ? pf1bit
                   : Bits == 4  ? pf4bit
                   : Bits == 8  ? pf8bit
                   : Bits == 16 ? pf16bit
                   : Bits == 32 ? pf32bit
                                : pf24bit);
    SetSize(AWidth, AHeight);
    UpdateRowSize();
}

// ---------------------------------------------------------------------------
// TImageMask

void TResampleEngine::TImageMask::Allocate(int AWidth, int AHeight, int ABitsPerPixel)
{
    // Starts from nothing, so earlier contents never show through, and the new raster is all
    // zeros. Rows are padded to 4 bytes like the bitmap's, which lets PlaneOf treat both alike.
    Clear();
    Width = AWidth;
    Height = AHeight;
    BitsPerPixel = ABitsPerPixel;
    RowSize = BytesPerRow(AWidth, ABitsPerPixel, 32);
    FRaster.assign(size_t(Height) * size_t(RowSize), 0);
}

void TResampleEngine::TImageMask::Clear()
{
    FRaster.clear();
    // clear alone keeps the capacity; this asks for the memory to be given back.
    FRaster.shrink_to_fit();
    Width = Height = BitsPerPixel = RowSize = 0;
}

// ---------------------------------------------------------------------------
// TResampleEngine

void TResampleEngine::LoadGraphic(const TBitmap &Graphic) { FSource.Assign(Graphic); }

void TResampleEngine::LoadFromStream(std::istream &Stream)
{
    TBitmap b;
    try {
        ReadBitmapFile(Stream, b);
    } catch (...) {
        // A failed load drops the previous picture as well, so a later Resample returns null
        // instead of resizing the old one. The exception still reaches the caller.
        FSource.Assign(TBitmap());
        throw;
    }
    FSource.Assign(b);
}

// In Size, -1 in one direction means in proportion to the other, 0 means the source's own size,
// and other negative values count by their magnitude. Two negative values give null. The caller
// owns the result.
std::unique_ptr<TResampleEngine::TBitmapEx> TResampleEngine::Resample(const TSize &Size, uint8_t Kind) const
{
    if (FSource.Empty()) return nullptr;
    if (Size.cx < 0 && Size.cy < 0) return nullptr;
    // Kinds above the last one make nothing, as an empty source does.
    if (Kind > rfMonoWhiteOnBlack) return nullptr;
    const int sw = FSource.Width(), sh = FSource.Height();
    // Proportional width: a 400 x 300 source with cy = 150 gives 400 * 150 / 300 = 200. The next
    // line keeps very flat results at one pixel or more.
    int w = Size.cx == -1 ? int(int32_t(uint32_t(sw) * uint32_t(Size.cy)) / sh) : Size.cx == 0 ? sw : std::abs(Size.cx);
    w = std::max(w, 1);
    // Uses the final w, which was given directly in this case, as cx and cy cannot both be -1
    // here.
    int h = Size.cy == -1 ? int(int32_t(uint32_t(sh) * uint32_t(w)) / sw) : Size.cy == 0 ? sh : std::abs(Size.cy);
    h = std::max(h, 1);
    auto result = std::make_unique<TBitmapEx>();
    // An equal size returns a plain copy whatever the Kind, so the mono kinds do not change the
    // format then.
    if (w == sw && h == sh) {
        result->Assign(FSource);
        return result;
    }
    // The sized copy: the source's format and palette; its pixels are all
    // written by the path below.
    {
        TBitmap shell;
        shell.Palette = FSource.Palette;
        shell.SetPixelFormat(FSource.PixelFormat());
        // Set again because SetPixelFormat replaces the palette for 1-bit and clears it for 24-
        // and 32-bit.
        shell.Palette = FSource.Palette;
        result->Assign(shell);
    }
    result->SetSize(w, h);
    result->DetectGrayPalette();
    result->UpdateRowSize();
    ResampleTo(FSource, *result, Kind);
    return result;
}

// ---------------------------------------------------------------------------
// BMP files

namespace {

// Built byte by byte, so neither the machine's byte order nor the pointer's alignment matters.
uint32_t Le32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }

// Being noreturn, it lets the checks below end in a plain call, and the compiler knows that format
// is set after the switch.
[[noreturn]] void BadBitmap() { throw EWarning("Il file non contiene un'immagine bitmap valida"); }

} // namespace

// Reads an uncompressed BMP from the stream's current position and throws EWarning on anything
// else. The caller's bitmap is assigned only after the last row has been read, so a failure leaves
// it untouched.
void ReadBitmapFile(std::istream &Stream, TBitmap &Bitmap)
{
    uint8_t fh[14];
    if (!Stream.read(reinterpret_cast<char *>(fh), 14) || fh[0] != 'B' || fh[1] != 'M') BadBitmap();
    const uint32_t offBits = Le32(fh + 10);
    uint8_t ih[124] = {};
    if (!Stream.read(reinterpret_cast<char *>(ih), 4)) BadBitmap();
    const uint32_t hsize = Le32(ih);
    // The size field bounds the read to the 124-byte buffer; fields beyond a shorter header stay
    // 0.
    if (hsize < 40 || hsize > 124 || !Stream.read(reinterpret_cast<char *>(ih + 4), hsize - 4)) BadBitmap();
    const int32_t width = int32_t(Le32(ih + 4)), rawHeight = int32_t(Le32(ih + 8));
    const int bits = Le16(ih + 14);
    const uint32_t compression = Le32(ih + 16);
    uint32_t used = Le32(ih + 32);
    // INT32_MIN is excluded before std::abs, which cannot represent its magnitude. The limit of
    // 65535 keeps the bits of a row well inside an int later on.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > 65535 || std::abs(rawHeight) > 65535) BadBitmap();
    const int height = std::abs(rawHeight);
    TPixelFormat format;
    switch (bits) {
    case 1: format = pf1bit; break;
    case 4: format = pf4bit; break;
    case 8: format = pf8bit; break;
    // 16-bit pixels are 5-5-5 unless the masks below say 5-6-5.
    case 16: format = pf15bit; break;
    case 24: format = pf24bit; break;
    case 32: format = pf32bit; break;
    default: BadBitmap();
    }
    uint32_t masks[3] = {0, 0, 0};
    if (compression == 3 && (bits == 16 || bits == 32)) {
        // Longer headers contain the masks; after a 40-byte header they follow as 12 separate
        // bytes, which readSoFar has to count.
        if (hsize >= 52) {
            masks[0] = Le32(ih + 40), masks[1] = Le32(ih + 44), masks[2] = Le32(ih + 48);
        } else {
            uint8_t m[12];
            if (!Stream.read(reinterpret_cast<char *>(m), 12)) BadBitmap();
            masks[0] = Le32(m), masks[1] = Le32(m + 4), masks[2] = Le32(m + 8);
        }
        if (bits == 16) {
            if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F)
                format = pf16bit;
            else if (!(masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F))
                BadBitmap();
        } else if (!(masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)) {
            BadBitmap();
        }
    } else if (compression != 0) {
        BadBitmap();  // run-length and embedded JPEG or PNG data are not read here
    }
    std::vector<TRGBQuad> palette;
    if (bits <= 8) {
        // A count of 0, or one too large for the depth, means the full palette: 4 bits give 16
        // entries, 64 bytes.
        if (used == 0 || used > (1u << bits)) used = 1u << bits;
        const size_t bytes = size_t(used) * 4;
        std::vector<uint8_t> pal(bytes);
        if (!Stream.read(reinterpret_cast<char *>(pal.data()), std::streamsize(bytes))) BadBitmap();
        for (uint32_t i = 0; i < used; ++i) palette.push_back({pal[4 * i], pal[4 * i + 1], pal[4 * i + 2], 0});
    }
    // The pixels start offBits bytes after the file header's first byte.
    const size_t readSoFar = 14 + hsize + (compression == 3 && hsize < 52 ? 12 : 0) + palette.size() * 4;
    // Also keeps the unsigned subtraction below from wrapping. A 40-byte header with 256 colours
    // needs at least 14 + 40 + 1024 = 1078; a larger offset just skips the gap.
    if (offBits < readSoFar) BadBitmap();
    Stream.ignore(std::streamsize(offBits - readSoFar));
    // Checked before SetSize, so a header announcing more than 1 GiB causes no allocation.
    if (uint64_t(BytesPerRow(width, bits, 32)) * uint64_t(height) > (uint64_t(1) << 30)) BadBitmap();
    TBitmap b;
    // Format first, so the raster is allocated once at full size, and palette last, because
    // setting 1-bit would overwrite it.
    b.SetPixelFormat(format);
    b.SetSize(width, height);
    b.Palette = palette;
    // Equal to the file's row length, as both pad to 4 bytes, so a stored row is read straight
    // into place with its padding.
    const int stride = b.Stride();
    for (int i = 0; i < height; ++i) {
        // Stored rows run bottom-up unless the height is negative.
        const int row = rawHeight > 0 ? height - 1 - i : i;
        if (!Stream.read(reinterpret_cast<char *>(b.ScanLine(row)), stride)) BadBitmap();
    }
    Bitmap.Assign(b);
}

} // namespace kelvo::wordprocessor
