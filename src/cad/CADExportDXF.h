#pragma once
// DXF export: a device that draws nothing on screen and turns every primitive
// a document paints into DXF entities, and the component that exports a whole
// document layer by layer through it.

#include "cad/CADDevice.h"
#include "cad/DxfWriter.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::cad {

class TCADDocument;
class TCADShape;
class TCADBitmap;

struct TDxfBlockAttribute {
    TVector3 Position;
    std::string Value, Tag;
    TCADFont Font;
    int Alignment = 0;  // 0 left, 1 right, 2 centre
};

// What a shape fills in to be exported as a block; an empty name means no block.
struct TDxfBlockProperties {
    std::string Name;
    TCADColor Color{0, 255};
    int LineStyle = 0;
    double LineWidth = 1.0;
    bool ColorByBlock = false, LineTypeByBlock = false, LineWeightByBlock = false;
    std::vector<TDxfBlockAttribute> Attributes;
    void Reset() { *this = TDxfBlockProperties(); }
};

// A text measured at size 10 in pixels: width, ascent, descent.
using TDxfTextMeasurer =
    std::function<void(const std::string &text, const TCADFont &font, double &width, double &ascent, double &descent)>;

// Writes a bitmap as a 24-bit BMP file; false when it cannot be written.
bool SaveBitmapAsBmp(const TCADBitmap &bitmap, const std::filesystem::path &path);

class TCADExportCanvas : public TCADDevice {
public:
    TCADExportCanvas();
    ~TCADExportCanvas() override;

    void CreateWriter(TDxfVersion version);
    TDxfWriter *Writer() const { return FWriter.get(); }

    void SetDefaults() override;
    bool IsExportDevice() const override { return true; }
    std::string GetDeviceName() const override { return "DXF_Export"; }
    bool RepaintsOverlays() const override { return false; }

    void DrawPoints(const TAVector3 &points, int count) override;
    void DrawLine(const TVector3 &p1, const TVector3 &p2) override;
    void DrawRect(const TRect2D &rect, const TCADPlane &plane) override;
    void DrawArc(const TVector3 &center, const TCADPlane &plane, double radius1, double radius2, double startAngle,
                 double endAngle, double rotation) override;
    void DrawPolygon(const TAVector3 &points, int count, int first, bool tessellate) override;
    void DrawPolyPolygon(const TAVector3 &points, const std::vector<int> &counts) override;
    void DrawPolyline(const TAVector3 &points, int count) override;
    void DrawPolyPolyline(const TAVector3 &points, const std::vector<int> &counts) override;
    void FillGradient(const TAVector3 &points, const TAVector2 &texCoords, const TCADGradientInfo &info,
                      const std::vector<int> &counts, int cacheId) override;
    void BeginPath() override;
    void EndPath() override;
    void CloseFigure() override;
    void StrokePath() override {}
    void DrawBitmap(const TCADBitmap &bitmap, const TVector3 &axis1, double length1, double length2,
                    const TVector3 &axis2, int cacheId) override;
    void DrawText(const std::string &text, const TVector3 &position, const TMatrix4 *matrix) override;
    void GetTextExtent(const std::string &text, bool ownHeight, double &width, double &ascent,
                       double &descent) override;
    void DrawQuad(const TAVector3 &points) override;
    void DrawCylinder(const TVector3 &p1, const TVector3 &p2, int segments, double radius) override;
    void DrawMesh(const TAVector3 &points, int rows, int cols) override;
    void BeginShape(TCADShape *shape, TMatrix4 &matrix, bool &skip) override;
    void EndShape() override;

    TVector3 TransformPoint(const TVector3 &p) const;
    // Cleans a block name of the characters DXF names may not hold.
    static std::string SafeBlockName(const std::string &name);

    TMatrix4 CurrentMatrix = IdentityMatrix;
    TCADShape *CurrentShape = nullptr;
    TDxfBlock *CurrentBlock = nullptr;
    bool InBlockDefinition = false;
    TDxfBlockProperties BlockProperties;
    std::string TextStyleName = "STANDARD";
    std::filesystem::path OutputDir;
    TColor ByLayerColor = 0;
    bool Use3D = true;
    TVector3 Scale{1, 1, 1};
    double HatchScale = 1.0, LineTypeScale = 1.0;
    bool BlendAlpha = true;
    std::function<int(int)> OnMapColor;
    // How a shape describes itself as a block (none: shapes are drawn as they are).
    std::function<void(TCADShape *, TDxfBlockProperties &)> OnFillExportProperties;
    TDxfTextMeasurer TextMeasurer;
    // The bitmaps already saved: the file of each bitmap object.
    struct TXRef {
        std::filesystem::path FileName;
        int Width = 0, Height = 0;
    };
    std::map<const TCADBitmap *, TXRef> XRefs;

private:
    std::unique_ptr<TDxfWriter> FWriter;
    bool FPathActive = false, FPathDrawing = false, FPathHasFirst = false;
    TVector3 FPathFirst, FPathLast;
    std::string FLastBlockName, FLastSafeBlockName;
    double FBlockRotation = 0;

    TDxfWriter &W() const;
    bool PenClear() const { return Pen.Style() == 5; }
    bool BrushClear() const { return Brush.Style() == 1; }
    TAVector3 TransformPoints(const TAVector3 &points, int count, int start) const;
    void RecordPathPoint(const TVector3 &p);
    int ColorIndex(const TCADColor &c) const;
    void ApplyColor(const TCADColor &c);
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();
    std::string FontTextStyle(const TCADFont &font);
    void DrawOutlines(const TAVector3 &points, const std::vector<int> &counts, bool closed, int start);
    void HatchPolygons(const TAVector3 &points, const std::vector<int> &counts, int start,
                       const TDxfHatchPatternBase &pattern);
    void AddAttributes(bool definition);
    double ShapeRotation() const;
};

// The layer rule of an export: true when the layer counts as empty.
using TDxfLayerRule = std::function<bool(const TCADDocument &, int layerIndex)>;

class TCADExportDXF {
public:
    TCADDocument *Document = nullptr;
    std::filesystem::path FileName;
    TDxfVersion Version = dxf_R2000;
    bool AllLayers = false;
    bool EmptyLayers = false;
    TVector3 ExportScale{1, 1, 1};
    // Empty-layer rule; unset means the default rule of IsLayerEmpty.
    TDxfLayerRule LayerRule;
    // Passed on to the device.
    std::function<void(TCADShape *, TDxfBlockProperties &)> OnFillExportProperties;
    TDxfTextMeasurer TextMeasurer;
    // The reason of the last failed export, in Italian.
    std::string LastError;

    // True when the file was written; false, with any earlier file intact,
    // without a document or when anything failed.
    bool Export(bool use3D, bool blendAlpha, double hatchScale, double lineTypeScale, bool swapWhiteBlack);
    // Default rule: empty when no top-level shape on the layer is visible and counts for the extents.
    bool IsLayerEmpty(int layerIndex) const;
    static bool DefaultLayerEmpty(const TCADDocument &document, int layerIndex);
};

}  // namespace kelvo::cad
