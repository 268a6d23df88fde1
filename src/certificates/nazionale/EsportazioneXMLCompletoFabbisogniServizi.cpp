// The complete national certificate XML: the cooling, hot-water,
// ventilation and lighting sections of an energy-needs record.
#include "certificates/nazionale/EsportazioneXMLCompleto.h"

#include "reports/APEUtils.h"
#include "certificates/nazionale/EsportazioneXMLCompletoPeriodo.h"
#include "document/dmDocument.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/rules/Certificazioni.h"

namespace kelvo::certificates {

using engine::TUNIServizio;
using periodo::Scrivi;
using periodo::Valore;

// Fills the cooling section in two passes: the first sums the envelope terms over the calculated
// zones and collects the cooled ones, the second adds up systems and plants of those cooled zones.
// A negative Periodo takes the overall breakdown from the reports helpers, while any other value
// is used as the index into their monthly arrays, so it must be an index those arrays hold.
void TEsportazioneXMLCompleto::WriteFabbisogniRaffrescamento(const IXMLNodePtr &Record, int Periodo)
{
    constexpr TUNIServizio c = TUNIServizio::ueServizioRaffrescamento;
    const IXMLNodePtr raffrescamento = Record->AddChild("raffrescamento");
    const IXMLNodePtr involucro = raffrescamento->AddChild("involucro");
    // The envelope's summer need is every zone's (EPC,nd, the envelope's quality in
    // summer, is the building's whether it is cooled or not); the plant's terms
    // are those of the zones a cooling plant serves.
    std::vector<engine::TUNIZonaTermica *> raffrescate;
    double extra = 0, tr = 0, ve = 0, sol = 0, inn = 0, lat = 0, qcnd = 0, qcimp = 0;
    for (engine::TUNIZonaTermica *z : ZoneCertificate()) {
        // Uncalculated zones are dropped before they can enter raffrescate, so the later loops
        // over that list need no check of their own.
        if (!z->GetCalcolata()) continue;
        if (!RaffrescamentoAssente(z->GetID())) raffrescate.push_back(z);
        extra += ZoneExtraFlusso(*z, Periodo);
        tr += Valore(z->GetQCtr(), Periodo);
        ve += Valore(z->GetQCve(), Periodo);
        // The two solar terms of the zone share one element in the XML, so they are joined here.
        sol += Valore(z->GetQCsolw(), Periodo) + Valore(z->GetQCsolop(), Periodo);
        inn += Valore(z->GetQCint(), Periodo);
        lat += Valore(z->GetQChumnd(), Periodo);
        qcnd += Valore(z->GetQCnd(), Periodo);
    }
    periodo::TImpiantoClimatizzazione p;
    for (engine::TUNIZonaTermica *z : raffrescate) {
        periodo::SommaSistemi<engine::IUNISistemaRaffrescamento>(z->GetSistemiRaffrescamento(), Periodo, p);
        // The callback adds to qcimp and p by reference. Each figure goes through the link between
        // zone and plant, so what is added is the plant's energy as weighed for this zone, not its
        // raw total.
        PerCentraleCollegata(*z, c, [&](const engine::IUNICentraleTermicaItem &link,
                                        const engine::IUNICentraleTermica &centrale) {
            qcimp += periodo::Pesato(centrale.GetQcr(), link, c, Periodo);
            periodo::SommaCentrale(link, centrale, c, Periodo, p);
        });
    }
    Scrivi(involucro, "extraFlusso", extra);
    Scrivi(involucro, "trasmissione", tr);
    Scrivi(involucro, "ventilazione", ve);
    Scrivi(involucro, "apportiSolari", sol);
    Scrivi(involucro, "apportiInterni", inn);
    Scrivi(involucro, "apportiLatenti", lat);
    Scrivi(involucro, "QCnd", qcnd);
    Scrivi(involucro, "QCimp", qcimp);
    // With no cooled zone the section ends at the envelope: QCimp has been written as 0, no plant
    // node is created and no fuel is asked for.
    if (raffrescate.empty()) return;

    // The generation's efficiency is written from the part's own figures.
    double generazione = 0;
    // This must stay after the loop over the systems and before ScriviImpianto: the three
    // efficiencies set here replace whatever the sums left in p. The variable generazione just
    // receives the fourth result and is not written.
    if (Periodo < 0) reports::GetCoolingPrimaryBreakdown(Certificazione, p.EtaE, p.EtaR, p.EtaD, generazione);
    else {
        // The helper fills whole arrays, from which one entry each is taken; g is there because
        // the call needs it.
        reports::TMonthArray e, r, d, g;
        reports::GetCoolingSubsystemEnergies(Certificazione, e, r, d, g);
        p.EtaE = e[Periodo], p.EtaR = r[Periodo], p.EtaD = d[Periodo];
    }
    // The generation output is the certificate's own figure, not a sum over the zones' plants.
    p.QgOut = Valore(Certificazione->GetQgnoutc(), Periodo);
    const IXMLNodePtr impianto = periodo::ScriviImpianto(raffrescamento, p);
    WriteEnergiaPrimaria(impianto, c, Periodo);
    // The number 2 stands for cooling, as 1 does for hot water in WriteFabbisogniACS.
    // RichiediCombustibile gets the node after all cooled zones have been through
    // WriteCombustibili, so keep it last.
    for (engine::TUNIZonaTermica *z : raffrescate) WriteCombustibili(impianto, *z, 2, Periodo);
    RichiediCombustibile(impianto, "raffrescamento");
}

// Gathers needs, losses and auxiliaries of the calculated zones in one loop, then writes the
// consumption, and the plant if at least one of those zones produces hot water. Periodo works as
// in the cooling section.
void TEsportazioneXMLCompleto::WriteFabbisogniACS(const IXMLNodePtr &Record, int Periodo)
{
    constexpr TUNIServizio w = TUNIServizio::ueServizioAcquaCalda;
    const IXMLNodePtr acs = Record->AddChild("acs");
    const IXMLNodePtr consumi = acs->AddChild("consumi");
    bool producing = false;
    double qw = 0, vol = 0, qld = 0, qdaux = 0, qler = 0, qla = 0, aux = 0, qlg = 0;
    const std::vector<engine::TUNIZonaTermica *> zone = ZoneCertificate();
    for (engine::TUNIZonaTermica *z : zone) {
        if (!z->GetCalcolata()) continue;
        if (z->GetProduzioneACS()) producing = true;
        const double need = Valore(z->GetQWnd(), Periodo);
        // The need and the volume count for zones without hot-water production too, because the
        // consumption is written before that is tested.
        qw += need;
        // The zone's volume is a daily one, scaled by the days of the period: 100 a day over 31
        // days adds 3100.
        vol += z->GetVw() * periodo::Giorni(Periodo);
        if (const engine::IUNISistemiAcquaCaldaPtr sistemi = z->GetSistemiAcquaCalda()) {
            // The zone's need is shared equally among its hot-water systems:
            // each system's delivery losses count on its share only.
            const int n = sistemi->GetCount();
            // A system that fails the cast is skipped but still counts in n, so the others keep
            // their equal share of the need.
            for (int i = 0; i < n; ++i) {
                const auto s = std::dynamic_pointer_cast<engine::IUNISistemaAcquaCalda>(sistemi->GetItem(i));
                if (!s) continue;
                if (const engine::IUNIDistribuzionePtr d = s->GetDistribuzione()) qld += Valore(d->GetQdl(), Periodo);
                qdaux += Valore(s->GetQdaux(), Periodo);
                const double eta = s->GetetaE();
                // Efficiency is a percentage and the loss is what must be supplied beyond the
                // share. A need of 100 over two systems, one at 80, gives that one 50 * 20 / 80 =
                // 12.5.
                qler += need / n * (100 - eta) / eta;
            }
        }
        PerCentraleCollegata(*z, w, [&](const engine::IUNICentraleTermicaItem &link,
                                        const engine::IUNICentraleTermica &centrale) {
            // Storage is optional for a plant, hence the test; the losses of each store are
            // weighed by the link like the generator figures below.
            if (const engine::IUNIAccumuliPtr accumuli = centrale.GetAccumuli())
                for (int i = 0; i < accumuli->GetCount(); ++i)
                    qla += periodo::Pesato(accumuli->GetItem(i)->GetQl(), link, w, Periodo);
            const engine::IUNIGeneratoriPtr generatori = centrale.GetGeneratori();
            for (int i = 0; i < generatori->GetCount(); ++i) {
                const engine::IUNIGeneratorePtr g = generatori->GetItem(i);
                aux += periodo::Pesato(g->GetQgnaux()->GetServizio(w), link, w, Periodo);
                // A generator's loss is its input less its output for hot water, both weighed by
                // the same link so that the difference belongs to this zone's part.
                qlg += periodo::IngressoPesato(g, link, w, Periodo) -
                       periodo::Pesato(g->GetQgnout()->GetServizio(w), link, w, Periodo);
            }
        });
    }
    Scrivi(consumi, "VolAcs", vol);
    Scrivi(consumi, "Qw", qw);
    if (!producing) return;

    // The generation's efficiency is written from the part's own figures.
    double need, etaD, etaG;
    // Only etaD is used further down. The need and etaG are results the call has to deliver
    // somewhere, and ETAg is computed from qgout and qlg instead.
    if (Periodo < 0) reports::GetDHWPrimaryBreakdown(Certificazione, need, etaD, etaG);
    else {
        reports::TMonthArray n, d, g;
        reports::GetDHWSubsystemEnergies(Certificazione, n, d, g);
        etaD = d[Periodo];
    }
    const IXMLNodePtr impianto = acs->AddChild("impianto");
    Scrivi(impianto, "QerOut", qw);
    // A system of efficiency 0 makes the losses infinite: written 0.
    Scrivi(impianto, "Qler", qler);
    const IXMLNodePtr distribuzione = impianto->AddChild("distribuzione");
    // Distribution has to deliver the need plus the emission losses: with a need of 100 and losses
    // of 12.5 it is 112.5.
    Scrivi(distribuzione, "QdOut", qw + qler);
    Scrivi(distribuzione, "Qld", qld);
    // The helpers give a fraction and the XML takes a percentage, so 0.9 is written as 90.
    Scrivi(distribuzione, "ETAd", etaD * 100);
    Scrivi(impianto->AddChild("accumulo"), "Qla", qla);
    const IXMLNodePtr generazione = impianto->AddChild("generazione");
    // Kept in a variable because the efficiency below must rest on the same output that is written
    // as QgOut.
    const double qgout = Valore(Certificazione->GetQgnoutw(), Periodo);
    Scrivi(generazione, "QgOut", qgout);
    Scrivi(generazione, "Qlg", qlg);
    Scrivi(generazione, "ETAg", periodo::RendimentoGenerazione(qgout, qlg) * 100);
    Scrivi(generazione, "Qintegrazione", 0);
    const IXMLNodePtr ausiliari = impianto->AddChild("ausiliariElettrici");
    Scrivi(ausiliari, "ausiliariDistribuzione", qdaux);
    Scrivi(ausiliari, "ausiliariGenerazione", aux);
    WriteEnergiaPrimaria(impianto, w, Periodo);
    // The list zone holds uncalculated and non-producing zones as well, so both tests are repeated
    // here, unlike in the cooling section where the list is already filtered.
    for (engine::TUNIZonaTermica *z : zone)
        if (z->GetCalcolata() && z->GetProduzioneACS()) WriteCombustibili(impianto, *z, 1, Periodo);
    RichiediCombustibile(impianto, "acqua calda sanitaria");
}

// Writes the section when at least one certified zone is not purely naturally ventilated; a hybrid
// zone is enough, since the test is against natural ventilation alone. Otherwise the record gets
// no ventilation node at all.
void TEsportazioneXMLCompleto::WriteFabbisogniVentilazione(const IXMLNodePtr &Record, int Periodo)
{
    bool meccanica = false;
    for (engine::TUNIZonaTermica *z : ZoneCertificate())
        if (z->GetTipoVentilazione() != engine::TUNITipoVentilazione::ueVentilazioneNaturale) meccanica = true;
    if (!meccanica) return;
    constexpr TUNIServizio v = TUNIServizio::ueServizioVentilazione;
    const IXMLNodePtr ventilazione = Record->AddChild("ventilazione");
    // The energy comes from the certificate's auxiliaries for this service, so the zones decide
    // whether the section exists but not its figures.
    Scrivi(ventilazione, "ausiliariElettrici", Valore(Certificazione->GetQaux(), v, Periodo));
    WriteEnergiaPrimaria(ventilazione, v, Periodo);
}

// Stops at the first zone whose class requires lighting; with no certified zones the answer is
// false.
bool TEsportazioneXMLCompleto::AnyZoneNeedsLighting() const
{
    for (engine::TUNIZonaTermica *z : ZoneCertificate())
        if (Engine->IsIlluminazioneRichiesta(z->GetClasse())) return true;
    return false;
}

// Same pattern as ventilation: a test on the zones decides whether the node exists, and the
// certificate's auxiliaries supply the figure.
void TEsportazioneXMLCompleto::WriteFabbisogniIlluminazione(const IXMLNodePtr &Record, int Periodo)
{
    if (!AnyZoneNeedsLighting()) return;
    constexpr TUNIServizio l = TUNIServizio::ueServizioIlluminazione;
    const IXMLNodePtr illuminazione = Record->AddChild("illuminazione");
    Scrivi(illuminazione, "Qel", Valore(Certificazione->GetQaux(), l, Periodo));
    WriteEnergiaPrimaria(illuminazione, l, Periodo);
}

} // namespace kelvo::certificates
