/*
 * Builds one season row by walking the dwelling units of a certification and their zones, adding
 * up the primary energy of the service that the season stands for. Heating and cooling also gather
 * the zones' periods into one and count its days, less the unoccupied ones when asked. The
 * efficiency comes last, from the certification's own totals and not from the zone sums.
 */
#include "audit/Stagioni.h"

#include "engine/core/Clima.h"
#include "engine/core/Edifici.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/Certificazioni.h"

namespace kelvo::audit {

using namespace kelvo::engine;

namespace {

double SommaServizio(const IUNIServiziDoubleCollectionPtr &Serie, TUNIServizio Servizio)
{
    if (!Serie) return 0;
    IUNIDoubleCollectionPtr s = Serie->GetServizio(Servizio);
    return s ? s->Sum() : 0;  // months that are not a number are skipped
}

double SommaSerie(const IUNIDoubleCollectionPtr &Serie) { return Serie ? Serie->Sum() : 0; }

} // namespace

TRigaStagione RigaStagione(const IUNICertificazione &Certificazione, TStagione Stagione, bool Deduzione)
{
    const TUNIServizio servizio = Stagione == TStagione::Riscaldamento ? TUNIServizio::ueServizioRiscaldamento
                                  : Stagione == TStagione::ACS        ? TUNIServizio::ueServizioAcquaCalda
                                                                      : TUNIServizio::ueServizioRaffrescamento;
    TRigaStagione riga;
    auto periodo = std::make_shared<TUNIPeriodo>();
    std::vector<TMesi> inoccupati;

    IUNISubalterniItemsPtr subalterni = Certificazione.GetSubalterni();
    // A null collection ends the loop at once, so the row keeps its zero sums.
    for (int i = 0; subalterni && i < subalterni->GetCount(); ++i) {
        IUNISubalternoPtr subalterno = subalterni->GetItem(i)->GetSubalterno();
        if (!subalterno) continue;
        IUNIZoneTermichePtr zone = subalterno->GetZoneTermiche();
        for (int k = 0; zone && k < zone->GetCount(); ++k) {
            auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->GetItem(k));
            if (!zona) continue;
            riga.Qp += SommaServizio(zona->GetQPnren(), servizio);
            riga.Qpren += SommaServizio(zona->GetQPren(), servizio);
            if (Stagione == TStagione::ACS) {
                riga.QW += SommaSerie(zona->GetQWnd());
                // Hot water has no season, so its zones add nothing to the period or to the
                // unoccupied days.
                continue;
            }
            const bool inverno = Stagione == TStagione::Riscaldamento;
            for (const IUNIPeriodoPtr &p : {inverno ? zona->GetPeriodoRiscaldamento() : zona->GetPeriodoRaffrescamento(),
                                            inverno ? zona->GetPeriodoRiscaldamentoeff()
                                                    : zona->GetPeriodoRaffrescamentoeff()})
                if (p) periodo->Unisci(p);
            if (Deduzione) {
                TMesi giorni{};
                if (IUNIZonaDiagnosiPtr d = zona->GetDiagnosi())
                    if (IUNIIntegerCollectionPtr dati = d->GetDatiInoccupazioneImpianto())
                        for (int m = 1; m <= 12; ++m) giorni[size_t(m - 1)] = dati->GetValue(m);
                // A zone without audit data still adds its twelve zeros. As the smallest value of
                // a month is deducted, 5 unoccupied days in one zone and 0 in another take nothing
                // off.
                inoccupati.push_back(giorni);
            }
        }
    }
    riga.Qptot = riga.Qp + riga.Qpren;

    if (Stagione != TStagione::ACS) {
        TMesi giorni{};
        for (int m = 1; m <= 12; ++m) giorni[size_t(m - 1)] = periodo->GetGiorniMese(m);
        if (Deduzione) giorni = DeduciInoccupazione(giorni, InoccupazioneMinima(inoccupati));
        riga.Giorni = SommaMesi(giorni);
    }

    const double primaria = SommaServizio(Certificazione.GetQPnren(), servizio);
    const double fabbisogno = Stagione == TStagione::Riscaldamento ? SommaSerie(Certificazione.GetQHnd())
                              : Stagione == TStagione::ACS        ? Certificazione.SommaQWndZoneACS()
                                                                  : Certificazione.SommaQCndZoneRaffrescate();
    // A need of 90 over a primary energy of 120 gives 75. A zero divisor gives a value that is not
    // finite, which leaves the field empty.
    riga.Etag = Rendimento(fabbisogno / primaria * 100);
    return riga;
}

} // namespace kelvo::audit
