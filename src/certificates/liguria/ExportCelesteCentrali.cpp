// The Liguria certificate file: one plant link of a zone. The heating
// plant item once per plant with its photovoltaic plant and its own heating,
// air and hot-water circuits and networks; for every link the zone's
// ventilation unit and its heating and hot-water connections.
#include "certificates/liguria/ExportCeleste.h"

#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/UTA.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::certificates {

namespace {

using engine::TUNIDistribuzioneMetodo;
using engine::TUNIFluidoTermovettore;
using engine::TUNIServizio;

// A null network counts as not carrying water, so a true answer also means that d may be
// dereferenced, which the conditions below rely on. A network whose set holds both water and air
// passes this test and the air test.
bool CelesteCentraliAcqua(const engine::IUNIDistribuzione *d)
{
    return d && d->GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
}
// A network with both fluids passes here too. The zone's heating connection therefore asks about
// water first and uses this answer separately for the air circuit.
bool CelesteCentraliAria(const engine::IUNIDistribuzione *d)
{
    return d && d->GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
}
// False for a null network as well as for another method, so it does not tell an absent network
// from a simplified one. Where that difference counts, test the pointer or the method on its own.
bool CelesteCentraliAnalitica(const engine::IUNIDistribuzione *d)
{
    return d && d->GetMetodo() == TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico;
}

// A null zone, or one that is not a TUNIZonaTermica, comes out of the cast as null and gives null,
// as does a zone without heating systems. With several systems the first speaks for the zone: its
// network and its regulation are what the circuits are written from.
engine::IUNISistemaRiscaldamentoPtr CelestePrimoRiscaldamento(const engine::IUNIZonaTermica *z)
{
    const auto *t = dynamic_cast<const engine::TUNIZonaTermica *>(z);
    const auto s = t ? t->GetSistemiRiscaldamento() : nullptr;
    return s && s->GetCount() > 0 ? s->GetItem(0) : nullptr;
}

}  // namespace

// WritePlantItem enters the circuits that a plant shares between its zones, under the plant ID and
// the kind: 0 heating, 1 hot water, 2 air. The answer 0 means that the plant has no such circuit,
// so callers can test it as a condition.
int TExportCeleste::FindCircuit(int ID, uint8_t Kind) const
{
    const auto i = DizionarioImpianti.find(TDictionaryKeyImpianti::Create(ID, Kind));
    return i == DizionarioImpianti.end() ? 0 : i->second;
}

// Absence is -1 here, not 0 as in FindCircuit, and callers accept a leaf from 0 up. Distribution
// is 0 for the circuit's main network, or the ID of a secondary one; Direction is 0 or 1.
int TExportCeleste::FindLeaf(int Circuit, int Distribution, uint8_t Direction) const
{
    const auto i = DizionarioTubiFoglia.find(TDictionaryKeyTubiFoglia::Create(Circuit, Distribution, Direction));
    return i == DizionarioTubiFoglia.end() ? -1 : i->second;
}

// WritePlantLink calls this at the first link that reaches the plant, so Z is the zone of that
// link. Its first heating system supplies the regulation data of the plant's circuits and its
// first hot-water system the delivery efficiency. The shared circuits must be entered in
// DizionarioImpianti and the ventilation unit in FUtaCentrale here, because the zone connections
// look them up right afterwards.
void TExportCeleste::WritePlantItem(const engine::IUNICentraleTermica &C, const engine::TUNIZonaTermica &Z,
                                    bool Heating, bool HotWater)
{
    const int idC = C.GetID();
    const std::string nomeC = GetTreeName(idC);
    const auto z1 = CelestePrimoRiscaldamento(&Z);
    const auto w = Z.GetSistemiAcquaCalda();
    const auto w1 = w && w->GetCount() > 0 ? w->GetItem(0) : nullptr;
    // Without a hot-water system in the zone the delivery counts as lossless.
    const double etaE = w1 ? w1->GetetaE() : 100.0;

    IXMLNodePtr ct;
    AddListItem(Lista("elenco_centrali_termiche"), "centrale_termica", ct, idC, nomeC);
    const engine::IUNIDistribuzionePtr d = C.GetDistribuzioneRiscaldamento();
    engine::IUNIDistribuzionePtr riferimento = d;
    // For a network set to use the user side's data, the method is read from the first heating
    // network of the first zone served. The reference is cleared beforehand so that, with no such
    // zone or system, the flag comes out 0 and does not fall back on the plant's own network.
    if (d && d->GetUsaDatiUtenza()) {
        riferimento = nullptr;
        const auto servite = C.GetZoneTermiche();
        if (servite && servite->GetCount() > 0)
            if (const auto s = CelestePrimoRiscaldamento(servite->GetItem(0).get())) riferimento = s->GetDistribuzione();
    }
    ct->AddChild("calcolo_perdite_distribuzione")->SetAsInteger(CelesteCentraliAnalitica(riferimento.get()) ? 1 : 0);
    ct->AddChild("temeratura_h2o_acs")->SetAsFloat(40);
    ct->AddChild("densita_h2o_acs")->SetAsFloat(1000);
    const engine::IUNIDistribuzionePtr h = C.GetDistribuzioneAcquaCalda();
    // The flag follows the calculation method: a plant without a hot-water network, or with one
    // that is not analytic, writes false.
    ct->AddChild("presenza_rete_ricircolo")->SetAsBoolean(CelesteCentraliAnalitica(h.get()));

    // The photovoltaic plant, listed once however many plants share it.
    int idFV = 0;
    // The thermal plant holds a link, and the electric plant hangs on that link; either can be
    // absent. In that case fv is null, idFV stays 0 and no photovoltaic item is written.
    const auto elettrica = C.GetCentraleElettrica() ? C.GetCentraleElettrica()->GetCentraleElettrica() : nullptr;
    const auto fv = elettrica ? elettrica->GetGeneratori() : nullptr;
    if (fv && fv->GetCount() > 0) {
        idFV = elettrica->GetID();
        // This replaces the false that WriteDatiGenerali put there, so dati_generali must already
        // exist. BuildDocument reads the flag at the end to decide whether renewable sources are
        // used.
        Attestato->GetChild("dati_generali")->GetChild("fonti_rinnovabili")->GetChild("solare_fotovoltaico")->SetAsBoolean(true);
        const IXMLNodePtr impianti = Lista("impianti_solari_fotovoltaici");
        if (!impianti->SelectSingleNode("impianto_solare_fotovoltaico[ID='" + std::to_string(idFV) + "']")) {
            IXMLNodePtr imp;
            AddListItem(impianti, "impianto_solare_fotovoltaico", imp, idFV, GetTreeName(idFV));
            // The plant items and the lists of their parts share one container. From the second
            // photovoltaic plant on, the list of partial generators already exists, so the new
            // item is moved ahead of it to stay with the other plant items.
            if (const IXMLNodePtr parziali = impianti->FindChild("elenco_generatori_parziali")) imp->MoveBefore(parziali);
            for (int i = 0; i < fv->GetCount(); ++i) {
                const auto g = fv->GetItem(i);
                IXMLNodePtr gp;
                AddListItem(impianti->GetChild("elenco_generatori_parziali"), "generatore_parziale", gp, g->GetID(),
                            GetTreeName(g->GetID()));
                gp->AddChild("IDfotovoltaico")->SetAsInteger(idFV);
                gp->AddChild("angolo_inclinazione")->SetAsFloat(g->GetTilt());
                gp->AddChild("orientamento")->SetAsFloat(g->GetAzimuth());
                gp->AddChild("fattore_esposizione_sole")->SetAsFloat(1);
                IXMLNodePtr modulo;
                // Generators with equal area, peak power and cell technology share one module
                // item. If two generators both have area 20, peak power 3 and the same technology,
                // the second finds the module of the first. That is why IDmodulo_fv is read back
                // from the node instead of being taken from the generator.
                FindOrAddItem(impianti->GetChild("elenco_moduli_fotovoltaici"),
                              {"area", "potenza_nominale_picco", "tecnologia_celle"},
                              {Variant(g->GetSuperficieCaptazione()), Variant(g->GetPotenzaPicco()),
                               Variant(int(g->GetTipoModulo()))},
                              modulo, g->GetID(), GetTreeName(g->GetID()), "modulo_fv");
                gp->AddChild("IDmodulo_fv")->SetAsInteger(modulo->GetChild("ID")->GetAsInteger());
                gp->AddChild("calcolo_potenza_picco")
                    ->SetAsInteger(g->GetTipoCalcolo() == engine::TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaPotenza ? 1 : 0);
                const Variant integrazione = db::LookupValue(
                    Document->Connection, "SELECT Integrazione FROM GeneratoriElettrici WHERE ID = ?", g->GetID());
                // The stored value 2 is written as 1 and 3 as 2; an empty field and other values
                // become 0.
                const int in = integrazione.IsNullOrEmpty() ? 0 : integrazione.AsInteger();
                gp->AddChild("integrazione_moduli")->SetAsInteger(in == 2 ? 1 : in == 3 ? 2 : 0);
                // The module item carries the area and peak power of the whole generator, so one
                // module stands for it. A higher number would count the same power several times.
                gp->AddChild("numero_moduli")->SetAsInteger(1);
                IXMLNodePtr carico;
                const IXMLNodePtr carichi = impianti->GetChild("elenco_carichi_solare_fotovoltaico");
                // The load number is its position in a list shared by the photovoltaic plants:
                // with three loads present, ID and name both take 4. Both counts are taken before
                // the item is added, so they agree.
                AddListItem(carichi, "carico", carico, carichi->GetChildCount() + 1,
                            "Carico solare FV " + std::to_string(carichi->GetChildCount() + 1));
                carico->AddChild("IDImpiantofv")->SetAsInteger(idFV);
                carico->AddChild("IDCentrale")->SetAsInteger(idC);
            }
        }
    }
    // Written for plants without photovoltaic too, with 0 as the reference.
    ct->AddChild("IDfotovoltaico")->SetAsInteger(idFV);

    const IXMLNodePtr circuiti = Lista("elenco_circuiti_secondari");
    if (Heating) {
        // A network with its own data gets a shared circuit whatever its method; one that uses the
        // user side's data gets it only if analytic. Otherwise FindCircuit answers 0 for this
        // plant, and a zone has to bring its own circuit. Dereferencing d is allowed because the
        // water test has already ruled out null.
        if (CelesteCentraliAcqua(d.get()) && (!d->GetUsaDatiUtenza() || CelesteCentraliAnalitica(d.get()))) {
            const int c = AddSecondaryCircuit(circuiti, C, d.get(), 0, z1.get(), 0);
            DizionarioImpianti[TDictionaryKeyImpianti::Create(idC, 0)] = c;
            if (CelesteCentraliAnalitica(d.get())) WriteDistributionNetwork(0, idC, false, false, 0, 0, 0, c, true, 0, 0);
        }
        const auto secondarie = C.GetDistribuzioneSecondariaRiscaldamento();
        const int nSecondarie = secondarie ? secondarie->GetCount() : 0;
        // Secondary networks are enough for an air circuit even if the main network carries no air
        // or is absent. In the latter case d is null, and AddSecondaryCircuit writes no pump power
        // and a distribution efficiency of 1.
        if (C.GetHasUTA() && (CelesteCentraliAria(d.get()) || nSecondarie > 0)) {
            const auto uta = C.GetUTA();
            const int a = AddSecondaryCircuit(circuiti, C, d.get(), 0, z1.get(), 2);
            DizionarioImpianti[TDictionaryKeyImpianti::Create(idC, 2)] = a;
            const IXMLNodePtr elencoUta = Lista("elenco_uta");
            IXMLNodePtr u;
            AddListItem(elencoUta, "uta", u, elencoUta->GetChildCount() + 1, "UTA - " + nomeC);
            const int idUta = u->GetChild("ID")->GetAsInteger();
            // Kept so that the zones linked to this plant can name its unit in their ventilation
            // data.
            FUtaCentrale[idC] = idUta;
            // This connection joins the air circuit to the unit, so the zone is 0; the zones are
            // connected by their own links.
            AddPlantZoneConnection("UTA", 0, a, idUta, 0);
            u->AddChild("potenza_nominale_ventilatori")->SetAsFloat(uta ? uta->GetPext() + uta->GetPsup() : 0.0);
            IXMLNodePtr rete;
            // The duct network is listed under the ID of the air circuit, and the unit refers to
            // it by that ID.
            AddListItem(Lista("elenco_reti_canali"), "rete_canali", rete, a, "Canale " + nomeC);
            // One main network for each of the two directions. The returned values are the parents
            // of the secondary networks, so both calls must come before the loop: two secondary
            // networks give two main and four secondary calls.
            const int r0 = WriteDistributionNetwork(0, idC, false, false, 0, 0, 0, a, true, 1, 0);
            const int r1 = WriteDistributionNetwork(0, idC, false, false, 0, 0, 1, a, true, 1, 0);
            rete->AddChild("IDUta")->SetAsInteger(idUta);
            u->AddChild("IDPrjduct")->SetAsInteger(rete->GetChild("ID")->GetAsInteger());
            for (int f = 0; f < 2; ++f)
                for (int i = 0; i < nSecondarie; ++i)
                    WriteDistributionNetwork(f == 0 ? r0 : r1, idC, false, false, secondarie->GetItem(i)->GetID(), 0,
                                             uint8_t(f), a, false, 1, 0);
            // The supply temperatures, weighted by the flows of the zones the unit feeds.
            double q = 0, sh = 0, sc = 0;
            const auto servite = C.GetZoneTermiche(TUNIServizio::ueServizioRiscaldamento);
            for (int i = 0; servite && i < servite->GetCount(); ++i) {
                const auto *t = dynamic_cast<const engine::TUNIZonaTermica *>(servite->GetItem(i).get());
                // Zones with natural ventilation or extraction alone have no supply flow to weigh,
                // so they stay out of both the flow and the temperature sums.
                if (!t || t->GetTipoVentilazione() == engine::TUNITipoVentilazione::ueVentilazioneNaturale ||
                    t->GetTipoFlusso() == engine::TUNITipoFlusso::ueVentilazioneEstrazione)
                    continue;
                q += t->Getqve0();
                sh += t->Getqve0() * t->GetTsupH();
                sc += t->Getqve0() * t->GetTsupC();
            }
            // Flows of 100 and 300 with temperatures of 20 and 24 give (2000 + 7200) / 400 = 23.
            // If no zone counts, q is 0 and the test avoids the division.
            u->AddChild("temperatura_riscaldamento")->SetAsFloat(q > 0 ? sh / q : 0.0);
            u->AddChild("temperatura_raffrescamento")->SetAsFloat(q > 0 ? sc / q : 0.0);
            u->AddChild("potenza_nominale_riscaldamento")->SetAsFloat(0);
            u->AddChild("potenza_nominale_raffrescamento")->SetAsFloat(0);
            // Without a heating battery the value is 0, whatever efficiency the unit holds; with
            // one, 0.75 is written as 0.65.
            u->AddChild("rendimento_recuperatore")
                ->SetAsFloat(uta && uta->GetBatteriaRiscaldamento() ? uta->GetetaRec() - 0.1 : 0.0);
        }
    }
    // Only an analytic water network becomes a circuit shared by the zones. With a simplified or
    // absent one, a zone that has its own water network gets a separate circuit in WritePlantLink.
    if (HotWater && CelesteCentraliAcqua(h.get()) && CelesteCentraliAnalitica(h.get())) {
        const int c = AddSecondaryCircuit(circuiti, C, h.get(), etaE, nullptr, 1);
        DizionarioImpianti[TDictionaryKeyImpianti::Create(idC, 1)] = c;
        WriteDistributionNetwork(0, idC, false, false, 0, 0, 0, c, true, 0, 1);
    }
}

// Handles one pairing of zone and plant. The plant item comes first, because the later steps find
// the shared circuits and the unit through what WritePlantItem registered. The zone should already
// be in elenco_zone, as its ventilation data is completed there; if it is not found, those
// assignments are skipped.
void TExportCeleste::WritePlantLink(const engine::TUNIZonaTermica &Z, int LinkIndex)
{
    const auto item = Z.GetCentraliTermiche()->GetItem(LinkIndex);
    const auto pc = item->GetCentraleTermica();
    if (!pc || pc->GetID() < 1) return;
    const engine::IUNICentraleTermica &C = *pc;
    const bool riscaldamento = item->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento);
    const bool acs = item->GetServizi().Contains(TUNIServizio::ueServizioAcquaCalda);
    // A link that serves neither heating nor hot water leaves no trace, not even the plant item.
    if (!riscaldamento && !acs) return;
    const int idC = C.GetID(), idZ = Z.GetID();
    const std::string nomeZ = GetTreeName(idZ);

    // The list itself records which plants are done, so a second zone on the same plant goes
    // straight to its own connections.
    if (!Lista("elenco_centrali_termiche")->SelectSingleNode("centrale_termica[ID='" + std::to_string(idC) + "']"))
        WritePlantItem(C, Z, riscaldamento, acs);

    const IXMLNodePtr circuiti = Lista("elenco_circuiti_secondari");
    const IXMLNodePtr elencoUta = Lista("elenco_uta");
    const auto uta = C.GetUTA();
    const double ventilatori = uta ? uta->GetPext() + uta->GetPsup() : 0.0;

    // The zone's ventilation unit.
    if (Z.GetTipoVentilazione() != engine::TUNITipoVentilazione::ueVentilazioneNaturale) {
        const IXMLNodePtr zona = Lista("elenco_zone")->SelectSingleNode("zona[ID='" + std::to_string(idZ) + "']");
        if (C.GetHasUTA()) {
            // The plant can report a unit and still have no entry here, when neither an air
            // network nor secondary networks led to an air circuit. IDuta is then left as it was.
            const auto u = FUtaCentrale.find(idC);
            if (zona && u != FUtaCentrale.end()) zona->GetChild("ventilazione")->GetChild("IDuta")->SetAsInteger(u->second);
        } else if (Z.GetRecuperatore()) {
            IXMLNodePtr u;
            // The plant has no unit but the zone recovers heat, so the zone gets an entry of its
            // own for IDuta to point to, with its powers and temperatures at 0. Its number
            // continues the count of the units already listed.
            AddListItem(elencoUta, "uta", u, elencoUta->GetChildCount() + 1, "UTA - " + nomeZ);
            u->AddChild("potenza_nominale_ventilatori")->SetAsFloat(0);
            if (zona) zona->GetChild("ventilazione")->GetChild("IDuta")->SetAsInteger(u->GetChild("ID")->GetAsInteger());
            for (const char *n : {"temperatura_riscaldamento", "temperatura_raffrescamento",
                                  "potenza_nominale_riscaldamento", "potenza_nominale_raffrescamento",
                                  "rendimento_recuperatore"})
                u->AddChild(n)->SetAsFloat(0);
        }
    }

    // Hangs the zone's own network, named by its system ID, under parent, where 0 means no parent.
    // In these calls fluido is 0 for water and 1 for air, servizio 0 for heating and 1 for hot
    // water, and f the direction.
    auto zoneNet = [&](int parent, int sistema, int c, uint8_t f, uint8_t fluido, uint8_t servizio) {
        WriteDistributionNetwork(parent, sistema, true, false, 0, idZ, f, c, false, fluido, servizio);
    };
    // For a zone without a network of its own: an end piece is hung directly on a leaf of the
    // plant's network, with system 0.
    auto terminal = [&](int leaf, int c, uint8_t f, uint8_t fluido, uint8_t servizio) {
        WriteDistributionNetwork(leaf, 0, true, true, 0, idZ, f, c, false, fluido, servizio);
    };
    // Records circuits made for this zone alone. A zone that joins a plant's shared circuit is not
    // entered here, since that circuit is found through DizionarioImpianti.
    auto zonaCircuito = [&](uint8_t kind, int c) {
        DizionarioCircuitiZona[TDictionaryKeyCircuitiZona{idZ, idC, kind}] = c;
    };

    // The zone's heating connection.
    const auto z1 = CelestePrimoRiscaldamento(&Z);
    if (z1 && riscaldamento) {
        const engine::IUNIDistribuzionePtr s = z1->GetDistribuzione();
        const int sistema = z1->GetID();
        int c = 0;
        if (CelesteCentraliAcqua(s.get())) {
            // A water network of the zone's own takes precedence over the plant's shared circuit,
            // even where that exists.
            c = AddSecondaryCircuit(circuiti, C, s.get(), 0, z1.get(), 0);
            zonaCircuito(0, c);
            if (CelesteCentraliAnalitica(s.get())) zoneNet(0, sistema, c, 0, 0, 0);
        } else if (const int pc0 = FindCircuit(idC, 0)) {
            c = pc0;
            const int leaf = FindLeaf(c, 0, 0);
            // Without a leaf, as for a plant network that is not analytic, no end piece is drawn,
            // but the zone is still connected to the circuit below.
            if (leaf >= 0) terminal(leaf, c, 0, 0, 0);
        } else if (!(CelesteCentraliAria(s.get()) && C.GetHasUTA())) {
            // No water network and no shared circuit: a bare circuit without distribution keeps
            // the zone connected. A zone fed by air from the plant's unit is left out, so c stays
            // 0 and no water connection is written for it.
            c = AddSecondaryCircuit(circuiti, C, nullptr, 0, z1.get(), 0);
            zonaCircuito(0, c);
        }
        if (c >= 1) AddPlantZoneConnection(nomeZ, 0, c, 0, idZ);
        if (C.GetHasUTA()) {
            int a = FindCircuit(idC, 2);
            int x = 0;
            const bool aria = CelesteCentraliAria(s.get());
            if (aria) {
                // An air network of the zone's own replaces the plant's air circuit in a, so both
                // directions below are written on the new circuit.
                a = AddSecondaryCircuit(circuiti, C, s.get(), 0, z1.get(), 2);
                zonaCircuito(2, a);
                IXMLNodePtr u;
                AddListItem(elencoUta, "uta", u, elencoUta->GetChildCount() + 1, "UTA - " + nomeZ);
                AddPlantZoneConnection("UTA - " + nomeZ, 0, a, u->GetChild("ID")->GetAsInteger(), 0);
                u->AddChild("potenza_nominale_ventilatori")->SetAsFloat(ventilatori);
                zoneNet(0, sistema, a, 0, 1, 0);
            } else if (a >= 1) {
                // The first network of the zone's plants that carries water, in ID order.
                auto q = db::NewSQLQuery(
                    Document->Connection,
                    "SELECT Distribuzione.ID FROM Zone_Centrali INNER JOIN Distribuzione ON Zone_Centrali.IDCentrale = "
                    "Distribuzione.IDCentrale WHERE (IDZona = ?) AND (Servizio = ?) AND ((Fluido = ?) OR (Fluido = ?)) "
                    "ORDER BY Distribuzione.ID",
                    Variant::Array({idZ, 0,
                                    engine::FluidiToInteger({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua}),
                                    engine::FluidiToInteger({TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua,
                                                             TUNIFluidoTermovettore::ueFluidoTermovettoreAria})}));
                q->Open();
                // With no matching network x stays 0, and the leaf lookup then asks for the
                // circuit's main network.
                x = q->Eof() || q->FieldByName("ID").IsNull() ? 0 : q->FieldByName("ID").AsInteger();
                const int leaf = FindLeaf(a, x, 0);
                if (leaf >= 0) terminal(leaf, a, 0, 1, 0);
            }
            if (aria) {
                zoneNet(0, sistema, a, 1, 1, 0);
            } else if (a >= 1) {
                // The second direction reuses the x found for the first, so that both ends of the
                // zone hang on the same network.
                const int leaf = FindLeaf(a, x, 1);
                if (leaf >= 0) terminal(leaf, a, 1, 1, 0);
            }
        }
    }

    // The zone's hot-water connection.
    const auto ws = Z.GetSistemiAcquaCalda();
    const auto w1 = ws && ws->GetCount() > 0 ? ws->GetItem(0) : nullptr;
    if (w1 && acs) {
        const engine::IUNIDistribuzionePtr w = w1->GetDistribuzione();
        const engine::IUNIDistribuzionePtr h = C.GetDistribuzioneAcquaCalda();
        // An absent plant network counts as simplified, so the zone is given a circuit of its own
        // below and does not wait for a shared one.
        const bool hSemplificata = !h || h->GetMetodo() == TUNIDistribuzioneMetodo::ueDistribuzioneMetodoSemplificato;
        int c = 0;
        if (CelesteCentraliAcqua(w.get()) && !hSemplificata) {
            if (const int pc1 = FindCircuit(idC, 1)) {
                c = pc1;
                if (CelesteCentraliAnalitica(w.get())) {
                    const int leaf = FindLeaf(c, 0, 0);
                    // Without a leaf to hang on, the zone's network starts on its own with parent
                    // 0.
                    zoneNet(leaf >= 0 ? leaf : 0, w1->GetID(), c, 0, 0, 1);
                }
                if (const IXMLNodePtr circuito =
                        circuiti->SelectSingleNode("circuito_secondario[ID='" + std::to_string(c) + "']"))
                    circuito->GetChild("potenza_elettrica_pompa")->SetAsFloat(w->GetPdw());
            }
        } else if (CelesteCentraliAcqua(w.get())) {
            // The delivery efficiency goes in as a percentage; AddSecondaryCircuit divides it by
            // 100.
            c = AddSecondaryCircuit(circuiti, C, w.get(), w1->GetetaE(), nullptr, 1);
            zonaCircuito(1, c);
        } else if (const int pc1 = FindCircuit(idC, 1)) {
            c = pc1;
            const int leaf = FindLeaf(c, 0, 0);
            if (leaf >= 0) terminal(leaf, c, 0, 0, 1);
        } else if (Z.GetProduzioneACS()) {
            // Reached with neither a water network in the zone nor a shared circuit, so only a
            // zone marked as producing hot water gets a circuit. The efficiency of 0 is not used:
            // without a network, AddSecondaryCircuit writes 1.
            c = AddSecondaryCircuit(circuiti, C, nullptr, 0, nullptr, 1);
            zonaCircuito(1, c);
        }
        if (c >= 1) AddPlantZoneConnection(nomeZ, 0, c, 0, idZ);
    }
}

}  // namespace kelvo::certificates
