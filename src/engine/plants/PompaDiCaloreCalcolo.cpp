// The heat pump's heating and hot-water calculation by temperature bins
// (UNI/TS 11300-4 with the bins of UNI EN 14825): one bin a month for water
// and ground sources and for air at a constant temperature, the month's
// normal distribution of daily temperatures in 1 K bins for outdoor air and
// air whose temperature follows it. In every bin the capacity and the COP
// come from the performance matrix at the bin's source and sink
// temperatures; hot water takes its hours first, the heating load is spread
// over the bins by degree-hours, capped by the capacity or left to the
// back-up, and the COP is corrected for part load. Then the seasonal factor,
// the renewable share and, last, the cooling months.

#include "engine/plants/PompaDiCalore.h"

#include "engine/plants/PlantsLocali.h"

#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;

constexpr const char *kMesi[13] = {"",       "gennaio", "febbraio", "marzo",     "aprile",  "maggio",  "giugno",
                                   "luglio", "agosto",  "settembre", "ottobre", "novembre", "dicembre"};

// Data the calculation cannot work with stop it, naming the heat pump.
[[noreturn]] void DatiNonValidi(int32_t ID, const std::string &Testo)
{
    throw EUNIException("Pompa di calore " + std::to_string(ID) + ": " + Testo);
}

// One decimal, whatever the locale.
std::string Numero(double V)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::fixed, 1);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

constexpr const char *kPotenzaNulla = "potenza nulla nei dati prestazionali";

// Performance data a bin with a load cannot work with: Cosa says what is
// wrong, at the bin's source and the sink temperature Tc of the service
// (Pozzo), and Rimedio what the user can do about it.
[[noreturn]] void BinNonValido(int32_t ID, const char *Cosa, const IUNIBin &Bin, double Tc, const char *Pozzo,
                               int Mese, const char *Rimedio = "")
{
    DatiNonValidi(ID, std::string(Cosa) + " con sorgente a " + Numero(Bin.GetTf()) + " °C e " + Pozzo + " a " +
                          Numero(Tc) + " °C (" + kMesi[Mese] + ")" + Rimedio);
}

// A bin that must deliver heat at a COP of zero or below: equal source and
// sink temperatures (no Carnot factor), a source warmer than the sink, or
// no COP in the performance data.
[[noreturn]] void CopNonValido(int32_t ID, const IUNIBin &Bin, double Tc, const char *Pozzo, int Mese)
{
    BinNonValido(ID, "coefficiente di prestazione nullo o negativo", Bin, Tc, Pozzo, Mese,
                 ": la sorgente deve essere più fredda della mandata e i dati prestazionali devono avere un COP "
                 "positivo");
}

// The bin at position Index of a month (the collection's own GetItem takes
// the temperature).
IUNIBinPtr BinAt(const IUNIBinCollectionPtr &Mese, int Index)
{
    return AsIntf<IUNIBin>(static_cast<const IUNICollection &>(*Mese).GetItem(Index));
}

// The tank that sets the sink temperature of a service: the first of the
// plant's tanks serving it that is a standard tank or has a back-up volume.
IUNIAccumuloPtr Serbatoio(const IUNIAccumuliPtr &Accumuli, TUNIServizio Servizio)
{
    for (int i = 0; i < Accumuli->GetCount(); ++i) {
        IUNIAccumuloPtr a = Accumuli->GetItem(i);
        if (a->GetServizi().Contains(Servizio) &&
            (a->GetTipo() == TUNIAccumuloTipo::ueAccumuloStandard || a->GetVbu() > kEps))
            return a;
    }
    return nullptr;
}

// The monthly indoor temperature of the plant's zones weighted by their
// design flows (an air-delivery unit heats that air); 20 degrees when the
// flows add up to nothing.
TUNIMonthValues TemperaturaZone(const IUNICentraleTermica &Centrale)
{
    TUNIMonthValues somma, T;
    double pesi = 0;
    IUNIZoneTermicheListPtr zone = Centrale.GetZoneTermiche();
    for (int i = 0; i < zone->GetCount(); ++i) {
        auto zona = Supports<TUNIZonaTermica>(zone->GetItem(i));
        if (!zona) continue;
        const double q = zona->Getqve0();
        pesi += q;
        for (int m = 1; m <= 12; ++m) somma[m] += q * zona->GetTi()->GetValue(m);
    }
    for (int m = 1; m <= 12; ++m) T[m] = pesi <= kEps ? 20.0 : somma[m] / pesi;
    return T;
}

// The farthest a bin with a load went beyond the declared temperatures of
// one axis, and the declared temperature it took instead.
struct TFuoriDati {
    double Scarto = 0, T = 0, Dichiarata = 0;
    void Aggiungi(double Temperatura, double Usata)
    {
        const double scarto = std::fabs(Temperatura - Usata);
        if (scarto > Scarto + kEps) {
            Scarto = scarto;
            T = Temperatura;
            Dichiarata = Usata;
        }
    }
};

// Tabled part-load factors at 0.1, 0.2, ... 1.0 (index 1..10).
constexpr double kFattoreOnOff[11] = {0, 0.68, 0.77, 0.84, 0.89, 0.92, 0.95, 0.97, 0.99, 1.0, 1.0};
constexpr double kFattoreModulante[11] = {0, 0.72, 0.81, 0.88, 0.93, 0.97, 0.99, 1.0, 1.0, 1.0, 1.0};

} // namespace

void TUNIPompaDiCalore::CalcolaGeneratore()
{
    GetQgnin()->Clear();
    GetQgnaux()->Clear();
    FBins->Clear();
    FFC->Clear();
    FEER->Clear();
    Feta1->Clear();
    FCdc->Clear();
    Fetamm->Clear();
    GetQpren()->Clear();

    const bool riscaldamento = IsRiscaldamento(), acquaCalda = IsAcquaCalda();
    if (riscaldamento || acquaCalda) {
        IUNIEnginePtr engine = GetEngine();
        IUNICentraleTermicaPtr centrale = GetCentraleTermica();
        if (!engine || !centrale)
            DatiNonValidi(GetID(), "il generatore non appartiene a una centrale termica di un motore di calcolo");
        IUNIPeriodoPtr periodo = centrale->GetPeriodoRiscaldamento();

        // Preparation of the performance data.
        FData->Ordina();
        if (!FFattoreDichiarato) FCd = IsMandataAria() ? 0.25 : 0.1;
        FData->CalcolaEta();
        if (IsPLRSalvato()) FPLR->Calcola(FTbiv, GetPnh());

        IUNIZonaTermicaPtr zona = GetZonaTermica();

        // The bins and their source temperatures.
        const bool sorgenteAria = IsSorgenteAria();
        if (!sorgenteAria ||
            FSorgenteFredda == TUNIPompaDiCaloreSorgenteFredda::uePompaDiCaloreSorgenteFreddaTemperaturaCostante) {
            FMetodoBin = false;
            const double TiH = zona ? zona->GetTiH() : 15.0;
            for (int m = 1; m <= 12; ++m) {
                IUNIBinCollectionPtr mese = FBins->GetMese(m);
                IUNIBinPtr bin = mese->Add();
                bin->Sett(24.0 * (acquaCalda ? GiorniMese[m] : periodo->GetGiorniMese(m)));
                const double Tf = sorgenteAria ? TiH : FTf->GetValue(m);
                bin->SetTf(Tf);
                mese->SetT0(int32_t(RoundToInt(Tf)));
            }
        } else {
            const bool variabile =
                FSorgenteFredda == TUNIPompaDiCaloreSorgenteFredda::uePompaDiCaloreSorgenteFreddaTemperaturaVariabile;
            if (variabile && !zona)
                DatiNonValidi(GetID(), std::string("la sorgente ad aria a temperatura variabile richiede la zona "
                                                   "termica da cui l'aria è prelevata") +
                                           (FIDZonaTermica ? " (zona " + std::to_string(FIDZonaTermica) +
                                                                 " non trovata)"
                                                           : ", che non è indicata"));
            FMetodoBin = true;
            CreaBins();
            const double TiH = variabile ? zona->GetTiH() : 0;
            const double b = variabile ? zona->GetbtrMensile()->GetValue(1) : 0;
            for (int m = 1; m <= 12; ++m) {
                IUNIBinCollectionPtr mese = FBins->GetMese(m);
                for (int i = 0; i < mese->GetCount(); ++i) {
                    const double T = mese->GetT0() + i;
                    BinAt(mese, i)->SetTf(variabile ? TiH + b * (T - TiH) : T);
                }
            }
        }

        // Sink temperatures: the tank's, else the distribution's for water
        // delivery; the zones' air for air delivery.
        IUNIAccumuloPtr serbatoioH = Serbatoio(centrale->GetAccumuli(), ueServizioRiscaldamento);
        IUNIAccumuloPtr serbatoioW = Serbatoio(centrale->GetAccumuli(), ueServizioAcquaCalda);
        IUNIDistribuzionePtr distribuzioneH = centrale->GetDistribuzioneRiscaldamento();
        IUNIDistribuzionePtr distribuzioneW = centrale->GetDistribuzioneAcquaCalda();
        const bool mandataAria = IsMandataAria();
        const TUNIMonthValues Tzone = mandataAria ? TemperaturaZone(*centrale) : TUNIMonthValues{};
        // An air-handling unit's heating coil, fed at its design flow
        // temperature (the network's when the unit gives none), holds the
        // whole network there; a unit that only moves and recovers air asks
        // nothing of the water, whose flow then follows the load as the
        // network's regulation gives it.
        const IUNIUTAPtr unita = centrale->GetHasUTA() ? centrale->GetUTA() : nullptr;
        const bool uta = unita && unita->GetBatteriaRiscaldamento();
        const double TfBatteria = !uta                           ? 0
                                  : unita->GetTfBatteria() != 0 ? unita->GetTfBatteria()
                                                                : distribuzioneH->GetTfdes();

        // A cut-off of 0 on the sink side means none.
        constexpr double kInf = std::numeric_limits<double>::infinity();
        const double Tmaxh = std::fabs(FTcutoffmaxh) <= kEps ? kInf : FTcutoffmaxh;
        const double Tmaxw = std::fabs(FTcutoffmaxw) <= kEps ? kInf : FTcutoffmaxw;
        const bool alternato =
            FFunzionamento == TUNIPompaDiCaloreFunzionamento::uePompaDiCaloreFunzionamentoAlternato;
        const bool endotermica = IsEndotermica();
        const TUNIServizi recupero = FRecuperoServizi;
        TFuoriDati fuoriSorgente, fuoriMandata;
        auto puntoUsato = [&](const IUNIBin &Bin, double Tc) {
            fuoriSorgente.Aggiungi(Bin.GetTf(), FData->GetSorgenteDichiarata(Bin.GetTf()));
            fuoriMandata.Aggiungi(Tc, FData->GetMandataDichiarata(Tc));
        };
        double copMinimo = std::numeric_limits<double>::infinity();

        IUNIDoubleCollectionPtr outH = GetQgnout()->GetServizio(ueServizioRiscaldamento),
                                outW = GetQgnout()->GetServizio(ueServizioAcquaCalda),
                                inH = GetQgnin()->GetServizio(ueServizioRiscaldamento),
                                inW = GetQgnin()->GetServizio(ueServizioAcquaCalda),
                                taH = Getta()->GetServizio(ueServizioRiscaldamento),
                                taW = Getta()->GetServizio(ueServizioAcquaCalda),
                                recH = GetQrec()->GetServizio(ueServizioRiscaldamento),
                                recW = GetQrec()->GetServizio(ueServizioAcquaCalda);

        for (int m = 1; m <= 12; ++m) {
            const int d = GiorniMese[m], dh = periodo->GetGiorniMese(m);
            IUNIBinCollectionPtr mese = FBins->GetMese(m);
            std::vector<IUNIBinPtr> bins;
            for (int i = 0; i < mese->GetCount(); ++i) bins.push_back(BinAt(mese, i));
            std::vector<bool> apertoW(bins.size(), false);

            // Sink temperatures, capacities and full-load COPs; the bins open to hot water.
            double tW = 0;
            for (size_t i = 0; i < bins.size(); ++i) {
                const IUNIBinPtr &bin = bins[i];
                const double Tf = bin->GetTf();
                if (riscaldamento) {
                    const double Tch = mandataAria ? Tzone[m]
                                       : serbatoioH ? serbatoioH->GetTs()
                                       : uta        ? TfBatteria
                                                    : distribuzioneH->GetTf()->GetValue(m);
                    bin->SetTch(Tch);
                    bin->SetPmaxh(FData->GetPn(Tf, Tch));
                    bin->SetCOPnh(FData->GetCOP(Tf, Tch));
                }
                if (acquaCalda) {
                    const double Tcw = mandataAria ? Tzone[m]
                                       : serbatoioW ? serbatoioW->GetTs()
                                                    : distribuzioneW->GetTf()->GetValue(m);
                    bin->SetTcw(Tcw);
                    bin->SetPmaxw(FData->GetPn(Tf, Tcw));
                    bin->SetCOPnw(FData->GetCOP(Tf, Tcw));
                    apertoW[i] = Tf - (FTcutoffminw - 0.5) > kEps && (Tmaxw + 0.5) - Tcw > kEps;
                    if (apertoW[i]) tW += bin->Gett();
                }
            }

            const double caricoH = outH->GetValue(m), caricoW = outW->GetValue(m);
            double sommaOutH = 0, sommaInH = 0, sommaOutW = 0, sommaInW = 0, recuperato = 0, sommaGH = 0;

            // Hot water first; the hours it leaves go to heating, within the
            // heating period's share of the month.
            for (size_t i = 0; i < bins.size(); ++i) {
                const IUNIBinPtr &bin = bins[i];
                const double t = bin->Gett();
                if (tW > kEps && apertoW[i]) {
                    double q = caricoW * t / tW;
                    bin->SetQgnoutw(q);
                    if (q > kEps) {
                        const double Pmaxw = bin->GetPmaxw();
                        if (Pmaxw <= kEps)
                            BinNonValido(GetID(), kPotenzaNulla, *bin, bin->GetTcw(), "acqua calda sanitaria", m);
                        const double tw = std::min(t, q / Pmaxw);
                        q = tw * Pmaxw;
                        const double COPnw = bin->GetCOPnw();
                        // Without a positive COP the heat would come for no input at all.
                        if (COPnw <= kEps) CopNonValido(GetID(), *bin, bin->GetTcw(), "acqua calda sanitaria", m);
                        const double Qgninw = q / COPnw;
                        puntoUsato(*bin, bin->GetTcw());
                        bin->Settw(tw);
                        bin->SetQgnoutw(q);
                        bin->SetQgninw(Qgninw);
                        sommaOutW += q;
                        sommaInW += Qgninw;
                        taW->SetValue(m, taW->GetValue(m) + tw);
                        if (endotermica) {
                            bin->SetPrecw(FCR->GetP(1));
                            bin->SetQrecw(bin->GetPrecw() * tw);
                            recuperato += bin->GetQrecw();
                        }
                    }
                }
                if (riscaldamento) {
                    double th = t - bin->Gettw();
                    if (acquaCalda) th = std::min(th, t * dh / d);
                    bin->Setth(th);
                    if (th > kEps) {
                        bin->SetGH(std::max(0.0, (FToffh - bin->GetTf()) * th));
                        sommaGH += bin->GetGH();
                    }
                }
            }

            // Heating by degree-hours; a bin outside the cut-offs keeps its
            // share out of the heat pump, so the plant passes it on.
            if (riscaldamento && sommaGH > kEps)
                for (const IUNIBinPtr &bin : bins) {
                    double th = bin->Getth();
                    if (!(th > kEps && bin->GetTf() - (FTcutoffminh - 0.5) > kEps &&
                          (Tmaxh + 0.5) - bin->GetTch() > kEps))
                        continue;
                    double q = bin->GetGH() * caricoH / sommaGH;
                    bin->SetQgnouth(q);
                    if (!(q > kEps)) continue;
                    const double Pmaxh = bin->GetPmaxh();
                    if (Pmaxh <= kEps)
                        BinNonValido(GetID(), kPotenzaNulla, *bin, bin->GetTch(), "mandata di riscaldamento", m);
                    double CR = q / th / Pmaxh;
                    if (CR - 1 > kEps) {
                        if (alternato) {
                            // The back-up takes the whole bin.
                            CR = 0;
                            q = 0;
                            th = 0;
                        } else {
                            CR = 1;
                            q = th * Pmaxh;
                        }
                    }
                    const double COPnh = bin->GetCOPnh();
                    if (q > kEps && COPnh <= kEps)
                        CopNonValido(GetID(), *bin, bin->GetTch(), "mandata di riscaldamento", m);
                    if (q > kEps) puntoUsato(*bin, bin->GetTch());
                    // A heating tank takes the heat pump's output at full
                    // capacity and gives the load to the zones itself: the
                    // unit runs CR of the hours without cycling on the load.
                    const double COP = std::fabs(COPnh) <= kEps ? 0 : serbatoioH ? COPnh : GetCOPCarico(CR, COPnh);
                    const double Qgninh = std::fabs(COP) <= kEps ? 0 : q / COP;
                    bin->SetCR(CR);
                    bin->SetQgnouth(q);
                    bin->Setth(th);
                    bin->SetCOP(COP);
                    bin->SetQgninh(Qgninh);
                    sommaOutH += q;
                    sommaInH += Qgninh;
                    // The auxiliaries run while the unit runs, not over the whole bin.
                    taH->SetValue(m, taH->GetValue(m) + (serbatoioH ? CR : GetQuotaAccensione(CR)) * th);
                    if (endotermica) {
                        bin->SetPrech(FCR->GetP(CR));
                        bin->SetQrech(bin->GetPrech() * th);
                        recuperato += bin->GetQrech();
                    }
                }

            // The engine's recovered heat goes to the services chosen for it,
            // in proportion to the loads the plant assigned them.
            const bool recuperoH = recupero.Contains(ueServizioRiscaldamento),
                       recuperoW = recupero.Contains(ueServizioAcquaCalda);
            const double L = (recuperoH ? caricoH : 0) + (recuperoW ? caricoW : 0);
            if (L > kEps) {
                if (recuperoH) recH->SetValue(m, caricoH * recuperato / L);
                if (recuperoW) recW->SetValue(m, caricoW * recuperato / L);
            }

            if (sommaOutH > kEps && sommaInH > kEps) copMinimo = std::min(copMinimo, sommaOutH / sommaInH);

            // What the heat pump did not deliver leaves its Qgnout.
            outH->SetValue(m, sommaOutH);
            outW->SetValue(m, sommaOutW);
            inH->SetValue(m, sommaInH);
            inW->SetValue(m, sommaInW);
            GetQgnaux()->GetServizio(ueServizioRiscaldamento)->SetValue(m, taH->GetValue(m) * FWPn / 1000);
            GetQgnaux()->GetServizio(ueServizioAcquaCalda)->SetValue(m, taW->GetValue(m) * FWPn / 1000);
        }

        // The calculation goes on at the nearest declared points, and says so.
        if (fuoriSorgente.Scarto > kEps)
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreSorgenteFuoriDati, GetID(),
                        fuoriSorgente.T, fuoriSorgente.Dichiarata);
        if (fuoriMandata.Scarto > kEps)
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreMandataFuoriDati, GetID(), fuoriMandata.T,
                        fuoriMandata.Dichiarata);
        // An electric heat pump below 1 gives less than direct electric
        // heating: what the standard's cycling model gives without a heating
        // tank, told with its cause.
        if (IsElettrica() && !serbatoioH && copMinimo < 1)
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreCOPMensileInferiore1, GetID(), copMinimo,
                        1);

        // A year without input leaves the factor undefined (NaN); the test
        // below is then false and no renewable energy is counted.
        FSPF = (outH->Sum() + outW->Sum()) / (inH->Sum() + inW->Sum());

        double fp = IsElettrica() ? EtaSogliaRinnovabile(*engine) : 1.0;
        if (FSPF > 1.15 / fp) {
            if (!engine->GetCorrezioneEres()) fp = 1;
            TUNIMonthValues out, net;
            for (int m = 1; m <= 12; ++m) {
                out[m] = outH->GetValue(m) + outW->GetValue(m);
                net[m] = out[m] - (inH->GetValue(m) + inW->GetValue(m)) / fp;
            }
            // A month that takes more than it renews gets none, and its
            // deficit is taken off the others in equal shares, until none is
            // left below zero.
            for (;;) {
                double D = 0;
                int n = 0;
                for (int m = 1; m <= 12; ++m) {
                    if (net[m] < -kEps) D -= net[m];
                    if (net[m] > kEps) ++n;
                }
                if (std::fabs(D) <= kEps) break;
                for (int m = 1; m <= 12; ++m)
                    if (net[m] < -kEps) net[m] = 0;
                if (n == 0) break;
                for (int m = 1; m <= 12; ++m)
                    if (net[m] > kEps) net[m] -= D / n;
            }
            for (int m = 1; m <= 12; ++m) {
                if (!(out[m] > kEps)) continue;
                GetQpren()->GetServizio(ueServizioRiscaldamento)->SetValue(m, outH->GetValue(m) * net[m] / out[m]);
                GetQpren()->GetServizio(ueServizioAcquaCalda)->SetValue(m, outW->GetValue(m) * net[m] / out[m]);
            }
        }
    }

    // Cooling runs for every heat pump: one that only cools has nothing above.
    CalcolaRaffrescamento();
}

void TUNIPompaDiCalore::CreaBins()
{
    IUNIEnginePtr engine = GetEngine();
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    if (!engine || !centrale)
        DatiNonValidi(GetID(), "il generatore non appartiene a una centrale termica di un motore di calcolo");
    IUNIPeriodoPtr periodo = centrale->GetPeriodoRiscaldamento();
    const TUNIMonthValues Te = engine->GetTe()->GetValues(), Hb = engine->GetHb()->GetValues(),
                          Hd = engine->GetHd()->GetValues();
    const double A = Te[1] - engine->GetTprogh();
    const double H1 = Hb[1] + Hd[1];
    const bool acquaCalda = IsAcquaCalda();
    const double radice2pi = std::sqrt(2 * std::numbers::pi);

    // Bins made again from nothing, never added to those of an earlier call.
    FBins->Clear();
    for (int g = 1; g <= 12; ++g) {
        const int dh = periodo->GetGiorniMese(g);
        if (!acquaCalda && dh == 0) continue;
        const double k = g == 1 ? 1.0 : (g == 2 || g == 12) ? 0.5 : 0.0;
        const double sigma =
            1.8 + 0.16 * (Hb[g] + Hd[g]) + k * (0.06375 * A * A - 0.502 - 0.15825 * A - 0.16 * H1);
        // The half-width is where the density falls to 0.015: none when it never gets there.
        const double x = 0.015 * sigma * radice2pi;
        if (!(x > 0 && x < 1))
            DatiNonValidi(GetID(), "le temperature e l'irradiazione mensili di " + std::string(kMesi[g]) +
                                       " danno una deviazione standard delle temperature giornaliere di " +
                                       Numero(sigma) +
                                       " °C, con cui non si possono calcolare le classi di temperatura");
        const double w = sigma * std::sqrt(-2 * std::log(x));
        const int lo = int(std::ceil(Te[g] - w)), hi = int(std::floor(Te[g] + w));
        IUNIBinCollectionPtr mese = FBins->GetMese(g);
        mese->SetT0(lo);
        std::vector<IUNIBinPtr> bins;
        double S = 0;
        for (int T = lo; T <= hi; ++T) {
            IUNIBinPtr bin = mese->Add();
            const double z = (T - Te[g]) / sigma;
            bin->Sett(std::exp(-0.5 * z * z) / (sigma * radice2pi));
            S += bin->Gett();
            bins.push_back(bin);
        }
        const double ore = 24.0 * (acquaCalda ? GiorniMese[g] : dh);
        for (const IUNIBinPtr &bin : bins) bin->Sett((S > 0 ? bin->Gett() / S : bin->Gett()) * ore);
    }
}

double TUNIPompaDiCalore::GetCOPCarico(double CR, double COPn) const
{
    if (!IsElettrica()) {
        if (IsAssorbimento() && !FFattoreDichiarato) return GetFattoreCaricoTabellato(CR, COPn);
        return COPn * FCR->GetCd(CR);
    }
    const bool modulante = FModulazione == TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante;
    if (modulante && CR >= FCRmin - kEps) return COPn;
    // Declared part-load points, for the kinds that can have them.
    if (IsPLRSalvato()) return COPn * FPLR->GetFp(CR);
    // Below its minimum a modulating unit cycles at its minimum capacity, not at full capacity
    // (EN 14825): the cycling loss follows the load against that minimum.
    const double x = modulante && FCRmin > kEps ? CR / FCRmin : CR;
    if (IsMandataAria()) return COPn * (1 - FCd * (1 - x));
    return std::fabs(FCd) > kEps ? COPn * x / (FCd + x * (1 - FCd)) : COPn;
}

double TUNIPompaDiCalore::GetQuotaAccensione(double CR) const
{
    // A modulating unit runs continuously down to its minimum capacity and
    // cycles below it; an on/off unit runs its load ratio of the hours.
    if (FModulazione == TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante)
        return FCRmin > kEps ? std::min(1.0, CR / FCRmin) : 1.0;
    return CR;
}

double TUNIPompaDiCalore::GetFattoreCaricoTabellato(double x, double V) const
{
    const double *f =
        FModulazione == TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante ? kFattoreModulante
                                                                                          : kFattoreOnOff;
    // The table starts at 0.1 and ends at 1: outside it the end values hold.
    const double parte = std::trunc(10 * x);
    const int lo = !(parte >= 1) ? 1 : parte > 10 ? 10 : int(parte);
    const int hi = std::min(lo + 1, 10);
    return LinearInterpolation(x, f[hi], f[lo], hi / 10.0, lo / 10.0) * V;
}

double EtaSogliaRinnovabile(const IUNIEngine &Engine) { return Engine.Getetael(); }

} // namespace kelvo::engine
