// The complete national certificate XML: the plants that serve the
// certificate's zones, each with its services, generators, tanks,
// air-handling unit, solar collectors, circuits and auxiliaries.
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "document/dmDocument.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/rules/Certificazioni.h"
#include "lib/util/Exceptions.h"

#include <algorithm>

namespace kelvo::certificates {

using impianti::Anno;
using impianti::AnnoDi;
using impianti::Booleano;
using impianti::DodiciValori;
using impianti::Intero;
using impianti::Mese;
using impianti::Numero;
using impianti::ValoriMeseAnno;
using impianti::ZoneServite;
using engine::TUNIServizio;

namespace {

// A missing period and one of zero days both count as no season.
bool HaGiorni(const engine::IUNIPeriodoPtr &p) { return p && p->GetNumeroGiorni() >= 1; }

// Accepts a null network and answers false, which lets the callers test and choose in one step.
// The fluids form a set, so a network that carries both water and air passes this test and the
// next one.
bool Acqua(const engine::IUNIDistribuzionePtr &d)
{
    return d && d->GetFluidoTermovettore().Contains(engine::TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
}
bool Aria(const engine::IUNIDistribuzionePtr &d)
{
    return d && d->GetFluidoTermovettore().Contains(engine::TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
}

// The first network of a zone's systems that carries the fluid.
engine::IUNIDistribuzionePtr PrimaDistribuzione(const engine::IUNISistemiPtr &sistemi,
                                                bool (*porta)(const engine::IUNIDistribuzionePtr &))
{
    // Stops at the first match, so a zone contributes one network at most even when several of its
    // systems qualify. A missing list of systems falls through to null.
    for (int k = 0; sistemi && k < sistemi->GetCount(); ++k)
        if (const auto d = sistemi->GetItem(k)->GetDistribuzione(); porta(d)) return d;
    return nullptr;
}

// Tells collectors from the generators that get an element of their own in the regional layout.
bool Solare(const engine::IUNIGeneratorePtr &g) { return std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(g) != nullptr; }

// The zone's links to the plant serve the service.
bool Serve(const engine::TUNIZonaTermica &z, const engine::IUNICentraleTermica &c, TUNIServizio s)
{
    // A zone can have several links, to different plants or for different services. Both
    // conditions must hold on the same link: being linked to this plant for hot water does not
    // count as being heated by it.
    const auto links = z.GetCentraliTermiche();
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = links->GetItem(i);
        const auto lc = link->GetCentraleTermica();
        // The link holds its own pointer to the plant, so the two are matched by object identity
        // and not by comparing the pointers directly.
        if (lc && engine::ObjectIdentity(lc) == engine::ObjectIdentity(&c) && link->GetServizi().Contains(s))
            return true;
    }
    return false;
}

// Writes one tank with its location code and its losses, month by month and for the year.
void Serbatoio(const IXMLNodePtr &accumulo, const engine::IUNIAccumulo &a)
{
    const IXMLNodePtr e = accumulo->AddChild("serbatoio");
    Numero(e, "dispersioneTermica", a.Getkboll());
    Numero(e, "temperaturaMedia", a.GetTs());
    Numero(e, "volume", a.GetVnom());
    int ubicazione = 0;
    switch (a.GetUbicazione()) {
    case engine::TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona: {
        const auto z = a.GetZonaTermica();
        // A tank in a heated zone is 1. An unheated zone, or a zone location with no zone set, is
        // 2, the same code as the boiler room.
        ubicazione = z && z->GetRiscaldata() ? 1 : 2;
        break;
    }
    case engine::TUNIAccumuloUbicazione::ueAccumuloUbicazioneCentraleTermica: ubicazione = 2; break;
    case engine::TUNIAccumuloUbicazione::ueAccumuloUbicazioneEsterno: ubicazione = 0; break;
    }
    Intero(e, "ubicazione", ubicazione);
    const IXMLNodePtr perdite = e->AddChild("risultati")->AddChild("perditeAccumulo");
    DodiciValori(perdite->AddChild("valoriMensili"), [&](int m) { return Mese(a.GetQl(), m); });
    Numero(perdite, "valoreAnnuale", Anno(a.GetQl()));
}

}  // namespace

// The impianti element is added before the certificate is checked, so it is present, though empty,
// when the certificate is of another class or has no plants.
void TEsportazioneXMLCompleto::WriteImpianti(const IXMLNodePtr &datiCalcolo)
{
    const IXMLNodePtr impianti = datiCalcolo->AddChild("impianti");
    auto *certificazione = dynamic_cast<engine::TUNICertificazione *>(Certificazione.get());
    if (!certificazione) return;
    // Asks for the plants of heating, hot water and cooling. Ventilation is not in the set, so it
    // does not bring in a plant by itself.
    const auto centrali = certificazione->GetCentraliTermiche(
        {TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda,
         TUNIServizio::ueServizioRaffrescamento});
    for (int i = 0; centrali && i < centrali->GetCount(); ++i) WriteImpianto(impianti, centrali->GetItem(i));
}

// There are two layouts. The regional one repeats the plant for each generator and ends early; the
// national one writes a single element with generators, tanks, air handling, collectors, circuits
// and auxiliaries, in that order. The plant is dereferenced at once and must not be null.
void TEsportazioneXMLCompleto::WriteImpianto(const IXMLNodePtr &impianti,
                                             const std::shared_ptr<engine::IUNICentraleTermica> &Centrale)
{
    const engine::IUNICentraleTermica &c = *Centrale;
    const auto generatori = c.GetGeneratori();
    // Zero stands for a missing list, so the loops bounded by this count do not touch the null
    // pointer.
    const int nGeneratori = generatori ? generatori->GetCount() : 0;
    // Shared by both layouts, so that the services come out in the same order in each. The
    // regional layout calls it once per element, repeating the same services under every
    // generator.
    const auto servizi = [&](const IXMLNodePtr &impianto) {
        const IXMLNodePtr servizio = impianto->AddChild("servizio");
        WriteServizioRiscaldamento(servizio, c);
        WriteServizioRaffrescamento(servizio, c);
        WriteServizioACS(servizio, c);
        WriteServizioVentilazione(servizio, c);
    };

    if (EmiliaRomagna()) {
        // One element per generator; the plant's collectors join the last of them.
        const std::string descrizione = c.GetID() >= 0 ? ReadTreeNodeName(c.GetID()) : "Impianto non presente";
        // Keeps the last element written. It stays null until a generator that is not a collector
        // is found, which the steps below use to recognise a plant of collectors only. Two boilers
        // and one collector give two elements, with the collector in the second.
        IXMLNodePtr ultimo;
        for (int g = 0; g < nGeneratori; ++g) {
            const auto generatore = generatori->GetItem(g);
            if (Solare(generatore)) continue;
            ultimo = impianti->AddChild("impianto");
            ultimo->AddChild("descrizione")->SetText(descrizione);
            servizi(ultimo);
            WriteGeneratore(generatore, ultimo->AddChild("generazione")->AddChild("listaGeneratori"));
        }
        // A plant of collectors only has an element of its own, never another's.
        bool solari = false;
        for (int g = 0; g < nGeneratori; ++g) solari = solari || Solare(generatori->GetItem(g));
        // Such a plant gets its description and services but no generazione element, and its
        // collectors are then added by the loop below.
        if (!ultimo && solari) {
            ultimo = impianti->AddChild("impianto");
            ultimo->AddChild("descrizione")->SetText(descrizione);
            servizi(ultimo);
        }
        // Every generator is passed on, not just the collectors, so WriteSolareTermico has to do
        // its own selection. The national layout calls it the same way.
        for (int g = 0; ultimo && g < nGeneratori; ++g) WriteSolareTermico(generatori->GetItem(g), ultimo);
        // Tanks, air handling, circuits and auxiliaries below belong to the national layout alone.
        return;
    }

    const IXMLNodePtr impianto = impianti->AddChild("impianto");
    const std::string nome = ReadTreeNodeName(c.GetID());
    impianto->AddChild("descrizione")->SetText(nome);
    servizi(impianto);

    const IXMLNodePtr lista = impianto->AddChild("generazione")->AddChild("listaGeneratori");
    bool scritti = false;
    // The call stands on the left of the || on purpose: with scritti first, the short circuit
    // would skip writing every generator after the first successful one.
    for (int g = 0; g < nGeneratori; ++g) scritti = WriteGeneratore(generatori->GetItem(g), lista) != nullptr || scritti;
    // The format asks for a generator in every plant: collectors alone are not one.
    if (!scritti)
        throw EWarning("Il formato XML completo richiede almeno un generatore (non solare) in ogni impianto: "
                       "l'impianto \"" + nome + "\" non ne ha");

    const auto accumuli = c.GetAccumuli();
    // The accumulo element appears only when there is at least one tank to put in it.
    if (accumuli && accumuli->GetCount() > 0) {
        const IXMLNodePtr accumulo = impianto->AddChild("accumulo");
        for (int a = 0; a < accumuli->GetCount(); ++a) Serbatoio(accumulo, *accumuli->GetItem(a));
    }

    // The zones served by the plant are read once and used for the air-handling figures, the
    // search for networks and the emitters' auxiliaries.
    const auto zone = ZoneServite(c);
    const auto uta = c.GetUTA();
    if (c.GetHasUTA() && uta) {
        const IXMLNodePtr u = impianto->AddChild("UTA")->AddChild("unitaTrattamentoAria");
        u->AddChild("descrizione")->SetText(nome);
        Booleano(u, "recuperatore", uta->GetBatteriaRiscaldamento());
        Numero(u, "efficienzaRecuperatore", uta->GetetaRec(), 2);
        Booleano(u, "umidificatore", uta->GetBatteriaRiscaldamentoUmidifica());
        // Dehumidifying is the cooling coil's work.
        Booleano(u, "deumidificatore", uta->GetBatteriaRaffreddamento());
        // Adds a quantity over the served zones that have some form of mechanical ventilation;
        // naturally ventilated zones are left out.
        const auto meccaniche = [&](const std::function<double(const engine::TUNIZonaTermica &)> &f) {
            double x = 0;
            for (const auto *z : zone)
                if (z->GetTipoVentilazione() != engine::TUNITipoVentilazione::ueVentilazioneNaturale) x += f(*z);
            return x;
        };
        // Heating and cooling needs are added together: a zone with 10 for heating and 4 for
        // cooling in a month contributes 14.
        const auto fabbisogno = [&](int m) {
            return meccaniche([m](const engine::TUNIZonaTermica &z) {
                return Mese(z.GetQveHeff(), m) + Mese(z.GetQveCeff(), m);
            });
        };
        const auto elettrica = [&](int m) {
            return meccaniche([m](const engine::TUNIZonaTermica &z) {
                return Mese(z.GetQaux() ? z.GetQaux()->GetServizio(TUNIServizio::ueServizioVentilazione) : nullptr, m);
            });
        };
        // The yearly figures are derived with AnnoDi from the same monthly functions, as a sum
        // over zones has no engine series of its own to read.
        ValoriMeseAnno(u->AddChild("risultati"),
                       {{"fabbisogno", fabbisogno, AnnoDi(fabbisogno)}, {"energiaElettrica", elettrica, AnnoDi(elettrica)}});
    }

    for (int g = 0; g < nGeneratori; ++g) WriteSolareTermico(generatori->GetItem(g), impianto);

    const IXMLNodePtr distribuzione = impianto->AddChild("distribuzione");
    // The seasons hold back the main heating and cooling networks. Hot water and the secondary
    // networks are written without looking at them.
    const bool inverno = HaGiorni(c.GetPeriodoRiscaldamento()), estate = HaGiorni(c.GetPeriodoRaffrescaldamento());
    // The plant's network of a side, or else each zone's first network of that side carrying the fluid.
    const auto reti = [&](const engine::IUNIDistribuzionePtr &primaria,
                          bool (*porta)(const engine::IUNIDistribuzionePtr &),
                          const std::function<engine::IUNISistemiPtr(const engine::TUNIZonaTermica &)> &sistemi,
                          const std::function<void(const engine::IUNIDistribuzione &)> &scrivi) {
        // The plant's own network wins when it exists and carries the fluid, and then the zones
        // are not searched. The test also covers a null pointer, so the dereference below it is
        // valid.
        if (porta(primaria)) {
            scrivi(*primaria);
            return;
        }
        for (const auto *z : zone)
            if (const auto d = PrimaDistribuzione(sistemi(*z), porta)) scrivi(*d);
    };
    // These three small functions give reti one common signature for reaching a zone's systems,
    // whichever service they belong to.
    const auto riscaldamento = [](const engine::TUNIZonaTermica &z) -> engine::IUNISistemiPtr {
        return z.GetSistemiRiscaldamento();
    };
    const auto raffrescamento = [](const engine::TUNIZonaTermica &z) -> engine::IUNISistemiPtr {
        return z.GetSistemiRaffrescamento();
    };
    const auto acs = [](const engine::TUNIZonaTermica &z) -> engine::IUNISistemiPtr { return z.GetSistemiAcquaCalda(); };
    // Entries without a network are dropped here, so the loops that follow can dereference each
    // result without a test.
    const auto secondarie = [](const engine::IUNIDistribuzioneItemsPtr &l) {
        std::vector<engine::IUNIDistribuzionePtr> r;
        for (int i = 0; l && i < l->GetCount(); ++i)
            if (const auto d = l->GetItem(i)->GetDistribuzione()) r.push_back(d);
        return r;
    };
    // Circuits passed on by reti carry 0 and secondary ones 1; the last argument is true for
    // heating and false for cooling. The sequence of these blocks is the sequence of the circuits
    // in the file.
    if (inverno)
        reti(c.GetDistribuzioneRiscaldamento(), Acqua, riscaldamento,
             [&](const engine::IUNIDistribuzione &d) { WriteCircuitoIdraulico(distribuzione, d, c, 0, true); });
    if (estate)
        reti(c.GetDistribuzioneRaffrescamento(), Acqua, raffrescamento,
             [&](const engine::IUNIDistribuzione &d) { WriteCircuitoIdraulico(distribuzione, d, c, 0, false); });
    for (const auto &d : secondarie(c.GetDistribuzioneSecondariaRiscaldamento()))
        WriteCircuitoIdraulico(distribuzione, *d, c, 1, true);
    reti(c.GetDistribuzioneAcquaCalda(), Acqua, acs,
         [&](const engine::IUNIDistribuzione &d) { WriteCircuitoACS(distribuzione, d, c, 0); });
    // A secondary hot water network is written only when it is calculated analytically; other
    // methods are passed over.
    for (const auto &d : secondarie(c.GetDistribuzioneSecondariaAcquaCalda()))
        if (d->GetMetodo() == engine::TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico)
            WriteCircuitoACS(distribuzione, *d, c, 1);
    // Air networks follow all the water ones. A network that carries both fluids is thus handed to
    // both writers.
    if (inverno)
        reti(c.GetDistribuzioneRiscaldamento(), Aria, riscaldamento,
             [&](const engine::IUNIDistribuzione &d) { WriteCircuitoAeraulico(distribuzione, d, c, true); });
    if (estate)
        reti(c.GetDistribuzioneRaffrescamento(), Aria, raffrescamento,
             [&](const engine::IUNIDistribuzione &d) { WriteCircuitoAeraulico(distribuzione, d, c, false); });
    // Each secondary network carrying air gives its circuits, heating ones first.
    for (const auto &d : secondarie(c.GetDistribuzioneSecondariaRiscaldamento()))
        WriteCircuitoAeraulico(distribuzione, *d, c, true);
    for (const auto &d : secondarie(c.GetDistribuzioneSecondariaRaffrescamento()))
        WriteCircuitoAeraulico(distribuzione, *d, c, false);

    // Auxiliary electricity of generation, air-handling unit, networks and emitters.
    const auto qgnaux = [&](int m) {
        // A generator without an auxiliary series adds nothing to the month.
        double x = 0;
        for (int g = 0; g < nGeneratori; ++g)
            if (const auto s = generatori->GetItem(g)->GetQgnaux()) x += Mese(s->GetTotale(), m);
        return x;
    };
    // The year is added up from each generator's own yearly total, not from the monthly function
    // above: totals of 5 and 7 give 12.
    double qgnauxAnno = 0;
    for (int g = 0; g < nGeneratori; ++g)
        if (const auto s = generatori->GetItem(g)->GetQgnaux()) qgnauxAnno += Anno(s->GetTotale());
    const auto qauxext = uta ? uta->GetQauxext() : nullptr, qauxsup = uta ? uta->GetQauxsup() : nullptr;
    // Emitters count only for the services this plant gives the zone. If one plant heats a zone
    // and another cools it, the heating emitters' electricity goes to the first and the cooling
    // emitters' to the second.
    const auto emissione = [&](int m) {
        double x = 0;
        for (const auto *z : zone) {
            if (Serve(*z, c, TUNIServizio::ueServizioRiscaldamento))
                if (const auto s = z->GetSistemiRiscaldamento())
                    for (int k = 0; k < s->GetCount(); ++k) x += Mese(s->GetItem(k)->GetQeaux(), m);
            if (Serve(*z, c, TUNIServizio::ueServizioRaffrescamento))
                if (const auto s = z->GetSistemiRaffrescamento())
                    for (int k = 0; k < s->GetCount(); ++k) x += Mese(s->GetItem(k)->GetQeaux(), m);
        }
        return x;
    };
    // For the air-handling unit the larger of the two series is taken, not their sum: 30 and 20 in
    // a month give 30. The yearly value compares the yearly totals instead of adding the monthly
    // results. Distribution, by contrast, adds heating, cooling and hot water.
    ValoriMeseAnno(impianto->AddChild("ausiliariElettrici"),
                   {{"generazione", qgnaux, qgnauxAnno},
                    {"uta", [&](int m) { return std::max(Mese(qauxext, m), Mese(qauxsup, m)); },
                     std::max(Anno(qauxext), Anno(qauxsup))},
                    {"distribuzione",
                     [&](int m) { return Mese(c.GetQdauxh(), m) + Mese(c.GetQdauxc(), m) + Mese(c.GetQdauxw(), m); },
                     Anno(c.GetQdauxh()) + Anno(c.GetQdauxc()) + Anno(c.GetQdauxw())},
                    {"emissione", emissione, AnnoDi(emissione)}});
}

}  // namespace kelvo::certificates
