// The complete national certificate XML: the thermal zones, service by
// service (heating, cooling, hot water, ventilation, lighting).
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "reports/APEUtils.h"
#include "document/dmDocument.h"
#include "engine/core/MathUtils.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/UTA.h"
#include "engine/rules/Certificazioni.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>
#include <functional>
#include <vector>

namespace kelvo::certificates {

namespace {

using impianti::Numero;
using impianti::Intero;
using impianti::Mese;
using impianti::Anno;
using impianti::M;

// The table is indexed by the position of the terminal in its enumeration, so a terminal added or
// moved there must be matched here. Position 5 gives code 11, for example. Position 0 and values
// past the end give 14, and a negative value becomes a huge index that fails the bound check.
int TerminaleRiscaldamento(engine::TUNIEmissioneTerminali t)
{
    static const int codici[] = {14, 0, 1, 2, 3, 11, 12, 13, 4, 5, 6, 7, 8, 9, 10};
    const auto i = static_cast<size_t>(t);
    return i < std::size(codici) ? codici[i] : 14;
}
// -1: a custom terminal has no code.
int TerminaleRaffrescamento(engine::TUNIEmissioneRaffrescamentoTerminali t)
{
    static const int codici[] = {-1, 0, 6, 7, 1, 2, 3, 8, 9, 10, 11, 4, 5};
    const auto i = static_cast<size_t>(t);
    return i < std::size(codici) ? codici[i] : -1;
}
// Same lookup by position, here with 0 as the fallback: position 1 gives 5 and position 3 gives 2.
int CaratteristicheRaffrescamento(engine::TUNIRegolazioneRaffrescamentoCaratteristiche c)
{
    static const int codici[] = {0, 5, 1, 2};
    const auto i = static_cast<size_t>(c);
    return i < std::size(codici) ? codici[i] : 0;
}

// A design power of (almost) nothing is written as the smallest the schema takes.
double Potenza(double p)
{
    // NaN and infinity become 0 and then, like negative powers, end at the minimum. Rounding comes
    // before the comparison, so 0.00004 gives 0.0001 and 0.00016 gives 0.0002.
    const double r = std::isfinite(p) ? engine::RoundToDecimals(4, p) : 0.0;
    return r <= 0.0001 ? 0.0001 : r;
}

using Mensile = std::function<double(int)>;  // month 1..12
// One result: its element name, its value by month and its yearly value.
struct TVoce {
    const char *Nome;
    Mensile Mese;
    // Supplied by the caller and not derived from the months, because for coefficients and
    // efficiencies a sum would be meaningless.
    double Anno;
};

// Twelve "mese" with the items, then the yearly block.
void Valori(const IXMLNodePtr &parent, const std::vector<TVoce> &voci)
{
    const IXMLNodePtr mensili = parent->AddChild("valoriMensili");
    for (int m = 1; m <= 12; ++m) {
        const IXMLNodePtr mese = mensili->AddChild("mese");
        for (const auto &v : voci) Numero(mese, v.Nome, v.Mese(m), 4);
    }
    const IXMLNodePtr annuali = parent->AddChild("valoriAnnuali");
    for (const auto &v : voci) Numero(annuali, v.Nome, v.Anno, 4);
}

// The vector copies the pointers into the returned function. An initializer list's elements do not
// outlive the call expression, while the months are read later. Null series count as 0.
Mensile Somma(std::initializer_list<engine::IUNIDoubleCollectionPtr> l)
{
    std::vector<engine::IUNIDoubleCollectionPtr> v(l);
    return [v](int m) {
        double x = 0;
        for (const auto &s : v) x += Mese(s, m);
        return x;
    };
}
// The list is used up before returning, so no copy is needed. NaN months are skipped series by
// series: with a NaN in one series the year still includes the other's value, though the monthly
// sum is NaN.
double AnnoSomma(std::initializer_list<engine::IUNIDoubleCollectionPtr> l)
{
    double x = 0;
    for (const auto &s : l) x += Anno(s);
    return x;
}
// Gives a single figure the shape of a monthly series, so it can sit in the same block.
Mensile Costante(double x)
{
    return [x](int) { return x; };
}

// The monthly and yearly values of a service's fabbisogno.
void Fabbisogno(const IXMLNodePtr &parent, const engine::IUNIDoubleCollectionPtr &s)
{
    // A null series still writes the full block, with twelve zeros and a zero year.
    const IXMLNodePtr f = parent->AddChild("fabbisogno");
    const IXMLNodePtr mensili = f->AddChild("valoriMensili");
    for (int m = 1; m <= 12; ++m) Numero(mensili, "valore", Mese(s, m), 4);
    Numero(f, "valoreAnnuale", Anno(s), 4);
}

// Mechanical ventilation splits in two: 2 when an air-handling unit with a heating coil heats the
// zone, otherwise 1.
int CodiceVentilazione(const engine::TUNIZonaTermica &z)
{
    using enum engine::TUNITipoVentilazione;
    switch (z.GetTipoVentilazione()) {
    case ueVentilazioneNaturale: return 0;
    case ueVentilazioneMeccanica: return TEsportazioneXMLCompleto::ZoneHasHeatingCoilUTA(z) ? 2 : 1;
    case ueVentilazioneIbrida: return 3;
    default: return 4;
    }
}

}  // namespace

void TEsportazioneXMLCompleto::WriteZone(const IXMLNodePtr &datiCalcolo)
{
    // The five groups are created before the loop, which fixes their order and keeps a group
    // present even when no zone enters it. Each calculated zone is visited once and adds its own
    // element to the groups that concern it.
    const IXMLNodePtr zone = datiCalcolo->AddChild("zone");
    const IXMLNodePtr heating = zone->AddChild("zoneHeating");
    const IXMLNodePtr cooling = zone->AddChild("zoneCooling");
    const IXMLNodePtr water = zone->AddChild("zoneWater");
    const IXMLNodePtr ventilation = zone->AddChild("zoneVentilation");
    const IXMLNodePtr lighting = zone->AddChild("zoneLithing");
    double tcw = 0;
    // Plain mean of the twelve months, not weighted by their days: six months at 12 and six at 18
    // give 15. It is the same for all the zones, so it is worked out once.
    for (int m = 1; m <= 12; ++m) tcw += Mese(Engine->GetTcw(), m) / 12;
    using engine::TUNIServizio;

    const engine::IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr unita = items->GetItem(i)->GetSubalterno();
        // A certificate item may have no unit behind it.
        if (!unita) continue;
        const engine::IUNIZoneTermichePtr zoneUnita = unita->GetZoneTermiche();
        for (int k = 0; k < zoneUnita->GetCount(); ++k) {
            const engine::IUNIZonaTermicaPtr zonaPtr = zoneUnita->GetItem(k);
            // The raw pointer looks into the object held by zonaPtr, which therefore has to stay
            // in scope for the whole body of the loop.
            auto *z = dynamic_cast<engine::TUNIZonaTermica *>(zonaPtr.get());
            // Zones that were not calculated have no results to write and appear in no group.
            if (!z || !z->GetCalcolata()) continue;
            const int id = z->GetID();
            const std::string nome = ReadTreeNodeName(id);
            // These helpers write the parts the zone's elements have in common, so the id, name
            // and dimensions agree between the groups.
            const auto identificativo = [&](const IXMLNodePtr &e) {
                const IXMLNodePtr ident = e->AddChild("identificativo");
                ident->AddChild("id")->SetText(std::to_string(id));
                ident->AddChild("descrizione")->SetText(nome);
            };
            const auto geometria = [&](const IXMLNodePtr &e) {
                Numero(e, "superficieNetta", z->GetSuperficieUtile(), 4);
                Numero(e, "volumeNetto", z->GetVolumeNetto(), 4);
                // The mean height is volume over floor area: 270 over 100 gives 2.7.
                Numero(e, "altezzaNettaMedia", z->GetVolumeNetto() / z->GetSuperficieUtile(), 4);
            };
            // Read once and written in both the heating and the cooling envelope results.
            const engine::IUNIDoubleCollectionPtr extra = z->GetPhir(nullptr);
            // Evaluated left to right in floating point, so a flow of 90 gives 30. Grouping the
            // two constants in parentheses would make an integer division equal to 0. Heating and
            // cooling both use this as the yearly HVE.
            const double hveAnnuo = z->Getqvemn() * 1200 / 3600;

            // Heating.
            const auto sistemiH = z->GetSistemiRiscaldamento();
            // The first heating system stands for the zone. With none, h is null and the section
            // is still written, with terminal code 14, the minimum thermal power and zeros for the
            // system's other values.
            const engine::IUNISistemaRiscaldamentoPtr h =
                sistemiH && sistemiH->GetCount() > 0 ? sistemiH->GetItem(0) : nullptr;
            {
                const IXMLNodePtr e = heating->AddChild("zonaH");
                identificativo(e);
                geometria(e);
                const IXMLNodePtr em = e->AddChild("emissione");
                Intero(em, "tipoEmettitore", h ? TerminaleRiscaldamento(h->GetEmissioneTerminali()) : 14);
                Numero(em, "potenzaTermica", Potenza(h ? h->GetPedes() : 0.0), 4);
                Numero(em, "potenzaElettrica", h ? h->GetPe() : 0.0, 4);
                const IXMLNodePtr reg = e->AddChild("regolazione");
                Intero(reg, "tipoRegolazione", h ? static_cast<int>(h->GetRegolazioneTipo()) : 0);
                Intero(reg, "caratteristiche", h ? static_cast<int>(h->GetRegolazioneCaratteristiche()) : 0);
                const IXMLNodePtr ris = e->AddChild("risultati");
                const IXMLNodePtr inv = ris->AddChild("involucro");
                Numero(inv, "capacitaTermica", z->GetCap() / 1000, -1);
                // The first two yearly values are not sums: HTR repeats January's figure and HVE
                // takes the one computed above from the air flow. The other rows carry the sum of
                // their months.
                Valori(inv, {{"HTR", M(z->GetHtrH()), Mese(z->GetHtrH(), 1)},
                             {"HVE", M(z->GetHveRiscaldamento()), hveAnnuo},
                             {"extraFlusso", M(extra), Anno(extra)},
                             {"trasmissione", M(z->GetQHtr()), Anno(z->GetQHtr())},
                             {"ventilazione", M(z->GetQHve()), Anno(z->GetQHve())},
                             {"apportiSolari", M(z->GetQHsolop()), Anno(z->GetQHsolop())},
                             {"apportiInterni", M(z->GetQHint()), Anno(z->GetQHint())},
                             {"apportiInterniLatenti", M(z->GetQHhumnd()), Anno(z->GetQHhumnd())},
                             {"fabbisogno", M(z->GetQHnd()), Anno(z->GetQHnd())}});
                // Without a system these stay null, and the readers below turn a null series into
                // 0.
                const auto qle = h ? h->GetQle() : nullptr, qlc = h ? h->GetQlc() : nullptr;
                const auto qh = h ? h->GetQh() : nullptr, qeaux = h ? h->GetQeaux() : nullptr;
                const double etaE = h ? h->GetetaE() : 0.0;
                const IXMLNodePtr emr = ris->AddChild("emissione");
                // Emission starts from the zone's Qh1 and takes in that need plus its own losses:
                // 100 needed and 5 lost make 105.
                Valori(emr, {{"fabbisogno", M(z->GetQh1()), Anno(z->GetQh1())},
                             {"energiaInIngresso", Somma({z->GetQh1(), qle}), AnnoSomma({z->GetQh1(), qle})},
                             {"perdite", M(qle), Anno(qle)},
                             {"energiaElettrica", M(qeaux), Anno(qeaux)},
                             {"efficienza", Costante(etaE), etaE}});
                // For heating this is a monthly series, while the cooling system has a single
                // number.
                const auto etaC = h ? h->GetetaC() : nullptr;
                const IXMLNodePtr regr = ris->AddChild("regolazione");
                // Regulation continues the chain: its need is the system's Qh plus the emission
                // losses, and its input adds the regulation losses. With 100, 5 and 3 that is 105
                // and 108. The yearly efficiency repeats January's.
                Valori(regr, {{"fabbisogno", Somma({qh, qle}), AnnoSomma({qh, qle})},
                              {"energiaInIngresso", Somma({qh, qle, qlc}), AnnoSomma({qh, qle, qlc})},
                              {"perdite", M(qlc), Anno(qlc)},
                              {"energiaElettrica", Costante(0), 0},
                              {"efficienza", M(etaC), Mese(etaC, 1)}});
                // Additional elements of the regional method, appended to the heating element
                // after its results. The cooling set point goes here as well, so it is present
                // even for a zone without cooling.
                if (EmiliaRomagna()) {
                    Numero(e, "TemperaturaInternaRegolazioneRiscaldamento", z->GetTiH(), -1);
                    Numero(e, "TemperaturaInternaRegolazioneRaffrescamento", z->GetTiC(), -1);
                    Intero(e, "tipologiaVentilazione", CodiceVentilazione(*z));
                    Numero(e, "PortataVentilazioneEffettiva", z->Getqvemn(), 4);
                    Numero(e, "FabbisognoEnergiaTermicaUtileClimatizzazioneInvernale", Anno(z->GetQHnd()), 4);
                    Numero(e, "FabbisognoEnergiaTermicaUtileProduzioneACS", Anno(z->GetQWnd()), 4);
                    double etaEm = 0, etaReg = 0, etaDis = 0, etaGen = 0;
                    reports::TMonthArray em{}, regM{}, dis{}, gen{};
                    // Fills the efficiencies and monthly arrays through its arguments. The export
                    // takes the emission, regulation and distribution efficiencies and the monthly
                    // regulation values, and leaves the rest.
                    reports::ComputeZoneHeatingBreakdown(zonaPtr, etaEm, etaReg, etaDis, etaGen, em, regM, dis, gen);
                    // The efficiencies come as fractions and are written as percentages: 0.95
                    // becomes 95.
                    Numero(e, "ETAe", etaEm * 100, 4);
                    Numero(e, "ETAr", etaReg * 100, 4);
                    Numero(e, "ETAd", etaDis * 100, 4);
                    const IXMLNodePtr mensili = e->AddChild("ETArValoriMensili");
                    // The month is the index, so position 0 of the array is not written.
                    for (int m = 1; m <= 12; ++m) Numero(mensili, "valore", regM[m] * 100, 4);
                    // Air flow over net volume: 135 over 270 gives 0.5.
                    Numero(e, "TassoRicambioOrarioAria", z->Getqvemn() / z->GetVolumeNetto(), 4);
                }
            }

            // Cooling, unless the zone has none (read by ID: the document's cursor stays put).
            const Variant assente = db::LookupValue(
                Document->Connection, "SELECT RaffrescamentoAssente FROM [Zone] WHERE ID = ?", Variant(id));
            // Just an explicit true leaves cooling out. A missing row or an empty field counts as
            // cooled, and has to be tested before the value is read as a boolean.
            if (assente.IsNullOrEmpty() || !assente.AsBoolean()) {
                const auto sistemiC = z->GetSistemiRaffrescamento();
                // As for heating, the first system stands for the zone, and a zone without one
                // still gets its element.
                const engine::IUNISistemaRaffrescamentoPtr c =
                    sistemiC && sistemiC->GetCount() > 0 ? sistemiC->GetItem(0) : nullptr;
                const IXMLNodePtr e = cooling->AddChild("zonaC");
                identificativo(e);
                geometria(e);
                const IXMLNodePtr em = e->AddChild("emissione");
                // With a custom terminal, or with no system, the element is left out instead of
                // carrying an invalid code.
                if (const int t = c ? TerminaleRaffrescamento(c->GetEmissioneTerminali()) : -1; t >= 0)
                    Intero(em, "tipoEmettitore", t);
                Numero(em, "potenzaTermica", Potenza(c ? c->GetPedes() : 0.0), 4);
                Numero(em, "potenzaElettrica", c ? c->GetPe() : 0.0, 4);
                const IXMLNodePtr reg = e->AddChild("regolazione");
                Intero(reg, "tipoRegolazione", c ? static_cast<int>(c->GetRegolazioneTipo()) : 0);
                // Unlike heating, where the enumeration value is written as it is, cooling has to
                // pass through the conversion table.
                Intero(reg, "caratteristiche", c ? CaratteristicheRaffrescamento(c->GetRegolazioneCaratteristiche()) : 0);
                const IXMLNodePtr ris = e->AddChild("risultati");
                const IXMLNodePtr inv = ris->AddChild("involucro");
                Numero(inv, "capacitaTermica", z->GetCap() / 1000, -1);
                // Mirrors the heating block with the cooling series, but the yearly HTR repeats
                // July's figure, since January's would not describe the cooling season.
                Valori(inv, {{"HTR", M(z->GetHtrC()), Mese(z->GetHtrC(), 7)},
                             {"HVE", M(z->GetHveRaffrescamento()), hveAnnuo},
                             {"extraFlusso", M(extra), Anno(extra)},
                             {"trasmissione", M(z->GetQCtr()), Anno(z->GetQCtr())},
                             {"ventilazione", M(z->GetQCve()), Anno(z->GetQCve())},
                             {"apportiSolari", M(z->GetQCsolop()), Anno(z->GetQCsolop())},
                             {"apportiInterni", M(z->GetQCint()), Anno(z->GetQCint())},
                             {"apportiInterniLatenti", M(z->GetQChumnd()), Anno(z->GetQChumnd())},
                             {"fabbisogno", M(z->GetQCnd()), Anno(z->GetQCnd())}});
                const auto qle = c ? c->GetQle() : nullptr, qlc = c ? c->GetQlc() : nullptr;
                const auto qh = c ? c->GetQh() : nullptr, qeaux = c ? c->GetQeaux() : nullptr;
                // Both efficiencies are single numbers here, so they are repeated for the twelve
                // months and for the year.
                const double etaE = c ? c->GetetaE() : 0.0, etaC = c ? c->GetetaC() : 0.0;
                const IXMLNodePtr emr = ris->AddChild("emissione");
                // Emission starts from the system's Qh, not from a series of the zone as in
                // heating. Its input is therefore the same sum that regulation takes as its need.
                Valori(emr, {{"fabbisogno", M(qh), Anno(qh)},
                             {"energiaInIngresso", Somma({qh, qle}), AnnoSomma({qh, qle})},
                             {"perdite", M(qle), Anno(qle)},
                             {"energiaElettrica", M(qeaux), Anno(qeaux)},
                             {"efficienza", Costante(etaE), etaE}});
                const IXMLNodePtr regr = ris->AddChild("regolazione");
                Valori(regr, {{"fabbisogno", Somma({qh, qle}), AnnoSomma({qh, qle})},
                              {"energiaInIngresso", Somma({qh, qle, qlc}), AnnoSomma({qh, qle, qlc})},
                              {"perdite", M(qlc), Anno(qlc)},
                              {"energiaElettrica", Costante(0), 0},
                              {"efficienza", Costante(etaC), etaC}});
            }

            // Hot water.
            if (z->GetProduzioneACS()) {
                // Written just for zones that produce hot water; the others have no entry in this
                // group.
                const IXMLNodePtr e = water->AddChild("zonaW");
                identificativo(e);
                // Daily mean of the yearly need: 730 a year gives 2 a day.
                Numero(e, "fabbisognoGiornaliero", Anno(z->GetQWnd()) / 365, 4);
                Numero(e, "temperaturaErogazione", 40, -1);
                Numero(e, "temperaturaRete", tcw, -1);
                const auto qp = z->GetQPnren();
                // The daily figure above comes from the useful need QWnd, while this block takes
                // the hot water share of QPnren. The two are different quantities and should not
                // be expected to add up to each other.
                Fabbisogno(e, qp ? qp->GetServizio(TUNIServizio::ueServizioAcquaCalda) : nullptr);
            }

            // Ventilation.
            {
                // Written for each calculated zone, naturally ventilated ones included. The flag
                // is true for the mechanical type alone, so a hybrid zone gives false.
                const IXMLNodePtr e = ventilation->AddChild("zonaV");
                identificativo(e);
                e->AddChild("meccanica")->SetAsBoolean(z->GetTipoVentilazione() ==
                                                       engine::TUNITipoVentilazione::ueVentilazioneMeccanica);
                Numero(e, "portataAriaImmissione", z->Getqve0(), 4);
                Numero(e, "temperaturaImmissione", z->GetTiH(), 4);
                Numero(e, "portataAriaEstrazione", z->Getqveext(), 4);
                // The number of facades is stored with the building, which is found as the parent
                // of the zone's unit in the tree.
                const Variant facciate = db::LookupValue(
                    Document->Connection,
                    "SELECT Edifici.NumFacciateVento FROM Edifici INNER JOIN Tree ON Edifici.ID = Tree.ParentID "
                    "WHERE Tree.ID = ?",
                    Variant(unita->GetID()));
                // A number other than zero gives 0. Zero, an empty field or a missing row gives 1.
                Intero(e, "facciateEsposte", !facciate.IsNullOrEmpty() && facciate.AsFloat() != 0 ? 0 : 1);
                Intero(e, "permeabilitaInvolucro", CodicePermeabilita(z->Getn50()));
                Numero(e, "n50", z->Getn50(), 4);
                Fabbisogno(e, z->GetQHve());
            }

            // Lighting, where the zone's class asks for it and some room has lamps.
            if (Engine->IsIlluminazioneRichiesta(z->GetClasse())) {
                // L adds up area times lux and Asum the areas, over the rooms with lamps. Their
                // ratio is the mean illuminance weighted by area.
                double L = 0, Asum = 0;
                const engine::IUNILocaliPtr stanze = z->GetLocali();
                for (int r = 0; r < stanze->GetCount(); ++r) {
                    const engine::IUNILocalePtr s = stanze->GetItem(r);
                    // Written as a negated comparison so that a NaN power is skipped along with
                    // zero and negative ones.
                    if (!(s->GetPill() > 0)) continue;
                    // A room with another illuminance level keeps 0 but still counts with its
                    // area, which lowers the mean.
                    double lux = 0;
                    switch (s->GetIlluminamentoMantenuto()) {
                    case engine::TUNIIlluminamentoMantenuto::ueIlluminamento300lux: lux = 300; break;
                    case engine::TUNIIlluminamentoMantenuto::ueIlluminamento500lux: lux = 500; break;
                    case engine::TUNIIlluminamentoMantenuto::ueIlluminamento750lux: lux = 750; break;
                    default: break;
                    }
                    L += s->GetArea() * lux;
                    Asum += s->GetArea();
                }
                // With no lit area there is no element, and the division below never meets a zero.
                if (Asum > 0) {
                    const IXMLNodePtr e = lighting->AddChild("zonaL");
                    identificativo(e);
                    e->AddChild("tipoLampada")->SetText("");
                    // Rounded to a whole number: 20 at 500 lux and 30 at 300 lux give 19000 over
                    // 50, so 380.
                    Intero(e, "lux", std::lround(L / Asum));
                    const auto qp = z->GetQPnren();
                    // The yearly lighting share of QPnren, or 0 when the zone has no such
                    // collection.
                    Numero(e, "fabbisogno",
                           Anno(qp ? qp->GetServizio(TUNIServizio::ueServizioIlluminazione) : nullptr), 4);
                }
            }
        }
    }
}

}  // namespace kelvo::certificates
