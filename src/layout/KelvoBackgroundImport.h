#pragma once
// Reading a floor background from a file, and the arithmetic of the
// background dialog: limits of scale and origin, opacity in percent, the
// alignment with the floor below, the scale from a measured segment.
//
// Drawings are DXF files (lines, polylines and the lines of inserted
// blocks) and DWG files, which LibreDWG (a Node script in the program's
// "dwg" folder, or KELVO_DWG_DIR) writes out as DXF first. Pictures are
// whatever Qt's image readers read (BMP, JPEG, PNG) and Windows metafiles
// (WMF through libwmf, EMF through libemf2svg, both drawn from SVG onto a
// white bitmap), resampled to at most 1024 pixels on their longer side.

#include "layout/KelvoBackground.h"

#include <string>

namespace kelvo::layout::model {

// The longest side a background picture keeps, pixels.
constexpr int kMaxPictureSide = 1024;

// a × b / c rounded to the nearest integer (halves away from zero); -1 when c is 0.
int MulDiv(int a, int b, int c);
// The size a picture of w × h is stored at.
void FitPictureSize(int w, int h, int &width, int &height);

// What a file holds, by its first bytes.
enum class TBackgroundFileKind { Unknown, DXF, DWG, Picture, WMF, EMF };
TBackgroundFileKind BackgroundFileKind(const std::string &path);

// What a drawing held: its objects (entities, the frame of sections,
// tables and blocks aside) and those left out because they were damaged.
struct TDrawingRead {
    int Entities = 0;
    int Unread = 0;
    // The file ends before its sections and the file itself are closed
    // (ENDSEC, EOF): the drawing was cut, and only what came before is read.
    bool Cut = false;
};

// Replaces the background with the content of a file; the origin is left
// on the drawing's extents corner (0, 0 for a picture). Raises EWarning with
// the message to show, naming the file, when the file cannot be used, the
// background then left as it was. Returns the message to show when a
// drawing was read without its damaged entities (empty when all were
// read). The readers fill a cleared background.
std::string LoadBackgroundFile(const std::string &path, TBackground &background);
TDrawingRead LoadBackgroundDrawing(const std::string &path, TBackground &background);
void LoadBackgroundPicture(const std::string &path, TBackground &background);
void LoadBackgroundMetafile(const std::string &path, TBackground &background);
TDrawingRead LoadBackgroundDwg(const std::string &path, TBackground &background);

// A background message that names its file: "Sfondo "<path>": message".
std::string BackgroundFileMessage(const std::string &path, const std::string &message);
// The message of a drawing read without some damaged entities, or cut
// short; empty when it was read whole.
std::string UnreadEntitiesMessage(const std::string &path, const TDrawingRead &read);

// Opacity: the dialog's percent and the stored 0 to 255.
int AlphaToPercent(int alpha);
uint8_t PercentToAlpha(int percent);

// Scale and origin kept so that the background lies inside the layout's
// coordinate limits. W, H: size in its own units; E: extents corner.
struct TBackgroundLimits {
    double Scale = 1;
    double OriginX = 0, OriginY = 0;
    double DimX = 0, DimY = 0;  // m
    bool ScaleChanged = false, OriginChanged = false;
    // Too large even at the smallest scale: the background must be dropped.
    bool TooLarge = false;
};
TBackgroundLimits CheckBackgroundLimits(double w, double h, double scale, double originX, double originY,
                                        double extentX, double extentY);
constexpr const char *kBackgroundTooLarge = "Non è possibile usare questo disegno poiché è troppo esteso";
// A drawing without any line or polyline to use.
constexpr const char *kDrawingWithoutLines = "Il disegno non contiene linee o polilinee da usare come sfondo.";

// The origin that lays the point q of this floor's background (its own
// units) onto the layout position p (m) taken on the floor below.
void AlignedOrigin(double px, double py, double qx, double qy, double scale, double &originX, double &originY);

// Metres per unit from a segment of the given length measured as real
// metres; 0 when either is not positive (no scale to take).
double ScaleFromLength(double drawnLength, double realLength);

} // namespace kelvo::layout::model
