/*
 * Exports a CAD document to DXF by posing as a drawing device. The exporter records the state of
 * the layers, makes the device active and redraws the scene once per exported layer, with the
 * other layers hidden. Each primitive maps its points to scaled document coordinates, copies pen,
 * brush or font into the writer's current attributes and then adds an entity, so attributes have
 * to be set before the entity they belong to. Shapes that are given a block name become an insert
 * plus one shared definition, which stays open from the start to the end of the first such shape.
 * The drawing gathers in the writer and is saved at the end, while bitmaps go to their own files
 * during drawing.
 */
#include "cad/CADExportDXF.h"

#include "cad/CADDocument.h"
#include "cad/CADLayers.h"
#include "cad/CADShape.h"
#include "cad/DxfWriterUtil.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace kelvo::cad {

namespace {

// Low byte first, as BMP wants on any host: 0x1234 goes out as 34 12.
void Put16(std::string &s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string &s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Exact comparison without tolerance: ends that differ by rounding alone count as different
// points, and CloseFigure then adds a line between them.
bool SameVector(const TVector3 &a, const TVector3 &b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

}  // namespace

// Builds the whole 24-bit uncompressed file in memory and writes it in one go. The 54 bytes in
// front of the pixels are the 14-byte file header and the 40-byte info header. Returns false for
// an empty bitmap, for data shorter than four bytes per pixel, and when the file cannot be opened
// or written.
bool SaveBitmapAsBmp(const TCADBitmap &bitmap, const std::filesystem::path &path) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w <= 0 || h <= 0 || bitmap.Data.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const uint32_t rowSize = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t imageSize = rowSize * static_cast<uint32_t>(h);
    std::string s;
    s.reserve(54 + imageSize);
    s += "BM";
    Put32(s, 54 + imageSize);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(w));
    Put32(s, static_cast<uint32_t>(h));  // positive: bottom row first
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, imageSize);
    Put32(s, 3780);  // 96 dpi
    Put32(s, 3780);
    Put32(s, 0);
    Put32(s, 0);
    for (int row = 0; row < h; ++row) {
        // The file wants the bottom row first. A top-down source is therefore read backwards: with
        // h = 3, file row 0 comes from source row 2.
        const int source = bitmap.TopDown ? h - 1 - row : row;
        const uint8_t *p = bitmap.Data.data() + static_cast<size_t>(source) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, p += 4) {
            // The file stores blue, green, red, so the first three source bytes go out in reverse;
            // the fourth is dropped.
            s += static_cast<char>(p[2]);
            s += static_cast<char>(p[1]);
            s += static_cast<char>(p[0]);
        }
        s.append(rowSize - static_cast<uint32_t>(w) * 3, '\0');
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    // Flushed before the stream is tested, so that an error in the buffered tail, such as a full
    // disk, still shows in the result.
    out.flush();
    return static_cast<bool>(out);
}

// ---------------------------------------------------------------- device

TCADExportCanvas::TCADExportCanvas() { TCADExportCanvas::SetDefaults(); }

TCADExportCanvas::~TCADExportCanvas() = default;

void TCADExportCanvas::CreateWriter(TDxfVersion version) { FWriter = std::make_unique<TDxfWriter>(version); }

// Drawing needs CreateWriter to have run first; the assertion stops a call made too early before
// the null pointer is used.
TDxfWriter &TCADExportCanvas::W() const {
    DxfAssert(FWriter != nullptr, "export device without a writer");
    return *FWriter;
}

void TCADExportCanvas::SetDefaults() {
    TCADDevice::SetDefaults();
    HatchScale = 1.0;
    LineTypeScale = 1.0;
    CurrentMatrix = IdentityMatrix;
    Use3D = true;
    // This is the colour value that ColorIndex turns into 256, BYLAYER. Plain 0 is therefore
    // written as the layer's colour and not as black.
    ByLayerColor = 0;
    SetMode(vmFullReadOnly);
    TextStyleName = "STANDARD";
    Brush.SetColor({0, 255});
    Brush.SetStyle(1);
    Pen.SetColor({0, 255});
    Pen.SetStyle(0);
    Pen.SetWidth(1);
}

// The scale is applied after the matrix, along the document's axes, so it stretches positions as
// well as sizes: with a move of (10,0,0) and Scale.X = 2, the point (1,0,0) becomes (22,0,0).
// Inside a block definition the matrix is the identity and only the scale remains.
TVector3 TCADExportCanvas::TransformPoint(const TVector3 &p) const {
    // The draw matrix of a shape already holds its parents' transformations.
    const TVector3 t = VectorTransform(p, CurrentMatrix);
    return TVector3{t.X * Scale.X, t.Y * Scale.Y, t.Z * Scale.Z};
}

// Keeps the caller's indices: the result has start + count entries, and those before start stay at
// their default. With start = 2 and count = 3 it has five entries, of which 2 to 4 are filled.
// Callers must go on passing start along with the result.
TAVector3 TCADExportCanvas::TransformPoints(const TAVector3 &points, int count, int start) const {
    TAVector3 out(static_cast<size_t>(std::max(0, start + count)));
    for (int i = start; i < start + count && static_cast<size_t>(i) < points.size(); ++i)
        out[static_cast<size_t>(i)] = TransformPoint(points[static_cast<size_t>(i)]);
    return out;
}

// Remembers just the first and the latest point of an open path, already transformed, which is all
// CloseFigure needs. Outside a path it does nothing.
void TCADExportCanvas::RecordPathPoint(const TVector3 &p) {
    if (!FPathActive || !FPathDrawing) return;
    if (!FPathHasFirst) {
        FPathFirst = p;
        FPathHasFirst = true;
    }
    FPathLast = p;
}

// Gives the DXF colour index, or 256 for BYLAYER. The BYLAYER test comes first, so that colour is
// never blended, whatever its alpha.
int TCADExportCanvas::ColorIndex(const TCADColor &c) const {
    if (c.Color == ByLayerColor) return 256;
    TColor rgb = c.Color & 0xFFFFFF;
    if (BlendAlpha && c.Alpha != 255) {
        const double a = c.Alpha / 255.0;
        // Blends one channel with white and puts it back at its own place, so the channel order
        // does not matter. A channel of 0 at alpha 128 becomes 127.
        auto blend = [&](int shift) {
            const int v = static_cast<int>((rgb >> shift) & 0xFF);
            return static_cast<TColor>(std::lround(v * a + 255 * (1 - a))) << shift;
        };
        rgb = blend(0) | blend(8) | blend(16);
    }
    return ColorToAci(rgb);
}

// Index 0 is BYBLOCK: entities in the definition take the colour of the insert. The insert itself
// is written while InBlockDefinition is false and so gets the real BlockProperties.Color.
// OnMapColor sees 256 as well, but not the 0 of the early return.
void TCADExportCanvas::ApplyColor(const TCADColor &c) {
    int index;
    if (BlockProperties.ColorByBlock && InBlockDefinition) {
        W().Attributes.Color = 0;
        return;
    }
    index = ColorIndex(BlockProperties.ColorByBlock ? BlockProperties.Color : c);
    if (OnMapColor) index = OnMapColor(index);
    W().Attributes.Color = index;
}

// Colour, line type and weight are chosen separately, each either from the pen or by block. By
// block means BYBLOCK inside the definition and the value from BlockProperties on the insert
// outside it.
void TCADExportCanvas::ApplyPen() {
    ApplyColor(Pen.Color());
    TDxfWriter &w = W();
    auto lineTypeOf = [&](int style) {
        const std::string name = PenStyleToLineType(style);
        // An entity may only name a line type that is in the table, so it is added at its first
        // use. LineTypeScale counts at that moment only; a later change leaves the stored pattern
        // as it is.
        if (!name.empty() && !w.HasLineType(name)) AddPenStyleLineType(w, style, LineTypeScale);
        return name;
    };
    if (!BlockProperties.LineTypeByBlock) w.Attributes.LineType = lineTypeOf(Pen.Style());
    else if (InBlockDefinition) w.Attributes.LineType = "BYBLOCK";
    else w.Attributes.LineType = lineTypeOf(BlockProperties.LineStyle);
    if (BlockProperties.LineWeightByBlock)
        w.Attributes.LineWeight = InBlockDefinition ? -1 : PenWidthToLineWeight(BlockProperties.LineWidth);
    else w.Attributes.LineWeight = PenWidthToLineWeight(Pen.Width());
}

// For fills and faces, line type and weight follow the layer or the block and not the pen. Weight
// -1 is BYBLOCK and -2 is BYLAYER.
void TCADExportCanvas::ApplyBrush() {
    ApplyColor(Brush.Color());
    TDxfWriter &w = W();
    const bool byBlock = InBlockDefinition;
    w.Attributes.LineType = BlockProperties.LineTypeByBlock && byBlock ? "BYBLOCK" : "BYLAYER";
    w.Attributes.LineWeight = BlockProperties.LineWeightByBlock && byBlock ? -1 : -2;
}

// Returns a style name that can be used at once, adding the style to the table the first time it
// is needed. A font without a style name or without a font file falls back to STANDARD.
std::string TCADExportCanvas::FontTextStyle(const TCADFont &font) {
    TDxfWriter &w = W();
    std::string name = FontStyleName(font.Name, font.Style);
    if (name.empty()) return "STANDARD";
    if (!w.HasTextStyle(name)) {
        const std::string file = FindFontFile(font.Name, font.Style);
        if (file.empty()) return "STANDARD";
        w.AddTextStyle(name, file, 0, -1);
    }
    return name;
}

void TCADExportCanvas::ApplyFont() {
    // Only R12 text refers to its font through a style; for later versions DrawText writes the
    // font into the text itself.
    if (W().Version() == dxf_R12) TextStyleName = FontTextStyle(Font);
    ApplyColor(Font.Color());
    ApplyBrush();  // line type and weight as for the brush; the font colour stays
    ApplyColor(Font.Color());
}

// --- primitives

void TCADExportCanvas::DrawPoints(const TAVector3 &points, int count) {
    count = std::min<int>(count, static_cast<int>(points.size()));
    if (count <= 0) return;
    if (!PenClear()) ApplyPen();
    for (int i = 0; i < count; ++i) {
        const TVector3 p = TransformPoint(points[static_cast<size_t>(i)]);
        if (!PenClear()) W().AddPoint(p);
        // Recorded even with a clear pen, since the path follows the geometry and not what is
        // visible. The points in between would not change what RecordPathPoint keeps.
        if (i == 0 || i == count - 1) RecordPathPoint(p);
    }
}

void TCADExportCanvas::DrawLine(const TVector3 &p1, const TVector3 &p2) {
    const TVector3 a = TransformPoint(p1), b = TransformPoint(p2);
    if (!PenClear()) {
        ApplyPen();
        W().AddLine(a, b);
    }
    RecordPathPoint(a);
    RecordPathPoint(b);
}

// Common end of the polyline and polygon calls. With two or more counts the points are split into
// consecutive runs from index 0: {4, 3} gives 0 to 3 and 4 to 6. A run that would pass the end
// stops the loop. The start argument matters only when there is a single run.
void TCADExportCanvas::DrawOutlines(const TAVector3 &points, const std::vector<int> &counts, bool closed, int start) {
    const bool draw = !PenClear();
    if (draw) ApplyPen();
    auto run = [&](int first, int count) {
        if (count <= 0) return;
        const TAVector3 t = TransformPoints(points, count, first);
        if (draw) W().AddPolyline3D(t, first, count, closed);
        RecordPathPoint(t[static_cast<size_t>(first)]);
        if (count > 1) RecordPathPoint(t[static_cast<size_t>(first + count - 1)]);
    };
    if (counts.size() > 1) {
        int first = 0;
        for (int c : counts) {
            if (first + c > static_cast<int>(points.size())) break;
            run(first, c);
            first += c;
        }
    } else {
        // No counts means everything from start on; a count that is too large is clipped in the
        // next line.
        const int count = counts.empty() ? static_cast<int>(points.size()) - start : counts.front();
        run(start, std::min(count, static_cast<int>(points.size()) - start));
    }
}

// Expects points that are already transformed and skips those before start. It finds the plane of
// the boundary, flattens each run into that plane's own coordinates and adds one hatch for all
// runs together. Fewer than three points, or points that give no plane, add nothing.
void TCADExportCanvas::HatchPolygons(const TAVector3 &pts, const std::vector<int> &counts, int start,
                                     const TDxfHatchPatternBase &pattern) {
    const int n = static_cast<int>(pts.size());
    if (n - start < 3) return;
    const TVector3 p0 = pts[static_cast<size_t>(start)], p1 = pts[static_cast<size_t>(start + 1)];
    TVector3 p2 = pts[static_cast<size_t>(start + 2)];
    // Three leading points on a line parallel to an axis span no plane, so a later point off that
    // line replaces the third: for (0,0), (0,1), (0,2), (3,2) it is (3,2). If all points share the
    // X, as in an upright plane, none is found and the third stays, which is right when the three
    // differ in Y and Z.
    if (p0.X == p1.X && p0.X == p2.X) {
        for (int i = start + 3; i < n; ++i)
            if (pts[static_cast<size_t>(i)].X != p0.X) {
                p2 = pts[static_cast<size_t>(i)];
                break;
            }
    } else if (p0.Y == p1.Y && p0.Y == p2.Y) {
        for (int i = start + 3; i < n; ++i)
            if (pts[static_cast<size_t>(i)].Y != p0.Y) {
                p2 = pts[static_cast<size_t>(i)];
                break;
            }
    }
    TVector3 normal = VectorCross(VectorSub(p2, p0), VectorSub(p1, p0));
    if (VectorLength(normal) < 1e-12) return;  // no third point off the line: no plane, no hatch
    normal = VectorNormalize(normal);
    // Removes rounding noise, so that an almost level boundary passes the exact test for a
    // horizontal one below: (0.003, 0, 0.99999) becomes (0, 0, 1). Clearing a component shortens
    // the vector, hence the second normalisation.
    for (double *c : {&normal.X, &normal.Y, &normal.Z})
        if (std::fabs(*c) < 0.005) *c = 0;
    normal = VectorNormalize(normal);
    // A horizontal boundary is written in the XY plane whatever its winding.
    if (normal.X == 0 && normal.Y == 0) normal = TVector3{0, 0, 1};
    TDxfHatchBoundaryList boundaries;
    auto addRun = [&](int first, int count) {
        if (count < 2) return;
        auto *poly = boundaries.AddBoundary()->AddEdge(std::make_unique<TDxfHatchBoundaryDataPolyline>());
        for (int i = first; i < first + count; ++i) {
            const TVector3 o = TDxfWriter::ToOCS(normal, pts[static_cast<size_t>(i)]);
            poly->AddVertex({o.X, o.Y});
        }
    };
    if (counts.size() > 1) {
        int first = 0;
        for (int c : counts) {
            if (first + c > n) break;
            addRun(first, c);
            first += c;
        }
    } else {
        const int count = counts.empty() ? n - start : counts.front();
        addRun(start, std::min(count, n - start));
    }
    if (boundaries.Items.empty()) return;
    TDxfWriter &w = W();
    const double savedElevation = w.Attributes.Elevation;
    // The boundary vertices keep only X and Y of the plane's coordinates, so the distance along
    // the normal has to travel as the elevation. A level polygon at Z = 5 gets elevation 5.
    w.Attributes.Elevation = TDxfWriter::ToOCS(normal, p0).Z;
    ApplyBrush();
    try {
        w.AddHatch(normal, boundaries, &pattern);
    } catch (...) {
        // The elevation belongs to this hatch alone. It is put back even when AddHatch throws, or
        // later entities would be written at this height.
        w.Attributes.Elevation = savedElevation;
        throw;
    }
    w.Attributes.Elevation = savedElevation;
}

void TCADExportCanvas::DrawPolyline(const TAVector3 &points, int count) {
    DrawOutlines(points, {std::min<int>(count, static_cast<int>(points.size()))}, false, 0);
}

void TCADExportCanvas::DrawPolyPolyline(const TAVector3 &points, const std::vector<int> &counts) {
    DrawOutlines(points, counts, false, 0);
}

void TCADExportCanvas::DrawPolygon(const TAVector3 &points, int count, int first, bool) {
    count = std::min<int>(count, static_cast<int>(points.size()) - first);
    if (count <= 0) return;
    // The fill is added before the outline, so the outline follows it in the file. A brush style
    // for which no pattern comes back leaves just the outline.
    if (!BrushClear()) {
        if (auto pattern = BrushStyleToHatchPattern(Brush.Style(), HatchScale))
            HatchPolygons(TransformPoints(points, count, first), {count}, first, *pattern);
    }
    DrawOutlines(points, {count}, true, first);
}

void TCADExportCanvas::DrawPolyPolygon(const TAVector3 &points, const std::vector<int> &counts) {
    if (!BrushClear()) {
        int total = 0;
        for (int c : counts) total += c;
        total = std::min<int>(total, static_cast<int>(points.size()));
        if (auto pattern = BrushStyleToHatchPattern(Brush.Style(), HatchScale))
            HatchPolygons(TransformPoints(points, total, 0), counts, 0, *pattern);
    }
    DrawOutlines(points, counts, true, 0);
}

void TCADExportCanvas::FillGradient(const TAVector3 &points, const TAVector2 &, const TCADGradientInfo &info,
                                    const std::vector<int> &counts, int) {
    if (info.Colors.empty()) return;
    TDxfHatchGradient gradient;
    gradient.Angle = info.Angle;
    gradient.GradientType = std::min<int>(info.Kind, 4);
    // Only a pair of colours is kept as a gradient. With one colour, or three and more, the first
    // colour is used at both ends.
    if (info.Colors.size() == 2) {
        gradient.TwoColors = true;
        gradient.Color1 = ColorToTrueColor(info.Colors[0].Color & 0xFFFFFF);
        gradient.Color2 = ColorToTrueColor(info.Colors[1].Color & 0xFFFFFF);
    } else {
        gradient.Color1 = gradient.Color2 = ColorToTrueColor(info.Colors[0].Color & 0xFFFFFF);
    }
    int total = 0;
    for (int c : counts) total += c;
    if (counts.empty()) total = static_cast<int>(points.size());
    total = std::min<int>(total, static_cast<int>(points.size()));
    HatchPolygons(TransformPoints(points, total, 0), counts, 0, gradient);
}

void TCADExportCanvas::DrawRect(const TRect2D &r, const TCADPlane &plane) {
    // A rectangle of no area draws nothing.
    if (r.Min.X == r.Max.X || r.Min.Y == r.Max.Y) return;
    // The corners go round the edge, so the outline does not cross itself.
    const TAVector3 corners = {plane.PlaneToWorld({r.Min.X, r.Max.Y}), plane.PlaneToWorld({r.Max.X, r.Max.Y}),
                               plane.PlaneToWorld({r.Max.X, r.Min.Y}), plane.PlaneToWorld({r.Min.X, r.Min.Y})};
    W().Attributes.Elevation = plane.PointElevation(plane.Origin());
    DrawQuad(corners);
}

// With brush style 0 in 3D mode the quad becomes one 3DFACE in the brush's colour, without a
// separate outline. Any other case goes through DrawPolygon, as a hatch and an outline. Points
// after the fourth are ignored.
void TCADExportCanvas::DrawQuad(const TAVector3 &points) {
    if (points.size() < 4) return;
    if (Brush.Style() != 0 || !Use3D) {
        DrawPolygon(points, 4, 0, false);
        return;
    }
    ApplyBrush();
    W().Add3DFace(TransformPoint(points[0]), TransformPoint(points[1]), TransformPoint(points[2]),
                  TransformPoint(points[3]));
}

// The part of the shape's rotation that turns about the normal of the drawing plane: DocAngle (0,
// 0, 0.5) with normal (0, 0, 1) gives 0.5. Without a current shape it is 0.
double TCADExportCanvas::ShapeRotation() const {
    return CurrentShape ? VectorDot(CurrentShape->DocAngle(), DrawingPlane.Normal()) : 0.0;
}

void TCADExportCanvas::DrawArc(const TVector3 &center, const TCADPlane &plane, double radiusX, double radiusY,
                               double startAngle, double endAngle, double) {
    if (radiusX <= 0 || radiusY <= 0) return;
    const TVector3 c = TransformPoint(center);
    TVector3 major;
    double ratio;
    // A DXF ellipse is given by its major axis and a ratio of at most 1, so the longer radius has
    // to supply the axis. Radii 2 and 4 give Axis2 times 4 and ratio 0.5.
    if (radiusX >= radiusY) {
        major = VectorScale(plane.Axis1(), radiusX);
        ratio = radiusY / radiusX;
    } else {
        major = VectorScale(plane.Axis2(), radiusY);
        ratio = radiusX / radiusY;
    }
    // The plane's axes do not pass through TransformPoint as the centre does, so the shape's own
    // rotation is added here.
    if (const double angle = ShapeRotation(); angle != 0)
        major = VectorTransform(major, RotationMatrix(plane.Normal(), angle));
    const TVector3 normal = plane.Normal();
    if (!BrushClear()) {
        if (auto pattern = BrushStyleToHatchPattern(Brush.Style(), HatchScale)) {
            TDxfHatchBoundaryList boundaries;
            auto *arc = boundaries.AddBoundary()->AddEdge(std::make_unique<TDxfHatchBoundaryDataElliptiArc>());
            const TVector3 oc = TDxfWriter::ToOCS(normal, c), om = TDxfWriter::ToOCS(normal, major);
            arc->Center = {oc.X, oc.Y};
            arc->MajorAxis = {om.X, om.Y};
            arc->Radius = ratio;
            // The hatch edge takes the angles divided by DegreeFactor, while AddEllipse below
            // takes them unchanged.
            arc->StartAngle = startAngle / DegreeFactor;
            arc->EndAngle = endAngle / DegreeFactor;
            TDxfWriter &w = W();
            const double saved = w.Attributes.Elevation;
            w.Attributes.Elevation = oc.Z;
            ApplyBrush();
            try {
                w.AddHatch(normal, boundaries, pattern.get());
            } catch (...) {
                w.Attributes.Elevation = saved;
                throw;
            }
            w.Attributes.Elevation = saved;
        }
    }
    if (!PenClear()) {
        ApplyPen();
        W().AddEllipse(c, major, normal, ratio, startAngle, endAngle);
    }
}

void TCADExportCanvas::DrawCylinder(const TVector3 &p1, const TVector3 &p2, int, double radius) {
    ApplyPen();
    const TVector3 a = TransformPoint(p1), b = TransformPoint(p2);
    const TVector3 d = VectorSub(b, a);
    const double length = VectorLength(d);
    TDxfWriter &w = W();
    if (Use3D && length >= 1e-7 && radius > 0 && w.AddCylinderSolid(a, b, radius)) return;
    // Otherwise a circle extruded to the cylinder's length (R12 has no solids).
    const double saved = w.Attributes.Thickness;
    // Thickness extrudes the circle along its normal, so a cylinder from (0,0,0) to (0,0,5)
    // becomes a circle at the first point with normal (0,0,1) and thickness 5. This path is also
    // taken when AddCylinderSolid returns false.
    w.Attributes.Thickness = length;
    // With almost no length there is no direction to derive, and dividing by it would blow up; Z
    // stands in.
    const TVector3 normal = length < 1e-7 ? TVector3{0, 0, 1} : VectorScale(d, 1.0 / length);
    try {
        w.AddCircle(a, normal, radius);
    } catch (...) {
        w.Attributes.Thickness = saved;
        throw;
    }
    w.Attributes.Thickness = saved;
}

void TCADExportCanvas::DrawMesh(const TAVector3 &points, int rows, int cols) {
    ApplyPen();
    ApplyBrush();
    const int count = std::min<int>(rows * cols, static_cast<int>(points.size()));
    W().AddPolygonMesh(TransformPoints(points, count, 0), rows, cols, false, false);
}

void TCADExportCanvas::DrawText(const std::string &text, const TVector3 &position, const TMatrix4 *matrix) {
    if (text.empty()) return;
    const TVector3 p = TransformPoint(position);
    TVector3 normal{0, 0, 1}, direction{1, 0, 0};
    if (const double angle = ShapeRotation(); angle != 0) direction = VectorTransform(direction, RotationMatrix(ZAxis, angle));
    if (matrix) {
        // Taking away the image of the origin removes the matrix's translation and leaves a pure
        // direction. Under a move of (10,0,0) the direction (1,0,0) maps to (11,0,0) and comes
        // back as (1,0,0).
        const TVector3 o = VectorTransform(TVector3{}, *matrix);
        normal = VectorNormalize(VectorSub(VectorTransform(normal, *matrix), o));
        direction = VectorNormalize(VectorSub(VectorTransform(direction, *matrix), o));
    }
    ApplyFont();
    const double height = Font.Height() * 0.75;
    TDxfWriter &w = W();
    if (w.Version() == dxf_R12) {
        // TEXT has one line: line breaks become blanks.
        std::string line;
        for (char c : text)
            if (c == '\r') line += ' ';
            else if (c != '\n') line += c;
        w.AddText(p, direction, normal, line, height, 0, 0, 0, TextStyleName);
        return;
    }
    // The break is made from '\r' and '\n' is dropped, so a CR LF pair gives one paragraph mark
    // and not two.
    std::string body;
    for (char c : text)
        if (c == '\r') body += "\\P";
        else if (c != '\n') body += c;
    // MTEXT carries the font inline, and the braces limit it to this text. Style bit 1 is bold, 2
    // italic and 4 underline; bold Arial begins with \fArial|b1|i0.
    const std::string formatted = "{\\f" + Font.Name + "|b" + ((Font.Style & 1) ? "1" : "0") + "|i" +
                                  ((Font.Style & 2) ? "1" : "0") + "|c0|p34;" + ((Font.Style & 4) ? "\\L" : "") +
                                  body + "}";
    w.AddMText(p, direction, normal, formatted, height, 0, 7, "STANDARD", 1, 1.0);
}

void TCADExportCanvas::GetTextExtent(const std::string &text, bool, double &width, double &ascent, double &descent) {
    width = ascent = descent = 0;
    if (text.empty()) return;
    double w = 0, a = 0, d = 0;
    if (TextMeasurer) {
        TextMeasurer(text, Font, w, a, d);
    } else {
        // Without a measurer of the windows: an average glyph of half the size.
        w = 5.0 * static_cast<double>(text.size());
        a = 8;
        d = 2;
    }
    // Both sources of the measures are scaled by the font height here, so a TextMeasurer has to
    // answer on the scale of the fallback, where ascent and descent add up to 10. Four characters
    // at font height 20 give f = 1.5, width 30, ascent 12 and descent 3.
    const double f = Font.Height() * 0.75 * 0.1;
    width = w * f;
    ascent = a * f;
    descent = d * f;
}

void TCADExportCanvas::DrawBitmap(const TCADBitmap &bitmap, const TVector3 &axis1, double length1, double length2,
                                  const TVector3 &axis2, int) {
    TDxfWriter &w = W();
    if (w.Version() == dxf_R12) return;
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
    // The key is the bitmap's address: one bitmap drawn many times shares a single file, which
    // works only while the bitmaps stay alive and in place for the whole export.
    auto it = XRefs.find(&bitmap);
    if (it == XRefs.end()) {
        // The next number whose file does not exist: never over another drawing's images.
        std::filesystem::path file;
        for (int n = static_cast<int>(XRefs.size()) + 1;; ++n) {
            file = OutputDir / ("Immagine" + std::to_string(n) + ".bmp");
            // With the error code exists() does not throw. A failed check ends the search as well,
            // and saving then shows whether the name can be used.
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) break;
        }
        if (!SaveBitmapAsBmp(bitmap, file))
            throw std::runtime_error("Impossibile salvare l'immagine \"" + file.string() + "\"");
        it = XRefs.emplace(&bitmap, TXRef{file, bitmap.Width(), bitmap.Height()}).first;
    }
    const TXRef &x = it->second;
    const TVector3 o = TransformPoint(TVector3{});
    // Gives the vector of one pixel along an axis. The matrix supplies only the direction, the
    // length comes from the argument: 200 units over 100 pixels give a vector of length 2. An axis
    // that collapses to nothing gives a zero vector instead of a division by zero.
    auto dir = [&](const TVector3 &axis, double length, int pixels) {
        const TVector3 d = VectorSub(TransformPoint(axis), o);
        const double l = VectorLength(d);
        return l > 0 ? VectorScale(d, length / pixels / l) : TVector3{};
    };
    w.AddImage(x.FileName.string(), o, dir(axis1, length1, x.Width), dir(axis2, length2, x.Height), x.Width,
               x.Height, x.FileName.stem().string());
}

void TCADExportCanvas::BeginPath() {
    // A second call inside an open path is ignored, so the first point already recorded survives.
    if (FPathActive) return;
    FPathActive = FPathDrawing = true;
    FPathHasFirst = false;
}

void TCADExportCanvas::EndPath() { FPathActive = false; }

void TCADExportCanvas::CloseFigure() {
    if (!FPathActive || !FPathHasFirst || SameVector(FPathFirst, FPathLast)) return;
    FPathDrawing = false;
    if (!PenClear()) {
        ApplyPen();
        // Goes to the writer directly, because the recorded points are already transformed;
        // DrawLine would transform them a second time.
        W().AddLine(FPathFirst, FPathLast);
    }
    FPathDrawing = true;
}

// Replaces each character that is not accepted in a block name by a blank, one for one: "a/b"
// becomes "a b". An empty name stays empty, which BeginShape reads as no block.
std::string TCADExportCanvas::SafeBlockName(const std::string &name) {
    std::string s = name;
    for (char &c : s)
        if (std::string_view("\"'*,/:;<=>?\\|").find(c) != std::string_view::npos) c = ' ';
    return s;
}

// Runs once for each insert, with the values at their place in the drawing, and once more from
// EndShape for the definition, in the block's own coordinates. In the first case the last
// attribute is marked, which tells the writer where the sequence ends.
void TCADExportCanvas::AddAttributes(bool definition) {
    TDxfWriter &w = W();
    const size_t n = BlockProperties.Attributes.size();
    for (size_t i = 0; i < n; ++i) {
        const TDxfBlockAttribute &a = BlockProperties.Attributes[i];
        const std::string style = FontTextStyle(a.Font);
        ApplyColor(a.Font.Color());
        // Swaps 1 and 2, because DXF counts 1 as centred and 2 as right; any other value becomes
        // 0, left.
        const int j = a.Alignment == 1 ? 2 : a.Alignment == 2 ? 1 : 0;
        if (definition)
            w.AddAttDef(a.Tag, a.Value, a.Position, {0, 0, 1}, {1, 0, 0}, a.Font.Height(), 0, 0, j, style, a.Tag);
        else
            w.AddAttrib(a.Tag, a.Value, TransformPoint(a.Position), {0, 0, 1}, {0, 0, 1}, a.Font.Height() * 0.75,
                        FBlockRotation, 0, j, style, i + 1 == n);
    }
}

// Decides how a shape is written. Without a block name its primitives go straight into the
// drawing. With a name the writer already knows, an insert is enough and the shape's drawing is
// skipped. With a new name an insert is written and the block is opened, and the primitives that
// follow fill it until EndShape.
void TCADExportCanvas::BeginShape(TCADShape *shape, TMatrix4 &matrix, bool &skip) {
    TCADDevice::BeginShape(shape, matrix, skip);
    CurrentMatrix = matrix;
    BlockProperties.Reset();
    // The page only holds the shapes: it takes the matrix set above but has no layer or block of
    // its own, and CurrentShape stays as it was.
    if (dynamic_cast<TCADPage *>(shape)) return;
    CurrentShape = shape;
    if (!shape) return;
    TDxfWriter &w = W();
    if (shape->Layer()) w.Attributes.Layer = shape->Layer()->Name();
    if (OnFillExportProperties) OnFillExportProperties(shape, BlockProperties);
    if (BlockProperties.Name != FLastBlockName) {
        FLastBlockName = BlockProperties.Name;
        FLastSafeBlockName = SafeBlockName(BlockProperties.Name);
    }
    const std::string &name = FLastSafeBlockName;
    // Has to be false before the insert is written, so that ApplyPen gives the insert its real
    // colour, line type and weight instead of BYBLOCK.
    InBlockDefinition = false;
    if (name.empty()) return;
    // Taken while CurrentMatrix is still the shape's own; further down it is reset for the
    // definition.
    const TVector3 origin = TransformPoint(TVector3{});
    FBlockRotation = ShapeRotation();
    const bool hasAttributes = !BlockProperties.Attributes.empty();
    const TVector3 normal = DrawingPlane.Normal();
    if (TDxfBlock *block = w.FindBlock(name)) {
        ApplyPen();
        // The block holds the geometry of the shape that defined it, so another size becomes a
        // scale factor: reference 10 and size 25 give 2.5. A zero reference cannot be divided by,
        // and the plain size is used.
        const TVector3 size = shape->DocSize(), ref = block->ReferenceSize;
        const TVector3 s{ref.X != 0 ? size.X / ref.X : size.X, ref.Y != 0 ? size.Y / ref.Y : size.Y,
                         ref.Z != 0 ? size.Z / ref.Z : size.Z};
        w.AddInsert(name, origin, normal, s, FBlockRotation, 1, 0, 1, 0, hasAttributes);
        AddAttributes(false);
        skip = true;
        return;
    }
    ApplyPen();
    // The defining shape is inserted at scale 1, since the geometry that follows is drawn at its
    // own size.
    w.AddInsert(name, origin, normal, {1, 1, 1}, FBlockRotation, 1, 0, 1, 0, hasAttributes);
    AddAttributes(false);
    TDxfBlock *block = w.GetBlock(name);
    // Bit 2 of the block flags tells readers that the block has attribute definitions.
    if (hasAttributes) block->Flags |= 2;
    InBlockDefinition = true;
    CurrentBlock = block;
    w.EnterBlock(block, shape->DocSize());
    // From here on the geometry is written in the shape's own coordinates. Position and rotation
    // are already in the insert and would otherwise count twice.
    CurrentMatrix = IdentityMatrix;
    // Entities on layer "0" inside a block take the layer of the insert, so the same block can be
    // used on several layers.
    w.Attributes.Layer = "0";
}

void TCADExportCanvas::EndShape() {
    TCADDevice::EndShape();
    if (InBlockDefinition && CurrentBlock) {
        // The attribute definitions belong to the block, so they are added before it is closed,
        // and while InBlockDefinition still makes ApplyColor write BYBLOCK where that is wanted.
        AddAttributes(true);
        W().LeaveBlock();
    }
    InBlockDefinition = false;
    CurrentBlock = nullptr;
}

// ---------------------------------------------------------------- component

bool TCADExportDXF::DefaultLayerEmpty(const TCADDocument &document, int layerIndex) {
    // The cast is needed only because Layers() is not const; nothing is changed here. An index out
    // of range counts as an empty layer.
    auto &doc = const_cast<TCADDocument &>(document);
    if (layerIndex < 0 || layerIndex >= doc.Layers().Count()) return true;
    const TCADLayer *layer = doc.Layers().GetLayer(layerIndex);
    for (int i = 0; i < doc.GetShapeCount(); ++i) {
        const TCADShape *s = doc.GetShape(i);
        // Hidden shapes and shapes outside the extents do not count, so a layer that holds nothing
        // else is taken as empty.
        if (s && s->Layer() == layer && s->Visible() && s->IsInExtents()) return false;
    }
    return true;
}

bool TCADExportDXF::IsLayerEmpty(int layerIndex) const {
    if (!Document) return true;
    // A LayerRule replaces the default test completely; the two are not combined.
    return LayerRule ? LayerRule(*Document, layerIndex) : DefaultLayerEmpty(*Document, layerIndex);
}

// Draws the live document, so its layer states, current layer and active device change during the
// run and are put back at the end, also after a std::exception. Returns false with the reason in
// LastError; both early returns come before anything is changed.
bool TCADExportDXF::Export(bool use3D, bool blendAlpha, double hatchScale, double lineTypeScale,
                           bool swapWhiteBlack) {
    LastError.clear();
    TCADDocument *doc = Document;
    if (!doc) {
        LastError = "Nessun disegno da esportare";
        return false;
    }
    if (FileName.empty()) {
        LastError = "Nessun file di destinazione indicato";
        return false;
    }
    TCADLayerList &layers = doc->Layers();
    TCADDevice *savedDevice = doc->ActiveDevice();
    TCADLayer *savedCurrent = layers.Current();
    struct TLayerState {
        bool On, Blk;
    };
    // Saved and restored by index, so layers must not be added, removed or reordered while the
    // export runs.
    std::vector<TLayerState> savedStates;
    for (int i = 0; i < layers.Count(); ++i)
        savedStates.push_back({layers.GetLayer(i)->On(), layers.GetLayer(i)->Blk()});
    const int currentIndex = savedCurrent ? layers.IndexOf(savedCurrent) : 0;

    auto device = std::make_unique<TCADExportCanvas>();
    bool ok = false;
    try {
        device->CreateWriter(Version);
        TDxfWriter &w = *device->Writer();
        device->HatchScale = hatchScale;
        device->LineTypeScale = lineTypeScale;
        device->Scale = ExportScale;
        device->OnMapColor = [](int index) { return index == 9 ? 8 : index; };
        // Images go beside the DXF file. A bare name such as "plan.dxf" has an empty parent path,
        // and "." stands for it.
        device->OutputDir = FileName.parent_path().empty() ? std::filesystem::path(".") : FileName.parent_path();
        device->OnFillExportProperties = OnFillExportProperties;
        device->TextMeasurer = TextMeasurer;
        device->SetDocument(doc);
        device->SetShowAxis(false);
        device->SetScrollStyle(ssNone);
        device->Use3D = use3D;
        device->BlendAlpha = blendAlpha;
        w.SwapWhiteBlack = swapWhiteBlack;

        // The viewport of the document's range, seen from above.
        w.OrthoMode = doc->Ortho();
        const TBox range = doc->Range();
        const TVector3 a = device->TransformPoint(range.Min), b = device->TransformPoint(range.Max);
        // A negative scale swaps the corners: -1 turns -50..50 into 50..-50. The limits need the
        // smaller value first.
        const TVector2 mn{std::min(a.X, b.X), std::min(a.Y, b.Y)}, mx{std::max(a.X, b.X), std::max(a.Y, b.Y)};
        w.Limits.LimMin = mn;
        w.Limits.LimMax = mx;
        const TVector2 size{mx.X - mn.X, mx.Y - mn.Y};
        const TVector2 center{mn.X + size.X / 2, mn.Y + size.Y / 2};
        // A range without height would give a viewport of height 0, so 1 is used; a range of 80 by
        // 0 becomes 80 by 1.
        w.AddViewport("*ACTIVE", center, size.Y > 0 ? size : TVector2{std::max(size.X, 1.0), 1.0},
                      {doc->SnapSize, doc->SnapSize}, {device->Grid().Size(), device->Grid().Size()}, doc->StepAngle,
                      doc->SnapToGrid(), true);

        // Layer 0 is exempt from the restriction to the current layer, but an empty layer 0 is
        // still left out unless EmptyLayers is set.
        auto exported = [&](int i) {
            if (i > 0 && !AllLayers && i != currentIndex) return false;
            if (!EmptyLayers && IsLayerEmpty(i)) return false;
            return true;
        };
        // The choice is made for all layers before the first pass, because the passes change the
        // visibility a LayerRule may look at. It also puts the layers into the table before any
        // entity refers to them.
        std::vector<int> exportedLayers;
        for (int i = 0; i < layers.Count(); ++i) {
            if (!exported(i)) continue;
            const TCADLayer *l = layers.GetLayer(i);
            w.AddLayer(l->Name(), false, l->Blk(), l->On(), true);
            exportedLayers.push_back(i);
        }
        if (savedCurrent) w.CurrentLayer = savedCurrent->Name();

        doc->SetActiveDevice(device.get());
        for (int i : exportedLayers) {
            // Only this layer is shown. Layer 0 too is hidden in the other
            // passes: left visible, its shapes would be written once per layer.
            for (int k = 0; k < layers.Count(); ++k) {
                TCADLayer *l = layers.GetLayer(k);
                // A layer above 0 that is switched off is still drawn, so its shapes reach the
                // file while the layer table records it as off. Layer 0 keeps its own state: if it
                // is off, its pass shows nothing.
                if (k == i) l->SetVisible(savedStates[static_cast<size_t>(k)].On || k > 0);
                else l->SetVisible(false);
                l->SetLocked(k != i);
            }
            layers.SetCurrent(layers.GetLayer(i));
            w.CurrentLayer = layers.GetLayer(i)->Name();
            device->DrawShapes();
        }
        std::string error;
        // A failed save comes back as a return value with its text, unlike errors during drawing,
        // which arrive as exceptions below. Both end in LastError.
        ok = w.SaveToFile(FileName, &error);
        if (!ok) LastError = "Impossibile scrivere il file DXF \"" + FileName.string() + "\": " + error;
    } catch (const std::exception &e) {
        LastError = std::string("Esportazione DXF non riuscita: ") + e.what();
        ok = false;
    }
    // Always: the document as it was.
    for (int i = 0; i < layers.Count() && i < static_cast<int>(savedStates.size()); ++i) {
        TCADLayer *l = layers.GetLayer(i);
        l->SetVisible(savedStates[static_cast<size_t>(i)].On);
        l->SetLocked(savedStates[static_cast<size_t>(i)].Blk);
    }
    layers.SetCurrent(savedCurrent);
    // Done while the export device still exists; destroying it first would leave the document with
    // a pointer to a freed active device.
    doc->SetActiveDevice(savedDevice);
    device.reset();
    return ok;
}

}  // namespace kelvo::cad
