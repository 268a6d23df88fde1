// The picture resampling engine on a camera photo: 4000 x 3000 pixels reduced
// to a long side of 512 with the Lanczos kernel (the reduction of photos) and
// with the bilinear area average (the resize dialog's "Bilineare").

#include "wordprocessor/ResampleImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

using namespace kelvo::wordprocessor;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A photo-like picture: smooth shading, texture and a few hard edges.
TBitmap Photo(int w, int h)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t *p = b.ScanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const double s = std::sin(x * 0.013) * std::cos(y * 0.017);
            const int edge = ((x / 250 + y / 190) % 2) * 60;
            const int grain = (x * 7919 + y * 104729) % 23;
            p[0] = uint8_t(std::clamp(int(100 + 80 * s) + edge / 2 + grain, 0, 255));
            p[1] = uint8_t(std::clamp(int(40 + 150.0 * (x + y) / (w + h)) + grain, 0, 255));
            p[2] = uint8_t(std::clamp(int(120 - 90 * s) + edge + grain, 0, 255));
        }
    }
    return b;
}

} // namespace

int main()
{
    const int w = 4000, h = 3000, runs = 3;
    TResampleEngine engine;
    engine.LoadGraphic(Photo(w, h));
    std::printf("source\t%d x %d, 24 bit\n", w, h);
    const struct {
        const char *name;
        uint8_t kind;
    } kinds[] = {{"rfLanczos3", rfLanczos3}, {"rfAreaBilinear", rfAreaBilinear}};
    for (const auto &k : kinds) {
        double best = 1e300;
        int rw = 0, rh = 0;
        for (int i = 0; i < runs; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto r = engine.Resample(TSize{512, -1}, k.kind);
            best = std::min(best, Ms(std::chrono::steady_clock::now() - t0));
            rw = r->Width(), rh = r->Height();
        }
        std::printf("%s to %d x %d\t%.1f ms (best of %d)\n", k.name, rw, rh, best, runs);
    }
    return 0;
}
