/*
 * Holds the decisions behind the layout editor's property pages as free functions and two small
 * stateful classes, so that callers pass in shapes or values and get back a page, a verdict, a
 * query or a message. Bad or missing input mostly comes back as an ordinary result, such as Null,
 * an empty optional or an enum value, rather than as an exception. The property list merges the
 * values of a selection and writes edits back to its shapes, so it must be loaded before it is
 * read or set. Roof checks take their limits from the floors, and the roof editing helpers turn
 * exceptions from the shape into plain results.
 */
#include "layout/KelvoEditorRules.h"

#include "cad/CADDocument.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes.h"
#include "lib/util/Exceptions.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <typeinfo>

namespace kelvo::layout {

using namespace kelvo::cad;

// ---- Coordinate limits ----------------------------------------------------------

double FitLayoutOrigin(double origin, double size)
{
    // Sums within a micrometre of the limit count as on it: the editors hold
    // three decimals and the doubles carry the rest as noise.
    if (origin + size <= LayoutMaxCoord + 1e-9)
        return origin;
    // Down to the millimetre; the nudge keeps a product such as
    // -46312908.9999999 (a whole -46312909 in decimal) on its whole number.
    const double mm = std::floor((LayoutMaxCoord - size) * 1000.0 + 1e-6);
    // From here the requested origin no longer counts: the result depends on the size alone. With
    // a limit of 100 m, a size of 12.3456 m leaves 87.6544 m, which is cut to 87.654 m.
    return mm / 1000.0;
}

// Grows the document's range to take in the shapes that are visible and counted in the extents.
// When there is no such shape the range is left untouched, not reset.
void UpdateLayoutRange(TCADDocument &document)
{
    const int n = document.GetShapeCount();
    if (n == 0)
        return;
    // Tells "no box yet" from a real box; without it the zeroed start box would always pull the
    // point 0, 0, 0 into the union.
    bool any = false;
    TBox box{};
    for (int i = 0; i < n; ++i) {
        TCADShape *shape = document.GetShape(i);
        if (!shape->Visible() || !shape->IsInExtents())
            continue;
        TBox b{};
        shape->GetBox(true, b);
        box = any ? BoxUnion(box, b) : b;
        any = true;
    }
    if (!any)
        return;
    // Joining with the current range means that removing or hiding shapes never shrinks it. The
    // clamp comes after the union, so it also cuts an old range that reached past the limits.
    box = BoxUnion(box, document.Range());
    const TBox limits{{LayoutMinCoord, LayoutMinCoord, LayoutMinCoord}, {LayoutMaxCoord, LayoutMaxCoord, LayoutMaxCoord}};
    box.Min = {std::max(box.Min.X, limits.Min.X), std::max(box.Min.Y, limits.Min.Y), std::max(box.Min.Z, limits.Min.Z)};
    box.Max = {std::min(box.Max.X, limits.Max.X), std::min(box.Max.Y, limits.Max.Y), std::min(box.Max.Z, limits.Max.Z)};
    document.SetRange(box);
}

// ---- Page of a selection ----------------------------------------------------------

TLayoutPage PageOfShape(const TCADShape &shape)
{
    // The exact dynamic type is compared, so a class derived from one of these does not inherit
    // its page and falls through to lpNone. A new shape class needs its own line here.
    const std::type_info &t = typeid(shape);
    if (t == typeid(TCADWall))
        return lpParete;
    if (t == typeid(TCADRoom))
        return lpLocale;
    if (t == typeid(TCADWindow))
        return lpFinestra;
    if (t == typeid(TCADDoor))
        return lpPorta;
    if (t == typeid(TCADPonte))
        return lpPonteTermico;
    if (t == typeid(TCADRoof))
        return lpTetto;
    if (t == typeid(TCADRoofWindow))
        return lpLucernario;
    if (t == typeid(TCADRoundWall))
        return lpPareteTonda;
    return lpNone;
}

// A page is given only when all the selected shapes share one exact type; one wall and one door
// give lpNone. Entries must not be null, since typeid on a dereferenced null pointer throws.
TLayoutPage PageForSelection(const std::vector<TCADShape *> &selection, bool panelCollapsed)
{
    if (panelCollapsed || selection.empty())
        return lpNone;
    const std::type_info &first = typeid(*selection.front());
    for (const TCADShape *s : selection)
        if (typeid(*s) != first)
            return lpNone;
    return PageOfShape(*selection.front());
}

// ---- Merged properties -------------------------------------------------------------

void TPropList::Clear()
{
    FShapes.clear();
    FValues.clear();
}

// Keeps the shape pointers without owning them, and Set writes through them later, so the shapes
// must stay alive until the next Load or Clear. A property that only some shapes have is still
// listed, with the value merged from those that have it.
void TPropList::Load(const std::vector<TCADPropShape *> &shapes)
{
    Clear();
    FShapes = shapes;
    for (TCADPropShape *shape : shapes)
        for (int j = 0; j < shape->GetPropCount(); ++j)
            Merge(shape->GetPropName(j), shape->GetProp(Variant(j)));
}

// A deep copy, so that marking elements Null never reaches the array a shape
// handed out (arrays share their storage when copied).
static Variant CopyArray(const Variant &a)
{
    std::vector<Variant> items;
    for (int i = 0; i <= a.ArrayHighBound(); ++i)
        items.push_back(a[i]);
    return Variant::Array(std::move(items));
}

// Null marks a property on which the shapes differ, and it is final: 0.30, 0.30, 0.35 gives Null,
// and a further 0.30 does not bring the value back. Arrays of equal length are merged element by
// element, so [1, 2, 3] with [1, 5, 3] becomes [1, Null, 3]. An array against a scalar, or against
// an array of another length, is compared as a whole value.
void TPropList::Merge(const std::string &name, const Variant &value)
{
    auto it = FValues.find(name);
    if (it == FValues.end()) {
        FValues.emplace(name, value.IsArray() ? CopyArray(value) : value);
        return;
    }
    Variant &s = it->second;
    if (s.IsArray() && value.IsArray() && s.ArrayHighBound() == value.ArrayHighBound()) {
        for (int i = 0; i <= s.ArrayHighBound(); ++i)
            if (!s[i].IsNull() && s[i] != value[i])
                s[i] = Variant::Null();
        return;
    }
    if (!s.IsNull() && s != value)
        s = Variant::Null();
}

// An unknown name gives a default-constructed Variant, whereas a property with mixed values gives
// the stored Null.
Variant TPropList::Get(const std::string &name) const
{
    auto it = FValues.find(name);
    return it == FValues.end() ? Variant() : it->second;
}

// Ignores names that Load did not find. Otherwise the value goes to all the loaded shapes, and the
// merged entry takes it as passed, without reading it back; whatever a shape made of it shows only
// after another Load.
void TPropList::Set(const std::string &name, const Variant &value)
{
    auto it = FValues.find(name);
    if (it == FValues.end())
        return;
    for (TCADPropShape *shape : FShapes)
        shape->SetProp(Variant(name), value);
    it->second = value;
}

// ---- Roof heights ---------------------------------------------------------------------

TRoofHeightLimits RoofHeightLimits(const model::TKelvoManager &manager, int floorIndex)
{
    // A roof may rise from its floor's level to the level of the floor above: with floors at 0 and
    // 3 m, roofs on the first range from 0 to 3. The top floor has none above, so a fixed
    // allowance is added to its own level. The index must be valid; CheckRoofHeights tests it
    // before calling.
    const model::TKelvoFloor *floor = manager.GetFloor(floorIndex);
    TRoofHeightLimits r;
    r.Min = floor->Quota();
    r.Max = floorIndex + 1 < manager.GetFloorCount() ? manager.GetFloor(floorIndex + 1)->Quota() : floor->Quota() + RoofTopFloorMaxHeight;
    return r;
}

// The format must contain exactly two conversions for doubles. Output beyond 255 bytes would be
// cut.
static std::string Format2(const char *format, double a, double b)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Works in two passes: the first collects the roofs out of range and flags their floors, the
// second writes one line per flagged floor, in floor order, however many roofs are wrong there.
// Nothing is deleted here; the caller gets the list and the question to ask. The message stays
// empty when no roof is listed.
TRoofHeightCheck CheckRoofHeights(const TCADDocument &document, const model::TKelvoManager &manager)
{
    // Absorbs rounding in computed heights: with a maximum of 3 m, 3.000005 passes and 3.00002
    // does not.
    constexpr double tolerance = 0.00001;
    TRoofHeightCheck result;
    std::vector<bool> floorAtFault(size_t(manager.GetFloorCount()), false);
    for (int i = 0; i < document.GetShapeCount(); ++i) {
        auto *roof = dynamic_cast<TCADRoof *>(document.GetShape(i));
        // Roofs without a model, or whose floor index is outside the manager's floors, have no
        // limits to be measured against and are passed over.
        if (!roof || !roof->Model)
            continue;
        const int floorIndex = roof->Model->Floor()->Index();
        if (floorIndex < 0 || floorIndex >= manager.GetFloorCount())
            continue;
        const TRoofHeightLimits limits = RoofHeightLimits(manager, floorIndex);
        bool out = false;
        for (int v = 0; v < roof->GetVertexCount() && !out; ++v) {
            const double z = roof->GetVertex(v).Z;
            out = z < limits.Min - tolerance || z > limits.Max + tolerance;
        }
        if (out) {
            result.OutOfRange.push_back(roof);
            floorAtFault[size_t(floorIndex)] = true;
        }
    }
    if (result.OutOfRange.empty())
        return result;
    std::string lines;
    for (int f = 0; f < manager.GetFloorCount(); ++f) {
        if (!floorAtFault[size_t(f)])
            continue;
        const TRoofHeightLimits limits = RoofHeightLimits(manager, f);
        if (!lines.empty())
            lines += "\n";
        lines += "per il piano \"" + manager.GetFloor(f)->Descrizione + "\"" +
                 Format2(" le altezze minima e massima ammesse sono %.2f m e %.2f m", limits.Min, limits.Max);
    }
    result.Message = "Attenzione, alcune altezze delle coperture non sono valide:\n\n" + lines +
                     "\n\nPremere Ok per confermare ed eliminare le coperture con altezze non ammesse;\n"
                     "premere Annulla per poter modificare i dati.";
    return result;
}

// ---- Roof vertices ----------------------------------------------------------------------

int FixedHeightCount(const TCADRoof &roof)
{
    int n = 0;
    for (int i = 0; i < roof.GetVertexCount(); ++i)
        n += roof.IsFixed(i);
    return n;
}

// Three fixed heights determine the roof's plane. With fewer, typing a height is refused even on a
// fixed vertex.
bool RoofHeightEditable(const TCADRoof &roof, int vertex) { return roof.IsFixed(vertex) && FixedHeightCount(roof) == 3; }

// The limit of three is tested before the roof is touched, and only for a vertex not yet fixed, so
// fixing an already fixed vertex again is not counted as a fourth.
TRoofFixResult SetRoofHeightFixed(TCADRoof &roof, int vertex, bool fixed)
{
    if (fixed && !roof.IsFixed(vertex) && FixedHeightCount(roof) >= 3)
        return TRoofFixResult::TooMany;
    try {
        roof.SetFixed(vertex, fixed);
    } catch (const Exception &) {
        // Only fixing can be reported as rejected; an exception while releasing a vertex still
        // yields Done.
        return fixed ? TRoofFixResult::Rejected : TRoofFixResult::Done;
    }
    // The flag is read back because the roof may decline without throwing.
    if (fixed && !roof.IsFixed(vertex))
        return TRoofFixResult::Rejected;
    return TRoofFixResult::Done;
}

std::string RoofFixMessage(TRoofFixResult result)
{
    switch (result) {
    case TRoofFixResult::TooMany: return "Le altezze fisse non possono essere più di 3";
    case TRoofFixResult::Rejected: return "L'altezza selezionata come fissa non è corretta";
    default: return std::string();
    }
}

// Returns true only when the vertex really ends up elsewhere. An invalid index, an exception from
// the roof, or a move that leaves the vertex equal to its former position all give false.
bool MoveRoofVertex(TCADRoof &roof, int vertex, const TVector3 &point)
{
    if (vertex < 0 || vertex >= roof.GetVertexCount())
        return false;
    const TVector3 before = roof.GetVertex(vertex);
    try {
        roof.SetVertex(vertex, point);
    } catch (const Exception &) {
        return false;
    }
    return !VectorEqual(before, roof.GetVertex(vertex));
}

// ---- Shading-angle calculator -------------------------------------------------------------

static double RoundTo3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Derives the base from a known angle and height, then recomputes the angle from the rounded base,
// so it can differ slightly from the one passed in. For 30° and 3 m the base is 3 / tan 30° =
// 5.196, and the angle comes back as 30.001, shown as 30.00.
void TShadingAngleCalc::Start(std::optional<double> angleDeg, std::optional<double> height)
{
    FHeight = height;
    FBase.reset();
    if (angleDeg && height) {
        const double base = RoundTo3(*height / std::tan(*angleDeg * M_PI / 180.0));
        // An angle of 0 makes the division infinite, or NaN if the height is 0 too; the base then
        // stays unset, and so does the angle.
        if (std::isfinite(base))
            FBase = base;
    }
    Recompute();
}

void TShadingAngleCalc::SetHeight(std::optional<double> height)
{
    FHeight = height;
    Recompute();
}

void TShadingAngleCalc::SetBase(std::optional<double> base)
{
    FBase = base;
    Recompute();
}

// Has to run after any change to height or base, since the angle is stored and not computed on
// reading. Using atan2 lets a base of 0 with a positive height give 90° without a division.
void TShadingAngleCalc::Recompute()
{
    if (FHeight && FBase)
        FAngle = RoundTo3(std::atan2(*FHeight, *FBase) * 180.0 / M_PI);
    else
        FAngle.reset();
}

std::string TShadingAngleCalc::AngleText() const
{
    if (!FAngle)
        return "---";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", *FAngle);
    return buffer;
}

// ---- Opening and thermal-bridge pages ---------------------------------------------------------

TFocusTarget ParseFocusPath(const std::string &path)
{
    // Only the first dot separates, so "Fo.a.b" gives the field "a.b" of Fo. Without a dot the
    // whole text is the field and no calculator is involved; any prefix other than "Fo" selects
    // Ff.
    const size_t dot = path.find('.');
    if (dot == std::string::npos)
        return {TShadingCalculator::None, path};
    const std::string prefix = path.substr(0, dot);
    return {prefix == "Fo" ? TShadingCalculator::Fo : TShadingCalculator::Ff, path.substr(dot + 1)};
}

// Null, empty, non-numeric, zero and negative values all count as type 1, so callers get a number
// of at least 1.
int ScreenTypeOf(const Variant &tipoSchermo)
{
    if (tipoSchermo.IsNullOrEmpty() || !tipoSchermo.IsNumeric())
        return 1;
    const int s = tipoSchermo.AsInteger();
    return s > 0 ? s : 1;
}

// The two flags overlap only at type 2: type 1 gives false and true, type 2 both true, type 3 and
// above true and false.
TScreenPanel ScreenPanelFor(int screenType) { return {screenType > 1, screenType < 3}; }

// No value for types outside 1 to 7, so the caller can tell "nothing to set" from collocation 0.
std::optional<int> CollocationForScreen(int screenType)
{
    switch (screenType) {
    case 1:
    case 6:
        return 0;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        return 1;
    default:
        return std::nullopt;
    }
}

// The result may be a number, Null when an input is missing, or the text "---" when the width is
// 0, so callers must not assume it is numeric. The quotient is not rounded.
Variant WindowHeight(const Variant &area, const Variant &width)
{
    if (area.IsNullOrEmpty() || width.IsNullOrEmpty())
        return Variant::Null();
    if (width.AsFloat() == 0)
        return Variant(std::string("---"));
    return Variant(area.AsFloat() / width.AsFloat());
}

Variant DoorArea(const Variant &width, const Variant &height)
{
    if (!width.IsNumeric() || !height.IsNumeric())
        return Variant::Null();
    return Variant(RoundTo3(width.AsFloat() * height.AsFloat()));
}

// With dm2015 set the correction never applies, whatever the bridge type.
bool BridgeCorrectionApplies(const Variant &tipoPonte, bool dm2015)
{
    if (dm2015 || !tipoPonte.IsNumeric())
        return false;
    switch (tipoPonte.AsInteger()) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
        return true;
    default:
        return false;
    }
}

// The bridge is corrected when psi is strictly below 1.15 × U × Lf. With U = 0.3 and Lf = 0.6 the
// threshold is 0.207: a psi of 0.20 is corrected, 0.21 is not.
TBridgeEvaluation EvaluateBridgeCorrection(const Variant &psi, const Variant &u, const Variant &lf)
{
    TBridgeEvaluation r;
    const bool hasPsi = !psi.IsNullOrEmpty(), hasU = !u.IsNullOrEmpty(), hasLf = !lf.IsNullOrEmpty();
    r.CanClear = hasLf;
    // Needs no U, so it can be filled in while the verdict is still not evaluable. An Lf of 0
    // leaves it Null to avoid the division, but the verdict is still worked out.
    r.Uf = hasPsi && hasLf && lf.AsFloat() != 0 ? Variant(psi.AsFloat() / lf.AsFloat()) : Variant::Null();
    if (!hasPsi || !hasU || !hasLf)
        r.Verdict = TBridgeVerdict::NotEvaluable;
    else
        r.Verdict = psi.AsFloat() < 1.15 * u.AsFloat() * lf.AsFloat() ? TBridgeVerdict::Corrected
                                                                       : TBridgeVerdict::NotCorrected;
    return r;
}

std::string BridgeVerdictText(TBridgeVerdict verdict)
{
    switch (verdict) {
    case TBridgeVerdict::Corrected:
        return "Corretto";
    case TBridgeVerdict::NotCorrected:
        return "Non corretto";
    default:
        return "Non valutabile";
    }
}

// The values must stay in the order of the question marks: Tipo first, then the typologies. Unless
// a single wall with openings is selected, the typology argument is ignored and both 1 and 0 are
// accepted.
TStructureQuery WallStructureQuery(bool singleWallWithOpenings, int typology)
{
    const std::string head = "SELECT Strutture.ID, Nome FROM Strutture INNER JOIN Tree ON Tree.ID = Strutture.ID "
                             "WHERE (Tree.Scenario = False) AND (Tipo = ?) AND ";
    if (singleWallWithOpenings)
        return {head + "(Tipologia = ?)", {50, typology}};
    return {head + "((Tipologia = ?) OR (Tipologia = ?))", {50, 1, 0}};
}

// When the selection is not single the typology is ignored, and the parameter list is empty
// because the statement has no placeholder.
TStructureQuery WindowStructureQuery(bool single, int typology)
{
    std::string sql = "SELECT Finestre.ID, Tree.Nome FROM Finestre INNER JOIN Tree ON Tree.ID = Finestre.ID "
                      "WHERE (Tree.Scenario = False)";
    if (!single)
        return {sql, {}};
    return {sql + " AND (Finestre.Tipologia = ?)", {typology}};
}

// Follows the same pattern as the wall query, with Tipo 51 in place of 50.
TStructureQuery DoorStructureQuery(bool single, int typology)
{
    const std::string head = "SELECT Strutture.ID, Nome FROM Strutture INNER JOIN Tree ON Tree.ID = Strutture.ID "
                             "WHERE (Tree.Scenario = False) AND (Tipo = ?) AND ";
    if (single)
        return {head + "(Tipologia = ?)", {51, typology}};
    return {head + "((Tipologia = ?) OR (Tipologia = ?))", {51, 1, 0}};
}

} // namespace kelvo::layout

namespace kelvo::layout {

// ---- Message references -------------------------------------------------------------------------

namespace {

// Accepts a number only if it takes up the whole text: "-5" passes, while "12a", " 12", "+12" and
// values beyond 64 bits give no value.
std::optional<int64_t> WholeNumber(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

// Reads "identity|field path|index", where the last two parts are optional: "1234|Fo.Base|2" gives
// object 1234, path "Fo.Base" and index 2. Only a bad identity makes the whole reference fail.
std::optional<TLayoutObjectRef> ParseLayoutObjectRef(const std::string &text)
{
    const size_t bar = text.find('|');
    // Without a bar, find returns npos and substr then takes the whole text, so a lone number is a
    // valid reference.
    const std::optional<int64_t> identity = WholeNumber(text.substr(0, bar));
    if (!identity)
        return std::nullopt;
    TLayoutObjectRef r;
    r.Object = intptr_t(*identity);
    if (bar == std::string::npos)
        return r;
    const std::string rest = text.substr(bar + 1);
    const size_t second = rest.find('|');
    r.FieldPath = rest.substr(0, second);
    if (second != std::string::npos) {
        const std::optional<int64_t> n = WholeNumber(rest.substr(second + 1));
        // An index that is not a number or does not fit an int falls back to 0, keeping the object
        // and path usable. Text with a third bar ends up here too, as everything after the second
        // bar is read as the index.
        r.Index = n && *n >= INT32_MIN && *n <= INT32_MAX ? int(*n) : 0;
    }
    return r;
}

// ---- Wall pages ---------------------------------------------------------------------------------

TWallPageVisibility WallPageVisibility(const TWallPageInputs &in)
{
    // A typology other than 0 or 1 is neither external nor internal, which hides the fields tied
    // to those two; Profondita and DistanzaAggetti depend on their own inputs alone.
    TWallPageVisibility v;
    const bool external = in.Tipologia == 0, internal = in.Tipologia == 1;
    v.FattoriRiduzione = external;
    v.Terreno = external && !in.UsesLivelloTerreno;
    v.Profondita = in.CalcoloAnaliticoTerreno;
    v.EdificioAdiacente = internal && in.AllOnCoveredBoundary;
    // An internal wall takes the sun only towards a type-3 zone's room.
    v.Colore = external || (internal && in.AllBorderZonaTipo3Room);
    v.DistanzaAggetti = in.MetodoCalcoloEstivo;
    // Tests the lowest bit only, so a TipoVerifica of 1 or 3 shows the field on an external wall
    // and 2 does not.
    v.Facciata = external && (in.TipoVerifica & 1) != 0;
    return v;
}

// Lists only zones without a parent; the two parameters are the Tipo values to leave out.
TStructureQuery AdjacentZoneQuery()
{
    return {"SELECT [Zone].ID, Tree.Nome, [Zone].Riscaldata\n"
            "FROM [Zone] INNER JOIN Tree ON Tree.ID = [Zone].ID\n"
            "WHERE ([Zone].ParentID IS NULL) AND ([Zone].Tipo <> ?) AND ([Zone].Tipo <> ?)",
            {2, 3}};
}

// ---- Roof page ----------------------------------------------------------------------------------

std::string RoofGridTipText()
{
    // The buffer must hold the whole text in bytes, accented letters taking more than one, or the
    // tip is cut. The height comes from the constant that RoofHeightLimits uses, so tip and check
    // agree.
    char buffer[640];
    std::snprintf(buffer, sizeof buffer,
                  "La griglia contiene tutti i vertici della copertura, con le coordinate x e y in pianta e la "
                  "quota z, in metri.\nUna copertura è un piano: spuntando \"Fissa\" su tre vertici se ne fissano "
                  "le quote e quelle degli altri vertici ne seguono.\nLa quota si può digitare solo per un vertice "
                  "fisso, quando le quote fisse sono tre.\nLe quote ammesse vanno dalla quota del piano a quella "
                  "del piano superiore; sull'ultimo piano fino a %d m sopra la quota del piano.",
                  RoofTopFloorMaxHeight);
    return buffer;
}

} // namespace kelvo::layout
