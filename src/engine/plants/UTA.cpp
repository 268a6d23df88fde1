#include "engine/plants/UTA.h"

#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/PlantsLocali.h"
#include "engine/plants/Tubazioni.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;

// Temperature of the air when no zone gives one, degrees C.
constexpr double kTemperaturaDefault = 20;

// What the unit reads of one zone served for heating by its plant.
struct TZonaUTA {
    std::shared_ptr<TUNIZonaTermica> Zona;
    // Through the plant's air-handling unit: mechanical ventilation, a plant
    // that uses its unit, and some flow in the year.
    bool Partecipa = false;
    bool EscludiVentilazione = false;
    bool Immissione = false, Estrazione = false;
    // The zone's air through the unit, m3/h.
    TUNIMonthValues qve;
    // Supply temperature (treated air or the room's) and room temperature.
    double Tsup = 0, TiH = 0;
    // The secondary air network the zone's link names, nullptr when it
    // names none or a network of another fluid.
    IUNIDistribuzioneItemPtr Distribuzione;
};

bool HasAria(const IUNIDistribuzionePtr &D)
{
    return D && D->GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
}

// The zones the plant serves for heating, in the engine's zone order.
std::vector<TZonaUTA> ZoneRiscaldate(const IUNICentraleTermicaPtr &Centrale)
{
    std::vector<TZonaUTA> zone;
    const bool usaUTA = Centrale->UsaUTA();
    IUNIZoneTermicheListPtr elenco = Centrale->GetZoneTermiche(ueServizioRiscaldamento);
    for (int i = 0; i < elenco->GetCount(); ++i) {
        auto zona = Supports<TUNIZonaTermica>(elenco->GetItem(i));
        if (!zona) continue;
        TZonaUTA z;
        z.Zona = zona;
        IUNICentraliTermicheItemsPtr links = zona->GetCentraliTermiche();
        for (int j = 0; j < links->GetCount(); ++j) {
            std::shared_ptr<IUNICentraleTermicaItem> link = links->GetItem(j);
            if (SameObject(link->GetCentraleTermica(), Centrale) &&
                link->GetServizi().Contains(ueServizioRiscaldamento)) {
                IUNIDistribuzioneItemPtr item = link->GetDistribuzioneRiscaldamento();
                if (item && HasAria(item->GetDistribuzione())) z.Distribuzione = item;
                break;
            }
        }
        z.EscludiVentilazione = zona->GetEscludiVentilazione();
        const TUNITipoFlusso flusso = zona->GetTipoFlusso();
        z.Immissione = flusso != TUNITipoFlusso::ueVentilazioneEstrazione;
        z.Estrazione = flusso != TUNITipoFlusso::ueVentilazioneImmissione;
        z.qve = zona->GetqveUTAH()->GetValues();
        z.TiH = zona->GetTiH();
        z.Tsup = zona->GetTrattamentoAria() ? zona->GetTsupH() : z.TiH;
        z.Partecipa = zona->GetTipoVentilazione() != TUNITipoVentilazione::ueVentilazioneNaturale && usaUTA &&
                      zona->GetqveUTAH()->Sum() > kEps;
        zone.push_back(z);
    }
    return zone;
}

double Massimo(const TUNIMonthValues &V)
{
    double r = V[1];
    for (int m = 2; m <= 12; ++m) r = std::max(r, V[m]);
    return r;
}

// Each air duct of the network, in list order.
void CalcolaCondottiAria(const IUNIDistribuzionePtr &D, TUNICondottoAria &Aria, const IUNIEnginePtr &Engine,
                         int32_t IDCentrale)
{
    IUNITubazioniPtr condotti = D->GetTubazioniAria();
    for (int i = 0; condotti && i < condotti->GetCount(); ++i)
        CalcolaCondottoAria(*condotti->GetItem(i), Aria, Engine, IDCentrale);
}

} // namespace

// ---------------------------------------------------------------------------

void CalcolaCondottoAria(IUNITubazione &Condotto, TUNICondottoAria &Aria, const IUNIEnginePtr &Engine,
                         int32_t IDCentrale)
{
    Condotto.CalcolaTa();
    const TUNIMonthValues ta = Condotto.GetTa()->GetValues();
    // Air leaking through the duct's walls at a test pressure of 300 Pa.
    const double perdita = Condotto.GetL() * Condotto.GetP() * 0.027 * std::pow(300.0, 0.65) / 1000;
    const bool estrazione = Condotto.GetTipoFlusso() == TUNITipoFlusso::ueVentilazioneEstrazione;
    const TUNIMonthValues ts0 = Aria.Ts, te0 = Aria.Te;
    double kmax = 0;
    bool senzaPortata = false;
    for (int m = 1; m <= 12; ++m) {
        if (Aria.Giorni[m] == 0) continue;
        double r;
        if (estrazione) {
            Aria.QE[m] += perdita;
            r = Aria.QE[m];
        } else {
            Aria.QS[m] += perdita;
            r = Aria.QS[m];
        }
        kmax = std::max(kmax, r);
        const double v = std::fabs(r) <= kEps ? 0 : std::exp(-Condotto.GetU() * Condotto.GetL() / (r * 0.34));
        if (estrazione) {
            Aria.Te[m] = te0[m] * v + ta[m] * (1 - v);
        } else if (v == 0) {
            // No air through the duct: no inlet temperature follows from its outlet.
            Aria.Ts[m] = 0;
            senzaPortata = true;
        } else {
            Aria.Ts[m] = (ts0[m] - ta[m] * (1 - v)) / v;
        }
    }
    // The duct's V is its air flow in m3/h, which is the capacity the
    // largest flow is compared with (velocity V / (Sezione x 3600) times the
    // section gives it back).
    const double capacita = Condotto.GetV();
    if (Engine) {
        if (kmax - capacita > kEps)
            AddUNIError(Engine, TUNIErrorLevel::ueErrorLevelWarning, -8, IDCentrale, kmax, capacita);
        if (senzaPortata)
            AddUNIError(Engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreCondottoSenzaPortata, IDCentrale, 0, 0);
    }
}

// ---------------------------------------------------------------------------
// TUNIUTA

TUNIUTA::TUNIUTA(IXMLPersistent *APlant) : TXMLPersistent(APlant)
{
    for (auto *s : {&FTinext, &FTousup, &FTinre, &FToutre, &FQauxsup, &FQauxext, &FQHriscnd})
        *s = std::make_shared<TUNIDoubleCollection>(this);
}

KELVO_PROPERTIES(TUNIUTA)
{
    using T = TUNIUTA;
    P.Add("qsup", &T::Fqsup);
    P.Add("Psup", &T::FPsup);
    P.Add("qext", &T::Fqext);
    P.Add("Pext", &T::FPext);
    P.Add("BatteriaRiscaldamento", &T::FBatteriaRiscaldamento);
    P.Add("BatteriaRiscaldamentoUmidifica", &T::FBatteriaRiscaldamentoUmidifica).Stored(&T::IsBatteriaSalvata);
    P.Add("TfBatteria", &T::FTfBatteria).Stored(&T::IsTfBatteriaSalvata);
    P.Add("BatteriaRaffreddamento", &T::FBatteriaRaffreddamento);
    P.Add("qRec", &T::FqRec).Stored(&T::HasRecupero);
    P.Add("etaRec", &T::FetaRec).Stored(&T::HasRecupero);
    P.Add("Tinext", &T::FTinext);
    P.Add("Tousup", &T::FTousup);
    P.Add("Tinre", &T::FTinre).Stored(&T::HasRecupero);
    P.Add("Toutre", &T::FToutre).Stored(&T::HasRecupero);
    P.Add("Qauxsup", &T::FQauxsup);
    P.Add("Qauxext", &T::FQauxext);
    P.Add("QHriscnd", &T::FQHriscnd);
}

IUNICentraleTermicaPtr TUNIUTA::GetCentraleTermica() const { return Supports<IUNICentraleTermica>(GetOwner()); }

void TUNIUTA::Calcola()
{
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    if (!centrale) throw EUNIException("L'unità di trattamento aria non appartiene a una centrale termica");
    IUNIEnginePtr engine = GetEngine(centrale);
    if (!engine) throw EUNIException("L'unità di trattamento aria non appartiene a un motore di calcolo");
    const int32_t id = centrale->GetID();

    // Heating days of the plant.
    TUNIMonthIntValues giorni;
    IUNIPeriodoPtr periodo = centrale->GetPeriodoRiscaldamento();
    for (int m = 1; m <= 12; ++m) giorni[m] = periodo->GetGiorniMese(m);
    const std::vector<TZonaUTA> zone = ZoneRiscaldate(centrale);

    FTinext->Clear();
    FTousup->Clear();
    FTinre->Clear();
    FToutre->Clear();
    TUNIMonthValues QS, QE, S, tinext, tousup;
    int n = 0;

    // Secondary air networks: each mixes the zones that name it.
    IUNIDistribuzioneItemsPtr secondarie = centrale->GetDistribuzioneSecondariaRiscaldamento();
    for (int k = 0; k < secondarie->GetCount(); ++k) {
        IUNIDistribuzioneItemPtr item = secondarie->GetItem(k);
        IUNIDistribuzionePtr d = item->GetDistribuzione();
        if (!HasAria(d)) continue;
        TUNIMonthValues X, AS, AE;
        double F6[13] = {}, F7[13] = {};
        int i = 0, j = 0;
        double sommaTs = 0, sommaTe = 0;
        for (const TZonaUTA &z : zone) {
            if (!z.Partecipa || !SameObject(z.Distribuzione, item)) continue;
            for (int m = 1; m <= 12; ++m) {
                if (!z.EscludiVentilazione) X[m] += z.qve[m];
                if (z.Immissione) {
                    AS[m] += z.qve[m] * z.Tsup;
                    F6[m] += z.qve[m];
                }
                if (z.Estrazione) {
                    AE[m] += z.qve[m] * z.TiH;
                    F7[m] += z.qve[m];
                }
            }
            if (z.Immissione) {
                sommaTs += z.Tsup;
                ++i;
            }
            if (z.Estrazione) {
                sommaTe += z.TiH;
                ++j;
            }
        }
        TUNICondottoAria rete;
        rete.Giorni = giorni;
        for (int m = 1; m <= 12; ++m) {
            if (i == 0) rete.Ts[m] = kTemperaturaDefault;
            else if (F6[m] > kEps && std::fabs(AS[m]) > kEps) rete.Ts[m] = AS[m] / F6[m];
            else rete.Ts[m] = sommaTs / i;
            if (j == 0) rete.Te[m] = kTemperaturaDefault;
            else if (F7[m] > kEps && std::fabs(AE[m]) > kEps) rete.Te[m] = AE[m] / F7[m];
            else rete.Te[m] = sommaTe / j;
        }
        rete.QS = X;
        rete.QE = X;
        CalcolaCondottiAria(d, rete, engine, id);
        ++n;
        for (int m = 1; m <= 12; ++m) {
            QS[m] += rete.QS[m];
            QE[m] += rete.QE[m];
            tinext[m] += rete.Te[m] * rete.QE[m];
            tousup[m] = std::max(tousup[m], rete.Ts[m]);
            S[m] += rete.Te[m];
        }
    }

    // The primary network: the zones that name no secondary air network.
    // Their air reaches the unit whatever fluid carries the heat to their
    // terminals; only an air network has ducts that change it.
    IUNIDistribuzionePtr primaria = centrale->GetDistribuzioneRiscaldamento();
    const bool primariaAria = HasAria(primaria);
    {
        TUNIMonthValues X;
        for (const TZonaUTA &z : zone) {
            if (!z.Partecipa || z.EscludiVentilazione) continue;
            if (z.Distribuzione) continue;
            for (int m = 1; m <= 12; ++m) {
                X[m] += z.qve[m];
                if (z.Immissione) tousup[m] = std::max(tousup[m], z.Tsup);
                if (z.Estrazione) {
                    tinext[m] += z.qve[m] * z.TiH;
                    S[m] += z.TiH;
                }
            }
            if (z.Estrazione) ++n;
        }
        for (int m = 1; m <= 12; ++m) {
            QS[m] += X[m];
            QE[m] += X[m];
        }
    }

    for (int m = 1; m <= 12; ++m) {
        if (std::fabs(tousup[m]) <= kEps) tousup[m] = kTemperaturaDefault;
        if (n == 0) tinext[m] = kTemperaturaDefault;
        else if (QE[m] > kEps && std::fabs(tinext[m]) > kEps) tinext[m] /= QE[m];
        else tinext[m] = S[m] / n;
    }

    // The primary network's ducts carry the whole flow; their leakage joins the totals.
    if (primariaAria) {
        TUNICondottoAria rete{giorni, QS, QE, tousup, tinext};
        CalcolaCondottiAria(primaria, rete, engine, id);
        QS = rete.QS;
        QE = rete.QE;
        tousup = rete.Ts;
        tinext = rete.Te;
    }
    FTousup->SetValues(tousup);
    FTinext->SetValues(tinext);

    // The fans' capacity.
    const double maxQS = Massimo(QS), maxQE = Massimo(QE);
    if (maxQS - Fqsup > kEps) AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, -6, id, maxQS, Fqsup);
    if (maxQE - Fqext > kEps) AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, -7, id, maxQE, Fqext);

    // The fans run all year.
    for (int m = 1; m <= 12; ++m) {
        FQauxsup->SetValue(m, GiorniMese[m] * FPsup * 24 / 1000);
        FQauxext->SetValue(m, GiorniMese[m] * FPext * 24 / 1000);
    }

    FQHriscnd->Clear();
    if (!HasRecupero()) return;

    const double k = std::max(maxQS, maxQE);
    if (k - FqRec > kEps) AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, -9, id, k, FqRec);
    const double e = EfficienzaRecupero();
    FTinre->AssignValues(engine->GetTe());
    for (int m = 1; m <= 12; ++m) {
        const double tinre = FTinre->GetValue(m);
        FToutre->SetValue(m, tinre + (tinext[m] - tinre) * e);
    }
    // Without a coil the recovered air enters the zones as it leaves the
    // recovery unit: the zones' ventilation balance takes the recovery.
    if (!FBatteriaRiscaldamento) return;

    double twOut = 0, twIn = 0;
    for (int m = 1; m <= 12; ++m) {
        const double toutre = FToutre->GetValue(m);
        if (giorni[m] == 0) continue;
        const double q = std::max(QS[m], QE[m]);
        const double salto = tousup[m] - toutre;
        // Recovered air warmer than the supply air asks no heat of the coil:
        // the month counts as 0, never as a reduction of the plant's load.
        FQHriscnd->SetValue(m, std::max(0.0, giorni[m] * (salto * q * 1200 / 3600) * 24 / 1000));
        if ((twOut - twIn) - salto > kEps) {
            twOut = tousup[m];
            twIn = toutre;
        }
    }
    if (twIn - twOut > kEps) AddUNIError(engine, TUNIErrorLevel::ueErrorLevelCritical, -10, id, twOut, twIn);

    if (FBatteriaRiscaldamentoUmidifica)
        for (const TZonaUTA &z : zone)
            FQHriscnd->Add(z.Zona->GetQHhumnd());
}

} // namespace kelvo::engine
