// The complete national certificate XML: general data, site and climate,
// and the building with its dwelling units and rooms.
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/CertificatesLocali.h"
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "document/dmDocument.h"
#include "engine/core/BilancioElettrico.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/UTA.h"
#include "engine/rules/Certificazioni.h"
#include "framework/dmArchiveBase.h"
#include "framework/KelvoUtils.h"
#include "framework/dmDocsManager.h"
#include "document/LayoutModel.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace kelvo::certificates {

using engine::TUNITipoStruttura;

namespace {

using impianti::Numero;
using impianti::Intero;
using impianti::Testo;
using impianti::Anno;

// Null or empty database values read as 0, so an unfilled field gives a number and not a failed
// conversion. Int does the same for whole numbers.
double Reale(const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }
int Int(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); }

// Turns a date serial, whole days plus a fraction for the time, into XML text. Zero means no date
// and gives an empty string; a whole number gives the date alone, anything else date and time.
std::string Data(double d)
{
    if (d == 0) return {};
    const DateParts p = DecodeDate(d);
    char b[40];
    const double frac = d - std::floor(d);
    if (frac == 0) {
        std::snprintf(b, sizeof b, "%.4d-%.2d-%.2d", p.year, p.month, p.day);
    } else {
        // The fraction becomes whole milliseconds first and is then split by integer division:
        // 0.75 is 64800000, written as T18:00:00.000. Rounding keeps floating-point noise from
        // dropping a millisecond.
        long ms = std::lround(frac * 86400000.0);
        std::snprintf(b, sizeof b, "%.4d-%.2d-%.2dT%.2ld:%.2ld:%.2ld.%.3ld", p.year, p.month, p.day, ms / 3600000,
                      ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    }
    return b;
}

// Writes twelve values whatever it is given; a null series becomes twelve zeros, so the element
// keeps its full length. Months count from 1.
void Serie(const IXMLNodePtr &parent, const std::string &name, const engine::IUNIDoubleCollectionPtr &s)
{
    const IXMLNodePtr e = parent->AddChild(name);
    for (int m = 1; m <= 12; ++m) Numero(e, "valore", s ? s->GetValue(m) : 0.0, 4);
}

// The XML codes follow their own order, so the enum must not be cast: an extension is 2, while the
// smaller demolition is 3. Kinds not listed give 0.
int TipologiaIntervento(engine::TUNITipoIntervento t)
{
    using enum engine::TUNITipoIntervento;
    switch (t) {
    case ueInterventoDemolizioneSup1000: return 1;
    case ueInterventoDemolizioneInf1000: return 3;
    case ueInterventoRistrutturazione1000: return 4;
    case ueInterventoAmpliamento: return 2;
    case ueInterventoRistrutturazione: return 5;
    default: return 0;
    }
}

// Structures that face outside enter the envelope sums at once; for the rest TSommeInvolucro looks
// at what lies on the other side.
bool Esterno(TUNITipoStruttura t)
{
    return t == TUNITipoStruttura::uetsPareteEsterna || t == TUNITipoStruttura::uetsPavimentoEsterno ||
           t == TUNITipoStruttura::uetsSoffittoEsterno;
}

// The envelope sums of the building's summary, gathered room by room.
struct TSommeInvolucro {
    // Areas and area-weighted transmittances, opaque and glazed. The mean is taken at the end as a
    // quotient: 10 at U 0.3 and 30 at U 0.5 give 18 / 40 = 0.45, where averaging the two U values
    // would give 0.4.
    double Aop = 0, UAop = 0, Agl = 0, UAgl = 0;

    // Adds one structure with its doors and windows, or nothing if the structure does not bound
    // the heated volume. The return comes before any sum is touched, so the openings are left out
    // along with their wall.
    void Aggiungi(const engine::IUNILocaleStruttura &s)
    {
        TUNITipoStruttura tipo{};
        if (!s.GetTipoStruttura(tipo)) return;
        if (!Esterno(tipo)) {
            const engine::IUNILocalePtr adiacente = s.GetLocaleAdiacente();
            const engine::IUNIZonaTermicaPtr zona = adiacente ? adiacente->GetZona() : nullptr;
            // An inner structure counts when the zone beyond it is known and unheated. One towards
            // a heated zone, or without an adjacent room or zone, is left out.
            if (!zona || zona->GetRiscaldata()) return;
        }
        Aop += s.GetArea();
        UAop += s.GetU() * s.GetArea();
        // Doors belong to the opaque part, each with its own area and U.
        if (const auto porte = s.GetPorte())
            for (int i = 0; i < porte->GetCount(); ++i) {
                const auto p = porte->GetItem(i);
                Aop += p->GetArea();
                if (const auto tipoPorta = p->GetPorta()) UAop += tipoPorta->GetU() * p->GetArea();
            }
        if (const auto finestre = s.GetFinestre())
            for (int i = 0; i < finestre->GetCount(); ++i) {
                const engine::IUNIFinestraPtr w = finestre->GetItem(i)->GetFinestra();
                // An item without a window behind it has no U to weigh, so its area is left out as
                // well.
                if (!w) continue;
                // The glazed surfaces are the whole windows, frames included,
                // with their Uw, as the calculation takes them.
                const double area = finestre->GetItem(i)->GetArea();
                Agl += area;
                UAgl += w->GetU() * area;
                // These two parts are opaque, so they go into the opaque sums and not the glazed
                // ones. The casts bring both pointers to one base type, which lets a single list
                // and loop handle them; an absent part is null and skipped.
                for (const engine::IUNIFinestraItem *parte :
                     {static_cast<const engine::IUNIFinestraItem *>(w->GetCassonetto().get()),
                      static_cast<const engine::IUNIFinestraItem *>(w->GetSottofinestra().get())})
                    if (parte) {
                        Aop += parte->GetA();
                        UAop += parte->GetA() * parte->GetU();
                    }
            }
    }
};

// The first link of the zone whose plant serves heating, and that plant.
engine::IUNICentraleTermicaPtr CentraleRiscaldamento(const engine::IUNICentraleTermicaItem &link)
{
    // Looks at a single link and returns null both when it has no plant and when the plant does
    // not heat. Callers walk the zone's links themselves and choose whether to stop at the first
    // match.
    const engine::IUNICentraleTermicaPtr c = link.GetCentraleTermica();
    return c && c->GetServizi().Contains(engine::TUNIServizio::ueServizioRiscaldamento) ? c : nullptr;
}

}  // namespace

void NumeroPiani(const layout::TKelvoManager &Layout, int &Complessivi, int &FuoriTerra)
{
    // Both counts start from the full number and the loop takes away from the second. With floors
    // at -3, 0 and 3 and the ground at 0, the first is not tested, the second is dropped and the
    // third stays: 3 in all, 2 above.
    Complessivi = FuoriTerra = Layout.GetFloorCount();
    // Floors after the first that lie at or below the ground are not above it.
    for (int i = 1; i < Layout.GetFloorCount(); ++i)
        if (Layout.GetFloor(i).Quota() <= Layout.LivelloTerreno()) --FuoriTerra;
}

// Without a layout, the storeys are the floors the certificate's rooms are on,
// as the summer hand-off counts them; those above ground are numbered from 0.
// A room without its floor leaves the count unknown: its names are returned.
static std::vector<std::string> PianiLocali(document::TDocument &Doc, int Certificazione, int &Complessivi,
                                            int &FuoriTerra)
{
    // Rooms are reached from the certificate through its units and their zones; Tree supplies the
    // names. Ordering by ID lists the rooms without a floor in a stable order in the message.
    auto q = db::NewSQLQuery(Doc.Connection,
                             "SELECT Stanze.Piano, Tree.Nome FROM (([Zone] INNER JOIN "
                             "Certificazioni_Subalterni ON [Zone].ParentID = Certificazioni_Subalterni.SubalternoID) "
                             "INNER JOIN Stanze ON Stanze.ParentID = [Zone].ID) INNER JOIN Tree ON Tree.ID = Stanze.ID "
                             "WHERE Certificazioni_Subalterni.CertificazioneID = ? ORDER BY Tree.ID",
                             Variant(Certificazione));
    q->Open();
    // A set, because many rooms share a floor: rooms on -1, 0, 0 and 1 give 3 storeys, of which 2
    // are numbered from 0 up.
    std::set<int> piani;
    std::vector<std::string> senzaPiano;
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant piano = q->FieldByName("Piano").Value();
        // A null floor is kept apart from floor 0, which is a valid value; reading null as 0 would
        // hide the gap.
        if (piano.IsNullOrEmpty()) senzaPiano.push_back(q->FieldByName("Nome").AsString());
        else piani.insert(piano.AsInteger());
    }
    Complessivi = int(piani.size());
    FuoriTerra = int(std::count_if(piani.begin(), piani.end(), [](int p) { return p >= 0; }));
    return senzaPiano;
}

// Returns an empty text when both counts are known, otherwise the message for the user. The caller
// must test the text before using the counts, since they may be incomplete.
std::string PianiEdificio(document::TDocument &Doc, int Certificazione, int &Complessivi, int &FuoriTerra)
{
    Complessivi = FuoriTerra = 0;
    const Variant cad = Doc.DatiGenerali.FieldByName("CAD").Value();
    // The layout is used when the document is flagged as drawn and its storage really exists. If
    // either is lacking, the count falls back to the rooms.
    if (!cad.IsNullOrEmpty() && cad.AsBoolean())
        if (layout::TKelvoLayoutStorage *storage = Doc.LayoutStorage()) {
            NumeroPiani(storage->Manager(), Complessivi, FuoriTerra);
            return {};
        }
    const std::vector<std::string> senzaPiano = PianiLocali(Doc, Certificazione, Complessivi, FuoriTerra);
    // No rooms at all also leaves no names, so the count is tested too; otherwise a building of 0
    // storeys would pass.
    if (senzaPiano.empty() && Complessivi > 0) return {};
    std::string nomi;
    for (const std::string &n : senzaPiano) nomi += (nomi.empty() ? "" : ", ") + n;
    // The wording follows the list: one name takes the singular, several the plural joined by
    // commas, and none a general phrase for all rooms of the building.
    return "Numero di piani dell'edificio: indicare il \"Piano di riferimento\" " +
           (nomi.empty() ? std::string("dei locali dell'edificio")
                         : (senzaPiano.size() == 1 ? "del locale " : "dei locali ") + nomi) +
           " (pulsante \"Dati calcolo estivo\" della pagina del locale" +
           // The button shows only with a method for the summer loads.
           (Doc.HasMetodoCalcoloEstivo() ? std::string(")")
                                         : std::string(", visibile scegliendo i \"Carichi estivi\" nel metodo di calcolo)"));
}

// Writes identification, site and monthly climate from three sources: the document's general data,
// the certificate's row and the engine. It throws EWarning when the storeys cannot be counted, at
// which point the elements before them have already been added to the node.
void TEsportazioneXMLCompleto::WriteDatiGenerali(const IXMLNodePtr &datiCalcolo)
{
    document::TDocument &doc = *Document;
    const auto gen = [&](const char *n) { return doc.DatiGenerali.FieldByName(n).Value(); };
    // A column name cannot be a bound parameter, so it is joined into the SQL; the calls below
    // pass literals. Only the ID is bound.
    const auto cert = [&](const char *n) {
        return db::LookupValue(doc.Connection, std::string("SELECT ") + n + " FROM Certificazioni WHERE ID = ?",
                               Variant(CertificationID));
    };
    const IXMLNodePtr g = datiCalcolo->AddChild("datiGenerali");
    Intero(g, "tipologiaEdilizia", Int(cert("ERTipologiaEdilizia")));
    Intero(g, "tipologiaCostruttiva", Int(cert("ERCaratteristicheCostruttive")));
    Intero(g, "tipologiaIntervento", TipologiaIntervento(Engine->GetTipoIntervento()));
    // Of the project or from a survey, as the APE print ticks it.
    const bool rilievo = DatiIngressoAPE(cert("DatiIngresso"), Engine->GetTipoIntervento()) == kDatiIngressoRilievo;
    Intero(g, "proceduraCalcolo", rilievo ? 1 : 0);
    Intero(g, "metodoCalcolo", rilievo ? 1 : 0);
    // The null test comes before the conversion to boolean, and an unset field counts as net
    // measures, written 0.
    Intero(g, "superficiCalcolo", !gen("MisureLorde").IsNullOrEmpty() && gen("MisureLorde").AsBoolean() ? 1 : 0);
    Testo(g, "codiceISTAT", Text(gen("CodiceISTAT")));
    std::string regione;
    // The region is stored as a code and its name lives in the archive database, reached through
    // the document's owner. If the owner is not a TDocsManager or has no archive, the element gets
    // an empty text.
    if (auto *m = dynamic_cast<framework::TDocsManager *>(doc.Owner()))
        if (framework::TArchiveBase *a = m->GetArchiveData())
            regione = Text(db::LookupValue(a->Connection, "SELECT Nome FROM Regioni WHERE ID = ?",
                                              Variant(std::atoi(Text(gen("Regione")).c_str()))));
    Testo(g, "regione", regione);
    Testo(g, "comune", Text(gen("Comune")));
    Testo(g, "indirizzo", Text(gen("Indirizzo")));
    const std::string civico = Text(gen("Civico"));
    // An empty street number is replaced, so the element always has content.
    Testo(g, "civico", civico.empty() ? "snc" : civico);
    int piani = 0, pianiRiscaldati = 0;
    // The check stands before the two counts are written, so an unknown number of storeys stops
    // the export and never reaches the XML.
    if (const std::string manca = PianiEdificio(doc, CertificationID, piani, pianiRiscaldati); !manca.empty())
        throw EWarning(manca);
    Intero(g, "nPianiComplessivi", piani);
    Intero(g, "nPianiFTRisc", pianiRiscaldati);
    // The permit's date as the certifier typed it (the Legge 10 prints the same);
    // none typed, none written: the schema asks for it only after permitted works.
    const Variant permesso = gen("DataConcessione");
    // Rounding down to the whole day removes any time of day, without which Data would add a time
    // part.
    if (!permesso.IsNullOrEmpty()) Testo(g, "dataTitoloAbilitativo", Data(std::floor(permesso.AsDateTime())));
    Intero(g, "gradiGiorno", Int(gen("GradiGiorno")));
    Testo(g, "zonaClimatica", Text(gen("Zona")));
    // Y is the latitude and X the longitude; swapping them would still give plausible numbers.
    Numero(g, "latitudineGIS", Reale(cert("CoordinateGISY")), -1);
    Numero(g, "longitudineGIS", Reale(cert("CoordinateGISX")), -1);
    // Altitude is rounded to the nearest whole number, not cut: 123.6 becomes 124.
    Intero(g, "altitudine", std::lround(Reale(gen("Altitudine"))));
    const IXMLNodePtr t = g->AddChild("temperatureMedieMensili");
    const engine::TUNIMonthValues temperature = doc.TempEsterneMensili();
    for (int m = 1; m <= 12; ++m) Numero(t, "valore", temperature[m], 4);
    const IXMLNodePtr u = g->AddChild("UmiditaRelativaMensile");
    const engine::TUNIMonthValues umidita = doc.UmiditaRelativeMensili();
    for (int m = 1; m <= 12; ++m) Numero(u, "valore", umidita[m], 4);
    const IXMLNodePtr irr = g->AddChild("Irradiazioni");
    // The engine keeps one series for each pair of orientations symmetrical about the north-south
    // axis, so north-east and north-west, east and west, and south-east and south-west are written
    // from the same data.
    Serie(irr, "nord", Engine->GetIsolN());
    Serie(irr, "nordEst", Engine->GetIsolNEO());
    Serie(irr, "Est", Engine->GetIsolEO());
    Serie(irr, "SudEst", Engine->GetIsolSEO());
    Serie(irr, "SudOvest", Engine->GetIsolSEO());
    Serie(irr, "Ovest", Engine->GetIsolEO());
    Serie(irr, "NordOvest", Engine->GetIsolNEO());
    Serie(irr, "orizzontale", Engine->GetIsolH());
    // South is added for Emilia-Romagna alone and comes after the horizontal series.
    if (EmiliaRomagna()) Serie(irr, "Sud", Engine->GetIsolS());
}

// Walks units, zones and rooms once, writing each room as it goes while gathering the totals of
// the unit and of the building. The totals can therefore be written only after the loops, and the
// photovoltaic section closes the node.
void TEsportazioneXMLCompleto::WriteFabbricato(const IXMLNodePtr &datiCalcolo)
{
    const IXMLNodePtr f = datiCalcolo->AddChild("fabbricato");
    const bool er = EmiliaRomagna();
    TSommeInvolucro somme;
    double volumeTotale = 0, portata = 0, recupero = 0;
    // The value -1 means that no zone has set a ventilation code yet; the codes proper start at 0.
    int ventilazione = -1, nZone = 0;
    const engine::IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr unita = items->GetItem(i)->GetSubalterno();
        if (!unita) continue;
        const IXMLNodePtr sub = f->AddChild("subEdificio");
        const IXMLNodePtr ident = sub->AddChild("identificativo");
        Testo(ident, "id", std::to_string(unita->GetID()));
        Testo(ident, "descrizione", ReadTreeNodeName(unita->GetID()));
        Intero(sub, "classificazioneDPR412", static_cast<int>(Certificazione->GetClasse()));
        // Placeholders: their totals are known once the rooms are written.
        const IXMLNodePtr superficie = sub->AddChild("superficieNetta");
        superficie->SetText("0");
        const IXMLNodePtr volume = sub->AddChild("volumeNetto");
        volume->SetText("0");
        // Created after the two placeholders, so the unit's totals precede the list of rooms in
        // the XML.
        const IXMLNodePtr locali = sub->AddChild("listaLocali");
        double area = 0, vol = 0;
        const engine::IUNIZoneTermichePtr zone = unita->GetZoneTermiche();
        nZone += zone->GetCount();
        for (int k = 0; k < zone->GetCount(); ++k) {
            auto *z = dynamic_cast<engine::TUNIZonaTermica *>(zone->GetItem(k).get());
            if (!z) continue;
            // The zone's useful area is the base for sharing the zone's figures among its rooms.
            const double ratioBase = z->GetSuperficieUtile();
            // Annual latent energy of the heating and the cooling side together, computed once per
            // zone and shared out by room below.
            const double latente = Anno(z->GetQHhumnd()) + Anno(z->GetQChumnd());
            const engine::IUNILocaliPtr stanze = z->GetLocali();
            for (int r = 0; r < stanze->GetCount(); ++r) {
                const engine::IUNILocalePtr stanza = stanze->GetItem(r);
                const IXMLNodePtr l = locali->AddChild("locale");
                const IXMLNodePtr li = l->AddChild("identificativo");
                // For Emilia-Romagna the room carries its zone's ID, so rooms of one zone share an
                // identifier there; elsewhere it is the room's own.
                Intero(li, "id", er ? z->GetID() : stanza->GetID());
                Testo(li, "descrizione", ReadTreeNodeName(stanza->GetID()));
                const double a = stanza->GetArea(), v = stanza->GetVolume();
                area += a;
                vol += v;
                Numero(l, "superficieNetta", a, 4);
                Numero(l, "volumeNetto", v, 4);
                Numero(l, "altezzaNettaMedia", v / a, 4);
                const IXMLNodePtr trasmissione = l->AddChild("trasmissione");
                const engine::IUNILocaleStrutturePtr strutture = stanza->GetStrutture();
                // Each pass hands the room's whole set of structures to WriteConfine with one kind
                // of boundary, so the order of this list is the order of the calls.
                for (const char *confine : {"confineEsterno", "confineAmbienteNonClimatizzato",
                                            "confineAmbienteClimatizzato", "confineTerreno", "confineInterno"})
                    WriteConfine(confine, trasmissione, *strutture, *z);
                // Every room's structures enter the building's summary.
                for (int s = 0; s < strutture->GetCount(); ++s) somme.Aggiungi(*strutture->GetItem(s));
                const IXMLNodePtr vent = l->AddChild("ventilazione");
                Numero(vent, "ricambiAria", z->GetRicambi(), 4);
                Numero(vent, "portataAria", z->Getqve0(), 4);
                // The room's part of the zone by floor area: a room of 20 in a zone of 80 takes
                // 0.25, so internal gains of 400 give it 100.
                const double quota = a / ratioBase;
                const IXMLNodePtr apporti = l->AddChild("apportiInterni");
                Numero(apporti, "caricoSensibile", z->GetPhiint() * quota, -1);
                Numero(apporti, "caricoLatente", latente * quota, -1);
                Numero(apporti, "produzioneVapore", z->GetGwv() * quota, -1);
                // Rooms without installed lighting power get no lighting node.
                if (stanza->GetPill() > 0) {
                    const IXMLNodePtr ill = l->AddChild("illuminazione");
                    Numero(ill, "potenzaInstallata", stanza->GetPill(), 4);
                    Numero(ill, "fattoreLuceDiurna", FattoreLuceDiurna(stanza->GetD()), 4);
                }
                // The heating zone is written for each room without a test, while the other
                // services appear only if a plant provides them. All refer to the same zone ID.
                const IXMLNodePtr zl = l->AddChild("zone");
                Intero(zl->AddChild("zoneH"), "idZonaH", z->GetID());
                // The numbers are the service codes of ZoneHasPlantService, where cooling is 2 and
                // hot water 1. The rows are in the order the elements are written, not in numeric
                // order.
                const struct {
                    int Servizio;
                    const char *Nome, *Id;
                } servizi[] = {{2, "zoneC", "idZonaC"}, {1, "zoneW", "idZonaW"}, {3, "zoneV", "idZonaV"},
                               {4, "zoneL", "idZonaL"}};
                for (const auto &s : servizi)
                    if (ZoneHasPlantService(*z, s.Servizio)) Intero(zl->AddChild(s.Nome), s.Id, z->GetID());
            }
            // The zone's ventilation, flow and heat recovery.
            portata += z->Getqve0();
            // From here on the work is per zone, outside the loop over the rooms, so that a zone
            // with several rooms counts once in the flow total.
            const engine::IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
            // Merges the zones into one code: the first sets it, an equal one keeps it and a
            // different one makes it 3. Zones giving 0, 1 and 1 run through 0, 3 and 3, because 3
            // never matches the codes 0 to 2 passed here.
            const auto imposta = [&](int codice) { ventilazione = ventilazione == -1 ? codice : (ventilazione == codice ? codice : 3); };
            switch (z->GetTipoVentilazione()) {
            case engine::TUNITipoVentilazione::ueVentilazioneNaturale: imposta(0); break;
            case engine::TUNITipoVentilazione::ueVentilazioneMeccanica:
                // The zone's first heating plant decides: 2 if its air handling unit humidifies
                // with the heating coil, 1 otherwise. The break leaves this loop, so later plants
                // cannot turn the code into 3.
                for (int c = 0; links && c < links->GetCount(); ++c)
                    if (const auto centrale = CentraleRiscaldamento(*links->GetItem(c))) {
                        const bool umidifica =
                            centrale->GetHasUTA() && centrale->GetUTA() && centrale->GetUTA()->GetBatteriaRiscaldamentoUmidifica();
                        imposta(umidifica ? 2 : 1);
                        break;
                    }
                break;
            case engine::TUNITipoVentilazione::ueVentilazioneIbrida:
                if (ventilazione == -1) ventilazione = 3;
                break;
            }
            for (int c = 0; links && c < links->GetCount(); ++c)
                if (const auto centrale = CentraleRiscaldamento(*links->GetItem(c))) {
                    const auto uta = centrale->GetHasUTA() ? centrale->GetUTA() : nullptr;
                    // Heat recovery is that of the air handling unit when it has a heating coil;
                    // in all other cases the zone's own value is used.
                    recupero += uta && uta->GetBatteriaRiscaldamento() ? uta->GetetaRec() : z->GetetaV();
                }
        }
        // Replaces the placeholder zeros, now that all rooms of the unit have been added up.
        superficie->SetText(NumeroXMLCompleto(area, 4));
        volume->SetText(NumeroXMLCompleto(vol, 4));
        volumeTotale += vol;
    }
    // Net area, envelope area and gross volume come from the certificate, whereas the net volume
    // is the sum of the rooms just written.
    Numero(f, "superficieNetta", Certificazione->GetSuperficieUtile(), 4);
    Numero(f, "volumeNetto", volumeTotale, 4);
    Numero(f, "superficieLordaDisperdente", Certificazione->GetSuperficieDisperdente(), 4);
    Numero(f, "volumeLordoClimatizzato", Certificazione->GetVolumeLordo(), 4);
    const IXMLNodePtr sintesi = f->AddChild("altriDatiSintetici");
    Numero(sintesi, "superficieOpacaTotale", somme.Aop, 2);
    Numero(sintesi, "superficieVetrataTotale", somme.Agl, 2);
    Numero(sintesi, "superficieOpacaTrasmittanzaMedia", somme.UAop / somme.Aop, 4);
    // A building without windows would divide 0 by 0; it gets a tiny positive value instead.
    Numero(sintesi, "superficieVetrataTrasmittanzaMedia", somme.Agl == 0 ? 0.0001 : somme.UAgl / somme.Agl, 4);
    Numero(sintesi, "portataVentilazioneEffettivaTotale", portata, 4);
    Intero(sintesi, "tipologiaVentilazione", ventilazione);
    Numero(sintesi, "efficienzaRecuperoMedia", recupero / nZone, 2);
    WriteFotovoltaico(f);
}

// The photovoltaic panels of the electric plants serving the certified
// zones, directly or through their heating plants (each plant once), and the
// electricity the zones used and exported: the production is the two together.
void TEsportazioneXMLCompleto::WriteFotovoltaico(const IXMLNodePtr &fabbricato)
{
    using engine::TUNIServizio;
    // Both nodes stay null until the first electric plant is met, and that doubles as the sign of
    // whether there is anything to write.
    IXMLNodePtr fotovoltaico, pannelli;
    // IDs of the plants already handled, since several zones, or a zone and its heating plant, may
    // lead to the same one.
    std::set<int> centrali;
    // Thirteen entries so that months 1 to 12 index directly; entry 0 is not used.
    struct TMese {
        double L = 0, W = 0, C = 0, H = 0, V = 0, Prodotta = 0, Esportata = 0;
    } mesi[13];
    // Called for every path from a zone to an electric plant; a missing link or plant is ignored.
    const auto pannelliDi = [&](const engine::IUNICentraleElettricaItemPtr &link) {
        const engine::IUNICentraleElettricaPtr centrale = link ? link->GetCentraleElettrica() : nullptr;
        if (!centrale) return;
        // The section is opened as soon as a plant exists, before its generators are looked at. A
        // plant without panels thus still yields an empty list and the results.
        if (!fotovoltaico) {
            fotovoltaico = fabbricato->AddChild("fotovoltaico");
            pannelli = fotovoltaico->AddChild("listaPannelli");
        }
        const engine::IUNIGeneratoriFVPtr generatori = centrale->GetGeneratori();
        // The insertion both records the plant and tells whether it is new. It comes first in the
        // condition, so a plant without generators is remembered too.
        if (!centrali.insert(centrale->GetID()).second || !generatori || generatori->GetCount() == 0) return;
        const engine::IUNIGeneratoreFVPtr g = generatori->GetItem(0);
        const IXMLNodePtr p = pannelli->AddChild("pannelli");
        Numero(p, "superficiePannelli", g->GetSuperficieCaptazione(), 4);
        // Tilt and orientation are read from the generator's row in the database; an unset value
        // becomes 0 through Reale.
        const Variant inclinazione = db::LookupValue(
            Document->Connection, "SELECT solInclinazione FROM GeneratoriElettrici WHERE ID = ?", Variant(g->GetID()));
        const Variant orientamento = db::LookupValue(
            Document->Connection, "SELECT solOrientamento FROM GeneratoriElettrici WHERE ID = ?", Variant(g->GetID()));
        Numero(p, "inclinazionePannelli", Reale(inclinazione), 4);
        Intero(p, "orientamentoPannelli", CodiceOrientamentoPannelli(Reale(orientamento)));
        // Position is the engine's module type, content the XML code: type 3 is written as 4 and
        // type 5 as 3. A change in the order of the enum must be followed here.
        static const int moduli[] = {0, 1, 2, 4, 5, 3};
        // The unsigned cast lets one comparison catch values outside the table, negative ones
        // included; they are written as 3.
        const auto m = static_cast<size_t>(g->GetTipoModulo());
        Intero(p, "tipologia", m < std::size(moduli) ? moduli[m] : 3);
    };
    const engine::IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr unita = items->GetItem(i)->GetSubalterno();
        if (!unita) continue;
        const engine::IUNIZoneTermichePtr zone = unita->GetZoneTermiche();
        for (int k = 0; k < zone->GetCount(); ++k) {
            auto *z = dynamic_cast<engine::TUNIZonaTermica *>(zone->GetItem(k).get());
            if (!z) continue;
            pannelliDi(z->GetCentraleElettrica());
            const engine::IUNICentraliTermicheItemsPtr termiche = z->GetCentraliTermiche();
            // A zone may have no list of heating plants, and a heating plant may have no electric
            // plant; the first is tested here, the second inside the lambda.
            for (int t = 0; termiche && t < termiche->GetCount(); ++t)
                if (const engine::IUNICentraleTermicaPtr c = termiche->GetItem(t)->GetCentraleTermica())
                    pannelliDi(c->GetCentraleElettrica());
            // The zone's shares of every plant it draws on, as the calculation counts them.
            const engine::TBilancioElettrico b = engine::BilancioElettrico(*z, *Engine);
            const engine::IUNIServiziDoubleCollectionPtr usata = z->GetQelused();
            // A missing collection counts as 0, and so does an infinite or undefined value: a
            // single one would otherwise spoil the month's sum for all zones and the year's with
            // it.
            const auto valore = [&usata](TUNIServizio s, int m) {
                const double x = usata ? usata->GetServizio(s)->GetValue(m) : 0.0;
                return std::isfinite(x) ? x : 0.0;
            };
            // Used electricity is kept by service, while production and export are added as totals
            // for the zone. All zones go into the same twelve months.
            for (int m = 1; m <= 12; ++m) {
                mesi[m].L += valore(TUNIServizio::ueServizioIlluminazione, m);
                mesi[m].W += valore(TUNIServizio::ueServizioAcquaCalda, m);
                mesi[m].C += valore(TUNIServizio::ueServizioRaffrescamento, m);
                mesi[m].H += valore(TUNIServizio::ueServizioRiscaldamento, m);
                mesi[m].V += valore(TUNIServizio::ueServizioVentilazione, m);
                mesi[m].Prodotta += b.ProdottaFV(m);
                mesi[m].Esportata += b.EsportataFV[m];
            }
        }
    }
    // Without any electric plant the monthly sums gathered above are dropped and the building gets
    // no photovoltaic node.
    if (!fotovoltaico) return;
    // Months and year share this layout, so their elements cannot drift apart; note that
    // production is written between cooling and heating.
    const auto scrivi = [](const IXMLNodePtr &e, const TMese &v) {
        Numero(e, "energiaUtileL", v.L, 4);
        Numero(e, "energiaUtileW", v.W, 4);
        Numero(e, "energiaUtileC", v.C, 4);
        Numero(e, "energiaProdotta", v.Prodotta, 4);
        Numero(e, "energiaUtileH", v.H, 4);
        Numero(e, "energiaUtileV", v.V, 4);
        Numero(e, "energiaEsportata", v.Esportata, 4);
    };
    const IXMLNodePtr risultati = fotovoltaico->AddChild("risultati");
    const IXMLNodePtr mensili = risultati->AddChild("valoriMensili");
    // The year is summed from the months already cleaned by the lambda above, so it always matches
    // the monthly values written before it.
    TMese anno;
    for (int m = 1; m <= 12; ++m) {
        scrivi(mensili->AddChild("mese"), mesi[m]);
        anno.L += mesi[m].L;
        anno.W += mesi[m].W;
        anno.C += mesi[m].C;
        anno.H += mesi[m].H;
        anno.V += mesi[m].V;
        anno.Prodotta += mesi[m].Prodotta;
        anno.Esportata += mesi[m].Esportata;
    }
    scrivi(risultati->AddChild("valoriAnnuali"), anno);
}

// Maps the panels' azimuth to the XML code in two steps: first the compass sector by the rule of
// the framework, then the code through a table.
int CodiceOrientamentoPannelli(double gradi)
{
    // Stored as the engine reads it (degrees, 0 south, west positive); the
    // sector rule takes radians from the north.
    const double pi = 3.14159265358979323846;
    // The codes run clockwise from north at 0 to north-west at 7, with 8 for horizontal, while the
    // position follows the framework's own order; the two must not be mixed up.
    static const int codici[] = {8, 4, 5, 6, 7, 0, 1, 2, 3};  // by exposure: horizontal, S, SW, W, NW, N, NE, E, SE
    // Subtracting from pi moves the zero from south to north. South, 0 degrees, becomes pi; west,
    // 90, becomes pi / 2, which is exposure 3 and code 6.
    const int e = framework::GetOrientationOfAngle(pi - gradi * pi / 180);
    // An exposure outside the table gets the same code as horizontal, and the test keeps the index
    // within the array.
    return e >= 0 && e <= 8 ? codici[e] : 8;
}

}  // namespace kelvo::certificates
