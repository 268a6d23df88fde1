#pragma once
// Rules of the word processor's pictures that need no display: the size a
// picture enters the text at and its fit to the printable area, how each
// kind of file is read, and the drawings (DXF, DWG) turned into a picture of
// a fixed physical width.

#include <QImage>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kelvo::wp {

// Shrinks (never enlarges) a size in twips to the printable area, keeping
// its proportions; nothing when it fits already.
void FitImageSize(int &width, int &height, int printableWidth, int printableHeight);

// Twips of a picture's pixels on a screen of dpi dots per inch (0 or less
// counts as 96). The control's zoom plays no part: the pixels are the
// picture's own, not those shown at the zoom (which would lose one pixel in
// the rounding at some zooms).
int PictureTwipsOfPixels(int pixels, int dpi);

// How "Immagine" treats a file, by its extension (case ignored).
enum class TPictureFileKind { Picture, Drawing, Dwg, Metafile };
TPictureFileKind PictureFileKindOf(const QString &fileName);

inline constexpr const char *kUnsupportedPictureFormat = "Formato dell'immagine non supportato.";
inline constexpr const char *kEmptyDrawing = "Il disegno non contiene elementi.";
inline constexpr const char *kResampleQuestion =
    "La dimensione dell'immagine supera i valori consigliati.\rSi desidera scalare l'immagine?";

// The lines of a drawing in its own units, y upwards.
struct TDrawingLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
using TDrawingLines = std::vector<TDrawingLine>;

// The reader of DXF and DWG drawings, installed by the program at start-up
// (the floor background's readers live above the word processor). It raises
// EWarning with the message to show for a file it cannot read.
using TDrawingReader = std::function<TDrawingLines(const std::string &path)>;
void SetDrawingReader(TDrawingReader reader);
const TDrawingReader &DrawingReader();

// The reader of Windows and enhanced metafiles (WMF, EMF): the picture
// drawn on white. Installed at start-up like the drawing reader; it raises
// EWarning with the message to show for a file it cannot read.
using TMetafileReader = std::function<QImage(const std::string &path)>;
void SetMetafileReader(TMetafileReader reader);
const TMetafileReader &MetafileReader();

// A drawing as it enters the text: 1900 hundredths of a millimetre wide and
// trunc(H × 1900 ÷ W) high, drawn into a picture at 600 dpi.
struct TDrawingPicture {
    int WidthHmm = 0, HeightHmm = 0;    // hundredths of a millimetre
    int WidthTwips = 0, HeightTwips = 0;
    QImage Image;                       // black lines on white, 600 dpi
};
inline constexpr int kDrawingWidthHmm = 1900;
inline constexpr int kDrawingDpi = 600;
// Raises EWarning(kEmptyDrawing) when the drawing has no lines or no width
// (the height formula would divide by 0).
TDrawingPicture RenderDrawing(const TDrawingLines &lines);

} // namespace kelvo::wp
