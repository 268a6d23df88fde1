#pragma once
// The background of a floor: the lines of a drawing or a picture, placed and
// scaled under the plan. Stored as the binary component stream the Windows
// program wrote ("TPF0"), which stored layouts and clipboard data carry.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::layout::model {

struct TBackgroundLine {
    int ID = 0;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

class TBackground {
public:
    std::vector<TBackgroundLine> Lines;
    uint8_t Alpha = 0;
    double Left = 0, Top = 0, Width = 0, Height = 0, ExtentX = 0, ExtentY = 0, Scale = 0;
    // The picture: RGBA rows, its width a multiple of 4 pixels.
    int PictureWidth = 0, PictureHeight = 0;
    std::string Pixels;
    // The opacity the picture's pixels were last given.
    uint8_t PictureAlpha = 255;

    void Clear();
    void AddLine(int id, double x1, double y1, double x2, double y2);
    // Width in pixels as given; the picture keeps it rounded up to a multiple of 4.
    void SetPicture(int width, int height, std::string pixels);
    bool IsEmpty() const { return Lines.empty() && Pixels.empty(); }
    int GetKind() const { return !Pixels.empty() ? 1 : !Lines.empty() ? 2 : 0; }
    // Gives the picture, when it holds pixels, the opacity Alpha in every pixel.
    void UpdateBitmap();

    std::string SaveToStream() const;
    // A stream that is not a valid background clears it; false then.
    bool LoadFromStream(const std::string &bytes);
};

// The stream as the layout XML carries it: each byte a Windows-1252
// character, that text as UTF-8, those bytes as Base64; and back.
std::string BackgroundStreamToText(const std::string &stream);
std::string BackgroundTextToStream(const std::string &text);

} // namespace kelvo::layout::model
