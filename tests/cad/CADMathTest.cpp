// The geometry routines against their own relations and against GLM.

#include "cad/CADMath.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>

using namespace kelvo::cad;

namespace {

constexpr double Pi = 3.14159265358979323846;

// GLM keeps columns first: m[i][j] is column i, row j. Our rows are applied
// to row vectors, so loading row i of ours as glm column i gives the same
// transformation seen from column vectors.
glm::dmat4 ToGlm(const TMatrix4 &m)
{
    glm::dmat4 g;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            g[i][j] = m[i][j];
    return g;
}

void ExpectSameMatrix(const TMatrix4 &m, const glm::dmat4 &g, double tol = 1e-12)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m[i][j], g[i][j], tol) << "element " << i << "," << j;
}

void ExpectVector(const TVector3 &v, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(v.X, x, tol);
    EXPECT_NEAR(v.Y, y, tol);
    EXPECT_NEAR(v.Z, z, tol);
}

} // namespace

TEST(CADMath, VectorRoutines)
{
    ExpectVector(VectorReciprocal({2, 0, -4}), 0.5, 1, -0.25);
    ExpectVector(VectorCross(XAxis, YAxis), 0, 0, 1);
    ExpectVector(VectorSignNonZero({-3, 0, 2}), -1, 1, 1);
    ExpectVector(VectorSign({-3, 0, 2}), -1, 0, 1);
    ExpectVector(VectorMinNonZero({5, 5, 5}, {3, 0, 7}), 3, 5, 5);
    ExpectVector(VectorMaxNonZero({5, 5, 5}, {3, 0, 7}), 5, 5, 7);
    EXPECT_TRUE(VectorEqual(TriangleNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), ZeroVector));
    ExpectVector(TriangleNormal({0, 0, 0}, {2, 0, 0}, {0, 3, 0}), 0, 0, 1);
    TRect2D r = MakeRect2D(0, 0, 2, 1);
    EXPECT_TRUE(RectInRect2D(r, r));
    TRect2D f = FitRect2D(MakeRect2D(8, 8, 12, 10), MakeRect2D(0, 0, 10, 10));
    EXPECT_DOUBLE_EQ(f.Min.X, 6);
    EXPECT_DOUBLE_EQ(f.Max.X, 10);
}

TEST(CADMath, RayPlaneIntersection)
{
    struct Case {
        TVector3 origin, dir, point, normal;
        bool hit;
        double z;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 1}, true, 5},
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, false, 0},   // T = 0: the plane is at the origin
        {{0, 0, 0}, {0, 0, 1}, {0, 0, -5}, {0, 0, 1}, false, 0},  // behind
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 5}, {0, 0, 1}, false, 0},   // parallel
    };
    for (const Case &c : cases) {
        TVector3 hit{9, 9, 9};
        EXPECT_EQ(RayPlaneIntersection(c.origin, c.dir, c.point, c.normal, hit), c.hit);
        if (c.hit)
            EXPECT_DOUBLE_EQ(hit.Z, c.z);
        else
            ExpectVector(hit, 9, 9, 9);
    }
}

TEST(CADMath, NormalizeAngleBringsEveryAngleIntoOneTurn)
{
    struct Case {
        double in, out;
    } cases[] = {
        {-7, -7 + 4 * Pi},   // more than one turn below zero
        {7, 7 - 2 * Pi},
        {2 * Pi, 2 * Pi},    // a full turn stays a full turn
        {-2 * Pi, 0},
        {-0.5, 2 * Pi - 0.5},
        {0, 0},
        {-30, -30 + 10 * Pi},
    };
    for (const Case &c : cases) {
        double a = c.in;
        NormalizeAngle(a);
        EXPECT_NEAR(a, c.out, 1e-12) << c.in;
        EXPECT_GE(a, 0);
        EXPECT_LE(a, 2 * Pi);
    }
    double d = -725;
    NormalizeAngleDeg(d);
    EXPECT_NEAR(d, 355, 1e-9);
    d = 360;
    NormalizeAngleDeg(d);
    EXPECT_EQ(d, 360);
}

TEST(CADMath, AxisRotationsMatchGlm)
{
    for (double deg : {0.0, 30.0, -75.0, 180.0, 233.0}) {
        double rad = deg * Pi / 180;
        ExpectSameMatrix(RotationMatrixX(deg), glm::rotate(glm::dmat4(1), rad, glm::dvec3(1, 0, 0)));
        ExpectSameMatrix(RotationMatrixY(deg), glm::rotate(glm::dmat4(1), rad, glm::dvec3(0, 1, 0)));
        ExpectSameMatrix(RotationMatrixZ(deg), glm::rotate(glm::dmat4(1), rad, glm::dvec3(0, 0, 1)));
        // The rotation about an arbitrary axis keeps its own rows: in this
        // layout they are GLM's rotation by the opposite angle.
        glm::dvec3 axis = glm::normalize(glm::dvec3(1, -2, 3));
        ExpectSameMatrix(RotationMatrix({1, -2, 3}, deg), glm::rotate(glm::dmat4(1), -rad, axis));
    }
}

TEST(CADMath, QuaternionToMatrixMatchesGlm)
{
    TQuaternion q = QuaternionFromAxisAngle(VectorNormalize({0.3, 0.5, -0.8}), 1.1);
    glm::dquat g(q.W, q.X, q.Y, q.Z);
    ExpectSameMatrix(QuaternionToMatrix(q), glm::mat4_cast(g));
}

TEST(CADMath, InverseMatchesGlm)
{
    TMatrix4 m = MatrixMultiply(MatrixMultiply(RotationMatrix({1, 2, 3}, 40), ScaleMatrix({2, 3, 0.5})),
                                TranslationMatrix({4, -5, 6}));
    TMatrix4 inv = m;
    MatrixInvert(inv);
    ExpectSameMatrix(inv, glm::inverse(ToGlm(m)), 1e-12);
    TMatrix4 id = MatrixMultiply(m, inv);
    ExpectSameMatrix(id, glm::dmat4(1), 1e-12);
    EXPECT_NEAR(MatrixDeterminant(m), glm::determinant(ToGlm(m)), 1e-12);
}

TEST(CADMath, InvertOfSingularMatrixGivesIdentity)
{
    TMatrix4 m = RotationMatrixZ(30);
    m[1] = {0, 0, 0, 0};
    MatrixInvert(m);
    ExpectSameMatrix(m, glm::dmat4(1), 0);
}

TEST(CADMath, RotationBetween)
{
    ExpectSameMatrix(RotationBetween(XAxis, XAxis), glm::dmat4(1), 0);
    TMatrix4 flip = RotationBetween(XAxis, {-1, 0, 0});
    ExpectSameMatrix(flip, ToGlm(RotationMatrixX(180)), 0);
    // A general pair: the rotation turns A onto B.
    TVector3 a = VectorNormalize({1, 2, 0.5}), b = VectorNormalize({-0.3, 0.2, 1});
    TVector3 r = VectorTransform(a, RotationBetween(a, b));
    ExpectVector(r, b.X, b.Y, b.Z, 1e-12);
}

TEST(CADMath, EulerMatrixAboutCentreKeepsTheCentre)
{
    TVector3 c{3, 4, 5};
    TVector3 p = VectorTransform(c, EulerMatrixAbout({10, 20, 30}, c));
    ExpectVector(p, 3, 4, 5, 1e-12);
    TMatrix4 e = EulerMatrix({0, 0, 90});
    ExpectVector(VectorTransform(XAxis, e), 0, 1, 0, 1e-15);
}

TEST(CADMath, PlaneClassification)
{
    TCADPlane yz({0, 1, 0}, {0, 0, 1}, ZeroVector);
    EXPECT_EQ(yz.PlaneType(), TCADPlaneType::planeYZ);
    TCADPlane zy({0, 0, 1}, {0, 1, 0}, ZeroVector);
    EXPECT_EQ(zy.PlaneType(), TCADPlaneType::planeCustom);
    EXPECT_DOUBLE_EQ(zy.PointElevation({2, 7, 9}), -2);  // Z x Y = -X

    // The XZ plane is one plane with one normal, -Y, however it is made.
    TCADPlane xz(TCADPlaneType::planeXZ, 2.0);
    EXPECT_EQ(xz.PlaneType(), TCADPlaneType::planeXZ);
    ExpectVector(xz.Normal(), 0, -1, 0);
    TCADPlane xz2(XAxis, ZAxis, ZeroVector);
    EXPECT_EQ(xz2.PlaneType(), TCADPlaneType::planeXZ);
    ExpectVector(VectorCross(xz.Axis1(), xz.Axis2()), 0, -1, 0);
    TVector3 p{1, 5, 3};
    EXPECT_DOUBLE_EQ(xz.PointElevation(p), VectorDot(VectorSub(p, xz.Origin()), xz.Normal()));
    TVector3 back = xz.PlaneToWorldAt(xz.WorldToPlane(p), p);
    ExpectVector(back, 1, 5, 3);

    TCADPlane plane;
    plane.SetPlaneType(TCADPlaneType::planeYZ);
    plane.SetAxis1(plane.Axis1());
    EXPECT_EQ(plane.PlaneType(), TCADPlaneType::planeYZ);
    EXPECT_THROW(plane.SetPlaneType(TCADPlaneType::planeCustom), kelvo::EAssertionFailed);
    EXPECT_THROW(TCADPlane(TCADPlaneType::planeCustom, 0), kelvo::EAssertionFailed);
}

TEST(CADMath, PixelConversionsStayInsideTheirBuffers)
{
    uint8_t src[4] = {1, 2, 3, 4};
    uint8_t dst[4] = {9, 9, 9, 9};
    RGBA32ToBGR24(src, dst, 1);
    EXPECT_EQ(dst[0], 3);
    EXPECT_EQ(dst[2], 1);
    EXPECT_EQ(dst[3], 9);
    uint8_t rgba[8];
    BGR24ToRGBA32(src, rgba, 1);
    EXPECT_EQ(rgba[0], 3);
    EXPECT_EQ(rgba[3], 255);
}

TEST(CADMath, ArrayVectorExGrowsByOne)
{
    TAVector3 pts{{0, 0, 0}, {1, 0, 0}};
    TArrayVectorEx a(&pts, MakeCADColor(clNone, 255), nullptr);
    EXPECT_EQ(a.Count, 2);
    EXPECT_EQ(a.Add({2, 0, 0}, MakeCADColor(0, 1), {1, 1}), 2);
    EXPECT_EQ(a.Items.size(), 3u);
    TArrayVectorEx e(nullptr, MakeCADColor(0, 0), nullptr);
    EXPECT_EQ(e.Count, 0);
}
