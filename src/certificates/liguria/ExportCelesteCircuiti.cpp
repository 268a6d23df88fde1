// The Liguria certificate file: secondary circuits, pumps, scheme
// components and plant-zone connections of the plant part.
#include "certificates/liguria/ExportCeleste.h"

#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"

namespace kelvo::certificates {

// Kind is 0 for heating, 1 for hot water and 2 for air; it decides which branch is written.
// EmissionEfficiency is read for kind 1 alone and System for the other two, so callers pass 0 or
// null for the rest. A null Distribution stands for an ideal network: no pump power and no losses.
int TExportCeleste::AddSecondaryCircuit(const IXMLNodePtr &List, const engine::IUNICentraleTermica &Plant,
                                        const engine::IUNIDistribuzione *Distribution, double EmissionEfficiency,
                                        const engine::IUNISistemaRiscaldamento *System, uint8_t Kind)
{
    const int n = List->GetChildCount() + 1;
    IXMLNodePtr c;
    AddListItem(List, "circuito_secondario", c, -1,
                "Impianto " + std::to_string(n) + (Kind == 2 ? " (UTA)" : ""));
    // The ID is read back because -1 was passed for it; n is just the position used in the name.
    const int id = c->GetChild("ID")->GetAsInteger();
    c->AddChild("tipo")->SetAsInteger(Kind);
    c->AddChild("tipo_servizio")->SetAsInteger(0);
    c->AddChild("IDCentrale")->SetAsInteger(Plant.GetID());
    const double pdw = Distribution ? Distribution->GetPdw() : 0.0;
    if (Kind == 1) {
        const auto servite = Plant.GetZoneTermiche(engine::TUNIServizio::ueServizioAcquaCalda);
        // With no zone served by hot water the circuit stays listed and its ID is valid, but it
        // has no pump or hot-water data.
        if (!servite || servite->GetCount() == 0) return id;
        c->AddChild("potenza_elettrica_pompa")->SetAsFloat(pdw);
        c->AddChild("elettropompa")->SetAsInteger(0);
        const IXMLNodePtr a = c->AddChild("acs");
        const double etaD = Distribution ? Distribution->GetetaD() : 0.0;
        // Turns an efficiency in percent into losses relative to the energy delivered: 80 gives
        // (100 - 80) / 80 = 0.25. An efficiency of 0 writes 0 and avoids the division.
        a->AddChild("coefficiente_perdita")->SetAsFloat(Distribution && etaD > 0 ? (100 - etaD) / etaD : 0.0);
        a->AddChild("coefficiente_recupero")->SetAsFloat(0.5);
        a->AddChild("rendimento_erogazione")->SetAsFloat(Distribution ? EmissionEfficiency / 100 : 1.0);
        a->AddChild("potenza_elettrica_pompa")->SetAsFloat(pdw);
        a->AddChild("elettropompa")->SetAsInteger(0);
        return id;
    }
    c->AddChild("potenza_elettrica_pompa")->SetAsFloat(pdw);
    c->AddChild("elettropompa")->SetAsInteger(0);
    const IXMLNodePtr r = c->AddChild("riscaldamento");
    r->AddChild("due_quattro_tubi")->SetAsInteger(0);
    r->AddChild("rendimento_distribuzione")->SetAsFloat(Distribution ? Distribution->GetetaD() / 100 : 1.0);
    // The element is written even without a system and then stays empty.
    const IXMLNodePtr reg = r->AddChild("rendimento_regolazione");
    if (System) {
        // The position is the engine's value and the entry the file's code: 2 becomes 4. The value
        // 0 maps to -1, which writes no type, as does a value outside the table.
        static const int tipi[] = {-1, 1, 4, 2, 5, 3};
        const int t = int(System->GetRegolazioneTipo());
        if (t >= 0 && t < int(std::size(tipi)) && tipi[t] >= 0) reg->AddChild("tipo")->SetAsInteger(tipi[t]);
        const int s = int(System->GetRegolazioneSistemi());
        if (s >= 0 && s <= 2) reg->AddChild("terminale")->SetAsInteger(s);
        // Values 1 to 4 run in the opposite order in the file, so 1 becomes 4 and 4 becomes 1,
        // while 0 stays 0.
        static const int caratteristiche[] = {0, 4, 3, 2, 1};
        const int k = int(System->GetRegolazioneCaratteristiche());
        if (k >= 0 && k < int(std::size(caratteristiche)))
            reg->AddChild("caratteristiche")->SetAsInteger(caratteristiche[k]);
    }
    return id;
}

// The new node is handed back through Item so that the caller can go on filling it.
void TExportCeleste::AddPump(const IXMLNodePtr &List, const engine::IUNIGeneratore &Generator, IXMLNodePtr &Item)
{
    AddListItem(List, "pompa", Item, -1, "Pompa " + GetTreeName(Generator.GetID()));
    Item->AddChild("wpo")->SetAsFloat(Generator.GetPaux());
    Item->AddChild("funzionamento")->SetAsInteger(1);
}

int TExportCeleste::AddSchemeComponent(int Kind, int IDParent, int IDChild, int IDCentrale)
{
    const IXMLNodePtr list = Lista("elenco_schemi_centrale_termica");
    IXMLNodePtr c;
    // A generator's head component is written once, whichever service
    // reaches it first; only a head component can be the generator's, the
    // other kinds number their children from 1 and could share the number.
    if (Kind == 0)
        c = list->SelectSingleNode("componente[tipo='0' and IDChild='" + std::to_string(IDChild) + "']");
    if (!c) AddListItem(list, "componente", c, -1, "Componente " + std::to_string(list->GetChildCount() + 1));
    // GetChild is used so that a component found again has its values replaced, not added a second
    // time.
    c->GetChild("tipo")->SetAsInteger(Kind);
    c->GetChild("IDParent")->SetAsInteger(IDParent);
    c->GetChild("IDChild")->SetAsInteger(IDChild);
    c->GetChild("IDCentrale")->SetAsInteger(IDCentrale);
    return c->GetChild("ID")->GetAsInteger();
}

// A circuit is joined to a zone or to a unit, and the end that does not apply is 0. Existing
// connections are not searched, so calling twice lists the connection twice.
int TExportCeleste::AddPlantZoneConnection(const std::string &Descrizione, int Tipo, int IDImpianto, int IDUta,
                                           int IDZona)
{
    IXMLNodePtr c;
    AddListItem(Lista("elenco_connessioni_impianti_zone_uta"), "connessione", c, -1, Descrizione);
    c->AddChild("tipo")->SetAsInteger(Tipo);
    c->AddChild("IDImpianto")->SetAsInteger(IDImpianto);
    c->AddChild("IDZona")->SetAsInteger(IDZona);
    c->AddChild("IDUta")->SetAsInteger(IDUta);
    return c->GetChild("ID")->GetAsInteger();
}

}  // namespace kelvo::certificates
