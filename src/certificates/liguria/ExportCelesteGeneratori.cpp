// The Liguria certificate file: a plant's generators with their pumps,
// collectors, scheme components, fuels and type data, its solar thermal
// plants and its storage tank.
#include "certificates/liguria/ExportCeleste.h"

#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>
#include <cstdio>

namespace kelvo::certificates {

namespace {

using engine::TUNIFluidoTermovettore;
using engine::TUNIServizio;

// Reads a numeric column of the current row. A missing row, an unknown column and a NULL all come
// back as 0, so a caller that uses the value as a table index lands on entry 0 in those cases.
double CelesteGenCampo(db::TDataSet &q, const char *f)
{
    const db::TField *c = q.Eof() ? nullptr : q.FindField(f);
    return c && !c->IsNull() ? c->AsFloat() : 0.0;
}
// Same tolerance as CelesteGenCampo, with false standing for a missing row, column or value.
bool CelesteGenBooleano(db::TDataSet &q, const char *f)
{
    const db::TField *c = q.Eof() ? nullptr : q.FindField(f);
    return c && !c->IsNull() && c->AsBoolean();
}

// The list of heating systems is reached through the concrete zone class, so a null zone, another
// implementation of the interface or an empty list gives null. Callers test the result before
// using it.
engine::IUNISistemaRiscaldamentoPtr CelesteGenPrimoRiscaldamento(const engine::IUNIZonaTermica *z)
{
    const auto *t = dynamic_cast<const engine::TUNIZonaTermica *>(z);
    const auto s = t ? t->GetSistemiRiscaldamento() : nullptr;
    return s && s->GetCount() > 0 ? s->GetItem(0) : nullptr;
}

// The posizione of a boiler's location.
int CelestePosizioneCaldaia(engine::TUNIGeneratoreUbicazione u)
{
    // Any location not named here is written as 1, including enumerators added later.
    switch (u) {
    case engine::TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneSpazioRiscaldato: return 2;
    case engine::TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneTipoBSpazioRiscaldato: return 3;
    case engine::TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneCentraleTermica: return 0;
    default: return 1;
    }
}
// The fan-assisted burner is 0, and the other burner kinds share the code 5.
int CelesteBruciatore(engine::TUNIGeneratoreCombustioneBruciatore b)
{
    return b == engine::TUNIGeneratoreCombustioneBruciatore::ueGeneratoreCombustioneBruciatoreAriaSoffiata ? 0 : 5;
}

// The simplified method's generator kinds by etagTipo 0..10.
struct TCelesteEtagTipo {
    // Tipo fills the "tipo" element, Classificazione "classificazione_generatore" and AriaCalda
    // "generatore_aria_calda_gas".
    int Tipo, Classificazione, AriaCalda;
};
// The row position is the stored etagTipo, so rows must not be reordered or dropped. For example,
// etagTipo 4 gives tipo 23 with class 1, and etagTipo 9 gives tipo 25, class 0 and hot-air code 2.
const TCelesteEtagTipo kCelesteEtagTipi[] = {
    {21, 1, 0}, {21, 2, 0}, {21, 0, 0}, {22, 0, 0}, {23, 1, 0}, {23, 2, 0},
    {23, 0, 0}, {24, 0, 0}, {25, 0, 0}, {25, 0, 2}, {25, 0, 4},
};

}  // namespace

// Joins the values into one string with a space after each number, the last one included; an empty
// vector gives an empty string. With two decimals, {1.5, -0.004, 3} becomes "1.5 0 3 ". Decimali
// sets the maximum number of decimals, not a fixed width.
std::string CelesteNumeri(const std::vector<double> &Valori, int Decimali)
{
    std::string r;
    // Rounding is done on the absolute value scaled by this power of ten, and the sign is put back
    // at the end. With two decimals the scale is 100, so 2.346 becomes 234.6, then 235, then 2.35.
    const double scala = std::pow(10.0, Decimali);
    for (double v : Valori) {
        // Half away from zero, then no trailing zeros.
        const double a = std::round(std::fabs(v) * scala) / scala;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", Decimali, a);
        std::string s = buf;
        // The test for a decimal point protects whole numbers: with Decimali 0 the text "100" has
        // no point, and stripping zeros from it would leave "1".
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            // When all the decimals were zeros the point is left over, as in "3.00" cut to "3.",
            // and goes too.
            if (s.back() == '.') s.pop_back();
        }
        // The comparison with "0" stops a small negative value that rounded away from being
        // written as "-0".
        if (v < 0 && s != "0") s = "-" + s;
        r += s + " ";
    }
    return r;
}

// Maps the stored fuel kind to the code of the format, or -1 when the kind is outside the table.
// Kinds 1 and 2 share code 9, kind 3 gives 12, and kind 7 gives -1, which WriteFuel turns into an
// empty value.
int CelesteTipoCombustibile(int Tipologia)
{
    static const int codici[] = {0, 9, 9, 12, 6, 8, 3};
    return Tipologia >= 0 && Tipologia < int(std::size(codici)) ? codici[Tipologia] : -1;
}

// Writes the generator's fuel under "dati_combustibili" and returns the ID of the item, which the
// generator's data then store as "IDcombustibile". The descriptive values come from three places:
// the name from the tree, the kind from the Combustibili table, and the physical properties from
// the fuel object.
int TExportCeleste::WriteFuel(const engine::IUNIGeneratore &G)
{
    const int id = G.GetIDCombustibile();
    const auto f = G.GetCombustibile();
    // These starting values describe electricity, which is what a fuel ID of 0 means here: kind 2
    // and state -1.
    std::string nome = "Energia elettrica";
    Variant tipo = 2;
    int stato = -1;
    if (id != 0) {
        nome = GetTreeName(id, "Combustibili");
        const Variant t = db::LookupValue(Document->Connection, "SELECT Tipologia FROM Combustibili WHERE ID = ?", id);
        // A NULL or absent Tipologia has to be caught before the conversion, because a plain 0 is
        // a valid kind with its own code.
        const int codice = t.IsNullOrEmpty() ? -1 : CelesteTipoCombustibile(t.AsInteger());
        // A kind the format has no code for is written empty.
        tipo = codice >= 0 ? Variant(codice) : Variant(std::string());
        // Without a fuel object the state stays -1 even for a real fuel ID, and the properties
        // below are written as 0.
        if (f) {
            switch (f->GetStato()) {
            case engine::TUNICombustibileStato::uecsGas: stato = 1; break;
            case engine::TUNICombustibileStato::uecsLiquido: stato = 0; break;
            case engine::TUNICombustibileStato::uecsSolido: stato = 2; break;
            }
        }
    }
    IXMLNodePtr item;
    const IXMLNodePtr list = Lista("dati_combustibili");
    // The names and the values are parallel lists, so a change to one needs the same change at the
    // same position in the other. The unit of measure is 2 for liquid (0) and solid (2) fuels and
    // 1 for gas and for the state -1 of electricity.
    FindOrAddItem(list,
                  {"pcs", "pci", "vol_aria", "vol_aria_fumi_secchi", "prod_vapore_acqua", "stato", "tipo",
                   "unita_misura", "fattore_emissioni", "fattore_en_primaria_rinnovabile",
                   "fattore_en_primaria_non_rinnovabile"},
                  {Variant(f ? f->GetPCS() * 3.6 : 0.0), Variant(f ? f->GetPCI() * 3.6 : 0.0),
                   Variant(f ? f->GetVairst() : 0.0), Variant(f ? f->GetVflstdry() : 0.0),
                   Variant(f ? f->GetMH2Ost() : 0.0), Variant(stato), tipo, Variant(stato == 0 || stato == 2 ? 2 : 1),
                   Variant(f ? f->Getfem() : 0.0), Variant(f ? f->Getfpren() : 0.0), Variant(f ? f->Getfpnren() : 0.0)},
                  item, -1, nome, "combustibile");
    // The ID is read back from the item because this method does not choose it: -1 is passed in
    // its place.
    return item->GetChild("ID")->GetAsInteger();
}

// Writes the generators of one plant in list order, then its tank. The zone's link at LinkIndex
// tells which services the zone takes from the plant; a service enters the scheme when both the
// link and the generator cover it. LinkIndex must be a valid position in the zone's list of
// plants, since the item is used without a test.
void TExportCeleste::WritePlantEquipment(const engine::IUNICentraleTermica &C, const engine::TUNIZonaTermica &Z,
                                         int LinkIndex)
{
    const auto link = Z.GetCentraliTermiche()->GetItem(LinkIndex);
    const bool linkH = link->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento);
    const bool linkW = link->GetServizi().Contains(TUNIServizio::ueServizioAcquaCalda);
    const int idC = C.GetID();
    const auto generatori = C.GetGeneratori();
    const auto accumuli = C.GetAccumuli();
    // The first tank stands for the plant's storage; further tanks in the list are not written by
    // this method.
    const engine::IUNIAccumuloPtr T = accumuli && accumuli->GetCount() > 0 ? accumuli->GetItem(0) : nullptr;
    const IXMLNodePtr fonti = Attestato->GetChild("dati_generali")->GetChild("fonti_rinnovabili");

    // The exchanger power: the first non-zero one among the generators that are not solar.
    FPotenzaScambiatore = 0;
    // The member is reset just before because the loop assigns only while it is 0; a value left by
    // an earlier plant would otherwise stay. WriteStorageTank reads it at the end, so this loop
    // has to run before that call.
    for (int i = 0; generatori && i < generatori->GetCount(); ++i) {
        const auto g = generatori->GetItem(i);
        if (!std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(g) && FPotenzaScambiatore == 0)
            FPotenzaScambiatore = g->GetPotenzaScambiatore();
    }

    // The temperatures and terminal data the generators share.
    double tMandata = 20, tRitorno = 20;
    // Without a heating link, supply and return temperatures stay at the default of 20.
    if (linkH) {
        const auto d = C.GetDistribuzioneRiscaldamento();
        // acqua can be true only when d exists, so the later tests may use d after checking acqua
        // first.
        const bool acqua =
            d && d->GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
        // The plant's own distribution is the source when it carries water and does not rely on
        // the data of the users. In the other cases the source is the distribution of the zone's
        // first heating system, if there is one.
        engine::IUNIDistribuzionePtr sorgente = acqua && !d->GetUsaDatiUtenza() ? d : nullptr;
        if (!sorgente)
            if (const auto s = CelesteGenPrimoRiscaldamento(&Z)) sorgente = s->GetDistribuzione();
        if (sorgente) {
            tMandata = sorgente->GetTfdes();
            tRitorno = sorgente->GetTrdes();
            // The fallback to 20 applies to temperatures taken from the zone's system.
            // Temperatures from the plant's own distribution are written as they are, even when
            // they are 0.
            if (!(acqua && !d->GetUsaDatiUtenza())) {
                if (tMandata == 0) tMandata = 20;
                if (tRitorno == 0) tRitorno = 20;
            }
        }
    }
    // The emission exponent and the control type come from the first zone the plant heats, which
    // need not be the zone Z passed in.
    const auto serviteH = C.GetZoneTermiche(TUNIServizio::ueServizioRiscaldamento);
    const auto primoH =
        serviteH && serviteH->GetCount() > 0 ? CelesteGenPrimoRiscaldamento(serviteH->GetItem(0).get()) : nullptr;
    const double potenzaTerminali = GetTerminalPower(idC);

    // Returns the circuit IDs for a service: k is 0 for heating, 1 for hot water and 2 for the
    // circuits added when the plant has an air handling unit.
    auto circuitiZona = [&](uint8_t k) {
        std::vector<int> r;
        // A non-zero result is a circuit for the plant as a whole and replaces the search zone by
        // zone.
        const int c = FindCircuit(idC, k);
        if (c) return std::vector<int>{c};
        // Kind 2 has no service of its own and goes through the heated zones, like kind 0.
        const auto servite = C.GetZoneTermiche(k == 1 ? TUNIServizio::ueServizioAcquaCalda
                                                      : TUNIServizio::ueServizioRiscaldamento);
        for (int i = 0; servite && i < servite->GetCount(); ++i) {
            // Zones without a registered circuit are skipped, so the result can be empty and the
            // scheme then ends at the tank or collector. The dictionary must be filled before this
            // method runs.
            const auto f = DizionarioCircuitiZona.find(TDictionaryKeyCircuitiZona{servite->GetItem(i)->GetID(), idC, k});
            if (f != DizionarioCircuitiZona.end()) r.push_back(f->second);
        }
        return r;
    };

    const IXMLNodePtr elenco = Lista("elenco_generatori");
    // The index i is also the priority, and solar plants keep their place in the count: with a
    // solar plant at 0 and a boiler at 1, the boiler gets priority 1.
    for (int i = 0; generatori && i < generatori->GetCount(); ++i) {
        const auto g = generatori->GetItem(i);
        // Solar plants go to their own section and get no "generatore" item, pump, scheme
        // component or fuel.
        if (const auto st = std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(g)) {
            WriteSolarPlant(*st, C, T.get());
            continue;
        }
        // The raw row supplies columns read by name further down, for boilers here and for heat
        // pumps in WriteHeatPump. It may hold no row, which the two field helpers allow for.
        auto gt = db::NewSQLQuery(Document->Connection, "SELECT * FROM GeneratoriTermici WHERE ID = ?", g->GetID());
        gt->Open();
        IXMLNodePtr ge;
        AddListItem(elenco, "generatore", ge, g->GetID(), GetTreeName(g->GetID()));
        ge->AddChild("IDCentrale")->SetAsInteger(idC);
        ge->AddChild("priorita")->SetAsInteger(i);
        ge->AddChild("temperatura_mandata")->SetAsFloat(tMandata);
        ge->AddChild("temperatura_ritorno")->SetAsFloat(tRitorno);
        // This position, the zone ID and the boiler room temperature are provisional.
        // WriteHeatPump replaces the first two for some cold sources, and the boiler branch
        // replaces the last, so the elements must exist before those run.
        ge->AddChild("posizione_generatore")->SetAsInteger(3);
        ge->AddChild("IDZona")->SetAsInteger(0);
        ge->AddChild("temperatura_locale_caldaie")->SetAsFloat(0);
        const bool gH = g->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento);
        const bool calcolo = gH && linkH;
        // The flag is inverted: 0 is written when the heating data below apply, 1 when they do not
        // and are written as zeros.
        ge->AddChild("calcolo_temperature_fluido")->SetAsInteger(calcolo ? 0 : 1);
        // The value written is the ordinal of the engine's enumeration, so reordering that
        // enumeration changes the file.
        ge->AddChild("regolazione_temperatura")
            ->SetAsInteger(calcolo && primoH && primoH->GetDistribuzione()
                               ? int(primoH->GetDistribuzione()->GetRegolazioneTemperatura())
                               : 0);
        ge->AddChild("potenza_nominale_terminali")->SetAsFloat(calcolo ? potenzaTerminali : 0.0);
        ge->AddChild("temperatura_setpoint_valvola")->SetAsFloat(calcolo ? 20.0 : 0.0);
        ge->AddChild("esponente_curva_terminali")
            ->SetAsFloat(calcolo && primoH ? primoH->GetEsponenteEmissione() : 0.0);

        // The central-plant scheme: generator, pump, tank or collector, circuits.
        const int s0 = AddSchemeComponent(0, -1, g->GetID(), idC);
        for (uint8_t k = 0; k < 2; ++k) {
            const TUNIServizio servizio = k == 0 ? TUNIServizio::ueServizioRiscaldamento : TUNIServizio::ueServizioAcquaCalda;
            // A generator that covers both services gets two branches from the same root, each
            // with its own pass through the pump step.
            if (!g->GetServizi().Contains(servizio) || !(k == 0 ? linkH : linkW)) continue;
            IXMLNodePtr pompa;
            AddPump(Lista("elenco_pompe"), *g, pompa);
            const int s1 = AddSchemeComponent(3, s0, pompa->GetChild("ID")->GetAsInteger(), idC);
            int s2 = 0;
            // The tank is used for a service it covers; otherwise a collector takes its place. A
            // plant with a tank for hot water alone therefore has the tank in that branch and a
            // collector in the heating branch.
            if (T && T->GetServizi().Contains(servizio)) {
                s2 = AddSchemeComponent(1, s1, T->GetID(), idC);
            } else {
                const IXMLNodePtr collettori = Lista("elenco_collettori");
                IXMLNodePtr col;
                // The next ID is the number of items plus one, which stays unique as long as items
                // are appended and not removed.
                const int n = collettori->GetChildCount() + 1;
                AddListItem(collettori, "collettore", col, n, "Collettore " + std::to_string(n));
                col->AddChild("IDCentrale")->SetAsInteger(idC);
                s2 = AddSchemeComponent(5, s1, n, idC);
            }
            for (int c : circuitiZona(k)) AddSchemeComponent(4, s2, c, idC);
            // The air handling circuits are fed from the heating branch, so they hang from the
            // same tank or collector as the heating circuits.
            if (k == 0 && C.GetHasUTA())
                for (int c : circuitiZona(2)) AddSchemeComponent(4, s2, c, idC);
        }

        // Written for each generator that is not solar, before its type is known. The electric
        // water heater branch is the one that makes no use of the ID.
        const int combustibile = WriteFuel(*g);
        // Adds an item named after the generator to one of the type-specific lists. Its ID is the
        // position in that list, not the generator's ID, which is why the branches read it back to
        // fill the reference in the "generatore" item.
        auto voce = [&](const char *lista, const char *elemento) {
            const IXMLNodePtr l = Lista(lista);
            IXMLNodePtr item;
            AddListItem(l, elemento, item, l->GetChildCount() + 1, GetTreeName(g->GetID()));
            return item;
        };
        // The first interface that matches decides the type data. A generator that matches none of
        // them keeps its general item, scheme and fuel, without a reference to type data.
        if (const auto cb = std::dynamic_pointer_cast<engine::IUNIGeneratoreCombustione>(g)) {
            const auto biomassa = std::dynamic_pointer_cast<engine::IUNIGeneratoreBiomasse>(g);
            // A biomass boiler is a renewable source whichever calculation it uses.
            if (biomassa) fonti->GetChild("biomassa")->SetAsBoolean(true);
            // The setting that counts is the previous generator's: if that one is a boiler sharing
            // its load uniformly, this boiler takes the previous position as its priority. Two
            // such boilers at 0 and 1 are both written with priority 0.
            if (i >= 1) {
                const auto prima = std::dynamic_pointer_cast<engine::IUNIGeneratoreCombustione>(generatori->GetItem(i - 1));
                if (prima && prima->GetRipartizioneCarico() ==
                                 engine::TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoUniforme)
                    ge->GetChild("priorita")->SetAsInteger(i - 1);
            }
            // A boiler in a central plant room gets a room temperature of 15; other locations keep
            // the 0 written above.
            if (cb->GetUbicazione() == engine::TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneCentraleTermica)
                ge->GetChild("temperatura_locale_caldaie")->SetAsFloat(15);
            const IXMLNodePtr cal = voce("dati_caldaie", "caldaia");
            cal->AddChild("potenza_nominale")->SetAsFloat(cb->GetPnh());
            cal->AddChild("IDcombustibile")->SetAsInteger(combustibile);
            using M = engine::TUNIGeneratoreCombustioneMetodoCalcolo;
            using TT = engine::TUNIGeneratoreCombustioneTipo;
            const bool condensazione = cb->GetTipo() == TT::ueGeneratoreCombustioneCondensazione;
            // Each calculation method writes a child element of its own under the boiler. A method
            // not listed leaves the boiler with its power and fuel alone.
            switch (cb->GetMetodoCalcolo()) {
            case M::ueGeneratoreCombustioneMetodoB1: {
                const IXMLNodePtr b = cal->AddChild("rendimento_direttiva_92_42_CEE");
                // Condensing boilers are 12, low-temperature ones 11, and the remaining types 10.
                b->AddChild("tipo")->SetAsInteger(condensazione ? 12
                                                  : cb->GetTipo() == TT::ueGeneratoreCombustioneBassaTemperatura ? 11
                                                                                                                 : 10);
                b->AddChild("posizione")->SetAsInteger(CelestePosizioneCaldaia(cb->GetUbicazione()));
                b->AddChild("bruciatore")->SetAsInteger(CelesteBruciatore(cb->GetBruciatore()));
                b->AddChild("potenza_termica_carico_intermedio")->SetAsFloat(cb->GetPint());
                b->AddChild("rendimento_carico_nominale")->SetAsFloat(cb->Geteta100());
                b->AddChild("rendimento_carico_intermedio")->SetAsFloat(cb->Geteta30());
                b->AddChild("potenza_elettrica_aux_carico_nominale")->SetAsFloat(cb->GetWPn());
                b->AddChild("potenza_elettrica_aux_carico_intermedio")->SetAsFloat(cb->GetWPint());
                b->AddChild("potenza_elettrica_aux_carico_nullo")->SetAsFloat(cb->GetWP0());
                b->AddChild("perdite_carico_nullo")->SetAsFloat(cb->GetPgnl0());
                break;
            }
            case M::ueGeneratoreCombustioneMetodoB2: {
                const bool multistadio = cb->GetModulazione() ==
                                         engine::TUNIGeneratoreCombustioneModulazione::ueGeneratoreCombustioneMultistadio;
                const IXMLNodePtr b = cal->AddChild("calcolo_rendimento_analitico");
                b->AddChild("potenza_nominale_focolare")->SetAsFloat(cb->GetPcn());
                // The code combines two properties: single-stage or modulating gives 15, or 17
                // when condensing; multistage gives 16, or 18 when condensing.
                b->AddChild("tipo")->SetAsInteger(multistadio ? (condensazione ? 18 : 16) : (condensazione ? 17 : 15));
                b->AddChild("posizione")->SetAsInteger(CelestePosizioneCaldaia(cb->GetUbicazione()));
                b->AddChild("riduzione_perdite_mantello")->SetAsFloat(cb->GetPgnenv());
                b->AddChild("bruciatore")->SetAsInteger(CelesteBruciatore(cb->GetBruciatore()));
                b->AddChild("perdite_camino_bruc_acceso")->SetAsFloat(cb->GetPchon());
                b->AddChild("perdite_camino_bruc_spento")->SetAsFloat(cb->GetPchoff());
                b->AddChild("potenza_assorbita_bruciatore")->SetAsFloat(cb->GetPbr());
                b->AddChild("isolamento_mantello")->SetAsInteger(int(CelesteGenCampo(*gt, "TipoPoff")));
                // The tabulated water-circulation factors, compared as the table stores them.
                const double m = CelesteGenCampo(*gt, "m");
                // Stored decimals such as 0.15 have no exact binary form, so the comparison allows
                // a tiny difference.
                auto uguale = [&](double x) { return std::fabs(m - x) < 1e-9; };
                // The factor 0.15 gives 1, 0.1 gives 2 and 0.05 gives 3. Any other factor gives 0,
                // and so does a NULL, which is read as 0.
                b->AddChild("circolazione_acqua")->SetAsFloat(uguale(0.15) ? 1 : uguale(0.1) ? 2 : uguale(0.05) ? 3 : 0);
                // Rounds to the nearest whole number where a plain cast would cut the decimals:
                // 49.6 becomes 50.
                b->AddChild("generatore_peso")->SetAsInteger(int(std::lround(CelesteGenCampo(*gt, "Massa"))));
                // The minimum-stage values are written for multistage burners and left out for the
                // rest.
                if (multistadio) {
                    b->AddChild("potenza_nominale_minima")->SetAsFloat(cb->GetPcnmin() * 1000);
                    b->AddChild("potenza_bruciatore_minima")->SetAsFloat(cb->GetPbrmin());
                    b->AddChild("perdita_camino_bruc_acceso_minima")->SetAsFloat(cb->GetPchonmin());
                    b->AddChild("O2_min")->SetAsFloat(cb->GetO2fldrymin());
                }
                break;
            }
            case M::ueGeneratoreCombustioneMetodoSemplificato: {
                const IXMLNodePtr b = cal->AddChild("rendimenti_generazione_precalcolati_paragrafo_6_6_2");
                // The same column indexes a different table depending on the boiler: the biomass
                // codes or kCelesteEtagTipi. A NULL is read as 0, which means no code for a
                // biomass boiler and the first row, tipo 21 with class 1, for the others.
                const int e = int(CelesteGenCampo(*gt, "etagTipo"));
                int tipo = -1, classificazione = 0, ariaCalda = 0;
                if (biomassa) {
                    // Position 0 has no code, so biomass kinds start at 1: kind 1 gives 28, kind 2
                    // gives 30 and kind 6 gives 34.
                    static const int tipiBiomassa[] = {-1, 28, 30, 31, 32, 33, 34};
                    if (e >= 0 && e < int(std::size(tipiBiomassa))) tipo = tipiBiomassa[e];
                } else if (e >= 0 && e < int(std::size(kCelesteEtagTipi))) {
                    tipo = kCelesteEtagTipi[e].Tipo;
                    classificazione = kCelesteEtagTipi[e].Classificazione;
                    ariaCalda = kCelesteEtagTipi[e].AriaCalda;
                }
                const IXMLNodePtr t = b->AddChild("tipo");
                // Without a code the element is still present, but empty.
                if (tipo >= 0) t->SetAsInteger(tipo);
                b->AddChild("potenza_elettrica_aux_carico_nominale")->SetAsFloat(cb->GetWPn());
                b->AddChild("potenza_elettrica_aux_carico_intermedio")->SetAsFloat(cb->GetWPint());
                b->AddChild("potenza_elettrica_aux_carico_nullo")->SetAsFloat(cb->GetWP0());
                b->AddChild("classificazione_generatore")->SetAsInteger(classificazione);
                static const int differenze[] = {11, 15, 25};
                // The index picks the temperature difference: 0 gives 11, 1 gives 15 and 2 gives
                // 25. A NULL reads as 0 and gives 11; an index outside the range leaves the
                // element empty.
                const int dc = int(CelesteGenCampo(*gt, "etagCondensazione"));
                const IXMLNodePtr diff = b->AddChild("diff_temp_fumi_acqua_ritorno");
                if (dc >= 0 && dc < 3) diff->SetAsInteger(differenze[dc]);
                b->AddChild("generatore_aria_calda_gas")->SetAsInteger(ariaCalda);
                b->AddChild("generatore_biomassa_operante_su_pozzo_inerziale")
                    ->SetAsBoolean(CelesteGenBooleano(*gt, "SerbatoioInerziale"));
                b->AddChild("valore_rendimento_certificato")->SetAsFloat(cb->Getetagn());
                const bool f2 = CelesteGenBooleano(*gt, "etagF2");
                // The two F2 elements use different conventions: this one is 0 when the factor
                // applies and 2 when it does not, while the option below is a plain boolean.
                b->AddChild("installazione_f2")->SetAsInteger(f2 ? 0 : 2);
                b->AddChild("opzione_f2")->SetAsBoolean(f2);
                b->AddChild("opzione_f3")->SetAsBoolean(CelesteGenBooleano(*gt, "etagF3"));
                b->AddChild("opzione_f4")->SetAsBoolean(CelesteGenBooleano(*gt, "etagF4"));
                // The test for a row is needed because CelesteGenCampo returns 0 when there is
                // none, and 0 is the very value that switches this option on.
                b->AddChild("opzione_f5")->SetAsBoolean(!gt->Eof() && int(CelesteGenCampo(*gt, "TipoModulo")) == 0);
                b->AddChild("opzione_f6")->SetAsBoolean(CelesteGenBooleano(*gt, "etagF6"));
                static const int ritorni[] = {40, 50, 60, 70};
                // Index 0 gives a return temperature of 40, 1 gives 50, 2 gives 60 and 3 gives 70;
                // outside that range the element stays empty.
                const int f7 = int(CelesteGenCampo(*gt, "etagF7"));
                const IXMLNodePtr rit = b->AddChild("temp_ritorno_mese_freddo");
                if (f7 >= 0 && f7 < 4) rit->SetAsInteger(ritorni[f7]);
                break;
            }
            }
            ge->AddChild("IDcaldaia")->SetAsInteger(cal->GetChild("ID")->GetAsInteger());
        } else if (const auto pdc = std::dynamic_pointer_cast<engine::IUNIPompaDiCalore>(g)) {
            WriteHeatPump(*pdc, ge, *gt, combustibile);
        } else if (const auto cg = std::dynamic_pointer_cast<engine::IUNICogeneratore>(g)) {
            WriteCogenerator(*cg, ge, combustibile);
        } else if (const auto tr = std::dynamic_pointer_cast<engine::IUNITeleriscaldamento>(g)) {
            const IXMLNodePtr t = voce("dati_teleriscaldamento", "teleriscaldamento");
            t->AddChild("potenza_nominale")->SetAsFloat(tr->GetPnh() * 1000);
            t->AddChild("IDcombustibile")->SetAsInteger(combustibile);
            // A positive loss factor of the substation selects calculation 0; without one,
            // calculation 1 is written and the factor below is zero or less.
            t->AddChild("tipo_calcolo_perdite")->SetAsInteger(tr->GetKss() > 0 ? 0 : 1);
            t->AddChild("tipo_temperatura_media_fluido")->SetAsInteger(0);
            t->AddChild("temperatura_media_fluido")->SetAsFloat(tr->GetTss());
            t->AddChild("fattore_perdita_sottostazione")->SetAsFloat(tr->GetKss());
            ge->AddChild("IDteleriscaldamento")->SetAsInteger(t->GetChild("ID")->GetAsInteger());
        } else if (const auto sa = std::dynamic_pointer_cast<engine::IUNIScaldaAcqua>(g)) {
            // Whatever is not an electric storage heater is written as a gas one, with its fuel.
            // The electric entry has no fuel reference.
            if (sa->GetTipoApparecchio() != engine::TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoBollitoreElettrico) {
                const IXMLNodePtr b = voce("dati_boiler_gas", "boiler_gas");
                b->AddChild("rendimento_acs")->SetAsFloat(sa->Getetagn());
                b->AddChild("potenza_nominale")->SetAsFloat(sa->GetPnh() * 1000);
                b->AddChild("IDcombustibile")->SetAsInteger(combustibile);
                ge->AddChild("IDboiler_gas")->SetAsInteger(b->GetChild("ID")->GetAsInteger());
            } else {
                const IXMLNodePtr b = voce("dati_boiler_elettrici", "boiler_elettrico");
                b->AddChild("rendimento_acs")->SetAsFloat(sa->Getetagn());
                b->AddChild("potenza_nominale")->SetAsFloat(sa->GetPnh() * 1000);
                ge->AddChild("IDboiler_elettrico")->SetAsInteger(b->GetChild("ID")->GetAsInteger());
            }
        }
    }
    // The tank is written once, after the generators, and not once for each branch that refers to
    // it. The scheme components above already use its ID.
    if (T) WriteStorageTank(*T, C);
}

// Adds the heat pump data and links them to the "generatore" item. The item must already have its
// position and zone elements, and GT must be open on this generator's row of GeneratoriTermici.
void TExportCeleste::WriteHeatPump(const engine::IUNIPompaDiCalore &P, const IXMLNodePtr &Generatore, db::TDataSet &GT,
                                   int IDCombustibile)
{
    using engine::TUNIPompaDiCaloreTipo;
    using engine::TUNIPompaDiCaloreTipoMacchina;
    // A constant-temperature source gives position 4, a variable-temperature one 5 together with
    // its zone. Other sources keep the 3 and the zone 0 set by WritePlantEquipment.
    switch (P.GetSorgenteFredda()) {
    case engine::TUNIPompaDiCaloreSorgenteFredda::uePompaDiCaloreSorgenteFreddaTemperaturaCostante:
        Generatore->GetChild("posizione_generatore")->SetAsInteger(4);
        break;
    case engine::TUNIPompaDiCaloreSorgenteFredda::uePompaDiCaloreSorgenteFreddaTemperaturaVariabile:
        Generatore->GetChild("posizione_generatore")->SetAsInteger(5);
        // A variable source without a zone is written with zone 0.
        Generatore->GetChild("IDZona")->SetAsInteger(P.GetZonaTermica() ? P.GetZonaTermica()->GetID() : 0);
        break;
    default: break;
    }
    Attestato->GetChild("dati_generali")->GetChild("fonti_rinnovabili")->GetChild("pompa_calore")->SetAsBoolean(true);
    const IXMLNodePtr l = Lista("dati_pompe_calore");
    IXMLNodePtr p;
    AddListItem(l, "pompa_calore", p, l->GetChildCount() + 1, GetTreeName(P.GetID()));
    const bool assorbimento = P.GetTipoMacchina() == TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreAssorbimento;
    const bool modulante = P.GetModulazione() == engine::TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante;
    p->AddChild("tipo")->SetAsInteger(int(P.GetTipoMacchina()));
    // Absorption machines alone get this element: 0 when modulating, 1 otherwise.
    if (assorbimento) p->AddChild("assorbimento")->SetAsInteger(modulante ? 0 : 1);
    // Indexed by the ordinal of the pump type, so it depends on the order of that enumeration:
    // type 0 gives 5, type 1 gives 0 and type 2 gives 4. A type outside the table is written as 0.
    static const int sorgenti[] = {5, 0, 4, 1, 6, 7};
    const int tipo = int(P.GetTipo());
    p->AddChild("sorgente_fredda_pozzo_caldo")->SetAsInteger(tipo >= 0 && tipo < 6 ? sorgenti[tipo] : 0);
    p->AddChild("IDcombustibile")->SetAsInteger(IDCombustibile);
    p->AddChild("recupero_calore")->SetAsBoolean(P.GetRecuperoServizi().Contains(TUNIServizio::ueServizioAcquaCalda));
    p->AddChild("fattore_recupero_produzione_acs")->SetAsFloat(0);
    const engine::TUNIServizi servizi = P.GetServizi();
    // A pump that serves neither heating nor hot water gets its general data without any
    // performance tables.
    if (servizi.Contains(TUNIServizio::ueServizioRiscaldamento) || servizi.Contains(TUNIServizio::ueServizioAcquaCalda)) {
        const IXMLNodePtr ra = p->AddChild("pdc_riscaldamento_acs");
        ra->AddChild("funzionamento")
            ->SetAsInteger(P.GetFunzionamento() == engine::TUNIPompaDiCaloreFunzionamento::uePompaDiCaloreFunzionamentoAlternato ? 0 : 1);
        ra->AddChild("temperatura_limite_tol")->SetAsFloat(CelesteGenCampo(GT, "pdcTOL"));
        ra->AddChild("temperatura_generatore")->SetAsFloat(CelesteGenCampo(GT, "pdcTOL"));
        // m may be null. Both temperature lists then stay empty, and the table writer below has no
        // rows to go through and does not touch m.
        const auto m = P.GetData();
        std::vector<double> tf, tc;
        for (int i = 0; m && m->GetTf() && i < m->GetTf()->GetCount(); ++i) tf.push_back(m->GetTf()->GetItem(i));
        for (int j = 0; m && m->GetTc() && j < m->GetTc()->GetCount(); ++j) tc.push_back(m->GetTc()->GetItem(j));
        // Writes the power and efficiency tables with a row for each cold source temperature and a
        // column for each hot sink temperature. Three cold and two hot temperatures give three
        // "riga" elements of two numbers in both tables. The order must match the point lists
        // written beside them.
        auto gradini = [&](const IXMLNodePtr &n) {
            const IXMLNodePtr g = n->AddChild("dati_gradini")->AddChild("gradino");
            g->SetAttribute("numero", 1);
            const IXMLNodePtr poc = g->AddChild("potenza_out_cop_gue");
            const IXMLNodePtr po = poc->AddChild("potenza_out");
            const IXMLNodePtr cop = poc->AddChild("cop_gue");
            for (size_t i = 0; i < tf.size(); ++i) {
                std::vector<double> pn, c;
                for (size_t j = 0; j < tc.size(); ++j) {
                    const auto cella = m->GetCella(int(i), int(j));
                    // A missing cell is written as 0 instead of being skipped, so that the later
                    // numbers in the row stay under their own hot sink temperature.
                    pn.push_back(cella ? cella->GetPn() : 0.0);
                    c.push_back(cella ? cella->GetCOP() : 0.0);
                }
                // Powers keep up to two decimals and efficiencies up to three, both without
                // trailing zeros.
                po->AddChild("riga")->SetAsString(CelesteNumeri(pn, 2));
                cop->AddChild("riga")->SetAsString(CelesteNumeri(c, 3));
            }
        };
        // This block is written for either service; the hot water block further down is added when
        // that service is present.
        const IXMLNodePtr ca = ra->AddChild("riscaldamento")->AddChild("calcolo_analitico");
        ca->AddChild("dati_input")->SetAsInteger(2);
        ca->AddChild("punti_sorgente_fredda")->SetAsString(CelesteNumeri(tf, 1));
        ca->AddChild("cc")->SetAsFloat(P.GetCd());
        ca->AddChild("crmin")->SetAsFloat(P.GetCRmin());
        ca->AddChild("cd")->SetAsFloat(P.GetCd());
        // Capacity control is described for engine-driven compression machines: 2 with declared
        // factors, which are then listed, 1 when modulating and 0 otherwise.
        if (P.GetTipoMacchina() == TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneEndotermico) {
            const IXMLNodePtr rc = ca->AddChild("regolazione_capacita");
            if (P.GetFattoreDichiarato()) {
                rc->SetAsInteger(2);
                std::vector<double> cd;
                const auto cr = P.GetCR();
                for (int i = 0; cr && i < cr->GetCount(); ++i) cd.push_back(cr->GetItem(i)->GetCd());
                ca->AddChild("valori_regolazione_capacita")->SetAsString(CelesteNumeri(cd, 2));
            } else {
                rc->SetAsInteger(modulante ? 1 : 0);
            }
        }
        ca->AddChild("punti_pozzo_caldo")->SetAsString(CelesteNumeri(tc, 1));
        if (!assorbimento) ca->AddChild("metodo_calcolo_cop")->SetAsInteger(1);
        gradini(ca);
        // Hot water repeats the same points and tables as heating, since the engine data hold a
        // single performance map.
        if (servizi.Contains(TUNIServizio::ueServizioAcquaCalda)) {
            const IXMLNodePtr a = ra->AddChild("acs");
            a->AddChild("dati_input")->SetAsInteger(2);
            a->AddChild("punti_sorgente_fredda")->SetAsString(CelesteNumeri(tf, 1));
            a->AddChild("punti_pozzo_caldo")->SetAsString(CelesteNumeri(tc, 1));
            gradini(a);
        }
    }
    Generatore->AddChild("IDpompa_calore")->SetAsInteger(p->GetChild("ID")->GetAsInteger());
}

// Adds the cogenerator data, links them to the "generatore" item and stores any performance curves
// in the shared list "elenco_generico", where the cogenerator refers to them by ID.
void TExportCeleste::WriteCogenerator(const engine::IUNICogeneratore &G, const IXMLNodePtr &Generatore,
                                      int IDCombustibile)
{
    Attestato->GetChild("dati_generali")->GetChild("fonti_rinnovabili")->GetChild("cogenerazione")->SetAsBoolean(true);
    const IXMLNodePtr l = Lista("dati_cogeneratori");
    IXMLNodePtr c;
    AddListItem(l, "cogenerazione", c, l->GetChildCount() + 1, GetTreeName(G.GetID()));
    c->AddChild("potenza_termica_nominale")->SetAsFloat(G.GetPnh());
    c->AddChild("IDcombustibile")->SetAsInteger(IDCombustibile);
    // The method here and the engine type below are written as enumeration ordinals, so the order
    // of those enumerations is part of the format.
    c->AddChild("funzionamento")->SetAsInteger(int(G.GetMetodo()));
    c->AddChild("temperatura_max_out")->SetAsFloat(G.GetTcgoutmax());
    c->AddChild("temperatura_max_in")->SetAsFloat(G.GetTdoutavg());
    c->AddChild("generatore_condensazione")->SetAsString("0");
    c->AddChild("rendimento_termico_nominale")->SetAsFloat(G.Getetater());
    c->AddChild("rendimento_elettrico_nominale")->SetAsFloat(G.Getetael());
    c->AddChild("potenza_elettrica_nominale")->SetAsFloat(G.GetPel());
    c->AddChild("potenza_elettrica_ausiliari")->SetAsFloat(G.GetWPn());
    c->AddChild("delta_fumi_acqua")->SetAsFloat(0);
    c->AddChild("metodo_calcolo_resa")->SetAsInteger(0);
    c->AddChild("motore")->SetAsInteger(int(G.GetTipo()));
    const auto curva = G.GetCurvaPrestazionale();
    // Both conditions are needed: a variable-load setting without a curve falls through to the
    // branch that writes curve references of 0.
    if (G.GetCurvaPrestazionaleMetodo() ==
            engine::TUNICogeneratoreCurvaPrestazionale::ueCogeneratoreCurvaPrestazionaleCaricoVariabile &&
        curva) {
        c->AddChild("tipo_curve_resa")->SetAsInteger(0);
        // The four lists grow together, one entry per curve point, so the three curves share the
        // same x values.
        std::vector<double> x, el, ter, pin;
        for (int i = 0; i < curva->GetCount(); ++i) {
            const auto p = curva->GetItem(i);
            x.push_back(p->GetFCel());
            el.push_back(p->GetPelcgout());
            ter.push_back(p->GetPtercgout());
            pin.push_back(p->GetPpcgin());
        }
        const IXMLNodePtr generico = Lista("elenco_generico");
        // The pairs join an element name with the address of the list that fills it; the lists are
        // locals of this block and outlive the loop.
        for (const auto &[nome, y] : {std::pair{"curva_resa_elettrica", &el}, std::pair{"curva_potenza_alta_temperatura", &ter},
                                      std::pair{"curva_assorbimento_potenza_primaria", &pin}}) {
            IXMLNodePtr item;
            // The count is taken anew for each curve because the previous pass added one. If the
            // list holds 2 curves, this cogenerator refers to 3, 4 and 5.
            const int n = generico->GetChildCount() + 1;
            AddListItem(generico, "curva", item, n, "Curva " + std::to_string(n));
            item->AddChild("valori_x")->SetAsString(CelesteNumeri(x, 2));
            item->AddChild("valori_y")->SetAsString(CelesteNumeri(*y, 2));
            c->AddChild(nome)->SetAsInteger(n);
        }
    } else {
        c->AddChild("tipo_curve_resa")->SetAsInteger(1);
        c->AddChild("curva_resa_elettrica")->SetAsInteger(0);
        c->AddChild("curva_potenza_erogata")->SetAsFloat(0);
        c->AddChild("curva_assorbimento_potenza_primaria")->SetAsInteger(0);
    }
    Generatore->AddChild("IDcogenerazione")->SetAsInteger(c->GetChild("ID")->GetAsInteger());
}

namespace {

// The use is 2 when the tank covers heating or hot water, or both, and 1 when it covers neither.
int CelesteUsoAccumulo(const engine::IUNIAccumulo &T)
{
    const engine::TUNIServizi s = T.GetServizi();
    return s.Contains(TUNIServizio::ueServizioRiscaldamento) || s.Contains(TUNIServizio::ueServizioAcquaCalda) ? 2 : 1;
}
// Accepts null, so a true result also tells the caller that the tank exists.
bool CelesteAccumuloSolare(const engine::IUNIAccumulo *T)
{
    return T && T->GetTipo() == engine::TUNIAccumuloTipo::ueAccumuloSolare;
}

}  // namespace

// Writes the solar plant, its loads, a solar-only tank where there is one, and its collector. T is
// the plant's first tank or null; its data count only when it is a solar tank. The renewable
// source flag is set in either case.
void TExportCeleste::WriteSolarPlant(const engine::IUNIGeneratoreST &S, const engine::IUNICentraleTermica &C,
                                     const engine::IUNIAccumulo *T)
{
    Attestato->GetChild("dati_generali")->GetChild("fonti_rinnovabili")->GetChild("solare_termico")->SetAsBoolean(true);
    const IXMLNodePtr impianti = Lista("impianti_solari_termici");
    IXMLNodePtr p;
    AddListItem(impianti, "impianto_solare_termico", p, S.GetID(), GetTreeName(S.GetID()));
    // The loads share the parent element with the plants. When the loads list is already there, as
    // after an earlier solar plant, the new plant is moved in front of it to keep the plants
    // together.
    if (const IXMLNodePtr carichi = impianti->FindChild("elenco_carichi_solare_termico")) p->MoveBefore(carichi);
    const engine::TUNIServizi sv = S.GetServizi();
    const bool h = sv.Contains(TUNIServizio::ueServizioRiscaldamento), w = sv.Contains(TUNIServizio::ueServizioAcquaCalda);
    // A direct system is 3 whatever it serves. Otherwise both services give 2, heating alone 0,
    // and the remaining cases 1.
    p->AddChild("impianto")
        ->SetAsInteger(S.GetSistema() == engine::TUNIGeneratoreSolareTermicoSistema::ueGeneratoreSolareTermicoSistemaDiretto
                           ? 3
                           : h && w ? 2
                           : h      ? 0
                                    : 1);
    p->AddChild("numero_moduli")->SetAsInteger(1);
    // The element is created here to hold its place and is filled on the last line, once the
    // collector and its ID exist.
    const IXMLNodePtr modulo = p->AddChild("IDmodulo_th");
    const bool solare = CelesteAccumuloSolare(T);
    p->AddChild("temperatura_media_mensile_accumulo")->SetAsFloat(solare ? T->GetTs() : 0.0);
    p->AddChild("angolo_inclinazione")->SetAsFloat(S.GetTilt());
    p->AddChild("orientamento")->SetAsFloat(S.GetAzimuth());
    p->AddChild("fattore_esposizione")->SetAsFloat(1);
    double albedo = 0;
    // Sums months 1 to 12 for the yearly mean: a reflectance of 0.2 in every month adds up to 2.4
    // and is written as 0.2. Without monthly data the result is 0.
    for (int m = 1; S.GetAlbedo() && m <= 12; ++m) albedo += S.GetAlbedo()->GetValue(m);
    p->AddChild("riflettivita_ambiente")->SetAsFloat(albedo / 12);
    p->AddChild("rendimento_circuito")->SetAsFloat(0.8);
    // With a known pump power, method 0 is written along with that power; without one, method 1
    // and a power of 0.
    p->AddChild("metodo_calcolo_circolatori")->SetAsInteger(S.GetWPn() > 0 ? 0 : 1);
    p->AddChild("potenza_nominale_circolatori")->SetAsFloat(S.GetWPn() > 0 ? S.GetWPn() : 0.0);
    // The tank counts as heated when it stands in a zone, that zone is found and the zone is
    // heated.
    const bool riscaldata = T && T->GetUbicazione() == engine::TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona &&
                            T->GetZonaTermica() && T->GetZonaTermica()->GetRiscaldata();
    // Three outcomes: without a solar tank the element is 0; with one that covers the service it
    // is 0 in a heated zone and 1 elsewhere; with one that does not cover the service the element
    // is left out.
    auto installazione = [&](const char *nome, TUNIServizio s) {
        if (!solare)
            p->AddChild(nome)->SetAsInteger(0);
        else if (T->GetServizi().Contains(s))
            p->AddChild(nome)->SetAsInteger(riscaldata ? 0 : 1);
    };
    // Follows the same three cases as the installation, with the tank's own integration setting as
    // the value.
    auto integrazione = [&](const char *nome, TUNIServizio s) {
        if (!solare)
            p->AddChild(nome)->SetAsInteger(0);
        else if (T->GetServizi().Contains(s))
            p->AddChild(nome)->SetAsInteger(T->GetIntegrazione());
    };
    installazione("installazione_accumulo_acs", TUNIServizio::ueServizioAcquaCalda);
    installazione("installazione_accumulo_riscaldamento", TUNIServizio::ueServizioRiscaldamento);
    integrazione("integrazione_accumulo_acs", TUNIServizio::ueServizioAcquaCalda);
    integrazione("integrazione_accumulo_riscaldamento", TUNIServizio::ueServizioRiscaldamento);

    const IXMLNodePtr carichi = impianti->GetChild("elenco_carichi_solare_termico");
    // Loads are numbered through the whole list, not per solar plant, and the number ends the
    // name. A first plant with a solar tank gets "Carico accumulo ST 1" and "Carico centrale ST
    // 2".
    auto carico = [&](const std::string &prefisso, int tipo, int componente) {
        IXMLNodePtr c;
        const int n = carichi->GetChildCount() + 1;
        AddListItem(carichi, "carico", c, n, prefisso + std::to_string(n));
        c->AddChild("tipo")->SetAsInteger(tipo);
        c->AddChild("IDImpiantosolare")->SetAsInteger(S.GetID());
        c->AddChild("IDCentrale")->SetAsInteger(C.GetID());
        c->AddChild("IDComponente")->SetAsInteger(componente);
    };
    if (solare) carico("Carico accumulo ST ", CelesteUsoAccumulo(*T), T->GetID());
    // The load of the central plant is written with or without a tank; its component -1 means that
    // it refers to none.
    carico("Carico centrale ST ", 1, -1);
    // A value of 0 means that the tank shares no volume with the central plant, so it is listed as
    // solar only. WriteStorageTank applies the same test.
    if (solare && T->GetVbu() == 0) {
        const IXMLNodePtr serbatoi = impianti->GetChild("elenco_serbatoi_accumulo");
        IXMLNodePtr s;
        AddListItem(serbatoi, "serbatoio_accumulo", s, serbatoi->GetChildCount() + 1, "Serbatoio accumulo ST");
        s->AddChild("IDImpiantosolare")->SetAsInteger(S.GetID());
        s->AddChild("IDDatiserbatoio")->SetAsInteger(T->GetID());
        s->AddChild("solo_solare")->AddChild("destinazione_uso")->SetAsInteger(CelesteUsoAccumulo(*T));
    }
    // Evacuated collectors are 1, glazed and unglazed flat ones 0.
    const int tipoCollettore = int(S.GetTipoCollettore()) <= 1 ? 1 : 0;
    IXMLNodePtr collettore;
    // As in WriteFuel, names and values run in parallel. The gross length and width are written as
    // 0, and the net area carries the size.
    FindOrAddItem(impianti,
                  {"tipo", "lunghezza_lorda", "larghezza_lorda", "area_netta", "eta0", "a1", "a2", "iam_costante"},
                  {Variant(tipoCollettore), Variant(0.0), Variant(0.0), Variant(S.GetSuperficieCaptazione()),
                   Variant(S.Geteta0()), Variant(S.Geta1()), Variant(S.Geta2()), Variant(S.GetIAM())},
                  collettore, S.GetID(), GetTreeName(S.GetID()), "dati_collettore_solare");
    // The ID is taken from the item the call handed back, not assumed to be the solar generator's
    // own.
    modulo->SetAsInteger(collettore->GetChild("ID")->GetAsInteger());
}

// Writes the tank in "elenco_serbatoi" and its technical data in "dati_serbatoi", where tanks with
// equal data share one entry. FPotenzaScambiatore must already hold the value for this plant, as
// set at the start of WritePlantEquipment.
void TExportCeleste::WriteStorageTank(const engine::IUNIAccumulo &T, const engine::IUNICentraleTermica &C)
{
    IXMLNodePtr s;
    AddListItem(Lista("elenco_serbatoi"), "serbatoio", s, T.GetID(), GetTreeName(T.GetID()));
    const IXMLNodePtr dati = Lista("dati_serbatoi");
    IXMLNodePtr d;
    // Stops at the first entry with the same volume and loss coefficient; d stays null when there
    // is none.
    for (int i = 0; i < dati->GetChildCount() && !d; ++i) {
        const IXMLNodePtr c = dati->GetChild(i);
        const IXMLNodePtr cp = c->FindChild("coefficiente_perdita");
        if (cp && MatchValues(cp, {"volume_accumulo", "coefficiente"}, {Variant(T.GetVnom()), Variant(T.Getkboll())}))
            d = c;
    }
    using U = engine::TUNIAccumuloUbicazione;
    if (!d) {
        // The new entry borrows the description of the tank item added above, so that item must be
        // created first.
        AddListItem(dati, "serbatoio", d, dati->GetChildCount() + 1, s->GetChild("descrizione")->GetText());
        const IXMLNodePtr cp = d->AddChild("coefficiente_perdita");
        cp->AddChild("volume_accumulo")->SetAsFloat(T.GetVnom());
        cp->AddChild("coefficiente")->SetAsFloat(T.Getkboll());
        // A tank in a zone is 5, one in the plant room 4 and any other 3.
        cp->AddChild("posizione_del_serbatoio")
            ->SetAsInteger(T.GetUbicazione() == U::ueAccumuloUbicazioneZona            ? 5
                           : T.GetUbicazione() == U::ueAccumuloUbicazioneCentraleTermica ? 4
                                                                                        : 3);
        // An exchanger counts as present when a generator that is not solar reported a power above
        // 0.
        d->AddChild("presenza_scambiatore")->SetAsBoolean(FPotenzaScambiatore > 0);
        d->AddChild("potenza_scambiatore")->SetAsFloat(FPotenzaScambiatore);
    }
    // The data entry has its own numbering, so its ID is read back from whichever entry was found
    // or added.
    s->AddChild("IDDatiserbatoio")->SetAsInteger(d->GetChild("ID")->GetAsInteger());
    s->AddChild("temperatura_centrale_termica")
        ->SetAsFloat(T.GetUbicazione() == U::ueAccumuloUbicazioneCentraleTermica ? 15.0 : 0.0);
    // The zone reference is written for a tank standing in a zone; for other locations it is 0.
    s->AddChild("IDZona")->SetAsInteger(T.GetUbicazione() == U::ueAccumuloUbicazioneZona ? T.GetIDZonaTermica() : 0);
    s->AddChild("IDCentrale")->SetAsInteger(C.GetID());
    s->AddChild("temperatura_media_accumulo")->SetAsFloat(T.GetTs());
    if (CelesteAccumuloSolare(&T)) {
        // The shared volume is a percentage of the nominal one: 60 out of 300 is written as 20.
        // The test on the nominal volume avoids a division by zero.
        s->AddChild("condiviso_solare_centrale")
            ->AddChild("volume_condiviso")
            ->SetAsFloat(T.GetVnom() > 0 ? T.GetVbu() * 100 / T.GetVnom() : 0.0);
        if (T.GetVbu() == 0) s->AddChild("solo_solare")->AddChild("destinazione_uso")->SetAsInteger(CelesteUsoAccumulo(T));
    }
}

}  // namespace kelvo::certificates
