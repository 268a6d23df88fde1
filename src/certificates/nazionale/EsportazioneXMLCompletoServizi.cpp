// The complete national certificate XML: the zones each plant serves,
// service by service, with the sum of their needs.
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "document/dmDocument.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/rules/Certificazioni.h"

#include <array>

namespace kelvo::certificates {

using impianti::AnnoDi;
using impianti::DodiciValori;
using impianti::Mese;
using engine::TUNIServizio;

namespace {

using TSomma = std::array<double, 13>;  // months 1..12

// "fabbisogno" with the twelve months of the sum and its yearly value.
void Fabbisogno(const IXMLNodePtr &servizio, const TSomma &somma)
{
    // AddChild makes a new "fabbisogno" on each call. When heating and hot water share one element
    // under the regional method, each service therefore leaves its own block there.
    const IXMLNodePtr f = servizio->AddChild("fabbisogno");
    // Slot 0 of the sum is unused, so the month number is the index and the loops run from 1 to
    // 12.
    const auto mese = [&](int m) { return somma[m]; };
    DodiciValori(f->AddChild("valoriMensili"), mese);
    // The year is added up from the unrounded months and rounded once, so it can differ in the
    // last digit from the sum of the printed months. Months holding NaN are left out.
    f->GetChild("valoreAnnuale")->SetText(NumeroXMLCompleto(AnnoDi(mese), 4));
}

// The zone's link to the plant serves the service.
bool LinkServe(const engine::TUNIZonaTermica &zona, const engine::IUNICentraleTermica &centrale, TUNIServizio s)
{
    // A zone may have several links, so one that does not match only moves the search on. A zone
    // without links gives false.
    const auto links = zona.GetCentraliTermiche();
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = links->GetItem(i);
        const auto c = link->GetCentraleTermica();
        // The plant comes from the link as a pointer and from the caller as a reference, so the
        // two are compared by object identity. The services tested are those of the link, not of
        // the plant: a zone linked for hot water only is not listed under heating, even if the
        // plant also heats.
        if (c && engine::ObjectIdentity(c) == engine::ObjectIdentity(&centrale) && link->GetServizi().Contains(s))
            return true;
    }
    return false;
}

}  // namespace

bool TEsportazioneXMLCompleto::ZonaCertificata(const engine::TUNIZonaTermica &Zona) const
{
    // A zone belongs to the certificate through its unit. Without a unit, or with no certificate
    // set, the answer is false, so the writers drop the zone.
    const engine::IUNISubalternoPtr unita = Zona.GetSubalterno();
    return unita && Certificazione && Certificazione->GetSubalterni()->IndexOf(unita) >= 0;
}

namespace {

// The certificate's zones that take the service from the plant, listed under
// the service element (got or appended by name), then the sum of their need.
void ServizioZone(const IXMLNodePtr &servizio, const engine::IUNICentraleTermica &centrale, TUNIServizio s,
                  const std::string &nome, const std::function<bool(const engine::TUNIZonaTermica &)> &certificata,
                  const std::function<engine::IUNIDoubleCollectionPtr(const engine::TUNIZonaTermica &)> &serie)
{
    // The braces zero the sum before the zones are added. The two nodes stay null until a first
    // zone qualifies, and that null later tells that the service has nothing to write.
    TSomma somma{};
    IXMLNodePtr elemento, lista;
    const auto zone = centrale.GetZoneTermiche();
    for (int i = 0; zone && i < zone->GetCount(); ++i) {
        const auto *z = dynamic_cast<const engine::TUNIZonaTermica *>(zone->GetItem(i).get());
        // The null test has to come first, since the other two dereference the zone.
        if (!z || !certificata(*z) || !LinkServe(*z, centrale, s)) continue;
        if (!elemento) {
            // Created only here, so a plant that gives this service to no certified zone leaves no
            // empty element. Getting by name also lets a second service continue an element
            // already there.
            elemento = servizio->GetChild(nome);
            lista = elemento->GetChild("listaZone");
        }
        lista->AddChild("idZona")->SetText(std::to_string(z->GetID()));
        const engine::IUNIDoubleCollectionPtr v = serie(*z);
        // A missing series adds 0. A NaN in one zone turns the whole month's sum into NaN, and the
        // yearly value then leaves that month out for all the zones.
        for (int m = 1; m <= 12; ++m) somma[m] += Mese(v, m);
    }
    if (elemento) Fabbisogno(elemento, somma);
}

}  // namespace

void TEsportazioneXMLCompleto::WriteServizioRiscaldamento(const IXMLNodePtr &servizio,
                                                          const engine::IUNICentraleTermica &Centrale)
{
    // The three writers that go through ServizioZone differ just in service, element name and need
    // series. The filter is wrapped in a lambda because ZonaCertificata is a member and needs this
    // object.
    ServizioZone(servizio, Centrale, TUNIServizio::ueServizioRiscaldamento, "riscaldamento",
                 [this](const engine::TUNIZonaTermica &z) { return ZonaCertificata(z); },
                 [](const engine::TUNIZonaTermica &z) { return z.GetQHnd(); });
}

void TEsportazioneXMLCompleto::WriteServizioRaffrescamento(const IXMLNodePtr &servizio,
                                                           const engine::IUNICentraleTermica &Centrale)
{
    ServizioZone(servizio, Centrale, TUNIServizio::ueServizioRaffrescamento, "raffrescamento",
                 [this](const engine::TUNIZonaTermica &z) { return ZonaCertificata(z); },
                 [](const engine::TUNIZonaTermica &z) { return z.GetQCnd(); });
}

void TEsportazioneXMLCompleto::WriteServizioACS(const IXMLNodePtr &servizio, const engine::IUNICentraleTermica &Centrale)
{
    // The regional method keeps hot water with heating.
    ServizioZone(servizio, Centrale, TUNIServizio::ueServizioAcquaCalda,
                 EmiliaRomagna() ? "riscaldamento" : "acs",
                 [this](const engine::TUNIZonaTermica &z) { return ZonaCertificata(z); },
                 [](const engine::TUNIZonaTermica &z) { return z.GetQWnd(); });
}

void TEsportazioneXMLCompleto::WriteServizioVentilazione(const IXMLNodePtr &servizio,
                                                         const engine::IUNICentraleTermica &Centrale)
{
    // Ventilation has its own loop: it tests the zone's ventilation type instead of the link's
    // services, sums primary energy instead of a need, and gathers the flow type along the way.
    TSomma somma{};
    IXMLNodePtr ventilazione, lista;
    // -1 means no zone met yet.
    int flusso = -1;
    const auto zone = Centrale.GetZoneTermiche();
    for (int i = 0; zone && i < zone->GetCount(); ++i) {
        const auto *z = dynamic_cast<const engine::TUNIZonaTermica *>(zone->GetItem(i).get());
        // Only the certificate's zones: another unit's zones have no place in its file.
        if (!z || !ZonaCertificata(*z)) continue;
        // Naturally ventilated zones are neither listed nor summed, and have no say in the flow
        // type.
        if (z->GetTipoVentilazione() == engine::TUNITipoVentilazione::ueVentilazioneNaturale) continue;
        if (!ventilazione) {
            ventilazione = servizio->AddChild("ventilazione");
            lista = ventilazione->AddChild("listaZone");
        }
        lista->AddChild("idZona")->SetText(std::to_string(z->GetID()));
        // The sum takes the ventilation share of the zone's QPnren. A zone without that collection
        // is still listed and adds 0.
        const auto qp = z->GetQPnren();
        const auto v = qp ? qp->GetServizio(TUNIServizio::ueServizioVentilazione) : nullptr;
        for (int m = 1; m <= 12; ++m) somma[m] += Mese(v, m);
        const int c = static_cast<int>(z->GetTipoFlusso());
        // The first zone sets the code and a later zone with a different one turns it into 1. For
        // example, a balanced zone followed by one with code 0 ends as 1, which is written "0".
        if (flusso == -1) flusso = c;
        else if (c != flusso) flusso = 1;
    }
    if (!ventilazione) return;
    Fabbisogno(ventilazione, somma);
    // Double flow only when every zone is balanced.
    const int bilanciata = static_cast<int>(engine::TUNITipoFlusso::ueVentilazioneBilanciata);
    // A code other than these three, shared by all the zones, leaves "tipoFlusso" out.
    if (flusso == 0 || flusso == 1 || flusso == bilanciata)
        ventilazione->GetChild("tipoFlusso")->SetText(flusso == bilanciata ? "1" : "0");
}

}  // namespace kelvo::certificates
