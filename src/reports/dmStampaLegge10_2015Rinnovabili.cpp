// The renewable sources of the 2015 technical report: the shares of
// renewable energy against the minimums, the renewable electric power, the
// alternative limit of the global index, the solar and on-site electric
// coverage, the annual energy balance and the useful efficiencies.

#include "reports/dmStampaLegge10_2015.h"

#include "document/dmDocument.h"
#include "engine/core/BilancioElettrico.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/MainEmiliaRomagna.h"
#include "lib/db/GenUtilsData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

using enum TUNIServizio;
const TUNIServizio kServizi[] = {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento};

double Annuo(const IUNIDoubleCollectionPtr &Serie) { return Serie ? Serie->Sum() : 0.0; }
double Annuo(const IUNIServiziDoubleCollectionPtr &Serie, TUNIServizio S)
{
    return Serie ? Annuo(Serie->GetServizio(S)) : 0.0;
}
double Totale(const IUNIServiziDoubleCollectionPtr &Serie) { return Serie ? Annuo(Serie->GetTotale()) : 0.0; }
double Mese(const IUNIServiziDoubleCollectionPtr &Serie, TUNIServizio S, int M)
{
    const IUNIDoubleCollectionPtr s = Serie ? Serie->GetServizio(S) : nullptr;
    return s ? s->GetValue(M) : 0.0;
}

// R / (R + N) capped at 1, as a percentage; 100 when nothing is consumed.
double Quota(double R, double T) { return std::fabs(T) <= 1e-8 ? 100.0 : std::min(R / T, 1.0) * 100; }

// A generator's monthly series of a service weighted by the link's shares,
// summed over the year and over the generator's services.
double PesataDalLink(const IUNIServiziDoubleCollectionPtr &Serie, const IUNIGeneratore &G,
                     const IUNICentraleTermicaItem &L)
{
    double r = 0;
    for (TUNIServizio s : kServizi) {
        if (!G.GetServizi().Contains(s)) continue;
        for (int m = 1; m <= 12; ++m) r += Mese(Serie, s, m) * L.GetFattore(s, m);
    }
    return r;
}

} // namespace

void TStampaLegge10_2015::DeclareRinnovabili()
{
    // Plants and renewables at their initial values: numbers 0, flags
    // False, texts empty, check codes -1 except "Pelcheck" (0).
    for (const char *v : {"ContabilizzazioneCalore", "ContabilizzazioneFreddo", "ContabilizzazioneDirettaCalore",
                          "ContabilizzazioneDirettaFreddo", "ContabilizzazioneDirettaACS", "Riscaldamento",
                          "AcquaCaldaSanitaria", "Raffrescamento", "GenCombustionePn10", "GenCombustioneRiscRegolazione",
                          "SottosistemiRaffRegolazione", "PompaDiCaloreRaffRegolazione", "SottosistemiAcsRegolazione",
                          "GenCombustioneAcsRegolazione", "EsisteContatore", "ContabilizzazioneDiretta",
                          "ContabilizzazioneIndiretta", "HasBiomasse", "VerificaFERAlternativa",
                          "VerificaFERAlternativaPositiva", "IntegrazioneFER", "AccumuloSolareRichiesto"})
        EkRTF1.SetVariable(v, false);
    for (const char *v : {"ConduzioneInvernale", "ConduzioneEstiva"}) EkRTF1.SetVariable(v, 0);
    for (const char *v : {"DescrizioneImpiantoCentraliTermiche", "DescrizioneTelegestione", "PelNonVerificabile"})
        EkRTF1.SetVariable(v, std::string());
    for (const char *v : {"EREStot", "CoperturaACS", "CoperturaHWC", "SuperficiePianta", "PotenzaElettrica",
                          "CapacitaAccumuloSolare", "CoperturaSolare", "CoperturaElettrica", "Qdel", "Qglren", "Qexp",
                          "Qsitu", "Qelautoconsumata", "Qgltot", "EPWren", "EPWtot", "PercEPW", "PercEPWrif", "EPHWCren", "EPHWCtot", "PercFER",
                          "PercFERrif", "PercEPHWC", "Pel", "Pellim", "Pelrif", "EPgltotlimAlternativo", "etauH1",
                          "etauW1", "etauC1"})
        EkRTF1.SetVariable(v, 0.0);
    for (const char *v : {"EPWcheck", "EPHWCcheck"}) EkRTF1.SetVariable(v, -1);
    EkRTF1.SetVariable("Pelcheck", 0);
}

void TStampaLegge10_2015::ForEachZona(const std::function<void(TUNIZonaTermica &)> &Fn) const
{
    const IUNISubalterniItemsPtr subalterni = Certificazione->GetSubalterni();
    for (int i = 0; i < subalterni->GetCount(); ++i) {
        const IUNISubalternoPtr subalterno = subalterni->GetItem(i)->GetSubalterno();
        if (!subalterno) continue;
        const IUNIZoneTermichePtr zone = subalterno->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z)
            if (auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->GetItem(z))) Fn(*zona);
    }
}

namespace {

// Each link of the zone to a plant, with its plant's generators.
template <class Fn> void PerLink(const TUNIZonaTermica &Zona, Fn &&F)
{
    const IUNICentraliTermicheItemsPtr link = Zona.GetCentraliTermiche();
    for (int l = 0; link && l < link->GetCount(); ++l) {
        const auto item = link->GetItem(l);
        const IUNICentraleTermicaPtr c = item ? item->GetCentraleTermica() : nullptr;
        if (c) F(*item, *c);
    }
}

} // namespace

double TStampaLegge10_2015::QuotaFERAcquaCalda() const
{
    const double r = Annuo(Certificazione->GetQPren(), ueServizioAcquaCalda);
    return Quota(r, r + Annuo(Certificazione->GetQPnren(), ueServizioAcquaCalda));
}

double TStampaLegge10_2015::QuotaFERServizi() const
{
    double r = 0, t = 0;
    for (TUNIServizio s : kServizi) {
        r += Annuo(Certificazione->GetQPren(), s);
        t += Annuo(Certificazione->GetQPren(), s) + Annuo(Certificazione->GetQPnren(), s);
    }
    return Quota(r, t);
}

double TStampaLegge10_2015::CapacitaAccumuloSolare() const
{
    // The solar tanks hang two levels below their plant.
    const Variant v = db::LookupValue(
        documento_.Connection,
        "SELECT Sum(Accumuli.V) FROM (Accumuli INNER JOIN Tree AS T1 ON Accumuli.ID = T1.ID) INNER JOIN Tree AS T2 "
        "ON T1.ParentID = T2.ID WHERE (Accumuli.Solare = True) AND T2.ParentID IN (SELECT Zone_Centrali.IDCentrale "
        "FROM (Certificazioni_Subalterni INNER JOIN [Zone] ON Certificazioni_Subalterni.SubalternoID = "
        "[Zone].ParentID) INNER JOIN Zone_Centrali ON [Zone].ID = Zone_Centrali.IDZona WHERE "
        "Certificazioni_Subalterni.CertificazioneID = ?)",
        Certificazione->GetID());
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

double TStampaLegge10_2015::CoperturaSolare() const
{
    double n = 0, d = 0;
    ForEachZona([&](TUNIZonaTermica &Zona) {
        bool h = false, w = false;
        PerLink(Zona, [&](const IUNICentraleTermicaItem &L, const IUNICentraleTermica &C) {
            const IUNIGeneratoriPtr generatori = C.GetGeneratori();
            for (int g = 0; generatori && g < generatori->GetCount(); ++g) {
                const IUNIGeneratorePtr G = generatori->GetItem(g);
                if (!std::dynamic_pointer_cast<IUNIGeneratoreST>(G)) continue;
                const TUNIServizi comuni = L.GetServizi() * G->GetServizi();
                for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
                    if (!comuni.Contains(s)) continue;
                    (s == ueServizioRiscaldamento ? h : w) = true;
                    for (int m = 1; m <= 12; ++m) n += Mese(G->GetQgnout(), s, m) * L.GetFattore(s, m);
                }
            }
        });
        // Each zone's generation output enters once per service.
        if (h) d += Annuo(Zona.GetQgnouth());
        if (w) d += Annuo(Zona.GetQgnoutw());
    });
    return n / d * 100;
}

engine::TBilancioElettrico TStampaLegge10_2015::Bilancio() const
{
    return BilancioElettrico(*Certificazione, *Engine);
}

double TStampaLegge10_2015::CoperturaElettrica() const
{
    // The share of the services' electricity that the production on site covered.
    double richiesta = 0;
    ForEachZona([&](TUNIZonaTermica &Zona) { richiesta += Totale(Zona.GetQaux()) + Totale(Zona.GetQelin()); });
    const TBilancioElettrico b = Bilancio();
    return (TBilancioElettrico::Anno(b.Utilizzata) + TBilancioElettrico::Anno(b.Riconsegnata)) / richiesta * 100;
}

double TStampaLegge10_2015::EnergiaFornita() const
{
    // Energy, not primary energy: each fuel as the generators take it in,
    // and the electricity drawn from the grid, which is what the
    // auxiliaries and the electric generators need less what the production
    // on site covered.
    const IUNICombustibilePtr elettrica = Engine->GetEnergiaElettrica();
    const TBilancioElettrico b = Bilancio();
    double r = -TBilancioElettrico::Anno(b.Utilizzata) - TBilancioElettrico::Anno(b.Riconsegnata);
    ForEachZona([&](TUNIZonaTermica &Zona) {
        r += Totale(Zona.GetQaux()) + Totale(Zona.GetQelin());
        PerLink(Zona, [&](const IUNICentraleTermicaItem &L, const IUNICentraleTermica &C) {
            const IUNIGeneratoriPtr generatori = C.GetGeneratori();
            for (int g = 0; generatori && g < generatori->GetCount(); ++g) {
                const IUNIGeneratorePtr G = generatori->GetItem(g);
                if (std::dynamic_pointer_cast<IUNIGeneratoreST>(G)) continue;
                if (elettrica && SameObject(G->GetCombustibile(), elettrica)) continue;
                r += PesataDalLink(G->GetQgnin(), *G, L);
            }
        });
    });
    return r;
}

double TStampaLegge10_2015::EnergiaEsportata() const
{
    // What leaves the building as the calculation counts it: the
    // photovoltaic surplus not counted as used and the cogenerated electricity.
    return Bilancio().Anno(&TBilancioElettrico::Esportata);
}

double TStampaLegge10_2015::EnergiaProdottaInSitu() const
{
    // The electricity produced on site for the certificate's zones: the
    // photovoltaic arrays' and the cogenerators'.
    return Bilancio().Anno(&TBilancioElettrico::Prodotta);
}

void TStampaLegge10_2015::FillQuoteFER()
{
    // Step 8.
    EkRTF1.SetVariable("CoperturaACS", QuotaFERAcquaCalda());
    EkRTF1.SetVariable("CoperturaHWC", QuotaFERServizi());
    auto c = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
    EkRTF1.SetVariable("SuperficiePianta", c ? c->GetSuperficiePianta() : 0.0);
    EkRTF1.SetVariable("PotenzaElettrica", Certificazione->GetPotenzaFV());
    const Variant fonti = L10("FontiRinnovabili");
    EkRTF1.SetVariable("DescrizioneFontiRinnovabili", fonti.IsNullOrEmpty() ? std::string() : fonti.AsString());
}

void TStampaLegge10_2015::FillBilancio()
{
    // Step 16.
    const double accumulo = CapacitaAccumuloSolare();
    EkRTF1.SetVariable("CapacitaAccumuloSolare", accumulo);
    // A solar storage is asked for by a field that works through one; one
    // that was typed is shown in any case.
    bool richiesto = accumulo > 0;
    for (const auto &[generatore, servizi] : ServiziGeneratori) {
        (void)servizi;
        const auto st = std::dynamic_pointer_cast<IUNIGeneratoreST>(generatore);
        richiesto = richiesto || (st && st->GetSistema() == TUNIGeneratoreSolareTermicoSistema::ueGeneratoreSolareTermicoSistemaAccumulo);
    }
    EkRTF1.SetVariable("AccumuloSolareRichiesto", richiesto);
    EkRTF1.SetVariable("CoperturaSolare", CoperturaSolare());
    EkRTF1.SetVariable("CoperturaElettrica", CoperturaElettrica());
    EkRTF1.SetVariable("Qdel", EnergiaFornita());
    EkRTF1.SetVariable("Qglren", Totale(Certificazione->GetQPren()));
    EkRTF1.SetVariable("Qexp", EnergiaEsportata());
    EkRTF1.SetVariable("Qsitu", EnergiaProdottaInSitu());
    EkRTF1.SetVariable("Qelautoconsumata", Bilancio().Anno(&TBilancioElettrico::Autoconsumata));
    EkRTF1.SetVariable("Qgltot", Totale(Certificazione->GetQPren()) + Totale(Certificazione->GetQPnren()));
}

void TStampaLegge10_2015::FillRinnovabili()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto c = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
    const bool obbligo = c && c->IsObbligoFER();
    // The law whose obligations the rows check, that of the document's date.
    EkRTF1.SetVariable("LeggeFER", c ? c->GetRiferimentoFER() : std::string());
    auto numero = [&](const char *v) { return IsNumberVariable(v); };
    auto valore = [&](const char *v) { return EkRTF1.GetVariable(v).AsFloat(); };

    // Step 26: hot water.
    const double wren = Annuo(Certificazione->GetQPren(), ueServizioAcquaCalda);
    EkRTF1.SetVariable("EPWren", wren);
    EkRTF1.SetVariable("EPWtot", wren + Annuo(Certificazione->GetQPnren(), ueServizioAcquaCalda));
    const bool wOk = numero("EPWren") && numero("EPWtot") && valore("EPWtot") > 1e-8;
    const double percW = wOk ? valore("EPWren") * 100 / valore("EPWtot") : nan;
    EkRTF1.SetVariable("PercEPW", percW);
    // The share is tested whenever the rules test it, with their minimum.
    int wcheck = -1;
    const bool wVerificata = c && c->IsVerificaFERAcquaCalda();
    EkRTF1.SetVariable("PercEPWrif", wVerificata ? c->GetQuotaFERACSLimite() : nan);
    if (wVerificata && std::isfinite(percW))
        wcheck = CheckCode(CheckLE(c->GetQuotaFERACSLimite(), percW));
    else if (auto er = std::dynamic_pointer_cast<IUNICertificazioneEmiliaRomagna>(Certificazione);
             er && er->GetFERACSNonApplicabile())
        wcheck = -2;
    EkRTF1.SetVariable("EPWcheck", wcheck);

    // The three services together.
    double ren = 0, nren = 0;
    for (TUNIServizio s : kServizi) {
        ren += Annuo(Certificazione->GetQPren(), s);
        nren += Annuo(Certificazione->GetQPnren(), s);
    }
    EkRTF1.SetVariable("EPHWCren", ren);
    EkRTF1.SetVariable("EPHWCtot", nren + ren);
    EkRTF1.SetVariable("PercFER", Certificazione->GetQuotaFER());
    EkRTF1.SetVariable("PercFERrif", Certificazione->GetQuotaFERLimite());
    double perc = nan;
    int check = -1;
    if (obbligo && numero("EPHWCren") && numero("EPHWCtot") && numero("PercFERrif") && valore("EPHWCtot") > 1e-8) {
        perc = valore("EPHWCren") * 100 / valore("EPHWCtot");
        check = CheckCode(CheckLE(valore("PercFERrif"), perc));
    }
    EkRTF1.SetVariable("PercEPHWC", perc);
    EkRTF1.SetVariable("EPHWCcheck", check);
    EkRTF1.SetVariable("HasBiomasse", GeneratoriBiomassa.RecordCount() > 0);
}

void TStampaLegge10_2015::FillPotenzaFER()
{
    // Step 27: renewable electric power and the alternative limit.
    auto c = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
    const bool obbligo = c && c->IsObbligoFER();
    const double pel = Certificazione->GetPotenzaFV(), pellim = Certificazione->GetPotenzaFVLimite();
    EkRTF1.SetVariable("Pel", pel);
    EkRTF1.SetVariable("Pellim", pellim);
    EkRTF1.SetVariable("Pelrif", pellim);
    // Without the footprint the required power, and the alternative limit that
    // weighs it, are not known: the check says so, it is never passed.
    const bool verificabile = c && c->IsSuperficiePiantaNota();
    EkRTF1.SetVariable("PelNonVerificabile", obbligo && !verificabile ? std::string(kPotenzaFVNonVerificabile) : std::string());
    EkRTF1.SetVariable("Pelcheck", obbligo && verificabile && IsNumberVariable("Pel") && IsNumberVariable("Pellim")
                                       ? CheckCode(CheckLE(pellim, pel))
                                       : -1);
    // Where the rules require no renewable minimum there is nothing to make
    // up for: the alternative check, which says the minimums were missed, is
    // not printed.
    if (!c || !c->IsObbligoFERAlternativa()) {
        EkRTF1.SetVariable("EPgltotlimAlternativo", std::numeric_limits<double>::quiet_NaN());
        EkRTF1.SetVariable("VerificaFERAlternativa", false);
        EkRTF1.SetVariable("VerificaFERAlternativaPositiva", false);
        return;
    }
    if (obbligo && !verificabile) {
        EkRTF1.SetVariable("EPgltotlimAlternativo", std::numeric_limits<double>::quiet_NaN());
        EkRTF1.SetVariable("VerificaFERAlternativa", !Certificazione->GetVerificaFER());
        EkRTF1.SetVariable("VerificaFERAlternativaPositiva", false);
        return;
    }
    const double r1 = RapportoFER(EkRTF1.GetVariable("PercFER"), EkRTF1.GetVariable("PercFERrif"));
    const double r2 = RapportoFER(EkRTF1.GetVariable("Pel"), EkRTF1.GetVariable("Pelrif"));
    const double alternativo = Certificazione->GetEPglLim() * (0.5 + (r1 + r2) / 4);
    EkRTF1.SetVariable("EPgltotlimAlternativo", alternativo);
    if (IsNumberVariable("EPgltot") && IsNumberVariable("EPgltotlimAlternativo")) {
        EkRTF1.SetVariable("VerificaFERAlternativa", !Certificazione->GetVerificaFER());
        EkRTF1.SetVariable("VerificaFERAlternativaPositiva",
                           CheckLE(EkRTF1.GetVariable("EPgltot").AsFloat(), alternativo));
    } else {
        EkRTF1.SetVariable("VerificaFERAlternativa", true);
    }
}

double TStampaLegge10_2015::RapportoFER(const Variant &Valore, const Variant &Minimo)
{
    // Reached, or nothing to reach: 1; otherwise the share of the minimum reached.
    if (!IsNumberValue(Valore) || !IsNumberValue(Minimo)) return 1;
    const double v = Valore.AsFloat(), m = Minimo.AsFloat();
    if (m == 0 || CheckLE(m, v)) return 1;
    return v / m;
}

void TStampaLegge10_2015::FillRendimentiUtili()
{
    // Step 28; the same walk sums the zones' hot-water volume.
    double qh = 0, qw = 0, qc = 0, vw = 0;
    ForEachZona([&](TUNIZonaTermica &Zona) {
        qh += Annuo(Zona.GetQHeff());
        qw += Annuo(Zona.GetQWnd());
        qc += Annuo(Zona.GetQCeff());
        vw += Zona.GetVw();
    });
    volumeAcquaCalda_ = vw;
    const double h = qh / Annuo(Certificazione->GetQgnouth()), w = qw / Annuo(Certificazione->GetQgnoutw()),
                 c = qc / Annuo(Certificazione->GetQgnoutc());
    // One figure each: the same efficiency printed three times said nothing more.
    EkRTF1.SetVariable("etauH1", h);
    EkRTF1.SetVariable("etauW1", w);
    EkRTF1.SetVariable("etauC1", c);
}

} // namespace kelvo::reports
