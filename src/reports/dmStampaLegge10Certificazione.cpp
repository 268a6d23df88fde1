// The figures of one certification in the Legge 10 report: size of the

// building, envelope means against their limits, heating efficiencies,
// primary-energy indices, electricity needs and renewable shares.

#include "reports/dmStampaLegge10.h"

#include "reports/APEUtils.h"
#include "document/dmDocument.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "reports/ReportFormat.h"
#include "reports/ReportsLocali.h"
#include "reports/TestoRicco.h"

#include <algorithm>
#include <cmath>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

using enum TUNIServizio;

// Adds up a plain collection. The overload after it first picks one service out of a per-service
// collection, so the two are not interchangeable on the same data.
double Somma(const IUNIDoubleCollectionPtr &s) { return s->Sum(); }
double Somma(const IUNIServiziDoubleCollectionPtr &s, TUNIServizio servizio) { return s->GetServizio(servizio)->Sum(); }
// Adds the totals of all services, reaching them through ServizioAt for the indexes 0 to
// kServiziCount - 1. Step 9 needs it because its electricity need is not limited to heating and
// hot water.
double SommaTutti(const IUNIServiziDoubleCollectionPtr &s)
{
    double t = 0;
    for (int i = 0; i < kServiziCount; ++i) t += s->GetServizio(ServizioAt(i))->Sum();
    return t;
}
// A share of a total as "50,0 %"; "---" when the total is zero.
std::string Percentuale(double Parte, double Totale)
{
    // The test uses a tolerance instead of an exact zero, so a rounding residue in the denominator
    // is not blown up into a huge share. Percentuale(30, 120) gives 30 / 120 * 100 = 25, printed
    // as "25,0 %".
    if (std::fabs(Totale) <= 1e-8) return "---";
    return Num("0.0", Parte / Totale * 100) + " %";
}

} // namespace

// Works on the member Certificazione, which must already be the certification of the current row
// and must not be null.
void TStampaLegge10::FillDatiCertificazione()
{
    const IUNICertificazionePtr &C = Certificazione;
    // With v = 600 and s = 450 the ratio printed below is 0,750. The volume is tested before the
    // division, and a ratio that is not finite also ends up as dashes.
    const double v = C->GetVolumeLordo(), s = C->GetSuperficieDisperdente();
    EkRTF1.SetVariable("CERT_V", Num("0.0", v));
    EkRTF1.SetVariable("CERT_S", Num("0.0", s));
    // A building without volume has no surface-to-volume ratio.
    EkRTF1.SetVariable("CERT_SV", v != 0 && std::isfinite(s / v) ? Num("0.000", s / v) : std::string("---"));
    EkRTF1.SetVariable("CERT_AreaUtile", Num("0.000", C->GetSuperficieUtile()));
    // The unit follows the class of the certification, so it has to be written again for each
    // certification and not once per report.
    EkRTF1.SetVariable("UM_EP", Engine()->IsIndiceSuSuperficie(C->GetClasse()) ? "kWh/m²" : "kWh/m³");
}

// The steps share intermediate results, so their order matters: qpH from step 3 is used again in
// steps 6 and 8, and renW and nrenW from step 7 start the totals of step 8. Certificazione must be
// set before the call.
void TStampaLegge10::FillVariabiliEnergetiche()
{
    const IUNICertificazionePtr &C = Certificazione;
    const IUNIEnginePtr engine = Engine();
    // 1. Envelope means against their limits.
    TCaratteristiche car;
    // Fills car, from which the four mean transmittances below are read, so it has to come first.
    CalcolaQualitaEstiva(C, car);
    // Kinds 0 to 3 are paired below with vertical walls, roof, floor and windows. A limit that is
    // null or empty comes back as 0 and prints as a number, unlike the limits of steps 3 and 4,
    // which print dashes.
    auto limite = [&](uint8_t kind) {
        Variant l;
        documento_.GetLimitTransmittance(kind, 0, l);
        return l.IsNullOrEmpty() ? 0.0 : l.AsFloat();
    };
    EkRTF1.SetVariable("ERChiusureVerticali", Num("0.000", car.ChiusureVerticaliU));
    EkRTF1.SetVariable("ERChiusureVerticaliLim", Num("0.000", limite(0)));
    EkRTF1.SetVariable("ERChiusureOrizzontali", Num("0.000", car.ChiusureCoperturaU));
    EkRTF1.SetVariable("ERChiusureOrizzontaliLim", Num("0.000", limite(1)));
    EkRTF1.SetVariable("ERChiusureBasamento", Num("0.000", car.ChiusureBasamentoU));
    EkRTF1.SetVariable("ERChiusureBasamentoLim", Num("0.000", limite(2)));
    EkRTF1.SetVariable("ERChiusureInfissi", Num("0.000", car.ChiusureTrasparentiU));
    EkRTF1.SetVariable("ERChiusureInfissiLim", Num("0.000", limite(3)));

    // 2. Heating efficiencies.
    double e = 0, c = 0, d = 0, g = 0;
    // The four results come back through references of the same type, so a swapped pair would
    // still compile; the order is e, c, d, g, and g is the one printed as EtaP. They are
    // fractions: 0.95 is shown as 95 percent.
    GetHeatingPrimaryBreakdown(C, e, c, d, g);
    EkRTF1.SetVariable("RendimentiEtaE", FormatFloatVariant(Variant(e * 100), 2, "%"));
    EkRTF1.SetVariable("RendimentiEtaC", FormatFloatVariant(Variant(c * 100), 2, "%"));
    EkRTF1.SetVariable("RendimentiEtaD", FormatFloatVariant(Variant(d * 100), 2, "%"));
    EkRTF1.SetVariable("RendimentiEtaP", FormatFloatVariant(Variant(g * 100), 2, "%"));

    // 3. Mean seasonal efficiency; its limit is already a percentage.
    const double qpH = Somma(C->GetQPnren(), ueServizioRiscaldamento);
    // Heat need over non-renewable primary energy for heating: 8000 against 10000 gives 80
    // percent. The limit below is not multiplied by 100.
    EkRTF1.SetVariable("ETAMEDIOIMP", FormatFloatVariant(Variant(Somma(C->GetQHnd()) / qpH * 100), 2, "%"));
    EkRTF1.SetVariable("limRendMedio",
                       Usabile(C->GetetagHLim()) ? FormatFloatVariant(Variant(C->GetetagHLim()), 2, "%") : "---");

    // 4. Indices and their limits.
    const std::string u = C->GetUnitaFabbisogno();
    // In this group only the limits carry a unit; the indices are written as bare numbers. Usabile
    // decides whether a limit is shown or replaced by dashes.
    EkRTF1.SetVariable("RendimentiEPi", Num("0.000", C->GetEPnrenServizio(ueServizioRiscaldamento)));
    EkRTF1.SetVariable("RendimentiEPiLim",
                       Usabile(C->GetEPHLim()) ? Num("0.000", C->GetEPHLim()) + " " + u + " anno" : "---");
    EkRTF1.SetVariable("RendimentiEPACS", Num("0.000", C->GetEPnrenServizio(ueServizioAcquaCalda)));
    EkRTF1.SetVariable("RendimentiEPACSLim",
                       Usabile(C->GetEPWLim()) ? Num("0.000", C->GetEPWLim()) + " " + u + " anno" : "---");
    EkRTF1.SetVariable("EPEINV", Num("0.0", C->GetEPCnd()));
    EkRTF1.SetVariable("EPEINVLIM", Usabile(C->GetEPCndLim()) ? Num("0.0", C->GetEPCndLim()) + " " + u : "---");

    // 5. Electricity of heating and hot water, less the renewable part used.
    const double eleH = Somma(C->GetQelin(), ueServizioRiscaldamento) + Somma(C->GetQaux(), ueServizioRiscaldamento) -
                        Somma(C->GetQpreneleh());
    const double eleW = Somma(C->GetQelin(), ueServizioAcquaCalda) + Somma(C->GetQaux(), ueServizioAcquaCalda) -
                        Somma(C->GetQprenelew());
    // The net need is cut off at zero: 120 + 30 - 200 = -50 prints as 0,0. The renewable part is
    // still printed whole, so the two figures need not add up to the gross need.
    EkRTF1.SetVariable("FabbEleH", Num("0.0", eleH > 0 ? eleH : 0));
    EkRTF1.SetVariable("FabbEleRinnH", Num("0.0", Somma(C->GetQpreneleh())));
    EkRTF1.SetVariable("FabbEleW", Num("0.0", eleW > 0 ? eleW : 0));
    EkRTF1.SetVariable("FabbEleRinnW", Num("0.0", Somma(C->GetQprenelew())));

    // 6. Normalised need; none without volume or degree-days.
    const double vg = C->GetVolumeLordo() * engine->GetGG();
    // With a volume of 600 and 2400 degree-days vg is 1440000, so a qpH of 40000 gives 40000 /
    // 1440000 * 3600 = 100,0.
    EkRTF1.SetVariable("Fen", vg != 0 ? Num("0.0", qpH / vg * 3600) : std::string("---"));

    // 7. Hot water from renewable sources.
    const double renW = Somma(C->GetQPren(), ueServizioAcquaCalda), nrenW = Somma(C->GetQPnren(), ueServizioAcquaCalda);
    EkRTF1.SetVariable("FerACSEneUtile", Num("0.0", renW));
    EkRTF1.SetVariable("FerACSEnePrimaria", Num("0.0", nrenW));
    // The denominator is the sum of both parts: 300 renewable and 900 non-renewable give 300 /
    // 1200, printed as "25,0 %". With both at zero the result is dashes.
    EkRTF1.SetVariable("FerACSPercFabb", Percentuale(renW, nrenW + renW));

    // 8. All services; cooling is left out in Emilia-Romagna before the 2015 rules.
    const bool raffrescamento = !(engine->GetModo() == TUNIModo::ueModoEmiliaRomagna && !engine->IsDM2015());
    // Cooling is added to both totals or to neither, so that the share always compares the same
    // services.
    double ren = Somma(C->GetQPren(), ueServizioRiscaldamento) + renW;
    double nren = qpH + nrenW;
    if (raffrescamento) {
        ren += Somma(C->GetQPren(), ueServizioRaffrescamento);
        nren += Somma(C->GetQPnren(), ueServizioRaffrescamento);
    }
    EkRTF1.SetVariable("FerAllEneProdotta", Num("0.0", ren));
    EkRTF1.SetVariable("FerAllFabbRisc", Num("0.0", qpH));
    EkRTF1.SetVariable("FabbAllFabbACS", Num("0.0", nrenW));
    // When cooling is left out this variable is not written at all, which is different from
    // setting it to zero.
    if (raffrescamento)
        EkRTF1.SetVariable("FabbAllFabbRaff", Num("0.0", Somma(C->GetQPnren(), ueServizioRaffrescamento)));
    EkRTF1.SetVariable("FabbAllPercCop", Percentuale(ren, ren + nren));

    // 9. Renewable electricity against the whole electricity need.
    const double t = SommaTutti(C->GetQelin()) + SommaTutti(C->GetQaux());
    const double prodotta = Somma(C->GetQprenele());
    EkRTF1.SetVariable("FerELEEneProdotta", Num("0.0", prodotta));
    EkRTF1.SetVariable("FerELEFabb", Num("0.0", t));
    // The share is capped at 100 percent, which Percentuale does not do: 500 produced against a
    // need of 400 gives min(1, 1.25), printed as "100,0 %".
    EkRTF1.SetVariable("FerELEPercFabb",
                       std::fabs(t) <= 1e-8 ? std::string("---") : Num("0.0", std::min(1.0, prodotta / t) * 100) + " %");

    // 10.
    std::string fonti;
    // No dataset, a closed or empty one, a missing column and a null value all leave the text
    // empty. The variable is written in every case, so no earlier text survives.
    if (dsMemo && dsMemo->Active() && !dsMemo->IsEmpty())
        if (db::TField *f = dsMemo->FindField("Fonti"); f && !f->IsNull()) fonti = TestoRicco(f->AsString());
    EkRTF1.SetVariable("ValutazioniRinnovabili", fonti);

    // 11. District heating and cogeneration, each time a zone or plant is reached.
    double ter = 0, ele = 0;
    // A plant linked to several zones is deliberately counted once per link, each time weighted
    // with the monthly factors of that link. With factors 0.6 and 0.4, a monthly value of 100 adds
    // 60 and then 40.
    const IUNISubalterniItemsPtr items = C->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        if (!s) continue;
        const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int j = 0; j < zone->GetCount(); ++j) {
            const auto *z = dynamic_cast<const TUNIZonaTermica *>(zone->GetItem(j).get());
            if (!z) continue;
            const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
            for (int k = 0; k < links->GetCount(); ++k) {
                const auto l = links->GetItem(k);
                const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
                if (!p) continue;
                const IUNIGeneratoriPtr generatori = p->GetGeneratori();
                for (int n = 0; n < generatori->GetCount(); ++n) {
                    const IUNIGeneratorePtr gen = generatori->GetItem(n);
                    // The product of the two sets is their intersection: a hot-water generator is
                    // skipped on a link that serves heating only.
                    if ((gen->GetServizi() * l->GetServizi()).Empty()) continue;
                    // District heating is tested first below, so a generator supporting both
                    // interfaces counts only there. It contributes its input energy, a cogenerator
                    // its electric output, and other generators nothing.
                    const bool tele = Supports<IUNITeleriscaldamento>(gen) != nullptr;
                    const bool cogen = Supports<IUNICogeneratore>(gen) != nullptr;
                    for (int m = 1; m <= 12; ++m) {
                        const double fh = l->GetFattore(ueServizioRiscaldamento, m),
                                     fw = l->GetFattore(ueServizioAcquaCalda, m);
                        if (tele)
                            ter += fh * gen->GetQgnin()->GetServizio(ueServizioRiscaldamento)->GetValue(m) +
                                   fw * gen->GetQgnin()->GetServizio(ueServizioAcquaCalda)->GetValue(m);
                        else if (cogen)
                            ele += fh * gen->GetQelout()->GetServizio(ueServizioRiscaldamento)->GetValue(m) +
                                   fw * gen->GetQelout()->GetServizio(ueServizioAcquaCalda)->GetValue(m);
                    }
                }
            }
        }
    }
    EkRTF1.SetVariable("FerAltriTER", Num("0.0", ter));
    EkRTF1.SetVariable("FerAltriELE", Num("0.0", ele));
}

} // namespace kelvo::reports
