#pragma once
// Ear clipping of a simple polygon in the XY plane. The caller adds the points
// in order and then the first point once more, closing the chain.

#include "cad/CADMath.h"

#include <cstddef>
#include <vector>

namespace kelvo::cad {

struct TTriangle {
    TVector3 A, B, C;
};

class TTriangles {
public:
    void Add(const TVector3 &a, const TVector3 &b, const TVector3 &c) { Items.push_back({a, b, c}); }
    std::vector<TTriangle> Items;
};

class TTriangulate {
public:
    void Clear()
    {
        FPoints.clear();
        FChain.clear();
    }
    void AddPoint(const TVector3 &p) { FPoints.push_back(p); }
    const TVector3 &GetPoint(int i) const { return FPoints[static_cast<size_t>(i)]; }
    int PointCount() const { return static_cast<int>(FPoints.size()); }
    void Triangulate();
    int TriangleCount() const { return static_cast<int>(FTriangles.Items.size()); }
    const TTriangle &GetTriangle(int i) const { return FTriangles.Items[static_cast<size_t>(i)]; }

private:
    bool Classify(int c, int a, int i);
    bool Inside(const TVector3 &q, int i) const;
    std::vector<TVector3> FPoints;
    std::vector<int> FChain;
    TVector3 FEdge1, FEdge2, FNormal;
    double FNormalSq = 0;
    TTriangles FTriangles;
};

} // namespace kelvo::cad
