// The complete national certificate XML: the calculation results (heating
// and cooling periods, the two reference buildings, the real building with
// its indices, CO2, renewable shares, electricity and energy needs).
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/nazionale/EsportazioneXMLCompletoPeriodo.h"
#include "document/dmDocument.h"
#include "engine/core/Interfaces.h"
#include "engine/core/BilancioElettrico.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/rules/Certificazioni.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <array>
#include <cstdio>
#include <initializer_list>

namespace kelvo::certificates {

using engine::TUNIServizio;
using periodo::Valore;

namespace {

using impianti::Numero;

constexpr std::array<TUNIServizio, 5> kServiziEP = {
    TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioRaffrescamento, TUNIServizio::ueServizioAcquaCalda,
    TUNIServizio::ueServizioVentilazione, TUNIServizio::ueServizioIlluminazione};

double Annuo(const engine::IUNIDoubleCollectionPtr &s) { return Valore(s, -1); }
double Annuo(const engine::IUNIServiziDoubleCollectionPtr &s, TUNIServizio v) { return Valore(s, v, -1); }
double AnnuoTotale(const engine::IUNIServiziDoubleCollectionPtr &s) { return s ? Annuo(s->GetTotale()) : 0.0; }

const int kGiorniMese[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::string Data(int giorno, int mese)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d %.2d", giorno, mese);
    return buf;
}

void Periodo(const IXMLNodePtr &parent, const std::string &name, int inizio, const std::array<int, 13> &d, int fine)
{
    const IXMLNodePtr p = parent->AddChild(name);
    p->AddChild("inizio")->SetText(Data(kGiorniMese[inizio] - d[inizio] + 1, inizio));
    p->AddChild("fine")->SetText(Data(d[fine], fine));
}

// The indices shared by the references and the real building.
struct TIndici {
    const engine::IUNIEngine &Engine;
    const engine::IUNICertificazionePtr &C;

    double Base() const
    {
        return Engine.IsIndiceSuSuperficie(C->GetClasse()) ? C->GetSuperficieUtile() : C->GetVolumeLordo();
    }
    // The seasonal efficiency, as the checks take it: the need over the total
    // primary energy of the service.
    double Eta(const engine::IUNIDoubleCollectionPtr &need, TUNIServizio s) const
    {
        return Annuo(need) / (Annuo(C->GetQPnren(), s) + Annuo(C->GetQPren(), s));
    }
    void EP(const IXMLNodePtr &parent) const
    {
        const IXMLNodePtr ep = parent->AddChild("EP");
        const char *nomi[] = {"EPh", "EPc", "EPw", "EPv", "EPl"};
        const auto gruppo = [&](const char *name, auto valore, double globale) {
            const IXMLNodePtr g = ep->AddChild(name);
            for (size_t i = 0; i < kServiziEP.size(); ++i) Numero(g, nomi[i], valore(kServiziEP[i]), 4);
            // EPt (like CO2t) is the transport of people, lifts and escalators,
            // which the calculation does not cover: not a total of the services.
            Numero(g, "EPt", 0, 4);
            Numero(g, "EPgl", globale, 4);
        };
        const double nren = Engine.GetEPglnren(C), ren = Engine.GetEPglren(C);
        gruppo("EP", [&](TUNIServizio s) { return Engine.GetEPnrenServizio(C, s) + Engine.GetEPrenServizio(C, s); },
               nren + ren);
        gruppo("EPr", [&](TUNIServizio s) { return Engine.GetEPrenServizio(C, s); }, ren);
        gruppo("EPnr", [&](TUNIServizio s) { return Engine.GetEPnrenServizio(C, s); }, nren);
    }
    void Eta(const IXMLNodePtr &parent) const
    {
        Numero(parent, "ETAh", Eta(C->GetQHnd(), TUNIServizio::ueServizioRiscaldamento), 4);
        Numero(parent, "ETAc", Eta(C->GetQCnd(), TUNIServizio::ueServizioRaffrescamento), 4);
        Numero(parent, "ETAw", Eta(C->GetQWnd(), TUNIServizio::ueServizioAcquaCalda), 4);
    }
    // The certificate's emissions by service (its fuels and the grid's
    // electricity, as the certificate's own index adds them), in kg/m² a year
    // as the schema documents them.
    void CO2(const IXMLNodePtr &parent) const
    {
        const IXMLNodePtr e = parent->AddChild("emissioniCO2");
        const char *nomi[] = {"CO2h", "CO2c", "CO2w", "CO2v", "CO2l"};
        const engine::IUNIServiziDoublePtr co2 = C->GetCO2();
        for (size_t i = 0; i < kServiziEP.size(); ++i)
            Numero(e, nomi[i], co2 ? co2->GetValue(kServiziEP[i]) / Base() : 0.0, 3);
        Numero(e, "CO2t", 0, 3);
    }
};

} // namespace

void TEsportazioneXMLCompleto::WriteRisultatiCalcolo(const IXMLNodePtr &datiCalcolo)
{
    const std::vector<engine::TUNIZonaTermica *> zone = ZoneCertificate();
    if (zone.empty()) throw EWarning("Il formato XML completo richiede almeno una zona termica nel certificato");
    const IXMLNodePtr risultati = datiCalcolo->AddChild("risultatiCalcolo");

    // Heating and cooling periods: for each month the most days any zone is heated (cooled).
    std::array<int, 13> dh{}, dc{};
    for (engine::TUNIZonaTermica *z : zone)
        for (int m = 1; m <= 12; ++m) {
            if (const engine::IUNIPeriodoPtr p = z->GetPeriodoRiscaldamento())
                dh[m] = std::max(dh[m], p->GetGiorniMese(m));
            if (const engine::IUNIPeriodoPtr p = z->GetPeriodoRaffrescamento())
                dc[m] = std::max(dc[m], p->GetGiorniMese(m));
        }
    int meseInizio = 0;
    if (auto *m = dynamic_cast<framework::TDocsManager *>(Document->Owner()))
        if (framework::TArchiveBase *a = m->GetArchiveData()) {
            const Variant v = db::LookupValue(a->Connection, "SELECT MeseInizio FROM Periodi WHERE Zona = ?",
                                              Document->DatiGenerali.FieldByName("Zona").Value());
            if (!v.IsNullOrEmpty()) meseInizio = v.AsInteger();
        }
    int s = 0;
    if (meseInizio <= 12)
        for (int m = std::max(meseInizio, 1); m <= 12 && !s; ++m)
            if (dh[m] >= 1) s = m;
    if (!s && meseInizio != 0)
        for (int m = 1; m <= std::min(meseInizio, 12) && !s; ++m)
            if (dh[m] >= 1) s = m;
    if (!s) s = 1;
    int e = 12;
    for (int m = 1; m <= 12; ++m)
        if (dh[m] == 0) {
            e = m - 1;
            break;
        }
    if (e < 1) e = 1;
    const IXMLNodePtr periodo = risultati->AddChild("periodo");
    Periodo(periodo, "periodoRiscaldamento", s, dh, e);
    int sc = 0, ec = 0;
    for (int m = 1; m <= 12; ++m)
        if (dc[m] >= 1) {
            if (!sc) sc = m;
            ec = m;
        }
    Periodo(periodo, "periodoRaffrescamento", sc ? sc : 1, dc, ec ? ec : 1);

    // The two reference buildings, each from its own calculation.
    const auto riferimento = [&](const char *name, const engine::IUNIEnginePtr &engine, const char *quale) {
        const engine::IUNICertificazionePtr c =
            engine ? engine->GetCertificazioni()->FindByID(CertificationID) : nullptr;
        if (!c)
            throw EWarning(std::string("Il formato XML completo richiede i risultati dell'edificio di riferimento ") +
                           quale + ": eseguire il calcolo del certificato");
        const TIndici ind{*engine, c};
        const IXMLNodePtr r = risultati->AddChild(name);
        Numero(r, "Qh", Annuo(c->GetQHnd()), 2);
        Numero(r, "Qc", Annuo(c->GetQCnd()), 2);
        Numero(r, "EPhnd", Annuo(c->GetQHnd()) / ind.Base(), 4);
        Numero(r, "EPcnd", Annuo(c->GetQCnd()) / ind.Base(), 4);
        ind.EP(r);
        ind.Eta(r);
        ind.CO2(r);
    };
    riferimento("edificioRiferimentoCL", Document->GetEngineRefAPE(), "per la classificazione");
    riferimento("edificioRiferimentoRM", Document->GetEngineRef(), "per i requisiti minimi");

    const engine::IUNICertificazionePtr &c = Certificazione;
    const TIndici ind{*Engine, c};
    const IXMLNodePtr reale = risultati->AddChild("edificioReale");

    const IXMLNodePtr generali = reale->AddChild("risultatiGenerali");
    double out = 0, in = 0, cap = 0, qve0 = 0, volume = 0;
    for (engine::TUNIZonaTermica *z : zone) {
        cap += z->GetCap();
        qve0 += z->Getqve0();
        volume += z->GetVolumeNetto();
        const engine::IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int l = 0; links && l < links->GetCount(); ++l) {
            const auto link = links->GetItem(l);
            const engine::IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
            if (!centrale) continue;
            const engine::IUNIGeneratoriPtr g = centrale->GetGeneratori();
            for (int j = 0; j < g->GetCount(); ++j) {
                if (!engine::Supports<engine::IUNIPompaDiCalore>(g->GetItem(j))) continue;
                for (TUNIServizio v : {TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda,
                                       TUNIServizio::ueServizioRaffrescamento}) {
                    out += periodo::Pesato(g->GetItem(j)->GetQgnout()->GetServizio(v), *link, v, -1);
                    in += periodo::Pesato(g->GetItem(j)->GetQgnin()->GetServizio(v), *link, v, -1);
                }
            }
        }
    }
    // Without a heat pump the ratio is undefined and written 0.
    Numero(generali, "SPF", out / in, 2);
    Numero(generali, "Cm", cap / 1000, 2);
    Numero(generali, "ricambiAria", qve0 / volume, 2);
    Numero(generali, "rapportoSV", c->GetSuperficieDisperdente() / c->GetVolumeLordo(), 4);

    const IXMLNodePtr indici = reale->AddChild("indiciPrestazione");
    const std::string classe = GetClasseEnergetica(Engine->GetClassificazione(c, 0), Engine->GetEPglnren(c));
    if (classe.empty())
        throw EWarning("Il formato XML completo richiede la classe energetica del certificato: la scala delle classi "
                       "non è disponibile (calcolo dell'edificio di riferimento mancante)");
    indici->AddChild("classe")->SetText(classe);
    indici->AddChild("NZEB")->SetText(c->GetIsNZEB() ? "true" : "false");
    Numero(indici, "EPhnd", Annuo(c->GetQHnd()) / ind.Base(), 4);
    Numero(indici, "EPcnd", Annuo(c->GetQCnd()) / ind.Base(), 4);
    ind.EP(indici);
    ind.Eta(indici);
    Numero(indici, "HT", c->GetHT(), 2);
    Numero(indici, "Asol", c->GetfAsolest() * c->GetSuperficieUtile(), 2);

    ind.CO2(reale);

    // The renewable shares of the services' primary energy, the ones the
    // technical report prints and the designer signs; 0 for a service
    // that takes no energy.
    const IXMLNodePtr fonti = reale->AddChild("percentualiFontiRinnovabili");
    const auto quota = [&](std::initializer_list<TUNIServizio> servizi) {
        double ren = 0, tot = 0;
        for (TUNIServizio v : servizi) {
            ren += Annuo(c->GetQPren(), v);
            tot += Annuo(c->GetQPren(), v) + Annuo(c->GetQPnren(), v);
        }
        return tot > 1e-8 ? ren / tot * 100 : 0.0;
    };
    constexpr TUNIServizio H = TUNIServizio::ueServizioRiscaldamento, C = TUNIServizio::ueServizioRaffrescamento,
                           W = TUNIServizio::ueServizioAcquaCalda;
    Numero(fonti, "riscaldamento", quota({H}), 2);
    Numero(fonti, "raffrescamento", quota({C}), 2);
    Numero(fonti, "acs", quota({W}), 2);
    Numero(fonti, "riscaldamentoACS", quota({H, W}), 2);
    Numero(fonti, "riscaldamentoRaffrescamentoAcs", quota({H, C, W}), 2);

    const IXMLNodePtr elettrica = reale->AddChild("energiaElettrica");
    const double generatori = Annuo(c->GetQelin(), H) + Annuo(c->GetQelin(), W) + Annuo(c->GetQelin(), C);
    // Drawn from the grid: what the electric generators and the auxiliaries
    // of every service ask for, less what the building's own production
    // covered (never more than the demand). The local production is what
    // the building used of it, as the certificate and the technical report
    // print it; given back and exported as the calculation counts them, so
    // that the production on site is what was used and what was exported.
    const engine::TBilancioElettrico bilancio = engine::BilancioElettrico(*c, *Engine);
    const double servizi = engine::TBilancioElettrico::Anno(bilancio.Utilizzata);
    const double riconsegnata = engine::TBilancioElettrico::Anno(bilancio.Riconsegnata);
    Numero(elettrica, "Qelrete", generatori + AnnuoTotale(c->GetQaux()) - servizi - riconsegnata, 2);
    Numero(elettrica, "QelPL", bilancio.Anno(&engine::TBilancioElettrico::Autoconsumata), 2);
    Numero(elettrica, "Qrdel", riconsegnata, 2);
    Numero(elettrica, "Qelexp", bilancio.Anno(&engine::TBilancioElettrico::Esportata), 2);

    const IXMLNodePtr fabbisogni = reale->AddChild("fabbisogni");
    const IXMLNodePtr mensili = fabbisogni->AddChild("valoriMensili");
    for (int m = 1; m <= 12; ++m) WriteFabbisogniMese(mensili->AddChild("mese"), m);
    WriteFabbisogniMese(fabbisogni->AddChild("valoriAnnuali"), -1);
}

} // namespace kelvo::certificates
