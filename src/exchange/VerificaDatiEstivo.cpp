/*
 * Runs the summer checks over the project database and, for a drawn project, over the floor plan
 * model, and turns each failed test into a row of the essential list. Esegui calls the groups in a
 * fixed order, and the findings of all of them go through Aggiungi. A row carries the tree node to
 * open and a control text that FormatControllo builds for layout objects. The groups share no
 * results: each one reads what it needs again, and an empty table or a null model ends its loop or
 * the group early.
 */
#include "exchange/VerificaDatiEstivo.h"

#include "document/ControlMetodoCalcolo.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "layout/IdentitaLayout.h"
#include "engine/envelope/KelvoEngine.h"
#include "layout/KelvoManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLDocument.h"

#include <cmath>

namespace kelvo::exchange {

namespace m = layout::model;

namespace {

// Values of Tree.Tipo. Nodo turns them into the ID of the node that a finding opens.
constexpr int kPaginaGenerali = 101, kPaginaSito = 102, kPaginaEdificio = 104, kNodoEdifici = 119, kPaginaLayout = 132;

double N(db::TDataSet &d, const char *campo) { return d.FieldByName(campo).AsFloat(); }
// Blank text counts as empty as well as null, but a stored 0 does not: numeric fields where 0
// means missing are compared with 0 by the callers.
bool Vuoto(const db::TField &f) { return f.IsNull() || Trim(f.AsString()).empty(); }

} // namespace

TControlliEstivo::TControlliEstivo(framework::TVerificaDatiRules &Liste, document::TDocument &Document)
    : liste_(Liste), document_(Document)
{
}

// Reference 40 with "Solai" and 3 gives "40|Solai|3"; with index 0 it gives "40|Solai", and
// without a control just "40", since an index is dropped when there is no control to apply it to.
std::string TControlliEstivo::FormatControllo(intptr_t Riferimento, const std::string &Controllo, int Indice)
{
    std::string r = std::to_string(Riferimento);
    if (!Controllo.empty()) {
        r += "|" + Controllo;
        if (Indice != 0) r += "|" + std::to_string(Indice);
    }
    return r;
}

int TControlliEstivo::Nodo(int Tipo)
{
    // MIN settles on the lowest ID when several nodes have the type. With no such node the
    // aggregate still returns one row, holding null, which is why the result goes through
    // VarToIntZero.
    return db::VarToIntZero(db::LookupValue(document_.Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = ?", Tipo));
}

void TControlliEstivo::Aggiungi(int ID, const std::string &Controllo, const std::string &Descrizione)
{
    liste_.AddCheck(liste_.Essenziali, ID, Controllo, Descrizione);
}

void TControlliEstivo::Esegui()
{
    CheckGeneralData();
    CheckNeighbours();
    CheckBuildings();
    // One branch only: CheckRoomsAndStructures reads the room tables, while a drawn project has
    // its rooms in the model. Its zones without rooms and rooms without structures are reported by
    // CheckZones instead.
    if (document_.IsCAD()) CheckLayoutStructures();
    else CheckRoomsAndStructures();
    CheckZones();
    CheckStructureMass();
}

void TControlliEstivo::CheckGeneralData()
{
    auto dg = db::NewSQLQuery(document_.Connection, "SELECT * FROM DatiGenerali");
    dg->Open();
    // Without a general data row there is nothing to read, so this group adds no finding.
    if (dg->Eof()) return;
    const int generali = Nodo(kPaginaGenerali), sito = Nodo(kPaginaSito), edificio = Nodo(kPaginaEdificio);
    if (Vuoto(dg->FieldByName("Classificazione"))) Aggiungi(generali, "ClasseCombo", "Classificazione edificio");
    if (Vuoto(dg->FieldByName("Comune"))) Aggiungi(sito, "edComune", "Comune");
    const double ur = N(*dg, "UREstivaInterna");
    // Both limits are allowed: 35 and 70 pass, 34.9 and 70.1 are reported.
    if (ur < 35 || ur > 70)
        Aggiungi(sito, "ceUREstiva", "Umidità relativa estiva interna non compresa tra 35 e 70%");
    const int primo = dg->FieldByName("PrimoMeseEstivo").AsInteger(), ultimo = dg->FieldByName("UltimoMeseEstivo").AsInteger();
    if (primo == 0) Aggiungi(sito, "cbPrimoMeseEstivo", "Primo mese di calcolo estivo");
    if (ultimo == 0) Aggiungi(sito, "cbUltimoMeseEstivo", "Ultimo mese di calcolo estivo");
    // Tested only when both months are set, since a missing one already has its own row above.
    // June to September (6, 9) passes, a single month (7, 7) passes, and 9 to 6 is reported, so
    // the period cannot run across the new year.
    if (primo > 0 && ultimo > 0 && ultimo < primo)
        Aggiungi(sito, "cbPrimoMeseEstivo", "Primo mese di calcolo estivo non antecedente all'ultimo");
    if (Vuoto(dg->FieldByName("TipoVariazCalore"))) Aggiungi(sito, "cbTipoVariazCalore", "Tipo variazioni calore");
    // The profile is read as a 64-bit integer, and 0 means that no hour is switched on.
    if (dg->FieldByName("ProfiloImpiantoRaff").AsLargeInt() == 0)
        Aggiungi(edificio, "btnDatiEstivo", "Impianto di raffrescamento sempre spento");
}

void TControlliEstivo::CheckNeighbours()
{
    const Variant ostruzioni = db::LookupValue(document_.Connection, "SELECT Ostruzioni FROM DatiGenerali");
    // No stored obstructions is a valid state, and leaving here also keeps empty text away from
    // the XML parser.
    if (ostruzioni.IsNullOrEmpty() || Trim(ostruzioni.AsString()).empty()) return;
    TXMLDocument doc;
    doc.LoadFromBytes(ostruzioni.AsString(), "");
    const IXMLNodePtr radice = doc.EnsureRoot();
    const int edificio = Nodo(kPaginaEdificio);
    for (int i = 0; i < radice->GetChildCount(); ++i) {
        const IXMLNodePtr e = radice->GetChild(i);
        // Names beginning with '#' belong to text and comment nodes, which are not neighbouring
        // buildings.
        if (!e || e->GetName().empty() || e->GetName()[0] == '#') continue;
        // A missing child element reads as 0, so it is treated just like a dimension entered as 0.
        auto valore = [&](const char *nome) {
            const IXMLNodePtr n = e->FindChild(nome);
            return n ? n->GetAsFloat() : 0.0;
        };
        const double valori[3] = {valore("Larghezza_adiacente"), valore("Distanza_adiacente"),
                                  valore("Altezza_adiacente")};
        // An entry with no positive dimension is taken as a neighbour that was not filled in and
        // is skipped. Once one value is positive the others are required: 10, 0, 8 adds one row,
        // and 10, 0, 0 adds two.
        if (!(valori[0] > 0 || valori[1] > 0 || valori[2] > 0)) continue;
        for (double v : valori)
            if (v == 0) Aggiungi(edificio, "Button1", "Parametri edificio adiacente non validi");
    }
}

void TControlliEstivo::CheckBuildings()
{
    db::TADOConnection &conn = document_.Connection;
    // The units are counted in Tree by parent and type, so other kinds of child under a building
    // do not hide the fact that it has no unit.
    auto edifici = db::NewSQLQuery(conn, "SELECT Edifici.ID, (SELECT Count(*) FROM Tree WHERE Tree.ParentID = Edifici.ID "
                                         "AND Tree.Tipo = ?) AS Subalterni FROM Edifici",
                                   document::tree::kSubalterno);
    edifici->Open();
    // Eof straight after Open means the table is empty. There is no building to point to, so the
    // row goes to the node of type kNodoEdifici, and the loop below does not run.
    if (edifici->Eof()) Aggiungi(Nodo(kNodoEdifici), "", "Nessun edificio inserito");
    for (; !edifici->Eof(); edifici->Next())
        if (edifici->FieldByName("Subalterni").AsInteger() == 0)
            Aggiungi(edifici->FieldByName("ID").AsInteger(), "", "Nessun subalterno inserito");
    // The same test one level down: a unit whose count of Zone rows is 0 is reported on its own
    // node.
    auto subalterni = db::NewSQLQuery(
        conn, "SELECT Subalterni.ID, (SELECT Count(*) FROM Zone WHERE Zone.ParentID = Subalterni.ID) AS Zone FROM Subalterni");
    for (subalterni->Open(); !subalterni->Eof(); subalterni->Next())
        if (subalterni->FieldByName("Zone").AsInteger() == 0)
            Aggiungi(subalterni->FieldByName("ID").AsInteger(), "", "Nessuna zona termica inserita");
}

void TControlliEstivo::CheckRoomsAndStructures()
{
    db::TADOConnection &conn = document_.Connection;
    // Zones without a parent are left out here and in the room query below, so they raise no
    // finding.
    auto zone = db::NewSQLQuery(conn, "SELECT Zone.ID FROM Zone WHERE Zone.ParentID IS NOT NULL AND NOT EXISTS "
                                      "(SELECT 1 FROM Stanze WHERE Stanze.ParentID = Zone.ID)");
    for (zone->Open(); !zone->Eof(); zone->Next())
        Aggiungi(zone->FieldByName("ID").AsInteger(), "", "Nessun locale nella zona termica");
    // The inner join starts from existing rooms, so a zone already reported as having none is not
    // reported a second time.
    auto stanze = db::NewSQLQuery(conn, "SELECT Stanze.ID FROM Stanze INNER JOIN Zone ON Stanze.ParentID = Zone.ID "
                                        "WHERE Zone.ParentID IS NOT NULL AND NOT EXISTS "
                                        "(SELECT 1 FROM Stanze_Strutture WHERE Stanze_Strutture.ParentID = Stanze.ID)");
    for (stanze->Open(); !stanze->Eof(); stanze->Next())
        Aggiungi(stanze->FieldByName("ID").AsInteger(), "", "Nessuna struttura nel locale");
}

// Tells whether at least one room of the zone takes its loads from the zone. CheckZones uses the
// answer to avoid asking for zone figures that no room would use.
bool TControlliEstivo::ZoneDataInUse(int ZoneID)
{
    if (document_.IsCAD()) {
        m::TKelvoManager *model = layout::ModelloLayout(document_);
        if (!model) return false;
        for (int f = 0; f < model->GetFloorCount(); ++f)
            for (const m::TKelvoRoom *room : model->GetFloor(f)->Rooms())
                if (!room->RoomBelow() && room->ID_Zona == ZoneID && room->UsaDatiZona) return true;
        return false;
    }
    return db::SQLHasRecords("SELECT ID FROM Stanze WHERE ParentID = ? AND UsaDatiZona = True", document_.Connection,
                             ZoneID);
}

// Works in two layers for each heated zone. First come the zone's own loads, which matter mostly
// when a room uses them, then each room that has its own loads, tested against the zone's hourly
// profiles. Profiles exist only on the zone, so a missing one is reported there even when a room's
// figures call for it.
void TControlliEstivo::CheckZones()
{
    db::TADOConnection &conn = document_.Connection;
    auto zone = db::NewSQLQuery(conn, "SELECT * FROM Zone WHERE Riscaldata = True AND ParentID IS NOT NULL ORDER BY ID");
    // Prepared once with a placeholder parameter, then reopened with the ID of each zone in turn.
    auto stanze = db::NewSQLQuery(conn, "SELECT * FROM Stanze WHERE ParentID = ? ORDER BY ID", Variant(0));
    const bool cad = document_.IsCAD();
    m::TKelvoManager *model = cad ? layout::ModelloLayout(document_) : nullptr;
    const int pagina = cad ? Nodo(kPaginaLayout) : 0;
    for (zone->Open(); !zone->Eof(); zone->Next()) {
        liste_.CheckCancelled();
        db::TDataSet &z = *zone;
        const int Z = z.FieldByName("ID").AsInteger();
        const bool uso = ZoneDataInUse(Z);
        const int64_t pp = z.FieldByName("ProfiloPersone").AsLargeInt(), pa = z.FieldByName("ProfiloApparecchiature").AsLargeInt(),
                      pi = z.FieldByName("ProfiloIlluminazione").AsLargeInt();
        // Kept as a field, not a number, because the people rules tell a null density from a
        // stored 0.
        const db::TField &densita = z.FieldByName("DensitaPersone");
        const double csp = N(z, "CaricoSensibilePersone"), clp = N(z, "CaricoLatentePersone");
        const double csa = N(z, "CaricoSensibileApparecchiature"), cla = N(z, "CaricoLatenteApparecchiature");
        const double motori = N(z, "CaricoMotori"), potenza = N(z, "PotenzaLampada");
        const int numApp = z.FieldByName("NumApparecchiature").AsInteger(), lampade = z.FieldByName("NumLampade").AsInteger();
        // With a profile and a density of exactly 0, the loads must be given directly, so each of
        // the two is required. A positive or null density asks for neither.
        if (pp > 0 && uso && !densita.IsNull() && densita.AsFloat() == 0) {
            if (csp == 0) Aggiungi(Z, "edCaricoSensPersone", "Carico sensibile persone: valore non inserito");
            if (clp == 0) Aggiungi(Z, "edCaricoLatPersone", "Carico latente persone: valore non inserito");
        }
        // The reverse case: there are people data but no profile. A null density counts as data
        // here, so no profile with a null density is reported, while no profile with density 0 and
        // both loads 0 is not.
        if (pp <= 0 && uso && (densita.IsNull() || densita.AsFloat() > 0 || csp > 0 || clp > 0))
            Aggiungi(Z, "gridEstivoPersone", "Profilo orario persone: valore non inserito");
        // Equipment is described in one of two ways. With a count of 0 the sensible and latent
        // loads are required; with any other count the motor power is. A profile, 3 machines and
        // power 0 therefore give only the motor row.
        if (pa > 0 && uso && numApp == 0) {
            if (csa == 0)
                Aggiungi(Z, "edCaricoSensApparecchiature", "Carico sensibile apparecchiature: valore non inserito");
            if (cla == 0) Aggiungi(Z, "edCaricoLatApparecchiature", "Carico latente apparecchiature: valore non inserito");
        }
        if (pa > 0 && uso && numApp != 0 && motori == 0)
            Aggiungi(Z, "edCaricoMotori", "Potenza unitaria motori elettrici: valore non inserito");
        if (pa <= 0 && uso && (csa > 0 || cla > 0 || numApp > 0))
            Aggiungi(Z, "gridEstivoApparecchiature", "Profilo orario apparecchiature: valore non inserito");
        if (pi > 0 && uso && lampade == 0) Aggiungi(Z, "edNLampade", "Numero lampade: valore non inserito");
        if (pi > 0 && uso && lampade != 0 && potenza == 0)
            Aggiungi(Z, "edPLampada", "Potenza unitaria lampada: valore non inserito");
        // This rule does not look at uso: a zone with a lighting profile needs the type even if
        // its rooms all have their own data.
        if (pi > 0 && Vuoto(z.FieldByName("TipoApparecchiatureIll")))
            Aggiungi(Z, "cbTipoApparecchiature", "Tipo apparecchiature illuminazione");
        if (pi <= 0 && uso && lampade > 0)
            Aggiungi(Z, "gridEstivoIlluminazione", "Profilo orario illuminazione: valore non inserito");

        // The room-level rows: the same for a drawn room and a room of the
        // tables but for the item and control the row points to.
        struct TDatiLocale {
            int Item;
            std::string Prefisso;  // the layout object's reference and "|", or empty
            bool UsaDatiZona;
            int NumPersone, NumApparecchiature, NumLampade;
            double CSP, CLP, CSA, CLA, CaricoMotori, PotenzaLampada;
        };
        // Applies the profile rules to one room. Rooms that use the zone's data leave at once, as
        // the tests above have covered them. A missing profile is reported on the zone, which owns
        // it, and a missing unit power on the room. For a drawn room with reference 40 the control
        // becomes "40|Estivo.edCaricoMotori"; for a table room the prefix is empty.
        auto locale = [&](const TDatiLocale &r) {
            if (r.UsaDatiZona) return;
            if (pp == 0 && (r.NumPersone > 0 || r.CSP > 0 || r.CLP > 0))
                Aggiungi(Z, "gridEstivoPersone", "Profilo orario persone: valore non inserito");
            if (pa > 0 && r.NumApparecchiature > 0 && r.CaricoMotori == 0)
                Aggiungi(r.Item, r.Prefisso + "Estivo.edCaricoMotori",
                         "Potenza unitaria motori elettrici: valore non inserito");
            if (pa <= 0 && (r.NumApparecchiature > 0 || r.CSA > 0 || r.CLA > 0))
                Aggiungi(Z, "gridEstivoApparecchiature", "Profilo orario apparecchiature: valore non inserito");
            if (pi > 0 && r.NumLampade > 0 && r.PotenzaLampada == 0)
                Aggiungi(r.Item, r.Prefisso + "Estivo.edPLampada", "Potenza unitaria lampada: valore non inserito");
            if (pi <= 0 && r.NumLampade > 0)
                Aggiungi(Z, "gridEstivoIlluminazione", "Profilo orario illuminazione: valore non inserito");
        };
        if (cad) {
            bool trovato = false;
            // A null model is tested in the loop condition, so no room is visited and trovato
            // stays false.
            for (int f = 0; model && f < model->GetFloorCount(); ++f)
                for (const m::TKelvoRoom *room : model->GetFloor(f)->Rooms()) {
                    if (room->RoomBelow() || room->ID_Zona != Z) continue;
                    trovato = true;
                    const intptr_t ref = layout::IdentitaLayout(room);
                    // A drawn room has no structure rows to count, so an area of 0 is what shows
                    // that nothing encloses it.
                    if (room->GetArea() == 0) Aggiungi(pagina, FormatControllo(ref), "Nessuna struttura nel locale");
                    if (room->AltezzaPiano == 0)
                        Aggiungi(pagina, FormatControllo(ref, "Estivo.edAltezzaPiano"),
                                 "Altezza del locale: valore non inserito");
                    // The order of these values must follow the fields of TDatiLocale.
                    // Neighbouring fields share a type, so two swapped values would still compile.
                    locale({pagina, FormatControllo(ref) + "|", room->UsaDatiZona, room->NumPersone,
                            room->NumApparecchiature, room->NumLampade, room->CaricoSensibilePersone,
                            room->CaricoLatentePersone, room->CaricoSensibileApparecchiature,
                            room->CaricoLatenteApparecchiature, room->CaricoMotori, room->PotenzaLampada});
                }
            if (!trovato) Aggiungi(Z, "", "Nessun locale nella zona termica");
            // The rest of the loop body reads the room tables, which a drawn project does not use.
            continue;
        }
        // The query is closed before its parameter changes, so that Open runs it again for this
        // zone rather than keeping the previous zone's rows.
        stanze->Close();
        stanze->Parameters()[0].SetValue(Variant(Z));
        for (stanze->Open(); !stanze->Eof(); stanze->Next()) {
            db::TDataSet &s = *stanze;
            const int S = s.FieldByName("ID").AsInteger();
            // The height is rounded to a whole number before the test: 0.4 becomes 0 and is
            // reported, while 0.5 becomes 1 and passes.
            if (std::lround(N(s, "AltezzaPiano")) == 0)
                Aggiungi(S, "edAltezzaPiano", "Altezza del locale: valore non inserito");
            locale({S, "", s.FieldByName("UsaDatiZona").AsBoolean(), s.FieldByName("NumPersone").AsInteger(),
                    s.FieldByName("NumApparecchiature").AsInteger(), s.FieldByName("NumLampade").AsInteger(),
                    N(s, "CaricoSensibilePersone"), N(s, "CaricoLatentePersone"), N(s, "CaricoSensibileApparecchiature"),
                    N(s, "CaricoLatenteApparecchiature"), N(s, "CaricoMotori"), N(s, "PotenzaLampada")});
        }
    }
}

// Rebuilds every structure from its layers and lets the envelope engine work out the mass, so the
// check follows the calculation itself and not a stored figure.
void TControlliEstivo::CheckStructureMass()
{
    db::TADOConnection &conn = document_.Connection;
    auto strutture = db::NewSQLQuery(conn, "SELECT * FROM Strutture ORDER BY ID");
    // Layers come in Posizione order with the properties of their material. The inner join leaves
    // out a layer whose material does not exist.
    auto strati = db::NewSQLQuery(
        conn,
        "SELECT Strutture_Strati.ID, Strutture_Strati.Posizione, Strutture_Strati.Spessore, Materiali.Lambda, "
        "Materiali.Conduttanza, Materiali.Mu, Materiali.Densita, Materiali.CaloreSpecifico, Materiali.Categoria, "
        "Materiali.Ventilazione FROM Materiali INNER JOIN Strutture_Strati ON Materiali.ID = "
        "Strutture_Strati.ID_Materiale WHERE Strutture_Strati.ID_Struttura = ? ORDER BY Strutture_Strati.Posizione",
        Variant(0));
    for (strutture->Open(); !strutture->Eof(); strutture->Next()) {
        liste_.CheckCancelled();
        const int id = strutture->FieldByName("ID").AsInteger();
        strati->Close();
        strati->Parameters()[0].SetValue(Variant(id));
        strati->Open();
        // A new object for each structure, so no layer or result carries over from the one before.
        // The layer query must already be open on this structure's ID, since LoadFromDataSet is
        // given both data sets.
        engine::TStruttura calcolo;
        calcolo.LoadFromDataSet(*strutture, *strati);
        calcolo.CalculateStructure();
        if (calcolo.GetMassa() == 0) Aggiungi(id, "", "Struttura: Massa superficiale nulla");
    }
}

// Goes over the model in three passes: walls seen from each room, slabs, then floors on the
// ground, the last only with the analytical ground method. All rows open the layout node, and the
// control text says which object is meant. Without a model there is nothing to check.
void TControlliEstivo::CheckLayoutStructures()
{
    m::TKelvoManager *model = layout::ModelloLayout(document_);
    if (!model) return;
    liste_.ShowProgress("Verifica strutture dei locali");
    db::TADOConnection &conn = document_.Connection;
    const int pagina = Nodo(kPaginaLayout);
    document::TControlMetodoCalcolo &metodo = document_.ControlMetodoCalcolo();
    const bool analitico = metodo.IsCalcoloAnaliticoTerreno();
    // Returns the variant, not a number, so that a structure without a type can be told from type
    // 0, which is a real type.
    auto tipologia = [&](int struttura) {
        return db::LookupValue(conn, "SELECT Tipologia FROM Strutture WHERE ID = ?", struttura);
    };

    // A. the walls around every room.
    for (int f = 0; f < model->GetFloorCount(); ++f)
        for (m::TKelvoRoom *room : model->GetFloor(f)->Rooms()) {
            liste_.CheckCancelled();
            // The wall list is refreshed before its segments are counted and read, so the checks
            // see the current drawing.
            room->UpdateWallList();
            for (int s = 0; s < room->GetWallSegmentCount(); ++s) {
                const m::TWallSegment seg = room->GetWallSegment(s);
                const m::TKelvoWall *W = seg.Wall;
                if (!W) continue;
                // A piece of a round wall is reported under the round wall, so all its pieces lead
                // to the same object. The type and the other values are still read from the piece
                // itself.
                const m::TKelvoWallBase *proprietaria =
                    W->RoundWall() ? static_cast<const m::TKelvoWallBase *>(W->RoundWall()) : W;
                const intptr_t ref = layout::IdentitaParete(*model, proprietaria);
                const int kind = W->Tipologia();
                // Type 0 is an outside wall, which must not have a room on its other side. Type 1
                // with no room there needs an adjacent zone, and 0 means none was chosen.
                if (kind == 0 && seg.AdjacentRoom)
                    Aggiungi(pagina, FormatControllo(ref), "Parete esterna usata come parete interna");
                if (!seg.AdjacentRoom && kind == 1 && W->IDZonaAdiacente() == 0)
                    Aggiungi(pagina, FormatControllo(ref, "cbTipoZona"), "Struttura: Zona adiacente");
                // The depth is asked for only when the analytical method needs it and the project
                // does not use a ground level. A wall 30% underground with z at 0 is then
                // reported.
                if (kind == 0 && analitico && !document_.UsesLivelloTerreno() && W->PercUnderground() > 0 && W->z() == 0)
                    Aggiungi(pagina, FormatControllo(ref, "edz"), "Struttura: Profondità di interramento");
            }
        }

    // B. the slabs.
    const char Q = '"';
    for (int i = 0; i < model->GetSolaioCount(); ++i) {
        liste_.CheckCancelled();
        const m::TSolaio &s = model->GetSolaio(i);
        // Whether a slab counts is decided at the head of each room's chain, not at the room the
        // slab touches. One side whose zone has a parent is enough.
        const m::TKelvoRoom *sotto = s.Locale1 ? &layout::TestaCatena(*s.Locale1) : nullptr;
        const m::TKelvoRoom *sopra = s.Locale2 ? &layout::TestaCatena(*s.Locale2) : nullptr;
        // A slab of no room is nobody's to check.
        if (!((sotto && sotto->ZonaHasParent) || (sopra && sopra->ZonaHasParent))) continue;
        // The test above passes only if at least one room is set, so P is not null. The lower room
        // is preferred.
        const m::TKelvoRoom *P = s.Locale1 ? s.Locale1 : s.Locale2;
        const intptr_t refP = layout::IdentitaLayout(P), refSolaio = layout::IdentitaSolaio(i);
        const std::string controllo = FormatControllo(refP, "Solai", int(refSolaio));
        const Variant T = tipologia(s.ID_Struttura);
        const int t = db::VarToIntZero(T);
        std::string luogo;
        if (s.Locale1 && s.Locale2)
            luogo = std::string("tra i locali ") + Q + s.Locale1->Nome() + Q + " e " + Q + s.Locale2->Nome() + Q;
        else if (T.IsNullOrEmpty() || t == 2 || t == 6)
            luogo = std::string("tra il locale ") + Q + P->Nome() + Q + " e l'esterno";
        else
            luogo = std::string("del locale ") + Q + P->Nome() + Q;
        if (s.ID_Struttura == 0) Aggiungi(pagina, controllo, "Struttura del solaio");
        // Without a type the remaining tests have nothing to compare. A slab with no structure
        // chosen has already had its row above.
        if (T.IsNullOrEmpty()) continue;
        if (s.Locale1 && s.Locale2) {
            // Types 2 and 6 face the outside, so between two rooms they are wrong whatever the
            // heat flow, and the direction test is skipped.
            if (t == 2 || t == 6) {
                Aggiungi(pagina, controllo, "Solaio " + luogo + " usato come interno");
                continue;
            }
            // The required type depends on the slab: 5 for upward flow, 3 for downward. If 5 is
            // required and the slab has 3, the upward row is added; any other required value asks
            // for nothing.
            const int richiesta = layout::TipologiaRichiestaSolaio(s);
            if (richiesta == 5 && t != 5) Aggiungi(pagina, controllo, "Richiesto solaio interno (flusso ascendente)");
            if (richiesta == 3 && t != 3) Aggiungi(pagina, controllo, "Richiesto solaio interno (flusso discendente)");
        } else if ((t == 3 || t == 5) && s.IDZonaAdiacente == 0) {
            Aggiungi(pagina, FormatControllo(refP, "Solai.b", int(refSolaio)), "Struttura: Zona adiacente");
        }
    }

    // C. the floors on the ground.
    if (!analitico) return;
    for (int i = 0; i < model->GetSolaioCount(); ++i) {
        const m::TSolaio &s = model->GetSolaio(i);
        // Only slabs with a room above and none below can lie on the ground, and of those only
        // type 2 goes on.
        if (s.Locale1 || !s.Locale2) continue;
        const Variant T = tipologia(s.ID_Struttura);
        if (T.IsNullOrEmpty() || db::VarToIntZero(T) != 2) continue;
        const m::TKelvoRoom *G = s.Locale2;
        if (G->TipoTerreno == 0) continue;
        const intptr_t ref = layout::IdentitaLayout(G);
        // The index tells which value of the ground data is missing. Index 0 is dropped by
        // FormatControllo, so the perimeter row ends in "|Terreno" and the next one in
        // "|Terreno|1".
        auto riga = [&](bool manca, int indice, const char *testo) {
            if (manca) Aggiungi(pagina, FormatControllo(ref, "Terreno", indice), testo);
        };
        // A perimeter of 0 is accepted and only a negative one counts as missing, while the values
        // below must be greater than 0.
        riga(G->PerimetroPavimento < 0, 0, "Struttura: Perimetro pavimento verso terreno");
        riga(!(G->SpessorePareti > 0), 1, "Struttura: Spessore pareti perimetrali");
        // Insulation values are required only for ground type 1 with some insulation chosen, and
        // the ventilated space values only for type 2, so fields that do not apply raise no row.
        if (G->TipoTerreno == 1 && G->TipoIsolamento != 0) {
            riga(!(G->dis > 0), 2, "Struttura: Spessore isolante");
            riga(!(G->Lambdais > 0), 3, "Struttura: Conduttività isolante");
            riga(!(G->D > 0), 4, "Struttura: Larghezza isolamento bordo");
        }
        if (G->TipoTerreno == 2) {
            riga(!(G->Uw > 0), 5, "Struttura: Trasmittanza pareti spazio aerato");
            riga(!(G->Epsilon > 0), 6, "Struttura: Area apertura di ventilazione");
            riga(!(G->Ug > 0), 7, "Struttura: Trasmittanza termica pavimento a contatto con il terreno");
        }
    }
}

} // namespace kelvo::exchange
