// The 3DSOLID of a cylinder: a solid-geometry text (SAT, version 7.0) of one
// body with a cylindrical side and two flat caps, "encrypted" as DXF stores it.

#include "cad/DxfWriter.h"

#include <cmath>
#include <sstream>

namespace kelvo::cad {

namespace {

std::string Num(double v) { return DxfFormatFloat(v); }
std::string Vec(const TVector3 &v) { return Num(v.X) + " " + Num(v.Y) + " " + Num(v.Z); }

// DXF keeps solid texts with every character but the blank mapped to 159 - c;
// "A" maps to the caret, which DXF writes as "^ " (a lone caret escapes the next one).
std::string Encrypt(const std::string &line) {
    std::string out;
    out.reserve(line.size() + 8);
    for (char c : line) {
        const int u = static_cast<unsigned char>(c);
        if (u > 32 && u < 127) {
            out += static_cast<char>(159 - u);
            if (c == 'A') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> DxfCylinderSatLines(const TVector3 &p1, const TVector3 &p2, double radius) {
    const TVector3 axis = VectorSub(p2, p1);
    const double height = VectorLength(axis);
    DxfAssert(height > 0 && radius > 0, "cylinder of no size");
    const TVector3 d = VectorScale(axis, 1.0 / height);
    // A reference direction perpendicular to the axis.
    const TVector3 helper = std::fabs(d.Z) < 0.9 ? TVector3{0, 0, 1} : TVector3{1, 0, 0};
    const TVector3 m = VectorScale(VectorNormalize(VectorCross(helper, d)), radius);
    const TVector3 negD = VectorScale(d, -1);
    const std::string twoPi = "6.283185307179586";
    std::vector<std::string> l = {
        "700 0 1 0 ",
        "@5 Kelvo @11 ACIS 7.0 NT @24 Thu Jan 01 00:00:00 2026 ",
        "1 9.9999999999999995e-007 1e-010 ",
        "body $-1 -1 $-1 $1 $-1 $-1 #",                                       // 0
        "lump $-1 -1 $-1 $-1 $2 $0 #",                                        // 1
        "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #",                               // 2
        "face $-1 -1 $-1 $4 $5 $2 $-1 $6 forward single #",                   // 3 side
        "face $-1 -1 $-1 $7 $8 $2 $-1 $9 forward single #",                   // 4 top
        "loop $-1 -1 $-1 $10 $11 $3 #",                                       // 5 side, top circle
        "cone-surface $-1 -1 $-1 " + Vec(p1) + " " + Vec(d) + " " + Vec(m) + " 1 I I 0 1 " + Num(radius) +
            " forward I I I I #",                                             // 6
        "face $-1 -1 $-1 $-1 $12 $2 $-1 $13 forward single #",                // 7 bottom
        "loop $-1 -1 $-1 $-1 $14 $4 #",                                       // 8 top
        "plane-surface $-1 -1 $-1 " + Vec(p2) + " " + Vec(d) + " " + Vec(VectorNormalize(m)) +
            " forward_v I I I I #",                                           // 9
        "loop $-1 -1 $-1 $-1 $15 $3 #",                                       // 10 side, bottom circle
        "coedge $-1 -1 $-1 $11 $11 $14 $16 reversed $5 $-1 #",                // 11
        "loop $-1 -1 $-1 $-1 $17 $7 #",                                       // 12 bottom
        "plane-surface $-1 -1 $-1 " + Vec(p1) + " " + Vec(negD) + " " + Vec(VectorNormalize(m)) +
            " forward_v I I I I #",                                           // 13
        "coedge $-1 -1 $-1 $14 $14 $11 $16 forward $8 $-1 #",                 // 14
        "coedge $-1 -1 $-1 $15 $15 $17 $18 forward $10 $-1 #",                // 15
        "edge $-1 -1 $-1 $19 0 $19 " + twoPi + " $14 $20 forward @7 unknown #",  // 16 top circle
        "coedge $-1 -1 $-1 $17 $17 $15 $18 reversed $12 $-1 #",               // 17
        "edge $-1 -1 $-1 $21 0 $21 " + twoPi + " $15 $22 forward @7 unknown #",  // 18 bottom circle
        "vertex $-1 -1 $-1 $16 $23 #",                                        // 19
        "ellipse-curve $-1 -1 $-1 " + Vec(p2) + " " + Vec(d) + " " + Vec(m) + " 1 I I #",  // 20
        "vertex $-1 -1 $-1 $18 $24 #",                                        // 21
        "ellipse-curve $-1 -1 $-1 " + Vec(p1) + " " + Vec(d) + " " + Vec(m) + " 1 I I #",  // 22
        "point $-1 -1 $-1 " + Vec(VectorAdd(p2, m)) + " #",                   // 23
        "point $-1 -1 $-1 " + Vec(VectorAdd(p1, m)) + " #",                   // 24
        "End-of-ACIS-data ",
    };
    return l;
}

TDxfEntity *TDxfWriter::AddCylinderSolid(const TVector3 &p1, const TVector3 &p2, double radius) {
    AssertOpen();
    // R12 has no solids: the caller writes another form.
    if (!Full()) return nullptr;
    const std::vector<std::string> lines = DxfCylinderSatLines(p1, p2, radius);
    auto *e = AddEntity("3DSOLID", "AcDbModelerGeometry", true);
    e->Data.AddInt(70, 1);
    for (const std::string &line : lines) {
        const std::string enc = Encrypt(line);
        // A group holds at most 255 characters; the rest follows in groups 3.
        e->Data.AddText(1, enc.substr(0, 255));
        for (size_t pos = 255; pos < enc.size(); pos += 255) e->Data.AddText(3, enc.substr(pos, 255));
    }
    HasCylinderSolid = true;
    return e;
}

}  // namespace kelvo::cad
