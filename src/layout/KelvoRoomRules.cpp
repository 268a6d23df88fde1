/*
 * Turns room, zone, slab and ground records into the plain values an editor page shows, and writes
 * edited values back. Slab rows are working copies: they are loaded from the manager's slab
 * records, changed through the row setters, and reach the records only through ApplySlabRows, so
 * the record a row points to must still exist at that moment. Null or empty variants mean "no
 * value" and are read as zero or false on the way back. Ground data goes the same way, as one
 * struct copied out of the room and in again.
 */
#include "layout/KelvoRoomRules.h"

#include "layout/KelvoManager.h"

#include <algorithm>

namespace kelvo::layout {

namespace {

// The null test comes first, so AsBoolean is only asked of a value that is present.
bool ElementTrue(const Variant &v)
{
    return !v.IsNullOrEmpty() && v.AsBoolean();
}

int IntOrZero(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); }
double FloatOrZero(const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }

} // namespace

// ---- room page ----------------------------------------------------------------------------------

TFieldPath SplitFieldPath(const std::string &path)
{
    const size_t dot = path.find('.');
    // "A." and "A" both give prefix "A" and an empty rest, so a caller cannot tell them apart.
    if (dot == std::string::npos)
        return {path, std::string()};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

Variant MakeZonaProperty(int id, const std::string &nome, bool calcolata, bool riscaldata, int tipo)
{
    // The element order is a contract: ZonaIsCalcolata reads index 2. The type number itself is
    // not kept, only whether it is 3.
    return Variant::Array({Variant(id), Variant(nome), Variant(calcolata), Variant(riscaldata), Variant(tipo == 3)});
}

bool ZonaIsCalcolata(const Variant &zona)
{
    // The count is checked before indexing, so a shorter array, or a value that is no array, reads
    // as false.
    return zona.IsArray() && zona.ArrayCount() >= 3 && ElementTrue(zona[2]);
}

void MakeRoomNamesUniqueInZone(const std::vector<model::TKelvoRoom *> &rooms)
{
    // Renaming goes one room at a time, so a later room is compared with the names the earlier
    // ones have just received. Null rooms and rooms without a manager are skipped.
    for (model::TKelvoRoom *r : rooms) {
        model::TKelvoManager *m = r ? r->GetManager() : nullptr;
        if (!m)
            continue;
        r->SetNome(m->UniqueRoomName(r->Nome(), r));
    }
}

int CenedRoomType(int current, const std::vector<int> &allowed)
{
    // The room's own type is tested first, so a permitted choice survives even when several are
    // allowed. With {3, 5} a current 5 stays 5 and a 7 becomes 0; with {3} a 7 becomes 3; an empty
    // list gives 0.
    if (std::find(allowed.begin(), allowed.end(), current) != allowed.end())
        return current;
    return allowed.size() == 1 ? allowed.front() : 0;
}

bool UpdateCenedRoomTypes(const std::vector<model::TKelvoRoom *> &rooms, const std::vector<int> &allowed)
{
    // A second call with the same list changes nothing and returns false. Unlike in
    // MakeRoomNamesUniqueInZone, the pointers must not be null.
    bool changed = false;
    for (model::TKelvoRoom *r : rooms) {
        const int type = CenedRoomType(r->DestinazioneUso, allowed);
        if (type != r->DestinazioneUso) {
            r->DestinazioneUso = type;
            changed = true;
        }
    }
    return changed;
}

TRoomPageVisibility RoomPageVisibility(const Variant &zona, bool lombardia, bool summerMethod, bool lightingRequired)
{
    const bool c = ZonaIsCalcolata(zona);
    TRoomPageVisibility v;
    v.Temperatura = v.Ricambi = c;
    v.CENED = c && lombardia;
    // The summer group depends on the method alone for being shown, and on the zone as well for
    // being enabled, so it can be visible but greyed.
    v.EstivoVisible = summerMethod;
    v.EstivoEnabled = summerMethod && c;
    v.Illuminazione = !zona.IsNullOrEmpty() && c && lightingRequired;
    return v;
}

bool RoomHasGroundSlab(const model::TKelvoManager &manager, const model::TKelvoRoom &room,
                       const TStructureTypology &typology)
{
    for (int i = 0; i < manager.GetSolaioCount(); ++i) {
        const model::TSolaio &s = manager.GetSolaio(i);
        // Locale2 is the room on top of the slab and Locale1 the one beneath it.
        if (s.Locale2 != &room || s.Locale1)
            continue;
        // An empty typology function counts like a missing structure, so each slab with nothing
        // below then qualifies.
        const std::optional<int> t = typology ? typology(s.ID_Struttura) : std::nullopt;
        if (!t || *t == model::uetsPavimentoEsterno)
            return true;
    }
    return false;
}

// The names match summer-load fields that TKelvoRoom::CopyDataTo copies.
const std::array<const char *, 13> kRoomSummerFields = {
    "Piano",         "QuotaPiano",   "AltezzaPiano",   "UsaDatiZona",
    "CaricoSensibilePersone",        "CaricoLatentePersone",           "NumPersone",
    "CaricoSensibileApparecchiature", "CaricoLatenteApparecchiature",  "NumLampade",
    "PotenzaLampada", "NumApparecchiature", "CaricoMotori"};

// ---- room slabs dialog ----------------------------------------------------------------------------

bool IsExternalSlab(int tipologia)
{
    return tipologia == model::uetsPavimentoEsterno || tipologia == model::uetsSoffittoEsterno;
}

std::vector<TSlabRow> LoadSlabRows(const model::TKelvoManager &manager, const model::TKelvoRoom &room, TSlabSide side)
{
    std::vector<TSlabRow> rows;
    const bool gross = manager.UsesMisureLorde();
    for (int i = 0; i < manager.GetSolaioCount(); ++i) {
        model::TSolaio &s = manager.GetSolaio(i);
        const model::TKelvoRoom *self = side == TSlabSide::Above ? s.Locale1 : s.Locale2;
        if (self != &room)
            continue;
        TSlabRow r;
        r.Slab = &s;
        r.Other = side == TSlabSide::Above ? s.Locale2 : s.Locale1;
        r.Area = model::GetSolaioArea(s, gross);
        r.Struttura = Variant(s.ID_Struttura);
        r.Colore = Variant(s.Colore);
        // Zero is shown as an empty cell here, and IntOrZero and FloatOrZero turn the empty cell
        // back into zero in ApplySlabRows, so an untouched row writes back what it read.
        r.Tipologia = s.Tipologia == 0 ? Variant::Null() : Variant(int(s.Tipologia));
        r.Spessore = s.Spessore == 0 ? Variant::Null() : Variant(s.Spessore);
        // This is the condition of SlabZoneEditable. A row that later changes from an external to
        // an internal structure therefore has no zone yet, and applies as zone 0, unheated, unless
        // one is chosen.
        if (!r.Other && !IsExternalSlab(s.Tipologia)) {
            r.ZonaAdiacente = Variant(s.IDZonaAdiacente);
            r.ZonaAdiacenteRiscaldata = Variant(s.ZonaAdiacenteRiscaldata);
        }
        rows.push_back(r);
    }
    return rows;
}

void SetSlabRowStructure(TSlabRow &row, const Variant &id, std::optional<int> tipologia, double spessore)
{
    row.Struttura = id;
    // The chosen ID stays in the row even when its typology is unknown; only the derived values
    // are emptied.
    if (id.IsNullOrEmpty() || !tipologia) {
        row.Tipologia = Variant::Null();
        row.Spessore = Variant::Null();
        return;
    }
    row.Tipologia = Variant(*tipologia);
    row.Spessore = Variant(spessore);
}

void SetSlabRowZone(TSlabRow &row, const Variant &id, bool riscaldata)
{
    row.ZonaAdiacente = id;
    row.ZonaAdiacenteRiscaldata = Variant(riscaldata);
}

int SlabRowTipologia(const TSlabRow &row) { return IntOrZero(row.Tipologia); }

std::string SlabAdjacentText(const TSlabRow &row, TSlabSide side, const model::TKelvoRoom &room,
                             const model::TKelvoManager &manager)
{
    if (row.Other)
        return row.Other->Nome();
    if (SlabRowTipologia(row) != model::uetsPavimentoEsterno)
        return "<Edificio adiacente>";
    // With thickness 0.3 and ground level -0.3 the sum is 0, so a floor at 0 counts as on the
    // ground; with ground level -0.5 the sum is -0.2 and the text is "<Esterno>".
    if (side == TSlabSide::Below && manager.UsesLivelloTerreno() && room.Floor() &&
        FloatOrZero(row.Spessore) + manager.LivelloTerreno >= room.Floor()->Quota())
        return "<Terreno>";
    return "<Esterno>";
}

bool SlabColourEditable(const TSlabRow &row) { return IsExternalSlab(SlabRowTipologia(row)); }

bool SlabZoneEditable(const TSlabRow &row) { return !row.Other && !IsExternalSlab(SlabRowTipologia(row)); }

bool SlabOffersFloors(const TSlabRow &row, TSlabSide side) { return side == TSlabSide::Below && !row.Other; }

void ApplySlabRows(const std::vector<TSlabRow> &rows)
{
    for (const TSlabRow &r : rows) {
        if (!r.Slab)
            continue;
        model::SetSolaioStruttura(*r.Slab, IntOrZero(r.Struttura), uint8_t(IntOrZero(r.Tipologia)),
                                  FloatOrZero(r.Spessore));
        r.Slab->Colore = IntOrZero(r.Colore);
        // Editability is judged from the row's edited typology, not the one loaded.
        if (SlabZoneEditable(r))
            model::SetSolaioZonaAdiacente(*r.Slab, IntOrZero(r.ZonaAdiacente), ElementTrue(r.ZonaAdiacenteRiscaldata));
    }
}

// ---- room ground data dialog ------------------------------------------------------------------------

TGroundData GetGroundData(const model::TKelvoRoom &room)
{
    // This list and the one in SetGroundData must stay in step: a field added to TGroundData but
    // left out of either is lost when the dialog closes.
    TGroundData d;
    d.TipoTerreno = room.TipoTerreno;
    d.TipoIsolamento = room.TipoIsolamento;
    d.PerimetroPavimento = room.PerimetroPavimento;
    d.SpessorePareti = room.SpessorePareti;
    d.D = room.D;
    d.dis = room.dis;
    d.Lambdais = room.Lambdais;
    d.Uw = room.Uw;
    d.Epsilon = room.Epsilon;
    d.Ug = room.Ug;
    return d;
}

void SetGroundData(model::TKelvoRoom &room, const TGroundData &d)
{
    // The dialog works with int, the room stores one byte, so values have to lie within 0 to 255.
    room.TipoTerreno = uint8_t(d.TipoTerreno);
    room.TipoIsolamento = uint8_t(d.TipoIsolamento);
    room.PerimetroPavimento = d.PerimetroPavimento;
    room.SpessorePareti = d.SpessorePareti;
    room.D = d.D;
    room.dis = d.dis;
    room.Lambdais = d.Lambdais;
    room.Uw = d.Uw;
    room.Epsilon = d.Epsilon;
    room.Ug = d.Ug;
}

TGroundLayout GroundDialogLayout(int tipoTerreno, int tipoIsolamento, bool analytic)
{
    TGroundLayout l;
    // Pages count from 0 and ground types from 1: type 1 gives page 0, type 3 gives page 2, and 0
    // or 4 gives -1.
    l.Page = tipoTerreno >= 1 && tipoTerreno <= 3 ? tipoTerreno - 1 : -1;
    l.PageControl = analytic;
    l.Perimetro = l.Page >= 0 && analytic;
    l.Isolamento = tipoIsolamento > 0;
    return l;
}

} // namespace kelvo::layout
