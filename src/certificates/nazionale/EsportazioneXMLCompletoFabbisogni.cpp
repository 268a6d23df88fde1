// The complete national certificate XML: the energy-needs records (twelve
// months and the year), their frame and the heating section.
#include "certificates/nazionale/EsportazioneXMLCompleto.h"

#include "reports/APEUtils.h"
#include "certificates/nazionale/EsportazioneXMLCompletoPeriodo.h"
#include "engine/core/Interfaces.h"
#include "document/dmDocument.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/rules/Certificazioni.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates {

using engine::TUNIServizio;
using periodo::Scrivi;
using periodo::Valore;

std::vector<engine::TUNIZonaTermica *> TEsportazioneXMLCompleto::ZoneCertificate() const
{
    std::vector<engine::TUNIZonaTermica *> zone;
    if (!Certificazione) return zone;
    const engine::IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr unita = items->GetItem(i)->GetSubalterno();
        if (!unita) continue;
        const engine::IUNIZoneTermichePtr z = unita->GetZoneTermiche();
        for (int k = 0; k < z->GetCount(); ++k)
            if (auto *zona = dynamic_cast<engine::TUNIZonaTermica *>(z->GetItem(k).get())) zone.push_back(zona);
    }
    return zone;
}

bool TEsportazioneXMLCompleto::RaffrescamentoAssente(int ZoneID) const
{
    // Read by ID: the document's cursor on the zones stays where it is.
    const Variant v =
        db::LookupValue(Document->Connection, "SELECT RaffrescamentoAssente FROM [Zone] WHERE ID = ?", Variant(ZoneID));
    return !v.IsNullOrEmpty() && v.AsBoolean();
}

double TEsportazioneXMLCompleto::ZoneExtraFlusso(const engine::TUNIZonaTermica &Zona, int Periodo)
{
    double sum = 0;
    const engine::IUNILocaliPtr locali = Zona.GetLocali();
    if (!locali) return 0;
    for (int i = 0; i < locali->GetCount(); ++i) {
        const engine::IUNILocaleStrutturePtr strutture = locali->GetItem(i)->GetStrutture();
        if (!strutture) continue;
        for (int k = 0; k < strutture->GetCount(); ++k) {
            const engine::IUNILocaleStrutturaPtr s = strutture->GetItem(k);
            engine::TUNITipoStruttura tipo;
            if (!s->GetTipoStruttura(tipo)) continue;
            bool conta = tipo == engine::TUNITipoStruttura::uetsSoffittoEsterno;
            if (tipo == engine::TUNITipoStruttura::uetsPareteEsterna) {
                const engine::IUNILocaleStrutturaTerrenoPtr t = s->GetTerreno();
                conta = !t || t->GetTipoTerreno() == engine::TUNITipoScambioTerreno::ueTerrenoNessuno;
            }
            if (!conta) continue;
            if (const auto b = engine::Supports<engine::IUNILocaleStrutturaBase>(s))
                sum += b->GetFr() * Valore(b->GetPhirmn(), Periodo);
        }
    }
    return sum;
}

void TEsportazioneXMLCompleto::WriteFabbisogniMese(const IXMLNodePtr &Record, int Periodo)
{
    WriteFabbisogniRiscaldamento(Record, Periodo);
    WriteFabbisogniRaffrescamento(Record, Periodo);
    WriteFabbisogniACS(Record, Periodo);
    WriteFabbisogniVentilazione(Record, Periodo);
    WriteFabbisogniIlluminazione(Record, Periodo);
}

void TEsportazioneXMLCompleto::WriteFabbisogniRiscaldamento(const IXMLNodePtr &Record, int Periodo)
{
    constexpr TUNIServizio h = TUNIServizio::ueServizioRiscaldamento;
    const std::vector<engine::TUNIZonaTermica *> zone = ZoneCertificate();
    const IXMLNodePtr riscaldamento = Record->AddChild("riscaldamento");
    const IXMLNodePtr involucro = riscaldamento->AddChild("involucro");

    double extra = 0, tr = 0, ve = 0, sol = 0, inn = 0, lat = 0, qhnd = 0, qlr = 0, qh1 = 0;
    periodo::TImpiantoClimatizzazione p;
    for (engine::TUNIZonaTermica *z : zone) {
        extra += ZoneExtraFlusso(*z, Periodo);
        tr += Valore(z->GetQHtr(), Periodo);
        ve += Valore(z->GetQHve(), Periodo);
        sol += Valore(z->GetQHsolw(), Periodo) + Valore(z->GetQHsolop(), Periodo);
        inn += Valore(z->GetQHint(), Periodo);
        lat += Valore(z->GetQHhumnd(), Periodo);
        qhnd += Valore(z->GetQHnd(), Periodo);
        qlr += Valore(z->GetQdlrhw(), Periodo) + Valore(z->GetQslrhw(), Periodo);
        qh1 += Valore(z->GetQh1(), Periodo);
        periodo::SommaSistemi<engine::IUNISistemaRiscaldamento>(z->GetSistemiRiscaldamento(), Periodo, p);
        // A plant serving several zones of the certificate enters each with
        // that zone's share of its heating, so that it counts once in all.
        PerCentraleCollegata(*z, h, [&](const engine::IUNICentraleTermicaItem &link,
                                        const engine::IUNICentraleTermica &centrale) {
            periodo::SommaCentrale(link, centrale, h, Periodo, p);
        });
    }
    Scrivi(involucro, "extraFlusso", extra);
    Scrivi(involucro, "trasmissione", tr);
    Scrivi(involucro, "ventilazione", ve);
    Scrivi(involucro, "apportiSolari", sol);
    Scrivi(involucro, "apportiInterni", inn);
    Scrivi(involucro, "apportiLatenti", lat);
    Scrivi(involucro, "QHnd", qhnd);
    Scrivi(involucro, "Qlr", qlr);
    Scrivi(involucro, "QHimp", qh1);

    // The generation's efficiency is written from the part's own figures.
    double generazione = 0;
    if (Periodo < 0) reports::GetHeatingPrimaryBreakdown(Certificazione, p.EtaE, p.EtaR, p.EtaD, generazione);
    else {
        reports::TMonthArray e, r, d, g;
        reports::GetHeatingSubsystemEnergies(Certificazione, e, r, d, g);
        p.EtaE = e[Periodo], p.EtaR = r[Periodo], p.EtaD = d[Periodo];
    }
    p.QgOut = Valore(Certificazione->GetQgnouth(), Periodo);
    const IXMLNodePtr impianto = periodo::ScriviImpianto(riscaldamento, p);
    WriteEnergiaPrimaria(impianto, h, Periodo);

    for (engine::TUNIZonaTermica *z : zone)
        if (z->GetCalcolata()) WriteCombustibili(impianto, *z, 0, Periodo);
    RichiediCombustibile(impianto, "riscaldamento");
}

void TEsportazioneXMLCompleto::WriteEnergiaPrimaria(const IXMLNodePtr &Parent, engine::TUNIServizio Servizio,
                                                    int Periodo)
{
    const double nren = Valore(Certificazione->GetQPnren(), Servizio, Periodo);
    const double ren = Valore(Certificazione->GetQPren(), Servizio, Periodo);
    const IXMLNodePtr e = Parent->AddChild("energiaPrimaria");
    Scrivi(e, "QPnr", nren);
    Scrivi(e, "QPr", ren);
    Scrivi(e, "QP", nren + ren);
}

void TEsportazioneXMLCompleto::PerCentraleCollegata(
    const engine::TUNIZonaTermica &Zona, engine::TUNIServizio Servizio,
    const std::function<void(const engine::IUNICentraleTermicaItem &, const engine::IUNICentraleTermica &)> &Visita)
{
    const engine::IUNICentraliTermicheItemsPtr links = Zona.GetCentraliTermiche();
    if (!links) return;
    for (int i = 0; i < links->GetCount(); ++i) {
        const auto link = links->GetItem(i);
        if (!link->GetServizi().Contains(Servizio)) continue;
        if (const engine::IUNICentraleTermicaPtr c = link->GetCentraleTermica()) Visita(*link, *c);
    }
}

void TEsportazioneXMLCompleto::RichiediCombustibile(const IXMLNodePtr &Impianto, const std::string &Servizio)
{
    if (Impianto->FindChild("combustibile")) return;
    std::string m = "Il formato XML completo richiede almeno un combustibile per l'impianto di " + Servizio +
                    ": nessun generatore delle zone del certificato ne consuma per questo servizio";
    if (Servizio == "raffrescamento")
        m += " (per le zone senza impianto di raffrescamento indicare \"Impianto di raffrescamento assente\")";
    throw EWarning(m);
}

} // namespace kelvo::certificates
