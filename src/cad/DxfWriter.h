/*
 * Collects a drawing as trees of owned objects whose content is lists of numbered group values,
 * then turns them into text through TDxfStream. Line types, hatch patterns and hatch boundaries do
 * not reach the stream themselves: their WriteTo fills the groups of a table entry or entity,
 * which is streamed later. TDxfWriter also holds the state that shapes new items, such as the
 * current attributes, the next handle and the stack of open blocks. Callers add tables, blocks and
 * entities first, bracket block content with EnterBlock and LeaveBlock, and save last, because the
 * first save closes the drawing to additions.
 */
#pragma once
// An in-memory DXF drawing (ASCII form) in three versions, filled by Add...
// calls and written out in one go. It knows nothing of the CAD document: the
// export device and the export component translate drawings into calls on it.

#include "cad/CADMath.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo::cad {

// The numbers must keep rising with the version, because Full() compares with >= to tell R12 from
// the later ones.
enum TDxfVersion { dxf_R12 = 0, dxf_R2000 = 1, dxf_R2004 = 2 };

// A programming error of the caller (a missing table, an addition after the
// first save, ...): thrown, so that nothing half-built is written.
class EDxfAssertion : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One group value: text, integer, floating point, boolean, or 2 or 3 numbers.
struct TDxfValue {
    // Kind decides which of the members below carries the value; the others just keep their
    // defaults, so read Kind first.
    enum TKind { vkEmpty, vkText, vkInt, vkFloat, vkBool, vkArray } Kind = vkEmpty;
    std::string Text;
    int64_t Int = 0;
    double Float = 0;
    bool Bool = false;
    std::vector<double> Array;
    // Only the kind counts here: an integer 0 or an empty text is a value and not empty, which
    // lets a caller of Find tell "absent" from "zero".
    bool IsEmpty() const { return Kind == vkEmpty; }
};

struct TDxfGroupCode {
    int Code = 0;
    TDxfValue Value;
};

// Declared early because the group list's WriteTo names the stream, which is defined only after
// it.
class TDxfStream;

class TDxfGroupCodeList {
public:
    void AddText(int code, const std::string &text);
    void AddInt(int code, int64_t value);
    void AddFloat(int code, double value);
    void AddBool(int code, bool value);
    void AddVector(int code, const TVector3 &v);
    void AddPoint(int code, const TVector2 &p);
    void AddArray(int code, std::vector<double> values);
    void AddValue(int code, const TDxfValue &value);
    // The value of the first item with this code, or an empty value.
    TDxfValue Find(int code) const;
    void WriteTo(TDxfStream &stream) const;
    // Gives the live list, not a copy. Iterators and element references taken from it may become
    // invalid as soon as the list grows.
    const std::vector<TDxfGroupCode> &Items() const { return FItems; }
    bool Empty() const { return FItems.empty(); }

private:
    std::vector<TDxfGroupCode> FItems;
};

// Formats group values and writes groups as two CR LF ended lines.
class TDxfStream {
public:
    TDxfStream(std::string &target, TDxfVersion version);
    ~TDxfStream();
    TDxfStream(const TDxfStream &) = delete;
    TDxfStream &operator=(const TDxfStream &) = delete;
    TDxfVersion Version() const { return FVersion; }
    void WriteValue(int code, const TDxfValue &value);
    void WriteText(int code, const std::string &text);
    void WriteInt(int code, int64_t value);
    void WriteFloat(int code, double value);
    void WriteVector(int code, const TVector3 &v);
    void WriteHandle(int handle);

private:
    // A reference to the caller's string, not a copy, so that string must outlive the stream.
    std::string &FOut;
    TDxfVersion FVersion;
    void WriteCode(int code);
};

// Floating-point text: "0.0" pattern for whole values, else up to 15
// significant digits; always "." whatever the locale.
std::string DxfFormatFloat(double value);
// UTF-8 to Windows-1252; a character outside it becomes "\U+XXXX".
std::string DxfToAnsi(const std::string &utf8);

// Declared early because TDxfAttrib::ApplyTo takes the writer, whose own definition needs
// TDxfAttrib complete.
class TDxfWriter;

class TDxfObjectBase {
public:
    // Has to be virtual: TDxfObjectList destroys its items through pointers to this base, and the
    // derived types own strings and lists.
    virtual ~TDxfObjectBase() = default;
    // Stays -1 until a handle is set, the same value that AssignHandle, AddTextStyle and
    // CreateBlock have as their default argument.
    int Handle = -1;
    std::string Name;
    std::string SubClass;
    // Writes nothing by default. TDxfObject and TDxfImageObject do not override it, so calling it
    // on one of those does not output their Data.
    virtual void WriteTo(TDxfStream &) const {}
};

// Owns its items and keeps them in the order of addition. The unique pointers make the list
// movable but not copyable.
class TDxfObjectList {
public:
    // Takes ownership and hands back a borrowed pointer of the concrete type, so the caller can go
    // on filling the item. The pointer is read before the move, which leaves item null. It stays
    // valid when the vector grows, since only the owning pointers move and not the objects.
    template <class T> T *Add(std::unique_ptr<T> item) {
        T *raw = item.get();
        FItems.push_back(std::move(item));
        return raw;
    }
    int Count() const { return static_cast<int>(FItems.size()); }
    // An index outside the list throws std::out_of_range; a negative one does too, as the cast
    // turns it into a huge number. The list remains the owner of the result.
    TDxfObjectBase *Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
    TDxfObjectBase *FindByName(const std::string &name) const;
    bool ContainsSubClass(const std::string &subClass) const;
    void WriteTo(TDxfStream &stream) const;

private:
    std::vector<std::unique_ptr<TDxfObjectBase>> FItems;
};

class TDxfObject : public TDxfObjectBase {
public:
    TDxfGroupCodeList Data;
};

class TDxfImageObject : public TDxfObject {
public:
    std::string ImageName;
};

// Keeps two group lists, Common here and the inherited Data, and overrides WriteTo so that both
// can reach the output.
class TDxfEntity : public TDxfObject {
public:
    TDxfGroupCodeList Common;
    void WriteTo(TDxfStream &stream) const override;
};

// Being an entity as well, an entry has the same group lists, which is what lets
// TDxfLineType::WriteTo fill one instead of writing to a stream.
class TDxfTableEntry : public TDxfEntity {
public:
    std::string TableName;
    void WriteTo(TDxfStream &stream) const override;
};

class TDxfTable : public TDxfObjectBase {
public:
    TDxfTable() { SubClass = "AcDbSymbolTable"; }
    TDxfObjectList Entries;
    TDxfTableEntry *AddEntry(const std::string &entryName, const std::string &subClass);
    void WriteTo(TDxfStream &stream) const override;
};

class TDxfEndBlock : public TDxfObjectBase {
public:
    void WriteTo(TDxfStream &stream) const override;
};

// Has its own entity list, apart from the writer's Entities, so block content and top-level
// content never share a container.
class TDxfBlock : public TDxfObjectBase {
public:
    TVector3 ReferenceSize, BasePoint;
    TDxfObjectList Entities;
    // Held by value: the end marker lives exactly as long as its block, yet it is an object of its
    // own with its own Handle.
    TDxfEndBlock EndBlock;
    int Flags = 0;
    void WriteTo(TDxfStream &stream) const override;
};

// The current attributes applied to new entities.
struct TDxfAttrib {
    std::string Layer = "0";
    int Color = 256;        // colour index, 256 = BYLAYER
    int LineWeight = -1;    // index into the line-weight table; -2 writes none
    std::string LineType = "BYLAYER";
    double Elevation = 0;
    double Thickness = 0;
    // Fills the groups of this one entity. The entity keeps no link back, so changing the
    // attributes afterwards affects later entities only.
    void ApplyTo(bool full, TDxfEntity &entity, const TDxfWriter &writer) const;
};
// The DXF line weight (hundredths of a millimetre) of a line-weight index -3 ... 23.
int DxfLineWeightValue(int index);

class TDxfLineTypeSimplePattern {
public:
    explicit TDxfLineTypeSimplePattern(double length) : Length(length) {}
    virtual ~TDxfLineTypeSimplePattern() = default;
    double Length;  // positive dash, negative gap, 0 dot
    virtual int ElementType() const { return 0; }
    virtual void WriteTo(TDxfVersion version, TDxfTableEntry &entry) const;
};

// Elements are held by pointer so that a type derived from the simple pattern keeps its own
// ElementType and WriteTo. This makes a line type movable but not copyable.
class TDxfLineType {
public:
    std::string Name, Description;
    std::vector<std::unique_ptr<TDxfLineTypeSimplePattern>> Elements;
    void AddElement(double length) { Elements.push_back(std::make_unique<TDxfLineTypeSimplePattern>(length)); }
    // Empties all three members, so that one object can be reused for the next line type without
    // elements of the last one leaking in.
    void Clear() {
        Name.clear();
        Description.clear();
        Elements.clear();
    }
    void WriteTo(TDxfVersion version, TDxfTableEntry &entry) const;
};

// --- hatches
class TDxfHatchPatternBase {
public:
    virtual ~TDxfHatchPatternBase() = default;
    // An untouched pattern is therefore a solid fill; BrushStyleToHatchPattern relies on this when
    // it returns a pattern without setting a name.
    std::string Name = "SOLID";
    double Angle = 0;  // degrees
    // Adds groups to the hatch entity and writes no text itself, so it has to run before the
    // entity is streamed.
    virtual void WriteTo(TDxfVersion version, TDxfEntity &entity) const = 0;
};

struct TDxfHatchPatternData {
    double Angle = 0;  // degrees
    TVector2 Base, Offset;
    std::vector<double> Dashes;
};

class TDxfHatchPattern : public TDxfHatchPatternBase {
public:
    double Scale = 1.0;
    std::vector<TDxfHatchPatternData> Lines;
    // The reference is good only until the next call, because the vector may move its elements
    // when it grows. Finish one line before adding another.
    TDxfHatchPatternData &AddPatternLine() { return Lines.emplace_back(); }
    void WriteTo(TDxfVersion version, TDxfEntity &entity) const override;
};

class TDxfHatchGradient : public TDxfHatchPatternBase {
public:
    int GradientType = 0;  // 0 ... 8
    bool TwoColors = false;
    // The byte order is the reverse of TColor: 0xFF0000 is red here but blue as a TColor. Convert
    // a TColor with ColorToTrueColor before storing it.
    uint32_t Color1 = 0xFF0000, Color2 = 0xFFFFFF;  // $00RRGGBB
    void WriteTo(TDxfVersion version, TDxfEntity &entity) const override;
};

class TDxfHatchBoundaryDataBase {
public:
    virtual ~TDxfHatchBoundaryDataBase() = default;
    virtual void WriteTo(TDxfVersion version, TDxfEntity &entity) const = 0;
    // Lets code that holds only the base type tell a polyline from a single edge without a cast;
    // new edge kinds count as non-polylines unless they override it.
    virtual bool IsPolyline() const { return false; }
};

// Stores bare points without bulges, so it describes straight sides only; curved edges need the
// arc types below.
class TDxfHatchBoundaryDataPolyline : public TDxfHatchBoundaryDataBase {
public:
    std::vector<TVector2> Vertices;
    void AddVertex(const TVector2 &p) { Vertices.push_back(p); }
    void WriteTo(TDxfVersion version, TDxfEntity &entity) const override;
    bool IsPolyline() const override { return true; }
};

class TDxfHatchBoundaryDataCircularArc : public TDxfHatchBoundaryDataBase {
public:
    TVector2 Center, MajorAxis;
    // Its meaning depends on IsCircular. With a MajorAxis of length 10, a value of 0.5 on an
    // ellipse stands for a minor axis of length 5, while on a circle it is a length. The default 0
    // is of no use for either and has to be set.
    double Radius = 0;  // for an ellipse the ratio of minor to major axis
    // The default angles span a full turn in degrees, so a complete circle or ellipse needs no
    // angles set.
    double StartAngle = 0, EndAngle = 360;
    bool CounterClockwise = true;
    bool IsCircular = true;
    void WriteTo(TDxfVersion version, TDxfEntity &entity) const override;
};

// Changes nothing but the flag. WriteTo is inherited, so that one method serves both shapes and
// has to look at IsCircular to know how to read Radius.
class TDxfHatchBoundaryDataElliptiArc : public TDxfHatchBoundaryDataCircularArc {
public:
    TDxfHatchBoundaryDataElliptiArc() { IsCircular = false; }
};

class TDxfHatchBoundary {
public:
    std::vector<std::unique_ptr<TDxfHatchBoundaryDataBase>> Edges;
    // Works like TDxfObjectList::Add: the boundary becomes the owner, and the returned pointer
    // survives later additions. Edges stay in the order they were added.
    template <class T> T *AddEdge(std::unique_ptr<T> edge) {
        T *raw = edge.get();
        Edges.push_back(std::move(edge));
        return raw;
    }
};

class TDxfHatchBoundaryList {
public:
    std::vector<std::unique_ptr<TDxfHatchBoundary>> Items;
    // Each boundary is allocated separately, so unlike the reference from AddPatternLine this
    // pointer remains valid when more boundaries follow.
    TDxfHatchBoundary *AddBoundary() { return Items.emplace_back(std::make_unique<TDxfHatchBoundary>()).get(); }
    void WriteTo(TDxfVersion version, TDxfEntity &entity) const;
};

// --- colours
// The AutoCAD colour index (1-255) nearest to a $00BBGGRR colour; 256 for clNone.
int ColorToAci(TColor color);
// The palette row of an index 1-255 as $00BBGGRR.
TColor AciToColor(int index);
// $00RRGGBB, for DXF true-colour groups.
uint32_t ColorToTrueColor(TColor color);

// Owns the drawing through its object lists; the pointers its Add... methods return are borrowed
// and end with the writer. Entity methods may return nullptr, so test the result before adding
// groups to it.
class TDxfWriter {
public:
    struct TLimits {
        TVector2 LimMin{0, 0}, LimMax{420, 297};
    };

    explicit TDxfWriter(TDxfVersion version);
    ~TDxfWriter();
    TDxfWriter(const TDxfWriter &) = delete;
    TDxfWriter &operator=(const TDxfWriter &) = delete;

    // Writes the whole file into target (cleared first); prepares on the first call.
    void SaveToStream(std::string &target);
    // Writes next to the file and renames it into place; false (previous file
    // intact) on failure, with the reason in error.
    bool SaveToFile(const std::filesystem::path &path, std::string *error = nullptr);

    TDxfVersion Version() const { return FVersion; }
    bool Full() const { return FVersion >= dxf_R2000; }
    bool Prepared() const { return FPrepared; }

    // --- tables
    TDxfTable *AddTable(const std::string &name, int handle);
    TDxfTable *FindTable(const std::string &name) const;
    // Returns an index, and the Has... methods below treat only a negative one as absent. Position
    // 0 is a hit, so never test the result as a boolean.
    int IndexOfTableEntry(const std::string &tableName, const std::string &entryName) const;
    bool HasLayer(const std::string &name) const { return IndexOfTableEntry("LAYER", name) >= 0; }
    bool HasLineType(const std::string &name) const { return IndexOfTableEntry("LTYPE", name) >= 0; }
    bool HasTextStyle(const std::string &name) const { return IndexOfTableEntry("STYLE", name) >= 0; }
    bool HasViewport(const std::string &name) const { return IndexOfTableEntry("VPORT", name) >= 0; }
    int GetTextStyleHandle(const std::string &name) const;
    TDxfTableEntry *AddAppId(const std::string &name, int handle);
    TDxfTableEntry *AddBlockRecord(const std::string &name);
    TDxfTableEntry *AddLayer(const std::string &name, bool frozen, bool locked, bool on, bool plottable);
    TDxfTableEntry *AddLineType(const TDxfLineType &lineType);
    TDxfTableEntry *AddTextStyle(const std::string &name, const std::string &fontFile, int flags, int handle = -1);
    TDxfTableEntry *AddDimStyle(const std::string &name, const std::string &textStyle, double arrowSize,
                                double extensionLineExtension, double extensionLineOffset, double textGap,
                                double textHeight);
    TDxfTableEntry *AddViewport(const std::string &name, const TVector2 &center, const TVector2 &viewSize,
                                const TVector2 &snapSpacing, const TVector2 &gridSpacing, double snapAngle,
                                bool snapOn, bool gridOn);
    // DXF handles must be unique within a drawing, so a handle passed explicitly must not repeat
    // one already in use.
    void AssignHandle(TDxfObjectBase &obj, int handle = -1);

    // --- header and classes
    void AddHeaderVariable(const std::string &name, int code, const TDxfValue &value);
    bool HasHeaderVariable(const std::string &name) const;
    void AddClass(const std::string &dxfName, const std::string &cppName, int proxyFlags, int wasProxy,
                  int isEntity);

    // --- colours and geometry
    int MapColor(int index) const;
    // DXF stores flat entities such as circles and texts in a coordinate system derived from their
    // normal. For the normal (0, 0, 1) it coincides with world coordinates and the point stays as
    // it is. Being static, the method depends on no drawing state.
    static TVector3 ToOCS(const TVector3 &normal, const TVector3 &point);
    // Readers of DXF assume the normal (0, 0, 1) where the extrusion groups are absent, so only
    // other normals strictly need them.
    static void WriteExtrusion(TDxfGroupCodeList &groups, const TVector3 &normal, bool always);

    // --- entities (nullptr where the version has no such entity or nothing is written)
    TDxfEntity *AddEntity(const std::string &name, const std::string &subClass, bool applyAttributes);
    TDxfEntity *AddLine(const TVector3 &p1, const TVector3 &p2);
    TDxfEntity *AddLine2D(const TVector2 &p1, const TVector2 &p2);
    TDxfEntity *AddPoint(const TVector3 &p);
    TDxfEntity *AddCircle(const TVector3 &center, const TVector3 &normal, double radius);
    TDxfEntity *AddEllipse(const TVector3 &center, const TVector3 &majorAxis, const TVector3 &normal, double ratio,
                           double startParam, double endParam);
    TDxfEntity *Add3DFace(const TVector3 &p1, const TVector3 &p2, const TVector3 &p3, const TVector3 &p4);
    TDxfEntity *AddText(const TVector3 &position, const TVector3 &alignPoint, const TVector3 &normal,
                        const std::string &text, double height, double rotation, int horizontalJustification,
                        int verticalJustification, const std::string &style);
    TDxfEntity *AddMText(const TVector3 &position, const TVector3 &direction, const TVector3 &normal,
                         const std::string &text, double height, double width, int attachment,
                         const std::string &style, int lineSpacingStyle, double lineSpacingFactor);
    TDxfEntity *AddPolyline3D(const TAVector3 &points, int startIndex, int count, bool closed);
    // In DXF the vertices of a polyline are separate entities that directly follow it, and
    // AddSeqEnd closes the run. Nothing else may be added in between.
    TDxfEntity *AddVertex(const TVector3 &point, double bulge);
    TDxfEntity *AddSeqEnd();
    // A DXF polygon mesh has m times n vertices, so m = 3 and n = 4 call for 12 points.
    TDxfEntity *AddPolygonMesh(const TAVector3 &points, int m, int n, bool closedM, bool closedN);
    TDxfEntity *AddHatch(const TVector3 &normal, const TDxfHatchBoundaryList &boundaries,
                         const TDxfHatchPatternBase *pattern);
    TDxfEntity *AddImage(const std::string &fileName, const TVector3 &insertPoint, const TVector3 &u,
                         const TVector3 &v, int width, int height, const std::string &imageName);
    // With hasAttributes set, DXF expects the ATTRIB entities right after the insert and a SEQEND
    // after the last; isLast of AddAttrib tells which one that is.
    TDxfEntity *AddInsert(const std::string &blockName, const TVector3 &insertPoint, const TVector3 &normal,
                          const TVector3 &scale, double rotation, int rowCount, double rowSpacing, int columnCount,
                          double columnSpacing, bool hasAttributes);
    TDxfEntity *AddAttrib(const std::string &tag, const std::string &value, const TVector3 &point,
                          const TVector3 &normal, const TVector3 &alignOffset, double height, double rotation,
                          int flags, int horizontalJustification, const std::string &style, bool isLast);
    TDxfEntity *AddAttDef(const std::string &tag, const std::string &defaultValue, const TVector3 &point,
                          const TVector3 &normal, const TVector3 &alignOffset, double height, double rotation,
                          int flags, int horizontalJustification, const std::string &style,
                          const std::string &prompt);

    // A 3DSOLID cylinder from p1 to p2 (R2000 or later; nullptr for R12).
    TDxfEntity *AddCylinderSolid(const TVector3 &p1, const TVector3 &p2, double radius);

    // --- blocks
    TDxfBlock *CreateBlock(const std::string &name, const TVector3 &basePoint, int handle = -1);
    TDxfBlock *FindBlock(const std::string &name) const;
    TDxfBlock *GetOrCreateBlock(const std::string &name, const TVector3 &basePoint);
    // Passes a zero base point, so a block that needs another one must be requested through
    // GetOrCreateBlock or CreateBlock. Use FindBlock to look without creating.
    TDxfBlock *GetBlock(const std::string &name) { return GetOrCreateBlock(name, TVector3{}); }
    // Blocks can nest, because the open ones form a stack. Pair each call with LeaveBlock, or
    // later content still finds this block as the current one.
    void EnterBlock(TDxfBlock *block, const TVector3 &referenceSize);
    void LeaveBlock();
    // The innermost open block, or nullptr at the top level of the drawing.
    TDxfBlock *CurrentBlock() const { return FBlockStack.empty() ? nullptr : FBlockStack.back(); }

    TDxfGroupCodeList HeaderVariables, Classes;
    TDxfObjectList Tables, Blocks, Entities, Objects;
    TDxfAttrib Attributes;
    int NextHandle = 234;
    int VertexFlags = 0;
    TLimits Limits;
    bool OrthoMode = false;
    std::string CurrentLayer = "0";
    bool HasCylinderSolid = false;
    bool SwapWhiteBlack = true;

private:
    TDxfVersion FVersion;
    bool FPrepared = false;
    int FSeed = 0;
    // Borrowed pointers, the innermost block last; removing one from the stack does not delete the
    // block.
    std::vector<TDxfBlock *> FBlockStack;
    void AssertOpen() const;
    void Prepare();
    void WriteHeader(TDxfStream &s) const;
    void WriteObjects(TDxfStream &s) const;
    void AddDefaultBlockRecord(const std::string &name, int handle, int layoutHandle);
    TDxfEntity *AddAttribute(bool definition, const std::string &tag, const std::string &value,
                             const TVector3 &point, const TVector3 &normal, const TVector3 &alignOffset,
                             double height, double rotation, int flags, int horizontalJustification,
                             const std::string &style, const std::string &prompt);
};

// The solid-geometry text lines (unencrypted) of a cylinder.
std::vector<std::string> DxfCylinderSatLines(const TVector3 &p1, const TVector3 &p2, double radius);

// Throws EDxfAssertion with the message when the condition fails.
void DxfAssert(bool condition, const char *message);

}  // namespace kelvo::cad
