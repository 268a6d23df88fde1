/*
 * Proposes, checks and exports the data of the Veneto energy certificate on top of the base
 * certificate. Code tables and free functions turn the generators behind the results into registry
 * codes, and LoadData stores those codes through Proponi in columns that are still empty. SaveData
 * carries the choices over to the national columns before the base saves. Esporta depends on a
 * fixed order: ReadImprovements and ReadPlants fill the members that CheckData then reads, and
 * ExportXML runs once no complaint is left. In the plant functions the service index is 0 for
 * heating, 1 for hot water and 2 for cooling.
 */
#include "AttestatoPrestazioneVeneto.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "framework/KelvoUtils.h"
#include "framework/dmArchiveDatiClimatici.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace kelvo::certificates {

namespace {

namespace venet {

// A column the data set does not have reads as null, just like an empty one, so callers need no
// test of the schema before reading.
Variant Campo(const db::TDataSet &D, const std::string &Nome)
{
    const db::TField *f = D.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}

std::string Maiuscolo(std::string s)
{
    // The cast matters: toupper is undefined for negative values, which a plain char can hold. The
    // work goes byte by byte, so in the C locale an accented UTF-8 letter stays as it is.
    for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Each zone of the certified units, in order.
template <class F>
void PerOgniZona(const engine::IUNICertificazionePtr &C, F &&Visita)
{
    // A null certification gives no visits, and null collections or units further down are skipped
    // in the same way, so callers can pass the results without testing them.
    if (!C) return;
    const engine::IUNISubalterniItemsPtr items = C->GetSubalterni();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        if (!s) continue;
        const engine::IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int j = 0; zone && j < zone->GetCount(); ++j) {
            // Visitors need the concrete zone class; an item of another class makes the cast null
            // and is passed over.
            const auto *zona = dynamic_cast<const engine::TUNIZonaTermica *>(zone->GetItem(j).get());
            if (zona) Visita(*zona);
        }
    }
}

// The user's heating plants (identifier above 0) linked to the certified
// zones, each once, in the order first met.
std::vector<engine::IUNICentraleTermicaPtr> CentraliCertificate(const engine::IUNICertificazionePtr &C)
{
    std::vector<engine::IUNICentraleTermicaPtr> out;
    PerOgniZona(C, [&](const engine::TUNIZonaTermica &z) {
        const engine::IUNICentraliTermicheItemsPtr links = z.GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const engine::IUNICentraleTermicaPtr c = links->GetItem(k)->GetCentraleTermica();
            // Plants are compared by pointer: two zones linked to the same object add it once,
            // while two objects with equal data would both stay. The linear search keeps the order
            // of meeting, which a set would lose.
            if (c && c->GetID() > 0 && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
    });
    return out;
}

// True for a heat pump whose source is the ground, whether it delivers to air or to water. A null
// generator fails the cast and gives false.
bool PompaGeotermica(const engine::IUNIGeneratorePtr &G)
{
    const auto pdc = std::dynamic_pointer_cast<engine::IUNIPompaDiCalore>(G);
    if (!pdc) return false;
    const auto t = pdc->GetTipo();
    return t == engine::TUNIPompaDiCaloreTipo::uePompaDiCaloreTerrenoAria ||
           t == engine::TUNIPompaDiCaloreTipo::uePompaDiCaloreTerrenoAcqua;
}

} // namespace venet

} // namespace

// ---------------------------------------------------------------------------
// Code tables

const std::vector<TRichiestaVeneto> &RichiesteVeneto()
{
    // The last value tells whether the user may select the request. "nc" is not selectable:
    // LoadData imposes it for new buildings, and RichiesteOfferte then lists it alone.
    static const std::vector<TRichiestaVeneto> t = {
        {"nc", "Nuova costruzione", false},
        {"pp", "Passaggio di propriet\u00e0", true},
        {"re", "Riqualificazione energetica", true},
        {"lo", "Locazione", true},
        {"de", "Diagnosi energetica volontaria", true},
    };
    return t;
}

std::string DescrizioneRichiestaVeneto(const std::string &Codice)
{
    for (const TRichiestaVeneto &r : RichiesteVeneto())
        if (Codice == r.Codice) return r.Descrizione;
    // An unknown code gives an empty text; the comparison is exact, capitals included.
    return {};
}

const std::vector<TTipoImpiantoVeNet> &TipiImpiantoVeNet()
{
    // The three flags say which service offers the code, in the order heating, hot water, cooling.
    // Code 4, for instance, is offered for hot water and cooling, while heating has the finer heat
    // pump codes 26 to 31 instead. The IDs have gaps, so a row must be sought by its ID and not by
    // its position.
    static const std::vector<TTipoImpiantoVeNet> t = {
        {1, "Autonomo cds (camera stagna condensazione)", {true, true, false}},
        {2, "Autonomo (camera stagna)", {true, true, false}},
        {3, "Camera aperta", {false, true, false}},
        {4, "Pompa di calore", {false, true, true}},
        {5, "Teleriscaldamento", {true, true, false}},
        {6, "Boiler elettrico", {false, true, false}},
        {11, "Altro", {true, true, false}},
        {17, "Teleraffrescamento", {false, false, true}},
        {18, "Pompa di calore sonde geotermiche", {false, false, true}},
        {22, "Centralizzato (camera stagna)", {true, true, false}},
        {23, "Centralizzato cds (camera stagna condensazione)", {true, true, false}},
        {24, "Centralizzato (camera aperta)", {true, true, false}},
        {25, "Autonomo (camera aperta)", {true, true, false}},
        {26, "Pompa di calore acqua-acqua", {true, false, false}},
        {27, "Pompa di calore acqua-aria", {true, false, false}},
        {28, "Pompa di calore aria-aria", {true, false, false}},
        {29, "Pompa di calore aria-acqua", {true, false, false}},
        {30, "Pompa di calore con sonde geotermiche-aria", {true, false, false}},
        {31, "Pompa di calore con sonde geotermiche-acqua", {true, false, false}},
    };
    return t;
}

TListaVeneto TipiImpiantoServizioVeneto(int Servizio)
{
    TListaVeneto out;
    // Guards the cast to an index below, where a negative service would become a huge one. The
    // empty list that comes back contains no code, so a proposal for such a service ends as null.
    if (Servizio < 0 || Servizio > 2) return out;
    for (const TTipoImpiantoVeNet &t : TipiImpiantoVeNet())
        if (t.Liste[size_t(Servizio)]) out.push_back({t.ID, t.Descrizione});
    return out;
}

TListaVeneto CombustibiliVeneto(int Servizio)
{
    // Cooling has just two of the codes. Any other value of Servizio gets the long list, even one
    // outside 0 to 2, unlike in TipiImpiantoServizioVeneto.
    if (Servizio == 2) return {{1, "Metano"}, {4, "Elettricit\u00e0"}};
    return {{1, "Metano"}, {2, "Gpl"}, {3, "Gasolio"}, {4, "Elettricit\u00e0"}, {5, "Fonte rinnovabile"}};
}

const TListaVeneto &RinnovabiliElettricheVeneto()
{
    // GetRenewableElectricType answers 11 or 13; code 12 is never proposed from the document.
    static const TListaVeneto t = {{11, "Altro"}, {12, "Minieolico"}, {13, "Fotovoltaico"}};
    return t;
}

const TListaVeneto &RinnovabiliTermicheVeneto()
{
    static const TListaVeneto t = {{11, "Altro"}, {14, "Biomassa"}, {15, "Geotermia"}, {16, "Solare"}};
    return t;
}

const TListaVeneto &IlluminazioneVeneto()
{
    // Code 0 is a choice of its own and differs from null. SetTipoIlluminazione clears the year
    // and the power when it is chosen, and CheckData asks for those two only with a code other
    // than 0.
    static const TListaVeneto t = {{0, "<non presente>"}, {7, "Led"},           {8, "Alta pressione"},
                                   {9, "Neon"},           {10, "Incandescenza"}, {11, "Altro"}};
    return t;
}

const std::vector<TTipologiaEdiliziaVeneto> &TipologieEdilizieVeneto()
{
    // A text's position fixes both its ID and its class. A new text put in the middle would shift
    // the IDs after it, and the codes already stored in VeNetTipologiaEdilizia would then decode
    // to other texts.
    static const std::vector<TTipologiaEdiliziaVeneto> t = [] {
        static const char *const testi[] = {
            "1.Abitazione di tipo signorile - E.1(1)",
            "1.Abitazione di tipo signorile - E.1(2)",
            "2.Abitazione di tipo civile - E.1(1)",
            "2.Abitazione di tipo civile - E.1(2)",
            "3.Abitazione di tipo economico - E.1(1)",
            "3.Abitazione di tipo economico - E.1(2)",
            "4.Abitazione di tipo popolare - E.1 (1)",
            "4.Abitazione di tipo popolare - E.1 (2)",
            "5.Abitazione di tipo ultrapopolare - E.1 (1)",
            "5.Abitazione di tipo ultrapopolare - E.1 (2)",
            "6.Abitazione di tipo rurale - E.1 (1)",
            "6.Abitazione di tipo rurale - E.1 (2)",
            "7.Abitazione in villini - E.1 (1)",
            "7.Abitazione in villini - E.1 (2)",
            "8.Abitazione in ville - E.1 (1)",
            "8.Abitazione in ville - E.1 (2)",
            "9.Castelli, palazzi di pregio artistico o storico - E.1 (1)",
            "9.Castelli, palazzi di pregio artistico o storico - E.1 (2)",
            "10.Uffici e/o studi privati - E.2",
            "11.Abitazioni o alloggi tipici dei luoghi (es. rifugi, baite, trulli, ecc.) - E.1 (1)",
            "11.Abitazioni o alloggi tipici dei luoghi (es. rifugi, baite, trulli, ecc.) - E.1 (2)",
            "1.Collegi, convitti, educandati, ricoveri, orfanotrofi, ospizi, seminari, caserme, conventi - E.1 (1)",
            "2.Case di cura e ospedali - E.3",
            "3.Riformatori e prigioni - E.1 (1)",
            "4.Uffici pubblici - E.2",
            "5.Scuole e/o laboratori scientifici - E.7",
            "6.Pinacoteche, biblioteche, musei, gallerie d'arte, accademie che non hanno sede nella categoria A/9 - "
            "E.4 (2)",
            "7.Cappelle ed oratori non destinati all'esercizio pubblico del culto - E.4 (2)",
            "8.Magazzini sotterranei per depositi di derrate - E.8",
            "1.Negozi e botteghe - E.5",
            "1.Negozi e botteghe - E.4 (3)",
            "2.Magazzini e locali di deposito - E.8",
            "3.Laboratori e locali di deposito - E.8",
            "4.Fabbricati per arti e mestieri - E.8",
            "6.Stalle, scuderie, rimesse ed autorimesse - E.8",
            "1.Opifici - E.8",
            "2.Alberghi e pensioni - E.1 (3)",
            "3.Teatri, cinema, sale per concerti / spettacoli e simili - E.4 (1)",
            "4.Case di cura e ospedali - E.3",
            "5.Istituti di credito, cambio ed assicurazione - E.2",
            "6.Fabbricati e locali per attivit\u00e0 sportive - E.6 (1)",
            "6.Fabbricati e locali per attivit\u00e0 sportive - E.6 (2)",
            "6.Fabbricati e locali per attivit\u00e0 sportive - E.6 (3)",
            "7.Fabbricati costruiti o comunque adattati per le speciali esigenze legate ad una attivit\u00e0 "
            "industriale e non suscettibili di diversa utilizzazione se non con radicali trasformazioni - E.8",
            "8.Fabbricati costruiti o comunque adattati per le speciali esigenze legate ad una attivit\u00e0 "
            "commerciale e non suscettibili di diversa utilizzazione se non con radicali trasformazioni - E.8",
            "10.Residence - E.1 (3)",
            "11.Scuole e/o laboratori scientifici privati - E.7",
        };
        std::vector<TTipologiaEdiliziaVeneto> r;
        // The bound must equal the number of texts above: a larger one reads past the array, a
        // smaller one drops the last entries without notice.
        for (int i = 0; i < 47; ++i) {
            const int id = i + 1;
            // The limits follow the four blocks of texts, whose own numbering restarts with each
            // block. The thirtieth text, "1.Negozi e botteghe - E.5", has index 29 and ID 30, so
            // it gets class 'C'.
            const char classe = id <= 21 ? 'A' : id <= 29 ? 'B' : id <= 35 ? 'C' : 'D';
            r.push_back({id, classe, testi[i]});
        }
        return r;
    }();
    return t;
}

TListaVeneto TipologieEdilizieListaVeneto()
{
    // Drops the class letter to give the plain code and text pairs that InListaVeneto and
    // DescrizioneCodiceVeneto work on. The list is built anew at each call.
    TListaVeneto out;
    for (const TTipologiaEdiliziaVeneto &t : TipologieEdilizieVeneto()) out.push_back({t.ID, t.Descrizione});
    return out;
}

const std::array<const char *, 4> &TipologieCostruttiveVeneto()
{
    // The entries must stay in capitals: TipologiaCostruttivaVeneto compares them with the typed
    // text after raising it to upper case, so an entry with small letters would never match.
    static const std::array<const char *, 4> t = {"BLOCCHI CLS", "MISTA CALCESTRUZZO ARMATO E LATERIZIO", "LEGNO",
                                                  "MURATURA MATTONI PIENI"};
    return t;
}

const std::array<const char *, 3> &ProvenienzeVeneto()
{
    static const std::array<const char *, 3> t = {"ATTESTATO QUALIFICAZIONE A.Q.E.", "PROGETTO", "RILIEVO SUL POSTO"};
    return t;
}

bool InListaVeneto(const TListaVeneto &Lista, const Variant &Valore)
{
    // Null is tested apart because it is no code at all, not even 0, which the lighting list does
    // contain.
    if (Valore.IsNullOrEmpty()) return false;
    int id = 0;
    try {
        id = Valore.AsInteger();
    } catch (const std::exception &) {
        // A value that does not convert to an integer counts as not in the list, so a stray text
        // in a code column cannot stop the caller.
        return false;
    }
    return std::any_of(Lista.begin(), Lista.end(), [&](const TCodiceVeneto &c) { return c.ID == id; });
}

std::string DescrizioneCodiceVeneto(const TListaVeneto &Lista, const Variant &Valore)
{
    // This test also protects the conversion below: it has already succeeded once on the same
    // value. Null, unreadable and unlisted values all end here with an empty text.
    if (!InListaVeneto(Lista, Valore)) return {};
    const int id = Valore.AsInteger();
    for (const TCodiceVeneto &c : Lista)
        if (c.ID == id) return c.Descrizione;
    return {};
}

// ---------------------------------------------------------------------------
// Proposals

namespace {

// The registry's code of a fuel-fired appliance by its flue and by the plant
// it belongs to: a condensing appliance is room-sealed; an open-flued (type
// B) one takes its air from the room it stands in.
int CodiceCamera(bool Condensazione, bool Aperta, bool Centralizzato)
{
    // Condensing is tested first, so Aperta has no effect on such an appliance: (true, true, true)
    // gives 23. For the others an open flue gives 24 or 25 and a sealed one 22 or 2, the first of
    // each pair being for a centralised plant.
    if (Condensazione) return Centralizzato ? 23 : 1;
    if (Aperta) return Centralizzato ? 24 : 25;
    return Centralizzato ? 22 : 2;
}

// A boiler's code; 11 where its data do not say its flue: an appliance
// outdoors may be of either kind. Boiler rooms take the open-flued
// appliances, heated rooms the room-sealed ones unless typed as type B.
int CodiceCaldaia(const engine::IUNIGeneratoreCombustione &C, bool Centralizzato)
{
    using enum engine::TUNIGeneratoreUbicazione;
    const bool condensazione = C.GetTipo() == engine::TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneCondensazione;
    // The place stands in for the flue, which the boiler's data do not state directly. A
    // non-condensing boiler of a centralised plant gives 22 in a heated room and 24 in a boiler
    // room.
    switch (C.GetUbicazione()) {
    case ueGeneratoreUbicazioneSpazioRiscaldato: return CodiceCamera(condensazione, false, Centralizzato);
    case ueGeneratoreUbicazioneTipoBSpazioRiscaldato:
    case ueGeneratoreUbicazioneCentraleTermica: return CodiceCamera(condensazione, !condensazione, Centralizzato);
    // A condensing boiler is sealed wherever it stands, so its code, 1 or 23, is known here too.
    default: return condensazione ? CodiceCamera(true, false, Centralizzato) : 11;
    }
}

// A stand-alone water heater's code by its appliance type and version.
int CodiceScaldaAcqua(const engine::IUNIScaldaAcqua &W, const engine::IUNIGeneratorePtr &G, bool Centralizzato)
{
    using enum engine::TUNIGeneratoreApparecchioTipo;
    using enum engine::TUNIGeneratoreApparecchioVersione;
    // W and G are one appliance seen through two interfaces: W tells its type and version, G its
    // fuel and engine. G must not be null, since the last case dereferences it.
    switch (W.GetTipoApparecchio()) {
    case ueGeneratoreApparecchioTipoBollitoreElettrico: return 6;
    case ueGeneratoreApparecchioTipoGasIstantaneo:
    case ueGeneratoreApparecchioTipoGasAccumulo:
    case ueGeneratoreApparecchioTipoBollitoreFuocoDiretto:
        // For the three fuel-fired kinds the version alone decides the flue. A version not listed
        // leaves it unknown and gives 11.
        switch (W.GetVersione()) {
        case ueGeneratoreApparecchioVersioneTipoBConPilota:
        case ueGeneratoreApparecchioVersioneTipoBSenzaPilota:
        case ueGeneratoreApparecchioVersioneCameraAperta: return CodiceCamera(false, true, Centralizzato);
        case ueGeneratoreApparecchioVersioneTipoCSenzaPilota: return CodiceCamera(false, false, Centralizzato);
        case ueGeneratoreApparecchioVersioneCondensazione: return CodiceCamera(true, false, Centralizzato);
        default: return 11;
        }
    default: {
        // An appliance of the user's own: electric when it runs on the grid.
        const engine::IUNIEnginePtr e = G->GetEngine();
        const engine::IUNICombustibilePtr c = G->GetCombustibile();
        // Electricity is recognised by identity, as the engine's own fuel object. Both pointers
        // are tested first, since two nulls would compare equal and make an appliance without fuel
        // or engine look electric.
        return c && e && c == e->GetEnergiaElettrica() ? 6 : 11;
    }
    }
}

} // namespace

// Chooses the code by casting the generator to one interface after another. An object may answer
// to several of them, so the first match decides and the order of the tests matters. The answer is
// not yet checked against the service's list; TipoImpiantoProposto does that.
int GetVeNetPlantType(const engine::IUNIGeneratorePtr &G, int Kind, bool Centralizzato)
{
    using enum engine::TUNIPompaDiCaloreTipo;
    const auto pdc = std::dynamic_pointer_cast<engine::IUNIPompaDiCalore>(G);
    const bool tele = std::dynamic_pointer_cast<engine::IUNITeleriscaldamento>(G) != nullptr;
    // Biomass boilers are fuel-fired too, but the registry lists them among the renewables only.
    const auto caldaia = std::dynamic_pointer_cast<engine::IUNIGeneratoreBiomasse>(G)
                             ? nullptr
                             : std::dynamic_pointer_cast<engine::IUNIGeneratoreCombustione>(G);
    switch (Kind) {
    case 0:
        // The inner switch has no default: a heat pump of a type not listed goes on to the tests
        // below and can end as 11.
        if (pdc) switch (pdc->GetTipo()) {
            case uePompaDiCaloreAriaAria: return 28;
            case uePompaDiCaloreAriaAcqua: return 29;
            case uePompaDiCaloreAcquaAria: return 27;
            case uePompaDiCaloreAcquaAcqua: return 26;
            case uePompaDiCaloreTerrenoAria: return 30;
            case uePompaDiCaloreTerrenoAcqua: return 31;
            }
        if (tele) return 5;
        if (caldaia) return CodiceCaldaia(*caldaia, Centralizzato);
        return 11;
    case 1:
        if (pdc) return 4;
        if (tele) return 5;
        // Tested before the boiler, so an appliance that answers to both interfaces is coded by
        // its version and not by the place where it stands.
        if (const auto w = std::dynamic_pointer_cast<engine::IUNIScaldaAcqua>(G)) return CodiceScaldaAcqua(*w, G, Centralizzato);
        if (caldaia) return CodiceCaldaia(*caldaia, Centralizzato);
        if (std::dynamic_pointer_cast<engine::IUNIGeneratoreElettrico>(G)) return 6;
        return 11;
    case 2:
        if (pdc) return venet::PompaGeotermica(G) ? 18 : 4;
        // The cooling list has no code 11, so for a generator that is not a heat pump
        // TipoImpiantoProposto ends up proposing nothing.
        return 11;
    // No table holds -1, so an unknown Kind can never pass a list check.
    default: return -1;
    }
}

std::set<int> CentraliCentralizzate(document::TDocument &Doc)
{
    std::set<int> r;
    // Reads all centralised plants in one query, so that the caller can test each generator with a
    // lookup in the set instead of a query of its own.
    auto q = db::NewSQLQuery(Doc.Connection, "SELECT ID FROM CentraliTermiche WHERE TipoImpianto = 1");
    q->Open();
    for (; !q->Eof(); q->Next()) r.insert(q->FieldByName("ID").AsInteger());
    return r;
}

Variant TipoImpiantoProposto(const std::vector<engine::IUNIGeneratorePtr> &Generatori, int Kind,
                             const std::set<int> &Centralizzate)
{
    // Solar collectors are the renewable rows' sources, not the plant's type.
    std::vector<engine::IUNIGeneratorePtr> impianto;
    for (const auto &g : Generatori)
        if (!std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(g)) impianto.push_back(g);
    // Without generators, or with solar collectors alone, there is nothing to propose; Proponi
    // ignores the null.
    if (impianto.empty()) return Variant::Null();
    const auto tipo = [&](const engine::IUNIGeneratorePtr &g) {
        const engine::IUNICentraleTermicaPtr c = g->GetCentraleTermica();
        // A generator that belongs to no plant is coded as autonomous.
        return GetVeNetPlantType(g, Kind, c && Centralizzate.contains(c->GetID()));
    };
    int codice = tipo(impianto.front());
    // One service holds one code, so generators that disagree become 11. For heating, an
    // autonomous condensing boiler (1) beside an air-to-water heat pump (29) gives 11, and the
    // search stops at the first difference.
    for (size_t i = 1; i < impianto.size(); ++i)
        if (tipo(impianto[i]) != codice) {
            codice = 11;
            break;
        }
    // The generic code is not valid for each service. For cooling, a ground-source heat pump (18)
    // beside another heat pump (4) gives 11, which that list lacks, so the answer is null and the
    // column stays empty.
    if (!InListaVeneto(TipiImpiantoServizioVeneto(Kind), codice)) return Variant::Null();
    return Variant(codice);
}

// Finds the energy carrier shared by all the generators. Nessuno stands for an empty list, for
// generators without a fuel and for carriers that differ, so the caller cannot tell these cases
// apart.
TVettoreRegionale VettoreGeneratori(const std::vector<engine::IUNIGeneratorePtr> &Generatori)
{
    using enum engine::TUNICombustibileTipo;
    const auto vettore = [](const engine::IUNIGeneratorePtr &g) {
        const engine::IUNICombustibilePtr c = g->GetCombustibile();
        if (!c) return TVettoreRegionale::Nessuno;
        const engine::IUNIEnginePtr e = g->GetEngine();
        // Electricity is known by being the engine's own fuel object and not by a fuel type, so
        // this test must come before the switch, where it would end as Altro.
        if (e && c == e->GetEnergiaElettrica()) return TVettoreRegionale::Elettricita;
        switch (c->GetTipo()) {
        case ueMetano: return TVettoreRegionale::Metano;
        case ueGPL: return TVettoreRegionale::Gpl;
        case ueGasolio: return TVettoreRegionale::Gasolio;
        case ueOlioCombustibile: return TVettoreRegionale::OlioCombustibile;
        case ueBiomasse: return TVettoreRegionale::Biomassa;
        default: return TVettoreRegionale::Altro;
        }
    };
    if (Generatori.empty()) return TVettoreRegionale::Nessuno;
    const TVettoreRegionale v = vettore(Generatori.front());
    for (size_t i = 1; i < Generatori.size(); ++i)
        if (vettore(Generatori[i]) != v) return TVettoreRegionale::Nessuno;
    return v;
}

Variant CombustibileProposto(const std::vector<engine::IUNIGeneratorePtr> &Generatori, int Kind)
{
    int codice = 0;
    switch (VettoreGeneratori(Generatori)) {
    case TVettoreRegionale::Metano: codice = 1; break;
    case TVettoreRegionale::Gpl: codice = 2; break;
    case TVettoreRegionale::Gasolio: codice = 3; break;
    case TVettoreRegionale::Elettricita: codice = 4; break;
    case TVettoreRegionale::Biomassa: codice = 5; break;
    // Fuel oil, other fuels and Nessuno have no registry code here, so nothing is proposed for
    // them.
    default: return Variant::Null();
    }
    // A valid code may still be foreign to the service: gas oil gives 3, which heating accepts and
    // cooling does not, so for cooling the answer is null.
    if (!InListaVeneto(CombustibiliVeneto(Kind), codice)) return Variant::Null();
    return Variant(codice);
}

// Answers 13 when a zone's electric plant has generators and is also the electric plant of a
// heating plant linked to that same zone; otherwise 11. Both links must lead to the same object,
// not merely to plants with equal data.
int GetRenewableElectricType(const engine::IUNICertificazionePtr &C)
{
    bool fv = false;
    venet::PerOgniZona(C, [&](const engine::TUNIZonaTermica &z) {
        // PerOgniZona cannot be stopped early, so once the answer is known the remaining visits
        // return at once.
        if (fv) return;
        const engine::IUNICentraleElettricaItemPtr le = z.GetCentraleElettrica();
        const engine::IUNICentraleElettricaPtr ce = le ? le->GetCentraleElettrica() : nullptr;
        if (!ce || !ce->GetGeneratori() || ce->GetGeneratori()->GetCount() == 0) return;
        const engine::IUNICentraliTermicheItemsPtr links = z.GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const engine::IUNICentraleTermicaPtr c = links->GetItem(k)->GetCentraleTermica();
            const engine::IUNICentraleElettricaItemPtr lc = c ? c->GetCentraleElettrica() : nullptr;
            if (lc && lc->GetCentraleElettrica() == ce) {
                fv = true;
                return;
            }
        }
    });
    return fv ? 13 : 11;
}

int GetRenewableThermalType(const engine::IUNICertificazionePtr &C)
{
    int r = 11;
    const std::vector<engine::IUNICentraleTermicaPtr> centrali = venet::CentraliCertificate(C);
    for (const auto &c : centrali) {
        const engine::IUNIGeneratoriPtr gen = c->GetGeneratori();
        for (int g = 0; gen && g < gen->GetCount(); ++g) {
            const engine::IUNIGeneratorePtr x = gen->GetItem(g);
            // A collector that serves nothing does not count. Solar is settled over all plants
            // before the next loop, so that a biomass boiler or a ground-source heat pump listed
            // ahead of the collector in its plant is still seen beside it.
            if (x && std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(x) && !x->GetServizi().Empty()) {
                r = 16;
                break;
            }
        }
    }
    for (const auto &c : centrali) {
        const engine::IUNIGeneratoriPtr gen = c->GetGeneratori();
        for (int g = 0; gen && g < gen->GetCount(); ++g) {
            const engine::IUNIGeneratorePtr x = gen->GetItem(g);
            if (!x || x->GetServizi().Empty()) continue;
            if (std::dynamic_pointer_cast<engine::IUNIGeneratoreBiomasse>(x)) {
                // Code 14 is taken from the neutral 11 or kept. With solar already found, r is 16,
                // so a biomass boiler turns it into 11 and the search leaves that plant.
                if (r == 11 || r == 14) r = 14;
                else {
                    r = 11;
                    break;
                }
            }
            if (venet::PompaGeotermica(x)) {
                if (r == 11 || r == 15) r = 15;
                else {
                    r = 11;
                    break;
                }
            }
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Helpers of the file

int QualitaInvolucroVeneto(double E)
{
    // Dividing by a useful area of zero gives infinity or NaN, which must not reach the conversion
    // to int below.
    if (!std::isfinite(E))
        throw EWarning("Qualit\u00e0 dell'involucro non calcolabile: la superficie utile \u00e8 nulla.");
    const double classe = std::trunc(E / 10);
    // Each step of ten is a class, from 1 to 5: an E of 25 truncates to 2 and gives 3, a negative
    // one gives 1, and 87 is held at 4 and gives 5. The limits are applied to the double because
    // converting one that does not fit in an int is undefined.
    return 1 + int(std::min(4.0, std::max(0.0, classe)));
}

std::string JoinSopralluoghi(const std::string &S1, const std::string &S2, const std::string &S3)
{
    std::string r = S1;
    // Empty second and third texts add no line break: "1", "" and "3" give two lines, not three.
    for (const std::string *s : {&S2, &S3})
        if (!s->empty()) r += "\r\n" + *s;
    return r;
}

// Splits a free text into a registry entry and a remainder. For a residential building " legno "
// becomes "LEGNO" with Altra empty. A text not listed, or any text of another building, gives
// "ALTRO" and goes to Altra trimmed but with its own capitals.
void TipologiaCostruttivaVeneto(bool Residenziale, const std::string &Testo, std::string &Tipologia,
                                std::string &Altra)
{
    const std::string t = Trimmed(Testo);
    if (Residenziale)
        for (const char *voce : TipologieCostruttiveVeneto())
            if (venet::Maiuscolo(t) == voce) {
                Tipologia = voce;
                Altra.clear();
                return;
            }
    Tipologia = "ALTRO";
    Altra = t;
}

std::string TipoCertificatoreVeneto(const Variant &Tipo)
{
    // Null and numbers outside 1 to 4 both give an empty text rather than an error.
    if (Tipo.IsNullOrEmpty()) return {};
    switch (Tipo.AsInteger()) {
    case 1: return "eo";
    case 2: return "ta";
    case 3: return "em";
    case 4: return "os";
    default: return {};
    }
}

// ---------------------------------------------------------------------------
// The certificate

TAttestatoPrestazioneVeneto::TAttestatoPrestazioneVeneto(document::TDocument &Doc)
    : TAttestatoPrestazioneEnergetica(Doc, true)
{
    // The date is read through a replaceable function, so a caller can fix the day against which
    // CheckData measures the release date.
    Oggi = [] { return Date(); };
}

// Stores a proposal only where there is a value and the column is still empty, so neither a user's
// choice nor an earlier proposal is overwritten. The data set enters edit mode only when something
// is really written, which matters because SaveData decides by that mode whether to copy its
// columns.
void TAttestatoPrestazioneVeneto::Proponi(const char *Colonna, const Variant &Valore, bool &Modificato)
{
    if (Valore.IsNullOrEmpty() || !venet::Campo(Certificazioni, Colonna).IsNullOrEmpty()) return;
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
    Certificazioni.FieldByName(Colonna).SetValue(Valore);
    Modificato = true;
}

void TAttestatoPrestazioneVeneto::LoadData()
{
    // The base load must come first: the steps below work on the results, data sets and rows as it
    // leaves them, and correct two of its settings.
    TAttestatoPrestazioneEnergetica::LoadData();
    // "Solo ACS" cannot be chosen in the Veneto certificate.
    ServizioAbilitato[2] = false;
    // A certificate stored with the choice just disabled falls back to 0. This index counts the
    // classification choices and is not the service index of the loops below.
    if (ServiziClassificazione == 2) ServiziClassificazione = 0;

    bool modificato = false;
    if (Risultati) {
        using enum engine::TUNIServizio;
        const engine::TUNIServizio servizi[] = {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento};
        const char *colonne[] = {"VeNetTipoRiscaldamento", "VeNetTipoACS", "VeNetTipoRaffrescamento"};
        const char *combustibili[] = {"VeNetCombustibileRiscaldamento", "VeNetCombustibileACS",
                                      "VeNetCombustibileRaffrescamento"};
        const std::set<int> centralizzate = CentraliCentralizzate(Document);
        // s picks the columns and is also the Kind of the proposal functions, so the arrays above
        // must keep the order heating, hot water, cooling that the plant table's flags use.
        for (int s = 0; s < 3; ++s) {
            const auto generatori = GetServiceGenerators(Risultati, servizi[s]);
            Proponi(colonne[s], TipoImpiantoProposto(generatori, s, centralizzate), modificato);
            Proponi(combustibili[s], CombustibileProposto(generatori, s), modificato);
        }
        // This function and the next answer at least 11, never null, so both columns are filled on
        // the first load that has results.
        Proponi("VeNetRinnTipoElettrica", GetRenewableElectricType(Risultati), modificato);
        Proponi("VeNetRinnTipoTermica", GetRenewableThermalType(Risultati), modificato);
        // The years the document's generators hold, which the print reads too.
        const char *anni[] = {"AnnoInstallazioneRiscaldamento", "AnnoInstallazioneACS", "AnnoInstallazioneRaff"};
        for (int s = 0; s < 3; ++s) Proponi(anni[s], AnnoInstallazioneGeneratori(Document, Risultati, s), modificato);
    }
    // No cadastral rows of the certificate's own: the parcels and units the
    // building holds, which the print reads where the certificate has none.
    if (RigheCatastali.Count() == 0) {
        auto q = QueryCatastoCertificazione(Document.Connection, CertificationID());
        for (q->First(); !q->Eof(); q->Next()) {
            // One of the two numbers is enough to keep a row; CheckData later asks for the other.
            // A row with neither identifies no parcel.
            if (Trimmed(Text(q->FieldByName("Foglio").Value())).empty() &&
                Trimmed(Text(q->FieldByName("Particella").Value())).empty())
                continue;
            RigheCatastali.Aggiungi({{"ParentID", Variant(CertificationID())},
                                     {"Sezione", q->FieldByName("Sezione").Value()},
                                     {"Foglio", q->FieldByName("Foglio").Value()},
                                     {"Mappale", q->FieldByName("Particella").Value()},
                                     {"Subalterno", q->FieldByName("Subalterno").Value()}});
        }
    }

    const Variant intervento = venet::Campo(DatiGenerali, "TipoIntervento");
    const std::string stored = Text(venet::Campo(Certificazioni, "VeNetTipoRichiesta"));
    std::string richiesta = stored;
    // For intervention type 1 the request is imposed and locked, whatever was stored.
    if (!intervento.IsNullOrEmpty() && intervento.AsInteger() == 1) {
        richiesta = "nc";
        RichiestaAbilitata = false;
    } else {
        RichiestaAbilitata = true;
        // RichiesteOfferte reads RichiestaAbilitata, so the flag must be set before this call. A
        // stored "nc" whose intervention type is no longer 1 is not among the offers and becomes
        // "pp"; so does an empty request.
        const std::vector<std::string> offerte = RichiesteOfferte();
        if (std::find(offerte.begin(), offerte.end(), stored) == offerte.end()) richiesta = "pp";
    }
    // Compared with the stored value so that a load which changes nothing does not put the
    // certificate in edit mode.
    if (richiesta != stored) {
        if (!InEdit(Certificazioni)) Certificazioni.Edit();
        Certificazioni.FieldByName("VeNetTipoRichiesta").SetValue(richiesta);
        modificato = true;
    }
    (void)modificato;
}

std::vector<std::string> TAttestatoPrestazioneVeneto::RichiesteOfferte() const
{
    std::vector<std::string> r;
    // An enabled request offers the selectable codes; a locked one offers "nc" alone. LoadData
    // checks the stored code against this same list.
    for (const TRichiestaVeneto &t : RichiesteVeneto())
        if (RichiestaAbilitata ? t.Selezionabile : std::string(t.Codice) == "nc") r.push_back(t.Codice);
    return r;
}

void TAttestatoPrestazioneVeneto::SetTipoIlluminazione(const Variant &Tipo)
{
    // During a load the values come from the data themselves; letting such a call through would
    // write them back and could clear the year and the power.
    if (Loading) return;
    SetCertificazione("VeNetTipoIlluminazione", Tipo);
    // Only the explicit choice of no lighting clears the two details; null leaves them as they
    // are.
    if (!Tipo.IsNullOrEmpty() && Tipo.AsInteger() == 0) {
        SetCertificazione("VeNetAnnoIlluminazione", Variant::Null());
        SetCertificazione("VeNetPotenzaIlluminazione", Variant::Null());
    }
}

void TAttestatoPrestazioneVeneto::SaveData()
{
    // The national columns the print reads carry the Ve.Net. choices.
    if (InEdit(DatiGenerali) || InEdit(Certificazioni)) {
        if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
        const std::string tipologia =
            DescrizioneCodiceVeneto(TipologieEdilizieListaVeneto(), venet::Campo(DatiGenerali, "VeNetTipologiaEdilizia"));
        // The column holds a code, while the national one takes its text. An unknown or missing
        // code is stored as null and not as an empty text.
        DatiGenerali.FieldByName("TipologiaEdilizia").SetValue(tipologia.empty() ? Variant::Null() : Variant(tipologia));
        DatiGenerali.FieldByName("TipologiaCostruttiva").SetValue(venet::Campo(DatiGenerali, "VeNetTipologiaCostruttiva"));
        if (!InEdit(Certificazioni)) Certificazioni.Edit();
        Certificazioni.FieldByName("Provenienza").SetValue(venet::Campo(Certificazioni, "VeNetProvenienza"));
    }
    TAttestatoPrestazioneEnergetica::SaveData();
}

void TAttestatoPrestazioneVeneto::ReadImprovements()
{
    // Both results start from scratch, so a second export does not add the measures twice or keep
    // the totals of measures since removed.
    Interventi.clear();
    PrestazioneRaggiungibile = TInterventoVeneto();
    // A measure's class is read on this certificate's own scale, where the
    // building's class is: a class typed on another scale is not on it.
    ComputeClassIndex();
    const auto prestazione = [this](const Variant &Q, const Variant &Classe) {
        const double q = Q.IsNullOrEmpty() ? 0.0 : Q.AsFloat();
        std::string classe = Text(Classe);
        if (!Q.IsNullOrEmpty() && Classificazione) {
            // The class is worked out anew from the figure. If the index falls outside the scale,
            // or there is no figure or no scale, the stored class text is kept; a missing figure
            // is written as 0.
            const int i = IndiceClassePre2015(Classificazione, q);
            if (i >= 0 && i < Classificazione->GetCount()) classe = Classificazione->GetItem(i)->GetClasse();
        }
        return framework::ShortestNumberText(engine::RoundToDigits(2, q)) + "/" + classe;
    };
    const auto ritorno = [](const Variant &T) { return T.IsNullOrEmpty() ? 0 : T.AsInteger(); };
    // The stored rows as the base read them; a row without a name is no measure.
    for (const TRigaPre2015 &r : Raccomandazioni.Righe) {
        if (Trimmed(r.Nome).empty()) continue;
        Interventi.push_back({r.Nome, prestazione(r.Prestazione, r.Classe), ritorno(r.TempoRitorno)});
    }
    // The overall target is meaningful only with at least one named measure; without one it keeps
    // its default values, and CheckData does not look at it.
    if (!Interventi.empty()) {
        PrestazioneRaggiungibile.Prestazione = prestazione(Raccomandazioni.PER.Prestazione, Raccomandazioni.PER.Classe);
        PrestazioneRaggiungibile.TempoRitorno = ritorno(Raccomandazioni.PER.TempoRitorno);
    }
}

void TAttestatoPrestazioneVeneto::ReadPlants()
{
    const char *anni[] = {"AnnoInstallazioneRiscaldamento", "AnnoInstallazioneACS", "AnnoInstallazioneRaff"};
    for (size_t s = 0; s < 3; ++s) {
        TImpiantoVeneto &i = Impianti[s];
        i = TImpiantoVeneto();
        // A service is absent when its group is hidden or there are no results at all. Its other
        // fields then keep their defaults, and CheckData skips it.
        i.Assente = !GruppoVisibile[s] || !Risultati;
        if (i.Assente) continue;
        const Variant anno = venet::Campo(Certificazioni, anni[s]);
        // A missing year becomes 0, which lies outside the range CheckData accepts and is
        // therefore reported.
        i.Anno = anno.IsNullOrEmpty() ? 0 : anno.AsInteger();
        // The number the plants gave, not the text the dialog shows.
        i.Potenza = Potenze[s].IsNullOrEmpty() ? 0.0 : Potenze[s].AsFloat();
    }
}

std::string TAttestatoPrestazioneVeneto::CodiceISTATArchivio(const std::string &Nome, const std::string &Provincia) const
{
    // When this function is set it replaces the archive altogether, so the lookup can run without
    // a document manager.
    if (CodiceISTATComune) return CodiceISTATComune(Nome, Provincia);
    auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner());
    if (!manager) return {};
    std::error_code error;
    // Tested before the archive is asked for. The form with an error code does not throw, so an
    // unreachable path simply gives an empty answer, which CheckData reports as a municipality not
    // found.
    if (!std::filesystem::is_regular_file(manager->GetBaseArchiveFileName(1), error)) return {};
    // A name listed twice in a province must not stop the check: the first row answers.
    const Variant v = db::LookupValue(manager->GetBaseArchiveDatiClimatici()->Connection,
                                      "SELECT TOP 1 CodiceISTAT FROM Comuni WHERE Nome = ? AND Provincia = ? AND "
                                      "CodiceISTAT IS NOT NULL ORDER BY ID",
                                      Variant::Array({Variant(Nome), Variant(Provincia)}));
    return Trimmed(Text(v));
}

// The column's type decides how it is read: a true Boolean gives the visit's own number, so N = 2
// gives "2", and any other type gives its trimmed text. A missing column, null or false gives an
// empty text.
std::string TAttestatoPrestazioneVeneto::TestoSopralluogo(int N) const
{
    const db::TField *f = Certificazioni.FindField("Sopralluogo" + std::to_string(N));
    if (!f || f->IsNull()) return {};
    if (f->DataType() == db::FieldType::Boolean) return f->AsBoolean() ? std::to_string(N) : std::string();
    return Trimmed(f->AsString());
}

// Collects the complaints and throws them as one EWarning, so the user sees them together instead
// of one per attempt. It reads Interventi, PrestazioneRaggiungibile and Impianti as they stand, so
// ReadImprovements and ReadPlants must have run on the current data.
void TAttestatoPrestazioneVeneto::CheckData() const
{
    std::vector<std::string> l;
    const auto gen = [&](const char *n) { return venet::Campo(DatiGenerali, n); };
    const auto cert = [&](const char *n) { return venet::Campo(Certificazioni, n); };
    // Stricter than IsNullOrEmpty: a text of blanks counts as empty too.
    const auto vuoto = [](const Variant &v) { return Trimmed(Text(v)).empty(); };
    const auto intero = [](const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); };

    if (vuoto(gen("Indirizzo"))) l.push_back("Indirizzo dell'edificio mancante");
    if (vuoto(gen("Civico"))) l.push_back("Civico dell'edificio mancante");
    for (int i = 0; i < RigheProprietari.Count(); ++i) {
        const auto p = [&](const char *n) { return RigheProprietari.Valore(i, n); };
        if (vuoto(p("Cognome")) || vuoto(p("Nome")) || vuoto(p("Indirizzo")) || vuoto(p("Civico")) ||
            vuoto(p("Provincia"))) {
            l.push_back("Dati proprietari incompleti");
            // The message names no owner, so one is enough. Leaving the loop also means that the
            // municipalities of this owner and of those after it are not looked up.
            break;
        }
        if (CodiceISTATArchivio(Trimmed(Text(p("Comune"))), Trimmed(Text(p("Provincia")))).empty())
            l.push_back("Comune del proprietario " + Text(p("Cognome")) + " " + Text(p("Nome")) + " non trovato");
    }
    for (const TInterventoVeneto &i : Interventi)
        if (i.TempoRitorno < 0 || i.TempoRitorno > 9)
            l.push_back("Intervento " + i.Testo + " non valido: il tempo di ritorno deve essere compreso tra 1 e 9");
    if (!Interventi.empty() && (PrestazioneRaggiungibile.TempoRitorno < 0 || PrestazioneRaggiungibile.TempoRitorno > 9))
        l.push_back("Prestazione energetica raggiungibile non valida: il tempo di ritorno deve essere compreso tra 1 e 9");
    // A missing year reads as 0 and so fails the range test without a check of its own; the same
    // holds for the number of apartments below.
    const int anno = intero(gen("AnnoCostruzione"));
    if (anno < 1000 || anno > 2050) l.push_back("Specificare un anno di costruzione valido (1000 < anno < 2050)");
    const int appartamenti = intero(cert("NumeroAppartamenti"));
    if (appartamenti < 1 || appartamenti > 2000)
        l.push_back("Specificare un numero di appartamenti valido (0 < numero < 2000)");
    if (gen("TipoSoggettoCertificatore").IsNullOrEmpty()) l.push_back("Specificare la tipologia del soggetto certificatore");
    if (vuoto(gen("CodiceISTAT"))) l.push_back("Codice ISTAT del comune");
    if (RigheCatastali.Count() == 0) l.push_back("Specificare i dati catastali");
    for (int i = 0; i < RigheCatastali.Count(); ++i) {
        if (vuoto(RigheCatastali.Valore(i, "Foglio"))) l.push_back("Specificare il foglio nei dati catastali");
        if (vuoto(RigheCatastali.Valore(i, "Mappale"))) l.push_back("Specificare il mappale nei dati catastali");
    }
    if (vuoto(cert("VeNetProvenienza"))) l.push_back("Provenienza dati di ingresso");
    // Anno, Tipo and Comb are texts for the messages, while TipoCol and CombCol name the columns
    // to test. The rows must follow the order of Impianti, since one index serves both.
    const struct {
        const char *Anno, *Tipo, *TipoCol, *Comb, *CombCol;
    } impianti[] = {
        {"Impianto di riscaldamento", "Tipo Riscaldamento", "VeNetTipoRiscaldamento", "Combustibile Riscaldamento",
         "VeNetCombustibileRiscaldamento"},
        {"Impianto ACS", "Tipo ACS", "VeNetTipoACS", "Combustibile ACS", "VeNetCombustibileACS"},
        {"Impianto di raffrescamento", "Tipo Raffrescamento", "VeNetTipoRaffrescamento", "Combustibile Raffrescamento",
         "VeNetCombustibileRaffrescamento"},
    };
    for (size_t s = 0; s < 3; ++s) {
        if (Impianti[s].Assente) continue;
        if (Impianti[s].Anno < 1000 || Impianti[s].Anno > 2050)
            l.push_back(std::string(impianti[s].Anno) +
                        ": specificare un anno di installazione valido (1000 < anno < 2050)");
        if (cert(impianti[s].TipoCol).IsNullOrEmpty()) l.push_back(impianti[s].Tipo);
        if (cert(impianti[s].CombCol).IsNullOrEmpty()) l.push_back(impianti[s].Comb);
    }
    const Variant luce = cert("VeNetTipoIlluminazione");
    // A lighting type that was never chosen is not reported and asks for no details, just like
    // code 0.
    if (!luce.IsNullOrEmpty() && luce.AsInteger() != 0) {
        if (cert("VeNetAnnoIlluminazione").IsNullOrEmpty()) l.push_back("Anno Illuminazione");
        if (cert("VeNetPotenzaIlluminazione").IsNullOrEmpty()) l.push_back("Potenza Illuminazione");
    }
    if (gen("VeNetTipologiaEdilizia").IsNullOrEmpty()) l.push_back("Specificare la tipologia edilizia");
    if (vuoto(gen("VeNetTipologiaCostruttiva"))) l.push_back("Specificare la tipologia costruttiva");
    const Variant rilascio = cert("DataRilascio");
    const double oggi = std::floor(Oggi ? Oggi() : Date());
    // Both sides are cut to whole days, so a release at any hour of today is accepted and the
    // comparison with yesterday still fails. A missing date is reported with the same message.
    if (rilascio.IsNullOrEmpty() || std::floor(rilascio.AsDateTime()) < oggi)
        l.push_back("Specificare una data di rilascio non antecedente alla data odierna");
    if (l.empty()) return;
    std::string m = "Alcuni dati sono mancanti o incompleti:\r\r";
    for (const std::string &s : l) m += s + "\r\n";
    throw EWarning(m);
}

void TAttestatoPrestazioneVeneto::Esporta(const std::string &FileName)
{
    // The order matters: the two reading steps fill what CheckData examines, and nothing is
    // exported until it has returned without throwing.
    CheckStampa();
    ReadImprovements();
    ReadPlants();
    CheckData();
    // Only the export itself is wrapped. The warnings of the steps above reach the caller with
    // their own text, without the heading about export errors.
    try {
        ExportXML(FileName);
    } catch (const std::exception &e) {
        throw EWarning(std::string("Si sono verificati degli errori nella funzione di esportazione\r\n") + e.what());
    }
}

} // namespace kelvo::certificates
