#include "audit/Bilancio.h"

#include "engine/core/Edifici.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/Certificazioni.h"

#include <array>
#include <functional>

namespace kelvo::audit {

using namespace kelvo::engine;

namespace {

using TSerieZona = std::function<IUNIDoubleCollectionPtr(const TUNIZonaTermica &)>;

struct TTermine {
    const char *Descrizione;
    TSerieZona Serie;
};

std::vector<TTermine> Termini(TStagione Stagione)
{
    switch (Stagione) {
    case TStagione::Riscaldamento:
        return {{"QHtr", [](const TUNIZonaTermica &z) { return z.GetQHtr(); }},
                {"QHve", [](const TUNIZonaTermica &z) { return z.GetQHve(); }},
                {"QHint", [](const TUNIZonaTermica &z) { return z.GetQHint(); }},
                {"QHsol,w", [](const TUNIZonaTermica &z) { return z.GetQHsolw(); }},
                {"QHsol,op", [](const TUNIZonaTermica &z) { return z.GetQHsolop(); }},
                {"QH,nd", [](const TUNIZonaTermica &z) { return z.GetQHnd(); }}};
    case TStagione::ACS:
        return {{"QW", [](const TUNIZonaTermica &z) { return z.GetQWnd(); }}};
    case TStagione::Raffrescamento:
        return {{"QCtr", [](const TUNIZonaTermica &z) { return z.GetQCtr(); }},
                {"QCve", [](const TUNIZonaTermica &z) { return z.GetQCve(); }},
                {"QCint", [](const TUNIZonaTermica &z) { return z.GetQCint(); }},
                {"QCsol,w", [](const TUNIZonaTermica &z) { return z.GetQCsolw(); }},
                {"QCsol,op", [](const TUNIZonaTermica &z) { return z.GetQCsolop(); }},
                {"QC,nd", [](const TUNIZonaTermica &z) { return z.GetQCnd(); }}};
    }
    return {};
}

// The annual sum of the series over every zone of every unit (months that
// are not a number skipped).
double SommaZone(const IUNICertificazione *Certificazione, const TSerieZona &Serie)
{
    double totale = 0;
    if (!Certificazione) return totale;
    IUNISubalterniItemsPtr subalterni = Certificazione->GetSubalterni();
    for (int i = 0; subalterni && i < subalterni->GetCount(); ++i) {
        IUNISubalternoPtr subalterno = subalterni->GetItem(i)->GetSubalterno();
        IUNIZoneTermichePtr zone = subalterno ? subalterno->GetZoneTermiche() : nullptr;
        for (int k = 0; zone && k < zone->GetCount(); ++k)
            if (auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->GetItem(k)))
                if (IUNIDoubleCollectionPtr s = Serie(*zona)) totale += s->Sum();
    }
    return totale;
}

} // namespace

double ScostamentoBilancio(double Standard, double Diagnosi)
{
    if (Standard == 0) return 0;
    return Diagnosi / Standard * 100 - 100;
}

std::vector<TRigaBilancio> RigheBilancio(const IUNICertificazione *Standard, const IUNICertificazione *Diagnosi,
                                         TStagione Stagione)
{
    std::vector<TRigaBilancio> out;
    for (const TTermine &t : Termini(Stagione)) {
        TRigaBilancio r;
        r.Descrizione = t.Descrizione;
        r.Standard = SommaZone(Standard, t.Serie);
        r.Diagnosi = SommaZone(Diagnosi, t.Serie);
        r.Scostamento = ScostamentoBilancio(r.Standard, r.Diagnosi);
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace kelvo::audit
