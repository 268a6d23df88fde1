/*
 * Translates colours, pen and brush styles and font names into values for a TDxfWriter. Colours
 * are matched against a palette built on first use, and the results are kept in a shared cache
 * behind a lock. Pen styles need two functions that must agree on names: one defines the line type
 * in the writer, the other gives the name by which to refer to it. Brush styles become hatch
 * patterns owned by the caller, and font names are resolved to files through fontconfig.
 */
#include "cad/DxfWriterUtil.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace kelvo::cad {

// --- colours

namespace {

struct TPalette {
    TColor Rows[256] = {};  // $00BBGGRR, index 1-255
    TPalette() {
        auto rgb = [](int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); };
        const int fixedLow[10][3] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},   {0, 255, 0},   {0, 255, 255},
                                     {0, 0, 255},   {255, 0, 255}, {255, 255, 255}, {65, 65, 65}, {128, 128, 128}};
        for (int i = 1; i <= 9; ++i) Rows[i] = rgb(fixedLow[i][0], fixedLow[i][1], fixedLow[i][2]);
        // 24 hues in 15 degree steps, five shades each, the odd entry a paler variant.
        static const int shades[5] = {255, 189, 129, 104, 79};
        // Entry 31 as an example: group 2 and k = 1 give top 255, low 170 and hue 30. That is
        // halfway through sector 0, so rising is 170 + floor(42.5) = 212 and the colour is (255,
        // 212, 170). Its even neighbour 30 has low 0 and becomes (255, 127, 0).
        for (int i = 10; i <= 249; ++i) {
            const int group = (i - 10) / 10, k = (i - 10) % 10;
            const int top = shades[k / 2];
            const int low = (k % 2) ? static_cast<int>(std::lround(top * 2.0 / 3.0)) : 0;
            const int hue = group * 15, sector = hue / 60;
            const double frac = (hue % 60) / 60.0;
            const int span = top - low;
            const int rising = low + static_cast<int>(std::floor(span * frac));
            const int falling = low + static_cast<int>(std::floor(span * (1.0 - frac)));
            int r = 0, g = 0, b = 0;
            switch (sector) {
            case 0: r = top, g = rising, b = low; break;
            case 1: r = falling, g = top, b = low; break;
            case 2: r = low, g = top, b = rising; break;
            case 3: r = low, g = falling, b = top; break;
            case 4: r = rising, g = low, b = top; break;
            default: r = top, g = low, b = falling; break;
            }
            Rows[i] = rgb(r, g, b);
        }
        const int fixedHigh[6][3] = {{0, 0, 0},       {101, 101, 101}, {102, 102, 102},
                                     {153, 153, 153}, {204, 204, 204}, {255, 255, 255}};
        for (int i = 250; i <= 255; ++i) Rows[i] = rgb(fixedHigh[i - 250][0], fixedHigh[i - 250][1], fixedHigh[i - 250][2]);
    }
};

// Built once on the first call, which C++ guarantees even with several threads, and constant
// afterwards, so reading it needs no lock.
const TPalette &Palette() {
    static const TPalette palette;
    return palette;
}

struct TColorCache {
    std::mutex Lock;
    std::unordered_map<TColor, int> Map;
    TColorCache() {
        Map.reserve(256);
        // Keys are $00BBGGRR, so 0x0000FF is red. The seeds give the same indices as the search
        // would and merely spare it for common colours.
        Map = {{0x0000FF, 1}, {0x00FFFF, 2}, {0x00FF00, 3}, {0xFFFF00, 4}, {0xFF0000, 5},
               {0xFF00FF, 6}, {0xFFFFFF, 7}, {0x808080, 9}, {0x000000, 250}};
    }
};

TColorCache &Cache() {
    static TColorCache cache;
    return cache;
}

}  // namespace

TColor AciToColor(int index) {
    DxfAssert(index >= 1 && index <= 255, "colour index out of range");
    return Palette().Rows[index];
}

int ColorToAci(TColor color) {
    // Must come before the masking below, which drops the high byte and would make clNone look
    // like an ordinary colour.
    if (color == clNone) return 256;
    const TColor rgbValue = color & 0xFFFFFF;
    TColorCache &cache = Cache();
    // Held during the search too, so two threads never change the map at once; it is released even
    // if the assertion throws.
    std::lock_guard<std::mutex> guard(cache.Lock);
    if (auto it = cache.Map.find(rgbValue); it != cache.Map.end()) return it->second;
    const int r = rgbValue & 0xFF, g = (rgbValue >> 8) & 0xFF, b = (rgbValue >> 16) & 0xFF;
    double best = 1e20;
    int bestIndex = -1;
    for (int i = 1; i <= 255; ++i) {
        const TColor p = Palette().Rows[i];
        const double dr = r - static_cast<int>(p & 0xFF), dg = g - static_cast<int>((p >> 8) & 0xFF),
                     db = b - static_cast<int>((p >> 16) & 0xFF);
        const double d = std::sqrt(dr * dr + dg * dg + db * db);
        // An exact match ends the search and the comparison below is strict, so the lowest index
        // wins among equals: white is in rows 7 and 255 and yields 7.
        if (d == 0) {
            bestIndex = i;
            break;
        }
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    DxfAssert(bestIndex > 0, "no colour index found");
    cache.Map.emplace(rgbValue, bestIndex);
    return bestIndex;
}

uint32_t ColorToTrueColor(TColor color) {
    // Swaps the red and blue bytes and drops the top one: red 0x0000FF becomes 0xFF0000, while
    // green stays in place.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// --- pens, brushes, fonts

std::string PenStyleToLineType(int style) {
    switch (style % 128) {
    case 0: return "CONTINUOUS";
    case 1: return "Dash";
    case 2: return "Dot";
    case 3: return "DashDot";
    case 4: return "DashDotDot";
    // An empty name means there is no matching line type, so callers have to check for it.
    default: return {};
    }
}

int PenWidthToLineWeight(double width) {
    // Maps a rounded width to an index for TDxfAttrib::LineWeight. Widths up to 1 give -2, which
    // writes no weight; 2 gives 8, and 13 or more gives 22. Entry 0 is never reached because of
    // the clamp.
    static const int table[14] = {0, -2, 8, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22};
    const long w = std::clamp(std::lround(width), 1L, 13L);
    return table[w];
}

void AddPenStyleLineType(TDxfWriter &writer, int style, double scale) {
    // With scale 1 a dash is 5 long and a gap -2.5, so style 3 becomes 5, -2.5, 0, -2.5, the 0
    // being the dot.
    const double d = 5.0 * scale, g = -2.5 * scale;
    TDxfLineType lt;
    switch (style) {
    case 1:
        lt.Name = "Dash";
        lt.Description = "Tratteggio __ __ __ __ __ __ __ __ __ __";
        for (double e : {d, g}) lt.AddElement(e);
        break;
    case 2:
        lt.Name = "Dot";
        lt.Description = "Punto . . . . . . . . . . . . . . . . .";
        for (double e : {0.0, g}) lt.AddElement(e);
        break;
    case 3:
        lt.Name = "DashDot";
        lt.Description = "Tratto punto __ . __ . __ . __ . __ . __";
        for (double e : {d, g, 0.0, g}) lt.AddElement(e);
        break;
    case 4:
        lt.Name = "DashDotDot";
        lt.Description = "Tratto punto punto __ . . __ . . __ . .";
        for (double e : {d, g, 0.0, g, 0.0, g}) lt.AddElement(e);
        break;
    default: return;
    }
    writer.AddLineType(lt);
}

std::unique_ptr<TDxfHatchPattern> BrushStyleToHatchPattern(int style, double scale) {
    // No fill at all, so the caller gets nullptr and must check for it; a solid fill is a pattern
    // without lines instead.
    if (style == 1) return nullptr;
    auto p = std::make_unique<TDxfHatchPattern>();
    p->Scale = scale;
    if (style == 0 || style < 0 || style > 7) return p;  // solid
    static const struct {
        const char *Name;
        double Angle, Spacing;
    } rows[8] = {{"SOLID", 0, 0},      {"", 0, 0},          {"ANSI31", 135, 0.125}, {"ANSI31", 45, 0.125},
                 {"ANSI31", 90, 0.125}, {"ANSI31", 0, 0.125}, {"ANSI37", 45, 0.177},  {"ANSI37", 0, 0.177}};
    const auto &r = rows[style];
    p->Name = r.Name;
    p->Angle = r.Angle;
    const double t = r.Angle * DegreeFactor, s = scale * r.Spacing;
    auto &l1 = p->AddPatternLine();
    l1.Angle = r.Angle + 45;
    l1.Offset = {std::cos(t) * s, std::sin(t) * s};
    // The two crossed styles get a second line at right angles to the first. Style 6 at scale 1
    // has lines at 90 and 0 degrees, with offsets of about (0.125, 0.125) and (0.125, -0.125).
    if (style >= 6) {
        auto &l2 = p->AddPatternLine();
        l2.Angle = r.Angle - 45;
        l2.Offset = {std::cos(t) * s, -std::sin(t) * s};
    }
    return p;
}

std::string FontStyleName(const std::string &fontName, int style) {
    if (fontName.empty()) return {};
    std::string s = fontName;
    if (style & 1) s += " Bold";
    if (style & 2) s += " Italic";
    return s;
}

// Returns a bare file name without its folder. If fontconfig fails to start or finds no font of
// this family, the result is the styled name, such as "Arial Bold"; only an empty font name gives
// an empty result.
std::string FindFontFile(const std::string &fontName, int style) {
    const std::string styled = FontStyleName(fontName, style);
    if (styled.empty()) return {};
    std::string result = styled;
    if (!FcInit()) return result;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(fontName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & 2) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig needs both substitution steps before FcFontMatch, which then returns the closest
    // font it has, even one of a different family.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &res);
    if (match) {
        FcChar8 *family = nullptr, *file = nullptr;
        // A substitute of another family is not the font asked for.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8 *>(fontName.c_str())) == 0 &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            result = std::filesystem::path(reinterpret_cast<const char *>(file)).filename().string();
        // The family and file strings belong to match, so it may go only after the file name has
        // been copied into result.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

}  // namespace kelvo::cad
