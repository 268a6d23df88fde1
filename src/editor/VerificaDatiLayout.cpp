// The data checks of a project drawn in the floor plan: the orientation,
// the floors left uncovered, the rooms, the walls and slabs against the rooms
// around them, the ground data and the thermal bridges; and the slab
// correction that gives slabs the structure of the right heat-flow direction.

#include "editor/VerificaDatiLayout.h"

#include "editor/VerificaDati.h"
#include "editor/VerificaDatiValori.h"

#include "document/ControlMetodoCalcolo.h"
#include "engine/envelope/KelvoEngine.h"
#include "layout/KelvoEditorRules.h"
#include "layout/KelvoLayoutStorage.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace kelvo::editor {

using framework::TVerificaDatiTable;
using verifica::Intero;
using verifica::Testo;
using verifica::Vero;
namespace m = layout::model;

namespace {

// The tree node the rows of these checks hang on; the layout object itself is named by the text
// from FormatLocalizzazione.
constexpr int kNodoLayout = 132;

// A lookup by ID that never moves the document's datasets; Null when missing.
Variant Valore(document::TDocument &doc, const std::string &sql, int id)
{
    return db::LookupValue(doc.Connection, sql, id);
}

} // namespace

// Weighs each contour alone and never adds them up, so a region made of many slivers answers false
// however large their sum. A null region counts as empty.
bool HasPolygonArea(const m::TRegion *Region)
{
    if (!Region) return false;
    for (const m::TArea &a : Region->Areas) {
        // ContourDoubleArea gives twice the area in drawing units, signed, hence the absolute
        // value and the final division by 2; 1e8 square units make one m². A double area of 1.2e8
        // gives 0.6 and passes, while 1e8 gives exactly 0.5 and does not.
        if (std::llabs(m::ContourDoubleArea(a.Outer)) / 1e8 / 2 > 0.5) return true;
        // A hole is measured by its own contour; it is not taken off the outer one.
        for (const m::TContour &h : a.Holes)
            if (std::llabs(m::ContourDoubleArea(h)) / 1e8 / 2 > 0.5) return true;
    }
    return false;
}

// --- the checks

void TControlliEdificio::CheckLayoutOrientation()
{
    // Without a layout model there is nothing to orient, so a null model adds no row here, as in
    // the other layout checks.
    m::TKelvoManager *model = ModelloLayout(document_);
    if (model && !model->CompassPresent)
        AddCheck(Essenziali(), Nodo(kNodoLayout), "", "Layout: orientamento mancante");
}

// What a floor covers must lie under its own roofs or under the floor above. The check subtracts
// both from the floor's outline and reports what is left, with at most one row for a floor.
void TControlliEdificio::CheckLayoutCoverage()
{
    m::TKelvoManager *model = ModelloLayout(document_);
    if (!model) return;
    const int nodo = Nodo(kNodoLayout);
    for (int f = 0; f < model->GetFloorCount(); ++f) {
        m::TKelvoFloor *floor = model->GetFloor(f);
        const m::TRegion *outline = floor->CoveredRegion();
        // A floor with nothing drawn on it has nothing to cover.
        if (!outline || outline->Areas.empty()) continue;
        m::PRegion cover = floor->UnionOfRoofs(nullptr);
        // On the top floor there is no floor above, and one that is there may have no region yet;
        // in both cases the roofs alone count.
        if (m::TKelvoFloor *above = floor->FloorAbove(); above && above->CoveredRegion())
            cover = m::RegionUnion(cover.get(), above->CoveredRegion());
        // With neither roofs nor a floor above, the whole outline is uncovered. It is copied
        // because scoperto owns its region, while outline still belongs to the floor.
        m::PRegion scoperto = cover ? m::RegionSubtract(outline, cover.get()) : m::CopyRegion(outline);
        // Subtracting two outlines that nearly coincide can leave thin strips, and the 0.5 m²
        // limit of HasPolygonArea keeps those from being reported.
        if (HasPolygonArea(scoperto.get()))
            AddCheck(Importanti(), nodo, FormatLocalizzazione(IdentitaLayout(floor)), "Esistono aree non coperte");
    }
}

// Looks first at whether a room has an area at all, then checks its data on the lowest part of its
// chain. The order matters, because a part without area is reported on any floor, also where it is
// not the lowest.
void TControlliEdificio::CheckLayoutRooms()
{
    m::TKelvoManager *model = ModelloLayout(document_);
    if (!model) return;
    const int nodo = Nodo(kNodoLayout);
    TVerificaDatiTable &E = Essenziali();
    document::TControlMetodoCalcolo &metodo = document_.ControlMetodoCalcolo();
    for (int f = 0; f < model->GetFloorCount(); ++f) {
        for (m::TKelvoRoom *room : model->GetFloor(f)->Rooms()) {
            KeepAlive();
            const intptr_t id = IdentitaLayout(room);
            if (room->GetArea() == 0) {
                // Alone it is a leftover; part of a room over several
                // floors it leaves a hole in that room.
                bool collegata = false;
                // Goes down the chain until a part with an area is found. For areas 20, 0, 0 from
                // the bottom, the top part passes the middle one and stops at 20, so it counts as
                // linked.
                for (const m::TKelvoRoom *r = room->RoomBelow(); r && !collegata; r = r->RoomBelow())
                    collegata = r->GetArea() != 0;
                // Does not run at all when the way down has already found a part.
                for (const m::TKelvoRoom *r = room->RoomAbove(); r && !collegata; r = r->RoomAbove())
                    collegata = r->GetArea() != 0;
                AddCheck(collegata ? E : Importanti(), nodo, FormatLocalizzazione(id), "Locale: Locale non valido");
                // The other fields of a room without area are left alone, so it gives a single
                // row.
                continue;
            }
            // A part standing on another part is the same room continued; its zone, temperature
            // and air changes are checked on the part at the bottom, which keeps one room from
            // giving the same rows on several floors.
            if (room->RoomBelow()) continue;
            if (room->ID_Zona == 0)
                AddCheck(E, nodo, FormatLocalizzazione(id, "cbZona"),
                         "Locale: Zona termica non definita (\"" + room->Nome() + "\")");
            // Temperature and air changes are asked for just where the zone has a parent. A room
            // without a zone has its row by now and still comes through this test.
            if (!room->ZonaHasParent) continue;
            // Written as a negated comparison so that zero, negative and not-a-number values are
            // all reported.
            if (!(room->Ti > 0))
                AddCheck(E, nodo, FormatLocalizzazione(id, "edTi"), "Locale: Temperatura interna locale");
            if (!(room->Ricambi > 0))
                AddCheck(E, nodo, FormatLocalizzazione(id, "ceRicambi"), "Locale: Ricambi d'aria");
            // The use class is stored with the zone and not with the room, so it is read from the
            // database by the zone's ID.
            const int classe =
                Intero(Valore(document_, "SELECT Classificazione FROM [Zone] WHERE ID = ?", room->ID_Zona));
            // The height of the working plane matters just for lighting, so it is required only
            // where the calculation method wants lighting for this class.
            if (metodo.IsIlluminazioneRichiesta(engine::TUNIClasse(classe)))
                CheckRequiredValue(Variant(room->AltezzaPianoLavoro), E, nodo,
                                   FormatLocalizzazione(id, "ceAltezzaPianoLavoro"), "Locale: Altezza piano lavoro");
        }
    }
}

// Goes through the items of each wall and reports the thermal bridges whose length is not above
// zero.
void TControlliEdificio::CheckLayoutThermalBridges()
{
    m::TKelvoManager *model = ModelloLayout(document_);
    if (!model) return;
    const int nodo = Nodo(kNodoLayout);
    for (int f = 0; f < model->GetFloorCount(); ++f) {
        m::TKelvoFloor *floor = model->GetFloor(f);
        for (int i = 0; i < floor->GetWallCount(); ++i) {
            m::TKelvoWall *wall = floor->GetWall(i);
            // The bridges of a wall drawn as an arc are the arc's.
            if (wall->RoundWall()) continue;
            for (int k = 0; k < wall->GetWallItemCount(); ++k) {
                // A wall's items are of several kinds, windows among them; the cast gives null for
                // those that are not thermal bridges, and they are passed over.
                auto *ponte = dynamic_cast<m::TKelvoPonteTermico *>(wall->GetWallItem(k));
                if (!ponte || ponte->Lunghezza > 0) continue;
                AddCheck(Essenziali(), nodo, FormatLocalizzazione(IdentitaPonte(*model, ponte), "edLunghezza"),
                         "Ponte termico: Lunghezza ponte termico");
            }
        }
    }
}

// Works in passes that depend on each other. The walls come first and leave in richieste the rooms
// that still lack a structure; the slabs then strike off what they provide; what remains is
// reported. The ground data come last and need none of this.
void TControlliEdificio::CheckLayoutRoomStructures()
{
    m::TKelvoManager *model = ModelloLayout(document_);
    if (!model) return;
    liste_.ShowProgress("Verifica strutture dei locali");
    const int nodo = Nodo(kNodoLayout);
    TVerificaDatiTable &E = Essenziali();
    document::TControlMetodoCalcolo &metodo = document_.ControlMetodoCalcolo();
    const bool terreno = metodo.IsCalcoloAnaliticoTerreno();
    const bool nuova = metodo.IsNuovaCostruzione();
    auto loc = [](const m::TKelvoRoom *r, const std::string &c = {}, int n = 0) {
        return FormatLocalizzazione(IdentitaLayout(r), c, n);
    };
    // What the zone next to a wall or slab gives: 0 missing, 1 fine,
    // 2 a space that must be drawn as rooms.
    auto adiacenza = [&](int zona) {
        // Zero stands for no zone chosen, and an ID whose zone is gone answers the same, so a
        // broken reference is reported as missing.
        if (zona == 0) return 0;
        // One lookup reads both columns, and the answer is indexed in their order: v[0] is Tipo,
        // v[1] is Riscaldata.
        const Variant v = db::LookupValue(document_.Connection, "SELECT Tipo, Riscaldata FROM [Zone] WHERE ID = ?", zona);
        if (v.IsNullOrEmpty() || v[0].IsNullOrEmpty()) return 0;
        int tipo = Intero(v[0]);
        // In a new building an unheated zone of type 1 is treated as type 2. With Tipo 1 and
        // Riscaldata false the answer is 2 for a new building and 1 otherwise.
        if (nuova && tipo == 1 && !Vero(v[1])) tipo = 2;
        return tipo == 2 || tipo == 3 ? 2 : 1;
    };

    // The structures still missing around the head of a room: 1 internal, 2 external, 3 both.
    std::vector<std::pair<const m::TKelvoRoom *, int>> richieste;
    // The pointer leads into the vector, so it holds just until richieste next grows or loses an
    // entry. Null means the room lacks nothing.
    auto richiesta = [&](const m::TKelvoRoom *head) -> int * {
        for (auto &e : richieste)
            if (e.first == head) return &e.second;
        return nullptr;
    };

    for (int f = 0; f < model->GetFloorCount(); ++f) {
        for (m::TKelvoRoom *head : model->GetFloor(f)->Rooms()) {
            // The chain is handled once, from its lowest part; parts higher up are reached through
            // RoomAbove below.
            if (head->RoomBelow() || head->GetArea() == 0) continue;
            KeepAlive();
            int R = 0;
            const int tipoZona = Intero(Valore(document_, "SELECT Tipo FROM [Zone] WHERE ID = ?", head->ID_Zona));
            // R counts as a sum, 1 for the internal structure and 2 for the external one. Just
            // unheated rooms whose volume the method asks for start above zero: a zone of type 3
            // needs both, other types an internal one.
            if (!head->Riscaldato && metodo.RichiedeVolumeNonRiscaldato(uint8_t(tipoZona))) R = tipoZona == 3 ? 3 : 1;
            // The walls of all the parts count towards the R of the head, so a wall on an upper
            // floor can meet what the ground floor lacks.
            for (m::TKelvoRoom *part = head; part; part = part->RoomAbove()) {
                if (part->GetArea() == 0) continue;
                // The segments are brought up to date before they are counted and read.
                part->UpdateWallList();
                for (int s = 0; s < part->GetWallSegmentCount(); ++s) {
                    const m::TWallSegment seg = part->GetWallSegment(s);
                    const m::TKelvoWall *W = seg.Wall;
                    if (!W) continue;
                    // Walls that belong to an arc are reported under the arc, the object drawn in
                    // the plan, just as CheckLayoutThermalBridges leaves their bridges to it.
                    const m::TKelvoWallBase *O = W->RoundWall() ? static_cast<const m::TKelvoWallBase *>(W->RoundWall()) : W;
                    const intptr_t oggetto = IdentitaParete(*model, O);
                    const int kind = W->Tipologia();
                    // Kind 0 is the external wall, so a room on its other side contradicts it.
                    if (kind == 0 && seg.AdjacentRoom)
                        AddCheck(E, nodo, FormatLocalizzazione(oggetto), "Parete esterna usata come parete interna");
                    // An internal wall with no room behind it must say which zone lies there. That
                    // zone must exist, and must not be one that has to be drawn as rooms.
                    if (!seg.AdjacentRoom && kind == 1) {
                        const int a = adiacenza(W->IDZonaAdiacente());
                        if (a == 0)
                            AddCheck(E, nodo, FormatLocalizzazione(oggetto, "cbTipoZona"),
                                     "Parete: Zona adiacente (locale \"" + part->Nome() + "\")");
                        else if (a == 2)
                            AddCheck(E, nodo, FormatLocalizzazione(oggetto, "cbTipoZona"),
                                     "Parete: Zona adiacente calcolata analiticamente");
                    }
                    // A wall partly under ground needs its depth for the analytic ground
                    // calculation. The question does not arise when the document works with a
                    // ground level instead.
                    if (kind == 0 && terreno && !document_.UsesLivelloTerreno() && W->PercUnderground() > 0 &&
                        W->z() == 0)
                        AddCheck(E, nodo, FormatLocalizzazione(oggetto, "edz"), "Struttura: Profondità di interramento");
                    if (R != 0) {
                        // An internal wall takes off the 1: from 3 to 2, or from 1 to 0. At 2 it
                        // changes nothing, because the external structure is still the one
                        // missing.
                        if (R != 2 && kind == 1) R -= 1;
                        // An external wall takes off the 2: from 3 to 1, or from 2 to 0. A room
                        // starting at 3 with one wall of each kind ends at 0 in either order.
                        if (R > 1 && kind == 0) R = R == 2 ? 0 : 1;
                    }
                }
            }
            // Just the rooms the walls did not satisfy go on to the slabs.
            if (R != 0) richieste.emplace_back(head, R);
        }
    }

    // Does for slabs what the wall loop does with R. A slab may touch an upper part of a room, so
    // the entry is looked up by the head of the chain, the key under which it was stored.
    auto soddisfa = [&](const m::TKelvoRoom *room, int kind) {
        int *r = richiesta(&TestaCatena(*room));
        if (!r) return;
        int met = 0, rest = 0;
        // Kinds 2 and 6 are external slabs and meet the 2; kinds 3, 4 and 5 are internal and meet
        // the 1. Other kinds meet nothing.
        if (kind == 2 || kind == 6) met = 2, rest = 1;
        else if (kind == 3 || kind == 4 || kind == 5) met = 1, rest = 2;
        else return;
        // When the slab meets the last thing missing, the entry goes. From 3 a slab of kind 2
        // leaves 1, and a later slab of kind 4 then removes the room.
        if (*r == met) {
            for (auto it = richieste.begin(); it != richieste.end(); ++it)
                if (&it->second == r) {
                    // Erasing makes both r and the iterator invalid, so the loop must end here.
                    richieste.erase(it);
                    break;
                }
        } else if (*r == 3) {
            *r = rest;
        }
    };
    const char Q = '"';
    for (int i = 0; i < model->GetSolaioCount(); ++i) {
        KeepAlive();
        const m::TSolaio &s = model->GetSolaio(i);
        const int kind = s.Tipologia, id = IdentitaSolaio(i);
        // This comes before the tests that leave the loop early, so a slab without a structure
        // still counts for the rooms on both its sides.
        if (s.Locale1) soddisfa(s.Locale1, kind);
        if (s.Locale2) soddisfa(s.Locale2, kind);
        // The room under which the row is filed: Locale1 where there is one, else Locale2. A slab
        // touching no room is passed over.
        const m::TKelvoRoom *L = s.Locale1 ? s.Locale1 : s.Locale2;
        if (!L) continue;
        std::string T;
        if (s.Locale1 && s.Locale2)
            T = std::string("tra i locali ") + Q + s.Locale1->Nome() + Q + " e " + Q + s.Locale2->Nome() + Q;
        else if (kind == 2 || kind == 6)
            T = std::string("tra il locale ") + Q + L->Nome() + Q + " e l'esterno";
        else
            T = std::string("del locale ") + Q + L->Nome() + Q;
        if (s.ID_Struttura == 0) {
            // Named by its rooms and the floor whose room holds it: several slabs may lack one.
            const std::string piano = L->Floor() ? " (piano " + (Q + L->Floor()->Descrizione + Q) + ")" : "";
            AddCheck(E, nodo, loc(L, "Solai", id), "Struttura del solaio " + T + piano);
            continue;
        }
        // With a room on both sides no adjacent zone is needed, and the question is instead
        // whether the kind suits the heat flow between the two.
        if (s.Locale1 && s.Locale2) {
            if (kind == 2 || kind == 6) {
                AddCheck(E, nodo, loc(L, "Solai", id), "Solaio " + T + " usato come interno");
                continue;
            }
            // Just the answers 5, upward, and 3, downward, ask for a given kind; for others the
            // slab stays as it is.
            const int richiesto = TipologiaRichiestaSolaio(s);
            if (richiesto == 5 && kind != 5) {
                AddCheck(E, nodo, loc(L, "Solai", id), "Richiesto solaio interno (flusso ascendente)");
                // Remembers that slabs of the wrong direction were found, the case CorreggiSolai
                // deals with.
                solaiDaCorreggere_ = true;
            } else if (richiesto == 3 && kind != 3) {
                AddCheck(E, nodo, loc(L, "Solai", id), "Richiesto solaio interno (flusso discendente)");
                solaiDaCorreggere_ = true;
            }
            continue;
        }
        // An internal slab with a room on one side only is like the internal wall above: the zone
        // beyond it must be named.
        if (kind == 3 || kind == 4 || kind == 5) {
            const int a = adiacenza(s.IDZonaAdiacente);
            if (a == 2) AddCheck(E, nodo, loc(L, "Solai.b", id), "Solaio: Zona adiacente calcolata analiticamente");
            else if (a == 0) AddCheck(E, nodo, loc(L, "Solai.b", id), "Solaio: Zona adiacente (" + T + ")");
        }
    }
    // Runs after both walls and slabs have struck off what they provide. An R of 3 gives two rows,
    // one for each structure.
    for (const auto &[head, R] : richieste) {
        if (R == 1 || R == 3) AddCheck(E, nodo, loc(head), "Locale: nessuna struttura interna associata");
        if (R == 2 || R == 3) AddCheck(E, nodo, loc(head), "Locale: nessuna struttura esterna associata");
    }
    if (!terreno) return;
    for (int i = 0; i < model->GetSolaioCount(); ++i) {
        const m::TSolaio &s = model->GetSolaio(i);
        // Just slabs with a room on the Locale2 side alone are looked at, since the ground data
        // belong to the floor of that room.
        if (s.Locale1 || !s.Locale2) continue;
        // The kind is read from the stored structure here, not from the slab's own Tipologia.
        if (Intero(Valore(document_, "SELECT Tipologia FROM Strutture WHERE ID = ?", s.ID_Struttura)) != 2 ||
            Valore(document_, "SELECT Tipologia FROM Strutture WHERE ID = ?", s.ID_Struttura).IsNullOrEmpty())
            continue;
        const m::TKelvoRoom *A = s.Locale2;
        if (A->TipoTerreno == 0) continue;
        // A field number of 0 leaves the number out of the localisation; 1 to 7 tell apart the
        // fields that share the control name Terreno.
        auto riga = [&](bool manca, int n, const char *testo) {
            if (manca) AddCheck(E, nodo, n ? loc(A, "Terreno", n) : loc(A, "Terreno"), testo);
        };
        // A perimeter of 0 is accepted and only a negative one counts as missing, unlike the
        // values below, which must be above zero.
        riga(A->PerimetroPavimento < 0, 0, "Struttura: perimetro pavimento verso terreno");
        riga(!(A->SpessorePareti > 0), 1, "Struttura: spessore pareti perimetrali");
        // The insulation data are needed only when an insulation has been chosen for this type of
        // ground contact.
        if (A->TipoTerreno == 1 && A->TipoIsolamento != 0) {
            riga(!(A->dis > 0), 2, "Struttura: spessore isolante");
            riga(!(A->Lambdais > 0), 3, "Struttura: conduttività isolante");
            riga(!(A->D > 0), 4, "Struttura: larghezza isolamento bordo");
        }
        if (A->TipoTerreno == 2) {
            riga(!(A->Uw > 0), 5, "Struttura: trasmittanza pareti spazio aerato");
            riga(!(A->Epsilon > 0), 6, "Struttura: area apertura di ventilazione");
            riga(!(A->Ug > 0), 7, "Struttura: trasmittanza termica pavimento a contatto con il terreno");
        }
    }
}

// --- the slab correction

namespace {

bool SolaioInterno(const Variant &tipologia)
{
    if (tipologia.IsNullOrEmpty()) return false;
    const int t = Intero(tipologia);
    return t == 3 || t == 4 || t == 5;
}

void Passo(const std::function<void()> &k)
{
    // KeepAlive is empty by default, and calling an empty std::function throws.
    if (k) k();
}

// The fields of a layer that make two structures the same build-up.
bool StratiUguali(document::TDocument &doc, db::TDataSet &strati, int candidato, const std::function<void()> &k)
{
    // Both lists are read in order of Posizione, so layers are compared pair by pair and the same
    // layers in another order do not match.
    auto altri = db::NewSQLQuery(doc.Connection, "SELECT * FROM Strutture_Strati WHERE ID_Struttura = ? ORDER BY Posizione",
                                 candidato);
    altri->Open();
    // Comparing the counts first also makes sure that the loop below ends on both lists together.
    if (altri->RecordCount() != strati.RecordCount()) return false;
    // The caller opens strati once and passes it for each candidate, so it still stands where the
    // last comparison left it.
    strati.First();
    for (; !strati.Eof() && !altri->Eof(); strati.Next(), altri->Next()) {
        Passo(k);
        for (const auto &f : strati.Fields()) {
            const std::string &nome = f->FieldName();
            // These differ between any two structures and say nothing of the build-up. Positions
            // 1, 2, 3 and 2, 4, 6 describe the same order.
            if (SameText(nome, "ID") || SameText(nome, "ID_Struttura") || SameText(nome, "Posizione")) continue;
            db::TField *o = altri->FindField(nome);
            if (!o) return false;
            const Variant a = f->Value(), b = o->Value();
            // A missing value matches just another missing value, not a zero.
            if (a.IsNullOrEmpty() != b.IsNullOrEmpty()) return false;
            if (a.IsNullOrEmpty()) continue;
            // Numbers are compared exactly, with no tolerance, so a thickness of 0.1 does not
            // match 0.1001. When either side is not a number, both are compared as text.
            if (a.IsNumeric() && b.IsNumeric() ? a.AsFloat() != b.AsFloat() : a.AsString() != b.AsString())
                return false;
        }
    }
    return true;
}

// Appends a copy of the row with the values given; the columns come from the table itself.
void CopiaRiga(db::TADOConnection &conn, const std::string &tabella, db::TDataSet &sorgente,
               const std::vector<std::pair<std::string, Variant>> &valori, const std::vector<std::string> &esclusi)
{
    std::string colonne, segnaposto;
    std::vector<Variant> parametri;
    // Adds to the three lists together, which keeps the n-th placeholder on the n-th column and
    // value. The brackets let a column bear a reserved word as its name.
    auto aggiungi = [&](const std::string &nome, const Variant &v) {
        colonne += (colonne.empty() ? "" : ", ") + ("[" + nome + "]");
        segnaposto += segnaposto.empty() ? "?" : ", ?";
        parametri.push_back(v);
    };
    for (const auto &f : sorgente.Fields()) {
        const std::string &nome = f->FieldName();
        bool salta = false;
        for (const std::string &e : esclusi) salta = salta || SameText(e, nome);
        // A column given in valori must not be taken from the source as well, or the INSERT would
        // name it twice.
        for (const auto &[n, v] : valori) salta = salta || SameText(n, nome);
        if (!salta) aggiungi(nome, f->Value());
    }
    for (const auto &[n, v] : valori) aggiungi(n, v);
    db::ExecSQLParams(conn, "INSERT INTO " + tabella + " (" + colonne + ") VALUES (" + segnaposto + ")",
                      Variant::Array(parametri));
}

} // namespace

// Searches without writing anything and answers the first match. Asked for the kind the structure
// already has, it can answer StructureID itself.
int FindStructureWithTipologia(document::TDocument &Document, int StructureID, int Tipologia,
                               const std::function<void()> &KeepAlive)
{
    if (!SolaioInterno(db::LookupValue(Document.Connection, "SELECT Tipologia FROM Strutture WHERE ID = ?", StructureID)))
        return -1;
    // The join with Tree keeps out structures that have no node and those that belong to a
    // scenario.
    auto candidati = db::NewSQLQuery(Document.Connection,
                                     "SELECT Strutture.* FROM Strutture INNER JOIN Tree ON Strutture.ID = Tree.ID "
                                     "WHERE (Tree.Scenario = False) AND (Strutture.Tipologia = ?)",
                                     Tipologia);
    candidati->Open();
    if (candidati->Eof()) return -1;
    auto strati = db::NewSQLQuery(Document.Connection,
                                  "SELECT * FROM Strutture_Strati WHERE ID_Struttura = ? ORDER BY Posizione", StructureID);
    strati->Open();
    for (; !candidati->Eof(); candidati->Next()) {
        Passo(KeepAlive);
        const int id = candidati->FieldByName("ID").AsInteger();
        if (StratiUguali(Document, *strati, id, KeepAlive)) return id;
    }
    return -1;
}

// Writes the tree node first, because the structure takes its ID, then the structure, its layers
// and its U. It opens no transaction, so a caller that needs all or nothing must hold one, as
// CorreggiSolai does. The -1 comes before the first write.
int CopyStructureWithTipologia(document::TDocument &Document, int StructureID, int Tipologia,
                               const std::function<void()> &KeepAlive)
{
    auto &conn = Document.Connection;
    auto struttura = db::NewSQLQuery(conn, "SELECT * FROM Strutture WHERE ID = ?", StructureID);
    auto nodo = db::NewSQLQuery(conn, "SELECT * FROM Tree WHERE ID = ?", StructureID);
    struttura->Open();
    nodo->Open();
    if (struttura->Eof() || nodo->Eof() || !SolaioInterno(struttura->FieldByName("Tipologia").Value())) return -1;

    const Variant parent = nodo->FieldByName("ParentID").Value();
    // The copy keeps the ParentID of its source and so stands beside it, where the same name would
    // be ambiguous.
    const std::string nome = db::UniqueName(conn, Variant(), Testo(nodo->FieldByName("Nome").Value()), "", 255,
                                            "ParentID", -1, "Nome", "Tree");
    // Places the copy after its last sibling: with positions up to 4 it gets 5.
    const int posizione = Intero(db::LookupValue(conn, "SELECT Max(Posizione) FROM Tree WHERE ParentID = ?", parent)) + 1;
    // ID is left out so that the table numbers the new row; the next line reads that number back
    // as the highest one.
    CopiaRiga(conn, "Tree", *nodo, {{"Nome", Variant(nome)}, {"Posizione", Variant(posizione)}}, {"ID"});
    const int nuovo = db::MaxFieldValue("Tree", conn, "ID");

    // The surface resistances follow the direction of the heat flow, so they come from the new
    // kind and not from the source row.
    const engine::TDatiStruttura superfici(Tipologia);
    CopiaRiga(conn, "Strutture", *struttura,
              {{"ID", Variant(nuovo)},
               {"Tipologia", Variant(Tipologia)},
               {"Rsi", Variant(superfici.GetRsi())},
               {"Rse", Variant(superfici.GetRse())}},
              {});
    auto strati = db::NewSQLQuery(conn, "SELECT * FROM Strutture_Strati WHERE ID_Struttura = ? ORDER BY Posizione",
                                  StructureID);
    for (strati->Open(); !strati->Eof(); strati->Next()) {
        Passo(KeepAlive);
        // The layers keep their material, thickness and position, and change just their owner.
        CopiaRiga(conn, "Strutture_Strati", *strati, {{"ID_Struttura", Variant(nuovo)}}, {"ID"});
    }

    // The copy's transmittance for its own surface resistances.
    auto copia = db::NewSQLQuery(conn, "SELECT * FROM Strutture WHERE ID = ?", nuovo);
    copia->Open();
    auto layers = db::NewSQLQuery(
        conn,
        "SELECT Strutture_Strati.ID, Strutture_Strati.Posizione, Strutture_Strati.Spessore, Materiali.Lambda, "
        "Materiali.Conduttanza, Materiali.Mu, Materiali.Densita, Materiali.CaloreSpecifico, Materiali.Categoria, "
        "Materiali.Ventilazione FROM Materiali INNER JOIN Strutture_Strati ON Materiali.ID = "
        "Strutture_Strati.ID_Materiale WHERE Strutture_Strati.ID_Struttura = ? ORDER BY Strutture_Strati.Posizione",
        nuovo);
    layers->Open();
    // A structure known only by its producer's U has no layers to calculate.
    if (!layers->IsEmpty()) {
        // CopiaRiga has brought over the U of the source, which was worked out with other surface
        // resistances; this replaces it.
        engine::TStruttura calcolo;
        calcolo.LoadFromDataSet(*copia, *layers);
        calcolo.CalculateStructure();
        db::ExecSQLParams(conn, "UPDATE Strutture SET U = ? WHERE ID = ?",
                          Variant::Array({Variant(calcolo.GetU()), Variant(nuovo)}));
    }
    return nuovo;
}

int GetStructureWithTipologia(document::TDocument &Document, int StructureID, int Tipologia,
                              const std::function<void()> &KeepAlive)
{
    // Searching first keeps the project from filling with equal copies: one made for the first
    // slab can be found for the next, provided its node is not a scenario's.
    const int trovata = FindStructureWithTipologia(Document, StructureID, Tipologia, KeepAlive);
    return trovata != -1 ? trovata : CopyStructureWithTipologia(Document, StructureID, Tipologia, KeepAlive);
}

// First collects the slabs to change, then changes them inside one transaction, so a project with
// nothing to correct is not written at all.
int CorreggiSolai(document::TDocument &Document, const std::function<void()> &KeepAlive)
{
    auto *storage = dynamic_cast<layout::TLayoutStorage *>(Document.LayoutStorage());
    if (!storage) return 0;
    m::TKelvoManager &model = storage->Model();
    struct TSolaioRec {
        // Points into the model, so the model must not be loaded again before the loop below has
        // used it.
        m::TSolaio *Solaio;
        int Tipologia;
    };
    std::vector<TSolaioRec> solai;
    for (int i = 0; i < model.GetSolaioCount(); ++i) {
        Passo(KeepAlive);
        m::TSolaio &s = model.GetSolaio(i);
        if (!s.Locale1 || !s.Locale2) continue;
        // The kind comes from the stored structure; a slab whose structure cannot be found is
        // passed over.
        const Variant tipo = db::LookupValue(Document.Connection, "SELECT Tipologia FROM Strutture WHERE ID = ?",
                                             s.ID_Struttura);
        if (tipo.IsNullOrEmpty()) continue;
        const int richiesta = TipologiaRichiestaSolaio(s);
        // Zero means that the slab asks for no given direction.
        if (richiesta != 0 && Intero(tipo) != richiesta) solai.push_back({&s, richiesta});
    }
    if (solai.empty()) return 0;

    auto &conn = Document.Connection;
    int corretti = 0;
    conn.BeginTrans();
    try {
        for (const TSolaioRec &r : solai) {
            const int nuova = GetStructureWithTipologia(Document, r.Solaio->ID_Struttura, r.Tipologia, KeepAlive);
            // A slab whose structure is not internal gives -1; it keeps its structure and is not
            // counted.
            if (nuova != -1) {
                m::SetSolaioStruttura(*r.Solaio, nuova, 0, 0);
                ++corretti;
            }
            Passo(KeepAlive);
        }
        // The layout is saved before the commit, so that a failure here also undoes the structures
        // just copied.
        storage->UpdateFromDocument();
        storage->Save();
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        // The database is as before: so must the datasets and the layout be,
        // else the slabs would name structures that no longer exist.
        for (db::TDataSet *ds : {static_cast<db::TDataSet *>(&Document.Tree),
                                 static_cast<db::TDataSet *>(&Document.Strutture),
                                 static_cast<db::TDataSet *>(&Document.Strati)})
            if (ds->Active()) db::RefreshDataSet(*ds, "ID");
        db::RequeryDataSet(Document.Disegno_DatiGenerali);
        // Drops the new structure numbers already given to slabs in memory.
        storage->Load();
        throw;
    }
    // The new rows were written by SQL straight to the connection, so datasets already open do not
    // show them until refreshed; closed ones will read them when opened.
    for (db::TDataSet *ds : {static_cast<db::TDataSet *>(&Document.Tree), static_cast<db::TDataSet *>(&Document.Strutture),
                             static_cast<db::TDataSet *>(&Document.Strati)})
        if (ds->Active()) db::RefreshDataSet(*ds, "ID");
    return corretti;
}

} // namespace kelvo::editor
