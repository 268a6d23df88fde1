/*
 * Cuts a closed polygon into triangles by ear clipping on a chain of point indexes. Triangulate
 * finds the winding from the signed area, then walks the chain three entries at a time. Classify
 * leaves the edges and normal of the current corner in fields and Inside reads them, so Inside
 * must follow Classify for the same corner.
 */
#include "cad/CADTriangulate.h"

namespace kelvo::cad {

namespace {
constexpr double kDegenerate = 1.192092896e-7;
}

// FNormalSq is the square of twice the triangle's area, so false means that the three points
// coincide or are nearly collinear.
bool TTriangulate::Classify(int c, int a, int i)
{
    const TVector3 &pi = FPoints[static_cast<size_t>(i)];
    FEdge1 = VectorSub(FPoints[static_cast<size_t>(c)], pi);
    FEdge2 = VectorSub(FPoints[static_cast<size_t>(a)], pi);
    FNormal = VectorCross(FEdge1, FEdge2);
    FNormalSq = VectorDot(FNormal, FNormal);
    return FNormalSq >= kDegenerate;
}

// alpha and beta are barycentric weights scaled by FNormalSq, which saves a division. The strict
// tests count a point on the border as outside, so the repeated closing point does not block an
// ear.
bool TTriangulate::Inside(const TVector3 &q, int i) const
{
    TVector3 v = VectorSub(q, FPoints[static_cast<size_t>(i)]);
    double alpha = VectorDot(FNormal, VectorCross(v, FEdge2));
    double beta = VectorDot(FNormal, VectorCross(FEdge1, v));
    return alpha > 0 && beta > 0 && FNormalSq - alpha - beta > 0;
}

void TTriangulate::Triangulate()
{
    const int n = PointCount();
    if (n < 3)
        return;
    double s = 0;
    for (int i = 1; i < n; ++i)
        s += (FPoints[static_cast<size_t>(i)].X * FPoints[static_cast<size_t>(i - 1)].Y -
              FPoints[static_cast<size_t>(i)].Y * FPoints[static_cast<size_t>(i - 1)].X) /
             2;
    // s is negative for a counterclockwise polygon, whose convex corners have a +Z normal; a
    // negative dot product below therefore marks a reflex corner.
    const TVector3 reference = s > 0 ? TVector3{0, 0, -1} : TVector3{0, 0, 1};
    FTriangles.Items.clear();
    FChain.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        FChain[static_cast<size_t>(i)] = i;
    auto count = [this] { return static_cast<int>(FChain.size()); };
    bool cut = count() > 3;
    while (cut && count() > 3) {
        cut = false;
        int i = 2;
        while (i < count()) {
            const int c = FChain[static_cast<size_t>(i - 2)], a = FChain[static_cast<size_t>(i - 1)],
                      k = FChain[static_cast<size_t>(i)];
            if (!Classify(c, a, k)) {
                FChain.erase(FChain.begin() + (i - 1));
                cut = true;
                continue;
            }
            if (VectorDot(FNormal, reference) < 0) {
                ++i;
                continue;
            }
            const TVector3 &pc = FPoints[static_cast<size_t>(c)], &pa = FPoints[static_cast<size_t>(a)],
                           &pk = FPoints[static_cast<size_t>(k)];
            bool ear = !((pc.X == pa.X && pa.X == pk.X) || (pc.Y == pa.Y && pa.Y == pk.Y));
            for (int j = 0; ear && j < count(); ++j) {
                if (j >= i - 2 && j <= i)
                    continue;
                if (Inside(FPoints[static_cast<size_t>(FChain[static_cast<size_t>(j)])], k))
                    ear = false;
            }
            if (!ear) {
                ++i;
                continue;
            }
            FTriangles.Add(pc, pa, pk);
            // i stays where it is, so the same c is tried next with k and the vertex after it.
            FChain.erase(FChain.begin() + (i - 1));
            cut = true;
        }
    }
}

} // namespace kelvo::cad
