// The zone's electricity (its systems' auxiliaries, air-handling units,
// lighting, audit appliances, and its shares of the plants' and of the
// produced electricity), its primary energy and emissions, and the audit's
// lighting power and energy.

#include "engine/core/Errors.h"
#include "engine/core/Utils.h"
#include "engine/envelope/EnvelopeLocali.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/GeneratoriInterfacce.h"

#include <array>
#include <cmath>
#include <string>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;

// The services a plant generates for: heating, hot water, cooling.
constexpr std::array<TUNIServizio, 3> kServiziGenerazione = {ueServizioRiscaldamento, ueServizioAcquaCalda,
                                                             ueServizioRaffrescamento};

double Giorni(int Mese) { return GiorniMese[Mese]; }

void Aggiungi(const IUNIDoubleCollectionPtr &Serie, int Mese, double Valore)
{
    Serie->SetValue(Mese, Serie->GetValue(Mese) + Valore);
}

void Aggiungi(const IUNIServiziDoubleCollectionPtr &Serie, TUNIServizio Servizio, int Mese, double Valore)
{
    Aggiungi(Serie->GetServizio(Servizio), Mese, Valore);
}

double Valore(const IUNIServiziDoubleCollectionPtr &Serie, TUNIServizio Servizio, int Mese)
{
    return Serie->GetServizio(Servizio)->GetValue(Mese);
}

// The plant delivered to its zones in the month, or its unit's coils alone
// asked its generators for heat or cold.
bool HaGenerato(const IUNICentraleTermica &Centrale, TUNIServizio Servizio, int Mese)
{
    return Valore(Centrale.GetQdout(), Servizio, Mese) > kEps || Valore(Centrale.GetQgnout(), Servizio, Mese) > kEps;
}

// The generator's fuel; a generator whose fuel the engine does not hold
// cannot be weighed, and the run stops saying which one it is.
IUNICombustibilePtr CombustibileRichiesto(const IUNIGeneratorePtr &Generatore)
{
    IUNICombustibilePtr combustibile = Generatore->GetCombustibile();
    if (!combustibile)
        throw EUNIException("Il combustibile " + std::to_string(Generatore->GetIDCombustibile()) +
                            " del generatore " + std::to_string(Generatore->GetID()) +
                            " non è presente nel motore di calcolo");
    return combustibile;
}

} // namespace

// ---------------------------------------------------------------------------
// Electricity

void TUNIZonaTermica::CalcolaEnergiaElettrica()
{
    if (!FCalcolata) return;
    FQaux->Clear();
    FQelin->Clear();

    CalcolaAusiliariAriaRaffrescamento();

    // The systems' terminal and network auxiliaries.
    for (int i = 0; i < FSistemiRiscaldamento->GetCount(); ++i) {
        IUNISistemaRiscaldamentoPtr s = FSistemiRiscaldamento->GetItem(i);
        FQaux->GetServizio(ueServizioRiscaldamento)->Add(s->GetQeaux());
        FQaux->GetServizio(ueServizioRiscaldamento)->Add(s->GetQdaux());
    }
    for (int i = 0; i < FSistemiAcquaCalda->GetCount(); ++i)
        FQaux->GetServizio(ueServizioAcquaCalda)->Add(FSistemiAcquaCalda->GetItem(i)->GetQdaux());
    for (int i = 0; i < FSistemiRaffrescamento->GetCount(); ++i) {
        IUNISistemaRaffrescamentoPtr s = FSistemiRaffrescamento->GetItem(i);
        FQaux->GetServizio(ueServizioRaffrescamento)->Add(s->GetQeaux());
        FQaux->GetServizio(ueServizioRaffrescamento)->Add(s->GetQdaux());
    }

    IUNIEnginePtr engine = GetEngine();
    const bool diagnosi = engine && engine->GetDiagnosi();

    // Lighting: the audited lamps, else the rooms' lighting where the rules ask for it.
    if (diagnosi && FDiagnosi->GetImpiantoIlluminazione()) {
        IUNIDoubleCollectionPtr ore = FDiagnosi->GetOreAccensione();
        for (int i = 0; i < FIlluminazione->GetCount(); ++i) {
            std::shared_ptr<IUNIIlluminazioneItem> lampada = FIlluminazione->GetItem(i);
            for (int m = 1; m <= 12; ++m)
                Aggiungi(FQaux, ueServizioIlluminazione, m,
                         ore->GetValue(m) * lampada->GetNumero() * lampada->GetPotenzaNominale() * Giorni(m) / 1000);
        }
    } else if (engine && engine->IsIlluminazioneRichiesta(FClasse)) {
        for (int i = 0; i < FLocali->GetCount(); ++i) {
            IUNILocalePtr locale = FLocali->GetItem(i);
            locale->CalcolaIlluminazione();
            FQaux->GetServizio(ueServizioIlluminazione)->Add(locale->GetQa());
            FQaux->GetServizio(ueServizioIlluminazione)->Add(locale->GetQp());
        }
    }

    // Appliances of an audit: hours of use a day x power x days.
    FQauxApp->Clear();
    if (diagnosi) {
        if (FDiagnosi->GetMetodo() == TUNIOccupantiMetodo::ueSemplificato) {
            // 6 W per square metre of useful floor area.
            for (int m = 1; m <= 12; ++m)
                FQauxApp->SetValue(m, FDiagnosi->GetOreApparecchiature() * 6.0 * FSuperficieUtile * Giorni(m) / 1000);
        } else {
            for (int i = 0; i < FApparecchiature->GetCount(); ++i) {
                std::shared_ptr<IUNIApparecchiaturaItem> a = FApparecchiature->GetItem(i);
                for (int m = 1; m <= 12; ++m)
                    Aggiungi(FQauxApp, m, a->GetOreMedie() * a->GetPotenza() * Giorni(m) / 1000);
            }
        }
    }
}

void TUNIZonaTermica::CalcolaAusiliariAriaRaffrescamento()
{
    for (int i = 0; i < FSistemiRaffrescamento->GetCount(); ++i) {
        IUNISistemaRaffrescamentoPtr sistema = FSistemiRaffrescamento->GetItem(i);
        IUNIDistribuzionePtr distribuzione = sistema->GetDistribuzione();
        if (!distribuzione ||
            !distribuzione->GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAria))
            continue;

        // Cooling delivered by the generators of the plants that cool the
        // zone, and what they could deliver running at their rated power.
        TUNIMonthValues Q{}, P{};
        for (int c = 0; c < FCentraliTermiche->GetCount(); ++c) {
            std::shared_ptr<IUNICentraleTermicaItem> link = FCentraliTermiche->GetItem(c);
            IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
            if (!centrale || !link->GetServizi().Contains(ueServizioRaffrescamento) ||
                !centrale->GetServizi().Contains(ueServizioRaffrescamento))
                continue;
            IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
            for (int m = 1; m <= 12; ++m) {
                if (FPeriodoRaffrescamentoeff->GetGiorniMese(m) <= 0) continue;
                for (int g = 0; g < generatori->GetCount(); ++g) {
                    IUNIGeneratorePtr generatore = generatori->GetItem(g);
                    if (!generatore->GetServizi().Contains(ueServizioRaffrescamento)) continue;
                    Q[m] += Valore(generatore->GetQgnout(), ueServizioRaffrescamento, m);
                    P[m] += Valore(generatore->Getta(), ueServizioRaffrescamento, m) * generatore->GetPnc();
                }
            }
        }

        // The fans run longer when the load exceeds the generators' capacity.
        IUNIDoubleCollectionPtr Qdauxa = distribuzione->GetQdauxa();
        IUNIDoubleCollectionPtr Qdaux = sistema->GetQdaux();
        Qdaux->Subtract(Qdauxa);
        for (int m = 1; m <= 12; ++m) {
            const double p = P[m];
            Qdauxa->SetValue(m, p <= kEps ? 0.0 : Qdauxa->GetValue(m) * std::max(1.0, Q[m] / p));
        }
        Qdaux->Add(Qdauxa);
    }
}

void TUNIZonaTermica::CalcolaEnergiaElettricaProdotta()
{
    for (const auto &s : {FQelused, FQelsurplus, FQelrdel, FQelexp}) s->Clear();
    FQelusedApp->Clear();

    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) {
        std::shared_ptr<IUNICentraleTermicaItem> link = FCentraliTermiche->GetItem(i);
        IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
        if (!centrale) continue;
        IUNICentraleElettricaItemPtr elettrica = centrale->GetCentraleElettrica();
        TUNIServizi servizi = link->GetServizi();
        // The fans of the unit of a plant that heats the zone, by the zone's
        // share of its ventilation, in every month they run.
        IUNIUTAPtr uta = centrale->GetHasUTA() && servizi.Contains(ueServizioRiscaldamento) ? centrale->GetUTA()
                                                                                            : nullptr;
        if (uta) servizi += TUNIServizi{ueServizioVentilazione};
        for (int o = 0; o < kServiziCount; ++o) {
            const TUNIServizio s = ServizioAt(o);
            if (!servizi.Contains(s)) continue;
            for (int m = 1; m <= 12; ++m) {
                const double w = link->GetFattore(s, m);
                Aggiungi(FQelused, s, m, Valore(elettrica->GetQelused(), s, m) * w);
                Aggiungi(FQelsurplus, s, m, Valore(elettrica->GetQelsurplus(), s, m) * w);
                Aggiungi(FQelrdel, s, m, Valore(elettrica->GetQelrdel(), s, m) * w);
                Aggiungi(FQelexp, s, m, Valore(elettrica->GetQelexp(), s, m) * w);
                if (s == ueServizioVentilazione) {
                    Aggiungi(FQaux, s, m, (uta->GetQauxext()->GetValue(m) + uta->GetQauxsup()->GetValue(m)) * w);
                    continue;
                }
                // Only a plant that generated in the month has electricity to share.
                if (HaGenerato(*centrale, s, m)) {
                    Aggiungi(FQaux, s, m, Valore(centrale->GetQaux(), s, m) * w);
                    Aggiungi(FQelin, s, m, Valore(centrale->GetQelin(), s, m) * w);
                }
            }
        }
    }

    // The zone's own electric plant.
    for (int o = 0; o < kServiziCount; ++o) {
        const TUNIServizio s = ServizioAt(o);
        FQelused->GetServizio(s)->Add(FCentraleElettrica->GetQelused()->GetServizio(s));
        FQelsurplus->GetServizio(s)->Add(FCentraleElettrica->GetQelsurplus()->GetServizio(s));
        FQelrdel->GetServizio(s)->Add(FCentraleElettrica->GetQelrdel()->GetServizio(s));
        FQelexp->GetServizio(s)->Add(FCentraleElettrica->GetQelexp()->GetServizio(s));
    }
    FQelusedApp->Add(FCentraleElettrica->GetQelusedApp());
}

void TUNIZonaTermica::CalcolaCogenerazione()
{
    for (const auto &s : {FQcgelexp, FQPcgelexp, FQPcgelrenexp}) s->Clear();
    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) {
        std::shared_ptr<IUNICentraleTermicaItem> link = FCentraliTermiche->GetItem(i);
        IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
        if (!centrale) continue;
        IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) {
            IUNICogeneratorePtr cogeneratore = Supports<IUNICogeneratore>(generatori->GetItem(g));
            if (!cogeneratore) continue;
            for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
                if (!cogeneratore->GetServizi().Contains(s)) continue;
                for (int m = 1; m <= 12; ++m) {
                    if (Valore(centrale->GetQgnout(), s, m) <= kEps) continue;
                    const double E = link->GetFattore(s, m) * Valore(cogeneratore->GetQelout(), s, m);
                    Aggiungi(FQcgelexp, s, m, E);
                    Aggiungi(FQPcgelexp, s, m, cogeneratore->Getfpexp() * E);
                    Aggiungi(FQPcgelrenexp, s, m, cogeneratore->Getfprenexp() * E);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Primary energy and emissions

void TUNIZonaTermica::CalcolaEnergiaPrimaria()
{
    if (!FCalcolata) return;
    FQPnren->Clear();
    FQPren->Clear();
    for (const auto &s : {FQprenter, FQprenterh, FQprenterw, FQprenterc, FQprenele, FQpreneleused, FQpreneleh,
                          FQprenelew, FQprenelec, FQprenelev, FQprenelel, Fetagnh, Fetagnw, Fetagnc})
        s->Clear();
    FCO2->Clear();

    IUNIEnginePtr engine = GetEngine();
    const IUNICombustibilePtr elettricita = engine ? engine->GetEnergiaElettrica() : nullptr;

    // Heat given out and energy taken in by the generators, for the zone's share.
    std::array<TUNIMonthValues, 3> G{}, I{};
    const std::array<Series, 3> prenter = {FQprenterh, FQprenterw, FQprenterc};

    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) {
        std::shared_ptr<IUNICentraleTermicaItem> link = FCentraliTermiche->GetItem(i);
        IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
        if (!centrale) continue;
        const TUNIServizi servizi = link->GetServizi();

        // A plant that generated nothing in a month shares no generation
        // then; a month with its unit's coils alone is shared.
        std::array<TUNIMonthValues, 3> p{};
        for (size_t k = 0; k < kServiziGenerazione.size(); ++k) {
            const TUNIServizio s = kServiziGenerazione[k];
            if (!servizi.Contains(s)) continue;
            for (int m = 1; m <= 12; ++m)
                p[k][m] = HaGenerato(*centrale, s, m) ? link->GetFattore(s, m) : 0.0;
        }

        IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) {
            IUNIGeneratorePtr generatore = generatori->GetItem(g);
            const bool solare = Supports<IUNIGeneratoreST>(generatore) != nullptr;
            IUNICombustibilePtr F;
            for (size_t k = 0; k < kServiziGenerazione.size(); ++k) {
                const TUNIServizio s = kServiziGenerazione[k];
                if (!servizi.Contains(s)) continue;
                for (int m = 1; m <= 12; ++m) {
                    const double ps = p[k][m];
                    const double Qgnin = Valore(generatore->GetQgnin(), s, m);
                    const double Qpren = Valore(generatore->GetQpren(), s, m);
                    G[k][m] += Valore(generatore->GetQgnout(), s, m) * ps;
                    I[k][m] += Qgnin * ps;
                    // The fuel's factors weigh only the energy taken in.
                    double fpnren = 0, fpren = 0, fem = 0;
                    if (Qgnin != 0) {
                        if (!F) F = CombustibileRichiesto(generatore);
                        fpnren = F->Getfpnren();
                        fpren = F->Getfpren();
                        fem = F->Getfem();
                    }
                    Aggiungi(FQPnren, s, m, Qgnin * fpnren * ps);
                    // Solar heat is renewable by itself; its carrier adds no renewable share.
                    const bool soloProprio = solare && s != ueServizioRaffrescamento;
                    const double r = soloProprio ? Qpren * ps : (Qpren + Qgnin * fpren) * ps;
                    Aggiungi(FQPren, s, m, r);
                    // The renewable share of the grid's electricity a generator
                    // takes in is renewable primary energy, not renewable heat.
                    const bool elettrico = Qgnin != 0 && SameObject(F, elettricita);
                    const double termica = elettrico && !soloProprio ? Qpren * ps : r;
                    Aggiungi(FQprenter, m, termica);
                    Aggiungi(prenter[k], m, termica);
                    FCO2->SetValue(s, FCO2->GetValue(s) + Qgnin * ps * fem);
                }
            }
        }
    }

    // Generation efficiencies. A month with no energy taken in has no
    // efficiency to give: it reads 0, and heat given out without any input
    // is recorded as an error of the zone.
    const std::array<Series, 3> etagn = {Fetagnh, Fetagnw, Fetagnc};
    for (size_t k = 0; k < etagn.size(); ++k) {
        for (int m = 1; m <= 12; ++m) {
            const double out = G[k][m], in = I[k][m];
            double eta = 0;
            bool anomalo = false;
            if (std::fabs(in) <= kEps) {
                anomalo = std::fabs(out) > kEps;
            } else {
                eta = out / in;
                if (!std::isfinite(eta)) {
                    eta = 0;
                    anomalo = true;
                }
            }
            if (std::isnan(out) || std::isnan(in)) anomalo = true;
            etagn[k]->SetValue(m, eta);
            if (anomalo && engine)
                AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreRendimentoGenerazione, GetID(),
                            std::isfinite(out) ? out : 0.0, 0);
        }
    }

    CalcolaCogenerazione();

    if (!engine) return;
    const IUNICombustibilePtr &E = elettricita;
    const TUNIEnergiaElettricaEsportata X = engine->GetEnergiaElettricaEsportata();
    const bool riconsegnata = X == TUNIEnergiaElettricaEsportata::ueEnergiaElettricaEsportataRiconsegnata ||
                              X == TUNIEnergiaElettricaEsportata::ueEnergiaElettricaEsportataTutta;
    const bool tutta = X == TUNIEnergiaElettricaEsportata::ueEnergiaElettricaEsportataTutta;
    const std::array<Series, kServiziCount> preneleServizio = {FQpreneleh, FQprenelew, FQprenelec, FQprenelev,
                                                               FQprenelel};
    const double fpCGexp = engine->GetfpCGexp(), fpelused = engine->Getfpelused(),
                 fpelrdel = engine->Getfpelrdel(), fpelexp = engine->Getfpelexp();

    for (int m = 1; m <= 12; ++m) {
        // Electricity drawn from the grid: the auxiliaries less what was
        // produced and used (and, where it counts, what was returned).
        for (int o = 0; o < kServiziCount; ++o) {
            const TUNIServizio s = ServizioAt(o);
            double n = Valore(FQaux, s, m) - Valore(FQelused, s, m);
            if (riconsegnata) n -= Valore(FQelrdel, s, m);
            Aggiungi(FQPnren, s, m, E->Getfpnren() * n);
            FCO2->SetValue(s, FCO2->GetValue(s) + n * E->Getfem());
            Aggiungi(FQPren, s, m, E->Getfpren() * n + Valore(FQelused, s, m) * fpelused);
        }
        Aggiungi(FQPnren, ueServizioRiscaldamento, m, -Valore(FQcgelexp, ueServizioRiscaldamento, m) * fpCGexp);
        Aggiungi(FQPnren, ueServizioAcquaCalda, m, -Valore(FQcgelexp, ueServizioAcquaCalda, m) * fpCGexp);
        if (tutta)
            for (int o = 0; o < kServiziCount; ++o)
                Aggiungi(FQPnren, ServizioAt(o), m, -Valore(FQelexp, ServizioAt(o), m) * E->Getfpnren());

        for (int o = 0; o < kServiziCount; ++o) {
            const TUNIServizio s = ServizioAt(o);
            const double used = Valore(FQelused, s, m), rdel = Valore(FQelrdel, s, m), exp = Valore(FQelexp, s, m);
            // What was produced on site in the month: used then or left over
            // (redelivered in another month, or exported); what it covered
            // counts as used, by the engine's rule for the exported part.
            Aggiungi(FQprenele, m, used + Valore(FQelsurplus, s, m));
            Aggiungi(FQpreneleused, m, used);
            Aggiungi(preneleServizio[size_t(o)], m, used);
            if (riconsegnata) {
                Aggiungi(FQPren, s, m, rdel * fpelrdel);
                Aggiungi(FQpreneleused, m, rdel);
                Aggiungi(preneleServizio[size_t(o)], m, rdel);
            }
            if (tutta) {
                Aggiungi(FQPren, s, m, exp * fpelexp);
                Aggiungi(FQpreneleused, m, exp);
                Aggiungi(preneleServizio[size_t(o)], m, exp);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Audit lighting

void TUNIZonaTermica::CalcolaDiagnosi()
{
    if (!FCalcolata || !IsDiagnosi()) return;
    IUNIDoubleCollectionPtr potenza = FDiagnosi->GetPotenzaMediaIlluminazione();
    IUNIDoubleCollectionPtr energia = FDiagnosi->GetEnergiaIlluminazione();
    IUNIDoubleCollectionPtr ore = FDiagnosi->GetOreAccensione();
    potenza->Clear();
    energia->Clear();
    for (int m = 1; m <= 12; ++m) {
        // Mean power over the whole day, kW, from the daily hours the lamps are lit.
        for (int i = 0; i < FIlluminazione->GetCount(); ++i) {
            std::shared_ptr<IUNIIlluminazioneItem> lampada = FIlluminazione->GetItem(i);
            Aggiungi(potenza, m, ore->GetValue(m) * lampada->GetNumero() * lampada->GetPotenzaNominale() / 1000 / 24);
        }
        energia->SetValue(m, potenza->GetValue(m) * 24 * Giorni(m));
    }
}

} // namespace kelvo::engine
