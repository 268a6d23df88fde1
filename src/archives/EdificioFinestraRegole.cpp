#include "archives/EdificioFinestraRegole.h"

#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "document/LayoutModel.h"
#include "lib/util/Exceptions.h"

#include <cmath>
#include <variant>

namespace kelvo::archives {

namespace {

bool Cambiato(const db::TField &f)
{
    return f.OldValue() != f.Value() || f.OldValue().IsNull() != f.Value().IsNull();
}

} // namespace

bool IsUwsFuoriLimite(bool limiteVisibile, const Variant &uws, const Variant &limite, bool escludiVisibile,
                      bool escludi)
{
    if (!limiteVisibile || limite.IsNullOrEmpty() || uws.IsNullOrEmpty()) return false;
    if (escludiVisibile && escludi) return false;
    return uws.AsFloat() > limite.AsFloat();
}

bool IsLimiteVisibile(const Variant &tipoVerifica) { return (tipoVerifica.AsInteger() & 1) != 0; }

bool IsEscludiVisibile(const Variant &tipoVerifica, const Variant &tipoIntervento,
                       const Variant &tipoRiqualificazione)
{
    const int v = tipoVerifica.AsInteger();
    return ((v & 1) && tipoIntervento.AsInteger() > 1) || ((v & 2) && (tipoRiqualificazione.AsInteger() & 2));
}

Variant LimiteTrasmittanzaFinestra(document::TDocument &doc)
{
    Variant r = Variant::Null();
    doc.GetLimitTransmittance(3, 0, r);
    return r.IsEmpty() ? Variant::Null() : r;
}

bool IsFinestraNelDisegno(const layout::TKelvoManager &manager, int windowID)
{
    for (int f = 0; f < manager.GetFloorCount(); ++f) {
        const layout::TKelvoFloor &floor = manager.GetFloor(f);
        for (int r = 0; r < floor.GetRoomCount(); ++r) {
            const layout::TKelvoRoom &room = floor.GetRoom(r);
            for (int i = 0; i < room.GetWallSegmentCount(); ++i) {
                const layout::TKelvoWallSegment segment = room.GetWallSegment(i);
                if (!segment.Parete) continue;
                for (const layout::TKelvoWallItem &item : segment.Parete->GetItems(segment)) {
                    if (const auto *w = std::get_if<layout::TKelvoWindow>(&item); w && w->ID_Struttura == windowID)
                        return true;
                    if (const auto *d = std::get_if<layout::TKelvoDoor>(&item); d && d->ID_Struttura == windowID)
                        return true;
                }
            }
            for (int i = 0; i < room.GetRoofCount(); ++i) {
                const layout::TKelvoRoof *roof = room.GetRoof(i).Tetto;
                if (!roof) continue;
                for (int k = 0; k < roof->GetRoofWindowCount(); ++k)
                    if (roof->GetRoofWindowType(k) == windowID) return true;
            }
        }
    }
    return false;
}

bool IsTipologiaBloccata(document::TDocument &doc, int windowID)
{
    if (doc.IsCAD()) {
        // Without its drawing the window may still be placed in it: keep the kind.
        layout::TKelvoLayoutStorage *storage = doc.LayoutStorage();
        if (!storage) return true;
        return IsFinestraNelDisegno(storage->Manager(), windowID);
    }
    const Variant id = db::LookupValue(doc.Connection,
                                       "SELECT TOP 1 Stanze_Strutture_Serramenti.StructID FROM "
                                       "Stanze_Strutture_Serramenti RIGHT JOIN Finestre ON "
                                       "Stanze_Strutture_Serramenti.StructID = Finestre.ID WHERE Finestre.ID = ?",
                                       windowID);
    return !id.IsNullOrEmpty();
}

TPannelliFinestra PannelliFinestra(document::TDocument &doc)
{
    TPannelliFinestra p;
    p.Estivo = doc.HasMetodoCalcoloEstivo();
    p.InfoDiagnosi = (doc.GetTipoCalcolo() & 1) != 0;
    p.Classe = (doc.GetTipoVerifica() & 1) != 0 && doc.ControlMetodoCalcolo().IsDM2015();
    return p;
}

bool PropagaAreeFinestra(document::TDocument &doc, db::TDataSet &f)
{
    const db::TField &totale = f.FieldByName("AreaTotale");
    const db::TField &sotto = f.FieldByName("ASottofinestra");
    const db::TField &cassonetto = f.FieldByName("ACassonetto");
    const bool cambiaTotale = Cambiato(totale);
    if (!cambiaTotale && !Cambiato(sotto) && !Cambiato(cassonetto)) return false;
    const int id = f.FieldByName("ID").AsInteger();
    db::TADOConnection &c = doc.Connection;
    c.BeginTrans();
    try {
        // The openings that follow the type (their area is the type's old one,
        // or none) take the new one; an area typed on a room's wall stays, with
        // its formula.
        if (cambiaTotale) {
            const Variant vecchia = totale.OldValue();
            if (vecchia.IsNullOrEmpty())
                db::ExecSQLParams(c,
                                  "UPDATE Stanze_Strutture_Serramenti SET Area = ?, AreaFormula = NULL WHERE StructID = ? "
                                  "AND (Area IS NULL OR Area = 0)",
                                  Variant::Array({totale.Value(), id}));
            else
                db::ExecSQLParams(c,
                                  "UPDATE Stanze_Strutture_Serramenti SET Area = ?, AreaFormula = NULL WHERE StructID = ? "
                                  "AND (Area IS NULL OR Abs(Area - ?) < 0.0000001)",
                                  Variant::Array({totale.Value(), id, vecchia}));
        }
        std::unique_ptr<db::TQXQuery> pareti = db::NewSQLQuery(
            c, "SELECT DISTINCT Stanze_Strutture.ID, AreaLorda FROM Stanze_Strutture INNER JOIN "
               "Stanze_Strutture_Serramenti ON Stanze_Strutture.ID = Stanze_Strutture_Serramenti.ParentID WHERE "
               "Stanze_Strutture_Serramenti.StructID = ?",
            id);
        std::vector<std::pair<int, double>> nette;
        for (pareti->Open(); !pareti->Eof(); pareti->Next()) {
            const int parete = pareti->FieldByName("ID").AsInteger();
            nette.emplace_back(parete, doc.NetWallArea(parete, id, pareti->FieldByName("AreaLorda").AsFloat(),
                                                       totale.AsFloat(), cassonetto.AsFloat(), sotto.AsFloat()));
        }
        pareti->Close();
        for (const auto &[parete, area] : nette)
            db::ExecSQLParams(c, "UPDATE Stanze_Strutture SET Area = ? WHERE ID = ?", Variant::Array({area, parete}));
        db::RefreshDataSet(doc.Stanze_Strutture, "ID");
        db::RefreshDataSet(doc.Stanze_Strutture_Serramenti, "ID");
        c.CommitTrans();
    } catch (...) {
        c.RollbackTrans();
        throw;
    }
    return true;
}

int ImportaInDocumento(document::TDocument &doc, db::TDataSet &item, int tipo, db::TDataSet &detail,
                       db::TDataSet *materials)
{
    const int cartellaTipo = tipo == kTipoVetrata ? 110 : tipo == kTipoStruttura ? 108 : 111;
    const Variant cartella = db::LookupValue(doc.Connection, "SELECT TOP 1 ID FROM Tree WHERE (Tipo = ?)", cartellaTipo);
    if (cartella.IsNullOrEmpty()) throw EWarning("Il documento non ha la cartella degli elementi da importare.");
    const std::string nome = item.FieldByName("Nome").AsString();
    const Variant esistente = db::LookupValue(
        doc.Connection, "SELECT TOP 1 ID FROM Tree WHERE ((Nome = ?) AND (ParentID = ?) AND Scenario = False)",
        Variant::Array({nome, cartella}));
    if (!esistente.IsNullOrEmpty()) return esistente.AsInteger();
    const Variant corrente = doc.Tree.Active() && !doc.Tree.IsEmpty() ? doc.Tree.FieldByName("ID").Value() : Variant::Null();
    const int posizione =
        db::MaxFieldValue("Tree", doc.Connection, "Posizione", "WHERE ParentID = " + std::to_string(cartella.AsInteger())) + 1;
    int id = 0;
    doc.Connection.BeginTrans();
    try {
        id = doc.AddTreeNode(nome, cartella, tipo, posizione);
        framework::CopyDataSetRecord(item, detail, id);
        auto *sorgente = dynamic_cast<db::TCustomADODataSet *>(&item);
        if (tipo == kTipoStruttura && sorgente && sorgente->Connection() && materials)
            doc.CopyStructureLayers(*sorgente->Connection(), *materials, id, item.FieldByName("ID").AsInteger());
        doc.Connection.CommitTrans();
    } catch (...) {
        doc.Connection.RollbackTrans();
        db::RefreshDataSet(doc.Tree, "ID");
        throw;
    }
    db::RefreshDataSet(doc.Tree, "ID");
    if (!corrente.IsNullOrEmpty()) doc.Tree.Locate("ID", corrente);
    return id;
}

bool CondizioniGlaserDocumento(document::TDocument &doc, const Variant &tipologia, TCondizioniGlaser &c)
{
    db::TDataSet &dg = doc.DatiGenerali;
    if (!dg.Active() || dg.Eof()) return false;
    for (const char *n : {"Latitudine", "Longitudine", "ZonaGeo", "Altitudine", "URInterna"})
        if (!dg.FindField(n) || dg.FieldByName(n).IsNull()) return false;
    const Variant ti = doc.GetClassTemp();
    if (ti.IsNullOrEmpty()) return false;
    c = TCondizioniGlaser();
    c.Ti = ti.AsFloat();
    c.URi = dg.FieldByName("URInterna").AsFloat() / 100;
    if (IsStrutturaInterna(tipologia)) {
        ApplicaStrutturaInterna(c);
    } else {
        const engine::TUNIMonthValues &te = doc.TempEsterneMensili();
        const engine::TUNIMonthValues &ur = doc.UmiditaRelativeMensili();
        for (int m = 1; m <= 12; ++m) {
            c.Te[size_t(m - 1)] = te[m];
            c.URe[size_t(m - 1)] = ur[m];
        }
    }
    c.MeseInizio = 1;
    c.MeseFine = 12;
    if (dg.FindField("Zona") && !dg.FieldByName("Zona").IsNull()) {
        const Variant p = db::LookupValue(doc.TechnicalArchive(), "SELECT TOP 1 MeseInizio, MeseFine FROM Periodi WHERE Zona = ?",
                                          dg.FieldByName("Zona").Value());
        if (p.IsArray() && !p[0].IsNullOrEmpty() && !p[1].IsNullOrEmpty()) {
            c.MeseInizio = p[0].AsInteger();
            c.MeseFine = p[1].AsInteger();
        }
    }
    return true;
}

} // namespace kelvo::archives
