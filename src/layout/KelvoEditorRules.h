#pragma once
// The rules of the layout editor window and of its property pages that need
// no display: the coordinate limits of a drawing, the page shown for a
// selection, the merged properties of the selected shapes, the roof-height
// check, the deferred floor switch, the shading-angle calculator and the
// small evaluations of the opening and thermal-bridge pages.

#include "cad/CADMath.h"
#include "lib/util/Variant.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::cad {
class TCADDocument;
class TCADShape;
}

namespace kelvo::layout {

namespace model {
class TKelvoManager;
class TKelvoFloor;
}
class TCADPropShape;
class TCADRoof;

// A query of a page's list and its bound parameters.
struct TStructureQuery {
    std::string Sql;
    std::vector<int> Params;
};

// ---- Coordinate limits of a layout drawing (metres) -------------------------

// The grid range ±2^29 of 0.1 mm, cut to whole millimetres inside it.
constexpr double LayoutMinCoord = -53687.091;
constexpr double LayoutMaxCoord = 53687.091;
constexpr double LayoutRange = LayoutMaxCoord - LayoutMinCoord;

// The origin of a drawing limit so that origin + size does not pass
// LayoutMaxCoord: unchanged when it fits, else LayoutMaxCoord - size rounded
// down to the millimetre (never up, so the end stays inside).
double FitLayoutOrigin(double origin, double size);

// Widens the document's range to its visible shapes that count in the
// extents and cuts it to the layout limits; nothing when there is no such
// shape.
void UpdateLayoutRange(cad::TCADDocument &document);

// ---- Property page of a selection --------------------------------------------

// Page indices in the editor's page host.
enum TLayoutPage : int {
    lpNone = -1,
    lpParete = 0,
    lpLocale = 1,
    lpFinestra = 2,
    lpPorta = 3,
    lpPonteTermico = 4,
    lpTetto = 5,
    lpLucernario = 6,
    lpPareteTonda = 7,
};

// The page of one shape's own class, lpNone for a class without page.
TLayoutPage PageOfShape(const cad::TCADShape &shape);
// The page for a selection: the page of its class when every shape is of the
// same class; none when the panel is collapsed, nothing is selected or the
// classes differ.
TLayoutPage PageForSelection(const std::vector<cad::TCADShape *> &selection, bool panelCollapsed);

// ---- Merged properties --------------------------------------------------------

// Property values of several shapes of one class merged by name: Unassigned
// when no shape has the name, Null when the shapes differ (element by element
// for arrays), else the common value. Set writes a value into every shape.
class TPropList {
public:
    void Clear();
    void Load(const std::vector<TCADPropShape *> &shapes);
    void Merge(const std::string &name, const Variant &value);
    Variant Get(const std::string &name) const;
    bool Has(const std::string &name) const { return FValues.count(name) != 0; }
    // Writes value into every shape in order, then keeps it; an absent name
    // changes nothing.
    void Set(const std::string &name, const Variant &value);
    const std::vector<TCADPropShape *> &Shapes() const { return FShapes; }

private:
    std::vector<TCADPropShape *> FShapes;
    std::map<std::string, Variant> FValues;
};

// A counter that keeps a page from writing back the values it is filling in.
class TUpdateLock {
public:
    void BeginUpdate() { ++FLock; }
    void EndUpdate()
    {
        if (FLock > 0)
            --FLock;
    }
    bool IsUpdating() const { return FLock != 0; }

private:
    int FLock = 0;
};

// ---- Roof heights ---------------------------------------------------------------

struct TRoofHeightLimits {
    double Min = 0, Max = 0;  // m
};

// The heights allowed on floor index: from its level to the level of the
// floor above, or 10 m above it on the top floor.
TRoofHeightLimits RoofHeightLimits(const model::TKelvoManager &manager, int floorIndex);

struct TRoofHeightCheck {
    std::vector<TCADRoof *> OutOfRange;  // document order
    std::string Message;                 // empty when every roof is in range
};

// Checks the roof shapes of the document against their floors' limits and
// builds the warning that names the floors at fault.
TRoofHeightCheck CheckRoofHeights(const cad::TCADDocument &document, const model::TKelvoManager &manager);

// ---- Roof vertices -------------------------------------------------------------

// A height can be typed only for a fixed vertex of a roof with three fixed heights.
bool RoofHeightEditable(const TCADRoof &roof, int vertex);
int FixedHeightCount(const TCADRoof &roof);

enum class TRoofFixResult { Done, TooMany, Rejected };
// Fixes or releases the height of a vertex. A fourth fixed height is refused,
// and so is one that does not define the roof's plane (the vertex stays free).
TRoofFixResult SetRoofHeightFixed(TCADRoof &roof, int vertex, bool fixed);
std::string RoofFixMessage(TRoofFixResult result);

// Moves a vertex in plan or in height; a position the roof refuses leaves it
// where it was. Answers whether the vertex moved.
bool MoveRoofVertex(TCADRoof &roof, int vertex, const cad::TVector3 &point);

// ---- Deferred floor switch -------------------------------------------------------

// A floor switch is queued with the current ticket; locating an object raises
// the ticket, so a switch queued before it finds a stale ticket and does nothing.
class TFloorSwitchTicket {
public:
    uint64_t Post() const { return FTicket; }
    void Cancel() { ++FTicket; }
    bool IsCurrent(uint64_t ticket) const { return ticket == FTicket; }

private:
    uint64_t FTicket = 0;
};

// A layout object named by a calculation or data-check message: the object's
// identity, a field path and an optional index after a "|".
struct TLayoutObjectRef {
    intptr_t Object = 0;
    std::string FieldPath;
    int Index = 0;
};

// The identity by which messages name a model object (a floor, room, wall,
// wall item, roof or roof window): its address while the model is loaded.
// It is only ever compared, never followed.
inline intptr_t LayoutObjectIdentity(const void *object) { return reinterpret_cast<intptr_t>(object); }
// "identity", "identity|field" or "identity|field|n"; empty when the identity
// is not a whole number. An index that is not a number reads as 0.
std::optional<TLayoutObjectRef> ParseLayoutObjectRef(const std::string &text);

// ---- Wall pages ---------------------------------------------------------------------

// What the visibility of the wall pages' groups depends on.
struct TWallPageInputs {
    int Tipologia = 0;                   // 0 external, 1 internal wall
    bool UsesLivelloTerreno = false;     // the project compares floor levels with the ground level
    bool CalcoloAnaliticoTerreno = false;
    bool AllOnCoveredBoundary = false;   // every selected wall lies on the covered region's edge
    bool AllBorderZonaTipo3Room = false; // every selected wall borders a room of a type-3 zone
    bool MetodoCalcoloEstivo = false;
    int TipoVerifica = 0;
};
struct TWallPageVisibility {
    bool FattoriRiduzione = false;   // the shading group
    bool Terreno = false;            // the ground group
    bool Profondita = false;         // the depth below ground within it
    bool EdificioAdiacente = false;  // the adjacent zone
    bool Colore = false;
    bool DistanzaAggetti = false;
    bool Facciata = false;
};
TWallPageVisibility WallPageVisibility(const TWallPageInputs &inputs);

// The zones a wall can border: no unit's zones, neither of type 2 nor 3.
TStructureQuery AdjacentZoneQuery();

// ---- Roof page -----------------------------------------------------------------------

// The highest a roof may rise above the top floor, m (the editor's check).
constexpr int RoofTopFloorMaxHeight = 10;
// The screen tip of the roof's vertex grid.
std::string RoofGridTipText();

// ---- Shading-angle calculator ------------------------------------------------------

// Height and base of an obstruction or overhang and the angle between them
// (degrees, three decimals).
class TShadingAngleCalc {
public:
    // Opens with the caller's angle and height: the base follows from them
    // when both are given and the angle is not 0; a height without angle is
    // kept, and the base stays empty until there is an angle.
    void Start(std::optional<double> angleDeg, std::optional<double> height);
    void SetHeight(std::optional<double> height);
    void SetBase(std::optional<double> base);

    std::optional<double> Height() const { return FHeight; }
    std::optional<double> Base() const { return FBase; }
    std::optional<double> Angle() const { return FAngle; }
    bool CanAccept() const { return FAngle.has_value(); }
    // The angle as shown: two decimals, "---" when empty.
    std::string AngleText() const;

private:
    void Recompute();
    std::optional<double> FHeight, FBase, FAngle;
};

// ---- Opening and thermal-bridge pages -------------------------------------------

// A field path that names a calculator: "Fo.name" opens the overhang
// calculator, any other "prefix.name" the side-fin one, with name focused.
enum class TShadingCalculator { None, Fo, Ff };
struct TFocusTarget {
    TShadingCalculator Calculator = TShadingCalculator::None;
    std::string Control;
};
TFocusTarget ParseFocusPath(const std::string &path);

// The screen type S of a window (1 when empty or not above 0) and what it shows.
int ScreenTypeOf(const Variant &tipoSchermo);
struct TScreenPanel {
    bool DetailsVisible = false;  // S > 1
    bool CurtainSheet = false;    // S < 3: the curtain sheet, else the screen sheet
};
TScreenPanel ScreenPanelFor(int screenType);
// The collocation a screen type sets: 0 "Nessuno", 1 "Interno", 2 "Esterno";
// empty for types beyond the table (the collocation is then left as it is).
std::optional<int> CollocationForScreen(int screenType);

// A window's height from its area and width: "---" when the width is 0.
Variant WindowHeight(const Variant &area, const Variant &width);
// A door's area: width × height to the millimetre², Null unless both are numbers.
Variant DoorArea(const Variant &width, const Variant &height);

// Thermal bridges whose correction can be evaluated: types 2, 4, 5, 6 and 8,
// outside the 2015 rules.
bool BridgeCorrectionApplies(const Variant &tipoPonte, bool dm2015);

enum class TBridgeVerdict { NotEvaluable, Corrected, NotCorrected };
struct TBridgeEvaluation {
    Variant Uf;  // psi / Lf, Null without psi or with Lf 0
    TBridgeVerdict Verdict = TBridgeVerdict::NotEvaluable;
    bool CanClear = false;  // Lf is given
};
TBridgeEvaluation EvaluateBridgeCorrection(const Variant &psi, const Variant &u, const Variant &lf);
std::string BridgeVerdictText(TBridgeVerdict verdict);

// The structures a wall page lists: with a single wall holding a window or a
// door only its own typology, else external and internal walls.
TStructureQuery WallStructureQuery(bool singleWallWithOpenings, int typology);
TStructureQuery WindowStructureQuery(bool single, int typology);
TStructureQuery DoorStructureQuery(bool single, int typology);

} // namespace kelvo::layout
