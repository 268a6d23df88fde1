// The layout document for the acoustics program: the structure, window and
// sub-unit types, and the floor plan as the layout model holds it.

#include "exchange/ClipboardInpExp.h"

#include "document/dmDocument.h"
#include "engine/envelope/KelvoEngine.h"
#include "exchange/ClipboardUtils.h"
#include "layout/KelvoLayoutStorage.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>

namespace kelvo::exchange {

namespace esportazione_layout {

namespace m = layout::model;

// Builds an XML document from the project's tables and, when wanted and available, its drawn floor
// plan, and puts it on the clipboard. ExportLayoutToClipboard calls LayoutDocument, which has one
// function per table write the structures, windows and sub-units, then walks the layout model
// floor by floor. Elements refer to each other by ID, with 0 standing for no room. Contenitore
// creates a grouping element when the first entry goes into it and keeps it in the caller's
// pointer, so one group serves all its entries and an empty one is not written.
IXMLNodePtr Contenitore(const IXMLNodePtr &Padre, IXMLNodePtr &Creato, const char *Nome)
{
    if (!Creato) Creato = Padre->AddChild(Nome);
    return Creato;
}

int Intero(db::TDataSet &q, const char *Campo) { return db::VarToIntZero(q.FieldByName(Campo).Value()); }
double Reale(db::TDataSet &q, const char *Campo) { return db::VarToFloatZero(q.FieldByName(Campo).Value()); }
// A Null or empty field gives an empty string, so the element is still written, only without text.
std::string Testo(db::TDataSet &q, const char *Campo)
{
    const Variant v = q.FieldByName(Campo).Value();
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

void Strutture(document::TDocument &Document, const IXMLNodePtr &Strutture)
{
    // These live across the whole loop: rows of the three kinds may come in any order and still
    // land in one group per kind.
    IXMLNodePtr pareti, porte, solai;
    auto q = db::NewSQLQuery(Document.Connection, "SELECT Strutture.*, Tree.Tipo, Tree.Nome FROM Strutture "
                                                  "INNER JOIN Tree ON Tree.ID = Strutture.ID");
    for (q->Open(); !q->Eof(); q->Next()) {
        // Only the low byte tells the type; higher bits are dropped, so 0x0101 counts as 1. A
        // negative value lands between 128 and 255 and so never passes as 0 or 1.
        const int tipologia = Intero(*q, "Tipologia") & 0xFF;
        const bool tipo50 = Intero(*q, "Tipo") == 50;
        IXMLNodePtr e;
        // Two columns decide the element. Types 0 and 1 give a wall when Tipo is 50 and a door
        // otherwise; higher types give a slab when Tipo is 50, and any other row is skipped before
        // anything is created for it.
        if (tipologia <= 1)
            e = tipo50 ? Contenitore(Strutture, pareti, "Pareti")->AddChild("Parete")
                       : Contenitore(Strutture, porte, "Porte")->AddChild("Porta");
        else if (tipo50)
            e = Contenitore(Strutture, solai, "Solai")->AddChild("Solaio");
        else
            continue;
        const int id = Intero(*q, "ID");
        e->SetAttribute("ID", Variant(id));
        e->AddChild("Nome")->SetAsString(Testo(*q, "Nome"));
        // Run once per structure, with its layers in order of position. Both tables have a
        // Spessore column: the material's is renamed SpessoreMateriale so that Spessore stays the
        // thickness of the layer. The inner join leaves out a layer whose material does not exist.
        auto strati = db::NewSQLQuery(
            Document.Connection,
            "SELECT Materiali.Nome, Materiali.Lambda, Materiali.Conduttanza, Materiali.Spessore AS "
            "SpessoreMateriale, Materiali.Densita, Materiali.Mu, Materiali.CaloreSpecifico, Materiali.Categoria, "
            // The layer's own columns by name: the table keeps legacy Lambda,
            // Conduttanza and R columns that would hide the material's values.
            "Materiali.Ventilazione, Strutture_Strati.ID, Strutture_Strati.ID_Materiale, Strutture_Strati.ID_Struttura, "
            "Strutture_Strati.Posizione, Strutture_Strati.Spessore FROM Strutture_Strati INNER JOIN Materiali ON "
            "Materiali.ID = "
            "Strutture_Strati.ID_Materiale WHERE (Strutture_Strati.ID_Struttura = ?) ORDER BY "
            "Strutture_Strati.Posizione",
            id);
        strati->Open();
        // A new object for each row, so no layers carry over from the structure before. Mass and
        // thickness are read only after CalculateStructure has run on the loaded layers.
        engine::TStruttura calcolo;
        calcolo.LoadFromDataSet(*q, *strati);
        calcolo.CalculateStructure();
        e->AddChild("Massa")->SetAsFloat(calcolo.GetMassa());
        e->AddChild("Spessore")->SetAsFloat(calcolo.GetSpessoreCm());
    }
}

// Adds to the same parent element as Strutture, so windows stand beside the walls, doors and
// slabs.
void Finestre(document::TDocument &Document, const IXMLNodePtr &Strutture)
{
    IXMLNodePtr finestre;
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT Finestre.*, Tree.Tipo, Tree.Nome FROM Finestre INNER JOIN Tree ON Tree.ID = Finestre.ID");
    for (q->Open(); !q->Eof(); q->Next()) {
        const IXMLNodePtr e = Contenitore(Strutture, finestre, "Finestre")->AddChild("Finestra");
        e->SetAttribute("ID", Variant(Intero(*q, "ID")));
        e->AddChild("Nome")->SetAsString(Testo(*q, "Nome"));
        const double larghezza = Reale(*q, "Larghezza");
        e->AddChild("Larghezza")->SetAsFloat(larghezza);
        // The height is worked out from the total area: 1.8 over a width of 1.2 gives 1.5. With a
        // width of practically zero the element is left out instead of dividing by it.
        if (std::abs(larghezza) > 1e-6) e->AddChild("Altezza")->SetAsFloat(Reale(*q, "AreaTotale") / larghezza);
    }
}

// The IDs written here are the ones that ID_Subalterno of each room in Piano refers to.
void Subalterni(document::TDocument &Document, const IXMLNodePtr &Radice)
{
    IXMLNodePtr subalterni;
    auto q = db::NewSQLQuery(Document.Connection, "SELECT Subalterni.*, Tree.Tipo, Tree.Nome FROM Subalterni "
                                                  "INNER JOIN Tree ON Tree.ID = Subalterni.ID");
    for (q->Open(); !q->Eof(); q->Next()) {
        const IXMLNodePtr e = Contenitore(Radice, subalterni, "Subalterni")->AddChild("Subalterno");
        e->SetAttribute("ID", Variant(Intero(*q, "ID")));
        e->AddChild("Nome")->SetAsString(Testo(*q, "Nome"));
    }
}

// Writes one straight wall segment with its end points and openings. Tonda marks a segment that
// belongs to a round wall, whose arc Piano writes separately under ParetiTonde.
void Parete(const IXMLNodePtr &Pareti, const m::TKelvoWall &w)
{
    const IXMLNodePtr e = Pareti->AddChild("Parete");
    e->AddAttribute("Tonda")->SetAsBoolean(w.RoundWall() != nullptr);
    e->AddChild("ID_Struttura")->SetAsInteger(w.ID_Struttura());
    e->AddChild("X1")->SetAsInteger(w.GetP1().X);
    e->AddChild("Y1")->SetAsInteger(w.GetP1().Y);
    e->AddChild("X2")->SetAsInteger(w.GetP2().X);
    e->AddChild("Y2")->SetAsInteger(w.GetP2().Y);
    e->AddChild("SensoOrario")->SetAsBoolean(w.SensoOrario());
    IXMLNodePtr serramenti;
    for (int i = 0; i < w.GetWallItemCount(); ++i) {
        const m::TKelvoWallItem *item = w.GetWallItem(i);
        // Thermal bridges are no business of the acoustics program.
        if (item->Class() == m::TWallItemClass::PonteTermico) continue;
        // The group is asked for after thermal bridges have been skipped, so a wall holding
        // nothing else gets no Serramenti element.
        const IXMLNodePtr s = Contenitore(e, serramenti, "Serramenti")->AddChild("Serramento");
        s->AddChild("ID_Struttura")->SetAsInteger(item->ID_Struttura);
        s->AddChild("Origine")->SetAsFloat(item->Origine);
        // Only doors carry their size here. The class test is also what makes the static_cast
        // below valid, so the two must stay together.
        if (item->Class() == m::TWallItemClass::Door) {
            s->AddChild("Lunghezza")->SetAsFloat(item->Larghezza);
            s->AddChild("Altezza")->SetAsFloat(static_cast<const m::TKelvoDoor *>(item)->Altezza);
        }
    }
}

// A room knows only its zone; the zone's parent in the table is the sub-unit.
int SubalternoDellaZona(document::TDocument &Document, int Zona)
{
    return db::VarToIntZero(db::LookupValue(Document.Connection, "SELECT ParentID FROM [Zone] WHERE ID = ?", Zona));
}

// Writes one storey: its walls, arcs, rooms and roofs, each kind in a group of its own that is
// missing when the storey has none.
void Piano(document::TDocument &Document, const IXMLNodePtr &Piani, const m::TKelvoFloor &f)
{
    const IXMLNodePtr p = Piani->AddChild("Piano");
    p->AddChild("Nome")->SetAsString(f.Descrizione);
    p->AddChild("Quota")->SetAsFloat(f.Quota());
    p->AddChild("ID_Pavimento")->SetAsInteger(f.ID_Pavimento);

    IXMLNodePtr pareti, tonde, locali, coperture;
    for (int i = 0; i < f.GetWallCount(); ++i) Parete(Contenitore(p, pareti, "Pareti"), *f.GetWall(i));
    for (int i = 0; i < f.GetRoundWallCount(); ++i) {
        const m::TKelvoRoundWall *w = f.GetRoundWall(i);
        const m::TArcData &a = w->Arc();
        const IXMLNodePtr e = Contenitore(p, tonde, "ParetiTonde")->AddChild("PareteTonda");
        e->AddChild("ID_Struttura")->SetAsInteger(w->ID_Struttura());
        e->AddChild("CenterX")->SetAsFloat(a.Center.X);
        e->AddChild("CenterY")->SetAsFloat(a.Center.Y);
        e->AddChild("Radius")->SetAsFloat(a.Radius);
        e->AddChild("StartAngle")->SetAsFloat(a.StartAngle);
        e->AddChild("EndAngle")->SetAsFloat(a.EndAngle);
    }
    for (int i = 0; i < f.GetRoomCount(); ++i) {
        const m::TKelvoRoom *r = f.GetRoom(i);
        const IXMLNodePtr e = Contenitore(p, locali, "Locali")->AddChild("Locale");
        e->SetAttribute("ID", Variant(r->ID));
        // Runs one query per room, as the layout model holds the zone but not the sub-unit.
        e->AddChild("ID_Subalterno")->SetAsInteger(SubalternoDellaZona(Document, r->ID_Zona));
        e->AddChild("Nome")->SetAsString(r->Nome());
        e->AddChild("X")->SetAsInteger(r->Position().X);
        e->AddChild("Y")->SetAsInteger(r->Position().Y);
        // ID_Locale1 is the room below and ID_Locale2 the one above; 0 means there is none on that
        // side.
        e->AddChild("ID_Locale1")->SetAsInteger(r->RoomBelow() ? r->RoomBelow()->ID : 0);
        e->AddChild("ID_Locale2")->SetAsInteger(r->RoomAbove() ? r->RoomAbove()->ID : 0);
    }
    for (int i = 0; i < f.GetRoofCount(); ++i) {
        const m::TKelvoRoof *r = f.GetRoof(i);
        const IXMLNodePtr e = Contenitore(p, coperture, "Coperture")->AddChild("Copertura");
        e->AddChild("ID_Struttura")->SetAsInteger(r->ID_Struttura());
        const m::TKelvoRoofPoints &nodi = r->Nodes();
        IXMLNodePtr vertici;
        // Each vertex joins a whole-number plan position with a height that may have decimals.
        // Point and height share the index k.
        for (int k = 0; k < nodi.Count(); ++k) {
            const IXMLNodePtr v = Contenitore(e, vertici, "Vertici")->AddChild("Vertice");
            v->AddChild("X")->SetAsInteger(nodi.GetPoint(k).X);
            v->AddChild("Y")->SetAsInteger(nodi.GetPoint(k).Y);
            v->AddChild("Z")->SetAsFloat(nodi.GetHeight(k));
        }
        e->AddChild("Fixed0")->SetAsInteger(nodi.GetFixed(0));
        e->AddChild("Fixed1")->SetAsInteger(nodi.GetFixed(1));
        e->AddChild("Fixed2")->SetAsInteger(nodi.GetFixed(2));
        IXMLNodePtr lucernari;
        for (int k = 0; k < r->GetRoofWindowCount(); ++k) {
            const m::TKelvoRoofWindow *w = r->GetRoofWindow(k);
            const IXMLNodePtr l = Contenitore(e, lucernari, "Lucernari")->AddChild("Lucernario");
            l->AddChild("ID_Struttura")->SetAsInteger(w->ID_Struttura);
            l->AddChild("X")->SetAsInteger(w->Position.X);
            l->AddChild("Y")->SetAsInteger(w->Position.Y);
        }
    }
}

} // namespace esportazione_layout

// The returned document is complete in either case: with the drawn floors, or with a single
// placeholder floor.
std::unique_ptr<TXMLDocument> LayoutDocument(document::TDocument &Document, bool IncludeLayout)
{
    using namespace esportazione_layout;
    auto xml = CreateExchangeDocument("Kelvo.Layout");
    const IXMLNodePtr radice = xml->EnsureRoot();
    const IXMLNodePtr strutture = radice->AddChild("Strutture");
    Strutture(Document, strutture);
    Finestre(Document, strutture);
    Subalterni(Document, radice);
    IXMLNodePtr piani;
    const m::TKelvoManager *modello = nullptr;
    // The cast gives null when the document's storage is of another type or absent, which leads to
    // the same placeholder as not asking for the layout.
    if (IncludeLayout)
        if (auto *storage = dynamic_cast<layout::TLayoutStorage *>(Document.LayoutStorage()))
            modello = &storage->Model();
    // The table data is already in the document here; only the floor plan is replaced by one floor
    // that has nothing but a name.
    if (!modello) {
        Contenitore(radice, piani, "Piani")->AddChild("Piano")->AddChild("Nome")->SetAsString("Piano DEMO");
        return xml;
    }
    for (int i = 0; i < modello->GetFloorCount(); ++i)
        Piano(Document, Contenitore(radice, piani, "Piani"), *modello->GetFloor(i));
    // These slabs hang from the root and tell which two rooms a slab structure separates, unlike
    // the Solai group under Strutture, which describes the structures themselves.
    IXMLNodePtr solai;
    for (int i = 0; i < modello->GetSolaioCount(); ++i) {
        const m::TSolaio &s = modello->GetSolaio(i);
        const IXMLNodePtr e = Contenitore(radice, solai, "Solai")->AddChild("Solaio");
        e->AddChild("ID_Locale1")->SetAsInteger(s.Locale1 ? s.Locale1->ID : 0);
        e->AddChild("ID_Locale2")->SetAsInteger(s.Locale2 ? s.Locale2->ID : 0);
        e->AddChild("ID_Struttura")->SetAsInteger(s.ID_Struttura);
    }
    return xml;
}

// The document is built in full before the clipboard is touched, so a failure while building
// leaves the clipboard as it was.
void ExportLayoutToClipboard(document::TDocument &Document, bool IncludeLayout)
{
    auto xml = LayoutDocument(Document, IncludeLayout);
    CopyXMLToClipboard(*xml);
}

} // namespace kelvo::exchange
