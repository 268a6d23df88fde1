#pragma once
// Value types and small numeric routines of the CAD library and of the
// floor-plan layout: vectors, boxes, 4x4 matrices (row vectors: p x M, the
// fourth row is the translation), quaternions and the drawing plane.

#include <array>
#include <cstdint>
#include <vector>

namespace kelvo::cad {

struct TVector2 {
    double X = 0, Y = 0;
};
struct TVector3 {
    double X = 0, Y = 0, Z = 0;
};
using TAVector2 = std::vector<TVector2>;
using TAVector3 = std::vector<TVector3>;

struct TBox {
    TVector3 Min, Max;
};
struct TRect2D {
    TVector2 Min, Max;
};

using TColor = uint32_t;
constexpr TColor clNone = 0x1FFFFFFF;

struct TCADColor {
    TColor Color = 0;
    uint8_t Alpha = 255;
};

#pragma pack(push, 1)
struct TExtendVertex {
    TVector3 Vertex;
    TCADColor Color;
    TVector2 TexCoord;
};
#pragma pack(pop)
using TAExtendVertex = std::vector<TExtendVertex>;

struct TQuaternion {
    double X = 0, Y = 0, Z = 0, W = 0;
};

using TMatrix4 = std::array<std::array<double, 4>, 4>;

enum class TCADPlaneType { planeXY, planeXZ, planeYZ, planeCustom };
enum class TCADViewType { vtUp, vtDown, vtLeft, vtRight, vtFront, vtBack, vtSO, vtSE, vtNE, vtNO, vtCustom };

constexpr TVector3 ZeroVector{0, 0, 0};
constexpr TVector3 OneVector{1, 1, 1};
constexpr TVector3 XAxis{1, 0, 0};
constexpr TVector3 YAxis{0, 1, 0};
constexpr TVector3 ZAxis{0, 0, 1};
constexpr TMatrix4 IdentityMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
constexpr double DegreeFactor = 3.14159265358979323846 / 180.0;
constexpr double PlaneTolerance = 1e-15;

// --- vectors and boxes
TVector3 MakeVector3(double x, double y, double z);
TVector3 Vector4To3(const std::array<double, 4> &v);
TVector3 VectorAdd(const TVector3 &a, const TVector3 &b);
TVector3 VectorSub(const TVector3 &a, const TVector3 &b);
TVector3 VectorMul(const TVector3 &a, const TVector3 &b);
TVector3 VectorScale(const TVector3 &v, double s);
TVector3 VectorAddScaled(const TVector3 &a, const TVector3 &b, double s);
TVector3 VectorCross(const TVector3 &a, const TVector3 &b);
double VectorDot(const TVector3 &a, const TVector3 &b);
double VectorLength(const TVector3 &v);
TVector3 VectorNormalize(const TVector3 &v);
bool VectorEqual(const TVector3 &a, const TVector3 &b);
TVector3 VectorMin(const TVector3 &a, const TVector3 &b);
TVector3 VectorMax(const TVector3 &a, const TVector3 &b);
TVector3 VectorMinNonZero(const TVector3 &a, const TVector3 &b);
TVector3 VectorMaxNonZero(const TVector3 &a, const TVector3 &b);
TVector3 VectorAbs(const TVector3 &v);
TVector3 VectorReciprocal(const TVector3 &v);
TVector3 VectorSign(const TVector3 &v);
TVector3 VectorSignNonZero(const TVector3 &v);
double VectorDistanceSqr(const TVector3 &a, const TVector3 &b);
double VectorDistance(const TVector3 &a, const TVector3 &b);
TVector3 TriangleNormal(const TVector3 &p1, const TVector3 &p2, const TVector3 &p3);
bool RayPlaneIntersection(const TVector3 &origin, const TVector3 &direction, const TVector3 &planePoint,
                          const TVector3 &planeNormal, TVector3 &hit);
TBox MakeBox(const TVector3 &min, const TVector3 &max);
TBox MakeBox(double x1, double y1, double z1, double x2, double y2, double z2);
TBox BoxUnion(const TBox &a, const TBox &b);
TBox BoxIntersection(const TBox &a, const TBox &b);
bool BoxEqual(const TBox &a, const TBox &b);

// --- 2D
TVector2 MakePoint2D(double x, double y);
TVector2 PointToVector2D(int x, int y);
TVector2 Vector2DAdd(const TVector2 &a, const TVector2 &b);
TVector2 Vector2DSub(const TVector2 &a, const TVector2 &b);
TVector2 Vector2DScale(const TVector2 &v, double s);
double Vector2DDot(const TVector2 &a, const TVector2 &b);
double Vector2DLength(const TVector2 &v);
TVector2 Vector2DNormalize(const TVector2 &v);
TVector2 Vector2DMin(const TVector2 &a, const TVector2 &b);
TVector2 Vector2DMax(const TVector2 &a, const TVector2 &b);
TVector2 Vector2DAbs(const TVector2 &v);
bool Vector2DEqual(const TVector2 &a, const TVector2 &b);
TRect2D MakeRect2D(double minX, double minY, double maxX, double maxY);
TRect2D MakeRect2D(const TVector2 &p1, const TVector2 &p2);
bool Rect2DEqual(const TRect2D &a, const TRect2D &b);
TRect2D Rect2DUnion(const TRect2D &a, const TRect2D &b);
bool PointInRect2D(const TVector2 &p, const TRect2D &r);
bool RectInRect2D(const TRect2D &inner, const TRect2D &outer);
TRect2D FitRect2D(const TRect2D &r, const TRect2D &bounds);

// --- colours and pixels
TCADColor MakeCADColor(TColor color, uint8_t alpha);
bool CADColorEqual(const TCADColor &a, const TCADColor &b);
void BGR24ToRGBA32(const uint8_t *source, uint8_t *dest, int pixelCount);
void RGBA32ToBGR24(const uint8_t *source, uint8_t *dest, int pixelCount);

// --- angles
void SinCos(double angle, double &s, double &c);
double DegToRad(double degrees);
// Brings any angle into 0 ... 2 pi (2 pi itself stays, a full turn is kept).
void NormalizeAngle(double &radians);
void NormalizeAngleDeg(double &degrees);

// --- matrices
TMatrix4 TranslationMatrix(const TVector3 &v);
TMatrix4 ScaleMatrix(const TVector3 &v);
TMatrix4 RotationMatrixX(double degrees);
TMatrix4 RotationMatrixY(double degrees);
TMatrix4 RotationMatrixZ(double degrees);
TMatrix4 RotationMatrix(const TVector3 &axis, double degrees);
TMatrix4 EulerMatrix(const TVector3 &angles);
TMatrix4 EulerMatrixAbout(const TVector3 &angles, const TVector3 &centre);
TMatrix4 RotationBetween(const TVector3 &a, const TVector3 &b);
TMatrix4 MatrixMultiply(const TMatrix4 &a, const TMatrix4 &b);
TVector3 VectorTransform(const TVector3 &p, const TMatrix4 &m);
double MatrixDeterminant3(double a1, double a2, double a3, double b1, double b2, double b3, double c1, double c2,
                          double c3);
double MatrixDeterminant(const TMatrix4 &m);
void MatrixAdjoint(TMatrix4 &m);
void MatrixScale(TMatrix4 &m, double s);
void MatrixInvert(TMatrix4 &m);

// --- quaternions
TQuaternion MakeQuaternion(double x, double y, double z, double w);
TQuaternion QuaternionFromAxisAngle(const TVector3 &axis, double radians);
TMatrix4 QuaternionToMatrix(const TQuaternion &q);
double QuaternionLength(const TQuaternion &q);
TQuaternion QuaternionScale(const TQuaternion &q, double s);
TQuaternion QuaternionNormalize(const TQuaternion &q);
double PlaneEquationValue(const TQuaternion &plane, const TVector3 &p);

// The drawing plane. The standard types name a plane only while its axes
// are exactly that plane's axes; the normal of every plane is Axis1 x Axis2
// (planeXZ: X x Z = -Y).
class TCADPlane {
public:
    TCADPlane();
    TCADPlane(TCADPlaneType type, double offset);
    TCADPlane(const TVector3 &axis1, const TVector3 &axis2, const TVector3 &origin);

    void Assign(const TCADPlane &source);
    const TVector3 &Origin() const { return FOrigin; }
    const TVector3 &Axis1() const { return FAxis1; }
    const TVector3 &Axis2() const { return FAxis2; }
    TCADPlaneType PlaneType() const { return FPlaneType; }
    void SetOrigin(const TVector3 &v) { FOrigin = v; }
    void SetAxis1(const TVector3 &v);
    void SetAxis2(const TVector3 &v);
    void SetPlaneType(TCADPlaneType t);
    TVector3 GetNormal() const;
    TVector3 Normal() const { return GetNormal(); }

    TVector2 WorldToPlane(const TVector3 &p) const;
    double PointElevation(const TVector3 &p) const;
    TVector3 PlaneToWorld(const TVector2 &q) const;
    TVector3 PlaneToWorldAt(const TVector2 &q, const TVector3 &reference) const;
    TVector3 ElevationVector(double e) const;
    TVector3 SetPointElevation(const TVector3 &p, double e) const;
    TVector3 MoveToElevationOf(const TVector3 &p, const TVector3 &q) const;
    TVector3 SnapToPlane(const TVector3 &p) const;

private:
    void UpdatePlaneType();
    TVector3 FOrigin, FAxis1{1, 0, 0}, FAxis2{0, 1, 0};
    TCADPlaneType FPlaneType = TCADPlaneType::planeXY;
};

// Vertex array the OpenGL canvas fills polygons from.
class TArrayVectorEx {
public:
    TArrayVectorEx(const TAVector3 *points, const TCADColor &color, const TAVector2 *texCoords);
    int Add(const TVector3 &vertex, const TCADColor &color, const TVector2 &texCoord);
    TAExtendVertex Items;
    int Count = 0;
};

} // namespace kelvo::cad
