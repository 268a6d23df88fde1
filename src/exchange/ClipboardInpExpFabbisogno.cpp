/*
 * Writes the energy needs of chosen thermal zones to the clipboard as an XML exchange document.
 * The export first makes sure an engine exists, lets the caller's callback choose the zones, then
 * builds the whole document before copying it. Each zone ID is looked up in the engine's buildings
 * and filed under an element for its dwelling unit, found or created by name. Areas, volumes and
 * monthly series come from the engine, the class from the database and the names from the document
 * tree.
 */
#include "exchange/ClipboardInpExp.h"

#include "document/dmDocument.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/core/Series.h"
#include "exchange/ClipboardUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

namespace kelvo::exchange {

namespace {

// Units are matched by name, not by ID, so two units that share a name share one element and their
// zones end up in the same list. A new element gets its Nome at once, which is what lets the next
// call find it.
IXMLNodePtr SubalternoDiNome(const IXMLNodePtr &Subalterni, const std::string &Nome)
{
    for (int i = 0; i < Subalterni->GetChildCount(); ++i) {
        const IXMLNodePtr s = Subalterni->GetChild(i);
        const IXMLNodePtr nome = s->FindChild("Nome");
        if (nome && SameText(nome->GetText(), Nome)) return s;
    }
    const IXMLNodePtr s = Subalterni->AddChild("Subalterno");
    s->AddChild("Nome")->SetAsString(Nome);
    return s;
}

// Fixed month names: the receiving program and every machine read the same
// document, whatever the regional settings.
void SerieMensile(const IXMLNodePtr &Zona, const std::string &Nome, const engine::IUNIDoubleCollectionPtr &Serie)
{
    const IXMLNodePtr e = Zona->AddChild(Nome);
    // A null series still writes twelve zeros, so the element has its full set of months either
    // way.
    for (int m = 1; m <= 12; ++m) e->AddChild(engine::XMLMonthName(m))->SetAsFloat(Serie ? Serie->GetValue(m) : 0.0);
}

// The zone of that ID with its dwelling unit, searching every building.
std::pair<engine::IUNIZonaTermicaPtr, engine::IUNISubalternoPtr> ZonaDelMotore(const engine::IUNIEnginePtr &Motore,
                                                                                int ID)
{
    const engine::IUNIEdificiPtr edifici = Motore->GetEdifici();
    for (int e = 0, ne = edifici ? edifici->GetCount() : 0; e < ne; ++e) {
        const engine::IUNISubalterniPtr subalterni = edifici->GetItem(e)->GetSubalterni();
        for (int s = 0, ns = subalterni ? subalterni->GetCount() : 0; s < ns; ++s) {
            const engine::IUNISubalternoPtr unita = subalterni->GetItem(s);
            // The unit is returned with the zone because the caller needs its ID for the name. If
            // nothing matches, both pointers are null.
            if (const engine::IUNIZonaTermicaPtr z = unita->GetZoneTermiche()->FindByID(ID)) return {z, unita};
        }
    }
    return {};
}

int ClasseZona(document::TDocument &Document, int ID)
{
    auto q = db::NewSQLQuery(Document.Connection, "SELECT Classificazione FROM Zone WHERE ID = ?", ID);
    q->Open();
    // Class 0 stands for a missing row as well as for a null column; the document does not tell
    // them apart.
    if (q->Eof()) return 0;
    const Variant v = q->FieldByName("Classificazione").AsVariant();
    return v.IsNull() ? 0 : v.AsInteger();
}

} // namespace

std::unique_ptr<TXMLDocument> EnergyNeedsDocument(document::TDocument &Document, const std::vector<int> &ZoneIDs)
{
    const engine::IUNIEnginePtr motore = Document.GetEngine();
    if (!motore) throw EWarning(kMsgCalcoloNecessario);
    auto xml = CreateExchangeDocument("Fabbisogno");
    const IXMLNodePtr subalterni = xml->EnsureRoot()->AddChild("Subalterni");
    for (const int id : ZoneIDs) {
        const auto [zona, unita] = ZonaDelMotore(motore, id);
        // A zone the engine does not hold is left out without an error. The test must precede the
        // use of unita, which is null in the same case.
        if (!zona) continue;
        const std::string nomeUnita = Document.GetTreeNodeName(unita->GetID());
        const IXMLNodePtr subalterno = SubalternoDiNome(subalterni, nomeUnita);
        IXMLNodePtr zone = subalterno->FindChild("Zone");
        if (!zone) zone = subalterno->AddChild("Zone");
        const IXMLNodePtr z = zone->AddChild("Zona");
        z->AddChild("Nome")->SetAsString(Document.GetTreeNodeName(id));
        z->AddChild("Area")->SetAsFloat(zona->GetSuperficieUtile());
        z->AddChild("Volume")->SetAsFloat(zona->GetVolumeLordo());
        z->AddChild("Classe")->SetAsInteger(ClasseZona(Document, id));
        SerieMensile(z, "Qh", zona->GetQh1());
        SerieMensile(z, "Qw", zona->GetQWnd());
        SerieMensile(z, "Qgnouth", zona->GetQgnouth());
        SerieMensile(z, "Qgnoutw", zona->GetQgnoutw());
    }
    return xml;
}

bool ExportEnergyNeedsToClipboard(document::TDocument &Document, const TSceltaZone &ScegliZone)
{
    if (!Document.HasEngine()) throw EWarning(kMsgCalcoloNecessario);
    const std::optional<std::vector<int>> zone = ScegliZone();
    // No value means the choice was given up, and the clipboard keeps its content. An empty list
    // is different: it goes on and copies a document without zones.
    if (!zone) return false;
    auto xml = EnergyNeedsDocument(Document, *zone);
    CopyXMLToClipboard(*xml);
    return true;
}

} // namespace kelvo::exchange
