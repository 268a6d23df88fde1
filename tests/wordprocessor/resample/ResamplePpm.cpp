// Resamples a 24-bit PPM (P6) or 8-bit gray PGM (P5) file with the engine:
//   kelvo_resample_ppm input output width height kind
// The output is PPM for 24-bit results and PGM for 8-bit gray ones.

#include "wordprocessor/ResampleImage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

using namespace kelvo::wordprocessor;

static bool ReadPnm(const char *Name, TBitmap &B)
{
    std::ifstream in(Name, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    in >> magic >> w >> h >> maxv;
    // Eats the one whitespace byte that ends the header. Without it the first row would start a
    // byte early and every sample would be shifted.
    in.get();
    if (!in || (magic != "P6" && magic != "P5") || maxv != 255) return false;
    const bool gray = magic == "P5";
    B.SetPixelFormat(gray ? pf8bit : pf24bit);
    B.SetSize(w, h);
    if (gray) {
        // The palette maps each index to the gray of the same value, so sample bytes can be copied
        // as they are.
        B.Palette.resize(256);
        for (int i = 0; i < 256; ++i) B.Palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
    const int pb = gray ? 1 : 3;
    std::string row(size_t(w * pb), '\0');
    for (int y = 0; y < h; ++y) {
        if (!in.read(row.data(), std::streamsize(row.size()))) return false;
        uint8_t *d = B.ScanLine(y);
        // The file holds red, green, blue and the bitmap blue, green, red. For x = 1 and c = 0 the
        // blue byte d[3] is taken from row[5].
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < pb; ++c) d[x * pb + c] = uint8_t(row[size_t(x * pb + (gray ? 0 : 2 - c))]);
    }
    return true;
}

static bool WritePnm(const char *Name, const TBitmap &B)
{
    const bool gray = B.PixelFormat() == pf8bit;
    // Other pixel formats are refused before the output is opened, so no empty file is left for
    // them.
    if (!gray && B.PixelFormat() != pf24bit) return false;
    std::ofstream out(Name, std::ios::binary);
    out << (gray ? "P5\n" : "P6\n") << B.Width() << ' ' << B.Height() << "\n255\n";
    const int pb = gray ? 1 : 3;
    for (int y = 0; y < B.Height(); ++y) {
        const uint8_t *s = B.ScanLine(y);
        for (int x = 0; x < B.Width(); ++x)
            for (int c = 0; c < pb; ++c) out.put(char(s[x * pb + (gray ? 0 : 2 - c)]));
    }
    return bool(out);
}

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::cerr << "usage: kelvo_resample_ppm input output width height kind\n";
        return 2;
    }
    TBitmap source;
    if (!ReadPnm(argv[1], source)) {
        std::cerr << "unreadable input " << argv[1] << '\n';
        return 1;
    }
    TResampleEngine engine;
    engine.LoadGraphic(source);
    const auto result = engine.Resample(TSize{std::atoi(argv[3]), std::atoi(argv[4])}, uint8_t(std::atoi(argv[5])));
    // The result is tested first, because WritePnm dereferences it. Failures here return 1, wrong
    // usage returns 2.
    if (!result || !WritePnm(argv[2], *result)) {
        std::cerr << "no result\n";
        return 1;
    }
    return 0;
}
